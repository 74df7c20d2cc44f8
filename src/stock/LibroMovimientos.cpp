#include "stock/LibroMovimientos.h"

#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "stock/TiposMovimiento.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

// Millionths of a value as TImporte reads a float: its shortest round-trip decimal text rounded
// to six decimals, halves away from zero (1.0000005 stored as 1.00000049999... gives
// 1.000001). Worked on the digits directly: a regeneration rounds a million values.
static bool MillonesimasLibro(double Valor, std::int64_t& Millonesimas)
{
    // A whole number's shortest text is its digits: its millionths need no text (most stocks
    // and quantities are whole).
    if (std::abs(Valor) < 1e12 && Valor == std::trunc(Valor)) {
        Millonesimas = std::int64_t(Valor) * 1000000;
        return true;
    }
    char texto[40];
    const auto fin = std::to_chars(texto, texto + sizeof texto, Valor).ptr;
    const char* c = texto;
    const bool negativo = *c == '-';
    if (negativo)
        ++c;
    std::int64_t mantisa = 0;
    int exponente = 0;
    int cifras = 0;
    bool decimales = false;
    for (; c < fin && *c != 'e'; ++c) {
        if (*c == '.') {
            decimales = true;
            continue;
        }
        if (++cifras > 18)
            return false;
        mantisa = mantisa * 10 + (*c - '0');
        if (decimales)
            --exponente;
    }
    if (c < fin)
        exponente += std::atoi(c + 1);
    exponente += 6; // in millionths
    if (exponente > 0) {
        for (; exponente > 0; --exponente) {
            if (mantisa > std::numeric_limits<std::int64_t>::max() / 10)
                return false;
            mantisa *= 10;
        }
    } else if (exponente < 0) {
        if (exponente < -18) {
            mantisa = 0;
        } else {
            std::int64_t divisor = 1;
            for (; exponente < 0; ++exponente)
                divisor *= 10;
            const std::int64_t resto = mantisa % divisor;
            mantisa = mantisa / divisor + (resto * 2 >= divisor ? 1 : 0);
        }
    }
    Millonesimas = negativo ? -mantisa : mantisa;
    return true;
}

QString CodigoPlegado(QString Codigo)
{
    const char16_t* c = reinterpret_cast<const char16_t*>(Codigo.constData());
    const qsizetype n = Codigo.size();
    bool mayusculas = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] >= 0x80)
            return std::move(Codigo).toCaseFolded();
        mayusculas |= c[i] >= u'A' && c[i] <= u'Z';
    }
    if (mayusculas)
        for (QChar& q : Codigo)
            if (q.unicode() >= u'A' && q.unicode() <= u'Z')
                q = QChar(q.unicode() + (u'a' - u'A'));
    return Codigo;
}

double RedondearLibro(double Valor)
{
    if (!std::isfinite(Valor))
        return 0.0;
    std::int64_t m = 0;
    return MillonesimasLibro(Valor, m) ? TImporte::DeMillonesimas(m).ADouble()
                                       : TImporte::DeDouble(Valor).ADouble();
}

// The amount of a row: to the decimals of the base currency.
static double RedondearImporte(double Valor, int Decimales)
{
    std::int64_t m = 0;
    if (!std::isfinite(Valor))
        return 0.0;
    const TImporte i = MillonesimasLibro(Valor, m) ? TImporte::DeMillonesimas(m) : TImporte::DeDouble(Valor);
    return i.Redondeado(Decimales).ADouble();
}

namespace
{
const char* const kColumnaDimension[NumDimensiones] = {"CodigoAlmacen", "NumeroLote", "Version",
                                                       "Ubicacion"};
const char* const kColumnaStock[NumDimensiones] = {"StockAlmacen", "StockLote", "StockVersion",
                                                   "StockUbicacion"};

bool ControlDimension(const TControlStock& c, int dim)
{
    switch (dim) {
    case DimAlmacen: return c.almacenes;
    case DimLote: return c.lotes;
    case DimVersion: return c.versiones;
    default: return c.ubicaciones;
    }
}


double Finito(double x) { return std::isfinite(x) ? x : 0.0; }

// "Before the point": an earlier date, or the same date earlier than the point's time minus
// one second; never the current movement. Compared as one pair: written as "Fecha < ? OR
// (Fecha = ? AND Hora < ?)" SQLite reads every earlier row of the article through both arms
// and sorts them to take the last one; the pair is one backward search of the article's index.
const char* kAntesDelPunto =
    " AND (Fecha, Hora) < (?, ?) AND Numero <> ?"
    " ORDER BY Fecha DESC, Hora DESC, Numero DESC";

QVariantList ParametrosAntes(const TPuntoRegeneracion& p)
{
    return {QDateTime(p.fecha, QTime(0, 0)), p.hora.MenosUnSegundo().AVariant(), p.numeroActual};
}

// ParametrosAntes for the parts of one read: the points of a list share their date and time,
// whose date-times (in the local zone) are made once, not once a part.
class TParametrosAntes
{
public:
    void Anadir(const TPuntoRegeneracion& p, QVariantList& Valores)
    {
        const QVariantList& v = Del(p);
        Valores << v[0] << v[1] << p.numeroActual;
    }
    // The point's date alone, as the first of those values.
    void AnadirFecha(const TPuntoRegeneracion& p, QVariantList& Valores) { Valores << Del(p)[0]; }

private:
    const QVariantList& Del(const TPuntoRegeneracion& p)
    {
        if (m_valores.isEmpty() || p.fecha != m_fecha || p.hora != m_hora) {
            m_valores = ParametrosAntes(p);
            m_fecha = p.fecha;
            m_hora = p.hora;
        }
        return m_valores;
    }

