/*
 * Builds the "Acerca de..." window and carries out the support actions behind its controls. The
 * constructor creates the controls, wires their clicks to the free functions at the end and has
 * FormCreate fill in pictures, texts and theme. On showing, showEvent has FormShow refresh the
 * version and the logo's stretching, then sizes and centres the window. The support functions
 * share no stored state: they ask DireccionesSoporte for the settings when they are called. An
 * address left empty there leads to a message that names the missing key.
 */
#include "core/dialogs/TfGENEACER.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/TraduccionForm.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasProceso.h"
#include "platform/base/AyudaSistema.h"
#include "platform/base/IniFile.h"
#include "platform/ui/Controles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QVBoxLayout>

namespace
{

// Used both to read the settings and to word the missing-key messages, so the section the user is
// told to edit is the one that is read.
const QString kSeccionSoporte = QStringLiteral("Soporte");

// The main window's component of that name (compared without regard to case).
QLabel* ImagenPrincipal(const QString& Nombre)
{
    // A missing main window, a main window that is no TForm and a component that is no QLabel all
    // end as null, so callers need a single test.
    auto* principal = qobject_cast<TForm*>(EntornoVentanas().VentanaPrincipal.data());
    return principal ? qobject_cast<QLabel*>(principal->FindComponent(Nombre)) : nullptr;
}

void ColorTexto(QLabel* etiqueta, const QColor& color)
{
    // Works on a copy of the label's palette and changes one role, so the label's other colours
    // stay as they were.
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, color);
    etiqueta->setPalette(paleta);
}

} // namespace

TfGENEACER::TfGENEACER(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("fGENEACER"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("Acerca de..."));
    // The width is fixed and the height left free: showEvent later fits the height to the wrapped
    // version text.
    setFixedWidth(250);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    // Image1 stays out of the layout below. OnResize gives it the window's whole area, and lower()
    // puts it beneath its siblings so that it doesn't cover them.
    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetStretch(true);
    Image1->lower();

    PanelSuperior = new TPanel(this);
    PanelSuperior->setObjectName(QStringLiteral("PanelSuperior"));
    PanelSuperior->SetBevelOuter(bvNone);
    LogoTelvanERP = new TImage(PanelSuperior);
    LogoTelvanERP->setObjectName(QStringLiteral("LogoTelvanERP"));
    LogoTelvanERPDark = new TImage(PanelSuperior);
    LogoTelvanERPDark->setObjectName(QStringLiteral("LogoTelvanERPDark"));
    // The light logo is the starting state; AplicarTema swaps the two when the theme is dark.
    LogoTelvanERPDark->hide();
    // Both logos fill the panel, centred: only one of them is visible.
    for (TImage* logo : {LogoTelvanERP, LogoTelvanERPDark}) {
        logo->SetAlign(alClient);
        logo->setAlignment(Qt::AlignCenter);
    }

    NombreProducto = new TLabel(this);
    NombreProducto->setObjectName(QStringLiteral("NombreProducto"));
    QFont negrita = NombreProducto->font();
    negrita.setBold(true);
    NombreProducto->setFont(negrita);
    Version = new TLabel(this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setWordWrap(true);
    Button1 = new TButton(this, QStringLiteral("Acceso a Soporte Remoto"));
    Button1->setObjectName(QStringLiteral("Button1"));
    DireccionEMail = new TLabel(this);
    DireccionEMail->setObjectName(QStringLiteral("DireccionEMail"));
    PanelLogo = new TPanel(this);
    PanelLogo->setObjectName(QStringLiteral("PanelLogo"));
    PanelLogo->SetBevelOuter(bvNone);
    PanelLogo->setMinimumHeight(60);
    ImageLogo = new TImage(PanelLogo);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setAlignment(Qt::AlignCenter);
    ImageLogo->SetAlign(alClient);

    // These five are the controls that get an OnClick further down; keep both lists in step.
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, LogoTelvanERP, LogoTelvanERPDark,
                                                      DireccionEMail, ImageLogo})
        w->setCursor(Qt::PointingHandCursor);
    for (QLabel* l : {static_cast<QLabel*>(NombreProducto), static_cast<QLabel*>(Version),
                      static_cast<QLabel*>(DireccionEMail)})
        l->setAlignment(Qt::AlignCenter);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(PanelSuperior);
    columna->addWidget(NombreProducto);
    columna->addWidget(Version);
    columna->addWidget(Button1);
    columna->addWidget(DireccionEMail);
    // The stretch factor of 1 hands spare height to the company logo's panel, so the rows above
    // keep their natural height.
    columna->addWidget(PanelLogo, 1);

    // The addresses are looked up at the click, not when the window is built, and the handler
    // captures nothing of the window.
    LogoTelvanERP->OnClick = [](QObject*) {
        AbrirPaginaSoporte(DireccionesSoporte().PaginaProducto, QStringLiteral("PaginaProducto"),
                           QStringLiteral("del producto"));
    };
    LogoTelvanERPDark->OnClick = LogoTelvanERP->OnClick;
    Button1->OnClick = [](QObject*) { AccesoSoporteRemoto(); };
    ImageLogo->OnClick = [](QObject*) {
        AbrirPaginaSoporte(DireccionesSoporte().PaginaEmpresa, QStringLiteral("PaginaEmpresa"),
                           QStringLiteral("de la empresa"));
    };
    DireccionEMail->OnClick = [](QObject*) { EnviarEMailASoporte(); };
    // Enter and Escape close the window whichever control has the focus: the window sees the
    // keys first, so Enter never presses the remote-support button.
    KeyPreview = true;
    Button1->setAutoDefault(false);
    // Key_Return is the main Enter key and Key_Enter the keypad's. A keypad Enter carries Qt's
    // keypad modifier, which the mask leaves out, so it closes the window too; Shift+Enter does
    // not. Key is a reference, so the zero goes back to the caller.
    OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
        const bool cierra =
            Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Escape;
        if (cierra && !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            Key = 0;
            Close();
        }
    };
    // The background picture fills the window behind the other controls.
    OnResize = [this](QObject*) { Image1->setGeometry(rect()); };
    // Has to come after all the controls exist, because FormCreate and AplicarTema use them
    // without testing for null.
    FormCreate();
    DoCreate();
}

