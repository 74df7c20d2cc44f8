// Series of document numbers, the server's clock and the workstation lock, on both engines.
#include "core/shell/startup/ConfiguracionInicio.h"
#include <QScopeGuard>
#include "ModuloDatosFixture.h"
#include "support/TablasDefinidas.h"

#include "platform/base/Reloj.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace
{

class ModuloDatosSeries : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTablasDefinidas(*c, {"SERIE", "LOCKTAB"});
    }
    void Serie(int codigo, int digitos, const QString& funcion = "Facturas")
    {
        Exec("DELETE FROM SERIE WHERE Codigo = ?", {codigo});
        Exec("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (?, ?, ?)",
             {codigo, digitos, funcion});
    }
};

TEST_P(ModuloDatosSeries, Ranges)
{
    Serie(12, 4);
    Serie(7, 1);
    struct {
        int codigo;
        qint64 min, max;
    } casos[] = {{12, 1200, 1299},
                 {0, 0, 999999999},
                 // Digits outside 4..9 (and a series without a row) number with 9 digits.
                 {7, 700000000, 799999999},
                 {99, 990000000, 999999999}};
    for (const auto& caso : casos) {
        qint64 min = -1, max = -1;
        modulo->GetRangoSerie(caso.codigo, min, max);
        EXPECT_EQ(min, caso.min) << caso.codigo;
        EXPECT_EQ(max, caso.max) << caso.codigo;
    }
    EXPECT_EQ(modulo->GetFuncionSerie(12), "Facturas");
    EXPECT_EQ(modulo->GetFuncionSerie(55), "");
}

TEST(RangoSerie, OneRangeForNumberingAndOverlap)
{
    struct {
        qint64 codigo;
        int digitos;
        qint64 min, max;
    } casos[] = {{7, 6, 700000, 799999},      {12, 6, 120000, 129999}, {1, 6, 100000, 199999},
                 {12345, 4, 1234, 1234},      {1, 4, 1000, 1999},      {2, 4, 2000, 2999},
                 {0, 6, 0, 999999999},        {5, 3, 500000000, 599999999},
                 {5, 10, 500000000, 599999999}, {123456789, 9, 123456789, 123456789}};
    for (const auto& caso : casos) {
        qint64 min = -1, max = -1;
        TModuloDatos::RangoSerie(caso.codigo, caso.digitos, min, max);
        EXPECT_EQ(min, caso.min) << caso.codigo << "/" << caso.digitos;
        EXPECT_EQ(max, caso.max) << caso.codigo << "/" << caso.digitos;
    }
    for (int d = 0; d < 12; ++d)
        EXPECT_EQ(TModuloDatos::NumeroDigitosSerieValido(d), d >= 4 && d <= 9) << d;
}

TEST_P(ModuloDatosSeries, Overlaps)
{
    Serie(1, 4);
    Serie(12, 5);
    EXPECT_EQ(modulo->GetSerieSolapada(1), "");
    EXPECT_EQ(modulo->GetSerieSolapada(12), "");
    Serie(1, 6);
    Serie(12, 6);
    Serie(2, 6);
    EXPECT_EQ(modulo->GetSerieSolapada(1), "12");
    EXPECT_EQ(modulo->GetSerieSolapada(12), "1");
    EXPECT_EQ(modulo->GetSerieSolapada(3), ""); // no such series: no digits
    Serie(13, 6);
    EXPECT_EQ(modulo->GetSerieSolapada(1, 6), "12,13");
    // A series numbered as 9 digits is weighed as 9 digits: 3/2 covers 300000000..399999999.
    Serie(3, 2);
    Serie(31, 6);
    EXPECT_EQ(modulo->GetSerieSolapada(31), "");
    Serie(31, 9);
    EXPECT_EQ(modulo->GetSerieSolapada(31), "3");
    // Series 0 numbers the whole table and is weighed against none.
    Serie(0, 6);
    EXPECT_EQ(modulo->GetSerieSolapada(2), "");
    EXPECT_EQ(modulo->GetSerieSolapada(0), "");
}

