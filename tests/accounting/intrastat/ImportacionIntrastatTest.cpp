// The import of a month's items on both engines: from delivery notes (lines already declared
// skipped, returns as corrections, the statistical value with the note's charges, the exchange
// rate, a quantity that rounds to nothing, lines without goods code reported, totals read once
// per note, a second run adding nothing) and from goods receipts (country of origin from the
// supplier's country, state or "ES"); a number another connection took gives way to the next;
// the answers to the period questions.
#include "IntrastatFixture.h"

#include "accounting/intrastat/TImportacionIntrastat.h"

using TI = TImportacionIntrastat;

// Replaces the lookup of a note's total with a stub: totales holds the answers, lecturas counts
// the questions per note, and AlLeerTotal lets a test act in the middle of an import.
class ImportacionIntrastat : public IntrastatTest
{
protected:
    void SetUp() override
    {
        IntrastatTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // This province is what the imported items carry in CodigoProvincia.
        Ejecutar("UPDATE PARAGENE SET CodigoProvincia = '28'");
        modulo->ParamGeneralesAfterPost();
        Ejecutar("INSERT INTO MERCNCIA (CodigoMercancia, Descripcion) VALUES ('8471', 'Maquinas')");
        // A has no country of origin and P brings its own (PT). B's goods code is not in MERCNCIA
        // and C has none; lines of either are reported in SinCodigoMercancia and not imported.
        const QVariantList articulos[] = {{"A", "8471", 2.0, ""}, {"P", "8471", 1.0, "PT"}, {"B", "9999", 1.0, ""},
                                          {"C", "", 1.0, ""}};
        for (const auto& a : articulos)
            Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoMercancia, MasaNeta, PaisOrigen) VALUES (?, ?, ?, ?)", a);
        // Customers 1 and 3 are the intra-Community ones; customer 2 is domestic, so its notes
        // must not be declared. The IS columns supply the state, terms, transport and regime of
        // the items.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Origen, CodigoEstadoIS, CondicionesEntregaIS, "
                 "NaturalezaTransaccionIS, ModalidadTransporteIS, PuertoAeropuertoIS, RegimenEstadisticoIS) VALUES "
                 "(1, 'Intracomunitario', 'FR', 'EXW', '11', '3', '', '1'), (2, 'Nacional', 'ES', '', '', '', '', ''), "
                 "(3, 'Intracomunitario SP', 'GR', 'FOB', '12', '1', '0801', '2')");
        importacion = std::make_unique<TI>(sesion->Database);
        importacion->TotalDocumento = [this](TI::TOrigen, int numero) {
            ++lecturas[numero];
            // Runs after the import has begun and before it gets its total, so a throw or an
            // insert from another connection falls inside the import. A note missing from totales
            // answers 0.
            if (AlLeerTotal)
                AlLeerTotal();
            return totales.value(numero);
        };
    }
    void TearDown() override
    {
        // The import works on the session's database, so it is released before the base fixture is
        // torn down.
        importacion.reset();
        IntrastatTest::TearDown();
    }
    void Nota(int numero, int cliente, const QString& fecha, double cambio = 1, double portes = 0, double embalaje = 0)
    {
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio, ImportePortes, "
                 "ImporteEmbalaje, CIF) VALUES (?, ?, ?, 1, ?, ?, ?, ?)",
                 {numero, cliente, fecha, cambio, portes, embalaje, "FR" + QString::number(cliente)});
    }
    // The name of the key column is a parameter because delivery notes (LALBARAN, NumeroAlbaran)
    // and receipts (LENTRADA, NumeroRegistro) differ in it.
    void Linea(const QString& tabla, const QString& numero, int doc, int linea, const QString& articulo, double importe,
               double cantidad)
    {
        Ejecutar("INSERT INTO " + tabla + " (" + numero + ", Linea, CodigoArticulo, Importe, Cantidad) VALUES (?, ?, ?, ?, ?)",
                 {doc, linea, articulo, importe, cantidad});
    }
    QString Items(const QString& tipo = "Expedicion")
    {
        return Filas("SELECT NumeroPartida, Caracter, DocumentoOrigen, CodigoMercancia, Descripcion, CodigoEstado, "
                     "CodigoProvincia, PaisOrigen, MasaNeta, UnidadSuplementaria, ImporteFacturado, ValorEstadistico, "
                     "NIFOperador FROM INTRSTAT WHERE TipoTransaccion = ? ORDER BY NumeroPartida",
                     {tipo});
    }
    void Mes()
    {
        Nota(10, 1, "2024-03-05", 1, 60, 40);
        // 0.4 units round to 0, so the supplementary units are left empty, while the mass keeps
        // the exact quantity: 2 * 0.4 = 0.8.
        Linea("LALBARAN", "NumeroAlbaran", 10, 1, "A", 500, 0.4);
        Linea("LALBARAN", "NumeroAlbaran", 10, 2, "A", 500, 3);
        Linea("LALBARAN", "NumeroAlbaran", 10, 3, "B", 100, 1);
        Linea("LALBARAN", "NumeroAlbaran", 10, 4, "C", 100, 1);
        Nota(11, 3, "2024-03-31", 1.5);
        Linea("LALBARAN", "NumeroAlbaran", 11, 1, "P", -50, -2);
        // A line without an article is neither imported nor reported.
        Linea("LALBARAN", "NumeroAlbaran", 11, 2, "", 10, 1);
        Nota(12, 2, "2024-03-10");
        Linea("LALBARAN", "NumeroAlbaran", 12, 1, "A", 70, 1);
        Nota(13, 1, "2024-04-01");
        Linea("LALBARAN", "NumeroAlbaran", 13, 1, "A", 80, 1);
        totales = {{10, 1000}, {11, 0}};
        // Line 10/2 is already declared (by the invoicing, say) under number 4.
        Ejecutar("INSERT INTO INTRSTAT (TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, NumeroPartida, "
                 "DocumentoOrigen) VALUES ('Expedicion', 2024, 3, '2', 'Complementaria', 4, '10/2')");
    }

    std::unique_ptr<TI> importacion;
    QHash<int, double> totales;
    QHash<int, int> lecturas;
    std::function<void()> AlLeerTotal;
};

