#include "pos/windows/TfPUNTTICK.h"

#include "pos/ImpresionTicket.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/ServicioTickets.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/dialogs/masters/ImportacionTexto.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/deliverynotes/TfFACTALBAComandos.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace
{
const QString kNumeroTicket = QStringLiteral("NumeroAlbaran");
const QString kTextoNumeroSerieTicket = QStringLiteral("Nº Albarán");

// Each row in the window's colour for it (invoiced lines red); the quantity shows the article's sales unit beside it.
class TDelegadoTicket : public TDelegadoRejilla
{
public:
    explicit TDelegadoTicket(TfPUNTTICK* Ventana)
        : TDelegadoRejilla(Ventana->DBGrid1)
        , m_ventana(Ventana)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor color = m_ventana->ColorLinea(index.row());
        if (color.isValid())
            option->palette.setColor(QPalette::Text, color);
        if (m_ventana->DBGrid1->Columns[index.column()]->FieldName != QLatin1String("Cantidad"))
            return;
        const QString articulo = m_ventana->ValorLinea(index.row(), QStringLiteral("CodigoArticulo")).toString();
        if (!articulo.isEmpty())
            option->text = m_ventana->TextoCantidad(
                articulo, m_ventana->ValorLinea(index.row(), QStringLiteral("Cantidad")).toDouble());
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    TfPUNTTICK* m_ventana;
};

// A date typed at the export prompt; false after the message naming it.
bool FechaExportacion(const QString& Pregunta, const QString& Titulo, QString& Texto, QDate& Fecha)
{
    MensajePeticion(Pregunta, Texto);
    if (!EsFechaValida(Texto.trimmed(), Titulo))
        return false;
    return rutinas::LeerFecha(Texto.trimmed(), Fecha);
}
} // namespace

TfPUNTTICK::TfPUNTTICK(QWidget* parent)
    : TfPUNTTICK(QStringLiteral("TfPUNTTICK"), parent)
{
}

TfPUNTTICK::TfPUNTTICK(const QString& Clase, QWidget* parent)
    : TfDocumento(Clase, QStringLiteral("ALBARAN"), kNumeroTicket, TTipoClave::Entero32, parent)
    , FicheroTickets(QStringLiteral("TICKET.TXT"))
{
    Textos = {QStringLiteral("Introducción de Tickets"),
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
              QStringLiteral("No ha sido posible grabar el registro"),
              QStringLiteral("No ha sido posible grabar el registro"),
              QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
              QStringLiteral("¡ Se ha producido un error eliminando el registro !")};
    SetCaption(Textos.Titulo);
    m_facturacion = ModuloDocumento(MDFacturacion(), m_facturacionPropia);
    m_almacen = ModuloDocumento(MDAlmacen(), m_almacenPropio);
    m_tpv = qobject_cast<TMDPuntoVenta*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDPuntoVenta")));
    if (!m_tpv) {
        m_tpvPropio = std::make_unique<TMDPuntoVenta>(BaseDatosPrograma());
        m_tpvPropio->Almacen = m_almacen;
        m_tpvPropio->ModuloDatosCreate();
        m_tpv = m_tpvPropio.get();
    }
    m_albaranes = std::make_unique<TServicioAlbaranes>(BaseDatosPrograma(), *m_facturacion, *m_almacen);
    m_tickets = std::make_unique<TServicioTickets>(*m_albaranes, *m_facturacion, *m_tpv);
    m_agente = m_tpv->CodigoAgenteTickets;

    PrepararCuerpo();
    CrearCabecera();
    CrearLineas();
    CrearPaginas();
    QWidget* pie = CrearPieTotales(PageControl1, QStringLiteral("LabelTotal"), QStringLiteral("Total"));
    LabelTotal = EtiquetaTotal();
    CrearPanelCobro(pie);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(pie);
    CrearMenus();
    DBGrid1->OnDblClick = [this](QObject*) { DBGrid1DblClick(); };
    AbrirDocumento([this] {
        AplicarParametros();
        ConservarConfiguracionRejillaLineas();
    });
    CrearBotonesTPV();
}

