// Goods receipts: a receipt of 200 purchase-order lines imported through the order picker's
// service (the pending lines and the chosen order lines read in one statement each, the lines'
// movements written by the stock module as one list, the lines, their movement records and the
// order states written a list at a time, the journal entry once, all in one transaction; the
// statements counted by the connection and, on PostgreSQL, by the server), against the bare inserts
// of the header, its lines and their movements in one transaction, in the same run, on SQLite
// and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: 200 lines and movements on both
// roads, every order line and the order "Terminado", the entry balanced.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "core/data/components/SesionDatos.h"
#include "purchasing/ContabilidadRecepcionesFalsa.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "purchasing/receipts/ImportacionPedidosEntrada.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

#include "core/data/module/RegistroModulos.h"
#include "platform/base/MessageSink.h"

namespace
{
using bench::Ejecutar;

// Read at run time by the load, the inserts and the checks, so they all follow the value it holds.
int kLineas = 200;
// Messages are answered without a screen.
THeadlessMessageSink g_mensajes;

// Both roads start from these same rows: one pending order of supplier 30 with kLineas lines, each
// for a different article, and the warehouse, lot, version and location controls off.
void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "PROVEEDR", "PEDIDOC", "LPEDIDOC", "ENTRADA", "LENTRADA", "LENTRMOV",
                           "MOVIMTO", "ALMACEN", "NALMACEN", "PARAALMA", "ARTICULO", "PARACCOM", "CONCEPTO", "APUNTE",
                           "INVENT", "LINVENT", "TARIFA", "CODIGOOP", "OORDEN", "FACTURAC"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda) VALUES (30, 'Proveedor', 1)");
    Ejecutar(c, "INSERT INTO PARACCOM (IdRegistro) VALUES (1)");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
    bench::MascaraAsientoRecepciones(c);
    Ejecutar(c, "INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Estado) "
                "VALUES (1, '2026-03-01 00:00:00', 30, 1, 1, 'Pendiente')");
    // The articles and the order lines go in as one multi-row insert each, which keeps the
    // preparation short.
    QStringList articulos, lineas;
    for (int i = 1; i <= kLineas; ++i) {
        articulos << QStringLiteral("('A%1', 'A%1')").arg(i);
        // 4 units at 2.5 with no discounts make the amount of 10, on which the journal entry's
        // check rests.
        lineas << QStringLiteral("(1, %1, 30, 'A%1', 'A%1', 4, 2.5, 0, 0, 0, 10, 21, 'Pendiente')").arg(i);
    }
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
    Ejecutar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
                "Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, Estado) VALUES " + lineas.join(','));
}

// Builds the modules and the service, then times what the user's import does: read the pending
// lines, mark the order and import. Returns the milliseconds and leaves the statement counts in
// the two references.
double ImportacionPrograma(TXOQDatabase& db, qint64& Sentencias, qint64& Servidor)
{
    TSqlConnection& c = db.Conexion();
    TMDAlmacen almacen(nullptr, &db);
    // The registry keeps the address of a local object, so the entry has to be cleared before this
    // function returns; otherwise it would point to a destroyed module.
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = &almacen;
    TMDCompras compras(&db);
    compras.ContabilidadRecepciones = std::make_shared<TContabilidadFalsa>(c, QString());
    TServicioRecepciones servicio(&db, &compras, &almacen);
    TImportacionPedidosEntrada importacion(&db, servicio, &compras, &almacen);
    TSeleccionPedidosC seleccion(c);
    // Reset after the modules are built, so their set-up is not counted as part of the import.
    ReiniciarSentenciasBench(&db);
    const qint64 antes = c.StatementCount();
    const double ms = Milisegundos([&] {
        QList<TLineaPedidoCRecepcion> elegidas = seleccion.LineasPendientes(30);
        // Marks the lines of order 1, the only order there is, so the whole list goes into the
        // request.
        TSeleccionPedidosC::MarcarPedido(elegidas, 1, true);
        TPeticionImportacionPedidos p;
        p.Fecha = QDateTime(QDate(2026, 3, 12), QTime(0, 0));
        p.Hora = QDateTime(QDate(1899, 12, 30), QTime(9, 0));
        p.NumeroAlbaran = QStringLiteral("ALB");
        p.Lineas = elegidas;
        int registro = 0;
        QString error;
        // Called on its own line so that error is already filled when the message is built: the
        // arguments of a single call have no fixed order of evaluation.
        const bool ok = importacion.Importar(p, registro, error);
        BenchCheck(ok, qPrintable("importación: " + error));
    });
    // Both counts are read before the checks below, which send statements of their own.
    Sentencias = c.StatementCount() - antes;
    Servidor = SentenciasBench(&db);
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EC'")), kLineas,
                    "movimientos del programa");
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM LPEDIDOC WHERE Estado = 'Terminado'")), kLineas,
                    "líneas de pedido terminadas");
    BenchCheck(c.Execute("SELECT Estado FROM PEDIDOC").rows.value(0).value(0).toString() == "Terminado",
               "pedido terminado");
    // Debit and credit must agree with each other and with the receipt: 200 lines of 10 make
    // 2,000, without the 21% tax of the order lines. Half a cent of tolerance absorbs the rounding
    // of the floating-point sums.
    const double debe = bench::Numero(c, "SELECT SUM(ImporteDebe) FROM APUNTE");
    BenchCheck(std::abs(debe - bench::Numero(c, "SELECT SUM(ImporteHaber) FROM APUNTE")) < 0.005 &&
                   std::abs(debe - kLineas * 10.0) < 0.005,
               "asiento cuadrado");
    return ms;
}

