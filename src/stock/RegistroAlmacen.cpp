#include "stock/RegistroAlmacen.h"

#include "core/shell/framework/RegistroClases.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "stock/TMDAlmacenExt.h"
#include "stock/TfALMAARTI.h"
#include "stock/TfALMACEXI.h"
#include "stock/TfALMALDMO.h"
#include "stock/TfALMALFAR.h"
#include "stock/TfALMAMOVI.h"
#include "stock/TfALMAPARA.h"
#include "stock/TfALMASART.h"

void RegistrarAlmacen()
{
    RegistrarObjetosServidorAlmacen();
    auto& registro = TRegistroClases::Instance();
    registro.RegistrarModulo(QStringLiteral("TMDAlmacen"),
                             [](QObject* Owner) { return new TMDAlmacen(Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDAlmacenExt"),
                             [](QObject* Owner) { return new TMDAlmacenExt(Owner); });
    RegistrarClaseVentana<TfALMAPARA>(QStringLiteral("TfALMAPARA"));
    RegistrarClaseVentana<TfALMAARTI>(QStringLiteral("TfALMAARTI"));
    RegistrarClaseVentana<TfALMAMOVI>(QStringLiteral("TfALMAMOVI"));
    RegistrarClaseVentana<TfALMACEXI>(QStringLiteral("TfALMACEXI"));
    RegistrarClaseVentana<TfALMASART>(QStringLiteral("TfALMASART"));
    RegistrarClaseVentana<TfALMALDMO>(QStringLiteral("TfALMALDMO"));
    RegistrarClaseVentana<TfALMALFAR>(QStringLiteral("TfALMALFAR"));
}
