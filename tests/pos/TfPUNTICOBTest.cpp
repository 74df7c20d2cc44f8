// The counter's collections and payments window on both engines, driven offscreen: a short
// payment told and its card printed, a payment without card, an invoice without order, and the
// refusals (a bill not pending, an amount that is no number, a failed recording) that keep the
// window open with what was typed.
#include "CobrosFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "platform/ui/Controles.h"
#include "pos/windows/TfPUNTICOB.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace
{

// Each test opens the window with Abrir, fills its boxes and presses pbConformeClick. Cards are
// counted in tarjetas instead of being printed, so a test can tell whether one went out.
class VentanaCobros : public CobrosTest
{
protected:
    void SetUp() override
    {
        CobrosTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked about here, before modulo and tpv are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both print routes count the card and then report success: the comma operator raises
        // tarjetas first and yields true.
        modulo->ImprimirInformeEn = [this](TInforme&, const QString&) { return ++tarjetas, true; };
        modulo->DialogoImpresion = [this](TInforme&) { return ++tarjetas, true; };
        tpv->CuentaCajaTicket = "5700000";
        // The window's movements are of today: today's exercise has its opening entry.
        if (QDate::currentDate().year() != 2024)
            Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, NumeroDiario, Tipo) VALUES (?, 1, 1, 'Apertura')",
                     {QDate::currentDate().year()});
        // The registry holds a plain pointer while tpv keeps the ownership, so TearDown has to
        // take the entry out.
        TRegistroModulos::Instance().Instancia("TMDPuntoVenta") = tpv.get();
    }
    void TearDown() override
    {
        // The window goes first, while the module is still registered, and the entry is cleared
        // before the base fixture is torn down. After a SetUp that stopped early w is null and the
        // reset does nothing.
        w.reset();
        TRegistroModulos::Instance().Instancia("TMDPuntoVenta") = nullptr;
        CobrosTest::TearDown();
    }
    void Abrir(const QString& modo)
    {
        // A second call in the same test builds the new window before the assignment destroys the
        // old one.
        w = std::make_unique<TfPUNTICOB>();
        w->Modo = modo;
        w->Agente = 3;
        w->show();
        QApplication::processEvents();
    }
    void Escribir(const QString& tercero, const QString& factura, const QString& orden, const QString& importe)
    {
        // The amount goes last because writing the order proposes the order's own amount, which
        // would replace one typed earlier.
        w->EditClienteProveedor->SetText(tercero);
        w->EditFactura->SetText(factura);
        w->EditOrden->SetText(orden);
        w->EditImporte->SetText(importe);
    }
    std::unique_ptr<TfPUNTICOB> w;
    int tarjetas = 0;
};

TEST_P(VentanaCobros, AShortPaymentIsSplitToldAndItsCardPrinted)
{
    Abrir("Cobro");
    EXPECT_EQ(w->windowTitle(), "TPV: Introducción de Cobros");
    EXPECT_EQ(w->EtiquetaClienteProveedor->text(), "Cliente");
    EXPECT_EQ(w->EditAgente->Text(), "3");
    EXPECT_EQ(w->EditNombreAgente->Text(), "Luisa");
    w->EditFactura->SetText("57");
    w->EditOrden->SetText("1");
    // The order's amount is proposed.
    EXPECT_EQ(w->EditImporte->Text(), "100");
    // Nobody typed the customer: checking invoice 57 is what fills in customer 1 and lists the
    // three pending rows.
    ASSERT_TRUE(w->ValidacionDatosOK(w->EditFactura));
    EXPECT_EQ(w->EditClienteProveedor->Text(), "1");
    EXPECT_EQ(w->RejillaPendiente->rowCount(), 3);
    EXPECT_EQ(w->Paginas->ActivePage(), w->PaginaEfectos);
    w->EditImporte->SetText("60");
    ASSERT_TRUE(w->pbConformeClick());
    EXPECT_EQ(int(w->ModalResult), int(mrOk));
    EXPECT_EQ(Mostrados(), QStringList {"El importe no coincidía con el del efecto, se ha generado un nuevo efecto "
                                        "con la diferencia."});
    EXPECT_EQ(tarjetas, 1);
    // 100 due less 60 paid leaves 40, which goes to a new order with number 4.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM COBRO WHERE NumeroOrden = 4 AND Importe = 40"), "1");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "2");
}

