// The attendance module itself: its time conversions, the parameters a company without a
// parameters row works with, the companion that answers nothing, and the registration that
// creates both modules for a company and installs the answers production asks for.
#include "PresenciaFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "production/attendance/RegistroModuloPresencia.h"
#include "production/attendance/TMDPresenciaExt.h"
#include "production/core/ServicioPresencia.h"

namespace
{

// Hours and the two pairs of decimals convert apart. In 8.1667 the 16 gives 9.6, cut to 9 minutes,
// and the 67 gives 40.2, cut to 40 seconds, where plain arithmetic would give 08:10:00.
TEST(ConversionesPresencia, DecimalHoursToTimesOfDay)
{
    const struct
    {
        double horas;
        const char* hora; // "" for 0, the empty date
    } casos[] = {
        {7.5, "07:30:00"},  {7.25, "07:15:00"}, {0, ""},
        // Hundredths of an hour are read as minutes x 0.6, truncated: 8.1667 h is 08:09:40.
        {8.1667, "08:09:40"}, {23.9999, "23:59:59"},
        // An hour that cannot be encoded gives 0.
        {24, ""}, {25.5, ""}, {-1, ""},
    };
    for (const auto& c : casos) {
        const QDateTime t = TMDPresencia::DecimalAHora(c.horas);
        // The empty date comes back in every case, refused hours included, so a caller cannot tell
        // 24 or -1 from a real 0 by looking at the result.
        EXPECT_EQ(t.date(), QDate(1899, 12, 30)) << c.horas;
        EXPECT_EQ(t.time().toString(QStringLiteral("HH:mm:ss")),
                  *c.hora ? QString::fromLatin1(c.hora) : QStringLiteral("00:00:00"))
            << c.horas;
    }
}

TEST(ConversionesPresencia, TimesOfDayToDecimalHours)
{
    const QDate vacia(1899, 12, 30);
    // 15 min 36 s are 936 seconds, and 936 / 3600 = 0.26. The next case adds 900 ms and expects
    // the same figure: milliseconds are dropped, not rounded up to a second.
    EXPECT_NEAR(TMDPresencia::HorasDecimales(QDateTime(vacia, QTime(8, 15, 36))), 8.26, 1e-12);
    EXPECT_NEAR(TMDPresencia::HorasDecimales(QDateTime(vacia, QTime(8, 15, 36, 900))), 8.26, 1e-12);
    // The divisor is 3600.0 because 3599 / 3600 between integers would be 0 and the expected value
    // would fall to 23.
    EXPECT_NEAR(TMDPresencia::HorasDecimales(QDateTime(vacia, QTime(23, 59, 59))), 23 + 3599 / 3600.0, 1e-12);
    EXPECT_EQ(TMDPresencia::HorasDecimales(QDateTime(vacia, QTime(0, 0))), 0);
}

TEST(ConversionesPresencia, NoMethodIsRedirected)
{
    // The second name is one the service really answers, and it still gives false, as do an empty
    // name and a lone colon.
    for (const char* metodo : {"TraspasarMarcajeAProduccion", "CalculaTiempoSegunCalendario", "", ":"})
        EXPECT_FALSE(TMDPresencia::MetodoExtImplementado(QString::fromLatin1(metodo))) << metodo;
}

// Adds nothing to the fixture; its own name lets these tests be instantiated over the engines as a
// separate suite.
class ModuloPresencia : public PresenciaTest
{
};

TEST_P(ModuloPresencia, EmptyParametersGiveTheDefaults)
{
    // Proves that the row is really missing, so the values below are the module's own defaults and
    // not columns of a stored row.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARAPRES").toInt(), 0);
    const TParametrosPresencia& p = presencia->Parametros();
    EXPECT_EQ(p.NombrePuerto(), QStringLiteral("COM1"));
    EXPECT_EQ(p.Baudios(), 9600);
    EXPECT_EQ(p.ParidadLinea(), TParametrosPresencia::TParidad::Ninguna);
    EXPECT_EQ(p.BitsParada(), 1);
    EXPECT_EQ(p.BitsDeDatos(), 8);
    const QDate hoy(2026, 3, 5);
    // With no horizon stored, both ends of the reading window fall on the day passed in.
    EXPECT_EQ(p.DesdeVentanaLectura(hoy), hoy);
    EXPECT_EQ(p.HastaVentanaLectura(hoy), hoy);
    EXPECT_FALSE(p.PruebaCopias());
    EXPECT_TRUE(p.AjustarAHorario());
    EXPECT_FALSE(p.ImputarNocturnasAlDiaSalida());
    EXPECT_EQ(p.ToleranciaHorarioEntrada, 0);
    EXPECT_FALSE(presencia->ControlComunicacionesConfigurado);
    EXPECT_FALSE(presencia->CalculoInicializado);
    // Nothing is written for the missing row.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARAPRES").toInt(), 0);
}

TEST_P(ModuloPresencia, StoredParametersAreRead)
{
    // The values differ from the defaults of the test above, so a column that was not read would
    // show. The row is written behind the module's back and counts only after LeerParametros.
    Ejecutar("INSERT INTO PARAPRES (IdRegistro, Puerto, Velocidad, Paridad, BitsStop, BitsDatos, DiasHorizonte, "
             "DiasHorizonteHasta, DepurarMarcajes, AjusteTiempoAHorario, ImputarNocturnasDiaSalida, "
             "ToleranciaHorarioEntrada) VALUES (1, 3, 19200, 'Par', 2, 7, 5, 1, 30, 'NO', 'SI', 0.25)");
    ASSERT_TRUE(presencia->LeerParametros());
    const TParametrosPresencia& p = presencia->Parametros();
    EXPECT_EQ(p.NombrePuerto(), QStringLiteral("COM3"));
    EXPECT_EQ(p.Baudios(), 19200);
    EXPECT_EQ(p.ParidadLinea(), TParametrosPresencia::TParidad::Par);
    EXPECT_EQ(p.BitsParada(), 2);
    EXPECT_EQ(p.BitsDeDatos(), 7);
    // The horizons are days counted back from the date given: 10 March less 5 is the 5th, and less
    // 1 is the 9th.
    EXPECT_EQ(p.DesdeVentanaLectura(QDate(2026, 3, 10)), QDate(2026, 3, 5));
    EXPECT_EQ(p.HastaVentanaLectura(QDate(2026, 3, 10)), QDate(2026, 3, 9));
    EXPECT_TRUE(p.PruebaCopias());
    EXPECT_FALSE(p.AjustarAHorario());
    EXPECT_TRUE(p.ImputarNocturnasAlDiaSalida());
    EXPECT_EQ(p.ToleranciaHorarioEntrada, 0.25);
    // Any other parity text is odd.
    Parametro("Paridad", "Impar");
    EXPECT_EQ(presencia->Parametros().ParidadLinea(), TParametrosPresencia::TParidad::Impar);
}

TEST_P(ModuloPresencia, RegistrationCreatesBothModulesAndInstallsTheAnswers)
{
    // The service is shared by the whole process, so its answers are kept here and put back at the
    // end for the tests that follow.
    const TServicioPresencia guardado = ServicioPresencia();
    ServicioPresencia() = {};
    // Unset: a span counts nothing and a day has no schedule, the band times kept.
    TDatosHorario datos;
    // Values unlike the expected ones are set first, so that a cleared field can be told from one
    // left alone: 9 goes to 0, true to false, and 07:00 stays.
    datos.HoraInicio1 = QTime(7, 0);
    datos.NumeroHorario = 9;
    datos.EsNocturno = true;
    CalcularDatosHorario(1, Dia(1), datos);
    EXPECT_EQ(datos.NumeroHorario, 0);
    EXPECT_FALSE(datos.EsNocturno);
    EXPECT_EQ(datos.HoraInicio1, QTime(7, 0));
    EXPECT_EQ(CalculaTiempoSegunCalendario(1, Dia(1), H("08:00"), Dia(1), H("10:00")), 0);

    RegistrarModuloPresencia();
    auto& registro = TRegistroModulos::Instance();
    const QStringList modulos = registro.Modulos(TMomentoModulo::ConLosDemas);
    ASSERT_TRUE(modulos.contains(QStringLiteral("TMDPresencia")));
    // The companion has to come directly after its module in the list, not merely somewhere in it.
    EXPECT_EQ(modulos.indexOf(QStringLiteral("TMDPresenciaExt")), modulos.indexOf(QStringLiteral("TMDPresencia")) + 1);
    ASSERT_TRUE(ServicioPresencia().CalculaTiempoSegunCalendario);
    ASSERT_TRUE(ServicioPresencia().CalcularDatosHorario);

    // The company's modules, as the main window creates them.
    std::unique_ptr<QObject> modulo(registro.CrearModulo(QStringLiteral("TMDPresencia")));
    std::unique_ptr<QObject> ext(registro.CrearModulo(QStringLiteral("TMDPresenciaExt")));
    ASSERT_TRUE(qobject_cast<TMDPresencia*>(modulo.get()));
    ASSERT_TRUE(qobject_cast<TMDPresenciaExt*>(ext.get()));
    // There is nothing to compare: the call only has to return with an empty third argument.
    qobject_cast<TMDPresenciaExt*>(ext.get())->TraspasarMarcajeAProduccion(1, 2, {});
    // The registry slot gets a plain pointer, while the unique_ptr above keeps the ownership.
    registro.Instancia(QStringLiteral("TMDPresencia")) = modulo.get();

    Horario({});
    Operario(1, 1);
    Calendario(1, 1, 1, 1);
    Marcaje(1, 1, 1, "08:00", "Entrada", 1);
    // The span lasts 11.5 hours, but only the part inside the bands counts: 08:00-13:00 gives 5
    // and 15:00-18:00 gives 3.
    EXPECT_EQ(CalculaTiempoSegunCalendario(1, Dia(1), H("07:30"), Dia(1), H("19:00")), 8.0);
    CalcularDatosHorario(1, Dia(1), datos);
    EXPECT_EQ(datos.NumeroHorario, 1);
    EXPECT_EQ(datos.HoraFinal2, QTime(18, 0));

    // The slot is emptied before modulo is destroyed at the end of the scope; otherwise the
    // registry would keep a dangling pointer.
    registro.Instancia(QStringLiteral("TMDPresencia")) = nullptr;
    ServicioPresencia() = guardado;
}

// A TEST_P body does not run until its suite is instantiated; this runs the three tests above once
// per engine.
INSTANTIATE_FOR_ENGINES(ModuloPresencia);

} // namespace
