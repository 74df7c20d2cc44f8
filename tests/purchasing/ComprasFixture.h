#pragma once
// The purchasing data module over real databases (SQLite and PostgreSQL): the sales fixture
// (parameters, series, currencies, articles) with the purchasing tables of the purchasing
// area's tables file and a TMDCompras on the company database.
#include "sales/engine/FacturacionFixture.h"

#include "purchasing/orders/TMDCompras.h"

#include <memory>

class ComprasTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARACCOM", "PROVEEDR", "PEDIDOC", "LPEDIDOC", "SOLIMAT", "LSOLIMAT", "DIRRECEP"})
            Tabla(QString::fromLatin1(t));
        compras = std::make_unique<TMDCompras>(sesion->Database);
    }
    void TearDown() override
    {
        compras.reset();
        FacturacionTest::TearDown();
    }
    void Proveedor(int codigo, const QString& nombre = QStringLiteral("Proveedor"))
    {
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda) VALUES (?, ?, 1)", {codigo, nombre});
    }
    // A purchase order whose lines (numbered from 1) have these states.
    void PedidoC(int numero, const QStringList& estados = {}, int proveedor = 30,
                 const QString& estado = QStringLiteral("Pendiente"))
    {
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, CodigoMoneda, Cambio, Estado) "
                 "VALUES (?, ?, 1, 1, ?)",
                 {numero, proveedor, estado});
        for (int i = 0; i < estados.size(); ++i)
            LineaPedidoC(numero, i + 1, estados[i]);
    }
    void LineaPedidoC(int numero, int linea, const QString& estado = QStringLiteral("Pendiente"),
                      double cantidad = 1, double precio = 10)
    {
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Precio, "
                 "Importe, PorcentajeIVA, Estado) VALUES (?, ?, 30, 'A', ?, ?, ?, 21, ?)",
                 {numero, linea, cantidad, precio, cantidad * precio, estado});
    }
    QString EstadoPedidoC(int numero)
    {
        return Leer("SELECT Estado FROM PEDIDOC WHERE NumeroPedido = ?", {numero}).toString();
    }
    std::unique_ptr<TMDCompras> compras;
};
