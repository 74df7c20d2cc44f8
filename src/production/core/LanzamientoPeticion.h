#pragma once
// A manufacturing order launched for a document line without a window (the quotes' launch):
// the line's data checked as the launch dialog checks an imported order line (the article and
// the customer must exist, a serial-numbered article gets its range or "Auto", an empty route
// is the first route in force of the line's version), then launched with the production
// parameters' launch type and structure changes, the route's documents copied, no progress
// window and no follow-up questions.

struct TPeticionOrdenFabricacion;
struct TRespuestaOrdenFabricacion;
class TMDProduccion;

TRespuestaOrdenFabricacion LanzarOrdenPeticion(TMDProduccion& Produccion, const TPeticionOrdenFabricacion& Peticion);
