// What a supplier charges for an article, an operation or a work-order unit.
#include "EspecificacionesFixture.h"

#include "core/data/module/InteraccionDatos.h"

// Checks the prices, discounts, texts and times that almacen answers for what a supplier provides.
// SetUp adds two articles and supplier 1, whose language is EN and whose currency is 2, on top of
// the base fixture's rows. The tests then insert more specific rows and several of them read
// again, so later expectations depend on the earlier inserts.
class EspecificacionProveedor : public EspecificacionesTest
{
protected:
    void SetUp() override
    {
        EspecificacionesTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so the
        // inserts below need this check.
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, PrecioCompra, DtoLinea1,"
                 " UnidadAlternativaCompra, FactorConversionCompra) VALUES"
                 " ('A', 'Tornillo', 'Base', 2.555, 3, 'CJ', 4), ('K', 'Pieza', 'Pieza ampliada', 0, 0, '', 0)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, Idioma, DtoLinea1, DtoLinea2, DtoLinea3, CodigoMoneda)"
                 " VALUES (1, 'P', 'EN', 0, 0, 0, 2)");
        for (const char* t : {"OPERCION", "PROVOPE", "PROVOPER", "ORDEN", "UDADCOM", "UDADEXT"})
            Tabla(QString::fromLatin1(t));
    }

    // Adds a range for article A covering the years 1900 to 9940 and quantities 0 to 100, so only
    // line, price and first discount tell ranges apart.
    void RangoProveedor(int linea, double precio, double dto1 = 0)
    {
        Ejecutar("INSERT INTO PROVARTR (CodigoProveedor, CodigoArticulo, Linea, DesdeFecha, HastaFecha,"
                 " DesdeCantidad, HastaCantidad, PrecioCompra, DtoLinea1, DtoLinea2, DtoLinea3)"
                 " VALUES (1, 'A', ?, ?, ?, 0, 100, ?, ?, 0, 0)",
                 {linea, Dia(1, 1, 1900), Dia(31, 12, 9940), precio, dto1});
    }

    // Asks for supplier 1. A null answer becomes an empty list here, so tests that must see the
    // null call almacen directly.
    QVariantList Proveedor(const QString& codigo, const QString& campos, double cambio = 1)
    {
        return almacen->MirarEspecificacionProveedor(1, codigo, campos, cambio).toList();
    }
};

TEST_P(EspecificacionProveedor, DescripcionesYPrecioDeUltimaCompra)
{
    // With this switch on, the price is per alternative unit: 2.555 * 4 = 10.22. Rounding to 2.56
    // before multiplying would give 10.24.
    General("CantidadUdAltCompra", "SI");
    // No agreed price: the last gross price (here the article's), per box of 4, to 2 decimals.
    QVariantList r = Proveedor("A", "Descripcion;DescripcionAmpliada;PrecioCompra;DtoLinea1");
    EXPECT_EQ(r.value(0).toString(), "Tornillo");
    EXPECT_EQ(r.value(1).toString(), "Base");
    EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 10.22);
    EXPECT_EQ(r.value(3), QVariant(3.0)); // the article's discount, a number
    // The price with decimals reads as a number: its Spanish text "10,22" would read as nothing.
    bool leido = false;
    EXPECT_DOUBLE_EQ(almacen->MirarEspecificacionRangoProveedor(1, "A", Dia(5), 1, 1).toList().value(0).toDouble(&leido),
                     10.22);
    EXPECT_TRUE(leido);

    Ejecutar("INSERT INTO DESARTIC (CodigoArticulo, Idioma, Descripcion, DescripcionAmpliada)"
             " VALUES ('A', 'EN', 'Screw', 'Screw base')");
    // The leading plus sign adds the supplier's text under the translated one; without it, as with
    // Propia below, the text replaces it. The agreed 6 is not multiplied by the box's 4, and its
    // first discount of 0 prevails over the article's 3.
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, DescripcionAmpliada, PrecioCompra,"
             " DtoLinea1, DtoLinea2, DtoLinea3) VALUES (1, 'A', '+Del proveedor', 6, 0, 2, 0)");
    r = Proveedor("A", "DescripcionAmpliada;Descripcion;PrecioCompra;DtoLinea1;DtoLinea2");
    EXPECT_EQ(r.value(0).toString(), "Screw base\r\nDel proveedor");
    EXPECT_EQ(r.value(1).toString(), "Screw");
    EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 6);
    EXPECT_EQ(Numeros(r).mid(3), (QList<double>{0, 2})); // a price fixes the discounts
    Ejecutar("UPDATE PROVARTI SET DescripcionAmpliada = 'Propia'");
    EXPECT_EQ(Proveedor("A", "DescripcionAmpliada").value(0).toString(), "Propia");
    // A column the specification lacks ends its pass instead of failing.
    r = Proveedor("A", "DescripcionAmpliada;Descuento;PrecioCompra");
    EXPECT_EQ(r.value(0).toString(), "Propia");
    EXPECT_EQ(r.value(2).toString(), "6");
    EXPECT_TRUE(almacen->MirarEspecificacionProveedor(1, "NOEXISTE", "PrecioCompra", 1).isNull());
    EXPECT_TRUE(almacen->MirarEspecificacionProveedor(1, "", "PrecioCompra", 1).isNull());
}

