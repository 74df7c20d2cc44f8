/*
 * Runs the delivery-note window, where header and lines are edited in datasets, checked, and then
 * written with the help of a TServicioAlbaranes. Starting an edit keeps the former values of the
 * header or line, and saving compares them with the new ones to decide what to recalculate or post
 * again. The sales module says what is invoiced and gives the totals; the stock module gives
 * prices, rates and amounts. Invoiced notes and lines refuse an ordinary edit, and separate menu
 * commands change their observations, transport data or extended description after a confirmation.
 */
#include "sales/deliverynotes/TfFACTALBA.h"

#include "sales/deliverynotes/FilasMapa.h"
#include "sales/deliverynotes/TfFACTALBAComandos.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/TextosINI.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/masters/ServiciosCliente.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// A line's calculated column: the reference its order has.
const QString kSuPedidoLinea = QStringLiteral("SuPedido");

// The header fields a carrier shipment freezes, with the warning of each.
const QList<QPair<QString, QString>> kCamposEnvio = {
    {"CodigoTransporte", "¡ No se puede modificar el transportista. Este albarán tiene asociado una etiqueta de "
                         "expedición, tiene que eliminarla para poder continuar !"},
    {"NumeroBultos", "¡ No se pueden modificar los bultos. Este albarán tiene asociado una etiqueta de expedición, "
                     "tiene que eliminarla para poder continuar !"},
    {"PesoBruto", "¡ No se puede modificar el peso bruto. Este albarán tiene asociado una etiqueta de expedición, "
                  "tiene que eliminarla para poder continuar !"},
    {"TipoPortes", "¡ No se puede modificar el tipo de porte. Este albarán tiene asociado una etiqueta de "
                   "expedición, tiene que eliminarla para poder continuar !"},
};

// Invoiced lines are drawn in red and the eco-tax lines on money green; the quantity column
// shows the article's sales unit beside the number.
class TDelegadoLineas : public TDelegadoRejilla
{
public:
    // The grid is taken from the window at this point, so DBGrid1 has to be assigned before the
    // delegate is created.
    explicit TDelegadoLineas(TfFACTALBA* Ventana)
        : TDelegadoRejilla(Ventana->DBGrid1)
        , m_ventana(Ventana)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The standard filling of the option comes first, because it sets text, colours and
        // alignment from the model and would undo the changes made below.
        QStyledItemDelegate::initStyleOption(option, index);
        TXOQDBGrid* rejilla = m_ventana->DBGrid1;
        const QString clase = m_ventana->ClaseLinea(index.row());
        if (clase == QLatin1String("Facturada"))
            option->palette.setColor(QPalette::Text, Qt::red);
        else if (clase == QLatin1String("Ecotasa"))
            option->backgroundBrush = QColor(0xC0, 0xDC, 0xC0);
        // The colours above apply to the whole row, while the rest concerns the quantity column
        // alone.
        if (rejilla->Columns[index.column()]->FieldName != QLatin1String("Cantidad"))
            return;
        const QString articulo = m_ventana->ValorLinea(index.row(), QStringLiteral("CodigoArticulo")).toString();
        // A row without an article has no unit to show and keeps the grid's own text; it is still
        // aligned to the right.
        if (!articulo.isEmpty())
            option->text = m_ventana->TextoCantidad(
                articulo, m_ventana->ValorLinea(index.row(), QStringLiteral("Cantidad")).toDouble());
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    TfFACTALBA* m_ventana;
};

} // namespace

// Builds the window in a fixed order: modules and service, controls, dataset handlers, and only
// then the opening of the tables, so that the first rows loaded already find the labels, lists and
// handlers they need.
TfFACTALBA::TfFACTALBA(QWidget* parent)
    : TfDocumento(QStringLiteral("TfFACTALBA"), QStringLiteral("ALBARAN"), kNumeroAlbaran, TTipoClave::Entero32, parent)
{
    Textos = {QStringLiteral("Introducción de Albaranes"),
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
              QStringLiteral("¡ Se ha producido un error eliminando el registro !")};
    SetCaption(Textos.Titulo);
    m_facturacion = ModuloDocumento(MDFacturacion(), m_facturacionPropia);
    m_almacen = ModuloDocumento(MDAlmacen(), m_almacenPropio);
    // The service receives the two modules by reference, so both must be resolved before this and
    // must last as long as it does.
    m_servicio = std::make_unique<TServicioAlbaranes>(BaseDatosPrograma(), *m_facturacion, *m_almacen);
    // Cancelling gives a null value, which the commands tell apart from an accepted text before
    // writing anything.
    EditarTexto = [this](const QString& Titulo, const QString& Texto) -> QVariant {
        bool aceptado = false;
        const QString r = QInputDialog::getMultiLineText(this, Titulo, QString(), Texto, &aceptado);
        return aceptado ? QVariant(r) : QVariant();
    };
    // As with EditarTexto, a null answer means that the user cancelled and nothing is to be
    // written.
    EditarLineas = [](const QString& Plantilla, const QString& Lineas, const QString& Opciones,
                      const QString& Titulo) -> QVariant {
        const QString r = EditarRegistroINI(Plantilla, Lineas, Titulo, QStringLiteral("Campo;Valor"), Opciones);
        return r.isNull() ? QVariant() : QVariant(r);
    };

    // The body's layout must exist before the parts are built, since the header and the foot add
    // themselves to it. The order of the calls counts as well: the menus attach to the pages made
    // by CrearPie and to the grid made by CrearLineas.
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    CrearLineas();
    CrearPie();
    CrearMenus();
    CrearAyudas();
    CrearComandos();
    CrearComandosImportacion();
    pbInspeccionesPendientes = new TButton(PanelNavegador, QStringLiteral("Inspecciones"));
    pbInspeccionesPendientes->setObjectName(QStringLiteral("pbActivar_ComprobarInspecciones"));
    pbInspeccionesPendientes->setToolTip(
        QStringLiteral("Activar/Desactivar la comprobación dinámica de Inspecciones Pendientes"));
    pbInspeccionesPendientes->setCheckable(true);
    FijarAlign(pbInspeccionesPendientes, alLeft);

    // Moving to another line reloads the versions offered and the stock figures, which depend on
    // the article of the current line.
    Table2->DataSet()->AfterScroll = [this](TDataSet*) {
        CargarVersionesArticulo();
        MostrarStocksArticulo();
    };
    Iniciar();
    Table2->Loaded();
    DataSource2->Loaded();
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    AbrirListasConsulta();
    AplicarParametros();
    // The window opens on the last note. What depends on the note shown is then filled in by the
    // calls that follow.
    if (Table1->Active() && !Table1->IsEmpty())
        Table1->Last();
    MostrarTotales();
    CargarDirecciones();
    TitulosMoneda();
}

