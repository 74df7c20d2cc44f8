/*
 * Ties seven window class names to their types, so that code holding only the text can ask the
 * registry whether a window exists and create it. It has to run before TfALMAARTI is built, whose
 * enquiry list keeps only registered classes.
 */
#include "stock/windows/RegistroVentanasAlmacen.h"

#include "core/shell/framework/RegistroClases.h"
#include "stock/windows/TfALMAARTI.h"
#include "stock/windows/TfALMACEXI.h"
#include "stock/windows/TfALMALDMO.h"
#include "stock/windows/TfALMALFAR.h"
#include "stock/windows/TfALMAMOVI.h"
#include "stock/windows/TfALMAPARA.h"
#include "stock/windows/TfALMASART.h"

void RegistrarVentanasAlmacen()
{
    RegistrarClaseVentana<TfALMAPARA>(QStringLiteral("TfALMAPARA"));
    RegistrarClaseVentana<TfALMAARTI>(QStringLiteral("TfALMAARTI"));
    RegistrarClaseVentana<TfALMAMOVI>(QStringLiteral("TfALMAMOVI"));
    RegistrarClaseVentana<TfALMACEXI>(QStringLiteral("TfALMACEXI"));
    RegistrarClaseVentana<TfALMASART>(QStringLiteral("TfALMASART"));
    RegistrarClaseVentana<TfALMALDMO>(QStringLiteral("TfALMALDMO"));
    RegistrarClaseVentana<TfALMALFAR>(QStringLiteral("TfALMALFAR"));
}