TfPUNTTICK::~TfPUNTTICK()
{
    // The display is cleared as the window goes.
    if (m_tpv)
        ActualizarDisplay(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Building

void TfPUNTTICK::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    const auto edit = [&](const char* campo, const char* etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, QString::fromLatin1(campo), QString::fromUtf8(etiqueta), fila, columna);
    };
    auto numero = edit("NumeroAlbaran", "Número", 0, 0);
    LabelNumeroAlbaran = numero.first;
    LabelNumeroAlbaran->setObjectName(QStringLiteral("LabelNumeroAlbaran"));
    EditNumero = numero.second;
    EditFecha = edit("Fecha", "Fecha/Hora", 0, 1).second;
    EditHora = edit("Hora", "", 0, 2).second;
    EditHora->SetEditMask(QStringLiteral("!90:00:00;1; "));
    EditCodigoCliente = edit("CodigoCliente", "Cliente", 1, 0).second;
    edit("Nombre", "Nombre", 1, 1);
    edit("CIF", "CIF", 1, 2);
    EditSuPedido = edit("SuPedido", "Su Pedido", 2, 0).second;
    FijarNumero(EditNumero, LabelNumeroAlbaran, QStringLiteral("Número"), kTextoNumeroSerieTicket);
    FijarFechaDocumento(EditFecha);
    EditCodigoCliente->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar)
            SalirCliente();
    };
    if (TControlEvents* eventos = EventosDe(EditCodigoCliente))
        eventos->OnDblClick = [this](QObject*) { BuscarClienteCabecera(EditCodigoCliente); };
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

void TfPUNTTICK::CrearPaginas()
{
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    f.FuenteConsulta = [this](const QString& Tabla) { return ListaConsulta(Tabla); };
    using T = TTipoCampoFicha;
    f.Pagina(QStringLiteral("Cabecera"), QStringLiteral("Cabecera"),
             {{"RazonSocial", "Razón Social"}, {"Direccion", "Dirección"}, {"CodigoPostal", "C.Postal"},
              {"Poblacion", "Población"}, {"Provincia", "Provincia"}, {"Pais", "País"},
              {"CodigoAgrupacion", "Agrupación", T::Consulta, "AGRPCION|Codigo|Descripcion"},
              {"CodigoAgente", "Agente", T::Consulta, "AGENTE|Codigo|Nombre"},
              {"CodigoAlmacenEntrada", "Almacén de Entrada", T::Consulta, "NALMACEN|Codigo|Nombre"}});
    f.Pagina(QStringLiteral("Importes"), QStringLiteral("Importes"),
             {{"DtoComercial", "Dto.Comercial"}, {"DtoEspecial", "Dto.Especial"}, {"DtoPPago", "Dto.Pr.Pago"},
              {"RgoFinanciacion", "Rgo.Financiación"}, {"ImporteAnticipo", "Anticipo"},
              {"CodigoMoneda", "Moneda", T::Consulta, "MONEDA|Codigo|Descripcion"}, {"Cambio", "Cambio"},
              {"CodigoFPago", "Forma de Pago", T::Consulta, "FPAGO|Codigo|Descripcion"},
              {"CodigoEntidad", "Entidad"}, {"CodigoSucursal", "Sucursal"}, {"DigitosControl", "D.C."},
              {"NumeroCuenta", "N.Cuenta"}, {"CodigoIBAN", "C.IBAN"}, {"CodigoSWIFT", "C.SWIFT"}});
    f.Pagina(QStringLiteral("TabObservaciones"), QStringLiteral("Observaciones"), {{"Observaciones", "", T::Memo}});
    f.Pagina(QStringLiteral("FacturaRectificativa"), QStringLiteral("Factura Rectificativa"),
             {{"NumeroFacturaRectificada", "Número Factura Rectificada"},
              {"TipoFacturaRectificativa", "Tipo Factura Rectificativa", T::Lista, "|Sustitucion|Diferencias"},
              {"ClaveTipoFactura", "Clave de Tipo de Factura", T::Lista, "|R1|R2|R3|R4|R5"}});
    // The stock figures of the current line are computed only while their page is in sight.
    CrearPaginaStocks(PageControl1, {{"EditDisponible", "Disponible", true},
                                     {"EditPteEnviar", "Pte.Enviar"},
                                     {"EditPteRecibir", "Pte.Recibir"}});
    EditCodigoSucursal = qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("CodigoSucursal")));
    if (EditCodigoSucursal)
        EditCodigoSucursal->OnExit = [this](QObject*) {
            if (Estado() == TEstadoMaestro::Consulta || QApplication::focusWidget() == pbCancelar)
                return;
            QVariantMap cabecera = ValoresCabecera();
            if (!m_tickets->ValidarCabecera(cabecera, TServicioTickets::TControl::Sucursal))
                EditCodigoSucursal->setFocus();
        };
    // The rate and the advance are shown on the customer display as they are left.
    m_editCambio = qobject_cast<QWidget*>(f.Controles().value(QStringLiteral("Cambio")));
    m_editAnticipo = qobject_cast<QWidget*>(f.Controles().value(QStringLiteral("ImporteAnticipo")));
    for (QWidget* w : {m_editCambio, m_editAnticipo})
        if (TControlEvents* e = w ? EventosDe(w) : nullptr; e && !e->OnExit)
            e->OnExit = [this, w](QObject*) { ActualizarDisplay(w); };
    EditNumeroFacturaRectificada =
        qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("NumeroFacturaRectificada")));
    if (EditNumeroFacturaRectificada)
        EditNumeroFacturaRectificada->OnExit = [this](QObject*) {
            if (Estado() == TEstadoMaestro::Consulta)
                return;
            TField* campo = Table1->FieldByName(QStringLiteral("NumeroFacturaRectificada"));
            const QString normal = TServicioAlbaranes::NormalizarFacturaRectificada(campo->AsString(), false);
            if (normal != campo->AsString())
                campo->SetValue(normal);
        };
    // A discount changed on a saved ticket is saved as its box is left: the totals follow it.
    GrabarCabeceraAlSalir(PageControl1, {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion"});
}

void TfPUNTTICK::CrearLineas()
{
    CrearRejillaLineas(Cuerpo(), QStringLiteral("LALBARAN"),
                       {{"CodigoAlmacenSalida", "AL"}, {"CodigoArticulo", "Artículo"}, {"NumeroLote", "N.Lote"},
                        {"Cantidad", "Cantidad"}, {"Precio", "Precio"}, {"Importe", "Importe"},
                        {"Descripcion", "Descripción"}, {"PorcentajeIVA", "%IVA"}, {"PorcentajeRgo", "%Rgo"},
                        {"Dto1", "%Dto1"}, {"Dto2", "%Dto2"}, {"Dto3", "%Dto3"}, {"NumeroMovimiento", "N.Movimiento"},
                        {"NumeroFactura", "N.Factura"}, {"TipoComision", "Tipo Comisión"}, {"Comision", "Comisión"}});
    Table2 = TablaLineas();
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    DBGrid1->setItemDelegate(new TDelegadoTicket(this));
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        const QString campo = DBGrid1->Columns[i]->FieldName;
        if (campo == QLatin1String("TipoComision"))
            DBGrid1->Columns[i]->PickList = TServicioAlbaranes::TiposComision;
        if (campo == QLatin1String("NumeroMovimiento") || campo == QLatin1String("NumeroFactura"))
            DBGrid1->Columns[i]->ReadOnly = true;
        // The description's ellipsis opens the line's extended description.
        if (campo == QLatin1String("Descripcion"))
            DBGrid1->Columns[i]->ButtonStyle = cbsEllipsis;
    }
    DBGrid1->OnEditButtonClick = [this](QObject*) { DBGrid1EditButtonClick(); };
    SeguirCeldasLineas({"CodigoArticulo", "Cantidad", "Precio", "Dto1", "Dto2", "Dto3"});
}

