#pragma once
// The routing panel of the quote window: the current quote line's own routing, a header strip
// (document, create, delete, print, route code, version, lot, approval date, description) and
// pages for its operations, components and alternative operations of the current operation.
// It follows the window's current line, keeps the quote's routings in step when another quote
// is shown, checks a cell as it is left and posts a row as the grid leaves it, converts typed
// times by the mode asked once for the panel's life, and offers copy and paste between
// routings. The rules are the routing service's; the panel shows, asks and calls them.

#include "sales/quotes/CopiasRuta.h"
#include "sales/quotes/MargenesOferta.h"
#include "sales/quotes/PropagacionRutaAuxiliar.h"
#include "sales/quotes/RutaAuxiliar.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDataSource;
class TXOQDatabase;

class TPanelRutaAuxiliar : public QWidget
{
    Q_OBJECT
public:
    // Follows the quote headers and the quote lines of these data sources.
    TPanelRutaAuxiliar(TXOQDatabase* Database, TDataSource* Cabeceras, TDataSource* Lineas, QWidget* parent);
    ~TPanelRutaAuxiliar() override;

    TCopiasRuta& Copias() { return *m_copias; }
    TRutaAuxiliar& Ruta() { return m_ruta; }
    // The routing's changes carried to production once the line was launched (the answer for
    // components is kept for the panel's life).
    TPropagacionRutaAuxiliar& Propagacion() { return m_propagacion; }

    // ---- components ----
    QLabel* EditNumeroDocumento = nullptr;
    QPushButton* pbNuevo_CrearRutaAuxiliar = nullptr;
    QPushButton* pbEliminar2_RutaAuxiliar = nullptr;
    QPushButton* pbCrearRutaProduccion = nullptr;
    QPushButton* pbImprimir3 = nullptr;
    QLineEdit* EditCodigoRuta = nullptr;
    QComboBox* ComboVersion = nullptr;
    QLineEdit* EditCantidadLote = nullptr;
    QLineEdit* EditFechaAprobacion = nullptr;
    QLineEdit* EditDescripcion = nullptr;
    QLineEdit* EditPrecioCosto = nullptr;
    QTabWidget* PageControl3 = nullptr;
    QTableWidget* DBGridOperaciones = nullptr;
    QTableWidget* DBGridComponentes = nullptr;
    QTableWidget* DBGridAlternativas = nullptr;
    // "Márgenes": the routing's margin lines (read-only in the "Simple" mode of margins).
    QWidget* TabMargenes = nullptr;
    QLineEdit* EditCodigoMargen = nullptr;
    QLineEdit* EditDescripcionMargen = nullptr;
    QPushButton* pbRefrescar_Margenes = nullptr;
    QTableWidget* DBGridMargenes = nullptr;
    QLineEdit* EditTotalMargenes = nullptr;
    // "Simulador": a quantity and the unit and total costs, rows Operaciones Internas,
    // Operaciones Externas, Componentes, Subtotal, Margen and Total.
    QWidget* TabSimulador = nullptr;
    QLineEdit* EditCantidadSimular = nullptr;
    QPushButton* pbAplicar_Simular = nullptr;
    QList<QLineEdit*> EditsUnitarios;
    QList<QLineEdit*> EditsTotales;
    QMenu* PopupMenuAux1 = nullptr;
    QAction* Copiar1 = nullptr;
    QAction* PegarOperacionesyComponentes1 = nullptr;
    QAction* PegarOperaciones1 = nullptr;
    QAction* PegarComponentes1 = nullptr;

    // The expression builder of a margin formula (variables offered, current formula): the
    // formula built, "" when cancelled. Default: the program's builder, while it has one.
    std::function<QString(const QStringList& Variables, const QString& Expresion)> GeneradorExpresiones;
    // The variables a routing's margin formulas offer.
    static const QStringList& VariablesFormulaRuta();

