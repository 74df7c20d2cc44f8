/*
 * Extends the delivery-note fixture with a second customer and with helpers that insert orders
 * straight into PEDIDO and LPEDIDO, without going through any service. A test writes the header
 * with Pedido and then its lines with LineaPedido.
 */
#pragma once
// Customer orders for the order imports: orders and their lines written directly, the pending
// quantities answered by the stock module's functions over the delivery-note lines.
#include "AlbaranesFixture.h"

class PedidosTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this one, so it is checked
        // before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, CodigoFPago, TipoPortes) "
                 "VALUES (2, 'Cliente Dos', 'Nacional', 1, 3, 'Pagados')");
    }

    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }

    void Pedido(int numero, int cliente = 1, const QString& suPedido = {}, double pesoNeto = 0, double bultos = 0,
                double anticipo = 0, const QString& estado = "Pendiente")
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, SuPedido, CodigoCliente, CodigoMoneda, Cambio, Estado, "
                 "PesoNeto, NumeroBultos, ImporteAnticipo, TipoPortes) VALUES (?, '2026-03-01', ?, ?, 1, 1, ?, ?, ?, ?, "
                 "'Pagados')",
                 {numero, suPedido, cliente, estado, pesoNeto, bultos, anticipo});
    }

    // The customer is stored on the line itself and not taken from the header, so an order of
    // another customer needs it passed in both calls.
    void LineaPedido(int numero, int linea, const QString& articulo, double cantidad, const QString& entrega,
                     double precio = 2, int cliente = 1)
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                 "FechaEntrega, Precio, PorcentajeIVA, Estado, Version) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 21, 'Pendiente', '')",
                 {numero, linea, cliente, articulo, "Desc " + articulo, cantidad, entrega, precio});
    }
};
