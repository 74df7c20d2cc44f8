// The rules of a quote's lines on both engines: the six price sources, the checks, the
// insertion before a line, the deletion of a line with its routing, the rewrite of the lines
// after a header post and the propagation of a new price to orders and delivery notes.
#include "LineasOfertaFixture.h"

#include "core/data/components/TXOQDatabase.h"

#include <stdexcept>

namespace
{
QVariantMap LineaBase(const QString& tipo)
{
    return {{"NumeroOferta", 1}, {"Linea", 1}, {"CodigoArticulo", "A"}, {"Cantidad", 2.0}, {"TipoPrecio", tipo}};
}
} // namespace

TEST_P(LineasOfertaTest, SeisFuentesDePrecio)
{
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta, DtoLinea1, DtoLinea2, DtoLinea3) "
             "VALUES (1, 'A', 12.5, 10, 0, 0)");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, DtoLinea1, DtoLinea2) "
             "VALUES (5, 'A', 100, 10, 5)");
    Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, Importe) "
             "VALUES ('1/1', 'A', '', 10, 10)");
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Precio, PrecioMedio) "
             "VALUES (1, 'A', ?, ?, 'EC', 8.4, 6.3)",
             {QDateTime(QDate(2025, 1, 5), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(9, 0))});
    Ejecutar("UPDATE ARTICULO SET PrecioStandard = 4.2 WHERE Codigo = 'A'");
    int proveedorPedido = -1;
    lineas->ElegirProveedor = [&](const QString& articulo) {
        proveedorPedido = articulo == "A" ? 5 : 0;
        return proveedorPedido;
    };
    // Expected figures worked out with Python's decimal (ROUND_HALF_UP to 2 places): the
    // supplier's 100 less 10 % and 5 % subtracted (not compounded) is 85.00; a cost of 10 with
    // the default profit of 30 % sells at 13.00; each amount is 2 units at the price less the
    // line discounts.
    struct Caso
    {
        QString tipo;
        double costo, beneficio, precio, dto1, importe;
    };
    const QList<Caso> casos = {
        {"Tarifa", 12.50, 0, 12.50, 10, 22.50},     {"Proveedor", 85.00, 30, 110.50, 0, 221.00},
        {"Costo", 10.00, 30, 13.00, 0, 26.00},       {"Ult.Compra", 8.40, 30, 10.92, 0, 21.84},
        {"Medio", 6.30, 30, 8.19, 0, 16.38},         {"Standard", 4.20, 30, 5.46, 0, 10.92},
    };
    const QVariantMap cabecera = lineas->LeerCabecera(1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo.toStdString());
        QVariantMap linea = LineaBase(caso.tipo);
        TEstadoLineaOferta estado;
        estado.CampoSeleccionado = "TipoPrecio";
        estado.CamposModificados = {"TipoPrecio"};
        const TComprobacionLineaOferta r = lineas->ComprobarLinea(cabecera, linea, estado);
        ASSERT_TRUE(r.Valida()) << qPrintable(r.Errores.join(' '));
        EXPECT_DOUBLE_EQ(linea["PrecioCosto"].toDouble(), caso.costo);
        EXPECT_DOUBLE_EQ(linea["PorcentajeBeneficio"].toDouble(), caso.beneficio);
        EXPECT_DOUBLE_EQ(linea["Precio"].toDouble(), caso.precio);
        EXPECT_DOUBLE_EQ(linea.value("Dto1").toDouble(), caso.dto1);
        EXPECT_DOUBLE_EQ(linea["Importe"].toDouble(), caso.importe);
    }
    EXPECT_EQ(proveedorPedido, 5);
    // The supplier's source names the supplier; without a choice the cost stays.
    QVariantMap linea = LineaBase("Proveedor");
    TEstadoLineaOferta estado{{"TipoPrecio"}, "TipoPrecio"};
    lineas->ComprobarLinea(cabecera, linea, estado);
    EXPECT_EQ(linea["CodigoProveedor"].toInt(), 5);
    lineas->ElegirProveedor = nullptr;
    linea = LineaBase("Proveedor");
    linea.insert("PrecioCosto", 3.0);
    lineas->ComprobarLinea(cabecera, linea, estado);
    EXPECT_DOUBLE_EQ(linea["PrecioCosto"].toDouble(), 3.0);
}

