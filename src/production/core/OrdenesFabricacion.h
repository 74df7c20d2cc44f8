#pragma once
// The rules of a manufacturing order kept by hand (header ORDEN, operations OORDEN, components
// CORDEN, alternative operations OORDALT, operators' observations OBSORDEN) as services the
// order window calls: the defaults and numbers of new rows, the checks and fills of a value
// being left, of a row being posted and of the confirmation, the links to the customer-order
// lines the order serves, the deletion of an order with everything that hangs from it, the
// deletion of an operation with its alternatives and the duplication of an order.
//
// Rows travel as maps of column name to value; every value reaches SQL as a bound parameter.
// Each write is one transaction, or a part of the one the caller has open.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class TMDProduccion;
class TSqlConnection;
class TXOQDatabase;

enum class TTablaOrden { Cabecera, Operaciones, Componentes, Alternativas, Observaciones };

// When a check runs: a value is left (a header edit or a grid column), a row is about to be
// posted, or the confirm button checks everything being edited.
enum class TMomentoOrden { Columna, Grabacion, Confirmacion };

// An observation's memo as a grid cell shows it (OBSORDEN, manufacturing and work orders alike):
// its first 100 characters, line breaks as blanks, " ..." after a longer text.
QString TextoObservacionCelda(const QString& Texto);

struct TDisparoOrden
{
    TMomentoOrden Momento = TMomentoOrden::Grabacion;
    // The column being left (at a post or confirmation: the grid's current column, whose pick
    // list is the one checked).
    QString Campo;
    // That column's title, named by the pick-list warning (the field's name when empty).
    QString Titulo;
    // Whether the row is being inserted (else edited).
    bool Insertando = false;
};

// What a check has to say: failures (warnings that refuse), warnings that do not refuse and
// information, each in the order shown.
struct TComprobacionOrden
{
    QStringList Errores;
    QStringList Avisos;
    QStringList Informaciones;
    bool Valida() const { return Errores.isEmpty(); }
};

// A customer-order line an order serves ("record/line").
struct TLineaPedidoOrden
{
    int NumeroRegistro = 0;
    int Linea = 0;
};

class TOrdenesFabricacion
{
public:
    explicit TOrdenesFabricacion(TMDProduccion& Produccion);

