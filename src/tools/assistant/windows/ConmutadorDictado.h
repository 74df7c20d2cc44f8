#pragma once
// Dictation into an edit box: the first press (F7 in a data window, the microphone button of the
// assistant) marks the box and records from the microphone into a wave file (16-bit mono PCM at
// 44,100 Hz in the user's private temporary folder); the next press, in any window, stops the
// recording and has it transcribed on a worker thread, while the box stays marked and further
// presses do nothing; the text then joins the box where the recording began. One recording
// exists per process. The wave file is deleted on every way out.

#include <QDateTime>
#include <QString>

class QWidget;

// The toggle: no result; every failure is shown as the warning "No ha sido posible transcribir
// el audio. Motivo: " and its text.
void ConmutarDictadoControl(QWidget* Control);
// Single-line edits and memos, data-bound or not; not the edit inside a combo or a spin box.
bool EsControlDictable(QWidget* Control);

// Start and stop the microphone recording; a failure raises std::runtime_error (UTF-8) with
// the step's message. Stopping without a recording gives an empty FileName.
void IniciarGrabacionAudio(QString& FileName);
void DetenerGrabacionAudio(QString& FileName);
// The recording's multimedia alias ("TelvanERPAudio_" + user) and file, while it runs.
QString AliasGrabacionAudio();
QString ArchivoGrabacionAudio();
bool GrabacionAudioActiva();
// Whether a stopped recording is being transcribed.
bool TranscripcionDictadoEnCurso();
// "Audio_" + user + "_" + yyyymmdd_hhnnsszzz + ".wav" in Carpeta; the user code with anything
// but letters, digits, "-" and "_" as "_", so that it cannot lead out of the folder.
QString ArchivoGrabacionDictado(const QString& Carpeta, const QString& Usuario, const QDateTime& Momento);

// Adds a dictated text to the framework's dictation target (its field for a data-bound box,
// the data set left in edit).
void InsertarTextoDictado(const QString& Texto);

// Plugs the toggle into the framework's dictation key, at the program's start: the first
// recording then removes the user's recordings a crashed run left in the folder.
void InstalarDictado();
