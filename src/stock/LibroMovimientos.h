#pragma once
// The stock ledger's running balances: the state carried along the movements of one article
// in ledger order (Fecha, Hora, Numero), the rule by which each movement moves it, and the
// regeneration that rewrites the balances from a point on. The regeneration reads the rows
// once, in order, computes every balance and the average price in one pass (the average is a
// recurrence over the stock before each row, so it cannot be a plain sum) and writes back the
// rows that changed.

#include <QDate>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

class TSqlConnection;

// The time of a movement: whole seconds of the day. The program keeps times as date-times on
// the empty date (30/12/1899); one second before midnight lies on the day before, earlier
// than every time of the day.
class THoraMovimiento
{
public:
    THoraMovimiento() = default;
    explicit THoraMovimiento(int Segundos) : m_segundos(Segundos) {}
    static THoraMovimiento DeVariant(const QVariant& Valor);
    static THoraMovimiento DeHora(const QTime& Hora);
    int Segundos() const { return m_segundos; }
    THoraMovimiento MenosUnSegundo() const { return THoraMovimiento(m_segundos - 1); }
    // The date-time the tables keep (on 30/12/1899, or 29/12/1899 23:59:59 for -1 s).
    QDateTime AFechaHora() const;
    QVariant AVariant() const { return AFechaHora(); }
    friend auto operator<=>(const THoraMovimiento&, const THoraMovimiento&) = default;

private:
    int m_segundos = 0;
};

// The switches of the stock parameters that turn on each dimension's balance.
struct TControlStock
{
    bool almacenes = false;
    bool lotes = false;
    bool versiones = false;
    bool ubicaciones = false;
};

// The dimensions other than the article, in the order of their balances.
enum TDimension { DimAlmacen = 0, DimLote, DimVersion, DimUbicacion, NumDimensiones };

// One ledger row as the regeneration reads and writes it (texts null read as empty, numbers
// null as 0).
struct TMovimientoLibro
{
    int numero = 0;
    QDate fecha;
    THoraMovimiento hora;
    QString tipo;
    QString dimension[NumDimensiones];
    double cantidad = 0;
    double precio = 0;
    double importe = 0;
    double stockArticulo = 0;
    double stock[NumDimensiones] = {0, 0, 0, 0};
    double precioMedio = 0;
    // Some value the regeneration writes was read as null (never regenerated): it is written
    // even when it comes out as 0.
    bool valoresNulos = false;
};
// Moved as bytes when a list of rows grows (100,000 rows copied one by one cost a third of
// their reading).
Q_DECLARE_TYPEINFO(TMovimientoLibro, Q_RELOCATABLE_TYPE);

// Where a regeneration starts and which dimension balances it carries (an empty value: that
// balance is left as stored). numeroActual is the movement just written (0 after a deletion).
struct TPuntoRegeneracion
{
    QString articulo;
    QString dimension[NumDimensiones];
    QDate fecha;
    THoraMovimiento hora;
    int numeroActual = 0;
};

// The running values: the article's stock, the average price and the carried balances.
struct TEstadoLibro
{
    double stock = 0;
    double precioMedio = 0;
    double dimension[NumDimensiones] = {0, 0, 0, 0};
};

// The inventory rule asks about other rows of the ledger, as they stand at that moment.
class TConsultasInventario
{
public:
    virtual ~TConsultasInventario() = default;
    // Inventory rows of the same article, warehouse, date and time with a lower number.
    virtual int InventariosPrevios(int Indice) = 0;
    // StockAlmacen of the last movement of the row's warehouse before its date and time minus
    // one second, other than the row; 0 when none.
    virtual double StockAlmacenAntes(int Indice) = 0;
    // Sum of Cantidad of the inventory rows of the same warehouse, date and time, numbered up
    // to the row.
    virtual double SumaInventarioMismoMomento(int Indice) = 0;
    // Sum of Cantidad of the inventory rows of the row's date up to the row (earlier time, or
    // the same time and a number not above), with the row's value of dimension `Dim`
    // (NumDimensiones: every inventory row of the article).
    virtual double SumaInventarioDia(int Indice, int Dim) = 0;
};

// The starting point read from the ledger: the running values and the previous movement.
struct TInicioLibro
{
    TEstadoLibro estado;
    bool hayPrevio = false;
    int numeroPrevio = 0;
    QDate fechaPrevio;
};

// Six decimals, halves away from zero: the precision the ledger keeps.
double RedondearLibro(double Valor);

