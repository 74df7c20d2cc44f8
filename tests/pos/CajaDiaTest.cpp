// The day's cash statement and the sales listing by payment method on both engines: the rows,
// running balances and totals of a fixture day worked out by hand, the options that group and
// hide bands, the ranges, the statements per run, the grouping's list read as whole numbers, the
// sections of the sales listing, and both selection windows driven offscreen to a real PDF read
// with pdftotext and checked with qpdf.
#include "TicketsFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"
#include "platform/db/SqlTypedRows.h"
#include "platform/ui/DialogoMensajes.h"
#include "pos/FinDia.h"
#include "pos/ListadoVentasFormaPago.h"
#include "sales/engine/TotalesAlbaranes.h"
#include "pos/windows/RegistroPuntoVenta.h"
#include "pos/windows/TfPUNTLFDI.h"
#include "pos/windows/TfPUNTLFPA.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace
{

const QDate kDia(2026, 3, 10);

class CajaDia : public TicketsTest
{
protected:
    void SetUp() override
    {
        TicketsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"AFPAGO", "PROVEEDR"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado'), (2, 'Giro a 30 días'), "
                 "(3, 'contado tarjeta'), (4, 'Transferencia')");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Ana'), (2, 'Beto')");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (5, 'Proveedor Cinco')");
        Ejecutar("UPDATE CLIENTE SET Nombre = 'Cliente Uno' WHERE Codigo = 1");
    }
    // The day's notes with their totals, read together.
    void TotalesDelDia(TAlbaranesConTotales& t)
    {
        QString error;
        ASSERT_TRUE(LeerAlbaranesConTotales(sesion->Database->Conexion(), "A.NumeroAlbaran", {},
                                            "A.Fecha >= ? AND A.Fecha < ?",
                                            {QDateTime(kDia, QTime(0, 0)), QDateTime(kDia.addDays(1), QTime(0, 0))},
                                            "A.NumeroAlbaran", t, error))
            << qPrintable(error);
    }
    // Each of notes 1..Notas totals as the database function totals that note alone.
    void ComoLaFuncion(const TAlbaranesConTotales& t, int Notas)
    {
        for (int n = 1; n <= Notas; ++n) {
            const QString propio =
                Leer("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(?, 'Todo,EnMonedaBase')", {n}).toString();
            EXPECT_NEAR(t.Totales.value(n).ADouble(), ValorClave("TotalAlbaran", propio).toDouble(), 1e-9)
                << n << " " << qPrintable(propio);
        }
    }
    // A ticket of the day at that time, with one line of Importe (no VAT) unless 0.
    void Ticket(int numero, const QTime& hora, int agente, int forma, double importe, double anticipo = 0,
                const QDate& dia = kDia)
    {
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Nombre, Fecha, Hora, CodigoAgente, CodigoFPago, "
                 "CodigoMoneda, Cambio, ImporteAnticipo) VALUES (?, 1, 'Cliente Uno', ?, ?, ?, ?, 1, 1, ?)",
                 {numero, QDateTime(dia, QTime(0, 0)), QDateTime(QDate(1899, 12, 30), hora), agente, forma, anticipo});
        if (importe != 0)
            LineaAlbaran(numero, 1, importe, 0);
    }
    void Movimiento(int contador, const QString& tipo, double importe, const QTime& hora, int agente = 1,
                    double cambio = 1, const QDate& dia = kDia, int tercero = 0, QVariant efecto = {},
                    QVariant orden = {}, int moneda = 1)
    {
        Ejecutar("INSERT INTO EFECTIVO (Contador, Tipo, Importe, Cambio, CodigoMoneda, Fecha, Hora, CodigoAgente, "
                 "CodigoClienteProveedor, NumeroEfecto, NumeroOrden, Descripcion) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {contador, tipo, importe, cambio, moneda, QDateTime(dia, QTime(0, 0)),
                  QDateTime(QDate(1899, 12, 30), hora), agente, tercero, efecto, orden,
                  QStringLiteral("Mov ") + QString::number(contador)});
    }
    // The fixture day: two opening balances, a collection, a cash sale, a payment, a withdrawal,
    // a deposit, an advance, a return, a credit sale with an advance and one without.
    void DiaCompleto()
    {
        Movimiento(1, "Saldo", 100, QTime(8, 0));
        Movimiento(2, "Saldo", 50, QTime(9, 0));
        Movimiento(3, "Cobro", 30, QTime(10, 0), 1, 1, kDia, 1, 77, 1);
        Movimiento(4, "Pago", 20, QTime(11, 0), 2, 1, kDia, 5, 12, QVariant());
        Movimiento(5, "Retirada", 10, QTime(12, 0));
        Movimiento(6, QStringLiteral("Imposición"), 5, QTime(12, 30));
        Movimiento(7, "Anticipo", 7, QTime(12, 45), 1, 1, kDia, 1);
        Ticket(1, QTime(10, 30), 1, 1, 12.10);
        Ticket(2, QTime(13, 0), 2, 3, -20);
        Ticket(3, QTime(14, 0), 1, 2, 50, 12.345);
        Ticket(4, QTime(15, 0), 1, 2, 50);
        Ticket(5, QTime(10, 0), 1, 1, 99, 0, kDia.addDays(1));
    }
    TFinDia Calcular(const SeleccionFinDia& s)
    {
        TFinDia d(sesion->Database->Conexion(), s);
        QString error;
        EXPECT_TRUE(d.CalcularFinDia({}, error)) << qPrintable(error);
        return d;
    }
    static SeleccionFinDia Dia()
    {
        SeleccionFinDia s;
        s.Fecha = kDia;
        return s;
    }
    QString Pdf(const QString& nombre) const { return carpeta.Path() + "/" + nombre; }
    QString TextoPdf(const QString& pdf)
    {
        EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    // Esc during the calculation (the request among the window's pending events): nothing
    // printed, nothing told.
    template <class TVentana>
    void ListarConEsc(TVentana& w)
    {
        w.ImpresoraIncondicional = "PDF:" + Pdf("esc.pdf");
        sink.Clear();
        QMetaObject::invokeMethod(qApp, [] { ListadoCancelado = true; }, Qt::QueuedConnection);
        w.pbListarClick();
        ListadoCancelado = false;
        EXPECT_TRUE(Mostrados().isEmpty()) << qPrintable(Mostrados().join('\n'));
        EXPECT_FALSE(w.Impreso);
        EXPECT_FALSE(QFile::exists(Pdf("esc.pdf")));
    }
    TTempFolder carpeta;
};

