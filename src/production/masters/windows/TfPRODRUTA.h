#pragma once
// "Maestro de Rutas": an article's routing (RUTA) one at a time, with its operations, components
// and the alternatives of the current operation in three grids and its remarks. Rows are typed
// one after another (continuous entry); each value is checked as its column is left and each
// row as it is posted, by the routing service; a component's changed route or version may be
// given to every routing that uses it; routings are copied and pasted, duplicated and deleted
// with everything they hold, each write whole or not at all. The warehouse edition keeps bills
// of materials only.

#include "core/dialogs/masters/VentanaMaestro.h"
#include "production/masters/RutaProduccion.h"
#include "production/masters/windows/TRejillaRuta.h"

#include <QHash>
#include <QModelIndex>
#include <QVariantMap>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TDataSet;
class TPopupMenu;

class TfPRODRUTA : public TfMaestro, public TVentanaRejillaRuta
{
    Q_OBJECT
    // Set by the windows that open this one by class name: the routing of that article shown.
    Q_PROPERTY(QString CodigoArticulo READ CodigoArticuloActual WRITE SetCodigoArticulo)
public:
    explicit TfPRODRUTA(QWidget* parent = nullptr);
    ~TfPRODRUTA() override;

    // ---- components ----
    TDBEdit* EditCodigoArticulo = nullptr;
    TDBEdit* EditCodigoRuta = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    QLineEdit* EditDescripcionArticulo = nullptr;
    TDBComboBox* EditVersion = nullptr;
    TDBEdit* EditFechaAprobacion = nullptr;
    TDBComboBox* EditSituacion = nullptr;
    TDBEdit* EditSustituyeACodigoRuta = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr; // OPERCION
    TXOQTable* Table3 = nullptr; // COMPONEN
    TXOQTable* Table4 = nullptr; // OPERALT
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDataSource* DataSource3 = nullptr;
    TXOQDataSource* DataSource4 = nullptr;
    TRejillaRuta* DBGrid1 = nullptr; // operations
    TRejillaRuta* DBGrid2 = nullptr; // components
    TRejillaRuta* DBGrid3 = nullptr; // alternatives
    TDBMemo* EditObservaciones = nullptr;
    // Below the operations and the alternatives: the current row's centre or supplier, its
    // operator, and the alternatives' operation.
    QLabel* LabelProcesoOperacion = nullptr;
    QLabel* LabelOperarioOperacion = nullptr;
    QLabel* LabelProcesoAlternativa = nullptr;
    QLabel* LabelOperarioAlternativa = nullptr;
    QLabel* LabelNumeroOperacion = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbDuplicar = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* CopiarOperacionesyComponentes1 = nullptr;
    TMenuItem* PegarOperacionesyComponentes1 = nullptr;
    TMenuItem* PegarOperaciones1 = nullptr;
    TMenuItem* PegarComponentes1 = nullptr;
    QList<TMenuItem*> ItemsPERT;
    TMenuItem* GenerarEspecificacionProveedorOperacion1 = nullptr;
    TMenuItem* BuscarRutaEnOperaciones1 = nullptr;
    TMenuItem* BuscarRutaEnComponentes1 = nullptr;

    // ---- state ----
    bool EstaDuplicando = false;
    QString CodigoArticuloCopia, CodigoRutaCopia;
    bool HayCopia = false;
    QVariantMap DatosAnteriores;
    QString RutaComponenteAnterior;

    // The search dialog over a table (its logical name): the chosen row's key values, null when
    // cancelled. Default: the program's; tests answer it.
    std::function<QVariant(const QString& Tabla, const QString& Opciones)> Buscar;

    TRutaProduccion& Rutas();
    QString CodigoArticuloActual() const;
    // Shows the routing of the article (its first), as the order windows open it.
    void SetCodigoArticulo(const QString& Codigo);
    TClaveRutaProduccion RutaActual() const;
    // The row of a table as a map (its stored and computed fields).
    static QVariantMap FilaActual(TXOQTable* Tabla);
    // The names and marks the grid shows for a row (computed with the routing's rows).
    QVariant DatoCalculado(TTablaRuta Tabla, const QVariantMap& Fila, const QString& Campo);

    // The one validation routine: Disparo is the control or grid being left, the table about
    // to post, or nullptr (the confirm button). False, after its warnings, keeps the focus or
    // stops the post.
    bool ValidacionDatos(QObject* Disparo);

