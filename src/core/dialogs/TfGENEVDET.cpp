/*
 * Builds the detail viewer and runs it over a query. VerConsulta creates a viewer, fills its
 * columns, opens the statement and hands the window to the caller's function; a caller can also
 * build a viewer itself and bind DataSource1. The grid, the menu's filters and the totals work on
 * the one dataset that Datos returns, so a filter change has to be followed by CalcularTotales. On
 * showing, the formats and totals come first, then the size, then the position, because each step
 * uses what the earlier ones left.
 */
#include "core/dialogs/TfGENEVDET.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/PreparacionDialogos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QPointer>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace
{
// The room the rows take at the base resolution: the panels under the grid add to it.
constexpr int kAltoRejillaDetalle = 320;

// The available area leaves out task bars and docks. Without a screen, 1024 x 768 stands in so
// that Dimensionar and Centrar still have numbers to work with.
QRect AreaPantallaDetalle(const QWidget* Ventana)
{
    return Ventana->screen() ? Ventana->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A date-time column whose name speaks of an hour shows the time alone; numbers with decimals
// sit on the right.
class TDelegadoDetalle : public QStyledItemDelegate
{
public:
    explicit TDelegadoDetalle(TDBGrid* Grid)
        : QStyledItemDelegate(Grid)
        , m_grid(Grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the whole option, so it runs first; run later, it would overwrite
        // the alignment and text set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // The index is checked against the column count, and a column may have no field: such
        // cells keep the look the base class gave them.
        const TField* campo = index.column() < m_grid->Columns.Count()
                                  ? m_grid->Columns[index.column()]->Field()
                                  : nullptr;
        if (!campo)
            return;
        if (campo->IsDecimal())
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        // The match is case-sensitive: "HoraEntrada" shows the time alone, "hora" keeps the full
        // text.
        if (campo->IsDateTime() && campo->FieldName().contains(QLatin1String("Hora"))) {
            // The painted row need not be the current record, so the value is read by row number;
            // a negative number falls back on the field's current value.
            const int fila = m_grid->FilaDataSet(index.row());
            const QVariant valor =
                fila < 0 ? campo->Value() : m_grid->DataSet()->RowValue(fila, campo->Index());
            // A null value converts to an invalid time, whose text is empty, so the cell is blank.
            option->text = valor.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        }
    }

private:
    TDBGrid* m_grid;
};
} // namespace

TfGENEVDET::TfGENEVDET(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEVDET"));
    // This replaces the whole set of flags: with the title, system menu and close hints listed,
    // the window has no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    KeyPreview = true;
    // One window per call: it frees itself when closed.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    TablaDetalle = new TXOQTable(this);
    TablaDetalle->SetName(QStringLiteral("TablaDetalle"));
    QueryDetalle = new TXOQQuery(this);
    QueryDetalle->setObjectName(QStringLiteral("QueryDetalle"));
    DataSource1 = new TXOQDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    // The table is the starting source; VerConsulta puts the query in its place.
    DataSource1->SetTabla(TablaDetalle);

    Panel1 = new TPanel(this);
    Panel1->SetName(QStringLiteral("Panel1"));
    DBGrid1 = new TXOQDBGrid(Panel1);
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->setItemDelegate(new TDelegadoDetalle(DBGrid1));
    FijarAlign(DBGrid1, alClient);
    PanelTotales = new TPanel(this);
    PanelTotales->SetName(QStringLiteral("PanelTotales"));
    PanelTotales->setFixedHeight(20);
    // A hidden widget takes no room in the layout, so the grid reaches down to the control panel
    // until CalcularTotales shows this one.
    PanelTotales->hide();
    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    PanelControl->setFixedHeight(28);
    pbSalir = BotonCentrado(PanelControl, QStringLiteral("pbSalir"), QStringLiteral("&Salir"), mrOk);
    pbSalir->setToolTip(QStringLiteral("Salir"));

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    principal->addWidget(Panel1, 1);
    principal->addWidget(PanelTotales);
    principal->addWidget(PanelControl);
    CrearMenu();
    // Moved aside, the window comes back across the main window whenever it is activated.
    OnActivate = [this](QObject*) { Centrar(false); };
    DoCreate();
}

// Asks the grid instead of naming the table or the query, so the filters and totals work with
// whichever is bound.
TDataSet* TfGENEVDET::Datos() const
{
    return DBGrid1->DataSet();
}

void TfGENEVDET::CrearMenu()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The three value filters share this handler and differ in the Sender alone. The sums are
    // redone only when the call reports true.
    auto filtrar = [this](QObject* Sender) {
        if (fGENEINIC && fGENEINIC->FiltrarRegistrosporValorClick(Sender, DBGrid1))
            CalcularTotales();
    };
    auto cancelar = [this](QObject*) {
        if (TDataSet* datos = Datos()) {
            try {
                datos->SetFilter({});
                datos->SetFiltered(false);
            } catch (const std::exception&) {
                // A dataset that cannot drop its filter keeps showing what it shows.
            }
        }
        // Runs after a caught failure too, so the totals are taken again from the rows then in the
        // dataset.
        CalcularTotales();
    };
    auto listado = [this](QObject*) {
        if (ModuloDatos)
            ModuloDatos->ListadoProgramableDataSet(Datos(), Name());
    };
    const struct {
        const char* nombre;
        const char* texto;
        std::function<void(QObject*)> accion;
    } entradas[] = {
        {"FiltrarRegistrosporValorIgualA", "Filtrar Registros por Valor &Igual a...", filtrar},
        {"FiltrarRegistrosporValorDesde", "Filtrar Registros por Valor &Desde...", filtrar},
        {"FiltrarRegistrosporValorHasta", "Filtrar Registros por Valor &Hasta...", filtrar},
        {"CancelarFiltros", "&Cancelar Filtros", cancelar},
        {"ListadoProgramable", "Listado Programable...", listado},
    };
    for (const auto& e : entradas) {
        auto* item = new TMenuItem(PopupMenu1, QString::fromUtf8(e.texto));
        item->SetName(QString::fromLatin1(e.nombre));
        // The item gets its own copy of the function, which captures just the window, so it
        // outlives this local table.
        item->OnClick = e.accion;
        PopupMenu1->Items()->Add(item);
    }
    DBGrid1->SetPopupMenu(PopupMenu1);
}