    QVariantList m_valores;
    QDate m_fecha;
    THoraMovimiento m_hora;
};

// The average price after an entry that adds to the stock.
double MediaPonderada(double s, double p, const TMovimientoLibro& f)
{
    if (s + f.cantidad <= 0)
        return p;
    if (s < 0)
        return f.precio;
    return Finito((s * p + f.importe) / (s + f.cantidad));
}

// The average price of what remains after goods are returned to the supplier.
double MediaDelResto(double s, double p, const TMovimientoLibro& f)
{
    if (s - f.cantidad <= 0 || s * p - f.importe <= 0)
        return p;
    if (s < 0)
        return f.precio;
    return Finito((s * p - f.importe) / (s - f.cantidad));
}

void Redondear(TMovimientoLibro& f, int decimalesImporte)
{
    f.cantidad = RedondearLibro(f.cantidad);
    f.precio = RedondearLibro(f.precio);
    f.importe = RedondearImporte(f.importe, decimalesImporte);
    f.precioMedio = RedondearLibro(f.precioMedio);
    f.stockArticulo = RedondearLibro(f.stockArticulo);
    for (double& s : f.stock)
        s = RedondearLibro(s);
}

// The count replaces the stock (the row is an inventory).
void AplicarInventario(TEstadoLibro& e, QVector<TMovimientoLibro>& filas, int i,
                       const TControlStock& c, TConsultasInventario& consultas,
                       const bool llevada[])
{
    TMovimientoLibro& f = filas[i];
    if (!c.lotes && !c.versiones && !c.ubicaciones) {
        if (!c.almacenes) {
            e.stock = f.cantidad;
        } else {
            double antes = 0;
            if (!f.dimension[DimAlmacen].isEmpty())
                antes = consultas.InventariosPrevios(i) > 0 ? 0.0 : consultas.StockAlmacenAntes(i);
            if (llevada[DimAlmacen])
                e.dimension[DimAlmacen] = consultas.SumaInventarioMismoMomento(i);
            e.stock = e.stock - antes + f.cantidad;
        }
        e.precioMedio = f.precio;
    } else {
        for (int d = 0; d < NumDimensiones; ++d)
            if (llevada[d])
                e.dimension[d] = consultas.SumaInventarioDia(i, d);
        e.stock = consultas.SumaInventarioDia(i, NumDimensiones);
        e.precioMedio = RedondearLibro(f.precio);
    }
}
} // namespace

