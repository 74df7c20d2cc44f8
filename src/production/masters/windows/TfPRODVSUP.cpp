/*
 * Runs the cost simulation window: its fields become options for TSimulacionCostos, whose rows and
 * totals fill the grid and the labels. SimularCostos is the main path; it validates, runs the
 * engine, stores the outcome in m_resultado and loads the display from there. The grid dataset is
 * a filtered copy of those rows, tied back to them by the line number in its first field.
 * ListaOpAlternativas is the other shared state: it feeds the engine, the row colours and
 * CalcularTotales, which reworks the totals from the rows already held. The two operation
 * checkboxes merely refilter the copy.
 */
#include "production/masters/windows/TfPRODVSUP.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/Temas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/windows/ComboDesplegable.h"
#include "production/masters/windows/RejillaEdicion.h"
#include "production/masters/windows/RejillasConsulta.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Shared by the numeric fields of the grid dataset and by the total labels, so both show amounts
// with the same grouping and decimals.
const QString kFormatoSimulacion = QStringLiteral("#,###.##");

// The order here is a contract with ValoresSimulacion, which fills the fields by position, and
// with FilaVista, which reads Linea as field 0. A new field has to go into both lists at the same
// place.
QVector<TFieldDef> DefinicionSimulacion()
{
    return {{QStringLiteral("Linea"), ftInteger, 0},          {QStringLiteral("Nivel"), ftString, 20},
            {QStringLiteral("Codigo"), ftString, 40},         {QStringLiteral("NumeroSecuencia"), ftInteger, 0},
            {QStringLiteral("Descripcion"), ftString, 100},   {QStringLiteral("Cantidad"), ftFloat, 0},
            {QStringLiteral("Precio"), ftFloat, 0},           {QStringLiteral("Importe"), ftFloat, 0},
            {QStringLiteral("TiempoPreparacion"), ftFloat, 0}, {QStringLiteral("Observacion"), ftString, 40},
            {QStringLiteral("EsExterior"), ftString, 2},      {QStringLiteral("EsDesperdicio"), ftString, 2},
            {QStringLiteral("CodigoArticulo"), ftString, 30}, {QStringLiteral("CodigoRuta"), ftString, 10},
            {QStringLiteral("NumeroOperacion"), ftString, 10}, {QStringLiteral("OpAlternativa"), ftString, 10},
            {QStringLiteral("CantidadTiempo"), ftString, 60}};
}

// A component row, or an operation without preparation, shows its quantity; an operation
// with preparation shows preparation plus execution.
QString CantidadTiempo(const TFilaSimulacion& f)
{
    // The level is tested first because a component row never shows a preparation time, even if it
    // carries one. An operation with preparation 2 and quantity 5 gives the two formatted numbers
    // joined by a plus sign.
    if (!f.Nivel.isEmpty() || f.TiempoPreparacion == 0)
        return FormatoNumerico(1, f.Cantidad) + QLatin1Char(' ');
    return FormatoNumerico(1, f.TiempoPreparacion) + QStringLiteral(" + ") + FormatoNumerico(1, f.Cantidad) +
           QLatin1Char(' ');
}

// Seventeen values in the order of DefinicionSimulacion. The last one is not in the engine's row
// but is composed here, so the grid can show quantity and times in a single text column.
TRecordValues ValoresSimulacion(const TFilaSimulacion& f)
{
    return {f.Linea,       f.Nivel,          f.Codigo,         f.NumeroSecuencia, f.Descripcion,
            f.Cantidad,    f.Precio,         f.Importe,        f.TiempoPreparacion, f.Observacion,
            f.EsExterior,  f.EsDesperdicio,  f.CodigoArticulo, f.CodigoRuta,      f.NumeroOperacion,
            f.OpAlternativa, CantidadTiempo(f)};
}

QColor ColorTemaSimulacion(TColor c)
{
    return QColorDeTColor(TemaAplicacion().GetBetterColor(c), TemaAplicacion().Paleta);
}

} // namespace

