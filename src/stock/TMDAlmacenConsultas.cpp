// Stock questions: current stock from the running balances, stock at a date, stock under
// combined criteria summed from the last inventory on, and availability.
#include "stock/TMDAlmacen.h"

#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTextFolding.h"
#include "stock/EspecificacionesAlmacen.h"
#include "stock/ReglasPendientes.h"
#include "stock/ReglasStock.h"

#include <QSet>

#include <algorithm>

namespace
{

// The factors that turn the pending quantities into stock units: the pending receipts are
// counted in the alternative purchase unit when the purchases keep their quantity in it, the
// pending dispatches in the alternative sale unit when the sales do (for the whole article,
// only when the orders take it too). 1 when no conversion applies.
struct TFactoresPendientes
{
    double Recibir = 1;
    double Enviar = 1;
};

enum class TTerminoPendiente { Fabricar, Recibir, Enviar, Reservado };

// The terms an availability formula names, read once for however many articles.
struct TTerminosFormula
{
    explicit TTerminosFormula(const QString& f)
        : Stock(f.contains(QLatin1String("Stock"))), Fabricar(f.contains(QLatin1String("Pte.Fabricar"))),
          Recibir(f.contains(QLatin1String("Pte.Recibir"))), Enviar(f.contains(QLatin1String("Pte.Enviar"))),
          Reservado(f.contains(QLatin1String("Res.Fabricar")))
    {
    }
    bool Stock, Fabricar, Recibir, Enviar, Reservado;
};

// The pending terms the formula names, with their fixed signs (its own operators are not read);
// each figure asked only when the formula names it.
double TerminosPendientes(const TTerminosFormula& formula, const TFactoresPendientes& factores,
                          const std::function<double(TTerminoPendiente)>& cifra)
{
    double d = 0;
    auto termino = [&](bool nombrado, TTerminoPendiente t, double signo) {
        if (nombrado)
            d += signo * cifra(t);
    };
    termino(formula.Fabricar, TTerminoPendiente::Fabricar, 1);
    termino(formula.Recibir, TTerminoPendiente::Recibir, factores.Recibir);
    termino(formula.Enviar, TTerminoPendiente::Enviar, -factores.Enviar);
    termino(formula.Reservado, TTerminoPendiente::Reservado, -1);
    return d;
}

// The terms from the sources of other areas (an unset one counts as 0).
double TerminosPendientes(const TFuentePendientes& p, const QString& formula, const QString& articulo,
                          const TFactoresPendientes& factores)
{
    return TerminosPendientes(TTerminosFormula(formula), factores, [&](TTerminoPendiente t) {
        const std::function<double(const QString&)>& fuente =
            t == TTerminoPendiente::Fabricar  ? p.PendienteFabricacion
            : t == TTerminoPendiente::Recibir ? p.CantidadPteRecibir
            : t == TTerminoPendiente::Enviar  ? p.CantidadPteEnviar
                                              : p.ReservadoFabricacion;
        return fuente ? fuente(articulo) : 0.0;
    });
}

// Whether the pending receipts and dispatches are counted in the alternative purchase and sale
// units (the general parameters; for the whole article, the sales only when the orders take it
// too), read once for however many articles.
struct TUnidadesPendientes
{
    explicit TUnidadesPendientes(bool VentaSoloEnPedido)
    {
        auto si = [](const char* parametro) {
            return especificaciones::ParamGeneral(QLatin1String(parametro)) == QLatin1String("SI");
        };
        Compra = si("CantidadUdAltCompra");
        Venta = si("CantidadUdAltVenta") && (!VentaSoloEnPedido || si("UdAltVentaEnPedido"));
    }
    bool Compra = false, Venta = false;
};

// The factors of an article's alternative units.
TFactoresPendientes FactoresDeUnidades(const TUnidadesPendientes& u, const QString& UnidadCompra,
                                       double FactorCompra, const QString& UnidadVenta, double FactorVenta)
{
    TFactoresPendientes f;
    if (u.Compra && !UnidadCompra.isEmpty())
        f.Recibir = FactorCompra;
    if (u.Venta && !UnidadVenta.isEmpty())
        f.Enviar = FactorVenta;
    return f;
}

QString FormulaDisponible(const QString& pedida, const QString& parametro)
{
    const QString f = pedida.isEmpty() ? parametro : pedida;
    return f.isEmpty() ? QStringLiteral("Stock - Res.Fabricar") : f;
}
} // namespace

