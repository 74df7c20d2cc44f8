// The order window's actions on the whole order, its real buttons and popup item clicked under
// offscreen on both engines: closing, reopening and rescaling the order shown, ordering its
// external operation from the supplier, and making the current alternative effective, which
// shows once the rows are read again.
#include "production/ProduccionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/core/EnlacesProduccionCompras.h"
#include "production/core/windows/RegistroOrdenesFabricacion.h"
#include "production/core/ExportacionMES.h"
#include "production/core/windows/TfPRODORDE.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

namespace
{

// Presses the real buttons and popup items of a TfPRODORDE and checks the outcome in the tables,
// the edits and the datasets. SetUp leaves one open order, 12, with an external operation and an
// alternative to it. Each test opens the window on that order with Abrir and scripts the dialog
// answers in sink before the click that asks for them. The warehouse module and the link from
// purchasing to production are registered process-wide, so TearDown undoes both once the window is
// gone.
class VentanaAccionesOrden : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // A skip or failure in the base SetUp only returns from that function, so without this
        // check the tables would be touched on an engine that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDALT", "OBSORDEN", "PARTMAT", "INSPECC", "LINSPECC", "OPERARIO", "PROVEEDR",
                              "GCNTROL", "UTILLAJE", "NALMACEN", "BONO", "PARAPRIM", "INCIDENC", "PARTESIG",
                              "PARTMATE", "PARTELPC", "PARACCOM", "DIRRECEP", "PROVARTI", "PROVARTR", "PROVOPE",
                              "PROVOPER"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAPRIM (IdRegistro) VALUES (1)");
        Ejecutar("INSERT INTO PARACCOM (IdRegistro) VALUES (1)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda) VALUES (30, 'Taller', 1)");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (5, 'Ana')");
        Articulo("P");
        Orden(12);
        Ejecutar("UPDATE ORDEN SET Situacion = 'Abierta', Cantidad = 100");
        // For an 'Externa' operation CodigoProceso holds the supplier's code as text: '30' is the
        // PROVEEDR row above, and the purchase order is later expected for supplier 30.
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Cantidad, "
                 "TipoOperacion, CodigoProceso, CodigoOperacion, SituacionOrden) VALUES (12, 10, 'P', 10, 100, "
                 "'Externa', '30', 'OP', 'Abierta')");
        Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, CodigoOperacion, TipoOperacion, "
                 "CodigoProceso) VALUES (12, 10, 1, 'ALT', 'Interna', 'C1')");
        // The registry gets a bare pointer while almacen keeps the object, so the entry must be
        // cleared before the fixture goes.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        TMDCompras::ProduccionPrograma() =
            std::make_shared<TProduccionComprasProduccion>([this] { return produccion.get(); });
        RegistrarOrdenesFabricacion();
    }
    void TearDown() override
    {
        // The window goes first, while the modules it was opened with are still registered.
        w.reset();
        TMDCompras::ProduccionPrograma().reset();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ProduccionTest::TearDown();
    }
    void Abrir()
    {
        w = std::make_unique<TfPRODORDE>();
        w->show();
        QApplication::processEvents();
        ASSERT_TRUE(w->Table1->FindKey({12}));
        QApplication::processEvents();
    }
    void Pulsar(QPushButton* b, const QStringList& respuestas)
    {
        sink.Clear();
        sink.Script(respuestas);
        // QPushButton::click does nothing on a disabled button, so a disabled one has to fail here
        // rather than look like an action without effect.
        ASSERT_TRUE(b->isEnabled());
        b->click();
        QApplication::processEvents();
    }
    // Joins the texts of one kind of message in the order shown. Comparing the result with a
    // single text therefore also proves that no second message of that kind appeared.
    QString Mostrados(const QString& tipo)
    {
        QStringList t;
        for (const auto& e : sink.Shown())
            if (e.kind == tipo)
                t << e.text;
        return t.join('|');
    }
    std::unique_ptr<TfPRODORDE> w;
};

TEST_P(VentanaAccionesOrden, ClosingReopeningAndRescalingTheOrderShown)
{
    Abrir();
    // Finishing every operation: the operation bought outside gets operator 0.
    Pulsar(w->pbCerrar2_Operaciones, {"SI", "5", "", "NO"});
    // The empty third answer, where the next call gives a date, stops the action before any part
    // is written.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
    Pulsar(w->pbCerrar2_Operaciones, {"SI", "5", "05/03/2026", "NO"});
    EXPECT_EQ(Leer("SELECT CodigoOperario FROM PARTE").toInt(), 0);
    Pulsar(w->pbCerrar_Orden, {"SI", "5", "SI", "NO", "SI"});
    EXPECT_EQ(w->EditSituacion->text().trimmed(), "Cerrada");
    EXPECT_EQ(Leer("SELECT SituacionOrden FROM OORDEN").toString(), "Cerrada");
    EXPECT_EQ(QApplication::focusWidget(), w->pbSalir);
    Pulsar(w->pbAbrir_Orden, {"SI"});
    EXPECT_EQ(w->EditSituacion->text().trimmed(), "Abierta");
    // Halving: the window shows the new quantity and its operations'.
    Pulsar(w->pbEditar_CantidadLanzada, {"SI", "50", "SI"});
    EXPECT_EQ(w->EditCantidad->text().trimmed(), "50");
    // The operation follows the order in proportion: 100 pieces launched and 100 on the operation,
    // halved to 50, leave 50 on both.
    EXPECT_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 50);
}

