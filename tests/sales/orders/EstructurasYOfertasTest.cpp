// The variable structure of an order line and the choice of quote lines, on both engines: the
// working copy built from the routing (pairs by their full codes, once each), saving all of it
// in one transaction, the figures read once; the quotes of a customer, the accept rule, marking
// and unmarking, and whether the choice is one whole quote.
#include "EstructurasYOfertasFixture.h"

#include "sales/orders/EstructuraVariablePedido.h"
#include "sales/orders/SeleccionOfertas.h"

#include <stdexcept>

class EstructuraVariableTest : public EstructurasYOfertasTest
{
protected:
    std::unique_ptr<TEstructuraVariablePedido> Estructura()
    {
        return std::make_unique<TEstructuraVariablePedido>(sesion->Database, *almacen, 1, 1, "KIT");
    }
    // Flattens the working copy into one text per row, so a single comparison covers line number,
    // codes, route, type and the variable mark, as well as row order. The five texts go into one
    // arg call, which fills them in a single pass; a code that held a percent sign and a digit
    // would not be taken for a placeholder.
    static QStringList Pares(const TEstructuraVariablePedido& e)
    {
        QStringList p;
        for (const TComponenteVariable& c : e.Filas())
            p << QString("%1 %2/%3/%4/%5 %6").arg(c.Linea).arg(c.CodigoArticulo, c.CodigoComponente,
                                                               c.CodigoRutaComponente, c.NuevoTipo, c.ComponenteVariable);
        return p;
    }
};

TEST_P(EstructuraVariableTest, LaRutaDaCadaParUnaVezConSusCodigosEnteros)
{
    EstructuraKit();
    auto e = Estructura();
    EXPECT_EQ(e->RutaInicial(), "");
    // False means that no stored rows were found for the order line and the copy came from the
    // routing; true means that stored rows were read.
    EXPECT_FALSE(e->Abrir());
    EXPECT_EQ(Pares(*e), QStringList({"1 KIT/COMPONENTE-DE-25-CARACTER//Pieza NO", "2 KIT/SUB/R1/Conjunto NO",
                                      "3 KIT/TORN//Pieza SI", "4 SUB/TORN//Pieza SI"}));
    // Row 3 is the SUB/TORN pair, one level below KIT. TORN also hangs directly from KIT, and the
    // two stay separate rows because the pair, not the component, is the key.
    EXPECT_EQ(e->Filas()[3].NuevaCantidad, 3);
    EXPECT_EQ(e->Filas()[3].NuevaOperacion, 10);
    // The replacement component starts out equal to the routed one, at its full length.
    EXPECT_EQ(e->Filas()[0].NuevoComponente, kLargo);
    // Building the copy stores nothing.
    EXPECT_EQ(FilasGuardadas(), 0);
}

TEST_P(EstructuraVariableTest, GrabarGuardaTodaLaCopiaYReconstruirNoTocaLoGuardado)
{
    EstructuraKit();
    auto e = Estructura();
    e->Abrir();
    // A quantity of zero is a value to store, not a request to drop the row: the four routed rows
    // and the new one make five.
    e->Fila(2).NuevaCantidad = 0;
    e->NuevaFila().NuevoComponente = "TORN";
    ASSERT_TRUE(e->Grabar());
    EXPECT_EQ(FilasGuardadas(), 5);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COMPOPED WHERE CodigoComponente = ?", {kLargo}).toInt(), 1);
    EXPECT_EQ(Leer("SELECT NuevaCantidad FROM COMPOPED WHERE Linea = 3").toDouble(), 0);
    // The test never set this mark on the added row; NuevaFila gives "SI" by itself.
    EXPECT_EQ(Leer("SELECT ComponenteVariable FROM COMPOPED WHERE Linea = 5").toString(), "SI");
    // The routing again, then another route: the stored rows stand until the next save.
    e->ConstruirDesdeRuta("");
    e->ConstruirDesdeRuta("R2");
    EXPECT_TRUE(e->Filas().isEmpty());
    EXPECT_EQ(FilasGuardadas(), 5);

    // A second object has no working copy to lean on, so what it shows can only come from the
    // table.
    auto otra = Estructura();
    EXPECT_TRUE(otra->Abrir());
    EXPECT_EQ(otra->Filas().size(), 5);
    EXPECT_EQ(otra->Ruta(), "");
    ASSERT_TRUE(otra->Eliminar());
    EXPECT_EQ(FilasGuardadas(), 0);
}

