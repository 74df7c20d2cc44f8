// The VAT summaries over a year of 20,000 issued and 20,000 received invoices of two slots
// (three origins, three rates; the received ones split into goods, expenses with a
// non-deductible part and investment goods), filled into the caller's tables, against the bare
// grouped select of both books in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Checked: the summed bases of each summary equal the books' sums. Argument: the
// number of invoices of each book (20,000 by default). Prints the statements each summary sent.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "accounting/module/ObjetosServidorContabilidad.h"
#include "accounting/module/TMDContabilidad.h"

namespace
{
// Invoices per book, so the default loads 40,000 in total. main may replace it before Medir runs.
int kFacturas = 20000; // or the first argument
constexpr int kEjercicio = 2026;

// Indexed by i % 3 together with kTipos, so origin and rate move in step: Nacional has 21 in slot
// 1 and 10 in slot 2, Intracomunitario 10 and 4, Extracomunitario 4 and 21. Each slot thus has
// three groups of origin and rate.
const char* kOrigenes[] = {"Nacional", "Intracomunitario", "Extracomunitario"};
const double kTipos[] = {21, 10, 4};

void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARACONT", "ASIENTO", "EMITIDA", "RECIBIDA", "FACTURA"});
    bench::Ejecutar(c, "INSERT INTO PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio) VALUES (1, 6, 1)");
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    // The date is bound as text; PostgreSQL needs the cast to store it in a timestamp column,
    // while SQLite takes the text as it is.
    const QString fecha = pg ? QStringLiteral("?::timestamp") : QStringLiteral("?");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    for (const char* libro : {"emitida", "recibida"}) {
        const bool recibida = QString::fromLatin1(libro) == QLatin1String("recibida");
        // These six names must stay in the order of v[10] to v[15], which the row filler sets by
        // position.
        const QString extra = recibida ? QStringLiteral(", BaseCompras1, BaseDeducible2, BaseNoDeducible2, "
                                                        "BaseInversiones1, BaseCompras2, BaseInversiones2") : QString();
        // Number of bound values per row: ten common ones, plus the six of the received book. The
        // last twelve columns are literals in the statement and are not counted.
        const int columnas = recibida ? 16 : 10;
        BenchCheck(c.ExecuteForRows(QStringLiteral("INSERT INTO ") + libro +
                                        " (Ejercicio, NumeroDocumento, Fecha, Origen, BaseImponible1, PorcentajeIVA1, "
                                        "ImporteIVA1, BaseImponible2, PorcentajeIVA2, ImporteIVA2" + extra +
                                        ", BaseImponible3, ImporteIVA3, PorcentajeRgo1, PorcentajeRgo2, ImporteRgo1, "
                                        "ImporteRgo2, ImporteRgo3, CodigoMoneda, Cambio, Anticipo, IvaCaja, NumeroAsiento) "
                                        "VALUES (?, ?, " + fecha + ", ?, ?, ?, ?, ?, ?, ?" +
                                        QStringLiteral(", ?").repeated(columnas - 10) +
                                        ", 0, 0, 0, 0, 0, 0, 0, 1, 1, 'NO', 'NO', 0)",
                                    columnas, kFacturas,
                                    [&](int i, QVariant* v) {
                                        // Invoice i = 1000 has bases 100 + 3 = 103 and 10 + 21 =
                                        // 31, with rates 10 and 4. Its tax is round(1030) / 100 =
                                        // 10.30 and round(124) / 100 = 1.24: base times percentage
                                        // is already in cents, so rounding comes before the
                                        // division.
                                        const double b1 = 100 + i % 997, b2 = 10 + i % 89;
                                        const double p1 = kTipos[i % 3], p2 = kTipos[(i + 1) % 3];
                                        v[0] = kEjercicio;
                                        v[1] = i + 1;
                                        // 2026 has 365 days, so the dates stay within the year: i
                                        // = 364 is 31 December and i = 365 is 1 January again.
                                        v[2] = QDate(kEjercicio, 1, 1).addDays(i % 365).startOfDay().toString(
                                            QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                                        v[3] = QString::fromLatin1(kOrigenes[i % 3]);
                                        v[4] = b1;
                                        v[5] = p1;
                                        v[6] = std::round(b1 * p1) / 100;
                                        v[7] = b2;
                                        v[8] = p2;
                                        v[9] = std::round(b2 * p2) / 100;
                                        // An issued invoice has only ten bound values, so v[10]
                                        // and beyond must not be written for it.
                                        if (!recibida)
                                            return;
                                        // Slot 1 goods or investment, slot 2 expenses with a
                                        // non-deductible part.
                                        const bool inversion = i % 5 == 0;
                                        // The slot 1 base goes whole to goods or, for one invoice
                                        // in five, to investment (v[13]), never to both.
                                        v[10] = inversion ? 0.0 : b1;
                                        // The slot 2 base is split without loss: 31 becomes 27
                                        // deductible and 4 non-deductible. As b2 is at least 10,
                                        // the deductible part never falls below 6. The parts of
                                        // each slot add up to its base, on which the final check
                                        // of the received summary rests.
                                        v[11] = b2 - 4;
                                        v[12] = 4.0;
                                        v[13] = inversion ? b1 : 0.0;
                                        v[14] = 0.0;
                                        v[15] = 0.0;
                                    }),
                   qPrintable(c.LastError()));
    }
    BenchCheck(c.Commit(), "confirmación de carga");
    c.ExecuteNative("ANALYZE");
}

// The bare road: the books' bases grouped by origin and rate of each slot.
double SumaAgrupada(TSqlConnection& c, const char* libro, double& Ms)
{
    double total = 0;
    // The sum starts again inside the timed block, so repeated runs do not pile up in the total
    // returned.
    Ms = MejorMilisegundos([&] {
        total = 0;
        // The third slot is loaded with zeros, so two slots cover the whole book.
        for (const char* tramo : {"1", "2"}) {
            const TSqlResult r = c.ExecuteNative(QStringLiteral("SELECT Origen, PorcentajeIVA%1, SUM(BaseImponible%1), "
                                                                "SUM(ImporteIVA%1) FROM %2 GROUP BY Origen, PorcentajeIVA%1")
                                                     .arg(QLatin1String(tramo), QLatin1String(libro)));
            BenchCheck(r.ok, qPrintable(r.error));
            // Column 2 is the summed base. The summed tax is also asked of the engine, but it does
            // not enter the total.
            for (const auto& f : r.rows)
                total += f[2].toDouble();
        }
    });
    return total;
}

double SumaResumen(TSqlConnection& c, const char* tabla)
{
    return bench::Numero(c, QStringLiteral("SELECT SUM(BaseImponible) FROM ") + tabla);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "ivabench", 0);
    Cargar(c);
    // The caller owns the result tables, so they must exist before the summaries are asked for.
    // Rates are text in this one and numbers in TMPRESC.
    bench::Ejecutar(c, "CREATE TABLE TMPRESV (Origen VARCHAR(80), PorcentajeIVA VARCHAR(20), PorcentajeRgo VARCHAR(20), "
                       "BaseImponible FLOAT, ImporteIVA FLOAT, ImporteRgo FLOAT, Cuota FLOAT, ModificacionBasesIVA FLOAT, "
                       "ModificacionCuotasIVA FLOAT, ModificacionBasesRE FLOAT, ModificacionCuotasRE FLOAT, "
                       "ModificacionBasesIVAR2R3 FLOAT, ModificacionCuotasIVAR2R3 FLOAT, ModificacionBasesRER2R3 FLOAT, "
                       "ModificacionCuotasRER2R3 FLOAT, ModificacionBasesIVADifR2R3 FLOAT, "
                       "ModificacionCuotasIVADifR2R3 FLOAT, ModificacionBasesREDifR2R3 FLOAT, "
                       "ModificacionCuotasREDifR2R3 FLOAT)");
    bench::Ejecutar(c, "CREATE TABLE TMPRESC (Regimen VARCHAR(20), Origen VARCHAR(80), PorcentajeIVA FLOAT, "
                       "PorcentajeRgo FLOAT, BaseImponible FLOAT, ImporteIVA FLOAT, ImporteRgo FLOAT, Cuota FLOAT, "
                       "NoDeducible FLOAT)");
    double msEmitidas = 0, msRecibidas = 0;
    // Each call gives both the time to beat and the sum that the summary must reproduce.
    const double emitidas = SumaAgrupada(c, "emitida", msEmitidas);
    const double recibidas = SumaAgrupada(c, "recibida", msRecibidas);

