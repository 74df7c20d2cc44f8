// The copies between a quote line's routing, production routings and work-order templates on
// both engines: the production routing rebuilt whole or not at all, the missing components
// without the right to create articles, the imports into a line's routing and the templates
// created and replaced.
#include "sales/quotes/OfertasFixture.h"

#include "sales/quotes/CopiasRuta.h"

#include <stdexcept>

// Seeds a routing on one side, runs one TCopiasRuta copy and compares the target tables as text,
// with commas between fields and line breaks between rows. RutaAuxiliar fills the quote's side,
// RutaProduccionAnterior the production side, and Produccion takes a snapshot of the latter. The
// copies go from quote to production, from production or another line into a quote, and from a
// quote to a work-order template. The failure tests make PuntoControl throw at a named step and
// expect the earlier snapshot back, which holds only if deletes and inserts are undone together.
class CopiasRutaTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // PROCESO is one of these tables, so the loop has to run before the insert into it below.
        for (const char* t : {"RUTA", "OPERCION", "OPERALT", "COMPONEN", "PROCESO", "PARAPROD", "TARIFA", "MOVIMTO",
                              "ORDENFP", "UDADINTP", "UDADEXTP", "UDADCOMP"})
            Tabla(QString::fromLatin1(t));
        // The details show up again in the copies: C's supplier 7 is expected on the template's
        // component, while NUEVO and ZZ are left out so that they count as codes without an
        // article.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, Version, CodigoProveedor) VALUES "
                 "('A', 'Artículo A', 'V2', 0), ('B', 'Artículo B', '', 0), ('C', 'Tornillo', '', 7)");
        // The centre's tariff, 40, differs from the 35 that RutaAuxiliar puts on its operation, so
        // an expected price tells which of the two a copy used.
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('TORNO', 'Torno', 40)");
        // The 5 is the quote's customer, which a template created from this quote has to carry.
        Cabecera(120, 5);
        LineaOferta(120, 1, "Ofertada", "A");
        LineaOferta(120, 2, "Ofertada", "B");
        copias = std::make_unique<TCopiasRuta>(sesion->Database);
    }
    void TearDown() override
    {
        // The copier works on the session's database, so it is released before the base fixture
        // ends the session.
        copias.reset();
        OfertasTest::TearDown();
    }
    // The routing of line 1 of quote 120 for article A and route R1: two operations (the
    // internal one with a tariff of 35 and an alternative), two components (one is no
    // article yet).
    void RutaAuxiliar(const QString& doc = "120/1", const QString& articulo = "A", const QString& ruta = "R1")
    {
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Descripcion, Version, CantidadLote) "
                 "VALUES (?, ?, ?, 'Ruta de oferta', 'V2', 0)",
                 {doc, articulo, ruta});
        // Numbers 5 and 120 differ in length, which matters for the order of rows and for the
        // two-digit unit codes of templates. The internal operation is timed in hours, the
        // external one in P/Hora, and the external one's CodigoProceso, 7, becomes the supplier in
        // a template.
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, "
                 "CodigoProceso, Descripcion, DescripcionAmpliada, TiempoPreparacionPrev, TiempoEjecucionPrev, "
                 "UnidadTiempo, Precio, PorcentajeMargen, CodigoOperario, CodigoGama) VALUES "
                 "(?, ?, ?, 5, 'Interna', 'TORNO', 'Torneado', ?, 0.5, 0.25, 'Horas', 35, 10, 3, 'G1'), "
                 "(?, ?, ?, 120, 'Externa', '7', 'Pintura', '', 0, 20, 'P/Hora', 12, 0, 0, '')",
                 {doc, articulo, ruta, kMemo, doc, articulo, ruta});
        Ejecutar("INSERT INTO OPALTAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, "
                 "TipoOperacion, CodigoProceso, Descripcion, Precio) VALUES (?, ?, ?, 5, 1, 'Interna', 'TORNO', "
                 "'Fresado', 35)",
                 {doc, articulo, ruta});
        // Importe includes the margin: 2 x 10 plus 20 % gives 24, and 1 x 3 without margin gives
        // 3.
        Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, "
                 "CodigoComponente, Descripcion, Cantidad, Precio, PorcentajeMargen, Importe, Tipo, NumeroOperacion) "
                 "VALUES (?, ?, ?, 10, 'C', 'Tornillo', 2, 10, 20, 24, 'Pieza', 5), "
                 "(?, ?, ?, 20, 'NUEVO', 'Pieza nueva', 1, 3, 0, 3, 'Pieza', 0)",
                 {doc, articulo, ruta, doc, articulo, ruta});
    }
    // An existing production routing of A with route R1, and A's standard routing.
    void RutaProduccionAnterior()
    {
        // The old R1 rows use number 99, which the new routing does not have, so a row left behind
        // by the rebuild would be seen. The routing with the empty code is there to prove that a
        // rebuild of R1 leaves it alone.
        Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion) VALUES ('A', 'R1', 'Vieja'), "
                 "('A', '', 'Estándar')");
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, Precio) VALUES "
                 "('A', 'R1', 99, 'Externa', 1), ('A', '', 10, 'Interna', 0)");
        Ejecutar("INSERT INTO OPERALT (CodigoArticulo, CodigoRuta, NumeroOperacion, Linea) VALUES ('A', 'R1', 99, 1)");
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad) "
                 "VALUES ('A', 'R1', 99, 'B', 4), ('A', '', 10, 'B', 1)");
    }
    // The production rows of article A, every table.
    QString Produccion()
    {
        // Four sections separated by bars: header, operations, alternatives and components. The
        // ORDER BY clauses keep the text independent of the order in which an engine returns rows.
        return Filas("SELECT CodigoRuta, Descripcion, Version FROM RUTA WHERE CodigoArticulo = 'A' ORDER BY 1") + "|" +
               Filas("SELECT CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, Descripcion, Precio, "
                     "TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, CodigoOperario, CodigoGama "
                     "FROM OPERCION WHERE CodigoArticulo = 'A' ORDER BY 1, 2") +
               "|" +
               Filas("SELECT CodigoRuta, NumeroOperacion, Linea, Descripcion, Precio FROM OPERALT "
                     "WHERE CodigoArticulo = 'A' ORDER BY 1, 2, 3") +
               "|" +
               Filas("SELECT CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo, NumeroOperacion "
                     "FROM COMPONEN WHERE CodigoArticulo = 'A' ORDER BY 1, 2");
    }
    // Line breaks, an accent, quotes and a final break: the text changes if a copy trims it,
    // converts its line ends or builds it into a statement badly.
    static inline const QString kMemo = QStringLiteral("Primera línea\r\nSegunda 'línea'\r\n");
    std::unique_ptr<TCopiasRuta> copias;
};

