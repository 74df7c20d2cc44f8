/*
 * Browses the stock movements of dbo.MOVIMTO in a read-only grid and edits one of them in a panel
 * below it. The table is only read here: new, changed and deleted movements go to the rules object
 * m_reglas, and the table is then refreshed and repositioned. m_estado (Consulta, Edicion,
 * Insercion) decides what may happen, m_actual holds the movement the panel started from, and
 * m_mostrando marks the time in which code, not the user, fills the panel. Scrolling the table
 * leads through MostrarActual to MostrarMovimiento; typing leads through Modificado into an edit,
 * and GrabarDatos or pbCancelarClick ends it. An event filter on the panel's fields checks them as
 * focus leaves, skips those that do not apply and opens a search on double click.
 */
#include "stock/windows/TfALMAMOVI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RutinasRejilla.h"
#include "stock/CopiaMovimientos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"
#include "platform/ui/grid/DelegadoColores.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/windows/TfALMALDMO.h"
#include "stock/TiposMovimiento.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Zero is shown as a blank field, and LeerNumero reads a blank back as 0, so an untouched empty
// field keeps its value through a display and a save.
QString NumeroOVacio(double v) { return v == 0 ? QString() : FieldText::FloatToStr(v); }
// An invalid QDate stands for "no date": it is shown blank here and LeerFecha turns a blank into
// an invalid date again.
QString FechaOVacia(const QDate& f) { return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QDate LeerFecha(const QString& t) { return t.trimmed().isEmpty() ? QDate() : LeerFechaUsuario(t.trimmed()); }
QTime LeerHora(const QString& t)
{
    // Seconds may be left out: "9:05:30" matches the first format, "9:05" fails it and matches the
    // second as 9:05:00. Text that fits neither gives an invalid QTime, which MostrarMovimiento
    // shows as blank.
    const QString s = t.trimmed();
    for (const char* formato : {"H:mm:ss", "H:mm"}) {
        const QTime h = QTime::fromString(s, QLatin1String(formato));
        if (h.isValid())
            return h;
    }
    return {};
}
double LeerNumero(const QString& t) { return t.trimmed().isEmpty() ? 0.0 : TextoANumero(t.trimmed()); }
} // namespace

// m_reglas is built on *m_almacen, so m_almacen must be initialised first. C++ follows the order
// in which the members are declared in the class, not the order written here; keep the
// declarations in that order.
TfALMAMOVI::TfALMAMOVI(QWidget* parent, TMDAlmacen* Almacen)
    : TForm(parent), m_almacen(ModuloAlmacenVentana(Almacen, this)), m_reglas(*m_almacen)
{
    SetName(QStringLiteral("fALMAMOVI"));
    SetCaption(Titulo());
    // Read-only access is decided once, when the window is created, from the user's rights on a
    // program named by the window title. Without ModuloDatos nothing is looked up and the flag is
    // false.
    m_reglas.SoloLectura = ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Titulo()) ==
                                              QLatin1String("Solo Lectura");
    Table1 = new TXOQTable(this);
    Table1->SetName(QStringLiteral("Table1"));
    Table1->SetTableName(QStringLiteral("dbo.MOVIMTO"));
    Table1->SetIndexFieldNames(QStringLiteral("Numero"));
    // The grid and the table never write. Saves and deletions pass through m_reglas, and
    // RefrescarEn then reads the result back.
    Table1->SetReadOnly(true);
    DataSource1 = new TXOQDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetTabla(Table1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new TMainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Ficha = CrearMenuFicha(this, MainMenu1);
    EliminacionMultiple1 = Ficha.EliminacionMultiple1;
    layout->setMenuBar(MainMenu1->Barra(this));
    CrearPanelControl();
    layout->addWidget(PanelControl);
    PanelRejilla = new TPanel(this);
    PanelRejilla->SetName(QStringLiteral("PanelRejilla"));
    CrearRejilla();
    layout->addWidget(PanelRejilla, 1);
    auto* edicion = new QWidget(this);
    CrearPanelEdicion(edicion);
    layout->addWidget(edicion);

    Table1->Loaded();
    DataSource1->Loaded();
    if (fGENEINIC) {
        fGENEINIC->AbrirTablasForm(this);
        if (fGENEINIC->TeclasEstandar)
            fGENEINIC->TeclasEstandar->Instalar(this);
    }
    // Without fGENEINIC the tables of the form have not been opened above, so the window opens its
    // own.
    if (!Table1->Active())
        Table1->Open();
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->Loaded();
    if (ModuloDatos)
        ModuloDatos->AplicarConfiguracionGrid(Name(), DBGrid1);
    // Hooked only now because MostrarActual writes to the panel's controls and reads the open
    // table; both must exist before the first scroll reaches it.
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { MostrarActual(); };
    // Runs after the stored grid layout has been applied, so hiding the unused columns has the
    // last word, and before the first display, because AplicarEstado reads the property that it
    // sets on the disabled fields.
    AplicarParametros();
    Table1->Last();
    m_reglas.IniciarDuplicados();
    MostrarActual();
    AplicarEstado();
    // The layout is stored while the grid still has its columns; caFree then has the form
    // destroyed instead of merely hidden.
    OnClose = [this](QObject*, TCloseAction& Action) {
        if (ModuloDatos)
            ModuloDatos->GuardarConfiguracionGrid(Name(), DBGrid1);
        Action = TCloseAction::caFree;
    };
}

