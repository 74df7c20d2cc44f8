// The customers due for a visit, on both engines: those whose next visit falls within the dates
// (a planned date today or later kept, the Sunday of the week for a customer with no visits,
// frequency or days), in code order, with the address joined as printed; a customer without
// agent is never selected.
#include "OfertasFixture.h"

#include "sales/quotes/VisitasARealizar.h"

namespace
{
const QDate kHoyVisitas(2024, 1, 10); // a Wednesday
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
        Cliente(1, 1, QDateTime(kHoyVisitas, QTime(0, 0)), "7", "L", "555 01 01", "08001");
        Cliente(2, 1, QDateTime(QDate(2024, 1, 20), QTime(0, 0)), "7", "L", "555 02 02", "08002");
        Cliente(3, 1, sinFecha, "", "", "555 03 03", "08003");
        Cliente(4, QVariant(), QDateTime(kHoyVisitas, QTime(0, 0)), "7", "L", "555 04 04", "08004");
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
        for (const TVisitaARealizar& v : VisitasARealizar(Empresa(), p, modulo.get(), kHoyVisitas, error))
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
    EXPECT_EQ(Listado(Entre(kHoyVisitas, kHoyVisitas)), QStringList({"1 2024-01-10", "5 2024-01-10"}));
    // The future planned date is kept; no visits, frequency or days: Sunday of this week.
    EXPECT_EQ(Listado(Entre(kHoyVisitas, QDate(2024, 1, 31))),
              QStringList({"1 2024-01-10", "2 2024-01-20", "3 2024-01-14", "5 2024-01-10"}));
    auto p = Entre(kHoyVisitas, QDate(2024, 1, 31));
    p.DesdeAgente = 2;
    p.HastaAgente = 2;
    EXPECT_EQ(Listado(p), QStringList({"5 2024-01-10"}));
    p = Entre(kHoyVisitas, QDate(2024, 1, 31));
    p.DesdeCliente = 2;
    p.HastaCliente = 3;
    EXPECT_EQ(Listado(p), QStringList({"2 2024-01-20", "3 2024-01-14"}));
}

TEST_P(VisitasARealizarTest, DireccionYTelefonoVacios)
{
    QString error;
    const auto visitas = VisitasARealizar(Empresa(), Entre(kHoyVisitas, kHoyVisitas), modulo.get(), kHoyVisitas, error);
    ASSERT_EQ(visitas.size(), 2);
    EXPECT_EQ(visitas[0].Nombre, "Cliente 1");
    EXPECT_EQ(visitas[0].Direccion, "Calle Mayor 1, 08001 Pueblo Provincia");
    EXPECT_EQ(visitas[0].Telefono, "555 01 01");
    // The empty postcode leaves two blanks between the comma and the town.
    EXPECT_EQ(visitas[1].Direccion, "Calle Mayor 1,  Pueblo Provincia");
    EXPECT_EQ(visitas[1].Telefono, "");
}

INSTANTIATE_FOR_ENGINES(VisitasARealizarTest);