    TMDContabilidad conta(&db);
    // The request is a text of name=value lines. It ends in a line break so that the purchase
    // options can be appended directly.
    const QString comunes = QStringLiteral("OrigenDocumentos=Nacional,Intracomunitario,Extracomunitario,\r\n"
                                           "ListarSinContabilizar=SI\r\nListarContabilizadas=SI\r\n");
    qint64 sentenciasVentas = 0, sentenciasCompras = 0;
    const double ventas = MejorMilisegundos([&] {
        // Taken inside the timed block, so the count kept is that of the last run and not the sum
        // of the repetitions.
        const qint64 antes = c.StatementCount();
        BenchCheck(conta.CalculaResumenIVAVentas(QStringLiteral("TMPRESV"), comunes), "resumen de emitidas");
        sentenciasVentas = c.StatementCount() - antes;
    });
    const double compras = MejorMilisegundos([&] {
        const qint64 antes = c.StatementCount();
        // Goods, expenses and investment are all requested, because the received bases are spread
        // over the three; without one of them the sum would fall short of the book's.
        BenchCheck(conta.CalculaResumenIVACompras(QStringLiteral("TMPRESC"),
                                                  comunes + QStringLiteral("ListarCompras=SI\r\nListarGastos=SI\r\n"
                                                                           "ListarInversiones=SI")),
                   "resumen de recibidas");
        sentenciasCompras = c.StatementCount() - antes;
    });
    // The statements the server ran for one more summary of each book (PostgreSQL).
    ReiniciarSentenciasBench(&db);
    BenchCheck(conta.CalculaResumenIVAVentas(QStringLiteral("TMPRESV"), comunes), "resumen de emitidas");
    const qint64 servidorVentas = SentenciasBench(&db);
    // Set back to zero between the two books, so the second figure does not include the first.
    ReiniciarSentenciasBench(&db);
    BenchCheck(conta.CalculaResumenIVACompras(QStringLiteral("TMPRESC"),
                                              comunes + QStringLiteral("ListarCompras=SI\r\nListarGastos=SI\r\n"
                                                                       "ListarInversiones=SI")),
               "resumen de recibidas");
    const qint64 servidorCompras = SentenciasBench(&db);
    // A negative count means there is no server figure to print.
    if (servidorVentas >= 0)
        std::printf("%s: sentencias en el servidor: emitidas %lld, recibidas %lld\n", motor, servidorVentas,
                    servidorCompras);
    // Each summary has run at least twice into the same table by now, so rows left over from an
    // earlier run would break this equality. The margin of half a cent only absorbs floating-point
    // error.
    BenchCheck(std::abs(SumaResumen(c, "TMPRESV") - emitidas) < 0.005, "bases del resumen de emitidas");
    BenchCheck(std::abs(SumaResumen(c, "TMPRESC") - recibidas) < 0.005, "bases del resumen de recibidas");
    bench::BorrarBase(c);
    // Each ratio is summary time over grouped select time, so x2.00 means twice as slow; the last
    // one divides the summed times of both books.
    std::printf("%s: emitidas %d facturas %.0f ms, %lld sentencias (select agrupada %.0f ms, x%.2f); recibidas %.0f ms, "
                "%lld sentencias (select agrupada %.0f ms, x%.2f); total x%.2f\n",
                motor, kFacturas, ventas, sentenciasVentas, msEmitidas, ventas / msEmitidas, compras, sentenciasCompras,
                msRecibidas, compras / msRecibidas, (ventas + compras) / (msEmitidas + msRecibidas));
}
} // namespace

int main(int argc, char** argv)
{
    // As the program starts: local times read the zone file once, not at every conversion.
    FijarZonaHorariaDelProceso();
    QCoreApplication app(argc, argv);
    // Both registrations and the currency decimals come before Medir, which builds the accounting
    // module and runs it.
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorContabilidad();
    TModuloDatos::DecimalesMonedaBase = 2;
    // Text that is not a number converts to 0 and is raised to 1, so a book is never empty.
    if (argc > 1)
        kFacturas = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    // Declared outside the loop because the engines' parameters are made from its path; the folder
    // is deleted when main returns.
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
