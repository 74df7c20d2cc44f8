// The quote follow-up window on both engines, driven through its widgets: opening by class name
// with empty lists, the selection's checks, the lists of the current quote line read once its
// move settles, the strip of an order with many operations and its state pictures, the whole
// planned time of the operations, the go-to button kept in its column, "see all the lines of the
// quote" and the access buttons of windows the program does not have.
#include "sales/orders/SeguimientoPedidosFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLISOFE.h"
#include "stock/TMDAlmacen.h"

#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>

#include <array>

class TfOCLISOFETest : public SeguimientoPedidosTest
{
protected:
    void SetUp() override
    {
        SeguimientoPedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A window created by class name gets no constructor arguments, so the stock module is
        // published in the registry. The slot holds a borrowed pointer, which TearDown sets back
        // to null.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A')");
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, Nombre) VALUES (10, 1, 'Uno')");
        for (const auto& [linea, estado] : {std::pair{1, "Ofertada"}, std::pair{2, "Aceptada"}})
            Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Estado, FechaOferta,"
                     " FechaSolicitud, Cantidad) VALUES (10, ?, 1, 'A', ?, ?, ?, 5)",
                     {linea, QString::fromLatin1(estado), QDateTime(QDate(2026, 2, 1), QTime(0, 0)),
                      QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
        Pedido(12, "Pendiente", {"Previsto"});
        // There is no WHERE, so this changes each order line in the table and must run while order
        // 12 is the only order.
        Ejecutar("UPDATE LPEDIDO SET CodigoCliente = 1, Cantidad = 4, NumeroOferta = 10, LineaOferta = 1");
        Proceso("P1", "SOL", "Soldadura");
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES ('OP', 'Operación')");
        OrdenFabricacion(1, "A", "12/1");
        // Fifty operations are more than the 41 boxes the strip holds, so the tests can tell the
        // full list from the capped strip.
        for (int i = 1; i <= 50; ++i)
            Operacion(1, i, "A", i, "P1");
        Parte(1, 1, 1, "2");
    }
    void TearDown() override
    {
        // The window goes first because it was given the database and the stock module as raw
        // pointers, and the base teardown comes after.
        ventana.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        SeguimientoPedidosTest::TearDown();
    }
    // The fixture keeps ownership and the test gets a borrowed pointer, valid until TearDown or
    // another call to Abrir. The fixed size gives the pixel and geometry checks a known layout.
    TfOCLISOFE* Abrir()
    {
        ventana = std::make_unique<TfOCLISOFE>(nullptr, sesion->Database, almacen.get());
        ventana->resize(1400, 900);
        ventana->show();
        return ventana.get();
    }
    std::unique_ptr<TfOCLISOFE> ventana;
};

TEST_P(TfOCLISOFETest, AbrePorSuNombreSinConsultar)
{
    RegistrarVentanasOfertas();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLISOFE"));
    // The registry returns a plain TForm that the caller must own; w is only a typed view of it
    // and must not be deleted.
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfOCLISOFE"));
    auto* w = qobject_cast<TfOCLISOFE*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "fOCLISOFE");
    EXPECT_EQ(w->windowTitle(), "Seguimiento de Ofertas");
    EXPECT_EQ(QStringList({w->EditDesdeFOferta->Text(), w->EditHastaFOferta->Text(), w->EditHastaArticulo->Text(),
                           w->EditDesdeCliente->Text(), w->EditHastaCliente->Text(), w->EditDesdeFSolicitud->Text(),
                           w->EditDesdeOferta->Text(), w->EditHastaOferta->Text()}),
              QStringList({"01/01/1990", "31/12/9940", QString(30, 'z'), "0", "999999999", "01/01/1990", "0",
                           "999999999"}));
    EXPECT_TRUE(w->Solicitadas->Checked() && w->Ofertadas->Checked());
    EXPECT_FALSE(w->Aceptadas->Checked() || w->Denegadas->Checked() || w->Sustituidas->Checked());
    EXPECT_TRUE(w->PorCliente->isChecked());
    EXPECT_EQ(w->gridOfertas->rowCount(), 0);
    // Production and purchasing windows the program does not have keep their buttons disabled.
    EXPECT_FALSE(w->pbAccederA_OrdenesFabricacion->isEnabled());
    EXPECT_FALSE(w->pbAccederA_PartesOrden->isEnabled());
    EXPECT_FALSE(w->pbAccederA_PedidosCompra->isEnabled());
    EXPECT_TRUE(w->pbIrA_Oferta->isEnabled());
}

