#include "platform/db/SqlListas.h"

#include "platform/db/SqlConnection.h"

#include <QDateTime>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// Rows per statement on PostgreSQL: a few megabytes of array text at most.
constexpr int kFilasPorArray = 5000;

// A null text is bound as NULL, as the statements of TSqlConnection::Execute bind it.
bool EsNulo(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull())
        return true;
    return v.isNull();
}

// The significant digits of a number's text ("-0.00125" has 3, "1.5e+20" 2, "120" 3: a whole
// number's trailing zeros are digits the text writes).
int CifrasSignificativas(const char* Desde, const char* Hasta)
{
    int cifras = 0;
    bool empezado = false;
    for (const char* p = Desde; p != Hasta && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9')
            continue;
        empezado = empezado || *p != '0';
        cifras += empezado;
    }
    return cifras;
}

// An array's text as it is written: the UTF-8 the server reads (no text in UTF-16 made first
// and converted as a whole afterwards), each piece put at the end of a buffer whose room is made
// ahead, so that a piece is a copy and not a call.
class TTextoArray
{
public:
    explicit TTextoArray(qsizetype Reserva) : m_a(std::max<qsizetype>(Reserva, 16), Qt::Uninitialized), m_p(m_a.data()) {}
    // Room for n bytes at the end; what is written there is kept by Avanzar.
    char* Sitio(qsizetype n)
    {
        if (m_a.size() - Usado() < n)
            Crecer(n);
        return m_p;
    }
    void Avanzar(char* Hasta) { m_p = Hasta; }
    void Bytes(const char* Desde, qsizetype n)
    {
        std::memcpy(Sitio(n), Desde, size_t(n));
        m_p += n;
    }
    TTextoArray& operator+=(char c)
    {
        *Sitio(1) = c;
        ++m_p;
        return *this;
    }
    TTextoArray& operator+=(const char* t)
    {
        Bytes(t, qsizetype(std::strlen(t)));
        return *this;
    }
    TTextoArray& operator+=(const QByteArray& t)
    {
        Bytes(t.constData(), t.size());
        return *this;
    }
    // A text in UTF-8, as QString::toUtf8 writes it.
    void Utf8(QStringView t)
    {
        QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        m_p = utf8.appendToBuffer(Sitio(utf8.requiredSpace(t.size())), t);
    }
    QByteArray Texto()
    {
        m_a.truncate(Usado());
        return std::move(m_a);
    }

    // The bytes written so far.
    qsizetype Usado() const { return m_p - m_a.constData(); }

private:
    void Crecer(qsizetype n)
    {
        const qsizetype usado = Usado();
        m_a.resize(std::max(m_a.size() * 2, usado + n));
        m_p = m_a.data() + usado;
    }
    QByteArray m_a;
    char* m_p;
};

// A whole number as digits, without a text of its own.
void AnadirEntero(TTextoArray& a, qlonglong x)
{
    char* p = a.Sitio(24);
    a.Avanzar(std::to_chars(p, p + 24, x).ptr);
}

// The shortest text that reads back as the double, as std::to_chars writes it: most amounts are
// whole hundredths under 10,000, written digit by digit (a fifth of the cost); the rest by to_chars.
// Such a double is the nearest to the decimal n/100, whose at most six digits no shorter decimal
// shares, and under 10,000 the fixed form is never longer than the scientific one.
char* TextoCorto(char* Texto, char* Fin, double x)
{
    if (x != 0 && std::fabs(x) < 10000) {
        const long long n = std::llround(x * 100);
        if (double(n) / 100 == x) {
            char* p = Texto;
            if (n < 0)
                *p++ = '-';
            const long long m = n < 0 ? -n : n;
            p = std::to_chars(p, Fin, m / 100).ptr;
            if (const int centesimas = int(m % 100); centesimas != 0) {
                *p++ = '.';
                *p++ = char('0' + centesimas / 10);
                if (centesimas % 10 != 0)
                    *p++ = char('0' + centesimas % 10);
            }
            return p;
        }
    }
    const auto [fin, error] = std::to_chars(Texto, Fin, x);
    return error == std::errc() ? fin : nullptr;
}