void TfPUNTTICK::CrearMenus()
{
    MenuTickets = new TPopupMenu(this);
    MenuTickets->setObjectName(QStringLiteral("MenuTickets"));
    ImportarTickets1 = new TMenuItem(this, QStringLiteral("&Importar Tickets"));
    ImportarTickets1->SetName(QStringLiteral("ImportarTickets1"));
    ImportarTickets1->OnClick = [this](QObject*) { ImportarTickets1Click(); };
    ExportarTickets1 = new TMenuItem(this, QStringLiteral("&Exportar Tickets"));
    ExportarTickets1->SetName(QStringLiteral("ExportarTickets1"));
    ExportarTickets1->OnClick = [this](QObject*) { ExportarTickets1Click(); };
    auto* restaurar = new TMenuItem(this, QStringLiteral("Restaurar Configuración Original Rejilla"));
    restaurar->SetName(QStringLiteral("RestaurarConfiguracinOriginalRejilla1"));
    restaurar->OnClick = [this](QObject*) { RestaurarConfiguracionRejillaLineas(); };
    BarraStocksActivada = new TMenuItem(this, QStringLiteral("Barra de Stocks Activada"));
    BarraStocksActivada->SetName(QStringLiteral("BarraStocksActivada"));
    BarraStocksActivada->SetChecked(true);
    BarraStocksActivada->OnClick = [this](QObject*) { BarraStocksActivadaClick(); };
    for (TMenuItem* item : {ImportarTickets1, ExportarTickets1, restaurar, BarraStocksActivada})
        MenuTickets->Items()->Add(item);
    DBGrid1->SetPopupMenu(MenuTickets);
}