TEST_P(EstructuraVariableTest, UnFalloAlGrabarDejaLasFilasAnteriores)
{
    EstructuraKit();
    auto e = Estructura();
    e->Abrir();
    ASSERT_TRUE(e->Grabar());
    // The two names are the points Grabar reports after its delete and after its insert; failing
    // at each shows that neither half survives alone.
    for (const char* paso : {"Borradas", "Insertadas"}) {
        SCOPED_TRACE(paso);
        e->Fila(0).NuevaCantidad = 99;
        e->NuevaFila();
        // The hook is compared by content, not by pointer. The exception text is what Grabar hands
        // back in its error argument.
        e->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("corte");
        };
        QString error;
        EXPECT_FALSE(e->Grabar(&error));
        EXPECT_EQ(error, "corte");
        // Still the four rows of the first save, with quantity 1 and not 99: the delete was undone
        // together with the insert.
        EXPECT_EQ(FilasGuardadas(), 4);
        EXPECT_EQ(Leer("SELECT NuevaCantidad FROM COMPOPED WHERE Linea = 1").toDouble(), 1);
    }
}

TEST_P(EstructuraVariableTest, LasGuardadasSeRenumeranEnSuOrden)
{
    EstructuraKit();
    Ejecutar("INSERT INTO COMPOPED (NumeroRegistro, LineaRegistro, Linea, CodigoArticulo, CodigoRuta,"
             " CodigoComponente, NuevoComponente, NuevaCantidad, ComponenteVariable) VALUES"
             " (1, 1, 9, 'KIT', 'R2', 'B', 'B', 2, 'NO'), (1, 1, 5, 'KIT', 'R2', 'A', 'A', 1, 'SI'),"
             " (1, 2, 1, 'KIT', 'R2', 'C', 'C', 1, 'SI')");
    auto e = Estructura();
    EXPECT_TRUE(e->Abrir());
    EXPECT_EQ(e->Ruta(), "R2");
    ASSERT_EQ(e->Filas().size(), 2);
    EXPECT_EQ(e->Filas()[0].Linea, 1);
    EXPECT_EQ(e->Filas()[0].CodigoComponente, "A");
    EXPECT_EQ(e->Filas()[1].Linea, 2);
    EXPECT_EQ(e->NuevaFila().Linea, 3);
}

TEST_P(EstructuraVariableTest, LasCifrasSeLeenUnaVezParaTodaLaCopia)
{
    EstructuraKit();
    auto e = Estructura();
    e->Abrir();
    QList<QStringList> lecturas;
    // Replaces the real reading with one that records its calls and returns the length of the code
    // as the stock, which makes a figure given to the wrong article visible.
    e->LeerCifrasArticulos = [&](const QStringList& codigos) {
        lecturas << codigos;
        QHash<QString, TCifrasArticulo> c;
        for (const QString& x : codigos)
            c[x].Stock = x.size();
        return c;
    };
    // Three rounds over four rows ask twelve times, yet only the first request may lead to a
    // reading, and that one takes the codes of the whole copy.
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (const TComponenteVariable& f : e->Filas())
            EXPECT_EQ(e->Cifras(f).Stock, f.CodigoComponente.size());
    ASSERT_EQ(lecturas.size(), 1);
    EXPECT_TRUE(lecturas[0].contains(kLargo));
    // A replaced component is read alone, once.
    e->Fila(0).NuevoComponente = "OTRO";
    e->Cifras(e->Filas()[0]);
    e->Cifras(e->Filas()[0]);
    ASSERT_EQ(lecturas.size(), 2);
    EXPECT_EQ(lecturas[1], QStringList({"OTRO"}));
}

TEST_P(EstructuraVariableTest, FiltroDeVista)
{
    TComponenteVariable v, f;
    v.ComponenteVariable = "SI";
    f.ComponenteVariable = "NO";
    // The first flag lets rows marked "SI" through and the second those marked "NO".
    EXPECT_TRUE(TEstructuraVariablePedido::Visible(v, true, false));
    EXPECT_FALSE(TEstructuraVariablePedido::Visible(v, false, true));
    EXPECT_FALSE(TEstructuraVariablePedido::Visible(f, true, false));
    EXPECT_TRUE(TEstructuraVariablePedido::Visible(f, false, true));
}

