#pragma once
// The data folder the tests read table definitions from: the program's data/ with the areas'
// tables files in its folder "areas", as the build installs them beside the program (a table an
// area owns is defined in that area's file, not in DATABASE.TXT).

#include <QString>

QString CarpetaDefinicionesPrueba();
