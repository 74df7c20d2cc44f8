// Outgoing EDI messages written from their templates: an invoice message of 1,000 lines (ten
// delivery notes, 30 articles) through a line section of 30 patterns, and a despatch advice of
// 500 packages in 20 pallets, each against the bare select of its lines or packages with what
// the template reads of them, in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Checked: the file's line count and its UNT figure, the statements of a run
// bounded whatever the lines.
#include "FacturacionBench.h"
#include "edi/messages/TMDOdette.h"

#include <QFile>
#include <QTemporaryDir>

namespace
{
using bench::Ejecutar;
using bench::Numero;

// Not const, unlike the other sizes: main hands it to the shared runner, and MedirSalidaEDI reads
// it only when it is called, then builds its cases from the half and the whole of it.
int kLineas = 1000;
constexpr int kArticulos = 30;
constexpr int kPatrones = 30;
constexpr int kPaquetes = 500;
// 500 packages over 20 pallets is exactly 25 a pallet.
constexpr int kPalets = 20;
// The callbacks take only a connection or a database, so the size of the current case reaches them
// through this variable and g_despacho. MedirSalidaEDI sets both before each measurement.
int g_lineas = 0;

// Pads to three digits, so 7 gives ART007 and the codes sort as text in the same order as their
// numbers.
QString Articulo(int a) { return QStringLiteral("ART%1").arg(a, 3, 10, QLatin1Char('0')); }

// The header has four segments and the foot three, figures that Programa repeats in its expected
// count. A segment added here must be added there too.
QString PlantillaFactura()
{
    static const char* campos[] = {"CodigoArticulo", "CodigoAlternativo", "DescripcionArticulo", "CodigoEAN",
                                   "UnidadMedida", "SuPedido", "NumeroAlbaran", "LineaAlbaran",
                                   "CantidadLinea;0.000", "PrecioLinea;0.0000", "ImporteLinea;0.00", "Dto1;0.00",
                                   "FechaAlbaran;yyyymmdd", "PesoNetoArticulo;0.000", "NumeroLinea"};
    QString t = QStringLiteral("[CABECERA]\r\nUNB+UNOA:1+{BuzonEmisor}+{BuzonReceptor}'\r\nUNH+1+INVOIC:D:97A:UN'\r\n"
                               "BGM+380+{NumeroFactura}'\r\nDTM+137:{FechaFactura;yyyymmdd}:102'\r\n[LINEA]\r\n");
    // The 15 fields are used twice over the 30 patterns: patterns 1 and 16 both read
    // CodigoAlternativo. The modulus is the length of campos and must follow it.
    for (int i = 0; i < kPatrones; ++i)
        t += QStringLiteral("X%1+{%2}'\r\n").arg(i).arg(QString::fromLatin1(campos[i % 15]));
    return t + QStringLiteral("[PIE]\r\nMOA+77:{BaseImponible;0.00}'\r\nUNT+{NumeroSegmentos}+1'\r\nUNZ+1+1'");
}

// Three header segments, three opening and one closing segment for an article, two for a package,
// one for a container type, and UNT as the last line, with no UNZ after it.
QString PlantillaDespacho()
{
    return QStringLiteral("[CABECERA]\r\nUNB+UNOA:3+{BuzonEmisor}'\r\nUNH+1+DESADV:D:96A:UN'\r\nBGM+351+{NumeroAlbaran}'\r\n"
                          "[LINEAS_CABECERA]\r\nCPS+{NumeroPosicion}'\r\nLIN+++{CodigoArticulo}:IN'\r\n"
                          "QTY+12:{CantidadTotalArticulo;0}'\r\n[LINEAS_LINEAS]\r\nGIN+ML+{NumeroEtiqueta}'\r\n"
                          "RFF+BT:{NumeroLote}'\r\n[LINEAS_PIE]\r\nPIA+1+{CodigoAlternativo}'\r\n[LINEAS_CONTENEDOR]\r\n"
                          "PAC+{NumeroContenedoresPosicion}++{CodigoContenedor}'\r\n[PIE]\r\nUNT+{NumeroSegmentos}+1'");
}

// Loads the invoice and the despatch data whichever case is measured. The keys are fixed, so the
// tables must start empty.
void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "AGRPCION", "PARAODET", "DELINS", "LDELINS", "CFGEDI", "LOGEDI",
                           "CLIENTE", "DIRCCION", "ARTICULO", "CLIEARTI", "PARAALMA", "PEDIDO", "ALBARAN", "LALBARAN",
                           "ECOARTIC", "TARIFA", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC", "GRANTAB", "GRANALIS",
                           "COBRO", "FACTURA", "LPACKING", "ENVASE", "TRANSPRT"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, RazonSocial, CIF) VALUES (1, 1, 'Tarvelo', 'B1')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
    Ejecutar(c, "INSERT INTO PARAODET (IdRegistro, NumeroBuzonPVA) VALUES (1, 'BUZON')");
    // Customer 7 is the one that the article references, the order, the invoice and the delivery
    // notes below all name.
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, CadenaConexionEDI) VALUES (7, 'Cliente', 1, "
                "'NumeroBuzonPVA=RECEPTOR')");
    Ejecutar(c, "INSERT INTO ENVASE (Codigo, Descripcion, TipoEnvase) VALUES ('CAJA', 'Caja', 'CT'), ('PAL', 'Palet', 'PX')");
    // FA and DS are the codes Programa asks for. The templates are bound as parameters because
    // each segment ends in an apostrophe, which would close an SQL literal.
    Ejecutar(c, "INSERT INTO CFGEDI (Codigo, Instrucciones) VALUES ('FA', ?), ('DS', ?)",
             {PlantillaFactura(), PlantillaDespacho()});
    BenchCheck(c.BeginTransaction(), "carga");
    QStringList articulos, especificaciones;
    for (int a = 0; a < kArticulos; ++a) {
        // arg replaces each %1 in the text, so one call fills the code, the description and the
        // EAN of the row.
        articulos << QStringLiteral("('%1', 'Pieza %1', 'UD', '84%1', 1.5)").arg(Articulo(a));
        especificaciones << QStringLiteral("(7, '%1', 'SU-%1')").arg(Articulo(a));
    }
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida, CodigoEAN, MasaNeta) VALUES " + articulos.join(','));
    Ejecutar(c, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES " + especificaciones.join(','));
    Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, SuPedido, CodigoMoneda) VALUES (1, 7, 'PO-1', 1)");
    Ejecutar(c, "INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoMoneda, BaseImponible1) "
                "VALUES (1, ?, 7, 1, 1000)",
             {QDateTime(QDate(2025, 2, 10), QTime(0, 0))});
    // Whole division: 1,000 lines give 100 a note and 500 give 50. The size of each case must be a
    // multiple of ten, and so kLineas one of twenty, or fewer rows are loaded than the checks
    // expect.
    const int porAlbaran = g_lineas / 10;
    for (int n = 1; n <= 10; ++n) {
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, SuPedido) VALUES (?, ?, 7, 'S')",
                 {n, QDateTime(QDate(2025, 2, n), QTime(0, 0))});
        QStringList l;
        for (int i = 1; i <= porAlbaran; ++i)
            l << QStringLiteral("(%1, %2, '%3', 'Pieza', 2, 1.25, 2.5, 1, %2, 1)").arg(n).arg(i).arg(
                Articulo((n * porAlbaran + i) % kArticulos));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                    "NumeroRegistro, LineaRegistro, NumeroFactura) VALUES " + l.join(','));
    }
    // The despatch: note 100, one line per article, 500 packages over 20 pallets.
    Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, SuPedido) VALUES (100, ?, 7, 'S')",
             {QDateTime(QDate(2025, 3, 1), QTime(0, 0))});
    QStringList l, p;
    for (int a = 0; a < kArticulos; ++a)
        l << QStringLiteral("(100, %1, '%2', 'Pieza', 100, 'L%1', 1, %1)").arg(a + 1).arg(Articulo(a));
    Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, NumeroLote, "
                "NumeroRegistro, LineaRegistro) VALUES " + l.join(','));
    for (int k = 1; k <= kPaquetes; ++k)
        p << QStringLiteral("(100, %1, %2, %3, %1, 4, 'CAJA', 'PAL', 'E%1')").arg(k).arg(1 + k % kArticulos).arg(
            1 + (k - 1) * kPalets / kPaquetes);
    Ejecutar(c, "INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, NumeroEnvaseContenedor, NumeroEnvase, "
                "Cantidad, CodigoEnvase, CodigoEnvaseContenedor, NumeroEtiquetaEnvase) VALUES " + p.join(','));
    BenchCheck(c.Commit(), "carga");
}

