// The route sheets of the routings: the lines of each routing in order, the texts, times,
// modalities and valuations of operations and components, the situations and ranges listed,
// the responsibility data, and a stopped or failed run leaving nothing.
#include "production/masters/RutaProduccionFixture.h"

#include "production/masters/HojasRuta.h"
#include "stock/TablasListado.h"

#include <QDateTime>

namespace
{

// Seeds routings, operations, components and rates in a company database, runs THojasRuta::Generar
// over them and compares the headers and lines it returns. The headers come in one list and the
// lines of the routings in another, one routing after the other, so the tests reach a line by its
// place in the whole list. Op, Insertar and the inherited helpers write the rows, Generar runs the
// listing and Tipos folds the lines into a short string. The last two tests go on to Grabar, which
// puts the rows into tables made on the General() connection and read back with LeerGeneral.
class HojasRuta : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so it has
        // to be asked about here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"RESPDOC", "NOMBTTEM"})
            Tabla(QString::fromLatin1(t));
        for (const char* a : {"P", "C1", "C2"})
            Articulo(QString::fromLatin1(a));
        // C1 gets a unit and a description of its own, which the material lines must show ("C1
        // Chapa", "2,5KG"); C2 keeps what the fixture gives it and is listed as "C2  C2".
        Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'KG', Descripcion = 'Chapa' WHERE Codigo = 'C1'");
        Ejecutar("UPDATE ARTICULO SET CodigoCliente = 44, Descripcion = 'Pieza' WHERE Codigo = 'P'");
        // The rate of 20 an hour is what the valuations rest on: 1 h of preparation and 0.5 h of
        // execution give 1.5 x 20 = 30.
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('CNC', 'Torno CNC', 20)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ane')");
        // Two modalities, so that a test can tell which of them reaches the sheet.
        Ejecutar("INSERT INTO GCNTROL (Codigo, Modalidad) VALUES ('GD', 'Documento'), ('GM', 'Medida')");
    }
    // An operation row with its own columns.
    void Op(const QString& ruta, int numero, const QVariantMap& c = {})
    {
        // The defaults are an internal operation at the known centre, with 1 h of preparation and
        // 0.5 h a piece; a test names only what differs.
        QVariantMap f{{"CodigoArticulo", "P"},     {"CodigoRuta", ruta},     {"NumeroOperacion", numero},
                      {"TipoOperacion", "Interna"}, {"CodigoProceso", "CNC"}, {"Descripcion", "Torneado"},
                      {"DescripcionAmpliada", "Fino"}, {"UnidadTiempo", "Horas"}, {"TiempoPreparacionPrev", 1},
                      {"TiempoEjecucionPrev", 0.5}};
        // Inserting a key already in the map replaces its value, so the caller's columns win over
        // the defaults, and a new key such as CodigoGama adds a column to the statement.
        for (auto it = c.cbegin(); it != c.cend(); ++it)
            f.insert(it.key(), it.value());
        Insertar("OPERCION", f);
    }
    void Insertar(const QString& tabla, const QVariantMap& f)
    {
        // One mark for each column. keys() and values() of a QVariantMap both run in ascending key
        // order, so each value meets its own column.
        QStringList marcas(f.size(), QStringLiteral("?"));
        Ejecutar("INSERT INTO " + tabla + " (" + f.keys().join(", ") + ") VALUES (" + marcas.join(", ") + ")",
                 f.values());
    }
    TFilasHojasRuta Generar(const TSeleccionHojasRuta& s = {}, bool conModulo = true)
    {
        THojasRuta h(Empresa(), almacen.get(), conModulo ? modulo.get() : nullptr);
        TFilasHojasRuta f;
        QString error;
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void; the
        // message carries the error text.
        EXPECT_TRUE(h.Generar(s, f, error)) << qPrintable(error);
        return f;
    }
    // Gives the first column of the first row, or a null QVariant when the query returns no rows.
    QVariant LeerGeneral(const QString& sql)
    {
        const TSqlResult r = General().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    // Turns each line into its number and a letter, as in "1O 2A 3S": operation, alternative,
    // blank line, title, component. The letter is picked by the numeric value of Tipo, so the
    // order of "OASTC" must follow the order of that enumeration.
    static QString Tipos(const TFilasHojasRuta& f)
    {
        QStringList t;
        for (const TLineaHojaRuta& l : f.Lineas)
            t << QString::number(l.Linea) + "OASTC"[int(l.Tipo)];
        return t.join(' ');
    }
};

