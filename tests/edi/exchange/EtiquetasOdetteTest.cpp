// The rows of the Odette labels and of the delivery notes' dispatch documents on both engines:
// data identifiers, date codes, symbols and the delivery note of an advice-note label; serial
// numbers taken as one block from the counter, never twice even for two workstations at once;
// the label's own serial number and package range; the packages of a note grouped by article
// with their label ranges, and statements that do not grow with the notes.
#include "edi/messages/OdetteFixture.h"

#include "edi/exchange/FilasEtiquetasOdette.h"
#include "edi/exchange/FilasExpedicionOdette.h"
#include "stock/TMDAlmacen.h"
#include "support/EsperaBloqueo.h"

#include <future>
#include <thread>

// Checks the rows built for printed labels and dispatch documents by seeding real tables, running
// one preparation and comparing the returned maps field by field. Labels go through
// TFilasEtiquetasOdette over the session's database; the derived fixture further down reuses this
// setup and sends packages through TFilasExpedicionOdette instead. The numbering state lives in
// the single PARAODET row, which starts at 100, and the expected counter serials are worked out
// from that start. Master rows, notes and labels have to be inserted before the preparation runs,
// since its result is a list taken at that moment.
class EtiquetasOdette : public OdetteTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the session and the engine's databases used below
        // come from it.
        OdetteTest::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // asked for here; otherwise the inserts below would run without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Tables that the tests fill but this list lacks, such as CLIENTE and ARTICULO, have to
        // exist already once the base SetUp is done.
        for (const char* t : {"ODETTE", "ALBARAN", "LALBARAN", "PEDIDO", "LPACKING", "ENVASE", "TRANSPRT", "NOMBTTEM"})
            Tabla(QString::fromLatin1(t));
        // ContadorEtiquetas holds the next number to hand out, not the last one used: with 100
        // here, the first label printed gets 100. The concurrency test updates this same row by
        // IdRegistro 1.
        Ejecutar("INSERT INTO PARAODET (IdRegistro, ContadorEtiquetas, TipoContadorEtiquetas, DireccionRemitente) "
                 "VALUES (1, 100, 'Contador Etiquetas', 'Remitente 1')");
    }
    // Inserts one label. Keys in valores replace the defaults of the same name or add further
    // columns, so a test states only what differs from a plain label.
    void Etiqueta(const QString& codigo, const QVariantMap& valores = {})
    {
        // The defaults make a label with its weight in Kg, no symbols, a dispatch date and the
        // identification kind; several tests rely on them without naming them, for instance for
        // the "(Kg)" and the "D260305" they expect.
        QVariantMap v{{"CodigoEtiqueta", codigo},         {"OpcNumeroDocumento", "Numero Pedido"},
                      {"OpcPeso", "Kg"},                  {"OpcReferencia", "Normal"},
                      {"OpcNumeroLote", "Sin Simbolo"},   {"OpcFecha", "Fecha Envio"},
                      {"OpcNumeroSerie", "Etiq.Identificacion"}};
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            v[it.key()] = it.value();
        // Being fatal, this leaves only the helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(InsertarFila("ODETTE", v));
    }
    bool InsertarFila(const QString& tabla, const QVariantMap& v)
    {
        // QVariantMap is ordered by key, so keys() and values() come in the same order and each
        // question mark receives the value of its column. Table and column names go into the text
        // itself and must be plain identifiers; only values are bound.
        const TSqlResult r = Empresa().Execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabla, v.keys().join(", "), QStringList(v.size(), "?").join(", ")),
            v.values());
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.ok;
    }
    // Options whose code range takes in the labels the tests insert. A test that needs a narrower
    // range, copies or the labels' own dates changes the returned copy.
    TOpcionesEtiquetasOdette Opciones(int porFila = 1)
    {
        TOpcionesEtiquetasOdette o;
        o.DesdeCodigo = "";
        o.HastaCodigo = QString(20, 'z');
        // The print date, which shows up as 260305 in the date codes of labels without a date of
        // their own.
        o.Fecha = QDate(2026, 3, 5);
        o.EtiquetasPorFila = porFila;
        // Short texts stand for the symbol images, so a test can tell by comparing bytes which
        // symbol landed in which field.
        o.SimboloVSP = "VSP";
        o.SimboloAQP = "AQP";
        return o;
    }
    // Each call builds a new TFilasEtiquetasOdette, so the numbering carries over between calls
    // only through the database. The mode given here decides where serials come from, whatever
    // TipoContadorEtiquetas says in the PARAODET row.
    QList<QVariantMap> Preparar(const TOpcionesEtiquetasOdette& o, const QString& modo = "Contador Etiquetas")
    {
        TFilasEtiquetasOdette filas(sesion->Database, {modo, "Remitente 1"});
        QList<QVariantMap> r;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; callers check the size before they index.
        EXPECT_TRUE(filas.Preparar(o, r)) << qPrintable(filas.Error());
        return r;
    }
    // Reads the number the next label would get, so a rise of 6 means that six numbers were taken.
    int Contador() { return Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(); }
};

