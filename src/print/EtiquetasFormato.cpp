/*
 * Reads the format tags at the start of a text and turns them into font changes, and resolves some
 * special values for printing. Escanear is the one parser: LeerEtiquetas only reports what it
 * found, while AplicarEtiquetasFormato and EtiquetasLineaMemo pass it to CambiarFuente, which
 * alters the caller's font and, if given, the PDF writer's. The lookups for analysis groups and
 * linked tables give an empty text when a reference cannot be resolved.
 */
#include "print/EtiquetasFormato.h"

#include "platform/report/PdfVectorialWriter.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "print/TablasEnlazadas.h"

#include <QStringList>

namespace
{

// What one scan of the leading tags found.
struct TEscaneo {
    int Fin = 0;     // position after the last tag
    int Blancos = 0; // blanks skipped between and before the tags
    bool SinFormato = false;
    QString Color;
    QStringList Estilos;
    int Tamano = 0;
};

// Records one tag and returns true, or returns false for a tag it does not know, which ends the
// scan. Letters count only in upper case, and a later colour or size replaces an earlier one.
bool AplicarEtiqueta(const QString& tag, TEscaneo& e)
{
    if (tag == QLatin1String("R") || tag == QLatin1String("V") || tag == QLatin1String("A")) {
        e.Color = tag == QLatin1String("R")   ? QStringLiteral("Rojo")
                  : tag == QLatin1String("V") ? QStringLiteral("Verde")
                                              : QStringLiteral("Azul");
        return true;
    }
    if (tag == QLatin1String("N") || tag == QLatin1String("C") || tag == QLatin1String("S")) {
        const QString estilo = tag == QLatin1String("N")   ? QStringLiteral("Negrita")
                               : tag == QLatin1String("C") ? QStringLiteral("Italica")
                                                           : QStringLiteral("Subrayado");
        // Two styles are kept in order; any later one takes the third place.
        if (e.Estilos.size() < 3)
            e.Estilos << estilo;
        else
            e.Estilos[2] = estilo;
        return true;
    }
    bool ok = false;
    const int tamano = tag.toInt(&ok);
    // Zero is not a tag and stays in the text. A negative number is taken out as a tag, yet
    // CambiarFuente ignores it because it applies only sizes above 0.
    if (ok && tamano != 0) {
        e.Tamano = tamano;
        return true;
    }
    return false;
}

// Walks over leading tags and blanks up to the first other character. For tag R, tag 12, a blank
// and "Total", it passes positions 0, 3 and 7 and stops at 8, with Fin 8 and Blancos 1.
TEscaneo Escanear(const QString& texto)
{
    TEscaneo e;
    int i = 0;
    // The last character is never taken as a start, as no tag fits in it; a text of one blank
    // therefore stays whole, and an empty text skips the loop.
    while (i < texto.size() - 1) {
        if (texto[i] == QLatin1Char(' ')) {
            ++e.Blancos;
            ++i;
            continue;
        }
        if (texto[i] != QLatin1Char('<'))
            break;
        // An opening sign without its closing one is ordinary text.
        const int cierre = texto.indexOf(QLatin1Char('>'), i);
        if (cierre < 0)
            break;
        const QString tag = texto.mid(i + 1, cierre - i - 1);
        // The slash tag is consumed and ends the scan, so tags after it are printed as text.
        if (tag == QLatin1String("/")) {
            e.SinFormato = true;
            i = cierre + 1;
            break;
        }
        // The position has not moved yet, so an unknown tag remains part of the text.
        if (!AplicarEtiqueta(tag, e))
            break;
        i = cierre + 1;
    }
    e.Fin = i;
    return e;
}

bool CambiarFuente(const TEscaneo& e, TFuenteActual& fuente, TPdfVectorialWriter* pdf)
{
    // The slash tag cancels the tags read before it too: the font is left as it was.
    if (e.SinFormato)
        return false;
    if (!e.Color.isEmpty())
        fuente.Color = TColor(ColorDeTexto(e.Color, TLecturaColor::Numero));
    if (!e.Estilos.isEmpty()) {
        // Style tags replace the current style and combine only among themselves: N and S on an
        // italic font give bold underlined, no longer italic. Without style tags the current style
        // stays.
        fuente.Estilo = 0;
        for (const QString& estilo : e.Estilos)
            fuente.Estilo |= EstiloPorNombre(estilo);
    }
    if (e.Tamano > 0)
        fuente.Tamano = e.Tamano;
    // The writer receives the complete font even if only one property changed.
    if (pdf)
        pdf->SetFont(fuente.Nombre, fuente.Tamano, fuente.Color, fuente.Estilo);
    return true;
}

} // namespace

// Understands the Delphi style names and the Spanish ones. An unknown name gives 0, which adds
// nothing when styles are combined.
TFontStyles EstiloPorNombre(const QString& nombre)
{
    if (nombre == QLatin1String("fsBold") || nombre == QLatin1String("Negrita"))
        return TFontStyle::fsBold;
    if (nombre == QLatin1String("fsItalic") || nombre == QLatin1String("Italica"))
        return TFontStyle::fsItalic;
    if (nombre == QLatin1String("fsUnderline") || nombre == QLatin1String("Subrayado"))
        return TFontStyle::fsUnderline;
    if (nombre == QLatin1String("fsStrikeout") || nombre == QLatin1String("Tachado"))
        return TFontStyle::fsStrikeOut;
    return 0;
}

