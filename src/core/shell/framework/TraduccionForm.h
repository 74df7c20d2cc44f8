#pragma once
// Translation of a window's texts. The windows are designed in Spanish; with an interface
// language the texts of the window's components pass through the central data module's
// message translation, which uses the Spanish text itself as the key.

#include <QString>

class QObject;

// Translates the caption of the window into Idioma (empty: the interface language given at
// start; nothing happens when both are empty), then the captions, hints and report titles of
// its components, the titles of grid columns, list-view column captions and the items of data
// radio groups into the interface language.
void SetInternacionalizacion(QObject* Componente, const QString& Idioma = {});