TEST_P(EtiquetasOdette, AnAdviceNoteLabelNamesItsNoteLineCustomerAndOrder)
{
    // Instrucciones is a text of key=value lines. The form's key stands on the second line, so it
    // has to be searched for, and its value must come out without the line break.
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Instrucciones) VALUES (7, 'Cliente', ?)",
             {"Otro=1\r\nImpresoEtiquetaODETTE=ODC7\r\n"});
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente) VALUES (1234, 7)");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (55, 'SP-55')");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, NumeroRegistro, LineaRegistro) "
             "VALUES (1234, 2, 'A', 55, 1)");
    Etiqueta("E1", {{"OpcNumeroDocumento", "Numero AVIEXP"}, {"NumeroDocumento", "1234/2"}});
    Etiqueta("E2", {{"OpcNumeroDocumento", "Numero AVIEXP"}, {"NumeroDocumento", "12x/2"}});
    // The same text under another document kind: the number is a valid note, yet it must not be
    // looked up as one.
    Etiqueta("E3", {{"OpcNumeroDocumento", "Numero DELINS"}, {"NumeroDocumento", "1234/2"}});
    const QList<QVariantMap> f = Preparar(Opciones());
    ASSERT_EQ(f.size(), 3);
    // The document kind is replaced by its data identifier in brackets, "(N)" for an advice note
    // and "(16K)" for a DELINS.
    EXPECT_EQ(f[0].value("OpcNumeroDocumento").toString(), "(N)");
    EXPECT_EQ(f[0].value("NumeroAlbaran").toInt(), 1234);
    EXPECT_EQ(f[0].value("LineaAlbaran").toInt(), 2);
    EXPECT_EQ(f[0].value("CodigoCliente").toInt(), 7);
    EXPECT_EQ(f[0].value("CodigoImpreso").toString(), "ODC7");
    EXPECT_EQ(f[0].value("SuPedido").toString(), "SP-55");
    EXPECT_EQ(f[0].value("DireccionRemitente").toString(), "Remitente 1");
    // A note that is no number is left out, and what it would have found with it.
    EXPECT_TRUE(f[1].value("NumeroAlbaran").isNull());
    // Both halves of "12x/2" are read on their own, so the line survives although the note does
    // not.
    EXPECT_EQ(f[1].value("LineaAlbaran").toInt(), 2);
    EXPECT_TRUE(f[1].value("CodigoCliente").isNull());
    EXPECT_EQ(f[2].value("OpcNumeroDocumento").toString(), "(16K)");
    EXPECT_TRUE(f[2].value("NumeroAlbaran").isNull());
}

