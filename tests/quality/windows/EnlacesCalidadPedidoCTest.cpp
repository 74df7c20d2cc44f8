// Quality's answers to purchase orders over both engines, with the real engine: a line's
// reports generated under the parameter and deleted with it, the other links left to the
// links that were in force, and quality installed once however often it registers.
#include "quality/CalidadFixture.h"

#include "quality/windows/EnlacesCalidadPedidoC.h"
#include "quality/windows/RegistroCalidad.h"

namespace
{

// Stands in for the links in force before quality registers; its answer merely echoes the number
// asked, so a test can recognise a call that was passed on to it.
class EnlacesPrevios : public TEnlacesPedidoC
{
public:
    QString TablaDestino(int Cual) override { return QString("TABLA%1").arg(Cual); }
};

class EnlacesCalidadPedidoC : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LINSPECC", "LGCNTROL", "LPEDIDOC", "ARTICULO"})
            Tabla(QString::fromLatin1(t));
        m_guardados = EnlacesPedidoC();
        // Must be in place before a test registers quality, because quality passes on what it
        // doesn't answer to the links it finds then.
        EnlacesPedidoC() = std::make_shared<EnlacesPrevios>();
    }
    void TearDown() override
    {
        // The links are shared by the whole process, so the saved ones go back or the next test
        // would inherit these.
        EnlacesPedidoC() = m_guardados;
        CalidadTest::TearDown();
    }

private:
    std::shared_ptr<TEnlacesPedidoC> m_guardados;
};

TEST_P(EnlacesCalidadPedidoC, LineReportsGeneratedAndDeletedWithTheRealEngine)
{
    RegistrarCalidad();
    RegistrarCalidad();
    auto* enlaces = dynamic_cast<TEnlacesCalidadPedidoC*>(EnlacesPedidoC().get());
    ASSERT_NE(enlaces, nullptr);
    // Only EnlacesPrevios builds this text, so 2 giving "TABLA2" proves the call went through
    // quality to it.
    EXPECT_EQ(enlaces->TablaDestino(2), "TABLA2");
    EXPECT_FALSE(enlaces->GenerarInformesInspeccion());
    Ejecutar("UPDATE PARACALI SET GenerarInfInspPedidoC = 'SI'");
    // The same object answers differently after the UPDATE, so the parameter must not be cached.
    EXPECT_TRUE(enlaces->GenerarInformesInspeccion());

    Ejecutar("INSERT INTO GCNTROL (Codigo, Modalidad, PiezasContables) VALUES ('G1', 'Normal', 'SI')");
    Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Modalidad) VALUES ('G1', 1, 'Cota', 'Normal')");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoGama) VALUES ('A', 'A', 'G1')");
    // Orders 45 and 450 begin alike on purpose: deleting by the prefix "PP:45" would take both
    // reports.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad) VALUES (45, 1, 'A', 3), "
             "(450, 1, 'A', 3)");
    QString error;
    for (const char* d : {"PP:45/1", "PP:450/1"})
        ASSERT_TRUE(enlaces->GenerarInformeInspeccion(d, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC WHERE CodigoGama = 'G1' AND Estado = 'Pendiente'").toInt(), 2);
    // Plan G1 has one line, so two reports give two lines, and deleting one report must leave one.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 2);
    ASSERT_TRUE(enlaces->EliminarInformeInspeccion("PP:45/1", error));
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM INSPECC").toString(), "PP:450/1");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(EnlacesCalidadPedidoC);

} // namespace
