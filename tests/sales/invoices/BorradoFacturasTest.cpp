// Deleting invoices on both engines: the rule under TicketBAI and the hub, the cascade in one
// transaction, rectifying invoices with and without their delivery notes, provisional invoices.
#include "TfFACTHFACFixture.h"

#include "sales/invoices/BorradoFacturas.h"
#include "sales/invoices/VencimientosFactura.h"

// The rows fix an order of precedence. The provisional row is deletable although TicketBAI is on
// and a previous invoice exists, and with both switches at "NO" the previous number 5 does not
// matter. Once either switch is "SI", a previous number other than 0 blocks the deletion even for
// a proforma series. With 0, the series function or the third-party mark has to free the invoice.
TEST(BorradoFacturas, ReglaConTicketBAIOSDH)
{
    struct Caso
    {
        bool provisional;
        const char *tbai, *sdh, *terceros, *funcion;
        int anterior;
        bool eliminable;
    } casos[] = {
        {false, "NO", "NO", "NO", "Facturas", 5, true},
        {true, "SI", "NO", "NO", "Facturas", 5, true},
        {false, "SI", "NO", "NO", "Facturas", 0, false}, // chained series
        {false, "SI", "NO", "NO", "Facturas Proforma", 0, true},
        {false, "NO", "SI", "NO", "Facturas sin Encadenamiento", 0, true},
        {false, "SI", "NO", "SI", "Facturas", 0, true},
        {false, "SI", "NO", "SI", "Facturas", 12, false}, // linked to a previous invoice
        {false, "NO", "SI", "NO", "Facturas Proforma", 3, false},
        // A third-party series without the invoice's own mark: the mark decides.
        {false, "SI", "NO", "NO", "Facturas de Terceros", 0, false},
        {false, "SI", "NO", "SI", "Facturas de Terceros", 0, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FacturaEliminable(c.provisional, c.tbai, c.sdh, c.terceros, c.funcion, c.anterior), c.eliminable)
            << c.tbai << c.sdh << c.terceros << c.funcion << c.anterior;
}

// Parameterised by engine, so each TEST_P here runs against every engine instantiated at the end.
// The tests share one recipe: build invoice 5 with everything that hangs from it, change one
// condition, call Eliminar and compare the Estado text.
class BorradoHistorico : public FacturasHistoricoTest
{
protected:
    void SetUp() override
    {
        FacturasHistoricoTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the lines below would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Created before borrado, which receives its raw pointer and does not own it.
        vencimientos = std::make_unique<TVencimientosFactura>(marco->Database, facturacion.get());
        borrado = std::make_unique<TBorradoFacturas>(marco->Database, facturacion.get(), almacen.get(), modulo.get(),
                                                     vencimientos.get());
        // Invoice 5: two lines of note 50 with their sales movements, two due dates, an
        // Intrastat item, an attachment.
        Factura(5, 100);
        Albaran(50);
        LineaAlbaran(50, 1, 60, 21, "A", 5);
        LineaAlbaran(50, 2, 40, 21, "A", 5);
        // Marks the delivery note, not the invoice, as rectifying. The FACTURA row stays an
        // ordinary one until a test sets its own NumeroFacturaRectificada.
        Ejecutar("UPDATE ALBARAN SET ClaveTipoFactura = 'R1', NumeroFacturaRectificada = '3' WHERE NumeroAlbaran = 50");
        Movimiento(71, 50, 1);
        Movimiento(72, 50, 2);
        Ejecutar("UPDATE LALBARAN SET NumeroMovimiento = 70 + Linea WHERE NumeroAlbaran = 50");
        Efecto("COBRO", 5, 1, "Remesable");
        Efecto("COBRO", 5, 2, "Pendiente Aceptar");
        Ejecutar("INSERT INTO INTRSTAT (TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, NumeroPartida, "
                 "DocumentoOrigen) VALUES ('Expedicion', 2026, 3, '1', 'Normal', 1, '50/1')");
        Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto) VALUES ('FACTURA', '5', 'DocumentoWord')");
    }
    void TearDown() override
    {
        // Reverse order of creation: borrado holds a pointer to vencimientos, so it has to go
        // first, and both go before the base closes what they were built on.
        borrado.reset();
        vencimientos.reset();
        FacturasHistoricoTest::TearDown();
    }
    void Movimiento(int numero, int albaran, int linea)
    {
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, NumeroDocumento, "
                 "LineaDocumento) VALUES (?, 'A', '2026-03-10', '1899-12-30 10:00:00', 'SV', -1, ?, ?)",
                 {numero, albaran, linea});
    }
    bool Eliminar(int numero, bool provisional, bool albaranes, const QString& tabla = "FACTURA")
    {
        // Cleared so that a message left by an earlier call in the same test cannot satisfy a
        // later check.
        error.clear();
        return borrado->Eliminar(FilaFactura(numero, tabla), provisional, albaranes, error);
    }
    // Everything invoice 5 leaves behind, to compare before and after.
    QString Estado(bool movimientos = true)
    {
        // One line of text lets a single comparison cover all the tables and show on failure which
        // count moved. Passing false writes mov=-1 without querying MOVIMTO, which is needed once
        // that table has been dropped.
        return QString("fac=%1 cobro=%2 intra=%3 blob=%4 mov=%5 lin=%6 fact=%7 alb=%8 marca=%9")
            .arg(Contar("SELECT COUNT(*) FROM FACTURA"))
            .arg(Contar("SELECT COUNT(*) FROM COBRO"))
            .arg(Contar("SELECT COUNT(*) FROM INTRSTAT"))
            .arg(Contar("SELECT COUNT(*) FROM BLOBTAB"))
            .arg(movimientos ? Contar("SELECT COUNT(*) FROM MOVIMTO") : -1)
            .arg(Contar("SELECT COUNT(*) FROM LALBARAN"))
            .arg(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = 5"))
            .arg(Contar("SELECT COUNT(*) FROM ALBARAN"))
            .arg(Contar("SELECT COUNT(*) FROM ALBARAN WHERE ClaveTipoFactura = 'R1'"));
    }
    std::unique_ptr<TVencimientosFactura> vencimientos;
    std::unique_ptr<TBorradoFacturas> borrado;
    QString error;
};