TEST_P(EtiquetasOdette, DateCodesBracketsAndLabelKinds)
{
    // No date of its own, so this label shows the date of the options in the first run and none in
    // the second.
    Etiqueta("E1", {{"OpcFecha", "Fecha Produccion"}, {"OpcCantidad", "PCE"}, {"IdtReferenciaProveedor", "30S"},
                    {"OpcNumeroSerie", "Etiq.Maestra Multiple"}});
    // The only label with a stored date, which the second run has to pick up.
    Etiqueta("E2", {{"OpcFecha", "F.Ult.Uso Producto"}, {"OpcPeso", "Lb"}, {"OpcNumeroSerie", "No Definida"},
                    {"Fecha", QDateTime(QDate(2025, 12, 31), QTime(0, 0))}});
    Etiqueta("E3", {{"OpcNumeroSerie", "Etiq.Maestra Carga Mixta"}});
    QList<QVariantMap> f = Preparar(Opciones());
    ASSERT_EQ(f.size(), 3);
    // A kind letter followed by year, month and day with two digits each: P for production, U for
    // last use, D for dispatch. 5 March 2026 as production date gives P260305, and Dia, Mes and
    // Ano repeat its parts with their leading zeros.
    EXPECT_EQ(f[0].value("Fecha").toString(), "P260305");
    EXPECT_EQ(f[0].value("Dia").toString(), "05");
    EXPECT_EQ(f[0].value("Mes").toString(), "03");
    EXPECT_EQ(f[0].value("Ano").toString(), "26");
    EXPECT_EQ(f[0].value("OpcPeso").toString(), "(Kg)");
    EXPECT_EQ(f[0].value("OpcCantidad").toString(), "(PCE)");
    EXPECT_EQ(f[0].value("IdtReferenciaProveedor").toString(), "(30S)");
    EXPECT_EQ(f[0].value("OpcNumeroSerie").toString(), "(M)");
    EXPECT_EQ(f[1].value("OpcPeso").toString(), "(Lb)");
    // An option that was never filled stays null instead of becoming an empty pair of brackets.
    EXPECT_TRUE(f[1].value("OpcCantidad").isNull());
    // This kind has no letter of its own, so its text passes through unchanged and without
    // brackets.
    EXPECT_EQ(f[1].value("OpcNumeroSerie").toString(), "No Definida");
    EXPECT_EQ(f[2].value("OpcNumeroSerie").toString(), "(G)");
    EXPECT_EQ(f[2].value("Fecha").toString(), "D260305");

    // Each label with its own date; one without a date keeps the kind letter alone.
    TOpcionesEtiquetasOdette o = Opciones();
    // Switches from the common print date to the date stored in each label.
    o.FechaEtiqueta = true;
    f = Preparar(o);
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].value("Fecha").toString(), "P");
    EXPECT_TRUE(f[0].value("Dia").isNull());
    EXPECT_EQ(f[1].value("Fecha").toString(), "U251231");
    EXPECT_EQ(f[1].value("Ano").toString(), "25");
}

TEST_P(EtiquetasOdette, SymbolsFollowTheMarkingOptions)
{
    // Each case gives the two marking options and the symbols they must produce. The plural "Con
    // Simbolos VSP/AQP" sets both lot symbols, while the singular forms set one each.
    const struct {
        const char *referencia, *lote;
        bool vspReferencia, vspLote, aqpLote;
    } casos[] = {{"Con Simbolo VSP", "Con Simbolos VSP/AQP", true, true, true},
                 {"Normal", "Sin Simbolo", false, false, false},
                 {"Normal", "Con Simbolo VSP", false, true, false},
                 {"Normal", "Con Simbolo AQP", false, false, true}};
    // Codes E1 to E4 follow the order of the cases, and rows come back in code order, so f[i]
    // belongs to casos[i].
    int n = 0;
    for (const auto& c : casos)
        Etiqueta(QString("E%1").arg(++n), {{"OpcReferencia", c.referencia}, {"OpcNumeroLote", c.lote}});
    const QList<QVariantMap> f = Preparar(Opciones());
    ASSERT_EQ(f.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Comparing the outcome with a bool tests both directions: the symbol is there when
        // expected and missing when not.
        EXPECT_EQ(f[i].value("SimboloVSPReferencia").toByteArray() == "VSP", casos[i].vspReferencia) << i;
        EXPECT_EQ(f[i].value("SimboloVSPNumeroLote").toByteArray() == "VSP", casos[i].vspLote) << i;
        EXPECT_EQ(f[i].value("SimboloAQPNumeroLote").toByteArray() == "AQP", casos[i].aqpLote) << i;
        // Unlike the weight and quantity options, the lot option keeps its own text and gets no
        // brackets.
        EXPECT_EQ(f[i].value("OpcNumeroLote").toString(), casos[i].lote);
    }
}

