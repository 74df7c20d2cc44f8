// The template-driven EDI readers: a generated DELFOR of 5,000 and 10,000 schedule lines (a
// template of 25 lines) and VDA 4905 call-offs of 1,000 and 2,000 records (eight slots each)
// read into the message store, against the bare inserts of the same DELINS/LDELINS rows (one
// transaction a message on both roads), in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the lines stored and the sum
// of their quantities.
#include "FacturacionBench.h"
#include "edi/messages/TMDOdette.h"

#include <QTemporaryDir>

namespace
{
using bench::Ejecutar;

// MedirEDI runs half of this and then all of it. Half of it must still be at least kArticulos,
// because Delfor takes a remainder by the lines per article, and a multiple of 200 keeps the
// article codes within those Preparar loads.
int kLineasDelfor = 10000;
constexpr int kArticulos = 100;
// Borrowed from main, which owns the directory; EscribirFichero uses it without a null test.
QTemporaryDir* g_carpeta = nullptr;
// Rows left in LDELINS by each road: 0 the reader, 1 the bare inserts. Every round overwrites
// them, so Medir checks those of the last.
qint64 g_lineas[2] = {0, 0};

// Positions count from 1 with the segment tag as the first element, then the component within it.
// In the text Delfor writes, BGM+241+BENCH+9 has BENCH at 3.1 and DTM+137:20240201:102 has the
// date at 2.2.
const char* kPlantillaDelfor =
    "[CABECERA]\r\nNumeroMensaje=BGM.3.1\r\nFechaMensaje=DTM+137.2.2\r\nFormatoMensaje=UNH.3.1\r\n"
    "SuProveedor=NAD+SU.3.1\r\nSuPedido=RFF+ON.2.2\r\n[LINEAS_CABECERA]\r\nCodigoAlternativo=LIN.4.1\r\n"
    "PuntoDescarga=LOC+11.3.1\r\nSuPedido=RFF+AAN.2.2\r\nUltimoAlbaran=RFF+AAK.2.2\r\n"
    "CantidadUltimoAlbaran=QTY+48.2.2\r\nFechaUltimoAlbaran=DTM+50.2.2\r\nCantidadTotalSuministrada=QTY+70.2.2\r\n"
    "[LINEAS_LINEAS]\r\nCantidad=QTY+113.2.2\r\nCantidadAtraso=QTY+83.2.2\r\nCantidadUrgente=QTY+84.2.2\r\n"
    "SituacionPrograma=SCC.2.1\r\nFechaEntrega=DTM+2.2.2\r\n[LINEAS_PIE]\r\nUltimoAlbaran=RFF+AAU.2.2\r\n"
    "FechaUltimoAlbaran=DTM+171.2.2\r\n";
// Each field names its record type, then pairs of start (from 1) and length. The 513 has eight
// slots 15 characters apart: quantity at 6 and date at 15, then 21 and 30, up to 111 and 120. Vda
// writes to these same columns.
const char* kPlantillaVDA = "[CABECERA]\r\nNumeroMensaje=511.6.5\r\nFechaMensaje=511.11.6\r\n[LINEAS_CABECERA]\r\n"
                            "CodigoAlternativo=512.6.10\r\n[LINEAS_LINEAS]\r\n"
                            "Cantidad=513.6.9.21.9.36.9.51.9.66.9.81.9.96.9.111.9\r\n"
                            "FechaEntrega=513.15.6.30.6.45.6.60.6.75.6.90.6.105.6.120.6\r\n";

// Eight characters, as REF-0007, so it fits the ten that the VDA template reads at column 6 of a
// 512.
QString Codigo(int a) { return QStringLiteral("REF-%1").arg(a, 4, 10, QLatin1Char('0')); }
// Whole numbers from 1 to 97, never zero, so the cast to int in Vda loses nothing and a skipped
// line changes the sum.
double CantidadLinea(int n) { return 1 + n % 97; }
QDate FechaLinea(int n) { return QDate(2024, 3, 1).addDays(n % 300); }

void Preparar(TSqlConnection& c, const QString& plantilla, const QString& tipo, const QString& formato)
{
    bench::CrearTablas(c, {"PARAODET", "DELINS", "LDELINS", "CFGEDI", "CLIENTE", "DIRCCION", "ARTICULO", "CLIEARTI",
                           "PARAALMA"});
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente EDI')");
    // MUELLE is the point Delfor writes in LOC+11, and D1 the address code that Insertar stores
    // directly.
    Ejecutar(c, "INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, PuntoOperacional) VALUES "
                "(7, 'Envio', 'D1', 'MUELLE')");
    for (int a = 0; a < kArticulos; ++a) {
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, 'Articulo')", {"ART" + Codigo(a)});
        Ejecutar(c, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (7, ?, ?)",
                 {"ART" + Codigo(a), Codigo(a)});
    }
    Ejecutar(c, "INSERT INTO CFGEDI (Codigo, TipoMensaje, FormatoMensaje, Instrucciones) VALUES ('C', ?, ?, ?)",
             {tipo, formato, plantilla});
}

