// The customer area's database work on both engines: the deletion cascade, the pending
// documents of the indicators, the prospect conversion and the ledger account's company.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "sales/masters/ServiciosCliente.h"

namespace
{

// Runs the customer services on real tables: a test inserts rows with SQL, calls the service and
// reads the tables or the returned totals. The fixture creates the common tables before each
// engine test, and tests that need others create them before inserting. The deletion and the
// conversion receive the session's database because they write several tables in one transaction,
// and both are also made to fail to see that nothing is left half done. The receipt line test at
// the end uses no database; a fake supplies the article data and counts the calculations.
class ServiciosCliente : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // A skip or a fatal failure in the base SetUp ends just that function, so without this
        // check the tables would be created on a session that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CLIENTE", "DIRCCION", "VENCIMTO", "CENTRO", "RECIBO", "OBJTVPOT",
                              "GRANTAB", "CONTACTO", "RESPDOC", "DOCUTRON", "BLOBTAB", "RELACION",
                              "EXTRADATA", "PARAFACT", "AGRPCION"})
            Tabla(QString::fromLatin1(t));
    }

    void Sql(const QString& sql, const QVariantList& valores = {})
    {
        // This runs on the company database, so rows for the general one are inserted through
        // General() directly. A failed ASSERT leaves this helper but not the calling test, which
        // goes on with its next line.
        const TSqlResult r = Empresa().Execute(sql, valores);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    qint64 Cuenta(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = Empresa().Execute(sql, valores);
        // EXPECT is used because ASSERT needs a function returning void. The -1 below keeps a
        // query that gave no row from passing as a count of 0.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toLongLong();
    }
    void Satelites(int cliente)
    {
        // Gives the customer one row in each of five dependent tables, the total that FilasDe
        // should find. GRANTAB identifies its owner by table name and a text key, hence the
        // conversion of the number.
        Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, 'C')", {cliente});
        Sql("INSERT INTO RECIBO (CodigoCliente, Linea, Periodicidad) VALUES (?, 1, 'Mensual')",
            {cliente});
        Sql("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion) VALUES (?, 'Envio', 'A')",
            {cliente});
        Sql("INSERT INTO VENCIMTO (CodigoCliente, DesdeVencimiento) VALUES (?, ?)",
            {cliente, QDateTime(QDate(2026, 8, 1), QTime(0, 0))});
        Sql("INSERT INTO CENTRO (CodigoCliente, CodigoCentro, TipoRol) VALUES (?, 'L01', "
            "'01-Oficina Contable')",
            {cliente});
        Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('CLIENTE', ?, "
            "'G1')",
            {QString::number(cliente)});
    }
    qint64 FilasDe(int cliente)
    {
        qint64 n = 0;
        // A table name cannot be a bound parameter, so it is placed in the text, while the
        // customer code is bound. The CLIENTE row itself is not counted.
        for (const char* t : {"RECIBO", "DIRCCION", "VENCIMTO", "CENTRO"})
            n += Cuenta(QString("SELECT COUNT(*) FROM %1 WHERE CodigoCliente = ?").arg(t), {cliente});
        return n + Cuenta("SELECT COUNT(*) FROM GRANTAB WHERE NombreTabla = 'CLIENTE' AND "
                          "ClaveTabla = ?",
                          {QString::number(cliente)});
    }
};

TEST_P(ServiciosCliente, DeletionCascadeIsAllOrNothing)
{
    Satelites(7);
    // The second customer shows that the cascade is limited to the code it was given, and then
    // serves for the failing run.
    Satelites(8);
    ASSERT_EQ(FilasDe(7), 5);
    EXPECT_TRUE(EliminarDatosAsociadosCliente(sesion->Database, modulo.get(), 7));
    EXPECT_EQ(FilasDe(7), 0); // the administrative centres go too
    EXPECT_EQ(FilasDe(8), 5);

    // A step that fails leaves every row where it was.
    Sql("DROP TABLE CENTRO");
    EXPECT_FALSE(EliminarDatosAsociadosCliente(sesion->Database, modulo.get(), 8));
    // The tables are counted one by one because FilasDe would query CENTRO, which no longer
    // exists.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM RECIBO WHERE CodigoCliente = 8"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DIRCCION WHERE CodigoCliente = 8"), 1);
    // The failed call must also close its transaction; left open, later statements on this
    // connection would become part of it.
    EXPECT_FALSE(sesion->Database->InTransaction());
}

