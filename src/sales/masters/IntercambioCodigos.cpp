/*
 * Replaces one customer or payment-term code by another throughout the company database, merging
 * the two when the destination already exists. Comprobar is meant to run first and tells whether
 * the user must confirm a merge; Ejecutar then does the work in one transaction. It rewrites the
 * referring columns, then the master row, and for customers four more tables under fixed
 * conditions. Column names from the definition text are matched with the live catalogue before
 * they enter a statement, and codes are passed as bound values. The list of locked tables is
 * shared by the steps of one pair.
 */
#include "sales/masters/IntercambioCodigos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QRegularExpression>

namespace
{
// GRANTAB and CONTACTO also keep rows of potential customers under the same key column. Without
// this condition, exchanging customer 10 would also move the rows of potential customer 10.
const QString kCondicionCliente = QStringLiteral("(NombreTabla = 'CLIENTE')");

// Matches part of the type name, so smallint and bigint count as well as int. The comparison is
// case-sensitive and relies on lower-case type names.
bool EsTipoEntero(const QString& Tipo)
{
    return Tipo.contains(QLatin1String("int")) || Tipo == QLatin1String("bit");
}

// A table or column name taken from the definition text may only name a plain identifier.
bool IdentificadorSimple(const QString& Nombre)
{
    // Table and column names cannot be bound as parameters and are joined into the SQL text, so a
    // name with a space, a quote or a semicolon is refused here.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(Nombre).hasMatch();
}

// The value as the column reads it: an integer column takes only integers.
bool ValorParaColumna(const QString& Texto, const QString& Tipo, QVariant& Valor)
{
    // A text column takes the code exactly as typed, so "010" stays "010" there.
    if (!EsTipoEntero(Tipo)) {
        Valor = Texto;
        return true;
    }
    bool ok = false;
    // For an integer column " 010 " becomes the number 10, while "A1", an empty text or a number
    // beyond 64 bits fails.
    const qlonglong n = Texto.trimmed().toLongLong(&ok);
    Valor = n;
    return ok;
}
} // namespace

TIntercambioCodigos::TIntercambioCodigos(TTipoIntercambio Tipo, TXOQDatabase* Database,
                                         const QString& Estructura)
    : m_tipo(Tipo)
    , m_database(Database)
    , m_estructura(Estructura)
{
}

// The exchange and the reassignment of payment terms both work against FPAGO.
QString TIntercambioCodigos::TablaMaestra() const
{
    return m_tipo == TTipoIntercambio::Clientes ? QStringLiteral("CLIENTE")
                                                : QStringLiteral("FPAGO");
}

QStringList TIntercambioCodigos::Fragmentos() const
{
    switch (m_tipo) {
    case TTipoIntercambio::Clientes:
        return {QStringLiteral("CodigoCliente")};
    case TTipoIntercambio::FormasPago:
        return {QStringLiteral("CodigoFPago"), QStringLiteral("FormaPago")};
    case TTipoIntercambio::Reasignacion:
        // The reassignment has its two columns fixed in ColumnasAReescribir, so it has no fragment
        // to search for.
        break;
    }
    return {};
}

TSqlConnection* TIntercambioCodigos::Conexion() const
{
    return m_database ? &m_database->Conexion() : nullptr;
}

// With the fragment CodigoCliente, a line "PEDIDO/C/5/CodigoClienteEnvio/x" gives the table PEDIDO
// and the column CodigoClienteEnvio, because the fragment may stand anywhere in the column name.
QList<TColumnaIntercambio> TIntercambioCodigos::ColumnasEstructura(const QString& Estructura,
                                                                   const QStringList& Fragmentos)
{
    QList<TColumnaIntercambio> columnas;
    for (const QString& fragmento : Fragmentos)
        for (const QString& linea : Estructura.split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                     Qt::SkipEmptyParts)) {
            const QStringList e = linea.split(QLatin1Char('/'));
            // The size test must come first, as the later ones read parts 1 and 3 of the line.
            if (e.size() < 4 || e[1] != QLatin1String("C") ||
                e[0].compare(QLatin1String("ORIGEN"), Qt::CaseInsensitive) == 0 ||
                !e[3].contains(fragmento))
                continue;
            const TColumnaIntercambio c{e[0].trimmed(), e[3].trimmed(), {}};
            // Equality ignores case, so a column described twice, or one that contains both
            // payment fragments, is rewritten once. The order of first appearance is kept.
            if (!columnas.contains(c))
                columnas << c;
        }
    return columnas;
}

