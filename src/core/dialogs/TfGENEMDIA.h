#pragma once
// "Grabadora de Audio" / "Reproductor de Audio": records a voice note to a WAV file from the
// machine's audio input, or plays a WAV file, with the play, pause, stop and record buttons of
// the media player; "&Guardar" returns the recording's file name.

#include "platform/ui/Form.h"

#include <QHash>

class QToolButton;
class TBitBtn;
class TLabel;
class TPanel;
namespace office
{
class TGrabadorAudio;
}

class TfGENEMDIA : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEMDIA(QWidget* parent = nullptr);
    ~TfGENEMDIA() override;

    // Option text: "PlayOnly", "FileName:" + file (up to the next ","), "SaveDialogON".
    QString Opciones;
    // The file to play, whole (takes the place of "FileName:", which cannot hold a ",").
    QString FileName;
    // The file name returned, or a text beginning "Error: ".
    QString Resultado;

    office::TGrabadorAudio* MyPlayer = nullptr;
    TPanel* PanelPlayer = nullptr;
    TLabel* lbStatus = nullptr;
    TBitBtn* pbGrabar = nullptr;
    TBitBtn* pbSalir = nullptr;
    // The player's buttons by their flag (TGrabadorAudio::TBoton).
    QHash<int, QToolButton*> Botones;

    // Where a user's recording ends up (one per user, replaced by the next one), in the
    // user's private temporary folder.
    static QString ArchivoGrabacion();

public slots:
    // A player button (TGrabadorAudio::TBoton), then its own action.
    void MyPlayerClick(int Boton);
    void pbGrabarClick(QObject* Sender = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ActualizarBotones();
    QString GuardarGrabacionComo();
};

// Opens the recorder (or the player) modally with the "Opciones=" of Parametros and answers
// its result when it closed with "&Guardar", otherwise "". Archivo: the file to play, whole.
QString GrabarAudio(const QString& Parametros, const QString& Archivo = {});