TEST_P(ImportacionIntrastat, AlbaranesDelMes)
{
    Mes();
    const TI::TResultado r = importacion->Importar(TI::Albaranes, 2024, 3);
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    EXPECT_EQ(r.Importadas, 2);
    EXPECT_EQ(r.SinCodigoMercancia, (QStringList{"10/3", "10/4"}));
    EXPECT_EQ(Items(), "4,Complementaria,10/2,,,,,,0,,0,0,\n"
                       "5,Normal,10/1,8471,Maquinas,FR,28,ES,0.8,,500,550,FR1\n"
                       "6,Rectificativa,11/1,8471,Maquinas,GR,28,PT,-2,-2,-75,-75,FR3");
    EXPECT_EQ(lecturas.value(10), 1);
    EXPECT_EQ(Filas("SELECT Ejercicio, Mes, NumeroPeriodo, CondicionesEntrega, NaturalezaTransaccion, "
                    "ModalidadTransporte, PuertoAeropuerto, RegimenEstadistico FROM INTRSTAT WHERE NumeroPartida = 6"),
              "2024,3,1,FOB,12,1,0801,2");
    // A second run finds everything declared.
    const TI::TResultado otra = importacion->Importar(TI::Albaranes, 2024, 3);
    ASSERT_TRUE(otra.Ok()) << qPrintable(otra.Error);
    EXPECT_EQ(otra.Importadas, 0);
    // The seeded row plus the two imported.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INTRSTAT").toInt(), 3);
}

TEST_P(ImportacionIntrastat, UnFalloNoDejaNada)
{
    Mes();
    // The exception must come back as r.Error rather than escape, and the count of 1 below is the
    // row seeded by Mes().
    AlLeerTotal = [] { throw std::runtime_error("sin totales"); };
    const TI::TResultado r = importacion->Importar(TI::Albaranes, 2024, 3);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Error.contains("sin totales")) << qPrintable(r.Error);
    EXPECT_EQ(r.Importadas, 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INTRSTAT").toInt(), 1);
}

TEST_P(ImportacionIntrastat, NumeroTomadoPorOtraConexion)
{
    if (GetParam() != TSqlEngine::PostgreSQL)
        GTEST_SKIP() << "SQLite writes one connection at a time";
    Mes();
    TSqlConnection otra;
    ASSERT_TRUE(otra.Open(Empresa().Params())) << qPrintable(otra.LastError());
    // Number 5, the next after the seeded 4, is taken while the import is running. The import must
    // then move on to 6 and 7 instead of failing on the duplicate.
    AlLeerTotal = [&] {
        // The hook runs for each total read; closing the connection after the first insert keeps a
        // later call from inserting number 5 again.
        if (otra.IsOpen()) {
            ASSERT_TRUE(otra.Execute("INSERT INTO INTRSTAT (TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, "
                                     "NumeroPartida, DocumentoOrigen) VALUES ('Expedicion', 2024, 3, '1', 'Normal', 5, "
                                     "'a mano')")
                            .ok);
        }
        otra.Close();
    };
    const TI::TResultado r = importacion->Importar(TI::Albaranes, 2024, 3);
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    EXPECT_EQ(Filas("SELECT NumeroPartida, DocumentoOrigen FROM INTRSTAT ORDER BY NumeroPartida"),
              "4,10/2\n5,a mano\n6,10/1\n7,11/1");
}