double TMDAlmacen::StockUltimo(const QString& Columna, const QString& Condicion,
                               const QVariantList& Valores, int* NumeroMovimiento)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT TOP 1 %1, Numero FROM MOVIMTO WHERE ")
                                          .arg(Columna) + Condicion +
                                      QStringLiteral(" ORDER BY Fecha DESC, Hora DESC, Numero DESC"),
                                  Valores);
    if (NumeroMovimiento)
        *NumeroMovimiento = r.ok && !r.rows.isEmpty() ? r.rows[0][1].toInt() : 0;
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toDouble() : 0.0;
}

double TMDAlmacen::StockArticulo(const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty())
        return 0;
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockArticulo(?)"), {CodigoArticulo}).toDouble();
}

double TMDAlmacen::StockAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen)
{
    if (CodigoArticulo.isEmpty())
        return 0;
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockAlmacen(?, ?)"),
                 {CodigoArticulo, CodigoAlmacen}).toDouble();
}

double TMDAlmacen::StockLote(const QString& CodigoArticulo, const QString& NumeroLote)
{
    if (CodigoArticulo.isEmpty())
        return 0;
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockLote(?, ?)"), {CodigoArticulo, NumeroLote})
        .toDouble();
}

double TMDAlmacen::StockVersion(const QString& CodigoArticulo, const QString& Version)
{
    if (CodigoArticulo.isEmpty())
        return 0;
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockVersion(?, ?)"), {CodigoArticulo, Version})
        .toDouble();
}

double TMDAlmacen::StockConsignacion(const QString& CodigoArticulo, const QString& Version)
{
    return CodigoArticulo.isEmpty() || !Pendientes.StockConsignacion
               ? 0.0
               : Pendientes.StockConsignacion(CodigoArticulo, Version);
}

double TMDAlmacen::StockArticuloFecha(const QString& CodigoArticulo, const QDate& Fecha)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    return StockUltimo(QStringLiteral("StockArticulo"),
                       QStringLiteral("CodigoArticulo = ? AND Fecha <= ?"),
                       {CodigoArticulo, InicioDia(Fecha)});
}

double TMDAlmacen::StockAlmacenFecha(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                     const QDate& Fecha)
{
    if (CodigoArticulo.isEmpty() || CodigoAlmacen.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    return StockUltimo(QStringLiteral("StockAlmacen"),
                       QStringLiteral("CodigoArticulo = ? AND CodigoAlmacen = ? AND Fecha <= ?"),
                       {CodigoArticulo, CodigoAlmacen, InicioDia(Fecha)});
}

double TMDAlmacen::StockLote(const QString& CodigoArticulo, const QString& NumeroLote,
                             int& NumeroMovimiento)
{
    return StockLoteFecha(CodigoArticulo, NumeroLote, {}, &NumeroMovimiento);
}

double TMDAlmacen::StockLoteFecha(const QString& CodigoArticulo, const QString& NumeroLote,
                                  const QDate& Fecha, int* NumeroMovimiento)
{
    if (NumeroMovimiento)
        *NumeroMovimiento = 0;
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    QVariantList v{CodigoArticulo};
    QString condicion = QStringLiteral("CodigoArticulo = ?") +
                        CondicionVaciaONula(QStringLiteral("NumeroLote"), NumeroLote, v);
    if (Fecha.isValid()) {
        condicion += QStringLiteral(" AND Fecha <= ?");
        v << InicioDia(Fecha);
    }
    int numero = 0;
    const double stock = StockUltimo(QStringLiteral("StockLote"), condicion, v, &numero);
    if (ElLoteEstaACero(stock))
        return 0;
    if (NumeroMovimiento)
        *NumeroMovimiento = numero;
    return stock;
}

double TMDAlmacen::StockVersionFecha(const QString& CodigoArticulo, const QString& Version,
                                     const QDate& Fecha, int* NumeroMovimiento)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    QVariantList v{CodigoArticulo};
    const QString condicion = QStringLiteral("CodigoArticulo = ?") +
                              CondicionVaciaONula(QStringLiteral("Version"), Version, v) +
                              QStringLiteral(" AND Fecha <= ?");
    v << InicioDia(Fecha);
    return StockUltimo(QStringLiteral("StockVersion"), condicion, v, NumeroMovimiento);
}

double TMDAlmacen::StockUbicacion(const QString& CodigoArticulo, const QString& Ubicacion)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    QVariantList v{CodigoArticulo};
    return StockUltimo(QStringLiteral("StockUbicacion"),
                       QStringLiteral("CodigoArticulo = ?") +
                           CondicionVaciaONula(QStringLiteral("Ubicacion"), Ubicacion, v),
                       v);
}

