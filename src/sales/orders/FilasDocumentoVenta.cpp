#include "sales/orders/FilasDocumentoVenta.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <stdexcept>

QVariantMap FilaDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    QVariantMap fila;
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    if (r.rows.isEmpty())
        return fila;
    for (int i = 0; i < r.columns.size(); ++i)
        fila.insert(r.columns[i].name, r.rows[0][i]);
    return fila;
}

QList<QVariantMap> TodasFilasDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    QList<QVariantMap> filas;
    for (const auto& valores : r.rows) {
        QVariantMap fila;
        for (int i = 0; i < r.columns.size(); ++i)
            fila.insert(r.columns[i].name, valores[i]);
        filas << fila;
    }
    return filas;
}

QVariant ValorDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    return (!r.ok || r.rows.isEmpty()) ? QVariant() : r.rows[0][0];
}

QVariant CampoDocumentoVenta(const QVariantMap& Fila, const QString& Campo)
{
    const auto it = Fila.constFind(Campo);
    if (it != Fila.constEnd())
        return *it;
    // Names that differ only in case are as long (case folding maps a character to one), so a
    // name asked of a row that lacks it costs a length comparison per column.
    for (auto i = Fila.constBegin(); i != Fila.constEnd(); ++i)
        if (i.key().size() == Campo.size() && i.key().compare(Campo, Qt::CaseInsensitive) == 0)
            return i.value();
    return {};
}

double NumeroDocumentoVenta(const QVariantMap& Fila, const QString& Campo)
{
    return NumeroValor(CampoDocumentoVenta(Fila, Campo));
}

QString TextoDocumentoVenta(const QVariantMap& Fila, const QString& Campo)
{
    return TextoValor(CampoDocumentoVenta(Fila, Campo));
}

namespace
{
// The columns of `Columnas` the map holds a value for, with those values, in that order.
void ValoresFilaDocumentoVenta(const QStringList& Columnas, const QStringList& Omitidas, const QVariantMap& Fila,
                               QStringList& Nombres, QVariantList& Valores)
{
    for (const QString& columna : Columnas) {
        if (Omitidas.contains(columna))
            continue;
        const QVariant v = CampoDocumentoVenta(Fila, columna);
        if (!v.isValid())
            continue;
        Nombres << columna;
        Valores << v;
    }
}
} // namespace

TSqlResult InsertarFilaDocumentoVenta(TSqlConnection& c, const QString& Tabla, const QStringList& Columnas,
                                      const QVariantMap& Fila)
{
    QStringList columnas;
    QVariantList valores;
    ValoresFilaDocumentoVenta(Columnas, {}, Fila, columnas, valores);
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    return c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla, columnas.join(','), marcas.join(',')),
                     valores);
}

bool EscribirFilaDocumentoVenta(TSqlConnection& c, const QString& Tabla, const QStringList& Columnas,
                                const QStringList& Clave, const QVariantMap& Fila, bool Nueva, QString& Error)
{
    TSqlResult r;
    if (Nueva) {
        r = InsertarFilaDocumentoVenta(c, Tabla, Columnas, Fila);
    } else {
        QStringList columnas;
        QVariantList valores;
        ValoresFilaDocumentoVenta(Columnas, Clave, Fila, columnas, valores);
        for (const QString& k : Clave)
            valores << CampoDocumentoVenta(Fila, k);
        r = c.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                          .arg(Tabla, columnas.join(QStringLiteral(" = ?, ")), Clave.join(QStringLiteral(" = ? AND "))),
                      valores);
    }
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

bool EnTransaccionDocumentoVenta(TXOQDatabase* Database, QString& Error, const std::function<bool()>& Trabajo)
{
    bool ok = false;
    try {
        ok = EnTransaccion(Database, Trabajo);
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        ok = false;
    }
    if (!ok && Error.isEmpty())
        Error = kTransaccionIncompleta;
    return ok;
}