THoraMovimiento THoraMovimiento::DeVariant(const QVariant& Valor)
{
    if (Valor.isNull())
        return {};
    if (Valor.typeId() == QMetaType::QTime)
        return DeHora(Valor.toTime());
    QDateTime dt = Valor.toDateTime();
    if (!dt.isValid())
        dt = QDateTime::fromString(Valor.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return DeHora(dt.time());
}

THoraMovimiento THoraMovimiento::DeHora(const QTime& Hora)
{
    return THoraMovimiento(Hora.isValid() ? Hora.msecsSinceStartOfDay() / 1000 : 0);
}

QDateTime THoraMovimiento::AFechaHora() const
{
    // The day's clock on the empty date, made as it reads: no zone arithmetic for the seconds.
    constexpr int kDia = 24 * 60 * 60;
    const int dias = m_segundos >= 0 ? m_segundos / kDia : -((kDia - 1 - m_segundos) / kDia);
    return QDateTime(QDate(1899, 12, 30).addDays(dias), QTime::fromMSecsSinceStartOfDay((m_segundos - dias * kDia) * 1000));
}

bool DimensionControlada(const TControlStock& Control, int Dim)
{
    return ControlDimension(Control, Dim);
}

bool DimensionLlevada(const TMovimientoLibro& Fila, int Dim, const TPuntoRegeneracion& Punto,
                      const TControlStock& Control)
{
    return !Punto.dimension[Dim].isEmpty() && Fila.dimension[Dim] == Punto.dimension[Dim] &&
           ControlDimension(Control, Dim);
}

bool LeerInicioRegeneracion(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                            TInicioLibro& Inicio, QString* Error)
{
    Inicio = TInicioLibro();
    QVariantList params{Punto.articulo};
    params << ParametrosAntes(Punto);
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT TOP 1 StockArticulo, PrecioMedio, Fecha, Numero FROM MOVIMTO"
                       " WHERE CodigoArticulo = ?") + QLatin1String(kAntesDelPunto),
        params);
    if (!r.ok || r.rows.isEmpty()) {
        if (Error && !r.ok)
            *Error = r.error;
        return r.ok;
    }
    Inicio.hayPrevio = true;
    Inicio.estado.stock = NumeroValor(r.rows[0][0]);
    Inicio.estado.precioMedio = RedondearLibro(NumeroValor(r.rows[0][1]));
    Inicio.fechaPrevio = r.rows[0][2].toDateTime().date();
    Inicio.numeroPrevio = r.rows[0][3].toInt();
    for (int d = 0; d < NumDimensiones; ++d)
        if (!Punto.dimension[d].isEmpty() &&
            !LeerSaldoDimensionAntes(Conexion, Punto, d, Inicio.estado.dimension[d], Error))
            return false;
    return true;
}

bool LeerSaldoDimensionAntes(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto, int Dim,
                             double& Saldo, QString* Error)
{
    QVariantList p{Punto.articulo, Punto.dimension[Dim]};
    p << ParametrosAntes(Punto);
    const TSqlResult s = Conexion.Execute(
        QStringLiteral("SELECT TOP 1 %1 FROM MOVIMTO WHERE CodigoArticulo = ? AND %2 = ?")
                .arg(QLatin1String(kColumnaStock[Dim]), QLatin1String(kColumnaDimension[Dim])) +
            QLatin1String(kAntesDelPunto),
        p);
    if (!s.ok) {
        if (Error)
            *Error = s.error;
        return false;
    }
    Saldo = s.rows.isEmpty() ? 0.0 : NumeroValor(s.rows[0][0]);
    return true;
}

int IndiceInicioRegeneracion(const QVector<TMovimientoLibro>& Filas,
                             const TPuntoRegeneracion& Punto, const TInicioLibro& Inicio)
{
    for (int i = 0; i < Filas.size(); ++i) {
        const TMovimientoLibro& f = Filas[i];
        if (Inicio.hayPrevio && f.numero == Inicio.numeroPrevio)
            return i + 1;
        if (f.fecha != Punto.fecha || !Inicio.hayPrevio || Inicio.fechaPrevio != Punto.fecha)
            return i;
        if (Punto.numeroActual != 0 ? f.numero == Punto.numeroActual : f.hora >= Punto.hora)
            return i;
    }
    return Filas.size();
}

bool AplicarMovimiento(TEstadoLibro& Estado, QVector<TMovimientoLibro>& Filas, int Indice,
                       const TPuntoRegeneracion& Punto, const TControlStock& Control,
                       TConsultasInventario& Consultas, int DecimalesImporte)
{
    bool llevada[NumDimensiones];
    for (int d = 0; d < NumDimensiones; ++d)
        llevada[d] = DimensionLlevada(Filas[Indice], d, Punto, Control);
    AplicarMovimientoLlevando(Estado, Filas, Indice, llevada, Control, Consultas, DecimalesImporte);
    const TMovimientoLibro& f = Filas[Indice];
    return f.numero == Punto.numeroActual && EsTipoEntradaDefectuosas(f.tipo);
}

