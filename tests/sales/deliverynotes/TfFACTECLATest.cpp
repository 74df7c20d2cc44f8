// The customer-article specifications master driven as a real widget on both engines: the
// range rules the price look-up applies, the defaults of a new range, the key checks, continuous
// entry by customer, the deletion of ranges and the bulk changes over the filtered records.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/deliverynotes/TfFACTECLA.h"

#include <QApplication>

#include <stdexcept>

// Drives the customer-article window through its own click and exit handlers, then reads CLIEARTI
// and CLIEARTR back to see what was stored. SetUp opens one window per test on prepared customers
// and articles, and Nueva enters a specification as a user would. Questions are answered by
// sink.Script, which has to be loaded before the click that asks.
class EspecificacionesCliente : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        // A return or skip inside the base SetUp leaves that function alone, so without this check
        // the rest would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (2, 'Cliente Dos')");
        // Gives article B a second code, which the key test types in place of "B".
        Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'ALT-B' WHERE Codigo = 'B'");
        w = std::make_unique<TfFACTECLA>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is a member and would otherwise live until the test object is destroyed,
        // after the base TearDown has run.
        w.reset();
        AlbaranesTest::TearDown();
    }
    // Enters one specification and confirms it. Confirming starts the next record by itself, so
    // Agregar is clicked just when the window is in Consulta, and a caller that has finished must
    // call pbCancelarClick to drop the record left open. DtoLinea1 is 5 in each record entered
    // here, a value the later checks count on.
    void Nueva(int cliente, const QString& articulo, double precio)
    {
        if (w->Estado() == TEstadoMaestro::Consulta)
            w->AgregarClick();
        w->Table1->FieldByName("CodigoCliente")->SetValue(cliente);
        w->Table1->FieldByName("CodigoArticulo")->SetValue(articulo);
        w->Table1->FieldByName("PrecioVenta")->SetValue(precio);
        w->Table1->FieldByName("DtoLinea1")->SetValue(5.0);
        w->pbConformeClick();
    }
    std::unique_ptr<TfFACTECLA> w;
};

TEST_P(EspecificacionesCliente, RangosPorPrecedenciaYValoresDeUnRangoNuevo)
{
    RegistrarAlbaranes();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTECLA"));
    EXPECT_EQ(w->Caption(), "Maestro de Especificaciones Cliente-Artículo");
    Nueva(1, "A", 10);
    w->pbCancelarClick();
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM CLIEARTI").toInt(), 1);
    // Makes the stored specification current again after the cancel, so that the ranges appended
    // next belong to it. The values follow the order of the field names.
    w->Table1->Locate("CodigoCliente;CodigoArticulo", QVariantList{1, "A"});
    // A new range covers every date and quantity.
    w->EspecificacionRango->Append();
    EXPECT_EQ(w->EspecificacionRango->FieldByName("Linea")->AsInteger(), 1);
    EXPECT_EQ(w->EspecificacionRango->FieldByName("DesdeFecha")->Value().toDateTime().date(), QDate(1900, 1, 1));
    EXPECT_EQ(w->EspecificacionRango->FieldByName("HastaFecha")->Value().toDateTime().date(), QDate(9940, 12, 31));
    EXPECT_EQ(w->EspecificacionRango->FieldByName("HastaCantidad")->AsFloat(), 999999999.0);
    // The first range sets a second discount and no price, so price and first discount still have
    // to come from the specification.
    w->EspecificacionRango->FieldByName("DtoLinea2")->SetValue(7.0);
    ASSERT_TRUE(w->SalirRango());
    w->EspecificacionRango->Append();
    EXPECT_EQ(w->EspecificacionRango->FieldByName("Linea")->AsInteger(), 2);
    // The second range starts at quantity 10 and overlaps the first, which covers every quantity.
    w->EspecificacionRango->FieldByName("DesdeCantidad")->SetValue(10.0);
    w->EspecificacionRango->FieldByName("PrecioVenta")->SetValue(8.0);
    ASSERT_TRUE(w->SalirRango());
    // Within both ranges the higher line wins, and its price clears the discounts.
    struct TCaso { double cantidad; double precio, dto1, dto2; };
    for (const TCaso& c : QList<TCaso>{{5, 10, 5, 7}, {20, 8, 0, 0}}) {
        const QVariantList r =
            almacen->MirarEspecificacionRangoCliente(1, "A", QDateTime(QDate(2026, 5, 1), QTime()), c.cantidad, 1).toList();
        // Stops before the indexing below if the look-up returns fewer than three values.
        ASSERT_GE(r.size(), 3) << c.cantidad;
        EXPECT_EQ(r[0].toDouble(), c.precio) << c.cantidad;
        EXPECT_EQ(r[1].toDouble(), c.dto1) << c.cantidad;
        EXPECT_EQ(r[2].toDouble(), c.dto2) << c.cantidad;
    }
    // Deleting the specification takes its ranges.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CLIEARTI").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CLIEARTR").toInt(), 0);
}

