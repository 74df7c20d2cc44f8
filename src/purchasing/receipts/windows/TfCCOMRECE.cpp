/*
 * Runs the goods-receipt window: a header row of ENTRADA and its lines from LENTRADA, stored line
 * by line through TServicioRecepciones. Leaving a cell runs ComprobarCelda, which checks it and
 * fills the fields that depend on it; GrabarLinea repeats this for the whole line before the
 * service stores it. Editing a header keeps its old values in m_anterior, which ComprobarFila and
 * DespuesDeGrabarCabecera use in turn. The order import works in rounds: the picker chooses lines,
 * TImportacionPedidosEntrada writes them, and the window is reloaded.
 */
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "platform/base/Reloj.h"
#include "purchasing/receipts/windows/TfCCOMLDRE.h"
#include "purchasing/receipts/windows/TfCCOMLETI.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/ImportacionPedidosEntrada.h"
#include "purchasing/receipts/windows/TfCCOMIPED.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kNumeroRegistro = QStringLiteral("NumeroRegistro");
constexpr int kUltimaLineaEntradaRecepcion = 8999;

// Invoiced lines in red letters, eco-tax lines on pale green; quantities in the article's units.
class TDelegadoLineasEntrada : public TDelegadoRejilla
{
public:
    explicit TDelegadoLineasEntrada(TfCCOMRECE* Ventana) : TDelegadoRejilla(Ventana->DBGrid1), m_ventana(Ventana) {}
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_ventana->ValorLinea(index.row(), QStringLiteral("NumeroFactura")).toString().trimmed().isEmpty())
            option->palette.setColor(QPalette::Text, QColor(Qt::red));
        if (m_ventana->ValorLinea(index.row(), QStringLiteral("Linea")).toInt() > kUltimaLineaEntradaRecepcion)
            option->backgroundBrush = QColor(192, 220, 192);
        const QString& campo = m_ventana->DBGrid1->Columns[index.column()]->FieldName;
        if (campo == QLatin1String("Cantidad") || campo == QLatin1String("Cantidad2")) {
            const QString texto = m_ventana->TextoCantidadLinea(index.row(), campo);
            // An empty text, as on a line without an article, leaves the one the base class has
            // put into the option.
            if (!texto.isEmpty())
                option->text = texto;
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }

private:
    // Not owned: the delegate is installed on this window's own grid.
    TfCCOMRECE* m_ventana;
};

// A value the specification answers, or nothing where it has none.
bool ValorPresente(const QVariantList& Valores, int Indice)
{
    // Asking beyond the end of the list gives an invalid value, so a short answer counts as having
    // nothing there. A 0 does count as present, because its text is "0"; a price of 0 is therefore
    // taken over.
    const QVariant v = Valores.value(Indice);
    return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty();
}
} // namespace

TfCCOMRECE::TfCCOMRECE(QWidget* parent)
    : TfDocumento(QStringLiteral("TfCCOMRECE"), QStringLiteral("ENTRADA"), kNumeroRegistro, TTipoClave::Entero32,
                  parent)
{
    // Filled by position, so the order matters: the title comes first, and later code takes the
    // edit failure, the deletion question and the deletion failure from here by name.
    Textos = {QStringLiteral("Introducción de Registros de Entrada (Recepciones)"),
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
              QStringLiteral("¡ El registro ya existe !"),
              QStringLiteral("¡ El registro ya existe !"),
              QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
              QStringLiteral("¡ Se ha producido un error eliminando el registro !")};
    SetName(QStringLiteral("fCCOMRECE"));
    SetCaption(Textos.Titulo);
    m_almacen = ModuloDocumento(MDAlmacen(), m_almacenPropio);
    m_compras = MDCompras();
    // Without a shared purchasing module the window creates its own. m_comprasPropio owns that
    // one, and m_compras is a plain pointer to whichever is in use.
    if (!m_compras) {
        m_comprasPropio = std::make_unique<TMDCompras>(BaseDatosPrograma());
        m_compras = m_comprasPropio.get();
    }
    // Needs both modules, so it is created after they are settled and before the handlers that
    // call it can run.
    m_servicio = std::make_unique<TServicioRecepciones>(BaseDatosPrograma(), m_compras, m_almacen);
    // RondaImportacion runs the picker through this function, so the modal dialog can be replaced
    // by another answer.
    EjecutarSelector = [](TfCCOMIPED& Selector) { return Selector.ImportacionPedidos(); };

    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearComandos();
    CrearCabecera();
    CrearLineas();
    CrearPie();
    CrearMenuLineas();
    Iniciar();
    Table2->Loaded();
    DataSource2->Loaded();
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    AbrirListasConsulta();
    ConservarConfiguracionRejillaLineas();
    // The parameters are reloaded first because the visible columns below depend on them.
    m_almacen->RefrescarParametros();
    const TParametrosAlmacen& p = m_almacen->Parametros();
    const int dtos = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("NumeroDtosLineaCompra")).trimmed().toInt()
                                 : 3;
    // With "2" in the setting, Dto1 and Dto2 are on and Dto3 is off. A blank setting would read as
    // 0, so conDtos tells it apart and turns the three on, which is also the outcome without a
    // data module.
    const bool conDtos = !ModuloDatos ||
                         !ModuloDatos->ParamGeneralTexto(QStringLiteral("NumeroDtosLineaCompra")).trimmed().isEmpty();
    AplicarColumnasLineas(EsSI(p.ControlVersion),
                          {{QStringLiteral("CodigoAlmacenEntrada"), EsSI(p.ControlAlmacenes)},
                           {QStringLiteral("NumeroLote"), EsSI(p.ControlNumeroLote)},
                           {QStringLiteral("FechaCaducidad"), EsSI(p.ControlNumeroLote)},
                           {QStringLiteral("Ubicacion"), EsSI(p.ControlUbicaciones)},
                           {QStringLiteral("Dto1"), !conDtos || dtos >= 1},
                           {QStringLiteral("Dto2"), !conDtos || dtos >= 2},
                           {QStringLiteral("Dto3"), !conDtos || dtos >= 3},
                           {QStringLiteral("Cantidad2"),
                            ModuloDatos && EsSI(ModuloDatos->ParamGeneralTexto(QStringLiteral("CantidadUdAltCompra")))}});
    // The window opens on the last receipt of the table.
    if (Table1->Active() && !Table1->IsEmpty())
        Table1->Last();
    MostrarTotales();
    CabeceraMostrada();
}

TfCCOMRECE::~TfCCOMRECE()
{
    // The handler set in CrearLineas captures this window. It is detached first, so that a scroll
    // during destruction does not call into a window that is being taken apart.
    Table2->DataSet()->AfterScroll = nullptr;
}

const QString TfCCOMRECE::kVentanaInspeccion = QStringLiteral("TfCALIINSP");
const QString TfCCOMRECE::kListadoInspecciones = QStringLiteral("TfCALILINS");

TForm* TfCCOMRECE::pbAccederA_InformeInspeccionClick(QObject*)
{
    const QString programa = QStringLiteral("Introducción de Inspecciones");
    const auto& calidad = TServicioRecepciones::Calidad();
    // A report belongs to a stored line, so one that is still being edited is turned away. These
    // conditions give null without a message.
    if (!calidad || LineaActual() == 0 || EditandoLinea() || !TRegistroClases::Instance().TieneVentana(kVentanaInspeccion))
        return nullptr;
    // The right first: nothing is generated for a user who may not see it (the same check as the
    // opening's, which tells the user).
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, programa))
        return nullptr;
    QString error;
    // The report number and the error are separate answers: an error text ends here with that
    // text, while a 0 without error leads to the message about the control plan below.
    const int informe = calidad->InformeInspeccionLinea(BaseDatosPrograma(), RegistroActual(), LineaActual(), error);
    if (!error.isEmpty()) {
        MensajeAviso(error);
        return nullptr;
    }
    TForm* ventana = informe == 0 ? nullptr : AbrirVentanaEnRegistro(kVentanaInspeccion, programa, {informe}, this);
    if (!ventana)
        MensajeAviso(QStringLiteral(
            "¡No se ha generado un informe de inspección!. Revise la Gama de Control asociada."));
    return ventana;
}

int TfCCOMRECE::RegistroActual() const
{
    // 0 stands for no current receipt; the commands test for it before they act.
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroRegistro)->AsInteger() : 0;
}

int TfCCOMRECE::LineaActual() const
{
    // Table2 is null until CrearLineas has run, so the pointer is tested before the table. 0
    // stands for no current line.
    if (!Table2 || !Table2->Active() || Table2->IsEmpty())
        return 0;
    return Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
}

// ---------------------------------------------------------------------------------------------
// Building

