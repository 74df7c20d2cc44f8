// Creation of the data module: number formats, tax percentages, base currency and the
// calculated fields of the general parameters.
#include "ModuloDatosAFixture.h"

#include "core/shell/startup/EncriptadorXOQ.h"


namespace
{

// Runs the creation of the data module against parameter rows that the tests write themselves,
// then reads the outcome from the static members of TModuloDatos and from the calculated texts of
// the general parameters. Parametros fills the company's PARAGENE row and Organismo the general
// database's EMPRESA row. Both only store data, so a test has to run ModuloDatosCreate, or one of
// the narrower refresh calls, afterwards before it checks anything. The formats and the base
// currency are program-wide, so a later creation overwrites what an earlier one left.
class ModuloDatosGeneral : public ModuloDatosATest
{
protected:
    void Parametros(const QString& std, const QString& ext)
    {
        // This creation runs before the row below exists, so its results do not reflect std and
        // ext. The caller creates again once the data is in place.
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = 1;
        Tabla("PARAGENE");
        Tabla("EMPRESA");
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO PARAGENE (IdRegistro, PlantillaNumericaStd, "
                                 "PlantillaNumericaExt, Iva1, Iva5, Recargo1, CodigoMonedaBase) "
                                 "VALUES (1, ?, ?, 21, 4, 5.2, 7)",
                                 {std, ext})
                        .ok);
    }
    void Organismo(const QString& organismo)
    {
        QString clave, valor;
        // The name of the setting is stored encrypted as well as its value, next to a plain line
        // (Otra=1) in the same text.
        ASSERT_TRUE(EncriptarTextoXOQ("OrganismoTributario", "", clave));
        ASSERT_TRUE(EncriptarTextoXOQ(organismo, "", valor));
        // Code 1 is inserted on each call, so the previous row has to go first; TaxAuthorityFlags
        // calls this once per case.
        General().Execute("DELETE FROM EMPRESA");
        ASSERT_TRUE(General()
                        .Execute("INSERT INTO EMPRESA (Codigo, Nombre, Configuracion) VALUES "
                                 "(1, 'Uno', ?)",
                                 {"Otra=1\r\n" + clave + "=" + valor})
                        .ok);
    }
};

TEST_P(ModuloDatosGeneral, NumberFormats)
{
    // An empty format gives the default, the word Ninguna gives no format at all, and another text
    // is taken as it stands.
    struct Caso {
        const char* std;
        const char* esperado;
    } casos[] = {{"", "#,###.##"}, {"Ninguna", ""}, {"#,##0.00", "#,##0.00"}};
    for (const Caso& caso : casos) {
        // The digit in the name picks the slot, and the first space parts the format from its
        // fields: slot 2 gets "#,##0.000" for Cantidad and Unidades.
        Parametros(caso.std, "PlantillaNumerica2=#,##0.000 Cantidad,Unidades\r\nOtra=1");
        Organismo("");
        modulo->ModuloDatosCreate();
        EXPECT_EQ(TModuloDatos::PlantillaNumericaStd, caso.esperado) << caso.std;
        EXPECT_EQ(TModuloDatos::PlantillasNumericas[2], "#,##0.000");
        EXPECT_EQ(TModuloDatos::CamposPlantillaNumerica[2], QStringList({"Cantidad", "Unidades"}));
        // Slots without a line of their own take the standard format and have no fields.
        for (int n : {1, 3, 4, 5}) {
            EXPECT_EQ(TModuloDatos::PlantillasNumericas[n], caso.esperado) << n;
            EXPECT_TRUE(TModuloDatos::CamposPlantillaNumerica[n].isEmpty());
        }
        // The next pass inserts IdRegistro 1 again, so the table is dropped with its row.
        Empresa().Execute("DROP TABLE PARAGENE");
    }
}

