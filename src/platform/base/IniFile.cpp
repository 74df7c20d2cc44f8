#include "platform/base/IniFile.h"
#include "platform/base/TextoArchivo.h"

#include <algorithm>

#include <QFile>
#include <QSaveFile>

namespace
{

// Bytes no text file holds: control codes other than tab, line ends, form feed and the old
// end-of-file mark. A file with them (a binary or damaged file) is no INI file: it reads as
// empty and is never rewritten, so nothing of it is lost.
// Checked on the decoded text, so that a UTF-16 file is judged by its characters too.
bool EsTextoPlano(const QString& texto)
{
    return std::none_of(texto.begin(), texto.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != 0x1A;
    });
}

bool IgualSinMayusculas(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool EsSeccion(const QString& linea, QString* nombre)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(u'['))
        return false;
    qsizetype cierre = t.lastIndexOf(u']');
    if (cierre < 0)
        cierre = t.size();
    *nombre = t.mid(1, cierre - 1).trimmed();
    return true;
}

// A key line is "key=value" with a non-empty key; the first "=" separates them, so a value may
// hold further "=". Lines starting with ";" are comments.
bool EsClave(const QString& linea, QString* clave, QString* valor, qsizetype* posIgual = nullptr)
{
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return false;
    const qsizetype igual = linea.indexOf(u'=');
    if (igual < 0)
        return false;
    const QString k = linea.left(igual).trimmed();
    if (k.isEmpty())
        return false;
    *clave = k;
    if (valor)
        *valor = linea.mid(igual + 1).trimmed();
    if (posIgual)
        *posIgual = igual;
    return true;
}

// The lines of one INI file. A section runs from its header to the next header; several
// headers with the same name (in any case) are read as one section, in file order.
class TDocumentoIni {
public:
    struct Rango {
        int cabecera;
        int fin; // one past the last line
    };
    struct PosicionClave {
        int linea = -1;
        QString valor;
    };

    explicit TDocumentoIni(const QString& archivo)
        : m_archivo(archivo)
    {
        Cargar();
    }

    bool Existe() const { return m_existe; }
    QStringList& Lineas() { return m_lineas; }
    const QStringList& Lineas() const { return m_lineas; }

    // Names are compared as written to the file: without surrounding blanks.
    QList<Rango> Secciones(const QString& seccionDada) const
    {
        const QString seccion = seccionDada.trimmed();
        QList<Rango> rangos;
        QString nombre;
        for (int i = 0; i < m_lineas.size(); ++i) {
            if (!EsSeccion(m_lineas[i], &nombre))
                continue;
            if (!rangos.isEmpty() && rangos.last().fin < 0)
                rangos.last().fin = i;
            if (IgualSinMayusculas(nombre, seccion))
                rangos.append({i, -1});
        }
        if (!rangos.isEmpty() && rangos.last().fin < 0)
            rangos.last().fin = static_cast<int>(m_lineas.size());
        return rangos;
    }

    PosicionClave BuscarClave(const QString& seccion, const QString& claveDada) const
    {
        const QString clave = claveDada.trimmed();
        QString k, v;
        for (const Rango& r : Secciones(seccion))
            for (int i = r.cabecera + 1; i < r.fin; ++i)
                if (EsClave(m_lineas[i], &k, &v) && IgualSinMayusculas(k, clave))
                    return {i, v};
        return {};
    }

    bool EsTexto() const { return m_esTexto; }

    bool Guardar() const
    {
        if (!m_esTexto)
            return false;
        QByteArray bytes;
        for (const QString& linea : m_lineas)
            bytes += linea.toUtf8() + m_finLinea;
        QSaveFile archivo(m_archivo);
        archivo.setDirectWriteFallback(true);
        if (!archivo.open(QIODevice::WriteOnly))
            return false;
        return archivo.write(bytes) == bytes.size() && archivo.commit();
    }

private:
    void Cargar()
    {
        QFile archivo(m_archivo);
        m_existe = archivo.open(QIODevice::ReadOnly);
        if (!m_existe)
            return;
        const QString texto = DecodificarTextoArchivo(archivo.readAll());
        m_esTexto = EsTextoPlano(texto);
        if (!m_esTexto)
            return;
        // Keep the file's own line ends when it is rewritten.
        m_finLinea = texto.contains(QLatin1String("\r\n")) ? "\r\n" : "\n";
        m_lineas = texto.split(u'\n');
        if (!m_lineas.isEmpty() && m_lineas.last().isEmpty())
            m_lineas.removeLast();
        for (QString& linea : m_lineas)
            if (linea.endsWith(u'\r'))
                linea.chop(1);
    }

    QString m_archivo;
    QStringList m_lineas;
    QByteArray m_finLinea = "\n";
    bool m_existe = false;
    bool m_esTexto = true;
};

