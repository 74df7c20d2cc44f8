#pragma once
// The runner of a saved statement chosen from the "Adicional" menu: a statement without
// variables runs at once; one with variables shows a labelled box per variable and runs at
// "Aplicar". A query shows its rows; any other statement runs, after the user confirms the
// change, as a process, and the window closes.

#include "platform/ui/Form.h"
#include "tools/query/TMDConsultas.h"

#include <QList>
#include <memory>

class QTableWidget;
class TButton;
class TEdit;
class TLabel;
class TPanel;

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
    TButton* pbSalir = nullptr;
    QTableWidget* Rejilla = nullptr;
    TSqlResult Resultado;

    // The entry point: the caption of the menu entry (without "&").
    Q_INVOKABLE void EjecutarConsultaSQL(const QString& Descripcion);
    // Checks the values, binds them and runs; the error text when the statement failed.
    Q_INVOKABLE QString EjecutarConsulta();
    bool ValidarParametros();

private:
    void EjecutarConsultaInteractiva();
    void MostrarResultado();
    std::unique_ptr<TMDConsultas> m_consultas;
    QList<TMDConsultas::TVariable> m_variables;
};
