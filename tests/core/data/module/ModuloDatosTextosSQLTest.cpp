// SQL text builders and schema questions.
#include "ModuloDatosFixture.h"
#include "support/TablasDefinidas.h"

#include "core/data/module/ClausulaWHEREParametros.h"

namespace
{

// Checks the SQL texts the module builds from from/to values and field lists, and its answers
// about tables, statements and database objects. SetUp puts a fixed list of three fields behind
// the ProveedorCamposTabla hook, so the literal WHERE and dialog cases need no real table. Tests
// that read fields from the catalogue set the hook to null first and create their table.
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
    // Lines of values match the fields by position, Codigo, Notas, Fecha, with From before the bar
    // and To after it. So the second case leaves Codigo open and limits Notas, which is cast
    // because it is a memo. With FormatoINI the lines carry names, and both the clause and the
    // returned values follow the field list: Fecha given first still comes out after Codigo. A To
    // date of 2024-12-31 becomes < 2025-01-01, so the whole last day counts. Qualified names use
    // the alias if there is one, else the table name.
    const TCasoWhere casos[] = {
        {"CLIENTE", "A|B", "SinInterfaz", "WHERE Codigo >= 'A' AND Codigo <= 'B'", "A|B"},
        {"CLIENTE", "|\r\n|x", "SinInterfaz", "WHERE CAST(Notas AS VARCHAR(8000)) <= 'x'",
         "|\r\n|x"},
        {"CLIENTE", "", "SinInterfaz", "", "\r\n\r\n"},
        {"CLIENTE", "|\r\n|\r\n|", "SinInterfaz", "", "|\r\n|\r\n|"},
        {"CLIENTE AS C", "O'B|\r\n\r\n2024-01-01|", "SinInterfaz,CamposCualificados",
         "WHERE C.Codigo >= 'O''B' AND C.Fecha >= '2024-01-01 00:00:00'", "O'B|\r\n\r\n2024-01-01|"},
        {"CLIENTE", "A|", "SinInterfaz,CamposCualificados", "WHERE CLIENTE.Codigo >= 'A'", "A|"},
        {"CLIENTE", "Fecha=|2024-12-31\r\nCodigo=A|", "SinInterfaz,FormatoINI",
         "WHERE Codigo >= 'A' AND Fecha < '2025-01-01 00:00:00'", "Codigo=A|\r\nFecha=|2024-12-31"},
        // A date in the workstation's short form is read as a date, not compared as text.
        {"CLIENTE", "Fecha=02/12/2024|31/12/2024", "SinInterfaz,FormatoINI",
         "WHERE Fecha >= '2024-12-02 00:00:00' AND Fecha < '2025-01-01 00:00:00'",
         "Fecha=02/12/2024|31/12/2024"},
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
    // Without SinInterfaz the ranges come from this hook. An answer whose first line is Cancelar
    // is a refusal, and the line after it is still handed back as values.
    modulo->DialogoDesdeHasta = [&](const QString& p, const QString& v) {
        parametros = p;
        return v == "cancel" ? QString("Cancelar\r\nx|y") : QString("1|9");
    };
    QString valores;
    EXPECT_EQ(modulo->GetClausulaWHERETabla("CLIENTE", valores, "Codigo=Ancho=5"),
              "WHERE Codigo >= '1' AND Codigo <= '9'");
    // The extra setting is split at its first equals sign: Codigo names the field, and Ancho=5
    // joins that field's definition after type and length.
    EXPECT_EQ(parametros, "Titulo=Preselección de Datos (CLIENTE)\r\nDefinicionCampos="
                          "Codigo,ftString,10,Ancho=5;Notas,ftMemo;Fecha,ftDateTime\r\n");
    valores = "cancel";
    // The word Cancelar comes back in place of a clause, so a caller has to test for it before
    // adding the result to a statement.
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

// The bound form on a real table: day-first dates across a year end would sort wrongly as
// texts; bound as dates, the From day counts from its start and the To day to its end.
TEST_P(ModuloDatosTextosSQL, WhereClauseWithBoundValuesComparesDatesAsDates)
{
    modulo->ProveedorCamposTabla = nullptr;
    Crear("TR", {"Id int", "Codigo varchar(10)", "Fecha datetime"}, {"Id"});
    TSqlConnection* c = &sesion->Database->Conexion();
    // Row 3 falls at 18:30 on the last day, so a To limit at that day's midnight would lose it;
    // row 4 sits exactly on the next midnight, so an inclusive limit there would wrongly take it.
    const struct {
        int id;
        const char* codigo;
        QDateTime fecha;
    } filas[] = {{1, "A", QDateTime(QDate(2024, 11, 30), QTime(0, 0))},
                 {2, "O'B", QDateTime(QDate(2024, 12, 2), QTime(0, 0))},
                 {3, "B", QDateTime(QDate(2024, 12, 31), QTime(18, 30))},
                 {4, "C", QDateTime(QDate(2025, 1, 1), QTime(0, 0))}};
    for (const auto& f : filas)
        ASSERT_TRUE(c->Execute("INSERT INTO TR (Id, Codigo, Fecha) VALUES (?, ?, ?)",
                               {f.id, f.codigo, f.fecha}).ok);
    const auto ids = [&](const QString& rangos) {
        QString valores = rangos;
        QVariantList p;
        const QString clausula = GetClausulaWHERETablaParametros(
            *modulo, "TR AS R", valores, "", "SinInterfaz,FormatoINI,CamposCualificados", p);
        // No quote in the clause shows that the values went into p and not into the text.
        EXPECT_FALSE(clausula.contains('\'')) << qPrintable(clausula);
        const TSqlResult r = c->Execute("SELECT R.Id FROM TR R " + clausula + " ORDER BY R.Id", p);
        // EXPECT is needed here, because a failing ASSERT returns void and would not compile in a
        // lambda that returns a list.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QList<int> l;
        for (const auto& fila : r.rows)
            l << fila[0].toInt();
        return l;
    };
    EXPECT_EQ(ids("Fecha=02/12/2024|31/12/2024"), (QList<int>{2, 3}));
    EXPECT_EQ(ids("Fecha=|31/12/2024"), (QList<int>{1, 2, 3}));
    EXPECT_EQ(ids("Fecha=01/01/2025|"), (QList<int>{4}));
    EXPECT_EQ(ids("Codigo=O'B|O'B"), (QList<int>{2}));
    // O'B sorts after O, so row 2 falls outside the codes; row 1 has a fitting code but its date,
    // 30 November, is too early.
    EXPECT_EQ(ids("Codigo=A|O\r\nFecha=01/12/2024|"), (QList<int>{3, 4}));
    // The literal form agrees.
    QString valores = "Fecha=02/12/2024|31/12/2024";
    const QString clausula =
        modulo->GetClausulaWHERETabla("TR", valores, "", "SinInterfaz,FormatoINI");
    const TSqlResult r = c->Execute("SELECT Id FROM TR " + clausula + " ORDER BY Id");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.rows.size(), 2);
}

TEST_P(ModuloDatosTextosSQL, MainTableOfAStatement)
{
    // The main table is the one of the outer FROM, whether a subquery stands before or after it,
    // and its name comes back in capitals. In a join the first table counts, and an UPDATE without
    // FROM gives an empty text.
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
    CrearTablasDefinidas(sesion->DatabaseGeneral->Conexion(), {"EMPRESA"});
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
    // Spelling and order follow the first table: U has nombre before Id, yet the answer is
    // Id,Nombre. Excluded names are matched without regard to case.
    EXPECT_EQ(modulo->GetCommonFields("T", "U", "rowguid"), "Id,Nombre");
    EXPECT_EQ(modulo->GetCommonFields("T", "U", "ROWGUID,id"), "Nombre");
    EXPECT_EQ(modulo->GetCommonFields("T", "U"), "Id,Nombre,rowguid");
}

INSTANTIATE_FOR_ENGINES(ModuloDatosTextosSQL);

} // namespace