TEST_P(ServiciosCliente, PendingDocumentsAreValuedAtTheirRates)
{
    for (const char* t : {"OFERTA", "LOFERTA", "PEDIDO", "LPEDIDO", "ALBARAN", "LALBARAN", "FACTURA"})
        Tabla(QString::fromLatin1(t));
    Sql("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, Cambio) VALUES (1, 5, 1), (2, 6, 1)");
    // Customer 5 should total 50: the accepted line of 20 is no longer pending, and the 99 belongs
    // to customer 6.
    Sql("INSERT INTO LOFERTA (NumeroOferta, Linea, Estado, Importe) VALUES (1, 1, 'Ofertada', 50), "
        "(1, 2, 'Aceptada', 20), (2, 1, 'Solicitada', 99)");
    // Half of the order line is delivered: the other half counts, with its discounts and rate.
    Sql("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Cambio) VALUES (10, 5, 2)");
    // The second line is already 'Servido', so it adds nothing to the order total.
    Sql("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, Estado, Cantidad, Precio, Dto1, "
        "Dto2, Dto3) VALUES (10, 1, 5, 'Pendiente', 10, 3.33, 10, 5, 0), "
        "(10, 2, 5, 'Servido', 4, 1, 0, 0, 0)");
    Sql("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Cambio) VALUES (100, 5, 1), (101, 5, 1)");
    Sql("INSERT INTO LALBARAN (NumeroAlbaran, Linea, NumeroRegistro, LineaRegistro, Cantidad, Importe, "
        "NumeroFactura) VALUES (100, 1, 10, 1, 5, 14.99, NULL), (101, 1, NULL, NULL, 1, 7, 3)");
    Sql("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, TotalFactura, Cambio) VALUES "
        "(3, 5, 100, 1.5)");
    TDocumentosPendientes p;
    QString error;
    ASSERT_TRUE(CalcularDocumentosPendientes(Empresa(), 5, p, error)) << qPrintable(error);
    EXPECT_EQ(p.Ofertas, 1);
    EXPECT_EQ(p.TotalOfertas, TImporte::DeTexto("50"));
    EXPECT_EQ(p.Pedidos, 1);
    // Rounding to cents has to wait until the rate is applied: 14.23575 x 2 is 28.4715, giving
    // 28,47, whereas rounding to 14.24 first would give 28,48.
    EXPECT_EQ(p.TotalPedidos, TImporte::DeTexto("28,47")); // 5 x 3.33 x 0.9 x 0.95 x 2
    EXPECT_EQ(p.Albaranes, 1);
    EXPECT_EQ(p.TotalAlbaranes, TImporte::DeTexto("14,99"));
    EXPECT_EQ(p.Facturas, 1);
    // The invoice's 100 at its rate of 1.5.
    EXPECT_EQ(p.TotalFacturas, TImporte::DeTexto("150"));

    // No own limit and no default: the limit is 0.
    Sql("INSERT INTO CLIENTE (Codigo, LimiteRiesgo) VALUES (5, 0)");
    EXPECT_TRUE(LimiteRiesgoCliente(Empresa(), 5).EsCero());
    Sql("INSERT INTO PARAFACT (IdRegistro, LimiteRiesgoPorDefecto) VALUES (1, 2500)");
    // The customer's stored 0 counts as having no limit of its own, so the default takes over as
    // soon as there is one.
    EXPECT_EQ(LimiteRiesgoCliente(Empresa(), 5), TImporte(2500));
}

