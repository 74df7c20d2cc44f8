// The cost simulation of an article's structure: the structure exploded level by level, the
// materials and operations valued, alternatives chosen, totals, and the bounds of the explosion.
#include "production/masters/RutaProduccionFixture.h"

#include "production/masters/SimulacionCostos.h"

namespace
{

// Fixture with a small catalogue in which amounts can be checked by hand: four articles priced 2
// and a work centre at 10 an hour. A test builds the structure below P with Comp and Op, adjusts
// the options in o and runs Simular, which also collects the questions, the warnings and the
// statement count. GoogleTest builds a new fixture object for each test, so changed options do not
// carry over.
class SimulacionCostos : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before anything is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        ParametroProduccion("ActividadStandard", 100);
        // Starting value only; WasteAndDefects switches it, since it changes what the totals
        // contain.
        ParametroProduccion("IncluirDesperdicioEnCoste", "NO");
        for (const char* a : {"P", "C", "D", "E"})
            Articulo(QString::fromLatin1(a));
        // With a flat price of 2, a material amount is twice its quantity: 6 D give 12.
        Ejecutar("UPDATE ARTICULO SET PrecioStandard = 2");
        // The two rates differ on purpose of the checks: expected operation amounts use 10 an
        // hour, so taking the 20 instead would double them and show.
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, Abreviatura, TarifaCTS, TarifaCVS) "
                 "VALUES ('CNC', 'Torno CNC', 'TOR', 10, 20)");
        o.CodigoArticulo = "P";
        o.Unidades = 1;
        o.Actividad = 100;
        o.Precio = TPrecioMaterial::PrecioStandard;
    }
    // Adds one line to an article's structure. The quantity is per unit of the parent, so it
    // multiplies down the levels. The empty CodigoRuta is the one Op writes too, which puts
    // components and operations on the same routing.
    void Comp(const QString& articulo, int secuencia, const QString& componente, double cantidad = 1,
              const QString& tipo = QStringLiteral("Pieza"))
    {
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo, "
                 "CodigoRutaComponente, NumeroOperacion) VALUES (?, '', ?, ?, ?, ?, '', 0)",
                 {articulo, secuencia, componente, cantidad, tipo});
    }
    // An operation of an article's standard routing; Columnas: "Columna=valor" pairs.
    void Op(const QString& articulo, int numero, const QVariantMap& columnas = {})
    {
        // Defaults for an internal operation at the CNC centre, timed in hours. Inserting into the
        // map replaces an existing key, so a column given by the test wins over its default and
        // still appears once in the statement.
        QVariantMap v = {{"TipoOperacion", "Interna"}, {"CodigoProceso", "CNC"}, {"UnidadTiempo", "Horas"},
                         {"Descripcion", "Op " + QString::number(numero)}};
        for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
            v.insert(it.key(), it.value());
        // The three key columns stay outside the map. Passing one of them in columnas would name
        // the column twice in the INSERT.
        QStringList nombres = {"CodigoArticulo", "CodigoRuta", "NumeroOperacion"};
        QVariantList valores = {articulo, "", numero};
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            nombres << it.key();
            valores << it.value();
        }
        // One placeholder per column name; names and values were appended in the same loop, so
        // their positions match.
        Ejecutar("INSERT INTO OPERCION (" + nombres.join(", ") + ") VALUES (" +
                     QStringList(nombres.size(), "?").join(", ") + ")",
                 valores);
    }
    // Builds a new simulator on every call, so parameters or rows changed between two runs are
    // seen by the second. The lists preguntas and avisos belong to the fixture and keep growing
    // until a test clears them.
    TResultadoSimulacion Simular()
    {
        TSimulacionCostos s(sesion->Database, almacen.get(), produccion.get());
        // The answer decides the explosion's course: true abandons it, false lets it go on.
        s.Confirmar = [this](const QString& p) {
            preguntas << p;
            return abortar;
        };
        s.Avisar = [this](const QString& a) { avisos << a; };
        TResultadoSimulacion r = s.Simular(o);
        sentencias = s.Sentencias();
        // Also holds for interrupted runs: being stopped is reported in Interrumpida, not as an
        // error. EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
        return r;
    }
    // The first row that is not a description row of the operation.
    static TFilaSimulacion FilaOp(const TResultadoSimulacion& r, const QString& numero, const QString& alt = {})
    {
        // Article rows carry a Nivel and description rows an empty Observacion, which leaves the
        // operation rows. The article is not compared, so if two articles share an operation
        // number the first one is returned. An empty alt asks for the main operation.
        for (const TFilaSimulacion& f : r.Filas)
            if (f.Nivel.isEmpty() && f.NumeroOperacion == numero && f.OpAlternativa == alt && !f.Observacion.isEmpty())
                return f;
        // The failure is not fatal; an empty row goes back and the caller's own checks continue.
        ADD_FAILURE() << "no row for operation " << numero.toStdString();
        return {};
    }
    static QStringList Textos(const TResultadoSimulacion& r)
    {
        QStringList t;
        // Arbol counts its nodes from 1, while Cantidades is indexed from 0 in the same order:
        // node 5 of the tree has its quantity in Cantidades[4].
        for (int i = 1; i <= r.Arbol.Count(); ++i)
            t << r.Arbol.Texto(i);
        return t;
    }
    TOpcionesSimulacion o;
    QStringList preguntas, avisos;
    bool abortar = false;
    int sentencias = 0;
};

