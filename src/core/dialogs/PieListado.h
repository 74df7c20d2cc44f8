#pragma once
// The foot every listing window shares: the "Visualización Previa" box (checked) and the
// "&Listar" and "&Salir" buttons, wired to the window's own handlers; the print formats it
// offers and the run of its listing.

#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QWidget;
class TButton;
class TCheckBox;
class TComboBox;
class TSqlConnection;

struct TPieListado
{
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton* pbListar = nullptr;
    TButton* pbSalir = nullptr;
};

TPieListado CrearPieListado(QWidget* Ventana, QBoxLayout* Layout, const std::function<void()>& Listar,
                            const std::function<void()>& Salir);

// The print formats (IMPRESO) of a document type: their descriptions fill the format box, the
// first one chosen (none when there is none); their codes come back in the same order.
QStringList CargarFormatosImpreso(TSqlConnection& Conexion, const QString& TipoDocumento, TComboBox* Formato);
// Whether the box names one of the codes; otherwise warns that the format must be defined.
bool FormatoImpresoElegido(const TComboBox* Formato, const QStringList& Codigos);
// One listing at a time: nothing while `Listando`; otherwise `Listar` runs with the flag set
// and the hourglass cursor, and what it raises is shown as a warning.
void EjecutarListado(bool& Listando, const std::function<void()>& Listar);
