// The inspection report listing's rows without its window, on both engines: the selection and
// its order, the document columns by kind of link, the responsibility columns and the lines with
// their control-plan characteristic.
#include "quality/CalidadFixture.h"

#include "quality/ListadoInspecciones.h"

namespace
{

// Seeds documents and inspection reports in a company database and checks the header and line rows
// that the listing builds from them. Each database test calls the inherited helpers, then Filas,
// and reads the returned maps by column name. Informe numbers the reports from 1 in call order,
// and the expectations depend on that, so moving an Informe call changes the expected numbers. The
// link parser is tested on its own at the end, without a database.
class ListadoInspeccionesDatos : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        // A skip or fatal failure raised in the base SetUp returns from that function only, so it
        // has to be tested here before tables are requested on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests also write to OORDEN and LENTRADA, which are not requested here, so they have
        // to come from the base fixture.
        for (const char* t : {"LINSPECC", "LGCNTROL", "RESPDOC", "OPERARIO", "PEDIDOC", "LPEDIDOC", "ORDEN", "ORDENF",
                              "UDADCOM", "CLIENTE"})
            Tabla(QString::fromLatin1(t));
    }
    TFilasListadoInspecciones Filas(const TSeleccionInspecciones& s = {})
    {
        return ListadoInspecciones::Filas(Empresa(), nullptr, s);
    }
    // Keeps the order of the headers, so one comparison checks both which reports were selected
    // and how they were sorted. A header without the column would show up as 0.
    static QList<int> Numeros(const TFilasListadoInspecciones& f)
    {
        QList<int> n;
        for (const QVariantMap& h : f.Cabeceras)
            n << h.value("NumeroInforme").toInt();
        return n;
    }
};

TEST_P(ListadoInspeccionesDatos, ReportOrderByDefaultAndDocumentOrderForADocumentRange)
{
    Informe("PP:7/2");
    Informe("PP:7/1");
    Informe("PP:8/1");
    Informe("1234/1");
    EXPECT_EQ(Numeros(Filas()), (QList<int>{1, 2, 3, 4}));
    TSeleccionInspecciones s;
    s.DesdeInforme = 2;
    // The limits work as text: "PP:7/1" and "PP:7/2" sort between "PP:7/0000" and "PP:7/9999",
    // while "PP:8/1" sorts after them.
    s.DesdeDocumento = "PP:7/0000";
    s.HastaDocumento = "PP:7/9999";
    EXPECT_TRUE(s.PorDocumento());
    // Both ranges apply together: the documents admit reports 1 and 2, and the starting number 2
    // then drops report 1.
    EXPECT_EQ(Numeros(Filas(s)), (QList<int>{2}));
    s.DesdeInforme = 0;
    // A starting number of 0 sets no limit. The order is now by document, so PP:7/1 (report 2)
    // comes before PP:7/2 (report 1).
    EXPECT_EQ(Numeros(Filas(s)), (QList<int>{2, 1}));
    s.HastaDocumento = "zzz"; // only "z": open
    // PP:8/1 enters once the top is open, but 1234/1 stays out because the lower limit still holds
    // and "1234/1" sorts before "PP:7/0000".
    EXPECT_EQ(Numeros(Filas(s)), (QList<int>{2, 1, 3}));
}

TEST_P(ListadoInspeccionesDatos, ReceiptLineOrLineOne)
{
    Entrada(1234, {5, 6}, 30, QDate(2027, 3, 10));
    // Gives each receipt line its own article, ART1 and ART2, so the article in a row reveals
    // which line was joined.
    Ejecutar("UPDATE LENTRADA SET CodigoArticulo = 'ART' || CAST(Linea AS VARCHAR(5)), NumeroLote = 'L1'");
    Informe("1234/2");
    Informe("1234");
    const TFilasListadoInspecciones f = Filas();
    ASSERT_EQ(f.Cabeceras.size(), 2);
    const QVariantMap& a = f.Cabeceras[0];
    EXPECT_EQ(a.value("CodigoCuenta").toInt(), 30);
    EXPECT_EQ(a.value("LineaDocumentoOrigen").toInt(), 2);
    EXPECT_EQ(a.value("NumeroDocumentoOrigen").toInt(), 1234);
    EXPECT_EQ(a.value("CodigoArticulo").toString(), "ART2");
    EXPECT_EQ(a.value("NumeroLote").toString(), "L1");
    EXPECT_EQ(a.value("FechaEntrega").toDateTime().date(), QDate(2027, 3, 10));
    EXPECT_EQ(f.Cabeceras[1].value("LineaDocumentoOrigen").toInt(), 1);
    EXPECT_EQ(f.Cabeceras[1].value("CodigoArticulo").toString(), "ART1");
}