TEST_P(LineasOfertaTest, Comprobaciones)
{
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (1, 'A', 'SUYO')");
    Ejecutar("UPDATE ARTICULO SET CantidadMinimaEnvio = 5 WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion, Tipo) VALUES ('M1', 'Margen uno', 'Hoja Ruta Aux.')");
    const QVariantMap cabecera = lineas->LeerCabecera(1);
    const auto comprobar = [&](QVariantMap& linea, const QString& campo) {
        TEstadoLineaOferta estado;
        estado.CampoSeleccionado = campo;
        return lineas->ComprobarLinea(cabecera, linea, estado);
    };
    // The customer's own code becomes the article's; below the minimum only a warning.
    QVariantMap linea = LineaBase("Costo");
    linea.insert("CodigoArticulo", "SUYO");
    linea.insert("CodigoMargen", "M1");
    TComprobacionLineaOferta r = comprobar(linea, {});
    EXPECT_TRUE(r.Valida()) << qPrintable(r.Errores.join(' '));
    EXPECT_EQ(linea["CodigoArticulo"].toString(), "A");
    EXPECT_EQ(r.Avisos, QStringList{"La Cantidad introducida es inferior a la Cantidad Mínima de Envio del Artículo A"});
    EXPECT_EQ(linea["CodigoMargen"].toString(), "M1");
    // Leaving "Costo" empties the margin code; an unknown margin is refused.
    linea.insert("TipoPrecio", "Tarifa");
    comprobar(linea, "TipoPrecio");
    EXPECT_EQ(linea["CodigoMargen"].toString(), "");
    linea.insert("TipoPrecio", "Costo");
    linea.insert("CodigoMargen", "NOHAY");
    EXPECT_EQ(comprobar(linea, "CodigoMargen").Errores, QStringList{"No existe el Margen"});
    linea.insert("CodigoMargen", "0");
    EXPECT_TRUE(comprobar(linea, "CodigoMargen").Valida());
    // A denied reference line offers nothing; a denied ordinary line keeps its figures.
    for (const QString& descripcion : {QStringLiteral("[Ref: plano 7]"), QStringLiteral("Pieza")}) {
        SCOPED_TRACE(descripcion.toStdString());
        linea = LineaBase("Tarifa");
        linea.insert("Descripcion", descripcion);
        linea.insert("Estado", "Denegada");
        linea.insert("Precio", 4.0);
        linea.insert("PrecioCosto", 3.0);
        ASSERT_TRUE(comprobar(linea, "Estado").Valida());
        const bool referencia = descripcion.startsWith("[Ref:");
        EXPECT_DOUBLE_EQ(linea["Cantidad"].toDouble(), referencia ? 0 : 2);
        EXPECT_DOUBLE_EQ(linea["Precio"].toDouble(), referencia ? 0 : 4);
        EXPECT_DOUBLE_EQ(linea["PrecioCosto"].toDouble(), referencia ? 0 : 3);
    }
    // A value outside a pick list is refused in its column.
    linea = LineaBase("Barato");
    EXPECT_FALSE(comprobar(linea, "TipoPrecio").Valida());
    // An article that does not exist and is not created fails the post and writes nothing.
    linea = LineaBase("Tarifa");
    linea.insert("CodigoArticulo", "NADA");
    linea.insert("Linea", 0);
    TEstadoLineaOferta estado;
    TResultadoLineaOferta resultado;
    EXPECT_FALSE(lineas->GrabarLinea(1, linea, {}, estado, resultado));
    EXPECT_EQ(resultado.Error, "¡ No existe el artículo NADA !");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA").toInt(), 0);
}

