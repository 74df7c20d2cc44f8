// VAT and surcharge rates, commission, exit warehouse, unit conversion and article codes.
#include "EspecificacionesFixture.h"

// Checks how the stock module settles a value when several records could supply it: the series,
// the customer or supplier, the article and the general settings. SetUp writes a small set of
// articles and partners whose values differ, so each expected number points to the record that
// won. Tests then add or change rows step by step and ask again, which means that the order of
// statements inside a test matters. Lookups with unknown codes show the fallbacks.
class TasasUnidadesCodigos : public EspecificacionesTest
{
protected:
    void SetUp() override
    {
        EspecificacionesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The two numbers are the article's normal and alternative VAT types: A differs between
        // them, C has the same type in both, and X uses type 7, which the out-of-table test needs.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, TipoIVA, TipoIVAAlternativo) VALUES"
                 " ('A', 'A', 1, 2), ('C', 'C', 3, 3), ('X', 'X', 7, 7)");
        // Customer 1 pays the normal type and customer 2 the alternative one, both with surcharge.
        // Supplier 1 below has no surcharge, so a surcharge on a purchase can come only from the
        // series.
        Cliente(1, "Normal+Rgo", 3);
        Cliente(2, "Alternativo+Rgo");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, ModalidadIVA) VALUES (1, 'P', 'Normal')");
        Tabla("UDADCOM");
    }
};

TEST_P(TasasUnidadesCodigos, MatrizIVAYRecargo)
{
    struct Caso {
        bool compra;
        // A customer when selling and a supplier when buying, as compra decides.
        int socio;
        const char* articulo;
        const char* serie;
        double iva, recargo;
    };
    // The series is tried first; an empty one or "S/Cuenta" defers to the partner. For customer 1
    // and article A, an empty series gives Normal+Rgo, hence type 1 with 21 and 5.2. Codes with no
    // article row still get a rate: NOEXISTE under Alternativo+Rgo gives 10 and 1.4.
    const Caso casos[] = {
        {false, 1, "A", "Normal", 21, 0},          // the series' mode wins over the customer's
        {false, 2, "A", "S/Cuenta", 10, 1.4},      // the customer's alternative type
        {false, 1, "A", "", 21, 5.2},
        {false, 1, "A", "IVA Incluido", 21, 0},
        {false, 1, "A", "Sin IVA", 0, 0},
        {false, 99, "A", "", 0, 0},                // an unknown customer gives 0
        {false, 99, "A", "Normal", 21, 0},         // unless the series decides
        {false, 1, "NOEXISTE", "Alternativo+Rgo", 10, 1.4},
        {true, 1, "OF:1/2", "Normal+Rgo", 21, 5.2},
        {true, 1, "OF:1/2", "IVA Incluido", 21, 0},
        {true, 1, "UC:7/U1", "Alternativo", 10, 0},
        {true, 1, "C", "Normal", 4, 0},
        {true, 1, "C", "Normal+Rgo", 4, 0.5},
        {true, 1, "C", "S/Cuenta", 4, 0},
        {true, 9, "C", "S/Cuenta", 0, 0},
    };
    for (const Caso& c : casos) {
        // Names the failing row, since the assertions below are shared by the whole table.
        SCOPED_TRACE(std::string(c.articulo) + " / " + c.serie + " / " + std::to_string(c.socio));
        if (c.compra) {
            EXPECT_DOUBLE_EQ(almacen->PorcentajeIVACompra(c.socio, c.articulo, c.serie), c.iva);
            EXPECT_DOUBLE_EQ(almacen->PorcentajeRgoCompra(c.socio, c.articulo, c.serie), c.recargo);
        } else {
            EXPECT_DOUBLE_EQ(almacen->PorcentajeIVAVenta(c.socio, c.articulo, c.serie), c.iva);
            EXPECT_DOUBLE_EQ(almacen->PorcentajeRgoVenta(c.socio, c.articulo, c.serie), c.recargo);
            // The many-articles form answers alike, the codes matched as the database matches
            // them (without case).
            for (const QString& codigo : {QString::fromLatin1(c.articulo), QString::fromLatin1(c.articulo).toLower()}) {
                // The result is keyed by the code as it was asked for, so "a" must be found under
                // "a" although the article is stored as "A". Asking for C as well makes it a real
                // list.
                const auto tasas = almacen->PorcentajesVenta(c.socio, {codigo, "C"}, c.serie);
                EXPECT_DOUBLE_EQ(tasas.value(codigo).IVA, c.iva) << qPrintable(codigo);
                EXPECT_DOUBLE_EQ(tasas.value(codigo).Rgo, c.recargo) << qPrintable(codigo);
            }
        }
    }
}

