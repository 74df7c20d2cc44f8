// The material-part entry over real databases: the components an order offers, the checks of a
// line, its "SOF" or "EDE" movement, the edit that replaces it, the deletion, and writes broken
// at each step leaving the line and the stock as they were.
#include "production/OrdenesFixture.h"

#include "production/masters/PartesMateriales.h"

#include <stdexcept>

namespace
{

// Writes, edits, deletes and copies material lines through TPartesMateriales and checks the line
// table and the stock movements together. Each test starts with order 1, whose component P uses M1
// and gives back RES as waste at operation 20, while M2 exists but is outside the structure.
// Grabar with true adds a line and with false replaces one; both write the numbers they assign
// back into the line passed, and a later edit or deletion relies on them. Estado puts both tables
// into one string, so a single comparison shows whether a write was complete or left no trace.
class PartesMateriales : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        // The base set-up can skip or fail and still return here, and then there is no database to
        // fill.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* a : {"M1", "M2", "RES"})
            Articulo(QString::fromLatin1(a));
        Op({.secuencia = 10, .operacion = 10});
        Op({.secuencia = 20, .operacion = 20});
        // Both materials hang from operation 20; "Desperdicio" is what makes RES come back into
        // stock instead of going out.
        Comp(1, "P", 1, "M1", 2, 20);
        Comp(1, "P", 2, "RES", 1, 20, "Desperdicio");
        servicio = std::make_unique<TPartesMateriales>(sesion->Database, *produccion);
    }
    void TearDown() override
    {
        // The service was built on the fixture's session and production objects, so it goes before
        // the base class takes them down.
        servicio.reset();
        OrdenesTest::TearDown();
    }
    // Operation 0 stands for none chosen; the line is then stored with operation 10, the first of
    // the order.
    static TLineaParteMaterial Linea(const QString& material, double cantidad, double precio = 0,
                                     double importe = 0, int operacion = 0)
    {
        TLineaParteMaterial l;
        l.NumeroOrden = 1;
        l.CodigoComponente = "P";
        l.Fecha = Dia(4);
        l.CodigoMaterial = material;
        // A line with a material leaves its text empty and is stored with the article's own; one
        // without a material has nothing to take it from and must bring its text.
        l.Descripcion = material.isEmpty() ? "Transporte" : "";
        l.Cantidad = cantidad;
        l.Precio = precio;
        l.Importe = importe;
        l.NumeroOperacion = operacion;
        return l;
    }
    // The lines and the movements as they stand.
    QString Estado()
    {
        // Columns are joined by commas and rows by semicolons, lines before the bar and movements
        // after it, so two empty tables read "|". Both queries are ordered to make the string
        // repeatable.
        return Filas("SELECT Linea, CodigoMaterial, Descripcion, Cantidad, Precio, Importe, NumeroMovimiento, "
                     "NumeroOperacion FROM PARTMAT ORDER BY Linea") +
               "|" +
               Filas("SELECT Numero, CodigoArticulo, TipoMovimiento, Cantidad, NumeroDocumento, LineaDocumento "
                     "FROM MOVIMTO ORDER BY Numero");
    }
    std::unique_ptr<TPartesMateriales> servicio;
};

TEST_P(PartesMateriales, ComponentsOfAnOrder)
{
    // M1 and RES are in the structure too, but as materials of P they aren't offered as
    // components; S is, once added as "Conjunto".
    EXPECT_EQ(servicio->ComponentesOrden(1), QStringList({"P"}));
    Articulo("S");
    Comp(1, "P", 3, "S", 1, 10, "Conjunto");
    EXPECT_EQ(servicio->ComponentesOrden(1), QStringList({"P", "S"}));
    EXPECT_TRUE(servicio->ComponentesOrden(99).isEmpty());
}

