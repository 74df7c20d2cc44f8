// The payment-method groupings master on both engines, driven offscreen from its class: the
// picker appends each chosen code with its comma, the next code, the key bounds, the key of a
// saved row refusing a double click without a picker, and a code that would not fit refused.
#include "PuntoVentaFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "pos/windows/RegistroPuntoVenta.h"
#include "pos/windows/TfPUNTAGFP.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace
{

// Drives the groupings window through its own methods and its grid, with the picker replaced by a
// function that notes the lines it was offered in listas and answers with respuesta. A test sets
// respuesta before the double click that asks for it, and an empty listas proves that no picker
// was called. The window works on the global ModuloDatos, so SetUp assigns it before making the
// window and TearDown destroys the window before clearing it.
class VentanaAgrupaciones : public PuntoVentaTest
{
protected:
    void SetUp() override
    {
        PuntoVentaTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so without
        // this check the lines below would run without a prepared module.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("AFPAGO");
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado'), (3, 'Giro a 30')");
        ModuloDatos = modulo.get();
        modulo->MantenimientoLista = [this](const QString& parametros, const QString& lineas) {
            listas << lineas;
            EXPECT_TRUE(parametros.contains("Titulo=Selección de Formas de Pago"));
            return respuesta;
        };
        RegistrarPuntoVenta();
        // If this fails, SetUp ends with w still null, which the reset in TearDown accepts.
        ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfPUNTAGFP"));
        w = std::make_unique<TfPUNTAGFP>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        ModuloDatos = nullptr;
        PuntoVentaTest::TearDown();
    }
    TField* Campo(const char* nombre) { return w->Table1->FieldByName(nombre); }
    std::unique_ptr<TfPUNTAGFP> w;
    QStringList listas;
    QString respuesta;
};

TEST_P(VentanaAgrupaciones, ThePickerAppendsEachCodeWithItsComma)
{
    EXPECT_EQ(w->windowTitle(), "Maestro de Agrupaciones de Formas de Pago");
    w->AgregarClick();
    EXPECT_EQ(Campo("Codigo")->AsInteger(), 1);
    for (const char* r : {"1|Contado", "3|Giro a 30"}) {
        respuesta = r;
        // Only the code before the bar is added, followed by its comma: the list goes from "1," to
        // "1,3,".
        w->CeldaDobleClick(2);
    }
    EXPECT_EQ(Campo("FormasDePago")->AsString(), "1,3,");
    // The picker is offered the payment methods as code, bar and description, with CR LF between
    // lines and none at the end.
    EXPECT_EQ(listas.value(0), "1|Contado\r\n3|Giro a 30");
    Campo("Descripcion")->SetValue("Contado y giro");
    ASSERT_TRUE(w->GrabarDatos());
    w->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT FormasDePago FROM AFPAGO WHERE Codigo = 1").toString().trimmed(), "1,3,");
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

TEST_P(VentanaAgrupaciones, CodesAreNumberedBoundedAndKeptAsTheyAre)
{
    Ejecutar("INSERT INTO AFPAGO (Codigo, Descripcion, FormasDePago) VALUES (7, 'Siete', '1,')");
    // The row was inserted by SQL behind the window's back, so the window has to read the table
    // again.
    w->pbRefrescarClick();
    w->AgregarClick();
    // The new code follows the highest one, 7 + 1, and does not fill the free codes from 1.
    EXPECT_EQ(Campo("Codigo")->AsInteger(), 8);
    // The values just outside both ends of the range, each refused on leaving the key column.
    for (const int codigo : {0, 10000}) {
        sink.Clear();
        Campo("Codigo")->SetValue(codigo);
        EXPECT_FALSE(w->SalirColumna(0)) << codigo;
        EXPECT_EQ(Mostrados(), QStringList {"¡ El valor debe estar entre 1 y 9999 !"}) << codigo;
    }
    // Drops the new row with its refused code, so that the double click below falls on the saved
    // row 7.
    w->pbCancelarClick();
    // The saved row's code: refused, and no picker.
    sink.Clear();
    w->Table1->First();
    const QModelIndex celda = w->DBGrid1->model()->index(0, 0);
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(celda);
    emit w->DBGrid1->doubleClicked(celda);
    QApplication::processEvents();
    EXPECT_EQ(Mostrados(), QStringList {"¡ No se puede modificar la clave del registro !"});
    EXPECT_TRUE(listas.isEmpty());
}

TEST_P(VentanaAgrupaciones, ACodeThatWouldNotFitIsRefusedWhole)
{
    const QString lista = "10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,";
    ASSERT_EQ(lista.size(), 48);
    // 45 characters plus "9," make 47, which still fits.
    EXPECT_EQ(TfPUNTAGFP::AgregarFormaPago("10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,", "9"),
              "10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,9,");
    EXPECT_TRUE(sink.Shown().isEmpty());
    // 48 characters plus "26," would make 51. The result is empty and not a cut list, since a cut
    // could leave a different code at the end.
    EXPECT_EQ(TfPUNTAGFP::AgregarFormaPago(lista, "26"), QString());
    EXPECT_EQ(Mostrados(), QStringList {"¡La lista de formas de pago no admite más códigos!"});
}

INSTANTIATE_FOR_ENGINES(VentanaAgrupaciones);

} // namespace
