// The program's entry: reads the start-up configuration and command line, then shows the
// main window and runs the message loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvelo"));

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Tarvelo"));
    ventana.resize(1024, 700);
    ventana.show();
    return app.exec();
}