TEST_P(CopiasRutaTest, ReconstruyeLaRutaDeProduccionDeUnaLinea)
{
    RutaAuxiliar();
    RutaProduccionAnterior();
    // The last argument asks for silence: NUEVO is created as an article here, yet the message
    // stays empty. With false, the same creation is reported.
    const TResultadoCopiaRuta r = copias->CrearRutaDesdeRutaAuxiliar(120, 1, true);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Mensaje);
    EXPECT_EQ(r.CodigoRuta, "R1");
    EXPECT_TRUE(r.Mensaje.isEmpty());
    // The routing R1 replaced whole (the internal operations at price 0, the external one
    // keeps its own); the standard routing untouched.
    EXPECT_EQ(Produccion(), ",Estándar,\nR1,Ruta de oferta,V2|"
                            ",10,Interna,,,0,0,0,,0,\n"
                            "R1,5,Interna,TORNO,Torneado,0,0.5,0.25,Horas,3,G1\n"
                            "R1,120,Externa,7,Pintura,12,0,20,P/Hora,0,|"
                            "R1,5,1,Fresado,0|"
                            ",10,B,1,,0\nR1,10,C,2,Pieza,5\nR1,20,NUEVO,1,Pieza,0");
    // A memo of several lines arrives as it was.
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM OPERCION WHERE CodigoRuta = 'R1' AND NumeroOperacion = 5").toString(),
              kMemo);
    // The component that was no article is one now.
    EXPECT_EQ(Filas("SELECT Codigo, Descripcion FROM ARTICULO WHERE Codigo = 'NUEVO'"), "NUEVO,Pieza nueva");

    // Again, not silently: the same routing again, no article to create.
    const TResultadoCopiaRuta otra = copias->CrearRutaDesdeRutaAuxiliar(120, 1, false);
    ASSERT_TRUE(otra.Ok) << qPrintable(otra.Mensaje);
    EXPECT_TRUE(otra.Mensaje.isEmpty());
    // Still the two operations of the quote: the second run replaces the rows of the first instead
    // of adding to them.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM OPERCION WHERE CodigoRuta = 'R1'"), "2");
}