TEST_P(VentanaAccionesOrden, OrderingTheCurrentOperationFromItsSupplier)
{
    Abrir();
    // On the header's tab only the message.
    Pulsar(w->pbGenerar_PedidoDeComprasAProveedor, {});
    EXPECT_EQ(Mostrados("I"), "Para realizar esta operación debe seleccionar una operación o un componente.");
    w->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    Pulsar(w->pbGenerar_PedidoDeComprasAProveedor, {"SI", "NO", "", "NO"});
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM PEDIDOC").toInt(), 30);
    // The purchase line points back to its origin as order/sequence, here order 12 and operation
    // 10.
    EXPECT_EQ(Leer("SELECT Destino FROM LPEDIDOC").toString(), "OF:12/10");
    EXPECT_EQ(Leer("SELECT Cantidad FROM LPEDIDOC").toDouble(), 100);
}

TEST_P(VentanaAccionesOrden, TheAlternativeItemWorksOnItsTabOnly)
{
    Abrir();
    for (int pagina : {0, 1, 2, 3}) {
        w->PageControl1->setCurrentIndex(pagina);
        QApplication::processEvents();
        EXPECT_EQ(w->HacerEfectivaOpAlternativa1->Enabled(), pagina == 3) << pagina;
    }
    w->PageControl1->setCurrentIndex(1);
    // Click is called although the item is disabled on this tab; the operation must still be 'OP'
    // afterwards.
    w->HacerEfectivaOpAlternativa1->Click();
    EXPECT_EQ(Leer("SELECT CodigoOperacion FROM OORDEN").toString(), "OP");
    w->PageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    sink.Clear();
    sink.Script({"SI"});
    w->HacerEfectivaOpAlternativa1->Click();
    EXPECT_EQ(Leer("SELECT CodigoOperacion FROM OORDEN").toString(), "ALT");
    // The codes are exchanged, not copied: 'ALT' moves to the operation and 'OP' takes its place
    // in the alternative.
    EXPECT_EQ(Leer("SELECT CodigoOperacion FROM OORDALT").toString(), "OP");
    // The window still holds the rows as they were; refreshed, it shows the exchange.
    EXPECT_EQ(w->Table2->FieldByName("CodigoOperacion")->AsString().trimmed(), "OP");
    w->Table2->Refresh();
    EXPECT_EQ(w->Table2->FieldByName("CodigoOperacion")->AsString().trimmed(), "ALT");
}

// The MES this window's export talks to: every record accepted but the order's, refused.
class TMESGuion : public TClienteMES
{
public:
    // Points to the test's own list and is not owned; it must be set before the first record is
    // sent, as GrabarDatosMES writes through it unchecked.
    QStringList* Tablas = nullptr;
    TRespuestaMES GrabarDatosMES(const TConfiguracionMES&, const QString& Tabla, const TColumnasMES&) override
    {
        *Tablas << Tabla;
        if (Tabla == "ManufacturingOrder")
            return {TRespuestaMES::Rechazado, QStringLiteral("Orden bloqueada")};
        return {};
    }
};

// "Exportar la Orden al MES" of the popup sends the order shown once confirmed, every record
// logged, and tells the MES's last answer; refused, nothing is sent.
TEST_P(VentanaAccionesOrden, TheOrderShownGoesToTheMES)
{
    for (const char* t : {"LOGMES", "GRANALIS", "GRANTAB"})
        Tabla(QString::fromLatin1(t));
    ParametroProduccion("CfgMES", "Company=C1\r\nUsuario=U1");
    Abrir();
    QStringList tablas;
    // The window asks this function for its client, so the names sent by whichever client it gets
    // end up in the one list.
    w->ClienteMES = [&tablas] {
        auto c = std::make_unique<TMESGuion>();
        c->Tablas = &tablas;
        return c;
    };
    sink.Clear();
    sink.Script({"NO"});
    w->ExportarOrdenMES1->Click();
    EXPECT_TRUE(tablas.isEmpty());
    sink.Clear();
    sink.Script({"SI"});
    w->ExportarOrdenMES1->Click();
    // The article, the order, its one operation.
    EXPECT_EQ(tablas, QStringList({"ManufacturingReference", "ManufacturingOrder", "ManufacturingPhase"}));
    // The refused order is logged too, and the phase after it is still sent: three log rows, one
    // of them 'Incorrecta'.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOGMES").toInt(), 3);
    EXPECT_EQ(Leer("SELECT Respuesta FROM LOGMES WHERE Situacion = 'Incorrecta'").toString(), "Orden bloqueada");
    // The count in the message covers the refused record as well. On failure the 'A' messages are
    // printed to show what was said instead.
    EXPECT_EQ(Mostrados("I"), "Se han enviado 3 registros al MES.") << qPrintable(Mostrados("A"));
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaAccionesOrden);