double TMDAlmacen::StockUbicacionFecha(const QString& CodigoArticulo, const QString& Ubicacion,
                                       const QDate& Fecha, int* NumeroMovimiento)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    QVariantList v{CodigoArticulo};
    const QString condicion = QStringLiteral("CodigoArticulo = ?") +
                              CondicionVaciaONula(QStringLiteral("Ubicacion"), Ubicacion, v) +
                              QStringLiteral(" AND Fecha <= ?");
    v << InicioDia(Fecha);
    return StockUltimo(QStringLiteral("StockUbicacion"), condicion, v, NumeroMovimiento);
}

double TMDAlmacen::StockArticulo(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                 const QString& Version, const QString& NumeroLote,
                                 const QString& Ubicacion)
{
    return StockArticuloFecha(CodigoArticulo, CodigoAlmacen, Version, NumeroLote, Ubicacion, {});
}

double TMDAlmacen::StockArticuloFecha(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                      const QString& Version, const QString& NumeroLote,
                                      const QString& Ubicacion, const QDate& Fecha)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    const TCriteriosStock c =
        CriteriosStock(m_parametros, CodigoAlmacen, Version, NumeroLote, Ubicacion);
    const QString& almacen = c.Almacen;
    const QString& version = c.Version;
    const QString& lote = c.Lote;
    const QString& ubicacion = c.Ubicacion;
    const int criterios = c.Numero();
    const bool conFecha = Fecha.isValid();
    const QString loteSimple = c.LoteSimple();
    if (criterios == 0)
        return conFecha ? StockArticuloFecha(CodigoArticulo, Fecha) : StockArticulo(CodigoArticulo);
    if (criterios == 1) {
        if (!almacen.isEmpty())
            return conFecha ? StockAlmacenFecha(CodigoArticulo, almacen, Fecha)
                            : StockAlmacen(CodigoArticulo, almacen);
        if (!version.isEmpty())
            return conFecha ? StockVersionFecha(CodigoArticulo, version, Fecha)
                            : StockVersion(CodigoArticulo, version);
        if (!lote.isEmpty())
            return conFecha ? StockLoteFecha(CodigoArticulo, loteSimple, Fecha)
                            : StockLote(CodigoArticulo, loteSimple);
        return conFecha ? StockUbicacionFecha(CodigoArticulo, ubicacion, Fecha)
                        : StockUbicacion(CodigoArticulo, ubicacion);
    }
    // "Todas" asks for every location: once the switches have cleared it, an empty location
    // would count only the movements without one.
    return StockCombinado(CodigoArticulo, almacen, version, NumeroLote,
                          Ubicacion == QLatin1String("Todas") ? Ubicacion : ubicacion, Fecha);
}

// The movements since the last inventory on or before the date asked (today without one),
// added up by the rule the database's fnTelvan_Stock also follows.
double TMDAlmacen::StockCombinado(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                  const QString& Version, const QString& NumeroLote,
                                  const QString& Ubicacion, const QDate& Fecha)
{
    TCriteriosStock c;
    c.Almacen = CodigoAlmacen;
    c.Version = Version;
    c.Ubicacion = Ubicacion;
    return StockSumadoDesdeInventario(LectorConexion(Conexion()), m_parametros, CodigoArticulo, c,
                                      NumeroLote, Fecha);
}

// The article's alternative units; false when the article does not exist.
bool TMDAlmacen::FactoresDisponible(const QString& CodigoArticulo, bool VentaSoloEnPedido,
                                    double& FactorRecibir, double& FactorEnviar)
{
    FactorRecibir = FactorEnviar = 1;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT UnidadAlternativaCompra, FactorConversionCompra,"
                                                 " UnidadAlternativaVenta, FactorConversionVenta"
                                                 " FROM ARTICULO WHERE Codigo = ?"),
                                  {CodigoArticulo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    const QVector<QVariant>& a = r.rows[0];
    const TFactoresPendientes f = FactoresDeUnidades(TUnidadesPendientes(VentaSoloEnPedido), a[0].toString(),
                                                     a[1].toDouble(), a[2].toString(), a[3].toDouble());
    FactorRecibir = f.Recibir;
    FactorEnviar = f.Enviar;
    return true;
}

double TMDAlmacen::Disponible(const QString& CodigoArticulo, const QString& ComposicionDisponible)
{
    TFactoresPendientes f;
    if (CodigoArticulo.isEmpty() || !FactoresDisponible(CodigoArticulo, true, f.Recibir, f.Enviar))
        return 0;
    const QString formula = FormulaDisponible(ComposicionDisponible, m_parametros.ComposicionDisponible);
    double d = 0;
    if (formula.contains(QLatin1String("Stock")))
        d = StockArticulo(CodigoArticulo) - StockConsignacion(CodigoArticulo, QStringLiteral("Todas"));
    return d + TerminosPendientes(Pendientes, formula, CodigoArticulo, f);
}

