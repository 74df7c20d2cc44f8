#include "tools/assistant/DictadoIA.h"

#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/net/OpenAIClient.h"

#include <QRegularExpression>
#include <optional>

namespace
{

// The order matters: NumberWordToDigits derives the number from the position in this list, and
// ReplaceSpokenArroba puts the same list in its pattern, so a word the pattern finds is one that
// can be converted.
const QString kPalabrasNumero = QStringLiteral("un|uno|una|dos|tres|cuatro|cinco|seis|siete|ocho|nueve|diez");

// Blanks and control characters off both ends.
QString Recortado(const QString& Texto)
{
    // Unlike trimmed(), this takes off every character up to the blank, control characters
    // included, and leaves wider Unicode spaces alone. A text of blanks only brings both ends
    // together and gives an empty text.
    qsizetype inicio = 0;
    qsizetype fin = Texto.size();
    while (inicio < fin && Texto.at(inicio) <= QLatin1Char(' '))
        ++inicio;
    while (fin > inicio && Texto.at(fin - 1) <= QLatin1Char(' '))
        --fin;
    return Texto.mid(inicio, fin - inicio);
}

} // namespace

// Digitos is written only when the answer is true; on false the caller's value stays as it was.
bool NumberWordToDigits(const QString& Palabra, QString& Digitos)
{
    QString p = Palabra.trimmed().toLower();
    if (p.isEmpty())
        return false;
    static const QRegularExpression soloDigitos(QStringLiteral("^\\d+$"));
    // Digits pass through without conversion, so there is no upper limit and leading zeros stay:
    // "007" gives "007".
    if (soloDigitos.match(p).hasMatch()) {
        Digitos = p;
        return true;
    }
    // The two texts go in step, each accented vowel at the position of its plain one. Capitals
    // were lowered before, so "Á" is covered by "á".
    const QString acentos = QStringLiteral("áéíóú");
    const QString vocales = QStringLiteral("aeiou");
    for (int i = 0; i < acentos.size(); ++i)
        p.replace(acentos.at(i), vocales.at(i));
    static const QStringList palabras = kPalabrasNumero.split(QLatin1Char('|'));
    // Positions count from 0: "una" is at 2 and gives 1, "dos" at 3 gives 2 and "diez" at 11 gives
    // 10.
    const qsizetype n = palabras.indexOf(p);
    if (n < 0)
        return false;
    // "un", "uno" and "una" are all one; the rest follow from "dos".
    Digitos = QString::number(n < 3 ? 1 : n - 1);
    return true;
}

QString ReplaceSpokenArroba(const QString& Texto)
{
    // The closing word boundary rejects "un" inside "uno", so the search goes on to the longer
    // alternative. "Arroba tres" matches and becomes "@3".
    static const QRegularExpression patron(
        QStringLiteral("\\barroba\\s+(\\d|(?:%1))\\b").arg(kPalabrasNumero),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = Texto;
    for (auto it = patron.globalMatch(Texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString digitos;
        if (NumberWordToDigits(m.captured(1), digitos))
            resultado.replace(m.captured(0), QStringLiteral("@") + digitos, Qt::CaseInsensitive);
    }
    return resultado;
}

// Only the very last character counts: "Hola." loses its stop, while "Hola. " with a blank behind
// it is returned unchanged.
QString SinPuntoFinal(const QString& Texto)
{
    if (Texto.endsWith(QLatin1Char('.')) && !Texto.endsWith(QLatin1String("...")))
        return Texto.chopped(1);
    return Texto;
}

QString ContenidoConDictado(const QString& Anterior, const QString& Texto)
{
    QString nuevo = Anterior.isEmpty() ? Texto : Anterior + kCRLF + Texto;
    if (nuevo.endsWith(kCRLF))
        nuevo.chop(kCRLF.size());
    return Recortado(nuevo);
}

namespace
{
std::optional<TAjustesTranscripcion> g_ajustesPrueba;
}

void SetAjustesTranscripcionPrueba(const TAjustesTranscripcion* Ajustes)
{
    // A copy is kept, so the caller's settings need not outlive the call.
    g_ajustesPrueba = Ajustes ? std::optional<TAjustesTranscripcion>(*Ajustes) : std::nullopt;
}

TAjustesTranscripcion LeerAjustesTranscripcion()
{
    if (g_ajustesPrueba)
        return *g_ajustesPrueba;
    // Without a data module the memo is empty, and the lookups below run on an empty text.
    const QString memo = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CfgIAG")) : QString();
    return {RevelarValorSecreto(ValorClave(QStringLiteral("ChatGPTAPIKey"), memo)),
            ValorClave(QStringLiteral("LangModel"), memo)};
}

QString AvisoSinClaveTranscripcion()
{
    return QStringLiteral("No se ha configurado la API Key de IA para transcribir audio.");
}

QString TranscribirConAjustes(const QString& FileName, const TAjustesTranscripcion& Ajustes)
{
    TOpenAIClient cliente(Ajustes.ApiKey.trimmed(), Ajustes.LangModel);
    // LangModel goes to the client's constructor, while the transcription model and language are
    // fixed here whatever the settings say.
    const QString texto = cliente.TranscribeAudio(FileName, QStringLiteral("gpt-transcribe"), QStringLiteral("es"));
    return SinPuntoFinal(ReplaceSpokenArroba(texto));
}

QString TranscribirArchivoAudio(const QString& FileName)
{
    const TAjustesTranscripcion ajustes = LeerAjustesTranscripcion();
    // A key of blanks counts as none, in keeping with the trim TranscribirConAjustes does before
    // using it. An exception from the request is not caught here and reaches the caller.
    if (ajustes.ApiKey.trimmed().isEmpty()) {
        MensajeAviso(AvisoSinClaveTranscripcion());
        return {};
    }
    return TranscribirConAjustes(FileName, ajustes);
}
