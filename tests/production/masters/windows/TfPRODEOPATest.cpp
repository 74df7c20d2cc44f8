// The supplier-operation master driven as a real widget on both engines: opened by class name on
// a company without its tables, the key checks on leaving its edits, a new range, the deletion
// with the ranges, the price copied into the routing at a post, the percentage tool over the
// filtered specifications, and the supplier-quote window's way in installed by the registration.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "production/masters/EspecificacionesOperacion.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODEOPA.h"
#include "purchasing/orders/EspecificacionesOfertaP.h"
#include "support/DefinicionesPrueba.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEBUSG.h"
#include "core/dialogs/CopiaBusqueda.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"

#include <QApplication>

#include <stdexcept>
#include <utility>

namespace
{

// Compares the whole text exactly, and looks through everything the sink still holds. Tests
// therefore call sink.Clear() just before the step they judge, so that a message from an earlier
// step can't satisfy the check.
bool AvisoDado(const THeadlessMessageSink& sink, const QString& texto)
{
    for (const auto& e : sink.Shown())
        if (e.text == texto)
            return true;
    return false;
}

// Derives from the plain data module fixture and adds nothing, because its test needs a company in
// which PROVOPE and PROVOPER haven't been prepared. The richer fixture further down inserts rows
// into its tables before any window opens.
class VentanaEspecificacionesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaEspecificacionesEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    // Set before the window is created, since opening it is what must bring the two tables into
    // being, as the TableExists checks at the end require.
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarMaestrosProduccion();
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODEOPA", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Maestro de Especificaciones Proveedor-Operación");
    // Any message at all during the opening counts as a failure. Reporting kind and text puts the
    // warning itself in the test log instead of a bare count.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    for (const char* t : {"PROVOPE", "PROVOPER"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(QString::fromLatin1(t))) << t;
    // The way in is a callable that may be unset, so it is tested as a bool. Only its presence
    // matters here; a later test calls it.
    EXPECT_TRUE(bool(TEspecificacionesOfertaP::EspecificacionOperacion()));
}

// Supplies articles P and S, each with external operation 1 on a routing whose code is empty. The
// window isn't opened in SetUp: a test first inserts the PROVOPE and PROVOPER rows it wants and
// then calls Abrir, so the window finds them from the start.
class VentanaEspecificaciones : public RutaProduccionTest
{
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, not from this
    // one. The guard stops here in that case, before the data module and the tables are used.
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // ModuloDatos is a global that only borrows the fixture's module, so TearDown must set it
        // back to null before the fixture goes.
        ModuloDatos = modulo.get();
        for (const char* a : {"P", "S"})
            Articulo(QString::fromLatin1(a));
        Ejecutar("UPDATE ARTICULO SET CodigoEAN = '8412345678905' WHERE Codigo = 'P'");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos')");
        Ruta("P", "");
        Ruta("S", "");
        // The process code '7' is the code of the supplier inserted above. The two operations
        // differ in their purchase factor: 2 for P, so a price copied into its routing is doubled,
        // and 0 for S, which stands for the case without conversion, where the price passes
        // unchanged. Both start at price 5, so a routing that wasn't touched can be recognised.
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, "
                 "FactorConversionCompra, Precio) VALUES ('P', '', 1, 'Externa', '7', 2, 5), "
                 "('S', '', 1, 'Externa', '7', 0, 5)");
        RegistrarMaestrosProduccion();
    }
    // The order matters: the window is destroyed while the data module and the database are still
    // there, then the global pointer is cleared, and the base takes down the rest last.
    void TearDown() override
    {
        w.reset();
        ModuloDatos = nullptr;
        RutaProduccionTest::TearDown();
    }
    // Creates the window and replaces its article look-up before show(), so nothing done while
    // showing uses the other one. The lambda captures the fixture, so the window mustn't outlive
    // it; w.reset() in TearDown sees to that.
    void Abrir()
    {
        w = std::make_unique<TfPRODEOPA>();
        // The program's stock module answers the article look-up; here the fixture's does.
        w->Especificaciones().ExisteArticulo = [this](const QString& t, QString& c) {
            return almacen->ExisteCodigoArticulo(t, c);
        };
        w->show();
        QApplication::processEvents();
    }
    // Stands for typing a value in a key edit and leaving it. The value goes straight into the
    // edit's field, so Table1 must already be inserting or editing; SalirClave then runs the check
    // and answers false when the key is refused. The check may also rewrite the field, as it does
    // with an EAN code.
    bool Salir(TDBEdit* e, const QVariant& valor)
    {
        w->Table1->FieldByName(e->DataField())->SetValue(valor);
        return w->SalirClave(e);
    }
    std::unique_ptr<TfPRODEOPA> w;
};

