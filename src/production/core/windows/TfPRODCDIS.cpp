/*
 * Shows the availability of an article's components for a route and a quantity, and can raise a
 * purchase order for the line chosen. Leaving a field validates it, and Aplicar checks the route
 * and then calculates. The result is held twice: in m_resultado, which the colouring and the
 * purchase order read, and in Temporal, which feeds the grid, the detail menu and the printed
 * list. Both have to hold the same rows in the same order, because a grid row is turned into an
 * index into m_resultado.
 */
#include "production/core/windows/TfPRODCDIS.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "production/core/AccionesOrdenFabricacion.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/windows/RejillasConsulta.h"
#include "purchasing/orders/TMDCompras.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

const QString kFormatoDisponibilidad = QStringLiteral("#,###.##");
// Position of CantidadDisponible in the column list of the constructor, counted from 0. Inserting
// a column before it there means raising this number, or another column gets the colour.
constexpr int kColumnaDisponible = 3;

// The sixteen fields of the in-memory table. Order matters: ValoresDisponibilidad supplies its
// values by position, not by name.
QVector<TFieldDef> DefinicionDisponibilidad()
{
    return {{QStringLiteral("NumeroLinea"), ftInteger, 0},
            {QStringLiteral("CodigoArticulo"), ftString, 30},
            {QStringLiteral("CodigoRuta"), ftString, 10},
            {QStringLiteral("DescripcionArticulo"), ftString, 40},
            {QStringLiteral("Cantidad"), ftFloat, 0},
            {QStringLiteral("StockExistencias"), ftFloat, 0},
            {QStringLiteral("CantidadPendienteEnviar"), ftFloat, 0},
            {QStringLiteral("DocPendienteEnviar"), ftMemo, 10},
            {QStringLiteral("CantidadPendienteRecibir"), ftFloat, 0},
            {QStringLiteral("DocPendienteRecibir"), ftMemo, 10},
            {QStringLiteral("ReservadoFabricacion"), ftFloat, 0},
            {QStringLiteral("DocReservadoFabricacion"), ftMemo, 10},
            {QStringLiteral("PendienteFabricar"), ftFloat, 0},
            {QStringLiteral("DocPendienteFabricar"), ftMemo, 10},
            {QStringLiteral("CantidadDisponible"), ftFloat, 0},
            {QStringLiteral("CantidadNecesaria"), ftFloat, 0}};
}

// One record in the order of DefinicionDisponibilidad. A field added, removed or moved there needs
// the same change here, or values land in the wrong columns.
TRecordValues ValoresDisponibilidad(const TFilaDisponibilidad& f)
{
    return {f.NumeroLinea,
            f.CodigoArticulo,
            f.CodigoRuta,
            f.DescripcionArticulo,
            f.Cantidad,
            f.StockExistencias,
            f.CantidadPendienteEnviar,
            f.DocPendienteEnviar,
            f.CantidadPendienteRecibir,
            f.DocPendienteRecibir,
            f.ReservadoFabricacion,
            f.DocReservadoFabricacion,
            f.PendienteFabricar,
            f.DocPendienteFabricar,
            f.CantidadDisponible,
            f.CantidadNecesaria};
}

} // namespace