TfFACTALBA::~TfFACTALBA()
{
    // Both handlers hold a pointer to this window, while the line table belongs to the base class
    // and is still there when this destructor ends. Clearing them keeps the dataset from calling
    // an object already half destroyed.
    Table2->DataSet()->AfterScroll = nullptr;
    Table2->DataSet()->OnCalcFields = nullptr;
}

// Brings up to date what depends on the note shown and is not bound to a field: the shipping
// addresses, the currency titles, the documentation button and the colour of the DuZU command.
void TfFACTALBA::CabeceraMostrada()
{
    CargarDirecciones();
    TitulosMoneda();
    MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
    MarcarDuZU();
}

// The DuZU command reads red while the note has a road-transport document.
void TfFACTALBA::MarcarDuZU()
{
    // The button is looked up by its object name, so renaming it would silently stop the marking.
    // When it does not exist there is nothing to do.
    auto* boton = findChild<QPushButton*>(QStringLiteral("pb_DuZU"));
    if (!boton)
        return;
    const int numero = AlbaranActual();
    // The module is asked only when there is a current note, number 0 meaning none. Its answer of
    // -1 means that the note has no such document.
    const bool conDocumento = numero != 0 && m_facturacion->GetDuZU(QStringLiteral("Albaran"), numero) != -1;
    QPalette paleta = boton->palette();
    // The normal colour is taken from the application and not from the button, whose own palette
    // may still be red from the note shown before.
    paleta.setColor(QPalette::ButtonText,
                    conDocumento ? QColor(Qt::red) : QApplication::palette().color(QPalette::ButtonText));
    boton->setPalette(paleta);
}

// ---------------------------------------------------------------------------------------------
// Building

void TfFACTALBA::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("P11"));
    auto* rejilla = new QGridLayout(panel);
    // Shortens the calls below: field, label, row and column of the grid. The label and the edit
    // come back as a pair, for the few controls the window needs to keep.
    const auto edit = [&](const QString& campo, const QString& etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, campo, etiqueta, fila, columna);
    };
    auto numero = edit(kNumeroAlbaran, QStringLiteral("Nº Albarán"), 0, 0);
    LabelNumeroAlbaran = numero.first;
    LabelNumeroAlbaran->setObjectName(QStringLiteral("LabelNumeroAlbaran"));
    EditNumeroAlbaran = numero.second;
    EditFecha = edit(QStringLiteral("Fecha"), QStringLiteral("Fecha/Hora"), 0, 1).second;
    edit(QStringLiteral("Hora"), QString(), 0, 2);
    EditCodigoCliente = edit(QStringLiteral("CodigoCliente"), QStringLiteral("Cliente"), 1, 0).second;
    EditSuPedido = edit(QStringLiteral("SuPedido"), QStringLiteral("Su Pedido"), 1, 1).second;
    // The grouping shows its description; the field keeps the code.
    TDBLookupComboBox* agrupacion =
        ControlConsulta(panel, QStringLiteral("AGRPCION|Codigo|Descripcion"),
                        [this](const QString& Tabla) { return ListaConsulta(Tabla); });
    agrupacion->setObjectName(QStringLiteral("EditCodigoAgrupacion"));
    agrupacion->SetDataSource(DataSource1);
    agrupacion->SetDataField(QStringLiteral("CodigoAgrupacion"));
    rejilla->addWidget(new QLabel(QStringLiteral("Agrupación"), panel), 1, 4);
    rejilla->addWidget(agrupacion, 1, 5);
    CrearDireccionEnvio(rejilla, 2, 0);
    edit(QStringLiteral("CIF"), QStringLiteral("CIF"), 2, 1);
    edit(QStringLiteral("PlazoEntrega"), QStringLiteral("Plazo Entrega"), 2, 2);
    edit(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 3, 0);
    edit(QStringLiteral("Direccion"), QStringLiteral("Dirección"), 3, 1);
    edit(QStringLiteral("Poblacion"), QStringLiteral("Población"), 3, 2);
    edit(QStringLiteral("RazonSocial"), QStringLiteral("Razón Social"), 4, 0);
    edit(QStringLiteral("CodigoPostal"), QStringLiteral("C.Postal"), 4, 1);
    edit(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 4, 2);
    edit(QStringLiteral("CodigoPais"), QStringLiteral("País"), 5, 0);
    edit(QStringLiteral("Pais"), QString(), 5, 1);
    edit(QStringLiteral("NumeroFacturaAuxiliar"), QStringLiteral("N.Fra.Aux."), 5, 2);
    FijarNumero(EditNumeroAlbaran, LabelNumeroAlbaran, QStringLiteral("Nº Albarán"));
    // Leaving the customer loads its data only while the note is being added or edited. When the
    // focus goes to the cancel button the check is skipped, as otherwise a wrong customer code
    // would send the user back to the field instead of letting the edit be dropped.
    EditCodigoCliente->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar)
            SalirCliente();
    };
    // The cast relies on the constructor having given the body a vertical layout. Header, grid and
    // foot are stacked in the order in which they are added.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

