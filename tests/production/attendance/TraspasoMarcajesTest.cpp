// Diary clockings into other records: work parts of a manufacturing order posted to it (time by
// calendar or handed in, shared by the pieces of the defect lines, control plans, the operator's
// time), bonus vouchers of stops, work parts of a work order (rates, factor, the moves of a taken
// key), and the failures that leave nothing half done. The shares were checked with Python's
// fractions (30/13, 6/13, 3/13 of 3 hours) and the amounts with decimal.
#include "../OrdenesFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "production/attendance/RegistroModuloPresencia.h"
#include "production/attendance/TMDPresencia.h"
#include "production/core/ServicioPresencia.h"
#include "production/masters/AccionesBonos.h"

namespace
{

// Fixture for the transfer of clockings. Tests store MARCAJE rows with M, run a transfer of
// TMDPresencia over a start and an end clocking number, then read back the parts or vouchers and
// the TraspasadoProduccion marks. One operator, one calendar and fixed rates sit in SetUp, so each
// expected time and amount follows from the hours of two clockings. Transfers to production report
// failure by an exception, which AProduccion turns into text; the ones to vouchers and to work
// orders show a message instead, read with Mostrados.
class TraspasoMarcajes : public OrdenesTest
{
protected:
    // The base SetUp is an ordinary call, so a skip or a fatal failure inside it does not stop
    // this one. The check after it keeps the rest from using a session that may not exist.
    void SetUp() override
    {
        OrdenesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPRES", "LECTURA", "MARCAJE", "HORARIO", "CALENOPE", "GCNTROL",
                              "ORDENF", "UDADINT", "PARTEF"})
            Tabla(QString::fromLatin1(t));
        // One schedule from 08:00 to 13:00 and 15:00 to 19:00 every day of the month.
        Ejecutar("INSERT INTO HORARIO (Numero, Descripcion, TipoHorario, TipoTurno, HoraInicio1, "
                 "HoraFinal1, HoraInicio2, "
                 "HoraFinal2, NumeroHoras, HoraInicioParada, HoraFinalParada) VALUES (1, 'H1', "
                 "'Fijo', 'Diurno', ?, ?, "
                 "?, ?, 9, ?, ?)",
                 {Hora(8), Hora(13), Hora(15), Hora(19), Hora(0), Hora(0)});
        // Only days 1 to 10 get a calendar row. Clockings default to Dia(2); a test that uses a
        // later day must add its own rows, or the calendar has no schedule for it.
        for (int d = 1; d <= 10; ++d)
            Ejecutar("INSERT INTO CALENDAR (Codigo, Fecha, EsDiaTrabajado, NumeroHorario) VALUES "
                     "(1, ?, 'SI', 1)",
                     {Dia(d)});
        // The operator's rate of 15 and the centre's 25 below are the numbers the tests expect in
        // TarifaOperario and Tarifa. CodigoCalendario 1 ties the operator to the CALENDAR rows
        // just stored.
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria, CodigoCalendario) VALUES "
                 "(1, 'Ana', 15, 1)");
        Ejecutar("UPDATE PROCESO SET TarifaCTS = 25 WHERE Codigo = 'C1'");
        Op({});
        // The module takes the session's database and a plain pointer to the fixture's production
        // module, so both must outlive it. ModuloDatosCreate is called by hand, before any test
        // uses the module.
        presencia = std::make_unique<TMDPresencia>(sesion->Database);
        presencia->ModuloDatosCreate();
        presencia->Produccion = produccion.get();
    }
    void TearDown() override
    {
        // Released before the base TearDown, since it still points at the production module and
        // the database of the base fixture.
        presencia.reset();
        OrdenesTest::TearDown();
    }

    // One clocking to store. The tests fill it by position, so the order of the members matters: a
    // new one belongs at the end, or the existing lists shift. Left alone, the defaults give an
    // end of work at 08:00 on day 2 for sequence 10 of order 1.
    struct TM {
        int numero;
        QDateTime hora = Hora(8);
        QString tipo = QStringLiteral("Final Trabajo");
        double buenas = 0, defectuosas = 0;
        // Besides free text this carries the defect lines, written as "Def:" and then
        // quantity/type pairs split by semicolons: "Def:2/5;1/7" is 2 pieces of type 5 and 1 of
        // type 7.
        QString observaciones = {};
        int orden = 1, secuencia = 10;
        QString proceso = {}, unidad = {};
        int incidencia = 0;
        QDateTime fecha = Dia(2);
    };
    // Stores the clocking for operator 1, not yet transferred and with a GradoAvance of '2'. The
    // number is given by the caller, because the transfers are asked for by number.
    void M(const TM& m)
    {
        Ejecutar("INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, "
                 "PiezasBuenas, PiezasDefectuosas, "
                 "PiezasRecuperables, Observaciones, NumeroOrden, NumeroSecuencia, CodigoProceso, "
                 "UnidadInterna, "
                 "CodigoIncidencia, GradoAvance, TraspasadoProduccion) VALUES (?, 1, ?, ?, ?, ?, "
                 "?, 0, ?, ?, ?, ?, ?, ?, "
                 "'2', 'NO')",
                 {m.numero, m.fecha, m.hora, m.tipo, m.buenas, m.defectuosas, m.observaciones,
                  m.orden, m.secuencia, m.proceso, m.unidad, m.incidencia});
    }
    // Rows are joined by semicolons and columns by commas, so a transferred pair reads "1,SI;2,SI"
    // and an empty table gives an empty text. A clocking that was removed therefore shows up as
    // well as one that was marked.
    QString Marcas()
    {
        return Filas("SELECT Numero, TraspasadoProduccion FROM MARCAJE ORDER BY Numero");
    }
    // The transfer's abort, empty when it went through.
    QString AProduccion(int inicio, int final, const QString& parametros = {})
    {
        // Only EAbortParte is turned into text. Another exception passes through and fails the
        // test, so an unexpected error is not mistaken for a refused part.
        try {
            presencia->TraspasarMarcajeAProduccion(inicio, final, parametros);
        } catch (const EAbortParte& e) {
            return e.Motivo();
        }
        return {};
    }
    // The parts of the transfer, in time order.
    std::vector<QVariantList> Partes()
    {
        const TSqlResult r =
            Empresa().Execute("SELECT Hora, CantidadTerminada, CantidadDefectuosas, "
                              "CodigoTipoDefectuosas, TiempoPreparacion, "
                              "TiempoEjecucion, TiempoOperario, TarifaOperario, Tarifa, "
                              "PiezasContables, Observaciones, NumeroParte, "
                              "Fecha FROM PARTE ORDER BY Hora, NumeroParte");
        // A failed query would otherwise look the same as a transfer that made no parts.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        std::vector<QVariantList> p;
        for (const auto& f : r.rows)
            p.push_back(QVariantList(f.begin(), f.end()));
        return p;
    }
    std::unique_ptr<TMDPresencia> presencia;
};

