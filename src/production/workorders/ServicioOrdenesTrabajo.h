#pragma once
// The work-order service behind the entry window: the defaults of a new order and of its units,
// the checks and fills of what the user typed (rows as maps, the control or the grid's selected
// column passed in, every notice through the message sink in order), and the save and delete
// roads, each one transaction joining the caller's. It links no widgets.

#include "production/workorders/TMDFabricacion.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <utility>

class TXOQDatabase;
class TMDAlmacen;

// The outcome of a save or a deletion.
struct TResultadoOrdenTrabajo
{
    bool Ok = false;
    QString Error;       // why nothing was written (shown to the user by the caller)
    qint64 Numero = 0;   // the order's number as written
    bool NumeroCambiado = false; // a new order's number was taken meanwhile and it got the next
};

// What a unit grid shows beside a unit's codes: the names they stand for and, when asked, the
// unit's progress grade ("0" to "3").
struct TCifrasUnidad
{
    QString NombreProveedor;      // commercial and external units
    QString DescripcionOperacion; // external and internal units
    QString DescripcionProceso;   // internal units
    QString NombreOperario;       // internal units
    QString GradoAvance;          // empty unless asked for
};

class TServicioOrdenesTrabajo
{
public:
    explicit TServicioOrdenesTrabajo(TXOQDatabase* Database);
    ~TServicioOrdenesTrabajo();

    TMDFabricacion& Fabricacion() { return m_fabricacion; }

    // ---- Defaults ----
    // A new header: today, "Abierta", quantity 1, the parameters' price per kilometre, no parent.
    QVariantMap NuevaCabecera();
    // A new unit of the order: the header's start, 31 December of this year as end and, for an
    // internal unit, the order's quantity.
    static QVariantMap NuevaUnidad(TTipoUnidad Tipo, const QVariantMap& Cabecera);

    // ---- Checks and fills (false after every notice of what failed) ----
    // Control: the header edit left ("EditCodigoArticulo", ...) or empty for all.
    bool ValidarCabecera(QVariantMap& Fila, const QVariantMap& Anterior, const QString& Control);
    // Columna: the unit grid's selected column. Anterior: the commercial row before its edit.
    // PorFactorCompra: an order's supplier price is per purchase unit, divided by the article's
    // FactorConversionCompra; a template keeps the supplier's price as it stands.
    bool ValidarUnidadCOM(QVariantMap& Fila, const QVariantMap& Anterior, const QString& Columna,
                          const QVariantMap& Cabecera, bool PorFactorCompra = true);
    bool ValidarUnidadEXT(QVariantMap& Fila, const QString& Columna);
    bool ValidarUnidadINT(QVariantMap& Fila, const QString& Columna);
    // Columna empty checks every column.
    bool ValidarObservacion(const QVariantMap& Fila, int NumeroOrden, const QString& Columna);

    // The customer-order lines of a NumeroPedido text ("record/line," entries) as whole numbers;
    // false for a text whose entries are not all two whole numbers each ended by ",".
    static bool LineasPedido(const QString& NumeroPedido, QList<std::pair<int, int>>& Lineas);

    // ---- What the grids show ----
    // The names beside the codes of every unit of an order of one kind (one statement, a join)
    // and, with ConGrados, their progress grades (the data module's many-units form), keyed by
    // the unit's code trimmed.
    QHash<QString, TCifrasUnidad> CifrasUnidades(TTipoUnidad Tipo, int NumeroOrden, bool ConGrados);
    // The names of the codes of a unit being typed (one statement).
    TCifrasUnidad NombresUnidad(TTipoUnidad Tipo, const QVariantMap& Fila);
    // The header's names: NombreCliente, DescripcionArticulo and NombreDirectorProyecto (one
    // statement; a code not found gives an empty name).
    QVariantMap NombresCabecera(const QVariantMap& Fila);

    // ---- Saving ----
    // Writes the header (a new one under Numero, or the next free one when it was taken
    // meanwhile), relinks its customer-order lines and rescales its units to a changed quantity,
    // all or nothing. Anterior: the row as read before the edit (empty for a new order).
    // PuedeReabrir: whether the user may turn a closed order back to open.
    TResultadoOrdenTrabajo GrabarCabecera(QVariantMap& Fila, const QVariantMap& Anterior, bool PuedeReabrir);
    // What follows a header written by the caller (inside its transaction): its customer-order
    // lines relinked and, for a changed quantity, its units rescaled. Raises on a failed write.
    void EscribirDependientesCabecera(int Numero, const QVariantMap& Anterior, const QVariantMap& Fila);
    // Whether a save may turn the row as it was into the row as it is: a closed order goes back
    // to open only for a user with the right to reopen closed orders.
    static bool ReaperturaPermitida(const QVariantMap& Fila, const QVariantMap& Anterior, bool PuedeReabrir);
    static QString MotivoSinReapertura();
    // Multiplies the units' commercial quantities and amounts, external quantities and internal
    // times by Q1 / Q0 (nothing when Q0 is not above 0): the units of the tables "UDADCOM" +
    // Sufijo... whose Clave is Valor. Inside the caller's transaction; raises on a failed write.
    void ReescalarUnidades(const QString& Sufijo, const QString& Clave, const QVariant& Valor, double Q0, double Q1);
    // Writes a unit row (insert when new), all or nothing.
    TResultadoOrdenTrabajo GrabarUnidad(TTipoUnidad Tipo, const QVariantMap& Fila, bool Nueva);