// Latin-1 gives one byte a character, which keeps the fixed VDA columns in place. The file is
// closed when the function returns, before any reader opens it, and the larger size replaces the
// smaller under the same name.
QString EscribirFichero(const QString& nombre, const QString& texto)
{
    const QString f = g_carpeta->filePath(nombre);
    QFile out(f);
    BenchCheck(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "fichero");
    out.write(texto.toLatin1());
    return f;
}

QString Delfor(int lineas)
{
    QString t = "UNB+UNOA:3+PROV+EMPRESA+240201:1200+1'UNH+1+DELFOR:D:96A:UN'BGM+241+BENCH+9'"
                "DTM+137:20240201:102'NAD+SU+PROV'";
    // With 10,000 lines each article gets 100 in a row: n = 0 to 99 go under REF-0000, and n = 100
    // opens the LIN of REF-0001.
    const int porArticulo = lineas / kArticulos;
    for (int n = 0; n < lineas; ++n) {
        if (n % porArticulo == 0)
            t += "LIN+++" + Codigo(n / porArticulo) + ":IN'LOC+11+MUELLE'QTY+70:0'";
        t += QStringLiteral("QTY+113:%1'SCC+1'DTM+2:%2:102'").arg(CantidadLinea(n)).arg(FechaLinea(n).toString("yyyyMMdd"));
    }
    return t + "UNT+1+1'UNZ+1+1'";
}

// Builds a record of 128 characters (3 of type, 2 of "01", 123 blanks) and writes each value over
// the blanks. Positions count from 1, and a value must end by column 128 or the record grows; the
// last date of a 513 ends at 125.
QString RegistroVDA(const QString& tipo, const QList<QPair<int, QString>>& campos)
{
    QString r = tipo + "01" + QString(123, ' ');
    for (const auto& c : campos)
        r.replace(c.first - 1, c.second.size(), c.second);
    return r;
}

// One call-off per 100 records (a 511, then per article a 512 and its 513 records).
QString Vda(int registros)
{
    QStringList r;
    // Runs on across records and messages, as the counter in Insertar does, so that both roads
    // store the same series of quantities.
    int n = 0;
    for (int m = 0; m < registros / 100; ++m) {
        r << RegistroVDA("511", {{6, QStringLiteral("%1").arg(m + 1, 5, 10, QLatin1Char('0'))}, {11, "240301"}});
        r << RegistroVDA("512", {{6, Codigo(m % kArticulos)}});
        // 98 records of type 513, with the 511 and the 512, make the 100 of a message; at eight
        // slots each they give 784 lines.
        for (int k = 0; k < 98; ++k) {
            QList<QPair<int, QString>> campos;
            for (int s = 0; s < 8; ++s, ++n) {
                campos << qMakePair(6 + 15 * s, QStringLiteral("%1").arg(int(CantidadLinea(n)), 9, 10, QLatin1Char('0')));
                campos << qMakePair(15 + 15 * s, FechaLinea(n).toString("yyMMdd"));
            }
            r << RegistroVDA("513", campos);
        }
    }
    return r.join("\r\n");
}

double SumaCantidades(TSqlConnection& c)
{
    // COALESCE turns the null sum of an empty table into 0.
    return bench::Numero(c, "SELECT COALESCE(SUM(Cantidad), 0) FROM LDELINS");
}

