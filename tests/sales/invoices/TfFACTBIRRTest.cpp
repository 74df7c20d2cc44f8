// The search for data irregularities on a deliberately broken database, over both engines:
// each check's report text, header re-creation with and without the customer, empty-header
// deletion, movement insertion then ledger regeneration, duplicate deletion keeping the
// movement the line points to, one failed repair leaving the others done, and the window's
// option rules, access rule and report.
#include "platform/base/Reloj.h"
#include "sales/deliverynotes/AlbaranesFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/invoices/IrregularidadesVentas.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/TfFACTBIRR.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// Works on the tables and rows that AlbaranesTest has already set up and adds what the search
// needs on top. Romper writes the damage, Buscar runs the search over it, and the tests compare
// the returned report text and the rows left in the database.
class Irregularidades : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function only, so it has
        // to be asked for here; otherwise the statements below would run on a database that may
        // not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("FACTROB");
        // Gives customer 1 a RazonSocial that can be recognised later in the re-created header
        // "100,1,Cliente Uno,Uno SL".
        Ejecutar("UPDATE CLIENTE SET RazonSocial = 'Uno SL' WHERE Codigo = 1");
    }

    // Kept out of SetUp, so a test that does not go through Romper must call this itself before it
    // searches or writes quotes.
    void Ofertas()
    {
        for (const char* t : {"OFERTA", "LOFERTA"})
            Tabla(QString::fromLatin1(t));
    }

    // Every kind of damage once, dated this year (the search runs from 1 January 2026).
    void Romper()
    {
        Ofertas();
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, FechaOferta, FechaSolicitud) VALUES "
                 "(100, 1, 1, '2026-02-05 00:00:00', '2026-02-01 00:00:00'), "
                 "(100, 2, 1, '2026-02-03 00:00:00', '2026-02-02 00:00:00'), "
                 "(101, 1, 99, '2026-02-07 00:00:00', '2026-02-06 00:00:00')");
        // Both quotes lack lines, but 201 is dated 2025, before the start of the search. It must
        // be neither reported nor deleted, while 200 is both.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, FechaOferta) VALUES (200, 1, '2026-02-01 00:00:00'), "
                 "(201, 1, '2025-02-01 00:00:00')");
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, Fecha) VALUES "
                 "(300, 1, 1, '2026-03-02 00:00:00'), (300, 2, 1, '2026-03-01 00:00:00')");
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Fecha) VALUES (400, 1, '2026-03-01 00:00:00')");
        // Lines without header are found whatever their date.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoCliente, CodigoArticulo, Cantidad) "
                 "VALUES (500, 1, 1, '', 1)");
        Albaran(600, 1, "2026-03-05");
        // Note 777 has no line in LALBARAN, which makes movement 900 an orphan. The report writes
        // it as number, type and document/line: 900 (ALB-SV:777/1).
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, TipoMovimiento, Cantidad, NumeroDocumento, "
                 "LineaDocumento) VALUES (900, 'B', '2026-03-06 00:00:00', 'SV', 1, 777, 1)");
        // None of the three has a delivery-note line yet. The statements below tie 51 to a line of
        // note 700 and 52 to a FACTROB row, which leaves 50 as the one to report.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha) VALUES (50, 1, '2026-03-01 00:00:00'), "
                 "(51, 1, '2026-03-01 00:00:00'), (52, 1, '2026-03-01 00:00:00')");
        Ejecutar("INSERT INTO FACTROB (NumeroFactura, NumeroFacturaReal) VALUES (1, 52)");
        // A line without movement, and one with two sales movements of which it points to 950.
        Albaran(700, 1, "2026-03-08");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, CodigoAlmacenSalida, Cantidad, Importe, "
                 "NumeroMovimiento, NumeroFactura) VALUES (700, 1, 'A', '1', 3, 30, 0, 51), (700, 2, '', '1', 1, 0, 0, 0)");
        Albaran(800, 1, "2026-03-09");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, CodigoAlmacenSalida, Cantidad, Importe, "
                 "NumeroMovimiento) VALUES (800, 1, 'B', '1', 2, 20, 950)");
        // The two movements agree in article, warehouse, date, time, quantity and document line,
        // so the number stored in the line is what tells which one stays. Both balances are
        // written by hand; a single sale of 2 from zero stock gives -2, so the -4 in 950 has to
        // change when the ledger is regenerated.
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, CodigoAlmacen, Fecha, Hora, TipoMovimiento, Cantidad, "
                 "NumeroDocumento, LineaDocumento, StockArticulo) VALUES "
                 "(950, 'B', '1', '2026-03-09 00:00:00', '1899-12-30 10:00:00', 'SV', 2, 800, 1, -4), "
                 "(951, 'B', '1', '2026-03-09 00:00:00', '1899-12-30 10:00:00', 'SV', 2, 800, 1, -2)");
    }

    // Runs one search from the fixed start date, with the checks left at their default ticks, and
    // returns the pieces of the report, which the callers join before looking for texts. With
    // corregir true it changes the database, so what a test wants to see unrepaired must be read
    // before.
    QStringList Buscar(bool corregir)
    {
        TOpcionesIrregularidades o;
        o.Desde = QDate(2026, 1, 1);
        o.Corregir = corregir;
        TBusquedaIrregularidades b(marco->Database, facturacion.get(), almacen.get());
        b.Progreso = [this](const QString& t) {
            // Empty progress texts are dropped, so progreso holds real messages and can be
            // searched with contains.
            if (!t.isEmpty())
                progreso << t;
        };
        return b.Ejecutar(o);
    }

    // Not cleared between calls of Buscar. GoogleTest builds a new fixture object for each test,
    // so it starts empty there.
    QStringList progreso;
};