void TfCCOMRECE::CrearComandos()
{
    CrearBotonZoom();
    pbImportar2_Pedido = BotonNavegador(QStringLiteral("pbImportar2_Pedido"), QStringLiteral("Importar pedidos a proveedor"));
    pbImportar2_Pedido->setText(QStringLiteral("Pedidos"));
    connect(pbImportar2_Pedido, &QPushButton::clicked, this, [this] { pbImportar2_PedidoClick(pbImportar2_Pedido); });
    pbImportar = BotonNavegador(QStringLiteral("pbImportar"),
                                QStringLiteral("Importar albaranes desde un fichero de texto (ASCII)"));
    pbImportar->setText(QStringLiteral("Importar"));
    connect(pbImportar, &QPushButton::clicked, this, [this] { pbImportarClick(pbImportar); });
    pbExportar = BotonNavegador(QStringLiteral("pbExportar"),
                                QStringLiteral("Exportar los albaranes activos a un fichero de texto (ASCII)"));
    pbExportar->setText(QStringLiteral("Exportar"));
    connect(pbExportar, &QPushButton::clicked, this, [this] { pbExportarClick(pbExportar); });
    pbImportar3_ZOVENET = BotonNavegador(QStringLiteral("pbImportar3_ZOVENET"),
                                         QStringLiteral("Importar una recepcion ZOVE NET desde un fichero XML"));
    pbImportar3_ZOVENET->setText(QStringLiteral("ZNE"));
    // Enabled when an importer is installed at the time the window is built; this line does not
    // follow a later change.
    pbImportar3_ZOVENET->setEnabled(bool(ImportarAlbaranZoveNet()));
    connect(pbImportar3_ZOVENET, &QPushButton::clicked, this, [this] { pbImportar3_ZOVENETClick(pbImportar3_ZOVENET); });
    pbImprimir2_Inspecciones = BotonNavegador(QStringLiteral("pbImprimir2_Inspecciones"),
                                              QStringLiteral("Imprimir los informes de inspección"));
    pbImprimir2_Inspecciones->setEnabled(TRegistroClases::Instance().TieneVentana(kListadoInspecciones));
    connect(pbImprimir2_Inspecciones, &QPushButton::clicked, this,
            [this] { pbImprimir2_InspeccionesClick(pbImprimir2_Inspecciones); });
    pbImprimir3_Etiquetas = BotonNavegador(QStringLiteral("pbImprimir3_Etiquetas"),
                                           QStringLiteral("Imprimir las etiquetas de recepción"));
    connect(pbImprimir3_Etiquetas, &QPushButton::clicked, this, [this] {
        // Without a current line the call passes 0 and an empty article, and AbrirParaRegistro
        // then takes the whole receipt without asking about a line.
        const bool conLinea = Table2->Active() && !Table2->IsEmpty();
        TfCCOMLETI::AbrirParaRegistro(RegistroActual(),
                                      conLinea ? Table2->FieldByName(QStringLiteral("Linea"))->AsInteger() : 0,
                                      conLinea ? Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString() : QString());
    });
    pbAccederA_InformeInspeccion =
        BotonNavegador(QStringLiteral("pbAccederA_InformeInspeccion"),
                       QStringLiteral("Visualizar/Generar el Informe de Inspección del Registro actual"));
    pbAccederA_InformeInspeccion->setEnabled(TRegistroClases::Instance().TieneVentana(kVentanaInspeccion));
    connect(pbAccederA_InformeInspeccion, &QPushButton::clicked, this,
            [this] { pbAccederA_InformeInspeccionClick(pbAccederA_InformeInspeccion); });
    pbImprimir = BotonNavegador(QStringLiteral("pbImprimir"), QStringLiteral("Imprimir el registro de entrada"));
    connect(pbImprimir, &QPushButton::clicked, this, [this] {
        // The test comes before the field reads in the call, which need a current row. The closing
        // false opens the dialog instead of printing at once.
        if (RegistroActual() != 0)
            TfCCOMLDRE::AbrirParaRegistro(RegistroActual(), Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(),
                                          Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date(), false);
    });
    pbImprimir4_Facturar = BotonNavegador(QStringLiteral("pbImprimir4_Facturar"),
                                          QStringLiteral("Actualizar e Imprimir la entrada actual como Factura"));
    pbImprimir4_Facturar->setText(QStringLiteral("Facturar"));
    connect(pbImprimir4_Facturar, &QPushButton::clicked, this, [this] { pbImprimir4_FacturarClick(pbImprimir4_Facturar); });
}

// The inspection reports of every line of the current receipt ("<receipt>/<line>").
TForm* TfCCOMRECE::pbImprimir2_InspeccionesClick(QObject*)
{
    const int registro = RegistroActual();
    if (registro == 0 || !TRegistroClases::Instance().TieneVentana(kListadoInspecciones))
        return nullptr;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                              QStringLiteral("Listado de Informes de Inspección")))
        return nullptr;
    TForm* listado = TRegistroClases::Instance().CrearVentana(kListadoInspecciones, nullptr);
    if (!listado)
        return nullptr;
    // Receipt 57 gives the documents 57/0000 to 57/9999, which takes in its lines. The report
    // range is left wide, so the document range does the selecting. The values go as dynamic
    // properties, which spares this code the class of the listing.
    const QString n = QString::number(registro);
    listado->setProperty("DesdeInformeInicial", QStringLiteral("0"));
    listado->setProperty("HastaInformeInicial", QStringLiteral("999999999"));
    listado->setProperty("DesdeDocumentoInicial", n + QStringLiteral("/0000"));
    listado->setProperty("HastaDocumentoInicial", n + QStringLiteral("/9999"));
    listado->setProperty("TipoImpresoInicial", QStringLiteral("Recepcion"));
    listado->show();
    return listado;
}

void TfCCOMRECE::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    const auto edit = [&](const char* campo, const char* etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, QString::fromLatin1(campo), QString::fromUtf8(etiqueta), fila, columna);
    };
    // EditEtiquetado answers a pair: the edit is its second part, and the first is kept here
    // because FijarNumero needs both.
    auto numero = edit("NumeroRegistro", "Nº Registro", 0, 0);
    EditNumeroRegistro = numero.second;
    EditFecha = edit("Fecha", "Fecha", 0, 1).second;
    EditHora = edit("Hora", "Hora", 0, 2).second;
    edit("NumeroAlbaran", "Nº Albarán", 1, 0);
    EditCodigoProveedor = edit("CodigoProveedor", "Proveedor", 1, 1).second;
    edit("CodigoFPago", "F.Pago", 1, 2);
    edit("CodigoDireccionRecepcion", "Muelle (Dir.Recepción)", 2, 0);
    edit("DestinoContable", "Destino", 2, 1);
    edit("DestinoContable2", "Destino 2", 2, 2);
    FijarNumero(EditNumeroRegistro, numero.first, QStringLiteral("Nº Registro"));
    // The supplier is checked while the header is being entered or edited. Moving to the Cancel
    // button skips the check; otherwise a user who gives up on an empty header would first be
    // warned about the missing supplier.
    EditCodigoProveedor->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar)
            SalirProveedor();
    };
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

void TfCCOMRECE::CrearLineas()
{
    CrearRejillaLineas(
        Cuerpo(), QStringLiteral("LENTRADA"),
        {{"CodigoAlmacenEntrada", "AE"}, {"CodigoArticulo", "Artículo"}, {"Version", "Versión"},
         {"NumeroLote", "N.Lote/Serie"}, {"Ubicacion", "Ubicacion"}, {"Descripcion", "Descripcion"},
         {"DescripcionAmpliada", "..."}, {"Cantidad", "Cantidad"}, {"Cantidad2", "Cantidad (2)"}, {"Precio", "Precio"},
         {"Dto1", "%Dto1"}, {"Dto2", "%Dto2"}, {"Dto3", "%Dto3"}, {"Importe", "Importe"}, {"PorcentajeIVA", "%IVA"},
         {"PorcentajeRgo", "%Rgo"}, {"FechaCaducidad", "F.Caducidad"}, {"Destino", "Destino"},
         {"DestinoContable", "Destino Contable"}, {"NumeroPedido", "Nº Pedido"},
         {"DestinoContable2", "Destino Contable 2"}, {"LineaPedido", "Lin.Ped."},
         {"NumeroMovimiento", "Nº Movimiento"}, {"NumeroFactura", "Nº Factura"}});
    Table2 = TablaLineas();
    // The version list and the stock figures depend on the article of the current line, so both
    // are rebuilt on each move to another line.
    Table2->DataSet()->AfterScroll = [this](TDataSet*) {
        CargarListaVersiones();
        MostrarStocksLinea();
    };
    // These fields tie the line to its order, its stock movement and its invoice, so they are
    // closed to typing in the grid. A field the table does not have is passed over.
    for (const char* campo : {"NumeroPedido", "LineaPedido", "NumeroMovimiento", "NumeroFactura"})
        if (TField* f = Table2->DataSet()->FindField(QLatin1String(campo)))
            f->ReadOnly = true;
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    // DBGrid1 must be set before this, because the delegate's constructor reads it from the
    // window.
    DBGrid1->setItemDelegate(new TDelegadoLineasEntrada(this));
    // These are the fields whose change ComprobarCelda looks up in CamposModificados to decide
    // whether to refill the line or compute its amount.
    SeguirCeldasLineas({"CodigoArticulo", "Cantidad", "Precio", "Dto1", "Dto2", "Dto3"});
}

