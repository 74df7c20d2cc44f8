#pragma once
// The rules of the article record that do not need its window: the checks before an article is
// saved, the rows that go with a deleted article, the copy of an article under a new code, the
// numbering of its price lists, its stock figures in three units and the stock movement entered
// from the article. Every value reaches the database bound; table and column names come from the
// catalogue.

#include "platform/base/Importe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TSqlConnection;
class TMDAlmacen;
class TModuloDatos;
class TXOQDatabase;

// ---- checks before saving ----

// The fields of the article row that the checks read (and may complete).
struct TDatosArticulo {
    QString Codigo;
    QString Version;
    QString OtrasVersiones;
    QString CuentaVentas;
    QString CuentaCompras;
    QString CodigoGama;
    QString CodigoEAN;
    int CodigoCliente = 0;
    int CodigoProveedor = 0;
};

// What the checks need to know beside the row.
struct TEntornoValidacionArticulo {
    bool ControlVersion = false;      // stock parameter ControlVersion "SI"
    bool CalcularCodigoEAN = false;   // stock parameter CalcularCodigoEAN "SI"
    int DigitosCuentas = 0;           // accounting parameter: an account shorter is a group
    // The question about an empty version; true when the blank version stays out of the list.
    std::function<bool()> ExcluirVersionVacia;
};

// The lines of a memo as the user sees them (CR LF, LF or CR separated).
QStringList LineasMemo(const QString& Texto);
// Version lists: the first line longer than 20 characters ("" when none is).
QString VersionDemasiadoLarga(const QString& OtrasVersiones);
// OtrasVersiones with Version added as a new line.
QString AgregarVersion(const QString& OtrasVersiones, const QString& Version);
// EAN-13 or EAN-8: 12 or 7 digits get their check digit, 13 or 8 digits must carry the right
// one. False for anything else.
bool CompletarCodigoEAN(const QString& Tecleado, QString& Completo);

// The checks of the article row; Control: the control being left ("" : every check). Answers the
// warnings (empty: the row may be saved) and may complete OtrasVersiones and CodigoEAN.
QStringList ValidarDatosArticulo(TSqlConnection& Conexion, TDatosArticulo& Datos,
                                 const QString& Control, const TEntornoValidacionArticulo& Entorno);

// ---- deletion, cancellation and duplication ----

// The detail rows that go with an article (analysis groups, warehouse rows, price lists and
// language descriptions); eco-tax rows, equivalents, technical specifications and movements
// stay. Runs inside the caller's transaction; false when a statement failed.
bool EliminarDatosAsociadosArticulo(TSqlConnection& Conexion, const QString& Codigo);

// Deletes the article with its detail rows and satellites in one transaction: when any step
// fails nothing is deleted. Error: why.
bool EliminarArticulo(TXOQDatabase* Database, TModuloDatos* Modulo, const QString& Codigo,
                      QString& Error);

// The tables an article's copy takes, in order.
const QStringList& TablasDuplicacionArticulo();
// Copies the article and its detail rows to NuevoCodigo, one INSERT ... SELECT per table with the
// column list from the catalogue; a table that fails is left uncopied and the copy goes on.
// Answers the tables that failed, each with its reason ("TABLA: motivo").
QStringList DuplicarArticulo(TSqlConnection& Conexion, const QString& Codigo,
                             const QString& NuevoCodigo);

// ---- numbering ----

// The next price-list number of the article: its highest plus 1 (1 when it has none).
int SiguienteNumeroTarifa(TSqlConnection& Conexion, const QString& Codigo);

// ---- stock figures ----

// One row of the stock panels in the unit of measure and the two alternative units.
struct TFilaStock {
    double Medida = 0;
    double Compra = 0;
    double Venta = 0;
};
struct TPanelesStock {
    TFilaStock PendienteEnviar, PendienteRecibir, ReservadoFabricacion, PendienteFabricacion,
        Disponible;
    bool HayCompra = false; // the article has an alternative purchase unit
    bool HayVenta = false;  // ... an alternative sales unit
};
struct TCifrasStock {
    double PendienteEnviar = 0;  // as kept by the orders
    double PendienteRecibir = 0; // as kept by the purchase orders
    double PendienteFabricacion = 0;
    double ReservadoFabricacion = 0;
    double Disponible = 0;
};
using TConversorCantidad = std::function<double(double Cantidad, const QString& Modo)>;
// Orders keep the pending quantity in the alternative sales unit when the article has one and
// UdAltVentaEnPedido is not "NO"; purchase orders in the alternative purchase unit when the
// article has one. Every figure is shown in the three units.
TPanelesStock CalcularPanelesStock(const TCifrasStock& Cifras, bool HayCompra, bool HayVenta,
                                   const QString& UdAltVentaEnPedido,
                                   const TConversorCantidad& Convertir);