TEST_P(CajaDia, GlobalDayGivesOneRunningBalanceAndTheTotalsByKind)
{
    DiaCompleto();
    const TFinDia d = Calcular(Dia());
    struct TEsperada
    {
        const char* tipo;
        double debe, haber, saldo;
        const char* identificacion;
    };
    // Worked out by hand: both opening balances at 00:00 add up, then each row in time order.
    const TEsperada esperadas[] = {{"Saldo", 100, 0, 100, "Contador: 1"},
                                   {"Saldo", 50, 0, 150, "Contador: 2"},
                                   {"Cobro", 30, 0, 180, "Contador: 3. Factura: 77/1"},
                                   {"Venta", 12.10, 0, 192.10, "Albarán nº 1"},
                                   {"Pago", 0, 20, 172.10, "Contador: 4. Factura: 12"},
                                   {"Retirada", 0, 10, 162.10, "Contador: 5"},
                                   {"Imposición", 5, 0, 167.10, "Contador: 6"},
                                   {"Anticipo", 7, 0, 174.10, "Contador: 7"},
                                   {"Devolución", 0, 20, 154.10, "Albarán nº 2"},
                                   {"Anticipo", 12.35, 0, 166.45, "Albarán nº 3"}};
    ASSERT_EQ(d.Filas().size(), qsizetype(std::size(esperadas)));
    TTotalesFinDia t;
    for (qsizetype i = 0; i < d.Filas().size(); ++i) {
        const TFilaFinDia& f = d.Filas()[i];
        const TEsperada& e = esperadas[i];
        EXPECT_EQ(f.Tipo, QString::fromUtf8(e.tipo)) << i;
        EXPECT_NEAR(f.ImporteDebe, e.debe, 1e-9) << i;
        EXPECT_NEAR(f.ImporteHaber, e.haber, 1e-9) << i;
        EXPECT_NEAR(f.Saldo, e.saldo, 1e-9) << i;
        EXPECT_EQ(f.Identificacion, QString::fromUtf8(e.identificacion)) << i;
        EXPECT_EQ(f.CodigoAgente, 0);
        EXPECT_TRUE(f.NombreAgente.isEmpty());
        t.Sumar(f);
    }
    EXPECT_EQ(d.Filas()[0].Hora, QTime(0, 0));
    EXPECT_EQ(d.Filas()[1].Linea, 2);
    EXPECT_NEAR(t.SaldoInicial, 150, 1e-9);
    EXPECT_NEAR(t.Anticipos, 19.35, 1e-9);
    EXPECT_NEAR(t.Devoluciones, 20, 1e-9);
    EXPECT_NEAR(t.Debe(), 216.45, 1e-9);
    EXPECT_NEAR(t.Haber(), 50, 1e-9);
    EXPECT_NEAR(t.Saldo(), 166.45, 1e-9);

    // More tickets and movements of the day cost no further statement.
    const qint64 sentencias = d.Sentencias();
    for (int n = 10; n < 30; ++n) {
        Ticket(n, QTime(16, 0), 1, 1, 1);
        Movimiento(n, "Cobro", 1, QTime(16, 0));
    }
    EXPECT_EQ(Calcular(Dia()).Sentencias(), sentencias);
}

TEST_P(CajaDia, TheNotesTotalsReadTogetherAreEachNotesOwn)
{
    // Amounts of three decimals at several rates, a discount and a note without lines.
    Ticket(1, QTime(9, 0), 1, 1, 0);
    LineaAlbaran(1, 1, 12.345, 21);
    LineaAlbaran(1, 2, 0.335, 10);
    LineaAlbaran(1, 3, 7.1, 4);
    Ticket(2, QTime(9, 0), 1, 1, 0);
    LineaAlbaran(2, 1, 99.999, 21);
    LineaAlbaran(2, 2, -3.333, 21);
    Ejecutar("UPDATE ALBARAN SET DtoComercial = 5 WHERE NumeroAlbaran = 2");
    Ticket(3, QTime(9, 0), 1, 1, 0);
    TAlbaranesConTotales t;
    ASSERT_NO_FATAL_FAILURE(TotalesDelDia(t));
    ASSERT_EQ(t.Filas.size(), 3);
    ComoLaFuncion(t, 3);
    EXPECT_NE(t.Totales.value(1).ADouble(), 0);
}

TEST_P(CajaDia, TheNotesTotalsFollowTheParametersCurrenciesAndSeriesAsTheDatabaseFunctionDoes)
{
    // Two notes under every switch: one in a second currency with every discount and charge, one
    // of a series whose prices include VAT (8001), each with an eco-tax line (9000). The
    // parameters' first row by its number rules, and invoicing parameters without a row have no
    // eco-tax.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (8, 4, 'IVA Incluido')");
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dolar', 0.9, 3)");
    const struct
    {
        int Numero;
        const char* Cabecera;
    } notas[] = {{1, "DtoComercial = 10, DtoEspecial = 2, DtoPPago = 3, RgoFinanciacion = 1.5, ImportePortes = 12.35, "
                     "TipoPortes = 'En Factura', Seguros = 1.1, PorcentajeIVAPortes = 10, PorcentajeRgoPortes = 1.4, "
                     "PorcentajeRetencionIRPF = 15, CodigoMoneda = 2, Cambio = 0.9"},
                 {8001, "DtoComercial = 7.5, DtoPPago = 2, RgoFinanciacion = 2, ImporteEmbalaje = 3.3, "
                        "PorcentajeIVAPortes = 21, Cambio = 1.2"}};
    for (const auto& n : notas) {
        Ticket(n.Numero, QTime(9, 0), 1, 1, 0);
        Ejecutar(QStringLiteral("UPDATE ALBARAN SET %1 WHERE NumeroAlbaran = ?").arg(QLatin1String(n.Cabecera)),
                 {n.Numero});
        LineaAlbaran(n.Numero, 1, 99.99, 21);
        LineaAlbaran(n.Numero, 2, 0.1, 10);
        LineaAlbaran(n.Numero, 3, 33.33, 4);
        LineaAlbaran(n.Numero, 9000, 0.75, 21);
    }
    const struct
    {
        const char *Cascada, *Portes, *RgoIVA, *Eco, *Invertido;
        bool SinParametrosFacturacion, OtraFilaPrimero;
    } casos[] = {{"NO", "SI", "NO", "SI", "NO", false, false}, {"SI", "", "SI", "NO", "SI", false, false},
                 {"SI", "SI", "SI", "SI", "NO", true, false},  {"NO", "X", "SI", "NO", "SI", false, true},
                 {"", "NO", "NO", "SI", "NO", false, true}};
    for (const auto& c : casos) {
        Ejecutar("DELETE FROM PARAGENE WHERE IdRegistro <> 1");
        Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = ?, IncluirPortesEnDtosVenta = ?, IVARgoFinanciacionVenta = ?, "
                 "TipoCambioInvertido = ?",
                 {c.Cascada, c.Portes, c.RgoIVA, c.Invertido});
        if (c.OtraFilaPrimero) {
            // The row read first carries the switches; the later one the opposite ones.
            Ejecutar("INSERT INTO PARAGENE (IdRegistro, DtosCascadaVenta, IncluirPortesEnDtosVenta, "
                     "IVARgoFinanciacionVenta, TipoCambioInvertido, CodigoMonedaBase) SELECT 0, DtosCascadaVenta, "
                     "IncluirPortesEnDtosVenta, IVARgoFinanciacionVenta, TipoCambioInvertido, CodigoMonedaBase "
                     "FROM PARAGENE WHERE IdRegistro = 1");
            Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = 'NO', IncluirPortesEnDtosVenta = 'NO', "
                     "IVARgoFinanciacionVenta = 'NO', TipoCambioInvertido = 'NO' WHERE IdRegistro = 1");
        }
        Ejecutar("DELETE FROM PARAFACT");
        if (!c.SinParametrosFacturacion)
            Ejecutar("INSERT INTO PARAFACT (IdRegistro, TieneImpuestoEcologico) VALUES (1, ?)", {c.Eco});
        TAlbaranesConTotales t;
        ASSERT_NO_FATAL_FAILURE(TotalesDelDia(t));
        ASSERT_EQ(t.Filas.size(), 2);
        for (const auto& n : notas) {
            const QString propio =
                Leer("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(?, 'Todo,EnMonedaBase')", {n.Numero}).toString();
            EXPECT_NEAR(t.Totales.value(n.Numero).ADouble(), ValorClave("TotalAlbaran", propio).toDouble(), 1e-9)
                << n.Numero << " " << c.Cascada << "/" << c.Portes << "/" << c.RgoIVA << "/" << c.Eco << "/"
                << c.Invertido << " " << qPrintable(propio);
        }
    }
}

