// The time distribution of a team on both engines: the grid's headers from the typed lists,
// the parts written (quantity on the first operator, starts one second apart for one operator,
// the degree), and every failure keeping nothing.
#include "production/masters/PartesTrabajoFixture.h"

#include "production/masters/RepartoTiempos.h"

namespace
{

// Follows a team's times from typed text to written parts: the lists of operators and operations
// become headers, Rejilla lays them out as a grid, Datos fills in the times, and Grabar turns each
// pair of operation and operator into one part and posts it through the fake. Row 0 and column 0
// hold the headers, column 1 the machine time. A save either goes through whole and moves the
// start in the data on, or leaves neither parts nor a changed start.
class Reparto : public PartesTrabajoTest
{
protected:
    TRepartoTiempos T() { return TRepartoTiempos(sesion->Database, *produccion, &fake); }
    // The grid of the lists with the times given row by row (machine time first).
    TDatosReparto Datos(const QString& operarios, const QString& operaciones, const QList<QStringList>& tiempos,
                        const QString& cantidad = "10")
    {
        TRepartoTiempos t = T();
        TDatosReparto d;
        d.Fecha = "02/03/2026";
        d.Hora = "08:00:00";
        d.Cantidad = cantidad;
        d.Celdas = TRepartoTiempos::Rejilla(t.CabecerasOperarios(operarios), t.CabecerasOperaciones(operaciones));
        // The shift by one skips the headers. Rows of times beyond the grid are dropped, so a case
        // with one operation may still pass two; columns are not limited, so a row may hold at
        // most the machine time and one time per operator.
        for (int i = 0; i < tiempos.size() && i + 1 < d.Celdas.size(); ++i)
            for (int j = 0; j < tiempos[i].size(); ++j)
                d.Celdas[i + 1][j + 1] = tiempos[i][j];
        return d;
    }
};

// An empty item ends the list: a trailing comma does no harm, but 1,,2 yields only operator 1. An
// unknown code keeps its place under a substitute name and is reported, and the items after it are
// still read.
TEST_P(Reparto, HeadersFromTheLists)
{
    const struct {
        const char* operarios;
        const char* operaciones;
        QStringList cabOperarios, cabOperaciones, avisos;
    } casos[] = {
        {"1,99", "1/10,", {"1-Ana", "99-Indefinido"}, {"1/10-"}, {"¡No existe el operario 99!"}},
        {"1,,2", "1/10,1/30,", {"1-Ana"}, {"1/10-", "1/30-"}, {}},
        {"2", "1/10,5/20,1/30", {"2-Luis"}, {"1/10-", "5/20-Indefinida", "1/30-"}, {"¡No existe la operación 5/20!"}},
    };
    for (const auto& c : casos) {
        sink.Clear();
        TRepartoTiempos t = T();
        EXPECT_EQ(t.CabecerasOperarios(c.operarios), c.cabOperarios) << c.operarios;
        EXPECT_EQ(t.CabecerasOperaciones(c.operaciones), c.cabOperaciones) << c.operaciones;
        EXPECT_EQ(Avisos(), c.avisos) << c.operarios;
    }
    const QVector<QStringList> g = TRepartoTiempos::Rejilla({"1-Ana", "2-Luis"}, {"1/10-"});
    EXPECT_EQ(g[0], (QStringList{"", "TM", "1-Ana", "2-Luis"}));
    EXPECT_EQ(g[1], (QStringList{"1/10-", "", "", ""}));
}

// The quantity is shared among the operations in whole pieces, the last taking the remainder: 10
// over three gives 3, 3 and 4. Quantity and machine time go to the first operator only, so they
// are not counted twice. 1,5 is read with a decimal comma, and a blank time still writes a part,
// with 0.
TEST_P(Reparto, PartsOfTheTeamWrittenAndPosted)
{
    TDatosReparto d = Datos("1,2", "1/10,1/30,1/10", {{"1,5", "1", "0,5"}, {"2", "1", "1"}, {"", "0,25", ""}});
    ASSERT_TRUE(T().Grabar(d));
    EXPECT_EQ(Filas("SELECT CodigoOperario, NumeroSecuencia, CantidadTerminada, TiempoEjecucion, TiempoOperario, "
                    "TarifaOperario, GradoAvance, PiezasContables, NumeroParte, CodigoProceso FROM PARTE ORDER BY "
                    "Hora, CodigoOperario"),
              "1,10,3,1.5,1,12,2,SI,0,C1;2,10,0,0,0.5,15,2,SI,0,C1;"
              "1,30,3,2,1,12,2,SI,0,C2;2,30,0,0,1,15,2,SI,0,C2;"
              "1,10,4,0,0.25,12,2,SI,0,C1;2,10,0,0,0,15,2,SI,0,C1");
    // One operator's operations start one second apart; the edits take the last start.
    EXPECT_EQ(Filas("SELECT DISTINCT Hora FROM PARTE ORDER BY Hora").count(';'), 2);
    const TSqlResult h = Empresa().Execute("SELECT Hora FROM PARTE WHERE CodigoOperario = 1 ORDER BY Hora");
    ASSERT_EQ(h.rows.size(), 3);
    EXPECT_EQ(h.rows[0][0].toDateTime().time(), QTime(8, 0, 0));
    EXPECT_EQ(h.rows[1][0].toDateTime().time(), QTime(8, 0, 1));
    EXPECT_EQ(h.rows[2][0].toDateTime().time(), QTime(8, 0, 2));
    // The data now hold the last start used: 08:00:00 plus two seconds for three operations.
    EXPECT_EQ(d.Hora, "08:00:02");
    EXPECT_EQ(fake.Llamadas.size(), 6);
    EXPECT_EQ(fake.Llamadas.first(), "A1@08:00:00");
}

TEST_P(Reparto, FinishedOperationsGetDegreeThree)
{
    TDatosReparto d = Datos("1", "1/10,1/30", {{"1", "1"}, {"1", "1"}});
    d.OperacionesTerminadas = true;
    ASSERT_TRUE(T().Grabar(d));
    EXPECT_EQ(Filas("SELECT DISTINCT GradoAvance FROM PARTE"), "3");
    EXPECT_EQ(Filas("SELECT CantidadTerminada FROM PARTE ORDER BY Hora"), "5;5");
}

TEST_P(Reparto, AnyFailureKeepsNothing)
{
    const QString mensaje = "¡Imposible generar los partes de trabajo!. Motivo: ";
    const struct {
        const char* operarios;
        const char* operaciones;
        bool fallaPosteo;
        QString motivo;
    } casos[] = {
        {"1,2", "1/10,5/20", false, "No existe la OF/Secuencia 5/20"},
        {"1,99", "1/10", false, "No existe la Operario 99"},
        {"1,2", "1/10,1/30", true, "No ha sido posible actualizar el parte de trabajo"},
    };
    for (const auto& c : casos) {
        TDatosReparto d = Datos(c.operarios, c.operaciones, {{"1", "1", "1"}, {"1", "1", "1"}});
        // Datos has already warned about the unknown codes while building the headers; only the
        // messages of Grabar are to be compared.
        sink.Clear();
        fake.FallarActualizar = c.fallaPosteo;
        // The first operator and operation are valid in each case, so parts may already be written
        // when the fault is met; the count of 0 shows that none of them stays.
        EXPECT_FALSE(T().Grabar(d)) << c.operaciones;
        EXPECT_EQ(Avisos(), QStringList{mensaje + c.motivo}) << c.operaciones;
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0) << c.operaciones;
        EXPECT_EQ(d.Hora, "08:00:00");
    }
    fake.FallarActualizar = false;
    // Wrong date, time or quantity: the check's warning, nothing written.
    for (const auto& [campo, valor, aviso] :
         {std::tuple{"Fecha", "31/02/2026", "¡La fecha de Fecha es incorrecta! Repita por favor."},
          std::tuple{"Hora", "25:00:00", "¡La hora de Hora es incorrecta! Repita por favor."},
          std::tuple{"Cantidad", "1,5", "¡El valor de Cantidad es incorrecto! Repita por favor."}}) {
        TDatosReparto d = Datos("1", "1/10", {{"1", "1"}});
        (QString(campo) == "Fecha" ? d.Fecha : QString(campo) == "Hora" ? d.Hora : d.Cantidad) = valor;
        sink.Clear();
        EXPECT_FALSE(T().Grabar(d));
        EXPECT_EQ(Avisos(), QStringList{QString(aviso)});
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
}

INSTANTIATE_FOR_ENGINES(Reparto);

} // namespace