void AplicarMovimientoLlevando(TEstadoLibro& Estado, QVector<TMovimientoLibro>& Filas, int Indice,
                               const bool llevada[NumDimensiones], const TControlStock& Control,
                               TConsultasInventario& Consultas, int DecimalesImporte)
{
    TMovimientoLibro& f = Filas[Indice];
    const TTipoMovimiento* tipo = BuscarTipoMovimiento(f.tipo);
    if (tipo == nullptr) {
        // An unknown kind changes nothing: its stored values are written back and carried.
        Estado.stock = f.stockArticulo;
        Estado.precioMedio = f.precioMedio;
        for (int d = 0; d < NumDimensiones; ++d)
            if (llevada[d])
                Estado.dimension[d] = f.stock[d];
    } else if (tipo->efecto == TEfectoStock::Inventario) {
        AplicarInventario(Estado, Filas, Indice, Control, Consultas, llevada);
    } else {
        const double s = Estado.stock;
        const double p = Estado.precioMedio;
        if (tipo->valoradoAPrecioMedio) {
            f.precio = p;
            f.importe = p * f.cantidad;
        }
        if (tipo->precioMedio == TEfectoPrecioMedio::MediaPonderada)
            Estado.precioMedio = MediaPonderada(s, p, f);
        else if (tipo->precioMedio == TEfectoPrecioMedio::MediaDelResto)
            Estado.precioMedio = MediaDelResto(s, p, f);
        const double delta = tipo->efecto == TEfectoStock::Suma    ? f.cantidad
                             : tipo->efecto == TEfectoStock::Resta ? -f.cantidad
                                                                   : 0.0;
        Estado.stock = s + delta;
        for (int d = 0; d < NumDimensiones; ++d)
            if (llevada[d])
                Estado.dimension[d] += delta;
    }
    f.stockArticulo = Estado.stock;
    f.precioMedio = Estado.precioMedio;
    for (int d = 0; d < NumDimensiones; ++d)
        if (llevada[d])
            f.stock[d] = Estado.dimension[d];
    Redondear(f, DecimalesImporte);
    // The next row goes on from this one as stored, as a regeneration starting after it reads
    // it: so a regeneration from any point leaves the rows a regeneration from the first does.
    Estado.stock = f.stockArticulo;
    Estado.precioMedio = f.precioMedio;
    for (int d = 0; d < NumDimensiones; ++d)
        if (llevada[d])
            Estado.dimension[d] = f.stock[d];
}

namespace
{
// The columns of a ledger row as LeerFilaLibro takes them, in each engine's own SQL: the dates
// come as whole seconds since 1970 and are turned into dates here, far cheaper than reading
// 200,000 date-times as values.
QString ColumnasFilaLibro(const TSqlConnection& Conexion)
{
    const bool pg = Conexion.Engine() == TSqlEngine::PostgreSQL;
    // PostgreSQL: whole days (as bigint: days before 1970 times 86400 overflow an integer) and
    // date_part's float; extract() goes through numeric and costs
    // twice as much over 100,000 rows.
    const QString fecha = pg ? QStringLiteral("(Fecha::date - DATE '1970-01-01')::bigint * 86400")
                             : QStringLiteral("CAST(strftime('%s', Fecha) AS INTEGER)");
    const QString hora = pg ? QStringLiteral("CAST(date_part('epoch', Hora) AS bigint)")
                            : QStringLiteral("CAST(strftime('%s', Hora) AS INTEGER)");
    return QStringLiteral("Numero, ") + fecha + QStringLiteral(", ") + hora +
           QStringLiteral(", TipoMovimiento, CodigoAlmacen, NumeroLote,"
                          " Version, Ubicacion, Cantidad, Precio, Importe, StockArticulo,"
                          " StockAlmacen, StockLote, StockVersion, StockUbicacion, PrecioMedio");
}

// A row of ColumnasFilaLibro, its first column at Desde.
void LeerFilaLibro(const TSqlRow& v, int Desde, TMovimientoLibro& f)
{
    constexpr qint64 kDia = 86400;
    constexpr qint64 kJuliano1970 = 2440588;
    f.numero = int(v.Int(Desde));
    const qint64 fecha = v.Int(Desde + 1);
    f.fecha = QDate::fromJulianDay(kJuliano1970 + (fecha >= 0 ? fecha / kDia : -((-fecha + kDia - 1) / kDia)));
    f.hora = THoraMovimiento(int(((v.Int(Desde + 2) % kDia) + kDia) % kDia));
    f.tipo = v.Text(Desde + 3);
    for (int d = 0; d < NumDimensiones; ++d)
        f.dimension[d] = v.Text(Desde + 4 + d);
    f.cantidad = v.Double(Desde + 8);
    f.precio = v.Double(Desde + 9);
    f.importe = v.Double(Desde + 10);
    f.stockArticulo = v.Double(Desde + 11);
    f.stock[DimAlmacen] = v.Double(Desde + 12);
    f.stock[DimLote] = v.Double(Desde + 13);
    f.stock[DimVersion] = v.Double(Desde + 14);
    f.stock[DimUbicacion] = v.Double(Desde + 15);
    f.precioMedio = v.Double(Desde + 16);
    for (int c = Desde + 8; c <= Desde + 16 && !f.valoresNulos; ++c)
        f.valoresNulos = v.IsNull(c);
}

// The start a regeneration takes from the row before its point.
void AnotarInicio(TInicioLibro& Inicio, double Stock, double Medio, const QDate& Fecha, int Numero)
{
    Inicio.hayPrevio = true;
    Inicio.estado.stock = Stock;
    Inicio.estado.precioMedio = RedondearLibro(Medio);
    Inicio.fechaPrevio = Fecha;
    Inicio.numeroPrevio = Numero;
}

void AnotarInicio(TInicioLibro& Inicio, const TMovimientoLibro& Previo)
{
    AnotarInicio(Inicio, Previo.stockArticulo, Previo.precioMedio, Previo.fecha, Previo.numero);
}

// Parts of a read of many articles in one statement, within what either engine binds. On
// SQLite, where a statement costs no round trip, binding a long statement's values costs the
// driver and the engine time that grows with the square of their number (200 parts: about
// 20 ms): there the parts go a few at a time, the statements of one shape prepared once.
int PartesPorLectura(const TSqlConnection& Conexion)
{
    return Conexion.Engine() == TSqlEngine::PostgreSQL ? 200 : 25;
}
} // namespace