// The same rows by hand: each message's header and its lines, one transaction a message as the
// readers store them (a commit is most of a small message's cost on a disk that syncs).
double Insertar(TSqlConnection& c, const QStringList& mensajes, int lineasPorMensaje)
{
    return Milisegundos([&] {
        int n = 0;
        for (const QString& m : mensajes) {
            BenchCheck(c.BeginTransaction(), "transacción");
            Ejecutar(c, "INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) VALUES (?, 7, 'Pedido "
                        "Abierto', ?)",
                     {m, QDateTime(QDate(2024, 3, 1), QTime(0, 0))});
            // The line number starts again at 1 in each message while n goes on. Every row carries
            // the codes of article 0, since only the number of rows and the sum of quantities are
            // compared.
            for (int l = 1; l <= lineasPorMensaje; ++l, ++n)
                Ejecutar(c, "INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoDireccionEnvio, CodigoAlternativo, "
                            "CodigoArticulo, FechaEntrega, Cantidad, Precio, Observaciones) VALUES (?, ?, 'D1', ?, ?, ?, "
                            "?, 0, 'f.edi')",
                         {m, l, Codigo(0), "ART" + Codigo(0), QDateTime(FechaLinea(n), QTime(0, 0)), CantidadLinea(n)});
            BenchCheck(c.Commit(), "transacción");
        }
        g_lineas[1] = qint64(bench::Numero(c, "SELECT COUNT(*) FROM LDELINS"));
    });
}

void Medir(const TSqlConnectionParams& base, const char* motor, const char* prefijo, const char* que, int tamano, const QString& fichero,
           const QString& plantilla, const QString& tipo, const QString& formato, const QStringList& mensajes,
           int lineasPorMensaje)
{
    bench::TCaminos caminos{prefijo, "las cantidades no son las mismas",
                            [&](TSqlConnection& c) { Preparar(c, plantilla, tipo, formato); },
                            [&](TXOQDatabase& db) {
                                // Creating the module and counting the rows stay outside the
                                // clock; only the import is timed.
                                TMDOdette odette(&db);
                                odette.ModuloDatosCreate();
                                const double ms = Milisegundos([&] { odette.ImportarMensaje("C", fichero, "7"); });
                                g_lineas[0] = qint64(bench::Numero(db.Conexion(), "SELECT COUNT(*) FROM LDELINS"));
                                return ms;
                            },
                            [&](TSqlConnection& c) { return Insertar(c, mensajes, lineasPorMensaje); },
                            SumaCantidades};
    caminos.Rondas = 2;
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    // One message of 10,000 lines for the DELFOR, 20 of 784 (15,680) for 2,000 VDA records. The
    // counts take the whole table, so each run has to start with LDELINS empty.
    const qint64 esperadas = qint64(mensajes.size()) * lineasPorMensaje;
    BenchCheckCount(g_lineas[0], esperadas, "líneas leídas");
    BenchCheckCount(g_lineas[1], esperadas, "líneas insertadas");
    // The ratio is reader over inserts: above 1, the reader took longer.
    std::printf("%s: %s de %d: lector %.1f ms, inserciones desnudas %.1f ms, %.2fx (%lld líneas, suma %.0f)\n", motor,
                que, tamano, m.Ms[0], m.Ms[1], m.Ms[0] / m.Ms[1], esperadas, m.Total[0]);
    std::fflush(stdout);
}

void MedirEDI(const TSqlConnectionParams& base, const char* motor)
{
    // One prefix for each call to Medir, taken in order by n through both loops; another size
    // needs another entry here.
    static const char* kPrefijos[] = {"bedid", "bedie", "bediv", "bediw"};
    int n = 0;
    // The file is generated and written while the arguments are evaluated, before anything is
    // timed.
    for (int lineas : {kLineasDelfor / 2, kLineasDelfor})
        Medir(base, motor, kPrefijos[n++], "DELFOR, líneas", lineas, EscribirFichero("delfor.edi", Delfor(lineas)), kPlantillaDelfor,
              "DELFOR", "EDIFACT", {"BENCH"}, lineas);
    for (int registros : {1000, 2000}) {
        // The same five-digit numbers that Vda puts in its 511 records, 00001 onwards, so the bare
        // road stores as many messages as the file holds.
        QStringList mensajes;
        for (int m = 0; m < registros / 100; ++m)
            mensajes << QStringLiteral("%1").arg(m + 1, 5, 10, QLatin1Char('0'));
        Medir(base, motor, kPrefijos[n++], "VDA 4905, registros", registros, EscribirFichero("vda.txt", Vda(registros)), kPlantillaVDA,
              "VDA 4905", "VDA", mensajes, 98 * 8);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir carpeta;
    // Set before the run, because the measurements write their files there; the directory lasts
    // until main returns and is then removed.
    g_carpeta = &carpeta;
    return bench::EjecutarBenchFacturacion(argc, argv, kLineasDelfor, MedirEDI);
}
