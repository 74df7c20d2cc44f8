// The invoice listing window: the shared selection (reset, copied and consumed at creation),
// the watermark rules, the validation, the PDF that outside tools read back, the automatic
// listing of the drivers, Esc, and the PDF without a window that other areas ask for.
#include "DatosImpresionFacturaFixture.h"

#include "core/shell/framework/ServiciosFramework.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTLFAC.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

// Tests the invoice listing from its shared selection to the text of the printed PDF. A test fills
// the global selection and creates the window, which copies the ranges into its edits and resets
// them; the listing then starts from the button or, with ListadoAutomatico, by itself.
// ImpresoraIncondicional sends the output to a file that outside tools read back.
// GenerarPDFFacturas takes a selection as an argument instead and opens no window. The selection
// and the print flags are global, so the fixture sets them before each test and resets them
// afterwards.
TEST(SeleccionListadoFacturas, ReinicioYOpciones)
{
    TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
    s.DesdeFactura = 5;
    s.CodigoImpreso = "X";
    s.ListaImpresion = {1, 2};
    ListadoAutomatico = true;
    InicializarFiltrosListadoFacturas();
    EXPECT_EQ(s.DesdeFactura, 0);
    EXPECT_EQ(s.HastaFactura, 999999999);
    EXPECT_EQ(s.HastaCliente, 999999999);
    // The default range is the current year by Reloj, so the expected dates are worked out from
    // the same clock and the test does not expire with the year.
    EXPECT_EQ(s.DesdeFecha, QDate(Reloj::Hoy().year(), 1, 1));
    EXPECT_EQ(s.HastaFecha, QDate(Reloj::Hoy().year(), 12, 31));
    EXPECT_TRUE(s.CodigoImpreso.isEmpty());
    EXPECT_TRUE(s.ListaImpresion.isEmpty());
    EXPECT_FALSE(ListadoAutomatico);

    // Options are read from one text: a bare name turns a flag on, name=value sets a text, and a
    // flag that is not named stays off.
    const TOpcionesListadoFacturas o =
        TOpcionesListadoFacturas::Leer("Provisional,TablaFactura=FACTURA2,TablaLAlbaran=Memo");
    EXPECT_TRUE(o.Provisional);
    EXPECT_FALSE(o.Previsualizar);
    EXPECT_EQ(o.TablaFactura, "FACTURA2");
    EXPECT_EQ(o.TablaLAlbaran, "Memo");
    // Writing the options out and reading them again must lose nothing, whatever order or
    // separators Texto() chooses.
    EXPECT_EQ(TOpcionesListadoFacturas::Leer(o.Texto()).Texto(), o.Texto());
    EXPECT_EQ(TOpcionesListadoFacturas::Leer("MarcaAgua=DUPLICADO").MarcaAgua, "DUPLICADO");
    // A line break separates options just as a comma does.
    EXPECT_EQ(TOpcionesListadoFacturas::Leer("Previsualizar\r\nMarcaAgua=COPIA").MarcaAgua, "COPIA");
}

// Gives each test a form and the data to look for in its PDF: invoice 1001, its total and one
// line, Tornillo.
class ListadoFacturas : public DatosImpresionFacturaTest
{
protected:
    void SetUp() override
    {
        DatosImpresionFacturaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InicializarFiltrosListadoFacturas();
        // Preview and dialog are both off so that a listing can run to its end with nobody there
        // to answer.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        // The 0.00 format on TotalFactura is why the stored 1234.5 is looked for as 1234,50 in the
        // PDF.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('FAC', 'Factura', 'Factura', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[SISTEMA]\nInicioLineas=60\nFinLineas=200\nAlturaLinea=5\n"
                                 "[CABECERA]\nFont=Arial;12\nText=10;10;0;Factura\nCamp=50;10;0;NumeroFactura\n"
                                 "Text=10;20;0;Total\nCamp=50;20;30;TotalFactura;D;0.00\n"
                                 "[LINEAS]\nFont=Arial;9\nCamp=10;0;100;Descripcion;1\n")});
        Factura(1001, {{"TotalFactura", 1234.5}});
        Nota(61, Dia(3));
        Linea(61, 1, 1001, {{"Descripcion", "Tornillo"}});
    }
    void TearDown() override
    {
        InicializarFiltrosListadoFacturas();
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        DatosImpresionFacturaTest::TearDown();
    }
    // A file that fails the qpdf check is reported but its text is still read, so the caller's own
    // checks can show what it held. The final dash makes pdftotext write to standard output, which
    // is where Salida takes it from.
    QString PdfTexto(const QString& pdf)
    {
        EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
};

