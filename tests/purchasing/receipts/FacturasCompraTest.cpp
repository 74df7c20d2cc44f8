// Supplier invoices on both engines: the totals of an invoice, the invoicing run of a receipt
// (VAT-book row by imputation, cash-basis VAT, withholding, dues, Intrastat arrival items, a
// second run), a fault at each write leaving nothing behind, the deletion undoing the run, and
// the defaults and checks of a due the user adds.
#include "purchasing/ContabilidadRecepcionesFalsa.h"
#include "purchasing/RecepcionesFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "purchasing/receipts/FacturasCompra.h"
#include "purchasing/receipts/TfCCOMFAC3.h"

#include <QRegularExpression>

namespace
{
TImporte I(double v) { return TImporte::DeDouble(v); }

// One invoice line: amount, VAT rate and surcharge rate. The line number comes last with a
// default, so cases with a single line can leave it out.
struct TLineaCaso
{
    double importe, iva, rgo;
    int linea = 1;
};

// Fills four parallel lists, where the same index in each describes one line; they have to grow
// together. The origin starts as "Nacional" and a case overwrites it when it needs another.
TDocumentoTotalesFacturaC Documento(const QList<TLineaCaso>& lineas)
{
    TDocumentoTotalesFacturaC d;
    for (const TLineaCaso& l : lineas) {
        d.Lineas << l.linea;
        d.Importes << I(l.importe);
        d.PorcentajesIVA << I(l.iva);
        d.PorcentajesRgo << I(l.rgo);
    }
    d.Origen = "Nacional";
    return d;
}
} // namespace

// The arithmetic alone: no database.
TEST(TotalesFacturaC, CasosCalculadosAMano)
{
    // The expected text holds the first two bases with their VAT, the total and the two discounts,
    // in the order in which the loop prints them.
    struct Caso
    {
        const char* nombre;
        TDocumentoTotalesFacturaC d;
        const char* esperado; // "base1 iva1 base2 iva2 total dtoC dtoE"
    };
    TDocumentoTotalesFacturaC sinCascada = Documento({{100, 21, 0}});
    // Without cascade both discounts are taken from the gross 100: 10 and 5 leave 85, VAT is 17.85
    // and the total 102.85.
    sinCascada.DtosCascada = false;
    sinCascada.DtoComercial = I(10);
    sinCascada.DtoEspecial = I(5);
    TDocumentoTotalesFacturaC cascada = sinCascada;
    // With cascade the second discount applies to what the first left: 5 % of 90 is 4.5, the base
    // is 85.5, the VAT of 17.955 rounds to 17.96 and the total is 103.46.
    cascada.DtosCascada = true;
    TDocumentoTotalesFacturaC inversion = Documento({{100, 21, 0}});
    // For this origin and the intra-Community one below, VAT of 21 is still calculated and stored,
    // but the total stays at 100.
    inversion.Origen = "Inversion SP";
    TDocumentoTotalesFacturaC intra = Documento({{100, 21, 0}});
    intra.Origen = "Intracomunitario";
    // Each rate pair fills its own slot: 100 gives 21 and 50 gives 5, so the total is 150 + 26 =
    // 176.
    TDocumentoTotalesFacturaC dosTipos = Documento({{100, 21, 0}, {50, 10, 0, 2}});
    TDocumentoTotalesFacturaC recargo = Documento({{100, 21, 5.2}});
    TDocumentoTotalesFacturaC portes = Documento({{100, 21, 0}});
    portes.DtoComercial = I(10);
    // Two receipts' charges at 10 %. Packaging grows as 3.33, then 3.33 + 3.333 = 6.663, rounded
    // to 6.66; freight of 10 counts and the "Pagados" 7 does not. The second base is 16.66 with
    // VAT of 1.67, so the total is 90 + 18.9 + 16.66 + 1.67 = 127.23.
    portes.Cargos << TCargosFacturaC{I(3.333), I(10), "En Factura", I(10), I(0)}
                  << TCargosFacturaC{I(3.333), I(7), "Pagados", I(10), I(0)};
    Caso casos[] = {
        {"sin cascada", sinCascada, "85 17.85 0 0 102.85 10 5"},
        {"en cascada", cascada, "85.5 17.96 0 0 103.46 10 4.5"},
        {"inversion del sujeto pasivo", inversion, "100 21 0 0 100 0 0"},
        {"intracomunitaria", intra, "100 21 0 0 100 0 0"},
        {"claves 21/0 y 10/0", dosTipos, "100 21 50 5 176 0 0"},
        {"recargo de equivalencia fuera del total", recargo, "100 21 0 0 121 0 0"},
        // Packaging and freight are not discounted and take a slot of their own rate pair.
        // Each receipt's packaging enters the base as the invoice's rounded packaging grows.
        {"portes y embalaje", portes, "90 18.9 16.66 1.67 127.23 10 0"},
    };
    for (const Caso& c : casos) {
        TTotalesFacturaC t;
        QString error;
        ASSERT_TRUE(CalcularTotalesFacturaC(c.d, t, error)) << c.nombre;
        // Numbers are printed without trailing zeros, so a base of 85.00 reads "85" in the
        // expected texts.
        const QString r = QString("%1 %2 %3 %4 %5 %6 %7")
                              .arg(t.BaseImponible[0].ADouble())
                              .arg(t.ImporteIVA[0].ADouble())
                              .arg(t.BaseImponible[1].ADouble())
                              .arg(t.ImporteIVA[1].ADouble())
                              .arg(t.TotalFactura.ADouble())
                              .arg(t.ImporteDtoComercial.ADouble())
                              .arg(t.ImporteDtoEspecial.ADouble());
        EXPECT_EQ(r, c.esperado) << c.nombre;
    }
    TTotalesFacturaC t;
    QString error;
    ASSERT_TRUE(CalcularTotalesFacturaC(portes, t, error));
    EXPECT_EQ(t.ImporteEmbalaje, I(6.66)); // each receipt's packaging rounded in as it is added
    EXPECT_EQ(t.ImportePortes, I(10));     // freight only "En Factura"
    // The goods use the 21 % pair alone, so the charges' 10 % opens the second slot.
    EXPECT_EQ(t.PorcentajeIVA[1], I(10));

    // A fourth rate pair would count in no base nor the total: the invoice is refused.
    EXPECT_FALSE(CalcularTotalesFacturaC(Documento({{10, 21, 0}, {10, 10, 0}, {10, 4, 0}, {10, 0, 0}}), t, error));
    // A zero rate takes a slot like any other: 21, 10, 4 and 0 make four pairs.
    EXPECT_EQ(error, "tiene más de tres tipos de IVA distintos y no se puede registrar");
}

