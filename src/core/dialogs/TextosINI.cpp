/*
 * Reads and writes single INI values and reshapes the texts in which settings and option lists are
 * kept. The file functions share ArchivoINIEfectivo, so an empty name leads them to the same
 * configuration file; one lookup scans plain lines, while the other and the writer go through
 * TIniFile and its sections. The remaining functions work on strings alone and touch no file.
 */
#include "core/dialogs/TextosINI.h"

#include "core/dialogs/DialogosComunes.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace
{

const QString kOpcionValores = QStringLiteral("ELLIPSIS_VALORES:");

// The file's lines as TIniFile reads them: UTF-8, or Windows-1252 when not valid UTF-8.
QStringList LineasArchivo(const QString& NombreArchivo)
{
    QFile archivo(NombreArchivo);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = archivo.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoding takes place when the result is turned into a QString, so hasError can be asked
    // only after this assignment.
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    return LineasTexto(texto);
}

} // namespace

QString ArchivoINIEfectivo(const QString& NombreArchivoINI)
{
    return NombreArchivoINI.isEmpty() ? ConfiguracionInicio().ArchivoConfiguracion
                                      : NombreArchivoINI;
}

QString LeerValorArchivoINI(const QString& NombreArchivoINI, const QString& NombreCampo,
                            const QString& ValorPorDefecto)
{
    const QString prefijo = NombreCampo + QLatin1Char('=');
    for (const QString& linea : LineasArchivo(ArchivoINIEfectivo(NombreArchivoINI))) {
        // The match is case-sensitive, starts at the first character of the line and ignores
        // sections. The first hit ends the search even when its value is empty: with "Ruta=" above
        // "Ruta=C", the default is returned.
        if (linea.startsWith(prefijo)) {
            const QString valor = linea.mid(prefijo.size());
            return valor.isEmpty() ? ValorPorDefecto : valor;
        }
    }
    return ValorPorDefecto;
}

QString LeerValorArchivoINI(const QString& NombreArchivoINI, const QString& NombreSeccion,
                            const QString& NombreCampo, const QString& ValorPorDefecto)
{
    const TIniFile ini(ArchivoINIEfectivo(NombreArchivoINI));
    // Asking with an empty default makes a missing key and an empty one look alike, so one test
    // covers both.
    const QString valor = ini.ReadString(NombreSeccion, NombreCampo, QString());
    return valor.isEmpty() ? ValorPorDefecto : valor;
}

void GrabarValorArchivoINI(const QString& NombreArchivoINI, const QString& NombreSeccion,
                           const QString& NombreCampo, const QString& Valor)
{
    const QString nombre = ArchivoINIEfectivo(NombreArchivoINI);
    // This check comes before the file is touched; otherwise a refused entry could still leave the
    // line break appended below.
    if (!TIniFile::CanWrite(NombreSeccion, NombreCampo, Valor))
        throw std::invalid_argument(
            QStringLiteral("No se puede guardar en %1 la clave '%2' de la sección '%3': el nombre o el "
                           "valor contienen saltos de línea, '=' o ']', o empiezan por ';' o '['")
                .arg(nombre, NombreCampo.simplified(), NombreSeccion.simplified())
                .toStdString());
    TIniFile ini(nombre);
    // A file that is no text file is left as it is (nothing appended either).
    if (!ini.EsTexto())
        return;
    if (!ini.SectionExists(NombreSeccion)) {
        // Opening with Append would create a missing file, so its existence has to be checked
        // first.
        if (!QFileInfo::exists(nombre))
            throw EArchivoNoEncontrado(QStringLiteral("No se encuentra el archivo: ") + nombre);
        QFile archivo(nombre);
        if (archivo.open(QIODevice::Append))
            archivo.write("\r\n");
    }
    // archivo was closed at the end of its block, so the added line break has been written out
    // before TIniFile writes the key.
    if (!ini.WriteString(NombreSeccion, NombreCampo, Valor))
        throw std::runtime_error(QStringLiteral("No se puede escribir el archivo %1").arg(nombre).toStdString());
}

