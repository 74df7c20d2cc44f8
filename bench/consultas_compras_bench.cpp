// The purchase-order line query over 10,000 lines (half of them partly received, one in ten an
// operation's line), the supplier-quote line query over 30,000 lines (one in three partly
// ordered) and the goods-receipt query over 100,000 lines (at two rates), each against the bare
// set-based select of the same rows with their grouped sums in the same run, on SQLite and,
// when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the row counts and the
// pending quantity, the accepted amount and the amount in the base currency. Each query's first
// run, on tables just loaded and not yet analysed, is shown beside its best, with the statements
// one run sends. A count of orders as argument (1,000: the sizes above; quotes and receipts
// follow it).
#include "FacturacionBench.h"
#include "purchasing/orders/ConsultasCompras.h"
#include "purchasing/receipts/ConsultaRecepciones.h"
#include "stock/ObjetosServidorAlmacen.h"

namespace
{
using bench::Ejecutar;

// Handed to the runner by main. Medir works out the number of quotes and receipts from it,
// replacing the starting values below.
int kPedidos = 1000;
constexpr int kLineas = 10;
// With the orders' count given: three times as many quotes, ten times as many receipts.
int kOfertas = 3000;
int kRecepciones = 10000; // of 10 lines: 100,000 lines

// One road's figures for the three queries. Rows and sums are overwritten by every run, while the
// times and statement counts are set once per measurement. The statement counts are doubles, as
// PrimeraYMejor fills them through the same kind of reference as the times.
struct TCuenta {
    qint64 LineasPedido = 0, LineasOferta = 0, LineasRecepcion = 0;
    double Pendiente = 0, Aceptado = 0, ImporteBase = 0;
    double MsPedidos = 0, MsOfertas = 0, MsRecepciones = 0;
    // Each query's first run (its tables just loaded, without statistics) and its statements.
    double PrimeraPedidos = 0, PrimeraOfertas = 0, PrimeraRecepciones = 0;
    double SentenciasPedidos = 0, SentenciasOfertas = 0, SentenciasRecepciones = 0;
};

// The first run and the best of three more; Sentencias: what one run sends.
template <typename F> double PrimeraYMejor(TSqlConnection& c, F&& f, double& Primera, double& Sentencias)
{
    // The order matters: the first run has to come before the repetitions, which would warm the
    // tables up, and the counter is read again before they start, so the difference belongs to a
    // single run.
    const qint64 antes = c.StatementCount();
    Primera = Milisegundos(f);
    Sentencias = double(c.StatementCount() - antes);
    return MejorMilisegundos(f);
}
// Slot 0 is the program's road and slot 1 the hand-written one; Medir applies the same checks to
// both.
TCuenta g_cuenta[2];

// Sends the rows in statements of up to 1,000, so 10,000 rows take 10 statements. The heading must
// end in "VALUES ", as the rows are appended straight after it. The last block may be shorter, and
// an empty list sends nothing.
void Insertar(TSqlConnection& c, const QString& cabecera, const QStringList& filas)
{
    constexpr int kBloque = 1000;
    for (int i = 0; i < filas.size(); i += kBloque)
        Ejecutar(c, cabecera + filas.mid(i, kBloque).join(','));
}

// Builds all the rows as text in memory first and then inserts them table by table. The amounts,
// rates and received quantities are chosen so that Medir can work out each expected sum from the
// sizes alone; changing a figure here means changing its formula there.
void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "PROVEEDR", "PEDIDOC", "LPEDIDOC", "ENTRADA",
                           "LENTRADA", "OORDEN", "OFERTAP", "LOFERTAP"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES "
                "(1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (1, 'Proveedor')");
    BenchCheck(c.BeginTransaction(), "carga");
    QStringList pedidos, lineas, recibidas, operaciones, ofertas, lineasOferta, pedidasOferta,
        entradas, lineasEntrada;
    for (int n = 1; n <= kPedidos; ++n) {
        pedidos << QStringLiteral("(%1, '2026-03-10 00:00:00', 1, 1, 1, 'Pendiente')").arg(n);
        operaciones << QStringLiteral("(%1, 10, 'A10')").arg(n);
        for (int i = 1; i <= kLineas; ++i) {
            const QString articulo =
                i == kLineas ? QStringLiteral("OF:%1/10").arg(n) : QStringLiteral("A%1").arg(i);
            lineas << QStringLiteral(
                          "(%1, %2, '2026-03-10 00:00:00', 1, '%3', 4, 2.5, 10, 'Pendiente')")
                          .arg(n)
                          .arg(i)
                          .arg(articulo);
            // The even lines, five per order, receive 1 unit of their 4. The receipt row takes the
            // order's own number and line as its key.
            if (i % 2 == 0)
                recibidas << QStringLiteral("(%1, %2, 'A', 1, %1, %2)").arg(n).arg(i);
        }
    }
    for (int n = 1; n <= kOfertas; ++n) {
        ofertas << QStringLiteral("(%1, '2026-03-10 00:00:00', 1, 1, 2, 'R')").arg(n);
        for (int i = 1; i <= kLineas; ++i) {
            lineasOferta << QStringLiteral(
                                "(%1, %2, 'A%2', 10, 3, 30, 'Ofertada', '2026-03-10 00:00:00')")
                                .arg(n)
                                .arg(i);
            // Ordered in an earlier year: outside the order-line query's dates.
            if (i % 3 == 0)
                pedidasOferta
                    << QStringLiteral(
                           "(%1, %2, '2025-01-10 00:00:00', 1, 'A', 2, 'Pendiente', %3, %2)")
                           .arg(kPedidos + n)
                           .arg(i)
                           .arg(n);
        }
    }
    // Odd receipts are at rate 1 and even ones at 0.5. The number of receipts is ten times the
    // orders, always even, so the average rate is exactly 0.75.
    for (int n = 1; n <= kRecepciones; ++n) {
        // Numbered after the receipts of the order lines, which have no header.
        entradas << QStringLiteral("(%1, '2026-03-10 00:00:00', 1, 1, %2)")
                        .arg(n + kPedidos)
                        .arg(n % 2 ? "1" : "0.5");
        // The amount of 10 is not quantity by price, which would give 3. A sum taken from the
        // price instead of the stored amount would therefore show up in the check.
        for (int i = 1; i <= kLineas; ++i)
            lineasEntrada
                << QStringLiteral("(%1, %2, 'A%2', 1, 3, 10, 1)").arg(n + kPedidos).arg(i);
    }
    Insertar(c,
             "INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, "
             "Estado) VALUES ",
             pedidos);
    Insertar(c,
             "INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoProveedor, CodigoArticulo, "
             "Cantidad, Precio, "
             "Importe, Estado) VALUES ",
             lineas);
    // These lines share the table with the order lines. Their order numbers start at kPedidos + 1,
    // so they cannot clash with the ones above, and they have no header in PEDIDOC.
    Insertar(c,
             "INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoProveedor, CodigoArticulo, "
             "Cantidad, Estado, "
             "NumeroOferta, LineaOferta) VALUES ",
             pedidasOferta);
    Insertar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente) VALUES ",
             operaciones);
    // These receipts are numbered 1 to kPedidos, while the headers in ENTRADA start after that.
    // They count as received quantity for the order lines but drop out of the receipts query,
    // which joins the header.
    Insertar(c,
             "INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, NumeroPedido, "
             "LineaPedido) VALUES ",
             recibidas);
    Insertar(c,
             "INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, "
             "NuestraReferencia) "
             "VALUES ",
             ofertas);
    Insertar(c,
             "INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoArticulo, Cantidad, Precio, "
             "Importe, Estado, "
             "FechaOferta) VALUES ",
             lineasOferta);
    Insertar(c,
             "INSERT INTO ENTRADA (NumeroRegistro, Fecha, CodigoProveedor, CodigoMoneda, Cambio) "
             "VALUES ",
             entradas);
    // Loaded without an order number or line, so these rows add nothing to the received quantity
    // of any order line.
    Insertar(
        c,
        "INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe, "
        "CodigoProveedor) VALUES ",
        lineasEntrada);
    BenchCheck(c.Commit(), "carga");
}

