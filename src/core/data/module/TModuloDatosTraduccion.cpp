// Translation of the program's Spanish texts into the interface language from TXIDIOMA of the
// general database: whole texts, texts with variable parts ("\X1"...), and word by word.
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"

#include <QRegularExpression>

namespace
{

// Adding entry 10001 passes the limit and drops the 1001 oldest, which leaves 9000. Trimming in
// blocks avoids shifting the list on each later addition.
constexpr int kMaximoCache = 10000;
constexpr int kRecorteCache = 1001;

// The words of a text, each "." standing as a word of its own.
QStringList SepararPuntos(const QString& Texto)
{
    QStringList palabras;
    for (const QString& palabra : Texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString actual;
        // "Fin. Total" becomes "Fin", ".", "Total", so a word matches the same word in a key
        // whether or not a point follows it.
        for (QChar c : palabra) {
            if (c == QLatin1Char('.')) {
                if (!actual.isEmpty())
                    palabras << actual;
                palabras << QStringLiteral(".");
                actual.clear();
            } else {
                actual += c;
            }
        }
        if (!actual.isEmpty())
            palabras << actual;
    }
    return palabras;
}

// The inverse of SepararPuntos: points go back against the word before them.
QString UnirPuntos(const QStringList& Palabras)
{
    QString texto;
    for (const QString& p : Palabras) {
        // The empty test keeps a space from being put before the first word.
        if (p == QLatin1String(".") || texto.isEmpty())
            texto += p;
        else
            texto += QLatin1Char(' ') + p;
    }
    return texto;
}

int IndiceEnCache(const QStringList& cache, const QString& texto)
{
    // The "=" belongs to the searched prefix, so "Fin" does not match an entry "Final=...". The
    // comparison is case-sensitive.
    const QString prefijo = texto + QLatin1Char('=');
    for (int i = 0; i < cache.size(); ++i)
        if (cache[i].startsWith(prefijo))
            return i;
    return -1;
}

// Entries go at the end, which is what makes the front of the list the oldest part. Duplicates are
// not checked here: callers look the text up first.
void AgregarACache(QStringList& cache, const QString& texto, const QString& traduccion)
{
    cache << texto + QLatin1Char('=') + traduccion;
    if (cache.size() > kMaximoCache)
        cache.erase(cache.begin(), cache.begin() + kRecorteCache);
}

} // namespace

QStringList& TModuloDatos::CacheTraducciones()
{
    // One list serves the whole program and is handed out by reference, so callers change it
    // directly.
    static QStringList cache;
    return cache;
}

QString TModuloDatos::BuscarTraduccion(const QString& Texto, const QString& Idioma,
                                       const QString& Opciones)
{
    if (Texto.isEmpty())
        return {};
    QStringList& cache = CacheTraducciones();
    const int i = IndiceEnCache(cache, Texto);
    // With "Guardar=Save" in the list, asking for "Save" returns "Save" without a query. This is
    // tried only when the text is not itself a key.
    if (i < 0) {
        // Already a translation: it is not translated again.
        for (const QString& linea : cache)
            if (linea.section(QLatin1Char('='), 1) == Texto)
                return Texto;
    } else if (!Opciones.contains(QLatin1String("BuscarEnBD"))) {
        // Takes the part after the first "=", so a translation may contain that sign. "BuscarEnBD"
        // skips this return and asks the table even for a remembered text.
        return cache[i].section(QLatin1Char('='), 1);
    }
    const QString respuesta =
        EjecutarSentenciaSQL(QStringLiteral("SELECT TOP 1 Texto FROM TXIDIOMA   WHERE Idioma = ") +
                                 EntreComillas(Idioma) + QStringLiteral("    AND ClaveTexto = ") +
                                 EntreComillas(Texto) + IntercalacionTraduccion,
                             QStringLiteral("DatabaseGeneral"), QStringLiteral("XML"));
    // A failed look-up is no translation: it is neither shown nor remembered.
    if (UltimaSentenciaFallida()) {
        // The empty answer looks the same as "no translation", so the flag tells GetMsgIdioma that
        // the text must not be remembered as untranslated.
        ErrorBusquedaTraduccion = true;
        return {};
    }
    // Only a text without an entry is added, which keeps one entry per key. An empty answer is not
    // stored, so the caller can go on to the pattern and word-by-word attempts.
    if (!respuesta.isEmpty() && i < 0)
        AgregarACache(cache, Texto, respuesta);
    return respuesta;
}

