// Bonus vouchers on both engines: the time and activity rules, the pick lists, numbering, the
// work part's columns and the filter on them; the stops found in a clocking diary (day, two
// periods, night shift, order of the rows) and written with their transfer; the grouping of one
// operation's vouchers, a failing group left whole; vouchers copied into another company through
// its numbering, a company copied whole or not at all.
#include "production/masters/PartesTrabajoFixture.h"

#include "production/masters/AccionesBonos.h"
#include "production/masters/BonosPrimas.h"

#include "core/data/components/TXOQDatabase.h"

namespace
{

QTime H(int h, int m = 0, int s = 0)
{
    return QTime(h, m, s);
}

// A second period that is left out makes the schedule a simple one: EsSimple follows from i2 being
// invalid, so Horario(H(8), H(13)) is simple and the four-time call is not. The night flag is not
// derived from the times and has to be passed.
TDatosHorario Horario(QTime i1, QTime f1, QTime i2 = {}, QTime f2 = {}, bool noche = false)
{
    TDatosHorario h;
    h.HoraInicio1 = i1, h.HoraFinal1 = f1, h.HoraInicio2 = i2, h.HoraFinal2 = f2;
    h.EsSimple = !i2.isValid();
    h.EsNocturno = noche;
    return h;
}

// Table of diaries given straight to CalcularParadas, with no database. A stop opens one second
// after the clocking that ends the work and closes one second before the one that starts it again,
// both held to the schedule: an entry at 07:50 with work starting at 08:30 gives 08:00:00 to
// 08:29:59.
TEST(ParadasBonos, StopsOfADiary)
{
    const QDate d(2026, 3, 2), m(2026, 3, 3);
    const TDatosHorario dia = Horario(H(8), H(13), H(15), H(19));
    // The default date repeats the value of d, since a default argument cannot use a local
    // variable; change both together. The final 4 is the schedule number, which comes back as the
    // first field of each expected stop.
    auto M = [&](QTime h, const char* tipo, QDate f = QDate(2026, 3, 2)) {
        return TMarcajeParada{0, f, h, QString::fromUtf8(tipo), 4};
    };
    // The break decides two cases that start alike at 12:00:01. Work resumed at 14:30, inside the
    // 13:00 to 15:00 break, cuts the stop at 13:00; resumed at 16:00, it gives one stop to
    // 15:59:59 that is not split around the break. In the night case the stop runs from 22:00 on d
    // to 00:29:59 on m, so start and end carry their own dates.
    const struct {
        const char* caso;
        QList<TMarcajeParada> marcajes;
        TDatosHorario horario;
        QList<TParada> paradas;
    } casos[] = {
        {"entry before the schedule", {M(H(7, 50), "Entrada"), M(H(8, 30), "Inicio Trabajo")}, dia,
         {{4, d, H(8), d, H(8, 29, 59)}}},
        {"end of work into the break",
         {M(H(12), "Final Trabajo"), M(H(14, 30), "Inicio Trabajo")}, dia, {{4, d, H(12, 0, 1), d, H(13)}}},
        {"end of work past the break",
         {M(H(12), "Final Trabajo"), M(H(16), "Inicio Trabajo")}, dia, {{4, d, H(12, 0, 1), d, H(15, 59, 59)}}},
        {"two seconds are no stop", {M(H(8), "Entrada"), M(H(8, 0, 3), "Inicio Trabajo")}, dia, {}},
        {"an entry after an entry", {M(H(8), "Entrada"), M(H(8, 10), "Entrada"), M(H(9), "Inicio Trabajo")}, dia, {}},
        {"no clockings", {}, dia, {}},
        {"the exit after the last end, one period",
         {M(H(8), "Entrada"), M(H(8, 0, 1), "Inicio Trabajo"), M(H(12), "Final Trabajo"), M(H(14), "Salida")},
         Horario(H(8), H(13)), {{4, d, H(12, 0, 1), d, H(13)}}},
        {"a night shift across midnight",
         {M(H(21, 50), "Entrada"), M(H(0, 30), "Inicio Trabajo", m), M(H(4), "Final Trabajo", m),
          M(H(7), "Salida", m)},
         Horario(H(22), H(6), {}, {}, true), {{4, d, H(22), m, H(0, 29, 59)}, {4, m, H(4, 0, 1), m, H(6)}}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CalcularParadas(c.marcajes, c.horario), c.paradas) << c.caso;
}

class Bonos : public PartesTrabajoTest
{
protected:
    void SetUp() override
    {
        PartesTrabajoTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MARCAJE", "PARAPRES"})
            Tabla(QString::fromLatin1(t));
    }
    void TearDown() override
    {
        // The presence service outlives the test, and its handlers may capture test locals by
        // reference. Clearing them here keeps a later test from calling into a dead stack frame.
        ServicioPresencia() = {};
        PartesTrabajoTest::TearDown();
    }
    // Start and end both fall on day 2 and seconds are dropped. Tiempo and Actividad begin at 0,
    // so any other value found later was worked out by the class or set by the test.
    QVariantMap Bono(QTime desde, QTime hasta, const char* tipo = "A Prima")
    {
        return {{"NumeroBono", 1},       {"CodigoOperario", 1}, {"Fecha", Dia(2)},  {"Hora", Hora(desde.hour(), desde.minute())},
                {"FechaFinal", Dia(2)}, {"HoraFinal", Hora(hasta.hour(), hasta.minute())},
                {"TipoTrabajo", tipo},  {"UnidadTiempo", "P/Hora"}, {"Tiempo", 0}, {"Actividad", 0}};
    }
    void Marcaje(int numero, QTime hora, const char* tipo, int operario = 1)
    {
        Ejecutar("INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, NumeroHorario) VALUES (?, ?, "
                 "?, ?, ?, 4)",
                 {numero, operario, Dia(2), Hora(hora.hour(), hora.minute(), hora.second()), tipo});
    }
    // The voucher is tied to its part by operator, date and hour, not by a part number. Quantity
    // and time are both 1, which makes totals taken from the parts easy to tell apart.
    void BonoDe(int numero, const TClaveParte& c)
    {
        Ejecutar("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, Cantidad, Tiempo) VALUES (?, ?, ?, ?, 1, "
                 "1)",
                 {numero, c.CodigoOperario, c.Fecha, c.Hora});
    }
    TBonosPrimas B() { return TBonosPrimas(sesion->Database); }
};

TEST_P(Bonos, TimeActivityAndPickLists)
{
    EXPECT_DOUBLE_EQ(TBonosPrimas::Tiempo(Bono(H(8), H(10, 30))), 2.5);
    // Time is in decimal hours rounded to two places: 20 minutes are 0.333..., kept as 0.33. An
    // end before the start, as in the next check, gives 0 and not -2.
    EXPECT_DOUBLE_EQ(TBonosPrimas::Tiempo(Bono(H(8), H(8, 20))), 0.33);
    EXPECT_DOUBLE_EQ(TBonosPrimas::Tiempo(Bono(H(10), H(8))), 0);
    TBonosPrimas b = B();
    // A chargeable stop takes its activity over a present one; its unit is cleared on saving.
    QVariantMap f = Bono(H(8), H(10, 30), "Parada Imputable");
    f["Actividad"] = 95;
    // SalirColumna changes the row in place: the 95 set above becomes 70.
    ASSERT_TRUE(b.SalirColumna(f, "TipoTrabajo"));
    EXPECT_DOUBLE_EQ(f["Actividad"].toDouble(), 70);
    ASSERT_TRUE(b.Grabar(f, true));
    // The row went in with Tiempo 0; 08:00 to 10:30 is stored as 2.5.
    EXPECT_EQ(Filas("SELECT NumeroBono, Tiempo, Actividad FROM BONO"), "1,2.5,70");
    EXPECT_EQ(TextoValor(Leer("SELECT UnidadTiempo FROM BONO")), "");
    // Work not under control keeps a set activity unless its column is current.
    QVariantMap g = Bono(H(8), H(9), "A No Control");
    g["NumeroBono"] = 2;
    g["Actividad"] = 95;
    // The second argument names the current column. With "Cantidad" the 95 stays; with
    // "TipoTrabajo", below, the same row goes to 80.
    ASSERT_TRUE(b.ComprobarFila(g, "Cantidad"));
    EXPECT_DOUBLE_EQ(g["Actividad"].toDouble(), 95);
    ASSERT_TRUE(b.ComprobarFila(g, "TipoTrabajo"));
    EXPECT_DOUBLE_EQ(g["Actividad"].toDouble(), 80);
    // A kind that differs only in capitals, an unknown operator.
    QVariantMap h = Bono(H(8), H(9), "a prima");
    // The message list accumulates, so it is emptied before each check that compares it whole.
    sink.Clear();
    EXPECT_FALSE(b.ComprobarFila(h));
    EXPECT_EQ(Avisos(), QStringList{"¡ El valor \"a prima\" de la columna \"Tipo Trabajo\" no es correcto !"});
    h = Bono(H(8), H(9));
    h["CodigoOperario"] = 9;
    sink.Clear();
    EXPECT_FALSE(b.ComprobarFila(h));
    EXPECT_EQ(Avisos(), QStringList{"¡ No existe el Operario !"});
}

TEST_P(Bonos, NumberingAndThePartsColumns)
{
    TBonosPrimas b = B();
    QVariantMap n = b.FilaNueva();
    EXPECT_EQ(n["NumeroBono"].toInt(), 1);
    EXPECT_EQ(n["TipoTrabajo"].toString(), "A Prima");
    EXPECT_EQ(n["UnidadTiempo"].toString(), "P/Hora");
    n["CodigoOperario"] = 1;
    ASSERT_TRUE(b.Grabar(n, true));
    // The next number follows the stored vouchers: 1 on an empty table, 2 once voucher 1 is saved.
    EXPECT_EQ(b.FilaNueva()["NumeroBono"].toInt(), 2);
    // A voucher of a part shows the part's columns (its first part by number); others empty.
    P({.operario = 2, .hora = Hora(9), .numero = 2, .secuencia = 30, .proceso = "C2", .incidencia = 3});
    // Same operator, date and hour as the part above, so the voucher matches both. It must still
    // be listed once, with the columns of part 1, although part 2 was inserted first.
    P({.operario = 2, .hora = Hora(9), .numero = 1, .secuencia = 10, .proceso = "C1"});
    BonoDe(7, {2, Dia(2), Hora(9), 0});
    const QList<QVariantMap> filas = b.Leer();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(filas[0]["NumeroOrden"].isNull());
    EXPECT_EQ(TextoValor(filas[0]["CodigoProceso"]), "");
    EXPECT_EQ(filas[0]["NombreOperario"].toString(), "Ana");
    EXPECT_EQ(filas[1]["NumeroBono"].toInt(), 7);
    EXPECT_EQ(filas[1]["NumeroSecuencia"].toInt(), 10);
    EXPECT_EQ(filas[1]["CodigoProceso"].toString(), "C1");
    EXPECT_EQ(filas[1]["DescripcionProceso"].toString(), "C1");
    // The filter on the part's columns: "OF" 1, and 0 for the vouchers without a part.
    TFiltroBonos f;
    f.NumeroOrden = 1;
    EXPECT_EQ(b.Leer(f).size(), 1);
    // Zero is a filter value of its own and does not mean "no filter": it leaves voucher 1, which
    // has no part, and drops voucher 7.
    f.NumeroOrden = 0;
    ASSERT_EQ(b.Leer(f).size(), 1);
    EXPECT_EQ(b.Leer(f)[0]["NumeroBono"].toInt(), 1);
    EXPECT_TRUE(b.Eliminar(1));
    EXPECT_EQ(b.Leer().size(), 1);
}

TEST_P(Bonos, StopsInsertedWithTheirTransfer)
{
    // Stored out of order: read chronologically all the same.
    Marcaje(3, H(12), "Final Trabajo");
    Marcaje(1, H(7, 50), "Entrada");
    Marcaje(4, H(16), "Inicio Trabajo");
    Marcaje(2, H(8, 30), "Inicio Trabajo");
    // Operators from and to, dates from and to as day/month/year, then the stop code that is
    // written to the clockings.
    TRangoAcciones r{"1", "1", "02/03/2026", "02/03/2026", 3};
    TAccionesBonos a(sesion->Database);
    // Without attendance nothing runs.
    EXPECT_EQ(a.InsertarParadasAutomaticas(r), -1);
    QStringList traspasos;
    ServicioPresencia().CalcularDatosHorario = [](int, const QDate&, TDatosHorario& d) {
        d = Horario(H(8), H(13), H(15), H(19));
    };
    // Records each pair of clocking numbers handed over, so the test can see that the transfer is
    // called once per stop.
    ServicioPresencia().TraspasarMarcajeAProduccion = [&](int i, int f, const QString&) {
        traspasos << QString("%1-%2").arg(i).arg(f);
        return true;
    };
    Ejecutar("INSERT INTO PARAPRES (IdRegistro, TraspasoMarcajesAuto) VALUES (1, 'SI')");
    // The result counts stops, not clockings: 08:00:00 to 08:29:59 and 12:00:01 to 15:59:59 are
    // two stops stored as four rows.
    EXPECT_EQ(a.InsertarParadasAutomaticas(r), 2);
    const TSqlResult m = Empresa().Execute(
        "SELECT Numero, Hora, TipoMarcaje, CodigoIncidencia, NumeroHorario FROM MARCAJE WHERE Numero > 4 ORDER BY Numero");
    ASSERT_EQ(m.rows.size(), 4);
    const struct {
        QTime hora;
        const char* tipo;
    } esperado[] = {{H(8), "Inicio Parada"}, {H(8, 29, 59), "Final Parada"}, {H(12, 0, 1), "Inicio Parada"},
                    {H(15, 59, 59), "Final Parada"}};
    for (int i = 0; i < 4; ++i) {
        // Numbering goes on from the highest clocking, 4, so the new rows are 5 to 8, start before
        // end within each stop.
        EXPECT_EQ(m.rows[i][0].toInt(), 5 + i);
        EXPECT_EQ(m.rows[i][1].toDateTime().time(), esperado[i].hora) << i;
        EXPECT_EQ(m.rows[i][2].toString(), esperado[i].tipo) << i;
        EXPECT_EQ(m.rows[i][3].toInt(), 3);
        EXPECT_EQ(m.rows[i][4].toInt(), 4);
    }
    EXPECT_EQ(traspasos, (QStringList{"5-6", "7-8"}));
    // A refused transfer keeps neither clocking of its stop.
    ServicioPresencia().TraspasarMarcajeAProduccion = [](int, int, const QString&) { return false; };
    // Back to the four original clockings; otherwise the stops just written would be part of the
    // diary read next.
    Ejecutar("DELETE FROM MARCAJE WHERE Numero > 4");
    // Zero means that it ran and kept no stop, unlike the -1 returned when it cannot run at all.
    EXPECT_EQ(a.InsertarParadasAutomaticas(r), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MARCAJE").toInt(), 4);
    // No stop code.
    sink.Clear();
    r.CodigoParada = 0;
    EXPECT_EQ(a.InsertarParadasAutomaticas(r), -1);
    EXPECT_EQ(Avisos(), QStringList{"¡Debe introducir un Código de Parada!"});
}

// Three production parts and a preparation part of one operator, each with its voucher. The
// expected totals come from the parts: quantity 10 + 20 + 25 + 5 = 60, with the defective pieces
// counted in, and time 1 + 2 + 3 = 6 hours.
TEST_P(Bonos, GroupingOneOperationsVouchers)
{
    const TClaveParte p1 = P({.operario = 1, .hora = Hora(8), .terminada = 10, .ejecucion = 1});
    const TClaveParte p2 = P({.operario = 1, .hora = Hora(9), .terminada = 20, .ejecucion = 2});
    const TClaveParte p3 =
        P({.operario = 1, .fecha = Dia(5), .hora = Hora(8), .terminada = 25, .defectuosas = 5, .ejecucion = 3});
    const TClaveParte prep = P({.operario = 1, .hora = Hora(7), .preparacion = 1});
    Ejecutar("UPDATE PARTE SET FechaFinal = Fecha");
    // These updates set the lengths the total rests on: 08:00 to 09:00 and 09:00 to 11:00 on day
    // 2, 08:00 to 11:00 on day 5.
    Ejecutar("UPDATE PARTE SET HoraFinal = ? WHERE Hora = ? AND Fecha = ?", {Hora(9), Hora(8), Dia(2)});
    Ejecutar("UPDATE PARTE SET HoraFinal = ? WHERE Hora = ?", {Hora(11), Hora(9)});
    Ejecutar("UPDATE PARTE SET HoraFinal = ? WHERE Fecha = ?", {Hora(11), Dia(5)});
    BonoDe(1, p1);
    BonoDe(2, p2);
    BonoDe(3, p3);
    BonoDe(4, prep);
    TAccionesBonos a(sesion->Database);
    const QString antes = Filas("SELECT * FROM BONO ORDER BY NumeroBono");
    // A failing update leaves the group as it was.
    Averia("BONO", "UPDATE");
    sink.Clear();
    TRangoAcciones r{"1", "1", "02/03/2026", "02/03/2026", 3};
    // A group that fails does not make the call return false; the warning is what reports it.
    EXPECT_TRUE(a.AgruparBonosOperacion(r));
    EXPECT_EQ(Avisos(), QStringList{"¡Error grabando el Bono!"});
    EXPECT_EQ(Filas("SELECT * FROM BONO ORDER BY NumeroBono"), antes);
    QuitarAveria("BONO", "UPDATE");
    // The part of the 5th, outside the dates, joins; the preparation part keeps its voucher.
    EXPECT_TRUE(a.AgruparBonosOperacion(r));
    const TSqlResult b = Empresa().Execute(
        "SELECT NumeroBono, Hora, FechaFinal, HoraFinal, Cantidad, Tiempo FROM BONO ORDER BY NumeroBono");
    ASSERT_EQ(b.rows.size(), 2);
    // The group keeps its lowest number and earliest start and takes the latest end. Time is the
    // sum of the parts' hours, not the span from the 2nd at 08:00 to the 5th at 11:00.
    EXPECT_EQ(b.rows[0][0].toInt(), 1);
    EXPECT_EQ(b.rows[0][1].toDateTime().time(), H(8));
    EXPECT_EQ(b.rows[0][2].toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(b.rows[0][3].toDateTime().time(), H(11));
    EXPECT_DOUBLE_EQ(b.rows[0][4].toDouble(), 60);
    EXPECT_DOUBLE_EQ(b.rows[0][5].toDouble(), 6);
    EXPECT_EQ(b.rows[1][0].toInt(), 4);
}

INSTANTIATE_FOR_ENGINES(Bonos);

// The vouchers here: 1 of operator 1 at 08:00 from the part numbered 5, 2 of operator 1 at
// 10:00 (quantity 30), 3 of operator 2 at 09:00. There, in company 2: an unrelated voucher
// numbered 1 and the same voucher as 2 here (operator 1 at 10:00, quantity 1) numbered 2, of its
// own part numbered 8: a bare number copy would overwrite the unrelated one.
class CopiaBonos : public Bonos
{
protected:
    void SetUp() override
    {
        Bonos::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, Cantidad, TipoTrabajo, NumeroParte) VALUES "
                 "(1, 1, ?, ?, 10, 'A Prima', 5), (2, 1, ?, ?, 30, 'A Prima', 0), (3, 2, ?, ?, 20, 'A No Control', 0)",
                 {Dia(2), Hora(8), Dia(2), Hora(10), Dia(2), Hora(9)});
        const QString nombre = BaseEmpresa2({"BONO", "OPERARIO"});
        OpenOrCreate(destino.Conexion(), nombre);
        destino.SetDatabaseName(nombre);
        Alli("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (1, 'Ana'), (2, 'Luis')");
        Inicial();
    }
    // The destination connection is closed before the base fixture is torn down, the reverse of
    // the order of setting up.
    void TearDown() override
    {
        destino.Conexion().Close();
        Bonos::TearDown();
    }
    // Also called before each copy method, so that no case starts from the vouchers left by the
    // one before.
    void Inicial()
    {
        Alli("DELETE FROM BONO");
        Alli("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, Cantidad, TipoTrabajo, NumeroParte) VALUES "
             "(1, 2, ?, ?, 7, 'A Prima', 0), (2, 1, ?, ?, 1, 'A Prima', 8)",
             {Dia(2), Hora(12), Dia(2), Hora(10)});
    }
    // ASSERT_TRUE needs a void function and leaves only this helper: after a failed statement the
    // calling test still goes on.
    void Alli(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = destino.Conexion().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    // The vouchers there: "number operator hh:mm quantity kind part".
    QStringList BonosAlli()
    {
        QStringList l;
        const TSqlResult r = destino.Conexion().Execute(
            "SELECT NumeroBono, CodigoOperario, Hora, Cantidad, TipoTrabajo, NumeroParte FROM BONO ORDER BY NumeroBono");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows)
            l << QString("%1 %2 %3 %4 %5 %6")
                     .arg(f[0].toInt())
                     .arg(f[1].toInt())
                     .arg(f[2].toDateTime().time().toString("hh:mm"))
                     .arg(f[3].toDouble())
                     .arg(f[4].toString().trimmed())
                     .arg(f[5].toInt());
        return l;
    }
    TXOQDatabase destino;
};

TEST_P(CopiaBonos, EachMethodNumberedThere)
{
    const QStringList suyos = {"1 2 12:00 7 A Prima 0"};
    // Vouchers are matched by operator, date and hour. Voucher 2 finds its equal there: replacing
    // it brings quantity 30 but keeps that company's part 8. Vouchers 1 and 3 have no equal and
    // take the next numbers, 3 and 4; the part number 5 of voucher 1 becomes 0, as it belongs to
    // this company. The three counters add up to the three vouchers given.
    const struct
    {
        const char* metodo;
        QStringList alli;
        int insertados, sustituidos, omitidos;
    } casos[] = {
        {"Agregar/Sustituir",
         suyos + QStringList{"2 1 10:00 30 A Prima 8", "3 1 08:00 10 A Prima 0", "4 2 09:00 20 A No Control 0"}, 2, 1,
         0},
        {"Agregar", suyos + QStringList{"2 1 10:00 1 A Prima 8", "3 1 08:00 10 A Prima 0", "4 2 09:00 20 A No Control 0"},
         2, 0, 1},
        {"Sustituir", suyos + QStringList{"2 1 10:00 30 A Prima 8"}, 0, 1, 2},
    };
    const QList<QVariantMap> bonos = B().Leer();
    ASSERT_EQ(bonos.size(), 3);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.metodo);
        Inicial();
        TResultadoCopiaBonos r;
        QString motivo;
        ASSERT_TRUE(TBonosPrimas::CopiarAEmpresa(bonos, &destino, c.metodo, &r, &motivo)) << qPrintable(motivo);
        EXPECT_EQ(BonosAlli(), c.alli);
        EXPECT_EQ(r.Insertados, c.insertados);
        EXPECT_EQ(r.Sustituidos, c.sustituidos);
        EXPECT_EQ(r.Omitidos, c.omitidos);
    }
    // Only the rows given go (the window's filtered rows).
    Inicial();
    TResultadoCopiaBonos r;
    // Only voucher 3 goes. It gets number 3 because the highest there is 2, not because it had
    // that number here.
    ASSERT_TRUE(TBonosPrimas::CopiarAEmpresa(bonos.mid(2), &destino, "Agregar", &r));
    EXPECT_EQ(r.Insertados, 1);
    EXPECT_EQ(BonosAlli().last(), "3 2 09:00 20 A No Control 0");
    // Here nothing changed.
    EXPECT_EQ(Filas("SELECT NumeroBono, Cantidad, NumeroParte FROM BONO ORDER BY NumeroBono"), "1,10,5;2,30,0;3,20,0");
}

