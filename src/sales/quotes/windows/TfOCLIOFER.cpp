/*
 * Runs the window for customer quotes: the header in Table1 (OFERTA), its lines in Table2
 * (LOFERTA), and a footer with pages and totals. The constructor picks the data modules, builds
 * the panels over them and opens the document last. Moving between quotes ends in
 * CabeceraMostrada, and moving between lines in Table2's AfterScroll; both refresh boxes that no
 * field fills. Numbering, customer data, totals and deletion are asked of the modules and helper
 * classes, and this code shows their answers. The calculated columns of the lines are kept for one
 * quote at a time, until OlvidarLineas drops them.
 */
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/masters/ServiciosCliente.h"
#include "sales/orders/CabeceraPedido.h"
#include "sales/orders/EcotasasPedido.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/quotes/CabeceraOferta.h"
#include "sales/quotes/LineasOferta.h"
#include "sales/quotes/TMDOfertas.h"
#include "sales/quotes/windows/TPanelRutaAuxiliar.h"
#include "sales/quotes/windows/TfOCLILDOF.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace
{
// The key's field name, used for the base's key, the header's box, the search back after an export
// and OfertaActual, so it has to match the column of OFERTA.
const QString kNumeroOferta = QStringLiteral("NumeroOferta");
const QString kTextoNumeroOferta = QStringLiteral("N.Oferta");
// The key's label once a series has given the new quote its number.
const QString kTextoNumeroSerieOferta = QStringLiteral("N.Registro");
// Impuestos in the quote's totals, between BaseImponible and TotalOferta.
constexpr int kImpuestosTotalesOferta = kBaseImponibleOferta + 1;

// The calculated columns of a line, read for the whole quote shown by one statement.
const QString kTieneRutaAuxiliar = QStringLiteral("TieneRutaAuxiliar");
// CrearLineas adds these names to Table2 as calculated fields and CalcularLinea fills them. The
// column list in CrearLineas spells them again as literals, so a change of name has to be made in
// both places.
const QString kDescripcionMargen = QStringLiteral("DescripcionMargen");
const QString kDocumentacionElectronica = QStringLiteral("DocumentacionElectronica");
const QString kMotivoDenegacion = QStringLiteral("LUCodigoMotivoDenegacion");

// The line states whose cost no longer follows its routing.
bool EstadoCerrado(const QString& Estado)
{
    // The comparison is exact, so the state must come in already trimmed, as CosteDistintoRuta
    // passes it. A line in another state, such as Solicitada, still has its cost compared with its
    // routing.
    return Estado == QLatin1String("Aceptada") || Estado == QLatin1String("Denegada") ||
           Estado == QLatin1String("Sustituida");
}

// A line's colours: its text by state, generated lines on pale green, a line with a routing
// marked in its routing column, and its cost in red when the routing now costs otherwise.
class TDelegadoLineasOferta : public TDelegadoRejilla
{
public:
    explicit TDelegadoLineasOferta(TfOCLIOFER* Ventana)
        : TDelegadoRejilla(Ventana->DBGrid1)
        , m_ventana(Ventana)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // This call fills the option from the model's roles, text colour and background among
        // them, so the colours below have to be set after it or they could be replaced.
        QStyledItemDelegate::initStyleOption(option, index);
        const QString estado = m_ventana->ValorLinea(index.row(), QStringLiteral("Estado")).toString().trimmed();
        const QColor color = TfOCLIOFER::ColorEstado(estado);
        // ColorEstado answers an invalid colour for a state it does not list, and the text then
        // keeps the colour it already had.
        if (color.isValid())
            option->palette.setColor(QPalette::Text, color);
        // A generated line is known by its number alone: above kUltimaLineaEntrada. No separate
        // mark is read from the row.
        if (m_ventana->ValorLinea(index.row(), QStringLiteral("Linea")).toInt() > kUltimaLineaEntrada)
            option->backgroundBrush = QColor(192, 220, 192);
        const QString campo = m_ventana->DBGrid1->Columns[index.column()]->FieldName;
        // Red is applied after the state's colour and so wins over it: a Solicitada line with a
        // routing has green text, except for its red SI in the routing column. CosteDistintoRuta
        // is reached only for cells of PrecioCosto, because the field name is tested first; it may
        // ask the stock module for a cost, too slow to repeat for each column.
        const bool rojo = (campo == kTieneRutaAuxiliar &&
                           m_ventana->ValorLinea(index.row(), kTieneRutaAuxiliar).toString() == QLatin1String("SI")) ||
                          (campo == QLatin1String("PrecioCosto") && m_ventana->CosteDistintoRuta(index.row()));
        if (rojo)
            option->palette.setColor(QPalette::Text, QColor(Qt::red));
    }

private:
    // Borrowed, not owned. The window is asked for values each time a cell is drawn, so it has to
    // stay alive for as long as the delegate draws.
    TfOCLIOFER* m_ventana;
};

// The commands of the quote that belong to windows of their own: the class opened, its name
// and its caption.
struct TComandoVentanaOferta {
    // Also the key of BotonesVentana, under which AplicarVentanasRegistradas asks whether the
    // program has the window.
    const char* clase;
    const char* boton;
    // Read as UTF-8, unlike the two names above, because captions carry accented letters.
    const char* titulo;
};
// CrearComandos makes one button for each row. A class added here opens through
// MostrarVentanaOferta with just the quote's number, unless AbrirVentana handles it by name as it
// does with these two.
const TComandoVentanaOferta kComandosVentanaOferta[] = {
    {"TfOCLILDOF", "pbImprimir", "Imprimir el documento de la Oferta"},
    {"TfOCLIMAUX", "pbAccederA_Margenes", "Acceso a los márgenes de la oferta"},
};

// Each pair is a menu caption and the text that InsertarObservacion receives when it is chosen.
// Both carry accents, so CrearMenus reads them as UTF-8.
const std::pair<const char*, const char*> kObservacionesOferta[] = {
    {"Insertar Observaciones de Oferta", "Observaciones de Oferta="},
    {"Insertar Observaciones de &Pedido", "Observaciones de Pedido="},
    {"Insertar Observaciones de &Albarán", "Observaciones de Albarán="},
    {"Insertar Observaciones de &Factura", "Observaciones de Factura="},
    {"Insertar Observaciones de Lista de &Empaque", "Observaciones de Lista de Empaque="},
    {"Insertar Observaciones de &Talón de Transporte", "Observaciones de Talón de Transporte="}};

// Makes a framed label for a value that is looked up or summed, not held in a field of the header.
// Since no data source refreshes it, whoever fills it must also empty it; MostrarCabecera does
// both for the four boxes made here.
QLabel* CajaSoloLectura(QWidget* Padre, const QString& Nombre)
{
    auto* l = new QLabel(Padre);
    l->setObjectName(Nombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    return l;
}
} // namespace

