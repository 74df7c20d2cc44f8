// The non-conformity report query over 50,000 reports (a fifth each linked to an inspection, a
// receipt line, a delivery-note line, an order operation, and none), with its six looked-up
// values (the two operators' names, the account's name, the article's description, the related
// document and the document's quantity), against the bare select of the same rows and joins in
// the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Both roads are
// checked for the row count, the total quantity and the total of the documents' quantities.
#include "FacturacionBench.h"

#include "quality/ConsultaNoConformidades.h"

#include <QHash>

namespace
{
using bench::Ejecutar;

// The counts are tied together by the modulo arithmetic of the load. 10,000 is a multiple of 5, so
// a document's number fixes which kind of link reaches it: each kind is linked to 2,000 distinct
// documents, five reports apiece. Reports 5, 10005, 20005, 30005 and 40005 all carry II:6.
constexpr int kInformes = 50000;
constexpr int kDocumentos = 10000; // of each kind
constexpr int kRondas = 5;

// Each element of filas is a finished parenthesised tuple of SQL text, spliced in as it is, so the
// caller does the quoting and cabecera must end in VALUES. An empty list runs no statement.
void Insertar(TSqlConnection& c, const QString& cabecera, const QStringList& filas)
{
    // Bounds the length of one statement: the 50,000 reports go in 50 inserts. mid() stops at the
    // end of the list, so a short last block, or a list of only 50 rows, needs no special case.
    constexpr int kBloque = 1000;
    for (int i = 0; i < filas.size(); i += kBloque)
        Ejecutar(c, cabecera + filas.mid(i, kBloque).join(','));
}

// Gives an SQL literal with its own quotes, or the bare word NULL, so the report's tuple must not
// quote it again. The part after the slash has to match the line or sequence loaded in Cargar: 1
// for receipts and delivery notes, 10 for order operations. Inspections have no such part. For n =
// 7 the result is 'AL:8/1'.
QString Enlace(int n)
{
    const int d = 1 + n % kDocumentos;
    switch (n % 5) {
    case 0:
        return QStringLiteral("'II:%1'").arg(d);
    case 1:
        return QStringLiteral("'RE:%1/1'").arg(d);
    case 2:
        return QStringLiteral("'AL:%1/1'").arg(d);
    case 3:
        return QStringLiteral("'OF:%1/10'").arg(d);
    default:
        return QStringLiteral("NULL");
    }
}

void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"NOCONFM", "OPERARIO", "PROVEEDR", "CLIENTE", "ARTICULO", "INSPECC",
                           "LENTRADA", "LALBARAN", "OORDEN"});
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList operarios, cuentas, articulos, inspecciones, recepciones, albaranes, operaciones,
        informes;
    // Reports take their operators from n % 50 and n % 25, so code 0 turns up and has no row here:
    // those names stay null on both roads.
    for (int i = 1; i <= 50; ++i)
        operarios << QStringLiteral("(%1, 'Operario %1')").arg(i);
    // One list fills both PROVEEDR and CLIENTE, so an account from 1 to 500 finds a name whichever
    // Origen the report has.
    for (int i = 1; i <= 500; ++i)
        cuentas << QStringLiteral("(%1, 'Cuenta %1')").arg(i);
    for (int i = 1; i <= 2000; ++i)
        articulos << QStringLiteral("('A%1', 'Articulo %1')").arg(i);
    // Quantities start at 1 and cycle with a different modulus per table. Document 8 has 2 as an
    // inspection, 9 as a receipt and as a delivery note, and 9 as an operation.
    for (int d = 1; d <= kDocumentos; ++d) {
        inspecciones << QStringLiteral("(%1, '%1/1', %2, 'Terminado')").arg(d).arg(d % 7 + 1);
        recepciones << QStringLiteral("(%1, 1, 30, %2)").arg(d).arg(d % 11 + 1);
        albaranes << QStringLiteral("(%1, 1, %2)").arg(d).arg(d % 13 + 1);
        operaciones << QStringLiteral("(%1, 10, %2)").arg(d).arg(d % 17 + 1);
    }
    static const char* const kTipos[] = {"Inutilidad", "Recuperable", "Retenida", "Normal",
                                         "Improcedente"};
    // Chained arg() calls fill the lowest-numbered marker left, so their order must follow the
    // numbering. Days stop at 28 to be valid in any month. Report 9 becomes 2027-10-10, NULL
    // document, Resuelto, Improcedente, quantity 2, account 0 (none), article A10, operators 9 and
    // 9, Proveedor.
    for (int n = 1; n <= kInformes; ++n)
        informes << QStringLiteral(
                        "(%1, '2027-%2-%3', %4, '%5', '%6', %7, %8, 'A%9', %10, %11, %12)")
                        .arg(n)
                        .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                        .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                        .arg(Enlace(n))
                        .arg(n % 3 == 0 ? "Resuelto" : "No Resuelto")
                        .arg(kTipos[n % 5])
                        .arg(n % 4 + 1)
                        .arg(n % 9 == 0 ? 0 : 1 + n % 500)
                        .arg(1 + n % 2000)
                        .arg(n % 50)
                        .arg(n % 25)
                        .arg(n % 2 ? "'Proveedor'" : "'Cliente'");
    Insertar(c, "INSERT INTO OPERARIO (Codigo, Nombre) VALUES ", operarios);
    Insertar(c, "INSERT INTO PROVEEDR (Codigo, Nombre) VALUES ", cuentas);
    Insertar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES ", cuentas);
    Insertar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ", articulos);
    Insertar(c, "INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Cantidad, Estado) VALUES ",
             inspecciones);
    Insertar(c, "INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoProveedor, Cantidad) VALUES ",
             recepciones);
    Insertar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, Cantidad) VALUES ", albaranes);
    Insertar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, Cantidad) VALUES ", operaciones);
    Insertar(c,
             "INSERT INTO NOCONFM (NumeroInforme, Fecha, NumeroDocumento, Situacion, TipoNC, "
             "Cantidad, CodigoCuenta, "
             "CodigoArticulo, OpAccCorrectora, OpCompAccCorrectora, Origen) VALUES ",
             informes);
    BenchCheck(c.Commit(), "confirmación de carga");
    // Run after the commit, so that the planner has statistics of the loaded rows before either
    // road is timed.
    c.ExecuteNative("ANALYZE");
}