// The columns the company does not use are hidden: lots, warehouses and the discounts beyond
// the number a sales line takes.
void TfPUNTTICK::AplicarParametros()
{
    const TParametrosAlmacen& p = m_almacen->Parametros();
    AplicarColumnasLineas(false, {{QStringLiteral("NumeroLote"), p.ControlNumeroLote == QLatin1String("SI")},
                                  {QStringLiteral("CodigoAlmacenSalida"), p.ControlAlmacenes == QLatin1String("SI")}});
}

// ---------------------------------------------------------------------------------------------
// Header

int TfPUNTTICK::TicketActual() const
{
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroTicket)->AsInteger() : 0;
}

QVariantMap TfPUNTTICK::ValoresCabecera() const
{
    return ValoresRegistro(Table1->DataSet());
}

bool TfPUNTTICK::SeriesActivas() const
{
    return m_facturacion->ParametroTexto(QStringLiteral("Series")) == QLatin1String("SI");
}

bool TfPUNTTICK::ClaveNumerada() const
{
    return !SeriesActivas();
}

bool TfPUNTTICK::NumeroDeSerie(const QString& Serie, int& Numero, QString& Error)
{
    QVariantMap c;
    if (!m_tickets->Numerar(Serie, c, Error))
        return false;
    Numero = c.value(kNumeroTicket).toInt();
    return true;
}

void TfPUNTTICK::AgregarClick(QObject* Sender)
{
    m_agente = m_tpv->CodigoAgenteTickets;
    if (m_tpv->Parametro(QStringLiteral("SolicitarAgente")).toString() == QLatin1String("SI")) {
        QString respuesta = QString::number(m_agente);
        MensajePeticion(QStringLiteral("Introduzca el Código de Agente: "), respuesta);
        bool ok = false;
        const int agente = respuesta.trimmed().toInt(&ok);
        m_agente = ok ? agente : m_tpv->CodigoAgenteTickets;
        if (m_albaranes->Fila(QStringLiteral("SELECT Codigo FROM AGENTE WHERE Codigo = ?"), {m_agente}).isEmpty()) {
            MensajeAviso(QStringLiteral("¡El Agente no está definido!"));
            return;
        }
    }
    TfDocumento::AgregarClick(Sender);
}

// The new ticket's data: the first habitual customer with its data, the agent, the terminal's
// grouping, today and now; the number follows the series typed when series are used.
QVariantMap TfPUNTTICK::ValoresNuevaFila() const
{
    QVariantMap c;
    QString error;
    m_tickets->NuevoTicket({}, c, error, !SeriesActivas());
    c.insert(QStringLiteral("CodigoAgente"), m_agente);
    if (SeriesActivas())
        c.remove(kNumeroTicket);
    m_valoresNuevoTicket = c;
    return c;
}

bool TfPUNTTICK::SalirCliente()
{
    QVariantMap cabecera = ValoresCabecera();
    if (!m_tickets->ValidarCabecera(cabecera, TServicioTickets::TControl::Cliente)) {
        EditCodigoCliente->setFocus();
        return false;
    }
    for (auto it = cabecera.cbegin(); it != cabecera.cend(); ++it)
        if (TField* campo = Table1->FindField(it.key()); campo && campo->FieldKind() == fkData && campo->Value() != it.value())
            campo->SetValue(it.value());
    return true;
}

void TfPUNTTICK::CampoCabeceraCambiado(TField* Campo)
{
    // Choosing a currency takes its rate.
    if (Campo && Campo->FieldName() == QLatin1String("CodigoMoneda") && Estado() != TEstadoMaestro::Consulta)
        Table1->FieldByName(QStringLiteral("Cambio"))->SetValue(m_albaranes->CambioMoneda(Campo->AsInteger()));
}

// A ticket added with duplication keeps what was typed on the copied one (its remarks, its
// order reference, the warehouse it moves goods into...), but it is a new sale: the first
// habitual customer with that customer's data, the terminal's agent and grouping, today, now
// and its own number, as any new ticket.
void TfPUNTTICK::FilaDuplicada(TDataSet* DataSet)
{
    // The values this new ticket was given a moment ago (the customer's warning is not shown again).
    QVariantMap propios = m_valoresNuevoTicket;
    propios.remove(QStringLiteral("DtoEspecial"));
    for (auto it = propios.cbegin(); it != propios.cend(); ++it)
        if (TField* campo = DataSet->FindField(it.key()))
            campo->SetValue(it.value());
}

