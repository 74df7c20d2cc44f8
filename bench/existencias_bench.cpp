// The stock enquiry over articles, each with stock movements and an open order line. At 2,000
// articles: the time to the first screen (the range read and the first 30 rows computed) and to
// a full scroll (every row computed), with the statements sent, against two baselines in the
// same run: the bare query of the same articles (without their figures), and one set-based
// statement computing the same figures for all of them (stock, what is to ship, receive and
// make, and what is reserved). At 2,000, 20,000 and 100,000 articles: the first screen against
// the bare query of that screen (its 30 articles, without their figures), which reads the same
// few rows whatever the table's size. On SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Every row's figures are checked against what was loaded and against the
// set-based statement's.
#include "BenchCheck.h"
#include "BenchSesion.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "stock/ConsultaExistencias.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace
{
constexpr int kArticulos = 2000;
constexpr int kTamanos[] = {kArticulos, 20000, 100000};
constexpr int kPantalla = 30;
constexpr int kRondas = 15;

void Ejecutar(TSqlConnection& c, QString sql, const QVariantList& p = {})
{
    if (c.Engine() == TSqlEngine::PostgreSQL)
        sql.replace(QStringLiteral(" datetime"), QStringLiteral(" timestamp"));
    const TSqlResult r = c.Execute(sql, p);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
}

void Tablas(TSqlConnection& c)
{
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    for (const char* t : {"ARTICULO", "MOVIMTO", "PARAALMA", "NALMACEN", "ALMACEN", "INVENT", "LINVENT",
                          "PEDIDO", "LPEDIDO", "ALBARAN", "LALBARAN", "PARAGENE", "MONEDA",
                          // The purchase and manufacturing documents the pending figures read,
                          // with the indexes the window's statement reads them by.
                          "LPEDIDOC", "LENTRADA", "ORDEN", "OORDEN", "CORDEN", "PARTE", "ORDENF", "UDADINT",
                          "UDADCOM", "PARTEF"}) {
        QString nombre = QString::fromLatin1(t);
        if (!c.Catalogue().TableExists(nombre))
            BenchCheck(CreacionTablaOK(nombre, c, {}, -1, opciones), t);
    }
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion,"
                " ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CantidadUdAltVenta, UdAltVentaEnPedido, CodigoMonedaBase,"
                " TipoCambioInvertido) VALUES (1, 'NO', 'NO', 1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
}

QString Codigo(int i) { return QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')); }

// Articles Desde to Hasta - 1, article i: a purchase of 10 + i % 50 and a sale of 3, an open
// order line of 2 + i % 5 and an open purchase-order line of 1 + i % 3 (each table filled by one
// statement over a run of numbers).
void Cargar(TSqlConnection& c, int Desde, int Hasta)
{
    const QString numeros = QStringLiteral("WITH RECURSIVE N(i) AS (SELECT CAST(? AS integer) UNION ALL"
                                           " SELECT i + 1 FROM N WHERE i + 1 < ?) ");
    // Codigo(i): "ART" and i in five digits.
    const QString codigo = QStringLiteral("'ART' || substr(CAST(100000 + i AS varchar(10)), 2)");
    const QVariant dia1 = QDateTime(QDate(2026, 1, 2), QTime(0, 0)), dia2 = QDateTime(QDate(2026, 1, 3), QTime(0, 0));
    const QVariant hora = QDateTime(QDate(1899, 12, 30), QTime(9, 0));
    const QVariant entrega = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
    const auto ejecutar = [&](const QString& sql, const QVariantList& p) {
        const TSqlResult r = c.ExecuteNative(numeros + sql, QVariantList{Desde, Hasta} + p);
        BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
    };
    BenchCheck(c.BeginTransaction(), "load transaction");
    ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida) SELECT " + codigo + ", " + codigo +
                 ", 'Ud' FROM N", {});
    ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, Precio,"
             " Importe, StockArticulo, PrecioMedio, Auto) SELECT 2 * i + 1, " + codigo +
                 ", ?, ?, 'EC', 10 + i % 50, 1, 10 + i % 50, 10 + i % 50, 1, 'SI' FROM N",
             {dia1, hora});
    ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, Precio,"
             " Importe, StockArticulo, PrecioMedio, Auto) SELECT 2 * i + 2, " + codigo +
                 ", ?, ?, 'SV', 3, 1, 3, 10 + i % 50 - 3, 1, 'SI' FROM N",
             {dia2, hora});
    ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, FechaEntrega,"
             " CodigoCliente, Precio, Dto1, Dto2, Dto3, Importe) SELECT i + 1, 1, " + codigo +
                 ", 2 + i % 5, 'Pendiente', ?, 7, 1, 0, 0, 0, 1 FROM N",
             {entrega});
    ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, Estado, FechaEntrega,"
             " CodigoProveedor, Precio, Dto1, Dto2, Dto3, Importe) SELECT i + 1, 1, " + codigo +
                 ", 1 + i % 3, 'Pendiente', ?, 5, 1, 0, 0, 0, 1 FROM N",
             {entrega});
    BenchCheck(c.Commit(), "load commit");
}

