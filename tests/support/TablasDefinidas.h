#pragma once
// Tables of the program's definitions (data/DATABASE.TXT and the areas' tables files,
// support/DefinicionesPrueba.h) created for a test on the connection given.
#include "core/data/module/CreacionBaseDatos.h"
#include "support/DefinicionesPrueba.h"

#include <gtest/gtest.h>
#include "support/ReservaTablas.h"

inline void CrearTablasDefinidas(TSqlConnection& conexion, const QStringList& tablas)
{
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
    opciones.SinPrimeraEmpresa = true;
    for (QString tabla : tablas)
        ASSERT_TRUE(CrearTablaDefinida(tabla, conexion, opciones)) << qPrintable(tabla);
}