    // ---- handlers ----
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void CopiarOperacionesyComponentes1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void PegarOperacionesyComponentes1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void PegarOperaciones1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void PegarComponentes1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void BuscarRutaEnClick(QObject* Sender = nullptr);
    Q_INVOKABLE void PopupMenu1Popup(QObject* Sender = nullptr);
    // A PERT item (Sender, by its Tag) adds its mark to the operation or alternative of the
    // focused grid, left in edit.
    Q_INVOKABLE void AsignarOperacionPERTClick(QObject* Sender = nullptr);
    // The current external operation becomes (or replaces) its supplier's specification.
    Q_INVOKABLE void GenerarEspecificacionProveedorOperacionClick(QObject* Sender = nullptr);
    // "0" asks the new route code; any other text is the new code.
    Q_INVOKABLE void DuplicarRuta(const QString& NuevoCodigoRuta);
    // Double click on the article or route edit of a new routing: its search.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender);
    // Leaving the article and route edits of a new routing.
    bool CampoClaveP1Exit();
    bool CampoClaveExit();
    // Entering a grid saves the header being edited first.
    bool DBGridEnter(TRejillaRuta* Rejilla) override;
    // A column of the grid is being left: its checks; false keeps it.
    bool DBGridColExit(TRejillaRuta* Rejilla, int Columna) override;
    void DBGridColEnter(TRejillaRuta* Rejilla, int Columna) override;
    // Ctrl+Del in a grid: asks and deletes its current row.
    bool DBGridKeyDown(TRejillaRuta* Rejilla, Qt::KeyboardModifiers Modificadores) override;
    // Double click: the search of the current column writes the chosen code.
    void DBGridDblClick(TRejillaRuta* Rejilla) override;
    // The "..." of a memo column of the operations and alternatives.
    void DBGridEditButtonClick(TRejillaRuta* Rejilla);
    // A tab change while operations or components are being typed goes back.
    void PageControl1Change(int Indice);
    // Saves the grid row being typed; false (after the message) when it stays.
    bool GrabarFila(TXOQTable* Tabla);
    TTablaRuta TablaDe(const TXOQTable* Tabla) const;
    TXOQTable* TablaDeRejilla(const TRejillaRuta* Rejilla) const;

    QList<TXOQTable*> TablasLineasCopia() const override { return {Table2, Table4, Table3}; }

protected:
    QVariantMap ValoresNuevaFila() const override;
    QString PreguntaEliminar() const override;
    QString MotivoNoEliminar() override { return {}; }
    bool ExisteClave(const QVariant& Valor) override;
    bool EliminarDependientes() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }
    bool ContinuarTrasGrabar() const override { return false; }
    bool ComprobarFila() override;

private:
    void CrearCabecera();
    void CrearPaginas();
    TRejillaRuta* CrearRejilla(QWidget* Pagina, TXOQTable* Tabla, TXOQDataSource* Fuente,
                               const QList<QPair<const char*, const char*>>& Columnas);
    TXOQTable* CrearTabla(const QString& Nombre, const QString& TablaBD, TXOQDataSource*& Fuente,
                          const QString& NombreFuente, const QStringList& Calculados);
    void CrearMenuContextual();
    void RegistroCambiado();
    void OperacionCambiada();
    void MostrarNombres(TXOQTable* Tabla, const QVariantMap& Fila);
    void LeerDatosCalculados();
    void NuevaFilaDetalle(TXOQTable* Tabla, TDataSet* DataSet);
    void DespuesDeGrabarDetalle(TXOQTable* Tabla);
    void AntesDeGrabarDetalle(TXOQTable* Tabla);
    void AplicarEdicion();
    void EscribirFila(TXOQTable* Tabla, const QVariantMap& Fila);
    bool ComprobarTabla(TXOQTable* Tabla, const TDisparoRuta& Disparo);
    void Pegar(bool Operaciones, bool Componentes);
    void Refrescar();
    QString ClaveRegistroRuta() const;

    std::unique_ptr<TRutaProduccion> m_rutas;
    QHash<int, QHash<QString, QVariantMap>> m_calculados;
    QVariant m_valorAlEntrar;
    bool m_moviendo = false;
    TXOQTable* m_editada = nullptr;
    std::function<void(TDataSource*)> m_estadoCabecera;
};