TEST_P(Irregularidades, EachCheckReportsWhatItFinds)
{
    Romper();
    const QString informe = Buscar(false).join('\n');
    // Most fragments run up to the closing </font>, so a list with one number too many fails as
    // well: "200, 201</font>" does not contain "líneas: 200</font>".
    const char* const esperados[] = {
        "<b>Informe de Ofertas Sin Cabecera:</b>\n\n<font color=\"red\">Las siguientes ofertas no tienen cabecera: "
        "100, 101</font>\n<br>",
        "Las siguientes ofertas no tienen líneas: 200</font>",
        "Los siguientes pedidos no tienen cabecera: 300</font>",
        "Los siguientes pedidos no tienen líneas: 400</font>",
        "Los siguientes albaranes no tienen cabecera: 500</font>",
        "Los siguientes albaranes no tienen líneas: 600</font>",
        "Los siguientes movimientos están asociados a documentos inexistentes: 900 (ALB-SV:777/1)</font>",
        // Check 8 really searches: 51 has a delivery-note line, 52 is a works invoice.
        "Las siguientes facturas no tienen albaranes asociados: 50</font>",
        "Las siguientes líneas de albarán no tienen movimiento asociado (o es incorrecto): 700|1</font>",
        "Las siguientes líneas de albarán tienen movimientos duplicados: 800/1</font>",
    };
    for (const char* e : esperados)
        EXPECT_TRUE(informe.contains(QString::fromUtf8(e))) << e << "\n" << qPrintable(informe);
    EXPECT_TRUE(informe.startsWith("<center><b><font color=\"blue\">INFORME DE BUSQUEDA DE IRREGULARIDADES"));
    // One rule is written per ticked check. All ten are ticked by default, and the next test, with
    // one unticked, expects nine.
    EXPECT_EQ(informe.count("<hr>"), 10);
    EXPECT_TRUE(progreso.contains("Buscando Movimientos Inconexos..."));
    // Nothing was repaired.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTA").toInt(), 2);
    // Movements 900, 950 and 951, as Romper left them.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 3);
}

TEST_P(Irregularidades, CleanDatabaseGivesTheNoneTextsOfTheTickedChecksOnly)
{
    // The two quote checks are ticked, so their tables must exist even though they stay empty.
    Ofertas();
    TOpcionesIrregularidades o;
    o.Desde = QDate(2026, 1, 1);
    // The remaining entries keep their default, ticked, which is why the nine other texts are
    // expected below.
    o.Buscar[MovimientosInconexos] = false;
    TBusquedaIrregularidades b(marco->Database, facturacion.get(), almacen.get());
    const QString informe = b.Ejecutar(o).join('\n');
    for (const char* e : {"No hay ofertas sin cabecera.", "No hay ofertas sin líneas.", "No hay pedidos sin cabecera.",
                          "No hay pedidos sin líneas.", "No hay albaranes sin cabecera.", "No hay albaranes sin líneas.",
                          "No hay facturas sin albaranes asociados.", "No hay líneas de albarán sin movimiento.",
                          "No hay movimientos duplicados de líneas de albarán."})
        EXPECT_TRUE(informe.contains(QString::fromUtf8(e))) << e;
    // An unticked check leaves no trace at all, not even its heading.
    EXPECT_FALSE(informe.contains("Movimientos Inconexos"));
    EXPECT_EQ(informe.count("<hr>"), 9);
}