// The specification of S is stored beforehand so that the second half has an existing key to
// collide with, while P goes through the whole path from an empty record to the routing's price.
TEST_P(VentanaEspecificaciones, NewSpecificationThroughItsKeyAndAPost)
{
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'S', '', 1, 3)");
    Abrir();
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // The keys are left in the order supplier, article, routing, operation, because a later one is
    // checked against those before it: the routing, for instance, is looked up for the article
    // already in the record.
    EXPECT_TRUE(Salir(w->EditCodigoProveedor, 7));
    // The EAN code becomes the article's own.
    EXPECT_TRUE(Salir(w->EditCodigoArticulo, "8412345678905"));
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "P");
    sink.Clear();
    // A refused routing doesn't end the insertion, so the next line can correct it. The empty code
    // is then accepted because it is a real routing code here: SetUp made P's routing with it.
    EXPECT_FALSE(Salir(w->EditCodigoRuta, "R9"));
    EXPECT_TRUE(AvisoDado(sink, "No existe la Ruta para este Artículo"));
    EXPECT_TRUE(Salir(w->EditCodigoRuta, ""));
    EXPECT_TRUE(Salir(w->EditNumeroOperacion, 1));
    w->Table1->FieldByName("Precio")->SetValue(10);
    w->pbConformeClick();
    // Read back with SQL rather than from Table1, so the test sees what was stored and not the
    // window's own record.
    EXPECT_EQ(Leer("SELECT Precio FROM PROVOPE WHERE CodigoArticulo = 'P'").toDouble(), 10);
    // Bought from the supplier with factor 2: the routing takes twice the price.
    EXPECT_EQ(Leer("SELECT Precio FROM OPERCION WHERE CodigoArticulo = 'P'").toDouble(), 20);
    // The same four values again are refused.
    if (w->Estado() != TEstadoMaestro::Insercion)
        w->AgregarClick();
    // The next one starts with the supplier just saved.
    EXPECT_EQ(w->Table1->FieldByName("CodigoProveedor")->AsInteger(), 7);
    // Each of these three keys is accepted although it already occurs in the table; only the full
    // set of four must be unique. They must be asserted one by one, since the operation number
    // below is compared together with them.
    for (auto [e, v] : {std::pair{w->EditCodigoProveedor, QVariant(7)}, std::pair{w->EditCodigoArticulo, QVariant("S")},
                        std::pair{w->EditCodigoRuta, QVariant("")}})
        ASSERT_TRUE(Salir(e, v));
    sink.Clear();
    // Operation 1 completes the key 7, S, empty routing, 1, which is the row inserted at the
    // start. The duplicate is noticed on leaving the edit, with no post needed.
    EXPECT_FALSE(Salir(w->EditNumeroOperacion, 1));
    EXPECT_TRUE(AvisoDado(sink, "¡ Ya existe el registro !"));
    // Gives up the refused insertion, so the window isn't destroyed with a record half entered.
    w->pbCancelarClick();
}

