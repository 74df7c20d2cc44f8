#pragma once
// What the generic dialogs share: the Name=Value parameter texts they are called with, the
// "Formato" position and size they remember between uses, and the line handling of their
// CR LF texts.

#include <QString>
#include <QStringList>

class QWidget;
class TBitBtn;
class TPanel;

// The lines of a CR LF text (a bare LF is accepted); a final line break gives no empty line.
QStringList LineasTexto(const QString& Texto);
// The lines each followed by CR LF, as the program's list texts are written.
QString TextoLineas(const QStringList& Lineas);
// The lines joined by CR LF, without a final line break.
QString UnirLineas(const QStringList& Lineas);

// The value of the first line whose name (before "=") equals Nombre ignoring case; empty when
// none.
QString ValorParametro(const QString& Nombre, const QString& Texto);
// The name of a Name=Value line (the whole line when it has no "=") and its value.
QString NombreLinea(const QString& Linea);
QString ValorLinea(const QString& Linea);

// The record search on a table with one of its search indexes (the data module's search hook,
// which answers by table alone, when one is installed, else BuscarRegistro): the first value
// of the chosen record; empty when cancelled.
QString BuscarRegistroTabla(const QString& Tabla, int IndiceBusqueda = 0);

// Left, top, width and height of a dialog; 0 keeps the window's own value.
struct TFormatoVentana {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    // Reads "l,t,w,h": Estricto (the list dialog) counts a missing or unreadable number as 0 and
    // accepts a trailing ";"; otherwise an unreadable number leaves that value as it was.
    void Leer(const QString& Texto, bool Estricto);
    void Limpiar() { Left = Top = Width = Height = 0; }
    // Places the window; Escalar applies the interface scale to the remembered values.
    void Aplicar(QWidget* Ventana, bool Escalar = false) const;
    // Remembers the window's place; Desescalar stores it at the base resolution.
    void Guardar(const QWidget* Ventana, bool Desescalar = false);
};

// A button with its name and tool tip.
TBitBtn* NuevoBoton(QWidget* Padre, const QString& Nombre, const QString& Texto, const QString& Ayuda);

// A button centred in a bottom panel of a dialog (it stays centred when the window is
// resized); ModalResult closes the dialog with that result.
TBitBtn* BotonCentrado(TPanel* Panel, const QString& Nombre, const QString& Texto,
                       int ModalResult);
