/*
 * Runs the window in which purchase orders to suppliers are entered, changed, printed and deleted.
 * The base class drives the document and calls the overrides here, which show the questions and
 * messages and leave the rules and the writing to m_cabecera, m_lineas and m_eliminacion. A header
 * edit first keeps the old values, then is checked, and its save carries the lines along in the
 * same transaction; a line follows a similar path with LineaAnterior. The grid's delegate asks the
 * window for the colour and the quantities of each row, which come from m_pendientes, a cache of
 * one order that has to be dropped whenever the order shown or its lines change.
 */
#include "purchasing/orders/windows/TfCCOMPEDI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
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
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/DuplicacionPedidoC.h"
#include "purchasing/orders/EliminacionPedidoC.h"
#include "purchasing/orders/EnlacesPedidoC.h"
#include "purchasing/orders/ImportacionPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kNumeroPedido = QStringLiteral("NumeroPedido");
const QString kTextoNumeroPedido = QStringLiteral("Nº Pedido");
// The choices are separated by vertical bars, the form in which CrearPie hands them to the
// Incoterms field.
const char* const kIncotermsCompra = "FOB Ciudad|CIF|EX WORK|CFR|FRANCO FABRICA|CIF Ciudad";

// A line's text by its state; a partly received line in blue; the quantities with their units
// and what is still to receive beside them.
class TDelegadoLineasPedidoC : public TDelegadoRejilla
{
public:
    // The base is given the window's grid, so DBGrid1 must already be set when the delegate is
    // created; CrearLineas assigns it just before. The window is only pointed to, not owned.
    explicit TDelegadoLineasPedidoC(TfCCOMPEDI* Ventana)
        : TDelegadoRejilla(Ventana->DBGrid1)
        , m_ventana(Ventana)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Qt's own version is called by name, so an override in TDelegadoRejilla would be passed
        // over here; the changes below start from Qt's plain option.
        QStyledItemDelegate::initStyleOption(option, index);
        // A row without a special class gives an invalid colour, and the palette then stays as it
        // was.
        const QColor color = TfCCOMPEDI::ColorTexto(m_ventana->ClaseLinea(index.row()));
        if (color.isValid())
            option->palette.setColor(QPalette::Text, color);
        const QString& campo = m_ventana->DBGrid1->Columns[index.column()]->FieldName;
        if (campo == QLatin1String("PendienteRecibirLinea")) {
            // The figure is worked out for display at painting time and written the Spanish way
            // with two decimals: 12.5 appears as 12,50.
            option->text = QLocale(QLocale::Spanish).toString(m_ventana->PendienteRecibirLinea(index.row()), 'f', 2);
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        } else if (campo == QLatin1String("Cantidad") || campo == QLatin1String("Cantidad2")) {
            // An empty answer keeps the text the grid already had; the alignment to the right
            // applies in both cases.
            const QString texto = m_ventana->TextoCantidadLinea(index.row(), campo);
            if (!texto.isEmpty())
                option->text = texto;
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }

private:
    TfCCOMPEDI* m_ventana;
};
} // namespace

TfCCOMPEDI::TfCCOMPEDI(QWidget* parent)
    : TfDocumentoCompra(QStringLiteral("TfCCOMPEDI"), QStringLiteral("PEDIDOC"), kNumeroPedido, parent)
{
    TextosDocumento(QStringLiteral("Introducción de Pedidos a Proveedor"), QStringLiteral("fCCOMPEDI"));
    // The header, line and deletion objects are created before the controls, since the overrides
    // the window answers with use them without testing for null. The deletion object takes the
    // line object by dereferencing it, so m_lineas has to exist first.
    m_almacen = &Almacen();
    m_compras = &Compras();
    m_cabecera = std::make_unique<TCabeceraPedidoC>(BaseDatosPrograma(), *m_compras);
    m_lineas = std::make_unique<TLineasPedidoC>(BaseDatosPrograma(), *m_compras, *m_almacen);
    m_eliminacion = std::make_unique<TEliminacionPedidoC>(BaseDatosPrograma(), *m_lineas);

    PrepararCuerpo();
    CrearBotonZoom();
    pbImprimir = BotonNavegador(QStringLiteral("pbImprimir"), QStringLiteral("Imprimir el pedido actual"));
    pbImprimir->setText(QStringLiteral("Imprimir"));
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(pbImprimir); });
    // The print window is found by its class name in the registry; where no such class is
    // registered the button stays disabled.
    pbImprimir->setEnabled(TRegistroClases::Instance().TieneVentana(QStringLiteral("TfCCOMLDOC")));
    pbImportar = BotonNavegador(QStringLiteral("pbImportar"), QStringLiteral("Importar pedidos desde un fichero de texto (ASCII)"));
    pbImportar->setText(QStringLiteral("Importar"));
    connect(pbImportar, &QPushButton::clicked, this, [this] { pbImportarClick(pbImportar); });
    pbExportar = BotonNavegador(QStringLiteral("pbExportar"),
                                QStringLiteral("Exportar los pedidos activos a un fichero de texto (ASCII)"));
    pbExportar->setText(QStringLiteral("Exportar"));
    connect(pbExportar, &QPushButton::clicked, this, [this] { pbExportarClick(pbExportar); });
    CrearCabecera();
    CrearLineas();
    CrearPie();
    CrearComandosPedido();
    CrearAyudasLineas();
    // Opening comes last because AplicarParametros, passed along to be run by it, changes labels,
    // boxes and grid columns that must exist by then.
    AbrirDocumentoCompra([this] { AplicarParametros(); });
}

