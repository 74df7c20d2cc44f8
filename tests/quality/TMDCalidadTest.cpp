// The quality data module on both engines: the parameters' first row, the supplier's quality
// index and category, the skip-lot exemption, the pending inspections of a manufactured lot,
// the counted-piece inspections of an operation and the calibration dates of gauges. The
// expected indexes are exact fractions (Python's fractions), the calibration dates calendar
// months as dateutil's relativedelta adds them.
#include "CalidadFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlServerObjects.h"

#include <QScopeGuard>

namespace
{

class Calidad : public CalidadTest
{
};

TEST_P(Calidad, ParametrosConSuFilaInicial)
{
    bool ok = false;
    const TParametrosCalidad p = calidad->Parametros(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARACALI").toInt(), 1);
    EXPECT_EQ(Leer("SELECT IdRegistro FROM PARACALI").toInt(), 1);
    for (const QString& s : {p.GenerarInformesNC, p.GenerarInfInspPedidoC, p.GenerarInfInspRecepcion,
                             p.GenerarInfInspOF, p.NotificarEquiposACalibrar})
        EXPECT_EQ(s, "NO");
    EXPECT_EQ(p.ModoBusquedaCertificados, "");
    Ejecutar("UPDATE PARACALI SET ModoBusquedaCertificados = 'Ultima Inspeccion', NivelCategoriaProveedorB = 80.5");
    TMDCalidad otro(sesion->Database);
    otro.ModuloDatosCreate();
    EXPECT_EQ(otro.Parametros().ModoBusquedaCertificados, "Ultima Inspeccion");
    EXPECT_EQ(otro.Parametros().NivelCategoriaProveedor[1], 80.5);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARACALI").toInt(), 1);
}

TEST_P(Calidad, IndiceYCategoriaDelProveedor)
{
    Niveles(90, 95, 50, 10);
    // 1: every line at 0 points.
    Entrada(100, {5, 5}, 1);
    Informe("100/1", 0);
    Informe("100/2", 0);
    // 2: 150 points count as 100.
    Entrada(200, {1}, 2);
    Informe("200/1", 150);
    // 4: line reports beat the receipt's; a line without one counts 0, a line of quantity 0 none.
    Entrada(400, {5, 3, 0}, 4);
    Informe("400/1", 20);
    Informe("400", 80);
    Informe("400/3", 100);
    // 5: the receipt's own reports.
    Entrada(500, {1, 1}, 5);
    Informe("500", 30);
    Informe("500", 50);
    // 6: no report: each positive line at 0 points; receipt 61's reports (and "60/1") are not
    // receipt 6's.
    Entrada(600, {2, 0, -1, 4}, 6);
    Entrada(6, {1}, 6);
    Entrada(61, {1}, 7);
    Informe("61/1", 100);
    Informe("60/1", 100);
    Informe("6-1", 100);
    // 8: outside the period nothing counts.
    Entrada(800, {1, 1, 1}, 8);
    Informe("800/1", 2);
    Informe("800/2", 3);
    Informe("800/3", 5);
    Entrada(801, {1}, 8, QDate(2027, 6, 1));
    Informe("801/1", 100);
    // 9, 10: an index equal to a level takes it; A is tried before B.
    Entrada(900, {1}, 9);
    Informe("900/1", 11);
    Entrada(1000, {1}, 10);
    Informe("1000/1", 12);
    struct Caso
    {
        int proveedor;
        double iqs;
        const char* categoria;
    } casos[] = {
        {1, 100, "A"},         {2, 1, "?"},     {3, -1, "?"},         {4, 181.0 / 2, "A"}, {5, 61, "C"},
        {6, 100, "A"},         {8, 293.0 / 3, "A"}, {9, 90, "A"},     {10, 89, "C"},
    };
    const QDateTime desde(QDate(2027, 1, 1), QTime(0, 0)), hasta(QDate(2027, 3, 31), QTime(23, 59, 59));
    for (const Caso& c : casos) {
        double iqs = 0;
        const qint64 antes = Empresa().StatementCount();
        EXPECT_EQ(calidad->CategoriaProveedor(c.proveedor, desde, hasta, iqs), c.categoria) << c.proveedor;
        EXPECT_DOUBLE_EQ(iqs, c.iqs) << c.proveedor;
        // One statement for the period, one for the levels, whatever the receipts.
        EXPECT_LE(Empresa().StatementCount() - antes, 2) << c.proveedor;
    }
}

TEST_P(Calidad, InspeccionExentaPorNivel)
{
    EXPECT_FALSE(calidad->EsInspeccionExenta(30, "A", "G1")); // no plan
    Ejecutar("INSERT INTO NIVINSP (CodigoProveedor, CodigoArticulo, CodigoGama, InspeccionesIniciales) "
             "VALUES (30, 'A', 'G1', 10)");
    EXPECT_FALSE(calidad->EsInspeccionExenta(30, "A", "G1")); // no level
    Ejecutar("INSERT INTO LNIVINSP (CodigoProveedor, CodigoArticulo, CodigoGama, Linea, NumInspeccionesMin, "
             "FrecuenciaInspeccion) VALUES (30, 'A', 'G1', 1, 5, 4), (30, 'A', 'G1', 2, 11, 4)");
    int dia = 1;
    const auto informe = [&](const QString& estado = QStringLiteral("Terminado"), double defectos = 0) {
        Informe("1/1", 0, estado, defectos, 30, "A", "G1", QDate(2027, 1, dia++));
    };
    // C = 10 + the clean finished reports: at 11 the first level inspects ((11 + 1) mod 4 = 0);
    // at 12 to 15 the second one: exempt three times, then inspected.
    const bool esperado[] = {false, true, true, true, false};
    for (int i = 0; i < 5; ++i) {
        informe();
        EXPECT_EQ(calidad->EsInspeccionExenta(30, "A", "G1"), esperado[i]) << "C = " << 11 + i;
    }
    // Reports not finished neither count nor stop the walk; another plan's do not count.
    informe("Pendiente", 5);
    Informe("1/1", 0, "Terminado", 0, 30, "A", "G2", QDate(2027, 2, 1));
    EXPECT_FALSE(calidad->EsInspeccionExenta(30, "A", "G1")); // C = 15
    // A defective finished report: only the clean ones after it count, without the initial ten.
    informe("Terminado", 1);
    EXPECT_FALSE(calidad->EsInspeccionExenta(30, "A", "G1")); // C = 0
    for (int i = 0; i < 5; ++i)
        informe();
    EXPECT_FALSE(calidad->EsInspeccionExenta(30, "A", "G1")); // C = 5, the first level's minimum
    Ejecutar("UPDATE LNIVINSP SET NumInspeccionesMin = 4 WHERE Linea = 1");
    EXPECT_TRUE(calidad->EsInspeccionExenta(30, "A", "G1")); // (5 + 1) mod 4 = 2
    // A level without a frequency inspects every lot.
    Ejecutar("UPDATE LNIVINSP SET FrecuenciaInspeccion = 0 WHERE Linea = 1");
    EXPECT_FALSE(calidad->EsInspeccionExenta(30, "A", "G1"));
}

TEST_P(Calidad, InspeccionExentaConElMinimoIgual)
{
    Ejecutar("INSERT INTO NIVINSP (CodigoProveedor, CodigoArticulo, CodigoGama, InspeccionesIniciales) "
             "VALUES (30, 'A', 'G1', 12)");
    Ejecutar("INSERT INTO LNIVINSP (CodigoProveedor, CodigoArticulo, CodigoGama, Linea, NumInspeccionesMin, "
             "FrecuenciaInspeccion) VALUES (30, 'A', 'G1', 1, 12, 4)");
    EXPECT_FALSE(calidad->EsInspeccionExenta(30, "A", "G1")); // C = 12 = the minimum
    Ejecutar("UPDATE LNIVINSP SET NumInspeccionesMin = 11");
    EXPECT_TRUE(calidad->EsInspeccionExenta(30, "A", "G1")); // (12 + 1) mod 4 = 1
}

TEST_P(Calidad, InspeccionesPendientesDelLote)
{
    QStringList progreso;
    InteraccionDatos().MensajeProgreso = [&](const QString& Funcion, const QString& Titulo, const QString&) {
        progreso << Funcion + ":" + Titulo;
    };
    const auto quitar = qScopeGuard([] { InteraccionDatos().MensajeProgreso = nullptr; });
    int numero = 0;
    const auto movimiento = [&](const QString& articulo, const QString& lote, const QString& tipo, int documento) {
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, NumeroLote, TipoMovimiento, NumeroDocumento) "
                 "VALUES (?, ?, ?, ?, ?)",
                 {++numero, articulo, lote, tipo, documento});
    };
    movimiento("A", "L1", "EOF", 12);
    movimiento("A", "L2", "EC", 40);
    movimiento("A", "L3", "EOF", 13);
    for (int orden = 20; orden < 30; ++orden)
        movimiento("A", "L3", "EOF", orden);
    Informe("OF:12/10", 0, "Terminado");
    Informe("OF:123/1", 0, "Pendiente");  // another order's
    Informe("OF:1/2", 0, "Pendiente");
    Informe("OF:40/1", 0, "Pendiente");   // the lot came from a purchase
    Informe("OF:13/20", 0, "Pendiente");
    struct Caso
    {
        const char* articulo;
        const char* lote;
        bool pendientes;
    } casos[] = {{"A", "", false}, {"", "L1", false}, {"A", "L1", false}, {"A", "L2", false},
                 {"A", "L3", true}, {"B", "L3", false}};
    for (const Caso& c : casos) {
        progreso.clear();
        const qint64 antes = Empresa().StatementCount();
        EXPECT_EQ(calidad->TieneInspeccionesPendientes(c.articulo, c.lote), c.pendientes) << c.articulo << c.lote;
        const bool preguntado = *c.articulo && *c.lote;
        // One statement over the lot's orders, whatever their number.
        EXPECT_EQ(Empresa().StatementCount() - antes, preguntado ? 1 : 0) << c.articulo << c.lote;
        if (!preguntado)
            EXPECT_TRUE(progreso.isEmpty());
        else
            EXPECT_EQ(progreso.join(' '), "ON:Comprobando Inspecciones Pendientes OFF:Comprobando Inspecciones Pendientes");
    }
    Ejecutar("UPDATE INSPECC SET Estado = 'Pendiente' WHERE NumeroDocumento = 'OF:12/10'");
    EXPECT_TRUE(calidad->TieneInspeccionesPendientes("A", "L1"));
}

