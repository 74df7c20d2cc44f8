#pragma once
// The program's application object. An exception that no code caught and that reaches the
// place where events are dispatched never ends the program: it is shown (the silent EAbort is
// not), the event that raised it counts as handled and the windows stay usable. The program and
// the window tests run under it.

#include <QApplication>
#include <functional>

class TAplicacion : public QApplication
{
    Q_OBJECT
public:
    TAplicacion(int& argc, char** argv);
    ~TAplicacion() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an exception no code caught (receiver of the event, its text). The framework
    // installs its translating handler; by default the text is shown as a warning.
    static std::function<void(QObject* Receptor, const QString& Texto)>& ManejadorExcepciones();

    // Turns an exception raised by the code of an event into its message: nothing for the
    // silent EAbort, the handler's message for any other. For places that catch themselves.
    static void MostrarExcepcion(QObject* Receptor, std::exception_ptr Excepcion);
};
