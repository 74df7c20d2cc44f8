#pragma once
// How the writers of outgoing EDI messages read the columns of their rows: texts without the
// engines' padding, numbers, and date-times through the templates' pictures.

#include "core/data/routines/MascarasFormato.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/FilaSalidaEDI.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/FilasDocumentoVenta.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

inline QString TextoSalidaEDI(const QVariantMap& Fila, const QString& Campo)
{
    return TextoDocumentoVenta(Fila, Campo).trimmed();
}

inline double NumeroSalidaEDI(const QVariantMap& Fila, const QString& Campo)
{
    return NumeroDocumentoVenta(Fila, Campo);
}

inline QString TextoSalidaEDI(const TFilaSalidaEDI& Fila, const QString& Campo)
{
    return TextoValor(Fila.Valor(Campo)).trimmed();
}

inline double NumeroSalidaEDI(const TFilaSalidaEDI& Fila, const QString& Campo)
{
    return NumeroValor(Fila.Valor(Campo));
}

inline QString TextoSalidaEDI(const TFilaSalidaEDI& Fila, const TColumnaSalidaEDI& Columna)
{
    return TextoValor(Columna.Valor(Fila)).trimmed();
}

inline double NumeroSalidaEDI(const TFilaSalidaEDI& Fila, const TColumnaSalidaEDI& Columna)
{
    return NumeroValor(Columna.Valor(Fila));
}

// A stored date-time (also as the engines' texts); invalid when it is none.
inline QDateTime FechaDeValorEDI(const QVariant& Valor)
{
    if (Valor.typeId() == QMetaType::QDateTime)
        return Valor.toDateTime();
    if (Valor.typeId() == QMetaType::QDate)
        return Valor.toDate().startOfDay();
    QDateTime f;
    const QString t = Valor.toString().trimmed();
    if (!t.isEmpty() && !FieldText::TryStrToDateTime(t, f))
        f = QDateTime::fromString(t.left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    return f;
}

// A date-time value through its picture: an empty value writes nothing, one that is no date is a
// conversion error.
inline QString FechaMascaraEDI(const QVariant& Valor, const QString& Plantilla)
{
    if (Valor.isNull() || Valor.toString().trimmed().isEmpty())
        return {};
    const QDateTime f = FechaDeValorEDI(Valor);
    if (!f.isValid())
        throw EErrorMascara(QStringLiteral("'%1' is not a valid date").arg(Valor.toString()).toStdString());
    return FormatearMascaraFechaHora(Plantilla, f);
}

// The articles of a run's lines, each once in the order of the lines.
QStringList ArticulosDeLineasSalida(const QList<TFilaSalidaEDI>& Lineas);
