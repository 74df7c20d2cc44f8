/*
 * Sets up the company on which the purchase-order tests run: supplier 30, article A, the stock and
 * purchasing parameters, and the services under test. What the code under test asks of other areas
 * reaches a recording link installed through EnlacesPedidoC(), which outlives a single service and
 * so has to be put back after each test. A test prepares its rows, calls a service and then reads
 * the tables or the recorded calls in order. The services hold on to one another, so they are
 * built from the stock module outwards and released in the opposite order.
 */
#pragma once
// A purchase order's header and line rules over real databases (SQLite and PostgreSQL): the
// purchasing fixture with the tables the line rules read (articles, specifications, production
// and work orders, customer orders and quotes, receipts), the three services on the company
// database, and links to other areas that record what they were asked.
#include "purchasing/ComprasFixture.h"

#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/EliminacionPedidoC.h"
#include "purchasing/orders/EnlacesPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "stock/TMDAlmacen.h"

#include <memory>

// The other areas' side of a purchase order, recording each call.
class EnlacesPrueba : public TEnlacesPedidoC
{
public:
    // Off unless a test sets `informes`, so by default the link reports that no inspection reports
    // are wanted.
    bool GenerarInformesInspeccion() override { return informes; }
    bool GenerarInformeInspeccion(const QString& Documento, QString&) override
    {
        llamadas << "informe+" + Documento;
        return true;
    }
    bool EliminarInformeInspeccion(const QString& Documento, QString&) override
    {
        llamadas << "informe-" + Documento;
        return true;
    }
    bool GenerarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, const QDateTime&, QString&) override
    {
        llamadas << QStringLiteral("parte+%1/%2 %3/%4").arg(Orden).arg(Secuencia).arg(Pedido).arg(Linea);
        return true;
    }
    bool EliminarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, QString&) override
    {
        llamadas << QStringLiteral("parte-%1/%2 %3/%4").arg(Orden).arg(Secuencia).arg(Pedido).arg(Linea);
        return true;
    }
    bool DevolverLineaOferta(int NumeroOferta, int Linea, QString&) override
    {
        llamadas << QStringLiteral("oferta %1/%2").arg(NumeroOferta).arg(Linea);
        return true;
    }
    // Only destination 1 can be offered, and only once a test has named its table; another number
    // gets false and an empty name.
    bool SolicitarDestino(int Cual) override { return Cual == 1 && !tablaDestino.isEmpty(); }
    QString TablaDestino(int Cual) override { return Cual == 1 ? tablaDestino : QString(); }
    bool informes = false;
    QString tablaDestino;
    QStringList llamadas;
};

class PedidosCTest : public ComprasTest
{
protected:
    void SetUp() override
    {
        ComprasTest::SetUp();
        // Returning from the base set-up does not end this one, so a skip or fatal failure there
        // must be checked before `sesion` is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PROVARTI", "PROVARTR", "HOMOARTI", "DESARTIC", "PARAALMA", "ORDEN", "OORDEN", "UDADCOM",
                              "UDADEXT", "ORDENF", "LPEDIDO", "LOFERTA", "LENTRADA", "TRANSPRT", "FPAGO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlVersion) VALUES (1, 'NO')");
        // An UPDATE over an empty PARACCOM would succeed and change nothing, so a readable
        // parameter is asserted first.
        ASSERT_TRUE(compras->Parametro(QStringLiteral("IdRegistro")).isValid());
        Ejecutar("UPDATE PARACCOM SET SituacionPedido = 'Pendiente', TipoPortes = 'Pagados', TipoPedido = 'Normal'");
        Proveedor(30);
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, LoteMinimo, LoteOptimo) VALUES ('A', 'Art A', 0, 12)");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        enlaces = std::make_shared<EnlacesPrueba>();
        EnlacesPedidoC() = enlaces;
        cabecera = std::make_unique<TCabeceraPedidoC>(sesion->Database, *compras);
        lineas = std::make_unique<TLineasPedidoC>(sesion->Database, *compras, *almacen);
        eliminacion = std::make_unique<TEliminacionPedidoC>(sesion->Database, *lineas);
    }
    void TearDown() override
    {
        eliminacion.reset();
        lineas.reset();
        cabecera.reset();
        // Puts a plain link back, so that later tests do not record into this test's object.
        EnlacesPedidoC() = std::make_shared<TEnlacesPedidoC>();
        almacen.reset();
        ComprasTest::TearDown();
    }
    // The header of order `numero` as the window holds it.
    static QVariantMap CabeceraPedido(int numero, int proveedor = 30, const QDate& fecha = QDate(2026, 3, 10))
    {
        return {{"NumeroPedido", numero}, {"CodigoProveedor", proveedor}, {"Fecha", QDateTime(fecha, QTime(0, 0))},
                {"CodigoMoneda", 1},      {"Cambio", 1.0}};
    }

    std::unique_ptr<TMDAlmacen> almacen;
    std::shared_ptr<EnlacesPrueba> enlaces;
    std::unique_ptr<TCabeceraPedidoC> cabecera;
    std::unique_ptr<TLineasPedidoC> lineas;
    std::unique_ptr<TEliminacionPedidoC> eliminacion;
};
