// Ranges, key search and locate of the keyed table.
#include "core/data/components/RutinasConexion.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QDateTime>

// Text of a key value as the range conditions and Igual use it. Dates and decimals go through
// FieldText instead of QVariant's own conversion; null gives a null string.
QString TextoValorClave(const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        return FieldText::DateTimeToStr(valor.toDateTime());
    case QMetaType::QDate:
        // A plain date is given the start of its day, because the formatter takes a date with
        // time; ftDate tells it the kind.
        return FieldText::DateTimeToStr(valor.toDate().startOfDay(), ftDate);
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldText::FloatToStr(valor.toDouble());
    default:
        return valor.toString();
    }
}

namespace
{

// Two nulls are equal and a null differs from any value. The rest is compared as text, so the
// number 5 equals the text "5".
bool Igual(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return TextoValorClave(a) == TextoValorClave(b);
}

// Raises a flag for the lifetime of the object.
class TBandera
{
public:
    // A null pointer is allowed and makes the object do nothing, which serves a table without a
    // data source.
    explicit TBandera(bool* bandera)
        : m_bandera(bandera)
    {
        if (m_bandera)
            *m_bandera = true;
    }
    // Lowers the flag on every way out of the scope, exceptions included. It writes false and not
    // the earlier value, so nesting two on one flag would lower it when the inner one ends.
    ~TBandera()
    {
        if (m_bandera)
            *m_bandera = false;
    }
    // A copy would lower the flag as soon as the copy was destroyed.
    TBandera(const TBandera&) = delete;
    TBandera& operator=(const TBandera&) = delete;

private:
    bool* m_bandera;
};

} // namespace

// ---------------------------------------------------------------- ranges

QString TXOQTable::CondicionLimiteRango(int k, const QVariantList& limites, const QString& lado,
                                        int h) const
{
    // Writes "key at or beyond the limit" for a key of several fields, in index order. k is how
    // many leading fields this level handles; h, the last position, stays fixed through the
    // recursion. Fields A and B from (5, 7): level 2 gives "A = 5 AND B>= 7", level 1 gives
    // "(A>5)", and the result is "((A = 5 AND B>= 7) OR (A>5))". The side "Hasta" turns the signs
    // round.
    const QString op = lado == QLatin1String("Desde") ? QStringLiteral(">") : QStringLiteral("<");
    auto campo = [this](int i) { return NombresCamposIndice.value(i); };
    auto literal = [&](int i) { return Literal(i, TextoValorClave(limites.value(i))); };
    // An index range of one field needs no recursion: the limit itself is included, "(A>= 5)".
    if (h == 0 && !limites.isEmpty() && !limites[0].isNull())
        return "(" + campo(0) + op + "= " + literal(0) + ")";
    if (k == 0)
        return limites.isEmpty() ? QStringLiteral("(1=2)") : QString();
    // Strict here, because rows equal in the first field are covered by the longer levels.
    if (k == 1)
        return limites.value(0).isNull() ? QString()
                                         : "(" + campo(0) + op + literal(0) + ")";
    QString e;
    for (int i = 0; i < k - 1; ++i)
        if (!limites.value(i).isNull())
            e += campo(i) + " = " + literal(i) + " AND ";
    // A null limit puts no condition on its field, so only the equalities stay and their trailing
    // " AND ", five characters, is cut. For (5, null) the result is "((A = 5) OR (A>5))".
    if (limites.value(k - 1).isNull()) {
        if (e.endsWith(" AND "))
            e.chop(5);
    } else {
        // Only the full-length level includes the limit; the shorter ones are strict, as equality
        // there belongs to the level above.
        e += campo(k - 1) + op + (k == h + 1 ? "= " : "") + literal(k - 1);
    }
    const QString r = CondicionLimiteRango(k - 1, limites, lado, h);
    if (!e.isEmpty() && !r.isEmpty())
        return "((" + e + ") OR " + r + ")";
    if (!r.isEmpty())
        return r;
    return e.isEmpty() ? QString() : "(" + e + ")";
}