TfALMAMOVI::~TfALMAMOVI()
{
    // The child controls outlive this destructor's body, as Qt deletes them later in the base
    // class. The scroll callback captures this, so it is removed, and grid, source and table are
    // unlinked, before any late event can reach a half-destroyed window.
    DoDestroy();
    Table1->DataSet()->AfterScroll = nullptr;
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

void TfALMAMOVI::CrearPanelControl()
{
    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    // One row per button: the member that receives the pointer, the object name, the caption and
    // the handler. The handler is given as text, so renaming a method means changing its row too;
    // the compiler will not notice a mismatch.
    const struct
    {
        QPushButton** boton;
        const char* nombre;
        const char* texto;
        const char* operacion;
    } botones[] = {
        {&pbPrimero, "pbPrimero", "|<", "pbPrimeroClick"},
        {&pbAnterior, "pbAnterior", "<", "pbAnteriorClick"},
        {&pbSiguiente, "pbSiguiente", ">", "pbSiguienteClick"},
        {&pbUltimo, "pbUltimo", ">|", "pbUltimoClick"},
        {&pbAgregar, "pbAgregar", "&Agregar", "AgregarClick"},
        {&pbEliminar, "pbEliminar", "&Eliminar", "Eliminar1Click"},
        {&pbConforme, "pbConforme", "Conforme", "pbConformeClick"},
        {&pbCancelar, "pbCancelar", "&Cancelar Edición", "pbCancelarClick"},
        {&pbRefrescar, "pbRefrescar", "Refrescar", "pbRefrescarClick"},
        {&pbGrid_Zoom, "pbGrid_Zoom", "Rejilla", "pbGrid_ZoomClick"},
        {&pbImprimir, "pbImprimir", "Imprimir", "pbImprimirClick"},
        {&pbSalir, "pbSalir", "Salir", "pbSalirClick"},
    };
    for (const auto& b : botones) {
        auto* boton = new TButton(PanelControl, QString::fromUtf8(b.texto));
        boton->SetName(QString::fromLatin1(b.nombre));
        // Copied to a local because the lambda outlives the loop and the table. The pointer itself
        // stays valid, since it points to a string literal.
        const char* operacion = b.operacion;
        connect(boton, &QPushButton::clicked, this, [this, operacion] { InvocarOperacionUnaVez(this, operacion); });
        FijarAlign(boton, alLeft);
        *b.boton = boton;
    }
    pbGrid_Zoom->setCheckable(true);
    pbGrid_Zoom->setToolTip(QStringLiteral("Activar/Desactivar la rejilla de datos"));
    pbImprimir->setToolTip(QStringLiteral("Imprimir el documento del movimiento actual"));
}

void TfALMAMOVI::CrearRejilla()
{
    DBGrid1 = new TXOQDBGrid(PanelRejilla);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    FijarAlign(DBGrid1, alClient);
    auto* menu = new TPopupMenu(this);
    RestaurarConfiguracionRejilla1 = new TMenuItem(menu, QStringLiteral("Restaurar Configuración Original Rejilla"));
    RestaurarConfiguracionRejilla1->SetName(QStringLiteral("RestaurarConfiguracionRejilla1"));
    RestaurarConfiguracionRejilla1->OnClick = [this](QObject*) { RestaurarConfiguracionRejilla1Click(); };
    menu->Items()->Add(RestaurarConfiguracionRejilla1);
    DBGrid1->SetPopupMenu(menu);
    DBGrid1->setItemDelegate(new TDelegadoColores(DBGrid1, [this](const QModelIndex& Celda) { return ColorTexto(Celda); }));
}

QColor TfALMAMOVI::ColorTexto(const QModelIndex& Celda) const
{
    // The column is found by field name, not by position, so the colour follows TipoMovimiento if
    // the columns are reordered. Other cells get an invalid QColor, that is, no colour of their
    // own.
    if (!Celda.isValid() || Celda.column() >= DBGrid1->Columns.Count() ||
        DBGrid1->Columns[Celda.column()]->FieldName.compare(QLatin1String("TipoMovimiento"), Qt::CaseInsensitive) != 0)
        return {};
    return QColorDeTColor(ColorTipoMovimiento(Celda.data().toString().trimmed()));
}

void TfALMAMOVI::CrearPanelEdicion(QWidget* Padre)
{
    auto* formulario = new QFormLayout(Padre);
    // Builds a text field with its label, event filter and change signal. It listens to
    // textEdited, which Qt emits for typing but not for setText, so values written by code do not
    // start an edit. A largo of 0 leaves the length unlimited.
    auto linea = [&](QLineEdit*& edit, const char* nombre, const char* etiqueta, int largo) {
        edit = new QLineEdit(Padre);
        edit->setObjectName(QLatin1String(nombre));
        if (largo > 0)
            edit->setMaxLength(largo);
        formulario->addRow(QString::fromUtf8(etiqueta), edit);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] { Modificado(); });
    };
    auto etiqueta = [&](QLabel*& label, const char* nombre) {
        label = new QLabel(Padre);
        label->setObjectName(QLatin1String(nombre));
        formulario->addRow(QString(), label);
    };
    linea(EditNumero, "EditNumero", "Número", 0);
    // The number is never typed: a new movement is sent to the rules with 0 and the saved one
    // comes back through RefrescarEn.
    EditNumero->setEnabled(false);
    EditNumero->setFocusPolicy(Qt::NoFocus);
    EditTipoMovimiento = new QComboBox(Padre);
    EditTipoMovimiento->setObjectName(QStringLiteral("EditTipoMovimiento"));
    // The user sees the description while the item data carries the code; the rest of the window
    // works with currentData, so texts can change without affecting the logic.
    for (const TTipoMovimiento& t : TiposMovimiento())
        EditTipoMovimiento->addItem(QString::fromUtf8(t.descripcion), QString::fromLatin1(t.codigo));
    EditTipoMovimiento->installEventFilter(this);
    // activated is emitted for a choice made by the user, not for setCurrentIndex, so displaying a
    // movement does not count as a change.
    connect(EditTipoMovimiento, &QComboBox::activated, this, [this] { Modificado(); });
    formulario->addRow(QStringLiteral("Tipo"), EditTipoMovimiento);
    linea(EditFecha, "EditFecha", "Fecha", 10);
    linea(EditHora, "EditHora", "Hora", 8);
    EditHora->setInputMask(QStringLiteral("90:00:00;_"));
    linea(EditCodigoArticulo, "EditCodigoArticulo", "Artículo", 30);
    etiqueta(LabelDescripcionArticulo, "LabelDescripcionArticulo");
    linea(EditCodigoCuenta, "EditCodigoCuenta", "Cuenta", 9);
    etiqueta(LabelNombreCuenta, "LabelNombreCuenta");
    EditCodigoAlmacen = new QComboBox(Padre);
    EditCodigoAlmacen->setObjectName(QStringLiteral("EditCodigoAlmacen"));
    const TSqlResult almacenes =
        m_almacen->Conexion().Execute(QStringLiteral("SELECT Codigo, Nombre FROM NALMACEN ORDER BY Codigo"));
    // The blank first item stands for "no warehouse". AgregarClick relies on it: the first real
    // warehouse is at index 1.
    EditCodigoAlmacen->addItem(QString(), QString());
    for (const auto& f : almacenes.rows)
        EditCodigoAlmacen->addItem(f[0].toString() + QStringLiteral(" - ") + f[1].toString(), f[0].toString());
    EditCodigoAlmacen->installEventFilter(this);
    connect(EditCodigoAlmacen, &QComboBox::activated, this, [this] { Modificado(); });
    formulario->addRow(QStringLiteral("Almacén"), EditCodigoAlmacen);
    linea(EditCantidad, "EditCantidad", "Cantidad", 0);
    linea(EditPrecio, "EditPrecio", "Precio", 0);
    linea(EditImporte, "EditImporte", "Importe", 0);
    linea(EditNumeroDocumento, "EditNumeroDocumento", "Documento", 8);
    linea(EditLineaDocumento, "EditLineaDocumento", "Línea", 4);
    EditObservaciones = new QPlainTextEdit(Padre);
    EditObservaciones->setObjectName(QStringLiteral("EditObservaciones"));
    EditObservaciones->setMaximumHeight(60);
    // Unlike textEdited, textChanged is also emitted by setPlainText. This is the signal that
    // makes the m_mostrando guard in Modificado necessary: without it, merely showing another
    // movement with different notes would start an edit. This field has no event filter, so the
    // focus checks and the search do not apply to it.
    connect(EditObservaciones, &QPlainTextEdit::textChanged, this, [this] { Modificado(); });
    formulario->addRow(QStringLiteral("Observaciones"), EditObservaciones);
    linea(EditNumeroLote, "EditNumeroLote", "Número Lote", 20);
    linea(EditFechaCaducidad, "EditFechaCaducidad", "Fecha Caducidad", 10);
    linea(EditVersion, "EditVersion", "Versión", 20);
    linea(EditUbicacion, "EditUbicacion", "Ubicación", 20);
    etiqueta(LabelDescripcionUbicacion, "LabelDescripcionUbicacion");
}

