// The data module's database objects, called as the invoice, tax-period and list windows call
// them, on both engines: fnTelvan_GetValorLista and vwTelvan_CalendarioLaboral.
#include "ModuloDatosFixture.h"

#include "core/data/module/ObjetosServidorModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "support/TablasDefinidas.h"

namespace
{

// The fixture gives the company database a PARAGENE row whose holidays memo the calendar view
// reads. Each test therefore starts with the same two holidays, and the expected dates below are
// worked out from them.
class ObjetosServidor : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A return inside the base SetUp leaves just that function, so a skipped engine or a
        // failed connection has to be noticed here, before sesion is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTablasDefinidas(sesion->Database->Conexion(), {"PARAGENE"});
        // The memo mixes a date with a description, two dates on one line split by a semicolon, a
        // day that does not exist (31/02/2024) and a line with no date. Two entries count, 1 May
        // and 15 August, and the total of 260 further down depends on that.
        Exec("INSERT INTO PARAGENE (IdRegistro, CalendarioDiasFestivos) VALUES (1, ?)",
             {"01/05/2024 Fiesta del trabajo\r\n15/08/2024;31/02/2024\r\nnota sin fecha\r\n"});
    }

    // Runs the query on the given connection, or on the fixture's own when it is null, and returns
    // the first column of the rows as ISO days. A failed query marks the test as failed but does
    // not stop it.
    QStringList Fechas(const QString& sql, TSqlConnection* conexion = nullptr)
    {
        const TSqlResult r = (conexion ? conexion : c.get())->Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        QStringList out;
        for (const auto& fila : r.rows)
            out << fila[0].toDateTime().toString("yyyy-MM-dd");
        return out;
    }
};

TEST_P(ObjetosServidor, GetValorListaReadsTheCustomersInstructions)
{
    CrearTablasDefinidas(sesion->Database->Conexion(), {"CLIENTE"});
    const QString memo = "TipoFuncionContable=Arrendamiento\r\nSituacionInmueble=1\r\nReferenciaCatastral=\r\n";
    Exec("INSERT INTO CLIENTE (Codigo, Instrucciones) VALUES (1, ?), (2, NULL)", {memo});
    const struct {
        int cliente;
        const char* clave;
        const char* defecto;
        const char* esperado;
    } casos[] = {
        {1, "TipoFuncionContable", "", "Arrendamiento"},
        {1, "situacioninmueble", "", "1"},
        {1, "ReferenciaCatastral", "X", "X"}, // empty value: the default
        {1, "Otra", "D", "D"},
        {2, "TipoFuncionContable", "", ""},
    };
    for (const auto& k : casos) {
        // The two texts go in with a single arg call, so a percent sign inside the key could not
        // be taken for the placeholder of the default.
        const QString sql = QStringLiteral("SELECT dbo.fnTelvan_GetValorLista(CLIENTE.Instrucciones, '%1', '%2') "
                                           "AS Valor FROM CLIENTE WHERE CLIENTE.Codigo = %3")
                                .arg(k.clave, k.defecto)
                                .arg(k.cliente);
        EXPECT_EQ(modulo->EjecutarSentenciaSQL(sql, "Database"), k.esperado) << qPrintable(sql);
        // The same case goes through the C++ routine, which must agree with the server function.
        // Customer 2 has NULL instructions, represented here by a null string.
        EXPECT_EQ(ValorClaveDefecto(k.clave, k.cliente == 1 ? memo : QString(), k.defecto), k.esperado);
    }
}

