#pragma once
// The selection window every listing stands on: the print format box, the ranges and options
// the listing asks for (laid out as rows of one form), the preview box with "&Listar" and
// "&Salir", and, where the listing reports its progress, a status bar. A run checks what was
// typed, then lists one at a time with the hourglass cursor and "Creando informe..." in the
// status bar; what it raises is shown as a warning. The window cannot close while it lists.
//
// A listing window builds its own rows between the constructor and Completar(), says what is
// correct in DatosCorrectos() and fills and prints its tables in Listar().

#include "core/dialogs/PieListado.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QFormLayout;
class QVBoxLayout;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TSqlConnection;
class TStatusBar;

class TfListadoSeleccion : public TForm
{
    Q_OBJECT
public:
    ~TfListadoSeleccion() override;

    TComboBox* EditFormatoImpreso = nullptr;
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton* pbListar = nullptr;
    TButton* pbSalir = nullptr;
    // Only in the windows that report their progress.
    TStatusBar* StatusBar1 = nullptr;
    bool Listando = false;
    // Forced output of the print engine ("PDF:" and a file, or a printer; empty: its own choice).
    QString ImpresoraIncondicional;

    // The format codes offered, in the box's order.
    const QStringList& CodigosFormato() const { return m_codigos; }

    Q_INVOKABLE void pbListarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

protected:
    TfListadoSeleccion(QWidget* parent, const QString& Nombre, const QString& Titulo);

    // The rows of the selection, in the order they are added.
    QFormLayout* Campos() const { return m_campos; }
    // The row "Formato del Impreso" (its box EditFormatoImpreso, a closed list).
    void CrearFormatoImpreso();
    // The builder of the range and count boxes.
    TCamposRango Rango() { return TCamposRango(this, m_campos); }
    // A check box row named Nombre.
    void Opcion(TCheckBox*& Caja, const char* Nombre, const QString& Texto, bool Marcada);
    // The formats of a document type in the box, the first one chosen (none without a
    // connection).
    void CargarFormatos(TSqlConnection* Conexion, const QString& TipoDocumento);
    // The formats of the type a caller asked for, by code, else (no type asked, or none of
    // it) those of the listing's own two types, by description; the one the caller named
    // chosen, else the first.
    void CargarFormatosPedidos(TSqlConnection& Conexion, const QString& TipoPedido, const QString& TipoPropio,
                               const QString& TipoPropio2, const QString& CodigoInicial);
    // Ends the window: the rows, the foot, the status bar when asked for, the standard keys.
    // A window that is not freed on closing stays for its opener.
    void Completar(bool BarraEstado, bool LiberarAlCerrar = true);
    // Prints at once without preview and closes (a caller's direct listing).
    void ListarAlAbrir();

    // The code of the format chosen (valid once DatosCorrectos() passed).
    QString FormatoElegido() const;

    // What a run checks first; by default, that a format is chosen.
    virtual bool DatosCorrectos();
    // Each box holds a whole number, checked in order up to the first fault (told by its title).
    static bool EnterosValidos(std::initializer_list<std::pair<TEdit*, const char*>> Numeros);
    // The ranges typed, up to the first fault: each number box by its title, then the two dates.
    static bool RangosValidos(std::initializer_list<std::pair<TEdit*, const char*>> Numeros, TEdit* DesdeFecha,
                              const QString& TituloDesde, TEdit* HastaFecha, const QString& TituloHasta);
    // The format and the ranges (a missing format is told, and the ranges are still checked).
    bool RangosCorrectos(std::initializer_list<std::pair<TEdit*, const char*>> Numeros, TEdit* DesdeFecha,
                         const QString& TituloDesde, TEdit* HastaFecha, const QString& TituloHasta);
    // The date of a range box that passed the check (none when it does not read).
    static QDate Fecha(const TEdit* Caja);
    // The listing itself, with the flag set and the cursor waiting.
    virtual void Listar() = 0;
    // What the window clears when it closes (the presets its callers set).
    virtual void AlCerrar() {}

    QStringList m_codigos;

private:
    QVBoxLayout* m_layout = nullptr;
    QFormLayout* m_campos = nullptr;
};