TEST(FacturasCompra, CuentaBancariaYRectificadas)
{
    EXPECT_TRUE(CCCValido("00000000000000000000"));
    // Spanish account numbers of 20 digits carry check digits in positions 9 and 10. Zeros
    // throughout agree with 00, whereas a 1 in position 9 does not.
    EXPECT_FALSE(CCCValido("00000000100000000000"));
    EXPECT_TRUE(CCCValido("20770024003102575766"));
    // Runs of commas shrink to one and a trailing comma goes, so both texts give the same list.
    EXPECT_EQ(TFacturasCompra::LimpiarFacturasRectificadas("12,,,15,"), "12,15");
    EXPECT_EQ(TFacturasCompra::LimpiarFacturasRectificadas("12,,,15"), "12,15");
    // Orders below 100 are raised by 100, and from 100 on they stay: 1 gives 101, 99 gives 199 and
    // 100 is unchanged.
    EXPECT_EQ(TFacturasCompra::OrdenCobro(1), 101);
    EXPECT_EQ(TFacturasCompra::OrdenCobro(99), 199);
    EXPECT_EQ(TFacturasCompra::OrdenCobro(100), 100);
    const QDateTime dia(QDate(2026, 4, 1), QTime(0, 0));
    // An empty text means that the due is accepted. Each refused case has one wrong value and the
    // rest right, so the message can come from that value alone.
    EXPECT_EQ(TFacturasCompra::ValidarVencimiento("PAGO", dia, I(0), "Iniciativa Propia"),
              "¡ El importe no puede ser cero !");
    EXPECT_EQ(TFacturasCompra::ValidarVencimiento("PAGO", dia, I(5), "Remesado"),
              "El dato introducido en el campo Situacion es incorrecto");
    EXPECT_EQ(TFacturasCompra::ValidarVencimiento("PAGO", FechaVacia(), I(5), "Iniciativa Propia"),
              "¡ Debe introducir la fecha vencimiento !");
    EXPECT_EQ(TFacturasCompra::ValidarVencimiento("COBRO", dia, I(5), "Remesable"), "");
}

