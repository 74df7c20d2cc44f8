#pragma once
// The editing rules of a quote line's own routing (header, operations, components and
// alternative operations under the line's document key) as services the routing panel calls:
// the checks and fills of a row being left or posted, the time entry modes, the defaults of
// new rows, the posts (a renumbered operation takes its alternatives along), the cascaded
// deletions and the paste of another routing's rows. Each write is one transaction.
//
// Rows travel as maps of column name to value; every value reaches SQL as a bound parameter.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TSqlConnection;
class TXOQDatabase;

// How typed times are read: hours.minutes, decimal hours, or minutes.
inline const QString kTiempoSexagesimal = QStringLiteral("Sexagesimal");
inline const QString kTiempoCentesimal = QStringLiteral("Centesimal");
inline const QString kTiempoMinutos = QStringLiteral("Minutos");

// The four tables of a routing.
enum class TTablaRuta { Cabecera, Operaciones, Componentes, Alternativas };

// What the checks of a routing row found: Errores refuse the value or the post, Avisos are
// shown and let it through.
struct TComprobacionRuta
{
    QStringList Errores;
    QStringList Avisos;
    bool Valida() const { return Errores.isEmpty(); }
};

// The key of one routing: document, article and route code.
struct TClaveRuta
{
    QString NumeroDocumento;
    QString CodigoArticulo;
    QString CodigoRuta;
};

class TRutaAuxiliar
{
public:
    explicit TRutaAuxiliar(TXOQDatabase* Database);
    ~TRutaAuxiliar();

    // The options selector (parameters, one choice a line): the chosen line, empty when
    // cancelled. Default: the data module's.
    std::function<QString(const QString& Parametros, const QString& Opciones)> SeleccionOpciones;
    // The price of a component by the quote parameter TipoPrecioRutasAuxiliares (article,
    // quantity); unset, a component without price keeps 0.
    std::function<double(const QString& CodigoComponente, double Cantidad)> PrecioComponenteSegunTipo;
    // Called at each step of a write with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    static QString NombreTabla(TTablaRuta Tabla);
    static QStringList ColumnasClave(TTablaRuta Tabla);
    static TClaveRuta ClaveDeFila(const QVariantMap& Fila);
    // The quote number and line of a document key ("120/2"); false for any other text.
    static bool LineaDeDocumento(const QString& Documento, int& Oferta, int& Linea);
    // The step between the sequence numbers of new components and operations (the production
    // parameters'; at least 1).
    static int IntervaloSecuencia(TSqlConnection& Conexion);

    // The quote number and line of a document key ("120/2"); false for any other text.
    static bool PartesDocumento(const QString& Documento, int& Oferta, int& Linea);
    // A component's stored amount: quantity × price with its margin, to cents.
    static double ImporteComponente(double Cantidad, double Precio, double PorcentajeMargen);

    // ---- Time entry ----
    // Hours.minutes as decimal hours: 1.30 → 1.5.
    static double HorasADecimales(double HorasMinutos);
    // A typed time in decimal hours by the mode (minutes rounded to 3 decimals; centesimal and
    // an unknown mode as typed).
    static double ConvertirTiempo(const QString& Modo, double Valor);
    // The mode of this window's life: asked the first time it is needed; a cancelled question
    // asks again next time and takes the time as typed meanwhile.
    QString ModoTiempos();
    void FijarModoTiempos(const QString& Modo) { m_modo = Modo; }
    // A time typed into an operation or alternative, in decimal hours.
    double TiempoIntroducido(double Valor) { return ConvertirTiempo(ModoTiempos(), Valor); }

    // ---- Checks and fills ----
    // The checks of a row of the table: Campo the grid column being left (fills happen when it
    // changed against Anterior), empty when the row is posted (every check, no fills). The row
    // receives the fills and the replaced codes.
    TComprobacionRuta Comprobar(TTablaRuta Tabla, QVariantMap& Fila, const QVariantMap& Anterior,
                                const QString& Campo);

    // ---- Rows ----
    // The defaults of a new row: the header of a quote line, or a detail row under a header.
    QVariantMap FilaNueva(TTablaRuta Tabla, const QVariantMap& Cabecera, const QVariantMap& Operacion = {});
    QList<QVariantMap> Filas(TTablaRuta Tabla, const TClaveRuta& Ruta, int NumeroOperacion = 0);
    // The routing headers of a document key.
    QList<QVariantMap> Cabeceras(const QString& NumeroDocumento);

    // Posts a row after its checks (Anterior empty: a new row). A detail row added while the
    // routing has no header inserts the header first; a header whose route code changed takes
    // its details along; an operation whose number changed takes its alternatives along.
    bool Grabar(TTablaRuta Tabla, QVariantMap& Fila, const QVariantMap& Anterior, QString& Error,
                QStringList* Avisos = nullptr);
    // Deletes a row; a header goes with its operations, components, alternatives and margin
    // lines, an operation with its alternatives.
    bool Eliminar(TTablaRuta Tabla, const QVariantMap& Fila, QString& Error);

    // ---- Copy and paste ----
    // Appends the operations (and their alternatives) or the components of the routing Origen
    // to Destino, row by row under the destination's key: a row that cannot be written is
    // skipped with its message, the others stay.
    QStringList PegarOperaciones(const TClaveRuta& Origen, const TClaveRuta& Destino);
    QStringList PegarComponentes(const TClaveRuta& Origen, const TClaveRuta& Destino);

    // ---- Upkeep when a quote is shown ----
    // Brings the quote's routings in step with its lines, in one transaction: a line whose
    // operations or components lack their header gets it back (dated today, the line's
    // version); a routing goes (all four tables, never the margin lines) only when its line no
    // longer exists, or its article is neither the line's nor a component named with that
    // route by a routing the line keeps. Cambios tells whether anything was written.
    bool RepararRutasOferta(int NumeroOferta, bool& Cambios, QString& Error);

private:
    struct TDatos;
    void ComprobarCabecera(QVariantMap& Fila, const QVariantMap& Anterior, TComprobacionRuta& R);
    void ComprobarOperacion(bool Alternativa, QVariantMap& Fila, const QVariantMap& Anterior, const QString& Campo,
                            TComprobacionRuta& R);
    void ComprobarProceso(QVariantMap& Fila, bool Rellenar, TComprobacionRuta& R);
    void ComprobarComponente(QVariantMap& Fila, const QVariantMap& Anterior, const QString& Campo,
                             TComprobacionRuta& R);
    void ComprobarCodigosMemo(const QVariantMap& Fila, const char* Columna, const char* TablaCodigos,
                              const QString& Mensaje, TComprobacionRuta& R);
    bool GrabarEnTransaccion(TTablaRuta Tabla, QVariantMap& Fila, const QVariantMap& Anterior);
    // Whether every routing row of the quote is under a line of its article and has its
    // header: then the upkeep has nothing to do. False when it cannot tell.
    bool RutasOfertaEnOrden(int NumeroOferta);
    void AsegurarCabecera(const TClaveRuta& Ruta);
    QStringList Pegar(TTablaRuta Tabla, const TClaveRuta& Origen, const TClaveRuta& Destino, const QString& Mensaje);
    void Paso(const char* Nombre);
    QString m_modo;
    std::unique_ptr<TDatos> d;
};