// The tally each road makes of its own rows, for Comprobar to compare. Nombres counts the non-null
// values among the two operators' names, the account's name and the article's description.
struct TSumas {
    qint64 Filas = 0;
    double Cantidad = 0, CantidadDocumento = 0;
    qint64 Nombres = 0;
};

// Where the program's time goes over the rounds: its statement and the rows' completion.
double g_msSentencia = 0, g_msCompletar = 0;

// A selection wide enough to let every loaded report through, those without a document included,
// since Comprobar expects all 50,000. A type added to kTipos in Cargar has to be added here too.
TSeleccionNoConformidades Seleccion()
{
    TSeleccionNoConformidades s;
    s.HastaDocumento = QString(20, QLatin1Char('z'));
    s.DesdeFecha = QDateTime(QDate(1990, 1, 1), QTime(0, 0));
    s.HastaFecha = QDateTime(QDate(9940, 12, 31), QTime(0, 0));
    s.Resueltos = s.NoResueltos = true;
    s.Tipos = {"Inutilidad", "Recuperable", "Retenida", "Normal", "Improcedente"};
    return s;
}

// The program's road: the window's statement and its completion.
TSumas Programa(TSqlConnection& c)
{
    QVariantList valores;
    const QString sql = ConsultaNoConformidades::Sentencia(Seleccion(), valores);
    TSqlResult r;
    // Adds up over the rounds; Medir divides by kRondas and resets it.
    g_msSentencia += Milisegundos([&] { r = c.Execute(sql, valores); });
    BenchCheck(r.ok, "consulta del programa");
    g_msCompletar += Milisegundos([&] { ConsultaNoConformidades::CompletarFilas(c, r.rows); });
    // Positions are looked up by name, so the columns may move, but the four names must stay
    // consecutive from NombreOperario on.
    const QStringList campos = ConsultaNoConformidades::Campos();
    const int cantidad = int(campos.indexOf("Cantidad")),
              documento = int(campos.indexOf("CantidadDocumento"));
    const int primerNombre = int(campos.indexOf("NombreOperario"));
    TSumas s;
    for (const auto& f : r.rows) {
        ++s.Filas;
        s.Cantidad += f[cantidad].toDouble();
        s.CantidadDocumento += f[documento].toDouble();
        for (int k = primerNombre; k < primerNombre + 4; ++k)
            s.Nombres += f[k].isNull() ? 0 : 1;
    }
    return s;
}

