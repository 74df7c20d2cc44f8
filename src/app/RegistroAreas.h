#pragma once
// The registration of the program's windows and data modules. Each area declares, in its
// folder's CMakeLists.txt, the functions that enter its windows and data modules into the class
// registry by class name; the program calls them all here before the main window opens, for
// the areas of the one list TARVELO_AREAS (src/CMakeLists.txt). Registration is explicit
// because an object file of a static library that nothing references is dropped by the
// linker, and a self-registering static initialiser in it with it.

void RegistrarAreas();
