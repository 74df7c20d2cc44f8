// Customer order lines: a line post in an order of 500 lines with eco-tax lines on (the line,
// its eco-tax lines, carriage, net weight and order state in one transaction), and the re-post
// of every line after the order's exchange rate changed, each against the bare statements that
// give the same result, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on
// both roads: the sum of the line amounts, the eco-tax lines (numbers, articles, quantities) and
// the header's net weight; and the bare road must leave every column of the order's rows as the
// program's does.
#include "FacturacionBench.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/LineasPedido.h"
#include "sales/orders/TMDCommonTarveloServidor.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace
{
using bench::AbrirBase;
using bench::BorrarBase;
using bench::Ejecutar;
using bench::Numero;

int kLineas = 500;
constexpr int kArticulos = 30;
constexpr int kEcotasas = 3;
constexpr int kPosts = 10;
constexpr int kLineaCambiada = 250;
// The re-post is short enough for one run to be mostly the machine's noise: the roads run it in
// turn this many times each (the same work each time) and the best of each is taken;
// LINEAS_PEDIDO_REPOSTAJES asks for more on a busy machine.
const int kRepostajes = std::max(100, qEnvironmentVariableIntValue("LINEAS_PEDIDO_REPOSTAJES"));

void TablasLineas(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "SERIE", "CLIENTE", "AGENTE", "ARTICULO", "PEDIDO", "LPEDIDO",
                          "PARAPEDI", "DIRCCION", "ECOARTIC", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR",
                          "DESARTIC", "PARAALMA", "MOVIMTO", "ALMACEN", "GRANTAB", "GRANALIS", "ALBARAN", "LALBARAN", "COMISION",
                          "AGRPCION"});
}

QString Articulo(int k) { return QStringLiteral("A%1").arg(k); }

// Order 1 of a national customer: kLineas lines of articles A1..A30 in turn (4 units at 10, the
// commission type a post gives them),
// each article carrying one of three eco-tax articles, and the customer's price of 10 for each.
void PrepararPedidoLineas(TSqlConnection& c)
{
    TablasLineas(c);
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series, TieneImpuestoEcologico) VALUES (1, 'NO', 'SI')");
    Ejecutar(c, "INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes) "
                "VALUES (5, 'Cliente', 'Nacional', 1, 'Debidos')");
    BenchCheck(c.BeginTransaction(), "carga");
    for (int e = 1; e <= kEcotasas; ++e) {
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES (?, ?, 0)",
                 {QStringLiteral("E%1").arg(e), QStringLiteral("Eco %1").arg(e)});
        Ejecutar(c, "INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES (?, 1, ?)",
                 {QStringLiteral("E%1").arg(e), 0.1 * e});
    }
    for (int k = 1; k <= kArticulos; ++k) {
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES (?, ?, 0.5)", {Articulo(k), Articulo(k)});
        Ejecutar(c, "INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco) VALUES (?, ?)",
                 {Articulo(k), QStringLiteral("E%1").arg(k % kEcotasas + 1)});
        Ejecutar(c, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta) VALUES (5, ?, ?, 10)",
                 {Articulo(k), QStringLiteral("Espec %1").arg(k)});
    }
    Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
                "ImportePortes, Estado) VALUES (1, '2026-03-10', 5, 1, 1, 'Debidos', 0, 'Pendiente')");
    for (int i = 1; i <= kLineas; ++i)
        Ejecutar(c,
                 "INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Dto1, Dto2, Dto3, Importe, Estado, TipoComision) VALUES (1, ?, '2026-03-10', 5, ?, 'x', 4, 10, 0, "
                 "0, 0, 40, 'Pendiente', 'Porcentaje')",
                 {i, Articulo((i - 1) % kArticulos + 1)});
    BenchCheck(c.Commit(), "carga");
}

// The decimals of the program's amounts: without a company open it rounds them to none, so the
// bare statements do too (the same rows with the same values).
constexpr int kDecimales = 0;