// Narrows the keys word by word. For "Factura 25 guardada" and the key "Factura \X1 guardada",
// "Factura%" finds the key, "%25%" finds none and is dropped, and "%guardada" is kept. The word
// left over, 25, then fills \X1 in "Invoice \X1 saved".
QString TModuloDatos::TraducirPorPatron(const QString& Texto, const QString& Idioma)
{
    const QStringList palabras = SepararPuntos(Texto);
    const QString inicio =
        QStringLiteral("SELECT TOP 1 %1 FROM TXIDIOMA   WHERE Idioma = ") + EntreComillas(Idioma);
    QString condiciones, clave;
    for (int i = 0; i < palabras.size(); ++i) {
        // The first word is tied to the start of the key and the last to its end; those between
        // may stand anywhere. A single word counts as the first.
        const QString patron = i == 0 ? palabras[i] + QLatin1Char('%')
                               : i == palabras.size() - 1
                                   ? QLatin1Char('%') + palabras[i]
                                   : QLatin1Char('%') + palabras[i] + QLatin1Char('%');
        const QString condicion =
            QStringLiteral(" AND ClaveTexto LIKE ") + EntreComillas(patron) + QLatin1Char(' ');
        // The conditions are joined after arg() has run, so a pattern such as "%1%" is not taken
        // for a place marker.
        const QString encontrada =
            EjecutarSentenciaSQL(inicio.arg(QStringLiteral("ClaveTexto")) + condiciones +
                                     condicion + IntercalacionTraduccion,
                                 QStringLiteral("DatabaseGeneral"), QStringLiteral("XML"));
        if (UltimaSentenciaFallida()) {
            ErrorBusquedaTraduccion = true;
            return {};
        }
        // A condition stays only if some key still meets it together with those kept before. A
        // word that fails is left out, not treated as the end of the search.
        if (!encontrada.isEmpty()) {
            condiciones += condicion;
            clave = encontrada;
        }
    }
    // A key without a marker has only shared some words with the text, so its translation would
    // not fit. This also covers the case where no key was found.
    if (!clave.contains(QLatin1String("\\X")))
        return {};

    // The words of the text that the key does not hold are the variable parts, in order.
    const QStringList palabrasClave = SepararPuntos(clave);
    // A key word can be matched once, so a word repeated more often in the text than in the key
    // counts as variable the extra times.
    QVector<bool> claveUsada(palabrasClave.size(), false);
    QStringList partes;
    QStringList parte;
    for (const QString& palabra : palabras) {
        int j = 0;
        while (j < palabrasClave.size() &&
               (claveUsada[j] || palabrasClave[j].compare(palabra, Qt::CaseInsensitive) != 0))
            ++j;
        if (j < palabrasClave.size()) {
            claveUsada[j] = true;
            // A matched word closes the part gathered so far, so neighbouring unmatched words form
            // one part: "Cliente Norte Sur guardado" against "Cliente \X1 guardado" gives "Norte
            // Sur".
            if (!parte.isEmpty())
                partes << parte.join(QLatin1Char(' ')).trimmed();
            parte.clear();
        } else {
            parte << palabra;
        }
    }
    // A variable part at the end of the text has no matched word after it to close it.
    if (!parte.isEmpty())
        partes << parte.join(QLatin1Char(' ')).trimmed();
    // Parts are translated too, except integers and dates. The comparison with Texto stops endless
    // recursion when the whole text is left as one part.
    for (QString& p : partes)
        if (!EsEnteroValido(p) && !EsFechaValida(p) && p != Texto)
            p = GetMsgIdiomaRecursivo(p, {}, {}, Idioma);

    QString traduccion = EjecutarSentenciaSQL(
        inicio.arg(QStringLiteral("Texto")) + condiciones + IntercalacionTraduccion,
        QStringLiteral("DatabaseGeneral"), QStringLiteral("XML"));
    if (UltimaSentenciaFallida()) {
        ErrorBusquedaTraduccion = true;
        return {};
    }
    traduccion.replace(QLatin1String("\\ X"), QLatin1String("\\X"));
    QStringList resultado = SepararPuntos(traduccion);
    for (int j = 0; j < partes.size(); ++j) {
        // Part 0 goes to \X1, part 1 to \X2. Markers are searched by number, so the translation
        // may place them in another order.
        const QString marca = QStringLiteral("\\X") + QString::number(j + 1);
        for (QString& w : resultado)
            if (w.contains(marca)) {
                w = partes[j];
                break;
            }
    }
    return UnirPuntos(resultado);
}

