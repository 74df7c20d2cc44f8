// The customer visits' data services on both engines, without windows: the next planned visit
// written typed after a visit (a passed date moves, a future one stays, nothing for no customer),
// the list's rows in visit order (an empty agent or customer as 0, dates at midnight) and the
// query's one statement with names, planned and last visits.
#include "VisitasFixture.h"

#include "support/HerramientasExternas.h"

#include "core/data/routines/RutinasComunes.h"
#include "sales/quotes/Visitas.h"

namespace
{
const QDate kHoyVisitasDatos(2024, 1, 10); // a Wednesday

using VisitasDatosTest = VisitasTest;
} // namespace

// Saves the next visit for customers who were all visited today and compares what was written to
// CLIENTE.
TEST_P(VisitasDatosTest, NextPlannedVisitWrittenAfterAVisit)
{
    const QVariant sinFecha(QMetaType::fromType<QDateTime>());
    struct Caso {
        const char* nombre;
        QVariant prevista;
        const char* frecuencia;
        const char* dias;
        QDate esperada;
    };
    // Wednesday 10 + 7 = Wednesday 17, moved to Friday 19. In the last case the planned day equals
    // the visit, so it is spent: 10 + 1 = Thursday 11, past Monday, hence Monday 15.
    const Caso casos[] = {
        {"pasada: visita de hoy + 7, al viernes", InicioDia(kHoyVisitasDatos.addDays(-2)), "7", "V", QDate(2024, 1, 19)},
        {"futura: se mantiene", InicioDia(QDate(2024, 2, 1)), "7", "V", QDate(2024, 2, 1)},
        {"sin fecha ni días: domingo de esa semana", sinFecha, "", "", QDate(2024, 1, 14)},
        {"hoy ya visitado: se recalcula", InicioDia(kHoyVisitasDatos), "1", "L", QDate(2024, 1, 15)},
    };
    int codigo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new customer per case keeps the visits of one case from counting as the last visit of
        // another.
        ++codigo;
        Cliente(codigo, c.prevista, c.frecuencia, c.dias);
        Visita(codigo, codigo, 3, InicioDia(kHoyVisitasDatos));
        const TSqlResult r = GrabarProximaVisita(*ofertas, codigo, kHoyVisitasDatos);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        EXPECT_EQ(Prevista(codigo), c.esperada);
        // Prevista() drops the time of day, so midnight is checked on the stored value itself.
        EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaProximaVisita FROM CLIENTE WHERE Codigo = ?", {codigo})).time(),
                  QTime(0, 0));
    }
    // No customer: nothing to write.
    EXPECT_TRUE(GrabarProximaVisita(*ofertas, 0, kHoyVisitasDatos).ok);
}

// Visits are inserted out of order, one without agent and one without customer, to test the
// sorting and the lower limits of the listing.
TEST_P(VisitasDatosTest, ListRowsInVisitOrderWithEmptyCodesAsZero)
{
    Visita(5, 1, Nulo(), InicioDia(kHoyVisitasDatos));
    Visita(2, Nulo(), 3, InicioDia(kHoyVisitasDatos));
    Visita(9, 1, 3, QDateTime(kHoyVisitasDatos, QTime(10, 0)));
    Visita(7, 1, 3, InicioDia(kHoyVisitasDatos.addDays(-1)));
    // Reduces a listing to its visit numbers, the first column, so order and selection are
    // compared together.
    const auto numeros = [this](const TRangoVisitas& rango) {
        const TSqlResult r = LeerVisitasListado(Empresa(), rango);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList n;
        for (const auto& f : r.rows)
            n << f[0].toString();
        return n.join(',');
    };
    TRangoVisitas rango;
    // Both limits are the same day, taken at midnight: visits 2 and 5 match.
    rango.DesdeFecha = rango.HastaFecha = kHoyVisitasDatos;
    // Visit 9 is later than midnight of the last day.
    EXPECT_EQ(numeros(rango), "2,5");
    rango.DesdeFecha = kHoyVisitasDatos.addDays(-1);
    rango.HastaFecha = kHoyVisitasDatos.addDays(1);
    EXPECT_EQ(numeros(rango), "2,5,7,9");
    // Visit 5 has no agent and counts as 0, so a lower limit of 1 leaves it out. The same happens
    // below to visit 2, which has no customer.
    rango.DesdeAgente = 1;
    EXPECT_EQ(numeros(rango), "2,7,9");
    // The limit goes back to 0, which leaves the agent open again, so that the limits are tested
    // one at a time.
    rango.DesdeAgente = 0;
    rango.DesdeCliente = 1;
    EXPECT_EQ(numeros(rango), "5,7,9");
    rango.DesdeCliente = 0;
    rango.DesdeVisita = 3;
    rango.HastaVisita = 7;
    EXPECT_EQ(numeros(rango), "5,7");
}

