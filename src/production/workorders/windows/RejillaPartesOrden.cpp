/*
 * Shows rows that arrive in windows through a reader function. Leer empties the model and loads
 * the first window; after that the view calls canFetchMore and fetchMore as it scrolls. The number
 * of rows already held is the offset of the next window, so rows are only ever appended between
 * resets.
 */
#include "production/workorders/windows/RejillaPartesOrden.h"

#include "core/shell/framework/Temas.h"

#include <QHeaderView>

TModeloPartesOrden::TModeloPartesOrden(QList<TColumnaParte> Columnas, QObject* Owner)
    : QAbstractTableModel(Owner), m_columnas(std::move(Columnas))
{
}

void TModeloPartesOrden::Leer(TLector Lector)
{
    beginResetModel();
    m_lector = std::move(Lector);
    m_filas.clear();
    // A null reader leaves this false, which keeps fetchMore from calling an empty function.
    m_hayMas = bool(m_lector);
    endResetModel();
    // Fetched after the reset has ended, because the insertion announces its own begin and end and
    // must not be nested in it.
    if (m_hayMas)
        fetchMore({});
}

int TModeloPartesOrden::rowCount(const QModelIndex& Padre) const
{
    return Padre.isValid() ? 0 : int(m_filas.size());
}

int TModeloPartesOrden::columnCount(const QModelIndex& Padre) const
{
    return Padre.isValid() ? 0 : int(m_columnas.size());
}

QVariant TModeloPartesOrden::data(const QModelIndex& Indice, int Rol) const
{
    if (Rol != Qt::DisplayRole || !Indice.isValid() || Indice.row() >= m_filas.size())
        return {};
    const TColumnaParte& c = m_columnas[Indice.column()];
    return TextoCelda(c, m_filas[Indice.row()].value(QLatin1String(c.Campo)));
}

QVariant TModeloPartesOrden::headerData(int Seccion, Qt::Orientation Orientacion, int Rol) const
{
    if (Orientacion == Qt::Horizontal && Rol == Qt::DisplayRole && Seccion >= 0 && Seccion < m_columnas.size())
        return QString::fromUtf8(m_columnas[Seccion].Titulo);
    return QAbstractTableModel::headerData(Seccion, Orientacion, Rol);
}

bool TModeloPartesOrden::canFetchMore(const QModelIndex& Padre) const
{
    return !Padre.isValid() && m_hayMas;
}

void TModeloPartesOrden::fetchMore(const QModelIndex& Padre)
{
    if (Padre.isValid() || !m_hayMas)
        return;
    ++m_lecturas;
    const QList<QVariantMap> nuevas = m_lector(int(m_filas.size()), kVentanaFilas);
    // A full window suggests there may be more. 450 rows arrive as 200, 200 and 50, and the short
    // one ends the reading; exactly 400 rows take a third read that comes back empty.
    m_hayMas = nuevas.size() == kVentanaFilas;
    if (nuevas.isEmpty())
        return;
    // The last index is inclusive: 50 rows added to 200 are announced as 200 to 249.
    beginInsertRows({}, int(m_filas.size()), int(m_filas.size() + nuevas.size()) - 1);
    m_filas += nuevas;
    endInsertRows();
}

// The view does not own the model it is given, so the model is created as its child and freed with
// it.
TRejillaPartesOrden::TRejillaPartesOrden(const QString& Nombre, QList<TColumnaParte> Columnas, QWidget* Padre)
    : QTableView(Padre), m_modelo(new TModeloPartesOrden(std::move(Columnas), this))
{
    setObjectName(Nombre);
    setModel(m_modelo);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    QPalette paleta = palette();
    paleta.setColor(QPalette::Base, QColorDeTColor(TemaAplicacion().ColorSoloLectura(), TemaAplicacion().Paleta));
    setPalette(paleta);
}
