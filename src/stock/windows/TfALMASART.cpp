/*
 * Lists the stock movements of one article between two dates, with its closing totals, and opens
 * the selected movement in TfALMAMOVI. A single column table, ColumnasSeguimiento, drives the
 * field definitions, row values, headings and cell colours, so they all share one order.
 * pbAplicarClick is the centre: it checks the article and both dates, has m_seguimiento run the
 * query, turns the movements into rows for Datos and shows the totals of the same result. When a
 * check fails it returns early, and the rows of the previous query stay in the grid.
 */
#include "stock/windows/TfALMASART.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/Temas.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/grid/DBGrid.h"
#include "core/dialogs/DatosConsulta.h"
#include "stock/EntradaMovimientos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DelegadoColores.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/windows/TfALMAMOVI.h"
#include "stock/TiposMovimiento.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
using TM = TMovimientoSeguimiento;
// The format decides both the field type, in TipoCampo, and what counts as an empty cell, in
// ValorCelda; a new value has to be considered in both.
enum class TFormato { Texto, Entero, Numero, Fecha, Hora };
// One column of the grid. campo is the key by which columns are hidden and coloured and is read as
// Latin-1, so it stays plain ASCII; titulo is read as UTF-8 and may carry accents.
struct TColumnaSeguimiento
{
    const char* campo;
    const char* titulo;
    TFormato formato;
    std::function<QVariant(const TM&)> valor;
};

// The list is built on the first call and returned by reference, so begin() and end() taken from
// separate calls belong to the same vector, as ColorTexto needs. A column's position here is also
// its field index in Datos. Names that begin with Stock are coloured by sign.
const QVector<TColumnaSeguimiento>& ColumnasSeguimiento()
{
    using F = TFormato;
    static const QVector<TColumnaSeguimiento> c{
        {"Numero", "Número", F::Entero, [](const TM& m) { return m.Numero; }},
        {"Fecha", "Fecha", F::Fecha, [](const TM& m) { return m.Fecha; }},
        {"Hora", "Hora", F::Hora, [](const TM& m) { return m.Hora; }},
        {"TipoMovimiento", "Tipo", F::Texto, [](const TM& m) { return m.TipoMovimiento; }},
        {"CodigoCuenta", "Cuenta", F::Entero, [](const TM& m) { return m.CodigoCuenta; }},
        {"NombreCuenta", "Nombre Cuenta", F::Texto, [](const TM& m) { return m.NombreCuenta; }},
        {"CodigoAlmacen", "Almacén", F::Texto, [](const TM& m) { return m.CodigoAlmacen; }},
        {"NombreAlmacen", "Nombre Almacén", F::Texto, [](const TM& m) { return m.NombreAlmacen; }},
        {"Cantidad", "Cantidad", F::Numero, [](const TM& m) { return m.Cantidad; }},
        {"Precio", "Precio", F::Numero, [](const TM& m) { return m.Precio; }},
        {"Importe", "Importe", F::Numero, [](const TM& m) { return m.Importe; }},
        {"PrecioVenta", "Precio Venta", F::Numero, [](const TM& m) { return m.PrecioVenta; }},
        {"ImporteVenta", "Importe Venta", F::Numero, [](const TM& m) { return m.ImporteVenta; }},
        {"NumeroDocumento", "Documento", F::Entero, [](const TM& m) { return m.NumeroDocumento; }},
        {"LineaDocumento", "Línea", F::Entero, [](const TM& m) { return m.LineaDocumento; }},
        {"Trazabilidad", "Trazabilidad", F::Texto, [](const TM& m) { return m.Trazabilidad; }},
        {"NumeroLote", "Lote", F::Texto, [](const TM& m) { return m.NumeroLote; }},
        {"FechaCaducidadCalc", "Caducidad", F::Fecha, [](const TM& m) { return m.FechaCaducidadCalc; }},
        {"Version", "Versión", F::Texto, [](const TM& m) { return m.Version; }},
        {"Ubicacion", "Ubicación", F::Texto, [](const TM& m) { return m.Ubicacion; }},
        {"StockArticulo", "Stock", F::Numero, [](const TM& m) { return m.StockArticulo; }},
        {"StockAlmacen", "Stock Almacén", F::Numero, [](const TM& m) { return m.StockAlmacen; }},
        {"StockLote", "Stock Lote", F::Numero, [](const TM& m) { return m.StockLote; }},
        {"StockVersion", "Stock Versión", F::Numero, [](const TM& m) { return m.StockVersion; }},
        {"StockUbicacion", "Stock Ubicación", F::Numero, [](const TM& m) { return m.StockUbicacion; }},
        {"PrecioMedio", "Precio Medio", F::Numero, [](const TM& m) { return m.PrecioMedio; }},
    };
    return c;
}

