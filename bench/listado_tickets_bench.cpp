// The ticket listing: the delivery notes of the menu's default range (every note of the year,
// four lines each) filled into the print engine's header and line tables by the listing's
// filling, against the bare select of the same headers and lines, same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: one header row per note, one line row per
// line, and the sum of TotalAlbaran equal to the lines' amounts with their VAT; the statements per
// window of tickets are counted. The first argument is the number of notes (20,000 by default);
// a quarter of it is measured too, to show the cost per note stays flat.
#include "FacturacionBench.h"
#include "pos/ListadoTickets.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

namespace
{
using bench::AbrirBase;
using bench::BorrarBase;
using bench::Numero;

int kAlbaranes = 20000;
constexpr int kLineas = 4;

double Importe(int albaran, int linea) { return 1 + (albaran * 7 + linea) % 50; }

struct TMedida
{
    double Programa = 0, Desnudo = 0;
    qint64 Sentencias = 0;
};

TMedida Medir(const TSqlConnectionParams& base, int Albaranes, int n)
{
    TXOQDatabase empresa, general;
    AbrirBase(empresa.Conexion(), base, "bltic", 2 * n);
    AbrirBase(general.Conexion(), base, "bltic", 2 * n + 1);
    TSqlConnection& c = empresa.Conexion();
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "SERIE", "CLIENTE", "AGENTE", "FPAGO", "TRANSPRT",
                           "ARTICULO", "ALBARAN", "LALBARAN", "PEDIDO", "CLIEARTI", "GACLIART", "GACLIARR",
                           "PARAALMA", "NOMBTTEM"},
                       &general.Conexion());
    bench::Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    bench::Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    bench::Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, CodigoMercancia) VALUES ('A', 'Pieza', 'HS1')");
    bench::TCargaAlbaranes carga;
    carga.Albaranes = Albaranes;
    carga.Lineas = kLineas;
    carga.Clientes = 50;
    carga.Importe = Importe;
    bench::CargarAlbaranes(c, carga);

    TMDFacturacion facturacion(nullptr, &empresa);
    TMDAlmacen almacen(nullptr, &empresa);
    TListadoTickets listado(facturacion, &almacen);
    TSeleccionTickets s;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    TMedida m;
    TTablasListado tablas;
    const QString cabecera =
        tablas.Crear(general.Conexion(), "fPUNTLTIC", "Temporal", TListadoTickets::DeclaracionCabecera());
    const QString lineas = tablas.Crear(general.Conexion(), "fPUNTLTIC", "LTemporal", TListadoTickets::DeclaracionLineas());
    BenchCheck(!cabecera.isEmpty() && !lineas.isEmpty(), "tablas del listado");
    int escritos = 0;
    m.Programa = Milisegundos([&] { escritos = listado.Cargar(s, general.Conexion(), cabecera, lineas); });
    m.Sentencias = listado.Sentencias();
    BenchCheckCount(qint64(escritos), Albaranes, "tickets escritos");
    BenchCheckCount(qint64(Numero(general.Conexion(), "SELECT COUNT(*) FROM " + cabecera)), Albaranes, "cabeceras");
    BenchCheckCount(qint64(Numero(general.Conexion(), "SELECT COUNT(*) FROM " + lineas)), qint64(Albaranes) * kLineas,
                    "líneas");
    double esperado = 0;
    for (int a = 1; a <= Albaranes; ++a)
        for (int l = 1; l <= kLineas; ++l)
            esperado += Importe(a, l) * 1.21;
    const double total = Numero(general.Conexion(), "SELECT SUM(TotalAlbaran) FROM " + cabecera);
    BenchCheck(std::abs(total - esperado) < 0.01 * Albaranes, "suma de TotalAlbaran");

    // The bare road: the headers of the range and their lines, every row read.
    qint64 filas = 0;
    m.Desnudo = Milisegundos([&] {
        const TSqlResult a = c.Execute("SELECT * FROM ALBARAN WHERE NumeroAlbaran >= ? AND NumeroAlbaran <= ? AND "
                                       "CodigoCliente >= ? AND CodigoCliente <= ? AND Fecha >= ? AND Fecha <= ?",
                                       {0, 999999999, 0, 999999999, QDateTime(s.DesdeFecha, QTime(0, 0)),
                                        QDateTime(s.HastaFecha, QTime(23, 59, 59))});
        const TSqlResult l = c.Execute("SELECT * FROM LALBARAN WHERE NumeroAlbaran >= ? AND NumeroAlbaran <= ? "
                                       "ORDER BY NumeroAlbaran, Linea",
                                       {0, 999999999});
        filas = a.rows.size() + l.rows.size();
    });
    BenchCheckCount(filas, qint64(Albaranes) * (kLineas + 1), "filas desnudas");
    BorrarBase(empresa.Conexion());
    BorrarBase(general.Conexion());
    return m;
}

void MedirMotor(const TSqlConnectionParams& base, const char* motor)
{
    int n = 0;
    for (int albaranes : {kAlbaranes / 4, kAlbaranes}) {
        const TMedida m = Medir(base, albaranes, n++);
        const double ventanas = std::ceil(double(albaranes) / TListadoTickets::kVentana);
        std::printf("%s: %d albaranes de %d líneas: listado %.0f ms (%.3f ms por albarán, %.1f sentencias por ventana "
                    "de %d), select desnudo %.0f ms, %.2fx\n",
                    motor, albaranes, kLineas, m.Programa, m.Programa / albaranes, double(m.Sentencias) / ventanas,
                    TListadoTickets::kVentana, m.Desnudo, m.Programa / m.Desnudo);
        std::fflush(stdout);
    }
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kAlbaranes, MedirMotor);
}
