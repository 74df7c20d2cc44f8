#pragma once
// Supplier quotes over real databases (SQLite and PostgreSQL): the purchase-order fixture with
// the request and quote tables, the routing operations and attached documents their lines name,
// a second supplier (31, "Otro") and the supplier-quote module on the company database.
#include "purchasing/PedidosCFixture.h"

#include "purchasing/orders/TMDOfProveedor.h"

#include <memory>

class OfertasPTest : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAOPRO", "SOLICTD", "LSOLICTD", "OFERTAP", "LOFERTAP", "OPERCION", "BLOBTAB", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        Proveedor(31, "Otro");
        ofertas = std::make_unique<TMDOfProveedor>(sesion->Database);
    }
    void TearDown() override
    {
        ofertas.reset();
        PedidosCTest::TearDown();
    }
    std::unique_ptr<TMDOfProveedor> ofertas;
};