// Groups thousands and shows at most two decimals, without padding zeros: 1234.5 keeps one decimal
// and zero is shown as 0.
QString NumeroConMiles(double v) { return FieldText::FormatFloat(QStringLiteral("#,##0.##"), v); }

// The grid's rows: empty integers and dates show nothing, as the ledger's own grid.
QVariant ValorCelda(const TColumnaSeguimiento& c, const TM& m)
{
    // Only integers, dates and times have an empty form. A line number of 0 gives a blank cell,
    // whereas a Cantidad of 0 is a real value and is still shown.
    const QVariant v = c.valor(m);
    switch (c.formato) {
    case TFormato::Entero:
        return v.toInt() == 0 ? QVariant() : v;
    case TFormato::Fecha:
        return v.toDate().isValid() ? v : QVariant();
    case TFormato::Hora:
        // A time field carries a full date and time, and 30 December 1899 is day zero of the
        // TDateTime convention: 08:30 becomes that day at 08:30. Midnight is a valid time and is
        // kept; only an invalid one is left blank.
        return v.toTime().isValid() ? QVariant(QDateTime(QDate(1899, 12, 30), v.toTime())) : QVariant();
    default:
        return v;
    }
}

// Texto leaves the switch for the shared return, so ftString is also the answer for a value
// outside the enumeration.
TFieldType TipoCampo(TFormato f)
{
    switch (f) {
    case TFormato::Entero:
        return ftInteger;
    case TFormato::Numero:
        return ftFloat;
    case TFormato::Fecha:
        return ftDate;
    case TFormato::Hora:
        return ftTime;
    case TFormato::Texto:
        break;
    }
    return ftString;
}
} // namespace