double TMDAlmacen::DisponibleAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                     const QString& ComposicionDisponible)
{
    TFactoresPendientes f;
    if (CodigoArticulo.isEmpty() || CodigoAlmacen.isEmpty() ||
        !Valor(QStringLiteral("SELECT CodigoArticulo FROM ALMACEN WHERE CodigoArticulo = ?"
                              " AND CodigoAlmacen = ?"),
               {CodigoArticulo, CodigoAlmacen}).isValid() ||
        !FactoresDisponible(CodigoArticulo, false, f.Recibir, f.Enviar))
        return 0;
    const QString formula = FormulaDisponible(ComposicionDisponible, m_parametros.ComposicionDisponible);
    double d = formula.contains(QLatin1String("Stock")) ? StockAlmacen(CodigoArticulo, CodigoAlmacen) : 0.0;
    return d + TerminosPendientes(Pendientes, formula, CodigoArticulo, f);
}

QHash<QString, TCifrasArticulo> TMDAlmacen::CifrasArticulos(const QStringList& Codigos)
{
    return LeerCifrasArticulos(Codigos, false);
}

QHash<QString, TCifrasArticulo> TMDAlmacen::CifrasArticulosSeguidos(const QStringList& Codigos, int ConFilas)
{
    return LeerCifrasArticulos(Codigos, true, ConFilas);
}

namespace
{
// The articles asked, by the code a row spells (codes compare without regard to case): the
// code as asked when the row spells it alike, else by its lower case (worked out for all the
// codes asked only when a row spells one otherwise).
class TCodigosPedidos
{
public:
    explicit TCodigosPedidos(const QStringList& Codigos) : m_codigos(Codigos)
    {
        m_exactos.reserve(Codigos.size());
        for (const QString& c : Codigos)
            m_exactos.insert(c);
    }
    QString Pedido(const QString& Leido) const
    {
        const auto it = m_exactos.constFind(Leido);
        if (it != m_exactos.cend())
            return *it;
        if (m_porClave.isEmpty())
            for (const QString& c : m_codigos)
                m_porClave.insert(c.toLower(), c);
        return m_porClave.value(Leido.trimmed().toLower());
    }

private:
    const QStringList& m_codigos;
    QSet<QString> m_exactos;
    mutable QHash<QString, QString> m_porClave;
};

// What the rows of an article's documents leave pending: to ship counted by what was shipped
// in the first quantity (PteEnviar) and in the second (EnviarSegunda: SqlEnviadaLinea,
// SqlEnviadaSegundaLinea), to receive, to make and reserved.
struct TPendientesLeidos
{
    TCifrasArticulo Cifras;
    double EnviarSegunda = 0;
};

// The kinds of row of a window's statement, in its first column; the manufacturing reads'
// parts follow, numbered from kFilaFabricacion.
enum TFilaVentana { kFilaArticulo = 0, kFilaPedido = 1, kFilaCompra = 2, kFilaFabricacion = 3 };
constexpr int kColumnasVentana = 8;
// On PostgreSQL the manufacturing reads' own columns (up to five) follow the window's eight,
// their code second: a union's column takes its type from its parts, and the numbers of a
// read would otherwise share a column with the articles' texts. The articles' rows fill them
// with typed nulls (a column null in the first part would be a text), the other parts too.
constexpr int kColumnasFabricacionPostgres = 5;
constexpr int kColumnasVentanaPostgres = kColumnasVentana + kColumnasFabricacionPostgres;
// On PostgreSQL the type of each column as the articles' part gives it (the codes and units
// citext, their figures numeric, the manufacturing reads' double precision): every other part
// casts its nulls and values to it. A part whose columns differ in type from the union's is
// planned as a sub-query of its own, its rows projected again to convert them; with the same
// types the server reads the parts as one append of their scans, fewer plan nodes to start and
// end at every window (about 4% of the server's work on a window of 30). A column whose type
// differs after all (a company's own definition) is converted by the union, as before.
QStringList TiposVentanaPostgres()
{
    const QString texto = QStringLiteral("citext"), numero = QStringLiteral("numeric");
    QStringList tipos{QStringLiteral("integer"), texto, texto, texto, numero, texto, numero, numero};
    for (int i = 0; i < kColumnasFabricacionPostgres; ++i)
        tipos << QStringLiteral("double precision");
    return tipos;
}

// A window's statement, before the parts of the manufacturing reads: the articles of the
// condition with their stock (the balance sub-select of each, by the movements' index) and
// their open customer-order and purchase-order lines, each read by the article index of its
// table, with what was served of it (by the index of the served lines). No search of an
// article's lines or of a line's article by code, which costs SQLite a case-insensitive
// comparison at every step, and one statement a window (each statement also takes and lets go
// SQLite's read lock). No grouping either: PostgreSQL's grouping of the lines by line and then
// by article, hash-joined back to the articles, cost its server more than sending these rows
// (a window of 50 articles: 1.3 ms a statement against 1.0-1.15). What the rows leave pending
// is added up in C++ by the rules of their SQL columns. Columnas: how many the statement has
// in all (the window's eight, or more for the manufacturing reads' own on PostgreSQL).
// Articulos: the condition on the articles' own rows (alias AR), EnLista the one on the code
// of each line.
// Tipos: the union's type of each column, to which the lines' parts cast their nulls (none:
// plain nulls).
QString SqlVentana(const QString& Articulos, const QString& EnLista, const QString& Stock, int Columnas,
                   const QStringList& Tipos)
{
    const auto nulo = [&](int Columna) { return SqlEnColumna(QStringLiteral("NULL"), Tipos, Columna); };
    QString articulos, lineas;
    for (int c = kColumnasVentana; c < Columnas; ++c) {
        articulos += QStringLiteral(", CAST(NULL AS double precision)");
        lineas += QStringLiteral(", ") + nulo(c);
    }
    return QStringLiteral("SELECT %1, AR.Codigo, AR.Comportamiento, AR.UnidadAlternativaCompra,"
                          " AR.FactorConversionCompra, AR.UnidadAlternativaVenta, AR.FactorConversionVenta, (%4)%9"
                          " FROM ARTICULO AR WHERE %11"
                          " UNION ALL SELECT %2, L.CodigoArticulo, %12, %13, L.Cantidad, %14, %5, %6%10"
                          " FROM LPEDIDO L WHERE L.CodigoArticulo%7 AND L.Estado = 'Pendiente'"
                          " UNION ALL SELECT %3, L.CodigoArticulo, %12, %13, L.Cantidad, %14, %15, %8%10"
                          " FROM LPEDIDOC L WHERE L.CodigoArticulo%7 AND L.Estado = 'Pendiente'")
        .arg(QString::number(kFilaArticulo), QString::number(kFilaPedido), QString::number(kFilaCompra),
             Stock, SqlEnviadaSegundaLinea(TablaSinPrefijo), SqlEnviadaLinea(TablaSinPrefijo), EnLista,
             SqlSumaRecibida(TablaSinPrefijo), articulos, lineas, Articulos, nulo(2), nulo(3), nulo(5), nulo(6));
}
} // namespace

