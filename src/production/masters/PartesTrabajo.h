#pragma once
// The rules of the work-part entry (PARTE): the selection of the parts a window shows (a typed
// filter turned into one bound statement, the names, rates and article with the rows), the
// checks and fills of a row as its columns are left, the defaults of a new row, and the three
// writes of a part, each one transaction: the save (unposting of an edited part, the write and
// the posting), the deletion (unposting, the delete and the re-valuation) and the change of its
// date and time (unposting, the key moved and the posting). Rows travel as maps of column name
// to value; every value reaches SQL bound. Messages go through the program's message sink.

#include "production/core/TMDProduccion.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TXOQDatabase;

// The posting of a work part as the entry sees it: the production module's in the program, a
// recording fake in tests. Actualizar raises EAbortParte (or answers false) when it refuses;
// Desactualizar answers false after its own warning.
class IPosteoPartes
{
public:
    virtual ~IPosteoPartes() = default;
    virtual bool Actualizar(const TClaveParte& Clave) = 0;
    virtual bool Desactualizar(const TClaveParte& Clave) = 0;
    virtual bool RecalculaEntradas(int NumeroOrden, const QString& CodigoComponente) = 0;
    virtual bool RecalculaEntradasPosteriores(int NumeroOrden, const QDateTime& Fecha, const QDateTime& Hora) = 0;
};

// The production module's posting.
class TPosteoPartesProduccion : public IPosteoPartes
{
public:
    explicit TPosteoPartesProduccion(TMDProduccion& Produccion) : m_produccion(Produccion) {}
    bool Actualizar(const TClaveParte& Clave) override;
    bool Desactualizar(const TClaveParte& Clave) override;
    bool RecalculaEntradas(int NumeroOrden, const QString& CodigoComponente) override;
    bool RecalculaEntradasPosteriores(int NumeroOrden, const QDateTime& Fecha, const QDateTime& Hora) override;

private:
    TMDProduccion& m_produccion;
};

// A "por Valor" filter on one column of PARTE: equal to, from or up to a typed value. A number
// compares within 0.1 of it. A column that is not PARTE's is ignored, never put into SQL.
struct TCondicionValor
{
    enum TTipo { Igual, Desde, Hasta };
    TTipo Tipo = Igual;
    QString Campo;
    QVariant Valor;
};

// Which parts a window shows. Every value is bound; only parts with an operator are shown unless
// ConExteriores.
struct TFiltroPartes
{
    // The preselection's condition with "?" for its values (GetClausulaWHERETablaParametros).
    QString Preseleccion;
    QVariantList ValoresPreseleccion;
    // One operator (none, or 0: every operator), one date, one order.
    std::optional<int> Operario;
    std::optional<QDate> Fecha;
    std::optional<int> Orden;
    // The "por Valor" filters, all of them holding.
    QList<TCondicionValor> Valores;
    // Entry by order: rows by order, date, time and operator; else by operator, date and time.
    bool PorOrden = false;
    // The parts of external operations (operator 0) too: what an order's own list shows.
    bool ConExteriores = false;
};

struct TSentenciaPartes
{
    QString Sql;
    QVariantList Valores;
};

// What leaving a column came to.
enum class TSalidaColumna { Aceptada, Rechazada, CancelarFila };

class TPartesTrabajo
{
public:
    // Posteo: the posting to use (the production module's when null).
    TPartesTrabajo(TXOQDatabase* Database, TMDProduccion& Produccion, IPosteoPartes* Posteo = nullptr);
    ~TPartesTrabajo();

    // Shows the operation's warning text of a kind (the window installs the data module's
    // viewer; none without windows).
    std::function<void(const QString& Tipo, const QString& Texto)> MostrarAviso;

    // ---- Instants: dates at 00:00, times of day on 30/12/1899 to the second ----
    static QDateTime FechaParte(const QDate& Fecha);
    static QDateTime HoraParte(const QTime& Hora);
    static QDateTime FechaParte(const QVariant& Valor) { return FechaParte(Valor.toDateTime().date()); }
    static QDateTime HoraParte(const QVariant& Valor) { return HoraParte(Valor.toDateTime().time()); }
    // The key of a row (NumeroParte empty counting 0).
    static TClaveParte Clave(const QVariantMap& Fila);

