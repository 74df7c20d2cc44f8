#pragma once
// The documents of other areas that the stock module reads for pending quantities, amounts,
// structures and viewers, created from the columns their areas define (those areas add them
// to the definition file themselves), and small writers of their rows.
#include "AlmacenFixture.h"

class DocumentosTest : public AlmacenTest
{
protected:
    void SetUp() override
    {
        AlmacenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MONEDA", "PARAGENE", "CLIENTE"})
            Tabla(QString::fromLatin1(t));
        const QString importes = "Precio float,Dto1 float,Dto2 float,Dto3 float,Importe float";
        auto cols = [](const QString& texto) { return texto.split(','); };
        Crear("PEDIDO", cols("NumeroRegistro int,CodigoCliente int,Nombre varchar(40),Cambio float,CodigoMoneda smallint"),
              {"NumeroRegistro"});
        Crear("LPEDIDO", cols("NumeroRegistro int,Linea smallint,Fecha datetime,CodigoArticulo varchar(30),"
                              "Descripcion varchar(40),Cantidad float,Estado varchar(10),FechaEntrega datetime,"
                              "CodigoCliente int,NumeroOferta int,LineaOferta smallint," + importes),
              {"NumeroRegistro", "Linea"});
        Crear("ALBARAN", cols("NumeroAlbaran int,Fecha datetime,CodigoCliente int,Cambio float"), {"NumeroAlbaran"});
        Crear("LALBARAN", cols("NumeroAlbaran int,Linea smallint,NumeroRegistro int,LineaRegistro smallint,"
                               "CodigoArticulo varchar(30),Descripcion varchar(40),Cantidad float,Cantidad2 float,"
                               "Importe float,NumeroFactura int"),
              {"NumeroAlbaran", "Linea"});
        Crear("PEDIDOC", cols("NumeroPedido int,CodigoProveedor int,Nombre varchar(40),Cambio float,CodigoMoneda smallint"),
              {"NumeroPedido"});
        Crear("LPEDIDOC", cols("NumeroPedido int,Linea smallint,Fecha datetime,CodigoArticulo varchar(30),"
                               "Descripcion varchar(40),Cantidad float,Estado varchar(10),FechaEntrega datetime,"
                               "Destino varchar(20),CodigoProveedor int,NumeroOferta int,LineaOferta smallint," + importes),
              {"NumeroPedido", "Linea"});
        Crear("ENTRADA", cols("NumeroRegistro int,Fecha datetime,NumeroAlbaran varchar(20),CodigoProveedor int,Cambio float"),
              {"NumeroRegistro"});
        Crear("LENTRADA", cols("NumeroRegistro int,Linea smallint,NumeroPedido int,LineaPedido smallint,"
                               "CodigoArticulo varchar(30),CodigoProveedor int,Descripcion varchar(40),Cantidad float,"
                               "Cantidad2 float,Destino varchar(20),NumeroFactura varchar(20)," + importes),
              {"NumeroRegistro", "Linea"});
        Crear("OFERTA", cols("NumeroOferta int,CodigoMoneda smallint,Cambio float"), {"NumeroOferta"});
        Crear("LOFERTA", cols("NumeroOferta int,Linea smallint,FechaOferta datetime,CodigoArticulo varchar(30),"
                              "Descripcion varchar(40),Cantidad float,FechaEntrega datetime,Estado varchar(15),"
                              "CodigoCliente int," + importes),
              {"NumeroOferta", "Linea"});
        Crear("OFERTAP", cols("NumeroOferta int,CodigoMoneda smallint,Cambio float"), {"NumeroOferta"});
        Crear("LOFERTAP", cols("NumeroOferta int,Linea smallint,FechaOferta datetime,CodigoArticulo varchar(30),"
                               "Descripcion varchar(40),Cantidad float,FechaEntrega datetime,Estado varchar(15),"
                               "CodigoProveedor int,NumeroSolicitud int,LineaSolicitud smallint," + importes),
              {"NumeroOferta", "Linea"});
        Crear("ORDEN", cols("Numero int,CodigoArticulo varchar(30),CodigoRuta varchar(20),FechaEntrega datetime,"
                            "CodigoCliente int,OrdenPrincipal int,Situacion varchar(20)"),
              {"Numero"});
        Crear("OORDEN", cols("NumeroOrden int,NumeroSecuencia smallint,NumeroOperacion smallint,"
                             "CodigoComponente varchar(30),Cantidad float,SituacionOrden varchar(20)"),
              {"NumeroOrden", "NumeroSecuencia"});
        Crear("CORDEN", cols("NumeroOrden int,NumeroOperacion smallint,CodigoArticulo varchar(30),"
                             "CodigoComponente varchar(30),Cantidad float,SituacionOrden varchar(20)"),
              {"NumeroOrden", "CodigoArticulo", "NumeroOperacion", "CodigoComponente"});
        Crear("PARTE", cols("Id int,NumeroOrden int,NumeroSecuencia smallint,GradoAvance varchar(2)"), {"Id"});
        Crear("ORDENF", cols("NumeroOrden int,CodigoArticulo varchar(30),Cantidad float,Situacion varchar(20),"
                             "FechaInicio datetime,CodigoCliente int,NumeroPedido int"),
              {"NumeroOrden"});
        Crear("UDADINT", cols("NumeroOrden int,Unidad smallint"), {"NumeroOrden", "Unidad"});
        Crear("UDADCOM", cols("NumeroOrden int,Unidad smallint,CodigoArticulo varchar(30),Cantidad float,Precio float"),
              {"NumeroOrden", "Unidad"});
        Crear("PARTEF", cols("Id int,NumeroOrden int,Unidad smallint,GradoAvance varchar(2)"), {"Id"});
        Crear("COMPONEN", cols("CodigoArticulo varchar(30),CodigoRuta varchar(20),CodigoComponente varchar(30),"
                               "CodigoRutaComponente varchar(20),NumeroSecuencia smallint,Cantidad float,"
                               "Tipo varchar(20),NumeroOperacion smallint"),
              {"CodigoArticulo", "CodigoRuta", "NumeroSecuencia"});
        Crear("COMPOPED", cols("NumeroRegistro int,LineaRegistro smallint,CodigoArticulo varchar(30),"
                               "CodigoRuta varchar(20),CodigoComponente varchar(30),CodigoRutaComponente varchar(20),"
                               "NuevoComponente varchar(30),CodigoRutaNuevoComponente varchar(20),NuevoTipo varchar(20),"
                               "NuevaCantidad float,NuevaOperacion smallint"),
              {"NumeroRegistro", "LineaRegistro", "CodigoArticulo", "CodigoRuta", "CodigoComponente",
               "CodigoRutaComponente"});
        Crear("RUTA", cols("CodigoArticulo varchar(30),CodigoRuta varchar(20),Version varchar(20),Situacion varchar(20)"),
              {"CodigoArticulo", "CodigoRuta"});
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, CantidadUdAltVenta, UdAltVentaEnPedido, CodigoMonedaBase,"
                 " TipoCambioInvertido) VALUES (1, 'NO', 'NO', 1, 'NO')");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    }

    // An order line: article, quantity, state, delivery day of March.
    void LineaPedido(int pedido, int linea, const QString& articulo, double cantidad,
                     const QString& estado = "Pendiente", int dia = 1, double precio = 0)
    {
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
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, Estado, FechaEntrega,"
                 " CodigoProveedor, Precio, Dto1, Dto2, Dto3, Importe, Destino) VALUES (?, ?, ?, ?, ?, ?, 9, ?, 0, 0, 0, ?, '')",
                 {pedido, linea, articulo, cantidad, estado, Dia(dia), precio, precio * cantidad});
    }

    void Recepcion(int registro, int linea, int pedido, int lineaPedido, double cantidad, int dia = 1)
    {
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, NumeroPedido, LineaPedido, Cantidad, CodigoProveedor,"
                 " NumeroFactura) VALUES (?, ?, ?, ?, ?, 9, '')",
                 {registro, linea, pedido, lineaPedido, cantidad});
        if (!Leer("SELECT COUNT(*) FROM ENTRADA WHERE NumeroRegistro = ?", {registro}).toInt())
            Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, Fecha, CodigoProveedor, Cambio) VALUES (?, ?, 9, 1)",
                     {registro, Dia(dia)});
    }

    void Componente(const QString& articulo, const QString& ruta, int secuencia, const QString& componente,
                    double cantidad, const QString& tipo = "Pieza", const QString& rutaComponente = {},
                    int operacion = 10)
    {
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, CodigoComponente, CodigoRutaComponente,"
                 " NumeroSecuencia, Cantidad, Tipo, NumeroOperacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {articulo, ruta, componente, rutaComponente, secuencia, cantidad, tipo, operacion});
    }

    // The statements the module sends while `f` runs.
    template <class F>
    qint64 Sentencias(F f)
    {
        const qint64 antes = Empresa().StatementCount();
        f();
        return Empresa().StatementCount() - antes;
    }
};