// The modules are settled before the helpers, which are built from references to them:
// TCabeceraPedido needs m_pedidos, and TLineasOferta needs both m_facturacion and m_ofertas.
// Changing that order would dereference pointers not yet set.
TfOCLIOFER::TfOCLIOFER(QWidget* parent)
    : TfDocumento(QStringLiteral("TfOCLIOFER"), QStringLiteral("OFERTA"), kNumeroOferta, TTipoClave::Entero32, parent)
{
    TextosDocumento(QStringLiteral("Introducción de Ofertas a Clientes"), QStringLiteral("fOCLIOFER"));
    m_facturacion = ModuloDocumento(MDFacturacion(), m_facturacionPropia);
    m_almacen = ModuloDocumento(MDAlmacen(), m_almacenPropio);
    // The company's quote data module; a window opened on its own (a test) makes its own.
    m_ofertas = MDOfertas();
    if (!m_ofertas) {
        // m_ofertas is a plain pointer in both cases and m_ofertasPropio owns only a module made
        // here, so closing the window does not delete the one shared by the program.
        m_ofertasPropio = std::make_unique<TMDOfertas>(BaseDatosPrograma());
        m_ofertas = m_ofertasPropio.get();
    }
    m_pedidos = std::make_unique<TMDPedidos>(BaseDatosPrograma(), *m_facturacion);
    m_cabeceraPedido = std::make_unique<TCabeceraPedido>(BaseDatosPrograma(), *m_pedidos);
    m_cabecera = std::make_unique<TCabeceraOferta>(BaseDatosPrograma(), *m_facturacion);
    m_lineas = std::make_unique<TLineasOferta>(BaseDatosPrograma(), *m_facturacion, *m_ofertas);

    // Header, lines and footer are each appended to the vertical layout of Cuerpo, so the order of
    // these calls is their order on screen. The menus follow the footer because CrearMenus
    // attaches one to PageControl1, which CrearPie makes.
    PrepararCuerpo();
    CrearComandos();
    PrepararListasConsulta();
    CrearCabecera();
    CrearLineas();
    CrearPie();
    CrearMenus();
    // m_rutasActivas has to be read before AplicarColumnasVisibles, which uses it to show or hide
    // the routing column and panel. With a parameter other than SI, no routing panel is created
    // inside.
    AbrirDocumento([this] {
        m_rutasActivas = ParametroOfertas(QStringLiteral("RutasAuxiliaresActivadas")) == QLatin1String("SI");
        if (m_rutasActivas)
            PanelRuta = CrearPanelRuta();
        AplicarColumnasVisibles();
    });
    // Needs the buttons from CrearComandos and the menu entry LanzarPedidoOrdenes1, so it runs
    // after everything has been built.
    AplicarVentanasRegistradas();
}

TfOCLIOFER::~TfOCLIOFER()
{
    // These handlers call methods of this window. Taking them off first keeps the dataset from
    // calling back into a window whose members are already being destroyed, for instance if it
    // scrolls or recalculates while closing.
    Table2->DataSet()->OnCalcFields = nullptr;
    Table2->DataSet()->AfterScroll = nullptr;
    Table2->DataSet()->BeforeOpen = nullptr;
    Table2->DataSet()->BeforeRefresh = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void TfOCLIOFER::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    // Shortens the calls below. EditEtiquetado gives back a pair, the label first and the box
    // second, and most fields need only the box or neither.
    const auto edit = [&](const QString& campo, const QString& etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, campo, etiqueta, fila, columna);
    };
    auto numero = edit(kNumeroOferta, kTextoNumeroOferta, 0, 0);
    // The label is kept as well as the box because its text changes: FijarNumero receives both
    // captions, N.Oferta and N.Registro.
    LabelNumeroOferta = numero.first;
    LabelNumeroOferta->setObjectName(QStringLiteral("LabelNumeroOferta"));
    EditNumeroOferta = numero.second;
    EditFechaSolicitud = edit(QStringLiteral("FechaSolicitud"), QStringLiteral("F.Solicitud"), 0, 1).second;
    EditFechaOferta = edit(QStringLiteral("FechaOferta"), QStringLiteral("F.Oferta"), 0, 2).second;
    EditFechaValidez = edit(QStringLiteral("FechaValidez"), QStringLiteral("F.Validez"), 0, 3).second;
    EditCodigoCliente = edit(QStringLiteral("CodigoCliente"), QStringLiteral("Cliente"), 1, 0).second;
    CrearDireccionEnvio(rejilla, 1, 1);
    edit(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 1, 2);
    edit(QStringLiteral("RazonSocial"), QStringLiteral("Razón Social"), 1, 3);
    edit(QStringLiteral("Direccion"), QStringLiteral("Dirección"), 2, 0);
    edit(QStringLiteral("CodigoPostal"), QStringLiteral("C.Postal"), 2, 1);
    edit(QStringLiteral("Poblacion"), QStringLiteral("Población"), 2, 2);
    edit(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 2, 3);
    edit(QStringLiteral("Pais"), QStringLiteral("País"), 3, 0);
    TDBEdit* contacto = edit(QStringLiteral("PersonaContacto"), QStringLiteral("Contacto"), 3, 1).second;
    EditSuReferencia = edit(QStringLiteral("SuReferencia"), QStringLiteral("Su Referencia"), 3, 2).second;
    // The payment terms show their description; the field keeps the code.
    EditCodigoFPago = ControlConsulta(panel, QStringLiteral("FPAGO|Codigo|Descripcion"),
                                      [this](const QString& Tabla) { return ListaConsulta(Tabla); });
    EditCodigoFPago->setObjectName(QStringLiteral("EditCodigoFPago"));
    EditCodigoFPago->SetDataSource(DataSource1);
    EditCodigoFPago->SetDataField(QStringLiteral("CodigoFPago"));
    // Put straight into the grid, since this look-up is not made by EditEtiquetado. Columns 6 and
    // 7 lie to the right of the three pairs that row 3 already has.
    rejilla->addWidget(new QLabel(QStringLiteral("F.Pago"), panel), 3, 6);
    rejilla->addWidget(EditCodigoFPago, 3, 7);
    EditDescripcionFPago = CajaSoloLectura(panel, QStringLiteral("EditDescripcionFPago"));
    rejilla->addWidget(EditDescripcionFPago, 4, 7);
    EditEstadoGlobal = edit(QStringLiteral("EstadoGlobal"), QStringLiteral("Estado"), 4, 0).second;
    // State and origin are not typed: ValoresNuevaFila starts a quote as Ofertada with origin 0,
    // and the user can only look at them afterwards.
    EditEstadoGlobal->SetReadOnly(true);
    EditNumeroOfertaOrigen = edit(QStringLiteral("NumeroOfertaOrigen"), QStringLiteral("Oferta Origen"), 4, 1).second;
    EditNumeroOfertaOrigen->SetReadOnly(true);
    EditNumeroOfertaSustituta = CajaSoloLectura(panel, QStringLiteral("EditNumeroOfertaSustituta"));
    rejilla->addWidget(new QLabel(QStringLiteral("Oferta Sustituta"), panel), 4, 4);
    rejilla->addWidget(EditNumeroOfertaSustituta, 4, 5);
    FijarNumero(EditNumeroOferta, LabelNumeroOferta, kTextoNumeroOferta, kTextoNumeroSerieOferta);
    // The customer is checked only while the header is being edited. Leaving the box for
    // pbCancelar skips the check, because SalirCliente puts the focus back on an unknown code and
    // the user could not get to cancelling.
    EditCodigoCliente->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar)
            SalirCliente();
    };
    EditFechaOferta->OnExit = [this](QObject*) { SalirFechaOferta(); };
    // The customer's, shipping address's and contact's searches, by double click.
    const std::pair<QWidget*, std::function<void()>> busquedas[] = {
        {EditCodigoCliente, [this] { BuscarClienteCabecera(EditCodigoCliente); }},
        {EditCodigoDireccion, [this] { BuscarDireccionCabecera(); }},
        {contacto, [this] { BuscarContactoCabecera(); }}};
    // A control without event hooks gets no double click. The search is captured by copy because
    // the array holding it is local and gone by the time the user clicks.
    for (const auto& [control, buscar] : busquedas)
        if (TControlEvents* eventos = EventosDe(control))
            eventos->OnDblClick = [buscar](QObject*) { buscar(); };
    // The same method serves entry and exit: on entry a blank date is filled with today before the
    // user types, and on exit the validity follows whatever date was left.
    EditFechaOferta->OnEnter = [this](QObject*) { SalirFechaOferta(); };
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

