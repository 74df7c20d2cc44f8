// The work-in-progress enquiry of an article driven as real widgets on both engines: opened as
// the article master and the sales order by article open it, the cells as they paint, the
// grade toggles, and the two adjustments by double click with their rights.
#include "production/ProduccionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "core/shell/framework/RegistroClases.h"
#include "production/core/windows/RegistroOperacionesCurso.h"
#include "production/core/windows/TfPRODOFAR.h"

#include <QApplication>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace
{

namespace M = MedidasOperacionesCurso;

// Drives the window that shows an article's operations in progress, from opening it to the two
// adjustments made by double click. SetUp seeds order 10 with three operations of 10 pieces and
// two work parts, then creates the window through the class registry. AbrirComoMaestro loads an
// article, FilaVista turns a measure into its grid row, and DobleClic acts on a cell as a user
// would, with answers queued in the sink beforehand. The tests then compare the window's data, its
// painted cells and the database.
class VentanaOperacionesCurso : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both slots hold plain pointers to modules the fixture owns. They are filled before the
        // window is created and emptied in TearDown after it is destroyed.
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Pieza')");
        // Client 0 stands for an order without a client, which the heading test relies on.
        Ejecutar("INSERT INTO ORDEN (Numero, Descripcion, CodigoArticulo, Cantidad, Fecha, CodigoCliente)"
                 " VALUES (10, 'Lote', 'P', 10, ?, 0)",
                 {Dia(2)});
        for (int s : {10, 20, 30})
            Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Descripcion,"
                     " Cantidad, FactorConversionCompra, SituacionOrden) VALUES (10, ?, 'P', ?, ?, 10, 0, 'Abierta')",
                     {s, s, QString("Op %1").arg(s)});
        // Two parts give the three operations different states: sequence 10 has 3 made at grade 2,
        // sequence 20 has 1 at grade 1, and 30 has no part, which counts as grade 0.
        Parte({.orden = 10, .secuencia = 10, .terminada = 3, .grado = "2"});
        Parte({.orden = 10, .secuencia = 20, .terminada = 1, .grado = "1"});
        RegistrarOperacionesCurso();
        w.reset(qobject_cast<TfPRODOFAR*>(TRegistroClases::Instance().CrearVentana("TfPRODOFAR", nullptr)));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        // Drops messages shown while opening, so the tests see only those of their own actions.
        sink.Clear();
    }
    // The window goes first, while its modules are still registered. The global data module and
    // active user are set by one test only, but they are cleared here so that they cannot reach
    // the next.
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
    // As the article master opens it: the code into its edit, then Apply.
    void AbrirComoMaestro(const QString& codigo)
    {
        w->findChild<QLineEdit*>("EditCodigoArticulo")->setText(codigo);
        // Called by name through Qt's meta-object system, as a caller that does not know the
        // window's class would do it; the same goes for finding the edit by its object name.
        QMetaObject::invokeMethod(w.get(), "pbAplicarClick");
    }
    // A row key is an eight-character prefix followed by the measure, so the comparison starts at
    // position 8. It returns the first match, which is enough with a single order, or -1 if the
    // measure has no row.
    int FilaVista(const QString& medida) const
    {
        const auto& filas = w->Datos().Filas;
        for (int i = 0; i < filas.size(); ++i)
            if (filas[i].Clave.mid(8) == medida)
                return i;
        return -1;
    }
    // Column 0 is the description, so column n holds operation n and corresponds to Valor[n - 1].
    // The handler is called directly after the cell is made current, since it works on the current
    // cell.
    void DobleClic(const QString& medida, int n)
    {
        w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(FilaVista(medida), n));
        w->DBGrid1DblClick();
    }
    // Measure of the current row, used to check that a re-read returns to the same place. With no
    // current row, value() gives a default entry and the result is empty.
    QString FilaActual() const
    {
        return w->Datos().Filas.value(w->DBGrid1->currentIndex().row()).Clave.mid(8);
    }
    std::unique_ptr<TfPRODOFAR> w;
};

TEST_P(VentanaOperacionesCurso, OpensAsTheArticleMasterAndTheSalesOrderOpenIt)
{
    AbrirComoMaestro("P");
    EXPECT_EQ(w->EditDescripcionArticulo->text(), "Pieza");
    EXPECT_EQ(w->Datos().NumOperacionesTotales, 3);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), w->Datos().Filas.size());
    // The sales order by article sets the property.
    AbrirComoMaestro("");
    // An unknown code must also clear what the previous article left in the edits; the texts from
    // P were there a moment before.
    EXPECT_TRUE(MensajeMostrado("¡El Artículo no existe!"));
    EXPECT_TRUE(w->EditDescripcionArticulo->text().isEmpty());
    EXPECT_TRUE(w->EditDisponible->text().isEmpty());
    w->setProperty("CodigoArticulo", "P");
    QMetaObject::invokeMethod(w.get(), "pbAplicarClick");
    EXPECT_EQ(w->EditDescripcionArticulo->text(), "Pieza");
    // The record search answers the key as a list of its fields: the code is its first.
    w->Buscar = [](const QString& Tabla) { return QVariant(QVariantList{Tabla == "ARTICULO" ? "Q" : "?"}); };
    w->BuscarDatosDBEdit(w->EditCodigoArticulo);
    EXPECT_EQ(w->CodigoArticulo(), "Q");
}