// The figures of an article from the stock module.
TCifrasStock CifrasStockArticulo(TMDAlmacen& Almacen, const QString& Codigo);

// ---- a stock movement entered from the article ----

// The access a user needs to write a stock movement from the article.
extern const QString kProgramaMovimientos;
// The field dialog's definitions and initial values for kind "EC" or "I".
struct TDialogoMovimiento {
    QString Titulo;
    QString Definiciones; // "Name,type,size[,,table];..."
    QString Valores;      // one initial value per line
};
struct TOpcionesAlmacen {
    bool Almacenes = false, Lotes = false, Versiones = false, Ubicaciones = false;
};
TDialogoMovimiento DialogoMovimientoArticulo(const QString& Tipo, const TOpcionesAlmacen& Opciones,
                                             const QString& PrecioInicial, int CodigoProveedor);
// The movement read from the dialog's Name=Value answer.
struct TMovimientoArticulo {
    QString CodigoAlmacen, NumeroLote, Version, Observaciones, Ubicacion;
    int CodigoCuenta = 0, NumeroDocumento = 0, LineaDocumento = 0;
    double Cantidad = 0;
    TImporte Precio, Importe;
    QDateTime FechaCaducidad; // the empty date when none was typed
};
TMovimientoArticulo LeerMovimientoArticulo(const QString& Respuesta, int DecimalesMoneda);
// Writes the movement through the stock module; false with the reason in Error (a user without
// "Total" access to the movement entry writes nothing).
bool GrabarMovimientoArticulo(TMDAlmacen& Almacen, TModuloDatos* Modulo, const QString& Usuario,
                              const QString& Codigo, const QString& Tipo,
                              const TMovimientoArticulo& Movimiento, const QDateTime& Ahora,
                              int& NumeroMovimiento, QString& Error);
// Sets the location of a lot's entry movement through the stock module, so that its location
// balances follow. False with the reason in Error.
bool CambiarUbicacionLote(TMDAlmacen& Almacen, const QString& Codigo, const QString& Lote,
                          const QString& Ubicacion, QString& Error);

// ---- stock pages by lot, version, location and warehouse ----

// The versions page: one row per line of OtrasVersiones; a blank line stays a blank row.
struct TFilaVersion {
    QString Version;
    bool Vacia = true;
    double Existencias = 0;
};
QList<TFilaVersion> StockVersionesArticulo(TMDAlmacen& Almacen, const QString& Codigo,
                                           const QString& OtrasVersiones);

// The locations page: the places where the article has stock since its last inventory.
struct TFilaUbicacion {
    QString CodigoAlmacen, NombreAlmacen, Version, NumeroLote, Ubicacion;
    double Existencias = 0;
};
QList<TFilaUbicacion> UbicacionesArticulo(TMDAlmacen& Almacen, const QString& Codigo);

// The warehouse by lot page: the lots with stock in some warehouse since the last inventory,
// and one row per warehouse that has a limits row (ALMACEN) for the article, with its stock
// and its stock of each lot.
struct TStockAlmacenLote {
    struct TFila {
        QString Codigo, Nombre;
        double StockAlmacen = 0;
        QList<double> StockLotes; // in the order of Lotes
    };
    QStringList Lotes;
    QList<TFila> Filas;
};
TStockAlmacenLote StockAlmacenLoteArticulo(TMDAlmacen& Almacen, const QString& Codigo);

// The rows of the lot page's enquiry: since the last inventory, lots with positive stock or,
// ConNegativos, every lot that still has a last movement.
QString ParametrosLotesArticulo(const QDate& FechaInventario, const QDate& Hoy, bool ConNegativos);
