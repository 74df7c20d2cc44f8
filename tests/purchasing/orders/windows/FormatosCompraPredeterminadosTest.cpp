// The purchase order, the material request and the supplier-quote request of a new company
// printed to PDF from their windows with the formats the program ships, on both engines: each
// finds its format, and pdftotext reads the company that issues it, the document's key fields
// and its totals; a text line prints no zero quantity, price or amount.
#include "purchasing/PedidosCFixture.h"

#include "core/data/module/FormatosImpresoPredeterminados.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfCCOMLDOC.h"
#include "purchasing/orders/windows/TfCCOMLDSO.h"
#include "purchasing/orders/windows/TfOPROLDOF.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QRegularExpression>

namespace
{
// Installs the print formats from the source tree's data folder and prints one document of each
// kind through its window, then matches the text of the PDF. Imprimir runs any of the windows and
// returns the text, and EsperarTextos compares it with the issuing company's data and with the
// patterns given by the test. SetUp has to install the formats and load the company's data before
// either is used. Rows are inserted with amounts that can be worked out by hand, so the printed
// totals can be checked against them.
class FormatosCompraPredeterminados : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The expected texts use Spanish number formats such as "12,50", so the result must not
        // depend on the machine's locale.
        FijarLocaleEspanol();
        for (const char* t : {"CTRLIMPR", "NOMBTTEM", "RESPDOC", "OPERARIO", "LDECA", "DOCUTRON", "PARAOPRO",
                              "OFERTAP", "LOFERTAP", "FPAGO", "TRANSPRT", "PROVARTI"})
            Tabla(QString::fromLatin1(t));
        QString error;
        // A fatal failure here keeps gtest from running the test body, which could print nothing
        // useful without the formats.
        ASSERT_TRUE(InstalarFormatosImpresoPredeterminados(Empresa(), "IMPRESO", TARVELO_SOURCE_DIR "/data", error))
            << qPrintable(error);
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        vendedor = DatosEmpresaVendedora();
        // The patterns for the totals of the order and the quote end in EUR, and both documents
        // use currency 1.
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("UPDATE PROVEEDR SET Nombre = 'Aceros Norte', CIF = 'A01234567' WHERE Codigo = 30");
        RegistrarCompras();
        Usuarios({{"CON"}});
        CodigoUsuarioActivo = "CON";
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        PedidosCTest::TearDown();
    }
    // The window's documents printed to a PDF; its text.
    template <class TVentana> QString Imprimir(TVentana& w, int documento)
    {
        const QString pdf = carpeta.File("documento.pdf");
        // The template needs no common base class: a window only has to offer VisualizacionPrevia,
        // ImpresoraIncondicional, pbListarClick and DocumentoImpreso.
        w.VisualizacionPrevia->SetChecked(false);
        w.ImpresoraIncondicional = "PDF:" + pdf;
        // Clearing first ties the check for a missing format to this run alone.
        sink.Clear();
        w.pbListarClick();
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and cannot be
        // used in a function that returns a QString.
        EXPECT_TRUE(w.DocumentoImpreso(documento));
        EXPECT_FALSE(MensajeMostrado("¡Debe definir el Formato del Impreso"));
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    void EsperarTextos(const QString& texto, const QStringList& esperados)
    {
        // The company's data is searched for literally, since a name or address may contain
        // characters that mean something in a regular expression.
        for (const QString& v : vendedor)
            EXPECT_TRUE(texto.contains(v)) << qPrintable(v) << "\n" << qPrintable(texto);
        // These are patterns, so the varying gaps that pdftotext leaves between columns can be
        // matched with \s+; a literal point or bracket would need escaping.
        for (const QString& e : esperados)
            EXPECT_TRUE(texto.contains(QRegularExpression(e))) << qPrintable(e) << "\n" << qPrintable(texto);
    }
    QStringList vendedor;
    TTempFolder carpeta;
};
} // namespace