void TfPUNTTICK::AntesDeEditarCabecera(TDataSet* DataSet)
{
    const QString motivo = m_tickets->MotivoNoEditar(DataSet->FieldByName(kNumeroTicket)->AsInteger());
    if (!motivo.isEmpty()) {
        MensajeAviso(motivo);
        Abort();
    }
    m_anterior = ValoresRegistro(DataSet);
}

bool TfPUNTTICK::ComprobarFila()
{
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    const bool nueva = Estado() == TEstadoMaestro::Insercion;
    QVariantMap cabecera = ValoresCabecera();
    if (!nueva && TServicioAlbaranes::CambioAfectaLineas(cabecera, m_anterior) &&
        !(m_albaranes->Enlaces.Confirmar && m_albaranes->Enlaces.Confirmar(TServicioTickets::PreguntaRegrabar)))
        return false;
    if (!m_tickets->ValidarCabecera(cabecera))
        return false;
    for (const char* campo : {"NumeroFacturaRectificada", "TipoFacturaRectificativa", "ClaveTipoFactura"})
        Table1->FieldByName(QString::fromLatin1(campo))->SetValue(cabecera.value(QString::fromLatin1(campo)));
    if (!nueva)
        return true;
    // A number another terminal took meanwhile moves on within the ticket's series.
    const int pedido = Table1->FieldByName(kNumeroTicket)->AsInteger();
    QString error;
    const qint64 numero = m_albaranes->PrimerNumeroLibre(pedido, [this](qint64 n) { return ExisteClave(int(n)); }, error);
    if (numero <= 0) {
        MensajeAviso(error);
        return false;
    }
    if (numero != pedido)
        Table1->FieldByName(kNumeroTicket)->SetValue(numero);
    return true;
}

// Inside the save's transaction: a change that moves the lines' stock re-posts every line, and
// a failure there undoes the header too.
void TfPUNTTICK::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const QVariantMap cabecera = ValoresRegistro(DataSet);
    const bool afecta = !m_anterior.isEmpty() && TServicioAlbaranes::CambioAfectaLineas(cabecera, m_anterior);
    m_anterior.clear();
    QString error;
    if (afecta && !m_albaranes->RepostarLineas(cabecera.value(kNumeroTicket).toInt(), QStringLiteral("NO"), error)) {
        MensajeAviso(error);
        throw EDatabaseError(error);
    }
}

QString TfPUNTTICK::MotivoNoEliminar()
{
    return m_tickets->MotivoNoEliminar(TicketActual());
}

bool TfPUNTTICK::EliminarDependientes()
{
    QString error;
    if (m_albaranes->EliminarDependientes(TicketActual(), error))
        return true;
    MensajeAviso(error);
    return false;
}

QString TfPUNTTICK::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("Los tickets ya facturados no serán eliminados. ¿Desea continuar de todas formas?");
}

TfDocumento::TTotalesDocumento TfPUNTTICK::TotalesDocumento(int Numero)
{
    std::array<double, 24> t{};
    m_facturacion->CalculaTotalesAlbaran(Numero, QStringLiteral("Todo"), t, false);
    m_totalTicket = t[7];
    if (EditTotal) {
        EditTotal->SetText(ImpresionTicket::FormatearNumero(3, t[7]));
        ActualizarDisplay(EditTotal);
    }
    return {t[4], t[5], t[6], t[7]};
}

// ---------------------------------------------------------------------------------------------
// Lines

bool TfPUNTTICK::CantidadSolicitada() const
{
    return m_tpv->Parametro(QStringLiteral("SolicitarCantidadTicket")).toString() == QLatin1String("SI");
}

