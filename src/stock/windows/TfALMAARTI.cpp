/*
 * Builds and runs the article master window: a button bar, tabbed pages with bound edits and
 * detail grids, and the actions started from them. The constructor builds it in a fixed order;
 * afterwards RegistroCambiado() narrows the detail tables to the current article. Page-specific
 * calculated fields are worked out for the visible page, so a page change in browse state
 * refreshes the table. Field exits and the row check share ValidarDatosArticulo(), which gives the
 * rules a copy of the row and writes back what they changed. Movements, duplication and enquiries
 * start from Codigo() and stop when it is empty.
 */
#include "stock/windows/TfALMAARTI.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/PanelFoto.h"
#include "core/dialogs/masters/SeleccionMultipleGA.h"
#include "stock/ReglasArticulo.h"
#include "stock/TMDAlmacen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// Besides naming the master table, this text is the NombreTabla half of the key in GRANTAB and
// SPECTECD, so changing it would cut articles off from those rows.
const QString kTabla = QStringLiteral("ARTICULO");

// The enquiries of other areas: entry, program title, window, whether it takes the last-year
// range (and the names of its date edits). The article goes into a line edit, or as the key of
// a look-up combo (then a route control named is emptied and the window's way in is the
// article's choice, not pbAplicarClick).
struct TConsulta {
    // The text shown in the combo, and also the key AbrirConsulta() searches by, so it must match
    // the literals passed by the header buttons letter for letter.
    const char* entrada;
    // The name the user's access is checked against. It can differ from the entry: "Consulta de
    // Detalle de Albaranes a Cliente" is checked as "Consulta de Albaranes".
    const char* titulo;
    // Name in the class registry; an entry whose class is not registered is neither listed nor
    // opened.
    const char* clase;
    const char* desde; // edits of the article range ("" : EditCodigoArticulo)
    const char* hasta;
    const char* desdeFecha; // edits of the date range ("" : none)
    const char* hastaFecha;
    // The rows below are filled by position, and those that stop after seven values take the
    // defaults of these last two fields. A new field therefore belongs at the end, with a default
    // of its own.
    const char* ruta = "";
    const char* operacion = "pbAplicarClick";
};
// The order of the rows is the order of the entries in the combo. The texts carry accents and are
// read as UTF-8 wherever they are used.
const TConsulta kConsultas[] = {
    {"Seguimiento de Artículos", "Seguimiento de Artículos", "TfALMASART", "EditCodigoArticulo", "",
     "EditDesdeFecha", "EditHastaFecha"},
    {"Consulta de Existencias", "Consulta de Existencias", "TfALMACEXI", "EditDesdeArticulo",
     "EditHastaArticulo", "", ""},
    {"Consulta de Detalle de Ofertas a Cliente", "Consulta de Detalle de Ofertas a Cliente",
     "TfOCLIDOFE", "EditDesdeArticulo", "EditHastaArticulo", "EditDesdeFOferta", "EditHastaFOferta"},
    {"Consulta de Detalle de Pedidos de Cliente", "Consulta de Pedidos de Cliente", "TfPEDIDPED",
     "EditDesdeArticulo", "EditHastaArticulo", "EditDesdeFecha", "EditHastaFecha"},
    {"Consulta de Detalle de Albaranes a Cliente", "Consulta de Albaranes", "TfFACTDALB",
     "EditDesdeArticulo", "EditHastaArticulo", "EditDesdeFAlbaran", "EditHastaFAlbaran"},
    {"Consulta de Detalle de Ofertas de Proveedor", "Consulta de Detalle de Ofertas de Proveedor",
     "TfOPRODOFE", "EditDesdeArticulo", "EditHastaArticulo", "EditDesdeFOferta", "EditHastaFOferta"},
    {"Consulta de Detalle de Pedidos a Proveedor", "Consulta de Detalle de Pedidos a Proveedor",
     "TfCCOMDPED", "EditDesdeArticulo", "EditHastaArticulo", "EditDesdeFecha", "EditHastaFecha"},
    {"Consulta de Detalle de Entradas de Proveedor", "Consulta de Entradas de Proveedor",
     "TfCCOMCREC", "DesdeArticulo", "HastaArticulo", "DesdeFecha", "HastaFecha"},
    {"Simulación de Costos por Pantalla", "Simulación de Costos por Pantalla", "TfPRODVSUP",
     "EditCodigoArticulo", "", "", ""},
    {"Consulta de Disponibilidad de Componentes", "Consulta de Disponibilidad de Componentes",
     "TfPRODCDIS", "EditCodigoArticulo", "", "", ""},
    {"Operaciones en Curso por Artículo", "Operaciones en Curso por Artículo", "TfPRODOFAR",
     "EditCodigoArticulo", "", "", ""},
    {"Arbol de Componentes por Explosión", "Arbol de Componentes por Explosión", "TfPRODOEXP",
     "EditCodigoArticulo", "", "", "", "EditCodigoRuta", "EditCodigoArticuloClick"},
    {"Arbol de Componentes por Implosión", "Arbol de Componentes por Implosión", "TfPRODOIMP",
     "EditCodigoArticulo", "", "", "", "EditCodigoRuta", "EditCodigoArticuloClick"},
};
// Has no row in kConsultas because it opens a dashboard instead of a registered window;
// AbrirConsulta() handles it before searching the table.
const char* const kCentroControl = "Centro de Control";

// The warning headers of the memo's popup menu: (item, caption, header).
const char* const kAvisos[][3] = {
    {"InsertarAvisoPedidoCliente", "Insertar Aviso de Pedido de &Cliente", "Aviso de Pedido de Cliente:"},
    {"InsertarAvisoAlbaran", "Insertar Aviso de &Albarán", "Aviso de Albarán:"},
    {"InsertarAvisoOferta", "Insertar Aviso de &Oferta", "Aviso de Oferta:"},
    {"InsertarAvisoOfertaProveedor", "Insertar Aviso de O&ferta de Proveedor", "Aviso de Oferta de Proveedor:"},
    {"InsertarAvisoSolicitudMaterial", "Insertar Aviso de Solicitud de &Material", "Aviso de Solicitud de Material:"},
    {"InsertarAvisoPedidoProveedor", "Insertar Aviso de &Pedido a Proveedor", "Aviso de Pedido a Proveedor:"},
    {"InsertarAvisoRecepcion", "Insertar Aviso de &Recepción", "Aviso de Recepción:"},
    {"InsertarAvisoLanzamiento", "Insertar Aviso de &Lanzamiento de Ordenes", "Aviso de Lanzamiento de OF:"},
    {"InsertarAvisoSGAPicking", "Insertar Aviso de &Picking (SGA)", "Aviso de Picking (SGA):"},
    {"InsertarAvisoSGAExpedicion", "Insertar Aviso de &Expedición (SGA)", "Aviso de Expedición (SGA):"},
    {"InsertarAvisoSGARecepcion", "Insertar Aviso de &Recepción (SGA)", "Aviso de Recepción (SGA):"},
    {"InsertarAvisoSGAStockage", "Insertar Aviso de &Stockage (SGA)", "Aviso de Stockage (SGA):"},
};

// Each row holds the stem of the panel names and the visible caption. The order must stay equal to
// that of the filas array in CalcularPanelesStock(), which pairs the two by index.
const char* const kFilasStock[][2] = {{"PendienteEnviar", "Pendiente Enviar"},
                                      {"PendienteRecibir", "Pendiente Recibir"},
                                      {"ReservadoFabricacion", "Reservado Fabricación"},
                                      {"PendienteFabricacion", "Pendiente Fabricar"},
                                      {"Disponible", "Disponible"}};