// The range has to take in every line dated 2026. The 30 letters z sort after the loaded codes,
// which start with A or OF, so the upper article limit leaves none out. Dates and states must
// agree with the literals in the hand-written select.
TSeleccionLineasPedidoC SeleccionPedidos()
{
    TSeleccionLineasPedidoC s;
    s.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    s.HastaFecha = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    s.HastaFEntrega = QDateTime(QDate(9940, 12, 31), QTime(0, 0));
    s.HastaArticulo = QString(30, 'z');
    s.Estados = QStringList{"Previsto", "Pendiente"};
    return s;
}

// The upper reference has to sort after the "R" given to each quote. The dates are compared with
// the quote line's own date in the hand-written select, so this range must match that one.
TSeleccionLineasOfertaP SeleccionOfertas()
{
    TSeleccionLineasOfertaP s;
    s.DesdeFOferta = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    s.HastaFOferta = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    s.HastaReferencia = QString(20, 'z');
    s.HastaArticulo = QString(30, 'z');
    s.Estados = QStringList{"Ofertada"};
    return s;
}

// Selects by receipt date and article. Both rates fall inside the range, as the receipts share one
// date.
TSeleccionRecepciones SeleccionRecepciones()
{
    TSeleccionRecepciones s;
    s.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    s.HastaFecha = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    s.HastaArticulo = QString(30, 'z');
    return s;
}