TEST_P(LineasOfertaTest, GrabarLineaNumeraYAsignaEstado)
{
    LineaOferta(1, 7, "Aceptada");
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo) VALUES (1, 9000, 'ECO')");
    QVariantMap linea = lineas->LineaNueva(1);
    EXPECT_EQ(linea["Linea"].toInt(), 8); // eco-tax lines from 9000 do not count
    EXPECT_EQ(linea["TipoPrecio"].toString(), "Tarifa");
    EXPECT_EQ(linea["Estado"].toString(), "Ofertada");
    linea.insert("CodigoArticulo", "A");
    linea.insert("Cantidad", 3.0);
    linea.insert("Precio", 2.0);
    TEstadoLineaOferta estado{{"Precio"}, {}};
    TResultadoLineaOferta r;
    ASSERT_TRUE(lineas->GrabarLinea(1, linea, {}, estado, r)) << qPrintable(r.Error);
    EXPECT_EQ(Filas("SELECT Linea, CodigoCliente, FechaOferta, Importe FROM LOFERTA WHERE Linea = 8"),
              "8,1,2025-02-10,6");
    EXPECT_EQ(EstadoGlobal(1), "Ofertada");
    EXPECT_DOUBLE_EQ(Leer("SELECT PesoNeto FROM OFERTA WHERE NumeroOferta = 1").toDouble(), 4); // 1 + 3 units of mass 1
    // Once 8999 exists no line is added.
    LineaOferta(1, 8999);
    EXPECT_TRUE(lineas->LineaNueva(1).isEmpty());
}

TEST_P(LineasOfertaTest, InsercionAntesDeUnaLinea)
{
    for (int l = 1; l <= 5; ++l) {
        LineaOferta(1, l, "Ofertada", "A" + QString::number(l));
        Ruta("1/" + QString::number(l));
    }
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo) VALUES (1, 9000, 'ECO')");
    Cabecera(10);
    Ruta("10/3"); // another quote whose number begins the same
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea) VALUES ('1', 1)"); // the quote's own margins
    Pedido(50, "Pendiente", {"Pendiente"});
    Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 1, LineaOferta = 5");
    const QString antes = "1/1,1/2,1/3,1/4,1/5,10/3";

    TResultadoLineaOferta r;
    EXPECT_FALSE(lineas->InsertarLineaAntes(1, 3, r));
    EXPECT_EQ(r.Error, "¡No es posible la inserción en la posición actual porque hay líneas de oferta asignadas a pedidos!");
    Ejecutar("UPDATE LPEDIDO SET LineaOferta = 2");

    // A fault in the middle of the shift leaves everything where it was.
    lineas->PuntoControl = [](const char* paso) {
        if (QByteArray(paso) == "COMPOAUX")
            throw std::runtime_error("fallo");
    };
    EXPECT_FALSE(lineas->InsertarLineaAntes(1, 3, r));
    EXPECT_EQ(Claves("RUTAAUX"), antes);
    EXPECT_EQ(LineasDe(1), "1,A1\n2,A2\n3,A3\n4,A4\n5,A5\n9000,ECO");

    lineas->PuntoControl = nullptr;
    r = {};
    ASSERT_TRUE(lineas->InsertarLineaAntes(1, 3, r)) << qPrintable(r.Error);
    EXPECT_EQ(LineasDe(1), "1,A1\n2,A2\n4,A3\n5,A4\n6,A5\n9000,ECO");
    for (const char* t : {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(Claves(t), "1/1,1/2,1/4,1/5,1/6,10/3");
    }
    EXPECT_EQ(Claves("MARGNAUX"), "1,1/1,1/2,1/4,1/5,1/6,10/3");
}