void TXOQTable::SetRange(const QVariantList& desde, const QVariantList& hasta)
{
    // Up for the whole call, the reading of the window included, and lowered even if that throws.
    TBandera aplicando(MyDataSource ? &MyDataSource->AplicandoSetRange : nullptr);
    if (AplicandoMasterDetail && !fActive && fDatabaseName.isEmpty())
        SetDatabaseName(QString());
    // The longer list sets the length; positions missing from the shorter one count as null, that
    // is, without a limit.
    const int n = int(std::max(desde.size(), hasta.size()));
    CargarIndiceSiHaceFalta();
    // A newer range replaces a stored one. It is stored again below if the index is still unknown.
    m_rangoPendiente.reset();
    // Each value is compared with the index field of its position: a value without one would
    // leave its comparison without a column. A table not open builds its range when it opens
    // (a detail whose table is missing is created, or reported, by whoever opens it); an open
    // one cannot be read.
    if (n > NombresCamposIndice.size()) {
        Range.clear();
        if (fActive)
            throw EDatabaseError(MotivoSinIndice());
        m_rangoPendiente = std::make_pair(desde, hasta);
        return;
    }
    Range.clear();
    QVariantList inicio(n), fin(n);
    int i = 0;
    // The leading values common to both limits become plain equalities; a pair of nulls adds no
    // condition.
    for (; i < desde.size() && i < hasta.size() && Igual(desde[i], hasta[i]); ++i)
        if (!desde[i].isNull())
            Range += "(" + NombresCamposIndice.value(i) + " = " + Literal(i, TextoValorClave(desde[i])) +
                     ") AND ";
    const bool todosIguales = i == n;
    // Positions already covered by equalities stay null in both limits, so they are not written
    // twice. From (1, 3) to (1, 9): the equality is "(A = 1)", the limits become (null, 3) and
    // (null, 9), and Range ends as "(A = 1) AND (B>= 3) AND (B<= 9)".
    for (int j = i; j < n; ++j) {
        inicio[j] = j < desde.size() ? desde[j] : QVariant();
        fin[j] = j < hasta.size() ? hasta[j] : QVariant();
    }
    if (todosIguales) {
        if (Range.endsWith(" AND "))
            Range.chop(5);
    } else {
        const QString inferior = CondicionLimiteRango(n, inicio, QStringLiteral("Desde"), n - 1);
        if (!inferior.isEmpty())
            Range += inferior + " AND ";
        const QString superior = CondicionLimiteRango(n, fin, QStringLiteral("Hasta"), n - 1);
        Range += superior;
        // Without an upper condition, the " AND " left by the equalities or the lower limit has to
        // go.
        if (superior.isEmpty() && Range.endsWith(" AND "))
            Range.chop(5);
    }
    if (!fActive && !AplicandoMasterDetail)
        return; // stored: applies when the table opens
    // No limit at all, for instance only nulls, means the whole table, so the range is cancelled
    // and not read as an empty condition.
    if (Range.isEmpty()) {
        CancelRange();
        return;
    }
    LeerVentanaRango();
}

void TXOQTable::SetRangeSinFilas()
{
    TBandera aplicando(MyDataSource ? &MyDataSource->AplicandoSetRange : nullptr);
    if (AplicandoMasterDetail && !fActive && fDatabaseName.isEmpty())
        SetDatabaseName(QString());
    CargarIndiceSiHaceFalta();
    m_rangoPendiente.reset();
    // A condition no row meets, so the window comes back empty. It is set before the index is
    // checked, so a closed table keeps it until it opens.
    Range = QStringLiteral("1=2");
    // As above: a table whose index is unknown is read by nobody before it opens.
    if (NombresCamposIndice.isEmpty()) {
        if (fActive)
            throw EDatabaseError(MotivoSinIndice());
        return;
    }
    if (fActive || AplicandoMasterDetail)
        LeerVentanaRango();
}