TEST_P(Irregularidades, RepairsEveryItemAndRegeneratesTheLedger)
{
    Romper();
    const QString informe = Buscar(true).join('\n');
    // Eight closing texts for ten checks: orphan movements and invoices without delivery notes are
    // reported but not repaired, as the last two expectations of this test confirm.
    for (const char* e : {"Todas las ofertas sin cabecera han sido corregidas.",
                          "Todas las ofertas sin líneas han sido corregidas (eliminadas).",
                          "Todos los pedidos sin cabecera han sido corregidos.",
                          "Todos los pedidos sin líneas han sido corregidos (eliminados).",
                          "Todos los albaranes sin cabecera han sido corregidos.",
                          "Todos los albaranes sin líneas han sido corregidos (eliminados).",
                          "Todas las líneas de albarán sin movimiento han sido corregidas.",
                          "Todos los movimientos duplicados de líneas de albarán han sido corregidos."})
        EXPECT_TRUE(informe.contains(QString::fromUtf8(e))) << e << "\n" << qPrintable(informe);
    // Headers again: the customer's columns when it exists, the first dates of the lines.
    EXPECT_EQ(Texto("SELECT NumeroOferta, CodigoCliente, Nombre, RazonSocial FROM OFERTA ORDER BY NumeroOferta"),
              "100,1,Cliente Uno,Uno SL;101,99,,;201,1,,");
    EXPECT_EQ(Leer("SELECT FechaOferta FROM OFERTA WHERE NumeroOferta = 100").toDate(), QDate(2026, 2, 3));
    // The customer of quote 101 was not found, yet its dates still come from its line.
    EXPECT_EQ(Leer("SELECT FechaSolicitud FROM OFERTA WHERE NumeroOferta = 101").toDate(), QDate(2026, 2, 6));
    // Order 400, which had no lines, is gone, and 300 has the header it lacked.
    EXPECT_EQ(Texto("SELECT NumeroRegistro, Nombre FROM PEDIDO ORDER BY NumeroRegistro"), "300,Cliente Uno");
    EXPECT_EQ(Leer("SELECT Fecha FROM PEDIDO WHERE NumeroRegistro = 300").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(Texto("SELECT NumeroAlbaran, Nombre FROM ALBARAN WHERE NumeroAlbaran IN (500, 600)"), "500,Cliente Uno");
    // The line of note 500 was inserted without any date, so the new header falls back to the
    // current day.
    EXPECT_EQ(Leer("SELECT Fecha FROM ALBARAN WHERE NumeroAlbaran = 500").toDate(), Reloj::Hoy());
    // The line's movement written, its number on the line, the balance computed.
    const int movimiento = Leer("SELECT NumeroMovimiento FROM LALBARAN WHERE NumeroAlbaran = 700 AND Linea = 1").toInt();
    // The line held 0, the value for no movement, so anything above it is the number the repair
    // wrote there.
    EXPECT_GT(movimiento, 0);
    // A sale of 3 units from zero stock must leave a balance of -3.
    EXPECT_EQ(Texto("SELECT TipoMovimiento, Cantidad, StockArticulo FROM MOVIMTO WHERE Numero = " +
                    QString::number(movimiento)),
              "SV,3,-3") << qPrintable(informe);
    // The duplicate went, the movement the line points to stays, and its balance is computed
    // again (it held -4).
    EXPECT_EQ(Texto("SELECT Numero, StockArticulo FROM MOVIMTO WHERE NumeroDocumento = 800 ORDER BY Numero"),
              "950,-2") << qPrintable(informe);
    EXPECT_TRUE(progreso.contains("Regenerando movimientos..."));
    // What only reports stays as it was.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE Numero = 900").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura = 50").toInt(), 1);
}

TEST_P(Irregularidades, OneFailedRepairLeavesTheOthersDone)
{
    Ofertas();
    Averia("OFERTA", "INSERT", "NEW.NumeroOferta = 100"); // quote 100 cannot get its header
    // Three quotes without header, of which just the first meets the failure. If one error stopped
    // the loop or undid the whole check, 101 and 102 would be missing at the end.
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, FechaOferta, FechaSolicitud) VALUES "
             "(100, 1, 1, '2026-02-05 00:00:00', '2026-02-01 00:00:00'), "
             "(101, 1, 99, '2026-02-07 00:00:00', '2026-02-06 00:00:00'), "
             "(102, 1, 98, '2026-02-08 00:00:00', '2026-02-08 00:00:00')");
    const QString informe = Buscar(true).join('\n');
    // The expected text stops after the quote number because what follows is the reason for the
    // failure, which may be worded differently by the two engines.
    EXPECT_TRUE(informe.contains("No ha sido posible corregir la irregularidad. Motivo: Oferta N. 100: ")) << qPrintable(informe);
    EXPECT_FALSE(informe.contains("Oferta N. 101"));
    // Texto joins columns with commas and rows with semicolons, so this is two rows of one column.
    EXPECT_EQ(Texto("SELECT NumeroOferta FROM OFERTA ORDER BY NumeroOferta"), "101;102");
}

