/*
 * Tests what a window receives when it is configured: number formats chosen by field name, the
 * rights of the active user, hidden controls, menus and standard event handlers. The first group
 * works on the shared templates of TModuloDatos and needs no database. The second sets up the
 * users and the active code, builds a window, and then passes it to AbrirTablasForm or
 * ConfigurarForm. Names, menus and handlers that a test depends on are put in place before that
 * call, because the configuration acts on what it finds in the window at that moment.
 */
#include "core/shell/framework/ConfiguracionForm.h"

#include "VentanaTestSupport.h"
#include "core/shell/framework/ManejadoresEstandar.h"

#include <QTest>

namespace
{

// ---- number templates (no database) --------------------------------------------------------

class PlantillasNumericas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The templates are static members shared by the whole program, so they are saved here and
        // put back in TearDown. Without that, later tests would see P1 to P5.
        m_std = TModuloDatos::PlantillaNumericaStd;
        for (int n = 1; n <= 5; ++n) {
            m_plantillas[n] = TModuloDatos::PlantillasNumericas[n];
            m_palabras[n] = TModuloDatos::CamposPlantillaNumerica[n];
            // A template that is just its own number makes the result name the choice, and empty
            // word lists leave only the words set below.
            TModuloDatos::PlantillasNumericas[n] = QString("P%1").arg(n);
            TModuloDatos::CamposPlantillaNumerica[n].clear();
        }
        TModuloDatos::PlantillaNumericaStd = "STD";
        // Only lists 4 and 5 get words. Names with Precio, Importe or Total reach P2 and P3 while
        // lists 2 and 3 are empty, so those words do not come from the lists.
        TModuloDatos::CamposPlantillaNumerica[4] = {"Peso", "Kilos"};
        TModuloDatos::CamposPlantillaNumerica[5] = {"Unitario"};
    }
    void TearDown() override
    {
        TModuloDatos::PlantillaNumericaStd = m_std;
        for (int n = 1; n <= 5; ++n) {
            TModuloDatos::PlantillasNumericas[n] = m_plantillas[n];
            TModuloDatos::CamposPlantillaNumerica[n] = m_palabras[n];
        }
    }
    QString m_std;
    // Indexed from 1 to 5 like the originals; element 0 stays unused.
    QString m_plantillas[6];
    QStringList m_palabras[6];
};

