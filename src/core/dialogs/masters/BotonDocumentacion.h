// The record windows' "Acceso a la Documentación Electrónica" button: it opens the record's
// attached documents, and its picture says whether the current record has any, so the user
// sees it before opening them.
#pragma once

class QPushButton;
class QWidget;
class TfMaestro;

// A button on the window's tool panel that runs the window's "&Documentación Electrónica..."
// command.
QPushButton* CrearBotonDocumentacion(TfMaestro& Ventana, QWidget* Panel);

// Sets the picture for the current record (property "ConDocumentos" says which one is shown);
// the button is off while there is no record to attach documents to.
void MostrarBotonDocumentacion(TfMaestro& Ventana, QPushButton* Boton);
