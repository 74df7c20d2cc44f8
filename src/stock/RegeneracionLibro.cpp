// The regeneration over the rows held in memory: the inventory questions are answered from
// the rows read (already rewritten up to the current one, as the ledger would hold them by
// then), and the rows whose values changed go back by number: on SQLite through one statement
// prepared once, on PostgreSQL in batches of one statement each.
#include "stock/LibroMovimientos.h"

#include "platform/db/SqlConnection.h"
#include "stock/TiposMovimiento.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <numeric>
#include <vector>

namespace
{
constexpr int kFilasPorLote = 5000;

bool EsInventario(const TMovimientoLibro& f) { return f.tipo == QLatin1String("I"); }

class TConsultasEnMemoria : public TConsultasInventario
{
public:
    TConsultasEnMemoria(TSqlConnection& c, const QString& articulo,
                        const QVector<TMovimientoLibro>& filas, const QDate& desde)
        : m_conexion(c), m_articulo(articulo), m_filas(filas), m_desde(desde)
    {
    }

    int InventariosPrevios(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        int n = 0;
        for (int j = i - 1; j >= 0 && MismoMomento(m_filas[j], f); --j)
            n += EsInventario(m_filas[j]) && m_filas[j].dimension[DimAlmacen] ==
                                                 f.dimension[DimAlmacen];
        // Rows of the same moment after this one in ledger order have higher numbers.
        return n;
    }

    double StockAlmacenAntes(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        const THoraMovimiento limite = f.hora.MenosUnSegundo();
        for (int j = i - 1; j >= 0; --j) {
            const TMovimientoLibro& g = m_filas[j];
            if (g.dimension[DimAlmacen] == f.dimension[DimAlmacen] &&
                (g.fecha < f.fecha || g.hora < limite))
                return g.stock[DimAlmacen];
        }
        // Not among the rows read: the last one of the warehouse before them.
        const TSqlResult r = m_conexion.Execute(
            QStringLiteral("SELECT TOP 1 StockAlmacen FROM MOVIMTO WHERE CodigoArticulo = ?"
                           " AND CodigoAlmacen = ? AND Fecha < ?"
                           " ORDER BY Fecha DESC, Hora DESC, Numero DESC"),
            {m_articulo, f.dimension[DimAlmacen], QDateTime(m_desde, QTime(0, 0))});
        return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toDouble() : 0.0;
    }

    double SumaInventarioMismoMomento(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        double suma = 0;
        for (int j = i; j >= 0 && MismoMomento(m_filas[j], f); --j)
            if (EsInventario(m_filas[j]) &&
                m_filas[j].dimension[DimAlmacen] == f.dimension[DimAlmacen])
                suma += m_filas[j].cantidad;
        return suma;
    }

    double SumaInventarioDia(int i, int dim) override
    {
        const TMovimientoLibro& f = m_filas[i];
        double suma = 0;
        for (int j = i; j >= 0 && m_filas[j].fecha == f.fecha; --j)
            if (EsInventario(m_filas[j]) &&
                (dim == NumDimensiones || m_filas[j].dimension[dim] == f.dimension[dim]))
                suma += m_filas[j].cantidad;
        return suma;
    }

private:
    static bool MismoMomento(const TMovimientoLibro& a, const TMovimientoLibro& b)
    {
        return a.fecha == b.fecha && a.hora == b.hora;
    }