// Each page is a list of fields with their labels, bound to the header's data source. A look-up
// names its table, the column stored and the column shown, as in "AGENTE|Codigo|Nombre".
void TfFACTALBA::CrearPaginas()
{
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    // The look-ups show names and descriptions; their fields keep the codes.
    f.FuenteConsulta = [this](const QString& Tabla) { return ListaConsulta(Tabla); };
    using T = TTipoCampoFicha;
    f.Pagina(QStringLiteral("Descuentos"), QStringLiteral("Descuentos"),
             {{"DtoPPago", "Dto.Pr.Pago"}, {"RgoFinanciacion", "Rgo.Financiación"}, {"DtoComercial", "Dto.Comercial"},
              {"DtoEspecial", "Dto.Especial"}, {"ImporteAnticipo", "Anticipo"}, {"PorcentajeRetencionIRPF", "% IRPF"}});
    f.Pagina(QStringLiteral("TabMoneda"), QStringLiteral("Moneda"),
             {{"CodigoMoneda", "Moneda", T::Consulta, "MONEDA|Codigo|Descripcion"}, {"Cambio", "Cambio"}});
    f.Pagina(QStringLiteral("Transporte"), QStringLiteral("Transporte"),
             {{"CodigoTransporte", "Transportista", T::Consulta, "TRANSPRT|Codigo|Nombre"},
              {"TipoPortes", "Tipo Portes", TTipoCampoFicha::Lista, "|Debidos|Pagados|En Factura|Reposición"},
              {"ImportePortes", "Importe Portes"}, {"Reexpedidor", "Reexpedidor"},
              {"Incoterms", "Incoterms", T::ListaAbierta, kIncoterms}, {"Seguros", "Seguros"},
              {"CodigoReexpedidor", "Transportista Reexpedidor", T::Consulta, "TRANSPRT|Codigo|Nombre"},
              {"Fletes", "Fletes"}});
    f.Pagina(QStringLiteral("Embalaje"), QStringLiteral("Embalaje"),
             {{"TipoEmbalaje", "Tipo Embalaje"}, {"ImporteEmbalaje", "Importe Embalaje"}, {"PorcentajeIVAPortes", "%IVA"},
              {"PorcentajeRgoPortes", "%Rgo"}, {"PesoNeto", "P.Neto"}, {"PesoBruto", "P.Bruto"},
              {"NumeroBultos", "NºBultos"}, {"MarcasEmbalaje", "Marcas Embalaje"}, {"Volumen", "Volumen"}});
    f.Pagina(QStringLiteral("Agente"), QStringLiteral("Agente"),
             {{"CodigoAgente", "Agente", T::Consulta, "AGENTE|Codigo|Nombre"},
              {"CodigoResponsableCuenta", "Responsable de Cuenta", T::Consulta, "RESPCTA|Codigo|Nombre"}});
    m_paginaAlmacen = f.Pagina(QStringLiteral("Almacen"), QStringLiteral("Almacén"),
                               {{"CodigoAlmacenEntrada", "Almacén de Entrada (Consignación)", T::Consulta,
                                 "NALMACEN|Codigo|Nombre"}});
    // This warehouse is not bound to a header field: NuevaLinea reads it as the default for the
    // lines added from then on, and changing it does not touch existing ones.
    EditCodigoAlmacenSalida = new TComboBox(m_paginaAlmacen);
    EditCodigoAlmacenSalida->SetName(QStringLiteral("EditCodigoAlmacenSalida"));
    f.Agregar(m_paginaAlmacen, QStringLiteral("Almacén de Salida por Defecto"), EditCodigoAlmacenSalida);
    f.Pagina(QStringLiteral("FPago"), QStringLiteral("F.Pago"),
             {{"CodigoFPago", "Forma de Pago", T::Consulta, "FPAGO|Codigo|Descripcion"}, {"CodigoEntidad", "Entidad"},
              {"CodigoSucursal", "Sucursal"}, {"DigitosControl", "D.C."}, {"NumeroCuenta", "N.Cuenta"},
              {"CodigoIBAN", "C.IBAN"}, {"CodigoSWIFT", "C.SWIFT"}});
    f.Pagina(QStringLiteral("TabObservaciones"), QStringLiteral("Observaciones"),
             {{"Observaciones", "", TTipoCampoFicha::Memo}});
    f.Pagina(QStringLiteral("FacturaRectificativa"), QStringLiteral("Factura Rectificativa"),
             {{"NumeroFacturaRectificada", "Número Factura Rectificada"},
              {"TipoFacturaRectificativa", "Tipo Factura Rectificativa", TTipoCampoFicha::Lista,
               "|Sustitucion|Diferencias"},
              {"ClaveTipoFactura", "Clave de Tipo de Factura", TTipoCampoFicha::Lista, "|R1|R2|R3|R4|R5"}});
    m_paginaStocks = f.Pagina(QStringLiteral("Stocks"), QStringLiteral("Stocks"), {});
    // The stock figures are plain labels and belong to the current line's article, not to the
    // note, so they have no field behind them.
    LabelDisponible = new QLabel(m_paginaStocks);
    LabelDisponible->setObjectName(QStringLiteral("LabelDisponible"));
    LabelPteEnviar = new QLabel(m_paginaStocks);
    LabelPteEnviar->setObjectName(QStringLiteral("LabelPteEnviar"));
    LabelPteRecibir = new QLabel(m_paginaStocks);
    LabelPteRecibir->setObjectName(QStringLiteral("LabelPteRecibir"));
    f.Agregar(m_paginaStocks, QStringLiteral("Disponible"), LabelDisponible);
    f.Agregar(m_paginaStocks, QStringLiteral("Pte.Enviar"), LabelPteEnviar);
    f.Agregar(m_paginaStocks, QStringLiteral("Pte.Recibir"), LabelPteRecibir);
    f.Pagina(QStringLiteral("EDI"), QStringLiteral("EDI"), {{"DatosEDI", "", TTipoCampoFicha::Memo}});
    // The controls are kept by field name for later use. The rectified-invoice edit just below is
    // found in the same way.
    m_controlesFicha = f.Controles();
    if (auto* rectificada = qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("NumeroFacturaRectificada"))))
        rectificada->OnExit = [this](QObject*) {
            if (Estado() == TEstadoMaestro::Consulta)
                return;
            TField* campo = Table1->FieldByName(QStringLiteral("NumeroFacturaRectificada"));
            const QString normal = TServicioAlbaranes::NormalizarFacturaRectificada(campo->AsString(), false);
            // The number is rewritten in its normal form on leaving the field, and only when it
            // differs, so that leaving it untouched does not count as a change.
            if (normal != campo->AsString())
                campo->SetValue(normal);
        };
}

