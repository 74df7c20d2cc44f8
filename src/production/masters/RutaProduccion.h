#pragma once
// The rules of an article's routing (header RUTA, operations OPERCION, components COMPONEN and
// alternative operations OPERALT) as services the routing master calls: the checks and fills of
// a value being left, of a row being posted and of the confirmation, the defaults and numbers of
// new rows, the general update of a component's route or version, the paste of another
// routing's rows, the duplication of a routing and the deletions. The auxiliary routings of
// quote lines follow the same rules (TRutaAuxiliar), whose time entry and sequence step serve
// here too.
//
// Rows travel as maps of column name to value; every value reaches SQL as a bound parameter.
// Each write is one transaction, or a part of the one the caller has open.

#include "sales/quotes/RutaAuxiliar.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TXOQDatabase;

// When a check runs: a value is left (a header edit or a grid column), a row is about to be
// posted, or the confirm button checks everything being edited.
enum class TMomentoRuta { Columna, Grabacion, Confirmacion };

struct TDisparoRuta
{
    TMomentoRuta Momento = TMomentoRuta::Grabacion;
    // The column being left, or at a post or confirmation the grid's current column (its pick
    // list is the one checked).
    QString Campo;
    // That column's title, named by the pick-list warning (the field's name when empty).
    QString Titulo;
    // The value the column held when it was entered: a typed time is converted only when it
    // changed since.
    QVariant ValorAlEntrar;
    // Whether the row is being inserted (else edited).
    bool Insertando = false;
};

// A routing's key.
struct TClaveRutaProduccion
{
    QString CodigoArticulo;
    QString CodigoRuta;
};

class TRutaProduccion
{
public:
    explicit TRutaProduccion(TXOQDatabase* Database);
    ~TRutaProduccion();

    // Whether the warehouse edition runs, which keeps bills of materials only (routes empty,
    // no operations pasted). Default: the running executable's name.
    bool EdicionAlmacen = false;
    // Called at each step of a write with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    static QString NombreTabla(TTablaRuta Tabla);
    static QStringList ColumnasClave(TTablaRuta Tabla);
    static TClaveRutaProduccion ClaveDeFila(const QVariantMap& Fila);
    // The pick list of a grid column ("" is an entry where an empty value is allowed); empty
    // for a column without one.
    static QStringList ListaColumna(TTablaRuta Tabla, const QString& Campo);
    // The warning of a value its column's pick list does not hold; "" when it holds it (or the
    // column has none). Exact and case-sensitive.
    static QString ComprobarListaColumna(TTablaRuta Tabla, const QString& Campo, const QString& Titulo,
                                         const QString& Valor);

    // Whether the stock parameters keep routings by article version.
    bool ControlVersion() const;
    // A production parameter's text (the row with the highest IdRegistro).
    QString ParametroProduccion(const QString& Campo);

    // ---- Checks and fills ----
    // The checks of a row of the table at Disparo, in the order the window shows their
    // warnings; one call may give several. The row receives the fills (codes replaced, names,
    // defaults, converted times). Anterior: the row when its edit began (empty while inserting);
    // Operacion: for an alternative, its operation's row.
    TComprobacionRuta Comprobar(TTablaRuta Tabla, QVariantMap& Fila, const QVariantMap& Anterior,
                                const TDisparoRuta& Disparo, const QVariantMap& Operacion = {});

    // ---- Rows ----
    // The defaults and number of a new row under the routing Ruta (Operacion: the operation of
    // a new alternative, whose values it starts with; Articulo: for a new header, the article
    // whose version it takes under version control).
    QVariantMap FilaNueva(TTablaRuta Tabla, const TClaveRutaProduccion& Ruta, const QVariantMap& Operacion = {},
                          const QString& Articulo = {});
    bool ExisteRuta(const TClaveRutaProduccion& Ruta);
    // The names and marks the grids show beside the rows of a routing's table, read in one
    // statement for the whole routing, by the row's key within it (the operation or sequence
    // number; for alternatives the operation number, "|" and the line): DescripcionProceso,
    // NombreOperario and, for operations, TieneOpAlt ("SI" or ""); Descripcion for components.
    // Empty when it cannot be read.
    QHash<QString, QVariantMap> DatosFilas(TTablaRuta Tabla, const TClaveRutaProduccion& Ruta);
    static QString ClaveDatosFila(TTablaRuta Tabla, const QVariantMap& Fila);
    // The highest route code of the article (the proposal of a duplicate's code).
    QString MaximoCodigoRuta(const QString& CodigoArticulo);

    // ---- Writes ----
    // Gives every component row of CodigoComponente the route or version; Cambiadas: the rows
    // whose value changed.
    bool ActualizacionGeneral(const QString& CodigoComponente, const QString& CodigoRutaComponente, int& Cambiadas,
                              QString& Error);
    // The routing with its operations, components and alternatives, all or nothing;
    // EliminarLineasRuta leaves the header to the caller's deletion in the same transaction.
    bool EliminarRuta(const TClaveRutaProduccion& Ruta, QString& Error);
    bool EliminarLineasRuta(const TClaveRutaProduccion& Ruta, QString& Error);
    // The operation with its alternatives, all or nothing.
    bool EliminarOperacion(const TClaveRutaProduccion& Ruta, int NumeroOperacion, QString& Error);
    // Appends to Destino the operations (with their alternatives) and/or the components of
    // Origen, numbered after Destino's highest. Components pasted with the operations follow
    // their shifted operations; pasted alone they keep their operation numbers. All or nothing;
    // the message says what failed.
    bool Pegar(const TClaveRutaProduccion& Origen, const TClaveRutaProduccion& Destino, bool Operaciones,
               bool Componentes, QString& Error);
    // A new routing Nueva as a copy of Origen with its operations, components and alternatives,
    // numbers unchanged. "$ValorEnBlanco$" as the route is the empty one. An empty article
    // is refused ("¡Debe introducir algún valor!"), an existing key too ("Ya existe la ruta").
    bool Duplicar(const TClaveRutaProduccion& Origen, TClaveRutaProduccion Nueva, QString& Error);

private:
    struct TDatos;
    void ComprobarCabecera(QVariantMap& Fila, const TDisparoRuta& D, TComprobacionRuta& R);
    void ComprobarOperacion(bool Alternativa, QVariantMap& Fila, const QVariantMap& Anterior, const TDisparoRuta& D,
                            const QVariantMap& Operacion, TComprobacionRuta& R);
    void CopiarCodigoOperacion(QVariantMap& Fila, const QVariantMap& Codigo);
    void PrecioEspecificacion(QVariantMap& Fila);
    void ComprobarCodigosMemo(const QVariantMap& Fila, const char* Columna, const char* TablaCodigos,
                              const QString& Mensaje, TComprobacionRuta& R);
    void ComprobarComponente(QVariantMap& Fila, const TDisparoRuta& D, TComprobacionRuta& R);
    void ComprobarLista(TTablaRuta Tabla, const QVariantMap& Fila, const TDisparoRuta& D, TComprobacionRuta& R);
    // INSERT … SELECT of Tabla's rows of Origen under Destino, the numbers given by Expresiones
    // (column → expression with bound values); the columns those of the table in the database.
    void Copiar(TTablaRuta Tabla, const TClaveRutaProduccion& Origen, const TClaveRutaProduccion& Destino,
                const QHash<QString, QPair<QString, QVariantList>>& Expresiones);
    bool Eliminar(const TClaveRutaProduccion& Ruta, bool ConCabecera, QString& Error);
    void Paso(const char* Nombre);
    std::unique_ptr<TDatos> d;
};