TEST_P(CajaDia, WithoutATableTheNotesTotalsReadFailsWithItsReason)
{
    // Each table the totals read once, gone: the read fails and says why, and nothing is handed
    // over; the end of day fails with it.
    for (const char* tabla : {"PARAGENE", "PARAFACT", "MONEDA", "SERIE"}) {
        SCOPED_TRACE(tabla);
        Ticket(1, QTime(9, 0), 1, 1, 10);
        Ejecutar(QStringLiteral("DROP TABLE %1").arg(QLatin1String(tabla)));
        QString error;
        int notas = 0;
        EXPECT_FALSE(RecorrerAlbaranesConTotales(
            sesion->Database->Conexion(), "A.NumeroAlbaran", {}, "A.Fecha >= ? AND A.Fecha < ?",
            {QDateTime(kDia, QTime(0, 0)), QDateTime(kDia.addDays(1), QTime(0, 0))}, "A.NumeroAlbaran",
            [&](const TSqlTypedRow&, const TImporte&) { return ++notas > 0; }, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(notas, 0);
        TFinDia d(sesion->Database->Conexion(), Dia());
        EXPECT_FALSE(d.CalcularFinDia({}, error));
        Tabla(QString::fromLatin1(tabla));
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("DELETE FROM ALBARAN");
    }
}

TEST_P(CajaDia, SettingsThatCannotBeReadTogetherAreReadEachAloneWithTheSameTotals)
{
    // On PostgreSQL the invoicing parameters' number as text, which the parameters' own number
    // cannot share a column with: the settings cannot be read in one statement and each is read
    // alone, the notes' totals and the base currency's decimals as before, also inside a
    // transaction where a failed statement takes the transaction with it, read twice (a text's
    // second run there goes without a savepoint of its own).
    TSqlConnection& c = sesion->Database->Conexion();
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    Ejecutar("UPDATE MONEDA SET Decimales = 3");
    Ticket(1, QTime(9, 0), 1, 1, 10);
    auto leer = [&](QList<double>& Totales, int& Decimales, QString& Error) {
        return RecorrerAlbaranesConTotales(
            c, "A.NumeroAlbaran", {}, "A.Fecha >= ? AND A.Fecha < ?",
            {QDateTime(kDia, QTime(0, 0)), QDateTime(kDia.addDays(1), QTime(0, 0))},
            "A.NumeroAlbaran",
            [&](const TSqlTypedRow&, const TImporte& total) {
                Totales << total.ADouble();
                return true;
            },
            Error, &Decimales);
    };
    QList<double> antes;
    int decimalesAntes = -1;
    QString error;
    ASSERT_TRUE(leer(antes, decimalesAntes, error)) << qPrintable(error);
    ASSERT_EQ(antes.size(), 1);
    ASSERT_EQ(decimalesAntes, 3);
    if (pg)
        ASSERT_TRUE(c.ExecuteNative("ALTER TABLE parafact ALTER COLUMN idregistro TYPE text").ok);
    const auto restaurar = qScopeGuard([&] {
        if (pg)
            c.ExecuteNative("ALTER TABLE parafact ALTER COLUMN idregistro TYPE smallint USING "
                            "idregistro::smallint");
    });
    for (const bool transaccion : {false, true}) {
        SCOPED_TRACE(transaccion ? "en una transacción" : "sin transacción");
        if (transaccion)
            ASSERT_TRUE(c.BeginTransaction());
        {
            TStatementFailureScope todo(c, transaccion ? TStatementFailure::WholeTransaction
                                                       : TStatementFailure::Alone);
            for (int vez = 1; vez <= 2; ++vez) {
                SCOPED_TRACE(vez);
                QList<double> totales;
                int decimales = -1;
                EXPECT_TRUE(leer(totales, decimales, error)) << qPrintable(error);
                EXPECT_EQ(totales, antes);
                EXPECT_EQ(decimales, decimalesAntes);
            }
        }
        if (transaccion)
            ASSERT_TRUE(c.Rollback());
    }
}

TEST_P(CajaDia, TheNotesLinesCountInLineOrderWhateverOrderTheyWereWritten)
{
    // Four rate pairs: the one a line names last gets no base and stays out of the total, so the
    // order the lines are taken in shows in the total. The lines of two notes are written
    // interleaved and backwards; a line of no amount names no pair.
    Ticket(1, QTime(9, 0), 1, 1, 0);
    Ticket(2, QTime(9, 0), 1, 1, 0);
    const struct
    {
        int Albaran, Linea;
        double Importe, IVA;
    } lineas[] = {{2, 5, 8, 21}, {1, 6, 7, 21}, {1, 5, 40, 0}, {2, 4, 30, 4},  {1, 4, 5, 4},
                  {2, 3, 20, 10}, {1, 3, 3, 10}, {2, 2, 10, 21}, {1, 2, 2, 21}, {1, 1, 0, 7}};
    for (const auto& l : lineas)
        LineaAlbaran(l.Albaran, l.Linea, l.Importe, l.IVA);
    TAlbaranesConTotales t;
    ASSERT_NO_FATAL_FAILURE(TotalesDelDia(t));
    // Note 1: 2 + 7 at 21 %, 3 at 10 %, 5 at 4 %; the 40 at 0 % comes fourth and is left out.
    // Note 2: 10 + 8 at 21 %, 20 at 10 %, 30 at 4 %.
    EXPECT_NEAR(t.Totales.value(1).ADouble(), 10.89 + 3.30 + 5.20, 1e-9);
    EXPECT_NEAR(t.Totales.value(2).ADouble(), 21.78 + 22.00 + 31.20, 1e-9);
    ComoLaFuncion(t, 2);
}

TEST_P(CajaDia, NotesHandedOverOneByOneCarryTheirOwnTotalsAndStopWhenAsked)
{
    // Discounts and charges, some zero and some not, each on a note of its own; the last note has
    // none at all.
    const struct
    {
        const char* Columna;
        double Valor;
    } casos[] = {{"DtoComercial", 5},     {"DtoEspecial", 2.5},        {"DtoPPago", 1},
                 {"RgoFinanciacion", 3},  {"ImporteEmbalaje", 4.25},   {"Seguros", 1.1},
                 {"Fletes", 0.35},        {"DtoComercial", 0},         {"PorcentajeRetencionIRPF", 15}};
    int n = 0;
    for (const auto& c : casos) {
        Ticket(++n, QTime(9, 0), 1, 1, 0);
        LineaAlbaran(n, 1, 100.01 + n, 21);
        LineaAlbaran(n, 2, 7.5, 10);
        Ejecutar(QStringLiteral("UPDATE ALBARAN SET %1 = ?, PorcentajeIVAPortes = 21 WHERE NumeroAlbaran = ?")
                     .arg(QLatin1String(c.Columna)),
                 {c.Valor, n});
    }
    Ticket(++n, QTime(9, 0), 1, 1, 0);
    LineaAlbaran(n, 1, 9.99, 4);
    Ejecutar("UPDATE ALBARAN SET ImportePortes = 6, TipoPortes = 'En Factura' WHERE NumeroAlbaran = 1");
    TAlbaranesConTotales juntos;
    ASSERT_NO_FATAL_FAILURE(TotalesDelDia(juntos));
    ASSERT_EQ(juntos.Filas.size(), n);
    ComoLaFuncion(juntos, n);

    // One by one, in the statement's order, with the caller's own columns read from the row; the
    // run stops at the note that answers false.
    for (const int parar : {n, 4}) {
        QList<int> vistos;
        QString error;
        ASSERT_TRUE(RecorrerAlbaranesConTotales(
            sesion->Database->Conexion(), "A.NumeroAlbaran, A.CodigoAgente", {}, "A.Fecha >= ? AND A.Fecha < ?",
            {QDateTime(kDia, QTime(0, 0)), QDateTime(kDia.addDays(1), QTime(0, 0))}, "A.NumeroAlbaran",
            [&](const TSqlTypedRow& f, const TImporte& total) {
                const int numero = int(f.Int(TAlbaranesConTotales::kColumnasTotales));
                vistos << numero;
                EXPECT_EQ(f.Int(TAlbaranesConTotales::kColumnasTotales + 1), 1);
                EXPECT_EQ(total, juntos.Totales.value(numero)) << numero;
                return numero != parar;
            },
            error))
            << qPrintable(error);
        QList<int> esperados;
        for (int i = 1; i <= parar; ++i)
            esperados << i;
        EXPECT_EQ(vistos, esperados);
    }
}

TEST_P(CajaDia, TheProgressTellsTheFirstRowOfEachStep)
{
    DiaCompleto();
    TFinDia d(sesion->Database->Conexion(), Dia());
    QStringList textos;
    d.MostrarProgreso([&](const QString& t) { textos << t; });
    QString error;
    ASSERT_TRUE(d.CalcularFinDia({}, error)) << qPrintable(error);
    // The rows of a step come within the interval, so each step tells its first row only (a run
    // on a very slow machine may tell more, never fewer nor others).
    ASSERT_GE(textos.size(), 3) << qPrintable(textos.join('\n'));
    EXPECT_EQ(textos.first(), "Movimiento 10/03/2026 - 08:00:00");
    EXPECT_TRUE(textos.contains("Albaran 1")) << qPrintable(textos.join('\n'));
    EXPECT_TRUE(textos.contains("Actualizando Saldo. Agente 0 / 10/03/2026 - 00:00:00"))
        << qPrintable(textos.join('\n'));
    for (const QString& t : textos)
        EXPECT_TRUE(t.startsWith("Movimiento ") || t.startsWith("Albaran ") || t.startsWith("Actualizando Saldo. Agente "))
            << qPrintable(t);
}

TEST_P(CajaDia, SeparatedAgentsKeepTheirOwnBalancesAndALaterBalanceRestates)
{
    Movimiento(1, "Cobro", 40, QTime(0, 0), 1);
    Movimiento(2, "Saldo", 25, QTime(9, 0), 1);
    Movimiento(3, "Cobro", 5, QTime(10, 0), 1);
    Movimiento(4, "Retirada", 3, QTime(10, 0), 9);
    SeleccionFinDia s = Dia();
    s.SepararAgentes = true;
    s.Global = false;
    const TFinDia d = Calcular(s);
    ASSERT_EQ(d.Filas().size(), 4);
    EXPECT_EQ(d.Filas()[0].NombreAgente, "Ana");
    EXPECT_NEAR(d.Filas()[0].Saldo, 40, 1e-9);
    // The "Saldo" comes after a movement of 00:00: it restates the balance.
    EXPECT_EQ(d.Filas()[1].Tipo, "Saldo");
    EXPECT_NEAR(d.Filas()[1].Saldo, 25, 1e-9);
    EXPECT_NEAR(d.Filas()[2].Saldo, 30, 1e-9);
    EXPECT_EQ(d.Filas()[3].CodigoAgente, 9);
    EXPECT_EQ(d.Filas()[3].NombreAgente, "Agente NO definido");
    EXPECT_NEAR(d.Filas()[3].Saldo, -3, 1e-9);
}

TEST_P(CajaDia, TheRangesLimitMovementsAndTickets)
{
    DiaCompleto();
    struct TCaso
    {
        QTime desde, hasta;
        int desdeTicket, hastaTicket, desdeAgente, hastaAgente;
        QStringList identificaciones;
    };
    const TCaso casos[] = {
        // Hours: the opening balances (08:00, 09:00) and the rows after noon are out.
        {QTime(10, 0), QTime(12, 0), 0, 999999999, 0, 9999,
         {"Contador: 3. Factura: 77/1", "Albarán nº 1", "Contador: 4. Factura: 12", "Contador: 5"}},
        // The ticket range leaves every movement in.
        {QTime(13, 0), QTime(23, 59, 59), 3, 3, 0, 9999, {"Albarán nº 3"}},
        // The agent range applies to both.
        {QTime(0, 0), QTime(23, 59, 59), 0, 999999999, 2, 2, {"Contador: 4. Factura: 12", "Albarán nº 2"}},
    };
    for (const TCaso& c : casos) {
        SeleccionFinDia s = Dia();
        s.DesdeHora = c.desde;
        s.HastaHora = c.hasta;
        s.DesdeTicket = c.desdeTicket;
        s.HastaTicket = c.hastaTicket;
        s.DesdeAgente = c.desdeAgente;
        s.HastaAgente = c.hastaAgente;
        QStringList vistas;
        const TFinDia d = Calcular(s);
        for (const TFilaFinDia& f : d.Filas())
            vistas << f.Identificacion;
        EXPECT_EQ(vistas, c.identificaciones);
    }
}

TEST_P(CajaDia, TicketsOfTheSameAgentAndTimeComeInDateThenNumberOrderWhateverOrderTheyWereWritten)
{
    // All at 11:00 for agent 1, written out of order; two of them dated later in the day than
    // the rest, the higher number earlier. A movement of that time comes before the tickets.
    Movimiento(1, "Cobro", 1, QTime(11, 0));
    for (int n : {3, 5, 1, 4, 2})
        Ticket(n, QTime(11, 0), 1, 1, n);
    Ejecutar("UPDATE ALBARAN SET Fecha = ? WHERE NumeroAlbaran = 5", {QDateTime(kDia, QTime(8, 0))});
    Ejecutar("UPDATE ALBARAN SET Fecha = ? WHERE NumeroAlbaran = 4", {QDateTime(kDia, QTime(9, 0))});
    // With the table's statistics PostgreSQL reads the whole small table in the order it was
    // written, not by the date's index.
    TSqlConnection& c = sesion->Database->Conexion();
    if (c.Engine() == TSqlEngine::PostgreSQL)
        ASSERT_TRUE(c.ExecuteNative("ANALYZE albaran").ok);
    const TFinDia d = Calcular(Dia());
    QStringList vistas;
    QList<int> lineas;
    for (const TFilaFinDia& f : d.Filas()) {
        vistas << f.Identificacion;
        lineas << f.Linea;
    }
    EXPECT_EQ(vistas, QStringList({"Contador: 1", "Albarán nº 1", "Albarán nº 2", "Albarán nº 3", "Albarán nº 5",
                                   "Albarán nº 4"}));
    EXPECT_EQ(lineas, QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_NEAR(d.Filas().last().Saldo, 1 + 1 + 2 + 3 + 5 + 4, 1e-9);
}

TEST_P(CajaDia, RowsGoByAgentDayTimeAndLineAndAnInvalidDayOrTimeComesFirst)
{
    // Rows added out of order, numbered 1..8 as they come: two agents, three days and an invalid
    // one (a null date makes no date-time), equal times, and a null time.
    struct TFila
    {
        int agente;
        QDate dia;
        QTime hora;
    };
    const TFila filas[] = {
        {1, kDia, QTime(10, 0)},             {1, QDate(), QTime(11, 0)}, {2, kDia.addDays(-1), QTime(9, 0)},
        {1, kDia.addDays(-1), QTime(12, 0)}, {1, QDate(), QTime(9, 0)},  {1, kDia, QTime(10, 0)},
        {2, QDate(), QTime(23, 0)},          {1, kDia, QTime()},
    };
    SeleccionFinDia s = Dia();
    s.SepararAgentes = true;
    TFinDia d(sesion->Database->Conexion(), s);
    for (const TFila& f : filas)
        d.AgregarLineaFinDia(f.agente, {}, 1, QStringLiteral("Cobro"), {}, f.hora, f.dia);
    d.CalcularSaldos();
    QList<int> lineas;
    QList<double> saldos;
    for (const TFilaFinDia& f : d.Filas()) {
        lineas << f.Linea;
        saldos << f.Saldo;
    }
    EXPECT_EQ(lineas, QList<int>({5, 2, 4, 8, 1, 6, 7, 3}));
    EXPECT_EQ(saldos, QList<double>({1, 2, 3, 4, 5, 6, 1, 2}));
}

TEST_P(CajaDia, AnAdvanceIsRoundedToTheBaseCurrencysDecimals)
{
    // A credit sale's advance of three decimals. The parameters' row that names a currency there
    // is gives the decimals, in the order of the rows; with none there are no decimals.
    struct TCaso
    {
        const char* parametros;
        int decimalesEuro;
        double anticipo;
    } const casos[] = {
        {"UPDATE PARAGENE SET CodigoMonedaBase = 1", 2, 12.35},
        {"UPDATE PARAGENE SET CodigoMonedaBase = 1", 3, 12.345},
        {"UPDATE PARAGENE SET CodigoMonedaBase = 9", 3, 12},
        {"INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (0, 9)", 3, 12.345},
        {"INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (2, 9)", 1, 12.3},
    };
    Ticket(1, QTime(10, 0), 1, 2, 50, 12.345);
    for (const TCaso& c : casos) {
        Ejecutar("DELETE FROM PARAGENE WHERE IdRegistro <> 1");
        Ejecutar("UPDATE PARAGENE SET CodigoMonedaBase = 1");
        Ejecutar(c.parametros);
        Ejecutar("UPDATE MONEDA SET Decimales = ? WHERE Codigo = 1", {c.decimalesEuro});
        const TFinDia d = Calcular(Dia());
        ASSERT_EQ(d.Filas().size(), 1) << c.parametros;
        EXPECT_EQ(d.Filas()[0].Tipo, QStringLiteral("Anticipo"));
        EXPECT_NEAR(d.Filas()[0].ImporteDebe, c.anticipo, 1e-9) << c.parametros << " " << c.decimalesEuro;
    }
}

TEST_P(CajaDia, EndOfDayWindowPrintsBlocksByTheOptions)
{
    DiaCompleto();
    RegistrarPuntoVenta();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfPUNTLFDI"));
    TfPUNTLFDI w(nullptr, sesion->Database);
    EXPECT_EQ(w.EditDesdeHora->Text(), "00:00:00");
    EXPECT_TRUE(w.pbGlobal->isChecked());
    EXPECT_TRUE(w.pbDesglosar->isChecked());
    w.EditFecha->SetText("10/03/2026");
    w.VisualizacionPrevia->SetChecked(false);

    w.pbSepararAgentes->setChecked(true);
    w.ImpresoraIncondicional = "PDF:" + Pdf("agentes.pdf");
    sink.Clear();
    w.pbListarClick();
    EXPECT_TRUE(Mostrados().isEmpty()) << qPrintable(Mostrados().join('\n'));
    ASSERT_TRUE(w.Impreso);
    QString texto = TextoPdf(Pdf("agentes.pdf"));
    EXPECT_TRUE(texto.contains("Listado de Fin de Día (10/03/2026)"));
    EXPECT_TRUE(texto.contains("Agente:"));
    EXPECT_TRUE(texto.contains("Beto"));
    EXPECT_TRUE(texto.contains("Totales Agente:"));
    EXPECT_TRUE(texto.contains("Albarán nº 3"));
    EXPECT_TRUE(texto.contains("Devoluciones:"));
    EXPECT_TRUE(texto.contains("Página"));

    // "Sólo Totales": the summary alone, with every row counted, and no agent blocks.
    w.pbSoloTotales->setChecked(true);
    w.ImpresoraIncondicional = "PDF:" + Pdf("totales.pdf");
    w.pbListarClick();
    texto = TextoPdf(Pdf("totales.pdf"));
    EXPECT_FALSE(texto.contains("Albarán nº"));
    EXPECT_FALSE(texto.contains("Totales Agente:"));
    EXPECT_TRUE(texto.contains("Totales:"));
    EXPECT_TRUE(texto.contains("166,45")) << qPrintable(texto);
    EXPECT_NEAR(w.TotalesListados.Saldo(), 166.45, 1e-9);

    ListarConEsc(w);

    // A day without rows prints nothing; a wrong hour stops before the run.
    w.EditFecha->SetText("11/04/2026");
    w.ImpresoraIncondicional = "PDF:" + Pdf("vacio.pdf");
    sink.Clear();
    w.pbListarClick();
    EXPECT_EQ(Mostrados(), QStringList{"No existen datos para listar"});
    EXPECT_FALSE(QFile::exists(Pdf("vacio.pdf")));
    w.EditDesdeHora->SetText("25:00:00");
    sink.Clear();
    w.pbListarClick();
    EXPECT_EQ(Mostrados(), QStringList{"¡La hora de Desde Hora es incorrecta! Repita por favor."});
}

TEST_P(CajaDia, AGroupingsListIsReadIntoWholeNumbers)
{
    struct TCaso
    {
        const char* lista;
        bool valida;
        QList<int> codigos;
    };
    const TCaso casos[] = {{"1, 2,3,", true, {1, 2, 3}},
                           {"", true, {}},
                           {" 4 ,\r\n5", true, {4, 5}},
                           {",,7,", true, {7}},
                           {"1,x,", false, {}},
                           {"1) OR (1=1", false, {}},
                           {"1.5", false, {}}};
    for (const TCaso& c : casos) {
        QList<int> codigos;
        EXPECT_EQ(TListadoVentasFormaPago::FormasPagoDeLista(QString::fromUtf8(c.lista), codigos), c.valida) << c.lista;
        if (c.valida) {
            EXPECT_EQ(codigos, c.codigos) << c.lista;
        }
    }
}

class ListadoVentas : public CajaDia
{
protected:
    void SetUp() override
    {
        CajaDia::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO AFPAGO (Codigo, Descripcion, FormasDePago) VALUES (1, 'Caja', '1, 2,3,'), "
                 "(2, 'Mala', '1,x,'), (3, 'Vacia', '')");
        DiaCompleto();
        Ticket(6, QTime(16, 0), 2, 4, 8);
        // A ticket that restates an invoice counts no sale when the exclusion is asked.
        Ticket(7, QTime(17, 0), 2, 1, 70);
        Ejecutar("UPDATE ALBARAN SET NumeroFacturaRectificada = '9', TipoFacturaRectificativa = 'Sustitucion' "
                 "WHERE NumeroAlbaran = 7");
    }
    SeleccionListadoVentas Periodo(int agrupacion = 1)
    {
        SeleccionListadoVentas s;
        s.DesdeFecha = kDia;
        s.HastaFecha = kDia.addDays(1);
        s.AgrupacionFormasPago = agrupacion;
        return s;
    }
    bool Cargar(TListadoVentasFormaPago& l, QString& error) { return l.Cargar({}, error); }
    static QStringList Claves(const QVector<TFilaListadoVentas>& filas)
    {
        QStringList claves;
        for (const TFilaListadoVentas& f : filas)
            claves << QString("%1/%2/%3/%4").arg(f.Tipo).arg(f.Prefijo1).arg(f.Fecha.date().day()).arg(f.Numero);
        return claves;
    }
};

TEST_P(ListadoVentas, SalesOfTheGroupingsMethodsThenTheCashSections)
{
    TListadoVentasFormaPago l(sesion->Database->Conexion(), Periodo());
    EXPECT_EQ(l.Titulo(), "Listado de Ventas. (Caja)");
    QString error;
    ASSERT_TRUE(Cargar(l, error)) << qPrintable(error);
    // Methods 1, 2 and 3 only (ticket 6 is paid by 4), ticket 7 left out, every ticket of both
    // days; collections and advances share section 2; no "Saldo" and no "Imposición".
    EXPECT_EQ(Claves(l.Filas()), QStringList({"1/1/10/1", "1/1/10/3", "1/1/10/4", "1/1/11/5", "1/2/10/2", "2/1/10/3",
                                              "2/1/10/7", "3/2/10/4", "4/1/10/5"}));
    const QVector<TFilaListadoVentas> f = l.Filas();
    EXPECT_EQ(f[0].DescripcionPrefijo1, "Ana");
    EXPECT_EQ(f[0].Campo2, 1);
    EXPECT_EQ(f[0].DescripcionCampo2, "Contado");
    EXPECT_EQ(f[0].NombreClienteProveedor, "Cliente Uno");
    EXPECT_NEAR(f[4].Importe, -20, 1e-9);
    EXPECT_EQ(f[5].Descripcion, "77/1 - Mov 3");
    EXPECT_EQ(f[7].NombreClienteProveedor, "Proveedor Cinco");
    EXPECT_EQ(f[7].Descripcion, "12/ - Mov 4");
    EXPECT_NEAR(l.TotalVentas, 12.10 + 50 + 50 + 99 - 20, 1e-9);
    EXPECT_NEAR(l.TotalCobros, 37, 1e-9);
    EXPECT_NEAR(l.TotalPagos, 20, 1e-9);
    EXPECT_NEAR(l.TotalRetiradaEfectivo, 10, 1e-9);

    SeleccionListadoVentas s = Periodo();
    s.ExcluirNoComputables = false;
    s.PorAgente = false;
    s.PorFormaDePago = true;
    s.ResumenDiario = true;
    TListadoVentasFormaPago r(sesion->Database->Conexion(), s);
    ASSERT_TRUE(Cargar(r, error)) << qPrintable(error);
    // One row per section, group and day; sales grouped by method, the cash sections by agent.
    EXPECT_EQ(Claves(r.Filas()), QStringList({"1/1/10/0", "1/1/11/0", "1/2/10/0", "1/3/10/0", "2/1/10/0", "3/2/10/0",
                                              "4/1/10/0"}));
    EXPECT_NEAR(r.Filas()[0].Importe, 12.10 + 70, 1e-9);
    EXPECT_EQ(r.Filas()[0].Descripcion, "Resumen Diario");
    EXPECT_EQ(r.Filas()[0].DescripcionPrefijo1, "Contado");
    EXPECT_NEAR(r.Filas()[4].Importe, 37, 1e-9);
}

TEST_P(ListadoVentas, ABadListStopsTheRunAndAnEmptyOneListsNoSale)
{
    QString error;
    TListadoVentasFormaPago mala(sesion->Database->Conexion(), Periodo(2));
    EXPECT_FALSE(Cargar(mala, error));
    EXPECT_EQ(error, "¡El valor de Formas de Pago es incorrecto! Repita por favor.");
    for (int agrupacion : {3, 99}) {
        TListadoVentasFormaPago vacia(sesion->Database->Conexion(), Periodo(agrupacion));
        ASSERT_TRUE(Cargar(vacia, error)) << qPrintable(error);
        ASSERT_FALSE(vacia.Filas().isEmpty());
        EXPECT_EQ(vacia.Filas()[0].Tipo, 2) << agrupacion;
        EXPECT_EQ(vacia.TotalVentas, 0);
    }
}

// Each sale names its agent and its payment method by the masters, by agent and by method alike; an agent or a method the masters do not hold leaves its name empty.
TEST_P(ListadoVentas, EachSaleNamesItsAgentAndMethodAndCodesTheMastersDoNotHoldStayUnnamed)
{
    Ejecutar("INSERT INTO AFPAGO (Codigo, Descripcion, FormasDePago) VALUES (4, 'Con huecos', '1,3,9,')");
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (4, 'Carla')");
    Ticket(8, QTime(18, 0), 3, 9, 5);
    Ticket(9, QTime(18, 30), 2, 3, 6);
    Ticket(10, QTime(19, 0), 4, 1, 7);
    struct TCaso {
        int Ticket;
        QString Agente, Forma;
    };
    const QList<TCaso> casos{{8, {}, {}}, {9, "Beto", "contado tarjeta"}, {10, "Carla", "Contado"}};
    for (bool porAgente : {true, false}) {
        SeleccionListadoVentas s = Periodo(4);
        s.PorAgente = porAgente;
        s.PorFormaDePago = !porAgente;
        TListadoVentasFormaPago l(sesion->Database->Conexion(), s);
        QString error;
        ASSERT_TRUE(Cargar(l, error)) << qPrintable(error);
        for (const TCaso& c : casos) {
            const QVector<TFilaListadoVentas> filas = l.Filas();
            const auto f = std::find_if(filas.begin(), filas.end(), [&](const TFilaListadoVentas& x) {
                return x.Tipo == 1 && x.Numero == c.Ticket;
            });
            ASSERT_NE(f, filas.end()) << c.Ticket;
            EXPECT_EQ(f->DescripcionPrefijo1, porAgente ? c.Agente : c.Forma) << c.Ticket << " " << porAgente;
            EXPECT_EQ(f->DescripcionCampo2, porAgente ? c.Forma : c.Agente) << c.Ticket << " " << porAgente;
        }
    }
}

// A connection opened for the report alone gives the rows and totals of one that has run other
// statements; on PostgreSQL it asks the server for no column's spelling (the schema's comments):
// the reports' statements name every column they read. Seen from the other connection: a read of
// the comments inside the report's transaction holds its lock on them until the transaction ends.
TEST_P(ListadoVentas, AFreshConnectionGivesTheSameReportsAndReadsNoColumnsSpelling)
{
    TSqlConnection& propia = sesion->Database->Conexion();
    const auto finDia = [](TSqlConnection& c) {
        TFinDia d(c, Dia());
        QString error;
        EXPECT_TRUE(d.CalcularFinDia({}, error)) << qPrintable(error);
        QStringList filas;
        for (const TFilaFinDia& f : d.Filas())
            filas << QString("%1/%2/%3/%4").arg(f.Tipo).arg(f.ImporteDebe).arg(f.ImporteHaber).arg(f.Saldo);
        return filas;
    };
    const auto listado = [this](TSqlConnection& c) {
        SeleccionListadoVentas s = Periodo();
        s.EnMonedaOriginal = true;
        TListadoVentasFormaPago l(c, s);
        QString error;
        EXPECT_TRUE(Cargar(l, error)) << qPrintable(error);
        QStringList filas = Claves(l.Filas());
        filas << QString::number(l.TotalVentas) << QString::number(l.TotalCobros) << QString::number(l.TotalPagos)
              << QString::number(l.TotalRetiradaEfectivo);
        return filas;
    };
    const struct {
        const char* que;
        std::function<QStringList(TSqlConnection&)> run;
    } casos[] = {{"fin de día", finDia}, {"listado", listado}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        const QStringList esperadas = caso.run(propia);
        ASSERT_FALSE(esperadas.isEmpty());
        TSqlConnection nueva;
        ASSERT_TRUE(nueva.Open(propia.Params())) << qPrintable(nueva.LastError());
        const bool pg = nueva.Engine() == TSqlEngine::PostgreSQL;
        QVariant proceso;
        if (pg) {
            proceso = nueva.Execute("SELECT pg_backend_pid()").rows.value(0).value(0);
            ASSERT_TRUE(proceso.isValid());
            ASSERT_TRUE(nueva.BeginTransaction());
        }
        EXPECT_EQ(caso.run(nueva), esperadas);
        if (pg) {
            const TSqlResult bloqueos = propia.Execute(
                "SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                "WHERE l.pid = ? AND c.relname = 'pg_description'",
                {proceso});
            ASSERT_TRUE(bloqueos.ok) << qPrintable(bloqueos.error);
            EXPECT_EQ(bloqueos.rows.value(0).value(0).toInt(), 0);
            ASSERT_TRUE(nueva.Commit());
        }
    }
}

// A day's summary row names the method of the day's latest sale by time and number, however the
// sales were written: ticket 33 (11:00) comes after 31 (11:00) and after 40 (08:00).
TEST_P(ListadoVentas, ADaysSummaryRowNamesItsLatestSalesMethodWhateverOrderTheyWereWritten)
{
    const struct {
        int ticket;
        QTime hora;
        int forma;
    } ventas[] = {{33, QTime(11, 0), 1}, {40, QTime(8, 0), 2}, {31, QTime(11, 0), 3}, {32, QTime(10, 0), 2}};
    for (const auto& v : ventas) {
        Ticket(v.ticket, v.hora, 3, v.forma, v.ticket);
        Ejecutar("UPDATE ALBARAN SET Fecha = ? WHERE NumeroAlbaran = ?", {QDateTime(kDia.addDays(1), v.hora), v.ticket});
    }
    // With the table's statistics PostgreSQL reads the whole small table in the order it was
    // written, not by the date's index (SQLite reads by that index).
    if (sesion->Database->Conexion().Engine() == TSqlEngine::PostgreSQL)
        ASSERT_TRUE(sesion->Database->Conexion().ExecuteNative("ANALYZE albaran").ok);
    SeleccionListadoVentas s = Periodo();
    s.ResumenDiario = true;
    TListadoVentasFormaPago l(sesion->Database->Conexion(), s);
    QString error;
    ASSERT_TRUE(Cargar(l, error)) << qPrintable(error);
    const QVector<TFilaListadoVentas> filas = l.Filas();
    const auto f = std::find_if(filas.begin(), filas.end(), [](const TFilaListadoVentas& x) {
        return x.Tipo == 1 && x.Prefijo1 == 3 && x.Fecha.date() == kDia.addDays(1);
    });
    ASSERT_NE(f, filas.end());
    EXPECT_EQ(f->Campo2, 1);
    EXPECT_EQ(f->DescripcionCampo2, "Contado");
    EXPECT_NEAR(f->Importe, 33 + 40 + 31 + 32, 1e-9);
}

// The detail listings read a day's notes in no order: whatever order the notes were written in,
// by method or by agent, with or without the notes that do not count, each row and the sales'
// total are those of the notes written in order (amounts whose sum as doubles would depend on it).
TEST_P(ListadoVentas, TheDetailRowsAndTotalAreTheSameWhateverOrderTheNotesWereWritten)
{
    const QDate dia = kDia.addDays(5);
    const struct {
        int ticket, agente, forma;
        double importe;
        bool noComputa;
    } notas[] = {{60, 1, 1, 0.1, false},       {61, 2, 3, 0.2, false}, {62, 1, 2, 0.3, true},
                 {63, 2, 1, 1e6 + 0.01, false}, {64, 1, 3, -0.07, false}, {65, 2, 2, 3.33, false}};
    const struct {
        bool porAgente, excluir;
    } modos[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    const auto listar = [&] {
        QStringList salida;
        for (const auto& m : modos) {
            SeleccionListadoVentas s = Periodo();
            s.DesdeFecha = s.HastaFecha = dia;
            s.PorAgente = m.porAgente;
            s.PorFormaDePago = !m.porAgente;
            s.ExcluirNoComputables = m.excluir;
            s.IncluirCobros = s.IncluirPagos = s.IncluirRetiradaEfectivo = false;
            TListadoVentasFormaPago l(sesion->Database->Conexion(), s);
            QString error;
            EXPECT_TRUE(Cargar(l, error)) << qPrintable(error);
            for (const TFilaListadoVentas& f : l.Filas())
                salida << QString("%1/%2/%3/%4 %5 %6 %7 %8")
                              .arg(f.Tipo).arg(f.Prefijo1).arg(f.Fecha.date().day()).arg(f.Numero)
                              .arg(f.DescripcionPrefijo1).arg(f.Campo2).arg(f.NombreClienteProveedor)
                              .arg(f.Importe, 0, 'g', 17);
            salida << QString::number(l.TotalVentas, 'g', 17);
        }
        return salida;
    };
    QStringList enOrden;
    for (const QList<int> orden : {QList<int>{0, 1, 2, 3, 4, 5}, QList<int>{5, 3, 0, 4, 2, 1}, QList<int>{4, 2, 5, 1, 3, 0}}) {
        SCOPED_TRACE(orden.first());
        Ejecutar("DELETE FROM LALBARAN WHERE NumeroAlbaran >= 60");
        Ejecutar("DELETE FROM ALBARAN WHERE NumeroAlbaran >= 60");
        for (const int i : orden) {
            const auto& n = notas[i];
            Ticket(n.ticket, QTime(9, 0), n.agente, n.forma, n.importe, 0, dia);
            if (n.noComputa)
                Ejecutar("UPDATE ALBARAN SET NumeroFacturaRectificada = '9', "
                         "TipoFacturaRectificativa = 'Sustitucion' WHERE NumeroAlbaran = ?",
                         {n.ticket});
        }
        // With the table's statistics PostgreSQL reads the small table in the order it was written.
        if (sesion->Database->Conexion().Engine() == TSqlEngine::PostgreSQL)
            ASSERT_TRUE(sesion->Database->Conexion().ExecuteNative("ANALYZE albaran").ok);
        const QStringList filas = listar();
        if (enOrden.isEmpty()) {
            // Every note in each mode but the excluded one where it is left out; four totals.
            ASSERT_EQ(filas.size(), 6 + 5 + 6 + 5 + 4);
            enOrden = filas;
        } else
            EXPECT_EQ(filas, enOrden);
    }
}

TEST_P(ListadoVentas, TheWindowListsTheSectionsToAPdf)
{
    RegistrarPuntoVenta();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfPUNTLFPA"));
    TfPUNTLFPA w(nullptr, sesion->Database);
    EXPECT_EQ(w.CodigosAgrupacion(), QList<int>({1, 2, 3}));
    EXPECT_EQ(w.EditAgrupacionFormasPago->Text(), "Caja");
    const auto colorEtiqueta = [&] { return w.EtiquetaAgrupacionFormasPago->palette().color(QPalette::WindowText); };
    w.IncluirVentas->SetChecked(false);
    EXPECT_FALSE(w.EditAgrupacionFormasPago->isEnabled());
    EXPECT_EQ(colorEtiqueta(), ColorLegible(0x808080));
    w.IncluirVentas->SetChecked(true);
    EXPECT_TRUE(w.EditAgrupacionFormasPago->isEnabled());
    EXPECT_EQ(colorEtiqueta(), ColorLegible(0x800000));
    w.DesdeFecha->SetText("10/03/2026");
    w.HastaFecha->SetText("11/03/2026");
    w.PorFormaDePago->setChecked(true);
    w.VisualizacionPrevia->SetChecked(false);
    w.ImpresoraIncondicional = "PDF:" + Pdf("ventas.pdf");
    sink.Clear();
    w.pbListarClick();
    EXPECT_TRUE(Mostrados().isEmpty()) << qPrintable(Mostrados().join('\n'));
    ASSERT_TRUE(w.Impreso);
    const QString texto = TextoPdf(Pdf("ventas.pdf"));
    for (const char* t : {"Listado de Ventas. (Caja)", "VENTAS", "Forma Pago:", "COBROS", "Agente:", "PAGOS",
                          "Cód. Prov.", "Cód.Cliente", "RETIRADA DE EFECTIVO", "TOTAL RETIRADA EFECTIVO:",
                          "Total Contado:", "Proveedor Cinco"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    ListarConEsc(w);

    // The grouping whose list is no list of numbers: the message, nothing printed.
    w.EditAgrupacionFormasPago->SetItemIndex(1);
    w.ImpresoraIncondicional = "PDF:" + Pdf("mala.pdf");
    sink.Clear();
    w.pbListarClick();
    EXPECT_EQ(Mostrados(), QStringList{"¡El valor de Formas de Pago es incorrecto! Repita por favor."});
    EXPECT_FALSE(QFile::exists(Pdf("mala.pdf")));
}

INSTANTIATE_FOR_ENGINES(CajaDia);
INSTANTIATE_FOR_ENGINES(ListadoVentas);

} // namespace
