#pragma once

#include <QString>
#include <QVariant>

// Texts of values in reports, in the program's fixed Spanish convention (decimal comma,
// "." between thousands, dd/mm/yyyy) whatever the machine's locale.
namespace FormatoInforme
{
// A number through a mask of the component library, exactly as a field's display format
// (FieldText::FormatFloat): "0" a digit always shown, "#" a digit shown when significant, ","
// asks for thousands separators, "." places the decimals; quoted text ('..' or "..") and other
// characters are copied; up to three sections "positive;negative;zero". An empty mask gives
// the shortest text.
QString FormatearNumero(double valor, const QString& mascara);
// Any value: numbers through the mask, dates as dd/mm/yyyy (with the time when it has one),
// texts as they are, the empty date and nulls as "".
QString FormatearValor(const QVariant& valor, const QString& mascara);
// The same text written into `texto`, numbers in its own storage when no one else holds it (a
// report's element writes one value after another there).
void FormatearValorEn(const QVariant& valor, const QString& mascara, QString& texto);
bool EsNumero(const QVariant& valor);

// A value's type id read in place: QVariant::typeId asks for its type through a call, and a
// listing reads the type of each value several times (its text, its totals, the last value).
inline int Tipo(const QVariant& valor)
{
    return valor.data_ptr().typeId();
}
// A record's value into the storage of another: a double or a whole number over one of its
// type is copied as it stands (its bits, null flag and type), a text over a text as a text,
// since QVariant's assignment is a call that frees the old value and copies the new one
// through its type, and a listing copies every value of a record.
inline void CopiarValor(QVariant& destino, const QVariant& origen)
{
    QVariant::DataPtr& d = destino.data_ptr();
    const QVariant::DataPtr& o = origen.data_ptr();
    const QtPrivate::QMetaTypeInterface* tipo = o.typeInterface();
    if (d.typeInterface() == tipo && !d.is_shared && !o.is_shared) {
        if (tipo == QMetaType::fromType<double>().iface() || tipo == QMetaType::fromType<int>().iface()) {
            d = o;
            return;
        }
        if (tipo == QMetaType::fromType<QString>().iface()) {
            d.set<QString>(o.get<QString>());
            d.is_null = o.is_null;
            return;
        }
    }
    destino = origen;
}
} // namespace FormatoInforme