TfCCOMPEDI::~TfCCOMPEDI()
{
    // The handler captures this window. Without the reset, a scroll of the dataset while the base
    // class is being torn down would call into members already destroyed.
    Table2->DataSet()->AfterScroll = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void TfCCOMPEDI::CrearCabecera()
{
    // Builds the header panel row by row. EditEtiquetado returns a label and its box together:
    // only those needed later, by the events, the titles or the focus changes, are kept in
    // members.
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("P11"));
    auto* rejilla = new QGridLayout(panel);
    const auto edit = [&](const QString& campo, const QString& etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, campo, etiqueta, fila, columna);
    };
    auto numero = edit(kNumeroPedido, kTextoNumeroPedido, 0, 0);
    LabelNumeroPedido = numero.first;
    LabelNumeroPedido->setObjectName(QStringLiteral("LabelNumeroPedido"));
    EditNumeroPedido = numero.second;
    EditFecha = edit(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 0, 1).second;
    EditCodigoProveedor = edit(QStringLiteral("CodigoProveedor"), QStringLiteral("Proveedor"), 0, 2).second;
    edit(QStringLiteral("CodigoFPago"), QStringLiteral("F.Pago"), 1, 0);
    EditEstado = edit(QStringLiteral("Estado"), QStringLiteral("Estado"), 1, 1).second;
    EditTipoPedido = edit(QStringLiteral("TipoPedido"), QStringLiteral("Tipo Pedido"), 1, 2).second;
    edit(QStringLiteral("Revision"), QStringLiteral("Revisión"), 2, 0);
    edit(QStringLiteral("NuestroPedido"), QStringLiteral("N.Pedido Confirmado"), 2, 1);
    auto destino = edit(QStringLiteral("DestinoContable"), QStringLiteral("Destino"), 3, 0);
    LBDestino = destino.first;
    LBDestino->setObjectName(QStringLiteral("LBDestino"));
    EditDestino = destino.second;
    EditDestino->SetName(QStringLiteral("EditDestino"));
    auto destino2 = edit(QStringLiteral("DestinoContable2"), QStringLiteral("Destino 2"), 3, 1);
    LBDestino2 = destino2.first;
    LBDestino2->setObjectName(QStringLiteral("LBDestino2"));
    EditDestino2 = destino2.second;
    EditDestino2->SetName(QStringLiteral("EditDestino2"));
    // The cast is not checked, so the body must have a vertical box layout, and PrepararCuerpo has
    // to run before this.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);

    PageControl1 = CrearPaginasProveedor(QStringLiteral("Dirección Recepción"));

    FijarNumero(EditNumeroPedido, LabelNumeroPedido, kTextoNumeroPedido);
    FijarFechaDocumento(EditFecha);
    SeguirProveedor(EditCodigoProveedor);
    // The three boxes share one search handler, and each lambda holds its own box so that
    // BuscarDatosDBEdit can tell which was double-clicked. A control without an events object is
    // passed over.
    for (TDBEdit* control : {EditCodigoProveedor, EditDestino, EditDestino2})
        if (TControlEvents* eventos = EventosDe(control))
            eventos->OnDblClick = [this, control](QObject*) { BuscarDatosDBEdit(control); };
}