// A driver's ranges reach the edits and are consumed; closing resets the whole selection.
TEST_P(ListadoFacturas, SeleccionCopiadaYConsumida)
{
    TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
    s.DesdeFactura = s.HastaFactura = 1001;
    s.DesdeCliente = s.HastaCliente = 1;
    s.DesdeFecha = s.HastaFecha = QDate(2019, 5, 6);
    s.Opciones = TOpcionesListadoFacturas::Leer("MarcaAgua=DUPLICADO");
    // Created with new because closing the window schedules its deletion, which the
    // sendPostedEvents call further down carries out.
    auto* v = new TfFACTLFAC;
    EXPECT_EQ(v->DesdeFactura->Text(), "1001");
    EXPECT_EQ(v->DesdeFecha->Text(), "06/05/2019");
    EXPECT_EQ(v->MarcaAgua->Text(), "DUPLICADO");
    // The constructor has already put the shared ranges back, so a second window opens on 0 to
    // 999999999 and not on invoice 1001.
    EXPECT_EQ(SeleccionListadoFacturas().DesdeFactura, 0);
    TfFACTLFAC otra;
    EXPECT_EQ(otra.DesdeFactura->Text(), "0");
    EXPECT_EQ(otra.HastaFactura->Text(), "999999999");
    v->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(SeleccionListadoFacturas().Opciones.MarcaAgua.isEmpty());
}

// The watermark list: preset, fixed for provisional and preview runs unless TicketBAI and the
// hub are both off.
TEST_P(ListadoFacturas, ReglasDeMarcaDeAgua)
{
    // Each case holds the option text and the TicketBAI parameter, then the expected mark, whether
    // the user may change it, and the title. The two Provisional cases differ only in TicketBAI:
    // with SI the mark is locked, with NO it is only preset.
    const struct
    {
        const char* opciones;
        const char* tbai;
        const char* texto;
        bool activa;
        const char* titulo;
    } casos[] = {
        {"MarcaAgua=DUPLICADO", "SI", "DUPLICADO", true, "Listado de Facturas"},
        {"Provisional", "SI", "PROVISIONAL", false, "Listado de Facturas Provisionales"},
        {"Provisional", "NO", "PROVISIONAL", true, "Listado de Facturas Provisionales"},
        {"Previsualizar", "SI", "PROVISIONAL", false, "Listado de Facturas (Previsualización)"},
        {"", "SI", "Ninguna", true, "Listado de Facturas"},
    };
    // Kept at NO for all cases so that TicketBAI alone decides whether the mark is locked.
    ParametroGeneral("TieneSDH", "NO");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opciones);
        ParametroGeneral("TieneTicketBAI", c.tbai);
        // Parameter and options have to be in place before the window is created, since the checks
        // read what its constructor left.
        SeleccionListadoFacturas().Opciones = TOpcionesListadoFacturas::Leer(c.opciones);
        TfFACTLFAC v;
        EXPECT_EQ(v.MarcaAgua->Text(), c.texto);
        EXPECT_EQ(v.MarcaAgua->isEnabled(), c.activa);
        EXPECT_EQ(v.windowTitle(), QString::fromUtf8(c.titulo));
    }
}

TEST_P(ListadoFacturas, ValidacionDeLaSeleccion)
{
    TfFACTLFAC v;
    v.EmisionNormal->setChecked(false);
    // Ticking XML ZNE is not enough: without the normal emission the listing is still refused.
    v.EmisionXMLZNE->setChecked(true);
    v.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe especificar algún Tipo de Emisión!"));
    v.EmisionNormal->setChecked(true);
    v.DesdeCliente->SetText("x");
    EXPECT_FALSE(v.ValidacionDatosOK());
    EXPECT_TRUE(MensajeMostrado("¡El valor de Desde Cliente es incorrecto! Repita por favor."));
    // The bad customer is put right first; otherwise the next call could stop at it and never
    // reach the date.
    v.DesdeCliente->SetText("0");
    // The text has the shape of a date but names no real day, so the check has to go by the
    // calendar and not just the pattern.
    v.HastaFecha->SetText("31/02/2026");
    EXPECT_FALSE(v.ValidacionDatosOK());
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Hasta Fecha es incorrecta! Repita por favor."));
}