void TfFACTALBA::CrearLineas()
{
    // Columns appear in this order, each as a field name with its title. SuPedido is listed like
    // the others although the line table does not store it; the calculated field added below
    // supplies it.
    CrearRejillaLineas(
        Cuerpo(), QStringLiteral("LALBARAN"),
        {{"CodigoAlmacenSalida", "AS"}, {"CodigoArticulo", "Artículo"}, {"Version", "Versión"},
         {"NumeroLote", "N.Lote/Serie"}, {"Ubicacion", "Ubicación"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"Cantidad", "Cantidad"}, {"Cantidad2", "Cantidad (2)"},
         {"Precio", "Precio"}, {"Dto1", "%Dto1"}, {"Dto2", "%Dto2"}, {"Dto3", "%Dto3"}, {"Importe", "Importe"},
         {"PorcentajeIVA", "%IVA"}, {"PorcentajeRgo", "%Rgo"}, {"NumeroBultos", "N.Bultos"},
         {"TipoComision", "Tipo Comisión"}, {"Comision", "Comisión"}, {"NumeroRegistro", "Nº Registro"},
         {"LineaRegistro", "Lin.Reg"}, {"SuPedido", "Su Pedido"}, {"NumeroMovimiento", "N.Mov.Salida"},
         {"NumeroMovimientoEntrada", "N.Mov.Entrada"}, {"NumeroFactura", "Nº Factura"}});
    Table2 = TablaLineas();
    // The customer's reference of the order a line comes from is the order's, not the line's:
    // it is read for each line shown and never stored with it.
    TField* suPedido = Table2->DataSet()->AddField(kSuPedidoLinea, ftString, 30, fkCalculated);
    suPedido->ReadOnly = true;
    // Without this handler the calculated column would stay blank. The destructor clears it again.
    Table2->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularSuPedido(ds); };
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    // Set after DBGrid1, which the delegate reads on being created.
    DBGrid1->setItemDelegate(new TDelegadoLineas(this));
}

// Runs for each row the dataset calculates, with one query for a line that comes from an order.
// Order number 0 means the line has none, and then, or without a connection, the column is left
// null and no query is made.
void TfFACTALBA::CalcularSuPedido(TDataSet* DataSet)
{
    const int pedido = DataSet->FieldByName(QStringLiteral("NumeroRegistro"))->AsInteger();
    TSqlConnection* conexion = Table2->Conexion();
    const QVariant referencia =
        pedido == 0 || !conexion
            ? QVariant()
            : LeerPrimerValor(*conexion, QStringLiteral("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = ?"), {pedido});
    DataSet->FieldByName(kSuPedidoLinea)->SetValue(referencia);
}

void TfFACTALBA::CrearPie()
{
    // The pages come first because the totals foot is built around them, and the total labels can
    // only be fetched once that foot exists.
    CrearPaginas();
    QWidget* pie = CrearPieTotales(PageControl1, QStringLiteral("LabelTotalAlbaran"), QStringLiteral("Total Albarán"));
    LabelSubtotal = EtiquetaSubtotal();
    LabelBaseImponible = EtiquetaBaseImponible();
    LabelImpuestos = EtiquetaImpuestos();
    LabelTotalAlbaran = EtiquetaTotal();
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(pie);
}

void TfFACTALBA::CrearMenus()
{
    // Each item pairs its caption with the heading it puts into the observations, such as "Aviso
    // de Expedición=". The heading marks which document the text after it is meant for.
    MenuObservaciones =
        CrearMenuObservaciones({{"Insertar Observaciones de &Albarán", "Observaciones de Albarán="},
                                {"Insertar Observaciones de &Factura", "Observaciones de Factura="},
                                {"Insertar Observaciones de Lista de &Empaque", "Observaciones de Lista de Empaque="},
                                {"Insertar Observaciones de &Talón de Transporte", "Observaciones de Talón de Transporte="},
                                {"Insertar Aviso de Expedición", "Aviso de Expedición="}});
    ModificarObservaciones = new TMenuItem(this, QStringLiteral("Modificar Observaciones"));
    ModificarObservaciones->SetName(QStringLiteral("ModificarObservaciones"));
    ModificarObservaciones->OnClick = [this](QObject*) { ModificarObservacionesClick(); };
    MenuObservaciones->Items()->Add(ModificarObservaciones);
    ModificarDatosdeTransporte = new TMenuItem(this, QStringLiteral("Modificar Datos de Transporte"));
    ModificarDatosdeTransporte->SetName(QStringLiteral("ModificarDatosdeTransporte"));
    ModificarDatosdeTransporte->OnClick = [this](QObject*) { ModificarDatosdeTransporteClick(); };
    MenuObservaciones->Items()->Add(ModificarDatosdeTransporte);
    // The state is read again each time the menu opens, because the note may have changed or been
    // invoiced since. These two commands serve invoiced notes only, just those that
    // AntesDeEditarCabecera refuses to edit in the ordinary way.
    MenuObservaciones->OnPopup = [this](QObject*) {
        const bool facturado = AlbaranFacturado();
        ModificarObservaciones->SetEnabled(facturado);
        ModificarDatosdeTransporte->SetEnabled(facturado);
    };
    MenuObservaciones->AsignarA(PageControl1);
    ModificarDescripcionAmpliada = new TMenuItem(this, QStringLiteral("Modificar Descripción Ampliada"));
    ModificarDescripcionAmpliada->SetName(QStringLiteral("ModificarDescripcionAmpliada"));
    ModificarDescripcionAmpliada->OnClick = [this](QObject*) { ModificarDescripcionAmpliadaClick(); };
    auto* menuLineas = new TPopupMenu(this);
    menuLineas->setObjectName(QStringLiteral("MenuLineas"));
    menuLineas->Items()->Add(ModificarDescripcionAmpliada);
    AgregarImportacionOrdenTrabajo(menuLineas);
    menuLineas->OnPopup = [this](QObject*) {
        const int linea = Table2->Active() && !Table2->IsEmpty() ? Table2->FieldByName("Linea")->AsInteger() : 0;
        ModificarDescripcionAmpliada->SetEnabled(linea != 0 &&
                                                  m_facturacion->EsAlbaranFacturado(
                                                      Table1->FieldByName(kNumeroAlbaran)->AsInteger(), linea));
    };
    DBGrid1->SetPopupMenu(menuLineas);
}

// ---------------------------------------------------------------------------------------------
// Header

bool TfFACTALBA::SeriesActivas() const
{
    return m_facturacion->ParametroTexto(QStringLiteral("Series")) == QLatin1String("SI");
}

bool TfFACTALBA::ClaveNumerada() const
{
    // The opposite of working with series: with series on, a new note gets its number for the
    // chosen series through NumeroDeSerie.
    return !SeriesActivas();
}

