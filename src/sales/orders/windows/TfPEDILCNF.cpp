/*
 * Builds the selection form for printed order confirmations and turns its edits into the selection
 * that a document run works from. The constructor creates the edits with defaults, lets a caller's
 * preset overwrite them and opens the listing last, so a direct print finds the controls already
 * filled. Listar reads the widgets and not the options, so typed values, presets and the PDF route
 * reach the run the same way. ImprimirPedidoPDF drives the same window from code by calling its
 * list button's handler.
 */
#include "sales/orders/windows/TfPEDILCNF.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/orders/ConfirmacionPedidos.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/TMDAlmacen.h"

namespace
{
const QString kFechaConfirmacion = QStringLiteral("dd/MM/yyyy");
} // namespace

QString TfPEDILCNF::Titulo()
{
    return TMDPedidos::TituloConfirmacion();
}

TfPEDILCNF::TfPEDILCNF(QWidget* parent, const TOpcionesConfirmacionPedidos& Opciones,
                       TMDAlmacen* Almacen)
    : TfListadoDocumento(parent, QStringLiteral("fPEDILCNF"), Titulo(), Almacen)
{
    CrearFormatoImpreso();
    // The default dates span the current calendar year: during 2005 they read 01/01/2005 and
    // 31/12/2005.
    const int anio = Reloj::Hoy().year();
    const TCamposRango rango = Rango();
    rango(DesdeRegistro, "DesdeRegistro", QStringLiteral("Desde Pedido"), QStringLiteral("0"), 9);
    rango(HastaRegistro, "HastaRegistro", QStringLiteral("Hasta Pedido"),
          QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta Cliente"),
          QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"),
          QDate(anio, 1, 1).toString(kFechaConfirmacion), 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta Fecha"),
          QDate(anio, 12, 31).toString(kFechaConfirmacion), 10);
    Opcion(ExcluirLineasAnuladas, "ExcluirLineasAnuladas",
           QStringLiteral("Excluir Líneas Anuladas"), true);
    Opcion(ListarConfirmacionesValoradas, "ListarConfirmacionesValoradas",
           QStringLiteral("Listar Confirmaciones Valoradas"), true);
    Opcion(ListarSoloArticulosPdtes, "ListarSoloArticulosPdtes",
           QStringLiteral("Listar Sólo Artículos Pendientes de Enviar"), false);
    if (ModuloAlmacen())
        CargarFormatosPedidos(ModuloAlmacen()->Conexion(), Opciones.TipoDocumento,
                              QStringLiteral("Pedido Cliente"), QStringLiteral("Pedido E-Mail"),
                              Opciones.CodigoImpreso);
    // Writes through the edit pointers, so it must follow their creation, and it must precede
    // AbrirListado so that a direct print sees the preset.
    Preseleccionar(Opciones);
    AbrirListado(Opciones.ImpresoraIncondicional, Opciones.ImpresionDirecta);
}

TfPEDILCNF::~TfPEDILCNF() = default;

void TfPEDILCNF::Preseleccionar(const TOpcionesConfirmacionPedidos& o)
{
    // Both bounds must be 0 to skip the preset; 0 to 500 still applies. From here on six edits are
    // overwritten, so the caller must fill customers and dates too: a HastaCliente left at 0
    // replaces 999999999, and a null date leaves its box empty.
    if (o.DesdeRegistro == 0 && o.HastaRegistro == 0)
        return;
    DesdeRegistro->SetText(QString::number(o.DesdeRegistro));
    HastaRegistro->SetText(QString::number(o.HastaRegistro));
    DesdeCliente->SetText(QString::number(o.DesdeCliente));
    HastaCliente->SetText(QString::number(o.HastaCliente));
    DesdeFecha->SetText(o.DesdeFecha.toString(kFechaConfirmacion));
    HastaFecha->SetText(o.HastaFecha.toString(kFechaConfirmacion));
}

bool TfPEDILCNF::ImprimirPedidoPDF(qint32 Pedido, qint32 Cliente, const QString& CodigoImpreso,
                                   const QString& TipoDocumento, const QString&,
                                   const QString& RutaPDF, QString& Error)
{
    TOpcionesConfirmacionPedidos o;
    o.DesdeRegistro = o.HastaRegistro = Pedido;
    o.DesdeCliente = o.HastaCliente = Cliente;
    // The order is already fixed by its number, so the dates are set wide enough not to exclude
    // it.
    o.DesdeFecha = QDate(1980, 1, 1);
    o.HastaFecha = QDate(3000, 1, 1);
    o.CodigoImpreso = CodigoImpreso;
    o.TipoDocumento = TipoDocumento;
    o.ImpresoraIncondicional = QStringLiteral("PDF:") + RutaPDF;
    TfPEDILCNF w(nullptr, o);
    // The preview must be off before the handler below starts the run. ImpresionDirecta stays
    // false, so the run is started here and not requested from the constructor.
    w.VisualizacionPrevia->SetChecked(false);
    w.pbListarClick();
    return w.DocumentoImpreso(Pedido, QStringLiteral("El pedido no se ha podido listar"), Error);
}

bool TfPEDILCNF::DatosCorrectos()
{
    return RangosCorrectos({{DesdeRegistro, "Desde Pedido"},
                            {HastaRegistro, "Hasta Pedido"},
                            {DesdeCliente, "Desde Cliente"},
                            {HastaCliente, "Hasta Cliente"}},
                           DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha,
                           QStringLiteral("Hasta Fecha"));
}

void TfPEDILCNF::Listar()
{
    // Makes no check of its own and expects texts that DatosCorrectos has accepted.
    TSeleccionConfirmacion s;
    s.DesdeRegistro = Entero(DesdeRegistro);
    s.HastaRegistro = Entero(HastaRegistro);
    s.DesdeCliente = Entero(DesdeCliente);
    s.HastaCliente = Entero(HastaCliente);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.ExcluirLineasAnuladas = ExcluirLineasAnuladas->Checked();
    s.Valorada = ListarConfirmacionesValoradas->Checked();
    s.SoloPendientes = ListarSoloArticulosPdtes->Checked();
    // Matches the "PDF:" prefix that ImprimirPedidoPDF puts before the path.
    s.SalidaPDF = ImpresoraIncondicional.startsWith(QLatin1String("PDF"));

    ListarDocumentos<TConfirmacionPedidos, TFilasConfirmacion>(s, QStringLiteral("NumeroRegistro"));
}
