// The stock enquiry over 2,000 articles, each with stock movements and an open order line:
// the time to the first screen (the range read and the first 30 rows computed) and to a full
// scroll (every row computed), with the statements sent, against the bare query of the same
// articles in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Every
// row's figures are checked against what was loaded.
#include "BenchCheck.h"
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

namespace
{
constexpr int kArticulos = 2000;
constexpr int kPantalla = 30;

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
                          "PEDIDO", "LPEDIDO", "ALBARAN", "LALBARAN", "PARAGENE", "MONEDA"}) {
        QString nombre = QString::fromLatin1(t);
        if (!c.Catalogue().TableExists(nombre))
            BenchCheck(CreacionTablaOK(nombre, c, {}, -1, opciones), t);
    }
    // The purchase and manufacturing documents the pending figures read, as their areas keep them.
    Ejecutar(c, "CREATE TABLE LPEDIDOC (NumeroPedido int, Linea smallint, CodigoArticulo varchar(30), Cantidad float,"
                " Estado varchar(10), FechaEntrega datetime, Destino varchar(20), CodigoProveedor int,"
                " Precio float, Dto1 float, Dto2 float, Dto3 float, Importe float, NumeroOferta int, LineaOferta smallint,"
                " Fecha datetime, Descripcion varchar(40))");
    Ejecutar(c, "CREATE TABLE LENTRADA (NumeroRegistro int, Linea smallint, NumeroPedido int, LineaPedido smallint,"
                " CodigoArticulo varchar(30), Cantidad float, Cantidad2 float, Destino varchar(20))");
    Ejecutar(c, "CREATE TABLE ORDEN (Numero int, CodigoArticulo varchar(30), Cantidad float, Situacion varchar(20),"
                " NumeroLote varchar(30), NumerosLoteReservados varchar(255), CodigoRuta varchar(20),"
                " FechaEntrega datetime, CodigoCliente int, OrdenPrincipal int)");
    Ejecutar(c, "CREATE TABLE OORDEN (NumeroOrden int, NumeroSecuencia smallint, NumeroOperacion smallint,"
                " CodigoComponente varchar(30), Cantidad float, SituacionOrden varchar(20))");
    Ejecutar(c, "CREATE TABLE CORDEN (NumeroOrden int, NumeroOperacion smallint, CodigoArticulo varchar(30),"
                " CodigoComponente varchar(30), Cantidad float, SituacionOrden varchar(20))");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion,"
                " ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CantidadUdAltVenta, UdAltVentaEnPedido, CodigoMonedaBase,"
                " TipoCambioInvertido) VALUES (1, 'NO', 'NO', 1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
}

QString Codigo(int i) { return QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')); }

// Article i: a purchase of 10 + i % 50 and a sale of 3, and an open order line of 2 + i % 5.
void Cargar(TSqlConnection& c)
{
    BenchCheck(c.BeginTransaction(), "load transaction");
    for (int i = 0; i < kArticulos; ++i) {
        const QString a = Codigo(i);
        const double entrada = 10 + i % 50;
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida) VALUES (?, ?, 'Ud')", {a, a});
        Ejecutar(c, "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, Precio,"
                    " Importe, StockArticulo, PrecioMedio, Auto) VALUES (?, ?, ?, ?, 'EC', ?, 1, ?, ?, 1, 'SI')",
                 {2 * i + 1, a, QDateTime(QDate(2026, 1, 2), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(9, 0)),
                  entrada, entrada, entrada});
        Ejecutar(c, "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, Precio,"
                    " Importe, StockArticulo, PrecioMedio, Auto) VALUES (?, ?, ?, ?, 'SV', 3, 1, 3, ?, 1, 'SI')",
                 {2 * i + 2, a, QDateTime(QDate(2026, 1, 3), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(9, 0)),
                  entrada - 3});
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, FechaEntrega,"
                    " CodigoCliente, Precio, Dto1, Dto2, Dto3, Importe) VALUES (?, 1, ?, ?, 'Pendiente', ?, 7, 1, 0, 0, 0, 1)",
                 {i + 1, a, 2 + i % 5, QDateTime(QDate(2026, 2, 1), QTime(0, 0))});
    }
    BenchCheck(c.Commit(), "load commit");
}

