// The rules of an order's header on both engines: the number of a new order with and without
// series, the range of a typed number, the checks and the customer's defaults.
#include "PedidosFixture.h"

#include "sales/orders/CabeceraPedido.h"

// Runs TCabeceraPedido against a database that SetUp fills with one parameter row, two series,
// three customers and their shipping addresses. Each test adds or updates the rows it needs and
// then reads the answer through cabecera. The Series parameter starts as 'NO' and decides which
// way NumeroNuevo goes. The object is built on the session's database and on the pedidos module,
// so it is created after the base SetUp and dropped before the base TearDown.
class CabeceraPedidoTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so without this
        // check the inserts below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
        // With six digits, series 12 starts at 120000 and series 5 covers 500000 to 599999. Only
        // series 12 carries payment terms and a VAT mode of its own.
        Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (12, 6, 7, 'Exento'), "
                 "(5, 6, 0, '')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Direccion, CodigoFPago, TipoPortes, ImportePortesPorDefecto, "
                 "CodigoMoneda, CodigoResponsableCuenta) VALUES (1, 'Uno', 'Calle 1', 3, 'En Factura', 12.5, 1, 4), "
                 "(2, 'Dos', 'Calle 2', 3, '', 9, 77, 0), (3, 'Tres', 'Calle 3', 3, 'Debidos', 9, 1, 0)");
        // Customer 1 has addresses 1 and 2, customer 2 only address 2 and customer 3 none: the
        // three cases DatosDelCliente goes through.
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion, Poblacion) VALUES "
                 "(1, 'Envio', '1', 'Almacén uno', 'Muelle 1', 'Bilbao'), (1, 'Envio', '2', 'Otro', 'Muelle 2', 'Getxo'), "
                 "(2, 'Envio', '2', 'Sólo dos', 'Muelle 9', 'Irun')");
        cabecera = std::make_unique<TCabeceraPedido>(sesion->Database, *pedidos);
    }
    void TearDown() override
    {
        cabecera.reset();
        PedidosTest::TearDown();
    }
    std::unique_ptr<TCabeceraPedido> cabecera;
};

TEST_P(CabeceraPedidoTest, NumeroConYSinSeries)
{
    Pedido(41, "Pendiente", {});
    // Without series the highest number counts, gaps or not: 599999 + 1 = 600000, not 42. Once
    // series are on, this same order leaves series 5 without a free number.
    Pedido(599999, "Pendiente", {}); // series 5 is full
    qint64 numero = 0;
    int formaPago = -1;
    QString modalidad, error;
    ASSERT_TRUE(cabecera->NumeroNuevo("", numero, formaPago, modalidad, error));
    EXPECT_EQ(numero, 600000);
    EXPECT_EQ(formaPago, 0);
    Ejecutar("UPDATE PARAPEDI SET Series = 'SI'");
    struct Caso
    {
        QString serie;
        qint64 numero;
        int formaPago;
        QString modalidad;
    };
    // A number of -1 marks a refusal. Series 12 gives 120001 because neither 41 nor 599999 lies in
    // its range. The empty series, accepted above, is refused now that series are in use.
    for (const Caso& c : QList<Caso>{{"12", 120001, 7, "Exento"}, {"5", -1, 0, ""}, {"99", -1, 0, ""},
                                     {"", -1, 0, ""}, {"x", -1, 0, ""}}) {
        SCOPED_TRACE(c.serie.toStdString());
        error.clear();
        EXPECT_EQ(cabecera->NumeroNuevo(c.serie, numero, formaPago, modalidad, error), c.numero > 0);
        if (c.numero > 0)
            EXPECT_EQ(numero, c.numero);
        else if (c.serie == "5") // full
            EXPECT_EQ(error, "¡ La Serie 5 está completa: no quedan números libres entre el 500000 y el 599999 !");
        else
            EXPECT_EQ(error, "¡ No existe la Serie !");
        // Checked on refusals too: the variables still hold 7 and "Exento" from series 12 when
        // series 5 is tried, so NumeroNuevo has to reset them even when it fails.
        EXPECT_EQ(formaPago, c.formaPago);
        EXPECT_EQ(modalidad, c.modalidad);
    }
}

