#pragma once
// "Mantenimiento de Ordenes de Fabricación": one manufacturing order at a time (ORDEN) with, on
// its pages, the header, its operations, components, the alternatives of the current operation,
// its direct costs and the operators' observations. Values are checked as they are left and
// rows as they post, by the order service; deleting an order takes everything that hangs from
// it in one transaction; an order may be duplicated with or without document series. Other
// windows open it by class name and find their order on Table1 by Numero.

#include "core/dialogs/masters/VentanaMaestro.h"
#include "production/core/AccionesOrdenFabricacion.h"
#include "production/core/OrdenesFabricacion.h"
#include "production/masters/windows/TRejillaRuta.h"

#include <QHash>
#include <QVariantMap>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QTableWidget;
class QLineEdit;
class QTabWidget;
class TDBEdit;
class TDBMemo;
class TDBComboBox;
class TClienteMES;
class TMDAlmacen;
class TMDProduccion;
class TMenuItem;
class TPopupMenu;

class TfPRODORDE : public TfMaestro, public TVentanaRejillaRuta
{
    Q_OBJECT
public:
    explicit TfPRODORDE(QWidget* parent = nullptr);
    ~TfPRODORDE() override;

    // ---- components ----
    TDBEdit* EditNumeroOrden = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBEdit* EditCantidad = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditCodigoArticulo = nullptr;
    QLineEdit* EditDescripcionArticulo = nullptr;
    TDBEdit* EditVersion = nullptr;
    TDBEdit* EditCodigoRuta = nullptr;
    TDBEdit* EditNumeroLote = nullptr;
    TDBEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    TDBEdit* EditNumeroPedido = nullptr;
    TDBEdit* EditFechaEntrega = nullptr;
    TDBEdit* EditSituacion = nullptr;
    TDBEdit* EditOrdenPrincipal = nullptr;
    TDBEdit* EditFechaFinal = nullptr;
    TDBComboBox* EditTipoOrden = nullptr;
    TDBMemo* EditObservaciones = nullptr;
    TDBEdit* EditCodigoAlmacen = nullptr;
    TDBEdit* EditFechaInicioPrevista = nullptr;
    QPushButton* pbNumerosLoteReservados = nullptr; // "N.Lotes Reservados"
    QList<QLabel*> LabelsCosteDirecto;
    // Below the operations and the alternatives grids: the current row's centre and operator
    // (and the alternative's sequence).
    QLabel* LabelProcesoOperacion = nullptr;
    QLabel* LabelOperarioOperacion = nullptr;
    QLabel* LabelProcesoAlternativa = nullptr;
    QLabel* LabelOperarioAlternativa = nullptr;
    QLabel* LabelSecuenciaAlternativa = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr; // OORDEN
    TXOQTable* Table3 = nullptr; // CORDEN
    TXOQTable* Table4 = nullptr; // OORDALT
    TXOQTable* Observaciones = nullptr; // OBSORDEN
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDataSource* DataSource3 = nullptr;
    TXOQDataSource* DataSource4 = nullptr;
    TXOQDataSource* DataSourceObservaciones = nullptr;
    TRejillaRuta* DBGrid1 = nullptr; // operations
    TRejillaRuta* DBGrid2 = nullptr; // components
    TRejillaRuta* DBGrid3 = nullptr; // alternatives
    TRejillaRuta* DBGridObservaciones = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbImprimir2_InformesInspeccion = nullptr;
    QPushButton* pbDuplicar = nullptr;
    QComboBox* cbAccesoConsultas = nullptr;
    QPushButton* pbIrAConsulta = nullptr;
    TPopupMenu* PopupMenu1 = nullptr; // of the operations, components and alternatives grids
    QList<TMenuItem*> ItemsPERT;      // the three conditions, then "Desasignar"
    TMenuItem* BuscarOFEnOperaciones1 = nullptr;
    TMenuItem* BuscarOFEnComponentes1 = nullptr;
    // The actions on the whole order (TfPRODORDEAcciones.cpp).
    QPushButton* pbCerrar2_Operaciones = nullptr;
    QPushButton* pbCerrar_Orden = nullptr;
    QPushButton* pbAbrir_Orden = nullptr;
    QPushButton* pbEditar_CantidadLanzada = nullptr;
    QPushButton* pbGenerar_PedidoDeComprasAProveedor = nullptr;
    TMenuItem* HacerEfectivaOpAlternativa1 = nullptr; // enabled on "Op.Alternativas" only
    TMenuItem* ExportarOrdenMES1 = nullptr;           // "Exportar la Orden al MES"
    // The MES the export goes to; default: its SOAP service at the parameters' address.
    std::function<std::unique_ptr<TClienteMES>()> ClienteMES;
    // What the shop floor reported and what the order costs (TfPRODORDEPartes.cpp): the work
    // and material parts of the order, read-only, and the cost summary by kind.
    QTableWidget* DBGridPartesTrabajo = nullptr;
    QTableWidget* DBGridPartesMateriales = nullptr;
    // The current work part's names and rates below its grid, by the shown column's name
    // ("DescripcionProceso", "PHoraPrevista" ...).
    QHash<QString, QLineEdit*> EditsParteTrabajo;
    // The summary's edits by field name ("PreparacionT", "PreparacionR", "PreparacionD" ... "TotalD").
    QHash<QString, QLineEdit*> EditsResumen;
    QPushButton* pbAccederA_IntroduccionPartes = nullptr; // enabled on the two part tabs only
    QList<QVariantMap> PartesTrabajoOrden, PartesMaterialesOrden;