TEST_P(VentanaEspecificaciones, RangesFollowTheirSpecification)
{
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'P', '', 1, 3)");
    Ejecutar("INSERT INTO PROVOPER (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Linea) VALUES "
             "(7, 'P', '', 1, 2)");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({7, "P", "", 1}));
    w->EspecificacionRango->Append();
    EXPECT_EQ(w->EspecificacionRango->FieldByName("Linea")->AsInteger(), 3);
    // A new range comes with its upper limits already filled in, a far date and a large quantity,
    // so it can be posted below without anything being typed.
    EXPECT_EQ(w->EspecificacionRango->FieldByName("HastaFecha")->AsDateTime().date(), QDate(9940, 12, 31));
    EXPECT_EQ(w->EspecificacionRango->FieldByName("HastaCantidad")->AsFloat(), 999999999);
    // Written from the grid, with the specification held meanwhile.
    EXPECT_EQ(w->Table1->State(), dsEdit);
    // The range is posted first, while the specification is still in edit; confirming then ends
    // that edit and brings the window back to Consulta.
    w->EspecificacionRango->Post();
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Cuenta("PROVOPER"), 2);
    // The answer must be queued before the click, because the deletion asks for confirmation while
    // it runs.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Cuenta("PROVOPE"), 0);
    // Both ranges, the one stored by SQL and the one added in the window, must go with their
    // specification; otherwise rows would remain whose key no longer exists in PROVOPE.
    EXPECT_EQ(Cuenta("PROVOPER"), 0);
}

// Both specifications start at the same price, so the filter alone decides the result. P goes from
// 1.005 to 1.1055 with 10 per cent, which rounds to 1.11 at two decimals; S must keep its three
// decimals.
TEST_P(VentanaEspecificaciones, PercentageOverTheFilteredSpecifications)
{
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'P', '', 1, 1.005), (7, 'S', '', 1, 1.005)");
    Abrir();
    // The filter text has no effect until Filtered is turned on, so both calls are needed.
    w->Table1->SetFilter("CodigoArticulo = 'P'");
    w->Table1->SetFiltered(true);
    // The answers are taken in order: the confirmation, the percentage and the number of decimals.
    sink.Script({"SI", "10", "2"});
    w->IncrementoPorcentualPrecioClick();
    EXPECT_EQ(Leer("SELECT Precio FROM PROVOPE WHERE CodigoArticulo = 'P'").toDouble(), 1.11);
    EXPECT_EQ(Leer("SELECT Precio FROM PROVOPE WHERE CodigoArticulo = 'S'").toDouble(), 1.005);
    // The routing takes the rounded price: 1.11 times factor 2 is 2.22. The routing of S stays at
    // 5 because its specification wasn't part of the run.
    EXPECT_EQ(Leer("SELECT Precio FROM OPERCION WHERE CodigoArticulo = 'P'").toDouble(), 2.22);
    EXPECT_EQ(Leer("SELECT Precio FROM OPERCION WHERE CodigoArticulo = 'S'").toDouble(), 5);
}

// Abrir isn't called here, so w stays null: the way in opens a window of its own from the
// proposal, and the test has to find it, confirm it and delete it.
TEST_P(VentanaEspecificaciones, TheSupplierQuoteWayIn)
{
    TPropuestaEspecificacionOfP p;
    p.Tipo = TPropuestaEspecificacionOfP::Operacion;
    p.CodigoProveedor = 7;
    p.CodigoArticulo = "P";
    p.NumeroOperacion = 1;
    p.Precio = 4;
    // The two ranges join without a gap, up to 99 at price 4 and from 100 at 3.5. Both must arrive
    // in PROVOPER when the specification is confirmed.
    p.Rangos = {{1, 0, 99, 4, 0, 0, 0}, {2, 100, 999999999, 3.5, 0, 0, 0}};
    sink.Clear();
    // The first pair of parentheses fetches the installed callable and the second calls it with
    // the proposal.
    TEspecificacionesOfertaP::EspecificacionOperacion()(p);
    EXPECT_TRUE(AvisoDado(sink, "No existe el registro en el Maestro de Especificaciones Proveedor-Operación. Pulse "
                                "aceptar para darlo de alta."));
    // The call gives no window back, so it is searched for by type among the top-level widgets.
    // That is unambiguous because this test opens no other TfPRODEOPA.
    TfPRODEOPA* v = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TfPRODEOPA*>(t))
            v = e;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Estado(), TEstadoMaestro::Insercion);
    // The proposal only fills in a new record on screen. Nothing is stored until the user
    // confirms, which the next click does for the specification and its ranges together.
    EXPECT_EQ(Cuenta("PROVOPE"), 0);
    v->pbConformeClick();
    EXPECT_EQ(Leer("SELECT Precio FROM PROVOPE").toDouble(), 4);
    EXPECT_EQ(Cuenta("PROVOPER"), 2);
    // Confirming may leave the window in another insertion, so this cancels whatever is pending
    // before the window is deleted.
    if (v->Estado() != TEstadoMaestro::Consulta)
        v->pbCancelarClick();
    // TearDown only resets w, so this window must be deleted here, while the data module still
    // exists.
    delete v;
}


