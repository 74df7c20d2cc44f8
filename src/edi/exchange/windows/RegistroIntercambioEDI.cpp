#include "edi/exchange/windows/RegistroIntercambioEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/exchange/windows/TfODETCZNE.h"
#include "edi/messages/TMDOdette.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"

void RegistrarIntercambioEDI()
{
    // "Consulta de Posibles Relaciones con Clientes y Proveedores en Varo Zud Ididuzuv", from the
    // additional menu.
    RegistrarClaseVentana<TfODETCZNE>(QStringLiteral("TfODETCZNE"));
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
}
