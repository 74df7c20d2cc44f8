/*
 * Lets the user enter, change and delete customer orders, with the header above, the lines in a
 * grid, and the footer pages and totals below. The constructor obtains the data modules first,
 * builds the header and line engines on them, and only then creates the controls. Edits pass
 * through checks in those engines: the header's values before editing are kept so that saving can
 * tell whether the lines must be posted again, and a line is checked as a map of values before it
 * is stored. Painting the grid relies on two caches, pending quantities and quantity texts, which
 * must be marked stale when the shown order or its lines change.
 */
#include "sales/orders/windows/TfPEDIPEDI.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RutinasRejilla.h"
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
#include "sales/orders/EliminacionPedido.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/orders/LineasPedido.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/MaestroEspecificacionLinea.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QLocale>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Key of the header table and also the field that ties the lines to their order, so the same name
// serves header reads, new lines and the counting query.
const QString kNumeroRegistro = QStringLiteral("NumeroRegistro");
const QString kTextoNumeroPedido = QStringLiteral("N.Registro");

// The header fields whose change re-posts the lines.
const char* const kCamposLineasPedido[] = {"Fecha", "CodigoCliente", "Cambio"};

// A line's colours: its text by state, generated lines on pale green; the quantity shows what
// is still to ship beside it.
class TDelegadoLineasPedido : public TDelegadoRejilla
{
public:
    // The base class receives the window's grid, so DBGrid1 has to be assigned before a delegate
    // is made; CrearLineas keeps that order.
    explicit TDelegadoLineasPedido(TfPEDIPEDI* Ventana)
        : TDelegadoRejilla(Ventana->DBGrid1)
        , m_ventana(Ventana)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option with the cell's standard look and text first; everything after
        // this line overrides parts of it and would be lost if the call came last.
        QStyledItemDelegate::initStyleOption(option, index);
        const QString clase = m_ventana->ClaseLinea(index.row());
        const QColor color = TfPEDIPEDI::ColorTexto(clase);
        // A line of no special class gets an invalid colour, and then the palette keeps the grid's
        // normal text colour.
        if (color.isValid())
            option->palette.setColor(QPalette::Text, color);
        // Numbers above kUltimaLineaEntrada belong to generated lines. A row without a number
        // reads as 0 and so keeps the plain background.
        if (m_ventana->ValorLinea(index.row(), QStringLiteral("Linea")).toInt() > kUltimaLineaEntrada)
            option->backgroundBrush = QColor(192, 220, 192);
        const QString& campo = m_ventana->DBGrid1->Columns[index.column()]->FieldName;
        // The figure comes from the window's cache of pending quantities, not from the cell, and
        // is written in Spanish form with two decimals: 1234.5 ends in a comma and "50".
        if (campo == QLatin1String("PendienteEnviarLinea")) {
            option->text = QLocale(QLocale::Spanish).toString(m_ventana->PendienteEnviarLinea(index.row()), 'f', 2);
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        } else if (campo == QLatin1String("Cantidad")) {
            // An empty text means there is no article to take a unit from; the text the base put
            // in the option then stays.
            const QString texto = m_ventana->TextoCantidadLinea(index.row());
            if (!texto.isEmpty())
                option->text = texto;
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }

private:
    TfPEDIPEDI* m_ventana;
};
} // namespace

// The order of the steps matters: the engines take references to the modules, the controls take
// handlers that use the engines, and the document is opened last, once there are controls to show
// it in.
TfPEDIPEDI::TfPEDIPEDI(QWidget* parent)
    : TfDocumento(QStringLiteral("TfPEDIPEDI"), QStringLiteral("PEDIDO"), kNumeroRegistro, TTipoClave::Entero32,
                  parent)
{
    TextosDocumento(QStringLiteral("Introducción de Pedidos de Cliente"), QStringLiteral("fPEDIPEDI"));
    // Must be set before the order module is looked for, because a TMDPedidos made by the window
    // itself is built on *m_facturacion.
    m_facturacion = ModuloDocumento(MDFacturacion(), m_facturacionPropia);
    m_almacen = ModuloDocumento(MDAlmacen(), m_almacenPropio);
    // The company's order data module; a window opened on its own (a test) makes its own.
    m_pedidos = MDPedidos();
    if (!m_pedidos) {
        // The window owns this module through m_pedidosPropio, while m_pedidos is only a plain
        // pointer to whichever module is in use; the rest of the code need not know which case
        // applies.
        m_pedidosPropio = std::make_unique<TMDPedidos>(BaseDatosPrograma(), *m_facturacion);
        m_pedidos = m_pedidosPropio.get();
    }
    m_cabecera = std::make_unique<TCabeceraPedido>(BaseDatosPrograma(), *m_pedidos);
    m_lineas = std::make_unique<TLineasPedido>(BaseDatosPrograma(), *m_facturacion, *m_pedidos);
    m_pagoTPV = std::make_unique<TPagoTPVPedido>(BaseDatosPrograma(), *m_facturacion, *m_pedidos);

    // The body comes first, since the header and the footer are added to its layout. The grid is
    // made before the footer pages, so the stock figures follow a grid that already exists.
    PrepararCuerpo();
    CrearComandos();
    CrearCabecera();
    CrearLineas();
    CrearPie();
    CrearMenus();
    AbrirDocumento([this] {
        // The user's layout of the grid, then the columns the company does not use hidden in it.
        ConservarConfiguracionRejillaLineas();
        // Read again just before use, so that the version column follows the current setting of
        // ControlVersion and not one loaded earlier.
        m_almacen->RefrescarParametros();
        AplicarColumnasLineas(m_almacen->Parametros().ControlVersion == QLatin1String("SI"));
    });
    AplicarVentanasRegistradas();
}

