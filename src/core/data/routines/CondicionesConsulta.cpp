/*
 * Builds WHERE fragments with "?" marks and completes query rows after they are read. Each
 * condition function appends its values to the caller's list in the order its marks appear, so
 * fragments must be joined in the order they were built. For "OF:" links the article is not in the
 * row: the links become order/sequence keys, the components are read in batches, and the range is
 * then tested in C++. That test mirrors the SQL range rules, so both must change together. Hidden
 * columns are dropped last, since the filter finds the code by its position in the full row.
 */
#include "core/data/routines/CondicionesConsulta.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <QSet>

#include <algorithm>

QString CondicionRangoParametros(const QString& Campo, const QVariant& Desde, const QVariant& Hasta,
                                 bool AdmiteNulos, QVariantList& Valores)
{
    QString condicion;
    if (Desde == Hasta) {
        condicion = QStringLiteral("(") + Campo + QStringLiteral(" = ?)");
        Valores << Desde;
    } else {
        condicion = QStringLiteral("(") + Campo + QStringLiteral(" >= ? AND ") + Campo +
                    QStringLiteral(" <= ?)");
        Valores << Desde << Hasta;
    }
    // The outer parentheses keep this OR from mixing with conditions the caller joins by AND.
    if (AdmiteNulos)
        condicion = QStringLiteral("(") + condicion + QStringLiteral(" OR ") + Campo +
                    QStringLiteral(" IS NULL)");
    return condicion;
}

bool SinLimiteSuperiorTexto(const QString& Hasta)
{
    // std::all_of is true for an empty range, so the empty text is ruled out first. "zzz" sets no
    // limit; "zz9" does.
    return !Hasta.isEmpty() &&
           std::all_of(Hasta.begin(), Hasta.end(), [](QChar c) { return c == QLatin1Char('z'); });
}

QString CondicionRangoCodigo(const QString& Campo, const QString& Desde, const QString& Hasta,
                             QVariantList& Valores)
{
    const QString desde = Desde.trimmed(), hasta = Hasta.trimmed();
    QStringList partes;
    if (!desde.isEmpty()) {
        partes << Campo + QStringLiteral(" >= ?");
        Valores << desde;
    }
    if (!hasta.isEmpty() && !SinLimiteSuperiorTexto(hasta)) {
        partes << Campo + QStringLiteral(" <= ?");
        Valores << hasta;
    }
    if (partes.isEmpty())
        return {};
    // NULL fails every comparison, so rows without a code need their own OR when there is no lower
    // bound. Blank to "B" gives "(Campo <= ? OR Campo IS NULL)"; "A" to "zzz" gives "(Campo >=
    // ?)".
    return QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) +
           (desde.isEmpty() ? QStringLiteral(" OR ") + Campo + QStringLiteral(" IS NULL)")
                            : QStringLiteral(")"));
}

bool CodigoEnRango(const QString& Codigo, const QString& Desde, const QString& Hasta)
{
    // UTF-8 bytes put "ñ" (C3 B1) after "z" (7A). An empty code sorts before any lower bound, so
    // it passes only when that bound is blank, as NULL does in the SQL condition.
    const QByteArray codigo = Codigo.toCaseFolded().toUtf8();
    const QString desde = Desde.trimmed(), hasta = Hasta.trimmed();
    if (!desde.isEmpty() && codigo < desde.toCaseFolded().toUtf8())
        return false;
    return hasta.isEmpty() || SinLimiteSuperiorTexto(hasta) ||
           !(hasta.toCaseFolded().toUtf8() < codigo);
}

QDateTime FechaOpcional(const QString& Texto)
{
    return Texto.trimmed().isEmpty() ? QDateTime() : TextoAFechaHora(Texto);
}

QString CondicionFechaOpcional(const QString& Campo, const QDateTime& Desde, const QDateTime& Hasta,
                               QVariantList& Valores)
{
    const QString sinFecha =
        Campo + QStringLiteral(" IS NULL OR ") + Campo + QStringLiteral(" = ?");
    if (!Desde.isValid() && !Hasta.isValid()) {
        Valores << FechaVacia();
        return QStringLiteral("(") + sinFecha + QStringLiteral(")");
    }
    if (Desde.isValid() && Hasta.isValid()) {
        Valores << Desde << Hasta;
        return QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(Campo);
    }
    // The bound's mark comes before the one in sinFecha, so the bound is appended before the empty
    // date.
    Valores << (Desde.isValid() ? Desde : Hasta) << FechaVacia();
    return QStringLiteral("(") + Campo +
           (Desde.isValid() ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) +
           QStringLiteral("? OR ") + sinFecha + QStringLiteral(")");
}

