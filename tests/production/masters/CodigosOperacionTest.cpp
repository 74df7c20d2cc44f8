// The operation-code master's rules: the checks of a code's values, the columns the routing
// tools offer, and the update of the routings over a set of codes and the substitution of one
// code by another, each all or nothing.
#include "production/masters/RutaProduccionFixture.h"

#include "production/masters/CodigosOperacion.h"
#include "sales/masters/ServiciosCliente.h"

#include <stdexcept>

namespace
{

// Runs TCodigosOperacion against a seeded database, once for each engine. SetUp fills the code
// master and two routings, a test reads a code with FilaCodigo and hands that row to the object,
// and Operaciones then reads back the whole of OPERCION as one string. Comparing the whole table
// shows the rows that had to stay untouched as well as those written. The object works on the
// session's database, so it is made after the base SetUp and dropped before the base TearDown.
class CodigosOperacion : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
        // asked for here. c then stays null, and TearDown, which still runs, resets a null pointer
        // without effect.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These tables come on top of the base fixture's and must be there before the CUENTA row
        // is inserted below.
        for (const char* t : {"CUENTA", "PARAFACT"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('CNC', 'Torno CNC')");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos')");
        Ejecutar("INSERT INTO GCNTROL (Codigo) VALUES ('G1')");
        Ejecutar("INSERT INTO UTILLAJE (Codigo) VALUES ('T1')");
        Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, Tipo) VALUES ('6000001', 'Trabajos', 'Debe')");
        // The apostrophes are deliberate data: the update test expects this text back unchanged,
        // which a statement with the value pasted between quotes would not give.
        Codigo("A", "Interna", "CNC", "Taladro de 'Juan'", 12.5);
        // CodigoProceso depends on the type: an external code names a supplier (7 in PROVEEDR), an
        // internal one a process centre (CNC in PROCESO).
        Codigo("B", "Externa", "7", "Cincado", 3);
        Codigo("C", "Interna", "CNC", "Pulido", 4);
        // Code A is used in both routings, C in one, and X has no row in CODIGOOP. A write to A
        // must therefore change exactly two operations, and X's must stay as it is in every test.
        Ruta("P", "");
        Ruta("S", "R2");
        Operacion("P", "", 1, "A");
        Operacion("P", "", 2, "C");
        Operacion("S", "R2", 1, "A");
        Operacion("S", "R2", 2, "X");
        c = std::make_unique<TCodigosOperacion>(sesion->Database);
        // The account check is plugged in from outside. The lambda keeps the fixture's pointer, so
        // c must not outlive the fixture.
        c->ExisteCuentaCompras = [this](const QString& cuenta) {
            return ExisteCuenta(Empresa(), cuenta, EmpresaContableParametros(Empresa()));
        };
    }
    void TearDown() override
    {
        c.reset();
        RutaProduccionTest::TearDown();
    }
    void Codigo(const QString& codigo, const QString& tipo, const QString& proceso, const QString& descripcion,
                double precio)
    {
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Tipo, CodigoProceso, Descripcion, Precio, UnidadTiempo) VALUES "
                 "(?, ?, ?, ?, ?, 'Horas')",
                 {codigo, tipo, proceso, descripcion, precio});
    }
    // Gives a code's row as a map. The keys come from the list below and not from the result, so
    // they keep their case even where the engine folds unquoted names, as PostgreSQL does. An
    // unknown code gives the same keys with invalid values.
    QVariantMap FilaCodigo(const QString& codigo)
    {
        // The row as the window holds it: the columns by their defined names.
        const QStringList columnas = {"Codigo", "Tipo", "Descripcion", "CodigoProceso", "Precio", "UnidadTiempo"};
        const TSqlResult r = Empresa().Execute("SELECT " + columnas.join(", ") + " FROM CODIGOOP WHERE Codigo = ?",
                                               {codigo});
        QVariantMap fila;
        // Result column i belongs to columnas[i] because the SELECT was joined from the same list.
        for (int i = 0; i < columnas.size(); ++i)
            fila.insert(columnas[i], r.rows.value(0).value(i));
        return fila;
    }
    // Every routing operation as "article/route/number:code,type,description,price", in key order.
    QString Operaciones()
    {
        // The ORDER BY fixes the order of the text, which the tests compare literally. The empty
        // route of P shows as two slashes, as in "P//1".
        const TSqlResult r = Empresa().Execute(
            "SELECT CodigoArticulo, CodigoRuta, NumeroOperacion, CodigoOperacion, TipoOperacion, Descripcion, Precio "
            "FROM OPERCION ORDER BY CodigoArticulo, CodigoRuta, NumeroOperacion");
        QStringList t;
        for (const auto& f : r.rows)
            t << f[0].toString() + '/' + f[1].toString() + '/' + QString::number(f[2].toInt()) + ':' + f[3].toString() +
                     ',' + f[4].toString() + ',' + f[5].toString() + ',' + QString::number(f[6].toDouble());
        return t.join(" | ");
    }
    std::unique_ptr<TCodigosOperacion> c;
};