    // ---- Selection ----
    // PARTE's columns, in the table's order.
    static const QStringList& Campos();
    // The names, rates and article shown with each row (never stored).
    static const QStringList& CamposMostrados();
    // The statement of the rows Desde .. Desde + Cuantas - 1 of the selection, with what is shown.
    static TSentenciaPartes Sentencia(const TFiltroPartes& Filtro, int Desde, int Cuantas);
    // Those rows; Ok false when the statement failed.
    QList<QVariantMap> Leer(const TFiltroPartes& Filtro, int Desde, int Cuantas, bool* Ok = nullptr);

    // Planned and real pieces an hour and the efficiency (percent) of a part; 0 for what would
    // divide by zero.
    struct TRendimiento
    {
        double PHoraPrevista = 0, PHoraReal = 0, Rendimiento = 0;
    };
    static TRendimiento Rendimiento(double TiempoEjecucionPrev, const QString& UnidadTiempo,
                                    double CantidadTerminada, double TiempoEjecucion);

    // ---- Entry ----
    // A new row: grade "2", today and the time now (the anchored date when given), the copied
    // fields of a duplicated row without its key and movement numbers.
    QVariantMap FilaNueva(const std::optional<QDate>& FechaAnclada = {},
                          const QVariantMap* Duplicada = nullptr) const;
    // Leaving column Campo of the row (AlEntrar: its value when the column was entered; Nueva:
    // the row is not stored yet): the checks, each warning shown, and the fills.
    TSalidaColumna SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariant& AlEntrar, bool Nueva);
    // The checks of the whole row before it is saved.
    bool ComprobarFila(QVariantMap& Fila, bool Nueva);
    // Whether the stored row may be edited starting at the column (the key and a part of an
    // inspection report may not: warned).
    static bool PuedeEditar(const QVariantMap& Fila, const QString& Campo);

    // ---- Writes ----
    // Saves the row: the checks (a refusal saves nothing, silently), then in one transaction the
    // unposting of the stored part (Anterior; none for a new row) with its movement numbers
    // cleared, the write and the posting. False after "¡No ha sido posible grabar el registro!"
    // when any step failed: the stored part and what it posted stay as they were. The row takes
    // what the posting stored.
    bool Grabar(QVariantMap& Fila, const std::optional<TClaveParte>& Anterior);
    // Deletes the part: outside a multiple deletion a "Sig:3" part asks first; a part of an
    // inspection report is refused (warned outside a multiple deletion); then in one transaction
    // the unposting, the delete and, with RecalculoCosteAutomatico "SI", the re-valuation of the
    // order's entries. False when the part stays (a failed transaction warned outside a multiple
    // deletion).
    bool Eliminar(const TClaveParte& Clave, bool Multiple = false);
    // Moves the part to another date and time: refused when the operator has a part there;
    // then in one transaction the unposting, the key moved (end date and time kept) and the
    // posting. False when nothing changed (after the warning).
    bool CambiarFecha(const TClaveParte& Clave, const QDate& Fecha, const QTime& Hora);

    // Whether a part of the operator exists at the instant (NumeroParte 0).
    bool ExisteParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora);

private:
    bool PasoOperario(QVariantMap& Fila);
    bool PasoOrden(const QVariantMap& Fila);
    bool PasoSecuencia(QVariantMap& Fila, bool Nueva);
    void PasoFecha(QVariantMap& Fila);
    void PasoHoraFinal(QVariantMap& Fila);
    void PasoTiempoOperario(QVariantMap& Fila);
    bool PasoProceso(QVariantMap& Fila, bool AlSalir);
    bool PasoCodigo(const QVariantMap& Fila, const QString& Campo, const QString& Tabla, const QString& Aviso);
    void PasoCantidad(const QVariantMap& Fila, bool Nueva);
    void PasoTiempo(QVariantMap& Fila, const QString& Campo, const QVariant& AlEntrar);
    static bool PasoGrado(const QVariantMap& Fila);
    QString Parametro(const QString& Campo);
    QVariantList LeerFila(const QString& Sql, const QVariantList& Valores);
    bool Escribir(const QVariantMap& Fila, const std::optional<TClaveParte>& Anterior);

    TXOQDatabase* m_db;
    TMDProduccion& m_produccion;
    std::unique_ptr<IPosteoPartes> m_propio;
    IPosteoPartes* m_posteo;
};