// The line after which a new key of the section goes: its last non-blank line, so that the
// blank line that separates it from the next section stays where it is.
int UltimaLineaDeSeccion(const QStringList& lineas, const TDocumentoIni::Rango& r)
{
    int ultima = r.cabecera;
    for (int i = r.cabecera + 1; i < r.fin; ++i)
        if (!lineas[i].trimmed().isEmpty())
            ultima = i;
    return ultima;
}

QString LineaConNuevoValor(const QString& linea, const QString& valor)
{
    QString k;
    qsizetype igual = 0;
    EsClave(linea, &k, nullptr, &igual);
    // Keep the key's spelling and the blanks around "=" as they were.
    qsizetype inicioValor = igual + 1;
    while (inicioValor < linea.size() &&
           (linea[inicioValor] == u' ' || linea[inicioValor] == u'\t'))
        ++inicioValor;
    return linea.left(inicioValor) + valor;
}

bool LeerEntero(const QString& texto, int* valor)
{
    const QString t = texto.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        *valor = t.mid(2).toInt(&ok, 16);
    else if (t.startsWith(u'$'))
        *valor = t.mid(1).toInt(&ok, 16);
    else
        *valor = t.toInt(&ok);
    return ok;
}

} // namespace

TIniFile::TIniFile(const QString& fileName)
    : m_fileName(fileName)
{
}

bool TIniFile::EsTexto() const
{
    return TDocumentoIni(m_fileName).EsTexto();
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const auto pos = TDocumentoIni(m_fileName).BuscarClave(section, key);
    return pos.linea < 0 ? def : pos.valor;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    int valor = 0;
    return LeerEntero(ReadString(section, key, QString()), &valor) ? valor : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::CanWrite(const QString& section, const QString& key, const QString& value)
{
    // Line breaks would start a line of their own; any other control code but tab would make
    // the file read as a binary one (empty, never rewritten).
    const auto partida = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) {
            return (c.unicode() < 0x20 && c != u'\t') || c == QChar(0x2028) || c == QChar(0x2029);
        });
    };
    const QString k = key.trimmed();
    return !section.trimmed().isEmpty() && !k.isEmpty() && !partida(section) && !partida(key) &&
           !partida(value) && !section.contains(u']') && !k.contains(u'=') && !k.startsWith(u';') &&
           !k.startsWith(u'[');
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!CanWrite(section, key, value))
        return false;
    TDocumentoIni doc(m_fileName);
    QStringList& lineas = doc.Lineas();
    const auto pos = doc.BuscarClave(section, key);
    if (pos.linea >= 0) {
        const QString nueva = LineaConNuevoValor(lineas[pos.linea], value);
        if (nueva == lineas[pos.linea] && doc.Existe())
            return true;
        lineas[pos.linea] = nueva;
        return doc.Guardar();
    }
    const QString lineaClave = key.trimmed() + u'=' + value;
    const auto rangos = doc.Secciones(section);
    if (!rangos.isEmpty()) {
        lineas.insert(UltimaLineaDeSeccion(lineas, rangos.first()) + 1, lineaClave);
        return doc.Guardar();
    }
    if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty())
        lineas.append(QString());
    lineas.append(u'[' + section.trimmed() + u']');
    lineas.append(lineaClave);
    return doc.Guardar();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return !TDocumentoIni(m_fileName).Secciones(section).isEmpty();
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return TDocumentoIni(m_fileName).BuscarClave(section, key).linea >= 0;
}

QStringList TIniFile::ReadSections() const
{
    QStringList secciones;
    QString nombre;
    const TDocumentoIni doc(m_fileName);
    for (const QString& linea : doc.Lineas())
        if (EsSeccion(linea, &nombre) && !secciones.contains(nombre, Qt::CaseInsensitive))
            secciones.append(nombre);
    return secciones;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    const TDocumentoIni doc(m_fileName);
    QStringList claves;
    QString clave;
    for (const auto& r : doc.Secciones(section))
        for (int i = r.cabecera + 1; i < r.fin; ++i)
            if (EsClave(doc.Lineas()[i], &clave, nullptr) &&
                !claves.contains(clave, Qt::CaseInsensitive))
                claves.append(clave);
    return claves;
}

bool TIniFile::EraseSection(const QString& section)
{
    TDocumentoIni doc(m_fileName);
    const auto rangos = doc.Secciones(section);
    if (rangos.isEmpty())
        return true;
    // From the last to the first, so that earlier line numbers stay valid.
    for (auto r = rangos.crbegin(); r != rangos.crend(); ++r)
        doc.Lineas().remove(r->cabecera, r->fin - r->cabecera);
    return doc.Guardar();
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    TDocumentoIni doc(m_fileName);
    bool borrada = false;
    for (auto pos = doc.BuscarClave(section, key); pos.linea >= 0;
         pos = doc.BuscarClave(section, key)) {
        doc.Lineas().removeAt(pos.linea);
        borrada = true;
    }
    return borrada ? doc.Guardar() : true;
}
