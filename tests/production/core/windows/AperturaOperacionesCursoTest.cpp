// The article master and the sales order by article open the real work-in-progress enquiry on
// their article: the enquiry's class as production registers it, the article handed over by
// its edit or its property, and the blocks of the article's open orders built at once.
#include "sales/orders/PedidosFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "production/core/TMDProduccion.h"
#include "production/core/windows/RegistroOperacionesCurso.h"
#include "production/core/windows/TfPRODOFAR.h"
#include "production/masters/windows/ArbolesComponentes.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODOEXP.h"
#include "production/masters/windows/TfPRODOIMP.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "core/data/components/TXOQTable.h"
#include "sales/orders/windows/TfPEDIPEDA.h"
#include "stock/windows/TfALMAARTI.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace
{

// Fixture that opens windows for real on a small set of data: article A, a sales order line for it
// and manufacturing order 10 with two open operations. SetUp puts the production and stock modules
// in the global registry and registers the window classes. Each test then drives a sales or stock
// window as a user would and looks among the application's top-level widgets for the window it
// opened. TearDown undoes the global state, in an order that keeps windows from outliving the
// modules they use.
class AperturaOperacionesCurso : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        PedidosTest::SetUp();
        // The base SetUp may have skipped or failed, and returning from it does not stop this one;
        // the inserts below need its session.
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        for (const char* t : {"PARAPROD", "ORDEN", "OORDEN", "CORDEN", "PARTE", "SERIE", "CODIGOOP", "PROCESO",
                              "CALENPRO", "CALENDAR", "RUTA", "COMPONEN", "LPEDIDOC", "PEDIDOC",
                              "ENTRADA", "LENTRADA", "ORDENF", "UDADINT", "UDADCOM", "PARTEF", "COMPOPED"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
                 "VALUES (1, 'Cliente uno', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0)");
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, SuPedido, Estado) "
                 "VALUES (3, ?, 1, 1, 1, 'REF-3', 'Pendiente')",
                 {QDateTime(QDate(2026, 3, 2), QTime(0, 0))});
        // The only order line is for A, so the sales order window, which goes by article, comes up
        // on A without a search.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                 "Estado, FechaEntrega, NumeroOrden) VALUES (3, 1, ?, 1, 'A', 2, 10, 'Pendiente', ?, 0)",
                 {QDateTime(QDate(2026, 3, 2), QTime(0, 0)), QDateTime(QDate(2026, 4, 1), QTime(0, 0))});
        // Order 10 makes A in two open operations.
        Ejecutar("INSERT INTO ORDEN (Numero, Descripcion, CodigoArticulo, Cantidad, Fecha, CodigoCliente)"
                 " VALUES (10, 'Lote', 'A', 10, ?, 0)",
                 {QDateTime(QDate(2026, 3, 3), QTime(0, 0))});
        // Two operations of the same article and order, both open, are what the enquiry has to
        // count: NumOperacionesTotales is expected to be 2.
        for (int s : {10, 20})
            Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Descripcion,"
                     " Cantidad, FactorConversionCompra, SituacionOrden) VALUES (10, ?, 'A', ?, ?, 10, 0, 'Abierta')",
                     {s, s, QString("Op %1").arg(s)});
        // Stock is created first because production keeps a plain pointer to it; TearDown releases
        // them the other way round.
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        produccion = std::make_unique<TMDProduccion>(sesion->Database);
        produccion->Almacen = almacen.get();
        auto& registro = TRegistroModulos::Instance();
        // The registry holds plain pointers and owns nothing. The fixture's unique_ptrs keep the
        // modules alive, and TearDown has to clear the entries before they go.
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        RegistrarOperacionesCurso();
        RegistrarVentanasPedidos();
        // The active user is a global, so its value is kept here and given back in TearDown for
        // the tests that follow.
        usuario = CodigoUsuarioActivo;
        Usuarios({TUsuario("TOTAL")});
        CodigoUsuarioActivo = "TOTAL";
    }
    void TearDown() override
    {
        // The enquiry is created by the window under test and no test owns it. It is deleted while
        // the modules still exist. Deleting inside the loop is sound because topLevelWidgets
        // returns a list of its own, and the enquiry is the only kind of window removed.
        for (QWidget* v : QApplication::topLevelWidgets())
            if (qobject_cast<TfPRODOFAR*>(v))
                delete v;
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        produccion.reset();
        almacen.reset();
        CodigoUsuarioActivo = usuario;
        PedidosTest::TearDown();
    }
    // The enquiry opened on A, order 10's block built.
    static void EsperarAbiertaEnA()
    {
        TfPRODOFAR* w = Abierta();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->EditCodigoArticulo->text(), "A");
        EXPECT_EQ(w->EditDescripcionArticulo->text(), "Art A");
        EXPECT_TRUE(w->Datos().Ok) << qPrintable(w->Datos().Error);
        EXPECT_EQ(w->Datos().NumOperacionesTotales, 2);
        // Guards the access to row 1 on the next line. That row is expected to be the heading of
        // order 10's block.
        ASSERT_GT(w->Datos().Filas.size(), 1);
        EXPECT_TRUE(w->Datos().Filas[1].Descripcion.startsWith("OF: 10 del ")) << qPrintable(w->Datos().Filas[1].Descripcion);
        // The grid has to show exactly the rows that were built, which proves that the data
        // reached the screen and was not only computed.
        EXPECT_EQ(w->DBGrid1->model()->rowCount(), w->Datos().Filas.size());
    }
    // Returns the first enquiry found, or null. It can be relied on only while one is open at a
    // time, which TearDown ensures from one test to the next.
    static TfPRODOFAR* Abierta()
    {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TfPRODOFAR*>(v))
                return w;
        return nullptr;
    }
    std::unique_ptr<TMDAlmacen> almacen;
    std::unique_ptr<TMDProduccion> produccion;
    QString usuario;
};