// A number for a decimal column, written as the server writes a double it turns into a decimal
// (its 15 significant digits, "%.15g"): the server reads the decimal from that text at once,
// instead of reading a double and writing and reading that text itself, and stores the same.
void AnadirDecimal(TTextoArray& a, double x)
{
    if (std::isnan(x)) {
        a += "NaN";
        return;
    }
    if (std::isinf(x)) {
        a += x < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // The shortest text that reads back as the double names the same decimal as its 15
    // significant digits when it has no more of them (the double is nearer to it than half a
    // step of the fifteenth digit), and costs a fraction of writing those digits: most amounts
    // are short.
    char* texto = a.Sitio(32);
    char* corto = TextoCorto(texto, texto + 32, x);
    if (corto && CifrasSignificativas(texto, corto) <= 15) {
        a.Avanzar(corto);
        return;
    }
    const auto [fin, error] = std::to_chars(texto, texto + 32, x, std::chars_format::general, 15);
    if (error == std::errc())
        a.Avanzar(fin);
    else
        a += QByteArray::number(x, 'g', 15);
}

// How a value is written: as an element of an array literal (texts quoted) or as a value of
// COPY's text form (texts bare, a tab, a newline, a carriage return and a backslash escaped; a
// null as \N).
enum class TForma { Array, Copia };

// A local date and time quoted as Qt::ISODateWithMs writes it ("2026-03-01T09:05:00.000"),
// digit by digit: Qt's own formatting was half the cost of building an array of dates. False,
// with nothing written, for any other (UTC, an offset or a zone, a year outside 0-9999): Qt writes it.
bool AnadirFechaHora(TTextoArray& a, const QDateTime& f, TForma Forma)
{
    const bool comillas = Forma == TForma::Array;
    if (f.timeSpec() != Qt::LocalTime || !f.isValid())
        return false;
    const QDate d = f.date();
    const QTime t = f.time();
    if (d.year() < 0 || d.year() > 9999)
        return false;
    char* p = a.Sitio(26);
    const auto cifras = [&p](int x, int n) {
        for (int i = n - 1; i >= 0; --i, x /= 10)
            p[i] = char('0' + x % 10);
        p += n;
    };
    if (comillas)
        *p++ = '"';
    cifras(d.year(), 4);
    *p++ = '-';
    cifras(d.month(), 2);
    *p++ = '-';
    cifras(d.day(), 2);
    *p++ = 'T';
    cifras(t.hour(), 2);
    *p++ = ':';
    cifras(t.minute(), 2);
    *p++ = ':';
    cifras(t.second(), 2);
    *p++ = '.';
    cifras(t.msec(), 3);
    if (comillas)
        *p++ = '"';
    a.Avanzar(p);
    return true;
}

// A number's value read in place for the kinds the lists mostly hold (each of a window's values
// is asked), through the variant's conversion for the others.
double Doble(const QVariant& v)
{
    return v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData()) : v.toDouble();
}

// A text as an array element: quoted, a backslash and a double quote escaped. As a COPY value:
// bare, a backslash and the characters that end a value or a row escaped.
void AnadirTexto(TTextoArray& a, const QString& t, TForma Forma)
{
    if (Forma == TForma::Copia) {
        // The stretches between the characters to escape are written as they are.
        const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
        const qsizetype n = t.size();
        qsizetype desde = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = p[i];
            if (u > u'\\' || (u > u'\r' && u != u'\\'))
                continue;
            const char e = u == u'\\' ? '\\' : u == u'\t' ? 't' : u == u'\n' ? 'n' : u == u'\r' ? 'r' : '\0';
            if (e == '\0')
                continue;
            a.Utf8(QStringView(p + desde, p + i));
            a += '\\';
            a += e;
            desde = i + 1;
        }
        a.Utf8(QStringView(p + desde, p + n));
        return;
    }
    a += '"';
    if (t.contains(QLatin1Char('\\')) || t.contains(QLatin1Char('"')))
        a.Utf8(QString(t).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")));
    else
        a.Utf8(t);
    a += '"';
}

