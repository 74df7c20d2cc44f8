#pragma once
// The web pages of the shared windows: the embedded browser of the documents viewer, the web
// explorer ("Explorador Web", class TfGENEWEBB) and the web CRM page (class TfGENEWCRM). The
// browser and both windows belong to the web library, which installs them when the program
// links it; without it, pages and files open with the desktop's application.

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class TNavegadorIncrustado : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Navegar(const QUrl& Direccion) = 0;
    virtual QUrl Direccion() const = 0;

signals:
    void NavegacionCompletada(bool Correcta);
};

// Creates the embedded browser as a child of Padre; not set when no web library is linked.
std::function<TNavegadorIncrustado*(QWidget* Padre)>& FabricaNavegadorIncrustado();

// A local path (an existing file or folder, or an absolute path) as a file address, anything
// else as a web address (a full address stays as typed; "www.x.es" gets its scheme).
QUrl DireccionNavegable(const QString& Direccion);

// The web explorer shown modally on the address; its address bar and buttons only with the
// option "Interactivo".
void ShowWebBrowser(const QString& Direccion, const QString& Opciones = {});

// The address of the web CRM page: "https://" in front of an address without "://", and for a
// recipient "&filtro=" with the code scrambled in hexadecimal, as the CRM reads it.
QString DireccionWebCRM(const QString& Url, const QString& CodigoDestinatario);

// The web CRM page of a recipient, modal (without the web library, in the desktop's browser).
void AbrirVentanaWebCRM(const QString& Url, const QString& CodigoDestinatario);
