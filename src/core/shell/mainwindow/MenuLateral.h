#pragma once
// The side menu of the main window (interface mode "Lateral"): collapsible groups that mirror
// the main menu, a bar of the user's favourite programs and a small toolbar; and, in every mode,
// the menu search and the list of open windows under the window menu. The main menu stays the
// single source of truth: every entry runs its menu item's own click.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TMainMenu;
class TMenuItem;

// Two texts are the same ignoring case and accents.
bool TextosEquivalentes(const QString& A, const QString& B);
// The menu path of an item: its program title without "&".
QString RutaMenu(TMenuItem* Item);
// Every menu path below the top-level items (hidden items, separators, the window menu,
// "Salir", "Cambio de Empresa" and "Configuración Personal" left out), depth first.
QStringList RecopilarOpcionesMenu(TMenuItem* Raiz);
// The first item (depth first, an item before its children) whose path equals the text.
TMenuItem* BuscarElementoMenu(TMenuItem* Raiz, const QString& Ruta);
// Clicks that item; otherwise shows "No se ha encontrado la opción de menú " + the text.
bool EjecutarOpcionMenu(TMainMenu* Menu, const QString& Ruta);
// The menu search (Alt+F11): offers every path and runs the one chosen.
void pbBuscarOpcionMenu();
// The search-and-select dialog (Parametros "Titulo=", "Formato="; the list) -> the chosen line
// or "" (tests replace it).
std::function<QString(const QString& Parametros, const QStringList& Lista)>&
BuscarYSeleccionarOpcion();
// The list-exchange dialog of the favourites (tests replace it): true on OK, lists changed.
std::function<bool(const QString& Parametros, QStringList& ListaA, QStringList& ListaB)>&
IntercambiarListas();

// Favourites: section "<executable>_<company>" of the user setting "Favoritos".
QString SeccionFavoritos();
QStringList LeerFavoritos();
void GrabarFavoritos(const QStringList& Favoritos);
// Offers the available paths and the favourites; saves and shows the favourites bar on OK.
void ConfigurarFavoritos();

// Builds the side panel on the main window once (nothing when it exists).
void CreacionMenuLateral(QWidget* Form);
// Refills both bars from the menu (only in the mode "Lateral").
void RebuildMainMenu(TMainMenu* Menu);
// The window menu: its first entry, then a separator and one entry per open area window.
void OnClickWindowMenu(TMenuItem* MenuVentana);
