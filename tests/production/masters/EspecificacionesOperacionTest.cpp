// The supplier-operation specifications: the checks of their key, a new range, the deletion with
// the ranges, the copy of a price into the routing operation bought from the supplier, the
// price tools over the specifications passing a condition (with their copies, all or nothing),
// and what a routing operation gives a specification and its PERT marks.
#include "production/masters/RutaProduccionFixture.h"

#include "production/masters/EspecificacionesOperacion.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{

// Exercises TEspecificacionesOperacion on two linked tables: PROVOPE, with a supplier's price for
// an operation, and OPERCION, with the routing operation that may receive it. SetUp seeds only the
// routings; each test adds the specifications it needs, calls the object and reads both price
// lists back in key order. A routing price follows a specification only if the operation is bought
// from that same supplier, and is multiplied by the operation's conversion factor. The last test
// needs no database and checks the static calculations alone.
class EspecificacionesOperacion : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* a : {"P", "S"})
            Articulo(QString::fromLatin1(a));
        Ejecutar("UPDATE ARTICULO SET CodigoEAN = '8412345678905' WHERE Codigo = 'P'");
        // Supplier 9 is left out on purpose: the key check and the refused price change both rely
        // on its absence.
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos'), (8, 'Otro')");
        Ruta("P", "");
        Ruta("P", "R2");
        Ruta("S", "");
        // Four operations, all priced 5, in the order PreciosRuta lists them. They cover a
        // supplier written "007", a factor of 0, another supplier (8) and another article.
        Externa("P", "", 1, "007", 2);
        Externa("P", "", 2, "7", 0);
        Externa("P", "R2", 1, "8", 2);
        Externa("S", "", 1, "7", 1);
        e = std::make_unique<TEspecificacionesOperacion>(sesion->Database);
        // The article's code goes by reference, so the lookup can replace what was typed with the
        // article's own code, as the EAN check expects.
        e->ExisteArticulo = [this](const QString& t, QString& c) { return almacen->ExisteCodigoArticulo(t, c); };
    }
    void TearDown() override
    {
        e.reset();
        RutaProduccionTest::TearDown();
    }
    // The supplier is text here but a number in PROVOPE, so the two must be matched by value:
    // "007" and 7 are the same supplier. The starting price of 5 marks an operation that nothing
    // has written to.
    void Externa(const QString& articulo, const QString& ruta, int numero, const QString& proveedor, double factor)
    {
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, "
                 "FactorConversionCompra, Precio) VALUES (?, ?, ?, 'Externa', ?, ?, 5)",
                 {articulo, ruta, numero, proveedor, factor});
    }
    void Especificacion(int proveedor, const QString& articulo, const QString& ruta, int numero, double precio)
    {
        Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
                 "(?, ?, ?, ?, ?)",
                 {proveedor, articulo, ruta, numero, precio});
    }
    // The prices of the routing operations, in key order.
    QString PreciosRuta()
    {
        // Without the ORDER BY the positions in the text would mean nothing. They stand for P//1,
        // P//2, P/R2/1 and S//1.
        const TSqlResult r =
            Empresa().Execute("SELECT Precio FROM OPERCION ORDER BY CodigoArticulo, CodigoRuta, NumeroOperacion");
        QStringList t;
        for (const auto& f : r.rows)
            t << QString::number(f[0].toDouble());
        return t.join(',');
    }
    QString PreciosEspecificaciones()
    {
        // The supplier comes first in this order, so supplier 8's specifications follow all those
        // of supplier 7, whatever the article.
        const TSqlResult r = Empresa().Execute(
            "SELECT Precio FROM PROVOPE ORDER BY CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion");
        QStringList t;
        for (const auto& f : r.rows)
            t << QString::number(f[0].toDouble());
        return t.join(',');
    }
    std::unique_ptr<TEspecificacionesOperacion> e;
};

TEST_P(EspecificacionesOperacion, ChecksOfTheKey)
{
    const struct
    {
        // The column to check. The others in the row only give it context: a route is looked up
        // within its article, an operation within its article and route.
        const char* campo;
        QVariantMap fila;
        const char* aviso;
    } casos[] = {
        {"CodigoProveedor", {{"CodigoProveedor", 7}}, ""},
        {"CodigoProveedor", {{"CodigoProveedor", 9}}, "No existe el Proveedor"},
        {"CodigoArticulo", {{"CodigoArticulo", "X"}}, "No existe el Artículo"},
        {"CodigoRuta", {{"CodigoArticulo", "P"}, {"CodigoRuta", ""}}, ""},
        {"CodigoRuta", {{"CodigoArticulo", "P"}, {"CodigoRuta", "R2"}}, ""},
        {"CodigoRuta", {{"CodigoArticulo", "S"}, {"CodigoRuta", "R2"}}, "No existe la Ruta para este Artículo"},
        {"NumeroOperacion", {{"CodigoArticulo", "P"}, {"CodigoRuta", "R2"}, {"NumeroOperacion", 1}}, ""},
        {"NumeroOperacion", {{"CodigoArticulo", "P"}, {"CodigoRuta", "R2"}, {"NumeroOperacion", 2}},
         "No existe la Operación"},
    };
    for (const auto& c : casos) {
        // The check takes the row by reference and may rewrite it, so it gets a copy of the
        // constant case.
        QVariantMap fila = c.fila;
        EXPECT_EQ(e->ComprobarClave(c.campo, fila), QString::fromUtf8(c.aviso)) << c.campo;
    }
    // The EAN code becomes the article's own.
    QVariantMap fila = {{"CodigoArticulo", "8412345678905"}};
    // The row goes in with the EAN seeded for P and must come out with "P", so later checks on the
    // same row find the article.
    EXPECT_EQ(e->ComprobarClave("CodigoArticulo", fila), "");
    EXPECT_EQ(fila.value("CodigoArticulo").toString(), "P");
}

