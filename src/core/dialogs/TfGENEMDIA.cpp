/*
 * Runs a modal window that records a voice note or plays an audio file, and hands back a file
 * name. GrabarAudio sets Opciones and FileName and shows the window; showEvent reads them to
 * choose between player and recorder. The player buttons all go through MyPlayerClick, which acts
 * on MyPlayer, changes the status text and refreshes the buttons. MyPlayer->FileName links the
 * steps: it holds the file to play, then the finished recording, then the copy saved under another
 * name. Guardar turns it into Resultado.
 */
#include "core/dialogs/TfGENEMDIA.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/office/GrabadorAudio.h"
#include "platform/ui/Controles.h"

#include <QDir>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
using G = office::TGrabadorAudio;
const QString kFiltroAudio = QStringLiteral("Archivos de Audio (*.WAV)|*.WAV");
} // namespace

TfGENEMDIA::TfGENEMDIA(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEMDIA"));
    SetCaption(QStringLiteral("Grabadora de Audio"));
    MyPlayer = new G(this);
    MyPlayer->setObjectName(QStringLiteral("MyPlayer"));
    PanelPlayer = new TPanel(this);
    PanelPlayer->SetName(QStringLiteral("PanelPlayer"));
    delete PanelPlayer->layout(); // a panel aligns its children itself; here a box lays them out
    auto* barra = new QHBoxLayout(PanelPlayer);
    // The flags serve three times: as the value MyPlayerClick receives, as the key in Botones and
    // as the bit ActualizarBotones tests in the player's masks.
    const std::pair<int, const char*> botones[] = {
        {G::btPlay, "Play"}, {G::btPause, "Pause"}, {G::btStop, "Stop"}, {G::btRecord, "Record"}};
    for (const auto& [flag, nombre] : botones) {
        auto* boton = new QToolButton(PanelPlayer);
        boton->setObjectName(QStringLiteral("bt") + QLatin1String(nombre));
        boton->setText(QLatin1String(nombre));
        // A structured binding cannot be captured by name before C++20, so its value is copied
        // into f, and each button sends its own flag.
        connect(boton, &QToolButton::clicked, this, [this, f = flag] { MyPlayerClick(f); });
        barra->addWidget(boton);
        Botones.insert(flag, boton);
    }
    lbStatus = new TLabel(this, QStringLiteral("Status"));
    lbStatus->SetName(QStringLiteral("lbStatus"));
    QFont negrita = lbStatus->font();
    negrita.setBold(true);
    lbStatus->setFont(negrita);
    lbStatus->setAlignment(Qt::AlignCenter);
    lbStatus->setWordWrap(true);
    pbGrabar = new TBitBtn(this, QStringLiteral("&Guardar"));
    pbGrabar->SetName(QStringLiteral("pbGrabar"));
    pbSalir = new TBitBtn(this, QStringLiteral("&Salir"));
    pbSalir->SetName(QStringLiteral("pbSalir"));
    // Salir closes with mrCancel, and GrabarAudio answers an empty text for any result other than
    // mrOk.
    pbSalir->ModalResult = mrCancel;
    connect(pbGrabar, &QPushButton::clicked, this, [this] { pbGrabarClick(pbGrabar); });
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(pbGrabar);
    pie->addWidget(pbSalir);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PanelPlayer, 0, Qt::AlignHCenter);
    principal->addWidget(lbStatus, 1);
    principal->addLayout(pie);
    // The shared set-up is optional and runs once the controls exist and have their names, with
    // DoCreate after it.
    if (fGENEINIC && fGENEINIC->ConfigurarForm)
        fGENEINIC->ConfigurarForm(this);
    DoCreate();
}

TfGENEMDIA::~TfGENEMDIA() = default;

QString TfGENEMDIA::ArchivoGrabacion()
{
    // Never a shared, predictable name: the user's private folder, else the configured one.
    QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        carpeta = ConfiguracionInicio().CarpetaTemporal;
    return QDir(carpeta).filePath(QStringLiteral("Audio_") + CodigoUsuarioActivo +
                                  QStringLiteral(".wav"));
}

