/*
 * Turns RTF bytes into plain text in one forward pass over the input. Leer walks the bytes and
 * keeps a stack of group states, while ControlWord, Simbolo and Palabra interpret whatever follows
 * a backslash. Characters given as bytes wait in m_bytes until Vaciar decodes them; text that is
 * already Unicode goes through Agregar, which flushes those bytes first so that the order holds.
 * All the steps share m_pos, and each one leaves it just past what it consumed.
 */
#include "platform/office/LectorRTF.h"
#include "platform/base/TextoArchivo.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <vector>

namespace office
{

namespace
{

// Destinations whose contents are not part of the shown text.
const QSet<QByteArray>& DestinosOmitidos()
{
    static const QSet<QByteArray> omitidos = {
        "fonttbl",    "colortbl",     "stylesheet", "info",
        "pict",       "object",       "themedata",  "colorschememapping",
        "datastore",  "latentstyles", "listtable",  "listoverridetable",
        "rsidtbl",    "generator",    "xmlnstbl",   "header",
        "headerl",    "headerr",      "headerf",    "footer",
        "footerl",    "footerr",      "footerf",    "fldinst",
        "filetbl",    "revtbl",       "pgdsctbl",   "bkmkstart",
        "bkmkend",    "nonshppict",   "mmathPr",    "wgrffmtfilter",
        "operator",   "author",       "title",      "subject",
        "keywords",   "comment",      "doccomm",    "template",
        "company",    "fchars",       "lchars",     "footnote",
        "annotation", "atnid",        "atnauthor",  "xe",
        "tc",         "private",      "userprops",  "listtext",
        "pntext",     "pntxta",       "pntxtb",     "sp",
        "sv",         "shpinst",      "shptxt"};
    return omitidos;
}

// The settings that end with their group; the code page is not among them and stays in the reader.
struct TEstado {
    bool omitir = false;
    int saltoUnicode = 1; // \ucN: fallback characters after \uN
};

class TLectorRTF
{
public:
    // Keeps a reference to the bytes, not a copy, so the array must outlive the reader.
    explicit TLectorRTF(const QByteArray& rtf)
        : m_rtf(rtf)
    {
    }

    QString Leer()
    {
        std::vector<TEstado> pila{TEstado{}};
        const qsizetype n = m_rtf.size();
        for (m_pos = 0; m_pos < n;) {
            const char c = m_rtf[m_pos];
            if (c == '{') {
                // A group starts with a copy of its parent's state, so groups nested in an omitted
                // one are omitted too, and a change made inside ends at the closing brace.
                pila.push_back(pila.back());
                ++m_pos;
                if (Sigue("\\*"))
                    pila.back().omitir = true;
            } else if (c == '}') {
                // The base state is never popped: a surplus closing brace is ignored and
                // pila.back() stays valid.
                if (pila.size() > 1)
                    pila.pop_back();
                ++m_pos;
            } else if (c == '\\') {
                ControlWord(pila.back());
            } else {
                ++m_pos;
                // Raw line ends in the source are only layout; line breaks of the text come from
                // control words.
                if (c != '\r' && c != '\n' && !pila.back().omitir)
                    AgregarByte(c);
            }
        }
        // Bytes still pending must reach m_texto before its ending is tested.
        Vaciar();
        if (m_texto.endsWith(QLatin1String("\r\n")))
            return m_texto;
        return m_texto.isEmpty() ? m_texto : m_texto + QLatin1String("\r\n");
    }

private:
    bool Sigue(const char* texto) const
    {
        return m_rtf.mid(m_pos, qsizetype(qstrlen(texto))) == texto;
    }

    void ControlWord(TEstado& estado)
    {
        ++m_pos;
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        // The cast matters: std::isalpha is undefined for a negative char, which bytes above 127
        // can be.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            Simbolo(c, estado);
            return;
        }
        const qsizetype inicio = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const QByteArray palabra = m_rtf.mid(inicio, m_pos - inicio);
        bool conParametro = false;
        int parametro = 0;
        const qsizetype inicioNumero = m_pos;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-')
            ++m_pos;
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        // A lone "-" or a number too big for int leaves conParametro false, and the word is then
        // treated as having no parameter.
        if (m_pos > inicioNumero) {
            parametro = m_rtf.mid(inicioNumero, m_pos - inicioNumero).toInt(&conParametro);
        }
        // One space after a control word is its delimiter, not text; a second space would be
        // shown.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        Palabra(palabra, conParametro, parametro, estado);
    }

    void Simbolo(char c, TEstado& estado)
    {
        if (c == '\'') {
            // The two hex digits are consumed even in an omitted group. The value is stored as a
            // byte, not a character, so that both halves of a two-byte character are decoded
            // together.
            const int byte = m_rtf.mid(m_pos, 2).toInt(nullptr, 16);
            m_pos += 2;
            if (!estado.omitir)
                AgregarByte(char(byte));
            return;
        }
        if (estado.omitir)
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            AgregarByte(c);
            break;
        case '~':
            Agregar(QChar(0x00A0));
            break;
        case '_':
            Agregar(QChar(0x2011));
            break;
        // With a backslash before CR LF only the CR is taken here; Leer then drops the LF, so one
        // break results.
        case '\r':
        case '\n':
            Agregar(QStringLiteral("\r\n"));
            break; // "\" + newline = \par
        case '\t':
            Agregar(QStringLiteral("\t"));
            break;
        default:
            break; // \- optional hyphen, \* handled at the group, \: index subentry
        }
    }