TEST_P(ListadoInspeccionesDatos, CommercialUnitOfAWorkOrder)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente Siete')");
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, CodigoCliente, CodigoArticulo) VALUES (57, 7, 'OTART')");
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, CodigoProveedor) VALUES (57, '3', 'UCART', 44)");
    Informe("UC:57/3");
    Informe("OT:57");
    const TFilasListadoInspecciones f = Filas();
    ASSERT_EQ(f.Cabeceras.size(), 2);
    const QVariantMap& u = f.Cabeceras[0];
    // For a unit link the account and article come from the unit's own row (44, UCART), while the
    // customer is read from the work order, 57. The different codes keep the two sources apart.
    EXPECT_EQ(u.value("CodigoCuenta").toInt(), 44);
    EXPECT_EQ(u.value("CodigoCliente").toInt(), 7);
    EXPECT_EQ(u.value("NombreCliente").toString(), "Cliente Siete");
    EXPECT_EQ(u.value("CodigoArticulo").toString(), "UCART");
    EXPECT_EQ(u.value("NumeroDocumentoOrigen").toInt(), 57);
    EXPECT_EQ(u.value("LineaDocumentoOrigen").toInt(), 3);
    const QVariantMap& t = f.Cabeceras[1];
    // The plain work order link has no supplier, so the account is the order's customer and the
    // article is the order's own.
    EXPECT_EQ(t.value("CodigoCuenta").toInt(), 7);
    EXPECT_EQ(t.value("CodigoArticulo").toString(), "OTART");
}

TEST_P(ListadoInspeccionesDatos, PurchaseLineServingAnOrderOperation)
{
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoCliente) VALUES (900, 12)");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente) VALUES (900, 20, 'COMP')");
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor) VALUES (5, 61)");
    // The article code of this purchase line is itself a link. The listing follows PP:5/1 to
    // OF:900/20, and from there to component COMP and to customer 12 of order 900.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Fecha) VALUES (5, 1, 'OF:900/20', ?)",
             {QDateTime(QDate(2027, 4, 1), QTime(0, 0))});
    Informe("PP:5/1");
    // Taking value(0) yields an empty map when there are no rows, so a failure shows as unmet
    // expectations and not as an out-of-range access.
    const QVariantMap h = Filas().Cabeceras.value(0);
    EXPECT_EQ(h.value("CodigoCuenta").toInt(), 61);
    EXPECT_EQ(h.value("CodigoArticulo").toString(), "OF:900/20");
    EXPECT_EQ(h.value("CodigoComponente").toString(), "COMP");
    EXPECT_EQ(h.value("CodigoCliente").toInt(), 12);
    EXPECT_EQ(h.value("LineaDocumentoOrigen").toInt(), 1);
    EXPECT_EQ(h.value("FechaEntrega").toDateTime().date(), QDate(2027, 4, 1));
}

