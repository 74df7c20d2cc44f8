// Work in progress of an article made in open orders of 10 operations, each with 3 parts an
// operation: GetInventarioPCArticulo against the bare grouped select of the same parts' sums,
// in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Two orders have
// pieces waiting between every two operations (10 each, at a planned unit cost of 0.2 per
// operation: a value of 90 an order); in the others every operation finished the same 100
// pieces. Checked: the value. Printed: the statements of each road, which must not grow with
// the orders (the unit costs are computed for the operations holding pieces only).
#include "FacturacionBench.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/base/MessageSink.h"
#include "production/core/TMDProduccion.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

namespace
{
using bench::Ejecutar;

constexpr int kOperaciones = 10;
constexpr int kPartesOperacion = 3;
constexpr int kOrdenesEnCurso = 2;
constexpr double kValorOrdenEnCurso = 90;
// Runs of each road, the best one kept: the machine is shared.
constexpr int kRepeticiones = 9;
THeadlessMessageSink g_mensajes;

void InsertarFilas(TSqlConnection& c, const QString& cabecera, const QStringList& filas)
{
    for (int desde = 0; desde < filas.size(); desde += 1000)
        Ejecutar(c, cabecera + filas.mid(desde, 1000).join(','));
}

void Preparar(TSqlConnection& c, int Ordenes)
{
    bench::CrearTablas(c, {"PARAALMA", "ARTICULO", "MOVIMTO", "PARAPROD", "ORDEN", "OORDEN", "CORDEN", "PARTE"});
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                "ControlUbicaciones) VALUES (1, 'NO', 'NO', 'NO', 'NO')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList ordenes, operaciones, partes;
    int numero = 0;
    for (int o = 1; o <= Ordenes; ++o) {
        ordenes << QStringLiteral("(%1, 'P', 100, '2026-03-01 00:00:00', 'Abierta')").arg(o);
        for (int k = 1; k <= kOperaciones; ++k) {
            operaciones << QStringLiteral("(%1, %2, 'P', %2, 'Interna', 'Horas', 100, 0, 0.01, 20, 'Abierta')")
                               .arg(o)
                               .arg(k * 10);
            // The orders in progress lose 10 pieces at each operation; the others none.
            const double hechas = o <= kOrdenesEnCurso ? 100 - 10 * (k - 1) : 100;
            for (int p = 0; p < kPartesOperacion; ++p)
                partes << QStringLiteral("(1, '2026-03-%1 00:00:00', '1899-12-30 08:00:00', %2, %3, %4, 'P', %5, %6, "
                                         "'2', 'SI', 0)")
                              .arg(2 + p, 2, 10, QLatin1Char('0'))
                              .arg(++numero)
                              .arg(o)
                              .arg(k * 10)
                              .arg(k * 10)
                              .arg(p == 0 ? hechas : 0);
        }
    }
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'P')");
    InsertarFilas(c, "INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, Fecha, Situacion) VALUES ", ordenes);
    InsertarFilas(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, "
                     "TipoOperacion, UnidadTiempo, Cantidad, TiempoPreparacionPrev, TiempoEjecucionPrev, Tarifa, "
                     "SituacionOrden) VALUES ",
                  operaciones);
    InsertarFilas(c, "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                     "CodigoComponente, NumeroOperacion, CantidadTerminada, GradoAvance, PiezasContables, "
                     "CantidadDefectuosas) VALUES ",
                  partes);
    BenchCheck(c.Commit(), "confirmación de carga");
    c.ExecuteNative("ANALYZE");
}

struct TMedida
{
    double Ms = 0;
    qint64 Sentencias = 0;
};

const QDateTime kFecha(QDate(2026, 3, 31), QTime(0, 0));

void Medir(const TSqlConnectionParams& base, const char* motor, int Ordenes)
{
    TSesionDatos sesion;
    TSqlConnection& c = sesion.Database->Conexion();
    bench::AbrirBase(c, base, "inventario", Ordenes);
    sesion.Database->SetDatabaseName(c.DatabaseName());
    const double carga = Milisegundos([&] { Preparar(c, Ordenes); });
    TModuloDatos modulo;
    ModuloDatos = &modulo;
    TMDAlmacen almacen(nullptr, sesion.Database);
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = &almacen;
    TMDProduccion produccion(sesion.Database);
    produccion.Almacen = &almacen;
    produccion.Parametro(QStringLiteral("IdRegistro"));

    TMedida programa, desnudo;
    double valor = 0;
    qint64 antes = c.StatementCount();
    programa.Ms = MejorMilisegundos([&] { valor = produccion.GetInventarioPCArticulo("P", kFecha, "Situacion=Abierta"); }, kRepeticiones);
    programa.Sentencias = (c.StatementCount() - antes) / kRepeticiones;
    BenchCheck(std::abs(valor - kOrdenesEnCurso * kValorOrdenEnCurso) < 1e-6, "valor del inventario en curso");
    // The grouped reads alone: no operation of a closed order, so no unit cost is computed.
    TMedida lecturas;
    antes = c.StatementCount();
    lecturas.Ms = MejorMilisegundos([&] { valor = produccion.GetInventarioPCArticulo("P", kFecha, "Situacion=Cerrada"); },
                                    kRepeticiones);
    lecturas.Sentencias = (c.StatementCount() - antes) / kRepeticiones;
    BenchCheck(valor == 0, "sin órdenes cerradas");
    int filas = 0;
    antes = c.StatementCount();
    desnudo.Ms = MejorMilisegundos([&] {
        const TSqlResult r = c.Execute("SELECT NumeroOrden, NumeroSecuencia, SUM(CantidadTerminada), "
                                       "SUM(CantidadDefectuosas) FROM PARTE WHERE CodigoComponente = ? AND Fecha <= ? "
                                       "GROUP BY NumeroOrden, NumeroSecuencia",
                                       {"P", kFecha});
        BenchCheck(r.ok, "select agrupado");
        filas = int(r.rows.size());
    }, kRepeticiones);
    desnudo.Sentencias = (c.StatementCount() - antes) / kRepeticiones;
    BenchCheckCount(filas, Ordenes * kOperaciones, "filas del select agrupado");
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    ModuloDatos = nullptr;
    std::printf("%s, %d órdenes de %d operaciones (%d partes, carga %.0f ms): GetInventarioPCArticulo %.1f ms "
                "(%lld sentencias) x%.2f; sus lecturas agrupadas solas %.1f ms (%lld sentencias) x%.2f; select "
                "agrupado desnudo %.1f ms (%lld sentencia)\n",
                motor, Ordenes, kOperaciones, Ordenes * kOperaciones * kPartesOperacion, carga, programa.Ms,
                static_cast<long long>(programa.Sentencias), programa.Ms / desnudo.Ms, lecturas.Ms,
                static_cast<long long>(lecturas.Sentencias), lecturas.Ms / desnudo.Ms, desnudo.Ms,
                static_cast<long long>(desnudo.Sentencias));
    std::fflush(stdout);
    bench::BorrarBase(c);
}
} // namespace

// Arguments: the numbers of orders (100 200 by default: the statements must be the same).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorAlmacen();
    TMensajeria::Instance().SetSink(&g_mensajes);
    TModuloDatos::DecimalesMonedaBase = 2;
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i)
        tamanos << QString::fromLocal8Bit(argv[i]).toInt();
    if (tamanos.isEmpty())
        tamanos = {100, 200};
    QTemporaryDir carpeta;
    for (int n : tamanos)
        for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
            Medir(parametros, motor, n);
    return 0;
}
