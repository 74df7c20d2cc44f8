// The work-part entry on both engines: instants to the second, the rates shown, the checks and
// fills of each column, the defaults, the save (unpost, write, post) and its failures undone
// whole, the deletion with its question, refusal and re-valuation, the selection as bound
// statements with the names in the same statement, and the date change.
#include "production/masters/PartesTrabajoFixture.h"

#include "platform/base/Reloj.h"
#include "platform/db/SqlServerObjects.h"
#include "production/core/ServicioPresencia.h"

namespace
{

// Drives the entry service: SalirColumna checks and fills a row map in place, Grabar writes it as
// new (nullopt) or as an edit of the given key, and Eliminar and CambiarFecha work on a stored
// key. S() runs it over the recording fake, which shows the posting calls and their order; S(true)
// runs it over the real posting, which writes movements and vouchers. Results are read back from
// the database and from the messages in sink, which pile up until cleared. The cases rely on the
// fixture's order 1 and its operations.
class PartesTrabajo : public PartesTrabajoTest
{
};

// Operator, date and time to the second tell parts apart, so 08:00:00 and 08:00:01 live side by
// side while 08:00:00.400 falls on the first. The duplicate is caught both when the Hora column is
// left and at the save.
TEST_P(PartesTrabajo, TwoPartsOneSecondApartAndTheSameSecondRefused)
{
    QVariantMap a = Fila(1, 8), b = Fila(1, 8);
    b["Hora"] = Hora(8, 0, 1);
    EXPECT_TRUE(S().Grabar(a, std::nullopt));
    EXPECT_EQ(S().SalirColumna(b, "Hora", {}, true), TSalidaColumna::Aceptada);
    EXPECT_TRUE(S().Grabar(b, std::nullopt));
    QVariantMap c = Fila(1, 8);
    // A time typed with milliseconds is the same second.
    c["Hora"] = QDateTime(FechaVacia().date(), QTime(8, 0, 0, 400));
    EXPECT_EQ(S().SalirColumna(c, "Hora", {}, true), TSalidaColumna::Rechazada);
    EXPECT_TRUE(Avisado("¡ Ya existe el registro !"));
    EXPECT_FALSE(S().Grabar(c, std::nullopt));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 2);
    // HoraParte drops the 400 ms and sets the time on the base date that Hora() uses, so the
    // result can be compared as a whole instant.
    EXPECT_EQ(TPartesTrabajo::HoraParte(QTime(8, 0, 0, 400)), Hora(8));
    EXPECT_EQ(TPartesTrabajo::FechaParte(QDate(2026, 3, 2)), Dia(2));
}

// The actual rate is quantity over time; the planned one is 1 over the planned time for Horas and
// the figure itself for P/Hora; the yield is their ratio as a percentage: 30 / 0.5 = 60, and 60 /
// 40 gives 150. A zero divisor gives 0, not infinity.
TEST_P(PartesTrabajo, RatesOfAPart)
{
    const struct {
        double prevista;
        const char* unidad;
        double cantidad, tiempo, phPrevista, phReal, rendimiento;
    } casos[] = {
        {0.5, "Horas", 0, 0, 2, 0, 0},       // 0.5 h a piece: 2 an hour
        {0, "Horas", 30, 0.5, 0, 60, 0},     // no planned time: nothing to compare with
        {40, "P/Hora", 30, 0.5, 40, 60, 150}, // 30 pieces in half an hour against 40 an hour
    };
    for (const auto& c : casos) {
        const auto r = TPartesTrabajo::Rendimiento(c.prevista, c.unidad, c.cantidad, c.tiempo);
        EXPECT_DOUBLE_EQ(r.PHoraPrevista, c.phPrevista);
        EXPECT_DOUBLE_EQ(r.PHoraReal, c.phReal);
        EXPECT_DOUBLE_EQ(r.Rendimiento, c.rendimiento);
    }
}

