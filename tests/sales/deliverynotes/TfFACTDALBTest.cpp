// The delivery-note line query on both engines: ranges and situations, the sort buttons and
// the title toggle, totals, the base currency through the program's conversion, and the
// confirmation above 1000 rows.
#include "AlbaranesFixture.h"

#include "platform/ui/Controles.h"
#include "sales/deliverynotes/TfFACTDALB.h"

#include <QTableWidget>

class ConsultaLineasTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        abreviatura = TModuloDatos::AbreviaturaMonedaBase;
        TModuloDatos::AbreviaturaMonedaBase = "EUR";
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (2, 'Dolar', 'USD', 2, 2)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (2, 'Cliente Dos')");
        Albaran(7, 1, "2026-03-10");
        Albaran(8, 2, "2026-03-11");
        Ejecutar("UPDATE ALBARAN SET CodigoMoneda = 2, Cambio = 2 WHERE NumeroAlbaran = 8");
        LineaAlbaran(7, 1, 10, 21, "B");
        LineaAlbaran(7, 2, 20, 21, "A", 55);
        LineaAlbaran(8, 1, 30, 21, "A", 0, 90); // invoiced provisionally only: pending
        Ejecutar("UPDATE LALBARAN SET Precio = Importe");
    }
    void TearDown() override
    {
        TModuloDatos::AbreviaturaMonedaBase = abreviatura;
        AlbaranesTest::TearDown();
    }
    static QString Claves(const TfFACTDALB& w)
    {
        QStringList r;
        for (const auto& f : w.FilasVisibles())
            r << f[0].toString() + "/" + f[TfFACTDALB::kColumnas.indexOf("Linea")].toString();
        return r.join(',');
    }
    std::unique_ptr<TfFACTDALB> Ventana()
    {
        auto w = std::make_unique<TfFACTDALB>(nullptr, almacen.get());
        w->EditDesdeFAlbaran->SetText("01/01/2026");
        w->EditHastaFAlbaran->SetText("31/12/2026");
        return w;
    }
    QString abreviatura;
};

TEST_P(ConsultaLineasTest, FiltrosOrdenYMonedaBase)
{
    auto w = Ventana();
    w->ValoracionEnMonedaBase->SetChecked(false);
    w->pbAplicarClick();
    ASSERT_TRUE(w->ResultadoAbierto());
    // Pending only (a provisional invoice number is still pending), sorted by customer.
    EXPECT_EQ(Claves(*w), "7/1,8/1");
    w->Facturados->SetChecked(true);
    EXPECT_EQ(Claves(*w), "7/1,7/2,8/1");
    w->Pendientes->SetChecked(false);
    EXPECT_EQ(Claves(*w), "7/2");
    // Neither situation: the message, and no row shows.
    w->Facturados->SetChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    w->Pendientes->SetChecked(true);
    w->Facturados->SetChecked(true);
    // Sort by article, then the first title click sorts descending, the next ascending.
    w->Ordenacion->SetItemIndex(3);
    w->OrdenacionClick();
    EXPECT_EQ(Claves(*w), "7/2,8/1,7/1");
    const int importe = TfFACTDALB::kColumnas.indexOf("Importe");
    w->DBGrid1TitleClick(importe);
    EXPECT_EQ(Claves(*w), "8/1,7/2,7/1");
    w->DBGrid1TitleClick(importe);
    EXPECT_EQ(Claves(*w), "7/1,7/2,8/1");
    // Totals only while the toggle is down.
    EXPECT_EQ(w->TotalImporte, 0);
    w->pbTotales->setChecked(true);
    EXPECT_EQ(w->TotalImporte, 60);
    // Ranges: customer 2 only; leaving "Desde Cliente" with 2 sets "Hasta".
    w->EditDesdeCliente->SetText("2");
    w->EditDesdeClienteExit();
    EXPECT_EQ(w->EditHastaCliente->Text(), "2");
    w->EditDesdeCliente->SetText("0");
    w->EditDesdeClienteExit();
    EXPECT_EQ(w->EditHastaCliente->Text(), "2");
    w->EditDesdeCliente->SetText("2");
    w->ValoracionEnMonedaBase->SetChecked(true);
    w->pbAplicarClick();
    ASSERT_EQ(w->FilasVisibles().size(), 1);
    const auto f = w->FilasVisibles()[0];
    EXPECT_DOUBLE_EQ(f[TfFACTDALB::kColumnas.indexOf("Precio")].toDouble(), 60);
    EXPECT_DOUBLE_EQ(f[importe].toDouble(), 60);
    EXPECT_EQ(f[TfFACTDALB::kColumnas.indexOf("AbreviaturaMoneda")].toString(), "EUR");
    w->ValoracionEnMonedaBase->SetChecked(false);
    w->pbAplicarClick();
    EXPECT_EQ(w->FilasVisibles()[0][importe].toDouble(), 30);
    EXPECT_EQ(w->FilasVisibles()[0][TfFACTDALB::kColumnas.indexOf("AbreviaturaMoneda")].toString(), "USD");
}

TEST_P(ConsultaLineasTest, MasDeMilFilasPidenConfirmacion)
{
    QStringList valores;
    for (int i = 3; i <= 999; ++i)
        valores << QString("(7, %1, 'A', 1)").arg(i);
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad) VALUES " + valores.join(','));
    auto w = Ventana();
    w->Facturados->SetChecked(true);
    w->pbAplicarClick();
    EXPECT_EQ(w->FilasCargadas(), 1000);
    EXPECT_FALSE(MensajeMostrado("demasiado grande"));
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad) VALUES (7, 1000, 'A', 1)");
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    EXPECT_EQ(w->FilasCargadas(), 0);
}

INSTANTIATE_FOR_ENGINES(ConsultaLineasTest);
