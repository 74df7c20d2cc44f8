// The quality certificates' rows without their window, on both engines: every report or the
// documents named, grouped per document (sums, report numbers, lowest minimum and highest
// maximum, new characteristics numbered after the certificate's last line) or one per report;
// the lots a report must carry; the order's materials and the delivered quantity of the lot.
#include "quality/CalidadFixture.h"

#include "quality/ListadoCertificados.h"

namespace
{

// Builds inspection reports on order operations and compares the header and line rows returned by
// ListadoCertificados::Filas. InformeOrden writes the report, its measures and, once per order,
// the entry movement that links the order to article, account and lot. Filas then runs the listing
// with a selection; the default one takes all reports and groups them by document. Reports are
// numbered in the order of the calls, and the expected report numbers depend on it.
class ListadoCertificadosDatos : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LINSPECC", "LGCNTROL", "RESPDOC", "OPERARIO", "PARTMAT", "LALBARAN"})
            Tabla(QString::fromLatin1(t));
    }
    // A report of an order operation with its inspected quantity and measures (characteristic,
    // minimum, maximum), the order's finished pieces entered under that lot.
    void InformeOrden(int orden, int secuencia, double cantidad, const QList<std::tuple<int, QString, QString>>& medidas,
                      const QString& lote = "L1")
    {
        Informe(QString("OF:%1/%2").arg(orden).arg(secuencia), 0, "Terminado", 0, 0, {}, "G1");
        // The grade is derived from the report number, 1 for report 1 and 2 for report 2, so a
        // test can tell which report a grouped value came from.
        Ejecutar("UPDATE INSPECC SET Cantidad = ?, GradoAvance = ? WHERE NumeroInforme = ?",
                 {cantidad, QString::number(ultimoInforme % 4), ultimoInforme});
        int linea = 0;
        // Lines count from 1 within each report, while the characteristic number comes from the
        // caller. Minimum and maximum are texts, so values such as 'x' can be stored.
        for (const auto& [gama, minimo, maximo] : medidas)
            Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, LineaGamaControl, Descripcion, ValorMinimo, "
                     "ValorMaximo) VALUES (?, ?, ?, ?, ?, ?)",
                     {ultimoInforme, ++linea, gama, QString("C%1").arg(gama), minimo, maximo});
        // Only the first report of an order writes the movement, because its number is the
        // order's. A different lot passed in a later call for the same order is ignored.
        if (Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = ?", {orden}).toInt() == 0)
            Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, TipoMovimiento, CodigoCuenta, NumeroDocumento, "
                     "LineaDocumento, NumeroLote, Version) VALUES (?, 'PIEZA', 'EOF', 12, ?, 10, ?, 'V1')",
                     {orden, orden, lote});
    }
    TFilasCertificados Filas(const TSeleccionCertificados& s = {}) { return ListadoCertificados::Filas(Empresa(), s); }
};

// The limit includes the three dots. Of '11,22,33,44' with limit 10, seven characters remain,
// '11,22,3', which go back to the last comma and give '11,22...'. A single long element has no
// comma and is cut inside. The long list takes five characters per number, so the 97 that fit hold
// 1000 to 1018 whole.
TEST(ListadoCertificados, ListsCutAfterTheLastWholeElement)
{
    EXPECT_EQ(ListadoCertificados::ListaRecortada("1,2,3", 100), "1,2,3");
    EXPECT_EQ(ListadoCertificados::ListaRecortada("11,22,33,44", 10), "11,22...");
    EXPECT_EQ(ListadoCertificados::ListaRecortada("1234567890123", 10), "1234567...");
    QString larga;
    for (int i = 1000; i < 1100; ++i)
        larga += QString::number(i) + ',';
    const QString corta = ListadoCertificados::ListaRecortada(larga);
    EXPECT_LE(corta.size(), 100);
    EXPECT_TRUE(corta.endsWith("1018...")) << qPrintable(corta);
}

