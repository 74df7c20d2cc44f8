// Master/detail links driven by the keyed table's data source.
#include "TXOQTableTestSupport.h"
#include "core/data/components/TXOQDataSource.h"
#include "platform/db/dataset/DatabaseError.h"

class TXOQDataSourceTest : public TTablaPrueba
{
protected:
    void SetUp() override
    {
        TTablaPrueba::SetUp();
        if (IsSkipped())
            return;
        CrearTabla("CAB", {"Numero int", "Cliente varchar(10)"}, {"Numero"});
        CrearTabla("LIN", {"Numero int", "Linea int", "Articulo varchar(10)"}, {"Numero", "Linea"});
        for (int n = 1; n <= 3; ++n) {
            Ejecutar(QString("INSERT INTO CAB (Numero, Cliente) VALUES (%1, 'C%1')").arg(n));
            for (int l = 1; l <= n; ++l)
                Ejecutar(QString("INSERT INTO LIN (Numero, Linea, Articulo) VALUES (%1, %2, 'A')")
                             .arg(n)
                             .arg(l));
        }
        m_form = new QObject(m_marco.get());
        cab = NuevaTabla("CAB", m_form);
        fuente = new TXOQDataSource(m_form);
        fuente->setObjectName("DataSource1");
        fuente->SetTabla(cab);
        lin = NuevaTabla("LIN", m_form);
        lin->setObjectName("Lineas");
        lin->SetMasterFields("Numero");
        lin->SetMasterSource(fuente);
    }
    QObject* m_form = nullptr;
    TXOQTable* cab = nullptr;
    TXOQTable* lin = nullptr;
    TXOQDataSource* fuente = nullptr;
};

TEST_P(TXOQDataSourceTest, DetailFollowsItsMasterAndWaitsWhileItIsClosed)
{
    lin->Open();
    EXPECT_FALSE(lin->Active()) << "master closed";
    cab->Open();
    ASSERT_TRUE(lin->Active());
    EXPECT_EQ(lin->RecordCount(), 1);
    EXPECT_EQ(lin->NumRegistrosBloque, "100 PERCENT");
    cab->Next();
    EXPECT_EQ(lin->RecordCount(), 2);
    cab->Last();
    EXPECT_EQ(lin->RecordCount(), 3);
    EXPECT_EQ(lin->Range, "(Numero = '3')");
    lin->Append();
    EXPECT_EQ(lin->FieldByName("Numero")->AsInteger(), 3) << "master key copied";
    lin->Cancel();
}

TEST_P(TXOQDataSourceTest, OnlyLinkingFieldChangesRereadDetails)
{
    cab->Open();
    cab->Edit();
    const qint64 antes = lin->Conexion()->StatementCount();
    cab->FieldByName("Cliente")->SetAsString("OTRO");
    EXPECT_EQ(lin->Conexion()->StatementCount(), antes);
    cab->FieldByName("Numero")->SetAsInteger(2);
    EXPECT_GT(lin->Conexion()->StatementCount(), antes);
    EXPECT_EQ(lin->RecordCount(), 2) << lin->Range.toStdString() << " / "
                                     << lin->Conexion()->LastStatement().toStdString();
    cab->Cancel();
}

TEST_P(TXOQDataSourceTest, TooManyMasterFieldsIsReported)
{
    lin->SetMasterFields("A;B;C;D;E;F;G");
    cab->Open();
    bool visto = false;
    for (const auto& e : m_mensajes.Shown())
        visto = visto || e.text.contains("excesivo (>6) en Lineas");
    EXPECT_TRUE(visto);
}

TEST_P(TXOQDataSourceTest, FormStateHandlerSilentWhileRangeApplies)
{
    int llamadas = 0;
    TXOQDataSource otra(m_form);
    otra.OnStateChange = [&](TDataSource*) { ++llamadas; };
    otra.Loaded();
    otra.AplicandoSetRange = true;
    otra.SetTabla(cab);
    EXPECT_EQ(llamadas, 0);
    otra.AplicandoSetRange = false;
    cab->Open();
    EXPECT_GT(llamadas, 0);
}


// A master with no row has no details: the detail reads none, and no statement compares its
// key with a value the master does not have (no "= ''", no "= '0'").
TEST_P(TXOQDataSourceTest, MasterWithoutRowsGivesNoDetailRowsAndNoMissingValue)
{
    Ejecutar("DELETE FROM CAB");
    cab->Open();
    ASSERT_TRUE(lin->Active());
    EXPECT_TRUE(lin->IsEmpty());
    EXPECT_EQ(lin->Range, "1=2");
    EXPECT_FALSE(lin->Conexion()->LastStatement().contains("Numero ="))
        << lin->Conexion()->LastStatement().toStdString();
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
    // A new master row takes its details as soon as it has its key.
    cab->Append();
    EXPECT_EQ(lin->Range, "1=2") << "no key yet";
    cab->FieldByName("Numero")->SetAsInteger(1);
    EXPECT_EQ(lin->Range, "(Numero = '1')");
    EXPECT_EQ(lin->RecordCount(), 1);
    cab->Cancel();
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

// A detail whose table does not exist runs nothing while its master moves: its range waits
// for its own opening, which raises the missing table (for the caller that creates it).
TEST_P(TXOQDataSourceTest, DetailOverAMissingTableWaitsForItsOpening)
{
    TXOQTable* falta = NuevaTabla("NOEXISTE", m_form);
    falta->setObjectName("Ausente");
    falta->SetMasterFields("Numero");
    falta->SetMasterSource(fuente);
    cab->Open();
    cab->Next();
    cab->Last();
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
    EXPECT_TRUE(falta->Range.isEmpty()) << falta->Range.toStdString();
    EXPECT_FALSE(falta->Active());
    EXPECT_EQ(lin->RecordCount(), 3) << "the other details still follow";
    try {
        falta->Open();
        ADD_FAILURE() << "opened a missing table";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("El nombre de objeto 'NOEXISTE' no es válido"))
            << e.Message().toStdString();
    }
    // Once the table exists the waiting range is the one the detail opens with.
    CrearTabla("NOEXISTE", {"Numero int", "Linea int"}, {"Numero", "Linea"});
    Ejecutar("INSERT INTO NOEXISTE (Numero, Linea) VALUES (3, 1), (2, 1)");
    falta->Close();
    falta->Open();
    ASSERT_TRUE(falta->Active());
    EXPECT_EQ(falta->Range, "(Numero = '3')");
    EXPECT_EQ(falta->RecordCount(), 1);
}

// A detail that was read and then cannot be says so once, not at every move of its master.
TEST_P(TXOQDataSourceTest, DetailThatCannotBeReadReportsOnce)
{
    cab->Open();
    ASSERT_TRUE(lin->Active());
    Ejecutar("DROP TABLE LIN");
    cab->Next();
    cab->Next();
    cab->First();
    int avisos = 0;
    for (const auto& e : m_mensajes.Shown())
        avisos += e.text.contains("Error aplicando SetRange (Master/Detail) en Lineas") ? 1 : 0;
    EXPECT_EQ(avisos, 1);
}

INSTANCIAR_MOTORES(TXOQDataSourceTest);
