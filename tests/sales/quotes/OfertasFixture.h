#pragma once
// The quote data module over real databases (SQLite and PostgreSQL): the order fixture with the
// quote tables of the sales area's tables file and a TMDOfertas on the company database.
#include "sales/orders/PedidosFixture.h"
#include "sales/quotes/TMDOfertas.h"

#include <memory>

class OfertasTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OFERTA", "LOFERTA", "PARAOCLI", "RUTAAUX", "OPERAUX", "OPALTAUX", "COMPOAUX",
                              "MARGNAUX", "MARGEN", "LMARGEN", "MOTDENOF"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAOCLI (IdRegistro, TipoPrecio, Beneficio, Series) VALUES (1, 'Tarifa', 30, 'NO')");
        ofertas = std::make_unique<TMDOfertas>(sesion->Database);
    }
    void TearDown() override
    {
        ofertas.reset();
        PedidosTest::TearDown();
    }
    void Cabecera(int numero, int cliente = 1)
    {
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio, EstadoGlobal) "
                 "VALUES (?, ?, 1, 1, 'Ofertada')",
                 {numero, cliente});
    }
    // A quote whose lines (numbered from 1) have these states.
    void Oferta(int numero, const QStringList& estados)
    {
        Cabecera(numero);
        for (int i = 0; i < estados.size(); ++i)
            LineaOferta(numero, i + 1, estados[i]);
    }
    void LineaOferta(int numero, int linea, const QString& estado = QStringLiteral("Ofertada"),
                     const QString& articulo = QStringLiteral("A"), double cantidad = 1, double precio = 10)
    {
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                 "Importe, Estado) VALUES (?, ?, 1, ?, ?, ?, ?, ?)",
                 {numero, linea, articulo, cantidad, precio, cantidad * precio, estado});
    }
    QString EstadoGlobal(int numero)
    {
        return Leer("SELECT EstadoGlobal FROM OFERTA WHERE NumeroOferta = ?", {numero}).toString();
    }
    std::unique_ptr<TMDOfertas> ofertas;
};
