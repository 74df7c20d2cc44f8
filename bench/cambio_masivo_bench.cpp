// +10 % on the purchase price of 20,000 supplier-article specifications (the rows of one
// supplier, as the specification window's filter shows them) by the bulk-change service of the
// specification windows, against the bare set-based UPDATE of the same rows in the same run, on
// SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. The service reads the rows with
// their checks, works the new prices out in the money type and writes them back as bound lists;
// the bare UPDATE rounds in the engine. Both roads are checked row by row: every price is the
// money-type result, and the other supplier's rows are untouched.
#include "FacturacionBench.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CambiosMasivosEspecificacion.h"

#include <algorithm>
#include <cmath>

namespace
{
using bench::Ejecutar;
using bench::Numero;

int kEspecificaciones = 20000;

// The price of specification i: one decimal, so that +10 % needs no rounding at two decimals
// and the bare UPDATE's ROUND in the engine gives the same prices as the money type.
double PrecioInicial(int i) { return 1.0 + (i % 5000) / 10.0; }

void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"ARTICULO", "PROVEEDR", "PROVARTI", "PARACONT"});
    Ejecutar(c, "INSERT INTO PARACONT (IdRegistro, DigitosCuentas) VALUES (1, 8)");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    for (int desde = 0; desde < kEspecificaciones; desde += 1000) {
        QStringList articulos, especificaciones;
        for (int i = desde; i < std::min(kEspecificaciones, desde + 1000); ++i) {
            const QString codigo = QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
            articulos << QStringLiteral("('%1', 'Artículo')").arg(codigo);
            // The initial price is kept in DtoLinea3, which the change leaves alone, to put it
            // back before each run.
            especificaciones << QStringLiteral("(1, '%1', %2, %2, '60000001')").arg(codigo).arg(PrecioInicial(i));
            if (i % 10 == 0)
                especificaciones << QStringLiteral("(2, '%1', %2, %2, '')").arg(codigo).arg(PrecioInicial(i));
        }
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
        Ejecutar(c, "INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, DtoLinea3, CuentaCompras) "
                    "VALUES " +
                        especificaciones.join(','));
    }
    BenchCheck(c.Commit(), "confirmación de carga");
}

// Every specification's price: supplier 1's with the increase (exactly the money type's
// result), supplier 2's as they were.
void Comprobar(TSqlConnection& c)
{
    const TSqlResult r = c.Execute("SELECT CodigoProveedor, CodigoArticulo, PrecioCompra FROM PROVARTI");
    BenchCheck(r.ok, qPrintable(r.error));
    BenchCheckCount(r.rows.size(), kEspecificaciones + kEspecificaciones / 10, "especificaciones");
    for (const auto& f : r.rows) {
        const int i = f[1].toString().mid(3).toInt();
        const TImporte inicial = TImporte::DeDouble(PrecioInicial(i));
        const double esperado = f[0].toInt() == 1
                                    ? (inicial + inicial.Porcentaje(TImporte(10))).Redondeado(2).ADouble()
                                    : PrecioInicial(i);
        BenchCheck(std::abs(f[2].toDouble() - esperado) < 1e-9,
                   qPrintable(QStringLiteral("precio de %1: %2 en vez de %3")
                                  .arg(f[1].toString())
                                  .arg(f[2].toDouble())
                                  .arg(esperado)));
    }
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    constexpr int kRepeticiones = 5;
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "bmasivo", 0);
    Cargar(c);
    TCambiosMasivosEspecificacion servicio(&db, {"PROVARTI", "CodigoProveedor", "PROVEEDR", "PrecioCompra",
                                                 "CuentaCompras", "¡No existe el Proveedor!",
                                                 "¡No existe el Artículo!", "Cuenta incorrecta"});
    // What the window's post fills when empty, as the window gives it.
    for (const char* texto : {"CodigoAlternativo", "Descripcion", "DescripcionAmpliada", "CuentaCompras", "NumeroPlano"})
        servicio.SiNulas << TColumnaSiNula{QString::fromLatin1(texto), ValorVacioAlGrabar(ftString)};
    for (const char* numero : {"DtoLinea1", "DtoLinea2", "DtoLinea3"})
        servicio.SiNulas << TColumnaSiNula{QString::fromLatin1(numero), ValorVacioAlGrabar(ftFloat)};
    double ms[2] = {1e300, 1e300};
    qint64 sentencias = 0;
    for (int r = 0; r < kRepeticiones; ++r)
        for (int camino = 0; camino < 2; ++camino) {
            Ejecutar(c, "UPDATE PROVARTI SET PrecioCompra = DtoLinea3");
            const qint64 antes = c.StatementCount();
            ms[camino] = std::min(ms[camino], Milisegundos([&] {
                if (camino == 0) {
                    BenchCheckCount(servicio.IncrementarPrecio("CodigoProveedor = 1", TImporte(10), 2),
                                    kEspecificaciones, qPrintable("especificaciones cambiadas " + servicio.Error));
                } else {
                    BenchCheck(c.BeginTransaction(), "transacción");
                    Ejecutar(c, "UPDATE PROVARTI SET PrecioCompra = ROUND(PrecioCompra * 1.1, 2) "
                                "WHERE CodigoProveedor = 1");
                    BenchCheck(c.Commit(), "confirmación");
                }
            }));
            if (camino == 0)
                sentencias = c.StatementCount() - antes;
            Comprobar(c);
        }
    bench::BorrarBase(c);
    std::printf("%s: +10 %% sobre %d especificaciones: %.1f ms (%lld sentencias) frente a %.1f ms (%.2fx)\n", motor,
                kEspecificaciones, ms[0], sentencias, ms[1], ms[0] / ms[1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kEspecificaciones, Medir);
}
