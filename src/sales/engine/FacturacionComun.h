#pragma once
// Small pieces the invoicing engine and the sales module's invoice writers share: rows kept
// as maps of column values (keys in upper case, so that both engines' spellings meet), the
// columns of a table, the chained-series rule and the program's tax-authority services.

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include "platform/db/SqlListas.h"

#include <functional>
#include <memory>
#include <utility>

class TSqlConnection;
struct TSqlResult;
class TSqlTypedRow;
class TServiciosTributariosVentas;

// A row's value by column name (any case); null when absent.
QVariant Campo(const QVariantMap& Fila, const QString& Nombre);
void PonerCampo(QVariantMap& Fila, const QString& Nombre, const QVariant& Valor);
// The same by a name written in the code ("ImporteBruto"): a batch puts and reads a header's
// values by the hundred, so the upper-case key of such a name is made once per thread and found
// again by the text's address (checked against the text, never mistaken for another name).
const QString& ClaveCampo(const char* Nombre);
inline QVariant Campo(const QVariantMap& Fila, const char* Nombre) { return Fila.value(ClaveCampo(Nombre)); }
inline void PonerCampo(QVariantMap& Fila, const char* Nombre, const QVariant& Valor)
{
    Fila.insert(ClaveCampo(Nombre), Valor);
}
// A prepared invoice's header: its values by upper-case column name, as a map of them holds
// them, but by place: the names are a list the headers of a run share, each found once (a
// name first put takes the next place), and a header is a row of values by those places. A
// batch holds thousands of headers of some eighty values each: in a map every value was a node
// of its own, made, searched and freed.
class TCamposFactura
{
public:
    // The names of a run's headers, upper case, each at its place.
    class TNombres
    {
    public:
        int Lugar(const QString& Clave) const { return m_lugares.value(Clave, -1); } // -1: not there
        int Anadir(const QString& Clave);                                           // its place
        const QString& Nombre(int Lugar) const { return m_nombres[Lugar]; }
        int Cuantos() const { return int(m_nombres.size()); }

    private:
        QStringList m_nombres;
        QHash<QString, int> m_lugares;
    };

    // Without names: the header takes a list of its own at its first value.
    explicit TCamposFactura(std::shared_ptr<TNombres> Nombres = {}) : m_nombres(std::move(Nombres)) {}
    // As QVariantMap's value and insert, by the upper-case key.
    QVariant value(const QString& Clave) const;
    void insert(const QString& Clave, const QVariant& Valor);
    bool isEmpty() const { return m_puestos == 0; }
    // The names' list (null before the first value) and the value at one of its places (null
    // when the header was given none there).
    const TNombres* Nombres() const { return m_nombres.get(); }
    const QVariant* En(int Lugar) const;
    // The same values as a map by name, for what reads a header as a row of named values.
    QVariantMap Mapa() const;

private:
    std::shared_ptr<TNombres> m_nombres;
    QVector<QVariant> m_valores;
    QVector<bool> m_puesto;
    int m_puestos = 0;
};
inline QVariant Campo(const TCamposFactura& Fila, const char* Nombre) { return Fila.value(ClaveCampo(Nombre)); }
inline void PonerCampo(TCamposFactura& Fila, const char* Nombre, const QVariant& Valor)
{
    Fila.insert(ClaveCampo(Nombre), Valor);
}
// A local date-time from its fields, the last few made kept: building one looks the time zone
// up (a file check each time), and a batch's notes and invoices mostly share their dates.
QDateTime FechaHoraLocal(const QDate& Fecha, const QTime& Hora);
// The rows of one answer as maps of named values (upper-cased names when asked). The names are
// put in the maps' key order once for all the rows, so each row's map grows at its end instead
// of being searched for every column (rows of a hundred columns spent more in those comparisons
// than in their values). A name given twice keeps its last column's value, as a map filled
// column by column does.
class TFilasResultado
{
public:
    explicit TFilasResultado(const TSqlResult& Resultado, bool Mayusculas = false);
    QVariantMap operator()(int Fila) const;

private:
    const TSqlResult& m_resultado;
    QList<std::pair<QString, int>> m_orden; // name, place in the row
};
// The rows of a streamed read (ForEachTranslatedRow) as maps the same way, the names put in
// order once, from the first row; only the columns Tomadas names, when it is given.
class TFilasTipadas
{
public:
    explicit TFilasTipadas(const QSet<QString>* Tomadas = nullptr) : m_tomadas(Tomadas) {}
    QVariantMap operator()(const TSqlTypedRow& Fila);

private:
    const QSet<QString>* m_tomadas;
    bool m_colocadas = false;
    QList<std::pair<QString, int>> m_orden; // name, place in the row
};
// The rows of an answer as maps, names in upper case.
QList<QVariantMap> FilasAMapas(const TSqlResult& Resultado);
// The columns of a table as the database names them; empty when it cannot be read.
QStringList ColumnasDeTabla(TSqlConnection& Conexion, const QString& Tabla);
// The select list of a read that takes only Usadas of a table whose columns are Columnas (as
// the table names them, compared as spelt): those of them it has, in its order, so that a row
// holds the same values under the same names as with `*`; "*" when it has none of them or
// lacks Clave, the column its rows are found by (when one is given).
QString ColumnasDeLectura(const QStringList& Columnas, const QStringList& Usadas, const QString& Clave = {});
// Inserts the values of `Fila` that are columns of the table; the error text, empty on success.
QString InsertarFila(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Columnas,
                     const QVariantMap& Fila);