// Fills in what depends on the running program. A picture the main window lacks is left unset, and
// the text of NombreProducto isn't touched here, as the window's creator supplies it.
void TfGENEACER::FormCreate()
{
    if (QLabel* fondo = ImagenPrincipal(QStringLiteral("Image1")))
        Image1->SetPicture(fondo->pixmap());
    if (QLabel* logo = ImagenPrincipal(QStringLiteral("ImagenLogotipo")))
        ImageLogo->SetPicture(logo->pixmap());
    LogoTelvanERP->setText(QStringLiteral("Tarvelo"));
    LogoTelvanERPDark->setText(QStringLiteral("Tarvelo"));
    DireccionEMail->setText(DireccionesSoporte().CorreoSoporte);
    AplicarTema(TemaAplicacion().ThemeFeatures);
    // With a style available, the e-mail address is set one point smaller than the product name: 9
    // points there give 8 here.
    if (EstiloDisponible()) {
        QFont fuente = DireccionEMail->font();
        fuente.setPointSizeF(NombreProducto->font().pointSizeF() - 1);
        DireccionEMail->setFont(fuente);
    }
    // ConfigurarForm needs the fGENEINIC object and is skipped without it; ConfigurarAspecto runs
    // in both cases.
    if (fGENEINIC)
        ::ConfigurarForm(*fGENEINIC, this, QStringLiteral("ExcluirTLabelAutosize"));
    ConfigurarAspecto(this);
}

// Reads ThemeFeatures as comma-separated entries. It can switch to the dark logo but not back,
// which is enough for its single call during construction. An empty text changes nothing.
void TfGENEACER::AplicarTema(const QString& ThemeFeatures)
{
    const QString clave = QStringLiteral("BackgroundFontColor");
    if (ThemeFeatures.contains(clave)) {
        // The labels keep their own colour against the style: the theme gives it.
        bool ok = false;
        // The comma added at the end closes the last entry, so "Dark,BackgroundFontColor=255"
        // yields 255 just as "BackgroundFontColor=255,Dark" does. A value that is no whole number
        // leaves ok false, and white is used instead.
        const TColor valor = static_cast<TColor>(
            ExtraerEntre(ThemeFeatures + QLatin1Char(','), clave + "=", QStringLiteral(","))
                .trimmed()
                .toLongLong(&ok));
        const QColor color = ok ? QColorDeTColor(valor) : QColor(Qt::white);
        for (TLabel* l : {NombreProducto, Version, DireccionEMail})
            ColorTexto(l, color);
    }
    if (ThemeFeatures.contains(QLatin1String("Dark"))) {
        LogoTelvanERPDark->show();
        LogoTelvanERP->hide();
    }
}

// Example: "/opt/QZV/app" dated 3 February 2026 at 10:05 gives "Tarvelo QZV 26 DuZU - (03/02/2026
// 10:05:00)". The test is case-sensitive and accepts either separator, since Qt reports paths with
// "/" while native Windows paths use "\". An invalid date leaves the brackets empty.
QString TfGENEACER::TextoVersion(const QString& RutaEjecutable, const QDateTime& Fecha)
{
    const bool qzv = RutaEjecutable.contains(QLatin1String("\\QZV")) ||
                     RutaEjecutable.contains(QLatin1String("/QZV"));
    return QStringLiteral("Tarvelo") + (qzv ? QStringLiteral(" QZV") : QString()) +
           QStringLiteral(" 26 DuZU - (") + Fecha.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
           QLatin1Char(')');
}