bool LeerMovimientosDesde(TSqlConnection& Conexion, const QString& Articulo, const QDate& Fecha,
                          QVector<TMovimientoLibro>& Filas, QString* Error)
{
    Filas.clear();
    // The rows are taken as they come: no copy of the whole answer.
    const bool ok = Conexion.ForEachRow(
        QStringLiteral("SELECT ") + ColumnasFilaLibro(Conexion) +
            QStringLiteral(" FROM MOVIMTO WHERE CodigoArticulo = ? AND Fecha >= ?"
                           " ORDER BY Fecha, Hora, Numero"),
        {Articulo, QDateTime(Fecha, QTime(0, 0))}, [&](const TSqlRow& v) {
            LeerFilaLibro(v, 0, Filas.emplace_back());
            return true;
        });
    if (!ok && Error)
        *Error = Conexion.LastError();
    return ok;
}

bool LeerInicioYMovimientos(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto, TInicioLibro& Inicio,
                            QVector<TMovimientoLibro>& Filas, QString* Error, int* Lugar)
{
    Inicio = TInicioLibro();
    Filas.clear();
    // The last row before the point (part 0) and the rows from the point's date (part 1), each
    // as LeerFilaLibro takes it, in ledger order after the start. Asked so, a last column tells
    // a row that lies after the point's moment (1), or whose time is null (2: the engines put
    // those at different ends of a day, so a movement's place among them is not told).
    const QString columnas = ColumnasFilaLibro(Conexion) + QStringLiteral(", Fecha AS F, Hora AS H");
    QString inicio = columnas, filas = columnas;
    QVariantList valores{Punto.articulo};
    valores << ParametrosAntes(Punto) << Punto.articulo << QDateTime(Punto.fecha, QTime(0, 0));
    if (Lugar) {
        *Lugar = -1;
        inicio += QStringLiteral(", 0");
        filas += QStringLiteral(", CASE WHEN Hora IS NULL THEN 2 WHEN (Fecha, Hora) <= (?, ?) THEN 0 ELSE 1 END");
        valores.insert(valores.size() - 2, QDateTime(Punto.fecha, QTime(0, 0)));
        valores.insert(valores.size() - 2, Punto.hora.AVariant());
    }
    bool sinLugar = false;
    bool ok = Conexion.ForEachRow(
        QStringLiteral("SELECT 0 AS Parte, ") + inicio +
            QStringLiteral(" FROM (SELECT * FROM MOVIMTO WHERE CodigoArticulo = ?") + QLatin1String(kAntesDelPunto) +
            QStringLiteral(" LIMIT 1) P UNION ALL SELECT 1, ") + filas +
            QStringLiteral(" FROM MOVIMTO WHERE CodigoArticulo = ? AND Fecha >= ? ORDER BY 1, F, H, 2"),
        valores, [&](const TSqlRow& v) {
            if (v.Int(0) == 1) {
                LeerFilaLibro(v, 1, Filas.emplace_back());
                const qint64 despues = Lugar ? v.Int(20) : 0;
                sinLugar = sinLugar || despues == 2;
                if (despues == 1 && *Lugar < 0)
                    *Lugar = int(Filas.size()) - 1;
                return true;
            }
            TMovimientoLibro previo;
            LeerFilaLibro(v, 1, previo);
            AnotarInicio(Inicio, previo);
            return true;
        });
    if (!ok) {
        if (Error)
            *Error = Conexion.LastError();
        return false;
    }
    if (Lugar)
        *Lugar = sinLugar ? -1 : *Lugar < 0 ? int(Filas.size()) : *Lugar;
    if (!Inicio.hayPrevio)
        return true;
    for (int d = 0; d < NumDimensiones; ++d)
        if (!Punto.dimension[d].isEmpty() &&
            !LeerSaldoDimensionAntes(Conexion, Punto, d, Inicio.estado.dimension[d], Error))
            return false;
    return true;
}

