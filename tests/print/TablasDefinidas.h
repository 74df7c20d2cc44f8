#pragma once
// Tables of the program's definition file (data/DATABASE.TXT) created for a test.
#include "core/shell/framework/CreacionBaseDatos.h"

#include <gtest/gtest.h>

inline void CrearTablasDefinidas(TSqlConnection& conexion, const QStringList& tablas)
{
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
    for (QString tabla : tablas)
        ASSERT_TRUE(CreacionTablaOK(tabla, conexion, {}, -1, opciones)) << qPrintable(tabla);
}