double CantidadPost(int i) { return 5 + (i + 1) % 2; } // 6, 5, 6, ... ending on 5

double PostPrograma(TXOQDatabase& db)
{
    TMDFacturacion facturacion(nullptr, &db);
    TMDPedidos pedidos(&db, facturacion);
    TLineasPedido lineas(&db, facturacion, pedidos);
    return Milisegundos([&] {
        for (int i = 0; i < kPosts; ++i) {
            const QVariantMap anterior = lineas.LeerLinea(1, kLineaCambiada);
            QVariantMap linea = anterior;
            linea.insert("Cantidad", CantidadPost(i));
            TEstadoLineaPedido estado;
            estado.CamposModificados = {QStringLiteral("Cantidad")};
            TResultadoLineaPedido r;
            BenchCheck(lineas.GrabarLinea(1, linea, anterior, estado, r), qPrintable(r.Error));
        }
    });
}

// The eco-tax lines, net weight and state of order 1 written again by plain statements.
void FigurasDesnudas(TSqlConnection& c)
{
    Ejecutar(c, "DELETE FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea >= 9000");
    const TSqlResult eco = c.Execute(
        "SELECT E.CodigoArticuloEco, SUM(L.Cantidad), MAX(T.Precio), MAX(A.Descripcion) FROM LPEDIDO L "
        "JOIN ECOARTIC E ON E.CodigoArticulo = L.CodigoArticulo JOIN ARTICULO A ON A.Codigo = E.CodigoArticuloEco "
        "LEFT JOIN TARIFA T ON T.CodigoArticulo = E.CodigoArticuloEco WHERE L.NumeroRegistro = 1 AND L.Estado <> 'Anulado' "
        "GROUP BY E.CodigoArticuloEco ORDER BY E.CodigoArticuloEco");
    BenchCheck(eco.ok, "ecotasas");
    int n = 9000;
    for (const auto& f : eco.rows)
        Ejecutar(c,
                 "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                 "CodigoCliente, Fecha) VALUES (1, ?, ?, ?, ?, ?, ?, 5, '2026-03-10')",
                 {n++, f[0], f[3], f[1], f[2], Redondear(kDecimales, f[1].toDouble() * f[2].toDouble())});
    const double base = Numero(c, "SELECT SUM(Importe) FROM LPEDIDO WHERE NumeroRegistro = 1 AND Estado <> 'Anulado'");
    BenchCheck(base >= 0, "base");
    Ejecutar(c, "UPDATE PEDIDO SET PesoNeto = (SELECT SUM(L.Cantidad * A.MasaNeta) FROM LPEDIDO L JOIN ARTICULO A ON "
                "A.Codigo = L.CodigoArticulo WHERE L.NumeroRegistro = 1), Estado = 'Pendiente' WHERE NumeroRegistro = 1");
}

double PostDesnudo(TSqlConnection& c)
{
    return Milisegundos([&] {
        for (int i = 0; i < kPosts; ++i) {
            BenchCheck(c.BeginTransaction(), "transacción");
            Ejecutar(c, "UPDATE LPEDIDO SET Cantidad = ?, Importe = ? WHERE NumeroRegistro = 1 AND Linea = ?",
                     {CantidadPost(i), CantidadPost(i) * 10, kLineaCambiada});
            FigurasDesnudas(c);
            BenchCheck(c.Commit(), "confirmación");
        }
    });
}

// One re-post of the program's road (both roads' runs kept out of line: a profile's toggles name
// them).
[[gnu::noinline]] void RepostPrograma(TLineasPedido& lineas)
{
    TResultadoLineaPedido r;
    BenchCheck(lineas.RepostarLineas(1, QStringLiteral("SI"), r), qPrintable(r.Error));
    BenchCheckCount(r.Lineas.size(), kLineas, "líneas recalculadas");
}

