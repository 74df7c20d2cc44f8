/*
 * Recognises destination codes and cuts pieces out of them, working on the text itself each time.
 * The EsDestino tests look at the whole text, link included, so "OF:1234/20,PP:77/3" is both OF
 * and PP. DatoDestino first chooses one side of the comma and then tries the requested name
 * against the generic names, a table and two special groups, giving an empty text when nothing
 * fits.
 */
#include "core/data/routines/RutinasComunes.h"

// Destination codes of purchase-order, receipt and request lines: a two-letter prefix and ":"
// followed by a key whose parts are separated by "/"; a second code after "," holds the
// purchase-order link ("OF:1234/20,PP:77/3").

namespace
{

// The prefix may stand anywhere and must match in case, so a user's text with "OF:" in the middle
// also counts as that kind.
bool Contiene(const QString& destino, const char* prefijo)
{
    return destino.contains(QLatin1String(prefijo));
}

QString Elemento(int indice, const QString& texto)
{
    return ExtraerElemento(indice, texto, QStringLiteral("/"));
}

} // namespace

bool EsDestinoOF(const QString& Destino)
{
    return Contiene(Destino, "OF:");
}
bool EsDestinoII(const QString& Destino)
{
    return Contiene(Destino, "II:");
}
bool EsDestinoOT(const QString& Destino)
{
    return Contiene(Destino, "OT:");
}
bool EsDestinoUC(const QString& Destino)
{
    return Contiene(Destino, "UC:");
}
bool EsDestinoUE(const QString& Destino)
{
    return Contiene(Destino, "UE:");
}
bool EsDestinoUI(const QString& Destino)
{
    return Contiene(Destino, "UI:");
}
bool EsDestinoPP(const QString& Destino)
{
    return Contiene(Destino, "PP:");
}
bool EsDestinoRE(const QString& Destino)
{
    return Contiene(Destino, "RE:");
}
bool EsDestinoPC(const QString& Destino)
{
    return Contiene(Destino, "PC:");
}
bool EsDestinoAL(const QString& Destino)
{
    return Contiene(Destino, "AL:");
}
bool EsDestinoOE(const QString& Destino)
{
    return Contiene(Destino, "OE:");
}
bool EsDestinoRU(const QString& Destino)
{
    return Contiene(Destino, "RU:");
}

// A free destination is a text of the user's; a stock-location code ("AL:") still counts as one.
bool EsDestinoLibre(const QString& Destino)
{
    static const char* const kPrefijos[] = {
        "OF:", "II:", "OT:", "UC:", "UE:", "UI:", "PP:", "RE:", "PC:", "OE:", "RU:"};
    // An empty text holds no prefix and would pass the loop as free, so it is turned away first.
    if (Destino.isEmpty())
        return false;
    for (const char* prefijo : kPrefijos) {
        if (Contiene(Destino, prefijo))
            return false;
    }
    return true;
}

QString DatoDestino(const QString& Dato, const QString& Destino)
{
    const bool datoDeEnlace = Dato == QLatin1String("PP") || Dato == QLatin1String("LPP");
    QString codigo = Destino;
    const int coma = Destino.indexOf(QLatin1Char(','));
    // With "OF:1234/20,PP:77/3", "PP" and "LPP" read "PP:77/3" and give "77" and "3"; other names
    // read "OF:1234/20". Without a comma the whole text serves for both.
    if (coma >= 0)
        codigo = datoDeEnlace ? Destino.mid(coma + 1) : Destino.left(coma);

    // The document is taken whatever the prefix: "OF:1234/20" gives "1234", and a text without a
    // colon gives everything before its first "/". "Doc" and "Lin" ignore case; the other names do
    // not.
    if (Dato.compare(QLatin1String("Doc"), Qt::CaseInsensitive) == 0) {
        const QString documento = Elemento(0, codigo);
        const int dosPuntos = documento.indexOf(QLatin1Char(':'));
        return dosPuntos >= 0 ? documento.mid(dosPuntos + 1) : documento;
    }
    if (Dato.compare(QLatin1String("Lin"), Qt::CaseInsensitive) == 0 ||
        Dato == QLatin1String("LPP"))
        return Elemento(1, codigo);

    struct TDato {
        const char* dato;
        const char* prefijo;
        int elemento;
    };
    static const TDato kDatos[] = {
        {"OF", "OF:", 0}, {"SEC", "OF:", 1}, {"OE", "OE:", 0}, {"LEX", "OE:", 1}, {"PP", "PP:", 0},
        {"RE", "RE:", 0}, {"II", "II:", 0},  {"PC", "PC:", 0}, {"AL", "AL:", 0},
    };
    for (const auto& d : kDatos) {
        // The prefix is checked before mid(3) drops the two letters and the colon, so asking for
        // "RE" of an "OF:" code gives an empty text and not a foreign key. "SEC" of "OF:1234/20"
        // gives "20".
        if (Dato == QLatin1String(d.dato))
            return Contiene(codigo, d.prefijo) ? Elemento(d.elemento, codigo.mid(3)) : QString();
    }
    if (Dato == QLatin1String("OT")) {
        // Four kinds of code carry this datum as their first part, so "OT" of "UC:55/2" gives
        // "55".
        const bool esDeOrden = EsDestinoOT(codigo) || EsDestinoUC(codigo) || EsDestinoUE(codigo) ||
                               EsDestinoUI(codigo);
        return esDeOrden ? Elemento(0, codigo.mid(3)) : QString();
    }
    if (Dato == QLatin1String("UC") || Dato == QLatin1String("UE") || Dato == QLatin1String("UI")) {
        if (!Contiene(codigo, (Dato + QLatin1Char(':')).toLatin1().constData()))
            return {};
        const int barra = codigo.indexOf(QLatin1Char('/'));
        // Everything after the first "/" is returned, further slashes included: "UC:55/2/7" gives
        // "2/7".
        return barra >= 0 ? codigo.mid(barra + 1) : QString();
    }
    return {};
}
