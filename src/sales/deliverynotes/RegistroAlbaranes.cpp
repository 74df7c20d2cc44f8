#include "sales/deliverynotes/RegistroAlbaranes.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/deliverynotes/ServiciosFacturacionClienteVentas.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfFACTECLA.h"
#include "sales/deliverynotes/TfFACTLPAQ.h"

void RegistrarAlbaranes()
{
    RegistrarClaseVentana<TfFACTALBA>(QStringLiteral("TfFACTALBA"));
    RegistrarClaseVentana<TfFACTECLA>(QStringLiteral("TfFACTECLA"));
    RegistrarClaseVentana<TfFACTLPAQ>(QStringLiteral("TfFACTLPAQ"));
    InstalarServiciosFacturacionCliente();
}
