/*
 * Registers the quote and visit window classes under their class names, so that the framework can
 * create them from the name alone, and connects the quote data module with the PDF printing of one
 * of those windows. It has to run before a window is asked for by name.
 */
#include "sales/quotes/windows/RegistroVentanasOfertas.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/quotes/TMDOfertas.h"
#include "sales/quotes/windows/TfOCLICOFE.h"
#include "sales/quotes/windows/TfOCLIDOFE.h"
#include "sales/quotes/windows/TfOCLIEOFE.h"
#include "sales/quotes/windows/TfOCLILDOF.h"
#include "sales/quotes/windows/TfOCLIMARG.h"
#include "sales/quotes/windows/TfOCLIMAUX.h"
#include "sales/quotes/windows/TfOCLIMDEN.h"
#include "sales/quotes/windows/TfOCLIOFER.h"
#include "sales/quotes/windows/TfOCLIPARA.h"
#include "sales/quotes/windows/TfOCLISOFE.h"
#include "sales/quotes/windows/TfOCLICVIS.h"
#include "sales/quotes/windows/TfOCLILVIS.h"
#include "sales/quotes/windows/TfOCLIVISI.h"
#include "sales/quotes/windows/TfOCLILOFE.h"
#include "sales/quotes/windows/TfOCLILVRE.h"

// The name must match the class exactly, since the text is what a window is later looked up by; a
// window added to the folder needs its line here.
void RegistrarVentanasOfertas()
{
    RegistrarClaseVentana<TfOCLIOFER>(QStringLiteral("TfOCLIOFER"));
    RegistrarClaseVentana<TfOCLIMAUX>(QStringLiteral("TfOCLIMAUX"));
    RegistrarClaseVentana<TfOCLIDOFE>(QStringLiteral("TfOCLIDOFE"));
    RegistrarClaseVentana<TfOCLICOFE>(QStringLiteral("TfOCLICOFE"));
    RegistrarClaseVentana<TfOCLILDOF>(QStringLiteral("TfOCLILDOF"));
    RegistrarClaseVentana<TfOCLIMDEN>(QStringLiteral("TfOCLIMDEN"));
    RegistrarClaseVentana<TfOCLIMARG>(QStringLiteral("TfOCLIMARG"));
    RegistrarClaseVentana<TfOCLISOFE>(QStringLiteral("TfOCLISOFE"));
    RegistrarClaseVentana<TfOCLIEOFE>(QStringLiteral("TfOCLIEOFE"));
    RegistrarClaseVentana<TfOCLIPARA>(QStringLiteral("TfOCLIPARA"));
    // The accessor hands back the hook itself, which is filled here; until this line has run,
    // TMDOfertas does not have this window's PDF printing.
    TMDOfertas::ListadoOfertaPDF() = &TfOCLILDOF::ImprimirOfertaPDF;
    RegistrarClaseVentana<TfOCLIVISI>(QStringLiteral("TfOCLIVISI"));
    RegistrarClaseVentana<TfOCLICVIS>(QStringLiteral("TfOCLICVIS"));
    RegistrarClaseVentana<TfOCLILVIS>(QStringLiteral("TfOCLILVIS"));
    RegistrarClaseVentana<TfOCLILOFE>(QStringLiteral("TfOCLILOFE"));
    RegistrarClaseVentana<TfOCLILVRE>(QStringLiteral("TfOCLILVRE"));
}
