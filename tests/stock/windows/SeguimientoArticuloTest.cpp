// The article movement history: sale prices from the delivery-note line or the movement,
// totals, columns hidden by the parameters, an article code with a quote in it, and the
// window's listing and filters.
#include "platform/base/Reloj.h"
#include "stock/DocumentosFixture.h"
#include "stock/ModuloActivo.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"
#include "core/dialogs/DatosConsulta.h"

#include "stock/SeguimientoArticulo.h"
#include "stock/windows/TfALMASART.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// Checks the movement history of one article, first in the query class and then in the window that
// shows it. The fixture seeds one purchase and two sales for an article with a quote in its code,
// plus a movement of another article that must stay out. Only the first sale has a delivery-note
// line, so both sources of the sale price are covered. The window tests type a code and dates,
// apply them and read the grid, then filter, print or rearrange the same rows. Parameters are set
// before a window is built, since they decide which columns it hides.
class SeguimientoArticulo : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Articulo("A'Q");
        // Gives the article a second code, which the window test types in place of the real one.
        // The quote is doubled because it stands inside an SQL literal.
        Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'ALT' WHERE Codigo = 'A''Q'");
        Articulo("OTRO");
        // The running balance is 10, then 8, then 7. The only purchase costs 4, so the average
        // stays at 4 and the final value is 7 x 4 = 28.
        Insertar({.articulo = "A'Q", .fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 4});
        Insertar({.articulo = "A'Q", .fecha = Dia(2), .tipo = "SV", .cantidad = 2, .precio = 3,
                  .documento = 10, .linea = 1});
        Insertar({.articulo = "A'Q", .fecha = Dia(3), .tipo = "SV", .cantidad = 1, .precio = 7, .documento = 11,
                  .linea = 1});
        Insertar({.articulo = "OTRO", .fecha = Dia(2), .tipo = "EC", .cantidad = 1, .precio = 1});
        // The note carries a rate of 2, which makes amounts before and after conversion easy to
        // tell apart.
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, Cambio) VALUES (10, ?, 7, 2)", {Dia(2)});
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Importe, NumeroFactura)"
                 " VALUES (10, 1, 'A''Q', 2, 50, 0)");
    }
};

TEST_P(SeguimientoArticulo, PrecioDeVentaYTotales)
{
    TSeguimientoArticulo s(*almacen);
    // With true as the last argument the line amount is used as stored: 50 for 2 units, so 25
    // each.
    ASSERT_TRUE(s.Consultar("A'Q", QDate(2026, 1, 1), QDate(2026, 12, 31), true));
    ASSERT_EQ(s.Movimientos.size(), 3);
    EXPECT_DOUBLE_EQ(s.Movimientos[0].PrecioVenta, 0); // not a sale
    EXPECT_DOUBLE_EQ(s.Movimientos[1].ImporteVenta, 50);
    EXPECT_DOUBLE_EQ(s.Movimientos[1].PrecioVenta, 25);
    // No delivery-note line: the movement's own price and amount.
    EXPECT_DOUBLE_EQ(s.Movimientos[2].PrecioVenta, Leer("SELECT Precio FROM MOVIMTO WHERE NumeroDocumento = 11").toDouble());
    EXPECT_DOUBLE_EQ(s.Movimientos[2].ImporteVenta, Leer("SELECT Importe FROM MOVIMTO WHERE NumeroDocumento = 11").toDouble());
    // Guards the two comparisons above, which would also hold if both sides were zero.
    EXPECT_NE(s.Movimientos[2].ImporteVenta, 0);
    // The totals take their date and balance from the last movement of the period.
    EXPECT_EQ(s.Totales.Fecha, QDate(2026, 3, 3));
    EXPECT_DOUBLE_EQ(s.Totales.StockArticulo, 7);
    EXPECT_DOUBLE_EQ(s.Totales.PrecioMedio, 4);
    EXPECT_DOUBLE_EQ(s.Totales.Importe, 28);
    // With false the amount is multiplied by the rate: 50 x 2 = 100, or 50 for each of the 2
    // units.
    ASSERT_TRUE(s.Consultar("A'Q", QDate(2026, 1, 1), QDate(2026, 12, 31), false));
    EXPECT_DOUBLE_EQ(s.Movimientos[1].ImporteVenta, 100); // at the note's rate
    EXPECT_DOUBLE_EQ(s.Movimientos[1].PrecioVenta, 50);
    // A period without movements: no rows and zero totals.
    ASSERT_TRUE(s.Consultar("A'Q", QDate(2025, 1, 1), QDate(2025, 12, 31), true));
    EXPECT_TRUE(s.Movimientos.isEmpty());
    EXPECT_DOUBLE_EQ(s.Totales.Importe, 0);
}

