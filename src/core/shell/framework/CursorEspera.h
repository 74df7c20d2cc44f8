#pragma once
// The hourglass while a long step runs: shown on construction, restored on destruction, so
// every way out of the step (return, exception) gives the cursor back. Without a GUI
// application (batch runs, tests) it does nothing. Another shape serves the same way: the arrow
// while a report waits for the user in the middle of a long step.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class TCursorEspera {
public:
    explicit TCursorEspera(Qt::CursorShape Forma = Qt::WaitCursor)
    {
        m_activo = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (m_activo)
            QGuiApplication::setOverrideCursor(QCursor(Forma));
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
