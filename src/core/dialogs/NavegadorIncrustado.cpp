#include "core/dialogs/NavegadorIncrustado.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/EncriptadorXOQ.h"
#include "platform/ui/Form.h"

#include <QDesktopServices>
#include <QFileInfo>

#include <memory>

namespace
{

// A window of the web library created by class name; null when the library is not linked.
std::unique_ptr<TForm> VentanaWeb(const QString& Clase)
{
    auto& registro = TRegistroClases::Instance();
    if (!registro.TieneVentana(Clase))
        return nullptr;
    return std::unique_ptr<TForm>(registro.CrearVentana(Clase, nullptr));
}

void AbrirEnEscritorio(const QUrl& Direccion)
{
    if (ModuloDatos && Direccion.isLocalFile() && ModuloDatos->AbrirArchivoEscritorio)
        ModuloDatos->AbrirArchivoEscritorio(Direccion.toLocalFile());
    else if (ModuloDatos && !Direccion.isLocalFile())
        ModuloDatos->AbrirPaginaWeb(Direccion.toString());
    else
        QDesktopServices::openUrl(Direccion);
}

} // namespace

std::function<TNavegadorIncrustado*(QWidget* Padre)>& FabricaNavegadorIncrustado()
{
    static std::function<TNavegadorIncrustado*(QWidget*)> fabrica;
    return fabrica;
}

QUrl DireccionNavegable(const QString& Direccion)
{
    if (Direccion.startsWith(QLatin1Char('/')) || QFileInfo::exists(Direccion))
        return QUrl::fromLocalFile(QFileInfo(Direccion).absoluteFilePath());
    return QUrl::fromUserInput(Direccion);
}

void ShowWebBrowser(const QString& Direccion, const QString& Opciones)
{
    std::unique_ptr<TForm> ventana = VentanaWeb(QStringLiteral("TfGENEWEBB"));
    if (!ventana) {
        AbrirEnEscritorio(DireccionNavegable(Direccion));
        return;
    }
    QMetaObject::invokeMethod(ventana.get(), "Preparar", Q_ARG(QString, Direccion),
                              Q_ARG(QString, Opciones));
    ventana->ShowModal();
}

QString DireccionWebCRM(const QString& Url, const QString& CodigoDestinatario)
{
    // An address without scheme goes over TLS: the CRM page carries the recipient's code.
    QString direccion = Url.contains(QLatin1String("://")) ? Url : QStringLiteral("https://") + Url;
    if (!CodigoDestinatario.isEmpty()) {
        QString codigo;
        EncriptarTextoXOQ(CodigoDestinatario, QStringLiteral("HEX"), codigo);
        direccion += QStringLiteral("&filtro=") + codigo;
    }
    return direccion;
}

void AbrirVentanaWebCRM(const QString& Url, const QString& CodigoDestinatario)
{
    std::unique_ptr<TForm> ventana = VentanaWeb(QStringLiteral("TfGENEWCRM"));
    if (!ventana) {
        if (!Url.isEmpty())
            AbrirEnEscritorio(QUrl(DireccionWebCRM(Url, CodigoDestinatario)));
        return;
    }
    ventana->setProperty("UrlWeb", Url);
    ventana->setProperty("Filtro", CodigoDestinatario);
    ventana->ShowModal();
}
