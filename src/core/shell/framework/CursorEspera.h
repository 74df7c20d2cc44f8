#pragma once
// The hourglass while a long step runs: shown on construction, restored on destruction, so
// every way out of the step (return, exception) gives the cursor back. Without a GUI
// application (batch runs, tests) it does nothing.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class TCursorEspera {
public:
    TCursorEspera()
    {
        m_activo = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (m_activo)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TCursorEspera()
    {
        if (m_activo)
            QGuiApplication::restoreOverrideCursor();
    }
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;

private:
    bool m_activo = false;
};