void TfOCLIOFER::CrearPaginas()
{
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    // The look-ups show names and descriptions; their fields keep the codes.
    f.FuenteConsulta = [this](const QString& Tabla) { return ListaConsulta(Tabla); };
    using T = TTipoCampoFicha;
    f.Pagina(QStringLiteral("Descuentos"), QStringLiteral("Descuentos"),
             {{"DtoComercial", "Dto.Comercial"}, {"DtoEspecial", "Dto.Especial"}, {"DtoPPago", "Dto.Pr.Pago"},
              {"RgoFinanciacion", "Rgo.Financiación"}});
    f.Pagina(QStringLiteral("TabMoneda"), QStringLiteral("Moneda"),
             {{"CodigoMoneda", "Moneda", T::Consulta, "MONEDA|Codigo|Descripcion"}, {"Cambio", "Cambio"}});
    // Connected after the look-up's own handler, which has written the chosen code by then.
    EditCodigoMoneda = qobject_cast<TDBLookupComboBox*>(f.Controles().value(QStringLiteral("CodigoMoneda")));
    // The activated signal comes from the user's own choice, not from the box being changed by the
    // program, so moving from one quote to another does not count as choosing a currency. Should
    // the page hold another kind of control, the cast gives null and nothing is connected.
    if (EditCodigoMoneda)
        connect(EditCodigoMoneda, QOverload<int>::of(&QComboBox::activated), this, [this] { EditCodigoMonedaClick(); });
    f.Pagina(QStringLiteral("General"), QStringLiteral("Portes"),
             {{"CodigoTransporte", "Transportista", T::Consulta, "TRANSPRT|Codigo|Nombre"},
              {"Reexpedidor", "Reexpedidor"},
              {"TipoPortes", "Tipo Portes", T::Lista, "|Debidos|Pagados|En Factura|Reposición"},
              {"ImportePortes", "Importe Portes"},
              {"CodigoReexpedidor", "Transportista Reexpedidor", T::Consulta, "TRANSPRT|Codigo|Nombre"},
              {"Incoterms", "Incoterms", T::ListaAbierta, kIncoterms}, {"PlazoEntrega", "Plazo Entrega"},
              {"Seguros", "Seguros"}, {"Fletes", "Fletes"}});
    f.Pagina(QStringLiteral("Embalaje"), QStringLiteral("Embalaje"),
             {{"PesoNeto", "P.Neto"}, {"PesoBruto", "P.Bruto"}, {"NumeroBultos", "NºBultos"}, {"Volumen", "Volumen"},
              {"TipoEmbalaje", "Tipo Embalaje"}, {"ImporteEmbalaje", "Importe Embalaje"},
              {"PorcentajeIVAPortes", "%IVA"}, {"PorcentajeRgoPortes", "%Rgo"}, {"MarcasEmbalaje", "Marcas Embalaje"}});
    f.Pagina(QStringLiteral("Agente"), QStringLiteral("Agente"),
             {{"CodigoAgente", "Agente", T::Consulta, "AGENTE|Codigo|Nombre"}, {"CodigoResponsableCuenta", "Responsable de Cuenta"}});
    f.Pagina(QStringLiteral("TabObservaciones"), QStringLiteral("Observaciones"), {{"Observaciones", "", T::Memo}});
    PaginaStocksOferta();
    TabMargenes = f.Pagina(QStringLiteral("TabMargenes"), QStringLiteral("Márgenes"), 
                           {{"CodigoMargen", "Margen", T::Consulta, "MARGEN|CodigoMargen|Descripcion"}});
    TTabSheet* margenes = TabMargenes;
    // This box and the next one are made by hand and then added to the page, because the builder's
    // own controls are bound to fields and these show a description from MARGEN and a sum from
    // MARGNAUX.
    EditDescripcionMargen = CajaSoloLectura(margenes, QStringLiteral("EditDescripcionMargen"));
    f.Agregar(margenes, QStringLiteral("Descripción"), EditDescripcionMargen);
    EditTotalMargen = CajaSoloLectura(margenes, QStringLiteral("EditTotalMargen"));
    f.Agregar(margenes, QStringLiteral("Total Márgenes"), EditTotalMargen);
    // A discount changed on a quote being edited is saved as its box is left, so that the
    // totals below follow it.
    GrabarCabeceraAlSalir(PageControl1, {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion"});
    PageControl1->SetActivePageIndex(0);
}

void TfOCLIOFER::PaginaStocksOferta()
{
    // The names given here are also the keys of the answer of CifrasStocksLinea, so a box renamed
    // in one place must be renamed in the other.
    TPaginaStocks* p = CrearPaginaStocks(PageControl1, {{"EditDisponible", "Disponible", true},
                                                        {"EditStock", "Stock", true},
                                                        {"EditPteEnviar", "Pte.Enviar"},
                                                        {"EditPteRecibir", "Pte.Recibir"},
                                                        {"EditPteFabricar", "Pte.Fabricar"}});
    TabStocks = p->Pagina();
    EditDisponible = p->Caja(QStringLiteral("EditDisponible"));
    EditStock = p->Caja(QStringLiteral("EditStock"));
    EditPteEnviar = p->Caja(QStringLiteral("EditPteEnviar"));
    EditPteRecibir = p->Caja(QStringLiteral("EditPteRecibir"));
    EditPteFabricar = p->Caja(QStringLiteral("EditPteFabricar"));
}

void TfOCLIOFER::CrearLineas()
{
    auto* zona = new QWidget(Cuerpo());
    zona->setObjectName(QStringLiteral("PanelLineas"));
    auto* fila = new QHBoxLayout(zona);
    fila->setContentsMargins(0, 0, 0, 0);
    auto* izquierda = new QWidget(zona);
    auto* columna = new QVBoxLayout(izquierda);
    columna->setContentsMargins(0, 0, 0, 0);
    // The stretch factors share the width 3 to 1: of 1200 pixels the lines get about 900 and the
    // routing panel about 300. When the panel is hidden, the layout gives its share to the lines.
    fila->addWidget(izquierda, 3);
    // Made even when routings are off, so that AplicarColumnasVisibles and the zoom button can set
    // its visibility without asking whether it exists.
    PanelRutaAuxiliar = new QWidget(zona);
    PanelRutaAuxiliar->setObjectName(QStringLiteral("PanelRutaAuxiliar"));
    fila->addWidget(PanelRutaAuxiliar, 1);
    CrearRejillaLineas(
        izquierda, QStringLiteral("LOFERTA"),
        {{"CodigoArticulo", "Artículo"}, {"Version", "Versión"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"Cantidad", "Cantidad"}, {"TipoPrecio", "Tipo Precio"},
         {"PrecioCosto", "P.Costo"}, {"CodigoProveedor", "Proveedor"}, {"PorcentajeBeneficio", "%Benef."},
         {"Precio", "Precio"}, {"Dto1", "%Dto1"}, {"Dto2", "%Dto2"}, {"Dto3", "%Dto3"}, {"Importe", "Importe"},
         {"PorcentajeIVA", "%IVA"}, {"PorcentajeRgo", "%Rgo"}, {"FechaEntrega", "F. Entrega"}, {"Estado", "Estado"},
         {"CodigoMotivoDenegacion", "Motivo Deneg."}, {"LUCodigoMotivoDenegacion", "Descripción Motivo"},
         {"CodigoMargen", "Margen"}, {"DescripcionMargen", "Descripción Margen"}, {"TieneRutaAuxiliar", "Ruta"},
         {"DocumentacionElectronica", "Doc."}});
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(zona, 1);
    Table2 = TablaLineas();
    // These fields are not stored in LOFERTA. Their values come from CalcularLinea through
    // OnCalcFields, and ReadOnly keeps the user from typing over them.
    for (const QString& campo : {kTieneRutaAuxiliar, kDescripcionMargen, kDocumentacionElectronica, kMotivoDenegacion})
        Table2->DataSet()->AddField(campo, ftString, 40, fkCalculated)->ReadOnly = true;
    Table2->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularLinea(ds); };
    // Whatever depends on the current line is refreshed here: its stock figures, whether its
    // denial reason can be typed, and the versions of its article.
    Table2->DataSet()->AfterScroll = [this](TDataSet*) {
        MostrarStocksLinea();
        AplicarEstadoLinea();
        CargarVersionesArticulo();
    };
    // The lines read again (another quote, a refresh, a write) read their calculated values
    // again, once.
    Table2->DataSet()->BeforeOpen = [this](TDataSet*) { OlvidarLineas(); };
    Table2->DataSet()->BeforeRefresh = [this](TDataSet*) { OlvidarLineas(); };
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    DBGrid1->setItemDelegate(new TDelegadoLineasOferta(this));
    ConectarEdicionLineas();
}

// The columns and pages the company's parameters leave out: the version without version
// control, the discounts beyond the number in use, the margin code and description where the
// margins are simple (their page instead), the routing where auxiliary routings are off.
void TfOCLIOFER::AplicarColumnasVisibles()
{
    // The parameters are read again first, so the version control tested below is the current
    // setting and not the one from when the module was loaded.
    m_almacen->RefrescarParametros();
    // Without ModuloDatos the answer is an empty text, which does not count as Simple, so the two
    // margin columns of the lines stay visible.
    const auto general = [](const char* Nombre) {
        return ModuloDatos ? ModuloDatos->ParamGeneralTexto(QString::fromLatin1(Nombre)).trimmed() : QString();
    };
    const bool margenesSimples = general("ModoMargenBeneficio") == QLatin1String("Simple");
    AplicarColumnasLineas(m_almacen->Parametros().ControlVersion == QLatin1String("SI"),
                          {{QStringLiteral("CodigoMargen"), !margenesSimples},
                           {kDescripcionMargen, !margenesSimples},
                           {kTieneRutaAuxiliar, m_rutasActivas}});
    TabMargenes->SetTabVisible(!margenesSimples);
    PanelRutaAuxiliar->setVisible(m_rutasActivas);
}

void TfOCLIOFER::CrearPie()
{
    // The pages come first because CrearPieTotales takes PageControl1, and the four labels can be
    // asked for only after it has made the footer.
    CrearPaginas();
    QWidget* pie = CrearPieTotales(PageControl1, QStringLiteral("LabelTotalOferta"), QStringLiteral("Total Oferta"));
    LabelSubtotal = EtiquetaSubtotal();
    LabelBaseImponible = EtiquetaBaseImponible();
    LabelImpuestos = EtiquetaImpuestos();
    LabelTotalOferta = EtiquetaTotal();
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(pie);
}

void TfOCLIOFER::CrearComandos()
{
    const auto boton = [this](const QString& nombre, const QString& texto) { return BotonNavegador(nombre, texto); };
    // The zoom gives the lines the routing panel's room too.
    connect(CrearBotonZoom(), &QPushButton::toggled, this,
            [this](bool Zoom) { PanelRutaAuxiliar->setVisible(m_rutasActivas && !Zoom); });
    pbRechazar_DenegarLineas = boton(QStringLiteral("pbRechazar_DenegarLineas"),
                                     QStringLiteral("Denegar las líneas solicitadas y ofertadas de la oferta"));
    pbRechazar_DenegarLineas->setText(QStringLiteral("Denegar"));
    connect(pbRechazar_DenegarLineas, &QPushButton::clicked, this,
            [this] { pbRechazar_DenegarLineasClick(pbRechazar_DenegarLineas); });
    pbEnviar_ZNE = boton(QStringLiteral("pbEnviar_ZNE"), QStringLiteral("Enviar la oferta a la plataforma ZOVE NET"));
    pbEnviar_ZNE->setText(QStringLiteral("Zove Net"));
    connect(pbEnviar_ZNE, &QPushButton::clicked, this, [this] { pbEnviar_ZNEClick(pbEnviar_ZNE); });
    pbExportar = boton(QStringLiteral("pbExportar"), QStringLiteral("Exportar las ofertas con sus líneas"));
    pbExportar->setText(QStringLiteral("Exportar"));
    connect(pbExportar, &QPushButton::clicked, this, [this] { pbExportarClick(pbExportar); });
    pbImportar = boton(QStringLiteral("pbImportar"), QStringLiteral("Importar ofertas desde un fichero de texto (ASCII)"));
    pbImportar->setText(QStringLiteral("Importar"));
    connect(pbImportar, &QPushButton::clicked, this, [this] { pbImportarClick(pbImportar); });
    pbWord_RevisarDocumento =
        boton(QStringLiteral("pbWord_RevisarDocumento"), QStringLiteral("Crear/Revisar documento Word adjunto"));
    pbWord_RevisarDocumento->setText(QStringLiteral("Word"));
    connect(pbWord_RevisarDocumento, &QPushButton::clicked, this,
            [this] { pbWord_RevisarDocumentoClick(pbWord_RevisarDocumento); });
    pbBorrar_DocumentoWord =
        boton(QStringLiteral("pbBorrar_DocumentoWord"), QStringLiteral("Eliminar el documento Word adjunto"));
    pbBorrar_DocumentoWord->setText(QStringLiteral("Borrar Word"));
    connect(pbBorrar_DocumentoWord, &QPushButton::clicked, this,
            [this] { pbBorrar_DocumentoWordClick(pbBorrar_DocumentoWord); });
    pbMailing_EnviarEMail = boton(QStringLiteral("pbMailing_EnviarEMail"),
                                  QStringLiteral("Enviar el documento en formato PDF por Correo Electrónico"));
    pbMailing_EnviarEMail->setText(QStringLiteral("E-Mail"));
    connect(pbMailing_EnviarEMail, &QPushButton::clicked, this,
            [this] { pbMailing_EnviarEMailClick(pbMailing_EnviarEMail); });
    pbExcel_Exportar = boton(QStringLiteral("pbExcel_Exportar"), QStringLiteral("Exportar a Excel"));
    pbExcel_Exportar->setText(QStringLiteral("Excel"));
    connect(pbExcel_Exportar, &QPushButton::clicked, this, [this] { pbExcel_ExportarClick(pbExcel_Exportar); });
    pbDuplicar = boton(QStringLiteral("pbDuplicar"), QStringLiteral("Duplicar la oferta actual en otra nueva"));
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(pbDuplicar); });
    // The class name is copied into the handler, since the loop's variable does not outlive its
    // turn. The button is also stored under that name for AplicarVentanasRegistradas to enable or
    // disable.
    for (const TComandoVentanaOferta& c : kComandosVentanaOferta) {
        const QString clase = QString::fromLatin1(c.clase);
        QPushButton* b = boton(QString::fromLatin1(c.boton), QString::fromUtf8(c.titulo));
        connect(b, &QPushButton::clicked, this, [this, clase] { AbrirVentana(clase); });
        BotonesVentana.insert(clase, b);
    }
    CrearVisores();
    pbDocumentacionElectronica = CrearBotonDocumentacion(*this, PanelNavegador);
}