TEST_P(Irregularidades, WindowOptionRulesAccessAndReport)
{
    // Fills the class registry; the window can be found by name only after this call.
    RegistrarFacturas();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTBIRR"));
    TfFACTBIRR w;
    // The start date proposed is 1 January of the previous year: on any day of 2026 it reads
    // 01/01/2025.
    EXPECT_EQ(w.DesdeFecha->text(), "01/01/" + QString::number(Reloj::Hoy().year() - 1));
    // click() is used for these boxes because it emits clicked as a user's click would, whereas
    // setChecked emits only toggled.
    w.CorregirIrregularidades->click();
    EXPECT_FALSE(w.cbBuscarLineasAlbaranSinMovimiento->isChecked());
    // The duplicates box depends on the one for lines without movement. It ends unticked while
    // that one is off, is ticked along with it, and cannot then be unticked by itself.
    w.cbBuscarMovimientosDuplicadosLineasAlbaran->click();
    EXPECT_FALSE(w.cbBuscarMovimientosDuplicadosLineasAlbaran->isChecked());
    w.cbBuscarLineasAlbaranSinMovimiento->click();
    EXPECT_TRUE(w.cbBuscarMovimientosDuplicadosLineasAlbaran->isChecked());
    w.cbBuscarMovimientosDuplicadosLineasAlbaran->click(); // stays ticked with the other
    EXPECT_TRUE(w.cbBuscarMovimientosDuplicadosLineasAlbaran->isChecked());
    w.pbDesactivar_OpcionesTarvelo->click();
    EXPECT_FALSE(w.cbBuscarOfertasSinCabecera->isChecked());
    w.pbActivar_OpcionesTarvelo->click();
    EXPECT_TRUE(w.cbBuscarFacturasSinAlbaranesAsociados->isChecked());
    EXPECT_TRUE(w.EmitirInforme->isChecked());
    // The access test below relies on this box still being ticked: it is the repair, not the
    // search, that is refused.
    EXPECT_TRUE(w.CorregirIrregularidades->isChecked());

    // Repairs need full access to the program.
    Usuarios({TUsuario("LECTOR", "Normal", {}, {}, {}, TfFACTBIRR::Titulo())});
    CodigoUsuarioActivo = "LECTOR";
    // The damage is written after the window was built, so the search has to read the database
    // when the button is pressed.
    Romper();
    QString mostrado;
    const auto mostrar = TfFACTBIRR::MostrarInforme;
    // The report goes into a local variable instead of a viewer. The previous function is kept so
    // that it can be put back at the end.
    TfFACTBIRR::MostrarInforme = [&](const QString& t, const QString&, const QString&) { mostrado = t; };
    w.DesdeFecha->setText("01/01/2026");
    w.pbProcesarClick();
    EXPECT_TRUE(MensajeMostrado("acceso total"));
    EXPECT_TRUE(mostrado.isEmpty());
    // Still quotes 200 and 201. A repair would have left three: 100 and 101 with new headers, and
    // 201.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTA").toInt(), 2);

    // Report only; "NO" to the question runs nothing.
    w.CorregirIrregularidades->setChecked(false);
    // The answer has to be in place before the click, because the question is asked during the
    // call.
    sink.Script({"NO"});
    w.pbProcesarClick();
    EXPECT_TRUE(mostrado.isEmpty());
    sink.Script({"SI"});
    w.pbProcesarClick();
    // The check ends where the font size begins, so it does not depend on the size in use. The
    // failure message shows the first 80 characters rather than the whole report.
    EXPECT_TRUE(mostrado.startsWith("<font face=\"Segoe UI\" size=\" ")) << qPrintable(mostrado.left(80));
    EXPECT_TRUE(mostrado.contains("Las siguientes facturas no tienen albaranes asociados: 50"));
    EXPECT_TRUE(mostrado.endsWith("</font>"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTA").toInt(), 2);
    // The replacement is held in a static member and refers to the local mostrado. Left there, a
    // later report would write to a variable that no longer exists.
    TfFACTBIRR::MostrarInforme = mostrar;
    CodigoUsuarioActivo.clear();
}

// Gives the TEST_P bodies above their engines; without a parameter none of them would run.
INSTANTIATE_FOR_ENGINES(Irregularidades);
