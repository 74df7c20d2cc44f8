// The launcher: reuse, restore and creation of area windows, tags, numbered instances, the
// activity log, closing by name and the program title of a menu path.
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace
{

class TfPRUEVENT : public TForm
{
public:
    explicit TfPRUEVENT(QWidget* parent = nullptr)
        : TForm(parent)
    {
        setObjectName(QStringLiteral("fPRUEVENT"));
        SetCaption(QStringLiteral("Ventana de prueba"));
        OnClose = [](QObject*, TCloseAction& a) { a = TCloseAction::caFree; };
    }
};

// Gives each test its own MDI area and activity log. The launcher reads its hooks from one shared
// environment, so the fixture swaps that environment in and out around every test.
class LanzadorProgramas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(800, 600);
        m_area->show();
        // The copy has to be taken before the hooks below are replaced, because TearDown puts it
        // back.
        m_anterior = EntornoLanzador();
        EntornoLanzador().Area = [this] { return m_area.get(); };
        // Each entry is the object name and the action joined by a colon, for example
        // "fPRUEVENT:Create", so a test can check which window was touched and how.
        EntornoLanzador().RegistrarAcceso = [this](QWidget* f, const QString& accion) {
            m_log << f->objectName() + QLatin1Char(':') + accion;
        };
        RegistrarClaseVentana<TfPRUEVENT>(QStringLiteral("TfPRUEVENT"));
    }
    void TearDown() override
    {
        TRegistroClases::Instance().Eliminar(QStringLiteral("TfPRUEVENT"));
        // Both hooks capture this fixture, so they are replaced before the area goes; whatever
        // runs while its windows are destroyed no longer reaches them.
        EntornoLanzador() = m_anterior;
        m_area.reset();
    }
    int Abiertas() const { return FormulariosHijos(m_area.get()).size(); }

    std::unique_ptr<QMdiArea> m_area;
    TEntornoLanzador m_anterior;
    QStringList m_log;
};

// Three calls with the same name yield one window and three log entries: the first creates it, the
// second shows it, and the third finds it minimized and restores it to wsNormal.
TEST_F(LanzadorProgramas, SegundaLlamadaMuestraOMaximizadaRestaura)
{
    TForm* f = nullptr;
    LlamarPrograma("TfPRUEVENT", f, "fPRUEVENT");
    ASSERT_NE(f, nullptr);
    TForm* primera = f;
    TForm* g = nullptr;
    LlamarPrograma("TfPRUEVENT", g, "fPRUEVENT");
    EXPECT_EQ(g, primera);
    primera->SetWindowState(wsMinimized);
    LlamarPrograma("TfPRUEVENT", g, "fPRUEVENT");
    EXPECT_EQ(g->WindowState(), wsNormal);
    EXPECT_EQ(Abiertas(), 1);
    EXPECT_EQ(m_log, QStringList({"fPRUEVENT:Create", "fPRUEVENT:Show", "fPRUEVENT:Restore"}));
}

TEST_F(LanzadorProgramas, CreateAbreOtraNumeradaYCierraLaPrimera)
{
    TForm* f = nullptr;
    LlamarPrograma("TfPRUEVENT", f, "fPRUEVENT");
    // QPointer turns null when the form is destroyed, so the deletion can be checked without
    // touching a dangling pointer; f itself is overwritten by the next call.
    QPointer<TForm> primera = f;
    LlamarPrograma("TfPRUEVENT", f, "fPRUEVENT", "Create");
    EXPECT_EQ(f->objectName(), "fPRUEVENT_1");
    // Deferred deletions wait for an event loop, which no test runs, so they are delivered by hand
    // before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primera.isNull());
    EXPECT_EQ(m_log.last(), "fPRUEVENT_1:Create");
    // A numbered instance does not answer to the plain name.
    EXPECT_FALSE(FormActivado("fPRUEVENT"));
    EXPECT_TRUE(FormActivado("fPRUEVENT_1"));
}