TEST_P(BorradoHistorico, FacturaNormalLiberaSusLineas)
{
    // Checks the starting point first, so that the zeros expected afterwards prove a deletion and
    // not a fixture that never inserted the rows.
    ASSERT_EQ(Estado(), "fac=1 cobro=2 intra=1 blob=1 mov=2 lin=2 fact=2 alb=1 marca=1");
    ASSERT_TRUE(Eliminar(5, false, false)) << qPrintable(error);
    // The note, its two lines and their movements survive. Only the link to the invoice (fact) and
    // the rectifying mark on the note (marca) are cleared.
    EXPECT_EQ(Estado(), "fac=0 cobro=0 intra=0 blob=0 mov=2 lin=2 fact=0 alb=1 marca=0");
    // fact=0 would also hold if the lines had been given another number; this requires a real
    // NULL.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura IS NULL"), 2);
}

TEST_P(BorradoHistorico, EfectosGestionadosOAgrupadosLoImpiden)
{
    // Only the second due date changes. One managed due date out of two is enough to refuse the
    // whole deletion.
    Ejecutar("UPDATE COBRO SET Situacion = 'Remesado' WHERE NumeroOrden = 2");
    const QString antes = Estado();
    EXPECT_FALSE(Eliminar(5, false, false));
    EXPECT_EQ(error, "¡No se puede eliminar la factura 5 porque hay efectos ya gestionados.");
    EXPECT_EQ(Estado(), antes);
    // Puts both due dates back to a state that does not block, so the second refusal can come only
    // from the grouping reference.
    Ejecutar("UPDATE COBRO SET Situacion = 'Remesable', Referencia = 'G1'");
    vencimientos->EsEfectoAgrupacion = [](const QString&, const QString& r) { return r == "G1"; };
    EXPECT_FALSE(Eliminar(5, false, false));
    EXPECT_EQ(error, "¡No se puede eliminar la factura 5 porque tiene efectos agrupados.");
    EXPECT_EQ(Estado(), antes);
}

TEST_P(BorradoHistorico, RectificativaConYSinSusAlbaranes)
{
    Ejecutar("UPDATE FACTURA SET NumeroFacturaRectificada = '3' WHERE NumeroFactura = 5");
    // With the last flag true, a rectifying invoice takes its note, lines and stock movements with
    // it, hence mov, lin and alb at 0.
    ASSERT_TRUE(Eliminar(5, false, true)) << qPrintable(error);
    EXPECT_EQ(Estado(), "fac=0 cobro=0 intra=0 blob=0 mov=0 lin=0 fact=0 alb=0 marca=0");
}

