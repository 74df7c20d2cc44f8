// The operations in progress on both engines: the selection's matrix (situations, degrees,
// alternatives, ranges) against a fixture whose expected figures were worked out by hand, the
// calculated columns in both views of the pending quantity, the preselection's text, and the
// start and finish of an operation with a default work part.
#include "PosteoFixture.h"

#include "production/core/OperacionesEnCurso.h"

namespace
{

// SetUp builds one small set of orders, operations, an alternative and work parts, and the tests
// read it through L. Rows are named by the text order/sequence/line, so a whole selection can be
// compared as a list of keys and De can pick a single row. The expected figures depend on the
// quantities below, so a change there has to be worked through the tables of the tests.
class OperacionesEnCurso : public PosteoTest
{
protected:
    void SetUp() override
    {
        PosteoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDALT", "OPERARIO", "CLIENTE"})
            Tabla(QString::fromLatin1(t));
        Articulo("Q");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (1, 'Ana')");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('C2', 'C2')");
        // Orders 1 and 2 are for the default article and order 3 for Q, which is what the
        // component ranges tell apart.
        Orden(1);
        Orden(2);
        Orden(3, "Q", 20);
        // Order 1: 10 at 0.5 h a piece with 10 % defectives planned, 20 at 12 an hour (with an
        // alternative), 30 untouched.
        Op({.secuencia = 10, .cantidad = 10, .preparacion = 1, .ejecucion = 0.5});
        Op({.secuencia = 20, .operacion = 20, .unidad = "P/Hora", .cantidad = 10, .ejecucion = 12, .proceso = "C2"});
        Op({.secuencia = 30, .operacion = 30, .cantidad = 10, .proceso = "C2"});
        Ejecutar("UPDATE OORDEN SET PorcentajeDefectuosas = 10 WHERE NumeroOrden = 1 AND NumeroSecuencia = 10");
        Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, CodigoProceso, TiempoEjecucionPrev, "
                 "UnidadTiempo) VALUES (1, 20, 1, 'C9', 7, 'P/Hora')");
        // Order 2 has no work parts: once closed, it is the row that shows up only when closed
        // operations are asked for.
        Op({.orden = 2, .secuencia = 10, .cantidad = 5, .proceso = "C2"});
        Op({.orden = 3, .secuencia = 10, .componente = "Q", .unidad = "P/Hora", .cantidad = 20, .proceso = "C2"});
        Op({.orden = 3, .secuencia = 20, .componente = "Q", .operacion = 20, .cantidad = 20, .proceso = "C2"});
        // The order of these two updates matters: the first opens all operations, so run second it
        // would reopen order 2.
        Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Abierta'");
        Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Cerrada' WHERE NumeroOrden = 2");
        // Counted 6 with 1 defective, and 2 not counted; 1.5 h of set-up and 4 of execution.
        P({.hora = Hora(8), .secuencia = 10, .terminada = 6, .defectuosas = 1, .preparacion = 1.5, .ejecucion = 3});
        // This uncounted part adds its hour, 3 + 1 = 4, but not its 2 pieces, and its lower degree
        // 1 does not displace the 2 shown for the operation.
        P({.hora = Hora(9), .secuencia = 10, .terminada = 2, .ejecucion = 1, .grado = "1", .contables = "NO"});
        P({.hora = Hora(10), .secuencia = 20, .proceso = "C2", .terminada = 4, .ejecucion = 0.5, .grado = "3"});
        // 30 finished of 20 planned: planned less finished would be negative, which tests the
        // floor at 0.
        P({.hora = Hora(11), .orden = 3, .secuencia = 10, .proceso = "C2", .terminada = 30, .ejecucion = 3});
        // 35 finished here against the 30 that sequence 10 delivered is the same case for an
        // operation that waits on a previous one.
        P({.hora = Hora(12), .orden = 3, .secuencia = 20, .proceso = "C2", .terminada = 35, .grado = "3"});
    }
    // Reads with a fresh TOperacionesEnCurso and expects success, so an empty list in the tests
    // below means that nothing matched and not that the statement failed.
    QList<QVariantMap> L(const TSeleccionOperacionesCurso& s)
    {
        bool ok = false;
        const QList<QVariantMap> filas = TOperacionesEnCurso(Empresa()).Leer(s, &ok);
        EXPECT_TRUE(ok);
        return filas;
    }
    static QStringList Claves(const QList<QVariantMap>& filas)
    {
        QStringList c;
        for (const QVariantMap& f : filas)
            c << QString("%1/%2/%3").arg(f["NumeroOrden"].toInt()).arg(f["NumeroSecuencia"].toInt()).arg(f["Linea"].toInt());
        return c;
    }
    // A missing key is recorded as a failure and gives an empty map. The test goes on, so the
    // zeros read from that map may cause further failures after the real one.
    static QVariantMap De(const QList<QVariantMap>& filas, const QString& clave)
    {
        for (const QVariantMap& f : filas)
            if (Claves({f}).value(0) == clave)
                return f;
        ADD_FAILURE() << qPrintable(clave);
        return {};
    }
};

