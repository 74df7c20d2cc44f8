#pragma once
// Rules the REST carriers share when they fill their JSON bodies.
#include <QString>
#include <QUrl>

#include <stdexcept>

namespace transportistasrest
{
// The payment kind as the REST carriers want it: the note's setting as it stands, else "D"
// for carriage due ("Debidos") and "P" for anything else.
inline QString Portes(const QString& Ajuste, const QString& TipoPortes)
{
    if (!Ajuste.isEmpty())
        return Ajuste;
    return TipoPortes == QLatin1String("Debidos") ? QStringLiteral("D") : QStringLiteral("P");
}

// A telephone cell holding several numbers: the first, before any "/" and then any "-",
// without blanks (and without dots when asked).
inline QString PrimerTelefono(QString Telefono, bool SinPuntos)
{
    if (Telefono.contains(QLatin1Char('/')))
        Telefono = Telefono.section(QLatin1Char('/'), 0, 0);
    if (Telefono.contains(QLatin1Char('-')))
        Telefono = Telefono.section(QLatin1Char('-'), 0, 0);
    Telefono.remove(QLatin1Char(' '));
    if (SinPuntos)
        Telefono.remove(QLatin1Char('.'));
    return Telefono;
}

// A whole number of the note's settings, else Defecto when the setting is empty.
inline int EnteroAjuste(const QString& Ajuste, int Defecto, const char* Nombre)
{
    if (Ajuste.trimmed().isEmpty())
        return Defecto;
    bool ok = false;
    const int n = Ajuste.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("El valor de %1 no es un número entero: %2")
                                     .arg(QLatin1String(Nombre), Ajuste)
                                     .toStdString());
    return n;
}

// A value put into an address: every character that could change the address encoded.
inline QString EnDireccion(const QString& Valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(Valor));
}

// A value of a form body ("a=1&b=2"): "&", "=", "+" and the rest encoded.
inline QByteArray EnFormulario(const QString& Valor)
{
    return QUrl::toPercentEncoding(Valor);
}
} // namespace transportistasrest
