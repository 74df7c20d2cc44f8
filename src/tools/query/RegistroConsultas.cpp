/*
 * Defines a registration function whose body is empty: calling it changes nothing.
 */
#include "tools/query/RegistroConsultas.h"

void RegistrarConsultas() {}