// Opens with a first simulation already on screen. The article text is set while
// m_codigoArticuloAnt is still empty, so the validation inside SimularCostos sees a change and
// fills in the description, quantity and route. Without the production module or without articles
// the window stays open with an empty grid.
TfPRODVSUP::TfPRODVSUP(QWidget* Padre) : TForm(Padre)
{
    SetName(QStringLiteral("fPRODVSUP"));
    SetCaption(Titulo());
    CrearControles();
    // Closing frees the form, so a caller must not use its pointer once the window has been
    // closed.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    // Enter moves on as Tab, and the framework's standard keys (F2 the record search).
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    TMDProduccion* produccion = MDProduccion();
    if (!produccion)
        return;
    // The activity has to be in place before SimularCostos, because validation requires a whole
    // number in this field.
    EditActividad->setText(QString::number(produccion->Parametro(QStringLiteral("ActividadStandard")).toInt()));
    const QString primero = PrimerArticulo();
    // A company without articles has nothing to cost yet.
    if (primero.isEmpty())
        return;
    EditCodigoArticulo->setText(primero);
    SimularCostos();
}

TfPRODVSUP::~TfPRODVSUP()
{
    // The grid is unlinked from its source, and the source from its dataset, before the base class
    // destructor runs, so none of them follows a link into an object that is already gone.
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

// Creation order matters in a few places: the option checkboxes must exist before the dataset
// filter that reads them is switched on, and the route timer is connected last, when the combo is
// complete.
void TfPRODVSUP::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* cabecera = new QGridLayout;
    layout->addLayout(cabecera);
    // The label takes the grid column just before its field, so a labelled field at column 4 also
    // occupies column 3. The description passes no label and can therefore sit directly beside the
    // article code at column 2.
    auto edit = [&](const char* nombre, const char* etiqueta, int columna, bool soloLectura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(soloLectura);
        if (etiqueta)
            cabecera->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), 0, columna - 1);
        cabecera->addWidget(e, 0, columna);
        return e;
    };
    EditCodigoArticulo = edit("EditCodigoArticulo", "Artículo", 1, false);
    EditCodigoArticulo->setMaxLength(30);
    EditDescripcion = edit("EditDescripcion", nullptr, 2, true);
    EditCantidad = edit("EditCantidad", "Cantidad", 4, false);
    EditActividad = edit("EditActividad", "Actividad", 6, false);
    for (QLineEdit* e : {EditCodigoArticulo, EditCantidad, EditActividad})
        e->installEventFilter(this);
    cabecera->addWidget(new QLabel(QStringLiteral("Ruta"), this), 0, 7);
    auto* ruta = new TComboDesplegable(this);
    // The route list is read from the database each time it drops down, so it follows the article
    // code currently typed.
    ruta->AlDesplegar = [this] { CodigoRutaDropDown(); };
    CodigoRuta = ruta;
    CodigoRuta->setObjectName(QStringLiteral("CodigoRuta"));
    CodigoRuta->setEditable(true);
    cabecera->addWidget(CodigoRuta, 0, 8);
    pbAplicar = new TButton(this, QStringLiteral("&Aplicar"));
    pbAplicar->setObjectName(QStringLiteral("pbAplicar"));
    pbAplicar->setToolTip(QStringLiteral("Aplicar el rango seleccionado"));
    pbSalir = new TButton(this, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    cabecera->addWidget(pbAplicar, 0, 9);
    cabecera->addWidget(pbSalir, 0, 10);
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });

    auto* opciones = new QHBoxLayout;
    layout->addLayout(opciones);
    auto grupo = [&](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        new QVBoxLayout(g);
        opciones->addWidget(g);
        return g;
    };
    auto radio = [&](QGroupBox* g, const char* nombre, const QString& texto, bool marcado) {
        // The group box is the parent on purpose: Qt makes radio buttons exclusive among siblings,
        // so each box keeps its own independent choice.
        auto* r = new QRadioButton(texto, g);
        r->setObjectName(QLatin1String(nombre));
        r->setChecked(marcado);
        g->layout()->addWidget(r);
        // The clicked signal comes from the user and not from setChecked, so setting the initial
        // state starts no simulation. With toggled, one change of choice would fire twice, once
        // for the button going off and once for the one going on.
        connect(r, &QRadioButton::clicked, this, [this] { SimularCostos(); });
        return r;
    };
    QGroupBox* tipo = grupo(QStringLiteral("Tipo de Explosión"));
    ExplosionTodaEstructura =
        radio(tipo, "ExplosionTodaEstructura", QStringLiteral("Por Explosión de Toda la Estructura"), true);
    PiezaConjunto = radio(tipo, "PiezaConjunto", QStringLiteral("Por Tipo Componente (Pieza o Conjunto)"), false);
    QGroupBox* tarifa = grupo(QStringLiteral("Tarifa "));
    TarifaCTS = radio(tarifa, "TarifaCTS", QStringLiteral("C.T.S."), true);
    TarifaCVS = radio(tarifa, "TarifaCVS", QStringLiteral("C.V.S."), false);
    QGroupBox* materiales = grupo(QStringLiteral("Tarifa de Materiales"));
    PrecioMedio = radio(materiales, "PrecioMedio", QStringLiteral("Precio Medio"), true);
    UltimoPrecioCompra = radio(materiales, "UltimoPrecioCompra", QStringLiteral("Último Precio Compra"), false);
    PrecioStandard = radio(materiales, "PrecioStandard", QStringLiteral("Precio Stándard"), false);
    QGroupBox* ver = grupo(QStringLiteral("Opciones"));
    auto marca = [&](const char* nombre, const QString& texto) {
        auto* c = new QCheckBox(texto, ver);
        c->setObjectName(QLatin1String(nombre));
        c->setChecked(true);
        ver->layout()->addWidget(c);
        return c;
    };
    IncluirDefectuosas = marca("IncluirDefectuosas", QStringLiteral("Incluir % Defectuosas"));
    VerOperaciones = marca("VerOperaciones", QStringLiteral("Ver Operaciones"));
    VerOpAlternativas = marca("VerOpAlternativas", QStringLiteral("Ver Operaciones Alternativas"));
    // Including defectives changes the computed figures and needs a new simulation, whereas the
    // two boxes below just hide or show rows that are already loaded.
    connect(IncluirDefectuosas, &QCheckBox::clicked, this, [this] { SimularCostos(); });
    connect(VerOperaciones, &QCheckBox::clicked, this, [this] { VerOperacionesClick(); });
    connect(VerOpAlternativas, &QCheckBox::clicked, this, [this] { Temporal->Refilter(); });

    const QList<QPair<QString, QString>> columnas = {
        {"Nivel", "Nivel"},   {"Codigo", "Código"},    {"Descripcion", "Descripción"},
        {"CantidadTiempo", "Cantd/Tiempo"}, {"Precio", "Precio"}, {"Importe", "Importe"},
        {"Observacion", "Observaciones"},   {"NumeroSecuencia", "SECU"}};
    const TRejillaConsulta rejilla = CrearRejillaConsulta(this, DefinicionSimulacion(), columnas);
    Temporal = rejilla.Temporal;
    DataSource1 = rejilla.DataSource;
    DBGrid1 = rejilla.Rejilla;
    // Operation rows have no level; alternatives and their descriptions carry "(Alt ".
    Temporal->OnFilterRecord = [this](TDataSet* ds, bool& Acepta) {
        const bool operacion = ds->FieldByName(QStringLiteral("Nivel"))->AsString().isEmpty();
        const bool alternativa = ds->FieldByName(QStringLiteral("Codigo"))->AsString().contains(QLatin1String("(Alt "));
        // A row is dropped if either box excludes it. An alternative without level therefore
        // disappears when operations are hidden, whatever the alternatives box says.
        Acepta = !((!VerOperaciones->isChecked() && operacion) || (!VerOpAlternativas->isChecked() && alternativa));
    };
    Temporal->SetFiltered(true);
    // The look is worked out from the grid row and the current list of choices, not stored in the
    // dataset, so a repaint is enough after a choice changes. Every cell in a row gets the same
    // weight and colour.
    AsignarAspectoCeldas(DBGrid1, [this](const QModelIndex& Indice) {
        const TAspectoFila a = AspectoFila(Indice.row());
        return TAspectoCeldaRejilla{{}, a.Color, a.Negrita};
    });
    layout->addWidget(DBGrid1, 1);
    PopupMenu2 = new TPopupMenu(this);
    CambiarOpAlternativa = new TMenuItem(PopupMenu2, QStringLiteral("&Sustituir la Operación por la Operación Alternativa Actual"));
    CambiarOpAlternativa->SetName(QStringLiteral("CambiarOpAlternativa"));
    CambiarOpAlternativa->OnClick = [this](QObject*) { CambiarOpAlternativaClick(); };
    PopupMenu2->Items()->Add(CambiarOpAlternativa);
    PopupMenu2->OnPopup = [this](QObject*) { PopupMenu2Popup(); };
    DBGrid1->SetPopupMenu(PopupMenu2);

    auto* totales = new QGridLayout;
    layout->addLayout(totales);
    // A TColor holds blue in its high byte, so this value is blue and not red; the colours in
    // AspectoFila are read the same way.
    const QColor azul = ColorTemaSimulacion(0xFF0000);
    // Each total uses two layout columns, title and value. Position 3, for example, puts its title
    // in column 6 and its figure in column 7.
    auto panel = [&](const char* nombre, const char* titulo, int fila, int columna) {
        totales->addWidget(new QLabel(QString::fromUtf8(titulo), this), fila, columna * 2);
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nombre));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, azul);
        l->setPalette(p);
        totales->addWidget(l, fila, columna * 2 + 1);
        return l;
    };
    PanelTiempoPreparacion = panel("PanelTiempoPreparacion", "T.Preparación", 0, 0);
    PanelTiempoEjecucion = panel("PanelTiempoEjecucion", "T.Ejecución", 0, 1);
    PanelCostoExterior = panel("PanelCostoExterior", "C.Exterior", 0, 2);
    PanelCostoTotal = panel("PanelCostoTotal", "Total", 0, 3);
    PanelCostoPreparacion = panel("PanelCostoPreparacion", "C.Preparación", 1, 0);
    PanelCostoEjecucion = panel("PanelCostoEjecucion", "C.Ejecución", 1, 1);
    PanelCostoMaterial = panel("PanelCostoMaterial", "C.Material", 1, 2);
    PanelCostoUnitario = panel("PanelCostoUnitario", "Unitario", 1, 3);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);

    TemporizadorRuta = new QTimer(this);
    TemporizadorRuta->setSingleShot(true);
    TemporizadorRuta->setInterval(400);
    connect(TemporizadorRuta, &QTimer::timeout, this, [this] { SimularCostos(); });
    // Starting a running timer restarts it, so each keystroke postpones the simulation until 400
    // ms have passed without a change. Code that sets the route text itself must block the combo's
    // signals to avoid triggering this.
    connect(CodigoRuta, &QComboBox::editTextChanged, TemporizadorRuta, qOverload<>(&QTimer::start));
}

