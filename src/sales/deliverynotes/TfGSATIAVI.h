#pragma once
// "Seleccionar los Avisos a Incorporar": the modal dialog in which the user marks the resolved
// technical-assistance notices of a customer that go into a delivery note (double click marks
// or unmarks, in marking order), or looks up one resolved notice of any customer. The caller
// presets the customer, shows it with ImportacionAvisos and reads ListaAvisoSeleccionado and
// the current notice afterwards (nothing when cancelled).

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TXOQDatabase;

class TfGSATIAVI : public QDialog
{
    Q_OBJECT
public:
    explicit TfGSATIAVI(TXOQDatabase* Database, QWidget* parent = nullptr);
    ~TfGSATIAVI() override;

    // ---- inputs and outputs ----
    int ClienteSeleccionAvisos = 0;     // 0: the first customer
    QStringList ListaAvisoSeleccionado; // the marked notices, in marking order
    bool ProcesandoDatos = false;       // true after OK

    // ---- components ----
    QLineEdit* EditCodigoCliente = nullptr;
    QLabel* LabelNombreCliente = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QToolButton* pbSeleccionar_UnAviso = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;

    // The record search (unless a test sets it); null: nothing chosen.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;

    // Shows the dialog modally; true when notices were marked and accepted.
    bool ImportacionAvisos();
    // Before showing, as ImportacionAvisos does.
    void Preparar();
    // Leaving the customer code: the customer's resolved notices. False (after the message)
    // when the customer does not exist.
    bool SalirCliente();
    // Double click on a notice: marked, or unmarked when it was.
    void DBGrid1DblClick(int Fila);
    Q_INVOKABLE void pbSeleccionar_UnAvisoClick(QObject* Sender = nullptr);
    // The notice of the grid's current row (0 when none).
    int AvisoActual() const;

protected:
    void done(int Resultado) override;

private:
    void CrearControles();
    // The resolved notices of a customer (Cliente below 0: of every customer).
    void CargarAvisos(int Cliente);
    void MostrarAvisos();
    TXOQDatabase* m_db;
    QList<QVariantList> m_avisos; // number, description, date
};