// Finds the column by name, since its position depends on what the query returned, and checks that
// it exists before indexing any row. The column's name serves as the failure message.
double Suma(const QStringList& Campos, const TFilasValores& Filas, const char* Campo)
{
    const int i = int(Campos.indexOf(QLatin1String(Campo)));
    BenchCheck(i >= 0, Campo);
    double s = 0;
    for (const auto& f : Filas)
        s += f[i].toDouble();
    return s;
}

// Each of the three queries goes the same way: the SQL is built and its values filled in, the rows
// are read, the completing function works on them and on the field names, and the calculated
// column is summed. All of it lies inside the timed lambda, so statements sent while completing
// count too.
double ConsultasPrograma(TXOQDatabase& db)
{
    TSqlConnection& c = db.Conexion();
    TCuenta& cuenta = g_cuenta[0];
    // Takes the values by reference on purpose of use below: the SQL builder fills that same list
    // while the arguments of the call are being evaluated.
    const auto leer = [&c](const QString& Sql, const QVariantList& Valores, TFilasValores& Filas) {
        const TSqlResult r = c.Execute(Sql, Valores);
        BenchCheck(r.ok, qPrintable(r.error));
        Filas = TFilasValores(r.rows.begin(), r.rows.end());
    };
    cuenta.MsPedidos = PrimeraYMejor(c, [&] {
        const TSeleccionLineasPedidoC s = SeleccionPedidos();
        QVariantList valores;
        TFilasValores filas;
        QStringList campos;
        QString error;
        // The list passed second is the one the first argument fills. As it is bound by reference,
        // the lambda sees the filled list whichever argument is evaluated first; a copy could be
        // taken while still empty.
        leer(SqlConsultaLineasPedidoC(s, {}, {}, valores), valores, filas);
        BenchCheck(CompletarLineasPedidoC(c, s, campos, filas, error), qPrintable(error));
        // Assigned, not added, so the repeated runs leave one run's figures.
        cuenta.LineasPedido = filas.size();
        cuenta.Pendiente = Suma(campos, filas, "CantidadPendiente");
    }, cuenta.PrimeraPedidos, cuenta.SentenciasPedidos);
    cuenta.MsOfertas = PrimeraYMejor(c, [&] {
        const TSeleccionLineasOfertaP s = SeleccionOfertas();
        QVariantList valores;
        TFilasValores filas;
        QStringList campos;
        QString error;
        // Asks for the order by supplier; the hand-written select also sorts by supplier first, so
        // both roads pay for a sort.
        leer(SqlConsultaLineasOfertaP(s, TOrdenLineasOfertaP::PorProveedor, {}, {}, valores),
             valores, filas);
        BenchCheck(CompletarLineasOfertaP(c, s, campos, filas, error), qPrintable(error));
        cuenta.LineasOferta = filas.size();
        cuenta.Aceptado = Suma(campos, filas, "ImporteAceptado");
    }, cuenta.PrimeraOfertas, cuenta.SentenciasOfertas);
    cuenta.MsRecepciones = PrimeraYMejor(c, [&] {
        const TSeleccionRecepciones s = SeleccionRecepciones();
        QVariantList valores;
        TFilasValores filas;
        QStringList campos;
        QString error;
        leer(SqlConsultaRecepciones(s, {}, {}, valores), valores, filas);
        BenchCheck(CompletarRecepciones(c, s, campos, filas, error), qPrintable(error));
        cuenta.LineasRecepcion = filas.size();
        cuenta.ImporteBase = Suma(campos, filas, "ImporteMonedaBase");
    }, cuenta.PrimeraRecepciones, cuenta.SentenciasRecepciones);
    // The sum of the three best times, each from its own repetitions; the first runs are left out
    // of it.
    return cuenta.MsPedidos + cuenta.MsOfertas + cuenta.MsRecepciones;
}

