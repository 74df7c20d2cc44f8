// The rows of the printed quote on both engines: quotes and lines in number order, a customer
// that no longer exists, prices as each customer asks, the e-mail format in a PDF, the
// breakdown of a line's own routing (components times the quoted quantity), routing costs only
// where the routing is detailed, the date in words, Escape, and a run in a constant number of
// statements whatever the number of quotes.
#include "sales/quotes/OfertasFixture.h"

#include "sales/quotes/ImpresionOferta.h"
#include "stock/TMDAlmacen.h"

namespace
{
// Keeps the order of the rows it is given, so the tests can check line order on the result. An
// unknown number gives an empty list; callers that then take value(0) get an empty map instead of
// an index out of range.
QList<QVariantMap> FilasDeOferta(const QList<QVariantMap>& Filas, qint64 Numero)
{
    QList<QVariantMap> r;
    for (const QVariantMap& f : Filas)
        if (f.value("NumeroOferta").toLongLong() == Numero)
            r << f;
    return r;
}

// Covers both a key the row does not have (an invalid variant) and a null value. A zero is not
// empty, which is what separates a cost of 0 from a cost that was not asked for.
bool VacioImpresion(const QVariant& v) { return !v.isValid() || v.isNull(); }
} // namespace

// Each test starts from three quotes, 120 to 122, whose customers differ in one respect each, and
// reads them through Leer with a selection derived from Marzo.
class ImpresionOfertaTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the statements below would run on a session that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"FPAGO", "TRANSPRT", "RESPCTA", "RESPDOC", "OPERARIO", "CLIEARTI", "GACLIART",
                              "DESARTIC", "GRANTAB", "RUTA"})
            Tabla(QString::fromLatin1(t));
        // With this separator the address 'Calle 1|Piso 2' of each quote must come out as two
        // lines of the letterhead.
        Ejecutar("UPDATE PARAGENE SET CaracterSeparadorCRLF = '|' WHERE IdRegistro = 1");
        // Customer 1 names one format for paper and another for e-mail; customer 2 refuses prices.
        // There is deliberately no customer 99, the one quote 120 refers to. The instructions of
        // customer 1 are bound as a value because they hold a line break.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, Telefono, FAX, CopiasOferta, CodigoBancoCobro, "
                 "Instrucciones) VALUES (1, 'Uno', 'B111', '945000000', '945000001', 2, 4, ?), "
                 "(2, 'Dos', 'B222', '', '', 1, 0, 'OfertasValoradas=NO')",
                 {QStringLiteral("ImpresoOfertaCliente=OC1\r\nImpresoOfertaClienteEMail=OE1")});
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (3, 'Agente Tres')");
        // Article A has an alternative code of its own and C has none, while only C has an
        // extended text. This gives both sides of the fallbacks checked in the rows.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoAlternativo, CodigoMercancia, CodigoEnvase, "
                 "DescripcionAmpliada) VALUES ('A', 'Art A', 'ALT-A', '7318', 'CAJA', ''), "
                 "('C', 'Tornillo', '', '', '', 'Tornillo M6 largo')");
        // Customer 1 has its own code for A, which must win over the article's 'ALT-A'.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (1, 'A', 'SU-A')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (5, 'Pepe')");
        // The document key is the quote number followed by a bar. It leads through operator 5 to
        // the name expected in the header of quote 120.
        Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, FechaRealizacion) "
                 "VALUES ('OFERTA', '120|', 5, '2026-03-09 00:00:00')");
        // Quote 121 first, its lines written out of their order; 120 of a customer that no
        // longer exists; 122 of a customer that wants no prices.
        Oferta(121, 1, 3, "Cliente Uno");
        Linea(121, 2, "C", "Corta C", "Larga C", 3, 30);
        Linea(121, 1, "A", "Corta A", "", 5, 50);
        Oferta(120, 99, 0, "Sin Cliente");
        Linea(120, 1, "A", "Corta A", "", 1, 10);
        Oferta(122, 2, 0, "Cliente Dos");
        Linea(122, 1, "C", "Corta C", "", 2, 20);
        // Created last, on the session the base fixture opened, and lent by reference to each
        // TImpresionOferta.
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }
    void TearDown() override
    {
        // Released before the base fixture takes down the session it was built on. After an early
        // return from SetUp the pointer is null and the reset does nothing.
        almacen.reset();
        OfertasTest::TearDown();
    }
    // All quotes share the date 2026-03-10, the last day of the range in Marzo, so they are listed
    // only if the upper limit is inclusive. The discount is 0 and the exchange rate 1, so totals
    // are just the line amounts plus tax.
    void Oferta(int numero, int cliente, int agente, const char* nombre)
    {
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoAgente, CodigoResponsableCuenta, "
                 "CodigoMoneda, Cambio, EstadoGlobal, Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, "
                 "Provincia, Pais, DtoComercial, Observaciones) VALUES (?, '2026-03-10 00:00:00', ?, ?, 0, 1, 1, "
                 "'Ofertada', ?, '', 'Calle 1|Piso 2', '01001', 'Gasteiz', 'Araba', 'ES', 0, ?)",
                 {numero, cliente, agente, nombre, QStringLiteral("Observaciones de Oferta=Plazo 2 semanas\r\nX=1")});
    }
    void Linea(int numero, int linea, const char* articulo, const char* corta, const char* larga, double cantidad,
               double importe)
    {
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, "
                 "DescripcionAmpliada, Cantidad, Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado, Version) "
                 "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, 21, 0, 'Ofertada', '')",
                 {numero, linea, articulo, corta, larga, cantidad, importe / cantidad, importe});
    }
    // Line 1 of quote 121 with its own routing: two operations and a component of 2 per unit.
    void RutaLinea()
    {
        // The routing belongs to a line through the document number "quote/line". Its empty route
        // code equals the line's empty version; the breakdown depends on that match.
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, CantidadLote) "
                 "VALUES ('121/1', 'A', '', 10)");
        // Operation 20 is written before 10, so the printed order must come from the operation
        // number. Per unit they cost 1 h × 10 and 0.5 h × 10, 15 in all.
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, Descripcion, "
                 "DescripcionAmpliada, TipoOperacion, TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, "
                 "Precio, PorcentajeMargen) VALUES ('121/1', 'A', '', 20, 'Pintar', 'Pintura al horno', 'Interna', "
                 "0, 1, 'Horas', 10, 0), ('121/1', 'A', '', 10, 'Cortar', '', 'Interna', 0, 0.5, 'Horas', 10, 0)");
        Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, "
                 "CodigoComponente, Descripcion, Cantidad, Precio, Importe, Tipo) "
                 "VALUES ('121/1', 'A', '', 10, 'C', 'Tornillo', 2, 1.5, 3, 'Material')");
    }
    // Uses EXPECT and not ASSERT because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the test goes on with whatever rows there are, so callers
    // check sizes before indexing.
    TFilasListadoOferta Leer(const TSeleccionListadoOferta& s)
    {
        TImpresionOferta c(Empresa(), *almacen);
        TFilasListadoOferta f;
        QString error;
        EXPECT_TRUE(c.Leer(s, f, error)) << qPrintable(error);
        return f;
    }
    // Hoy lies in another year than the quotes, so the date in words can only be right if it is
    // taken from Hoy and not from the quote's date. Everything not set here keeps the selection's
    // defaults.
    static TSeleccionListadoOferta Marzo()
    {
        TSeleccionListadoOferta s;
        s.DesdeFecha = QDate(2026, 3, 1);
        s.HastaFecha = QDate(2026, 3, 10);
        s.Hoy = QDate(2025, 3, 5);
        return s;
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(ImpresionOfertaTest, CabecerasYLineasEnOrdenDeNumero)
{
    const TFilasListadoOferta f = Leer(Marzo());
    // Fatal, because the rows are read by index further down.
    ASSERT_EQ(f.Cabeceras.size(), 3);
    QList<qint64> numeros;
    for (const QVariantMap& c : f.Cabeceras)
        numeros << c.value("NumeroOferta").toLongLong();
    // The quotes were inserted as 121, 120, 122, so this order is not that of insertion.
    EXPECT_EQ(numeros, (QList<qint64>{120, 121, 122}));
    const QList<QVariantMap> lineas = FilasDeOferta(f.Lineas, 121);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0].value("LineaOferta").toInt(), 1);
    EXPECT_EQ(lineas[0].value("Linea").toInt(), 1);
    EXPECT_EQ(lineas[1].value("LineaRegistro").toInt(), 2);
    EXPECT_EQ(lineas[1].value("Linea").toInt(), 2);
    // "Descripcion+DescripcionAmpliada" with no extended text: the description and one empty line.
    EXPECT_EQ(lineas[0].value("Descripcion").toString(), "Corta A\r\n");
    // With an extended text the two descriptions are joined by one line break.
    EXPECT_EQ(lineas[1].value("Descripcion").toString(), "Corta C\r\nLarga C");
    // The customer's code of the article, else the article's; the goods code and package.
    EXPECT_EQ(lineas[0].value("CodigoAlternativo").toString(), "SU-A");
    EXPECT_EQ(lineas[0].value("CodigoMercancia").toString(), "7318");
    EXPECT_EQ(lineas[0].value("CodigoEnvase").toString(), "CAJA");
    // Article C has neither a customer's code nor an alternative one, so its own code is what
    // remains.
    EXPECT_EQ(lineas[1].value("CodigoAlternativo2").toString(), "C");
    EXPECT_DOUBLE_EQ(lineas[0].value("PrecioNeto").toDouble(), 10);
    // Without routing detail no costs are asked.
    EXPECT_TRUE(VacioImpresion(lineas[0].value("PrecioCosto")));

    // Index 1 is quote 121, as the order checked above guarantees.
    const QVariantMap c = f.Cabeceras[1];
    EXPECT_EQ(c.value("NumeroCopias").toInt(), 2);
    EXPECT_EQ(c.value("CodigoImpreso").toString(), "OC1");
    EXPECT_EQ(c.value("CIF").toString(), "B111");
    EXPECT_EQ(c.value("FAX").toString(), "945000001");
    EXPECT_EQ(c.value("CodigoBanco").toInt(), 4);
    EXPECT_EQ(c.value("NombreAgente").toString(), "Agente Tres");
    // The bar of the address has become a line break, and the empty company name leaves no blank
    // line.
    EXPECT_EQ(c.value("Membrete").toString(), "Cliente Uno\r\nCalle 1\r\nPiso 2\r\n01001 Gasteiz\r\nAraba ES");
    // Only the value under its key is printed; the other entry of the same text, X=1, stays out.
    EXPECT_EQ(c.value("ObservacionesOferta").toString(), "Plazo 2 semanas");
    EXPECT_EQ(c.value("FechaEnLetras").toString(), "5 de Marzo de 2025");
    EXPECT_DOUBLE_EQ(c.value("Subtotal").toDouble(), 80);
    EXPECT_DOUBLE_EQ(c.value("ImporteBruto").toDouble(), 80);
    // Lines of 50 and 30 make 80, and 21 % tax on it 16.8.
    EXPECT_DOUBLE_EQ(c.value("TotalOferta").toDouble(), 96.8);
    EXPECT_EQ(f.Cabeceras[0].value("NombreRealizadoPor").toString(), "Pepe");
}

