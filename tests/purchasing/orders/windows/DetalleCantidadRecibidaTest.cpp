// The receipts of an order line in the program's list viewer, driven as real widgets on both
// engines: the caption, the columns, the line's receipt rows only and their total, reached
// through the purchasing module as the order windows reach it; a statement that cannot run
// warns and shows nothing.
#include "purchasing/RecepcionesFixture.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/dialogs/TfGENEVDET.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Controles.h"
#include "purchasing/orders/windows/DetalleCantidadRecibida.h"
#include "purchasing/orders/windows/RegistroCompras.h"

#include <QApplication>

class DetalleRecibido : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegistrarCompras();
        anterior = MostrarDetalleCantidadRecibida();
        MostrarDetalleCantidadRecibida() = [this](TfGENEVDET* v) {
            v->show();
            QApplication::processEvents();
            QStringList columnas;
            for (int i = 0; i < v->DBGrid1->Columns.Count(); ++i)
                columnas << v->DBGrid1->Columns[i]->Title.Caption + "=" + v->DBGrid1->Columns[i]->FieldName;
            QStringList filas;
            TDataSet* d = v->Datos();
            for (d->First(); !d->Eof(); d->Next())
                filas << d->FieldByName("NumeroRegistro")->AsString() + "/" + d->FieldByName("Linea")->AsString() + " " +
                             d->FieldByName("NumeroLote")->AsString();
            vistos << v->Caption() + "|" + columnas.join(',') + "|" + filas.join(';') + "|" +
                          v->PanelTotales->Caption().simplified();
            v->close();
        };
    }
    void TearDown() override
    {
        MostrarDetalleCantidadRecibida() = anterior;
        TMDCompras::VisorCantidadRecibida() = nullptr;
        RecepcionesComprasTest::TearDown();
    }
    std::function<void(TfGENEVDET*)> anterior;
    QStringList vistos;
};

TEST_P(DetalleRecibido, ListaLasRecepcionesDeLaLinea)
{
    Entrada(8);
    Entrada(9);
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, NumeroLote, NumeroPedido, LineaPedido) "
             "VALUES (8, 1, 'A1', 2, 'L1', 60, 1), (8, 2, 'A1', 7, 'L2', 60, 2), (9, 1, 'A1', 1.5, 'L3', 60, 1), "
             "(9, 2, 'A1', 4, 'L4', 61, 1)");
    EXPECT_TRUE(compras->VerDetalleCantidadRecibida(60, 1));
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0], "Detalle de Recepciones del Pedido/Línea: 60/1|N.Registro=NumeroRegistro,Línea=Linea,"
                         "Fecha=Fecha,AL=CodigoAlmacenEntrada,Cantidad=Cantidad,Lote=NumeroLote,"
                         "N.Factura=NumeroFactura,Versión=Version|8/1 L1;9/1 L3|Total Cantidad: 3,5");

    // A line nothing was received of: an empty list.
    EXPECT_TRUE(compras->VerDetalleCantidadRecibida(60, 3));
    EXPECT_EQ(vistos.last().section('|', 2, 2), "");

    // Without the receipt lines the statement cannot run: a warning, no viewer.
    Ejecutar("DROP TABLE LENTRADA");
    sink.Clear();
    EXPECT_FALSE(compras->VerDetalleCantidadRecibida(60, 1));
    EXPECT_EQ(vistos.size(), 2);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text, "¡Imposible ejecutar la sentencia SQL!");
    Tabla(QStringLiteral("LENTRADA"));
}

INSTANTIATE_FOR_ENGINES(DetalleRecibido);
