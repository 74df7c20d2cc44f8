#pragma once
// Opening a file or folder with the desktop's default application: "xdg-open" is started with
// the path as its single argument (no shell reads it, so blanks, quotes and "&" are plain
// characters of the name).
#include <QString>

// False when the path is empty or the opener could not be started.
bool AbrirConAplicacionPorDefecto(const QString& Ruta);
