// The cost simulation window driven as real widgets on both engines: a new window costs the
// first article, the article master's way in, the route picked and listed, the row filter,
// the checks of the quantity and activity, the alternative chosen from the popup, and the route
// text simulated once typing pauses.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODVSUP.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace
{

// Each test starts with the window already open on article A and its first simulation done, so
// counts of simulations and messages are relative to that state. The helpers address grid rows,
// which are fewer than the result rows when a filter hides some.
class VentanaSimulacion : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it is
        // tested again here before the modules are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& registro = TRegistroModulos::Instance();
        // The registry is given raw pointers to modules the fixture owns. They go in before the
        // window is created and are set back to null in TearDown.
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        ParametroProduccion("ActividadStandard", 100);
        for (const char* a : {"A", "B", "C", "R"})
            Articulo(QString::fromLatin1(a));
        // The lot of 25 differs from the window's quantity of 1, so the first test can tell
        // whether opening B changes the quantity.
        Ejecutar("UPDATE ARTICULO SET LoteOptimo = 25 WHERE Codigo = 'B'");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, Abreviatura, TarifaCTS, TarifaCVS) "
                 "VALUES ('CNC', 'Torno CNC', 'TOR', 10, 20)");
        // A: component C and operation 10 (1 h at 10) with an alternative (2 h at 10).
        Componente("A", "", 10, "C");
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, "
                 "UnidadTiempo, TiempoEjecucionPrev, Descripcion) VALUES ('A', '', 10, 'Interna', 'CNC', 'Horas', 1, "
                 "'Tornear')");
        Ejecutar("INSERT INTO OPERALT (CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, TipoOperacion, "
                 "CodigoProceso, UnidadTiempo, TiempoEjecucionPrev, Descripcion) VALUES ('A', '', 10, 1, 'Interna', "
                 "'CNC', 'Horas', 2, 'Tornear lento')");
        // Three routes for one article, the empty code among them, give the route list an order to
        // prove and a standard route to pick.
        for (const char* r : {"", "X", "Y"})
            Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion) VALUES ('R', ?, 'r')",
                     {QString::fromLatin1(r)});
        RegistrarMaestrosProduccion();
        // Messages of the data loading are dropped here, so whatever the sink holds afterwards
        // comes from opening the window.
        sink.Clear();
        // The window is made by class name through the registry, as the program does it. The cast
        // gives null if the name yields another type, and the assertion below then ends the
        // set-up.
        w.reset(qobject_cast<TfPRODVSUP*>(TRegistroClases::Instance().CrearVentana("TfPRODVSUP", nullptr)));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is destroyed while the registry still points at live modules, and the
        // pointers are cleared before the base tear-down. This also runs after a skipped set-up,
        // where w is null and the reset does nothing.
        w.reset();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        RutaProduccionTest::TearDown();
    }
    // As the article master opens it.
    void AbrirComoMaestro(const QString& codigo)
    {
        // The edit and the handler are reached by object name and slot name rather than through
        // members. Renaming either one still compiles and shows up only when the test runs.
        w->findChild<QLineEdit*>("EditCodigoArticulo")->setText(codigo);
        QMetaObject::invokeMethod(w.get(), "pbAplicarClick");
    }
    int Filas() const { return w->DBGrid1->model()->rowCount(); }
    // The grid row showing the first result row that matches.
    int FilaDe(const std::function<bool(const TFilaSimulacion&)>& Cumple) const
    {
        // FilaVista translates a grid row into its result row and may give null, which is passed
        // over. The answer is a grid row that Elegir and AspectoFila accept, or -1 when nothing
        // matches, so callers whose row may be missing check it.
        for (int i = 0; i < Filas(); ++i)
            if (const TFilaSimulacion* f = w->FilaVista(i); f && Cumple(*f))
                return i;
        return -1;
    }
    // Makes the row current, which the popup and the change of alternative work from, so it is
    // called before either of them.
    void Elegir(int fila) { w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(fila, 0)); }
    std::unique_ptr<TfPRODVSUP> w;
};

