// The invoice window's output buttons over both engines: "Imprimir" opens the invoice listing
// on the invoice shown, which prints it with the shipped format; "E-Mail" sends its PDF and marks
// the invoice as sent.
#include "TfFACTHFACFixture.h"

#include "core/data/module/FormatosImpresoPredeterminados.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/helperlib/TbcFacturaE.h"
#include "print/TfGENELIMP.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/SeleccionListadoFacturas.h"
#include "sales/invoices/TfFACTHFAC.h"
#include "sales/invoices/TfFACTLFAC.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Drives the invoice window by clicking its buttons and checks what comes out: a printed PDF's
// text, captured hook calls, messages and database rows. SetUp seeds invoice 2 with one
// delivery-note line, registers the invoicing module and silences the print dialogs; it has to
// finish before Abrir builds the window. Most outside effects are replaced by lambdas that record
// their arguments, while the listing really prints to a file that Texto turns back into text.
// Module hooks, the class registry and the print flags outlive a single test, so what a test puts
// there is undone in it or in TearDown.
class ImpresionVentanaFacturas : public FacturasHistoricoTest
{
protected:
    void SetUp() override
    {
        FacturasHistoricoTest::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it is tested
        // here before the tables and the module are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The expected texts depend on it: decimal commas such as 12,50 and dates such as
        // 10/03/2026.
        FijarLocaleEspanol();
        for (const char* t : {"PEDIDO", "LPEDIDO", "BANCO", "RESPCTA", "TRANSPRT", "FACTROB", "LFACTROB", "CTRLIMPR",
                              "NOMBTTEM", "CLIEARTI"})
            Tabla(QString::fromLatin1(t));
        QString error;
        ASSERT_TRUE(InstalarFormatosImpresoPredeterminados(Empresa(), "IMPRESO", TARVELO_SOURCE_DIR "/data", error))
            << qPrintable(error);
        parametros = {{"TieneTicketBAI", "NO"}, {"TieneSDH", "NO"}, {"ValidarEntidadSucursal", "NO"}};
        // The map is read at each call, so a change to parametros is seen by later lookups; a name
        // it lacks gives an empty text.
        facturacion->ParametroGeneralTexto = [this](const QString& n) { return parametros.value(n); };
        // The registry gets a bare pointer while the fixture goes on owning the module, which is
        // why TearDown clears this entry before the base class is torn down.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        Usuarios({TUsuario("TOTAL")});
        CodigoUsuarioActivo = "TOTAL";
        RegistrarFacturas();
        InicializarFiltrosListadoFacturas();
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("UPDATE CLIENTE SET Nombre = 'Cliente Uno' WHERE Codigo = 1");
        Factura(2, 121);
        // The breakdown has to agree with the total given to Factura: 100 of base at 21% is 21 of
        // tax, and 100 + 21 = 121.
        Ejecutar("UPDATE FACTURA SET Nombre = 'Cliente Uno', ImporteBruto = 100, BaseImponible1 = 100, "
                 "PorcentajeIVA1 = 21, ImporteIVA1 = 21 WHERE NumeroFactura = 2");
        Albaran(50);
        LineaAlbaran(50, 1, 100, 21, "A", 2);
        // 8 units at 12.5 make 100, the amount already given to LineaAlbaran, so the printed line
        // is consistent.
        Ejecutar("UPDATE LALBARAN SET Descripcion = 'Tornillo M6', Cantidad = 8, Precio = 12.5 WHERE NumeroAlbaran = 50");
    }
    void TearDown() override
    {
        // The guarded pointer is null if the window has already gone or was never opened, and
        // deleting null does nothing.
        delete w.data();
        // Deleting a listing also deletes the windows it owns: the list is held by guards.
        QList<QPointer<QWidget>> ventanas;
        for (QWidget* v : QApplication::topLevelWidgets())
            ventanas << v;
        // Deleting one listing may destroy later entries; their guards then read null, the cast
        // fails and they are passed over.
        for (const QPointer<QWidget>& v : ventanas)
            if (qobject_cast<TfFACTLFAC*>(v.data()))
                delete v.data();
        InicializarFiltrosListadoFacturas();
        ImpresionSinDialogo = false;
        CodigoUsuarioActivo.clear();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        FacturasHistoricoTest::TearDown();
    }
    void Abrir()
    {
        // The window has no parent and the previous one is not deleted here: a test that opens it
        // twice deletes w.data() first, or the guard would lose the earlier window.
        w = new TfFACTHFAC();
        w->show();
        QApplication::processEvents();
    }
    // Returns the first listing found among the top-level windows, or null. Their order is not
    // fixed, so it suits tests with a single listing open.
    static TfFACTLFAC* ListadoAbierto()
    {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<TfFACTLFAC*>(v))
                return l;
        return nullptr;
    }
    static QString Texto(const QString& pdf)
    {
        // The final "-" sends the text to standard output, and -layout keeps each printed row on
        // one line, which the patterns spanning several columns rely on.
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    QMap<QString, QString> parametros;
    QPointer<TfFACTHFAC> w;
    QTemporaryDir carpeta;
};

