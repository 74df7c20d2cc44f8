/*
 * Applies the active ERP promotions to a stored order and rewrites its lines and header in one
 * transaction. AplicarPromocionesPedido opens the transaction; Ejecutar loads the header into a
 * TEjecucion, Lineales and Globales change that working copy in memory, and Escribir stores it.
 * The sequence matters, because global thresholds are compared with the line amounts that the line
 * promotions leave. Refusals and database errors travel as exceptions and end as text in Error.
 * Filter answers per customer and article are cached in m_filtrados, which the public entry points
 * clear so that a new call reads current groups.
 */
#include "sales/orders/PromocionesPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// The width of CodigoPromocion on orders and their lines.
constexpr int kLongitudCodigosPromocion = 40;

// Quantities are doubles that have been through arithmetic, so 0.1 + 0.2 must still count as 0.3.
bool MismaCantidad(double a, double b) { return std::abs(a - b) < 1e-9; }

// Customer codes compare as numbers; a code that is no number never matches.
bool ComparaNumeros(const QString& a, const QString& b, int& r)
{
    bool okA = false, okB = false;
    const double x = a.trimmed().toDouble(&okA), y = b.trimmed().toDouble(&okB);
    if (!okA || !okB)
        return false;
    // Comparing as numbers makes "0042" equal to "42" and puts 9 before 10, which text order would
    // not.
    r = x < y ? -1 : (x > y ? 1 : 0);
    return true;
}

// Callers must check valido as well as the result: an unreadable numeric code returns 0, which
// alone would read as equal. Text codes compare case-sensitively, character by character, so "10"
// sorts before "9".
int ComparaCodigos(const QString& a, const QString& b, bool numerico, bool& valido)
{
    int r = 0;
    valido = numerico ? ComparaNumeros(a, b, r) : true;
    return numerico ? r : QString::compare(a.trimmed(), b.trimmed(), Qt::CaseSensitive);
}

// Builds the list stored in CodigoPromocion: an empty text and 12 give "12", and adding 7 gives
// "12+7".
QString Unir(const QString& codigos, int codigo)
{
    return codigos.isEmpty() ? QString::number(codigo) : codigos + QLatin1Char('+') + QString::number(codigo);
}

// Columns of LPEDIDO for the bound lists: name and PostgreSQL element type.
QList<TColumnaLista> ColumnasLinea(std::initializer_list<std::pair<const char*, const char*>> columnas)
{
    QList<TColumnaLista> r;
    for (const auto& [nombre, tipo] : columnas)
        r << TColumnaLista{QString::fromLatin1(nombre), QString::fromLatin1(tipo)};
    return r;
}

// AplicarPromocionesPedido catches this and rolls back; GetPromocionesLineales and
// GetPromocionesGlobales do not, so their direct callers receive the exception.
[[noreturn]] void FalloPromociones(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// A failed statement becomes an exception here, so callers can read rows without checking ok.
TSqlResult Consulta(TSqlConnection& c, const QString& sql, const QVariantList& valores)
{
    TSqlResult r = c.Execute(sql, valores);
    if (!r.ok)
        FalloPromociones(r.error);
    return r;
}


// Both date limits are inclusive and are bound to midnight of the day, so a promotion whose
// FechaFinal is stored as midnight still counts on its last day. The order by Codigo fixes the
// sequence in which cumulative line promotions are applied and settles ties in the later sorts.
const QString kSelectPromocion = QStringLiteral(
    "SELECT Codigo, Tipo, Comportamiento, EsPrecioNeto, CodigoArticuloRegalo, FechaInicio, CantidadX, CantidadY,"
    " Descuento, Precio, FiltroObjetivos, FiltroObjetos FROM PROMCION"
    " WHERE Situacion = 'Activa' AND Tipo = ? AND Origen = 'ERP' AND FechaInicio <= ? AND FechaFinal >= ?"
    " ORDER BY Codigo");
} // namespace