// The same rows by hand: each set joined to its grouped sums, figures summed as read.
double ConsultasDesnudas(TSqlConnection& c)
{
    TCuenta& cuenta = g_cuenta[1];
    const auto leer = [&c](const QString& Sql) {
        const TSqlResult r = c.Execute(Sql);
        BenchCheck(r.ok, qPrintable(r.error));
        return r;
    };
    // Returns the first column with the name, ignoring case. The selects start with L.*, so
    // "Cantidad" or "Importe" finds the line's own column; figures from other tables that would
    // share a name get an alias.
    const auto columna = [](const TSqlResult& r, const char* nombre) {
        for (int i = 0; i < r.columns.size(); ++i)
            if (r.columns[i].name.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
                return i;
        BenchCheck(false, nombre);
        return -1;
    };
    // Receipts are grouped before the join, so several receipts of one line could not repeat it
    // and inflate the row count. A line with no receipts gets 0 from COALESCE.
    cuenta.MsPedidos = PrimeraYMejor(c, [&] {
        const TSqlResult r = leer(
            "SELECT L.*, PV.Nombre AS NombreProveedor, P.Cambio AS CambioPedido, M.Decimales,"
            " COALESCE(S.Recibida, 0) AS Recibida, O.CodigoComponente FROM LPEDIDOC L"
            " JOIN PEDIDOC P ON P.NumeroPedido = L.NumeroPedido LEFT JOIN PROVEEDR PV ON PV.Codigo "
            "= L.CodigoProveedor"
            " LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda"
            " LEFT JOIN (SELECT NumeroPedido, LineaPedido, SUM(Cantidad) AS Recibida FROM LENTRADA"
            " GROUP BY NumeroPedido, LineaPedido) S ON S.NumeroPedido = L.NumeroPedido AND "
            "S.LineaPedido = L.Linea"
            " LEFT JOIN OORDEN O ON O.NumeroOrden = L.NumeroPedido AND O.NumeroSecuencia = L.Linea"
            " WHERE L.Fecha >= '2026-01-01' AND L.Fecha <= '2026-12-31' AND L.Estado IN "
            "('Previsto', 'Pendiente')");
        const int cantidad = columna(r, "Cantidad"), recibida = columna(r, "Recibida");
        cuenta.LineasPedido = r.rows.size();
        cuenta.Pendiente = 0;
        for (const auto& f : r.rows)
            cuenta.Pendiente += std::max(0.0, f[cantidad].toDouble() - f[recibida].toDouble());
    }, cuenta.PrimeraPedidos, cuenta.SentenciasPedidos);
    cuenta.MsOfertas = PrimeraYMejor(c, [&] {
        // The date condition is on the quote line alone. The grouped sum takes order lines of any
        // year, which is why those of 2025 still count as accepted.
        const TSqlResult r = leer(
            "SELECT L.*, O.NuestraReferencia, O.CodigoProveedor, O.FechaValidez, O.Revision, "
            "O.Cambio AS CambioOferta,"
            " A.Cantidad AS Aceptada, PV.Nombre FROM OFERTAP O JOIN LOFERTAP L ON O.NumeroOferta = "
            "L.NumeroOferta"
            " LEFT JOIN (SELECT NumeroOferta, LineaOferta, SUM(Cantidad) AS Cantidad FROM LPEDIDOC"
            " GROUP BY NumeroOferta, LineaOferta) A ON A.NumeroOferta = L.NumeroOferta AND "
            "A.LineaOferta = L.Linea"
            " LEFT JOIN PROVEEDR PV ON PV.Codigo = O.CodigoProveedor"
            " WHERE L.FechaOferta >= '2026-01-01' AND L.FechaOferta <= '2026-12-31' AND L.Estado "
            "IN ('Ofertada')"
            " ORDER BY O.CodigoProveedor, L.FechaOferta, O.NumeroOferta, L.Linea");
        const int aceptada = columna(r, "Aceptada"), precio = columna(r, "Precio"),
                  cambio = columna(r, "CambioOferta");
        cuenta.LineasOferta = r.rows.size();
        cuenta.Aceptado = 0;
        for (const auto& f : r.rows)
            cuenta.Aceptado += f[aceptada].toDouble() * f[precio].toDouble() * f[cambio].toDouble();
    }, cuenta.PrimeraOfertas, cuenta.SentenciasOfertas);
    cuenta.MsRecepciones = PrimeraYMejor(c, [&] {
        // The inner join keeps only receipt lines with a header, leaving out those loaded for the
        // order lines.
        const TSqlResult r = leer("SELECT L.*, E.CodigoMoneda, E.Cambio AS CambioEntrada, E.Fecha "
                                  "AS FechaEntrada, E.NumeroAlbaran,"
                                  " P.Nombre, M.Abreviatura FROM LENTRADA L INNER JOIN ENTRADA E "
                                  "ON L.NumeroRegistro = E.NumeroRegistro"
                                  " LEFT OUTER JOIN PROVEEDR P ON E.CodigoProveedor = P.Codigo "
                                  "LEFT OUTER JOIN MONEDA M ON M.Codigo = E.CodigoMoneda"
                                  " WHERE E.Fecha >= '2026-01-01' AND E.Fecha <= '2026-12-31' "
                                  "ORDER BY L.NumeroRegistro, L.Linea");
        const int importe = columna(r, "Importe"), cambio = columna(r, "CambioEntrada");
        cuenta.LineasRecepcion = r.rows.size();
        cuenta.ImporteBase = 0;
        // A line of 10 adds 10 at rate 1 and 5 at rate 0.5.
        for (const auto& f : r.rows)
            cuenta.ImporteBase += f[importe].toDouble() * f[cambio].toDouble();
    }, cuenta.PrimeraRecepciones, cuenta.SentenciasRecepciones);
    return cuenta.MsPedidos + cuenta.MsOfertas + cuenta.MsRecepciones;
}

// Sets the sizes, measures both roads and then checks each against figures worked out from the
// load, before anything is printed.
void Medir(const TSqlConnectionParams& base, const char* motor)
{
    // Must come before MedirCaminos, because Preparar reads both sizes while loading. With 200
    // orders there are 600 quotes and 2,000 receipts.
    kOfertas = kPedidos * 3;
    kRecepciones = kPedidos * 10;
    bench::TCaminos caminos{"bccom",           "los dos caminos no dan lo mismo",
                            Preparar,          ConsultasPrograma,
                            ConsultasDesnudas, [](TSqlConnection&) { return 0.0; }};
    // The returned measurement is not used: the times per query are already in g_cuenta.
    bench::MedirCaminos(base, caminos);
    // Half of the lines received 1 of 4; operation lines are kept by their component.
    const double pendiente = kPedidos * (5 * 4 + 5 * 3);
    // Both roads must reach the same expected figures, so they need no comparison with each other.
    // Pending is 35 per order, 35,000 for 1,000 orders.
    for (const TCuenta& c : g_cuenta) {
        BenchCheckCount(c.LineasPedido, qint64(kPedidos) * kLineas, "líneas de pedido");
        BenchCheckCount(c.LineasOferta, qint64(kOfertas) * kLineas, "líneas de oferta");
        BenchCheckCount(c.LineasRecepcion, qint64(kRecepciones) * kLineas, "líneas de recepción");
        BenchCheck(std::abs(c.Pendiente - pendiente) < 1e-6, "cantidad pendiente");
        // Three lines ordered, 2 units, price 3, rate 2: 36 per quote, and 108,000 for 3,000
        // quotes.
        BenchCheck(std::abs(c.Aceptado - kOfertas * 3 * 2 * 3 * 2.0) < 0.005, "importe aceptado");
        // Ten lines of 10 at the average rate of 0.75 make 75 per receipt, and 750,000 for 10,000
        // receipts.
        BenchCheck(std::abs(c.ImporteBase - kRecepciones * kLineas * 10 * 0.75) < 0.005,
                   "importe en moneda base");
    }
    const TCuenta &p = g_cuenta[0], &d = g_cuenta[1];
    // Prints one query's line. The ratio divides the best times, program by hand-written, so above
    // 1 the program is slower; the first runs are shown but do not enter it.
    const auto linea = [motor](const char* que, qint64 filas, double programa, double desnuda, double primera,
                               double primeraDesnuda, double sentencias, double sentenciasDesnudas) {
        std::printf("%s: %s (%lld): programa %.1f ms, lectura desnuda %.1f ms, %.2fx; primera vez %.1f / %.1f ms; "
                    "sentencias %.0f / %.0f\n",
                    motor, que, static_cast<long long>(filas), programa, desnuda, programa / desnuda, primera,
                    primeraDesnuda, sentencias, sentenciasDesnudas);
    };
    linea("líneas de pedido", p.LineasPedido, p.MsPedidos, d.MsPedidos, p.PrimeraPedidos, d.PrimeraPedidos,
          p.SentenciasPedidos, d.SentenciasPedidos);
    linea("líneas de oferta", p.LineasOferta, p.MsOfertas, d.MsOfertas, p.PrimeraOfertas, d.PrimeraOfertas,
          p.SentenciasOfertas, d.SentenciasOfertas);
    linea("líneas de recepción", p.LineasRecepcion, p.MsRecepciones, d.MsRecepciones, p.PrimeraRecepciones,
          d.PrimeraRecepciones, p.SentenciasRecepciones, d.SentenciasRecepciones);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    // Has to precede the runner, which does all the database work and returns the program's exit
    // code.
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kPedidos, Medir);
}