void TfPUNTTICK::NuevaLinea(TDataSet* DataSet)
{
    m_lineaAnterior.clear();
    const int numero = Table1->FieldByName(kNumeroTicket)->AsInteger();
    DataSet->FieldByName(kNumeroTicket)->SetValue(numero);
    const int linea = m_albaranes->SiguienteLinea(numero);
    DataSet->FieldByName(QStringLiteral("Linea"))->SetValue(linea < 0 ? QVariant() : QVariant(linea));
    // With duplication the line repeats the remembered one, but not what belonged to that line
    // alone: its stock movements, invoice and the order line it served.
    if (AgregarConDuplicacionActivo() && ModuloDatos && !m_posicionLineaDuplicacion.isEmpty()) {
        ModuloDatos->AgregarConDuplicacion(DataSet, QStringLiteral("LALBARAN"), m_posicionLineaDuplicacion);
        for (const auto& [columna, valor] : TComandosAlbaran::ValoresLineaCopiada())
            if (TField* f = DataSet->FindField(columna))
                f->SetValue(valor);
        DataSet->FieldByName(kNumeroTicket)->SetValue(numero);
        DataSet->FieldByName(QStringLiteral("Linea"))->SetValue(linea < 0 ? QVariant() : QVariant(linea));
    }
    if (m_almacen->Parametros().ControlAlmacenes == QLatin1String("SI"))
        DataSet->FieldByName(QStringLiteral("CodigoAlmacenSalida"))->SetValue(m_tpv->AlmacenSalidaTickets);
}

