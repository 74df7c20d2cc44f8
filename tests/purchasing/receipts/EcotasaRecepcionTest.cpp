// Eco-tax lines of goods receipts on both engines: two articles sharing an eco-tax article give
// one line of their summed quantity at the latest tariff's price, rewritten when a line goes; a
// foreign supplier's receipt keeps its own; without the parameter nothing is written.
#include "purchasing/receipts/EntradasFixture.h"

class EcotasaRecepcion : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that method alone, so this one
        // has to stop itself before it touches tables.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ECOARTIC", "TARIFA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("UPDATE PARACCOM SET TieneImpuestoEcologico = 'SI'");
        Ejecutar("UPDATE PROVEEDR SET Origen = 'Nacional' WHERE Codigo = 30");
        Ejecutar("UPDATE PROVEEDR SET Origen = 'Extranjero' WHERE Codigo = 31");
        Articulo("ECO1");
        // The text is bound with a line break inside; the tests expect it back as "Tasa verde", on
        // one line.
        Ejecutar("UPDATE ARTICULO SET Descripcion = 'Ecotasa', DescripcionAmpliada = ? WHERE Codigo = 'ECO1'",
                 {QStringLiteral("Tasa\r\nverde")});
        Ejecutar("INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco) VALUES ('A', 'ECO1'), ('B', 'ECO1')");
        // Two tariffs with different prices show which one was taken: 2.5 comes from number 3, 2
        // would come from number 1.
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('ECO1', 1, 2), ('ECO1', 3, 2.5)");
    }

    QString Eco(int numero)
    {
        return Filas("SELECT Linea, CodigoArticulo, Cantidad, Precio, Importe, Descripcion, DescripcionAmpliada "
                     "FROM LENTRADA WHERE NumeroRegistro = " + QString::number(numero) + " AND Linea >= 9000");
    }
};

TEST_P(EcotasaRecepcion, UnaLineaSumadaPorArticuloEco)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 2, 10);
    TLineaEntrada b = Linea(n, "B", 3, 10);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    // 2 + 3 = 5 units at 2.5 give 12.5; the goods' own price of 10 plays no part.
    EXPECT_EQ(Eco(n), "9000,ECO1,5,2.5,12.5,Ecotasa,Tasa verde");
    QString error;
    // Grabar left the stored number in b.Linea. Without B, 2 units remain and the amount falls to
    // 2 * 2.5 = 5.
    ASSERT_TRUE(servicio->EliminarLinea(n, b.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Eco(n), "9000,ECO1,2,2.5,5,Ecotasa,Tasa verde");
}

TEST_P(EcotasaRecepcion, ProveedorExtranjeroYSinParametro)
{
    const int n = NuevaEntrada(31);
    // A quantity of 7 cannot come from the 2 units stored below, so a rewritten or removed line
    // would show.
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe) "
             "VALUES (?, 9000, 'ECO1', 7, 1, 7)",
             {n});
    TLineaEntrada a = Linea(n, "A", 2, 10);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Filas("SELECT Linea, Cantidad FROM LENTRADA WHERE NumeroRegistro = " + QString::number(n) +
                    " AND Linea >= 9000"),
              "9000,7");
    Ejecutar("UPDATE PARACCOM SET TieneImpuestoEcologico = 'NO'");
    // This receipt goes back to national supplier 30, so the parameter alone explains the missing
    // line.
    const int m = NuevaEntrada();
    TLineaEntrada b = Linea(m, "A", 2, 10);
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Eco(m), "");
}

INSTANTIATE_FOR_ENGINES(EcotasaRecepcion);