// Watches the three editable fields without consuming events: after its own work each event still
// goes on to the base class and the control.
bool TfPRODVSUP::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // The text on entry becomes the reference for ValidarDatos, so leaving the field with the same
    // code does not query the article again.
    if (Objeto == EditCodigoArticulo && Evento->type() == QEvent::FocusIn)
        m_codigoArticuloAnt = EditCodigoArticulo->text();
    if (Objeto == EditCodigoArticulo && Evento->type() == QEvent::MouseButtonDblClick)
        BuscarDatosDBEdit(EditCodigoArticulo);
    if (Evento->type() == QEvent::FocusOut && (Objeto == EditCodigoArticulo || Objeto == EditCantidad ||
                                                Objeto == EditActividad)) {
        auto* control = static_cast<QWidget*>(Objeto);
        // The focus change is still under way during FocusOut, so the return to the field waits
        // for the event loop. Passing the control as context drops the call if the control is
        // destroyed first.
        if (!ValidarDatos(control))
            QTimer::singleShot(0, control, [control] { control->setFocus(); });
    }
    return TForm::eventFilter(Objeto, Evento);
}

// A cancelled or empty search leaves the article as it was. A found code is just written into the
// field; its description and route are loaded later, when ValidarDatos notices the difference.
void TfPRODVSUP::BuscarDatosDBEdit(QObject*)
{
    const QString codigo = ClaveBuscada(Buscar(QStringLiteral("ARTICULO"))).value(0).toString().trimmed();
    if (!codigo.isEmpty())
        EditCodigoArticulo->setText(codigo);
}