TEST_P(SimulacionCostos, AnArticleWithoutComponentsGivesNoRows)
{
    // An hour at CNC would cost 10 if it were counted. Without components the tree keeps just its
    // root and even P's own operation stays out of rows and totals.
    Op("P", 10, {{"TiempoEjecucionPrev", 1}});
    const TResultadoSimulacion r = Simular();
    EXPECT_EQ(r.Arbol.Count(), 1);
    EXPECT_TRUE(r.Filas.isEmpty());
    EXPECT_EQ(r.Totales.CostoTotal, 0);
    EXPECT_EQ(r.Totales.TiempoEjecucion, 0);
}

TEST_P(SimulacionCostos, TreeTextsLevelsAndRows)
{
    Comp("P", 10, "C", 2, "Conjunto");
    Comp("C", 20, "D", 3);
    Op("C", 10, {{"TiempoEjecucionPrev", 1}});
    // No centre NADA exists in PROCESO, so this operation still gets a row, but with no
    // abbreviation and no amount.
    Op("P", 5, {{"TiempoEjecucionPrev", 1}, {"CodigoProceso", "NADA"}});
    const TResultadoSimulacion r = Simular();
    // An article's operations come before its components, and an operation's text holds its
    // number, padded to three places, and the text of the node it belongs to.
    EXPECT_EQ(Textos(r), QStringList({"P;", "op:  5:P;:", "C;;10", "op: 10:C;;10:", "D;;20"}));
    // Rows: P, its operation (no centre: no description row), C, its operation and description, D.
    QStringList filas;
    for (const TFilaSimulacion& f : r.Filas)
        filas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(f.Linea)
                     .arg(f.Nivel, f.Codigo.trimmed(), f.Observacion, f.CodigoArticulo)
                     .arg(f.Cantidad)
                     .arg(f.Importe);
    // Quantities multiply on the way down: 2 C need 2 × 1 h = 2 h, at 10 an hour 20, and 2 × 3 = 6
    // D at 2 make 12. C itself shows 0, because its cost is in the rows below it. The fifth field
    // is the parent article, not the row's own.
    EXPECT_EQ(filas, QStringList({"1|1|P|Conjunto||1|0", "2|||Ejecucion|P|1|0", "3|.2|C|Componente|P|2|0",
                                  "4||10 / TOR|Ejecucion|C|2|20", "5||||C|0|0", "6|..3|D|Pieza|C|6|12"}));
    EXPECT_EQ(r.Filas[4].Descripcion, "Op 10");
    // 2 under an assembly of 3... 6 per unit of P; materials 12, operations 2 h at 10.
    EXPECT_DOUBLE_EQ(r.Cantidades[4], 6);
    EXPECT_DOUBLE_EQ(r.Totales.CostoMaterial, 12);
    EXPECT_DOUBLE_EQ(r.Totales.CostoTotal, 32);
    // The unit cost is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(r.Totales.CostoUnitario);
    EXPECT_DOUBLE_EQ(*r.Totales.CostoUnitario, 32);
    // Below the top article only assemblies are exploded.
    o.PiezaConjunto = true;
    // C is now a plain piece. It is still listed, being directly under P, but not opened, so its
    // operation 10 and D disappear.
    Ejecutar("UPDATE COMPONEN SET Tipo = 'Pieza' WHERE CodigoArticulo = 'P'");
    EXPECT_EQ(Textos(Simular()), QStringList({"P;", "op:  5:P;:", "C;;10"}));
}