// What the company does not keep apart is neither shown nor typed.
void TfALMAMOVI::AplicarParametros()
{
    const TParametrosAlmacen& p = m_almacen->Parametros();
    // Ties each company setting to the grid columns and fields that depend on it. A setting that
    // EsSI does not accept hides the columns and disables the fields; for lots that takes away the
    // expiry date together with the lot number.
    const struct
    {
        const QString& control;
        QStringList columnas;
        QList<QWidget*> edits;
    } grupos[] = {
        {p.ControlAlmacenes, {"CodigoAlmacen", "StockAlmacen"}, {EditCodigoAlmacen}},
        {p.ControlNumeroLote, {"NumeroLote", "StockLote"}, {EditNumeroLote, EditFechaCaducidad}},
        {p.ControlUbicaciones, {"Ubicacion", "StockUbicacion"}, {EditUbicacion}},
        {p.ControlVersion, {"Version", "StockVersion"}, {EditVersion}},
    };
    for (const auto& g : grupos) {
        if (EsSI(g.control))
            continue;
        for (const QString& c : g.columnas)
            OcultarColumnaGrid(c, DBGrid1);
        for (QWidget* w : g.edits) {
            w->setEnabled(false);
            // Leaves a mark that the field is off for good. AplicarEstado recalculates
            // EditFechaCaducidad on every call and would otherwise enable it again for an entry
            // movement.
            w->setProperty("DesactivadoPorParametros", true);
        }
    }
}

void TfALMAMOVI::AplicarEstado()
{
    // Turns m_estado into enabled and disabled controls, so it has to be called after the state
    // changes. The navigation buttons are left alone because Navegar saves a pending edit by
    // itself.
    const bool editando = m_estado != TEstado::Consulta;
    for (QPushButton* b : {pbConforme, pbCancelar})
        b->setEnabled(editando);
    for (QPushButton* b : {pbRefrescar, pbEliminar, pbAgregar, pbSalir})
        b->setEnabled(!editando);
    AplicarEstadoMenuFicha(Ficha, editando ? (m_estado == TEstado::Insercion ? TEstadoMaestro::Insercion
                                                                              : TEstadoMaestro::Edicion)
                                           : TEstadoMaestro::Consulta,
                           ModuloDatos != nullptr);
    // The grid shows the saved ledger; it cannot move while a movement is being typed.
    DBGrid1->setEnabled(!editando);
    const QString tipo = EditTipoMovimiento->currentData().toString();
    const bool caducidad = (tipo == QLatin1String("I") || tipo == QLatin1String("EC")) &&
                           !EditFechaCaducidad->property("DesactivadoPorParametros").toBool();
    EditFechaCaducidad->setEnabled(caducidad);
}