// Two decimals with grouped thousands, then a space that keeps the digits off the right edge of
// the right-aligned panels.
QString FormatoCantidad(double v)
{
    return FieldText::FormatFloat(QStringLiteral("#,##0.00"), v) + QLatin1Char(' ');
}
} // namespace

// The movement dialog is held in an assignable function, so another way of asking can take its
// place. It receives the field definitions and the starting values and returns the answer as text;
// GenerarMovimiento() does nothing if the function is empty.
std::function<QString(const QString&, const QString&)> TfALMAARTI::PedirMovimiento =
    [](const QString& Parametros, const QString& Valores) {
        return MantenimientoRegistro(Parametros, Valores);
    };

// The order of the calls matters: the pages and the calculated fields exist before Iniciar(), and
// the page-change handler is connected last, so adding pages during construction does not set it
// off.
TfALMAARTI::TfALMAARTI(QWidget* parent)
    : TfMaestroFicha(QStringLiteral("TfALMAARTI"), kTabla, TTipoClave::Texto, parent)
{
    setObjectName(QStringLiteral("fALMAARTI"));
    // The inherited name edit is reused for the description: both pointers lead to the same
    // control, now renamed and bound to Descripcion.
    EditDescripcion = EditNombre;
    EditDescripcion->SetName(QStringLiteral("EditDescripcion"));
    EditDescripcion->SetDataField(QStringLiteral("Descripcion"));
    CrearCabecera();
    CrearPaginas();
    CrearEnlaces();
    CrearBusquedas();
    CrearCamposCalculados();
    Iniciar();
    SetCaption(QStringLiteral("Maestro de Artículos"));
    // CalcularCampos() fills only the groups of the visible page, so the row has to be read again
    // when another page comes up. During an edit or insert nothing is refreshed, and the new page
    // keeps the values it had.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (Table1->Active() && Estado() == TEstadoMaestro::Consulta) {
            Table1->Refresh();
            RegistroCambiado();
        }
    });
    // Brings the detail tables and the panels to the first record shown.
    RegistroCambiado();
}

// The shared module wins whenever it exists. Otherwise the window creates one on first use, on its
// own table's database, and keeps it as m_almacen with the window as owner. The choice is made
// again at each call.
TMDAlmacen& TfALMAARTI::ModuloAlmacen()
{
    if (TMDAlmacen* global = MDAlmacen())
        return *global;
    if (!m_almacen)
        m_almacen = new TMDAlmacen(this, Table1->Database());
    return *m_almacen;
}

// The empty text stands for "no current article", both with the table closed and with no rows;
// callers test for it before acting.
QString TfALMAARTI::Codigo() const
{
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(CampoClave)->AsString()
                                                  : QString();
}

// Runs a query with one parameter and returns the first column of the first row as text. No
// connection, a failed query, no rows and a NULL all give the empty text, so callers cannot tell
// them apart. Callers that add 1 to a MAX rely on this: empty converts to 0 and the first number
// is 1.
QString TfALMAARTI::ValorSQL(const QString& Sql, const QVariant& Parametro) const
{
    TSqlConnection* c = Table1->Conexion();
    const TSqlResult r = c ? c->Execute(Sql, {Parametro}) : TSqlResult{};
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
}

// ---- building ----

void TfALMAARTI::CrearCabecera()
{
    auto* barra = new QHBoxLayout;
    // Creates one button, stores it in the member passed by reference, wires its click and appends
    // it to the bar, so the order of the calls is the order on screen.
    const auto boton = [&](QPushButton*& b, const char* nombre, const char* texto,
                           const char* pista, std::function<void()> accion) {
        b = new TButton(Cuerpo(), QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(pista));
        connect(b, &QPushButton::clicked, this, accion);
        barra->addWidget(b);
    };
    boton(pbGenerar_MovimientoEC, "pbGenerar_MovimientoEC", "EC",
          "Generar un Movimiento de Entrada de Compras del artículo actual",
          [this] { pbGenerar_MovimientoECClick(); });
    boton(pbGenerar2_MovimientoI, "pbGenerar2_MovimientoI", "I",
          "Generar un Movimiento de Inventario del artículo actual",
          [this] { pbGenerar2_MovimientoIClick(); });
    boton(pbConsultar_Seguimiento, "pbConsultar_Seguimiento", "Seguimiento",
          "Seguimiento del Artículo", [this] { AbrirConsulta(QStringLiteral("Seguimiento de Artículos")); });
    boton(pbConsultar2_Existencias, "pbConsultar2_Existencias", "Existencias",
          "Consulta de Existencias", [this] { AbrirConsulta(QStringLiteral("Consulta de Existencias")); });
    boton(pbDuplicar, "pbDuplicar", "Duplicar", "Duplicar el Artículo actual en otro nuevo",
          [this] { pbDuplicarClick(); });
    boton(pbImprimir, "pbImprimir", "Imprimir", "Imprimir la ficha del artículo",
          [this] { pbImprimirClick(); });
    boton(pbBuscar_BusquedaEspecial, "pbBuscar_BusquedaEspecial", "Buscar",
          "Buscar el artículo por cualquier código (Ctrl+B)",
          [this] { pbBuscar_BusquedaEspecialClick(); });
    pbBuscar_BusquedaEspecial->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    barra->addWidget(new QLabel(QStringLiteral("Consultas"), Cuerpo()));
    cbAccesoConsultas = new QComboBox(Cuerpo());
    cbAccesoConsultas->setObjectName(QStringLiteral("cbAccesoConsultas"));
    // The list is taken once, while the window is being built; a class registered later does not
    // appear in this window.
    cbAccesoConsultas->addItems(ConsultasDisponibles());
    barra->addWidget(cbAccesoConsultas);
    boton(pbIrAConsulta, "pbIrAConsulta", "Ir", "Ir a la consulta seleccionada",
          [this] { pbIrAConsultaClick(); });
    barra->addStretch();
    // Puts the bar above whatever the base class placed in the body. The cast is unchecked, so the
    // body's layout has to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->insertLayout(0, barra);
}

// The table is left closed; RegistroCambiado() opens it the first time it sets the range. The name
// is set here because NuevaRejilla() builds the data source's name from it.
TXOQTable* TfALMAARTI::NuevaTablaDetalle(const QString& Nombre, const QString& Tabla)
{
    auto* t = new TXOQTable(this);
    t->SetName(Nombre);
    t->SetTableName(NombreTablaReal(Tabla));
    return t;
}

// Links table, data source and grid and adds the grid to the page as a row of its own. Each column
// pair is a field name, plain ASCII, and a caption, read as UTF-8 for its accents. Calculated
// fields named here must have been added to the table's dataset by the caller.
TXOQDBGrid* TfALMAARTI::NuevaRejilla(
    const QString& Nombre, TXOQTable* Tabla, QFormLayout* Pagina,
    std::initializer_list<std::pair<const char*, const char*>> Columnas)
{
    auto* ds = new TXOQDataSource(this);
    ds->setObjectName(QStringLiteral("DS") + Tabla->Name());
    ds->SetTabla(Tabla);
    ds->AutoEdit = true;
    auto* grid = new TXOQDBGrid(Cuerpo());
    grid->setObjectName(Nombre);
    grid->setToolTip(QStringLiteral("Pulsar FLECHA ABAJO para agregar registros aquí"));
    for (const auto& [campo, titulo] : Columnas) {
        TColumn* c = grid->Columns.Add();
        c->FieldName = QString::fromLatin1(campo);
        c->Title.Caption = QString::fromUtf8(titulo);
    }
    grid->SetDataSource(ds);
    Pagina->addRow(grid);
    return grid;
}

