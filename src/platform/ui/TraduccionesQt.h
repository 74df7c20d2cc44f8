#pragma once
// Qt's own texts in Spanish: the buttons and labels of the file, print and colour dialogs and of
// the standard context menus come from Qt's translation catalogues, which must be installed into
// the application before the first window is built.

class QCoreApplication;
class QString;

// Loads Qt's Spanish catalogue ("qtbase_es") from Qt's translations folder, else from the
// folder "translations" beside the program, and installs it into the application. False (and
// nothing installed) when no catalogue is found: the dialogs then keep Qt's English texts.
bool InstalarTraduccionesQt(QCoreApplication& Aplicacion);

// The folder of the catalogue that InstalarTraduccionesQt would load; empty when none is found.
QString CarpetaTraduccionesQt();
