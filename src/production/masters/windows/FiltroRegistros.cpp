/*
 * Filters rows held as variant maps by lending them to an in-memory dataset, so that the filter
 * dialog and the filter expressions of datasets work on them. The filter is a text plus the field
 * definition it was compiled against, and both are set together in SetTexto, which the dialog of
 * Pedir and the single-value question of PedirValor go through. Pasan then evaluates the text for
 * each row and Filtrar keeps the rows that pass. With no active filter every row passes.
 */
#include "production/masters/windows/FiltroRegistros.h"

#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/ConsultaVentas.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FilterExpression.h"

#include <memory>

namespace
{

std::unique_ptr<TDatosConsulta> DatosEnMemoria(const QString& Nombre, const QVector<TFieldDef>& Campos,
                                      const QVector<TRecordValues>& Filas = {})
{
    auto datos = std::make_unique<TDatosConsulta>();
    datos->SetName(Nombre);
    datos->Cargar(Campos, Filas);
    return datos;
}

} // namespace

TFiltroRegistros::TFiltroRegistros(const QString& Nombre, const QStringList& Campos)
    : m_nombre(Nombre), m_campos(Campos)
{
}

// A field takes the type of its first value in the rows at hand (a text when there is none).
QVector<TFieldDef> TFiltroRegistros::Definicion(const QList<QVariantMap>& Muestra) const
{
    QVector<TFieldDef> campos;
    // Without a fixed field list the names come from the first row's keys; with no rows either,
    // the definition is empty.
    const QStringList nombres = m_campos.isEmpty() && !Muestra.isEmpty() ? Muestra.first().keys() : m_campos;
    campos.reserve(nombres.size());
    for (const QString& c : nombres) {
        TFieldType tipo = ftString;
        for (const QVariantMap& f : Muestra) {
            const QVariant v = f.value(c);
            // Null values tell nothing about the type, so the search goes on to the next row until
            // one holds a value.
            if (!v.isNull() && v.isValid()) {
                tipo = FieldTypeOf(QMetaType::Type(v.typeId()));
                break;
            }
        }
        campos.append({c, tipo, tipo == ftString ? 255 : 0});
    }
    return campos;
}

// Values are placed by position, so the row must be laid out with the same definition the dataset
// is loaded with. A field missing from the row gives an invalid variant.
TRecordValues TFiltroRegistros::Valores_(const QVector<TFieldDef>& Campos, const QVariantMap& Fila)
{
    TRecordValues v;
    v.reserve(Campos.size());
    for (const TFieldDef& c : Campos)
        v << Fila.value(c.name);
    return v;
}

std::unique_ptr<TDataSet> TFiltroRegistros::Datos(const QList<QVariantMap>& Filas) const
{
    const QVector<TFieldDef> campos = Definicion(Filas);
    QVector<TRecordValues> valores;
    valores.reserve(Filas.size());
    for (const QVariantMap& f : Filas)
        valores << Valores_(campos, f);
    return DatosEnMemoria(m_nombre, campos, valores);
}

// The dialog gets a dataset with fields but no rows, and its answer is read back from that
// dataset's filter. The result is true when the text changed, which tells the caller to filter
// again.
bool TFiltroRegistros::Pedir(const QList<QVariantMap>& Muestra)
{
    const QVector<TFieldDef> campos = m_definicion.isEmpty() ? Definicion(Muestra) : m_definicion;
    const std::unique_ptr<TDatosConsulta> datos = DatosEnMemoria(m_nombre, campos);
    try {
        datos->SetFilter(m_texto);
        datos->SetFiltered(!m_texto.isEmpty());
    } catch (const EDatabaseError&) {
        // A former text that the dataset refuses does not stop the dialog; it opens with the
        // filter off.
        datos->SetFiltered(false);
    }
    const QString antes = m_texto;
    FiltrarRegistros(static_cast<TDataSet*>(datos.get()));
    const QString texto = datos->Filtered() ? datos->Filter().trimmed() : QString();
    try {
        SetTexto(texto, Muestra);
    } catch (const EDatabaseError&) {
        // A refused answer leaves no filter at all, rather than the former one.
        m_texto.clear();
    }
    return m_texto != antes;
}