// The bare road: the same rows with the same four name joins, and the documents' quantities
// from the four tables read whole.
TSumas Desnudo(TSqlConnection& c)
{
    // The same stored columns as the program reads, the names after them.
    const TSqlResult r = c.Execute(
        "SELECT N.NumeroDocumento, N.Cantidad, O1.Nombre, O2.Nombre, CASE WHEN N.CodigoCuenta = 0 "
        "THEN NULL WHEN "
        "N.Origen = 'Proveedor' THEN P.Nombre ELSE C.Nombre END, A.Descripcion, N.NumeroInforme, "
        "N.Fecha, N.Origen, "
        "N.Situacion, N.Declarante, N.CodigoCuenta, N.CodigoArticulo, N.TipoNC, "
        "N.GrAnalisisDescripcionNC, "
        "N.GrAnalisisAccInmediataNC, N.GrAnalisisRepercusionNC, N.GrAnalisisMotivoNC, "
        "N.GrAnalisisAccCorrectoraNC, "
        "N.OpAccCorrectora, N.FechaPrevistaResolucion, N.FechaResolucion, N.Coste, "
        "N.OpCompAccCorrectora, "
        "N.FechaComprobacion, N.NumeroHDProveedor, N.NumeroHAccCorrectora, N.NumeroHReparacion, "
        "N.NumeroHPetDerogacion, N.DestinoPiezas FROM NOCONFM N "
        "LEFT JOIN OPERARIO O1 ON O1.Codigo = N.OpAccCorrectora LEFT JOIN OPERARIO O2 ON O2.Codigo "
        "= "
        "N.OpCompAccCorrectora LEFT JOIN PROVEEDR P ON P.Codigo = N.CodigoCuenta LEFT JOIN CLIENTE "
        "C ON C.Codigo = "
        "N.CodigoCuenta LEFT JOIN ARTICULO A ON A.Codigo = N.CodigoArticulo ORDER BY N.Fecha, "
        "N.NumeroDocumento");
    BenchCheck(r.ok, "consulta desnuda");
    QHash<QString, double> cantidades;
    const std::pair<const char*, const char*> tablas[] = {
        {"II:", "SELECT NumeroInforme, 0, Cantidad FROM INSPECC"},
        {"RE:", "SELECT NumeroRegistro, Linea, Cantidad FROM LENTRADA"},
        {"AL:", "SELECT NumeroAlbaran, Linea, Cantidad FROM LALBARAN"},
        {"OF:", "SELECT NumeroOrden, NumeroSecuencia, Cantidad FROM OORDEN"},
    };
    for (const auto& [prefijo, sql] : tablas) {
        const TSqlResult d = c.Execute(sql);
        BenchCheck(d.ok, "documentos desnudos");
        for (const auto& f : d.rows)
            cantidades.insert(QLatin1String(prefijo) + f[0].toString() +
                                  (QLatin1String(prefijo) == QLatin1String("II:")
                                       ? QString()
                                       : "/" + f[1].toString()),
                              f[2].toDouble());
    }
    TSumas s;
    for (const auto& f : r.rows) {
        ++s.Filas;
        s.Cantidad += f[1].toDouble();
        // A report without a document looks up an empty key, which is not in the hash, and adds 0.
        s.CantidadDocumento += cantidades.value(f[0].toString());
        for (int k = 2; k < 6; ++k)
            s.Nombres += f[k].isNull() ? 0 : 1;
    }
    return s;
}

void Comprobar(const TSumas& s, const TSumas& d)
{
    BenchCheckCount(s.Filas, kInformes, "filas del programa");
    BenchCheckCount(d.Filas, kInformes, "filas desnudas");
    BenchCheck(std::abs(s.Cantidad - d.Cantidad) < 0.001, "cantidad total");
    BenchCheck(std::abs(s.CantidadDocumento - d.CantidadDocumento) < 0.001,
               "cantidad de los documentos");
    // Equal totals would also hold if both roads had found no document at all; this rules that
    // out.
    BenchCheck(s.CantidadDocumento > 0, "documentos leídos");
    BenchCheckCount(s.Nombres, d.Nombres, "nombres leídos");
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "ncbench", 0);
    Cargar(c);
    TRondas camino, desnudo;
    TSumas programa, bare;
    qint64 sentencias = 0;
    // The roads alternate, so each round yields a ratio of two neighbouring runs. The tallying
    // loops are inside the timings, the comparison outside.
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const qint64 antes = c.StatementCount();
        camino.Anotar(Milisegundos([&] { programa = Programa(c); }));
        sentencias = c.StatementCount() - antes;
        desnudo.Anotar(Milisegundos([&] { bare = Desnudo(c); }));
        Comprobar(programa, bare);
    }
    // The first ratio divides the two best times, which may come from different rounds; the median
    // is taken over the ratios within each round. The total quantity should print as 125000:
    // 12,500 reports each of 1, 2, 3 and 4.
    std::printf(
        "%s: consulta de %d informes de no conformidad con sus seis valores: %.1f ms; consulta "
        "desnuda %.1f "
        "ms; x%.2f (mediana x%.2f); %lld sentencias; cantidad %.0f, de los documentos %.0f\n",
        motor, kInformes, camino.Mejor(), desnudo.Mejor(), camino.Mejor() / desnudo.Mejor(),
        MedianaProporcion(camino, desnudo), static_cast<long long>(sentencias), programa.Cantidad,
        programa.CantidadDocumento);
    // These are averages over the rounds, so they need not add up to the best time above.
    std::printf("  %s: sentencia %.1f ms, completar %.1f ms por ronda\n", motor,
                g_msSentencia / kRondas, g_msCompletar / kRondas);
    // Medir runs once per engine, and without this the next engine's averages would include this
    // one's time.
    g_msSentencia = g_msCompletar = 0;
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Must outlive the loop: the directory is deleted with its contents when this object is
    // destroyed.
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
