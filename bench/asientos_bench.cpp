// Cancelling and deleting a journal entry: one entry of 1,000 lines over 200 accounts under
// three levels of groups, cancelled by a counter-entry (`ContabilizarContraasiento`: header,
// lines copied with their signs turned, the balances of each account and group) and then
// deleted (`EliminarAsiento`: lines, header, balances taken back); and the same at ten times the
// lines. Measured against bare set-based statements that write the same (the header and the
// lines copied by one INSERT ... SELECT each, the balances by one update from the lines grouped
// by account and by each length of group; the balances taken back by the same update, the lines
// and the header deleted by one DELETE each), in
// the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL, with the
// statements each road sent to the server there. Both roads are checked: the balances of every
// account and group equal the grouped sums of the journal left (the counter-entry's lines).
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/Transaccion.h"

#include <QHash>

namespace
{
constexpr int kCuentas = 200;
constexpr int kLineas = 1000; // times the size
constexpr int kEjercicio = 2026;
const QDate kFecha(2026, 3, 10);
const QDate kFechaContra(2026, 3, 20);

// Detail account i: "4", two group digits and three more; its groups "4", "4d" and "4dd".
QString Cuenta(int i)
{
    return QStringLiteral("4%1%2%3").arg(i / 100).arg(i / 10 % 10).arg(i % 10, 3, 10, QLatin1Char('0'));
}

// The chart, and entry 2 of `Lineas` lines (debits and credits in turn over the accounts, of the
// same total) posted through the module with its balances.
int Preparar(TXOQDatabase& db, int Lineas)
{
    TSqlConnection& c = db.Conexion();
    bench::CrearTablas(c, {"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO", "PRESPUES"});
    bench::Ejecutar(c, "INSERT INTO PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio) VALUES (1, 6, 1)");
    QStringList codigos;
    for (int i = 0; i < kCuentas; ++i)
        for (const QString& g : {Cuenta(i), Cuenta(i).left(1), Cuenta(i).left(2), Cuenta(i).left(3)})
            if (!codigos.contains(g))
                codigos << g;
    TMDContabilidad conta(&db);
    TTransaccion t(&db);
    for (const QString& codigo : codigos)
        bench::Ejecutar(c, "INSERT INTO CUENTA (Codigo, Titulo) VALUES (?, 'Cuenta')", {codigo});
    TMDContabilidad::TLotePosteo lote(conta);
    BenchCheckCount(conta.AgregarAsiento(kEjercicio, 2, InicioDia(kFecha), 1, QStringLiteral("Normal")), 2, "asiento");
    for (int n = 0; n < Lineas; ++n) {
        const double importe = 1 + (n / 2 * 37 % 9973) / 100.0;
        TMDContabilidad::TApunte a;
        a.Ejercicio = kEjercicio;
        a.NumeroAsiento = 2;
        a.NumeroApunte = n + 1;
        a.Fecha = InicioDia(kFecha);
        a.NumeroDiario = 1;
        a.CodigoCuenta = Cuenta((n / 2 + (n % 2) * 101) % kCuentas);
        a.Descripcion = QStringLiteral("Apunte");
        (n % 2 == 0 ? a.ImporteDebe : a.ImporteHaber) = TImporte::DeDouble(importe);
        BenchCheckCount(conta.AgregarApunte(a), n + 1, "apunte grabado");
    }
    BenchCheck(lote.Grabar(), "saldos del asiento");
    BenchCheck(t.Confirmar(), "confirmación del asiento");
    return int(codigos.size());
}

struct TMedida
{
    double Ms = 0;
    qint64 Sentencias = -1;
};

template <typename F> TMedida Medida(TXOQDatabase& db, F&& f)
{
    ReiniciarSentenciasBench(&db);
    TMedida m;
    m.Ms = Milisegundos([&] {
        TTransaccion t(&db);
        f();
        BenchCheck(t.Confirmar(), "confirmación");
    });
    m.Sentencias = SentenciasBench(&db);
    return m;
}

// The bare balances: the entry's lines summed per account and per group of each length of the
// chart (a group is the beginning of the account's code), added to the month of the entry and
// to column 13 with the sign given.
void SaldosSinModulo(TSqlConnection& c, int Asiento, const QDate& Fecha, int Signo)
{
    const QString m = QString::number(Fecha.month()), s = Signo < 0 ? QStringLiteral("-") : QStringLiteral("+");
    QStringList niveles;
    QVariantList v;
    for (int n : {1, 2, 3, 6}) {
        niveles << QStringLiteral("SELECT LEFT(CodigoCuenta, %1) AS Codigo, SUM(ImporteDebe) AS D, SUM(ImporteHaber) "
                                  "AS H FROM APUNTE WHERE Ejercicio = ? AND NumeroAsiento = ? GROUP BY "
                                  "LEFT(CodigoCuenta, %1)")
                       .arg(n);
        v << kEjercicio << Asiento;
    }
    v << kEjercicio;
    bench::Ejecutar(c,
                    "UPDATE SALDO SET SaldoD" + m + " = SaldoD" + m + ' ' + s + " V.D, SaldoH" + m + " = SaldoH" + m +
                        ' ' + s + " V.H, SaldoD13 = SaldoD13 " + s + " V.D, SaldoH13 = SaldoH13 " + s + " V.H FROM (" +
                        niveles.join(QStringLiteral(" UNION ALL ")) +
                        ") V WHERE SALDO.Ejercicio = ? AND SALDO.CodigoCuenta = V.Codigo",
                    v);
}

void ContraasientoSinModulo(TSqlConnection& c)
{
    bench::Ejecutar(c, "INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) SELECT Ejercicio, 3, ?, "
                       "NumeroDiario, Tipo FROM ASIENTO WHERE Ejercicio = ? AND Numero = 2",
                    {InicioDia(kFechaContra), kEjercicio});
    bench::Ejecutar(c, "INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
                       "CodigoConcepto, Descripcion, NumeroDocumento, CodigoContrapartida, ImporteDebe, ImporteHaber, "
                       "Destino, Destino2, Observaciones, Marca, ImporteOrigen, Tipo) SELECT Ejercicio, 3, "
                       "NumeroApunte, ?, NumeroDiario, CodigoCuenta, 0, 'Contraasiento:2026/2', '', "
                       "CodigoContrapartida, -ImporteDebe, -ImporteHaber, Destino, Destino2, Observaciones, Marca, "
                       "-ImporteOrigen, Tipo FROM APUNTE WHERE Ejercicio = ? AND NumeroAsiento = 2",
                    {InicioDia(kFechaContra), kEjercicio});
    SaldosSinModulo(c, 3, kFechaContra, 1);
}

void EliminarSinModulo(TSqlConnection& c)
{
    SaldosSinModulo(c, 2, kFecha, -1);
    bench::Ejecutar(c, "DELETE FROM APUNTE WHERE Ejercicio = ? AND NumeroAsiento = 2", {kEjercicio});
    bench::Ejecutar(c, "DELETE FROM ASIENTO WHERE Ejercicio = ? AND Numero = 2", {kEjercicio});
}

// Every SALDO row holds, in cents, the sums of the journal's lines of its account or of the
// accounts below its group; the rows checked.
int Comprobar(TSqlConnection& c)
{
    const TSqlResult lineas = c.Execute("SELECT CodigoCuenta, SUM(ImporteDebe), SUM(ImporteHaber) FROM APUNTE "
                                        "GROUP BY CodigoCuenta");
    BenchCheck(lineas.ok, qPrintable(lineas.error));
    QHash<QString, QPair<qint64, qint64>> sumas;
    for (const auto& f : lineas.rows) {
        const QString cuenta = f[0].toString().trimmed();
        for (int n = 1; n <= cuenta.size(); ++n) {
            sumas[cuenta.left(n)].first += qRound64(f[1].toDouble() * 100);
            sumas[cuenta.left(n)].second += qRound64(f[2].toDouble() * 100);
        }
    }
    const TSqlResult saldos = c.Execute("SELECT CodigoCuenta, SaldoD3, SaldoH3, SaldoD13, SaldoH13 FROM SALDO");
    BenchCheck(saldos.ok, qPrintable(saldos.error));
    for (const auto& f : saldos.rows) {
        const auto e = sumas.value(f[0].toString().trimmed());
        BenchCheck(qRound64(f[1].toDouble() * 100) == e.first && qRound64(f[3].toDouble() * 100) == e.first,
                   "debe igual a la suma agrupada");
        BenchCheck(qRound64(f[2].toDouble() * 100) == e.second && qRound64(f[4].toDouble() * 100) == e.second,
                   "haber igual a la suma agrupada");
    }
    return int(saldos.rows.size());
}

void Medir(const TSqlConnectionParams& base, const char* motor, int Escala)
{
    const int lineas = kLineas * Escala;
    TXOQDatabase dbDesnuda;
    TSqlConnection& desnuda = dbDesnuda.Conexion();
    bench::AbrirBase(desnuda, base, "asientosbench", 2 * Escala);
    const int codigos = Preparar(dbDesnuda, lineas);
    TMedida contraDesnudo, eliminarDesnudo;
    {
        TStatementFailureScope entero(desnuda, TStatementFailure::WholeTransaction);
        contraDesnudo = Medida(dbDesnuda, [&] { ContraasientoSinModulo(desnuda); });
        eliminarDesnudo = Medida(dbDesnuda, [&] { EliminarSinModulo(desnuda); });
    }
    BenchCheckCount(Comprobar(desnuda), codigos, "saldos del camino desnudo");
    bench::BorrarBase(desnuda);
    desnuda.Close();

    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "asientosbench", 2 * Escala + 1);
    BenchCheckCount(Preparar(db, lineas), codigos, "plan");
    TMDContabilidad conta(&db);
    const TMedida contra = Medida(db, [&] {
        BenchCheck(conta.ContabilizarContraasiento(kEjercicio, 2, InicioDia(kFechaContra)) == QLatin1String("2026/3"),
                   "contraasiento");
    });
    const TMedida eliminar = Medida(db, [&] { BenchCheck(conta.EliminarAsiento(kEjercicio, 2), "eliminación"); });
    BenchCheckCount(Comprobar(c), codigos, "saldos del programa");
    bench::BorrarBase(c);
    std::printf("%s x%d: asiento de %d apuntes; contraasiento %.0f ms (desnudo %.0f ms, x%.2f; sentencias %lld / "
                "%lld); eliminación %.0f ms (desnuda %.0f ms, x%.2f; sentencias %lld / %lld)\n",
                motor, Escala, lineas, contra.Ms, contraDesnudo.Ms, contra.Ms / contraDesnudo.Ms, contra.Sentencias,
                contraDesnudo.Sentencias, eliminar.Ms, eliminarDesnudo.Ms, eliminar.Ms / eliminarDesnudo.Ms,
                eliminar.Sentencias, eliminarDesnudo.Sentencias);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    // As the program starts: local times read the zone file once, not at every conversion.
    FijarZonaHorariaDelProceso();
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorVentas();
    TModuloDatos::DecimalesMonedaBase = 2;
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        for (int escala : {1, 10})
            Medir(params, motor, escala);
    return 0;
}