void AnadirElemento(TTextoArray& a, const QVariant& v, bool Decimal, TForma Forma = TForma::Array)
{
    if (EsNulo(v)) {
        a += Forma == TForma::Array ? "NULL" : "\\N";
        return;
    }
    if (Decimal && NumeroLista(v)) {
        AnadirDecimal(a, Doble(v));
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest text that reads back as the same double: fewer digits for the server to
        // parse than a fixed 17, the same value.
        const double x = Doble(v);
        char* texto = a.Sitio(32);
        if (char* fin = TextoCorto(texto, texto + 32, x))
            a.Avanzar(fin);
        else
            a += QByteArray::number(x, 'g', 17);
        return;
    }
    case QMetaType::QString:
        AnadirTexto(a, *static_cast<const QString*>(v.constData()), Forma);
        return;
    case QMetaType::Int:
        AnadirEntero(a, *static_cast<const int*>(v.constData()));
        return;
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        AnadirEntero(a, v.toLongLong());
        return;
    case QMetaType::Bool:
        a += v.toBool() ? "true" : "false";
        return;
    default:
        break;
    }
    if (v.typeId() == QMetaType::QDateTime && AnadirFechaHora(a, v.toDateTime(), Forma))
        return;
    // Any other value as its text.
    AnadirTexto(a, v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                   : v.typeId() == QMetaType::QDate   ? v.toDate().toString(Qt::ISODate)
                                                      : v.toString(),
                Forma);
}

// The array literal of N values in UTF-8, Valor(i) giving each (Decimal: of a decimal column).
template <typename F> QByteArray ArrayTexto(int N, const F& Valor, bool Decimal = false)
{
    TTextoArray a(qsizetype(N) * 8 + 2);
    a += '{';
    for (int i = 0; i < N; ++i) {
        if (i)
            a += ',';
        AnadirElemento(a, Valor(i), Decimal);
    }
    a += '}';
    return a.Texto();
}

QByteArray ArrayDe(const TFilasLeidas& Filas, int Columna, int Desde, int Hasta, bool Decimal = false)
{
    return ArrayTexto(
        Hasta - Desde, [&](int i) -> const QVariant& { return Filas.Valor(Desde + i, Columna); }, Decimal);
}

// The rows of a list read in place (a short row's missing values are nulls).
TFilasLeidas Leidas(const TFilasLista& Filas)
{
    return {int(Filas.size()), [&Filas](int i, int k) -> const QVariant& {
                static const QVariant nulo;
                const QVariantList& fila = Filas[i];
                return k < fila.size() ? fila.at(k) : nulo;
            }};
}

QStringList Nombres(const QList<TColumnaLista>& Columnas)
{
    QStringList n;
    for (const TColumnaLista& c : Columnas)
        n << c.Nombre;
    return n;
}

// "unnest(?::text[], ?::float8[]) AS t(c0, c1)" over the columns.
QString Unnest(const QList<TColumnaLista>& Columnas)
{
    QStringList arrays, alias;
    for (int i = 0; i < Columnas.size(); ++i) {
        arrays << QStringLiteral("?::%1[]").arg(Columnas[i].TipoPostgres);
        alias << QStringLiteral("c%1").arg(i);
    }
    return QStringLiteral("unnest(%1) AS t(%2)").arg(arrays.join(QStringLiteral(", ")), alias.join(QStringLiteral(", ")));
}

// PostgreSQL: each slice of rows as one statement of one array per column (after the Previos
// values, bound first in every statement). The arrays go apart from the statement's text; with
// Previos, whose values the driver binds as their kinds ask, all go quoted into it.
bool PorArrays(TSqlConnection& c, const QString& Sql, const QList<TColumnaLista>& Columnas, const TFilasLeidas& Filas,
               QString* Error, const QVariantList& Previos = {})
{
    for (int desde = 0; desde < Filas.Filas; desde += kFilasPorArray) {
        const int hasta = std::min<int>(Filas.Filas, desde + kFilasPorArray);
        QList<QByteArray> arrays;
        for (int k = 0; k < Columnas.size(); ++k)
            arrays << ArrayDe(Filas, k, desde, hasta, Columnas[k].TipoPostgres == QLatin1String("numeric"));
        TSqlResult r;
        if (Previos.isEmpty()) {
            r = c.ExecuteNativeTexts(Sql, arrays);
        } else {
            QVariantList valores = Previos;
            for (const QByteArray& a : arrays)
                valores << QString::fromUtf8(a);
            r = c.ExecuteNative(Sql, valores);
        }
        if (!r.ok) {
            if (Error)
                *Error = r.error;
            return false;
        }
    }
    return true;
}

