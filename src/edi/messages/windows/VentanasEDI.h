#pragma once
// What the EDI import windows share: the company's module, their labelled rows and their
// customer code box.
#include "core/data/components/SesionDatos.h"
#include "edi/messages/TMDOdette.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

// The company's module; a window opened before it exists works with one of its own (Propio,
// made once and owned by the window).
inline TMDOdette& ModuloOdetteVentana(QObject* Ventana, TMDOdette*& Propio)
{
    if (TMDOdette* odette = MDOdette())
        return *odette;
    if (!Propio) {
        Propio = new TMDOdette(SesionDatos()->Database, Ventana);
        Propio->ModuloDatosCreate();
    }
    return *Propio;
}

// A one-line text row of the window's form, read-only when asked.
inline void FilaTextoEDI(QWidget* Ventana, QFormLayout* Filas, QLineEdit*& Edit, const char* Nombre,
                         const QString& Etiqueta, bool SoloLectura)
{
    Edit = new QLineEdit(Ventana);
    Edit->setObjectName(QLatin1String(Nombre));
    Edit->setReadOnly(SoloLectura);
    Filas->addRow(Etiqueta, Edit);
}

// A short read-only text row (the message numbers and dates of a file, one a line).
inline void FilaMemoEDI(QWidget* Ventana, QFormLayout* Filas, QPlainTextEdit*& Edit, const char* Nombre,
                        const QString& Etiqueta)
{
    Edit = new QPlainTextEdit(Ventana);
    Edit->setObjectName(QLatin1String(Nombre));
    Edit->setReadOnly(true);
    Edit->setMaximumHeight(60);
    Filas->addRow(Etiqueta, Edit);
}

// The customer code box of an import window: a double click searches the customers and puts the
// first key of the one chosen into the box; leaving the box, or choosing one, tells Salida
// (which shows the name of the customer of that code).
void EnlazarClienteEDI(QLineEdit* Codigo, std::function<void()> Salida);

// The customer whose code is typed in Codigo: its name and tax id put into Nombre and CIF, its
// code into Encontrado; false, the boxes keeping what they had, when the text is no whole number
// or no customer has it.
bool MostrarClienteEDI(TMDOdette& Odette, const QLineEdit* Codigo, QLineEdit* Nombre, QLineEdit* CIF,
                       int* Encontrado = nullptr);

// F2 in one of the boxes opens the customers' search and puts the chosen code there; any other
// key goes to the program's standard keys (Enter moves on).
class TForm;
void InstalarTeclasClienteEDI(TForm* Ventana, const QList<QLineEdit*>& Cajas);

// A button of a window's button row, and the window's one-panel status bar at its foot.
class QBoxLayout;
class QPushButton;
class TStatusBar;
QPushButton* BotonEDI(QWidget* Ventana, QBoxLayout* Fila, const char* Nombre, const QString& Texto,
                      const QString& Ayuda = {});
TStatusBar* BarraEstadoEDI(QWidget* Ventana, QBoxLayout* Pie);

// Shows a text in a window's status bar at once, during a run that holds the window.
void MostrarEstadoEDI(TStatusBar* Barra, const QString& Texto);

// A new window of a message listing (its class registered by name) when the user may open the
// program of that title; its presets are set by the caller beforehand. Null otherwise.
class TForm;
TForm* AbrirListadoMensajes(const QString& Clase, const QString& Programa);
