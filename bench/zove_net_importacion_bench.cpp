// A received Zove Net purchase order of 500, 1,000 and 2,000 lines (written by the program from
// a purchase order of as many lines) imported as a customer order, against the bare inserts of
// the same header and lines in one transaction, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Each round imports the file once and inserts the same rows once on the same
// database; the ratio is the median of the rounds'. Checked: every order of a round holds as
// many lines as the file, and the quantities add up alike.
#include "FacturacionBench.h"
#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "purchasing/orders/TotalesPedidoC.h"

#include <QElapsedTimer>

namespace
{
using bench::Ejecutar;
using bench::Numero;

int kLineas = 2000;
constexpr int kRondas = 3;
constexpr int kPedidoCompra = 25;
constexpr int kCliente = 9;

QString Articulo(int n) { return QStringLiteral("ART%1").arg(n, 5, 10, QLatin1Char('0')); }

void Preparar(TSqlConnection& c, const QString& carpeta, int lineas)
{
    bench::CrearTablas(c, {"PARAGENE", "PARACONT", "PARAODET", "PARAPEDI", "PARAFACT", "PARACCOM", "PARAALMA",
                           "MONEDA", "FPAGO", "SERIE", "PROVEEDR", "CLIENTE", "ARTICULO", "CLIEARTI", "PROVARTI",
                           "PEDIDOC", "LPEDIDOC", "PEDIDO", "LPEDIDO", "DIRRECEP", "TRANSPRT", "DIRCCION"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CIF, RazonSocial, CodigoMonedaBase) VALUES (1, 'B20999888', "
                "'Talleres', 1)");
    Ejecutar(c, "INSERT INTO PARACONT (IdRegistro, MesInicioEjercicio) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAODET (CarpetaDocumentosZOVENET) VALUES (?)", {carpeta});
    Ejecutar(c, "INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO FPAGO (Codigo, Descripcion, SituacionEfecto) VALUES (2, 'Recibo', 'Remesable')");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre, CIF, CodigoMoneda) VALUES (30, 'Proveedor', 'A48000002', 1)");
    // The seller: this company's own tax identifier as a customer.
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CIF, CodigoFPago, CodigoMoneda, DiasTransito) "
                "VALUES (?, 'Talleres', 'B20999888', 2, 1, 2)",
             {kCliente});
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 500;
    for (int desde = 1; desde <= lineas; desde += kBloque) {
        QStringList a, l, p;
        for (int n = desde; n < desde + kBloque && n <= lineas; ++n) {
            a << QStringLiteral("('%1', 'Pieza %1', '')").arg(Articulo(n));
            // The supplier's code of each article is the seller's own: the file names it.
            p << QStringLiteral("(30, '%1', '%1')").arg(Articulo(n));
            l << QStringLiteral("(%1, %2, 30, '%3', 'Pieza %2', %4, 12.5, 10, 0, 0, %5, 21, 0, '2027-03-10', 'Pendiente')")
                     .arg(kPedidoCompra)
                     .arg(n)
                     .arg(Articulo(n))
                     .arg(1 + n % 7)
                     .arg((1 + n % 7) * 11.25, 0, 'f', 2);
        }
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN) VALUES " + a.join(','));
        Ejecutar(c, "INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES " + p.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
                    "Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, FechaEntrega, Estado) VALUES " +
                        l.join(','));
    }
    Ejecutar(c, "INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, CodigoFPago, Nombre, "
                "TipoPedido, DtoComercial, Estado) VALUES (?, '2027-03-02', 30, 1, 1, 2, 'Proveedor', 'Normal', 5, "
                "'Pendiente')",
             {kPedidoCompra});
    BenchCheck(c.Commit(), "carga");
    if (c.Engine() == TSqlEngine::PostgreSQL)
        Ejecutar(c, "ANALYZE");
}