void TfCCOMRECE::CrearPie()
{
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    // Set before the pages are added, since the currency field on one of them is a lookup.
    f.FuenteConsulta = [this](const QString& Tabla) { return ListaConsulta(Tabla); };
    using T = TTipoCampoFicha;
    f.Pagina(QStringLiteral("Descuentos"), QStringLiteral("Descuentos"),
             {{"DtoPPago", "Dto.Pr.Pago"}, {"RgoFinanciacion", "Rgo.Financiación"}, {"DtoComercial", "Dto.Comercial"},
              {"DtoEspecial", "Dto.Especial"}, {"ImporteAnticipo", "Anticipo"}});
    f.Pagina(QStringLiteral("TabMoneda"), QStringLiteral("Moneda"),
             {{"CodigoMoneda", "Moneda", T::Consulta, "MONEDA|Codigo|Descripcion"}, {"Cambio", "Cambio"}});
    f.Pagina(QStringLiteral("Transporte"), QStringLiteral("Transporte"),
             {{"ImportePortes", "Importe Portes"}, {"PorcentajeIVAPortes", "%IVA"}, {"PorcentajeRgoPortes", "%Rgo"},
              {"CodigoTransporte", "Transportista"},
              {"TipoPortes", "Tipo Portes", T::Lista, "|Debidos|Pagados|En Factura"}});
    f.Pagina(QStringLiteral("Embalajes"), QStringLiteral("Embalajes"),
             {{"TipoEmbalaje", "Tipo Embalaje"}, {"NumeroBultos", "NºBultos"}, {"PesoNeto", "P.Neto"},
              {"PesoBruto", "P.Bruto"}, {"ImporteEmbalaje", "Importe Embalaje"}});
    f.Pagina(QStringLiteral("TabObservaciones"), QStringLiteral("Observaciones"), {{"Observaciones", "", T::Memo}});
    CrearPaginaStocks(PageControl1, {{"EditDisponible", "Disponible", true},
                                     {"EditPteEnviar", "Pte.Enviar"},
                                     {"EditPteRecibir", "Pte.Recibir"}});
    GrabarCabeceraAlSalir(PageControl1, {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion",
                                         "ImporteEmbalaje", "ImportePortes", "PorcentajeIVAPortes",
                                         "PorcentajeRgoPortes"});
    QWidget* pie = CrearPieTotales(PageControl1, QStringLiteral("LabelTotalRegistro"), QStringLiteral("Total Registro"));
    LabelSubtotal = EtiquetaSubtotal();
    LabelBaseImponible = EtiquetaBaseImponible();
    LabelImpuestos = EtiquetaImpuestos();
    LabelTotalRegistro = EtiquetaTotal();
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(pie);
}

// ---------------------------------------------------------------------------------------------
// Header

QVariantMap TfCCOMRECE::ValoresNuevaFila() const
{
    // Today and now, to the second.
    return {{"Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {"Hora", QDateTime(QDate(1899, 12, 30), QTime::fromString(QTime::currentTime().toString("HH:mm:ss")))},
            {"Cambio", 1},
            {"VersionRegistro", 1},
            {"NumeroAsiento", 0}};
}

QVariantMap TfCCOMRECE::DatosProveedor(int CodigoProveedor)
{
    TSqlConnection& c = BaseDatosPrograma()->Conexion();
    // One query brings the supplier, the rate of its currency and the general carriage type. The
    // LEFT JOIN keeps a supplier whose currency is not in MONEDA; with an inner join the row would
    // vanish and SalirProveedor would report that the supplier does not exist.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT P.DtoComercial, P.DtoPPago, P.RgoFinanciacion, P.CodigoTransporte, P.CodigoFPago, "
                       "P.TipoPortes, P.CodigoDireccionRecepcion, P.CodigoMoneda, M.Cambio, "
                       "(SELECT MAX(TipoPortes) FROM PARACCOM) FROM PROVEEDR P "
                       "LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda WHERE P.Codigo = ?"),
        {CodigoProveedor});
    if (!r.ok || r.rows.isEmpty())
        return {};
    const auto& f = r.rows[0];
    // The keys are field names of the header, since SalirProveedor writes each value into the
    // field of that name. A blank carriage type of the supplier gives way to the general one, the
    // last column of the query.
    QVariantMap d{{"DtoComercial", NumeroValor(f[0])},
                  {"DtoPPago", NumeroValor(f[1])},
                  {"RgoFinanciacion", NumeroValor(f[2])},
                  {"CodigoTransporte", f[3].toInt()},
                  {"CodigoFPago", f[4].toInt()},
                  {"TipoPortes", TextoValorRecortado(f[5]).isEmpty() ? TextoValorRecortado(f[9])
                                                                     : TextoValorRecortado(f[5])},
                  {"CodigoMoneda", f[7].toInt()},
                  // A currency that is not found converts at 1.
                  {"Cambio", f[8].isNull() ? 1.0 : NumeroValor(f[8])},
                  {"PorcentajeIVAPortes", m_compras->PorcentajeIVAPortes(CodigoProveedor)},
                  {"PorcentajeRgoPortes", m_compras->PorcentajeRgoPortes(CodigoProveedor)}};
    // The reception address only when the supplier has one: another is kept otherwise.
    if (!TextoValorRecortado(f[6]).isEmpty())
        d.insert(QStringLiteral("CodigoDireccionRecepcion"), TextoValorRecortado(f[6]));
    return d;
}

bool TfCCOMRECE::SalirProveedor()
{
    const QString texto = EditCodigoProveedor->Text().trimmed();
    if (texto.isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debe asignar el Código del Proveedor!"));
        return false;
    }
    bool ok = false;
    const int proveedor = texto.toInt(&ok);
    // A text that is no number, such as "12a", skips the query and is reported like an unknown
    // supplier.
    const QVariantMap datos = ok ? DatosProveedor(proveedor) : QVariantMap();
    if (datos.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ No existe el Proveedor !"));
        // The focus is set from the event loop, after the current focus change has finished;
        // setting it within the exit handler would compete with the move under way. The edit is
        // the timer's context, so nothing runs if it is destroyed first.
        QTimer::singleShot(0, EditCodigoProveedor, [this] { EditCodigoProveedor->setFocus(); });
        return false;
    }
    const TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
        QStringLiteral("SELECT TextoAviso, Homologado FROM PROVEEDR WHERE Codigo = ?"), {proveedor});
    // This notice and the one about approval inform the user; the supplier is accepted in both
    // cases.
    if (ModuloDatos && r.ok && !r.rows.isEmpty())
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Recepción:"), r.rows[0][0].toString());
    if (EsSI(TextoValorRecortado(m_compras->Parametro(QStringLiteral("AlertaAvisosHomologacion")))) && r.ok &&
        !r.rows.isEmpty() && !EsSI(TextoValorRecortado(r.rows[0][1])))
        MensajeAviso(QStringLiteral("¡Proveedor No Homologado!"));
    // Header fields with these names are overwritten, including values typed earlier, so leaving
    // the supplier field again brings its conditions back.
    for (auto it = datos.cbegin(); it != datos.cend(); ++it)
        if (TField* campo = Table1->DataSet()->FindField(it.key()))
            campo->SetValue(it.value());
    // The supplier may have brought another currency, so the titles are set again.
    TitulosMoneda();
    return true;
}

TCabeceraEntrada TfCCOMRECE::CabeceraDeValores(const QVariantMap& v) const
{
    TCabeceraEntrada c;
    // A key missing from the map gives 0 or an invalid date, not an error.
    c.NumeroRegistro = v.value(kNumeroRegistro).toInt();
    c.Fecha = v.value(QStringLiteral("Fecha")).toDateTime();
    c.Hora = v.value(QStringLiteral("Hora")).toDateTime();
    c.CodigoProveedor = v.value(QStringLiteral("CodigoProveedor")).toInt();
    c.Cambio = v.value(QStringLiteral("Cambio")).toDouble();
    c.VersionRegistro = v.value(QStringLiteral("VersionRegistro")).toInt();
    return c;
}

