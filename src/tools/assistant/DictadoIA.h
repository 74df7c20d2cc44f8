#pragma once
// Dictated text: the spoken references to the assistant's data sets ("arroba dos" becomes
// "@2"), the transcription of a recorded file with the assistant's settings, and how a
// dictated text joins what a box already holds.

#include <QString>

// The digits of a spoken number: a text of digits as it is, or "un"/"uno"/"una" to "diez"
// (any case, accents ignored). False for an empty text or any other word.
bool NumberWordToDigits(const QString& Palabra, QString& Digitos);
// Every "arroba" followed by one digit or a number word up to "diez" (a whole word, any case)
// as "@" and the digits.
QString ReplaceSpokenArroba(const QString& Texto);
// A transcription as it is inserted: one final "." removed, unless the text ends with "...".
QString SinPuntoFinal(const QString& Texto);
// What a box holds after a dictation: the text alone, or the old content, CR LF and the text;
// one CR LF at the end removed, then blanks and control characters at both ends.
QString ContenidoConDictado(const QString& Anterior, const QString& Texto);

// The key and model of the assistant's settings (CfgIAG), read on the thread of the data
// session.
struct TAjustesTranscripcion
{
    QString ApiKey;
    QString LangModel;
};
TAjustesTranscripcion LeerAjustesTranscripcion();
// Settings that stand in for the stored ones (tests; nullptr: the stored ones).
void SetAjustesTranscripcionPrueba(const TAjustesTranscripcion* Ajustes);
// The warning shown when the settings hold no key.
QString AvisoSinClaveTranscripcion();

// The text of a recorded file, on any thread: always the model "gpt-transcribe" and the
// language "es", the spoken data-set references replaced and the final full stop removed.
// Raises EOpenAIClient when the request fails.
QString TranscribirConAjustes(const QString& FileName, const TAjustesTranscripcion& Ajustes);
// The same with the settings read here; without a key the warning and an empty text.
QString TranscribirArchivoAudio(const QString& FileName);