TEST_P(CodigosOperacion, ChecksOfACodesValues)
{
    struct Caso
    {
        QVariantMap fila;
        // The column being left. Empty means that the whole row is checked; a column without a
        // check, such as Descripcion, gives no warning.
        QString campo;
        QStringList avisos;
    };
    // One tool code per line. T1 exists, the blank line is passed over and only T9 is reported, by
    // its name.
    const QString utillajes = "T1\r\n\r\nT9";
    const QList<Caso> casos = {
        {{{"Tipo", "Interna"}, {"CodigoProceso", "CNC"}}, {}, {}},
        {{{"Tipo", "Interna"}, {"CodigoProceso", "7"}}, {}, {"¡No existe el Centro de Proceso!"}},
        {{{"Tipo", "Interna"}, {"CodigoProceso", ""}}, {}, {"¡No existe el Centro de Proceso!"}},
        {{{"Tipo", "Externa"}, {"CodigoProceso", "7"}}, {}, {}},
        // A supplier's code is a number: "007" is supplier 7.
        {{{"Tipo", "Externa"}, {"CodigoProceso", "007"}}, {}, {}},
        {{{"Tipo", "Externa"}, {"CodigoProceso", "CNC"}}, {}, {"¡No existe el Proveedor!"}},
        {{{"Tipo", "Interna"}, {"CodigoProceso", "CNC"}, {"CodigoGama", "G9"}}, {}, {"¡No existe la Gama de Control!"}},
        {{{"Tipo", "Interna"}, {"CodigoProceso", "CNC"}, {"CodigoGama", "G1"}}, {}, {}},
        {{{"Tipo", "Interna"}, {"CodigoProceso", "CNC"}, {"CodigoUtillaje", utillajes}}, {}, {"¡No existe el Utillaje T9!"}},
        {{{"Tipo", "Interna"}, {"CodigoProceso", "CNC"}, {"CuentaCompras", "6000009"}}, {},
         {"¡No existe la Cuenta de Compra!"}},
        {{{"Tipo", "Interna"}, {"CodigoProceso", "CNC"}, {"CuentaCompras", "6000001"}}, {}, {}},
        // Every failing check warns, in order.
        {{{"Tipo", "Externa"}, {"CodigoProceso", "X"}, {"CodigoGama", "G9"}, {"CuentaCompras", "1"}}, {},
         {"¡No existe el Proveedor!", "¡No existe la Gama de Control!", "¡No existe la Cuenta de Compra!"}},
        // Leaving a column checks that column alone.
        {{{"Tipo", "Externa"}, {"CodigoProceso", "X"}, {"CodigoGama", "G9"}}, "CodigoGama",
         {"¡No existe la Gama de Control!"}},
        {{{"Tipo", "Externa"}, {"CodigoProceso", "X"}, {"CodigoGama", "G9"}}, "Descripcion", {}},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(c->Comprobar(k.fila, k.campo), k.avisos) << qPrintable(k.fila.value("CodigoProceso").toString());
}

// The comparison is exact, order included. "Codigo Operacion" is not in the list, which is why the
// next test can use it as a name that must be ignored.
TEST_P(CodigosOperacion, ColumnsOfferedAreThoseTheRoutingsHave)
{
    EXPECT_EQ(c->CamposOfrecidos(),
              QStringList({"Descripcion", "Descripcion Ampliada", "Codigo Proceso", "Codigo Gama",
                           "Tiempo Preparacion Prev", "Tiempo Ejecucion Prev", "Unidad Tiempo", "Precio",
                           "Operacion Cronometrada", "Codigo Utillaje", "Texto Aviso", "Tipo"}));
}

TEST_P(CodigosOperacion, UpdateWritesTheChosenColumnsOfTheCodesGiven)
{
    QString error;
    // Only code A is let through (a filter on the window): C's operation keeps its values.
    ASSERT_TRUE(c->ActualizarRutas({FilaCodigo("A")}, {"Descripcion", "Precio"}, error)) << qPrintable(error);
    EXPECT_EQ(Operaciones(), "P//1:A,Interna,Taladro de 'Juan',12.5 | P//2:C,Interna,Op 2,0 | "
                             "S/R2/1:A,Interna,Taladro de 'Juan',12.5 | S/R2/2:X,Interna,Op 2,0");
    // "Tipo" goes into TipoOperacion; a name not offered is never written.
    Ejecutar("UPDATE CODIGOOP SET Tipo = 'Externa' WHERE Codigo = 'C'");
    // A is already Interna, so the only visible change is C's operation turning Externa. The other
    // two names must neither fail the call nor alter a code.
    ASSERT_TRUE(c->ActualizarRutas({FilaCodigo("A"), FilaCodigo("C")}, {"Tipo", "Codigo Operacion", "Codigo"}, error));
    EXPECT_EQ(Operaciones(), "P//1:A,Interna,Taladro de 'Juan',12.5 | P//2:C,Externa,Op 2,0 | "
                             "S/R2/1:A,Interna,Taladro de 'Juan',12.5 | S/R2/2:X,Interna,Op 2,0");
}

TEST_P(CodigosOperacion, NoColumnChosenWritesNothing)
{
    const QString antes = Operaciones();
    QString error;
    EXPECT_TRUE(c->ActualizarRutas({FilaCodigo("A"), FilaCodigo("C")}, {}, error));
    // Starts at -1 so that the 2 expected below can only come from the call.
    int cambiadas = -1;
    EXPECT_TRUE(c->SustituirOperacion("A", FilaCodigo("B"), {}, cambiadas, error));
    // The substitution with no column still puts the new code in place.
    EXPECT_EQ(cambiadas, 2);
    // Descriptions and prices are still those of the seeded operations ("Op 1", 0), so neither
    // call copied a column; only the code went from A to B, on both routings.
    EXPECT_EQ(Operaciones(), "P//1:B,Interna,Op 1,0 | P//2:C,Interna,Op 2,0 | S/R2/1:B,Interna,Op 1,0 | "
                             "S/R2/2:X,Interna,Op 2,0");
    EXPECT_NE(antes, Operaciones());
}

// The old code is given by its name alone and the new one as a row, since the values to copy come
// from it. Both operations of A take B's type, description and price; C and X are not counted.
TEST_P(CodigosOperacion, SubstitutionWritesTheNewCodeAndItsChosenColumns)
{
    int cambiadas = 0;
    QString error;
    ASSERT_TRUE(c->SustituirOperacion("A", FilaCodigo("B"), {"Tipo", "Descripcion", "Precio"}, cambiadas, error))
        << qPrintable(error);
    EXPECT_EQ(cambiadas, 2);
    EXPECT_EQ(Operaciones(), "P//1:B,Externa,Cincado,3 | P//2:C,Interna,Op 2,0 | S/R2/1:B,Externa,Cincado,3 | "
                             "S/R2/2:X,Interna,Op 2,0");
}

TEST_P(CodigosOperacion, AFaultLeavesEveryRoutingAsBefore)
{
    const QString antes = Operaciones();
    // The hook is called by the object in the course of its work. Its exception must not reach the
    // caller: the method returns false with the exception's text in error, and the table reads as
    // before.
    c->PuntoControl = [](const char*) { throw std::runtime_error("disco lleno"); };
    QString error;
    EXPECT_FALSE(c->ActualizarRutas({FilaCodigo("A"), FilaCodigo("C")}, {"Descripcion", "Tipo"}, error));
    EXPECT_TRUE(error.contains("disco lleno")) << qPrintable(error);
    EXPECT_EQ(Operaciones(), antes);
    // The hook is still set, so the substitution fails in the same way and code A must remain on
    // both routings.
    int cambiadas = 0;
    EXPECT_FALSE(c->SustituirOperacion("A", FilaCodigo("B"), {"Precio"}, cambiadas, error));
    EXPECT_EQ(Operaciones(), antes);
}

// The TEST_P cases above take the engine as their parameter, so they run only through this
// instantiation.
INSTANTIATE_FOR_ENGINES(CodigosOperacion);

} // namespace