TEST_P(CopiaBonos, AFailingCopyLeavesTheCompanyAsItWas)
{
    const QList<QVariantMap> bonos = B().Leer();
    const QStringList antes = BonosAlli();
    // The destination refuses the last voucher's insert (quantity 20): the first one, written
    // before it, goes back too.
    if (Pg())
        Alli("ALTER TABLE bono ADD CONSTRAINT sin_veinte CHECK (cantidad <> 20)");
    else
        Alli("CREATE TRIGGER sin_veinte BEFORE INSERT ON BONO WHEN NEW.Cantidad = 20"
             " BEGIN SELECT RAISE(ABORT, 'sin veinte'); END");
    QString motivo;
    // The result pointer may be null; the reason is still filled in.
    EXPECT_FALSE(TBonosPrimas::CopiarAEmpresa(bonos, &destino, "Agregar/Sustituir", nullptr, &motivo));
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_EQ(BonosAlli(), antes);
    // The refusal is lifted first, so that the next failure can only come from the missing
    // operator.
    if (Pg())
        Alli("ALTER TABLE bono DROP CONSTRAINT sin_veinte");
    else
        Alli("DROP TRIGGER sin_veinte");
    // An operator that company does not have stops it, named.
    Alli("DELETE FROM OPERARIO WHERE Codigo = 2");
    // Operator 2 appears only in the last voucher, yet the two of operator 1 are not copied
    // either.
    EXPECT_FALSE(TBonosPrimas::CopiarAEmpresa(bonos, &destino, "Agregar", nullptr, &motivo));
    EXPECT_EQ(motivo, "no existe el operario 2");
    EXPECT_EQ(BonosAlli(), antes);
    EXPECT_FALSE(TBonosPrimas::CopiarAEmpresa(bonos, nullptr, "Agregar", nullptr, &motivo));
}

// A derived fixture is a suite of its own for TEST_P, so instantiating Bonos does not cover these
// tests.
INSTANTIATE_FOR_ENGINES(CopiaBonos);

} // namespace