// m_seguimiento is built from *m_almacen, so the class has to declare m_almacen before it, and
// ModuloAlmacenVentana has to deliver a module. The body then works from top to bottom: search
// fields, buttons, dataset, grid, totals.
TfALMASART::TfALMASART(QWidget* parent, TMDAlmacen* Almacen)
    : TForm(parent), m_almacen(ModuloAlmacenVentana(Almacen, this)), m_seguimiento(*m_almacen)
{
    // Set before the grid is created, because the grid's layout is created, saved and removed
    // under Name(); changing the name would lose the link to layouts already saved.
    SetName(QStringLiteral("fALMASART"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGridLayout;
    layout->addLayout(panel);
    // Each call fills two grid columns, the label in columna and the edit in the next one, which
    // is why Hasta Fecha starts at 2. The edit is returned through the member passed by reference.
    auto edit = [&](QLineEdit*& e, const char* nombre, const char* etiqueta, int fila, int columna) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->installEventFilter(this);
        panel->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), fila, columna);
        panel->addWidget(e, fila, columna + 1);
    };
    edit(EditCodigoArticulo, "EditCodigoArticulo", "Artículo", 0, 0);
    EditCodigoArticulo->setMaxLength(30);
    LabelDescripcion = new QLabel(this);
    panel->addWidget(LabelDescripcion, 0, 2, 1, 2);
    edit(EditDesdeFecha, "EditDesdeFecha", "Desde Fecha", 1, 0);
    edit(EditHastaFecha, "EditHastaFecha", "Hasta Fecha", 1, 2);
    // The dates are held only as text, 5 March being written as 5/3 and the year, and are parsed
    // again at each query.
    EditDesdeFecha->setText(TSeguimientoArticulo::DesdeFechaDefecto().toString(QStringLiteral("d/M/yyyy")));
    EditHastaFecha->setText(TSeguimientoArticulo::HastaFechaDefecto().toString(QStringLiteral("d/M/yyyy")));
    ValoracionEnMonedaBase = new QCheckBox(QStringLiteral("Valoración en Moneda Base"), this);
    ValoracionEnMonedaBase->setChecked(true);
    // clicked answers the user's click and not setChecked, so setting the box from code runs no
    // query.
    connect(ValoracionEnMonedaBase, &QCheckBox::clicked, this, [this] { pbAplicarClick(); });
    panel->addWidget(ValoracionEnMonedaBase, 2, 0, 1, 2);
    auto boton = [&](QPushButton*& b, const char* nombre, const char* texto, int columna) {
        b = new TButton(this, QString::fromUtf8(texto));
        b->setObjectName(QLatin1String(nombre));
        panel->addWidget(b, 2, columna);
    };
    boton(pbAplicar, "pbAplicar", "&Aplicar", 2);
    boton(pbAccederA_Movimiento, "pbAccederA_Movimiento", "Ir al Movimiento del Artículo", 3);
    boton(pbImprimir, "pbImprimir", "Listado", 4);
    boton(pbSalir, "pbSalir", "&Salir", 5);
    pbImprimir->setToolTip(QStringLiteral("Listado Programable de la consulta actual"));
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbAccederA_Movimiento, &QPushButton::clicked, this, [this] { pbAccederA_MovimientoClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });

    Datos = new TDatosConsulta(this);
    Datos->setObjectName(QStringLiteral("Movimiento"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Datos);
    // Loading the definition with no rows gives the dataset its fields before the grid's columns
    // refer to them. The window opens empty; no query runs until one is asked for.
    Datos->Cargar(Definicion(), {});
    QVector<TColumnaRejilla> columnas;
    for (const TColumnaSeguimiento& c : ColumnasSeguimiento())
        columnas.append({QLatin1String(c.campo), QString::fromUtf8(c.titulo)});
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, columnas);
    DBGrid1->setItemDelegate(new TDelegadoColores(DBGrid1, [this](const QModelIndex& Celda) { return ColorTexto(Celda); }));
    CrearMenuRejilla();
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { pbAccederA_MovimientoClick(); });
    layout->addWidget(DBGrid1, 1);
    // What the company does not keep apart is not shown.
    const TParametrosAlmacen& p = m_almacen->Parametros();
    // Ties each switch to the columns that mean nothing without it; with lots off, the lot, its
    // stock and its expiry date all go. The names have to match those in ColumnasSeguimiento.
    // control is a reference into the module's parameters and is used only within this
    // constructor.
    const struct
    {
        const QString& control;
        QStringList campos;
    } ocultos[] = {
        {p.ControlAlmacenes, {"CodigoAlmacen", "NombreAlmacen", "StockAlmacen"}},
        {p.ControlVersion, {"Version", "StockVersion"}},
        {p.ControlNumeroLote, {"NumeroLote", "StockLote", "FechaCaducidadCalc"}},
        {p.ControlUbicaciones, {"Ubicacion", "StockUbicacion"}},
    };
    // Any text other than the exact SI hides the columns, an empty one included. This is decided
    // once, so an open window does not follow a later change of the parameters.
    for (const auto& o : ocultos)
        if (o.control != QLatin1String("SI"))
            for (const QString& campo : o.campos)
                OcultarColumnaGrid(campo, DBGrid1);

    auto* totales = new QGridLayout;
    layout->addLayout(totales);
    totales->addWidget(new QLabel(QStringLiteral("Situación al día"), this), 0, 0);
    // Uses two columns a call, like the search fields. TotalFecha has an empty caption because the
    // text in column 0 already introduces it.
    auto total = [&](QLabel*& l, const char* nombre, const char* etiqueta, int columna) {
        l = new QLabel(this);
        l->setObjectName(QLatin1String(nombre));
        totales->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), 0, columna);
        totales->addWidget(l, 0, columna + 1);
    };
    total(TotalFecha, "TotalFecha", "", 1);
    total(TotalStockArticulo, "TotalStockArticulo", "Stock", 3);
    total(TotalPrecioMedio, "TotalPrecioMedio", "Precio Medio", 5);
    total(TotalImporte, "TotalImporte", "Importe", 7);
    EditCodigoArticulo->setFocus();
    // The layout is saved here while the grid still exists; caFree then has the closed window
    // destroyed. Without ModuloDatos the window closes just the same, but no layout is saved.
    OnClose = [this](QObject*, TCloseAction& Action) {
        if (ModuloDatos)
            ModuloDatos->GuardarConfiguracionGrid(Name(), DBGrid1);
        Action = TCloseAction::caFree;
    };
}

// The links are undone from the consumer back to the provider, grid first and then source, while
// all three objects are alive. Their later destruction, in whatever order, then finds no link to a
// dead object.
TfALMASART::~TfALMASART()
{
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

// Gives the current position in the grid, which can differ from the position in
// ColumnasSeguimiento once columns have been moved; -1 when the grid has no such field.
int TfALMASART::ColumnaCampo(const QString& Campo) const
{
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == Campo)
            return i;
    return -1;
}

