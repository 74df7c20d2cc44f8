// The counters: the formula language (no precedence, the Spanish decimal comma, references to
// counters and incidences, failed divisions, unreadable operands, conditions of any number of
// parts), the presence within a band, calculated and conditional counters with their minimum and
// schedules, the listing, and codes outside the array. Worked out by hand from the rules.
#include "PresenciaFixture.h"

namespace
{

TArrayContadores Array(double c1, double c2, double c3 = 0)
{
    TArrayContadores a(kContadores, 0.0);
    a[1] = c1, a[2] = c2, a[3] = c3;
    a[207] = 4.5;
    return a;
}

TEST(ProcesarExpresion, ArithmeticWithoutPrecedence)
{
    const TArrayContadores a = Array(8, 2);
    const struct
    {
        const char* formula;
        double valor;
    } casos[] = {
        {"C1-C2", 6},  {"C1/C2x3", 12}, {"C1/C2*3", 12}, {"C1/0", 0},     {"C1+2,5", 10.5}, {"I7", 4.5},
        {"C1+abc", 16}, {"2+3*4", 20},  {"-5", -5},      {"C1", 8},       {"", 0},          {"C1+C1.5", 8},
        // A reference that is no whole number reads 0; an empty operand repeats the last one.
        {"C5000", 0},  {"I900", 0},     {"C-1", -1},      {"0/0", 0},      {"C1x", 64},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TMDPresencia::ProcesarExpresion(QString::fromUtf8(c.formula), a), c.valor) << c.formula;
}

TEST(EvaluarExpresion, ConditionsOfAnyNumberOfParts)
{
    const struct
    {
        const char* condicion;
        bool valor;
    } casos[] = {
        {"C1>=8 Y C2<>2", false}, {"C1>=8 O C2<>2", true},       {"C1=C2x4", true},
        {"C1>0 O C2>0 Y C3=1", false}, {"C1>2 Y C2>1 Y C3>5", false}, {"C1>2 Y C2>1 Y C3<5", true},
        {"C1>2 AND C2>1", true},  {"C1<2 OR C2>1", true},        {"C1<=8", true},
        {"C1<8", false},          {"C1", false},                 {"C3<>0 O C3<>0 O C1=8", true},
    };
    const TArrayContadores a = Array(8, 2);
    for (const auto& c : casos)
        EXPECT_EQ(TMDPresencia::EvaluarExpresion(QString::fromUtf8(c.condicion), a), c.valor) << c.condicion;
}

TEST(HorasPresenciaBanda, PresenceWithinABand)
{
    const QDate hoy(2026, 3, 2), manana = hoy.addDays(1);
    auto m = [](const QDate& f, int h, const char* tipo) {
        return TMarcajeIncidencia{{0, f, h * 3600, QString::fromLatin1(tipo), 1}, 0};
    };
    const int h22 = 22 * 3600, h6 = 6 * 3600, h8 = 8 * 3600, h14 = 14 * 3600;
    const struct
    {
        int desde, hasta;
        QList<TMarcajeIncidencia> marcajes;
        double horas;
    } casos[] = {
        {h22, h6, {m(hoy, 21, "Entrada")}, 8},
        {h22, h6, {m(hoy, 21, "Entrada"), m(hoy, 21, "Salida")}, 0},
        {h22, h6, {}, 0},
        {h8, h14, {m(hoy, 9, "Entrada"), m(hoy, 12, "Salida")}, 3},
        {h8, h14, {m(hoy, 10, "Salida")}, 2},
        {h8, h14, {m(hoy, 13, "Entrada")}, 1},
        {h22, h6, {m(hoy, 23, "Entrada"), m(manana, 5, "Salida")}, 6},
        {h22, h6, {m(hoy, 23, "Entrada")}, 7},
        {h8, h14, {m(hoy, 9, "Entrada"), m(hoy, 10, "Incidencia"), m(hoy, 12, "Salida")}, 3},
        // A day band does not look at the next day.
        {h8, h14, {m(manana, 9, "Entrada")}, 0},
    };
    for (const auto& c : casos) {
        // 21:55 rather than 21:00 for the clocking before a night band.
        QList<TMarcajeIncidencia> marcajes = c.marcajes;
        for (TMarcajeIncidencia& x : marcajes)
            if (x.Marcaje.Hora == 21 * 3600)
                x.Marcaje.Hora += 55 * 60;
        EXPECT_NEAR(HorasPresenciaBanda(c.desde, c.hasta, hoy, marcajes), c.horas, 1e-9)
            << c.desde / 3600 << "-" << c.hasta / 3600 << " with " << c.marcajes.size();
    }
}

class ContadoresPresencia : public PresenciaTest
{
protected:
    void SetUp() override
    {
        PresenciaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INCIDENC", "NOMBTTEM", "CONTADOR", "FRANJAHO", "LBLOQUE"})
            Tabla(QString::fromLatin1(t));
        // 3: night 22:00-06:00 with a night band feeding counter 1; 5: 08:00-16:00.
        Horario({.numero = 3, .tipoTurno = "Nocturno", .i1 = "22:00", .f1 = "06:00", .i2 = "00:00", .f2 = "00:00"});
        Horario({.numero = 5, .f1 = "16:00", .i2 = "00:00", .f2 = "00:00"});
        Horario({.numero = 7, .f1 = "16:00", .i2 = "00:00", .f2 = "00:00"});
        Ejecutar("UPDATE HORARIO SET TiempoSuplementario = 0");
        Operario(1, 1);
        Calendario(1, 1, 10, 5);
        Ejecutar("INSERT INTO FRANJAHO (NumeroHorario, DesdeHora, HastaHora, NumeroBloque) VALUES (3, ?, ?, 'NOC'), "
                 "(3, ?, ?, ''), (5, ?, ?, 'TAR')",
                 {Hora("22:00"), Hora("06:00"), Hora("06:00"), Hora("08:00"), Hora("08:00"), Hora("14:00")});
        Ejecutar("INSERT INTO LBLOQUE (CodigoBloque, ContadorPresencia, ContadorAusencia) VALUES "
                 "('NOC', 1, 2), ('TAR', 3, 2)");
        Ejecutar("INSERT INTO INCIDENC (Codigo, Descripcion, Imputable, HorasMaximoAno) VALUES "
                 "(5, 'Médico', 'SI', 10), (6, 'Avería', 'NO', 10)");
        Contador(1, "NOC", "Franja", "", "", 0);
        Contador(104, "ACT", "Franja", "", "", 0);
    }
    void Contador(int codigo, const char* etiqueta, const char* tipo, const char* formula, const char* horarios,
                  double minimo)
    {
        Ejecutar("INSERT INTO CONTADOR (Codigo, DescripcionAbreviada, Tipo, Formula, HorariosAplicables, TiempoMinimo) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {codigo, QString::fromUtf8(etiqueta), QString::fromLatin1(tipo), QString::fromUtf8(formula),
                  QString::fromLatin1(horarios), minimo});
    }
    void Clocking(int dia, const char* hora, const char* tipo, int horario, int codigo = 0)
    {
        Ejecutar("INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, NumeroHorario, "
                 "CodigoIncidencia) VALUES (?, 1, ?, ?, ?, ?, ?)",
                 {++numero, Fecha(dia), Hora(hora), QString::fromLatin1(tipo), horario, codigo});
    }
    int numero = 0;
    TArrayContadores contadores;
};

