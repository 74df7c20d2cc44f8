/*
 * Serves registry-style reads and writes from an INI file. Each operation opens a TIniFile on
 * Archivo() and passes its key path through NormalizarClave, so different spellings of a path meet
 * in one section. The file name is the only state kept here, so EstablecerArchivo takes effect
 * from the next call.
 */
#include "platform/base/Registro.h"

#include "platform/base/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace
{

QString g_archivo;

// A registry key's default value has no name; an INI key needs one ("@", as in .reg files).
QString NombreValor(const QString& nombre)
{
    return nombre.isEmpty() ? QStringLiteral("@") : nombre;
}

} // namespace

QString TRegistro::Archivo()
{
    if (!g_archivo.isEmpty())
        return g_archivo;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvelo/registro.ini");
}

void TRegistro::EstablecerArchivo(const QString& archivo)
{
    g_archivo = archivo;
}

QString TRegistro::NormalizarClave(const QString& clave)
{
    static const QRegularExpression separadores(QStringLiteral("[\\\\/]+"));
    QStringList partes = clave.split(separadores, Qt::SkipEmptyParts);
    for (QString& parte : partes)
        parte = parte.trimmed();
    // A part made only of spaces gets past SkipEmptyParts and becomes empty when trimmed; left in,
    // it would put two backslashes in a row.
    partes.removeAll(QString());
    return partes.join(u'\\');
}

QString TRegistro::LeerValor(const QString& clave, const QString& nombre, const QString& porDefecto)
{
    return TIniFile(Archivo()).ReadString(NormalizarClave(clave), NombreValor(nombre), porDefecto);
}

bool TRegistro::EscribirValor(const QString& clave, const QString& nombre, const QString& valor)
{
    const QString seccion = NormalizarClave(clave);
    // A path of separators or spaces alone normalizes to nothing and names no section.
    if (seccion.isEmpty())
        return false;
    const QString archivo = Archivo();
    if (!QDir().mkpath(QFileInfo(archivo).absolutePath()))
        return false;
    return TIniFile(archivo).WriteString(seccion, NombreValor(nombre), valor);
}

bool TRegistro::ExisteClave(const QString& clave)
{
    const QString buscada = NormalizarClave(clave);
    if (buscada.isEmpty())
        return false;
    // The closing backslash stops "Software\Tar" from matching "Software\Tarvelo", while
    // "Software" still matches it as a parent key.
    const QString prefijoSubclave = buscada + u'\\';
    for (const QString& seccion : TIniFile(Archivo()).ReadSections()) {
        const QString s = NormalizarClave(seccion);
        if (s.compare(buscada, Qt::CaseInsensitive) == 0 ||
            s.startsWith(prefijoSubclave, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