bool LeerArticulosLibro(TSqlConnection& Conexion, QVector<TLecturaLibro>& Lecturas, QString* Error)
{
    return LeerIniciosLibro(Conexion, Lecturas, Error) && LeerFilasLibro(Conexion, Lecturas, Error);
}

namespace
{
// One part of a read of starts, as (Parte, Saldo, Medio, Fecha, Numero, Caso): the last row before
// the point of the article (Dim < 0) or of the article and its value of dimension Dim; with Dim
// kFilasDesde, the first row of the article on or after the point's date, which only tells
// whether it has one. "LIMIT 1" in a derived table, which both engines take inside a UNION ALL.
// Only an article's start is read for its price and date: a balance gives its stock alone and
// the first row from a date nothing, so past the statement's first part (whose columns give
// SQLite the answer's types) their other columns are constants and the row from the date is
// read from the article's index alone.
// With Dim kUltimaFila, the article's last row, one search where the start and the rows from
// the date take two: Caso tells what it answers (kEsInicio: it lies before the point, so it is
// the start; kHayDesde: it lies on or after the point's date, and so some row does). Neither
// when its date is null (PostgreSQL puts those first when reading backwards) or it is the
// current movement: the two parts are then asked.
constexpr int kFilasDesde = -2;
constexpr int kUltimaFila = -3;
constexpr int kEsInicio = 1;
constexpr int kHayDesde = 2;

QString TextoParteInicio(int Parte, int Dim)
{
    const QString saldo = Dim < 0 ? QStringLiteral("StockArticulo AS Saldo")
                                  : QString(QLatin1String(kColumnaStock[Dim])) + QStringLiteral(" AS Saldo");
    QString leidas, devueltas;
    if (Dim == kUltimaFila) {
        leidas = QStringLiteral("StockArticulo AS Saldo, PrecioMedio AS Medio, Fecha, Numero,"
                                " CASE WHEN (Fecha, Hora) < (?, ?) AND Numero <> ? THEN %1 ELSE 0 END"
                                " + CASE WHEN Fecha >= ? THEN %2 ELSE 0 END AS Caso")
                     .arg(kEsInicio)
                     .arg(kHayDesde);
        devueltas = QStringLiteral("L.Saldo, L.Medio, L.Fecha, L.Numero, L.Caso");
    } else if (Parte == 0 || Dim == -1) {
        leidas = saldo + (Dim < 0 ? QStringLiteral(", PrecioMedio AS Medio") : QStringLiteral(", 0.0 AS Medio")) +
                 QStringLiteral(", Fecha, Numero");
        devueltas = QStringLiteral("L.Saldo, L.Medio, L.Fecha, L.Numero, 0 AS Caso");
    } else if (Dim == kFilasDesde) {
        leidas = QStringLiteral("Numero");
        devueltas = QStringLiteral("0.0, 0.0, NULL, L.Numero, 0");
    } else {
        leidas = saldo + QStringLiteral(", Numero");
        devueltas = QStringLiteral("L.Saldo, 0.0, NULL, L.Numero, 0");
    }
    QString sql = QStringLiteral("SELECT ") + QString::number(Parte) + QStringLiteral(" AS Parte, ") + devueltas +
                  QStringLiteral(" FROM (SELECT ") + leidas + QStringLiteral(" FROM MOVIMTO WHERE CodigoArticulo = ?");
    if (Dim == kUltimaFila)
        return sql + QStringLiteral(" ORDER BY Fecha DESC, Hora DESC, Numero DESC LIMIT 1) L");
    if (Dim == kFilasDesde)
        return sql + QStringLiteral(" AND Fecha >= ? LIMIT 1) L");
    if (Dim >= 0)
        sql += QStringLiteral(" AND ") + QLatin1String(kColumnaDimension[Dim]) + QStringLiteral(" = ?");
    return sql + QLatin1String(kAntesDelPunto) + QStringLiteral(" LIMIT 1) L");
}

// TextoParteInicio made once for each place and kind: a list's read joins the same few parts
// at every insert, and making their texts again cost about a quarter of the read.
const QString& ParteInicio(int Parte, int Dim)
{
    thread_local QHash<int, QString> textos;
    const int clave = Parte * 8 + (Dim - kUltimaFila);
    auto t = textos.find(clave);
    if (t == textos.end())
        t = textos.insert(clave, TextoParteInicio(Parte, Dim));
    return *t;
}

// The ledger's highest number as a last part of a read of starts, told by its place: the
// numbering of the rows the read comes before needs it, and asked here it takes no statement
// of its own.
constexpr int kParteNumeroMayor = -1;
const QString kTextoNumeroMayor = QStringLiteral("SELECT -1, 0.0, 0.0, NULL, ") +
                                   TNumeracion::ExpresionMayor(QStringLiteral("Numero")) +
                                   QStringLiteral(", 0 FROM MOVIMTO");

// The parts (reading, kind) in statements of PartesPorLectura parts each, their answers kept in
// the readings; the readings whose last row told neither answer are added to Otra. NumeroMayor,
// when given, comes with the first statement (none without parts).
bool LeerPartesInicio(TSqlConnection& Conexion, QVector<TLecturaLibro>& Lecturas,
                      const QVector<QPair<int, int>>& partes, QVector<int>& Otra, QString* Error,
                      std::optional<qint64>* NumeroMayor = nullptr)
{
    const int porLectura = PartesPorLectura(Conexion);
    TParametrosAntes antes;
    for (int desde = 0; desde < partes.size(); desde += porLectura) {
        const int hasta = std::min<int>(partes.size(), desde + porLectura);
        const bool conMayor = NumeroMayor && desde == 0;
        QStringList sql;
        QVariantList valores;
        for (int n = desde; n < hasta; ++n) {
            const TLecturaLibro& l = Lecturas[partes[n].first];
            const int k = partes[n].second;
            const TPuntoRegeneracion& p = k < 0 ? l.Punto : l.Saldos[k].second;
            // The part's place within its statement, so that statements of the same shape are
            // one text: translated and prepared once, not once a slice.
            sql << ParteInicio(n - desde, k < 0 ? k : l.Saldos[k].first);
            if (k == kUltimaFila) {
                antes.Anadir(p, valores);
                antes.AnadirFecha(p, valores);
                valores << p.articulo;
                continue;
            }
            valores << p.articulo;
            if (k == kFilasDesde) {
                antes.AnadirFecha(p, valores);
                continue;
            }
            if (k >= 0)
                valores << p.dimension[l.Saldos[k].first];
            antes.Anadir(p, valores);
        }
        if (conMayor)
            sql << kTextoNumeroMayor;
        const TSqlResult r = ExecuteRead(Conexion, sql.join(QStringLiteral(" UNION ALL ")), valores);
        if (!r.ok) {
            if (Error)
                *Error = r.error;
            return false;
        }
        for (const auto& f : r.rows) {
            if (conMayor && f[0].toInt() == kParteNumeroMayor) {
                *NumeroMayor = f[4].toLongLong();
                continue;
            }
            const QPair<int, int> parte = partes.value(desde + f[0].toInt(), qMakePair(-1, -1));
            if (parte.first < 0)
                continue;
            TLecturaLibro& l = Lecturas[parte.first];
            if (parte.second == kFilasDesde) {
                l.HayFilasDesde = true;
                continue;
            }
            if (parte.second >= 0) {
                l.Valores[parte.second] = NumeroValor(f[1]);
                continue;
            }
            const int caso = parte.second == kUltimaFila ? f[5].toInt() : kEsInicio;
            if (caso == 0) {
                Otra << parte.first;
                continue;
            }
            l.HayFilasDesde = l.HayFilasDesde || (caso & kHayDesde);
            l.UltimaEsInicio = parte.second == kUltimaFila && (caso & kEsInicio);
            if (caso & kEsInicio)
                AnotarInicio(l.Inicio, NumeroValor(f[1]), NumeroValor(f[2]), f[3].toDateTime().date(), f[4].toInt());
            else
                l.InicioConFilas = true;
        }
    }
    return true;
}
} // namespace