TEST_P(ContadoresPresencia, TheListingOfTheDaysCounters)
{
    Clocking(1, "21:55", "Entrada", 3);
    Clocking(2, "06:00", "Salida", 3);
    // Nothing asked and nothing in the parameters: nothing is calculated.
    contadores = TArrayContadores(kContadores, 7.0);
    EXPECT_TRUE(presencia->VerListaContadores(1, Dia(1), {}, contadores).isEmpty());
    EXPECT_EQ(contadores[104], 0);
    Parametro("ListaContadores", "1,104");
    const QString lista = presencia->VerListaContadores(1, Dia(1), {}, contadores);
    EXPECT_EQ(lista, QStringLiteral("NOC: 8,00\r\nACT: 8,08\r\n"));
    EXPECT_NEAR(contadores[100], 8, 1e-9);
    EXPECT_NEAR(contadores[105], 0.0833333, 1e-6);
    EXPECT_EQ(presencia->VerListaContadores(1, Dia(1), QStringLiteral("todos"), contadores), lista);
    // A short array is made long enough.
    TArrayContadores corto(3, 0.0);
    presencia->VerListaContadores(1, Dia(1), {}, corto);
    EXPECT_EQ(corto.size(), kContadores);
}

TEST_P(ContadoresPresencia, AbsencesIntoTheArray)
{
    Clocking(1, "08:00", "Entrada", 5);
    Clocking(1, "09:00", "Incidencia", 5, 5);
    Clocking(1, "10:00", "Entrada", 5);
    Clocking(1, "11:00", "Incidencia", 5, 6);
    Clocking(1, "12:30", "Entrada", 5);
    Clocking(1, "13:00", "Incidencia", 5, 900);
    Clocking(1, "13:30", "Entrada", 5);
    Clocking(1, "14:00", "Inicio Parada", 5, 6);
    Clocking(1, "14:30", "Final Parada", 5, 6);
    Clocking(1, "16:00", "Salida", 5);
    presencia->VerListaContadores(1, Dia(1), QStringLiteral("TODOS"), contadores);
    EXPECT_DOUBLE_EQ(contadores[205], 1);
    // Code 6 was met first on an absence: its line holds its stop too.
    EXPECT_DOUBLE_EQ(contadores[206], 2);
    // Code 900 has no slot: its half hour still counts as not imputable.
    EXPECT_DOUBLE_EQ(contadores[102], 1);
    EXPECT_DOUBLE_EQ(contadores[103], 2.5);
    // The band 08:00-14:00 feeds counter 3: only exits close a span, so of the entries only the
    // last, at 13:30, counts to the band's end.
    EXPECT_DOUBLE_EQ(contadores[3], 0.5);
    EXPECT_DOUBLE_EQ(presencia->HorasPresencia(QStringLiteral("08:00"), QStringLiteral("14:00"), 1, Dia(1)), 0.5);
    EXPECT_DOUBLE_EQ(presencia->HorasPresencia(QStringLiteral("08:00"), QStringLiteral("16:00"), 1, Dia(1)), 2.5);
    EXPECT_EQ(TMDPresencia::HorasAusencia(QStringLiteral("08:00"), QStringLiteral("16:00"), 1, Dia(1)), 0);
}

