/*
 * Reads a received file into text and cuts EDIFACT or X12 text into segments that share one form,
 * TSegmentoEDI. A caller first gets the text from LeerArchivoEDI and then picks the splitter of
 * its standard; both find the separators in the text itself and build each segment through
 * SegmentoDePartes. EDIFACT is scanned character by character because a released separator is
 * data, while X12 has no release character and is simply split. The size limit is the only state
 * shared between calls.
 */
#include "edi/messages/SegmentosEDI.h"

#include "platform/base/TextoArchivo.h"

#include <QFile>
#include <QFileInfo>

// Elements count from 1 but the list from 0, hence the e - 1. A component outside the element,
// also a negative one, gives "" through value().
QString TSegmentoEDI::Valor(int e, int c) const
{
    if (e < 1 || e > Elementos.size())
        return {};
    return Elementos[e - 1].value(c);
}

QString TSegmentoEDI::Elemento(int e, QChar Separador) const
{
    if (e < 1 || e > Elementos.size())
        return {};
    return Elementos[e - 1].join(Separador);
}

// Returns a reference to one value for the whole process, in bytes: assigning to it changes the
// limit of every later read.
qint64& TamanoMaximoArchivoEDI()
{
    static qint64 maximo = 50LL * 1024 * 1024;
    return maximo;
}

// Texto is emptied first, so a failed read never leaves an earlier file's text in it. Error is
// written only on failure and keeps its old content on success. An empty file is no failure.
bool LeerArchivoEDI(const QString& Fichero, QString& Texto, QString& Error)
{
    Texto.clear();
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("No se ha podido abrir el fichero ") + Fichero;
        return false;
    }
    // Checked before readAll(), so that an oversized file is never loaded into memory. A file of
    // exactly the limit is accepted.
    if (f.size() > TamanoMaximoArchivoEDI()) {
        Error = QStringLiteral("El fichero ") + Fichero + QStringLiteral(" es demasiado grande para un mensaje EDI");
        return false;
    }
    Texto = DecodificarTextoArchivo(f.readAll());
    // The byte order mark is not a blank for isSpace(), so if it stayed, the text would not be
    // seen to begin with "UNA" or "ISA".
    if (Texto.startsWith(QChar(0xFEFF)))
        Texto.remove(0, 1);
    return true;
}

namespace
{
struct TSeparadoresEDIFACT {
    QChar Componente = QLatin1Char(':'), Elemento = QLatin1Char('+'), Liberacion = QLatin1Char('?'),
          Segmento = QLatin1Char('\'');
};

// The first part holds the tag, and only its first component is kept. Partes is left empty, which
// the EDIFACT scan needs because it collects the next segment in the same list.
TSegmentoEDI SegmentoDePartes(QList<QStringList>& Partes)
{
    TSegmentoEDI s;
    if (!Partes.isEmpty()) {
        s.Etiqueta = Partes.takeFirst().value(0).trimmed();
        s.Elementos = Partes;
    }
    Partes.clear();
    return s;
}
} // namespace

// Three levels are filled at once: componente goes into elemento, elemento into partes, and partes
// becomes a segment at the terminator. "LIN+1+A?+B:EN'" gives the tag LIN, element 1 "1" and
// element 2 with the components "A+B" and "EN".
QList<TSegmentoEDI> SegmentosEDIFACT(const QString& Texto)
{
    QString t = Texto;
    t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    TSeparadoresEDIFACT sep;
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    // UNA is nine characters long, with its service characters at fixed places. The decimal mark
    // (i + 5) and the reserved place (i + 7) are not used. A shorter text keeps the default
    // separators.
    if (t.mid(i, 3) == QLatin1String("UNA") && t.size() >= i + 9) {
        sep.Componente = t[i + 3];
        sep.Elemento = t[i + 4];
        sep.Liberacion = t[i + 6];
        sep.Segmento = t[i + 8];
        i += 9;
    }
    const auto esServicio = [&](QChar c) {
        return c == sep.Componente || c == sep.Elemento || c == sep.Liberacion || c == sep.Segmento;
    };
    QList<TSegmentoEDI> segmentos;
    QList<QStringList> partes;
    QStringList elemento;
    QString componente;
    // Becomes true at a segment's first data character and stays so up to the terminator, so
    // blanks inside "TAPA ROJA" are kept while those before a tag are dropped.
    bool hayDatos = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // A blank after a terminator (between segments) is no data.
        if (!hayDatos && c.isSpace())
            continue;
        if (c == sep.Liberacion && sep.Liberacion != QLatin1Char(' ') && i + 1 < t.size() && esServicio(t[i + 1])) {
            componente += t[++i];
            hayDatos = true;
        } else if (c == sep.Componente) {
            elemento << componente;
            componente.clear();
        } else if (c == sep.Elemento) {
            elemento << componente;
            partes << elemento;
            elemento.clear();
            componente.clear();
        } else if (c == sep.Segmento) {
            elemento << componente;
            partes << elemento;
            segmentos << SegmentoDePartes(partes);
            elemento.clear();
            componente.clear();
            hayDatos = false;
        } else {
            componente += c;
            hayDatos = true;
        }
    }
    // Keeps a last segment that has no terminator. partes is tested too, since separators alone do
    // not set hayDatos.
    if (hayDatos || !partes.isEmpty()) {
        elemento << componente;
        partes << elemento;
        segmentos << SegmentoDePartes(partes);
    }
    return segmentos;
}

