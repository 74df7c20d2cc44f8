// The editing rules of a quote line's routing on both engines: time entry modes, the checks and
// fills of each family, the header added with a first detail row, a renumbered operation with
// its alternatives, the cascaded deletions and the paste of another routing.
#include "platform/base/Reloj.h"
#include "sales/quotes/OfertasFixture.h"

#include "sales/quotes/RutaAuxiliar.h"

#include <stdexcept>
#include <vector>

// Runs a TRutaAuxiliar against a small database and compares what it returns and stores with
// literal text. SetUp fills the master tables and quote 120 with two lines, then builds the object
// on the fixture's session. A typical case gets a row from FilaNueva, edits its fields in a
// QVariantMap, passes it to Comprobar or Grabar, and reads the tables back with Filas, which gives
// columns split by commas and rows by line breaks. To prove that a failed write leaves no trace,
// cases set PuntoControl to throw at a named step and clear it again before going on.
class RutaAuxiliarTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        // A return or skip inside the base SetUp ends that function alone, so the state has to be
        // asked for here; otherwise the inserts below would run without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CODIGOOP", "PROCESO", "PROVEEDR", "GCNTROL", "UTILLAJE", "OPERARIO", "OPERALT",
                              "PARAPROD", "MOVIMTO"})
            Tabla(QString::fromLatin1(t));
        // Article A's version V2 is what a new header must show later, and C's description is what
        // a component row must pick up.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, Version) VALUES ('A', 'Artículo A', 'V2'), "
                 "('C', 'Tornillo', '')");
        // The interval of 10 and the unit Horas are the values that new rows are expected to
        // propose: first operation 10, first sequence 10.
        Ejecutar("INSERT INTO PARAPROD (IdRegistro, UnidadTiempo, OperacionCronometrada, IntervaloSecuencia, "
                 "DescuentoManual) VALUES (1, 'Horas', 'NO', 10, 'NO')");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('TORNO', 'Torno', 40)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos')");
        // The values are picked to tell outcomes apart. Price 5 differs from the TORNO rate of 40,
        // so the check shows which one wins, and 1.3 would turn into 1.5 if it were read as hours
        // and minutes.
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Tipo, Descripcion, CodigoProceso, TiempoPreparacionPrev, "
                 "TiempoEjecucionPrev, UnidadTiempo, Precio, CodigoGama) "
                 "VALUES ('TOR', 'Interna', 'Torneado', 'TORNO', 1.3, 0.3, 'Horas', 5, 'G1')");
        Ejecutar("INSERT INTO GCNTROL (Codigo) VALUES ('G1'), ('G2')");
        Ejecutar("INSERT INTO UTILLAJE (Codigo) VALUES ('U1')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ana')");
        Cabecera(120);
        // Quote and line together form the document key of a routing: these two lines are "120/1"
        // and "120/2".
        LineaOferta(120, 1);
        LineaOferta(120, 2);
        ruta = std::make_unique<TRutaAuxiliar>(sesion->Database);
    }
    void TearDown() override
    {
        // Released before the base fixture is torn down, because the object was built on that
        // fixture's database session. After a skipped SetUp the pointer is still empty and the
        // reset does nothing.
        ruta.reset();
        OfertasTest::TearDown();
    }
    QVariantMap Cabeza(const QString& doc = "120/1")
    {
        // Document, article and route code identify a routing; an empty route code is a valid key
        // and is the one used by default.
        return {{"NumeroDocumento", doc}, {"CodigoArticulo", "A"}, {"CodigoRuta", ""}};
    }
    QVariantMap Operacion(int numero, const QString& doc = "120/1")
    {
        QVariantMap f = ruta->FilaNueva(TTablaRuta::Operaciones, Cabeza(doc));
        // Replaces the number FilaNueva proposed, so a case can choose its own and provoke a
        // clash.
        f.insert("NumeroOperacion", numero);
        f.insert("CodigoProceso", "TORNO");
        return f;
    }
    // An empty previous row stands for an insertion; passing the stored row makes it a change of
    // that row, including its key. The ASSERT leaves this helper and not the calling test, which
    // goes on after a failed save with the failure recorded.
    void Grabar(TTablaRuta t, QVariantMap f, const QVariantMap& anterior = {})
    {
        QString error;
        ASSERT_TRUE(ruta->Grabar(t, f, anterior, error)) << qPrintable(error);
    }
    std::unique_ptr<TRutaAuxiliar> ruta;
};

