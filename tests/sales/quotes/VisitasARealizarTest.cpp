// The customers due for a visit, on both engines: those whose next visit falls within the dates
// (a planned date today or later kept, the Sunday of the week for a customer with no visits,
// frequency or days), in code order, with the address joined as printed; a customer without
// agent is never selected. The visit days of a table of customers checked against the same rule
// written with Python's datetime.
#include "OfertasFixture.h"

#include "sales/quotes/VisitasARealizar.h"
#include "support/HerramientasExternas.h"

namespace
{
const QDate kHoyVisitasARealizar(2024, 1, 10); // a Wednesday
}

class VisitasARealizarTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("VISITA");
        const QVariant sinFecha(QMetaType::fromType<QDateTime>());
        Cliente(1, 1, QDateTime(kHoyVisitasARealizar, QTime(0, 0)), "7", "L", "555 01 01", "08001");
        Cliente(2, 1, QDateTime(QDate(2024, 1, 20), QTime(0, 0)), "7", "L", "555 02 02", "08002");
        Cliente(3, 1, sinFecha, "", "", "555 03 03", "08003");
        Cliente(4, QVariant(), QDateTime(kHoyVisitasARealizar, QTime(0, 0)), "7", "L", "555 04 04", "08004");
        Cliente(5, 2, sinFecha, "7", "X", "", "");
        Ejecutar("INSERT INTO VISITA (NumeroVisita, CodigoCliente, Fecha) VALUES (1, 5, ?), (2, 5, ?)",
                 {QDateTime(QDate(2023, 12, 20), QTime(0, 0)), QDateTime(QDate(2024, 1, 3), QTime(10, 30))});
    }
    void Cliente(int codigo, const QVariant& agente, const QVariant& prevista, const QString& frecuencia,
                 const QString& dias, const QString& telefono, const QString& postal)
    {
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Direccion, CodigoPostal, Poblacion, Provincia, Telefono, "
                 "CodigoAgente, FechaProximaVisita, FrecuenciaVisita, DiasVisita) VALUES (?, ?, 'Calle Mayor 1', ?, "
                 "'Pueblo', 'Provincia', ?, ?, ?, ?, ?)",
                 {codigo, QString("Cliente %1").arg(codigo), postal, telefono, agente, prevista, frecuencia, dias});
    }
    QStringList Listado(const ParametrosVisitasARealizar& p)
    {
        QString error;
        QStringList filas;
        for (const TVisitaARealizar& v : VisitasARealizar(Empresa(), p, modulo.get(), kHoyVisitasARealizar, error))
            filas << QString("%1 %2").arg(v.Codigo).arg(v.FechaProximaVisita.toString("yyyy-MM-dd"));
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        return filas;
    }
    static ParametrosVisitasARealizar Entre(const QDate& desde, const QDate& hasta)
    {
        ParametrosVisitasARealizar p;
        p.DesdeFecha = desde;
        p.HastaFecha = hasta;
        return p;
    }
};

TEST_P(VisitasARealizarTest, LosDeLasFechasPorCodigo)
{
    // Today: the planned date of today, and the customer seen a week ago on Wednesdays.
    EXPECT_EQ(Listado(Entre(kHoyVisitasARealizar, kHoyVisitasARealizar)), QStringList({"1 2024-01-10", "5 2024-01-10"}));
    // The future planned date is kept; no visits, frequency or days: Sunday of this week.
    EXPECT_EQ(Listado(Entre(kHoyVisitasARealizar, QDate(2024, 1, 31))),
              QStringList({"1 2024-01-10", "2 2024-01-20", "3 2024-01-14", "5 2024-01-10"}));
    auto p = Entre(kHoyVisitasARealizar, QDate(2024, 1, 31));
    p.DesdeAgente = 2;
    p.HastaAgente = 2;
    EXPECT_EQ(Listado(p), QStringList({"5 2024-01-10"}));
    p = Entre(kHoyVisitasARealizar, QDate(2024, 1, 31));
    p.DesdeCliente = 2;
    p.HastaCliente = 3;
    EXPECT_EQ(Listado(p), QStringList({"2 2024-01-20", "3 2024-01-14"}));
}

TEST_P(VisitasARealizarTest, DireccionYTelefonoVacios)
{
    QString error;
    const auto visitas = VisitasARealizar(Empresa(), Entre(kHoyVisitasARealizar, kHoyVisitasARealizar), modulo.get(), kHoyVisitasARealizar, error);
    ASSERT_EQ(visitas.size(), 2);
    EXPECT_EQ(visitas[0].Nombre, "Cliente 1");
    EXPECT_EQ(visitas[0].Direccion, "Calle Mayor 1, 08001 Pueblo Provincia");
    EXPECT_EQ(visitas[0].Telefono, "555 01 01");
    // The empty postcode leaves two blanks between the comma and the town.
    EXPECT_EQ(visitas[1].Direccion, "Calle Mayor 1,  Pueblo Provincia");
    EXPECT_EQ(visitas[1].Telefono, "");
}