TEST_P(EtiquetasOdette, TheCounterGivesOneBlockAndHoldsTheNextNumber)
{
    Etiqueta("E1");
    Etiqueta("E2");
    Etiqueta("F1");
    TOpcionesEtiquetasOdette o = Opciones(3);
    // Leaves F1 out, so two labels with three copies each need 6 numbers.
    o.HastaCodigo = "E9";
    const QList<QVariantMap> f = Preparar(o);
    ASSERT_EQ(f.size(), 6);
    QStringList series;
    for (const QVariantMap& r : f)
        series << r.value("CodigoEtiqueta").toString() + ":" + r.value("NumeroSerie").toString();
    // The copies of one label are numbered one after another before the next label starts: 100 to
    // 102 for E1, then 103 to 105 for E2.
    EXPECT_EQ(series, (QStringList{"E1:100", "E1:101", "E1:102", "E2:103", "E2:104", "E2:105"}));
    EXPECT_EQ(Contador(), 106);
    // A second run goes on from there.
    EXPECT_EQ(Preparar(Opciones(1)).value(0).value("NumeroSerie").toInt(), 106);
    // With the full range F1 is back, so three labels at one per row take 106, 107 and 108 and
    // leave 109 as the next.
    EXPECT_EQ(Contador(), 109);
    // No labels per row: nothing, and no number taken.
    EXPECT_TRUE(Preparar(Opciones(0)).isEmpty());
    EXPECT_EQ(Contador(), 109);
}

TEST_P(EtiquetasOdette, TwoWorkstationsNeverPrintTheSameSerialNumber)
{
    Etiqueta("E1");
    Etiqueta("E2");
    // The second workstation needs a connection of its own, since a lock only holds back another
    // transaction. The parameters are copied out before the thread starts.
    const TSqlConnectionParams params = Empresa().Params();
    // Read here because this connection will be busy waiting later on. On the other engine an
    // invalid QVariant is passed in its place.
    const QVariant pid = GetParam() == TSqlEngine::PostgreSQL
                             ? Empresa().Execute("SELECT pg_backend_pid()").rows.value(0).value(0)
                             : QVariant();
    // Each promise is set exactly once on every path through the thread, which is why the steps
    // below are chained with ok instead of returning early; a promise left unset would make get()
    // throw.
    std::promise<bool> tomado, esperado, terminado;
    std::promise<int> primero;
    // The other workstation takes its block of three while this one starts, and lets it go only
    // once this one waits for the counter.
    std::thread otra([&] {
        TSqlConnection c;
        bool ok = c.Open(params) && c.BeginTransaction();
        // The update keeps the counter row locked until the commit, which is what the other side
        // has to run into.
        ok = ok && c.Execute("UPDATE PARAODET SET ContadorEtiquetas = ContadorEtiquetas + 3 WHERE IdRegistro = 1").ok;
        // Read inside the same transaction, so it already shows the raised value: 103, and 103 - 3
        // = 100 is the first number of this block.
        const int siguiente = ok ? c.Execute("SELECT ContadorEtiquetas FROM PARAODET").rows.value(0).value(0).toInt() : 0;
        primero.set_value(siguiente - 3);
        // Signalled only after the update, so that the test's own run starts when the row is
        // already locked.
        tomado.set_value(ok);
        // The transaction is still open here. Committing before the wait has been seen would let
        // the test pass without the two runs ever meeting.
        esperado.set_value(ok && EsperaUnBloqueo(c, pid));
        terminado.set_value(ok && c.Commit());
    });
    ASSERT_TRUE(tomado.get_future().get());
    // Blocks on the counter row until the thread commits, then has to build on the committed 103
    // and not on a 100 read earlier.
    const QList<QVariantMap> f = Preparar(Opciones(2));
    otra.join();
    EXPECT_TRUE(esperado.get_future().get()) << "this workstation never waited for the counter";
    ASSERT_TRUE(terminado.get_future().get());
    EXPECT_EQ(primero.get_future().get(), 100);
    ASSERT_EQ(f.size(), 4);
    // Two labels at two per row take 103 to 106, directly after the other block of 100 to 102, and
    // leave 107 in the counter.
    EXPECT_EQ(f.first().value("NumeroSerie").toInt(), 103);
    EXPECT_EQ(f.last().value("NumeroSerie").toInt(), 106);
    EXPECT_EQ(Contador(), 107);
}

