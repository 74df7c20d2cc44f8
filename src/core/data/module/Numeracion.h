#pragma once
// The numbering of documents: series, the next number of a kind of document in a series, and
// the insert that takes the next number while another workstation holds the one it tried.
// Delivery notes, invoices, rectifications, Intrastat items and the data module's numbered
// inserts number through here; the range rule itself is the database's (SqlSeriesRange.h).

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlSeriesRange.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a series numbers (SERIE.Funcion): a value with its names in one place. A series may hold
// a name the program does not know: it is kept as written and counts as chained.
class TFuncionSerie
{
public:
    enum TTipo {
        Ninguna,          // empty: any document
        Otra,             // a name the program does not know
        Albaranes,
        Pedidos,
        Facturas,         // the prefix that asks for any invoice series
        FacturasNormales,
        FacturasRectificativas,
        FacturasTerceros,
        FacturasProforma,
        FacturasSinEncadenamiento,
        FacturasAutoencadenadas,
        FacturasSimplificadas,
        FacturasArt17TBAI,
        FacturasClaveREspecial15,
    };

    TFuncionSerie() = default;
    TFuncionSerie(TTipo Tipo);
    static TFuncionSerie DeNombre(const QString& Nombre);
    static QString NombreDe(TTipo Tipo) { return TFuncionSerie(Tipo).Nombre(); }

    TTipo Tipo() const { return m_tipo; }
    QString Nombre() const { return m_nombre; }
    bool operator==(TTipo Tipo) const { return m_tipo == Tipo; }

    // Whether an invoice of the series enters the chain of signed invoices (TicketBAI, the hub).
    // Third-party, pro-forma and unchained series stay out of it.
    bool Encadenada() const;
    // Whether the series is left out of the chain the company's series share: those outside
    // every chain and the self-chained ones, which chain only their own invoices.
    bool FueraDeCadenaComun() const;

    // The condition on SERIE that picks the series of this function: "(Funcion = '<name>')".
    QString FiltroSerie() const;

    // The names of the series left out of the shared chain (for a statement's NOT IN).
    static QStringList NombresFueraDeCadenaComun();
    // The invoice functions a series may be given, in the order the series window offers them.
    static QStringList FuncionesFactura();

private:
    TTipo m_tipo = Ninguna;
    QString m_nombre;
};

// A series of the SERIE table: its code, digit count and function.
struct TSerie {
    qint64 Codigo = 0;
    int Digitos = 0;      // as the row holds it (0 for none)
    bool ConDigitos = false; // the row gives a digit count
    TFuncionSerie Funcion;
    // Its range; invoices keep a code longer than the digit count whole (see SqlSeriesRange.h).
    TSeriesRange Rango(TSeriesLongCode CodigoLargo = TSeriesLongCode::Cut) const
    {
        return SeriesRange(Codigo, Digitos, CodigoLargo);
    }
};

class TNumeracion
{
public:
    explicit TNumeracion(TSqlConnection& Conexion) : m_conexion(Conexion) {}

    // The series of that code; none when there is no such row or it cannot be read (then
    // `Fallo`, when given, is set).
    std::optional<TSerie> Serie(qint64 Codigo, bool* Fallo = nullptr);
    // The series of a document number (fnTelvan_GetSerie: the function given a prefix, empty
    // for any); 0 when none holds it.
    qint64 SerieDeNumero(qint64 Numero, const QString& Funcion = QString());

