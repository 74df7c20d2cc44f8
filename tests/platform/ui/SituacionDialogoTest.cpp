// A list or print dialog opens centred on its owner, as wide as its grid's columns.
#include "UiPrueba.h"
#include "platform/ui/Form.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Each test shows a reference window, opens a TForm with SituarAlMostrar set, runs the pending
// events and compares the two frame centres. The reference has to be on screen and active before
// the dialog shows, because its position decides where the dialog goes.
TEST(SituacionDialogo, AbreCentradoEnSuPropietarioYMuestraSusColumnas)
{
    QWidget propietario;
    propietario.setGeometry(40, 40, 720, 520);
    ASSERT_TRUE(MostrarActiva(&propietario));
    TForm dialogo(&propietario);
    // A widget with a parent needs this flag to be a top-level window; its position then counts in
    // screen coordinates.
    dialogo.setWindowFlag(Qt::Window);
    dialogo.SituarAlMostrar = true;
    auto* capa = new QVBoxLayout(&dialogo);
    auto* rejilla = new QTableWidget(3, 4, &dialogo);
    capa->addWidget(rejilla);
    dialogo.resize(340, 200);
    dialogo.show();
    QApplication::processEvents();
    EXPECT_GE(rejilla->viewport()->width(), rejilla->horizontalHeader()->length());
    EXPECT_LE(dialogo.width(), propietario.screen()->availableGeometry().width());
    // manhattanLength adds the horizontal and vertical offsets, so 3 pixels off each way still
    // passes.
    EXPECT_LE((dialogo.frameGeometry().center() - propietario.frameGeometry().center()).manhattanLength(), 6);
    // Only the first showing places it: where the user moves it, it stays.
    dialogo.hide();
    dialogo.move(10, 10);
    dialogo.show();
    QApplication::processEvents();
    EXPECT_EQ(dialogo.pos(), QPoint(10, 10));
}

TEST(SituacionDialogo, SinPadreSeCentraEnLaVentanaActiva)
{
    QWidget activa;
    activa.setGeometry(300, 200, 400, 300);
    ASSERT_TRUE(MostrarActiva(&activa));
    TForm dialogo;
    dialogo.SituarAlMostrar = true;
    dialogo.resize(200, 100);
    dialogo.show();
    QApplication::processEvents();
    EXPECT_LE((dialogo.frameGeometry().center() - activa.frameGeometry().center()).manhattanLength(), 6);
}
