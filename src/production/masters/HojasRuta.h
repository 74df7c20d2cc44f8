#pragma once
// The route sheets of the article routings: one header row per routing in the ranges asked
// (article and route, analysis groups, situations) and its numbered lines, each operation
// followed by its alternatives and a separator, then a materials block of its components,
// valued or not, as the print engine's tables "Temporal" and "LTemporal" take them.
//
// The routings come with their articles in one statement, ordered by article and route; each
// routing reads its operations, the alternatives of all its operations and its components (with
// their articles) in one statement each, in number, line and sequence order, every row read by
// position into typed values. Process centres,
// suppliers, control plans and average prices are read once per run and code. Every value
// reaches SQL as a bound parameter.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

class TMDAlmacen;
class TModuloDatos;
class TSqlConnection;
struct TColumnaLista;
struct TSqlResult;

// Appends to Sql " AND Columna >= ?" and, unless Hasta is made only of letters z (an open
// bound), " AND Columna <= ?", their values to Parametros. An empty bound is bound as an empty
// text, never NULL, which no row would pass. The route-sheet listings and their report share it.
void RangoHojaRuta(QString& Sql, QVariantList& Parametros, const QString& Columna, const QString& Desde,
                   const QString& Hasta);

// What the listing asks for. A "Hasta" made only of letters z bounds nothing.
struct TSeleccionHojasRuta
{
    QString DesdeArticulo, HastaArticulo = QString(30, QLatin1Char('z'));
    QString DesdeRuta, HastaRuta = QString(10, QLatin1Char('z'));
    // The analysis-group ranges in the form the data module's selection returns.
    QString GruposAnalisis;
    bool Valorado = true;
    // The process centre's or supplier's name put before the operation's text.
    bool DescripcionProceso = true;
    bool EnVigor = true, Discontinuadas = true;
};

// A header row: one routing.
struct TCabeceraHojaRuta
{
    QString CodigoArticulo, CodigoRuta;
    int NumeroCopias = 1;
    QString DescripcionArticulo, Descripcion, Version;
    std::optional<qint64> RealizadoPor, AprobadoPor;
    QString NombreRealizadoPor, FechaRealizacion, NombreAprobadoPor, FechaAprobacion;
    double Cantidad = 1;
    std::optional<qint64> CodigoCliente;

    QVariantMap Fila() const;
};

enum class TTipoLineaHojaRuta { Operacion, Alternativa, Separacion, TituloMateriales, Componente };

// A line of a routing's sheet; the columns a kind of line does not fill stay empty.
struct TLineaHojaRuta
{
    TTipoLineaHojaRuta Tipo = TTipoLineaHojaRuta::Separacion;
    QString CodigoArticulo, CodigoRuta;
    int Linea = 0, LineaMemo = 0;
    QString NumeroOperacion, NumeroOperacionBar, CodigoProceso, Descripcion;
    std::optional<qint64> NumeroOperacionDescuento;
    std::optional<double> Cantidad, TiempoPreparacionPrev, TiempoEjecucionPrev, ProduccionHoraPrev,
        PorcentajeDefectuosas, Valoracion;
    QString TipoOperacion, UnidadTiempo, CodigoGama, ModalidadGama, CodigoUtillaje, OperacionCronometrada;
    std::optional<qint64> CodigoOperario;
    QString Observaciones, DescuentoManual, CodigoOperacion, TextoAviso;

    QVariantMap Fila() const;
};

// An operation or an alternative of a routing (or of a quote line's routing) as the sheets read
// it: the columns are found by name once a statement, each row then read by position. The
// numbers stay as the answer holds them (empty when NULL or when the table has no such column).
struct TOperacionHojaRuta
{
    qint64 NumeroOperacion = 0;
    QString CodigoProceso, TipoOperacion, Descripcion, DescripcionAmpliada, UnidadTiempo, CodigoOperacion, CodigoGama,
        CodigoUtillaje, OperacionCronometrada, TextoAviso;
    QVariant TiempoPreparacionPrev, TiempoEjecucionPrev, PorcentajeDefectuosas, CodigoOperario, Precio;