// Gives each test one supplier, one payment form and two articles, and runs the invoicing engine
// on receipts built from them. Prompts are answered from a script, and accounting is a double
// whose tables lie in the company's own database unless a test replaces it.
class FacturasCompraRun : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"RECIBIDA", "INTRSTAT", "MERCNCIA", "CUENTA", "PAIS", "PARAEFEC"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAEFEC (IdRegistro, GestionEfectosNegativos) VALUES (1, 'NO')");
        Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = 'SI', IVARgoFinanciacionCompra = 'NO', "
                 "IntrastatActivado = 'SI', CodigoProvincia = '20'");
        // Form 1 splits an invoice into three dues, the first after 30 days and the others 30 days
        // apart: an invoice of 20 March 2026 falls due on 19 April, 19 May and 18 June.
        Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                 "DomiciliacionFactura, SituacionEfectoPago) VALUES (1, 3, 30, 30, 'SI', 'NO', 'SI', "
                 "'Iniciativa Propia')");
        // The supplier's account has to exist here: without it no new due is offered, as the end
        // of VencimientosAnadidos shows.
        Ejecutar("INSERT INTO CUENTA (Codigo, HaceIvaCaja, TipoFuncion) VALUES ('4000030', 'NO', 'Gasto')");
        Ejecutar("INSERT INTO MERCNCIA (CodigoMercancia, Descripcion) VALUES ('8471', 'Ordenadores')");
        Proveedor(30, "4000030");
        // The origin is left empty on purpose, so that the run has to fall back on "Nacional";
        // tests needing Intrastat items set it themselves.
        Ejecutar("UPDATE PROVEEDR SET PorcentajeRetencionIRPF = 15, Origen = '', CodigoPais = 'FR', "
                 "CodigoEstadoIS = 'FR', CodigoEntidad = '2077', CodigoIBAN = 'ES76' WHERE Codigo = 30");
        // Article A has a goods code and a net mass, B has an empty code. In a foreign purchase
        // A's lines are therefore declared and B's are not.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoMercancia, MasaNeta) VALUES ('A', 'A', '8471', 2)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoMercancia) VALUES ('B', 'B', '')");
        conta = std::make_shared<TContabilidadFalsa>(Empresa(), QString());
        // Automatic posting is off, which fits the Contabilizada 'NO' expected in the stored
        // invoice.
        conta->parametros["ContabilAutoRecepciones"] = "NO";
        compras->ContabilidadRecepciones = conta;
        CodigoEmpresaActiva = 1;
    }

    // A receipt of supplier 30 paid by form 1 with lines of these amounts at 21 %, article A
    // and B alternately.
    void Recepcion(int numero, const QList<double>& importes)
    {
        // An empty list of amounts gives a receipt with a header and no lines, which
        // TotalesDeLaFacturaGrabada uses to add charges alone.
        Entrada(numero);
        Ejecutar("UPDATE ENTRADA SET CodigoFPago = 1, CodigoMoneda = 1 WHERE NumeroRegistro = ?", {numero});
        int linea = 0;
        for (double importe : importes) {
            ++linea;
            LineaEntrada(numero, linea, linea % 2 ? "A" : "B", importe);
            // The quantity is 3 whatever the amount. It shows up in Intrastat as 3 supplementary
            // units and, with A's mass of 2, as a net mass of 6.
            Ejecutar("UPDATE LENTRADA SET PorcentajeIVA = 21, PorcentajeRgo = 0, Cantidad = 3 WHERE NumeroRegistro = ? "
                     "AND Linea = ?",
                     {numero, linea});
        }
    }

    // The messages shown, each as "kind:text".
    QStringList Mensajes() const
    {
        QStringList m;
        for (const auto& e : sink.Shown())
            m << e.kind + ":" + e.text;
        return m;
    }

    // Answers the two prompts in the order they come, number and then date, and runs a fresh
    // engine so that nothing carries over between runs. The result is the invoice number, or empty
    // when nothing was invoiced.
    QString Facturar(int numero, const QString& factura = "F1", const QString& fecha = "20/03/2026")
    {
        sink.Script({factura, fecha});
        TfCCOMFAC3 motor(sesion->Database, compras.get());
        return motor.FacturacionAutomatica(numero);
    }

    // Everything a run writes, to compare before and after.
    QString Estado()
    {
        // COALESCE reads a null invoice number as empty. A line that was not yet invoiced and one
        // set back by a deletion then compare equal, which EliminarDeshaceLaFactura relies on.
        return Filas("SELECT * FROM FACTURAC") + "|" + Filas("SELECT * FROM RECIBIDA") + "|" +
               Filas("SELECT * FROM PAGO") + "|" + Filas("SELECT * FROM COBRO") + "|" + Filas("SELECT * FROM INTRSTAT") +
               "|" +
               Filas("SELECT NumeroRegistro, Linea, COALESCE(NumeroFactura, '') FROM LENTRADA ORDER BY NumeroRegistro, "
                     "Linea");
    }

    std::shared_ptr<TContabilidadFalsa> conta;
};