bool TfCCOMRECE::ComprobarFila()
{
    // With the focus on Cancel the user is giving up the edit, so the row passes without messages.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    const QVariantMap cabecera = ValoresRegistro(Table1->DataSet());
    const QDateTime fecha = cabecera.value(QStringLiteral("Fecha")).toDateTime();
    // Dates before 1990 are refused along with invalid ones: 31/12/1989 fails and 1/1/1990 passes.
    if (!fecha.isValid() || fecha.date() < QDate(1990, 1, 1)) {
        MensajeAviso(QStringLiteral("¡La Fecha no es válida!"));
        return false;
    }
    const bool nueva = Estado() == TEstadoMaestro::Insercion;
    if (nueva && cabecera.value(QStringLiteral("CodigoProveedor")).toInt() == 0) {
        MensajeAviso(QStringLiteral("¡Debe asignar el Código del Proveedor!"));
        QTimer::singleShot(0, EditCodigoProveedor, [this] { EditCodigoProveedor->setFocus(); });
        return false;
    }
    // Returns without a message of its own, because the user has just answered the question put by
    // DestinosContablesDefinidos.
    if (!DestinosContablesDefinidos(cabecera))
        return false;
    // What follows compares with the values kept when editing began, which a new header does not
    // have.
    if (nueva || m_anterior.isEmpty())
        return true;
    // Someone else saved the receipt since it was read.
    TCabeceraEntrada guardada;
    // The stored header is read again and its version compared with the one kept when editing
    // began. Each save adds 1, so 4 kept against 5 stored means another save came in between. A
    // header that can no longer be read is refused in the same way.
    if (!m_servicio->LeerCabecera(cabecera.value(kNumeroRegistro).toInt(), guardada) ||
        guardada.VersionRegistro != m_anterior.value(QStringLiteral("VersionRegistro")).toInt()) {
        MensajeAviso(Textos.FalloModificar);
        return false;
    }
    bool cambio = false;
    for (const char* campo : {"Fecha", "Hora", "CodigoProveedor"})
        cambio = cambio || cabecera.value(QLatin1String(campo)) != m_anterior.value(QLatin1String(campo));
    // The question appears when the date, the time or the supplier differs from the kept value;
    // otherwise the row passes unasked.
    return !cambio || Confirmado(QStringLiteral("¡El cambio que ha realizado regrabará las líneas del registro!. ¿Está "
                                                "seguro de querer continuar?."));
}

void TfCCOMRECE::AntesDeEditarCabecera(TDataSet* DataSet)
{
    // The test looks for the word within the situation text, so a longer text that contains it
    // also blocks the edit. Abort leaves by an exception, and m_anterior is then not filled.
    if (m_servicio->Situacion(DataSet->FieldByName(kNumeroRegistro)->AsInteger()).contains(QLatin1String("Facturado"))) {
        MensajeAviso(QStringLiteral("¡El registro ya ha sido facturado!"));
        Abort();
    }
    m_anterior = ValoresRegistro(DataSet);
}

// Inside the save's transaction: the version moves on, and a change of date, time, supplier or
// rate re-stores the lines; a failure undoes the header too.
void TfCCOMRECE::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const QVariantMap cabecera = ValoresRegistro(DataSet);
    // Copied and emptied before anything can throw, so a failed save leaves no old values behind
    // for a later one to be compared with.
    const QVariantMap anterior = m_anterior;
    m_anterior.clear();
    const int numero = cabecera.value(kNumeroRegistro).toInt();
    // A null version counts as 0 and becomes 1. The addition is done in the database on the stored
    // value, and ComprobarFila of another user's window relies on this change to notice the save.
    const TSqlResult v = BaseDatosPrograma()->Conexion().Execute(
        QStringLiteral("UPDATE ENTRADA SET VersionRegistro = COALESCE(VersionRegistro, 0) + 1 WHERE NumeroRegistro = ?"),
        {numero});
    // Thrown rather than reported, so that the surrounding save fails and its transaction is
    // undone.
    if (!v.ok)
        throw EDatabaseError(v.error);
    // No kept values means a newly inserted header, whose lines need no re-storing.
    if (anterior.isEmpty())
        return;
    QString error;
    // The service is given the header as it was before the edit; the new values are already in the
    // table at this point.
    if (!m_servicio->CabeceraGrabada(CabeceraDeValores(anterior), error)) {
        MensajeAviso(error);
        throw EDatabaseError(error);
    }
}

void TfCCOMRECE::CabeceraMostrada()
{
    TitulosMoneda();
}

TfDocumento::TTotalesDocumento TfCCOMRECE::TotalesDocumento(int Numero)
{
    TMDCompras::TTotalesRegEntrada t;
    // When the calculation fails, the totals are returned as an empty structure, not as the
    // previous receipt's figures.
    if (!m_compras->CalculaTotalesRegEntrada(Numero, t))
        return {};
    return {t.Subtotal.ADouble(), t.BaseImponible.ADouble(), t.Impuestos.ADouble(), t.TotalRegEntrada.ADouble()};
}

void TfCCOMRECE::Eliminar1Click(QObject*)
{
    // Deleting needs a stored receipt with neither its header nor a line in edit. After that the
    // conditions run in order: the general question, the service's question, the deletion itself.
    // A no at either question leaves the receipt alone, and the refresh follows a successful
    // deletion.
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea() || RegistroActual() == 0)
        return;
    // The reports of the line the receipt is placed on ask once more; the multiple deletion
    // does not ask.
    if (Confirmado(Textos.PreguntaEliminar) &&
        m_servicio->ConfirmarEliminarEntrada(RegistroActual(), LineaActual()) &&
        EliminarRegistroMultiple())
        pbRefrescarClick();
}

bool TfCCOMRECE::EliminarRegistroMultiple()
{
    QString error;
    // The service's own reason is preferred for the message; the general text stands in when it
    // gives none.
    if (m_servicio->EliminarEntrada(RegistroActual(), error))
        return true;
    MensajeAviso(error.isEmpty() ? Textos.FalloEliminar : error);
    return false;
}

QString TfCCOMRECE::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("No se eliminarán las entradas con Inspecciones asociadas que están Cumplimentadas ni "
                          "aquellas que tengan facturas asociadas. \r\n¿Desea continuar de todos modos?");
}

// ---------------------------------------------------------------------------------------------
// Lines

void TfCCOMRECE::NuevaLinea(TDataSet* DataSet)
{
    // Marks left over from another line would make ComprobarCelda refill or recompute this one.
    CamposModificados.clear();
    DataSet->FieldByName(kNumeroRegistro)->SetValue(RegistroActual());
    // The service proposes the next free number for the receipt; the default warehouse below is
    // filled in when warehouses are controlled.
    DataSet->FieldByName(QStringLiteral("Linea"))->SetValue(m_servicio->SiguienteLinea(RegistroActual()));
    if (EsSI(m_almacen->Parametros().ControlAlmacenes))
        DataSet->FieldByName(QStringLiteral("CodigoAlmacenEntrada"))->SetValue(m_almacen->Parametros().AlmacenEntrada);
    MostrarStocksLinea();
}

void TfCCOMRECE::AntesDeEditarLinea(TDataSet* DataSet)
{
    const QString factura = DataSet->FieldByName(QStringLiteral("NumeroFactura"))->AsString().trimmed();
    CamposModificados.clear();
    // A number made of blanks counts as not invoiced. Abort raises an exception that keeps the
    // dataset out of edit mode, so the line stays as it is until its invoice is deleted.
    if (!factura.isEmpty()) {
        MensajeAviso(QStringLiteral("¡Esta línea está asociada a la Factura Número ") + factura +
                     QStringLiteral("!. Debe eliminar la factura para poder modificar la línea."));
        Abort();
    }
}

void TfCCOMRECE::LineaTerminada()
{
    CamposModificados.clear();
}

QHash<QString, QString> TfCCOMRECE::CifrasStocksLinea()
{
    // A table with no stored lines can still have its first one being inserted; the dsInsert test
    // lets that line show the figures of the article typed into it.
    if (!Table2 || !Table2->Active() || (Table2->IsEmpty() && Table2->State() != dsInsert))
        return {};
    const QString articulo = Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed();
    // These codes are links to orders and their units rather than articles, so there is no stock
    // to show for them.
    if (articulo.isEmpty() || EsDestinoOF(articulo) || EsDestinoOT(articulo) || EsDestinoUC(articulo) ||
        EsDestinoUE(articulo))
        return {};
    // The keys are the names of the edits created in CrearPie for the stock page.
    return {{QStringLiteral("EditDisponible"), m_almacen->TextoDisponible(articulo, QStringLiteral("Compra"))},
            {QStringLiteral("EditPteEnviar"), m_almacen->TextoPteEnviar(articulo)},
            {QStringLiteral("EditPteRecibir"), m_almacen->TextoPteRecibir(articulo)}};
}