TEST_P(EspecificacionProveedor, RangosPorOrdenDeLinea)
{
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) VALUES (1, 'A', 9)");
    RangoProveedor(2, 7, 5); // stored before line 1: the highest line still wins
    RangoProveedor(1, 8);
    RangoProveedor(3, 0, 4); // a matching range without price keeps the price
    EXPECT_EQ(Numeros(almacen->MirarEspecificacionRangoProveedor(1, "A", Dia(5), 10, 1)),
              (QList<double>{9, 4, 0, 0}));
    Ejecutar("DELETE FROM PROVARTR WHERE Linea = 3");
    EXPECT_EQ(Numeros(almacen->MirarEspecificacionRangoProveedor(1, "A", Dia(5), 10, 1)),
              (QList<double>{7, 5, 0, 0}));
    // A quantity of 500 exceeds the ranges' limit of 100, so the 9 of PROVARTI answers without
    // discounts.
    EXPECT_EQ(Numeros(almacen->MirarEspecificacionRangoProveedor(1, "A", Dia(5), 500, 1)),
              (QList<double>{9, 0, 0, 0}));
}

TEST_P(EspecificacionProveedor, DestinosDeOrdenYUnidades)
{
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, TipoOperacion, Tarifa,"
             " Descripcion, DescripcionAmpliada) VALUES (1, 2, 'K', 'Externa', 50, 'Pintar', 'Al horno'),"
             " (1, 3, 'K', 'Interna', 50, 'Cortar', '')");
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, Precio, Descripcion) VALUES (7, 'U1', 12, 'Comercial')");
    Ejecutar("INSERT INTO UDADEXT (NumeroOrden, Unidad, PrecioTrabajos, Descripcion) VALUES (7, 'E1', 30, 'Externa')");
    const QString campos = "Descripcion;DescripcionAmpliada;PrecioCompra;Descuento";
    // After OF: come the order and the sequence. The operation's 50 divided by the exchange rate
    // of 2 gives 25.
    QVariantList r = Proveedor("OF:1/2", campos, 2);
    EXPECT_EQ(r.value(0).toString(), "Pintar");
    EXPECT_EQ(r.value(1).toString(), "Artículo: K - Pieza\r\nAl horno");
    EXPECT_EQ(r.value(2).toString(), "25");
    EXPECT_EQ(r.value(3).toString(), "");
    for (const QVariant& e : Proveedor("OF:1/3", campos))
        EXPECT_EQ(e.toString(), ""); // internal operations are not bought
    // UC: and UE: take an order and a unit. PrecioCompra is the field asked in both, though the
    // columns behind it are Precio in UDADCOM and PrecioTrabajos in UDADEXT.
    EXPECT_EQ(Proveedor("UC:7/U1", "PrecioCompra;Descripcion"), (QVariantList{"12", "Comercial"}));
    EXPECT_EQ(Proveedor("UE:7/E1", "PrecioCompra;Descripcion"), (QVariantList{"30", "Externa"}));
}