// Each of the four names comes from a different table: PROVEEDR, ARTICULO, RUTA and OPERCION. The
// descriptions are given before Abrir so that the window finds them when it reaches the
// specification.
TEST_P(VentanaEspecificaciones, NamesBesideTheKeysAndKeysTypedOnlyWhenNew)
{
    Ejecutar("UPDATE ARTICULO SET Descripcion = 'Pieza' WHERE Codigo = 'P'");
    Ejecutar("UPDATE RUTA SET Descripcion = 'Ruta estándar' WHERE CodigoArticulo = 'P'");
    Ejecutar("UPDATE OPERCION SET Descripcion = 'Cincado' WHERE CodigoArticulo = 'P'");
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'P', '', 1, 3)");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({7, "P", "", 1}));
    const struct
    {
        const char *edit, *texto;
    } nombres[] = {{"EditNombreTercero", "Tratamientos"},
                   {"EditDescripcionArticulo", "Pieza"},
                   {"EditDescripcionRuta", "Ruta estándar"},
                   {"EditDescripcionOperacion", "Cincado"}};
    for (const auto& n : nombres) {
        // The edits are found by object name, so renaming one in the window fails here. The
        // pointer is asserted before use and the message says which edit is missing.
        auto* e = w->findChild<TDBEdit*>(n.edit);
        ASSERT_TRUE(e) << n.edit;
        // The expected texts are UTF-8 literals; fromUtf8 keeps the accent of "Ruta estándar"
        // intact in the comparison.
        EXPECT_EQ(e->text(), QString::fromUtf8(n.texto)) << n.edit;
        EXPECT_TRUE(e->ReadOnly()) << n.edit;
    }
    ASSERT_EQ(w->EditsClave.size(), 4);
    // While browsing, the key is locked: the ranges in PROVOPER carry the same four values, so a
    // key changed here would no longer match them.
    for (TDBEdit* e : w->EditsClave)
        EXPECT_TRUE(e->ReadOnly()) << qPrintable(e->objectName());
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    for (TDBEdit* e : w->EditsClave)
        EXPECT_FALSE(e->ReadOnly()) << qPrintable(e->objectName());
    // The names stay locked even in an insertion, because they are looked up from the keys and
    // aren't columns the user fills in.
    for (TDBEdit* e : w->EditsNombre)
        EXPECT_TRUE(e->ReadOnly()) << qPrintable(e->objectName());
    w->pbCancelarClick();
}