TEST_P(SeguimientoArticulo, VentanaConElCodigoResueltoYColumnasOcultas)
{
    // Only lot control is switched on, so the lot column shows while the warehouse balance and the
    // version stay hidden.
    Parametros({{"ControlNumeroLote", "SI"}});
    auto* v = new TfALMASART(nullptr, almacen.get());
    v->show();
    // The period starts as the whole current year, written without leading zeros.
    EXPECT_EQ(v->EditDesdeFecha->text(), QStringLiteral("1/1/%1").arg(Reloj::Hoy().year()));
    EXPECT_EQ(v->EditHastaFecha->text(), QStringLiteral("31/12/%1").arg(Reloj::Hoy().year()));
    EXPECT_FALSE(v->DBGrid1->isColumnHidden(v->ColumnaCampo("NumeroLote")));
    EXPECT_TRUE(v->DBGrid1->isColumnHidden(v->ColumnaCampo("StockAlmacen")));
    EXPECT_TRUE(v->DBGrid1->isColumnHidden(v->ColumnaCampo("Version")));
    v->EditCodigoArticulo->setText("ALT");
    v->EditDesdeFecha->setText("1/1/2026");
    v->EditHastaFecha->setText("31/12/2026");
    v->pbAplicarClick();
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 3);
    // The label shows the description of the article found, which proves that ALT led to A'Q.
    EXPECT_EQ(v->LabelDescripcion->text(), "A'Q");
    EXPECT_EQ(v->TotalStockArticulo->text(), "7");
    // An unknown article stops with a warning and keeps the rows.
    v->EditCodigoArticulo->setText("NADA");
    v->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡No existe el artículo!"));
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 3);
    delete v;
}

TEST_P(SeguimientoArticulo, ListadoYFiltrosDeLaVentana)
{
    TModuloActivo activo(modulo.get());
    RegistrarDialogos();
    Tabla("FILTRO");
    auto* v = new TfALMASART(nullptr, almacen.get());
    v->show();
    v->EditCodigoArticulo->setText("A'Q");
    v->EditDesdeFecha->setText("1/1/2026");
    v->EditHastaFecha->setText("31/12/2026");
    v->pbAplicarClick();
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 3);
    // The listing designer gets the rows shown, under the article's title.
    TDataSet* datos = nullptr;
    QString nombre, titulo;
    // Takes the place of the listing designer and notes its arguments in local variables. The
    // third argument is not checked.
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString& n, const QString&, const QString& t) {
        datos = ds;
        nombre = n;
        titulo = t;
    };
    v->pbImprimirClick();
    // The very dataset of the window is handed over, not a copy, so its filters and order reach
    // the listing.
    ASSERT_EQ(datos, v->Datos);
    EXPECT_EQ(datos->RecordCount(), 3);
    EXPECT_EQ(nombre, "S.Articulos");
    EXPECT_EQ(titulo, "Seguimiento del Artículo A'Q - A'Q");
    // The dataset stands on its first row, the purchase, whose sale price is zero.
    EXPECT_DOUBLE_EQ(datos->FieldByName("PrecioVenta")->AsFloat(), 0);

    // A filter by the value of the current column; the query runs again and keeps it.
    auto* menu = v->DBGrid1->PopupMenu()->Items();
    TMenuItem* igual = nullptr;
    for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i)->Name() == "FiltrarRegistrosporValorIgualA")
            igual = menu->Items(i);
    ASSERT_NE(igual, nullptr);
    // The filter works on the column of the current cell, so this cell has to be chosen before the
    // menu entry is clicked.
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, v->ColumnaCampo("TipoMovimiento")));
    // The answer is queued first because the click asks for the value before it returns.
    sink.Script({"SV"});
    igual->Click();
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 2);
    // The purchase is filtered out of the grid, yet the balance remains 10 - 2 - 1 = 7: a filter
    // hides rows without recalculating stock.
    EXPECT_EQ(v->TotalStockArticulo->text(), "7");
    v->CancelarFiltros1Click();
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 3);

    // The saved filters work on the same rows.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        // Keeps the quantities 10 and 2 and drops 1. This action is set up before the call that
        // opens the dialog, as it has to run while the dialog is showing.
        f->MemoFiltros->SetText("(Cantidad >= 2)");
        f->pbAplicar->click();
    });
    v->FiltrarRegistros1Click();
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 2);
    // Balances in blue at zero or above, kinds by their class.
    const QModelIndex stock = v->DBGrid1->model()->index(0, v->ColumnaCampo("StockArticulo"));
    // TColor stores blue in its high byte, so 0xFF0000 is blue, here adjusted to the theme.
    EXPECT_EQ(v->ColorTexto(stock), QColorDeTColor(TemaAplicacion().GetBetterColor(0xFF0000)));
    // An invalid colour means that the window sets none for this column.
    EXPECT_FALSE(v->ColorTexto(v->DBGrid1->model()->index(0, v->ColumnaCampo("Cantidad"))).isValid());
    delete v;
    // The filter dialog is still held in the class registry, so it is deleted from there; deleting
    // a null pointer would do nothing.
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