// The articles with their units and their stock (the balance sub-select for each, by the
// movements' index) and what their documents leave pending, in one statement (one round trip
// a window): the rows of their open order lines and of their manufacturing orders, added up
// here. The availability from those.
QHash<QString, TCifrasArticulo> TMDAlmacen::LeerCifrasArticulos(const QStringList& Codigos, bool Seguidos,
                                                             int ConFilas)
{
    QHash<QString, TCifrasArticulo> cifras;
    QStringList codigos;
    for (const QString& c : Codigos)
        if (!c.isEmpty()) // an article without code has no figures
            codigos << c;
    if (codigos.isEmpty())
        return cifras;
    const TListaArticulos articulos = ListaArticulos(codigos, Seguidos);
    const QVariantList& lista = articulos.Valores;
    const QString& enLista = articulos.Condicion;
    const bool postgres = Conexion().Engine() == TSqlEngine::PostgreSQL;
    const bool minusculas = IndiceMovimientosMinusculas();
    // The reads whose tables are there and may hold rows.
    QVector<bool> presentes = LecturasFabricacionPresentes();
    for (int i = 0; i < presentes.size(); ++i)
        presentes[i] = presentes[i] && (ConFilas & (1 << i));
    // A range of the window's own articles is read, where they have the index of their
    // lower-cased code (PostgreSQL), by that index, compared as those texts like a block of
    // them (TConsultaExistencias::LeerBloque): the same articles, without lower-casing every
    // code the search passes (about a quarter of the server's work on a window of 30). Its
    // bounds are sub-selects too, so that the statement keeps one plan. The lines' tables keep
    // the citext range of their article's code.
    const QString articulosCondicion =
        Seguidos && IndiceArticulosMinusculas()
            ? QStringLiteral("%1 BETWEEN (SELECT %2) AND (SELECT %2)")
                  .arg(LowerCaseText(QStringLiteral("AR.Codigo")), LowerCaseText(QStringLiteral("?")))
            : QStringLiteral("AR.Codigo") + enLista;
    const int condiciones = 3; // the times the statement asks for the condition
    const int columnas = postgres ? kColumnasVentanaPostgres : kColumnasVentana;
    const int columnaValores = postgres ? kColumnasVentana : 0;
    const QStringList tipos = postgres ? TiposVentanaPostgres() : QStringList();
    // Making the text of the union and its parts cost about half as many instructions as
    // handling the rows of a first screen's window: it is made again only when what it depends
    // on changes.
    if (!m_sentenciaVentana ||
        !m_sentenciaVentana->Para(enLista, articulosCondicion, postgres, minusculas, presentes)) {
        // The same movements, the codes compared as their lower-cased texts (as citext compares
        // them) where the index of that text is there: the 50 probes of a window cost the server
        // about 0.85 ms through the citext index, 0.35 ms through that one (100,000 articles).
        const QString mismoArticulo = minusculas ? LowerCaseText(QStringLiteral("M.CodigoArticulo")) +
                                                       QStringLiteral(" = ") + LowerCaseText(QStringLiteral("AR.Codigo"))
                                                 : QStringLiteral("M.CodigoArticulo = AR.Codigo");
        const QString stock =
            SqlBalanceUltimo(QStringLiteral("MOVIMTO"), QStringLiteral("StockArticulo"), mismoArticulo);
        TSentenciaVentana v{enLista, articulosCondicion, postgres, minusculas, presentes,
                            SqlVentana(articulosCondicion, enLista, stock, columnas, tipos), {}, 0};
        const QStringList fabricacion =
            PartesPendientesArticulos(enLista, kFilaFabricacion, columnas, presentes, columnaValores, tipos);
        if (!fabricacion.isEmpty())
            v.ConFabricacion = v.Sql + QStringLiteral(" UNION ALL ") + fabricacion.join(QStringLiteral(" UNION ALL "));
        v.Partes = int(fabricacion.size());
        m_sentenciaVentana = std::move(v);
    }
    const TSentenciaVentana& sentencia = *m_sentenciaVentana;
    const TCodigosPedidos pedidos(codigos);
    const TUnidadesPendientes unidades(true);
    QHash<QString, TFactoresPendientes> factores;
    QHash<QString, TPendientesLeidos> leidos;
    QSet<QString> conUnidadVenta;
    // The rows as the engine hands them over: a window's figures are numbers, no value of them
    // needs converting.
    const auto leer = [&](const QString& Sentencia, int Condiciones) {
        cifras.clear();
        factores.clear();
        leidos.clear();
        conUnidadVenta.clear();
        QVariantList valores;
        for (int i = 0; i < Condiciones; ++i)
            valores += lista;
        return Conexion().ForEachRow(Sentencia, valores, [&](const TSqlRow& f) {
            const qint64 fila = f.Int(0);
            if (fila >= kFilaFabricacion) {
                QString articulo;
                double TCifrasArticulo::*cifra = nullptr;
                double q = 0;
                if (PendienteArticulo(int(fila - kFilaFabricacion), f, columnaValores, articulo, cifra, q))
                    if (const QString codigo = pedidos.Pedido(articulo); !codigo.isEmpty())
                        leidos[codigo].Cifras.*cifra += q;
                return true;
            }
            const QString codigo = pedidos.Pedido(f.Text(1));
            if (codigo.isEmpty())
                return true;
            if (fila == kFilaArticulo) {
                TCifrasArticulo& c = cifras[codigo];
                c.Stock = f.Text(2) == kComportamientoSinStock ? 0.0 : f.Double(7);
                c.FactorCompra = f.Double(4);
                c.FactorVenta = f.Double(6);
                const QString unidadVenta = f.Text(5);
                if (!unidadVenta.isEmpty())
                    conUnidadVenta.insert(codigo);
                factores.insert(codigo, FactoresDeUnidades(unidades, f.Text(3), c.FactorCompra, unidadVenta, c.FactorVenta));
                return true;
            }
            // Only pending lines are read, by the engine's comparison of their state (without
            // regard to case, as the rule's SQL form compares it).
            const QString estado = QStringLiteral("Pendiente");
            const double cantidad = f.Double(4);
            TPendientesLeidos& l = leidos[codigo];
            const double primera = CantidadPendienteLinea(estado, cantidad, f.Double(7));
            if (fila == kFilaCompra) {
                l.Cifras.PteRecibir += primera;
                return true;
            }
            l.Cifras.PteEnviar += primera;
            l.EnviarSegunda += f.IsNull(6) ? primera : CantidadPendienteLinea(estado, cantidad, f.Double(6));
            return true;
        });
    };
    // The manufacturing reads whose tables exist are parts of the same statement (a company
    // without manufacturing sends none); should that statement fail, the figures are read
    // without them, and each manufacturing read alone (which finds the tables missing).
    const bool fabricacionLeida =
        sentencia.Partes > 0 && leer(sentencia.ConFabricacion, condiciones + sentencia.Partes);
    const bool leido = fabricacionLeida || leer(sentencia.Sql, condiciones);
    if (!leido) {
        MensajeAviso(Conexion().LastError());
        return cifras;
    }
    for (auto it = leidos.cbegin(); it != leidos.cend(); ++it) {
        const auto c = cifras.find(it.key());
        if (c == cifras.end())
            continue;
        const TCifrasArticulo& l = it->Cifras;
        c->PteEnviar = conUnidadVenta.contains(it.key()) ? it->EnviarSegunda : l.PteEnviar;
        c->PteRecibir = l.PteRecibir;
        c->PteFabricar = l.PteFabricar;
        c->Reservado = l.Reservado;
    }
    if (sentencia.Partes > 0 && !fabricacionLeida)
        PendientesArticulos(articulos, [&](const QString& Leido) { return pedidos.Pedido(Leido); }, cifras);
    const TTerminosFormula formula(FormulaDisponible({}, m_parametros.ComposicionDisponible));
    for (auto it = cifras.begin(); it != cifras.end(); ++it) {
        TCifrasArticulo& c = it.value();
        double d = 0;
        // Only under warehouse control does stock lie in consignment (one question per
        // article then: the consignment warehouses' stock follows the combined-criteria rule).
        if (formula.Stock)
            d = c.Stock - (m_parametros.ControlAlmacenes == QLatin1String("SI")
                               ? StockConsignacion(it.key(), QStringLiteral("Todas"))
                               : 0.0);
        it->Disponible = d + TerminosPendientes(formula, factores.value(it.key()), [&](TTerminoPendiente t) {
            return t == TTerminoPendiente::Fabricar  ? c.PteFabricar
                   : t == TTerminoPendiente::Recibir ? c.PteRecibir
                   : t == TTerminoPendiente::Enviar  ? c.PteEnviar
                                                     : c.Reservado;
        });
    }
    return cifras;
}

