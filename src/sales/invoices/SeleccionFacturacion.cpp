/*
 * Holds what the batch-invoicing windows share: the single selection record, the way into the
 * invoice listing, and two checks whose false result means the caller has to stop. The checks tell
 * the user the reason themselves, so a caller needs no message of its own.
 */
#include "sales/invoices/SeleccionFacturacion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "platform/ui/Form.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/invoices/SeleccionListadoFacturas.h"

bool TSeleccionFacturacion::EsFechaElegida(const QString& Texto)
{
    return Texto == QLatin1String("Fecha Albaran") || Texto == QLatin1String("Fecha Ultimo Albaran") ||
           Texto == QLatin1String("Fecha Primer Albaran");
}

TSeleccionFacturacion& SeleccionFacturacion()
{
    static TSeleccionFacturacion seleccion;
    return seleccion;
}

void AbrirListadoFacturas(const TSeleccionListadoFacturas& Seleccion)
{
    // The reset comes first so that nothing from an earlier driver survives. Both steps precede
    // CrearVentana because the listing copies the record while it is being created.
    InicializarFiltrosListadoFacturas();
    SeleccionListadoFacturas() = Seleccion;
    if (!ModuloDatos || !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Listado de Facturas")))
        return;
    if (TForm* listado = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfFACTLFAC"))) {
        listado->setObjectName(QStringLiteral("fFACTLFAC"));
        listado->show();
    }
}

bool AceptarInformeValidacion(const QString& Lineas, const QString& Titulo)
{
    if (Lineas.isEmpty())
        return true;
    VerDetalleListaErrores(Lineas, Titulo);
    if (Lineas.contains(QLatin1String("$Error$")))
        return false;
    // Errors were ruled out above, so a report with neither mark is only shown and the process
    // goes on; warnings need an answer.
    if (!Lineas.contains(QLatin1String("$Warning$")))
        return true;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Desea continuar con el proceso en cualquier caso?"), QStringLiteral("NO"), respuesta);
    return respuesta != QLatin1String("NO");
}

bool PruebaFirmaFacturacion()
{
    const QString motivo = ServiciosTributariosVentasPrograma()->ComprobarCertificadoFirma();
    // An empty reason means that the test signature worked.
    if (motivo.isEmpty())
        return true;
    MensajeAviso(QStringLiteral("¡No es posible firmar con el certificado configurado! Motivo: ") + motivo);
    return false;
}