TEST_P(VentanaSimulacion, ANewWindowCostsTheFirstArticle)
{
    EXPECT_EQ(w->Caption(), "Simulación de Costos por Pantalla");
    EXPECT_EQ(w->EditCodigoArticulo->text(), "A");
    EXPECT_EQ(w->EditDescripcion->text(), "A");
    EXPECT_EQ(w->EditCantidad->text(), "1");
    EXPECT_EQ(w->EditActividad->text(), "100");
    EXPECT_EQ(w->Simulaciones(), 1);
    // Root, component, operation, its description, the alternative and its description.
    EXPECT_EQ(w->Resultado().Filas.size(), 6);
    EXPECT_EQ(Filas(), 6);
    EXPECT_TRUE(sink.Shown().isEmpty());
    // One hour at the rate of 10 gives 10; the alternative's two hours are listed but not added.
    EXPECT_EQ(w->PanelCostoEjecucion->text(), "10");
    // With a quantity of 1, the unit cost and the total must be the same text.
    EXPECT_EQ(w->PanelCostoUnitario->text(), w->PanelCostoTotal->text());
    EXPECT_TRUE(w->AspectoFila(0).Negrita);
    // The article master's way in: an optimum lot of 25 does not replace the quantity typed.
    AbrirComoMaestro("B");
    EXPECT_EQ(w->EditDescripcion->text(), "B");
    EXPECT_EQ(w->EditCantidad->text(), "1");
    AbrirComoMaestro("ZZ");
    EXPECT_TRUE(MensajeMostrado("¡No existe el artículo!"));
}

TEST_P(VentanaSimulacion, TheStandardRouteIsPickedAndTheListDescends)
{
    AbrirComoMaestro("R");
    EXPECT_EQ(w->CodigoRuta->currentText(), "");
    // The list is read after the drop-down handler has run, and the last check shows that filling
    // it leaves the chosen empty route in place.
    w->CodigoRutaDropDown();
    QStringList lista;
    for (int i = 0; i < w->CodigoRuta->count(); ++i)
        lista << w->CodigoRuta->itemText(i);
    EXPECT_EQ(lista, (QStringList{"Y", "X", ""}));
    EXPECT_EQ(w->CodigoRuta->currentText(), "");
}

TEST_P(VentanaSimulacion, HidingOperationsKeepsTheTotals)
{
    const QString total = w->PanelCostoTotal->text();
    // Hiding the operations also unchecks and disables the alternatives, leaving the root and the
    // component: 6 rows become 2. Showing them again brings back all 6, so the alternatives' check
    // is restored too. Hiding just the alternatives then removes the alternative and its
    // description, leaving 4.
    w->VerOperaciones->click();
    EXPECT_FALSE(w->VerOpAlternativas->isChecked());
    EXPECT_FALSE(w->VerOpAlternativas->isEnabled());
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(w->PanelCostoTotal->text(), total);
    w->VerOperaciones->click();
    EXPECT_TRUE(w->VerOpAlternativas->isEnabled());
    EXPECT_EQ(Filas(), 6);
    w->VerOpAlternativas->click();
    EXPECT_EQ(Filas(), 4);
}

TEST_P(VentanaSimulacion, ActivityAndQuantityAreChecked)
{
    struct Caso
    {
        const char* cantidad;
        const char* actividad;
        const char* aviso; // null: accepted
    };
    // Each case sets both fields, so none depends on the one before. The activity refuses a
    // fraction, while the quantity accepts 2,5 with a decimal comma.
    const Caso casos[] = {{"1", "1.5", "¡El valor de Actividad es incorrecto! Repita por favor."},
                          {"x", "100", "¡El valor de Cantidad es incorrecto! Repita por favor."},
                          {"2,5", "100", nullptr}};
    for (const Caso& c : casos) {
        sink.Clear();
        const int antes = w->Simulaciones();
        w->EditCantidad->setText(QString::fromUtf8(c.cantidad));
        w->EditActividad->setText(QString::fromUtf8(c.actividad));
        w->pbAplicarClick();
        if (c.aviso) {
            EXPECT_TRUE(MensajeMostrado(QString::fromUtf8(c.aviso))) << c.aviso;
            // The count proves that a refused value stops the click before anything is simulated,
            // not merely that a warning appears.
            EXPECT_EQ(w->Simulaciones(), antes);
        } else {
            EXPECT_TRUE(sink.Shown().isEmpty());
            EXPECT_EQ(w->Simulaciones(), antes + 1);
        }
    }
}