TEST_P(EtiquetasOdette, ALabelCodeSerialPrintsItsPackageRangeOnOneRow)
{
    // In this mode the serial is the label's own and the packages follow it: serial 20 with 5
    // packages covers 21 to 25, that is serial + 1 to serial + packages.
    Etiqueta("E1", {{"NumeroSerie", "20"}, {"NumeroBultos", "5"}});
    // A package count that is no number still gives the start of the range, 31, but no end.
    Etiqueta("E2", {{"NumeroSerie", "30"}, {"NumeroBultos", "varios"}});
    // A serial that is no number becomes 0 and gets no range.
    Etiqueta("E3", {{"NumeroSerie", "ABC"}});
    TOpcionesEtiquetasOdette o = Opciones(3);
    o.Copias = 2;
    const QList<QVariantMap> f = Preparar(o, "Codigo Etiqueta");
    // One row per label even with three labels per row; the repeats go into the copy count
    // instead, 3 per row times 2 copies = 6.
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].value("NumeroSerie").toInt(), 20);
    EXPECT_EQ(f[0].value("DesdeEtiqueta").toInt(), 21);
    EXPECT_EQ(f[0].value("HastaEtiqueta").toInt(), 25);
    EXPECT_EQ(f[0].value("NumeroCopias").toInt(), 6);
    EXPECT_EQ(f[1].value("DesdeEtiqueta").toInt(), 31);
    EXPECT_TRUE(f[1].value("HastaEtiqueta").isNull());
    EXPECT_EQ(f[2].value("NumeroSerie").toInt(), 0);
    EXPECT_TRUE(f[2].value("DesdeEtiqueta").isNull());
    // Serials from the label code must leave the shared counter alone.
    EXPECT_EQ(Contador(), 100);
}

TEST_P(EtiquetasOdette, RowsAreWrittenWithTheirSymbolsIntoThePrintEnginesTable)
{
    Etiqueta("E1", {{"OpcReferencia", "Con Simbolo VSP"}});
    const QList<QVariantMap> f = Preparar(Opciones(2));
    TTablasListado tablas;
    // The table is created from the same class that later fills it, so declaration and insert have
    // to agree on the columns. Crear returns the actual name, and the following statements use
    // that one.
    const QString tabla = tablas.Crear(General(), "fODETLETI", "Temporal", TFilasEtiquetasOdette::Declaracion());
    ASSERT_FALSE(tabla.isEmpty());
    QString error;
    ASSERT_TRUE(TFilasEtiquetasOdette::Grabar(General(), tabla, f, error)) << qPrintable(error);
    // Reading in serial order makes the row positions certain: 100 first, then 101.
    const TSqlResult r = General().Execute("SELECT NumeroSerie, SimboloVSPReferencia, SimboloAQPNumeroLote FROM " + tabla +
                                           " ORDER BY NumeroSerie");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[1][0].toInt(), 101);
    EXPECT_EQ(r.rows[0][1].toByteArray(), QByteArray("VSP"));
    // A symbol that was not asked for is stored as NULL, which differs from an empty image.
    EXPECT_TRUE(r.rows[0][2].isNull());
    // Pins the number of columns, so adding or dropping one in the class has to be matched here.
    EXPECT_EQ(TFilasEtiquetasOdette::Columnas().size(), 38);
}

