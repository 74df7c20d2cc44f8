#pragma once
// Opening another area's window on one record ("Acceso al Maestro...", "Acceso al Documento
// Indicado"): a new window every time, shown only when it found the record.

#include <QString>
#include <QVariantList>

class QWidget;
class TForm;

// A new window of the class, its Table1 positioned by Clave; nullptr when the class is not in
// the program, the user may not open Programa (the check tells the user) or the window does not
// find the record (the window is closed again).
TForm* AbrirVentanaEnRegistro(const QString& Clase, const QString& Programa, const QVariantList& Clave,
                              QWidget* Padre = nullptr);
