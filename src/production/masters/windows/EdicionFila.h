#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
// The current row of a window's table put in edit before a command changes it: false (nothing
// to change) when the table shows no row or the edit is refused, another user holding the row.

class TForm;
class TMDProduccion;
class TXOQTable;

bool PonerFilaEnEdicion(TXOQTable* Tabla);

class QAction;
class QLayout;
class QPushButton;
class QString;
class QTableWidget;
class QWidget;

// The four navigation buttons of an entry grid ("|<", "<", ">", ">|", named pbPrimero, pbAnterior,
// pbSiguiente, pbUltimo), added to Capa. At either end they only tell "Está Vd. en el primer
// registro" or "Está Vd. en el último registro"; otherwise Ir goes to the row. LeerTodo, when
// given, reads what is still to come before going to the last row.
struct TBotonesNavegacion
{
    QPushButton* Primero = nullptr;
    QPushButton* Anterior = nullptr;
    QPushButton* Siguiente = nullptr;
    QPushButton* Ultimo = nullptr;
};
TBotonesNavegacion CrearBotonesNavegacion(QWidget* Ventana, QLayout* Capa, QTableWidget* Rejilla,
                                          const std::function<void(int)>& Ir,
                                          const std::function<void()>& LeerTodo = {});

// A named button added to a layout, with its hint.
QPushButton* BotonVentana(QWidget* Padre, QLayout* Capa, const char* Nombre, const QString& Texto,
                          const QString& Ayuda);

// "&Agregar" in its duplication mode: a new row copies the fields of the row that was current.
// Ctrl+F5 on the window switches the item's text between "&Agregar" and "&Agregar con
// Duplicación"; the text is the mode.
bool AgregandoConDuplicacion(const QAction* Agregar);
void ConmutarAgregarConDuplicacion(QAction* Agregar);
// The window's Ctrl+F5 action that switches Agregar.
QAction* CrearConmutadorDuplicacion(QWidget* Ventana, QAction* Agregar);

// A production window's start: the tables it reads, made on a company that lacks them, opened
// with the window; the company's production module, or one made for the window (kept in
// Propio) when there is none.
TMDProduccion* PrepararVentanaProduccion(TForm* Ventana, std::initializer_list<const char*> Tablas,
                                         std::unique_ptr<TMDProduccion>& Propio);
