// The terminal parameters window on a real company database, driven offscreen.
#include "PuntoVentaFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "pos/windows/TfPUNTPARA.h"
#include "sales/engine/TMDFacturacion.h"

#include <QLabel>
#include <QPointer>
#include <QSplitter>

namespace
{

// Each test creates the window itself, after writing the rows it wants found, because the
// constructor already works on the database.
class VentanaParametrosPunto : public PuntoVentaTest
{
protected:
    void SetUp() override
    {
        PuntoVentaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"SERIE", "AGRPCION", "CUENTA"})
            Tabla(QString::fromLatin1(t));
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so this also serves when the window is already
        // gone. The registry entry is cleared after the window, which refreshes the registered
        // module on closing, and before the base fixture ends.
        delete ventana.data();
        TRegistroModulos::Instance().Instancia("TMDPuntoVenta") = nullptr;
        PuntoVentaTest::TearDown();
    }
    // Codes every check finds: agent 1, grouping "T1", customers 1 to 3, account "570".
    void CodigosValidos()
    {
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Luis')");
        Ejecutar("INSERT INTO AGRPCION (Codigo, Descripcion) VALUES ('T1', 'Tickets')");
        // The name shown for such a customer is its number: "2" for customer 2.
        for (int c : {1, 2, 3})
            Cliente(c);
        Ejecutar("INSERT INTO CUENTA (Codigo, Titulo) VALUES ('570', 'Caja')");
    }
    // The row's codes set to those CodigosValidos wrote.
    void CamposValidos()
    {
        // Table1 must already be in edit when this is called. The three usual customers may
        // repeat, so customer 1 serves for all of them.
        Campo("AgenteHabitual", 1);
        Campo("TipoAgrupacionTickets", "T1");
        for (const char* c : {"CodigoClienteHabitual1", "CodigoClienteHabitual2", "CodigoClienteHabitual3"})
            Campo(c, 1);
    }
    void Campo(const char* columna, const QVariant& valor)
    {
        // Numbers and texts both enter as text, as if typed: 1 becomes "1", and an empty text
        // leaves the code empty.
        ventana->Table1->FieldByName(columna)->SetAsString(valor.toString());
    }
    // A guarded pointer, because closing the window can destroy it: it turns null by itself and
    // TearDown does not delete twice.
    QPointer<TfPUNTPARA> ventana;
};