TEST_P(CabeceraPedidoTest, RangoDelNumeroYComprobaciones)
{
    for (qint64 n : {0LL, -1LL, 1000000000LL})
        EXPECT_EQ(TCabeceraPedido::ComprobarNumero(n), "¡ El valor debe estar entre 1 y 999999999 !") << n;
    for (qint64 n : {1LL, 999999999LL})
        EXPECT_TRUE(TCabeceraPedido::ComprobarNumero(n).isEmpty()) << n;

    auto c = cabecera->ComprobarCabecera({{"NumeroRegistro", 5}, {"CodigoCliente", 0}}, true);
    EXPECT_EQ(c.Errores, QStringList{"¡Debe asignar el Código del Cliente!"});
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, SuPedido) VALUES (1, 1, 'REF-7')");
    // A repeated customer reference is only a warning: Errores stays empty.
    c = cabecera->ComprobarCabecera({{"NumeroRegistro", 2}, {"CodigoCliente", 1}, {"SuPedido", "REF-7"}}, true);
    EXPECT_TRUE(c.Errores.isEmpty());
    EXPECT_EQ(c.Avisos, QStringList{"Ya existen pedidos de este cliente con el mismo nº de Su Pedido!"});
    // The order itself, another customer's and an empty reference do not count.
    for (const QVariantMap& m : {QVariantMap{{"NumeroRegistro", 1}, {"CodigoCliente", 1}, {"SuPedido", "REF-7"}},
                                 QVariantMap{{"NumeroRegistro", 2}, {"CodigoCliente", 3}, {"SuPedido", "REF-7"}},
                                 QVariantMap{{"NumeroRegistro", 2}, {"CodigoCliente", 1}, {"SuPedido", ""}}})
        EXPECT_TRUE(cabecera->ComprobarCabecera(m, false).Avisos.isEmpty());
}

TEST_P(CabeceraPedidoTest, DatosDelCliente)
{
    ASSERT_TRUE(ModuloDatos);
    Ejecutar("UPDATE PARAGENE SET TipoPortesVenta = 'Pagados'");
    // The UPDATE above goes straight to the table, so the module's after-post step is called by
    // hand before the general carriage type is relied on.
    ModuloDatos->ParamGeneralesAfterPost();
    QVariantMap d;
    // Shipping address 1 is copied; the series' payment terms win; "En Factura" brings its amount.
    ASSERT_TRUE(cabecera->DatosCliente(1, 7, QString(), d));
    EXPECT_EQ(d.value("CodigoDireccionEnvio").toString(), "1");
    EXPECT_EQ(d.value("Nombre").toString(), "Almacén uno");
    EXPECT_EQ(d.value("Direccion").toString(), "Muelle 1");
    EXPECT_EQ(d.value("Poblacion").toString(), "Bilbao");
    // The 7 passed in replaces the customer's own 3; the second call passes 0 and the 3 stays.
    EXPECT_EQ(d.value("CodigoFPago").toInt(), 7);
    EXPECT_EQ(d.value("TipoPortes").toString(), "En Factura");
    EXPECT_DOUBLE_EQ(d.value("ImportePortes").toDouble(), 12.5);
    EXPECT_EQ(d.value("CodigoResponsableCuenta").toInt(), 4);
    EXPECT_FALSE(d.contains("Fecha"));
    // The first address is 2: the header's address is left as it is; an unknown currency
    // takes rate 1; an empty carriage type takes the general one and no amount.
    ASSERT_TRUE(cabecera->DatosCliente(2, 0, QString(), d));
    // The map is the one filled for customer 1, so this also shows that DatosCliente drops the
    // values of an earlier call.
    EXPECT_FALSE(d.contains("CodigoDireccionEnvio"));
    EXPECT_EQ(d.value("Direccion").toString(), "Calle 2");
    EXPECT_EQ(d.value("CodigoFPago").toInt(), 3);
    EXPECT_EQ(d.value("TipoPortes").toString(), "Pagados");
    // Customer 2 has a default amount of 9, but it is not brought because the carriage type is not
    // "En Factura".
    EXPECT_FALSE(d.contains("ImportePortes"));
    EXPECT_DOUBLE_EQ(d.value("Cambio").toDouble(), 1);
    // No shipping address: the header's is emptied.
    ASSERT_TRUE(cabecera->DatosCliente(3, 0, QString(), d));
    // The key is present with a null value, unlike for customer 2, where it is absent: null
    // empties the header's field, absence leaves it alone.
    EXPECT_TRUE(d.contains("CodigoDireccionEnvio"));
    EXPECT_TRUE(d.value("CodigoDireccionEnvio").isNull());
    EXPECT_FALSE(cabecera->DatosCliente(99, 0, QString(), d));
    EXPECT_EQ(cabecera->DireccionesEnvio(1).size(), 2);
    EXPECT_TRUE(cabecera->DatosDireccionEnvio(1, "9").isEmpty());
}

INSTANTIATE_FOR_ENGINES(CabeceraPedidoTest);
