// The material-part window driven as a real widget on both engines: opened by class name on a
// fresh company, opened on an order as the order window opens it, a line typed cell by cell and
// saved with its movement, an edit that replaces the movement, a stored date refused, and the
// deletion.
#include "production/OrdenesFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/Form.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODPMAT.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace
{

class VentanaMaterialesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaMaterialesEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarMaestrosProduccion();
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODPMAT", nullptr));
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Introducción de Partes de Materiales");
    EXPECT_EQ(w->Name(), "fPRODPMAT");
    auto* v = qobject_cast<TfPRODPMAT*>(w.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->DBGrid1->rowCount(), 0);
    EXPECT_FALSE(v->pbAgregar->isEnabled());
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    EXPECT_TRUE(Empresa().Catalogue().TableExists("PARTMAT"));
}

class VentanaMateriales : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        RegistrarMaestrosProduccion();
        Articulo("M1");
        Articulo("S");
        Orden(2);
        Op({.secuencia = 10, .operacion = 10});
        Comp(1, "P", 1, "M1", 2, 10);
        Comp(1, "P", 2, "S", 1, 10, "Conjunto");
        Ejecutar("UPDATE ORDEN SET Descripcion = 'Mesa' WHERE Numero = 1");
    }
    void TearDown() override
    {
        w.reset();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ModuloDatos = nullptr;
        OrdenesTest::TearDown();
    }
    // As the order window opens it: the order in the box, then the box's click.
    void AbrirEnOrden(int orden)
    {
        TForm* f = TRegistroClases::Instance().CrearVentana("TfPRODPMAT", nullptr);
        ASSERT_TRUE(f);
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        w.reset(qobject_cast<TfPRODPMAT*>(f));
        ASSERT_TRUE(w);
        w->EditNumeroOrden->setEditText(QString::number(orden));
        QMetaObject::invokeMethod(w.get(), "EditNumeroOrdenClick");
        w->show();
        QApplication::processEvents();
    }
    void Teclear(const char* campo, const QString& texto)
    {
        const int fila = w->DBGrid1->currentRow();
        const int col = TfPRODPMAT::ColumnaDe(campo);
        w->DBGrid1->setCurrentCell(fila, col);
        w->DBGrid1->item(fila, col)->setText(texto);
    }
    QString Celda(int fila, const char* campo)
    {
        auto* i = w->DBGrid1->item(fila, TfPRODPMAT::ColumnaDe(campo));
        return i ? i->text() : QString();
    }
    QString Estado()
    {
        return Filas("SELECT Linea, CodigoMaterial, Cantidad, NumeroMovimiento FROM PARTMAT ORDER BY Linea") + "|" +
               Filas("SELECT Numero, TipoMovimiento, Cantidad FROM MOVIMTO ORDER BY Numero");
    }
    std::unique_ptr<TfPRODPMAT> w;
};

TEST_P(VentanaMateriales, OrderHeaderOffersItsComponents)
{
    AbrirEnOrden(1);
    EXPECT_EQ(w->EditDescripcionOrden->text(), "Mesa");
    ASSERT_EQ(w->EditCodigoComponente->count(), 2);
    EXPECT_EQ(w->EditCodigoComponente->itemText(0), "P");
    EXPECT_EQ(w->EditCodigoComponente->itemText(1), "S");
    w->EditNumeroOrden->setEditText("2");
    w->EditNumeroOrdenClick();
    EXPECT_EQ(w->EditCodigoComponente->count(), 1);
}

TEST_P(VentanaMateriales, LineTypedSavedEditedAndDeleted)
{
    AbrirEnOrden(1);
    w->pbAgregar->click();
    ASSERT_TRUE(w->Editando());
    Teclear("CodigoMaterial", "M1");
    Teclear("Cantidad", "3");
    w->pbConforme->click();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    EXPECT_EQ(Estado(), "1,M1,3,1|1,SOF,3");
    // A new row waits after the saved one.
    EXPECT_TRUE(w->Editando());
    w->pbCancelar->click();
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(Celda(0, "Precio"), "Auto");
    EXPECT_EQ(Celda(0, "Descripcion"), "M1");
    EXPECT_EQ(Celda(0, "NumeroOperacion"), "10");

    // The stored date is the line's identification.
    w->DBGrid1->setCurrentCell(0, TfPRODPMAT::ColumnaDe("Fecha"));
    Teclear("Fecha", "01/01/2020");
    EXPECT_EQ(Mostrados(), "¡ No se puede modificar la clave del registro !");
    sink.Clear();
    Teclear("Cantidad", "5");
    w->pbConforme->click();
    EXPECT_EQ(Estado(), "1,M1,5,2|2,SOF,5");

    w->DBGrid1->setCurrentCell(0, 1);
    sink.Script({"SI"});
    w->pbEliminar->click();
    EXPECT_EQ(Estado(), "|");
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
}

INSTANTIATE_FOR_ENGINES(VentanaMaterialesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaMateriales);

} // namespace
