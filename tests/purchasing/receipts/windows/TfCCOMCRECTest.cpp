// The goods-receipt query driven as a real widget on both engines: registration and defaults,
// the lot column shown only where lots are kept, the invoicing situation filtering the loaded
// rows without a new query, the row-count question, orderings and title clicks toggling, totals
// in the base currency and the operation line's article in blue.
#include "platform/base/Reloj.h"
#include "purchasing/RecepcionesFixture.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/shell/framework/RegistroClases.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMCREC.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace
{
// Runs the goods-receipt query window against a small seeded database and checks the rows,
// colours, order and totals it shows. SetUp builds three receipt lines, 1/1, 1/2 and 2/1, and an
// open window `w` dated to the whole of 2026. The tests then drive that window through its
// checkboxes, buttons and title clicks, and read the result back through Claves, so expected lists
// depend on the sort order as well as the filter. Messages go to the fixture's `sink`, which also
// supplies the scripted answers.
class VentanaConsultaRecepciones : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        // Leaving the base SetUp early does not stop this one, so a skip or fatal failure has to
        // be tested here before tables are touched.
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDEN", "PARAALMA", "FILTRO"})
            Tabla(QString::fromLatin1(t));
        Proveedor(30);
        // Gives operation 1234/20 the component A, which the window shows as CodigoArticulo2 for
        // the line whose article is OF:1234/20.
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente) VALUES "
                 "(1234, 20, 'A')");
        Entrada(1, 30, 1, "2026-03-10");
        // The rate of 0.5 makes receipt 2 differ in the base currency: its line of 30 counts as
        // 15.
        Entrada(2, 30, 0.5, "2026-05-10");
        LineaEntrada(1, 1, "B", 100);
        // The one line seeded with an invoice, so it stays hidden while Facturados is unchecked.
        LineaEntrada(1, 2, "OF:1234/20", 50, "F-1");
        LineaEntrada(2, 1, "A", 30);
        RegistrarRecepciones();
        w = std::make_unique<TfCCOMCREC>();
        // Fixed dates replace the defaults, which follow the current year; otherwise the 2026
        // receipts would drop out of range in another year.
        w->DesdeFecha->setText("01/01/2026");
        w->HastaFecha->setText("31/12/2026");
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // On a failure, the messages the window showed are added to the report, since they often
        // explain it.
        if (HasFailure())
            for (const auto& e : sink.Shown())
                ADD_FAILURE() << qPrintable(e.text);
        // The window is destroyed before the base TearDown runs; left to the member's destructor
        // it would outlive it. After an early return from SetUp the pointer is null and reset does
        // nothing.
        w.reset();
        RecepcionesComprasTest::TearDown();
    }
    QStringList Claves() const
    {
        // Builds "receipt/line" keys in displayed order, so one comparison covers both which rows
        // are visible and how they are sorted.
        QStringList v;
        for (int f = 0; f < w->FilasVisibles(); ++f)
            v << w->ValorVisible(f, "NumeroRegistro").toString() + "/" +
                     w->ValorVisible(f, "Linea").toString();
        return v;
    }
    std::unique_ptr<TfCCOMCREC> w;
};
} // namespace

TEST_P(VentanaConsultaRecepciones, RegisteredWithItsDefaultsAndLotColumn)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMCREC"));
    const QString anio = QString::number(Reloj::Hoy().year());
    const int lote = 2;
    {
        TfCCOMCREC nueva;
        EXPECT_EQ(nueva.Caption(), "Consulta de Registros de Entrada");
        EXPECT_EQ(nueva.DesdeFecha->text(), "01/01/" + anio);
        EXPECT_EQ(nueva.HastaArticulo->text(), QString(30, 'z'));
        EXPECT_EQ(nueva.HastaPedido->text(), "999999999");
        EXPECT_TRUE(nueva.PorProveedor->isChecked());
        EXPECT_TRUE(nueva.Pendientes->isChecked());
        EXPECT_FALSE(nueva.Facturados->isChecked());
        EXPECT_TRUE(nueva.DBGrid1->isColumnHidden(lote));
    }
    // The window already closed saw the column hidden; a new one is built after the change to see
    // the setting.
    Ejecutar("UPDATE PARAALMA SET ControlNumeroLote = 'SI'");
    TfCCOMCREC conLotes;
    EXPECT_FALSE(conLotes.DBGrid1->isColumnHidden(lote));
}