TfPRODCDIS::TfPRODCDIS(QWidget* Padre) : TForm(Padre)
{
    // Name() is passed to the calls that apply, save and delete the grid layout, so it has to be
    // set before them, and another name would no longer refer to the layouts users have saved.
    SetName(QStringLiteral("fPRODCDIS"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGridLayout;
    layout->addLayout(panel);
    // Places a field on row 0 with its label in the cell to the left, so a labelled field needs a
    // column of 1 or more. The description passes no label, because the cell to its left holds the
    // article.
    auto edit = [&](const char* nombre, const char* etiqueta, int columna, bool soloLectura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(soloLectura);
        if (etiqueta)
            panel->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), 0, columna - 1);
        panel->addWidget(e, 0, columna);
        return e;
    };
    EditCodigoArticulo = edit("EditCodigoArticulo", "Artículo", 1, false);
    EditCodigoArticulo->setMaxLength(30);
    EditDescripcionArticulo = edit("EditDescripcionArticulo", nullptr, 2, true);
    panel->addWidget(new QLabel(QStringLiteral("Ruta"), this), 0, 3);
    EditCodigoRuta = new QComboBox(this);
    EditCodigoRuta->setObjectName(QStringLiteral("EditCodigoRuta"));
    // Editable so that a route can be typed, or set by a caller, before the list has been filled.
    EditCodigoRuta->setEditable(true);
    panel->addWidget(EditCodigoRuta, 0, 4);
    EditCantidad = edit("EditCantidad", "Cantidad", 6, false);
    ExplosionarEstructura = new QCheckBox(QStringLiteral("Por Explosión de Toda la Estructura"), this);
    ExplosionarEstructura->setObjectName(QStringLiteral("ExplosionarEstructura"));
    panel->addWidget(ExplosionarEstructura, 1, 1, 1, 2);
    auto boton = [&](const char* nombre, const QString& texto, const QString& ayuda, int columna) {
        auto* b = new TButton(this, texto);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(ayuda);
        panel->addWidget(b, 1, columna);
        return b;
    };
    pbAplicar = boton("pbAplicar", QStringLiteral("&Aplicar"), QStringLiteral("Aplicar el rango seleccionado"), 3);
    pbGenerar2_PedidoDeComprasAProveedor =
        boton("pbGenerar2_PedidoDeComprasAProveedor", QStringLiteral("Pedido"),
              QStringLiteral("Generar un Pedido de Compra a Proveedor de la línea indicada"), 4);
    pbImprimir = boton("pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Listado Programable de la consulta actual"), 5);
    pbSalir = boton("pbSalir", QStringLiteral("&Salir"), {}, 6);
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbGenerar2_PedidoDeComprasAProveedor, &QPushButton::clicked, this,
            [this] { pbGenerar2_PedidoDeComprasAProveedorClick(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    for (QWidget* e : {static_cast<QWidget*>(EditCodigoArticulo), static_cast<QWidget*>(EditCodigoRuta),
                       static_cast<QWidget*>(EditCantidad)})
        e->installEventFilter(this);
    // Double clicks on an editable combo reach its inner line edit, while the loss of focus is
    // watched on the combo itself, so both need the filter.
    EditCodigoRuta->lineEdit()->installEventFilter(this);
    // Held in a member so that it can be replaced. The answer is read as a list of keys: the
    // article first and, for RUTA, the route second.
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    // Enter moves on as Tab, and the framework's standard keys (F2 the record search).
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);

    // The order here sets the column numbers, on which kColumnaDisponible depends.
    const QList<QPair<QString, QString>> columnas = {
        {"CodigoArticulo", "Componente"},        {"DescripcionArticulo", "Descripción"},
        {"Cantidad", "Cantidad"},                {"CantidadDisponible", "Disponible"},
        {"CantidadNecesaria", "Necesidad"},      {"StockExistencias", "Existencias"},
        {"PendienteFabricar", "Pte.Fabric."},    {"CantidadPendienteRecibir", "Pte.Recibir"},
        {"ReservadoFabricacion", "Reservado"},   {"CantidadPendienteEnviar", "Pte.Enviar"}};
    const TRejillaConsulta rejilla = CrearRejillaConsulta(this, DefinicionDisponibilidad(), columnas);
    Temporal = rejilla.Temporal;
    DataSource1 = rejilla.DataSource;
    DBGrid1 = rejilla.Rejilla;
    // Asked for each cell as the grid is drawn, so the colour follows the current m_resultado and
    // is not stored with the row.
    AsignarAspectoCeldas(DBGrid1, [this](const QModelIndex& Indice) {
        TAspectoCeldaRejilla a;
        if (Indice.column() == kColumnaDisponible)
            a.Color = ColorDisponible(Indice.row());
        return a;
    });
    layout->addWidget(DBGrid1, 1);
    // Needs DBGrid1, because the menu is attached to it.
    CrearMenuDetalle();
    // The user's own column layout, kept between sessions.
    if (ModuloDatos)
        ModuloDatos->AplicarConfiguracionGrid(Name(), DBGrid1);
    OnClose = [this](QObject*, TCloseAction& Action) {
        if (ModuloDatos)
            ModuloDatos->GuardarConfiguracionGrid(Name(), DBGrid1);
        Action = TCloseAction::caFree;
    };
}