TEST_P(TfOCLISOFETest, ComprobacionesDeLaSeleccion)
{
    TfOCLISOFE* w = Abrir();
    // A first valid search leaves one row, so the check after the refused one can show that the
    // old result stays in the grid.
    w->pbAplicarClick();
    ASSERT_EQ(w->gridOfertas->rowCount(), 1);
    w->Solicitadas->SetChecked(false);
    w->Ofertadas->SetChecked(false);
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos un Estado!"));
    EXPECT_EQ(w->gridOfertas->rowCount(), 1);
    // A state is ticked again so that the quote number is the only thing left to refuse.
    w->Ofertadas->SetChecked(true);
    // The text begins with a valid number, so a check that read only the leading digits would
    // accept it.
    w->EditDesdeOferta->SetText("10 OR 1=1");
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Desde Núm. Oferta es incorrecto! Repita por favor."));
    w->EditDesdeOferta->SetText("0");
    // An empty lower request date passes.
    w->EditDesdeFSolicitud->SetText("");
    w->Aceptadas->SetChecked(true);
    w->pbAplicarClick();
    EXPECT_EQ(w->gridOfertas->rowCount(), 2);
}

TEST_P(TfOCLISOFETest, ListasDeLaLineaYTiraDeCuarentaYUnaCajas)
{
    TfOCLISOFE* w = Abrir();
    w->pbAplicarClick();
    ASSERT_EQ(w->gridOfertas->rowCount(), 1);
    // Running the change handler directly must leave a single order line in the list, not add a
    // second copy.
    w->DSLOfertaDataChange();
    ASSERT_EQ(w->LineasPedido().Filas.size(), 1);
    // The order line asks for 4 and nothing has been sent, so 4 are pending.
    EXPECT_DOUBLE_EQ(w->LineasPedido().Valor(0, "CantidadPendiente").toDouble(), 4);
    EXPECT_DOUBLE_EQ(w->LineasPedido().Valor(0, "CantidadEnviada").toDouble(), 0);
    ASSERT_EQ(w->OrdenesFabricacion().Filas.size(), 1);
    EXPECT_EQ(w->OperacionesOrden().Filas.size(), 50);
    const TTiraAvance* tira = w->TiraOrden(0);
    ASSERT_NE(tira, nullptr);
    // The operations list keeps all 50 while the strip stops at 41. Box 0 has degree 2 from the
    // report the fixture files on operation 1.
    EXPECT_EQ(tira->Cajas.size(), 41);
    EXPECT_EQ(tira->Cajas[0].Grado, 2);
    EXPECT_EQ(w->GridPedidos->item(0, 4)->text(), "Previsto");
    // The operations show their whole planned time: 10 pieces at 2 hours each.
    EXPECT_DOUBLE_EQ(w->OperacionesOrden().Valor(1, "TiempoEjecucionPrev").toDouble(), 20);
}

