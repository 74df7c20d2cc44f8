/*
 * Builds the printed documents of production orders as two sets of rows, headers and lines, and
 * stores them in two listing tables. Leer clears what an earlier run left, reads the orders of the
 * range, decides the documents (one per order, or one per order and component) and adds a header
 * and its lines for each. Rows travel as maps from column name to value, with the names of the two
 * column tables below. Stock, prices and the current order's data stay in members, so later
 * documents of the run reuse them. Grabar writes the finished rows in a separate step.
 */
#include "production/core/DocumentoOrdenFabricacion.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/base/Importe.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace
{
// The header table, one row per order (or per order and component).
const TColumnaTablaListado kCabeceraDocumentoOF[] = {
    {"NumeroOrden", "ftInteger", 0},
    {"CodigoComponente", "ftString", 30},
    {"NumeroCopias", "ftSmallint", 0},
    {"DescripcionOrden", "ftString", 40},
    {"CodigoArticulo", "ftString", 30},
    {"CodigoAlternativo", "ftString", 30},
    {"DescripcionArticulo", "ftString", 40},
    {"DescripcionAmpliadaArt", "ftMemo", 10},
    {"ObservacionesOrden", "ftMemo", 10},
    {"CodigoRuta", "ftString", 10},
    {"Version", "ftString", 20},
    {"NumeroLote", "ftString", 20},
    {"NumerosLoteReservados", "ftMemo", 10},
    {"CodigoCliente", "ftInteger", 0},
    {"NombreCliente", "ftString", 40},
    {"Fecha", "ftDateTime", 0},
    {"FechaEntrega", "ftDateTime", 0},
    {"Cantidad", "ftFloat", 0},
    {"NumeroPedido", "ftString", 40},
    {"TipoOrden", "ftString", 20},
    {"NumeroPedido1", "ftString", 8},
    {"LineaPedido1", "ftString", 4},
    {"NumeroOperacion", "ftSmallint", 0},
    {"CodigoEnvase", "ftString", 30},
    {"DescripcionEnvase", "ftString", 40},
    {"RealizadoPor", "ftSmallint", 0},
    {"NombreRealizadoPor", "ftString", 40},
    {"AprobadoPor", "ftSmallint", 0},
    {"NombreAprobadoPor", "ftString", 40},
    {"StockArticulo", "ftFloat", 0},
    {"OrdenPrincipal", "ftInteger", 0},
    {"SemanaEntrega", "ftInteger", 0},
    {"Ejercicio", "ftInteger", 0},
    {"MasaNeta", "ftFloat", 0},
    {"CantidadPorEnvaseInterno", "ftFloat", 0},
    {"CantidadUltimaEntrada", "ftFloat", 0},
};

// The line table. NumeroOrdenSecuenciaBar holds a 9-digit order, "/", a 5-digit sequence and
// the two asterisks, so that no order's barcode text is refused. The three times in "hh:nn"
// take every digit of the hours of a long operation (a 5-wide column cut "100:00" to "100:0").
const TColumnaTablaListado kLineasDocumentoOF[] = {
    {"NumeroOrden", "ftInteger", 0},
    {"CodigoComponente", "ftString", 30},
    {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},
    {"NumeroSecuencia", "ftInteger", 0},
    {"NumeroSecuenciaBar", "ftString", 8},
    {"NumeroOperacion", "ftString", 6},
    {"NumeroOperacionDescuento", "ftString", 6},
    {"CodigoProceso", "ftString", 8},
    {"Descripcion", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},
    {"TiempoPreparacionPrev", "ftFloat", 0},
    {"TiempoEjecucionPrev", "ftFloat", 0},
    {"TiempoEjecucionUnitario", "ftFloat", 0},
    {"ProduccionHora", "ftFloat", 0},
    {"ProduccionMinima", "ftFloat", 0},
    {"ProduccionMaxima", "ftFloat", 0},
    {"TipoOperacion", "ftString", 10},
    {"UnidadTiempo", "ftString", 10},
    {"PorcentajeDefectuosas", "ftFloat", 0},
    {"CodigoGama", "ftMemo", 10},
    {"ModalidadGama", "ftMemo", 10},
    {"CodigoUtillaje", "ftMemo", 10},
    {"OperacionCronometrada", "ftString", 2},
    {"CodigoOperario", "ftSmallint", 0},
    {"Observaciones", "ftMemo", 10},
    {"Valoracion", "ftFloat", 0},
    {"DescripcionProceso", "ftString", 40},
    {"DescuentoManual", "ftString", 2},
    {"CodigoMaterial", "ftString", 30},
    {"Ubicacion", "ftString", 5},
    {"StockMaterial", "ftFloat", 0},
    {"NumeroSecuenciaOperacion", "ftInteger", 0},
    {"NumeroPedidoProveedor", "ftInteger", 0},
    {"NumeroLineaProveedor", "ftInteger", 0},
    {"NumeroOrdenSecuenciaBar", "ftString", 17},
    {"UbicacionUtillaje", "ftMemo", 10},
    {"DescripcionUtillaje", "ftMemo", 10},
    {"TextoAviso", "ftMemo", 10},
    {"TiempoPreparacionPrevSexa", "ftString", TDocumentoOrdenFabricacion::kAnchoHoras},
    {"TiempoEjecucionPrevSexa", "ftString", TDocumentoOrdenFabricacion::kAnchoHoras},
    {"TiempoEjecucionUnitarioSexa", "ftString", TDocumentoOrdenFabricacion::kAnchoHoras},
    {"PedidosCompra", "ftString", 100},
};

QString TextoDOF(const QVariantMap& f, const char* c) { return TextoFila(f, c); }
double NumeroDOF(const QVariantMap& f, const char* c) { return ValorFila(f, c).toDouble(); }
qint64 EnteroDOF(const QVariantMap& f, const char* c) { return ValorFila(f, c).toLongLong(); }

// The text columns of a table with their sizes, named once.
using TTextosTablaDOF = QList<QPair<QString, int>>;
template <size_t N> TTextosTablaDOF TextosTablaDOF(const TColumnaTablaListado (&Columnas)[N])
{
    TTextosTablaDOF r;
    // The ftMemo columns are left out although they carry a number too, so a memo such as the
    // line's Descripcion is never cut by AjustarTextosDOF.
    for (const TColumnaTablaListado& c : Columnas)
        if (QLatin1String(c.tipo) == QLatin1String("ftString"))
            r << qMakePair(QString::fromLatin1(c.nombre), c.tamano);
    return r;
}
const TTextosTablaDOF& TextosCabeceraDOF()
{
    // Built on the first call and kept afterwards, because it is needed again for header after
    // header; the returned reference stays valid.
    static const TTextosTablaDOF r = TextosTablaDOF(kCabeceraDocumentoOF);
    return r;
}
const TTextosTablaDOF& TextosLineasDOF()
{
    static const TTextosTablaDOF r = TextosTablaDOF(kLineasDocumentoOF);
    return r;
}

// A text cut to the size its column takes: a longer text would refuse the whole row.
void AjustarTextosDOF(const TTextosTablaDOF& Textos, QVariantMap& Fila)
{
    for (const auto& [nombre, tamano] : Textos) {
        auto it = Fila.find(nombre);
        // Only values that hold a QString are cut; numbers, dates and empty variants pass as they
        // came. With DescripcionOrden at 40, a text of 45 characters keeps its first 40.
        if (it != Fila.end() && it->typeId() == QMetaType::QString && it->toString().size() > tamano)
            *it = it->toString().left(tamano);
    }
}

// One statement counted; false with Error.
bool EjecutarDOF(TSqlConnection& c, int& Sentencias, const QString& Sql, const QVariantList& Valores,
                 TSqlResult& r, QString& Error)
{
    // Counted before it runs, so a statement that fails counts too. Error is written only on
    // failure and otherwise keeps what the caller had in it.
    ++Sentencias;
    r = c.Execute(Sql, Valores);
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// The rows of a statement by upper-cased column name; false with Error.
bool FilasDOF(TSqlConnection& c, int& Sentencias, const QString& Sql, const QVariantList& Valores,
           QList<QVariantMap>& Destino, QString& Error)
{
    TSqlResult r;
    if (!EjecutarDOF(c, Sentencias, Sql, Valores, r, Error))
        return false;
    // Rows are appended and Destino is not emptied first, so a caller that wants this answer alone
    // passes an empty list.
    for (int i = 0; i < r.rows.size(); ++i)
        Destino << FilaPorNombre(r, i);
    return true;
}

// A row read by a statement of named columns: its values in the order the statement names them
// (empty: no such row).
using TFilaCodigoDOF = QVector<QVariant>;

// The rows of a statement whose "%1" is a bound IN list of Claves, by their first column.
template <typename T>
bool FilasPorClaveDOF(TSqlConnection& c, int& Sentencias, const QString& Sql, const QList<T>& Claves,
                   QHash<QString, TFilaCodigoDOF>& Destino, QString& Error)
{
    // The keys go in pieces, one statement for each, with as many markers in place of %1 as the
    // piece has values. When a later piece fails, the rows of the earlier ones are already in
    // Destino.
    for (const QVariantList& trozo : TrozosLista(Claves)) {
        TSqlResult r;
        if (!EjecutarDOF(c, Sentencias, Sql.arg(MarcadoresLista(int(trozo.size()))), trozo, r, Error))
            return false;
        for (const QVector<QVariant>& f : r.rows)
            Destino.insert(f.value(0).toString(), f);
    }
    return true;
}

// The non-empty lines of a memo of codes (one code a line).
QStringList LineasCodigosDOF(const QString& Memo)
{
    QStringList r;
    for (QString l : Memo.split(QLatin1Char('\n'))) {
        // Splitting at the line feed leaves the carriage return of a CRLF pair on the line, so it
        // is taken out here. A memo with A1, a blank line and B2 gives the two codes A1 and B2.
        l.remove(QLatin1Char('\r'));
        if (!l.trimmed().isEmpty())
            r << l.trimmed();
    }
    return r;
}

TImporte RedondeadoDOF(double Valor)
{
    // The decimals are held between 0 and 6 whatever the setting says: with 2, a value of 10.126
    // becomes 10.13, and a setting of 8 works as 6.
    return TImporte::DeDouble(Valor).Redondeado(std::clamp(TModuloDatos::DecimalesMonedaBase, 0, 6));
}

// The component of a document's key: empty, never null, for one document per order (the key
// columns take no nulls).
QString ClaveComponente(const QString& Componente) { return Componente.isNull() ? QStringLiteral("") : Componente; }

const QString kPorHoraDOF = QStringLiteral("P/Hora");
const QString kInternaDOF = QStringLiteral("Interna");
const QString kExternaDOF = QStringLiteral("Externa");

// The columns an operation's line takes as they stand.
constexpr const char* kCopiasOperacionDOF[] = {"TipoOperacion", "UnidadTiempo", "PorcentajeDefectuosas",
                                              "CodigoGama", "CodigoUtillaje", "OperacionCronometrada",
                                              "CodigoOperario", "Observaciones", "TextoAviso"};
constexpr int kNumeroCopiasDOF = int(std::size(kCopiasOperacionDOF));
const QString* NombresCopiasDOF()
{
    // The names of kCopiasOperacionDOF again, in the same order, as ready QStrings so that they
    // are not converted for every line. The assert compares only how many there are: a change of
    // order in one list must be made in the other, or values land in the wrong columns.
    static const QString nombres[] = {QStringLiteral("TipoOperacion"), QStringLiteral("UnidadTiempo"),
                                      QStringLiteral("PorcentajeDefectuosas"), QStringLiteral("CodigoGama"),
                                      QStringLiteral("CodigoUtillaje"), QStringLiteral("OperacionCronometrada"),
                                      QStringLiteral("CodigoOperario"), QStringLiteral("Observaciones"),
                                      QStringLiteral("TextoAviso")};
    static_assert(std::size(nombres) == std::size(kCopiasOperacionDOF));
    return nombres;
}

// An operation or alternative as its lines read it: what they work with typed, what they copy
// as it came (a column the table lacks stays empty).
struct TOperacionOF
{
    qint64 Secuencia = 0, Operacion = 0;
    QString Componente, Tipo, Proceso, Descripcion, DescripcionAmpliada, Unidad;
    double Cantidad = 0, Tep = 0, Tpp = 0, Tarifa = 0;
    // The same two memos also travel whole in Copias; here they are split into single codes for
    // the look-ups.
    QStringList Gamas, Utillajes;
    QVariant Copias[kNumeroCopiasDOF];
};

// A material of a component.
struct TMaterialOF
{
    QString Componente, Codigo, DescuentoManual;
    qint64 Operacion = 0, Secuencia = 0;
    double Cantidad = 0;
};

// A cell of an answer's row by a position found once for all its rows (-1: no such column).
QVariant CeldaDOF(const QVector<QVariant>& Fila, int Columna) { return Columna < 0 ? QVariant() : Fila[Columna]; }

// Serves the rows of both OORDEN and OORDALT. Column positions are found once, before the loop,
// and a column the table lacks gives an empty cell, which reads as 0 in the numeric fields and as
// an empty text in the others.
QList<TOperacionOF> OperacionesDOF(const TSqlResult& r)
{
    const auto ix = [&](const char* c) { return r.ColumnIndex(QLatin1String(c)); };
    const int sec = ix("NumeroSecuencia"), op = ix("NumeroOperacion"), comp = ix("CodigoComponente"),
              tipo = ix("TipoOperacion"), proc = ix("CodigoProceso"), desc = ix("Descripcion"),
              ampl = ix("DescripcionAmpliada"), uni = ix("UnidadTiempo"), cant = ix("Cantidad"),
              tep = ix("TiempoEjecucionPrev"), tpp = ix("TiempoPreparacionPrev"), tar = ix("Tarifa"),
              gama = ix("CodigoGama"), util = ix("CodigoUtillaje");
    int copias[kNumeroCopiasDOF];
    for (int i = 0; i < kNumeroCopiasDOF; ++i)
        copias[i] = ix(kCopiasOperacionDOF[i]);
    QList<TOperacionOF> ops;
    ops.reserve(r.rows.size());
    for (const QVector<QVariant>& f : r.rows) {
        TOperacionOF o;
        o.Secuencia = CeldaDOF(f, sec).toLongLong();
        o.Operacion = CeldaDOF(f, op).toLongLong();
        o.Componente = CeldaDOF(f, comp).toString();
        o.Tipo = CeldaDOF(f, tipo).toString();
        o.Proceso = CeldaDOF(f, proc).toString();
        o.Descripcion = CeldaDOF(f, desc).toString();
        o.DescripcionAmpliada = CeldaDOF(f, ampl).toString();
        o.Unidad = CeldaDOF(f, uni).toString();
        o.Cantidad = CeldaDOF(f, cant).toDouble();
        o.Tep = CeldaDOF(f, tep).toDouble();
        o.Tpp = CeldaDOF(f, tpp).toDouble();
        o.Tarifa = CeldaDOF(f, tar).toDouble();
        o.Gamas = LineasCodigosDOF(CeldaDOF(f, gama).toString());
        o.Utillajes = LineasCodigosDOF(CeldaDOF(f, util).toString());
        for (int i = 0; i < kNumeroCopiasDOF; ++i)
            o.Copias[i] = CeldaDOF(f, copias[i]);
        ops << std::move(o);
    }
    return ops;
}

QList<TMaterialOF> MaterialesDOF(const TSqlResult& r)
{
    const auto ix = [&](const char* c) { return r.ColumnIndex(QLatin1String(c)); };
    const int art = ix("CodigoArticulo"), comp = ix("CodigoComponente"), dto = ix("DescuentoManual"),
              op = ix("NumeroOperacion"), sec = ix("NumeroSecuencia"), cant = ix("Cantidad");
    QList<TMaterialOF> m;
    m.reserve(r.rows.size());
    for (const QVector<QVariant>& f : r.rows)
        m << TMaterialOF{CeldaDOF(f, art).toString(), CeldaDOF(f, comp).toString(), CeldaDOF(f, dto).toString(),
                         CeldaDOF(f, op).toLongLong(), CeldaDOF(f, sec).toLongLong(), CeldaDOF(f, cant).toDouble()};
    return m;
}
} // namespace

// An order as the documents print it: its row with its article, package and customer, and what
// was read for it once.
struct TDocumentoOrdenFabricacion::TOrden
{
    QVariantMap Fila;
    // Stays false for an order number that has operations but no row in ORDEN.
    bool Existe = false;
    qint64 Numero = 0;
    // Comes from the customer's specification for the article; empty when there is none.
    QString CodigoAlternativo;
    // Quantity of the order's latest production entry, 0 when it has none.
    double UltimaEntrada = 0;
};

// What the lines of one order's documents read: its operations (in sequence order),
// alternatives and materials, and the names and codes they refer to, each a row of the columns
// its statement names.
struct TDatosLineasOF
{
    // Holds -1 until a load sets it. GenerarLineasOrden compares it with the order it needs to
    // decide whether to read again.
    qint64 Orden = -1;
    QList<TOperacionOF> Operaciones;
    QHash<qint64, QList<TOperacionOF>> Alternativas; // by sequence
    QHash<QString, QList<TMaterialOF>> Materiales;   // by component
    QStringList CodigosMateriales;
    // Codigo, Descripcion, TarifaCTS / Codigo, Nombre / Codigo, Modalidad /
    // Codigo, Ubicacion, Descripcion / Codigo, Descripcion, DescripcionAmpliada, Ubicacion, UnidadMedida
    QHash<QString, TFilaCodigoDOF> Procesos, Proveedores, Planes, Utillajes, Articulos;
    QHash<QString, QStringList> PedidosOperacion; // by Destino
    QHash<QString, QPair<qint64, qint64>> PedidoMaterial; // by material, the first line
};

TDocumentoOrdenFabricacion::TDocumentoOrdenFabricacion(TSqlConnection& Empresa, TMDAlmacen& Almacen)
    : m_empresa(Empresa), m_almacen(Almacen)
{
}

QString TDocumentoOrdenFabricacion::DeclaracionCabecera()
{
    return DeclaracionTablaListado("Tabla Temporal", kCabeceraDocumentoOF, 2, "NumeroOrden;CodigoComponente");
}

QString TDocumentoOrdenFabricacion::DeclaracionLineas()
{
    return DeclaracionTablaListado("Tabla Temporal 1", kLineasDocumentoOF, 4,
                                   "NumeroOrden;CodigoComponente;Linea;LineaMemo");
}

QList<TColumnaLista> TDocumentoOrdenFabricacion::ColumnasCabecera() { return ColumnasListaTabla(kCabeceraDocumentoOF); }
QList<TColumnaLista> TDocumentoOrdenFabricacion::ColumnasLineas() { return ColumnasListaTabla(kLineasDocumentoOF); }

QString TDocumentoOrdenFabricacion::HorasSexagesimales(double Horas)
{
    // Infinite, not-a-number or enormous values give an empty text, which also keeps the
    // conversion to qint64 below within its range.
    if (!std::isfinite(Horas) || std::abs(Horas) >= 1e15)
        return {};
    // The time is cut to whole minutes, not rounded; the 1e-9 makes up for binary fractions that
    // fall just short of a minute. So 1.5 hours are 90 minutes, "01:30", and 0.999 hours are 59.94
    // minutes, "00:59". The width of 2 is a minimum, which lets 100 hours print as "100:00".
    const qint64 minutos = qint64(std::floor(std::abs(Horas) * 60 + 1e-9));
    return QStringLiteral("%1%2:%3")
        .arg(Horas < 0 ? QStringLiteral("-") : QString())
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

int TDocumentoOrdenFabricacion::EjercicioSemana(const QDate& Fecha)
{
    int anio = 0;
    if (Fecha.isValid())
        Fecha.weekNumber(&anio);
    return anio;
}

int TDocumentoOrdenFabricacion::CopiasEtiqueta(double Cantidad, double CantidadPorEnvase)
{
    // A package quantity of 0 or less gives one copy and keeps a zero divisor out of the division
    // below. With 25 units and 10 per package the result is floor(2.5) + 1 = 3.
    if (CantidadPorEnvase <= 0 || Cantidad == CantidadPorEnvase)
        return 1;
    return int(std::floor(Cantidad / CantidadPorEnvase)) + 1;
}

bool TDocumentoOrdenFabricacion::LeerOrdenes(const TSeleccionDocumentoOF& s, QList<TOrden>& Ordenes, QString& Error)
{
    QList<QVariantMap> filas;
    // The left joins keep an order whose article, package or customer is missing. The joined
    // columns get names of their own because the rows become maps keyed by column name, where the
    // article's Descripcion would otherwise clash with the order's.
    if (!FilasDOF(m_empresa, Sentencias,
               QStringLiteral("SELECT O.*, A.Codigo AS ArtCodigo, A.Descripcion AS ArtDescripcion, "
                              "A.DescripcionAmpliada AS ArtDescripcionAmpliada, A.CodigoEnvase AS ArtCodigoEnvase, "
                              "A.MasaNeta AS ArtMasaNeta, A.CantidadPorEnvaseInterno AS ArtPorEnvase, "
                              "E.Descripcion AS EnvDescripcion, C.Nombre AS CliNombre FROM ORDEN O "
                              "LEFT JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo "
                              "LEFT JOIN ENVASE E ON E.Codigo = A.CodigoEnvase "
                              "LEFT JOIN CLIENTE C ON C.Codigo = O.CodigoCliente "
                              "WHERE O.Numero >= ? AND O.Numero <= ? ORDER BY O.Numero"),
               {s.DesdeOrden, s.HastaOrden}, filas, Error))
        return false;
    // The latest production entry of each order: by date, time and movement number.
    QList<QVariantMap> entradas;
    if (!FilasDOF(m_empresa, Sentencias,
               QStringLiteral("SELECT NumeroDocumento, Cantidad FROM MOVIMTO WHERE TipoMovimiento = 'EOF' "
                              "AND NumeroDocumento >= ? AND NumeroDocumento <= ? "
                              "ORDER BY NumeroDocumento, Fecha DESC, Hora DESC, Numero DESC"),
               {s.DesdeOrden, s.HastaOrden}, entradas, Error))
        return false;
    QHash<qint64, double> ultima;
    // Within an order the rows come newest first, so the first one met is the latest entry and the
    // others are passed over. An entry of 25 followed later by one of 40 leaves 40.
    for (const QVariantMap& e : entradas)
        if (!ultima.contains(EnteroDOF(e, "NumeroDocumento")))
            ultima.insert(EnteroDOF(e, "NumeroDocumento"), NumeroDOF(e, "Cantidad"));
    // The customer and article pairs of all the orders are gathered first, so that their
    // specifications are asked in one call and not order by order.
    QList<QPair<int, QString>> pares;
    for (const QVariantMap& f : filas)
        pares << qMakePair(int(EnteroDOF(f, "CodigoCliente")), TextoDOF(f, "CodigoArticulo"));
    const auto especificaciones = m_almacen.MirarEspecificacionesCliente(pares, QStringLiteral("CodigoAlternativo"));
    for (const QVariantMap& f : filas) {
        TOrden o;
        o.Fila = f;
        o.Existe = true;
        o.Numero = EnteroDOF(f, "Numero");
        o.UltimaEntrada = ultima.value(o.Numero);
        const QVariant e = especificaciones.value(qMakePair(int(EnteroDOF(f, "CodigoCliente")), TextoDOF(f, "CodigoArticulo")));
        // A pair without a value leaves the alternative code empty. Otherwise the first value of
        // the list answers the single field that was asked for.
        if (!e.isNull())
            o.CodigoAlternativo = e.toList().value(0).toString();
        Ordenes << o;
    }
    return true;
}

QVariantMap TDocumentoOrdenFabricacion::Cabecera(const TOrden& o, const QString& Componente,
                                                 const TSeleccionDocumentoOF& s)
{
    const QVariantMap& f = o.Fila;
    QVariantMap c;
    c[QStringLiteral("NumeroOrden")] = o.Numero;
    c[QStringLiteral("CodigoComponente")] = ClaveComponente(Componente);
    c[QStringLiteral("NumeroCopias")] = 1;
    // An order without a row of its own gets just its key and one copy, so that its lines still
    // have a header to belong to.
    if (!o.Existe)
        return c;
    // ArtCodigo is null when the join found no article; the article's columns are then left unset
    // and the number of copies stays at 1, also for labels.
    const bool articulo = !NuloFila(f, "ArtCodigo");
    const QString numeroPedido = TextoDOF(f, "NumeroPedido");
    const std::pair<const char*, const char*> copias[] = {
        {"DescripcionOrden", "Descripcion"}, {"CodigoArticulo", "CodigoArticulo"},
        {"ObservacionesOrden", "Observaciones"}, {"CodigoRuta", "CodigoRuta"}, {"Version", "Version"},
        {"NumeroLote", "NumeroLote"}, {"CodigoCliente", "CodigoCliente"}, {"NombreCliente", "CliNombre"},
        {"Fecha", "Fecha"}, {"FechaEntrega", "FechaEntrega"}, {"Cantidad", "Cantidad"},
        {"NumeroPedido", "NumeroPedido"}, {"TipoOrden", "TipoOrden"}, {"OrdenPrincipal", "OrdenPrincipal"}};
    for (const auto& [destino, origen] : copias)
        c[QLatin1String(destino)] = ValorFila(f, origen);
    c[QStringLiteral("CodigoAlternativo")] = o.CodigoAlternativo;
    c[QStringLiteral("NumeroPedido1")] = numeroPedido.section(QLatin1Char('/'), 0, 0);
    c[QStringLiteral("LineaPedido1")] =
        numeroPedido.contains(QLatin1Char('/'))
            ? numeroPedido.section(QLatin1Char('/'), 1, 1).section(QLatin1Char(','), 0, 0)
            : QString();
    if (articulo) {
        c[QStringLiteral("DescripcionArticulo")] = ValorFila(f, "ArtDescripcion");
        c[QStringLiteral("DescripcionAmpliadaArt")] = ValorFila(f, "ArtDescripcionAmpliada");
        c[QStringLiteral("CodigoEnvase")] = ValorFila(f, "ArtCodigoEnvase");
        c[QStringLiteral("DescripcionEnvase")] = ValorFila(f, "EnvDescripcion");
        c[QStringLiteral("MasaNeta")] = ValorFila(f, "ArtMasaNeta");
        c[QStringLiteral("CantidadPorEnvaseInterno")] = ValorFila(f, "ArtPorEnvase");
        if (s.Etiquetas)
            c[QStringLiteral("NumeroCopias")] = CopiasEtiqueta(NumeroDOF(f, "Cantidad"), NumeroDOF(f, "ArtPorEnvase"));
    }
    const QDate entrega = ValorFila(f, "FechaEntrega").toDate();
    // Week and year are filled as a pair from the same date, since the number of a week means
    // nothing without the ISO year it belongs to. Without a valid delivery date both stay unset.
    if (entrega.isValid()) {
        c[QStringLiteral("SemanaEntrega")] = entrega.weekNumber();
        c[QStringLiteral("Ejercicio")] = EjercicioSemana(entrega);
    }
    // The callback is optional. It gives its values in the order of nombres, the two codes before
    // the two names; a shorter list fills just the first columns and values after the fourth are
    // ignored.
    if (Responsabilidad) {
        const QVariantList r = Responsabilidad(o.Numero);
        const char* nombres[] = {"RealizadoPor", "AprobadoPor", "NombreRealizadoPor", "NombreAprobadoPor"};
        for (int i = 0; i < 4 && i < r.size(); ++i)
            c[QLatin1String(nombres[i])] = r[i];
    }
    c[QStringLiteral("CantidadUltimaEntrada")] = o.UltimaEntrada;
    if (s.SepararPorComponentes) {
        c[QStringLiteral("NumerosLoteReservados")] = ValorFila(f, "NumerosLoteReservados");
        c[QStringLiteral("StockArticulo")] = StockCabecera(TextoDOF(f, "CodigoArticulo"));
    }
    // Done last so that the cut reaches every text set above, those of the callback included.
    AjustarTextosDOF(TextosCabeceraDOF(), c);
    return c;
}

bool TDocumentoOrdenFabricacion::Leer(const TSeleccionDocumentoOF& s, TFilasDocumentoOF& Filas_, QString& Error,
                                      const std::function<bool()>& Cancelado)
{
    // Everything kept from an earlier run is dropped before reading: stock, prices and order data
    // may have changed since, and the count of statements starts again.
    Filas_ = {};
    Sentencias = 0;
    m_datos.reset();
    m_stock.clear();
    m_stockPedido.clear();
    m_precios.clear();
    // The caller's function, when there is one, decides the activities. Otherwise they come from
    // the PARAPROD row with the highest IdRegistro, and a failed or empty read there does not stop
    // the run but leaves the default values.
    m_actividades = Actividades ? Actividades() : TActividadesOF{};
    if (!Actividades) {
        const TSqlResult p = m_empresa.Execute(QStringLiteral(
            "SELECT ActividadStandard, ActividadMinima, ActividadMaxima FROM PARAPROD ORDER BY IdRegistro DESC"));
        if (p.ok && !p.rows.isEmpty())
            m_actividades = {p.rows[0][0].toInt(), p.rows[0][1].toInt(), p.rows[0][2].toInt()};
    }
    QList<TOrden> ordenes;
    if (!LeerOrdenes(s, ordenes, Error))
        return false;
    // The header's stock of every order's article, asked together.
    if (s.SepararPorComponentes) {
        // This fills m_stock before the first header is built, so that StockCabecera can answer
        // from memory. Repeated articles do no harm, as CifrasAlmacen asks for each one once.
        QStringList articulos;
        for (const TOrden& o : ordenes)
            articulos << TextoDOF(o.Fila, "CodigoArticulo");
        CifrasAlmacen(articulos, false);
    }
    // The documents: each order, or each order and component its operations in range name.
    QList<QPair<TOrden, QString>> documentos;
    if (!s.SepararPorComponentes) {
        for (const TOrden& o : ordenes)
            documentos << qMakePair(o, QString());
    } else {
        QHash<qint64, TOrden> porNumero;
        for (const TOrden& o : ordenes)
            porNumero.insert(o.Numero, o);
        QList<QVariantMap> pares;
        if (!FilasDOF(m_empresa, Sentencias,
                   QStringLiteral("SELECT NumeroOrden, CodigoComponente FROM OORDEN WHERE NumeroOrden >= ? AND "
                                  "NumeroOrden <= ? AND NumeroSecuencia >= ? AND NumeroSecuencia <= ? "
                                  "ORDER BY NumeroOrden, CodigoComponente, NumeroOperacion"),
                   {s.DesdeOrden, s.HastaOrden, s.DesdeSecuencia, s.HastaSecuencia}, pares, Error))
            return false;
        qint64 orden = -1;
        QString componente;
        for (const QVariantMap& p : pares) {
            // The rows are sorted by order and component, so a comparison with the row before is
            // enough to keep one document per pair. Order 7 with operations of A, A and B gives
            // two documents, 7 with A and 7 with B.
            if (EnteroDOF(p, "NumeroOrden") == orden && TextoDOF(p, "CodigoComponente") == componente)
                continue;
            orden = EnteroDOF(p, "NumeroOrden");
            componente = TextoDOF(p, "CodigoComponente");
            // A number that ORDEN lacks gives a default TOrden with Existe false and Numero 0,
            // which is why the number is set again on the next line.
            TOrden o = porNumero.value(orden);
            o.Numero = orden;
            documentos << qMakePair(o, componente);
        }
    }
    for (const auto& [orden, componente] : documentos) {
        // Asked before each document, so a cancellation never falls between a header and its
        // lines. The rows made so far are dropped and this step leaves Error as it was, which lets
        // the caller tell a cancellation from a failed statement.
        if (Cancelado && Cancelado()) {
            Filas_ = {};
            return false;
        }
        Filas_.Cabeceras << Cabecera(orden, componente, s);
        if (!GenerarLineasOrden(orden, componente, s, Filas_.Lineas, Error))
            return false;
    }
    return true;
}

namespace
{
// Reads what the lines of an order need, once for all its documents.
bool LeerDatosLineas(TSqlConnection& c, int& Sentencias, qint64 Orden, TDatosLineasOF& d, QString& Error)
{
    d = {};
    d.Orden = Orden;
    TSqlResult operaciones, alternativas, materiales;
    QList<QVariantMap> pedidos;
    // The chain stops at the first statement that fails, so Error keeps the text of that one. The
    // sort by sequence matters later: the first operation found for a component gives the base
    // quantity of its materials.
    if (!EjecutarDOF(c, Sentencias, QStringLiteral("SELECT * FROM OORDEN WHERE NumeroOrden = ? ORDER BY NumeroSecuencia"),
                     {Orden}, operaciones, Error) ||
        !EjecutarDOF(c, Sentencias,
                     QStringLiteral("SELECT * FROM OORDALT WHERE NumeroOrden = ? ORDER BY NumeroSecuencia, Linea"),
                     {Orden}, alternativas, Error) ||
        !EjecutarDOF(c, Sentencias,
                     QStringLiteral("SELECT * FROM CORDEN WHERE NumeroOrden = ? ORDER BY CodigoArticulo, NumeroSecuencia"),
                     {Orden}, materiales, Error))
        return false;
    d.Operaciones = OperacionesDOF(operaciones);
    // The purchase lines bought for this order: Destino "OF:<order>/..." (a prefix of digits
    // only, so the pattern holds no wildcard of its own; the case is checked here, as the
    // engines' LIKE differ in it).
    const QString prefijo = QStringLiteral("OF:%1/").arg(Orden);
    if (!FilasDOF(c, Sentencias,
               QStringLiteral("SELECT NumeroPedido, Linea, Destino, CodigoArticulo FROM LPEDIDOC WHERE Destino LIKE ? "
                              "ORDER BY NumeroPedido, Linea"),
               {prefijo + QLatin1Char('%')}, pedidos, Error))
        return false;
    for (const QVariantMap& p : pedidos) {
        const QString destino = TextoDOF(p, "Destino");
        if (!destino.startsWith(prefijo))
            continue;
        // An operation can be bought in several lines. They are collected in the order of the
        // statement, for example "15/1" and "15/2", and are joined with commas when the
        // operation's row is made.
        d.PedidosOperacion[destino] << QStringLiteral("%1/%2").arg(EnteroDOF(p, "NumeroPedido")).arg(EnteroDOF(p, "Linea"));
        // Only the first line of an article is kept, which by the sort above is the one with the
        // lowest purchase order and line.
        if (!d.PedidoMaterial.contains(TextoDOF(p, "CodigoArticulo")))
            d.PedidoMaterial.insert(TextoDOF(p, "CodigoArticulo"), {EnteroDOF(p, "NumeroPedido"), EnteroDOF(p, "Linea")});
    }
    // Sets, so that a code shared by many operations is bound only once in the look-ups below.
    QSet<QString> procesos, planes, utillajes, articulos, codigosMaterial;
    QSet<qint64> proveedores;
    auto nombres = [&](const TOperacionOF& o) {
        if (o.Tipo == kInternaDOF)
            procesos << o.Proceso;
        else {
            // Work that is not internal names a supplier by number, and a text that is no number
            // counts as 0. GenerarLineasOrden makes the same replacement when it looks for the
            // name, so the two places must change together.
            bool ok = false;
            const qint64 n = o.Proceso.trimmed().toLongLong(&ok);
            proveedores << (ok ? n : 0);
        }
        for (const QString& g : o.Gamas)
            planes << g;
        for (const QString& u : o.Utillajes)
            utillajes << u;
    };
    for (const TOperacionOF& o : d.Operaciones) {
        nombres(o);
        articulos << o.Componente;
    }
    for (TOperacionOF& a : OperacionesDOF(alternativas)) {
        nombres(a);
        // Grouped by the sequence of the operation they can replace; within a group they keep the
        // order by Linea of the statement.
        d.Alternativas[a.Secuencia] << std::move(a);
    }
    for (TMaterialOF& m : MaterialesDOF(materiales)) {
        articulos << m.Codigo;
        codigosMaterial << m.Codigo;
        d.Materiales[m.Componente] << std::move(m);
    }
    d.CodigosMateriales = codigosMaterial.values();
    // The look-ups stop at the first one that fails. The order of the columns in each SELECT is
    // relied on later, because the values are read by position: value(2) of a process is its
    // TarifaCTS and value(1) of a tool its location.
    return FilasPorClaveDOF(c, Sentencias,
                            QStringLiteral("SELECT Codigo, Descripcion, TarifaCTS FROM PROCESO WHERE Codigo IN (%1)"),
                            procesos.values(), d.Procesos, Error) &&
           FilasPorClaveDOF(c, Sentencias, QStringLiteral("SELECT Codigo, Nombre FROM PROVEEDR WHERE Codigo IN (%1)"),
                            proveedores.values(), d.Proveedores, Error) &&
           FilasPorClaveDOF(c, Sentencias, QStringLiteral("SELECT Codigo, Modalidad FROM GCNTROL WHERE Codigo IN (%1)"),
                            planes.values(), d.Planes, Error) &&
           FilasPorClaveDOF(c, Sentencias,
                            QStringLiteral("SELECT Codigo, Ubicacion, Descripcion FROM UTILLAJE WHERE Codigo IN (%1)"),
                            utillajes.values(), d.Utillajes, Error) &&
           FilasPorClaveDOF(c, Sentencias,
                            QStringLiteral("SELECT Codigo, Descripcion, DescripcionAmpliada, Ubicacion, UnidadMedida "
                                           "FROM ARTICULO WHERE Codigo IN (%1)"),
                            articulos.values(), d.Articulos, Error);
}

// A time in hours as its column takes it: empty when its text would not fit (never cut).
QVariant HorasColumnaDOF(double Horas)
{
    const QString t = TDocumentoOrdenFabricacion::HorasSexagesimales(Horas);
    return t.isEmpty() || t.size() > TDocumentoOrdenFabricacion::kAnchoHoras ? QVariant() : QVariant(t);
}

// The times of an operation or alternative by its unit (TEP units made per hour under "P/Hora",
// time per unit otherwise); a column whose divisor is 0 stays empty.
void TiemposDOF(const TOperacionOF& o, double Q, const TActividadesOF& a, bool Producciones, QVariantMap& l)
{
    const double tep = o.Tep;
    const double tpp = o.Tpp;
    const bool porHora = o.Unidad == kPorHoraDOF;
    QVariant ejecucion, unitario, hora;
    if (porHora) {
        // Tep is a rate here: at 120 units an hour, a Q of 60 takes 60 / 120 = 0.5 hours and one
        // unit 1 / 120 of an hour. With a rate of 0 both times stay empty and the hourly
        // production is 0.
        if (tep != 0) {
            ejecucion = Q / tep;
            unitario = 1 / tep;
        }
        hora = tep;
    } else {
        // Tep is now the time of one unit: 0.25 with a Q of 60 gives 15 in all, and 1 / 0.25 = 4
        // units per hour. With 0 both times are 0 and it is the hourly production that stays
        // empty.
        ejecucion = tep * Q;
        unitario = tep;
        if (tep != 0)
            hora = 1 / tep;
    }
    l[QStringLiteral("TiempoPreparacionPrev")] = tpp;
    l[QStringLiteral("TiempoEjecucionPrev")] = ejecucion;
    l[QStringLiteral("TiempoEjecucionUnitario")] = unitario;
    l[QStringLiteral("ProduccionHora")] = hora;
    l[QStringLiteral("TiempoPreparacionPrevSexa")] = HorasColumnaDOF(tpp);
    // An empty value turned into a double would be 0 and print as "00:00", so the text is set only
    // when there is a time to show.
    if (ejecucion.isValid())
        l[QStringLiteral("TiempoEjecucionPrevSexa")] = HorasColumnaDOF(ejecucion.toDouble());
    if (unitario.isValid())
        l[QStringLiteral("TiempoEjecucionUnitarioSexa")] = HorasColumnaDOF(unitario.toDouble());
    // Without a minimum or maximum activity there is no such production to print.
    if (!Producciones || a.Standard == 0 || a.Minima == 0 || a.Maxima == 0)
        return;
    // A rate grows with the activity while a time per unit shrinks, hence the inverted fraction.
    // With a standard of 100, a minimum of 80 and a maximum of 120, a rate of 120 gives 96 and
    // 144, and a unit time of 0.6 gives 0.75 and 0.5. Under a unit other than "P/Hora" both
    // columns therefore hold times.
    l[QStringLiteral("ProduccionMinima")] = porHora ? tep * a.Minima / a.Standard : tep * a.Standard / a.Minima;
    l[QStringLiteral("ProduccionMaxima")] = porHora ? tep * a.Maxima / a.Standard : tep * a.Standard / a.Maxima;
}
} // namespace

void TDocumentoOrdenFabricacion::CifrasAlmacen(const QStringList& Codigos, bool Precios)
{
    QStringList nuevos;
    for (const QString& c : Codigos)
        if (!c.isEmpty() && !m_stockPedido.contains(c)) {
            m_stockPedido.insert(c);
            nuevos << c;
        }
    m_stock.insert(m_almacen.StocksArticulos(nuevos));
    if (Precios)
        for (const QString& c : Codigos)
            if (!m_precios.contains(c))
                m_precios.insert(c, m_almacen.PrecioMedio(c));
}

double TDocumentoOrdenFabricacion::StockCabecera(const QString& Codigo)
{
    // Does nothing for a code that Leer has already asked about; it serves one that arrives here
    // for the first time.
    CifrasAlmacen({Codigo}, false);
    const auto it = m_stock.constFind(Codigo);
    if (it != m_stock.cend())
        return *it;
    // A code the figures do not answer (no such article) is asked as the single question does.
    const double stock = m_almacen.StockArticulo(Codigo);
    // Kept with the other figures, so the next header with the same code does not ask again.
    m_stock.insert(Codigo, stock);
    return stock;
}

bool TDocumentoOrdenFabricacion::GenerarLineasOrden(const TOrden& Orden, const QString& Componente,
                                                    const TSeleccionDocumentoOF& s, QList<QVariantMap>& Lineas,
                                                    QString& Error)
{
    // Documents of one order follow each other, so it is enough to hold the data of a single
    // order: an order split into three components is read once. A different number replaces the
    // whole set.
    if (!m_datos || m_datos->Orden != Orden.Numero) {
        m_datos = std::make_shared<TDatosLineasOF>();
        if (!LeerDatosLineas(m_empresa, Sentencias, Orden.Numero, *m_datos, Error))
            return false;
        CifrasAlmacen(m_datos->CodigosMateriales, s.Valoradas);
    }
    const TDatosLineasOF& d = *m_datos;
    const QString clave = ClaveComponente(Componente);
    const double cantidadOrden = NumeroDOF(Orden.Fila, "Cantidad");
    const QString* nombresCopias = NombresCopiasDOF();
    int linea = 1;
    // Appends a row with its key columns set and returns it to be filled. Linea starts at 1 in
    // every document and grows with each row, blank ones included. The reference is good only
    // until the next call, because appending can move the list.
    auto nueva = [&]() -> QVariantMap& {
        QVariantMap l;
        l[QStringLiteral("NumeroOrden")] = Orden.Numero;
        l[QStringLiteral("CodigoComponente")] = clave;
        l[QStringLiteral("Linea")] = linea++;
        l[QStringLiteral("LineaMemo")] = 0;
        Lineas << l;
        return Lineas.last();
    };
    auto articulo = [&](const QString& codigo) { return d.Articulos.value(codigo); };
    // Centre name, description, plans, tools and valuation: what operations and alternatives share.
    auto comunes = [&](const TOperacionOF& o, double Q, bool Alternativa, QVariantMap& l) {
        QString centro;
        if (o.Tipo != kInternaDOF) {
            bool ok = false;
            const qint64 n = o.Proceso.trimmed().toLongLong(&ok);
            // The number is turned back into text without leading zeros, so "0012" is looked up as
            // "12", the form under which the supplier was stored. A supplier that was not found
            // gives an empty name, not an error.
            centro = d.Proveedores.value(QString::number(ok ? n : 0)).value(1).toString();
        } else
            centro = d.Procesos.value(o.Proceso).value(1).toString();
        const QString descripcion = o.Descripcion + kCRLF + o.DescripcionAmpliada;
        l[QStringLiteral("NumeroSecuencia")] = o.Secuencia;
        l[QStringLiteral("NumeroSecuenciaBar")] = QStringLiteral("*%1*").arg(o.Secuencia);
        l[QStringLiteral("NumeroOrdenSecuenciaBar")] = QStringLiteral("*%1/%2*").arg(Orden.Numero).arg(o.Secuencia);
        l[QStringLiteral("CodigoProceso")] = o.Proceso;
        // The centre's name goes on a line of its own above the description when the selection
        // asks for it; DescripcionProceso below is filled either way for an operation.
        l[QStringLiteral("Descripcion")] = s.DescripcionProceso ? centro + kCRLF + descripcion : descripcion;
        // An alternative leaves this column unset, and likewise the tools' description and the
        // minimum and maximum production, which belong to the operation's own row.
        if (!Alternativa)
            l[QStringLiteral("DescripcionProceso")] = centro;
        TiemposDOF(o, Q, m_actividades, !Alternativa, l);
        for (int i = 0; i < kNumeroCopiasDOF; ++i)
            l[nombresCopias[i]] = o.Copias[i];
        QString modalidades, ubicaciones, descripciones;
        for (const QString& g : o.Gamas) {
            const auto plan = d.Planes.constFind(g);
            if (plan == d.Planes.cend())
                continue;
            const QString m = plan->value(1).toString();
            // A plan of type "Documento" keeps its place as an empty line, while a plan that
            // GCNTROL lacks was passed over above and adds no line at all.
            modalidades += (m == QLatin1String("Documento") ? QString() : m) + kCRLF;
        }
        for (const QString& u : o.Utillajes) {
            const TFilaCodigoDOF t = d.Utillajes.value(u);
            const QString ubicacion = t.value(1).toString(), texto = t.value(2).toString();
            // A tool without a location adds nothing here, and one without a description nothing
            // to the other text, so the lines of the two texts need not match one to one.
            if (!ubicacion.isEmpty())
                ubicaciones += ubicacion + kCRLF;
            if (!texto.isEmpty())
                descripciones += texto + kCRLF;
        }
        l[QStringLiteral("ModalidadGama")] = modalidades;
        l[QStringLiteral("UbicacionUtillaje")] = ubicaciones;
        if (!Alternativa)
            l[QStringLiteral("DescripcionUtillaje")] = descripciones;
        if (!s.Valoradas)
            return;
        double valor = 0;
        // Work that is not internal is valued per unit at the operation's own rate, without
        // preparation: 50 units at 0.2 give 10.
        if (o.Tipo != kInternaDOF)
            valor = Q * o.Tarifa;
        else {
            const double r = d.Procesos.value(o.Proceso).value(2).toDouble();
            // Internal work costs the preparation plus the run, at the rate of the process. With
            // Tpp 0.5, Q 200, a rate of 30 and 100 units an hour the value is (0.5 + 200 / 100) *
            // 30 = 75; a unit time of 0.01 gives the same. A Tep of 0 under "P/Hora" is valued at
            // 0 as a whole, preparation included, which avoids the division.
            if (o.Unidad == kPorHoraDOF)
                valor = o.Tep == 0 ? 0 : (o.Tpp + Q / o.Tep) * r;
            else
                valor = (o.Tpp + o.Tep * Q) * r;
        }
        l[QStringLiteral("Valoracion")] = RedondeadoDOF(valor).ADouble();
    };
    auto blanco = [&] { nueva(); };
    // The materials of a component, from the quantity of its first operation by sequence.
    auto materiales = [&](const QString& comp) {
        double base = 0;
        // d.Operaciones holds every operation of the order, also those outside the sequence range
        // or left out as external, so the base quantity does not depend on what is printed.
        for (const TOperacionOF& o : d.Operaciones)
            if (o.Componente == comp) {
                base = o.Cantidad;
                break;
            }
        // Without an operation for the component, or with 0 in its first one, nothing is written,
        // not even the title row.
        if (base == 0)
            return;
        // The title row is completed before the loop below appends more rows, since t must not be
        // used after that.
        QVariantMap& t = nueva();
        t[QStringLiteral("Descripcion")] = QStringLiteral("M A T E R I A L E S");
        t[QStringLiteral("Observaciones")] = QStringLiteral("N.Op. - Cantidad");
        for (const TMaterialOF& m : d.Materiales.value(comp)) {
            const QString& codigo = m.Codigo;
            const TFilaCodigoDOF a = articulo(codigo);
            QVariantMap& l = nueva();
            l[QStringLiteral("CodigoMaterial")] = codigo;
            l[QStringLiteral("StockMaterial")] = m_stock.value(codigo);
            QString unidad;
            // A code that ARTICULO lacks still gets its row, with the bare code as description and
            // neither location nor unit.
            if (!a.isEmpty()) {
                l[QStringLiteral("Descripcion")] = codigo + QStringLiteral("  ") + a.value(1).toString() + kCRLF +
                                                   a.value(2).toString();
                l[QStringLiteral("Ubicacion")] = a.value(3).toString();
                unidad = a.value(4).toString();
            } else
                l[QStringLiteral("Descripcion")] = codigo;
            // The material's quantity is per unit made: 2.5 with a base of 40 gives 100.
            l[QStringLiteral("Cantidad")] = base * m.Cantidad;
            l[QStringLiteral("NumeroOperacionDescuento")] = QString::number(m.Operacion);
            l[QStringLiteral("NumeroSecuenciaOperacion")] = m.Secuencia;
            l[QStringLiteral("DescuentoManual")] = m.DescuentoManual;
            if (s.Valoradas) {
                const TImporte p = m_precios.value(codigo);
                // A material has no execution time, so in a valued document this column carries
                // its average price instead. Whoever reads the column must first tell material
                // rows from operation rows.
                l[QStringLiteral("TiempoEjecucionPrev")] = p.ADouble();
                l[QStringLiteral("Valoracion")] = RedondeadoDOF(m.Cantidad * p.ADouble() * cantidadOrden).ADouble();
            }
            // Fixed widths line the figures up under the title "N.Op. - Cantidad": 4 places for
            // the operation, 4 spaces, 8 places for the quantity, then the unit. Operation 10 is
            // written as two spaces and 10.
            l[QStringLiteral("Observaciones")] = QString::number(m.Operacion).left(4).rightJustified(4) +
                                                 QStringLiteral("    ") +
                                                 rutinas::NumeroATexto(m.Cantidad).left(8).rightJustified(8) + unidad;
            // Both numbers are 0 when no purchase line for this order names the code.
            const auto pedido = d.PedidoMaterial.value(codigo, {0, 0});
            l[QStringLiteral("NumeroPedidoProveedor")] = pedido.first;
            l[QStringLiteral("NumeroLineaProveedor")] = pedido.second;
            AjustarTextosDOF(TextosLineasDOF(), l);
        }
    };
    bool hayPrevio = false;
    QString previo;
    for (const TOperacionOF& o : d.Operaciones) {
        const qint64 secuencia = o.Secuencia;
        const QString& comp = o.Componente;
        // Both sequence limits are included. An operation passed over here leaves previo as it
        // was, so it neither opens nor closes a component's block.
        if (secuencia < s.DesdeSecuencia || secuencia > s.HastaSecuencia ||
            (s.SepararPorComponentes && comp != Componente) || (!s.OperacionesExternas && o.Tipo == kExternaDOF))
            continue;
        // A change of component first closes the block before it, with its materials between blank
        // rows, and then opens the new one with a title row. hayPrevio marks the very first
        // operation, because an empty component could not be told from the initial value of
        // previo.
        if (!hayPrevio || comp != previo) {
            if (hayPrevio && s.Materiales) {
                blanco();
                materiales(previo);
                blanco();
            }
            const TFilaCodigoDOF a = articulo(comp);
            nueva()[QStringLiteral("Descripcion")] =
                QStringLiteral("Artículo: ") + comp +
                (a.isEmpty() ? QString() : QStringLiteral("  ") + a.value(1).toString());
        }
        const double q = o.Cantidad;
        QVariantMap& l = nueva();
        // comunes appends no rows, so l stays valid through it and up to the cut of its texts
        // below.
        comunes(o, q, false, l);
        l[QStringLiteral("NumeroOperacion")] = QString::number(o.Operacion);
        l[QStringLiteral("Cantidad")] = q;
        if (o.Tipo == kExternaDOF)
            l[QStringLiteral("PedidosCompra")] =
                d.PedidosOperacion.value(QStringLiteral("OF:%1/%2").arg(Orden.Numero).arg(secuencia)).join(QLatin1Char(','));
        AjustarTextosDOF(TextosLineasDOF(), l);
        // Appending moves the rows: what the alternatives copy is taken first.
        const QVariant barra = l.value(QStringLiteral("NumeroOrdenSecuenciaBar"));
        const auto alternativas = d.Alternativas.constFind(secuencia);
        if (alternativas != d.Alternativas.cend())
            for (const TOperacionOF& a : *alternativas) {
                // Each alternative is judged by its own type, so an internal operation can lose an
                // external alternative and still be printed itself.
                if (!s.OperacionesExternas && a.Tipo == kExternaDOF)
                    continue;
                QVariantMap& la = nueva();
                // The times and the value of an alternative are worked out for q, the quantity of
                // the operation it stands in for, and not for a quantity of its own.
                comunes(a, q, true, la);
                la[QStringLiteral("NumeroOperacion")] = QStringLiteral("Alt");
                // The row carries the barcode text of the operation above it, taken before the
                // list grew.
                la[QStringLiteral("NumeroOrdenSecuenciaBar")] = barra;
                AjustarTextosDOF(TextosLineasDOF(), la);
            }
        blanco();
        hayPrevio = true;
        previo = comp;
    }
    // The loop writes a component's materials only when the next component begins, so those of the
    // last one are written here. When no operation passed the filters there is nothing to close
    // and the document has no lines.
    if (hayPrevio && s.Materiales) {
        blanco();
        materiales(previo);
    }
    return true;
}

bool TDocumentoOrdenFabricacion::Grabar(TSqlConnection& General, const QString& TablaCabecera,
                                        const QString& TablaLineas, const TFilasDocumentoOF& Filas, QString& Error)
{
    // The headers go first, and when they fail the lines are not attempted, so Error tells of the
    // first failure.
    return GrabarTablaListado(General, TablaCabecera, ColumnasCabecera(), Filas.Cabeceras, Error) &&
           GrabarTablaListado(General, TablaLineas, ColumnasLineas(), Filas.Lineas, Error);
}