// Builds the grid's context menu from a table that pairs a text with a TMDAlmacen method, so
// another detail view takes just one more row. The last item, outside the table, deletes the
// stored grid layout.
void TfPRODCDIS::CrearMenuDetalle()
{
    PopupMenu1 = new TPopupMenu(this);
    const struct
    {
        const char* texto;
        void (TMDAlmacen::*detalle)(const QString&);
    } detalles[] = {
        {"Ver Detalle de la Cantidad Pendiente de Fabricar", &TMDAlmacen::VerDetalleCantidadPendienteFabricar},
        {"Ver Detalle de la Cantidad Pendiente de Recibir", &TMDAlmacen::VerDetalleCantidadPendienteRecibir},
        {"Ver Detalle de la Cantidad Reservada en Fabricación", &TMDAlmacen::VerDetalleCantidadReservadaFabricacion},
        {"Ver Detalle de la Cantidad Pendiente de Enviar", &TMDAlmacen::VerDetalleCantidadPendienteEnviar},
    };
    for (const auto& d : detalles) {
        auto* item = new TMenuItem(PopupMenu1, QString::fromUtf8(d.texto));
        // Copied because d refers to an array that is gone once this method returns, while the
        // click comes later.
        const auto detalle = d.detalle;
        item->OnClick = [this, detalle](QObject*) {
            // The modules are looked up at each click and not captured, so the item does nothing
            // when there is no stock module at that moment, or no row to ask about.
            TMDProduccion* produccion = MDProduccion();
            TMDAlmacen* almacen = produccion ? produccion->AlmacenActivo() : nullptr;
            if (!almacen || !Temporal->Active() || Temporal->IsEmpty())
                return;
            const QString articulo = Temporal->FieldByName(QStringLiteral("CodigoArticulo"))->AsString();
            if (!articulo.isEmpty())
                (almacen->*detalle)(articulo);
        };
        PopupMenu1->Items()->Add(item);
    }
    auto* restaurar = new TMenuItem(PopupMenu1, QStringLiteral("&Restaurar Configuración Original Rejilla"));
    restaurar->OnClick = [this](QObject*) {
        if (ModuloDatos)
            ModuloDatos->EliminarConfiguracionGrid(Name(), DBGrid1);
    };
    PopupMenu1->Items()->Add(restaurar);
    PopupMenu1->AsignarA(DBGrid1);
}

// The links are cut from the grid inwards while grid, source and dataset still exist, so that
// destroying one later does not notify another through them.
TfPRODCDIS::~TfPRODCDIS()
{
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

QString TfPRODCDIS::CodigoArticulo() const { return EditCodigoArticulo->text(); }
// Just fills the text. Validation runs when a field loses the focus, so after this call the
// description and the list of routes are still those of before; CalcularDisponibilidad reads the
// description again for this reason.
void TfPRODCDIS::SetCodigoArticulo(const QString& v) { EditCodigoArticulo->setText(v); }
QString TfPRODCDIS::CodigoRuta() const { return EditCodigoRuta->currentText(); }
// Sets the text without looking for it in the list, so it works while the list is empty. Set it
// after the article: leaving the article field empties the route.
void TfPRODCDIS::SetCodigoRuta(const QString& v) { EditCodigoRuta->setEditText(v); }
QString TfPRODCDIS::Cantidad() const { return EditCantidad->text(); }
void TfPRODCDIS::SetCantidad(const QString& v) { EditCantidad->setText(v); }

// Handles the double click that opens the search and the loss of focus that validates. The event
// goes on to the base class in both cases, so the controls still behave as usual.
bool TfPRODCDIS::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Evento->type() == QEvent::MouseButtonDblClick &&
        (Objeto == EditCodigoArticulo || Objeto == EditCodigoRuta->lineEdit()))
        BuscarDatosDBEdit(Objeto == EditCodigoArticulo ? static_cast<QObject*>(EditCodigoArticulo) : EditCodigoRuta);
    if (Evento->type() == QEvent::FocusOut &&
        (Objeto == EditCodigoArticulo || Objeto == EditCodigoRuta || Objeto == EditCantidad)) {
        auto* control = static_cast<QWidget*>(Objeto);
        // The focus is moving while this event is handled, so giving it back waits for the next
        // turn of the event loop. The control is also the timer's context, so the call is dropped
        // if the control has been destroyed by then.
        if (!ValidacionDatos(control))
            QTimer::singleShot(0, control, [control] { control->setFocus(); });
    }
    return TForm::eventFilter(Objeto, Evento);
}