TEST_P(EspecificacionesOperacion, KeysRangesAndDeletion)
{
    Especificacion(7, "P", "", 1, 10);
    EXPECT_TRUE(e->Existe({7, "P", "", 1}));
    // The same supplier and operation number of another article or route are another key.
    EXPECT_FALSE(e->Existe({7, "S", "", 1}));
    EXPECT_FALSE(e->Existe({7, "P", "R2", 1}));
    EXPECT_FALSE(e->Existe({8, "P", "", 1}));
    // With no range stored for the key, numbering starts at 1.
    QVariantMap r = e->ValoresNuevoRango({7, "P", "", 1});
    EXPECT_EQ(r.value("Linea").toInt(), 1);
    Ejecutar("INSERT INTO PROVOPER (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Linea) VALUES "
             "(7, 'P', '', 1, 1), (7, 'P', '', 1, 4), (7, 'S', '', 1, 9)");
    r = e->ValoresNuevoRango({7, "P", "", 1});
    EXPECT_EQ(r.value("Linea").toInt(), 5);
    // A new range starts wide open in dates and quantities, so it covers everything until it is
    // narrowed.
    EXPECT_EQ(r.value("DesdeFecha").toDateTime().date(), QDate(1900, 1, 1));
    EXPECT_EQ(r.value("HastaFecha").toDateTime().date(), QDate(9940, 12, 31));
    EXPECT_EQ(r.value("DesdeCantidad").toDouble(), 0);
    EXPECT_EQ(r.value("HastaCantidad").toDouble(), 999999999);
    QString error;
    ASSERT_TRUE(e->Eliminar({7, "P", "", 1}, error)) << qPrintable(error);
    EXPECT_FALSE(e->Existe({7, "P", "", 1}));
    EXPECT_EQ(Cuenta("PROVOPER"), 1);
}

TEST_P(EspecificacionesOperacion, PriceCopiedIntoTheOperationBoughtFromTheSupplier)
{
    // Factor 2 doubles ("007" is supplier 7), factor 0 copies as is, another supplier's
    // operation keeps its price.
    Especificacion(7, "P", "", 1, 10);
    Especificacion(7, "P", "", 2, 10);
    Especificacion(7, "P", "R2", 1, 10);
    QString error;
    for (int n : {1, 2})
        ASSERT_TRUE(e->CopiarPrecioRuta({7, "P", "", n}, error)) << qPrintable(error);
    // An operation bought from another supplier is not an error: the call succeeds and copies
    // nothing.
    ASSERT_TRUE(e->CopiarPrecioRuta({7, "P", "R2", 1}, error));
    // 10 x 2 = 20; factor 0 gives 10 and not zero; R2 is supplier 8's and stays at 5; S has no
    // specification here.
    EXPECT_EQ(PreciosRuta(), "20,10,5,5");
}

TEST_P(EspecificacionesOperacion, PercentageOnTheRowsPassingTheConditionWithTheirRoutings)
{
    Especificacion(7, "P", "", 1, 1.005);
    Especificacion(7, "S", "", 1, 1.005);
    Especificacion(8, "P", "R2", 1, 2);
    QString error;
    // 1.005 + 10 % = 1.1055, half away from zero to 2 decimals: 1.11.
    EXPECT_EQ(e->IncrementarPrecio("CodigoArticulo = 'P'", TImporte::DeTexto("10"), 2, error), 2) << qPrintable(error);
    EXPECT_EQ(PreciosEspecificaciones(), "1.11,1.005,2.2");
    // The routing takes the rounded price: 1.11 x 2 = 2.22 and 2.2 x 2 = 4.4. P's second operation
    // has no specification and S did not pass the condition, so both keep 5.
    EXPECT_EQ(PreciosRuta(), "2.22,5,4.4,5");
    EXPECT_EQ(e->AsignarPrecio("CodigoProveedor = 8", 3, error), 1);
    // An empty condition takes every specification.
    EXPECT_EQ(e->InicializarPrecio("", error), 3);
    EXPECT_EQ(PreciosEspecificaciones(), "0,0,0");
    // Only P's second operation keeps its 5, as no specification exists for it.
    EXPECT_EQ(PreciosRuta(), "0,5,0,0");
}