TEST_P(CopiasRutaTest, SinRutaONiArticuloNoHaceNada)
{
    // Line 2 has only the routing of a component (another article) under its document; line 3
    // does not exist; line 1 has no routing at all.
    RutaAuxiliar("120/2", "C", "");
    for (int linea : {1, 2, 3}) {
        SCOPED_TRACE(linea);
        const TResultadoCopiaRuta r = copias->CrearRutaDesdeRutaAuxiliar(120, linea, true);
        // Having nothing to copy counts as success, not as an error; the empty route code and the
        // empty RUTA table show that nothing was done.
        EXPECT_TRUE(r.Ok) << qPrintable(r.Mensaje);
        EXPECT_EQ(r.CodigoRuta, "");
    }
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM RUTA"), "0");
    // The standard route of the line's article is the empty route code.
    RutaAuxiliar("120/2", "B", "");
    const TResultadoCopiaRuta r = copias->CrearRutaDesdeRutaAuxiliar(120, 2, false);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Mensaje);
    // The empty code is also what a run that copies nothing returns, so this check proves little
    // alone. The row for B in RUTA shows that the standard route was really written.
    EXPECT_EQ(r.CodigoRuta, "");
    EXPECT_EQ(Filas("SELECT CodigoArticulo, CodigoRuta FROM RUTA"), "B,");
    // Not silently, the articles created are told.
    EXPECT_EQ(r.Mensaje, "Los siguientes componentes han sido creados en el Maestro de Artículos. No olvide completar "
                         "sus datos.\r\nNUEVO - Pieza nueva");
}

TEST_P(CopiasRutaTest, UnFalloEnCualquierPasoConservaLaRutaAnterior)
{
    RutaAuxiliar();
    RutaProduccionAnterior();
    // The snapshot serves for the four steps, since a failed run must leave the data as it found
    // it for the next one.
    const QString antes = Produccion();
    for (const char* paso : {"borrado", "RUTA", "OPERCION", "COMPONEN"}) {
        SCOPED_TRACE(paso);
        // The copier calls this hook with the name of the step it has reached. QByteArray compares
        // the text, where two char pointers would compare addresses. A name that matched no step
        // would let the copy succeed and fail the test.
        copias->PuntoControl = [&](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo simulado");
        };
        const TResultadoCopiaRuta r = copias->CrearRutaDesdeRutaAuxiliar(120, 1, true);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.CodigoRuta, "");
        EXPECT_EQ(r.Mensaje, "¡No ha sido posible copiar la Ruta Auxiliar! Motivo: fallo simulado");
        // The old rows must be back even when the failure comes after they were deleted.
        EXPECT_EQ(Produccion(), antes);
        // The article is created as part of the same copy, so it must not survive a failure
        // either.
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = 'NUEVO'"), "0");
    }
}

TEST_P(CopiasRutaTest, FaltanComponentesSinPermiso)
{
    RutaAuxiliar();
    struct Caso
    {
        QString componente, acceso;
        bool faltan;
    };
    // The second component is NUEVO (no article) unless the case renames it.
    const Caso casos[] = {{"NUEVO", "Ninguno", true}, {"NUEVO", "Solo Lectura", true}, {"NUEVO", "Total", false},
                          {"B", "Ninguno", false},    {"", "Ninguno", true},           {"", "Total", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.componente + "/" + c.acceso));
        // The other component, C, is an article, so the answer depends on sequence 20 alone.
        Ejecutar("UPDATE COMPOAUX SET CodigoComponente = ? WHERE NumeroSecuencia = 20", {c.componente});
        copias->AccesoMaestroArticulos = [&] { return c.acceso; };
        // True needs both a code without an article and an access other than Total. B exists, so
        // no right is needed even with Ninguno; an empty code counts as having no article.
        EXPECT_EQ(copias->FaltanComponentesSinPermiso({"120/1", "A", "R1"}), c.faltan);
    }
}