// Checks the fields in order and stops at the first failure. It also has side effects: a changed
// article that exists replaces the description and the route, and becomes the new reference code.
// An unknown article returns before any of these are touched.
bool TfPRODVSUP::ValidarDatos(QWidget* Control)
{
    if ((!Control || Control == EditCodigoArticulo) && EditCodigoArticulo->text() != m_codigoArticuloAnt) {
        const auto a = FilasProduccion(QStringLiteral("SELECT Codigo, Descripcion, LoteOptimo FROM ARTICULO WHERE Codigo = ?"),
                             {EditCodigoArticulo->text()});
        if (a.isEmpty()) {
            MensajeAviso(QStringLiteral("¡No existe el artículo!"));
            return false;
        }
        m_codigoArticuloAnt = a[0].value(0).toString();
        EditDescripcion->setText(a[0].value(1).toString());
        // A quantity already entered survives a change of article. An empty one takes the
        // article's LoteOptimo, or 1 when that is zero, so there is a quantity to cost.
        if (EditCantidad->text().isEmpty()) {
            const double lote = NumeroValor(a[0].value(2));
            EditCantidad->setText(lote == 0 ? QStringLiteral("1") : FormatoNumerico(0, lote));
        }
        const auto rutas = FilasProduccion(QStringLiteral("SELECT CodigoRuta FROM RUTA WHERE CodigoArticulo = ? ORDER BY CodigoRuta"),
                                 {m_codigoArticuloAnt});
        bool estandar = false;
        // A route with a blank code is preferred over all others. Routes blank and B give blank,
        // routes A and B give A as the first in order, and an article without routes also gives
        // blank.
        for (const QVariantList& r : rutas)
            estandar = estandar || TextoValor(r.value(0)).isEmpty();
        // Without the block, setting the text would start the route timer and run a second
        // simulation shortly after the one that called this validation.
        const QSignalBlocker bloqueo(CodigoRuta);
        CodigoRuta->setEditText(estandar || rutas.isEmpty() ? QString() : rutas[0].value(0).toString());
    }
    if ((!Control || Control == EditCantidad) && !EsNumeroValido(EditCantidad->text(), QStringLiteral("Cantidad")))
        return false;
    if ((!Control || Control == EditActividad) && !EsEnteroValido(EditActividad->text(), QStringLiteral("Actividad")))
        return false;
    return true;
}

