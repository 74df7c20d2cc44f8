#pragma once
// Helpers of the window tests: an active window with a focused control, and acting on a window
// (usually a modal one) from a timer once it is on screen.
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

inline bool MostrarActiva(QWidget* ventana)
{
    ventana->show();
    QApplication::setActiveWindow(ventana);
    ventana->activateWindow();
    return QTest::qWaitForWindowActive(ventana, 60000);
}

// How long an action waits for its window, and a window the action should have closed stays
// open, before the test fails: far beyond what a loaded machine takes, and well within the
// deadline of the whole test.
inline constexpr int kPlazoVentanaMs = 60000;

// A deadline: a window the action should have closed and did not would keep its modal loop
// (and the test) waiting for ever. The watch ends as soon as the window hides, so a window
// the program keeps and shows again later (the calculator) is not blamed for this showing.
inline void VigilarCierre(QWidget* ventana, const std::string& nombre)
{
    auto* vigia = new QTimer(ventana);
    auto inicio = std::make_shared<QDeadlineTimer>(kPlazoVentanaMs);
    vigia->setInterval(50);
    QObject::connect(vigia, &QTimer::timeout, [vigia, ventana, inicio, nombre] {
        if (!ventana->isVisible()) {
            vigia->stop();
            vigia->deleteLater();
        } else if (inicio->hasExpired()) {
            vigia->stop();
            vigia->deleteLater();
            ADD_FAILURE() << "the window " << nombre << " was still open "
                          << kPlazoVentanaMs / 1000 << " s after the test's action";
            ventana->close();
        }
    });
    vigia->start();
}

// The actions still waiting for their window. A test that ends with one waiting fails: that
// action's checks never ran. A waiting action never outlives its test either, so it cannot act
// on (or fail) a later test's window.
class TAccionesPendientes : public ::testing::EmptyTestEventListener
{
public:
    // The one list of the program, listening to the end of every test from its first use.
    static TAccionesPendientes& Lista()
    {
        static TAccionesPendientes* lista = [] {
            auto* l = new TAccionesPendientes;
            ::testing::UnitTest::GetInstance()->listeners().Append(l); // GoogleTest owns it
            return l;
        }();
        return *lista;
    }

    void Anotar(QTimer* accion, std::string nombre) { m_pendientes.push_back({accion, std::move(nombre)}); }

    // Stops an action: it waits no more.
    static void Terminar(QTimer* accion)
    {
        accion->stop();
        accion->deleteLater();
    }

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        // After every other part of the test: the failure is the test's (GoogleTest tells the
        // listeners appended last first, before its printer writes the test's result).
        const auto pendientes = std::exchange(m_pendientes, {});
        for (const auto& [accion, nombre] : pendientes) {
            if (!accion || !accion->isActive())
                continue;
            Terminar(accion);
            if (!info.result()->Skipped())
                ADD_FAILURE() << "the window " << nombre
                              << " never showed before the test ended: its action never ran";
        }
    }

private:
    std::vector<std::pair<QPointer<QTimer>, std::string>> m_pendientes;
};

// Runs `accion` on the first visible top-level window that `es` accepts, as soon as it shows
// (the caller then usually runs the modal loop that shows it). A window that does not show
// within the deadline fails the test and the modal window showing instead (if any) is closed,
// so that the test ends instead of hanging; so does the end of the test with the action still
// waiting. `nombre` names the window in the failures.
inline QPointer<QTimer> AlAparecer(std::function<bool(QWidget*)> es,
                                   std::function<void(QWidget*)> accion, std::string nombre)
{
    auto* timer = new QTimer;
    auto plazo = std::make_shared<QDeadlineTimer>(kPlazoVentanaMs);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, es, accion, plazo, nombre] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && es(w)) {
                TAccionesPendientes::Terminar(timer);
                QPointer<QWidget> ventana(w);
                accion(w);
                if (ventana)
                    VigilarCierre(ventana, nombre);
                return;
            }
        }
        if (plazo->hasExpired()) {
            TAccionesPendientes::Terminar(timer);
            ADD_FAILURE() << "the window " << nombre << " did not show within "
                          << kPlazoVentanaMs / 1000 << " s";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
    TAccionesPendientes::Lista().Anotar(timer, nombre);
    return timer;
}

// The same for the window whose object name is `nombre`.
inline QPointer<QTimer> CuandoAparezca(const QString& nombre, std::function<void(QWidget*)> accion)
{
    return AlAparecer([nombre](QWidget* w) { return w->objectName() == nombre; },
                      std::move(accion), nombre.toStdString());
}

// Stops an action that is no longer expected (the window must not show).
inline void Descartar(QPointer<QTimer> timer)
{
    if (timer)
        TAccionesPendientes::Terminar(timer);
}