// The keys move as whole sets: a quote of one line, a position past every routing (nothing to
// move) and a routing kept under an eco-tax line's number, which stays.
TEST_P(LineasOfertaTest, InsercionMueveLasClavesComoLista)
{
    struct Caso
    {
        int lineas;
        QStringList rutas;
        int antes;
        const char* claves;
    };
    const Caso casos[] = {
        {1, {"7/1"}, 1, "7/2"},
        {3, {"7/1"}, 2, "7/1"},
        {3, {"7/1", "7/2", "7/3", "7/9000"}, 1, "7/2,7/3,7/4,7/9000"},
        {2, {}, 1, ""},
        {2, {"7/1", "7/x"}, 1, "7/2,7/x"}, // a key of the quote that names no line stays
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.claves);
        for (const char* t : {"LOFERTA", "RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX", "MARGNAUX"})
            Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (int l = 1; l <= c.lineas; ++l)
            LineaOferta(7, l);
        for (const QString& clave : c.rutas)
            Ruta(clave);
        TResultadoLineaOferta r;
        ASSERT_TRUE(lineas->InsertarLineaAntes(7, c.antes, r)) << qPrintable(r.Error);
        for (const char* t : {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX", "MARGNAUX"})
            EXPECT_EQ(Claves(t), QString::fromLatin1(c.claves)) << t;
    }
}

TEST_P(LineasOfertaTest, EliminacionDeUnaLineaConSuRuta)
{
    for (int l = 1; l <= 3; ++l) {
        LineaOferta(1, l);
        Ruta("1/" + QString::number(l));
    }
    Cabecera(12);
    Ruta("12/1");
    TResultadoLineaOferta r;
    // A fault at any table leaves all five and the line.
    lineas->PuntoControl = [](const char* paso) {
        if (QByteArray(paso) == "MARGNAUX")
            throw std::runtime_error("fallo");
    };
    EXPECT_FALSE(lineas->EliminarLinea(1, 2, r));
    EXPECT_TRUE(r.Error.startsWith("¡Se ha producido un error eliminando la oferta Nº: 1/2! Motivo: "));
    EsperarClaves("1/1,1/2,1/3,12/1");
    lineas->PuntoControl = nullptr;
    // Inside another transaction it is refused: a failure there could not undo it.
    sesion->Database->StartTransaction();
    EXPECT_FALSE(lineas->EliminarLinea(1, 2, r));
    sesion->Database->Rollback();
    EsperarClaves("1/1,1/2,1/3,12/1");

    r = {};
    ASSERT_TRUE(lineas->EliminarLinea(1, 2, r)) << qPrintable(r.Error);
    EsperarClaves("1/1,1/3,12/1");
    EXPECT_EQ(Filas("SELECT Linea FROM LOFERTA WHERE NumeroOferta = 1 ORDER BY Linea"), "1\n3");
}

TEST_P(LineasOfertaTest, CambiosDeMargenYArticuloEnLaRuta)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('B', 'Artículo B')");
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Tipo) VALUES ('M1', 'Hoja Ruta Aux.'), ('M2', 'Hoja Ruta Aux.')");
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Cantidad, TipoPrecio, CodigoMargen, Estado) "
             "VALUES (1, 1, 'A', 1, 'Costo', 'M1', 'Ofertada')");
    Ruta("1/1");
    const QVariantMap anterior = lineas->LeerLinea(1, 1);
    QVariantMap linea = anterior;
    linea.insert("CodigoMargen", "M2");
    TEstadoLineaOferta estado;
    TResultadoLineaOferta r;
    respuesta = false; // "NO" keeps the margin lines and cancels the post
    EXPECT_FALSE(lineas->GrabarLinea(1, linea, anterior, estado, r));
    EXPECT_TRUE(r.Error.isEmpty());
    EXPECT_EQ(Claves("MARGNAUX"), "1/1");
    EXPECT_EQ(Leer("SELECT CodigoMargen FROM LOFERTA WHERE Linea = 1").toString(), "M1");
    respuesta = true;
    linea.insert("CodigoArticulo", "B");
    ASSERT_TRUE(lineas->GrabarLinea(1, linea, anterior, estado, r)) << qPrintable(r.Error);
    EXPECT_EQ(Claves("MARGNAUX"), "");
    for (const char* t : {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX"})
        EXPECT_EQ(Leer(QStringLiteral("SELECT CodigoArticulo FROM %1").arg(QLatin1String(t))).toString(), "B") << t;
}

TEST_P(LineasOfertaTest, PropagacionDelPrecio)
{
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Yen', 1, 0)");
    LineaOferta(1, 1, "Ofertada", "A", 1, 10);
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoMoneda) VALUES (50, 1, 1), (51, 1, 2)");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Dto1, Precio, NumeroOferta, "
             "LineaOferta) VALUES (50, 1, 'A', 3, 10, 10, 1, 1), (51, 2, 'A', 2, 0, 10, 1, 1)");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, CodigoMoneda) VALUES (70, 1, 1), (71, 1, 1)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Precio, NumeroRegistro, "
             "LineaRegistro, NumeroFactura, Importe) VALUES (70, 1, 'A', 1, 10, 50, 1, 0, 10), "
             "(71, 1, 'A', 2, 10, 50, 1, 300, 20)");
    const QVariantMap anterior = lineas->LeerLinea(1, 1);
    QVariantMap linea = anterior;
    linea.insert("Precio", 12.345);
    TEstadoLineaOferta estado{{"Precio"}, {}};
    TResultadoLineaOferta r;
    ASSERT_TRUE(lineas->GrabarLinea(1, linea, anterior, estado, r)) << qPrintable(r.Error);
    ASSERT_EQ(r.LineasPedido.size(), 2);
    const QList<TLineaPedidoOferta> lista = r.LineasPedido;
    const QString sinCambios = Filas("SELECT Precio, Importe FROM LPEDIDO ORDER BY NumeroRegistro") + "|" +
                               Filas("SELECT Precio, Importe FROM LALBARAN ORDER BY NumeroAlbaran");

    // "NO": nothing changes and the list is gone, so the next post does not ask again.
    respuesta = false;
    ASSERT_TRUE(lineas->PropagarPrecio(r.LineasPedido, 12.345, r));
    EXPECT_TRUE(r.LineasPedido.isEmpty());
    preguntas.clear();
    ASSERT_TRUE(lineas->PropagarPrecio(r.LineasPedido, 12.345, r));
    EXPECT_TRUE(preguntas.isEmpty());
    // A fault changes nothing.
    respuesta = true;
    QList<TLineaPedidoOferta> copia = lista;
    lineas->PuntoControl = [](const char* paso) {
        if (QByteArray(paso) == "albaran")
            throw std::runtime_error("fallo");
    };
    EXPECT_FALSE(lineas->PropagarPrecio(copia, 12.345, r));
    EXPECT_EQ(Filas("SELECT Precio, Importe FROM LPEDIDO ORDER BY NumeroRegistro") + "|" +
                  Filas("SELECT Precio, Importe FROM LALBARAN ORDER BY NumeroAlbaran"),
              sinCambios);
    // "SI": amounts in each document's currency, rounded after the quantity and after each
    // discount (3 × 12.345 = 37.04, less 10 % = 33.34; in yen 2 × 12.345 = 25); the invoiced
    // note is named and left alone.
    lineas->PuntoControl = nullptr;
    copia = lista;
    r = {};
    ASSERT_TRUE(lineas->PropagarPrecio(copia, 12.345, r)) << qPrintable(r.Error);
    EXPECT_EQ(Filas("SELECT NumeroRegistro, Precio, Importe FROM LPEDIDO ORDER BY NumeroRegistro"),
              "50,12.345,33.34\n51,12.345,25");
    EXPECT_EQ(Filas("SELECT NumeroAlbaran, Precio, Importe FROM LALBARAN ORDER BY NumeroAlbaran"),
              "70,12.345,12.35\n71,10,20");
    EXPECT_EQ(r.Avisos, QStringList{"El Albarán 71 está facturado. Su precio no será modificado."});
}