// Page object names are working keys: CalcularCampos() and RegistroCambiado() compare them with
// the current page, so renaming a page here stops its figures from being computed. Pages for
// warehouses, lots, versions and locations are built only when their parameter is exactly "SI".
void TfALMAARTI::CrearPaginas()
{
    const TParametrosAlmacen& p = ModuloAlmacen().Parametros();
    const auto si = [](const QString& v) { return v == QLatin1String("SI"); };

    QFormLayout* general = NuevaPagina(QStringLiteral("PaginaGeneral"), QStringLiteral("General"));
    NuevosEdits(general, {{"CodigoAlternativo", "Código Alternativo"}, {"CodigoEAN", "Código EAN"},
                          {"NumeroPlano", "Número Plano"}, {"Version", "Versión"},
                          {"TipoIVA", "Tipo I.V.A."}, {"UnidadMedida", "Unidad de Medida"},
                          {"Ubicacion", "Ubicación"}});
    // The edits are found by the name "Edit" plus the field. On leaving one, its name goes to the
    // validation, and a failure brings the focus back; control is captured by value because the
    // loop variable is gone by then.
    for (const char* campo : {"CodigoEAN", "Version"}) {
        auto* e = findChild<TDBEdit*>(QStringLiteral("Edit") + QString::fromLatin1(campo));
        const QString control = e->objectName();
        e->OnExit = [this, e, control](QObject*) {
            if (!ValidarDatosArticulo(control))
                e->setFocus(Qt::OtherFocusReason);
        };
    }
    NuevoMemo(general, QStringLiteral("CodigoGama"), QStringLiteral("Gamas de Control"));
    GATablas = NuevaTablaDetalle(QStringLiteral("GATablas"), QStringLiteral("GRANTAB"));
    GATablas->DataSet()->AddField(QStringLiteral("CategoriaGA"), ftString, 30, fkCalculated);
    GATablas->DataSet()->AddField(QStringLiteral("DescripcionGA"), ftString, 100, fkCalculated);
    // Both columns come from one look-up that returns a list of two values. Without the module, or
    // when the look-up gives no list, value() yields an invalid variant and the two columns stay
    // blank.
    GATablas->DataSet()->OnCalcFields = [](TDataSet* ds) {
        const QVariant v = ModuloDatos ? ModuloDatos->MirarRegistroSinTabla(
                                             QStringLiteral("GRANALIS"),
                                             ds->FieldByName(QStringLiteral("GrupoAnalisis"))->AsString(),
                                             QStringLiteral("CategoriaGrupo;Descripcion"))
                                       : QVariant();
        const QVariantList l = v.toList();
        ds->FieldByName(QStringLiteral("CategoriaGA"))->SetValue(l.value(0));
        ds->FieldByName(QStringLiteral("DescripcionGA"))->SetValue(l.value(1));
    };
    // GRANTAB rows are keyed by table name and record key, so a new row needs both to fall inside
    // the range set by RegistroCambiado().
    GATablas->OnNewRecord = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("NombreTabla"))->SetValue(kTabla);
        ds->FieldByName(QStringLiteral("ClaveTabla"))->SetValue(EditCodigo->text());
    };
    DBGridGA = NuevaRejilla(QStringLiteral("DBGridGA"), GATablas, general,
                            {{"GrupoAnalisis", "G.A."}, {"CategoriaGA", "Categoría"},
                             {"DescripcionGA", "Descripción"}});
    SeleccionGA = new TSeleccionMultipleGA(Table1, DBGridGA, QStringLiteral("Artículos"));
    CrearFoto(general);

    QFormLayout* comercial = NuevaPagina(QStringLiteral("PagComercial"), QStringLiteral("Comercial"));
    for (const auto& [campo, etiqueta] :
         {std::pair{"CuentaVentas", "Cuenta de Ventas"}, std::pair{"CuentaCompras", "Cuenta de Compras"},
          std::pair{"CodigoCliente", "Cliente Habitual"}, std::pair{"CodigoProveedor", "Proveedor Habitual"}}) {
        TDBEdit* e = NuevoEdit(comercial, QString::fromLatin1(campo), QString::fromUtf8(etiqueta));
        const QString control = e->objectName();
        // As on the general page, a failed check returns the focus to the edit; the four habitual
        // accounts and partners each pass their own name.
        e->OnExit = [this, e, control](QObject*) {
            if (!ValidarDatosArticulo(control))
                e->setFocus(Qt::OtherFocusReason);
        };
    }
    NuevosEdits(comercial, {{"TituloCuentaVentas", "Título Cta. Ventas"},
                            {"TituloCuentaCompras", "Título Cta. Compras"},
                            {"NombreClienteHabitual", "Nombre Cliente"},
                            {"NombreProveedorHabitual", "Nombre Proveedor"},
                            {"PrecioCompra", "Precio Compra"}});
    pbVer_ClienteHabitual = new TButton(Cuerpo(), QStringLiteral("Clientes habituales"));
    pbVer_ClienteHabitual->setObjectName(QStringLiteral("pbVer_ClienteHabitual"));
    pbVer_ClienteHabitual->setToolTip(QStringLiteral("Ver Otros Clientes habituales"));
    connect(pbVer_ClienteHabitual, &QPushButton::clicked, this, [this] { pbVer_ClienteHabitualClick(); });
    EcoArticulo = NuevaTablaDetalle(QStringLiteral("EcoArticulo"), QStringLiteral("ECOARTIC"));
    EcoArticulo->DataSet()->AddField(QStringLiteral("DescripcionArticuloEco"), ftString, 20, fkCalculated);
    EcoArticulo->DataSet()->AddField(QStringLiteral("PrecioArticuloEco"), ftFloat, 0, fkCalculated);
    // Description and price are read for every row from ARTICULO and from tariff number 1. With no
    // such tariff the price stays null, so the grid shows a blank and not a price of zero.
    EcoArticulo->DataSet()->OnCalcFields = [this](TDataSet* ds) {
        const QString eco = ds->FieldByName(QStringLiteral("CodigoArticuloEco"))->AsString();
        ds->FieldByName(QStringLiteral("DescripcionArticuloEco"))
            ->SetValue(ValorSQL(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), eco));
        const QString precio = ValorSQL(
            QStringLiteral("SELECT Precio FROM TARIFA WHERE CodigoArticulo = ? AND NumeroTarifa = 1"), eco);
        ds->FieldByName(QStringLiteral("PrecioArticuloEco"))
            ->SetValue(precio.isEmpty() ? QVariant() : QVariant(precio.toDouble()));
    };
    EcoArticulo->OnNewRecord = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("CodigoArticulo"))->SetValue(EditCodigo->text());
    };
    // Refuses a row whose ecological article is not in ARTICULO. The message comes first because
    // the exception that stops the post carries no text; an empty code is normally refused too, as
    // no article matches it.
    EcoArticulo->DataSet()->BeforePost = [this](TDataSet* ds) {
        if (ValorSQL(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"),
                     ds->FieldByName(QStringLiteral("CodigoArticuloEco"))->AsString()).isEmpty()) {
            MensajeAviso(QStringLiteral("¡No existe el artículo ecológico!"));
            throw EAbort();
        }
    };
    DBArticuloEco = NuevaRejilla(QStringLiteral("DBArticuloEco"), EcoArticulo, comercial,
                                 {{"CodigoArticuloEco", "Artículo"},
                                  {"DescripcionArticuloEco", "Descripción"},
                                  {"Factor", "Factor ó Peso"},
                                  {"PrecioArticuloEco", "Precio"}});

    QFormLayout* precios = NuevaPagina(QStringLiteral("PaginaPrecios"), QStringLiteral("Precios"));
    NuevosEdits(precios, {{"PrecioMedio", "Precio Medio"}, {"UltimoPrecioCompra", "Último Precio Compra"},
                          {"Tarifa1", "Tarifa 1"}, {"Tarifa2", "Tarifa 2"}, {"Tarifa3", "Tarifa 3"}});
    Tarifa = NuevaTablaDetalle(QStringLiteral("Tarifa"), QStringLiteral("TARIFA"));
    // The next tariff number is worked out before the insert starts and kept in ContadorTarifas,
    // from where OnNewRecord writes it to the row. Without a connection the numbering starts at 1.
    Tarifa->DataSet()->BeforeInsert = [this](TDataSet*) {
        TSqlConnection* c = Table1->Conexion();
        ContadorTarifas = c ? SiguienteNumeroTarifa(*c, EditCodigo->text()) : 1;
    };
    Tarifa->OnNewRecord = [this](TDataSet* ds) {
        // Starts typing at the first column, wherever the cursor was in the previous row.
        DBGridTarifa->SetSelectedIndex(0);
        ds->FieldByName(QStringLiteral("CodigoArticulo"))->SetValue(EditCodigo->text());
        ds->FieldByName(QStringLiteral("NumeroTarifa"))->SetValue(ContadorTarifas);
        ds->FieldByName(QStringLiteral("RedondeoA"))->SetValue(0);
        ds->FieldByName(QStringLiteral("AplicarIVA"))->SetValue(QStringLiteral("NO"));
        ds->FieldByName(QStringLiteral("RecalculoTarifaAuto"))->SetValue(QStringLiteral("NO"));
        // Both dates are given FechaVacia() explicitly and are not left null.
        ds->FieldByName(QStringLiteral("DesdeFecha"))->SetValue(FechaVacia());
        ds->FieldByName(QStringLiteral("HastaFecha"))->SetValue(FechaVacia());
    };
    DBGridTarifa = NuevaRejilla(QStringLiteral("DBGridTarifa"), Tarifa, precios,
                                {{"NumeroTarifa", "Nº Tarifa"}, {"Precio", "Precio Venta"},
                                 {"PorcentajeMargen", "% Margen"}, {"RedondeoA", "Redondeo A"},
                                 {"AplicarIVA", "Aplicar IVA"}, {"RecalculoTarifaAuto", "Auto"},
                                 {"DesdeFecha", "Desde Fecha"}, {"HastaFecha", "Hasta Fecha"}});

    QFormLayout* stocks = NuevaPagina(QStringLiteral("PaginaStocks"), QStringLiteral("Stocks"));
    NuevosEdits(stocks, {{"StockExistencias", "Existencias"},
                         {"StockExistenciasAltCompra", "Existencias Ud. Compra"},
                         {"StockExistenciasAltVenta", "Existencias Ud. Venta"},
                         {"FechaUltimoMovimiento", "Fecha Último Movimiento"},
                         {"StockMinimo", "Stock Mínimo"}, {"PuntoPedido", "Punto de Pedido"},
                         {"StockMaximo", "Stock Máximo"}, {"UnidadAlternativaCompra", "Ud. Alt. Compra"},
                         {"FactorConversionCompra", "Factor Compra"},
                         {"UnidadAlternativaVenta", "Ud. Alt. Venta"},
                         {"FactorConversionVenta", "Factor Venta"}});
    // These fifteen panels, five figures by three units, are plain labels with no data binding;
    // CalcularPanelesStock() fills them. Names join "Edit", the row stem and the unit suffix, for
    // example EditDisponibleAltVenta.
    auto* rejilla = new QGridLayout;
    for (int f = 0; f < 5; ++f) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(kFilasStock[f][1]), Cuerpo()), f, 0);
        int col = 1;
        for (const char* sufijo : {"", "AltCompra", "AltVenta"}) {
            auto* panel = new QLabel(Cuerpo());
            const QString nombre = QStringLiteral("Edit") + QString::fromLatin1(kFilasStock[f][0]) +
                                   QString::fromLatin1(sufijo);
            panel->setObjectName(nombre);
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            panel->setFrameShape(QFrame::Panel);
            // The map is the way back to each label, so the name built here and the one built in
            // CalcularPanelesStock() must follow the same pattern.
            PanelesStock.insert(nombre, panel);
            rejilla->addWidget(panel, f, col++);
        }
    }
    stocks->addRow(rejilla);

    // With warehouse control off, Almacen is never created here, which is why RegistroCambiado()
    // accepts a null table.
    if (si(p.ControlAlmacenes)) {
        QFormLayout* almacenes = NuevaPagina(QStringLiteral("PaginaAlmacenes"), QStringLiteral("Almacenes"));
        Almacen = NuevaTablaDetalle(QStringLiteral("Almacen"), QStringLiteral("ALMACEN"));
        Almacen->OnNewRecord = [this](TDataSet* ds) {
            ds->FieldByName(QStringLiteral("CodigoArticulo"))->SetValue(EditCodigo->text());
        };
        Almacen->DataSet()->AddField(QStringLiteral("StockExistencias"), ftFloat, 0, fkCalculated);
        // The stock of each warehouse is not read from a column of ALMACEN: it is asked of the
        // stock module for the row's article and warehouse, once per calculated row.
        Almacen->DataSet()->OnCalcFields = [this](TDataSet* ds) {
            ds->FieldByName(QStringLiteral("StockExistencias"))
                ->SetValue(ModuloAlmacen().StockAlmacen(
                    ds->FieldByName(QStringLiteral("CodigoArticulo"))->AsString(),
                    ds->FieldByName(QStringLiteral("CodigoAlmacen"))->AsString()));
        };
        DBGridAlmacenes = NuevaRejilla(QStringLiteral("DBGridAlmacenes"), Almacen, almacenes,
                                       {{"CodigoAlmacen", "AL"}, {"Ubicacion", "Ubicación"},
                                        {"StockExistencias", "Existencias"},
                                        {"StockMinimo", "StockMinimo"}, {"PuntoPedido", "P.Pedido"},
                                        {"StockMaximo", "StockMaximo"}, {"LoteMinimo", "Lote Mínimo"},
                                        {"LoteOptimo", "Lote Óptimo"}});
        CrearMenuAlmacenes();
    }
    if (si(p.ControlNumeroLote))
        CrearPaginaLotes();
    if (si(p.ControlVersion)) {
        QFormLayout* versiones = NuevaPagina(QStringLiteral("PaginaVersiones"), QStringLiteral("Versiones"));
        TDBMemo* otras = NuevoMemo(versiones, QStringLiteral("OtrasVersiones"),
                                   QStringLiteral("Otras Versiones Disponibles"));
        // The memo is validated under the name EditOtrasVersiones. The rules may rewrite the list,
        // and ValidarDatosArticulo() then puts the new text in the field.
        otras->OnExit = [this, otras](QObject*) {
            if (!ValidarDatosArticulo(QStringLiteral("EditOtrasVersiones")))
                otras->setFocus(Qt::OtherFocusReason);
        };
        CrearPaginaVersiones(versiones);
    }
    // This page crosses both controls, so one of them alone is not enough.
    if (si(p.ControlAlmacenes) && si(p.ControlNumeroLote))
        CrearPaginaAlmacenLote();

    QFormLayout* idiomas = NuevaPagina(QStringLiteral("PagIdiomas"), QStringLiteral("Idiomas"));
    DescArticulo = NuevaTablaDetalle(QStringLiteral("DescArticulo"), QStringLiteral("DESARTIC"));
    DescArticulo->OnNewRecord = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("CodigoArticulo"))->SetValue(EditCodigo->text());
    };
    DBGridDescArticulo = NuevaRejilla(QStringLiteral("DBGridDescArticulo"), DescArticulo, idiomas,
                                      {{"Idioma", "Idioma"}, {"Descripcion", "Descripción"},
                                       {"DescripcionAmpliada", "..."}});

    QFormLayout* avisos = NuevaPagina(QStringLiteral("PagAvisos"), QStringLiteral("Avisos"));
    MemoTextoAviso = NuevoMemo(avisos, QStringLiteral("TextoAviso"), QStringLiteral("Avisos"));
    // Replaces the name given by NuevoMemo() with the one used for this control.
    MemoTextoAviso->setObjectName(QStringLiteral("MemoTextoAviso"));
    MenuAvisos = new TPopupMenu(this);
    MenuAvisos->setObjectName(QStringLiteral("MenuAvisos"));
    for (const auto& a : kAvisos) {
        auto* item = new TMenuItem(MenuAvisos, QString::fromUtf8(a[1]));
        item->SetName(QString::fromLatin1(a[0]));
        const QString cabecera = QString::fromUtf8(a[2]);
        // The header is copied into the handler, so each menu item inserts its own text through
        // the one InsertarAviso().
        item->OnClick = [this, cabecera](QObject*) { InsertarAviso(cabecera); };
        MenuAvisos->Items()->Add(item);
    }
    MenuAvisos->AsignarA(MemoTextoAviso);

    QFormLayout* planificacion =
        NuevaPagina(QStringLiteral("PaginaPlanificacion"), QStringLiteral("Planificación"));
    EqArticulo = NuevaTablaDetalle(QStringLiteral("EqArticulo"), QStringLiteral("EQVARTIC"));
    EqArticulo->DataSet()->AddField(QStringLiteral("DescripcionArticuloEq"), ftString, 40, fkCalculated);
    EqArticulo->DataSet()->OnCalcFields = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("DescripcionArticuloEq"))
            ->SetValue(ValorSQL(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"),
                                ds->FieldByName(QStringLiteral("CodigoArticuloEq"))->AsString()));
    };
    // A new equivalent goes to the end of the preference order: with 1, 2 and 3 present it gets 4,
    // and the first one of an article gets 1.
    EqArticulo->OnNewRecord = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("CodigoArticulo"))->SetValue(EditCodigo->text());
        ds->FieldByName(QStringLiteral("OrdenPreferencia"))
            ->SetValue(ValorSQL(QStringLiteral("SELECT MAX(OrdenPreferencia) FROM EQVARTIC "
                                               "WHERE CodigoArticulo = ?"),
                                EditCodigo->text()).toInt() + 1);
    };
    // The same barrier as for ecological articles: the equivalent must exist in ARTICULO or the
    // post is abandoned.
    EqArticulo->DataSet()->BeforePost = [this](TDataSet* ds) {
        if (ValorSQL(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"),
                     ds->FieldByName(QStringLiteral("CodigoArticuloEq"))->AsString()).isEmpty()) {
            MensajeAviso(QStringLiteral("¡No existe el artículo equivalente!"));
            throw EAbort();
        }
    };
    DBGridEqArticulo = NuevaRejilla(QStringLiteral("DBGridEqArticulo"), EqArticulo, planificacion,
                                    {{"CodigoArticuloEq", "Artículo Equivalente"},
                                     {"DescripcionArticuloEq", "Descripción"}});
    if (si(p.ControlUbicaciones))
        CrearPaginaUbicaciones();

    QFormLayout* especificaciones = NuevaPagina(QStringLiteral("PaginaEspecificaciones"),
                                                QStringLiteral("Especificaciones Técnicas"));
    Especificaciones = NuevaTablaDetalle(QStringLiteral("Especificaciones"), QStringLiteral("SPECTECD"));
    Especificaciones->OnNewRecord = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("NombreTabla"))->SetValue(kTabla);
        ds->FieldByName(QStringLiteral("ClaveTabla"))->SetValue(EditCodigo->text());
        // Lines from 9000 on are typed by hand and stay out of the numbering.
        ds->FieldByName(QStringLiteral("Linea"))
            ->SetValue(ValorSQL(QStringLiteral("SELECT MAX(Linea) FROM SPECTECD WHERE NombreTabla = "
                                               "'ARTICULO' AND ClaveTabla = ? AND Linea BETWEEN 1 AND 8999"),
                                EditCodigo->text()).toInt() + 1);
    };
    DBGridEspecificaciones = NuevaRejilla(QStringLiteral("DBGridEspecificaciones"), Especificaciones,
                                          especificaciones,
                                          {{"Linea", "Línea"}, {"CodigoEspecificacion", "Especificación"},
                                           {"Descripcion", "Descripción"},
                                           {"DescripcionAmpliada", "..."}, {"Valor", "Valor"}});
}