TEST_P(VentanaEspecificaciones, DoubleClickSearchesTheKeyOnlyOfANewSpecification)
{
    // With the classic search turned off the look-up opens TfGENEBUSG, the class the two handlers
    // below wait for.
    ConfiguracionInicio().BusquedaClasicaActivada = "NO";
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'P', '', 1, 3)");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({7, "P", "", 1}));
    // Browsing: no search opens, the key stays.
    bool abierta = false;
    // Armed before the double click, because a search that did open would hold the test until it
    // was closed. The handler records it and cancels, so the test fails instead of hanging.
    QPointer<QTimer> cancelar = AlMostrar<TfGENEBUSG>([&abierta](TfGENEBUSG* f) {
        abierta = true;
        f->pbCancelar->click();
    });
    // The handler is called directly with the edit as its sender, which spares the test from
    // synthesising mouse events.
    w->EditNumeroOperacion->OnDblClick(w->EditNumeroOperacion);
    EXPECT_FALSE(abierta);
    // No search came, so the timer is still waiting. Left alive, it would catch the search opened
    // below and cancel it.
    delete cancelar.data();
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "P");
    // A new one: the operation's search fills article, routing and operation number.
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // Runs inside the search: it loads the rows, moves to the one whose first field is "S" and
    // accepts. The loop breaks with the cursor on that row, since accepting takes the current one.
    AlMostrar<TfGENEBUSG>([](TfGENEBUSG* f) {
        f->pbBuscar->click();
        for (f->ClientDataSet1->First(); !f->ClientDataSet1->Eof(); f->ClientDataSet1->Next())
            if (f->ClientDataSet1->Fields(0)->AsString() == "S")
                break;
        f->pbAceptar->click();
    });
    w->EditNumeroOperacion->OnDblClick(w->EditNumeroOperacion);
    // Joining the three fields with bars lets one comparison cover them and keeps an empty value
    // visible: "S||1" is article S, the empty routing and operation 1.
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString() + "|" +
                  w->Table1->FieldByName("CodigoRuta")->AsString() + "|" +
                  w->Table1->FieldByName("NumeroOperacion")->AsString(),
              "S||1");
    w->pbCancelarClick();
    // The registry keeps hold of the search windows, so they are deleted to let the next test
    // start without them. Deleting a null pointer does nothing, so a class without an instance
    // needs no check.
    for (const char* clase : {"TfGENEBUSG", "TfGENEBUSQ"})
        delete TRegistroClases::Instance().Instancia(clase).data();
}

TEST_P(VentanaEspecificaciones, LeavingTheRangeGridPostsTheRange)
{
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'P', '', 1, 3), (7, 'S', '', 1, 4)");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({7, "P", "", 1}));
    w->EspecificacionRango->Append();
    w->EspecificacionRango->FieldByName("Precio")->SetValue(2.5);
    w->DBGrid1->OnExit(w->DBGrid1);
    EXPECT_EQ(w->EspecificacionRango->State(), dsBrowse);
    EXPECT_EQ(Leer("SELECT Precio FROM PROVOPER WHERE CodigoArticulo = 'P' AND Linea = 1").toDouble(), 2.5);
    // Appending the range had put the specification in edit, so it is confirmed before moving to
    // another one.
    w->pbConformeClick();
    // The ranges follow the specification shown.
    ASSERT_TRUE(w->Table1->FindKey({7, "S", "", 1}));
    EXPECT_TRUE(w->EspecificacionRango->IsEmpty());
}

TEST_P(VentanaEspecificaciones, MenuFiltersAndPriceToolsWithTheirProgress)
{
    Abrir();
    // The items are looked up by object name and must exist and be enabled for an ordinary user;
    // the read-only case has its own test.
    for (const char* item : {"FiltrarRegistros2", "CancelarFiltros1", "InicializarPrecio1", "AsignarPrecio1",
                             "IncrementoPorcentualPrecio1"}) {
        auto* i = w->findChild<TMenuItem*>(item);
        ASSERT_TRUE(i) << item;
        EXPECT_TRUE(i->Enabled()) << item;
    }
    // Specifications have no discounts.
    EXPECT_FALSE(w->findChild<TMenuItem*>("InicializarDescuentos1"));
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'P', '', 1, 10), (7, 'S', '', 1, 10)");
    // The rows were inserted by SQL after the window had opened, so it must refresh to see them.
    w->pbRefrescarClick();
    QString titulo;
    // The progress window exists only during the run, so its caption has to be caught from this
    // callback; after the run the instance has none. The callback holds a reference to a local
    // variable, so no mass run may follow the end of the test.
    w->PuntoControlMasivo = [&titulo](int) {
        if (TVentanaProgreso* v = TProgreso::Instance().Ventana())
            titulo = v->Caption();
    };
    sink.Script({"SI", "7"});
    w->AsignarPrecioClick();
    EXPECT_EQ(titulo, "Asignando valor al Precio de Compra");
    EXPECT_FALSE(TProgreso::Instance().Ventana());
    // Two specifications at 7 add up to 14. In the routings P takes 7 times 2 and S takes 7 as it
    // is, which makes the 21 checked below.
    EXPECT_EQ(Leer("SELECT SUM(Precio) FROM PROVOPE").toDouble(), 14);
    // The routings take the new prices: P at factor 2, S at factor 0.
    EXPECT_EQ(Leer("SELECT SUM(Precio) FROM OPERCION").toDouble(), 21);
    w->Table1->SetFilter("CodigoArticulo = 'P'");
    w->Table1->SetFiltered(true);
    w->CancelarFiltrosClick();
    EXPECT_FALSE(w->Table1->Filtered());
}