    // Called at each step of a write with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    static QString NombreTabla(TTablaOrden Tabla);
    static QStringList ColumnasClave(TTablaOrden Tabla);
    static bool NumeroValido(qint64 Numero) { return Numero >= 1 && Numero <= 999999999; }
    static QString MensajeNumeroFueraRango() { return QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !"); }
    // The pick list of a grid column; empty for a column without one.
    static QStringList ListaColumna(TTablaOrden Tabla, const QString& Campo);
    // The items of an order's "Pedido" text: split at "," and each at "/"; an item that does
    // not give two whole numbers has no line (none).
    static QList<QPair<QString, std::optional<TLineaPedidoOrden>>> LineasPedido(const QString& Texto);
    // A PERT condition ("Ant:1", "Ant:3", "Sig:3") added to the conditions; empty: cleared.
    static QString CondicionPERT(const QString& Actual, const QString& Condicion);

    // ---- New rows ----
    QVariantMap CabeceraNueva();
    QVariantMap OperacionNueva(const QVariantMap& Orden);
    QVariantMap ComponenteNuevo(const QVariantMap& Orden);
    QVariantMap AlternativaNueva(const QVariantMap& Operacion);
    QVariantMap ObservacionNueva(int NumeroOrden);
    int IntervaloSecuencia();

    // ---- Checks and fills ----
    // The checks of a row of the table at Disparo, in the order the window shows them. The row
    // receives the fills (codes replaced, names, rates, amounts). Anterior: the row when its edit
    // began (empty while inserting); Orden: the order the row hangs from.
    TComprobacionOrden Comprobar(TTablaOrden Tabla, QVariantMap& Fila, const QVariantMap& Anterior,
                                 const TDisparoOrden& Disparo, const QVariantMap& Orden = {});

    // ---- Customer-order links ----
    // Empties NumeroOrden of the lines Anterior names and writes the order's number into those
    // Actual names, when the texts differ; the messages to show (warnings of lines that could
    // not be unlinked, information of lines that could not be linked).
    TComprobacionOrden ActualizarPedidos(int NumeroOrden, const QString& Anterior, const QString& Actual);

    // ---- Deletion ----
    enum class TEliminacion { Eliminada, ConPartes, Rechazada, Fallida };
    // The order with its operations, components, alternatives and inspection reports, all or
    // nothing; refused while work or material parts name it. Unless Multiple, Preguntar is
    // asked (with the question's text) when purchase-order lines serve it, and "no" refuses.
    // AntesDeBorrar runs inside the transaction just before the header goes. Mensaje: what to
    // show.
    TEliminacion Eliminar(int NumeroOrden, bool Multiple, const std::function<bool(const QString&)>& Preguntar,
                          QString& Mensaje, const std::function<void()>& AntesDeBorrar = {});
    // The refusals of Eliminar, asked before anything is written (Eliminada: it may go).
    TEliminacion ComprobarEliminacion(int NumeroOrden, bool Multiple, const std::function<bool(const QString&)>& Preguntar,
                                      QString& Mensaje);
    // What hangs from the order (operations, components, alternatives, inspection reports and
    // the links of the customer-order lines), in the caller's transaction; raises on failure.
    void EliminarLineas(int NumeroOrden);
    static QString MensajeFalloEliminacion(int NumeroOrden, const QString& Motivo);
    // Each order in its own transaction; the refused ones are listed in Rechazos.
    int EliminarVarias(const QList<int>& Numeros, QStringList& Rechazos);
    // The operation with its alternatives, all or nothing.
    bool EliminarOperacion(int NumeroOrden, int NumeroSecuencia, QString& Error);

    // ---- Duplication ----
    // The number of the copy by series: the series' next number; none ("¡ No existe la Serie !"
    // in Error) for a series that does not exist or has no number.
    std::optional<qint64> NumeroDuplicadoSerie(qint64 CodigoSerie, QString& Error);
    // The highest order number plus one (the proposal of a copy without series).
    qint64 NumeroPropuesto();
    // A copy of the order with its operations, components and alternatives under Nuevo, open,
    // with an empty final date and its rows "Abierta"; all or nothing.
    bool Duplicar(int Origen, qint64 Nuevo, QString& Error);

    // ---- Names shown beside the rows ----
    // DescripcionProceso, NombreOperario and, for operations, TieneOpAlt ("SI" or "") of each
    // row of the order's table, read in one statement, by NumeroSecuencia (alternatives:
    // NumeroSecuencia "|" Linea).
    QHash<QString, QVariantMap> DatosFilas(TTablaOrden Tabla, int NumeroOrden);

private:
    TSqlConnection& Conexion();
    void Paso(const char* Nombre);
    void ComprobarCabecera(QVariantMap& Fila, const TDisparoOrden& D, TComprobacionOrden& R);
    void ComprobarOperacion(bool Alternativa, QVariantMap& Fila, const QVariantMap& Anterior, const TDisparoOrden& D,
                            const QVariantMap& Orden, TComprobacionOrden& R);
    void ComprobarComponente(QVariantMap& Fila, const TDisparoOrden& D, TComprobacionOrden& R);
    void ComprobarObservacion(QVariantMap& Fila, const TDisparoOrden& D, TComprobacionOrden& R);
    void ComprobarLista(TTablaOrden Tabla, const QVariantMap& Fila, const TDisparoOrden& D, TComprobacionOrden& R);
    void ComprobarCodigosMemo(const QVariantMap& Fila, const char* Columna, const char* TablaCodigos,
                              const QString& Mensaje, TComprobacionOrden& R);
    void PrecioExterno(QVariantMap& Fila, const QVariantMap& Orden);
    void Copiar(const QString& Tabla, int Origen, qint64 Nuevo);
    TMDProduccion& m_produccion;
};