// Reads 300 visits with their names and dates and checks that the number of rows does not raise
// the number of statements.
TEST_P(VisitasDatosTest, QueryStatementBringsNamesAndVisitsInOneRead)
{
    Cliente(1, InicioDia(QDate(2024, 3, 1)), "7", "L");
    // 1899-12-30 stands for an empty date here and must come out as null after the rows are
    // normalized.
    Cliente(2, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "7", "L");
    // Odd visits belong to customer 2 and even ones to customer 1, and one in three has no agent.
    // Visit i lies i days back, so the lowest number is the most recent.
    for (int i = 1; i <= 300; ++i)
        Visita(i, 1 + i % 2, i % 3 == 0 ? Nulo() : QVariant(3), InicioDia(kHoyVisitasDatos.addDays(-i)));
    const qint64 antes = Empresa().StatementCount();
    const TSqlResult r = Empresa().Execute(SqlConsultaVisitas({}, QStringLiteral("V.NumeroVisita >= ?")), {1});
    // Names and last visits must come with the same statement; a lookup per row would raise this
    // count.
    EXPECT_EQ(Empresa().StatementCount() - antes, 1);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 300);
    // The result is const and normalizing works in place, so it is done on a copy.
    auto filas = r.rows;
    NormalizarFilasVisitas(filas);
    const QStringList campos = CamposConsultaVisitas();
    // Looks a value up by field name, so the checks do not depend on the column order.
    const auto valor = [&](int fila, const char* campo) { return filas[fila].value(int(campos.indexOf(campo))); };
    EXPECT_EQ(valor(0, "NumeroVisita").typeId(), QMetaType::Int);
    EXPECT_EQ(valor(0, "CodigoCliente").toInt(), 2);
    EXPECT_EQ(valor(0, "NombreCliente").toString(), "Cliente 2");
    EXPECT_EQ(valor(0, "NombreAgente").toString(), "Agente Tres");
    // Row 2 is visit 3, which has no agent. It must still be listed, with the name either null or
    // empty.
    EXPECT_TRUE(valor(2, "NombreAgente").isNull() || valor(2, "NombreAgente").toString().isEmpty());
    // Customer 2's empty date shows blank; customer 1's last visit is visit 2's day.
    EXPECT_TRUE(valor(0, "FechaProximaVisita").isNull());
    EXPECT_EQ(valor(1, "FechaProximaVisita").toDateTime(), InicioDia(QDate(2024, 3, 1)));
    EXPECT_EQ(valor(1, "FechaUltimaVisita").toDateTime(), InicioDia(kHoyVisitasDatos.addDays(-2)));
    // Customer 2's most recent visit is visit 1, one day back.
    EXPECT_EQ(valor(0, "FechaUltimaVisita").toDateTime(), InicioDia(kHoyVisitasDatos.addDays(-1)));
    EXPECT_EQ(valor(299, "Fecha").toDateTime(), InicioDia(kHoyVisitasDatos.addDays(-300)));
}

