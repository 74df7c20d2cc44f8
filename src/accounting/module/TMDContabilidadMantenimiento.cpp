// Upkeep of the journal and the balances outside ordinary posting: counter-entries, the
// regeneration of SALDO from the journal, the missing balance and budget rows, the last opening
// entry, and the look-ups of invoices in a foreign currency.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEngineRules.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTextFolding.h"
#include "platform/db/SqlTypedRows.h"
#include "platform/db/SqlTranslator.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>


namespace
{
QString MarcasLista(int n)
{
    return QStringLiteral("?,").repeated(n).chopped(1);
}

// The SALDO columns a regeneration rewrites, debit and credit of each month and of the year.
QStringList ColumnasSaldo()
{
    QStringList c;
    for (int m = 1; m <= 13; ++m)
        for (const QString& lado : {QStringLiteral("SaldoD"), QStringLiteral("SaldoH")})
            c << lado + QString::number(m);
    return c;
}

// The assignments of SALDO's balance columns from the sums of Vista named Prefijo and the
// column (a missing sum writes a zero), and the condition that keeps only the rows they change:
// a row already holding its values is not written, so it leaves no new version of itself and no
// index entries behind. The stored and the new values compare as the column holds them.
std::pair<QString, QString> ReescrituraSaldos(const QString& Saldo, const QString& Prefijo)
{
    QStringList asignaciones, actuales, nuevos;
    for (const QString& col : ColumnasSaldo()) {
        const QString nuevo = QStringLiteral("COALESCE(Vista.") + Prefijo + col + QStringLiteral(", 0)");
        asignaciones << col + QStringLiteral(" = ") + nuevo;
        actuales << Saldo + QLatin1Char('.') + col;
        nuevos << nuevo;
    }
    return {asignaciones.join(QStringLiteral(", ")), QStringLiteral(" AND (") + actuales.join(QStringLiteral(", ")) +
                                                         QStringLiteral(") IS DISTINCT FROM (") +
                                                         nuevos.join(QStringLiteral(", ")) + QLatin1Char(')')};
}

// Sums of a detail account's lines by month of the exercise, the year's in the last pair: a
// line outside the twelve months (month 0) counts in the year's alone.
using TSumasMeses = std::array<TImporte, 26>;

// Sums by the code of a SALDO row; codes compare without case, as the column compares them.
class TSumasPorCodigo
{
public:
    qsizetype Indice(const QString& Codigo)
    {
        const QString plegado = Codigo.toCaseFolded();
        const auto it = m_indice.constFind(plegado);
        if (it != m_indice.constEnd())
            return *it;
        m_sumas.append(TSumasMeses{});
        return *m_indice.insert(plegado, m_sumas.size() - 1);
    }
    TSumasMeses& operator[](qsizetype Indice) { return m_sumas[Indice]; }
    // A code's sums, zeros for a code that has none.
    const TSumasMeses& De(const QString& Codigo) const
    {
        const auto it = m_indice.constFind(Codigo.toCaseFolded());
        return it == m_indice.constEnd() ? m_ceros : m_sumas.at(*it);
    }

private:
    QList<TSumasMeses> m_sumas;
    QHash<QString, qsizetype> m_indice;
    const TSumasMeses m_ceros{};
};

// The rows of SALDO of an exercise (bound next), their codes and stored balances as
// EscribirSaldos takes them; a condition on them may follow.
QString FilasSaldo(const QString& Saldo)
{
    return QStringLiteral("SELECT CodigoCuenta, ") + ColumnasSaldo().join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + Saldo + QStringLiteral(" WHERE Ejercicio = ?");
}

// The detail rows of SALDO as a regeneration has written them: each row's code and sums.
using TFilasSaldo = QList<std::pair<QString, TSumasMeses>>;

// Whether a stored balance is what writing Valor would store: the column keeps a float that is
// a whole number as that integer and any other as the float itself, so a float read back must be
// the same float, bit for bit, and an integer the same number. Anything else (a null, a text) is
// written.
bool GuardaYa(const QVariant& Guardado, double Valor)
{
    switch (Guardado.typeId()) {
    case QMetaType::Double: {
        const double g = Guardado.toDouble();
        return std::memcmp(&g, &Valor, sizeof g) == 0;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return Valor == std::trunc(Valor) && std::abs(Valor) < 9e15 && qint64(Valor) == Guardado.toLongLong();
    default:
        return false;
    }
}

// Writes each row of Filas (the codes of SALDO rows of the exercise, each followed by its stored
// balances in ColumnasSaldo's order) with the sums of its code, or zeros. A row that already
// holds them is not written.
bool EscribirSaldos(TSqlConnection& c, const QString& Saldo, int Ejercicio, const TSqlResult& Filas,
                    const TSumasPorCodigo& Sumas)
{
    QString asignaciones;
    for (const QString& col : ColumnasSaldo())
        asignaciones += (asignaciones.isEmpty() ? QString() : QStringLiteral(", ")) + col + QStringLiteral(" = ?");
    const QString escribir = QStringLiteral("UPDATE ") + Saldo + QStringLiteral(" SET ") + asignaciones +
                             QStringLiteral(" WHERE Ejercicio = ? AND CodigoCuenta = ?");
    QList<std::pair<const QVariant*, const TSumasMeses*>> cambian;
    for (const auto& f : Filas.rows) {
        const TSumasMeses& s = Sumas.De(f[0].toString());
        bool igual = f.size() == 27;
        for (int k = 0; igual && k < 26; ++k)
            igual = GuardaYa(f[k + 1], s[k].ADouble());
        if (!igual)
            cambian.append({&f[0], &s});
    }
    auto valores = [&](int i, QVariant* v) {
        const TSumasMeses& s = *cambian[i].second;
        for (int k = 0; k < 26; ++k)
            v[k] = s[k].AVariant();
        v[26] = Ejercicio;
        v[27] = *cambian[i].first;
    };
    // One statement prepared once, each row's values bound straight into the engine (through
    // Execute, a row's values cost twice its write). A table of another database goes through
    // Execute, which attaches it.
    if (cambian.isEmpty())
        return true;
    const TSqlTranslation& nativa = c.Translator().Translate(escribir);
    if (nativa.ok && nativa.databases.isEmpty())
        return c.ExecuteForRows(nativa.sql, 28, int(cambian.size()), valores);
    QVariantList v(28);
    for (int i = 0; i < int(cambian.size()); ++i) {
        valores(i, v.data());
        if (!c.Execute(escribir, v).ok)
            return false;
    }
    return true;
}

// A line's month of the exercise (1-12; 0 for a line of the exercise outside the twelve
// months), -1 for a line outside the exercise, std::nullopt when the line's date is of a form
// only the engine orders.
using TMesDeLinea = std::function<std::optional<qint64>(const TSqlTypedRow&)>;

// A date-time in the form SQLite keeps what this program writes ("yyyy-MM-dd hh:mm:ss"), a
// real date and time by the data layer's own check, as the number its digits spell
// (yyyyMMddhhmmss): two such texts compare as their numbers do. std::nullopt for any other
// text; a character outside ASCII counts as '?', which the check refuses where a digit or a
// separator goes.
std::optional<qint64> ClaveFecha(QStringView Texto)
{
    if (Texto.size() != 19)
        return std::nullopt;
    char bytes[19];
    for (int i = 0; i < 19; ++i)
        bytes[i] = Texto[i].unicode() < 0x80 ? char(Texto[i].unicode()) : '?';
    if (!SqlEngineRules::IsValidCanonical(bytes, 19))
        return std::nullopt;
    qint64 clave = 0;
    for (const char ch : bytes)
        if (ch >= '0' && ch <= '9')
            clave = clave * 10 + (ch - '0');
    return clave;
}

// The month by the date as SQLite stores what this program writes, compared with the same
// bounds in the same form: for two such texts the engine's date collation compares their
// bytes, so this is the ladder of the engine's CASE (Limites, as ClaveFecha gives them: the
// exercise's first day, the day after its last, then the first day of months 1 to 12 and the
// day after month 12). A null, a number or a text ClaveFecha refuses gives std::nullopt.
std::optional<qint64> MesPorTexto(const TSqlTypedRow& Linea, const QList<qint64>& Limites)
{
    if (Linea.IsNull(1))
        return std::nullopt;
    const std::optional<qint64> fecha = ClaveFecha(Linea.Text(1));
    if (!fecha)
        return std::nullopt;
    if (*fecha < Limites[0] || *fecha >= Limites[1])
        return -1;
    for (qint64 m = 1; m <= 13; ++m)
        if (*fecha < Limites[m + 1])
            return m - 1;
    return *fecha < Limites[1] ? 0 : -1;
}

// The lines (Lineas: account, its date or month, debit, credit) summed by account and month as
// they come: Fallida when the read fails, Otra when a line's month is for the engine to find.
enum class TSumaLineas { Hecha, Fallida, Otra };
TSumaLineas SumarLineas(TSqlConnection& c, const QString& Lineas, const QVariantList& ValoresLineas,
                        const TMesDeLinea& MesDe, TSumasPorCodigo& Sumas)
{
    // Each text met is folded once: the lines of an account mostly come together.
    QHash<QString, qsizetype> porTexto;
    QString anterior;
    qsizetype cuenta = -1;
    bool otra = false;
    const bool leidas = ForEachTranslatedRow(c, Lineas, ValoresLineas, [&](const TSqlTypedRow& l) {
        const std::optional<qint64> mes = MesDe(l);
        if (!mes) {
            otra = true;
            return false;
        }
        if (*mes < 0)
            return true;
        const QString codigo = l.Text(0);
        if (cuenta < 0 || codigo != anterior) {
            anterior = codigo;
            const auto visto = porTexto.constFind(codigo);
            cuenta = visto != porTexto.constEnd() ? *visto : *porTexto.insert(codigo, Sumas.Indice(codigo));
        }
        TSumasMeses& s = Sumas[cuenta];
        const TImporte debe = TImporte::DeDouble(l.Double(2)), haber = TImporte::DeDouble(l.Double(3));
        if (*mes >= 1 && *mes <= 12) {
            s[2 * (*mes - 1)] += debe;
            s[2 * (*mes - 1) + 1] += haber;
        }
        s[24] += debe;
        s[25] += haber;
        return true;
    });
    return !leidas ? TSumaLineas::Fallida : otra ? TSumaLineas::Otra : TSumaLineas::Hecha;
}

// The detail rows of SALDO rewritten from the journal summed in this process, on an engine
// that runs in it: the lines of each road in Lineas (account, date or month, debit, credit)
// read in one pass in whatever order the engine finds them and summed by account as they
// come, with no sort of the lines by account and month (which made the engine's grouping
// several times the read of the lines), then each row of Filas written by its key: the sums of
// its code, or zeros. The amounts are summed exactly (TImporte), so the order of the lines
// does not change a sum. A road that meets a line it cannot place gives way to the next. The
// rows written, with their sums, go to Escritas when it is given.
bool RegenerarCuentasEnProceso(TSqlConnection& c, const QString& Saldo, int Ejercicio,
                               const QList<std::tuple<QString, QVariantList, TMesDeLinea>>& Lineas,
                               const QString& Filas, const QVariantList& ValoresFilas, TFilasSaldo* Escritas)
{
    const TSqlResult filas = ExecuteRead(c, Filas, ValoresFilas);
    if (!filas.ok)
        return false;
    for (const auto& [lineas, valores, mesDe] : Lineas) {
        TSumasPorCodigo sumas;
        switch (SumarLineas(c, lineas, valores, mesDe, sumas)) {
        case TSumaLineas::Hecha:
            if (!EscribirSaldos(c, Saldo, Ejercicio, filas, sumas))
                return false;
            if (Escritas) {
                Escritas->reserve(filas.rows.size());
                for (const auto& f : filas.rows)
                    Escritas->append({f[0].toString(), sumas.De(f[0].toString())});
            }
            return true;
        case TSumaLineas::Fallida:
            return false;
        case TSumaLineas::Otra:
            break;
        }
    }
    return false;
}

// The group rows of SALDO (Filas) rewritten in this process from the detail rows: each group's
// sums are those of the detail rows whose code begins with its code, for the lengths of code
// the groups rewritten have; a group of no account below gets zeros. The detail rows are
// Detalle when the caller has just written every one of them, else read as they stand.
bool RegenerarGruposEnProceso(TSqlConnection& c, const QString& Saldo, int Ejercicio, int Digitos,
                              const QList<int>& Longitudes, const QString& Filas, const QVariantList& ValoresFilas,
                              const TFilasSaldo* Detalle)
{
    TFilasSaldo leidas;
    if (!Detalle) {
        const TSqlResult detalle =
            ExecuteRead(c, FilasSaldo(Saldo) + QStringLiteral(" AND LEN(CodigoCuenta) = ?"), {Ejercicio, Digitos});
        if (!detalle.ok)
            return false;
        leidas.reserve(detalle.rows.size());
        for (const auto& f : detalle.rows) {
            TSumasMeses fila;
            for (int k = 0; k < 26; ++k)
                fila[k] = TImporte::DeVariant(f[k + 1]);
            leidas.append({f[0].toString(), fila});
        }
        Detalle = &leidas;
    }
    TSumasPorCodigo sumas;
    for (const auto& [codigo, fila] : *Detalle) {
        for (int n : Longitudes) {
            TSumasMeses& s = sumas[sumas.Indice(codigo.left(n))];
            for (int k = 0; k < 26; ++k)
                s[k] += fila[k];
        }
    }
    const TSqlResult filas = ExecuteRead(c, Filas, ValoresFilas);
    return filas.ok && EscribirSaldos(c, Saldo, Ejercicio, filas, sumas);
}

// The engine's last count of a table's rows, as a column of a SELECT: the table found from one
// of its rows, as every statement names it.
QString FilasEstimadas(const QString& Tabla)
{
    return QStringLiteral("(SELECT reltuples FROM pg_class WHERE oid = (SELECT TOP 1 tableoid FROM ") + Tabla +
           QStringLiteral("))");
}

// Whether Lineas lines of APUNTE to Filas rows of SALDO (FilasEstimadas) are many enough to be
// summed by account and month first (ApuntesPorSaldoAgrupandoMeses); a table never counted or
// empty keeps the grouping by month first.
bool AgruparPorMesPrimero(const QVariant& Lineas, const QVariant& Filas)
{
    if (Lineas.isNull() || Filas.isNull())
        return true;
    const double lineas = Lineas.toDouble(), filas = Filas.toDouble();
    return lineas < 0 || filas <= 0 || lineas >= TMDContabilidad::ApuntesPorSaldoAgrupandoMeses * filas;
}

// A line's month (1 to 12; 0 before the first limit or from the last on) from the months'
// limits Limites[Desde - 1 .. Hasta - 1], first day of each month and the day after the last:
// the line's date against the middle limit of those left, so that a line takes about four
// comparisons instead of one for each month up to its own. The limits go into Valores in the
// order the text names them.
QString MesPorMitades(const QVariantList& Limites, int Desde, int Hasta, QVariantList& Valores)
{
    if (Desde == Hasta)
        return QString::number(Hasta == Limites.size() ? 0 : Desde);
    const int medio = (Desde + Hasta + 1) / 2;
    Valores << Limites[medio - 1];
    const QString antes = MesPorMitades(Limites, Desde, medio - 1, Valores);
    const QString despues = MesPorMitades(Limites, medio, Hasta, Valores);
    return QStringLiteral("CASE WHEN Fecha < ? THEN ") + antes + QStringLiteral(" ELSE ") + despues +
           QStringLiteral(" END");
}

// The bit that stands for the group rows of length Longitud (from 1) among the lengths the
// exercise's rows have, as RegenerarCuentasEnServidor reads them.
qint64 BitDeLongitud(int Longitud)
{
    return qint64(1) << (Longitud - 1);
}

// The statement of RegenerarCuentasEnServidor, its sums in whole hundred-millionths (Enteros)
// or in the amounts' own decimals. By account alone, each line's whole units are summed as a
// double: the server keeps such a sum in place, where its sum of 64-bit integers keeps a 128-bit
// state of its own for every account and month and turns each into a decimal at the end, about
// a quarter of the statement at a few lines to each row. A double holds every whole number up to
// 2^53 exactly, and so does every sum of them while the sum of their sizes stays below it: the
// statement sums the sizes of each account's debits and of its credits too, and fails (bigint
// out of range, as an amount too large for 64 bits does) where either reaches 2^53, so that the
// decimal sums run instead. Below that every sum is the integer one, to the last digit.
QString ReescrituraCuentas(const QString& Saldo, const QString& MesLinea, const QString& DeLineas,
                           const QString& FiltroFilas, bool PorMesPrimero, bool Enteros, bool PlegadoAscii)
{
    auto minusculas = [PlegadoAscii](const QString& Columna) {
        return PlegadoAscii ? LowerCaseTextAsciiFirst(Columna) : LowerCaseText(Columna);
    };
    // A line's amount, in whole units with Enteros: the server's own conversion to a 64-bit
    // integer, int8, which the statements' translation leaves as written, where CAST(... AS
    // BIGINT) would truncate the amount first (the original server's rule for decimals), one
    // more operation a line on a product that is already whole (the columns keep eight
    // decimals). A sum by account and month, the same. By account alone, each line's whole
    // units as a double and each double sum back to its integer (exact, see above).
    auto entero = [Enteros](const QString& Valor) {
        return Enteros ? QStringLiteral("int8(") + Valor + QLatin1Char(')') : Valor;
    };
    const bool dobles = Enteros && !PorMesPrimero;
    auto importe = [Enteros, dobles, entero](const QString& Columna) {
        const QString unidades = entero(Columna + QStringLiteral(" * 100000000"));
        return dobles ? QStringLiteral("float8(") + unidades + QLatin1Char(')') : Enteros ? unidades : Columna;
    };
    QString sumas;
    const QStringList columnas = ColumnasSaldo();
    for (int i = 0; i < columnas.size(); ++i) {
        const QString& col = columnas[i];
        const QString lado = i % 2 == 0 ? QStringLiteral("D") : QStringLiteral("H");
        // The year's sums take every line; a month's, its own.
        const QString mes = i >= 24 ? QString()
                                    : QStringLiteral(" FILTER (WHERE Mes = ") + QString::number(i / 2 + 1) +
                                          QLatin1Char(')');
        const QString suma = QStringLiteral("SUM(") + lado + QLatin1Char(')') + mes;
        sumas += QStringLiteral(", ") + (dobles ? entero(suma) : suma) +
                 (Enteros ? QStringLiteral(" * 0.00000001") : QString()) + QStringLiteral(" AS S") + col;
    }
    // Each account's sizes of debits and of credits under 2^53, or the statement fails: 1024 times
    // a double from 2^53 on is out of a 64-bit integer's range.
    const QString exactas =
        dobles ? QStringLiteral(" HAVING int8(COALESCE(SUM(ABS(D)), 0) * 1024) >= 0 AND "
                                "int8(COALESCE(SUM(ABS(H)), 0) * 1024) >= 0")
               : QString();
    const auto [asignaciones, cambia] = ReescrituraSaldos(Saldo, QStringLiteral("S"));
    const QString lineas = MesLinea + QStringLiteral(" AS Mes, ") + importe(QStringLiteral("ImporteDebe")) +
                           QStringLiteral(" AS D, ") + importe(QStringLiteral("ImporteHaber")) +
                           QStringLiteral(" AS H") + DeLineas;
    const QString porCodigo =
        PorMesPrimero ? QStringLiteral("SELECT ") + minusculas(QStringLiteral("Cuenta")) +
                            QStringLiteral(" AS Codigo, Mes, ") + entero(QStringLiteral("SUM(D)")) + QStringLiteral(" AS D, ") +
                            entero(QStringLiteral("SUM(H)")) +
                            QStringLiteral(" AS H FROM (SELECT CAST(CodigoCuenta AS TEXT) AS Cuenta, ") +
                            lineas +
                            QStringLiteral(") Lineas GROUP BY Cuenta, Mes")
                      : QStringLiteral("SELECT ") + minusculas(QStringLiteral("CodigoCuenta")) +
                            QStringLiteral(" AS Codigo, ") + lineas;
    return QStringLiteral("UPDATE ") + Saldo + QStringLiteral(" SET ") + asignaciones +
           QStringLiteral(" FROM (SELECT Codigo") + sumas + QStringLiteral(" FROM (") + porCodigo +
           QStringLiteral(" UNION ALL SELECT ") + minusculas(QStringLiteral("CodigoCuenta")) +
           QStringLiteral(", 0, 0, 0 FROM ") + Saldo + QStringLiteral(" WHERE Ejercicio = ?") + FiltroFilas +
           QStringLiteral(") Meses GROUP BY Codigo") + exactas + QStringLiteral(") Vista WHERE ") + Saldo +
           QStringLiteral(".Ejercicio = ? AND ") +
           minusculas(Saldo + QStringLiteral(".CodigoCuenta")) + QStringLiteral(" = Vista.Codigo") + FiltroFilas +
           cambia;
}

// The detail rows of SALDO rewritten by one statement in the server: the rows to rewrite join
// the sums with zeros of their own, so that a row the journal does not move gets its zeros from
// the same statement. The lines (the month MesLinea and the debit and credit of each line of
// DeLineas, a FROM and WHERE) are summed by the lower-case text of their account, which groups
// them as the column compares codes, and spread over the months. With many lines to each row
// (AgruparPorMesPrimero, from the counts of Apunte and Saldo) they are first summed by the text
// of their account as it is written and their month, hashing plain texts (grouping by the
// column itself hashes or sorts by its case-blind comparison at every line), and only those
// groups are folded and spread. That text finds each SALDO row of the
// exercise that FiltroFilas keeps (a condition on CodigoCuenta whose values follow the exercise
// in ValoresFilas), for the zeros and for the rows written alike. A line whose account has no
// such row counts nowhere.
// The amounts are summed as whole hundred-millionths, cheaper than the server's decimal sums and
// to the same last digit (the columns keep eight decimals): by account alone as doubles at the
// 26 sums of every line, exact while an account's debits or credits together stay under 2^53
// in size (ReescrituraCuentas); by month first in 64-bit integers in the groups of account and
// month, which the server sums in 128 bits and whose integer sums take a fraction of the memory
// of decimal ones, so that far more of them stay in the processor's caches. An amount, or an
// account's month, too large for either makes that statement fail alone, and the decimal sums
// run instead.
// With Digitos, the same exchange also tells which lengths shorter than Digitos the exercise's
// group rows have (BitDeLongitud) and whether it has any row of another length than
// Digitos, into *Grupos: the groups' statement then sums only the levels that have rows.
bool RegenerarCuentasEnServidor(TSqlConnection& c, const QString& Saldo, const QString& Apunte,
                                int Ejercicio, const QString& MesLinea, const QString& DeLineas,
                                const QVariantList& ValoresLineas, const QString& FiltroFilas,
                                const QVariantList& ValoresFilas, int Digitos = 0,
                                std::pair<qint64, qint64>* Grupos = nullptr)
{
    QString longitudes;
    QVariantList valoresSonda;
    if (Grupos) {
        QString bits;
        for (int n = 1; n < Digitos; ++n)
            bits += QStringLiteral(" WHEN ") + QString::number(n) + QStringLiteral(" THEN ") +
                    QString::number(BitDeLongitud(n));
        // With accounts of one digit or none there is no shorter length: no bit to set.
        const QString bit = bits.isEmpty() ? QStringLiteral("0")
                                           : QStringLiteral("CASE LEN(CodigoCuenta)") + bits +
                                                 QStringLiteral(" ELSE 0 END");
        longitudes =
            QStringLiteral(", Grupos.Longitudes, Grupos.Filas FROM (SELECT SUM(DISTINCT ") + bit +
            QStringLiteral(") AS Longitudes, COUNT(*) AS Filas FROM ") + Saldo +
            QStringLiteral(" WHERE Ejercicio = ? AND LEN(CodigoCuenta) <> ?) Grupos");
        valoresSonda = {Ejercicio, Digitos};
    }
    // The lines' groups hashed in memory: at the server's default memory for it, a few hundred
    // thousand lines were sorted on disk instead. And planned for each run's values: from its
    // sixth run on a connection the server would keep one plan for any values, which sorts the
    // lines by their code instead of hashing them (slower by a tenth at 200,000 lines, no faster
    // at 20,000). Both for this transaction only, in the exchange that reads the tables' counts.
    const TSqlResult r = c.Execute(QStringLiteral("SELECT set_config('work_mem', '64MB', true), "
                                                  "set_config('plan_cache_mode', 'force_custom_plan', true), ") +
                                       FilasEstimadas(Apunte) + QStringLiteral(", ") + FilasEstimadas(Saldo) +
                                       QStringLiteral(", ") + AsciiFoldProbe() + longitudes,
                                   valoresSonda);
    if (!r.ok || r.rows.isEmpty())
        return false;
    if (Grupos)
        *Grupos = {r.rows[0][5].toLongLong(), r.rows[0][6].toLongLong()};
    const bool PorMesPrimero = AgruparPorMesPrimero(r.rows[0][2], r.rows[0][3]);
    const bool ascii = r.rows[0][4].toBool();
    const QVariantList valores = ValoresLineas + ValoresFilas + QVariantList{Ejercicio} + ValoresFilas.mid(1);
    {
        TStatementFailureScope sola(c, TStatementFailure::Alone);
        if (c.Execute(ReescrituraCuentas(Saldo, MesLinea, DeLineas, FiltroFilas, PorMesPrimero, true, ascii), valores)
                .ok)
            return true;
    }
    return c.Execute(ReescrituraCuentas(Saldo, MesLinea, DeLineas, FiltroFilas, PorMesPrimero, false, ascii), valores)
        .ok;
}
} // namespace

QString TMDContabilidad::ContabilizarContraasiento(int Ejercicio, int NumeroAsiento, const QDateTime& Fecha)
{
    TTransaccion t(m_db);
    auto error = [&](const QString& motivo) {
        t.Fallar();
        return QStringLiteral("Error: ") + motivo;
    };
    const QString asiento = Tabla(QStringLiteral("ASIENTO"));
    const QString apunte = Tabla(QStringLiteral("APUNTE"));
    const int ejercicio = GetEjercicio(Fecha);
    if (ejercicio == 0)
        return error(QStringLiteral("No se ha podido calcular el ejercicio de la fecha del contraasiento"));
    int numero = SiguienteAsientoDisponible(ejercicio);
    // The header copies the journal and kind of the cancelled entry.
    const QString cabecera = QStringLiteral("INSERT INTO ") + asiento +
                             QStringLiteral(" (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) SELECT ?, ?, ?, "
                                            "NumeroDiario, Tipo FROM ") +
                             asiento + QStringLiteral(" WHERE Ejercicio = ? AND Numero = ?");
    TSqlResult escrita;
    numero = InsertarCabeceraNumerada(numero, [&](int n) {
        escrita = Ejecutar(cabecera, {ejercicio, n, Fecha, Ejercicio, NumeroAsiento});
        return escrita;
    });
    if (numero == 0)
        return error(QStringLiteral("No ha sido posible grabar el asiento. Mensaje: ") + escrita.error);
    const QString original = QString::number(Ejercicio) + QLatin1Char('/') + QString::number(NumeroAsiento);
    if (escrita.rowsAffected != 1)
        return error(QStringLiteral("No existe el asiento ") + original);

    // The copy of the lines is one statement and their balances go to the copy's own date, as
    // every line's do, so that regenerating the balances from the journal gives the same
    // figures; from here a failed statement fails the whole counter-entry.
    TStatementFailureScope entero(Conexion(), TStatementFailure::WholeTransaction);
    TLotePosteo lote(*this);
    TSqlResult lineas;
    if (!DevolverSaldosLineas(Ejercicio, NumeroAsiento, Fecha, lineas))
        return error(lineas.ok ? QStringLiteral("No se ha podido actualizar el saldo de las cuentas del asiento ") +
                                     original
                               : lineas.error);
    const TSqlResult c = Ejecutar(
        QStringLiteral("INSERT INTO ") + apunte +
            QStringLiteral(" (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
                           "CodigoConcepto, Descripcion, NumeroDocumento, CodigoContrapartida, ImporteDebe, "
                           "ImporteHaber, Destino, Destino2, Observaciones, Marca, ImporteOrigen, Tipo) "
                           "SELECT ?, ?, NumeroApunte, ?, NumeroDiario, CodigoCuenta, 0, ?, '', CodigoContrapartida, "
                           "-ImporteDebe, -ImporteHaber, Destino, Destino2, Observaciones, Marca, -ImporteOrigen, Tipo "
                           "FROM ") +
            apunte + QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ?"),
        {ejercicio, numero, Fecha, QStringLiteral("Contraasiento:") + original, Ejercicio, NumeroAsiento});
    if (!c.ok || c.rowsAffected != lineas.rows.size())
        return error(QStringLiteral("No se han podido copiar los apuntes de ") + original + QStringLiteral(". ") +
                     c.error);
    AnotarFilasLote(QStringLiteral("ASIENTO"), 1);
    AnotarFilasLote(QStringLiteral("APUNTE"), c.rowsAffected);
    if (ParametroTexto(QStringLiteral("ContabilidadAnalitica")) == QLatin1String("SI")) {
        // The analytic entries linked to the cancelled lines go, with their balances.
        QList<int> enlazados;
        for (const auto& l : std::as_const(lineas.rows)) {
            const int analitica = AsientoEnlazado(TextoValorRecortado(l[5]));
            if (analitica != 0 && !enlazados.contains(analitica))
                enlazados << analitica;
        }
        for (int analitica : std::as_const(enlazados)) {
            bool ok = false;
            const int existe = Escalar(QStringLiteral("SELECT COUNT(*) FROM ") + asiento +
                                           QStringLiteral(" WHERE Ejercicio = ? AND Numero = ?"),
                                       {Ejercicio, analitica}, &ok)
                                   .toInt();
            if (!ok)
                return error(QStringLiteral("No se ha podido leer el asiento de analítica ") + QString::number(analitica));
            if (existe != 0 && !EliminarAsiento(Ejercicio, analitica))
                return error(QStringLiteral("No se ha podido eliminar el asiento de analítica ") +
                             QString::number(analitica));
        }
    }
    if (!lote.Grabar())
        return error(QStringLiteral("No se ha podido actualizar el saldo de las cuentas del asiento ") + original);
    if (!t.Confirmar())
        return QStringLiteral("Error: No se ha podido grabar el contraasiento de ") + original;
    return QString::number(ejercicio) + QLatin1Char('/') + QString::number(numero);
}

bool TMDContabilidad::RegenerarSaldosCuentas(int Ejercicio, const QString& Cuentas)
{
    const int digitos = DigitosCuentas();
    const QString saldo = Tabla(QStringLiteral("SALDO"));
    const QString apunte = Tabla(QStringLiteral("APUNTE"));
    // Which rows: every detail account and every group, or the given accounts and the groups
    // above them.
    const bool todo = Cuentas.trimmed() == QLatin1String("Todo");
    QStringList cuentas, grupos;
    if (!todo) {
        for (const QString& c : Cuentas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString codigo = c.trimmed();
            cuentas << codigo;
            for (int n = 1; n < codigo.size(); ++n)
                if (!grupos.contains(codigo.left(n)))
                    grupos << codigo.left(n);
            if (codigo.size() < digitos && !grupos.contains(codigo))
                grupos << codigo;
        }
        if (cuentas.isEmpty())
            return true;
    }
    auto condicion = [&](const QString& alias, const QStringList& lista, bool detalle, QVariantList& v) {
        if (todo) {
            v << digitos;
            return QStringLiteral(" AND LEN(") + alias + QStringLiteral("CodigoCuenta) ") +
                   (detalle ? QStringLiteral("=") : QStringLiteral("<>")) + QStringLiteral(" ?");
        }
        for (const QString& c : lista)
            v << c;
        return QStringLiteral(" AND ") + alias + QStringLiteral("CodigoCuenta IN (") + MarcasLista(lista.size()) +
               QLatin1Char(')');
    };

    TTransaccion t(m_db);
    // The balances are rewritten whole or not at all: a failed statement fails the whole
    // transaction, so none needs a savepoint of its own. Each row is written once, with its sums
    // or, when the journal does not move it, with zeros.
    TStatementFailureScope entero(Conexion(), TStatementFailure::WholeTransaction);
    // 1. Detail accounts: the journal summed by account and month of the exercise in one pass
    // over the lines of the exercise's dates. A line's month comes from comparing its date with
    // the months' first days (bound once), not from date functions on every line; a line
    // outside the twelve months counts in the year's total only.
    QString meses;
    QVariantList limites;
    for (int m = 1; m <= 13; ++m) {
        const QDate inicio = m == 13 ? GetFechaReal(Ejercicio, 12, QStringLiteral("Hasta")).addDays(1)
                                     : GetFechaReal(Ejercicio, m, QStringLiteral("Desde"));
        meses += QStringLiteral(" WHEN Fecha < ? THEN ") + QString::number(m - 1);
        limites << InicioDia(inicio);
    }
    const QVariant desde = InicioDia(GetFechaInicioEjercicio(Ejercicio));
    const QVariant hasta = InicioDia(GetFechaFinEjercicio(Ejercicio).addDays(1));
    // The accounts' length is checked on the rows written, which decide where a line counts,
    // not on every line; a list of accounts still picks its lines, few among many.
    QVariantList vLineas, vFilas{Ejercicio};
    const QString filtroLineas = todo ? QString() : condicion(QString(), cuentas, true, vLineas);
    const QString filtroFilas = condicion(QString(), cuentas, true, vFilas);
    bool detalle = false;
    // On SQLite, with every detail row rewritten, the rows as written: the groups are summed
    // from them rather than from the same rows read back.
    TFilasSaldo escritas;
    // On PostgreSQL, for the whole exercise, the lengths of its group rows and their count.
    std::pair<qint64, qint64> gruposServidor{0, 0};
    if (Conexion().Engine() == TSqlEngine::SQLite) {
        // The exercise's dates are checked by the month's CASE (-1: outside them), not by the
        // WHERE: a range on the index's last column made the planner walk the index one account
        // at a time and sort the lines again for their order.
        const QString mes = QStringLiteral("CASE WHEN Fecha < ? THEN -1 WHEN Fecha >= ? THEN -1") + meses +
                            QStringLiteral(" WHEN Fecha < ? THEN 0 ELSE -1 END");
        // First by the dates' text where every line's date is in the form this program writes;
        // else by the engine's CASE.
        const QString deLineas = QStringLiteral(", ImporteDebe, ImporteHaber FROM ") + apunte +
                                 QStringLiteral(" WHERE Ejercicio = ?") + filtroLineas;
        QList<qint64> limitesTexto;
        bool textos = true;
        for (const QVariant& l : QVariantList{desde, hasta} + limites) {
            const std::optional<qint64> clave =
                ClaveFecha(l.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            textos = textos && clave;
            limitesTexto << clave.value_or(0);
        }
        QList<std::tuple<QString, QVariantList, TMesDeLinea>> caminos;
        if (textos)
            caminos.append({QStringLiteral("SELECT CodigoCuenta, Fecha") + deLineas, QVariantList{Ejercicio} + vLineas,
                            [limitesTexto](const TSqlTypedRow& l) { return MesPorTexto(l, limitesTexto); }});
        caminos.append({QStringLiteral("SELECT CodigoCuenta, ") + mes + deLineas,
                        QVariantList{desde, hasta} + limites + QVariantList{hasta, Ejercicio} + vLineas,
                        [](const TSqlTypedRow& l) { return std::optional<qint64>(l.Int(1)); }});
        detalle = RegenerarCuentasEnProceso(
            Conexion(), saldo, Ejercicio, caminos,
            FilasSaldo(saldo) + filtroFilas,
            vFilas, todo ? &escritas : nullptr);
    } else {
        QVariantList vMeses;
        const QString mes = MesPorMitades(limites, 0, int(limites.size()), vMeses);
        detalle = RegenerarCuentasEnServidor(Conexion(), saldo, apunte, Ejercicio, mes,
                                             QStringLiteral(" FROM ") + apunte +
                                                 QStringLiteral(" WHERE Ejercicio = ? AND Fecha >= ? AND Fecha < ?") +
                                                 filtroLineas,
                                             vMeses + QVariantList{Ejercicio, desde, hasta} + vLineas,
                                             filtroFilas, vFilas, digitos, todo ? &gruposServidor : nullptr);
    }
    if (!detalle)
        return t.Fallar();
    if (!todo && grupos.isEmpty())
        return t.Confirmar();

    // 2. Groups: the sums of the detail accounts below each one, the detail rows grouped by
    // the beginning of their code of each length a group has, so that each group's row is
    // found by its code instead of comparing every group with every account; a group with no
    // account below is cleared. In this process where the engine runs in it, as the accounts.
    QList<int> longitudes;
    if (todo && Conexion().Engine() == TSqlEngine::PostgreSQL) {
        // Only the lengths the group rows have: each length's sums come from the next longer
        // one summed, so a length without rows would only be a step between them.
        if (gruposServidor.second == 0)
            return t.Confirmar();
        for (int n = 1; n < digitos; ++n)
            if (gruposServidor.first & BitDeLongitud(n))
                longitudes << n;
    } else if (todo) {
        for (int n = 1; n < digitos; ++n)
            longitudes << n;
    } else {
        for (const QString& c : std::as_const(grupos))
            if (c.size() < digitos && !longitudes.contains(int(c.size())))
                longitudes << int(c.size());
    }
    if (Conexion().Engine() == TSqlEngine::SQLite) {
        QVariantList vGrupos{Ejercicio};
        const QString filtroGrupos = condicion(QString(), grupos, false, vGrupos);
        return RegenerarGruposEnProceso(Conexion(), saldo, Ejercicio, digitos, longitudes,
                                        FilasSaldo(saldo) + filtroGrupos,
                                        vGrupos, todo ? &escritas : nullptr)
                   ? t.Confirmar()
                   : t.Fallar();
    }
    // In the server, with them a row of zeros for every group rewritten.
    QString sumasGrupo, totalesGrupo, cerosGrupo;
    for (const QString& col : ColumnasSaldo()) {
        sumasGrupo += QStringLiteral(", SUM(COALESCE(") + col + QStringLiteral(", 0)) AS Sum") + col;
        totalesGrupo += QStringLiteral(", SUM(Sum") + col + QStringLiteral(") AS Sum") + col;
        cerosGrupo += QStringLiteral(", 0 AS Sum") + col;
    }
    const auto [asignacionesGrupo, cambiaGrupo] = ReescrituraSaldos(saldo, QStringLiteral("Sum"));
    // Each length's sums come from the next longer length's (the longest from the detail rows),
    // so the detail rows are read and summed once, not once per length. Each length's code is
    // the lower-case text of the beginning of the accounts' codes, so that the lengths below
    // and the group rows find it without folding it again.
    QList<int> orden = longitudes;
    std::sort(orden.begin(), orden.end(), std::greater<int>());
    QStringList tablas, niveles;
    QVariantList g;
    if (!orden.isEmpty())
        g << Ejercicio << digitos;
    for (qsizetype i = 0; i < orden.size(); ++i) {
        const QString n = QString::number(orden[i]);
        const QString codigo = i == 0 ? LowerCaseText(QStringLiteral("LEFT(CodigoCuenta, ") + n + QLatin1Char(')'))
                                      : QStringLiteral("LEFT(Cuenta, ") + n + QLatin1Char(')');
        tablas << QStringLiteral("Nivel") + n + QStringLiteral(" AS (SELECT ") + codigo + QStringLiteral(" AS Cuenta") +
                      (i == 0 ? sumasGrupo : totalesGrupo) + QStringLiteral(" FROM ") +
                      (i == 0 ? saldo + QStringLiteral(" WHERE Ejercicio = ? AND LEN(CodigoCuenta) = ?")
                              : QStringLiteral("Nivel") + QString::number(orden[i - 1])) +
                      QStringLiteral(" GROUP BY ") + codigo + QLatin1Char(')');
        niveles << QStringLiteral("SELECT * FROM Nivel") + n;
    }
    // A group with no account below (no length's sums have its code) takes a row of zeros. The
    // sums' codes are all different, each length's from the others' by their length, so each
    // group's row finds one row of them without summing them again.
    g << Ejercicio;
    const QString codigoFila = LowerCaseText(QStringLiteral("CodigoCuenta"));
    QString vista = QStringLiteral("SELECT ") + codigoFila + QStringLiteral(" AS Cuenta") + cerosGrupo +
                    QStringLiteral(" FROM ") + saldo + QStringLiteral(" WHERE Ejercicio = ?") +
                    condicion(QString(), grupos, false, g);
    if (!niveles.isEmpty()) {
        tablas << QStringLiteral("Sumados AS (") + niveles.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
        vista = QStringLiteral("SELECT * FROM Sumados UNION ALL ") + vista +
                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Sumados WHERE Sumados.Cuenta = ") + codigoFila +
                QLatin1Char(')');
    }
    g << Ejercicio;
    const QString filtroGrupos = condicion(saldo + QLatin1Char('.'), grupos, false, g);
    // The sums' tables inside the FROM, so that the statement begins as an UPDATE and is kept
    // prepared like the others, instead of being prepared and dropped again at every run.
    const TSqlResult grupo =
        Ejecutar(QStringLiteral("UPDATE ") + saldo + QStringLiteral(" SET ") + asignacionesGrupo +
                     QStringLiteral(" FROM (") +
                     (tablas.isEmpty() ? QString() : QStringLiteral("WITH ") + tablas.join(QStringLiteral(", ")) + QLatin1Char(' ')) +
                     vista + QStringLiteral(") Vista WHERE ") + saldo +
                     QStringLiteral(".Ejercicio = ? AND ") + LowerCaseText(saldo + QStringLiteral(".CodigoCuenta")) +
                     QStringLiteral(" = Vista.Cuenta") + filtroGrupos + cambiaGrupo,
                 g);
    if (!grupo.ok)
        return t.Fallar();
    return t.Confirmar();
}

bool TMDContabilidad::CrearSaldosInexistentes(int Ejercicio)
{
    TTransaccion t(m_db);
    for (const QString& tabla : {QStringLiteral("SALDO"), QStringLiteral("PRESPUES")}) {
        const QString nombre = Tabla(tabla);
        const TSqlResult faltan = Ejecutar(QStringLiteral("SELECT Codigo FROM ") + Tabla(QStringLiteral("CUENTA")) +
                                               QStringLiteral(" WHERE Codigo NOT IN (SELECT CodigoCuenta FROM ") +
                                               nombre + QStringLiteral(" WHERE Ejercicio = ?)"),
                                           {Ejercicio});
        if (!faltan.ok)
            return t.Fallar();
        // One statement a row, each checked.
        QString columnas = QStringLiteral("CodigoCuenta, Ejercicio");
        QString valores = QStringLiteral("?, ?");
        for (int i = 1; i <= 13; ++i) {
            if (tabla == QLatin1String("SALDO")) {
                columnas += QStringLiteral(", SaldoD") + QString::number(i) + QStringLiteral(", SaldoH") + QString::number(i);
                valores += QStringLiteral(", 0, 0");
            } else {
                columnas += QStringLiteral(", Presupuesto") + QString::number(i);
                valores += QStringLiteral(", 0");
            }
        }
        const QString insertar = QStringLiteral("INSERT INTO ") + nombre + QStringLiteral(" (") + columnas +
                                 QStringLiteral(") VALUES (") + valores + QLatin1Char(')');
        for (const auto& f : faltan.rows)
            if (!Ejecutar(insertar, {TextoValorRecortado(f[0]), Ejercicio}).ok)
                return t.Fallar();
    }
    return t.Confirmar();
}

QDate TMDContabilidad::GetFechaUltimaApertura(int Ejercicio, const QDate& Fecha)
{
    const QString asiento = Tabla(QStringLiteral("ASIENTO"));
    QVariant f = Escalar(QStringLiteral("SELECT MAX(Fecha) FROM ") + asiento +
                             QStringLiteral(" WHERE Tipo = ? AND Fecha < ?"),
                         {QStringLiteral("Apertura"), InicioDia(Fecha.addDays(1))});
    if (f.isNull())
        f = Escalar(QStringLiteral("SELECT MIN(Fecha) FROM ") + asiento);
    const QDateTime fecha = SqlDateTimeArgument(f);
    return fecha.isValid() ? fecha.date() : GetFechaInicioEjercicio(Ejercicio);
}

bool TMDContabilidad::HayRegistroImporteOrigen(int CodigoMoneda, double Cambio)
{
    if (!EsSI(ParametroTexto(QStringLiteral("RegistrarImporteOrigen"))) || CodigoMoneda == 0 || EsCero(Cambio))
        return false;
    const int base = Escalar(QStringLiteral("SELECT TOP 1 CodigoMonedaBase FROM PARAGENE ORDER BY IdRegistro")).toInt();
    return CodigoMoneda != base;
}

double TMDContabilidad::GetUltimoCambio(const QString& NombreTabla, const QString& NumeroDocumento,
                                        const QString& CodigoCuenta)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT TOP 1 Observaciones FROM ") + Tabla(QStringLiteral("APUNTE")) +
                                      QStringLiteral(" WHERE CodigoConcepto = ? AND NumeroDocumento = ? AND "
                                                     "CodigoCuenta = ? ORDER BY Fecha DESC"),
                                  {ParametroEntero(QStringLiteral("CodigoConceptoDifCambio")), NumeroDocumento,
                                   CodigoCuenta});
    double cambio = 0;
    if (r.ok && !r.rows.isEmpty())
        cambio = TextoANumero(TextoValorRecortado(r.rows[0][0]).remove(QStringLiteral("Cambio: ")));
    if (!EsCero(cambio))
        return cambio;
    // The book is one of the two VAT books, never a name from outside.
    int ejercicio = 0, numero = 0;
    if ((NombreTabla == QLatin1String("EMITIDA") || NombreTabla == QLatin1String("RECIBIDA")) &&
        EjercicioYNumeroDocumento(NumeroDocumento, ejercicio, numero))
        cambio = Escalar(QStringLiteral("SELECT Cambio FROM ") + Tabla(NombreTabla) +
                                 QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                             {ejercicio, numero})
                         .toDouble();
    return EsCero(cambio) ? 1 : cambio;
}

bool TMDContabilidad::EjercicioYNumeroDocumento(const QString& NumeroDocumento, int& Ejercicio, int& Numero)
{
    const int barra = NumeroDocumento.indexOf(QLatin1Char('/'));
    bool okE = false, okN = false;
    Ejercicio = NumeroDocumento.left(barra).trimmed().toInt(&okE);
    Numero = NumeroDocumento.mid(barra + 1).trimmed().toInt(&okN);
    return barra > 0 && okE && okN;
}