// Adds to the master table the fields that no column backs, before Iniciar() runs. Their names
// must match those written in CalcularCampos() and the edits bound to them on the pages.
void TfALMAARTI::CrearCamposCalculados()
{
    TDataSet* ds = Table1->DataSet();
    for (const char* c : {"TituloCuentaVentas", "TituloCuentaCompras", "NombreClienteHabitual",
                          "NombreProveedorHabitual", "GrupoAnalisis1"})
        ds->AddField(QString::fromLatin1(c), ftString, 100, fkCalculated);
    for (const char* c : {"StockExistencias", "StockExistenciasAltCompra", "StockExistenciasAltVenta",
                          "PrecioMedio", "UltimoPrecioCompra", "Tarifa1", "Tarifa2", "Tarifa3"})
        ds->AddField(QString::fromLatin1(c), ftFloat, 0, fkCalculated);
    ds->AddField(QStringLiteral("FechaUltimoMovimiento"), ftDateTime, 0, fkCalculated);
    ds->OnCalcFields = [this](TDataSet* d) { CalcularCampos(d); };
}

// Each group costs queries per row: only the page shown is computed, or all of them while a
// programmable listing reads the table.
void TfALMAARTI::CalcularCampos(TDataSet* ds)
{
    const QString codigo = ds->FieldByName(CampoClave)->AsString();
    // A new row has no code yet, and there is nothing to look up for it.
    if (codigo.isEmpty())
        return;
    const QString pagina = PaginaActual();
    // True for the page on screen, or for every group while EsListadoProgramable is set, since a
    // listing may print fields of pages that are not showing.
    const auto toca = [&](const char* p) { return EsListadoProgramable || pagina == QLatin1String(p); };
    const auto poner = [ds](const char* campo, const QVariant& v) {
        ds->FieldByName(QString::fromLatin1(campo))->SetValue(v);
    };
    if (toca("PagComercial")) {
        // An article without an account runs no query and leaves the title null.
        const auto titulo = [&](const char* cuenta, const char* campo) {
            const QString c = ds->FieldByName(QString::fromLatin1(cuenta))->AsString();
            if (!c.isEmpty())
                poner(campo, ValorSQL(QStringLiteral("SELECT Titulo FROM CUENTA WHERE Codigo = ?"), c));
        };
        titulo("CuentaVentas", "TituloCuentaVentas");
        titulo("CuentaCompras", "TituloCuentaCompras");
        // An empty customer reads as 0, which skips the query; the supplier below works the same
        // way.
        if (const int cli = ds->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger())
            poner("NombreClienteHabitual",
                  ValorSQL(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), cli));
        if (const int pro = ds->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger())
            poner("NombreProveedorHabitual",
                  ValorSQL(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"), pro));
    }
    if (toca("PaginaStocks")) {
        TMDAlmacen& a = ModuloAlmacen();
        const QDate ultimo = a.FechaUltimoMovimiento(codigo);
        // An invalid date, or one not later than 30 December 1899, leaves the field blank instead
        // of showing it as a real movement.
        if (ultimo.isValid() && ultimo > QDate(1899, 12, 30))
            poner("FechaUltimoMovimiento", QDateTime(ultimo, QTime(0, 0)));
        const double stock = a.StockArticulo(codigo);
        poner("StockExistencias", stock);
        // The converted stock is given only when the article names an alternative unit; otherwise
        // the field stays null, which differs from a stock of zero.
        if (!ds->FieldByName(QStringLiteral("UnidadAlternativaCompra"))->AsString().isEmpty())
            poner("StockExistenciasAltCompra", a.ConvertirCantidad(stock, codigo, QStringLiteral("MedidaACompra")));
        if (!ds->FieldByName(QStringLiteral("UnidadAlternativaVenta"))->AsString().isEmpty())
            poner("StockExistenciasAltVenta", a.ConvertirCantidad(stock, codigo, QStringLiteral("MedidaAVenta")));
    }
    if (toca("PaginaPrecios")) {
        TMDAlmacen& a = ModuloAlmacen();
        poner("PrecioMedio", a.PrecioMedio(codigo).ADouble());
        poner("UltimoPrecioCompra", a.UltimoPrecioCompra(codigo, QString()).ADouble());
        // The loop number picks both the tariff and the target field, Tarifa1 to Tarifa3. A
        // missing tariff leaves its field null, while a price of 0 is shown as such.
        for (int n = 1; n <= 3; ++n) {
            const QString precio = ValorSQL(
                QStringLiteral("SELECT Precio FROM TARIFA WHERE CodigoArticulo = ? AND NumeroTarifa = %1").arg(n),
                codigo);
            if (!precio.isEmpty())
                ds->FieldByName(QStringLiteral("Tarifa%1").arg(n))->SetValue(precio.toDouble());
        }
    }
    // Outside the page tests, so it is worked out whichever page is showing. MIN reduces several
    // analysis groups to the lowest one; with no groups the value is an empty text.
    poner("GrupoAnalisis1",
          ValorSQL(QStringLiteral("SELECT MIN(GrupoAnalisis) FROM GRANTAB WHERE NombreTabla = "
                                  "'ARTICULO' AND ClaveTabla = ?"),
                   codigo));
}

// ---- record life ----

QVariantMap TfALMAARTI::ValoresNuevaFila() const
{
    // Starting values by field name. The flags are the texts "SI" and "NO", not booleans, and
    // EmitirCertificadoCalidad is the one that starts as "SI".
    return {{QStringLiteral("TipoIVA"), 1},
            {QStringLiteral("TipoIVAAlternativo"), 1},
            {QStringLiteral("ControlNumerosSerie"), QStringLiteral("NO")},
            {QStringLiteral("TarifasUdAltVenta"), QStringLiteral("NO")},
            {QStringLiteral("EmitirCertificadoCalidad"), QStringLiteral("SI")},
            {QStringLiteral("TraspasoConsignacion"), QStringLiteral("NO")},
            {QStringLiteral("MontajeAutomatico"), QStringLiteral("NO")},
            {QStringLiteral("Homologable"), QStringLiteral("NO")}};
}

// Checks the row being edited, either for one control that is losing the focus or, with an empty
// name, for the whole record. The rules work on a copy and return their warnings; an empty list
// means the data is accepted.
bool TfALMAARTI::ValidarDatosArticulo(const QString& Control)
{
    // Nothing is checked in browse state or while duplicating. The test on the Cancel button lets
    // the user leave a field with a wrong value by cancelling; without it the exit handler would
    // keep pulling the focus back.
    if (EstaDuplicando || !Table1->Active() || Estado() == TEstadoMaestro::Consulta ||
        (pbCancelar && pbCancelar->hasFocus()))
        return true;
    TSqlConnection* c = Table1->Conexion();
    // Without a connection the rules cannot look anything up, and the row counts as valid.
    if (!c)
        return true;
    const auto texto = [this](const char* f) { return Table1->FieldByName(QString::fromLatin1(f))->AsString(); };
    // The copy holds the fields the rules read. A rule that needs another field requires it here
    // as well, and a write-back below if it can change it.
    TDatosArticulo d;
    d.Codigo = texto("Codigo");
    d.Version = texto("Version");
    d.OtrasVersiones = texto("OtrasVersiones");
    d.CuentaVentas = texto("CuentaVentas");
    d.CuentaCompras = texto("CuentaCompras");
    d.CodigoGama = texto("CodigoGama");
    d.CodigoEAN = texto("CodigoEAN");
    d.CodigoCliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    d.CodigoProveedor = Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger();
    TEntornoValidacionArticulo e;
    e.ControlVersion = ModuloAlmacen().Parametros().ControlVersion == QLatin1String("SI");
    e.CalcularCodigoEAN =
        ValorSQL(QStringLiteral("SELECT CalcularCodigoEAN FROM PARAALMA WHERE IdRegistro = ?"), 1) ==
        QLatin1String("SI");
    // If the accounting parameters have no row, the empty text converts to 0 digits.
    e.DigitosCuentas =
        ValorSQL(QStringLiteral("SELECT DigitosCuentas FROM PARACONT WHERE IdRegistro = ?"), 1).toInt();
    // Passed as a function so that the question appears only if the rules reach the point of
    // asking it; the answer offered is "NO".
    e.ExcluirVersionVacia = [] {
        QString r;
        return MensajeConfirmacion(QStringLiteral("¿Desea que la versión por defecto (en blanco) para el "
                                                  "artículo no sea incluida en la lista de Otras Versiones?"),
                                   QStringLiteral("NO"), r) == QLatin1String("SI");
    };
    // The leading :: selects the free function with the rules; without it the name would resolve
    // to this method.
    const QStringList avisos = ::ValidarDatosArticulo(*c, d, Control, e);
    // Only a value the rules really changed is written to the record. This happens before the
    // warnings are shown and does not depend on there being none.
    if (d.OtrasVersiones != texto("OtrasVersiones"))
        Table1->FieldByName(QStringLiteral("OtrasVersiones"))->SetValue(d.OtrasVersiones);
    if (d.CodigoEAN != texto("CodigoEAN"))
        Table1->FieldByName(QStringLiteral("CodigoEAN"))->SetValue(d.CodigoEAN);
    for (const QString& a : avisos)
        MensajeAviso(a);
    return avisos.isEmpty();
}

bool TfALMAARTI::ComprobarFila()
{
    // The empty name says that no particular control is being left.
    return ValidarDatosArticulo({});
}

// The article's own dependent data goes first and the base class's part second. The && chain stops
// at the first failure, so with no connection, or if the first step fails, the base class is not
// called and the result is false.
bool TfALMAARTI::EliminarAsociados(const QString& Clave)
{
    TSqlConnection* c = Table1->Conexion();
    return c && EliminarDatosAsociadosArticulo(*c, Clave) && TfMaestroFicha::EliminarAsociados(Clave);
}

// Gives the page's object name, not its caption. The empty text, when there is no page, matches
// none of the page groups.
QString TfALMAARTI::PaginaActual() const
{
    QWidget* w = PageControl1 ? PageControl1->currentWidget() : nullptr;
    return w ? w->objectName() : QString();
}

// A name that is not found, such as that of an optional page that was not built, leaves the
// current page showing.
void TfALMAARTI::MostrarPagina(const QString& Nombre)
{
    if (QWidget* w = PageControl1->findChild<QWidget*>(Nombre))
        PageControl1->setCurrentWidget(w);
}

// Runs after a change of record and also after a page change in browse state. Once the base class
// has done its part, every detail range is moved to the current article; with the master table
// closed the ranges are left alone.
void TfALMAARTI::RegistroCambiado()
{
    TfMaestroFicha::RegistroCambiado();
    if (!Table1 || !Table1->Active())
        return;
    // An empty master table gives an empty key, so the details are narrowed to no code and do not
    // keep the last article's rows.
    const QString codigo = Table1->IsEmpty() ? QString() : Codigo();
    // Opens the table if needed and uses the same key for both ends of the range, which leaves
    // just the rows of that key. Each table has its own try, so one that fails to open does not
    // keep the following ones from moving.
    const auto rango = [](TXOQTable* t, const QVariantList& clave) {
        if (!t)
            return;
        try {
            if (!t->Active())
                t->Open();
            t->SetRange(clave, clave);
        } catch (const std::exception&) {
            // The grid keeps what it showed.
        }
    };
    // Two key parts here and for Especificaciones, because their rows are identified by table name
    // plus code; the other tables belong to articles and take the code alone.
    rango(GATablas, {kTabla, codigo});
    rango(Tarifa, {codigo});
    rango(DescArticulo, {codigo});
    rango(EqArticulo, {codigo});
    rango(EcoArticulo, {codigo});
    rango(Almacen, {codigo});
    rango(Especificaciones, {kTabla, codigo});
    // The panel figures are costly to gather, so they are worked out only while their page is
    // visible; moving to that page in browse state comes through here again.
    if (PaginaActual() == QLatin1String("PaginaStocks"))
        CalcularPanelesStock();
    CargarPaginaActual();
}

// Fills the stock panels for the current article. The arithmetic is in the free function of the
// same name; this method gathers its input, lends it the unit conversion and spreads the result
// over the labels.
void TfALMAARTI::CalcularPanelesStock()
{
    const QString codigo = Codigo();
    // Clearing comes before any return, so no figure of the previous article stays behind, neither
    // when there is no article nor in a unit column that this one does not use.
    for (QLabel* l : std::as_const(PanelesStock))
        l->clear();
    if (codigo.isEmpty())
        return;
    TMDAlmacen& a = ModuloAlmacen();
    const bool compra = !Table1->FieldByName(QStringLiteral("UnidadAlternativaCompra"))->AsString().isEmpty();
    const bool venta = !Table1->FieldByName(QStringLiteral("UnidadAlternativaVenta"))->AsString().isEmpty();
    const QString enPedido = ModuloDatos ? ValorATexto(ModuloDatos->MirarRegistroSinTabla(
                                               QStringLiteral("PARAGENE"), QStringLiteral("1"),
                                               QStringLiteral("UdAltVentaEnPedido")))
                                         : QString();
    // The conversion is lent as a function tied to this article, so the calculation itself needs
    // no access to the stock module. It captures by reference, and both captured variables outlive
    // the call.
    const TPanelesStock p = ::CalcularPanelesStock(
        CifrasStockArticulo(a, codigo), compra, venta, enPedido,
        [&a, &codigo](double q, const QString& modo) { return a.ConvertirCantidad(q, codigo, modo); });
    // Same order as kFilasStock: index 0 is PendienteEnviar in both and index 4 is Disponible.
    // Changing one list alone would put figures beside the wrong captions.
    const TFilaStock* filas[] = {&p.PendienteEnviar, &p.PendienteRecibir, &p.ReservadoFabricacion,
                                 &p.PendienteFabricacion, &p.Disponible};
    for (int f = 0; f < 5; ++f) {
        const QString base = QStringLiteral("Edit") + QString::fromLatin1(kFilasStock[f][0]);
        // The lookup result is used without a null test, which holds because CrearPaginas() stored
        // a label under each of these names.
        PanelesStock.value(base)->setText(FormatoCantidad(filas[f]->Medida));
        if (compra)
            PanelesStock.value(base + QStringLiteral("AltCompra"))->setText(FormatoCantidad(filas[f]->Compra));
        if (venta)
            PanelesStock.value(base + QStringLiteral("AltVenta"))->setText(FormatoCantidad(filas[f]->Venta));
    }
}

// ---- warnings memo ----

void TfALMAARTI::InsertarAviso(const QString& Cabecera)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // The field can only be written in an editing state, so browsing turns into an edit; an edit
    // or insert already in progress is kept.
    if (Estado() == TEstadoMaestro::Consulta)
        Table1->Edit();
    TField* campo = Table1->FieldByName(QStringLiteral("TextoAviso"));
    QStringList lineas = LineasMemo(campo->AsString());
    // A blank line separates the new header from earlier warnings; an empty memo starts directly
    // with the header.
    if (!lineas.isEmpty())
        lineas << QString();
    lineas << Cabecera << QString();
    // With an earlier line "A" and header "H:", the join and the added break give A, a blank line,
    // H: and a blank line after it.
    QString texto = lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString tres = QStringLiteral("\r\n\r\n\r\n");
    // Squeezes runs of blank lines down to one. A single pass is not enough: four breaks in a row
    // become three, and only the next round leaves two.
    while (texto.contains(tres))
        texto.replace(tres, QStringLiteral("\r\n\r\n"));
    campo->SetValue(texto);
    // Must follow SetValue(), since the cursor has to go to the end of the new text.
    MemoTextoAviso->moveCursor(QTextCursor::End);
}