// Each sum walks the rows by number and reads them with RowValue. "Importe;Unidades" gives "Total
// Importe: ...", then ", Total Unidades: ...", on one line.
void TfGENEVDET::CalcularTotales()
{
    TDataSet* datos = Datos();
    if (CamposTotalizadores.isEmpty() || !datos || !datos->Active())
        return;
    PanelTotales->show();
    QString texto;
    datos->DisableControls();
    for (const QString& parte : CamposTotalizadores.split(QLatin1Char(';'))) {
        const QString nombre = parte.trimmed();
        // An empty name ends the list, so a ";" at the end adds no nameless total.
        if (nombre.isEmpty())
            break;
        // A name without a field skips the loop and shows a sum of 0; values that do not convert
        // to a number are left out of the sum.
        const TField* campo = datos->FindField(nombre);
        double suma = 0;
        for (int i = 0; campo && i < datos->RecordCount(); ++i) {
            bool ok = false;
            const double v = datos->RowValue(i, campo->Index()).toDouble(&ok);
            if (ok)
                suma += v;
        }
        texto += (texto.isEmpty() ? QStringLiteral("Total ") : QStringLiteral(", Total ")) +
                 nombre + QStringLiteral(": ") +
                 FieldText::FormatFloat(ReasignaPlantilla(nombre), suma) + QStringLiteral("  ");
    }
    // The cursor ends on the last row, moved while the controls are still disabled.
    datos->Last();
    datos->EnableControls();
    PanelTotales->SetCaption(texto);
}