TEST_P(TasasUnidadesCodigos, PortesYTipoFueraDeTabla)
{
    // Freight uses the freight VAT type (2) whatever the mode's normal or alternative type.
    EXPECT_DOUBLE_EQ(almacen->PorcentajeIVAPortes(1, "S/Cuenta"), 10);
    // An empty series falls back to customer 1, whose mode includes the surcharge; the series
    // "Normal" on the next line removes it.
    EXPECT_DOUBLE_EQ(almacen->PorcentajeRgoPortes(1, ""), 1.4);
    EXPECT_DOUBLE_EQ(almacen->PorcentajeRgoPortes(1, "Normal"), 0);
    EXPECT_DOUBLE_EQ(almacen->PorcentajeIVAPortes(2, "IVA Incluido"), 10);
    EXPECT_DOUBLE_EQ(almacen->PorcentajeIVAPortes(1, "Sin IVA"), 0);
    // A VAT type of 7 reads no rate table: 0, with a warning.
    sink.Clear();
    EXPECT_DOUBLE_EQ(almacen->PorcentajeIVAVenta(1, "X", "Normal"), 0);
    EXPECT_TRUE(MensajeMostrado("tipo de IVA 7"));
}

TEST_P(TasasUnidadesCodigos, ComisionTipoYAlmacenDeSalida)
{
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (5, 'Agente')");
    // Two commissions are on file for the agent, and the expected 4 shows that number 3 is used,
    // not number 1 with its 9.
    Ejecutar("INSERT INTO COMISION (CodigoAgente, NumeroComision, Comision) VALUES (5, 3, 4), (5, 1, 9)");
    EXPECT_DOUBLE_EQ(almacen->ComisionVenta(1, 5, "A", 1, Dia(1)), 4);
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Comision) VALUES (1, 'A', 2.5)");
    EXPECT_DOUBLE_EQ(almacen->ComisionVenta(1, 5, "A", 1, Dia(1)), 2.5);
    // A zero in the customer's article row counts as not set, so the agent's 4 applies again.
    Ejecutar("UPDATE CLIEARTI SET Comision = 0");
    EXPECT_DOUBLE_EQ(almacen->ComisionVenta(1, 5, "A", 1, Dia(1)), 4);

    // Three levels are checked from weakest to strongest: the built-in "Porcentaje", the general
    // setting, and then the article's own type.
    EXPECT_EQ(almacen->TipoComisionVenta("A"), "Porcentaje");
    General("TipoComision", "Importe Fijo");
    EXPECT_EQ(almacen->TipoComisionVenta("A"), "Importe Fijo");
    Ejecutar("UPDATE ARTICULO SET TipoComision = 'Importe por Cantidad' WHERE Codigo = 'A'");
    EXPECT_EQ(almacen->TipoComisionVenta("A"), "Importe por Cantidad");

    Ejecutar("UPDATE ARTICULO SET CodigoAlmacen = 'W2' WHERE Codigo = 'A'");
    Ejecutar("UPDATE PARAALMA SET AlmacenSalida = 'W1'");
    EXPECT_EQ(almacen->CodigoAlmacenSalida(1, "A"), ""); // no warehouse control
    Parametros({{"ControlAlmacenes", "SI"}});
    // The article's own warehouse wins. C has none and NOEXISTE has no record, so both get the
    // default exit warehouse W1.
    EXPECT_EQ(almacen->CodigoAlmacenSalida(1, "A"), "W2");
    EXPECT_EQ(almacen->CodigoAlmacenSalida(1, "C"), "W1");
    EXPECT_EQ(almacen->CodigoAlmacenSalida(1, "NOEXISTE"), "W1");
}

TEST_P(TasasUnidadesCodigos, ConversionDeUnidades)
{
    // The purchase factor is 4 and the sales factor 0, which gives one working conversion and one
    // without a usable factor.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida, UnidadAlternativaCompra,"
             " FactorConversionCompra, FactorConversionVenta, TarifasUdAltVenta)"
             " VALUES ('U', 'U', 'UD', 'CJ', 4, 0, 'NO')");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, FactorConversionCompra) VALUES (1, 2, 4), (1, 3, 0)");
    struct Caso {
        const char* articulo;
        const char* modo;
        double esperado;
    };
    // For U, 10 / 4 = 2.5 purchase units and 10 × 4 = 40 of measure. Order codes use the factor
    // the other way round: OF:1/2 gives 10 × 4 = 40, and back 10 / 4 = 2.5, expected as 3. A
    // factor of 0, an unknown mode or an unknown article leaves the 10 as it is.
    for (const Caso& c : {Caso{"U", "MedidaACompra", 2.5}, Caso{"U", "CompraAMedida", 40},
                          Caso{"OF:1/2", "MedidaACompra", 40}, Caso{"OF:1/2", "CompraAMedida", 3},
                          Caso{"OF:1/3", "CompraAMedida", 10}, Caso{"U", "MedidaAVenta", 10},
                          Caso{"U", "OtroModo", 10}, Caso{"NOEXISTE", "MedidaACompra", 10}}) {
        SCOPED_TRACE(std::string(c.articulo) + " " + c.modo);
        EXPECT_DOUBLE_EQ(almacen->ConvertirCantidad(10, c.articulo, c.modo), c.esperado);
    }
    QString medida, compra, venta;
    almacen->TextosUnidades("U", medida, compra, venta);
    EXPECT_EQ(QStringList({medida, compra, venta}), QStringList({"UD", "CJ", ""}));
    EXPECT_FALSE(almacen->TieneUnidadAlternativa("U", "Compra")); // CantidadUdAltCompra is not "SI"
    General("CantidadUdAltCompra", "SI");
    EXPECT_TRUE(almacen->TieneUnidadAlternativa("U", "Compra"));
    // U has no alternative sales unit, whereas an order code on the next line answers yes.
    EXPECT_FALSE(almacen->TieneUnidadAlternativa("U", "Venta"));
    EXPECT_TRUE(almacen->TieneUnidadAlternativa("OF:1/2", "Venta"));
    // U says "NO" in its own record; an article that does not exist answers yes.
    EXPECT_FALSE(almacen->TieneTarifasEnUnidadAlternativa("U", "Venta"));
    EXPECT_TRUE(almacen->TieneTarifasEnUnidadAlternativa("NOEXISTE", "Venta"));
    // The statement counter is read before and after, to show that the purchase question is
    // answered here without going to the database.
    const qint64 antes = Sentencias();
    EXPECT_TRUE(almacen->TieneTarifasEnUnidadAlternativa("U", "Compra"));
    EXPECT_EQ(Sentencias(), antes);
}