TEST_P(CopiasRutaTest, ImportaLaRutaDeProduccionDeOtroArticulo)
{
    // With this setting the price of a component comes from the article's PrecioStandard: C gives
    // 4 x 2.5 = 10 in the amount checked below.
    Ejecutar("UPDATE PARAOCLI SET TipoPrecioRutasAuxiliares = 'Standard'");
    Ejecutar("UPDATE ARTICULO SET PrecioStandard = 2.5 WHERE Codigo = 'C'");
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion, Version) VALUES ('B', 'R7', 'Ruta de B', 'V1')");
    // The internal operation has price 0 and must take the centre's 40. The external one names the
    // same centre but has to keep its 12, so the type decides, not the process.
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, "
             "Descripcion, DescripcionAmpliada, Precio, CantidadLote) VALUES "
             "('B', 'R7', 10, 'Interna', 'TORNO', 'Torneado', ?, 0, 5), ('B', 'R7', 20, 'Externa', 'TORNO', 'Fuera', '', "
             "12, 0)",
             {kMemo});
    Ejecutar("INSERT INTO OPERALT (CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, TipoOperacion, Descripcion) "
             "VALUES ('B', 'R7', 10, 1, 'Interna', 'Alternativa')");
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo) "
             "VALUES ('B', 'R7', 10, 'C', 4, 'Pieza'), ('B', 'R7', 20, 'ZZ', 1, 'Pieza')");

    const TResultadoCopia r = copias->ImportarRutaProduccion("120/1", "B", "R7");
    ASSERT_TRUE(r.Ok) << qPrintable(r.Mensaje);
    // The line's article and the source's route code on every row; an internal operation at its
    // centre's tariff, an external one at its own price.
    EXPECT_EQ(Filas("SELECT NumeroDocumento, CodigoArticulo, CodigoRuta, Descripcion, Version, CantidadLote FROM RUTAAUX"),
              "120/1,A,R7,Ruta de B,V1,0");
    EXPECT_EQ(Filas("SELECT CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, Precio, PorcentajeMargen "
                    "FROM OPERAUX WHERE NumeroDocumento = '120/1' ORDER BY NumeroOperacion"),
              "A,R7,10,Interna,40,0\nA,R7,20,Externa,12,0");
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM OPERAUX WHERE NumeroOperacion = 10").toString(), kMemo);
    EXPECT_EQ(Filas("SELECT CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, Descripcion FROM OPALTAUX"),
              "A,R7,10,1,Alternativa");
    // ZZ is no article: it is still copied, with an empty description and price 0, instead of
    // stopping the import.
    EXPECT_EQ(Filas("SELECT CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Descripcion, Cantidad, "
                    "Precio, Importe FROM COMPOAUX ORDER BY NumeroSecuencia"),
              "A,R7,10,C,Tornillo,4,2.5,10\nA,R7,20,ZZ,,1,0,0");

    // The same route code again: refused at the header, nothing more written.
    const TResultadoCopia otra = copias->ImportarRutaProduccion("120/1", "B", "R7");
    // The route code is already in use under this document and article, and the import neither
    // replaces nor merges. The two operations counted below are those of the first import.
    EXPECT_FALSE(otra.Ok);
    EXPECT_EQ(otra.Mensaje, "¡No ha sido posible copiar la Ruta!");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM OPERAUX"), "2");
    // No quote line, no source routing.
    EXPECT_EQ(copias->ImportarRutaProduccion("120/9", "B", "R7").Mensaje, "¡No existe el documento asociado!");
    EXPECT_EQ(copias->ImportarRutaProduccion("120", "B", "R7").Mensaje, "¡No existe el documento asociado!");
    // The document is valid this time, so the message is about the source routing instead.
    EXPECT_EQ(copias->ImportarRutaProduccion("120/2", "B", "R8").Mensaje, "¡No existe la Ruta!");
    // One header remains after the four refused imports, so none of them left a header without its
    // operations.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM RUTAAUX"), "1");
}