TMovimientoManual TfALMAMOVI::ValoresPanel() const
{
    // Starts from m_actual so that what has no editable field, such as Auto, survives the round
    // trip through the panel; the rest is overwritten with what is on screen.
    TMovimientoManual m = m_actual;
    // The combos give their item data, not the visible text. With nothing selected currentData is
    // an invalid QVariant and the code becomes an empty string.
    m.TipoMovimiento = EditTipoMovimiento->currentData().toString();
    m.Fecha = LeerFecha(EditFecha->text());
    m.Hora = LeerHora(EditHora->text());
    m.CodigoArticulo = EditCodigoArticulo->text().trimmed();
    m.CodigoCuenta = int(LeerNumero(EditCodigoCuenta->text()));
    m.CodigoAlmacen = EditCodigoAlmacen->currentData().toString();
    m.Cantidad = LeerNumero(EditCantidad->text());
    m.Precio = TImporte::DeDouble(LeerNumero(EditPrecio->text()));
    m.Importe = TImporte::DeDouble(LeerNumero(EditImporte->text()));
    m.NumeroDocumento = int(LeerNumero(EditNumeroDocumento->text()));
    m.LineaDocumento = int(LeerNumero(EditLineaDocumento->text()));
    m.Observaciones = EditObservaciones->toPlainText();
    m.NumeroLote = EditNumeroLote->text().trimmed();
    m.FechaCaducidad = LeerFecha(EditFechaCaducidad->text());
    m.Version = EditVersion->text().trimmed();
    m.Ubicacion = EditUbicacion->text().trimmed();
    return m;
}

void TfALMAMOVI::MostrarMovimiento(const TMovimientoManual& m)
{
    // While this is set, Modificado and SalirCampo do nothing, so filling the fields neither
    // starts an edit nor checks half-filled values.
    m_mostrando = true;
    EditNumero->setText(m.Numero ? QString::number(m.Numero) : QString());
    EditTipoMovimiento->setCurrentIndex(EditTipoMovimiento->findData(m.TipoMovimiento));
    EditFecha->setText(FechaOVacia(m.Fecha));
    EditHora->setText(m.Hora.isValid() ? m.Hora.toString(QStringLiteral("HH:mm:ss")) : QString());
    EditCodigoArticulo->setText(m.CodigoArticulo);
    EditCodigoCuenta->setText(m.CodigoCuenta ? QString::number(m.CodigoCuenta) : QString());
    // A movement may carry a warehouse code that the list lacks. It is added, because otherwise
    // findData would return -1, nothing would be selected, and ValoresPanel would read an empty
    // code that a later save would write over the real one.
    const int almacen = EditCodigoAlmacen->findData(m.CodigoAlmacen);
    if (almacen < 0 && !m.CodigoAlmacen.isEmpty())
        EditCodigoAlmacen->addItem(m.CodigoAlmacen, m.CodigoAlmacen);
    EditCodigoAlmacen->setCurrentIndex(EditCodigoAlmacen->findData(m.CodigoAlmacen));
    EditCantidad->setText(NumeroOVacio(m.Cantidad));
    EditPrecio->setText(NumeroOVacio(m.Precio.ADouble()));
    EditImporte->setText(NumeroOVacio(m.Importe.ADouble()));
    EditNumeroDocumento->setText(m.NumeroDocumento ? QString::number(m.NumeroDocumento) : QString());
    EditLineaDocumento->setText(m.LineaDocumento ? QString::number(m.LineaDocumento) : QString());
    EditObservaciones->setPlainText(m.Observaciones);
    EditNumeroLote->setText(m.NumeroLote);
    EditFechaCaducidad->setText(FechaOVacia(m.FechaCaducidad));
    EditVersion->setText(m.Version);
    EditUbicacion->setText(m.Ubicacion);
    m_mostrando = false;
    // Must follow the filling, since the descriptions are looked up from the codes now in the
    // fields. AplicarEstado comes last because the expiry field depends on the type just selected.
    MostrarDescripciones();
    AplicarEstado();
}

void TfALMAMOVI::MostrarActual()
{
    // The table can scroll or refresh while a movement is being typed; leaving here keeps the
    // typed values and m_actual intact. Callers that want the panel reloaded must set Consulta
    // first.
    if (m_estado != TEstado::Consulta)
        return;
    // With a closed or empty table this blank movement is what gets shown. Elsewhere in the window
    // Numero == 0 is taken to mean that there is no current movement.
    TMovimientoManual m;
    if (Table1->Active() && !Table1->DataSet()->IsEmpty()) {
        auto texto = [&](const char* c) { return Table1->FieldByName(QLatin1String(c))->AsString().trimmed(); };
        auto valor = [&](const char* c) { return Table1->FieldByName(QLatin1String(c))->Value(); };
        m.Numero = valor("Numero").toInt();
        m.TipoMovimiento = texto("TipoMovimiento");
        m.Fecha = valor("Fecha").toDateTime().date();
        m.Hora = valor("Hora").toDateTime().time();
        m.CodigoArticulo = texto("CodigoArticulo");
        m.CodigoCuenta = valor("CodigoCuenta").toInt();
        m.CodigoAlmacen = texto("CodigoAlmacen");
        m.Cantidad = valor("Cantidad").toDouble();
        m.Precio = TImporte::DeVariant(valor("Precio"));
        m.Importe = TImporte::DeVariant(valor("Importe"));
        m.NumeroDocumento = valor("NumeroDocumento").toInt();
        m.LineaDocumento = valor("LineaDocumento").toInt();
        m.Observaciones = valor("Observaciones").toString();
        m.NumeroLote = texto("NumeroLote");
        // Dates up to 30/12/1899 count as no expiry date, so the field is left blank instead of
        // showing that day.
        const QDate caducidad = valor("FechaCaducidad").toDateTime().date();
        m.FechaCaducidad = caducidad > QDate(1899, 12, 30) ? caducidad : QDate();
        m.Version = texto("Version");
        m.Ubicacion = texto("Ubicacion");
        m.Auto = texto("Auto");
    }
    // m_actual must match the panel: later edits, deletions and printing take their number from
    // it, and Modificado uses it to restore the fields.
    m_actual = m;
    MostrarMovimiento(m);
}

