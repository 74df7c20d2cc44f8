#pragma once
// Order lines and what serves them, over real databases: the order fixture with the production,
// work-order and purchasing tables the follow-up reads, a stock module, and helpers that write
// manufacturing orders with their component tree, operations and work parts, work orders with
// their units, and purchase-order lines.
#include "PedidosFixture.h"

#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

class SeguimientoPedidosTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        // Registered before the base set-up, so that whatever it builds already finds the stock
        // objects registered.
        RegistrarObjetosServidorAlmacen();
        PedidosTest::SetUp();
        // A skip or a fatal assertion in the base set-up only leaves that function. Without this
        // check the code below would go on to use a session that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The helpers below write only to tables named here. A helper for a further table needs
        // its name added, unless the base fixture already prepares it.
        for (const char* t : {"ORDEN", "OORDEN", "CORDEN", "PARTE", "ORDENF", "UDADINT", "UDADCOM", "UDADEXT",
                              "PARTEF", "PROCESO", "CODIGOOP", "PROVEEDR", "PEDIDOC", "LPEDIDOC", "LENTRADA",
                              "OFERTA", "LOFERTA", "OPERAUX", "COMPOAUX", "OPALTAUX"})
            Tabla(QString::fromLatin1(t));
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }
    void TearDown() override
    {
        // The module was built on the session's database, so it goes before the base fixture takes
        // the session down.
        almacen.reset();
        PedidosTest::TearDown();
    }

    // `pedidos` is a comma-separated list of "order/line" keys: "5/1,12/3,7/2" ties the order to
    // three order lines.
    void OrdenFabricacion(int numero, const QString& articulo, const QString& pedidos, int cliente = 1,
                          const QString& situacion = "Abierta")
    {
        Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, NumeroPedido, CodigoCliente, Situacion) "
                 "VALUES (?, ?, ?, ?, ?)",
                 {numero, articulo, pedidos, cliente, situacion});
    }
    void OrdenTrabajo(int numero, const QString& articulo, const QString& pedidos,
                      const QString& situacion = "Abierta")
    {
        Ejecutar("INSERT INTO ORDENF (NumeroOrden, CodigoArticulo, NumeroPedido, CodigoCliente, Situacion) "
                 "VALUES (?, ?, ?, 1, ?)",
                 {numero, articulo, pedidos, situacion});
    }
    // A component row of an order: `componente` is used for `articulo`.
    void Componente(int orden, const QString& articulo, int secuencia, const QString& componente)
    {
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, "
                 "NumeroOperacion) VALUES (?, ?, ?, ?, 1)",
                 {orden, articulo, secuencia, componente});
    }
    // `secuencia` is the number purchase lines refer to: sequence 20 of order 1 is "OF:1/20". The
    // operation code is fixed at 'OP', so a test that expects its description must add that code
    // to CODIGOOP.
    void Operacion(int orden, int secuencia, const QString& componente, int operacion, const QString& proceso,
                   const QString& tipo = "Interna")
    {
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, "
                 "CodigoOperacion, CodigoProceso, TipoOperacion, Cantidad, TiempoEjecucionPrev) "
                 "VALUES (?, ?, ?, ?, 'OP', ?, ?, 10, 2)",
                 {orden, secuencia, componente, operacion, proceso, tipo});
    }
    // A work part of an operation reporting a degree of progress.
    void Parte(int numero, int orden, int secuencia, const QString& grado, double cantidad = 1)
    {
        // The date and the time go in separate columns. The minute comes from `numero`, so part 2
        // (08:02) is later than part 1 (08:01); from 60 on the minutes start again at 0.
        Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                 "GradoAvance, CantidadTerminada, TiempoEjecucion) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 1)",
                 {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 1), QTime(8, numero % 60)),
                  numero, orden, secuencia, grado, cantidad});
    }
    void Unidad(int orden, const QString& unidad, const QString& operacion, const QString& proceso)
    {
        Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad, CodigoOperacion, CodigoProceso, Cantidad, Tiempo) "
                 "VALUES (?, ?, ?, ?, 4, 3)",
                 {orden, unidad, operacion, proceso});
    }
    // `minuto` puts the parts of a unit in time order and must stay within 0 to 59 for a valid
    // QTime. The quantity done is fixed at 2.
    void ParteUnidad(int minuto, int orden, const QString& unidad, const QString& grado)
    {
        Ejecutar("INSERT INTO PARTEF (CodigoOperario, Fecha, Hora, NumeroOrden, Unidad, GradoAvance, "
                 "CantidadRealizada, Tiempo) VALUES (1, ?, ?, ?, ?, ?, 2, 1)",
                 {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 1), QTime(9, minuto)), orden,
                  unidad, grado});
    }
    void Proceso(const QString& codigo, const QString& abreviatura, const QString& descripcion)
    {
        Ejecutar("INSERT INTO PROCESO (Codigo, Abreviatura, Descripcion) VALUES (?, ?, ?)",
                 {codigo, abreviatura, descripcion});
    }
    // The link to what is served can sit in `articulo` ("OF:1/20") or in `destino` ("PC:12/3").
    // Price 2 and supplier 7 are fixed; the purchase header and the supplier row are left to the
    // test.
    void LineaCompra(int pedido, int linea, const QString& articulo, const QString& destino, double cantidad = 5,
                     const QString& estado = "Pendiente")
    {
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Destino, Cantidad, Precio, Estado, "
                 "CodigoProveedor) VALUES (?, ?, ?, ?, ?, 2, ?, 7)",
                 {pedido, linea, articulo, destino, cantidad, estado});
    }

    // Null when the base set-up skipped or failed; TearDown still runs then, and resetting a null
    // pointer does nothing.
    std::unique_ptr<TMDAlmacen> almacen;
};