// The least a receipt needs to write: a header and two rows per line, 401 inserts for 200 lines,
// sent one by one. It has no order states and no journal entry, so the ratio includes the cost of
// that work as well.
double InsercionesDesnudas(TXOQDatabase& db, qint64& Sentencias, qint64& Servidor)
{
    TSqlConnection& c = db.Conexion();
    ReiniciarSentenciasBench(&db);
    const qint64 antes = c.StatementCount();
    const double ms = Milisegundos([&] {
        // A single transaction, as on the program's road, so that commits do not tilt the
        // comparison.
        BenchCheck(c.BeginTransaction(), "transacción");
        Ejecutar(c, "INSERT INTO ENTRADA (NumeroRegistro, Fecha, CodigoProveedor, Cambio) VALUES (1, ?, 30, 1)",
                 {QDateTime(QDate(2026, 3, 12), QTime(0, 0))});
        for (int i = 1; i <= kLineas; ++i) {
            // The movement goes in before the receipt line that names it. Both take the number i,
            // which is also the order line, so nothing has to be read back.
            Ejecutar(c, "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, TipoMovimiento, CodigoCuenta, Cantidad, "
                        "Precio, Importe, NumeroDocumento, LineaDocumento) VALUES (?, ?, ?, 'EC', 30, 4, 2.5, 10, 1, ?)",
                     {i, QStringLiteral("A%1").arg(i), QDateTime(QDate(2026, 3, 12), QTime(0, 0)), i});
            Ejecutar(c, "INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe, "
                        "NumeroPedido, LineaPedido, NumeroMovimiento) VALUES (1, ?, ?, 4, 2.5, 10, 1, ?, ?)",
                     {i, QStringLiteral("A%1").arg(i), i, i});
        }
        BenchCheck(c.Commit(), "confirmación");
    });
    Sentencias = c.StatementCount() - antes;
    Servidor = SentenciasBench(&db);
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM MOVIMTO")), kLineas, "movimientos desnudos");
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM LENTRADA")), kLineas, "líneas desnudas");
    return ms;
}

// Runs the import with i = 0 and the bare inserts with i = 1, each in its own session and freshly
// prepared database, so neither finds the other's rows; then prints both on one line.
void Medir(const TSqlConnectionParams& base, const char* motor)
{
    double ms[2] = {};
    qint64 sentencias[2] = {}, servidor[2] = {};
    for (int i = 0; i < 2; ++i) {
        TSesionDatos sesion;
        TSqlConnection& c = sesion.Database->Conexion();
        bench::AbrirBase(c, base, "recbench", i);
        sesion.Database->SetDatabaseName(c.DatabaseName());
        Preparar(c);
        // The global pointer refers to a local of this turn, so it is set before the road runs and
        // cleared before modulo is destroyed.
        TModuloDatos modulo;
        ModuloDatos = &modulo;
        ms[i] = i == 0 ? ImportacionPrograma(*sesion.Database, sentencias[i], servidor[i])
                       : InsercionesDesnudas(*sesion.Database, sentencias[i], servidor[i]);
        ModuloDatos = nullptr;
        bench::BorrarBase(c);
    }
    // The server's count (pg_stat_statements) takes in what the connection sends besides the
    // statements themselves (its statement savepoints); -1 on SQLite.
    std::printf("%s: recepción de %d líneas de pedido: importación %.1f ms (%.1f sentencias por línea, %lld en el "
                "servidor), inserciones desnudas %.1f ms (%.1f, %lld), %.2fx\n",
                motor, kLineas, ms[0], double(sentencias[0]) / kLineas, static_cast<long long>(servidor[0]), ms[1],
                double(sentencias[1]) / kLineas, static_cast<long long>(servidor[1]), ms[0] / ms[1]);
    // Pushes the result out at once, so it is not left in the buffer if a later engine stops the
    // program.
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    // The server objects and the message sink are in place before Medir can open its first
    // database; the sink is a global, so it lasts through every run.
    RegistrarObjetosServidorCompras();
    TMensajeria::Instance().SetSink(&g_mensajes);
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, Medir);
}
