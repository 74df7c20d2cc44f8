// The work-order entry window driven as a real widget on both engines: opened by class name on a
// fresh company without a message, on the orders of a company with their units, a header save
// that rescales the units and relinks the customer-order lines, and each kind of unit added,
// refused, saved and deleted through its grid.
#include "production/workorders/FabricacionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Form.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/TfFABRORDE.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QDate>
#include <QTabBar>
#include <QTest>

namespace
{

class VentanaOrdenesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaOrdenesEmpresaNueva, SeAbrePorSuClaseSinNingunAviso)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesTrabajo();
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Introducción de Ordenes de Trabajo");
    EXPECT_EQ(w->Name(), "fFABRORDE");
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    EXPECT_TRUE(Empresa().Catalogue().TableExists("ORDENF"));
    EXPECT_TRUE(Empresa().Catalogue().TableExists("UDADCOM"));
}

class VentanaOrdenes : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        for (const char* t : {"CLIENTE", "OPERARIO", "LPEDIDO", "PROVEEDR", "GCNTROL", "INSPECC", "AVISO",
                              "CODIGOOP", "PROCESO"})
            Tabla(QString::fromLatin1(t));
        Orden(1);
        Orden(2);
        Ejecutar("UPDATE ORDENF SET Cantidad = 2 WHERE NumeroOrden = 1");
        UdCom(1, "C1", 4, {}, 100);
        UdCom(1, "C2", 2, {}, 10);
        UdExt(1, "E1", 6);
        UdInt(1, "I1", "Interna", 10);
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOrden) VALUES (5, 1, 0)");
        RegistrarOrdenesTrabajo();
        ventana.reset(static_cast<TfFABRORDE*>(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr)));
        ASSERT_TRUE(ventana);
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ventana.reset();
        FabricacionTest::TearDown();
    }
    std::unique_ptr<TfFABRORDE> ventana;
};

TEST_P(VentanaOrdenes, MuestraLaOrdenConSusUnidadesComerciales)
{
    EXPECT_EQ(ventana->Table1->FieldByName("NumeroOrden")->AsInteger(), 2);
    EXPECT_EQ(ventana->Table2->RecordCount(), 0);
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    EXPECT_EQ(ventana->Table2->RecordCount(), 2);
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(VentanaOrdenes, GrabarLaCabeceraReescalaLasUnidadesYEnlazaLosPedidos)
{
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("Cantidad")->SetValue(3);
    ventana->Table1->FieldByName("NumeroPedido")->SetValue("5/1,");
    ASSERT_TRUE(ventana->GrabarDatos());
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOM WHERE Unidad = 'C1'").toDouble(), 6);
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM UDADCOM WHERE Unidad = 'C1'").toDouble(), 150);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADEXT").toDouble(), 9);
    EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINT").toDouble(), 15);
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO").toInt(), 1);
    // A missing customer-order line keeps the header in its edit.
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("NumeroPedido")->SetValue("5/1,7/7,");
    sink.Clear();
    EXPECT_FALSE(ventana->GrabarDatos());
    EXPECT_TRUE(MensajeMostrado("¡No existe el pedido 7/7!"));
    EXPECT_EQ(Leer("SELECT NumeroPedido FROM ORDENF WHERE NumeroOrden = 1").toString(), "5/1,");
}