// The options are read here and not in the constructor, because GrabarAudio fills in Opciones and
// FileName after the window has been constructed.
void TfGENEMDIA::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    ConfigurarAspecto(this);
    if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
        fGENEINIC->SetInternacionalizacion(this);
    if (Opciones.contains(QLatin1String("PlayOnly"))) {
        SetCaption(QStringLiteral("Reproductor de Audio"));
        lbStatus->SetCaption(QStringLiteral("Pulse el botón de reproducir"));
        pbGrabar->setEnabled(false);
        // The FileName member wins over the option text. The comma added to Opciones gives
        // "FileName:" an end mark even when it is the last option: "PlayOnly,FileName:nota.wav" is
        // searched as "PlayOnly,FileName:nota.wav," and gives "nota.wav".
        MyPlayer->FileName = !FileName.isEmpty()
                                 ? FileName
                                 : ExtraerEntre(Opciones + QLatin1Char(','),
                                                QStringLiteral("FileName:"), QStringLiteral(","));
        MyPlayer->Open();
    } else {
        SetCaption(QStringLiteral("Grabadora de Audio"));
        lbStatus->SetCaption(QStringLiteral("Pulse el botón para iniciar la grabación"));
    }
    // The data module receives the player before ActualizarBotones runs, so whatever it sets in
    // the button masks is already in place when they are read.
    if (ModuloDatos)
        ModuloDatos->SetAudioRecorder(MyPlayer, Opciones);
    ActualizarBotones();
    pbSalir->setFocus();
}

// Visibility and enabling follow two separate bit masks of the player, tested with each button's
// flag. AutoEnable overrides the second mask and enables every button, but it does not make a
// hidden one visible.
void TfGENEMDIA::ActualizarBotones()
{
    for (auto it = Botones.cbegin(); it != Botones.cend(); ++it) {
        it.value()->setVisible(MyPlayer->VisibleButtons & it.key());
        it.value()->setEnabled(MyPlayer->AutoEnable || (MyPlayer->EnabledButtons & it.key()));
    }
}

void TfGENEMDIA::MyPlayerClick(int Boton)
{
    switch (Boton) {
    case G::btRecord:
        if (ModuloDatos && ModuloDatos->StartAudioRecorder(MyPlayer)) {
            lbStatus->SetCaption(QStringLiteral("Grabando..."));
        } else {
            // Nothing was recorded: no file to return, and recording may be tried again.
            lbStatus->SetCaption(G::HayEntradaAudio() ? QStringLiteral("No es posible grabar")
                                                      : G::MensajeSinEntradaAudio());
            MyPlayer->Close();
            MyPlayer->FileName.clear();
            if (ModuloDatos)
                ModuloDatos->SetAudioRecorder(MyPlayer, Opciones);
        }
        break;
    case G::btStop: {
        const QString archivo = ArchivoGrabacion();
        // FileName takes the recording's path only after EndAudioRecorder has succeeded; otherwise
        // FileName and the status text stay as they were.
        if (ModuloDatos && ModuloDatos->EndAudioRecorder(MyPlayer, archivo)) {
            MyPlayer->FileName = archivo;
            lbStatus->SetCaption(QStringLiteral("La grabación está disponible"));
        }
        break;
    }
    case G::btPause:
        lbStatus->SetCaption(QStringLiteral("En pausa"));
        MyPlayer->Pausar();
        break;
    case G::btPlay: {
        QString error;
        if (MyPlayer->Reproducir(error)) {
            lbStatus->SetCaption(QStringLiteral("Reproduciendo..."));
        } else {
            lbStatus->SetCaption(error);
            MensajeAviso(error);
        }
        break;
    }
    }
    ActualizarBotones();
}

// Has three outcomes that pbGrabarClick tells apart: an empty text when there is no data module or
// no file was chosen, a text beginning "Error: " when writing failed, and otherwise the chosen
// path, which also becomes the player's current file.
QString TfGENEMDIA::GuardarGrabacionComo()
{
    if (!ModuloDatos)
        return {};
    const QString destino =
        ModuloDatos->ElegirArchivo(QString(), kFiltroAudio, MyPlayer->FileName, true);
    if (destino.isEmpty())
        return {};
    QString error;
    if (!MyPlayer->Guardar(destino, error))
        return QStringLiteral("Error: ") + error;
    MyPlayer->FileName = destino;
    return destino;
}

// Without "SaveDialogON" the player's current file is returned as it is; with it the user first
// chooses where to save. The window closes with mrOk in either case, so a caller using
// "SaveDialogON" must expect an empty text or one beginning "Error: " as well as a path.
void TfGENEMDIA::pbGrabarClick(QObject*)
{
    Resultado.clear();
    if (!Opciones.contains(QLatin1String("SaveDialogON"))) {
        Resultado = MyPlayer->FileName;
    } else {
        const QString resultado = GuardarGrabacionComo();
        if (resultado.startsWith(QLatin1String("Error:")))
            MensajeAviso(QStringLiteral("Se ha producido un error al guardar el archivo. ") +
                         resultado);
        else if (!resultado.isEmpty())
            MensajeInformacion(QStringLiteral("El archivo ha sido guardado correctamente"));
        Resultado = resultado;
    }
    ModalResult = mrOk;
}

QString GrabarAudio(const QString& Parametros, const QString& Archivo)
{
    TfGENEMDIA ventana;
    ventana.Opciones = ValorParametro(QStringLiteral("Opciones"), Parametros);
    ventana.FileName = Archivo;
    return ventana.ShowModal() == mrOk ? ventana.Resultado : QString();
}