TEtiquetasTexto LeerEtiquetas(const QString& texto)
{
    const TEscaneo e = Escanear(texto);
    TEtiquetasTexto r;
    // The blanks skipped among the tags are put back in front of the remaining text, so its
    // indentation survives.
    r.Texto = QString(e.Blancos, QLatin1Char(' ')) + texto.mid(e.Fin);
    // With the blanks removed, the prefix is empty exactly when no tag was read, which is what
    // CambiaFuente tests.
    r.Prefijo = texto.left(e.Fin).remove(QLatin1Char(' '));
    r.SinFormato = e.SinFormato;
    r.CambiaFuente = !e.SinFormato && !r.Prefijo.isEmpty();
    return r;
}

QString AplicarEtiquetasFormato(const QString& texto, TFuenteActual& fuente,
                                TPdfVectorialWriter* pdf)
{
    const TEscaneo e = Escanear(texto);
    // Leading blanks alone also get here; they change nothing in the font but send it to the
    // writer again.
    if (e.Fin > 0)
        CambiarFuente(e, fuente, pdf);
    return QString(e.Blancos, QLatin1Char(' ')) + texto.mid(e.Fin);
}

// Returns whether the line begins with tags and hands them over in prefijo; removing them from the
// line is left to the caller. The slash tag returns true without touching the font.
bool EtiquetasLineaMemo(const QString& linea, QString& prefijo, TFuenteActual& fuente,
                        TPdfVectorialWriter* pdf)
{
    const TEscaneo e = Escanear(linea);
    prefijo = linea.left(e.Fin).remove(QLatin1Char(' '));
    if (e.SinFormato)
        return true;
    if (prefijo.isEmpty())
        return false;
    CambiarFuente(e, fuente, pdf);
    return true;
}

QString TextoSinAcentos(const QString& texto)
{
    // The two strings run in parallel: the letter at position k of the first becomes the one at k
    // of the second, so both must keep the same length.
    static const QString con = QStringLiteral("áéíóúÁÉÍÓÚÑñ");
    static const QString sin = QStringLiteral("aeiouAEIOUNn");
    QString r;
    r.reserve(texto.size());
    // Other characters from code 127 up become a blank, one for one, so the length does not
    // change: "Nº 3" turns into "N", two blanks and "3".
    for (QChar c : texto) {
        const int k = con.indexOf(c);
        if (k >= 0)
            r += sin[k];
        else
            r += c.unicode() < 127 ? c : QLatin1Char(' ');
    }
    return r;
}

QString RepetirCaracter(QChar caracter, int veces)
{
    return veces > 0 ? QString(veces, caracter) : QString();
}

QString CopiarTexto(const QString& texto)
{
    return texto;
}

int NumeroGrupoAnalisis(const QString& nombre)
{
    // The characters 14 and 15 read as a number, whatever follows them.
    if (!nombre.startsWith(QLatin1String("GrupoAnalisis")))
        return 0;
    bool ok = false;
    // "GrupoAnalisis07" gives 7; a name with nothing after the 13 letters, or with no number
    // there, gives 0.
    const int numero = nombre.mid(13, 2).toInt(&ok);
    return ok ? numero : 0;
}

// Stricter than NumeroGrupoAnalisis: exactly two digits must follow and nothing more.
// "GrupoAnalisis7" reads as 7 there but is refused here.
bool EsNombreGrupoAnalisis(const QString& nombre)
{
    return nombre.size() == 15 && nombre.startsWith(QLatin1String("GrupoAnalisis")) &&
           nombre.at(13).isDigit() && nombre.at(14).isDigit();
}

// Each line of the list has the form name;a,b,field. The value of that field in the dataset is the
// key passed to the module along with the first two parts. The first line with the name decides,
// even if it leads to an empty result.
QString ValorGrupoAnalisis(const QString& nombre, const TDataSet* dataset,
                           const QStringList& listaGruposAnalisis, TModuloDatos& modulo)
{
    for (const QString& linea : listaGruposAnalisis) {
        if (linea.section(QLatin1Char(';'), 0, 0) != nombre)
            continue;
        const QStringList partes = linea.section(QLatin1Char(';'), 1).split(QLatin1Char(','));
        if (!dataset || partes.size() < 3)
            return {};
        try {
            const QString clave = dataset->FieldByName(partes[2])->AsString();
            const QString grupos = modulo.GrupoAnalisisDelDato(partes[0], partes[1], clave);
            // The module's answer is taken as a failure when it begins with "Error", so that text
            // is not printed as a value.
            return grupos.startsWith(QLatin1String("Error")) ? QString() : grupos;
        } catch (const std::exception&) {
            return {};
        }
    }
    return {};
}

// Accepts table.field or table.link.field; any other number of parts gives an empty text. With two
// parts the link passed on is empty.
QString ValorTablaEnlazada(const QString& referencia, const TDataSet* dataset,
                           TTablasEnlazadas& tablas)
{
    const QStringList partes = referencia.split(QLatin1Char('.'));
    if (partes.size() != 2 && partes.size() != 3)
        return {};
    const QString enlace = partes.size() == 3 ? partes[1] : QString();
    try {
        // A null table gives an empty text, and so does an exception, such as one raised for an
        // unknown field, so a bad reference does not stop the print.
        TXOQTable* tabla = tablas.Posicionar(partes.first(), enlace, dataset);
        return tabla ? tabla->FieldByName(partes.last())->AsString() : QString();
    } catch (const std::exception&) {
        return {};
    }
}