// The article's description, the account's name and the location's description.
void TfALMAMOVI::MostrarDescripciones()
{
    TSqlConnection& c = m_almacen->Conexion();
    // Returns the first column of the first row, or an empty string if the query fails or finds
    // nothing, so an unknown code just clears its label. The key travels as a parameter, never
    // inside the SQL text.
    auto valor = [&](const QString& sql, const QVariant& clave) {
        const TSqlResult r = c.Execute(sql, {clave});
        return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
    };
    LabelDescripcionArticulo->setText(
        valor(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), EditCodigoArticulo->text().trimmed()));
    // The same account number can belong to a supplier or to a customer; the movement type decides
    // which table is asked. Account 0, or a type with neither kind of account, leaves the name
    // blank.
    const QString tipo = EditTipoMovimiento->currentData().toString();
    const int cuenta = int(LeerNumero(EditCodigoCuenta->text()));
    QString nombre;
    if (cuenta != 0 && EsTipoCuentaProveedor(tipo))
        nombre = valor(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"), cuenta);
    else if (cuenta != 0 && EsTipoCuentaCliente(tipo))
        nombre = valor(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), cuenta);
    LabelNombreCuenta->setText(nombre);
    LabelDescripcionUbicacion->setText(
        EsSI(m_almacen->Parametros().ControlUbicaciones)
            ? valor(QStringLiteral("SELECT Descripcion FROM UBICCION WHERE Ubicacion = ?"), EditUbicacion->text().trimmed())
            : QString());
}

// A value typed on a saved movement starts its edit (a generated movement asks first).
void TfALMAMOVI::Modificado()
{
    // Signals caused by MostrarMovimiento are ignored, and once an edit or insertion is open
    // further changes need nothing more.
    if (m_mostrando || m_estado != TEstado::Consulta)
        return;
    // If there is no movement or the rules refuse the change, the first character has already
    // reached the field, so the panel is filled again from m_actual to undo it.
    if (m_actual.Numero == 0 || !m_reglas.PuedeModificar(m_actual)) {
        MostrarMovimiento(m_actual);
        return;
    }
    m_estado = TEstado::Edicion;
    AplicarEstado();
}

bool TfALMAMOVI::IrAMovimiento(int Numero)
{
    // A pending edit is saved first; if the save is refused, the move is abandoned and the typed
    // values stay.
    if (m_estado != TEstado::Consulta && !GrabarDatos())
        return false;
    if (!Table1->Locate(QStringLiteral("Numero"), Numero))
        return false;
    MostrarActual();
    return true;
}

void TfALMAMOVI::RefrescarEn(int Numero)
{
    Table1->Refresh();
    // After a deletion the number no longer exists. With movements 10, 12 and 15, deleting 12
    // makes Locate fail and FindNearest leaves the cursor close to the gap instead of at an
    // arbitrary row. Number 0 skips the search and goes straight to FindNearest.
    if (Numero == 0 || !Table1->Locate(QStringLiteral("Numero"), Numero))
        Table1->FindNearest({Numero});
    // Has an effect only in Consulta, which is why GrabarDatos changes the state before it calls
    // this method.
    MostrarActual();
}

void TfALMAMOVI::AgregarClick(QObject*)
{
    if (m_estado != TEstado::Consulta)
        return;
    if (m_reglas.SoloLectura) {
        MensajeAviso(TEntradaMovimientos::AvisoSoloLectura());
        return;
    }
    // Index 0 is the blank item, so index 1 is the first warehouse by code. With just the blank
    // item no warehouse is proposed.
    const QString almacen = EditCodigoAlmacen->count() > 1 ? EditCodigoAlmacen->itemData(1).toString() : QString();
    // The movement current when adding began is the one a duplication copies.
    const TMovimientoManual duplicado = m_actual;
    // The copy is passed only if the menu is in duplication mode and there was a movement to copy;
    // otherwise a null pointer asks for a movement that duplicates nothing.
    m_actual = m_reglas.NuevoMovimiento(almacen,
                                        AgregarConDuplicacionActivo() && duplicado.Numero != 0 ? &duplicado : nullptr);
    m_estado = TEstado::Insercion;
    MostrarMovimiento(m_actual);
    EditCodigoArticulo->setFocus();
}

