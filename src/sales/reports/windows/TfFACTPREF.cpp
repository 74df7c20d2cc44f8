/*
 * Builds a window that edits the texts of an e-mail in four variants, plus a public key and a web
 * text, and sends them as one configuration text through the sales module. The constructor creates
 * the controls and then fills them, since Mostrar writes straight into them. On a send, Escritas
 * reads the controls back, two checks may stop it with a notice, and the text is then generated
 * and handed over. Index 0 to 3 means the same variant in the tabs, the controls and the
 * TPreferenciasZNE arrays. Listando is up during a send and refuses a second one and the closing.
 */
#include "sales/reports/windows/TfFACTPREF.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/LecturaXML.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/PreferenciasZoveNet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
// Suffixes of the controls' object names, so index 2 gives "EditTituloEN". Only the position ties
// them to the tab captions in the constructor, so both lists must keep one order.
const char* const kIdiomas[4] = {"Defecto", "ES", "EN", "FR"};

// A file that can't be opened gives the same empty text as an empty one; the constructor takes
// both as "use the defaults".
QString TextoArchivo(const QString& Ruta)
{
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// CR LF between the memo's lines, as the platform reads a body.
QString TextoMemo(const TMemo* m)
{
    return m->Lines().join(QStringLiteral("\r\n"));
}
} // namespace

TfFACTPREF::TfFACTPREF(QWidget* parent, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : TForm(parent)
{
    setObjectName(QStringLiteral("fFACTPREF"));
    SetCaption(Titulo());
    // The caller's database wins over the session's. With neither, m_db stays null: no parameters
    // are read and pbEnviarClick returns at once.
    m_db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);
    m_facturacion = Facturacion ? Facturacion : MDFacturacion();
    // A module is created only when neither the caller nor the program supplies one, and that
    // needs a database. It can therefore stay null, which pbEnviarClick checks before sending.
    if (!m_facturacion && m_db)
        m_facturacion = new TMDFacturacion(this, m_db);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new TPageControl(this);
    layout->addWidget(PageControl1);
    auto* remitente = new TTabSheet(PageControl1, QStringLiteral("Configuración Email Remitente"));
    auto* lr = new QVBoxLayout(remitente);
    PageIdiomas = new TPageControl(remitente);
    lr->addWidget(PageIdiomas);
    const QString pestanas[4] = {QStringLiteral("Por Defecto"), QStringLiteral("ES"), QStringLiteral("EN"),
                                 QStringLiteral("FR")};
    for (int b = 0; b < 4; ++b) {
        auto* hoja = new TTabSheet(PageIdiomas, pestanas[b]);
        auto* f = new QFormLayout(hoja);
        const QString sufijo = QLatin1String(kIdiomas[b]);
        EditCorreoRemitente[b] = new TEdit(hoja);
        EditCorreoRemitente[b]->setObjectName(QStringLiteral("EditCorreoRemitente") + sufijo);
        EditTitulo[b] = new TEdit(hoja);
        EditTitulo[b]->setObjectName(QStringLiteral("EditTitulo") + sufijo);
        EditCuerpo[b] = new TMemo(hoja);
        EditCuerpo[b]->setObjectName(QStringLiteral("EditCuerpo") + sufijo);
        // The Tab key writes a tab into the body instead of moving to the next control, and
        // without wrapping each line on screen is a real line of the message.
        EditCuerpo[b]->setTabChangesFocus(false);
        EditCuerpo[b]->setLineWrapMode(QPlainTextEdit::NoWrap);
        f->addRow(QStringLiteral("Email Remitente"), EditCorreoRemitente[b]);
        f->addRow(QStringLiteral("Título/Asunto del Email que llegará al cliente"), EditTitulo[b]);
        f->addRow(QStringLiteral("Cuerpo del Email que llegará al cliente"), EditCuerpo[b]);
    }
    auto* certificado = new TTabSheet(PageControl1, QStringLiteral("Certificado de Firma Electrónica"));
    auto* fc = new QFormLayout(certificado);
    EditClavePublica = new TMemo(certificado);
    EditClavePublica->setObjectName(QStringLiteral("EditClavePublica"));
    fc->addRow(QStringLiteral("Clave pública del Certificado"), EditClavePublica);
    auto* web = new TTabSheet(PageControl1, QStringLiteral("Personalización Web de Semaforos "));
    web->setObjectName(QStringLiteral("PagWebSemaforos"));
    auto* fw = new QFormLayout(web);
    EditInformacionWebRelaciones = new TMemo(web);
    EditInformacionWebRelaciones->setObjectName(QStringLiteral("EditInformacionWebRelaciones"));
    fw->addRow(QStringLiteral("Información para la Web de Semaforos"), EditInformacionWebRelaciones);
    PageControl1->SetActivePageIndex(0);
    PageIdiomas->SetActivePageIndex(0);

    auto* botones = new QHBoxLayout;
    pbEnviar = new TButton(this);
    pbEnviar->setObjectName(QStringLiteral("pbEnviar"));
    pbEnviar->setText(QStringLiteral("&Enviar"));
    pbEnviar->setToolTip(QStringLiteral("Enviar"));
    pbSalir = new TButton(this);
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    pbSalir->setText(QStringLiteral("&Salir"));
    botones->addStretch();
    botones->addWidget(pbEnviar);
    botones->addWidget(pbSalir);
    layout->addLayout(botones);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetSimplePanel(true);
    layout->addWidget(StatusBar1);
    connect(pbEnviar, &QPushButton::clicked, this, [this] { pbEnviarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });

    // Estado processes events in the middle of a send, so a click on "Salir" can arrive while
    // pbEnviarClick is still running; this keeps the window alive until it ends.
    OnCloseQuery = [this](QObject*, bool& CanClose) { CanClose = !Listando; };
    // The form is freed on closing, so whoever opened it must not use its pointer afterwards.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);

    // What was last sent, over the default texts.
    const TParametrosZNE parametros = m_db ? LeerParametrosZNE(m_db->Conexion()) : TParametrosZNE{};
    const QString empresa =
        ModuloDatos && ModuloDatos->ProveedorNombreEmpresaActiva ? ModuloDatos->ProveedorNombreEmpresaActiva() : QString();
    const QString correo = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("DirecCorreoElectronico")) : QString();
    const TPreferenciasZNE defecto = PreferenciasZNEPorDefecto(empresa, correo);
    // An empty folder must not reach QDir, which would take it as the current directory and read
    // any "Preferences.xml" lying there.
    const QString xml = parametros.Carpeta.isEmpty()
                            ? QString()
                            : TextoArchivo(QDir(parametros.Carpeta).filePath(QStringLiteral("Preferences.xml")));
    if (xml.trimmed().isEmpty()) {
        Mostrar(defecto);
    } else {
        // Called with one key at a time. A key that can't be read gives an empty text, so the
        // failure costs that value only and the rest of the file still counts.
        Mostrar(PreferenciasZNELeidas(defecto, [&xml](const QString& Clave) {
            try {
                return GetValorAtributoXML({}, xml, QStringLiteral("znePreferences"), QStringLiteral("CData"),
                                           QStringLiteral("variable"), QStringLiteral("key=") + Clave, 0);
            } catch (const std::exception&) {
                return QString();
            }
        }));
    }
    // Left for the end, so that whatever it triggers finds the controls built and filled.
    DoCreate();
}

