/*
 * Shows the rows of an in-memory table in a grid where they can be edited, checked, totalled,
 * filtered and put back as they were. The caller fills Temporal and the rule lists before showing
 * the window; the first showEvent formats the columns and keeps a text copy of the rows for
 * RestablecerDatos. An edited cell goes from the delegate to its field and then through
 * ValidarCampo, which applies calculation rules, looks up related records and checks ranges.
 * Aceptar repeats that for a cell still open or refused, posts the row and only then closes. With
 * TipoInterfaz "SeleccionDesdeHasta" each row stands for one field of ListaCampos, found by the
 * row's line number.
 */
#include "core/dialogs/TfGENEMLIS.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/PreparacionDialogos.h"
#include "core/data/routines/ReglasLista.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/ui/Controles.h"
#include "platform/ui/BotonesDialogo.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

// Shared by all windows of this class: hideEvent stores the window's format here and showEvent
// applies it to the next one shown.
TFormatoVentana TfGENEMLIS::Formato;

namespace
{

// Field with the row's number, counted from 1. In "SeleccionDesdeHasta" it also selects the row's
// entry in ListaCampos, so the numbers must keep matching the order of that list.
const QString kLinea = QStringLiteral("GENEMLISLinea");
const QString kEstiloLinea = QStringLiteral("EstiloLinea");

bool EsNumeroDecimal(const TField* Campo)
{
    const TFieldType t = Campo->DataType();
    return t == ftFloat || t == ftBCD || t == ftFMTBcd || t == ftCurrency;
}

// The red part is in the lowest byte and the blue part in the third, the reverse of the usual
// RRGGBB notation: 0xFF8000 gives red 0, green 128 and blue 255.
QColor ColorXOQ(TColorXOQ Color)
{
    return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
}

// The cells of the list: a row's style from its "EstiloLinea" (font colour, font style,
// background colour), date-times without the empty date; numbers are edited in their plain
// text, not in their display format. Leaving a cell runs the window's checks: a refused value
// opens the cell again.
class TDelegadoLista : public QStyledItemDelegate
{
public:
    explicit TDelegadoLista(TfGENEMLIS* Ventana)
        : QStyledItemDelegate(Ventana)
        , m_ventana(Ventana)
    {
    }
    // The field whose value was last refused (nullptr once a value passes).
    TField* CampoRefusado = nullptr;

protected:
    // Gives nullptr for a column beyond the grid's own and for one without a field, so callers
    // test the result before using it.
    TField* CampoDe(const QModelIndex& index) const
    {
        TDBGrid* grid = m_ventana->DBGrid1;
        return index.column() < grid->Columns.Count() ? grid->Columns[index.column()]->Field()
                                                      : nullptr;
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Day zero of a TDateTime is 30/12/1899, so a text containing that year stands for an
        // empty date. Only the painted text is cleared; the field keeps its value.
        if (const TField* campo = CampoDe(index);
            campo && campo->IsDateTime() && option->text.contains(QLatin1String("1899")))
            option->text.clear();
        const QString estilo = EstiloDeFila(index.row());
        if (estilo.isEmpty())
            return;
        // For example "255,fsBold,65535" paints bold red text on yellow. An empty first or last
        // part leaves that colour alone. The second part is compared whole, so a row has at most
        // one font style, and an empty one switches all four off.
        const QString color = ExtraerElemento(0, estilo, QStringLiteral(","));
        if (!color.isEmpty())
            option->palette.setColor(QPalette::Text,
                                     ColorXOQ(ColorDeTexto(color, TLecturaColor::Numero)));
        const QString fuente = ExtraerElemento(1, estilo, QStringLiteral(","));
        option->font.setBold(fuente == QLatin1String("fsBold") || fuente == "Negrita");
        option->font.setItalic(fuente == QLatin1String("fsItalic") || fuente == "Italica");
        option->font.setUnderline(fuente == QLatin1String("fsUnderline") || fuente == "Subrayado");
        option->font.setStrikeOut(fuente == QLatin1String("fsStrikeout") || fuente == "Tachado");
        const QString fondo = ExtraerElemento(2, estilo, QStringLiteral(","));
        if (!fondo.isEmpty())
            option->backgroundBrush = ColorXOQ(ColorDeTexto(fondo, TLecturaColor::Numero));
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        const TField* campo = CampoDe(index);
        // The base class has just filled the editor with the display text; this replaces it for
        // numeric fields, and a null value opens as an empty editor.
        if (auto* linea = qobject_cast<QLineEdit*>(editor); linea && campo && campo->IsNumeric())
            linea->setText(campo->IsNull() ? QString() : campo->AsString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        // The value is written first and checked afterwards, because ValidarCampo and its rules
        // read it from the field. A refused value is therefore still in the field, and
        // CampoRefusado records that until a later check passes.
        QStyledItemDelegate::setModelData(editor, model, index);
        TField* campo = CampoDe(index);
        auto* self = const_cast<TDelegadoLista*>(this);
        if (!campo || m_ventana->ValidarCampo(campo)) {
            self->CampoRefusado = nullptr;
            return;
        }
        self->CampoRefusado = campo;
        // The value is refused: the cell opens again once this editor is gone.
        TDBGrid* grid = m_ventana->DBGrid1;
        // The grid is the timer's context object, so the call is dropped if the grid is destroyed
        // before the event loop gets to it.
        QTimer::singleShot(0, grid, [grid, index] {
            grid->setCurrentIndex(index);
            grid->edit(index);
        });
    }

private:
    // The row painted is a row of the view, which FilaDataSet turns into a row of the data set. A
    // negative answer means the style is taken from the current record instead. An empty result
    // leaves the cell with its normal look.
    QString EstiloDeFila(int FilaVista) const
    {
        TDBGrid* grid = m_ventana->DBGrid1;
        TDataSet* ds = grid->DataSet();
        const TField* estilo = ds ? ds->FindField(kEstiloLinea) : nullptr;
        if (!estilo)
            return {};
        const int fila = grid->FilaDataSet(FilaVista);
        return fila < 0 ? estilo->AsString() : ds->RowValue(fila, estilo->Index()).toString();
    }

    TfGENEMLIS* m_ventana;
};

// The user's setting of the on-screen keypad (touch screens).
bool TecladoEnPantallaActivo()
{
    return fGENEINIC && fGENEINIC->EventosAplicacion &&
           fGENEINIC->EventosAplicacion->TecladoEnPantalla == QLatin1String("SI");
}

TDelegadoLista* DelegadoDe(TDBGrid* Grid)
{
    // The delegate class has no Q_OBJECT, so qobject_cast cannot be used on it. The result is
    // nullptr if the grid has been given another delegate.
    return dynamic_cast<TDelegadoLista*>(Grid->itemDelegate());
}

} // namespace

TfGENEMLIS::TfGENEMLIS(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEMLIS"));
    SetCaption(QStringLiteral("Mantenimiento de Lista"));
    setWindowFlag(Qt::Dialog);
    KeyPreview = true;
    Temporal = new TXOQTable(this);
    Temporal->SetName(QStringLiteral("Temporal"));
    // A new row takes the next line number.
    Temporal->OnNewRecord = [this](TDataSet* ds) {
        TField* linea = ds->FindField(kLinea);
        if (!linea)
            return;
        // Takes the highest number plus one and not the row count plus one, so a number still in
        // use is not given twice after a deletion: rows 1, 2 and 4 are followed by 5, where the
        // count would give 4 again.
        int mayor = 0;
        for (int i = 0; i < ds->RecordCount(); ++i)
            mayor = qMax(mayor, ds->RowValue(i, linea->Index()).toInt());
        linea->SetAsInteger(mayor + 1);
    };
    Temporal->AfterDelete = [this](TDataSet*) { CalcularTotales(); };
    DataSource1 = new TXOQDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetTabla(Temporal);
    DBGrid1 = new TXOQDBGrid(this);
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->setItemDelegate(new TDelegadoLista(this));
    // Lets eventFilter see the grid's key presses before the grid does, which is how the keys that
    // add rows are held back.
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DobleClickRejilla(); });

    PanelTotales = new TPanel(this);
    PanelTotales->SetName(QStringLiteral("PanelTotales"));
    PanelTotales->SetBevelOuter(bvNone);
    auto* filaTotales = new QWidget(PanelTotales);
    FijarAlign(filaTotales, alClient);
    auto* totales = new QHBoxLayout(filaTotales);
    totales->setContentsMargins(0, 0, 0, 0);
    LBTextoTotales = new TLabel(filaTotales);
    LBTextoTotales->setObjectName(QStringLiteral("LBTextoTotales"));
    LBTextoTotales->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LBTotales = new TLabel(filaTotales);
    LBTotales->setObjectName(QStringLiteral("LBTotales"));
    LBTotales->setAlignment(Qt::AlignRight | Qt::AlignTop);
    totales->addStretch();
    totales->addWidget(LBTextoTotales);
    totales->addWidget(LBTotales);
    PanelTotales->hide();

    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    PanelControl->SetBevelOuter(bvNone);
    // Aceptar checks the pending row first and closes the window itself.
    const TBotonesAceptarCancelar aceptarCancelar =
        CrearBotonesAceptarCancelar(PanelControl, false);
    pbAceptar = aceptarCancelar.Aceptar;
    pbAceptar->setToolTip(QStringLiteral("Aceptar los datos actuales"));
    pbCancelar = aceptarCancelar.Cancelar;
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin asignar los datos"));
    pbRestablecer = new TBitBtn(PanelControl, QStringLiteral("&Restablecer"));
    pbRestablecer->SetName(QStringLiteral("pbRestablecer"));
    pbRestablecer->setToolTip(QStringLiteral("Restablecer los datos originales"));
    pbRestablecer->OnClick = [this](QObject*) { RestablecerDatos(); };
    // A pending row is checked and posted before the caller reads the table; a refused value
    // keeps the window open.
    pbAceptar->OnClick = [this](QObject*) {
        // This comes first because handing over the open cell runs the delegate's check, which
        // sets or clears the CampoRefusado read next.
        TomarEdicionPendiente();
        // A refused value (handed over now or when the focus left the cell) is checked again.
        TDelegadoLista* delegado = DelegadoDe(DBGrid1);
        if (delegado && delegado->CampoRefusado && Temporal->Active() &&
            (Temporal->State() == dsEdit || Temporal->State() == dsInsert)) {
            // ValidarCampo has already told the user why the value is refused, so this only
            // returns and leaves the window open with the row still being edited.
            if (!ValidarCampo(delegado->CampoRefusado))
                return;
            delegado->CampoRefusado = nullptr;
        }
        try {
            if (Temporal->Active() &&
                (Temporal->State() == dsEdit || Temporal->State() == dsInsert))
                Temporal->Post();
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
            return;
        }
        ModalResult = mrOk;
    };
    auto* fila = new QWidget(PanelControl);
    FijarAlign(fila, alClient);
    auto* botones = new QHBoxLayout(fila);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(2);
    botones->addStretch();
    botones->addWidget(pbAceptar);
    botones->addWidget(pbRestablecer);
    botones->addWidget(pbCancelar);
    botones->addStretch();
    PanelControl->setFixedHeight(ScaleValue(33));
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(DBGrid1, 1);
    principal->addWidget(PanelTotales);
    principal->addWidget(PanelControl);
    CrearMenu();
    resize(ScaleValue(480), ScaleValue(360));
    PrevFormLeft = x();
    PrevFormTop = y();
    PrevFormWidth = width();
    PrevFormHeight = height();
    ConfigurarDialogo(this);
    DoCreate();
}