    void Palabra(const QByteArray& p, bool conParametro, int parametro, TEstado& estado)
    {
        // Marks the rest of the current group as omitted; the mark goes away when Leer pops the
        // state. A field's instructions are dropped this way while its result, whose word is not
        // in the set, is shown.
        if (DestinosOmitidos().contains(p)) {
            estado.omitir = true;
            return;
        }
        if (p == "ansicpg" && conParametro) {
            // Bytes already pending belong to the previous code page and are decoded before it
            // changes.
            Vaciar();
            m_paginaCodigos = parametro;
            return;
        }
        if (p == "uc" && conParametro) {
            estado.saltoUnicode = parametro;
            return;
        }
        if (p == "u" && conParametro) {
            if (!estado.omitir)
                Agregar(QChar(char16_t(parametro < 0 ? parametro + 65536 : parametro)));
            SaltarAlternativa(estado.saltoUnicode);
            return;
        }
        // Raw binary data is jumped over whole, since a brace inside it would upset the group
        // stack. This has to come before the omitir test, because such data usually sits in
        // omitted groups such as pictures.
        if (p == "bin" && conParametro) {
            m_pos += parametro;
            return;
        }
        if (estado.omitir)
            return;
        static const QHash<QByteArray, QString> textos = {
            {"par", QStringLiteral("\r\n")},       {"line", QStringLiteral("\r\n")},
            {"row", QStringLiteral("\r\n")},       {"sect", QStringLiteral("\r\n")},
            {"page", QStringLiteral("\r\n")},      {"tab", QStringLiteral("\t")},
            {"cell", QStringLiteral("\t")},        {"emdash", QString(QChar(0x2014))},
            {"endash", QString(QChar(0x2013))},    {"bullet", QString(QChar(0x2022))},
            {"lquote", QString(QChar(0x2018))},    {"rquote", QString(QChar(0x2019))},
            {"ldblquote", QString(QChar(0x201C))}, {"rdblquote", QString(QChar(0x201D))},
            {"emspace", QString(QChar(0x2003))},   {"enspace", QString(QChar(0x2002))},
        };
        const auto it = textos.find(p);
        // Words without a replacement, such as formatting, add nothing and do not flush m_bytes.
        if (it == textos.end())
            return;
        // A row's last cell mark is followed by the row mark: one line end, no trailing tab.
        if (p == "row" && m_texto.endsWith(QLatin1Char('\t')) && m_bytes.isEmpty())
            m_texto.chop(1);
        Agregar(*it);
    }

    // The fallback after \uN: N characters, a \'hh counting as one.
    void SaltarAlternativa(int cuantos)
    {
        for (int i = 0; i < cuantos && m_pos < m_rtf.size();) {
            const char c = m_rtf[m_pos];
            // Braces are left for Leer, which must see them to keep the stack balanced.
            if (c == '{' || c == '}')
                return;
            if (c == '\\') {
                if (m_rtf.mid(m_pos, 2) == "\\'")
                    m_pos += 4;
                else
                    return; // a control word ends the fallback
            } else {
                ++m_pos;
            }
            ++i;
        }
    }

    void AgregarByte(char c) { m_bytes.append(c); }

    void Agregar(const QString& texto)
    {
        // Flushing first keeps earlier bytes ahead of the new text.
        Vaciar();
        m_texto += texto;
    }

    // Decodes the pending bytes in the document's code page.
    void Vaciar()
    {
        if (m_bytes.isEmpty())
            return;
        const QByteArray nombre = "windows-" + QByteArray::number(m_paginaCodigos);
        QStringDecoder decodificador(nombre.constData());
        // 1252 and any code page the decoder does not know are decoded as Windows-1252, so no
        // bytes are dropped for lack of a decoder.
        if (m_paginaCodigos != 1252 && decodificador.isValid())
            m_texto += decodificador.decode(m_bytes);
        else
            m_texto += DecodificarWindows1252(m_bytes);
        m_bytes.clear();
    }

    const QByteArray& m_rtf;
    qsizetype m_pos = 0;
    int m_paginaCodigos = 1252;
    QByteArray m_bytes;
    QString m_texto;
};

} // namespace

QString TextoRTF(const QByteArray& Rtf)
{
    return TLectorRTF(Rtf).Leer();
}

// Reads the whole file into memory. Error is written only on failure, so a caller can tell an
// unreadable file from one without text only if it clears Error beforehand.
QString TextoArchivoRTF(const QString& Path, QString* Error)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = f.errorString();
        return {};
    }
    return TextoRTF(f.readAll());
}

} // namespace office