TEST_P(VentanaEspecificaciones, ARangeNeedsItsSpecificationHeldAndGoesWithItsCancel)
{
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'P', '', 1, 3)");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({7, "P", "", 1}));
    // Another workstation holds the specification: its edit is refused, so no range starts.
    w->Table1->DataSet()->BeforeEdit = [](TDataSet*) { throw std::runtime_error("registro bloqueado"); };
    sink.Clear();
    // Appending a range first puts the specification in edit, and the handler above makes that
    // fail. The append must end in an exception, or the grid would go on with a range whose
    // specification isn't held; the user sees the message about another user, not the text thrown.
    EXPECT_ANY_THROW(w->EspecificacionRango->Append());
    // Removed so that the second half of the test can hold the specification.
    w->Table1->DataSet()->BeforeEdit = nullptr;
    EXPECT_TRUE(AvisoDado(sink, "¡El registro está siendo utilizado por otro usuario!"));
    EXPECT_EQ(w->EspecificacionRango->State(), dsBrowse);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    // Held: the range is typed, and cancelling the specification drops it too.
    w->EspecificacionRango->Append();
    w->EspecificacionRango->FieldByName("Precio")->SetValue(2);
    w->pbCancelarClick();
    EXPECT_EQ(w->EspecificacionRango->State(), dsBrowse);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    // The range was typed but never posted, so cancelling leaves no row behind.
    EXPECT_EQ(Cuenta("PROVOPER"), 0);
}

TEST_P(VentanaEspecificaciones, AReadOnlyUserGetsNoPriceTool)
{
    Tabla("USUARIO");
    // The read-only right is recorded under the window's caption, so this text must match the
    // caption exactly for the restriction to apply.
    ASSERT_TRUE(General()
                    .Execute("INSERT INTO USUARIO (Codigo, Categoria, ProgramasSoloLectura) VALUES ('LECTOR', 'Normal', ?)",
                             {QStringLiteral("Maestro de Especificaciones Proveedor-Operación")})
                    .ok);
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio) VALUES "
             "(7, 'P', '', 1, 10)");
    // The active user is a global. It is changed only while the window opens and put back at once,
    // before any check. The items stay disabled afterwards, so the window settles the user's
    // rights when it opens.
    const QString usuario = std::exchange(CodigoUsuarioActivo, QStringLiteral("LECTOR"));
    Abrir();
    CodigoUsuarioActivo = usuario;
    for (const char* item : {"InicializarPrecio1", "AsignarPrecio1", "IncrementoPorcentualPrecio1"})
        EXPECT_FALSE(w->findChild<TMenuItem*>(item)->Enabled()) << item;
    EXPECT_TRUE(w->findChild<TMenuItem*>("FiltrarRegistros2")->Enabled());
    // Reached by its name all the same, the tool asks nothing and writes nothing.
    sink.Clear();
    // Answers are queued although none should be asked for: if the tool did go on, it would write
    // 3 and the price check would show it.
    sink.Script({"SI", "3"});
    w->AsignarPrecioClick();
    // Discards the unused answers, so that no later dialog takes them.
    sink.Script({});
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(Leer("SELECT Precio FROM PROVOPE").toDouble(), 10);
}

// A TEST_P suite runs nothing until it is instantiated, so each of the two fixtures needs its own
// line.
INSTANTIATE_FOR_ENGINES(VentanaEspecificacionesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaEspecificaciones);

} // namespace