// ---- the dispatch documents ----

class ExpedicionOdette : public EtiquetasOdette
{
protected:
    // Adds one package. linea is its own position in the packing list and lineaAlbaran the note
    // line it belongs to. Each package weighs 2 and uses container CAJA, so the weight of a
    // grouped line is twice its packages.
    void Paquete(int albaran, int linea, int lineaAlbaran, double cantidad, const QString& contenedor,
                 const QString& envase = {})
    {
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, Cantidad, PesoBrutoConEnvase, CodigoEnvase, "
                 "NumeroEtiquetaContenedor, NumeroEtiquetaEnvase) VALUES (?, ?, ?, ?, 2, 'CAJA', ?, ?)",
                 {albaran, linea, lineaAlbaran, cantidad, contenedor, envase});
    }
    // Hides the label version of the same name. It passes no warehouse module, so a test that
    // needs the customer's article data builds TFilasExpedicionOdette itself.
    QList<TAlbaranExpedicion> Preparar(TDocumentoExpedicion d, qint64 desde = 0, qint64 hasta = 999999999)
    {
        TFilasExpedicionOdette filas(Empresa(), nullptr, d);
        TDatosExpedicion datos;
        datos.DesdeAlbaran = desde;
        datos.HastaAlbaran = hasta;
        datos.Matricula = "1234-BCD";
        QList<TAlbaranExpedicion> r;
        EXPECT_TRUE(filas.Preparar(datos, r)) << qPrintable(filas.Error());
        return r;
    }
};

TEST_P(ExpedicionOdette, LabelRangesGrowFromTheFirstToTheLastPackage)
{
    // The start of an existing range is kept and its end replaced, so 101..102 widened by 105
    // gives 101..105, although 103 and 104 were never seen. Only a double dot separates: "A.B"
    // counts as a single label number.
    const struct {
        const char *rango, *numero, *resultado;
    } casos[] = {{"", "101", "101"}, {"101", "102", "101..102"}, {"101..102", "105", "101..105"}, {"A.B", "7", "A.B..7"}};
    for (const auto& c : casos)
        EXPECT_EQ(TFilasExpedicionOdette::AmpliarRango(c.rango, c.numero), c.resultado) << c.rango;
}

