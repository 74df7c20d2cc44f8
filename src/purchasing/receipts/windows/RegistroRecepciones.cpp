/*
 * Enters the seven receipt-side window classes in the program's class register, each under its own
 * class name as text. Other windows open them by that text, as the receipts query does with
 * "TfCCOMRECE", so a changed name must be changed there too.
 */
#include "purchasing/receipts/windows/RegistroRecepciones.h"

#include "core/shell/framework/RegistroClases.h"
#include "purchasing/receipts/windows/TfCCOMCREC.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "purchasing/receipts/windows/TfCCOMLETI.h"
#include "purchasing/receipts/windows/TfCCOMLDRE.h"
#include "purchasing/receipts/windows/TfCCOMHFAC.h"
#include "purchasing/receipts/windows/TfCCOMVENC.h"
#include "purchasing/receipts/windows/TfCCOMLFAC.h"

void RegistrarRecepciones()
{
    RegistrarClaseVentana<TfCCOMRECE>(QStringLiteral("TfCCOMRECE"));
    RegistrarClaseVentana<TfCCOMLETI>(QStringLiteral("TfCCOMLETI"));
    RegistrarClaseVentana<TfCCOMLDRE>(QStringLiteral("TfCCOMLDRE"));
    RegistrarClaseVentana<TfCCOMHFAC>(QStringLiteral("TfCCOMHFAC"));
    RegistrarClaseVentana<TfCCOMVENC>(QStringLiteral("TfCCOMVENC"));
    RegistrarClaseVentana<TfCCOMLFAC>(QStringLiteral("TfCCOMLFAC"));
    RegistrarClaseVentana<TfCCOMCREC>(QStringLiteral("TfCCOMCREC"));
}