    // The text viewer of a memo column (title, look-up "TABLE;index" or "", the text): false
    // when the text cannot be edited. Default: the program's text-field viewer.
    std::function<bool(const QString& Titulo, const QString& Busqueda, QString& Texto)> EditorMemo;

    // Whether the focus is on the window's "Cancelar": a cell left for it is not checked, and
    // a row being typed is not posted on the way (Cancelar drops it, CancelarEdicion).
    std::function<bool()> FocoEnCancelar;

    // Opens another window by class name with the routing's ranges (tests watch it).
    std::function<void(const QString& Clase, const QString& NumeroDocumento)> AbrirVentanaRuta;
    // The search over a table with a text to search for already typed: the chosen row's key
    // values, null when nothing was chosen. Default: the program's search dialog.
    std::function<QVariant(const QString& Tabla, int Indice, const QString& Defecto)> BuscarConDefecto;

    // ---- what the window and its tests call ----
    // The line shown: its document key and article; empty when none.
    void SeguirLinea(int NumeroOferta, int Linea, const QString& CodigoArticulo);
    // A quote became current: its routings are brought in step (failures reported).
    void OfertaMostrada(int NumeroOferta);
    // Reads the routing of the line shown again, keeping the current rows.
    void Recargar();
    QString NumeroDocumento() const { return m_documento; }
    bool TieneRuta() const { return !m_cabecera.isEmpty(); }
    // Whether the routing shown has a margin code (its line's).
    bool TieneCodigoMargen() const { return m_tieneCodigoMargen; }
    // The rows a grid shows (with what is being typed).
    QList<QVariantMap> FilasRejilla(TTablaRuta Tabla) const;
    // The grid leaves the row being edited: checks and posts it. False (after the message)
    // when it stays.
    bool GrabarEdicion(TTablaRuta Tabla);
    // Drops the rows being typed in the grids and the margin line being typed, unposted.
    void CancelarEdicion();
    // Posts what is being typed: the operation, component and alternative rows in that order,
    // then the margin line. False (after the message) at the first that stays.
    bool GrabarEdiciones();
    // Whether a routing row or margin line is being typed.
    bool Editando() const { return m_editando; }
    // Starts a new row in a grid (its defaults).
    void NuevaFila(TTablaRuta Tabla);
    // Outside the "Simple" mode of margins the margin lines are typed in their grid: the line
    // being typed is posted with its result worked out first (false, after the message, when
    // it stays); Insert starts a new line and Ctrl+Del deletes the current one after asking.
    bool GrabarMargen();
    void NuevaLineaMargen();
    void EliminarMargenActual();
    // Double click: the search over the column's table puts the chosen code in the cell.
    void BuscarCodigo(TTablaRuta Tabla, int Fila, int Columna);
    // The "..." of a memo column of operations and alternatives (extended description, tools,
    // control plans): its text edited in the viewer goes into the row, which is being edited.
    void EditarMemo(TTablaRuta Tabla, int Fila, int Columna);
    // Ctrl+Del: the current row, after asking; refused while that row is being edited.
    void EliminarFilaActual(TTablaRuta Tabla);