// Checks one column as it is left or, with an empty Campo, the whole line before it is stored.
// False means that the value is refused.
bool TfCCOMRECE::ComprobarCelda(const QString& Campo)
{
    if (!EditandoLinea())
        return true;
    // The work is done on a copy of the row that EscribirLinea puts back at the end. A refusal on
    // the way therefore leaves the row as the user typed it, with no half-filled fields.
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    const int proveedor = Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger();
    TSqlConnection& c = BaseDatosPrograma()->Conexion();
    const auto todo = Campo.isEmpty();
    const QString almacen = linea.value(QStringLiteral("CodigoAlmacenEntrada")).toString().trimmed();
    // A blank warehouse passes; a typed one must exist in NALMACEN. A query without rows counts as
    // 0 and is refused too.
    if ((todo || Campo == QLatin1String("CodigoAlmacenEntrada")) && !almacen.isEmpty() &&
        c.Execute(QStringLiteral("SELECT COUNT(*) FROM NALMACEN WHERE Codigo = ?"), {almacen}).rows.value(0).value(0).toInt() == 0) {
        MensajeAviso(QStringLiteral("No existe el Almacén"));
        return false;
    }
    const QString articulo = linea.value(QStringLiteral("CodigoArticulo")).toString().trimmed();
    // Dependent fields are refilled after a change of article. Checking a stored line again must
    // not replace a description or quantity the user has adjusted since.
    const bool articuloCambiado = CamposModificados.contains(QStringLiteral("CodigoArticulo"));
    // The line calculation follows the column being left (or the one the line is stored from),
    // never the lines a text import stores.
    const QString columna = m_importandoTexto ? QString() : Campo.isEmpty() ? ColumnaActualLineas() : Campo;
    // The kinds of code are tried in a fixed order: manufacturing order, commercial or external
    // unit, known article or supplier's code, work order, unknown code. A code found as an article
    // is thus taken as one before it is read as a work order.
    if ((todo || Campo == QLatin1String("CodigoArticulo")) && !articulo.isEmpty()) {
        QString resuelto;
        if (EsDestinoOF(articulo)) {
            const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(articulo);
            AvisarOrdenCerrada(articulo);
            const TSqlResult op = c.Execute(
                QStringLiteral("SELECT TipoOperacion, Cantidad FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                {e.Orden, e.Secuencia});
            // Used as an article, a manufacturing link must name an operation as well.
            // ComprobarDestino is wider: as a destination, the order alone is enough.
            if (!e.Valido || !e.ConSecuencia || !op.ok || op.rows.isEmpty()) {
                MensajeAviso(QStringLiteral("¡No existe el Artículo ni la Orden de Fabricación!"));
                return false;
            }
            // An operation is received from a supplier when it is done outside, so other types are
            // refused.
            if (TextoValorRecortado(op.rows[0][0]) != QLatin1String("Externa")) {
                MensajeAviso(QStringLiteral("¡La operación no es Externa!"));
                return false;
            }
            // The line proposes the full quantity of the operation and keeps the link as its
            // destination.
            if (articuloCambiado) {
                linea.insert(QStringLiteral("Destino"), articulo);
                linea.insert(QStringLiteral("Cantidad"), NumeroValor(op.rows[0][1]));
            }
        } else if (EsDestinoUC(articulo) || EsDestinoUE(articulo)) {
            const TSqlResult unidad = LeerUnidadOrdenTrabajo(articulo);
            // LeerUnidadOrdenTrabajo has already told the user, so no second message is given.
            if (!unidad.ok || unidad.rows.isEmpty())
                return false;
            // The conditions are brought in when the article column is the one being left or the
            // one the line is stored from. During a text import columna is empty, so the imported
            // values stand.
            if (articuloCambiado && columna == QLatin1String("CodigoArticulo")) {
                CondicionesProveedor(linea, articulo);
                linea.insert(QStringLiteral("Destino"), articulo);
                linea.insert(QStringLiteral("Cantidad"), NumeroValor(unidad.rows[0][1]));
                const QString articuloUnidad = TextoValorRecortado(unidad.rows[0][0]);
                // A commercial unit with an article puts that article in place of the link, which
                // lives on in Destino. The conditions are asked for first because they go by the
                // link. External units have no article, so their link stays as the code.
                if (EsDestinoUC(articulo) && !articuloUnidad.isEmpty())
                    linea.insert(QStringLiteral("CodigoArticulo"), articuloUnidad);
            }
        } else if (m_almacen->ExisteCodigoProveedorArticulo(proveedor, articulo, resuelto)) {
            // The user may have typed the supplier's own code; from here on the line carries the
            // article code it resolves to.
            linea.insert(QStringLiteral("CodigoArticulo"), resuelto);
            if (articuloCambiado) {
                const TSqlResult a = c.Execute(
                    QStringLiteral("SELECT Descripcion, Version FROM ARTICULO WHERE Codigo = ?"), {resuelto});
                linea.insert(QStringLiteral("Descripcion"), TextoValorRecortado(a.rows.value(0).value(0)));
                linea.insert(QStringLiteral("PorcentajeIVA"), m_almacen->PorcentajeIVACompra(proveedor, resuelto, {}));
                linea.insert(QStringLiteral("PorcentajeRgo"), m_almacen->PorcentajeRgoCompra(proveedor, resuelto, {}));
                if (!almacen.isEmpty())
                    linea.insert(QStringLiteral("Ubicacion"), m_almacen->UbicacionEntradaAlmacen(almacen));
                if (columna == QLatin1String("CodigoArticulo")) {
                    if (EsSI(m_almacen->Parametros().ControlVersion))
                        linea.insert(QStringLiteral("Version"), TextoValorRecortado(a.rows.value(0).value(1)));
                    // Comes after the article's own description has been set, so that a
                    // description agreed with the supplier replaces it.
                    CondicionesProveedor(linea, resuelto);
                }
            }
        } else if (EsDestinoOT(articulo)) {
            if (!ComprobarDestino(articulo))
                return false;
        } else {
            // An unknown code may be a new article: the masters' creation path offers it.
            if (!m_almacen->AltaArticulo(articulo)) {
                MensajeAviso(QStringLiteral("¡No existe el Artículo!"));
                return false;
            }
            const TSqlResult a =
                c.Execute(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {articulo});
            linea.insert(QStringLiteral("Descripcion"), TextoValorRecortado(a.rows.value(0).value(0)));
            linea.insert(QStringLiteral("PorcentajeIVA"), m_almacen->PorcentajeIVACompra(proveedor, articulo, {}));
        }
    }
    // Read from the working copy, so a destination that the article branch has just filled in is
    // checked too when the whole line is.
    const QString destino = linea.value(QStringLiteral("Destino")).toString().trimmed();
    if ((todo || Campo == QLatin1String("Destino")) && !destino.isEmpty() && !ComprobarDestino(destino))
        return false;
    if ((todo || Campo == QLatin1String("DestinoContable") || Campo == QLatin1String("DestinoContable2")) &&
        !DestinosContablesDefinidos(linea))
        return false;
    // Goods bound for an order or a unit keep their warehouse. The rest, including lines with a
    // blank destination, may be sent elsewhere by the inspection rule.
    if ((todo || Campo == QLatin1String("Destino")) && !EsDestinoOF(destino) && !EsDestinoOT(destino) &&
        !EsDestinoUC(destino) && !EsDestinoUE(destino))
        AlmacenInspeccion(linea);
    // The price by quantity replaces the one on the line, so it is looked up when the quantity is
    // what the user is leaving. Storing from the price column after changing both keeps the price
    // typed by hand.
    if ((todo || Campo == QLatin1String("Cantidad")) && columna == QLatin1String("Cantidad") &&
        CamposModificados.contains(QStringLiteral("Cantidad")))
        PrecioPorCantidad(linea);
    // The amount follows quantity, price and discounts, each step rounded to the currency.
    bool importe = false;
    // CondicionesProveedor marks Precio itself, so a price brought in by the article also leads to
    // a new amount.
    for (const char* f : {"Cantidad", "Precio", "Dto1", "Dto2", "Dto3"})
        importe = importe || CamposModificados.contains(QLatin1String(f));
    if (importe) {
        const TImporte i = m_almacen->CalculaImporteLinea(
            linea.value(QStringLiteral("Cantidad")).toDouble(), linea.value(QStringLiteral("Precio")).toDouble(),
            linea.value(QStringLiteral("Dto1")).toDouble(), linea.value(QStringLiteral("Dto2")).toDouble(),
            linea.value(QStringLiteral("Dto3")).toDouble(), Table1->FieldByName(QStringLiteral("CodigoMoneda"))->AsInteger());
        linea.insert(QStringLiteral("Importe"), i.ADouble());
    }
    // Placed after the last possible refusal; the version list and the stock figures below read
    // the table and need the new article in it.
    EscribirLinea(linea);
    // The mark of the checked column is dropped, so passing through it again unchanged does not
    // refill the line. A check of the whole line keeps the marks, which a second attempt to store
    // still needs.
    if (!todo)
        CamposModificados.removeAll(Campo);
    if (Campo == QLatin1String("CodigoArticulo")) {
        CargarListaVersiones();
        MostrarStocksLinea();
    }
    return true;
}

void TfCCOMRECE::CargarListaVersiones()
{
    if (!EsSI(m_almacen->Parametros().ControlVersion) || !DBGrid1)
        return;
    // Without an article the list stays empty, and the column's pick list is then emptied as well.
    const QString articulo = Table2->Active() && !Table2->IsEmpty()
                                 ? Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed()
                                 : QString();
    QStringList versiones;
    if (!articulo.isEmpty()) {
        const TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
            QStringLiteral("SELECT Version, OtrasVersiones FROM ARTICULO WHERE Codigo = ?"), {articulo});
        // The article's own version first, then the others as they are listed.
        versiones << TextoValorRecortado(r.rows.value(0).value(0));
        // The other versions are stored one a line, with either line ending. Blanks and repeats
        // are skipped: own version B with the list A, B, C gives B, A, C.
        for (const QString& v : r.rows.value(0).value(1).toString().split(QRegularExpression(QStringLiteral("\r?\n"))))
            if (!v.trimmed().isEmpty() && !versiones.contains(v.trimmed()))
                versiones << v.trimmed();
    }
    // Found by field name, so the position of the column in the grid does not matter.
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == QLatin1String("Version"))
            DBGrid1->Columns[i]->PickList = versiones;
}

