/*
 * Turns the routings chosen by a selection into header and line rows, and stores those rows in two
 * report tables. One run goes through Generar, which empties the per-run caches, loads the process
 * centres, queries the routings and, for each one kept, adds a header, its operation lines and
 * then its component lines. A single line counter passes through both line steps, so their order
 * fixes the numbering. The process centres have to be loaded before internal operations are
 * described or valued, because those steps only look them up in memory. Grabar is a separate,
 * later step that needs nothing from the object, just the finished rows.
 */
#include "production/masters/HojasRuta.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/CondicionesConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace
{
// The same array feeds both the table declaration and the column list used for writing, so its
// names have to match the keys that TCabeceraHojaRuta::Fila puts in its map. The two key columns
// come first.
const TColumnaTablaListado kCabeceraHojaRuta[] = {
    {"CodigoArticulo", "ftString", 30},   {"CodigoRuta", "ftString", 10},
    {"NumeroCopias", "ftSmallint", 0},    {"DescripcionArticulo", "ftString", 40},
    {"Descripcion", "ftString", 100},     {"Version", "ftString", 20},
    {"RealizadoPor", "ftInteger", 0},     {"NombreRealizadoPor", "ftString", 40},
    {"FechaRealizacion", "ftString", 10}, {"AprobadoPor", "ftInteger", 0},
    {"NombreAprobadoPor", "ftString", 40}, {"FechaAprobacion", "ftString", 10},
    {"Cantidad", "ftFloat", 0},           {"CodigoCliente", "ftInteger", 0}};

// Names here have to match the keys of TLineaHojaRuta::Fila. The first four columns are the ones
// named in the line key, in the same order.
const TColumnaTablaListado kLineasHojaRuta[] = {
    {"CodigoArticulo", "ftString", 30},      {"CodigoRuta", "ftString", 10},
    {"Linea", "ftSmallint", 0},              {"LineaMemo", "ftSmallint", 0},
    {"NumeroOperacion", "ftString", 6},      {"NumeroOperacionDescuento", "ftInteger", 0},
    {"NumeroOperacionBar", "ftString", 8},   {"CodigoProceso", "ftString", 8},
    {"Descripcion", "ftMemo", 10},           {"Cantidad", "ftFloat", 0},
    {"TiempoPreparacionPrev", "ftFloat", 0}, {"TiempoEjecucionPrev", "ftFloat", 0},
    {"ProduccionHoraPrev", "ftFloat", 0},    {"TipoOperacion", "ftString", 10},
    {"UnidadTiempo", "ftString", 10},        {"PorcentajeDefectuosas", "ftFloat", 0},
    {"CodigoGama", "ftMemo", 10},            {"ModalidadGama", "ftMemo", 10},
    {"CodigoUtillaje", "ftMemo", 10},        {"OperacionCronometrada", "ftString", 2},
    {"CodigoOperario", "ftSmallint", 0},     {"Valoracion", "ftFloat", 0},
    {"Observaciones", "ftMemo", 10},         {"DescuentoManual", "ftString", 2},
    {"CodigoOperacion", "ftString", 8},      {"TextoAviso", "ftMemo", 10}};

// DeclaracionLineas spells out the same four names as a literal, so a change to the key has to be
// made in both places.
const QString kClaveLineasHojaRuta = QStringLiteral("CodigoArticulo;CodigoRuta;Linea;LineaMemo");

// An empty optional becomes an invalid QVariant under a key that is still present in the map,
// whereas an empty text adds no key at all.
template <typename T> QVariant OpcionalHojaRuta(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// A text that is empty stays out of the row (its column left NULL, as the engine's own tables
// leave a column nobody filled).
void TextoHojaRuta(QVariantMap& m, const char* Nombre, const QString& Valor)
{
    if (!Valor.isEmpty())
        m.insert(QLatin1String(Nombre), Valor);
}

// Keeps "no value" apart from 0: a NULL, or the invalid QVariant that stands for a column the
// answer lacks, gives an empty optional, while a stored 0 stays 0.
std::optional<double> NumeroOpcionalHojaRuta(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? std::nullopt : std::optional<double>(v.toDouble());
}

std::optional<qint64> EnteroOpcionalHojaRuta(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// The position of each named column in an answer (-1: not there); the engines answer names in
// different cases.
template <size_t N> std::array<int, N> PosicionesHojaRuta(const TSqlResult& r, const char* const (&Nombres)[N])
{
    std::array<int, N> p;
    // The -1 doubles as the "not found yet" mark in the loop below, so when an answer repeats a
    // column name the first one wins.
    p.fill(-1);
    for (int c = 0; c < r.columns.size(); ++c)
        for (size_t i = 0; i < N; ++i)
            if (p[i] < 0 && r.columns[c].name.compare(QLatin1String(Nombres[i]), Qt::CaseInsensitive) == 0)
                p[i] = c;
    return p;
}
} // namespace

// Sql must already have a WHERE clause, since each piece starts with AND. Columna is placed in the
// statement's text, while the bounds are bound in the order of their question marks, so calls must
// append to Sql and Parametros in step. With "A" and "M" two conditions and two values are added;
// with "A" and "zzz" just the lower one of each.
void RangoHojaRuta(QString& Sql, QVariantList& Parametros, const QString& Columna, const QString& Desde,
                   const QString& Hasta)
{
    Sql += QStringLiteral(" AND %1 >= ?").arg(Columna);
    Parametros << (Desde.isNull() ? QStringLiteral("") : Desde);
    if (SinLimiteSuperiorTexto(Hasta))
        return;
    Sql += QStringLiteral(" AND %1 <= ?").arg(Columna);
    Parametros << (Hasta.isNull() ? QStringLiteral("") : Hasta);
}

QList<TOperacionHojaRuta> TOperacionHojaRuta::Leer(const TSqlResult& r)
{
    enum {
        cNumero, cProceso, cTipo, cDescripcion, cAmpliada, cUnidad, cCodigo, cGama, cUtillaje, cCronometrada, cAviso,
        cPreparacion, cEjecucion, cDefectuosas, cOperario, cPrecio
    };
    // These names follow the enum above one for one: cProceso is 1 and entry 1 is "CodigoProceso".
    // A new column has to go in at the same position in both, or every later field reads the wrong
    // column.
    static const char* const kNombres[] = {
        "NumeroOperacion", "CodigoProceso", "TipoOperacion", "Descripcion", "DescripcionAmpliada", "UnidadTiempo",
        "CodigoOperacion", "CodigoGama", "CodigoUtillaje", "OperacionCronometrada", "TextoAviso",
        "TiempoPreparacionPrev", "TiempoEjecucionPrev", "PorcentajeDefectuosas", "CodigoOperario", "Precio"};
    const auto p = PosicionesHojaRuta(r, kNombres);
    QList<TOperacionHojaRuta> l;
    l.reserve(r.rows.size());
    for (const auto& fila : r.rows) {
        // A column missing from the answer reads as an empty value instead of indexing the row
        // with -1. This lets one reader serve tables whose columns differ.
        const auto valor = [&](int i) { return p[i] < 0 ? QVariant() : fila[p[i]]; };
        const auto texto = [&](int i) { return p[i] < 0 ? QString() : fila[p[i]].toString(); };
        TOperacionHojaRuta o;
        // A NULL or missing number becomes 0 here, unlike the QVariant fields below, which keep
        // the difference.
        o.NumeroOperacion = valor(cNumero).toLongLong();
        o.CodigoProceso = texto(cProceso);
        o.TipoOperacion = texto(cTipo);
        o.Descripcion = texto(cDescripcion);
        o.DescripcionAmpliada = texto(cAmpliada);
        o.UnidadTiempo = texto(cUnidad);
        o.CodigoOperacion = texto(cCodigo);
        o.CodigoGama = texto(cGama);
        o.CodigoUtillaje = texto(cUtillaje);
        o.OperacionCronometrada = texto(cCronometrada);
        o.TextoAviso = texto(cAviso);
        o.TiempoPreparacionPrev = valor(cPreparacion);
        o.TiempoEjecucionPrev = valor(cEjecucion);
        o.PorcentajeDefectuosas = valor(cDefectuosas);
        o.CodigoOperario = valor(cOperario);
        o.Precio = valor(cPrecio);
        l << std::move(o);
    }
    return l;
}

// Builds the map that Grabar writes. The key, the copies and the quantity are always given, empty
// texts are left out, and the optional numbers go in as empty values.
QVariantMap TCabeceraHojaRuta::Fila() const
{
    QVariantMap m;
    m.insert(QStringLiteral("CodigoArticulo"), CodigoArticulo);
    m.insert(QStringLiteral("CodigoRuta"), CodigoRuta);
    m.insert(QStringLiteral("NumeroCopias"), NumeroCopias);
    TextoHojaRuta(m, "DescripcionArticulo", DescripcionArticulo);
    TextoHojaRuta(m, "Descripcion", Descripcion);
    TextoHojaRuta(m, "Version", Version);
    m.insert(QStringLiteral("RealizadoPor"), OpcionalHojaRuta(RealizadoPor));
    TextoHojaRuta(m, "NombreRealizadoPor", NombreRealizadoPor);
    TextoHojaRuta(m, "FechaRealizacion", FechaRealizacion);
    m.insert(QStringLiteral("AprobadoPor"), OpcionalHojaRuta(AprobadoPor));
    TextoHojaRuta(m, "NombreAprobadoPor", NombreAprobadoPor);
    TextoHojaRuta(m, "FechaAprobacion", FechaAprobacion);
    m.insert(QStringLiteral("Cantidad"), Cantidad);
    m.insert(QStringLiteral("CodigoCliente"), OpcionalHojaRuta(CodigoCliente));
    return m;
}

// Tipo has no column and is not written: in the stored table, a kind of line can be told only by
// which columns are filled.
QVariantMap TLineaHojaRuta::Fila() const
{
    QVariantMap m;
    m.insert(QStringLiteral("CodigoArticulo"), CodigoArticulo);
    m.insert(QStringLiteral("CodigoRuta"), CodigoRuta);
    m.insert(QStringLiteral("Linea"), Linea);
    m.insert(QStringLiteral("LineaMemo"), LineaMemo);
    TextoHojaRuta(m, "NumeroOperacion", NumeroOperacion);
    m.insert(QStringLiteral("NumeroOperacionDescuento"), OpcionalHojaRuta(NumeroOperacionDescuento));
    TextoHojaRuta(m, "NumeroOperacionBar", NumeroOperacionBar);
    TextoHojaRuta(m, "CodigoProceso", CodigoProceso);
    TextoHojaRuta(m, "Descripcion", Descripcion);
    m.insert(QStringLiteral("Cantidad"), OpcionalHojaRuta(Cantidad));
    m.insert(QStringLiteral("TiempoPreparacionPrev"), OpcionalHojaRuta(TiempoPreparacionPrev));
    m.insert(QStringLiteral("TiempoEjecucionPrev"), OpcionalHojaRuta(TiempoEjecucionPrev));
    m.insert(QStringLiteral("ProduccionHoraPrev"), OpcionalHojaRuta(ProduccionHoraPrev));
    TextoHojaRuta(m, "TipoOperacion", TipoOperacion);
    TextoHojaRuta(m, "UnidadTiempo", UnidadTiempo);
    m.insert(QStringLiteral("PorcentajeDefectuosas"), OpcionalHojaRuta(PorcentajeDefectuosas));
    TextoHojaRuta(m, "CodigoGama", CodigoGama);
    TextoHojaRuta(m, "ModalidadGama", ModalidadGama);
    TextoHojaRuta(m, "CodigoUtillaje", CodigoUtillaje);
    TextoHojaRuta(m, "OperacionCronometrada", OperacionCronometrada);
    m.insert(QStringLiteral("CodigoOperario"), OpcionalHojaRuta(CodigoOperario));
    m.insert(QStringLiteral("Valoracion"), OpcionalHojaRuta(Valoracion));
    TextoHojaRuta(m, "Observaciones", Observaciones);
    TextoHojaRuta(m, "DescuentoManual", DescuentoManual);
    TextoHojaRuta(m, "CodigoOperacion", CodigoOperacion);
    TextoHojaRuta(m, "TextoAviso", TextoAviso);
    return m;
}

// Keeps the connection by reference and the two modules as plain pointers without owning them, so
// all must outlive this object. Either pointer may be null: without Almacen average prices are 0,
// and without Modulo the group conditions and responsibility data are skipped.
THojasRuta::THojasRuta(TSqlConnection& Empresa, TMDAlmacen* Almacen, TModuloDatos* Modulo)
    : m_empresa(Empresa), m_almacen(Almacen), m_modulo(Modulo)
{
}

QString THojasRuta::DeclaracionCabecera()
{
    // The 2 equals the number of names in the key text, and those are the leading columns of the
    // array; the lines' declaration does the same with 4. Array order, count and key text have to
    // change together.
    return DeclaracionTablaListado("Tabla Temporal", kCabeceraHojaRuta, 2, "CodigoArticulo;CodigoRuta");
}

QString THojasRuta::DeclaracionLineas()
{
    return DeclaracionTablaListado("Tabla Temporal 1", kLineasHojaRuta, 4, "CodigoArticulo;CodigoRuta;Linea;LineaMemo");
}

QList<TColumnaLista> THojasRuta::ColumnasCabecera() { return ColumnasListaTabla(kCabeceraHojaRuta); }
QList<TColumnaLista> THojasRuta::ColumnasLineas() { return ColumnasListaTabla(kLineasHojaRuta); }
QString THojasRuta::IndiceLineas() { return kClaveLineasHojaRuta; }
// These two names are the header's key and also the start of the line key, which is what ties each
// line to its routing.
QString THojasRuta::CamposMaestros() { return QStringLiteral("CodigoArticulo;CodigoRuta"); }

// All rows are converted before anything is written. The header table goes first, and if it fails
// the && leaves the line table untouched, with Error set by the call that failed.
bool THojasRuta::Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                        const TFilasHojasRuta& Filas, QString& Error)
{
    QList<QVariantMap> cabeceras, lineas;
    for (const TCabeceraHojaRuta& c : Filas.Cabeceras)
        cabeceras << c.Fila();
    for (const TLineaHojaRuta& l : Filas.Lineas)
        lineas << l.Fila();
    return GrabarTablaListado(General, TablaCabecera, ColumnasCabecera(), cabeceras, Error) &&
           GrabarTablaListado(General, TablaLineas, ColumnasLineas(), lineas, Error);
}

// The stored time is pieces per hour when the unit is "P/Hora", and otherwise it is taken as hours
// per piece; the other figure is its inverse. 20 with "P/Hora" gives {0.05, 20}, and 0.25 with
// another unit gives {0.25, 4}. For a time of 0 the division is infinite and the default of 0
// replaces it.
std::pair<double, double> THojasRuta::Tiempos(const QString& UnidadTiempo, double TiempoEjecucion)
{
    const double inverso = NumeroValidoODefecto(1.0 / TiempoEjecucion, 0);
    if (UnidadTiempo == QLatin1String("P/Hora"))
        return {inverso, TiempoEjecucion};
    return {TiempoEjecucion, inverso};
}

// Each field is cut to its width from the left and then padded with blanks in front, so the text
// lines up in columns. Operation 10 becomes two blanks and "10", while 12345 would show as "1234".
// The unit is added at its full length.
QString THojasRuta::ObservacionesComponente(qint64 NumeroOperacion, double Cantidad, const QString& Unidad)
{
    const auto campo = [](const QString& t, int ancho) { return t.left(ancho).rightJustified(ancho, QLatin1Char(' ')); };
    return campo(QString::number(NumeroOperacion), 4) + QString(4, QLatin1Char(' ')) +
           campo(ValorATexto(Cantidad), 8) + Unidad;
}

// Loads the whole table at once, so that Proceso needs no statement per operation. The map is
// emptied first and stays empty if the statement fails.
bool THojasRuta::LeerProcesos(QString& Error)
{
    m_procesos.clear();
    const TSqlResult r = m_empresa.Execute(QStringLiteral("SELECT Codigo, Descripcion, TarifaCTS FROM PROCESO"));
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // Codes are stored in upper case to make the lookup ignore case. If two codes differ only in
    // case, the row read last replaces the other.
    for (const auto& f : r.rows)
        m_procesos.insert(f.value(0).toString().toUpper(),
                          TProceso{true, TextoValor(f.value(1)), NumeroValor(f.value(2))});
    return true;
}

// Always returns a usable reference: an unknown code gives a shared blank entry whose Existe is
// false, so callers test Existe. The reference points into m_procesos and must not be kept across
// a reload.
const THojasRuta::TProceso& THojasRuta::Proceso(const QString& Codigo) const
{
    static const TProceso kNinguno;
    const auto i = m_procesos.constFind(Codigo.toUpper());
    return i == m_procesos.constEnd() ? kNinguno : *i;
}

// Blanks around the code are ignored, so " 120 " looks up 120, while "A12" gives no name without
// running a statement.
std::optional<QString> THojasRuta::NombreProveedor(const QString& Codigo)
{
    // An external operation's centre holds a supplier code: read as a whole number, else none.
    bool ok = false;
    const qint64 codigo = Codigo.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const auto i = m_proveedores.constFind(codigo);
    if (i != m_proveedores.constEnd())
        return *i;
    const TSqlResult r = m_empresa.Execute(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"), {codigo});
    std::optional<QString> nombre;
    if (r.ok && !r.rows.isEmpty())
        nombre = TextoValor(r.rows[0].value(0));
    // Misses are remembered as well: an absent supplier or a failed statement is stored as empty,
    // and the code is not queried again during the run.
    m_proveedores.insert(codigo, nombre);
    return nombre;
}

// The operation's own text always has a line break between its two parts, even when the second is
// empty. When the name is asked for, "Interna" looks up a process centre and any other type is
// treated as external and looks up a supplier. If that lookup finds nothing the whole text is
// empty, own description included, and the column is then left out of the row.
QString THojasRuta::TextoOperacion(const TOperacionHojaRuta& o, bool DescripcionProceso)
{
    const QString propio = o.Descripcion + kCRLF + o.DescripcionAmpliada;
    if (!DescripcionProceso)
        return propio;
    if (o.TipoOperacion == QLatin1String("Interna")) {
        const TProceso& p = Proceso(o.CodigoProceso);
        return p.Existe ? p.Descripcion + kCRLF + propio : QString();
    }
    const std::optional<QString> proveedor = NombreProveedor(o.CodigoProceso);
    return proveedor ? *proveedor + kCRLF + propio : QString();
}

// CodigoGama holds one plan code per line, with any style of line end; blank lines are skipped.
// For three codes whose plans are "Visual", not found and "Documento", the result is "Visual", a
// line break and a further line break: the missing plan adds no line, the documentary one an empty
// line.
QString THojasRuta::ModalidadesGama(const QString& CodigoGama)
{
    QString t;
    for (const QString& linea : CodigoGama.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString codigo = linea.trimmed();
        if (codigo.isEmpty())
            continue;
        auto i = m_modalidades.constFind(codigo.toUpper());
        if (i == m_modalidades.constEnd()) {
            // The statement uses the code as written, while the cache key is in upper case, so
            // spellings that differ only in case share the first answer.
            const TSqlResult r =
                m_empresa.Execute(QStringLiteral("SELECT Modalidad FROM GCNTROL WHERE Codigo = ?"), {codigo});
            std::optional<QString> modalidad;
            if (r.ok && !r.rows.isEmpty())
                modalidad = TextoValor(r.rows[0].value(0));
            // Inserting may rearrange the hash and invalidate earlier iterators, so i is taken
            // from the insertion itself. A plan that was not found is cached as empty.
            i = m_modalidades.insert(codigo.toUpper(), modalidad);
        }
        if (!*i)
            continue;
        // A documentary plan keeps its place with an empty line.
        if (**i != QLatin1String("Documento"))
            t += **i;
        t += kCRLF;
    }
    return t;
}

// An operation that is not "Interna" is worth its stored price, whatever its times. An internal
// one is worth the centre's rate times preparation plus execution hours: a rate of 30, 0.5 hours
// of preparation and 20 "P/Hora" give 30 * (0.5 + 0.05) = 16.5. An unknown centre gives an empty
// value, not 0.
std::optional<double> THojasRuta::Valoracion(const TOperacionHojaRuta& o)
{
    if (o.TipoOperacion != QLatin1String("Interna"))
        return NumeroValor(o.Precio);
    const TProceso& p = Proceso(o.CodigoProceso);
    if (!p.Existe)
        return std::nullopt;
    double t = NumeroValor(o.TiempoEjecucionPrev);
    if (o.UnidadTiempo == QLatin1String("P/Hora"))
        t = 1.0 / t;
    // The check covers the whole sum, so a "P/Hora" time of 0, whose inverse is infinite, makes
    // the value 0 and the preparation time does not count either.
    return p.TarifaCTS * NumeroValidoODefecto(NumeroValor(o.TiempoPreparacionPrev) + t, 0);
}

// The price is asked once per article code and run, since the same component can appear in many
// routings.
double THojasRuta::PrecioMedio(const QString& Articulo)
{
    if (!m_almacen)
        return 0;
    const auto i = m_precios.constFind(Articulo);
    if (i != m_precios.constEnd())
        return *i;
    const double p = m_almacen->PrecioMedio(Articulo).ADouble();
    m_precios.insert(Articulo, p);
    return p;
}

// Looks up the record under the article and route joined by "|", such as "A1|10". The answer is
// read by position, so the indexes 0 to 5 below follow the order of the names in the request. If
// the answer is shorter, the remaining fields stay empty.
void THojasRuta::Responsabilidad(TCabeceraHojaRuta& c)
{
    if (!m_modulo)
        return;
    const QVariantList v = m_modulo->MirarRegistroResponsabilidad(
        QStringLiteral("RUTA"), c.CodigoArticulo + QLatin1Char('|') + c.CodigoRuta,
        QStringLiteral("RealizadoPor;FechaRealizacion;AprobadoPor;FechaAprobacion;NombreRealizadoPor;NombreAprobadoPor"));
    const auto texto = [&](int i) { return i < v.size() ? v[i].toString() : QString(); };
    // A date nobody wrote reads as the empty date: its column stays empty.
    const auto fecha = [&](int i) {
        const QString t = texto(i).left(10);
        return t == QLatin1String("30/12/1899") ? QString() : t;
    };
    // Empty or non-numeric text gives no value, so an unsigned routing shows an empty column and
    // not person 0.
    const auto entero = [&](int i) -> std::optional<qint64> {
        bool ok = false;
        const qint64 n = texto(i).toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    };
    c.RealizadoPor = entero(0);
    c.FechaRealizacion = fecha(1);
    c.AprobadoPor = entero(2);
    c.FechaAprobacion = fecha(3);
    c.NombreRealizadoPor = texto(4);
    c.NombreAprobadoPor = texto(5);
}

// Filas is emptied at the start and filled only by the final move, so a caller never sees a
// partial result after a cancellation or a failed statement.
bool THojasRuta::Generar(const TSeleccionHojasRuta& s, TFilasHojasRuta& Filas, QString& Error,
                         const std::function<bool()>& Cancelado)
{
    Filas = {};
    Error.clear();
    // The caches live in the object, so they are emptied here for a repeated run to read current
    // names, modalities and prices.
    m_proveedores.clear();
    m_modalidades.clear();
    m_precios.clear();
    if (!LeerProcesos(Error))
        return false;
    QString join, condicion;
    // Both texts stay empty when there is no module or no group is asked for. The join has to go
    // in before WHERE and the condition after it, which is why they are kept apart.
    if (m_modulo && !s.GruposAnalisis.isEmpty())
        m_modulo->AsignaCondicionesSQLGA(s.GruposAnalisis, QStringLiteral("ARTICULO=R.CodigoArticulo"), join,
                                         condicion);
    // The left join keeps routings whose article no longer exists; ArticuloExiste is NULL for
    // them. "WHERE 1 = 1" lets each later condition begin with AND whether or not others come
    // before it.
    QString sql = QStringLiteral("SELECT R.CodigoArticulo, R.CodigoRuta, R.Descripcion, R.Version, R.Situacion, "
                                 "AR.Codigo AS ArticuloExiste, AR.Descripcion AS DescripcionArticulo, AR.CodigoCliente "
                                 "FROM RUTA R LEFT JOIN ARTICULO AR ON AR.Codigo = R.CodigoArticulo") +
                  join + QStringLiteral(" WHERE 1 = 1");
    QVariantList p;
    RangoHojaRuta(sql, p, QStringLiteral("R.CodigoArticulo"), s.DesdeArticulo, s.HastaArticulo);
    RangoHojaRuta(sql, p, QStringLiteral("R.CodigoRuta"), s.DesdeRuta, s.HastaRuta);
    if (!condicion.isEmpty())
        sql += QStringLiteral(" AND ") + condicion;
    sql += QStringLiteral(" ORDER BY R.CodigoArticulo, R.CodigoRuta");
    const TSqlResult rutas = m_empresa.Execute(sql, p);
    if (!rutas.ok) {
        Error = rutas.error;
        return false;
    }
    // By position, as the statement lists them.
    enum { cArticulo, cRuta, cDescripcion, cVersion, cSituacion, cArticuloExiste, cDescripcionArticulo, cCliente };
    TFilasHojasRuta filas;
    for (const auto& r : rutas.rows) {
        if (Cancelado && Cancelado())
            return false;
        const QString situacion = r[cSituacion].toString();
        // A routing with no situation counts as being in force. The two options only exclude: with
        // both off, routings in any other situation are still listed.
        if (!s.EnVigor && (situacion == QLatin1String("En Vigor") || situacion.isEmpty()))
            continue;
        if (!s.Discontinuadas && situacion == QLatin1String("Discontinuada"))
            continue;
        TCabeceraHojaRuta c;
        c.CodigoArticulo = r[cArticulo].toString();
        c.CodigoRuta = r[cRuta].toString();
        // Calling an empty std::function throws, so the progress notice is sent only if a handler
        // is set. Routings filtered out above are not announced.
        if (Estado)
            Estado(QStringLiteral("Procesando Ruta ") + c.CodigoArticulo + QStringLiteral(" - ") + c.CodigoRuta);
        if (!r[cArticuloExiste].isNull() && r[cArticuloExiste].isValid()) {
            c.DescripcionArticulo = r[cDescripcionArticulo].toString();
            c.CodigoCliente = EnteroOpcionalHojaRuta(r[cCliente]);
        }
        c.Descripcion = r[cDescripcion].toString();
        c.Version = r[cVersion].toString();
        Responsabilidad(c);
        filas.Cabeceras << c;
        int linea = 1;
        if (!Operaciones(c.CodigoArticulo, c.CodigoRuta, s, linea, filas.Lineas, Error) ||
            !Componentes(c.CodigoArticulo, c.CodigoRuta, s, linea, filas.Lineas, Error))
            return false;
    }
    Filas = std::move(filas);
    return true;
}

// Fills everything except the article, the route and the line number, which the caller has to set.
// NumeroPrincipal is the number of the main operation, also when o is one of its alternatives.
TLineaHojaRuta THojasRuta::LineaOperacion(const TOperacionHojaRuta& o, bool Alternativa,
                                          const QString& NumeroPrincipal, const TSeleccionHojasRuta& s)
{
    TLineaHojaRuta l;
    l.Tipo = Alternativa ? TTipoLineaHojaRuta::Alternativa : TTipoLineaHojaRuta::Operacion;
    l.NumeroOperacion = Alternativa ? QStringLiteral("Alt") : NumeroPrincipal;
    // An alternative carries the main operation's number here: both operation 20 and its
    // alternatives get "*20*", though the latter show "Alt" as their number.
    l.NumeroOperacionBar = QLatin1Char('*') + NumeroPrincipal + QLatin1Char('*');
    l.CodigoProceso = o.CodigoProceso;
    l.Descripcion = TextoOperacion(o, s.DescripcionProceso);
    l.TiempoPreparacionPrev = NumeroOpcionalHojaRuta(o.TiempoPreparacionPrev);
    l.TipoOperacion = o.TipoOperacion;
    l.UnidadTiempo = o.UnidadTiempo;
    // The line always holds hours per piece, while UnidadTiempo keeps the stored unit. A "P/Hora"
    // line with a stored 20 therefore shows 0.05, and must not be converted again.
    const auto [horas, piezas] = Tiempos(l.UnidadTiempo, NumeroValor(o.TiempoEjecucionPrev));
    l.TiempoEjecucionPrev = horas;
    // Alternatives leave quantity, hourly output and operation code empty.
    if (!Alternativa) {
        l.Cantidad = 1;
        l.ProduccionHoraPrev = piezas;
        l.CodigoOperacion = o.CodigoOperacion;
    }
    l.PorcentajeDefectuosas = NumeroOpcionalHojaRuta(o.PorcentajeDefectuosas);
    l.CodigoGama = o.CodigoGama;
    l.ModalidadGama = ModalidadesGama(l.CodigoGama);
    l.CodigoUtillaje = o.CodigoUtillaje;
    l.OperacionCronometrada = o.OperacionCronometrada;
    l.CodigoOperario = EnteroOpcionalHojaRuta(o.CodigoOperario);
    l.TextoAviso = o.TextoAviso;
    // Works from the stored operation and not from l, because Valoracion does its own unit
    // conversion and l already holds the converted time.
    if (s.Valorado)
        l.Valoracion = Valoracion(o);
    return l;
}

// Appends each operation, its alternatives and a separator to Destino, moving the caller's counter
// on with every line.
bool THojasRuta::Operaciones(const QString& Articulo, const QString& Ruta, const TSeleccionHojasRuta& s, int& Linea,
                             QList<TLineaHojaRuta>& Destino, QString& Error)
{
    const TSqlResult ops = m_empresa.Execute(
        QStringLiteral("SELECT * FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ? ORDER BY NumeroOperacion"),
        {Articulo, Ruta});
    // Alternatives are read only if the operations were. Otherwise the failed answer is copied, so
    // the single test below handles both cases.
    const TSqlResult alts = ops.ok ? m_empresa.Execute(QStringLiteral("SELECT * FROM OPERALT WHERE CodigoArticulo = ? "
                                                                      "AND CodigoRuta = ? ORDER BY NumeroOperacion, Linea"),
                                                       {Articulo, Ruta})
                                   : ops;
    if (!ops.ok || !alts.ok) {
        Error = ops.ok ? alts.error : ops.error;
        return false;
    }
    // Groups the alternatives of the whole routing by operation number, which avoids a statement
    // per operation. Within a group they keep the order of the query, and one whose number matches
    // no operation gets no line.
    QHash<qint64, QList<TOperacionHojaRuta>> alternativas;
    for (TOperacionHojaRuta& a : TOperacionHojaRuta::Leer(alts))
        alternativas[a.NumeroOperacion] << std::move(a);
    // Takes the line by value, so a blank one can be passed for a separator: its default kind is
    // Separacion, and only the key and the number get filled in.
    const auto agregar = [&](TLineaHojaRuta l) {
        l.CodigoArticulo = Articulo;
        l.CodigoRuta = Ruta;
        l.Linea = Linea++;
        Destino << l;
    };
    for (const TOperacionHojaRuta& o : TOperacionHojaRuta::Leer(ops)) {
        const QString numero = QString::number(o.NumeroOperacion);
        agregar(LineaOperacion(o, false, numero, s));
        for (const TOperacionHojaRuta& a : alternativas.value(o.NumeroOperacion))
            agregar(LineaOperacion(a, true, numero, s));
        agregar({});
    }
    // One more separator closes the block, so a routing without operations still gets one line
    // before its materials.
    agregar({});
    return true;
}

// Must run after Operaciones on the same counter. The title is added once the statement has
// succeeded, even if the routing has no components.
bool THojasRuta::Componentes(const QString& Articulo, const QString& Ruta, const TSeleccionHojasRuta& s, int& Linea,
                             QList<TLineaHojaRuta>& Destino, QString& Error)
{
    const TSqlResult r = m_empresa.Execute(
        QStringLiteral("SELECT C.CodigoComponente, C.CodigoRutaComponente, C.Cantidad, C.NumeroOperacion, "
                       "C.DescuentoManual, AR.Codigo AS ArticuloExiste, AR.Descripcion AS DescripcionArticulo, "
                       "AR.UnidadMedida FROM COMPONEN C LEFT JOIN ARTICULO AR ON AR.Codigo = C.CodigoComponente "
                       "WHERE C.CodigoArticulo = ? AND C.CodigoRuta = ? ORDER BY C.NumeroSecuencia"),
        {Articulo, Ruta});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    TLineaHojaRuta titulo;
    titulo.Tipo = TTipoLineaHojaRuta::TituloMateriales;
    titulo.CodigoArticulo = Articulo;
    titulo.CodigoRuta = Ruta;
    titulo.Linea = Linea++;
    titulo.Descripcion = QStringLiteral("M A T E R I A L E S");
    titulo.Observaciones = QStringLiteral("N.Op. - Cantidad");
    Destino << titulo;
    // By position, as the statement lists them.
    enum { cComponente, cRutaComponente, cCantidad, cOperacion, cDescuento, cExiste, cDescripcion, cUnidad };
    for (const auto& c : r.rows) {
        TLineaHojaRuta l;
        l.Tipo = TTipoLineaHojaRuta::Componente;
        l.CodigoArticulo = Articulo;
        l.CodigoRuta = Ruta;
        l.Linea = Linea++;
        const QString componente = c[cComponente].toString();
        const bool existe = c[cExiste].isValid() && !c[cExiste].isNull();
        l.Descripcion = componente;
        const QString rutaComponente = c[cRutaComponente].toString();
        // The text grows by parts, two blanks apart, and a missing part adds nothing: code, route,
        // then the article's description, as in "T8  10  Tornillo". An article that does not exist
        // leaves the code and route, with no unit below.
        if (!rutaComponente.isEmpty())
            l.Descripcion += QStringLiteral("  ") + rutaComponente;
        if (existe)
            l.Descripcion += QStringLiteral("  ") + c[cDescripcion].toString();
        const QString unidad = existe ? c[cUnidad].toString() : QString();
        const double cantidad = NumeroValor(c[cCantidad]);
        l.Cantidad = cantidad;
        l.NumeroOperacionDescuento = EnteroOpcionalHojaRuta(c[cOperacion]);
        l.DescuentoManual = c[cDescuento].toString();
        if (s.Valorado) {
            const double precio = PrecioMedio(componente);
            // On a component line this column carries the average unit price, not a time. A
            // quantity of 4 at 2.5 gives a value of 10; when not valued, both columns stay empty.
            l.TiempoEjecucionPrev = precio;
            l.Valoracion = cantidad * precio;
        }
        // A NULL operation number prints as 0 in this text, while NumeroOperacionDescuento stays
        // empty for the same row.
        l.Observaciones = ObservacionesComponente(c[cOperacion].toLongLong(), cantidad, unidad);
        Destino << l;
    }
    return true;
}