TEST_P(EspecificacionProveedor, Operaciones)
{
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, Precio, Descripcion,"
             " DescripcionAmpliada, TiempoPreparacionPrev, TiempoEjecucionPrev) VALUES ('K', 'R1', 10, 30, 'Soldar',"
             " 'Soldadura TIG', 1, 2)");
    // One element follows the fields asked: SI when the supplier has a row of its own in PROVOPE,
    // NO otherwise.
    QVariantList r = almacen->MirarEspecificacionOperacion(1, "K", "R1", 10, 0, 0, "Descripcion;Precio", 0).toList();
    EXPECT_EQ(r, (QVariantList{"Soldar", 30.0, "NO"}));
    // Without a supplier's specification the operation's price is converted at the supplier's rate.
    EXPECT_EQ(Numeros(almacen->MirarEspecificacionRangoOperacion(1, "K", "R1", 10, 0, 0, Dia(5), 1, 0, 0).toList().mid(2)),
              (QList<double>{1, 2}));
    // The list holds price, range flag, preparation time and execution time. The price is 30 / 2 =
    // 15, as the supplier's currency has a rate of 2.
    EXPECT_DOUBLE_EQ(almacen->MirarEspecificacionRangoOperacion(1, "K", "R1", 10, 0, 0, Dia(5), 1, 0, 0).toList()[0].toDouble(), 15);

    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio,"
             " DescripcionAmpliada) VALUES (1, 'K', 'R1', 10, 25, 'Otra cosa')");
    r = almacen->MirarEspecificacionOperacion(1, "K", "R1", 10, 0, 0, "DescripcionAmpliada;Precio", 0).toList();
    // The price is now the supplier's, but the text is still the operation's under the article's
    // heading; Otra cosa is not used.
    EXPECT_EQ(r, (QVariantList{"Artículo: K - Pieza\r\nSoldadura TIG", "25", "SI"}));
    QVariantList rango = almacen->MirarEspecificacionRangoOperacion(1, "K", "R1", 10, 0, 0, Dia(5), 1, 0, 0).toList();
    EXPECT_DOUBLE_EQ(rango.value(0).toString().toDouble(), 25); // a supplier's price is not converted
    EXPECT_EQ(rango.value(1), QVariant("NO"));
    Ejecutar("INSERT INTO PROVOPER (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Linea,"
             " DesdeFecha, HastaFecha, DesdeCantidad, HastaCantidad, Precio, TiempoPreparacionPrev,"
             " TiempoEjecucionPrev) VALUES (1, 'K', 'R1', 10, 1, ?, ?, 0, 10, 20, 0, 3)",
             {Dia(1), Dia(31)});
    rango = almacen->MirarEspecificacionRangoOperacion(1, "K", "R1", 10, 0, 0, Dia(5), 1, 0, 0).toList();
    // The range prevails over the 25, and its preparation time of 0 stands instead of the
    // operation's 1.
    EXPECT_EQ(rango, (QVariantList{20.0, "SI", 0.0, 3.0}));

    // An order's operation: the order's version and lot after the component.
    Ejecutar("INSERT INTO ORDEN (Numero, Version, NumeroLote) VALUES (4, 'V2', 'Auto')");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, TipoOperacion, Tarifa,"
             " DescripcionAmpliada) VALUES (4, 1, 'K', 'Externa', 40, 'Cromar')");
    r = almacen->MirarEspecificacionOperacion(9, "K", "R1", 10, 4, 1, "DescripcionAmpliada;Precio", 0).toList();
    // The order's operation prevails over the route's: the price is 40, not 30, and the article's
    // extended description goes before the operation's text. The lot Auto is left out. Supplier 9
    // has no specification, hence NO.
    EXPECT_EQ(r, (QVariantList{"Artículo: K - Pieza, Ver: V2\r\nPieza ampliada\r\nCromar", 40.0, "NO"}));

    EXPECT_EQ(TMDAlmacen::ColorGradoAvance("5"), MejorarColorDatos(0x008000));
    EXPECT_EQ(TMDAlmacen::ColorGradoAvance("3"), MejorarColorDatos(0x0000FF));
}

// Tests declared with TEST_P run only once their suite is instantiated.
INSTANTIATE_FOR_ENGINES(EspecificacionProveedor);
