// Ticket lines: a ticket grown to 200 lines at the counter through the ticket's quick entry (the
// code looked up as an article or a box, checked, priced with the customer's conditions and
// saved with its stock movement in one transaction per line), against the bare statements of the
// same lines and movements (one transaction per line too), on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: 200 lines, 200 "SV" movements
// whose quantities are the lines', and the same ticket total; the time of each block of 50 lines
// is printed to show that a line costs the same however long the ticket already is, and the
// statements per line are counted.
#include "FacturacionBench.h"
#include "core/shell/framework/RegistroClases.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/ServicioTickets.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace
{
using bench::AbrirBase;
using bench::BorrarBase;
using bench::Ejecutar;
using bench::Numero;

int kLineas = 200;
constexpr int kBloque = 50;
constexpr int kArticulos = 20;

QString Articulo(int k) { return QStringLiteral("A%1").arg(k); }
// The code typed for line i: the articles in turn, every fourth line a box of 3 of them.
QString Codigo(int i) { return i % 4 == 0 ? QStringLiteral("C%1").arg(i % kArticulos + 1) : Articulo(i % kArticulos + 1); }
double Cantidad(int i) { return i % 4 == 0 ? 3 : 1; }

void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "SERIE", "CLIENTE", "AGENTE", "ARTICULO", "ALBARAN", "LALBARAN",
                          "PARAALMA", "MOVIMTO", "ALMACEN", "NALMACEN", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR",
                          "DESARTIC", "TARIFA", "COMISION", "AGRPCION", "GRANTAB", "GRANALIS", "ECOARTIC", "PEDIDO",
                          "LPEDIDO", "PARAPUNT", "CAJAARTI", "UBICCION", "INVENT", "LINVENT", "DIRCCION", "LPACKING"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion, ControlNumeroLote) "
                "VALUES (1, 'NO', 'NO', 'NO')");
    Ejecutar(c, "INSERT INTO PARAPUNT (IdRegistro, CodigoClienteHabitual1, SolicitarCantidadTicket) VALUES (1, 5, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes) "
                "VALUES (5, 'Cliente', 'Nacional', 1, 'Debidos')");
    const QVariant desde = QDateTime(QDate(2000, 1, 1), QTime(0, 0)), hasta = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
    for (int k = 1; k <= kArticulos; ++k) {
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)", {Articulo(k), Articulo(k)});
        Ejecutar(c, "INSERT INTO CAJAARTI (Codigo, CodigoArticulo, Descripcion, Cantidad) VALUES (?, ?, ?, 3)",
                 {QStringLiteral("C%1").arg(k), Articulo(k), QStringLiteral("Caja %1").arg(k)});
        Ejecutar(c, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta) VALUES (5, ?, 9)", {Articulo(k)});
        Ejecutar(c, "INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha, DesdeCantidad, "
                    "HastaCantidad, PrecioVenta) VALUES (5, ?, 1, ?, ?, 1, 100, 4)",
                 {Articulo(k), desde, hasta});
    }
    Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, Hora, CodigoCliente, CodigoMoneda, Cambio) "
                "VALUES (1, '2026-03-10', '1899-12-30 10:00:00', 5, 1, 1)");
}

struct TMedida {
    double Ms = 0;
    std::vector<double> Bloques = std::vector<double>(std::max(1, kLineas / kBloque));
    qint64 Sentencias = 0;
    qint64 Intercambios = 0; // with the engine, savepoints and transactions included
};

TMedida Programa(TXOQDatabase& db)
{
    TMDFacturacion facturacion(nullptr, &db);
    TMDAlmacen almacen(nullptr, &db);
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = &almacen;
    TServicioAlbaranes albaranes(&db, facturacion, almacen);
    TMDPuntoVenta tpv(&db);
    tpv.Almacen = &almacen;
    TServicioTickets tickets(albaranes, facturacion, tpv);
    TMedida m;
    const qint64 antes = db.Conexion().StatementCount(), idas = db.Conexion().Exchanges();
    for (int b = 0; b < int(m.Bloques.size()); ++b)
        m.Bloques[b] = Milisegundos([&] {
            for (int i = b * kBloque; i < std::min(kLineas, (b + 1) * kBloque); ++i) {
                QVariantMap linea;
                QString error;
                BenchCheck(tickets.AgregarLineaRapida(1, Codigo(i), linea, error), qPrintable(error));
            }
        });
    m.Sentencias = db.Conexion().StatementCount() - antes;
    m.Intercambios = db.Conexion().Exchanges() - idas;
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    for (double ms : m.Bloques)
        m.Ms += ms;
    return m;
}