// A code as the ledger's columns compare it, without regard to case: its case-folded text, the
// key under which its rows are gathered. A text of ASCII alone is lowered in place, without the
// Unicode tables' look-up of every character (the same text: ASCII folds to its lower case).
QString CodigoPlegado(QString Codigo);

// The start values: the last movement of the article before the point and, for each given
// dimension, the balance of the last movement with that value. False when a query fails.
bool LeerInicioRegeneracion(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                            TInicioLibro& Inicio, QString* Error = nullptr);

// The balance of dimension `Dim` (the point's value of it) of the last movement before the
// point; 0 when none. False when the query fails.
bool LeerSaldoDimensionAntes(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto, int Dim,
                             double& Saldo, QString* Error = nullptr);

// Index of the first row to process among the rows of the article from the point's date, in
// ledger order; Filas.size() when none.
int IndiceInicioRegeneracion(const QVector<TMovimientoLibro>& Filas,
                             const TPuntoRegeneracion& Punto, const TInicioLibro& Inicio);

// Applies the row's kind to the running values and leaves in the row the values to write
// (rounded as the ledger keeps them; the running values stay unrounded). True when the
// regeneration ends after this row (the current movement is a defective-parts entry).
bool AplicarMovimiento(TEstadoLibro& Estado, QVector<TMovimientoLibro>& Filas, int Indice,
                       const TPuntoRegeneracion& Punto, const TControlStock& Control,
                       TConsultasInventario& Consultas, int DecimalesImporte);

// AplicarMovimiento with the dimension balances it carries given (`llevada`).
void AplicarMovimientoLlevando(TEstadoLibro& Estado, QVector<TMovimientoLibro>& Filas, int Indice,
                               const bool llevada[NumDimensiones], const TControlStock& Control,
                               TConsultasInventario& Consultas, int DecimalesImporte);

// Whether the parameters keep the balances of dimension `Dim`.
bool DimensionControlada(const TControlStock& Control, int Dim);

// Whether the row's balance of dimension `Dim` is carried by the regeneration.
bool DimensionLlevada(const TMovimientoLibro& Fila, int Dim, const TPuntoRegeneracion& Punto,
                      const TControlStock& Control);

// Reads the rows of the article from the point's date, in ledger order.
bool LeerMovimientosDesde(TSqlConnection& Conexion, const QString& Articulo, const QDate& Fecha,
                          QVector<TMovimientoLibro>& Filas, QString* Error = nullptr);

// LeerInicioRegeneracion and LeerMovimientosDesde from the point's date in one read (the
// dimension balances as LeerInicioRegeneracion reads them). With Lugar, the place among the
// rows that a movement written now at the point takes (its number is the highest): before the
// first row after the point's moment, Filas.size() when none; -1 when a row's time is null
// (where the engines order it differs).
bool LeerInicioYMovimientos(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto, TInicioLibro& Inicio,
                            QVector<TMovimientoLibro>& Filas, QString* Error = nullptr,
                            int* Lugar = nullptr);

// What one article's regeneration reads before its pass, for LeerArticulosLibro: the start at
// Punto (the article's values only) and its rows from Punto's date; and each balance of
// Saldos (a dimension and a point whose value of it is given) before its point.
struct TLecturaLibro
{
    TPuntoRegeneracion Punto;
    QVector<QPair<int, TPuntoRegeneracion>> Saldos;
    TInicioLibro Inicio;
    QVector<double> Valores; // the balances of Saldos, in their order
    QVector<TMovimientoLibro> Filas;
    // For LeerIniciosLibro: whether any row of the article lies on or after Punto's date is
    // asked with its start (the rows themselves are not read), and its answer.
    bool PreguntarFilasDesde = false;
    bool HayFilasDesde = false;
    // Where asked so, an article whose last row lies at or after its point (so that it has rows
    // from the point's date) gets no start from LeerIniciosLibro: the start is read with its
    // rows, which such an article reads anyway (LeerFilasLibro).
    bool InicioConFilas = false;
    // Where asked so, the start is the article's last row: nothing lies at or after the point.
    bool UltimaEsInicio = false;
};
// LeerInicioRegeneracion, LeerSaldoDimensionAntes and LeerMovimientosDesde for many articles:
// the starts and balances of all of them in one statement, their rows in another (a statement
// more per 200 parts). False when a query fails.
bool LeerArticulosLibro(TSqlConnection& Conexion, QVector<TLecturaLibro>& Lecturas,
                        QString* Error = nullptr);