TEST_P(ContadoresPresencia, CalculatedAndConditionalCounters)
{
    Contador(20, "DIF", "Calculado", "C104-C100", "", 0.5);
    Contador(21, "SI", "Condicional", "C20>0", "3,5", 0);
    Contador(22, "D2", "Calculado", "C20x2", "", 0);
    Clocking(1, "08:00", "Entrada", 5);
    Clocking(1, "16:20", "Salida", 5);
    presencia->VerListaContadores(1, Dia(1), QStringLiteral("TODOS"), contadores);
    // Twenty minutes over the shift is not more than half an hour: not stored.
    EXPECT_EQ(contadores[20], 0);
    EXPECT_EQ(contadores[21], 0);
    Ejecutar("UPDATE MARCAJE SET Hora = ? WHERE Numero = 2", {Hora("17:00")});
    presencia->VerListaContadores(1, Dia(1), QStringLiteral("TODOS"), contadores);
    EXPECT_DOUBLE_EQ(contadores[20], 1);
    EXPECT_DOUBLE_EQ(contadores[22], 2);
    EXPECT_EQ(contadores[21], 1);
    // On schedule 7 the conditional counter is not evaluated.
    contadores = TArrayContadores(kContadores, 0.0);
    contadores[20] = 1;
    presencia->CalculaContadores(1, Dia(1), 7, contadores);
    EXPECT_EQ(contadores[21], 0);
    presencia->CalculaContadores(1, Dia(1), 5, contadores);
    EXPECT_EQ(contadores[21], 1);
}

TEST_P(ContadoresPresencia, CodesOutsideTheArrayArePassedOver)
{
    Contador(1000, "FUERA", "Calculado", "C104", "", 0);
    Contador(30, "OK", "Calculado", "C104+1", "", 0);
    Ejecutar("INSERT INTO LBLOQUE (CodigoBloque, ContadorPresencia, ContadorAusencia) VALUES ('TAR', 5000, 2)");
    Clocking(1, "08:00", "Entrada", 5);
    Clocking(1, "16:00", "Salida", 5);
    // An array exactly as long as the counters: a write past it would be caught by the checks
    // of QVector in a debug build and by the size below in any.
    contadores = TArrayContadores(kContadores, 0.0);
    sink.Clear();
    presencia->VerListaContadores(1, Dia(1), QStringLiteral("TODOS"), contadores);
    EXPECT_EQ(contadores.size(), kContadores);
    EXPECT_DOUBLE_EQ(contadores[30], 9);
    EXPECT_DOUBLE_EQ(contadores[3], 6);
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "A");
    EXPECT_EQ(sink.Shown()[0].text, QStringLiteral("¡Código de contador fuera de rango: 5000!"));
    // The listing shows the code's label with nothing in it.
    EXPECT_TRUE(presencia->VerListaContadores(1, Dia(1), QStringLiteral("TODOS"), contadores)
                    .contains(QStringLiteral("FUERA: 0,00\r\n")));
}

} // namespace

INSTANTIATE_FOR_ENGINES(ContadoresPresencia);
