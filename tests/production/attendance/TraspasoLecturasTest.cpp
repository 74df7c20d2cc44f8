// The terminals' readings into the clocking diary: presence pairs with their schedule within the
// reading window, work start and end pairs, incidences, the notes of refused readings, the
// failures that leave whole units pending, and the copy test of a reading. The copy windows were
// checked with Python's datetime.
#include "PresenciaFixture.h"

#include "platform/base/Reloj.h"

namespace
{

// Each test stores pending readings in LECTURA, runs the transfer and compares three things as
// text: the rows written to MARCAJE, the readings then marked 'SI', and the notes or notices left
// behind. Checking both tables matters, because a reading marked without its diary row would be
// lost, and a row whose reading stays pending would be written twice.
class TraspasoLecturas : public PresenciaTest
{
protected:
    void SetUp() override
    {
        PresenciaTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be tested here before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ORDEN", "OORDEN", "ORDENF", "UDADINT", "INCIDENC"})
            Tabla(QString::fromLatin1(t));
        // The window is counted back from today, so the day is pinned before any transfer: day 10
        // less 9 gives days 1 to 10.
        Reloj::FijarHoy(Dia(10));
        Horario({});
        // The schedule reaches day 12, beyond the window, so a reading of day 11 is left out
        // because of its date and not for want of a schedule.
        Calendario(1, 1, 12, 1);
        Operario(1, 1);
        Operario(2, 1);
        // The window: the last nine days up to today.
        Parametro("DiasHorizonte", 9);
        // These are the only references a work reading can name and be accepted: order 7, its
        // sequence 10, order 30 with unit U1, and incidence 4. The refusal test misses each of
        // them in turn.
        Ejecutar("INSERT INTO ORDEN (Numero) VALUES (7)");
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia) VALUES (7, 10)");
        Ejecutar("INSERT INTO ORDENF (NumeroOrden) VALUES (30)");
        Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad) VALUES (30, 'U1')");
        Ejecutar(
            "INSERT INTO INCIDENC (Codigo, Descripcion, Imputable) VALUES (4, 'Medico', 'NO')");
    }
    // GoogleTest calls this even after a skipped SetUp. The null date takes back the pinned day,
    // which would otherwise carry over into later tests of the same process.
    void TearDown() override
    {
        Reloj::FijarHoy(QDate());
        PresenciaTest::TearDown();
    }

    // The cases fill this by position, so the order of the fields matters: {3, 1, 2, "10:00", P,
    // 7, 10} is reading 3 of operator 1 on day 2, for order 7, sequence 10. Left at its defaults,
    // a reading is a presence one, "Indefinido", with no order.
    struct TL {
        int numero, operario = 1, dia = 2;
        const char* hora = "08:00";
        QString tipo = QStringLiteral("Indefinido");
        int orden = 0, secuencia = 0;
        QString proceso = {}, unidad = {};
        int incidencia = 0;
    };
    // A reading as the terminals' poller stores it: pending, with the columns it fills.
    void Lectura(const TL& l)
    {
        // The piece counts 5, 1, 0 and the progress '2' are the same for every reading; the test
        // of the carried columns expects them again in the diary.
        Ejecutar("INSERT INTO LECTURA (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, "
                 "NumeroOrden, NumeroSecuencia, "
                 "CodigoProceso, UnidadInterna, CodigoIncidencia, PiezasBuenas, PiezasDefectuosas, "
                 "PiezasRecuperables, "
                 "GradoAvance, MarcajeTraspasado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 1, 0, "
                 "'2', 'NO')",
                 {l.numero, l.operario, Fecha(l.dia), Hora(l.hora), l.tipo, l.orden, l.secuencia,
                  l.proceso, l.unidad, l.incidencia});
    }
    // The readings marked transferred, by number.
    QString Marcadas()
    {
        return Texto("SELECT Numero FROM LECTURA WHERE MarcajeTraspasado = 'SI' ORDER BY Numero");
    }
    // The diary: reading, kind and schedule, in number order.
    QString Diario()
    {
        return Texto(
            "SELECT NumeroLectura, TipoMarcaje, NumeroHorario FROM MARCAJE ORDER BY Numero");
    }
    QString Nota(int numero)
    {
        return Leer("SELECT Observaciones FROM LECTURA WHERE Numero = ?", {numero}).toString();
    }
    // Columns are joined by commas and rows by semicolons, with "-" for NULL so that it differs
    // from 0 and from an empty text. A failed query also gives an empty string, which is why r.ok
    // is checked: several tests expect "".
    QString Texto(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << (v.isNull() ? QStringLiteral("-") : v.toString());
            filas << c.join(',');
        }
        return filas.join(';');
    }
    QString Avisos() const
    {
        QStringList t;
        for (const auto& e : sink.Shown())
            t << e.text;
        return t.join('|');
    }
};