// Clearing and refilling the combo changes its text, so the typed route is saved first and put
// back at the end. Signals stay blocked throughout, otherwise opening the list would count as a
// route change and start a simulation.
void TfPRODVSUP::CodigoRutaDropDown(QObject*)
{
    const QString texto = CodigoRuta->currentText();
    const QSignalBlocker bloqueo(CodigoRuta);
    CodigoRuta->clear();
    const auto rutas = FilasProduccion(
        QStringLiteral("SELECT CodigoRuta FROM RUTA WHERE CodigoArticulo = ? ORDER BY CodigoRuta DESC"),
        {EditCodigoArticulo->text()});
    for (const QVariantList& r : rutas)
        CodigoRuta->addItem(TextoValor(r.value(0)));
    CodigoRuta->setEditText(texto);
}

// Meant to be called after ValidarDatos(nullptr), since text that is not a whole number would turn
// into activity 0 here. ExplosionTodaEstructura and TarifaCTS are not read: each is simply the
// case where its partner is unchecked, just as the average price is what remains when neither
// other price is selected.
TOpcionesSimulacion TfPRODVSUP::Opciones() const
{
    TOpcionesSimulacion o;
    o.CodigoArticulo = EditCodigoArticulo->text();
    o.CodigoRuta = CodigoRuta->currentText();
    o.Unidades = TextoANumero(EditCantidad->text());
    o.Actividad = EditActividad->text().trimmed().toInt();
    o.PiezaConjunto = PiezaConjunto->isChecked();
    o.TarifaCVS = TarifaCVS->isChecked();
    o.Precio = UltimoPrecioCompra->isChecked() ? TPrecioMaterial::UltimoPrecioCompra
               : PrecioStandard->isChecked()   ? TPrecioMaterial::PrecioStandard
                                               : TPrecioMaterial::PrecioMedio;
    o.IncluirDefectuosas = IncluirDefectuosas->isChecked();
    o.ListaOpAlternativas = ListaOpAlternativas;
    return o;
}