void TfGENEVDET::Dimensionar()
{
    // Starts from 41 pixels and adds each visible column plus 1: columns of 100 and 80 give 41 +
    // 101 + 81 = 223.
    int ancho = 41;
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        if (DBGrid1->Columns[i]->Visible)
            ancho += DBGrid1->Columns[i]->Width + 1;
    }
    const QRect pantalla = AreaPantallaDetalle(this);
    // The height ends at the control panel, whatever size the window had before.
    int alto = ScaleValue(kAltoRejillaDetalle) + PanelControl->height();
    // isVisibleTo answers for a window not yet on screen, where isVisible would be false;
    // showEvent relies on that.
    if (PanelTotales->isVisibleTo(this))
        alto += PanelTotales->height();
    resize(qMin(ancho, pantalla.width() - 41), qMin(alto, pantalla.height()));
}

void TfGENEVDET::Centrar(bool Vertical)
{
    const QRect pantalla = AreaPantallaDetalle(this);
    const QWidget* principal = EntornoVentanas().VentanaPrincipal;
    const QRect marco = principal ? principal->geometry() : pantalla;
    // Beside a side menu the window moves right as every dialog does.
    const int menuLateral = EntornoVentanas().AnchoMenuLateral > 0 ? ScaleValue(100) : 0;
    // Without Vertical the current height on the screen is kept, so a reactivated window moves
    // sideways only.
    const int y = Vertical ? pantalla.top() + (pantalla.height() - height()) / 2 : pos().y();
    move(marco.left() + (marco.width() - width()) / 2 + menuLateral, y);
}

void TfGENEVDET::showEvent(QShowEvent* event)
{
    QPalette paleta = DBGrid1->palette();
    paleta.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    DBGrid1->setPalette(paleta);
    // Sets the same template that CalcularTotales uses for its sums, so a total reads like the
    // cells above it.
    if (TDataSet* datos = Datos()) {
        for (int i = 0; i < datos->FieldCount(); ++i) {
            TField* campo = datos->Fields(i);
            if (campo->IsDecimal())
                campo->DisplayFormat = ReasignaPlantilla(campo->FieldName());
        }
    }
    // The totals panel shows before the window takes its size, so that the rows keep their
    // room.
    CalcularTotales();
    Dimensionar();
    // Needs the final width and height, hence after Dimensionar.
    Centrar(true);
    TraducirDialogo(this);
    TForm::showEvent(event);
}

bool TfGENEVDET::VerConsulta(TSqlConnection* Conexion, const QString& Titulo, const QString& Columnas,
                             const QString& Totalizadores, const QString& Sql, const QVariantMap& Parametros,
                             const std::function<void(TfGENEVDET*)>& Mostrar, QString* Error)
{
    // A missing connection or show function returns false with Error left untouched.
    if (!Conexion || !Mostrar)
        return false;
    // Closing the window frees it, possibly inside Mostrar; the guarded pointer then turns null
    // instead of dangling.
    QPointer<TfGENEVDET> visor = new TfGENEVDET;
    visor->SetCaption(Titulo);
    visor->CamposTotalizadores = Totalizadores;
    // The constructor bound the grid to the table's source; it is detached while the columns are
    // replaced and bound again once the query is open.
    visor->DBGrid1->SetDataSource(nullptr);
    visor->DBGrid1->Columns.Clear();
    if (ModuloDatos)
        ModuloDatos->AgregarColumnasDBGrid(Columnas, visor->DBGrid1);
    TXOQQuery* q = visor->QueryDetalle;
    q->SetConnection(Conexion);
    q->SQL().SetText(Sql);
    for (auto it = Parametros.cbegin(); it != Parametros.cend(); ++it)
        q->Parameters().ParamByName(it.key()).Value = it.value();
    try {
        q->Open();
    } catch (const std::exception& e) {
        if (Error)
            *Error = QString::fromUtf8(e.what());
        // The window was not shown, so no close will free it: it is deleted here.
        delete visor;
        return false;
    }
    visor->DataSource1->SetDataSet(q);
    visor->DBGrid1->SetDataSource(visor->DataSource1);
    visor->CalcularTotales();
    Mostrar(visor);
    // Still set when Mostrar returned without the window having been destroyed. A repeated
    // deleteLater on the same object does no harm.
    if (visor)
        visor->deleteLater();
    return true;
}
