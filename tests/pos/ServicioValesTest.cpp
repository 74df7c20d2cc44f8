// The vouchers handed out at the counter on both engines: a ticket line's voucher and its
// defaults, the numbers taken (the first 1, the highest + 1, a deleted highest given again), two
// connections getting two numbers, and the window's key bounds and its print button.
#include "TicketsFixture.h"

#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/Field.h"
#include "pos/CierreTicket.h"
#include "pos/ListadoTickets.h"
#include "pos/ServicioVales.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/TfPUNTLTIC.h"
#include "pos/windows/TfPUNTVALE.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"

#include <QApplication>

namespace
{

class Vales : public TicketsTest
{
protected:
    void SetUp() override
    {
        TicketsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("VALETPV");
        Albaran(7);
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno' WHERE NumeroAlbaran = 7");
        LineaAlbaran(7, 1, 12.5);
    }
};

TEST_P(Vales, ATicketLinesVoucherTakesTheNextNumber)
{
    TServicioVales vales(Empresa());
    TVale v;
    QString error;
    ASSERT_TRUE(vales.ValeDeLinea(7, 1, v, error)) << qPrintable(error);
    EXPECT_EQ(v.Numero, 1);
    EXPECT_EQ(v.NumeroAlbaran, 7);
    EXPECT_EQ(v.Nombre, "Cliente Uno");
    EXPECT_DOUBLE_EQ(v.Importe, 12.5);
    EXPECT_EQ(v.Texto, " ");
    EXPECT_EQ(v.Fecha.date(), QDate(2026, 3, 10));
    ASSERT_TRUE(vales.Crear(v, error)) << qPrintable(error);
    EXPECT_EQ(v.Numero, 1);
    ASSERT_TRUE(vales.Crear(v, error));
    EXPECT_EQ(v.Numero, 2);
    // A deleted highest number is given again.
    Ejecutar("DELETE FROM VALETPV WHERE Numero = 2");
    ASSERT_TRUE(vales.Crear(v, error));
    EXPECT_EQ(v.Numero, 2);
    EXPECT_FALSE(vales.ValeDeLinea(99, 1, v, error));
}

TEST_P(Vales, TwoConnectionsGetTwoNumbers)
{
    TSqlConnection otra;
    ASSERT_TRUE(otra.Open(Empresa().Params())) << qPrintable(otra.LastError());
    TServicioVales una(Empresa()), dos(otra);
    TVale a, b;
    QString error;
    ASSERT_TRUE(una.ValeDeLinea(7, 1, a, error));
    ASSERT_TRUE(dos.ValeDeLinea(7, 1, b, error));
    // Both tills were offered the same number; each writes its own.
    EXPECT_EQ(a.Numero, b.Numero);
    ASSERT_TRUE(una.Crear(a, error)) << qPrintable(error);
    ASSERT_TRUE(dos.Crear(b, error)) << qPrintable(error);
    EXPECT_EQ(QList<qint64>({a.Numero, b.Numero}), QList<qint64>({1, 2}));
    otra.Close();
}

TEST_P(Vales, TheChangeOwedAsTheTillShowsIt)
{
    const struct
    {
        const char* efectivo;
        double total;
        bool anticipo;
        double importeAnticipo;
        double vueltas;
        bool mostradas;
    } casos[] = {{"20", 12.35, false, 0, 7.65, true},  {"10", 12.35, false, 0, -2.35, false},
                 {"5", 12.35, true, 5, 0, true},       {"abc", 0, false, 0, 0, true},
                 {"12,35", 12.35, false, 0, 0, true},  {"20", 12.345, false, 0, 7.66, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.efectivo);
        const TCobroTicket r = CobroTicket(QString::fromLatin1(c.efectivo), c.total, c.anticipo, c.importeAnticipo, 2);
        EXPECT_NEAR(r.Vueltas, c.vueltas, 1e-9);
        EXPECT_EQ(r.TextoVueltas.isEmpty(), !c.mostradas);
        if (c.mostradas)
            EXPECT_TRUE(r.TextoVueltas.endsWith(' ')) << qPrintable(r.TextoVueltas);
    }
    EXPECT_EQ(CobroTicket("20", 12.35, false, 0, 2).TextoVueltas, "7,65 ");
}

TEST_P(Vales, TheVoucherWindowBoundsItsKeyAndPrintsOnlyOnASystemPrinter)
{
    Ejecutar("INSERT INTO VALETPV (Numero, NumeroAlbaran, Fecha, Importe, Nombre, Texto) VALUES (4, 7, ?, 3, 'X', ' ')",
             {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
    TMDPuntoVenta tpv(sesion->Database);
    tpv.PuertoImpresoraTPV = "COM1";
    TfPUNTVALE w(nullptr, &tpv);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), "Gestión de vales entregados");
    PeticionListadoTickets.Limpiar();
    w.pbImprimirClick();
    EXPECT_FALSE(PeticionListadoTickets.TieneTicket());
    EXPECT_EQ(TRegistroClases::Instance().InstanciaDe("TfPUNTLTIC"), nullptr);
    // A system printer: the listing opens on the voucher's ticket and date with voucher formats.
    tpv.PuertoImpresoraTPV = "Impresora Paralelo";
    w.Table1->First();
    w.pbImprimirClick();
    auto* listado = qobject_cast<TfPUNTLTIC*>(TRegistroClases::Instance().InstanciaDe("TfPUNTLTIC"));
    ASSERT_NE(listado, nullptr);
    EXPECT_EQ(listado->TipoDocumentoImpreso(), "Vale");
    EXPECT_EQ(listado->DesdeAlbaran->Text(), "7");
    EXPECT_EQ(listado->HastaCliente->Text(), "999999999");
    EXPECT_EQ(listado->DesdeFecha->Text(), "10/03/2026");
    delete listado;

    for (const char* numero : {"0", "1000000000"}) {
        sink.Clear();
        w.Table1->Append();
        w.Table1->FieldByName("Numero")->SetAsString(QString::fromLatin1(numero));
        EXPECT_FALSE(w.SalirColumna(0));
        EXPECT_TRUE(Mostrados().contains("¡ El valor debe estar entre 1 y 999999999 !"))
            << qPrintable(Mostrados().join('\n'));
        w.Table1->Cancel();
    }
    sink.Clear();
    w.Table1->Append();
    w.Table1->FieldByName("Numero")->SetAsInteger(4);
    EXPECT_FALSE(w.SalirColumna(0));
    EXPECT_TRUE(Mostrados().contains("¡ Ya existe el registro !")) << qPrintable(Mostrados().join('\n'));
    w.Table1->Cancel();
    w.Close();
}

} // namespace

INSTANTIATE_FOR_ENGINES(Vales);
