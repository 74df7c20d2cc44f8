#pragma once
// "Consultas SQL": the console in which a user writes a statement, runs it against the company
// database and sees its rows, and keeps statements as saved statements. Every statement runs
// read-only; a change runs only with data modification on (which needs "Total" access to the
// console) and after the user confirms it.

#include "platform/ui/Form.h"
#include "tools/query/TMDConsultas.h"

#include <QStringList>
#include <memory>

class QTableWidget;
class TButton;
class TComboBox;
class TMemo;
class TSpeedButton;

class TfGENECSQL : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECSQL(QWidget* parent = nullptr);
    ~TfGENECSQL() override;

    TComboBox* cbDescripcion = nullptr;
    TMemo* mmSentencia = nullptr;
    QTableWidget* Rejilla = nullptr;
    TSpeedButton* pbEditar = nullptr;
    TButton *pbGuardar_Filtro = nullptr, *pbGuardar2_FiltroComo = nullptr, *pbEliminar_Filtro = nullptr,
            *pbEjecutar = nullptr, *pbExportar = nullptr, *pbSalir = nullptr;
    // The settings of the chosen saved statement (Name=Value lines).
    QStringList ListaInstrucciones;
    // The last run's result.
    TSqlResult Resultado;

    // Runs the editor's statement: rights, variables asked for, the run and its rows.
    Q_INVOKABLE void EjecutarConsulta();
    // Copies the chosen saved statement into the editor.
    Q_INVOKABLE void CargarSentencia();
    // Re-orders by a result column: ORDER BY in the editor rewritten, and run again.
    Q_INVOKABLE void OrdenarPorColumna(int Columna);
    Q_INVOKABLE void CancelarOrdenadoPor();
    // Looks for a value in a column of the result from the current row on.
    Q_INVOKABLE void BuscarValor(int Columna, const QString& Valor);
    Q_INVOKABLE void GuardarSentencia();
    Q_INVOKABLE void GuardarSentenciaComo();
    Q_INVOKABLE void EliminarSentencia();
    Q_INVOKABLE void CambiarModificacion();
    void RellenarDescripciones();

private:
    void MostrarResultado();
    bool PedirValores(const QList<TMDConsultas::TVariable>& Variables, QVariantList& Valores);
    std::unique_ptr<TMDConsultas> m_consultas;
    bool m_puedeModificar = false;
};