void TXOQTable::LeerVentanaRango()
{
    const bool rejilla = RejillaVisible() != nullptr;
    if (rejilla)
        m_ds->DisableControls();
    // The controls are enabled again in both branches, because the exception goes on to the caller
    // and a grid would otherwise stay frozen.
    try {
        const TSentenciaVentana sql = ConstruirSQLVentana(QStringLiteral("range"));
        CargarBloque(Ejecutar(sql), sql);
        m_ds->First();
    } catch (...) {
        if (rejilla)
            m_ds->EnableControls();
        throw;
    }
    if (rejilla)
        m_ds->EnableControls();
    // The window begins where the range begins, so the start is reached at once; the end is known
    // only when there are no rows. These flags change only after a successful read.
    fBOF = true;
    fEOF = m_ds->IsEmpty();
    // A closed detail can arrive here while its master is being applied, and counts as open from
    // this point.
    fActive = true;
}

// Returns the reason as text and leaves the throwing to the caller. The causes are tried in order:
// no connection, no table, no index. Each question makes sense only once the previous one is
// settled.
QString TXOQTable::MotivoSinIndice()
{
    TSqlConnection* conexion = nullptr;
    try {
        conexion = Conexion();
    } catch (const std::exception&) {
    }
    if (!conexion || !conexion->IsOpen())
        return QStringLiteral("La tabla ") + fTableName +
               QStringLiteral(" no está conectada a ninguna base de datos");
    // Assumed to exist: if the catalogue cannot be asked, the table must not be reported missing,
    // since callers create tables on that wording.
    bool existe = true;
    try {
        existe = conexion->Catalogue().TableExists(fTableName);
    } catch (const std::exception&) {
    }
    // The wording of a missing object, which the callers that create missing tables look for.
    if (!existe)
        return QStringLiteral("El nombre de objeto '") + fTableName +
               QStringLiteral("' no es válido. La tabla no existe en la base de datos.");
    return QStringLiteral("La tabla ") + fTableName + QStringLiteral(" no tiene el índice ") +
           (fIndexName.isEmpty() ? QStringLiteral("principal") : fIndexName) +
           QStringLiteral(" con el que se lee.");
}

void TXOQTable::AplicarRangoPendiente()
{
    if (!m_rangoPendiente)
        return;
    // The pair is copied on purpose. SetRange resets m_rangoPendiente before it uses the limits,
    // and references into it would be left dangling.
    const auto [desde, hasta] = *m_rangoPendiente;
    SetRange(desde, hasta);
    // Still no index to write it with: the table is not read without its range.
    if (m_rangoPendiente)
        throw EDatabaseError(MotivoSinIndice());
}

// Forgets the written range and the stored one. Only an open table is read again.
void TXOQTable::CancelRange()
{
    m_rangoPendiente.reset();
    Range.clear();
    if (fActive) {
        Close();
        Open();
    }
}

// ---------------------------------------------------------------- key search

QString TXOQTable::CondicionClaveExacta(const QVariantList& clave, QVariantList& parametros) const
{
    // Adds one parameter per "?" in the same order. A null has to be written as IS NULL, since "=
    // NULL" matches no row in SQL, and it adds no parameter: (5, null) gives "WHERE (A = ? AND B
    // IS NULL)" with only 5.
    if (clave.isEmpty())
        return QString();
    QString condicion = QStringLiteral("WHERE (");
    for (int i = 0; i < clave.size() && i < NombresCamposIndice.size(); ++i) {
        if (i > 0)
            condicion += QLatin1String(" AND ");
        condicion += NombresCamposIndice[i];
        if (clave[i].isNull()) {
            condicion += QLatin1String(" IS NULL");
        } else {
            condicion += QLatin1String(" = ?");
            parametros << clave[i];
        }
    }
    return condicion + QLatin1Char(')');
}