TEST_P(ImpresionVentanaFacturas, ImprimirAbreElListadoDeLaFacturaQueLaImprime)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    Abrir();
    ASSERT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 2);
    ASSERT_TRUE(w->pbImprimir->isEnabled());
    EXPECT_FALSE(w->AccionesPendientes.contains(w->pbImprimir));
    w->pbImprimir->click();
    TfFACTLFAC* listado = ListadoAbierto();
    // Gathered before the assertion so that, if no listing opened, the failure shows what the
    // window said instead.
    QStringList mensajes;
    for (const auto& e : sink.Shown())
        mensajes << e.text;
    ASSERT_NE(listado, nullptr) << qPrintable(mensajes.join('|'));
    // Both ends of each range hold the same value, which narrows the listing to the one invoice
    // shown.
    EXPECT_EQ(listado->DesdeFactura->Text(), "2");
    EXPECT_EQ(listado->HastaFactura->Text(), "2");
    EXPECT_EQ(listado->DesdeCliente->Text(), "1");
    EXPECT_EQ(listado->HastaCliente->Text(), "1");
    EXPECT_EQ(listado->DesdeFecha->Text(), "10/03/2026");
    EXPECT_EQ(listado->EditFormatoImpreso->Text(), "Factura");
    const QString pdf = carpeta.filePath("factura.pdf");
    // Preview off and a "PDF:" destination must both be set before listing, so that the output
    // goes to a file the test can read.
    listado->VisualizacionPrevia->setChecked(false);
    listado->ImpresoraIncondicional = "PDF:" + pdf;
    listado->pbListarClick();
    ASSERT_EQ(listado->FacturasListadas(), 1) << qPrintable(listado->UltimoError());
    const QString texto = Texto(pdf);
    // The word boundary keeps a number such as 20 or 21 from passing as invoice 2.
    EXPECT_TRUE(texto.contains(QRegularExpression("Número\\s+2\\b"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Cliente Uno")) << qPrintable(texto);
    // Quantity, price and amount must follow the description on the same row: 8, 12,50 and 100,00.
    EXPECT_TRUE(texto.contains(QRegularExpression("Tornillo M6\\s+8\\s+12,50\\s+100,00"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("100,00\\s+21%\\s+21,00"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("121,00")) << qPrintable(texto);
}

// Calls the static selection builder directly, so no window is opened. The last two arguments are
// the provisional and duplicate modes.
TEST_P(ImpresionVentanaFacturas, SeleccionDeImpresionSegunModo)
{
    const QDate dia(2026, 3, 10);
    const TSeleccionListadoFacturas normal = TfFACTHFAC::SeleccionImpresion(2, 1, dia, false, false);
    EXPECT_EQ(normal.DesdeFactura, 2);
    EXPECT_EQ(normal.HastaFactura, 2);
    EXPECT_EQ(normal.DesdeFecha, dia);
    EXPECT_EQ(normal.HastaFecha, dia);
    // Comparing the options as text with a default object shows that normal mode changes nothing
    // that the text covers.
    EXPECT_EQ(normal.Opciones.Texto(), TOpcionesListadoFacturas().Texto());
    EXPECT_EQ(TfFACTHFAC::SeleccionImpresion(2, 1, dia, false, true).Opciones.MarcaAgua, "DUPLICADO");
    // With both modes on, provisional wins: the tables change and the DUPLICADO watermark is not
    // set.
    const TSeleccionListadoFacturas provisional = TfFACTHFAC::SeleccionImpresion(7, 1, dia, true, true);
    EXPECT_TRUE(provisional.Opciones.Provisional);
    EXPECT_EQ(provisional.Opciones.TablaFactura, "FACTURA2");
    EXPECT_EQ(provisional.Opciones.TablaLAlbaran, "Memo");
    EXPECT_TRUE(provisional.Opciones.MarcaAgua.isEmpty());
}

TEST_P(ImpresionVentanaFacturas, EMailEnviaElPDFYMarcaLaFactura)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    QString enviado;
    facturacion->AccesoPrograma = [](const QString&) { return true; };
    facturacion->EnviarEMail = [&](const QString& datos, const QString&, QString&) {
        // The message data comes as key=value lines split by CR LF. "ArchivoTemporal=" is 16
        // characters long, so mid(16) leaves the path; the PDF is read during the call, with no
        // need for the file to outlast it.
        for (const QString& l : datos.split("\r\n"))
            if (l.startsWith("ArchivoTemporal="))
                enviado = Texto(l.mid(16));
        return true;
    };
    Abrir();
    ASSERT_TRUE(w->pbMailing_EnviarEMail->isEnabled());
    w->pbMailing_EnviarEMail->click();
    EXPECT_TRUE(enviado.contains(QRegularExpression("Número\\s+2\\b"))) << qPrintable(enviado);
    // The mark is checked in the table and in the window's own dataset, since either could be left
    // behind.
    EXPECT_EQ(Leer("SELECT EnviadaEMail FROM FACTURA WHERE NumeroFactura = 2").toString(), "SI");
    EXPECT_EQ(w->Table1->FieldByName("EnviadaEMail")->AsString(), "SI");
    // Nothing sent: nothing marked, and the reason is shown.
    Ejecutar("UPDATE FACTURA SET EnviadaEMail = 'NO'");
    // The update above went past the window's dataset, which would still hold SI without this.
    w->Table1->Refresh();
    facturacion->EnviarEMail = [](const QString&, const QString&, QString& error) {
        error = "Servidor de correo no disponible";
        return false;
    };
    w->pbMailing_EnviarEMail->click();
    EXPECT_EQ(Leer("SELECT EnviadaEMail FROM FACTURA WHERE NumeroFactura = 2").toString(), "NO");
    EXPECT_TRUE(MensajeMostrado("Servidor de correo no disponible"));
}

TEST_P(ImpresionVentanaFacturas, FacturaeSegunCentrosYCopiaFirmada)
{
    Tabla("PARACONT");
    Tabla("CENTRO");
    Ejecutar("DELETE FROM PARACONT");
    Ejecutar("INSERT INTO PARACONT (IdRegistro, RegimenIVA) VALUES (1, '')");
    // Saves the shared generator on construction and puts it back on destruction, so a failed
    // ASSERT, which returns early, restores it too. It must be declared before the hook is
    // replaced.
    struct TRestaurar {
        decltype(TMDFacturacion::TZoveNet::GenerarFacturae) guardado = TMDFacturacion::ZoveNet().GenerarFacturae;
        ~TRestaurar() { TMDFacturacion::ZoveNet().GenerarFacturae = guardado; }
    } restaurar;
    QList<TMDFacturacion::TDatosFacturae> llamadas;
    TMDFacturacion::ZoveNet().GenerarFacturae = [&](int numero, const TMDFacturacion::TDatosFacturae& d) {
        EXPECT_EQ(numero, 2);
        llamadas << d;
        // Creates empty files for the document and its signed copy, so both exist when the window
        // looks for the one to open.
        QFile(d.Archivo).open(QIODevice::WriteOnly);
        QFile(TbcFacturaE::RutaFirmado(d.Archivo)).open(QIODevice::WriteOnly);
        return d.Archivo;
    };
    Abrir();
    ASSERT_TRUE(w->pbFacturaE->isEnabled());
    QString propuesto, abierto;
    // Stands in for the file dialog: it notes the name proposed and answers with a path in the
    // temporary folder.
    w->ElegirArchivoFacturae = [&](const QString& p) {
        propuesto = p;
        return carpeta.filePath("FacE00000002.xml");
    };
    w->AbrirConAplicacion = [&](const QString& a) { abierto = a; };
    int centros = 0;
    w->ElegirCentrosFacturae = [&](int cliente, int numero, TMDFacturacion::TDatosFacturae& d) {
        ++centros;
        EXPECT_EQ(cliente, 1);
        EXPECT_EQ(numero, 2);
        d.OrganoGestor = "L02";
        return true;
    };
    // No VAT regime: only the warning.
    w->pbFacturaE->click();
    EXPECT_TRUE(MensajeMostrado("¡Debes rellenar el Parámetro de Contabilidad: Régimen IVA.!. "));
    EXPECT_TRUE(llamadas.isEmpty());
    // Without centres: the version asked; the signed copy is what opens.
    Ejecutar("UPDATE PARACONT SET RegimenIVA = 'General'");
    sink.Script({"NO", "SI", "NO"});
    w->pbFacturaE->click();
    // Fatal on purpose: the lines below index the list, which would be out of range if nothing had
    // been generated.
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_TRUE(MensajeMostrado("¿Quieres generar una Factura-e en versión 3.2.2?"));
    EXPECT_EQ(llamadas[0].Version(), "3.2.1");
    EXPECT_TRUE(llamadas[0].OrganoGestor.isEmpty());
    EXPECT_TRUE(propuesto.endsWith("FacE00000002.xml"));
    EXPECT_EQ(abierto, carpeta.filePath("FacE00000002_signed.xml"));
    EXPECT_EQ(centros, 0);
    // With centres: the centres' dialog, no version question.
    Ejecutar("INSERT INTO CENTRO (CodigoCliente, CodigoCentro, TipoRol) VALUES (1, 'L02', '02')");
    // Forgets the earlier messages; otherwise the version question from the previous run would
    // make the EXPECT_FALSE below fail.
    sink.Clear();
    sink.Script({"NO", "NO"});
    w->pbFacturaE->click();
    ASSERT_EQ(llamadas.size(), 2);
    EXPECT_EQ(centros, 1);
    EXPECT_EQ(llamadas[1].OrganoGestor, "L02");
    EXPECT_EQ(llamadas[1].Version(), "3.2.2");
    EXPECT_FALSE(MensajeMostrado("¿Quieres generar una Factura-e en versión 3.2.2?"));
    // The file choice cancelled: nothing generated, the version still named.
    w->ElegirArchivoFacturae = [](const QString&) { return QString(); };
    sink.Clear();
    w->pbFacturaE->click();
    EXPECT_EQ(llamadas.size(), 2);
    EXPECT_TRUE(MensajeMostrado("¡Ud. está generando el formato Factura-e v3.2.2.!"));
    EXPECT_TRUE(MensajeMostrado("¡No se ha generado el archivo XML de la factura!"));
}

// The EDI invoice export is another area's window: off while the program lacks it, else opened
// by class name with the invoice as both ends of its ranges.
TEST_P(ImpresionVentanaFacturas, ExportarEDIAbreLaExportacionDeLaFactura)
{
    Abrir();
    EXPECT_FALSE(w->pbExportar_EDI->isEnabled());
    // The button is off because the class is not registered, not because it is on the window's
    // list of pending actions.
    EXPECT_FALSE(w->AccionesPendientes.contains(w->pbExportar_EDI));
    delete w.data();
    QPointer<TForm> abierta;
    TRegistroClases::Instance().RegistrarVentana("TfODETEINV", [&abierta](QWidget* p) {
        abierta = new TForm(p);
        return abierta.data();
    });
    // The factory holds a reference to a local variable, so it must leave the registry on every
    // exit from the test.
    const auto olvidar = qScopeGuard([] { TRegistroClases::Instance().Eliminar("TfODETEINV"); });
    Abrir();
    ASSERT_TRUE(w->pbExportar_EDI->isEnabled());
    w->pbExportar_EDI->click();
    ASSERT_FALSE(abierta.isNull());
    QStringList preset;
    for (const char* p : {"CodigoCliente", "DesdeFactura", "HastaFactura", "DesdeFecha", "HastaFecha"}) {
        const QVariant v = abierta->property(p);
        // Dates are written in ISO form so that the joined text compared below does not depend on
        // the locale.
        preset << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
    }
    EXPECT_EQ(preset.join('|'), "1|2|2|2026-03-10|2026-03-10");
    delete abierta.data();
}

// The customer's FTP mailbox likewise: opened on the invoice's customer and its invoices' tab.
TEST_P(ImpresionVentanaFacturas, BuzonFTPAbreElBuzonDelClienteEnSusFacturas)
{
    Abrir();
    EXPECT_FALSE(w->pb_FTP->isEnabled());
    EXPECT_FALSE(w->AccionesPendientes.contains(w->pb_FTP));
    delete w.data();
    QPointer<TForm> abierta;
    TRegistroClases::Instance().RegistrarVentana("TfODETCFTP", [&abierta](QWidget* p) {
        abierta = new TForm(p);
        return abierta.data();
    });
    const auto olvidar = qScopeGuard([] { TRegistroClases::Instance().Eliminar("TfODETCFTP"); });
    Abrir();
    ASSERT_TRUE(w->pb_FTP->isEnabled());
    w->pb_FTP->click();
    // The click must have gone through the registered factory; without a window, the property
    // reads below would use a null pointer.
    ASSERT_FALSE(abierta.isNull());
    EXPECT_EQ(abierta->property("CodigoCliente").toInt(), 1);
    EXPECT_EQ(abierta->property("PaginaActiva").toString(), "PagINVOIC");
    delete abierta.data();
}

TEST_P(ImpresionVentanaFacturas, ZoveNetAsksThenSendsTheInvoiceShown)
{
    // A reference, so assigning to it swaps the shared hook itself; previo is a copy kept for
    // putting it back.
    auto& enviar = TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet;
    const auto previo = enviar;
    QStringList enviados;
    // The fake returns this by reference at call time: empty means sent, and the text set later
    // plays a refusal.
    QString respuesta;
    enviar = [&](const QString& Tipo, int Numero) {
        enviados << Tipo + " " + QString::number(Numero);
        return respuesta;
    };
    Abrir();
    ASSERT_TRUE(w->pbEnviar_ZOVENET->isEnabled());
    EXPECT_FALSE(w->AccionesPendientes.contains(w->pbEnviar_ZOVENET));
    sink.Clear();
    sink.Script({"NO"});
    w->pbEnviar_ZOVENET->click();
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "¿Está seguro de enviar la factura actual a la plataforma ZOVE NET?");
    EXPECT_TRUE(enviados.isEmpty());
    sink.Script({"SI"});
    w->pbEnviar_ZOVENET->click();
    // Exactly one entry proves that the earlier NO sent nothing and that this SI sent once.
    EXPECT_EQ(enviados, QStringList{"Factura 2"});
    respuesta = "Error: El destinatario del documento de Factura N.2 no tiene el CIF definido o es incorrecto.";
    sink.Clear();
    sink.Script({"SI"});
    w->pbEnviar_ZOVENET->click();
    // A non-empty answer from the sender is shown word for word, as a message of kind "A", after
    // the question.
    EXPECT_EQ(sink.Shown().last().kind, "A");
    EXPECT_EQ(sink.Shown().last().text, respuesta);
    enviar = previo;
    delete w.data();
    // Without the platform's sender the command stays off.
    enviar = {};
    Abrir();
    EXPECT_FALSE(w->pbEnviar_ZOVENET->isEnabled());
    enviar = previo;
}

// TEST_P only defines the bodies; without an instantiation none of them would run.
INSTANTIATE_FOR_ENGINES(ImpresionVentanaFacturas);