TEST_P(CopiasRutaTest, ImportaLaRutaDeOtraLinea)
{
    // Source and target share the route code R1 and differ in document and article, so the copy
    // does not clash with its own source.
    RutaAuxiliar("120/2", "B", "R1");
    // Makes the source text differ from the article's, so that Tornillo in the result can only
    // have come from ARTICULO.
    Ejecutar("UPDATE COMPOAUX SET Descripcion = 'Texto propio' WHERE CodigoComponente = 'C'");
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Descripcion, Expresion, Resultado) "
             "VALUES ('120/2', 1, 'Margen', 'PrecioComponentes*10/100', 0)");
    const TResultadoCopia r = copias->ImportarRutaAuxiliar("120/1", {"120/2", "B", "R1"});
    ASSERT_TRUE(r.Ok) << qPrintable(r.Mensaje);
    // The source rows stay in the same tables, so the checks are limited to the full key of the
    // target.
    const QString donde = " WHERE NumeroDocumento = '120/1' AND CodigoArticulo = 'A' AND CodigoRuta = 'R1'";
    EXPECT_EQ(Filas("SELECT Descripcion, Version FROM RUTAAUX" + donde), "Ruta de oferta,V2");
    // Unlike an import from production, this copy keeps the operation's own price of 35 and its
    // margin, and does not go back to the centre's tariff of 40.
    EXPECT_EQ(Filas("SELECT NumeroOperacion, Precio, PorcentajeMargen FROM OPERAUX" + donde + " ORDER BY 1"),
              "5,35,10\n120,12,0");
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM OPERAUX" + donde + " AND NumeroOperacion = 5").toString(), kMemo);
    EXPECT_EQ(Filas("SELECT NumeroOperacion, Linea FROM OPALTAUX" + donde), "5,1");
    // An article's component takes the article's description; a code that is no article keeps
    // its own.
    EXPECT_EQ(Filas("SELECT NumeroSecuencia, CodigoComponente, Descripcion, Importe FROM COMPOAUX" + donde + " ORDER BY 1"),
              "10,C,Tornillo,24\n20,NUEVO,Pieza nueva,3");
    // The margin lines stay with their routing.
    EXPECT_EQ(Filas("SELECT NumeroDocumento FROM MARGNAUX"), "120/2");
    // Again: the route code exists, nothing is added.
    EXPECT_EQ(copias->ImportarRutaAuxiliar("120/1", {"120/2", "B", "R1"}).Mensaje, "¡No ha sido posible copiar la Ruta!");
    EXPECT_EQ(copias->ImportarRutaAuxiliar("120/1", {"120/2", "B", "R9"}).Mensaje, "¡No existe la Ruta!");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM COMPOAUX" + donde), "2");
}

TEST_P(CopiasRutaTest, UnidadesYTiemposDeLaPlantilla)
{
    struct Caso
    {
        int numero;
        QString unidad;
    };
    // The number is padded with a zero to two digits and longer ones are left whole: 5 gives 05
    // and 120 stays 120.
    for (const Caso& c : {Caso{5, "05"}, Caso{0, "00"}, Caso{12, "12"}, Caso{120, "120"}})
        EXPECT_EQ(TCopiasRuta::UnidadPlantilla(c.numero), c.unidad);
    struct Tiempo
    {
        QString unidad;
        double preparacion, ejecucion, horas;
    };
    // For P/Hora the execution value is pieces per hour and the preparation is left out: 20 gives
    // 1/20 = 0.05 hours, and 0 gives 0 instead of a division by zero. Other units, the empty one
    // included, add both times: 0.5 + 0.25 = 0.75.
    for (const Tiempo& t : {Tiempo{"P/Hora", 1, 20, 0.05}, Tiempo{"P/Hora", 1, 0, 0}, Tiempo{"Horas", 0.5, 0.25, 0.75},
                            Tiempo{"", 0.5, 0.25, 0.75}}) {
        SCOPED_TRACE(qPrintable(t.unidad));
        EXPECT_NEAR(TCopiasRuta::TiempoPlantilla({{"UnidadTiempo", t.unidad},
                                                  {"TiempoPreparacionPrev", t.preparacion},
                                                  {"TiempoEjecucionPrev", t.ejecucion}}),
                    t.horas, 1e-12);
    }
}