TEST_P(Calidad, PiezasContablesDeLaOperacion)
{
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoGama) VALUES (5, 10, ?), (5, 20, ''), (5, 30, ?)",
             {"G1\r\nG2", "G1"});
    Ejecutar("INSERT INTO GCNTROL (Codigo, PiezasContables) VALUES ('G1', 'NO'), ('G2', 'SI')");
    Informe("OF:5/20", 0, "Pendiente", 0, 0, {}, {}, QDate(2027, 1, 1), "SI");
    Informe("OF:5/30", 0, "Pendiente", 0, 0, {}, {}, QDate(2027, 1, 1), "NO");
    struct Caso
    {
        int orden, secuencia;
        bool contables;
    } casos[] = {{0, 10, false}, {5, 0, false}, {5, 10, true}, {5, 20, true}, {5, 30, false}, {5, 40, false},
                 {50, 20, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(calidad->HayInspeccionConPiezasContables(c.orden, c.secuencia), c.contables)
            << c.orden << "/" << c.secuencia;
}

TEST_P(Calidad, FechaDeCalibracion)
{
    Ejecutar("INSERT INTO EQUIPO (CodigoEquipo, IntervaloCalibracion, FechaProxCalBloqueada) VALUES "
             "('E1', 1, 'NO'), ('E2', 1, 'NO'), ('E3', 3, 'SI'), ('E4', 6, ''), ('E5', 1, 'NO')");
    const auto calibracion = [&](const char* equipo, const QDate& fecha) {
        Ejecutar("INSERT INTO CALIBRAC (CodigoEquipo, Fecha) VALUES (?, ?)", {equipo, QDateTime(fecha, QTime(0, 0))});
    };
    calibracion("E1", QDate(2026, 12, 31));
    calibracion("E1", QDate(2027, 1, 31)); // the latest: + 1 month, a common year
    calibracion("E2", QDate(2028, 1, 31)); // a leap year
    calibracion("E3", QDate(2027, 1, 31));
    calibracion("E4", QDate(2027, 8, 31)); // + 6 months
    const auto proxima = [&](const char* equipo) {
        const QVariant v = Leer("SELECT FechaProximaCalibracion FROM EQUIPO WHERE CodigoEquipo = ?", {equipo});
        // A column left out holds the empty date.
        const QDate fecha = v.isNull() ? QDate() : SqlDateTimeArgument(v).date();
        return fecha == FechaVacia().date() ? QDate() : fecha;
    };
    EXPECT_EQ(calidad->FechaUltimaCalibracion("E1"), QDateTime(QDate(2027, 1, 31), QTime(0, 0)));
    EXPECT_TRUE(EsFechaVacia(calidad->FechaUltimaCalibracion("E5")));
    EXPECT_TRUE(calidad->AjustaFechaProximaCalibracion("E1"));
    EXPECT_EQ(proxima("E1"), QDate(2027, 2, 28));
    EXPECT_TRUE(calidad->AjustaFechaProximaCalibracion("E2"));
    EXPECT_EQ(proxima("E2"), QDate(2028, 2, 29));
    EXPECT_TRUE(calidad->AjustaFechaProximaCalibracion("E4"));
    EXPECT_EQ(proxima("E4"), QDate(2028, 2, 29));
    EXPECT_FALSE(calidad->AjustaFechaProximaCalibracion("E3")); // locked
    EXPECT_FALSE(proxima("E3").isValid());
    EXPECT_FALSE(calidad->AjustaFechaProximaCalibracion("NO-EXISTE"));
    // Without calibrations the user gives the date; a wrong one is asked again, an empty answer
    // (and silence) leaves the gauge as it was.
    sink.Script({"31/02/2027", ""});
    EXPECT_FALSE(calidad->AjustaFechaProximaCalibracion("E5"));
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Fecha de Próxima Calibración es incorrecta! Repita por favor."));
    EXPECT_TRUE(MensajeMostrado("Introduzca la Fecha de Próxima Calibración para el Equipo E5"));
    EXPECT_FALSE(proxima("E5").isValid());
    {
        TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
        const auto hablar = qScopeGuard([] { TMensajeria::Instance().SetGradoSilencioProceso({}); });
        sink.Script({"15/03/2027"});
        EXPECT_FALSE(calidad->AjustaFechaProximaCalibracion("E5"));
    }
    EXPECT_FALSE(proxima("E5").isValid());
    sink.Script({"15/03/2027"});
    EXPECT_TRUE(calidad->AjustaFechaProximaCalibracion("E5"));
    EXPECT_EQ(proxima("E5"), QDate(2027, 3, 15));
}

TEST_P(Calidad, EquiposSinCalibrarPorOrden)
{
    const QDateTime vacia = FechaVacia();
    const auto equipo = [&](const char* codigo, const QVariant& proxima, int dias, const QVariant& baja) {
        Ejecutar("INSERT INTO EQUIPO (CodigoEquipo, Descripcion, FechaProximaCalibracion, DiasAntelacion, FechaBaja) "
                 "VALUES (?, ?, ?, ?, ?)",
                 {codigo, QStringLiteral("Equipo ") + codigo, proxima, dias, baja});
    };
    const auto dia = [](int m, int d) { return QVariant(QDateTime(QDate(2027, m, d), QTime(0, 0))); };
    equipo("E1", dia(3, 10), 10, QVariant());       // notice from 28 February
    equipo("E2", dia(3, 1), 0, QVariant(vacia));    // due that day; withdrawal at the empty date
    equipo("E3", dia(2, 1), 0, dia(2, 15));         // withdrawn
    equipo("E4", QVariant(), 30, QVariant());       // no next date
    equipo("E5", QVariant(vacia), 30, QVariant());  // the empty date is none
    equipo("E6", dia(3, 11), 10, QVariant());       // notice from 1 March, not yet on 28 February
    equipo("E7", dia(1, 20), 0, QVariant());        // overdue
    EXPECT_EQ(calidad->GetEquiposSinCalibrar(QDateTime(QDate(2027, 2, 28), QTime(0, 0))),
              "20/01/2027|E7|Equipo E7\r\n10/03/2027|E1|Equipo E1");
    EXPECT_EQ(calidad->GetEquiposSinCalibrar(QDateTime(QDate(2027, 3, 1), QTime(0, 0))),
              "20/01/2027|E7|Equipo E7\r\n01/03/2027|E2|Equipo E2\r\n10/03/2027|E1|Equipo E1\r\n"
              "11/03/2027|E6|Equipo E6");
    EXPECT_EQ(calidad->GetEquiposSinCalibrar(QDateTime(QDate(2027, 1, 1), QTime(0, 0))), "");
}

INSTANTIATE_FOR_ENGINES(Calidad);

} // namespace