// For operation 10 the fills are what remains: 100 pieces less the 60 done leaves 40, and 2 h of
// set-up less 0.5 leaves 1.5. An unknown code rejects the column, whereas a closed order or an
// excess quantity only warns and is accepted.
TEST_P(PartesTrabajo, LeavingAColumn)
{
    // Operator 1 has done 60 of operation 10 with half an hour of set-up.
    P({.operario = 2, .hora = Hora(7), .secuencia = 10, .terminada = 60, .preparacion = 0.5});
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, Situacion) VALUES (2, 'P', 1, 'Cerrada')");
    // cambios is laid over the common row, campo is the column left, a null aviso means that no
    // message at all may appear, and esperado lists only the fields to compare. The excess case
    // adds 50 to the 60 already done: 110 against 100.
    const struct {
        const char* nombre;
        QVariantMap cambios;
        const char* campo;
        TSalidaColumna salida;
        const char* aviso;
        QVariantMap esperado;
    } casos[] = {
        {"empty operator", {{"CodigoOperario", QVariant()}}, "Fecha", TSalidaColumna::CancelarFila, nullptr, {}},
        {"operator 0",
         {{"CodigoOperario", 0}},
         "CodigoOperario",
         TSalidaColumna::Rechazada,
         "¡No puede introducir un Parte del Exterior!. Utilice la Introducción de Partes del Exterior.",
         {}},
        {"operator 10000", {{"CodigoOperario", 10000}}, "CodigoOperario", TSalidaColumna::Rechazada,
         "¡ El valor debe estar entre 1 y 9999 !", {}},
        {"unknown operator", {{"CodigoOperario", 5}}, "CodigoOperario", TSalidaColumna::Rechazada,
         "¡No existe el Operario!", {}},
        {"operator's rate", {}, "CodigoOperario", TSalidaColumna::Aceptada, nullptr, {{"TarifaOperario", 12}}},
        {"unknown order", {{"NumeroOrden", 9}}, "NumeroOrden", TSalidaColumna::Rechazada, "¡ No existe la Orden !", {}},
        {"closed order warned", {{"NumeroOrden", 2}}, "NumeroOrden", TSalidaColumna::Aceptada,
         "¡ La Orden está cerrada !", {}},
        {"external operation", {{"NumeroSecuencia", 20}}, "NumeroSecuencia", TSalidaColumna::Rechazada,
         "¡Esta operación es del exterior!", {}},
        {"unknown sequence", {{"NumeroSecuencia", 99}}, "NumeroSecuencia", TSalidaColumna::Rechazada,
         "¡ No existe la Secuencia !", {}},
        {"internal operation fills",
         {{"NumeroSecuencia", 10}, {"CodigoProceso", ""}},
         "NumeroSecuencia",
         TSalidaColumna::Aceptada,
         nullptr,
         {{"CodigoProceso", "C1"}, {"Tarifa", 30}, {"CantidadTerminada", 40}, {"TiempoPreparacion", 1.5},
          {"PiezasContables", "SI"}}},
        {"order needs a centre", {{"CodigoProceso", ""}}, "CodigoProceso", TSalidaColumna::Rechazada,
         "¡ No existe el Centro de Proceso !", {}},
        {"unknown centre", {{"CodigoProceso", "X"}}, "CodigoProceso", TSalidaColumna::Rechazada,
         "¡ No existe el Centro de Proceso !", {}},
        {"no order, no centre", {{"NumeroOrden", 0}, {"CodigoProceso", ""}}, "CodigoProceso",
         TSalidaColumna::Aceptada, nullptr, {}},
        {"centre takes the order's first operation there",
         {{"CodigoProceso", "C2"}, {"NumeroSecuencia", 0}},
         "CodigoProceso",
         TSalidaColumna::Aceptada,
         nullptr,
         {{"NumeroSecuencia", 30}, {"Tarifa", 20}}},
        {"unknown defect", {{"CodigoTipoDefectuosas", 9}}, "CodigoTipoDefectuosas", TSalidaColumna::Rechazada,
         "¡No existe el Tipo de Defectuosas!", {}},
        {"known defect", {{"CodigoTipoDefectuosas", 4}}, "CodigoTipoDefectuosas", TSalidaColumna::Aceptada, nullptr,
         {}},
        {"unknown incidence", {{"CodigoIncidencia", 8}}, "CodigoIncidencia", TSalidaColumna::Rechazada,
         "¡ No existe la Incidencia !", {}},
        {"known incidence", {{"CodigoIncidencia", 3}}, "CodigoIncidencia", TSalidaColumna::Aceptada, nullptr, {}},
        {"excess quantity warned", {{"NumeroSecuencia", 10}, {"CantidadTerminada", 50}}, "CantidadTerminada",
         TSalidaColumna::Aceptada, "¡La cantidad terminada en la operación supera a la cantidad a fabricar!", {}},
        {"start copied to the end", {}, "Fecha", TSalidaColumna::Aceptada, nullptr,
         {{"FechaFinal", Dia(2)}, {"HoraFinal", Hora(8)}}},
        {"grade 4", {{"GradoAvance", "4"}}, "GradoAvance", TSalidaColumna::Rechazada, nullptr, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sink.Clear();
        QVariantMap f = Fila(1, 8, 1, 0);
        for (auto it = c.cambios.cbegin(); it != c.cambios.cend(); ++it)
            f[it.key()] = it.value();
        // The third argument is the value the column had on entering; it is left empty here, so
        // what the row holds counts as newly typed.
        EXPECT_EQ(S().SalirColumna(f, c.campo, {}, true), c.salida);
        EXPECT_EQ(Avisos(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{});
        // Compared as text, because a number may be held as a double where the table has an int:
        // 12 and 12.0 both print as 12.
        for (auto it = c.esperado.cbegin(); it != c.esperado.cend(); ++it)
            EXPECT_EQ(f.value(it.key()).toString(), it.value().toString()) << qPrintable(it.key());
    }
}

// 120 done of 100 would leave -20, which is brought up to 0. With 3 h of set-up spent of the
// planned 2 there is nothing to propose, so that field is not written at all. The degree 3 only
// warns; the column is still accepted.
TEST_P(PartesTrabajo, RemainingQuantityNeverBelowZeroAndAFinishedOperationWarned)
{
    P({.operario = 2, .hora = Hora(7), .secuencia = 10, .terminada = 120, .preparacion = 3, .grado = "3"});
    QVariantMap f = Fila(1, 8, 1, 10);
    EXPECT_EQ(S().SalirColumna(f, "NumeroSecuencia", {}, true), TSalidaColumna::Aceptada);
    EXPECT_EQ(Avisos(), QStringList{"¡ El Grado de Avance de esta Operación es 3 !"});
    EXPECT_EQ(f.value("CantidadTerminada").toDouble(), 0);
    EXPECT_FALSE(f.contains("TiempoPreparacion")); // set-up already spent
}

TEST_P(PartesTrabajo, TheOperationsWarningIsShownWhenItIsChosen)
{
    Ejecutar("UPDATE OORDEN SET TextoAviso = 'Aviso por Defecto: usar gafas' WHERE NumeroSecuencia = 10");
    QStringList mostrados;
    S().MostrarAviso = [&](const QString& tipo, const QString& texto) { mostrados << tipo + "|" + texto; };
    QVariantMap f = Fila(1, 8, 1, 10);
    EXPECT_EQ(S().SalirColumna(f, "NumeroSecuencia", {}, true), TSalidaColumna::Aceptada);
    EXPECT_EQ(mostrados, QStringList{"Aviso por Defecto:|Aviso por Defecto: usar gafas"});
}

// A typed time becomes hours on leaving its column: 90 minutes give 1.5, sexagesimal 1.30 reads as
// 1 h 30 min and gives 1.5, 2.15 gives 2.25, and a decimal time stays as it is.
TEST_P(PartesTrabajo, TimesInTheEntryUnitConvertedOnce)
{
    const struct {
        const char* unidad;
        const char* campo;
        double tecleado, horas;
    } casos[] = {
        {"Minutos", "TiempoEjecucion", 90, 1.5},
        {"Sexagesimal", "TiempoEjecucion", 1.30, 1.5},
        {"Sexagesimal", "TiempoPreparacion", 2.15, 2.25},
        {"Decimal", "TiempoEjecucion", 1.3, 1.3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.unidad) + " " + c.campo);
        // The same service is used on each pass, so the unit has to be read at the time of the
        // call and not kept from construction.
        ParametroProduccion("UnidadMedidaTiempo", c.unidad);
        QVariantMap f = Fila(1, 8);
        f[c.campo] = c.tecleado;
        S().SalirColumna(f, c.campo, {}, true);
        EXPECT_NEAR(f.value(c.campo).toDouble(), c.horas, 1e-9);
        // Left again without a change: the hours stay hours.
        const QVariant alEntrar = f.value(c.campo);
        // The entering value equals the current one, which marks the column as untouched.
        // Converting again would turn 1.5, taken as minutes, into 0.025.
        S().SalirColumna(f, c.campo, alEntrar, true);
        EXPECT_NEAR(f.value(c.campo).toDouble(), c.horas, 1e-9);
    }
}