    static QList<TOperacionHojaRuta> Leer(const TSqlResult& r);
};

struct TFilasHojasRuta
{
    QList<TCabeceraHojaRuta> Cabeceras;
    QList<TLineaHojaRuta> Lineas;
};

class THojasRuta
{
public:
    // Modulo: the document-responsibility data and the analysis groups' conditions (none: the
    // responsibility columns stay empty and no group restricts).
    THojasRuta(TSqlConnection& Empresa, TMDAlmacen* Almacen, TModuloDatos* Modulo);

    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();
    static QList<TColumnaLista> ColumnasCabecera();
    static QList<TColumnaLista> ColumnasLineas();
    // The lines' order and the header key they hang on.
    static QString IndiceLineas();
    static QString CamposMaestros();

    // Told with each routing being processed ("Procesando Ruta A - R").
    std::function<void(const QString&)> Estado;

    // The sheets of the routings selected. Cancelado is asked before each routing: true stops
    // the run, Filas then holds nothing and the answer is false without Error. False with
    // Error when a statement fails (Filas holds nothing).
    bool Generar(const TSeleccionHojasRuta& Seleccion, TFilasHojasRuta& Filas, QString& Error,
                 const std::function<bool()>& Cancelado = {});

    // Writes the rows into the engine's two tables of the general database. False with Error.
    static bool Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                       const TFilasHojasRuta& Filas, QString& Error);

    // The text of an operation or alternative (its centre's or supplier's name first when asked;
    // empty when that one is missing).
    QString TextoOperacion(const TOperacionHojaRuta& Operacion, bool DescripcionProceso);
    // The modalities of the control plans listed in CodigoGama, one line per plan code.
    QString ModalidadesGama(const QString& CodigoGama);
    // The hours per piece and pieces per hour of a stored time (a zero gives 0).
    static std::pair<double, double> Tiempos(const QString& UnidadTiempo, double TiempoEjecucion);
    // "%4.4s", four blanks, the quantity in the program's format as "%8.8s", and the unit.
    static QString ObservacionesComponente(qint64 NumeroOperacion, double Cantidad, const QString& Unidad);

private:
    // The auxiliary sheets of quote lines follow the same line rules.
    friend class THojasRutaAuxiliar;
    struct TProceso
    {
        bool Existe = false;
        QString Descripcion;
        double TarifaCTS = 0;
    };
    bool LeerProcesos(QString& Error);
    const TProceso& Proceso(const QString& Codigo) const;
    std::optional<QString> NombreProveedor(const QString& Codigo);
    std::optional<double> Valoracion(const TOperacionHojaRuta& Operacion);
    void Responsabilidad(TCabeceraHojaRuta& c);
    bool Operaciones(const QString& Articulo, const QString& Ruta, const TSeleccionHojasRuta& s, int& Linea,
                     QList<TLineaHojaRuta>& Destino, QString& Error);
    bool Componentes(const QString& Articulo, const QString& Ruta, const TSeleccionHojasRuta& s, int& Linea,
                     QList<TLineaHojaRuta>& Destino, QString& Error);
    TLineaHojaRuta LineaOperacion(const TOperacionHojaRuta& o, bool Alternativa, const QString& NumeroPrincipal,
                                  const TSeleccionHojasRuta& s);
    double PrecioMedio(const QString& Articulo);

    TSqlConnection& m_empresa;
    TMDAlmacen* m_almacen;
    TModuloDatos* m_modulo;
    QHash<QString, TProceso> m_procesos;
    QHash<qint64, std::optional<QString>> m_proveedores;
    QHash<QString, std::optional<QString>> m_modalidades;
    QHash<QString, double> m_precios;
};