QHash<QString, double> TMDAlmacen::StocksArticulos(const QStringList& Codigos)
{
    QHash<QString, double> stocks;
    QStringList codigos;
    for (const QString& c : Codigos)
        if (!c.isEmpty())
            codigos << c;
    // The balance sub-select of each article, by the movements' index, as the window's part of
    // the articles reads it.
    const QString mismoArticulo = IndiceMovimientosMinusculas()
                                      ? LowerCaseText(QStringLiteral("M.CodigoArticulo")) + QStringLiteral(" = ") +
                                            LowerCaseText(QStringLiteral("AR.Codigo"))
                                      : QStringLiteral("M.CodigoArticulo = AR.Codigo");
    const QString stock = SqlBalanceUltimo(QStringLiteral("MOVIMTO"), QStringLiteral("StockArticulo"), mismoArticulo);
    for (qsizetype desde = 0; desde < codigos.size(); desde += kValoresPorLista) {
        const QStringList trozo = codigos.mid(desde, kValoresPorLista);
        const TListaArticulos articulos = ListaArticulos(trozo);
        const TCodigosPedidos pedidos(trozo);
        const bool leido = Conexion().ForEachRow(
            QStringLiteral("SELECT AR.Codigo, AR.Comportamiento, (%1) FROM ARTICULO AR WHERE AR.Codigo")
                    .arg(stock) + articulos.Condicion,
            articulos.Valores, [&](const TSqlRow& f) {
                if (const QString codigo = pedidos.Pedido(f.Text(0)); !codigo.isEmpty())
                    stocks.insert(codigo, f.Text(1) == kComportamientoSinStock ? 0.0 : f.Double(2));
                return true;
            });
        if (!leido) {
            MensajeAviso(Conexion().LastError());
            break;
        }
    }
    return stocks;
}