TfGENEMLIS::~TfGENEMLIS()
{
    // The table, the data source and the grid are destroyed later, as children of the window.
    // Detaching the grid here keeps it from using a data source that goes before it does.
    DBGrid1->SetDataSource(nullptr);
}

void TfGENEMLIS::CrearMenu()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    struct Entrada {
        const char* nombre;
        const char* texto;
        std::function<void(QObject*)> accion;
    };
    // Shared by the three single-value filters, which differ only in the menu item passed as
    // Sender. The totals are worked out again only when the call answers that it filtered.
    auto filtrar = [this](QObject* Sender) {
        if (fGENEINIC && fGENEINIC->FiltrarRegistrosporValorClick(Sender, DBGrid1))
            CalcularTotales();
    };
    const Entrada entradas[] = {
        {"FiltrarRegistrosporValorIgualA", "Filtrar Registros por Valor &Igual a...", filtrar},
        {"FiltrarRegistrosporValorDesde", "Filtrar Registros por Valor &Desde...", filtrar},
        {"FiltrarRegistrosporValorHasta", "Filtrar Registros por Valor &Hasta...", filtrar},
        {"FiltrarRegistrosporValorDesdeHasta", "&Filtrar Registros por Valores Desde-Hasta...",
         [this](QObject* Sender) { FiltrarDesdeHasta(Sender); }},
        {"CancelarFiltros", "&Cancelar Filtros",
         [this](QObject*) {
             // A failure while removing the filter is ignored, and the totals are worked out again
             // in either case.
             try {
                 Temporal->SetFilter({});
                 Temporal->SetFiltered(false);
             } catch (const std::exception&) {
             }
             CalcularTotales();
         }},
        {"VerDetalle", "&Ver Detalle",
         [this](QObject*) {
             const TField* campo = DBGrid1->SelectedField();
             if (!campo || !ModuloDatos || !ModuloDatos->VisorDetalle)
                 return;
             // Only memos and texts with a line break are opened in the viewer; for any other
             // value the entry does nothing.
             if (campo->DataType() == ftMemo || campo->DataType() == ftWideMemo ||
                 campo->AsString().contains(QLatin1Char('\n')))
                 ModuloDatos->VisorDetalle(QStringLiteral("Detalle del campo ") +
                                               SepararPalabras(campo->FieldName()),
                                           campo->AsString());
         }},
        {"ListadoProgramable", "Listado Programable...",
         [this](QObject*) {
             if (ModuloDatos)
                 ModuloDatos->ListadoProgramableDataSet(Temporal->DataSet(), Name(), Caption());
         }},
    };
    for (const Entrada& e : entradas) {
        auto* item = new TMenuItem(PopupMenu1, QString::fromUtf8(e.texto));
        item->SetName(QString::fromLatin1(e.nombre));
        item->OnClick = e.accion;
        PopupMenu1->Items()->Add(item);
    }
}