// Anything that is not the route combo or a part of it searches articles, a null sender included.
// A route search fills both fields, since a route belongs to an article; an article search leaves
// the route text as it is. An empty answer changes nothing.
void TfPRODCDIS::BuscarDatosDBEdit(QObject* Sender)
{
    // The routing combo or its line edit (the framework's F2 passes the control with the focus).
    const auto* control = qobject_cast<const QWidget*>(Sender);
    const bool ruta = control && (control == EditCodigoRuta || EditCodigoRuta->isAncestorOf(control));
    const QVariantList claves = Buscar(ruta ? QStringLiteral("RUTA") : QStringLiteral("ARTICULO")).toList();
    if (claves.isEmpty())
        return;
    EditCodigoArticulo->setText(claves.value(0).toString().trimmed());
    if (ruta)
        EditCodigoRuta->setEditText(claves.value(1).toString().trimmed());
}

// Checks one field as it is left or, with a null Control, the pair of article and route before
// calculating. The quantity passes unchecked. Qt has already recorded the new focus widget when
// FocusOut arrives, which is what lets the test for Salir work.
bool TfPRODCDIS::ValidacionDatos(QWidget* Control)
{
    // Leaving towards "Salir" checks nothing.
    if (QApplication::focusWidget() == pbSalir)
        return true;
    // Leaving the article loads its description and its routes and empties the route chosen
    // before, which belonged to the previous contents of the field.
    if (Control == EditCodigoArticulo) {
        if (!ArticuloConsulta(CodigoArticulo(), EditDescripcionArticulo))
            return false;
        // Keeps the combo from signalling a change for each step while its list is rebuilt.
        const QSignalBlocker bloqueo(EditCodigoRuta);
        EditCodigoRuta->clear();
        for (const QVariantList& r : FilasProduccion(QStringLiteral("SELECT CodigoRuta FROM RUTA WHERE CodigoArticulo = ? ORDER BY "
                                                          "CodigoRuta"),
                                           {CodigoArticulo()}))
            EditCodigoRuta->addItem(r.value(0).toString());
        // Adding the first item to an empty combo selects it and writes it into the edit field;
        // this empties it again, so the user has to choose a route.
        EditCodigoRuta->setEditText(QString());
        return true;
    }
    if (!Control || Control == EditCodigoRuta) {
        // Both codes have to match one row of RUTA, so this also catches an article that does not
        // exist. An empty route is looked up like any other.
        if (FilasProduccion(QStringLiteral("SELECT CodigoRuta FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                  {CodigoArticulo(), CodigoRuta()})
                .isEmpty()) {
            MensajeAviso(QStringLiteral("¡La Ruta no existe!"));
            return false;
        }
    }
    return true;
}

void TfPRODCDIS::pbAplicarClick(QObject*)
{
    // The null control asks for the check of article and route together, which is needed because a
    // caller may have set them without passing through the fields.
    if (ValidacionDatos(nullptr))
        CalcularDisponibilidad();
}

// Runs the calculation and reloads the grid. Without a stock module it returns early and the
// previous result stays on screen.
void TfPRODCDIS::CalcularDisponibilidad()
{
    TMDProduccion* produccion = MDProduccion();
    TMDAlmacen* almacen = produccion ? produccion->AlmacenActivo() : nullptr;
    if (!almacen)
        return;
    TCursorEspera espera;
    const auto a = FilasProduccion(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo()});
    EditDescripcionArticulo->setText(a.isEmpty() ? QString() : a[0].value(0).toString());
    // The leading :: picks the free function; without it the name would resolve to this method.
    // The quantity is handed over as the text typed.
    m_resultado = ::CalcularDisponibilidad(*almacen, CodigoArticulo(), CodigoRuta(), Cantidad(),
                                           ExplosionarEstructura->isChecked());
    QVector<TRecordValues> filas;
    for (const TFilaDisponibilidad& f : m_resultado.Filas)
        filas << ValoresDisponibilidad(f);
    // Loaded in the order of m_resultado.Filas, on which the row lookups rely. The display format
    // is set on the fields after the load, for the ftFloat ones just listed in the definition.
    Temporal->Cargar(DefinicionDisponibilidad(), filas);
    for (const TFieldDef& d : DefinicionDisponibilidad())
        if (d.dataType == ftFloat)
            Temporal->FieldByName(d.name)->DisplayFormat = kFormatoDisponibilidad;
    DBGrid1->viewport()->update();
}

// Red for a negative availability: -5 is coloured, while 0 and above return an invalid QColor,
// meaning no colour of its own. The row on screen is first converted to the dataset's row, the one
// that indexes m_resultado.
QColor TfPRODCDIS::ColorDisponible(int FilaVista) const
{
    const int fila = DBGrid1->FilaDataSet(FilaVista);
    if (fila < 0 || fila >= m_resultado.Filas.size() || m_resultado.Filas[fila].CantidadDisponible >= 0)
        return {};
    // A TColor keeps red in its lowest byte, so 0x0000FF is red and not blue.
    return QColorDeTColor(TemaAplicacion().GetBetterColor(0x0000FF), TemaAplicacion().Paleta);
}

// Orders the missing quantity of the current line. The checks run from the line to the user's
// permission and then the confirmation, so nobody is asked about an order that would be refused
// anyway.
void TfPRODCDIS::pbGenerar2_PedidoDeComprasAProveedorClick(QObject*)
{
    const int fila = DBGrid1->FilaDataSet(DBGrid1->FilaVistaActual());
    // A need of 12 goes on and orders 12; a need of 0, or no current row, ends here without a
    // message.
    if (fila < 0 || fila >= m_resultado.Filas.size() || m_resultado.Filas[fila].CantidadNecesaria <= 0)
        return;
    // An enquiry writes purchase orders only for users who may enter them.
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                             TAccionesOrdenFabricacion::kProgramaPedidosCompra))
        return;
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿Está seguro de generar un Pedido de Compras de la línea indicada?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    TMDProduccion* produccion = MDProduccion();
    std::unique_ptr<TMDCompras> propias;
    TMDCompras* compras = MDCompras();
    // Uses the purchasing module already open if there is one. Otherwise a temporary one is made
    // on the production database, and propias destroys it when the method returns.
    if (!compras) {
        propias = std::make_unique<TMDCompras>(produccion->Database());
        compras = propias.get();
    }
    TMDCompras::TPeticionPedidoCompras peticion;
    peticion.CodigoArticulo = m_resultado.Filas[fila].CodigoArticulo;
    // The need calculated for the line, not its Cantidad.
    peticion.Cantidad = m_resultado.Filas[fila].CantidadNecesaria;
    const int numero = compras->GeneraPedidoCompras(peticion).NumeroPedido;
    // Number 0 means no order was generated, so the question about printing is skipped.
    if (numero == 0 ||
        MensajeConfirmacion(QStringLiteral("¿Desea imprimir ahora el documento de pedido correspondiente?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI") ||
        !TRegistroClases::Instance().TieneVentana(QStringLiteral("TfCCOMLDOC")))
        return;
    if (TForm* listado = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCCOMLDOC"), nullptr)) {
        const QVariantMap preset = TAccionesOrdenFabricacion::PresetListadoPedido(numero);
        // The preset is handed over as Qt properties by name, so this code needs no header of the
        // listing window. They are set before show() so that the window appears with them in
        // place.
        for (auto it = preset.cbegin(); it != preset.cend(); ++it)
            listado->setProperty(it.key().toUtf8().constData(), it.value());
        listado->show();
    }
}

void TfPRODCDIS::pbImprimirClick(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->ListadoProgramableDataSet(Temporal, QStringLiteral("C.Disponibilidad"));
}

void TfPRODCDIS::pbSalirClick(QObject*) { close(); }
