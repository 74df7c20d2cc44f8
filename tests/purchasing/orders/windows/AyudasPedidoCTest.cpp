// The purchase-order window's aids around its lines, driven as a real widget on both engines:
// the extended description through the text viewer, the first line started on entering the
// grid of an empty order and the next one after a new line is saved with "Conforme", the
// receipts of the current line from the grid's pop-up, and the documentation button's picture.
#include "purchasing/PedidosCFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfCCOMPEDI.h"

#include <QApplication>
#include <QPushButton>

namespace
{
class AyudasPedidoC : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"BLOBTAB", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO DIRRECEP (Codigo, Nombre) VALUES ('R1', 'Almacén central')");
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Estado) "
                 "VALUES (3, ?, 30, 1, 1, 'Pendiente')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        RegistrarCompras();
        w = std::make_unique<TfCCOMPEDI>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        TMDCompras::VisorCantidadRecibida() = nullptr;
        PedidosCTest::TearDown();
    }
    std::unique_ptr<TfCCOMPEDI> w;
};
} // namespace

TEST_P(AyudasPedidoC, PrimeraLineaSiguienteYDescripcionAmpliada)
{
    ASSERT_EQ(w->Table1->FieldByName("NumeroPedido")->AsInteger(), 3);
    EXPECT_FALSE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
    // An order without lines starts its first one on entering the grid.
    w->DBGrid1Enter();
    ASSERT_EQ(w->Table2->State(), dsInsert);
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo"));
    w->Table2->FieldByName("Cantidad")->SetValue(2);
    ASSERT_TRUE(w->ComprobarCelda("Cantidad"));
    // The extended description through the viewer, on the line being written.
    QString titulo;
    w->EditarTexto = [&](const QString& t, const QString&) -> QVariant {
        titulo = t;
        return QStringLiteral("Con tratamiento\r\nsuperficial");
    };
    w->DBGrid1EditButtonClick();
    EXPECT_EQ(titulo, "Artículo A - Descripción Ampliada");
    // Saved with "Conforme": the next line starts.
    w->pbConforme->click();
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, DescripcionAmpliada FROM LPEDIDOC WHERE NumeroPedido = 3"),
              "1,A,Con tratamiento\r\nsuperficial");
    EXPECT_EQ(w->Table2->State(), dsInsert);
    w->pbCancelarClick();
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    // A cancelled viewer leaves the text; entering the grid of an order with lines adds none.
    w->EditarTexto = [](const QString&, const QString&) { return QVariant(); };
    w->DBGrid1EditButtonClick();
    EXPECT_EQ(w->Table2->FieldByName("DescripcionAmpliada")->AsString(), "Con tratamiento\r\nsuperficial");
    w->pbCancelarClick();
    w->DBGrid1Enter();
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    EXPECT_EQ(w->Table2->RecordCount(), 1);
}

TEST_P(AyudasPedidoC, RecepcionesDeLaLineaYDocumentacion)
{
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, Estado) VALUES (3, 4, 'A', 1, "
             "'Pendiente')");
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('PEDIDOC', '3', 'Plano', "
             "'plano.pdf')");
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroPedido", 3);
    EXPECT_TRUE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
    QString visto;
    TMDCompras::VisorCantidadRecibida() = [&](TSqlConnection&, int Pedido, int Linea) {
        visto = QStringLiteral("%1/%2").arg(Pedido).arg(Linea);
        return true;
    };
    ASSERT_NE(w->VerDetalleCantidadRecibida1, nullptr);
    EXPECT_EQ(w->VerDetalleCantidadRecibida1->Caption(), "Ver &Detalle de Cantidad Recibida");
    w->VerDetalleCantidadRecibida1->OnClick(w->VerDetalleCantidadRecibida1);
    EXPECT_EQ(visto, "3/4");
}

INSTANTIATE_FOR_ENGINES(AyudasPedidoC);
