// The invoice listing as the program prints: 1,000 invoices of 20 lines (two delivery notes of
// ten lines each, 300 customers, one bill each) selected by range, their print data filled and
// printed to a PDF file by the listing window (never shown), against plain set-based queries
// reading the same rows in the same run (the invoices, their lines with their notes, their
// customers and their bills: four statements). The filling alone is measured too. The PDF is
// also set against the same pages drawn by hand: the invoices and their lines read by two plain
// queries and painted with QPainter on a QPdfWriter in a plain loop (no print engine). The
// queries, the filling, the listing and the hand-drawn PDF run alternately, best of N (the
// second argument, 3 by default; the filling also as the median of its rounds' own ratios to
// the queries), after one unmeasured run of the queries, so that both roads find the same warm
// caches. On SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL.
// Checked: the invoices listed, the print lines written for them, each PDF's page count read
// back by pdfinfo, and one invoice's number, total and a line on its own page by pdftotext.
#include "FacturacionBench.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/DatosImpresionFactura.h"
#include "sales/invoices/TfFACTLFAC.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace
{
using bench::Ejecutar;
using bench::Numero;

int kFacturas = 1000;  // or the first argument
int kRepeticiones = 3; // or the second argument
constexpr int kAlbaranesFactura = 2;
constexpr int kLineas = 10; // per delivery note
constexpr int kClientes = 300;
constexpr int kPaginaComprobada = 500;

double Importe(int albaran, int linea) { return 1 + ((albaran * 7 + linea * 13) % 400) / 4.0; }
int FacturaDeAlbaran(int albaran) { return (albaran + 1) / kAlbaranesFactura; }

// The print format: number and total in the heading, one row per line.
const char* const kFormato = "[SISTEMA]\nInicioLineas=60\nFinLineas=270\nAlturaLinea=5\n"
                             "[CABECERA]\nFont=Arial;12\nText=10;10;0;Factura\nCamp=50;10;0;NumeroFactura\n"
                             "Text=10;20;0;Total\nCamp=50;20;30;TotalFactura;D;0.00\n"
                             "[LINEAS]\nFont=Arial;9\nCamp=10;0;100;Descripcion;1\nCamp=150;0;30;Importe;D;0.00\n";

// The notes (through the shared loader), two to an invoice of one customer, every line marked
// with its invoice; the invoice rows with their totals and one bill each; the print format.
QList<double> Preparar(TSqlConnection& empresa, TSqlConnection& general)
{
    bench::CrearTablas(empresa,
                       {"PARAGENE", "PARAFACT", "SERIE", "MONEDA", "AGRPCION", "ALBARAN", "LALBARAN", "FACTURA", "FACTURA2",
                        "ARTICULO", "CLIENTE", "AGENTE", "PARAALMA", "PEDIDO", "LPEDIDO", "FPAGO", "COBRO", "PAGO",
                        "ENTIDAD", "BANCO", "RESPCTA", "TRANSPRT", "FACTROB", "LFACTROB", "DOCUTRON", "IMPRESO",
                        "CTRLIMPR", "NOMBTTEM", "PARACONT", "CLIEARTI", "DIRCCION"},
                       &general);
    Ejecutar(empresa, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(empresa, "INSERT INTO PARAALMA (IdRegistro, ControlNumeroLote) VALUES (1, 'NO')");
    Ejecutar(empresa, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(empresa, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A')");
    Ejecutar(empresa, "INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                      "Instrucciones) VALUES ('FAC', 'Factura', 'Factura', 'Grafico', 'A4', 'Ninguno', ?)",
             {QString::fromLatin1(kFormato)});
    bench::TCargaAlbaranes carga;
    carga.Albaranes = kFacturas * kAlbaranesFactura;
    carga.Lineas = kLineas;
    carga.Clientes = kClientes;
    carga.Importe = Importe;
    bench::CargarAlbaranes(empresa, carga);
    // Both notes of an invoice belong to its customer.
    Ejecutar(empresa, "UPDATE ALBARAN SET CodigoCliente = 1 + ((NumeroAlbaran + 1) / 2) % 300");
    Ejecutar(empresa, "UPDATE LALBARAN SET NumeroFactura = (NumeroAlbaran + 1) / 2");
    Ejecutar(empresa, "UPDATE CLIENTE SET CopiasFactura = 1");
    QList<double> totales(kFacturas + 1, 0.0);
    for (int albaran = 1; albaran <= carga.Albaranes; ++albaran)
        for (int linea = 1; linea <= kLineas; ++linea)
            totales[FacturaDeAlbaran(albaran)] += Importe(albaran, linea);
    BenchCheck(empresa.BeginTransaction(), "transacción de facturas");
    constexpr int kBloque = 200;
    for (int desde = 1; desde <= kFacturas; desde += kBloque) {
        QStringList f, e;
        for (int n = desde; n < desde + kBloque && n <= kFacturas; ++n) {
            const double base = totales[n];
            const double iva = std::round(base * 21) / 100.0;
            totales[n] = base + iva;
            f << QStringLiteral("(%1, '2026-03-20', %2, 1, 1, 1, 'Cliente %2', 'B00000001', 'Nacional', %3, %3, 21, %4, 0, "
                                "%5, 0, 0, 'NO', 'NO', 'NO', 'NO')")
                     .arg(n)
                     .arg(1 + n % kClientes)
                     .arg(base, 0, 'f', 2)
                     .arg(iva, 0, 'f', 2)
                     .arg(totales[n], 0, 'f', 2);
            e << QStringLiteral("(2026, %1, 1, '2026-04-19', %2, 'Remesable')").arg(n).arg(totales[n], 0, 'f', 2);
        }
        Ejecutar(empresa, "INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, CodigoMoneda, Cambio, "
                          "Nombre, CIF, Origen, ImporteBruto, BaseImponible1, PorcentajeIVA1, ImporteIVA1, PorcentajeIVA2, "
                          "TotalFactura, ImporteAnticipo, EmpresaContable, Contabilizada, ContabilizadaComisiones, "
                          "EnviadaEMail, Anticipo) VALUES " +
                              f.join(','));
        Ejecutar(empresa, "INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion) "
                          "VALUES " +
                              e.join(','));
    }
    BenchCheck(empresa.Commit(), "confirmación de facturas");
    return totales;
}

// The statements both connections sent.
qint64 Sentencias(TfGENEINIC& marco)
{
    return marco.Database->Conexion().StatementCount() + marco.DatabaseGeneral->Conexion().StatementCount();
}

// The same rows read by plain set-based queries.
void Consultas(TSqlConnection& c)
{
    const QVariantList rango{1, kFacturas};
    const TSqlResult facturas =
        c.Execute("SELECT * FROM FACTURA WHERE NumeroFactura >= ? AND NumeroFactura <= ? ORDER BY NumeroFactura", rango);
    const TSqlResult lineas = c.Execute("SELECT L.*, A.Fecha AS FechaNota FROM LALBARAN L JOIN ALBARAN A ON A.NumeroAlbaran = "
                                        "L.NumeroAlbaran WHERE L.NumeroFactura >= ? AND L.NumeroFactura <= ? "
                                        "ORDER BY L.NumeroFactura, A.Fecha, L.NumeroAlbaran, L.Linea",
                                        rango);
    const TSqlResult clientes = c.Execute("SELECT C.* FROM CLIENTE C WHERE C.Codigo IN (SELECT CodigoCliente FROM FACTURA "
                                          "WHERE NumeroFactura >= ? AND NumeroFactura <= ?)",
                                          rango);
    const TSqlResult efectos = c.Execute("SELECT * FROM COBRO WHERE NumeroEfecto >= ? AND NumeroEfecto <= ? "
                                         "ORDER BY NumeroEfecto, NumeroOrden",
                                         rango);
    for (const TSqlResult* r : {&facturas, &lineas, &clientes, &efectos})
        BenchCheck(r->ok, qPrintable(r->error));
    BenchCheckCount(facturas.rows.size(), kFacturas, "facturas leídas");
    BenchCheckCount(lineas.rows.size(), qlonglong(kFacturas) * kAlbaranesFactura * kLineas, "líneas leídas");
    BenchCheckCount(clientes.rows.size(), std::min(kFacturas, kClientes), "clientes leídos");
    BenchCheckCount(efectos.rows.size(), kFacturas, "efectos leídos");
}

// A number as the format's mask "0.00" prints it (decimal comma, no thousands separator).
QString Cifra(double x)
{
    return QString::number(x, 'f', 2).replace('.', ',');
}

// What a listing run printed: the invoices, their lines, the pages of the PDF, and one
// invoice on its page.
void ComprobarPDF(const QString& pdf, const QList<double>& totales)
{
    const QString info = QString::fromUtf8(EjecutarHerramienta("pdfinfo", {pdf}).Salida);
    const QRegularExpressionMatch paginas = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    BenchCheck(paginas.hasMatch(), "pdfinfo lee el PDF");
    BenchCheckCount(paginas.captured(1).toLongLong(), kFacturas, "páginas del PDF (una por factura)");
    const int n = std::min(kPaginaComprobada, kFacturas);
    const QString pagina = QString::number(n);
    const QString texto =
        QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", "-f", pagina, "-l", pagina, pdf, "-"}).Salida);
    const QString total = Cifra(totales[n]);
    const int albaran = 2 * n - 1;
    const QString linea = QStringLiteral("Pieza %1-3").arg(albaran);
    const QString importe = Cifra(Importe(albaran, 3));
    for (const QString& esperado : {pagina, total, linea, importe})
        BenchCheck(texto.contains(esperado), qPrintable("la página " + pagina + " muestra " + esperado + ":\n" + texto));
}

// The same pages as the listing's format draws them, written by hand as a competent engineer
// would with Qt alone: the invoices and their lines (in the listing's order: note date, note,
// line) read by two plain queries, one A4 page per invoice with its number and total in the
// heading (Arial 12) and a row per line from 60 mm down, 5 mm apart (Arial 9). Answers the
// pages drawn.
int PdfAMano(TSqlConnection& c, const QString& fichero)
{
    const QVariantList rango{1, kFacturas};
    const TSqlResult facturas = c.Execute("SELECT NumeroFactura, TotalFactura FROM FACTURA WHERE NumeroFactura >= ? "
                                          "AND NumeroFactura <= ? ORDER BY NumeroFactura",
                                          rango);
    const TSqlResult lineas =
        c.Execute("SELECT L.NumeroFactura, L.Descripcion, L.Importe FROM LALBARAN L JOIN ALBARAN A ON A.NumeroAlbaran = "
                  "L.NumeroAlbaran WHERE L.NumeroFactura >= ? AND L.NumeroFactura <= ? "
                  "ORDER BY L.NumeroFactura, A.Fecha, L.NumeroAlbaran, L.Linea",
                  rango);
    BenchCheck(facturas.ok && lineas.ok, "las consultas del PDF a mano");
    QPdfWriter pdf(fichero);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    pdf.setResolution(600);
    QPainter p(&pdf);
    const double px = pdf.resolution() / 25.4;
    QFont cabecera(QStringLiteral("Arial"));
    cabecera.setPointSizeF(12);
    QFont detalle(QStringLiteral("Arial"));
    detalle.setPointSizeF(9);
    const auto texto = [&](double x, double y, double ancho, const QString& t, int alinear) {
        p.drawText(QRectF(x * px, y * px, ancho * px, 10 * px), alinear | Qt::AlignTop | Qt::TextSingleLine, t);
    };
    int linea = 0;
    for (int i = 0; i < facturas.rows.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        const int numero = facturas.rows[i][0].toInt();
        p.setFont(cabecera);
        texto(10, 10, 40, QStringLiteral("Factura"), Qt::AlignLeft);
        texto(50, 10, 60, QString::number(numero), Qt::AlignLeft);
        texto(10, 20, 40, QStringLiteral("Total"), Qt::AlignLeft);
        texto(50, 20, 30, Cifra(facturas.rows[i][1].toDouble()), Qt::AlignRight);
        p.setFont(detalle);
        for (double y = 60; linea < lineas.rows.size() && lineas.rows[linea][0].toInt() == numero; ++linea, y += 5) {
            texto(10, y, 100, lineas.rows[linea][1].toString(), Qt::AlignLeft);
            texto(150, y, 30, Cifra(lineas.rows[linea][2].toDouble()), Qt::AlignRight);
        }
    }
    BenchCheckCount(linea, lineas.rows.size(), "líneas dibujadas a mano");
    p.end();
    return int(facturas.rows.size());
}

struct TMedida {
    double ms = 0;
    double sentencias = 0; // per invoice
};

// The print data alone, as the listing fills them.
TMedida Relleno(TfGENEINIC& marco, TMDFacturacion& facturacion, TMDAlmacen& almacen)
{
    TMedida m;
    const qint64 antes = Sentencias(marco);
    QString tablaLineas;
    m.ms = Milisegundos([&] {
        TDatosImpresionFactura datos(marco.Database->Conexion(), marco.DatabaseGeneral->Conexion(), facturacion, &almacen);
        // Each step runs before its error is read: the order in which a call's arguments are
        // evaluated is unspecified, and the message read first would still be empty.
        const bool creadas = datos.CrearTablas(QStringLiteral("fFACTLFAC"));
        BenchCheck(creadas, qPrintable(datos.Error()));
        TAjustesImpresionFactura a;
        a.Rangos.DesdeFactura = 1;
        a.Rangos.HastaFactura = kFacturas;
        a.Rangos.HastaCliente = a.Rangos.HastaAgente = a.Rangos.HastaResponsableCuenta = a.Rangos.HastaFPago = 999999999;
        a.Rangos.DesdeFecha = QDate(2026, 1, 1);
        a.Rangos.HastaFecha = QDate(2026, 12, 31);
        const bool completo = datos.Generar(a) == TResultadoDatosFactura::Completo;
        BenchCheck(completo, qPrintable(datos.Error()));
        BenchCheckCount(datos.FacturasGeneradas(), kFacturas, "facturas rellenadas");
        tablaLineas = datos.TablaLineas();
    });
    m.sentencias = double(Sentencias(marco) - antes) / kFacturas;
    // The lines written are counted after the clock stops: the count is the benchmark's check,
    // not the filling's work (a statement of its own, a round trip on PostgreSQL).
    const qlonglong lineas = qlonglong(
        Numero(marco.DatabaseGeneral->Conexion(), "SELECT COUNT(*) FROM " + tablaLineas + " WHERE CodigoArticulo = 'A'"));
    BenchCheckCount(lineas, qlonglong(kFacturas) * kAlbaranesFactura * kLineas, "líneas rellenadas");
    return m;
}

// The listing window, not shown: selection by range, printed to a PDF file.
TMedida Listado(TfGENEINIC& marco, const QString& pdf, const QList<double>& totales)
{
    TMedida m;
    InicializarFiltrosListadoFacturas();
    TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
    s.DesdeFactura = 1;
    s.HastaFactura = kFacturas;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    PrevisualizarImpreso = false;
    ImpresionSinDialogo = true;
    TfFACTLFAC listado;
    listado.ConservarTemporales = true;
    listado.VisualizacionPrevia->setChecked(false);
    listado.ImpresoraIncondicional = QStringLiteral("PDF:") + pdf;
    const qint64 antes = Sentencias(marco);
    m.ms = Milisegundos([&] { listado.pbListarClick(); });
    m.sentencias = double(Sentencias(marco) - antes) / kFacturas;
    BenchCheck(listado.Impreso(), qPrintable("el listado no imprimió: " + listado.UltimoError()));
    BenchCheckCount(listado.FacturasListadas(), kFacturas, "facturas listadas");
    BenchCheckCount(qlonglong(Numero(marco.DatabaseGeneral->Conexion(),
                                     "SELECT COUNT(*) FROM " + listado.TablaLineas() + " WHERE CodigoArticulo = 'A'")),
                    qlonglong(kFacturas) * kAlbaranesFactura * kLineas, "líneas listadas");
    ComprobarPDF(pdf, totales);
    // The tables kept with their rows are the session's: the next run empties them.
    return m;
}

void Medir(const TSqlConnectionParams& base, const char* motor, const QString& carpeta)
{
    TfGENEINIC marco;
    TSqlConnection& empresa = marco.Database->Conexion();
    TSqlConnection& general = marco.DatabaseGeneral->Conexion();
    bench::AbrirBase(empresa, base, "lisfbench", 1);
    bench::AbrirBase(general, base, "lisfbench", 0);
    marco.Database->SetDatabaseName(empresa.DatabaseName());
    marco.DatabaseGeneral->SetDatabaseName(general.DatabaseName());
    const QList<double> totales = Preparar(empresa, general);
    TModuloDatos modulo;
    ModuloDatos = &modulo;
    modulo.ParamGeneralesAfterPost();
    TMDFacturacion facturacion(nullptr, marco.Database);
    TMDAlmacen almacen(nullptr, marco.Database);

    // One unmeasured run of the queries: both roads then read the same warm caches.
    Consultas(empresa);
    double sentenciasConsultas = 0, msAMano = 1e18;
    TMedida relleno{1e18, 0}, listado{1e18, 0};
    const QString pdf = carpeta + QStringLiteral("/facturas.pdf");
    const QString pdfAMano = carpeta + QStringLiteral("/a_mano.pdf");
    int paginasAMano = 0;
    TRondas rondasConsultas, rondasRelleno; // for the median of the rounds' own ratios
    for (int vuelta = 0; vuelta < kRepeticiones; ++vuelta) {
        const qint64 antes = Sentencias(marco);
        rondasConsultas.Anotar(Milisegundos([&] { Consultas(empresa); }));
        sentenciasConsultas = double(Sentencias(marco) - antes) / kFacturas;
        const TMedida r = Relleno(marco, facturacion, almacen);
        rondasRelleno.Anotar(r.ms);
        if (r.ms < relleno.ms)
            relleno = r;
        const TMedida l = Listado(marco, pdf, totales);
        if (l.ms < listado.ms)
            listado = l;
        msAMano = std::min(msAMano, Milisegundos([&] { paginasAMano = PdfAMano(empresa, pdfAMano); }));
        BenchCheckCount(paginasAMano, kFacturas, "páginas dibujadas a mano");
        ComprobarPDF(pdfAMano, totales);
    }

    const double msConsultas = rondasConsultas.Mejor();
    std::printf("%s: %d facturas, %d líneas, %d páginas, mejor de %d\n", motor, kFacturas,
                kFacturas * kAlbaranesFactura * kLineas, kFacturas, kRepeticiones);
    std::printf("%s: consultas %.0f ms (%.3f sentencias por factura)\n", motor, msConsultas, sentenciasConsultas);
    std::printf("%s: relleno %.0f ms (%.1f sentencias por factura), proporción %.1f (mediana de las de cada "
                "ronda %.2f)\n",
                motor, relleno.ms, relleno.sentencias, relleno.ms / msConsultas,
                MedianaProporcion(rondasRelleno, rondasConsultas));
    std::printf("%s: PDF a mano %.0f ms, proporción %.1f las consultas\n", motor, msAMano, msAMano / msConsultas);
    std::printf("%s: listado a PDF %.0f ms (%.1f ms y %.1f sentencias por factura), proporción %.1f las consultas, "
                "%.2f el PDF a mano\n",
                motor, listado.ms, listado.ms / kFacturas, listado.sentencias, listado.ms / msConsultas,
                listado.ms / msAMano);
    ModuloDatos = nullptr;
    bench::BorrarBase(empresa);
    bench::BorrarBase(general);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FijarLocaleEspanol();
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorAlmacen();
    TModuloDatos::DecimalesMonedaBase = 2; // euros, as the company's base currency
    if (argc > 1)
        kFacturas = QString::fromLocal8Bit(argv[1]).toInt();
    if (argc > 2)
        kRepeticiones = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    QTemporaryDir carpeta;
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
        Medir(parametros, motor, carpeta.path());
    return 0;
}