TEST_P(ObjetosServidor, CalendarioLaboralIsMondayToFridayLessTheHolidays)
{
    // The cut-off test of the tax periods: the day itself, then the first working day from it.
    EXPECT_EQ(Fechas("SELECT TOP 1 * FROM vwTelvan_CalendarioLaboral WHERE Fecha = '2024-05-01 00:00:00' ORDER BY Fecha"),
              QStringList{});
    EXPECT_EQ(Fechas("SELECT TOP 1 * FROM vwTelvan_CalendarioLaboral WHERE Fecha = '2024-05-02 00:00:00' ORDER BY Fecha"),
              QStringList{"2024-05-02"});
    // 1 May 2024 is a Wednesday holiday, so Thursday the 2nd follows; 15 August is a Thursday
    // holiday, so Friday the 16th follows; 17 August is a Saturday, so the answer skips Sunday to
    // Monday the 19th.
    for (const auto& [desde, primero] : {std::pair{"2024-05-01", "2024-05-02"}, std::pair{"2024-08-15", "2024-08-16"},
                                         std::pair{"2024-08-17", "2024-08-19"}})
        EXPECT_EQ(Fechas(QStringLiteral("SELECT TOP 1 * FROM vwTelvan_CalendarioLaboral "
                                        "WHERE Fecha >= '%1 00:00:00' ORDER BY Fecha")
                             .arg(desde)),
                  QStringList{primero})
            << desde;
    // The list's deadline: on a Monday, with 4 working days, the Tuesday of the week before.
    EXPECT_EQ(Fechas("SELECT MIN(Fecha) FROM vwTelvan_CalendarioLaboral WHERE Fecha IN ("
                     "  SELECT TOP 4 Fecha FROM vwTelvan_CalendarioLaboral "
                     "  WHERE Fecha < '2024-05-13' ORDER BY Fecha DESC)"),
              QStringList{"2024-05-07"});
    // 2024 has 262 days from Monday to Friday; two of them are holidays.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM dbo.vwTelvan_CalendarioLaboral "
                    "WHERE Fecha >= '2024-01-01' AND Fecha < '2025-01-01'")
                  .toInt(),
              260);
    // The object is found whether its name is written with a plain schema prefix or with both
    // parts in brackets.
    EXPECT_EQ(modulo->TipoObjetoSQLServer("dbo.vwTelvan_CalendarioLaboral", "Database"), "View");
    EXPECT_EQ(modulo->TipoObjetoSQLServer("[dbo].[fnTelvan_GetValorLista]", "Database"), "Function");
}

// Read in another company's database (the accounting company's), the holidays are that company's.
TEST_P(ObjetosServidor, CalendarioLaboralOfAnotherDatabaseReadsItsHolidays)
{
    TSqlConnection& general = sesion->DatabaseGeneral->Conexion();
    CrearTablasDefinidas(general, {"PARAGENE"});
    ASSERT_TRUE(general.Execute("INSERT INTO PARAGENE (IdRegistro, CalendarioDiasFestivos) "
                                "VALUES (1, '02/05/2024')").ok);
    // The three days run from Wednesday to Friday, so a missing day can be due to nothing but a
    // holiday.
    const QString rango = " WHERE Fecha >= '2024-05-01' AND Fecha < '2024-05-04' ORDER BY Fecha";
    EXPECT_EQ(Fechas("SELECT Fecha FROM " + m_general + ".dbo.vwTelvan_CalendarioLaboral" + rango),
              (QStringList{"2024-05-01", "2024-05-03"}));
    // The same range without a database prefix still uses the company's memo: 1 May drops out and
    // 2 May stays, the reverse of the result above.
    EXPECT_EQ(Fechas("SELECT Fecha FROM vwTelvan_CalendarioLaboral" + rango), (QStringList{"2024-05-02", "2024-05-03"}));
}

TEST(DiasFestivosCalendario, FormatOfTheHolidaysMemo)
{
    // A date counts when it opens an entry, and entries end at a line break or a semicolon.
    // Leading blanks and one-digit days or months are accepted. 30/02/2025, a date placed after
    // text and the year-first form are passed over, which leaves four days.
    const QSet<QDate> dias = DiasFestivosCalendario(
        "06/01/2025 Reyes\n 1/5/2025\r\n25/12/2025;26/12/2025 San Esteban\r\n30/02/2025\nvacaciones 01/08/2025\n2025-03-19");
    EXPECT_EQ(dias, (QSet<QDate>{QDate(2025, 1, 6), QDate(2025, 5, 1), QDate(2025, 12, 25), QDate(2025, 12, 26)}));
    EXPECT_TRUE(DiasFestivosCalendario("").isEmpty());
}

INSTANTIATE_FOR_ENGINES(ObjetosServidor);

} // namespace
