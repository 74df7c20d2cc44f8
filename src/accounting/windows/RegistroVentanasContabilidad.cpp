#include "accounting/windows/RegistroVentanasContabilidad.h"

#include "accounting/module/TMDContabilidad.h"
#include "accounting/windows/TfCONTIANA.h"
#include "accounting/windows/TfCONTPARA.h"
#include "accounting/windows/TfEFECENTI.h"
#include "accounting/windows/TfEFECLREC.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"

void RegistrarVentanasContabilidad()
{
    RegistrarClaseVentana<TfCONTPARA>(QStringLiteral("TfCONTPARA"));
    TMDContabilidad::ImpresionDocumentosRTF() = [](const QString& Documento) {
        return ModuloDatos && ModuloDatos->ImprimirDocumentoRTF(Documento);
    };
    RegistrarClaseVentana<TfCONTIANA>(QStringLiteral("TfCONTIANA"));
    // A posting that wants the user's distribution asks through this window.
    TMDContabilidad::PeticionRepartoAnalitica() = [](TRepartoAnalitica& Reparto) {
        TfCONTIANA ventana(Reparto);
        ventana.ShowModal();
    };
    RegistrarClaseVentana<TfEFECENTI>(QStringLiteral("TfEFECENTI"));
    RegistrarClaseVentana<TfEFECLREC>(QStringLiteral("TfEFECLREC"));
}
