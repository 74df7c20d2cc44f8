// The detail views of a manufacturing order in the list viewer on both engines: the work parts
// with and without the sequence column, customer-order lines as bound pairs, components of an
// article, and a purchase view that fails saying why.
#include "production/ProduccionFixture.h"

#include "core/dialogs/TfGENEVDET.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Controles.h"
#include "production/core/windows/DetallesOrdenFabricacion.h"

#include <QApplication>

namespace
{

// Swaps the hook that shows a detail view for one that records it, so the tests compare text. An
// entry joins caption, column titles and row count with bars, as in "...Orden:
// 1|Oper,Fecha,...|2".
class DetallesOrden : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // A skip or fatal failure in the base SetUp does not end this function, so without the
        // return the hook would be installed on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PARTMAT");
        // A plain pointer to an object that modulo owns, so TearDown clears it before the base
        // class tears down.
        ModuloDatos = modulo.get();
        // Kept before it is overwritten, for TearDown to put back: the hook is global and the new
        // one captures this fixture.
        anterior = MostrarDetalleOrdenFabricacion();
        MostrarDetalleOrdenFabricacion() = [this](TfGENEVDET* v) {
            v->show();
            QApplication::processEvents();
            QStringList columnas;
            for (int i = 0; i < v->DBGrid1->Columns.Count(); ++i)
                columnas << v->DBGrid1->Columns[i]->Title.Caption;
            int filas = 0;
            TDataSet* d = v->Datos();
            // The count walks the dataset from the first record, so a view that opens empty is
            // recorded with 0 rows.
            for (d->First(); !d->Eof(); d->Next())
                ++filas;
            vistos << v->Caption() + "|" + columnas.join(',') + "|" + QString::number(filas);
        };
    }
    void TearDown() override
    {
        MostrarDetalleOrdenFabricacion() = anterior;
        ModuloDatos = nullptr;
        ProduccionTest::TearDown();
    }
    std::function<void(TfGENEVDET*)> anterior;
    QStringList vistos;
};

TEST_P(DetallesOrden, PartesDeTrabajoConYSinSecuencia)
{
    Orden(1);
    Parte({.secuencia = 10});
    Parte({.secuencia = 20});
    // A sequence of 0 stands for the whole order: both parts are listed and the Sec column tells
    // them apart. With 20 one part is left, and the sequence moves from the columns into the
    // caption as 1/20.
    EXPECT_TRUE(VerDetalledePartesdeTrabajo(Empresa(), 1, 0));
    EXPECT_TRUE(VerDetalledePartesdeTrabajo(Empresa(), 1, 20));
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0], "Detalle de Partes de Trabajo de la Orden: 1|Oper,Fecha,Sec,Proceso,Cantidad,Defctuosas,"
                         "Recuperab,T.Prep,T.Ejec,T.Oper,GA|2");
    EXPECT_EQ(vistos[1], "Detalle de Partes de Trabajo de la Orden/Secuencia: 1/20|Oper,Fecha,Proceso,Cantidad,"
                         "Defctuosas,Recuperab,T.Prep,T.Ejec,T.Oper,GA|1");
}

TEST_P(DetallesOrden, PedidosDeClienteYComponentes)
{
    Orden(1);
    Orden(2);
    Ejecutar("UPDATE ORDEN SET NumeroPedido = '35/1,35/2' WHERE Numero = 1");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, Cantidad) VALUES (35, 1, 1, 2), "
             "(35, 2, 1, 3), (35, 3, 1, 4), (36, 1, 1, 1)");
    // Order 2 was given no customer-order lines, so the call answers false and adds nothing to
    // vistos.
    EXPECT_FALSE(VerDetalledePedidosdeClienteOrden(Empresa(), 2));
    EXPECT_TRUE(VerDetalledePedidosdeClienteOrden(Empresa(), 1));
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, "
             "NumeroOperacion) VALUES (1, 'P', 1, 'M1', 2, 10), (1, 'P', 2, 'M2', 1, 20)");
    // Operation 20 leaves out M1, which belongs to operation 10, so one row remains.
    EXPECT_TRUE(VerDetalledeComponentesOrden(Empresa(), 1, "P", 20));
    // An article without components still opens its view and answers true, with 0 rows, unlike the
    // order without customer lines above.
    EXPECT_TRUE(VerDetalledeComponentesOrden(Empresa(), 1, "SIN", 0));
    ASSERT_EQ(vistos.size(), 3);
    EXPECT_EQ(vistos[0], "Detalle de Pedidos de Cliente de la Orden: 1|N.Registro,Línea,Fecha,Cliente,Nombre,S/Lin,"
                         "Cantidad,F.Entrega,Estado|2");
    EXPECT_EQ(vistos[1], "Detalle de Componentes de la Orden/Componente/Op: 1/P/20|Componente,Descripcioón,Cantidad,"
                         "Tipo,Op|1");
    EXPECT_EQ(vistos[2], "Detalle de Componentes de la Orden/Componente: 1/SIN|Componente,Descripcioón,Cantidad,"
                         "Tipo,Op|0");
}

TEST_P(DetallesOrden, UnaVistaQueFallaLoDice)
{
    // Without the suppliers' table the purchase view cannot be opened.
    sink.Clear();
    EXPECT_FALSE(VerDetalledePedidosaProveedorOrden(Empresa(), 1, 10));
    // The failure comes before the hook is reached, so no window is recorded.
    EXPECT_TRUE(vistos.isEmpty());
    ASSERT_EQ(sink.Shown().size(), 1u);
    // The start of the message is compared and the reason after it left out, so the test does not
    // depend on an engine's wording.
    EXPECT_TRUE(sink.Shown()[0].text.startsWith("¡Imposible ejecutar la sentencia SQL!. Motivo: "))
        << sink.Shown()[0].text.toStdString();
}

INSTANTIATE_FOR_ENGINES(DetallesOrden);

} // namespace