TEST_P(FormatosCompraPredeterminados, PedidoAProveedor)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Estado, Nombre, "
             "Direccion, CodigoPostal, Poblacion, DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion) VALUES "
             "(7, ?, 30, 1, 1, 'Pendiente', 'Aceros Norte', 'Muelle 3', '48013', 'Bilbao', 0, 0, 0, 0)",
             {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
             "Precio, Importe, PorcentajeIVA, Estado) VALUES "
             "(7, 1, 30, 'A', 'Tornillo uno', 2, 12.5, 25, 21, 'Pendiente'), "
             "(7, 2, 30, '', 'Con certificado', 0, 0, 0, 0, 'Pendiente'), "
             "(7, 3, 30, 'A', 'Tuerca dos', 1, 3, 3, 21, 'Pendiente')");
    TfCCOMLDOC w;
    w.DesdeNumeroPedido->SetText("7");
    w.HastaNumeroPedido->SetText("7");
    // The order has a fixed date, 10 March 2026, so the range is set by hand instead of relying on
    // the one the window opens with.
    w.DesdeFecha->SetText("1/3/2026");
    w.HastaFecha->SetText("31/3/2026");
    const QString texto = Imprimir(w, 7);
    // 2 x 12,50 + 1 x 3,00 = 28,00 at 21 %: 5,88 of tax, 33,88 in all.
    EsperarTextos(texto, {"PEDIDO", "Pedido\\s+7", "Fecha\\s+10/03/2026", "Aceros Norte", "Muelle 3",
                          "48013 Bilbao", "NIF: +A01234567", "Tornillo uno\\s+2\\s+12,50\\s+25,00",
                          "Con certificado *\\n", "28,00\\s+5,88", "33,88\\s+EUR"});
}

TEST_P(FormatosCompraPredeterminados, SolicitudDeMaterial)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    Ejecutar("INSERT INTO SOLIMAT (NumeroSolicitud, Fecha, CodigoOperario, Nombre, PlazoEntrega) VALUES "
             "(3, ?, 4, 'Taller', 'Una semana')",
             {QDateTime(QDate(Reloj::Hoy().year(), 2, 1), QTime(0, 0))});
    // The quantities add up to 2 + 1.5 = 3.5, printed as "3,5" in the total; the half unit shows
    // that decimals are neither lost nor rounded.
    Ejecutar("INSERT INTO LSOLIMAT (NumeroSolicitud, Linea, CodigoArticulo, Descripcion, Cantidad) VALUES "
             "(3, 1, 'A', 'Pintura', 2), (3, 2, 'B', 'Disolvente', 1.5)");
    // The fields stay as the window opens them, which is why the request is dated in the clock's
    // year.
    TfCCOMLDSO w;
    const QString texto = Imprimir(w, 3);
    EsperarTextos(texto, {"SOLICITUD DE MATERIAL", "Solicitud\\s+3",
                          "Fecha\\s+01/02/" + QString::number(Reloj::Hoy().year()), "4 Taller", "Una semana",
                          "Pintura\\s+2\\b", "Disolvente\\s+1,5", "Total unidades\\s+3,5"});
}

TEST_P(FormatosCompraPredeterminados, SolicitudDeOfertaAProveedor)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    Ejecutar("INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Nombre, Direccion, "
             "CodigoPostal, Poblacion, DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion) "
             "VALUES (5, ?, 30, 1, 1, 'Aceros Norte', 'Muelle 3', '48013', 'Bilbao', 0, 0, 0, 0)",
             {QDateTime(QDate(Reloj::Hoy().year(), 4, 2), QTime(0, 0))});
    // The contact is stored in the supplier's record and not in the quote, so "Ane" in the text
    // shows that the listing also reads the supplier.
    Ejecutar("UPDATE PROVEEDR SET PersonaContacto = 'Ane' WHERE Codigo = 30");
    Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
             "PorcentajeIVA) VALUES (5, 1, 'A', 'Chapa de acero', 4, 20, 80, 21)");
    // No range is set here either, so quote 5 has to fall within the window's initial selection.
    TfOPROLDOF w;
    const QString texto = Imprimir(w, 5);
    // 4 x 20,00 = 80,00 at 21 %: 16,80 of tax, 96,80 in all.
    EsperarTextos(texto, {"SOLICITUD DE OFERTA", "Número\\s+5", "Aceros Norte", "48013 Bilbao", "Ane",
                          "NIF: +A01234567", "Chapa de acero\\s+4\\s+20,00\\s+80,00", "80,00\\s+16,80",
                          "96,80\\s+EUR"});
}

// Every test above runs once per engine, each time with SetUp installing the formats again.
INSTANTIATE_FOR_ENGINES(FormatosCompraPredeterminados);
