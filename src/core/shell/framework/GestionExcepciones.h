#pragma once
// The handler of every exception that no code caught: turns the English texts of the database
// layer, the dataset components and the runtime into Spanish messages, sorts each into a group
// ("Advertencia", "Error", "IGNORAR"), shows it accordingly and records an incident for errors
// (for every exception when the capture level "NivelCapturaIncidencias" is "Maximo").

// Incidents are recorded through the sink of the data layer (EstablecerRegistroIncidencia).
#include "core/data/module/InteraccionDatos.h"

#include <QString>
#include <functional>

struct TTraduccionExcepcion {
    QString Traduccion;
    QString Grupo; // "Advertencia", "Error" or "IGNORAR"
};

// The translation and group of one exception text.
TTraduccionExcepcion TraducirExcepcion(const QString& Texto);

// What the handler knows of the object that raised the exception.
struct TOrigenExcepcion {
    QString Nombre;                      // recorded as the incident's origin
    bool EsRejilla = false;              // raised by a data grid
    std::function<void()> CerrarVentana; // closes the window that owns the grid
};

void GestionExcepciones(const TOrigenExcepcion& Origen, const QString& Texto);

// Makes this handler the one of the exceptions that reach the event loop, with one difference:
// such an exception is shown as a warning, never as an error that ends the program (the user's
// window, and what it holds, stays). Exceptions the translation ignores show nothing.
void InstalarGestionExcepciones();