TEST_P(FacturasCompraRun, FacturaDeUnaRecepcion)
{
    Recepcion(7, {100, 50});
    // Lines of 100 and 50 give 150 with VAT of 31.5, in all 181.5. The withholding is 15 % of 150,
    // or 22.5; the dues share 181.5 - 22.5 = 159 in three parts of 53.
    EXPECT_EQ(Facturar(7), "F1");
    // Empty origin is "Nacional"; the withholding stays out of the total.
    EXPECT_EQ(Filas("SELECT Origen, ImporteBruto, BaseImponible1, ImporteIVA1, TotalFactura, PorcentajeRetencionIRPF, "
                    "ImporteRetencionIRPF, Ejercicio, NumeroDocumento, EmpresaContable, Contabilizada, CodigoFPago, "
                    "OrigenImputacion, CodigoEntidad, Fecha FROM FACTURAC"),
              "Nacional,150,150,31.5,181.5,15,22.5,2026,1,1,NO,1,Compra,2077,2026-03-20");
    // With imputation "Compra" the base lands in BaseCompras1 and the deductible one stays 0.
    // FechaOperacion is 10 March and not the invoice's 20 March.
    EXPECT_EQ(Filas("SELECT Ejercicio, NumeroDocumento, NumeroFactura, Origen, IvaCaja, BaseImponible1, ImporteIVA1, "
                    "BaseCompras1, BaseDeducible1, FechaOperacion, CodigoCuenta FROM RECIBIDA"),
              "2026,1,F1,Nacional,NO,150,31.5,150,0,2026-03-10,4000030");
    // Dues by the purchasing rule: the total less the withholding, in three.
    EXPECT_EQ(Efectos("PAGO", 1), "1 53,00 2026-04-19; 2 53,00 2026-05-19; 3 53,00 2026-06-18");
    EXPECT_EQ(Filas("SELECT NumeroFactura, CodigoProveedor FROM LENTRADA ORDER BY Linea"), "F1,30\nF1,30");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INTRSTAT").toInt(), 0); // a national purchase
    EXPECT_TRUE(sink.Shown().last().text.contains("asignado en contabilidad es: 1!"));

    // A second run takes only the lines still without an invoice.
    LineaEntrada(7, 3, "B", 20);
    EXPECT_EQ(Facturar(7, "F2"), "F2");
    EXPECT_EQ(Filas("SELECT ImporteBruto, NumeroDocumento FROM FACTURAC WHERE NumeroFactura = 'F2'"), "20,2");
    EXPECT_EQ(Filas("SELECT Linea FROM LENTRADA WHERE NumeroFactura = 'F2'"), "3");
    // Nothing left: an invoice of zero amounts.
    EXPECT_EQ(Facturar(7, "F3"), "F3");
    EXPECT_EQ(Filas("SELECT ImporteBruto, TotalFactura FROM FACTURAC WHERE NumeroFactura = 'F3'"), "0,0");
}

TEST_P(FacturasCompraRun, ImputacionIvaCajaEIntrastat)
{
    // Each row pairs an imputation with the VAT-book column that must receive the base, and a tax
    // regime and origin with the cash-basis mark and the number of Intrastat items. The third row
    // has the cash regime but an intra-Community origin, and its mark is still "NO". "S/Cuenta"
    // ends in the same column as "Gasto", the function SetUp gives the supplier's account.
    struct Caso
    {
        const char *imputacion, *columna, *regimen, *origen, *ivaCaja;
        int partidas;
    } casos[] = {
        {"Gasto", "BaseDeducible1", "", "Nacional", "NO", 0},
        {"Gasto No Deducible", "BaseNoDeducible1", "IVA de Caja", "Nacional", "SI", 0},
        {"Inversion", "BaseInversiones1", "IVA de Caja", "Intracomunitario", "NO", 1},
        {"S/Cuenta", "BaseDeducible1", "", "Plaza-Exenta", "NO", 0},
    };
    int n = 0;
    for (const Caso& c : casos) {
        ++n;
        Recepcion(n, {100, 40});
        conta->parametros["RegimenIVA"] = c.regimen;
        TfCCOMFAC3 motor(sesion->Database, compras.get());
        motor.Temporal = {{"*", "F", "*", 30, 0, 0}, {"*", "F", "*", 30, n, 0}, {"*", "F", "*", 30, n, 1},
                          {"*", "F", "*", 30, n, 2}};
        motor.EmpresaContable = 1;
        motor.ElEjercicio = 2026;
        motor.FechaFactura = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
        motor.Origen = c.origen;
        motor.OrigenImputacion = c.imputacion;
        // Every turn issues invoice F for the same supplier, so the previous one is removed and no
        // line of another receipt may still carry its number.
        Ejecutar("DELETE FROM FACTURAC");
        Ejecutar("UPDATE LENTRADA SET NumeroFactura = '' WHERE NumeroRegistro <> ?", {n});
        ASSERT_TRUE(motor.ActualizarFacturas()) << c.imputacion;
        // The VAT book is not emptied between turns, so document numbers go up by one and turn n
        // finds its row under n. The base is 100 + 40 = 140.
        EXPECT_EQ(Filas(QString("SELECT %1, IvaCaja FROM RECIBIDA WHERE NumeroDocumento = %2").arg(c.columna).arg(n)),
                  QString("140,%1").arg(c.ivaCaja))
            << c.imputacion;
        // Items are tied to their source as receipt/line, so "3/%" finds those of receipt 3.
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM INTRSTAT WHERE DocumentoOrigen LIKE ?", {QString::number(n) + "/%"}).toInt(),
                  c.partidas)
            << c.origen;
    }
    // Only the line whose article has a goods code is declared, valued with its data.
    EXPECT_EQ(Filas("SELECT TipoTransaccion, Ejercicio, Mes, Caracter, NumeroPartida, DocumentoOrigen, CodigoMercancia, "
                    "CodigoEstado, PaisOrigen, CodigoProvincia, UnidadSuplementaria, MasaNeta, ImporteFacturado "
                    "FROM INTRSTAT"),
              "Importacion,2026,3,Normal,1,3/1,8471,FR,FR,20,3,6,100");
}

