#include "edi/exchange/windows/RegistroIntercambioEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/exchange/GeneradorFacturae.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/exchange/windows/TfODETCZNE.h"
#include "edi/messages/TMDOdette.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "sales/orders/windows/TfPEDIPEDI.h"

namespace
{
// A received file through one of the exchange's imports, as a new document of the next free
// number; what the import has to say is shown once it ends.
int ImportarZoveNet(const QString& Fichero, int (TIntercambioOdette::*Importar)(const QString&, int, QString&))
{
    TMDOdette* odette = MDOdette();
    if (!odette)
        return 0;
    TIntercambioOdette intercambio(odette);
    QString mensajes;
    const int numero = (intercambio.*Importar)(Fichero, 0, mensajes);
    if (!mensajes.isEmpty())
        MensajeAviso(mensajes.trimmed());
    return numero;
}
} // namespace

void RegistrarIntercambioEDI()
{
    // "Consulta de Posibles Relaciones con Clientes y Proveedores en Varo Zud Ididuzuv", from the
    // additional menu.
    RegistrarClaseVentana<TfODETCZNE>(QStringLiteral("TfODETCZNE"));
    // The receipt or order made, 0 when none; what the import has to say is shown once it ends.
    TfCCOMRECE::ImportarAlbaranZoveNet() = [](const QString& Fichero) {
        return ImportarZoveNet(Fichero, &TIntercambioOdette::ImportarAlbaranZoveNet);
    };
    TfPEDIPEDI::ImportarPedidoZoveNet() = [](const QString& Fichero) {
        return ImportarZoveNet(Fichero, &TIntercambioOdette::ImportarPedidoZoveNet);
    };
    // The e-invoice where the caller says (the invoice window asks for the file first), or
    // under the proposed name when no file is given (the e-mailing has no screen).
    TMDFacturacion::ZoveNet().GenerarFacturae = [](int NumeroFactura, const TMDFacturacion::TDatosFacturae& Datos) {
        TMDOdette* odette = MDOdette();
        if (!odette)
            return QString();
        TGeneradorFacturae generador(odette);
        return generador.GenerarFacturae(NumeroFactura, Datos);
    };
}