TEST_P(ExpedicionOdette, PackagesOfAnArticleMakeOneLineAndDeletedLinesAreSkipped)
{
    Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (3, 'Transportes Norte')");
    Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, TipoEnvase) VALUES ('CAJA', 'Caja cartón', 'CT')");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida) VALUES ('A', 'Tubo', ''), ('B', 'Codo', 'KG')");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (55, 'SP-55')");
    // Two messages refer to the same order line; the later one, of 8 February, must supply the
    // order date.
    Ejecutar("INSERT INTO DELINS (NumeroMensaje, FechaMensaje) VALUES ('M1', ?), ('M2', ?)",
             {QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2026, 2, 8), QTime(0, 0))});
    Ejecutar("INSERT INTO LDELINS (NumeroMensaje, Linea, NumeroRegistro, LineaRegistro) VALUES ('M1', 1, 55, 1), "
             "('M2', 1, 55, 1)");
    // Note 10 has an order text of its own, used where a line has no order; note 11 gets no
    // packages at all.
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, CodigoTransporte, CodigoDireccionEnvio, SuPedido) "
             "VALUES (10, 7, 3, '4', 'SP-ALB'), (11, 7, 3, '', '')");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, NumeroLote, NumeroRegistro, "
             "LineaRegistro) VALUES (10, 1, 'A', 'Tubo', 'L1', 55, 1), (10, 2, 'B', 'Codo', '', 0, 0)");
    // Three packages of article A: 10 + 10 + 5 = 25 pieces, container labels 101..105 and package
    // labels 7..9.
    Paquete(10, 1, 1, 10, "101", "7");
    Paquete(10, 2, 1, 10, "102", "8");
    Paquete(10, 3, 1, 5, "105", "9");
    Paquete(10, 4, 2, 3, "200");
    Paquete(10, 5, 9, 50, "999"); // its line was deleted

    QList<TAlbaranExpedicion> a = Preparar(TDocumentoExpedicion::AlbaranEDI);
    ASSERT_EQ(a.size(), 2);
    // The header counts the packages of the note, including the one whose line is gone: 3 + 1 + 1
    // = 5, while only two lines follow.
    EXPECT_EQ(a[0].Cabecera.value("NumeroBultos").toInt(), 5);
    EXPECT_EQ(a[0].Cabecera.value("PuntoDescarga").toString(), "4");
    EXPECT_EQ(a[0].Cabecera.value("NombreTransportista").toString(), "Transportes Norte");
    EXPECT_EQ(a[0].Cabecera.value("Matricula").toString(), "1234-BCD");
    ASSERT_EQ(a[0].Lineas.size(), 2);
    const QVariantMap& l = a[0].Lineas[0];
    EXPECT_EQ(l.value("Linea").toInt(), 1);
    EXPECT_EQ(l.value("CodigoArticulo").toString(), "A");
    EXPECT_EQ(l.value("NumeroEnvases").toInt(), 3);
    EXPECT_DOUBLE_EQ(l.value("CantidadTotal").toDouble(), 25);
    EXPECT_DOUBLE_EQ(l.value("Cantidad").toDouble(), 999999994);
    EXPECT_EQ(l.value("NumeroEtiquetaMaestra").toString(), "101..105");
    EXPECT_EQ(l.value("NumeroEtiquetaEnvase").toString(), "7..9");
    // Article A has a blank unit and falls back to PCE; article B keeps its KG.
    EXPECT_EQ(l.value("UnidadMedida").toString(), "PCE");
    // The text of the linked order goes before the one in the note's header; the second line has
    // no order and so shows SP-ALB.
    EXPECT_EQ(l.value("SuPedido").toString(), "SP-55");
    EXPECT_EQ(l.value("NumeroOrden").toString(), "08/02/2026");
    EXPECT_EQ(l.value("NumeroLote").toString(), "L1");
    EXPECT_EQ(l.value("DescripcionEnvase").toString(), "Caja cartón");
    EXPECT_EQ(l.value("TipoEnvase").toString(), "CT");
    EXPECT_EQ(l.value("Pais").toString(), "ES");
    EXPECT_EQ(a[0].Lineas[1].value("UnidadMedida").toString(), "KG");
    EXPECT_EQ(a[0].Lineas[1].value("SuPedido").toString(), "SP-ALB");
    // A note without packages: its header and no lines.
    EXPECT_EQ(a[1].Cabecera.value("NumeroAlbaran").toInt(), 11);
    EXPECT_EQ(a[1].Cabecera.value("NumeroBultos").toInt(), 0);
    EXPECT_TRUE(a[1].Lineas.isEmpty());

    // The same packages as the other document kind, with both ends of the range on note 10 so that
    // note 11 drops out.
    a = Preparar(TDocumentoExpedicion::AvisoTransporte, 10, 10);
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(a[0].Lineas.size(), 2);
    EXPECT_DOUBLE_EQ(a[0].Lineas[0].value("CantidadArticulo").toDouble(), 25);
    // Three packages of 2 each.
    EXPECT_DOUBLE_EQ(a[0].Lineas[0].value("PesoBruto").toDouble(), 6);
    // Here the delivery address is a number in the line, whereas the EDI note has it as text in
    // the header.
    EXPECT_EQ(a[0].Lineas[0].value("CodigoDireccionEnvio").toInt(), 4);
    EXPECT_FALSE(a[0].Lineas[0].contains("UnidadMedida"));
    EXPECT_EQ(a[0].Cabecera.value("NombreTransportista").toString(), "Transportes Norte");
}