// Whether `fila` has the key: texts without regard to case or trailing blanks (as the server
// compares them), other values by value, dates with their time.
bool TXOQTable::FilaCoincide(const QVector<QVariant>& fila, const QVector<TSqlColumn>& columnas,
                             const QVariantList& clave) const
{
    // A shorter key is compared only on its leading fields, so (5) matches a row whose key is (5,
    // 9).
    const int k = int(std::min(clave.size(), NombresCamposIndice.size()));
    for (int i = 0; i < k; ++i) {
        int c = -1;
        for (int j = 0; c < 0 && j < columnas.size(); ++j)
            if (columnas[j].name.compare(NombresCamposIndice[i], Qt::CaseInsensitive) == 0)
                c = j;
        const TField* f = m_ds->FindField(NombresCamposIndice[i]);
        // The row's value is converted to the field's type, as ValoresClave did with the searched
        // key, so both sides are alike. A column missing from the result counts as null.
        const QVariant enFila = c < 0 ? QVariant() : f ? f->Coerce(fila.value(c)) : fila.value(c);
        const QVariant buscado = clave[i];
        if (enFila.isNull() || buscado.isNull()) {
            if (enFila.isNull() != buscado.isNull())
                return false;
        } else if (enFila.typeId() == QMetaType::QString || buscado.typeId() == QMetaType::QString) {
            if (QString::compare(enFila.toString().trimmed(), buscado.toString().trimmed(),
                                 Qt::CaseInsensitive) != 0)
                return false;
        } else if (QVariant::compare(enFila, buscado) != QPartialOrdering::Equivalent) {
            return false;
        }
    }
    return true;
}

TSentenciaVentana TXOQTable::SentenciaBuscarClave(const QVariantList& clave)
{
    QString extremos;
    qsizetype parametros = 0;
    return SentenciaBuscarClave(clave, extremos, parametros);
}

// The probes ask for rows before and after the searched key, which are those before and after
// the first row of that key: the rows and both probes come in one statement.
TSentenciaVentana TXOQTable::SentenciaBuscarClave(const QVariantList& clave, QString& extremos,
                                                  qsizetype& parametrosExtremos)
{
    QVariantList valores;
    extremos = ColumnasExtremos(clave, int(clave.size()), valores);
    // How many parameters belong to the probes. BuscarEnServidor needs it to take them off the
    // front of the list again.
    parametrosExtremos = valores.size();
    return ConstruirSentencia(QStringLiteral("findkey"), clave, {}, extremos, valores);
}

bool TXOQTable::ClaveEnBloque(const QString& tipo, const QVariantList& clave)
{
    // This is a trial read whose rows are not loaded into the dataset, so the block size is put
    // back as it was before the statement was built.
    const QString anterior = NumRegistrosBloque;
    TSqlResult filas = Ejecutar(ConstruirSQLVentana(tipo));
    NumRegistrosBloque = anterior;
    for (const auto& fila : filas.rows)
        if (FilaCoincide(fila, filas.columns, clave))
            return true;
    return false;
}

// Looks among the loaded rows first and asks the server only if that fails. BuscarEnServidor may
// load another window and call back here with SegundoIntentoFindKey raised; that second call does
// not go to the server, which ends the recursion.
bool TXOQTable::FindKey(const QVariantList& valores)
{
    struct TFinSegundoIntento {
        bool& b;
        ~TFinSegundoIntento() { b = false; }
    };
    if (Eliminando || !fActive)
        return false;
    // Read before the guard is set up. The guard lowers the flag on leaving, so a raised flag
    // serves one call only.
    const bool segundo = SegundoIntentoFindKey;
    TFinSegundoIntento fin{SegundoIntentoFindKey};
    // Values beyond the index fields are dropped; fewer values search by the leading fields.
    const int k = int(std::min(valores.size(), NombresCamposIndice.size()));
    QVariantList clave;
    try {
        clave = ValoresClave(valores.mid(0, k));
    } catch (const std::exception&) {
        return false; // a value no row of this index can hold
    }
    if (k > 0 && !m_ds->IsEmpty() && !ClaveFueraDeVentana(clave)) {
        // Text keys compare without regard to case, as the server compares them.
        const QVariant buscados = k == 1 ? clave.first() : QVariant(clave);
        if (m_ds->Locate(NombresCamposIndice.mid(0, k).join(';'), buscados, loCaseInsensitive))
            return true;
    }
    if (segundo)
        return false;
    return BuscarEnServidor(clave);
}