bool TfALMAMOVI::GrabarDatos()
{
    // With nothing pending the answer is true, so callers can read false as "do not go on".
    if (m_estado == TEstado::Consulta)
        return true;
    TMovimientoManual m = ValoresPanel();
    // The rules are told where the focus is, which lets them tell a user heading for the cancel
    // button, reported by CampoDe as Cancelar, from one who is going on.
    const TCampoMovimiento foco = CampoDe(QApplication::focusWidget());
    TCampoMovimiento fallido = TCampoMovimiento::Todos;
    // m is a local copy of the panel; a failed check returns with m_estado unchanged, so the user
    // can correct the values and try again.
    if (!m_reglas.Comprobar(m, TCampoMovimiento::Todos, foco, &fallido))
        return false;
    const bool nuevo = m_estado == TEstado::Insercion;
    // 0 marks a movement still without a number; Grabar leaves the number to reposition on in
    // numero.
    m.Numero = nuevo ? 0 : m_actual.Numero;
    int numero = 0;
    if (!m_reglas.Grabar(m, numero))
        return false; // the panel keeps what was typed
    // The order matters: with the state still in Edicion, MostrarActual would return at once and
    // the panel would keep the typed values instead of the saved ones.
    m_estado = TEstado::Consulta;
    RefrescarEn(numero);
    // Saving a new movement opens the next one, so a series can be entered without pressing the
    // add button again. Saving an edit returns to browsing.
    if (nuevo)
        AgregarClick();
    return true;
}

void TfALMAMOVI::pbConformeClick(QObject*) { GrabarDatos(); }

void TfALMAMOVI::pbCancelarClick(QObject*)
{
    if (m_estado == TEstado::Consulta)
        return;
    // Back to Consulta first, otherwise MostrarActual would refuse to replace the typed values
    // with those of the table's current row.
    m_estado = TEstado::Consulta;
    MostrarActual();
}

void TfALMAMOVI::Eliminar1Click(QObject*)
{
    if (m_estado != TEstado::Consulta || m_actual.Numero == 0)
        return;
    // The number is kept after the deletion because RefrescarEn uses it to return to the place
    // where the movement stood.
    const int numero = m_actual.Numero;
    if (m_reglas.Eliminar(numero))
        RefrescarEn(numero);
}

void TfALMAMOVI::EliminacionMultiple1Click(QObject*)
{
    if (m_estado != TEstado::Consulta)
        return;
    QList<int> numeros;
    // The marked rows are deleted, or the current movement if none is marked. Reading the marks
    // moves the table's cursor, so the numbers are gathered in a list before anything is deleted.
    const QList<QByteArray> marcas = DBGrid1->SelectedRows();
    if (marcas.isEmpty() && m_actual.Numero != 0)
        numeros << m_actual.Numero;
    for (const QByteArray& marca : marcas) {
        Table1->DataSet()->GotoBookmark(marca);
        numeros << Table1->FieldByName(QStringLiteral("Numero"))->AsInteger();
    }
    if (numeros.isEmpty())
        return;
    if (m_reglas.SoloLectura) {
        MensajeAviso(TEntradaMovimientos::AvisoSoloLectura());
        return;
    }
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿ Está seguro de querer eliminar los %1 movimientos seleccionados ?")
                            .arg(numeros.size()),
                        QStringLiteral("NO"), respuesta);
    // The question starts with NO as its default, and any answer other than exactly "SI" leaves
    // the movements untouched.
    if (respuesta != QLatin1String("SI"))
        return;
    m_reglas.EliminarVarios(numeros);
    // numeros cannot be empty here, as the empty case has already returned; the grid goes back to
    // where the first deleted movement was.
    RefrescarEn(numeros.first());
}

bool TfALMAMOVI::Navegar(void (TfALMAMOVI::*Paso)())
{
    // Shared gate of the four navigation buttons: what is being typed is saved first, and a
    // refused save cancels the step. Paso is a member pointer, so each button only supplies its
    // own movement.
    if (m_estado != TEstado::Consulta && !GrabarDatos())
        return false;
    (this->*Paso)();
    return true;
}

void TfALMAMOVI::PasoPrimero() { Table1->First(); }
void TfALMAMOVI::PasoUltimo() { Table1->Last(); }
void TfALMAMOVI::PasoAnterior()
{
    Table1->DataSet()->Prior();
    // Tested after moving, so the message reflects this step and not the position before it.
    if (Table1->DataSet()->Bof())
        MensajeInformacion(QStringLiteral("Está Vd. en el primer registro"));
}
void TfALMAMOVI::PasoSiguiente()
{
    Table1->Next();
    if (Table1->Eof())
        MensajeInformacion(QStringLiteral("Está Vd. en el último registro"));
}

void TfALMAMOVI::pbPrimeroClick(QObject*) { Navegar(&TfALMAMOVI::PasoPrimero); }
void TfALMAMOVI::pbAnteriorClick(QObject*) { Navegar(&TfALMAMOVI::PasoAnterior); }
void TfALMAMOVI::pbSiguienteClick(QObject*) { Navegar(&TfALMAMOVI::PasoSiguiente); }
void TfALMAMOVI::pbUltimoClick(QObject*) { Navegar(&TfALMAMOVI::PasoUltimo); }

void TfALMAMOVI::pbRefrescarClick(QObject*)
{
    // Ignored during an edit, when the panel holds values that the table does not have yet.
    if (m_estado == TEstado::Consulta)
        RefrescarEn(m_actual.Numero);
}

// Hiding the grid leaves it bound to its data: shown again, it is refreshed and in place.
void TfALMAMOVI::pbGrid_ZoomClick(QObject*)
{
    // Checked means hidden. The height is taken before hiding so that the window can shrink by it
    // and later grow by the same amount: a window of 700 with a grid of 300 becomes 400 and then
    // 700 again, as long as the minimum height does not stop it earlier.
    if (pbGrid_Zoom->isChecked()) {
        m_alturaRejilla = PanelRejilla->height();
        PanelRejilla->hide();
        resize(width(), std::max(minimumHeight(), height() - m_alturaRejilla));
    } else {
        resize(width(), height() + m_alturaRejilla);
        PanelRejilla->show();
        if (m_estado == TEstado::Consulta)
            RefrescarEn(m_actual.Numero);
    }
}

void TfALMAMOVI::pbSalirClick(QObject*) { Close(); }