// Each kind of unit in its tab of the grid: a new row takes the kind's defaults, a refused cell
// value is told and stops the check, the row is saved through the service and Ctrl+Delete takes
// it away after the question.
TEST_P(VentanaOrdenes, CadaTipoDeUnidadSeAgregaRechazaGrabaYElimina)
{
    struct TCaso
    {
        TTipoUnidad Tipo;
        const char* Tabla;
        int Existentes;
        const char* Campo;
        QVariant Rechazado;
        const char* Mensaje;
        QVariant Valido; // what the user types instead (null: the cell emptied)
        double CantidadNueva; // the new row's default quantity
    };
    const TCaso casos[] = {
        {TTipoUnidad::COM, "UDADCOM", 2, "CodigoArticulo", "ZZZ", "¡No existe el artículo!", {}, 0},
        {TTipoUnidad::EXT, "UDADEXT", 1, "CodigoProveedor", 999, "¡No existe el proveedor!", 7, 0},
        {TTipoUnidad::INT, "UDADINT", 1, "CodigoOperario", 99, "¡No existe el código de operario!", {}, 2},
    };
    Ejecutar("INSERT INTO PROVEEDR (Codigo) VALUES (7)");
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Tabla);
        const QString tabla = QString::fromLatin1(c.Tabla);
        const auto filas = [&] {
            return Leer("SELECT COUNT(*) FROM " + tabla + " WHERE NumeroOrden = 1").toInt();
        };
        QTest::mouseClick(ventana->TabUnidades, Qt::LeftButton, {},
                          ventana->TabUnidades->tabRect(int(c.Tipo)).center());
        QApplication::processEvents();
        EXPECT_EQ(ventana->TabUnidades->currentIndex(), int(c.Tipo));
        EXPECT_EQ(ventana->TipoUnidad(), c.Tipo);
        EXPECT_EQ(ventana->Table2->TableName(), tabla);
        EXPECT_EQ(ventana->Table2->RecordCount(), c.Existentes);

        ventana->DBGrid1->setFocus();
        ventana->Table2->Append();
        EXPECT_EQ(ventana->Table2->FieldByName("FechaFinal")->AsDateTime().date(),
                  QDate(Reloj::Hoy().year(), 12, 31));
        if (c.CantidadNueva != 0)
            EXPECT_DOUBLE_EQ(ventana->Table2->FieldByName("Cantidad")->AsFloat(), c.CantidadNueva);
        ventana->Table2->FieldByName("Unidad")->SetValue("N");
        ventana->Table2->FieldByName(c.Campo)->SetValue(c.Rechazado);
        int columna = 0;
        while (ventana->DBGrid1->Columns[columna]->FieldName != QLatin1String(c.Campo))
            ++columna;
        ventana->DBGrid1->SetSelectedIndex(columna);
        sink.Clear();
        EXPECT_FALSE(ventana->ValidarDatos());
        EXPECT_TRUE(MensajeMostrado(QString::fromUtf8(c.Mensaje)));

        ventana->Table2->FieldByName(c.Campo)->SetValue(c.Valido);
        ventana->DBGrid1->SetSelectedIndex(0);
        sink.Clear();
        ventana->pbConformeClick();
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
        EXPECT_EQ(filas(), c.Existentes + 1);
        EXPECT_EQ(Leer("SELECT FechaFinal FROM " + tabla + " WHERE NumeroOrden = 1 AND Unidad = 'N'")
                      .toDateTime()
                      .date(),
                  QDate(Reloj::Hoy().year(), 12, 31));

        ASSERT_TRUE(ventana->Table2->Locate("Unidad", "N"));
        ventana->DBGrid1->setFocus();
        sink.Script({"SI"});
        QTest::keyClick(ventana->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(filas(), c.Existentes);
        EXPECT_EQ(ventana->Table2->RecordCount(), c.Existentes);
    }
}

TEST_P(VentanaOrdenes, UnaUnidadQueNoSePuedeGrabarConservaSuPestana)
{
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    ventana->DBGrid1->setFocus();
    ventana->Table2->Append(); // no Unidad: its save is refused
    sink.Clear();
    QTest::mouseClick(ventana->TabUnidades, Qt::LeftButton, {},
                      ventana->TabUnidades->tabRect(int(TTipoUnidad::EXT)).center());
    QApplication::processEvents();
    EXPECT_TRUE(MensajeMostrado("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo."));
    EXPECT_EQ(ventana->TipoUnidad(), TTipoUnidad::COM);
    EXPECT_EQ(ventana->TabUnidades->currentIndex(), int(TTipoUnidad::COM));
    EXPECT_EQ(ventana->Table2->TableName(), "UDADCOM");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOM").toInt(), 2);
}

INSTANTIATE_FOR_ENGINES(VentanaOrdenesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaOrdenes);

} // namespace