// The same line and its movement written by plain statements: the line, the movement, the
// movement's number into the line.
TMedida Desnudo(TSqlConnection& c)
{
    TMedida m;
    const qint64 antes = c.StatementCount(), idas = c.Exchanges();
    for (int b = 0; b < int(m.Bloques.size()); ++b)
        m.Bloques[b] = Milisegundos([&] {
            for (int i = b * kBloque; i < std::min(kLineas, (b + 1) * kBloque); ++i) {
                const int linea = i + 1;
                const QString articulo = Articulo(i % kArticulos + 1);
                const double cantidad = Cantidad(i);
                BenchCheck(c.BeginTransaction(), "transacción");
                Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, "
                            "Importe, PorcentajeIVA, CodigoCliente) VALUES (1, ?, ?, ?, ?, 4, ?, 0, 5)",
                         {linea, articulo, articulo, cantidad, cantidad * 4});
                const int numero = int(Numero(c, "SELECT COALESCE(MAX(Numero), 0) + 1 FROM MOVIMTO"));
                Ejecutar(c, "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, TipoMovimiento, Cantidad, Precio, Importe, "
                            "NumeroDocumento, LineaDocumento) VALUES (?, ?, '2026-03-10', 'SV', ?, 4, ?, 1, ?)",
                         {numero, articulo, cantidad, cantidad * 4, linea});
                Ejecutar(c, "UPDATE LALBARAN SET NumeroMovimiento = ? WHERE NumeroAlbaran = 1 AND Linea = ?", {numero, linea});
                BenchCheck(c.Commit(), "confirmación");
            }
        });
    m.Sentencias = c.StatementCount() - antes;
    m.Intercambios = c.Exchanges() - idas;
    for (double ms : m.Bloques)
        m.Ms += ms;
    return m;
}

// What both roads must leave: the lines, one sale movement per line of its quantity, the total.
double Comprobar(TSqlConnection& c)
{
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 1")), kLineas, "líneas");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM MOVIMTO M JOIN LALBARAN L ON L.NumeroMovimiento = M.Numero "
                                     "WHERE M.TipoMovimiento = 'SV' AND M.Cantidad = L.Cantidad")),
                    kLineas, "movimientos de venta");
    double esperado = 0;
    for (int i = 0; i < kLineas; ++i)
        esperado += Cantidad(i) * 4;
    const double total = Numero(c, "SELECT SUM(Importe) FROM LALBARAN WHERE NumeroAlbaran = 1");
    BenchCheck(std::abs(total - esperado) < 0.005, "total del ticket");
    return total;
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase programa, desnuda;
    AbrirBase(programa.Conexion(), base, "bltick", 0);
    AbrirBase(desnuda.Conexion(), base, "bltick", 1);
    Preparar(programa.Conexion());
    Preparar(desnuda.Conexion());
    const TMedida p = Programa(programa);
    const TMedida d = Desnudo(desnuda.Conexion());
    const double totalPrograma = Comprobar(programa.Conexion());
    BenchCheck(std::abs(totalPrograma - Comprobar(desnuda.Conexion())) < 0.005, "las dos vías no dan el mismo ticket");
    BorrarBase(programa.Conexion());
    BorrarBase(desnuda.Conexion());
    std::printf("%s: ticket de %d líneas por la entrada rápida: programa %.1f ms (%.1f sentencias, %.1f intercambios "
                "por línea), sentencias desnudas %.1f ms (%.1f, %.1f), %.2fx; por bloques de %d líneas:",
                motor, kLineas, p.Ms, double(p.Sentencias) / kLineas, double(p.Intercambios) / kLineas, d.Ms,
                double(d.Sentencias) / kLineas, double(d.Intercambios) / kLineas, p.Ms / d.Ms, kBloque);
    for (std::size_t b = 0; b < p.Bloques.size(); ++b)
        std::printf(" %.1f/%.1f ms (%.2fx)", p.Bloques[b], d.Bloques[b], p.Bloques[b] / d.Bloques[b]);
    std::printf("\n");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, Medir);
}