void TfCCOMPEDI::CrearLineas()
{
    // The field names in this list matter beyond the captions: the delegate, the parameters and
    // the loop below find the columns by them, so a renamed field has to be changed in those
    // places too.
    CrearRejillaLineas(Cuerpo(), QStringLiteral("LPEDIDOC"),
                       {{"CodigoArticulo", "Artículo"},
                        {"Version", "Versión"},
                        {"Descripcion", "Descripción"},
                        {"DescripcionAmpliada", "..."},
                        {"Cantidad", "Cantidad"},
                        {"Cantidad2", "Cantidad (2)"},
                        {"PendienteRecibirLinea", "Pdte.Recibir"},
                        {"FechaEntrega", "F. Entrega"},
                        {"Precio", "Precio"},
                        {"Dto1", "%Dto1"},
                        {"Dto2", "%Dto2"},
                        {"Dto3", "%Dto3"},
                        {"Importe", "Importe"},
                        {"PorcentajeIVA", "%IVA"},
                        {"PorcentajeRgo", "%Rgo"},
                        {"Estado", "Estado"},
                        {"Destino", "Destino"},
                        {"DestinoContable", "Destino Contable"},
                        {"DestinoContable2", "Destino Contable 2"},
                        {"NumeroOferta", "N. Oferta"},
                        {"LineaOferta", "L. Oferta"}});
    Table2 = TablaLineas();
    // This field is calculated and read-only, and no value is given to it here; the delegate
    // supplies the text through PendienteRecibirLinea.
    Table2->DataSet()->AddField(QStringLiteral("PendienteRecibirLinea"), ftFloat, 0, fkCalculated)->ReadOnly = true;
    // Moving to another line refreshes what depends on its article: the stock figures and the
    // versions on offer. The destructor removes this handler.
    Table2->DataSet()->AfterScroll = [this](TDataSet*) {
        MostrarStocksLinea();
        CargarVersionesArticulo();
    };
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    DBGrid1->setItemDelegate(new TDelegadoLineasPedidoC(this));
    // Several rows can be selected so that PresetImpresion can print just those lines.
    DBGrid1->SetOptions(DBGrid1->Options() | dgMultiSelect);
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        TColumn* c = DBGrid1->Columns[i];
        // These texts are compared literally elsewhere in the window, for instance "Terminado"
        // before an edit or a deletion, so list and comparisons must keep the same spelling.
        if (c->FieldName == QLatin1String("Estado"))
            c->PickList = {QStringLiteral("Previsto"), QStringLiteral("Pendiente"), QStringLiteral("Terminado"),
                           QStringLiteral("Anulado")};
        if (c->FieldName == QLatin1String("NumeroOferta") || c->FieldName == QLatin1String("LineaOferta"))
            c->ReadOnly = true;
    }
    // These are the cells whose changes the base class is asked to follow; CeldaComprobada then
    // refreshes the stocks and versions when the checked one is the article.
    SeguirCeldasLineas({"CodigoArticulo", "Cantidad", "Precio", "Dto1", "Dto2", "Dto3", "Cantidad2"});
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

void TfCCOMPEDI::CrearPie()
{
    PageControl3 = CrearPaginasPie();
    // The pages are only described on f, and ColocarPie receives it at the end together with the
    // page control. The labels are therefore fetched after ColocarPie.
    TConstructorFicha f = Ficha(PageControl3);
    using T = TTipoCampoFicha;
    f.Pagina(QStringLiteral("Descuentos"), QStringLiteral("Descuentos"),
             {{"DtoComercial", "Dto.Comercial"}, {"DtoEspecial", "Dto.Especial"}, {"DtoPPago", "Dto.Pr.Pago"},
              {"RgoFinanciacion", "Rgo.Financiación"}, {"ImporteAnticipo", "Anticipo"}});
    f.Pagina(QStringLiteral("TabMoneda"), QStringLiteral("Moneda"),
             {{"CodigoMoneda", "Moneda", T::Consulta, "MONEDA|Codigo|Descripcion"}, {"Cambio", "Cambio"}});
    f.Pagina(QStringLiteral("TabTransporte"), QStringLiteral("Transporte"),
             {{"CodigoTransporte", "Transportista", T::Consulta, "TRANSPRT|Codigo|Nombre"},
              {"TipoPortes", "Tipo Portes", T::Lista, "|Debidos|Pagados|En Factura"},
              {"Incoterms", "Incoterms", T::ListaAbierta, kIncotermsCompra}});
    f.Pagina(QStringLiteral("TabObservaciones"), QStringLiteral("Observaciones"), {{"Observaciones", "", T::Memo}});
    // The names of these boxes are the keys under which CifrasStocksLinea returns their texts, so
    // both lists have to change together.
    CrearPaginaStocks(PageControl3, {{"EditDisponible", "Disponible", true},
                                     {"EditPteEnviar", "Pte.Enviar"},
                                     {"EditPteRecibir", "Pte.Recibir"},
                                     {"EditRecibida", "Recibida"},
                                     {"EditReservado", "Res.Fabricación"}});
    ColocarPie(PageControl3, f, false, QStringLiteral("LabelTotalPedido"), QStringLiteral("Total Pedido"));
    LabelSubtotal = EtiquetaSubtotal();
    LabelBaseImponible = EtiquetaBaseImponible();
    LabelImpuestos = EtiquetaImpuestos();
    LabelTotalPedido = EtiquetaTotal();
}

// The columns and destination boxes the company uses, titled as accounting names them.
void TfCCOMPEDI::AplicarParametros()
{
    TEnlacesPedidoC& enlaces = *EnlacesPedidoC();
    // Each accounting destination appears as a grid column and as a header box with its label; all
    // are shown or hidden by the same SolicitarDestino answer.
    AplicarColumnasCompra({{QStringLiteral("DestinoContable"), enlaces.SolicitarDestino(1)},
                           {QStringLiteral("DestinoContable2"), enlaces.SolicitarDestino(2)}});
    for (int cual : {1, 2}) {
        const QString campo = cual == 1 ? QStringLiteral("DestinoContable") : QStringLiteral("DestinoContable2");
        QString titulo = enlaces.TituloCampoDestino(campo);
        (cual == 1 ? LBDestino : LBDestino2)->setText(titulo);
        (cual == 1 ? LBDestino : LBDestino2)->setVisible(enlaces.SolicitarDestino(cual));
        (cual == 1 ? EditDestino : EditDestino2)->setVisible(enlaces.SolicitarDestino(cual));
        // The label keeps the short title, but the grid already has another column called
        // "Destino". So "Destino" becomes "Destino Contable" in the grid and "Destino 2" becomes
        // "Destino Contable 2", while any other title is used unchanged.
        if (titulo == QLatin1String("Destino"))
            titulo = QStringLiteral("Destino Contable");
        else if (titulo == QLatin1String("Destino 2"))
            titulo = QStringLiteral("Destino Contable 2");
        for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
            if (DBGrid1->Columns[i]->FieldName == campo)
                DBGrid1->Columns[i]->Title.Caption = titulo;
    }
}