TEST_P(SeguimientoArticulo, LaConfiguracionDeLaRejillaSeGuardaYSeRestaura)
{
    TModuloActivo activo(modulo.get());
    Tabla("FILTRO");
    Parametros({{"ControlNumeroLote", "SI"}});
    auto* v = new TfALMASART(nullptr, almacen.get());
    v->show();
    // The user moves the balance to the front and widens it.
    v->DBGrid1->Columns.Move(v->ColumnaCampo("StockArticulo"), 0);
    v->DBGrid1->Columns[0]->Width = 211;
    v->DBGrid1->LayoutChanged();
    // The columns were changed by code, so the module is told of it here by a direct call.
    modulo->GuardarRejillaCambiada(v->DBGrid1, 0, 0);
    sink.Script({"SI"}); // save the changed layout
    v->Close();
    // Delivers any deletion that Close() deferred, so the first window is finished before its
    // saved layout is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 1);

    auto* otra = new TfALMASART(nullptr, almacen.get());
    otra->show();
    ASSERT_EQ(otra->ColumnaCampo("StockArticulo"), 0);
    // The width, like the position, must come from the saved row, as this is a new window.
    EXPECT_EQ(otra->DBGrid1->Columns[0]->Width, 211);
    // The parameters still hide their columns, found by name in the saved order.
    EXPECT_FALSE(otra->DBGrid1->isColumnHidden(otra->ColumnaCampo("NumeroLote")));
    EXPECT_TRUE(otra->DBGrid1->isColumnHidden(otra->ColumnaCampo("StockAlmacen")));
    // Colours follow the moved column's field.
    otra->EditCodigoArticulo->setText("A'Q");
    otra->EditDesdeFecha->setText("1/1/2026");
    otra->EditHastaFecha->setText("31/12/2026");
    otra->pbAplicarClick();
    ASSERT_EQ(otra->DBGrid1->model()->rowCount(), 3);
    // Column 0 now holds the article balance, so a colour tied to the old position would fail
    // here.
    EXPECT_EQ(otra->ColorTexto(otra->DBGrid1->model()->index(0, 0)),
              QColorDeTColor(TemaAplicacion().GetBetterColor(0xFF0000)));
    ASSERT_NE(otra->RestaurarConfiguracionRejilla1, nullptr);
    otra->RestaurarConfiguracionRejilla1->Click();
    // Restoring removes the saved row, so later windows start from the default layout.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
    delete otra;
}

INSTANTIATE_FOR_ENGINES(SeguimientoArticulo);