// ---- duplication and search ----

void TfALMAARTI::pbDuplicarClick(QObject*)
{
    TSqlConnection* c = Table1->Conexion();
    const QString actual = Codigo();
    // Needs a stored article: in the middle of an edit or insert the button does nothing.
    if (!c || actual.isEmpty() || Estado() != TEstadoMaestro::Consulta)
        return;
    // Switches field validation off while the dialogs take the focus and the table moves. Each way
    // out below has to switch it on again, or the window would go on accepting unchecked data.
    EstaDuplicando = true;
    // The dialog opens with the current code, ready to be altered; accepting it as it stands ends
    // in the "ya existe" message.
    QString nuevo = actual;
    MensajePeticion(QStringLiteral("Introduzca el nuevo Código de Artículo"), nuevo);
    nuevo = nuevo.trimmed();
    if (nuevo.isEmpty()) {
        EstaDuplicando = false;
        return;
    }
    // Tested before copying, so that the data of an article already there is not mixed with the
    // copy.
    if (!ValorSQL(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), nuevo).isEmpty()) {
        MensajeAviso(QStringLiteral("¡El Artículo ") + nuevo + QStringLiteral(" ya existe!"));
        EstaDuplicando = false;
        return;
    }
    const QStringList fallos = DuplicarArticulo(*c, actual, nuevo);
    // The new row was written outside this table, so it has to be read again before FindKey() can
    // move to it.
    Table1->Refresh();
    Table1->FindKey({nuevo});
    EstaDuplicando = false;
    // Failures are reported once the window is already on the new article. They do not undo the
    // copy: what could be duplicated stays.
    if (!fallos.isEmpty())
        MensajeAviso(QStringLiteral("¡No se han podido duplicar todos los datos del artículo!\r\n") +
                     fallos.join(QStringLiteral("\r\n")));
}