    // The number after the highest of `Columna` in `Tabla` within the range (its first number
    // plus one when it has none yet); -1 when the range is full or the table cannot be read
    // (then `Fallo`, when given, is set: a full range is no failure).
    qint64 Siguiente(const QString& Tabla, const QString& Columna, const TSeriesRange& Rango, bool* Fallo = nullptr);
    // The same among the rows that `Condicion` picks ("Ejercicio = ?", its `Valores` bound;
    // empty: every row), with `Vacio` for a range that has no number yet.
    qint64 Siguiente(const QString& Tabla, const QString& Columna, const TSeriesRange& Rango, const QString& Condicion,
                     const QVariantList& Valores, qint64 Vacio, bool* Fallo = nullptr);
    // The number after the highest in the whole table (1 for an empty one); -1 on failure.
    qint64 Siguiente(const QString& Tabla, const QString& Columna, bool* Fallo = nullptr);
    // Every Siguiente above, inside a transaction on PostgreSQL, first waits for the numbering of
    // `Tabla` in this database (an advisory lock the transaction holds until it ends): another
    // workstation's number is committed before this one reads the highest, so the next number
    // is free and the retry is for numbers written past the service. SQLite's transaction
    // already keeps every other writer out. Public for a caller that reads the highest itself.
    void EsperarNumeracion(const QString& Tabla);
    // The key of that wait, for a caller that takes it within a statement of its own (in
    // ExpresionEspera with the key bound).
    QString ClaveNumeracion(const QString& Tabla) const;
    // The SQL expression of that wait, one "?" for ClaveNumeracion's key: a caller that takes
    // the wait within a statement of its own takes the same lock as EsperarNumeracion.
    static QString ExpresionEspera();
    // The number after the highest in the whole table, for a caller whose transaction has
    // already waited for the numbering of `Tabla` (and holds it to its end); -1 on failure.
    qint64 SiguienteEsperada(const QString& Tabla, const QString& Columna, bool* Fallo = nullptr);
    // The highest number's SQL expression and the number after a highest read (0 for none):
    // for a caller that reads the highest within a statement of its own, numbering as
    // SiguienteEsperada does.
    static QString ExpresionMayor(const QString& Columna);
    static qint64 SiguienteA(qint64 Mayor);

    // What a user is told when a series has no free number left; and when a numbered insert or a
    // new document found no number in the series of that code: full (a series with its digit
    // count), or no such series.
    static QString SerieCompleta(const TSerie& Serie);
    QString MotivoSinNumero(qint64 CodigoSerie);
    // The number a "reassign" takes after `Numero`, taken by another workstation: the next one
    // of the series' range, never past its end (that one belongs to the next series); -1 when
    // the range has no number after it.
    static qint64 Reasignado(const TSeriesRange& Rango, qint64 Numero)
    {
        return Rango.Holds(Numero + 1) ? Numero + 1 : -1;
    }

    // The outcome of a numbered insert: the number written, or why none was.
    struct TResultado {
        qint64 Numero = 0;
        int Intentos = 0;
        bool SinNumero = false; // `Numero` gave no number (a full series)
        TSqlResult Fallo;       // the last refused insert when it failed
        bool Ok() const { return !SinNumero && Fallo.ok; }
        // Why no row was written, for the user: every try refused because other workstations
        // took the numbers is said in words, never with the engine's constraint text; another
        // failure gives the connection's message. Empty for a full series (the caller says it).
        QString Motivo() const;
    };
    // Writes a row under `Numero(intento)` (intento from 0), the next try only when the engine
    // refused the key as a duplicate (another workstation took the number), at most
    // `MaximoIntentos` tries (0: no limit). A number of 0 or less ends it without a row.
    static TResultado InsertarConReintento(const std::function<qint64(int Intento)>& Numero,
                                           const std::function<TSqlResult(qint64 Numero)>& Insertar,
                                           int MaximoIntentos);
    // A numbered insert whose statement takes the number itself, the highest of its key plus one
    // ("(SELECT COALESCE(MAX(key), 0) + 1 FROM table)"), and lets a number taken meanwhile pass as
    // no row ("ON CONFLICT (key) DO NOTHING"): after the numbering's wait it reads nothing of its
    // own and needs no savepoint, since no try fails for a taken number. A try that writes no row
    // found its number taken and the next is tried, at most `MaximoIntentos` tries. The number
    // written stays the statement's (`Numero` is 0).
    TResultado InsertarNumerada(const QString& Tabla, const std::function<TSqlResult()>& Insertar,
                                int MaximoIntentos);
    // The same under the number after the highest of `Columna` in the whole of `Tabla` (read once),
    // each further try the number after the last one tried.
    TResultado InsertarSiguiente(const QString& Tabla, const QString& Columna,
                                 const std::function<TSqlResult(qint64 Numero)>& Insertar, int MaximoIntentos);

private:
    TSqlConnection& m_conexion;
};
