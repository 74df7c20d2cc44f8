#pragma once
// The programmable listing designer ("Listado Programable"): the user picks the fields of any
// table or dataset, ranges, filter conditions, title, paper and options, keeps them as named
// formats of the table (FORMLIST) and prints a column or card listing, or sends the rows to
// Excel. In query mode the rows come from one statement over the physical table (with the
// analysis-group columns); in table mode from the caller's own dataset, filtered, and sorted
// through a temporary table.

#include "core/dialogs/CondicionesListado.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TDataSet;
class TXOQDataSource;
class TXOQDBGrid;
class TXOQQuery;
class TXOQTable;
class TSqlConnection;

class TfGENECPRO : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECPRO(QWidget* parent = nullptr);
    ~TfGENECPRO() override;

    // Opens the designer on the table and returns when it is closed. Options: "TablaLogica"
    // puts the table mode down first; "CamposOrdenadosOFF" keeps the dataset's field order.
    void ListadoProgramable(TDataSet* Tabla, const QString& NombreTablaAlt,
                            const QString& Opciones, const QString& TituloListado);
    // The same without showing the window (what ListadoProgramable does before showing);
    // false when the tables cannot be opened (the message has been shown).
    bool Preparar(TDataSet* Tabla, const QString& NombreTablaAlt, const QString& Opciones,
                  const QString& TituloListado);

    // ---- window state ----
    TDataSet* TablaOrigen = nullptr;
    QString NombreTablaAlternativo;
    QString TituloListadoPorDefecto;
    QString FiltrosAnteriores, FiltrosAnterioresCalculados;
    bool FilteredAnterior = false;
    TXOQTable* LaTabla = nullptr;
    TXOQQuery* Query1 = nullptr;
    TXOQTable* Temporal = nullptr;
    TXOQDataSource* DSAjustar = nullptr;
    QList<TCampoListado> ListaCampos; // the available fields
    QStringList ListaCamposGA;
    QString NombreTablaGA;

    // ---- controls ----
    QComboBox* NombreFormato = nullptr;
    // The formats' navigator: first, prior, next and last format of the table.
    QWidget* DBNavigator1 = nullptr;
    QToolButton* nbFirst = nullptr;
    QToolButton* nbPrior = nullptr;
    QToolButton* nbNext = nullptr;
    QToolButton* nbLast = nullptr;
    QPushButton* pbFont = nullptr;
    QPushButton* pbGuardar = nullptr;
    QPushButton* pbGuardar2_Como = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbRestablecer_Standard = nullptr;
    QToolButton* pbExcel_Exportar = nullptr;
    QToolButton* pbDatabase_TablaLogica = nullptr;
    QLineEdit* Titulo = nullptr;
    QTabWidget* Paginas = nullptr;
    QWidget* PagSeleccionCampos = nullptr;
    QWidget* PagDesdeHasta = nullptr;
    QWidget* PagFiltros = nullptr;
    QWidget* PagAjustar = nullptr;
    QListWidget* LBDisponible = nullptr;
    QListWidget* LBSeleccionado = nullptr;
    QTableWidget* StringGrid = nullptr;
    QComboBox* ListaCamposFiltros = nullptr;
    QComboBox* Operador = nullptr;
    QLineEdit* Valor = nullptr;
    QPushButton* pbAgregar = nullptr;
    QPlainTextEdit* MemoFiltros = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QCheckBox* FormatoFicha = nullptr;
    QCheckBox* SepararPorPaginas = nullptr;
    QSpinBox* NumeroColumnasFicha = nullptr;
    QSpinBox* NumeroLineasMemoFicha = nullptr;
    QComboBox* cbTamanio = nullptr;
    QCheckBox* cbApaisado = nullptr;
    QCheckBox* VisualizacionPrevia = nullptr;
    QCheckBox* cbClasificado = nullptr;
    QCheckBox* LimitarPalabras = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbSalir = nullptr;

    bool ModoTabla() const;
    // The key of the table's formats.
    QString Prefijo() const;
    QStringList Seleccionados() const;
    QStringList NombresFormatos() const;

    // ---- commands ----
    void CargarFormato(bool estandar = false);
    void ElegirFormato(const QString& nombre);
    // The navigator's move: the format at that position of the table's formats (by name),
    // relative (-1, +1) or to the ends.
    enum class TMovimiento { Primero, Anterior, Siguiente, Ultimo };
    void MoverFormato(TMovimiento movimiento);
    // The font of the grid and of the printed listing (the module's font dialog).
    void CambiarFuente();
    bool GuardarFormato();
    bool GuardarFormatoComo(const QString& nombre);
    void EliminarFormato();
    void Agregar();
    void SeleccionarCampos(const QStringList& nombres);
    void QuitarCampos(const QStringList& nombres);
    // The condition of the memo and the ranges, the query and the date pattern of the mode.
    QString CondicionActual() const;
    QString RangoCalculadoActual() const;
    QString FormatoFecha() const;
    QString SentenciaActual() const;
    // Entering the page "Ajustar": runs the query or filters the caller's table.
    bool PrepararDatos();
    // Sorts the caller's rows: in one statement when its table gives them by an SQL condition,
    // else through the temporary table; false when they cannot be had.
    bool Clasificar();
    // The rows Clasificar sorted (the sorted query or the temporary table).
    TDataSet* DatosClasificados() const { return FDatosClasificados; }
    // "Conforme": the listing (or the Excel file) of the current design.
    void Conforme();
    // Closing: the caller's table gets its filters back, the temporary table goes.
    void Salir();
    // The report data of the last run (query, temporary table or the caller's dataset).
    TDataSet* DatosListado() const { return FDatosListado; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // F1: the help topic of the window's caption.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString FNombreFormatoActual;
    QString FNombreTemporal;
    TSqlConnection* FConexionTemporal = nullptr;
    TDataSet* FDatosListado = nullptr;
    TDataSet* FDatosClasificados = nullptr;
    bool FPreparado = false;

    void CrearControles();
    QWidget* CrearPaginaSeleccion();
    QWidget* CrearPaginaDesdeHasta();
    QWidget* CrearPaginaFiltros();
    QWidget* CrearPaginaAjustar();
    void CargarCampos();
    QWidget* CrearNavegador();
    void ActualizarNavegador(const QStringList& nombres);
    void LlenarRejillaRangos();
    QList<TRangoListado> Rangos() const;
    TSqlConnection* ConexionEmpresa() const;
    bool AbrirFormatos();
    TXOQTable* TablaCaller() const;
    void AplicarFiltrosTabla();
    void RestaurarFiltros();
    void EliminarTemporal();
    bool ClasificarEnLaConsulta(const QList<TCampoListado>& campos);
    void AsignarEtiquetas(TDataSet* datos);
    void ListaARejilla();
    void RejillaALista();
    QWidget* FPaginaAnterior = nullptr;
    void CambioFormatoFicha(bool marcado);
};

// The one designer of the run (created at its first use, hidden when closed).
extern QPointer<TfGENECPRO> fGENECPRO;
TfGENECPRO* DisenadorListados();
// Plugs the designer into the data module's listing hook (every record window's "Ficha" menu).
void InstalarListadoProgramable(class TModuloDatos& Modulo);
