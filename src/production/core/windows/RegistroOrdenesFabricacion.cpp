/*
 * Registers three window classes under their names. Openers look them up by that text, so changing
 * one here means changing it wherever it is asked for.
 */
#include "production/core/windows/RegistroOrdenesFabricacion.h"

#include "core/shell/framework/RegistroClases.h"
#include "production/core/windows/TfPRODCDIS.h"
#include "production/core/windows/TfPRODOFOP.h"
#include "production/core/windows/TfPRODORDE.h"

void RegistrarOrdenesFabricacion()
{
    RegistrarClaseVentana<TfPRODORDE>(QStringLiteral("TfPRODORDE"));
    RegistrarClaseVentana<TfPRODCDIS>(QStringLiteral("TfPRODCDIS"));
    RegistrarClaseVentana<TfPRODOFOP>(QStringLiteral("TfPRODOFOP"));
}
