// Goods receipts printed as documents, on both engines: copies per supplier or typed, the
// description compositions, the net price of a line without quantity, the valued totals against
// the purchase totals worked by hand, and an unvalued print with every amount empty.
#include "purchasing/RecepcionesFixture.h"

#include "purchasing/receipts/DocumentoRecepcion.h"

// Builds receipt 120 with two lines and receipt 121 with none, and checks the header and line rows
// that TDocumentoRecepcion produces for printing. Rango selects receipts by number, HayDatos tells
// whether a range holds any, and Filas fills one list of headers and one of lines. Copias and
// Valorado are set on the document before Filas is called and change what the rows carry. The
// description rules are tested apart, without a database.
class DocumentoRecepcion : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        // Stops here when the base SetUp skipped or failed, as the tables below need its
        // connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PROVARTI", "RESPDOC", "OPERARIO", "DIRRECEP", "MONEDA", "TRANSPRT"})
            Tabla(QString::fromLatin1(t));
        Proveedor(30);
        Proveedor(31);
        Ejecutar("UPDATE PROVEEDR SET NumeroCopias = 3, Nombre = 'Aceros Norte' WHERE Codigo = 30");
        Articulo("A");
        Ejecutar("UPDATE ARTICULO SET CodigoGama = 'G1' WHERE Codigo = 'A'");
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES (30, 'A', 'PA-1')");
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Entrada(120, 30, 1, "2026-03-03");
        Entrada(121, 31, 1, "2026-03-04");
        // With the other discounts, charges and advance at zero, the 10% trade discount is the one
        // adjustment between the subtotal and the taxable base.
        Ejecutar("UPDATE ENTRADA SET DtoComercial = 10, DtoEspecial = 0, DtoPPago = 0, RgoFinanciacion = 0, "
                 "ImporteEmbalaje = 0, ImportePortes = 0, ImporteAnticipo = 0, CodigoMoneda = 1");
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, "
                 "Cantidad, Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, CodigoProveedor) VALUES "
                 "(120, 4, 'A', 'Chapa', 'Acero', 2, 50, 0, 0, 0, 100, 21, 0, 30), "
                 "(120, 7, 'A', 'Chapa', '', 0, 50, 0, 0, 0, 100, 21, 0, 30)");
    }

    // Sets the receipt numbers alone; the supplier and date bounds keep their defaults, which must
    // let both receipts through.
    TRangoDocumentoEntrada Rango(int desde, int hasta)
    {
        TRangoDocumentoEntrada r;
        r.DesdeRegistro = desde;
        r.HastaRegistro = hasta;
        return r;
    }
};

// A plain TEST, since Descripcion is called without an object and receives all its inputs as
// arguments.
TEST(DocumentoRecepcionDescripcion, Composiciones)
{
    struct TCaso { const char* composicion; const char* ampliada; const char* texto; };
    // An empty composition joins both texts. The extended description alone falls back to the
    // short one when empty, whereas the joined form keeps its line break even with nothing after
    // it. An unknown composition gives an empty text. The first element names TCaso because the
    // list's type is deduced from it.
    for (const TCaso& c : {TCaso{"", "Acero", "Chapa\r\nAcero"}, {"DescripcionAmpliada", "", "Chapa"},
                           {"DescripcionAmpliada", "Acero", "Acero"}, {"Descripcion+DescripcionAmpliada", "", "Chapa\r\n"},
                           {"Descripcion+GamaControl", "Acero", "Chapa\r\nGama Control: G1"}, {"Otra", "Acero", ""}})
        EXPECT_EQ(TDocumentoRecepcion::Descripcion(c.composicion, "Chapa", c.ampliada, "G1"), QString(c.texto))
            << c.composicion;
}