// Runs pairs of start and end through the transfer and compares each part made. The first case
// spans 3 h 27 min 22 s, which is 3.456 hours and is stored as 3.46. In the second the 3 hours are
// split over 10 + 2 + 1 = 13 pieces, so the good ones take 3 * 10 / 13. In the third the end's own
// defective joins the main part, which makes it 11 of 14 pieces, or 33/14 hours.
TEST_P(TraspasoMarcajes, ClockingsBecomeManufacturingParts)
{
    struct TEsperada {
        QTime hora;
        double terminada, defectuosas;
        QVariant tipo;
        double preparacion;
        QVariant ejecucion;
    };
    const QVariant nada;
    const struct Caso {
        const char* nombre;
        TM inicio, final;
        std::vector<TEsperada> partes;
    } casos[] = {
        {"one part, calendar time rounded",
         {1, Hora(8), "Inicio Trabajo"},
         {2, Hora(11, 27, 22), "Final Trabajo", 10, 2},
         {{QTime(8, 0), 10, 2, nada, 0, 3.46}}},
        {"defect lines share the time by pieces",
         {1, Hora(8), "Inicio Trabajo"},
         {2, Hora(11), "Final Trabajo", 10, 0, "Def:2/5;1/7"},
         {{QTime(8, 0), 10, 0, nada, 0, 30.0 / 13},
          {QTime(8, 0, 1), 0, 2, 5, 0, 6.0 / 13},
          {QTime(8, 0, 2), 0, 1, 7, 0, 3.0 / 13}}},
        {"the end's own defectives count in the shares",
         {1, Hora(8), "Inicio Trabajo"},
         {2, Hora(11), "Final Trabajo", 10, 1, "Def:2/5;1/7"},
         {{QTime(8, 0), 10, 1, nada, 0, 33.0 / 14},
          {QTime(8, 0, 1), 0, 2, 5, 0, 6.0 / 14},
          {QTime(8, 0, 2), 0, 1, 7, 0, 3.0 / 14}}},
        {"no pieces: the whole time on every part",
         {1, Hora(8), "Inicio Trabajo"},
         {2, Hora(11), "Final Trabajo", 0, 0, "Def:0/5"},
         {{QTime(8, 0), 0, 0, nada, 0, 3.0}, {QTime(8, 0, 1), 0, 0, 5, 0, 3.0}}},
        {"the end of a preparation",
         {1, Hora(8), "Inicio Preparacion"},
         {2, Hora(9, 30), "Final Preparacion", 0, 0},
         {{QTime(8, 0), 0, 0, nada, 1.5, nada}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case uses clockings 1 and 2 again and counts the parts and vouchers, so the three
        // tables are emptied first.
        Ejecutar("DELETE FROM PARTE");
        Ejecutar("DELETE FROM BONO");
        Ejecutar("DELETE FROM MARCAJE");
        M(c.inicio);
        M(c.final);
        EXPECT_EQ(AProduccion(1, 2), "");
        const auto p = Partes();
        ASSERT_EQ(p.size(), c.partes.size());
        double total = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const TEsperada& e = c.partes[i];
            EXPECT_EQ(p[i][0].toDateTime().time(), e.hora) << i;
            EXPECT_EQ(p[i][1].toDouble(), e.terminada) << i;
            EXPECT_EQ(p[i][2].toDouble(), e.defectuosas) << i;
            // Null is kept apart from a number here: toInt alone would turn a missing defect type
            // into type 0 and hide the difference.
            EXPECT_EQ(p[i][3].isNull() ? QVariant() : QVariant(p[i][3].toInt()), e.tipo) << i;
            EXPECT_DOUBLE_EQ(p[i][4].toDouble(), e.preparacion) << i;
            // PostgreSQL keeps eight decimals of a float column.
            EXPECT_NEAR(p[i][5].toDouble(), e.ejecucion.toDouble(), 1e-7) << i;
            total += p[i][5].toDouble();
            // No operator's time unless asked; the operator's rate and the centre's.
            EXPECT_TRUE(p[i][6].isNull()) << i;
            EXPECT_EQ(p[i][7].toDouble(), 15) << i;
            EXPECT_EQ(p[i][8].toDouble(), 25) << i;
            EXPECT_EQ(p[i][9].toString(), "SI") << i;
            EXPECT_EQ(TextoValor(p[i][10]), "") << i;
        }
        // The shares must add up to the 3 hours worked. The case without pieces is left out
        // because both of its parts carry the whole time, which adds up to 6.
        if (c.partes.size() > 1 && c.final.buenas > 0)
            EXPECT_NEAR(total, 3.0, 1e-7);
        EXPECT_EQ(Marcas(), "1,SI;2,SI");
        // Every part is posted to the order: its voucher.
        EXPECT_EQ(Cuenta("BONO"), int(c.partes.size()));
    }
    EXPECT_EQ(Mostrados(), "");
}

// Covers the calls that do not pair a start with an end, then the control plan and the operator's
// time. A start of 0 means there is none, while a number that is not in MARCAJE makes the transfer
// do nothing.
TEST_P(TraspasoMarcajes, WithoutStartOneClockingOrAPlanThatCounts)
{
    // Without a start: the time handed in, at the end's moment, and the end removed.
    M({2, Hora(11), "Final Trabajo", 4, 0, "revisado"});
    // With no start there is no span to measure, so the hours come from the parameters: one
    // name=value per line, with a decimal comma.
    EXPECT_EQ(AProduccion(0, 2, "Tiempo=2,5\nTiempoPreparacion=0,5"), "");
    auto p = Partes();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][0].toDateTime().time(), QTime(11, 0));
    EXPECT_DOUBLE_EQ(p[0][5].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(p[0][4].toDouble(), 0.5);
    EXPECT_EQ(p[0][10].toString(), "revisado");
    EXPECT_EQ(Marcas(), "");

    // One clocking: only the operation's default start part; the clocking stays.
    Ejecutar("DELETE FROM PARTE");
    Ejecutar("DELETE FROM BONO");
    // The clocking holds 7 good pieces and a GradoAvance of '2', yet the part expected below has 0
    // pieces and a GradoAvance of 1. Neither value is copied when start and end are the same
    // clocking.
    M({3, Hora(9), "Inicio Trabajo", 7});
    EXPECT_EQ(AProduccion(3, 3), "");
    EXPECT_EQ(Filas("SELECT CantidadTerminada, GradoAvance FROM PARTE"), "0,1");
    EXPECT_EQ(Marcas(), "3,NO");

    // A control plan that counts the pieces itself; the operator's time.
    Ejecutar("DELETE FROM PARTE");
    Ejecutar("DELETE FROM BONO");
    Ejecutar("DELETE FROM MARCAJE");
    Ejecutar("INSERT INTO GCNTROL (Codigo, PiezasContables) VALUES ('G1', 'NO'), ('G2', 'SI')");
    // The operation names two plans, one per line, with a blank left after the first code. G1 says
    // NO and G2 says SI, and all the parts come out as NO: one plan that counts the pieces is
    // enough, and the blank must not stop G1 from being found.
    Ejecutar("UPDATE OORDEN SET CodigoGama = ?", {QString("G1 \r\nG2")});
    // With this parameter on, TiempoOperario is filled with the same share as the execution time,
    // 30/13, 6/13 and 3/13. The test above leaves it unset and expects null.
    ParametroProduccion("AsignarTiempoOperarioAuto", "SI");
    M({1, Hora(8), "Inicio Trabajo"});
    M({2, Hora(11), "Final Trabajo", 10, 0, "Def:2/5;1/7"});
    EXPECT_EQ(AProduccion(1, 2), "");
    p = Partes();
    ASSERT_EQ(p.size(), 3u);
    const double tiempos[] = {30.0 / 13, 6.0 / 13, 3.0 / 13};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i][9].toString(), "NO") << i;
        EXPECT_NEAR(p[i][6].toDouble(), tiempos[i], 1e-7) << i;
        EXPECT_EQ(p[i][7].toDouble(), 15) << i;
    }
    // Missing clockings or operator: nothing.
    Ejecutar("DELETE FROM PARTE");
    // The marks are set back to NO so that the final check shows that none of the three calls
    // touched them.
    Ejecutar("UPDATE MARCAJE SET TraspasadoProduccion = 'NO'");
    EXPECT_EQ(AProduccion(1, 9), "");
    EXPECT_EQ(AProduccion(9, 2), "");
    // No operator 5 is stored by this fixture. The transfer must return without an abort and
    // without a part.
    Ejecutar("UPDATE MARCAJE SET CodigoOperario = 5");
    EXPECT_EQ(AProduccion(1, 2), "");
    EXPECT_EQ(Cuenta("PARTE"), 0);
    EXPECT_EQ(Marcas(), "1,NO;2,NO");
}