QWidget* TfALMAMOVI::pbImprimirClick(QObject*)
{
    // The right checked is that of the listing, by its own title, not that of this window. A null
    // return means that nothing was opened.
    if (m_actual.Numero == 0 ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TfALMALDMO::Titulo())))
        return nullptr;
    auto* listado = new TfALMALDMO(parentWidget(), m_almacen);
    // Both ends of the range get the current number, so the listing covers this one movement.
    listado->DesdeMovimiento->SetText(QString::number(m_actual.Numero));
    listado->HastaMovimiento->SetText(QString::number(m_actual.Numero));
    listado->show();
    return listado;
}

TCampoMovimiento TfALMAMOVI::CampoDe(const QWidget* Control) const
{
    using C = TCampoMovimiento;
    // Translates a control into the field name used by the rules. Controls missing from the map
    // give Otro, and so does a null pointer, which focusWidget() returns when no control has the
    // focus.
    const QHash<const QWidget*, C> campos{
        {EditCodigoArticulo, C::Articulo}, {EditFecha, C::Fecha},          {EditHora, C::Hora},
        {EditCodigoCuenta, C::Cuenta},     {EditCodigoAlmacen, C::Almacen}, {EditUbicacion, C::Ubicacion},
        {EditTipoMovimiento, C::Tipo},     {pbCancelar, C::Cancelar},
    };
    return campos.value(Control, C::Otro);
}

bool TfALMAMOVI::SalirCampo(QWidget* Control)
{
    // True means that the focus may leave; false makes eventFilter bring it back. Outside an edit
    // there is nothing to check.
    if (m_estado == TEstado::Consulta || m_mostrando)
        return true;
    TMovimientoManual m = ValoresPanel();
    const TCampoMovimiento campo = CampoDe(Control);
    if (campo != TCampoMovimiento::Otro && campo != TCampoMovimiento::Tipo) {
        // By the time Qt delivers FocusOut, focusWidget() normally names the control that is
        // receiving the focus, so the rules can take the destination into account. If it is still
        // the field being left, it is passed as Otro.
        const TCampoMovimiento foco = CampoDe(QApplication::focusWidget());
        if (!m_reglas.Comprobar(m, campo, foco == campo ? TCampoMovimiento::Otro : foco))
            return false;
        // Comprobar may replace the article code in m; the field is then updated so that the panel
        // and the later steps use the same code.
        if (campo == TCampoMovimiento::Articulo && m.CodigoArticulo != EditCodigoArticulo->text().trimmed())
            EditCodigoArticulo->setText(m.CodigoArticulo);
    }
    // A price is proposed only while adding; changing the quantity of a saved movement keeps its
    // price. For outgoing types the stock alert is also checked with the quantity typed.
    if (Control == EditCantidad && m_estado == TEstado::Insercion) {
        m.Precio = m_reglas.PrecioPropuesto(m);
        EditPrecio->setText(NumeroOVacio(m.Precio.ADouble()));
        if (EsTipoSalida(m.TipoMovimiento))
            m_almacen->ComprobacionAlertaStockArticulo(m.CodigoArticulo, m.CodigoAlmacen, m.Version,
                                                       m.NumeroLote, m.Ubicacion, m.Cantidad);
    }
    // Must come after the proposal, because it uses the price just put into m. Quantity 3 at a
    // price of 2.50 gives an amount of 7.50; a product of 0 leaves the field blank.
    if (Control == EditCantidad || Control == EditPrecio)
        EditImporte->setText(NumeroOVacio((m.Precio * TImporte::DeDouble(m.Cantidad)).ADouble()));
    MostrarDescripciones();
    return true;
}

void TfALMAMOVI::EntrarCampo(QWidget* Control)
{
    const TMovimientoManual m = ValoresPanel();
    // Types without their own price skip both price and amount. For the rest the amount can be
    // typed only if quantity and price are both 0; with a quantity of 3 it is a calculated value,
    // and the focus moves on to the notes.
    const bool sinPrecio = EsTipoPrecioSinRegeneracion(m.TipoMovimiento);
    if ((Control == EditPrecio && sinPrecio) ||
        (Control == EditImporte && (sinPrecio || m.Cantidad != 0 || !m.Precio.EsCero())))
        EditObservaciones->setFocus();
}