    TSqlConnection& m_conexion;
    QString m_articulo;
    const QVector<TMovimientoLibro>& m_filas;
    QDate m_desde;
};

// The values a regeneration writes into a row, in the order of kColumnasEscritas.
struct TValoresEscritos
{
    double v[9];
    static TValoresEscritos De(const TMovimientoLibro& f)
    {
        return {{f.cantidad, f.precio, f.importe, f.precioMedio, f.stockArticulo,
                 f.stock[DimAlmacen], f.stock[DimVersion], f.stock[DimUbicacion], f.stock[DimLote]}};
    }
    bool operator==(const TValoresEscritos& o) const
    {
        return std::equal(std::begin(v), std::end(v), std::begin(o.v));
    }
};

// The shortest text that reads back as the same double.
void AnadirNumero(QByteArray& texto, double v)
{
    char numero[32];
    const auto r = std::to_chars(numero, numero + sizeof numero, v);
    texto.append(numero, int(r.ptr - numero));
}

// The columns a regeneration writes, in the order TValoresEscritos carries their values.
const char* const kColumnasEscritas[] = {"Cantidad",      "Precio",        "Importe",
                                         "PrecioMedio",   "StockArticulo", "StockAlmacen",
                                         "StockVersion",  "StockUbicacion", "StockLote"};
static_assert(std::size(kColumnasEscritas) == std::size(TValoresEscritos{}.v));

// "Cantidad = <valor 0>, Precio = <valor 1>, ..." with each value's text from `valor(i)`.
QString Asignaciones(const std::function<QString(int)>& valor)
{
    QStringList partes;
    for (int i = 0; i < int(std::size(kColumnasEscritas)); ++i)
        partes << QLatin1String(kColumnasEscritas[i]) + QStringLiteral(" = ") + valor(i);
    return partes.join(QStringLiteral(", "));
}

// SQLite: one statement prepared once and run for each row, its values bound straight into
// the engine; carrying a batch as one text for the engine to unpack cost more than the rest of
// the regeneration.
bool EscribirFilasPreparadas(TSqlConnection& c, const QVector<TMovimientoLibro>& filas,
                             const QVector<int>& indices, int desde, int hasta, QString* error)
{
    const bool ok = c.ExecuteForRows(
        QStringLiteral("UPDATE MOVIMTO SET ") + Asignaciones([](int) { return QStringLiteral("?"); }) +
            QStringLiteral(" WHERE Numero = ?"),
        10, hasta - desde, [&](int i, QVariant* valores) {
            const TMovimientoLibro& f = filas[indices[desde + i]];
            const TValoresEscritos e = TValoresEscritos::De(f);
            for (int k = 0; k < 9; ++k)
                valores[k] = e.v[k];
            valores[9] = f.numero;
        });
    if (!ok && error)
        *error = c.LastError();
    return ok;
}

// PostgreSQL: a batch travels as ten bound array texts, one per column, that the server
// unnests side by side (arrays of numbers parse far faster than JSON) and joins to the ledger
// by number in the same statement.
bool EscribirLoteArrays(TSqlConnection& c, const QVector<TMovimientoLibro>& filas,
                        const QVector<int>& indices, int desde, int hasta, QString* error)
{
    QByteArray columnas[10];
    for (QByteArray& a : columnas) {
        a.reserve((hasta - desde) * 12);
        a += '{';
    }
    for (int k = desde; k < hasta; ++k) {
        const TMovimientoLibro& f = filas[indices[k]];
        if (k != desde)
            for (QByteArray& a : columnas)
                a += ',';
        columnas[0] += QByteArray::number(f.numero);
        const TValoresEscritos e = TValoresEscritos::De(f);
        for (int i = 0; i < 9; ++i)
            AnadirNumero(columnas[i + 1], e.v[i]);
    }
    QVariantList valores;
    for (QByteArray& a : columnas) {
        a += '}';
        valores << QString::fromLatin1(a);
    }
    const TSqlResult r = c.ExecuteNative(
        QStringLiteral("UPDATE MOVIMTO AS m SET ") +
            Asignaciones([](int i) { return QStringLiteral("t.v%1").arg(i); }) +
            QStringLiteral(" FROM unnest(?::integer[], ?::float8[], ?::float8[], ?::float8[],"
                           " ?::float8[], ?::float8[], ?::float8[], ?::float8[], ?::float8[],"
                           " ?::float8[]) AS t(n, v0, v1, v2, v3, v4, v5, v6, v7, v8)"
                           " WHERE m.Numero = t.n"),
        valores);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

// The rows whose values changed written back: SQLite's one prepared statement takes every row;
// PostgreSQL's arrays go in batches.
bool EscribirCambiadas(TSqlConnection& Conexion, const QVector<TMovimientoLibro>& filas,
                       const QVector<int>& cambiadas, QString* Error)
{
    const bool pg = Conexion.Engine() == TSqlEngine::PostgreSQL;
    const auto escribir = pg ? EscribirLoteArrays : EscribirFilasPreparadas;
    const int lote = pg ? kFilasPorLote : int(cambiadas.size());
    for (int desde = 0; desde < cambiadas.size(); desde += lote)
        if (!escribir(Conexion, filas, cambiadas, desde,
                      std::min<int>(cambiadas.size(), desde + lote), Error))
            return false;
    return true;
}
} // namespace

namespace
{
bool RegenerarEnCurso(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                      const TControlStock& Control, int DecimalesImporte, QString* Error,
                      int* FilasEscritas);
} // namespace

// The rows are rewritten whole or not at all: without a transaction of the caller's, in one of
// its own.
bool RegenerarLibro(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                    const TControlStock& Control, int DecimalesImporte, QString* Error,
                    int* FilasEscritas)
{
    if (Conexion.InTransaction())
        return RegenerarEnCurso(Conexion, Punto, Control, DecimalesImporte, Error, FilasEscritas);
    if (!Conexion.BeginTransaction()) {
        if (Error)
            *Error = Conexion.LastError();
        return false;
    }
    if (RegenerarEnCurso(Conexion, Punto, Control, DecimalesImporte, Error, FilasEscritas) &&
        Conexion.Commit())
        return true;
    Conexion.Rollback();
    return false;
}

namespace
{
bool RegenerarEnCurso(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                      const TControlStock& Control, int DecimalesImporte, QString* Error,
                      int* FilasEscritas)
{
    if (FilasEscritas)
        *FilasEscritas = 0;
    TInicioLibro inicio;
    QVector<TMovimientoLibro> filas;
    if (!LeerInicioYMovimientos(Conexion, Punto, inicio, filas, Error))
        return false;
    const QVector<int> cambiadas =
        RegenerarFilasLeidas(Conexion, Punto, inicio, filas, Control, DecimalesImporte, FilasEscritas);
    return EscribirCambiadas(Conexion, filas, cambiadas, Error);
}
} // namespace

QVector<int> RegenerarFilasLeidas(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                                  const TInicioLibro& Inicio, QVector<TMovimientoLibro>& Filas,
                                  const TControlStock& Control, int DecimalesImporte, int* FilasPasadas)
{
    const int primera = IndiceInicioRegeneracion(Filas, Punto, Inicio);
    TConsultasEnMemoria consultas(Conexion, Punto.articulo, Filas, Punto.fecha);
    TEstadoLibro estado = Inicio.estado;
    QVector<int> cambiadas;
    int fin = primera;
    while (fin < Filas.size()) {
        const TValoresEscritos antes = TValoresEscritos::De(Filas[fin]);
        const bool parar =
            AplicarMovimiento(estado, Filas, fin, Punto, Control, consultas, DecimalesImporte);
        if (Filas[fin].valoresNulos || !(TValoresEscritos::De(Filas[fin]) == antes))
            cambiadas.append(fin);
        ++fin;
        if (parar)
            break;
    }
    if (FilasPasadas)
        *FilasPasadas = fin - primera;
    return cambiadas;
}

namespace
{
// Whether a row is not before the point: a regeneration from the point rewrites it.
bool NoAntesDelPunto(const TMovimientoLibro& f, const TPuntoRegeneracion& p)
{
    if (f.numero == p.numeroActual)
        return true;
    return f.fecha != p.fecha ? f.fecha > p.fecha : !(f.hora < p.hora.MenosUnSegundo());
}

// The points of a pass by their start, each with its place in the writing order: the latest
// place among those that the rows, taken in ledger order, have reached.
class TPuntosAlcanzados
{
public:
    void Anadir(const TPuntoRegeneracion& Punto, int Orden) { m_puntos.append({Punto, Orden}); }
    void Ordenar()
    {
        std::stable_sort(m_puntos.begin(), m_puntos.end(), [](const auto& a, const auto& b) {
            return std::pair(a.first.fecha, a.first.hora) < std::pair(b.first.fecha, b.first.hora);
        });
    }
    const TPuntoRegeneracion& Primero() const { return m_puntos.first().first; }
    // -1 while the row is before every point.
    int Alcanzado(const TMovimientoLibro& Fila)
    {
        for (; m_siguiente < m_puntos.size() && NoAntesDelPunto(Fila, m_puntos[m_siguiente].first);
             ++m_siguiente)
            m_maximo = std::max(m_maximo, m_puntos[m_siguiente].second);
        return m_maximo;
    }

private:
    QVector<QPair<TPuntoRegeneracion, int>> m_puntos;
    int m_siguiente = 0;
    int m_maximo = -1;
};

// A dimension value's balance along the pass: the last value stored for it, and the one being
// carried since the latest regeneration of it that the rows have reached.
struct TSaldoLlevado {
    TPuntosAlcanzados puntos;
    double ultimo = 0;
    double valor = 0;
    int alcanzado = -1;
};

// A dimension's carried balances by value, in the order the values first came. A pass carries
// one or a few values of a dimension, found sooner by going along them than by a hash, whose
// walk over its entries goes through its whole table; a pass of many values indexes them.
class TSaldosDimension
{
public:
    TSaldoLlevado& operator[](const QString& Valor)
    {
        if (TSaldoLlevado* s = Buscar(Valor))
            return *s;
        m_saldos.emplace_back(Valor, TSaldoLlevado());
        if (m_saldos.size() > kSinIndice) {
            if (m_indice.isEmpty())
                for (int i = 0; i < int(m_saldos.size()); ++i)
                    m_indice.insert(m_saldos[size_t(i)].first, i);
            else
                m_indice.insert(Valor, int(m_saldos.size()) - 1);
        }
        return m_saldos.back().second;
    }
    TSaldoLlevado* Buscar(const QString& Valor)
    {
        if (m_saldos.size() > kSinIndice) {
            const auto i = m_indice.constFind(Valor);
            return i == m_indice.constEnd() ? nullptr : &m_saldos[size_t(*i)].second;
        }
        for (auto& [valor, saldo] : m_saldos)
            if (valor == Valor)
                return &saldo;
        return nullptr;
    }
    auto begin() { return m_saldos.begin(); }
    auto end() { return m_saldos.end(); }

private:
    static constexpr size_t kSinIndice = 8;
    std::vector<std::pair<QString, TSaldoLlevado>> m_saldos;
    QHash<QString, int> m_indice;
};
} // namespace

namespace
{
// One article's pass over its points: what it carries, and what it reads first.
struct TPasoArticulo
{
    TPuntosAlcanzados alcanzados;
    TSaldosDimension saldos[NumDimensiones];
    TPuntoRegeneracion primero;
};

// The points in their pass, and the reads the pass needs: the article's start at the earliest
// point (its own values only) and each carried balance before that value's earliest point.
void PrepararPaso(const QVector<TPuntoRegeneracion>& Puntos, const TControlStock& Control, TPasoArticulo& Paso,
                  TLecturaLibro& Lectura)
{
    for (int k = 0; k < Puntos.size(); ++k) {
        Paso.alcanzados.Anadir(Puntos[k], k);
        for (int d = 0; d < NumDimensiones; ++d)
            if (DimensionControlada(Control, d) && !Puntos[k].dimension[d].isEmpty())
                Paso.saldos[d][Puntos[k].dimension[d]].puntos.Anadir(Puntos[k], k);
    }
    Paso.alcanzados.Ordenar();
    Paso.primero = Paso.alcanzados.Primero();
    for (QString& v : Paso.primero.dimension)
        v.clear();
    Lectura.Punto = Paso.primero;
    for (int d = 0; d < NumDimensiones; ++d)
        for (auto& [valor, saldo] : Paso.saldos[d]) {
            saldo.puntos.Ordenar();
            TPuntoRegeneracion p = saldo.puntos.Primero();
            p.dimension[d] = valor;
            Lectura.Saldos << qMakePair(d, p);
        }
}

// The pass over the rows read: a row takes the values of the last of the regenerations that
// reached it.
void RecorrerPaso(TSqlConnection& Conexion, TPasoArticulo& Paso, TLecturaLibro& Lectura,
                  const TControlStock& Control, int DecimalesImporte, QVector<TMovimientoLibro>& Cambiadas)
{
    int leido = 0;
    for (int d = 0; d < NumDimensiones; ++d)
        for (auto& s : Paso.saldos[d])
            s.second.ultimo = Lectura.Valores.value(leido++);
    QVector<TMovimientoLibro>& filas = Lectura.Filas;
    const TPuntoRegeneracion& primero = Paso.primero;
    TConsultasEnMemoria consultas(Conexion, primero.articulo, filas, primero.fecha);
    TEstadoLibro estado = Lectura.Inicio.estado;
    int alcanzado = -1;
    for (int i = IndiceInicioRegeneracion(filas, primero, Lectura.Inicio); i < filas.size(); ++i) {
        TMovimientoLibro& f = filas[i];
        // A later regeneration starts from the row before its point as it was stored.
        const int k = Paso.alcanzados.Alcanzado(f);
        if (k > alcanzado) {
            if (alcanzado >= 0) {
                estado.stock = filas[i - 1].stockArticulo;
                estado.precioMedio = RedondearLibro(filas[i - 1].precioMedio);
            }
            alcanzado = k;
        }
        bool llevada[NumDimensiones] = {};
        TSaldoLlevado* llevados[NumDimensiones] = {};
        for (int d = 0; d < NumDimensiones; ++d) {
            TSaldoLlevado* const s = Paso.saldos[d].Buscar(f.dimension[d]);
            if (!s)
                continue;
            const int kd = s->puntos.Alcanzado(f);
            if (kd < 0)
                continue;
            if (kd > s->alcanzado) {
                s->valor = s->ultimo;
                s->alcanzado = kd;
            }
            llevada[d] = true;
            llevados[d] = s;
            estado.dimension[d] = s->valor;
        }
        const TValoresEscritos antes = TValoresEscritos::De(f);
        AplicarMovimientoLlevando(estado, filas, i, llevada, Control, consultas, DecimalesImporte);
        for (int d = 0; d < NumDimensiones; ++d)
            if (llevados[d]) {
                llevados[d]->valor = estado.dimension[d];
                llevados[d]->ultimo = f.stock[d];
            }
        if (f.valoresNulos || !(TValoresEscritos::De(f) == antes))
            Cambiadas.append(f);
    }
}
} // namespace

bool RegenerarLibroPuntos(TSqlConnection& Conexion, const QVector<TPuntoRegeneracion>& Puntos,
                          const TControlStock& Control, int DecimalesImporte,
                          QVector<TMovimientoLibro>& Cambiadas, QString* Error)
{
    return RegenerarLibroPuntosArticulos(Conexion, {Puntos}, Control, DecimalesImporte, Cambiadas, Error);
}

bool RegenerarLibroPuntosArticulos(TSqlConnection& Conexion,
                                   const QVector<QVector<TPuntoRegeneracion>>& Puntos,
                                   const TControlStock& Control, int DecimalesImporte,
                                   QVector<TMovimientoLibro>& Cambiadas, QString* Error)
{
    std::vector<TPasoArticulo> pasos;
    QVector<TLecturaLibro> lecturas;
    for (const QVector<TPuntoRegeneracion>& p : Puntos)
        if (!p.isEmpty()) {
            pasos.emplace_back();
            PrepararPaso(p, Control, pasos.back(), lecturas.emplace_back());
        }
    if (lecturas.isEmpty())
        return true;
    if (!LeerArticulosLibro(Conexion, lecturas, Error))
        return false;
    for (int i = 0; i < lecturas.size(); ++i)
        RecorrerPaso(Conexion, pasos[size_t(i)], lecturas[i], Control, DecimalesImporte, Cambiadas);
    return true;
}

struct TRegeneracionLista::TDatos
{
    TControlStock control;
    int decimales = 0;
    std::vector<TPasoArticulo> pasos;
    QVector<TLecturaLibro> lecturas;
    // Per article of one movement: no row from its point's date; its last row is its start.
    QVector<bool> sinFilasDesde, ultimaEsInicio;
    QVector<bool> calculados;
    std::optional<qint64> numeroMayor;
};

TRegeneracionLista::TRegeneracionLista(const TControlStock& Control, int DecimalesImporte)
    : d(std::make_unique<TDatos>())
{
    d->control = Control;
    d->decimales = DecimalesImporte;
}

TRegeneracionLista::~TRegeneracionLista() = default;

bool TRegeneracionLista::Leer(TSqlConnection& Conexion, const QVector<QVector<TPuntoRegeneracion>>& Puntos,
                              QString* Error)
{
    d->pasos.resize(size_t(Puntos.size()));
    d->lecturas.resize(Puntos.size());
    // Only whether an article of one movement has rows from its date decides its road: that
    // is asked with its start, and the rows of the others are read once they are written.
    for (int i = 0; i < Puntos.size(); ++i) {
        PrepararPaso(Puntos[i], d->control, d->pasos[size_t(i)], d->lecturas[i]);
        d->lecturas[i].PreguntarFilasDesde = Puntos[i].size() == 1;
    }
    d->numeroMayor.reset();
    if (!LeerIniciosLibro(Conexion, d->lecturas, Error, &d->numeroMayor))
        return false;
    d->sinFilasDesde.resize(Puntos.size());
    d->ultimaEsInicio.resize(Puntos.size());
    d->calculados.fill(false, Puntos.size());
    for (int i = 0; i < Puntos.size(); ++i) {
        const bool uno = Puntos[i].size() == 1;
        d->sinFilasDesde[i] = uno && !d->lecturas[i].HayFilasDesde;
        d->ultimaEsInicio[i] = uno && d->lecturas[i].UltimaEsInicio;
    }
    return true;
}

std::optional<qint64> TRegeneracionLista::NumeroMayor() const
{
    return d->numeroMayor;
}

// A row after the article's last one is the last of the ledger whatever its date. Only an
// inventory's count looks at the other rows of its day, which are not read: it takes the row
// as last only when its day has none.
bool TRegeneracionLista::AlFinal(int Articulo, const QString& Tipo) const
{
    if (d->sinFilasDesde.value(Articulo, false))
        return true;
    const TTipoMovimiento* tipo = BuscarTipoMovimiento(Tipo);
    return d->ultimaEsInicio.value(Articulo, false) && !(tipo && tipo->efecto == TEfectoStock::Inventario);
}

// The row is the only one of its pass: its number orders nothing, and the point's 0 (no
// movement to leave out of the start, none of whose rows is there) takes it in as the current
// one would be.
void TRegeneracionLista::Calcular(TSqlConnection& Conexion, int Articulo, TMovimientoLibro& Fila)
{
    d->calculados[Articulo] = true;
    TLecturaLibro& l = d->lecturas[Articulo];
    l.Filas = {Fila};
    l.Filas[0].valoresNulos = true;
    QVector<TMovimientoLibro> cambiadas;
    RecorrerPaso(Conexion, d->pasos[size_t(Articulo)], l, d->control, d->decimales, cambiadas);
    Fila = l.Filas[0];
}

bool TRegeneracionLista::RegenerarResto(TSqlConnection& Conexion,
                                        const QVector<QVector<TPuntoRegeneracion>>& Puntos,
                                        QVector<TMovimientoLibro>& Cambiadas, QString* Error)
{
    std::vector<TPasoArticulo> pasos;
    QVector<TLecturaLibro> lecturas;
    for (int i = 0; i < Puntos.size(); ++i) {
        if (d->calculados.value(i, false) || Puntos[i].isEmpty())
            continue;
        pasos.emplace_back();
        TLecturaLibro& l = lecturas.emplace_back();
        PrepararPaso(Puntos[i], d->control, pasos.back(), l);
        // The starts read before the insert (or left to the rows' read), each balance found by
        // its dimension and value.
        const TLecturaLibro& leida = d->lecturas[i];
        l.Inicio = leida.Inicio;
        l.InicioConFilas = leida.InicioConFilas;
        for (const auto& [dim, punto] : std::as_const(l.Saldos)) {
            double valor = 0;
            for (int k = 0; k < leida.Saldos.size(); ++k)
                if (leida.Saldos[k].first == dim && leida.Saldos[k].second.dimension[dim] == punto.dimension[dim])
                    valor = leida.Valores.value(k);
            l.Valores << valor;
        }
    }
    if (!LeerFilasLibro(Conexion, lecturas, Error))
        return false;
    for (int i = 0; i < lecturas.size(); ++i)
        RecorrerPaso(Conexion, pasos[size_t(i)], lecturas[i], d->control, d->decimales, Cambiadas);
    return true;
}

bool EscribirLibro(TSqlConnection& Conexion, const QVector<TMovimientoLibro>& Filas, QString* Error)
{
    QVector<int> todas(Filas.size());
    std::iota(todas.begin(), todas.end(), 0);
    return EscribirCambiadas(Conexion, Filas, todas, Error);
}