QString NormalizarArchivoINI(const QString& Datos)
{
    QString texto = Datos;
    // "[A]\r\nx=1\r\n[B]" first becomes "\r\n[A]\r\nx=1\r\n\r\n[B]", and the break at the start is
    // then cut off. Where a blank line already stood before a header, the added break makes three
    // in a row, which the next line brings back to two.
    texto.replace(QLatin1String("["), QLatin1String("\r\n["));
    texto.replace(QLatin1String("\r\n\r\n\r\n"), QLatin1String("\r\n\r\n"));
    if (texto.startsWith(QLatin1String("\r\n")))
        texto.remove(0, 2);
    return texto;
}

// Defaults "A=1" and "B=2" merged with the current "b=5" and "C=9" give "A=1", "B=5" and "C=9":
// the default's spelling of the key is kept, and the first matching current line gives the value.
QStringList FusionarRegistroINI(const QString& LineasPorDefecto, const QString& LineasActuales)
{
    const QStringList actuales = LineasTexto(LineasActuales);
    QStringList fusion;
    QStringList conocidas;
    for (const QString& linea : LineasTexto(LineasPorDefecto)) {
        if (linea.isEmpty())
            continue;
        const QString clave = NombreLinea(linea);
        QString valor = ValorLinea(linea);
        for (const QString& actual : actuales) {
            if (actual.contains(QLatin1Char('=')) &&
                NombreLinea(actual).compare(clave, Qt::CaseInsensitive) == 0) {
                valor = ValorLinea(actual);
                break;
            }
        }
        fusion << clave + QLatin1Char('=') + valor;
        conocidas << clave.toCaseFolded();
    }
    // Keys the caller keeps that the defaults do not name (custom instructions) are kept,
    // after the known ones and in their own order: a merge never loses a setting.
    for (const QString& actual : actuales) {
        if (!actual.contains(QLatin1Char('=')))
            continue;
        const QString clave = NombreLinea(actual).toCaseFolded();
        // conocidas holds the keys already written, with case folded, so a custom key that appears
        // twice is kept once, with its first line.
        if (clave.isEmpty() || conocidas.contains(clave))
            continue;
        conocidas << clave;
        fusion << actual;
    }
    return fusion;
}

QString MarcarOpcionesValores(const QString& Opcion, const QString& ValorActual)
{
    if (!Opcion.startsWith(kOpcionValores))
        return Opcion;
    // With the current value "A,C", the option "ELLIPSIS_VALORES:A,B*,C" becomes
    // "ELLIPSIS_VALORES:A*,B,C*". Old marks are taken off before comparing, so marking again does
    // not pile them up. The comparison is exact, including case and spaces.
    const QStringList elegidos = ValorActual.split(QLatin1Char(','));
    QStringList marcados;
    for (const QString& valor : Opcion.mid(kOpcionValores.size()).split(QLatin1Char(','))) {
        const QString limpio = valor.endsWith(QLatin1Char('*')) ? valor.chopped(1) : valor;
        marcados << (elegidos.contains(limpio) ? limpio + QLatin1Char('*') : limpio);
    }
    return kOpcionValores + marcados.join(QLatin1Char(','));
}

QStringList ElementosOpcion(const QString& Opcion)
{
    QStringList elementos;
    QString actual;
    bool entreComillas = false;
    for (qsizetype i = 0; i < Opcion.size(); ++i) {
        const QChar c = Opcion.at(i);
        // A quotation mark opens a quoted choice only while the current one is still empty; later
        // in an unquoted choice it is an ordinary character, so 5" stays as it is. The marks that
        // open and close are not copied.
        if (c == QLatin1Char('"') && (entreComillas || actual.isEmpty()))
            entreComillas = !entreComillas;
        else if (c == QLatin1Char(',') && !entreComillas) {
            elementos << actual;
            actual.clear();
        } else
            actual += c;
    }
    // The last choice has no comma after it and is added here. An empty option therefore gives one
    // empty element, and "a," gives two.
    elementos << actual;
    return elementos;
}

QString ListaOpciones(const QStringList& Elementos)
{
    QStringList partes;
    // The choices "a,b" and "c" are written as "a,b",c with marks around the first alone, which
    // ElementosOpcion splits back into the same two.
    for (const QString& e : Elementos)
        partes << (e.contains(QLatin1Char(',')) ? QLatin1Char('"') + e + QLatin1Char('"') : e);
    return partes.join(QLatin1Char(','));
}