// The customer's price converted at the new rate, the description and amount of every line,
// then the header's figures.
[[gnu::noinline]] void RepostDesnudo(TSqlConnection& c, double Cambio)
{
    BenchCheck(c.BeginTransaction(), "transacción");
    Ejecutar(c, "UPDATE LPEDIDO SET Precio = (SELECT C.PrecioVenta / ? FROM CLIEARTI C WHERE C.CodigoCliente = 5 AND "
                "C.CodigoArticulo = LPEDIDO.CodigoArticulo), Descripcion = (SELECT C.Descripcion FROM CLIEARTI C WHERE "
                "C.CodigoCliente = 5 AND C.CodigoArticulo = LPEDIDO.CodigoArticulo) "
                "WHERE NumeroRegistro = 1 AND Linea < 9000",
             {Cambio});
    Ejecutar(c, "UPDATE LPEDIDO SET Importe = ROUND(Cantidad * Precio, ?) WHERE NumeroRegistro = 1 AND Linea < 9000",
             {kDecimales});
    FigurasDesnudas(c);
    BenchCheck(c.Commit(), "confirmación");
}

// Every row of the order as text (lines in order, then the header), rounded to the cent.
QString FilasPedido(TSqlConnection& c)
{
    QString texto;
    for (const char* sql : {"SELECT * FROM LPEDIDO WHERE NumeroRegistro = 1 ORDER BY Linea",
                            "SELECT * FROM PEDIDO WHERE NumeroRegistro = 1"}) {
        const TSqlResult r = c.Execute(QString::fromLatin1(sql));
        BenchCheck(r.ok, sql);
        for (const auto& fila : r.rows) {
            for (int i = 0; i < fila.size(); ++i) {
                const QVariant& v = fila[i];
                const bool numero = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                                    v.typeId() == QMetaType::LongLong;
                texto += r.columns[i].name + QLatin1Char('=') +
                         (v.isNull() ? QStringLiteral("<null>")
                          : numero   ? QString::number(v.toDouble(), 'f', 2)
                                     : v.toString()) +
                         QLatin1Char(' ');
            }
            texto += QLatin1Char('\n');
        }
    }
    return texto;
}

// What both roads must leave: the amounts, the eco-tax lines and the net weight.
double ComprobarLineas(TSqlConnection& c)
{
    // The program's road runs first: the bare one must leave the very same rows.
    static QString primera;
    static int llamadas = 0;
    const QString filas = FilasPedido(c);
    if (llamadas++ % 2 == 0) {
        primera = filas;
    } else if (filas != primera) {
        const QStringList a = primera.split('\n'), b = filas.split('\n');
        for (int i = 0; i < std::max(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i)) {
                std::fprintf(stderr, "programa: %s\ndesnudo:  %s\n", qPrintable(a.value(i)), qPrintable(b.value(i)));
                break;
            }
        BenchCheck(false, "las dos vías no dejan las mismas filas");
    }
    const TSqlResult eco = c.Execute("SELECT Linea, CodigoArticulo, Cantidad FROM LPEDIDO WHERE NumeroRegistro = 1 AND "
                                     "Linea >= 9000 ORDER BY Linea");
    BenchCheck(eco.ok, "líneas de ecotasa");
    BenchCheckCount(eco.rows.size(), kEcotasas, "líneas de ecotasa");
    double cantidades = 0;
    for (int i = 0; i < eco.rows.size(); ++i) {
        BenchCheckCount(eco.rows[i][0].toInt(), 9000 + i, "numeración de ecotasa");
        BenchCheck(eco.rows[i][1].toString() == QStringLiteral("E%1").arg(i + 1), "artículo de ecotasa");
        cantidades += eco.rows[i][2].toDouble();
    }
    const double entradas = Numero(c, "SELECT SUM(Cantidad) FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea < 9000");
    BenchCheck(std::abs(cantidades - entradas) < 1e-6, "cantidad de ecotasa");
    const double peso = Numero(c, "SELECT PesoNeto FROM PEDIDO WHERE NumeroRegistro = 1");
    BenchCheck(std::abs(peso - entradas * 0.5) < 1e-6, "peso neto");
    // The eco-tax amounts are rounded to the currency's decimals, which the program without a
    // company open takes as none: their quantities are what is compared.
    return Numero(c, "SELECT SUM(Importe) FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea < 9000") + peso;
}