// Quote 120 must still be listed although its customer has no row: the customer's data come out
// empty and the number of copies falls back to 1.
TEST_P(ImpresionOfertaTest, ClienteQueYaNoExiste)
{
    // value(0) yields an empty map when nothing was read; the assertion on the number then fails
    // cleanly, since 0 is not 120.
    const QVariantMap c = Leer(Marzo()).Cabeceras.value(0);
    ASSERT_EQ(c.value("NumeroOferta").toInt(), 120);
    EXPECT_EQ(c.value("NumeroCopias").toInt(), 1);
    EXPECT_EQ(c.value("CodigoImpreso").toString(), "");
    EXPECT_TRUE(c.value("CIF").toString().isEmpty());
    EXPECT_TRUE(c.value("Telefono").toString().isEmpty());
    EXPECT_EQ(c.value("CodigoBanco").toInt(), 0);
    // 10 plus 21 %. A missing customer counts as one that wants prices.
    EXPECT_DOUBLE_EQ(c.value("TotalOferta").toDouble(), 12.1); // valued
}

// The general option decides first: without it nobody gets prices. With it, the customer's
// OfertasValoradas=NO counts only if the selection asks to follow the customer, so quote 122 has
// prices in the second case and none in the first.
TEST_P(ImpresionOfertaTest, PreciosSegunElCliente)
{
    const struct
    {
        bool valoradas, segunCliente;
        bool precios120, precios122;
    } casos[] = {{true, true, true, false}, {true, false, true, true}, {false, true, false, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.valoradas << k.segunCliente);
        TSeleccionListadoOferta s = Marzo();
        s.Valoradas = k.valoradas;
        s.ValoradasSegunCliente = k.segunCliente;
        const TFilasListadoOferta f = Leer(s);
        // Header and line are both checked, because a total left in the header would give away
        // prices removed from the lines.
        EXPECT_EQ(!VacioImpresion(FilasDeOferta(f.Cabeceras, 120).value(0).value("TotalOferta")), k.precios120);
        EXPECT_EQ(!VacioImpresion(FilasDeOferta(f.Lineas, 120).value(0).value("Precio")), k.precios120);
        EXPECT_EQ(!VacioImpresion(FilasDeOferta(f.Cabeceras, 122).value(0).value("TotalOferta")), k.precios122);
        EXPECT_EQ(!VacioImpresion(FilasDeOferta(f.Lineas, 122).value(0).value("Importe")), k.precios122);
        // The quantity is printed either way.
        EXPECT_DOUBLE_EQ(FilasDeOferta(f.Lineas, 122).value(0).value("Cantidad").toDouble(), 2);
    }
}