TEST_P(CopiasRutaTest, CreaYSustituyeLaPlantilla)
{
    RutaAuxiliar();
    // A second internal operation, timed in P/Hora, so that one template goes through both ways of
    // working out the time.
    Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, "
             "CodigoProceso, Descripcion, TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, Precio) VALUES "
             "('120/1', 'A', 'R1', 130, 'Interna', 'TORNO', 'Rápida', 1, 20, 'P/Hora', 40)");
    const TClaveRuta ruta{"120/1", "A", "R1"};
    EXPECT_FALSE(copias->PlantillaExistente("A", 5).Existe());
    const TResultadoCopia r = copias->CrearPlantillaOT(ruta, "A", "PLA");
    ASSERT_TRUE(r.Ok) << qPrintable(r.Mensaje);
    EXPECT_EQ(r.Mensaje, "Los siguientes componentes han sido creados en el Maestro de Artículos. No olvide completar "
                         "sus datos.\r\nNUEVO - Pieza nueva");
    // The customer comes from quote 120, and the quantity is 1 because a template describes a
    // single piece.
    EXPECT_EQ(Filas("SELECT CodigoPlantilla, Descripcion, CodigoArticulo, CodigoCliente, Cantidad FROM ORDENFP"),
              "PLA,Ruta de oferta,A,5,1");
    // Operation 5 becomes unit 05 with 0.5 + 0.25 = 0.75 hours, and 130 gets 1/20 = 0.05. The
    // operation's price turns into the unit's Tarifa.
    EXPECT_EQ(Filas("SELECT Unidad, CodigoOperacion, Descripcion, Cantidad, CodigoProceso, Tiempo, Tarifa, "
                    "CodigoOperario, CodigoGama, TipoOperacion FROM UDADINTP ORDER BY Unidad"),
              "05,,Torneado,1,TORNO,0.75,35,3,G1,Interna\n130,,Rápida,1,TORNO,0.05,40,0,,Interna");
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM UDADINTP WHERE Unidad = '05'").toString(), kMemo);
    // External operations go to a table of their own, with the process code 7 as supplier and the
    // price as the cost of the work.
    EXPECT_EQ(Filas("SELECT Unidad, Descripcion, Cantidad, CodigoProveedor, PrecioTrabajos FROM UDADEXTP"),
              "120,Pintura,1,7,12");
    // The price with its margin (10 and 20 % → 12), the supplier of the article.
    EXPECT_EQ(Filas("SELECT Unidad, CodigoArticulo, Descripcion, CodigoProveedor, Cantidad, Precio, Importe "
                    "FROM UDADCOMP ORDER BY Unidad"),
              "10,C,Tornillo,7,2,12,24\n20,NUEVO,Pieza nueva,0,1,3,3");
    EXPECT_EQ(Filas("SELECT Descripcion FROM ARTICULO WHERE Codigo = 'NUEVO'"), "Pieza nueva");

    // Offered to the quote's customer as its own, to another customer as another's.
    EXPECT_EQ(copias->PlantillaExistente("A", 5).Codigo, "PLA");
    // The customer decides whether the template counts as its own, not whether it is offered:
    // customer 6 gets the same PLA with DelCliente false.
    EXPECT_TRUE(copias->PlantillaExistente("A", 5).DelCliente);
    EXPECT_FALSE(copias->PlantillaExistente("A", 6).DelCliente);
    EXPECT_EQ(copias->PlantillaExistente("A", 6).Codigo, "PLA");
    EXPECT_TRUE(copias->ExistePlantilla("PLA"));
    EXPECT_FALSE(copias->ExistePlantilla("OTRA"));

    // Replaced: the routing lost its external operation and a component. A unit names one
    // control plan (the first of the operation's list) and the template's description holds
    // 40 characters of the routing's.
    Ejecutar("DELETE FROM OPERAUX WHERE NumeroOperacion = 120");
    Ejecutar("DELETE FROM COMPOAUX WHERE NumeroSecuencia = 20");
    // The list starts with an empty line and a space before G2, so the first plan is found only by
    // skipping blanks and trimming.
    Ejecutar("UPDATE OPERAUX SET CodigoGama = ? WHERE NumeroOperacion = 5", {"\r\n G2\r\nG1\r\n"});
    // 38 x's and yz make 40 characters; the rest, -sobra, has to be cut off.
    Ejecutar("UPDATE RUTAAUX SET Descripcion = ?", {QString(38, 'x') + "yz-sobra"});
    const TResultadoCopia s = copias->CrearPlantillaOT(ruta, "A", "PLA");
    ASSERT_TRUE(s.Ok) << qPrintable(s.Mensaje);
    // Nothing to report this time: NUEVO became an article in the first run, and its component is
    // gone from the routing.
    EXPECT_TRUE(s.Mensaje.isEmpty());
    EXPECT_EQ(Filas("SELECT Descripcion FROM ORDENFP"), QString(38, 'x') + "yz");
    EXPECT_EQ(Filas("SELECT Unidad, CodigoGama FROM UDADINTP ORDER BY Unidad"), "05,G2\n130,");
    // The unit of the deleted operation disappears, so replacing means removing the old units and
    // not just updating those that still match.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM UDADEXTP"), "0");
    EXPECT_EQ(Filas("SELECT Unidad FROM UDADCOMP"), "10");
}

