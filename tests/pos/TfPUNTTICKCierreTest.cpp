// The counter in the keyboard ticket window on real databases, driven offscreen with the
// receipt printer, drawer and customer display on pseudo-terminals: the point-of-sale keys, the
// change, leaving the cash (automatic print and the drawer, or the ticket listing for a system
// printer), the display's texts, and the ticket made an invoice with its questions and checks.
#include "PuntoVentaFixture.h"
#include "TicketsFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/devices/PseudoTerminal.h"
#include "platform/ui/Controles.h"
#include "pos/ListadoTickets.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/TfPUNTTICK.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/invoices/SeleccionListadoFacturas.h"

#include <QApplication>

namespace
{

class CierreTicket : public TicketsTest
{
protected:
    void SetUp() override
    {
        TicketsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("CFGTICKE");
        Tabla("SERIE");
        Ejecutar("INSERT INTO PARAPUNT (IdRegistro, CodigoClienteHabitual1, CodigoClienteHabitual2, "
                 "TipoAgrupacionTickets, SolicitarCantidadTicket, TieneImpresora, PuertoImpresora, VelocidadImpresora, "
                 "TieneCajon, PuertoCajon, SecuenciaActivacionCajon, TieneDisplay, PuertoDisplay, "
                 "ListarTicketAutomatico) VALUES (1, 1, 55, 'TK', 'NO', 'SI', 'COM1', 9600, 'SI', 'COM1', '27,112,0', "
                 "'SI', 'COM2', 'SI')");
        modulo->GrabarConfiguracionUsuario("ANA", "VelocidadDisplayTPV", "9600");
        Albaran(10, 1, Reloj::Hoy().toString(Qt::ISODate));
        LineaAlbaran(10, 1, 12.35, 0);
        Ejecutar("UPDATE LALBARAN SET Precio = 12.35 WHERE NumeroAlbaran = 10");
        Crear();
    }
    void TearDown() override
    {
        w.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDPuntoVenta")) = nullptr;
        tpv.reset();
        PeticionListadoTickets.Limpiar();
        TicketsTest::TearDown();
    }
    void Crear()
    {
        w.reset();
        tpv = std::make_unique<TMDPuntoVenta>(sesion->Database);
        tpv->Almacen = almacen.get();
        tpv->ModuloDatosCreate();
        LineasPseudoTerminales(*tpv, impresora, display);
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDPuntoVenta")) = tpv.get();
        w = std::make_unique<TfPUNTTICK>();
        w->Albaranes().Enlaces = servicio->Enlaces;
        w->AbrirVentana = [this](const QString& clase, const QString& modo) { abiertas << clase + ":" + modo; };
        w->show();
        QApplication::processEvents();
    }
    // Everything the line received by now.
    static QByteArray Todo(TPseudoTerminal& t)
    {
        QByteArray b;
        for (QByteArray parte = t.Leer(1, 200); !parte.isEmpty(); parte = t.Leer(1, 50))
            b += parte;
        return b;
    }
    TPseudoTerminal impresora, display;
    std::unique_ptr<TMDPuntoVenta> tpv;
    std::unique_ptr<TfPUNTTICK> w;
    QStringList abiertas;
};

TEST_P(CierreTicket, TheKeysRunTheirEnabledButtonsWithExactlyOneModifier)
{
    ASSERT_EQ(w->BotonesTPV().size(), 13);
    EXPECT_EQ(w->pbDinero2_Pagos->toolTip(), "Realizar un Pago (May+F6)");
    const struct
    {
        int tecla;
        Qt::KeyboardModifiers mods;
        bool consumida;
        const char* abierta;
    } casos[] = {{Qt::Key_F4, Qt::NoModifier, true, "TfPUNTICOB:Cobro"},
                 {Qt::Key_F4, Qt::ControlModifier, false, ""},
                 {Qt::Key_F6, Qt::ShiftModifier, true, "TfPUNTICOB:Pago"},
                 {Qt::Key_F5, Qt::AltModifier, true, "TfPUNTMOVI:"},
                 {Qt::Key_F7, Qt::ControlModifier, true, "TfFACTCLIE:"},
                 {Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier, false, ""},
                 {Qt::Key_F11, Qt::ControlModifier, false, ""}}; // finishing: only while editing
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecla);
        abiertas.clear();
        int tecla = c.tecla;
        EXPECT_EQ(w->TeclaTPV(tecla, c.mods), c.consumida);
        EXPECT_EQ(tecla == 0, c.consumida);
        EXPECT_EQ(abiertas.join(','), QString::fromLatin1(c.abierta));
    }
    // Ctrl+F10 opens the drawer at any time.
    Todo(impresora);
    int tecla = Qt::Key_F10;
    EXPECT_TRUE(w->TeclaTPV(tecla, Qt::ControlModifier));
    EXPECT_EQ(Todo(impresora), QByteArray("\x1b\x70\x00", 3));
    // While a ticket is edited the customer and print buttons are off, finishing on.
    w->Table1->Edit();
    EXPECT_FALSE(w->pbImprimir_Ticket->isEnabled());
    EXPECT_FALSE(w->pbUsuario_Cliente1->isEnabled());
    EXPECT_TRUE(w->pbValidar_FinTicket->isEnabled());
    tecla = Qt::Key_F12;
    EXPECT_FALSE(w->TeclaTPV(tecla, Qt::ControlModifier));
    w->Table1->Cancel();
    EXPECT_TRUE(w->pbImprimir_Ticket->isEnabled());
    EXPECT_FALSE(w->pbValidar_FinTicket->isEnabled());
}