// Resolves whatever code was typed to an article code, then moves the table to it.
void TfALMAARTI::pbBuscar_BusquedaEspecialClick(QObject*)
{
    QString tecleado;
    MensajePeticion(QStringLiteral("Introduzca el Código a buscar: "), tecleado);
    if (tecleado.trimmed().isEmpty())
        return;
    QString codigo;
    TMDAlmacen& a = ModuloAlmacen();
    // The article's own codes are tried first, and customers' codes only if that finds nothing.
    // Both calls leave the result in codigo.
    if (!a.ExisteCodigoArticulo(tecleado, codigo))
        a.ExisteCodigoClienteArticulo(0, tecleado, codigo);
    // One message covers two cases: no code was recognised, or the code found is not in the table
    // as it is now open.
    if (codigo.isEmpty() || !Table1->FindKey({codigo}))
        MensajeInformacion(QStringLiteral("¡No existe el artículo!"));
}

// ---- stock movements ----

void TfALMAARTI::pbGenerar_MovimientoECClick(QObject*)
{
    GenerarMovimiento(QStringLiteral("EC"));
}

void TfALMAARTI::pbGenerar2_MovimientoIClick(QObject*)
{
    GenerarMovimiento(QStringLiteral("I"));
}

// Shared by the two movement buttons. It checks the permission, builds the dialog from the active
// controls, asks for the data and records the movement; giving up at any step before the recording
// leaves the stock untouched.
void TfALMAARTI::GenerarMovimiento(const QString& Tipo)
{
    const QString codigo = Codigo();
    if (codigo.isEmpty() || !PedirMovimiento)
        return;
    // Only the access level "Total" will do; any other level, or having no data module to ask,
    // counts as no permission.
    if (!ModuloDatos || ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, kProgramaMovimientos) !=
                            QLatin1String("Total")) {
        MensajeAviso(QStringLiteral("¡Ud. no tiene autorización para introducir movimientos!"));
        return;
    }
    TMDAlmacen& a = ModuloAlmacen();
    const TParametrosAlmacen& p = a.Parametros();
    const auto si = [](const QString& v) { return v == QLatin1String("SI"); };
    // A purchase entry proposes the article's purchase price, while an inventory movement proposes
    // its mean price.
    const QString precio = Tipo == QLatin1String("EC")
                               ? Table1->FieldByName(QStringLiteral("PrecioCompra"))->AsString()
                               : QString::number(a.PrecioMedio(codigo).ADouble());
    // The four flags go by position: warehouses, lot numbers, versions and locations. They must
    // follow the order expected by DialogoMovimientoArticulo().
    const TDialogoMovimiento d = DialogoMovimientoArticulo(
        Tipo, {si(p.ControlAlmacenes), si(p.ControlNumeroLote), si(p.ControlVersion), si(p.ControlUbicaciones)},
        precio, Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger());
    // The request is a text of Name=value lines, each closed by a line break; the starting values
    // travel separately.
    const QString respuesta = PedirMovimiento(QStringLiteral("Titulo=") + d.Titulo +
                                                  QStringLiteral("\r\nDefinicionCampos=") +
                                                  d.Definiciones + QStringLiteral("\r\n"),
                                              d.Valores);
    // A blank answer means there is nothing to record, and no message is shown.
    if (respuesta.trimmed().isEmpty())
        return;
    int numero = 0;
    QString error;
    // The answer is parsed with the decimals of the base currency. The movement's number comes
    // back in numero, which is not shown; the user sees a message only on failure.
    if (!GrabarMovimientoArticulo(a, ModuloDatos, CodigoUsuarioActivo, codigo, Tipo,
                                  LeerMovimientoArticulo(respuesta, TModuloDatos::DecimalesMonedaBase),
                                  QDateTime::currentDateTime(), numero, error))
        MensajeAviso(error);
}