TEST_P(RutaAuxiliarTest, ModosDeIntroduccionDeTiempos)
{
    struct Caso
    {
        QString modo;
        double tecleado, horas;
    };
    // In sexagesimal mode the decimals are minutes: 2.45 is 2 + 45/60 = 2.75. Minutes are divided
    // by 60 and rounded to three decimals, so 20 gives 0.333 and not 0.3333..., which the
    // tolerance of 1e-12 would reject. Centesimal leaves the value as it is.
    const Caso casos[] = {{kTiempoSexagesimal, 1.30, 1.5}, {kTiempoSexagesimal, 2.45, 2.75}, {kTiempoMinutos, 90, 1.5},
                          {kTiempoMinutos, 20, 0.333},     {kTiempoCentesimal, 1.3, 1.3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.modo + " " + QString::number(c.tecleado)));
        EXPECT_NEAR(TRutaAuxiliar::ConvertirTiempo(c.modo, c.tecleado), c.horas, 1e-12);
    }
    // Asked once for the window's life through the options selector; a cancelled question
    // keeps the time as typed and asks again.
    QStringList respuestas = {"", "Minutos\r\n"};
    // The first answer is empty, which counts as cancelled; the second ends in a line break that
    // must not stop it from being recognised as Minutos.
    int preguntas = 0;
    ruta->SeleccionOpciones = [&](const QString& p, const QString& o) {
        EXPECT_TRUE(p.contains("Titulo=Modo Introducción Tiempos"));
        EXPECT_EQ(o, "Sexagesimal\r\nCentesimal\r\nMinutos");
        // A third question would get an empty string, since value() tolerates an index past the
        // end; the final count of 2 is what exposes it.
        return respuestas.value(preguntas++);
    };
    // The three calls follow the state of the question: cancelled, so 90 stays 90; answered with
    // Minutos, so 90/60 = 1.5; remembered, so 30/60 = 0.5 without asking.
    EXPECT_EQ(ruta->TiempoIntroducido(90), 90);
    EXPECT_EQ(ruta->TiempoIntroducido(90), 1.5);
    EXPECT_EQ(ruta->TiempoIntroducido(30), 0.5);
    EXPECT_EQ(preguntas, 2);
}

