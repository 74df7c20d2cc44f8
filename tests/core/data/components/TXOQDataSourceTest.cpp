// Master/detail links driven by the keyed table's data source.
#include "TXOQTableTestSupport.h"
#include "core/data/components/TXOQDataSource.h"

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

INSTANCIAR_MOTORES(TXOQDataSourceTest);