// ---------------------------------------------------------------------------------------------
// Header

bool TfCCOMPEDI::SeriesActivas() const
{
    return m_cabecera->SeriesActivas();
}

QVariantMap TfCCOMPEDI::ValoresNuevaFila() const
{
    // The reception address with the lowest code is proposed for a new order. If the query fails
    // or the table is empty, the key is left out and the order starts without one.
    const TSqlResult recepcion =
        Table1->Conexion()->Execute(QStringLiteral("SELECT Codigo FROM DIRRECEP ORDER BY Codigo"));
    // The date carries midnight as its time, and the exchange rate starts at 1, which leaves
    // amounts unchanged.
    QVariantMap v{{"Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0))},
                  {"TipoPedido", m_compras->Parametro(QStringLiteral("TipoPedido")).toString().trimmed()},
                  {"ImporteAnticipo", 0},
                  {"Cambio", 1}};
    if (recepcion.ok && !recepcion.rows.isEmpty())
        v.insert(QStringLiteral("CodigoDireccionRecepcion"), recepcion.rows[0].value(0).toString().trimmed());
    return v;
}

bool TfCCOMPEDI::NumeroNuevo(const QString& Serie, qint64& Numero, QString& Error)
{
    return m_cabecera->NumeroNuevo(Serie, Numero, FormaPagoSerie, ModalidadIVASerie, Error);
}

bool TfCCOMPEDI::SalirProveedor()
{
    // A text that is not a number becomes 0 here, and DatosProveedor decides whether that supplier
    // exists. Nothing is written to the header until the lookup has succeeded and the notices have
    // been shown.
    const int proveedor = EditCodigoProveedor->Text().trimmed().toInt();
    QVariantMap datos;
    QStringList avisos;
    QString textoAviso;
    if (!m_cabecera->DatosProveedor(proveedor, FormaPagoSerie, Estado() == TEstadoMaestro::Insercion, datos, avisos,
                                    textoAviso)) {
        MensajeAviso(QStringLiteral("¡ No existe el proveedor !"));
        // The focus is moved by a zero timer, so it happens after the current focus event has
        // ended and is not undone by it. The box is the timer's context: if it is destroyed first,
        // nothing runs.
        QTimer::singleShot(0, EditCodigoProveedor, [this] { EditCodigoProveedor->setFocus(); });
        return false;
    }
    if (ModuloDatos && !textoAviso.trimmed().isEmpty())
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Pedido:"), textoAviso);
    for (const QString& a : avisos)
        MensajeAviso(a);
    PonerDatosProveedor(datos);
    // In a new order the user goes on to the lines; in an existing one only the confirmation is
    // left, so the focus goes to that button.
    if (Estado() == TEstadoMaestro::Insercion)
        QTimer::singleShot(0, DBGrid1, [this] { DBGrid1->setFocus(); });
    else
        QTimer::singleShot(0, pbConforme, [this] { pbConforme->setFocus(); });
    return true;
}

void TfCCOMPEDI::BuscarDatosDBEdit(QObject* Sender)
{
    // The search needs an open table and a header that can be put in edit, since its result is
    // written straight to a field.
    if (!Table1->Active() || !EditarCabecera())
        return;
    QString tabla, campo;
    if (Sender == EditCodigoProveedor) {
        tabla = QStringLiteral("PROVEEDR");
        campo = QStringLiteral("CodigoProveedor");
    } else if (Sender == EditDestino || Sender == EditDestino2) {
        const int cual = Sender == EditDestino ? 1 : 2;
        tabla = EnlacesPedidoC()->TablaDestino(cual).trimmed();
        campo = cual == 1 ? QStringLiteral("DestinoContable") : QStringLiteral("DestinoContable2");
    }
    // The name is still empty when the sender is none of the three boxes or when no table is
    // configured for that destination; there is then nothing to search.
    if (tabla.isEmpty())
        return;
    // The first value of the row chosen is taken as the code. A cancelled search yields an empty
    // text and leaves the header's value as it was.
    const QString valor = BuscarRegistroCabecera(tabla, QString()).toList().value(0).toString();
    if (valor.isEmpty())
        return;
    // The field is set before SalirProveedor is called, because that method reads the code from
    // the box bound to it and then fills in the rest of the supplier's data.
    Table1->FieldByName(campo)->SetValue(valor);
    if (Sender == EditCodigoProveedor)
        SalirProveedor();
}

QVariantMap TfCCOMPEDI::ValoresCabecera() const
{
    return ValoresRegistro(Table1->DataSet());
}

void TfCCOMPEDI::AntesDeEditarCabecera(TDataSet* DataSet)
{
    QString respuesta;
    // The question is asked only for a finished order, and "NO" is its default answer. Abort
    // leaves by exception, so the edit does not start and the snapshot below is not replaced.
    if (DataSet->FieldByName(QStringLiteral("Estado"))->AsString().trimmed() == QLatin1String("Terminado") &&
        MensajeConfirmacion(QStringLiteral("El pedido ha sido recepcionado. ¿Desea continuar en cualquier caso?"),
                            QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
        Abort();
    // The values before the change are kept for ComprobarFila, which passes them on so that the
    // new header can be compared with the old.
    m_anterior = ValoresRegistro(DataSet);
}

bool TfCCOMPEDI::ComprobarFila()
{
    // With the focus on the cancel button the user is giving up, and faults in the typed values
    // must not hold him in the window.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    const bool nueva = Estado() == TEstadoMaestro::Insercion;
    const QVariantMap cabecera = ValoresCabecera();
    const QString numero = TCabeceraPedidoC::ComprobarNumero(cabecera.value(kNumeroPedido).toLongLong());
    if (!numero.isEmpty()) {
        MensajeAviso(numero);
        return false;
    }
    // A new order has no former values, so an empty map is passed rather than a snapshot left by
    // an earlier edit.
    const TCabeceraPedidoC::TComprobacion c = m_cabecera->ComprobarCabecera(cabecera, nueva ? QVariantMap() : m_anterior, nueva);
    for (const QString& e : c.Errores) {
        // The held order's refusal is an information, as is its right.
        if (e.startsWith(QLatin1String("No tiene autorización")))
            MensajeInformacion(e);
        else
            MensajeAviso(e);
    }
    if (!c.Valida()) {
        // The cursor goes to the supplier only when a new order lacks one, as with code 0; in
        // other refusals the focus is left where it is.
        if (nueva && cabecera.value(QStringLiteral("CodigoProveedor")).toInt() == 0)
            QTimer::singleShot(0, EditCodigoProveedor, [this] { EditCodigoProveedor->setFocus(); });
        return false;
    }
    return true;
}

// Inside the save's transaction: the lines follow the header's supplier and date, so that a
// failure there undoes the header too.
void TfCCOMPEDI::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    m_anterior.clear();
    QString error;
    if (!m_cabecera->ReasignarLineas(DataSet->FieldByName(kNumeroPedido)->AsInteger(),
                                     DataSet->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(),
                                     DataSet->FieldByName(QStringLiteral("Fecha"))->AsDateTime(), error)) {
        MensajeAviso(error);
        // The message alone would let the save go on and leave lines that do not match the header.
        // The exception is what makes the surrounding transaction roll back.
        throw EDatabaseError(error);
    }
}

// A new order whose number another workstation took meanwhile: the user may take the next.
bool TfCCOMPEDI::TratarFalloGrabacion(TEstadoMaestro EstadoGrabacion, const std::exception* Error)
{
    // False leaves the failure to the caller and true tells it that the user has been informed.
    // Only a failed insertion with an error to examine is handled here.
    if (!Error || EstadoGrabacion != TEstadoMaestro::Insercion)
        return false;
    const auto* db = dynamic_cast<const EDatabaseError*>(Error);
    // Only a duplicate key can be cured with another number. For any other error the text is shown
    // and the order stays on screen as typed.
    if (!db || db->Category() != TSqlErrorCategory::DuplicateKey) {
        MensajeAviso(QStringLiteral("¡ El registro no ha sido grabado ! ") + QString::fromStdString(Error->what()));
        return true;
    }
    TField* numero = Table1->FieldByName(kNumeroPedido);
    QString respuesta;
    // The number is read again on each turn, so the question names the one last tried: if 120 is
    // taken and 121 is proposed but is taken too, the next question speaks of 121.
    while (MensajeConfirmacion(QStringLiteral("¡El pedido ") + numero->AsString() +
                                   QStringLiteral(" ya existe!. ¿Desea que se reasigne uno nuevo?"),
                               QStringLiteral("NO"), respuesta) == QLatin1String("SI")) {
        QString error;
        const qint64 siguiente = m_cabecera->NumeroReasignado(numero->AsInteger(), error);
        // A negative number means that none could be assigned, and error says why.
        if (siguiente < 0) {
            // The order stays as typed: the user may give it a number of another series.
            MensajeAviso(error);
            return true;
        }
        numero->SetValue(siguiente);
        try {
            // The retry needs a transaction of its own, since the one that failed is over and
            // saving the header also rewrites its lines.
            if (EnTransaccion(BaseDatosPrograma(), [this] {
                    Table1->Post();
                    return true;
                }))
                return true;
        } catch (const EAbort&) {
            // An abort is a silent stop, so no message is added and the order remains in edit.
            return true;
        } catch (const EDatabaseError& e) {
            // The new number was taken as well; the loop goes back to the question and does not
            // try further numbers without asking.
            if (e.Category() == TSqlErrorCategory::DuplicateKey)
                continue;
            MensajeAviso(QStringLiteral("¡ El registro no ha sido grabado ! ") + QString::fromStdString(e.what()));
            return true;
        }
    }
    // Reached only when the user declines a new number: the insertion is cancelled and what was
    // typed in the header is lost.
    if (Table1->State() == dsInsert)
        Table1->Cancel();
    return true;
}

void TfCCOMPEDI::CabeceraMostrada()
{
    // Uses -1 and not 0 to mark the cache as empty, because PedidoActual returns 0 when there is
    // no order and would match it. The quantity texts are dropped too, as they belong to the rows
    // shown before.
    m_pendientesPedido = -1;
    TextosCantidad.clear();
    TitulosMoneda();
    if (pbDocumentacionElectronica)
        MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
}

int TfCCOMPEDI::PedidoActual() const
{
    // The 0 returned for a closed or empty table serves as "no order"; pbImprimirClick tests for
    // it.
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroPedido)->AsInteger() : 0;
}

bool TfCCOMPEDI::PieOculto() const
{
    return ZoomRejilla() || EsImportacionOfertas;
}

TfDocumento::TTotalesDocumento TfCCOMPEDI::TotalesDocumento(int Numero)
{
    TTotalesPedidoC t;
    // If the calculation fails, default totals are returned instead of figures that may be half
    // filled.
    if (!m_compras->CalculaTotalesPedido(Numero, QStringLiteral("ExcluirAnulados"), t))
        return {};
    return {t.Subtotal.ADouble(), t.BaseImponible.ADouble(), t.Impuestos.ADouble(), t.TotalPedido.ADouble()};
}

QString TfCCOMPEDI::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("Podría haber pedidos recepcionados que también serán eliminados. ¿Desea continuar en "
                          "cualquier caso?");
}