// The PDF of an invoice: checked by qpdf, its number, total and watermark read by pdftotext.
TEST_P(ListadoFacturas, PDFConMarcaDeAgua)
{
    for (const char* marca : {"DUPLICADO", "PROVISIONAL"}) {
        SCOPED_TRACE(marca);
        // The selection is filled again on each turn because creating the window consumes it.
        TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
        s.DesdeFactura = s.HastaFactura = 1001;
        // The default range covers only the current year; a wide one keeps the result from
        // depending on the day the test runs.
        s.DesdeFecha = QDate(1980, 1, 1);
        s.HastaFecha = QDate(3000, 1, 1);
        s.Opciones.MarcaAgua = marca;
        TfFACTLFAC v;
        QTemporaryDir carpeta;
        const QString pdf = carpeta.filePath("factura.pdf");
        v.VisualizacionPrevia->setChecked(false);
        // The PDF: prefix turns the rest of the text into the output file, so no printer is
        // needed.
        v.ImpresoraIncondicional = "PDF:" + pdf;
        v.pbListarClick();
        EXPECT_EQ(v.FacturasListadas(), 1) << qPrintable(v.UltimoError());
        ASSERT_TRUE(QFile::exists(pdf));
        const QString texto = PdfTexto(pdf);
        EXPECT_TRUE(texto.contains("1001")) << qPrintable(texto);
        EXPECT_TRUE(texto.contains("1234,50")) << qPrintable(texto);
        EXPECT_TRUE(texto.contains("Tornillo")) << qPrintable(texto);
        EXPECT_TRUE(texto.contains(marca)) << qPrintable(texto);
        EXPECT_FALSE(v.Listando);
    }
}

// A driver's automatic listing: no preview, no question, and the window goes.
TEST_P(ListadoFacturas, ListadoAutomaticoListaYCierra)
{
    TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
    s.DesdeFactura = s.HastaFactura = 1001;
    s.DesdeFecha = QDate(1990, 1, 1);
    s.HastaFecha = QDate(9940, 12, 31);
    ListadoAutomatico = true;
    QPointer<TfFACTLFAC> v = new TfFACTLFAC;
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("auto.pdf");
    // This can still be set after the constructor because the automatic listing waits for the
    // event loop, which first runs in the loop below.
    v->ImpresoraIncondicional = "PDF:" + pdf;
    EXPECT_FALSE(v->VisualizacionPrevia->isChecked());
    QDeadlineTimer plazo(10000);
    while (v && !plazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents does not by itself carry out the deferred deletion of a window, so those
        // events are sent apart. The loop ends when the window is gone or after 10 seconds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(v.isNull()) << "the window stayed open";
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(ListadoAutomatico); // the close reset the selection
}

// Esc while the print data are filled: nothing is printed and the window can close.
TEST_P(ListadoFacturas, EscNoImprimeNada)
{
    Factura(1002);
    // With TicketBAI on, the window asks for its values while it fills each invoice, which gives
    // the test a way into the middle of the run.
    ParametroGeneral("TieneTicketBAI", "SI");
    TfFACTLFAC v;
    int facturas = 0;
    // Esc arrives while the first invoice is being filled.
    v.ValoresTicketBAI = [&facturas](int, QString&, QString&) {
        ++facturas;
        EscapePulsado = true;
    };
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("cortado.pdf");
    v.VisualizacionPrevia->setChecked(false);
    v.ImpresoraIncondicional = "PDF:" + pdf;
    v.DesdeFecha->SetText("01/01/1990");
    v.pbListarClick();
    // Two invoices exist and only one was filled: the flag stops the run before the second one.
    EXPECT_EQ(facturas, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(v.Impreso());
    EXPECT_FALSE(v.Listando);
}

// The PDF other areas ask for, without a window; false with the reason when nothing was written.
TEST_P(ListadoFacturas, PDFSinVentana)
{
    Usuarios({TUsuario("ANA")});
    CodigoUsuarioActivo = "ANA";
    // This selection is local and handed over as an argument, so the shared one plays no part.
    TSeleccionListadoFacturas s;
    s.DesdeFactura = s.HastaFactura = 1001;
    s.DesdeCliente = s.HastaCliente = 1;
    s.DesdeFecha = QDate(1980, 1, 1);
    s.HastaFecha = QDate(3000, 1, 1);
    s.TipoDocumento = "Factura E-Mail";
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("Factura_1001.pdf");
    QString error;
    ASSERT_TRUE(GenerarPDFFacturas(s, pdf, error)) << qPrintable(error);
    EXPECT_TRUE(PdfTexto(pdf).contains("1001"));
    // A customer who only takes XML invoices gets no PDF.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1", {"TipoEmisionFactura=XML ZNE"});
    EXPECT_FALSE(GenerarPDFFacturas(s, pdf, error));
    EXPECT_FALSE(error.isEmpty());
    // The path is the one the first call wrote to, so a refused call must also remove the PDF
    // already there. A caller can't then take an old file for a new one.
    EXPECT_FALSE(QFile::exists(pdf));
    // Without the right to the listing, nothing is written.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = NULL WHERE Codigo = 1");
    // The customer's instructions were put back just before, so the missing right is the only
    // reason left for a refusal.
    CodigoUsuarioActivo = "NADIE";
    EXPECT_FALSE(GenerarPDFFacturas(s, pdf, error));
    EXPECT_TRUE(error.contains("no tiene acceso")) << qPrintable(error);
    CodigoUsuarioActivo.clear();
}

INSTANTIATE_FOR_ENGINES(ListadoFacturas);
