// The accounting module's posting and balance regeneration: 1,200 journal lines over 2,000
// accounts under three levels of groups posted through the module (header, lines, balances of
// each account and its groups), then the balances of the exercise regenerated from 20,000
// journal lines; and the same at ten times the lines (12,000 and 200,000). Measured against the
// bare inserts of the same headers and lines and one grouped SUM of the journal, in the same
// run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL, with the statements each
// road sent to the server there. The SUM and the regeneration run three rounds each, the first
// of each on its freshly loaded lines, the next two in turn: the first of each, the best of
// each and the median of the rounds' ratios are reported beside the first regeneration against
// the best SUM. Three more rounds each first spoil some balance rows (not timed): wrong amounts,
// a month with no lines given one, rows emptied, among accounts and groups. The regenerated
// balances are checked against the grouped sums, account by account and group by
// group.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/Transaccion.h"

#include <QHash>

namespace
{
constexpr int kCuentas = 2000;
constexpr int kLineasPosteadas = 1200; // times the size
constexpr int kLineasTotales = 20000;  // times the size
constexpr int kEjercicio = 2026;

// Detail account i: "4", two group digits and three more; its groups "4", "4d" and "4dd".
QString Cuenta(int i)
{
    return QStringLiteral("4%1%2%3").arg(i / 200).arg(i / 20 % 10).arg(i % 20, 3, 10, QLatin1Char('0'));
}

struct TLinea
{
    int asiento, apunte;
    QDate fecha;
    QString cuenta;
    double debe, haber;
};

// Entry e has a debit line and a credit line of the same amount on two accounts.
TLinea Linea(int n)
{
    const int asiento = 2 + n / 2;
    const bool debe = n % 2 == 0;
    const double importe = 1 + (asiento * 37 % 9973) / 100.0;
    return {asiento, 1 + n % 2, QDate(kEjercicio, 1, 1).addDays(asiento % 365),
            Cuenta((asiento * 7 + (debe ? 0 : 1013)) % kCuentas), debe ? importe : 0, debe ? 0 : importe};
}

// The chart: the detail accounts and their groups; the count of its codes.
int Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO", "PRESPUES"});
    bench::Ejecutar(c, "INSERT INTO PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio) VALUES (1, 6, 1)");
    QStringList codigos;
    for (int i = 0; i < kCuentas; ++i)
        codigos << Cuenta(i);
    for (int i = 0; i < kCuentas; ++i)
        for (const QString& g : {Cuenta(i).left(1), Cuenta(i).left(2), Cuenta(i).left(3)})
            if (!codigos.contains(g))
                codigos << g;
    BenchCheck(c.BeginTransaction(), "transacción de cuentas");
    for (const QString& codigo : codigos)
        bench::Ejecutar(c, "INSERT INTO CUENTA (Codigo, Titulo) VALUES (?, 'Cuenta')", {codigo});
    BenchCheck(c.Commit(), "confirmación de cuentas");
    return codigos.size();
}

// The bare road: the same headers and lines, one prepared insert each.
double InsertarSinModulo(TSqlConnection& c, int Desde, int Hasta)
{
    return Milisegundos([&] {
        BenchCheck(c.BeginTransaction(), "transacción de carga");
        const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
        const QString fecha = pg ? QStringLiteral("?::timestamp") : QStringLiteral("?");
        const int primera = Desde / 2, asientos = (Hasta - Desde) / 2;
        BenchCheck(c.ExecuteForRows("INSERT INTO asiento (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES "
                                    "(?, ?, " + fecha + ", 1, 'Normal')",
                                    3, asientos,
                                    [&](int i, QVariant* v) {
                                        const TLinea l = Linea(2 * (primera + i));
                                        v[0] = kEjercicio;
                                        v[1] = l.asiento;
                                        v[2] = l.fecha.startOfDay().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                                    }),
                   qPrintable(c.LastError()));
        BenchCheck(c.ExecuteForRows("INSERT INTO apunte (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, "
                                    "Tipo, CodigoCuenta, ImporteDebe, ImporteHaber) VALUES (?, ?, ?, " + fecha +
                                        ", 1, 'Normal', ?, ?, ?)",
                                    7, Hasta - Desde,
                                    [&](int i, QVariant* v) {
                                        const TLinea l = Linea(Desde + i);
                                        v[0] = kEjercicio;
                                        v[1] = l.asiento;
                                        v[2] = l.apunte;
                                        v[3] = l.fecha.startOfDay().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                                        v[4] = l.cuenta;
                                        v[5] = l.debe;
                                        v[6] = l.haber;
                                    }),
                   qPrintable(c.LastError()));
        BenchCheck(c.Commit(), "confirmación de carga");
    });
}

