/*
 * Reads and edits the calendar of a work centre month by month. The days of CALENDAR form the base
 * and the rows of CALENPRO for one process lie over them; LeerMes returns both merged, keyed by
 * day of the month. Personalizar and Despersonalizar write only CALENPRO, each in a transaction,
 * so deleting a customised day brings the one of CALENDAR back. Dates are bound as midnight and
 * ranges exclude their end.
 */
#include "production/masters/CalendarioCentro.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/FilasDocumentoVenta.h"

#include <QDateTime>

#include <stdexcept>

namespace
{

// Personalizar finds a day by equality with this same midnight, so writing and searching must both
// go through here.
QVariant InicioDiaCalendario(const QDate& Fecha)
{
    return QDateTime(Fecha, QTime(0, 0));
}

// "Fecha >= ? AND Fecha < ?" over [Desde, Hasta); past the last year dates take no upper
// bound (the stored dates end there, and a year of five digits does not compare as a date).
QString CondicionFechas(const QDate& Desde, const QDate& Hasta, QVariantList& Valores)
{
    // The dates are appended after the values already in the list, so the returned text must come
    // last in the WHERE. March 2024 gives from 1 March to before 1 April, which takes in the whole
    // of the 31st.
    Valores << InicioDiaCalendario(Desde);
    if (Hasta.year() > 9999)
        return QStringLiteral(" AND Fecha >= ?");
    Valores << InicioDiaCalendario(Hasta);
    return QStringLiteral(" AND Fecha >= ? AND Fecha < ?");
}

// The query must give date, schedule and activity in that order. The key is only the day number,
// so the rows must belong to one month; a repeated day keeps the last row read, and a failed query
// adds nothing.
void LeerDias(TSqlConnection& c, const QString& Sql, const QVariantList& Valores, TTipoDiaCalendario Tipo,
              QHash<int, TDiaCalendario>& Dias)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        return;
    for (const auto& f : r.rows)
        Dias.insert(f.value(0).toDateTime().date().day(), {Tipo, f.value(1).toInt(), f.value(2).toInt()});
}

} // namespace

// Six weeks of seven cells, with 0 for a cell without a day. 1 March 2024 is a Friday, column 4,
// so day 31 falls in cell 34. The latest possible is cell 36, a month of 31 days starting on
// Sunday, so the index stays within the 42.
QVector<int> CeldasMes(int Ano, int Mes)
{
    QVector<int> celdas(42, 0);
    const QDate primero(Ano, Mes, 1);
    if (!primero.isValid())
        return celdas;
    const int columna = primero.dayOfWeek() - 1; // Monday = 0
    for (int d = 1; d <= primero.daysInMonth(); ++d)
        celdas[columna + d - 1] = d;
    return celdas;
}

// The customised day wins whole, schedule and activity included. A day in neither map gives a
// default TDiaCalendario.
TDiaCalendario TipoDia(const QHash<int, TDiaCalendario>& Personalizados, const QHash<int, TDiaCalendario>& Empresa,
                       int Dia)
{
    if (Personalizados.contains(Dia))
        return Personalizados.value(Dia);
    return Empresa.value(Dia);
}

TCalendarioCentro::TCalendarioCentro(TXOQDatabase* Database) : m_db(Database) {}

namespace
{
// The code stays a QVariant so that one function serves both tables whatever the type of their
// key. Without a database the list is empty.
QList<QPair<QVariant, QString>> ListaCodigos(TXOQDatabase* Database, const QString& Sql)
{
    QList<QPair<QVariant, QString>> lista;
    if (!Database)
        return lista;
    const TSqlResult r = Database->Conexion().Execute(Sql);
    for (const auto& f : r.rows)
        lista.append({f.value(0), f.value(1).toString()});
    return lista;
}
} // namespace

QList<QPair<QVariant, QString>> TCalendarioCentro::Centros()
{
    return ListaCodigos(m_db, QStringLiteral("SELECT Codigo, Descripcion FROM PROCESO ORDER BY Codigo"));
}

