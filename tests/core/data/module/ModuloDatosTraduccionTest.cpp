// Translation of texts from TXIDIOMA: whole texts, placeholders, word by word, values, and
// the session cache (which never keeps a failed look-up).
#include "ModuloDatosFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/TablasDefinidas.h"

namespace
{

class ModuloDatosTraduccion : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_cfg = ConfiguracionInicio();
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        ConfiguracionInicio().IdiomaInicio.clear();
        TModuloDatos::CacheTraducciones().clear();
        const char* const filas[][2] = {
            {"Archivo", "File"},
            {"Cliente", "Customer"},
            {"nuevo", "new"},
            {"Hay pedidos \\X1 pendientes", "\\ X1 pending orders exist"},
            {"Pedido \\X1 del cliente \\X2", "Order \\X1 of customer \\X2."},
            {"Juan", "John"},
        };
        modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM TXIDIOMA", "DatabaseGeneral");
        for (const auto& f : filas)
            General("INSERT INTO TXIDIOMA (Idioma, ClaveTexto, Texto) VALUES ('EN', ?, ?)",
                    {QString::fromUtf8(f[0]), QString::fromUtf8(f[1])});
    }
    void TearDown() override
    {
        ConfiguracionInicio() = m_cfg;
        TModuloDatos::CacheTraducciones().clear();
        ModuloDatosTest::TearDown();
    }
    void General(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = sesion->DatabaseGeneral->Conexion().Execute(sql, valores);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    TConfiguracionInicio m_cfg;
};

TEST_P(ModuloDatosTraduccion, Cases)
{
    struct TCaso {
        const char* texto;
        const char* valores;
        const char* idioma;
        const char* esperado;
    } casos[] = {
        // No language: only the values.
        {"Hola $Nombre", "Nombre=Juan", "", "Hola Juan"},
        {"&Archivo", "", "EN", "File"},
        {"  Archivo  ", "", "EN", "File"},
        // Placeholder moved to the front; the number stays as it is.
        {"Hay pedidos 25 pendientes", "", "EN", "25 pending orders exist"},
        // Two variable parts; a name is translated, a date kept; the point stays attached.
        {"Pedido 12/05/2024 del cliente Juan", "", "EN", "Order 12/05/2024 of customer John."},
        // Word by word, no word longer than the Spanish one.
        {"Cliente nuevo", "", "EN", "Custome new"},
        {"Cliente   raro", "", "EN", "Custome raro"},
        {"QRLabel1", "", "EN", "QRLabel1"},
        {"LBCliente", "", "EN", "LBCliente"},
        {"&A", "", "EN", "&A"},
        {"Nada que traducir", "", "FR", "Nada que traducir"},
        {"Cliente $Quien", "Quien=Juan", "EN", "Custome John"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(modulo->GetMsgIdioma(QString::fromUtf8(caso.texto),
                                       QString::fromUtf8(caso.valores),
                                       QString::fromUtf8(caso.idioma)),
                  QString::fromUtf8(caso.esperado))
            << caso.texto;
    ConfiguracionInicio().IdiomaInicio = "EN";
    EXPECT_EQ(modulo->GetMsgIdioma("Archivo"), "File");
    EXPECT_EQ(modulo->GetCamposIdioma("Cliente;Archivo"), "Customer;File");
}

TEST_P(ModuloDatosTraduccion, CacheAnswersWithoutTheTable)
{
    EXPECT_EQ(modulo->GetMsgIdioma("Archivo", "", "EN"), "File");
    EXPECT_EQ(modulo->GetMsgIdioma("Sin entrada", "", "EN"), "Sin entrada");
    const QStringList& cache = TModuloDatos::CacheTraducciones();
    EXPECT_TRUE(cache.contains("Archivo=File"));
    EXPECT_TRUE(cache.contains("Sin entrada=Sin entrada"));
    General("DELETE FROM TXIDIOMA WHERE ClaveTexto = 'Archivo'");
    EXPECT_EQ(modulo->GetMsgIdioma("Archivo", "", "EN"), "File");
    EXPECT_EQ(modulo->GetMsgIdiomaRecursivo("Archivo", "", "BuscarEnBD", "EN"), "Archivo");
    // A text that already is a translation is not translated again.
    EXPECT_EQ(modulo->GetMsgIdioma("File", "", "EN"), "File");
}

// A look-up that fails is neither taken as the translation nor remembered.
TEST_P(ModuloDatosTraduccion, FailedLookUpIsNotCached)
{
    // A damaged table without the text column: every look-up fails.
    General("DROP TABLE TXIDIOMA");
    General("CREATE TABLE TXIDIOMA (Idioma varchar(15), ClaveTexto varchar(255))");
    const QString r = modulo->GetMsgIdioma("Archivo", "", "EN");
    EXPECT_FALSE(r.startsWith("Error")) << qPrintable(r);
    EXPECT_EQ(TModuloDatos::CacheTraducciones().filter("Archivo=").size(), 0);
    General("DROP TABLE TXIDIOMA");
    CrearTablasDefinidas(sesion->DatabaseGeneral->Conexion(), {QStringLiteral("TXIDIOMA")});
    General("INSERT INTO TXIDIOMA (Idioma, ClaveTexto, Texto) VALUES ('EN', 'Archivo', 'File')");
    EXPECT_EQ(modulo->GetMsgIdioma("Archivo", "", "EN"), "File");
}

INSTANTIATE_FOR_ENGINES(ModuloDatosTraduccion);

} // namespace