// Applying starts from a clean slate and forgets the operations the user had substituted. Changing
// an option or the route keeps them, because those paths call SimularCostos directly.
void TfPRODVSUP::pbAplicarClick(QObject*)
{
    ListaOpAlternativas.clear();
    SimularCostos();
}

void TfPRODVSUP::pbSalirClick(QObject*) { close(); }

void TfPRODVSUP::SimularCostos()
{
    // A pending route change is covered by this run, so its timer is stopped to prevent a
    // duplicate.
    TemporizadorRuta->stop();
    TMDProduccion* produccion = MDProduccion();
    if (!produccion || !ValidarDatos(nullptr))
        return;
    // The result is declared outside the inner block, whose end releases the wait cursor before
    // any error message is shown.
    TResultadoSimulacion r;
    {
        TCursorEspera espera;
        TSimulacionCostos motor(produccion->Database(), produccion->AlmacenActivo(), produccion);
        motor.Confirmar = [](const QString& Pregunta) {
            QString respuesta;
            // Just an explicit SI lets the engine go ahead; any other answer counts as a refusal.
            return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
        };
        motor.Avisar = [](const QString& Aviso) { MensajeAviso(Aviso); };
        r = motor.Simular(Opciones());
    }
    // Counts runs that reached the engine, including those that end in an error, but not attempts
    // stopped by validation.
    ++m_simulaciones;
    if (!r.Error.isEmpty()) {
        MensajeError(r.Error);
        return;
    }
    // Stored after the error check, so a failed run leaves the previous rows and totals in place.
    // It must precede the two calls below, which both read it.
    m_resultado = r;
    CargarTemporal();
    MostrarTotales();
}

void TfPRODVSUP::CargarTemporal()
{
    QVector<TRecordValues> filas;
    for (const TFilaSimulacion& f : m_resultado.Filas)
        filas << ValoresSimulacion(f);
    Temporal->Cargar(DefinicionSimulacion(), filas);
    // Formats belong to the dataset's fields, so they are applied again after each load and before
    // the rows are refiltered.
    for (const char* campo : {"Cantidad", "Precio", "Importe", "TiempoPreparacion"})
        Temporal->FieldByName(QLatin1String(campo))->DisplayFormat = kFormatoSimulacion;
    Temporal->Refilter();
    DBGrid1->viewport()->update();
}