TEST_P(HojasRuta, LinesOfARoutingInOrder)
{
    // Routings, operations and components are all put in backwards, so the expected order can't
    // come from the order of insertion.
    Ruta("P", "R1");
    Ruta("P", "R0");
    Op("R1", 20);
    Op("R1", 10);
    Alternativa("P", "R1", 10, 1, "alt");
    Componente("P", "R1", 2, "C2");
    Componente("P", "R1", 1, "C1", 10);
    const TFilasHojasRuta f = Generar();
    // R0 comes first, so index 1 is R1 in the header checks that follow.
    ASSERT_EQ(f.Cabeceras.size(), 2);
    EXPECT_EQ(f.Cabeceras[0].CodigoRuta, "R0");
    EXPECT_EQ(f.Cabeceras[1].DescripcionArticulo, "Pieza");
    EXPECT_EQ(f.Cabeceras[1].CodigoCliente, 44);
    // R0: no operations and no components; R1: the fixture of two operations.
    EXPECT_EQ(Tipos(f), "1S 2T 1O 2A 3S 4O 5S 6S 7T 8C 9C");
    const TLineaHojaRuta& op = f.Lineas[2];
    EXPECT_EQ(op.NumeroOperacion, "10");
    EXPECT_EQ(op.NumeroOperacionBar, "*10*");
    EXPECT_EQ(op.Cantidad, 1.0);
    // An alternative shows "Alt" in place of a number and keeps the bar text of the operation it
    // belongs to, "*10*".
    EXPECT_EQ(f.Lineas[3].NumeroOperacion, "Alt");
    EXPECT_EQ(f.Lineas[3].NumeroOperacionBar, "*10*");
    EXPECT_EQ(f.Lineas[3].TextoAviso, "alt");
    // Figures that don't apply to an alternative are empty optionals, not zeros.
    EXPECT_FALSE(f.Lineas[3].Cantidad.has_value());
    EXPECT_FALSE(f.Lineas[3].ProduccionHoraPrev.has_value());
    EXPECT_EQ(f.Lineas[8].Descripcion, "M A T E R I A L E S");
    EXPECT_EQ(f.Lineas[8].Observaciones, "N.Op. - Cantidad");
    EXPECT_EQ(f.Lineas[9].Descripcion, "C1  Chapa");
    // The operation at which the material is used, 10, comes from the last argument given to
    // Componente for C1.
    EXPECT_EQ(f.Lineas[9].NumeroOperacionDescuento, 10);
    EXPECT_EQ(f.Lineas[10].Descripcion, "C2  C2");
    // Index 4 is the blank line closing operation 10 and its alternative; it carries neither text
    // nor quantity.
    EXPECT_FALSE(f.Lineas[4].Descripcion.size() || f.Lineas[4].Cantidad.has_value());
}

