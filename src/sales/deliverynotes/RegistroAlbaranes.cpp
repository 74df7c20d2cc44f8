/*
 * Ties each window class of the delivery-note area to its name as text through
 * RegistrarClaseVentana, so that a window can be asked for by that name alone. In the same pass it
 * fills two links: the ListadoAlbaranPDF() slot of the billing module receives the PDF printing
 * function of TfFACTLALB, and InstalarServiciosFacturacionCliente installs the customer billing
 * services. RegistrarAlbaranes has to run before the first of those names is looked up.
 */
#include "sales/deliverynotes/RegistroAlbaranes.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/deliverynotes/ServiciosFacturacionClienteVentas.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfFACTECLA.h"
#include "sales/deliverynotes/TfFACTLALB.h"
#include "sales/deliverynotes/TfFACTLEEN.h"
#include "sales/deliverynotes/TfFACTDALB.h"
#include "sales/deliverynotes/TfFACTEENV.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/deliverynotes/TfFACTLPAQ.h"
#include "sales/deliverynotes/TfFACTEMPA.h"
#include "sales/deliverynotes/TfFACTLETQ.h"
#include "sales/deliverynotes/TfFACTFDCA.h"

void RegistrarAlbaranes()
{
    RegistrarClaseVentana<TfFACTALBA>(QStringLiteral("TfFACTALBA"));
    RegistrarClaseVentana<TfFACTECLA>(QStringLiteral("TfFACTECLA"));
    RegistrarClaseVentana<TfFACTLALB>(QStringLiteral("TfFACTLALB"));
    TMDFacturacion::ListadoAlbaranPDF() = &TfFACTLALB::ImprimirAlbaranPDF;
    RegistrarClaseVentana<TfFACTLEEN>(QStringLiteral("TfFACTLEEN"));
    RegistrarClaseVentana<TfFACTEENV>(QStringLiteral("TfFACTEENV"));
    RegistrarClaseVentana<TfFACTDALB>(QStringLiteral("TfFACTDALB"));
    RegistrarClaseVentana<TfFACTLPAQ>(QStringLiteral("TfFACTLPAQ"));
    RegistrarClaseVentana<TfFACTEMPA>(QStringLiteral("TfFACTEMPA"));
    RegistrarClaseVentana<TfFACTLETQ>(QStringLiteral("TfFACTLETQ"));
    InstalarServiciosFacturacionCliente();
    RegistrarClaseVentana<TfFACTFDCA>(QStringLiteral("TfFACTFDCA"));
}