QVariantMap TfFACTALBA::ValoresNuevaFila() const
{
    // The clock is read once, so date and time belong to the same instant even around midnight. At
    // 14:30 the date field gets today at 00:00 and the time field gets 14:30 on 30 December 1899,
    // the zero day of the date type used for a time alone.
    const QDateTime ahora = QDateTime::currentDateTime();
    return {{"Fecha", QDateTime(ahora.date(), QTime(0, 0))}, {"Hora", QDateTime(QDate(1899, 12, 30), ahora.time())}};
}

void TfFACTALBA::AgregarClick(QObject* Sender)
{
    // What the previous note's series fixed is forgotten before the base class starts the new one.
    // Done afterwards, it could wipe what the new series brings; left out, a former payment method
    // or tax regime would reach the next customer's data.
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    TfDocumento::AgregarClick(Sender);
}

bool TfFACTALBA::NumeroDeSerie(const QString& Serie, int& Numero, QString& Error)
{
    // The series' payment method and tax regime travel with the number in two members, since they
    // are needed later, when SalirCliente asks for the customer's data.
    return Servicio().NumeroNuevo(Serie, Numero, FormaPagoSerie, ModalidadIVASerie, Error);
}

bool TfFACTALBA::SalirCliente()
{
    bool ok = false;
    // A text that is not a number gets the same answer as an unknown customer: the warning and
    // false, with no header field changed.
    const int cliente = EditCodigoCliente->Text().trimmed().toInt(&ok);
    QVariantMap datos;
    if (!ok || !Servicio().DatosCliente(cliente, FormaPagoSerie, ModalidadIVASerie, datos)) {
        MensajeAviso(QStringLiteral("¡ No existe el cliente !"));
        // The focus goes back once the current event has ended. This runs while the focus is
        // moving to another control, so setting it directly would be overridden by that move.
        QTimer::singleShot(0, EditCodigoCliente, [this] { EditCodigoCliente->setFocus(); });
        return false;
    }
    if (ModuloDatos) {
        const TSqlResult aviso = Table1->Conexion()->Execute(
            QStringLiteral("SELECT TextoAviso FROM CLIENTE WHERE Codigo = ?"), {cliente});
        if (aviso.ok && !aviso.rows.isEmpty())
            ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Albarán:"), aviso.rows[0][0].toString());
    }
    // The service may answer with more values than the header has fields. FindField returns null
    // for those and they are skipped, where FieldByName would raise an error.
    for (auto it = datos.cbegin(); it != datos.cend(); ++it)
        if (TField* campo = Table1->FindField(it.key()))
            campo->SetValue(it.value());
    return true;
}

void TfFACTALBA::EditCodigoMonedaClick()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    // The rate follows the currency chosen. In a note already stored, the change is saved at once
    // and the totals are shown again; in a new one it waits for the save, as there is no stored
    // row to work from yet.
    Table1->FieldByName(QStringLiteral("Cambio"))
        ->SetValue(Servicio().CambioMoneda(Table1->FieldByName(QStringLiteral("CodigoMoneda"))->AsInteger()));
    if (Estado() == TEstadoMaestro::Edicion && GrabarDatos())
        MostrarTotales();
    TitulosMoneda();
}

void TfFACTALBA::CampoCabeceraCambiado(TField* Campo)
{
    // Values also change while a row is loaded or cancelled, so only an edit or an insertion
    // counts. The flag keeps further changes quiet between the warning and the cancellation it has
    // scheduled.
    if (!Campo || m_congelando || (Table1->State() != dsEdit && Table1->State() != dsInsert))
        return;
    // An empty IdEnvio means that the note has no carrier shipment, and its transport fields may
    // change freely.
    if (Table1->FieldByName(QStringLiteral("IdEnvio"))->AsString().isEmpty())
        return;
    for (const auto& [nombre, aviso] : kCamposEnvio)
        if (Campo->FieldName().compare(nombre, Qt::CaseInsensitive) == 0) {
            // The whole edit goes, not only the field: the label sent to the carrier holds it.
            m_congelando = true;
            MensajeAviso(aviso);
            // The cancellation waits for the next turn of the event loop, because this is called
            // from within the field's own change and the row cannot be thrown away under it. The
            // flag is lowered only after that.
            QTimer::singleShot(0, this, [this] {
                Table1->Cancel();
                m_congelando = false;
            });
            return;
        }
}

void TfFACTALBA::AntesDeEditarCabecera(TDataSet* DataSet)
{
    if (!ModificandoObservaciones &&
        m_facturacion->EsAlbaranFacturado(DataSet->FieldByName(kNumeroAlbaran)->AsInteger(), 0)) {
        MensajeAviso(QStringLiteral("¡El albarán ya ha sido facturado!"));
        // Abort leaves by a silent exception, so the dataset never enters the edit state and the
        // snapshot below is not taken.
        Abort();
    }
    // The values before the edit are the base for two comparisons: in ComprobarFila, to ask about
    // recalculating, and in DespuesDeGrabarCabecera, to post the lines again.
    m_anterior = ValoresRegistro(DataSet);
}

