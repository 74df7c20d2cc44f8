/*
 * Turns one command into a dictation switch: the first press records from the microphone, the
 * second stops, has the file transcribed on a worker thread and puts the text into the control
 * that was marked. The progress lives in one static record without a lock. The worker therefore
 * works only on its own captures, and its result is applied in the application object's thread.
 * Failures in the two presses travel as exceptions up to ConmutarDictadoControl, which shows them.
 * InstalarDictado connects the switch and the clean-up at exit.
 */
#include "tools/assistant/windows/ConmutadorDictado.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/DictadoMarco.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/office/EscritorWav.h"
#include "platform/office/GrabadorAudio.h"
#include "platform/ui/ControlesDatos.h"
#include "tools/assistant/DictadoIA.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QThread>
#include <memory>
#include <stdexcept>

namespace
{

// Activa and Transcribiendo mark two phases that follow each other: recording has ended before a
// transcription starts. Grabador is set whenever Activa is true, and DetenerGrabacionAudio relies
// on that when it uses the pointer untested.
struct TGrabacionDictado
{
    QString Alias;
    QString Archivo;
    bool Activa = false;
    bool Transcribiendo = false;
    bool Purgada = false;
    std::unique_ptr<office::TGrabadorAudio> Grabador;
};

TGrabacionDictado& Grabacion()
{
    static TGrabacionDictado g;
    return g;
}

[[noreturn]] void Fallo(const QString& Mensaje)
{
    // The text is stored as UTF-8 and the handlers read it back with fromUtf8, so accents in the
    // messages survive.
    throw std::runtime_error(Mensaje.toUtf8().toStdString());
}

QString UsuarioEnNombre(const QString& Usuario)
{
    // Each other character becomes one underscore, so "a.b*" gives "a_b_". This also keeps
    // wildcards in a user code out of the search pattern for old recordings.
    static const QRegularExpression ajeno(QStringLiteral("[^A-Za-z0-9_-]"));
    return QString(Usuario).replace(ajeno, QStringLiteral("_"));
}

// Recordings a crashed run left behind (the user's own).
void PurgarGrabacionesAntiguas(const QString& Carpeta)
{
    // Has to keep the same prefix, user form and extension as ArchivoGrabacionDictado, or
    // leftovers will not be found.
    const QString patron = QStringLiteral("Audio_") + UsuarioEnNombre(CodigoUsuarioActivo) + QStringLiteral("_*.wav");
    const QDir carpeta(Carpeta);
    for (const QString& f : carpeta.entryList({patron}, QDir::Files))
        QFile::remove(carpeta.filePath(f));
}

void Desmarcar()
{
    MarcarControlDictado(nullptr, QStringLiteral("OFF"));
}

void Avisar(const QString& Motivo)
{
    MensajeAviso(QStringLiteral("No ha sido posible transcribir el audio. Motivo: ") + Motivo);
}

void TerminarGrabacion()
{
    // Archivo is cleared here, so a caller that still needs the file name must copy it first. The
    // file itself is left alone, as are Purgada and Transcribiendo.
    TGrabacionDictado& g = Grabacion();
    g.Grabador.reset();
    g.Activa = false;
    g.Alias.clear();
    g.Archivo.clear();
}

// The text of the file on a worker thread; then, on this thread, the text inserted, the file
// deleted and the control unmarked.
void TranscribirEnSegundoPlano(const QString& Archivo)
{
    // The settings are read before the thread starts and captured by value, so the worker does not
    // read them itself.
    const TAjustesTranscripcion ajustes = LeerAjustesTranscripcion();
    // Without a key no thread is started, so the recording and the mark are cleared here instead
    // of in the completion.
    if (ajustes.ApiKey.trimmed().isEmpty()) {
        QFile::remove(Archivo);
        Desmarcar();
        MensajeAviso(AvisoSinClaveTranscripcion());
        return;
    }
    struct TResultado
    {
        QString Texto;
        QString Error;
    };
    // Shared by the worker, which writes it, and the completion, which reads it only after the
    // thread has finished. That order makes a lock unnecessary, and the last of the two to go
    // frees it.
    auto resultado = std::make_shared<TResultado>();
    // Set before the thread starts, so that a press arriving meanwhile is ignored.
    Grabacion().Transcribiendo = true;
    QThread* hilo = QThread::create([Archivo, ajustes, resultado] {
        // An exception leaving the thread's function would end the program, so it is carried over
        // as text.
        try {
            resultado->Texto = TranscribirConAjustes(Archivo, ajustes);
        } catch (const std::exception& e) {
            resultado->Error = QString::fromUtf8(e.what());
        }
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    // The application object as context makes this run in its thread, where widgets may be
    // touched. Without a context it would run in the thread that emits the signal.
    QObject::connect(hilo, &QThread::finished, QCoreApplication::instance(), [Archivo, resultado] {
        Grabacion().Transcribiendo = false;
        QFile::remove(Archivo);
        QString error = resultado->Error;
        if (error.isEmpty()) {
            // Inserting can raise too. Caught here, it is reported like a failed transcription and
            // the control is still unmarked.
            try {
                InsertarTextoDictado(resultado->Texto);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        }
        Desmarcar();
        if (!error.isEmpty())
            Avisar(error);
    });
    hilo->start();
}

void SegundaPulsacion()
{
    QString archivo;
    try {
        // Leaves the name empty when nothing was being recorded, which the test below treats as
        // nothing to transcribe.
        DetenerGrabacionAudio(archivo);
    } catch (...) {
        Desmarcar();
        throw;
    }
    if (archivo.isEmpty() || !QFile::exists(archivo)) {
        Desmarcar();
        return;
    }
    TranscribirEnSegundoPlano(archivo);
}

void PrimeraPulsacion(QWidget* Control)
{
    // Remembered for the completion: the text goes to this control, even if the second press comes
    // from another one.
    DictadoControlObjetivo() = Control;
    if (!EsControlDictable(Control))
        return;
    MarcarControlDictado(Control, QStringLiteral("ON"));
    try {
        QString archivo;
        IniciarGrabacionAudio(archivo);
    } catch (...) {
        Desmarcar();
        throw;
    }
}

} // namespace

QString AliasGrabacionAudio()
{
    return Grabacion().Alias;
}

QString ArchivoGrabacionAudio()
{
    return Grabacion().Archivo;
}

bool GrabacionAudioActiva()
{
    return Grabacion().Activa;
}

bool TranscripcionDictadoEnCurso()
{
    return Grabacion().Transcribiendo;
}

QString ArchivoGrabacionDictado(const QString& Carpeta, const QString& Usuario, const QDateTime& Momento)
{
    // The time goes down to milliseconds, so 14:07:09.123 is written as 140709123 and recordings
    // made in quick succession get different names.
    return QDir(Carpeta).filePath(QStringLiteral("Audio_") + UsuarioEnNombre(Usuario) + QLatin1Char('_') +
                                  Momento.toString(QStringLiteral("yyyyMMdd_hhmmsszzz")) + QStringLiteral(".wav"));
}

bool EsControlDictable(QWidget* Control)
{
    if (qobject_cast<QPlainTextEdit*>(Control) || qobject_cast<QTextEdit*>(Control))
        return true;
    if (!qobject_cast<QLineEdit*>(Control))
        return false;
    // The inner line edit of a combo box or a spin box is recognised by its parent and refused. A
    // line edit without a parent is accepted, since qobject_cast of a null pointer gives null.
    QWidget* padre = Control->parentWidget();
    return !qobject_cast<QComboBox*>(padre) && !qobject_cast<QAbstractSpinBox*>(padre);
}

void IniciarGrabacionAudio(QString& FileName)
{
    TGrabacionDictado& g = Grabacion();
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        Fallo(QStringLiteral("No se pudo iniciar el microfono: no hay carpeta temporal para la grabación."));
    // Done once after each InstalarDictado, and before this recording has a file, so the purge
    // cannot take the new one.
    if (!g.Purgada) {
        PurgarGrabacionesAntiguas(carpeta);
        g.Purgada = true;
    }
    FileName = ArchivoGrabacionDictado(carpeta, CodigoUsuarioActivo, QDateTime::currentDateTime());
    if (QFile::exists(FileName))
        QFile::remove(FileName);
    g.Alias = QStringLiteral("TelvanERPAudio_") + CodigoUsuarioActivo;
    // Kept local until recording has really begun. Only then are the recorder, the file name and
    // Activa stored together, so a failed start leaves no half-open recording in the shared state.
    auto grabador = std::make_unique<office::TGrabadorAudio>();
    grabador->FileName = FileName;
    grabador->Frecuencia = office::TEscritorWav::FrecuenciaDictado;
    grabador->Bits = 16;
    QString error;
    if (!grabador->Grabar(error)) {
        // Read before the recorder is destroyed, because the message below depends on the step
        // that failed.
        const office::TGrabadorAudio::TPaso paso = grabador->PasoFallido;
        grabador.reset();
        QFile::remove(FileName);
        TerminarGrabacion();
        Fallo((paso == office::TGrabadorAudio::gpEntrada   ? QStringLiteral("No se pudo iniciar el microfono: ")
               : paso == office::TGrabadorAudio::gpFormato ? QStringLiteral("No se pudo configurar la calidad del audio: ")
                                                            : QStringLiteral("No se pudo iniciar la grabacion de audio: ")) +
              error);
    }
    g.Grabador = std::move(grabador);
    g.Archivo = FileName;
    g.Activa = true;
}

void DetenerGrabacionAudio(QString& FileName)
{
    TGrabacionDictado& g = Grabacion();
    // Copied first because TerminarGrabacion clears Archivo, and the name is still needed to
    // delete the file or hand it to the caller.
    FileName = g.Archivo;
    if (!g.Activa) {
        FileName.clear();
        return;
    }
    QString error;
    const bool guardada = g.Grabador->Guardar(g.Archivo, error);
    // Also read before TerminarGrabacion, which destroys the recorder.
    const bool alDetener = g.Grabador->FalloAlDetener;
    TerminarGrabacion();
    // After a successful save the file stays on disk and the caller has to delete it. After a
    // failure it is deleted here.
    if (guardada)
        return;
    QFile::remove(FileName);
    Fallo((alDetener ? QStringLiteral("No se pudo detener la grabacion de audio: ")
                     : QStringLiteral("No se pudo guardar el audio: ")) +
          error);
}

void InsertarTextoDictado(const QString& Texto)
{
    QWidget* control = DictadoControlObjetivo().data();
    if (Texto.isEmpty() || !control)
        return;
    auto* datos = dynamic_cast<TDataControl*>(control);
    // A control bound to a field is changed through the field and not through its widget. The data
    // set must be in edit or insert state before the value is set, so it is put into edit state if
    // it is in neither.
    if (TField* campo = datos ? datos->Field() : nullptr) {
        TDataSet* conjunto = campo->DataSet();
        if (conjunto && conjunto->State() != dsEdit && conjunto->State() != dsInsert)
            conjunto->Edit();
        campo->SetAsString(ContenidoConDictado(campo->AsString(), Texto));
        return;
    }
    // Unbound controls are written directly. The multi-line ones give their text with bare line
    // feeds, turned into CRLF before the dictation is joined to it.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(ContenidoConDictado(edit->text(), Texto));
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(ContenidoConDictado(memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")), Texto));
    else if (auto* texto = qobject_cast<QTextEdit*>(control))
        texto->setPlainText(ContenidoConDictado(texto->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")), Texto));
}

void ConmutarDictadoControl(QWidget* Control)
{
    // During a transcription a press does nothing: a new recording would replace the target
    // control that the pending text is meant for.
    if (!Control || Grabacion().Transcribiendo)
        return;
    try {
        if (Grabacion().Activa)
            SegundaPulsacion();
        else
            PrimeraPulsacion(Control);
    } catch (const std::exception& e) {
        Avisar(QString::fromUtf8(e.what()));
    }
}

void InstalarDictado()
{
    ConmutadorDictado() = &ConmutarDictadoControl;
    // The user is known at the first recording: the leftovers of a crashed run go then.
    Grabacion().Purgada = false;
    // A recording still open when the program ends is closed while the audio system exists,
    // and its file does not outlive the run.
    static bool cierreInstalado = false;
    // The static flag keeps a repeated installation from connecting the handler twice. Without an
    // application object it stays false, so a later call can still connect.
    if (QCoreApplication::instance() && !cierreInstalado) {
        cierreInstalado = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            // Copied before TerminarGrabacion clears it, and the file is removed only once the
            // recorder is gone.
            const QString archivo = Grabacion().Archivo;
            TerminarGrabacion();
            if (!archivo.isEmpty())
                QFile::remove(archivo);
        });
    }
}
