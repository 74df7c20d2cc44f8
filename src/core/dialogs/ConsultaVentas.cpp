/*
 * Keeps a query's result in memory and shows it in a grid with formats, colours, filters and an
 * order. The result goes into a table model, which maps grid columns to fields by name; a proxy
 * over it decides which rows show and in what order. Text filters are evaluated on a dataset
 * copied from the model, giving one verdict per source row, so while a text is in force a model
 * reset works them out again. Sorting and value filters share one comparison and so agree on
 * nulls, numbers and dates.
 */
#include "core/dialogs/ConsultaVentas.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/grid/ColumnasVista.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FilterExpression.h"
#include "core/dialogs/DatosConsulta.h"

#include <QDateTime>

TModeloConsulta::TModeloConsulta(const QVector<TColumnaConsulta>& Columnas, QObject* parent)
    : QAbstractTableModel(parent), m_columnas(Columnas)
{
}

// Columns find their field by name, ignoring case, so the statement may give its fields in any
// order; a column without a field gets -1 and has no value. The map must be complete before
// endResetModel, when views and the proxy start reading again.
void TModeloConsulta::Cargar(const QStringList& Campos, const QVector<QVector<QVariant>>& Filas)
{
    beginResetModel();
    m_campos = Campos;
    m_filas = Filas;
    m_indiceColumna.clear();
    for (const TColumnaConsulta& c : m_columnas)
        m_indiceColumna.append(IndiceCampo(c.Campo));
    m_abierto = true;
    endResetModel();
}

// The field names and the column map stay, so DefinicionCampos still lists the last fields, now
// all as text because no value is left to give a type.
void TModeloConsulta::Vaciar()
{
    beginResetModel();
    m_filas.clear();
    m_abierto = false;
    endResetModel();
}

int TModeloConsulta::IndiceCampo(const QString& Campo) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].compare(Campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TModeloConsulta::Valor(int Fila, const QString& Campo) const
{
    const int i = IndiceCampo(Campo);
    // An unknown field or a row out of range gives a null value, which CompararValores places
    // before all others.
    return i < 0 || Fila < 0 || Fila >= m_filas.size() ? QVariant() : m_filas[Fila].value(i);
}

namespace
{
// The field type of a column by its first value that is not NULL (text when all are).
TFieldType TipoValores(const QVector<QVector<QVariant>>& Filas, int Columna)
{
    for (const QVector<QVariant>& fila : Filas) {
        const QVariant& v = fila.value(Columna);
        if (!v.isNull())
            return FieldTypeOf(QMetaType::Type(v.typeId()));
    }
    return ftString;
}
} // namespace

QVector<TFieldDef> TModeloConsulta::DefinicionCampos() const
{
    QVector<TFieldDef> campos;
    // Before the first load there are no field names yet; the columns' own fields stand in as
    // text.
    if (m_campos.isEmpty())
        for (const TColumnaConsulta& c : m_columnas)
            campos.append({c.Campo, ftString, 255});
    for (int i = 0; i < m_campos.size(); ++i) {
        const TFieldType tipo = TipoValores(m_filas, i);
        campos.append({m_campos[i], tipo, tipo == ftString ? 255 : 0});
    }
    return campos;
}

// The caller owns the copy, whose rows are loaded in source order.
std::unique_ptr<TDatosConsulta> TModeloConsulta::CopiaDatos(const QString& Nombre) const
{
    auto datos = std::make_unique<TDatosConsulta>();
    datos->SetName(Nombre);
    datos->Cargar(DefinicionCampos(), m_filas);
    return datos;
}

int TModeloConsulta::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(m_filas.size()); }

int TModeloConsulta::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(m_columnas.size()); }

QVariant TModeloConsulta::headerData(int Seccion, Qt::Orientation o, int Rol) const
{
    if (o == Qt::Horizontal && Rol == Qt::DisplayRole && Seccion >= 0 && Seccion < m_columnas.size())
        return m_columnas[Seccion].Titulo.isEmpty() ? m_columnas[Seccion].Campo : m_columnas[Seccion].Titulo;
    if (o == Qt::Horizontal && Rol == RolCampoColumna && Seccion >= 0 && Seccion < m_columnas.size())
        return m_columnas[Seccion].Campo;
    return QAbstractTableModel::headerData(Seccion, o, Rol);
}