// Presence readings carry no direction. The transfer sorts them by time and makes them entry and
// exit in turn, so a last one without a partner has to stay pending.
TEST_P(TraspasoLecturas, PresencePairsWithTheirScheduleWithinTheWindow)
{
    const struct Caso {
        const char* nombre;
        std::vector<TL> lecturas;
        const char *diario, *marcadas;
    } casos[] = {
        {"a day's two pairs",
         {{1, 1, 2, "08:00"}, {2, 1, 2, "13:00"}, {3, 1, 2, "14:00"}, {4, 1, 2, "18:00"}},
         "1,Entrada,1;2,Salida,1;3,Entrada,1;4,Salida,1",
         "1;2;3;4"},
        {"an odd last reading waits",
         {{1, 1, 2, "08:00"},
          {2, 1, 2, "13:00"},
          {3, 1, 2, "14:00"},
          {4, 1, 2, "18:00"},
          {5, 1, 2, "18:05"}},
         "1,Entrada,1;2,Salida,1;3,Entrada,1;4,Salida,1",
         "1;2;3;4"},
        {"stored out of order, paired in time order",
         {{2, 1, 2, "13:00"}, {1, 1, 2, "08:00"}},
         "1,Entrada,1;2,Salida,1",
         "1;2"},
        {"outside the window",
         {{1, 1, 0, "08:00"}, {2, 1, 0, "13:00"}, {3, 1, 11, "08:00"}, {4, 1, 11, "13:00"}},
         "",
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both tables are emptied for each case; the odd reading left by the second case would
        // otherwise pair with the first reading of the next.
        Ejecutar("DELETE FROM LECTURA");
        Ejecutar("DELETE FROM MARCAJE");
        for (const TL& l : c.lecturas)
            Lectura(l);
        presencia->TraspasarMarcajes(0);
        EXPECT_EQ(Diario(), c.diario);
        EXPECT_EQ(Marcadas(), c.marcadas);
    }
    // The sixth reading completes the held-back fifth's pair.
    Ejecutar("DELETE FROM LECTURA");
    Ejecutar("DELETE FROM MARCAJE");
    for (const TL& l : casos[1].lecturas)
        Lectura(l);
    presencia->TraspasarMarcajes(1);
    // At 19:00 it follows the 18:05 reading still pending, so 5 becomes the entry and 6 the exit.
    // The four readings already marked are not written again.
    Lectura({6, 1, 2, "19:00"});
    presencia->TraspasarMarcajes(1);
    EXPECT_EQ(Diario(), "1,Entrada,1;2,Salida,1;3,Entrada,1;4,Salida,1;5,Entrada,1;6,Salida,1");
    EXPECT_EQ(Marcadas(), "1;2;3;4;5;6");
    EXPECT_EQ(presencia->FechaInicio, Dia(1));
    EXPECT_EQ(presencia->FechaFinal, Dia(10));
    EXPECT_EQ(
        Leer("SELECT COUNT(*) FROM MARCAJE WHERE CodigoOperario = 1 AND Fecha = ?", {Fecha(2)})
            .toInt(),
        6);
}

// For presence the operator is the unit that succeeds or fails. Readings 1 and 2 form a complete
// pair before the refused third row, yet their rows are undone too, while operator 2 goes through.
TEST_P(TraspasoLecturas, AFailedPresenceRowLeavesTheOperatorsReadingsPending)
{
    for (int op : {1, 2})
        for (const auto& [n, hora] : std::vector<std::pair<int, const char*>>{
                 {1, "08:00"}, {2, "13:00"}, {3, "14:00"}, {4, "18:00"}})
            Lectura({(op - 1) * 10 + n, op, 2, hora});
    // The third row of operator 1 is refused.
    Averia("MARCAJE", "INSERT", "NEW.NumeroLectura = 3");
    presencia->TraspasarMarcajes(0);
    EXPECT_EQ(Diario(), "11,Entrada,1;12,Salida,1;13,Entrada,1;14,Salida,1");
    EXPECT_EQ(Marcadas(), "11;12;13;14");
    // Mended, the next run pairs them as they were: no kind swapped.
    QuitarAveria("MARCAJE", "INSERT");
    presencia->TraspasarMarcajes(0);
    // Operator 2's rows were written in the first run and come first by number, hence the filter
    // by operator.
    EXPECT_EQ(Texto("SELECT NumeroLectura, TipoMarcaje FROM MARCAJE WHERE CodigoOperario = 1 ORDER "
                    "BY Numero"),
              "1,Entrada;2,Salida;3,Entrada;4,Salida");
    EXPECT_EQ(Marcadas(), "1;2;3;4;11;12;13;14");
}

TEST_P(TraspasoLecturas, WorkReadingsBecomeStartAndEndPairs)
{
    const QString P = "Produccion", F = "Fabricacion";
    // A start looks for a later reading of the same operator and the same work: order and sequence
    // for Produccion; for Fabricacion the unit if there is one, otherwise the process. Both rows
    // are written when the end is found, so in the first case the diary reads 1, 3, 2, 4 and not
    // time order. A start with no end is passed over and does not block the rest. An incidence
    // needs no partner and gives a single row.
    const struct Caso {
        const char* nombre;
        std::vector<TL> lecturas;
        const char *diario, *marcadas;
    } casos[] = {
        {"a pair with another kind between",
         {{1, 1, 2, "08:00", P, 7, 10},
          {2, 1, 2, "09:00", F, 30, 0, "C1"},
          {3, 1, 2, "10:00", P, 7, 10},
          {4, 1, 2, "11:00", F, 30, 0, "C1"}},
         "1,Inicio Trabajo;3,Final Trabajo;2,Inicio Trabajo;4,Final Trabajo",
         "1;2;3;4"},
        {"a third waits for a fourth",
         {{1, 1, 2, "08:00", P, 7, 10}, {2, 1, 2, "09:00", P, 7, 10}, {3, 1, 2, "10:00", P, 7, 10}},
         "1,Inicio Trabajo;2,Final Trabajo",
         "1;2"},
        {"a start without end leaves the later readings to their turn",
         {{1, 1, 2, "08:00", P, 7, 0}, {2, 1, 2, "09:00", P, 7, 10}, {3, 1, 2, "10:00", P, 7, 10}},
         "2,Inicio Trabajo;3,Final Trabajo",
         "2;3"},
        {"the end belongs to the same operator",
         {{1, 1, 2, "08:00", P, 7, 10}, {2, 2, 2, "09:00", P, 7, 10}},
         "",
         ""},
        {"an end by unit, another process",
         {{1, 1, 2, "08:00", F, 30, 0, "C1", "U1"}, {2, 1, 2, "09:00", F, 30, 0, "C2", "U1"}},
         "1,Inicio Trabajo;2,Final Trabajo",
         "1;2"},
        {"without unit, an end by process",
         {{1, 1, 2, "08:00", F, 30, 0, "C1"},
          {2, 1, 2, "09:00", F, 30, 0, "C2"},
          {3, 1, 2, "10:00", F, 30, 0, "C1"}},
         "1,Inicio Trabajo;3,Final Trabajo",
         "1;3"},
        {"an incidence", {{1, 1, 2, "08:00", "Incidencia", 0, 0, {}, {}, 4}}, "1,Incidencia", "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("DELETE FROM LECTURA");
        Ejecutar("DELETE FROM MARCAJE");
        for (const TL& l : c.lecturas)
            Lectura(l);
        presencia->TraspasarMarcajes(0);
        EXPECT_EQ(Texto("SELECT NumeroLectura, TipoMarcaje FROM MARCAJE ORDER BY Numero"),
                  c.diario);
        EXPECT_EQ(Marcadas(), c.marcadas);
    }
    // One operator's run leaves the others' readings alone.
    Ejecutar("DELETE FROM LECTURA");
    Ejecutar("DELETE FROM MARCAJE");
    for (int op : {1, 2}) {
        Lectura({op * 10 + 1, op, 2, "08:00", P, 7, 10});
        Lectura({op * 10 + 2, op, 2, "09:00", P, 7, 10});
    }
    // A number other than 0 limits the run to that operator; 11 and 12 would pair equally well but
    // stay pending.
    presencia->TraspasarMarcajes(2);
    EXPECT_EQ(Marcadas(), "21;22");
    // The rows carry their reading's columns and wait for production.
    Ejecutar("DELETE FROM LECTURA");
    Ejecutar("DELETE FROM MARCAJE");
    Lectura({1, 1, 2, "08:00", F, 30, 0, "C1", "U1"});
    Lectura({2, 1, 2, "09:00", F, 30, 0, "C1", "U1"});
    presencia->TraspasarMarcajes(1);
    // The reading's sequence 0 arrives as NULL, and so does the schedule, which presence rows do
    // carry.
    EXPECT_EQ(Texto("SELECT CodigoOperario, NumeroOrden, NumeroSecuencia, CodigoProceso, "
                    "UnidadInterna, PiezasBuenas, "
                    "PiezasDefectuosas, GradoAvance, TraspasadoProduccion, NumeroHorario FROM "
                    "MARCAJE ORDER BY Numero"),
              "1,30,-,C1,U1,5,1,2,NO,-;1,30,-,C1,U1,5,1,2,NO,-");
}

// None of these readings has a partner, and still each gets its note, so the references are
// checked whether or not an end exists. A note does not take the reading out of later runs.
TEST_P(TraspasoLecturas, RefusedReadingsGetANoteAndAreTriedAgain)
{
    const QString P = "Produccion", F = "Fabricacion";
    Lectura({1, 1, 2, "08:00", P, 8, 0});
    Lectura({2, 1, 2, "08:10", P, 7, 20});
    Lectura({3, 1, 2, "08:20", F, 31});
    Lectura({4, 1, 2, "08:30", F, 30, 0, {}, "U9"});
    Lectura({5, 1, 2, "08:40", "Incidencia", 0, 0, {}, {}, 9});
    presencia->TraspasarMarcajes(0);
    EXPECT_EQ(Nota(1), "No Existe La Orden");
    EXPECT_EQ(Nota(2), "No Existe la Orden/Secuencia");
    EXPECT_EQ(Nota(3), "No Existe La Orden");
    EXPECT_EQ(Nota(4), "No Existe la Unidad Interna");
    EXPECT_EQ(Nota(5), "Incidencia Inexistente");
    EXPECT_EQ(Marcadas(), "");
    EXPECT_EQ(Diario(), "");
    // Once the order exists, the next run pairs the first with a new end.
    Ejecutar("INSERT INTO ORDEN (Numero) VALUES (8)");
    Lectura({6, 1, 2, "09:00", P, 8, 0});
    presencia->TraspasarMarcajes(0);
    EXPECT_EQ(Texto("SELECT NumeroLectura, TipoMarcaje FROM MARCAJE ORDER BY Numero"),
              "1,Inicio Trabajo;6,Final Trabajo");
    EXPECT_EQ(Marcadas(), "1;6");
}

// Start and end are saved together or not at all: refusing row 2 also takes back row 1, and the
// notice names the reading that failed. Operator 2's pair is still written, so after the second
// run the diary order is 3, 4, 1, 2.
TEST_P(TraspasoLecturas, AFailedWorkRowLeavesBothReadingsPending)
{
    const QString P = "Produccion";
    Lectura({1, 1, 2, "08:00", P, 7, 10});
    Lectura({2, 1, 2, "09:00", P, 7, 10});
    Lectura({3, 2, 2, "08:00", P, 7, 10});
    Lectura({4, 2, 2, "09:00", P, 7, 10});
    // The end row of operator 1 is refused.
    Averia("MARCAJE", "INSERT", "NEW.NumeroLectura = 2");
    presencia->TraspasarMarcajes(0);
    EXPECT_EQ(Avisos(), "¡Imposible grabar el marcaje de la lectura número 2");
    EXPECT_EQ(Texto("SELECT NumeroLectura FROM MARCAJE ORDER BY Numero"), "3;4");
    EXPECT_EQ(Marcadas(), "3;4");
    QuitarAveria("MARCAJE", "INSERT");
    presencia->TraspasarMarcajes(0);
    EXPECT_EQ(Texto("SELECT NumeroLectura FROM MARCAJE ORDER BY Numero"), "3;4;1;2");
    EXPECT_EQ(Marcadas(), "1;2;3;4");
}

// DepurarMarcajes is a distance in seconds, counted before and after the reading with the limit
// included. From 10:01:30, both 10:00:00 and 10:03:00 are 90 seconds away and match, while
// 10:03:01 is 91 and does not. Operator and kind must match as well.
TEST_P(TraspasoLecturas, CopyOfAReadingWithinTheWindow)
{
    Lectura({1, 1, 2, "10:01:30"});
    Lectura({2, 2, 2, "10:01:31"});
    Lectura({3, 1, 3, "00:00:45"});
    // The distance is taken between full moments, date included: 23:59:30 on day 2 is 75 seconds
    // from 00:00:45 on day 3, and 90000 seconds, 25 hours, reach from 09:01:30 on day 1 to
    // 10:01:30 on day 2. With 0 the test is off, even for the identical moment.
    const struct Caso {
        int depurar, operario, dia;
        const char* hora;
        QString tipo;
        bool copia;
    } casos[] = {
        {90, 1, 2, "10:00:00", "Indefinido", true},
        {90, 2, 2, "10:00:00", "Indefinido", false},
        {90, 1, 2, "10:00:00", "Produccion", false},
        {90, 1, 2, "10:03:00", "Indefinido", true},
        {90, 1, 2, "10:03:01", "Indefinido", false},
        // Across midnight, both ways.
        {90, 1, 2, "23:59:30", "Indefinido", true},
        {90, 1, 2, "23:59:14", "Indefinido", false},
        {60, 1, 3, "00:00:00", "Indefinido", true},
        // More than a day.
        {90000, 1, 1, "09:01:30", "Indefinido", true},
        {90000, 1, 1, "09:01:29", "Indefinido", false},
        {0, 1, 2, "10:01:30", "Indefinido", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.depurar).arg(c.dia).arg(c.hora).toStdString());
        Parametro("DepurarMarcajes", c.depurar);
        EXPECT_EQ(presencia->HayCopiaMarcaje(c.operario, Dia(c.dia), H(c.hora), c.tipo), c.copia);
    }
    // Nothing has been transferred to the diary in this test, and an operator without clockings
    // counts as present.
    EXPECT_TRUE(TMDPresencia::OperarioPresente(1, Dia(2), H("10:00")));
}

// GoogleTest runs no TEST_P body until its suite is instantiated, so this line is what makes the
// tests above run.
INSTANTIATE_FOR_ENGINES(TraspasoLecturas);

} // namespace