// The AfterScroll handler captures this window. Clearing both handlers keeps a scroll or an edit
// during the teardown of the base class from calling into members that are already destroyed.
TfPEDIPEDI::~TfPEDIPEDI()
{
    Table2->DataSet()->BeforeEdit = nullptr;
    Table2->DataSet()->AfterScroll = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void TfPEDIPEDI::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    // Returns a pair, the label first and the edit box second; most fields need neither
    // afterwards, and the few that do are kept in members.
    const auto edit = [&](const QString& campo, const QString& etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, campo, etiqueta, fila, columna);
    };
    auto numero = edit(kNumeroRegistro, kTextoNumeroPedido, 0, 0);
    LabelNumeroRegistro = numero.first;
    LabelNumeroRegistro->setObjectName(QStringLiteral("LabelNumeroRegistro"));
    EditNumeroRegistro = numero.second;
    EditFecha = edit(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 0, 1).second;
    EditCodigoCliente = edit(QStringLiteral("CodigoCliente"), QStringLiteral("Cliente"), 0, 2).second;
    CrearDireccionEnvio(rejilla, 1, 0);
    edit(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 1, 1);
    edit(QStringLiteral("RazonSocial"), QStringLiteral("Razón Social"), 1, 2);
    edit(QStringLiteral("Direccion"), QStringLiteral("Dirección"), 2, 0);
    edit(QStringLiteral("CodigoPostal"), QStringLiteral("C.Postal"), 2, 1);
    edit(QStringLiteral("Poblacion"), QStringLiteral("Población"), 2, 2);
    edit(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 3, 0);
    edit(QStringLiteral("Pais"), QStringLiteral("País"), 3, 1);
    edit(QStringLiteral("CIF"), QStringLiteral("CIF"), 3, 2);
    edit(QStringLiteral("CodigoFPago"), QStringLiteral("F.Pago"), 4, 0);
    edit(QStringLiteral("NumeroRegistroWeb"), QStringLiteral("N. Registro Web"), 4, 1).second->SetReadOnly(true);
    EditSuPedido = edit(QStringLiteral("SuPedido"), QStringLiteral("Su Pedido"), 4, 2).second;
    // A plain label and not a data control: the state is worked out over the whole order, and
    // MostrarEstado writes it here.
    EditEstado = new QLabel(panel);
    EditEstado->setObjectName(QStringLiteral("EditEstado"));
    rejilla->addWidget(new QLabel(QStringLiteral("Estado"), panel), 5, 0);
    rejilla->addWidget(EditEstado, 5, 1);
    EditPlazoEntrega = edit(QStringLiteral("PlazoEntrega"), QStringLiteral("Plazo"), 5, 1).second;
    EditPlazoEntrega->OnExit = [this](QObject*) { EditPlazoEntregaExit(); };
    FijarFechaDocumento(EditFecha);
    FijarNumero(EditNumeroRegistro, LabelNumeroRegistro, kTextoNumeroPedido);
    // Leaving the box looks the customer up only while the order is being entered or changed.
    // Moving to the Cancel button is let through, or giving up a half-typed order would first
    // complain about its customer.
    EditCodigoCliente->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar)
            SalirCliente();
    };
    // The customer's and the shipping address's searches, by double click as by F2.
    for (QWidget* control : {static_cast<QWidget*>(EditCodigoCliente), static_cast<QWidget*>(EditCodigoDireccion)})
        if (TControlEvents* eventos = EventosDe(control))
            eventos->OnDblClick = [this, control](QObject*) { BuscarDatosDBEdit(control); };
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