TEST_P(ServiciosCliente, ProspectConversionCopiesInOneTransaction)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (8999, 'Anterior')");
    Sql("INSERT INTO AGRPCION (Codigo, Descripcion) VALUES ('B', 'b'), ('A', 'a')");
    const QString notas = "primera línea\r\nsegunda · con punto";
    Sql("INSERT INTO OBJTVPOT (Codigo, Nombre, CIF, CodigoResponsable, OtrosDatos, Situacion) "
        "VALUES (4, 'Prospecto', 'B12345678', 3, ?, 'Pendiente')",
        {notas});
    // There is no column list, so the values depend on the table's order: table name, key, group.
    for (const char* g : {"G1", "G2", "G3"})
        Sql("INSERT INTO GRANTAB VALUES ('OBJTVPOT', '4', ?)", {QString::fromLatin1(g)});
    Sql("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto, Nombre) VALUES "
        "('OBJTVPOT', '4', '1', 'Ana'), ('OBJTVPOT', '4', '2', 'Luis')");
    // These fill customer columns that the prospect row inserted above does not set.
    const QVariantMap defectos = {{"ModalidadIVA", "Normal"}, {"Tarifa", 1},
                                  {"Origen", "Nacional"}, {"CodigoAgrupacion", "A"}};
    // The range 9000 to 9999 is jumped over: the highest customer is 8999, the next code would be
    // 9000, which falls inside it, and so the new customer gets 10000.
    const TResultadoConversion r =
        ConvertirClientePotencial(sesion->Database, 4, 9000, 9999, defectos);
    ASSERT_TRUE(r.Error.isEmpty()) << qPrintable(r.Error);
    EXPECT_EQ(r.Codigo, 10000);
    const TSqlResult c = Empresa().Execute(
        "SELECT Nombre, CIF, OtrosDatos, ModalidadIVA, Tarifa, CodigoResponsableCuenta, "
        "CodigoAgrupacion FROM CLIENTE WHERE Codigo = 10000");
    ASSERT_EQ(c.rows.size(), 1);
    EXPECT_EQ(c.rows[0][0].toString(), "Prospecto");
    EXPECT_EQ(c.rows[0][1].toString(), "B12345678");
    EXPECT_EQ(c.rows[0][2].toString(), notas); // line breaks and "·" survive
    EXPECT_EQ(c.rows[0][3].toString(), "Normal");
    EXPECT_EQ(c.rows[0][4].toInt(), 1);
    // The prospect has 3 here. A NULL also reads as 0, so either way of leaving it unset passes.
    EXPECT_EQ(c.rows[0][5].toInt(), 0); // the account manager is not copied
    EXPECT_EQ(c.rows[0][6].toString(), "A");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GRANTAB WHERE NombreTabla = 'CLIENTE' AND "
                     "ClaveTabla = '10000'"),
              3);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM CONTACTO WHERE NombreTabla = 'CLIENTE' AND "
                     "CodigoTabla = '10000'"),
              2);
    // The contacts are copied and not moved, so the prospect keeps both.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM CONTACTO WHERE NombreTabla = 'OBJTVPOT'"), 2);

    // A copy that fails leaves no customer, no group and no contact behind.
    Sql("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto, Nombre) VALUES "
        "('CLIENTE', '10001', '2', 'Ocupado')");
    // The next code is now 10001, where contact 2 is already taken, so copying Luis collides with
    // it and the whole conversion has to be undone.
    const TResultadoConversion fallo =
        ConvertirClientePotencial(sesion->Database, 4, 9000, 9999, defectos);
    EXPECT_FALSE(fallo.Error.isEmpty());
    // A failed conversion reports code 0 together with the error text.
    EXPECT_EQ(fallo.Codigo, 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 10001"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GRANTAB WHERE ClaveTabla = '10001'"), 0);
    // The one left is 'Ocupado', inserted beforehand; a count of 2 would mean that Ana's copy had
    // stayed.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM CONTACTO WHERE CodigoTabla = '10001'"), 1);
}

TEST_P(ServiciosCliente, NumberingLookupsAndLedgerCompany)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, CIF) VALUES (4999, 'X', 'B1'), (12, 'Y', 'B2')");
    // The highest code is 4999 and 5000 falls in the range, so the answer is the first number
    // after it.
    EXPECT_EQ(SiguienteCodigo(Empresa(), "CLIENTE", 5000, 5999), 6000);
    // An empty table would start at 1, which is also inside its range, hence 11.
    EXPECT_EQ(SiguienteCodigo(Empresa(), "OBJTVPOT", 1, 10), 11);
    // The last argument is the customer being edited, whose own row must not count as a duplicate:
    // B1 belongs to 4999, so it is taken for 12 but free for 4999 itself.
    EXPECT_TRUE(ExisteOtroClienteConCIF(Empresa(), "B1", 12));
    EXPECT_FALSE(ExisteOtroClienteConCIF(Empresa(), "B1", 4999));
    // The quotes must be searched for as part of the value. Joined into the SQL text, they would
    // turn the condition into one that other customers meet.
    EXPECT_FALSE(ExisteOtroClienteConCIF(Empresa(), "B1' OR '1'='1", 1));

    Tabla("EMPRESA");
    ASSERT_TRUE(General().Execute("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (2, 'Otra')").ok);
    EXPECT_TRUE(ExisteEmpresa(General(), 2));
    EXPECT_FALSE(ExisteEmpresa(General(), 3));
    EXPECT_FALSE(ExisteEmpresa(General(), 0));
    // The other company's accounting (its own database; here the general one stands for it).
    // Its parameters are made by hand: their digits must be able to hold a text that is not a
    // number, which the program's own column cannot.
    Crear("PARACONT", {"IdRegistro int", "DigitosCuentas varchar(10)"}, {"IdRegistro"}, {},
          &General());
    Tabla("CUENTA", General());
    // No account has -1 digits, so this one result can stand both for missing parameters and for a
    // text that is not a number.
    EXPECT_EQ(DigitosCuentasEmpresa(General()), -1); // no parameters
    ASSERT_TRUE(General().Execute("INSERT INTO PARACONT VALUES (1, 'seis')").ok);
    EXPECT_EQ(DigitosCuentasEmpresa(General()), -1); // not a number
    ASSERT_TRUE(General().Execute("UPDATE PARACONT SET DigitosCuentas = '6'").ok);
    EXPECT_EQ(DigitosCuentasEmpresa(General()), 6);
    ASSERT_TRUE(General().Execute("INSERT INTO CUENTA (Codigo, Titulo) VALUES ('430012', 'C')").ok);
    EXPECT_TRUE(ExisteCuenta(General(), "430012"));
    EXPECT_FALSE(ExisteCuenta(General(), "430013"));
}

