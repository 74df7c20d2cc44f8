#pragma once
// The list maintenance window "Mantenimiento de Lista": a grid over the window's keyed table
// `Temporal` (a temporary table its caller declares and fills), with accept, cancel and
// restore. It serves the list editor and chooser and, with TipoInterfaz
// "SeleccionDesdeHasta", the from/to range dialog. Leaving an edited cell runs its checks:
// calculation rules, look-ups (the value must exist in the looked-up table) and, in the from/to
// dialog, the type of the row's field; a failing value keeps the cell open. A double click
// opens the cell's look-up; in a read-only grid it confirms the dialog. Numeric fields show the
// display format of their name and the totals panel sums the fields named in
// CamposTotalizadores. The window remembers its place and size.

#include "core/dialogs/DialogosComunes.h"
#include "platform/ui/Form.h"

class TBitBtn;
class TField;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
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
    TPanel* PanelTotales = nullptr;
    TLabel* LBTextoTotales = nullptr;
    TLabel* LBTotales = nullptr;
    TPanel* PanelControl = nullptr;
    TBitBtn* pbAceptar = nullptr;
    TBitBtn* pbCancelar = nullptr;
    TBitBtn* pbRestablecer = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    QString TipoInterfaz;
    // From/to dialog: the field definitions separated by ";", one per row ("name,type,...").
    QString ListaCampos;
    QStringList ListaValoresLimite;
    QStringList ListaReglasCalculo;
    QStringList ListaTablasConexion;
    QString CamposTotalizadores;
    bool OpcionNoRedimensionarDBGrid = false;
    bool PermitirInsercion = true;
    // The rows as first shown: each field's text followed by "|".
    QStringList DatosOriginales;
    int PrevFormLeft = 0;
    int PrevFormTop = 0;
    int PrevFormHeight = 0;
    int PrevFormWidth = 0;

    // Left, top, width and height (0: the window's own).
    static TFormatoVentana Formato;

    // The checks of a field of the row being edited; false (after its warning) when the value
    // is refused.
    bool ValidarCampo(TField* Campo);
    void CalcularTotales();
    // What a double click on the grid does.
    void DobleClickRejilla();
    // Loads DatosOriginales (or, in the from/to dialog, the limits) back into the table.
    void RestablecerDatos();
    // The field a look-up or check concerns for the current cell.
    QString CampoConsiderado() const;

protected:
    // Without PermitirInsercion the grid's keys that add a row (Insert, Down on the last row)
    // are swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void TomarEdicionPendiente();
    void CrearMenu();
    void AplicarFormatos();
    void GuardarDatosOriginales();
    bool ValidarDesdeHasta(TField* Campo);
    void AplicarReglas(TField* Campo);
    void CargarFila(const QStringList& Valores);
    void FiltrarDesdeHasta(QObject* Sender);
    bool m_mostrada = false;
};
