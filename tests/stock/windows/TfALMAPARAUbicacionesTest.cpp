// The entry and exit locations of the stock parameters are picked from the warehouse locations.
#include "stock/AlmacenFixture.h"
#include "core/data/components/TXOQTable.h"
#include "platform/ui/ControlesDatos.h"
#include "stock/windows/TfALMAPARA.h"

class UbicacionesParametrosAlmacen : public AlmacenTest
{
};

TEST_P(UbicacionesParametrosAlmacen, LasUbicacionesSeEligenDeLaLista)
{
    Ejecutar("INSERT INTO UBICCION (Ubicacion, Descripcion) VALUES ('U1', 'Muelle'), ('U2', 'Estante 2')");
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('W1', 'Central')");
    Ejecutar("UPDATE PARAALMA SET ControlUbicaciones = 'SI', UbicacionEntrada = 'U2'");
    auto* ventana = new TfALMAPARA();
    auto* entrada = qobject_cast<TDBLookupComboBox*>(ventana->Control("UbicacionEntrada"));
    auto* salida = qobject_cast<TDBLookupComboBox*>(ventana->Control("UbicacionSalida"));
    ASSERT_NE(entrada, nullptr);
    ASSERT_NE(salida, nullptr);
    // The descriptions are shown for the codes kept; the warehouses still pick warehouses.
    EXPECT_GE(entrada->findText("Muelle"), 0);
    EXPECT_EQ(entrada->currentText(), "Estante 2");
    auto* produccion = qobject_cast<TDBLookupComboBox*>(ventana->Control("AlmacenProduccion"));
    ASSERT_NE(produccion, nullptr);
    EXPECT_GE(produccion->findText("Central"), 0);
    EXPECT_LT(produccion->findText("Muelle"), 0);

    ventana->Table1->Edit();
    const int muelle = salida->findText("Muelle");
    salida->setCurrentIndex(muelle);
    emit salida->activated(muelle); // chosen by the user
    sink.Script({"NO"}); // no restart after saving
    ventana->pbGrabarClick();
    EXPECT_EQ(Leer("SELECT UbicacionSalida FROM PARAALMA").toString(), "U1");
    EXPECT_EQ(Leer("SELECT UbicacionEntrada FROM PARAALMA").toString(), "U2");
}

INSTANTIATE_FOR_ENGINES(UbicacionesParametrosAlmacen);