// The situation filters the loaded rows: an invoice written after the load shows only after
// the next query.
TEST_P(VentanaConsultaRecepciones, SituationFiltersInMemory)
{
    w->pbAplicarClick();
    EXPECT_EQ(Claves(), QStringList({"1/1", "2/1"}));
    Ejecutar("UPDATE LENTRADA SET NumeroFactura = 'F-2' WHERE NumeroRegistro = 2");
    w->Facturados->setChecked(true);
    // By supplier, then invoice: the lines without one first.
    EXPECT_EQ(Claves(), QStringList({"1/1", "2/1", "1/2"}));
    // Row 2 is 1/2, both invoiced and an operation line: red in column 0, blue in column 1. Row 0
    // is uninvoiced and has no colour of its own.
    EXPECT_EQ(
        w->ClientDataSet1->data(w->ClientDataSet1->index(2, 0), Qt::ForegroundRole).value<QColor>(),
        QColor(255, 0, 0));
    EXPECT_EQ(
        w->ClientDataSet1->data(w->ClientDataSet1->index(2, 1), Qt::ForegroundRole).value<QColor>(),
        QColor(0, 0, 255));
    EXPECT_FALSE(w->ClientDataSet1->data(w->ClientDataSet1->index(0, 0), Qt::ForegroundRole)
                     .value<QColor>()
                     .isValid());
    EXPECT_EQ(w->ValorVisible(2, "CodigoArticulo2").toString(), "A");
    w->Pendientes->setChecked(false);
    // A fresh query here would also have returned 2/1, now invoiced as F-2.
    EXPECT_EQ(Claves(), QStringList({"1/2"}));
    w->Facturados->setChecked(false);
    EXPECT_TRUE(Claves().isEmpty());
    // Queries with both situations unchecked: the rows are loaded all the same, and checking
    // Facturados afterwards reveals them.
    w->pbAplicarClick();
    w->Facturados->setChecked(true);
    EXPECT_EQ(Claves(), QStringList({"1/2", "2/1"}));
}

// Quantities add up as they are; amounts each at its receipt's rate.
TEST_P(VentanaConsultaRecepciones, TotalsInTheBaseCurrency)
{
    w->Facturados->setChecked(true);
    w->pbTotales->click();
    // Three lines of quantity 1 give 3; the amounts give 100 + 50 + 30 × 0.5 = 165. The second
    // click puts both totals back to zero.
    EXPECT_EQ(w->TextosTotales(),
              QStringList({FormatoNumerico(1, 3) + " ", FormatoNumerico(3, 165) + " "}));
    w->pbTotales->click();
    EXPECT_EQ(w->TextosTotales(),
              QStringList({FormatoNumerico(1, 0) + " ", FormatoNumerico(3, 0) + " "}));
}

TEST_P(VentanaConsultaRecepciones, OrderingsAndTitleClicksToggle)
{
    w->Facturados->setChecked(true);
    w->PorArticulo->setChecked(true);
    EXPECT_EQ(w->CamposIndice, "CodigoArticulo;NumeroRegistro;Linea");
    EXPECT_EQ(Claves(), QStringList({"2/1", "1/1", "1/2"}));
    const int importe = 7;
    // The first click on the amount column sorts descending, replacing the article order; the
    // second reverses it.
    w->DBGrid1TitleClick(importe);
    EXPECT_EQ(w->NombreIndice, "ImporteDescendente");
    EXPECT_EQ(Claves(), QStringList({"1/1", "1/2", "2/1"}));
    w->DBGrid1TitleClick(importe);
    EXPECT_EQ(w->NombreIndice, "ImporteAscendente");
    EXPECT_EQ(Claves(), QStringList({"2/1", "1/2", "1/1"}));
}

TEST_P(VentanaConsultaRecepciones, ThousandRowsLoadAThousandAndOneAsk)
{
    Ejecutar("DELETE FROM LENTRADA");
    for (int bloque = 0; bloque < 5; ++bloque) {
        QStringList filas;
        for (int i = 0; i < 200; ++i)
            filas << QString("(1, %1, 'A', 1, 1, 30)").arg(1 + bloque * 200 + i);
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, "
                 "CodigoProveedor) "
                 "VALUES " +
                 filas.join(','));
    }
    w->pbAplicarClick();
    EXPECT_FALSE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    EXPECT_EQ(w->FilasVisibles(), 1000);
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, "
             "CodigoProveedor) "
             "VALUES (2, 1, 'A', 1, 1, 30)");
    // The limit is inclusive: 1000 rows load without a question, and row 1001 raises it. Answering
    // NO leaves the grid empty instead of keeping the earlier thousand.
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    EXPECT_EQ(w->FilasVisibles(), 0);
}

INSTANTIATE_FOR_ENGINES(VentanaConsultaRecepciones);
