// DACHSER and ARGITRANS/RDA: the shipment handed over as a one-line record file that the
// carrier's own program takes from a folder. The line is built from the field templates of
// the note's label settings; the two carriers differ only in the separator and the extension.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace registro
{
[[noreturn]] void Fallar(const QString& Texto)
{
    throw std::runtime_error(Texto.toStdString());
}

int Ancho(const QString& Texto)
{
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    if (!ok || n < 0)
        Fallar(QStringLiteral("El ancho de la plantilla no es un número: ") + Texto);
    return n;
}

// A value as the templates format it: numbers with "." and up to 15 digits, dates as ISO text.
QString Texto(const QVariant& Valor)
{
    switch (Valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(Valor.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return Valor.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return Valor.toDate().toString(Qt::ISODate);
    default:
        return Valor.isNull() ? QString() : Valor.toString();
    }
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
    if (!f.isValid())
        f = QDateTime::fromString(Valor.trimmed(), Qt::ISODate);
    if (!f.isValid() && !FieldText::TryStrToDateTime(Valor.trimmed(), f))
        Fallar(QStringLiteral("El valor no es una fecha: ") + Valor);
    return f;
}
} // namespace registro

QString TMDServiciosWeb::FormatearCampoDACHSER(const QString& Valor, const QString& Tipo, const QString& Formato,
                                               const QString& Ancho)
{
    if (Tipo == QLatin1String("ftString"))
        return Valor.left(registro::Ancho(Ancho));
    if (Tipo == QLatin1String("ftInteger"))
        return Valor.rightJustified(registro::Ancho(Ancho), QLatin1Char('0'), true);
    if (Valor.trimmed().isEmpty())
        return Valor.trimmed();
    if (Tipo == QLatin1String("ftFloat"))
        return FieldText::FormatFloat(Formato, registro::Numero(Valor));
    if (Tipo == QLatin1String("ftDateTime"))
        return FormatearFechaHora(registro::FechaHora(Valor), Formato);
    return Valor;
}

QString TMDServiciosWeb::NombreArchivoRegistro(int NumeroAlbaran, const QDateTime& Momento, const QString& Extension)
{
    return QString::number(NumeroAlbaran) + QLatin1Char('_') + FormatearFechaHora(Momento, QStringLiteral("yyyymmddhhnnsszzz")) +
           Extension;
}

QString TMDServiciosWeb::ColumnasAlbaran(const QString& Fuente, int NumeroAlbaran)
{
    // A template names columns of the note, never an expression: no user of the shipment
    // window may run SQL of their own.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const auto rechazo = [&] { registro::Fallar(QStringLiteral("expresión no admitida en la plantilla: ") + Fuente); };
    QStringList definidas;
    for (const TSqlColumnInfo& c : Conexion().Catalogue().Columns(QStringLiteral("ALBARAN")))
        definidas << c.name;
    QStringList columnas;
    for (const QString& parte : Fuente.split(QLatin1Char(','))) {
        const QString p = parte.trimmed();
        const auto i = std::find_if(definidas.cbegin(), definidas.cend(),
                                    [&](const QString& d) { return d.compare(p, Qt::CaseInsensitive) == 0; });
        if (!nombre.match(p).hasMatch() || i == definidas.cend())
            rechazo();
        columnas << *i;
    }
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                                                QStringLiteral(" FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                            {NumeroAlbaran});
    if (!r.ok)
        registro::Fallar(r.error);
    QStringList valores;
    if (!r.rows.isEmpty())
        for (const QVariant& v : r.rows.front())
            valores << registro::Texto(v);
    return valores.join(QLatin1Char('|'));
}

QString TMDServiciosWeb::LineaRegistro(const QString& Etiqueta, int NumeroAlbaran, QChar Separador)
{
    TMDServiciosWeb_DatosExpedicion d;
    ObtenerDatosExpedicionAlbaran(NumeroAlbaran, d, {});
    QString linea;
    for (QString plantilla : Etiqueta.split(QLatin1Char('\n'))) {
        plantilla.remove(QLatin1Char('\r'));
        const int igual = plantilla.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QStringList partes = plantilla.mid(igual + 1).split(QLatin1Char('|'));
        const QString clase = partes.value(0), fuente = partes.value(1), tipo = partes.value(2),
                      ancho = partes.value(3), formato = partes.value(4);
        QString campo;
        if (clase == QLatin1String("D"))
            campo = fuente;
        else if (clase == QLatin1String("C"))
            campo = FormatearCampoDACHSER(fuente == QLatin1String("NumeroAlbaran")
                                              ? QString::number(NumeroAlbaran)
                                              : registro::Texto(ValorPropiedadExpedicion(d, fuente)),
                                          tipo, formato, ancho);
        else if (clase == QLatin1String("X"))
            campo = FormatearCampoDACHSER(ColumnasAlbaran(fuente, NumeroAlbaran), tipo, formato, ancho);
        if (campo.isEmpty())
            continue;
        linea += campo.replace(Separador, QLatin1Char(',')) + Separador;
    }
    return linea;
}

QString TMDServiciosWeb::ObtenerDatosEnvioDACHSER(const QString& Etiqueta, int NumeroAlbaran)
{
    return LineaRegistro(Etiqueta, NumeroAlbaran, QLatin1Char(';'));
}

QString TMDServiciosWeb::ObtenerDatosEnvioARGITRANSRDA(const QString& Etiqueta, int NumeroAlbaran)
{
    return LineaRegistro(Etiqueta, NumeroAlbaran, QLatin1Char('|'));
}

void TMDServiciosWeb::EntregarRegistro(const QString& Carpeta, int NumeroAlbaran, const QString& Linea,
                                       const QString& Extension)
{
    if (Carpeta.trimmed().isEmpty())
        registro::Fallar(QStringLiteral("No se ha configurado la carpeta de los ficheros de expediciones."));
    const QDir carpeta(Carpeta);
    if (!carpeta.exists())
        registro::Fallar(QStringLiteral("No existe la carpeta ") + Carpeta);
    const QString ruta =
        carpeta.filePath(NombreArchivoRegistro(NumeroAlbaran, QDateTime(Reloj::Hoy(), QTime::currentTime()), Extension));
    // Written under a temporary name and renamed when whole: the carrier's program never takes
    // half a record.
    QSaveFile archivo(ruta);
    const QByteArray bytes = CodificarWindows1252(Linea + QStringLiteral("\r\n"));
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size() || !archivo.commit())
        registro::Fallar(QStringLiteral("No se puede escribir el archivo ") + ruta + QStringLiteral(": ") +
                         archivo.errorString());
    try {
        MarcarRegistrada(NumeroAlbaran, QString());
    } catch (...) {
        // The note does not say it was sent: the carrier must not get it either.
        QFile::remove(ruta);
        throw;
    }
}

QString TMDServiciosWeb::GenerarExpedicionDACHSER(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    EntregarRegistro(Valor(Cfg, QStringLiteral("URL")), NumeroAlbaran, ObtenerDatosEnvioDACHSER(Etiqueta, NumeroAlbaran),
                     QStringLiteral(".csv"));
    return {};
}

QString TMDServiciosWeb::GenerarExpedicionARGITRANSRDA(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    EntregarRegistro(Valor(Cfg, QStringLiteral("URL")), NumeroAlbaran,
                     ObtenerDatosEnvioARGITRANSRDA(Etiqueta, NumeroAlbaran), QStringLiteral(".txt"));
    return {};
}