bool TMDAlmacen::TIndiceMinusculas::De(const TSqlConnection& c) const
{
    return Conexion == &c && Base == c.DatabaseName() && Sesion == c.SessionId();
}

bool TMDAlmacen::IndiceMovimientosMinusculas() const
{
    return m_indiceMinusculas && m_indiceMinusculas->De(Conexion()) && m_indiceMinusculas->Presente;
}

bool TMDAlmacen::IndiceArticulosMinusculas() const
{
    return m_indiceMinusculas && m_indiceMinusculas->De(Conexion()) && m_indiceMinusculas->Articulos;
}

void TMDAlmacen::PrepararIndicesConsulta()
{
    TSqlConnection& c = Conexion();
    if (m_indiceMinusculas && m_indiceMinusculas->De(c))
        return;
    // Inside a transaction a missing index is not made (PostgreSQL cannot build one there
    // without blocking the table's writers, SQLite would make it part of the caller's work):
    // asked again the next time.
    const bool fuera = !c.InTransaction();
    // The tables the window reads by article, and the index their definitions declare for it.
    if (fuera)
        CrearIndicesQueFaltan(c, {{QStringLiteral("LPEDIDOC"), {QStringLiteral("Clave4")}},
                              {QStringLiteral("OORDEN"), {QStringLiteral("Clave3")}},
                              {QStringLiteral("CORDEN"), {QStringLiteral("Clave2")}},
                              {QStringLiteral("ORDENF"), {QStringLiteral("Clave2")}},
                              {QStringLiteral("UDADCOM"), {QStringLiteral("Clave2")}}});
    // The fields that follow the code as in the movements' index by article (Clave2), so that
    // the last movement is read straight off it.
    const bool presente = EnsureLowerCaseIndex(c, QStringLiteral("MOVIMTO"), QStringLiteral("CodigoArticulo"),
                                               {QStringLiteral("Fecha"), QStringLiteral("Hora"), QStringLiteral("Numero")});
    // A block of articles read by the citext code compared both bounds, lower-casing both codes,
    // with every entry of the index page it starts on (PostgreSQL checks a whole page at once):
    // about half of the bare read of 50 articles.
    const bool articulos = EnsureLowerCaseIndex(c, QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), {});
    if (fuera || (presente && articulos))
        m_indiceMinusculas = TIndiceMinusculas{&c, c.DatabaseName(), c.SessionId(), presente, articulos};
}