    // ---- state ----
    bool EstaDuplicando = false;
    // NumeroPedido when the header's edit began; null while inserting (a new order links none).
    QVariant PedidoAnterior;
    QVariantMap DatosAnteriores;

    // The search dialog over a table (its logical name), with a filter when not empty: the
    // chosen row's key values, null when cancelled. Default: the program's; tests answer it.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;

    TOrdenesFabricacion& Ordenes();
    TAccionesOrdenFabricacion& Acciones();
    // What an observation's cell shows: its first 100 characters, line breaks as blanks, then
    // " ..." when it is longer.
    static QString TextoObservacionCelda(const QString& Texto);
    static QVariantMap FilaActual(TXOQTable* Tabla);
    // The one validation routine: Disparo is the control or grid being left, the table about
    // to post, or nullptr (the confirm button). False, after its warnings, keeps the focus or
    // stops the post.
    bool ValidacionDatos(QObject* Disparo);

    // ---- handlers ----
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir2_InformesInspeccionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbIrAConsultaClick(QObject* Sender = nullptr);
    // The reserved lots of the order ("article;lot" lines) kept in the list editor; the order is
    // left in edit with what the editor gave back.
    Q_INVOKABLE void pbNumerosLoteReservadosClick(QObject* Sender = nullptr);
    // Leaving the number of a new order: false (after the warning) keeps the focus on it.
    bool EditNumeroOrdenExit();
    // A PERT item (Sender) adds its condition to, or empties, the operation or alternative of
    // the focused grid, left in edit.
    Q_INVOKABLE void AsignarOperacionPERTClick(QObject* Sender = nullptr);
    // "Buscar una OF en la tabla de Operaciones/Componentes": the order of the chosen row,
    // shown on that row.
    Q_INVOKABLE void BuscarOFEnClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCerrar2_OperacionesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCerrar_OrdenClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAbrir_OrdenClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEditar_CantidadLanzadaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGenerar_PedidoDeComprasAProveedorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void HacerEfectivaOpAlternativaClick(QObject* Sender = nullptr);
    // The order shown, sent to the MES record by record (asked first; the outcome told).
    Q_INVOKABLE void ExportarOrdenMESClick(QObject* Sender = nullptr);
    // The entry window of the parts of the current tab, opened on this order.
    Q_INVOKABLE void pbAccederA_IntroduccionPartesClick(QObject* Sender = nullptr);
    // The part grids read again for the current order (empty while none is stored).
    void RefrescarPartes();
    // The cost summary computed again (while "Resumen" is the current tab).
    void RefrescarResumen();
    QWidget* PaginaPartesTrabajo() const;
    QWidget* PaginaPartesMateriales() const;
    QWidget* PaginaResumen() const;
    // The copy of the current order under Numero (0: the number is asked).
    bool DuplicarOF(qint64 Numero);
    // A tab change while operations or components are being typed goes back.
    void PageControl1Change(int Indice);
    // Saves the grid row being typed; false (after the message) when it stays.
    bool GrabarFila(TXOQTable* Tabla);
    // Entering a grid saves the order being edited first.
    bool DBGridEnter(TRejillaRuta* Rejilla) override;
    // A column of the grid is being left: its checks; false keeps it.
    bool DBGridColExit(TRejillaRuta* Rejilla, int Columna) override;
    // Entering the description or price of a component that is an article moves on to the next
    // column: both come from the article.
    void DBGridColEnter(TRejillaRuta* Rejilla, int Columna) override;
    // Ctrl+Del in a grid: asks and deletes its current row (an operation with its alternatives).
    bool DBGridKeyDown(TRejillaRuta* Rejilla, Qt::KeyboardModifiers Modificadores) override;
    // Double click: the search of the current column writes the chosen code.
    void DBGridDblClick(TRejillaRuta* Rejilla) override;
    // The "..." of a memo column of the operations, alternatives and observations.
    void DBGridEditButtonClick(TRejillaRuta* Rejilla);
    TXOQTable* TablaDeRejilla(const TRejillaRuta* Rejilla) const;
    // The copy to other companies takes each order's operations and components with it.
    QList<TXOQTable*> TablasLineasCopia() const override { return {Table2, Table3}; }

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override { return true; }
    bool ComprobarFila() override;
    QString MotivoNoEliminar() override;
    bool EliminarDependientes() override;
    bool EliminarRegistroMultiple() override;
    QString PreguntaEliminacionMultiple() const override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }
    bool ContinuarTrasGrabar() const override { return false; }