namespace
{
// The next visit by Python's datetime: a planned date today or later (and later than the last
// visit) stays; otherwise the last visit (today without one) plus the frequency, moved to the
// first listed day, in written order, from that weekday on, else to the first listed day of the
// next week; no usable day: the Sunday of that week.
const char* const kReglaPython = R"(
import sys, datetime as dt
def fecha(t): return dt.date.fromisoformat(t) if t else None
for caso in sys.argv[1].split(';'):
    ultima, frecuencia, dias, prevista, hoy = caso.split('|')
    ultima, prevista, hoy = fecha(ultima), fecha(prevista), fecha(hoy)
    if prevista and prevista >= hoy and (ultima is None or prevista > ultima):
        print(prevista); continue
    base = (ultima or hoy) + dt.timedelta(days=int(frecuencia or 0))
    w = base.isoweekday()
    numeros = []
    for d in dias.split(','):
        d = d.strip()
        if len(d) != 1 or d not in 'LMXJVSD': break
        numeros.append('LMXJVSD'.index(d) + 1)
    siguiente = next((n for n in numeros if n >= w), None)
    if siguiente is not None: print(base + dt.timedelta(days=siguiente - w))
    else: print(base + dt.timedelta(days=(numeros[0] if numeros else 0) - w + 7))
)";
} // namespace

TEST_P(VisitasARealizarTest, DiasDeVisitaComoLosCalculaPython)
{
    TV_REQUIERE(!QStandardPaths::findExecutable("python3").isEmpty(), "python3 is not installed");
    // Last visit, frequency, days, planned date, today.
    const QStringList casos = {
        "2024-01-03|7|X|2024-01-10|2024-01-10", // visited a week ago, planned today
        "2024-01-03|7|L,V||2024-01-10",         // Wednesday + 7 moves to Friday
        "|||2024-01-20|2024-01-10",             // future planned date
        "||||2024-01-10",                       // nothing: Sunday of this week
        "||||2024-01-14",                       // today is Sunday
        "2024-01-10|0|L|2024-01-10|2024-01-10", // seen on the planned day, due the next Monday
        "2023-12-28|14|M,L||2024-01-10",        // written order: M (Tuesday) comes first
        "2024-01-05|10|S,D||2024-01-10",        // Monday 15: next week's Saturday
        "2024-01-05|3|J,Q,L||2024-01-10",       // an unreadable day ends the list
        "2024-01-09|30|D||2024-01-09",          // across a month
        "2024-02-26|4|J||2024-02-27",           // across February 29
    };
    const TResultadoHerramienta r = EjecutarHerramienta("python3", {"-c", kReglaPython, casos.join(';')});
    ASSERT_EQ(r.Codigo, 0);
    const QStringList esperadas = QString::fromUtf8(r.Salida).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(esperadas.size(), casos.size());
    for (int i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(qPrintable(casos[i]));
        const QStringList c = casos[i].split('|');
        const int codigo = 100 + i;
        const auto fecha = [](const QString& t) {
            return t.isEmpty() ? QVariant(QMetaType::fromType<QDateTime>())
                               : QVariant(QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0)));
        };
        Cliente(codigo, 1, fecha(c[3]), c[1], c[2], "", "");
        if (!c[0].isEmpty())
            Ejecutar("INSERT INTO VISITA (NumeroVisita, CodigoCliente, Fecha) VALUES (?, ?, ?)",
                     {codigo, codigo, QDateTime(QDate::fromString(c[0], Qt::ISODate), QTime(17, 0))});
        ParametrosVisitasARealizar p;
        p.DesdeFecha = QDate(2000, 1, 1);
        p.HastaFecha = QDate(2100, 1, 1);
        p.DesdeCliente = p.HastaCliente = codigo;
        QString error;
        const auto visitas =
            VisitasARealizar(Empresa(), p, modulo.get(), QDate::fromString(c[4], Qt::ISODate), error);
        ASSERT_EQ(visitas.size(), 1);
        EXPECT_EQ(visitas[0].FechaProximaVisita.toString(Qt::ISODate), esperadas[i]);
    }
}

INSTANTIATE_FOR_ENGINES(VisitasARealizarTest);
