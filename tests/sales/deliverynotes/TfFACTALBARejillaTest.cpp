// The lines grid of the delivery-note window typed into as a user does (real keys and clicks):
// a mistyped quantity is refused with the field's message and the program goes on, Escape
// first drops the cell's text, an edit of a saved line survives Tab and is saved by clicking
// another row, a new line starts in a column the user sees.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "platform/ui/UiPrueba.h"

#include <QApplication>
#include <QLineEdit>

class RejillaAlbaranes : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Albaran(4);
        LineaAlbaran(4, 1, 100, 21, "A");
        LineaAlbaran(4, 2, 50, 21, "B");
        w = std::make_unique<TfFACTALBA>();
        w->Servicio().Enlaces = servicio->Enlaces;
        w->resize(1200, 700);
        ASSERT_TRUE(MostrarActiva(w.get()));
        ASSERT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 4);
        ASSERT_EQ(w->Table2->RecordCount(), 2);
        rejilla = w->DBGrid1;
        rejilla->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        AlbaranesTest::TearDown();
    }
    int Columna(const char* campo) const
    {
        for (int i = 0; i < rejilla->Columns.Count(); ++i)
            if (rejilla->Columns[i]->FieldName == campo)
                return i;
        return -1;
    }
    QModelIndex Celda(int fila, const char* campo) const { return rejilla->model()->index(fila, Columna(campo)); }
    void Pulsar(int fila, const char* campo)
    {
        rejilla->scrollTo(Celda(fila, campo));
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->visualRect(Celda(fila, campo)).center());
    }
    // Types into the current cell as a user does: the first key opens its editor.
    QLineEdit* Teclear(const QString& texto)
    {
        QTest::keyClick(rejilla, texto.at(0).toLatin1());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor)
            QTest::keyClicks(editor, texto.mid(1));
        return editor;
    }
    double CantidadGrabada(int linea)
    {
        return Leer(QString("SELECT Cantidad FROM LALBARAN WHERE NumeroAlbaran = 4 AND Linea = %1").arg(linea))
            .toDouble();
    }
    std::unique_ptr<TfFACTALBA> w;
    TXOQDBGrid* rejilla = nullptr;
};

TEST_P(RejillaAlbaranes, LetrasEnLaCantidadYTabulador)
{
    rejilla->setCurrentIndex(Celda(1, "Cantidad"));
    QLineEdit* editor = Teclear("abc");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(MensajeMostrado("'abc' no es un valor de coma flotante válido (campo Cantidad)"));
    ASSERT_TRUE(rejilla->EditandoCelda()) << "the editor stays open with the text";
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), "abc");
    EXPECT_EQ(rejilla->currentIndex(), Celda(1, "Cantidad"));
    // The program goes on: the quantity is corrected in the same editor and the line saved.
    editor->setText("4");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_GT(rejilla->currentIndex().column(), Columna("Cantidad")) << "Tab moved on";
    EXPECT_EQ(w->Table2->State(), dsEdit);
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 4.0);
    Pulsar(0, "Descripcion");
    EXPECT_DOUBLE_EQ(CantidadGrabada(2), 4.0);
}

TEST_P(RejillaAlbaranes, LaEdicionDeLaLineaDosSobreviveAlTabuladorYSeGrabaAlPulsarOtraFila)
{
    Pulsar(1, "Cantidad");
    ASSERT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 2);
    QLineEdit* editor = Teclear("7");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(w->Table2->State(), dsEdit);
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 7.0);
    EXPECT_EQ(rejilla->currentIndex().row(), 1);
    EXPECT_GT(rejilla->currentIndex().column(), Columna("Cantidad")) << "Tab moved on";
    // Clicking another row saves the line and moves there.
    Pulsar(0, "Descripcion");
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(CantidadGrabada(2), 7.0);
    EXPECT_EQ(rejilla->currentIndex().row(), 0);
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 1);
}

