/*
 * Adapts the general part-entry grid to the observations of one order. The overrides supply the
 * reading, creation, checking, saving and deletion of rows, and hand the data work to
 * m_observaciones. They share m_orden, which MostrarOrden sets before it refreshes the grid:
 * reading, new rows and the unit search all depend on it. The memo is painted shortened but edited
 * whole, and an edited text returns through its cell.
 */
#include "production/workorders/windows/RejillaObservacionesOT.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosMarco.h"

#include <QAction>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace
{

// Observaciones has to stay last: the constructor gives the memo delegate to the final column by
// position, not by field name.
const QList<TColumnaParte> kColumnasObservaciones = {
    {"UnidadInterna", "Unidad", TTipoColumna::Texto},   {"CodigoOperario", "Operario", TTipoColumna::Entero},
    {"Fecha", "Fecha", TTipoColumna::Fecha},            {"Hora", "Hora", TTipoColumna::Hora},
    {"CodigoProceso", "Proceso", TTipoColumna::Texto},  {"Observaciones", "Observaciones", TTipoColumna::Texto}};

// The memo column shows the start of the text; its editor still gets the whole of it.
class TDelegadoMemo : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& Valor, const QLocale&) const override
    {
        return TObservacionesOT::TextoCelda(Valor.toString());
    }
};

} // namespace

TRejillaObservacionesOT::TRejillaObservacionesOT(TServicioOrdenesTrabajo& Servicio, QWidget* parent)
    : TVentanaPartesOT(QStringLiteral("GridObservaciones"), QStringLiteral("Obs.Operario"), parent),
      m_observaciones(Servicio)
{
    // With this off, closing the widget only hides it and the object stays alive for the window
    // that contains it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Iniciar(kColumnasObservaciones, 0,
            {{QStringLiteral("DescripcionProceso"), QStringLiteral("C.Proceso")},
             {QStringLiteral("DescripcionOperacion"), QStringLiteral("Operación")},
             {QStringLiteral("NombreOperario"), QStringLiteral("Operario")}},
            {QStringLiteral("OBSORDEN"), QStringLiteral("UDADINT"), QStringLiteral("OPERARIO"),
             QStringLiteral("PROCESO"), QStringLiteral("CODIGOOP")});
    // Part of the work-order window: it is not closed on its own, and its keys (F5 adds, Esc
    // cancels) act only while the focus is in it, never on the order's header or units.
    pbSalir->hide();
    // Reaches only the actions that exist at this point; the observations action created further
    // down sets its own context.
    for (QAction* accion : actions())
        accion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A view does not take ownership of a column delegate, so the grid is passed as its parent to
    // have it freed. With six columns the index is 5.
    DBGrid1->setItemDelegateForColumn(int(kColumnasObservaciones.size()) - 1, new TDelegadoMemo(DBGrid1));
    // The leading :: is needed because the member of the same name hides the global function.
    // Being a replaceable function object, the member can be given another editor after
    // construction.
    EditarTexto = [](const QString& Titulo, const QString& Texto) {
        return ::EditarTexto(QStringLiteral("Titulo=") + Titulo, Texto);
    };
    EditarObservaciones1 = new QAction(QStringLiteral("Editar &Observaciones..."), this);
    EditarObservaciones1->setObjectName(QStringLiteral("EditarObservaciones1"));
    EditarObservaciones1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(EditarObservaciones1, &QAction::triggered, this, [this] { GridObservacionesEditButtonClick(); });
    AnadirAccionMenu(EditarObservaciones1);
    // The memo column has no search: its double click is the ellipsis of the text.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int Columna) {
        if (CampoColumna(Columna) == QLatin1String("Observaciones"))
            GridObservacionesEditButtonClick();
    });
}