// The program's road: numbers, headers and lines through the module, in one transaction.
double PostearConModulo(TXOQDatabase& db, int Lineas)
{
    TMDContabilidad conta(&db);
    return Milisegundos([&] {
        TTransaccion t(&db);
        TMDContabilidad::TLotePosteo lote(conta);
        for (int n = 0; n < Lineas; n += 2) {
            const TLinea d = Linea(n), h = Linea(n + 1);
            BenchCheckCount(conta.AgregarAsiento(kEjercicio, d.asiento, InicioDia(d.fecha), 1, QStringLiteral("Normal")),
                            d.asiento, "número de asiento");
            for (const TLinea& l : {d, h}) {
                TMDContabilidad::TApunte a;
                a.Ejercicio = kEjercicio;
                a.NumeroAsiento = l.asiento;
                a.NumeroApunte = l.apunte;
                a.Fecha = InicioDia(l.fecha);
                a.NumeroDiario = 1;
                a.CodigoCuenta = l.cuenta;
                a.ImporteDebe = TImporte::DeDouble(l.debe);
                a.ImporteHaber = TImporte::DeDouble(l.haber);
                BenchCheckCount(conta.AgregarApunte(a), l.apunte, "apunte grabado");
            }
        }
        BenchCheck(lote.Grabar(), "saldos del lote");
        BenchCheck(t.Confirmar(), "confirmación de lo posteado");
    });
}

// The bare road's read: one grouped SUM of the journal by account.
TSqlResult SumaAgrupada(TSqlConnection& c)
{
    TSqlResult r = c.ExecuteNative("SELECT CodigoCuenta, SUM(ImporteDebe), SUM(ImporteHaber) FROM apunte "
                                   "WHERE Ejercicio = ? GROUP BY CodigoCuenta",
                                   {kEjercicio});
    BenchCheck(r.ok, qPrintable(r.error));
    return r;
}

// The balances of the journal by grouped sums: debit and credit of the year per code, for the
// detail accounts and each group prefix.
QHash<QString, QPair<qint64, qint64>> SumasAgrupadas(const TSqlResult& r)
{
    QHash<QString, QPair<qint64, qint64>> sumas;
    for (const auto& f : r.rows) {
        const QString cuenta = f[0].toString().trimmed();
        const qint64 d = TImporte::DeVariant(f[1]).Millonesimas(), h = TImporte::DeVariant(f[2]).Millonesimas();
        for (int n = 1; n <= cuenta.size(); ++n) {
            auto& s = sumas[cuenta.left(n)];
            s.first += d;
            s.second += h;
        }
    }
    return sumas;
}