// Tries the whole text, then the patterns, then single words, and last fills in the values. It
// does not clear ErrorBusquedaTraduccion, because it also runs nested inside TraducirPorPatron and
// a failure there must reach GetMsgIdioma.
QString TModuloDatos::GetMsgIdiomaRecursivo(const QString& ClaveTexto, const QString& Valores,
                                            const QString& Opciones, const QString& Idioma)
{
    QString resultado = ClaveTexto;
    // These texts return as they came, without even their $ values replaced. The null tests must
    // precede IsOpen, which needs both objects.
    if (ClaveTexto.isEmpty() || ClaveTexto.startsWith(QLatin1String("QR")) ||
        ClaveTexto.startsWith(QLatin1String("LB")) || SesionDatos() == nullptr ||
        SesionDatos()->DatabaseGeneral == nullptr || !SesionDatos()->DatabaseGeneral->Conexion().IsOpen())
        return resultado;
    const QString idioma = Idioma.isEmpty() ? ConfiguracionInicio().IdiomaInicio : Idioma;
    if (!idioma.isEmpty()) {
        // The "&" that marks a shortcut key is removed for the look-up, so "&Guardar" is searched
        // as "Guardar" and its translation carries no mark.
        const QString texto = QString(ClaveTexto).remove(QLatin1Char('&')).trimmed();
        if (texto.size() < 2)
            return resultado;
        QString traduccion = BuscarTraduccion(texto, idioma, Opciones);
        if (traduccion.isEmpty())
            traduccion = TraducirPorPatron(texto, idioma);
        if (traduccion.isEmpty()) {
            // Word by word, never wider than the Spanish word so the text keeps its width.
            QStringList palabras;
            for (const QString& palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString t = BuscarTraduccion(palabra, idioma, Opciones);
                // A four-letter translation of a three-letter word loses its last letter: "Show"
                // for "Ver" becomes "Sho". A word without a translation stays in Spanish.
                palabras << (t.isEmpty() ? palabra : t.left(palabra.size()));
            }
            traduccion = palabras.join(QLatin1Char(' '));
        }
        resultado = traduccion.isEmpty() ? texto : traduccion;
    }
    // Values come as "Name=Value" lines and replace "$Name". This follows the translation because
    // the keys hold the "$" names, not the values, and it also happens when no language is set.
    for (const QString& linea : Valores.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const int igual = linea.indexOf(QLatin1Char('='));
        // Skips lines without "=" or without a name, including the single empty line that an empty
        // Valores gives.
        if (igual <= 0)
            continue;
        const QString valor = linea.mid(igual + 1);
        const QString t = idioma.isEmpty() ? QString() : BuscarTraduccion(valor, idioma, Opciones);
        resultado.replace(QLatin1Char('$') + linea.left(igual), t.isEmpty() ? valor : t);
    }
    return resultado;
}

QString TModuloDatos::GetMsgIdioma(const QString& ClaveTexto, const QString& Valores,
                                   const QString& Idioma)
{
    // Cleared only at this outer entry, so that after the call the flag covers the nested look-ups
    // as well.
    ErrorBusquedaTraduccion = false;
    const QString resultado = GetMsgIdiomaRecursivo(ClaveTexto, Valores, {}, Idioma);
    // An untranslated text is remembered so the table is not asked again, unless the table
    // could not be asked at all.
    QStringList& cache = CacheTraducciones();
    // Stored as "text=text", so the next look-up returns the text itself and skips the pattern and
    // word-by-word queries.
    if (!resultado.isEmpty() && resultado == ClaveTexto && !ErrorBusquedaTraduccion &&
        IndiceEnCache(cache, ClaveTexto) < 0)
        AgregarACache(cache, ClaveTexto, ClaveTexto);
    return resultado;
}

QString TModuloDatos::GetCamposIdioma(const QString& Campos, const QString& Idioma)
{
    // Empty titles are kept in the split, so "Codigo;;Nombre" still has three positions after
    // translation.
    QStringList titulos = Campos.split(QLatin1Char(';'));
    for (QString& t : titulos)
        t = GetMsgIdioma(t, {}, Idioma);
    const QString resultado = titulos.join(QLatin1Char(';'));
    return resultado.isEmpty() ? Campos : resultado;
}