// The same order by hand: its header and every line, bound, in one transaction.
double InsercionesDesnudas(TSqlConnection& c, int numero, const QList<QVariantList>& lineas)
{
    QElapsedTimer t;
    t.start();
    BenchCheck(c.BeginTransaction(), "transacción");
    Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido, CodigoMoneda, Cambio, CodigoFPago, "
                "DtoComercial, Estado) VALUES (?, '2027-03-02', ?, '25', 1, 1, 2, 5, 'Pendiente')",
             {numero, kCliente});
    for (const QVariantList& l : lineas)
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                    "Precio, Dto1, Importe, PorcentajeIVA, PorcentajeRgo, FechaEntrega, FechaEntregaJIT, Estado) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 21, 0, ?, ?, 'Pendiente')",
                 QVariantList{numero} + l);
    BenchCheck(c.Commit(), "confirmación");
    return t.nsecsElapsed() / 1e6;
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    int n = 0;
    for (int lineas : {kLineas / 4, kLineas / 2, kLineas}) {
        QTemporaryDir carpeta;
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        bench::AbrirBase(c, base, "bzove", n++);
        Preparar(c, carpeta.path(), lineas);
        TMDOdette odette(&db);
        odette.ModuloDatosCreate();
        TIntercambioOdette intercambio(&odette);
        const QString fichero = intercambio.GenerarPedidoComprasZoveNet(kPedidoCompra);
        BenchCheck(!fichero.isEmpty(), "el pedido de compra escrito");
        QList<QVariantList> filas;
        for (int l = 1; l <= lineas; ++l)
            filas << QVariantList{l, kCliente, Articulo(l), QStringLiteral("Pieza %1").arg(l), 1 + l % 7, 12.5, 10,
                                  (1 + l % 7) * 11.25, QDateTime(QDate(2027, 3, 8), QTime(0, 0)),
                                  QDateTime(QDate(2027, 3, 10), QTime(0, 0))};
        TRondas programa, desnudas;
        qint64 sentencias = 0;
        for (int ronda = 0; ronda < kRondas; ++ronda) {
            QString mensajes;
            const qint64 antes = c.StatementCount();
            QElapsedTimer t;
            t.start();
            const int numero = intercambio.ImportarPedidoZoveNet(fichero, 0, mensajes);
            programa.Anotar(t.nsecsElapsed() / 1e6);
            sentencias = c.StatementCount() - antes;
            BenchCheck(numero > 0, qPrintable(mensajes));
            const int propio = 900000 + ronda;
            desnudas.Anotar(InsercionesDesnudas(c, propio, filas));
            for (int pedido : {numero, propio}) {
                BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = ? AND "
                                                 "CodigoArticulo LIKE 'ART%'",
                                              {pedido})),
                                lineas, "líneas del pedido con su artículo");
                BenchCheck(std::abs(Numero(c, "SELECT SUM(Cantidad) FROM LPEDIDO WHERE NumeroRegistro = ?", {pedido}) -
                                    Numero(c, "SELECT SUM(Cantidad) FROM LPEDIDOC")) < 0.001,
                           "las cantidades no son las del pedido de compra");
            }
            // Out of the way of the next import's number (the next free one).
            Ejecutar(c, "DELETE FROM LPEDIDO WHERE NumeroRegistro = ?", {propio});
            Ejecutar(c, "DELETE FROM PEDIDO WHERE NumeroRegistro = ?", {propio});
        }
        std::printf("%s: pedido de %d líneas: importación %.1f ms (%lld sentencias), inserciones desnudas %.1f ms, "
                    "%.2fx (mediana de %d rondas)\n",
                    motor, lineas, programa.Mejor(), sentencias, desnudas.Mejor(), MedianaProporcion(programa, desnudas),
                    kRondas);
        std::fflush(stdout);
        bench::BorrarBase(c);
    }
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorCompras();
    ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    InstalarCreacionTablasAlAbrir();
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, Medir);
}