// Some balance rows of the exercise put wrong, of accounts and groups: amounts changed, a
// month with no lines given one, rows emptied. The count of rows changed.
int Averiar(TSqlConnection& c)
{
    QStringList ceros;
    for (int m = 1; m <= 13; ++m)
        ceros << QStringLiteral("SaldoD%1 = 0, SaldoH%1 = 0").arg(m);
    int filas = 0;
    for (const QString& sql :
         {QStringLiteral("UPDATE SALDO SET SaldoD3 = SaldoD3 + 1, SaldoH13 = 0 WHERE Ejercicio = ? AND CodigoCuenta LIKE '%7'"),
          QStringLiteral("UPDATE SALDO SET SaldoH5 = 3 WHERE Ejercicio = ? AND CodigoCuenta LIKE '%3' AND SaldoH5 = 0"),
          QStringLiteral("UPDATE SALDO SET ") + ceros.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE Ejercicio = ? AND CodigoCuenta LIKE '%1'")}) {
        const TSqlResult r = c.Execute(sql, {kEjercicio});
        BenchCheck(r.ok, qPrintable(r.error));
        filas += int(r.rowsAffected);
    }
    return filas;
}

void Medir(const TSqlConnectionParams& base, const char* motor, int Escala)
{
    const int posteadas = kLineasPosteadas * Escala, totales = kLineasTotales * Escala;
    // Bare: the posted lines inserted, the rest loaded, one grouped SUM.
    TXOQDatabase dbDesnuda;
    TSqlConnection& desnuda = dbDesnuda.Conexion();
    bench::AbrirBase(desnuda, base, "contabench", 2 * Escala);
    Preparar(desnuda);
    ReiniciarSentenciasBench(&dbDesnuda);
    const double inserciones = InsertarSinModulo(desnuda, 0, posteadas);
    const qint64 sentenciasInserciones = SentenciasBench(&dbDesnuda);
    InsertarSinModulo(desnuda, posteadas, totales);
    // The bare SUM's first round on its freshly loaded lines, as the first regeneration reads
    // the program's.
    TRondas sumaRondas, regeneracionRondas;
    TSqlResult agrupada;
    ReiniciarSentenciasBench(&dbDesnuda);
    sumaRondas.Anotar(Milisegundos([&] { agrupada = SumaAgrupada(desnuda); }));
    const qint64 sentenciasSuma = SentenciasBench(&dbDesnuda);

    // The program: the lines posted, the same rest loaded bare, then the regeneration.
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "contabench", 2 * Escala + 1);
    const int codigos = Preparar(c);
    ReiniciarSentenciasBench(&db);
    const double posteo = PostearConModulo(db, posteadas);
    const qint64 sentenciasPosteo = SentenciasBench(&db);
    InsertarSinModulo(c, posteadas, totales);
    TMDContabilidad conta(&db);
    BenchCheck(conta.CrearSaldosInexistentes(kEjercicio), "saldos inexistentes");
    c.ExecuteNative("ANALYZE");
    // Three rounds of the regeneration, the first on the freshly loaded lines, the next two each
    // after a round of the bare SUM; each rewrites every row, as the first does.
    qint64 sentenciasRegeneracion = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        if (ronda > 0)
            sumaRondas.Anotar(Milisegundos([&] { agrupada = SumaAgrupada(desnuda); }));
        ReiniciarSentenciasBench(&db);
        regeneracionRondas.Anotar(Milisegundos([&] {
            BenchCheck(conta.RegenerarSaldosCuentas(kEjercicio, QStringLiteral("Todo")), "regeneración");
        }));
        if (ronda == 0)
            sentenciasRegeneracion = SentenciasBench(&db);
    }
    // Three more rounds, each on balances a few of whose rows went wrong (not timed): what a
    // regeneration meets when it is run to mend them.
    TRondas sumaAveriados, averiados;
    int averiadas = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        averiadas = Averiar(c);
        sumaAveriados.Anotar(Milisegundos([&] { agrupada = SumaAgrupada(desnuda); }));
        averiados.Anotar(Milisegundos([&] {
            BenchCheck(conta.RegenerarSaldosCuentas(kEjercicio, QStringLiteral("Todo")), "regeneración");
        }));
    }
    const auto esperadas = SumasAgrupadas(agrupada);
    bench::BorrarBase(desnuda);
    desnuda.Close();
    const double regeneracion = regeneracionRondas.Primera(), suma = sumaRondas.Mejor();
    const TSqlResult saldos = c.Execute("SELECT CodigoCuenta, SaldoD13, SaldoH13, " +
                                            QStringLiteral("SaldoD1 + SaldoD2 + SaldoD3 + SaldoD4 + SaldoD5 + SaldoD6 + "
                                                           "SaldoD7 + SaldoD8 + SaldoD9 + SaldoD10 + SaldoD11 + SaldoD12 ") +
                                            "FROM SALDO WHERE Ejercicio = ?",
                                        {kEjercicio});
    BenchCheck(saldos.ok, qPrintable(saldos.error));
    int comprobadas = 0;
    for (const auto& f : saldos.rows) {
        const auto e = esperadas.value(f[0].toString().trimmed());
        BenchCheck(TImporte::DeVariant(f[1]).Millonesimas() == e.first, "debe del año igual a la suma agrupada");
        BenchCheck(TImporte::DeVariant(f[2]).Millonesimas() == e.second, "haber del año igual a la suma agrupada");
        BenchCheck(TImporte::DeVariant(f[3]).Millonesimas() == e.first, "meses del debe iguales al año");
        ++comprobadas;
    }
    BenchCheckCount(comprobadas, codigos, "saldos comprobados");
    bench::BorrarBase(c);
    std::printf("%s x%d: posteo de %d apuntes %.0f ms (inserciones %.0f ms, x%.2f; sentencias %lld / %lld); "
                "regeneración de %d apuntes %.0f ms (suma agrupada %.0f ms, x%.2f; sentencias %lld / %lld; "
                "primeras %.0f / %.0f ms, x%.2f; mejores %.0f / %.0f ms, x%.2f; mediana x%.2f; con %d filas "
                "averiadas: mejores %.0f / %.0f ms, x%.2f; mediana x%.2f); total x%.2f\n",
                motor, Escala, posteadas, posteo, inserciones, posteo / inserciones, sentenciasPosteo,
                sentenciasInserciones, totales, regeneracion, suma, regeneracion / suma, sentenciasRegeneracion,
                sentenciasSuma, regeneracion, sumaRondas.Primera(), regeneracion / sumaRondas.Primera(),
                regeneracionRondas.Mejor(), suma, regeneracionRondas.Mejor() / suma,
                MedianaProporcion(regeneracionRondas, sumaRondas), averiadas, averiados.Mejor(), sumaAveriados.Mejor(),
                averiados.Mejor() / sumaAveriados.Mejor(), MedianaProporcion(averiados, sumaAveriados),
                (posteo + regeneracion) / (inserciones + suma));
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
