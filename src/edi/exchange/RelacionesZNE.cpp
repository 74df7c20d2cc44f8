/*
 * Lists customers and suppliers with their ZNE state and the number of orders, delivery notes and
 * invoices each has in a date range. ConsultarRelacionesZNE goes through kRelaciones; for each
 * kind, LeerRelaciones first has ContarDocumentos count the three document tables, then reads the
 * partners and matches the counts by code. The first query that fails ends the work with its
 * message in Error. ColorEstadoZNE stands apart and turns a state into a number.
 */
#include "edi/exchange/RelacionesZNE.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <QHash>
#include <QTime>

int ColorEstadoZNE(const QString& EstadoZNE)
{
    // Outer blanks and case don't matter: " v " gives 3. An empty or other state gives 1.
    const QString estado = EstadoZNE.trimmed();
    if (estado.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0)
        return 3;
    if (estado.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
        return 2;
    return 1;
}

namespace
{
// One kind of partner: its table, the column its documents name it by, and the tables of its
// orders, delivery notes and invoices.
struct TTablasRelacion {
    const char* Relacion;
    const char* Tabla;
    const char* Columna;
    // The order is fixed: LeerRelaciones takes index 0 as Pedidos, 1 as Albaranes and 2 as
    // Facturas.
    const char* Documentos[3];
};

const TTablasRelacion kRelaciones[] = {
    {"Cliente", "CLIENTE", "CodigoCliente", {"PEDIDO", "ALBARAN", "FACTURA"}},
    {"Proveedor", "PROVEEDR", "CodigoProveedor", {"PEDIDOC", "ENTRADA", "FACTURAC"}},
};

QDateTime FechaHoraColumna(const QVariant& Valor)
{
    if (Valor.isNull())
        return {};
    // The column may arrive as text or as a date value; null and unreadable text both end as an
    // invalid QDateTime.
    const QDateTime d = Valor.typeId() == QMetaType::QString ? TextoAFechaHora(Valor.toString()) : Valor.toDateTime();
    return d.isValid() ? d : QDateTime();
}

// The documents of one table dated within the range, per partner code.
bool ContarDocumentos(TSqlConnection& Conexion, const char* Tabla, const char* Columna, const QVariantList& Rango,
                      QHash<qint64, int>& Cuentas, QString& Error)
{
    // Table and column names can't be bound as parameters, so they are joined into the text; they
    // come only from kRelaciones. The two dates are bound, in the order of the placeholders.
    const QString columna = QLatin1String(Columna);
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT ") + columna + QStringLiteral(", COUNT(*) FROM ") +
                                              QLatin1String(Tabla) +
                                              QStringLiteral(" WHERE Fecha >= ? AND Fecha <= ? GROUP BY ") + columna,
                                          Rango);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& f : r.rows)
        Cuentas.insert(f.value(0).toLongLong(), f.value(1).toInt());
    return true;
}

bool LeerRelaciones(TSqlConnection& Conexion, const TTablasRelacion& Tablas, const QVariantList& Rango,
                    QList<TRelacionZNE>& Relaciones, QString& Error)
{
    QHash<qint64, int> cuentas[3];
    for (int i = 0; i < 3; ++i)
        if (!ContarDocumentos(Conexion, Tablas.Documentos[i], Tablas.Columna, Rango, cuentas[i], Error))
            return false;
    // The loop below reads these columns by position, so the two must change together.
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT Codigo, Nombre, CIF, EstadoZNE, FechaEstadoZNE FROM ") +
                                          QLatin1String(Tablas.Tabla));
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& f : r.rows) {
        TRelacionZNE relacion;
        relacion.Relacion = QLatin1String(Tablas.Relacion);
        relacion.Codigo = f.value(0).toLongLong();
        relacion.Nombre = TextoValorRecortado(f.value(1));
        relacion.CIF = TextoValorRecortado(f.value(2));
        relacion.EstadoZNE = TextoValorRecortado(f.value(3));
        relacion.FechaEstadoZNE = FechaHoraColumna(f.value(4));
        // A partner without documents in the range has no entry in the hash, and value then gives
        // 0.
        relacion.Pedidos = cuentas[0].value(relacion.Codigo);
        relacion.Albaranes = cuentas[1].value(relacion.Codigo);
        relacion.Facturas = cuentas[2].value(relacion.Codigo);
        Relaciones << relacion;
    }
    return true;
}
} // namespace

bool ConsultarRelacionesZNE(TSqlConnection& Conexion, const QDate& Desde, const QDate& Hasta,
                            QList<TRelacionZNE>& Relaciones, QString& Error)
{
    Relaciones.clear();
    const QVariantList rango{QDateTime(Desde, QTime(0, 0)), QDateTime(Hasta, QTime(0, 0))};
    for (const TTablasRelacion& tablas : kRelaciones)
        if (!LeerRelaciones(Conexion, tablas, rango, Relaciones, Error)) {
            // If the suppliers fail, the customers are already in the list; clearing it gives the
            // caller all or nothing.
            Relaciones.clear();
            return false;
        }
    return true;
}
