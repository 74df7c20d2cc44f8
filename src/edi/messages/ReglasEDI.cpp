/*
 * Converts EDI text to dates, numbers and folder paths, finds document numbers in file names, and
 * reads or writes whole files. The functions keep no state between calls. Input that does not fit
 * comes back as an empty date, 0 or a false flag, so callers have to check the result.
 */
#include "edi/messages/ReglasEDI.h"

#include "core/data/routines/RutinasComunes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QRegularExpression>

namespace
{
// A part of a date that is no number counts as 0, as an invalid year would.
int ParteFechaEDI(const QString& Texto, bool& Ok)
{
    const int valor = Texto.toInt(&Ok);
    return Ok ? valor : 0;
}
} // namespace

QDateTime TextoAFechaEDI(const QString& Texto)
{
    const QString t = Texto.left(8);
    int anio = 0;
    QString resto;
    bool ok = false;
    switch (t.size()) {
    case 8:
        anio = ParteFechaEDI(t.left(4), ok);
        resto = t.mid(4);
        break;
    case 6:
        anio = ParteFechaEDI(t.left(2), ok);
        // "250317" gives 2025 and "500101" gives 1950; an unreadable year counts as 0 and so
        // becomes 2000.
        anio += anio >= 50 ? 1900 : 2000;
        resto = t.mid(2);
        break;
    case 5:
        // "50317" is 17 March 2005.
        anio = 2000 + ParteFechaEDI(t.left(1), ok);
        resto = t.mid(1);
        break;
    default:
        MensajeAviso(QStringLiteral("El formato de la fecha ") + Texto + QStringLiteral(" es incorrecto"));
        return FechaVacia();
    }
    bool okMes = false, okDia = false;
    const int mes = resto.left(2).toInt(&okMes);
    const int dia = resto.mid(2, 2).toInt(&okDia);
    const QDate fecha(anio, mes, dia);
    // The year test also turns away negative years, which QDate itself would accept.
    if (!okMes || !okDia || anio <= 0 || !fecha.isValid())
        return FechaVacia();
    return InicioDia(fecha);
}

double NumeroEDI(const QString& Texto, bool* EsNumero)
{
    QString t = Texto;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Digits with one decimal mark and a leading sign: no exponent, no "inf" or "nan".
    static const QRegularExpression kNumero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const bool ok = kNumero.match(t).hasMatch();
    // An empty text counts as a number, so a caller can tell a missing value from a malformed one;
    // both return 0.
    if (EsNumero)
        *EsNumero = ok || t.isEmpty();
    return ok ? t.toDouble() : 0.0;
}

QVariant FechaOVacioEDI(const QDateTime& Fecha)
{
    // The null variant keeps the date-time type, so it can be bound as a typed NULL.
    return !Fecha.isValid() || EsFechaVacia(Fecha) ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(Fecha);
}

QString CarpetaEDI(const QString& Guardada)
{
    QString c = QDir::fromNativeSeparators(QString(Guardada).replace(QLatin1Char('\\'), QLatin1Char('/'))).trimmed();
    // The size test keeps a lone "/" as the root instead of emptying it.
    while (c.size() > 1 && c.endsWith(QLatin1Char('/')))
        c.chop(1);
    return c;
}

QSet<QString> NumerosEnNombresEDI(const QStringList& Nombres, const QString& Prefijo)
{
    const QString prefijo = Prefijo.toUpper();
    QSet<QString> hallados;
    for (const QString& n : Nombres) {
        const QString nombre = n.toUpper();
        for (qsizetype i = nombre.indexOf(prefijo); i >= 0; i = nombre.indexOf(prefijo, i + 1)) {
            const qsizetype inicio = i + prefijo.size();
            qsizetype fin = inicio;
            while (fin < nombre.size() && nombre.at(fin).isDigit())
                ++fin;
            // "INVOIC_00123_1.TXT" gives "00123", leading zeros kept, while "INVOIC_00123.TXT"
            // gives nothing because no "_" follows the digits.
            if (fin > inicio && fin < nombre.size() && nombre.at(fin) == QLatin1Char('_'))
                hallados.insert(nombre.mid(inicio, fin - inicio));
        }
    }
    return hallados;
}

QStringList NombresFicherosEDI(const QString& Carpeta)
{
    QStringList nombres;
    QDirIterator it(Carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Folder parts are dropped, so files of the same name in different folders appear repeatedly.
    while (it.hasNext())
        nombres << it.nextFileInfo().fileName().toUpper();
    return nombres;
}

bool GrabarArchivoCompletoEDI(const QString& Ruta, const QByteArray& Datos)
{
    QSaveFile f(Ruta);
    // On a failed or short write commit is not reached, and QSaveFile discards the temporary file,
    // leaving any earlier file as it was.
    return f.open(QIODevice::WriteOnly) && f.write(Datos) == Datos.size() && f.commit();
}

QByteArray LeerArchivoCompletoEDI(const QString& Ruta, bool& Ok)
{
    QFile f(Ruta);
    Ok = f.open(QIODevice::ReadOnly);
    const QByteArray datos = Ok ? f.readAll() : QByteArray();
    // readAll reports no failure itself, so a read broken off midway shows only in the file's
    // error state; the partial data is still returned.
    Ok = Ok && f.error() == QFileDevice::NoError;
    return datos;
}