// Accepts the typed article and fetches its description. m_articulo takes the code handed back by
// the module, not the typed text, and changes only on success; after a refusal the former code and
// description remain.
bool TfALMASART::ComprobarArticulo()
{
    QString codigo;
    if (!m_almacen->ExisteCodigoArticulo(EditCodigoArticulo->text().trimmed(), codigo)) {
        MensajeAviso(QStringLiteral("¡No existe el artículo!"));
        return false;
    }
    m_articulo = codigo;
    // A failed query or a missing row only blanks the description; the article still counts as
    // accepted.
    const TSqlResult r = m_almacen->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {codigo});
    LabelDescripcion->setText(r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString());
    return true;
}

void TfALMASART::pbAplicarClick(QObject*)
{
    // Lives until the method ends, whichever return is taken.
    TCursorEspera espera;
    if (!ComprobarArticulo())
        return;
    const struct
    {
        QLineEdit* edit;
        const char* nombre;
    } fechas[] = {{EditDesdeFecha, "Desde Fecha"}, {EditHastaFecha, "Hasta Fecha"}};
    QDate valores[2];
    // Checked in order, so with two wrong dates only Desde Fecha is reported. The limit itself is
    // refused: 1/1/1890 fails and 2/1/1890 passes. Returning here leaves grid and totals
    // untouched.
    for (int i = 0; i < 2; ++i) {
        valores[i] = LeerFechaUsuario(fechas[i].edit->text().trimmed());
        if (!valores[i].isValid() || valores[i] <= QDate(1890, 1, 1)) {
            MensajeAviso(QStringLiteral("¡La fecha de %1 es incorrecta! Repita por favor.")
                             .arg(QLatin1String(fechas[i].nombre)));
            return;
        }
    }
    // Fills both Movimientos and Totales, so it has to come before the row loop and
    // MostrarTotales.
    m_seguimiento.Consultar(m_articulo, valores[0], valores[1], ValoracionEnMonedaBase->isChecked());
    QVector<TRecordValues> filas;
    filas.reserve(m_seguimiento.Movimientos.size());
    // Values are appended in the order of ColumnasSeguimiento, the same order in which Definicion
    // lists the fields; the two have to agree position by position.
    for (const TM& m : m_seguimiento.Movimientos) {
        TRecordValues fila;
        for (const TColumnaSeguimiento& c : ColumnasSeguimiento())
            fila.append(ValorCelda(c, m));
        filas.append(fila);
    }
    Datos->Cargar(Definicion(), filas);
    MostrarTotales();
}

// Reads the totals left by the last Consultar. Only the stock is coloured: -3 is red, while 0 and
// anything above are blue. An invalid date gives an empty label.
void TfALMASART::MostrarTotales()
{
    const TTotalesSeguimiento& t = m_seguimiento.Totales;
    TotalFecha->setText(t.Fecha.isValid() ? t.Fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    TotalStockArticulo->setText(NumeroConMiles(t.StockArticulo));
    TotalStockArticulo->setStyleSheet(t.StockArticulo < 0 ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
    TotalPrecioMedio->setText(NumeroConMiles(t.PrecioMedio));
    TotalImporte->setText(NumeroConMiles(t.Importe));
}

// Reached from the button, a double click on the grid and the pop-up menu. Returns nullptr when
// there is no row to open or the user has no access to the movements window.
TfALMAMOVI* TfALMASART::pbAccederA_MovimientoClick(QObject*)
{
    if (!Datos->Active() || Datos->IsEmpty())
        return nullptr;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TfALMAMOVI::Titulo()))
        return nullptr;
    // The parent is this window's own parent, so the new window is a sibling and not a child that
    // would be deleted along with this one. It is positioned before it is shown.
    auto* ventana = new TfALMAMOVI(parentWidget(), m_almacen);
    ventana->IrAMovimiento(Datos->FieldByName(QStringLiteral("Numero"))->AsInteger());
    ventana->show();
    return ventana;
}

// Used for the empty start and again for each query, so the fields never change between loads.
// Only text needs a size, 100 characters; the other types pass 0.
QVector<TFieldDef> TfALMASART::Definicion()
{
    QVector<TFieldDef> d;
    for (const TColumnaSeguimiento& c : ColumnasSeguimiento())
        d.append({QLatin1String(c.campo), TipoCampo(c.formato), c.formato == TFormato::Texto ? 100 : 0});
    return d;
}

void TfALMASART::CrearMenuRejilla()
{
    // The window's own entry comes first and the filter entries follow. The global
    // CrearMenuRejilla needs the leading colons because this method hides it; the last item it
    // returns is kept as the restore entry.
    QVector<TEntradaMenuRejilla> entradas{{"EditarMovimiento1", "Editar el Movimiento Seleccionado", {},
                                             [this](TMenuItem*) { pbAccederA_MovimientoClick(); }}};
    entradas += EntradasFiltroRejilla(this, "Cancelar Filtros");
    RestaurarConfiguracionRejilla1 = ::CrearMenuRejilla(this, DBGrid1, entradas).last();
}