QVariant TModeloConsulta::data(const QModelIndex& i, int Rol) const
{
    if (!i.isValid() || i.row() >= m_filas.size() || i.column() >= m_columnas.size())
        return {};
    const TColumnaConsulta& c = m_columnas[i.column()];
    // The map is empty until the first Cargar, hence the bounds check.
    const int campo = i.column() < m_indiceColumna.size() ? m_indiceColumna[i.column()] : -1;
    const QVariant v = campo < 0 ? QVariant() : m_filas[i.row()].value(campo);
    switch (Rol) {
    case Qt::DisplayRole:
        if (Texto) {
            const QString t = Texto(i.row(), c.Campo);
            // A null string from the callback means "no text of its own" and falls through to the
            // normal format; an empty but non-null one shows a blank cell.
            if (!t.isNull())
                return t;
        }
        if (v.isNull())
            return QString();
        if (c.Importe)
            return FieldText::FormatFloat(QStringLiteral("#,###.##"), v.toDouble());
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return v.toString();
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return c.Importe ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The cell's colour wins over the row's; an invalid colour passes the choice on, and with
        // neither the view uses its default.
        if (ColorCelda) {
            const QColor color = ColorCelda(i.row(), c.Campo);
            if (color.isValid())
                return color;
        }
        if (Color) {
            const QColor color = Color(i.row());
            if (color.isValid())
                return color;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TModeloConsulta::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (m_editable && i.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TModeloConsulta::setData(const QModelIndex& i, const QVariant& Valor, int Rol)
{
    // A column without a field (-1) has nowhere to store the value, so the edit is refused.
    if (!m_editable || Rol != Qt::EditRole || !i.isValid() || i.row() >= m_filas.size() ||
        i.column() >= m_indiceColumna.size() || m_indiceColumna[i.column()] < 0)
        return false;
    m_filas[i.row()][m_indiceColumna[i.column()]] = Valor;
    emit dataChanged(i, i);
    return true;
}

TFiltroConsulta::TFiltroConsulta(TModeloConsulta* Modelo, QObject* parent)
    : QSortFilterProxyModel(parent), m_modelo(Modelo)
{
    setSourceModel(Modelo);
    // An edited cell neither moves nor hides its row until the next Refiltrar or Ordenar.
    setDynamicSortFilter(false);
    connect(Modelo, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_texto.isEmpty())
            EvaluarTexto();
    });
}

void TFiltroConsulta::SetFiltrado(bool Activo)
{
    m_filtrado = Activo;
    Refiltrar();
}

void TFiltroConsulta::Refiltrar()
{
    invalidateFilter();
    Reordenar();
}

// Rows that a filter lets in again take their place in the current index.
void TFiltroConsulta::Reordenar()
{
    // Column 0 just switches sorting on: lessThan ignores the column and compares the fields of
    // m_orden.
    if (!m_orden.isEmpty())
        sort(0, m_sentido);
}

void TFiltroConsulta::Ordenar(const QStringList& Campos, bool Descendente)
{
    m_orden = Campos;
    // A descending order reverses the whole comparison, so all the index fields run backwards
    // together and nulls come last.
    m_sentido = Descendente ? Qt::DescendingOrder : Qt::AscendingOrder;
    invalidate();
    Reordenar();
}

void TFiltroConsulta::QuitarOrden()
{
    m_orden.clear();
    // Column -1 returns the proxy to the source order.
    sort(-1);
    invalidate();
}

void TFiltroConsulta::AgregarFiltroValor(const TFiltroValor& Filtro)
{
    // Value filters add up and a row must pass them all: Desde 10 and Hasta 20 on one field leave
    // 10 to 20, both included.
    m_valores.append(Filtro);
    Refiltrar();
}

// The situation filter and the current order stay in force.
void TFiltroConsulta::CancelarFiltros()
{
    m_valores.clear();
    m_texto.clear();
    m_pasanTexto.clear();
    Refiltrar();
}

// Gives one verdict per source row, in source order; a blank text gives an empty vector, which
// filterAcceptsRow reads as "all pass". A text that does not compile throws EDatabaseError.
QVector<bool> TFiltroConsulta::PasanTexto(const QString& Texto) const
{
    QVector<bool> pasan;
    if (Texto.trimmed().isEmpty())
        return pasan;
    const std::unique_ptr<TDatosConsulta> datos = m_modelo->CopiaDatos(QStringLiteral("Filtro"));
    const TFilterExpression expresion(Texto, *datos, datos->FilterOptions());
    pasan.reserve(m_modelo->Filas());
    for (datos->First(); !datos->Eof(); datos->Next())
        pasan << expresion.Evaluate();
    return pasan;
}

void TFiltroConsulta::SetFiltroTexto(const QString& Texto)
{
    // Evaluated before anything is stored: if the text throws, the previous filter stays as it
    // was.
    m_pasanTexto = PasanTexto(Texto);
    m_texto = Texto.trimmed();
    Refiltrar();
}

// New rows are judged by the text in force; a text their fields no longer compile lapses.
void TFiltroConsulta::EvaluarTexto()
{
    try {
        m_pasanTexto = PasanTexto(m_texto);
    } catch (const EDatabaseError&) {
        m_texto.clear();
        m_pasanTexto.clear();
    }
    Refiltrar();
}

// The dialog works on a copy of the rows that carries the text in force, and the filter it leaves
// there is applied to the view. A text that fails beforehand opens the dialog unfiltered; one that
// fails afterwards removes the text filter.
void FiltrarRegistrosConsulta(TFiltroConsulta* Vista, const QString& Nombre)
{
    if (!Vista)
        return;
    const std::unique_ptr<TDatosConsulta> datos = Vista->Modelo()->CopiaDatos(Nombre);
    try {
        datos->SetFilter(Vista->FiltroTexto());
        datos->SetFiltered(!Vista->FiltroTexto().isEmpty());
    } catch (const EDatabaseError&) {
        datos->SetFiltered(false);
    }
    FiltrarRegistros(static_cast<TDataSet*>(datos.get()));
    try {
        Vista->SetFiltroTexto(datos->Filtered() ? datos->Filter() : QString());
    } catch (const EDatabaseError&) {
        Vista->SetFiltroTexto(QString());
    }
}

int TFiltroConsulta::FilaFuente(int Fila) const
{
    const QModelIndex i = mapToSource(index(Fila, 0));
    return i.isValid() ? i.row() : -1;
}

bool TFiltroConsulta::filterAcceptsRow(int Fila, const QModelIndex&) const
{
    if (m_filtrado && Filtro && !Filtro(Fila))
        return false;
    // Rows beyond the verdicts pass, which covers the case of no text filter.
    if (!m_pasanTexto.value(Fila, true))
        return false;
    for (const TFiltroValor& f : m_valores) {
        // A null field compares as -1 against a filter value that is not null: it fails Igual and
        // Desde but passes Hasta.
        const int c = CompararValores(m_modelo->Valor(Fila, f.Campo), f.Valor);
        if ((f.Tipo == TFiltroValor::Igual && c != 0) || (f.Tipo == TFiltroValor::Desde && c < 0) ||
            (f.Tipo == TFiltroValor::Hasta && c > 0))
            return false;
    }
    return true;
}

bool TFiltroConsulta::lessThan(const QModelIndex& a, const QModelIndex& b) const
{
    // The first field that differs decides; later ones just break ties.
    for (const QString& campo : m_orden) {
        const int c = CompararValores(m_modelo->Valor(a.row(), campo), m_modelo->Valor(b.row(), campo));
        if (c != 0)
            return c < 0;
    }
    return false;
}

// Callers may rely on the sign only, as the text comparison can return values other than -1 and 1.
// Two nulls are equal, and a null comes before any value.
int CompararValores(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : a.isNull() ? -1 : 1;
    const auto esNumero = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Short:
            return true;
        default:
            return false;
        }
    };
    // Numbers of different types compare by value, so 9 comes before 10; as text, "10" would come
    // first. A number against a text does compare as text.
    if (esNumero(a) && esNumero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Two plain dates also end here; their ISO text (2024-01-31 before 2024-02-01) sorts by date.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

// A failed statement comes back as Error, with no fields or rows, so callers must check it before
// loading the result.
TResultadoConsulta EjecutarConsultaVentas(TSqlConnection& Conexion, const QString& Sql,
                                          const QVariantList& Valores)
{
    TResultadoConsulta r;
    const TSqlResult s = Conexion.Execute(Sql, Valores);
    if (!s.ok) {
        r.Error = s.error;
        return r;
    }
    for (const TSqlColumn& c : s.columns)
        r.Campos << c.name;
    r.Filas = s.rows;
    return r;
}

// Exactly kMaximoFilasSinConfirmar rows still pass without a question; above that, any answer
// other than "SI" counts as a refusal.
bool ConfirmarFilasConsulta(int Filas)
{
    if (Filas <= kMaximoFilasSinConfirmar)
        return true;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¡El número de registros es demasiado grande!. Debería ajustar la selección "
                                       "a un rango menor. ¿Desea continuar en cualquier caso?"),
                        QStringLiteral("NO"), respuesta);
    return respuesta == QLatin1String("SI");
}