// PostgreSQL: the rows as one COPY, each value read by the server with its column's own type. Only
// for columns whose values it reads from the same text an array element of their kind gives
// ("float8" reads any value as a double first, which a COPY into a decimal column would not).
bool PorCopia(TSqlConnection& c, const QString& Tabla, const QList<TColumnaLista>& Columnas, const TFilasLeidas& Filas,
              QString* Error)
{
    std::vector<char> decimal;
    for (const TColumnaLista& k : Columnas)
        decimal.push_back(k.TipoPostgres == QLatin1String("numeric"));
    const int n = int(Columnas.size());
    int fila = 0;
    const auto siguiente = [&](QByteArray& bloque) {
        if (fila >= Filas.Filas)
            return false;
        TTextoArray a(kBytesBloqueCopia + kBytesBloqueCopia / 4);
        for (; fila < Filas.Filas && a.Usado() < kBytesBloqueCopia; ++fila)
            for (int k = 0; k < n; ++k) {
                AnadirElemento(a, Filas.Valor(fila, k), decimal[size_t(k)], TForma::Copia);
                a += k + 1 < n ? '\t' : '\n';
            }
        bloque = a.Texto();
        return true;
    };
    const TSqlResult r = c.ExecuteCopy(
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(Tabla, Nombres(Columnas).join(QStringLiteral(", "))), siguiente);
    if (!r.ok && Error)
        *Error = r.error;
    return r.ok;
}

bool PorCopiaPosible(const TSqlConnection& c, const QList<TColumnaLista>& Columnas, int Filas)
{
    return c.Engine() == TSqlEngine::PostgreSQL && Filas >= kFilasCopia && !Columnas.isEmpty() &&
           std::none_of(Columnas.cbegin(), Columnas.cend(),
                        [](const TColumnaLista& k) { return k.TipoPostgres == QLatin1String("float8"); });
}

// A value of a list as SQLite binds it: a null of any type as NULL.
QVariant ValorLista(const QVariant& v) { return EsNulo(v) ? QVariant() : v; }

// SQLite: one statement prepared once and run for each row.
bool PorFilas(TSqlConnection& c, const QString& Sql, int Columnas, const TFilasLeidas& Filas, QString* Error)
{
    const bool ok = c.ExecuteForRows(Sql, Columnas, Filas.Filas, [&](int i, QVariant* valores) {
        for (int k = 0; k < Columnas; ++k)
            valores[k] = ValorLista(Filas.Valor(i, k));
    });
    if (!ok && Error)
        *Error = c.LastError();
    return ok;
}
} // namespace