QString TfCCOMRECE::TextoCantidadLinea(int FilaVista, const QString& Campo) const
{
    const QString articulo = ValorLinea(FilaVista, QStringLiteral("CodigoArticulo")).toString().trimmed();
    if (articulo.isEmpty())
        return {};
    QString modo;
    if (Campo == QLatin1String("Cantidad2")) {
        // An article without an alternative unit has no text here, and the delegate then leaves
        // the cell's own.
        if (!m_almacen->TieneUnidadAlternativa(articulo, QStringLiteral("Compra")))
            return {};
        modo = QStringLiteral("Medida");
    } else {
        // A subcontracted operation depends on who does it, so the mode carries the supplier:
        // number 12 gives "Subcontratación;12;".
        modo = EsDestinoOF(articulo)
                   ? QStringLiteral("Subcontratación;%1;")
                         .arg(Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger())
                   : QStringLiteral("Compra");
    }
    const double cantidad = ValorLinea(FilaVista, Campo).toDouble();
    // Drawing asks for every visible cell on each repaint: the texts are kept per figure.
    const QString clave = articulo + QLatin1Char('|') + modo + QLatin1Char('|') + QString::number(cantidad, 'g', 17);
    auto it = m_textosCantidad.constFind(clave);
    if (it == m_textosCantidad.constEnd())
        it = m_textosCantidad.insert(clave, m_almacen->TextoCantidad(articulo, cantidad, modo));
    return *it;
}

std::function<bool()>& TfCCOMRECE::RecepcionesInspeccionadas()
{
    // One function for the whole program, shared by the windows and empty until something is
    // assigned; AlmacenInspeccion tests for that before calling it.
    static std::function<bool()> inspeccionadas;
    return inspeccionadas;
}

void TfCCOMRECE::AlmacenInspeccion(QVariantMap& Linea)
{
    const QString articulo = Linea.value(QStringLiteral("CodigoArticulo")).toString().trimmed();
    // The function is tested before it is called, since calling an empty one throws. Without
    // inspection or warehouse control the line keeps its warehouse.
    if (articulo.isEmpty() || !RecepcionesInspeccionadas() || !RecepcionesInspeccionadas()() ||
        !EsSI(m_almacen->Parametros().ControlAlmacenes))
        return;
    TSqlConnection& c = BaseDatosPrograma()->Conexion();
    const TSqlResult p =
        c.Execute(QStringLiteral("SELECT AlmacenSalida, AlmacenCalidad FROM PARAALMA ORDER BY IdRegistro LIMIT 1"));
    const QString calidad = TextoValorRecortado(p.rows.value(0).value(1));
    // With no quality warehouse defined the line is left unchanged, even for goods that would need
    // one.
    if (calidad.isEmpty())
        return;
    // Goods whose control plan counts pieces wait in the quality warehouse; the rest go where
    // inspected goods leave from.
    const TSqlResult a = c.Execute(QStringLiteral("SELECT CodigoGama FROM ARTICULO WHERE Codigo = ?"), {articulo});
    // An article may list several control plans, one a line. With G1 not counting pieces and G2
    // counting them the result is the quality warehouse; once one counts, the remaining plans are
    // not queried.
    bool piezas = false;
    for (const QString& gama : a.rows.value(0).value(0).toString().split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!piezas && !gama.trimmed().isEmpty())
            piezas = EsSI(TextoValorRecortado(
                c.Execute(QStringLiteral("SELECT PiezasContables FROM GCNTROL WHERE Codigo = ?"), {gama.trimmed()})
                    .rows.value(0)
                    .value(0)));
    // Either outcome overwrites the warehouse on the line, whether it was typed or a default.
    Linea.insert(QStringLiteral("CodigoAlmacenEntrada"), piezas ? calidad : TextoValorRecortado(p.rows.value(0).value(0)));
}

bool TfCCOMRECE::DestinosContablesDefinidos(const QVariantMap& Valores)
{
    // The copied pointer keeps the accounting object alive while the questions are on screen.
    // Without accounting there is no table to check against, and the values pass.
    const std::shared_ptr<TMDCompras::TContabilidadRecepciones> conta = m_compras->ContabilidadRecepciones;
    if (!conta || !ModuloDatos)
        return true;
    // Each row holds the field to check, the setting that asks for the check and the setting that
    // names its table.
    const char* const destinos[][3] = {{"DestinoContable", "SolicitarDestinoApunte", "NombreTablaDestino"},
                                       {"DestinoContable2", "SolicitarDestino2Apunte", "NombreTablaDestino2"}};
    for (const auto& d : destinos) {
        const QString codigo = Valores.value(QLatin1String(d[0])).toString().trimmed();
        const QString tabla = conta->Parametro(QLatin1String(d[2])).toString().trimmed();
        // The check is skipped for a blank code, a setting that is off, or a table that is unnamed
        // or does not exist; a code found in its table needs no question.
        if (codigo.isEmpty() || !EsSI(conta->Parametro(QLatin1String(d[1])).toString()) || tabla.isEmpty() ||
            !ModuloDatos->ExisteTabla(tabla) || ModuloDatos->ExisteRegistroSinTabla(tabla, codigo))
            continue;
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("El Destino no está definido en su tabla correspondiente (") + tabla +
                                QStringLiteral("). ¿Desea continuar?"),
                            QStringLiteral("NO"), respuesta);
        // An answer other than SI, an empty one included, stops the save; the second destination
        // is then not asked about.
        if (respuesta != QLatin1String("SI"))
            return false;
    }
    return true;
}

void TfCCOMRECE::PrecioOperacionPorCantidad(QVariantMap& Linea, const QString& Enlace, double Cantidad)
{
    const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(Enlace);
    if (!e.Valido || !e.ConSecuencia)
        return;
    // The LEFT JOIN keeps the operation even if its order row is absent; the route is then blank.
    const TSqlResult op = BaseDatosPrograma()->Conexion().Execute(
        QStringLiteral("SELECT O.CodigoComponente, O.NumeroOperacion, O.FactorConversionCompra, R.CodigoRuta "
                       "FROM OORDEN O LEFT JOIN ORDEN R ON R.Numero = O.NumeroOrden "
                       "WHERE O.NumeroOrden = ? AND O.NumeroSecuencia = ?"),
        {e.Orden, e.Secuencia});
    if (!op.ok || op.rows.isEmpty())
        return;
    const auto& f = op.rows[0];
    const QVariant r = m_almacen->MirarEspecificacionRangoOperacion(
        Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(), TextoValorRecortado(f[0]),
        TextoValorRecortado(f[3]), f[1].toInt(), e.Orden, e.Secuencia,
        Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime(), Cantidad,
        Table1->FieldByName(QStringLiteral("Cambio"))->AsFloat(), 0);
    const QVariantList v = r.isNull() ? QVariantList() : r.toList();
    // With no price in the answer the one on the line stays as it is.
    if (!ValorPresente(v, 0))
        return;
    // A price not given per purchase unit is per the operation's own unit.
    const double factor = NumeroValor(f[2]) == 0 ? 1 : NumeroValor(f[2]);
    double precio = v[0].toDouble();
    // The second value tells whether the price is per purchase unit. With "NO", a price of 12 and
    // a factor of 4 give 3.
    if (TextoValorRecortado(v.value(1)) == QLatin1String("NO"))
        precio /= factor;
    Linea.insert(QStringLiteral("Precio"), precio);
}