bool TfFACTALBA::ComprobarFila()
{
    // The row is about to be discarded, so checking it would only hold the user up with messages.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    QVariantMap cabecera = ValoresCabecera();
    const bool nueva = Estado() == TEstadoMaestro::Insercion;
    // The validation receives a copy of the row and may adjust it. The errors it returns are shown
    // one after another, and a single one is enough to refuse the save.
    const QStringList errores = Servicio().ValidarCabecera(cabecera, nueva);
    for (const QString& e : errores)
        MensajeAviso(e);
    if (!errores.isEmpty())
        return false;
    // The rectification fields may have been put in order by the validation, and they go back into
    // the table from the copy. Other changes to the copy are not carried over.
    for (const char* campo : {"NumeroFacturaRectificada", "TipoFacturaRectificativa", "ClaveTipoFactura"})
        Table1->FieldByName(QString::fromLatin1(campo))->SetValue(cabecera.value(QString::fromLatin1(campo)));
    // Asked only for a stored note, as a new one has no lines yet. The default answer is "NO". The
    // answer is kept in a member until DespuesDeGrabarCabecera uses it: the lines are posted again
    // either way, and it decides whether their data are recalculated.
    if (!nueva && !ModificandoObservaciones && TServicioAlbaranes::CambioAfectaLineas(cabecera, m_anterior)) {
        QString respuesta;
        ForzadoRecalculoLineasAlbaran =
            MensajeConfirmacion(QStringLiteral("El cambio que ha realizado afecta a las líneas del albarán. ¿Desea que "
                                               "se recalculen los datos asociados a las líneas?"),
                                QStringLiteral("NO"), respuesta);
    }
    if (nueva) {
        // A number taken meanwhile by another workstation moves on to the next free one.
        const int pedido = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
        QString error;
        // The service looks for the number with this window's own test of existing keys. A result
        // of 0 or less means that none was found, and the save stops with the reason.
        const qint64 numero =
            Servicio().PrimerNumeroLibre(pedido, [this](qint64 n) { return ExisteClave(int(n)); }, error);
        if (numero <= 0) {
            MensajeAviso(error);
            return false;
        }
        // If the note asked for 120 and the service answers 121, the field takes 121 before the
        // row is written, and the user is told because the number shown has changed.
        if (numero != pedido) {
            Table1->FieldByName(kNumeroAlbaran)->SetValue(numero);
            MensajeInformacion(QStringLiteral("El Numero Albaran ha sido reasignado con el número %1").arg(numero));
        }
    }
    return true;
}

// Inside the save's transaction: a change of date, time, customer, rate or consignment
// warehouse re-posts every user line, and a failure there undoes the header too.
void TfFACTALBA::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const QVariantMap cabecera = ValoresRegistro(DataSet);
    // An empty snapshot means there is no former row to compare with, so nothing is posted again.
    const bool afecta = !m_anterior.isEmpty() && TServicioAlbaranes::CambioAfectaLineas(cabecera, m_anterior);
    // Cleared before the lines are posted, so that a failure there cannot leave old values to be
    // compared in a later save.
    m_anterior.clear();
    if (afecta) {
        QString error;
        if (!Servicio().RepostarLineas(cabecera.value(kNumeroAlbaran).toInt(), ForzadoRecalculoLineasAlbaran, error)) {
            ForzadoRecalculoLineasAlbaran.clear();
            MensajeAviso(error);
            // The exception is what undoes the header: returning normally would leave the new
            // header stored with lines still posted under the old data.
            throw EDatabaseError(error);
        }
    }
    // The answer belongs to this save alone and is cleared on success as on failure, or the next
    // one would recalculate without asking.
    ForzadoRecalculoLineasAlbaran.clear();
}

QString TfFACTALBA::MotivoNoEliminar()
{
    // An empty reason lets the deletion go on. The text carries the note's number because a
    // multiple deletion lists several of them.
    const int numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
    if (m_facturacion->EsAlbaranFacturado(numero, 0))
        return QStringLiteral("No se puede eliminar el albarán Nº: %1 por estar ya facturado.").arg(numero);
    return {};
}

// A multiple deletion deletes each note as Eliminar does (its lines and stock movements with it)
// and lists the invoiced ones it leaves.
QString TfFACTALBA::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("Los albaranes ya facturados no serán eliminados. ¿Desea continuar de todas formas?");
}

bool TfFACTALBA::EliminarDependientes()
{
    // Removes what hangs from the note before the note itself. A false answer, given after showing
    // the reason, means that the header must stay.
    QString error;
    if (Servicio().EliminarDependientes(Table1->FieldByName(kNumeroAlbaran)->AsInteger(), error))
        return true;
    MensajeAviso(error);
    return false;
}

QVariantMap TfFACTALBA::ValoresCabecera() const
{
    return ValoresRegistro(Table1->DataSet());
}

TfDocumento::TTotalesDocumento TfFACTALBA::TotalesDocumento(int Numero)
{
    // The array starts at zero, so a position the calculation does not fill reads as 0 and not as
    // chance memory.
    std::array<double, 24> t{};
    m_facturacion->CalculaTotalesAlbaran(Numero, QStringLiteral("Todo"), t, false);
    // Positions of the totals answer: Subtotal 4, BaseImponible 5, Impuestos 6, TotalAlbaran 7.
    return {t[4], t[5], t[6], t[7]};
}

// ---------------------------------------------------------------------------------------------
// Lines

void TfFACTALBA::NuevaLinea(TDataSet* DataSet)
{
    // An empty former line is how CalcularLinea recognises a new one. Without this, the values of
    // the line edited before would be taken for its own.
    m_lineaAnterior.clear();
    const int numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
    DataSet->FieldByName(kNumeroAlbaran)->SetValue(numero);
    const int linea = Servicio().SiguienteLinea(numero);
    // A negative answer means that no line number could be given. The field stays null and
    // GrabarLinea refuses the line with the valid range.
    DataSet->FieldByName(QStringLiteral("Linea"))->SetValue(linea < 0 ? QVariant() : QVariant(linea));
    const QString almacen = EditCodigoAlmacenSalida->currentData().toString();
    // The default warehouse is proposed only when the installation controls warehouses and one has
    // been chosen on the page.
    if (m_almacen->Parametros().ControlAlmacenes == QLatin1String("SI") && !almacen.isEmpty())
        DataSet->FieldByName(QStringLiteral("CodigoAlmacenSalida"))->SetValue(almacen);
}

void TfFACTALBA::AntesDeEditarLinea(TDataSet* DataSet)
{
    const int numero = DataSet->FieldByName(kNumeroAlbaran)->AsInteger();
    const int linea = DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger();
    // The question concerns this line only, since one note may have invoiced and pending lines
    // side by side. Abort keeps the dataset out of the edit state.
    if (m_facturacion->EsAlbaranFacturado(numero, linea)) {
        MensajeAviso(QStringLiteral("¡Esta línea está asociada a una Factura!. Debe eliminar la factura para poder "
                                    "modificar la línea del albarán."));
        Abort();
    }
    // The former line is read through the service after the check has passed. It tells what the
    // stored line was when it is calculated, checked and written again.
    m_lineaAnterior = Servicio().LeerLinea(numero, linea);
}

QVariantMap TfFACTALBA::ValoresLinea() const
{
    return ValoresRegistro(Table2->DataSet());
}