bool NumeroLista(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString MarcadoresLista(int N)
{
    QString m;
    m.reserve(N * 3);
    for (int i = 0; i < N; ++i)
        m += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return m;
}

TListaLigada ListaLigada(const TSqlConnection& Conexion, const QVariantList& Valores, const QString& TipoPostgres)
{
    if (Conexion.Engine() != TSqlEngine::PostgreSQL)
        return {QStringLiteral(" IN (") + MarcadoresLista(int(Valores.size())) + QLatin1Char(')'), Valores};
    // "type ARRAY" rather than "type[]": the statements are also translated, where brackets
    // quote a name.
    return {QStringLiteral(" = ANY(?::%1 ARRAY)").arg(TipoPostgres),
            {QString::fromUtf8(ArrayTexto(int(Valores.size()), [&](int i) -> const QVariant& { return Valores[i]; }))}};
}

TListaLigada ListaLigadaPorClave(const TSqlConnection& Conexion, const QVariantList& Valores,
                                 const QString& TipoPostgres)
{
    TListaLigada lista = ListaLigada(Conexion, Valores, TipoPostgres);
    if (Conexion.Engine() == TSqlEngine::PostgreSQL)
        lista.Condicion = QStringLiteral(" IN (SELECT unnest(?::%1 ARRAY))").arg(TipoPostgres);
    return lista;
}

QList<QVariantList> TrozosListaPorClave(const TSqlConnection& Conexion, const QVariantList& Valores)
{
    if (Conexion.Engine() != TSqlEngine::PostgreSQL)
        return TrozosLista(Valores);
    return Valores.isEmpty() ? QList<QVariantList>() : QList<QVariantList>{Valores};
}

TListaLigada ListaUnidaPorClave(const TSqlConnection& Conexion, const QString& Columna, const QVariantList& Valores,
                                const QString& TipoPostgres)
{
    TListaLigada lista = ListaLigada(Conexion, Valores, TipoPostgres);
    lista.Condicion = Conexion.Engine() == TSqlEngine::PostgreSQL
                          ? QStringLiteral(" INNER JOIN unnest(?::%1 ARRAY) AS Claves(v) ON Claves.v = %2")
                                .arg(TipoPostgres, Columna)
                          : QStringLiteral(" WHERE ") + Columna + lista.Condicion;
    return lista;
}

TTablaPorClaves TablaPorClaves(const TSqlConnection& Conexion, const QString& Tabla, const QString& Alias,
                               const QString& Clave, const QVariantList& Valores, const QString& TipoPostgres)
{
    const TListaLigada lista = ListaLigada(Conexion, Valores, TipoPostgres);
    if (Conexion.Engine() != TSqlEngine::PostgreSQL)
        return {Tabla + QStringLiteral(" ") + Alias, {},
                QStringLiteral(" AND ") + Alias + QLatin1Char('.') + Clave + lista.Condicion, lista.Valores};
    // A value listed twice reads its row once, as the IN condition does.
    const QString claves = Alias + QStringLiteral("_claves");
    return {QStringLiteral("(SELECT DISTINCT unnest(?::%1 ARRAY) AS v) AS %2 CROSS JOIN LATERAL (SELECT * FROM %3 "
                           "WHERE %4 = %2.v OFFSET 0) AS %5")
                .arg(TipoPostgres, claves, Tabla, Clave, Alias),
            lista.Valores,
            {},
            {}};
}

QString ArrayPostgres(const TFilasLista& Filas, int Columna)
{
    return QString::fromUtf8(ArrayDe(Leidas(Filas), Columna, 0, int(Filas.size())));
}

bool ActualizarDesdeLista(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Claves,
                          const QList<TColumnaLista>& Columnas, const TFilasLista& Filas, QString* Error,
                          const QList<TColumnaSiNula>& SiNulas)
{
    if (Filas.isEmpty() || Columnas.isEmpty())
        return true;
    const int n = int(Claves.size() + Columnas.size());
    QStringList sets, donde;
    QVariantList valoresSiNulas;
    for (const TColumnaSiNula& c : SiNulas)
        valoresSiNulas << c.Valor;
    if (Conexion.Engine() == TSqlEngine::PostgreSQL) {
        for (int i = 0; i < Columnas.size(); ++i)
            sets << QStringLiteral("%1 = t.c%2").arg(Columnas[i].Nombre).arg(Claves.size() + i);
        for (const TColumnaSiNula& c : SiNulas)
            sets << QStringLiteral("%1 = COALESCE(d.%1, ?)").arg(c.Nombre);
        for (int i = 0; i < Claves.size(); ++i)
            donde << QStringLiteral("d.%1 = t.c%2").arg(Claves[i].Nombre).arg(i);
        return PorArrays(Conexion,
                         QStringLiteral("UPDATE %1 AS d SET %2 FROM %3 WHERE %4")
                             .arg(Tabla, sets.join(QStringLiteral(", ")), Unnest(Claves + Columnas),
                                  donde.join(QStringLiteral(" AND "))),
                         Claves + Columnas, Leidas(Filas), Error, valoresSiNulas);
    }
    // The statement binds the columns' values first and the keys last: each row is bound turned
    // round, no turned copy of the list made.
    for (const TColumnaLista& c : Columnas)
        sets << c.Nombre + QStringLiteral(" = ?");
    for (const TColumnaSiNula& c : SiNulas)
        sets << QStringLiteral("%1 = COALESCE(%1, ?)").arg(c.Nombre);
    for (const TColumnaLista& c : Claves)
        donde << c.Nombre + QStringLiteral(" = ?");
    const int claves = int(Claves.size());
    const bool ok = Conexion.ExecuteForRows(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(Tabla, sets.join(QStringLiteral(", ")), donde.join(QStringLiteral(" AND "))),
        n + int(SiNulas.size()), int(Filas.size()), [&](int i, QVariant* valores) {
            const QVariantList& f = Filas[i];
            for (int k = claves; k < n; ++k)
                *valores++ = ValorLista(f.at(k));
            for (const QVariant& v : valoresSiNulas)
                *valores++ = ValorLista(v);
            for (int k = 0; k < claves; ++k)
                *valores++ = ValorLista(f.at(k));
        });
    if (!ok && Error)
        *Error = Conexion.LastError();
    return ok;
}

bool InsertarLista(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                   const TFilasLista& Filas, QString* Error)
{
    return InsertarLista(Conexion, Tabla, Columnas, Leidas(Filas), Error);
}

bool InsertarLista(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                   const TFilasLeidas& Filas, QString* Error)
{
    if (Filas.Filas == 0)
        return true;
    const QString columnas = Nombres(Columnas).join(QStringLiteral(", "));
    if (Conexion.Engine() == TSqlEngine::PostgreSQL)
        return PorArrays(Conexion,
                         QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM %3").arg(Tabla, columnas, Unnest(Columnas)),
                         Columnas, Filas, Error);
    return PorFilas(Conexion,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(Tabla, columnas, MarcadoresLista(int(Columnas.size()))),
                    int(Columnas.size()), Filas, Error);
}

bool InsertarClavesQueFaltan(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Claves,
                             const TFilasLista& Filas, QString* Error)
{
    if (Filas.isEmpty())
        return true;
    QStringList donde;
    if (Conexion.Engine() == TSqlEngine::PostgreSQL) {
        for (int i = 0; i < Claves.size(); ++i)
            donde << QStringLiteral("e.%1 = t.c%2").arg(Claves[i].Nombre).arg(i);
        return PorArrays(Conexion,
                         QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM %3 WHERE NOT EXISTS "
                                        "(SELECT 1 FROM %1 AS e WHERE %4)")
                             .arg(Tabla, Nombres(Claves).join(QStringLiteral(", ")), Unnest(Claves),
                                  donde.join(QStringLiteral(" AND "))),
                         Claves, Leidas(Filas), Error);
    }
    for (const TColumnaLista& c : Claves)
        donde << c.Nombre + QStringLiteral(" = ?");
    TFilasLista dobles;
    dobles.reserve(Filas.size());
    for (const QVariantList& f : Filas)
        dobles.append(f + f);
    const int n = int(Claves.size());
    return PorFilas(Conexion,
                    QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4)")
                        .arg(Tabla, Nombres(Claves).join(QStringLiteral(", ")), MarcadoresLista(n),
                             donde.join(QStringLiteral(" AND "))),
                    2 * n, Leidas(dobles), Error);
}