TEST_P(CierreTicket, TheChangeOfTheCashTyped)
{
    EXPECT_EQ(w->EditTotal->Text(), "12,35");
    const struct
    {
        const char* efectivo;
        const char* vueltas;
    } casos[] = {{"20", "7,65 "}, {"10", ""}, {"12,35", "0 "}, {"x", ""}};
    for (const auto& c : casos) {
        w->EditEfectivo->SetText(QString::fromLatin1(c.efectivo));
        w->EditEfectivoChange();
        EXPECT_EQ(w->EditVueltas->Text(), QString::fromLatin1(c.vueltas)) << c.efectivo;
    }
    // With an advance the cash is set against it.
    Ejecutar("UPDATE ALBARAN SET ImporteAnticipo = 5 WHERE NumeroAlbaran = 10");
    w->Table1->Refresh();
    w->EditEfectivo->SetText("5");
    w->EditEfectivoChange();
    EXPECT_EQ(w->EditVueltas->Text(), "0 ");
}

TEST_P(CierreTicket, LeavingTheCashPrintsOpensTheDrawerAndShowsTheChange)
{
    Todo(impresora);
    Todo(display);
    w->EditEfectivo->SetText("");
    w->SalirEfectivo();
    // An empty cash is the exact payment.
    EXPECT_EQ(w->EditEfectivo->Text(), "12,35");
    EXPECT_FALSE(w->ImprimirTicket);
    const QByteArray impreso = Todo(impresora);
    // The ticket printed (its starting byte first), then the drawer's bytes.
    EXPECT_TRUE(impreso.endsWith(QByteArray("\x1b\x70\x00", 3))) << impreso.toHex().constData();
    EXPECT_GT(impreso.size(), 3);
    const QByteArray visto = Todo(display);
    EXPECT_TRUE(visto.contains("Efec.=")) << visto.constData();
    EXPECT_TRUE(visto.contains("Cambio=")) << visto.constData();

    // A system printer: the ticket goes to the listing (no format here: told), no drawer bytes.
    tpv->PuertoImpresoraTPV = "Impresora Paralelo";
    sink.Clear();
    w->SalirEfectivo();
    EXPECT_EQ(Todo(impresora), QByteArray());
    EXPECT_TRUE(Mostrados().contains("¡Debe definir el Formato del Impreso")) << qPrintable(Mostrados().join('\n'));
}

TEST_P(CierreTicket, TheDisplayShowsPriceQuantityAndTotal)
{
    Todo(display);
    w->ActualizarDisplay(w->EditTotal);
    EXPECT_TRUE(Todo(display).contains("Total=")) ;
    w->ActualizarDisplay(nullptr);
    EXPECT_EQ(Todo(display), QByteArray(16, ' '));
    // Nothing was given last time: none clears nothing.
    w->ActualizarDisplay(nullptr);
    EXPECT_EQ(Todo(display), QByteArray());
}

