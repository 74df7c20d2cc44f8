#pragma once
// "Consultas SQL": the console in which a user writes a statement, runs it against the company
// database (or another one the user may use) and sees, filters, prints and exports its rows,
// and keeps statements as saved statements with their settings. Every statement runs
// read-only; a change runs only with data modification on (which needs "Total" access to the
// console) and after the user confirms it.

#include "platform/ui/Form.h"
#include "tools/query/TMDConsultas.h"
#include "tools/query/windows/RejillaResultado.h"

#include <QPoint>
#include <QStringList>
#include <memory>

class QListWidget;
class TButton;
class TComboBox;
class TMemo;
class TPanel;
class TResultadoSQL;
class TSpeedButton;
class TXOQDBGrid;

class TfGENECSQL : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECSQL(QWidget* parent = nullptr);
    ~TfGENECSQL() override;

    TComboBox* cbDescripcion = nullptr;
    TMemo* mmSentencia = nullptr;
    TPanel* PanelSentencia = nullptr;
    TXOQDBGrid* Rejilla = nullptr;
    TResultadoSQL* Datos = nullptr;
    TSpeedButton *pbEditar = nullptr, *pbGrid = nullptr;
    TButton *pbGuardar_Filtro = nullptr, *pbGuardar2_FiltroComo = nullptr, *pbEliminar_Filtro = nullptr,
            *pbRefrescar = nullptr, *pbEjecutar = nullptr, *pbDatabase_Cambiar = nullptr, *pbFont = nullptr,
            *pbUsuarios_RestringirAcceso = nullptr, *pbConfigurar_PersonalizarMenu = nullptr,
            *pbCopiar_Configuracion = nullptr, *pbCopiar2_AOtrasEmpresas = nullptr, *pbImportar = nullptr,
            *pbExportar = nullptr,
            *pbExcel = nullptr, *pbImprimir = nullptr, *pbImprimir2_Apaisado = nullptr, *pbGrafico = nullptr,
            *pbSalir = nullptr, *pbIA = nullptr;
    // The floating insertion panel and its lists.
    TPanel* PanelInserciones = nullptr;
    QListWidget *lbComandos = nullptr, *lbTablas = nullptr, *lbCampos = nullptr, *lbOperadores = nullptr;
    // The settings of the chosen saved statement (Name=Value lines).
    QStringList ListaInstrucciones;
    QString NombreBaseDatos;
    // The insertion panel being dragged, and where the cursor and the panel were when it began.
    bool EstaMoviendoPanelInserciones = false;
    QPoint PosicionInicialMouse, PosicionInicialPanel;

    // Runs the editor's statement: rights, variables asked for, the run and its rows.
    Q_INVOKABLE void EjecutarConsulta();
    // "Refrescar": the last query read again, errors ignored.
    Q_INVOKABLE void Refrescar();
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
    // With data modification on, every row posted in the grid is written to its table at once,
    // and the rows of an imported text file all in one transaction; a failure says why and
    // shows the stored rows again.
    Q_INVOKABLE void ImportarDatos();
    void RellenarDescripciones();
    // Sets each Name=Value line given in ListaInstrucciones; other names stay.
    void AsignarInstrucciones(const QStringList& Lineas);

    // The database the console works on: only one the user may use (asked by name).
    Q_INVOKABLE void CambiarBaseDatos();
    // Points the console at NombreBaseDatos and refills the table and field lists.
    Q_INVOKABLE void ConectarBaseDatos();
    Q_INVOKABLE void CargaLBCampos();
    Q_INVOKABLE void PosicionaPanelInserciones(QListWidget* Lista);
    // A double click on one of the insertion lists.
    Q_INVOKABLE void InsertarDesde(QListWidget* Lista);
    // Grid zoom: the statement row hidden (on) or shown.
    Q_INVOKABLE void ZoomRejilla();
    Q_INVOKABLE void ElegirFuente();
    Q_INVOKABLE void RestringirUsuarios();
    Q_INVOKABLE void PersonalizarMenu();
    Q_INVOKABLE void CopiarConfiguracion();
    Q_INVOKABLE void CopiarAOtrasEmpresas();
    Q_INVOKABLE void VerGrafico();
    // The assistant's statement into the editor, run with data modification off; an answer that
    // is no statement (none, or a page) leaves the editor as it was.
    Q_INVOKABLE void PreguntarIA();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void HabilitarResultado(bool Exportar);
    void MostrarResultado(TSqlResult&& Resultado, bool Modificacion);
    bool PedirValores(const QList<TMDConsultas::TVariable>& Variables, QVariantList& Valores);
    QString Instruccion(const QString& Nombre) const;
    // The lines chosen in the options selector (empty when cancelled).
    QStringList Seleccionar(const QString& Parametros, const QStringList& Opciones);
    void RecordarGuardar();
    bool GrabarCambios();
    bool m_importando = false;
    std::unique_ptr<TMDConsultas> m_consultas;
    bool m_puedeModificar = false;
    // The last query shown and its values, read again by "Refrescar".
    struct {
        QString sentencia;
        QVariantList valores;
    } m_ultimaLectura;
};