TEST_P(HojasRuta, OperationTextAndValuation)
{
    Ruta("P", "R");
    Op("R", 10);                                                                    // internal, centre found
    Op("R", 20, {{"CodigoProceso", "XX"}});                                          // internal, centre missing
    Op("R", 30, {{"TipoOperacion", "Externa"}, {"CodigoProceso", "7"}, {"Precio", 12}}); // external, supplier
    Op("R", 40, {{"TipoOperacion", "Externa"}, {"CodigoProceso", "8"}, {"Precio", 5}});  // supplier missing
    Op("R", 50, {{"UnidadTiempo", "P/Hora"}, {"TiempoEjecucionPrev", 4}, {"TiempoPreparacionPrev", 0}});
    Op("R", 60, {{"UnidadTiempo", "P/Hora"}, {"TiempoEjecucionPrev", 0}, {"TiempoPreparacionPrev", 0}});
    struct Caso
    {
        int linea;
        const char* conCentro;
        // An empty optional means no figure at all and is a different result from 0: a missing
        // centre gives no valuation, while an operation without times is valued at 0.
        std::optional<double> valor, horas, piezas;
    };
    const Caso casos[] = {
        {1, "Torno CNC\r\nTorneado\r\nFino", 30, 0.5, 2},
        {3, "", std::nullopt, 0.5, 2},
        {5, "Tratamientos\r\nTorneado\r\nFino", 12, 0.5, 2},
        {7, "", 5, 0.5, 2},
        {9, "Torno CNC\r\nTorneado\r\nFino", 5, 0.25, 4},
        {11, "Torno CNC\r\nTorneado\r\nFino", 0, 0, 0},
    };
    const TFilasHojasRuta con = Generar();
    // The same operations are listed again with the centre's name and the valuation switched off.
    TSeleccionHojasRuta s;
    s.DescripcionProceso = false;
    s.Valorado = false;
    const TFilasHojasRuta sin = Generar(s);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        const TLineaHojaRuta& l = con.Lineas[c.linea - 1];
        EXPECT_EQ(l.Descripcion, QString::fromUtf8(c.conCentro));
        EXPECT_EQ(l.Valoracion, c.valor);
        EXPECT_EQ(l.TiempoEjecucionPrev, c.horas);
        EXPECT_EQ(l.ProduccionHoraPrev, c.piezas);
        EXPECT_EQ(sin.Lineas[c.linea - 1].Descripcion, "Torneado\r\nFino");
        EXPECT_FALSE(sin.Lineas[c.linea - 1].Valoracion.has_value());
    }
}

TEST_P(HojasRuta, ModalitiesAndComponentValuation)
{
    Ruta("P", "R");
    // Four lines of codes, one of them blank and one, NADA, not in GCNTROL.
    Op("R", 10, {{"CodigoGama", "GD\r\n\r\nGM\r\nNADA"}});
    Componente("P", "R", 1, "C1", 10);
    Ejecutar("UPDATE COMPONEN SET Cantidad = 2.5, DescuentoManual = 'SI'");
    // The movement gives C1 a mean price of 4, from which the component is valued.
    Ejecutar("INSERT INTO MOVIMTO (CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, PrecioMedio) "
             "VALUES ('C1', ?, ?, 'EC', 1, 4)",
             {Dia(1), Hora(10)});
    const TFilasHojasRuta f = Generar();
    // Only GM puts its text on the sheet; "Documento" doesn't appear, and the line breaks left
    // around "Medida" are part of the expected value.
    EXPECT_EQ(f.Lineas[0].ModalidadGama, "\r\nMedida\r\n");
    const TLineaHojaRuta& c = f.Lineas.last();
    // Operation number right-aligned in 4 places, quantity with a decimal comma right-aligned in
    // 12, then the unit: 9 spaces and "2,5" make the 12.
    EXPECT_EQ(c.Observaciones, "  10" + QString(9, ' ') + "2,5KG");
    EXPECT_EQ(c.Cantidad, 2.5);
    EXPECT_EQ(c.DescuentoManual, "SI");
    // On a component line this column holds the unit price and not a time: 2.5 x 4 = 10 is the
    // valuation.
    EXPECT_EQ(c.TiempoEjecucionPrev, 4.0);
    EXPECT_EQ(c.Valoracion, 10.0);
    TSeleccionHojasRuta s;
    s.Valorado = false;
    // Copied by value, since the list returned by Generar is gone at the end of the statement and
    // a reference into it would dangle.
    const TLineaHojaRuta sin = Generar(s).Lineas.last();
    EXPECT_FALSE(sin.Valoracion.has_value() || sin.TiempoEjecucionPrev.has_value());
}

