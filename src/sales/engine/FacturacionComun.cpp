#include "sales/engine/FacturacionComun.h"

#include "platform/db/SqlConnection.h"
#include "tax/services/TMDTicketBAI.h"

QVariant Campo(const QVariantMap& Fila, const QString& Nombre)
{
    return Fila.value(Nombre.toUpper());
}

void PonerCampo(QVariantMap& Fila, const QString& Nombre, const QVariant& Valor)
{
    Fila.insert(Nombre.toUpper(), Valor);
}

QList<QVariantMap> FilasAMapas(const TSqlResult& Resultado)
{
    QStringList nombres;
    for (const TSqlColumn& c : Resultado.columns)
        nombres << c.name.toUpper();
    QList<QVariantMap> filas;
    filas.reserve(Resultado.rows.size());
    for (const auto& fila : Resultado.rows) {
        QVariantMap m;
        for (int i = 0; i < nombres.size() && i < fila.size(); ++i)
            m.insert(nombres[i], fila[i]);
        filas << m;
    }
    return filas;
}

QStringList ColumnasDeTabla(TSqlConnection& Conexion, const QString& Tabla)
{
    // The table name is one of the program's own, never outside input.
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" WHERE 1 = 0"));
    QStringList columnas;
    if (r.ok)
        for (const TSqlColumn& c : r.columns)
            columnas << c.name;
    return columnas;
}

QString InsertarFila(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Columnas,
                     const QVariantMap& Fila)
{
    QStringList nombres, marcas;
    QVariantList valores;
    for (const QString& c : Columnas) {
        const auto it = Fila.constFind(c.toUpper());
        if (it == Fila.constEnd() || it->isNull())
            continue;
        nombres << c;
        marcas << QStringLiteral("?");
        valores << *it;
    }
    const TSqlResult r = Conexion.Execute(QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") +
                                              nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                              marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                                          valores);
    return r.ok ? QString() : (r.error.isEmpty() ? QStringLiteral("Error") : r.error);
}

bool EsColisionClave(const QString& Error)
{
    return Error.toUpper().contains(QLatin1String("PRIMARY KEY")) || Error.contains(QLatin1String("Key violation"));
}

bool SerieFacturaEncadenada(const QString& FuncionSerie)
{
    return TMDTicketBAI::EsSerieFacturaEncadenada(FuncionSerie);
}