// The grid's layout after Apply: the description, then the value columns in use with their
// titles and the general numeric template; the description edit grows with the window, 4
// pixels short of "Aplicar"; Enter moves on; a painted heading repaints on the next mouse move.
TEST_P(VentanaOperacionesCurso, LayoutKeysAndRepaintOfTheGrid)
{
    AbrirComoMaestro("P");
    TDBGridColumns& columnas = w->DBGrid1->Columns;
    // One description column plus 25 value columns exist whatever the article. With three
    // operations, columns 1 to 3 are visible and column 4 is the first hidden one.
    ASSERT_EQ(columnas.Count(), 1 + 25);
    EXPECT_EQ(columnas.Items(0)->Title.Caption, "Descripción");
    EXPECT_EQ(columnas.Items(0)->Width, 135);
    EXPECT_EQ(columnas.Items(1)->Title.Caption, "10 - Op 10");
    EXPECT_EQ(columnas.Items(3)->Width, 75);
    EXPECT_TRUE(columnas.Items(3)->Visible);
    EXPECT_FALSE(columnas.Items(4)->Visible);
    EXPECT_EQ(w->Temporal->FindField("Valor1")->DisplayFormat, TModuloDatos::PlantillaNumericaStd);
    // Applying again keeps it.
    QMetaObject::invokeMethod(w.get(), "pbAplicarClick");
    EXPECT_EQ(columnas.Items(2)->Title.Caption, "20 - Op 20");
    EXPECT_EQ(w->Temporal->FindField("Valor2")->DisplayFormat, TModuloDatos::PlantillaNumericaStd);

    const auto hueco = [&] {
        // QRect::right() is the last pixel inside the rectangle, so one more is subtracted to
        // count the free pixels between the edit and the button.
        return w->pbAplicar->geometry().left() - w->EditDescripcionArticulo->geometry().right() - 1;
    };
    w->resize(900, 500);
    QApplication::processEvents();
    const int ancho = w->EditDescripcionArticulo->width();
    EXPECT_EQ(hueco(), 4);
    w->resize(1200, 500);
    QApplication::processEvents();
    // The window grew from 900 to 1200, and the edit takes the whole difference of 300, leaving
    // the gap at 4.
    EXPECT_EQ(w->EditDescripcionArticulo->width(), ancho + 300);
    EXPECT_EQ(hueco(), 4);

    QChar enter(QLatin1Char('\r'));
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(FilaVista(M::Real), 3));
    w->FormKeyPress(w.get(), enter);
    // A nulled character tells the caller that the key was handled; the letter tried further down
    // must come back unchanged.
    EXPECT_TRUE(enter.isNull());
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), FilaVista(M::Real) + 1); // past the last column in use
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), 0);
    QChar otra(QLatin1Char('a'));
    w->FormKeyPress(w.get(), otra);
    EXPECT_EQ(otra, QLatin1Char('a'));

    w->HayQueRefrescar = false;
    // Grabbing the viewport forces a real paint, which is what raises the flag; it was lowered
    // just before so that an earlier paint cannot satisfy the check.
    w->DBGrid1->viewport()->grab();
    EXPECT_TRUE(w->HayQueRefrescar); // the order heading was painted
    QMouseEvent mover(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The move goes to the status bar and not to the grid, so the refresh has to answer to
    // movement elsewhere in the window too.
    QApplication::sendEvent(w->StatusBar1, &mover);
    EXPECT_FALSE(w->HayQueRefrescar);
}

TEST_P(VentanaOperacionesCurso, CellsPaintByGradeAndTheTogglesHideThem)
{
    AbrirComoMaestro("P");
    const int cabecera = FilaVista(M::Descripcion);
    const auto titulo = w->AspectoCelda(cabecera, 0);
    EXPECT_TRUE(titulo.Negrita);
    EXPECT_TRUE(titulo.Texto.startsWith("OF: 10 del ")) << titulo.Texto.toStdString();
    // The order has client 0, so the heading leaves the client part out.
    EXPECT_FALSE(titulo.Texto.contains(", Cliente: "));
    EXPECT_EQ(w->AspectoCelda(FilaVista(M::Real), 0).Texto, "Cantidad Real");
    EXPECT_EQ(w->AspectoCelda(FilaVista(M::Separador), 0).Texto, "");
    const int real = FilaVista(M::Real), prevista = FilaVista(M::Prevista);
    EXPECT_EQ(w->AspectoCelda(real, 1).Texto, "3");
    // The colour follows the grade of the operation: 2 is magenta, 1 is blue and 0 is green.
    EXPECT_EQ(w->AspectoCelda(real, 1).Color, QColor(Qt::magenta));
    EXPECT_EQ(w->AspectoCelda(real, 2).Color, QColor(Qt::blue));
    // Operation 30 has no part: grade 0, green; zero cells are empty.
    EXPECT_EQ(w->AspectoCelda(prevista, 3).Texto, "10");
    EXPECT_EQ(w->AspectoCelda(prevista, 3).Color, QColor(0, 0x80, 0));
    EXPECT_EQ(w->AspectoCelda(FilaVista(M::Proveedor), 3).Texto, "");
    // Button 0 hides the cells of grade 0 only: operation 30 goes blank while operation 10, of
    // grade 2, keeps its planned 10.
    w->pbVerGradoAvance[0]->setChecked(false);
    EXPECT_EQ(w->AspectoCelda(prevista, 3).Texto, "");
    EXPECT_EQ(w->AspectoCelda(prevista, 1).Texto, "10");
}

