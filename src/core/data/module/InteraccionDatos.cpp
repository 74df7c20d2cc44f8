#include "core/data/module/InteraccionDatos.h"

TInteraccionDatos& InteraccionDatos()
{
    static TInteraccionDatos interaccion;
    return interaccion;
}

TEsperaDatos::TEsperaDatos()
{
    const TInteraccionDatos& i = InteraccionDatos();
    m_activa = i.IniciarEspera && i.TerminarEspera;
    if (m_activa)
        i.IniciarEspera();
}

TEsperaDatos::~TEsperaDatos()
{
    if (m_activa)
        InteraccionDatos().TerminarEspera();
}

TRegistroIncidencia& RegistroIncidencia()
{
    static TRegistroIncidencia registro;
    return registro;
}

void EstablecerRegistroIncidencia(TRegistroIncidencia registro)
{
    RegistroIncidencia() = std::move(registro);
}