void TfOCLIOFER::CrearMenus()
{
    auto* observaciones = new TPopupMenu(this);
    observaciones->setObjectName(QStringLiteral("MenuObservaciones"));
    for (const auto& [titulo, linea] : kObservacionesOferta) {
        auto* item = new TMenuItem(this, QString::fromUtf8(titulo));
        const QString texto = QString::fromUtf8(linea);
        item->OnClick = [this, texto](QObject*) { InsertarObservacion(texto); };
        observaciones->Items()->Add(item);
    }
    // The menu is attached to the whole page control, so the remarks can be inserted from
    // whichever page is showing.
    observaciones->AsignarA(PageControl1);
    CrearMenuLineas();
}

void TfOCLIOFER::AplicarVentanasRegistradas()
{
    // A button whose class is not registered in this program stays visible but disabled, so a
    // click cannot ask for a window that does not exist.
    for (auto it = BotonesVentana.cbegin(); it != BotonesVentana.cend(); ++it)
        it.value()->setEnabled(TRegistroClases::Instance().TieneVentana(it.key()));
    // The service is a function that other code may or may not have set; its conversion to bool
    // tells which, and the entry is enabled only when there is something to call.
    LanzarPedidoOrdenes1->SetEnabled(bool(ServicioProduccion().LanzarOrden));
    // Sending needs the platform's sender in the program.
    pbEnviar_ZNE->setEnabled(bool(TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet));
}