TEST_P(ListadoInspeccionesDatos, ResponsibilityOrZeroAndEmpty)
{
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ana')");
    // The key '1|' is the report number followed by a bar, so the row belongs to report 1. Report
    // 2 is identical otherwise and shows what a report without a responsibility row gets.
    Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, FechaRealizacion, AprobadoPor) "
             "VALUES ('INSPECC', '1|', 3, ?, 0)",
             {QDateTime(QDate(2027, 2, 3), QTime(0, 0))});
    Informe("1/1", 0, "Terminado", 0, 0, {}, "G1");
    Informe("1/1", 0, "Terminado", 0, 0, {}, "G1");
    const TFilasListadoInspecciones f = Filas();
    ASSERT_EQ(f.Cabeceras.size(), 2);
    EXPECT_EQ(f.Cabeceras[0].value("RealizadoPor").toInt(), 3);
    EXPECT_EQ(f.Cabeceras[0].value("NombreRealizadoPor").toString(), "Ana");
    // This date arrives as text already formatted day first, unlike FechaEntrega, which the other
    // tests read as a date and time.
    EXPECT_EQ(f.Cabeceras[0].value("FechaRealizacion").toString(), "03/02/2027");
    for (const char* c : {"RealizadoPor", "GamaRealizadoPor"})
        EXPECT_EQ(f.Cabeceras[1].value(c).toInt(), 0) << c;
    for (const char* c : {"NombreRealizadoPor", "FechaRealizacion", "NombreAprobadoPor", "FechaAprobacion",
                          "GamaNombreRealizadoPor", "GamaFechaAprobacion"})
        EXPECT_TRUE(f.Cabeceras[1].value(c).toString().isEmpty()) << c;
}

TEST_P(ListadoInspeccionesDatos, LinesWithTheirCharacteristicOrEmpty)
{
    Informe("1/1", 0, "Terminado", 0, 0, {}, "G1");
    Informe("1/2", 0, "Terminado", 0, 0, {}, "G1");
    Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Especificacion, Instrumento) VALUES ('G1', 1, '10 mm', 'Calibre')");
    Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, LineaGamaControl, Descripcion, DescripcionAmpliada, "
             "ValorMinimo) VALUES (1, 5, 1, 'Largo', 'total', '9.9')");
    Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, LineaGamaControl, Descripcion) VALUES (1, 8, 2, 'Ancho')");
    const TFilasListadoInspecciones f = Filas();
    ASSERT_EQ(f.Lineas.size(), 2); // report 2 has none: its header only
    const QVariantMap& a = f.Lineas[0];
    // Linea is the line of the control plan and LineaInforme the line within the report: here 1
    // and 5.
    EXPECT_EQ(a.value("Linea").toInt(), 1);
    EXPECT_EQ(a.value("LineaInforme").toInt(), 5);
    EXPECT_EQ(a.value("Descripcion").toString(), "Largo\r\ntotal");
    EXPECT_EQ(a.value("ValorMinimo").toString(), "9.9");
    EXPECT_EQ(a.value("Especificacion").toString(), "10 mm");
    EXPECT_EQ(a.value("Instrumento").toString(), "Calibre");
    EXPECT_EQ(a.value("CodigoGama").toString(), "G1");
    const QVariantMap& b = f.Lineas[1];
    EXPECT_EQ(b.value("Linea").toInt(), 2);
    EXPECT_TRUE(b.value("Especificacion").toString().isEmpty());
    // The plan code comes from the matched characteristic and not from the report's header, which
    // does hold G1, so it is empty here.
    EXPECT_TRUE(b.value("CodigoGama").toString().isEmpty());
    EXPECT_EQ(f.Cabeceras.size(), 2);
}

TEST(ListadoInspeccionesEnlaces, Partes)
{
    // The prefix ends at the colon and the number at the slash; what follows is kept as text. A
    // bare number has neither prefix nor rest.
    const auto e = ListadoInspecciones::Partes("OF:900/20");
    EXPECT_EQ(e.Prefijo, "OF");
    EXPECT_EQ(e.Numero, 900);
    EXPECT_EQ(e.Resto, "20");
    const auto r = ListadoInspecciones::Partes("1234");
    EXPECT_TRUE(r.Prefijo.isEmpty());
    EXPECT_EQ(r.Numero, 1234);
    EXPECT_TRUE(r.Resto.isEmpty());
}

} // namespace

INSTANTIATE_FOR_ENGINES(ListadoInspeccionesDatos);