// The dates written for a table of customers, each computed again by Python's datetime from the
// customer's planned date, last visit, frequency and days and the day of the save.
TEST_P(VisitasDatosTest, NextVisitsAgreeWithPythonDatetime)
{
    TV_REQUIERE_PROGRAMAS("python3");
    // Takes one case per argument, its five fields separated by '|' because the days already use
    // commas. The position in 'LMXJVSD' plus 1 is the ISO weekday, an unreadable day ends the
    // list, and an empty frequency counts as 0.
    const char* const guion = R"(import sys, datetime as dt
def fecha(t):
    return dt.date.fromisoformat(t) if t else None
for caso in sys.argv[1:]:
    prevista, ultima, frecuencia, dias, hoy = caso.split('|')
    prevista, ultima, hoy = fecha(prevista), fecha(ultima), fecha(hoy)
    if prevista and prevista >= hoy and (ultima is None or prevista > ultima):
        print(prevista.isoformat()); continue
    base = (ultima or hoy) + dt.timedelta(days=int(frecuencia or 0))
    numeros = []
    for letra in dias.split(','):
        letra = letra.strip()
        if len(letra) != 1 or letra not in 'LMXJVSD':
            break
        numeros.append('LMXJVSD'.index(letra) + 1)
    dia = base.isoweekday()
    siguientes = [n for n in numeros if n >= dia]
    salto = siguientes[0] - dia if siguientes else (numeros[0] if numeros else 0) - dia + 7
    print((base + dt.timedelta(days=salto)).isoformat())
)";
    struct Caso {
        const char* prevista;
        const char* ultima;
        const char* frecuencia;
        const char* dias;
        const char* hoy;
    };
    // Includes changes of year and a leap day. Sunday 2023-12-31 with frequency 0 and day M: no
    // listed day from 7 on, so 2 - 7 + 7 = 2 days later, Tuesday 2024-01-02.
    const Caso casos[] = {
        {"", "2024-01-08", "7", "X,V", "2024-01-10"},  {"", "2024-01-08", "9", "L", "2024-01-10"},
        {"", "2024-01-08", "9", "", "2024-01-10"},     {"2024-02-01", "2024-01-08", "7", "L", "2024-01-10"},
        {"2024-01-09", "2024-01-08", "7", "X,V", "2024-01-10"}, {"2024-01-10", "2024-01-10", "7", "X", "2024-01-10"},
        {"", "", "7", "V", "2024-01-10"},              {"", "2024-01-08", "8", "V,L", "2024-01-10"},
        {"", "2024-01-08", "10", "L,M", "2024-01-10"}, {"", "2024-01-08", "7", "Q,X", "2024-01-10"},
        {"", "", "", "", "2024-01-10"},                {"", "2024-12-27", "30", "S,D", "2025-01-03"},
        {"2024-03-01", "2024-02-29", "1", "D", "2024-02-29"}, {"", "2023-12-31", "0", "M", "2024-01-01"},
    };
    QStringList argumentos{"-c", QString::fromUtf8(guion)};
    int codigo = 0;
    QStringList escritas;
    for (const Caso& c : casos) {
        ++codigo;
        const QDate prevista = QDate::fromString(c.prevista, Qt::ISODate);
        const QDate ultima = QDate::fromString(c.ultima, Qt::ISODate);
        // An empty text gives an invalid date, which is stored as a typed null.
        Cliente(codigo, prevista.isValid() ? QVariant(InicioDia(prevista)) : QVariant(QMetaType::fromType<QDateTime>()),
                c.frecuencia, c.dias);
        // Without a last visit no row is written, so the calculation has to start from today.
        if (ultima.isValid())
            Visita(codigo, codigo, 3, InicioDia(ultima));
        const TSqlResult r = GrabarProximaVisita(*ofertas, codigo, QDate::fromString(c.hoy, Qt::ISODate));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        escritas << Prevista(codigo).toString(Qt::ISODate);
        // Python gets the same texts the database row was built from, in the order in which the
        // results are collected.
        argumentos << QStringList{c.prevista, c.ultima, c.frecuencia, c.dias, c.hoy}.join('|');
    }
    // A single Python run answers for the whole table.
    const TResultadoHerramienta python = EjecutarHerramienta("python3", argumentos);
    ASSERT_EQ(python.Codigo, 0);
    // The lists are compared by position. Without trimming, the final line break would add an
    // empty entry.
    EXPECT_EQ(escritas, QString::fromUtf8(python.Salida).trimmed().split('\n'));
    // The case with neither visit days nor frequency: the Sunday of that week.
    EXPECT_EQ(escritas.value(10), "2024-01-14");
}

INSTANTIATE_FOR_ENGINES(VisitasDatosTest);
