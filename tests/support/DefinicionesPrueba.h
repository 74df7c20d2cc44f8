#pragma once
// The table definitions the tests create their tables from: the program's DATABASE.TXT with the
// areas' tables files beside it in "areas", as the build installs them beside the program (a
// table an area owns is defined in that area's file, not in DATABASE.TXT).

#include <QString>

QString CarpetaDefinicionesPrueba();