// The plain statement for the enquiry's result: every article of the range with its stock (its
// last balance) and, grouped by article and joined back, what its open order lines leave to ship
// and to receive, what its open orders leave to make and what they still take of it.
const char* kSentenciaConjunto =
    "SELECT A.Codigo, (SELECT M.StockArticulo FROM MOVIMTO M WHERE M.CodigoArticulo = A.Codigo"
    " ORDER BY M.Fecha DESC, M.Hora DESC, M.Numero DESC LIMIT 1), COALESCE(PE.Q, 0),"
    " COALESCE(PR.Q, 0), COALESCE(PF.Q, 0) + COALESCE(PT.Q, 0), COALESCE(RO.Q, 0) +"
    " COALESCE(RT.Q, 0) FROM ARTICULO A LEFT JOIN (SELECT L.CodigoArticulo, SUM(CASE WHEN"
    " L.Cantidad > COALESCE(S.Q, 0) THEN L.Cantidad - COALESCE(S.Q, 0) ELSE 0 END) AS Q FROM"
    " LPEDIDO L LEFT JOIN (SELECT NumeroRegistro, LineaRegistro, SUM(Cantidad) AS Q FROM"
    " LALBARAN GROUP BY NumeroRegistro, LineaRegistro) S ON S.NumeroRegistro = L.NumeroRegistro"
    " AND S.LineaRegistro = L.Linea WHERE L.Estado = 'Pendiente' GROUP BY L.CodigoArticulo) PE"
    " ON PE.CodigoArticulo = A.Codigo LEFT JOIN (SELECT L.CodigoArticulo, SUM(CASE WHEN"
    " L.Cantidad > COALESCE(S.Q, 0) THEN L.Cantidad - COALESCE(S.Q, 0) ELSE 0 END) AS Q FROM"
    " LPEDIDOC L LEFT JOIN (SELECT NumeroPedido, LineaPedido, SUM(Cantidad) AS Q FROM LENTRADA"
    " GROUP BY NumeroPedido, LineaPedido) S ON S.NumeroPedido = L.NumeroPedido AND"
    " S.LineaPedido = L.Linea WHERE L.Estado = 'Pendiente' GROUP BY L.CodigoArticulo) PR ON"
    " PR.CodigoArticulo = A.Codigo LEFT JOIN (SELECT O.CodigoComponente, SUM(CASE WHEN"
    " O.Cantidad >= COALESCE(E.Q, 0) THEN O.Cantidad - COALESCE(E.Q, 0) ELSE 0 END) AS Q FROM"
    " OORDEN O LEFT JOIN (SELECT NumeroDocumento, LineaDocumento, CodigoArticulo, SUM(Cantidad)"
    " AS Q FROM MOVIMTO WHERE TipoMovimiento = 'EOF' GROUP BY NumeroDocumento, LineaDocumento,"
    " CodigoArticulo) E ON E.NumeroDocumento = O.NumeroOrden AND E.LineaDocumento ="
    " O.NumeroSecuencia AND E.CodigoArticulo = O.CodigoComponente WHERE O.SituacionOrden ="
    " 'Abierta' AND O.NumeroSecuencia = (SELECT MAX(U.NumeroSecuencia) FROM OORDEN U WHERE"
    " U.NumeroOrden = O.NumeroOrden AND U.CodigoComponente = O.CodigoComponente AND"
    " U.SituacionOrden = 'Abierta') AND NOT EXISTS (SELECT 1 FROM PARTE P WHERE P.NumeroOrden ="
    " O.NumeroOrden AND P.NumeroSecuencia = O.NumeroSecuencia AND P.GradoAvance = '3') GROUP BY"
    " O.CodigoComponente) PF ON PF.CodigoComponente = A.Codigo LEFT JOIN (SELECT"
    " OT.CodigoArticulo, SUM(OT.Cantidad) AS Q FROM ORDENF OT WHERE OT.Situacion = 'Abierta'"
    " AND (NOT EXISTS (SELECT 1 FROM UDADINT UI WHERE UI.NumeroOrden = OT.NumeroOrden) OR"
    " EXISTS (SELECT 1 FROM UDADINT UI WHERE UI.NumeroOrden = OT.NumeroOrden AND NOT EXISTS"
    " (SELECT 1 FROM PARTEF P WHERE P.NumeroOrden = OT.NumeroOrden AND P.Unidad = UI.Unidad AND"
    " P.GradoAvance = '3'))) GROUP BY OT.CodigoArticulo) PT ON PT.CodigoArticulo = A.Codigo"
    " LEFT JOIN (SELECT C.CodigoComponente, SUM(CASE WHEN C.Cantidad * O.Cantidad >="
    " COALESCE(S.Q, 0) THEN C.Cantidad * O.Cantidad - COALESCE(S.Q, 0) ELSE 0 END) AS Q FROM"
    " CORDEN C JOIN OORDEN O ON C.NumeroOrden = O.NumeroOrden AND C.CodigoArticulo ="
    " O.CodigoComponente AND C.NumeroOperacion = O.NumeroOperacion LEFT JOIN (SELECT"
    " NumeroDocumento, LineaDocumento, CodigoArticulo, SUM(Cantidad) AS Q FROM MOVIMTO WHERE"
    " TipoMovimiento = 'SOF' GROUP BY NumeroDocumento, LineaDocumento, CodigoArticulo) S ON"
    " S.NumeroDocumento = C.NumeroOrden AND S.LineaDocumento = O.NumeroSecuencia AND"
    " S.CodigoArticulo = C.CodigoComponente WHERE C.SituacionOrden = 'Abierta' AND NOT EXISTS"
    " (SELECT 1 FROM PARTE P WHERE P.NumeroOrden = O.NumeroOrden AND P.NumeroSecuencia ="
    " O.NumeroSecuencia AND P.GradoAvance = '3') GROUP BY C.CodigoComponente) RO ON"
    " RO.CodigoComponente = A.Codigo LEFT JOIN (SELECT X.CodigoArticulo, SUM(CASE WHEN X.Q >"
    " COALESCE(S.Q, 0) THEN X.Q - COALESCE(S.Q, 0) ELSE 0 END) AS Q FROM (SELECT"
    " UC.NumeroOrden, UC.CodigoArticulo, SUM(UC.Cantidad) AS Q FROM UDADCOM UC JOIN ORDENF OT"
    " ON OT.NumeroOrden = UC.NumeroOrden WHERE OT.Situacion = 'Abierta' GROUP BY"
    " UC.NumeroOrden, UC.CodigoArticulo) X LEFT JOIN (SELECT NumeroDocumento, CodigoArticulo,"
    " SUM(Cantidad) AS Q FROM MOVIMTO WHERE TipoMovimiento = 'SOF' GROUP BY NumeroDocumento,"
    " CodigoArticulo) S ON S.NumeroDocumento = X.NumeroOrden AND S.CodigoArticulo ="
    " X.CodigoArticulo GROUP BY X.CodigoArticulo) RT ON RT.CodigoArticulo = A.Codigo WHERE"
    " A.Codigo >= ? AND A.Codigo <= ? ORDER BY A.Codigo";