    // After a unit's save: its inspection reports raised from its control range when the quality
    // parameters ask for reports of work orders (GenerarInfInspOF "SI") and it has one. True
    // when they were asked for; the window then asks PreguntaInformesUnidad.
    bool GenerarInformesUnidad(TTipoUnidad Tipo, int NumeroOrden, const QString& Unidad, const QString& CodigoGama);
    static QString PreguntaInformesUnidad(TTipoUnidad Tipo);
    // The inspection report of the whole order (its document "OT:" + n; for a work order the
    // engine asks for the control range) when the quality parameters ask for reports of work
    // orders: its number, 0 when none was raised or they do not ask for them.
    int GenerarInformesOrden(int NumeroOrden);
    static QString DocumentoOrden(int NumeroOrden);
    // The inspection engine's report generation (the production module's by default).
    std::function<int(const QString& Documento, const QString& Modo)> GenerarInforme;

    // ---- The finished article into stock ----
    // Enters the order's article into the manufacturing warehouse (Cabecera: the header as it
    // stands, also while it is edited): refused without an end date, then the quantity asked
    // (the order's as default, 0 ends), valued at the order's real cost (Importe in the base
    // currency's decimals, Precio = Importe / quantity to 2 decimals) as one "EOF" movement of
    // the order's customer and number, dated on the end date. Every call records one more
    // entry. True when a movement was written.
    bool GenerarMovimientoEntradaArticulo(const QVariantMap& Cabecera);
    // Whether the check of Control (empty: all) closes the order with an end date and an
    // article: the moment to offer its entry into stock.
    static bool CierreConEntradaArticulo(const QVariantMap& Fila, const QVariantMap& Anterior, const QString& Control);
    // Importe and Precio of an entry of Cantidad (not 0) valued Valoracion.
    static void ValorarEntradaArticulo(const TImporte& Valoracion, double Cantidad, TImporte& Importe,
                                       TImporte& Precio);

    // ---- Deleting ----
    // Refuses an order with parts, material parts, receipt lines of its external units or a
    // completed inspection; otherwise unlinks its customer-order lines, deletes its units and
    // (when asked, always in a multiple deletion) its inspection reports, and frees its notices.
    TResultadoOrdenTrabajo EliminarOrden(int NumeroOrden, bool Multiple = false);
    // Refuses a unit with a completed inspection; its other reports go after the question.
    TResultadoOrdenTrabajo EliminarUnidad(TTipoUnidad Tipo, int NumeroOrden, const QString& Unidad,
                                          bool Multiple = false);

    // The document of a unit for inspection reports ("UC:7/A").
    static QString DocumentoUnidad(TTipoUnidad Tipo, int NumeroOrden, const QString& Unidad);
    static QString TablaUnidad(TTipoUnidad Tipo);

    // Called before each write of the save and delete roads with the step's name; a test
    // throws from it to check that nothing is left.
    std::function<void(const char*)> PuntoControl;

private:
    TSqlConnection& Conexion() const;
    TMDAlmacen& Almacen();
    bool Existe(const QString& Sql, const QVariantList& Valores);
    bool GamaValida(const QVariantMap& Fila, const QString& Columna);
    // The operation code's row (the columns asked) when the row's code was just typed; an unknown
    // code is warned, and an empty list answered.
    QVariantList OperacionTecleada(const QVariantMap& Fila, const QString& Columnas, bool& Ok);
    void Paso(const char* Nombre);
    // Whether the quality parameters ask for inspection reports of work orders (GenerarInfInspOF).
    bool InformesOrdenesActivos();
    int GenerarInformeDocumento(const QString& Documento);
    void Escribir(const char* Paso, const QString& Sql, const QVariantList& Valores);
    void Relinkar(int NumeroOrden, const QString& Anterior, const QString& Nuevo);
    void Reescalar(int NumeroOrden, double Q0, double Q1);
    bool EliminarInformes(const QStringList& Documentos);

    TXOQDatabase* m_db;
    TMDFabricacion m_fabricacion;
    std::unique_ptr<TMDAlmacen> m_almacen;
};