TEST_P(RutaAuxiliarTest, ComprobacionesYRellenosDeOperaciones)
{
    // Set beforehand so that no question is asked, and to a mode in which a wrongly converted 1.3
    // would show up as 1.5.
    ruta->FijarModoTiempos(kTiempoSexagesimal);
    QVariantMap f = ruta->FilaNueva(TTablaRuta::Operaciones, Cabeza());
    EXPECT_EQ(f.value("NumeroOperacion").toInt(), 10);
    EXPECT_EQ(f.value("UnidadTiempo").toString(), "Horas");
    // The code fills the row as CODIGOOP holds it: its times are not converted by the mode.
    f.insert("CodigoOperacion", "TOR");
    // Comprobar writes its fills into the row it is given, and the last argument names the column
    // just edited, here the operation code that brings in times, process and price.
    TComprobacionRuta r = ruta->Comprobar(TTablaRuta::Operaciones, f, {}, "CodigoOperacion");
    EXPECT_TRUE(r.Valida()) << qPrintable(r.Errores.join('|'));
    EXPECT_DOUBLE_EQ(f.value("TiempoPreparacionPrev").toDouble(), 1.3);
    EXPECT_EQ(f.value("DescripcionProceso").toString(), "Torno");
    EXPECT_DOUBLE_EQ(f.value("Precio").toDouble(), 40); // the centre's rate after the fill
    // A memo of codes with an empty line between two codes checks the two codes only.
    struct Caso
    {
        const char* campo;
        QVariant valor;
        QString error;
    };
    const Caso casos[] = {{"CodigoGama", "G1\r\n\r\nG2", ""},
                          {"CodigoGama", "G1\r\nG9", "¡No existe la Gama de Control G9!"},
                          {"CodigoUtillaje", "U1\r\nU7", "¡No existe el Utillaje U7!"},
                          {"CodigoOperario", 3, ""},
                          {"CodigoOperario", 4, "¡ No existe el Operario !"},
                          {"CodigoOperacion", "NADA", "¡No existe el código de operación!"},
                          {"CodigoProceso", "FRESA", "¡ No existe el Centro de Proceso !"},
                          {"UnidadTiempo", "Días", "¡ El valor \"Días\" de la columna \"UnidadTiempo\" no es correcto !"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        // Works on a copy, so a rejected value does not reach the next case; the filled row f also
        // serves as the previous row.
        QVariantMap g = f;
        g.insert(c.campo, c.valor);
        r = ruta->Comprobar(TTablaRuta::Operaciones, g, f, c.campo);
        // With no errors the join gives an empty string, so accepted and rejected values share one
        // comparison. For "G1\r\nG9" the message names G9 alone, as G1 exists.
        EXPECT_EQ(r.Errores.join('|'), c.error);
    }
    // An external operation's process is a supplier.
    f.insert("TipoOperacion", "Externa");
    // The type has to be in the row before the check, because it decides where the same column is
    // looked up: "7" is found among the suppliers and not among the processes.
    f.insert("CodigoProceso", "7");
    r = ruta->Comprobar(TTablaRuta::Operaciones, f, {}, "CodigoProceso");
    EXPECT_TRUE(r.Valida());
    EXPECT_EQ(f.value("DescripcionProceso").toString(), "Tratamientos");
}

TEST_P(RutaAuxiliarTest, ComprobacionesDeComponentesYCabecera)
{
    // The component's proposed operation depends on this row: with operation 10 stored, a new
    // component is expected to point to 10.
    Grabar(TTablaRuta::Operaciones, Operacion(10));
    QVariantMap f = ruta->FilaNueva(TTablaRuta::Componentes, Cabeza());
    EXPECT_EQ(f.value("NumeroSecuencia").toInt(), 10);
    EXPECT_EQ(f.value("NumeroOperacion").toInt(), 10);
    f.insert("CodigoComponente", "C");
    TComprobacionRuta r = ruta->Comprobar(TTablaRuta::Componentes, f, {}, "CodigoComponente");
    EXPECT_TRUE(r.Valida());
    EXPECT_EQ(f.value("Descripcion").toString(), "Tornillo");
    // A component that is no article passes with a warning and keeps its typed code.
    QVariantMap g = f;
    // The previous row f still holds code C, so this is a change from a known article to an
    // unknown one.
    g.insert("CodigoComponente", "NUEVO");
    r = ruta->Comprobar(TTablaRuta::Componentes, g, f, "CodigoComponente");
    EXPECT_TRUE(r.Valida());
    EXPECT_EQ(r.Avisos.join('|'),
              "No existe el Componente.\r\nSe creará automáticamente cuando la Ruta Auxiliar pase a Ruta.");
    EXPECT_EQ(g.value("CodigoComponente").toString(), "NUEVO");
    g.insert("CodigoComponente", "");
    EXPECT_EQ(ruta->Comprobar(TTablaRuta::Componentes, g, f, "CodigoComponente").Errores.join('|'),
              "Debe indicar el componente.");
    // The amount follows quantity, price and margin; a price of 0 takes the price by kind.
    g = f;
    g.insert("Cantidad", 4.0);
    g.insert("Precio", 0.0);
    g.insert("PorcentajeMargen", 10.0);
    // Gives 3 for component C and quantity 4 and -1 otherwise, so a call with other arguments
    // would spoil the amount below.
    ruta->PrecioComponenteSegunTipo = [](const QString& c, double q) { return c == "C" && q == 4 ? 3.0 : -1; };
    EXPECT_TRUE(ruta->Comprobar(TTablaRuta::Componentes, g, f, "Cantidad").Valida());
    // The price of 0 is replaced by 3, then 4 × 3 = 12 plus a margin of 10 % gives 13.2.
    EXPECT_DOUBLE_EQ(g.value("Importe").toDouble(), 13.2);
    g.insert("NumeroOperacion", 30);
    EXPECT_EQ(ruta->Comprobar(TTablaRuta::Componentes, g, f, "NumeroOperacion").Errores.join('|'),
              "¡ No existe la Operacion !");
    g.insert("CodigoRutaComponente", "R9");
    // The row still carries the missing operation 30 from the step above, yet just the route is
    // reported: the check follows the named column and does not go over the whole row.
    EXPECT_EQ(ruta->Comprobar(TTablaRuta::Componentes, g, f, "CodigoRutaComponente").Errores.join('|'),
              "¡ No existe la Ruta del Componente !");
    // A header needs its quote line and an article.
    QVariantMap h = ruta->FilaNueva(TTablaRuta::Cabecera, Cabeza("120/9"));
    h.insert("CodigoArticulo", "ZZ");
    // With no column named, the header is checked as a whole, and both faults come back together,
    // the quote line first.
    EXPECT_EQ(ruta->Comprobar(TTablaRuta::Cabecera, h, {}, {}).Errores.join('|'),
              "¡La Línea de Oferta no existe!|¡El artículo no existe!");
    h = ruta->FilaNueva(TTablaRuta::Cabecera, Cabeza("120/2"));
    EXPECT_EQ(h.value("Version").toString(), "V2");
    EXPECT_TRUE(ruta->Comprobar(TTablaRuta::Cabecera, h, {}, {}).Valida());
}

TEST_P(RutaAuxiliarTest, GrabarRenumeraAlternativasYCreaCabecera)
{
    // The first operation of a line without routing brings its header.
    Grabar(TTablaRuta::Operaciones, Operacion(10));
    EXPECT_EQ(Filas("SELECT NumeroDocumento, CodigoArticulo FROM RUTAAUX"), "120/1,A");
    // Reads the row back as stored; it serves below both as the parent of the alternatives and as
    // the previous row of the renumbering.
    QVariantMap op = ruta->Filas(TTablaRuta::Operaciones, {"120/1", "A", ""}).value(0);
    Grabar(TTablaRuta::Alternativas, ruta->FilaNueva(TTablaRuta::Alternativas, Cabeza(), op));
    Grabar(TTablaRuta::Alternativas, ruta->FilaNueva(TTablaRuta::Alternativas, Cabeza(), op));
    EXPECT_EQ(Filas("SELECT NumeroOperacion, Linea FROM OPALTAUX ORDER BY Linea"), "10,1\n10,2");
    // A renumbered operation keeps its alternatives; a fault in between leaves both.
    QVariantMap nueva = op;
    nueva.insert("NumeroOperacion", 20);
    // PuntoControl receives the name of the step reached; throwing at "fila" interrupts the save
    // midway.
    ruta->PuntoControl = [](const char* p) {
        if (QByteArray(p) == "fila")
            throw std::runtime_error("fallo");
    };
    QString error;
    // The exception does not leave Grabar: it comes back as false, and the two queries below show
    // number 10 in both tables.
    EXPECT_FALSE(ruta->Grabar(TTablaRuta::Operaciones, nueva, op, error));
    EXPECT_EQ(Filas("SELECT NumeroOperacion FROM OPERAUX"), "10");
    EXPECT_EQ(Filas("SELECT DISTINCT NumeroOperacion FROM OPALTAUX"), "10");
    // Must be cleared first, or the same save would fail again.
    ruta->PuntoControl = nullptr;
    Grabar(TTablaRuta::Operaciones, nueva, op);
    EXPECT_EQ(Filas("SELECT NumeroOperacion FROM OPERAUX"), "20");
    EXPECT_EQ(Filas("SELECT NumeroOperacion, Linea FROM OPALTAUX ORDER BY Linea"), "20,1\n20,2");
    // A new route code on the header goes down to its rows.
    QVariantMap cab = ruta->Cabeceras("120/1").value(0);
    QVariantMap cab2 = cab;
    cab2.insert("CodigoRuta", "R1");
    Grabar(TTablaRuta::Cabecera, cab2, cab);
    // UNION ALL keeps one R1 per table where UNION would merge them into one. DISTINCT reduces the
    // two alternatives to a single row, so a leftover old code would show as an additional line.
    EXPECT_EQ(Filas("SELECT CodigoRuta FROM OPERAUX UNION ALL SELECT DISTINCT CodigoRuta FROM OPALTAUX "
                    "UNION ALL SELECT CodigoRuta FROM RUTAAUX"),
              "R1\nR1\nR1");
}

TEST_P(RutaAuxiliarTest, EliminacionesEnCascada)
{
    // Both quote lines get the same set of rows, so a deletion that reaches into the neighbouring
    // line changes the counts.
    for (const char* doc : {"120/1", "120/2"}) {
        Grabar(TTablaRuta::Operaciones, Operacion(10, doc));
        QVariantMap op = ruta->Filas(TTablaRuta::Operaciones, {doc, "A", ""}).value(0);
        Grabar(TTablaRuta::Alternativas, ruta->FilaNueva(TTablaRuta::Alternativas, Cabeza(doc), op));
        QVariantMap c = ruta->FilaNueva(TTablaRuta::Componentes, Cabeza(doc));
        c.insert("CodigoComponente", "C");
        Grabar(TTablaRuta::Componentes, c);
        Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Resultado) VALUES (?, 1, 0)", {QString(doc)});
    }
    // The counts come in the order headers, operations, alternatives, components, margins.
    const QString cuenta = "SELECT (SELECT COUNT(*) FROM RUTAAUX) || ',' || (SELECT COUNT(*) FROM OPERAUX) || ',' || "
                           "(SELECT COUNT(*) FROM OPALTAUX) || ',' || (SELECT COUNT(*) FROM COMPOAUX) || ',' || "
                           "(SELECT COUNT(*) FROM MARGNAUX)";
    EXPECT_EQ(Filas(cuenta), "2,2,2,2,2");
    // A fault at any step of a cascade leaves everything.
    for (const char* paso : {"OPERAUX", "MARGNAUX", "fila"}) {
        SCOPED_TRACE(paso);
        // QByteArray compares the text of the step name, not the pointers. The three names stop
        // the deletion at different points of the cascade.
        ruta->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo");
        };
        QString error;
        EXPECT_FALSE(ruta->Eliminar(TTablaRuta::Cabecera, ruta->Cabeceras("120/1").value(0), error));
        EXPECT_EQ(Filas(cuenta), "2,2,2,2,2");
    }
    ruta->PuntoControl = nullptr;
    QString error;
    // Deleting an operation takes its alternative along but leaves the component, so the counts go
    // from 2,2,2,2,2 to 2,1,1,2,2.
    ASSERT_TRUE(ruta->Eliminar(TTablaRuta::Operaciones, ruta->Filas(TTablaRuta::Operaciones, {"120/2", "A", ""}).value(0),
                               error))
        << qPrintable(error);
    EXPECT_EQ(Filas(cuenta), "2,1,1,2,2");
    // The header of 120/1 takes the rest of its routing and its margin row: one less in each of
    // the five counts.
    ASSERT_TRUE(ruta->Eliminar(TTablaRuta::Cabecera, ruta->Cabeceras("120/1").value(0), error)) << qPrintable(error);
    EXPECT_EQ(Filas(cuenta), "1,0,0,1,1");
    EXPECT_EQ(Filas("SELECT NumeroDocumento FROM COMPOAUX"), "120/2");
}