TEST_P(TasasUnidadesCodigos, ResolucionDeCodigos)
{
    // The codes collide on purpose: "A" is an article and also B's alternative code, one number is
    // both E1's EAN and E2's alternative code, and two articles share a drawing.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoAlternativo, CodigoEAN, NumeroPlano) VALUES"
             " ('B', 'B', 'A', '', ''), ('E1', 'E1', '', '8400000000001', ''),"
             " ('E2', 'E2', '8400000000001', '', ''), ('P9', 'P9', '', '', 'PL-1'), ('P1', 'P1', '', '', 'PL-1')");
    struct Caso {
        const char* referencia;
        const char* codigo;
    };
    for (const Caso& c : {Caso{"A", "A"},                // its own code wins over B's alternative code
                          Caso{"8400000000001", "E2"},   // an alternative code wins over an EAN
                          Caso{"PL-1", "P1"},            // several drawings: the lowest code
                          Caso{"NADA", ""}, Caso{"", ""}}) {
        SCOPED_TRACE(c.referencia);
        // Starting from a junk value proves that the output is overwritten, even when nothing is
        // found and it must end up empty.
        QString codigo = "basura";
        // An empty expected code means that the lookup must return false.
        EXPECT_EQ(almacen->ExisteCodigoArticulo(c.referencia, codigo), *c.codigo != 0);
        EXPECT_EQ(codigo, c.codigo);
    }
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES"
             " (1, 'C', 'CLI-C'), (1, 'E1', 'A')");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES (1, 'C', 'PRV-C')");
    QString codigo;
    EXPECT_TRUE(almacen->ExisteCodigoClienteArticulo(1, "CLI-C", codigo));
    EXPECT_EQ(codigo, "C");
    EXPECT_TRUE(almacen->ExisteCodigoClienteArticulo(1, "E1", codigo)); // its article code first
    EXPECT_EQ(codigo, "E1");
    EXPECT_TRUE(almacen->ExisteCodigoClienteArticulo(1, "8400000000001", codigo)); // the article's codes
    EXPECT_EQ(codigo, "E2");
    EXPECT_TRUE(almacen->ExisteCodigoProveedorArticulo(1, "PRV-C", codigo));
    EXPECT_EQ(codigo, "C");
    // Partner codes are kept apart: the customer's code for C means nothing to the supplier.
    EXPECT_FALSE(almacen->ExisteCodigoProveedorArticulo(1, "CLI-C", codigo));

    // Without a customer the user chooses one, and without a reference one of its specifications.
    QStringList preguntas;
    // The answers are used in order: the first picks customer 1, and the invalid QVariant stands
    // for a search the user cancels.
    QList<QVariant> respuestas{QVariantList{"1"}, QVariant()};
    // The handler records the table and filter of each question. It captures local variables by
    // reference, so it must not be called after this test ends.
    almacen->Preguntas.BuscarRegistro = [&](const QString& tabla, const QString& filtro) {
        preguntas << tabla + "|" + filtro;
        return respuestas.isEmpty() ? QVariant() : respuestas.takeFirst();
    };
    EXPECT_TRUE(almacen->ExisteCodigoClienteArticulo(0, "", codigo));
    // Cancelling the second search still returns true, but with an empty code, so callers need to
    // look at the code too.
    EXPECT_EQ(codigo, "");
    // The second filter carries the customer chosen in the first question.
    EXPECT_EQ(preguntas, QStringList({"CLIENTE|", "CLIEARTI|CodigoCliente=1"}));
    respuestas = {QVariantList{"1"}};
    EXPECT_TRUE(almacen->ExisteCodigoClienteArticulo(0, "CLI-C", codigo));
    EXPECT_EQ(codigo, "C");
    // With no customer chosen, the lookup fails even though the reference exists for customer 1.
    respuestas = {QVariant()};
    EXPECT_FALSE(almacen->ExisteCodigoClienteArticulo(0, "CLI-C", codigo));
}

INSTANTIATE_FOR_ENGINES(TasasUnidadesCodigos);