TEST_P(BorradoHistorico, RectificativaSinBorrarAlbaranes)
{
    Ejecutar("UPDATE FACTURA SET NumeroFacturaRectificada = '3' WHERE NumeroFactura = 5");
    ASSERT_TRUE(Eliminar(5, false, false)) << qPrintable(error);
    // Same result as for an ordinary invoice: the rectifying mark alone removes no notes, the flag
    // has to ask for it.
    EXPECT_EQ(Estado(), "fac=0 cobro=0 intra=0 blob=0 mov=2 lin=2 fact=0 alb=1 marca=0");
}

TEST_P(BorradoHistorico, FalloDeUnMovimientoLoDeshaceTodo)
{
    Ejecutar("UPDATE FACTURA SET NumeroFacturaRectificada = '3' WHERE NumeroFactura = 5");
    // Taken without the movement count, because the same text must still be obtainable after the
    // table is gone.
    const QString antes = Estado(false);
    // The stock ledger cannot be read: the first movement is not removed, after the due dates
    // and the Intrastat item already were.
    Ejecutar("DROP TABLE MOVIMTO");
    EXPECT_FALSE(Eliminar(5, false, true));
    EXPECT_EQ(error, "El movimiento asociado a la línea de albarán: 50/1 no ha sido eliminado.");
    EXPECT_EQ(Estado(false), antes);
    // The failed call must also close its transaction, or the connection would be left unusable
    // for the next deletion.
    EXPECT_FALSE(marco->Database->InTransaction());
}

TEST_P(BorradoHistorico, UnFalloTardioTambienLoDeshace)
{
    const QString antes = Estado();
    // The hook receives the name of each step. Throwing at "Factura" simulates a late failure, and
    // Eliminar has to turn the exception into false plus a message instead of letting it escape.
    borrado->PuntoControl = [](const char* paso) {
        if (QByteArray(paso) == "Factura")
            throw std::runtime_error("corte");
    };
    EXPECT_FALSE(Eliminar(5, false, false));
    EXPECT_TRUE(error.contains("corte")) << qPrintable(error);
    EXPECT_EQ(Estado(), antes);
}

TEST_P(BorradoHistorico, ProvisionalSeLiberaPorNumeroProvisional)
{
    Factura(9, 30, "FACTURA2");
    LineaAlbaran(50, 3, 30, 21, "A", 0, 9);
    ASSERT_TRUE(Eliminar(9, true, false, "FACTURA2")) << qPrintable(error);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional IS NULL AND Linea = 3"), 1);
    // The final invoice's due dates and lines are not touched.
    EXPECT_EQ(Estado(), "fac=1 cobro=2 intra=1 blob=1 mov=2 lin=3 fact=2 alb=1 marca=0");
}

TEST_P(BorradoHistorico, ConTransaccionAbiertaSeRechaza)
{
    const QString antes = Estado();
    marco->Database->StartTransaction();
    EXPECT_FALSE(Eliminar(5, false, false));
    // The transaction belongs to the test, which therefore closes it itself before reading the
    // state.
    marco->Database->Rollback();
    EXPECT_EQ(Estado(), antes);
}

TEST_P(BorradoHistorico, EfectosDeOtraEmpresaContableEnLaMismaTransaccion)
{
    const QString cobro = BaseContable() + ".dbo.COBRO";
    // Sends the invoice's due dates to the other company's accounting database. The two COBRO rows
    // of the fixture, also numbered 5, stay in the local table as decoys.
    Ejecutar("UPDATE FACTURA SET EmpresaContable = 2 WHERE NumeroFactura = 5");
    Ejecutar("INSERT INTO " + cobro + " (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion) "
             "VALUES (2026, 5, 1, '2026-04-10', 100, 'Remesable')");
    TEfectosFactura e;
    QString mensaje;
    ASSERT_TRUE(vencimientos->Elegir(FilaFactura(5), false, e, mensaje)) << qPrintable(mensaje);
    // One row means the other database was read; the local table would have given two.
    EXPECT_EQ(vencimientos->Leer(e).size(), 1);
    // A failure after the due dates were deleted there keeps them there too.
    borrado->PuntoControl = [](const char* paso) {
        if (QByteArray(paso) == "Factura")
            throw std::runtime_error("corte");
    };
    EXPECT_FALSE(Eliminar(5, false, false));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM " + cobro), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    // The same invoice is deleted again without the hook, which also proves that the rolled-back
    // attempt left nothing in the way.
    borrado->PuntoControl = nullptr;
    ASSERT_TRUE(Eliminar(5, false, false)) << qPrintable(error);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM " + cobro), 0);
    // The company's own bills of that number were not the invoice's.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 2);
}

INSTANTIATE_FOR_ENGINES(BorradoHistorico);