TEST_P(VentanaSimulacion, ThePopupChoosesAnAlternativeAndTheMainRowRestoresIt)
{
    const QString total = w->PanelCostoTotal->text();
    struct Caso
    {
        std::function<bool(const TFilaSimulacion&)> fila;
        bool habilitado;
    };
    // In order: the component at sequence 10, a description row without level or code, the
    // operation's main row, and the alternative's row. A choice makes sense for the last two, so
    // the menu entry is enabled just there.
    const Caso casos[] = {
        {[](const TFilaSimulacion& f) { return !f.Nivel.isEmpty() && f.NumeroSecuencia == 10; }, false},
        {[](const TFilaSimulacion& f) { return f.Nivel.isEmpty() && f.Codigo.isEmpty(); }, false},
        {[](const TFilaSimulacion& f) { return f.Nivel.isEmpty() && f.OpAlternativa.isEmpty() && !f.Codigo.isEmpty(); },
         true},
        {[](const TFilaSimulacion& f) { return f.OpAlternativa == "1" && !f.Descripcion.isEmpty(); }, true},
    };
    for (const Caso& c : casos) {
        const int fila = FilaDe(c.fila);
        ASSERT_GE(fila, 0);
        Elegir(fila);
        // The handler sets the entry's state from the current row, so it must run after each
        // selection and before the state is read.
        w->PopupMenu2Popup();
        EXPECT_EQ(w->CambiarOpAlternativa->Enabled(), c.habilitado) << fila;
    }
    const int principal =
        FilaDe([](const TFilaSimulacion& f) { return f.Nivel.isEmpty() && f.OpAlternativa.isEmpty() && !f.Codigo.isEmpty(); });
    const int alternativa =
        FilaDe([](const TFilaSimulacion& f) { return f.OpAlternativa == "1" && f.Codigo.contains("(Alt 1) /"); });
    // Green marks the main operation while it is in use and grey the one not in use. After the
    // choice the alternative turns red and the main row grey.
    EXPECT_EQ(w->AspectoFila(principal).Color, QColor(0, 128, 0));
    EXPECT_EQ(w->AspectoFila(alternativa).Color, QColor(192, 192, 192));
    const int simulaciones = w->Simulaciones();
    Elegir(alternativa);
    w->CambiarOpAlternativaClick();
    // Choosing an alternative changes the costs without counting as a new simulation: two hours at
    // 10 replace one, so 20 is shown. The grid also stays on the chosen row.
    EXPECT_EQ(w->Simulaciones(), simulaciones);
    EXPECT_EQ(w->PanelCostoEjecucion->text(), "20");
    EXPECT_EQ(w->AspectoFila(alternativa).Color, QColor(255, 0, 0));
    EXPECT_EQ(w->AspectoFila(principal).Color, QColor(192, 192, 192));
    EXPECT_EQ(w->DBGrid1->FilaVistaActual(), alternativa);
    // An option change keeps the choice; Apply forgets it.
    w->IncluirDefectuosas->click();
    EXPECT_EQ(w->PanelCostoEjecucion->text(), "20");
    Elegir(principal);
    w->CambiarOpAlternativaClick();
    EXPECT_EQ(w->PanelCostoTotal->text(), total);
    // The alternative is chosen once more so that Apply has a choice to forget; otherwise the
    // empty list would prove nothing.
    Elegir(alternativa);
    w->CambiarOpAlternativaClick();
    w->pbAplicarClick();
    EXPECT_TRUE(w->ListaOpAlternativas.isEmpty());
    EXPECT_EQ(w->PanelCostoTotal->text(), total);
}

TEST_P(VentanaSimulacion, TheRouteTextIsSimulatedOnceTypingPauses)
{
    const int antes = w->Simulaciones();
    // Two edits in a row end at the same empty text, yet they start the timer and simulate nothing
    // by themselves.
    w->CodigoRuta->setEditText("X");
    w->CodigoRuta->setEditText("");
    EXPECT_EQ(w->Simulaciones(), antes);
    EXPECT_TRUE(w->TemporizadorRuta->isActive());
    // A zero interval makes the timer fire in the next pass of events instead of after the real
    // pause. Both edits together then cost one simulation, and the timer does not run on.
    w->TemporizadorRuta->setInterval(0);
    w->TemporizadorRuta->start();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(w->Simulaciones(), antes + 1);
    EXPECT_FALSE(w->TemporizadorRuta->isActive());
}

TEST_P(VentanaSimulacion, ASelfContainingStructureAsksAndStops)
{
    // C now contains itself, so unfolding A would never end. The scripted "SI" answers the
    // question by stopping, which leaves the result marked as interrupted, the grid empty and no
    // override cursor behind.
    Componente("C", "", 10, "C");
    sink.Script({"SI"});
    AbrirComoMaestro("A");
    EXPECT_TRUE(MensajeMostrado(TSimulacionCostos::kPreguntaInfinito));
    EXPECT_TRUE(w->Resultado().Interrumpida);
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_FOR_ENGINES(VentanaSimulacion);

} // namespace
