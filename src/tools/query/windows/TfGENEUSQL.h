#pragma once
// The runner of a saved statement chosen from the "Adicional" menu: a statement without
// variables runs at once; one with variables shows a labelled box per variable and runs at
// "Aplicar". A query shows its rows, which can be filtered, printed, exported and, with data
// modification on, edited and written back to their table; any other statement runs, after the
// user confirms the change, as a process, and the window closes.

#include "platform/ui/Form.h"
#include "tools/query/TMDConsultas.h"
#include "tools/query/windows/RejillaResultado.h"

#include <QList>
#include <memory>

class TButton;
class TEdit;
class TLabel;
class TPanel;
class TResultadoSQL;
class TSpeedButton;
class TStatusBar;
class TXOQDBGrid;

class TfGENEUSQL : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEUSQL(QWidget* parent = nullptr);
    ~TfGENEUSQL() override;

    QString SentenciaSQL;
    QString Instrucciones;
    bool EsConsultaInteractiva = false;
    bool EsPrimeraConsulta = true;
    QList<TLabel*> lbParametros;
    QList<TEdit*> edParametros;
    TPanel* PanelParametros = nullptr;
    TPanel* PanelInterior = nullptr;
    TLabel* lbTitulo = nullptr;
    TButton* pbAplicar = nullptr;
    TSpeedButton* pbEditar = nullptr;
    TButton *pbEjecutar = nullptr, *pbGuardar_Cambios = nullptr, *pbFont = nullptr, *pbImportar = nullptr,
            *pbExportar = nullptr,
            *pbExcel_Exportar = nullptr, *pbImprimir = nullptr, *pbImprimir2_Apaisado = nullptr, *pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TXOQDBGrid* Rejilla = nullptr;
    // The rows of the last query run.
    TResultadoSQL* Datos = nullptr;

    // The entry point: the caption of the menu entry (without "&").
    Q_INVOKABLE void EjecutarConsultaSQL(const QString& Descripcion);
    // Checks the values, binds them and runs; the error text when the statement failed.
    Q_INVOKABLE QString EjecutarConsulta();
    bool ValidarParametros();
    // The grid editable from the next run on (the button down), or read-only at once.
    Q_INVOKABLE void ActivarModificacion();
    // Writes the edited rows back to their table (all or none); false with the reason shown.
    Q_INVOKABLE bool GuardarCambios();

private:
    void EjecutarConsultaInteractiva();
    void HabilitarResultado(bool Exportar);
    // After a query: on the first, the window as wide as the columns (at least 640 and the
    // prompts); always, columns narrower than the window stretched to fill the grid.
    void AjustarVentana(bool Primera);
    std::unique_ptr<TMDConsultas> m_consultas;
    QList<TMDConsultas::TVariable> m_variables;
    TBotonesResultado m_botones;
};