// A wrong invoice date is warned once and asked again: the date typed then is the invoice's.
TEST_P(FacturasCompraRun, FechaIncorrectaSePideDeNuevo)
{
    Recepcion(7, {100});
    // Earlier messages are dropped, because the checks below count what this run shows.
    sink.Clear();
    // 31 February does not exist, so the second answer is refused and the third goes to the
    // repeated date prompt. Facturar scripts two answers, which is why the engine is driven
    // directly here.
    sink.Script({"F1", "31/02/2026", "21/03/2026"});
    TfCCOMFAC3 motor(sesion->Database, compras.get());
    EXPECT_EQ(motor.FacturacionAutomatica(7), "F1");
    EXPECT_EQ(Mensajes().filter(QRegularExpression("^A:")),
              (QStringList{"A:¡La fecha de Fecha Factura es incorrecta! Repita por favor."}));
    EXPECT_EQ(Mensajes().filter("Fecha de Factura del Proveedor").size(), 2);
    EXPECT_EQ(Leer("SELECT Fecha FROM FACTURAC WHERE NumeroFactura = 'F1'").toDateTime().date(), QDate(2026, 3, 21));
}

TEST_P(FacturasCompraRun, SinNumeroNoSeEscribeNada)
{
    Recepcion(7, {100});
    const QString antes = Estado();
    // An empty number ends the run with its own message.
    EXPECT_EQ(Facturar(7, ""), "");
    EXPECT_EQ(sink.Shown().last().text, "Número de Factura Incorrecto");
    // A wrong date is asked again; no date given ends the run.
    sink.Clear();
    sink.Script({"F1", "31/02/2026", ""});
    {
        TfCCOMFAC3 motor(sesion->Database, compras.get());
        EXPECT_EQ(motor.FacturacionAutomatica(7), "");
    }
    EXPECT_EQ(Mensajes(), (QStringList{"P:Introduzca el Número de Factura del Proveedor:",
                                       "P:Introduzca la Fecha de Factura del Proveedor:",
                                       "A:¡La fecha de Fecha Factura es incorrecta! Repita por favor.",
                                       "P:Introduzca la Fecha de Factura del Proveedor:",
                                       "A:Fecha de Factura Incorrecta"}));
    // In silent mode the run gives no invoice even though valid answers are scripted.
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    EXPECT_EQ(Facturar(7), "");
    // The messenger is a single shared object, so the mode is cleared here; left on, it would
    // silence whatever runs next. The check above is an EXPECT, so its failure does not skip this
    // line.
    TMensajeria::Instance().GradoSilencioProceso.clear();
    EXPECT_EQ(Estado(), antes);
    // A fourth rate pair refuses the invoice.
    for (int l = 2; l <= 4; ++l)
        LineaEntrada(7, l, "B", 10);
    Ejecutar("UPDATE LENTRADA SET PorcentajeIVA = Linea WHERE Linea > 1");
    // The state is taken again because the added lines have changed it since the first copy.
    const QString cuatroTipos = Estado();
    EXPECT_EQ(Facturar(7), "");
    EXPECT_TRUE(sink.Shown().last().text.contains("más de tres tipos de IVA")) << qPrintable(sink.Shown().last().text);
    EXPECT_EQ(Estado(), cuatroTipos);
}