QList<TColumnaIntercambio> TIntercambioCodigos::ColumnasAReescribir() const
{
    if (m_tipo == TTipoIntercambio::Reasignacion)
        return {{QStringLiteral("CLIENTE"), QStringLiteral("CodigoFPago"), {}},
                {QStringLiteral("PROVEEDR"), QStringLiteral("CodigoFPago"), {}}};
    return ColumnasEstructura(m_estructura, Fragmentos());
}

// An empty result covers a missing connection, a name that is no plain identifier, and a table or
// column the database lacks. Tipo is written only when the column is found.
QString TIntercambioCodigos::ColumnaViva(const QString& Tabla, const QString& Columna,
                                         QString& Tipo) const
{
    TSqlConnection* conexion = Conexion();
    if (!conexion || !IdentificadorSimple(Tabla) || !IdentificadorSimple(Columna) ||
        !conexion->Catalogue().TableExists(Tabla))
        return {};
    for (const TSqlColumnInfo& c : conexion->Catalogue().Columns(Tabla))
        if (c.name.compare(Columna, Qt::CaseInsensitive) == 0) {
            Tipo = c.type;
            return c.name;
        }
    return {};
}

// A code the key's type cannot take, such as "A1" for an integer key, counts as absent, and so
// does a failed query. The empty-column test also covers a null connection, which is why
// Conexion() can be used directly below it.
bool TIntercambioCodigos::ExisteEnMaestra(const QString& Codigo) const
{
    QString tipo;
    const QString columna = ColumnaViva(TablaMaestra(), QStringLiteral("Codigo"), tipo);
    QVariant valor;
    if (columna.isEmpty() || !ValorParaColumna(Codigo, tipo, valor))
        return false;
    const TSqlResult r = Conexion()->Execute(
        QStringLiteral("SELECT COUNT(*) FROM ") + TablaMaestra() + QStringLiteral(" WHERE Codigo = ?"),
        {valor});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

// Compares as text first, then as numbers: "ab" equals "AB" and "010" equals "10", but "A01" and
// "A1" differ.
bool TIntercambioCodigos::MismoValor(const QString& Origen, const QString& Destino)
{
    if (Origen.trimmed().compare(Destino.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    bool okO = false, okD = false;
    const qlonglong o = Origen.trimmed().toLongLong(&okO);
    const qlonglong d = Destino.trimmed().toLongLong(&okD);
    return okO && okD && o == d;
}

TComprobacionIntercambio TIntercambioCodigos::Comprobar(const QString& Origen,
                                                        const QString& Destino) const
{
    TComprobacionIntercambio r;
    const auto noExiste = [](const QString& que, const QString& valor) {
        return QStringLiteral("¡No existe el %1 %2!").arg(que, valor);
    };
    // A reassignment only moves references between payment terms, so both codes must exist and
    // both absences are reported together. An exchange needs just the origin, because a
    // destination not yet in use becomes the origin's new code.
    if (m_tipo == TTipoIntercambio::Reasignacion) {
        QStringList errores;
        if (!ExisteEnMaestra(Origen))
            errores << noExiste(QStringLiteral("Origen"), Origen);
        if (!ExisteEnMaestra(Destino))
            errores << noExiste(QStringLiteral("Destino"), Destino);
        r.Error = errores.join(QLatin1Char('\n'));
    } else if (!ExisteEnMaestra(Origen)) {
        r.Error = noExiste(QStringLiteral("Origen"), Origen);
    }
    // A pair that names one value twice would rewrite rows into themselves and, in a merge,
    // delete the master row it keeps.
    if (r.Error.isEmpty() && MismoValor(Origen, Destino))
        r.Error = QStringLiteral("¡El Destino %1 es el mismo que el Origen %2!").arg(Destino, Origen);
    // An existing destination means that PasoMaestra will delete the origin's master row instead
    // of renaming it, hence the question.
    if (r.Error.isEmpty() && m_tipo != TTipoIntercambio::Reasignacion)
        r.PreguntarDestino = ExisteEnMaestra(Destino);
    return r;
}

bool TIntercambioCodigos::BloquearTabla(const QString& Tabla, QStringList& Incidencias)
{
    TSqlConnection* conexion = Conexion();
    // SQLite's write transaction already keeps every other writer out.
    if (conexion->Engine() != TSqlEngine::PostgreSQL ||
        m_bloqueadas.contains(Tabla, Qt::CaseInsensitive))
        return true;
    // This mode lets plain reads continue but holds off other writers until the transaction ends,
    // so no row with the old code can be added behind the UPDATE. It therefore has to run inside
    // the transaction opened by Ejecutar.
    const TSqlResult r = conexion->ExecuteNative(QStringLiteral("LOCK TABLE ") + Tabla.toLower() +
                                                 QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"));
    if (!r.ok) {
        Incidencias << QStringLiteral("La tabla %1 no se puede procesar. Motivo: %2")
                           .arg(Tabla, r.error);
        return false;
    }
    m_bloqueadas << Tabla;
    return true;
}

bool TIntercambioCodigos::Reescribir(const TColumnaIntercambio& c, const QString& O,
                                     const QString& D, QStringList& Incidencias)
{
    QString tipo;
    const QString columna = ColumnaViva(c.Tabla, c.Columna, tipo);
    // A column of the definition text that this database lacks holds nothing to rewrite.
    if (columna.isEmpty())
        return true;
    QVariant o, d;
    if (!ValorParaColumna(O, tipo, o))
        return true; // no row of a numeric column can hold a non-numeric origin
    // Unlike an unsuitable origin, an unsuitable destination stops the pair: rows may hold the
    // origin and could not be given the new code.
    if (!ValorParaColumna(D, tipo, d)) {
        Incidencias << QStringLiteral("¡Error grabando el dato %1 en la tabla %2!").arg(D, c.Tabla);
        return false;
    }
    if (Progreso)
        Progreso(QStringLiteral("Procesando %1 %2 tabla %3").arg(columna, O, c.Tabla));
    if (!BloquearTabla(c.Tabla, Incidencias))
        return false;
    // The new value is bound before the old one. Moving 10 to 20 in CLIENTE.CodigoFPago runs
    // "UPDATE CLIENTE SET CodigoFPago = ? WHERE CodigoFPago = ?" with 20 and then 10.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(c.Tabla, columna);
    if (!c.Condicion.isEmpty())
        sql += QStringLiteral(" AND ") + c.Condicion;
    const TSqlResult r = Conexion()->Execute(sql, {d, o});
    if (!r.ok) {
        Incidencias << QStringLiteral("¡Error grabando el dato %1 en la tabla %2!").arg(D, c.Tabla)
                    << QStringLiteral("La tabla %1 no se puede procesar. Motivo: %2")
                           .arg(c.Tabla, r.error);
        return false;
    }
    return true;
}

// Renames or merges according to whether the destination has a master row. For 10 to 20, without a
// row 20 the row 10 takes the code 20 and keeps its other fields; with one, row 10 is deleted and
// row 20 stays as it is. It must follow the rewriting of the references.
bool TIntercambioCodigos::PasoMaestra(const QString& O, const QString& D,
                                      QStringList& Incidencias)
{
    const QString tabla = TablaMaestra();
    if (!ExisteEnMaestra(D))
        return Reescribir({tabla, QStringLiteral("Codigo"), {}}, O, D, Incidencias);
    // Merge: every reference already points at the destination, so the origin's row goes.
    QString tipo;
    ColumnaViva(tabla, QStringLiteral("Codigo"), tipo);
    QVariant o;
    ValorParaColumna(O, tipo, o);
    if (Progreso)
        Progreso(QStringLiteral("Procesando Codigo %1 tabla %2").arg(O, tabla));
    if (!BloquearTabla(tabla, Incidencias))
        return false;
    const TSqlResult r = Conexion()->Execute(
        QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE Codigo = ?"), {o});
    if (!r.ok) {
        Incidencias << QStringLiteral("¡Error eliminando el dato %1 en la tabla %2!").arg(O, tabla);
        return false;
    }
    return true;
}

bool TIntercambioCodigos::Ejecutar(const QString& Origen, const QString& Destino,
                                   QStringList& Incidencias)
{
    if (!Conexion() || MismoValor(Origen, Destino))
        return false;
    // Locks end with their transaction, so an entry left from an earlier pair would make
    // BloquearTabla skip a lock this pair needs.
    m_bloqueadas.clear();
    QStringList propias;
    bool hecho = false;
    try {
        hecho = EnTransaccion(m_database, [&] {
            // References go before the master row, since a merge deletes the origin and nothing
            // may still point at it. The first failure returns false and gives up the whole pair.
            for (const TColumnaIntercambio& c : ColumnasAReescribir())
                if (!Reescribir(c, Origen, Destino, propias))
                    return false;
            if (m_tipo == TTipoIntercambio::Reasignacion)
                return true;
            if (!PasoMaestra(Origen, Destino, propias))
                return false;
            if (m_tipo != TTipoIntercambio::Clientes)
                return true;
            // These columns are not named after CodigoCliente, so the search in the definition
            // text does not find them. Their conditions keep the rewrite to the listed movement
            // types and to rows filed under CLIENTE.
            const QList<TColumnaIntercambio> otras = {
                {QStringLiteral("MOVIMTO"), QStringLiteral("CodigoCuenta"),
                 QStringLiteral("(TipoMovimiento = 'SV' OR TipoMovimiento = 'EDV' OR "
                                "TipoMovimiento = 'EOF' OR TipoMovimiento = 'SOF')")},
                {QStringLiteral("DOCUTRON"), QStringLiteral("ClaveTabla"), kCondicionCliente},
                {QStringLiteral("GRANTAB"), QStringLiteral("ClaveTabla"), kCondicionCliente},
                {QStringLiteral("CONTACTO"), QStringLiteral("CodigoTabla"), kCondicionCliente}};
            for (const TColumnaIntercambio& c : otras)
                if (!Reescribir(c, Origen, Destino, propias))
                    return false;
            return true;
        });
    } catch (const std::exception& e) {
        // An exception becomes one more incident after those already gathered, so the caller gets
        // false with a reason and need not catch it.
        propias << QString::fromUtf8(e.what());
        hecho = false;
    }
    m_bloqueadas.clear();
    Incidencias << propias;
    return hecho;
}

QString LineaEquivalencia(const QString& Origen, const QString& Destino, const QString& Separador)
{
    // An empty parameter writes the "|" the import splits at, so that a file read back gives
    // the same pairs.
    return Origen + (Separador.isEmpty() ? QStringLiteral("|") : Separador.left(1)) + Destino;
}

void LeerLineaEquivalencia(const QString& Linea, const QString& Separador, QString& Origen,
                           QString& Destino)
{
    // Follows the same rule as writing: only the first character of the separator counts. With ";"
    // the line "10;20" gives 10 and 20, and further elements are not read.
    const QString sep = Separador.isEmpty() ? QStringLiteral("|") : Separador.left(1);
    Origen = ExtraerElemento(0, Linea, sep);
    Destino = ExtraerElemento(1, Linea, sep);
}