void TfGENEACER::FormShow()
{
    const QString ejecutable = QCoreApplication::applicationFilePath();
    // The date shown is the executable file's last modification, so copying or touching the file
    // can change it.
    Version->setText(TextoVersion(ejecutable, QFileInfo(ejecutable).lastModified()));
    SetInternacionalizacion(this);
    // A logo is stretched when it exceeds its panel in at least one direction: 300x50 in a 230x60
    // panel is, 100x50 keeps its own size and stays centred. An empty picture is not stretched.
    const QPixmap logo = ImageLogo->Picture();
    ImageLogo->SetStretch(!logo.isNull() && (logo.width() > PanelLogo->width() ||
                                             logo.height() > PanelLogo->height()));
}

// The order matters: FormShow sets the version text, adjustSize takes the height from it, and move
// needs the final size. With an owner centred at (960, 540) and a window of 250x400, the corner
// goes to (835, 340). Without a parent, the window is neither resized nor moved here.
void TfGENEACER::showEvent(QShowEvent* event)
{
    FormShow();
    // Centred on the window that opened it, with or without a window manager to place it.
    if (QWidget* duena = parentWidget() ? parentWidget()->window() : nullptr) {
        adjustSize();
        move(duena->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    TForm::showEvent(event);
}

// ---- support services ------------------------------------------------------------------------

TDireccionesSoporte DireccionesSoporte()
{
    // With no configuration file all the fields come back empty. Values are trimmed, so a missing
    // key and one holding only blanks both count as not configured.
    TDireccionesSoporte d;
    const QString archivo = ConfiguracionInicio().ArchivoConfiguracion;
    if (archivo.isEmpty())
        return d;
    const TIniFile ini(archivo);
    auto leer = [&](const char* clave) {
        return ini.ReadString(kSeccionSoporte, QString::fromLatin1(clave), QString()).trimmed();
    };
    d.PaginaProducto = leer("PaginaProducto");
    d.PaginaEmpresa = leer("PaginaEmpresa");
    d.PaginaSoporteRemoto = leer("PaginaSoporteRemoto");
    d.ProgramaSoporteRemoto = leer("ProgramaSoporteRemoto");
    // The one key whose name differs from its field.
    d.CorreoSoporte = leer("EMailSoporte");
    d.PaginaDeclaracionResponsable = leer("PaginaDeclaracionResponsable");
    return d;
}

bool AbrirPaginaSoporte(const QString& Direccion, const QString& Clave, const QString& Que)
{
    if (Direccion.isEmpty()) {
        MensajeAviso(QStringLiteral("No se ha configurado la dirección ") + Que +
                     QStringLiteral(" (clave ") + Clave + QStringLiteral(" de la sección [") +
                     kSeccionSoporte + QStringLiteral("] del archivo de configuración)."));
        return false;
    }
    const QString direccion = Direccion.contains(QLatin1String("://"))
                                  ? Direccion
                                  : QStringLiteral("https://") + Direccion;
    if (AbrirDireccionEscritorio(direccion))
        return true;
    MensajeAviso(QStringLiteral("No ha sido posible abrir la dirección ") + direccion +
                 QLatin1Char('.'));
    return false;
}

bool AccesoSoporteRemoto()
{
    const TDireccionesSoporte d = DireccionesSoporte();
    // Only a program of the program folder, by its file name: the setting names no path.
    const QString nombre = QFileInfo(d.ProgramaSoporteRemoto).fileName();
    // The folder and the name are joined without a separator, so CarpetaPrograma has to end in
    // one. Any path in the setting is dropped: "tools/remoto.exe" becomes "remoto.exe".
    const QString programa = ConfiguracionInicio().CarpetaPrograma + nombre;
    // The empty-name test is needed because programa would then be the folder itself, and a folder
    // can count as executable. Once a program is found its result is the answer, and the page
    // isn't tried.
    if (!nombre.isEmpty() && QFileInfo(programa).isExecutable())
        return EjecutarPrograma(programa, {});
    return AbrirPaginaSoporte(d.PaginaSoporteRemoto, QStringLiteral("PaginaSoporteRemoto"),
                              QStringLiteral("de soporte remoto"));
}

bool EnviarEMailASoporte()
{
    const QString correo = DireccionesSoporte().CorreoSoporte;
    if (correo.isEmpty()) {
        MensajeAviso(QStringLiteral("No se ha configurado la dirección de correo de soporte "
                                    "(clave EMailSoporte de la sección [") +
                     kSeccionSoporte + QStringLiteral("] del archivo de configuración)."));
        return false;
    }
    return AbrirDireccionEscritorio(QStringLiteral("mailto:") + correo);
}

bool MostrarDeclaracionResponsable()
{
    return AbrirPaginaSoporte(DireccionesSoporte().PaginaDeclaracionResponsable,
                              QStringLiteral("PaginaDeclaracionResponsable"),
                              QStringLiteral("de la declaración responsable de Veri*factu"));
}