bool TfCCOMPEDI::ConfirmarEliminarDocumento()
{
    QString respuesta;
    // The first condition cuts the expression short, so an order that is not finished is accepted
    // without a question. A finished one needs an explicit "SI".
    return Table1->FieldByName(QStringLiteral("Estado"))->AsString().trimmed() != QLatin1String("Terminado") ||
           MensajeConfirmacion(QStringLiteral("El pedido está recepcionado. ¿Desea continuar en cualquier caso?"),
                               QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

bool TfCCOMPEDI::BorrarDocumento(int Numero, QStringList& Avisos, QString& Error)
{
    return m_eliminacion->Borrar(Numero, Avisos, Error);
}

QString TfCCOMPEDI::TextoLineasImprimir(const QList<int>& Lineas)
{
    if (Lineas.isEmpty())
        return QStringLiteral("Todas");
    QString texto;
    for (int l : Lineas)
        texto += QString::number(l) + QLatin1Char(',');
    return texto;
}

QVariantMap TfCCOMPEDI::PresetImpresion() const
{
    // Only rows selected across their full width count. Their positions in the view are turned
    // into the order's own line numbers, which are what the print window expects.
    QList<int> lineas;
    if (DBGrid1->selectionModel())
        for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
            lineas << ValorLinea(i.row(), QStringLiteral("Linea")).toInt();
    // The selection comes in the order the rows were picked, so it is sorted to list the lines by
    // number.
    std::sort(lineas.begin(), lineas.end());
    // The same value serves as the lower and the upper limit of each range, which narrows the
    // listing to this one order.
    const QVariant numero = Table1->FieldByName(kNumeroPedido)->Value();
    const QVariant proveedor = Table1->FieldByName(QStringLiteral("CodigoProveedor"))->Value();
    const QVariant fecha = Table1->FieldByName(QStringLiteral("Fecha"))->Value();
    return {{"DesdePedido", numero},    {"HastaPedido", numero}, {"DesdeProveedor", proveedor},
            {"HastaProveedor", proveedor}, {"DesdeFecha", fecha},  {"HastaFecha", fecha},
            {"LineasImprimir", TextoLineasImprimir(lineas)}};
}

void TfCCOMPEDI::pbImprimirClick(QObject*)
{
    // Nothing is opened without a current order, without the data module that checks permissions,
    // or when the user is not authorised for the listing.
    if (PedidoActual() == 0 || !ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Listado de Documento de Pedido a Proveedor")))
        return;
    QWidget* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCCOMLDOC"), nullptr);
    if (!ventana)
        return;
    const QVariantMap preset = PresetImpresion();
    // The window's constructor has already run at this point, so the values are handed over as
    // properties named like the preset's keys, and before it is shown.
    for (auto it = preset.cbegin(); it != preset.cend(); ++it)
        ventana->setProperty(it.key().toUtf8().constData(), it.value());
    ventana->show();
}

// ---------------------------------------------------------------------------------------------
// Lines

TEstadoLineaPedidoC TfCCOMPEDI::EstadoLinea(const QString& Campo) const
{
    // Gathers the editing state of the window into one value, so that the line rules in m_lineas
    // can work without access to the controls. Campo is the field being checked, while
    // CampoRejilla is the grid's current one; the two may differ.
    TEstadoLineaPedidoC e;
    e.CamposModificados = CamposModificados;
    e.Campo = Campo;
    e.CampoRejilla = CampoRejillaActual();
    e.Insertando = Table2->State() == dsInsert;
    e.EsImportacionDatos = EsImportacionDatos;
    e.EsImportacionOfertas = EsImportacionOfertas;
    e.ImportacionEnCurso = ImportacionEnCurso;
    e.EsSegregacionPedido = EsSegregacionPedido;
    e.ModalidadIVASerie = ModalidadIVASerie;
    return e;
}

QString TfCCOMPEDI::TituloAvisoArticulo() const
{
    return QStringLiteral("Aviso de Pedido a Proveedor:");
}

void TfCCOMPEDI::NuevaLinea(TDataSet* DataSet)
{
    // The initial values depend on the header as it stands now, so the current header is read for
    // each new line.
    PonerNuevaLinea(DataSet, m_lineas->LineaNueva(ValoresCabecera()));
    MostrarStocksLinea();
}

void TfCCOMPEDI::AntesDeEditarLinea(TDataSet* DataSet)
{
    // The list of modified fields starts empty for each edit, before the question, so it holds no
    // fields from the line edited earlier.
    CamposModificados.clear();
    QString respuesta;
    if (DataSet->FieldByName(QStringLiteral("Estado"))->AsString().trimmed() == QLatin1String("Terminado") &&
        MensajeConfirmacion(
            QStringLiteral("La línea de pedido está completamente recepcionada. ¿Desea continuar en cualquier caso?"),
            QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
        Abort();
    // The former line is read through m_lineas by order and line number, not from the grid's row.
    // EscribirLineaDocumento takes a non-empty LineaAnterior to mean that an existing line is
    // being changed.
    LineaAnterior = m_lineas->LeerLinea(PedidoActual(), DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger());
}

TComprobacionLineaPedidoC TfCCOMPEDI::ComprobarLineaDocumento(QVariantMap& Linea, const QString& Campo,
                                                              QStringList& Modificados)
{
    TEstadoLineaPedidoC estado = EstadoLinea(Campo);
    // The caller's list replaces the window's own for this check, and it is copied back afterwards
    // so that fields marked during the check reach the caller.
    estado.CamposModificados = Modificados;
    const TComprobacionLineaPedidoC c = m_lineas->ComprobarLinea(ValoresCabecera(), Linea, estado);
    Modificados = estado.CamposModificados;
    return c;
}

QStringList TfCCOMPEDI::CamposPendientes() const
{
    return {QStringLiteral("CodigoArticulo"), QStringLiteral("Cantidad"), QStringLiteral("Cantidad2")};
}

void TfCCOMPEDI::CeldaComprobada(const QString& Campo)
{
    // Stocks and versions hang on the article alone, so checking a quantity or a price does not
    // repeat these lookups.
    if (Campo == QLatin1String("CodigoArticulo")) {
        MostrarStocksLinea();
        CargarVersionesArticulo();
    }
}

bool TfCCOMPEDI::EscribirLineaDocumento(const QVariantMap& Linea, TResultadoLineaPedidoC& Resultado)
{
    bool regenerar = false;
    QString respuesta;
    // The question makes sense only for a line that existed before and where the company generates
    // inspection reports; otherwise regenerar stays false and the user is not interrupted.
    if (!LineaAnterior.isEmpty() && EnlacesPedidoC()->GenerarInformesInspeccion())
        regenerar = MensajeConfirmacion(QStringLiteral("¡La línea del pedido puede tener Informes de Inspección "
                                                       "asociados!. ¿Desea generarlos de nuevo?. (Si contesta NO "
                                                       "debería ajustarlos manualmente)."),
                                        QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    // The state is noted before saving, since the save could change it. It reaches
    // m_lineaNuevaGrabada only after success, so a failed save does not lead on to another new
    // line.
    const bool nueva = Table2->State() == dsInsert;
    if (!m_lineas->GrabarLinea(ValoresCabecera(), Linea, LineaAnterior, regenerar, Resultado))
        return false;
    // A new line saved with "Conforme" is followed by the next one (SeguirConLineaNueva).
    m_lineaNuevaGrabada = nueva;
    return true;
}

bool TfCCOMPEDI::ConfirmarEliminarLineaDocumento()
{
    QString respuesta;
    // As with the whole order, only a finished line brings up the question, and only "SI" lets the
    // deletion go on.
    return Table2->FieldByName(QStringLiteral("Estado"))->AsString().trimmed() != QLatin1String("Terminado") ||
           MensajeConfirmacion(QStringLiteral("La línea de pedido ha sido recepcionada. ¿Desea continuar en cualquier caso?"),
                               QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

bool TfCCOMPEDI::BorrarLineaDocumento(int Linea, TResultadoLineaPedidoC& Resultado)
{
    return m_lineas->EliminarLinea(PedidoActual(), Linea, Resultado);
}

void TfCCOMPEDI::LineasCambiadas()
{
    // The cache is recognised by order number alone, so a change in the lines of the same order
    // would go unnoticed without this reset.
    m_pendientesPedido = -1;
}

QHash<QString, QString> TfCCOMPEDI::CifrasStocksLinea()
{
    // An empty result is given while the grid is zoomed or the line has no article, which also
    // saves the stock queries.
    const QString articulo = ArticuloLineaActual();
    if (ZoomRejilla() || articulo.isEmpty())
        return {};
    // The quantity received belongs to this line of this order, whereas the other figures are
    // those of the article as a whole.
    const double recibida = m_almacen->CantidadRecibidaPedido(PedidoActual(), LineaActual());
    return {{QStringLiteral("EditDisponible"), m_almacen->TextoDisponible(articulo, QStringLiteral("Compra"))},
            {QStringLiteral("EditPteEnviar"), m_almacen->TextoPteEnviar(articulo)},
            {QStringLiteral("EditPteRecibir"), m_almacen->TextoPteRecibir(articulo)},
            {QStringLiteral("EditRecibida"), FormatoNumerico(1, recibida) + QLatin1Char(' ')},
            {QStringLiteral("EditReservado"),
             m_almacen->TextoCantidad(articulo, m_almacen->ReservadoFabricacion(articulo), QStringLiteral("Medida"))}};
}

QColor TfCCOMPEDI::ColorTexto(const QString& Clase)
{
    // A class that is not in the table, such as the empty one of a plain pending line, yields an
    // invalid QColor, which the delegate takes as "leave the text as it is".
    static const QHash<QString, QColor> colores = {{QStringLiteral("Previsto"), QColor(0, 128, 0)},
                                                   {QStringLiteral("Terminado"), QColor(Qt::red)},
                                                   {QStringLiteral("Anulado"), QColor(128, 128, 128)},
                                                   {QStringLiteral("Parcial"), QColor(Qt::blue)}};
    return colores.value(Clase);
}

QString TfCCOMPEDI::ClaseLinea(int FilaVista) const
{
    // Three states name the class directly. For the rest it depends on quantities: with 10
    // ordered, 4 still to receive gives "Parcial", while 10 or 0 gives an empty class.
    const QString estado = ValorLinea(FilaVista, QStringLiteral("Estado")).toString().trimmed();
    if (estado == QLatin1String("Previsto") || estado == QLatin1String("Terminado") || estado == QLatin1String("Anulado"))
        return estado;
    const QString articulo = ValorLinea(FilaVista, QStringLiteral("CodigoArticulo")).toString().trimmed();
    // PendienteRecibirLinea converts its result for articles with an alternative purchase unit, so
    // it must be compared with Cantidad2 there and with Cantidad otherwise.
    const bool alternativa = !articulo.isEmpty() && m_almacen->TieneUnidadAlternativa(articulo, QStringLiteral("Compra"));
    const double pedida =
        ValorLinea(FilaVista, alternativa ? QStringLiteral("Cantidad2") : QStringLiteral("Cantidad")).toDouble();
    const double pendiente = PendienteRecibirLinea(FilaVista);
    // Both sides are rounded to two decimals so that a small conversion residue does not count as
    // a partial receipt: 11.999 pending against 12 ordered is treated as equal.
    if (Redondear(2, pendiente) != 0 && Redondear(2, pendiente) != Redondear(2, pedida))
        return QStringLiteral("Parcial");
    return {};
}

double TfCCOMPEDI::PendienteRecibirLinea(int FilaVista) const
{
    // Called for each painted row, and also through ClaseLinea, so the pending quantities of the
    // order are read once and kept by line number until the order changes or the cache is reset.
    const int numero = PedidoActual();
    if (m_pendientesPedido != numero) {
        // One statement for the whole order shown, not one per painted row.
        m_pendientes.clear();
        // The order is noted before the query runs. If the query returns no rows, the fallback
        // below is used and the statement is not repeated for every row painted.
        m_pendientesPedido = numero;
        const TSqlResult r = Table1->Conexion()->Execute(
            SqlLineasCompraConRecibido(TablaSinPrefijo, QStringLiteral("L.NumeroPedido = ?"), QStringLiteral("L.Estado")),
            {numero});
        // The columns are taken by position from SqlLineasCompraConRecibido: 1 is the line, 4 the
        // state, and 2 and 3 the quantities from which the pending one is derived. A change of its
        // column order has to be followed here.
        for (const auto& f : r.rows)
            m_pendientes.insert(f.value(1).toInt(), CantidadPendienteLineaCompra(f.value(4).toString().trimmed(),
                                                                                  f.value(2).toDouble(),
                                                                                  f.value(3).toDouble()));
    }
    const int linea = ValorLinea(FilaVista, QStringLiteral("Linea")).toInt();
    const QString estado = ValorLinea(FilaVista, QStringLiteral("Estado")).toString().trimmed();
    // A line absent from the cache, such as one being typed and not yet saved, is reckoned from
    // the grid's own state and quantity with nothing received.
    double pendiente = m_pendientes.value(
        linea, CantidadPendienteLineaCompra(estado, ValorLinea(FilaVista, QStringLiteral("Cantidad")).toDouble(), 0));
    const QString articulo = ValorLinea(FilaVista, QStringLiteral("CodigoArticulo")).toString().trimmed();
    // Zero is the same in any unit, so the article lookups and the conversion are skipped for
    // lines with nothing pending.
    if (pendiente != 0 && !articulo.isEmpty() && m_almacen->TieneUnidadAlternativa(articulo, QStringLiteral("Compra")))
        pendiente = m_almacen->ConvertirCantidad(pendiente, articulo, QStringLiteral("CompraAMedida"));
    return pendiente;
}

