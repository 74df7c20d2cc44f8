// Manufacturing-order documents: 100 orders of 30 operations (three components of 10, each with
// one alternative on its first operation) and 20 materials, listed one document per order and
// component, valued, by the order document's fill; against the bare selects of the same rows
// and joins (the orders with article and customer, and per order its operations with their
// centres, alternatives, materials with their articles and purchase lines), in the same run, on
// SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Both roads are checked for their
// operation, alternative and material counts and for the valuation total of the operations;
// the fill's statements are checked to grow by the same number per order.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "core/data/components/SesionDatos.h"
#include "production/core/DocumentoOrdenFabricacion.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

#include <cmath>

namespace
{
using bench::Ejecutar;

constexpr int kOrdenes = 100;
constexpr int kComponentes = 3;
constexpr int kOperacionesComponente = 10;
constexpr int kOperaciones = kComponentes * kOperacionesComponente;
constexpr int kMateriales = 20;
constexpr double kCantidad = 200;
constexpr double kTarifaCentro = 30;
constexpr int kRondas = 5;
// Units per hour of the operations in turn: whole hours for 200 units, so every value is exact.
constexpr double kPiezasHora[] = {20, 40, 50, 100, 200};

QString Componente(int k) { return QStringLiteral("C%1").arg(k); }

// Rows in multi-row inserts of 500.
void InsertarFilas(TSqlConnection& c, const QString& cabecera, const QStringList& filas)
{
    for (int desde = 0; desde < filas.size(); desde += 500)
        Ejecutar(c, cabecera + filas.mid(desde, 500).join(','));
}

// The valuation of operation `i` of a component: (preparation + units / units per hour) x rate.
double ValorOperacion(int i) { return (1 + kCantidad / kPiezasHora[i % 5]) * kTarifaCentro; }

void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAALMA", "ARTICULO", "MOVIMTO", "ALMACEN", "NALMACEN", "INVENT", "LINVENT", "TARIFA",
                           "UBICCION", "PARAPROD", "ORDEN", "OORDEN", "OORDALT", "CORDEN", "PROCESO", "PROVEEDR",
                           "GCNTROL", "UTILLAJE", "ENVASE", "CLIENTE", "LPEDIDOC"});
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
    Ejecutar(c, "INSERT INTO PARAPROD (IdRegistro, ActividadStandard, ActividadMinima, ActividadMaxima) "
                "VALUES (1, 100, 80, 120)");
    Ejecutar(c, "INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('T1', 'Torno', ?)", {kTarifaCentro});
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList articulos{QStringLiteral("('P', 'Producto', 'U1', 'ud')")}, ordenes, operaciones, alternativas,
        materiales, pedidos;
    for (int m = 1; m <= kMateriales; ++m)
        articulos << QStringLiteral("('M%1', 'Material %1', 'A%1', 'kg')").arg(m);
    for (int o = 1; o <= kOrdenes; ++o) {
        ordenes << QStringLiteral("(%1, 'P', %2, 1)").arg(o).arg(kCantidad);
        for (int k = 0; k < kComponentes; ++k)
            for (int i = 0; i < kOperacionesComponente; ++i) {
                const int secuencia = 10 * (k * kOperacionesComponente + i + 1);
                operaciones << QStringLiteral("(%1, %2, '%3', %4, 'Op', '', 'Interna', 'T1', %5, 1, %6, "
                                              "'P/Hora', 0, '', '')")
                                   .arg(o)
                                   .arg(secuencia)
                                   .arg(Componente(k))
                                   .arg(10 * (i + 1))
                                   .arg(kCantidad)
                                   .arg(kPiezasHora[i % 5]);
                if (i == 0)
                    alternativas << QStringLiteral("(%1, %2, 1, 'T1', 'Interna', 25, 'P/Hora')").arg(o).arg(secuencia);
            }
        for (int m = 1; m <= kMateriales; ++m)
            materiales << QStringLiteral("(%1, '%2', %3, 'M%3', 1, 10)").arg(o).arg(Componente(m % kComponentes)).arg(m);
        pedidos << QStringLiteral("(%1, 1, 'OF:%1/10', 'M1')").arg(o);
    }
    InsertarFilas(c, "INSERT INTO ARTICULO (Codigo, Descripcion, Ubicacion, UnidadMedida) VALUES ", articulos);
    InsertarFilas(c, "INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, CodigoCliente) VALUES ", ordenes);
    InsertarFilas(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, "
                     "Descripcion, DescripcionAmpliada, TipoOperacion, CodigoProceso, Cantidad, "
                     "TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, Tarifa, CodigoGama, "
                     "CodigoUtillaje) VALUES ",
                  operaciones);
    InsertarFilas(c, "INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, CodigoProceso, TipoOperacion, "
                     "TiempoEjecucionPrev, UnidadTiempo) VALUES ",
                  alternativas);
    InsertarFilas(c, "INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, "
                     "NumeroOperacion) VALUES ",
                  materiales);
    InsertarFilas(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, Destino, CodigoArticulo) VALUES ", pedidos);
    BenchCheck(c.Commit(), "confirmación de carga");
    c.ExecuteNative("ANALYZE");
}

