#include "edi/exchange/windows/RegistroIntercambioEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/GeneradorFacturae.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"

void RegistrarIntercambioEDI()
{
    // The receipt made, 0 when none; what the import has to say is shown once it ends.
    TfCCOMRECE::ImportarAlbaranZoveNet() = [](const QString& Fichero) {
        TMDOdette* odette = MDOdette();
        if (!odette)
            return 0;
        TIntercambioOdette intercambio(odette);
        QString mensajes;
        const int numero = intercambio.ImportarAlbaranZoveNet(Fichero, 0, mensajes);
        if (!mensajes.isEmpty())
            MensajeAviso(mensajes.trimmed());
        return numero;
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
