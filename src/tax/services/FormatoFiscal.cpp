#include "tax/services/FormatoFiscal.h"

#include "core/data/routines/RutinasComunes.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace formatofiscal
{

namespace
{

QString ConPunto(QString texto)
{
    return texto.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Digits after the decimal point of the shortest text that reads back as the value.
int DecimalesCantidad(double cantidad)
{
    const QString texto =
        QString::number(cantidad, 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(texto.size() - punto - 1);
}

QString Fijo(double valor, int decimales)
{
    const double r = Redondear(decimales, valor);
    // -0.00 is written 0.00
    return QString::number(r == 0 ? 0.0 : r, 'f', decimales);
}

} // namespace

QString FormatearImporte(const TImporte& importe)
{
    return ConPunto(importe.Texto(2));
}

QString FormatearPorcentaje(const TImporte& porcentaje)
{
    return ConPunto(porcentaje.Texto(2));
}

QString FormatearTexto(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    r.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return r;
}

QString FormatearCantidad(const QString& version, double cantidad)
{
    if (version != QLatin1String("1.2"))
        return Fijo(cantidad, 8);
    const int k = DecimalesCantidad(cantidad);
    if (k <= 2)
        return Fijo(Redondear(8, cantidad), 2);
    const int kk = std::min(k, 8);
    return Fijo(cantidad * std::pow(10.0, kk - 2), 2);
}

QString FormatearImporteUnitario(const QString& version, double cantidad, double importe)
{
    if (version == QLatin1String("1.2")) {
        const int k = DecimalesCantidad(cantidad);
        if (k > 2) {
            const int kk = std::min(k, 8);
            const int d = std::min(kk + 2, 8);
            return Fijo(importe / std::pow(10.0, kk - 2), d);
        }
    }
    return Fijo(importe, 8);
}

QString FormatearFecha(const QDateTime& fecha)
{
    return fecha.date().toString(QStringLiteral("dd-MM-yyyy"));
}

QString FormatearHora(const QDateTime& hora)
{
    return hora.time().isValid() ? hora.time().toString(QStringLiteral("hh:mm:ss"))
                                 : QStringLiteral("00:00:00");
}

} // namespace formatofiscal
