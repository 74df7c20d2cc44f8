// The field templates of the record files and the formatting of their fields, apart from the
// module so that the fuzz target reads templates with this source alone.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"

#include <QRegularExpression>

#include <stdexcept>

namespace plantillas
{
[[noreturn]] void Fallar(const QString& Texto)
{
    throw std::runtime_error(Texto.toStdString());
}

// A field is a few dozen characters: a width past this is a typing slip, and padding to it
// would fill the memory.
const int kAnchoMaximo = 9999;

int Ancho(const QString& Texto)
{
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > kAnchoMaximo)
        Fallar(QStringLiteral("El ancho de la plantilla no es un número entre 0 y %1: ").arg(kAnchoMaximo) + Texto);
    return n;
}

double Numero(const QString& Valor)
{
    // Either mark may be the decimal one ("4.5" from a figure, "4,5" typed in a template).
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = Valor.trimmed();
    if (!numero.match(t).hasMatch())
        Fallar(QStringLiteral("El valor no es un número: ") + Valor);
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QDateTime FechaHora(const QString& Valor)
{
    QDateTime f = QDateTime::fromString(Valor.trimmed(), Qt::ISODateWithMs);
    if (!f.isValid() && !FieldText::TryStrToDateTime(Valor.trimmed(), f))
        Fallar(QStringLiteral("El valor no es una fecha: ") + Valor);
    return f;
}
} // namespace plantillas

std::vector<TMDServiciosWeb_PlantillaRegistro> TMDServiciosWeb::PlantillasRegistro(const QString& Etiqueta)
{
    std::vector<TMDServiciosWeb_PlantillaRegistro> l;
    for (QString linea : Etiqueta.split(QLatin1Char('\n'))) {
        linea.remove(QLatin1Char('\r'));
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QStringList partes = linea.mid(igual + 1).split(QLatin1Char('|'));
        l.push_back({partes.value(0), partes.value(1), partes.value(2), partes.value(3), partes.value(4)});
    }
    return l;
}

void TMDServiciosWeb::AnadirCampoRegistro(QString& Linea, QString Campo, QChar Separador)
{
    if (Campo.isEmpty())
        return;
    Linea += Campo.replace(Separador, QLatin1Char(',')) + Separador;
}

QString TMDServiciosWeb::FormatearCampoDACHSER(const QString& Valor, const QString& Tipo, const QString& Formato,
                                               const QString& Ancho)
{
    if (Tipo == QLatin1String("ftString"))
        return Valor.left(plantillas::Ancho(Ancho));
    if (Tipo == QLatin1String("ftInteger"))
        return Valor.rightJustified(plantillas::Ancho(Ancho), QLatin1Char('0'), true);
    if (Valor.trimmed().isEmpty())
        return Valor.trimmed();
    if (Tipo == QLatin1String("ftFloat"))
        return FieldText::FormatFloat(Formato, plantillas::Numero(Valor));
    if (Tipo == QLatin1String("ftDateTime"))
        return FormatearFechaHora(plantillas::FechaHora(Valor), Formato);
    return Valor;
}

QString TMDServiciosWeb::NombreArchivoRegistro(int NumeroAlbaran, const QDateTime& Momento, const QString& Extension)
{
    return QString::number(NumeroAlbaran) + QLatin1Char('_') +
           FormatearFechaHora(Momento, QStringLiteral("yyyymmddhhnnsszzz")) + Extension;
}