TEST_P(RutaAuxiliarTest, PegarFallaPorFilaEnLaRutaOrigen)
{
    Grabar(TTablaRuta::Operaciones, Operacion(10));
    Grabar(TTablaRuta::Operaciones, Operacion(20));
    QVariantMap c = ruta->FilaNueva(TTablaRuta::Componentes, Cabeza());
    Grabar(TTablaRuta::Componentes, c);
    // The key is given as document, article and route code, in that order.
    const TClaveRuta origen{"120/1", "A", ""};
    // Into the routing they came from: every row fails with its message and nothing is added.
    EXPECT_EQ(ruta->PegarOperaciones(origen, origen).join('|'),
              "¡Se ha producido un error al grabar la operación 10!|¡Se ha producido un error al grabar la operación 20!");
    EXPECT_EQ(ruta->PegarComponentes(origen, origen).join('|'), "¡Se ha producido un error al grabar la secuencia 10!");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM OPERAUX"), "2");
    // Into another line's routing where operation 20 exists already: only that row fails.
    Grabar(TTablaRuta::Operaciones, Operacion(20, "120/2"));
    const TClaveRuta destino{"120/2", "A", ""};
    // The paste is not all or nothing: operation 10 stays in 120/2 although 20 failed, as the list
    // below shows.
    EXPECT_EQ(ruta->PegarOperaciones(origen, destino).join('|'), "¡Se ha producido un error al grabar la operación 20!");
    EXPECT_TRUE(ruta->PegarComponentes(origen, destino).isEmpty());
    EXPECT_EQ(Filas("SELECT NumeroDocumento, NumeroOperacion FROM OPERAUX ORDER BY NumeroDocumento, NumeroOperacion"),
              "120/1,10\n120/1,20\n120/2,10\n120/2,20");
    EXPECT_EQ(Filas("SELECT NumeroDocumento FROM COMPOAUX ORDER BY NumeroDocumento"), "120/1\n120/2");
}

