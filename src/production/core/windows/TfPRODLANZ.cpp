/*
 * Merges the form's progress switch into a launch request, gives the request to TLanzamientoOrden
 * and returns its outcome through the output parameters.
 */
#include "production/core/windows/TfPRODLANZ.h"

#include "production/core/TMDProduccion.h"

TfPRODLANZ::TfPRODLANZ(QWidget* Padre) : TForm(Padre)
{
    setObjectName(QStringLiteral("fPRODLANZ"));
}

bool TfPRODLANZ::LanzamientoOrden(TPeticionLanzamiento Peticion, int& NuevoNumeroOrden, QString* Motivo)
{
    NuevoNumeroOrden = 0;
    TMDProduccion* produccion = MDProduccion();
    if (!produccion) {
        if (Motivo)
            *Motivo = QStringLiteral("¡ No se ha podido lanzar la orden !");
        return false;
    }
    // Either side can ask for no progress window; a false switch does not cancel a true already in
    // the request.
    Peticion.SinMensajeProgreso = Peticion.SinMensajeProgreso || LanzamientoOrdenSinMensajeProgreso;
    const TResultadoLanzamiento r = TLanzamientoOrden(*produccion).Lanzar(Peticion);
    NuevoNumeroOrden = r.NuevoNumeroOrden;
    if (Motivo)
        *Motivo = r.Motivo;
    return r.Lanzada;
}