void TfALMAMOVI::BuscarCampo(QWidget* Control)
{
    // The value found is written by code, which does not emit textEdited, so Modificado would not
    // run. The edit is therefore opened here under the same conditions. On a refusal there is
    // nothing to restore, since the fields have not been touched.
    if (m_estado == TEstado::Consulta) {
        if (m_actual.Numero == 0 || !m_reglas.PuedeModificar(m_actual))
            return;
        m_estado = TEstado::Edicion;
        AplicarEstado();
    }
    const QString tipo = EditTipoMovimiento->currentData().toString();
    // The first value of the chosen record is its code; a null result becomes an empty string,
    // which leaves the field as it was.
    auto buscar = [&](const QString& tabla) {
        const QVariant r = m_almacen->BuscarRegistro(tabla, {});
        return r.isNull() ? QString() : r.toList().value(0).toString();
    };
    QString valor;
    if (Control == EditCodigoArticulo)
        valor = buscar(QStringLiteral("ARTICULO"));
    else if (Control == EditCodigoCuenta && EsTipoCuentaCliente(tipo))
        valor = buscar(QStringLiteral("CLIENTE"));
    else if (Control == EditCodigoCuenta && EsTipoCuentaProveedor(tipo))
        valor = buscar(QStringLiteral("PROVEEDR"));
    else if (Control == EditUbicacion)
        valor = buscar(QStringLiteral("UBICCION"));
    else if (Control == EditCodigoAlmacen)
        valor = buscar(QStringLiteral("NALMACEN"));
    else if (Control == EditNumeroLote && EsTipoSalida(tipo)) {
        const TMovimientoManual m = ValoresPanel();
        // The list of lots comes separated by semicolons and is handed to the selection dialog
        // with bars, the same separator that is used to split the answer.
        const QString lista = m_almacen->ListaNumerosLote(m.CodigoAlmacen, m.CodigoArticulo, {}, 0, {})
                                  .replace(QLatin1Char(';'), QLatin1Char('|'));
        const QString elegido = m_almacen->MantenimientoLista(
            QStringLiteral("Titulo=Selección de Numeros de Lote\r\nNumeroCampos=3\r\n"
                           "DefinicionCampos=NumeroLote,ftString,20;Cantidad,ftFloat,0;FechaCaducidad,ftDateTime,0\r\n"
                           "Modo=Consulta"),
            lista);
        const QStringList campos = elegido.split(QLatin1Char('|'));
        // Choosing "L25|40|..." puts L25 in the lot and 40 in the quantity, replacing what was
        // typed there; an empty answer changes nothing.
        if (!elegido.isEmpty()) {
            EditNumeroLote->setText(campos.value(0));
            EditCantidad->setText(campos.value(1));
        }
        return;
    }
    if (valor.isEmpty())
        return;
    if (auto* combo = qobject_cast<QComboBox*>(Control)) {
        // A combo can only select what it contains, so a code created after the list was loaded is
        // added before it is selected.
        if (combo->findData(valor) < 0)
            combo->addItem(valor, valor);
        combo->setCurrentIndex(combo->findData(valor));
    } else if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
        edit->setText(valor);
    }
    MostrarDescripciones();
}

bool TfALMAMOVI::eventFilter(QObject* Objeto, QEvent* Evento)
{
    auto* control = qobject_cast<QWidget*>(Objeto);
    switch (Evento->type()) {
    case QEvent::FocusOut:
        // Focus is still changing while this event is handled, so the return to the field waits
        // for the next turn of the event loop. Passing control as the timer's context cancels the
        // call if the control is destroyed meanwhile.
        if (control && !SalirCampo(control))
            QTimer::singleShot(0, control, [control] { control->setFocus(); });
        break;
    case QEvent::FocusIn:
        if (control)
            EntrarCampo(control);
        break;
    case QEvent::MouseButtonDblClick:
        if (control) {
            BuscarCampo(control);
            // The double click is consumed so that the field does not also apply its own reaction,
            // such as selecting a word.
            return true;
        }
        break;
    default:
        break;
    }
    return TForm::eventFilter(Objeto, Evento);
}

bool TfALMAMOVI::AgregarConDuplicacionActivo() const
{
    // The mode is kept nowhere else in this window: the caption of the menu item is the switch, so
    // changing that text, accent included, turns duplication off.
    return Ficha.Agregar->Caption() == QStringLiteral("&Agregar con Duplicación");
}

void TfALMAMOVI::IrPanelControl1Click(QObject*) { PanelControl->setFocus(Qt::OtherFocusReason); }

// The framework's commands work on the browsed ledger; each leaves the panel on the movement
// the grid ends on.
void TfALMAMOVI::Buscar1Click(QObject*)
{
    // The state of the menu item is tested again here, so a call that does not come from the menu
    // obeys the same restriction.
    if (m_estado != TEstado::Consulta || !Ficha.Buscar->Enabled())
        return;
    BuscarEnTabla(Table1, 0);
    MostrarActual();
}

void TfALMAMOVI::FiltrarRegistros1Click(QObject*)
{
    if (m_estado != TEstado::Consulta || !Ficha.FiltrarRegistros1->Enabled())
        return;
    FiltrarRegistros(Table1);
    MostrarActual();
}

void TfALMAMOVI::CopiarRegistrosaOtrasEmpresas1Click(QObject*)
{
    if (m_estado != TEstado::Consulta || !Ficha.CopiarRegistrosaOtrasEmpresas1->Enabled())
        return;
    // Each movement enters the other company through its stock module: its numbering, its
    // balances; never as a row copied over its ledger.
    CopiarTablaAOtrasEmpresas(Table1, {}, {}, [this](int Empresa, const QString& Metodo) {
        // Returning false reports that this company could not be copied, as without fGENEINIC
        // there is no connection to it.
        if (!fGENEINIC)
            return false;
        // DatabaseAlt must be switched to the target company before it is passed on the next line;
        // the movements sent are those within the table's current filter range.
        fGENEINIC->ActivarBaseDatosAltEmpresa(Empresa);
        return CopiarMovimientos(m_almacen->Conexion(), Table1->CalculaRangoFiltro(), fGENEINIC->DatabaseAlt, Metodo);
    });
}

void TfALMAMOVI::ListadoProgramable1Click(QObject*)
{
    if (ModuloDatos && Ficha.ListadoProgramable1->Enabled())
        ModuloDatos->ListadoProgramableTabla(Table1->DataSet());
}

void TfALMAMOVI::DocumentacionElectronica1Click(QObject*)
{
    // Restricted to Consulta because EditNumero then shows the number of m_actual, written by
    // MostrarMovimiento; that text is the key under which the documents are requested.
    if (ModuloDatos && m_estado == TEstado::Consulta && m_actual.Numero != 0)
        ModuloDatos->DocumentacionElectronica(Table1->TableName(), EditNumero->text());
}

void TfALMAMOVI::RestaurarConfiguracionRejilla1Click(QObject*)
{
    // Uses the same Name() key as the constructor, which applies the layout, and OnClose, which
    // stores it; the three must stay equal.
    if (ModuloDatos)
        ModuloDatos->EliminarConfiguracionGrid(Name(), DBGrid1);
}