TEST_P(RejillaAlbaranes, SiLaLineaNoSeGrabaAlPulsarOtraFilaSeQuedaEnEllaConElMotivo)
{
    Pulsar(1, "CodigoArticulo");
    ASSERT_TRUE(rejilla->model()->setData(Celda(1, "CodigoArticulo"), "NOEXISTE"));
    ASSERT_EQ(w->Table2->State(), dsEdit);
    sink.Clear();
    Pulsar(0, "Descripcion");
    EXPECT_FALSE(sink.Shown().isEmpty()) << "the reason is shown";
    EXPECT_EQ(w->Table2->State(), dsEdit) << "nothing typed is lost";
    EXPECT_EQ(w->Table2->FieldByName("CodigoArticulo")->AsString(), "NOEXISTE");
    EXPECT_EQ(rejilla->currentIndex().row(), 1);
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM LALBARAN WHERE NumeroAlbaran = 4 AND Linea = 2").toString(), "B");
}

TEST_P(RejillaAlbaranes, EscapeDescartaPrimeroElTextoDeLaCeldaYDespuesLaLinea)
{
    Pulsar(1, "Cantidad");
    QLineEdit* editor = Teclear("5");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_EQ(w->Table2->State(), dsEdit);
    // Tab opened the editor of the next cell (the price): the user types there and escapes.
    ASSERT_EQ(rejilla->currentIndex(), Celda(1, "Precio"));
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && rejilla->EditandoCelda());
    editor->setText("9");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(rejilla->EditandoCelda());
    EXPECT_EQ(w->Table2->State(), dsEdit) << "one Escape keeps the line";
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 5.0);
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Precio")->AsFloat(), 0.0);
    // The second Escape is the standard cancel of the line.
    QTest::keyClick(rejilla, Qt::Key_Escape);
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 1.0);
    EXPECT_DOUBLE_EQ(CantidadGrabada(2), 1.0);
}

TEST_P(RejillaAlbaranes, UnaLineaNuevaEmpiezaEnLaPrimeraColumnaVisibleEditable)
{
    ASSERT_FALSE(rejilla->Columns[Columna("CodigoAlmacenSalida")]->Visible) << "no warehouses: hidden";
    Pulsar(1, "Precio");
    QTest::keyClick(rejilla, Qt::Key_Down);
    ASSERT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(rejilla->currentIndex().column(), Columna("CodigoArticulo"));
    QLineEdit* editor = Teclear("A");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(w->Table2->FieldByName("CodigoArticulo")->AsString(), "A");
    EXPECT_FALSE(MensajeMostrado("No existe el Almac"));
}

TEST_P(RejillaAlbaranes, LaHoraDelAlbaranSeMuestraSinLaFechaVacia)
{
    Ejecutar("UPDATE ALBARAN SET Hora = '1899-12-30 05:02:28', FechaTransporte = '1899-12-30 00:00:00' "
             "WHERE NumeroAlbaran = 4");
    w->Table1->Refresh();
    auto* hora = w->findChild<QLineEdit*>("EditHora");
    ASSERT_TRUE(hora);
    EXPECT_EQ(hora->text(), "05:02:28");
    if (auto* transporte = w->findChild<QLineEdit*>("EditFechaTransporte")) {
        EXPECT_EQ(transporte->text(), "");
    }
}

// "Su Pedido" shows, on each line that comes from an order, the customer's reference of that
// order; a line without an order, or whose order is gone, shows none. It is read, never typed.
TEST_P(RejillaAlbaranes, SuPedidoMuestraLaReferenciaDelPedidoDeCadaLinea)
{
    const int columna = Columna("SuPedido");
    ASSERT_EQ(columna, Columna("LineaRegistro") + 1);
    EXPECT_EQ(rejilla->Columns[columna]->Title.Caption, "Su Pedido");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (70, 'P-70')");
    const struct {
        int numeroRegistro;
        const char* referencia;
    } casos[] = {{70, "P-70"}, {0, ""}, {71, ""}};
    for (const auto& caso : casos) {
        Ejecutar(QString("UPDATE LALBARAN SET NumeroRegistro = %1 WHERE NumeroAlbaran = 4 AND Linea = 1")
                     .arg(caso.numeroRegistro));
        w->Table2->Refresh();
        w->Table2->First();
        EXPECT_EQ(w->Table2->FieldByName("SuPedido")->AsString(), caso.referencia) << caso.numeroRegistro;
        EXPECT_EQ(Celda(0, "SuPedido").data().toString(), caso.referencia) << caso.numeroRegistro;
        EXPECT_EQ(Celda(1, "SuPedido").data().toString(), "");
    }
    EXPECT_TRUE(w->Table2->FieldByName("SuPedido")->ReadOnly);
}

INSTANTIATE_FOR_ENGINES(RejillaAlbaranes);