// The parts, their vouchers and the marks have to stand or fall together. The fault is placed
// first in the middle of the parts and then at the marks, so both ends of the work are seen to be
// undone.
TEST_P(TraspasoMarcajes, AFailedPostingLeavesNoPartAndNoMark)
{
    M({1, Hora(8), "Inicio Trabajo"});
    M({2, Hora(11), "Final Trabajo", 10, 0, "Def:2/5;1/7"});
    // The second part's voucher is refused: its posting aborts.
    Averia("BONO", "INSERT", "NEW.NumeroParte = 2");
    const QString motivo = AProduccion(1, 2);
    EXPECT_TRUE(motivo.startsWith("¡Parte no registrado!. Motivo: ")) << qPrintable(motivo);
    EXPECT_EQ(Cuenta("PARTE"), 0);
    EXPECT_EQ(Cuenta("BONO"), 0);
    EXPECT_EQ(Marcas(), "1,NO;2,NO");
    // The run again: one set of parts.
    QuitarAveria("BONO", "INSERT");
    // Three parts, not four or more, show that the failed run left nothing behind for this one to
    // add to.
    EXPECT_EQ(AProduccion(1, 2), "");
    EXPECT_EQ(Cuenta("PARTE"), 3);
    EXPECT_EQ(Marcas(), "1,SI;2,SI");
    // A failing mark undoes the parts as well.
    Ejecutar("DELETE FROM PARTE");
    Ejecutar("DELETE FROM BONO");
    Ejecutar("UPDATE MARCAJE SET TraspasadoProduccion = 'NO'");
    // No condition is given, so the update of either clocking fails. That happens once the parts
    // are there, which makes their absence afterwards the point of the check.
    Averia("MARCAJE", "UPDATE");
    EXPECT_NE(AProduccion(1, 2), "");
    EXPECT_EQ(Cuenta("PARTE"), 0);
    QuitarAveria("MARCAJE", "UPDATE");
}

