/*
 * Prints supplier invoices chosen by ranges of number, supplier and date: Listar turns the typed
 * texts into a TRangoFacturasCompras and passes it to ListarRecorrido with a
 * TListadoFacturasCompras. AbrirParaFactura opens the window on one invoice by writing into its
 * controls once the constructor has set the defaults, so no static preset is involved.
 * DatosCorrectos tests the same supplier and date texts that Listar converts.
 */
#include "purchasing/receipts/windows/TfCCOMLFAC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "purchasing/receipts/ListadoFacturasCompras.h"

#include <QRegularExpression>

namespace
{
// The customary "last" invoice number, a run of z's, stands for no upper bound: numbers with
// other characters would otherwise fall after it.
QString HastaAbierto(const QString& Hasta)
{
    static const QRegularExpression zetas(QStringLiteral("^[zZ]+$"));
    // Trimmed before matching: "zzzzzzzzzz" gives an empty bound, while "z10" comes back as typed.
    return zetas.match(Hasta.trimmed()).hasMatch() ? QString() : Hasta;
}
} // namespace

TfCCOMLFAC::TfCCOMLFAC(QWidget* parent)
    : TfListadoDocumentoCompra(parent, QStringLiteral("fCCOMLFAC"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    // Two digits with a leading zero: 2007 gives "07", and the default range runs from 1/1/07 to
    // 31/12/07.
    const QString anio = QString::number(Reloj::Hoy().year() % 100).rightJustified(2, QLatin1Char('0'));
    // Invoice numbers as long as the printed column.
    edit(DesdeFactura, "DesdeFactura", QStringLiteral("Desde Factura"), QString(), 20);
    // These z's are what HastaAbierto reads as no upper bound, so the untouched defaults do not
    // limit the invoice number.
    edit(HastaFactura, "HastaFactura", QStringLiteral("Hasta Factura"), QStringLiteral("zzzzzzzzzz"), 20);
    edit(DesdeProveedor, "DesdeProveedor", QStringLiteral("Desde Proveedor"), QStringLiteral("0"), 9);
    edit(HastaProveedor, "HastaProveedor", QStringLiteral("Hasta Proveedor"), QStringLiteral("999999999"), 9);
    edit(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), QStringLiteral("1/1/") + anio, 10);
    edit(HastaFecha, "HastaFecha", QStringLiteral("Hasta Fecha"), QStringLiteral("31/12/") + anio, 10);
    CargarFormatos(fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr,
                   TListadoFacturasCompras::kTipoDocumento);
    Completar(true);
}

TfCCOMLFAC* TfCCOMLFAC::AbrirParaFactura(const QString& NumeroFactura, int Proveedor, const QDate& Desde,
                                         const QDate& Hasta)
{
    // An empty number or a refused right gives null, so callers must be ready for no window.
    if (NumeroFactura.isEmpty() ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Titulo())))
        return nullptr;
    auto* ventana = new TfCCOMLFAC();
    // Replaces the defaults written by the constructor. Two suppliers can use the same invoice
    // number, which is why the supplier range is narrowed as well.
    ventana->DesdeFactura->SetText(NumeroFactura);
    ventana->HastaFactura->SetText(NumeroFactura);
    ventana->DesdeProveedor->SetText(QString::number(Proveedor));
    ventana->HastaProveedor->SetText(QString::number(Proveedor));
    ventana->DesdeFecha->SetText(Desde.toString(QStringLiteral("dd/MM/yyyy")));
    ventana->HastaFecha->SetText(Hasta.toString(QStringLiteral("dd/MM/yyyy")));
    ventana->show();
    return ventana;
}

// The format, then the ranges in order, stopping at the first fault.
bool TfCCOMLFAC::DatosCorrectos()
{
    // The && chain skips the remaining tests after the first failure. Invoice numbers are free
    // text and have no test here.
    return TfListadoDocumentoCompra::DatosCorrectos() &&
           EsEnteroValido(DesdeProveedor->Text(), QStringLiteral("Desde Proveedor")) &&
           EsEnteroValido(HastaProveedor->Text(), QStringLiteral("Hasta Proveedor")) &&
           EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) &&
           EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha"));
}

void TfCCOMLFAC::Listar()
{
    if (!Conexion())
        return;
    TRangoFacturasCompras rango;
    rango.DesdeFactura = DesdeFactura->Text();
    // The upper bound alone goes through HastaAbierto; the lower one is used as typed, and its
    // default is empty.
    rango.HastaFactura = HastaAbierto(HastaFactura->Text());
    rutinas::LeerEntero(DesdeProveedor->Text(), rango.DesdeProveedor);
    rutinas::LeerEntero(HastaProveedor->Text(), rango.HastaProveedor);
    LeerFechas(DesdeFecha, HastaFecha, rango.DesdeFecha, rango.HastaFecha);
    TListadoFacturasCompras listado(*Conexion());
    ListarRecorrido(listado, rango);
}