// The first screen and the full scroll of an enquiry over the first kArticulos articles.
void Recorrido(const char* Titulo, TSqlConnection& c, TMDAlmacen& almacen)
{
    // Rounds alternating the baselines and the enquiry (a new one each round, its statements
    // kept prepared by the connection from the first round on, as in a session): the best of
    // each, and the first round's, which compiles them.
    TSqlResult conjunto;
    std::optional<TConsultaExistencias> enquiry;
    double desnudo = 1e18, sentenciaConjunto = 1e18, pantalla = 1e18, scroll = 1e18;
    double primerDesnudo = 0, primerConjunto = 0, primerScroll = 0;
    qint64 sentenciasPantalla = 0, sentenciasScroll = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const double d = Milisegundos([&] {
            const TSqlResult r = c.Execute("SELECT Codigo, Descripcion, UnidadMedida, UnidadAlternativaCompra,"
                                           " UnidadAlternativaVenta FROM ARTICULO WHERE Codigo >= ? AND Codigo <= ?"
                                           " ORDER BY Codigo",
                                           {Codigo(0), Codigo(kArticulos - 1)});
            BenchCheckCount(r.rows.size(), kArticulos, "bare rows");
        });
        const double k = Milisegundos([&] {
            conjunto = c.ExecuteNative(QString::fromLatin1(kSentenciaConjunto),
                                       {Codigo(0), Codigo(kArticulos - 1)});
            BenchCheck(conjunto.ok, qPrintable("set-based statement: " + conjunto.error));
            BenchCheckCount(conjunto.rows.size(), kArticulos, "rows of the set-based statement");
        });
        enquiry.emplace(almacen);
        TConsultaExistencias& consulta = *enquiry;
        consulta.SetFilasPantalla(kPantalla); // as the window tells it the rows its grid shows
        const qint64 antes = c.StatementCount();
        const double p = Milisegundos([&] {
            BenchCheck(consulta.Aplicar(Codigo(0), Codigo(kArticulos - 1)), "enquiry");
            for (int i = 0; i < kPantalla; ++i)
                consulta.Fila(consulta.Visibles()[i]);
        });
        sentenciasPantalla = c.StatementCount() - antes;
        const double t = p + Milisegundos([&] {
            // The articles are read a block at a time as the scroll reaches them.
            for (int i = 0; i < consulta.Visibles().size() || consulta.LeerMas() > 0; ++i)
                consulta.Fila(consulta.Visibles()[i]);
        });
        sentenciasScroll = c.StatementCount() - antes;
        if (ronda == 0) {
            primerDesnudo = d;
            primerConjunto = k;
            primerScroll = t;
        }
        desnudo = std::min(desnudo, d);
        sentenciaConjunto = std::min(sentenciaConjunto, k);
        pantalla = std::min(pantalla, p);
        scroll = std::min(scroll, t);
    }
    TConsultaExistencias& consulta = *enquiry;
    BenchCheckCount(consulta.Visibles().size(), kArticulos, "rows of the enquiry");
    BenchCheckCount(consulta.Calculadas(), kArticulos, "rows computed");
    for (int i = 0; i < kArticulos; ++i) {
        const TExistenciasArticulo& f = consulta.Fila(i);
        BenchCheck(f.Codigo == Codigo(i), "row order");
        BenchCheck(f.Existencia == 10 + i % 50 - 3, "stock of a row");
        BenchCheck(f.PendienteEnviar == 2 + i % 5, "pending quantity of a row");
        const QVector<QVariant>& b = conjunto.rows[i];
        BenchCheck(b[0].toString() == f.Codigo, "row order of the set-based statement");
        const double cifras[] = {f.Existencia, f.PendienteEnviar, f.PendienteRecibir,
                                 f.PendienteFabricar, f.Reservado};
        for (int k = 0; k < 5; ++k)
            BenchCheck(b[k + 1].toDouble() == cifras[k], "a figure of the set-based statement");
    }
    BenchCheckCount(consulta.Calculadas(), kArticulos, "rows computed once");
    std::printf("%s, %d articles\n", Titulo, kArticulos);
    std::printf("  bare query of the articles:      %8.1f ms\n", desnudo);
    std::printf("  set-based statement, figures:    %8.1f ms\n", sentenciaConjunto);
    std::printf("  first screen (%d rows):          %8.1f ms  x%.1f bare  %lld statements\n", kPantalla,
                pantalla, pantalla / desnudo, sentenciasPantalla);
    std::printf("  full scroll (all rows):          %8.1f ms  x%.1f bare  x%.1f set-based  %lld statements"
                " (%.2f per row)\n",
                scroll, scroll / desnudo, scroll / sentenciaConjunto, sentenciasScroll,
                double(sentenciasScroll) / kArticulos);
    std::printf("  (best of %d rounds; the first round, compiling: bare %.1f ms, set-based %.1f ms,"
                " full scroll %.1f ms)\n",
                kRondas, primerDesnudo, primerConjunto, primerScroll);
}