TEST_P(FacturasCompraRun, AveriaEnCadaEscrituraNoDejaNada)
{
    Recepcion(7, {100, 50});
    // With this origin the run also writes Intrastat, so the fault on that table has an insert to
    // hit.
    Ejecutar("UPDATE PROVEEDR SET Origen = 'Intracomunitario' WHERE Codigo = 30");
    const QString antes = Estado();
    struct Caso
    {
        const char *tabla, *evento, *condicion;
    } casos[] = {{"RECIBIDA", "INSERT", "1 = 1"},     {"FACTURAC", "INSERT", "1 = 1"},
                 {"LENTRADA", "UPDATE", "NEW.Linea = 1"}, {"LENTRADA", "UPDATE", "NEW.Linea = 2"},
                 {"PAGO", "INSERT", "NEW.NumeroOrden = 2"}, {"INTRSTAT", "INSERT", "1 = 1"}};
    for (const Caso& c : casos) {
        Averia(c.tabla, c.evento, c.condicion);
        EXPECT_EQ(Facturar(7), "") << c.tabla << " " << c.condicion;
        // The fault is lifted before the next case, so each one meets a single fault and the final
        // run meets none.
        QuitarAveria(c.tabla, c.evento);
        EXPECT_EQ(Estado(), antes) << c.tabla << " " << c.condicion;
    }
    // Once repaired, the receipt is invoiced whole.
    EXPECT_EQ(Facturar(7), "F1");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INTRSTAT").toInt(), 1);
}

TEST_P(FacturasCompraRun, NumeroTomadoPorOtroPuesto)
{
    Recepcion(7, {100});
    // Number 1 is already in the VAT book, and the double is made to hand it out all the same. The
    // run has to get past the collision and finish with 2 instead of giving up.
    Ejecutar("INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento) VALUES (2026, 1)");
    conta->numerosDados = {1}; // read before the other workstation's row was seen
    EXPECT_EQ(Facturar(7), "F1");
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM FACTURAC").toInt(), 2);
}

TEST_P(FacturasCompraRun, EliminarDeshaceLaFactura)
{
    Recepcion(7, {100, 50});
    Ejecutar("UPDATE PROVEEDR SET Origen = 'Intracomunitario' WHERE Codigo = 30");
    const QString antes = Estado();
    ASSERT_EQ(Facturar(7), "F1");
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM INTRSTAT").toInt(), 1);
    TFacturasCompra facturas(sesion->Database, compras.get());
    QString error;
    // A due already managed keeps the invoice and everything it wrote.
    Ejecutar("UPDATE PAGO SET Situacion = 'Remesado' WHERE NumeroOrden = 2");
    // Taken after the due was changed by hand, so the comparison covers the refused deletion and
    // nothing else.
    const QString facturada = Estado();
    EXPECT_FALSE(facturas.EliminarFactura(30, "F1", error));
    EXPECT_EQ(error, "¡No se puede eliminar la factura 30/F1 porque hay efectos ya gestionados.");
    EXPECT_EQ(Estado(), facturada);
    // A failing step rolls the whole deletion back.
    Ejecutar("UPDATE PAGO SET Situacion = 'Iniciativa Proveedor' WHERE NumeroOrden = 2");
    Averia("RECIBIDA", "DELETE");
    EXPECT_FALSE(facturas.EliminarFactura(30, "F1", error));
    EXPECT_TRUE(error.startsWith("El documento de contabilidad de la factura: 30/F1 no ha sido eliminado."));
    QuitarAveria("RECIBIDA", "DELETE");
    // The Intrastat item is still there after the failed deletion, so no part of it was kept.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INTRSTAT").toInt(), 1);
    ASSERT_TRUE(facturas.EliminarFactura(30, "F1", error)) << qPrintable(error);
    EXPECT_EQ(Estado(), antes); // lines back to an empty invoice number
    // The deletion empties the lines' invoice number and leaves their supplier in place.
    EXPECT_EQ(Filas("SELECT CodigoProveedor FROM LENTRADA"), "30\n30");
    // The receipt can be invoiced again.
    EXPECT_EQ(Facturar(7, "F9"), "F9");
}

