#pragma once
// The foot every listing window shares: the "Visualización Previa" box (checked) and the
// "&Listar" and "&Salir" buttons, wired to the window's own handlers; the print formats it
// offers and the run of its listing.

#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QFormLayout;
class QWidget;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TSqlConnection;

struct TPieListado
{
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton* pbListar = nullptr;
    TButton* pbSalir = nullptr;
};

TPieListado CrearPieListado(QWidget* Ventana, QBoxLayout* Layout, const std::function<void()>& Listar,
                            const std::function<void()>& Salir);

// The boxes of a listing window's ranges and counts, built alike: each an edit of the window
// named Nombre, at most Largo characters long, holding Valor, in a row of Campos titled Titulo;
// Edit is the window's member that keeps it.
class TCamposRango
{
public:
    TCamposRango(QWidget* Ventana, QFormLayout* Campos) : m_ventana(Ventana), m_campos(Campos) {}
    void operator()(TEdit*& Edit, const char* Nombre, const QString& Titulo, const QString& Valor, int Largo) const;

private:
    QWidget* m_ventana;
    QFormLayout* m_campos;
};

// The print formats (IMPRESO) of a document type: their descriptions fill the format box, the
// first one chosen (none when there is none); their codes come back in the same order.
QStringList CargarFormatosImpreso(TSqlConnection& Conexion, const QString& TipoDocumento, TComboBox* Formato);
// Whether the box names one of the codes; otherwise warns that the format must be defined.
bool FormatoImpresoElegido(const TComboBox* Formato, const QStringList& Codigos);
// One listing at a time: nothing while `Listando`; otherwise `Listar` runs with the flag set
// and the hourglass cursor, and what it raises is shown as a warning.
void EjecutarListado(bool& Listando, const std::function<void()>& Listar);