INSTANTIATE_FOR_ENGINES(ServiciosCliente);

// The receipt line's recalculation against a fake of the article services.
class ArticulosFalsos : public IServiciosArticuloCliente
{
public:
    // A1 and A2 both exist, but just A1 has customer texts, which lets the test tell the two cases
    // apart.
    bool ExisteCodigoArticulo(const QString& c) override { return c.startsWith("A"); }
    QStringList EspecificacionCliente(qint64, const QString& a) override
    {
        return a == "A1" ? QStringList{"Tornillo", "Tornillo largo"} : QStringList{};
    }
    double PorcentajeIVAVenta(qint64, const QString&) override { return 21; }
    double PorcentajeRgoVenta(qint64, const QString&) override { return 5.2; }
    TImporte CalculaImporteLinea(int, double c, double p, double d1, double d2, double d3) override
    {
        // Counting the calls separates an amount left alone from one recalculated to the same
        // figure.
        ++calculos;
        // Each discount applies to what the previous one left, and the result is rounded to cents.
        return TImporte::DeDouble(c * p * (1 - d1 / 100) * (1 - d2 / 100) * (1 - d3 / 100))
            .Redondeado(2);
    }
    int calculos = 0;
};

TEST(ReciboCliente, RecalculationFollowsTheColumnLeft)
{
    ArticulosFalsos s;
    TLineaRecibo l;
    l.Cliente = 5;
    // Dto2 and Dto3 are missing and must count as 0: 2 x 10 less 10 % gives the 18 expected below.
    l.Valores = {{"CodigoArticulo", "A1"}, {"Descripcion", "vieja"}, {"Cantidad", 2},
                 {"Precio", 10.0}, {"Dto1", 10.0}, {"Importe", 0}};
    QStringList cambiados = {"CodigoArticulo"};
    // The list of changed columns goes in with the edited one and comes back longer: it gains
    // Precio, although the amount of 18 shows that the price is still 10.
    CalculoLineaRecibo(s, "CodigoArticulo", cambiados, false, l);
    EXPECT_EQ(l.Valores["Descripcion"], "Tornillo");
    EXPECT_FALSE(l.Valores.contains("DescripcionAmpliada"));
    EXPECT_EQ(l.Valores["PorcentajeIVA"].toDouble(), 21);
    EXPECT_EQ(l.Valores["PorcentajeRgo"].toDouble(), 5.2);
    EXPECT_DOUBLE_EQ(l.Valores["Importe"].toDouble(), 18.0);
    EXPECT_TRUE(cambiados.contains("Precio"));

    // An article with no customer text keeps the description but still recomputes.
    l.Valores["CodigoArticulo"] = "A2";
    // Cleared so that finding 21 afterwards proves the rate was fetched again and not left from
    // the first call.
    l.Valores["PorcentajeIVA"] = 0;
    CalculoLineaRecibo(s, "CodigoArticulo", cambiados, true, l);
    EXPECT_EQ(l.Valores["Descripcion"], "Tornillo");
    EXPECT_EQ(l.Valores["PorcentajeIVA"].toDouble(), 21);

    // Quantity 0 leaves the amount as it was.
    const int antes = s.calculos;
    l.Valores["Cantidad"] = 0;
    // The list is started afresh, since it still holds the columns added by the earlier calls.
    cambiados = {"Cantidad"};
    CalculoLineaRecibo(s, "Cantidad", cambiados, false, l);
    // The calculation is not even asked for; had it run with quantity 0, the amount would have
    // dropped from 18 to 0.
    EXPECT_EQ(s.calculos, antes);
    EXPECT_DOUBLE_EQ(l.Valores["Importe"].toDouble(), 18.0);
}

} // namespace