// The conversion has to come before the copy: TiempoOperario must receive 1.5 and not the typed
// 90. The operator's own rate comes with it, 15 for operator 2.
TEST_P(PartesTrabajo, OperatorTimeTakesTheConvertedHours)
{
    ParametroProduccion("UnidadMedidaTiempo", "Minutos");
    ParametroProduccion("AsignarTiempoOperarioAuto", "SI");
    QVariantMap f = Fila(2, 8);
    f["TiempoEjecucion"] = 90;
    S().SalirColumna(f, "TiempoEjecucion", {}, true);
    EXPECT_DOUBLE_EQ(f.value("TiempoOperario").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(f.value("TarifaOperario").toDouble(), 15);
    ParametroProduccion("AsignarTiempoOperarioAuto", "NO");
    QVariantMap g = Fila(2, 8);
    g["TiempoEjecucion"] = 90;
    S().SalirColumna(g, "TiempoEjecucion", {}, true);
    EXPECT_FALSE(g.contains("TiempoOperario"));
}

// Leaving HoraFinal asks the attendance service for the time between start and end, and its answer
// replaces even a typed execution time: 7 becomes 3.5. With no such service set, the 7 stays.
TEST_P(PartesTrabajo, EndTimeGivesTheCalendarTime)
{
    // ServicioPresencia() gives access to a shared object, so its callbacks are saved here and put
    // back after the last call; otherwise the lambda, which refers to a local string, would
    // outlive this test.
    const TServicioPresencia guardado = ServicioPresencia();
    QVariantMap f = Fila(1, 8);
    f["FechaFinal"] = Dia(2);
    f["HoraFinal"] = Hora(12);
    f["TiempoEjecucion"] = 7;
    ServicioPresencia() = {};
    S().SalirColumna(f, "HoraFinal", {}, true);
    EXPECT_DOUBLE_EQ(f.value("TiempoEjecucion").toDouble(), 7); // no attendance: as typed
    QString llamada;
    ServicioPresencia().CalculaTiempoSegunCalendario = [&](int o, const QDate& d, const QTime& h, const QDate& df,
                                                           const QTime& hf) {
        llamada = QString("%1 %2 %3 %4 %5")
                      .arg(o)
                      .arg(d.toString(Qt::ISODate), h.toString(), df.toString(Qt::ISODate), hf.toString());
        return 3.5;
    };
    S().SalirColumna(f, "HoraFinal", {}, true);
    ServicioPresencia() = guardado;
    EXPECT_DOUBLE_EQ(f.value("TiempoEjecucion").toDouble(), 3.5);
    EXPECT_EQ(llamada, "1 2026-03-02 08:00:00 2026-03-02 12:00:00");
}

// The save returns false without a message, before the posting is called or a row is written. An
// empty degree counts as outside the list just as 4 does.
TEST_P(PartesTrabajo, GradeOutsideItsListBlocksTheSaveSilently)
{
    for (const char* grado : {"4", ""}) {
        sink.Clear();
        QVariantMap f = Fila(1, 8);
        f["GradoAvance"] = grado;
        EXPECT_FALSE(S().Grabar(f, std::nullopt));
        EXPECT_TRUE(sink.Shown().isEmpty());
    }
    EXPECT_TRUE(fake.Llamadas.isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
}

// A new row starts with degree 2 and today's date, or the date given. A copy keeps the order,
// remarks and degree of its source but drops the operator and both movement numbers, even one held
// as text with a line end.
TEST_P(PartesTrabajo, DefaultsOfANewRow)
{
    Reloj::FijarHoy(QDate(2026, 3, 5));
    const QVariantMap n = S().FilaNueva();
    EXPECT_EQ(n.value("GradoAvance").toString(), "2");
    EXPECT_EQ(n.value("Fecha").toDateTime(), Dia(5));
    EXPECT_EQ(n.value("Hora").toDateTime().date(), FechaVacia().date());
    EXPECT_EQ(S().FilaNueva(QDate(2026, 3, 1)).value("Fecha").toDateTime(), Dia(1));
    QVariantMap origen = Fila(2, 8, 1, 10);
    origen["NumeroMovimientoEntrada"] = 7;
    origen["NumeroMovimientoSalida"] = "8\r\n";
    origen["Observaciones"] = "copia";
    origen["GradoAvance"] = "3";
    const QVariantMap d = S().FilaNueva({}, &origen);
    Reloj::FijarHoy({});
    EXPECT_FALSE(d.contains("CodigoOperario"));
    EXPECT_EQ(d.value("NumeroOrden").toInt(), 1);
    EXPECT_EQ(d.value("Observaciones").toString(), "copia");
    EXPECT_EQ(d.value("GradoAvance").toString(), "3");
    EXPECT_EQ(d.value("NumeroMovimientoEntrada").toInt(), 0);
    EXPECT_EQ(d.value("NumeroMovimientoSalida").toString(), "");
}

// The unposting must find the row as it was posted, and the posting must find it as newly written.
// The log shows it: at "D" the remarks are still empty, at "A" they read nuevo and the movement
// number is already 0. TMirada logs what it reads before the base class logs the key, hence two
// entries for each call.
TEST_P(PartesTrabajo, AnEditIsUnpostedWrittenAndPostedInThatOrder)
{
    QVariantMap f = Fila(1, 8);
    ASSERT_TRUE(S().Grabar(f, std::nullopt));
    EXPECT_EQ(fake.Llamadas, QStringList{"A1@08:00:00"});
    fake.Llamadas.clear();
    // Plays the part of an earlier posting, since the fake stores no movement number. The row in
    // hand carries the same 5, so the 0 seen later can only come from the save.
    Ejecutar("UPDATE PARTE SET NumeroMovimientoEntrada = 5");
    f["Observaciones"] = "nuevo";
    f["NumeroMovimientoEntrada"] = 5;
    // What the database holds at each call shows the order.
    struct TMirada : TPosteoGrabado {
        std::function<QString(const char*)> leer;
        bool Actualizar(const TClaveParte& c) override
        {
            Llamadas << "A" + leer("SELECT Observaciones FROM PARTE") +
                            leer("SELECT NumeroMovimientoEntrada FROM PARTE");
            return TPosteoGrabado::Actualizar(c);
        }
        bool Desactualizar(const TClaveParte& c) override
        {
            Llamadas << "D" + leer("SELECT Observaciones FROM PARTE");
            return TPosteoGrabado::Desactualizar(c);
        }
    } mirada;
    mirada.leer = [this](const char* sql) { return Leer(QString::fromLatin1(sql)).toString(); };
    // A service of its own, because S() is tied to the other fake. Declared after mirada, it is
    // destroyed first, so its pointer stays valid.
    TPartesTrabajo s(sesion->Database, *produccion, &mirada);
    ASSERT_TRUE(s.Grabar(f, TPartesTrabajo::Clave(f)));
    EXPECT_EQ(mirada.Llamadas, (QStringList{"D", "D1@08:00:00", "Anuevo0", "A1@08:00:00"}));
}

// An edit has already unposted the old movement and voucher when the new movement fails to insert,
// so only undoing the whole save can bring back the earlier state. The two snapshots must
// therefore be equal.
TEST_P(PartesTrabajo, ARefusedPostingLeavesThePartAndItsMovementsAsBefore)
{
    // The last operation of its component enters its pieces: a movement and a voucher.
    QVariantMap f = Fila(1, 8, 1, 30);
    f["CodigoProceso"] = "C2";
    f["CantidadTerminada"] = 5;
    ASSERT_TRUE(S(true).Grabar(f, std::nullopt));
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toInt(), 1);
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 1);
    const QString antes = Foto();
    Averia("MOVIMTO", "INSERT");
    sink.Clear();
    f["CantidadTerminada"] = 8;
    EXPECT_FALSE(S(true).Grabar(f, TPartesTrabajo::Clave(f)));
    EXPECT_TRUE(Avisado("¡No ha sido posible grabar el registro!"));
    EXPECT_EQ(Foto(), antes);
    // A new part refused leaves no row.
    QVariantMap g = Fila(2, 9, 1, 30);
    g["CodigoProceso"] = "C2";
    g["CantidadTerminada"] = 1;
    EXPECT_FALSE(S(true).Grabar(g, std::nullopt));
    QuitarAveria("MOVIMTO", "INSERT");
    EXPECT_EQ(Foto(), antes);
    // The fake's refusal of an unposting refuses the edit too.
    fake.FallarDesactualizar = true;
    // S() without true swaps the real posting for the fake, whose Desactualizar now returns false:
    // that answer must stop the edit just as a thrown error does.
    EXPECT_FALSE(S().Grabar(f, TPartesTrabajo::Clave(f)));
    EXPECT_EQ(Foto(), antes);
}