TEST_P(FacturasCompraRun, VencimientosAnadidos)
{
    Recepcion(7, {100});
    ASSERT_EQ(Facturar(7), "F1");
    TFacturasCompra facturas(sesion->Database, compras.get());
    // LeerFactura fills f, and the calls below take their invoice from it.
    TFacturasCompra::TFactura f;
    ASSERT_TRUE(facturas.LeerFactura(30, "F1", f));
    EXPECT_EQ(facturas.TablaEfectos(f), "PAGO");
    EXPECT_EQ(Filas("SELECT NumeroOrden FROM PAGO ORDER BY NumeroOrden"), "1\n2\n3");
    QString error;
    const QVariantMap v = facturas.NuevoVencimiento(f, "PAGO", error);
    // The run created orders 1 to 3, so the next free one is 4.
    EXPECT_EQ(v.value("NumeroOrden").toInt(), 4);
    EXPECT_EQ(v.value("Situacion").toString(), "Iniciativa Propia");
    // The bank code comes from the supplier's data, as SetUp wrote it.
    EXPECT_EQ(v.value("CodigoEntidad").toString(), "2077");
    EXPECT_EQ(v.value("CodigoCuenta").toString(), "4000030");
    // From the invoice window a new due copies the last one but for its order, state and grouping;
    // the currency and rate are the invoice's.
    Ejecutar("UPDATE PAGO SET Observaciones = 'tercero', Referencia = 'AGR', Situacion = 'Iniciativa Proveedor', "
             "CodigoMoneda = 9 WHERE NumeroOrden = 3");
    // The due has currency 9 and the invoice 2, so the copied value tells which of them it was
    // taken from.
    Ejecutar("UPDATE FACTURAC SET CodigoMoneda = 2");
    const QVariantMap copia = facturas.NuevoVencimientoCopiado(f, "PAGO", error);
    EXPECT_EQ(copia.value("NumeroOrden").toInt(), 4);
    EXPECT_EQ(copia.value("Situacion").toString(), "Iniciativa Propia");
    EXPECT_EQ(TextoValorRecortado(copia.value("Observaciones")), "tercero");
    // The grouping is missing from the map altogether, not present with an empty value.
    EXPECT_FALSE(copia.contains("Referencia"));
    EXPECT_EQ(copia.value("CodigoMoneda").toInt(), 2);
    EXPECT_DOUBLE_EQ(copia.value("Importe").toDouble(), Filas("SELECT Importe FROM PAGO WHERE NumeroOrden = 3").toDouble());
    // An invoice without dues there gets the invoice's data, as any new due.
    EXPECT_EQ(facturas.NuevoVencimientoCopiado(f, "COBRO", error), facturas.NuevoVencimiento(f, "COBRO", error));
    // A credit invoice keeps its dues in COBRO from 100 on.
    Ejecutar("UPDATE FACTURAC SET TotalFactura = -10");
    // Read again so that f carries the negative total, which is what moves the dues from PAGO to
    // COBRO.
    ASSERT_TRUE(facturas.LeerFactura(30, "F1", f));
    EXPECT_EQ(facturas.TablaEfectos(f), "COBRO");
    // COBRO has no dues of this invoice yet, so the first order would be 1 and becomes 101.
    EXPECT_EQ(facturas.NuevoVencimiento(f, "COBRO", error).value("NumeroOrden").toInt(), 101);
    // After 98 comes 99, still below 100, so the order offered is 199.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden) VALUES (2026, 1, 98)");
    EXPECT_EQ(facturas.NuevoVencimiento(f, "COBRO", error).value("NumeroOrden").toInt(), 199);
    // Without an account in the accounting company no due is offered.
    Ejecutar("DELETE FROM CUENTA");
    EXPECT_TRUE(facturas.NuevoVencimiento(f, "PAGO", error).isEmpty());
    EXPECT_EQ(error, "¡El proveedor no tiene asignada la cuenta contable!");
}

// The totals as the run stores them, from two receipts of one invoice: the header discounts
// with and without cascade, the packaging of both receipts added and rounded in turn, freight
// "En Factura" only, at the carriage rate pair.
TEST_P(FacturasCompraRun, TotalesDeLaFacturaGrabada)
{
    // Goods of 100 come from receipt 1 alone; receipt 2 has no lines and contributes its packaging
    // and freight.
    Recepcion(1, {60, 40});
    Recepcion(2, {});
    Ejecutar("UPDATE ENTRADA SET DtoComercial = 10, DtoEspecial = 5, ImporteEmbalaje = 3.333, PorcentajeIVAPortes = 10, "
             "PorcentajeRgoPortes = 0, TipoPortes = 'Debidos', ImportePortes = 7");
    // Both receipts carry a freight of 7, but just this one is charged in the invoice, so 7 is
    // added once and not 14.
    Ejecutar("UPDATE ENTRADA SET TipoPortes = 'En Factura' WHERE NumeroRegistro = 2");
    struct Caso
    {
        // The charges give 6.66 + 7 = 13.66 with VAT of 1.37 in both cases. Without cascade the
        // total is 85 + 17.85 + 13.66 + 1.37 = 117.88; with it, 85.5 + 17.96 + 13.66 + 1.37 =
        // 118.49.
        const char *cascada, *esperado;
    } casos[] = {{"NO", "100,10,5,6.66,7,85,17.85,13.66,1.37,117.88"},
                 {"SI", "100,10,4.5,6.66,7,85.5,17.96,13.66,1.37,118.49"}};
    for (const Caso& c : casos) {
        // The setting is changed before the engine is built, so each turn starts with its own
        // value.
        Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = ?", {c.cascada});
        Ejecutar("DELETE FROM FACTURAC");
        // The lines are freed as well as the invoice removed, or the second turn would find them
        // already invoiced.
        Ejecutar("UPDATE LENTRADA SET NumeroFactura = ''");
        TfCCOMFAC3 motor(sesion->Database, compras.get());
        // Receipt 2 appears by its header row alone, which is enough for its charges to count.
        motor.Temporal = {{"*", "F", "*", 30, 0, 0}, {"*", "F", "*", 30, 1, 0}, {"*", "F", "*", 30, 2, 0},
                          {"*", "F", "*", 30, 1, 1}, {"*", "F", "*", 30, 1, 2}};
        motor.EmpresaContable = 1;
        motor.ElEjercicio = 2026;
        motor.FechaFactura = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
        ASSERT_TRUE(motor.ActualizarFacturas()) << c.cascada;
        EXPECT_EQ(Filas("SELECT ImporteBruto, ImporteDtoComercial, ImporteDtoEspecial, ImporteEmbalaje, ImportePortes, "
                        "BaseImponible1, ImporteIVA1, BaseImponible2, ImporteIVA2, TotalFactura FROM FACTURAC"),
                  c.esperado)
            << c.cascada;
    }
}

