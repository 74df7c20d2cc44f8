#pragma once
// The list maintenance window "Mantenimiento de Lista": a grid over the window's keyed table
// `Temporal` (a temporary table its caller declares and fills), with accept, cancel and
// restore. It serves the list editor and chooser and, with TipoInterfaz
// "SeleccionDesdeHasta", the from/to range dialog. It remembers its place and size.

#include "core/dialogs/DialogosComunes.h"
#include "platform/ui/Form.h"

class TBitBtn;
class TPanel;
class TXOQDBGrid;
class TXOQDataSource;
class TXOQTable;

class TfGENEMLIS : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEMLIS(QWidget* parent = nullptr);
    ~TfGENEMLIS() override;

    TXOQTable* Temporal = nullptr;
    TXOQDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TPanel* PanelControl = nullptr;
    TBitBtn* pbAceptar = nullptr;
    TBitBtn* pbCancelar = nullptr;
    TBitBtn* pbRestablecer = nullptr;

    QString TipoInterfaz;
    QString ListaCampos;
    QStringList ListaValoresLimite;
    QStringList ListaReglasCalculo;
    QStringList ListaTablasConexion;
    QString CamposTotalizadores;
    bool OpcionNoRedimensionarDBGrid = false;
    bool PermitirInsercion = true;

    // Left, top, width and height (0: the window's own).
    static TFormatoVentana Formato;

protected:
    // Without PermitirInsercion the grid's keys that add a row (Insert, Down on the last row)
    // are swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void TomarEdicionPendiente();
    // Drops the changes of the row being edited.
    void Restablecer();
};