// ---- enquiries ----

QStringList TfALMAARTI::ConsultasDisponibles() const
{
    QStringList entradas;
    for (const TConsulta& c : kConsultas)
        if (TRegistroClases::Instance().TieneVentana(QString::fromLatin1(c.clase)))
            entradas << QString::fromUtf8(c.entrada);
    entradas << QString::fromLatin1(kCentroControl);
    return entradas;
}

// Runs from 365 days before the end of the current month to that last day, future days included.
// For 10 May 2023 it gives 31 May 2022 to 31 May 2023; for 10 May 2024, with a 29 February inside,
// it starts on 1 June 2023.
QPair<QDate, QDate> TfALMAARTI::RangoUltimoAnio(const QDate& Hoy)
{
    const QDate fin(Hoy.year(), Hoy.month(), Hoy.daysInMonth());
    return {fin.addDays(-365), fin};
}

void TfALMAARTI::pbIrAConsultaClick(QObject*)
{
    AbrirConsulta(cbAccesoConsultas->currentText());
}

// Opens an enquiry already set to the current article. An unknown entry, an unregistered class or
// a lack of access ends quietly, with no message.
void TfALMAARTI::AbrirConsulta(const QString& Entrada)
{
    const QString codigo = Codigo();
    if (codigo.isEmpty() || !ModuloDatos)
        return;
    // The control centre goes first and returns, as its text matches no row of the table.
    if (Entrada == QLatin1String(kCentroControl)) {
        if (!ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                   QStringLiteral("Centro de Control del Artículo")))
            return;
        const TConfiguracionInicio& cfg = ConfiguracionInicio();
        // The dashboard's path is the program folder followed directly by the configured name, so
        // any separator has to come from one of those two values. The article travels as a
        // variable in the last argument.
        ModuloDatos->MostrarDashboardQN(
            {QStringLiteral("D=") + cfg.CarpetaPrograma + cfg.Valor(QStringLiteral("DashboardArticuloQN")),
             QStringLiteral("R=1024x768")},
            QStringLiteral("Var?CodigoArticulo=") + codigo);
        return;
    }
    for (const TConsulta& c : kConsultas) {
        if (Entrada != QString::fromUtf8(c.entrada))
            continue;
        const QString clase = QString::fromLatin1(c.clase);
        // The registry is asked again because the header buttons call this method directly,
        // without passing through the filtered combo. Access is checked by titulo, not by the
        // entry's text.
        if (!TRegistroClases::Instance().TieneVentana(clase) ||
            !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QString::fromUtf8(c.titulo)))
            return;
        TForm* consulta = TRegistroClases::Instance().CrearVentana(clase, nullptr);
        if (!consulta)
            return;
        // Writes a value into the control of that name. A look-up combo is tried first and takes
        // the value as its key; a line edit takes it as text. An empty name, or one the window
        // does not have, is skipped.
        const auto poner = [consulta](const char* nombre, const QString& valor) {
            if (!*nombre)
                return;
            if (auto* combo = consulta->findChild<TDBLookupComboBox*>(QString::fromLatin1(nombre)))
                combo->SetKeyValue(valor);
            else if (auto* e = consulta->findChild<QLineEdit*>(QString::fromLatin1(nombre)))
                e->setText(valor);
        };
        const QPair<QDate, QDate> rango = RangoUltimoAnio(Reloj::Hoy());
        // All values go in before the operation is invoked, so that the enquiry runs with this
        // article and these dates, not with the window's defaults.
        poner(c.desde, codigo);
        poner(c.hasta, codigo);
        poner(c.desdeFecha, rango.first.toString(QStringLiteral("dd/MM/yyyy")));
        poner(c.hastaFecha, rango.second.toString(QStringLiteral("dd/MM/yyyy")));
        // For the two component trees this empties the route, so the article's choice starts from
        // none; the other rows have no route name and nothing happens.
        poner(c.ruta, QString());
        consulta->show();
        // Sets the enquiry going by the name of its handler: pbAplicarClick for most rows,
        // EditCodigoArticuloClick for the component trees.
        InvocarOperacion(consulta, c.operacion, this);
        return;
    }
}
