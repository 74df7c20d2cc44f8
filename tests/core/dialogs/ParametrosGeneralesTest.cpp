// The general parameters record on both engines: the default record of an empty table.
#include "core/data/module/ModuloDatosFixture.h"

#include "core/dialogs/ParametrosGenerales.h"
#include "support/TablasDefinidas.h"

namespace
{

// Checks the default record that an empty PARAGENE receives and the range rules its values must
// meet. For the database test the fixture first creates the table from its definition, and the row
// is read back with plain SQL, so the result doesn't rest on the class that wrote it. The second
// test works on values alone, without a connection.
class ParametrosGenerales : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A skip or fatal failure in the base set-up doesn't end this method, and the connection
        // may not exist then.
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTablasDefinidas(Conexion(), {QStringLiteral("PARAGENE")});
    }
    TSqlConnection& Conexion() { return marco->Database->Conexion(); }
};

TEST_P(ParametrosGenerales, EmptyTableGetsExactlyOneDefaultRecord)
{
    EXPECT_TRUE(TParametrosGenerales::CrearRegistroSiVacio(Conexion(), QStringLiteral("#,###.##")));
    // The second call brings another template, so a rewrite would show: the row read below must
    // still hold "#,###.##".
    EXPECT_FALSE(TParametrosGenerales::CrearRegistroSiVacio(Conexion(), QStringLiteral("0.##")));
    const TSqlResult r = Conexion().Execute(QStringLiteral(
        "SELECT IdRegistro, CaracterSeparadorASCII, PlantillaNumericaStd, "
        "SolicitarDialogoImpresora, "
        "TipoIVAPortesVenta, FCompresionListados, Idiomas, PlantillaNumericaExt, "
        "TextoEMailEnvioDocs, RazonSocial, ResolucionImpresosPDF, ModoMargenBeneficio, "
        "PerfilesCategoriasGA FROM PARAGENE"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    const auto& f = r.rows[0];
    EXPECT_EQ(f[0].toInt(), 1);
    EXPECT_EQ(f[1].toString(), "@");
    EXPECT_EQ(f[2].toString(), "#,###.##");
    EXPECT_EQ(f[3].toString(), "SI");
    EXPECT_EQ(f[4].toInt(), 1);
    EXPECT_DOUBLE_EQ(f[5].toDouble(), 1.0);
    // split also counts an empty piece after a final line break, so 9 means eight separators.
    EXPECT_EQ(f[6].toString().split("\r\n").size(), 9);
    EXPECT_TRUE(f[7].toString().contains("PlantillaNumerica2=#,###.## Precio,Tarifa\r\n"));
    EXPECT_TRUE(f[8].toString().startsWith(
        "Adjunto le remitimos Nuestro Documento de $TipoDocumento$ N.$NumeroDocumento$\r\n\r\n"
        "$FirmaEmpresa$"));
    EXPECT_TRUE(f[9].isNull() || f[9].toString().isEmpty());
    EXPECT_TRUE(f[10].isNull() || f[10].toInt() == 0);
    EXPECT_EQ(f[11].toString(), "Simple");
    EXPECT_TRUE(f[12].toString().startsWith("Articulo=Familia\r\nCliente=Zona,Sector,Segmento"));
}

INSTANTIATE_FOR_ENGINES(ParametrosGenerales);

TEST(ParametrosGeneralesRangos, ResolutionAndCountsMustBeWithinTheirRanges)
{
    // Zero is accepted although it lies below the minimum of 72; 50 and 71 are refused.
    EXPECT_FALSE(TParametrosGenerales::ResolucionPDFValida(50));
    EXPECT_FALSE(TParametrosGenerales::ResolucionPDFValida(71));
    EXPECT_TRUE(TParametrosGenerales::ResolucionPDFValida(0));
    EXPECT_TRUE(TParametrosGenerales::ResolucionPDFValida(72));
    struct Caso {
        const char* columna;
        QVariant valor;
        bool valido;
    } casos[] = {{"ResolucionImpresosPDF", 50, false},
                 {"ResolucionImpresosPDF", 300, true},
                 {"ResolucionImpresosPDF", QVariant(), true},
                 {"TipoIVAPortesVenta", 6, false},
                 {"TipoIVAPortesCompra", 0, true},
                 {"NumeroDtosLineaVenta", 4, false},
                 {"NumeroDtosLineaCompra", 3, true}};
    for (const Caso& c : casos) {
        // An empty result means that the value is in range; a null resolution passes too.
        const QString campo =
            TParametrosGenerales::CampoFueraDeRango({{QString::fromLatin1(c.columna), c.valor}});
        EXPECT_EQ(campo.isEmpty(), c.valido) << c.columna;
    }
    const auto defecto = TParametrosGenerales::ValoresPorDefecto(QStringLiteral("#,###.##"));
    // The defaults must pass the check applied to the values above.
    EXPECT_TRUE(TParametrosGenerales::CampoFueraDeRango(defecto).isEmpty());
}

} // namespace