// Reads one "name=value" condition per text line: "Codigo=100..200" is a range, "Codigo=1,5,9" a
// list and "Codigo=7" a single code. A later Codigo line replaces an earlier one, while group
// conditions add up. Lines with other names are ignored.
TFiltroPromocion TFiltroPromocion::Leer(const QString& Texto)
{
    TFiltroPromocion f;
    for (const QString& linea : Texto.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        const int igual = linea.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it.
        if (igual <= 0)
            continue;
        const QString nombre = linea.left(igual).trimmed(), valor = linea.mid(igual + 1).trimmed();
        // A name without a value sets no condition, so "Codigo=" leaves the code filter as it was.
        if (valor.isEmpty())
            continue;
        const int puntos = valor.indexOf(QLatin1String(".."));
        if (nombre.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0) {
            f.Valores.clear();
            if (puntos >= 0) {
                f.Codigos = Rango;
                f.Desde = valor.left(puntos).trimmed();
                f.Hasta = valor.mid(puntos + 2).trimmed();
            } else if (valor.contains(QLatin1Char(','))) {
                f.Codigos = Lista;
                for (const QString& c : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    f.Valores << c.trimmed();
            } else {
                f.Codigos = Uno;
                f.Desde = f.Hasta = valor;
            }
        } else if (nombre.startsWith(QLatin1String("(GA)"), Qt::CaseInsensitive)) {
            // The four characters of "(GA)" are dropped and the part after the last dot is the
            // category: "(GA)Tabla.Familia" gives "Familia", and so does "(GA)Familia".
            const QString categoria = nombre.mid(4).section(QLatin1Char('.'), -1).trimmed();
            // A single value is stored as a range with equal ends, so AceptaGrupos needs only one
            // kind of test.
            if (puntos >= 0)
                f.Grupos << TGrupo{categoria, valor.left(puntos).trimmed(), valor.mid(puntos + 2).trimmed()};
            else
                f.Grupos << TGrupo{categoria, valor, valor};
        }
    }
    return f;
}

bool TFiltroPromocion::AceptaCodigo(const QString& Codigo, bool Numerico) const
{
    bool valido = true;
    switch (Codigos) {
    case Todos:
        return true;
    case Uno:
        // valido has to be read after the call that sets it; the left-to-right order of &&
        // guarantees that.
        return ComparaCodigos(Codigo, Desde, Numerico, valido) == 0 && valido;
    case Rango: {
        // Each end needs its own flag. With a shared one the second call would overwrite the
        // first, and an unreadable lower end, which compares as 0, would pass as reached.
        bool valido2 = true;
        return ComparaCodigos(Codigo, Desde, Numerico, valido) >= 0 && ComparaCodigos(Codigo, Hasta, Numerico, valido2) <= 0 &&
               valido && valido2;
    }
    // One equal value is enough; a list that ended up without values accepts no code.
    case Lista:
        for (const QString& c : Valores)
            if (ComparaCodigos(Codigo, c, Numerico, valido) == 0 && valido)
                return true;
        return false;
    }
    return false;
}

// Every condition must be met, each by at least one group of the record. With Familia A..C and
// Marca X, a record in Familia B and Marca X passes, but one in Familia B alone does not. Limits
// compare as text, so "10" lies between "1" and "2". Without conditions the answer is true.
bool TFiltroPromocion::AceptaGrupos(const QList<QPair<QString, QString>>& GruposDelRegistro) const
{
    for (const TGrupo& g : Grupos) {
        const bool cumple = std::any_of(GruposDelRegistro.begin(), GruposDelRegistro.end(), [&g](const auto& r) {
            return r.first.compare(g.Categoria, Qt::CaseInsensitive) == 0 && QString::compare(r.second, g.Desde) >= 0 &&
                   QString::compare(r.second, g.Hasta) <= 0;
        });
        if (!cumple)
            return false;
    }
    return true;
}

// An order line while the run works on it: the user line as read, or a line the run adds.
struct TPromocionesPedido::TLineaEjecucion
{
    int Original = 0; // its number before the run; 0 for a line the run adds
    QString Articulo, Descripcion, DescripcionAmpliada, Estado, Codigos;
    double Cantidad = 0, Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0;
    // Kept as QVariant so that a null rate on the user line is still null on the lines derived
    // from it, instead of turning into 0.
    QVariant PorcentajeIVA, PorcentajeRgo;
    TImporte Importe;
};

// What one run has read and decided about an order, passed by reference through its steps; none of
// it reaches the database before Escribir.
struct TPromocionesPedido::TEjecucion
{
    int Numero = 0;
    int Cliente = 0;
    int Moneda = 0;
    QDate Fecha;
    // Keeps the time of day for the added lines, while Fecha, without it, selects the promotions.
    QDateTime FechaPedido;
    double DtoEspecial = 0;
    // Stays false when no global promotion takes effect, and Escribir then leaves the header row
    // alone.
    bool CabeceraCambiada = false;
    QString CodigosCabecera;
    QList<TLineaEjecucion> Lineas; // in their final order
    // Number of the write step last announced to PuntoControl.
    int Sentencia = 0;
    // Line promotions already filtered per article code, so lines repeating an article are
    // evaluated once.
    QHash<QString, QList<TPromocion>> PorArticulo;
};

TPromocionesPedido::TPromocionesPedido(TXOQDatabase* Database, TMDAlmacen& Almacen)
    : m_db(Database)
    , m_almacen(Almacen)
{
}

TSqlConnection& TPromocionesPedido::Conexion() { return m_db->Conexion(); }

// Fields are read by position, so the indexes here and the column list of kSelectPromocion must
// change together. A null number becomes 0, which the later steps treat as not set.
QList<TPromocion> TPromocionesPedido::Leer(const QString& Tipo, const QDate& Fecha)
{
    const QDateTime dia(Fecha, QTime(0, 0));
    const TSqlResult r = Consulta(Conexion(), kSelectPromocion, {Tipo, dia, dia});
    QList<TPromocion> promociones;
    for (const auto& f : r.rows) {
        TPromocion p;
        p.Codigo = f[0].toInt();
        p.Tipo = f[1].toString().trimmed();
        p.Comportamiento = f[2].toString().trimmed();
        p.EsPrecioNeto = f[3].toString().trimmed();
        p.CodigoArticuloRegalo = f[4].toString().trimmed();
        p.FechaInicio = f[5].toDateTime().date();
        p.CantidadX = f[6].toDouble();
        p.CantidadY = f[7].toDouble();
        p.Descuento = f[8].toDouble();
        p.Precio = f[9].toDouble();
        p.Clientes = TFiltroPromocion::Leer(f[10].toString());
        p.Articulos = TFiltroPromocion::Leer(f[11].toString());
        promociones << p;
    }
    return promociones;
}

// A filter that is not empty takes only records of its table that meet its codes and groups.
bool TPromocionesPedido::Acepta(const TFiltroPromocion& Filtro, const QString& Tabla, const QString& Codigo)
{
    if (Filtro.Vacio())
        return true;
    // The code test comes first because it needs no query. Customer codes compare as numbers,
    // article codes as text.
    if (!Filtro.AceptaCodigo(Codigo, Tabla == QLatin1String("CLIENTE")))
        return false;
    const TRegistroFiltrado& r = Filtrado(Tabla, Codigo);
    // A code can lie inside the filter's range and still be refused because its table holds no
    // such record.
    return r.Existe && Filtro.AceptaGrupos(r.Grupos);
}

// Read once per run for all the promotions that filter on the record.
const TPromocionesPedido::TRegistroFiltrado& TPromocionesPedido::Filtrado(const QString& Tabla, const QString& Codigo)
{
    // The control character keeps table and code apart, so that two different pairs cannot join
    // into the same key.
    const QString clave = Tabla + QLatin1Char('\x1f') + Codigo;
    const auto visto = m_filtrados.constFind(clave);
    if (visto != m_filtrados.constEnd())
        return *visto;
    TRegistroFiltrado r;
    const bool esCliente = Tabla == QLatin1String("CLIENTE");
    // A table name cannot be a bound parameter, so it is joined into the statement; the callers
    // here pass only the literals CLIENTE and ARTICULO. The code is bound as a number for CLIENTE
    // and as text otherwise.
    const TSqlResult existe = Consulta(Conexion(), "SELECT COUNT(*) FROM " + Tabla + " WHERE Codigo = ?",
                                       {esCliente ? QVariant(Codigo.toLongLong()) : QVariant(Codigo)});
    r.Existe = existe.rows.value(0).value(0).toInt() > 0;
    const TSqlResult grupos = Consulta(Conexion(),
                                       QStringLiteral("SELECT G.CategoriaGrupo, G.Codigo FROM GRANTAB T JOIN GRANALIS G"
                                                      " ON T.GrupoAnalisis = G.Codigo WHERE T.NombreTabla = ? AND T.ClaveTabla = ?"),
                                       {Tabla, Codigo});
    for (const auto& f : grupos.rows)
        r.Grupos << qMakePair(f[0].toString().trimmed(), f[1].toString().trimmed());
    // The reference points into the cache and may not outlast the next insertion or clear; Acepta
    // uses it at once.
    return *m_filtrados.insert(clave, r);
}

// Keeps the incoming order. With an empty Articulo only the customer filters are tested, which
// lets Lineales narrow the list by customer once and by article later.
QList<TPromocion> TPromocionesPedido::Filtrar(const QList<TPromocion>& Promociones, int Cliente, const QString& Articulo)
{
    QList<TPromocion> r;
    for (const TPromocion& p : Promociones)
        if (Acepta(p.Clientes, QStringLiteral("CLIENTE"), QString::number(Cliente)) &&
            (Articulo.isEmpty() || Acepta(p.Articulos, QStringLiteral("ARTICULO"), Articulo)))
            r << p;
    return r;
}

QList<TPromocion> TPromocionesPedido::GetPromocionesLineales(int CodigoCliente, const QString& CodigoArticulo,
                                                            const QDate& Fecha)
{
    if (CodigoCliente == 0)
        return {};
    m_filtrados.clear();
    return Filtrar(Leer(QStringLiteral("Lineal"), Fecha), CodigoCliente, CodigoArticulo);
}

// Returns either a single non-cumulative promotion or all the cumulative ones that accept the
// customer. Amount thresholds are not tested here; Globales does that.
QList<TPromocion> TPromocionesPedido::GetPromocionesGlobales(int CodigoCliente, const QDate& Fecha)
{
    if (CodigoCliente == 0)
        return {};
    m_filtrados.clear();
    QList<TPromocion> todas;
    for (const TPromocion& p : Leer(QStringLiteral("Global"), Fecha))
        if (Acepta(p.Clientes, QStringLiteral("CLIENTE"), QString::number(CodigoCliente)))
            todas << p;
    const TPromocion* elegida = nullptr;
    // The latest start date wins: of two starting in March and June, the June one. The strict
    // comparison keeps the first in query order when dates are equal.
    for (const TPromocion& p : todas)
        if (p.NoAcumulable() && (!elegida || p.FechaInicio > elegida->FechaInicio))
            elegida = &p;
    if (elegida)
        return {*elegida};
    // Promotions with a CantidadY come first, then by number compared as text, so 10 precedes 9.
    // Globales applies them and joins their codes in this order.
    std::stable_sort(todas.begin(), todas.end(), [](const TPromocion& a, const TPromocion& b) {
        const bool unidadesA = a.CantidadY > 0, unidadesB = b.CantidadY > 0;
        if (unidadesA != unidadesB)
            return unidadesA;
        return QString::compare(QString::number(a.Codigo), QString::number(b.Codigo), Qt::CaseInsensitive) < 0;
    });
    return todas;
}

namespace
{
// Whether a line promotion's quantity condition holds for the line's quantity.
bool CondicionPromocion(const TPromocion& p, double cantidad)
{
    // Equal quantities ask for exactly that amount: with 6 and 6, a line of 6 qualifies and a line
    // of 12 does not. Otherwise CantidadX is a minimum.
    if (MismaCantidad(p.CantidadX, p.CantidadY))
        return MismaCantidad(cantidad, p.CantidadX);
    return p.CantidadX <= cantidad + 1e-9;
}

// The promotions a line takes: one non-cumulative promotion when the line has any (the
// largest threshold that the quantity reaches), else every cumulative one whose condition holds.
QList<TPromocion> PromocionesDeLaLinea(QList<TPromocion> promociones, double cantidad)
{
    // One non-cumulative candidate excludes the cumulative ones even if its own threshold is not
    // reached: with a non-cumulative from 100, a cumulative from 5 and a quantity of 10, the line
    // takes none.
    const bool hayNoAcumulables =
        std::any_of(promociones.begin(), promociones.end(), [](const TPromocion& p) { return p.NoAcumulable(); });
    if (!hayNoAcumulables) {
        QList<TPromocion> r;
        for (const TPromocion& p : promociones)
            if (CondicionPromocion(p, cantidad))
                r << p;
        return r;
    }
    // Largest threshold first, so the first that fits is the right one: with 100, 50 and 10 and a
    // quantity of 60, 100 fails and 50 is taken.
    std::stable_sort(promociones.begin(), promociones.end(),
                     [](const TPromocion& a, const TPromocion& b) { return a.CantidadX > b.CantidadX; });
    for (const TPromocion& p : promociones)
        if (p.NoAcumulable() && p.CantidadX <= cantidad + 1e-9 && CondicionPromocion(p, cantidad))
            return {p};
    return {};
}
} // namespace

bool TPromocionesPedido::AplicarPromocionesPedido(int NumeroRegistro)
{
    Error.clear();
    m_filtrados.clear();
    // Opened before the order is read, so reading and writing belong to the same unit of work.
    TTransaccion transaccion(m_db);
    TEjecucion e;
    e.Numero = NumeroRegistro;
    try {
        if (!Ejecutar(e))
            return transaccion.Fallar();
    } catch (const std::exception& x) {
        Error = QString::fromStdString(x.what());
        return transaccion.Fallar();
    }
    return transaccion.Confirmar();
}

// Must be called again after each change of quantity, price or discount, since a line's Importe
// does not follow those fields by itself.
TImporte TPromocionesPedido::Importe(const TEjecucion& e, const TLineaEjecucion& l)
{
    return m_almacen.CalculaImporteLinea(l.Cantidad, l.Precio, l.Dto1, l.Dto2, l.Dto3, e.Moneda);
}

// A gift line of one unit at no price: after the line it comes from, with that line's state and
// rates, or a pending line of the order.
TPromocionesPedido::TLineaEjecucion TPromocionesPedido::LineaRegalo(const QString& Articulo,
                                                                      const TLineaEjecucion* Origen)
{
    TLineaEjecucion r;
    r.Articulo = Articulo;
    const TSqlResult a = Consulta(Conexion(), QStringLiteral("SELECT Descripcion, DescripcionAmpliada FROM ARTICULO WHERE Codigo = ?"),
                                  {Articulo});
    // value() yields an empty default when the article is not found, so the gift line then simply
    // has no description.
    r.Descripcion = a.rows.value(0).value(0).toString();
    r.DescripcionAmpliada = a.rows.value(0).value(1).toString();
    r.Cantidad = 1;
    r.Estado = Origen ? Origen->Estado : QStringLiteral("Pendiente");
    if (Origen) {
        r.PorcentajeIVA = Origen->PorcentajeIVA;
        r.PorcentajeRgo = Origen->PorcentajeRgo;
    }
    return r;
}

bool TPromocionesPedido::Ejecutar(TEjecucion& e)
{
    TSqlConnection& c = Conexion();
    const TSqlResult cab = Consulta(
        c, QStringLiteral("SELECT Fecha, CodigoCliente, CodigoMoneda, DtoEspecial, CodigoPromocion FROM PEDIDO WHERE NumeroRegistro = ?"),
        {e.Numero});
    // A missing order, or below one without a customer, is refused before anything is written.
    if (cab.rows.isEmpty())
        FalloPromociones(QStringLiteral("No existe el pedido %1").arg(e.Numero));
    const auto& h = cab.rows[0];
    e.FechaPedido = h[0].toDateTime();
    e.Fecha = e.FechaPedido.date();
    e.Cliente = h[1].toInt();
    e.Moneda = h[2].toInt();
    e.DtoEspecial = h[3].toDouble();
    e.CodigosCabecera = h[4].toString().trimmed();
    if (e.Cliente == 0)
        FalloPromociones(QStringLiteral("El pedido %1 no tiene cliente").arg(e.Numero));

    Lineales(e);
    Globales(e);
    Escribir(e);
    return true;
}

// Line promotions on every user line, in line order; the lines they add follow their line.
void TPromocionesPedido::Lineales(TEjecucion& e)
{
    // Only lines numbered from 1 to kPrimeraLineaGenerada - 1 take part; the others are neither
    // read here nor renumbered by Escribir.
    const TSqlResult lineas = Consulta(
        Conexion(),
        QStringLiteral("SELECT Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, Estado, Cantidad, Precio, Dto1, Dto2,"
                       " Dto3, PorcentajeIVA, PorcentajeRgo, Importe, CodigoPromocion FROM LPEDIDO"
                       " WHERE NumeroRegistro = ? AND Linea > 0 AND Linea < ? ORDER BY Linea"),
        {e.Numero, kPrimeraLineaGenerada});
    const QList<TPromocion> lineales =
        Filtrar(Leer(QStringLiteral("Lineal"), e.Fecha), e.Cliente, QString());

    for (const auto& f : lineas.rows) {
        TLineaEjecucion l;
        l.Original = f[0].toInt();
        l.Articulo = f[1].toString().trimmed();
        l.Descripcion = f[2].toString();
        l.DescripcionAmpliada = f[3].toString();
        l.Estado = f[4].toString();
        l.Cantidad = f[5].toDouble();
        l.Precio = f[6].toDouble();
        l.Dto1 = f[7].toDouble();
        l.Dto2 = f[8].toDouble();
        l.Dto3 = f[9].toDouble();
        l.PorcentajeIVA = f[10];
        l.PorcentajeRgo = f[11];
        l.Importe = TImporte::DeVariant(f[12]);
        l.Codigos = f[13].toString().trimmed();
        if (!e.PorArticulo.contains(l.Articulo))
            e.PorArticulo.insert(l.Articulo, l.Articulo.isEmpty() ? lineales : Filtrar(lineales, e.Cliente, l.Articulo));
        QList<TLineaEjecucion> nuevas;
        // Each promotion works on the line as the earlier ones left it.
        for (const TPromocion& p : PromocionesDeLaLinea(e.PorArticulo.value(l.Articulo), l.Cantidad)) {
            // First of four exclusive cases: units given out of the line, a discount, a price, a
            // gift article. The first that fits decides, so a promotion with both a discount and a
            // price acts as a discount here.
            if (p.CantidadY > 0 && !MismaCantidad(p.CantidadY, p.CantidadX)) {
                if (p.CantidadX <= 0)
                    continue; // no quantity to count the free units by
                // Counts the complete groups: with CantidadX 10, CantidadY 2 and a line of 25,
                // veces is 2 and 4 units are given. The minimum of one matters when an earlier
                // promotion has lowered the quantity since the condition was checked.
                const double veces = std::max(1.0, std::floor(l.Cantidad / p.CantidadX + 1e-9));
                TLineaEjecucion dada = l;
                // Zero marks the copy as a row to insert; the promotion's code stays on the user
                // line only.
                dada.Original = 0;
                dada.Codigos.clear();
                dada.Cantidad = p.CantidadY * veces;
                // With a discount the given units keep the line's price and have their Dto3
                // replaced; without one they take the promotion's price, which is 0 for free
                // units.
                if (p.Descuento != 0) {
                    dada.Dto3 = p.Descuento;
                } else {
                    dada.Precio = p.Precio;
                }
                dada.Importe = Importe(e, dada);
                // The given units are split off, not added: a line of 25 that gives 4 keeps 21.
                l.Cantidad -= dada.Cantidad;
                l.Codigos = Unir(l.Codigos, p.Codigo);
                l.Importe = Importe(e, l);
                nuevas << dada;
            } else if (p.Descuento > 0) {
                l.Codigos = Unir(l.Codigos, p.Codigo);
                // Adds to the existing discount, 5 plus 10 giving 15, unlike the given units
                // above.
                l.Dto3 += p.Descuento;
                l.Importe = Importe(e, l);
            } else if (p.Precio > 0) {
                l.Codigos = Unir(l.Codigos, p.Codigo);
                l.Precio = p.Precio;
                // A net price also clears discounts that earlier promotions put on the line; a
                // price that is not net keeps them.
                if (p.EsPrecioNeto == QLatin1String("SI"))
                    l.Dto1 = l.Dto2 = l.Dto3 = 0;
                l.Importe = Importe(e, l);
            } else if (!p.CodigoArticuloRegalo.isEmpty()) {
                l.Codigos = Unir(l.Codigos, p.Codigo);
                nuevas << LineaRegalo(p.CodigoArticuloRegalo, &l);
            }
        }
        // The position in this list becomes the final line number, so the added lines have to be
        // appended right after their own.
        e.Lineas << l << nuevas;
    }

}

// Global promotions, on the line amounts as the line promotions left them.
void TPromocionesPedido::Globales(TEjecucion& e)
{
    TImporte suma;
    for (const TLineaEjecucion& l : e.Lineas)
        suma += l.Importe;
    QString codigosLeidos = e.CodigosCabecera;
    for (const TPromocion& p : GetPromocionesGlobales(e.Cliente, e.Fecha)) {
        codigosLeidos = Unir(codigosLeidos, p.Codigo);
        // For global promotions CantidadX is an amount, not units: with a threshold of 500, a sum
        // of 499.99 is not enough.
        if (p.CantidadX > suma.ADouble() + 1e-9)
            continue;
        if (p.Descuento != 0) {
            // On a header discount of 3, a promotion of 5 gives 5 if non-cumulative and 8 if
            // cumulative.
            e.DtoEspecial = p.NoAcumulable() ? p.Descuento : e.DtoEspecial + p.Descuento;
        } else if (!p.CodigoArticuloRegalo.isEmpty()) {
            // Without a source line the gift goes to the end of the order as "Pendiente", with its
            // rates unset.
            e.Lineas << LineaRegalo(p.CodigoArticuloRegalo, nullptr);
        } else {
            continue;
        }
        e.CodigosCabecera = codigosLeidos;
        e.CabeceraCambiada = true;
    }

}

// The order as the run left it, in four statements: the user lines step aside, take their final
// numbers and values, the added lines are inserted, the header is updated.
void TPromocionesPedido::Escribir(TEjecucion& e)
{
    TSqlConnection& c = Conexion();
    // Final numbers run from 1 to the size of the list and must stay below kPrimeraLineaGenerada,
    // where rows this run does not touch may stand. This and the width checks come before the
    // first write.
    if (e.Lineas.size() >= kPrimeraLineaGenerada)
        FalloPromociones(QStringLiteral("El pedido %1 tendría más de %2 líneas").arg(e.Numero).arg(kPrimeraLineaGenerada - 1));
    for (const TLineaEjecucion& l : e.Lineas)
        if (l.Codigos.size() > kLongitudCodigosPromocion)
            FalloPromociones(QStringLiteral("Los códigos de promoción de la línea no caben: %1").arg(l.Codigos));
    if (e.CodigosCabecera.size() > kLongitudCodigosPromocion)
        FalloPromociones(QStringLiteral("Los códigos de promoción del pedido no caben: %1").arg(e.CodigosCabecera));

    // Negative numbers free 1, 2, 3 ... for every line in one statement.
    auto antes = [this, &e]() {
        // Counts even without a PuntoControl. A std::exception thrown from it reaches
        // AplicarPromocionesPedido, which undoes the steps already written.
        ++e.Sentencia;
        if (PuntoControl)
            PuntoControl(e.Sentencia);
    };
    antes();
    Consulta(c, QStringLiteral("UPDATE LPEDIDO SET Linea = -Linea WHERE NumeroRegistro = ? AND Linea > 0 AND Linea < ?"),
             {e.Numero, kPrimeraLineaGenerada});
    TFilasLista existentes, anadidas;
    for (int i = 0; i < e.Lineas.size(); ++i) {
        const TLineaEjecucion& l = e.Lineas[i];
        const QVariant codigos = l.Codigos.isEmpty() ? QVariant() : QVariant(l.Codigos);
        if (l.Original != 0)
            existentes << QVariantList{e.Numero, -l.Original, i + 1, l.Cantidad, l.Precio, l.Dto1, l.Dto2, l.Dto3,
                                       l.Importe.ADouble(), codigos};
        else
            anadidas << QVariantList{e.Numero, i + 1, e.FechaPedido, e.Cliente, l.Articulo, l.Descripcion,
                                     l.DescripcionAmpliada, l.Cantidad, l.Precio, l.Dto1, l.Dto2, l.Dto3,
                                     l.Importe.ADouble(), l.PorcentajeIVA, l.PorcentajeRgo, l.Estado};
    }
    QString error;
    antes();
    const QList<TColumnaLista> claves = ColumnasLinea({{"NumeroRegistro", "integer"}, {"Linea", "integer"}});
    const QList<TColumnaLista> importes = ColumnasLinea({{"Cantidad", "float8"}, {"Precio", "float8"}, {"Dto1", "float8"},
                                                         {"Dto2", "float8"}, {"Dto3", "float8"}, {"Importe", "float8"}});
    // Linea appears twice on purpose: among the keys it is the negated old number, among the
    // values the final one. The column order must match the values collected in existentes.
    if (!ActualizarDesdeLista(c, QStringLiteral("LPEDIDO"), claves,
                              ColumnasLinea({{"Linea", "integer"}}) + importes + ColumnasLinea({{"CodigoPromocion", "text"}}),
                              existentes, &error))
        FalloPromociones(error);
    antes();
    const QList<TColumnaLista> descripcion =
        ColumnasLinea({{"Fecha", "timestamp"}, {"CodigoCliente", "integer"}, {"CodigoArticulo", "text"},
                       {"Descripcion", "text"}, {"DescripcionAmpliada", "text"}});
    const QList<TColumnaLista> tasas =
        ColumnasLinea({{"PorcentajeIVA", "float8"}, {"PorcentajeRgo", "float8"}, {"Estado", "text"}});
    // Runs after the renumbering, which has left the gaps these rows fill. The columns must follow
    // the order of the values in anadidas.
    if (!InsertarLista(c, QStringLiteral("LPEDIDO"), claves + descripcion + importes + tasas, anadidas, &error))
        FalloPromociones(error);
    antes();
    // Both fields are written together from the working copy, so the header's discount and the
    // promotion codes recorded with it change in one statement.
    if (e.CabeceraCambiada)
        Consulta(c, QStringLiteral("UPDATE PEDIDO SET DtoEspecial = ?, CodigoPromocion = ? WHERE NumeroRegistro = ?"),
                 {e.DtoEspecial, e.CodigosCabecera, e.Numero});
}