TEST_P(VentanaOperacionesCurso, InventoryAdjustedByAWorkPartOfTheDifference)
{
    AbrirComoMaestro("P");
    // 3 made at 10, 1 at 20: 2 wait before 20.
    ASSERT_EQ(w->Datos().Filas[FilaVista(M::Inventario)].Valor[0], 2);
    // Answering with the present figure is a difference of 0, so no part is written and the count
    // stays at the two of SetUp.
    sink.Script({"2"});
    DobleClic(M::Inventario, 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 2);
    // Going from 2 to 5 writes a part for the difference, 3, at sequence 10. That makes 6 finished
    // there against 1 at sequence 20, and 6 - 1 = 5 is what the window shows after reading again.
    sink.Script({"5"});
    DobleClic(M::Inventario, 1);
    EXPECT_EQ(Leer("SELECT CantidadTerminada FROM PARTE WHERE CodigoOperario = 9999 AND NumeroSecuencia = 10"
                   " AND GradoAvance = '2'")
                  .toDouble(),
              3);
    EXPECT_EQ(w->Datos().Filas[FilaVista(M::Inventario)].Valor[0], 5);
    EXPECT_EQ(FilaActual(), M::Inventario);
    // Not a number: nothing.
    sink.Script({"x"});
    DobleClic(M::Inventario, 1);
    // Three parts: the two of SetUp and the one adjustment above, with nothing added by the
    // unreadable answer.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 3);
}

TEST_P(VentanaOperacionesCurso, RealQuantityBecomesThePlannedQuantityOfTheOrder)
{
    AbrirComoMaestro("P");
    // The double click asks for confirmation; after NO the order keeps its 10.
    sink.Script({"NO"});
    DobleClic(M::Real, 1);
    EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 10").toDouble(), 10);
    sink.Script({"SI"});
    DobleClic(M::Real, 1);
    EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 10").toDouble(), 3);
    // The new quantity reaches the operations as well: three of them at 3 pieces add up to 9,
    // where they were 30.
    EXPECT_EQ(Leer("SELECT SUM(Cantidad) FROM OORDEN WHERE NumeroOrden = 10").toDouble(), 9);
    // Read at operation 30, not at the one clicked, to show that the whole planned row was
    // refreshed.
    EXPECT_EQ(w->Datos().Filas[FilaVista(M::Prevista)].Valor[2], 3);
    EXPECT_EQ(FilaActual(), M::Real);
    // Operation 30 made nothing: an order of quantity 0 is refused, nothing changes.
    sink.Script({"SI"});
    DobleClic(M::Real, 3);
    EXPECT_TRUE(MensajeMostrado("¡No se ha podido actualizar la cantidad prevista de la orden!"));
    EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 10").toDouble(), 3);
}

TEST_P(VentanaOperacionesCurso, AdjustmentsAskTheirProcessRights)
{
    // The user is denied both processes by name, so the texts here must match the ones the window
    // asks for.
    Usuarios({{"ANA", "Normal", "", "ProcesosNoAutorizados=Ajustar Operaciones en Curso,"
                                    "Actualizar Cantidad Prevista de la Orden"}});
    // The rights are looked up for the active user, so the module and the user are set before the
    // window is used.
    ModuloDatos = modulo.get();
    CodigoUsuarioActivo = "ANA";
    AbrirComoMaestro("P");
    sink.Script({"9"});
    DobleClic(M::Inventario, 1);
    sink.Script({"SI"});
    DobleClic(M::Real, 1);
    // Still the two parts of SetUp and a quantity of 10: both adjustments stopped before writing,
    // and the messages below name the process refused in each case.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 2);
    EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 10").toDouble(), 10);
    EXPECT_TRUE(MensajeMostrado("Ajustar Operaciones en Curso"));
    EXPECT_TRUE(MensajeMostrado("Actualizar Cantidad Prevista de la Orden"));
}

INSTANTIATE_FOR_ENGINES(VentanaOperacionesCurso);

} // namespace