QStringList LineasArchivo(const QString& Ruta)
{
    // Opened without the text flag, so the CR LF pairs arrive as they were written.
    QFile f(Ruta);
    BenchCheck(f.open(QIODevice::ReadOnly), "archivo");
    QString t = QString::fromLatin1(f.readAll());
    // Drops the closing CR LF, which would otherwise add an empty last line to the split and put
    // the count one over.
    t.chop(2);
    return t.split(QStringLiteral("\r\n"));
}

bool g_despacho = false;

// Only the generation is timed; creating the module, reading the file and the checks stay outside
// the figure.
double Programa(TXOQDatabase& db)
{
    TMDOdette odette(&db);
    odette.ModuloDatosCreate();
    // The folder is deleted with everything in it on return, so the file has to be read before
    // then.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("MENSAJE.EDI"));
    TTemporalesDespachoEDI t;
    const double ms = Milisegundos([&] {
        const QString r = g_despacho ? odette.GenerarAlbaranEDI(100, ruta, "DS", "DESADV", "", "", "", true, true, t)
                                     : odette.GenerarFacturaEDI(1, ruta, "FA", "INVOIC", true);
        // The writer returns its error as text, and an empty text means success.
        BenchCheck(r.isEmpty(), qPrintable(r));
    });
    const QStringList lineas = LineasArchivo(ruta);
    // Invoice: header 4, a line section a line, the foot 3; UNB counted, UNT and UNZ not.
    // Despatch: header 3, 3 a pallet-free article block plus 2 a package plus 1, a pallet type 1.
    const int esperadas = g_despacho ? 3 + kArticulos * 4 + kPaquetes * 2 + 1 + 1 : 4 + g_lineas * kPatrones + 3;
    // An invoice of 1,000 lines gives 4 + 30,000 + 3 = 30,007, one of 500 gives 15,007, and the
    // despatch gives 3 + 120 + 1,000 + 1 + 1 = 1,125.
    BenchCheckCount(lineas.size(), esperadas, "líneas del mensaje");
    const int unt = g_despacho ? esperadas - 2 : esperadas - 2;
    // UNT is last in the despatch and last but one in the invoice, where UNZ follows: UNT+1123+1'
    // and, for 1,000 lines, UNT+30005+1'. value returns an empty string for an index out of range,
    // so a file cut short fails the check.
    BenchCheck(lineas.value(lineas.size() - (g_despacho ? 1 : 2)) == QStringLiteral("UNT+%1+1'").arg(unt), "UNT");
    return ms;
}

