// The stock enquiry: unit options and their conversions, a filter on a computed column, each
// row computed once, bound article ranges, and the window over it.
#include "DocumentosFixture.h"

#include "stock/ConsultaExistencias.h"
#include "stock/TfALMACEXI.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// Runs the stock enquiry over a small ledger of two articles, first through TConsultaExistencias
// alone and then through the window that shows it. SetUp gives A a purchase and a sale factor and
// leaves pending lines for both articles, so the expected figures can be worked out from its
// inserts. The calls go in a fixed order: Aplicar chooses the articles, SetUnidad or SetFiltros
// then changes what is shown of them, and Visibles and Fila read the result.
class ConsultaExistencias : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function; without
        // this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A: units, boxes of 12 to buy, packs of 6 to sell; B: units only.
        Articulo("A");
        Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Ud', UnidadAlternativaCompra = 'Caj',"
                 " FactorConversionCompra = 12, UnidadAlternativaVenta = 'Pq', FactorConversionVenta = 6"
                 " WHERE Codigo = 'A'");
        Articulo("B");
        Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Kg' WHERE Codigo = 'B'");
        Insertar({.articulo = "A", .tipo = "EC", .cantidad = 72, .precio = 1});
        Insertar({.articulo = "B", .tipo = "EC", .cantidad = 5, .precio = 1});
        LineaPedido(1, 1, "A", 2);    // 2 packs to send: 12 units
        LineaCompra(1, 1, "A", 1);    // 1 box to receive: 12 units
        LineaPedido(2, 1, "B", 1.5);
    }
};

// The same 72 units are 6 boxes (72 / 12) or 12 packs (72 / 6), and the 12 pending each way are 1
// box or 2 packs. B has no alternative unit, so its 5 and 1.5 stay in Kg whichever option is set.
TEST_P(ConsultaExistencias, UnidadesYConversiones)
{
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("A", "B"));
    ASSERT_EQ(c.Visibles().size(), 2);
    struct Caso
    {
        TUnidadConsulta unidad;
        const char* articulo;
        double existencia, enviar, recibir;
        const char* um;
    } casos[] = {
        {TUnidadConsulta::Medida, "A", 72, 12, 12, "Ud"}, {TUnidadConsulta::Compra, "A", 6, 1, 1, "Caj"},
        {TUnidadConsulta::Venta, "A", 12, 2, 2, "Pq"},    {TUnidadConsulta::Compra, "B", 5, 1.5, 0, "Kg"},
        {TUnidadConsulta::Venta, "B", 5, 1.5, 0, "Kg"},
    };
    for (const Caso& k : casos) {
        c.SetUnidad(k.unidad);
        const TExistenciasArticulo& f = c.Fila(QString(k.articulo) == "A" ? 0 : 1);
        EXPECT_DOUBLE_EQ(f.Existencia, k.existencia) << k.articulo << int(k.unidad);
        EXPECT_DOUBLE_EQ(f.PendienteEnviar, k.enviar) << k.articulo << int(k.unidad);
        EXPECT_DOUBLE_EQ(f.PendienteRecibir, k.recibir) << k.articulo << int(k.unidad);
        EXPECT_EQ(f.Unidad, k.um);
    }
}

TEST_P(ConsultaExistencias, FiltroSobreUnaColumnaCalculadaYCadaFilaUnaVez)
{
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("A", "B"));
    EXPECT_EQ(c.Calculadas(), 0); // nothing is computed before it is shown or filtered
    // Existencia is 72 for A and 5 for B. Both rows have to be computed to decide, hence 2
    // computed with only one visible.
    c.SetFiltros({"Existencia;>=;10"});
    ASSERT_EQ(c.Visibles(), QVector<int>({0}));
    EXPECT_EQ(c.Calculadas(), 2);
    // Showing the rows the filter computed asks nothing again.
    const qint64 antes = Sentencias([&] { c.Fila(c.Visibles()[0]); });
    EXPECT_EQ(antes, 0);
    EXPECT_EQ(c.Calculadas(), 2);
    // The new list replaces the earlier filter: added to it, >= 10 would still leave B out.
    // Visibles holds row numbers within the range, so B alone is {1}, not {0}.
    c.SetFiltros({"PendienteEnviar;<=;2"});
    EXPECT_EQ(c.Visibles(), QVector<int>({1}));
    c.SetFiltros({});
    EXPECT_EQ(c.Visibles().size(), 2);
    EXPECT_EQ(c.Calculadas(), 2);
}

TEST_P(ConsultaExistencias, RangosDeArticulosComoValores)
{
    Articulo("O'X");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('', 'sin código')");
    TConsultaExistencias c(*almacen);
    // The quote in the code would end a literal early if it were pasted into the SQL text.
    ASSERT_TRUE(c.Aplicar("O'X", "O'X"));
    ASSERT_EQ(c.Visibles().size(), 1);
    EXPECT_EQ(c.Fila(0).Codigo, "O'X");
    // An empty start takes the article without code; both empty, that article alone.
    ASSERT_TRUE(c.Aplicar("", "B"));
    // The article without code, A and B; O'X sorts after B and stays out.
    EXPECT_EQ(c.Visibles().size(), 3);
    ASSERT_TRUE(c.Aplicar("", ""));
    ASSERT_EQ(c.Visibles().size(), 1);
    EXPECT_EQ(c.Fila(0).Descripcion, "sin código");
}

TEST_P(ConsultaExistencias, VentanaConOpcionesDeUnidad)
{
    auto* v = new TfALMACEXI(nullptr, almacen.get());
    v->show();
    v->EditDesdeArticulo->setText("A");
    v->EditHastaArticulo->setText("B");
    QTest::mouseClick(v->pbAplicar, Qt::LeftButton);
    auto* modelo = v->DBGrid1->model();
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->index(0, 2).data().toString(), "72");
    EXPECT_EQ(modelo->index(0, 8).data().toString(), "Ud");
    // The option changes the rows already shown, through the same model and with no second click
    // on pbAplicar.
    v->UnidadAlternativaCompra->click();
    EXPECT_EQ(modelo->index(0, 2).data().toString(), "6");
    EXPECT_EQ(modelo->index(0, 8).data().toString(), "Caj");
    v->AplicarFiltros({"Disponible;<=;5"});
    ASSERT_EQ(modelo->rowCount(), 1);
    EXPECT_EQ(modelo->index(0, 0).data().toString(), "B");
    // After the filter B is at row 0, so ArticuloActual has to go by the visible row and not by
    // the place in the range.
    v->DBGrid1->setCurrentIndex(modelo->index(0, 0));
    EXPECT_EQ(v->ArticuloActual(), "B");
    // The window was created without a parent, so the test owns it.
    delete v;
}

INSTANTIATE_FOR_ENGINES(ConsultaExistencias);
