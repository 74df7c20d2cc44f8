// The request and quote pick forms driven as real widgets on both engines (nothing listed until
// a reference box is left, marks, typed quantities and states, the edit that must be finished,
// cancel), the request import with its questions, and the supplier-article specification
// generated from quote lines: its ranges written only when the user accepts it in the master.
#include "purchasing/OfertasPFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/orders/windows/ComandosOfertaP.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfCCOMEPRA.h"
#include "purchasing/orders/windows/TfOPROIOFE.h"
#include "purchasing/orders/windows/TfOPROISOL.h"

#include <QApplication>
#include <QTableWidget>

#include <memory>

namespace
{
// Drives the request and quote pick forms, the request import and the specification generator
// against one fixture that prepares the tables, the class registry and the import's environment.
// Each test stores requests or quotes first, then calls the forms' handlers directly in the order
// a user would trigger them. Results are read back from three places: the grids, the messages the
// sink recorded, and the tables themselves. The registry and the environment are process-wide, so
// SetUp fills them and TearDown empties them around each test.
class SeleccionOfertasPVentana : public OfertasPTest
{
protected:
    void SetUp() override
    {
        OfertasPTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be
        // checked again here; going on would use a session and a store object that may not have
        // been built.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PARACONT");
        Tabla("BLOBTAB");
        // The registry receives a plain pointer while the fixture keeps ownership, which is why
        // TearDown puts null back before the base TearDown runs.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        RegistrarCompras();
        // Starting from an empty environment drops any hook left set; the database is assigned
        // afterwards because this line would wipe it.
        EntornoComandosOfertaP() = {};
        EntornoComandosOfertaP().Database = sesion->Database;
    }
    void TearDown() override
    {
        // The import test stores a lambda that captures its local variables by reference, so it
        // must not outlive that test.
        EntornoComandosOfertaP() = {};
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        OfertasPTest::TearDown();
    }
    // The whole text has to match, and messages from earlier steps still count, so a test clears
    // the sink before checking that a message is absent or shown anew.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    // A cell without an item reads as empty text, the same as a cell whose text is empty.
    static QString Celda(QTableWidget* g, int f, int c) { return g->item(f, c) ? g->item(f, c)->text() : QString(); }
};

TEST_P(SeleccionOfertasPVentana, SolicitudesMarcadasYCancelacion)
{
    Solicitud(1, 30, {100, 50}, QStringLiteral("R1"));
    Solicitud(2, 31, {10});
    std::unique_ptr<TForm> creada(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfOPROISOL")));
    ASSERT_TRUE(qobject_cast<TfOPROISOL*>(creada.get()));
    EXPECT_EQ(creada->Name(), QStringLiteral("fOPROISOL"));
    EXPECT_EQ(creada->Caption(), QStringLiteral("Seleccionar las Solicitudes a Incorporar"));

    TfOPROISOL w(nullptr, sesion->Database);
    w.show();
    w.Preparar(30);
    EXPECT_EQ(w.EditNombreProveedor->text(), QStringLiteral("Proveedor"));
    // Nothing is listed until a reference box is left.
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    w.EditNuestraReferenciaExit();
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    ASSERT_EQ(w.DBGrid2->rowCount(), 2);
    // The double-click handler takes no position and works on the current cell, so the cell is set
    // first. Marking the request marks its lines too, as the second line's mark shows below.
    w.DBGrid1->setCurrentCell(0, 1);
    w.DBGrid1DblClick();
    EXPECT_FALSE(Celda(w.DBGrid1, 0, 0).isEmpty());
    EXPECT_FALSE(Celda(w.DBGrid2, 1, TfSeleccionLineasOfP::colMarca).isEmpty());
    EXPECT_EQ(Celda(w.DBGrid2, 0, TfSeleccionLineasOfP::colEstado), QStringLiteral("Terminada"));
    // A smaller quantity typed in the grid: the request line stays pending.
    w.DBGrid2->item(0, TfSeleccionLineasOfP::colCantidad)->setText(FieldText::FloatToStr(60));
    QApplication::processEvents();
    EXPECT_EQ(Celda(w.DBGrid2, 0, TfSeleccionLineasOfP::colEstado), QStringLiteral("Pendiente"));
    // The second line was already marked along with its request, so this double click removes the
    // mark and only the first line, with its 60, is returned.
    w.DBGrid2->setCurrentCell(1, TfSeleccionLineasOfP::colArticulo);
    w.DBGrid2DblClick();
    w.pbConformeClick();
    ASSERT_EQ(w.LTemporal().size(), 1);
    EXPECT_EQ(w.LTemporal()[0].Numero, 1);
    EXPECT_DOUBLE_EQ(w.LTemporal()[0].Cantidad, 60);
    EXPECT_EQ(w.LTemporal()[0].Estado, QStringLiteral("Pendiente"));

    // Cancelling returns nothing, even with marked lines.
    w.Preparar(0);
    // This time no supplier restricts the list; the reference R1 alone narrows it to request 1,
    // since request 2 was stored without one.
    w.EditNuestraReferencia->setText(QStringLiteral("R1"));
    w.EditNuestraReferenciaExit();
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    w.DBGrid1DblClick();
    w.pbCancelarClick();
    EXPECT_TRUE(w.LTemporal().isEmpty());
    // An unknown supplier is refused.
    w.EditCodigoProveedor->setText(QStringLiteral("77"));
    EXPECT_FALSE(w.EditCodigoProveedorExit());
    EXPECT_TRUE(Mostrado("¡No existe el proveedor!"));
}

TEST_P(SeleccionOfertasPVentana, OfertasConEstadoQueDebeTerminarse)
{
    Oferta(5);
    LineaOferta(5, 1, 100);
    // Of the 100 quoted, 40 are already ordered, so the form must offer the remaining 60.
    Pedida(70, 5, 1, 40);
    std::unique_ptr<TForm> creada(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfOPROIOFE")));
    ASSERT_TRUE(qobject_cast<TfOPROIOFE*>(creada.get()));

    TfOPROIOFE w(nullptr, sesion->Database);
    w.show();
    w.Preparar(30);
    w.EditNuestraReferenciaExit();
    ASSERT_EQ(w.DBGrid2->rowCount(), 1);
    EXPECT_EQ(Celda(w.DBGrid2, 0, TfSeleccionLineasOfP::colCantidad), FieldText::FloatToStr(60));
    w.DBGrid2->setCurrentCell(0, TfSeleccionLineasOfP::colArticulo);
    w.DBGrid2DblClick();
    // Quantities are compared with a tolerance: falling 0.000005 short of 60 still counts as the
    // full quantity and gives "Aceptada".
    EXPECT_TRUE(w.EditarCelda(0, TfSeleccionLineasOfP::colCantidad, FieldText::FloatToStr(60 - 0.000005)));
    EXPECT_EQ(Celda(w.DBGrid2, 0, TfSeleccionLineasOfP::colEstado), QStringLiteral("Aceptada"));
    // "Terminada" is a state of request lines, not of quote lines. The refused value leaves the
    // line in edition, which blocks the accept button until a valid state is entered below.
    EXPECT_FALSE(w.EditarCelda(0, TfSeleccionLineasOfP::colEstado, QStringLiteral("Terminada")));
    EXPECT_TRUE(Mostrado("¡ El valor \"Terminada\" de la columna \"Estado\" no es correcto !"));
    w.pbConformeClick();
    EXPECT_TRUE(Mostrado("¡Debe finalizar la edición de la linea!"));
    EXPECT_TRUE(w.LTemporal().isEmpty());
    EXPECT_TRUE(w.EditarCelda(0, TfSeleccionLineasOfP::colEstado, QStringLiteral("Ofertada")));
    w.pbConformeClick();
    ASSERT_EQ(w.LTemporal().size(), 1);
    EXPECT_EQ(w.LTemporal()[0].Estado, QStringLiteral("Ofertada"));
}

TEST_P(SeleccionOfertasPVentana, ImportacionDeSolicitudesPreguntaPorElPlazo)
{
    Solicitud(1, 30, {10, 20}, {}, QStringLiteral("Pendiente"), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    int proveedorPedido = -1;
    // Stands in for the pick form: it marks the whole of request 1 through the selection class and
    // notes which supplier the import asked for. The initial -1 tells a hook that never ran from
    // one called with 0.
    EntornoComandosOfertaP().ElegirSolicitudes = [&](int Proveedor) {
        proveedorPedido = Proveedor;
        TSeleccionLineasOfP s(sesion->Database->Conexion(), TTipoSeleccionOfP::Solicitudes);
        s.Cargar(30);
        s.MarcarDocumento(1);
        return s.Elegidas();
    };
    // Late: the user cancels the recording.
    sink.Script({"20/03/2026", "30/06/2026", "SI"});
    // The answers are used in order: reception date, validity date, then the question about the
    // deadline. Reception on 20 March is after the request's 10 March, so the question appears,
    // and "SI" abandons the import.
    TResultadoImportacionOfP r = ImportarSolicitudesOfertaP(0);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(Mostrado("¡Oferta recibida fuera de plazo!"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM OFERTAP"), 0);
    EXPECT_EQ(proveedorPedido, 0);
    // An empty validity date ends it with the date warning.
    sink.Clear();
    // Two answers are enough, because the empty validity date stops the import before the deadline
    // question.
    sink.Script({"20/03/2026", ""});
    EXPECT_FALSE(ImportarSolicitudesOfertaP(0).Ok);
    EXPECT_TRUE(Mostrado("¡La fecha de Fecha de Validez es incorrecta! Repita por favor."));
    // "NO": the late quote is recorded.
    sink.Script({"20/03/2026", "30/06/2026", "NO"});
    r = ImportarSolicitudesOfertaP(0);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    // Both request lines were taken with their full quantities, so two quote lines are written and
    // the request as a whole becomes "Terminada".
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LOFERTAP WHERE NumeroOferta = ?", {r.NumeroOferta}), 2);
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM SOLICTD WHERE NumeroSolicitud = 1").toString().trimmed(),
              QStringLiteral("Terminada"));
}

TEST_P(SeleccionOfertasPVentana, EspecificacionNuevaConRangosSoloAlAceptar)
{
    Oferta(1);
    // Three quantities of the same article at falling prices: 1 at 5, 10 at 4 and 100 at 3. The
    // fourth line has no article but an operation, for the last step of the test.
    LineaOferta(1, 1, 1, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("A"), 5);
    LineaOferta(1, 2, 10, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("A"), 4);
    LineaOferta(1, 3, 100, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("A"), 3);
    LineaOferta(1, 4, 5, QStringLiteral("Ofertada"), 0, 0, QString(), 9, QStringLiteral("RU:P/R1/10"));
    // A user who may open the master.
    Usuarios({TUsuario(QStringLiteral("COMPRAS"))});
    CodigoUsuarioActivo = QStringLiteral("COMPRAS");

    // Cancelled in the master: neither the specification nor a range.
    std::unique_ptr<TForm> ventana(GenerarEspecificacionesOfertaP(1, 1, {1, 2, 3}));
    // The caller owns the returned window. It comes back already inserting, with the price of the
    // 100 line proposed, and nothing reaches the tables until the accept button is clicked.
    auto* w = qobject_cast<TfCCOMEPRA*>(ventana.get());
    ASSERT_TRUE(w);
    EXPECT_TRUE(Mostrado("No existe el registro en el Maestro de Especificaciones Proveedor-Artículo. Pulse aceptar "
                         "para darlo de alta."));
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("PrecioCompra")->AsFloat(), 3);
    w->pbCancelarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PROVARTI"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PROVARTR"), 0);
    ventana.reset();

    // Accepted: the specification and its three ranges together.
    ventana.reset(GenerarEspecificacionesOfertaP(1, 1, {1, 2, 3}));
    w = qobject_cast<TfCCOMEPRA*>(ventana.get());
    ASSERT_TRUE(w);
    w->pbConformeClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PROVARTI WHERE CodigoProveedor = 30 AND CodigoArticulo = 'A'"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PROVARTR"), 3);
    // Each range ends one unit before the next begins: the second starts at 10 and the third at
    // 100, so its upper limit is 99.
    EXPECT_DOUBLE_EQ(Leer("SELECT HastaCantidad FROM PROVARTR WHERE Linea = 2").toDouble(), 99);
    // The next record the master starts takes no range.
    if (w->Estado() != TEstadoMaestro::Consulta)
        w->pbCancelarClick();
    ventana.reset();

    // Existing: shown unchanged, without the message.
    sink.Clear();
    // Changing the quote prices makes a rewrite visible: if the existing specification were
    // generated again, its price would no longer be 3.
    Ejecutar("UPDATE LOFERTAP SET Precio = 99");
    ventana.reset(GenerarEspecificacionesOfertaP(1, 1, {}));
    ASSERT_TRUE(ventana);
    EXPECT_FALSE(Mostrado("No existe el registro en el Maestro de Especificaciones Proveedor-Artículo. Pulse aceptar "
                          "para darlo de alta."));
    EXPECT_DOUBLE_EQ(Leer("SELECT PrecioCompra FROM PROVARTI").toDouble(), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PROVARTR"), 3);
    ventana.reset();

    // An operation waits for production's master: a message, nothing written.
    sink.Clear();
    EXPECT_EQ(GenerarEspecificacionesOfertaP(1, 4, {}), nullptr);
    EXPECT_TRUE(Mostrado("¡El Maestro de Especificaciones Proveedor-Operación no está disponible!"));
}
} // namespace

// The TEST_P bodies above run only through this instantiation, which supplies the engine
// parameter.
INSTANTIATE_FOR_ENGINES(SeleccionOfertasPVentana);
