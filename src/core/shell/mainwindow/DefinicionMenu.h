#pragma once
// The main window's command table: every menu item with its caption, name, order and what it
// does (opens an area window through the dispatcher, runs an operation of the main window, or
// nothing), and the initial states the layout sets.

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class TMainMenu;
class TMenuItem;

struct TComandoMenu {
    enum TTipo { Submenu, Ventana, Propia, SinOperacion, Separador };
    // The captions from the top-level menu down to the item itself.
    QStringList Ruta;
    QString Nombre;
    TTipo Tipo = SinOperacion;
    // Window commands: the window name ("fFACTALBA"); its class is "T" + the name.
    QString NombreForm;
    QString Clase() const
    {
        return NombreForm.isEmpty() ? QString() : QLatin1Char('T') + NombreForm;
    }
    bool Habilitado = true;
    bool Visible = true;
    // "F1" for the item that owns the help key at start.
    QString Atajo;
};

// The table, in menu order (parents before their items).
const QList<TComandoMenu>& ComandosMenu();
// Fills a main menu with the table; a parent of every item is its submenu. Answers nothing: the
// items are found by name afterwards (TMainMenu's root item owns them).
void ConstruirMenuPrincipal(TMainMenu* Menu);
// The command of a menu item (by its name); nullptr for items the table does not hold (items
// added later, such as personal queries).
const TComandoMenu* ComandoDeItem(const TMenuItem* Item);
// The first item of a menu, depth first, with that name / that caption (exact).
TMenuItem* BuscarItemPorNombre(TMenuItem* Raiz, const QString& Nombre);
TMenuItem* BuscarItemPorCaption(TMenuItem* Raiz, const QString& Caption);
// Every item below Raiz, depth first (an item before its children).
QList<TMenuItem*> ItemsMenu(TMenuItem* Raiz);