TEST_P(AperturaOperacionesCurso, TheSalesOrderByArticleOpensTheEnquiryOnItsArticle)
{
    auto pedidos = std::make_unique<TfPEDIPEDA>();
    pedidos->show();
    // Lets the events pending after show run, so that the window has finished coming up before its
    // edit is read.
    QApplication::processEvents();
    // Stops the test if the starting point is wrong: the enquiry takes its article from this edit,
    // and the later check for A would blame the wrong window.
    ASSERT_EQ(pedidos->EditCodigoArticulo->text(), "A");
    // The menu item's handler is called directly, so no menu has to be opened or clicked.
    pedidos->OperacionesenCursoporArtculo1Click();
    EsperarAbiertaEnA();
}

TEST_P(AperturaOperacionesCurso, TheArticleMasterOpensTheEnquiryOnItsArticle)
{
    // Further tables for the article master, beyond those SetUp creates for the sales order
    // window.
    for (const char* t : {"NALMACEN", "EQVARTIC", "SPECTECD", "BLOBTAB", "CONTACTO", "DOCUTRON", "INVENT", "LINVENT",
                          "PROVEEDR", "CUENTA", "GCNTROL"})
        Tabla(QString::fromLatin1(t));
    auto maestro = std::make_unique<TfALMAARTI>();
    maestro->show();
    QApplication::processEvents();
    // Moves the master's own table to A, as the enquiry is opened for the record it stands on.
    ASSERT_TRUE(maestro->Table1->FindKey({"A"}));
    // Checked before the choice is made, because setCurrentText does nothing on a non-editable
    // combo when the text is not in its list, and the button would then act on some other entry.
    ASSERT_TRUE(maestro->ConsultasDisponibles().contains("Operaciones en Curso por Artículo"));
    maestro->cbAccesoConsultas->setCurrentText("Operaciones en Curso por Artículo");
    maestro->pbIrAConsultaClick();
    EsperarAbiertaEnA();
}