// The time as well as the number has to change when a part is refused as a duplicate; the
// clockings are still marked as transferred after the second try.
TEST_P(TraspasoMarcajes, ATakenPartKeyMovesOneSecond)
{
    M({1, Hora(8), "Inicio Trabajo"});
    M({2, Hora(9), "Final Trabajo", 1});
    // Another workstation stores the operator's part numbered 1 at 08:00 as this one tries it:
    // refused as a duplicate, the part takes the next number a second later.
    NumeroTomado(1);
    EXPECT_EQ(AProduccion(1, 2), "");
    const auto p = Partes();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][0].toDateTime().time(), QTime(8, 0, 1));
    EXPECT_EQ(p[0][11].toInt(), 2);
    EXPECT_EQ(Marcas(), "1,SI;2,SI");
}

// A stop's pair of clockings turns into a bonus voucher. The incident's Imputable decides the type
// of work and with it the activity, 60 or 70. An incident that is not in INCIDENC, such as 9, is
// treated as imputable. The time is the 2 hours from 08:00 to 10:00.
TEST_P(TraspasoMarcajes, StopsBecomeVouchers)
{
    Ejecutar("INSERT INTO INCIDENC (Codigo, Descripcion, Imputable) VALUES (4, 'Averia', 'NO'), "
             "(5, 'Material', 'SI')");
    const struct Caso {
        int incidencia;
        bool parametros;
        const char* esperado;
    } casos[] = {
        {4, true, "Parada No Imputable,60,2"},
        {5, true, "Parada Imputable,70,2"},
        {9, true, "Parada Imputable,70,2"},
        {4, false, "Parada No Imputable,-,2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.incidencia);
        Ejecutar("DELETE FROM MARCAJE");
        Ejecutar("DELETE FROM BONO");
        // Without the parameters row the activity is stored as null, shown as "-". The row is not
        // put back, so this case has to stay last in the table.
        if (!c.parametros)
            Ejecutar("DELETE FROM PARAPRIM");
        // The two zeros after the empty observations are the order and the sequence: a stop
        // belongs to no operation, and the defaults of TM would have given it order 1.
        M({1, Hora(8), "Inicio Parada", 0, 0, {}, 0, 0, {}, {}, c.incidencia});
        M({2, Hora(10), "Final Parada", 0, 0, {}, 0, 0, {}, {}, c.incidencia});
        presencia->TraspasarMarcajeAPrimas(1, 2);
        EXPECT_EQ(Filas("SELECT TipoTrabajo, Actividad, Tiempo FROM BONO"), c.esperado);
        EXPECT_EQ(Leer("SELECT Hora FROM BONO").toDateTime().time(), QTime(8, 0));
        EXPECT_EQ(Leer("SELECT HoraFinal FROM BONO").toDateTime().time(), QTime(10, 0));
        EXPECT_EQ(Leer("SELECT FechaFinal FROM BONO").toDateTime(), Dia(2));
        EXPECT_EQ(Leer("SELECT CodigoOperario FROM BONO").toInt(), 1);
        EXPECT_EQ(Marcas(), "1,SI;2,SI");
    }
    // A voucher that cannot be stored leaves the stop pending.
    Ejecutar("DELETE FROM BONO");
    Ejecutar("UPDATE MARCAJE SET TraspasadoProduccion = 'NO'");
    Averia("BONO", "INSERT");
    // Messages pile up in the sink, so it is emptied to make the next check see only the one from
    // this failure.
    sink.Clear();
    presencia->TraspasarMarcajeAPrimas(1, 2);
    EXPECT_EQ(Mostrados(), "¡No ha sido posible grabar el bono!");
    EXPECT_EQ(Marcas(), "1,NO;2,NO");
    QuitarAveria("BONO", "INSERT");
    // Missing clockings: nothing.
    presencia->TraspasarMarcajeAPrimas(1, 9);
    // The fault is already gone, so a count of 0 is due to the missing end clocking and not to a
    // refused insert.
    EXPECT_EQ(Cuenta("BONO"), 0);
}

// Checks where the rate of a work order's part comes from. With a centre it is the centre's 20
// plus the operator's 15, so 2 hours cost 70. With a unit it is the unit's own 30, nothing added,
// and the unit also supplies the centre and the operation. A factor multiplies the time before the
// amount is worked out: 2 * 1.5 = 3 hours, and 3 * 35 = 105.
TEST_P(TraspasoMarcajes, ClockingsBecomeWorkOrderParts)
{
    Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('C20', 'C20', 20)");
    Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad, CodigoOperacion, CodigoProceso, Tarifa) "
             "VALUES (30, 'U1', "
             "'OP1', 'C20', 30)");
    const struct Caso {
        const char* nombre;
        QString unidad, proceso, parametros;
        const char* esperado;
    } casos[] = {
        {"the centre's rate and the operator's", {}, "C20", {}, "30,-,C20,-,2,35,70,3,1"},
        {"the unit's rate", "U1", {}, {}, "30,U1,C20,OP1,2,30,60,3,1"},
        {"a factor of the time", {}, "C20", "FactorTiempo=1,5", "30,-,C20,-,3,35,105,3,1"},
        {"an unknown unit has no rate", "U9", {}, {}, "30,U9,-,-,2,0,0,3,1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("DELETE FROM MARCAJE");
        Ejecutar("DELETE FROM PARTEF");
        M({1, Hora(8), "Inicio Trabajo", 0, 0, {}, 30, 0, c.proceso, c.unidad});
        M({2, Hora(10), "Final Trabajo", 3, 1, {}, 30, 0, c.proceso, c.unidad});
        presencia->TraspasarMarcajeAFabricacion(1, 2, c.parametros);
        EXPECT_EQ(Filas("SELECT NumeroOrden, Unidad, CodigoProceso, CodigoOperacion, Tiempo, "
                        "Tarifa, Importe, "
                        "CantidadRealizada, CantidadDefectuosas FROM PARTEF"),
                  c.esperado);
        EXPECT_EQ(Leer("SELECT Hora FROM PARTEF").toDateTime().time(), QTime(8, 0));
        EXPECT_EQ(Marcas(), "1,SI;2,SI");
    }
    EXPECT_EQ(Mostrados(), "");

    // Without a start: the hours handed in at the end's moment, the end removed.
    Ejecutar("DELETE FROM MARCAJE");
    Ejecutar("DELETE FROM PARTEF");
    M({2, Hora(10), "Final Trabajo", 3, 1, {}, 30, 0, "C20"});
    // The 4 hours handed in are charged at the same 35, centre plus operator, which gives 140.
    presencia->TraspasarMarcajeAFabricacion(0, 2, "Tiempo=4");
    EXPECT_EQ(Filas("SELECT Tiempo, Importe FROM PARTEF"), "4,140");
    EXPECT_EQ(Leer("SELECT Hora FROM PARTEF").toDateTime().time(), QTime(10, 0));
    EXPECT_EQ(Marcas(), "");

    // The operator's parts at 10:00:00 and 10:00:01: the new one is stored at 10:00:03.
    Ejecutar("DELETE FROM PARTEF");
    // Both moments are taken, and 10:00:02 is free but not used. The expected 10:00:03 fits a
    // shift of one second and then of two more. These rows have no Tiempo, so the filter Tiempo =
    // 2 below finds only the new part.
    Ejecutar("INSERT INTO PARTEF (CodigoOperario, Fecha, Hora) VALUES (1, ?, ?), (1, ?, ?)",
             {Dia(2), Hora(10), Dia(2), Hora(10, 0, 1)});
    M({1, Hora(10), "Inicio Trabajo", 0, 0, {}, 30, 0, "C20"});
    M({3, Hora(12), "Final Trabajo", 0, 0, {}, 30, 0, "C20"});
    presencia->TraspasarMarcajeAFabricacion(1, 3, {});
    EXPECT_EQ(Cuenta("PARTEF", "Tiempo = 2"), 1);
    EXPECT_EQ(Leer("SELECT Hora FROM PARTEF WHERE Tiempo = 2").toDateTime().time(),
              QTime(10, 0, 3));

    // A start that cannot be marked: no part.
    Ejecutar("DELETE FROM PARTEF");
    Ejecutar("UPDATE MARCAJE SET TraspasadoProduccion = 'NO'");
    // Only the start's mark fails. The end must stay at NO as well, and the message is the only
    // one shown so far in this test, so the earlier moves to a free second were silent.
    Averia("MARCAJE", "UPDATE", "NEW.Numero = 1");
    presencia->TraspasarMarcajeAFabricacion(1, 3, {});
    EXPECT_EQ(Cuenta("PARTEF"), 0);
    EXPECT_EQ(Mostrados(), "¡Diario de marcajes no actualizado!");
    EXPECT_EQ(Marcas(), "1,NO;3,NO");
    QuitarAveria("MARCAJE", "UPDATE");
    // An unknown operator: nothing.
    Ejecutar("UPDATE MARCAJE SET CodigoOperario = 5");
    presencia->TraspasarMarcajeAFabricacion(1, 3, {});
    EXPECT_EQ(Cuenta("PARTEF"), 0);
}