TEST_P(PartesMateriales, LinesWriteTheirMovement)
{
    struct Caso {
        const char* nombre;
        TLineaParteMaterial linea;
        const char* esperado;
    };
    const Caso casos[] = {
        // In the structure at operation 20 (sequence 20): an issue to the order.
        {"pieza", Linea("M1", 3, 0, 0, 20), "1,M1,M1,3,0,0,1,20|1,M1,SOF,3,1,20"},
        // Waste comes back in.
        {"desperdicio", Linea("RES", 2), "1,RES,RES,2,0,0,1,10|1,RES,EDE,2,1,10"},
        // No material: no movement, the amount from quantity and price...
        {"sin material", Linea("", 4, 2.5, 99), "1,,Transporte,4,2.5,10,0,10|"},
        // ...unless the price is 0 and an amount was typed.
        {"importe tecleado", Linea("", 4, 0, 7), "1,,Transporte,4,0,7,0,10|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("DELETE FROM PARTMAT");
        Ejecutar("DELETE FROM MOVIMTO");
        // A copy, because the cases are const and Grabar writes the line number into what it is
        // given.
        TLineaParteMaterial l = c.linea;
        ASSERT_TRUE(servicio->Grabar(l, true)) << qPrintable(Mostrados());
        EXPECT_EQ(Estado(), c.esperado);
        EXPECT_EQ(l.Linea, 1);
    }
}

TEST_P(PartesMateriales, MaterialOutsideTheStructureOnlyAfterYes)
{
    TLineaParteMaterial l = Linea("M2", 1);
    // The answer is queued before the call that asks for it.
    sink.Script({"NO"});
    EXPECT_FALSE(servicio->Grabar(l, true));
    EXPECT_EQ(Mostrados("C"), "¡ Este material no está en la estructura definida en la orden ! ¿ Desea continuar ?");
    // A refusal leaves neither line nor movement.
    EXPECT_EQ(Estado(), "|");
    sink.Script({"SI"});
    EXPECT_TRUE(servicio->Grabar(l, true));
    EXPECT_EQ(Estado(), "1,M2,M2,1,0,0,1,10|1,M2,SOF,1,1,10");
    TLineaParteMaterial x = Linea("NOEXISTE", 1);
    // A code that isn't an article is refused outright, while one merely outside the structure can
    // be accepted.
    EXPECT_FALSE(servicio->Grabar(x, true));
    EXPECT_TRUE(Mostrados().contains("¡ No existe el material !"));
}

TEST_P(PartesMateriales, EditReplacesTheMovementAndDeleteRemovesIt)
{
    TLineaParteMaterial a = Linea("M1", 3);
    TLineaParteMaterial b = Linea("RES", 1);
    ASSERT_TRUE(servicio->Grabar(a, true));
    ASSERT_TRUE(servicio->Grabar(b, true));
    EXPECT_EQ(b.Linea, 2);
    a.Cantidad = 5;
    ASSERT_TRUE(servicio->Grabar(a, false));
    // The edit doesn't change movement 1 but removes it and writes number 3, after the 2 held by
    // b. The new number is put back into a, which the deletion below needs.
    EXPECT_EQ(a.NumeroMovimiento, 3);
    EXPECT_EQ(Estado(), "1,M1,M1,5,0,0,3,10;2,RES,RES,1,0,0,2,10|2,RES,EDE,1,1,10;3,M1,SOF,5,1,10");
    EXPECT_EQ(servicio->Lineas(1, "P").size(), 2);
    ASSERT_TRUE(servicio->Eliminar(a));
    EXPECT_EQ(Estado(), "2,RES,RES,1,0,0,2,10|2,RES,EDE,1,1,10");
    // The only movement replaced still gets a number of its own.
    b.Cantidad = 4;
    // Movement 2 is the only one left when it is replaced, and its successor is 3: the number
    // isn't taken from an already emptied table.
    ASSERT_TRUE(servicio->Grabar(b, false));
    EXPECT_EQ(Estado(), "2,RES,RES,4,0,0,3,10|3,RES,EDE,4,1,10");
    // A line without a material goes without touching the stock.
    TLineaParteMaterial c = Linea("", 1, 1);
    ASSERT_TRUE(servicio->Grabar(c, true));
    EXPECT_EQ(c.Linea, 3);
    ASSERT_TRUE(servicio->Eliminar(c));
    EXPECT_EQ(Estado(), "2,RES,RES,4,0,0,3,10|3,RES,EDE,4,1,10");
}

TEST_P(PartesMateriales, AWriteBrokenAtAnyStepChangesNothing)
{
    TLineaParteMaterial a = Linea("M1", 3);
    ASSERT_TRUE(servicio->Grabar(a, true));
    const QString antes = Estado();
    // The hook is called with the name of the step about to run. All three steps are met when
    // adding, editing and deleting, so each of the three calls must fail whichever one breaks.
    for (const char* paso : {"Movimiento", "Linea", "Revalorizacion"}) {
        SCOPED_TRACE(paso);
        servicio->AntesDePaso = [&](const QString& p) {
            if (p == QLatin1String(paso))
                throw std::runtime_error("roto");
        };
        TLineaParteMaterial nueva = Linea("M1", 1);
        EXPECT_FALSE(servicio->Grabar(nueva, true));
        // The edit works on a copy, so a keeps its quantity and movement number for the deletion
        // and for the next round.
        TLineaParteMaterial editada = a;
        editada.Cantidad = 9;
        EXPECT_FALSE(servicio->Grabar(editada, false));
        // Drops the messages of the two failed writes, so the comparison sees only the deletion's.
        sink.Clear();
        EXPECT_FALSE(servicio->Eliminar(a));
        EXPECT_EQ(Mostrados(), "No se ha eliminado el movimiento asociado al parte: 1/P/04/03/2026/M1");
        EXPECT_EQ(Estado(), antes);
    }
}

// The lines given go to the other company without their movements; a line there with a movement
// of its own stays; a fault half-way leaves the other company as it was.
TEST_P(PartesMateriales, LinesCopiedToAnotherCompanyWithoutTheirMovements)
{
    const QString otra = EmpresaDestinoCopia({"PARTMAT"}) + ".dbo.PARTMAT";
    const auto linea = [&](const QString& tabla, int orden, const QString& componente, int numero, double cantidad,
                           int movimiento) {
        // A table name can't be a bound value, so it is joined to the text; the same insert then
        // serves both companies.
        Ejecutar("INSERT INTO " + tabla + " (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad, "
                 "NumeroMovimiento, Hora) VALUES (?, ?, ?, 'M1', ?, ?, ?)",
                 {orden, componente, numero, cantidad, movimiento, Dia(4)});
    };
    linea("PARTMAT", 1, "P", 1, 3, 11);
    linea("PARTMAT", 1, "P", 2, 5, 12);
    linea("PARTMAT", 1, "P'Q", 1, 6, 13);
    linea("PARTMAT", 2, "P", 1, 7, 14);
    // Movement 40 protects this line from being replaced; the next one has movement 0 and may be
    // overwritten.
    linea(otra, 1, "P", 2, 1, 40);
    linea(otra, 2, "P", 1, 9, 0);
    // Only the three key fields are filled, since the condition is built from them.
    const auto clave = [](int orden, const QString& componente, int numero) {
        TLineaParteMaterial l;
        l.NumeroOrden = orden;
        l.CodigoComponente = componente;
        l.Linea = numero;
        return l;
    };
    // Every line but (1, P, 1); the quote of a component stays in its value.
    const QList<TLineaParteMaterial> lineas = {clave(1, "P", 2), clave(1, "P'Q", 1), clave(2, "P", 1)};
    // One group for each order and component, with its line numbers in IN; the quote in P'Q is
    // doubled inside the literal.
    EXPECT_EQ(TPartesMateriales::CondicionLineas(lineas),
              "(NumeroOrden = 1 AND CodigoComponente = 'P' AND Linea IN (2)) OR "
              "(NumeroOrden = 1 AND CodigoComponente = 'P''Q' AND Linea IN (1)) OR "
              "(NumeroOrden = 2 AND CodigoComponente = 'P' AND Linea IN (1))");
    const auto destino = [&] {
        return Filas("SELECT NumeroOrden, CodigoComponente, Linea, Cantidad, NumeroMovimiento FROM " + otra +
                     " ORDER BY NumeroOrden, CodigoComponente, Linea");
    };
    const QString antes = destino();

    int pasos = 0;
    servicio->AntesDePaso = [&](const QString& Paso) {
        // Breaks at the second copy, when the first has already gone through, so an unchanged
        // destination proves that the first was undone.
        if (Paso == QLatin1String("Copia") && ++pasos == 2)
            throw std::runtime_error("averia");
    };
    EXPECT_FALSE(servicio->CopiarAOtraEmpresa(otra, lineas, "Agregar/Sustituir"));
    EXPECT_EQ(destino(), antes);
    servicio->AntesDePaso = {};
    // An unknown way of copying and an empty list are both refused without touching the
    // destination.
    EXPECT_FALSE(servicio->CopiarAOtraEmpresa(otra, lineas, "Borrar"));
    EXPECT_FALSE(servicio->CopiarAOtraEmpresa(otra, {}, "Agregar"));
    EXPECT_EQ(destino(), antes);

    ASSERT_TRUE(servicio->CopiarAOtraEmpresa(otra, lineas, "Agregar/Sustituir"));
    // Line (1, P, 2) keeps its 1 and movement 40, P'Q is added with movement 0, and the 9 of order
    // 2 becomes 7. Line (1, P, 1) wasn't asked for and isn't there.
    EXPECT_EQ(destino(), "1,P,2,1,40;1,P'Q,1,6,0;2,P,1,7,0");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + " WHERE Hora IS NOT NULL").toInt(), 3);
    // 11 + 12 + 13 + 14 = 50: the lines of origin keep their movements.
    EXPECT_EQ(Filas("SELECT SUM(NumeroMovimiento) FROM PARTMAT"), "50");
}

INSTANTIATE_FOR_ENGINES(PartesMateriales);

} // namespace
