#pragma once
// The list dialogs of the framework: moving lines between two lists (the favourites'
// configuration) and finding one option of a long list by typing part of it (the menu search).
// Both take a Name=Value parameter text: "Titulo=" and "Formato=" width,height.

#include <QString>
#include <QStringList>

class QWidget;

// Shows the list exchanger with "Titulo=", "TituloListaA=", "TituloListaB=" and "Formato="
// (width,height; the last size given when missing). On "Aceptar" the lists come back as the
// user left them and the answer is true; otherwise they are untouched.
bool IntercambiarListas(const QString& Parametros, QStringList& ListaA, QStringList& ListaB);

// Shows the option search with "Titulo=" and "Formato=" over the lines of Lista; the option
// chosen, or empty when cancelled or when nothing was selected.
QString BuscarYSeleccionarOpcion(const QString& Parametros, const QStringList& Lista);

// Reads "width,height" into the remembered size; a part that is not a number leaves its value.
void LeerTamanoDialogo(const QString& Formato, int& Ancho, int& Alto);

// The common placement of both dialogs when shown: the remembered size (the default for a value
// not set) at the base resolution, scaled to the interface, never taller than the main window's
// client area less 20 scaled pixels, centred on the main window and moved right past the side
// menu when there is one.
void ColocarDialogoLista(QWidget* Dialogo, int Ancho, int Alto, int AnchoDefecto, int AltoDefecto);
