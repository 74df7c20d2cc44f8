#pragma once
// "Reparto de Contabilidad Analítica": the proposal of how one journal line is distributed over
// analytic accounts (or, with cost centres, "Reparto de Analítica por Centros de Coste"), for
// the user to correct, select rows of, rebuild or leave. It writes nothing to the accounts: the
// distribution it answers is the accounting module's, which posts its rows.

#include "accounting/module/TRepartoAnalitica.h"
#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTableWidget;
class TButton;
class TMDContabilidad;

class TfCONTIANA : public TForm
{
    Q_OBJECT
public:
    // Over a distribution the accounting module prepared.
    explicit TfCONTIANA(TRepartoAnalitica& Reparto, QWidget* parent = nullptr);
    // From the menu: an empty distribution over the open company's accounting module, by its
    // mode, to try rows out; nothing is posted.
    explicit TfCONTIANA(QWidget* parent = nullptr);
    ~TfCONTIANA() override;

    TRepartoAnalitica& Reparto() const { return *m_reparto; }

    // Grid columns.
    enum { ColCuenta, ColDescripcion, ColImporte, ColTipo, ColRefleja, NumColumnas };

    QLabel* EtiquetaReparto = nullptr;
    QLabel* PanelTitulos = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    TButton *pbConforme = nullptr, *pbCancelar = nullptr, *pbSalir = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *SeleccionMultiple = nullptr, *InicializarReparto = nullptr;

    // Shows an analytic entry's lines in the detail viewer (modally unless Mostrar is replaced);
    // false, with "¡Imposible ejecutar la sentencia SQL!", when they cannot be read.
    static bool VerAsientodeAnalitica(TMDContabilidad& Modulo, int Ejercicio, int NumeroAsiento);
    static std::function<void(class TfGENEVDET*)> MostrarVisor;

    // Shows the rows of the distribution.
    void MostrarFilas();
    // Appends a row with the undistributed amount and "Directo".
    void NuevaFila();

public slots:
    // Keeps the rows (the selected ones in the multiple selection) when they pass the checks.
    void pbConformeClick();
    // Rebuilds the proposal.
    void pbCancelarClick();
    // Leaves without rows: nothing is posted.
    void pbSalirClick();
    void SeleccionMultipleClick();
    void InicializarRepartoClick();
    void PopupMenu1Popup();
    void DBGrid1DblClick();

private:
    void Construir();
    void AplicarSeleccion();
    // The grid's rows into Filas; with Validar, false (the reason shown, the cell focused) at the
    // first row that fails its checks.
    bool LeerFilas(QList<TFilaReparto>& Filas, bool Validar);
    void CeldaCambiada(int Fila, int Columna);
    void ColumnaAbandonada(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior);
    void RefrescarTitulos();
    QString Texto(int Fila, int Columna) const;

    std::unique_ptr<TRepartoAnalitica> m_propio;
    TRepartoAnalitica* m_reparto;
    bool m_cargando = false;
    bool m_volviendo = false;
};