void TRejillaObservacionesOT::GridObservacionesEditButtonClick(QObject*)
{
    const int fila = DBGrid1->currentRow();
    const int columna = ColumnaDe(QStringLiteral("Observaciones"));
    // Without a current row, a memo column, a cell in it or an editor there is nothing to edit,
    // and the call ends quietly.
    if (fila < 0 || columna < 0 || !DBGrid1->item(fila, columna) || !EditarTexto)
        return;
    const QVariantMap actual = FilaActual();
    const QString antes = actual.value(QStringLiteral("Observaciones")).toString();
    const QString texto =
        EditarTexto(QStringLiteral("Unidad: ") + actual.value(QStringLiteral("UnidadInterna")).toString().trimmed(), antes);
    // An unchanged text, as after a cancel, writes nothing and so does not put the row in edit.
    if (texto != antes)
        DBGrid1->item(fila, columna)->setText(texto);
}

// Gives the search to open and the condition that narrows it. An empty condition searches the
// whole table, and an empty pair means the column has no search. Units are limited to the order on
// show.
QPair<QString, QString> TRejillaObservacionesOT::BusquedaColumna(const QString& Campo) const
{
    if (Campo == QLatin1String("UnidadInterna"))
        return {QStringLiteral("UDADINT"), QStringLiteral("NumeroOrden = ") + QString::number(m_orden)};
    if (Campo == QLatin1String("CodigoOperario"))
        return {QStringLiteral("OPERARIO"), {}};
    if (Campo == QLatin1String("CodigoProceso"))
        return {QStringLiteral("PROCESO"), {}};
    return {};
}

void TRejillaObservacionesOT::EscribirBusqueda(QVariantMap& Fila, const QString& Campo, const QVariantList& Clave)
{
    // A unit's key is its order and its code: the code goes into the cell.
    if (Campo == QLatin1String("UnidadInterna")) {
        // A key of (1250, "A1 ") puts "A1" in the cell. A key with fewer than two parts leaves the
        // cell as it was.
        if (Clave.size() > 1)
            Fila.insert(Campo, Clave.value(1).toString().trimmed());
        return;
    }
    TVentanaPartesOT::EscribirBusqueda(Fila, Campo, Clave);
}

void TRejillaObservacionesOT::MostrarOrden(int NumeroOrden)
{
    // Must be set before the refresh, because LeerFilas takes the order from here.
    m_orden = NumeroOrden;
    AplicarRango();
}

QList<QVariantMap> TRejillaObservacionesOT::LeerFilas(int Desde, int Cuantas, bool* Ok)
{
    // No order counts as a successful read of zero rows, so the caller can tell it from a failed
    // one.
    if (m_orden == 0) {
        if (Ok)
            *Ok = true;
        return {};
    }
    // The order's observations are read in full and the requested window is cut from them: with
    // 250 rows, a request for 200 from position 200 gives the last 50, and one from 250 gives an
    // empty list.
    return m_observaciones.Leer(m_orden, Ok).mid(Desde, Cuantas);
}

QVariantMap TRejillaObservacionesOT::NuevaFila(const QVariantMap*, const QVariantMap* Duplicada)
{
    // The previous row plays no part; a new observation depends only on the order and on the row
    // being duplicated, if there is one.
    return TObservacionesOT::Nueva(m_orden, Duplicada);
}

bool TRejillaObservacionesOT::SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap&, bool, bool*)
{
    return m_observaciones.SalirColumna(Fila, Campo);
}

bool TRejillaObservacionesOT::GrabarFila(QVariantMap& Fila, const QVariantMap&, bool Nueva)
{
    if (!m_observaciones.Grabar(Fila, Nueva))
        return false;
    // The saved row is looked up again by its code and replaces Fila, so the grid shows it as the
    // reading returns it. If no row has that code, Fila stays as the save left it.
    const int codigo = VarianteAEntero(Fila.value(QStringLiteral("Codigo")));
    for (const QVariantMap& f : m_observaciones.Leer(m_orden))
        if (VarianteAEntero(f.value(QStringLiteral("Codigo"))) == codigo)
            Fila = f;
    return true;
}

bool TRejillaObservacionesOT::EliminarFila(const QVariantMap& Fila)
{
    // The code alone identifies the observation to delete; the other values in the row are not
    // compared.
    return m_observaciones.Eliminar(VarianteAEntero(Fila.value(QStringLiteral("Codigo"))));
}