TEST_P(VentanaCobros, APaymentOrAnInvoiceWithoutOrderPrintsNoCard)
{
    Abrir("Pago");
    EXPECT_EQ(w->EtiquetaClienteProveedor->text(), "Proveedor");
    Escribir("5", "77", "2", "50");
    ASSERT_TRUE(w->pbConformeClick());
    EXPECT_EQ(tarjetas, 0);
    // The boxes take the invoice number, 77, while the row to be posted is found here by its
    // effect number, 12.
    EXPECT_EQ(Filas("SELECT Situacion FROM PAGO WHERE NumeroEfecto = 12 AND NumeroOrden = 2"), "Contabilizado");
    Abrir("Cobro");
    Escribir("1", "57", "", "20");
    ASSERT_TRUE(w->pbConformeClick());
    EXPECT_EQ(tarjetas, 0);
    // One cash row comes from the payment above and one from this collection. Without an order no
    // row of COBRO is marked as posted.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM EFECTIVO"), "2");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM COBRO WHERE Situacion = 'Contabilizado'"), "0");
}

TEST_P(VentanaCobros, RefusalsKeepTheWindowOpenAndRecordNothing)
{
    Ejecutar("UPDATE COBRO SET Situacion = 'Remesado' WHERE NumeroOrden = 2");
    Abrir("Cobro");
    // One wrong value per case: order 2 is no longer pending, the amount ends in the letter O
    // instead of a zero, invoice 58 is unknown, and so is customer 9.
    const struct
    {
        const char *tercero, *factura, *orden, *importe, *aviso;
    } casos[] = {
        {"1", "57", "2", "10", "El número de efecto introducido no es válido"},
        {"1", "57", "1", "12,5O", "¡El valor de Importe es incorrecto! Repita por favor."},
        {"1", "58", "1", "10", "El número de factura introducido no es válido"},
        {"9", "", "", "10", "El código de cliente introducido no es válido"},
    };
    for (const auto& c : casos) {
        // Emptied for each case, so that the comparison below demands exactly one message.
        sink.Clear();
        Escribir(c.tercero, c.factura, c.orden, c.importe);
        EXPECT_FALSE(w->pbConformeClick()) << c.aviso;
        EXPECT_EQ(Mostrados(), QStringList {QString::fromUtf8(c.aviso)});
        EXPECT_EQ(w->EditImporte->Text(), c.importe);
    }
    // A recording that fails is told with its reason and leaves nothing.
    sink.Clear();
    // The same 60 of 100 is accepted in the first test, so the refusal here can only come from the
    // fault set on updating COBRO.
    Averia("COBRO", "UPDATE");
    Escribir("1", "57", "1", "60");
    EXPECT_FALSE(w->pbConformeClick());
    QuitarAveria("COBRO", "UPDATE");
    // value(0) gives an empty text when nothing was told, so the check fails instead of reading
    // past the end of the list.
    EXPECT_TRUE(Mostrados().value(0).startsWith("¡Imposible grabar el cobro. Motivo: ")) << qPrintable(Mostrados().join('\n'));
    // No cash row and no ledger entry may outlive the failed update: the recording is kept whole
    // or not at all.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM EFECTIVO"), "0");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
    EXPECT_NE(int(w->ModalResult), int(mrOk));
    EXPECT_TRUE(w->isVisible());
}

// The TEST_P bodies run only through this instantiation, which repeats them for each engine.
INSTANTIATE_FOR_ENGINES(VentanaCobros);

} // namespace
