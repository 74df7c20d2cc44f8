#pragma once
// The one explicit list of the program's areas. Each area folder has one registration
// function that enters its windows and data modules into the class registry by class name;
// the program calls them all here before the main window opens. Registration is explicit
// because an object file of a static library that nothing references is dropped by the
// linker, and a self-registering static initialiser in it with it.

void RegistrarAreas();