// Its two halves: the starts and balances (Inicio, Valores, and HayFilasDesde where asked),
// and the rows (Filas, and the starts left to them: InicioConFilas). NumeroMayor, when given,
// gets the ledger's highest movement number (0 for none) with the starts' first statement;
// without any reading there is no statement, and it is left as it was.
bool LeerIniciosLibro(TSqlConnection& Conexion, QVector<TLecturaLibro>& Lecturas,
                      QString* Error = nullptr, std::optional<qint64>* NumeroMayor = nullptr);
bool LeerFilasLibro(TSqlConnection& Conexion, QVector<TLecturaLibro>& Lecturas,
                    QString* Error = nullptr);

// What RegenerarLibro from each of the points in turn leaves (the movements of one article
// just written, in the order they were written; none a defective-parts entry), in one pass:
// a row takes the values of the last of those regenerations that reached it, which started
// from the stored, rounded values of the rows before its point. The rows whose values change
// are added to Cambiadas for EscribirLibro, which writes those of many articles together.
bool RegenerarLibroPuntos(TSqlConnection& Conexion, const QVector<TPuntoRegeneracion>& Puntos,
                          const TControlStock& Control, int DecimalesImporte,
                          QVector<TMovimientoLibro>& Cambiadas, QString* Error = nullptr);
// RegenerarLibroPuntos for several articles (the points of each in the order they were
// written), what each one reads read together (LeerArticulosLibro): a list of movements of many
// articles costs two reads, not three for each article.
bool RegenerarLibroPuntosArticulos(TSqlConnection& Conexion,
                                   const QVector<QVector<TPuntoRegeneracion>>& Puntos,
                                   const TControlStock& Control, int DecimalesImporte,
                                   QVector<TMovimientoLibro>& Cambiadas, QString* Error = nullptr);
// RegenerarLibroPuntosArticulos around the insert of a list of new movements, for the
// movements that come last in their article's ledger: what the passes read cannot change with
// the new rows (each article's start and balances lie before its earliest point, which none of
// its new rows does), so it is read before they are written. An article with one new movement
// and no row from its date has nothing but that row to regenerate: its values are worked out
// then and written with the row, which is neither read back nor written again. The other
// articles are regenerated once the rows are in, from the starts already read.
class TRegeneracionLista
{
public:
    TRegeneracionLista(const TControlStock& Control, int DecimalesImporte);
    ~TRegeneracionLista();
    // Each article's points before the rows are numbered (numeroActual 0).
    bool Leer(TSqlConnection& Conexion, const QVector<QVector<TPuntoRegeneracion>>& Puntos,
              QString* Error = nullptr);
    // The ledger's highest movement number as Leer read it with the starts (0 for none);
    // nothing when Leer had no point to read.
    std::optional<qint64> NumeroMayor() const;
    // Whether the article's values are worked out before its row, of kind Tipo, is written.
    bool AlFinal(int Articulo, const QString& Tipo) const;
    // The values to write with the article's one new row, given as it is written (its stored
    // values null: all of them are written).
    void Calcular(TSqlConnection& Conexion, int Articulo, TMovimientoLibro& Fila);
    // The rows of the articles not calculated as RegenerarLibroPuntosArticulos leaves them, from
    // their numbered points (in the order given to Leer), added to Cambiadas.
    bool RegenerarResto(TSqlConnection& Conexion, const QVector<QVector<TPuntoRegeneracion>>& Puntos,
                        QVector<TMovimientoLibro>& Cambiadas, QString* Error = nullptr);

private:
    struct TDatos;
    std::unique_ptr<TDatos> d;
};

// Writes the regenerated values of the rows back by number.
bool EscribirLibro(TSqlConnection& Conexion, const QVector<TMovimientoLibro>& Filas,
                   QString* Error = nullptr);

// RegenerarLibro's pass over the rows LeerInicioYMovimientos read: the rows are left with the
// values to write, and the indices of those whose values change are returned (FilasPasadas:
// the rows the pass went over).
QVector<int> RegenerarFilasLeidas(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                                  const TInicioLibro& Inicio, QVector<TMovimientoLibro>& Filas,
                                  const TControlStock& Control, int DecimalesImporte,
                                  int* FilasPasadas = nullptr);

// The regeneration: rewrites the balances, average price and valued prices of every movement
// of the article from the point; only the rows whose values change are written.
// `FilasEscritas` receives the number of rows the pass went over.
bool RegenerarLibro(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                    const TControlStock& Control, int DecimalesImporte, QString* Error = nullptr,
                    int* FilasEscritas = nullptr);