TEST_P(LineasOfertaTest, LaCabeceraReescribeTodasLasLineas)
{
    for (int l = 1; l <= 3; ++l)
        LineaOferta(1, l);
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo) VALUES (1, 9000, 'ECO')");
    Cabecera(2);
    LineaOferta(2, 1);
    Ejecutar("UPDATE OFERTA SET CodigoCliente = 4, FechaOferta = ?, FechaSolicitud = ?, FKeyNombreTabla = 'CLIENTE', "
             "FKeyClaveRegistro = '4' WHERE NumeroOferta = 1",
             {QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 2, 27), QTime(0, 0))});
    QString error;
    ASSERT_TRUE(lineas->ActualizarLineasCabecera(1, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Linea, CodigoCliente, FechaOferta, FechaSolicitud, FKeyClaveRegistro FROM LOFERTA "
                    "WHERE NumeroOferta = 1 ORDER BY Linea"),
              "1,4,2025-03-01,2025-02-27,4\n2,4,2025-03-01,2025-02-27,4\n3,4,2025-03-01,2025-02-27,4\n"
              "9000,4,2025-03-01,2025-02-27,4");
    EXPECT_EQ(Leer("SELECT CodigoCliente FROM LOFERTA WHERE NumeroOferta = 2").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(LineasOfertaTest);

TEST_P(LineasOfertaTest, EspecificacionDesdeLaLinea)
{
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Precio, Dto1) "
             "VALUES (1, 1, 1, 'A', 'Pieza ''especial''', 9.5, 3)");
    TResultadoLineaOferta r;
    EXPECT_FALSE(lineas->OfrecerEspecificacion(1, 1, r)); // the parameter is off: not asked
    EXPECT_TRUE(preguntas.isEmpty());
    Ejecutar("UPDATE PARAOCLI SET AgregarPrecioAEspec = 'SI'");
    ASSERT_TRUE(lineas->OfrecerEspecificacion(1, 1, r)) << qPrintable(r.Error);
    EXPECT_EQ(Filas("SELECT CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta, DtoLinea1 FROM CLIEARTI"),
              "1,A,Pieza 'especial',9.5,3");
}

