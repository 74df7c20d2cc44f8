// The component availability enquiry driven as real widgets on both engines: opened as the
// article master and the sales orders open it, the rows of the structure with the typed
// quantity, the composition of the available quantity, the shortfall, the red cell, the routing
// check, leaving towards Salir, and the purchase order refused without a need or a right.
#include "production/ProduccionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "production/core/windows/RegistroOrdenesFabricacion.h"
#include "production/core/windows/TfPRODCDIS.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{

class VentanaDisponibilidad : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        for (const char* a : {"P", "A", "B"})
            Articulo(QString::fromLatin1(a));
        Ruta("P", "");
        Componente("P", "", 10, "A", 2, "Pieza", "");
        Componente("P", "", 20, "B", 3, "Pieza", "");
        Insertar({.articulo = "A", .cantidad = 5});
        Insertar({.articulo = "B", .cantidad = 1});
        LineaPedido(1, 1, "A", 2);
        LineaCompra(1, 1, "B", 4);
        RegistrarOrdenesFabricacion();
        w.reset(qobject_cast<TfPRODCDIS*>(TRegistroClases::Instance().CrearVentana("TfPRODCDIS", nullptr)));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        sink.Clear();
    }
    void TearDown() override
    {
        w.reset();
        ModuloDatos = nullptr;
        CodigoUsuarioActivo.clear();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ProduccionTest::TearDown();
    }
    // As the sales orders open it: the three properties, then Apply.
    void Abrir(const QString& cantidad, const QString& ruta = {})
    {
        w->setProperty("CodigoArticulo", "P");
        w->setProperty("CodigoRuta", ruta);
        w->setProperty("Cantidad", cantidad);
        QMetaObject::invokeMethod(w.get(), "pbAplicarClick");
    }
    const TFilaDisponibilidad& Fila(const QString& articulo) const
    {
        for (const TFilaDisponibilidad& f : w->Resultado().Filas)
            if (f.CodigoArticulo == articulo)
                return f;
        static const TFilaDisponibilidad ninguna;
        ADD_FAILURE() << "no row " << articulo.toStdString();
        return ninguna;
    }
    std::unique_ptr<TfPRODCDIS> w;
};

TEST_P(VentanaDisponibilidad, TheRowsCarryTheQuantitiesForTheQuantityTyped)
{
    Abrir("10");
    EXPECT_TRUE(sink.Shown().isEmpty());
    ASSERT_EQ(w->Resultado().Filas.size(), 3);
    EXPECT_EQ(w->Resultado().Filas[0].CodigoArticulo, "P");
    EXPECT_EQ(w->Resultado().Filas[0].Cantidad, 10);
    EXPECT_EQ(Fila("A").Cantidad, 20);
    EXPECT_EQ(Fila("A").StockExistencias, 5);
    EXPECT_EQ(Fila("A").CantidadPendienteEnviar, 2);
    EXPECT_EQ(Fila("B").CantidadPendienteRecibir, 4);
    EXPECT_EQ(Fila("A").DescripcionArticulo, "A");
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 3);
    // Three articles: their figures and descriptions in a statement each.
    EXPECT_LE(w->Resultado().Sentencias, 2);
    // A quantity that is no number keeps the quantities per unit.
    Abrir("abc");
    EXPECT_EQ(Fila("A").Cantidad, 2);
    EXPECT_EQ(Fila("P").Cantidad, 1);
}

TEST_P(VentanaDisponibilidad, TheCompositionDecidesTheAvailableQuantity)
{
    struct Caso
    {
        const char* composicion;
        const char* articulo;
        double disponible;
    };
    const Caso casos[] = {{"", "A", 5},
                          {"Stock", "A", 5},
                          {"Stock - Pte.Enviar", "A", 3},
                          {"Stock - Pte.Recibir", "B", 5},
                          {"Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar - Res.Fabricar", "B", 5}};
    for (const Caso& c : casos) {
        Parametros({{"ComposicionDisponible", QString::fromUtf8(c.composicion)}});
        Abrir("10");
        EXPECT_EQ(Fila(c.articulo).CantidadDisponible, c.disponible) << c.composicion;
        EXPECT_EQ(Fila(c.articulo).CantidadNecesaria, Fila(c.articulo).Cantidad - c.disponible) << c.composicion;
    }
}

TEST_P(VentanaDisponibilidad, ANeedIsNeverBelowZeroAndOrdersNothing)
{
    Abrir("0,1");
    EXPECT_EQ(Fila("A").CantidadNecesaria, 0);
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
    w->pbGenerar2_PedidoDeComprasAProveedorClick();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC").toInt(), 0);
    // A user who may not enter purchase orders is not even asked.
    Usuarios({{"ANA", "Normal", "", "", "Introducción de Pedidos a Proveedor"}});
    ModuloDatos = modulo.get();
    CodigoUsuarioActivo = "ANA";
    Abrir("10");
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(2, 0));
    ASSERT_GT(Fila("B").CantidadNecesaria, 0);
    sink.Clear();
    w->pbGenerar2_PedidoDeComprasAProveedorClick();
    for (const auto& e : sink.Shown())
        EXPECT_NE(e.text, "¿Está seguro de generar un Pedido de Compras de la línea indicada?");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC").toInt(), 0);
}

TEST_P(VentanaDisponibilidad, ANegativeAvailableQuantityIsRed)
{
    LineaPedido(1, 2, "A", 6);
    Parametros({{"ComposicionDisponible", "Stock - Pte.Enviar"}});
    Abrir("1");
    EXPECT_EQ(Fila("A").CantidadDisponible, -3);
    EXPECT_EQ(w->ColorDisponible(1), QColor(255, 0, 0));
    EXPECT_FALSE(w->ColorDisponible(2).isValid());
}

TEST_P(VentanaDisponibilidad, AnUnknownRoutingIsRefusedAndTheListStays)
{
    Abrir("10");
    Abrir("10", "ZZ");
    EXPECT_TRUE(MensajeMostrado("¡La Ruta no existe!"));
    EXPECT_EQ(w->Resultado().Filas.size(), 3);
    // The article is checked as it is left.
    w->EditCodigoArticulo->setText("NOEXISTE");
    EXPECT_FALSE(w->ValidacionDatos(w->EditCodigoArticulo));
    EXPECT_TRUE(MensajeMostrado("¡El Artículo no existe!"));
    sink.Clear();
    // Leaving a field towards Salir checks nothing.
    w->EditCodigoArticulo->setText("P");
    QApplication::setActiveWindow(w.get());
    w->EditCodigoRuta->setFocus();
    QApplication::processEvents();
    w->EditCodigoRuta->setEditText("ZZ");
    sink.Clear();
    w->pbSalir->setFocus();
    QApplication::processEvents();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << e.text.toStdString();
}

INSTANTIATE_FOR_ENGINES(VentanaDisponibilidad);

} // namespace