// TEST_P bodies run only for the parameters a suite is instantiated with, so without this line the
// tests above would not run on any engine.
INSTANTIATE_FOR_ENGINES(EstructuraVariableTest);

// Holds one selection per test, made after the shared fixture is up and released before it goes
// down.
class SeleccionOfertasTest : public EstructurasYOfertasTest
{
protected:
    void SetUp() override
    {
        EstructurasYOfertasTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the session is dereferenced.
        if (IsSkipped() || HasFatalFailure())
            return;
        seleccion = std::make_unique<TSeleccionOfertas>(sesion->Database, *almacen);
    }
    void TearDown() override
    {
        // The selection was built on the session's database, so it goes first. TearDown also runs
        // after a skipped SetUp, when the pointer is null and reset does nothing.
        seleccion.reset();
        EstructurasYOfertasTest::TearDown();
    }
    // Marking works by position in the loaded list, so the quote and line numbers are turned into
    // an index. A pair that is not loaded fails the test without stopping it, and position 0 is
    // used from there on.
    int Indice(int oferta, int linea)
    {
        for (int i = 0; i < seleccion->Lineas().size(); ++i)
            if (seleccion->Lineas()[i].NumeroOferta == oferta && seleccion->Lineas()[i].Linea == linea)
                return i;
        ADD_FAILURE() << oferta << "/" << linea;
        return 0;
    }
    std::unique_ptr<TSeleccionOfertas> seleccion;
};

TEST_P(SeleccionOfertasTest, SoloLasOfertasYLineasOfertadasDelCliente)
{
    Oferta(1, 7);
    LineaOferta(1, 1, 10);
    LineaOferta(1, 2, 5, "Aceptada");
    Oferta(2, 7, "Resuelta");
    LineaOferta(2, 1, 1);
    Oferta(3, 8);
    LineaOferta(3, 1, 1);
    Aceptado(1, 1, 1, 1, 4);
    Aceptado(1, 2, 1, 1, 0.5);
    ASSERT_TRUE(seleccion->Cargar(7));
    ASSERT_EQ(seleccion->Ofertas().size(), 1);
    EXPECT_EQ(seleccion->Ofertas()[0].SuReferencia, "REF1");
    ASSERT_EQ(seleccion->Lineas().size(), 1);
    EXPECT_EQ(seleccion->Lineas()[0].CantidadAceptada, 4.5);
    EXPECT_EQ(seleccion->Lineas()[0].Estado, "Ofertada");
    EXPECT_FALSE(seleccion->Lineas()[0].Seleccionado);
}

TEST_P(SeleccionOfertasTest, LaReglaDeAceptacionConLoYaPedido)
{
    Oferta(1, 7);
    LineaOferta(1, 1, 10);
    Aceptado(1, 1, 1, 1, 4);
    ASSERT_TRUE(seleccion->Cargar(7));
    seleccion->MarcarLinea(0);
    EXPECT_EQ(seleccion->Lineas()[0].Estado, "Aceptada");
    // Of the 10 quoted, 4 are already accepted, so 6 completes the line. A shortfall of 0.00001
    // still counts as complete (4 + 5.99999) and one of 0.00002 does not. The quantity moves only
    // the state; the line stays selected even at 0.
    const QList<std::pair<double, QString>> casos = {
        {6, "Aceptada"}, {5, "Ofertada"}, {5.99999, "Aceptada"}, {5.99998, "Ofertada"}, {0, "Ofertada"}};
    for (const auto& [cantidad, estado] : casos) {
        SCOPED_TRACE(cantidad);
        seleccion->CambiarCantidad(0, cantidad);
        EXPECT_EQ(seleccion->Lineas()[0].Estado, estado);
        EXPECT_TRUE(seleccion->Lineas()[0].Seleccionado);
    }
}