// The mark Sig:3 on operation 10 makes saving its part write a second one for the operation that
// follows. Deleting asks first: NO leaves both parts, SI removes both and their vouchers.
TEST_P(PartesTrabajo, DeletingASig3PartAsksAndTakesItsFollowOn)
{
    Ejecutar("UPDATE OORDEN SET OperacionPERT = 'Sig:3' WHERE NumeroSecuencia = 10");
    QVariantMap f = Fila(1, 8, 1, 10);
    f["CantidadTerminada"] = 5;
    ASSERT_TRUE(S(true).Grabar(f, std::nullopt));
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 2); // with the external operation's part
    const QString pregunta = "Este parte está relacionado con otro que se corresponde con la operación siguiente, el "
                             "cual también será eliminado. ¿Está seguro de querer continuar?";
    sink.Script({"NO"});
    EXPECT_FALSE(S(true).Eliminar(TPartesTrabajo::Clave(f)));
    EXPECT_TRUE(Avisado(pregunta));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 2);
    sink.Script({"SI"});
    EXPECT_TRUE(S(true).Eliminar(TPartesTrabajo::Clave(f)));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 0);
}

// A part tied to an inspection report is refused before the unposting, so the fake records
// nothing. The second argument of Eliminar silences the message but not the refusal.
TEST_P(PartesTrabajo, PartsOfAnInspectionReportStay)
{
    const auto k = P({.informe = 7});
    EXPECT_FALSE(S().Eliminar(k));
    EXPECT_EQ(Avisos(), QStringList{"¡ Previamente debe dar de baja el informe de inspección !"});
    sink.Clear();
    EXPECT_FALSE(S().Eliminar(k, true));
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_TRUE(fake.Llamadas.isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 1);
    QVariantMap f = Fila(1, 8);
    f["NumeroInformeInspeccion"] = 7;
    // Observaciones is no key field, so its refusal comes from the report; Hora brings the message
    // about the key.
    EXPECT_FALSE(TPartesTrabajo::PuedeEditar(f, "Observaciones"));
    EXPECT_FALSE(TPartesTrabajo::PuedeEditar(f, "Hora"));
    EXPECT_TRUE(Avisado("¡ Previamente debe modificar el informe de inspección !"));
    EXPECT_TRUE(Avisado("¡ No se puede modificar la clave del registro !"));
}