// The accounting company's tables are another database on the same connection: the invoice's
// transaction covers both, and the deletion reaches both.
TEST_P(FacturasCompraRun, EmpresaContableEnOtraBase)
{
    // The prefix names the second company's database, and the tables are reached through it on the
    // connection already open.
    const QString otra = BaseEmpresa2({"RECIBIDA", "PAGO", "COBRO", "INTRSTAT", "MERCNCIA", "CUENTA"}) + ".dbo.";
    Ejecutar("INSERT INTO " + otra + "CUENTA (Codigo, HaceIvaCaja) VALUES ('4000030', 'NO')");
    Ejecutar("INSERT INTO " + otra + "MERCNCIA (CodigoMercancia, Descripcion) VALUES ('8471', 'Ordenadores')");
    // This double replaces the one from SetUp. It is a new object, so its parameters start afresh
    // and the posting switch has to be set again.
    conta = std::make_shared<TContabilidadFalsa>(Empresa(), otra);
    conta->parametros["ContabilAutoRecepciones"] = "NO";
    compras->ContabilidadRecepciones = conta;
    Recepcion(7, {100, 50});
    // Builds a new engine on each call, so the run after the fault shares nothing in memory with
    // the one that failed.
    const auto facturar = [&] {
        TfCCOMFAC3 motor(sesion->Database, compras.get());
        motor.Temporal = {{"*", "F1", "*", 30, 0, 0}, {"*", "F1", "*", 30, 7, 0}, {"*", "F1", "*", 30, 7, 1},
                          {"*", "F1", "*", 30, 7, 2}};
        motor.EmpresaContable = 2;
        motor.ElEjercicio = 2026;
        motor.FechaFactura = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
        motor.Origen = "Intracomunitario";
        return motor.ActualizarFacturas();
    };
    // Adds three row counts. None can be negative, so "0" proves that all three tables are empty.
    const auto otraEmpresa = [&] {
        return Filas("SELECT (SELECT COUNT(*) FROM " + otra + "RECIBIDA) + (SELECT COUNT(*) FROM " + otra +
                     "PAGO) + (SELECT COUNT(*) FROM " + otra + "INTRSTAT)");
    };
    // The fault strikes in the company's own database, while the rows that have to vanish are in
    // the other one.
    Averia("FACTURAC", "INSERT");
    EXPECT_FALSE(facturar());
    QuitarAveria("FACTURAC", "INSERT");
    EXPECT_EQ(otraEmpresa(), "0");
    ASSERT_TRUE(facturar());
    EXPECT_EQ(Filas("SELECT NumeroDocumento, BaseCompras1, Origen FROM " + otra + "RECIBIDA"), "1,150,Intracomunitario");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM " + otra + "PAGO"), "3");
    EXPECT_EQ(Filas("SELECT DocumentoOrigen, Descripcion FROM " + otra + "INTRSTAT"), "7/1,Ordenadores");
    // The company's own VAT book and dues stay empty, so nothing was written to the wrong
    // database.
    EXPECT_EQ(Filas("SELECT (SELECT COUNT(*) FROM RECIBIDA) + (SELECT COUNT(*) FROM PAGO)"), "0");
    TFacturasCompra facturas(sesion->Database, compras.get());
    QString error;
    ASSERT_TRUE(facturas.EliminarFactura(30, "F1", error)) << qPrintable(error);
    EXPECT_EQ(otraEmpresa(), "0");
}

INSTANTIATE_FOR_ENGINES(FacturasCompraRun);