// Builds the footer pages from lists of field name and caption, bound to the header's data source.
// The calls give the order of the pages.
void TfPEDIPEDI::CrearPaginas()
{
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    // Set before the currency page is described, because its look-up names the MONEDA table and
    // takes its rows through this function.
    f.FuenteConsulta = [this](const QString& Tabla) { return ListaConsulta(Tabla); };
    using T = TTipoCampoFicha;
    f.Pagina(QStringLiteral("Descuentos"), QStringLiteral("Descuentos"),
             {{"DtoComercial", "Dto.Comercial"}, {"DtoEspecial", "Dto.Especial"}, {"DtoPPago", "Dto.Pr.Pago"},
              {"RgoFinanciacion", "Rgo.Financiación"}, {"ImporteAnticipo", "Anticipo"}});
    f.Pagina(QStringLiteral("TabMoneda"), QStringLiteral("Moneda"),
             {{"CodigoMoneda", "Moneda", T::Consulta, "MONEDA|Codigo|Descripcion"}, {"Cambio", "Cambio"}});
    // Connected after the look-up's own handler, which has written the chosen code by then.
    EditCodigoMoneda = qobject_cast<TDBLookupComboBox*>(f.Controles().value(QStringLiteral("CodigoMoneda")));
    // The cast gives null if the page made another kind of control for the field; the currency
    // then still changes, but without the immediate save of EditCodigoMonedaClick.
    if (EditCodigoMoneda)
        connect(EditCodigoMoneda, QOverload<int>::of(&QComboBox::activated), this, [this] { EditCodigoMonedaClick(); });
    f.Pagina(QStringLiteral("Portes"), QStringLiteral("Portes"),
             {{"CodigoTransporte", "Transportista"}, {"Reexpedidor", "Reexpedidor"},
              {"TipoPortes", "Tipo Portes", T::Lista, "|Debidos|Pagados|En Factura|Reposición"},
              {"ImportePortes", "Importe Portes"}, {"CodigoReexpedidor", "Transportista Reexpedidor"},
              {"Incoterms", "Incoterms", T::ListaAbierta, kIncoterms}, {"Seguros", "Seguros"}, {"Fletes", "Fletes"}});
    f.Pagina(QStringLiteral("Embalaje"), QStringLiteral("Embalaje"),
             {{"PesoNeto", "P.Neto"}, {"PesoBruto", "P.Bruto"}, {"NumeroBultos", "NºBultos"}, {"Volumen", "Volumen"},
              {"TipoEmbalaje", "Tipo Embalaje"}, {"ImporteEmbalaje", "Importe Embalaje"},
              {"PorcentajeIVAPortes", "%IVA"}, {"PorcentajeRgoPortes", "%Rgo"}, {"MarcasEmbalaje", "Marcas Embalaje"}});
    f.Pagina(QStringLiteral("Agente"), QStringLiteral("Agente"),
             {{"CodigoAgente", "Agente"}, {"CodigoResponsableCuenta", "Responsable de Cuenta"}});
    f.Pagina(QStringLiteral("TabObservaciones"), QStringLiteral("Observaciones"),
             {{"Observaciones", "", T::Memo}, {"CodigoPromocion", "Código Promoción"}});
    // The names given here are the keys that CifrasStocksLinea returns, so a box renamed in one
    // place must be renamed in the other or its figure no longer finds it.
    CrearPaginaStocks(PageControl1, {{"EditDisponible", "Disponible", true},
                                     {"EditEnviada", "Enviada"},
                                     {"EditPteEnviar", "Pte.Enviar"},
                                     {"EditPteRecibir", "Pte.Recibir"}});
    CrearBotonDisponibilidad();
    CrearPaginaTPV(f);
    // A discount changed on an order being edited is saved as its box is left, so that the
    // totals follow it.
    GrabarCabeceraAlSalir(PageControl1, {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion"});
}

// Creates the grid on LPEDIDO and keeps its table, source and grid in members. These are filled
// before the delegate is made, as it reads DBGrid1.
void TfPEDIPEDI::CrearLineas()
{
    CrearRejillaLineas(
        Cuerpo(), QStringLiteral("LPEDIDO"),
        {{"CodigoArticulo", "Artículo"}, {"Version", "Versión"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"Cantidad", "Cantidad"}, {"PendienteEnviarLinea", "Pdte.Enviar"},
         {"FechaEntregaJIT", "F.Entrega JIT"}, {"FechaEntrega", "F. Entrega"}, {"Precio", "Precio"},
         {"Dto1", "%Dto1"}, {"Dto2", "%Dto2"}, {"Dto3", "%Dto3"}, {"Importe", "Importe"}, {"Estado", "Estado"},
         {"PorcentajeIVA", "%IVA"}, {"PorcentajeRgo", "%Rgo"}, {"TipoComision", "Tipo Comisión"},
         {"Comision", "Comisión"}, {"SuLineaPedido", "S/L.Pedido"}, {"NumeroOrden", "OF"},
         {"NumeroOferta", "Nº Oferta"}, {"LineaOferta", "Lin. Of."}, {"Observaciones", "Observaciones"},
         {"CodigoPromocion", "C.Promoción"}});
    Table2 = TablaLineas();
    // What is still to ship is read for the order's lines, not stored with them.
    Table2->DataSet()->AddField(QStringLiteral("PendienteEnviarLinea"), ftFloat, 0, fkCalculated)->ReadOnly = true;
    // Each move to another line refreshes the stock page for that line's article. The handler
    // stays attached until the destructor removes it.
    Table2->DataSet()->AfterScroll = [this](TDataSet*) { MostrarStocksLinea(); };
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    DBGrid1->setItemDelegate(new TDelegadoLineasPedido(this));
    // Leaving a cell checks and calculates the line; the fields it looks at are followed.
    SeguirCeldasLineas({"CodigoArticulo", "Cantidad", "Precio", "Dto1", "Dto2", "Dto3"});
}

void TfPEDIPEDI::CrearPie()
{
    // The pages go first because the footer is built around PageControl1.
    CrearPaginas();
    QWidget* pie = CrearPieTotales(PageControl1, QStringLiteral("LabelTotalRegistro"), QStringLiteral("Total Registro"));
    LabelSubtotal = EtiquetaSubtotal();
    LabelBaseImponible = EtiquetaBaseImponible();
    LabelImpuestos = EtiquetaImpuestos();
    LabelTotalRegistro = EtiquetaTotal();
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(pie);
}

// ---------------------------------------------------------------------------------------------
// Header

bool TfPEDIPEDI::SeriesActivas() const
{
    return m_cabecera->SeriesActivas();
}

// An order number stays within nine digits, whatever the key's type would take.
QString TfPEDIPEDI::ComprobarNumeroDocumento(qint64 Numero) const
{
    return TCabeceraPedido::ComprobarNumero(Numero);
}

// With series in use the number is taken from the chosen series, through NumeroDeSerie; without
// them the key counts on by itself.
bool TfPEDIPEDI::ClaveNumerada() const
{
    return !SeriesActivas();
}

QVariantMap TfPEDIPEDI::ValoresNuevaFila() const
{
    // The date is today at midnight, so it carries no time of day that would make two equal dates
    // differ when the header is compared.
    return {{"Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {"Estado", QStringLiteral("Pendiente")},
            {"ImporteAnticipo", 0}};
}

// The payment form and VAT mode of the last series would otherwise pass into the next order
// through SalirCliente. They are cleared before the base starts the new row, so that values
// NumeroDeSerie sets for it are not wiped afterwards.
void TfPEDIPEDI::AgregarClick(QObject* Sender)
{
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    EditCodigoDireccion->clear();
    TfDocumento::AgregarClick(Sender);
}

// Besides the number, the series brings the payment form and VAT mode, which are kept in members
// until the customer is known. On failure Numero is left as it was.
bool TfPEDIPEDI::NumeroDeSerie(const QString& Serie, int& Numero, QString& Error)
{
    qint64 numero = 0;
    if (!m_cabecera->NumeroNuevo(Serie, numero, FormaPagoSerie, ModalidadIVASerie, Error))
        return false;
    // The narrowing holds for order numbers within nine digits: 999,999,999 is below the
    // 2,147,483,647 that a 32-bit int can take.
    Numero = int(numero);
    return true;
}

// Copies the customer's data into the header and reloads the shipping addresses. It runs both when
// the box is left and after a search, and gives false when there is no such customer, with the
// header untouched.
bool TfPEDIPEDI::SalirCliente()
{
    // Text that is empty or not a number becomes 0 and is looked up as such, so it goes through
    // the same check as an unknown code.
    const int cliente = EditCodigoCliente->Text().trimmed().toInt();
    QVariantMap datos;
    if (!m_cabecera->DatosCliente(cliente, FormaPagoSerie, ModalidadIVASerie, datos)) {
        MensajeAviso(QStringLiteral("¡ No existe el cliente !"));
        // The box is still losing the focus at this point. The zero timer returns the focus once
        // the event in progress has ended, when the change can no longer be overridden by it.
        QTimer::singleShot(0, EditCodigoCliente, [this] { EditCodigoCliente->setFocus(); });
        return false;
    }
    if (ModuloDatos) {
        const TSqlResult aviso =
            Table1->Conexion()->Execute(QStringLiteral("SELECT TextoAviso FROM CLIENTE WHERE Codigo = ?"), {cliente});
        if (aviso.ok && !aviso.rows.isEmpty())
            ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Pedido:"), aviso.rows[0][0].toString());
    }
    // The engine may hand back values for which the header has no field; those are skipped, so the
    // two lists need not match exactly.
    for (auto it = datos.cbegin(); it != datos.cend(); ++it)
        if (TField* campo = Table1->FindField(it.key()))
            campo->SetValue(it.value());
    // Last, so that the addresses are loaded after the new customer code has been written to the
    // header.
    CargarDirecciones();
    return true;
}

QList<QPair<QString, QString>> TfPEDIPEDI::DireccionesEnvio(int CodigoCliente)
{
    return m_cabecera->DireccionesEnvio(CodigoCliente);
}

QVariantMap TfPEDIPEDI::DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion)
{
    return m_cabecera->DatosDireccionEnvio(CodigoCliente, CodigoDireccion);
}

// Translates the control that was double-clicked into a field name, so that the search itself
// depends on the field and not on the control. Another sender does nothing.
void TfPEDIPEDI::BuscarDatosDBEdit(QObject* Sender)
{
    if (Sender == EditCodigoCliente)
        BuscarCampoCabecera(QStringLiteral("CodigoCliente"));
    else if (Sender == EditCodigoDireccion)
        BuscarCampoCabecera(QStringLiteral("CodigoDireccionEnvio"));
}

void TfPEDIPEDI::BuscarCampoCabecera(const QString& Campo)
{
    if (Campo == QLatin1String("CodigoCliente"))
        BuscarClienteCabecera(EditCodigoCliente);
    else if (Campo == QLatin1String("CodigoDireccionEnvio"))
        BuscarDireccionCabecera();
}

QVariant TfPEDIPEDI::BuscarRegistroCabecera(const QString& Tabla, const QString& Filtro)
{
    return m_almacen->BuscarRegistro(Tabla, Filtro);
}

// A customer chosen from the search list is treated like one typed and left: the same data are
// copied and the same notice is shown.
void TfPEDIPEDI::ClienteBuscado()
{
    SalirCliente();
}

QVariantMap TfPEDIPEDI::ValoresCabecera() const
{
    return ValoresRegistro(Table1->DataSet());
}

// An empty m_anterior means there is no earlier header to compare with, as when a new order is
// entered, and the lines are left alone. Otherwise one differing field is enough: Cambio going
// from 1 to 1.1 gives true, while a change of Nombre alone gives false.
bool TfPEDIPEDI::CambioAfectaLineas(const QVariantMap& Cabecera) const
{
    if (m_anterior.isEmpty())
        return false;
    for (const char* campo : kCamposLineasPedido)
        if (Cabecera.value(QLatin1String(campo)) != m_anterior.value(QLatin1String(campo)))
            return true;
    return false;
}

// Takes the values before the first change; ComprobarFila and DespuesDeGrabarCabecera compare the
// header with this copy, and the latter empties it.
void TfPEDIPEDI::AntesDeEditarCabecera(TDataSet* DataSet)
{
    m_anterior = ValoresRegistro(DataSet);
}

// Decides whether the header may be saved. Errors stop the save and warnings are only shown; a
// change that touches the lines also asks how to recalculate them, and the answer waits in
// ForzadoRecalculoLineasPedido for the step after the save.
bool TfPEDIPEDI::ComprobarFila()
{
    // On the way to Cancel nothing is checked, since the row is about to be given up.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    const bool nueva = Estado() == TEstadoMaestro::Insercion;
    const QVariantMap cabecera = ValoresCabecera();
    const QString numero = TCabeceraPedido::ComprobarNumero(cabecera.value(kNumeroRegistro).toLongLong());
    if (!numero.isEmpty()) {
        MensajeAviso(numero);
        return false;
    }
    const TCabeceraPedido::TComprobacion c = m_cabecera->ComprobarCabecera(cabecera, nueva);
    for (const QString& e : c.Errores)
        MensajeAviso(e);
    if (!c.Errores.isEmpty()) {
        QTimer::singleShot(0, EditCodigoCliente, [this] { EditCodigoCliente->setFocus(); });
        return false;
    }
    for (const QString& a : c.Avisos)
        MensajeAviso(a);
    // Emptied first so that the answer given for an earlier save cannot decide this one.
    ForzadoRecalculoLineasPedido.clear();
    if (!nueva && CambioAfectaLineas(cabecera)) {
        QString respuesta;
        // Answering no does not skip the re-posting: DespuesDeGrabarCabecera still calls
        // RepostarLineas whenever the lines are affected, and passes it the answer.
        ForzadoRecalculoLineasPedido =
            MensajeConfirmacion(QStringLiteral("El cambio que ha realizado afecta a las líneas del pedido. ¿Desea que "
                                               "se recalculen los datos asociados a las líneas?"),
                                QStringLiteral("NO"), respuesta);
        // A query without a row gives 0 through the chained defaults, which counts as no finished
        // lines.
        const bool terminadas =
            Table1->Conexion()
                ->Execute(QStringLiteral("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = ? AND Estado = 'Terminado'"),
                          {cabecera.value(kNumeroRegistro)})
                .rows.value(0)
                .value(0)
                .toInt() > 0;
        // The second question comes only when the first was answered SI, the date changed and
        // finished lines exist, since the conditions are tested from left to right. With finished
        // lines and only Cambio altered it is not asked and SI stands. Any reply to it other than
        // SI turns the answer into NO.
        if (ForzadoRecalculoLineasPedido == QLatin1String("SI") &&
            cabecera.value(QStringLiteral("Fecha")) != m_anterior.value(QStringLiteral("Fecha")) && terminadas &&
            MensajeConfirmacion(QStringLiteral("Existen líneas de pedido en estado \"Terminado\". ¿Desea que se "
                                               "recalculen los datos de todas formas?"),
                                QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            ForzadoRecalculoLineasPedido = QStringLiteral("NO");
    }
    return true;
}

// Inside the save's transaction: a change of date, customer or rate re-posts every entered
// line, and a failure there undoes the header too.
void TfPEDIPEDI::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const QVariantMap cabecera = ValoresRegistro(DataSet);
    // Worked out before m_anterior is cleared; the other way round the comparison would find no
    // earlier header and the lines would never be posted again.
    const bool afecta = CambioAfectaLineas(cabecera);
    m_anterior.clear();
    // Taken into a local and cleared at once, so that the answer applies to this save alone, even
    // if the re-posting fails and throws. Lines edited later must not find it.
    const QString forzado = ForzadoRecalculoLineasPedido;
    ForzadoRecalculoLineasPedido.clear();
    if (!afecta)
        return;
    TResultadoLineaPedido resultado;
    if (!m_lineas->RepostarLineas(cabecera.value(kNumeroRegistro).toInt(), forzado, resultado)) {
        MensajeAviso(resultado.Error);
        // Only an exception carries the failure out of this handler to the save in progress; a
        // plain return would let the header be stored with lines that no longer match it.
        throw EDatabaseError(resultado.Error);
    }
    for (const QString& aviso : resultado.Avisos)
        MensajeAviso(aviso);
}

void TfPEDIPEDI::CabeceraMostrada()
{
    // Marks the pending quantities as unread. The mark is -1 and not 0, because PedidoActual gives
    // 0 when no order is shown.
    m_pendientesPedido = -1;
    m_textosCantidad.clear();
    CargarDirecciones();
    TitulosMoneda();
    MostrarEstado();
    MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
    MostrarPaginaTPV();
}

// Reacts to the currency alone. Writing Cambio at the end changes another field, which the first
// test turns away, so the handler does not run in circles.
void TfPEDIPEDI::CampoCabeceraCambiado(TField* Campo)
{
    if (!Campo || Campo->FieldName() != QLatin1String("CodigoMoneda"))
        return;
    TitulosMoneda();
    // The chosen currency brings its rate (1 for a currency that is not there).
    const TSqlResult r = Table1->Conexion()->Execute(QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"),
                                                     {Campo->AsInteger()});
    const double cambio = r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toDouble() : 0;
    // A rate of 0.92 is written as it is; a zero or negative rate, a missing currency or a failed
    // query all give 1. Since Cambio is one of the fields the lines depend on, saving then leads
    // to the question about recalculating them.
    Table1->FieldByName(QStringLiteral("Cambio"))->SetValue(cambio > 0 ? cambio : 1.0);
}

// While a new order is entered, leaving this box leads on to the grid, so the lines can be typed
// without the mouse. In other states the focus goes where the user sent it.
void TfPEDIPEDI::EditPlazoEntregaExit()
{
    if (Estado() == TEstadoMaestro::Insercion && QApplication::focusWidget() != pbCancelar)
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

// On an existing order the new currency is saved at once and the totals shown again. GrabarDatos
// stands last in the condition because it does the saving: it must not run while a line is being
// edited or the order is still new.
void TfPEDIPEDI::EditCodigoMonedaClick()
{
    if (Estado() == TEstadoMaestro::Edicion && !EditandoLinea() && GrabarDatos())
        MostrarTotales();
}

void TfPEDIPEDI::MostrarEstado()
{
    const int numero = PedidoActual();
    EditEstado->setText(numero == 0 ? QString() : m_pedidos->EstadoGlobalPedido(numero));
}

// Gives 0 when the table is closed or empty. Callers use that as "no order", so a valid order must
// not be numbered 0.
int TfPEDIPEDI::PedidoActual() const
{
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroRegistro)->AsInteger() : 0;
}

TfDocumento::TTotalesDocumento TfPEDIPEDI::TotalesDocumento(int Numero)
{
    TTotalesPedido t;
    // Cancelled lines are left out of the sums. If the calculation fails, empty totals are
    // returned and the state label keeps its text.
    if (!m_pedidos->CalculaTotalesPedido(Numero, QStringLiteral("ExcluirAnulados"), t))
        return {};
    // The totals are asked for after changes to the lines, which can also change the state of the
    // order, so the label is brought up to date along with them.
    MostrarEstado();
    return {t.Subtotal.ADouble(), t.BaseImponible.ADouble(), t.Impuestos.ADouble(), t.TotalPedido.ADouble()};
}

QString TfPEDIPEDI::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("No se podrán eliminar los pedidos parcial o totalmente servidos. ¿Desea continuar de todos "
                          "modos?");
}

// Does nothing while the header or a line is being edited, or with no order shown. The document is
// read again only if the order was really deleted.
void TfPEDIPEDI::Eliminar1Click(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea() || PedidoActual() == 0)
        return;
    TEliminacionPedido eliminacion(BaseDatosPrograma(), EstadosOfertaPedidoPrograma());
    if (eliminacion.Eliminar(PedidoActual()))
        pbRefrescarClick();
}

// Deletes one order of a multiple selection. Borrar hands back its reason for refusing, which is
// shown here; the result tells the caller whether this order went.
bool TfPEDIPEDI::EliminarRegistroMultiple()
{
    QString error;
    TEliminacionPedido eliminacion(BaseDatosPrograma(), EstadosOfertaPedidoPrograma());
    if (eliminacion.Borrar(PedidoActual(), error))
        return true;
    MensajeAviso(error);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Lines

void TfPEDIPEDI::NuevaLinea(TDataSet* DataSet)
{
    // The empty earlier line is what tells the checks and the storing that follow that this line
    // is new and not a changed one.
    m_lineaAnterior.clear();
    CodigoArticuloAnterior.clear();
    CamposModificados.clear();
    const QVariantMap nueva = m_lineas->LineaNueva(PedidoActual());
    // Without proposed values the line still gets its order number, as it would otherwise belong
    // to no order.
    if (nueva.isEmpty())
        DataSet->FieldByName(kNumeroRegistro)->SetValue(PedidoActual());
    for (auto it = nueva.cbegin(); it != nueva.cend(); ++it)
        if (TField* campo = DataSet->FindField(it.key()))
            campo->SetValue(it.value());
    MostrarStocksLinea();
}

// Returns the figures by the box names set up in CrearPaginas, or nothing for a line without an
// article. The sent quantity belongs to this line of the order; the other three are asked for by
// article.
QHash<QString, QString> TfPEDIPEDI::CifrasStocksLinea()
{
    const QString articulo = ArticuloLineaActual();
    if (articulo.isEmpty())
        return {};
    const double enviada = m_almacen->CantidadEnviadaPedido(PedidoActual(), LineaActual());
    return {{QStringLiteral("EditDisponible"), m_almacen->TextoDisponible(articulo, QStringLiteral("Venta"))},
            {QStringLiteral("EditEnviada"), FormatoNumerico(1, enviada) + QLatin1Char(' ')},
            {QStringLiteral("EditPteEnviar"), m_almacen->TextoPteEnviar(articulo)},
            {QStringLiteral("EditPteRecibir"), m_almacen->TextoPteRecibir(articulo)}};
}

// Keeps the line as stored, for comparison when it is checked and saved, and puts the engine's
// questions before the edit begins. The first reply other than SI stops the edit, and the
// remaining questions are not asked.
void TfPEDIPEDI::AntesDeEditarLinea(TDataSet* DataSet)
{
    const int linea = DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger();
    m_lineaAnterior = m_lineas->LeerLinea(PedidoActual(), linea);
    CamposModificados.clear();
    QString respuesta;
    for (const QString& pregunta : m_lineas->PreguntasEdicion(PedidoActual(), m_lineaAnterior))
        if (MensajeConfirmacion(pregunta, QStringLiteral("NO"), respuesta) != QLatin1String("SI")) {
            // Cleared before Abort, which leaves the method at once; otherwise the values of a
            // line that was never edited would remain.
            m_lineaAnterior.clear();
            Abort();
        }
}

void TfPEDIPEDI::LineaTerminada()
{
    m_lineaAnterior.clear();
    CamposModificados.clear();
}

// Checks and calculates the line as a cell is left. The engine works on a copy of the values,
// which goes back into the dataset only if there are no errors. False means the cell's value is
// not accepted or the line has been replaced.
bool TfPEDIPEDI::ComprobarCelda(const QString& Campo)
{
    if (Campo.isEmpty() || !EditandoLinea())
        return true;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    TEstadoLineaPedido estado;
    estado.CamposModificados = CamposModificados;
    estado.ForzadoRecalculoLineasPedido = ForzadoRecalculoLineasPedido;
    estado.CampoSeleccionado = Campo;
    estado.CodigoArticuloAnterior = CodigoArticuloAnterior;
    TComprobacionLineaPedido comprobacion = m_lineas->ComprobarLinea(ValoresCabecera(), linea, m_lineaAnterior, estado);
    // The article already handled is remembered between cells, so that leaving the same cell again
    // does not start its processing anew.
    CodigoArticuloAnterior = estado.CodigoArticuloAnterior;
    if (comprobacion.PedirLoteOptimo) {
        const QString articulo = linea.value(QStringLiteral("CodigoArticulo")).toString();
        // True means the request was dealt with and the typed line cancelled, so there is no
        // longer a line to write the calculation into.
        if (PedirCantidadLoteOptimo(articulo))
            return false;
        // Not a whole number: the line goes on as typed, without the question again.
        CodigoArticuloAnterior = articulo;
        estado.CodigoArticuloAnterior = articulo;
        comprobacion = m_lineas->ComprobarLinea(ValoresCabecera(), linea, m_lineaAnterior, estado);
    }
    if (!comprobacion.TextoAviso.isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Pedido de Cliente:"), comprobacion.TextoAviso);
    for (const QString& e : comprobacion.Errores)
        MensajeAviso(e);
    for (const QString& a : comprobacion.Avisos)
        MensajeAviso(a);
    for (const QString& i : comprobacion.Informaciones)
        MensajeInformacion(i);
    if (!comprobacion.Errores.isEmpty())
        return false;
    // What the calculation set stands in the line; the fields it handled are no longer pending.
    EscribirLinea(linea);
    // Assigned after EscribirLinea, so that fields marked as modified by the writing itself are
    // not taken for the user's changes. The cell just left is then removed, because it has been
    // dealt with.
    CamposModificados = estado.CamposModificados;
    CamposModificados.removeAll(Campo);
    if (Campo == QLatin1String("CodigoArticulo"))
        MostrarStocksLinea();
    return true;
}

// Returns false only if the reply is not a whole number, and then the typed line is untouched.
// Once the number is valid it returns true, even if the generation fails, because by then the
// typed line has been cancelled.
bool TfPEDIPEDI::PedirCantidadLoteOptimo(const QString& CodigoArticulo)
{
    QString respuesta;
    MensajePeticion(QStringLiteral("Cantidad total para el artículo ") + CodigoArticulo, respuesta);
    if (!EsEnteroValido(respuesta.trimmed(), QStringLiteral("Cantidad total")))
        return false;
    // The generated lines take the place of the typed one, so that one is dropped before the
    // engine writes to the same order.
    CancelarLinea();
    TResultadoLineaPedido resultado;
    if (!m_lineas->GenerarLineaRangosLoteOptimo(PedidoActual(), CodigoArticulo, respuesta.trimmed().toInt(), resultado)) {
        MensajeAviso(resultado.Error);
        return true;
    }
    for (const QString& aviso : resultado.Avisos)
        MensajeAviso(aviso);
    m_pendientesPedido = -1;
    // The grid is placed on the last generated line, or called with 0 when the engine made none.
    ReabrirLineas(resultado.Lineas.isEmpty() ? 0 : resultado.Lineas.last());
    Table1->Refresh();
    for (const int linea : resultado.Lineas)
        OfrecerEspecificacion(PedidoActual(), linea);
    return true;
}

// Stores the line being edited through the engine: full check, storing, then reloading. Any
// failure before the storing ends returns false with the line still open, so the user can correct
// it.
bool TfPEDIPEDI::GrabarLinea()
{
    if (Table2->State() != dsEdit && Table2->State() != dsInsert)
        return false;
    // The order and the line's values are taken now, since reopening the lines later replaces the
    // dataset's current row.
    const int numero = PedidoActual();
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    if (linea.value(QStringLiteral("Linea")).toInt() <= 0) {
        MensajeAviso(QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada));
        return false;
    }
    TEstadoLineaPedido estado;
    estado.CamposModificados = CamposModificados;
    estado.ForzadoRecalculoLineasPedido = ForzadoRecalculoLineasPedido;
    // Unlike in ComprobarCelda, no selected field is given: the line is checked as a whole. Values
    // the check calculates stay in the map, and it is the map that is stored.
    const TComprobacionLineaPedido comprobacion = m_lineas->ComprobarLinea(ValoresCabecera(), linea, m_lineaAnterior, estado);
    if (!comprobacion.TextoAviso.isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Pedido de Cliente:"), comprobacion.TextoAviso);
    for (const QString& e : comprobacion.Errores)
        MensajeAviso(e);
    if (!comprobacion.Errores.isEmpty())
        return false;
    for (const QString& a : comprobacion.Avisos)
        MensajeAviso(a);
    for (const QString& i : comprobacion.Informaciones)
        MensajeInformacion(i);
    TResultadoLineaPedido resultado;
    if (!m_lineas->GrabarLinea(numero, linea, m_lineaAnterior, estado, resultado)) {
        MensajeAviso(resultado.Error);
        return false;
    }
    for (const QString& aviso : resultado.Avisos)
        MensajeAviso(aviso);
    // The stored quantity may differ from the cached one, so the pending figures must be read
    // again before the reopened grid is painted.
    m_pendientesPedido = -1;
    ReabrirLineas(linea.value(QStringLiteral("Linea")).toInt());
    Table1->Refresh();
    OfrecerEspecificacion(numero, linea.value(QStringLiteral("Linea")).toInt());
    return true;
}

// The line is read only when the engine says there is something to show; otherwise an empty map
// supplies an empty customer and article. The engine's error text is passed on in both cases.
void TfPEDIPEDI::OfrecerEspecificacion(int NumeroRegistro, int Linea)
{
    TResultadoLineaPedido resultado;
    const bool mostrar = m_lineas->OfrecerEspecificacion(NumeroRegistro, Linea, resultado);
    const QVariantMap linea = mostrar ? m_lineas->LeerLinea(NumeroRegistro, Linea) : QVariantMap();
    MostrarEspecificacionLinea(mostrar, resultado.Error, linea.value(QStringLiteral("CodigoCliente")),
                               linea.value(QStringLiteral("CodigoArticulo")).toString());
}

bool TfPEDIPEDI::EliminarLineaActual()
{
    if (!ConfirmarEliminarLinea())
        return false;
    TResultadoLineaPedido resultado;
    // The number is read before deleting, because after the refresh the current row is another
    // one.
    const int linea = Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
    if (!m_lineas->EliminarLinea(PedidoActual(), linea, QString(), resultado)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea! Motivo: ") + resultado.Error);
        return false;
    }
    // The same refresh as after saving a line, with the totals shown again here because no line is
    // left to stand on and report them.
    m_pendientesPedido = -1;
    Table2->Refresh();
    Table1->Refresh();
    MostrarTotales();
    return true;
}

// A class not in the table, the empty one included, gives an invalid colour, which the delegate
// takes as "leave the text as it is".
QColor TfPEDIPEDI::ColorTexto(const QString& Clase)
{
    static const QHash<QString, QColor> colores = {{QStringLiteral("Previsto"), QColor(Qt::darkGreen)},
                                                   {QStringLiteral("Terminado"), QColor(Qt::red)},
                                                   {QStringLiteral("Anulado"), QColor(Qt::gray)},
                                                   {QStringLiteral("Parcial"), QColor(Qt::blue)},
                                                   {QStringLiteral("Promocion"), QColor(128, 0, 128)}};
    return colores.value(Clase);
}

// The first match wins: stored state, then partial shipment, then promotion. With 10 ordered and 4
// sent, 6 are pending, neither 0 nor 10, so the line is "Parcial" even if it has a promotion code.
// With nothing sent, or everything, the promotion code decides.
QString TfPEDIPEDI::ClaseLinea(int FilaVista) const
{
    const QString estado = ValorLinea(FilaVista, QStringLiteral("Estado")).toString().trimmed();
    if (estado == QLatin1String("Previsto") || estado == QLatin1String("Terminado") || estado == QLatin1String("Anulado"))
        return estado;
    const double pendiente = PendienteEnviarLinea(FilaVista);
    if (pendiente != 0 && pendiente != ValorLinea(FilaVista, QStringLiteral("Cantidad")).toDouble())
        return QStringLiteral("Parcial");
    if (!ValorLinea(FilaVista, QStringLiteral("CodigoPromocion")).toString().trimmed().isEmpty())
        return QStringLiteral("Promocion");
    return {};
}

// Called for each painted row, so it answers from a table by line number, filled once per order.
// Whoever changes the lines must set m_pendientesPedido to -1, or the old figures stay on screen.
double TfPEDIPEDI::PendienteEnviarLinea(int FilaVista) const
{
    const int numero = PedidoActual();
    if (m_pendientesPedido != numero) {
        // One statement for the whole order shown, not one per painted row.
        m_pendientes.clear();
        // Set before the query runs, so that a failed one is not repeated with every painted row;
        // the lines then show their full quantity.
        m_pendientesPedido = numero;
        const TSqlResult r = Table1->Conexion()->Execute(
            SqlLineasPedidoConEnviado(TablaSinPrefijo, QStringLiteral("L.NumeroRegistro = ?")), {numero});
        // Each line number gets its quantity less what was sent: 10 ordered and 4 sent leave 6.
        for (const auto& f : r.rows)
            m_pendientes.insert(f.value(1).toInt(), f.value(2).toDouble() - f.value(3).toDouble());
    }
    const int linea = ValorLinea(FilaVista, QStringLiteral("Linea")).toInt();
    // A line not in the table, such as one still being typed, counts its own quantity as wholly
    // pending.
    return m_pendientes.value(linea, ValorLinea(FilaVista, QStringLiteral("Cantidad")).toDouble());
}

QString TfPEDIPEDI::TextoCantidadLinea(int FilaVista) const
{
    const QString articulo = ValorLinea(FilaVista, QStringLiteral("CodigoArticulo")).toString().trimmed();
    if (articulo.isEmpty())
        return {};
    if (m_modoCantidad.isEmpty()) {
        // Orders keep the measuring unit only when the general parameter says so.
        const QString enPedido = Table1->Conexion()
                                     ->Execute(QStringLiteral("SELECT UdAltVentaEnPedido FROM PARAGENE"))
                                     .rows.value(0)
                                     .value(0)
                                     .toString()
                                     .trimmed();
        // Anything but an explicit NO, a missing parameter included, gives "Venta". The mode is
        // read once and then kept, so a later change of the parameter does not reach a window that
        // already has it.
        m_modoCantidad = enPedido == QLatin1String("NO") ? QStringLiteral("Medida") : QStringLiteral("Venta");
    }
    const double cantidad = ValorLinea(FilaVista, QStringLiteral("Cantidad")).toDouble();
    // Article and quantity together make the key, so lines with the same pair share one text.
    // Seventeen digits tell any two different doubles apart; fewer could give two close quantities
    // the same text. For article A1 and 2.5 the key is "A1|2.5".
    const QString clave = articulo + QLatin1Char('|') + QString::number(cantidad, 'g', 17);
    auto it = m_textosCantidad.constFind(clave);
    if (it == m_textosCantidad.constEnd())
        it = m_textosCantidad.insert(clave, m_almacen->TextoCantidad(articulo, cantidad, m_modoCantidad));
    return *it;
}