// Filters by both ends of a range by running the single-value filter twice, once as "Desde" and
// once as "Hasta".
void TfGENEMLIS::FiltrarDesdeHasta(QObject* Sender)
{
    if (!fGENEINIC)
        return;
    QString opciones;
    // With whole-row selection there is no single cell to tell which field is meant, so the user
    // picks it from a list without the line number. The choice is passed on as "Campo=Name,";
    // giving up the choice leaves the filters untouched.
    if (DBGrid1->Options() & dgRowSelect) {
        QStringList campos;
        for (int i = 0; i < Temporal->FieldCount(); ++i) {
            if (Temporal->Fields(i)->FieldName() != kLinea)
                campos << Temporal->Fields(i)->FieldName();
        }
        const QString campo = SeleccionOpciones(
            QStringLiteral("Titulo=Seleccione el campo\r\nFormato=0,0,400,0"), UnirLineas(campos));
        if (campo.isEmpty())
            return;
        opciones = QStringLiteral("Campo=") + campo + QLatin1Char(',');
    }
    // These two items are never shown. They carry the names of the real menu entries, so the
    // common filter routine receives the same kind of sender as when those entries are clicked.
    TMenuItem desde(nullptr);
    desde.SetName(QStringLiteral("FiltrarRegistrosporValorDesde"));
    TMenuItem hasta(nullptr);
    hasta.SetName(QStringLiteral("FiltrarRegistrosporValorHasta"));
    fGENEINIC->FiltrarRegistrosporValorClick(&desde, DBGrid1, opciones);
    fGENEINIC->FiltrarRegistrosporValorClick(&hasta, DBGrid1, opciones);
    Q_UNUSED(Sender);
    CalcularTotales();
}