// Covers two separate refusals of the customer, the swap of an alternative code, and the way out
// of continuous entry.
TEST_P(EspecificacionesCliente, ClavesYEntradaContinuaPorCliente)
{
    w->AgregarClick();
    w->Table1->FieldByName("CodigoCliente")->SetValue(0);
    EXPECT_FALSE(w->SalirCliente());
    EXPECT_TRUE(MensajeMostrado("¡ El valor debe estar entre 1 y 9999999999 !"));
    // 77 lies within the permitted range, so this refusal comes from the missing CLIENTE row and
    // not from the limits.
    w->Table1->FieldByName("CodigoCliente")->SetValue(77);
    EXPECT_FALSE(w->SalirCliente());
    EXPECT_TRUE(MensajeMostrado("No existe el Cliente"));
    // The alternative code stores the article's own code.
    w->Table1->FieldByName("CodigoCliente")->SetValue(2);
    w->Table1->FieldByName("CodigoArticulo")->SetValue("ALT-B");
    EXPECT_TRUE(w->SalirArticulo());
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "B");
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM CLIEARTI WHERE CodigoCliente = 2").toString(), "B");
    // The next one starts with the same customer.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("CodigoCliente")->AsInteger(), 2);
    // An empty article cancels the new record.
    w->Table1->FieldByName("CodigoArticulo")->SetValue(QString());
    // Leaving the article empty is how the user ends continuous entry: the window returns to
    // Consulta.
    w->SalirArticulo();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
}

// Customer 2's row stays outside the filter as a control: its price 30 and discount 5 must survive
// each command until the filter is cancelled.
TEST_P(EspecificacionesCliente, CambiosMasivosSobreLosRegistrosFiltrados)
{
    Nueva(1, "A", 10);
    Nueva(1, "B", 20);
    Nueva(2, "A", 30);
    w->pbCancelarClick();
    w->Table1->SetFiltroUsuario("CodigoCliente = 1");
    w->Table1->SetFiltered(true);
    w->Table1->First();
    int pedidas = 0;
    QStringList valores = {"12,5"};
    // Stands in for the value prompt. It captures valores by reference, so assigning a new list
    // before a click supplies the answers to that command, in order; an empty list gives a null
    // QVariant.
    w->PedirValor = [&](const QString&, const QString&) -> QVariant {
        ++pedidas;
        return valores.isEmpty() ? QVariant() : QVariant(valores.takeFirst());
    };
    // Answering "NO" changes nothing and asks for no value.
    sink.Script({"NO"});
    w->AsignarPrecioVentaClick();
    EXPECT_EQ(pedidas, 0);
    sink.Script({"SI"});
    w->AsignarPrecioVentaClick();
    // The typed "12,5" uses a decimal comma and is stored as 12.5 in both rows of customer 1.
    EXPECT_EQ(Texto("SELECT CodigoCliente, CodigoArticulo, PrecioVenta FROM CLIEARTI ORDER BY CodigoCliente, CodigoArticulo"),
              "1,A,12.5;1,B,12.5;2,A,30");
    // The first answer is the percentage and the second the decimals to round to: 12.5 plus 10% is
    // 13.75, which one decimal turns into 13.8.
    valores = {"10", "1"};
    sink.Script({"SI"});
    w->IncrementoPorcentualPrecioVentaClick();
    EXPECT_EQ(Leer("SELECT PrecioVenta FROM CLIEARTI WHERE CodigoCliente = 1 AND CodigoArticulo = 'A'").toDouble(), 13.8);
    // A value that is no number ends the command before anything changes.
    valores = {"x"};
    sink.Script({"SI"});
    w->AsignarPrecioVentaClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Precio es incorrecto! Repita por favor."));
    EXPECT_EQ(Leer("SELECT PrecioVenta FROM CLIEARTI WHERE CodigoCliente = 1 AND CodigoArticulo = 'A'").toDouble(), 13.8);
    // The three answers fill DtoLinea1, DtoLinea2 and DtoLinea3 in that order; a typed 0 is a
    // valid discount.
    valores = {"2,5", "3", "0"};
    sink.Script({"SI"});
    w->AsignarDescuentosClick();
    EXPECT_EQ(Texto("SELECT DtoLinea1, DtoLinea2, DtoLinea3 FROM CLIEARTI ORDER BY CodigoCliente, CodigoArticulo"),
              "2.5,3,0;2.5,3,0;5,0,0");
    // A fault once the rows are written leaves them as they were, and says why.
    w->PuntoControlMasivo = [](int) { throw std::runtime_error("averia"); };
    sink.Script({"SI"});
    w->InicializarDescuentosClick();
    EXPECT_TRUE(MensajeMostrado("¡No se ha modificado ninguna especificación! Motivo: averia"));
    // The discounts are still 2.5, 2.5 and 5, so the writes made before the exception were undone
    // for the whole set.
    EXPECT_EQ(Texto("SELECT DtoLinea1 FROM CLIEARTI ORDER BY CodigoCliente, CodigoArticulo"), "2.5;2.5;5");
    // With the hook removed the same command goes through, which shows that the failed run did not
    // block later changes.
    w->PuntoControlMasivo = nullptr;
    sink.Script({"SI"});
    w->InicializarDescuentosClick();
    EXPECT_EQ(Texto("SELECT DtoLinea1 FROM CLIEARTI ORDER BY CodigoCliente, CodigoArticulo"), "0;0;5");
    // Without the filter the command reaches customer 2 as well; a sum of 0 would fail if its
    // price of 30 were left.
    w->CancelarFiltrosClick();
    sink.Script({"SI"});
    w->InicializarPrecioVentaClick();
    EXPECT_EQ(Leer("SELECT SUM(PrecioVenta) FROM CLIEARTI").toDouble(), 0.0);
}

// TEST_P just defines the tests; they run once the suite is instantiated with its engines.
INSTANTIATE_FOR_ENGINES(EspecificacionesCliente);
