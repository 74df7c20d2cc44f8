// SQL text builders and schema questions.
#include "ModuloDatosFixture.h"

namespace
{

class ModuloDatosTextosSQL : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        modulo->ProveedorCamposTabla = [this](const QString& tabla, const QString& opciones) {
            pedidos << tabla + "/" + opciones;
            return QString("Codigo,ftString,10;Notas,ftMemo;Fecha,ftDateTime");
        };
    }
    QStringList pedidos;
};

struct TCasoWhere {
    const char* tabla;
    const char* valores;
    const char* opciones;
    const char* esperado;
    const char* valoresDevueltos;
};

TEST_P(ModuloDatosTextosSQL, WhereClauseFromFromToValues)
{
    const TCasoWhere casos[] = {
        {"CLIENTE", "A|B", "SinInterfaz", "WHERE Codigo >= 'A' AND Codigo <= 'B'", "A|B"},
        {"CLIENTE", "|\r\n|x", "SinInterfaz", "WHERE CAST(Notas AS VARCHAR(8000)) <= 'x'",
         "|\r\n|x"},
        {"CLIENTE", "", "SinInterfaz", "", "\r\n\r\n"},
        {"CLIENTE", "|\r\n|\r\n|", "SinInterfaz", "", "|\r\n|\r\n|"},
        {"CLIENTE AS C", "O'B|\r\n\r\n2024-01-01|", "SinInterfaz,CamposCualificados",
         "WHERE C.Codigo >= 'O''B' AND C.Fecha >= '2024-01-01'", "O'B|\r\n\r\n2024-01-01|"},
        {"CLIENTE", "A|", "SinInterfaz,CamposCualificados", "WHERE CLIENTE.Codigo >= 'A'", "A|"},
        {"CLIENTE", "Fecha=|2024-12-31\r\nCodigo=A|", "SinInterfaz,FormatoINI",
         "WHERE Codigo >= 'A' AND Fecha <= '2024-12-31'", "Codigo=A|\r\nFecha=|2024-12-31"},
    };
    for (const auto& caso : casos) {
        QString valores = QString::fromUtf8(caso.valores);
        EXPECT_EQ(modulo->GetClausulaWHERETabla(caso.tabla, valores, "", caso.opciones),
                  QString::fromUtf8(caso.esperado))
            << caso.valores;
        EXPECT_EQ(valores, QString::fromUtf8(caso.valoresDevueltos)) << caso.valores;
    }
    EXPECT_EQ(pedidos.first(), "CLIENTE/CfgExtendida");
}

TEST_P(ModuloDatosTextosSQL, WhereClauseDialog)
{
    QString parametros;
    modulo->DialogoDesdeHasta = [&](const QString& p, const QString& v) {
        parametros = p;
        return v == "cancel" ? QString("Cancelar\r\nx|y") : QString("1|9");
    };
    QString valores;
    EXPECT_EQ(modulo->GetClausulaWHERETabla("CLIENTE", valores, "Codigo=Ancho=5"),
              "WHERE Codigo >= '1' AND Codigo <= '9'");
    EXPECT_EQ(parametros, "Titulo=Preselección de Datos (CLIENTE)\r\nDefinicionCampos="
                          "Codigo,ftString,10,Ancho=5;Notas,ftMemo;Fecha,ftDateTime\r\n");
    valores = "cancel";
    EXPECT_EQ(modulo->GetClausulaWHERETabla("CLIENTE", valores), "Cancelar");
    EXPECT_EQ(valores, "x|y");
}

TEST_P(ModuloDatosTextosSQL, SelectClauseFromTheCatalogue)
{
    modulo->ProveedorCamposTabla = nullptr;
    CrearTabla("T");
    EXPECT_EQ(modulo->GetClausulaSELECTTabla("T"), "Id,Nombre,Notas,Importe");
    EXPECT_EQ(modulo->GetClausulaSELECTTabla("T", "SinMemos"), "Id,Nombre,Importe");
    QString valores = "1|5";
    EXPECT_EQ(modulo->GetClausulaWHERETabla("T", valores, "", "SinInterfaz"),
              "WHERE Id >= '1' AND Id <= '5'");
}

TEST_P(ModuloDatosTextosSQL, MainTableOfAStatement)
{
    const struct {
        const char* sentencia;
        const char* tabla;
    } casos[] = {
        {"SELECT * FROM cliente WHERE Codigo IN (SELECT Cliente FROM ALBARAN)", "CLIENTE"},
        {"SELECT (SELECT MAX(x) FROM ALBARAN) AS m, c FROM CLIENTE", "CLIENTE"},
        {"SELECT a\r\nFROM FACTURA F JOIN CLIENTE C ON C.Codigo = F.Cliente", "FACTURA"},
        {"UPDATE CLIENTE SET x = 1", ""},
        {"DELETE FROM PEDIDO WHERE x = 1", "PEDIDO"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(modulo->GetMainSQLTable(caso.sentencia), caso.tabla) << caso.sentencia;
}

TEST_P(ModuloDatosTextosSQL, ObjectKinds)
{
    CrearTabla("T");
    TSqlTableDefinition empresa;
    empresa.name = "EMPRESA";
    empresa.columns = {TSqlColumnInfo::FromText("Codigo", "int")};
    empresa.primaryKey = {"Codigo"};
    ASSERT_TRUE(sesion->DatabaseGeneral->Conexion().Catalogue().CreateTable(empresa));
    const struct {
        const char* nombre;
        const char* tipo;
    } casos[] = {
        {"T", "Table"},
        {"[dbo].[T]", "Table"},
        {"[dbo].[fnTelvan_GetSerie]", "Function"},
        {"dbo.spTelvan_Algo", "Stored Procedure"},
        {"vwTelvan_Vista", "View"},
        {"EMPRESA", "Table"},
        {"NOEXISTE", "Other"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(modulo->TipoObjetoSQLServer(caso.nombre, "Database"), caso.tipo) << caso.nombre;
}

TEST_P(ModuloDatosTextosSQL, CommonFields)
{
    CrearTabla("T");
    TSqlTableDefinition u;
    u.name = "U";
    u.columns = {TSqlColumnInfo::FromText("nombre", "varchar(10)"),
                 TSqlColumnInfo::FromText("Id", "int"),
                 TSqlColumnInfo::FromText("rowguid", "varchar(36)"),
                 TSqlColumnInfo::FromText("Otro", "int")};
    u.primaryKey = {"Id"};
    ASSERT_TRUE(c->Catalogue().CreateTable(u));
    Exec("ALTER TABLE T ADD rowguid VARCHAR(36)");
    EXPECT_EQ(modulo->GetCommonFields("T", "U", "rowguid"), "Id,Nombre");
    EXPECT_EQ(modulo->GetCommonFields("T", "U", "ROWGUID,id"), "Nombre");
    EXPECT_EQ(modulo->GetCommonFields("T", "U"), "Id,Nombre,rowguid");
}

INSTANTIATE_FOR_ENGINES(ModuloDatosTextosSQL);

} // namespace