// Each statement reads its parts (an article's start, a dimension balance, whether it has rows
// from its date, or its last row for both) told apart by their place.
bool LeerIniciosLibro(TSqlConnection& Conexion, QVector<TLecturaLibro>& Lecturas, QString* Error,
                      std::optional<qint64>* NumeroMayor)
{
    // (reading, -1 for the article's start, kFilasDesde, kUltimaFila, or the index of its balance)
    QVector<QPair<int, int>> partes;
    for (int i = 0; i < Lecturas.size(); ++i) {
        TLecturaLibro& l = Lecturas[i];
        l.Inicio = TInicioLibro();
        l.HayFilasDesde = false;
        l.InicioConFilas = false;
        l.UltimaEsInicio = false;
        l.Valores.fill(0.0, l.Saldos.size());
        partes << qMakePair(i, l.PreguntarFilasDesde ? kUltimaFila : -1);
        for (int k = 0; k < l.Saldos.size(); ++k)
            partes << qMakePair(i, k);
    }
    QVector<int> otra;
    if (!LeerPartesInicio(Conexion, Lecturas, partes, otra, Error, NumeroMayor))
        return false;
    if (otra.isEmpty())
        return true;
    partes.clear();
    for (int i : std::as_const(otra))
        partes << qMakePair(i, -1) << qMakePair(i, kFilasDesde);
    return LeerPartesInicio(Conexion, Lecturas, partes, otra, Error);
}