TEST_P(LineasOfertaTest, PortesSegunLaBaseDeLaOferta)
{
    Ejecutar("UPDATE CLIENTE SET TipoPortes = 'Debidos', PortesPagadosDesde = 100 WHERE Codigo = 1");
    Ejecutar("UPDATE OFERTA SET TipoPortes = 'Debidos', ImportePortes = 8 WHERE NumeroOferta = 1");
    LineaOferta(1, 1, "Ofertada", "A", 1, 99.99);
    QString error;
    ASSERT_TRUE(lineas->CalculoPortes(1, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes FROM OFERTA WHERE NumeroOferta = 1"), "Debidos,8");
    LineaOferta(1, 2, "Denegada", "A", 1, 0.01); // every line counts in the base
    ASSERT_TRUE(lineas->CalculoPortes(1, error));
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes FROM OFERTA WHERE NumeroOferta = 1"), "Pagados,0");
    // Without a type of its own the customer's threshold gives way to the general one.
    Ejecutar("UPDATE CLIENTE SET TipoPortes = '' WHERE Codigo = 1");
    Ejecutar("UPDATE PARAGENE SET TipoPortesVenta = 'Debidos', PortesPagadosDesdeVenta = 500");
    ASSERT_TRUE(lineas->CalculoPortes(1, error));
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes FROM OFERTA WHERE NumeroOferta = 1"), "Debidos,0");
}