QString TfCCOMRECE::ColumnaActualLineas() const
{
    // With no current cell the index is -1 and the answer is an empty name, which equals none of
    // the columns ComprobarCelda compares it with.
    const int columna = DBGrid1 ? DBGrid1->currentIndex().column() : -1;
    return columna >= 0 && columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[columna]->FieldName : QString();
}

void TfCCOMRECE::AvisarOrdenCerrada(const QString& Enlace)
{
    const bool fabricacion = EsDestinoOF(Enlace);
    // Links that are not to a manufacturing order are read by their work-order part; links to
    // units come here too, since they carry one.
    const int orden = DatoDestino(fabricacion ? QStringLiteral("OF") : QStringLiteral("OT"), Enlace).toInt();
    const TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
        fabricacion ? QStringLiteral("SELECT Situacion FROM ORDEN WHERE Numero = ?")
                    : QStringLiteral("SELECT Situacion FROM ORDENF WHERE NumeroOrden = ?"),
        {orden});
    // Informs without refusing: a closed order can still receive the line.
    if (r.ok && !r.rows.isEmpty() && TextoValorRecortado(r.rows[0][0]) == QLatin1String("Cerrada"))
        MensajeInformacion(fabricacion ? QStringLiteral("¡La Orden de Fabricación está cerrada!")
                                       : QStringLiteral("¡La Orden de Trabajo está cerrada!"));
}

TSqlResult TfCCOMRECE::LeerUnidadOrdenTrabajo(const QString& Enlace)
{
    AvisarOrdenCerrada(Enlace);
    const bool comercial = EsDestinoUC(Enlace);
    TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
        comercial ? QStringLiteral("SELECT CodigoArticulo, Cantidad FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?")
                  : QStringLiteral("SELECT '', Cantidad FROM UDADEXT WHERE NumeroOrden = ? AND Unidad = ?"),
        {DatoDestino(QStringLiteral("OT"), Enlace).toInt(),
         DatoDestino(comercial ? QStringLiteral("UC") : QStringLiteral("UE"), Enlace)});
    if (!r.ok || r.rows.isEmpty())
        MensajeAviso(comercial ? QStringLiteral("¡No existe la Unidad Comercial!")
                               : QStringLiteral("¡No existe la Unidad Externa!"));
    return r;
}