// The re-post of both roads in turn, each on a database of its own after the order's exchange
// rate changed, the best run of each kept: a busy spell of the machine falls on both roads alike.
// The rate goes from 2 to 4 and back before each re-post, so that every one of them changes the
// price and amount of every line (the same work each time).
void MedirRepostAlterno(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase programa, desnuda;
    AbrirBase(programa.Conexion(), base, "blrepost", 0);
    AbrirBase(desnuda.Conexion(), base, "blrepost", 1);
    for (TXOQDatabase* db : {&programa, &desnuda})
        PrepararPedidoLineas(db->Conexion());
    TMDFacturacion facturacion(nullptr, &programa);
    TMDPedidos pedidos(&programa, facturacion);
    TLineasPedido lineas(&programa, facturacion, pedidos);
    double ms[2] = {1e18, 1e18};
    qint64 sentencias[2] = {0, 0};
    for (int i = 0; i < kRepostajes; ++i) {
        const double cambio = i % 2 ? 4 : 2;
        for (TXOQDatabase* db : {&programa, &desnuda})
            Ejecutar(db->Conexion(), "UPDATE PEDIDO SET Cambio = ? WHERE NumeroRegistro = 1", {cambio});
        qint64 antes = programa.Conexion().StatementCount();
        ms[0] = std::min(ms[0], Milisegundos([&] { RepostPrograma(lineas); }));
        sentencias[0] += programa.Conexion().StatementCount() - antes;
        antes = desnuda.Conexion().StatementCount();
        ms[1] = std::min(ms[1], Milisegundos([&] { RepostDesnudo(desnuda.Conexion(), cambio); }));
        sentencias[1] += desnuda.Conexion().StatementCount() - antes;
    }
    // The program's road first: the bare one must leave the very same rows.
    const double totalPrograma = ComprobarLineas(programa.Conexion());
    const double totalDesnudo = ComprobarLineas(desnuda.Conexion());
    BenchCheck(std::abs(totalPrograma - totalDesnudo) < 0.005, "el recálculo no da el mismo pedido");
    BorrarBase(programa.Conexion());
    BorrarBase(desnuda.Conexion());
    std::printf("%s: recálculo de %d líneas tras cambiar el cambio (mejor de %d, por turnos): programa %.1f ms "
                "(%.1f sentencias), sentencias desnudas %.1f ms (%.1f), %.2fx\n",
                motor, kLineas, kRepostajes, ms[0], double(sentencias[0]) / kRepostajes, ms[1],
                double(sentencias[1]) / kRepostajes, ms[0] / ms[1]);
}

void MedirLineas(const TSqlConnectionParams& base, const char* motor)
{
    const bench::TMedidaCaminos p = bench::MedirCaminos(
        base, {"blpost", "el post no da el mismo pedido", PrepararPedidoLineas, PostPrograma, PostDesnudo, ComprobarLineas});
    std::printf("%s: %d posts de una línea en un pedido de %d líneas con ecotasa: programa %.1f ms (%lld sentencias), "
                "sentencias desnudas %.1f ms (%lld), %.2fx\n",
                motor, kPosts, kLineas, p.Ms[0], p.Sentencias[0], p.Ms[1], p.Sentencias[1], p.Ms[0] / p.Ms[1]);
    MedirRepostAlterno(base, motor);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorAlmacen();
    RegistrarObjetosServidorPendientes();
    RegistrarObjetosServidorPedidos();
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, MedirLineas);
}