// Goes from the cell to the field name, from there to the column definition, and reads the value
// from the dataset and not from the displayed text. An invalid colour leaves the grid's own.
QColor TfALMASART::ColorTexto(const QModelIndex& Celda) const
{
    if (!Celda.isValid() || Celda.column() >= DBGrid1->Columns.Count())
        return {};
    // A saved layout may have moved the column: the field is found by name.
    const QString nombre = DBGrid1->Columns[Celda.column()]->FieldName;
    const auto definida = std::find_if(ColumnasSeguimiento().begin(), ColumnasSeguimiento().end(),
                                       [&](const TColumnaSeguimiento& c) { return nombre == QLatin1String(c.campo); });
    // The row shown is translated to a row of the dataset; an unknown field, a missing dataset or
    // a negative row gives no colour.
    const TDataSet* ds = DBGrid1->DataSet();
    const int fila = DBGrid1->FilaDataSet(Celda.row());
    if (definida == ColumnasSeguimiento().end() || !ds || fila < 0)
        return {};
    const QByteArray campo(definida->campo);
    // The index comes from the definition, not from the cell: StockArticulo is field 20 wherever
    // the user has moved its column.
    const QVariant valor = ds->RowValue(fila, int(definida - ColumnasSeguimiento().begin()));
    // The prefix covers the five running stocks. TColor keeps red in the low byte, so 0x0000FF is
    // red, for negative stock, and 0xFF0000 is blue, as in the totals.
    if (campo.startsWith("Stock"))
        return QColorDeTColor(TemaAplicacion().GetBetterColor(valor.toDouble() < 0 ? 0x0000FF : 0xFF0000));
    if (campo == "TipoMovimiento")
        return QColorDeTColor(ColorTipoMovimiento(valor.toString().trimmed()));
    return {};
}

void TfALMASART::pbImprimirClick(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->ListadoProgramableDataSet(Datos, QStringLiteral("S.Articulos"),
                                               QStringLiteral("Seguimiento del Artículo ") + m_articulo +
                                                   QStringLiteral(" - ") + LabelDescripcion->text());
}

void TfALMASART::FiltrarRegistros1Click(QObject*)
{
    FiltrarRegistros(static_cast<TDataSet*>(Datos));
}

void TfALMASART::FiltrarRegistrosporValorClick(QObject* Sender)
{
    // The query is repeated only when the free function returns true. pbAplicarClick reads the
    // article and dates afresh, so edits made since the last query take effect too.
    if (::FiltrarRegistrosporValorClick(Sender, DBGrid1))
        pbAplicarClick();
}

// Nothing is hidden any more; the rows stay those of the last query.
void TfALMASART::CancelarFiltros1Click(QObject*)
{
    Datos->SetFilter(QString());
    Datos->SetFiltered(true);
}

void TfALMASART::RestaurarConfiguracionRejilla1Click(QObject*)
{
    // Removes what OnClose stores, which is why both pass the same name and grid.
    if (ModuloDatos)
        ModuloDatos->EliminarConfiguracionGrid(Name(), DBGrid1);
}

// Goes through Close so that OnClose runs and saves the grid's layout.
void TfALMASART::pbSalirClick(QObject*) { Close(); }

// Installed on all the search edits, but only the article has special handling; events of the
// others go straight to the base class.
bool TfALMASART::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditCodigoArticulo) {
        if (Evento->type() == QEvent::MouseButtonDblClick) {
            // A null result leaves the typed text alone; otherwise the first value of the returned
            // list is taken as the code. Returning true keeps the edit from also handling the
            // double click as a word selection.
            const QVariant r = m_almacen->BuscarRegistro(QStringLiteral("ARTICULO"), {});
            if (!r.isNull())
                EditCodigoArticulo->setText(ValorATexto(r.toList().value(0)));
            return true;
        }
        // An empty field may be left freely. After a refused code the focus is returned through
        // the event queue, because the move to the next control is still under way during FocusOut
        // and would override a direct call.
        if (Evento->type() == QEvent::FocusOut && !EditCodigoArticulo->text().trimmed().isEmpty() &&
            !ComprobarArticulo())
            QMetaObject::invokeMethod(EditCodigoArticulo, "setFocus", Qt::QueuedConnection);
    }
    return TForm::eventFilter(Objeto, Evento);
}