// Checks a destination by its kind and tells the user when it is not found. A text that is none of
// the four kinds of link is accepted as it stands.
bool TfCCOMRECE::ComprobarDestino(const QString& Destino)
{
    TSqlConnection& c = BaseDatosPrograma()->Conexion();
    if (EsDestinoOF(Destino)) {
        AvisarOrdenCerrada(Destino);
        const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(Destino);
        const TSqlResult r =
            e.ConSecuencia
                ? c.Execute(QStringLiteral("SELECT 1 FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                            {e.Orden, e.Secuencia})
                : c.Execute(QStringLiteral("SELECT 1 FROM ORDEN WHERE Numero = ?"), {e.Orden});
        if (!e.Valido || !r.ok || r.rows.isEmpty()) {
            MensajeAviso(QStringLiteral("¡No existe la Orden de Fabricación ni la Secuencia!"));
            return false;
        }
        return true;
    }
    if (EsDestinoOT(Destino)) {
        AvisarOrdenCerrada(Destino);
        const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(Destino);
        const TSqlResult r = c.Execute(QStringLiteral("SELECT 1 FROM ORDENF WHERE NumeroOrden = ?"), {e.Orden});
        if (!e.Valido || !r.ok || r.rows.isEmpty()) {
            MensajeAviso(QStringLiteral("¡No existe la Orden de Trabajo!"));
            return false;
        }
        return true;
    }
    if (EsDestinoUC(Destino) || EsDestinoUE(Destino)) {
        const TSqlResult r = LeerUnidadOrdenTrabajo(Destino);
        // A missing unit has already been reported by the call above.
        return r.ok && !r.rows.isEmpty();
    }
    return true;
}

void TfCCOMRECE::CondicionesProveedor(QVariantMap& Linea, const QString& Articulo)
{
    const int proveedor = Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger();
    const double cambio = Table1->FieldByName(QStringLiteral("Cambio"))->AsFloat();
    // The discount field goes by another name for commercial units. It is asked for in the same
    // fourth place, so the loop below can assign by position.
    const QVariant e = m_almacen->MirarEspecificacionProveedor(
        proveedor, Articulo,
        EsDestinoUC(Articulo) ? QStringLiteral("Descripcion;DescripcionAmpliada;PrecioCompra;Descuento")
                              : QStringLiteral("Descripcion;DescripcionAmpliada;PrecioCompra;DtoLinea1"),
        cambio);
    const QVariantList v = e.isNull() ? QVariantList() : e.toList();
    const bool ampliada = ModuloDatos && EsSI(ModuloDatos->ParamGeneralTexto(QStringLiteral("IncorporarDAmpliadaVenta")));
    // In the order of the fields requested above, with a flag for whether each may be copied. The
    // extended description depends on a setting; the other three are taken whenever they are
    // present.
    const std::pair<const char*, bool> campos[] = {
        {"Descripcion", true}, {"DescripcionAmpliada", ampliada}, {"Precio", true}, {"Dto1", true}};
    for (int i = 0; i < 4; ++i)
        if (campos[i].second && ValorPresente(v, i))
            Linea.insert(QLatin1String(campos[i].first), v[i]);
    // Nobody typed this price, so it is marked here; ComprobarCelda then works out the amount with
    // it.
    if (!CamposModificados.contains(QStringLiteral("Precio")))
        CamposModificados << QStringLiteral("Precio");
}

void TfCCOMRECE::PrecioPorCantidad(QVariantMap& Linea)
{
    const QString articulo = Linea.value(QStringLiteral("CodigoArticulo")).toString().trimmed();
    const double cantidad = Linea.value(QStringLiteral("Cantidad")).toDouble();
    if (articulo.isEmpty())
        return;
    // An operation is priced by its own specification and has no second quantity.
    if (EsDestinoOF(articulo)) {
        PrecioOperacionPorCantidad(Linea, articulo, cantidad);
        return;
    }
    // The second quantity follows the first when the article has an alternative purchase unit, and
    // replaces what was there.
    if (m_almacen->TieneUnidadAlternativa(articulo, QStringLiteral("Compra")))
        Linea.insert(QStringLiteral("Cantidad2"),
                     m_almacen->ConvertirCantidad(cantidad, articulo, QStringLiteral("CompraAMedida")));
    const QVariant r = m_almacen->MirarEspecificacionRangoProveedor(
        Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(), articulo,
        Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime(), cantidad,
        Table1->FieldByName(QStringLiteral("Cambio"))->AsFloat());
    const QVariantList v = r.isNull() ? QVariantList() : r.toList();
    const char* campos[] = {"Precio", "Dto1", "Dto2", "Dto3"};
    // Taken by position. A value the specification does not give leaves the one on the line, so a
    // range with a price alone keeps the discounts.
    for (int i = 0; i < 4; ++i)
        if (ValorPresente(v, i))
            Linea.insert(QLatin1String(campos[i]), v[i]);
}

TLineaEntrada TfCCOMRECE::LineaDeRejilla() const
{
    const QVariantMap v = ValoresRegistro(Table2->DataSet());
    TLineaEntrada l;
    // Texts are trimmed through this helper; DescripcionAmpliada is read apart and keeps its
    // spaces and line breaks.
    const auto texto = [&](const char* campo) { return v.value(QLatin1String(campo)).toString().trimmed(); };
    const auto numero = [&](const char* campo) { return v.value(QLatin1String(campo)).toDouble(); };
    // Taken from the header rather than from the row, so the line goes to the receipt on screen.
    l.NumeroRegistro = RegistroActual();
    l.Linea = v.value(QStringLiteral("Linea")).toInt();
    l.CodigoAlmacenEntrada = texto("CodigoAlmacenEntrada");
    l.CodigoArticulo = texto("CodigoArticulo");
    l.Version = texto("Version");
    l.NumeroLote = texto("NumeroLote");
    l.FechaCaducidad = v.value(QStringLiteral("FechaCaducidad")).toDateTime();
    l.Ubicacion = texto("Ubicacion");
    l.Descripcion = texto("Descripcion");
    l.DescripcionAmpliada = v.value(QStringLiteral("DescripcionAmpliada")).toString();
    l.Cantidad = numero("Cantidad");
    l.Cantidad2 = numero("Cantidad2");
    l.Precio = TImporte::DeDouble(numero("Precio"));
    l.Dto1 = TImporte::DeDouble(numero("Dto1"));
    l.Dto2 = TImporte::DeDouble(numero("Dto2"));
    l.Dto3 = TImporte::DeDouble(numero("Dto3"));
    l.Importe = TImporte::DeDouble(numero("Importe"));
    l.PorcentajeIVA = numero("PorcentajeIVA");
    l.PorcentajeRgo = numero("PorcentajeRgo");
    l.Destino = texto("Destino");
    l.DestinoContable = texto("DestinoContable");
    l.DestinoContable2 = texto("DestinoContable2");
    l.NumeroPedido = v.value(QStringLiteral("NumeroPedido")).toInt();
    l.LineaPedido = v.value(QStringLiteral("LineaPedido")).toInt();
    return l;
}

bool TfCCOMRECE::GrabarLinea()
{
    if (Table2->State() != dsEdit && Table2->State() != dsInsert)
        return false;
    // Has to come before LineaDeRejilla, because the check may still change the row: the resolved
    // article code, the price, the amount.
    if (!ComprobarCelda({}))
        return false;
    TLineaEntrada linea = LineaDeRejilla();
    // Read before the line is stored, as RecalcularTarifa is to be given the reference price as it
    // stood then.
    const std::optional<double> precioBase = m_servicio->PrecioReferenciaTarifa(linea.CodigoArticulo);
    QString error;
    // The state is read while the row is still being inserted, since it decides whether the
    // service is told that the line is new. On a refusal the method returns without touching the
    // row, and the user can correct it.
    if (!m_servicio->GrabarLinea(linea, error, Table2->State() == dsInsert ? QStringLiteral("Nueva") : QString())) {
        MensajeAviso(error);
        return false;
    }
    m_servicio->RecalcularTarifa(linea, precioBase);
    // The service did the storing, not the grid's dataset, so the lines are opened again at this
    // one. The header is refreshed before the totals are shown.
    ReabrirLineas(linea.Linea);
    Table1->Refresh();
    MostrarTotales();
    return true;
}

bool TfCCOMRECE::EliminarLineaActual()
{
    // A line in edit or being inserted cannot be deleted from here; it has to be stored or
    // cancelled first.
    if (!Table2->Active() || Table2->IsEmpty() || Table2->State() != dsBrowse)
        return false;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar la linea ?")))
        return false;
    QString error;
    if (!m_servicio->EliminarLinea(RegistroActual(), LineaActual(), error)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea! ") + error);
        return false;
    }
    // The service deleted the row behind the dataset, so the lines and the header are read again
    // before the totals.
    Table2->Refresh();
    Table1->Refresh();
    MostrarTotales();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Order import

void TfCCOMRECE::pbImportar2_PedidoClick(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    // A filter could hide the receipt that RondaImportacion has to find again after writing it.
    if (TModuloDatos::TieneFiltros(Table1)) {
        MensajeAviso(QStringLiteral("¡Debe eliminar los filtros antes de realizar este proceso!"));
        return;
    }
    if (ModalidadPorDefectoImportacionPedidos.isEmpty())
        ModalidadPorDefectoImportacionPedidos = TfCCOMIPED::kModoProveedor;
    bool nuevo = Confirmado(QStringLiteral("¿Desea crear un nuevo registro de entrada?"));
    // A new receipt starts from a supplier's orders, whatever mode was left from before.
    if (nuevo)
        ModalidadPorDefectoImportacionPedidos = TfCCOMIPED::kModoProveedor;
    // The first round may create the receipt; the following ones add to it, which is why the flag
    // is dropped.
    while (RondaImportacion(nuevo))
        nuevo = false;
}

bool TfCCOMRECE::RondaImportacion(bool NuevoRegistro)
{
    // Ends the import and forgets the mode, so the next import starts from the supplier mode
    // again.
    const auto terminar = [this] {
        ModalidadPorDefectoImportacionPedidos.clear();
        return false;
    };
    if (!NuevoRegistro && RegistroActual() == 0)
        return terminar();
    TPeticionImportacionPedidos peticion;
    // 0 asks the import to create a receipt; its number comes back in registro.
    peticion.NumeroRegistro = NuevoRegistro ? 0 : RegistroActual();
    if (EsSI(m_almacen->Parametros().ControlAlmacenes)) {
        QString almacen = m_almacen->Parametros().AlmacenEntrada;
        MensajePeticion(QStringLiteral("Introduzca el Almacén de Entrada por Defecto:"), almacen);
        almacen = almacen.trimmed();
        // The typed warehouse is checked before the picker opens, so that the user does not choose
        // lines in vain.
        if (BaseDatosPrograma()->Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM NALMACEN WHERE Codigo = ?"),
                                                    {almacen}).rows.value(0).value(0).toInt() == 0) {
            MensajeAviso(QStringLiteral("¡ No Existe el Almacén !"));
            return terminar();
        }
        peticion.CodigoAlmacen = almacen;
    }
    {
        // The picker is closed on every way out of the round.
        TfCCOMIPED selector(BaseDatosPrograma(), this);
        if (RegistroActual() != 0)
            TfCCOMIPED::CodigoProveedorImportacion() = Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger();
        // The mode travels through a value shared by the pickers: it is set before running and
        // read back afterwards, because the user can switch it in the dialog. It decides at the
        // end whether another round follows.
        TfCCOMIPED::ModalidadImportacion() = ModalidadPorDefectoImportacionPedidos;
        // The answer is not needed: after a cancel LineasElegidas is empty, and that ends the
        // round below.
        EjecutarSelector(selector);
        ModalidadPorDefectoImportacionPedidos = TfCCOMIPED::ModalidadImportacion();
        peticion.Lineas = selector.LineasElegidas();
    }
    if (peticion.Lineas.isEmpty())
        return terminar();
    QString albaran, fecha = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")),
                     hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    MensajePeticion(QStringLiteral("Introduzca el Número de Albarán de Entrada"), albaran);
    MensajePeticion(QStringLiteral("Introduzca la Fecha de Recepción:"), fecha);
    // The pattern without leading zeros also takes a date typed as 5/3/2024.
    const QDate f = QDate::fromString(fecha.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!f.isValid()) {
        MensajeAviso(QStringLiteral("¡La Fecha de Recepción no es válida!"));
        return terminar();
    }
    MensajePeticion(QStringLiteral("Introduzca la Hora de Recepción:"), hora);
    QTime h = QTime::fromString(hora.trimmed(), QStringLiteral("H:mm:ss"));
    // The seconds may be left out: "8:05:30" is read by the first pattern and "8:05" by this one.
    if (!h.isValid())
        h = QTime::fromString(hora.trimmed(), QStringLiteral("H:mm"));
    if (!h.isValid()) {
        MensajeAviso(QStringLiteral("¡La Hora de Recepción no es válida!"));
        return terminar();
    }
    peticion.Fecha = QDateTime(f, QTime(0, 0));
    // A time without a date is stored on 30/12/1899, day zero of OLE dates. ValoresNuevaFila uses
    // the same day, so the hours of typed and imported receipts can be compared.
    peticion.Hora = QDateTime(QDate(1899, 12, 30), h);
    peticion.NumeroAlbaran = albaran.trimmed();
    int registro = 0;
    QString error;
    bool ok = false;
    {
        // Held until the end of the inner block, so it is released before a message is shown or
        // the tables are refreshed.
        const auto zoom = ZoomDuranteImportacion();
        TImportacionPedidosEntrada importacion(BaseDatosPrograma(), *m_servicio, m_compras, m_almacen);
        ok = importacion.Importar(peticion, registro, error);
    }
    if (!ok) {
        MensajeAviso(error == kTransaccionIncompleta || error.isEmpty() ? kTransaccionIncompleta
                                                                        : error + QLatin1Char('\n') + kTransaccionIncompleta);
        // A refused supplier ends the import keeping the mode, as before writing anything.
        return false;
    }
    // The table is refreshed first, because a receipt just created by the import is not in it yet
    // and Locate would not find it.
    pbRefrescarClick();
    Table1->Locate(kNumeroRegistro, registro);
    ReabrirLineas(0);
    MostrarTotales();
    // The supplier mode is done after one round. The article mode goes on to the next article for
    // the same receipt, until a round ends without lines or with a refusal.
    if (ModalidadPorDefectoImportacionPedidos != TfCCOMIPED::kModoArticulo)
        return terminar();
    return true;
}