// The unposting comes first. With the parameter at SI, the entries of the order and component are
// then re-valued (R1/P), followed by the later ones, counted from the deleted part's own time
// (RP1@09:00:00).
TEST_P(PartesTrabajo, DeletionRevaluesTheOrderWhenAsked)
{
    for (const char* recalculo : {"NO", "SI"}) {
        SCOPED_TRACE(recalculo);
        ParametroProduccion("RecalculoCosteAutomatico", recalculo);
        fake.Llamadas.clear();
        Ejecutar("UPDATE PARTE SET CodigoComponente = 'P'");
        const auto k = P({.operario = 2, .hora = Hora(9)});
        Ejecutar("UPDATE PARTE SET CodigoComponente = 'P'");
        EXPECT_TRUE(S().Eliminar(k));
        EXPECT_EQ(fake.Llamadas, QString(recalculo) == "SI"
                                     ? (QStringList{"D2@09:00:00", "R1/P", "RP1@09:00:00"})
                                     : QStringList{"D2@09:00:00"});
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
    }
}

// A deleted part takes the rows that hang on its key (here its analysis groups) with it; the
// other parts keep theirs.
TEST_P(PartesTrabajo, DeletionTakesTheAssociatedRowsOfThePart)
{
    ModuloDatos = modulo.get();
    Tabla("GRANTAB");
    const auto k = P({.operario = 2, .hora = Hora(9, 5, 7)});
    const auto otra = P({.operario = 2, .hora = Hora(9, 5, 8)});
    // The text key is operator, date, time to the second and a closing 0, joined by bars. The rows
    // in GRANTAB are found by this exact text, so a change of format would cut them off from their
    // parts.
    EXPECT_EQ(TPartesTrabajo::TextoClave(k), "2|" + k.Fecha.date().toString("dd/MM/yyyy") + "|09:05:07|0");
    for (const auto& c : {k, otra})
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('PARTE', ?, 'G1')",
                 {TPartesTrabajo::TextoClave(c)});
    EXPECT_TRUE(S().Eliminar(k));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM GRANTAB WHERE ClaveTabla = ?", {TPartesTrabajo::TextoClave(k)}).toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM GRANTAB WHERE ClaveTabla = ?", {TPartesTrabajo::TextoClave(otra)}).toInt(), 1);
}