TEST_P(SimulacionCostos, OperationTimes)
{
    Ejecutar("INSERT INTO CODIGOOP (Codigo, UnidadTiempo, TiempoBase, ActividadMaxima, TiempoEjecucionPrev) "
             "VALUES ('H2', 'Horas', 2, 125, 2)");
    // One component is needed, since an article without any yields no rows, not even for its
    // operations.
    Comp("P", 10, "C");
    // The last two fields are the expected results. Execution grows with the units and preparation
    // does not, but both scale with the activity: at 50, 10 × 0.5 h become 10 h and 2 h become 4
    // h. With H2 and 100 asked, 5 h / 0.8 = 6.25 h. A zero rate or activity gives 0 hours instead
    // of a division by zero.
    const struct {
        const char* unidad;
        double ejecucion, preparacion, unidades, actividad;
        const char* codigo;
        double cantidad, tiempoPreparacion;
    } casos[] = {
        {"P/Hora", 30, 0, 60, 100, "", 2, 0},      // 60 pieces at 30 an hour
        {"P/Hora", 30, 1, 60, 200, "", 1, 0.5},    // twice the activity, half the time
        {"P/Hora", 30, 1, 60, 0, "", 0, 0},        // activity 0
        {"P/Hora", 0, 0, 60, 100, "", 0, 0},       // no rate
        {"Horas", 0.5, 0, 10, 100, "H2", 6.25, 0}, // costed at 80, not 100
        {"Horas", 0.5, 2, 10, 50, "H2", 10, 4},    // below the cap: as asked
    };
    for (const auto& c : casos) {
        // The previous case's operation goes first, so that the row found for number 10 is this
        // case's.
        Ejecutar("DELETE FROM OPERCION");
        Op("P", 10, {{"UnidadTiempo", c.unidad}, {"TiempoEjecucionPrev", c.ejecucion},
                     {"TiempoPreparacionPrev", c.preparacion}, {"CodigoOperacion", c.codigo}});
        o.Unidades = c.unidades;
        o.Actividad = c.actividad;
        const TFilaSimulacion f = FilaOp(Simular(), "10");
        EXPECT_DOUBLE_EQ(f.Cantidad, c.cantidad) << c.unidad << " " << c.actividad;
        EXPECT_DOUBLE_EQ(f.TiempoPreparacion, c.tiempoPreparacion) << c.unidad << " " << c.actividad;
        // Preparation and execution are charged at the same rate: the last case costs 10 × (10 +
        // 4) = 140.
        EXPECT_DOUBLE_EQ(f.Importe, 10 * (c.cantidad + c.tiempoPreparacion));
    }
}