TEST_F(PlantillasNumericas, NameChoosesTheTemplate)
{
    // The names that match twice fix the order. PrecioUnitario also holds Unitario from list 5 but
    // gives P2, while TotalPeso gives P4 because Peso, from list 4, goes before Total. The name
    // importebruto shows that case does not matter.
    const struct {
        const char* nombre;
        const char* plantilla;
    } casos[] = {
        {"PrecioUnitario", "P2"}, // "Precio" before any word list
        {"ImporteTotal", "P3"},   {"importebruto", "P3"}, {"TotalPeso", "P4"}, // a word first
        {"TotalLinea", "P3"},     {"KilosNetos", "P4"},  {"CosteUnitario", "P5"},
        {"Cantidad", "STD"},      {"", "STD"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReasignaPlantilla(c.nombre), c.plantilla) << c.nombre;
}

TEST_F(PlantillasNumericas, OnlyTheStandardDisplayFormatIsReplaced)
{
    // Plain objects with dynamic properties are enough, since the function is given a QObject and
    // the fields are read by property name: FieldName with DisplayFormat, or DataField with Mask.
    QObject precio, otro, sinFormato, mascara;
    precio.setProperty("FieldName", "PrecioUnitario");
    precio.setProperty("DisplayFormat", "#,###.##");
    otro.setProperty("FieldName", "PrecioUnitario");
    otro.setProperty("DisplayFormat", "0.000");
    sinFormato.setProperty("FieldName", "PrecioUnitario");
    mascara.setProperty("DataField", "ImporteTotal");
    mascara.setProperty("Mask", "#,###.##");
    for (QObject* o : {&precio, &otro, &sinFormato, &mascara})
        ReasignaPlantillaComponente(o);
    EXPECT_EQ(precio.property("DisplayFormat").toString(), "P2");
    EXPECT_EQ(otro.property("DisplayFormat").toString(), "0.000");
    // An object without the property must not be given one; property() answers an invalid value
    // when there is none.
    EXPECT_FALSE(sinFormato.property("DisplayFormat").isValid());
    EXPECT_EQ(mascara.property("Mask").toString(), "P3");
}

// ---- a configured window over the databases --------------------------------------------------

class ConfiguracionVentana : public TVentanaPrueba
{
protected:
    // Kept apart from AbrirVentana so that a test can store settings for the user before the
    // window is opened and reads them.
    void Preparar(const TUsuario& usuario)
    {
        Usuarios({usuario});
        CodigoUsuarioActivo = usuario.codigo;
        Filas({"A1", "A2"});
    }

    void AbrirVentana(const QString& caption = "Documentos")
    {
        CrearVentana(caption);
        // Connected before the tables are opened, because a refused user's window closes during
        // that call and the count would miss it.
        QObject::connect(ventana, &TForm::Cerrado, [this] { ++cierres; });
        marco->AbrirTablasForm(ventana);
    }

    void Abrir(const TUsuario& usuario, const QString& caption = "Documentos")
    {
        Preparar(usuario);
        AbrirVentana(caption);
    }

    // The window's menus: the record menu "Ficha1" with two entries and a grid popup with the
    // filter entries.
    void CrearMenus(QWidget* form)
    {
        auto* panel = new TPanel(form);
        panel->setObjectName("PanelControl");
        auto* navegador = new TPanel(panel);
        navegador->setObjectName("PanelNavegador");
        auto* menu = new TMainMenu(form);
        menu->setObjectName("MainMenu1");
        ficha = new TMenuItem(form, "&Ficha");
        ficha->SetName("Ficha1");
        menu->Items()->Add(ficha);
        for (const char* nombre : {"Agregar", "Eliminar1"}) {
            auto* e = new TMenuItem(form, nombre);
            e->SetName(nombre);
            // The lambda copies nombre, a pointer to a string literal, so it stays valid after the
            // loop has ended.
            e->OnClick = [this, nombre](QObject*) { pulsadas << nombre; };
            ficha->Add(e);
        }
        auto* popup = new TPopupMenu(form);
        popup->setObjectName("PopupMenuGrid");
        for (const char* nombre : {"FiltrarRegistrosporValorIgualA", "FiltrarRegistrosporValorDesde"}) {
            auto* e = new TMenuItem(form, nombre);
            e->SetName(nombre);
            popup->Items()->Add(e);
        }
        // Only the caption changes. The entry keeps its name, and the "contains" entry is later
        // expected just before it.
        popup->Items()->Items(0)->SetCaption("Filtrar por valor igual a...");
    }

    // Closings announced by the window, counted once the test has connected to Cerrado.
    int cierres = 0;
    TMenuItem* ficha = nullptr;
    QStringList pulsadas;
};

TEST_P(ConfiguracionVentana, ReadOnlyUserBrowsesButCannotChangeAnyTable)
{
    // The window's caption in the sixth argument makes it read-only for this user. The same
    // caption as the fifth argument, in the next test, refuses the window altogether.
    Abrir(TUsuario("U1", "Normal", {}, {}, {}, "Documentos"));
    ASSERT_TRUE(tabla->Active());
    EXPECT_EQ(cierres, 0);
    EXPECT_TRUE(tabla->ReadOnly());
    tabla->Next();
    EXPECT_EQ(tabla->FieldByName("Codigo")->AsString(), "A2");

    // Typing into the data edit and pressing the add button change nothing.
    ventana->show();
    edicion->setFocus();
    QTest::keyClicks(edicion, "XYZ");
    EXPECT_EQ(tabla->State(), dsBrowse);
    QTest::mouseClick(agregar, Qt::LeftButton);
    EXPECT_EQ(tabla->State(), dsBrowse);
    EXPECT_FALSE(errores.isEmpty());
    // Editing from code is refused as well, not only through the controls.
    EXPECT_THROW(tabla->Edit(), std::exception);
    // Read from the database itself, on the row the cursor had moved to, so a write that the
    // table's state did not show would still be noticed.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM DOCUM").toInt(), 2);
    EXPECT_EQ(Valor("SELECT Nombre FROM DOCUM WHERE Codigo = 'A2'").toString(), "Nombre A2");
}

TEST_P(ConfiguracionVentana, RefusedUserHasTheWindowClosedSilently)
{
    Abrir(TUsuario("U1", "Normal", {}, {}, "Documentos"));
    EXPECT_EQ(cierres, 1);
    EXPECT_TRUE(tabla->ReadOnly());
    EXPECT_TRUE(sink.Shown().isEmpty());
    // The window is deleted later, through the event queue, and no event loop runs here, so the
    // pending deletions are delivered by hand. Only then does the guarded pointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());
}

TEST_P(ConfiguracionVentana, FullRightsGetTheStandardHandlersOnEmptyEventsOnly)
{
    bool propio = false;
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    CrearVentana();
    QObject::connect(ventana, &TForm::Cerrado, [this] { ++cierres; });
    // Set before opening, so the configuration finds this event taken and must leave it alone.
    tabla->DataSet()->BeforeDelete = [&](TDataSet*) { propio = true; };
    marco->AbrirTablasForm(ventana);
    EXPECT_EQ(cierres, 0);
    EXPECT_FALSE(tabla->ReadOnly());
    EXPECT_EQ(tabla->TableName(), "dbo.DOCUM");
    TDataSet* ds = tabla->DataSet();
    EXPECT_TRUE(ds->BeforePost && ds->AfterPost);
    EXPECT_TRUE(ventana->OnCloseQuery && ventana->OnKeyUp && ventana->OnResize);
    Filas({"B1"});
    // The row was written after the table was opened. The table must read again to have it before
    // Delete can fire BeforeDelete.
    tabla->Refresh();
    tabla->Delete();
    EXPECT_TRUE(propio);
}

TEST_P(ConfiguracionVentana, ControlPanelGetsItsContextMenuAndFilterEntry)
{
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    CrearVentana();
    CrearMenus(ventana);
    marco->AbrirTablasForm(ventana);

    // Two entries of its own plus two added at the top: the user fields entry and a separator.
    ASSERT_EQ(ficha->Count(), 4);
    EXPECT_EQ(ficha->Items(0)->Caption(), "Campos de Usuario");
    EXPECT_EQ(ficha->Items(0)->ShortCut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(ficha->Items(1)->Caption(), "-");
    auto* popup = ventana->findChild<TPopupMenu*>("PopupMainMenu1");
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Items()->Count(), 4);
    EXPECT_EQ(popup->Items()->Items(3)->Caption(), "Eliminar1");
    // The context menu's entry must run the handler of the menu entry it repeats, which notes its
    // name in pulsadas.
    popup->Items()->Items(3)->Click();
    EXPECT_EQ(pulsadas, QStringList({"Eliminar1"}));
    EXPECT_NE(ventana->findChild<QObject*>("pbContextMenuPanelControl"), nullptr);
    EXPECT_EQ(ventana->findChild<TPanel*>("PanelNavegador")->BevelOuter(), bvNone);

    // The "contains" entry goes just before the entry of the same caption.
    auto* grid = ventana->findChild<TPopupMenu*>("PopupMenuGrid");
    ASSERT_EQ(grid->Items()->Count(), 3);
    TMenuItem* contiene = grid->Items()->Items(0);
    EXPECT_EQ(contiene->Name(), "FiltrarRegistrosporContieneA");
    EXPECT_EQ(contiene->Caption(), "Filtrar Registros por Valor Contiene a...");
    EXPECT_EQ(contiene->ShortCut(), QKeySequence(Qt::CTRL | Qt::Key_N));

    // Closing frees what the configuration added.
    bool puede = true;
    // The added objects are looked for straight after the call, so they must be gone at once and
    // not wait for the event loop.
    FormCloseQueryStandard(ventana, puede);
    EXPECT_TRUE(puede);
    EXPECT_EQ(ventana->findChild<QObject*>("PopupMainMenu1"), nullptr);
    EXPECT_EQ(ventana->findChild<QObject*>("pbContextMenuPanelControl"), nullptr);
}

TEST_P(ConfiguracionVentana, UserMaintenanceWindowGetsNoUserFieldsEntry)
{
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    CrearVentana();
    // The name decides the case, so it must be set before the tables are opened. The context menu
    // is still made, with just the two original entries.
    ventana->setObjectName("fGENEUSER");
    CrearMenus(ventana);
    marco->AbrirTablasForm(ventana);
    EXPECT_EQ(ficha->Count(), 2);
    EXPECT_EQ(ventana->findChild<TPopupMenu*>("PopupMainMenu1")->Items()->Count(), 2);
}

TEST_P(ConfiguracionVentana, HiddenControlsAndColumnsOutsideAdministratorMode)
{
    ConfiguracionInicio().ModoControlesNoVisiblesActivado = "SI";
    Preparar(TUsuario("U1"));
    // Names are separated by commas and written as form.control, or form.grid.column for a column.
    modulo->GrabarConfiguracionUsuario(
        "U1", "ControlesNoVisibles", "fPRUEBAS.pbEliminar,fPRUEBAS.DBGrid1.Table1Nombre,");
    for (const char* administrador : {"NO", "SI"}) {
        SCOPED_TRACE(administrador);
        ConfiguracionInicio().ModoAdministradorActivado = administrador;
        // Each pass needs a window configured from scratch. Where there is none yet, the pointer
        // is null and delete does nothing.
        delete ventana.data();
        // The list belongs to marco, which outlives the window, so names from the pass before
        // would remain in it.
        marco->ListaControlesNoVisibles.clear();
        AbrirVentana();
        const bool oculto = QString(administrador) == "NO";
        EXPECT_EQ(eliminar->isHidden(), oculto);
        EXPECT_FALSE(agregar->isHidden());
        if (oculto) {
            // The comparison depends on order, and the expected order is not that of the stored
            // text.
            EXPECT_EQ(marco->ListaControlesNoVisibles,
                      QStringList({"fPRUEBAS.DBGrid1.Table1Nombre", "fPRUEBAS.pbEliminar"}));
        }
    }
}

TEST_P(ConfiguracionVentana, AdministratorHintsNameTheControls)
{
    ConfiguracionInicio().ModoAdministradorActivado = "SI";
    Abrir(TUsuario("U1"));
    EXPECT_EQ(eliminar->toolTip(), "fPRUEBAS.pbEliminar");
    EXPECT_EQ(edicion->toolTip(), "fPRUEBAS.DBEditNombre");
}

TEST_P(ConfiguracionVentana, PreviewEntryFollowsTheSetting)
{
    Preparar(TUsuario("U1"));
    for (const char* valor : {"SI", "NO"}) {
        ConfiguracionInicio().VisualizacionPreviaActivada = valor;
        CrearVentana();
        auto* previa = new TMenuItem(ventana, "Visualización previa");
        previa->SetName("VisualizacionPrevia");
        marco->ConfigurarForm(ventana);
        EXPECT_EQ(previa->Checked(), QString(valor) == "SI");
        // The menu entry belongs to the window and goes with it, so previa must not be used after
        // this.
        delete ventana.data();
    }
}

TEST_P(ConfiguracionVentana, PlainEditsWithoutTheirOwnDoubleClickGetTheLookUp)
{
    Preparar(TUsuario("U1"));
    CrearVentana();
    auto* libre = new TEdit(ventana);
    libre->setObjectName("EditCodigo");
    auto* propia = new TEdit(ventana);
    propia->setObjectName("EditPropio");
    int propios = 0;
    propia->OnDblClick = [&propios](QObject*) { ++propios; };
    marco->ConfigurarForm(ventana);
    ASSERT_TRUE(libre->OnDblClick);
    ASSERT_TRUE(propia->OnDblClick);
    propia->OnDblClick(propia);
    EXPECT_EQ(propios, 1);
    // The handler holds a reference to the local propios, so the window goes before that variable
    // does.
    delete ventana.data();
}

TEST_P(ConfiguracionVentana, AdministratorListIsAppendedToTheUsersGiven)
{
    ConfiguracionInicio().ModoAdministradorActivado = "SI";
    Usuarios({TUsuario("U1"), TUsuario("U2"), TUsuario("U3")});
    // Stored without a final comma, which has to be added before the new names: "fA.x" becomes
    // "fA.x,fB.y,fB.z,". U2 starts with no list and gets only the new names.
    modulo->GrabarConfiguracionUsuario("U1", "ControlesNoVisibles", "fA.x");
    marco->ListaControlesNoVisibles = {"fB.y", "fB.z"};
    // No list shown; the codes up to the first empty one.
    sink.Script({"NO", "U1,U2,,U3"});
    GrabarListaControlesNoVisibles(*marco);
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("U1", "ControlesNoVisibles"), "fA.x,fB.y,fB.z,");
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("U2", "ControlesNoVisibles"), "fB.y,fB.z,");
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("U3", "ControlesNoVisibles"), "");
}

INSTANTIATE_FOR_ENGINES(ConfiguracionVentana);

} // namespace