void TfOCLIOFER::AbrirVentana(const QString& Clase)
{
    // Does nothing, and gives no message, unless a quote is shown, the header is only being viewed
    // and no line is being edited. The window opened therefore does not start over a half-typed
    // change.
    const int numero = OfertaActual();
    if (numero == 0 || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    // Two classes need more than the quote's number, so they have methods of their own; the rest
    // receive the number as the property NumeroOferta.
    if (Clase == QLatin1String("TfOCLIMAUX"))
        return AccesoMargenesOferta();
    if (Clase == QLatin1String("TfOCLILDOF"))
        return ImprimirDocumentoOferta();
    MostrarVentanaOferta(Clase, {{QStringLiteral("NumeroOferta"), numero}});
}

void TfOCLIOFER::ImprimirDocumentoOferta()
{
    // The permission is looked up by the listing's name for the active user. A refusal ends here
    // without a message from this method.
    if (ModuloDatos &&
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Listado de Documento de Oferta")))
        return;
    // The listing's every range is the quote shown: its number, customer, agent, account
    // manager and date.
    if (AbrirVentanaOferta) {
        // When this hook is set it takes over the opening: it receives just the class name and the
        // number, and the options below are not filled.
        AbrirVentanaOferta(QStringLiteral("TfOCLILDOF"), OfertaActual());
        return;
    }
    TOpcionesListadoOferta o;
    // Both ends of each range take the same value: for quote 1250 of customer 37, the listing runs
    // from 1250 to 1250 and from customer 37 to 37.
    o.DesdeOferta = o.HastaOferta = OfertaActual();
    o.DesdeCliente = o.HastaCliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    o.DesdeAgente = o.HastaAgente = Table1->FieldByName(QStringLiteral("CodigoAgente"))->AsInteger();
    o.DesdeResponsableCuenta = o.HastaResponsableCuenta =
        Table1->FieldByName(QStringLiteral("CodigoResponsableCuenta"))->AsInteger();
    o.DesdeFecha = o.HastaFecha = Table1->FieldByName(QStringLiteral("FechaOferta"))->AsDateTime().date();
    // The listing frees itself as it closes.
    (new TfOCLILDOF(nullptr, o, m_almacen))->show();
}

QString TfOCLIOFER::ParametroOfertas(const QString& Campo) const
{
    // Campo is one of the window's own names, never typed text.
    const TSqlResult r = m_ofertas->Database()->Conexion().Execute(QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM PARAOCLI"));
    // A failed read and a table without rows both give an empty text. The constructor compares the
    // answer with SI, so a missing parameter leaves the routings off.
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toString().trimmed() : QString();
}

// ---------------------------------------------------------------------------------------------
// Header

bool TfOCLIOFER::SeriesActivas() const
{
    // Decides where a new quote's number comes from: with series, from NumeroDeSerie once one is
    // given; without them, from ValoresNuevaFila at once.
    return m_ofertas->NumeracionPorSeries();
}

bool TfOCLIOFER::ClaveNumerada() const
{
    return false;
}

QVariantMap TfOCLIOFER::ValoresNuevaFila() const
{
    // Midnight of the program's own clock date, so the dates of a new quote carry no time of day.
    const QDateTime hoy(Reloj::Hoy(), QTime(0, 0));
    QVariantMap valores{{"FechaOferta", hoy},
                        {"FechaSolicitud", hoy},
                        {"FechaValidez", TMDOfertas::FechaValidez(hoy)},
                        {"EstadoGlobal", QStringLiteral("Ofertada")},
                        {"NumeroOfertaOrigen", 0}};
    // Without series the number is the data module's next one (the web range skipped).
    if (!SeriesActivas())
        valores.insert(kNumeroOferta, m_ofertas->NuevoNumeroOferta(-1));
    // With series active the map leaves here without NumeroOferta. The number is then set through
    // NumeroDeSerie, which passes the series code where the call above passes -1.
    return valores;
}

void TfOCLIOFER::AgregarClick(QObject* Sender)
{
    // Cleared before the base starts the new record. SalirCliente hands both series values to
    // DatosCliente, so the payment terms and VAT mode of the previous quote's series would
    // otherwise influence this one.
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    EditCodigoDireccion->clear();
    TfDocumento::AgregarClick(Sender);
}

bool TfOCLIOFER::NumeroDeSerie(const QString& Serie, int& Numero, QString& Error)
{
    // A text that is not a number never reaches the data module: the number becomes -1 and ends in
    // the same message as a series for which the module answers 0 or less.
    bool esCodigo = false;
    const int codigo = Serie.trimmed().toInt(&esCodigo);
    const qint64 numero = esCodigo ? m_ofertas->NuevoNumeroOferta(codigo) : -1;
    if (numero <= 0) {
        Error = QStringLiteral("¡ No existe la Serie !");
        return false;
    }
    const TSqlResult serie = m_ofertas->Database()->Conexion().Execute(
        QStringLiteral("SELECT FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"), {codigo});
    // A failed or empty read does not stop the numbering: the payment terms become 0 and the VAT
    // mode an empty text, the same values AgregarClick starts from.
    FormaPagoSerie = serie.ok ? serie.rows.value(0).value(0).toInt() : 0;
    ModalidadIVASerie = serie.ok ? serie.rows.value(0).value(1).toString().trimmed() : QString();
    Numero = int(numero);
    return true;
}

void TfOCLIOFER::SalirFechaOferta()
{
    // The date box is entered and left while a quote is only being viewed too, and nothing may be
    // written to the record then.
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    const QDateTime hoy(Reloj::Hoy(), QTime(0, 0));
    TField* oferta = Table1->FieldByName(QStringLiteral("FechaOferta"));
    if (oferta->IsNull())
        oferta->SetValue(hoy);
    TField* solicitud = Table1->FieldByName(QStringLiteral("FechaSolicitud"));
    if (solicitud->IsNull())
        solicitud->SetValue(hoy);
    // The offer and request dates are filled only when blank, but the validity is worked out again
    // on each call, replacing the value it had. It comes last because it needs the offer date set
    // above.
    Table1->FieldByName(QStringLiteral("FechaValidez"))->SetValue(TMDOfertas::FechaValidez(oferta->AsDateTime()));
}

bool TfOCLIOFER::SalirCliente()
{
    // An empty box or a text that is not a number gives 0, which is looked up like any other code.
    const int cliente = EditCodigoCliente->Text().trimmed().toInt();
    QVariantMap datos;
    if (!m_cabecera->DatosCliente(cliente, FormaPagoSerie, ModalidadIVASerie, datos)) {
        MensajeAviso(QStringLiteral("¡ No existe el cliente !"));
        // The focus is moved from a zero timer, once the current focus change has finished; moved
        // at once, it could be overridden by the change still under way. Naming the box as context
        // drops the call if the box is destroyed first.
        QTimer::singleShot(0, EditCodigoCliente, [this] { EditCodigoCliente->setFocus(); });
        return false;
    }
    const TSqlResult aviso = m_ofertas->Database()->Conexion().Execute(
        QStringLiteral("SELECT TextoAviso FROM CLIENTE WHERE Codigo = ?"), {cliente});
    if (aviso.ok && !aviso.rows.isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Oferta:"), aviso.rows[0][0].toString());
    // DatosCliente may answer more names than the header has, and those without a field are passed
    // over. Matching fields are overwritten even if something had been typed in them.
    for (auto it = datos.cbegin(); it != datos.cend(); ++it)
        if (TField* campo = Table1->FindField(it.key()))
            campo->SetValue(it.value());
    CargarDirecciones();
    // On a new quote the user goes on to the customer's reference; on an existing one the focus
    // goes to pbConforme, ready to save the change.
    QWidget* siguiente = Estado() == TEstadoMaestro::Insercion ? static_cast<QWidget*>(EditSuReferencia) : pbConforme;
    QTimer::singleShot(0, siguiente, [siguiente] { siguiente->setFocus(); });
    return true;
}

QVariant TfOCLIOFER::BuscarRegistroCabecera(const QString& Tabla, const QString& Filtro)
{
    return m_almacen->BuscarRegistro(Tabla, Filtro);
}

void TfOCLIOFER::ClienteBuscado()
{
    // A customer picked from the search is handled as if its code had been typed and the box left,
    // with the same check, notice and copied data.
    SalirCliente();
}

QList<QPair<QString, QString>> TfOCLIOFER::DireccionesEnvio(int CodigoCliente)
{
    // Shipping addresses are asked of the orders' header class, here and in the next method, so
    // quotes and orders follow the same rules for them.
    return m_cabeceraPedido->DireccionesEnvio(CodigoCliente);
}

QVariantMap TfOCLIOFER::DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion)
{
    return m_cabeceraPedido->DatosDireccionEnvio(CodigoCliente, CodigoDireccion);
}

bool TfOCLIOFER::ComprobarFila()
{
    // With the focus on pbCancelar the user is giving up the record, so it passes without the
    // messages below, which would move the focus away from the button.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    const bool nueva = Estado() == TEstadoMaestro::Insercion;
    const QVariantMap cabecera = ValoresRegistro(Table1->DataSet());
    // The answer is the message to show, and an empty text means the number is accepted. Whether
    // the record is new is passed along, since an existing quote already owns its number.
    const QString numero = m_ofertas->ComprobarNumeroOferta(cabecera.value(kNumeroOferta).toLongLong(), nueva);
    if (!numero.isEmpty()) {
        MensajeAviso(numero);
        QTimer::singleShot(0, EditNumeroOferta, [this] { EditNumeroOferta->setFocus(); });
        return false;
    }
    const int cliente = cabecera.value(QStringLiteral("CodigoCliente")).toInt();
    // Only a new quote is refused for lack of a customer. An existing one with customer 0 passes,
    // and its FKey fields keep what they had.
    if (nueva && cliente == 0) {
        MensajeAviso(QStringLiteral("¡Debe asignar el Código del Cliente!"));
        QTimer::singleShot(0, EditCodigoCliente, [this] { EditCodigoCliente->setFocus(); });
        return false;
    }
    if (cliente != 0) {
        // The two fields hold a table name and a key as text: customer 37 is stored as CLIENTE and
        // 37. They are rewritten on each save, so they follow a change of customer.
        Table1->FieldByName(QStringLiteral("FKeyNombreTabla"))->SetValue(QStringLiteral("CLIENTE"));
        Table1->FieldByName(QStringLiteral("FKeyClaveRegistro"))->SetValue(QString::number(cliente));
    }
    return true;
}

// Inside the save's transaction: every line takes the header's customer and dates, and a
// failure there undoes the header too.
void TfOCLIOFER::CabeceraMostrada()
{
    MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
    CargarDirecciones();
    TitulosMoneda();
    MostrarCabecera();
    MostrarStocksLinea();
}

void TfOCLIOFER::CampoCabeceraCambiado(TField* Campo)
{
    // The currency titles change as soon as the field does, while the header is still being
    // edited. The field may come as null, and nothing is done then.
    if (Campo && Campo->FieldName() == QLatin1String("CodigoMoneda"))
        TitulosMoneda();
}

void TfOCLIOFER::MostrarCabecera()
{
    const int numero = OfertaActual();
    // The four boxes are emptied before the early returns below. Otherwise a quote without a
    // margin code, or one shown under the zoom, would keep the values of the quote seen before it.
    EditNumeroOfertaSustituta->clear();
    EditDescripcionFPago->clear();
    EditDescripcionMargen->clear();
    EditTotalMargen->clear();
    if (numero == 0)
        return;
    TSqlConnection& c = m_ofertas->Database()->Conexion();
    // Gives the first column of the first row, or an invalid value when the statement fails or
    // finds nothing; the callers turn that into 0 or an empty text.
    const auto primero = [&c](const QString& Sql, const QVariantList& Valores) {
        const TSqlResult r = c.Execute(Sql, Valores);
        return r.ok ? r.rows.value(0).value(0) : QVariant();
    };
    if (Table1->FieldByName(QStringLiteral("EstadoGlobal"))->AsString().trimmed() == kOfertaSustituida) {
        // A replaced quote does not hold the number of its replacement, which is found the other
        // way round, by its origin. If 1301 and 1340 both come from 1250, quote 1250 shows 1301.
        // With none found, MIN gives null, read as 0, and the box stays blank.
        const int sustituta =
            primero(QStringLiteral("SELECT MIN(NumeroOferta) FROM OFERTA WHERE NumeroOfertaOrigen = ?"), {numero}).toInt();
        EditNumeroOfertaSustituta->setText(sustituta == 0 ? QString() : QString::number(sustituta));
    }
    // Under the zoom the footer that shows the rest is out of sight.
    if (ZoomRejilla())
        return;
    EditDescripcionFPago->setText(primero(QStringLiteral("SELECT Descripcion FROM FPAGO WHERE Codigo = ?"),
                                          {Table1->FieldByName(QStringLiteral("CodigoFPago"))->AsInteger()})
                                      .toString()
                                      .trimmed());
    const QString margen = Table1->FieldByName(QStringLiteral("CodigoMargen"))->AsString().trimmed();
    if (margen.isEmpty())
        return;
    EditDescripcionMargen->setText(
        primero(QStringLiteral("SELECT Descripcion FROM MARGEN WHERE CodigoMargen = ?"), {margen}).toString().trimmed());
    EditTotalMargen->setText(FormatoNumerico(0, ImporteMargenes(numero)));
}

double TfOCLIOFER::ImporteMargenes(int Numero) const
{
    // The margin code is read from the header in Table1 while the sum uses the number received, so
    // the number must be that of the quote shown. Without a code the table is not queried.
    if (Table1->FieldByName(QStringLiteral("CodigoMargen"))->AsString().trimmed().isEmpty())
        return 0;
    const TSqlResult r = m_ofertas->Database()->Conexion().Execute(
        QStringLiteral("SELECT SUM(Resultado) FROM MARGNAUX WHERE NumeroDocumento = ?"), {QString::number(Numero)});
    // The sum of no rows is null, which becomes 0 here, the same answer as a failed statement.
    return r.ok ? r.rows.value(0).value(0).toDouble() : 0;
}

int TfOCLIOFER::OfertaActual() const
{
    // The rest of the window takes 0 to mean that there is no quote, whether the table is closed
    // or has no rows, so callers test for it before using the number.
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroOferta)->AsInteger() : 0;
}

TfDocumento::TTotalesDocumento TfOCLIOFER::TotalesDocumento(int Numero)
{
    TTotalesOferta t{};
    // A calculation that fails gives default totals. Otherwise the margins are added only to the
    // last figure: a total of 1210 with margins of 50 is shown as 1260, while subtotal, tax base
    // and taxes stay as calculated.
    if (!m_ofertas->CalculaTotalesOferta(Numero, false, t))
        return {};
    // The quote's own margins count in what is offered.
    return {t[kSubtotalOferta], t[kBaseImponibleOferta], t[kImpuestosTotalesOferta], t[kTotalOferta] + ImporteMargenes(Numero)};
}

QString TfOCLIOFER::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("No se actualizarán los componentes de la Ruta y OF asociadas a la ruta auxiliar de las "
                          "ofertas. ¿Desea continuar de todas formas?");
}

// Inside the deletion's transaction: the lines go with the routing and margin rows of each.
void TfOCLIOFER::Eliminar1Click(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea() || OfertaActual() == 0)
        return;
    // Only an answer of SI goes on; whatever else comes back leaves the quote as it was.
    QString respuesta;
    if (MensajeConfirmacion(Textos.PreguntaEliminar, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    QString error;
    if (!m_cabecera->EliminarOferta(OfertaActual(), error)) {
        MensajeAviso(error);
        return;
    }
    // The quote is deleted through m_cabecera and not through Table1, so the window has to be read
    // again to stop showing it.
    pbRefrescarClick();
}

bool TfOCLIOFER::EliminarRegistroMultiple()
{
    // Asks nothing and refreshes nothing, unlike Eliminar1Click. A quote that cannot be deleted
    // shows its reason and answers false to the caller.
    QString error;
    if (m_cabecera->EliminarOferta(OfertaActual(), error))
        return true;
    MensajeAviso(error);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Quote-wide commands

void TfOCLIOFER::pbEnviar_ZNEClick(QObject*)
{
    const int numero = OfertaActual();
    // The button is already disabled when no sender is set, but the check is repeated here because
    // the method can also be called without the button.
    const auto& enviar = TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet;
    if (numero == 0 || !enviar)
        return;
    TSqlConnection& conexion = m_ofertas->Database()->Conexion();
    const TSqlResult p = conexion.Execute(QStringLiteral("SELECT CodigoUsuarioZOVENET FROM PARAODET"));
    // The access key is only looked at for being there; it is never shown or kept. Reading it
    // through the secrets' store encrypts one still kept in clear.
    const bool configurado =
        p.ok && !p.rows.isEmpty() && !p.rows[0].value(0).toString().trimmed().isEmpty() &&
        !LeerSecretoColumna(conexion, QStringLiteral("PARAODET"), QStringLiteral("ClaveAccesoZOVENET"))
             .trimmed()
             .isEmpty();
    // Both the user code and the access key must hold something other than blanks, and a failed
    // read of PARAODET counts as not configured.
    if (!configurado) {
        MensajeAviso(QStringLiteral("No tiene configurado el servicio de ZNE correctamente."));
        return;
    }
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿Está seguro de enviar la Oferta actual a la plataforma ZOVE NET?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    const QString titulo = QStringLiteral("Envío de Documentos a Plataforma Zove Net");
    // The progress message goes on here and off after the sending, with no return in between; an
    // early exit added there would leave it on screen.
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), titulo, QStringLiteral("Enviando documento..."));
    const QString resultado = enviar(QStringLiteral("Oferta"), numero);
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), titulo, {});
    // The sender answers a text to show, and an empty one ends the command without a message.
    if (!resultado.isEmpty())
        MensajeAviso(resultado);
}