// The rows come by date, operator and time, or with PorOrden by order, date and time. So 1/5@10,
// from 1 March, leads both full lists, while 2/5@7 is last in the first and second in the other.
// The part of operator 0 is stored but appears in no list.
TEST_P(PartesTrabajo, SelectionIsBoundAndShowsOnlyPartsWithAnOperator)
{
    Orden(5);
    Orden(6);
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, Descripcion, TiempoEjecucionPrev, "
             "UnidadTiempo) VALUES (5, 10, 'P', 'Torneado', 40, 'P/Hora')");
    P({.operario = 2, .hora = Hora(7), .orden = 5, .terminada = 30, .ejecucion = 0.5});
    P({.operario = 1, .hora = Hora(9), .orden = 5, .incidencia = 3});
    P({.operario = 1, .fecha = Dia(1), .hora = Hora(10), .orden = 5});
    P({.operario = 0, .hora = Hora(6), .orden = 5});
    P({.operario = 1, .hora = Hora(8), .orden = 6, .secuencia = 0});
    const auto leer = [&](const TFiltroPartes& f) {
        QStringList t;
        for (const QVariantMap& r : S().Leer(f, 0, 200))
            t << QString("%1/%2@%3")
                     .arg(r.value("CodigoOperario").toInt())
                     .arg(r.value("NumeroOrden").toInt())
                     .arg(SqlDateTimeArgument(r.value("Hora")).time().hour());
        return t.join(' ');
    };
    TFiltroPartes orden5;
    orden5.Orden = 5;
    EXPECT_TRUE(TPartesTrabajo::Sentencia(orden5, 0, 200).Sql.contains("(NumeroOrden = ?) AND (CodigoOperario > 0)"));
    EXPECT_EQ(leer(orden5), "1/5@10 1/5@9 2/5@7");
    TFiltroPartes todos;
    // Operator 0 here means no filter by operator, not the parts of operator 0.
    todos.Operario = 0;
    EXPECT_EQ(leer(todos), "1/5@10 1/6@8 1/5@9 2/5@7");
    TFiltroPartes dia;
    dia.Operario = 1;
    dia.Fecha = QDate(2026, 3, 2);
    EXPECT_EQ(leer(dia), "1/6@8 1/5@9");
    TFiltroPartes porOrden;
    porOrden.PorOrden = true;
    EXPECT_EQ(leer(porOrden), "1/5@10 2/5@7 1/5@9 1/6@8");
    // The preselection's values stay values, quotes and ";" included.
    TFiltroPartes raro;
    raro.Preseleccion = "CodigoProceso = ?";
    // Pasted into the SQL, this text would end the string and start another statement; bound, it
    // is only a centre code that no part has.
    raro.ValoresPreseleccion = {"x'; DELETE FROM PARTE; --"};
    bool ok = false;
    EXPECT_TRUE(S().Leer(raro, 0, 200, &ok).isEmpty());
    // An empty list alone could also mean a failed statement; ok tells the two apart.
    EXPECT_TRUE(ok);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 5);
    // Names, article and rates come with the rows.
    const QList<QVariantMap> filas = S().Leer(orden5, 0, 200);
    ASSERT_EQ(filas.size(), 3);
    const QVariantMap& luis = filas[2];
    EXPECT_EQ(luis.value("NombreOperario").toString(), "Luis");
    EXPECT_EQ(luis.value("DescripcionProceso").toString(), "C1");
    EXPECT_EQ(luis.value("CodigoArticulo").toString(), "P");
    EXPECT_EQ(luis.value("DescripcionOperacion").toString(), "Torneado");
    EXPECT_DOUBLE_EQ(luis.value("PHoraPrevista").toDouble(), 40);
    EXPECT_DOUBLE_EQ(luis.value("Rendimiento").toDouble(), 150);
    EXPECT_EQ(filas[1].value("DescripcionIncidencia").toString(), "Averia");
    TFiltroPartes orden6;
    orden6.Orden = 6;
    EXPECT_EQ(S().Leer(orden6, 0, 200).value(0).value("CodigoArticulo").toString(), "P"); // the order's article
}