// What a road read: operation, alternative and material lines and the operations' valuation.
struct TCuenta
{
    qint64 Operaciones = 0, Alternativas = 0, Materiales = 0, Documentos = 0;
    double Valoracion = 0;
};

void Comprobar(const TCuenta& t, const char* camino)
{
    BenchCheckCount(t.Documentos, qint64(kOrdenes) * kComponentes, camino);
    BenchCheckCount(t.Operaciones, qint64(kOrdenes) * kOperaciones, camino);
    BenchCheckCount(t.Alternativas, qint64(kOrdenes) * kComponentes, camino);
    BenchCheckCount(t.Materiales, qint64(kOrdenes) * kMateriales, camino);
    double esperada = 0;
    for (int i = 0; i < kOperacionesComponente; ++i)
        esperada += ValorOperacion(i);
    esperada *= double(kOrdenes) * kComponentes;
    BenchCheck(std::abs(t.Valoracion - esperada) < 0.005, camino);
}

TCuenta Programa(TSqlConnection& c, TMDAlmacen& almacen, qint64 Hasta, int& Sentencias)
{
    TDocumentoOrdenFabricacion documento(c, almacen);
    TSeleccionDocumentoOF s;
    s.DesdeOrden = 1;
    s.HastaOrden = Hasta;
    TFilasDocumentoOF f;
    QString error;
    BenchCheck(documento.Leer(s, f, error), qPrintable("Leer: " + error));
    Sentencias = documento.Sentencias;
    TCuenta t;
    t.Documentos = f.Cabeceras.size();
    for (const QVariantMap& l : f.Lineas) {
        const QString op = l.value("NumeroOperacion").toString();
        if (!l.value("CodigoMaterial").toString().isEmpty())
            ++t.Materiales;
        else if (op == QLatin1String("Alt"))
            ++t.Alternativas;
        else if (!op.isEmpty()) {
            ++t.Operaciones;
            t.Valoracion += l.value("Valoracion").toDouble();
        }
    }
    return t;
}

