/*
 * Copies customer data into ledger accounts by matching column names found at run time. Ejecutar
 * checks access and that no transaction is open, reads the customers, works out the shared columns
 * once and hands each row to Enlazar as a map keyed by lower-case column name. The bool Enlazar
 * returns decides the fate of that customer's savepoint, while its counts build up in a result
 * passed by reference. Those counts describe accounts that exist only once the outer transaction
 * has committed.
 */
#include "accounting/module/EnlaceClientes.h"

#include "accounting/module/ContabilizacionVentas.h"
#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QSet>

namespace
{
// Set by the link itself after the copy.
const QStringList kPropias{QStringLiteral("codigo"), QStringLiteral("titulo"), QStringLiteral("tipo"),
                           QStringLiteral("codigopais"), QStringLiteral("claveidpaisresidencia")};

// Null and text that trims to nothing count alike, so a customer field holding only spaces does
// not overwrite account data that is to be kept.
bool EnBlanco(const QVariant& v)
{
    return v.isNull() || TextoValorRecortado(v).isEmpty();
}
} // namespace

TEnlaceClientes::TEnlaceClientes(TXOQDatabase* Database, TMDContabilidad& Conta)
    : m_db(Database)
    , m_conta(Conta)
{
}

// Names are compared in lower case because the two catalogues may spell them differently; the
// result keeps CUENTA's spelling, as it goes into SQL on that table. The columns in kPropias must
// stay out: Enlazar appends them itself, and a column named twice makes the INSERT or UPDATE fail.
QStringList TEnlaceClientes::ColumnasComunes()
{
    // The catalogue of each database answers its table as it stands, user columns included.
    TSqlCatalogue& catalogo = m_db->Conexion().Catalogue();
    QSet<QString> cliente;
    for (const TSqlColumnInfo& c : catalogo.Columns(QStringLiteral("CLIENTE")))
        cliente.insert(c.name.toLower());
    QStringList comunes;
    for (const TSqlColumnInfo& c : catalogo.Columns(m_conta.Tabla(QStringLiteral("CUENTA"))))
        if (cliente.contains(c.name.toLower()) && !kPropias.contains(c.name.toLower()))
            comunes << c.name;
    return comunes;
}

TEnlaceClientes::TResultado TEnlaceClientes::Ejecutar(const TOpcionesEnlaceClientes& Opciones)
{
    TResultado resultado;
    if (!AccesoEmpresaContableOK(Opciones.EmpresaContable))
        return resultado;
    // The run needs a transaction of its own, since its commit decides whether the counts are
    // reported.
    if (m_db->InTransaction()) {
        MensajeAviso(QStringLiteral("¡ Hay otra transacción activa en curso !. Debe finalizarla previamente."));
        return resultado;
    }
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
        {Opciones.DesdeCliente, Opciones.HastaCliente});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No se han podido leer los clientes!: ") + r.error);
        return resultado;
    }
    // The transaction object lives inside the try block, so after an exception it is already
    // destroyed when the message is shown.
    try {
        TTransaccion t(m_db);
        const QStringList comunes = ColumnasComunes();
        for (const auto& fila : r.rows) {
            QVariantMap cliente;
            for (int i = 0; i < r.columns.size(); ++i)
                cliente.insert(r.columns[i].name.toLower(), fila[i]);
            // On PostgreSQL a failed statement blocks the rest of the transaction until a rollback
            // to a savepoint, so without this one bad customer would make the following ones fail
            // too. Skipped customers return true and simply confirm an empty savepoint.
            TPuntoGuardado p(m_db);
            if (Enlazar(cliente, comunes, Opciones, resultado))
                p.Confirmar();
            else
                p.Fallar();
        }
        resultado.Ejecutado = t.Confirmar();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    // Without a commit no account was kept, so the counts go back to zero rather than report rows
    // that are gone.
    if (!resultado.Ejecutado)
        resultado = TResultado();
    return resultado;
}

bool TEnlaceClientes::Enlazar(const QVariantMap& Cliente, const QStringList& Comunes,
                              const TOpcionesEnlaceClientes& Opciones,
                              TResultado& Resultado)
{
    // Only a code of exactly the configured length names a detail account: with 7 digits "4300001"
    // is linked and "43001" is passed over, without a message or a count.
    const QString codigo = TextoValorRecortado(Cliente.value(QStringLiteral("cuentacontable")));
    if (codigo.isEmpty() || codigo.size() != m_conta.DigitosCuentas())
        return true;
    TSqlConnection& c = m_db->Conexion();
    const QString cuenta = m_conta.Tabla(QStringLiteral("CUENTA"));
    const TSqlResult existe = c.Execute(QStringLiteral("SELECT Actualizable FROM ") + cuenta +
                                            QStringLiteral(" WHERE Codigo = ?"),
                                        {codigo});
    // Tells the user, counts the failure and yields false, so that a failed step can return it
    // directly and have its savepoint undone.
    const auto fallo = [&](const QString& Texto) {
        MensajeAviso(Texto + codigo + QStringLiteral(" !"));
        ++Resultado.Fallidas;
        return false;
    };
    if (!existe.ok)
        return fallo(QStringLiteral("¡ Imposible actualizar la cuenta "));
    const bool nueva = existe.rows.isEmpty();
    // A missing account is created even when ActualizarDatos is off; that option governs existing
    // ones only.
    if (!nueva && (TextoValorRecortado(existe.rows[0][0]) == QLatin1String("NO") || !Opciones.ActualizarDatos))
        return true;
    // A new account has no earlier data to keep, so its blanks are written whatever the option
    // says.
    const bool sinBlancos = !nueva && !Opciones.SustituirValoresBlanco;
    QStringList columnas;
    QVariantList valores;
    for (const QString& col : Comunes) {
        const QVariant v = Cliente.value(col.toLower());
        if (sinBlancos && EnBlanco(v))
            continue;
        columnas << col;
        valores << v;
    }
    // The two lists must grow in step, because the placeholders are matched to the values by
    // position.
    columnas << QStringLiteral("Titulo") << QStringLiteral("Tipo") << QStringLiteral("ClaveIdPaisResidencia");
    valores << Cliente.value(QStringLiteral("nombre")) << QStringLiteral("Debe")
            << Cliente.value(QStringLiteral("claveidpaisresidencia"));
    // An empty country keeps the one the account has.
    if (!EnBlanco(Cliente.value(QStringLiteral("codigopais")))) {
        columnas << QStringLiteral("CodigoPais");
        valores << Cliente.value(QStringLiteral("codigopais"));
    }
    TSqlResult escrito;
    if (nueva) {
        // The code leads the INSERT lists, whereas in the UPDATE it is the last value, for the
        // WHERE.
        columnas.prepend(QStringLiteral("Codigo"));
        valores.prepend(codigo);
        escrito = c.Execute(QStringLiteral("INSERT INTO ") + cuenta + QStringLiteral(" (") +
                                columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                QLatin1Char(')'),
                            valores);
    } else {
        // Columns A and B give "A = ?, B = ? WHERE Codigo = ?". The list is never empty here,
        // since Titulo is always in it.
        escrito = c.Execute(QStringLiteral("UPDATE ") + cuenta + QStringLiteral(" SET ") +
                                columnas.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE Codigo = ?"),
                            valores << codigo);
    }
    if (!escrito.ok)
        return fallo(QStringLiteral("¡ Imposible grabar o actualizar la cuenta "));
    ++(nueva ? Resultado.Creadas : Resultado.Actualizadas);
    return true;
}