QList<QPair<QVariant, QString>> TCalendarioCentro::Horarios()
{
    return ListaCodigos(m_db, QStringLiteral("SELECT Numero, Descripcion FROM HORARIO ORDER BY Numero"));
}

QHash<int, TDiaCalendario> TCalendarioCentro::LeerMes(const QString& Proceso, int Calendario, int Ano, int Mes)
{
    QHash<int, TDiaCalendario> empresa, propios;
    const QDate desde(Ano, Mes, 1);
    if (!desde.isValid() || !m_db)
        return {};
    TSqlConnection& c = m_db->Conexion();
    // This list serves both queries: calendar and dates for the first, then the process is put in
    // front, as the second has its mark before the others.
    QVariantList valores = {Calendario};
    const QString fechas = CondicionFechas(desde, desde.addMonths(1), valores);
    // The constant 0 fills the place of the activity, which LeerDias expects as third column.
    LeerDias(c, QStringLiteral("SELECT Fecha, NumeroHorario, 0 FROM CALENDAR WHERE Codigo = ?") + fechas, valores,
             TTipoDiaCalendario::Empresa, empresa);
    valores.prepend(Proceso);
    LeerDias(c,
             QStringLiteral("SELECT Fecha, NumeroHorario, Actividad FROM CALENPRO WHERE CodigoProceso = ? AND "
                            "CodigoCalendario = ?") +
                 fechas,
             valores, TTipoDiaCalendario::Personalizado, propios);
    // Inserting over an existing key replaces it, so a customised day hides the company's, and its
    // type tells which table it came from.
    for (auto it = propios.cbegin(); it != propios.cend(); ++it)
        empresa.insert(it.key(), it.value());
    return empresa;
}

// Updates first and inserts only if no row was touched, so customising the same day twice changes
// its row instead of adding another. A failed statement leaves the block by exception, carrying
// the database's message.
bool TCalendarioCentro::Personalizar(const QString& Proceso, int Calendario, const QDate& Fecha, int NumeroHorario,
                                     int Actividad, QString& Error)
{
    return EnTransaccionDocumentoVenta(m_db, Error, [&] {
        TSqlConnection& c = m_db->Conexion();
        const QVariantList clave = {Proceso, Calendario, InicioDiaCalendario(Fecha)};
        const TSqlResult r = c.Execute(QStringLiteral("UPDATE CALENPRO SET NumeroHorario = ?, Actividad = ? WHERE "
                                                      "CodigoProceso = ? AND CodigoCalendario = ? AND Fecha = ?"),
                                       QVariantList{NumeroHorario, Actividad} + clave);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        if (r.rowsAffected > 0)
            return true;
        const TSqlResult n = c.Execute(QStringLiteral("INSERT INTO CALENPRO (CodigoProceso, CodigoCalendario, Fecha, "
                                                      "NumeroHorario, Actividad) VALUES (?, ?, ?, ?, ?)"),
                                       clave + QVariantList{NumeroHorario, Actividad});
        if (!n.ok)
            throw std::runtime_error(n.error.toStdString());
        return true;
    });
}

// Hasta itself is not deleted: clearing a single day needs the following day as Hasta, and equal
// dates delete nothing. Finding no rows to delete still counts as success.
bool TCalendarioCentro::Despersonalizar(const QString& Proceso, int Calendario, const QDate& Desde, const QDate& Hasta,
                                        QString& Error)
{
    return EnTransaccionDocumentoVenta(m_db, Error, [&] {
        QVariantList valores = {Proceso, Calendario};
        const QString fechas = CondicionFechas(Desde, Hasta, valores);
        const TSqlResult r = m_db->Conexion().Execute(
            QStringLiteral("DELETE FROM CALENPRO WHERE CodigoProceso = ? AND CodigoCalendario = ?") + fechas, valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        return true;
    });
}
