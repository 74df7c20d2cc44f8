// The container labels on both engines: each container's count of labels times those asked for
// (at least one), numbered on from its counter (0 starts at 1) and the counter left after the
// last; label numbers running on across containers; code and counter at most 38 characters;
// the range of codes; a failure reserving nothing; and, on PostgreSQL, a workstation that holds
// a counter makes the other wait and both get disjoint numbers.
#include "ListadosVentasFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "sales/reports/EtiquetasEnvases.h"
#include "support/EsperaBloqueo.h"

#include <future>
#include <thread>

class EtiquetasEnvases : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("ENVASE");
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, NumeroEtiquetas, ContadorEtiquetas) "
                 "VALUES ('CAJA', 'Caja', 3, 7), ('PALET', 'Palet', 0, 0), ('SACO', 'Saco', NULL, "
                 "NULL), (?, 'Larga', 1, 99999998)",
                 {QString(30, 'L')});
    }
    QStringList Etiquetas(const TSeleccionEtiquetasEnvase& s)
    {
        QVector<TEtiquetaEnvase> etiquetas;
        QString error;
        EXPECT_TRUE(ReservarEtiquetasEnvases(*sesion->Database, s, etiquetas, error))
            << qPrintable(error);
        QStringList r;
        for (const auto& e : etiquetas)
            r << QString::number(e.NumeroEtiqueta) + " " + e.CodigoEnvaseContador;
        return r;
    }
    int Contador(const QString& codigo)
    {
        return Leer("SELECT ContadorEtiquetas FROM ENVASE WHERE Codigo = ?", {codigo}).toInt();
    }
};

TEST_P(EtiquetasEnvases, CuentasYContadores)
{
    const struct {
        int numero, cantidad, cuenta;
    } cuentas[] = {{3, 2, 6}, {0, 1, 1}, {0, 2, 1}, {2, 0, 1}, {1, -3, 1}, {4, 1, 4}};
    for (const auto& c : cuentas)
        EXPECT_EQ(CuentaEtiquetasEnvase(c.numero, c.cantidad), c.cuenta) << c.numero << "x" << c.cantidad;

    TSeleccionEtiquetasEnvase s;
    s.HastaEnvase = "PALET";
    s.CantidadEtiquetas = 2;
    EXPECT_EQ(Etiquetas(s), (QStringList{"1 CAJA00000007", "2 CAJA00000008", "3 CAJA00000009",
                                         "4 CAJA00000010", "5 CAJA00000011", "6 CAJA00000012",
                                         "7 LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL99999998",
                                         "8 LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL99999999",
                                         "9 PALET00000001"}));
    EXPECT_EQ(Contador("CAJA"), 13);
    EXPECT_EQ(Contador("PALET"), 2);
    EXPECT_EQ(Contador("SACO"), 0);
    // A second run goes on from there; a container without counter starts at 1.
    s.DesdeEnvase = "PALET";
    s.HastaEnvase = "SACO";
    s.CantidadEtiquetas = 1;
    EXPECT_EQ(Etiquetas(s), (QStringList{"1 PALET00000002", "2 SACO00000001"}));
    EXPECT_EQ(Contador("SACO"), 2);
    s.DesdeEnvase = "X";
    s.HastaEnvase = "Y";
    EXPECT_TRUE(Etiquetas(s).isEmpty());

    // A failure reserves nothing.
    Ejecutar("DROP TABLE ENVASE");
    QVector<TEtiquetaEnvase> etiquetas;
    QString error;
    EXPECT_FALSE(ReservarEtiquetasEnvases(*sesion->Database, {}, etiquetas, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(etiquetas.isEmpty());
}

TEST_P(EtiquetasEnvases, DosPuestosObtienenNumerosDistintos)
{
    if (GetParam() != TSqlEngine::PostgreSQL)
        GTEST_SKIP() << "the row lock between two server sessions is a PostgreSQL matter";
    const TSqlConnectionParams params = Empresa().Params();
    const QVariant pid = Empresa().Execute("SELECT pg_backend_pid()").rows.value(0).value(0);
    std::promise<bool> bloqueado, esperado, terminado;
    // Another workstation holds the box's counter while it hands out three labels, until this
    // one waits for it.
    std::thread otra([&] {
        TSqlConnection c;
        bool ok = c.Open(params) && c.BeginTransaction();
        ok = ok && c.Execute("UPDATE ENVASE SET ContadorEtiquetas = ContadorEtiquetas WHERE Codigo "
                             "= 'CAJA'")
                       .ok;
        const int contador =
            ok ? c.Execute("SELECT ContadorEtiquetas FROM ENVASE WHERE Codigo = 'CAJA'")
                     .rows.value(0)
                     .value(0)
                     .toInt()
               : 0;
        bloqueado.set_value(ok);
        esperado.set_value(ok && EsperaUnBloqueo(c, pid));
        ok = ok &&
             c.Execute("UPDATE ENVASE SET ContadorEtiquetas = ? WHERE Codigo = 'CAJA'",
                       {contador + 3})
                 .ok &&
             c.Commit();
        terminado.set_value(ok);
    });
    ASSERT_TRUE(bloqueado.get_future().get());
    TSeleccionEtiquetasEnvase s;
    s.DesdeEnvase = s.HastaEnvase = "CAJA";
    const QStringList etiquetas = Etiquetas(s);
    otra.join();
    EXPECT_TRUE(esperado.get_future().get()) << "this workstation never waited for the counter";
    ASSERT_TRUE(terminado.get_future().get());
    // The other took 7 to 9: this one prints 10 to 12.
    EXPECT_EQ(etiquetas, (QStringList{"1 CAJA00000010", "2 CAJA00000011", "3 CAJA00000012"}));
    EXPECT_EQ(Contador("CAJA"), 13);
}

INSTANTIATE_FOR_ENGINES(EtiquetasEnvases);