// The same, answering the statement's result (its failure's category: a key collision is a
// TSqlErrorCategory::DuplicateKey).
TSqlResult InsertarFilaResultado(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Columnas,
                                 const QVariantMap& Fila);
// The named columns of a table as a bound list takes them (platform/db/SqlListas.h), each with
// the element type its values travel as on PostgreSQL, in the order given.
QList<TColumnaLista> ColumnasListaDeTabla(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Nombres);
// Whether invoices of a series with that function enter the chain (TFuncionSerie::Encadenada).
bool SerieFacturaEncadenada(const QString& FuncionSerie);
// The services the area's registration installed (the absent ones when none).
std::shared_ptr<TServiciosTributariosVentas> ServiciosTributariosVentasPrograma();
// The cross-workstation invoicing lock "Facturación". The data module's lock refuses at once
// while another workstation holds it: a second workstation waits a bounded time for it. Taken
// by Tomar, released when the guard ends on every way out; a lock this program already holds
// (Tomar's function answers false) is left to its taker.
class TBloqueoFacturacion
{
public:
    TBloqueoFacturacion(const std::function<bool(const QString&)>& Tomar, const std::function<void()>& Liberar)
        : m_tomar(Tomar), m_liberar(Liberar)
    {
    }
    ~TBloqueoFacturacion();
    TBloqueoFacturacion(const TBloqueoFacturacion&) = delete;
    TBloqueoFacturacion& operator=(const TBloqueoFacturacion&) = delete;
    // Empty when held; "Error: ..." with the reason otherwise.
    QString Tomar(int EsperaMs);

private:
    const std::function<bool(const QString&)>& m_tomar;
    const std::function<void()>& m_liberar;
    bool m_tomado = false;
};
// The data module's lock, as the engine and the sales module take it by default.
bool TomarBloqueoPrograma(const QString& Funcion);
void LiberarBloqueoPrograma();

// The first day on which a domestic invoice's base without VAT is reported exempt ("E1").
inline QDate InicioExencionE1() { return QDate(2024, 10, 1); }

// The tax keys the engine writes: exemption causes, non-subject causes and the invoice type it
// compares with (values of the tax authority's invoice schema).
namespace ClavesFiscales
{
inline const QString ExencionE1 = QStringLiteral("E1"); // domestic, from the first E1 day
inline const QString ExencionE2 = QStringLiteral("E2"); // exports
inline const QString ExencionE5 = QStringLiteral("E5"); // intra-community deliveries
inline const QString NoSujetaOT = QStringLiteral("OT");
inline const QString NoSujetaRL = QStringLiteral("RL");
inline const QString TipoFacturaR2 = QStringLiteral("R2");
} // namespace ClavesFiscales