TEST_P(HojasRuta, SituationsAndRanges)
{
    // Each of P's routings is coded by the initial of its situation, with E for the empty one.
    Ruta("P", "V", "En Vigor");
    Ruta("P", "E", "");
    Ruta("P", "D", "Discontinuada");
    Ruta("P", "O", "Obsoleta");
    Ruta("C1", "V");
    struct Caso
    {
        bool vigor, discontinuadas;
        const char* desdeArticulo;
        const char* hastaArticulo;
        const char* hastaRuta;
        const char* rutas;
    };
    // The empty situation goes with those in force: P/E is there when EnVigor is set and drops out
    // when it isn't. The obsolete routing answers to neither box and is limited only by the
    // ranges, so it is listed even with both unset. The ends of the ranges are included: up to
    // routing "E" gives D and E, and leaves out O and V.
    const Caso casos[] = {
        {true, true, "", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "zzzzzzzzzz", "C1/V P/D P/E P/O P/V"},
        {false, false, "", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "zzzzzzzzzz", "P/O"},
        {false, true, "", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "zzzzzzzzzz", "P/D P/O"},
        {true, false, "P", "P", "zzzzzzzzzz", "P/E P/O P/V"},
        {true, true, "P", "P", "E", "P/D P/E"},
    };
    for (const Caso& c : casos) {
        TSeleccionHojasRuta s;
        s.EnVigor = c.vigor;
        s.Discontinuadas = c.discontinuadas;
        s.DesdeArticulo = QString::fromUtf8(c.desdeArticulo);
        s.HastaArticulo = QString::fromUtf8(c.hastaArticulo);
        s.HastaRuta = QString::fromUtf8(c.hastaRuta);
        QStringList rutas;
        for (const TCabeceraHojaRuta& h : Generar(s).Cabeceras)
            rutas << h.CodigoArticulo + "/" + h.CodigoRuta;
        EXPECT_EQ(rutas.join(' '), c.rutas) << c.vigor << c.discontinuadas << c.hastaRuta;
    }
}

// Nothing is listed here because the two routings are in force and discontinued; an obsolete one
// would still come out, as the second case of SituationsAndRanges shows.
TEST_P(HojasRuta, BothSituationsUncheckedListNothing)
{
    Ruta("P", "V");
    Ruta("P", "D", "Discontinuada");
    TSeleccionHojasRuta s;
    s.EnVigor = s.Discontinuadas = false;
    const TFilasHojasRuta f = Generar(s);
    EXPECT_TRUE(f.Cabeceras.isEmpty());
    EXPECT_TRUE(f.Lineas.isEmpty());
}

TEST_P(HojasRuta, ResponsibilityColumns)
{
    Ruta("P", "R");
    Ruta("P", "S");
    // The responsibility row is found by the table name and a key made of article and routing
    // joined by a bar, "P|R". Routing S has no row.
    Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, FechaRealizacion, AprobadoPor) "
             "VALUES ('RUTA', 'P|R', 3, ?, 9)",
             {Dia(5)});
    const TFilasHojasRuta f = Generar();
    const TCabeceraHojaRuta& c = f.Cabeceras[0];
    EXPECT_EQ(c.RealizadoPor, 3);
    EXPECT_EQ(c.NombreRealizadoPor, "Ane");
    EXPECT_EQ(c.FechaRealizacion, "05/03/2026");
    EXPECT_EQ(c.AprobadoPor, 9);
    // Operator 9 isn't in OPERARIO, so the code is kept and the name is left empty.
    EXPECT_EQ(c.NombreAprobadoPor, "");
    EXPECT_EQ(c.FechaAprobacion, "");
    // Without a responsibility row the code is an empty optional, not 0.
    EXPECT_FALSE(f.Cabeceras[1].RealizadoPor.has_value());
    EXPECT_EQ(c.NumeroCopias, 1);
    EXPECT_EQ(c.Cantidad, 1.0);
}

TEST_P(HojasRuta, CancelledAfterTwoRoutingsGivesNothing)
{
    for (const char* r : {"A", "B", "C"})
        Ruta("P", QString::fromLatin1(r));
    THojasRuta h(Empresa(), almacen.get(), modulo.get());
    QStringList estados;
    h.Estado = [&](const QString& t) { estados << t; };
    int preguntas = 0;
    TFilasHojasRuta f;
    QString error;
    // The callback says stop at its third call. Only A and B are announced, so the question is put
    // before the text of each routing.
    EXPECT_FALSE(h.Generar({}, f, error, [&] { return ++preguntas > 2; }));
    // An empty error with a false result is how a caller tells a stop from a failure; the two
    // routings already worked out are dropped as well.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(f.Cabeceras.isEmpty() && f.Lineas.isEmpty());
    EXPECT_EQ(estados, QStringList({"Procesando Ruta P - A", "Procesando Ruta P - B"}));
}