// Names and rates must come in the same statement as the rows; a lookup for each row would make
// the count grow with the window.
TEST_P(PartesTrabajo, AWindowOfRowsIsOneStatement)
{
    for (int i = 0; i < 250; ++i)
        P({.operario = 1 + i % 2, .hora = Hora(6, i / 60, i % 60), .orden = 1});
    TFiltroPartes f;
    for (int desde : {0, 200}) {
        const qint64 antes = Empresa().StatementCount();
        EXPECT_EQ(S().Leer(f, desde, 200).size(), desde ? 50 : 200);
        EXPECT_EQ(Empresa().StatementCount() - antes, 1);
    }
}

// Fecha and Hora belong to the key, so the part is unposted, updated and posted again, and its
// movement and voucher follow to the new day. The end stays at 2 March 12:00 although the start
// moves to 3 March 09:00.
TEST_P(PartesTrabajo, DateChangeMovesThePostingAndKeepsTheEnd)
{
    QVariantMap f = Fila(1, 8, 1, 30);
    f["CodigoProceso"] = "C2";
    f["CantidadTerminada"] = 5;
    f["FechaFinal"] = Dia(2);
    f["HoraFinal"] = Hora(12);
    ASSERT_TRUE(S(true).Grabar(f, std::nullopt));
    const TClaveParte k = TPartesTrabajo::Clave(f);
    // Another part of the operator holds 3/3 at 10:00.
    P({.operario = 1, .fecha = Dia(3), .hora = Hora(10), .orden = 0, .secuencia = 0});
    const QString antes = Foto();
    EXPECT_FALSE(S(true).CambiarFecha(k, QDate(2026, 3, 3), QTime(10, 0)));
    EXPECT_TRUE(Avisado("¡Ya existe parte de trabajo para esa Fecha/Hora!"));
    EXPECT_EQ(Foto(), antes);
    // A fault at the unposting, the update or the posting leaves everything.
    const struct {
        const char* tabla;
        const char* evento;
    } averias[] = {{"BONO", "DELETE"}, {"PARTE", "UPDATE"}, {"MOVIMTO", "INSERT"}};
    for (const auto& a : averias) {
        SCOPED_TRACE(a.tabla);
        sink.Clear();
        Averia(a.tabla, a.evento);
        EXPECT_FALSE(S(true).CambiarFecha(k, QDate(2026, 3, 3), QTime(9, 0)));
        QuitarAveria(a.tabla, a.evento);
        EXPECT_TRUE(Avisado("¡No ha sido posible grabar el registro!"));
        EXPECT_EQ(Foto(), antes);
    }
    ASSERT_TRUE(S(true).CambiarFecha(k, QDate(2026, 3, 3), QTime(9, 0)));
    const QVariantList nueva{1, Dia(3), Hora(9)};
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND FechaFinal = ? "
                   "AND HoraFinal = ?",
                   {1, Dia(3), Hora(9), Dia(2), Hora(12)})
                  .toInt(),
              1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ?", nueva).toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EOF' AND Fecha = ?", {Dia(3)}).toInt(), 1);
    // Without the filter the count is still 1, so the movement of the old date is gone and not
    // just joined by a new one.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(PartesTrabajo);

} // namespace