TEST_P(ListadoCertificadosDatos, GroupedPerDocumentOrOnePerReport)
{
    Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Especificacion) VALUES ('G1', 1, '2..3'), ('G1', 2, 'Rosca')");
    InformeOrden(500, 10, 10, {{1, "2.1", "3.0"}});
    InformeOrden(500, 10, 15, {{1, "1.9", "2.8"}, {2, "x", "y"}});
    InformeOrden(500, 20, 1, {});
    TFilasCertificados f = Filas();
    ASSERT_EQ(f.Cabeceras.size(), 2);
    // Refers into f, so it must not be used after f is assigned again below.
    const QVariantMap& c = f.Cabeceras[0];
    EXPECT_EQ(c.value("NumeroDocumento").toString(), "OF:500/10");
    EXPECT_EQ(c.value("CampoClasificacion").toString(), "");
    EXPECT_EQ(c.value("NumeroInforme").toString(), "1,2");
    // 10 and 15 added; the third report belongs to operation 20 and has its own certificate.
    EXPECT_DOUBLE_EQ(c.value("Cantidad").toDouble(), 25);
    EXPECT_EQ(c.value("GradoAvance").toString(), "2");
    EXPECT_EQ(c.value("CodigoArticulo").toString(), "PIEZA");
    EXPECT_EQ(c.value("NumeroLote").toString(), "L1");
    EXPECT_EQ(c.value("CodigoCuenta").toInt(), 12);
    ASSERT_EQ(f.Lineas.size(), 2);
    // The extremes come from different reports: 1.9 from the second, 3.0 from the first. The text
    // is kept as written, with its final zero.
    EXPECT_EQ(f.Lineas[0].value("ValorMinimo").toString(), "1.9");
    EXPECT_EQ(f.Lineas[0].value("ValorMaximo").toString(), "3.0");
    EXPECT_EQ(f.Lineas[0].value("Especificacion").toString(), "2..3");
    // The second report's new characteristic takes the line after the certificate's last.
    EXPECT_EQ(f.Lineas[1].value("Linea").toInt(), 2);
    EXPECT_EQ(f.Lineas[1].value("LineaGamaControl").toInt(), 2);
    EXPECT_EQ(f.Lineas[1].value("Especificacion").toString(), "Rosca");

    TSeleccionCertificados s;
    s.AgruparPorDocumento = false;
    f = Filas(s);
    ASSERT_EQ(f.Cabeceras.size(), 3);
    // Without grouping this field holds the report number, which keeps the two certificates of
    // 'OF:500/10' apart; grouped, it was empty.
    EXPECT_EQ(f.Cabeceras[0].value("CampoClasificacion").toString(), "1");
    EXPECT_EQ(f.Cabeceras[1].value("CampoClasificacion").toString(), "2");
    EXPECT_DOUBLE_EQ(f.Cabeceras[1].value("Cantidad").toDouble(), 15);
    // One line from the first report and two from the second; the third has no measures and still
    // gets its header.
    EXPECT_EQ(f.Lineas.size(), 3);
    EXPECT_EQ(f.Lineas[1].value("ValorMinimo").toString(), "1.9");
    EXPECT_EQ(f.Lineas[2].value("Linea").toInt(), 2);
}

TEST_P(ListadoCertificadosDatos, DocumentsAndLotsNamed)
{
    InformeOrden(500, 10, 1, {}, "L1");
    InformeOrden(500, 20, 1, {}, "L1");
    InformeOrden(501, 10, 1, {}, "L2");
    InformeOrden(502, 10, 1, {}, "L3");
    TSeleccionCertificados s;
    // A comma inside an element makes it a range: 'OF:500/20' is found although nobody names it.
    // The empty element adds nothing, and an element without a comma is a single document.
    s.Documentos = {"OF:500/0,OF:500/9999", "", "OF:502/10"};
    auto documentos = [](const TFilasCertificados& f) {
        QStringList d;
        for (const QVariantMap& c : f.Cabeceras)
            d << c.value("NumeroDocumento").toString();
        return d;
    };
    EXPECT_EQ(documentos(Filas(s)), (QStringList{"OF:500/10", "OF:500/20", "OF:502/10"}));
    s.Documentos = {"Todos"};
    s.Lotes = {"L2", "L3"};
    EXPECT_EQ(documentos(Filas(s)), (QStringList{"OF:501/10", "OF:502/10"}));
}

TEST_P(ListadoCertificadosDatos, MaterialsOfTheOrderAndTheDeliveredQuantity)
{
    InformeOrden(500, 10, 1, {});
    // Inserted in reverse to show that the materials are ordered by Linea. The row of component
    // 'OTRA' has the same order but not the report's article, and stays out.
    Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Descripcion) VALUES "
             "(500, 'PIEZA', 2, 'M2', 'Chapa'), (500, 'PIEZA', 1, 'M1', 'Barra'), (500, 'OTRA', 1, 'MX', 'No')");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, NumeroLote, Cantidad) VALUES "
             "(70, 1, 'PIEZA', 'L9', 100), (70, 2, 'PIEZA', 'L1', 4), (70, 3, 'PIEZA', 'L1', 6), (70, 4, 'PIEZA', 'L1', 50)");
    TSeleccionCertificados s;
    s.LineasAlbaran = "70/1,70/2,70/3,,70/4,";
    const QVariantMap c = Filas(s).Cabeceras.value(0);
    EXPECT_EQ(c.value("CodigoMaterial").toString(), "M1\r\nM2\r\n");
    EXPECT_EQ(c.value("DescripcionMaterial").toString(), "Barra\r\nChapa\r\n");
    EXPECT_EQ(c.value("NumeroAlbaran").toInt(), 70);
    // The first delivery line that matches the lot, not the first one of the list.
    EXPECT_EQ(c.value("LineaAlbaran").toInt(), 2);
    EXPECT_DOUBLE_EQ(c.value("CantidadAlbaran").toDouble(), 10);
    EXPECT_EQ(c.value("NumerosDocumentoOrigen").toString(), "70/1,70/2,70/3,,70/4,");
}

} // namespace

INSTANTIATE_FOR_ENGINES(ListadoCertificadosDatos);