// The first screen of an enquiry over all the articles loaded (its range read, its first
// kPantalla rows computed) against the bare query of that screen's articles, best of kRondas
// alternating, and the median of the rounds' own ratios: the same few rows whatever the table's
// size.
void PrimeraPantalla(const char* Titulo, TSqlConnection& c, TMDAlmacen& almacen, int Articulos)
{
    const QVariantList rango{Codigo(0), Codigo(Articulos - 1)};
    double entera = 1e18, articulos = 1e18;
    qint64 sentencias = 0;
    const auto primeraPantalla = [&](TConsultaExistencias& consulta, bool Todas) {
        // The articles' read alone (the first statement), timed apart from the window's figures.
        const double a = Milisegundos([&] { BenchCheck(consulta.Aplicar(Codigo(0), Codigo(Articulos - 1)), "enquiry"); });
        if (Todas)
            consulta.LeerTodas();
        else
            articulos = std::min(articulos, a);
        for (int i = 0; i < kPantalla; ++i) {
            const TExistenciasArticulo& f = consulta.Fila(consulta.Visibles()[i]);
            BenchCheck(f.Codigo == Codigo(i) && f.Existencia == 10 + i % 50 - 3 && f.PendienteEnviar == 2 + i % 5 &&
                           f.PendienteRecibir == 1 + i % 3,
                       "a row of the first screen");
        }
    };
    TRondas rondasDesnudo, rondasPantalla; // for the median of the rounds' own ratios
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        rondasDesnudo.Anotar(Milisegundos([&] {
            const TSqlResult r = c.Execute(QStringLiteral("SELECT TOP %1 Codigo, Descripcion, UnidadMedida,"
                                                          " UnidadAlternativaCompra, UnidadAlternativaVenta"
                                                          " FROM ARTICULO WHERE Codigo >= ? AND Codigo <= ?"
                                                          " ORDER BY Codigo")
                                               .arg(kPantalla),
                                           rango);
            BenchCheckCount(r.rows.size(), kPantalla, "rows of the bare first screen");
            BenchCheck(r.rows.last()[0].toString() == Codigo(kPantalla - 1), "last row of the bare first screen");
        }));
        TConsultaExistencias consulta(almacen);
        consulta.SetFilasPantalla(kPantalla);
        const qint64 antes = c.StatementCount();
        rondasPantalla.Anotar(Milisegundos([&] { primeraPantalla(consulta, false); }));
        sentencias = c.StatementCount() - antes;
    }
    // As the enquiry opened before it read its articles a block at a time: the whole range read
    // first, in rounds of its own. Between the bare screens, the freeing of its 100,000 rows had
    // the C library hand their memory back to the system, and the next bare screen took
    // 3 - 4.6 ms instead of 0.5 (0.17 ms on the server), faulting the pages in again.
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        TConsultaExistencias todas(almacen);
        todas.SetFilasPantalla(kPantalla);
        entera = std::min(entera, Milisegundos([&] { primeraPantalla(todas, true); }));
        BenchCheckCount(todas.Articulos(), Articulos, "articles of the whole range");
    }
    const double desnudo = rondasDesnudo.Mejor(), pantalla = rondasPantalla.Mejor();
    std::printf("%s, %d articles: first screen %.3f ms, bare query of its %d rows %.3f ms, x%.2f (median of the "
                "rounds' own ratios x%.2f), %lld statements (its articles' read %.3f ms); the whole range read first "
                "%.3f ms, x%.2f\n",
                Titulo, Articulos, pantalla, kPantalla, desnudo, pantalla / desnudo,
                MedianaProporcion(rondasPantalla, rondasDesnudo), sentencias, articulos, entera, entera / desnudo);
}