bool EnPuntoGuardado(TSqlConnection& Conexion, const QString& Nombre, const std::function<bool()>& Trabajo)
{
    const bool punto =
        Conexion.InTransaction() && Conexion.ExecuteNative(QStringLiteral("SAVEPOINT ") + Nombre).ok;
    const bool hecho = Trabajo();
    if (punto) {
        if (!hecho)
            Conexion.ExecuteNative(QStringLiteral("ROLLBACK TO SAVEPOINT ") + Nombre);
        Conexion.ExecuteNative(QStringLiteral("RELEASE SAVEPOINT ") + Nombre);
    }
    return hecho;
}

bool InsertarListaEntera(TSqlConnection& Conexion, const QString& Nombre, const QString& Tabla,
                         const QList<TColumnaLista>& Columnas, const TFilasLeidas& Filas, QString* Error)
{
    // On PostgreSQL the rows go as one COPY where its columns allow (any number of rows in one
    // statement, which the server writes in batches and need not plan), otherwise as a list.
    const bool copia = PorCopiaPosible(Conexion, Columnas, Filas.Filas);
    const auto insertar = [&] {
        if (Filas.Filas == 0)
            return true;
        return copia ? PorCopia(Conexion, Tabla, Columnas, Filas, Error)
                     : InsertarLista(Conexion, Tabla, Columnas, Filas, Error);
    };
    // The savepoint's own exchanges (it is set and released around the connection's statement
    // savepoint) are spared where the statement is undone alone anyway.
    const bool sola = Conexion.Engine() == TSqlEngine::PostgreSQL && (copia || Filas.Filas <= kFilasPorArray) &&
                      Conexion.StatementFailure() == TStatementFailure::Alone;
    if (sola)
        return insertar();
    return EnPuntoGuardado(Conexion, Nombre, insertar);
}