// The line's data from its article and the customer: the customer's own code resolved, the
// specification's texts, the price of its ranges when none was typed, the tax rates and the
// amount.
void TfFACTALBA::CalcularLinea(QVariantMap& Linea, const QVariantMap& Cabecera)
{
    const int cliente = Cabecera.value("CodigoCliente").toInt();
    QString articulo;
    const QString tecleado = Linea.value("CodigoArticulo").toString();
    const bool nueva = m_lineaAnterior.isEmpty();
    // The typed code is compared before it is translated. If the stored line holds A1 and the user
    // types the customer's code for A1, this counts as a change, and the rates are read again.
    const bool cambiaArticulo = nueva || tecleado != m_lineaAnterior.value("CodigoArticulo").toString();
    // From here on the line holds the house code, which the calls below need. A code that cannot
    // be translated stays as typed and is left for ComprobarLinea to judge.
    if (!tecleado.isEmpty() && m_almacen->ExisteCodigoClienteArticulo(cliente, tecleado, articulo))
        Linea.insert("CodigoArticulo", articulo);
    articulo = Linea.value("CodigoArticulo").toString();
    // With the same article, quantity and price there is nothing to work out, and the line keeps
    // its values, including an amount or a rate the user set by hand.
    const bool igual = !cambiaArticulo && Linea.value("Cantidad") == m_lineaAnterior.value("Cantidad") &&
                       Linea.value("Precio") == m_lineaAnterior.value("Precio");
    if (articulo.isEmpty() || igual)
        return;
    // The tax regime depends on the note's series, which is worked out from its number.
    const QString modalidad = m_facturacion->CalculaModalidadIVASerie(Cabecera.value(kNumeroAlbaran).toInt());
    if (cambiaArticulo) {
        const QVariantList espec =
            m_almacen->MirarEspecificacionCliente(cliente, articulo, QStringLiteral("Descripcion")).toList();
        const QString descripcion = espec.value(0).toString();
        // A description already typed is respected. Otherwise the customer's specification has
        // preference over the article's own text, and an article that is not found leaves it
        // empty.
        if (Linea.value("Descripcion").toString().isEmpty())
            Linea.insert("Descripcion", !descripcion.isEmpty()
                                            ? descripcion
                                            : Table1->Conexion()
                                                  ->Execute(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"),
                                                            {articulo})
                                                  .rows.value(0)
                                                  .value(0)
                                                  .toString());
        // A change of article replaces rates and commission type even when they had been typed,
        // because those belonged to the former article. A change of quantity alone does not come
        // through here.
        Linea.insert("PorcentajeIVA", m_almacen->PorcentajeIVAVenta(cliente, articulo, modalidad));
        Linea.insert("PorcentajeRgo", m_almacen->PorcentajeRgoVenta(cliente, articulo, modalidad));
        Linea.insert("TipoComision", m_almacen->TipoComisionVenta(articulo));
    }
    const double cantidad = Linea.value("Cantidad").toDouble();
    // The range depends on the quantity and the date, and the note's rate goes with them. A typed
    // price is not replaced: the values are taken only when the price is still 0.
    if (Linea.value("Precio").toDouble() == 0 || nueva) {
        const QVariantList rango = m_almacen
                                       ->MirarEspecificacionRangoCliente(cliente, articulo, Cabecera.value("Fecha").toDateTime(),
                                                                         cantidad, Cabecera.value("Cambio").toDouble())
                                       .toList();
        if (!rango.isEmpty() && Linea.value("Precio").toDouble() == 0) {
            // The price and its three discounts come from the same range and are copied together,
            // as a price with the discounts of another range would give a wrong amount.
            Linea.insert("Precio", rango.value(0).toDouble());
            Linea.insert("Dto1", rango.value(1).toDouble());
            Linea.insert("Dto2", rango.value(2).toDouble());
            Linea.insert("Dto3", rango.value(3).toDouble());
        }
    }
    // When the quantity or the price is 0 the amount is left as it is, so a line can carry just an
    // amount typed by hand. Otherwise it is calculated with the three discounts and the note's
    // currency.
    if (cantidad != 0 && Linea.value("Precio").toDouble() != 0)
        Linea.insert("Importe", m_almacen
                                    ->CalculaImporteLinea(cantidad, Linea.value("Precio").toDouble(),
                                                          Linea.value("Dto1").toDouble(), Linea.value("Dto2").toDouble(),
                                                          Linea.value("Dto3").toDouble(),
                                                          Cabecera.value("CodigoMoneda").toInt())
                                    .ADouble());
}

bool TfFACTALBA::GrabarLinea()
{
    // Outside an edit or an insertion there is nothing to write, and the answer is false without a
    // message.
    if (Table2->State() != dsEdit && Table2->State() != dsInsert)
        return false;
    const int numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
    // The work is done on a copy of the row: it is calculated, checked and handed to the service,
    // which does the writing. The dataset does not post the line itself; it is reopened afterwards
    // to show what was stored.
    QVariantMap linea = ValoresLinea();
    if (linea.value("Linea").isNull()) {
        MensajeAviso(QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(TServicioAlbaranes::kUltimaLineaUsuario));
        return false;
    }
    const QVariantMap cabecera = ValoresCabecera();
    // The calculation goes before the check, so that the check sees the translated article, the
    // rates and the final amount.
    CalcularLinea(linea, cabecera);
    // The empty column asks for the checks of the post. The copy is passed so that whatever the
    // check fills in is also written.
    if (!MostrarComprobacion(Servicio().ComprobarLinea(cabecera, linea, m_lineaAnterior, QString())))
        return false;
    // Asked only while the user has the inspection button pressed. The default is "NO", and an
    // answer other than "SI" leaves the line unsaved and still in edit.
    if (pbInspeccionesPendientes->isChecked() &&
        Servicio().Enlaces.TieneInspeccionesPendientes(linea.value("CodigoArticulo").toString(),
                                                       linea.value("NumeroLote").toString())) {
        QString respuesta;
        if (MensajeConfirmacion(QStringLiteral("¡El Número de Lote tiene Inspecciones Pendientes!. ¿Desea continuar?"),
                                QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            return false;
    }
    TResultadoLinea resultado;
    if (!Servicio().GrabarLinea(numero, linea, m_lineaAnterior, resultado)) {
        MensajeAviso(resultado.Error);
        return false;
    }
    // These warnings come once the line has been written, so they inform and no longer prevent
    // anything.
    for (const QString& aviso : resultado.Avisos)
        MensajeAviso(aviso);
    // The lines are read again because the service wrote past the dataset. The line number is
    // given so that the one just saved can be found again.
    ReabrirLineas(linea.value("Linea").toInt());
    return true;
}

bool TfFACTALBA::EliminarLineaActual()
{
    // A line being edited or added cannot be deleted from here: it has to be saved or cancelled
    // first.
    if (!Table2->Active() || Table2->IsEmpty() || Table2->State() != dsBrowse)
        return false;
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿ Está seguro de querer eliminar la linea ?"), QStringLiteral("NO"),
                            respuesta) != QLatin1String("SI"))
        return false;
    QString error;
    const int linea = Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
    if (!Servicio().EliminarLinea(Table1->FieldByName(kNumeroAlbaran)->AsInteger(), linea, error)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea! Motivo: ") + error);
        return false;
    }
    // The rows are refreshed before the totals, since the service removed the line without going
    // through the dataset.
    Table2->Refresh();
    MostrarTotales();
    return true;
}

