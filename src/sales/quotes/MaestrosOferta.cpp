/*
 * Answers questions about the margin templates in MARGEN and LMARGEN, and deletes their lines.
 * Codes pass through TextoGuardado before they are bound and are matched against the trimmed
 * column, so padded and unpadded codes agree.
 */
#include "sales/quotes/MaestrosOferta.h"

#include "platform/db/SqlConnection.h"

TMaestrosOferta::TMaestrosOferta(TSqlConnection& Conexion)
    : m_conexion(Conexion)
{
}

const QStringList& TMaestrosOferta::TiposMargen()
{
    static const QStringList tipos = {QStringLiteral("Oferta"), QStringLiteral("Hoja Ruta Aux.")};
    return tipos;
}

QStringList TMaestrosOferta::VariablesGenerador(const QString& Tipo)
{
    QStringList variables = {QStringLiteral("VARIABLE")};
    if (TextoGuardado(Tipo) == TiposMargen().first())
        variables << QStringLiteral("Subtotal") << QStringLiteral("BaseImponible") << QStringLiteral("Impuestos")
                  << QStringLiteral("TotalOferta");
    variables << QStringLiteral("PrecioOperacionesInternas") << QStringLiteral("PrecioOperacionesExternas")
              << QStringLiteral("PrecioComponentes");
    return variables;
}

QString TMaestrosOferta::TextoGuardado(const QString& Texto)
{
    // Only the end is cut: " A " becomes " A", and a text of blanks becomes empty.
    int fin = Texto.size();
    while (fin > 0 && Texto.at(fin - 1).isSpace())
        --fin;
    return Texto.left(fin);
}

bool TMaestrosOferta::ExisteMargen(const QString& Codigo)
{
    const TSqlResult r = m_conexion.Execute(
        QStringLiteral("SELECT COUNT(*) FROM MARGEN WHERE RTRIM(CodigoMargen) = ?"), {TextoGuardado(Codigo)});
    // A query that fails reads as "does not exist".
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

std::optional<int> TMaestrosOferta::SiguienteLinea(const QString& Codigo)
{
    const TSqlResult r = m_conexion.Execute(
        QStringLiteral("SELECT MAX(Linea) FROM LMARGEN WHERE RTRIM(CodigoMargen) = ?"), {TextoGuardado(Codigo)});
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    // MAX without rows gives one row holding NULL, which converts to 0, so the first line is 1; a
    // highest line of 4 gives 5. A failed read has already returned nothing, so it cannot pass for
    // 1.
    return r.rows[0][0].toInt() + 1;
}

bool TMaestrosOferta::EliminarLineas(const QString& Codigo)
{
    return m_conexion
        .Execute(QStringLiteral("DELETE FROM LMARGEN WHERE RTRIM(CodigoMargen) = ?"), {TextoGuardado(Codigo)})
        .ok;
}