namespace
{
qsizetype InicioX12(const QString& Texto)
{
    qsizetype inicio = 0;
    while (inicio < Texto.size() && Texto[inicio].isSpace())
        ++inicio;
    return inicio;
}
} // namespace

// Separadores may already be partly filled when the answer is false, so it should be used only
// after true.
bool SeparadoresX12(const QString& Texto, TSeparadoresX12& Separadores)
{
    const qsizetype inicio = InicioX12(Texto);
    if (Texto.mid(inicio, 3) != QLatin1String("ISA") || Texto.size() < inicio + 4)
        return false;
    Separadores.Elemento = Texto[inicio + 3];
    // ISA has 16 elements: the component separator follows the 16th element separator and the
    // segment terminator follows it.
    QList<qsizetype> posiciones{inicio + 3};
    // posiciones[n] is the separator before element n + 1. The loop stops at the first one not
    // found, and the test on pos then returns before the fixed indexes 10 to 12 are used.
    for (int n = 1; n < 16 && posiciones.last() >= 0; ++n)
        posiciones << Texto.indexOf(Separadores.Elemento, posiciones.last() + 1);
    const qsizetype pos = posiciones.last();
    if (pos < 0 || pos + 2 >= Texto.size())
        return false;
    Separadores.Componente = Texto[pos + 1];
    Separadores.Terminador = Texto[pos + 2];
    // ISA11 lies between the 11th and 12th separators, the version (ISA12) after it.
    const QString isa11 = Texto.mid(posiciones[10] + 1, posiciones[11] - posiciones[10] - 1);
    const QString version = Texto.mid(posiciones[11] + 1, posiciones[12] - posiciones[11] - 1).trimmed();
    // Cleared first, as the caller's structure may hold an earlier interchange's value. The
    // versions are five-digit texts, so comparing them as text orders them correctly: "^" with
    // "00501" is taken, "U" with "00401" is not.
    Separadores.Repeticion = QChar();
    if (isa11.size() == 1 && !isa11[0].isLetterOrNumber() && version >= QLatin1String("00402"))
        Separadores.Repeticion = isa11[0];
    return true;
}

QList<TSegmentoEDI> SegmentosX12(const QString& Texto)
{
    TSeparadoresX12 sep;
    if (!SeparadoresX12(Texto, sep))
        return {};
    const qsizetype inicio = InicioX12(Texto);
    QStringList textos;
    // When the terminator is itself a line end, removing line ends would join all segments into
    // one, so the text is divided by lines. Otherwise line ends are only layout and are removed
    // before splitting.
    if (sep.Terminador == QLatin1Char('\r') || sep.Terminador == QLatin1Char('\n')) {
        textos = DividirLineas(Texto.mid(inicio));
    } else {
        QString t = Texto.mid(inicio);
        t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        textos = t.split(sep.Terminador);
    }
    QList<TSegmentoEDI> segmentos;
    for (const QString& texto : std::as_const(textos)) {
        if (texto.trimmed().isEmpty())
            continue;
        QList<QStringList> partes;
        const QStringList elementos = texto.split(sep.Elemento);
        for (qsizetype e = 0; e < elementos.size(); ++e) {
            // Index 0 is the tag, so e matches the ISA element numbers, and an empty list of
            // segments marks the ISA itself. Splitting ISA16 by the separator it contains would
            // leave two empty components and Valor(16) would be "".
            const bool separador = segmentos.isEmpty() && (e == 11 || e == 16);
            partes << (separador ? QStringList{elementos[e]} : elementos[e].split(sep.Componente));
        }
        segmentos << SegmentoDePartes(partes);
    }
    return segmentos;
}