QString TfFACTALBA::ClaseLinea(int FilaVista) const
{
    // A provisional invoice number counts as much as a final one. This test goes first, so an
    // eco-tax line already invoiced is shown as invoiced.
    if (ValorLinea(FilaVista, QStringLiteral("NumeroFactura")).toInt() != 0 ||
        ValorLinea(FilaVista, QStringLiteral("NumeroFacturaProvisional")).toInt() != 0)
        return QStringLiteral("Facturada");
    // Numbers above the last user line are kept for lines the program adds, which is how an
    // eco-tax line is recognised without a field of its own.
    if (ValorLinea(FilaVista, QStringLiteral("Linea")).toInt() > TServicioAlbaranes::kUltimaLineaUsuario)
        return QStringLiteral("Ecotasa");
    return {};
}

QString TfFACTALBA::TextoCantidad(const QString& CodigoArticulo, double Cantidad)
{
    return Servicio().TextoCantidadVenta(CodigoArticulo, Cantidad);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TfFACTALBA::AlbaranFacturado()
{
    // With no note on screen the answer is false, and the commands that depend on it do nothing.
    if (!Table1->Active() || Table1->IsEmpty())
        return false;
    // The situation comes as a text, and it is enough that it contains the word, with this capital
    // letter. A longer description that includes it counts as well.
    return m_facturacion->SituacionAlbaran(Table1->FieldByName(kNumeroAlbaran)->AsInteger())
        .contains(QLatin1String("Facturado"));
}

void TfFACTALBA::ModificarObservacionesClick(QObject*)
{
    // The state is checked again here although the menu already disables the item, because this
    // can be reached without opening the menu and the note may have changed since.
    if (!AlbaranFacturado())
        return;
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿Está vd. seguro de modificar las Observaciones de un albarán facturado?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    const int numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
    const QVariant texto = EditarTexto(QStringLiteral("Albarán %1 - Observaciones").arg(numero),
                                       Table1->FieldByName(QStringLiteral("Observaciones"))->AsString());
    QString error;
    // A null text means that the editor was cancelled. An accepted one is written by the service,
    // not through the table, whose edit an invoiced note would refuse.
    if (!texto.isNull() && !Servicio().ModificarObservaciones(numero, texto.toString(), error))
        MensajeAviso(error);
    // The row is read again in every case, cancelled or not, so the window shows what is really
    // stored.
    Table1->Refresh();
}

void TfFACTALBA::ModificarDatosdeTransporteClick(QObject*)
{
    if (!AlbaranFacturado())
        return;
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿Está vd. seguro de modificar los datos de Transporte de un albarán facturado?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    const int numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
    QStringList transportistas;
    const TSqlResult r = Table1->Conexion()->Execute(QStringLiteral("SELECT Nombre, Codigo FROM TRANSPRT ORDER BY Nombre"));
    // Each carrier goes as name|code, the name to be read by the user and the code to identify it.
    for (const auto& f : r.rows)
        transportistas << f[0].toString() + QLatin1Char('|') + f[1].toString();
    // The names before the equals signs must match those of the template below, as they tie each
    // list of choices to its field. Both carrier fields choose from the same carriers.
    const QString opciones = QStringLiteral("Transportista=") + ListaOpciones(transportistas) +
                             QStringLiteral("\r\nTransportistaReexpedidor=") + ListaOpciones(transportistas) +
                             QStringLiteral("\r\nIncoterms=") +
                             ListaOpciones(QString::fromUtf8(kIncoterms).split(QLatin1Char('|')));
    // The template sets which data can be edited and in what order, and the service supplies their
    // present values under the same names. What comes back is one text with the whole set, which
    // ModificarDatosTransporte stores.
    const QVariant datos = EditarLineas(
        QStringLiteral("Transportista=\r\nReexpedidor=\r\nTransportistaReexpedidor=\r\nIncoterms=\r\nPesoNeto=\r\n"
                       "PesoBruto=\r\nNumeroBultos=\r\nVolumen=\r\nTipoEmbalaje=\r\nMarcasEmbalaje="),
        Servicio().DatosTransporte(numero), opciones, QStringLiteral("Datos transporte"));
    QString error;
    if (!datos.isNull() && !Servicio().ModificarDatosTransporte(numero, datos.toString(), error))
        MensajeAviso(error);
    Table1->Refresh();
}

void TfFACTALBA::ModificarDescripcionAmpliadaClick(QObject*)
{
    if (!Table2->Active() || Table2->IsEmpty())
        return;
    const int numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
    const int linea = Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
    // The test is the reverse of the one in AntesDeEditarLinea: a line not yet invoiced is changed
    // in the grid as usual, and this command serves the ones the grid refuses.
    if (!m_facturacion->EsAlbaranFacturado(numero, linea))
        return;
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿Está vd. seguro de modificar la Descripción Ampliada de una línea facturada?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    const QVariant texto =
        EditarTexto(QStringLiteral("Artículo ") + Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString() +
                        QStringLiteral(" - Descripción Ampliada"),
                    Table2->FieldByName(QStringLiteral("DescripcionAmpliada"))->AsString());
    QString error;
    if (!texto.isNull() && !Servicio().ModificarDescripcionAmpliada(numero, linea, texto.toString(), error))
        MensajeAviso(error);
    Table2->Refresh();
}