TEST_P(HojasRuta, FailingStatementIsAnErrorAndNothingIsListed)
{
    Ruta("P", "R");
    // A missing table makes a statement of the run fail, which must come back as false with a text
    // and without the header of R.
    Ejecutar("DROP TABLE OPERALT");
    THojasRuta h(Empresa(), almacen.get(), modulo.get());
    TFilasHojasRuta f;
    QString error;
    EXPECT_FALSE(h.Generar({}, f, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(f.Cabeceras.isEmpty());
}

TEST_P(HojasRuta, RowsWrittenIntoTheEngineTables)
{
    Ruta("P", "R");
    Op("R", 10);
    Componente("P", "R", 1, "C1", 10);
    const TFilasHojasRuta f = Generar();
    TTablasListado tablas;
    const QString cabecera = tablas.Crear(General(), "HR", "Temporal", THojasRuta::DeclaracionCabecera());
    const QString lineas = tablas.Crear(General(), "HR", "LTemporal", THojasRuta::DeclaracionLineas());
    ASSERT_FALSE(cabecera.isEmpty() || lineas.isEmpty());
    QString error;
    ASSERT_TRUE(THojasRuta::Grabar(General(), cabecera, lineas, f, error)) << qPrintable(error);
    // Operation, its blank line, the blank line before the title, the title and the component make
    // 5.
    EXPECT_EQ(LeerGeneral("SELECT COUNT(*) FROM " + lineas).toInt(), 5);
    // The quantity is 1 here, so 11 spaces fill the 12 places that "2,5" filled with 9.
    EXPECT_EQ(LeerGeneral("SELECT Observaciones FROM " + lineas + " WHERE Linea = 5").toString(),
              "  10" + QString(11, ' ') + "1KG");
    EXPECT_EQ(LeerGeneral("SELECT NumeroOperacionBar FROM " + lineas + " WHERE Linea = 1").toString(), "*10*");
    EXPECT_EQ(LeerGeneral("SELECT DescripcionArticulo FROM " + cabecera).toString(), "Pieza");
}

// The lines go in all or none, in a transaction of their own that ends with the write (on
// SQLite a transaction, not a commit per row: a listing of a thousand sheets took minutes).
TEST_P(HojasRuta, LinesAreWrittenAllOrNone)
{
    Ruta("P", "R");
    Op("R", 10);
    Componente("P", "R", 1, "C1", 10);
    TFilasHojasRuta f = Generar();
    ASSERT_EQ(f.Lineas.size(), 5);
    TTablasListado tablas;
    const QString cabecera = tablas.Crear(General(), "HR", "Temporal", THojasRuta::DeclaracionCabecera());
    const QString lineas = tablas.Crear(General(), "HR", "LTemporal", THojasRuta::DeclaracionLineas());
    ASSERT_FALSE(cabecera.isEmpty() || lineas.isEmpty());
    TFilasHojasRuta repetida = f;
    // The repeated row comes last, so the good lines are written before the key clashes and the
    // count of 0 further down proves that they were undone.
    repetida.Lineas << f.Lineas.last(); // the same key twice
    QString error;
    EXPECT_FALSE(THojasRuta::Grabar(General(), cabecera, lineas, repetida, error));
    EXPECT_FALSE(error.isEmpty());
    // A transaction left open would take in whatever is next run on this connection.
    EXPECT_FALSE(General().InTransaction());
    EXPECT_EQ(LeerGeneral("SELECT COUNT(*) FROM " + lineas).toInt(), 0);
    // The header table is emptied so that the second write starts clean whatever the failed one
    // left there.
    ASSERT_TRUE(General().Execute("DELETE FROM " + cabecera).ok);
    error.clear();
    ASSERT_TRUE(THojasRuta::Grabar(General(), cabecera, lineas, f, error)) << qPrintable(error);
    EXPECT_FALSE(General().InTransaction());
    EXPECT_EQ(LeerGeneral("SELECT COUNT(*) FROM " + lineas).toInt(), 5);
}

} // namespace

// TEST_P bodies run only for the parameters of an instantiation, so without this line none of the
// tests above would be run.
INSTANTIATE_FOR_ENGINES(HojasRuta);