TEST_P(CopiasRutaTest, UnFalloConservaLaPlantillaAnterior)
{
    RutaAuxiliar();
    const TClaveRuta ruta{"120/1", "A", "R1"};
    ASSERT_TRUE(copias->CrearPlantillaOT(ruta, "A", "PLA").Ok);
    // Changes the source after the first build; otherwise a template rebuilt in spite of the
    // failure would look the same as the old one.
    Ejecutar("UPDATE OPERAUX SET Descripcion = 'Cambiada'");
    const auto plantilla = [&] {
        return Filas("SELECT CodigoPlantilla, Descripcion FROM ORDENFP") + "|" +
               Filas("SELECT Unidad, Descripcion FROM UDADINTP") + "|" + Filas("SELECT Unidad, Descripcion FROM UDADEXTP") +
               "|" + Filas("SELECT Unidad FROM UDADCOMP ORDER BY Unidad");
    };
    const QString antes = plantilla();
    // These step names belong to the template copy and differ from those of the production
    // routing, although both begin with borrado.
    for (const char* paso : {"borrado", "ORDENFP", "operaciones", "componentes"}) {
        SCOPED_TRACE(paso);
        copias->PuntoControl = [&](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo simulado");
        };
        const TResultadoCopia r = copias->CrearPlantillaOT(ruta, "A", "PLA");
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Mensaje, "No ha sido posible crear la plantilla de OT Motivo: fallo simulado");
        // Covers the header and the three unit tables, so a copy undone in only some of them would
        // be noticed.
        EXPECT_EQ(plantilla(), antes);
    }
}

TEST_P(CopiasRutaTest, SeOfreceLaPlantillaDelClienteDeCodigoMasBajo)
{
    // Codes are inserted from high to low, so returning the first row stored would give P3 where
    // P2 is expected.
    Ejecutar("INSERT INTO ORDENFP (CodigoPlantilla, CodigoArticulo, CodigoCliente) VALUES "
             "('P3', 'A', 5), ('P2', 'A', 5), ('P1', 'A', 9), ('P0', 'B', 5)");
    struct Caso
    {
        QString articulo;
        int cliente;
        QString codigo;
        bool delCliente;
    };
    // The customer's own template wins over a lower code: A for 5 gives P2, although P1 exists for
    // 9. Customer 6 has none and gets the lowest of the article, P1, marked as not its own. P0 is
    // lower still but belongs to B, and C has no template, so its code is empty.
    for (const Caso& c : {Caso{"A", 5, "P2", true}, Caso{"A", 9, "P1", true}, Caso{"A", 6, "P1", false},
                          Caso{"B", 6, "P0", false}, Caso{"C", 5, "", false}}) {
        SCOPED_TRACE(qPrintable(c.articulo + QString::number(c.cliente)));
        const TPlantillaOT p = copias->PlantillaExistente(c.articulo, c.cliente);
        EXPECT_EQ(p.Codigo, c.codigo);
        EXPECT_EQ(p.DelCliente, c.delCliente);
    }
}

INSTANTIATE_FOR_ENGINES(CopiasRutaTest);