TMDAlmacen::TListaArticulos TMDAlmacen::ListaArticulos(const QStringList& Codigos, bool Seguidos) const
{
    TListaArticulos lista;
    const bool postgres = Conexion().Engine() == TSqlEngine::PostgreSQL;
    if (Seguidos) {
        // SQLite compiles every new text: one for every window, whatever its codes. PostgreSQL
        // searches each table's index once for the range instead of once for every code of a
        // list (each search comparing codes without regard to case, which costs it most): the
        // codes compared as citext, as the list compares them. Each bound is a sub-select, a
        // value the planner does not see: every plan of the statement, for whatever codes,
        // reckons the range at the same share of each table, so the server keeps one plan for
        // every window. With the codes in sight it judged its plan for the window's few codes
        // far cheaper than the one for any codes, and planned the statement again at every
        // window (2-4 ms of a 5,000-character union, above 20,000 articles).
        lista.Condicion = postgres ? QStringLiteral(" BETWEEN (SELECT CAST(? AS citext)) AND (SELECT CAST(? AS citext))")
                                   : QStringLiteral(" BETWEEN ? AND ?");
        lista.Valores = {Codigos.first(), Codigos.last()};
        return lista;
    }
    if (postgres) {
        // Compared as citext: without regard to case, as the IN list compares the codes.
        TFilasLista filas;
        for (const QString& c : Codigos)
            filas.append(QVariantList{c});
        // "citext ARRAY" rather than "citext[]": the statements are also translated, where
        // brackets quote a name.
        lista.Condicion = QStringLiteral(" = ANY(?::citext ARRAY)");
        lista.Valores = {ArrayPostgres(filas, 0)};
        return lista;
    }
    lista.Condicion = QStringLiteral(" IN (") + MarcadoresLista(int(Codigos.size())) + QLatin1Char(')');
    for (const QString& c : Codigos)
        lista.Valores << c;
    return lista;
}

QDate TMDAlmacen::FechaUltimoMovimiento(const QString& CodigoArticulo)
{
    return Valor(QStringLiteral("SELECT TOP 1 Fecha FROM MOVIMTO WHERE CodigoArticulo = ?"
                                " AND TipoMovimiento NOT IN ('I', 'R')"
                                " ORDER BY Fecha DESC, Hora DESC, Numero DESC"),
                 {CodigoArticulo}).toDateTime().date();
}

QDate TMDAlmacen::FechaUltimoMovimientoAlmacen(const QString& CodigoArticulo,
                                               const QString& CodigoAlmacen)
{
    return Valor(QStringLiteral("SELECT TOP 1 Fecha FROM MOVIMTO WHERE CodigoArticulo = ?"
                                " AND CodigoAlmacen = ? AND TipoMovimiento NOT IN ('I', 'R')"
                                " ORDER BY Fecha DESC, Hora DESC, Numero DESC"),
                 {CodigoArticulo, CodigoAlmacen}).toDateTime().date();
}