TEST_P(ModuloDatosGeneral, TaxPercentagesBaseCurrencyAndMissingCompany)
{
    // Organismo is not called here, so the test writes no general row for company 1. Creation
    // reports that with one message and still loads the percentages.
    Parametros("", "");
    modulo->ModuloDatosCreate();
    EXPECT_TRUE(MensajeMostrado("¡No ha sido posible posicionar el objeto de la tabla EMPRESA!"));
    EXPECT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(modulo->CodigoOperario, 0);
    EXPECT_DOUBLE_EQ(modulo->PorcentajeIVA[0], 0);
    EXPECT_DOUBLE_EQ(modulo->PorcentajeIVA[1], 21);
    EXPECT_DOUBLE_EQ(modulo->PorcentajeIVA[5], 4);
    EXPECT_DOUBLE_EQ(modulo->PorcentajeRgo[1], 5.2);
    // Base currency 7 is not in MONEDA: the defaults.
    EXPECT_EQ(TModuloDatos::DecimalesMonedaBase, 0);
    EXPECT_DOUBLE_EQ(TModuloDatos::CambioMonedaBase, 1);
    EXPECT_EQ(TModuloDatos::AbreviaturaMonedaBase, "");
    ASSERT_TRUE(Empresa()
                    .Execute("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, "
                             "Decimales) VALUES (7, 'Euro', 'EUR', 1, 2)")
                    .ok);
    // The currency is read again after a post, without a new creation: the decimals go from 0 to
    // 2.
    modulo->ParamGeneralesAfterPost();
    EXPECT_EQ(TModuloDatos::DecimalesMonedaBase, 2);
    EXPECT_EQ(TModuloDatos::DescripcionMonedaBase, "Euro");
    EXPECT_TRUE(TModuloDatos::ModuloDatosCreado);
    modulo->ModuloDatosDestroy();
    EXPECT_FALSE(TModuloDatos::ModuloDatosCreado);
}

TEST_P(ModuloDatosGeneral, TaxAuthorityFlags)
{
    Parametros("", "");
    struct Caso {
        const char* organismo;
        const char* ticketBAI;
        const char* transitorio;
        const char* batuz;
        const char* batuzTransitorio;
    } casos[] = {{"Gipuzkoa (T)", "SI", "SI", "NO", "NO"},
                 {"Bizkaia", "SI", "NO", "SI", "NO"},
                 {"Bizkaia (T)", "SI", "SI", "SI", "SI"},
                 {"AEAT", "NO", "NO", "NO", "NO"}};
    // The PARAGENE row stays the same; each pass replaces only the authority and creates again.
    for (const Caso& caso : casos) {
        Organismo(caso.organismo);
        modulo->ModuloDatosCreate();
        EXPECT_EQ(modulo->ParamGeneralTexto("OrganismoTributario"), caso.organismo);
        EXPECT_EQ(modulo->ParamGeneralTexto("TieneTicketBAI"), caso.ticketBAI) << caso.organismo;
        EXPECT_EQ(modulo->ParamGeneralTexto("TieneTicketBAITransitorio"), caso.transitorio);
        EXPECT_EQ(modulo->ParamGeneralTexto("TieneBATUZ"), caso.batuz) << caso.organismo;
        EXPECT_EQ(modulo->ParamGeneralTexto("TieneBATUZTransitorio"), caso.batuzTransitorio);
        // This one is SI in all four cases, AEAT included, so it does not follow the authority.
        EXPECT_EQ(modulo->ParamGeneralTexto("TieneBATUZEnFacturacion"), "SI");
        EXPECT_EQ(modulo->ParamGeneralTexto("TieneSDH"), "NO");
    }
    // Demonstration mode forces its own authority.
    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    modulo->OrganismoTributarioDemo = "Araba";
    // The stored authority is still AEAT, which gave NO in the last pass, so the SI below can come
    // only from the demonstration authority.
    modulo->ParamGeneralesCalcFields();
    EXPECT_EQ(modulo->ParamGeneralTexto("TieneTicketBAI"), "SI");
    EXPECT_EQ(modulo->ParamGeneralTexto("TieneBATUZ"), "NO");
}

INSTANTIATE_FOR_ENGINES(ModuloDatosGeneral);

} // namespace