// The trees open on the article master's article: the article combo's key set (not the first
// article the new window showed), the route's emptied (the explosion then takes the default
// one), the description shown and the tree built.
TEST_P(AperturaOperacionesCurso, TheArticleMasterOpensTheTreesOnItsArticle)
{
    for (const char* t : {"NALMACEN", "EQVARTIC", "SPECTECD", "BLOBTAB", "CONTACTO", "DOCUTRON", "INVENT", "LINVENT",
                          "PROVEEDR", "CUENTA", "GCNTROL"})
        Tabla(QString::fromLatin1(t));
    // 0X sorts before A, so a tree window that kept the first article instead of the one handed
    // over would be caught. B is the component that gives the trees a second node.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
             "('0X', 'Primero', '', 0), ('B', 'Art B', '', 0)");
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Situacion) VALUES ('A', '', 'En Vigor')");
    // A is made with 2 of B. This single row serves both directions: exploding A leads down to B,
    // and imploding B leads up to A.
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
             "CodigoRutaComponente, Cantidad, Tipo, NumeroOperacion) VALUES ('A', '', 10, 'B', '', 2, 'Pieza', 0)");
    // SetUp registers the enquiry and the order windows; the trees' classes are added here, before
    // the master is asked to open them.
    RegistrarMaestrosProduccion();
    auto maestro = std::make_unique<TfALMAARTI>();
    maestro->show();
    QApplication::processEvents();
    // Searches by class name through Qt's meta-object, so one helper serves both trees. A null
    // result passes through qobject_cast and is stopped by the ASSERT after it.
    const auto abierta = [](const char* clase) -> QWidget* {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (v->inherits(clase))
                return v;
        return nullptr;
    };
    ASSERT_TRUE(maestro->Table1->FindKey({"A"}));
    maestro->cbAccesoConsultas->setCurrentText("Arbol de Componentes por Explosión");
    maestro->pbIrAConsultaClick();
    // The test takes ownership of the window, since TearDown deletes only the enquiry. As a local
    // it is destroyed before TearDown releases the modules.
    std::unique_ptr<TfPRODOEXP> exp(qobject_cast<TfPRODOEXP*>(abierta("TfPRODOEXP")));
    ASSERT_TRUE(exp);
    EXPECT_EQ(exp->EditCodigoArticulo->Clave(), "A");
    EXPECT_EQ(exp->EditDescripcion->text(), "Art A");
    // The route is compared with what the production module gives as the default for A, so the
    // test does not repeat the rule for choosing it.
    EXPECT_EQ(exp->EditCodigoRuta->Clave(), produccion->CodigoRutaPorDefecto("A"));
    EXPECT_EQ(exp->Arbol().Count(), 2);
    // Items are numbered from 1: the first is the article itself and the second its component.
    EXPECT_EQ(exp->Item(1)->Articulo, "A");
    EXPECT_EQ(exp->Item(2)->Articulo, "B");

    // The same master window is moved to B and used again while the explosion is still open, so
    // the second tree must take the current record and not the earlier article.
    ASSERT_TRUE(maestro->Table1->FindKey({"B"}));
    maestro->cbAccesoConsultas->setCurrentText("Arbol de Componentes por Implosión");
    maestro->pbIrAConsultaClick();
    std::unique_ptr<TfPRODOIMP> imp(qobject_cast<TfPRODOIMP*>(abierta("TfPRODOIMP")));
    ASSERT_TRUE(imp);
    EXPECT_EQ(imp->EditCodigoArticulo->Clave(), "B");
    EXPECT_EQ(imp->EditDescripcion->text(), "Art B");
    // Unlike the explosion, the implosion leaves the route empty and does not fill in a default.
    EXPECT_TRUE(imp->EditCodigoRuta->text().isEmpty());
    ASSERT_EQ(imp->Arbol().Count(), 2);
    // The second node is A, the article that uses B. Only the start of the text is compared, up to
    // the blank after the code, so the rest of the node's wording may change.
    EXPECT_TRUE(imp->Arbol().Texto(2).startsWith("A ")) << qPrintable(imp->Arbol().Texto(2));
}

} // namespace

// Stands outside the unnamed namespace, whose names can still be used in the rest of the same
// source file. Without it googletest would not run these TEST_P cases.
INSTANTIATE_FOR_ENGINES(AperturaOperacionesCurso);
