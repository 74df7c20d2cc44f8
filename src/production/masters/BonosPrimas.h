#pragma once
// Bonus vouchers (BONO): the rules of the entry (the time from the start and end, the activity
// of each kind of work from the bonus parameters, the pick lists, the operator), a new voucher
// numbered by the numbering service, its save and deletion, and the rows a window shows with
// the columns of the voucher's work part (same operator, Fecha and Hora; the first by
// NumeroParte) and the names. Rows travel as maps of column name to value, every value bound.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class TXOQDatabase;

// What a copy of vouchers into another company did.
struct TResultadoCopiaBonos
{
    int Insertados = 0;
    int Sustituidos = 0;
    int Omitidos = 0; // already there ("Agregar") or missing there ("Sustituir")
};

// Which vouchers a window shows; the work part's columns count 0 (or empty) without a part.
struct TFiltroBonos
{
    std::optional<int> Operario;
    std::optional<QDate> Fecha;
    std::optional<int> NumeroOrden, NumeroSecuencia, CodigoIncidencia;
    std::optional<QString> CodigoProceso;
};

class TBonosPrimas
{
public:
    explicit TBonosPrimas(TXOQDatabase* Database) : m_db(Database) {}

    // The stored columns, in the table's order; the columns shown with them.
    static const QStringList& Campos();
    static const QStringList& CamposCalculados();
    static const QStringList& TiposTrabajo();
    static const QStringList& UnidadesTiempo();

    // Hours from the start to the end, 2 decimals (halves away from zero); 0 for an end before
    // the start.
    static double Tiempo(const QVariantMap& Fila);

    // Leaving column Campo of the row: its checks (each warned) and fills.
    bool SalirColumna(QVariantMap& Fila, const QString& Campo);
    // The checks and fills before the row is saved, with the grid's current column.
    bool ComprobarFila(QVariantMap& Fila, const QString& ColumnaActual = {});

    // A new voucher: today, the time now, "P/Hora", "A Prima" and the next number (copying the
    // other columns of Duplicada when given).
    QVariantMap FilaNueva(const QVariantMap* Duplicada = nullptr);
    // Saves the row (a new one numbered again when its number was taken meanwhile). False
    // after the check's or the save's warning.
    bool Grabar(QVariantMap& Fila, bool Nueva, const QString& ColumnaActual = {});
    bool Eliminar(int NumeroBono);
    bool Existe(int NumeroBono);

    // The vouchers in the order of Clave2 with what is shown; Ok false when it failed.
    QList<QVariantMap> Leer(const TFiltroBonos& Filtro = {}, bool* Ok = nullptr);

    // Copies the vouchers (rows as Leer gives them) into another company's BONO. The same
    // voucher there is the one of the same operator, Fecha and Hora (several pair in number
    // order), never the one of the same number: each company numbers its own vouchers, and a
    // new one takes that company's next number. A new copy carries no part number (it names a
    // part of this company: an unposting there would take the copy for its own voucher), a
    // replaced one keeps the part number it had there. Metodo:
    // "Agregar/Sustituir" (the same voucher replaced, the others added), "Agregar" (only the
    // missing ones) or "Sustituir" (only those already there). An operator missing there stops
    // it. All in one transaction on the destination: false (with Motivo) leaves it as it was.
    static bool CopiarAEmpresa(const QList<QVariantMap>& Bonos, TXOQDatabase* Destino, const QString& Metodo,
                               TResultadoCopiaBonos* Resultado = nullptr, QString* Motivo = nullptr);

private:
    bool ComprobarOperario(const QVariantMap& Fila);
    void AplicarActividad(QVariantMap& Fila);
    static bool EnLista(const QVariantMap& Fila, const QString& Campo, const QString& Titulo, const QStringList& Lista);

    TXOQDatabase* m_db;
};