TEST_P(RutaAuxiliarTest, ReparacionAlMostrarLaOferta)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('B', 'Artículo B')");
    // V1 differs from article A's V2, so the rebuilt header reveals that its version comes from
    // the quote line.
    Ejecutar("UPDATE LOFERTA SET Version = 'V1' WHERE NumeroOferta = 120 AND Linea = 1");
    // Inserts a bare row with its key straight into a table, past the checks of Grabar. Inside the
    // lambda, ruta is the route code and hides the fixture's member of that name.
    const auto fila = [this](const char* tabla, const QString& doc, const QString& art, const QString& ruta = "") {
        const QString t = QString::fromLatin1(tabla);
        // Each ending completes the column list with the further numbers that table is given; the
        // header table has just the three key columns.
        const QString clave = t == "OPERAUX"    ? ", NumeroOperacion) VALUES (?, ?, ?, 10)"
                              : t == "OPALTAUX" ? ", NumeroOperacion, Linea) VALUES (?, ?, ?, 10, 1)"
                              : t == "COMPOAUX" ? ", NumeroSecuencia) VALUES (?, ?, ?, 10)"
                                                : ") VALUES (?, ?, ?)";
        Ejecutar("INSERT INTO " + t + " (NumeroDocumento, CodigoArticulo, CodigoRuta" + clave, {doc, art, ruta});
    };
    // Line 1: operations without their header.
    fila("OPERAUX", "120/1", "A");
    // Line 2 went from A to B: A's routing is an orphan ...
    Ejecutar("UPDATE LOFERTA SET CodigoArticulo = 'B' WHERE NumeroOferta = 120 AND Linea = 2");
    for (const char* t : {"RUTAAUX", "OPERAUX", "OPALTAUX", "COMPOAUX"})
        fila(t, "120/2", "A");
    // ... while C's sub-routing R1 is named by a component of B's routing and stays.
    fila("RUTAAUX", "120/2", "B");
    Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
             "CodigoRutaComponente) VALUES ('120/2', 'B', '', 20, 'C', 'R1')");
    fila("RUTAAUX", "120/2", "C", "R1");
    fila("OPERAUX", "120/2", "C", "R1");
    // A line that no longer exists, and quote 70 that quote 7 never touches.
    fila("RUTAAUX", "120/5", "A");
    // Quote 7 exists but has no routing, while "70/1" begins with the same digit: matching the
    // document by "7" without the slash would pick it up.
    Cabecera(7);
    fila("RUTAAUX", "70/1", "A");
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Resultado) VALUES ('120/5', 1, 0)");
    // The tables are stacked without merging, so a header and its operation with the same key give
    // two equal lines; the sort makes the text comparable.
    const QString todas = "SELECT NumeroDocumento, CodigoArticulo, CodigoRuta FROM RUTAAUX UNION ALL SELECT "
                          "NumeroDocumento, CodigoArticulo, CodigoRuta FROM OPERAUX UNION ALL SELECT NumeroDocumento, "
                          "CodigoArticulo, CodigoRuta FROM COMPOAUX UNION ALL SELECT NumeroDocumento, CodigoArticulo, "
                          "CodigoRuta FROM OPALTAUX ORDER BY 1, 2, 3";
    const QString antes = Filas(todas);
    // Starts as true, so the false expected below must have been written by the call.
    bool cambios = true;
    QString error;
    ASSERT_TRUE(ruta->RepararRutasOferta(7, cambios, error)) << qPrintable(error);
    EXPECT_FALSE(cambios);
    // A fault leaves everything; it is reported.
    ruta->PuntoControl = [](const char* p) {
        if (QByteArray(p) == "cabeceras")
            throw std::runtime_error("fallo");
    };
    EXPECT_FALSE(ruta->RepararRutasOferta(120, cambios, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Filas(todas), antes);
    ruta->PuntoControl = nullptr;
    ASSERT_TRUE(ruta->RepararRutasOferta(120, cambios, error)) << qPrintable(error);
    EXPECT_TRUE(cambios);
    EXPECT_EQ(Filas(todas), "120/1,A,\n120/1,A,\n120/2,B,\n120/2,B,\n120/2,C,R1\n120/2,C,R1\n70/1,A,");
    EXPECT_EQ(Filas("SELECT Version, CantidadLote FROM RUTAAUX WHERE NumeroDocumento = '120/1'"), "V1,0");
    EXPECT_EQ(Leer("SELECT FechaAprobacion FROM RUTAAUX WHERE NumeroDocumento = '120/1'").toDateTime().date(),
              Reloj::Hoy());
    // The repair removes the routing of the missing line but leaves its margin row.
    EXPECT_EQ(Filas("SELECT NumeroDocumento FROM MARGNAUX"), "120/5");
    ASSERT_TRUE(ruta->RepararRutasOferta(120, cambios, error));
    EXPECT_FALSE(cambios);
}