TEST_P(EspecificacionesOperacion, EachOperationOfOneSupplierAndArticleKeepsItsOwnPrice)
{
    // Three specifications share supplier and article and differ by routing or operation: each
    // is increased from its own price (on PostgreSQL the rows are written back by their key).
    Especificacion(7, "P", "", 1, 1);
    Especificacion(7, "P", "", 2, 2);
    Especificacion(7, "P", "R2", 1, 4);
    QString error;
    EXPECT_EQ(e->IncrementarPrecio("", TImporte::DeTexto("10"), 2, error), 3) << qPrintable(error);
    // Had the rows been matched by supplier and article alone, the three would not keep separate
    // prices.
    EXPECT_EQ(PreciosEspecificaciones(), "1.1,2.2,4.4");
    // Operation 1 at factor 2, operation 2 at factor 0; R2's is another supplier's.
    EXPECT_EQ(PreciosRuta(), "2.2,2.2,5,5");
}

TEST_P(EspecificacionesOperacion, AFaultLeavesSpecificationsAndRoutingsAsBefore)
{
    Especificacion(7, "P", "", 1, 10);
    Especificacion(8, "P", "R2", 1, 2);
    const QString antes = PreciosEspecificaciones() + "|" + PreciosRuta();
    // The hook throws while the change is under way. The result is then -1, which a caller can
    // tell from 0, no row passing the condition.
    e->PuntoControl = [] { throw std::runtime_error("disco lleno"); };
    QString error;
    EXPECT_EQ(e->IncrementarPrecio("", TImporte::DeTexto("10"), 2, error), -1);
    EXPECT_TRUE(error.contains("disco lleno")) << qPrintable(error);
    EXPECT_EQ(e->AsignarPrecio("", 3, error), -1);
    EXPECT_EQ(PreciosEspecificaciones() + "|" + PreciosRuta(), antes);
    // A specification whose supplier no longer exists refuses the whole change, with the reason.
    e->PuntoControl = nullptr;
    // This specification points at an existing operation, but its supplier is not in PROVEEDR.
    Especificacion(9, "P", "", 1, 1);
    EXPECT_EQ(e->AsignarPrecio("", 3, error), -1);
    EXPECT_TRUE(error.contains("No existe el Proveedor")) << qPrintable(error);
    // The two valid specifications would have put 3 x 2 = 6 on their operations; the 5s show that
    // they were not applied on their own.
    EXPECT_EQ(PreciosRuta(), "5,5,5,5");
}

// The way back from routing to specification divides by the factor where the copy multiplies: 100
// / 4 = 25. A factor of 0 leaves the price as it is instead of dividing by it, and 10 / 3 is
// rounded to 3.33.
TEST(EspecificacionDesdeRuta, PriceOverTheFactorAndPertMarks)
{
    EXPECT_DOUBLE_EQ(TEspecificacionesOperacion::PrecioDesdeRuta(100, 4), 25);
    EXPECT_DOUBLE_EQ(TEspecificacionesOperacion::PrecioDesdeRuta(100, 0), 100);
    EXPECT_DOUBLE_EQ(TEspecificacionesOperacion::PrecioDesdeRuta(10, 3), 3.33);
    // A comma is put in only where the text is not empty and does not already end in one. Repeated
    // marks are kept, not merged.
    const struct
    {
        const char *actual, *marca, *resultado;
    } casos[] = {
        {"", "Ant:1", "Ant:1"},
        {"Ant:1", "Ant:3", "Ant:1,Ant:3"},
        {"Ant:1,", "Sig:3", "Ant:1,Sig:3"},
        {"Ant:1", "Ant:1", "Ant:1,Ant:1"},
        {"Ant:1,Ant:3,Sig:3,Ant:1", "Ant:3", "Ant:1,Ant:3,Sig:3,Ant:1,Ant:3"}, // 29 characters
    };
    for (const auto& c : casos) {
        QString r, error;
        ASSERT_TRUE(TEspecificacionesOperacion::AgregarMarcaPERT(c.actual, c.marca, r, error)) << c.actual;
        EXPECT_EQ(r, c.resultado);
    }
    // Adding five characters and a comma to 29 would make 35, which is refused. The previous text
    // must survive a refusal, so r starts with a value that the call could not produce.
    QString r = "sin cambiar", error;
    EXPECT_FALSE(TEspecificacionesOperacion::AgregarMarcaPERT("Ant:1,Ant:3,Sig:3,Ant:1,Ant:3", "Sig:3", r, error));
    EXPECT_EQ(r, "sin cambiar");
    EXPECT_TRUE(error.startsWith("String or binary data would be truncated.")) << qPrintable(error);
}

INSTANTIATE_FOR_ENGINES(EspecificacionesOperacion);

} // namespace