    Q_INVOKABLE void pbNuevo_CrearRutaAuxiliarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEliminar2_RutaAuxiliarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir3Click(QObject* Sender = nullptr);
    // "Crear una Ruta de Producción a partir de la Ruta Auxiliar actual": a work-order template
    // of the routing's article, new or replacing the one offered; the template window is then
    // offered (AbrirVentanaRuta, when set, receives it with the template's code).
    Q_INVOKABLE void pbExportar2_RutaAuxiliarClick(QObject* Sender = nullptr);
    // Asks, then replaces the routing's margin lines by those of its line's margin code (of
    // "Simple" in that mode) and recalculates them.
    Q_INVOKABLE void pbRefrescar_MargenesClick(QObject* Sender = nullptr);
    // The costs of the routing for the quantity typed; a quantity that is no number empties the
    // figures and warns.
    Q_INVOKABLE void pbAplicar_SimularClick(QObject* Sender = nullptr);
    // The button of the formula column: the formula built replaces the current line's.
    Q_INVOKABLE void DBGrid5EditButtonClick(QObject* Sender = nullptr);
    Q_INVOKABLE void CopiarOperacionesyComponentes1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void PegarOperacionesyComponentes1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void PegarOperaciones1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void PegarComponentes1Click(QObject* Sender = nullptr);

signals:
    // The routing of the line shown was written (Eliminada: it was deleted).
    void RutaCambiada(bool Eliminada);
    // The lot of the routing changed while an operation has a set-up time: the unit cost of
    // the line changed with it (told after RutaCambiada).
    void LoteCambiado();
    // A routing row or margin line began or ended being typed.
    void EdicionCambiada(bool Editando);
    // The routing shown has a margin code, or no longer has one.
    void CodigoMargenMostrado(bool Tiene);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    struct TRejilla;
    class TEnlace;
    void CrearCabecera();
    void CrearPaginas();
    void CrearMenu();
    void CrearPaginaMargenes();
    void CrearPaginaSimulador();
    void MostrarMargenes();
    void MostrarLineaMargen(int Fila, bool Editable);
    void AvisarEdicion();
    bool EnCancelar() const { return FocoEnCancelar && FocoEnCancelar(); }
    void MargenCambiado(int Fila, int Columna);
    void MargenActualCambiado(int Fila, int FilaAnterior);
    bool MargenesSimples() const;
    TRejilla& Rejilla(TTablaRuta Tabla);
    const TRejilla& Rejilla(TTablaRuta Tabla) const;
    TRejilla* RejillaDe(const QObject* Objeto);
    void MostrarCabecera();
    void LlenarRejilla(TRejilla& R, const QList<QVariantMap>& Filas);
    void MostrarFila(TRejilla& R, int Fila);
    void CeldaCambiada(TRejilla& R, int Fila, int Columna);
    void CeldaActualCambiada(TRejilla& R, int Fila, int Columna, int FilaAnterior, int ColumnaAnterior);
    bool SalirColumna(TRejilla& R, int Columna);
    void CargarAlternativas();
    void GrabarCabecera();
    void Pegar(bool Operaciones, bool Componentes);
    // The line's new routing: empty, or imported from a production routing or another line's.
    bool CrearRutaAuxiliarLinea(QString& Error);
    bool ImportarRutaProduccion(QString& Error);
    bool ImportarRutaAuxiliar(QString& Error);
    void OfrecerMargenesImportados();
    QString CodigoNuevaPlantilla(const QString& Articulo);
    void RevisarPlantilla(const QString& Codigo);
    void Avisar(const QStringList& Mensajes);
    QVariantMap CabeceraDeLinea() const;

    TXOQDatabase* m_db;
    TRutaAuxiliar m_ruta;
    TPropagacionRutaAuxiliar m_propagacion;
    std::unique_ptr<TMargenesOferta> m_margenes;
    std::unique_ptr<TCopiasRuta> m_copias;
    std::unique_ptr<TEnlace> m_enlaceCabeceras;
    std::unique_ptr<TEnlace> m_enlaceLineas;
    std::unique_ptr<TRejilla> m_operaciones, m_componentes, m_alternativas;
    QString m_documento;
    QString m_articulo;
    QVariantMap m_cabecera;
    int m_ofertaReparada = -1;
    bool m_mostrando = false;
    bool m_siguiendo = false;
    QList<QVariantMap> m_lineasMargen;
    int m_margenEditado = -1;     // the row of the margin line being typed
    int m_lineaMargenAnterior = 0; // its number before the edit; 0 for a new line
    bool m_llenandoMargenes = false;
    bool m_tieneCodigoMargen = false;
    bool m_editando = false;
    TClaveRuta m_copia;
    bool m_hayCopia = false;
};
