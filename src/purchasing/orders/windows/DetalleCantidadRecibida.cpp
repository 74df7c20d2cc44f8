/*
 * Takes the title, columns, totals and statement of one order line's receipts from TMDCompras and
 * hands them to the list viewer, with a replaceable function deciding how it is shown.
 */
#include "purchasing/orders/windows/DetalleCantidadRecibida.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVDET.h"
#include "purchasing/orders/TMDCompras.h"

std::function<void(TfGENEVDET*)>& MostrarDetalleCantidadRecibida()
{
    // The static is returned by reference, so a function assigned to it stays in force for later
    // calls.
    static std::function<void(TfGENEVDET*)> mostrar = [](TfGENEVDET* Visor) { Visor->ShowModal(); };
    return mostrar;
}

bool VerDetalleCantidadRecibida(TSqlConnection& Conexion, int NumeroPedido, int Linea)
{
    const TMDCompras::TDetalleRecepciones d = TMDCompras::DetalleCantidadRecibida(NumeroPedido, Linea);
    if (TfGENEVDET::VerConsulta(&Conexion, d.Titulo, d.Columnas, d.CamposTotalizadores, d.Sql, d.Parametros,
                                MostrarDetalleCantidadRecibida()))
        return true;
    MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!"));
    return false;
}