TEST_P(CierreTicket, WithTheTaxAuthorityModeAPrintIsAnInvoiceFirst)
{
    // A company of a Basque tax authority: TicketBAI.
    const QString demo = ConfiguracionInicio().ModoDemo;
    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    modulo->OrganismoTributarioDemo = "Gipuzkoa";
    modulo->ParamGeneralesAfterPost();
    ConfiguracionInicio().ModoDemo = demo;
    ASSERT_EQ(modulo->ParamGeneralTexto("TieneTicketBAI"), "SI");
    Todo(impresora);
    sink.Clear();
    int tecla = Qt::Key_F12;
    EXPECT_TRUE(w->TeclaTPV(tecla, Qt::ControlModifier));
    EXPECT_TRUE(Mostrados().contains("¿Está seguro de actualizar el ticket como una Factura ahora?"))
        << qPrintable(Mostrados().join('\n'));
    // "NO" (the default): nothing printed, nothing invoiced.
    EXPECT_EQ(Todo(impresora), QByteArray());
    EXPECT_TRUE(abiertas.isEmpty());

    // The checks before the engine, in order.
    // The ticket's own series 0 is not "IVA Incluido"; the automatic invoice series 1 is (the
    // window reads the invoicing parameters as it opens).
    Ejecutar("INSERT INTO SERIE (Codigo, ModalidadIVA, Funcion) VALUES (0, '', 'Albaranes'), "
             "(1, 'IVA Incluido', 'Facturas')");
    Parametro("SerieFacturacionAuto", 1);
    Crear();
    sink.Clear();
    sink.Script({"SI"});
    EXPECT_EQ(w->FacturarTicket("Ticket"), 0);
    EXPECT_TRUE(Mostrados().contains("¡No puede facturar un albarán \"IVA NO Incluido\" en una serie que sí lo es!"))
        << qPrintable(Mostrados().join('\n'));
    // A rectifying ticket needs a series of rectifying invoices.
    Ejecutar("UPDATE ALBARAN SET NumeroFacturaRectificada = '7' WHERE NumeroAlbaran = 10");
    sink.Clear();
    sink.Script({"SI"});
    EXPECT_EQ(w->FacturarTicket("Ticket"), 0);
    EXPECT_TRUE(Mostrados().contains("¡Debe existir al menos una serie con la Función de Facturas Rectificativas!"));
    Ejecutar("INSERT INTO SERIE (Codigo, ModalidadIVA, Funcion) VALUES (4, '', 'Facturas Rectificativas')");
    int elegidas = 0;
    w->ElegirSerieRectificativa = [&] {
        ++elegidas;
        return QVariant();
    };
    sink.Clear();
    sink.Script({"SI"});
    EXPECT_EQ(w->FacturarTicket("Ticket"), 0);
    EXPECT_EQ(elegidas, 1);
    // A ticket dated tomorrow, in an ordinary series.
    Ejecutar("UPDATE ALBARAN SET NumeroFacturaRectificada = '', Fecha = ? WHERE NumeroAlbaran = 10",
             {Reloj::Hoy().addDays(1).toString(Qt::ISODate)});
    Ejecutar("UPDATE SERIE SET ModalidadIVA = '' WHERE Codigo = 1");
    sink.Clear();
    sink.Script({"SI"});
    EXPECT_EQ(w->FacturarTicket("Ticket"), 0);
    EXPECT_TRUE(Mostrados().contains("¡No puede facturar un albarán con fecha posterior a la actual!"))
        << qPrintable(Mostrados().join('\n'));
}

TEST_P(CierreTicket, AnInvoicedTicketOffersACopyMarkedDuplicate)
{
    Ejecutar("UPDATE LALBARAN SET NumeroFactura = 77 WHERE NumeroAlbaran = 10");
    sink.Clear();
    sink.Script({"SI"});
    EXPECT_EQ(w->FacturarTicket("Ticket"), 77);
    EXPECT_TRUE(Mostrados().contains("Este ticket ya ha sido facturado. ¿Desea imprimir una copia?"));
    EXPECT_EQ(abiertas, QStringList({"TfFACTLFAC:Create"}));
    const TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
    EXPECT_EQ(s.DesdeFactura, 77);
    EXPECT_EQ(s.HastaFactura, 77);
    EXPECT_EQ(s.TipoDocumento, "Ticket");
    EXPECT_EQ(s.Opciones.MarcaAgua, "DUPLICADO");
    EXPECT_TRUE(s.DatosCobro.startsWith("Efectivo=")) << qPrintable(s.DatosCobro);
    InicializarFiltrosListadoFacturas();
}

} // namespace

INSTANTIATE_FOR_ENGINES(CierreTicket);
