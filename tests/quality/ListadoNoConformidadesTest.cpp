// The non-conformity report listing's rows without its window, on both engines: the number and
// date range (a report later on the "Hasta" day is out), the destination ticked, the document
// split, the related document of an inspection on an order operation, and the account's name by
// origin; the two-digit years of the default dates.
#include "quality/CalidadFixture.h"

#include "quality/ListadoNoConformidades.h"

namespace
{

// Checks the rows of the non-conformity listing on each engine, and the reading and writing of the
// short dates behind its default range. The database tests store reports with NC, add the
// receipts, orders or accounts that those reports point to, and read the result through Filas.
// Report numbers are given by hand here, while inspection numbers come from Informe.
class ListadoNoConformidadesDatos : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"NOCONFM", "RESPDOC", "OPERARIO", "ORDEN", "ARTICULO", "CLIENTE", "PROVEEDR"})
            Tabla(QString::fromLatin1(t));
    }
    // Writes the row straight to the table, past the rules of the service, so a test can store an
    // unusual prefix or an empty destination.
    void NC(int numero, const QDateTime& fecha, const QString& documento, const QString& origen = "Cliente",
            const QString& tipo = "Normal", const QString& destino = {}, int cuenta = 0)
    {
        Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Fecha, NumeroDocumento, Origen, TipoNC, DestinoPiezas, "
                 "CodigoCuenta) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {numero, fecha, documento, origen, tipo, destino, cuenta});
    }
    // The default dates span 2027, so a test that is not about dates has to keep its reports
    // within that year.
    QList<QVariantMap> Filas(qint64 desde, qint64 hasta, QDate d = QDate(2027, 1, 1), QDate h = QDate(2027, 12, 31))
    {
        return ListadoNoConformidades::Filas(Empresa(), {desde, hasta, d, h});
    }
};

TEST_P(ListadoNoConformidadesDatos, NumberAndDateRange)
{
    const QDate dia(2027, 5, 4);
    NC(1, QDateTime(dia, QTime(0, 0)), "RE:1/1");
    NC(2, QDateTime(dia, QTime(10, 30)), "RE:1/1");
    NC(3, QDateTime(dia, QTime(0, 0)), "RE:1/1");
    QList<int> n;
    // Report 3 falls outside the numbers. Report 2 is at 10:30, past an upper limit that stands at
    // midnight of the same day, and report 1, exactly at midnight, meets both limits.
    for (const QVariantMap& f : Filas(1, 2, dia, dia))
        n << f.value("NumeroInforme").toInt();
    EXPECT_EQ(n, QList<int>{1});
}

TEST_P(ListadoNoConformidadesDatos, DestinationDocumentAndAccount)
{
    const QDateTime f(QDate(2027, 2, 1), QTime(0, 0));
    // Supplier and customer share code 5 on purpose: the name returned tells which table the
    // origin selected.
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (5, 'Proveedor Cinco')");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (5, 'Cliente Cinco')");
    // The receipt's supplier is 77 and the report's account is 5, which proves that
    // CodigoProveedor is taken from the receipt.
    Entrada(1234, {1, 2}, 77);
    NC(1, f, "XX:1234/2", "Proveedor", "Inutilidad", "Chatarra", 5);
    NC(2, f, "OF:9/1", "Cliente", "Inutilidad", "", 5);
    const QList<QVariantMap> r = Filas(0, 999999999);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].value("NumDocumento").toString(), "1234");
    EXPECT_EQ(r[0].value("LinDocumento").toString(), "2");
    EXPECT_EQ(r[0].value("CodigoProveedor").toInt(), 77);
    EXPECT_EQ(r[0].value("NombreCuenta").toString(), "Proveedor Cinco");
    EXPECT_EQ(r[1].value("NombreCuenta").toString(), "Cliente Cinco");
    // The text is a heading, a blank line and one line per destination, with "x" on the stored one
    // and "-" on the others.
    const QStringList a = r[0].value("ObservacionesAdicionales").toString().split("\r\n");
    EXPECT_EQ(a, (QStringList{"DESTINO DE LAS PIEZAS:", "", "- Sin Determinar", "x Chatarra", "- Enviar a Cliente",
                              "- Enviar a Proveedor", "- Muestra"}));
    // An empty destination ticks all five.
    EXPECT_EQ(r[1].value("ObservacionesAdicionales").toString().count("x "), 5);
    // An order link is its own related document; the next test covers a link that leads on to
    // another.
    EXPECT_EQ(r[1].value("DocumentoRelacionado").toString(), "OF:9/1");
    EXPECT_EQ(r[0].value("NumeroCopias").toInt(), 1);
}

TEST_P(ListadoNoConformidadesDatos, InspectionOnAnOrderOperation)
{
    Informe("OF:900/20");
    Ejecutar("INSERT INTO ORDEN (Numero, Version) VALUES (900, 'V2')");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, CodigoProceso) VALUES "
             "(900, 20, 'COMP', 'TORNO')");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('COMP', 'Componente')");
    // The chain goes from II:1 to inspection 1, from its link to operation 20 of order 900, and
    // from there to the component, its description and the process. The version comes from the
    // order itself.
    NC(1, QDateTime(QDate(2027, 2, 1), QTime(0, 0)), "II:1");
    const QVariantMap r = Filas(0, 999999999).value(0);
    EXPECT_EQ(r.value("DocumentoRelacionado").toString(), "OF:900/20");
    EXPECT_EQ(r.value("CodigoArticulo").toString(), "COMP");
    EXPECT_EQ(r.value("DescripcionArticulo").toString(), "Componente");
    EXPECT_EQ(r.value("CodigoProceso").toString(), "TORNO");
    EXPECT_EQ(r.value("Version").toString(), "V2");
}

TEST(ListadoNoConformidadesFechas, TwoDigitYears)
{
    // As Python's strptime reads "%y": 00-68 in the 2000s, 69-99 in the 1900s.
    EXPECT_EQ(ListadoNoConformidades::LeerFecha("1/1/24"), QDate(2024, 1, 1));
    EXPECT_EQ(ListadoNoConformidades::LeerFecha("1/1/5"), QDate(2005, 1, 1));
    EXPECT_EQ(ListadoNoConformidades::LeerFecha("31/12/68"), QDate(2068, 12, 31));
    EXPECT_EQ(ListadoNoConformidades::LeerFecha("31/12/69"), QDate(1969, 12, 31));
    // The day comes first, so this is 3 April, and a four-digit year is taken as written.
    EXPECT_EQ(ListadoNoConformidades::LeerFecha("3/4/2027"), QDate(2027, 4, 3));
    EXPECT_FALSE(ListadoNoConformidades::LeerFecha("a").isValid());
    // The defaults are the first and last day of the given date's year, with the year's last two
    // digits unpadded: 2005 becomes "5", which LeerFecha reads back as 2005.
    EXPECT_EQ(ListadoNoConformidades::FechaDesdeDefecto(QDate(2005, 6, 1)), "1/1/5");
    EXPECT_EQ(ListadoNoConformidades::FechaHastaDefecto(QDate(2024, 6, 1)), "31/12/24");
}

} // namespace

INSTANTIATE_FOR_ENGINES(ListadoNoConformidadesDatos);