bool LeerFilasLibro(TSqlConnection& Conexion, QVector<TLecturaLibro>& Lecturas, QString* Error)
{
    for (TLecturaLibro& l : Lecturas)
        l.Filas.clear();
    if (Lecturas.isEmpty())
        return true;
    // The rows of every article from its point's date, in ledger order within each: the
    // articles of a date as one bound list (on PostgreSQL one text whatever their number, which
    // the server plans once), a part per date. A code names the article as the column compares
    // it, without regard to case.
    QHash<QString, QVector<int>> porCodigo;
    QStringList codigos;
    QVector<int> inicios;
    for (int i = 0; i < Lecturas.size(); ++i) {
        const QString codigo = CodigoPlegado(Lecturas[i].Punto.articulo);
        if (!porCodigo.contains(codigo))
            codigos << codigo;
        porCodigo[codigo] << i;
        if (Lecturas[i].InicioConFilas)
            inicios << i;
    }
    QMap<QDate, QVariantList> porFecha;
    for (const QString& codigo : codigos) {
        const QVector<int>& lecturas = porCodigo[codigo];
        QDate desde = Lecturas[lecturas.first()].Punto.fecha;
        for (int i : lecturas)
            desde = std::min(desde, Lecturas[i].Punto.fecha);
        porFecha[desde] << Lecturas[lecturas.first()].Punto.articulo;
    }
    // The starts left to this read come in the same statement, each the row before its point
    // (as LeerInicioYMovimientos reads it), told from the rows by a first column: its place
    // among them plus one, 0 for the rows. Without them the statement is the rows alone.
    const int primera = inicios.isEmpty() ? 0 : 1;
    const QString marca = inicios.isEmpty() ? QString() : QStringLiteral("0 AS K, ");
    const QString columnas = ColumnasFilaLibro(Conexion) + QStringLiteral(", Fecha AS F, Hora AS H");
    QStringList sql;
    QVariantList valores;
    for (auto f = porFecha.cbegin(); f != porFecha.cend(); ++f)
        for (const QVariantList& trozo : TrozosLista(f.value())) {
            const TListaLigada lista = ListaLigada(Conexion, trozo, QStringLiteral("citext"));
            sql << QStringLiteral("SELECT ") + marca + QStringLiteral("CodigoArticulo AS A, ") + columnas +
                       QStringLiteral(" FROM MOVIMTO WHERE CodigoArticulo") + lista.Condicion +
                       QStringLiteral(" AND Fecha >= ?");
            valores << lista.Valores << QDateTime(f.key(), QTime(0, 0));
        }
    for (int n = 0; n < inicios.size(); ++n) {
        const TPuntoRegeneracion& p = Lecturas[inicios[n]].Punto;
        sql << QStringLiteral("SELECT ") + QString::number(n + 1) + QStringLiteral(", CodigoArticulo, ") + columnas +
                   QStringLiteral(" FROM (SELECT * FROM MOVIMTO WHERE CodigoArticulo = ?") +
                   QLatin1String(kAntesDelPunto) + QStringLiteral(" LIMIT 1) P");
        valores << p.articulo << ParametrosAntes(p);
    }
    const bool ok = Conexion.ForEachRow(
        sql.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY A, F, H, Numero"), valores,
        [&](const TSqlRow& v) {
            TMovimientoLibro fila;
            LeerFilaLibro(v, primera + 1, fila);
            if (primera && v.Int(0) > 0) {
                AnotarInicio(Lecturas[inicios[int(v.Int(0)) - 1]].Inicio, fila);
                return true;
            }
            for (int i : porCodigo.value(CodigoPlegado(v.Text(primera))))
                // An article's rows from its own date: another article of the same code read
                // from an earlier date shares the statement.
                if (fila.fecha >= Lecturas[i].Punto.fecha)
                    Lecturas[i].Filas << fila;
            return true;
        });
    if (!ok) {
        if (Error)
            *Error = Conexion.LastError();
        return false;
    }
    return true;
}