void TfOCLIOFER::pbWord_RevisarDocumentoClick(QObject*)
{
    if (OfertaActual() != 0)
        RevisarDocumentoWord();
}

void TfOCLIOFER::pbBorrar_DocumentoWordClick(QObject*)
{
    const int numero = OfertaActual();
    // The number is captured by reference, so the function handed over is valid only until this
    // method ends and must not be stored.
    if (numero != 0)
        EliminarDocumentoWord([&](QString& Error) { return m_cabecera->EliminarDocumentoWord(numero, Error); });
}

void TfOCLIOFER::pbExportarClick(QObject*)
{
    // Walking the quotes would post or drop a pending edit.
    if (!ModuloDatos || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    // Kept because the export walks through Table1 and leaves it on another quote; the search
    // afterwards brings back the one the user was looking at.
    const int actual = OfertaActual();
    ModuloDatos->ExportarRegistros(Table1->DataSet(), Table2->DataSet(), QStringLiteral("OFERTAS.TXT"));
    if (actual != 0)
        Table1->Locate(kNumeroOferta, actual);
}

// ---------------------------------------------------------------------------------------------
// Lines

int TfOCLIOFER::LineaActual() const
{
    // Answers 0 when there is no line to speak of: before CrearLineas has set Table2, while it is
    // closed, or when the quote has no lines.
    if (!Table2 || !Table2->Active() || Table2->IsEmpty())
        return 0;
    return Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
}

// A denial reason is given only to a denied line.
void TfOCLIOFER::AplicarEstadoLinea()
{
    // The mode applies to the whole column and not to one cell, so it is set again on each move
    // between lines. A closed or empty table counts as not denied and leaves the column read-only.
    const bool denegada = Table2->Active() && Table2->RecordCount() > 0 &&
                          Table2->FieldByName(QStringLiteral("Estado"))->AsString().trimmed() == kOfertaDenegada;
    AsignarModoColumnaGrid(QStringLiteral("CodigoMotivoDenegacion"), DBGrid1,
                           denegada ? QStringLiteral("NotReadOnly") : QStringLiteral("ReadOnly"));
}

QHash<QString, QString> TfOCLIOFER::CifrasStocksLinea()
{
    // Table2 is tested because the footer boxes may be asked for before the lines exist. Without
    // an article the answer is empty and the stock module is not consulted.
    const QString articulo = Table2 ? ArticuloLineaActual() : QString();
    if (articulo.isEmpty())
        return {};
    return {{QStringLiteral("EditDisponible"), m_almacen->TextoDisponible(articulo, QStringLiteral("Venta"))},
            {QStringLiteral("EditStock"), FormatoNumerico(1, m_almacen->StockArticulo(articulo)) + QLatin1Char(' ')},
            {QStringLiteral("EditPteEnviar"), m_almacen->TextoPteEnviar(articulo)},
            {QStringLiteral("EditPteRecibir"), m_almacen->TextoPteRecibir(articulo)},
            {QStringLiteral("EditPteFabricar"),
             FormatoNumerico(1, m_almacen->PendienteFabricacion(articulo)) + QLatin1Char(' ')}};
}

QColor TfOCLIOFER::ColorEstado(const QString& Estado)
{
    // Built on the first call and shared afterwards. A state not listed, such as Ofertada, gives
    // an invalid colour, which the delegate takes as leaving the text alone.
    static const QHash<QString, QColor> colores = {{QStringLiteral("Solicitada"), QColor(0, 128, 0)},
                                                   {QStringLiteral("Aceptada"), QColor(255, 0, 0)},
                                                   {QStringLiteral("Denegada"), QColor(128, 128, 128)},
                                                   {QStringLiteral("Sustituida"), QColor(128, 0, 128)}};
    return colores.value(Estado);
}

void TfOCLIOFER::OlvidarLineas()
{
    // No quote has the number -1, so the next LeerCalculados finds a difference and reads again. A
    // 0 would not do, since OfertaActual answers 0 when there is no quote.
    m_calculadosOferta = -1;
    m_calculados.clear();
    if (OfertaActual() == 0)
        m_costesRuta.clear();
}

// One statement for the lines of the quote shown, not one per row: whether each has an
// auxiliary routing or documents attached, its margin's description and its denial reason.
void TfOCLIOFER::LeerCalculados() const
{
    const int numero = OfertaActual();
    if (m_calculadosOferta == numero)
        return;
    // Noted before reading, so a quote for which nothing comes back is not queried again for each
    // of its lines. Until OlvidarLineas runs or another quote is shown, the answer stands.
    m_calculadosOferta = numero;
    m_calculados.clear();
    if (numero == 0 || !m_ofertas->Database())
        return;
    ++m_consultasCalculados;
    // The range from 0 to 32767, the largest 16-bit value, takes in the entered lines and the
    // generated ones above them in a single read.
    m_calculados = m_lineas->CamposCalculados(numero, 0, std::numeric_limits<qint16>::max());
}

void TfOCLIOFER::CalcularLinea(TDataSet* DataSet)
{
    // Called for each row, but only the first call for a quote goes to the database. A line that
    // is not in the answer, such as one being inserted, gets a default record instead of another
    // line's values.
    LeerCalculados();
    const TCamposLineaOferta c = m_calculados.value(DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger());
    DataSet->FieldByName(kTieneRutaAuxiliar)->SetValue(c.TieneRutaAuxiliar);
    DataSet->FieldByName(kDescripcionMargen)->SetValue(c.DescripcionMargen);
    DataSet->FieldByName(kDocumentacionElectronica)->SetValue(c.DocumentacionElectronica ? QStringLiteral("SI")
                                                                                          : QStringLiteral("  "));
    DataSet->FieldByName(kMotivoDenegacion)->SetValue(c.DescripcionMotivoDenegacion);
}

bool TfOCLIOFER::CosteDistintoRuta(int FilaVista) const
{
    // The cheap tests go first: a line without a routing, or one already closed, is answered
    // without asking the stock module for a cost.
    if (ValorLinea(FilaVista, kTieneRutaAuxiliar).toString() != QLatin1String("SI") ||
        EstadoCerrado(ValorLinea(FilaVista, QStringLiteral("Estado")).toString().trimmed()))
        return false;
    const int linea = ValorLinea(FilaVista, QStringLiteral("Linea")).toInt();
    const double cantidad = ValorLinea(FilaVista, QStringLiteral("Cantidad")).toDouble();
    auto it = m_costesRuta.find(linea);
    if (it == m_costesRuta.end() || it->first != cantidad) {
        double materiales = 0, internas = 0, externas = 0;
        const double coste = m_almacen
                                 ->PrecioCostoUnitario(TLineasOferta::ClaveDocumento(OfertaActual(), linea), cantidad,
                                                       materiales, internas, externas)
                                 .ADouble();
        it = m_costesRuta.insert(linea, {cantidad, coste});
    }
    // The two costs are compared as formatted text, so a difference too small to be shown does not
    // count: if two decimals are shown, 12.341 and 12.339 both read 12.34 and the cost is not
    // marked.
    return FormatoNumerico(0, ValorLinea(FilaVista, QStringLiteral("PrecioCosto")).toDouble()) !=
           FormatoNumerico(0, it->second);
}
