/*
 * Composes the SQL that copies material parts between two tables and runs it in one transaction.
 * SentenciasCopiaPartesMaterial only builds text, at most an UPDATE followed by an INSERT, and
 * CopiarPartesMaterial executes that list in order. In both statements the origin table goes by
 * the alias O.
 */
#include "production/core/CopiaPartesMaterial.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"

#include <exception>

namespace
{

// "O.k1 = <Destino>.k1 AND ...": the origin's part of the destination's key.
QString MismaClave(const TTablaPartesMaterial& Tabla, const QString& Destino)
{
    QStringList partes;
    for (const QString& k : Tabla.Clave)
        partes << QStringLiteral("O.") + k + QStringLiteral(" = ") + Destino + QLatin1Char('.') + k;
    return partes.join(QStringLiteral(" AND "));
}

} // namespace

QStringList SentenciasCopiaPartesMaterial(const TTablaPartesMaterial& Tabla, const QString& Destino,
                                          const QString& Condicion, const QString& Metodo)
{
    const bool agrega = Metodo == QLatin1String("Agregar") || Metodo == QLatin1String("Agregar/Sustituir");
    const bool sustituye = Metodo == QLatin1String("Sustituir") || Metodo == QLatin1String("Agregar/Sustituir");
    if (Destino.isEmpty() || Tabla.Clave.isEmpty() || (!agrega && !sustituye))
        return {};
    // The brackets keep a condition with an OR in one piece once it is joined with AND.
    const QString donde = Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + Condicion + ")";
    const QString movimiento = QStringLiteral("NumeroMovimiento");
    QStringList sentencias;
    // The UPDATE goes first, so it does not rewrite the rows the INSERT adds, which also have
    // movement 0.
    if (sustituye) {
        QStringList asignaciones;
        // With key A, B and columns A, B, C, NumeroMovimiento, only C is assigned: the key already
        // matches and the movement belongs to the destination.
        for (const QString& c : Tabla.Columnas)
            if (!Tabla.Clave.contains(c) && c != movimiento)
                asignaciones << c + QStringLiteral(" = (SELECT O.") + c + QStringLiteral(" FROM ") + Tabla.Tabla +
                                    QStringLiteral(" O WHERE ") + MismaClave(Tabla, Destino) + QLatin1Char(')');
        // A null movement counts as none. The EXISTS applies the condition and also protects
        // destination rows without an origin part, whose subselects would set their columns to
        // null.
        sentencias << QStringLiteral("UPDATE ") + Destino + QStringLiteral(" SET ") +
                          asignaciones.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE COALESCE(NumeroMovimiento, 0) = 0 AND EXISTS (SELECT 1 FROM ") +
                          Tabla.Tabla + QStringLiteral(" O WHERE ") + MismaClave(Tabla, Destino) + donde +
                          QLatin1Char(')');
    }
    if (agrega) {
        QStringList valores, clave;
        // The values must follow the order of Tabla.Columnas, since the INSERT pairs the two lists
        // by position.
        for (const QString& c : Tabla.Columnas)
            valores << (c == movimiento ? QStringLiteral("0") : QStringLiteral("O.") + c);
        for (const QString& k : Tabla.Clave)
            clave << QStringLiteral("D.") + k + QStringLiteral(" = O.") + k;
        sentencias << QStringLiteral("INSERT INTO ") + Destino + QStringLiteral(" (") +
                          Tabla.Columnas.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                          valores.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Tabla.Tabla +
                          QStringLiteral(" O WHERE NOT EXISTS (SELECT 1 FROM ") + Destino + QStringLiteral(" D WHERE ") +
                          clave.join(QStringLiteral(" AND ")) + QLatin1Char(')') + donde;
    }
    return sentencias;
}

bool CopiarPartesMaterial(TXOQDatabase* Database, const TTablaPartesMaterial& Tabla, const QString& Destino,
                          const QString& Condicion, const QString& Metodo,
                          const std::function<void()>& AntesDeSentencia)
{
    const QStringList sentencias = SentenciasCopiaPartesMaterial(Tabla, Destino, Condicion, Metodo);
    // A missing database or an empty list of statements returns false before a transaction opens
    // or the callback runs.
    if (!Database || sentencias.isEmpty())
        return false;
    try {
        return EnTransaccion(Database, [&] {
            for (const QString& s : sentencias) {
                if (AntesDeSentencia)
                    AntesDeSentencia();
                // Leaving here keeps the INSERT from running after a failed UPDATE.
                if (!Database->Conexion().Execute(s).ok)
                    return false;
            }
            return true;
        });
    } catch (const std::exception&) {
        return false;
    }
}
