#pragma once
// Orders with their promotions and web baskets on both engines: the sales fixture with the order,
// promotion and basket tables of the sales area's tables file.
#include "PedidosFixture.h"

#include "sales/orders/PedidosWeb.h"
#include "sales/orders/PromocionesPedido.h"
#include "stock/TMDAlmacen.h"


class CestasYPromocionesTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPEDIDO", "PROMCION", "PEDIWEB", "LPEDIWEB", "EVENTO", "GRANTAB", "GRANALIS"})
            Tabla(QString::fromLatin1(t));
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        promociones = std::make_unique<TPromocionesPedido>(sesion->Database, *almacen);
        web = std::make_unique<TPedidosWeb>(sesion->Database, *almacen);
    }

    void TearDown() override
    {
        web.reset();
        promociones.reset();
        almacen.reset();
        FacturacionTest::TearDown();
    }

    int Contar(const QString& sql, const QVariantList& p = {}) { return Leer(sql, p).toInt(); }

    // The rows of a statement as text, one row a line, values joined by ",".
    QString Filas(const QString& sql, const QVariantList& p = {}) { return FilasPedidoTexto(Empresa(), sql, p); }

    std::unique_ptr<TMDAlmacen> almacen;
    std::unique_ptr<TPromocionesPedido> promociones;
    std::unique_ptr<TPedidosWeb> web;
};
