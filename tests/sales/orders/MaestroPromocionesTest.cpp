// The rules of the promotions master on both engines: a new promotion's values, the checks and
// names of its gift article and employee in charge, and the filter memos as the editor's lines
// are stored.
#include "PedidosFixture.h"

#include "sales/orders/MaestroPromociones.h"

// Checks the promotions rules in two ways. The TEST_P cases run on a database where SetUp seeds
// one article and one employee, and they query it through the shared `reglas` object. The plain
// TEST cases call only static functions, so they need neither the fixture nor an engine.
class MaestroPromocionesTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // tested here before the inserts run.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("OPERARIO");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('REG', 'Taza de regalo')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (7, 'Ana Ruiz')");
        reglas = std::make_unique<TMaestroPromociones>(Empresa());
    }
    void TearDown() override
    {
        // The rules were built on the Empresa() connection, so they go before the base fixture is
        // torn down.
        reglas.reset();
        PedidosTest::TearDown();
    }
    std::unique_ptr<TMaestroPromociones> reglas;
};

TEST_P(MaestroPromocionesTest, NewPromotionTakesTheDefaultsAndTheBaseCurrency)
{
    // Changed after `reglas` was built, so the 3 expected below also shows that the currency is
    // not fixed at construction.
    Ejecutar("UPDATE PARAGENE SET CodigoMonedaBase = 3");
    const QVariantMap v = reglas->ValoresNuevaFila(QDate(2026, 5, 4));
    EXPECT_EQ(v.value("Tipo").toString(), "Lineal");
    EXPECT_EQ(v.value("Situacion").toString(), "Activa");
    EXPECT_EQ(v.value("Comportamiento").toString(), "NoAcumulable");
    EXPECT_EQ(v.value("CodigoMoneda").toInt(), 3);
    EXPECT_EQ(v.value("FechaInicio").toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
    EXPECT_EQ(v.value("Origen").toString(), "ERP");
}

TEST_P(MaestroPromocionesTest, GiftArticleAndEmployeeMustExist)
{
    struct Caso
    {
        QString articulo;
        qint64 responsable;
        QString motivoArticulo, motivoResponsable, descripcion, nombre;
    };
    // An empty article or employee 0 means none was chosen: no complaint and no name. Blanks
    // around a code are ignored, so " REG " finds REG.
    const QList<Caso> casos = {
        {"", 0, "", "", "", ""},
        {"REG", 7, "", "", "Taza de regalo", "Ana Ruiz"},
        {" REG ", 7, "", "", "Taza de regalo", "Ana Ruiz"},
        {"NOHAY", 8, "¡No existe el Artículo NOHAY!", "¡No existe el Responsable 8!", "", ""},
        // A code holding quotes is only a value.
        {"X' OR '1'='1", 0, "¡No existe el Artículo X' OR '1'='1!", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.articulo));
        EXPECT_EQ(reglas->ComprobarArticuloRegalo(c.articulo), c.motivoArticulo);
        EXPECT_EQ(reglas->ComprobarResponsable(c.responsable), c.motivoResponsable);
        EXPECT_EQ(reglas->DescripcionArticuloRegalo(c.articulo), c.descripcion);
        EXPECT_EQ(reglas->NombreResponsable(c.responsable), c.nombre);
    }
}

TEST(MaestroPromociones, FilterKeyListAndStoredLines)
{
    // Each CRLF-separated key becomes one line, prefixed with CLIENTE for Objetivos or ARTICULO
    // for Objetos. Codigo= comes first and no line break ends the text.
    EXPECT_EQ(TMaestroPromociones::PlantillaFiltro(TFiltroMaestroPromocion::Objetivos, "ZONA\r\nSECTOR"),
              "Codigo=\r\n(GA)CLIENTE.ZONA=\r\n(GA)CLIENTE.SECTOR=");
    EXPECT_EQ(TMaestroPromociones::PlantillaFiltro(TFiltroMaestroPromocion::Objetos, "FAMILIA"),
              "Codigo=\r\n(GA)ARTICULO.FAMILIA=");
    EXPECT_EQ(TMaestroPromociones::PlantillaFiltro(TFiltroMaestroPromocion::Objetos, ""), "Codigo=");
    // Each pair is the edited text and what is stored. Lines without a value are dropped and the
    // rest are joined by CRLF with none at the end, so an untouched template is stored as empty.
    const QList<std::pair<QString, QString>> casos = {
        {"", ""},
        {"Codigo=\r\n(GA)CLIENTE.ZONA=\r\n", ""},
        {"Codigo=1..5\r\n(GA)CLIENTE.ZONA=\r\n", "Codigo=1..5"},
        {"Codigo=A,B\r\n(GA)ARTICULO.FAMILIA=F1..F3\r\n", "Codigo=A,B\r\n(GA)ARTICULO.FAMILIA=F1..F3"},
        // A key the editor does not list stays; a value of blanks is empty.
        {"Codigo=  \r\nOtra=x\r\n\r\n", "Otra=x"},
    };
    for (const auto& [editado, guardado] : casos)
        EXPECT_EQ(TMaestroPromociones::LimpiarFiltro(editado), guardado) << qPrintable(editado);
}

TEST(MaestroPromociones, OnlyBackOfficePromotionsAreLocked)
{
    EXPECT_TRUE(TMaestroPromociones::EsBackOffice("BackOffice"));
    EXPECT_FALSE(TMaestroPromociones::EsBackOffice("ERP"));
    EXPECT_FALSE(TMaestroPromociones::EsBackOffice(""));
    EXPECT_FALSE(TMaestroPromociones::CamposBloqueadosBackOffice().contains("EsPrecioNeto"));
    // Pins the size of the locked list: adding or removing a field means updating this number.
    EXPECT_EQ(TMaestroPromociones::CamposBloqueadosBackOffice().size(), 17);
}

INSTANTIATE_FOR_ENGINES(MaestroPromocionesTest);