private:
    void CrearCabecera();
    void CrearPaginas();
    void CrearBotones();
    void CrearMenuContextual();
    void CrearBotonesAcciones();
    void CrearMenuAcciones();
    void CrearPaginasPartes();
    void MostrarParteTrabajo();
    // Whether the user may open a window (registered, and the right to its title).
    static bool ProgramaPermitido(const QString& Clase, const QString& Titulo);
    // After an action on the whole order: the order read again, the focus on pbSalir.
    void RefrescarOrden();
    TXOQTable* CrearTabla(const QString& Nombre, const QString& TablaBD, TXOQDataSource*& Fuente, TTablaOrden Tipo);
    TRejillaRuta* CrearRejilla(const QString& Titulo, TXOQTable* Tabla, TXOQDataSource* Fuente, TTablaOrden Tipo,
                             const QList<QPair<const char*, const char*>>& Columnas);
    void RegistroCambiado();
    // The types of order list: every type the orders have.
    void LlenarTiposOrden();
    void OperacionCambiada();
    void NuevaFilaDetalle(TXOQTable* Tabla, TTablaOrden Tipo);
    void DespuesDeGrabarDetalle(TXOQTable* Tabla);
    TDisparoOrden DisparoRejilla(TRejillaRuta* Rejilla, TMomentoOrden Momento, const TXOQTable* Tabla) const;
    bool Comprobar(TTablaOrden Tipo, TXOQTable* Tabla, const TDisparoOrden& Disparo);
    void Mostrar(const TComprobacionOrden& R);
    void EscribirFila(TXOQTable* Tabla, const QVariantMap& Fila);
    TTablaOrden TipoDe(const TXOQTable* Tabla) const;
    int NumeroActual() const;
    // The calculated columns (names, the "Alt" mark) come from the rows read for the order.
    void AgregarCalculados(TXOQTable* Tabla, const QStringList& Campos);
    QVariantMap DatosCalculados(TXOQTable* Tabla) const;
    void LeerDatosCalculados();
    void RefrescarDatosCalculados();
    void MostrarNombres(TXOQTable* Tabla, const QVariantMap& Fila);

    std::unique_ptr<TMDAlmacen> m_almacen;
    std::unique_ptr<TMDProduccion> m_produccion;
    std::unique_ptr<TOrdenesFabricacion> m_ordenes;
    std::unique_ptr<TAccionesOrdenFabricacion> m_acciones;
    bool m_moviendo = false;
    QHash<int, QHash<QString, QVariantMap>> m_calculados;
    QWidget* m_paginaResumen = nullptr;
};