TEST_P(TfOCLISOFETest, LaTiraMuestraLaImagenDeCadaEstado)
{
    // This report gives operation 2 the degree 3. It is filed before the window opens so that the
    // search already reads it; operation 3 has no report and stays at 0.
    Parte(2, 1, 2, "3");
    TfOCLISOFE* w = Abrir();
    w->pbAplicarClick();
    ASSERT_EQ(w->OrdenesFabricacion().Filas.size(), 1);
    const QImage imagen = w->gridOrden->viewport()->grab().toImage();
    const QRect celda = w->gridOrden->visualRect(w->gridOrden->model()->index(0, 1));
    const int dpr = int(imagen.devicePixelRatio());
    // Takes a point relative to the strip's cell and reads it from the grab, which is in device
    // pixels. With a ratio of 2, x = 35 is read at (celda.left() + 35) * 2.
    const auto pixel = [&](int x, int y) { return imagen.pixelColor((celda.left() + x) * dpr, (celda.top() + y) * dpr); };
    // Boxes 0, 1 and 2 have degrees 2, 3 and 0: each shows its state's picture, filled as far
    // as the state goes.
    const std::array<int, 3> grados = {2, 3, 0};
    // Boxes are 20 pixels apart, so the samples fall at x = 15, 35 and 55, each matching pixel
    // (15, 12) of its state's picture.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pixel(20 * k + 15, 12), w->BMPEstado()[grados[k]].toImage().pixelColor(15, 12)) << k;
    // If the pictures for degrees 3 and 0 had the same colour at this point, the loop above could
    // pass with the wrong one drawn.
    EXPECT_NE(w->BMPEstado()[3].toImage().pixelColor(15, 12), w->BMPEstado()[0].toImage().pixelColor(15, 12));
    // The sequence number sits on its degree's colour.
    const auto hayColor = [&](int k, const QColor& color) {
        for (int x = 20 * k + 3; x < 20 * k + 12; ++x)
            for (int y = 4; y < 12; ++y)
                if (pixel(x, y) == color)
                    return true;
        return false;
    };
    // The colour is resolved through the application's current palette, so the expected value
    // follows the theme in use.
    const auto colorGrado = [](const char* grado) {
        return QColorDeTColor(TColor(TMDAlmacen::ColorGradoAvance(grado)), TemaAplicacion().Paleta);
    };
    EXPECT_TRUE(hayColor(1, colorGrado("3")));
    EXPECT_TRUE(hayColor(2, colorGrado("0")));
}

TEST_P(TfOCLISOFETest, ElBotonDeIrALaOfertaSigueASuColumna)
{
    TfOCLISOFE* w = Abrir();
    // Two rows are needed so that the current row can move and take the button with it.
    w->Aceptadas->SetChecked(true);
    w->pbAplicarClick();
    ASSERT_EQ(w->gridOfertas->rowCount(), 2);
    EXPECT_EQ(w->ColumnaIrAOferta(), 3);
    EXPECT_EQ(w->gridOfertas->currentColumn(), 4);
    // Reads the current row at each call, so the same check works after every move. The button
    // must fill its cell except for one pixel on the left, measured in the viewport's coordinates.
    const auto enSuCelda = [&] {
        const QRect celda = w->gridOfertas->visualRect(
            w->gridOfertas->model()->index(w->gridOfertas->currentRow(), w->ColumnaIrAOferta()));
        return w->pbIrA_Oferta->isVisible() && w->pbIrA_Oferta->geometry() == celda.adjusted(1, 0, 0, 0);
    };
    EXPECT_TRUE(enSuCelda());
    w->gridOfertas->setCurrentCell(1, 4);
    EXPECT_TRUE(enSuCelda());
    // moveSection takes visual positions, so the column is now drawn in eighth place while its
    // logical index is still 3. The button has to follow the drawn position.
    w->gridOfertas->horizontalHeader()->moveSection(3, 7);
    EXPECT_EQ(w->ColumnaIrAOferta(), 3);
    EXPECT_TRUE(enSuCelda());
}

TEST_P(TfOCLISOFETest, VerTodasLasLineasDeLaOferta)
{
    TfOCLISOFE* w = Abrir();
    w->pbAplicarClick();
    w->gridOfertas->setCurrentCell(0, 4);
    w->VerTodaslasLneasdelaOfertaSeleccionada1Click();
    EXPECT_EQ(w->gridOfertas->rowCount(), 2);
    EXPECT_EQ(w->EditDesdeOferta->Text(), "10");
    EXPECT_EQ(w->EditHastaOferta->Text(), "10");
    EXPECT_TRUE(w->PorNumeroOferta->isChecked());
    EXPECT_TRUE(w->Sustituidas->Checked() && w->Denegadas->Checked());
    // The flag must be down again once the command has finished changing the filter.
    EXPECT_FALSE(w->AjustandoFiltro);
}

INSTANTIATE_FOR_ENGINES(TfOCLISOFETest);