TEST_P(DocumentoRecepcion, CabeceraLineasYTotales)
{
    Ejecutar("UPDATE PARACCOM SET CfgDescripcionEntrada = 'Descripcion+GamaControl'");
    TDocumentoRecepcion d(Empresa());
    EXPECT_TRUE(d.HayDatos(Rango(120, 121)));
    EXPECT_FALSE(d.HayDatos(Rango(122, 200)));
    QList<QVariantMap> cabeceras, lineas;
    d.Filas(Rango(120, 121), cabeceras, lineas);
    // Receipt 121 has no lines yet still gets its header, so two headers come with only the two
    // lines of 120.
    ASSERT_EQ(cabeceras.size(), 2);
    ASSERT_EQ(lineas.size(), 2);
    // Copies of the supplier; a supplier with none of its own prints what it has (0 here).
    EXPECT_EQ(cabeceras[0]["NumeroCopias"].toInt(), 3);
    EXPECT_EQ(cabeceras[0]["NombreProveedor"].toString(), "Aceros Norte");
    EXPECT_EQ(cabeceras[0]["AbreviaturaMoneda"].toString(), "EUR");
    // Two lines of 100: 200 less 10% trade discount = 180 base, 21% VAT 37.80, total 217.80.
    EXPECT_DOUBLE_EQ(cabeceras[0]["Subtotal"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(cabeceras[0]["ImporteDtoComercial"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(cabeceras[0]["BaseImponible"].toDouble(), 180);
    EXPECT_NEAR(cabeceras[0]["Impuestos"].toDouble(), 37.8, 1e-9);
    EXPECT_NEAR(cabeceras[0]["TotalRegistro"].toDouble(), 217.8, 1e-9);
    // Linea is renumbered from 1 for the print, while LineaRegistro keeps the stored number, here
    // 7.
    EXPECT_EQ(lineas[0]["Linea"].toInt(), 1);
    EXPECT_EQ(lineas[1]["Linea"].toInt(), 2);
    EXPECT_EQ(lineas[1]["LineaRegistro"].toInt(), 7);
    EXPECT_EQ(lineas[0]["CodigoAlternativo"].toString(), "PA-1");
    EXPECT_EQ(lineas[0]["Descripcion"].toString(), "Chapa\r\nGama Control: G1");
    // Amount 100 over quantity 2 gives 50, the same as the price because the line has no
    // discounts.
    EXPECT_DOUBLE_EQ(lineas[0]["PrecioNeto"].toDouble(), 50);
    // Quantity 0: no net price.
    EXPECT_DOUBLE_EQ(lineas[1]["PrecioNeto"].toDouble(), 0);
}

TEST_P(DocumentoRecepcion, CopiasTecleadasYSinValorar)
{
    TDocumentoRecepcion d(Empresa());
    // The typed number replaces the 3 copies set for supplier 30.
    d.Copias = "2";
    d.Valorado = false;
    QList<QVariantMap> cabeceras, lineas;
    d.Filas(Rango(120, 120), cabeceras, lineas);
    ASSERT_EQ(cabeceras.size(), 1);
    EXPECT_EQ(cabeceras[0]["NumeroCopias"].toInt(), 2);
    // value() reads without inserting, unlike operator[] on a non-const map, so an absent amount
    // stays absent and gives an invalid QVariant.
    for (const char* c : {"DtoComercial", "ImporteDtoComercial", "Subtotal", "BaseImponible", "Impuestos", "TotalRegistro"})
        EXPECT_FALSE(cabeceras[0].value(c).isValid()) << c;
    for (const char* c : {"Precio", "Dto1", "Importe", "PrecioNeto", "PorcentajeIVA"})
        EXPECT_TRUE(lineas[0].value(c).isNull()) << c;
    EXPECT_EQ(lineas[0]["Descripcion"].toString(), "Chapa\r\nAcero");
    // Supplier and date ranges narrow the receipts.
    TRangoDocumentoEntrada r = Rango(0, 999);
    r.DesdeProveedor = r.HastaProveedor = 31;
    // Both lists are emptied so that the size check counts the second range alone.
    cabeceras.clear();
    lineas.clear();
    d.Filas(r, cabeceras, lineas);
    ASSERT_EQ(cabeceras.size(), 1);
    EXPECT_EQ(cabeceras[0]["NumeroRegistro"].toInt(), 121);
    r = Rango(0, 999);
    // Equal bounds select a single day: 3 March finds receipt 120, while 5 March falls after both
    // receipts and finds nothing.
    r.DesdeFecha = r.HastaFecha = QDateTime(QDate(2026, 3, 3), QTime(0, 0));
    EXPECT_TRUE(d.HayDatos(r));
    r.DesdeFecha = r.HastaFecha = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    EXPECT_FALSE(d.HayDatos(r));
}

INSTANTIATE_FOR_ENGINES(DocumentoRecepcion);