TfFACTPREF::~TfFACTPREF() = default;

void TfFACTPREF::Mostrar(const TPreferenciasZNE& p)
{
    for (int b = 0; b < 4; ++b) {
        EditCorreoRemitente[b]->SetText(p.Correo[b]);
        EditTitulo[b]->SetText(p.Titulo[b]);
        // The memo is given plain LF; TextoMemo puts CR LF back on reading, so "a\r\nb" shows as
        // two lines and returns as "a\r\nb". The replacement works on a copy because p is const.
        EditCuerpo[b]->SetText(QString(p.Cuerpo[b]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    EditClavePublica->SetText(QString(p.ClavePublica).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EditInformacionWebRelaciones->SetText(
        QString(p.InformacionWeb).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Trims only the ends: a body of an empty line, "Hola", an empty line and "Adiós" loses the first
// break and keeps the blank line in the middle.
TPreferenciasZNE TfFACTPREF::Escritas() const
{
    TPreferenciasZNE p;
    for (int b = 0; b < 4; ++b) {
        p.Correo[b] = EditCorreoRemitente[b]->Text().trimmed();
        p.Titulo[b] = EditTitulo[b]->Text().trimmed();
        p.Cuerpo[b] = TextoMemo(EditCuerpo[b]).trimmed();
    }
    p.ClavePublica = TextoMemo(EditClavePublica).trimmed();
    p.InformacionWeb = TextoMemo(EditInformacionWebRelaciones).trimmed();
    return p;
}

// The send runs on the interface's thread, so the text is painted at once and pending events are
// handled here. That also lets clicks in, which is why Listando must be up before the first call.
void TfFACTPREF::Estado(const QString& Texto)
{
    StatusBar1->SetSimpleText(Texto);
    StatusBar1->repaint();
    QApplication::processEvents();
}

void TfFACTPREF::pbEnviarClick(QObject*)
{
    if (Listando || !m_db)
        return;
    const TPreferenciasZNE p = Escritas();
    // Read again for each send, so parameters changed since the window opened are the ones used.
    const TParametrosZNE parametros = LeerParametrosZNE(m_db->Conexion());
    // Both checks answer with the reason for refusing, empty when there is none. They come before
    // Listando is raised, so returning here leaves nothing to restore.
    const QString motivo = ComprobarPreferenciasZNE(p, parametros.HuellaDigital);
    if (!motivo.isEmpty()) {
        MensajeAviso(motivo);
        return;
    }
    const QString carpeta = ComprobarCarpetaZNE(parametros.Carpeta);
    if (!carpeta.isEmpty()) {
        MensajeAviso(carpeta);
        return;
    }
    Listando = true;
    TCursorEspera espera;
    try {
        Estado(QStringLiteral("Inicializando..."));
        Estado(QStringLiteral("Generendo datos de preferencias..."));
        // Sender, subject and body go together for each variant in index order, then the key, the
        // mailbox number and the web text. Nearly all are plain strings, so a swapped pair would
        // still compile.
        const QString datos = TMDFacturacion::GetDatosConfiguracionZNE(
            p.Correo[0], p.Titulo[0], p.Cuerpo[0], p.Correo[1], p.Titulo[1], p.Cuerpo[1], p.Correo[2], p.Titulo[2],
            p.Cuerpo[2], p.Correo[3], p.Titulo[3], p.Cuerpo[3], p.ClavePublica, parametros.NumeroBuzonPVA,
            p.InformacionWeb);
        if (!datos.isEmpty() && m_facturacion) {
            Estado(QStringLiteral("Enviando datos de preferencias..."));
            const QString error = m_facturacion->EnviarDatosConfiguracionZNE(datos);
            if (!error.isEmpty())
                MensajeAviso(error);
        }
    } catch (const std::exception& e) {
        // Turning the exception into a notice lets control reach the lines below; if it left the
        // method, Listando would stay up and the window could be neither used to send nor closed.
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    Estado({});
    Listando = false;
}

void TfFACTPREF::pbSalirClick(QObject*)
{
    Close();
}