void TfPUNTTICK::AntesDeInsertarLinea(TDataSet*)
{
    QString respuesta;
    if (m_facturacion->EsAlbaranFacturado(TicketActual(), 0) &&
        MensajeConfirmacion(QStringLiteral("El ticket ya está facturado. ¿Está seguro de que quiere agregar una nueva línea?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        Abort();
    m_posicionLineaDuplicacion.clear();
    if (ModuloDatos && Table2->State() == dsBrowse && !Table2->IsEmpty())
        m_posicionLineaDuplicacion = ModuloDatos->PosicionActual(Table2->DataSet());
}

void TfPUNTTICK::AntesDeEditarLinea(TDataSet* DataSet)
{
    const QVariantMap linea = ValoresRegistro(DataSet);
    const QString motivo = TServicioTickets::MotivoNoEditarLinea(linea);
    if (!motivo.isEmpty()) {
        MensajeAviso(motivo);
        Abort();
    }
    m_lineaAnterior = m_albaranes->LeerLinea(TicketActual(), linea.value(QStringLiteral("Linea")).toInt());
}

void TfPUNTTICK::LineaTerminada()
{
    m_lineaAnterior.clear();
    CamposModificados.clear();
}

bool TfPUNTTICK::ComprobarCelda(const QString& Campo)
{
    if (Campo.isEmpty() || !EditandoLinea())
        return true;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    QStringList cambiados = CamposModificados;
    // Quick entry: a new line's article is priced for its quantity and saved at once; the next
    // line waits in the article column.
    const bool rapida =
        Campo == QLatin1String("CodigoArticulo") && Table2->State() == dsInsert && !CantidadSolicitada();
    if (rapida ? !m_tickets->ValidarLineaRapida(ValoresCabecera(), linea, cambiados)
               : !m_tickets->ValidarLinea(ValoresCabecera(), linea, cambiados, Campo,
                                          m_lineaAnterior.value(QStringLiteral("Cantidad")).toDouble()))
        return false;
    EscribirLinea(linea);
    ActualizarDisplay(DBGrid1);
    // The fields this column's calculation handled are no longer pending; the amount still is
    // until the line is saved.
    CamposModificados = cambiados;
    if (Campo == QLatin1String("CodigoArticulo")) {
        CamposModificados.removeAll(Campo);
        MostrarStocksLinea();
        if (rapida && !linea.value(QStringLiteral("CodigoArticulo")).toString().isEmpty())
            GrabarLinea(true);
    }
    return true;
}

bool TfPUNTTICK::GrabarLinea()
{
    return GrabarLinea(false);
}

bool TfPUNTTICK::GrabarLinea(bool ArticuloComprobado)
{
    if (Table2->State() != dsEdit && Table2->State() != dsInsert)
        return false;
    const bool nueva = Table2->State() == dsInsert;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    // What was typed since the last calculation still counts for the amount.
    m_tickets->CalculoLineaTicket(ValoresCabecera(), linea, CamposModificados, QString(), 0);
    QString error;
    if (!m_tickets->GrabarLinea(TicketActual(), linea, m_lineaAnterior, error, ArticuloComprobado)) {
        MensajeAviso(error);
        return false;
    }
    CamposModificados.clear();
    ReabrirLineas(linea.value(QStringLiteral("Linea")).toInt());
    // The grid always ends in an empty line while a ticket is rung up.
    if (nueva) {
        try {
            Table2->Append();
        } catch (const std::exception&) {
        }
    }
    return true;
}

bool TfPUNTTICK::EliminarLineaActual()
{
    if (!ConfirmarEliminarLinea())
        return false;
    QString error;
    if (!m_tickets->EliminarLinea(TicketActual(), Table2->FieldByName(QStringLiteral("Linea"))->AsInteger(), error)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea! ") + error);
        return false;
    }
    Table2->Refresh();
    MostrarTotales();
    return true;
}

QString TfPUNTTICK::TextoCantidad(const QString& CodigoArticulo, double Cantidad)
{
    return m_albaranes->TextoCantidadVenta(CodigoArticulo, Cantidad);
}

QHash<QString, QString> TfPUNTTICK::CifrasStocksLinea()
{
    const QString articulo = ArticuloLineaActual();
    if (articulo.isEmpty())
        return {};
    return {{QStringLiteral("EditDisponible"), m_almacen->TextoDisponible(articulo, QStringLiteral("Venta"))},
            {QStringLiteral("EditPteEnviar"), m_almacen->TextoPteEnviar(articulo)},
            {QStringLiteral("EditPteRecibir"), m_almacen->TextoPteRecibir(articulo)}};
}

void TfPUNTTICK::DBGrid1EditButtonClick(QObject*)
{
    EditarDescripcionAmpliada();
}

void TfPUNTTICK::BarraStocksActivadaClick(QObject*)
{
    TPaginaStocks* barra = PaginaStocks();
    if (!barra)
        return;
    // The item's own check follows the bar, however the click reached it.
    const bool mostrar = !barra->Pagina()->TabVisible();
    BarraStocksActivada->SetChecked(mostrar);
    barra->Pagina()->SetTabVisible(mostrar);
    if (!mostrar) {
        barra->Mostrar();
        return;
    }
    // Shown again: the lines are read anew and the current line's figures follow.
    if (PageControl1->ActivePage() != barra->Pagina())
        PageControl1->SetActivePage(barra->Pagina());
    else if (Table2->Active() && Table2->State() == dsBrowse) {
        Table2->Refresh();
        barra->Mostrar();
    }
}

void TfPUNTTICK::DBGrid1DblClick()
{
    if (!Table2->Active() || Table1->State() != dsBrowse || DBGrid1->SelectedIndex() < 0)
        return;
    // The line's edit refused (an invoiced line) leaves the click without effect.
    if (!EditarLineaActual())
        return;
    const QString campo = DBGrid1->Columns[DBGrid1->SelectedIndex()]->FieldName;
    if (campo == QLatin1String("NumeroLote")) {
        SeleccionarNumerosLote();
        return;
    }
    if (campo != QLatin1String("CodigoArticulo"))
        return;
    const QVariant elegido = BuscarRegistroCabecera(QStringLiteral("ARTICULO"), QString());
    if (elegido.isNull())
        return;
    const QVariant codigo = elegido.typeId() == QMetaType::QVariantList ? elegido.toList().value(0) : elegido;
    Table2->FieldByName(QStringLiteral("CodigoArticulo"))->SetValue(codigo);
}

QColor TfPUNTTICK::ColorLinea(int Fila) const
{
    return ValorLinea(Fila, QStringLiteral("NumeroFactura")).toInt() != 0 ? QColor(Qt::red) : QColor();
}

bool TfPUNTTICK::SeleccionarNumerosLote()
{
    if (!EditandoLinea())
        return false;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    QVariantMap pedida = linea;
    if (!LotesPorCantidad())
        pedida.insert(QStringLiteral("Cantidad"), 0.0);
    const QList<QPair<QString, double>> lotes = m_albaranes->ElegirLotes(pedida);
    if (lotes.isEmpty())
        return false;
    if (lotes.size() == 1) {
        Table2->FieldByName(QStringLiteral("NumeroLote"))->SetValue(lotes[0].first);
        Table2->FieldByName(QStringLiteral("Cantidad"))->SetValue(lotes[0].second);
        return true;
    }
    // Several lots: the line gives way to one line per lot, all saved together or none.
    for (const char* campo : {"NumeroMovimiento", "NumeroMovimientoEntrada"})
        linea.remove(QString::fromLatin1(campo));
    const int original = Table2->State() == dsEdit ? m_lineaAnterior.value(QStringLiteral("Linea")).toInt() : 0;
    QString error;
    const QList<int> nuevas = m_albaranes->DividirEnLotes(TicketActual(), linea, lotes, error, original);
    if (nuevas.isEmpty()) {
        MensajeAviso(error);
        return false;
    }
    CancelarLinea();
    ReabrirLineas(nuevas.constLast());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text exchange

void TfPUNTTICK::ExportarTickets1Click(QObject*)
{
    if (!ModuloDatos || !PuedeIntercambiarTexto())
        return;
    QString desdeTexto = QDate(Reloj::Hoy()).toString(QStringLiteral("dd/MM/yyyy"));
    QDate desde, hasta;
    if (!FechaExportacion(QStringLiteral("Introduzca el Desde Fecha: "), QStringLiteral("Desde Fecha"), desdeTexto, desde))
        return;
    QString hastaTexto = desdeTexto;
    if (!FechaExportacion(QStringLiteral("Introduzca el Hasta Fecha: "), QStringLiteral("Hasta Fecha"), hastaTexto, hasta))
        return;
    // The range joins any filter the user set. Its bounds are the dates as read, written back
    // as the engine's date literals: nothing typed reaches the statement.
    const QString anterior = Table1->Filter();
    const bool filtradoAntes = Table1->Filtered();
    const QString rango = CondicionRangoSQL(QStringLiteral("Fecha"), desde.toString(QStringLiteral("dd/MM/yyyy")),
                                            hasta.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("ftDateTime"));
    const int actual = TicketActual();
    try {
        Table1->SetFilter(filtradoAntes && !anterior.isEmpty() ? anterior + QStringLiteral(" AND ") + rango : rango);
        Table1->SetFiltered(true);
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡No ha sido posible filtrar los datos a exportar!"));
        return;
    }
    ModuloDatos->ExportarRegistros(Table1->DataSet(), Table2->DataSet(), FicheroTickets);
    try {
        Table1->SetFilter(anterior);
        Table1->SetFiltered(filtradoAntes);
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡No ha sido posible restaurar el filtro anterior!"));
    }
    if (actual != 0)
        Table1->Locate(kNumeroTicket, actual);
}

// The file's tickets are stored whole or not at all: every header and line, each line checked
// as a delivery-note line and then posted with its stock movements, in one transaction kept
// only when every row of the file was stored.
void TfPUNTTICK::ImportarTickets1Click(QObject*)
{
    if (!ModuloDatos || !PuedeIntercambiarTexto())
        return;
    const int actual = TicketActual();
    TImportacionTextoDocumentos importacion(Table1->DataSet(), Table2->DataSet(), QStringLiteral("Ticket"), kNumeroTicket,
                                            QStringLiteral("la línea no sigue a la cabecera de un ticket grabado del fichero."));
    importacion.ComprobarLinea = [this, &importacion](TDataSet* ds) {
        // What the line's movements and invoices were in the file belongs to the file's system.
        for (const auto& [columna, valor] : TComandosAlbaran::ValoresLineaCopiada())
            if (TField* f = ds->FindField(columna))
                f->SetValue(valor);
        const int numero = ds->FieldByName(kNumeroTicket)->AsInteger();
        const QVariantMap cabecera = m_albaranes->LeerCabecera(numero);
        ds->FieldByName(QStringLiteral("CodigoCliente"))->SetValue(cabecera.value(QStringLiteral("CodigoCliente")));
        const int linea = ds->FieldByName(QStringLiteral("Linea"))->AsInteger();
        if (linea < 1 || linea > TServicioAlbaranes::kUltimaLineaUsuario)
            importacion.Rechazar(QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !")
                                     .arg(TServicioAlbaranes::kUltimaLineaUsuario));
        QVariantMap valores = ValoresRegistro(ds);
        const QVariantMap leidos = valores;
        const TComprobacionLinea c = m_albaranes->ComprobarLinea(cabecera, valores, {}, QString());
        if (!c.Valida())
            importacion.Rechazar(c.Errores.join(QLatin1Char(' ')));
        TImportacionTextoDocumentos::EscribirCambios(ds, leidos, valores);
    };
    bool guardado = false;
    QString error;
    // Imported lines keep the file's prices and amounts: no line calculation, no risk warnings.
    m_albaranes->EsImportacionDatos = true;
    {
        const auto zoom = ZoomDuranteImportacion();
        guardado = importacion.ImportarEnTransaccion(
            BaseDatosPrograma(), *ModuloDatos, FicheroTickets,
            [this](int Numero, QString& Error) { return m_albaranes->RepostarLineas(Numero, QStringLiteral("NO"), Error); },
            error);
    }
    m_albaranes->EsImportacionDatos = false;
    MostrarTrasImportacion(guardado, importacion.Documentos(), actual, error,
                           QStringLiteral("¡No se ha importado ningún ticket! Motivo: "));
}