// The same rows by bare selects: the orders with their article and customer, then per order its
// operations with their centres, its alternatives, its materials with their articles and the
// purchase lines bound for it, every column the fill reads; the valuation worked out in the
// client.
TCuenta Desnudo(TSqlConnection& c)
{
    TCuenta t;
    const TSqlResult o = c.Execute("SELECT O.Numero, O.Cantidad, A.Descripcion, C.Nombre FROM ORDEN O "
                                   "LEFT JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo "
                                   "LEFT JOIN CLIENTE C ON C.Codigo = O.CodigoCliente "
                                   "WHERE O.Numero >= ? AND O.Numero <= ? ORDER BY O.Numero",
                                   {1, kOrdenes});
    BenchCheck(o.ok && o.rows.size() == kOrdenes, "órdenes desnudas");
    for (const QVariantList& fila : o.rows) {
        const qint64 orden = fila[0].toLongLong();
        const TSqlResult ops = c.Execute(
            "SELECT O.CodigoComponente, O.NumeroSecuencia, O.Cantidad, O.TiempoPreparacionPrev, "
            "O.TiempoEjecucionPrev, P.Descripcion, P.TarifaCTS, O.* FROM OORDEN O "
            "LEFT JOIN PROCESO P ON P.Codigo = O.CodigoProceso WHERE O.NumeroOrden = ? "
            "ORDER BY O.CodigoComponente, O.NumeroSecuencia",
            {orden});
        const TSqlResult alt = c.Execute(
            "SELECT A.*, P.Descripcion FROM OORDALT A LEFT JOIN PROCESO P ON "
            "P.Codigo = A.CodigoProceso WHERE A.NumeroOrden = ? ORDER BY A.NumeroSecuencia, A.Linea",
            {orden});
        const TSqlResult mat = c.Execute(
            "SELECT M.*, A.Descripcion, A.Ubicacion FROM CORDEN M "
            "LEFT JOIN ARTICULO A ON A.Codigo = M.CodigoComponente WHERE M.NumeroOrden = ? "
            "ORDER BY M.CodigoArticulo, M.NumeroSecuencia",
            {orden});
        const TSqlResult ped = c.Execute("SELECT NumeroPedido, Linea, CodigoArticulo FROM LPEDIDOC WHERE Destino "
                                         "LIKE ? ORDER BY NumeroPedido, Linea",
                                         {QStringLiteral("OF:%1/%").arg(orden)});
        BenchCheck(ops.ok && alt.ok && mat.ok && ped.ok, "líneas desnudas");
        QString componente;
        for (const QVariantList& op : ops.rows) {
            if (op[0].toString() != componente) {
                componente = op[0].toString();
                ++t.Documentos;
            }
            const double tep = op[4].toDouble();
            t.Valoracion += tep == 0 ? 0 : (op[3].toDouble() + op[2].toDouble() / tep) * op[6].toDouble();
        }
        t.Operaciones += ops.rows.size();
        t.Alternativas += alt.rows.size();
        t.Materiales += mat.rows.size();
    }
    return t;
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TSesionDatos sesion;
    TSqlConnection& c = sesion.Database->Conexion();
    bench::AbrirBase(c, base, "docof", 0);
    sesion.Database->SetDatabaseName(c.DatabaseName());
    Cargar(c);
    TMDAlmacen almacen(nullptr, sesion.Database);
    // Statements grow by the same number per order: a quarter, a half and all the orders.
    int s25 = 0, s50 = 0, s100 = 0;
    Programa(c, almacen, kOrdenes / 4, s25);
    Programa(c, almacen, kOrdenes / 2, s50);
    Comprobar(Programa(c, almacen, kOrdenes, s100), "filas del programa");
    BenchCheckCount(s100 - s50, 2 * (s50 - s25), "sentencias por orden");
    Comprobar(Desnudo(c), "filas desnudas");
    TRondas camino, desnudo;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        int sentencias = 0;
        camino.Anotar(Milisegundos([&] { Programa(c, almacen, kOrdenes, sentencias); }));
        desnudo.Anotar(Milisegundos([&] { Desnudo(c); }));
    }
    std::printf("%s: documentos de %d órdenes de %d operaciones y %d materiales, separados por componente "
                "(%d documentos): %.1f ms; selects desnudos %.1f ms; x%.2f (mediana x%.2f); %.2f sentencias por "
                "orden (%d en total)\n",
                motor, kOrdenes, kOperaciones, kMateriales, kOrdenes * kComponentes, camino.Mejor(), desnudo.Mejor(),
                camino.Mejor() / desnudo.Mejor(), MedianaProporcion(camino, desnudo),
                double(s100 - s50) / (kOrdenes / 2), s100);
    std::fflush(stdout);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorAlmacen();
    TModuloDatos::DecimalesMonedaBase = 2;
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