bool TXOQTable::BuscarEnServidor(const QVariantList& clave)
{
    TXOQRejilla* rejilla = RejillaVisible();
    const bool desactivar = rejilla != nullptr;
    if (desactivar)
        m_ds->DisableControls();
    // Enables the controls on every exit, the early returns, the recursive ones and exceptions
    // included.
    struct TReactivar {
        TDataSet* ds;
        bool activo;
        ~TReactivar()
        {
            if (activo)
                ds->EnableControls();
        }
    } reactivar{m_ds, desactivar};

    // A window that a data source shows needs its end flags at once (the grid and the short
    // window below read them): its probes come with the rows. Otherwise they are owed.
    const bool conSondeos = MyDataSource;
    QString extremos;
    qsizetype parametrosExtremos = 0;
    const TSentenciaVentana consulta =
        conSondeos ? SentenciaBuscarClave(clave, extremos, parametrosExtremos)
                   : ConstruirSQLVentana(QStringLiteral("findkey"), clave);
    TSqlResult filas = Ejecutar(consulta);
    // The window keeps the statement without the probes, for a refresh to read it again.
    TSentenciaVentana sql = consulta;
    // With probes, the last two columns are not fields: a result of 10 columns has 8 fields, and
    // the probes are at positions 8 and 9.
    const int campos = int(filas.columns.size()) - (conSondeos ? 2 : 0);
    // Copied before the rows are trimmed and moved away, because the end flags below read the
    // probes from it.
    const QVector<QVariant> primera = filas.rows.value(0);
    if (conSondeos) {
        sql.sql.replace(", " + extremos, QString());
        // The probes' parameters come first in the list, so dropping that many from the front
        // leaves those of the plain statement.
        sql.parametros = consulta.parametros.mid(parametrosExtremos);
        filas.columns.resize(campos);
        for (auto& fila : filas.rows)
            fila.resize(campos);
    }
    // Returns before anything is loaded: after a miss the dataset keeps its window and its row.
    if (filas.rows.isEmpty() || !FilaCoincide(filas.rows.first(), filas.columns, clave))
        return false;
    // Has to be read before the rows are moved into CargarBloque.
    const bool masDeUna = filas.rows.size() > 1;
    CargarBloque(std::move(filas), sql);
    m_ds->First();
    if (conSondeos) {
        fBOF = primera.value(campos).isNull();
        // The second probe tells of rows after the first one, so the end is reached only if that
        // row came alone and its probe is null.
        fEOF = !masDeUna && primera.value(campos + 1).isNull();
    } else if (Completo()) {
        fBOF = fEOF = true; // the loaded rows are the result: its ends are theirs
    } else {
        fBOF.debido = fEOF.debido = true;
    }
    const int filasVentana = m_ds->RecordCount();
    // With an initial block of 20, a key three rows from the end loads 3 rows. As there are rows
    // before it, the first or last window is loaded instead, if the key is in it.
    if (MyDataSource && MyDataSource->MyGrid &&
        filasVentana < NumRegistrosBloqueInicial.toInt() && !fBOF) {
        // A short window near the end: show a full window around the row instead.
        const QVariantList actual = ValoresClaveFila();
        if (ClaveEnBloque(QStringLiteral("first"), actual))
            First();
        else if (ClaveEnBloque(QStringLiteral("last"), actual))
            Last();
        // Raised immediately before the call, as every FindKey that gets past its first check
        // lowers it on leaving. The search then stays within the loaded rows.
        SegundoIntentoFindKey = true;
        return FindKey(actual);
    }
    if (!ResultadoCompleto())
        return true;
    First();
    SegundoIntentoFindKey = true;
    return FindKey(clave);
}

