// The quote window's launch road into production's document listing, with the real listing:
// lines launched from the quote window, production's launch answering with new orders, and the
// listing registered by its class name opening on the first to the last order launched, the
// quote's number ignored; "&Listar" then prints those orders' documents.
#include "sales/quotes/OfertasFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"
#include "core/grid/TXOQDBGrid.h"
#include "print/TfGENELIMP.h"
#include "production/core/windows/RegistroDocumentosOrden.h"
#include "production/core/windows/TfPRODLDOF.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLIOFER.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Sets up quote 3 with three lines, answers LanzarOrden itself with orders numbered from 701, and
// leaves the rest of the road real. The quote window hands back no pointer to the listing it
// opens, so Listado searches the top-level widgets for it. The globals set here (registry entry,
// launch hook, active user, print switch) are put back in TearDown.
class LanzamientoOfertaDocumentos : public OfertasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        OfertasTest::SetUp();
        // The statements below need the base fixture's database, which is not ready after a skip
        // or a fatal failure.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t :
             {"ECOARTIC", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC", "PARAALMA",
              "MOVIMTO", "ALMACEN", "GRANTAB", "GRANALIS", "COBRO", "BLOBTAB", "FPAGO", "FILTRO", "RUTA",
              "OPERCION", "OPERALT", "COMPONEN", "DOCUTRON", "PARAPROD", "ORDEN", "OORDEN", "OORDALT", "CORDEN",
              "PROCESO", "PROVEEDR", "GCNTROL", "UTILLAJE", "ENVASE", "IMPRESO", "CTRLIMPR", "NOMBTTEM",
              "RESPDOC", "LPEDIDOC"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
                 "VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0)");
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
                 "ImportePortes, EstadoGlobal, NumeroOfertaOrigen) VALUES (3, ?, 1, 1, 1, 'Debidos', 0, "
                 "'Ofertada', 0)",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        // Three lines, so that picking the first and the third leaves a gap and a selection can be
        // told from a range.
        for (int linea = 1; linea <= 3; ++linea)
            LineaOferta(3, linea);
        // The form's layout prints the order number in the header and the description in the
        // lines. It goes in as a bound value, so its line breaks need no escaping in the SQL.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('OF1', 'Hoja de taller', 'Orden Fabricacion', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nCamp=50;10;0;NumeroOrden\n[LINEAS]\n"
                                 "Camp=10;0;0;Descripcion\n")});
        // Production's launch as the quote window calls it: each line an order of one operation.
        ServicioProduccion().LanzarOrden = [this](const TPeticionOrdenFabricacion&) {
            // The counter is read before it is raised: the first call gives 701, the second 702,
            // and lanzadas ends as the number of calls.
            const int orden = 701 + lanzadas++;
            // The order is written to the tables as well as answered, because the real listing has
            // to find it there by its number.
            Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad) VALUES (?, 'A', 1)", {orden});
            Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, "
                     "Cantidad) VALUES (?, 10, 'A', 10, 1)",
                     {orden});
            // The answer carries the new order's number, and its second member stays empty.
            return TRespuestaOrdenFabricacion{orden, {}};
        };
        // The fixture owns the module and the registry holds a plain pointer to it, which TearDown
        // sets to null before the module is destroyed.
        modulo = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = modulo.get();
        RegistrarDocumentosOrden();
        // Saved before the assignment below replaces it, so that TearDown can restore the user who
        // was active.
        usuario = CodigoUsuarioActivo;
        Usuarios({TUsuario("TOTAL")});
        CodigoUsuarioActivo = "TOTAL";
        // The print has to run unattended: a preview or a dialog would wait for a user and hang
        // the test.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        RegistrarVentanasOfertas();
        // Created last, once the tables, the module, the active user and the window registrations
        // are in place.
        w = std::make_unique<TfOCLIOFER>();
        w->show();
        QApplication::processEvents();
        // Makes quote 3 the current record, the one whose lines the grid shows and the launch
        // takes.
        ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 3));
    }
    void TearDown() override
    {
        // Deleting a window may delete other top-level windows it owns: pointers that follow.
        QList<QPointer<TfPRODLDOF>> listados;
        // The listings are collected first and deleted in a second loop. If deleting one takes
        // another with it, the QPointer of the second turns null and its delete does nothing.
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<TfPRODLDOF*>(v))
                listados << l;
        for (const QPointer<TfPRODLDOF>& l : listados)
            delete l.data();
        TRegistroClases::Instance().Eliminar("TfPRODLDOF");
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        ServicioProduccion().LanzarOrden = nullptr;
        ImpresionSinDialogo = false;
        CodigoUsuarioActivo = usuario;
        // The window goes before the module it may still use, and both go before the base class's
        // teardown.
        w.reset();
        modulo.reset();
        OfertasTest::TearDown();
    }
    // Returns the first listing found, or null when none is open. The caller gets a plain pointer
    // and does not own the window.
    static TfPRODLDOF* Listado()
    {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<TfPRODLDOF*>(v))
                return l;
        return nullptr;
    }
    int lanzadas = 0;
    QString usuario;
    std::unique_ptr<TMDAlmacen> modulo;
    std::unique_ptr<TfOCLIOFER> w;
};

TEST_P(LanzamientoOfertaDocumentos, LaOfertaLanzadaAbreElListadoEnSusOrdenes)
{
    // Ctrl+S switches the grid to multiple selection; lines 1 and 3 are picked.
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_S, Qt::ControlModifier);
    for (int fila : {0, 2})
        w->DBGrid1->selectionModel()->select(w->DBGrid1->model()->index(fila, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(w->LineasLanzamiento(), (QList<int>{1, 3}));
    // Answers to the questions the launch will ask, queued beforehand because the questions come
    // up inside the call below.
    sink.Script({"SI", "NO", "NO"});
    w->LanzarPedidoYOdenesClick();
    // Two picked lines make two calls of the hook. The test stops here otherwise, since the range
    // checked below is built from those two numbers.
    ASSERT_EQ(lanzadas, 2);
    TfPRODLDOF* l = Listado();
    ASSERT_NE(l, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(l->isVisible());
    // The range runs from the first order launched to the last, 701 to 702. Quote number 3 appears
    // in neither field.
    EXPECT_EQ(l->DesdeOrden->Text(), "701");
    EXPECT_EQ(l->HastaOrden->Text(), "702");
    // QObject::property gives an invalid value for a name that is not set, so this checks that no
    // such property is left on the window.
    EXPECT_FALSE(l->property("DesdeNumeroOrden").isValid());
    // The folder and the PDF in it are removed when this object goes out of scope at the end of
    // the test.
    QTemporaryDir carpeta;
    // The preview is switched off on the window too, so that "&Listar" goes straight to the output
    // named below.
    l->VisualizacionPrevia->SetChecked(false);
    l->ImpresoraIncondicional = "PDF:" + carpeta.filePath("of.pdf");
    l->pbListarClick();
    // The messages shown are gathered so that a failed print reports its reason next to the result
    // code.
    QStringList avisos;
    for (const auto& e : sink.Shown())
        avisos << e.text;
    EXPECT_EQ(l->ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso)) << qPrintable(avisos.join('|'));
    QStringList ordenes;
    // The headers are read in the order they were listed, so the comparison checks the sequence of
    // the orders as well as their numbers.
    for (const QVariantMap& c : l->FilasListadas.Cabeceras)
        ordenes << c.value("NumeroOrden").toString();
    EXPECT_EQ(ordenes, QStringList({"701", "702"}));
}

INSTANTIATE_FOR_ENGINES(LanzamientoOfertaDocumentos);

} // namespace