// The bare select of what the template reads of the lines or packages.
double Sentencias(TSqlConnection& c)
{
    return Milisegundos([&] {
        const TSqlResult r =
            g_despacho
                ? c.Execute("SELECT LP.*, LA.CodigoArticulo, LA.NumeroLote, A.CodigoEAN, E.TipoEnvase FROM LPACKING LP "
                            "JOIN LALBARAN LA ON LA.NumeroAlbaran = LP.NumeroAlbaran AND LA.Linea = LP.LineaAlbaran "
                            "JOIN ARTICULO A ON A.Codigo = LA.CodigoArticulo LEFT JOIN ENVASE E ON E.Codigo = "
                            "LP.CodigoEnvase WHERE LP.NumeroAlbaran = 100 ORDER BY LA.CodigoArticulo, LP.Linea")
                : c.Execute("SELECT L.*, A.CodigoEAN, A.UnidadMedida, A.MasaNeta, B.Fecha, P.SuPedido FROM LALBARAN L "
                            "JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo JOIN ALBARAN B ON B.NumeroAlbaran = "
                            "L.NumeroAlbaran LEFT JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
                            "WHERE L.NumeroFactura = 1 ORDER BY L.NumeroAlbaran, L.Linea");
        BenchCheck(r.ok, "selección");
        // The inner joins would lose a line without its article, and a duplicated key would
        // multiply rows; the count shows that neither happened.
        BenchCheckCount(r.rows.size(), g_despacho ? kPaquetes : g_lineas, "filas");
    });
}

double Comprobar(TSqlConnection& c)
{
    return Numero(c, g_despacho ? "SELECT COUNT(*) FROM LPACKING WHERE NumeroAlbaran = 100"
                                : "SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = 1");
}

void MedirSalidaEDI(const TSqlConnectionParams& base, const char* motor)
{
    // One prefix for each case of the loop, taken by n; another case needs another prefix, or the
    // index runs past the array.
    static const char* kPrefijos[] = {"bedsa", "bedsb", "bedsc"};
    int n = 0;
    // Each engine counts its own statements (PostgreSQL's server count is not SQLite's).
    qint64 sentenciasFactura = -1;
    // The half invoice comes before the whole one, so that the second has a count to be compared
    // with. In the despatch case the lines only set how much invoice data is loaded; its message
    // keeps the same size.
    for (const auto& [despacho, lineas] : {std::pair{false, kLineas / 2}, std::pair{false, kLineas}, std::pair{true, kLineas}}) {
        g_despacho = despacho;
        g_lineas = lineas;
        // Programa comes before Sentencias, and the results are read in that order: index 0 is the
        // writer and 1 the bare select.
        bench::TCaminos caminos{kPrefijos[n++], "las filas no son las mismas", Preparar, Programa, Sentencias, Comprobar,
                                {}, {}};
        caminos.Rondas = 2;
        const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
        // A look-up is read once a run: an invoice of twice the lines over the same articles and
        // notes costs the same statements.
        if (!despacho && sentenciasFactura >= 0)
            BenchCheckCount(m.Sentencias[0], sentenciasFactura, "sentencias por mensaje");
        // Stored after the comparison above, so the first invoice only records its count and the
        // second is held to it.
        if (!despacho)
            sentenciasFactura = m.Sentencias[0];
        // The text behind qPrintable is a temporary that lives until the end of this statement,
        // long enough for printf. A ratio above 1 means the writer took longer than the select.
        std::printf("%s: %s: escritor %.1f ms (%lld sentencias), selección desnuda %.1f ms (%lld), %.2fx\n", motor,
                    despacho ? "DESADV de 500 paquetes en 20 palets" : qPrintable(QStringLiteral("INVOIC de %1 líneas").arg(lineas)),
                    m.Ms[0], m.Sentencias[0], m.Ms[1], m.Sentencias[1], m.Ms[0] / m.Ms[1]);
        std::fflush(stdout);
    }
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, MedirSalidaEDI);
}