// Emptying a customer's agent or account manager stores NULL in its quotes; the single-quote
// print (its window passes the quote's codes, 0 for none) and the open ranges still list them,
// a range from 1 does not.
TEST_P(ImpresionOfertaTest, OfertaSinAgenteNiResponsable)
{
    // Only quote 121 loses its codes; the customer and the lines stay as they were.
    Ejecutar("UPDATE OFERTA SET CodigoAgente = NULL, CodigoResponsableCuenta = NULL WHERE NumeroOferta = 121");
    const struct
    {
        const char* nombre;
        qint64 desdeAgente, hastaAgente, desdeResponsable, hastaResponsable;
        bool listada;
    } casos[] = {{"la oferta sola", 0, 0, 0, 0, true},
                 {"rangos abiertos", 0, 9999, 0, 9999, true},
                 {"agentes desde 1", 1, 9999, 0, 9999, false},
                 {"responsables desde 1", 0, 9999, 1, 9999, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        TSeleccionListadoOferta s = Marzo();
        // Number and customer are pinned in all four cases, so only the agent and account manager
        // ranges can decide whether the quote is listed.
        s.DesdeOferta = s.HastaOferta = 121;
        s.DesdeCliente = s.HastaCliente = 1;
        s.DesdeAgente = k.desdeAgente;
        s.HastaAgente = k.hastaAgente;
        s.DesdeResponsableCuenta = k.desdeResponsable;
        s.HastaResponsableCuenta = k.hastaResponsable;
        const TFilasListadoOferta f = Leer(s);
        EXPECT_EQ(f.Cabeceras.size(), k.listada ? 1 : 0);
        // The lines must follow their header: a quote left out may not leave its two lines behind.
        EXPECT_EQ(f.Lineas.size(), k.listada ? 2 : 0);
        // Guards the index, as the list is empty in the cases not listed. A null name passes as
        // well as an empty one, since QString compares them as equal.
        if (k.listada)
            EXPECT_EQ(f.Cabeceras[0].value("NombreAgente").toString(), "");
    }
}

// Customer 1 has both formats in its instructions, OC1 and OE1; the output alone decides which one
// is taken.
TEST_P(ImpresionOfertaTest, EnPDFElFormatoDeCorreo)
{
    TSeleccionListadoOferta s = Marzo();
    s.SalidaPDF = true;
    EXPECT_EQ(FilasDeOferta(Leer(s).Cabeceras, 121).value(0).value("CodigoImpreso").toString(), "OE1");
}

TEST_P(ImpresionOfertaTest, DesgloseDeLaRutaDeLaLinea)
{
    RutaLinea();
    TSeleccionListadoOferta s = Marzo();
    s.DesdeOferta = s.HastaOferta = 121;
    s.DetallarOperaciones = s.DetallarComponentes = true;
    const QList<QVariantMap> l = Leer(s).Lineas;
    // Each row becomes "line|article|first line of the description|quantity". An empty quantity is
    // written as nothing, so it cannot be confused with a 0, and cutting at the first carriage
    // return turns "Corta A\r\n" into "Corta A".
    QStringList filas;
    for (const QVariantMap& f : l)
        filas << QString("%1|%2|%3|%4")
                     .arg(f.value("Linea").toInt())
                     .arg(f.value("CodigoArticulo").toString(), f.value("Descripcion").toString().section('\r', 0, 0),
                          VacioImpresion(f.value("Cantidad")) ? QString() : QString::number(f.value("Cantidad").toDouble()));
    // The printed number runs on through the breakdown, so the second line of the quote becomes
    // row 10. The component shows 2 per unit × 5 quoted = 10, and blank rows set off the sections.
    EXPECT_EQ(filas, QStringList({"1|A|Corta A|5", "2|||", "3||Desglose de Operaciones:|", "4|Op:10|Cortar|",
                                  "5|Op:20|Pintar|", "6|||", "7||Desglose de Componentes:|", "8||Tornillo|10", "9|||",
                                  "10|C|Corta C|3"}));
    // Index 4 is printed row 5, operation 20. The component at index 7 has no extended text in the
    // routing; the one expected is that of article C.
    EXPECT_EQ(l[4].value("DescripcionAmpliada").toString(), "Pintura al horno");
    EXPECT_EQ(l[7].value("DescripcionAmpliada").toString(), "Tornillo M6 largo");
    // The routing's unit cost on the line that has it (operations 1.5 h × 10, component 3).
    EXPECT_DOUBLE_EQ(l[0].value("PrecioOperaciones").toDouble(), 15);
    EXPECT_DOUBLE_EQ(l[0].value("PrecioComponentes").toDouble(), 3);
    // Operations 15 plus components 3, per unit and not for the 5 quoted.
    EXPECT_DOUBLE_EQ(l[0].value("PrecioCosto").toDouble(), 18);
    // Once detail is asked for, a line without a routing costs 0; it is not left empty.
    EXPECT_DOUBLE_EQ(l[9].value("PrecioCosto").toDouble(), 0);

    // A routing of another route than the version's is not the line's: no breakdown.
    Ejecutar("UPDATE RUTAAUX SET CodigoRuta = 'OTRA'");
    EXPECT_EQ(Leer(s).Lineas.size(), 2);
    // Nor with neither option.
    Ejecutar("UPDATE RUTAAUX SET CodigoRuta = ''");
    // The route code is put back first, so the missing breakdown can only be due to the options.
    s.DetallarOperaciones = s.DetallarComponentes = false;
    EXPECT_EQ(Leer(s).Lineas.size(), 2);
}

TEST_P(ImpresionOfertaTest, ElClientePuedeNoDetallarLaRuta)
{
    RutaLinea();
    // Replaces the whole text, so customer 1 also loses its two print formats here.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = 'DetallarRutaEnOferta=NO' WHERE Codigo = 1");
    TSeleccionListadoOferta s = Marzo();
    s.DesdeOferta = s.HastaOferta = 121;
    s.DetallarOperaciones = true;
    const QList<QVariantMap> l = Leer(s).Lineas;
    ASSERT_FALSE(l.isEmpty());
    // The customer's wish takes away the costs even though the selection asks for the operations.
    EXPECT_TRUE(VacioImpresion(l[0].value("PrecioCosto")));
    EXPECT_EQ(l.size(), 6); // the breakdown is still printed
}

TEST_P(ImpresionOfertaTest, EscapeDetieneLaLectura)
{
    TImpresionOferta c(Empresa(), *almacen);
    TFilasListadoOferta f;
    QString error;
    int preguntas = 0;
    // The reading asks this function repeatedly whether to stop. Answering yes only the second
    // time stops it once under way, not before it starts.
    EXPECT_FALSE(c.Leer(Marzo(), f, error, [&] { return ++preguntas == 2; }));
    // An empty error with a false result is how a stop by the user differs from a failure. The
    // rows must be empty too, so that half a listing cannot be printed.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(f.Cabeceras.isEmpty());
    EXPECT_TRUE(f.Lineas.isEmpty());
}

TEST_P(ImpresionOfertaTest, SentenciasConstantes)
{
    RutaLinea();
    // Adds 60 quotes of two lines each; one statement per quote would already exceed the limit
    // below.
    for (int n = 200; n < 260; ++n) {
        Oferta(n, 1, 3, "Muchas");
        Linea(n, 1, "A", "Corta A", "", 1, 10);
        Linea(n, 2, "C", "Corta C", "", 1, 10);
    }
    TSeleccionListadoOferta s = Marzo();
    s.Valoradas = false;
    s.DetallarOperaciones = s.DetallarComponentes = true;
    TImpresionOferta c(Empresa(), *almacen);
    TFilasListadoOferta f;
    QString error;
    // Taken after the test data are written, so that only the reading is counted.
    const qint64 antes = Empresa().StatementCount();
    ASSERT_TRUE(c.Leer(s, f, error)) << qPrintable(error);
    EXPECT_EQ(f.Cabeceras.size(), 63);
    EXPECT_EQ(f.Lineas.size(), 120 + 4 + 8);
    // Parameters, quotes, lines, routings, costs and the customers' codes of the articles: not
    // a statement per quote or line.
    EXPECT_LE(Empresa().StatementCount() - antes, 40);
}

// Runs the tests above once per engine; a TEST_P suite without an instantiation runs none.
INSTANTIATE_FOR_ENGINES(ImpresionOfertaTest);
