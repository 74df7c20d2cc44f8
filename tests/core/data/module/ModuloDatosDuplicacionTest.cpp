// Record duplication: a new row filled from another, and the copy of a document (header and
// lines) under a new key, whole or not at all.
#include "ModuloDatosFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/ADOQuery.h"

namespace
{

class ModuloDatosDuplicacion : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_cfg = ConfiguracionInicio();
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        Exec("CREATE TABLE PEDIDO (Numero int PRIMARY KEY, Cliente varchar(20), Total float)");
        Exec("CREATE TABLE LINPED (Numero int, Linea int, Articulo varchar(20), "
             "PRIMARY KEY (Numero, Linea))");
        // Lines whose article is unique: a copy of them cannot be stored.
        Exec("CREATE TABLE LINUNI (Numero int, Linea int, Articulo varchar(20), "
             "PRIMARY KEY (Numero, Linea))");
        Exec("CREATE UNIQUE INDEX LINUNI_2 ON LINUNI (Articulo)");
        Exec("CREATE TABLE PARTE (Serie varchar(2), Numero smallint, Nota varchar(20), "
             "PRIMARY KEY (Serie, Numero))");
        Exec("INSERT INTO PEDIDO VALUES (5, 'C1', 12.5)");
        Exec("INSERT INTO LINPED VALUES (5, 1, 'A'), (5, 2, 'B'), (6, 1, 'Z')");
        Exec("INSERT INTO LINUNI VALUES (5, 1, 'U')");
        Exec("INSERT INTO PARTE VALUES ('A', 3, 'n')");
    }
    void TearDown() override
    {
        ConfiguracionInicio() = m_cfg;
        ModuloDatosTest::TearDown();
    }
    int Cuenta(const QString& sql) { return Value(sql).toInt(); }
    TConfiguracionInicio m_cfg;
};

TEST_P(ModuloDatosDuplicacion, CopiesHeaderAndLines)
{
    EXPECT_EQ(modulo->DuplicarCabecerasLineas("PEDIDO", {"5"}, "LINPED", "7"), "");
    EXPECT_EQ(Value("SELECT Cliente FROM PEDIDO WHERE Numero = 7").toString(), "C1");
    EXPECT_EQ(modulo->EjecutarSentenciaSQL("SELECT Linea, Articulo FROM LINPED WHERE Numero = 7 "
                                           "ORDER BY Linea"),
              "1|A\r\n2|B");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LINPED"), 5);
    // A two-field key given whole asks nothing.
    EXPECT_EQ(modulo->DuplicarCabecerasLineasX("PARTE", {"A", "3"}, {}, "B;4"), "");
    EXPECT_EQ(Value("SELECT Nota FROM PARTE WHERE Serie = 'B' AND Numero = 4").toString(), "n");
    EXPECT_EQ(Mensajes("P"), 0);
}

TEST_P(ModuloDatosDuplicacion, AsksForTheKeyAndRefusesWrongValues)
{
    struct TCaso {
        const char* tabla;
        const char* respuesta;
        const char* aviso;
    } casos[] = {
        {"PEDIDO", "0", "¡ El valor debe estar entre 1 y 999999999 !"},
        {"PEDIDO", "1234567890",
         "¡El valor introducido es demasiado grande (el máximo es de 9 "
         "dígitos)!"},
        {"PEDIDO", "", "¡Debe introducir algún valor!"},
    };
    for (const auto& caso : casos) {
        sink.Clear();
        sink.Script({QString::fromUtf8(caso.respuesta)});
        EXPECT_EQ(modulo->DuplicarCabecerasLineas(caso.tabla, {"5"}, "LINPED"), "Cancelada");
        bool avisado = false;
        for (const auto& e : sink.Shown())
            avisado |= e.text == QString::fromUtf8(caso.aviso);
        EXPECT_TRUE(avisado) << caso.respuesta;
    }
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PEDIDO"), 1);
    sink.Script({"8"});
    EXPECT_EQ(modulo->DuplicarCabecerasLineas("PEDIDO", {"5"}, "LINPED"), "");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LINPED WHERE Numero = 8"), 2);
    // Small-integer keys: at most 4 digits.
    sink.Script({"B", "12345"});
    EXPECT_EQ(modulo->DuplicarCabecerasLineasX("PARTE", {"A", "3"}, {}), "Cancelada");
}

// Any row that cannot be written undoes the whole copy and is reported.
TEST_P(ModuloDatosDuplicacion, FailedStepLeavesNothing)
{
    Exec("INSERT INTO PEDIDO VALUES (6, 'C2', 1)");
    const QString taken = modulo->DuplicarCabecerasLineas("PEDIDO", {"5"}, "LINPED", "6");
    EXPECT_TRUE(taken.startsWith("Error: ")) << qPrintable(taken);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LINPED WHERE Numero = 6"), 1);

    const QString linea =
        modulo->DuplicarCabecerasLineasX("PEDIDO", {"5"}, {"LINPED", "LINUNI"}, "9");
    EXPECT_TRUE(linea.startsWith("Error: ")) << qPrintable(linea);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PEDIDO WHERE Numero = 9"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LINPED WHERE Numero = 9"), 0);
    EXPECT_FALSE(sesion->Database->InTransaction());

    const QString falta = modulo->DuplicarCabecerasLineas("PEDIDO", {"77"}, "LINPED", "10");
    EXPECT_TRUE(falta.startsWith("Error: ")) << qPrintable(falta);
}

TEST_P(ModuloDatosDuplicacion, NewRowFromAnother)
{
    TADOQuery q;
    q.SetConnection(c.get());
    q.SQL().SetText("SELECT Numero, Cliente, Total FROM PEDIDO");
    q.Open();
    q.Append();
    modulo->AgregarConDuplicacion(&q, "PEDIDO", "5");
    EXPECT_TRUE(q.FieldByName("Numero")->IsNull());
    EXPECT_EQ(q.FieldByName("Cliente")->AsString(), "C1");
    EXPECT_DOUBLE_EQ(q.FieldByName("Total")->AsFloat(), 12.5);
    q.FieldByName("Cliente")->SetAsString("X");
    modulo->DuplicarValorCampo(&q, "PEDIDO", "Cliente", "5");
    EXPECT_EQ(q.FieldByName("Cliente")->AsString(), "C1");
    modulo->DuplicarValorCampo(&q, "PEDIDO", "Cliente", "99");
    EXPECT_EQ(q.FieldByName("Cliente")->AsString(), "C1");
    q.Cancel();
    EXPECT_FALSE(TModuloDatos::EsTablaVacia(&q));
    EXPECT_TRUE(TModuloDatos::EsTablaVacia(nullptr));
}

INSTANTIATE_FOR_ENGINES(ModuloDatosDuplicacion);

} // namespace