TEST_P(ExpedicionOdette, StatementsDoNotGrowWithTheNotesOfAWindow)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tubo'), ('B', 'Codo')");
    const auto notas = [this](int desde, int n) {
        for (int a = desde; a < desde + n; ++a) {
            Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente) VALUES (?, 7)", {a});
            Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo) VALUES (?, 1, 'A'), (?, 2, 'B')",
                     {a, a});
            for (int p = 1; p <= 4; ++p)
                Paquete(a, p, 1 + p % 2, 1, QString::number(p));
        }
    };
    // Takes the difference of the connection's statement count around one run, which works because
    // the preparation uses this same connection.
    const auto sentencias = [this](qint64 desde, qint64 hasta) {
        const qint64 antes = Empresa().StatementCount();
        const QList<TAlbaranExpedicion> a = Preparar(TDocumentoExpedicion::AlbaranEDI, desde, hasta);
        // An empty result would make equal counts meaningless.
        EXPECT_FALSE(a.isEmpty());
        return Empresa().StatementCount() - antes;
    };
    notas(1, 2);
    notas(100, 20);
    // Two notes against twenty: a single extra query per note, line or package would make the
    // second count larger.
    EXPECT_EQ(sentencias(1, 2), sentencias(100, 119));
}

TEST_P(ExpedicionOdette, TheCustomersArticleCodeAndQuantityPerPackage)
{
    // Needed only here, where a warehouse module takes part; this test puts no rows in them.
    for (const char* t : {"DESARTIC", "GACLIART", "GACLIARR", "CLIEARTR", "GRANALIS", "GRANTAB", "TARIFA", "MONEDA"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente')");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tubo'), ('B', 'Codo')");
    // Only article A has an entry for customer 7, so B shows what happens without one.
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo, CantidadPorEnvase) "
             "VALUES (7, 'A', 'SU-TUBO', 12)");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente) VALUES (10, 7)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo) VALUES (10, 1, 'A'), (10, 2, 'B')");
    Paquete(10, 1, 1, 12, "1");
    Paquete(10, 2, 2, 3, "2");
    // Declared before the object that receives its address, so it is destroyed after it.
    TMDAlmacen almacen(nullptr, sesion->Database);
    TFilasExpedicionOdette filas(Empresa(), &almacen, TDocumentoExpedicion::AlbaranEDI);
    QList<TAlbaranExpedicion> a;
    // Default data, so the range is the one TDatosExpedicion starts with, and it has to include
    // note 10.
    ASSERT_TRUE(filas.Preparar(TDatosExpedicion{}, a)) << qPrintable(filas.Error());
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(a[0].Lineas.size(), 2);
    EXPECT_EQ(a[0].Lineas[0].value("CodigoAlternativo").toString(), "SU-TUBO");
    EXPECT_DOUBLE_EQ(a[0].Lineas[0].value("CantidadPorEnvase").toDouble(), 12);
    // Without an entry for the customer the quantity per package is 0, not the 3 packed.
    EXPECT_DOUBLE_EQ(a[0].Lineas[1].value("CantidadPorEnvase").toDouble(), 0);
}

INSTANTIATE_FOR_ENGINES(EtiquetasOdette);
// A derived fixture is a test suite of its own in GoogleTest: it does not repeat the label tests,
// and its own tests would not run without this line.
INSTANTIATE_FOR_ENGINES(ExpedicionOdette);