TEST_P(SimulacionCostos, ExternalOperations)
{
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dólar', 1.2, 2)");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda) VALUES (7, 'Tratamientos', 1), "
             "(8, 'Exterior', 2)");
    // The base currency's own row does not rate a supplier who works in it.
    Ejecutar("UPDATE MONEDA SET Cambio = 2 WHERE Codigo = 1");
    Comp("P", 10, "C");
    // With a lot size the price is per lot, rounded up: 120 / 50 gives 3 lots, 100 / 50 exactly 2.
    // Lot 0 charges by the piece. Supplier 8 turns 12 into 12 / 1.2 = 10, while supplier 7 keeps
    // 12; dividing by the 2 in its currency's row would give 6.
    const struct {
        const char* proveedor;
        double lote, unidades;
        double cantidad, precio;
        const char* nombre;
    } casos[] = {
        {"7", 50, 120, 3, 12, "Tratamientos"}, // 3 lots
        {"7", 50, 100, 2, 12, "Tratamientos"}, // an exact multiple
        {"7", 0, 100, 100, 12, "Tratamientos"},
        {"8", 0, 10, 10, 10, "Exterior"},      // the own price in the supplier's currency
        {"X", 0, 10, 10, 12, ""},              // no supplier code: its own price
    };
    for (const auto& c : casos) {
        Ejecutar("DELETE FROM OPERCION");
        // In an external operation CodigoProceso holds the supplier's code, not a work centre.
        Op("P", 10, {{"TipoOperacion", "Externa"}, {"CodigoProceso", c.proveedor}, {"CantidadLote", c.lote},
                     {"Precio", 12}});
        o.Unidades = c.unidades;
        const TResultadoSimulacion r = Simular();
        const TFilaSimulacion f = FilaOp(r, "10");
        EXPECT_EQ(f.Codigo, "    10 / EXT");
        EXPECT_EQ(f.EsExterior, "SI");
        EXPECT_EQ(f.Observacion, "Exterior");
        EXPECT_DOUBLE_EQ(f.Cantidad, c.cantidad) << c.proveedor << " " << c.unidades;
        // Compared with a tolerance, because dividing by 1.2 is not exact in binary.
        EXPECT_NEAR(f.Precio, c.precio, 1e-9) << c.proveedor;
        EXPECT_EQ(f.Descripcion, c.nombre);
        EXPECT_NEAR(r.Totales.CostoExterior, c.cantidad * c.precio, 1e-9);
    }
}

TEST_P(SimulacionCostos, WasteAndDefects)
{
    Comp("P", 10, "C", 1, "Conjunto");
    Comp("C", 10, "D", 2);
    Comp("P", 20, "E", 1, "Desperdicio");
    Ejecutar("UPDATE ARTICULO SET PorcentajeDefectuosas = 10 WHERE Codigo IN ('C', 'D')");
    // Defects compound: the assembly's 1.1, times 2, then the component's own 10 %.
    TResultadoSimulacion r = Simular();
    EXPECT_EQ(Textos(r), QStringList({"P;", "C;;10", "D;;10", "E;;20"}));
    EXPECT_NEAR(r.Cantidades[2], 2.42, 1e-12);
    // Stays off for the cases below, so D remains at 2 there and the material at 4.
    o.IncluirDefectuosas = false;
    r = Simular();
    EXPECT_DOUBLE_EQ(r.Cantidades[2], 2);
    // Materials: D 2 × 2; the waste E 1 × 2.
    const struct {
        // The waste amount is 2 in both cases. With NO it is reported apart and the cost stays 4;
        // with SI it is deducted, 4 − 2 = 2.
        const char* enCoste;
        double material, total, desperdicio;
    } casos[] = {{"NO", 4, 4, 2}, {"SI", 2, 2, 2}};
    for (const auto& c : casos) {
        ParametroProduccion("IncluirDesperdicioEnCoste", c.enCoste);
        r = Simular();
        EXPECT_EQ(r.Filas.back().EsDesperdicio, "SI");
        EXPECT_DOUBLE_EQ(r.Totales.CostoMaterial, c.material) << c.enCoste;
        EXPECT_DOUBLE_EQ(r.Totales.CostoTotal, c.total) << c.enCoste;
        EXPECT_DOUBLE_EQ(r.Totales.ImporteDesperdicio, c.desperdicio) << c.enCoste;
    }
}

