// The help menu (viewer on the help file at the identifier of XOQWIN.MAP, F1 to the right
// item), the About window from the menu, re-pointing a window's tables to another company's
// database, the restart with a private session file, the framework's company change through
// the main window, and the side menu's icons.
#include "VentanaPrincipalTestSupport.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/dialogs/TfGENEACER.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/mainwindow/ArranquePrograma.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/mainwindow/MenuLateral.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/ui/Controles.h"
#include "support/ProgramaFalso.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

// An executable script of a folder.
void Script(const QString& ruta, const QString& cuerpo)
{
    QFile f(ruta);
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The interpreter line is added here, so the body passed in must not bring its own.
    f.write(("#!/bin/sh\n" + cuerpo + "\n").toUtf8());
    // Closed before the file is made executable: the buffered text must be on disk, and Unix
    // systems can refuse to run a file that is still open for writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Fixture for the help commands. During a test PATH is the private folder m_bin alone, so a viewer
// turns up there once Visor() has written the xchm script. That script notes its arguments in a
// file, and Recibidos() hands them to the test, which shows both the file opened and the
// identifier asked for.
class AyudaMenuTest : public TVentanaPrincipalPrueba
{
protected:
    void SetUp() override
    {
        m_path = qgetenv("PATH"); // kept first: TearDown puts it back in every case
        TVentanaPrincipalPrueba::SetUp();
        // GoogleTest still calls TearDown after a skipped or failed SetUp, so leaving early here
        // is allowed, but what follows needs the base fixture's objects.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Narrowed after the base SetUp, which therefore still runs with the full PATH.
        qputenv("PATH", m_bin.Path().toUtf8());
        QFile chm(m_carpeta.File("XOQWIN.CHM"));
        ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
        chm.write("ITSF");
        // Entries have the form caption=identifier. A window captioned "Ventana de prueba" gives
        // 300, and a caption not listed falls back to the program's 100.
        m_marco->ListaAyuda = {"Tarvelo=100", "Ventana de prueba=300"};
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        TVentanaPrincipalPrueba::TearDown();
    }
    // section('\n', 1) keeps the generated text from its second line on, because Script puts its
    // own interpreter line first.
    void Visor() { Script(m_bin.File("xchm"), GuionQueAnotaArgumentos(Salida()).section('\n', 1)); }
    QString Salida() const { return m_salida.File("args.txt"); }
    // Returns the noted arguments and deletes the file, so the next call cannot take an old run of
    // the viewer for a new one.
    QStringList Recibidos()
    {
        const QStringList r = ArgumentosAnotados(Salida());
        QFile::remove(Salida());
        return r;
    }
    // On screen without its first-show log-in.
    void Mostrar()
    {
        m_ventana->OnShow = {};
        m_ventana->show();
    }
    TForm* AbrirVentana(const QString& caption)
    {
        auto* f = new TVentanaPrueba("fPRUEBA", nullptr);
        f->SetCaption(caption);
        MostrarComoHijoMDI(m_ventana->AreaMDI, f);
        // subWindowList() is in creation order by default, so last() is the window just added. It
        // is activated explicitly because AyudaDeClick depends on which window is active.
        m_ventana->AreaMDI->setActiveSubWindow(m_ventana->AreaMDI->subWindowList().last());
        // Lets the activation be delivered before the caller clicks a menu command.
        QCoreApplication::processEvents();
        return f;
    }

    QByteArray m_path;
    // m_bin is the whole PATH of the test; the argument file goes to a folder of its own, away
    // from the executables.
    TTempFolder m_bin, m_salida;
};

TEST_F(AyudaMenuTest, HelpOfTheProgramAndOfTheActiveWindow)
{
    Visor();
    Mostrar();
    // Taken from the program's own routine, so the checks compare the viewer's last argument with
    // the path the program works out.
    const QString chm = RutaArchivoAyuda();
    m_ventana->AyudadeMenu1Click();
    EXPECT_EQ(Recibidos(), QStringList({"-c", "100", chm}));
    m_ventana->IndicedeAyuda1Click();
    EXPECT_EQ(Recibidos(), QStringList({chm}));

    // This caption is in ListaAyuda, so the same viewer call now carries 300 in place of 100.
    AbrirVentana("Ventana de prueba");
    m_ventana->AyudaDeClick();
    EXPECT_EQ(Recibidos(), QStringList({"-c", "300", chm}));
    // A window the list does not name: the main program's help.
    AbrirVentana("Otra ventana");
    m_ventana->AyudaDeClick();
    EXPECT_EQ(Recibidos(), QStringList({"-c", "100", chm}));
    // Falling back to the program's help is silent; a message here would mean a viewer or file was
    // not found.
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

TEST_F(AyudaMenuTest, MissingViewerOrHelpFileIsSaid)
{
    // The help file exists and m_bin is still empty, so the missing viewer is the one possible
    // cause of the message.
    m_ventana->AyudadeMenu1Click();
    EXPECT_TRUE(Mostrado("No hay ningún visor de ayuda instalado"));
    // The causes are now reversed: the viewer is there and the help file is gone.
    Visor();
    QFile::remove(m_carpeta.File("XOQWIN.CHM"));
    // Forgets the first message, so the next check looks at what the second click produced.
    m_mensajes.Clear();
    m_ventana->IndicedeAyuda1Click();
    EXPECT_TRUE(Mostrado("No se encuentra el archivo de ayuda"));
}

TEST_F(AyudaMenuTest, OpeningTheMenuRetitlesAndGivesF1)
{
    Mostrar();
    // Opening the menu is what computes captions, visibility and shortcuts. With no child window
    // open, F1 belongs to the program's help.
    m_ventana->Ayuda1Click();
    TMenuItem* menu = m_ventana->Item("AyudadeMenu1");
    TMenuItem* activa = m_ventana->Item("AyudaDe");
    EXPECT_EQ(menu->Caption(), "&Ayuda de Tarvelo");
    EXPECT_EQ(m_ventana->Item("Acercade1")->Caption(), "A&cerca de Tarvelo");
    EXPECT_EQ(m_ventana->Item("LoNuevoDeMenu")->Caption(), "Lo &Nuevo de Tarvelo");
    EXPECT_EQ(menu->ShortCut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(activa->Visible());

    AbrirVentana("Ventana de prueba");
    // Called again because the items were worked out at the previous opening, before this window
    // existed.
    m_ventana->Ayuda1Click();
    EXPECT_TRUE(activa->Visible());
    EXPECT_EQ(activa->Caption(), "A&yuda de Ventana de prueba");
    EXPECT_EQ(activa->ShortCut(), QKeySequence(Qt::Key_F1));
    // F1 has to leave the program's item when the window's item takes it: Qt treats one key on two
    // enabled actions as ambiguous and triggers neither.
    EXPECT_TRUE(menu->ShortCut().isEmpty());
}

TEST_F(AyudaMenuTest, AboutWindowTakesTheTitle)
{
    QString caption, producto;
    bool visto = false;
    // The click further down does not return while the About window is open, so a timer running in
    // that window's event loop has to read and close it.
    auto* timer = new QTimer(m_ventana.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<TfGENEACER*>(w); a && a->isVisible()) {
                timer->stop();
                visto = true;
                // The texts are copied before Close(), because the window is freed afterwards and
                // could not be read by the checks.
                caption = a->Caption();
                producto = a->NombreProducto->text();
                a->Close();
            }
    });
    timer->start();
    m_ventana->Acercade1Click();
    // Needed when the window never appeared: the timer belongs to the main window and would go on
    // calling a lambda that refers to locals of this test.
    timer->stop();
    ASSERT_TRUE(visto);
    EXPECT_EQ(caption, "Acerca de Tarvelo");
    EXPECT_EQ(producto, "Tarvelo");
    // Freed after it closed.
    EXPECT_EQ(m_ventana->findChild<TfGENEACER*>(), nullptr);
}

// ---- re-pointing a window to another company -------------------------------------------------

class CambioBaseDatosTest : public TVentanaPrincipalPrueba
{
protected:
    // Prepares two company databases whose GRANALIS tables hold one row with the same key. Since
    // only the description differs, reading it tells which database a table is really attached to.
    void SetUp() override
    {
        TVentanaPrincipalPrueba::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both databases must exist before company 1 is activated and before the tables below are
        // opened.
        for (int codigo : {1, 2})
            ASSERT_TRUE(General().CreateDatabase(m_marco->DatabaseNameEmpresa(codigo)));
        m_marco->ActivarBaseDatosEmpresa(1);
        // Set by hand to match the database just activated; code 0 in CambiarBaseDatosForm is
        // resolved to the active company.
        CodigoEmpresaActiva = 1;
        // Each company has its analysis groups, with a different description.
        for (int codigo : {1, 2}) {
            // A new table object for each pass, so the second company does not inherit an open
            // table from the first.
            TXOQTable tabla;
            tabla.SetTableName("GRANALIS");
            // Company 1 is reached by the name of the database already open, company 2 by "?"
            // followed by its database name, the same form a re-pointed query is later expected to
            // carry.
            tabla.SetDatabaseName(codigo == 1 ? m_marco->Database->DatabaseName()
                                              : "?" + m_marco->DatabaseNameEmpresa(2));
            // Opened before the INSERT, which goes through this table's own connection and needs
            // GRANALIS to be there.
            ASSERT_TRUE(m_marco->AperturaTablaOK(&tabla));
            TSqlConnection* c = tabla.Conexion();
            ASSERT_NE(c, nullptr);
            const TSqlResult r = c->Execute(
                "INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('C', 'G1', ?)",
                {QStringLiteral("EMPRESA %1").arg(codigo)});
            ASSERT_TRUE(r.ok) << r.error.toStdString();
        }
    }

    QString Descripcion(TXOQTable* t)
    {
        // Goes to the first row whatever the position left by re-pointing. Each database has one
        // row, so the answer is "EMPRESA 1" or "EMPRESA 2".
        t->First();
        return t->DataSet()->FieldByName("Descripcion")->AsString();
    }
};

TEST_F(CambioBaseDatosTest, TablesAndQueriesFollowTheCompany)
{
    TForm ventana;
    ventana.setObjectName("fPRUECAMB");
    // Has no SQL text: re-pointing must give it the new database name and yet leave it closed.
    auto* consulta = new TXOQQuery(&ventana);
    consulta->setObjectName("Query1");
    auto* tabla = new TXOQTable(&ventana);
    tabla->setObjectName("Table1");
    tabla->SetTableName("GRANALIS");
    // Has no table name either, so it must be passed over with its database name still empty.
    auto* sinNombre = new TXOQTable(&ventana);
    sinNombre->setObjectName("Table2");
    // No database name was given, and the description read next shows that the table opened on the
    // active company, 1.
    ASSERT_TRUE(m_marco->AperturaTablaOK(tabla));
    EXPECT_EQ(Descripcion(tabla), "EMPRESA 1");

    ASSERT_TRUE(CambiarBaseDatosForm(&ventana, 2));
    EXPECT_TRUE(tabla->Active());
    EXPECT_EQ(Descripcion(tabla), "EMPRESA 2");
    EXPECT_EQ(consulta->DatabaseName(), "?" + m_marco->DatabaseNameEmpresa(2));
    EXPECT_FALSE(consulta->Active());
    EXPECT_TRUE(sinNombre->DatabaseName().isEmpty());

    // Back to the active company (0).
    ASSERT_TRUE(CambiarBaseDatosForm(&ventana, 0));
    // Code 0 stands for CodigoEmpresaActiva, which is still 1, so the row read is company 1's
    // again.
    EXPECT_EQ(Descripcion(tabla), "EMPRESA 1");
}

TEST_F(CambioBaseDatosTest, ATableThatCannotBeOpenedStopsWithFalse)
{
    // A plain QObject instead of a form: re-pointing works on the child components of any owner, a
    // data module included.
    QObject modulo;
    modulo.setObjectName("MDPRUEBA");
    auto* primera = new TXOQTable(&modulo);
    primera->setObjectName("TablaBuena");
    primera->SetTableName("GRANALIS");
    auto* mala = new TXOQTable(&modulo);
    mala->setObjectName("TablaMala");
    mala->SetTableName("NOEXISTENINGUNA");
    // The order of creation matters, because children are kept in that order: one good table comes
    // before the bad one and one after it, which shows where the work stops.
    auto* despues = new TXOQTable(&modulo);
    despues->setObjectName("TablaDespues");
    despues->SetTableName("GRANALIS");
    // A known starting name, so the last check can tell "left alone" from "re-pointed".
    despues->SetDatabaseName(m_marco->Database->DatabaseName());

    auto& mensajeria = TMensajeria::Instance();
    // With this level the error text is collected in MensajeProceso, where the test reads it. The
    // text is copied before the level is put back.
    mensajeria.SetGradoSilencioProceso("Silenciosa");
    const bool resultado = CambiarBaseDatosForm(&modulo, 2);
    const QString proceso = mensajeria.MensajeProceso;
    mensajeria.SetGradoSilencioProceso(QString());
    EXPECT_FALSE(resultado);
    EXPECT_TRUE(proceso.contains("¡No ha sido posible abrir la tabla TablaMala"))
        << proceso.toStdString();
    // The table before the failure stays open, and the one after it keeps its old name: work stops
    // at the first failure and is not rolled back.
    EXPECT_TRUE(primera->Active());
    EXPECT_EQ(despues->DatabaseName(), m_marco->Database->DatabaseName());
    // Library code never ends the program.
    EXPECT_EQ(m_terminaciones, 0);
}

// ---- restart -------------------------------------------------------------------------------

TEST_F(TVentanaPrincipalPrueba, RestartPassesNoPasswordAndTheNewRunAsks)
{
    // Gives ADMIN a starting password, so there is a real secret in this session that could leak
    // into the new run.
    ConfiguracionInicio().Claves.insert("claveadministradorinicial", "secreta");
    Sesion("ADMIN", "secreta");
    ASSERT_TRUE(m_ventana->FormShow());
    // Even with the start-up password still at hand, none goes to the new run, nor does a
    // session file this run was started with.
    ConfiguracionInicio().ClaveUsuarioInicio = "secreta";
    // An inherited variable would reach a child process by default; the script must nevertheless
    // report it as empty, "SESION []".
    qputenv("TARVELO_ARCHIVO_SESION", "/tmp/sesion-heredada");
    TTempFolder bin;
    const QString salida = bin.File("salida.txt");
    // Notes one "ARG ..." line per argument and then the session variable in brackets. "fin" is
    // appended in a separate step, so its presence means that the lines before it are complete.
    Script(bin.File("tarvelo"), "{ for a in \"$@\"; do printf 'ARG %s\\n' \"$a\"; done; "
                                "printf 'SESION [%s]\\n' \"$TARVELO_ARCHIVO_SESION\"; } > '" +
                                    salida + "'; echo fin >> '" + salida + "'");
    const bool iniciado = IniciarProgramaSinClave(bin.File("tarvelo"));
    // Removed before the assertion, so a failed start does not leave the variable set for later
    // tests.
    qunsetenv("TARVELO_ARCHIVO_SESION");
    ASSERT_TRUE(iniciado);
    const QStringList lineas = ArgumentosAnotados(salida);
    EXPECT_TRUE(lineas.contains("ARG U=ADMIN")) << lineas.join('|').toStdString();
    EXPECT_TRUE(lineas.contains("SESION []")) << lineas.join('|').toStdString();
    // Two checks on each line: no password argument under its own prefix, and the password text
    // not hidden inside another one.
    for (const QString& l : lineas) {
        EXPECT_FALSE(l.startsWith("ARG P=")) << l.toStdString();
        EXPECT_FALSE(l.contains("secreta")) << l.toStdString();
    }

    // A program that cannot be started: false, and said.
    m_mensajes.Clear();
    EXPECT_FALSE(IniciarProgramaSinClave(bin.File("no-existe")));
    EXPECT_TRUE(Mostrado("no ha sido encontrado"));
}

// ---- the framework's company change is the main window's -------------------------------------

TEST_F(TVentanaPrincipalPrueba, FrameworkCompanyChangeGoesThroughTheMainWindow)
{
    ASSERT_TRUE(PrimerInicio());
    // The change needs three things to succeed: the company row, its database, and the code in the
    // user's list of companies.
    Ejecutar("INSERT INTO EMPRESA (Codigo, Nombre, Abreviatura) VALUES (2, 'DOS', 'E2')");
    ASSERT_TRUE(General().CreateDatabase("XOQMODELO2"));
    Ejecutar("UPDATE USUARIO SET Empresas = '1\r\n2' WHERE Codigo = 'ADMIN'");
    int preguntas = 0;
    // The framework's own search would answer 7. Its counter must stay at 0, which proves that the
    // main window's search was asked instead.
    m_marco->BusquedaEmpresa = [&preguntas] {
        ++preguntas;
        return 7;
    };
    QString condicion;
    m_ventana->BusquedaEmpresa = [&condicion](const QString& c) {
        condicion = c;
        return 2;
    };
    // The user's list "1\r\n2" becomes the condition "Codigo IN (1, 2)"; the answer 2 then changes
    // the active code and the database, and the caption takes the abbreviation E2.
    m_marco->CambioEmpresa();
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(condicion, "Codigo IN (1, 2)");
    EXPECT_EQ(CodigoEmpresaActiva, 2);
    EXPECT_EQ(m_marco->Database->DatabaseName(), "XOQMODELO2");
    EXPECT_EQ(m_ventana->Caption(), "Tarvelo - E2");
}

// ---- side menu icons -------------------------------------------------------------------------

TEST_F(TVentanaPrincipalPrueba, SideMenuTakesTheThemeIconsAndTheItemBitmaps)
{
    TTemaAplicacion& tema = TemaAplicacion();
    // The theme is global to the program, so its two parts are saved here and put back as soon as
    // the menu has been built.
    const QStringList iconosAnteriores = tema.ThemeIconsList;
    const QPixmap hojaAnterior = tema.ThemeIcons;
    // Each entry gives a button's offset in the sheet: the 32 x 16 sheet holds two squares, and
    // pbBuscar takes the one starting at x = 16. pbExpandir and pbCompactar are left out on
    // purpose, while pbConmutarMenu is listed to show that it is ignored.
    tema.ThemeIconsList = {"pbConfigurar=0,0", "pbBuscar=16,0", "pbConmutarMenu=0,0"};
    QPixmap hoja(32, 16);
    hoja.fill(Qt::green);
    tema.ThemeIcons = hoja;
    ConfiguracionInicio().ModalidadInterfazOperativa = "Lateral";
    QPixmap bitmap(16, 16);
    bitmap.fill(Qt::blue);
    TMenuItem* clientes =
        BuscarItemPorCaption(m_ventana->MainMenu1->Items(), "Maestro de &Clientes");
    ASSERT_NE(clientes, nullptr);
    // Set before the side menu is built from the menu items; "Maestro de Agentes" gets no bitmap
    // and serves as the contrary case below.
    clientes->Action()->setIcon(QIcon(bitmap));

    ASSERT_TRUE(PrimerInicio());
    m_ventana->SetOpcionesMenu();
    tema.ThemeIconsList = iconosAnteriores;
    tema.ThemeIcons = hojaAnterior;

    auto boton = [this](const char* nombre) {
        return m_ventana->findChild<QToolButton*>(QString::fromLatin1(nombre));
    };
    // Fatal, because the loop dereferences this button. Its absence would mean that the side menu
    // was not built.
    ASSERT_NE(boton("pbConfigurar"), nullptr);
    for (const char* nombre : {"pbConfigurar", "pbBuscar"}) {
        QToolButton* b = boton(nombre);
        EXPECT_FALSE(b->icon().isNull()) << nombre;
        EXPECT_TRUE(b->text().isEmpty()) << nombre;
        EXPECT_EQ(b->width(), b->height()) << nombre;
        EXPECT_TRUE(b->autoRaise()) << nombre;
    }
    // No icon in the sheet: the default look's own one, never the letters of the caption.
    for (const char* nombre : {"pbExpandir", "pbCompactar"}) {
        QToolButton* b = boton(nombre);
        EXPECT_FALSE(b->icon().isNull()) << nombre;
        EXPECT_TRUE(b->text().isEmpty()) << nombre;
        EXPECT_EQ(b->width(), b->height()) << nombre;
    }
    // The toggle never takes an icon: its caption, at least three times as wide as high.
    EXPECT_TRUE(boton("pbConmutarMenu")->icon().isNull());
    EXPECT_GE(boton("pbConmutarMenu")->width(), 3 * boton("pbConmutarMenu")->height());
    EXPECT_FALSE(boton("pbConmutarMenu")->autoRaise());

    auto* barra = m_ventana->findChild<QTreeWidget*>("GroupBarMenu");
    ASSERT_NE(barra, nullptr);
    // The tree shows captions without the "&" of the menu, and the entry sits below a group, hence
    // the recursive search.
    const QList<QTreeWidgetItem*> entradas =
        barra->findItems("Maestro de Clientes", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_FALSE(entradas[0]->icon(0).isNull());
    const QList<QTreeWidgetItem*> otras =
        barra->findItems("Maestro de Agentes", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(otras.size(), 1);
    EXPECT_TRUE(otras[0]->icon(0).isNull());
}

TEST_F(TVentanaPrincipalPrueba, SideMenuButtonsShowTheirOwnIconsInThePlainLook)
{
    TTemaAplicacion& tema = TemaAplicacion();
    const QStringList iconosAnteriores = tema.ThemeIconsList;
    const QPixmap hojaAnterior = tema.ThemeIcons;
    // With neither sheet nor list, the buttons have to fall back on the icons drawn by
    // IconoPropio.
    tema.ThemeIconsList.clear();
    tema.ThemeIcons = QPixmap();
    ConfiguracionInicio().ModalidadInterfazOperativa = "Lateral";
    ASSERT_TRUE(PrimerInicio());
    m_ventana->SetOpcionesMenu();
    tema.ThemeIconsList = iconosAnteriores;
    tema.ThemeIcons = hojaAnterior;
    for (const char* nombre : {"pbConfigurar", "pbExpandir", "pbCompactar", "pbBuscar"}) {
        auto* b = m_ventana->findChild<QToolButton*>(QString::fromLatin1(nombre));
        ASSERT_NE(b, nullptr) << nombre;
        EXPECT_FALSE(b->icon().isNull()) << nombre;
        EXPECT_TRUE(b->text().isEmpty()) << nombre;
    }
    // Expand and collapse draw different pictures.
    const QImage expandir = IconoPropio("pbExpandir").toImage();
    // Checked first, since two pictures could also differ because one of them is null.
    EXPECT_FALSE(expandir.isNull());
    EXPECT_NE(expandir, IconoPropio("pbCompactar").toImage());
}

} // namespace

// On a 1366 x 768 screen a window taller than the area is scrolled into view: the button at its
// foot can be brought within the area.
TEST_F(AyudaMenuTest, AWindowTallerThanTheAreaIsScrolledToItsFoot)
{
    Mostrar();
    m_ventana->resize(1366, 768);
    TForm* f = AbrirVentana("Alta");
    auto* pie = new QPushButton(QStringLiteral("Listar"), f);
    // The frame is 1100 high in a main window of 768, and the button spans 1040 to 1064, so it
    // starts well below the visible part.
    f->Marco()->setGeometry(0, 0, 700, 1100);
    pie->setGeometry(20, 1040, 80, 24);
    // The scroll bar's range follows from the new geometry once the pending events have been
    // handled.
    QCoreApplication::processEvents();
    QScrollBar* barra = m_ventana->AreaMDI->verticalScrollBar();
    ASSERT_TRUE(barra->isVisible()) << "the area shows no scroll bar";
    ASSERT_GT(barra->maximum(), 0);
    barra->setValue(barra->maximum());
    QCoreApplication::processEvents();
    // Mapped into the viewport's coordinates after scrolling; the whole 80 x 24 rectangle must lie
    // inside, not just its corner.
    const QRect enArea(pie->mapTo(m_ventana->AreaMDI->viewport(), QPoint(0, 0)), pie->size());
    EXPECT_TRUE(m_ventana->AreaMDI->viewport()->rect().contains(enArea)) << enArea.y();
}