void Motor(const char* titulo, bool pg)
{
    QTemporaryDir carpeta;
    const QString base = pg ? QStringLiteral("tvexis%1").arg(QCoreApplication::applicationPid()) : QStringLiteral("EMP01");
    // The tables bind to the connections of the program's data session.
    TSesionDatos sesion;
    TXOQDatabase* database = AbrirSesionBench(sesion, carpeta.path(), pg, base);
    TSqlConnection& c = database->Conexion();
    Tablas(c);
    TMDAlmacen almacen(nullptr, database);
    int cargados = 0;
    for (const int articulos : kTamanos) {
        Cargar(c, cargados, articulos);
        cargados = articulos;
        // A live database has its tables' statistics (autovacuum gathers them after a load like
        // this), and a workstation opens its connection on tables of the size they have: the
        // connection is opened anew after each load. PostgreSQL's plan cache would otherwise
        // weigh the window's one plan, costed for the grown tables, against the plans it made
        // on the same connection for a tenth of the articles, and plan every window again.
        if (pg) {
            Ejecutar(c, "ANALYZE");
            database->Close();
            database->Open();
        }
        if (articulos == kArticulos)
            Recorrido(titulo, c, almacen);
        PrimeraPantalla(titulo, c, almacen, articulos);
    }
    if (pg) {
        c.ExecuteNative("SET client_min_messages TO warning");
        c.ExecuteNative("DROP SCHEMA IF EXISTS " + base.toLower() + " CASCADE");
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorAlmacen();
    Motor("SQLite", false);
    if (!qEnvironmentVariable("TARVELO_TEST_PG_HOST").isEmpty())
        Motor("PostgreSQL", true);
    return 0;
}