void TXOQTable::FindNearest(const QVariantList& valores)
{
    if (Eliminando || !fActive)
        return;
    QVariantList clave;
    try {
        // Surplus values are cut off first. A value its field refuses leaves the table where it
        // was.
        clave = ValoresClave(valores.mid(0, NombresCamposIndice.size()));
    } catch (const std::exception&) {
        return;
    }
    const TSentenciaVentana sql =
        ConstruirSQLVentana(QStringLiteral("findnearest"), clave, QStringLiteral("1"));
    TSqlResult filas = Ejecutar(sql);
    if (filas.rows.isEmpty()) {
        if (Eof())
            First();
        Last();
        return;
    }
    CargarBloque(std::move(filas), sql);
    m_ds->First();
    SondearExtremos();
    if (MyDataSource && MyDataSource->MyGrid) {
        // The key of the row found is kept, because First() and Last() below move away from it.
        const QVariantList actual = ValoresClaveFila();
        if (ClaveEnBloque(QStringLiteral("first"), actual)) {
            if (Bof())
                Next();
            First();
        } else {
            Last();
        }
        // Returns to the row found. This is an ordinary first attempt, so if the window just
        // loaded does not hold the row, the server is asked.
        FindKey(actual);
    }
}

// ---------------------------------------------------------------- locate

bool TXOQTable::Locate(const QString& campos, const QVariant& valores, TLocateOptions opciones)
{
    if (Eliminando)
        return false;
    const QStringList nombres = campos.split(QLatin1Char(';'));
    // One field takes the value as it comes; several expect a list in the order of the names.
    const QVariantList lista =
        nombres.size() == 1 ? QVariantList{valores} : valores.toList();
    // Exactly the index fields, in index order and in any case of letters, are left to FindKey,
    // which can use the window and the index.
    if (campos.compare(NombresCamposIndice.join(';'), Qt::CaseInsensitive) == 0 &&
        !NombresCamposIndice.isEmpty())
        return FindKey(lista);
    if (!fActive)
        return false;
    if (m_ds->Locate(campos, valores, opciones))
        return true;
    // The server search: every value is a bound parameter; null means IS NULL.
    QStringList condiciones;
    QVariantList parametros;
    for (int i = 0; i < nombres.size(); ++i) {
        QString nombre = nombres[i].trimmed();
        // A name with a blank has to be bracketed to be read as a single column.
        if (nombre.contains(QLatin1Char(' ')))
            nombre = "[" + nombre + "]";
        QVariant valor = lista.value(i);
        if (TField* f = m_ds->FindField(nombres[i].trimmed()); f && !valor.isNull())
            valor = f->Coerce(valor);
        if (valor.isNull()) {
            condiciones << "(" + nombre + " IS NULL)";
        } else if (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()) {
            // Posting stores empty texts instead of nulls, but older or foreign rows may hold
            // either, so an empty text finds both.
            condiciones << "(" + nombre + " IS NULL OR " + nombre + " = '')";
        } else {
            condiciones << "(" + nombre + " = ?)";
            parametros << valor;
        }
    }
    QString condicion = condiciones.join(" AND ");
    // Keeps the server search inside the range and the SQL filters; otherwise it could find a row
    // that the table does not show.
    const QString w = CalculaRangoFiltro();
    if (!w.isEmpty())
        condicion += " AND " + w;
    CargarIndiceSiHaceFalta();
    if (NombresCamposIndice.isEmpty())
        return false;
    const QString k = NombresCamposIndice.join(',');
    // Ordered by the index, so of several matching rows the first in table order is taken. Only
    // its key is read.
    TSqlResult filas = Ejecutar("SELECT TOP 1 " + k + " FROM " + fTableName + " WHERE " +
                                    condicion + " ORDER BY " + k,
                                parametros);
    if (filas.rows.isEmpty())
        return false;
    // The columns were selected in index order, so they are already the key that FindKey expects,
    // and it loads the window round that row.
    QVariantList clave;
    for (const QVariant& v : filas.rows.first())
        clave << v;
    return FindKey(clave);
}