TEST_P(ImportacionIntrastat, EntradasConPaisDeOrigen)
{
    Ejecutar("INSERT INTO PAIS (Codigo, Nombre, CodigoPaisISO) VALUES ('ALE', 'Alemania', 'DE'), "
             "('VAC', 'Sin ISO', '')");
    // The origin is looked for in order: the ISO code of the supplier's country (ALE gives DE),
    // the country code itself when PAIS does not know it (XX), the state when there is no country
    // (IT), and ES when nothing is left, as with VAC, whose ISO code is empty. Supplier 5 is
    // domestic and yields no item. Article A has no origin of its own that could decide instead.
    const struct { int codigo; QString origen, pais, estado, esperado; } proveedores[] = {
        {1, "Intracomunitario", "ALE", "FR", "DE"}, {2, "Inversion SP", "XX", "FR", "XX"},
        {3, "Intracomunitario SP", "", "IT", "IT"}, {4, "Intracomunitario", "VAC", "", "ES"},
        {5, "Nacional", "ALE", "FR", ""}};
    for (const auto& p : proveedores) {
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Origen, CodigoPais, CodigoEstadoIS, CIF) VALUES (?, ?, ?, ?, ?)",
                 {p.codigo, p.origen, p.pais, p.estado, "NIF" + QString::number(p.codigo)});
        // 29 February checks that the month runs to its real last day in a leap year.
        Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor, Fecha, Cambio, ImportePortes, ImporteEmbalaje) "
                 "VALUES (?, ?, '2024-02-29', 1, 0, 0)",
                 {p.codigo * 10, p.codigo});
        Linea("LENTRADA", "NumeroRegistro", p.codigo * 10, 1, "A", 10, 1);
    }
    const TI::TResultado r = importacion->Importar(TI::Entradas, 2024, 2);
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    EXPECT_EQ(r.Importadas, 4);
    EXPECT_EQ(Filas("SELECT DocumentoOrigen, PaisOrigen, NIFOperador, Ejercicio, Mes FROM INTRSTAT WHERE "
                    "TipoTransaccion = 'Importacion' ORDER BY NumeroPartida"),
              "10/1,DE,NIF1,2024,2\n20/1,XX,NIF2,2024,2\n30/1,IT,NIF3,2024,2\n40/1,ES,NIF4,2024,2");
    // Receipts and delivery notes are separate sources; this test has no delivery notes, so
    // nothing is added.
    EXPECT_EQ(importacion->Importar(TI::Albaranes, 2024, 2).Importadas, 0);
}

// A year is four digits and a month 1 to 12; any other answer is 0 (asked again), never the
// current period.
TEST(ImportacionIntrastatPeriodo, Respuestas)
{
    // Each answer goes through both functions, so "2024" must be 0 as a month and "12" must be 0
    // as a year. "0999" has four digits but is refused as a year, "+202" has four characters but a
    // sign, and "2O23" holds a letter O. Spaces around a year are accepted, and so is a leading
    // zero in a month. The explicit lengths keep the null character inside the last two texts.
    const struct { QString respuesta; int ejercicio, mes; } casos[] = {
        {"2024", 2024, 0}, {"24", 0, 0}, {"", 0, 0}, {"x", 0, 0}, {"13", 0, 0}, {"12", 0, 12},
        {"1", 0, 1}, {"0", 0, 0}, {" 2023 ", 2023, 0}, {"2O23", 0, 0}, {"+202", 0, 0}, {"0999", 0, 0},
        {"-1", 0, 0}, {"+5", 0, 0}, {"05", 0, 5}, {QString::fromLatin1("1\0", 2), 0, 0},
        {QString::fromLatin1("1\0" "9", 3), 0, 0}};
    for (const auto& c : casos) {
        EXPECT_EQ(TI::EjercicioRespondido(c.respuesta), c.ejercicio) << qPrintable(c.respuesta);
        EXPECT_EQ(TI::MesRespondido(c.respuesta), c.mes) << qPrintable(c.respuesta);
    }
}

INSTANTIATE_FOR_ENGINES(ImportacionIntrastat);