void TfGENEMLIS::TomarEdicionPendiente()
{
    // A cell still being typed in goes to its field before the row is posted. The editor is
    // looked for along the whole row: after moving to another row the grid's current cell may
    // be another column of it than the one being typed in, and the editor's own hand-over on
    // losing the focus cannot be counted on (it depends on which window has the focus).
    const int fila = DBGrid1->FilaVistaActual();
    for (int columna = 0; fila >= 0 && columna < DBGrid1->model()->columnCount(); ++columna) {
        const QModelIndex celda = DBGrid1->model()->index(fila, columna);
        QWidget* editor = DBGrid1->indexWidget(celda);
        if (!editor)
            continue;
        // commitData and closeEditor are protected slots of the view, hence the calls by name.
        // commitData reaches the delegate's setModelData, so the value has been checked by the
        // time this method returns to Aceptar.
        QMetaObject::invokeMethod(DBGrid1, "commitData", Q_ARG(QWidget*, editor));
        // Putting the row in edit mode re-reads the rows, which already let the editor go.
        if (DBGrid1->indexWidget(celda) == editor)
            QMetaObject::invokeMethod(
                DBGrid1, "closeEditor", Q_ARG(QWidget*, editor),
                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        return;
    }
}

QString TfGENEMLIS::CampoConsiderado() const
{
    const TField* campo = DBGrid1->SelectedField();
    if (TipoInterfaz == QLatin1String("SeleccionDesdeHasta")) {
        const TField* linea = Temporal->FindField(kLinea);
        const int n = linea ? linea->AsInteger() : 0;
        return ExtraerElemento(0, ExtraerElemento(n - 1, ListaCampos, QStringLiteral(";")),
                               QStringLiteral(","))
            .trimmed();
    }
    return campo ? campo->FieldName() : QString();
}

// Runs the rules whose trigger is this field, in list order, so a rule can use what an earlier one
// has just calculated. It does not go on to the rules triggered by the target fields. A rule whose
// target does not exist is skipped.
void TfGENEMLIS::AplicarReglas(TField* Campo)
{
    for (const QString& linea : ListaReglasCalculo) {
        const TReglaCalculo regla = LeerReglaCalculo(linea);
        if (regla.Disparador.compare(Campo->FieldName(), Qt::CaseInsensitive) != 0)
            continue;
        TField* destino = Temporal->FindField(regla.Destino);
        if (!destino)
            continue;
        try {
            if (regla.Copiar()) {
                destino->SetValue(Campo->Value());
            } else {
                // Names in the expression are read from the current row; one that is not a field
                // of the table counts as 0.
                destino->SetAsFloat(EvaluarRegla(regla.Expresion, [this](const QString& nombre) {
                    const TField* f = Temporal->FindField(nombre);
                    return f ? f->AsFloat() : 0.0;
                }));
            }
        } catch (const std::exception&) {
            // A target that refuses the value keeps its own.
        }
    }
}

// Checks one end of a range against the type its row has in ListaCampos; other columns pass
// unchecked.
bool TfGENEMLIS::ValidarDesdeHasta(TField* Campo)
{
    const QString nombre = Campo->FieldName();
    if (nombre != QLatin1String("ValorDesde") && nombre != QLatin1String("ValorHasta"))
        return true;
    TField* desde = Temporal->FindField(QStringLiteral("ValorDesde"));
    TField* hasta = Temporal->FindField(QStringLiteral("ValorHasta"));
    // Entering the lower end also fills the upper one, so typing 5 gives the range 5 to 5, which
    // the user can then widen in ValorHasta. It is done before the type is looked at, so free-text
    // rows get it too.
    if (nombre == QLatin1String("ValorDesde") && hasta)
        hasta->SetAsString(Campo->AsString());
    const TField* linea = Temporal->FindField(kLinea);
    const QString definicion =
        ExtraerElemento((linea ? linea->AsInteger() : 0) - 1, ListaCampos, QStringLiteral(";"));
    const QString campo = ExtraerElemento(0, definicion, QStringLiteral(",")).trimmed();
    const QString tipo = ExtraerElemento(1, definicion, QStringLiteral(",")).trimmed();
    // Without a type the row is free text.
    if (tipo.isEmpty() || tipo == QLatin1String("ftString"))
        return true;
    const QString valor = Campo->AsString().trimmed();
    // Emptying either end empties both, which leaves the row without a range.
    if (valor.isEmpty()) {
        if (desde)
            desde->SetAsString({});
        if (hasta)
            hasta->SetAsString({});
        return true;
    }
    const QString descripcion = AbreviarTexto(nombre, 1) + QLatin1Char(' ') + campo;
    const TResultadoValidacion r = ValidarValorTipo(valor, tipo, campo);
    if (!r.Valido) {
        MensajeAviso(r.Mensaje.arg(descripcion));
        return false;
    }
    // The check may return the value in another spelling; the field is rewritten only if it
    // differs. The lower end is then copied again, so that ValorHasta gets this spelling and not
    // the one typed.
    if (r.Texto != valor)
        Campo->SetAsString(r.Texto);
    if (nombre == QLatin1String("ValorDesde") && hasta)
        hasta->SetAsString(Campo->AsString());
    return true;
}

// Called by the delegate when a cell is left and by Aceptar for a cell still refused. Outside an
// edit or insert there is nothing to check and the answer is true. The rules run first, so the
// value compared below is the one they leave. Before returning false it shows the reason to the
// user.
bool TfGENEMLIS::ValidarCampo(TField* Campo)
{
    if (!Campo || !Temporal->Active() ||
        (Temporal->State() != dsEdit && Temporal->State() != dsInsert))
        return true;
    AplicarReglas(Campo);
    const QString valor = Campo->AsString();
    // Each entry reads table, ">", field, as in "Clientes>Cliente". A value must exist in every
    // table listed for its field; an empty value is accepted without a look-up.
    for (const QString& linea : ListaTablasConexion) {
        if (linea.isEmpty() || ExtraerElemento(1, linea, QStringLiteral(">")) != Campo->FieldName())
            continue;
        if (!valor.isEmpty() && ModuloDatos &&
            !ModuloDatos->ExisteRegistroSinTabla(ExtraerElemento(0, linea, QStringLiteral(">")),
                                                 valor, QStringLiteral("ClaveParcial"))) {
            MensajeAviso(QStringLiteral("¡No existe el registro!"));
            return false;
        }
    }
    if (TipoInterfaz == QLatin1String("SeleccionDesdeHasta"))
        return ValidarDesdeHasta(Campo);
    return true;
}

void TfGENEMLIS::DobleClickRejilla()
{
    // A read-only grid works as a picker: double-clicking a row accepts the window with that row
    // as the current one.
    if (DBGrid1->ReadOnly()) {
        ModalResult = mrOk;
        return;
    }
    TField* celda = DBGrid1->SelectedField();
    if (!celda || celda->ReadOnly)
        return;
    // The look-up is chosen by the field the row or column is about, while the value found is
    // written to the cell that was clicked. In "SeleccionDesdeHasta" these are different fields.
    const QString campo = CampoConsiderado();
    for (const QString& linea : ListaTablasConexion) {
        if (linea.isEmpty() || ExtraerElemento(1, linea, QStringLiteral(">")) != campo)
            continue;
        try {
            // Any editor of the cell gives way to the looked-up value.
            if (QWidget* editor = DBGrid1->indexWidget(DBGrid1->currentIndex()))
                QMetaObject::invokeMethod(
                    DBGrid1, "closeEditor", Q_ARG(QWidget*, editor),
                    Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
            Temporal->Edit();
            const QString tabla = ExtraerElemento(0, linea, QStringLiteral(">"));
            QString valor;
            // A third part "?" offers the values in a selection list, as in
            // "Provincias>Provincia>?"; without it the user searches the table itself. An empty
            // answer leaves the cell's value alone.
            if (ExtraerElemento(2, linea, QStringLiteral(">")) == QLatin1String("?")) {
                const QString valores =
                    ModuloDatos ? ModuloDatos->ListaParaComboBox(tabla, campo) : QString();
                valor = SeleccionOpciones(QStringLiteral("Titulo=Selección de ") +
                                              SepararPalabras(campo) +
                                              QStringLiteral("\r\nModo=Normal"),
                                          valores);
            } else {
                valor = BuscarRegistroTabla(tabla);
            }
            if (!valor.isEmpty())
                celda->SetAsString(valor);
        } catch (const std::exception&) {
            // A failed look-up leaves the cell as it was.
        }
    }
}

// Adds up each field of CamposTotalizadores over the rows of the data set, reading them by row
// number. A value that does not read as a number is passed over and a field that does not exist
// gives 0. It must be called again after whatever changes the rows or the filter.
void TfGENEMLIS::CalcularTotales()
{
    if (CamposTotalizadores.isEmpty() || !Temporal->Active())
        return;
    TDataSet* ds = Temporal->DataSet();
    const TTextosTotales textos = TextosTotales(CamposTotalizadores, [ds](const QString& nombre) {
        const TField* campo = ds->FindField(nombre);
        double suma = 0;
        for (int i = 0; campo && i < ds->RecordCount(); ++i) {
            double v = 0;
            const QVariant valor = ds->RowValue(i, campo->Index());
            if (valor.canConvert<double>() && FieldText::TryStrToFloat(valor.toString(), v))
                suma += v;
        }
        return suma;
    });
    // One line of 15 units per total, and there is one total more than there are semicolons:
    // "Base;Cuota;Total" has two, so 15 x 2 + 15 = 45 before scaling.
    PanelTotales->setFixedHeight(ScaleValue(15 * CamposTotalizadores.count(QLatin1Char(';')) + 15));
    LBTextoTotales->SetCaption(textos.Textos);
    LBTotales->SetCaption(textos.Totales);
}

// Sets titles, number formats and, if the option asks for it, the width of each column. Columns
// without a field only get their title.
void TfGENEMLIS::AplicarFormatos()
{
    const QFontMetrics medidas(DBGrid1->font());
    const int anchoZ = medidas.horizontalAdvance(QLatin1Char('Z'));
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        TColumn* columna = DBGrid1->Columns[i];
        columna->Title.Caption = AbreviarTexto(columna->Title.Caption, 1);
        TField* campo = columna->Field();
        if (!campo)
            continue;
        if (EsNumeroDecimal(campo)) {
            campo->DisplayFormat = ReasignaPlantilla(campo->FieldName());
            columna->Alignment = Qt::AlignRight;
        }
        if (OpcionNoRedimensionarDBGrid && columna->Visible) {
            // Width in characters, each as wide as a "Z". Text fields use their size and the other
            // types a fixed length: with a "Z" of 9 pixels a date column is 10 x 9 = 90 pixels
            // wide. A size of 0 still gets one character.
            int largo = campo->Size();
            switch (campo->DataType()) {
            case ftSmallint:
                largo = 5;
                break;
            case ftInteger:
            case ftFloat:
            case ftBCD:
            case ftFMTBcd:
            case ftCurrency:
                largo = 13;
                break;
            case ftDate:
            case ftDateTime:
            case ftMemo:
            case ftWideMemo:
                largo = 10;
                break;
            case ftTime:
                largo = 8;
                break;
            default:
                break;
            }
            columna->Width = anchoZ * qMax(1, largo);
        }
    }
    DBGrid1->LayoutChanged();
}

// Keeps each row as one text with a "|" after every value, in field order; CargarFila relies on
// that order to put the values back.
void TfGENEMLIS::GuardarDatosOriginales()
{
    DatosOriginales.clear();
    if (!Temporal->Active())
        return;
    TDataSet* ds = Temporal->DataSet();
    for (int fila = 0; fila < ds->RecordCount(); ++fila) {
        QString linea;
        for (int i = 0; i < ds->FieldCount(); ++i)
            linea += ds->Fields(i)->TextOf(ds->RowValue(fila, i)) + QLatin1Char('|');
        DatosOriginales << linea;
    }
}

// Adds one row from its texts, matched to the fields by position. The mark after the last value
// gives one extra empty part when the row is split: "1|Ana|" gives three parts for two fields, and
// the loop stops at the field count. The line number set by OnNewRecord is overwritten with the
// saved one.
void TfGENEMLIS::CargarFila(const QStringList& Valores)
{
    Temporal->Append();
    try {
        for (int i = 0; i < Temporal->FieldCount() && i < Valores.size(); ++i) {
            TField* campo = Temporal->Fields(i);
            // Read-only fields are written too: the rows are being put back as they were.
            const bool soloLectura = campo->ReadOnly;
            campo->ReadOnly = false;
            // Each value has its own try, so one that is refused does not stop the rest of the
            // row, and the read-only mark is put back in either case.
            try {
                campo->SetAsString(Valores.at(i));
            } catch (const std::exception&) {
            }
            campo->ReadOnly = soloLectura;
        }
        Temporal->Post();
    } catch (const std::exception&) {
        Temporal->Cancel(); // a row that cannot be posted is left out
    }
}

// Replaces all the rows with those kept when the window was first shown. In "SeleccionDesdeHasta"
// the user may choose to have the limit values in place of the original ranges.
void TfGENEMLIS::RestablecerDatos()
{
    if (!Temporal->Active())
        return;
    QList<QStringList> filas;
    for (const QString& linea : DatosOriginales)
        filas << linea.split(QLatin1Char('|'));
    if (TipoInterfaz == QLatin1String("SeleccionDesdeHasta")) {
        QString respuesta;
        if (MensajeConfirmacion(QStringLiteral("¿Desea restablecer los datos a sus valores "
                                               "límite?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("SI")) {
            // The first two values of the row are kept and the third and fourth come from the
            // limits at the same position: "2|Fecha|5|8|" with limits "1|99" becomes 2, Fecha, 1,
            // 99. A row without limits gets two empty values.
            for (int i = 0; i < filas.size(); ++i) {
                const QString limites = ListaValoresLimite.value(i);
                filas[i] = QStringList{filas[i].value(0), filas[i].value(1),
                                       ExtraerElemento(0, limites, QStringLiteral("|")),
                                       ExtraerElemento(1, limites, QStringLiteral("|"))};
            }
        }
    }
    // A row being edited is cancelled first, so that its changes are not posted while the rows are
    // deleted.
    if (Temporal->State() == dsEdit || Temporal->State() == dsInsert)
        Temporal->Cancel();
    PermitirInsercion = true;
    TDataSet* ds = Temporal->DataSet();
    ds->First();
    while (!ds->IsEmpty())
        ds->Delete();
    for (const QStringList& valores : filas)
        CargarFila(valores);
    PermitirInsercion = false;
    Temporal->First();
    CalcularTotales();
}

bool TfGENEMLIS::eventFilter(QObject* watched, QEvent* event)
{
    // Holds back Insert, and Down on the last row, the keys that ask the grid for a new row. With
    // 5 rows the test is met from row 4 on; in an empty grid both sides are -1, so Down is held
    // back there too.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && !PermitirInsercion) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool ultima = DBGrid1->currentIndex().row() >= DBGrid1->model()->rowCount() - 1;
        if (tecla == Qt::Key_Insert || (tecla == Qt::Key_Down && ultima))
            return true;
    }
    return TForm::eventFilter(watched, event);
}

void TfGENEMLIS::showEvent(QShowEvent* event)
{
    Formato.Aplicar(this);
    // The inputs are set between construction and the first showing, so they are applied here, and
    // only once: a second pass would keep the edited rows as the original ones.
    if (!m_mostrada) {
        m_mostrada = true;
        // On a touch screen with the on-screen keypad the rows are large enough for a finger.
        if (TecladoEnPantallaActivo()) {
            QFont fuente = DBGrid1->font();
            fuente.setPointSize(ScaleValue(14));
            DBGrid1->setFont(fuente);
        }
        if (DBGrid1->ReadOnly())
            DBGrid1->setStyleSheet(
                QStringLiteral("QTableView { background: palette(tooltip-base); }"));
        // The range window goes without the menu, since its rows are the fields to fill in and not
        // records to filter or list.
        if (TipoInterfaz != QLatin1String("SeleccionDesdeHasta"))
            DBGrid1->SetPopupMenu(PopupMenu1);
        PanelTotales->setVisible(!CamposTotalizadores.isEmpty());
        AplicarFormatos();
        GuardarDatosOriginales();
        if (Temporal->Active())
            Temporal->First();
        CalcularTotales();
        TraducirDialogo(this);
    }
    TForm::showEvent(event);
    pbAceptar->setFocus();
}

void TfGENEMLIS::hideEvent(QHideEvent* event)
{
    // Runs however the window was closed, so the format is kept after cancelling as well as after
    // accepting.
    Formato.Guardar(this);
    TForm::hideEvent(event);
}
