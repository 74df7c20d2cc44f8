// The resolution of overlapping work parts: the pure slicing and sharing over parts in whole
// seconds (slices, quantities, loads, dedications, the surplus share), and the run over both
// engines: the parts read and left alone, the one-second shift of a taken key and its bound,
// and every failing step leaving parts, movements and vouchers as before.
#include "production/masters/PartesTrabajoFixture.h"

#include "core/data/module/InteraccionDatos.h"

#include "production/masters/ResolucionSolapamientos.h"

#include <QTimeZone>

#include <cmath>

namespace
{

// Reads the time as UTC on one fixed day, so neither the machine's time zone nor a clock change
// can move a slice boundary. Texto turns the seconds back into hours in UTC as well; the two must
// agree or the expected texts shift.
qint64 Sol(int h, int m = 0, int s = 0)
{
    return QDateTime(QDate(2026, 3, 2), QTime(h, m, s), QTimeZone::utc()).toSecsSinceEpoch();
}

// Builds a part of whole hours: ParteSol(1, 1, 8, 10, 5) runs from 08:00 to 10:00 with 2 hours of
// execution and 5 pieces. The whole time goes either to preparation or to execution. Both hours
// must lie between 0 and 23, because QTime(24, 0) is not a valid time.
TParteSolapada ParteSol(int operario, int orden, int desde, int hasta, double piezas = 0,
                        const QString& centro = QStringLiteral("C1"), bool preparacion = false)
{
    TParteSolapada p;
    // The order number also fills the last field of the key, so one operator with two orders at
    // the same hour still has two different keys. The time of day is carried on 30/12/1899, apart
    // from the date of the part.
    p.Clave = {operario, QDateTime(QDate(2026, 3, 2), QTime(0, 0)),
               QDateTime(QDate(1899, 12, 30), QTime(desde, 0)), orden};
    p.Inicio = Sol(desde);
    p.Fin = Sol(hasta);
    p.NumeroOrden = orden;
    p.NumeroSecuencia = 10;
    p.CodigoProceso = centro;
    (preparacion ? p.TiempoPreparacion : p.TiempoEjecucion) = hasta - desde;
    p.CantidadTerminada = piezas;
    return p;
}

// Slices as "operator:order hh-hh pieces centre/operator hours".
QStringList Texto(const TResolucion& r)
{
    QStringList t;
    // The parts are taken in the order the resolver leaves them, so comparing this list checks the
    // order as well as the figures. Times are rounded to three decimals, so two thirds of an hour
    // reads 0.667, and preparation and execution are added into one centre figure.
    for (const TParteResuelta& n : r.Partes)
        t << QStringLiteral("%1:%2 %3-%4 %5 %6/%7")
                 .arg(n.Datos.Clave.CodigoOperario)
                 .arg(n.NumeroOrden)
                 .arg(QDateTime::fromSecsSinceEpoch(n.Inicio, QTimeZone::utc()).toString("hh:mm"),
                      QDateTime::fromSecsSinceEpoch(n.Fin, QTimeZone::utc()).toString("hh:mm"))
                 .arg(n.CantidadTerminada)
                 .arg(std::round((n.TiempoEjecucion + n.TiempoPreparacion) * 1000) / 1000)
                 .arg(std::round(n.TiempoOperario * 1000) / 1000);
    return t;
}

// In the second case 7 pieces over two equal slices give 3 (3.5 truncated) and the remaining 4,
// and 9 give 4 and 5, so no piece is lost. From 09:00 to 10:00 both parts carry 4 pieces and each
// gets half the centre hour, while each operator, with a single order there, keeps the full hour.
TEST(ResolucionSolapamientosPura, SlicesQuantitiesAndTimes)
{
    const struct {
        const char* caso;
        QList<TParteSolapada> partes;
        // In the case of three equal slices the shared hour goes 0.667 to 0.333, that is 2 to 1:
        // the part with 2 pieces in that slice against a part with none, which still takes a share
        // of the centre instead of zero.
        QStringList esperado;
    } casos[] = {
        {"no overlap: the same part", {ParteSol(1, 1, 8, 10, 5)}, {"1:1 08:00-10:00 5 2/2"}},
        {"08-10 and 09-11: three slices, the truncated half and the rest",
         {ParteSol(1, 1, 8, 10, 7), ParteSol(2, 2, 9, 11, 9)},
         {"1:1 08:00-09:00 3 1/1", "1:1 09:00-10:00 4 0.5/1", "2:2 09:00-10:00 4 0.5/1",
          "2:2 10:00-11:00 5 1/1"}},
        {"touching parts: no slice of zero length",
         {ParteSol(1, 1, 8, 9, 1), ParteSol(2, 2, 9, 10, 1)},
         {"1:1 08:00-09:00 1 1/1", "2:2 09:00-10:00 1 1/1"}},
        {"a gap gives no slice", {ParteSol(1, 1, 8, 9), ParteSol(2, 2, 10, 11)},
         {"1:1 08:00-09:00 0 1/1", "2:2 10:00-11:00 0 1/1"}},
        {"7 pieces over three equal slices: 2, 2 and the rest",
         {ParteSol(1, 1, 8, 11, 7), ParteSol(2, 2, 9, 10)},
         {"1:1 08:00-09:00 2 1/1", "1:1 09:00-10:00 2 0.667/1", "2:2 09:00-10:00 0 0.333/1",
          "1:1 10:00-11:00 3 1/1"}},
        {"one operator on two orders in one slice: two parts at one instant, half the time each",
         {ParteSol(1, 1, 8, 10), ParteSol(1, 2, 8, 10)},
         {"1:1 08:00-10:00 0 1/1", "1:2 08:00-10:00 0 1/1"}},
        {"each centre its own time line", {ParteSol(1, 1, 8, 10, 0, "C1"), ParteSol(2, 2, 9, 11, 0, "C2")},
         {"1:1 08:00-10:00 0 2/2", "2:2 09:00-11:00 0 2/2"}},
        {"a preparation part's centre time stays preparation", {ParteSol(1, 1, 8, 9, 0, "C1", true)},
         {"1:1 08:00-09:00 0 1/1"}},
    };
    for (const auto& c : casos) {
        // The empty reader stands for having no theoretical times; the resolver has to accept it
        // and still share the centre.
        const TResolucion r = ResolverSolapamientos(c.partes, {});
        EXPECT_EQ(Texto(r), c.esperado) << c.caso;
        EXPECT_TRUE(r.Avisos.isEmpty()) << c.caso;
    }
    // Texto adds both centre times together, so the table above cannot tell preparation from
    // execution. Here the two fields are read one by one.
    const TResolucion prep = ResolverSolapamientos({ParteSol(1, 1, 8, 9, 0, "C1", true)}, {});
    EXPECT_EQ(prep.Partes[0].TiempoPreparacion, 1);
    EXPECT_EQ(prep.Partes[0].TiempoEjecucion, 0);
}

TEST(ResolucionSolapamientosPura, KeysInTextOrderAndEndBeforeStart)
{
    // Centre "c1" and "C1" are one centre; centre "10" comes before "9" (text order).
    QList<TParteSolapada> partes = {ParteSol(1, 1, 8, 9, 0, "9"), ParteSol(2, 2, 8, 9, 0, "10"),
                                    ParteSol(3, 3, 9, 10, 0, "c1"), ParteSol(4, 4, 9, 10, 0, "C1")};
    const TResolucion r = ResolverSolapamientos(partes, {});
    // Texto leaves the centre out, so the order of the entries and the halves are the evidence:
    // operator 2 on centre "10" comes first although it was given second, and operators 3 and 4
    // get half an hour each because "c1" and "C1" share one time line.
    EXPECT_EQ(Texto(r), (QStringList{"2:2 08:00-09:00 0 1/1", "1:1 08:00-09:00 0 1/1", "3:3 09:00-10:00 0 0.5/1",
                                     "4:4 09:00-10:00 0 0.5/1"}));
}

TEST(ResolucionSolapamientosPura, TheoreticalLoadSharesTheCentre)
{
    // The hours that one piece counts for. A time in hours is taken as it is, pieces per hour are
    // inverted (60 gives 1/60), a time of 0 counts as 1 in either unit, which also avoids dividing
    // by zero, and an empty unit is read as hours.
    const struct {
        TTiempoTeoricoOperacion tiempo;
        double unitario;
    } unitarios[] = {{{0, "Horas"}, 1}, {{0, "P/Hora"}, 1}, {{60, "P/Hora"}, 1.0 / 60}, {{0.5, "Horas"}, 0.5},
                     {{2, ""}, 2}};
    for (const auto& u : unitarios)
        EXPECT_DOUBLE_EQ(TiempoUnitarioCarga(u.tiempo), u.unitario) << u.tiempo.Tiempo;
    // Two operators on two orders of one centre in one hour, one piece each: order 1 without a
    // theoretical time counts 1, order 2 three hours a piece: the hour goes 1 : 3.
    const auto lector = [](int Orden, int, bool) {
        return Orden == 1 ? TTiempoTeoricoOperacion{} : TTiempoTeoricoOperacion{3, "Horas"};
    };
    // One piece at 1 hour against one piece at 3 hours makes a load of 4, so the centre hour
    // splits into 1/4 and 3/4. The operator time stays at 1 for both, since each operator has a
    // single order in the slice.
    const TResolucion r = ResolverSolapamientos({ParteSol(1, 1, 8, 9, 1), ParteSol(2, 2, 8, 9, 1)}, lector);
    EXPECT_EQ(Texto(r), (QStringList{"1:1 08:00-09:00 1 0.25/1", "2:2 08:00-09:00 1 0.75/1"}));
}

TEST(ResolucionSolapamientosPura, SurplusShareAndItsWarning)
{
    // The other dedications do not include the part's own. With time left and 0.25 against 0.75,
    // the reciprocals are 4 and 1.333, and 4 / 5.333 gives 0.75. With a negative rest the plain
    // dedications count, 0.25 / (0.25 + 0.75), which gives 0.25.
    const struct {
        double resto, dedicacion;
        QList<double> otras;
        double esperado;
        bool division;
    } casos[] = {
        {0.5, 0.5, {0.5}, 0.5, false},   // time left: by the reciprocals
        {0.5, 0.25, {0.75}, 0.75, false}, // the smaller dedication takes more of the surplus
        {-0.5, 0.25, {0.75}, 0.25, false}, // over-committed: by the dedications
        {0.5, 0, {0.5}, 1, true},         // a dedication of 0: warned, share 1
        {-0.5, 0.5, {-0.5}, 1, true},     // a zero sum: warned, share 1
        {0, 1, {}, 1, false},
    };
    for (const auto& c : casos) {
        // Set back to false for each row, so a warning raised by one case cannot be mistaken for a
        // warning of the next.
        bool division = false;
        EXPECT_DOUBLE_EQ(ParticipacionResto(c.resto, c.dedicacion, c.otras, &division), c.esperado) << c.dedicacion;
        EXPECT_EQ(division, c.division) << c.dedicacion;
    }
    // The two arguments are the order and the sequence, shown as "5/20" at the end of the text.
    EXPECT_EQ(AvisoPenalizacion(5, 20), QStringLiteral("Error al calcular la penalización de tiempo sobrante. "
                                                       "Compruebe que no falten tiempos teóricos por informar en la "
                                                       "OF 5/20"));
}

class Solapamientos : public PartesTrabajoTest
{
protected:
    // One day, every centre code up to "zzz" in text order, and nothing excluded. Tests that need
    // a narrower run change a copy of this.
    TRangoSolapamientos Rango() const { return {QDate(2026, 3, 2), QDate(2026, 3, 2), {}, "zzz", {}}; }
    QString Partes()
    {
        // Reads the parts in a fixed order, so that two equal sets of rows give the same text and
        // a run that failed can be checked by comparing the text before and after it.
        return Filas("SELECT CodigoOperario, NumeroOrden, Hora, FechaFinal, HoraFinal, CantidadTerminada, "
                     "TiempoEjecucion, TiempoOperario, NumeroParte, CodigoProceso FROM PARTE ORDER BY CodigoProceso, "
                     "Fecha, Hora, CodigoOperario");
    }
    // Makes a new resolver at each call. By default it posts through the fake, which notes each
    // call as "D1@08:00:00" (unposting) or "A1@08:00:00" (posting) and can be told to refuse; with
    // Real the null pointer leaves the posting to the real code, which writes vouchers and
    // movements.
    TResolucionSolapamientos R(bool Real = false)
    {
        return TResolucionSolapamientos(sesion->Database, *produccion, Real ? nullptr : &fake);
    }
};

TEST_P(Solapamientos, PartsReplacedByTheirSlicesAndPosted)
{
    P({.operario = 1, .hora = Hora(8), .numero = 3, .secuencia = 30, .terminada = 7, .ejecucion = 2});
    P({.operario = 2, .hora = Hora(9), .secuencia = 30, .terminada = 9, .ejecucion = 2});
    ASSERT_TRUE(R().Resolver(Rango()));
    // Both old parts are unposted before the first new one is posted. The order matters because
    // the slices take up old keys again: operator 1 at 08:00 and operator 2 at 09:00 exist both
    // before and after the run.
    EXPECT_EQ(fake.Llamadas, (QStringList{"D1@08:00:00", "D2@09:00:00", "A1@08:00:00", "A1@09:00:00", "A2@09:00:00",
                                          "A2@10:00:00"}));
    const TSqlResult r = Empresa().Execute(
        "SELECT CodigoOperario, Hora, HoraFinal, CantidadTerminada, TiempoEjecucion, TiempoOperario, NumeroParte FROM "
        "PARTE ORDER BY Hora, CodigoOperario");
    ASSERT_EQ(r.rows.size(), 4);
    const struct {
        int operario, desde, hasta;
        // The centre time and the operator time differ in the shared hour: 0.5 for the centre and
        // 1 for the operator.
        double piezas, centro, operario_;
    } esperado[] = {{1, 8, 9, 3, 1, 1}, {1, 9, 10, 4, 0.5, 1}, {2, 9, 10, 4, 0.5, 1}, {2, 10, 11, 5, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.rows[i][0].toInt(), esperado[i].operario) << i;
        EXPECT_EQ(r.rows[i][1].toDateTime().time(), QTime(esperado[i].desde, 0)) << i;
        EXPECT_EQ(r.rows[i][2].toDateTime().time(), QTime(esperado[i].hasta, 0)) << i;
        EXPECT_DOUBLE_EQ(r.rows[i][3].toDouble(), esperado[i].piezas) << i;
        EXPECT_NEAR(r.rows[i][4].toDouble(), esperado[i].centro, 1e-9) << i;
        EXPECT_NEAR(r.rows[i][5].toDouble(), esperado[i].operario_, 1e-9) << i;
        // The first part was stored with number 3, yet its slices carry 0: the number of the
        // replaced part is not handed on.
        EXPECT_EQ(r.rows[i][6].toInt(), 0) << i;
    }
}

TEST_P(Solapamientos, TheRunShowsItsProgressPhaseByPhase)
{
    P({.operario = 1, .hora = Hora(8), .numero = 3, .secuencia = 30, .terminada = 7, .ejecucion = 2});
    P({.operario = 2, .hora = Hora(9), .secuencia = 30, .terminada = 9, .ejecucion = 2});
    QStringList llamadas;
    auto& progreso = InteraccionDatos().MensajeProgreso;
    // The handler is shared by the whole program and the new one refers to a local list, so the
    // old handler is kept to be put back before this test returns.
    const auto antes = std::exchange(progreso, [&](const QString& Funcion, const QString& Titulo, const QString& Texto) {
        llamadas << Funcion + "|" + Titulo + "|" + Texto;
    });
    // The result is held until the handler is restored. A failing ASSERT_TRUE returns at once and
    // would otherwise leave the shared handler pointing at a list that no longer exists.
    const bool hecho = R().Resolver(Rango());
    progreso = antes;
    ASSERT_TRUE(hecho);
    const QString carga = QStringLiteral("Calculando intervalos de tiempo estables...");
    // Each phase opens with ON and closes with OFF under the same title, with an empty function
    // name for the steps in between. The cutting phase reports no steps; deleting shows the two
    // old parts with their number, and creating shows the four slices without it.
    EXPECT_EQ(llamadas, (QStringList{"ON|" + carga + "|Conectando...",
                                     "|" + carga + "|Operario-Fecha-Hora: 1 - 02/03/2026 - 08:00:00 - 3",
                                     "|" + carga + "|Operario-Fecha-Hora: 2 - 02/03/2026 - 09:00:00 - 0",
                                     "OFF|" + carga + "|",
                                     "ON|Calculando Cortes...|Procesando...",
                                     "OFF|Calculando Cortes...|",
                                     "ON|Eliminando Partes|Procesando...",
                                     "|Eliminando Partes|1-02/03/2026-08:00:00-3",
                                     "|Eliminando Partes|2-02/03/2026-09:00:00-0",
                                     "OFF|Eliminando Partes|",
                                     "ON|Creando Partes|Procesando...",
                                     "|Creando Partes|1,02/03/2026,08:00:00",
                                     "|Creando Partes|1,02/03/2026,09:00:00",
                                     "|Creando Partes|2,02/03/2026,09:00:00",
                                     "|Creando Partes|2,02/03/2026,10:00:00",
                                     "OFF|Creando Partes|"}));
}

TEST_P(Solapamientos, OneOperatorOnTwoOrdersTheSecondOneSecondLaterAndCountedAgainNextRun)
{
    P({.operario = 1, .hora = Hora(8), .secuencia = 20, .ejecucion = 2});
    P({.operario = 1, .hora = Hora(8), .numero = 1, .secuencia = 30, .ejecucion = 2});
    ASSERT_TRUE(R().Resolver(Rango()));
    // Both slices would be stored for operator 1 at 08:00:00 with number 0, so the second one
    // moves to 08:00:01. Its end stays at 10:00:00, and the lost second comes off both its centre
    // time and its operator time: 1 - 1/3600, about 0.99972 hours.
    const TSqlResult r = Empresa().Execute(
        "SELECT NumeroSecuencia, Hora, HoraFinal, TiempoEjecucion, TiempoOperario FROM PARTE ORDER BY Hora");
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0][1].toDateTime().time(), QTime(8, 0, 0));
    EXPECT_EQ(r.rows[1][1].toDateTime().time(), QTime(8, 0, 1));
    EXPECT_EQ(r.rows[1][2].toDateTime().time(), QTime(10, 0, 0));
    EXPECT_NEAR(r.rows[0][3].toDouble(), 1, 1e-9);
    // The tolerance has to stay well below 1/3600, about 0.00028, or a part that kept its full
    // hour would pass too.
    EXPECT_NEAR(r.rows[1][3].toDouble(), 1 - 1 / 3600.0, 1e-6);
    EXPECT_NEAR(r.rows[1][4].toDouble(), 1 - 1 / 3600.0, 1e-6);
    // A later run counts the shifted part from the common start.
    bool ok = false;
    const QList<TParteSolapada> leidas = R().CargarPartes(Rango(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(leidas.size(), 2);
    // The start used for the calculation is pulled back to 08:00:00, while the key keeps the
    // stored 08:00:01, which is what finds the row again when it is deleted.
    EXPECT_EQ(leidas[0].Inicio, leidas[1].Inicio);
    EXPECT_EQ(leidas[1].Clave.Hora.time(), QTime(8, 0, 1));
}

TEST_P(Solapamientos, PartsOutsideTheRunAreUntouched)
{
    P({.operario = 1, .hora = Hora(8), .ejecucion = 1});                        // read
    P({.operario = 2, .hora = Hora(8), .proceso = "C2", .ejecucion = 1});       // excluded centre
    P({.operario = 3, .hora = Hora(8), .ejecucion = 1, .incidencia = 3});       // incidence
    P({.operario = 4, .hora = Hora(8), .ejecucion = 1, .grado = "1"});          // degree 1
    P({.operario = 0, .hora = Hora(8), .ejecucion = 1});                        // no operator
    P({.operario = 5, .hora = Hora(8)});                                        // no time
    P({.operario = 6, .fecha = Dia(5), .hora = Hora(8), .ejecucion = 1});       // another day
    P({.operario = 7, .hora = Hora(8), .proceso = "x'y", .ejecucion = 1});
    TRangoSolapamientos rango = Rango();
    // The spaces around the codes are not part of them, and the quote in x'y must reach the query
    // as a value without breaking it.
    rango.Excluidos = " C2 , x'y";
    ASSERT_TRUE(R().Resolver(rango));
    EXPECT_EQ(fake.Llamadas, (QStringList{"D1@08:00:00", "A1@08:00:00"}));
    // One part was read and replaced by a single slice, so the count stays at eight. The list of
    // calls above is what shows that the other seven were left alone.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 8);
    // A centre range leaves the others.
    fake.Llamadas.clear();
    // The exclusions are gone and both bounds are C2, so the range includes its ends: the part of
    // operator 2, passed over in the first run, is now the one resolved.
    rango = Rango();
    rango.DesdeProceso = "C2";
    rango.HastaProceso = "C2";
    ASSERT_TRUE(R().Resolver(rango));
    EXPECT_EQ(fake.Llamadas, (QStringList{"D2@08:00:00", "A2@08:00:00"}));
}

TEST_P(Solapamientos, EveryFailingStepLeavesEverythingAsBefore)
{
    P({.operario = 1, .hora = Hora(8), .secuencia = 30, .proceso = "C2", .terminada = 4, .ejecucion = 2});
    P({.operario = 2, .hora = Hora(9), .secuencia = 30, .proceso = "C2", .terminada = 2, .ejecucion = 2});
    // The parts are really posted first, so there are vouchers for the run to undo. Without them
    // the comparison after each failure could match on empty tables.
    for (const TClaveParte& c : {TClaveParte{1, Dia(2), Hora(8), 0}, TClaveParte{2, Dia(2), Hora(9), 0}})
        ASSERT_EQ(Postear(c), QString());
    ASSERT_GT(Leer("SELECT COUNT(*) FROM BONO").toInt(), 0);
    const QString antes = Foto() + Partes();
    // The faults cover the run from the first deletion to the last kind of write: removing the old
    // parts, inserting the new ones, and the vouchers and movements that posting them creates.
    const struct {
        const char* tabla;
        const char* evento;
    } averias[] = {{"PARTE", "DELETE"}, {"PARTE", "INSERT"}, {"BONO", "INSERT"}, {"MOVIMTO", "INSERT"}};
    for (const auto& a : averias) {
        Averia(a.tabla, a.evento);
        // The real posting is needed here, since with the fake the faults on vouchers and
        // movements would not be reached.
        EXPECT_FALSE(R(true).Resolver(Rango())) << a.tabla << a.evento;
        QuitarAveria(a.tabla, a.evento);
        EXPECT_EQ(Foto() + Partes(), antes) << a.tabla << a.evento;
    }
    // A refused unposting stops the run; so does a refused posting of a new part.
    fake.FallarDesactualizar = true;
    EXPECT_FALSE(R().Resolver(Rango()));
    // A single call is noted: the run stops at the first refusal and does not go on to the part of
    // operator 2.
    EXPECT_EQ(fake.Llamadas, QStringList{"D1@08:00:00"});
    EXPECT_EQ(Foto() + Partes(), antes);
    // The unposting must work again, or the run would stop before it reaches the posting that is
    // to be refused.
    fake.FallarDesactualizar = false;
    fake.FallarActualizar = true;
    EXPECT_FALSE(R().Resolver(Rango()));
    EXPECT_EQ(Foto() + Partes(), antes);
    // And the run goes through once nothing fails.
    EXPECT_TRUE(R(true).Resolver(Rango()));
    // The parts run from 08:00 to 10:00 and from 09:00 to 11:00, so success leaves two slices for
    // each operator.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 4);
}

TEST_P(Solapamientos, AKeyTakenTooLongFailsTheRun)
{
    // Parts with an incidence are not read, but they hold the operator's instants 08:00:00 to
    // 08:00:59: the part at 08:01:00 counts from 08:00:00 and finds no free second.
    for (int s = 0; s < TResolucionSolapamientos::kMaximoDesplazamientos; ++s)
        P({.operario = 1, .hora = Hora(8, 0, s), .ejecucion = 1, .incidencia = 3});
    P({.operario = 1, .hora = Hora(8, 1, 0), .ejecucion = 1});
    const QString antes = Partes();
    EXPECT_FALSE(R().Resolver(Rango()));
    // New parts are created after the old ones are deleted, so the part at 08:01:00 was already
    // gone when no free second was found; it has to come back with the rollback.
    EXPECT_EQ(Partes(), antes);
}

TEST_P(Solapamientos, TheEndIsWrittenFromTheTimes)
{
    P({.operario = 1, .hora = Hora(8), .preparacion = 0.5, .ejecucion = 1});
    bool ok = false;
    const QList<TParteSolapada> p = R().CargarPartes(Rango(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(p.size(), 1);
    // The end is the start plus both times: 0.5 + 1 = 1.5 hours, which is 5400 seconds, so a part
    // that starts at 08:00 ends at 09:30. The stored HoraFinal must say the same.
    EXPECT_EQ(p[0].Fin - p[0].Inicio, 5400);
    EXPECT_EQ(Empresa().Execute("SELECT HoraFinal FROM PARTE").rows[0][0].toDateTime().time(), QTime(9, 30));
}

INSTANTIATE_FOR_ENGINES(Solapamientos);

} // namespace