void TFiltroRegistros::SetTexto(const QString& Texto, const QList<QVariantMap>& Muestra)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        m_texto.clear();
        return;
    }
    // With no rows at hand the known definition is kept, because one made from nothing would type
    // each field as text, and as text "10" sorts before "9".
    const QVector<TFieldDef> campos = Muestra.isEmpty() && !m_definicion.isEmpty() ? m_definicion : Definicion(Muestra);
    const std::unique_ptr<TDatosConsulta> datos = DatosEnMemoria(m_nombre, campos);
    // Compiled only to see whether it raises. It must come before the two assignments, so that a
    // refused text leaves the former filter and its definition as they were.
    const TFilterExpression compilado(t, *datos, datos->FilterOptions()); // raises when refused
    Q_UNUSED(compilado);
    m_texto = t;
    m_definicion = campos;
}

void TFiltroRegistros::Cancelar()
{
    m_texto.clear();
    m_definicion.clear();
}

// The answer has one entry per row, in the order of Filas. The rows are laid out by the definition
// kept with the text, not by one taken from these rows, so field types do not change between
// calls.
QVector<bool> TFiltroRegistros::Pasan(const QList<QVariantMap>& Filas) const
{
    QVector<bool> pasan(Filas.size(), true);
    if (!Activo())
        return pasan;
    QVector<TRecordValues> valores;
    valores.reserve(Filas.size());
    for (const QVariantMap& f : Filas)
        valores << Valores_(m_definicion, f);
    const std::unique_ptr<TDatosConsulta> datos = DatosEnMemoria(m_nombre, m_definicion, valores);
    const TFilterExpression expresion(m_texto, *datos, datos->FilterOptions());
    int i = 0;
    // The text is not set as the dataset's own filter: the walk must visit every row for i to stay
    // in step with Filas. The expression is evaluated on the dataset's current row.
    for (datos->First(); !datos->Eof(); datos->Next(), ++i)
        pasan[i] = expresion.Evaluate();
    return pasan;
}

QList<QVariantMap> TFiltroRegistros::Filtrar(const QList<QVariantMap>& Filas) const
{
    if (!Activo())
        return Filas;
    const QVector<bool> pasan = Pasan(Filas);
    QList<QVariantMap> quedan;
    for (int i = 0; i < Filas.size(); ++i)
        if (pasan[i])
            quedan << Filas[i];
    return quedan;
}

// Answers false for an empty reply, an unknown field or a refused condition, and the filter then
// stays as it was.
bool TFiltroRegistros::PedirValor(TTipoValor Tipo, const QString& Campo, const QString& Actual,
                                  const QList<QVariantMap>& Muestra)
{
    const QString operador = Tipo == Desde ? QStringLiteral(">=") : Tipo == Hasta ? QStringLiteral("<=") : QStringLiteral("=");
    QString respuesta = Actual;
    MensajePeticion(TextoPeticionFiltroPorValor(operador) + AbreviarTexto(Campo, 1), respuesta);
    if (respuesta.isEmpty())
        return false;
    try {
        const std::unique_ptr<TDatosConsulta> datos =
            DatosEnMemoria(m_nombre, m_definicion.isEmpty() ? Definicion(Muestra) : m_definicion);
        const TField* campo = datos->FindField(Campo);
        if (!campo)
            return false;
        // A number field takes only a number (the framework would compare its text).
        double numero = 0;
        const TFieldType tipo = campo->DataType();
        const bool entero = tipo == ftSmallint || tipo == ftInteger || tipo == ftLargeint || tipo == ftWord;
        // The check precedes building the condition, so "abc" for a number field ends in the
        // warning below instead of becoming a filter.
        if ((entero || tipo == ftFloat || tipo == ftBCD || tipo == ftFMTBcd || tipo == ftCurrency) &&
            !FieldText::TryStrToFloat(respuesta.trimmed(), numero))
            throw EDatabaseError(QLatin1Char('\'') + respuesta.trimmed() +
                                 (entero ? QStringLiteral("' is not a valid integer value")
                                         : QStringLiteral("' is not a valid floating point value")));
        const QString condicion = CondicionFiltroPorValor(campo, operador, respuesta);
        // The condition is added to the present filter and does not replace it: "A = 1" followed
        // by "B >= 5" gives "A = 1 AND B >= 5".
        SetTexto(m_texto.isEmpty() ? condicion : m_texto + QStringLiteral(" AND ") + condicion, Muestra);
        return true;
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡No ha sido posible filtrar registros! Motivo: ") + QString::fromUtf8(e.what()));
        return false;
    }
}
