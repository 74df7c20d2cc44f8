// The bank entities window driven as real widgets on both engines: an entity-branch pair that
// exists is refused when the branch column is left, before any save; the codes of a saved row
// take no input while names and town do; deleting asks and an empty grid deletes nothing; the
// window is registered for the menu.
#include "accounting/ContabilidadFixture.h"

#include "accounting/windows/RegistroVentanasContabilidad.h"
#include "accounting/windows/TfEFECENTI.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"

#include <QApplication>
#include <QTest>

namespace
{

// Each test starts from a single saved row, 2100/0001, and a window already on screen. The tests
// put values into the window's table, call its handlers directly, and then compare two outcomes:
// the last message caught by the sink and the rows that a query finds in ENTIDAD. The sink keeps
// its messages until it is cleared, so a test that expects silence clears it first.
class VentanaEntidades : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        // The base SetUp can skip or fail, and its return ends only that call; without this check
        // the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("ENTIDAD");
        Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad, NombreSucursal, Poblacion) "
                 "VALUES ('2100', '0001', 'Caja Uno', 'Central', 'Bilbao')");
        w = std::make_unique<TfEFECENTI>();
        w->show();
        // Delivers the pending show events, so that the grid can take focus and keys in the tests.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. After an early return from SetUp
        // the pointer is null and reset does nothing.
        w.reset();
        ContabilidadTest::TearDown();
    }
    // Writes to the table's field and not through the grid, so tests call SalirColumna themselves
    // to leave a column.
    void Poner(const char* campo, const QVariant& valor) { w->Table1->FieldByName(campo)->SetValue(valor); }
    QString Ultimo() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
    std::unique_ptr<TfEFECENTI> w;
};

TEST_P(VentanaEntidades, UnParQueExisteSeRechazaAlSalirDeLaSucursal)
{
    EXPECT_EQ(w->Caption(), "Maestro de Entidades Bancarias y Sucursales");
    QStringList titulos;
    for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
        titulos << w->DBGrid1->Columns[i]->Title.Caption;
    EXPECT_EQ(titulos.join('|'), "C.Entidad|C.Sucursal|Nombre Entidad|Nombre Sucursal|Población");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    Poner("CodigoEntidad", "2100");
    EXPECT_TRUE(w->SalirColumna(0)); // the entity alone is no key
    // The order matters: the free code 0002 comes last and stays in the pending row, which is
    // completed and saved below. The count remains 1 in both cases because leaving a column writes
    // nothing.
    const struct { const char* sucursal; bool sale; const char* mensaje; } casos[] = {
        {"0001", false, "¡ Ya existe el registro !"}, {"0002", true, ""}};
    for (const auto& c : casos) {
        sink.Clear();
        Poner("CodigoSucursal", c.sucursal);
        EXPECT_EQ(w->SalirColumna(1), c.sale) << c.sucursal;
        EXPECT_EQ(Ultimo(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM ENTIDAD"), "1");
    }
    Poner("NombreEntidad", "Caja Uno");
    Poner("NombreSucursal", "Deusto");
    Poner("Poblacion", "Bilbao");
    EXPECT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Filas("SELECT CodigoEntidad, CodigoSucursal, NombreSucursal FROM ENTIDAD ORDER BY CodigoSucursal"),
              "2100,0001,Central\n2100,0002,Deusto");
}

TEST_P(VentanaEntidades, LaClaveNoSeModificaYElRestoSi)
{
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 1));
    QTest::keyClicks(w->DBGrid1, "9");
    EXPECT_EQ(Ultimo(), "¡ No se puede modificar la clave del registro !");
    sink.Clear();
    // Column 4 is Población, the last of the titles, outside the key.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 4));
    w->Table1->Edit();
    Poner("Poblacion", "Getxo");
    w->pbConformeClick();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Ultimo());
    EXPECT_EQ(Filas("SELECT CodigoEntidad, CodigoSucursal, Poblacion FROM ENTIDAD"), "2100,0001,Getxo");
}

TEST_P(VentanaEntidades, EliminarPreguntaYUnaRejillaVaciaNoHaceNada)
{
    sink.Script({"NO"});
    w->Eliminar1Click();
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ENTIDAD"), "1");
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Ultimo(), "¿ Está seguro de querer eliminar el registro ?");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ENTIDAD"), "0");
    // Clears the earlier question, so an empty sink proves that the third click did not even ask.
    sink.Clear();
    w->Eliminar1Click();
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(VentanaEntidades, RegistradaParaElMenu)
{
    RegistrarVentanasContabilidad();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfEFECENTI"));
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaEntidades);
