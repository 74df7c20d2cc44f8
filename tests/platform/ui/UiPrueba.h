#pragma once
// Helpers of the window tests: an active window with a focused control, and acting on a modal
// window from a timer once it is on screen.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

inline bool MostrarActiva(QWidget* ventana)
{
    ventana->show();
    QApplication::setActiveWindow(ventana);
    ventana->activateWindow();
    return QTest::qWaitForWindowActive(ventana, 2000);
}

// Calls `accion` with the first visible top-level window named `nombre`, as soon as it exists
// (the caller then runs the modal loop that shows it). When no such window shows within 20
// seconds, the modal window that did show is closed, so that the test fails instead of hanging.
inline void CuandoAparezca(const QString& nombre, std::function<void(QWidget*)> accion)
{
    auto* reloj = new QTimer;
    reloj->setInterval(10);
    auto inicio = std::make_shared<QElapsedTimer>();
    inicio->start();
    QObject::connect(reloj, &QTimer::timeout, [reloj, nombre, accion, inicio] {
        if (inicio->elapsed() > 20000) {
            reloj->stop();
            reloj->deleteLater();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == nombre && w->isVisible()) {
                reloj->stop();
                reloj->deleteLater();
                accion(w);
                return;
            }
        }
    });
    reloj->start();
}