// Follows the whole path: the bonus screen's action looks for idle time, stores a stop as two
// clockings and has attendance transfer them through the installed services. The entry at 07:50
// and the gaps around the work from 08:30 to 12:00 and from 16:00 are what it has to find.
TEST_P(TraspasoMarcajes, TheVoucherEntrysStopsReachProductionThroughTheModule)
{
    // The real answers of attendance, as the program installs them.
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDPresencia")) = presencia.get();
    InstalarServiciosPresencia();
    Ejecutar("INSERT INTO PARAPRES (IdRegistro, TraspasoMarcajesAuto) VALUES (1, 'SI')");
    // SetUp created the module before this row existed, so the parameters are read again for the
    // automatic transfer to take effect.
    presencia->LeerParametros();
    M({1, Hora(7, 50), "Entrada"});
    M({2, Hora(8, 30), "Inicio Trabajo"});
    M({3, Hora(12), "Final Trabajo"});
    M({4, Hora(16), "Inicio Trabajo"});
    Ejecutar("UPDATE MARCAJE SET NumeroHorario = 1");
    TAccionesBonos a(sesion->Database);
    // The range covers code 1 and a single day, and the final 3 is the incident that appears in
    // the parts below.
    TRangoAcciones r{"1", "1", "02/03/2026", "02/03/2026", 3};
    EXPECT_EQ(a.InsertarParadasAutomaticas(r), 2);
    // Each stop's pair became a part of its span, and both clockings are transferred.
    EXPECT_EQ(Filas("SELECT TipoMarcaje, TraspasadoProduccion FROM MARCAJE WHERE Numero > 4 ORDER "
                    "BY Numero"),
              "Inicio Parada,SI;Final Parada,SI;Inicio Parada,SI;Final Parada,SI");
    // The times are counted by the schedule. Work begins at 08:30 against a start of 08:00, which
    // leaves 0.5 hours. From 12:00 to 16:00 are 4 hours on the clock, but the break from 13:00 to
    // 15:00 does not count, so 2 remain.
    EXPECT_EQ(Filas("SELECT CodigoIncidencia, TiempoEjecucion FROM PARTE ORDER BY Hora"),
              "3,0.5;3,2");
    // A transfer refused rolls its stop back with it.
    Ejecutar("DELETE FROM MARCAJE WHERE Numero > 4");
    Ejecutar("DELETE FROM PARTE");
    Ejecutar("DELETE FROM BONO");
    Averia("BONO", "INSERT");
    EXPECT_EQ(a.InsertarParadasAutomaticas(r), 0);
    // Four means that the stops' own clockings went away together with the refused transfer.
    EXPECT_EQ(Cuenta("MARCAJE"), 4);
    EXPECT_EQ(Cuenta("PARTE"), 0);
    QuitarAveria("BONO", "INSERT");
    // Put back before TearDown destroys the module; otherwise later tests would reach it through a
    // dangling pointer.
    ServicioPresencia() = TServicioPresencia();
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDPresencia")) = nullptr;
}

// Googletest does not run a TEST_P until its suite is instantiated, so this line is what makes the
// tests above run.
INSTANTIATE_FOR_ENGINES(TraspasoMarcajes);

} // namespace