TEST_P(VentanaParametrosPunto, AFreshCompanyGetsTheFactoryRowAndNoSeries)
{
    ventana = new TfPUNTPARA();
    EXPECT_EQ(ventana->windowTitle(), "Parámetros de Terminal Punto Venta");
    // No save was asked for: creating the window is enough to write the single row.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARAPUNT").toInt(), 1);
    // The values are checked by position, f[0] being ListarTicketAutomatico and f[14]
    // AgenteHabitual, so a column added in the middle shifts the expectations after it.
    const TSqlResult r = Empresa().Execute(
        "SELECT ListarTicketAutomatico, ListarCobroAutomatico, ListarPagoAutomatico, SolicitarAgente, TieneCajon, "
        "SecuenciaActivacionCajon, SecuenciaActDisplay, SecuenciaDesDisplay, PuertoImpresora, VelocidadImpresora, "
        "ParidadImpresora, BitsStopImpresora, BitsDatosImpresora, TieneDisplay, AgenteHabitual FROM PARAPUNT");
    // Fatal on purpose: the next line takes the first row, which must exist.
    ASSERT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
    const QVector<QVariant>& f = r.rows[0];
    EXPECT_EQ(f[0].toString(), "SI");
    EXPECT_EQ(f[1].toString(), "NO");
    EXPECT_EQ(f[2].toString(), "SI");
    EXPECT_EQ(f[3].toString(), "NO");
    EXPECT_EQ(f[4].toString(), "NO");
    EXPECT_EQ(f[5].toString(), "27,80,00");
    EXPECT_EQ(f[6].toString(), "27,64");
    EXPECT_EQ(f[7].toString(), "27,35");
    EXPECT_EQ(f[8].toString(), "COM2");
    EXPECT_EQ(f[9].toDouble(), 4800);
    EXPECT_EQ(f[10].toString(), "Ninguna");
    EXPECT_EQ(f[11].toInt(), 2);
    EXPECT_EQ(f[12].toInt(), 8);
    EXPECT_EQ(f[13].toString(), "NO");
    EXPECT_EQ(f[14].toInt(), 0);
    // Without series in the sales parameters the usual series is not edited.
    EXPECT_FALSE(ventana->Control("SerieHabitual")->isEnabled());
    ASSERT_NE(ventana->Control("PuertoCajon"), nullptr);
    ASSERT_NE(ventana->Control("PantallaModoPLU"), nullptr);
    // Writing the factory row is silent.
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

TEST_P(VentanaParametrosPunto, CodesAreCheckedAndShowTheirNames)
{
    CodigosValidos();
    ventana = new TfPUNTPARA();
    ventana->Table1->Edit();
    Campo("AgenteHabitual", 1);
    Campo("TipoAgrupacionTickets", "T1");
    Campo("CodigoClienteHabitual1", 1);
    Campo("CodigoClienteHabitual2", 2);
    Campo("CodigoClienteHabitual3", 3);
    // The one code without a row in its table. It shows an empty name at once and is refused only
    // on saving.
    Campo("CodigoCuentaCaja", "999");
    EXPECT_EQ(ventana->NombreMostrado("AgenteHabitual"), "Luis");
    EXPECT_EQ(ventana->NombreMostrado("CodigoClienteHabitual2"), "2");
    EXPECT_EQ(ventana->NombreMostrado("CodigoCuentaCaja"), "");
    ventana->pbGrabarClick();
    EXPECT_EQ(Mostrados(), QStringList{"El Código de Cuenta de Caja introducido no es válido"});
    // Still the factory zero: agent 1 was valid, but one bad code keeps the whole row from being
    // written.
    EXPECT_EQ(Leer("SELECT AgenteHabitual FROM PARAPUNT").toInt(), 0);
    ASSERT_FALSE(ventana.isNull());

    // An empty cash account passes.
    sink.Clear();
    // Edit is not called again: the refused save left the row in edit with the other codes as
    // typed, so correcting the account is enough.
    Campo("CodigoCuentaCaja", "");
    ventana->pbGrabarClick();
    EXPECT_EQ(Leer("SELECT AgenteHabitual FROM PARAPUNT").toInt(), 1);
    // Only the refusals of a code are ruled out here; other messages may be shown.
    for (const QString& m : Mostrados())
        EXPECT_FALSE(m.contains("no es válido")) << qPrintable(m);
}

TEST_P(VentanaParametrosPunto, EmptyCodesAreCheckedLikeAnyOther)
{
    ventana = new TfPUNTPARA();
    ventana->Table1->Edit();
    ventana->pbGrabarClick();
    // One press reports the five codes together, in this order, so the checks do not stop at the
    // first failure. The empty cash account and the series, which is disabled here, are not among
    // them.
    EXPECT_EQ(Mostrados(), (QStringList{"El Código de Agente introducido no es válido",
                                        "El Código de Tipo de Agrupación introducido no es válido",
                                        "El Código de Cliente 1 introducido no es válido",
                                        "El Código de Cliente 2 introducido no es válido",
                                        "El Código de Cliente 3 introducido no es válido"}));
}

TEST_P(VentanaParametrosPunto, ClosingRefreshesTheModulesRow)
{
    CodigosValidos();
    // The module is created before the window, when PARAPUNT has no row yet.
    TMDPuntoVenta& m = Crear();
    TRegistroModulos::Instance().Instancia("TMDPuntoVenta") = &m;
    ventana = new TfPUNTPARA();
    // The window has written its row by now, but the module keeps what it read before, so the port
    // is still empty.
    EXPECT_EQ(m.Parametro("PuertoImpresora").toString(), "");
    ventana->Table1->Edit();
    Campo("AgenteHabitual", 1);
    Campo("TipoAgrupacionTickets", "T1");
    // The customers go in reverse order, so that reading back 3 for the first proves that the
    // saved row was taken.
    Campo("CodigoClienteHabitual1", 3);
    Campo("CodigoClienteHabitual2", 2);
    Campo("CodigoClienteHabitual3", 1);
    ventana->pbGrabarClick();
    ventana->close();
    // No event loop runs in the test, so a deletion posted by the closing has to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.Parametro("PuertoImpresora").toString(), "COM2");
    EXPECT_EQ(m.CodigoClienteHabitual(1), 3);
    // The worked-out settings wait for the module's next creation.
    EXPECT_EQ(m.CodigoClienteTickets, 0);
}

TEST_P(VentanaParametrosPunto, TheTicketTextsHaveTheirOwnSubPageHeaderAboveFooter)
{
    ventana = new TfPUNTPARA();
    auto* paginas = ventana->findChild<TPageControl*>("PageControl2");
    ASSERT_NE(paginas, nullptr);
    // Fatal, because the lines below reach into page 0.
    ASSERT_EQ(paginas->PageCount(), 1);
    EXPECT_EQ(paginas->Pages(0)->Caption(), "Textos");
    EXPECT_EQ(paginas->Pages(0)->PageControl(), paginas);
    EXPECT_EQ(ventana->PageControl1->tabText(4), "Configuración Ticket");
    auto* divisor = paginas->Pages(0)->findChild<QSplitter*>("SplitterTextos");
    ASSERT_NE(divisor, nullptr);
    ASSERT_EQ(divisor->count(), 2);
    EXPECT_EQ(divisor->orientation(), Qt::Vertical);
    // Asked as an ancestor and not as the direct parent, so containers between the splitter and
    // the memo do not matter.
    EXPECT_TRUE(divisor->widget(0)->isAncestorOf(ventana->Control("CabeceraTicket")));
    EXPECT_TRUE(divisor->widget(1)->isAncestorOf(ventana->Control("PieTicket")));
    EXPECT_EQ(divisor->widget(0)->findChild<QLabel*>()->text(), "Cabecera");
    EXPECT_EQ(divisor->widget(1)->findChild<QLabel*>()->text(), "Pie");
    // The memos still edit the row.
    ventana->Table1->Edit();
    // The bar is part of the stored text: the value read back at the end still holds it.
    Campo("CabeceraTicket", "Tienda|Calle Mayor");
    // The codes can be written this late because the save looks them up in their tables when it is
    // pressed.
    CodigosValidos();
    CamposValidos();
    ventana->pbGrabarClick();
    EXPECT_EQ(Leer("SELECT CabeceraTicket FROM PARAPUNT").toString(), "Tienda|Calle Mayor");
}

// With series in the sales parameters the usual series is edited, named and checked.
TEST_P(VentanaParametrosPunto, WithSeriesTheUsualSeriesIsEditedAndChecked)
{
    for (const char* t : {"PARAGENE", "PARAFACT", "MONEDA"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'SI')");
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion) VALUES (2, 'Mostrador')");
    // A local object whose address goes into the registry. The window and the entry must both be
    // gone before it leaves scope, which the last two lines see to; TearDown clears only the other
    // module.
    TMDFacturacion facturacion(nullptr, sesion->Database);
    facturacion.RefrescarParametros();
    TRegistroModulos::Instance().Instancia("TMDFacturacion") = &facturacion;
    CodigosValidos();
    ventana = new TfPUNTPARA();
    EXPECT_TRUE(ventana->Control("SerieHabitual")->isEnabled());
    ventana->Table1->Edit();
    CamposValidos();
    // Only series 2 exists, so 9 has no name and stops the save.
    Campo("SerieHabitual", 9);
    EXPECT_EQ(ventana->NombreMostrado("SerieHabitual"), "");
    ventana->pbGrabarClick();
    EXPECT_EQ(Mostrados(), QStringList{"El Código de Serie introducido no es válido"});
    EXPECT_EQ(Leer("SELECT AgenteHabitual FROM PARAPUNT").toInt(), 0);

    sink.Clear();
    Campo("SerieHabitual", 2);
    EXPECT_EQ(ventana->NombreMostrado("SerieHabitual"), "Mostrador");
    // The look-up offers the series too.
    ventana->Buscar = [](const QString& tabla) { return tabla == "SERIE" ? QVariant(2) : QVariant(); };
    // Emptied first, so that the 2 found afterwards can only have come from the look-up.
    Campo("SerieHabitual", "");
    ventana->BuscarDatosDBEdit(ventana->Control("SerieHabitual"));
    // Trimmed because the field's text may carry blanks around the number.
    EXPECT_EQ(ventana->Table1->FieldByName("SerieHabitual")->AsString().trimmed(), "2");
    ventana->pbGrabarClick();
    EXPECT_EQ(Leer("SELECT SerieHabitual FROM PARAPUNT").toInt(), 2);
    for (const QString& m : Mostrados())
        EXPECT_FALSE(m.contains("no es válido")) << qPrintable(m);
    // Deleted here and not left to TearDown, which would run after facturacion has been destroyed.
    delete ventana.data();
    TRegistroModulos::Instance().Instancia("TMDFacturacion") = nullptr;
}

// Runs the tests above once for each engine.
INSTANTIATE_FOR_ENGINES(VentanaParametrosPunto);

} // namespace
