// The program's entry: reads the start-up configuration and command line, creates the
// framework form (which connects the general and model databases, creating them on first
// start), then shows the main window and runs the message loop.
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>

namespace
{
// Messages shown before the framework's own message window exists: plain message boxes.
class TMensajesEnVentana : public TMessageSink
{
public:
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                 bool masked) override
    {
        const QString titulo = QApplication::applicationDisplayName();
        if (kind == QLatin1String("C")) {
            const auto porDefecto =
                defaultAnswer == QLatin1String("NO") ? QMessageBox::No : QMessageBox::Yes;
            const auto respuesta = QMessageBox::question(
                nullptr, titulo, text, QMessageBox::Yes | QMessageBox::No, porDefecto);
            return respuesta == QMessageBox::Yes ? QStringLiteral("SI") : QStringLiteral("NO");
        }
        if (kind == QLatin1String("P")) {
            const auto modo = masked ? QLineEdit::Password : QLineEdit::Normal;
            return QInputDialog::getText(nullptr, titulo, text, modo, defaultAnswer);
        }
        if (kind == QLatin1String("E"))
            QMessageBox::critical(nullptr, titulo, text);
        else if (kind == QLatin1String("A"))
            QMessageBox::warning(nullptr, titulo, text);
        else
            QMessageBox::information(nullptr, titulo, text);
        return {};
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The application name also names the per-user data folder (~/.local/share/Tarvelo).
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvelo"));

    TMensajesEnVentana mensajes;
    TMensajeria::Instance().SetSink(&mensajes);

    LeerConfiguracionInicio(QStringLiteral("AnularModalidadCoat=NO"));

    // Hidden; it lives until the program ends. A failure to start has been shown already.
    TfGENEINIC marco;
    marco.setWindowTitle(QStringLiteral("Inicialización (General)"));
    marco.FormCreate(&marco);
    if (!marco.InicioCorrecto) {
        TMensajeria::Instance().SetSink(nullptr);
        return 1;
    }

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Tarvelo"));
    ventana.resize(1024, 700);
    ventana.show();
    const int resultado = app.exec();
    TMensajeria::Instance().SetSink(nullptr);
    return resultado;
}