TEST_P(ModuloDatosSeries, SerieOfADocumentNumber)
{
    Serie(1, 6, "Facturas");
    Serie(12, 6, "Tickets");
    EXPECT_EQ(modulo->GetSerie("123456", "Tickets"), 12);
    EXPECT_EQ(modulo->GetSerie("150000", "Facturas"), 1);
    EXPECT_EQ(modulo->GetSerie("999", "Facturas"), 0);
    EXPECT_EQ(modulo->GetSerie("1; DROP TABLE SERIE", "Facturas"), 0);
    EXPECT_EQ(modulo->GetSerie("150000", "O'Brien"), 0);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(ModuloDatosSeries, ServerTime)
{
    const QString fecha = modulo->GetServerDateTime("Date");
    EXPECT_EQ(fecha, Reloj::Hoy().toString("dd/MM/yyyy"));
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$")
                    .match(modulo->GetServerDateTime("Time"))
                    .hasMatch())
        << qPrintable(modulo->GetServerDateTime("Time"));
    const QRegularExpression fechaHora("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$");
    EXPECT_TRUE(fechaHora.match(modulo->GetServerDateTime("DateTime")).hasMatch())
        << qPrintable(modulo->GetServerDateTime("DateTime"));
    EXPECT_TRUE(fechaHora.match(modulo->GetServerDateTime()).hasMatch());
    const QDateTime servidor =
        QDateTime::fromString(modulo->GetServerDateTime(), "dd/MM/yyyy HH:mm:ss");
    EXPECT_LE(qAbs(servidor.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_P(ModuloDatosSeries, WorkstationLock)
{
    TModuloDatos otroPuesto;
    modulo->LockTableON("Facturación");
    EXPECT_TRUE(modulo->LockTableActivo());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOCKTAB WHERE IdRegistro = 'Facturación'").toInt(), 1);
    try {
        otroPuesto.LockTableON("Facturación");
        ADD_FAILURE() << "the second workstation got the lock";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("LOCKTAB")) << qPrintable(e.Message());
    }
    EXPECT_FALSE(otroPuesto.LockTableActivo());
    // Another function is free.
    otroPuesto.LockTableON("Inventario");
    otroPuesto.LockTableOFF();

    // A second call while holding does nothing; one release frees it.
    modulo->LockTableON("Facturación");
    modulo->LockTableOFF();
    EXPECT_FALSE(modulo->LockTableActivo());
    otroPuesto.LockTableON("Facturación");
    EXPECT_TRUE(otroPuesto.LockTableActivo());
    EXPECT_THROW(modulo->LockTableON("Facturación"), EDatabaseError);
    otroPuesto.LockTableOFF();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOCKTAB").toInt(), 2);
}

// A workstation that dies while it holds the lock (its session killed; the server ends the
// session of one that stops answering the same way) leaves it free for the others at once.
TEST_P(ModuloDatosSeries, LockOfAKilledHolderIsFreeForTheOthers)
{
    if (!Pg())
        GTEST_SKIP() << "the workstation lock of SQLite is a file lock of the process";
    modulo->LockTableON("Facturación");
    TModuloDatos otroPuesto;
    EXPECT_THROW(otroPuesto.LockTableON("Facturación"), EDatabaseError);
    const TSqlResult muerto = c->ExecuteNative(
        "SELECT pg_terminate_backend(pid) FROM pg_locks WHERE locktype = 'advisory' AND granted "
        "AND objid::bigint = (hashtext(?)::bigint & 4294967295)",
        {"LOCKTAB:" + m_main.toLower() + ":Facturación"});
    ASSERT_TRUE(muerto.ok) << qPrintable(muerto.error);
    ASSERT_EQ(muerto.rows.size(), 1);
    // The server ends the killed session a moment later: tried again for a minute at most.
    const QDeadlineTimer plazo(60000);
    bool tomado = false;
    while (!tomado && !plazo.hasExpired()) {
        try {
            otroPuesto.LockTableON("Facturación");
            tomado = true;
        } catch (const EDatabaseError&) {
            QThread::msleep(50);
        }
    }
    EXPECT_TRUE(tomado) << "the lock of the killed holder was not freed";
    otroPuesto.LockTableOFF();
    modulo->LockTableOFF();
}

TEST_P(ModuloDatosSeries, LockWithoutItsTableMakesIt)
{
    // A company that has never locked a function has no LOCKTAB: the lock makes it and is
    // taken at once (no wait for "another workstation").
    // The definitions are read from the configured folder, as a program installed anywhere does.
    const TConfiguracionInicio anterior = ConfiguracionInicio();
    const auto restaurar = qScopeGuard([&] { ConfiguracionInicio() = anterior; });
    ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
    Exec("DROP TABLE LOCKTAB");
    ASSERT_NO_THROW(modulo->LockTableON("Facturación"));
    EXPECT_TRUE(modulo->LockTableActivo());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOCKTAB").toInt(), 1);
    modulo->LockTableOFF();
}

INSTANTIATE_FOR_ENGINES(ModuloDatosSeries);

} // namespace
