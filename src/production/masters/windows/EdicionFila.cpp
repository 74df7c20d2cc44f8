#include "production/masters/windows/EdicionFila.h"

#include "core/data/components/TXOQTable.h"

#include <exception>

bool PonerFilaEnEdicion(TXOQTable* Tabla)
{
    if (!Tabla || !Tabla->Active() || Tabla->IsEmpty())
        return false;
    try {
        if (Tabla->State() == dsBrowse)
            Tabla->Edit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