// Showing a quote first asks whether its routings are in step and repairs only when they are
// not: each single fault is found, and a quote in step (one or several routes on a line, keys
// with trailing spaces, which the upkeep trims) is left alone.
TEST_P(RutaAuxiliarTest, ReparacionSegunCadaFalta)
{
    struct Fila
    {
        const char* tabla;
        const char* documento;
        const char* articulo;
        const char* ruta;
    };
    struct Caso
    {
        const char* nombre;
        std::vector<Fila> filas;
        bool cambios;
    };
    // The last case differs from the line's article in nothing but upper and lower case and still
    // counts as a fault, whereas trailing spaces in the keys do not.
    const Caso casos[] = {
        {"una ruta en orden", {{"RUTAAUX", "120/1", "A", ""}, {"OPERAUX", "120/1", "A", ""}}, false},
        {"dos rutas en orden",
         {{"RUTAAUX", "120/1", "A", ""}, {"RUTAAUX", "120/1", "A", "R2"}, {"OPERAUX", "120/1", "A", ""},
          {"COMPOAUX", "120/1", "A", "R2"}},
         false},
        {"claves con espacios", {{"RUTAAUX", "120/1 ", "A ", ""}, {"OPERAUX", "120/1", "A", " "}}, false},
        {"segunda ruta sin cabecera", {{"RUTAAUX", "120/1", "A", ""}, {"OPALTAUX", "120/1", "A", "R2"}}, true},
        {"operaciones sin cabecera", {{"OPERAUX", "120/2", "A", ""}}, true},
        {"línea que no existe", {{"RUTAAUX", "120/9", "A", ""}}, true},
        {"artículo de otra línea", {{"RUTAAUX", "120/1", "C", ""}}, true},
        {"artículo en otra caja", {{"RUTAAUX", "120/1", "a", ""}}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the four routing tables between cases; the quote and its lines stay, as the cases
        // rely on them.
        for (const char* t : {"RUTAAUX", "OPERAUX", "OPALTAUX", "COMPOAUX"})
            Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const Fila& f : c.filas) {
            const QString t = QString::fromLatin1(f.tabla);
            const QString resto = t == "OPERAUX"    ? ", NumeroOperacion) VALUES (?, ?, ?, 10)"
                                  : t == "OPALTAUX" ? ", NumeroOperacion, Linea) VALUES (?, ?, ?, 10, 1)"
                                  : t == "COMPOAUX" ? ", NumeroSecuencia) VALUES (?, ?, ?, 10)"
                                                    : ") VALUES (?, ?, ?)";
            Ejecutar("INSERT INTO " + t + " (NumeroDocumento, CodigoArticulo, CodigoRuta" + resto,
                     {QString::fromUtf8(f.documento), QString::fromUtf8(f.articulo), QString::fromUtf8(f.ruta)});
        }
        // Preset to the opposite of what is expected, so a call that leaves the flag alone fails
        // the comparison.
        bool cambios = !c.cambios;
        QString error;
        ASSERT_TRUE(ruta->RepararRutasOferta(120, cambios, error)) << qPrintable(error);
        EXPECT_EQ(cambios, c.cambios);
        // Once repaired, the quote is in step.
        ASSERT_TRUE(ruta->RepararRutasOferta(120, cambios, error)) << qPrintable(error);
        EXPECT_FALSE(cambios);
    }
}

// The TEST_P bodies above are just patterns; this line gives them the engines to run on.
INSTANTIATE_FOR_ENGINES(RutaAuxiliarTest);