void TfPRODVSUP::MostrarTotales()
{
    const TTotalesSimulacion& t = m_resultado.Totales;
    auto poner = [](QLabel* l, double v) { l->setText(FieldText::FormatFloat(kFormatoSimulacion, v)); };
    poner(PanelTiempoPreparacion, t.TiempoPreparacion);
    poner(PanelTiempoEjecucion, t.TiempoEjecucion);
    poner(PanelCostoExterior, t.CostoExterior);
    poner(PanelCostoTotal, t.CostoTotal);
    poner(PanelCostoPreparacion, t.CostoPreparacion);
    poner(PanelCostoEjecucion, t.CostoEjecucion);
    poner(PanelCostoMaterial, t.CostoMaterial);
    // The unit cost is optional; when there is none the label is emptied so that the figure of an
    // earlier simulation does not remain.
    if (t.CostoUnitario)
        poner(PanelCostoUnitario, *t.CostoUnitario);
    else
        PanelCostoUnitario->clear();
}

void TfPRODVSUP::VerOperacionesClick(QObject*)
{
    // The alternatives box follows the operations box and is disabled while operations are hidden.
    // setChecked does not emit clicked, so the rows are refiltered once, below.
    VerOpAlternativas->setChecked(VerOperaciones->isChecked());
    VerOpAlternativas->setEnabled(VerOperaciones->isChecked());
    Temporal->Refilter();
}

const TFilaSimulacion* TfPRODVSUP::FilaVista(int Fila) const
{
    const int linea = Temporal->RowValue(DBGrid1->FilaDataSet(Fila), 0).toInt();
    if (linea < 1 || linea > m_resultado.Filas.size())
        return nullptr;
    return &m_resultado.Filas[linea - 1];
}

// Level 1 components are bold and no component gets a colour. Operations in force are green, or
// red if they are alternatives, and those that do not count are grey.
TfPRODVSUP::TAspectoFila TfPRODVSUP::AspectoFila(int Fila) const
{
    TAspectoFila a;
    const TFilaSimulacion* f = FilaVista(Fila);
    if (!f)
        return a;
    a.Negrita = f->Nivel == QLatin1String("1");
    if (!f->Nivel.isEmpty())
        return a;
    if (TSimulacionCostos::OperacionEnVigor(ListaOpAlternativas, f->CodigoArticulo, f->CodigoRuta, f->OpAlternativa,
                                            f->NumeroOperacion))
        a.Color = ColorTemaSimulacion(f->Codigo.contains(QLatin1String("(Alt ")) ? 0x0000FF : 0x008000);
    else
        a.Color = ColorTemaSimulacion(0xC0C0C0);
    return a;
}

void TfPRODVSUP::PopupMenu2Popup(QObject*)
{
    const TFilaSimulacion* f = FilaVista(DBGrid1->FilaVistaActual());
    // The item is enabled just for rows that identify an operation: no level, sequence 0, and both
    // a code and an operation number. A description or component row, or no current row, disables
    // it.
    CambiarOpAlternativa->SetEnabled(f && f->NumeroSecuencia == 0 && f->Nivel.isEmpty() && !f->Codigo.isEmpty() &&
                                     !f->NumeroOperacion.isEmpty());
}

void TfPRODVSUP::CambiarOpAlternativaClick(QObject*)
{
    const TFilaSimulacion* f = FilaVista(DBGrid1->FilaVistaActual());
    if (!f)
        return;
    // Earlier choices stay in the list and the newest goes in front. Article A1 with a blank
    // route, operation 10 and alternative 2 gives "A1||10|2"; the empty part must remain so the
    // fields keep their places.
    ListaOpAlternativas.prepend(f->CodigoArticulo + "|" + f->CodigoRuta + "|" + f->NumeroOperacion + "|" +
                                f->OpAlternativa);
    CalcularTotales();
}

// Reuses the exploded rows and replaces just the totals, with the quantity now in the field and
// the current choices. The rows themselves do not change, but their colours depend on the choices,
// hence the repaint.
void TfPRODVSUP::CalcularTotales()
{
    TMDProduccion* produccion = MDProduccion();
    if (!produccion)
        return;
    TSimulacionCostos motor(produccion->Database(), produccion->AlmacenActivo(), produccion);
    m_resultado.Totales = motor.Totales(m_resultado.Filas, TextoANumero(EditCantidad->text()), ListaOpAlternativas);
    MostrarTotales();
    DBGrid1->viewport()->update();
}
