/*
 * Holds the program's single set of production hooks, built on first use.
 */
#include "sales/orders/ServicioProduccion.h"

TServicioProduccion& ServicioProduccion() {
    static TServicioProduccion servicio;
    return servicio;
}
