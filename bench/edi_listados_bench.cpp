// The comparison listing of stored customer messages (each line beside what the customer's
// pending orders hold for its day, and the pending order lines due before it) over 100 and 200
// messages of 20 lines among 50,000 and 100,000 order lines, against the bare grouped select of
// the same pending quantities (per customer, article, address and day, by the stock area's
// pending rule) added up to each message line in C++, in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the sum of the rows'
// CantidadPedido, and the listing's rows.
#include "FacturacionBench.h"
#include "edi/messages/ListadosMensajesEDI.h"
#include "stock/ReglasPendientes.h"

#include <QMap>

namespace
{
using bench::Ejecutar;

int kMensajes = 200;
constexpr int kLineasMensaje = 20;
constexpr int kArticulos = 100;
constexpr int kClientes = 50;
constexpr int kDias = 30; // the order lines' customer dates: 30 days from the first message line's
int g_mensajes = 0;
double g_suma = 0;
qsizetype g_filas = 0;
const QDate kPrimerDia(2024, 5, 10);

QString Articulo(int a) { return QStringLiteral("ART%1").arg(a, 3, 10, QLatin1Char('0')); }
QString Mensaje(int m) { return QStringLiteral("B%1").arg(m, 4, 10, QLatin1Char('0')); }
int ClienteMensaje(int m) { return 101 + m % kClientes; }

void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAALMA", "DELINS", "LDELINS", "CLIENTE", "ARTICULO", "PEDIDO", "LPEDIDO", "ALBARAN",
                           "LALBARAN", "PARAGENE"});
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
    BenchCheck(c.BeginTransaction(), "carga");
    QStringList clientes, articulos;
    for (int k = 0; k < kClientes; ++k)
        clientes << QStringLiteral("(%1, 'Cliente %1')").arg(101 + k);
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES " + clientes.join(','));
    for (int a = 0; a < kArticulos; ++a)
        articulos << QStringLiteral("('%1', 'Pieza %1')").arg(Articulo(a));
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
    // As many orders of 100 lines as messages times 5: 100,000 order lines for 200 messages.
    const int pedidos = g_mensajes * 5;
    for (int p = 1; p <= pedidos; ++p) {
        const QDate dia = kPrimerDia.addDays(p % kDias);
        Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoDireccionEnvio, SuPedido, Estado) "
                    "VALUES (?, ?, 'D1', 'R', 'Pendiente')",
                 {p, 101 + p % kClientes});
        QStringList l;
        for (int i = 1; i <= 100; ++i)
            l << QStringLiteral("(%1, %2, %3, '%4', %5, 'Pendiente', '%6', '%6')")
                     .arg(p)
                     .arg(i)
                     .arg(101 + p % kClientes)
                     .arg(Articulo(i - 1))
                     .arg(1 + (p + i) % 9)
                     .arg(dia.toString("yyyy-MM-dd 00:00:00"));
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Estado, "
                    "FechaEntrega, FechaEntregaJIT) VALUES " +
                        l.join(','));
    }
    // Each message: 20 articles, one line each on consecutive days.
    for (int m = 0; m < g_mensajes; ++m) {
        Ejecutar(c, "INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) VALUES (?, ?, 'Pedido Abierto', ?)",
                 {Mensaje(m), ClienteMensaje(m), QDateTime(kPrimerDia, QTime(0, 0))});
        QStringList l;
        for (int i = 0; i < kLineasMensaje; ++i) {
            const QString articulo = Articulo((m + i * 5) % kArticulos);
            l << QStringLiteral("('%1', %2, 'D1', 'R', '%3', '%3', %4, '%5', 0, 0)")
                     .arg(Mensaje(m))
                     .arg(i + 1)
                     .arg(articulo)
                     .arg(5 + i)
                     .arg(kPrimerDia.addDays(i).toString("yyyy-MM-dd 00:00:00"));
        }
        Ejecutar(c, "INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoDireccionEnvio, SuPedido, CodigoArticulo, "
                    "CodigoAlternativo, Cantidad, FechaEntrega, NumeroRegistro, LineaRegistro) VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

double Programa(TXOQDatabase& db)
{
    TListadosMensajesEDI listados(db.Conexion());
    QList<TMensajeListadoEDI> mensajes;
    const double ms = Milisegundos([&] {
        BenchCheck(listados.Comparativo(Mensaje(0), Mensaje(g_mensajes - 1), QDate(2024, 1, 1), QDate(2024, 12, 31),
                                        false, mensajes),
                   qPrintable(listados.Error()));
    });
    BenchCheckCount(mensajes.size(), g_mensajes, "mensajes listados");
    g_suma = 0;
    g_filas = 0;
    for (const TMensajeListadoEDI& m : mensajes)
        for (const QVariantMap& f : m.Lineas) {
            g_suma += f.value("CantidadPedido").toDouble();
            ++g_filas;
        }
    return ms;
}

// The same quantities by the bare grouped select, matched to the message lines by hand: each
// line counts what is due on its day and, as rows of their own, what is due before it.
double Sentencias(TSqlConnection& c)
{
    return Milisegundos([&] {
        const TSqlResult pendientes = c.Execute(
            QStringLiteral("SELECT P.CodigoCliente, L.CodigoArticulo, P.CodigoDireccionEnvio, L.FechaEntregaJIT, "
                           "COUNT(*), SUM(%1) FROM LPEDIDO L JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
                           "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo "
                           "WHERE L.Estado = 'Pendiente' GROUP BY P.CodigoCliente, L.CodigoArticulo, "
                           "P.CodigoDireccionEnvio, L.FechaEntregaJIT")
                .arg(SqlColumnaPteEnviar(TablaSinPrefijo)));
        BenchCheck(pendientes.ok, qPrintable(pendientes.error));
        struct TDia {
            qint64 Lineas = 0;
            double Pendiente = 0;
        };
        QHash<QString, QMap<QDateTime, TDia>> porClave;
        for (const auto& f : pendientes.rows)
            porClave[f[0].toString() + '|' + f[1].toString().trimmed() + '|' + f[2].toString().trimmed()]
                    [f[3].toDateTime()] = {f[4].toLongLong(), f[5].toDouble()};
        const TSqlResult lineas = c.Execute(
            "SELECT D.CodigoCliente, L.CodigoArticulo, L.CodigoDireccionEnvio, L.FechaEntrega FROM LDELINS L "
            "JOIN DELINS D ON D.NumeroMensaje = L.NumeroMensaje WHERE L.NumeroMensaje >= ? AND L.NumeroMensaje <= ?",
            {Mensaje(0), Mensaje(g_mensajes - 1)});
        BenchCheck(lineas.ok, qPrintable(lineas.error));
        g_suma = 0;
        g_filas = 0;
        for (const auto& f : lineas.rows) {
            const QMap<QDateTime, TDia> dias =
                porClave.value(f[0].toString() + '|' + f[1].toString().trimmed() + '|' + f[2].toString().trimmed());
            const QDateTime entrega = f[3].toDateTime();
            for (auto it = dias.cbegin(); it != dias.cend() && it.key() <= entrega; ++it) {
                g_suma += it.value().Pendiente;
                if (it.key() < entrega)
                    g_filas += it.value().Lineas;
            }
            ++g_filas;
        }
    });
}

qsizetype g_filasPrograma = 0;

// Both roads give the same sum; the program's rows are the bare road's.
double Comprobar(TSqlConnection&)
{
    BenchCheck(g_suma > 0, "cantidades pedidas");
    return g_suma;
}

void MedirListado(const TSqlConnectionParams& base, const char* motor)
{
    static const char* kPrefijos[] = {"bedla", "bedlb"};
    int n = 0;
    const int total = kMensajes;
    for (int mensajes : {total / 2, total}) {
        g_mensajes = mensajes;
        bench::TCaminos caminos{kPrefijos[n++], "las cantidades pedidas no son las mismas", Preparar,
                                [](TXOQDatabase& db) {
                                    const double ms = Programa(db);
                                    g_filasPrograma = g_filas;
                                    return ms;
                                },
                                [](TSqlConnection& c) {
                                    const double ms = Sentencias(c);
                                    BenchCheckCount(g_filas, g_filasPrograma, "filas del listado");
                                    return ms;
                                },
                                Comprobar,
                                {},
                                {}};
        caminos.Rondas = 3;
        const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
        std::printf("%s: comparativo de %d mensajes de %d líneas entre %d líneas de pedido: listado %.1f ms (%lld "
                    "sentencias), select agrupada %.1f ms (%lld), %.2fx (mediana %.2fx; %lld filas, suma %.0f)\n",
                    motor, mensajes, kLineasMensaje, mensajes * 500, m.Ms[0], m.Sentencias[0], m.Ms[1], m.Sentencias[1],
                    m.Ms[0] / m.Ms[1], MedianaProporcion(m.Rondas[0], m.Rondas[1]), qint64(g_filasPrograma), m.Total[0]);
        std::fflush(stdout);
    }
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kMensajes, MedirListado);
}