TEST_P(SimulacionCostos, ChosenAlternativesCountInsteadOfTheMainRow)
{
    Comp("P", 10, "C");
    Op("P", 10, {{"TiempoEjecucionPrev", 1}});
    Ejecutar("INSERT INTO OPERALT (CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, TipoOperacion, CodigoProceso, "
             "TiempoEjecucionPrev, UnidadTiempo, Descripcion) VALUES ('P', '', 10, 1, 'Interna', 'CNC', 3, 'Horas', "
             "'Alternativa')");
    // Built here instead of through Simular, because the same simulator is needed afterwards to
    // add up the rows again.
    TSimulacionCostos s(sesion->Database, almacen.get(), produccion.get());
    const TResultadoSimulacion r = s.Simular(o);
    const TFilaSimulacion alt = FilaOp(r, "10", "1");
    EXPECT_EQ(alt.Codigo, "     10 (Alt 1) / TOR");
    // P, its operation and description, the alternative and its description, then C.
    ASSERT_EQ(r.Filas.size(), 6);
    EXPECT_EQ(r.Filas[4].Codigo, "        (Alt 1)");
    EXPECT_EQ(r.Filas[4].Descripcion, "Alternativa");
    EXPECT_EQ(r.Filas[4].OpAlternativa, "1");
    // A choice is written as article, route, operation and alternative, joined by bars; an empty
    // last part means the main operation. If several name the same operation, the first in the
    // list counts. The material is 2, so the totals are 2 + 10 × 1 = 12 and 2 + 10 × 3 = 32.
    const struct {
        QStringList lista;
        double ejecucion;
    } casos[] = {
        {{}, 1},                           // by default the main operation
        {{"P||10|1"}, 3},                  // the alternative chosen
        {{"P||10|", "P||10|1"}, 1},        // the main row chosen again, the newest first
        {{"Q||10|1"}, 1},                  // a choice for another operation
    };
    for (const auto& c : casos) {
        // Totals are taken from rows already simulated, so changing the choice needs no new
        // explosion.
        const TTotalesSimulacion t = s.Totales(r.Filas, o.Unidades, c.lista);
        EXPECT_DOUBLE_EQ(t.TiempoEjecucion, c.ejecucion) << c.lista.join(',').toStdString();
        EXPECT_DOUBLE_EQ(t.CostoTotal, 2 + 10 * c.ejecucion);
    }
}

TEST_P(SimulacionCostos, ZeroUnitsLeaveNoUnitCost)
{
    Comp("P", 10, "C");
    // The rows of P and C are still produced; only the cost per unit has no value, since it would
    // divide by 0.
    o.Unidades = 0;
    const TResultadoSimulacion r = Simular();
    EXPECT_EQ(r.Filas.size(), 2);
    EXPECT_FALSE(r.Totales.CostoUnitario);
}

TEST_P(SimulacionCostos, ASelfContainingStructureAsksAndStops)
{
    Comp("P", 10, "C");
    // C below itself gives the explosion no natural end.
    Comp("C", 10, "C");
    // Aborted at the question: nothing costed.
    abortar = true;
    TResultadoSimulacion r = Simular();
    EXPECT_EQ(preguntas, QStringList({TSimulacionCostos::kPreguntaInfinito}));
    EXPECT_TRUE(r.Interrumpida);
    EXPECT_TRUE(r.Filas.isEmpty());
    EXPECT_EQ(r.Totales.CostoTotal, 0);
    // Let go on: asked once, then stopped by the bound.
    abortar = false;
    // Only the questions are cleared. The single warning found after the second run therefore also
    // shows that the aborted one gave none.
    preguntas.clear();
    r = Simular();
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_EQ(avisos, QStringList({TSimulacionCostos::kAvisoExcesivo}));
    EXPECT_TRUE(r.Interrumpida);
    // A run stopped by the bound returns no partial rows either.
    EXPECT_TRUE(r.Filas.isEmpty());
}

TEST_P(SimulacionCostos, StatementsPerLevelAreBounded)
{
    // A wide level reads its structure in the same statements as a narrow one.
    for (int i = 1; i <= 60; ++i) {
        const QString c = QStringLiteral("W%1").arg(i);
        Articulo(c);
        Comp("P", i, c);
        // D is repeated under each W, and every occurrence is a node of its own: hence 60 more at
        // the third level.
        Comp(c, 1, "D");
    }
    const TResultadoSimulacion r = Simular();
    EXPECT_EQ(r.Arbol.Count(), 1 + 60 + 60);
    // One statement per article would already need more than 60, so 20 proves that a level is read
    // as a whole.
    EXPECT_LE(sentencias, 20);
}

// Runs every TEST_P above once per engine; without it they would have no parameters to run with.
INSTANTIATE_FOR_ENGINES(SimulacionCostos);

} // namespace
