#include "platform/report/FormatoInforme.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FieldTextInto.h"

#include <QLocale>

namespace FormatoInforme
{

// The same masks as the fields' display formats: one routine, so a report and a grid write
// a number alike.
QString FormatearNumero(double valor, const QString& mascara)
{
    return FieldText::FormatFloat(mascara, valor);
}

bool EsNumero(const QVariant& valor)
{
    return FieldText::IsNumericVariant(valor);
}

QString FormatearValor(const QVariant& valor, const QString& mascara)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    // Most values of a listing: read in place.
    if (valor.metaType() == QMetaType::fromType<double>())
        return FormatearNumero(*static_cast<const double*>(valor.constData()), mascara);
    if (valor.metaType() == QMetaType::fromType<int>() && mascara.isEmpty())
        return FieldText::IntToStr(*static_cast<const int*>(valor.constData()));
    if (EsNumero(valor)) {
        if (mascara.isEmpty() && valor.typeId() != QMetaType::Double &&
            valor.typeId() != QMetaType::Float)
            return FieldText::IntToStr(valor.toLongLong());
        return FormatearNumero(valor.toDouble(), mascara);
    }
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
        const QDateTime fecha = valor.toDateTime();
        if (fecha == FieldText::EmptyDate())
            return QString();
        if (!mascara.isEmpty())
            return QLocale(QLocale::Spanish, QLocale::Spain).toString(fecha, mascara);
        return FieldText::DateTimeToStr(fecha, fecha.time() == QTime(0, 0) ? ftDate : ftDateTime);
    }
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    return valor.toString();
}

void FormatearValorEn(const QVariant& valor, const QString& mascara, QString& texto)
{
    // The type's id, read once. A double, a whole number or a text (a listing's values) is
    // null only when it holds no value, its flag read in place (what isNull answers for a
    // type that is not a pointer, without its call for every value).
    const int tipo = Tipo(valor);
    const bool simple = tipo == QMetaType::Double || tipo == QMetaType::Int || tipo == QMetaType::QString;
    if (simple ? bool(valor.data_ptr().is_null) : valor.isNull() || !valor.isValid()) {
        texto = QString();
        return;
    }
    if (tipo == QMetaType::Double)
        FieldText::FormatFloatInto(mascara, *static_cast<const double*>(valor.constData()), texto);
    else if (tipo == QMetaType::Int && mascara.isEmpty())
        FieldText::IntToStrInto(*static_cast<const int*>(valor.constData()), texto);
    else if (tipo == QMetaType::QString)
        texto = *static_cast<const QString*>(valor.constData()); // what toString answers: shared
    else
        texto = FormatearValor(valor, mascara);
}

} // namespace FormatoInforme
