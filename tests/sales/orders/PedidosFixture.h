#pragma once
// The order data module over real databases (SQLite and PostgreSQL): the sales fixture with the
// order tables of the sales area's tables file and a TMDPedidos on the company database.
#include "sales/engine/FacturacionFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "sales/orders/TMDPedidos.h"

#include <memory>

// The progress window's calls while the object lives, each as "Funcion|Titulo|Texto"; the
// tests add their own marks between them to show when a step ran.
struct TProgresoGrabado
{
    TProgresoGrabado()
    {
        InteraccionDatos().MensajeProgreso = [this](const QString& Funcion, const QString& Titulo,
                                                    const QString& Texto) {
            llamadas << Funcion + "|" + Titulo + "|" + Texto;
        };
    }
    ~TProgresoGrabado() { InteraccionDatos().MensajeProgreso = nullptr; }
    TProgresoGrabado(const TProgresoGrabado&) = delete;
    TProgresoGrabado& operator=(const TProgresoGrabado&) = delete;
    QStringList llamadas;
};

class PedidosTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPEDIDO", "PARAPEDI", "DIRCCION"})
            Tabla(QString::fromLatin1(t));
        pedidos = std::make_unique<TMDPedidos>(sesion->Database, *facturacion);
    }
    void TearDown() override
    {
        pedidos.reset();
        FacturacionTest::TearDown();
    }
    // What the rules of order lines read besides the order tables (prices, rates, stock, risk),
    // with stock kept without warehouses or versions, and orders numbered without series whose
    // new lines are "Pendiente".
    void TablasReglasLineas()
    {
        for (const char* t : {"ECOARTIC", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC",
                              "PARAALMA", "MOVIMTO", "ALMACEN", "GRANTAB", "GRANALIS", "COBRO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
    }
    // An order whose header and lines (numbered from 1) have these states.
    void Pedido(int numero, const QString& estado, const QStringList& lineas)
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (?, 1, ?)", {numero, estado});
        for (int i = 0; i < lineas.size(); ++i)
            LineaPedido(numero, i + 1, lineas[i]);
    }
    void LineaPedido(int numero, int linea, const QString& estado, double cantidad = 1,
                     const QVariant& entrega = QVariant())
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, FechaEntrega) "
                 "VALUES (?, ?, 'A', ?, ?, ?)",
                 {numero, linea, cantidad, estado, entrega});
    }
    // A delivery-note line that ships `cantidad` of the order line.
    void Envio(int albaran, int linea, int numero, int lineaPedido, double cantidad)
    {
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, "
                 "LineaRegistro) VALUES (?, ?, 'A', ?, ?, ?)",
                 {albaran, linea, cantidad, numero, lineaPedido});
    }
    QString EstadoCabecera(int numero)
    {
        return Leer("SELECT Estado FROM PEDIDO WHERE NumeroRegistro = ?", {numero}).toString();
    }
    QString EstadoLinea(int numero, int linea)
    {
        return Leer("SELECT Estado FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?", {numero, linea}).toString();
    }
    std::unique_ptr<TMDPedidos> pedidos;
};