void Motor(const char* titulo, bool pg)
{
    QTemporaryDir carpeta;
    TConfiguracionInicio& cfg = ConfiguracionInicio();
    cfg.CarpetaDatos = carpeta.path() + '/';
    cfg.MotorBaseDatos = pg ? "PostgreSQL" : "SQLite";
    const QString base = pg ? QStringLiteral("tvexis%1").arg(QCoreApplication::applicationPid()) : QStringLiteral("EMP01");
    if (pg)
        cfg.Claves.insert("basedatospostgresql", qEnvironmentVariable("TARVELO_TEST_PG_DB"));
    TSesionDatos sesion;
    TXOQDatabase* database = sesion.Database;
    if (pg) {
        database->SetServerName(qEnvironmentVariable("TARVELO_TEST_PG_HOST") + ':' +
                                qEnvironmentVariable("TARVELO_TEST_PG_PORT", "5432"));
        database->SetUserName(qEnvironmentVariable("TARVELO_TEST_PG_USER"));
    }
    database->SetDatabaseName(base);
    try {
        database->Open();
    } catch (const std::exception&) {
        BenchCheck(database->CrearBaseDatos(), "create the database");
        database->Open();
    }
    TSqlConnection& c = database->Conexion();
    Tablas(c);
    Cargar(c);
    TMDAlmacen almacen(nullptr, database);

    const double desnudo = Milisegundos([&] {
        const TSqlResult r = c.Execute("SELECT Codigo, Descripcion, UnidadMedida, UnidadAlternativaCompra,"
                                       " UnidadAlternativaVenta FROM ARTICULO WHERE Codigo >= ? AND Codigo <= ?"
                                       " ORDER BY Codigo",
                                       {Codigo(0), Codigo(kArticulos - 1)});
        BenchCheckCount(r.rows.size(), kArticulos, "bare rows");
    });
    TConsultaExistencias consulta(almacen);
    qint64 antes = c.StatementCount();
    const double pantalla = Milisegundos([&] {
        BenchCheck(consulta.Aplicar(Codigo(0), Codigo(kArticulos - 1)), "enquiry");
        for (int i = 0; i < kPantalla; ++i)
            consulta.Fila(consulta.Visibles()[i]);
    });
    const qint64 sentenciasPantalla = c.StatementCount() - antes;
    antes = c.StatementCount();
    const double completo = Milisegundos([&] {
        for (int i = 0; i < consulta.Visibles().size(); ++i)
            consulta.Fila(consulta.Visibles()[i]);
    });
    const qint64 sentenciasResto = c.StatementCount() - antes;
    BenchCheckCount(consulta.Visibles().size(), kArticulos, "rows of the enquiry");
    BenchCheckCount(consulta.Calculadas(), kArticulos, "rows computed");
    for (int i = 0; i < kArticulos; ++i) {
        const TExistenciasArticulo& f = consulta.Fila(i);
        BenchCheck(f.Codigo == Codigo(i), "row order");
        BenchCheck(f.Existencia == 10 + i % 50 - 3, "stock of a row");
        BenchCheck(f.PendienteEnviar == 2 + i % 5, "pending quantity of a row");
    }
    BenchCheckCount(consulta.Calculadas(), kArticulos, "rows computed once");
    std::printf("%s, %d articles\n", titulo, kArticulos);
    std::printf("  bare query of the articles:      %8.1f ms\n", desnudo);
    std::printf("  first screen (%d rows):          %8.1f ms  x%.1f  %lld statements\n", kPantalla, pantalla,
                pantalla / desnudo, sentenciasPantalla);
    std::printf("  full scroll (all rows):          %8.1f ms  x%.1f  %lld statements (%.1f per row)\n",
                pantalla + completo, (pantalla + completo) / desnudo, sentenciasPantalla + sentenciasResto,
                double(sentenciasPantalla + sentenciasResto) / kArticulos);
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