TEST_P(SeleccionOfertasTest, DesmarcarUnaOfertaFrenteAUnaLinea)
{
    Oferta(1, 7);
    LineaOferta(1, 1, 10);
    LineaOferta(1, 2, 3);
    ASSERT_TRUE(seleccion->Cargar(7));
    seleccion->MarcarOferta(1);
    EXPECT_TRUE(seleccion->OfertaMarcada(1));
    for (const auto& l : seleccion->Lineas()) {
        EXPECT_TRUE(l.Seleccionado);
        EXPECT_EQ(l.Estado, "Aceptada");
    }
    // On a fully marked quote the same call unmarks. It clears the selection but leaves the state
    // at "Aceptada", unlike unmarking a single line, which puts it back to "Ofertada".
    seleccion->MarcarOferta(1);
    EXPECT_FALSE(seleccion->OfertaMarcada(1));
    for (const auto& l : seleccion->Lineas()) {
        EXPECT_FALSE(l.Seleccionado);
        EXPECT_EQ(l.Estado, "Aceptada");
    }
    seleccion->MarcarLinea(1);
    seleccion->MarcarLinea(1);
    EXPECT_FALSE(seleccion->Lineas()[1].Seleccionado);
    EXPECT_EQ(seleccion->Lineas()[1].Estado, "Ofertada");
}

TEST_P(SeleccionOfertasTest, EsOfertaParcial)
{
    Oferta(1, 7);
    LineaOferta(1, 1, 0.1);
    LineaOferta(1, 2, 0.2);
    LineaOferta(1, 3, 0.3);
    Oferta(2, 7);
    LineaOferta(2, 1, 1);
    LineaOferta(2, 2, 1, "Aceptada");
    struct Caso
    {
        const char* nombre;
        QList<std::pair<int, int>> lineas;
        double cantidadPrimera; // < 0: as quoted
        bool parcial;
    };
    // Whole means one quote, with its lines all chosen at their full quantities. Choosing nothing
    // is not partial. Quote 2 can never be whole here, because its second line is already
    // "Aceptada" and is not loaded.
    const QList<Caso> casos = {
        {"nada", {}, -1, false},
        {"toda la oferta", {{1, 1}, {1, 2}, {1, 3}}, -1, false},
        {"una cantidad menor", {{1, 1}, {1, 2}, {1, 3}}, 0.05, true},
        {"una linea fuera", {{1, 1}, {1, 2}}, -1, true},
        {"dos ofertas", {{1, 1}, {1, 2}, {1, 3}, {2, 1}}, -1, true},
        {"una linea no ofertada", {{2, 1}}, -1, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Loading again drops the marks and quantities of the previous case. MarcarLinea toggles,
        // so leftover marks would be inverted instead of set.
        ASSERT_TRUE(seleccion->Cargar(7));
        for (const auto& [o, l] : caso.lineas)
            seleccion->MarcarLinea(Indice(o, l));
        if (caso.cantidadPrimera >= 0)
            seleccion->CambiarCantidad(Indice(1, 1), caso.cantidadPrimera);
        EXPECT_EQ(seleccion->EsOfertaParcial(), caso.parcial);
    }
}

TEST_P(SeleccionOfertasTest, OtroClientePierdeLaEleccionYLaCargaSonDosSentencias)
{
    for (int n = 1; n <= 30; ++n) {
        Oferta(n, 7);
        for (int l = 1; l <= 4; ++l)
            LineaOferta(n, l, l);
    }
    Oferta(100, 8);
    LineaOferta(100, 1, 1);
    const qint64 antes = Empresa().StatementCount();
    ASSERT_TRUE(seleccion->Cargar(7));
    // The bound holds for 30 quotes with 120 lines, so the lines cannot be read quote by quote.
    EXPECT_LE(Empresa().StatementCount() - antes, 2);
    EXPECT_EQ(seleccion->Lineas().size(), 120);
    seleccion->MarcarOferta(3);
    EXPECT_EQ(seleccion->Seleccionadas().size(), 4);
    // Loading another customer replaces the lines and forgets the marks; quote 3 must not still
    // count as marked although it was a moment ago.
    ASSERT_TRUE(seleccion->Cargar(8));
    EXPECT_TRUE(seleccion->Seleccionadas().isEmpty());
    EXPECT_FALSE(seleccion->OfertaMarcada(3));
    EXPECT_EQ(seleccion->Lineas().size(), 1);
}

INSTANTIATE_FOR_ENGINES(SeleccionOfertasTest);
