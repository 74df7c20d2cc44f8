#pragma once
// The marks of the import selection dialogs (orders, service notices): a double click marks a
// row's key, or unmarks it when it was marked (the list keeps the marking order), and a marked
// row shows the framework's check bitmap in its mark column. Both dialogs are also laid out
// alike: a customer row over a read-only grid of whole rows, and "&Conforme" / "&Cancelar".

#include <QList>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// True when Clave is now marked.
template <typename T>
bool AlternarMarca(QList<T>& Marcas, const T& Clave)
{
    if (Marcas.removeAll(Clave) > 0)
        return false;
    Marcas << Clave;
    return true;
}

// The mark column's cell: the check bitmap when marked (a check character where the theme has
// no bitmap), blank otherwise.
QTableWidgetItem* CeldaMarca(bool Marcada);
// Whether a mark cell shows a mark.
bool CeldaMarcada(const QTableWidgetItem* Celda);

// The "Cliente" row (the code box "EditCodigoCliente" and the name "LabelNombreCliente" beside
// it) and below it the grid "DBGrid1" with these column titles, read-only and selecting whole
// rows; both added to Raiz.
struct TCabeceraSeleccion {
    QLineEdit* EditCodigoCliente = nullptr;
    QLabel* LabelNombreCliente = nullptr;
    QTableWidget* DBGrid1 = nullptr;
};
TCabeceraSeleccion CrearCabeceraSeleccion(QDialog* Dialogo, QBoxLayout* Raiz, const QStringList& Titulos);

// "pbConforme" (accepts the dialog) and "pbCancelar" (rejects it), right-aligned in a row added
// to Raiz. Leaving the code box runs SalirCliente, unless the user leaves it for Cancelar.
struct TBotonesSeleccion {
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;
};
TBotonesSeleccion CrearBotonesSeleccion(QDialog* Dialogo, QBoxLayout* Raiz, QLineEdit* EditCodigoCliente,
                                        const std::function<void()>& SalirCliente);
