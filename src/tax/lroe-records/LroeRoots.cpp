// Root functions of the LROE bindings: requests are created, answers loaded from their file.

#include "tax/lroe-records/LroeCapitulo11.h"
#include "tax/lroe-records/LroeCapitulo12.h"
#include "tax/lroe-records/LroeConsulta.h"

// Each expands inside its binding's namespace, whose RootTag and Namespace it binds.
#define TV_LROE_NEW(Root)                                                                          \
    TXML##Root New##Root()                                                                         \
    {                                                                                              \
        return ::xmlbind::NewRoot<TXML##Root>(RootTag, Namespace);                                 \
    }
// The pasted name must be the binding's type name without its TXML prefix: TV_LROE_LOAD(X) defines
// TXMLX LoadX(const QString& fileName). RootTag and Namespace are unqualified, so they resolve to
// the constants of the namespace around the expansion; expanded in another namespace, the same
// line would load the file against that binding's root.
#define TV_LROE_LOAD(Root)                                                                         \
    TXML##Root Load##Root(const QString& fileName)                                                 \
    {                                                                                              \
        return ::xmlbind::LoadRoot<TXML##Root>(fileName, RootTag, Namespace);                      \
    }

namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2
{
// Called by GetXML_CSG_240 through its alias Alta240.
TV_LROE_NEW(LROEPJ240FacturasEmitidasConSGAltaPeticion)
}
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2
{
// Called by GetXML_CSG_140. The namespace spells "Confactura" and the root "ConFactura"; C++ names
// are case sensitive, so keep each spelling as it stands.
TV_LROE_NEW(LROEPF140IngresosConFacturaConSGAltaPeticion)
}
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionPeticion_V1_0_0
{
// Called by GetXML_CSG_240_Anulada. A cancellation has a binding of its own, with its own root
// type, and is not a variant of the registration root.
TV_LROE_NEW(LROEPJ240FacturasEmitidasConSGAnulacionPeticion)
}
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionPeticion_V1_0_0
{
// Called by GetXML_CSG_140_Anulada.
TV_LROE_NEW(LROEPF140IngresosConFacturaConSGAnulacionPeticion)
}
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaRespuesta_V1_0_1
{
// An answer's namespace carries its own version: V1_0_1 here, while the matching request is
// V1_0_2. Moving one to a new version does not move the other.
TV_LROE_LOAD(LROEPJ240FacturasEmitidasConSGAltaRespuesta)
}
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaRespuesta_V1_0_2
{
TV_LROE_LOAD(LROEPF140IngresosConFacturaConSGAltaRespuesta)
}
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0
{
TV_LROE_LOAD(LROEPJ240FacturasEmitidasConSGAnulacionRespuesta)
}
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionRespuesta_V1_0_0
{
TV_LROE_LOAD(LROEPF140IngresosConFacturaConSGAnulacionRespuesta)
}
namespace LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1
{
// Chapter 1.2 pairs a request and an answer in the same way, and its namespaces differ from those
// of chapter 1.1 in the "1_2" and "SinSG" parts.
TV_LROE_NEW(LROEPJ240FacturasEmitidasSinSGAltaModifPeticion)
}
namespace LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifRespuesta_V1_0_1
{
TV_LROE_LOAD(LROEPJ240FacturasEmitidasSinSGAltaModifRespuesta)
}
namespace LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3
{
TV_LROE_NEW(LROEPF140IngresosConFacturaSinSGAltaModifPeticion)
}
namespace LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifRespuesta_V1_0_1
{
TV_LROE_LOAD(LROEPF140IngresosConFacturaSinSGAltaModifRespuesta)
}
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaPeticion_V1_0_0
{
// Queries follow the same split: the request is created empty here, and its answer is loaded from
// a file further down.
TV_LROE_NEW(LROEPJ240FacturasEmitidasConSGConsultaPeticion)
}
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaPeticion_V1_0_0
{
TV_LROE_NEW(LROEPF140IngresosConFacturaConSGConsultaPeticion)
}
namespace LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaRespuesta_V1_0_1
{
TV_LROE_LOAD(LROEPJ240FacturasEmitidasConSGConsultaRespuesta)
}
namespace LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaRespuesta_V1_0_1
{
TV_LROE_LOAD(LROEPF140IngresosConFacturaConSGConsultaRespuesta)
}
