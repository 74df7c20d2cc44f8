#pragma once
// The About window "Acerca de...": product name and version over the main window's
// background picture, the product and company logos, the support e-mail address and the
// remote-support button. The main menu creates it, sets its caption and NombreProducto, shows
// it modally and frees it.
//
// The support services of the About window and of the help menu live here too: the web pages,
// the remote-support program and the support e-mail address are values of the installation,
// read from the section "Soporte" of the configuration file.

#include "platform/ui/Form.h"

#include <QDateTime>
#include <QString>

class TButton;
class TImage;
class TLabel;
class TPanel;

class TfGENEACER : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEACER(QWidget* parent = nullptr);

    TImage* Image1 = nullptr;
    TLabel* NombreProducto = nullptr;
    TLabel* Version = nullptr;
    TButton* Button1 = nullptr;
    TPanel* PanelSuperior = nullptr;
    TImage* LogoTelvanERP = nullptr;
    TImage* LogoTelvanERPDark = nullptr;
    TLabel* DireccionEMail = nullptr;
    TPanel* PanelLogo = nullptr;
    TImage* ImageLogo = nullptr;

    // "Tarvelo" + edition + " 26 DuZU - (" + date and time of the executable + ")"; the
    // edition is " QZV" when the executable's path holds a folder "QZV", otherwise none.
    static QString TextoVersion(const QString& RutaEjecutable, const QDateTime& Fecha);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void AplicarTema(const QString& ThemeFeatures);
    void FormShow();
};

// The installation's support addresses (section "Soporte" of the configuration file).
struct TDireccionesSoporte {
    QString PaginaProducto;        // key "PaginaProducto"
    QString PaginaEmpresa;         // key "PaginaEmpresa"
    QString PaginaSoporteRemoto;   // key "PaginaSoporteRemoto"
    QString ProgramaSoporteRemoto; // key "ProgramaSoporteRemoto" (file of the program folder)
    QString CorreoSoporte;         // key "EMailSoporte"
    QString PaginaDeclaracionResponsable; // key "PaginaDeclaracionResponsable"
};
TDireccionesSoporte DireccionesSoporte();

// Opens a web page of the installation in the default browser; an address that is not
// configured is said (Que names the page in the message). False when nothing was opened.
bool AbrirPaginaSoporte(const QString& Direccion, const QString& Clave, const QString& Que);
// The remote-support program of the program folder when it is there, otherwise its page.
bool AccesoSoporteRemoto();
// A new message to the support address in the default mail program.
bool EnviarEMailASoporte();
// The responsible-declaration page of the invoicing system (Veri*factu).
bool MostrarDeclaracionResponsable();
