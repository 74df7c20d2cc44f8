/*
 * Offers the selection form for web basket confirmations and hands the chosen ranges to the shared
 * document run. The constructor fills the edits with defaults, replaces them with the caller's
 * preset if there is one, and opens the listing last. DatosCorrectos checks the same edits that
 * Listar later converts, so a new range has to be added to both.
 */
#include "sales/orders/windows/TfPEDILCNW.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/orders/ConfirmacionPedidosWeb.h"
#include "stock/TMDAlmacen.h"

namespace
{
const QString kFechaConfirmacionWeb = QStringLiteral("dd/MM/yyyy");
} // namespace

TfPEDILCNW::TfPEDILCNW(QWidget* parent, const TOpcionesConfirmacionPedidosWeb& Opciones,
                       TMDAlmacen* Almacen)
    : TfListadoDocumento(parent, QStringLiteral("fPEDILCNW"), Titulo(), Almacen)
{
    CrearFormatoImpreso();
    // The default years are written with the digits of the year in the century ("5" in 2005),
    // which the date check reads as this century's.
    const QString anio = QString::number(Reloj::Hoy().year() % 100);
    const TCamposRango rango = Rango();
    rango(DesdeRegistro, "DesdeRegistro", QStringLiteral("Desde Registro"), QStringLiteral("0"), 9);
    rango(HastaRegistro, "HastaRegistro", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    // In 2012 this box starts as 01/01/12, while a preset writes 01/01/2012, so the date check
    // meets both forms.
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), QStringLiteral("01/01/") + anio,
          10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/") + anio, 10);
    Opcion(ListarConfirmacionesValoradas, "ListarConfirmacionesValoradas",
           QStringLiteral("Listar Confirmaciones Valoradas"), true);
    if (ModuloAlmacen())
        CargarFormatos(&ModuloAlmacen()->Conexion(), QStringLiteral("Cesta"));
    // One bound other than 0 is enough to apply the preset, and it then replaces the customer and
    // date defaults as well. A caller that sets the basket range alone would leave customers 0 to
    // 0 and both dates blank.
    if (Opciones.DesdeRegistro != 0 || Opciones.HastaRegistro != 0) {
        DesdeRegistro->SetText(QString::number(Opciones.DesdeRegistro));
        HastaRegistro->SetText(QString::number(Opciones.HastaRegistro));
        DesdeCliente->SetText(QString::number(Opciones.DesdeCliente));
        HastaCliente->SetText(QString::number(Opciones.HastaCliente));
        DesdeFecha->SetText(Opciones.DesdeFecha.toString(kFechaConfirmacionWeb));
        HastaFecha->SetText(Opciones.HastaFecha.toString(kFechaConfirmacionWeb));
    }
    // The options carry no forced output, so the window's own ImpresoraIncondicional is passed on.
    // The call stays last because a direct print needs the edits filled.
    AbrirListado(ImpresoraIncondicional, Opciones.ImpresionDirecta);
}

TfPEDILCNW::~TfPEDILCNW() = default;

bool TfPEDILCNW::DatosCorrectos()
{
    // The upper edits are labelled just "Hasta" on the form, so full names are given here to tell
    // them apart.
    return RangosCorrectos({{DesdeRegistro, "Desde Pedido"},
                            {HastaRegistro, "Hasta Pedido"},
                            {DesdeCliente, "Desde Cliente"},
                            {HastaCliente, "Hasta Cliente"}},
                           DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha,
                           QStringLiteral("Hasta Fecha"));
}

void TfPEDILCNW::Listar()
{
    // The texts are converted without further checks, so they must have passed DatosCorrectos.
    TSeleccionConfirmacionWeb s;
    s.DesdeRegistro = Entero(DesdeRegistro);
    s.HastaRegistro = Entero(HastaRegistro);
    s.DesdeCliente = Entero(DesdeCliente);
    s.HastaCliente = Entero(HastaCliente);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.Valorada = ListarConfirmacionesValoradas->Checked();

    ListarDocumentos<TConfirmacionPedidosWeb, TFilasConfirmacionWeb>(
        s, QStringLiteral("NumeroRegistro"));
}