QString ClaveOperacionOF(const QString& Codigo)
{
    if (!EsDestinoOF(Codigo))
        return {};
    bool okOrden = false, okSecuencia = false;
    const int orden = DatoDestino(QStringLiteral("OF"), Codigo).trimmed().toInt(&okOrden);
    const int secuencia = DatoDestino(QStringLiteral("SEC"), Codigo).trimmed().toInt(&okSecuencia);
    // Rebuilding the key from integers drops leading zeros: "012" and "3" give "12/3", the same
    // form the database rows produce below.
    return okOrden && okSecuencia ? QStringLiteral("%1/%2").arg(orden).arg(secuencia) : QString();
}

bool ComponentesOperacionesOF(TSqlConnection& Conexion, const QStringList& Codigos,
                              QHash<QString, QString>& Componentes, QString* Error)
{
    QSet<QString> claves;
    QList<int> ordenes;
    QSet<int> vistas;
    for (const QString& codigo : Codigos) {
        const QString clave = ClaveOperacionOF(codigo);
        if (clave.isEmpty())
            continue;
        claves.insert(clave);
        const int orden = clave.section(QLatin1Char('/'), 0, 0).toInt();
        // An order named by several lines is queried once, in order of first appearance.
        if (!vistas.contains(orden)) {
            vistas.insert(orden);
            ordenes << orden;
        }
    }
    for (const QVariantList& parte : TrozosLista(ordenes)) {
        const TSqlResult r =
            Conexion.Execute(QStringLiteral("SELECT NumeroOrden, NumeroSecuencia, CodigoComponente "
                                            "FROM OORDEN WHERE NumeroOrden IN (%1)")
                                 .arg(MarcadoresLista(int(parte.size()))),
                             parte);
        // Components from earlier batches stay in Componentes when a later one fails.
        if (!r.ok) {
            if (Error)
                *Error = r.error;
            return false;
        }
        for (const auto& f : r.rows) {
            const QString clave =
                QStringLiteral("%1/%2").arg(f.value(0).toInt()).arg(f.value(1).toInt());
            // The statement brings back every operation of an order, so those no code named are
            // discarded here.
            if (claves.contains(clave))
                Componentes.insert(clave, TextoValor(f.value(2)));
        }
    }
    return true;
}

bool FiltrarArticulosOperacionesOF(TSqlConnection& Conexion, int ColumnaCodigo,
                                   const QString& Desde, const QString& Hasta, QStringList& Campos,
                                   TFilasValores& Filas, QString& Error)
{
    QStringList codigos;
    codigos.reserve(Filas.size());
    for (const QVector<QVariant>& f : Filas)
        codigos << TextoValor(f.value(ColumnaCodigo));
    QHash<QString, QString> componentes;
    if (!ComponentesOperacionesOF(Conexion, codigos, componentes, &Error))
        return false;
    // Added only once the components are read, so a failure leaves Campos and Filas unchanged and
    // still matching.
    Campos << QStringLiteral("CodigoArticulo2");
    TFilasValores filas;
    filas.reserve(Filas.size());
    for (int i = 0; i < Filas.size(); ++i) {
        // A link that names no operation (no "/", no numbers) finds none: no article.
        const QString articulo =
            EsDestinoOF(codigos[i]) ? componentes.value(ClaveOperacionOF(codigos[i])) : codigos[i];
        if (!CodigoEnRango(articulo, Desde, Hasta))
            continue;
        filas << Filas[i];
        filas.last() << articulo;
    }
    Filas = std::move(filas);
    return true;
}

QStringList ExpresionesColumnas(const QList<TColumnaSentencia>& Columnas)
{
    // Same order as Columnas, so an expression and its name share a position.
    QStringList e;
    for (const TColumnaSentencia& c : Columnas)
        e << QLatin1String(c.Expresion);
    return e;
}

QStringList NombresColumnas(const QList<TColumnaSentencia>& Columnas)
{
    QStringList n;
    for (const TColumnaSentencia& c : Columnas)
        n << QLatin1String(c.Nombre);
    return n;
}

void QuitarColumnasOcultas(QStringList& Campos, TFilasValores& Filas)
{
    // Positions to keep: "Codigo", "X_Linea", "Nombre" gives 0 and 2.
    QVector<int> visibles;
    QStringList nombres;
    for (int i = 0; i < Campos.size(); ++i)
        if (!Campos[i].startsWith(QLatin1String("X_"))) {
            visibles << i;
            nombres << Campos[i];
        }
    if (nombres.size() == Campos.size())
        return;
    for (QVector<QVariant>& f : Filas) {
        QVector<QVariant> v;
        v.reserve(visibles.size());
        // value() gives an invalid QVariant when a row is shorter than Campos, where indexing
        // would go out of range.
        for (int i : visibles)
            v << f.value(i);
        f = std::move(v);
    }
    Campos = nombres;
}