TEST_F(LanzadorProgramas, EtiquetasSeparanLosUsos)
{
    TForm* sinEtiqueta = nullptr;
    LlamarPrograma("TfPRUEVENT", sinEtiqueta, "fPRUEVENT");
    TForm* t2 = nullptr;
    // The open window does not carry tag 2, so it is not reused: a second one is created with Tag
    // set to 2, and the next call with the same options finds that one.
    LlamarPrograma("TfPRUEVENT", t2, "fPRUEVENT", "Show,Tag2");
    EXPECT_NE(t2, sinEtiqueta);
    EXPECT_EQ(t2->Tag, 2);
    TForm* otra = nullptr;
    LlamarPrograma("TfPRUEVENT", otra, "fPRUEVENT", "Show,Tag2");
    EXPECT_EQ(otra, t2);
    // With the untagged window gone, t2 is the only candidate left, so the last call must return
    // it rather than create another.
    sinEtiqueta->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without "Tag" any instance is accepted.
    TForm* cualquiera = nullptr;
    LlamarPrograma("TfPRUEVENT", cualquiera, "fPRUEVENT");
    EXPECT_EQ(cualquiera, t2);
}

// The empty log shows that an access is recorded only once the window exists, not when its
// creation is attempted.
TEST_F(LanzadorProgramas, ClaseNoRegistradaFallaSinRegistrar)
{
    TForm* f = nullptr;
    EXPECT_THROW(LlamarPrograma("TfNOEXISTE", f, "fNOEXISTE"), std::exception);
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(LanzadorProgramas, CerrarFormEsperaElRetardoPedido)
{
    // The wait handles the window's events: a timer due at once goes off during a wait and
    // stays pending when none is asked for, however slowly the machine runs.
    QObject contexto;
    bool atendido = false;
    // Clears the flag and queues a zero timer that sets it, so the flag tells whether events were
    // handled since this call.
    const auto vigilarEspera = [&] {
        atendido = false;
        QTimer::singleShot(0, &contexto, [&atendido] { atendido = true; });
    };
    TForm* f = nullptr;
    LlamarPrograma("TfPRUEVENT", f, "fPRUEVENT");
    vigilarEspera();
    EXPECT_EQ(CerrarForm(f, "Delay=0"), QString());
    EXPECT_FALSE(atendido) << "waited with no delay asked for";
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormActivado("fPRUEVENT"));
    TForm* g = nullptr;
    LlamarPrograma("TfPRUEVENT", g, "fPRUEVENT");
    vigilarEspera();
    QElapsedTimer reloj;
    reloj.start();
    // A delay that is not a number does not mean zero: the call still waits, by the check below at
    // least 490 ms, and handles events meanwhile.
    CerrarForm(g, "Delay=xx");
    EXPECT_GE(reloj.elapsed(), 490);
    EXPECT_TRUE(atendido);
}

// The title joins the parent's caption and the item's own, but a parent sitting directly on the
// menu bar is left out: Ventas, Facturas, Listado gives "Facturas Listado", while an entry right
// under Ventas keeps just its caption, ampersand included.
TEST(ExtraerCaptiondeArbol, TituloDesdeLaRutaDelMenu)
{
    TMainMenu menu;
    auto* ventas = new TMenuItem(&menu, "Ventas");
    menu.Items()->Add(ventas);
    auto* facturas = new TMenuItem(&menu, "Facturas");
    ventas->Add(facturas);
    auto* listado = new TMenuItem(&menu, "Listado");
    facturas->Add(listado);
    auto* directo = new TMenuItem(&menu, "Maestro de &Clientes");
    ventas->Add(directo);
    EXPECT_EQ(ExtraerCaptiondeArbol(listado), "Facturas Listado");
    EXPECT_EQ(ExtraerCaptiondeArbol(directo), "Maestro de &Clientes");
    EXPECT_EQ(ExtraerCaptiondeArbol(ventas), "Ventas");
    // Tag 102 on the parent drops its caption from the title.
    facturas->Tag = 102;
    EXPECT_EQ(ExtraerCaptiondeArbol(listado), "Listado");
    // With tag 101 the parent's caption is split at " > ": "Compras > Pedidos" puts "Pedidos" in
    // front of the item's caption and "Compras" in parentheses at the end.
    facturas->Tag = 101;
    facturas->SetCaption("Compras > Pedidos");
    EXPECT_EQ(ExtraerCaptiondeArbol(listado), "Pedidos Listado (Compras)");
    // An object that is not a menu item yields an empty string.
    QObject otro;
    EXPECT_EQ(ExtraerCaptiondeArbol(&otro), QString());
}

} // namespace
