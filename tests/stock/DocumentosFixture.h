/*
 * Adds to the stock fixture the order, delivery, purchase, receipt, offer, production and
 * structure tables, so that a test can set up a document chain with a few one-line calls. The
 * writers insert bare rows and check nothing: a delivery or receipt line finds its order line only
 * by the number and line the caller passes. SetUp has to finish before any writer runs, because
 * the tables are created there.
 */
#pragma once
// The documents of other areas that the stock module reads for pending quantities, amounts,
// structures and viewers, created from the program's definitions, and small writers of their
// rows.
#include "AlmacenFixture.h"

class DocumentosTest : public AlmacenTest
{
protected:
    void SetUp() override
    {
        AlmacenTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so control comes
        // back here and must be stopped by hand. Fixtures derived from this one repeat the check
        // for the same reason.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MONEDA", "PARAGENE", "CLIENTE", "PEDIDO", "LPEDIDO", "ALBARAN", "LALBARAN", "PEDIDOC",
                              "LPEDIDOC", "ENTRADA", "LENTRADA", "OFERTA", "LOFERTA", "OFERTAP", "LOFERTAP", "ORDEN",
                              "OORDEN", "CORDEN", "PARTE", "ORDENF", "UDADINT", "UDADCOM", "PARTEF", "COMPONEN",
                              "COMPOPED", "RUTA"})
            Tabla(QString::fromLatin1(t));
        // CodigoMonedaBase 1 has to match the currency row inserted next, which has rate 1 and two
        // decimals.
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, CantidadUdAltVenta, UdAltVentaEnPedido, CodigoMonedaBase,"
                 " TipoCambioInvertido) VALUES (1, 'NO', 'NO', 1, 'NO')");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    }

    // An order line: article, quantity, state, delivery day of March.
    void LineaPedido(int pedido, int linea, const QString& articulo, double cantidad,
                     const QString& estado = "Pendiente", int dia = 1, double precio = 0)
    {
        // The amount is price by quantity because the three discounts are 0: 4 units at 2.5 store
        // 10.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, FechaEntrega,"
                 " CodigoCliente, Precio, Dto1, Dto2, Dto3, Importe) VALUES (?, ?, ?, ?, ?, ?, 7, ?, 0, 0, 0, ?)",
                 {pedido, linea, articulo, cantidad, estado, Dia(dia), precio, precio * cantidad});
    }

    void Albaran(int albaran, int linea, int pedido, int lineaPedido, double cantidad, double cantidad2 = 0)
    {
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, NumeroRegistro, LineaRegistro, Cantidad, Cantidad2,"
                 " NumeroFactura) VALUES (?, ?, ?, ?, ?, ?, 0)",
                 {albaran, linea, pedido, lineaPedido, cantidad, cantidad2});
    }

    void LineaCompra(int pedido, int linea, const QString& articulo, double cantidad,
                     const QString& estado = "Pendiente", double precio = 0, int dia = 1)
    {
        // Price comes before day here, while LineaPedido takes day before price; both are numbers,
        // so swapped arguments compile.
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, Estado, FechaEntrega,"
                 " CodigoProveedor, Precio, Dto1, Dto2, Dto3, Importe, Destino) VALUES (?, ?, ?, ?, ?, ?, 9, ?, 0, 0, 0, ?, '')",
                 {pedido, linea, articulo, cantidad, estado, Dia(dia), precio, precio * cantidad});
    }

    void Recepcion(int registro, int linea, int pedido, int lineaPedido, double cantidad, int dia = 1)
    {
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, NumeroPedido, LineaPedido, Cantidad, CodigoProveedor,"
                 " NumeroFactura) VALUES (?, ?, ?, ?, ?, 9, '')",
                 {registro, linea, pedido, lineaPedido, cantidad});
        // The header is written with the first line of a receipt only, so the day passed with
        // later lines of the same receipt is ignored.
        if (!Leer("SELECT COUNT(*) FROM ENTRADA WHERE NumeroRegistro = ?", {registro}).toInt())
            Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, Fecha, CodigoProveedor, Cambio) VALUES (?, ?, 9, 1)",
                     {registro, Dia(dia)});
    }

    void Componente(const QString& articulo, const QString& ruta, int secuencia, const QString& componente,
                    double cantidad, const QString& tipo = "Pieza", const QString& rutaComponente = {},
                    int operacion = 10)
    {
        // The columns follow another order than the parameters, so the value list is rearranged to
        // match them.
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, CodigoComponente, CodigoRutaComponente,"
                 " NumeroSecuencia, Cantidad, Tipo, NumeroOperacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {articulo, ruta, componente, rutaComponente, secuencia, cantidad, tipo, operacion});
    }

    // The statements the module sends while `f` runs.
    template <class F>
    qint64 Sentencias(F f)
    {
        // The count is a difference on the company's connection, so any statement `f` itself sends
        // over it is included.
        const qint64 antes = Empresa().StatementCount();
        f();
        return Empresa().StatementCount() - antes;
    }
};