TEST_P(OperacionesEnCurso, TheSelectionsMatrix)
{
    // Starts from a default selection and applies one change, so each case differs from "at start"
    // only in what it names.
    const auto con = [](auto cambio) {
        TSeleccionOperacionesCurso s;
        cambio(s);
        return s;
    };
    // The lists are compared in order, so they also fix the sorting by order, sequence and line.
    // Degree 0 includes operations without any work part, such as 1/30 and 2/10. In the quote case
    // the text is a lower bound that sorts after "P" and before "Q", so order 1 drops out and
    // order 3 stays; run as part of the statement it would not give these rows.
    const struct
    {
        const char* nombre;
        TSeleccionOperacionesCurso seleccion;
        QStringList filas;
    } casos[] = {
        {"at start", {}, {"1/10/0", "1/20/0", "1/30/0", "3/10/0", "3/20/0"}},
        {"both situations up", con([](auto& s) { s.Abiertas = false; }), {}},
        {"closed only", con([](auto& s) { s.Abiertas = false, s.Cerradas = true; }), {"2/10/0"}},
        {"every degree up", con([](auto& s) { std::fill(std::begin(s.Grado), std::end(s.Grado), false); }), {}},
        {"degree 0 only", con([](auto& s) { s.Grado[1] = s.Grado[2] = s.Grado[3] = false; s.Cerradas = true; }),
         {"1/30/0", "2/10/0"}},
        {"degree 2", con([](auto& s) { s.Grado[0] = s.Grado[1] = s.Grado[3] = false; }), {"1/10/0", "3/10/0"}},
        {"degrees 0 and 3", con([](auto& s) { s.Grado[1] = s.Grado[2] = false; }), {"1/20/0", "1/30/0", "3/20/0"}},
        {"alternatives", con([](auto& s) { s.Alternativas = true; }),
         {"1/10/0", "1/20/0", "1/20/1", "1/30/0", "3/10/0", "3/20/0"}},
        {"orders 3 to 3", con([](auto& s) { s.Rangos.DesdeOrden = s.Rangos.HastaOrden = 3; }), {"3/10/0", "3/20/0"}},
        {"component Q", con([](auto& s) { s.Rangos.DesdeComponente = s.Rangos.HastaComponente = "Q"; }),
         {"3/10/0", "3/20/0"}},
        {"centre C1", con([](auto& s) { s.Rangos.DesdeProceso = s.Rangos.HastaProceso = "C1"; }), {"1/10/0"}},
        {"a quote stays a value", con([](auto& s) { s.Rangos.DesdeComponente = "P' OR '1'='1"; }),
         {"3/10/0", "3/20/0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Claves(L(c.seleccion)), c.filas);
    }
}

TEST_P(OperacionesEnCurso, FiguresWorkedOutByHand)
{
    TSeleccionOperacionesCurso s;
    // Needed for the row "1/20/1", which the default selection leaves out.
    s.Alternativas = true;
    const QList<QVariantMap> filas = L(s);
    // Deviations are planned less real: for 1/20 it is 12 - 8 = 4 pieces an hour, and for its
    // alternative, planned at 7, it is 7 - 8 = -1. The pending quantity of a first operation is
    // planned less finished, 10 - 6 = 4 for 1/10. A later one takes what the previous sequence
    // finished less its own: 6 - 4 = 2 for 1/20 and 4 - 0 = 4 for 1/30. For 3/20 it would be 30 -
    // 35, held at 0.
    const struct
    {
        const char* clave;
        double terminada, defectuosas, prepReal, ejecReal, pendiente, desvPrep, desvEjec;
        const char* grado;
        const char* alt;
    } casos[] = {
        // 6 counted of 10; 1.5 h set-up of 1 planned; 4 h against 0.5: deviations -0.5 and -3.5.
        {"1/10/0", 6, 1, 1.5, 4, 4, -0.5, -3.5, "2", ""},
        // 4 pieces in 0.5 h are 8 an hour; 6 came from sequence 10: 2 pending.
        {"1/20/0", 4, 0, 0, 8, 2, 0, 4, "3", "SI"},
        // The alternative shows its operation's figures, its own planned time, and no "Alt".
        {"1/20/1", 4, 0, 0, 8, 2, 0, -1, "3", ""},
        // Untouched: what sequence 20 delivered.
        {"1/30/0", 0, 0, 0, 0, 4, 0, 0, "0", ""},
        // 30 pieces in 3 h at "P/Hora": 10; more than planned: nothing pending, never below 0.
        {"3/10/0", 30, 0, 0, 10, 0, 0, -10, "2", ""},
        {"3/20/0", 35, 0, 0, 0, 0, 0, 0, "3", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        const QVariantMap f = De(filas, c.clave);
        EXPECT_DOUBLE_EQ(f["CantidadTerminada"].toDouble(), c.terminada);
        EXPECT_DOUBLE_EQ(f["CantidadDefectuosas"].toDouble(), c.defectuosas);
        EXPECT_DOUBLE_EQ(f["TiempoPreparacionReal"].toDouble(), c.prepReal);
        EXPECT_DOUBLE_EQ(f["TiempoEjecucionReal"].toDouble(), c.ejecReal);
        EXPECT_DOUBLE_EQ(f["CantidadPte"].toDouble(), c.pendiente);
        EXPECT_DOUBLE_EQ(f["TiempoPreparacionDesv"].toDouble(), c.desvPrep);
        EXPECT_DOUBLE_EQ(f["TiempoEjecucionDesv"].toDouble(), c.desvEjec);
        EXPECT_EQ(f["GradoAvance"].toString(), c.grado);
        EXPECT_EQ(f["TieneOpAlt"].toString(), c.alt);
    }
    const QVariantMap alt = De(filas, "1/20/1");
    EXPECT_EQ(TextoValorRecortado(alt["CodigoProceso"]), "C9");
    // 10 % of 10 planned defective, 1 made: no deviation; the recoverable deviation is 0 - 0.
    EXPECT_DOUBLE_EQ(De(filas, "1/10/0")["CantidadDefectuosasPrev"].toDouble(), 1);
    EXPECT_DOUBLE_EQ(De(filas, "1/10/0")["CantidadDefectuosasDesv"].toDouble(), 0);
    // The deviation view: planned less finished, never below 0.
    s.VerDesviacion = true;
    const QList<QVariantMap> desv = L(s);
    // 10 planned less 4 finished is 6, where the other view gave 2 because only 6 pieces had
    // arrived.
    EXPECT_DOUBLE_EQ(De(desv, "1/20/0")["CantidadPte"].toDouble(), 6);
    // All 10 planned are pending, although only 4 have come from sequence 20.
    EXPECT_DOUBLE_EQ(De(desv, "1/30/0")["CantidadPte"].toDouble(), 10);
    // 20 - 30 would be -10.
    EXPECT_DOUBLE_EQ(De(desv, "3/10/0")["CantidadPte"].toDouble(), 0);
}

TEST_P(OperacionesEnCurso, ThePreselectionsText)
{
    // These are the upper ends that stand for no limit: 30 letters z for the component and 8 for
    // the process, with an empty text as the lower end.
    const QString z30(30, 'z'), z8(8, 'z');
    const auto r = TRangosOperacionesCurso::Leer("12|12|12|12\r\n|" + z30 + "||" + z30 + "\r\n|" + z8 + "||" + z8);
    // Asserted because the lines below dereference r, which is empty when the text is refused.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DesdeOrden, 12);
    EXPECT_EQ(r->HastaOrden, 12);
    EXPECT_EQ(r->HastaComponente, z30);
    EXPECT_EQ(r->DesdeProceso, "");
    const TRangosOperacionesCurso inicial;
    EXPECT_EQ(inicial.Texto(), "0|999999999|0|999999999\r\n|" + z30 + "||" + z30 + "\r\n|" + z8 + "||" + z8);
    // What Texto writes, Leer must accept, or a preselection left as it was could not be read
    // back.
    EXPECT_TRUE(TRangosOperacionesCurso::Leer(inicial.Texto()));
    // Refused are an empty text, a plain word, a number field with more than a number in it, and
    // lines with too few fields.
    for (const char* mala : {"", "Cancelar", "1 OR 1=1|5||\r\n||||\r\n||||", "1|2\r\n|\r\n"})
        EXPECT_FALSE(TRangosOperacionesCurso::Leer(QString::fromLatin1(mala))) << mala;
}

TEST_P(OperacionesEnCurso, StartAndFinishWithADefaultPart)
{
    TOperacionesEnCurso s(Empresa());
    TSeleccionOperacionesCurso sel;
    const QList<QVariantMap> filas = L(sel);
    const int partes = Leer("SELECT COUNT(*) FROM PARTE").toInt();
    // Messages add up in the sink, so it is emptied before looking at the last one shown.
    sink.Clear();
    // The last argument chooses between start, false, and finish, true. 1/10 already has degree 2,
    // so it cannot be started, and 1/20 has degree 3, so it cannot be finished again.
    EXPECT_FALSE(s.CambiarEstadoOperacion(*produccion, De(filas, "1/10/0"), false));
    EXPECT_EQ(sink.Shown().back().text, "Esta operación ya está iniciada");
    EXPECT_FALSE(s.CambiarEstadoOperacion(*produccion, De(filas, "1/20/0"), true));
    EXPECT_EQ(sink.Shown().back().text, "Esta operación ya está finalizada");
    // "NO", an empty operator and an unknown one write nothing.
    for (const QStringList& r : {QStringList{"NO"}, QStringList{"SI", ""}, QStringList{"SI", "77"}}) {
        // Emptying the sink on each pass means that the message checked after the loop comes from
        // the last script, the one with the unknown operator 77.
        sink.Clear();
        sink.Script(r);
        EXPECT_FALSE(s.CambiarEstadoOperacion(*produccion, De(filas, "1/30/0"), false));
    }
    EXPECT_EQ(sink.Shown().back().text, "¡No existe el operario!");
    // Compared with the count taken before the refusals, so a part written by any of these five
    // calls would show.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), partes);
    sink.Clear();
    // Starting takes two answers, the confirmation and then operator 1, who exists in the fixture.
    sink.Script({"SI", "1"});
    EXPECT_TRUE(s.CambiarEstadoOperacion(*produccion, De(filas, "1/30/0"), false));
    EXPECT_EQ(Leer("SELECT MAX(GradoAvance) FROM PARTE WHERE NumeroOrden = 1 AND NumeroSecuencia = 30").toString(), "1");
    // The selection is read again: the new part, not just the stored row, has to move the
    // operation from degree 0 to 1.
    EXPECT_EQ(De(L(sel), "1/30/0")["GradoAvance"].toString(), "1");
    sink.Clear();
    // Finishing takes one answer more than starting, with the operator last. The row passed is
    // read afresh, since filas still holds the operation at degree 0.
    sink.Script({"SI", "NO", "1"});
    EXPECT_TRUE(s.CambiarEstadoOperacion(*produccion, De(L(sel), "1/30/0"), true));
    EXPECT_EQ(De(L(sel), "1/30/0")["GradoAvance"].toString(), "3");
}

TEST_P(OperacionesEnCurso, OneStatementWhateverTheNumberOfOrders)
{
    TSeleccionOperacionesCurso s;
    s.Alternativas = true;
    // Counts on the connection that L reads through, and only around that call, so the inserts of
    // the loop below do not enter the figure.
    const auto sentencias = [&] {
        const qint64 antes = Empresa().StatementCount();
        L(s);
        return Empresa().StatementCount() - antes;
    };
    EXPECT_EQ(sentencias(), 1);
    // 30 more orders, 10 to 39, each with one operation and one part: a read per order or per
    // operation would raise the count from 1.
    for (int n = 10; n < 40; ++n) {
        Orden(n);
        Op({.orden = n, .secuencia = 10});
        P({.hora = Hora(8, n), .orden = n, .secuencia = 10, .terminada = 1});
    }
    // The condition spares order 2, which has to stay closed for the total below.
    Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Abierta' WHERE NumeroOrden >= 10");
    EXPECT_EQ(sentencias(), 1);
    // The 6 rows of the fixture with its alternative plus 30 new ones, which proves that the
    // single statement really read them all.
    EXPECT_EQ(L(s).size(), 36);
}

} // namespace

INSTANTIATE_FOR_ENGINES(OperacionesEnCurso);
