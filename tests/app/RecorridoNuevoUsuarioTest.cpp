// A new user's first day, on both engines, through the real program: a fresh data folder (and,
// on PostgreSQL, fresh schemas the first start creates), the log-in window, the company's data
// in the global parameters, a customer whose wrong tax id is refused, two articles with their
// prices and VAT type, an order typed header then lines without confirming the header (a
// letter in a quantity is refused and the program goes on), the delivery note from the order,
// the invoicing run, the invoice printed to PDF with the layout the program ships and read
// back (seller, buyer, lines, tax summary); then a supplier brought in with the SQL the
// documentation gives, a purchase order, its receipt from the pending lines (stock up), the
// supplier's invoice and its listing; then the accounts and posting mask brought in the same
// way, the customer's account written and the sales invoice posted as a balanced entry. Every
// window that pops up on the way is watched: an error or warning nobody expected fails the
// road. No table is made beforehand: what the road needs, the program makes.
//
// Each engine runs in a process of its own, started as the program is started: its own home
// and data folders, nothing created beforehand but the configuration a PostgreSQL user writes.
#include "app/RegistroAreas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/mainwindow/ArranquePrograma.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/TfKMUVMENU.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/data/components/TXOQDatabase.h"
#include "platform/base/IniFile.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/Form.h"
#include "platform/ui/TraduccionesQt.h"
#include "support/PostgresTestServer.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

// As the program's main, before the application object exists: the embedded browser engine
// shares its drawing contexts with the windows.
const bool kContextosCompartidos = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

const char* const kVariableMotor = "TARVELO_RECORRIDO_MOTOR";
const char* const kVariableSalida = "TARVELO_RECORRIDO_SALIDA";

// ---- the parent: one process per engine -----------------------------------------------------

struct TResultadoProceso {
    int Codigo = -1;
    QString Salida;
};

TResultadoProceso EjecutarRecorrido(const TTempFolder& carpeta, const QString& motor)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // A new user: an empty home, data, configuration and temporary folder.
    for (const char* sub : {"home", "datos", "config", "cache", "tmp", "salida"})
        QDir().mkpath(carpeta.File(QString::fromLatin1(sub)));
    entorno.insert("HOME", carpeta.File("home"));
    entorno.insert("XDG_DATA_HOME", carpeta.File("datos"));
    entorno.insert("XDG_CONFIG_HOME", carpeta.File("config"));
    entorno.insert("XDG_CACHE_HOME", carpeta.File("cache"));
    entorno.insert("TMPDIR", carpeta.File("tmp"));
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    entorno.insert(kVariableMotor, motor);
    entorno.insert(kVariableSalida, carpeta.File("salida"));
    entorno.remove("TARVELO_ARCHIVO_SESION");
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_also_run_disabled_tests",
                   "--gtest_filter=RecorridoNuevoUsuario.DISABLED_EnEsteProceso", "--gtest_brief=1"});
    TResultadoProceso r;
    if (!proceso.waitForStarted(30000))
        return r;
    if (!proceso.waitForFinished(240000)) {
        proceso.kill();
        proceso.waitForFinished();
        r.Salida = QStringLiteral("(the road did not end in time)\n");
    }
    r.Codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    r.Salida += QString::fromUtf8(proceso.readAll());
    return r;
}

TEST(RecorridoNuevoUsuario, SQLite)
{
    TTempFolder carpeta;
    const TResultadoProceso r = EjecutarRecorrido(carpeta, "SQLite");
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
    // The databases are files of the new data folder.
    EXPECT_TRUE(QFileInfo::exists(carpeta.File("datos/Tarvelo/XOQGENERAL.db")))
        << r.Salida.toStdString();
}

TEST(RecorridoNuevoUsuario, PostgreSQL)
{
    TPostgresTestServer servidor;
    REQUIRE_POSTGRES(servidor);
    TTempFolder carpeta;
    // What a PostgreSQL user writes before the first start; schemas of its own for this run.
    const QString prefijo = TPostgresTestServer::UniqueSchemaName("tvuso");
    const QString ini = carpeta.File("datos/Tarvelo/XOQWIN.INI");
    QDir().mkpath(QFileInfo(ini).absolutePath());
    {
        TIniFile archivo(ini);
        const QString s = QStringLiteral("Microsoft SQL Server");
        archivo.WriteString(s, "MotorBaseDatos", "PostgreSQL");
        archivo.WriteString(s, "NombreServidorSQL",
                            servidor.host + ':' + QString::number(servidor.port));
        archivo.WriteString(s, "BaseDatosPostgreSQL", servidor.database);
        archivo.WriteString(s, "CodigoUsuarioSQL", servidor.user);
        archivo.WriteString(s, "AliasBaseDatosGeneral", prefijo + "_gen");
        archivo.WriteString(s, "AliasBaseDatosModelo", prefijo + "_mod");
    }
    const TResultadoProceso r = EjecutarRecorrido(carpeta, "PostgreSQL");
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();

    // The schemas the program created are dropped.
    TSqlConnectionParams p;
    p.engine = TSqlEngine::PostgreSQL;
    p.host = servidor.host;
    p.port = servidor.port;
    p.user = servidor.user;
    p.physicalDatabase = servidor.database;
    p.database = "public";
    TSqlConnection c;
    ASSERT_TRUE(c.Open(p)) << c.LastError().toStdString();
    const TSqlResult esquemas = c.ExecuteNative(
        "SELECT nspname FROM pg_namespace WHERE starts_with(nspname, ?)", {prefijo});
    ASSERT_TRUE(esquemas.ok) << esquemas.error.toStdString();
    EXPECT_GE(esquemas.rows.size(), 3) << "general, model and company schemas";
    QStringList nombres;
    for (const auto& fila : esquemas.rows)
        nombres << fila[0].toString();
    c.ExecuteNative("SET client_min_messages TO warning");
    c.ExecuteNative(servidor.DropSchemasStatement(nombres));
}

// ---- the child: the program in this process ---------------------------------------------------

// Every message of the program, recorded, then shown in the program's own message window.
class TSinkRecorrido : public TMessageSink
{
public:
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                 bool masked) override
    {
        Mostrados << THeadlessMessageSink::Entry{kind, text};
        return m_ventana.Show(kind, text, defaultAnswer, masked);
    }
    QList<THeadlessMessageSink::Entry> Mostrados;

private:
    TDialogMessageSink m_ventana;
};

// Closes a window as its close box does.
void Cerrar(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else if (auto* f = qobject_cast<TForm*>(w))
        f->Close();
    else
        w->close();
}

QString TextoVentana(QWidget* w)
{
    QStringList partes;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            partes << l->text();
    return partes.join(QLatin1Char(' '));
}

// Watches the windows that pop up over the program (modal: they stop the code that opened
// them) and answers them: a window a step expects by its handler, a message window nobody
// expects by its default button, recorded, and as a failure when it is an error or a warning.
class TVigilante : public QObject
{
public:
    struct TEspera {
        QString Clave; // matches the window's class, name, title or text (a pattern, any case)
        std::function<void(QWidget*)> Accion;
        bool Siempre = false;
        int Vistas = 0;
    };

    TVigilante()
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, [this] { Revisar(); });
        m_timer.start();
    }

    // The next window matching Clave is handed to Accion (posted: the window's own loop runs
    // it); Siempre: every such window.
    void Esperar(const QString& Clave, std::function<void(QWidget*)> Accion, bool Siempre = false)
    {
        m_esperas << TEspera{Clave, std::move(Accion), Siempre, 0};
    }
    // Messages expected from now on (until forgotten): a question is answered "No" (the user
    // does not go on with what it warns of), any other message "Aceptar".
    void EsperarMensajes(const QString& Clave)
    {
        Esperar(Clave, [](QWidget* w) {
            Pulsar(w, w->findChild<QAbstractButton*>("pbNO") ? QStringLiteral("pbNO")
                                                             : QStringLiteral("pbAceptar"));
        }, true);
    }
    // The windows seen so far that match Clave.
    int Vistas(const QString& Clave) const
    {
        int n = 0;
        for (const QString& d : Registro)
            if (Coincide(d, Clave))
                ++n;
        return n;
    }
    void Olvidar(const QString& Clave)
    {
        m_esperas.removeIf([&](const TEspera& e) { return e.Clave == Clave; });
    }
    static bool Coincide(const QString& Descripcion, const QString& Clave)
    {
        return Descripcion.contains(
            QRegularExpression(Clave, QRegularExpression::CaseInsensitiveOption));
    }

    static void Pulsar(QWidget* ventana, const QString& boton)
    {
        if (auto* b = ventana->findChild<QAbstractButton*>(boton)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(ventana))
            d->accept();
    }

    // Every window seen, in order: "class|name|title|text".
    QStringList Registro;
    // The error and warning windows nobody expected.
    QStringList Inesperadas;

private:
    void Revisar()
    {
        // A window handled and closed may show again (the program keeps some for reuse).
        m_tratadas.removeIf([](const QPointer<QWidget>& t) { return !t || !t->isVisible(); });
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || m_tratadas.contains(w))
            return;
        m_tratadas << w;
        const QString descripcion = QString::fromLatin1(w->metaObject()->className()) + '|' +
                                    w->objectName() + '|' + w->windowTitle() + '|' +
                                    TextoVentana(w);
        Registro << descripcion;
        for (int i = 0; i < m_esperas.size(); ++i) {
            TEspera& e = m_esperas[i];
            if (!Coincide(descripcion, e.Clave))
                continue;
            ++e.Vistas;
            const auto accion = e.Accion;
            if (!e.Siempre)
                m_esperas.removeAt(i);
            QPointer<QWidget> ventana(w);
            QTimer::singleShot(0, w, [accion, ventana] {
                if (ventana)
                    accion(ventana);
            });
            return;
        }
        // Not expected: recorded; an error or a warning fails the road.
        const QString titulo = w->windowTitle();
        if (w->objectName() == QLatin1String("fGENEMENS")) {
            if (titulo == QLatin1String("Error") || titulo == QLatin1String("Advertencia"))
                Inesperadas << descripcion;
            QPointer<QWidget> ventana(w);
            // Its default answer, as a hurried user's Enter.
            QTimer::singleShot(0, w, [ventana] {
                if (!ventana)
                    return;
                for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
                    if (auto* p = qobject_cast<QPushButton*>(b); p && p->isDefault()) {
                        QTest::mouseClick(p, Qt::LeftButton);
                        return;
                    }
                if (auto* d = qobject_cast<QDialog*>(ventana.data()))
                    d->reject();
            });
            return;
        }
        Inesperadas << descripcion;
        QPointer<QWidget> ventana(w);
        QTimer::singleShot(0, w, [ventana] {
            if (ventana)
                Cerrar(ventana);
        });
    }

    QTimer m_timer;
    QList<TEspera> m_esperas;
    QList<QPointer<QWidget>> m_tratadas;
};

// Keys typed into whatever has the focus, as a user types them (into Defecto while nothing
// has it).
void Teclear(const QString& texto, QWidget* Defecto = nullptr)
{
    for (const QChar c : texto) {
        QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : Defecto;
        ASSERT_NE(destino, nullptr) << "nothing has the focus";
        QTest::keyClicks(destino, QString(c));
    }
}

void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier, QWidget* Defecto = nullptr)
{
    QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : Defecto;
    ASSERT_NE(destino, nullptr) << "nothing has the focus";
    QTest::keyClick(destino, tecla, mod);
}

// How long the road waits for what the program should do: far beyond what a loaded machine
// takes, and within the deadline of the whole test.
constexpr int kPlazoMs = 60000;

// Gives a control the focus in its window, the active one (a window closing may leave no
// window active on a screen without a window manager).
void ActivarVentana(QWidget* control)
{
    QWidget* ventana = control->window();
    if (QApplication::activeWindow() == ventana)
        return;
    ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana, kPlazoMs));
}

void Enfocar(QWidget* control)
{
    ActivarVentana(control);
    control->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Clicks into a field, replaces what it holds by the text and leaves it with Tab.
void Escribir(QWidget* campo, const QString& texto)
{
    ASSERT_NE(campo, nullptr);
    Enfocar(campo);
    QTest::mouseClick(campo, Qt::LeftButton);
    QApplication::processEvents();
    Tecla(Qt::Key_A, Qt::ControlModifier, campo);
    Teclear(texto, campo);
    Tecla(Qt::Key_Tab, {}, campo);
    QApplication::processEvents();
}

// Waits for a condition while the program runs; false when the time ran out.
bool Esperar(const std::function<bool()>& condicion, int ms = kPlazoMs)
{
    QDeadlineTimer plazo(ms);
    while (!condicion()) {
        if (plazo.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

class TRecorrido
{
public:
    TRecorrido()
        : m_salida(qEnvironmentVariable(kVariableSalida))
    {
    }

    TfKMUVMENU* Principal() const { return m_arranque ? m_arranque->Principal() : nullptr; }

    void Arrancar()
    {
        // As the program's main(): its name names the data folder, its sink shows every
        // message, its areas register, its start-up reads the configuration of the data folder.
        QApplication::setApplicationName(QStringLiteral("Tarvelo"));
        InstalarTraduccionesQt(*QCoreApplication::instance());
        TMensajeria::Instance().SetSink(&m_sink);
        TMensajeria::Instance().SetTerminationHook([this] { ++m_terminaciones; });
        RegistrarAreas();
        m_arranque = std::make_unique<TArranquePrograma>();
        ASSERT_TRUE(m_arranque->Iniciar());
        // The start-up checks of the installation only report (on a fresh installation, the
        // backups not made yet): their report is read and closed.
        m_vigilante.Esperar("Diagn[oó]stico de la Instalaci[oó]n", Cerrar, true);
        // The log-in window: the first administrator, no password.
        m_vigilante.Esperar("fKMUVACCE", [](QWidget* w) {
            auto* usuario = w->findChild<QLineEdit*>("EditUsuario");
            usuario->setFocus();
            usuario->selectAll();
            QTest::keyClicks(usuario, "ADMIN");
            TVigilante::Pulsar(w, "pbAceptar");
        });
        Principal()->show();
        ASSERT_TRUE(Esperar([this] { return Principal()->SesionIniciada() || m_terminaciones; }))
            << "the log-in did not end";
        ASSERT_TRUE(Principal()->SesionIniciada()) << Informe().toStdString();
        EXPECT_EQ(m_vigilante.Vistas("fKMUVACCE"), 1) << "the log-in window was not shown";
        Principal()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Principal(), 60000));
    }

    // A menu command, clicked; the window it opens (by object name) once shown.
    TForm* Abrir(const QString& caption, const QString& ventana)
    {
        TMenuItem* item = BuscarItemPorCaption(Principal()->MainMenu1->Items(), caption);
        EXPECT_NE(item, nullptr) << caption.toStdString();
        if (!item)
            return nullptr;
        EXPECT_TRUE(item->Enabled()) << caption.toStdString();
        if (item->Action())
            item->Action()->trigger();
        else
            item->Click();
        TForm* form = nullptr;
        Esperar([&] {
            form = Hija(ventana);
            return form && form->isVisible();
        });
        EXPECT_NE(form, nullptr) << "no window " << ventana.toStdString() << " after "
                                 << caption.toStdString();
        if (form) {
            form->activateWindow();
            form->setFocus();
            QApplication::processEvents();
        }
        return form;
    }

    TForm* Hija(const QString& nombre) const
    {
        for (TForm* f : FormulariosHijos(Principal()->AreaMDI))
            if (f->objectName() == nombre || f->objectName().startsWith(nombre + '_'))
                return f;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TForm*>(w); f && f->objectName() == nombre && f->isVisible())
                return f;
        return nullptr;
    }

    template <class T = QWidget> static T* Control(QWidget* ventana, const QString& nombre)
    {
        T* c = ventana ? ventana->findChild<T*>(nombre) : nullptr;
        EXPECT_NE(c, nullptr) << "no control " << nombre.toStdString() << " in "
                              << (ventana ? ventana->objectName().toStdString() : "-");
        return c;
    }

    // The control bound to a field of the window's main table (the first, when several).
    static QWidget* Campo(QWidget* ventana, const QString& campo)
    {
        for (QWidget* w : ventana->findChildren<QWidget*>())
            if (w->objectName() == "Edit" + campo)
                return w;
        for (QWidget* w : ventana->findChildren<QWidget*>())
            if (DataFieldDe(w) == campo)
                return w;
        ADD_FAILURE() << "no field " << campo.toStdString() << " in "
                      << ventana->objectName().toStdString();
        return nullptr;
    }

    static void Clic(QWidget* ventana, const QString& boton)
    {
        auto* b = Control<QAbstractButton>(ventana, boton);
        if (!b)
            return;
        EXPECT_TRUE(b->isEnabled()) << boton.toStdString() << " disabled in "
                                    << ventana->objectName().toStdString();
        if (QToolButton* mas = MasComandos(b)) {
            ElegirEnMenu(mas, b);
            return;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The "»" of the toolbar whose edge cuts the button, if one does.
    static QToolButton* MasComandos(QAbstractButton* b)
    {
        for (QWidget* barra = b->parentWidget(); barra; barra = barra->parentWidget())
            if (QToolButton* mas = BotonDesbordamiento(barra); mas && BotonesDesbordados(barra).contains(b))
                return mas;
        return nullptr;
    }

    // A command the window's width cuts from its toolbar, chosen from the "»" menu.
    static void ElegirEnMenu(QToolButton* Mas, QAbstractButton* Boton)
    {
        QPointer<QAbstractButton> boton(Boton);
        QTimer::singleShot(50, [boton] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "the » menu did not open";
            for (QAction* a : menu->actions())
                if (a->property("tvBoton").value<QObject*>() == boton) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
            ADD_FAILURE() << "the command is not in the » menu";
        });
        QTest::mouseClick(Mas, Qt::LeftButton);
        QApplication::processEvents();
    }

    static void Pagina(QWidget* ventana, const QString& titulo)
    {
        for (QTabWidget* t : ventana->findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                if (t->tabText(i).remove('&') == titulo) {
                    t->setCurrentIndex(i);
                    QApplication::processEvents();
                    return;
                }
        ADD_FAILURE() << "no page " << titulo.toStdString();
    }

    QVariant Leer(const QString& sql, const QVariantList& valores = {}) const
    {
        const TSqlResult r = m_arranque->Marco()->Database->Conexion().Execute(sql, valores);
        EXPECT_TRUE(r.ok) << sql.toStdString() << ": " << r.error.toStdString();
        return r.ok && !r.rows.isEmpty() ? r.rows[0][0] : QVariant();
    }

    QString Informe() const
    {
        QStringList lineas;
        for (const auto& m : m_sink.Mostrados)
            lineas << m.kind + ' ' + m.text;
        return "messages:\n  " + lineas.join("\n  ") + "\nwindows:\n  " +
               m_vigilante.Registro.join("\n  ");
    }

    void Terminar()
    {
        if (Principal())
            Principal()->close();
        QApplication::processEvents();
        TMensajeria::Instance().SetSink(nullptr);
    }

    TVigilante m_vigilante;
    TSinkRecorrido m_sink;
    int m_terminaciones = 0;
    std::unique_ptr<TArranquePrograma> m_arranque;
    QString m_salida;
};

// A valid Spanish company tax id and the same with a wrong check digit.
const char* const kCIFValido = "B20123451";
const char* const kCIFErroneo = "B20123452";
// What the program says of a wrong tax id, and of letters in a quantity.
const char* const kAvisoCIF = "CIF|NIF|identificaci";
const char* const kAvisoCantidad = "abc|Cantidad|coma flotante|v[aá]lido";

// A grid's column by its title; a title the document's currency follows ("Precio (€)") counts.
int Columna(QAbstractItemView* rejilla, const QString& titulo)
{
    for (int c = 0; c < rejilla->model()->columnCount(); ++c) {
        const QString t = rejilla->model()->headerData(c, Qt::Horizontal).toString().remove('&');
        if (t == titulo || t.startsWith(titulo + QStringLiteral(" (")))
            return c;
    }
    ADD_FAILURE() << "no column " << titulo.toStdString();
    return -1;
}

// Clicks a cell of the current row and types into it (over what its editor holds); Return
// ends the edit.
void EscribirCelda(QAbstractItemView* rejilla, int columna, const QString& texto)
{
    ASSERT_GE(columna, 0);
    const QModelIndex celda = rejilla->model()->index(rejilla->currentIndex().row(), columna);
    ActivarVentana(rejilla);
    rejilla->scrollTo(celda);
    // A cell editor still open on the cell (a value refused) is typed into as the user does: a
    // click lands on the editor, not on the grid under it.
    QWidget* editor = QApplication::focusWidget();
    const bool editando = editor && rejilla->isAncestorOf(editor) && rejilla->currentIndex() == celda;
    if (!editando)
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->visualRect(celda).center());
    QApplication::processEvents();
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        Tecla(Qt::Key_A, Qt::ControlModifier);
    Teclear(texto);
    Tecla(Qt::Key_Return);
    QApplication::processEvents();
}

// The statements of the documentation page that brings suppliers and accounts in, under the
// headings that begin with one of Titulos: every ```sql block split into its statements (each
// ends with ";" at the end of a line), as a user pastes them into sqlite3 or psql.
QStringList SentenciasDocumentadas(const QStringList& Titulos)
{
    QFile f(QStringLiteral(TARVELO_SOURCE_DIR "/docs/suppliers-and-accounts.md"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    QStringList sentencias;
    QString actual;
    bool seccion = false, bloque = false;
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (linea.startsWith(QLatin1String("## "))) {
            seccion = std::any_of(Titulos.cbegin(), Titulos.cend(),
                                  [&](const QString& t) { return linea.mid(3).startsWith(t); });
            continue;
        }
        if (linea.trimmed() == QLatin1String("```sql") || (bloque && linea.trimmed() == QLatin1String("```"))) {
            bloque = !bloque;
            continue;
        }
        if (!seccion || !bloque)
            continue;
        actual += linea + QLatin1Char('\n');
        if (linea.trimmed().endsWith(QLatin1Char(';'))) {
            sentencias << actual.trimmed();
            actual.clear();
        }
    }
    EXPECT_FALSE(sentencias.isEmpty()) << Titulos.join(", ").toStdString();
    return sentencias;
}

// What the user types into the global parameters: the company's legal data, printed on every
// document as the seller's.
const char* const kRazonSocialEmpresa = "Forjas Itziar, S.L.";
const char* const kCIFEmpresa = "B48112239";
const char* const kDireccionEmpresa = "Arrasate Bidea, 12";
const char* const kCodigoPostalEmpresa = "20500";
const char* const kPoblacionEmpresa = "Arrasate";
const char* const kProvinciaEmpresa = "Gipuzkoa";

// In a picker of pending orders: the customer or supplier it proposes confirmed (the picker
// loads the orders as its box is left), then a double click on the first order, as the user
// marks a whole document.
void MarcarPrimeraFila(QWidget* Selector, const QString& Titular)
{
    if (auto* titular = Selector->findChild<QLineEdit*>(Titular)) {
        titular->setFocus();
        QTest::keyClick(titular, Qt::Key_Tab);
    }
    auto* Rejilla = Selector->findChild<QTableWidget*>("DBGrid1");
    ASSERT_NE(Rejilla, nullptr);
    ASSERT_TRUE(Esperar([Rejilla] { return Rejilla->rowCount() > 0; }, 10000)) << "nothing to choose from";
    const QPoint centro = Rejilla->visualItemRect(Rejilla->item(0, 0)).center();
    // The press selects the row; the double click that follows on the same cell marks it.
    QTest::mouseClick(Rejilla->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(Rejilla->viewport(), Qt::LeftButton, {}, centro);
}

// The road's steps, each driving the windows as a user does; a step that fails stops the road.
class TPasos
{
public:
    explicit TPasos(TRecorrido& Recorrido)
        : r(Recorrido)
    {
    }

    std::string Informe() const { return r.Informe().toStdString(); }

    void DatosEmpresa()
    {
        TForm* parametros = r.Abrir("&Globales", "fGENEPARA");
        ASSERT_NE(parametros, nullptr) << Informe();
        TRecorrido::Pagina(parametros, "Empresa");
        const QList<std::pair<const char*, const char*>> datos = {
            {"RazonSocial", kRazonSocialEmpresa}, {"CIF", kCIFEmpresa},
            {"Direccion", kDireccionEmpresa},     {"CodigoPostal", kCodigoPostalEmpresa},
            {"Poblacion", kPoblacionEmpresa},     {"Provincia", kProvinciaEmpresa}};
        for (const auto& [campo, valor] : datos)
            Escribir(TRecorrido::Campo(parametros, campo), QString::fromUtf8(valor));
        TRecorrido::Clic(parametros, "pbGrabar");
        ASSERT_TRUE(Esperar([&] {
            return r.Leer("SELECT RazonSocial FROM PARAGENE").toString() == QString::fromUtf8(kRazonSocialEmpresa);
        })) << "the company data were not saved\n" << Informe();
        if (parametros->isVisible())
            parametros->Close();
    }

    // A customer: a wrong tax id is refused, the right one kept. With the accounting parameters
    // in, the window gives the customer its ledger account (430001 for customer 1), asks which
    // company's books hold it and offers the account's record, which the user saves.
    void Cliente()
    {
        const qsizetype mensajesAlAbrir = r.m_sink.Mostrados.size();
        const qsizetype ventanasAlAbrir = r.m_vigilante.Registro.size();
        TForm* clientes = r.Abrir("Maestro de &Clientes", "fFACTCLIE");
        ASSERT_NE(clientes, nullptr) << Informe();
        EXPECT_EQ(r.m_sink.Mostrados.size(), mensajesAlAbrir) << Informe();
        EXPECT_EQ(r.m_vigilante.Registro.size(), ventanasAlAbrir) << Informe();
        TRecorrido::Clic(clientes, "pbAgregar");
        Escribir(TRecorrido::Campo(clientes, "Nombre"), "Talleres Urola, S.L.");
        // Paid in cash: the invoice's due dates are worked out from the customer's payment term.
        Escribir(TRecorrido::Campo(clientes, "CodigoFPago"), "1");
        TRecorrido::Pagina(clientes, "General");
        Escribir(TRecorrido::Campo(clientes, "RazonSocial"), "Talleres Urola, S.L.");
        Escribir(TRecorrido::Campo(clientes, "Direccion"), "Kale Nagusia, 3");
        Escribir(TRecorrido::Campo(clientes, "CodigoPostal"), "20730");
        Escribir(TRecorrido::Campo(clientes, "Poblacion"), "Azpeitia");
        r.m_vigilante.EsperarMensajes(kAvisoCIF);
        Escribir(TRecorrido::Campo(clientes, "CIF"), kCIFErroneo);
        TRecorrido::Clic(clientes, "pbConforme");
        EXPECT_TRUE(Esperar([&] { return r.m_vigilante.Vistas(kAvisoCIF) > 0; }))
            << "a wrong tax id was not refused\n" << Informe();
        r.m_vigilante.Olvidar(kAvisoCIF);
        EXPECT_EQ(r.Leer("SELECT COUNT(*) FROM CLIENTE").toInt(), 0) << "saved with a wrong tax id";
        Escribir(TRecorrido::Campo(clientes, "CIF"), kCIFValido);
        r.m_vigilante.Esperar("Empresa a la que pertenece la Cuenta Contable",
                              [](QWidget* w) { TVigilante::Pulsar(w, "pbAceptar"); });
        r.m_vigilante.Esperar("Crear Registro en la Tabla CUENTA", [](QWidget* w) { TVigilante::Pulsar(w, "pbGrabar"); });
        TRecorrido::Clic(clientes, "pbConforme");
        ASSERT_TRUE(Esperar([&] {
            return r.Leer("SELECT COUNT(*) FROM CLIENTE WHERE CIF = ?", {kCIFValido}).toInt() == 1;
        })) << "the customer was not saved\n" << Informe();
        cliente = r.Leer("SELECT Codigo FROM CLIENTE WHERE CIF = ?", {kCIFValido}).toLongLong();
        EXPECT_EQ(r.Leer("SELECT Nombre FROM CLIENTE WHERE Codigo = ?", {cliente}).toString(),
                  "Talleres Urola, S.L.");
        EXPECT_EQ(r.Leer("SELECT CuentaContable FROM CLIENTE WHERE Codigo = ?", {cliente}).toString(), "430001");
        EXPECT_EQ(r.Leer("SELECT Titulo FROM CUENTA WHERE Codigo = '430001'").toString(), "Talleres Urola, S.L.");
        const qsizetype mensajesAntesDeCerrar = r.m_sink.Mostrados.size();
        clientes->Close();
        // The next customer continuous entry started is untouched: nothing to confirm on closing.
        EXPECT_EQ(r.m_sink.Mostrados.size(), mensajesAntesDeCerrar) << Informe();
    }

    // An article with its price in the first price list and the general VAT type.
    void Articulo(const QString& Codigo, const QString& Descripcion, const QString& Precio)
    {
        TForm* articulos = r.Abrir("Maestro de &Artículos", "fALMAARTI");
        ASSERT_NE(articulos, nullptr) << Informe();
        TRecorrido::Clic(articulos, "pbAgregar");
        Escribir(TRecorrido::Control<QLineEdit>(articulos, "EditCodigo"), Codigo);
        Escribir(TRecorrido::Campo(articulos, "Descripcion"), Descripcion);
        TRecorrido::Pagina(articulos, "General");
        Escribir(TRecorrido::Campo(articulos, "TipoIVA"), "1");
        TRecorrido::Clic(articulos, "pbConforme");
        ASSERT_TRUE(Esperar([&] {
            return r.Leer("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = ?", {Codigo}).toInt() == 1;
        })) << "the article was not saved\n" << Informe();
        TRecorrido::Pagina(articulos, "Precios");
        auto* tarifas = TRecorrido::Control<QAbstractItemView>(articulos, "DBGridTarifa");
        ASSERT_NE(tarifas, nullptr);
        Enfocar(tarifas);
        Tecla(Qt::Key_Insert);
        EscribirCelda(tarifas, Columna(tarifas, "Precio Venta"), Precio);
        // Leaving the row saves it.
        Enfocar(tarifas);
        Tecla(Qt::Key_Up);
        const double precio = QLocale(QLocale::Spanish).toDouble(Precio);
        EXPECT_TRUE(Esperar([&] {
            return r.Leer("SELECT Precio FROM TARIFA WHERE CodigoArticulo = ? AND NumeroTarifa = 1", {Codigo})
                       .toDouble() == precio;
        })) << "the price was not saved\n" << Informe();
        articulos->Close();
    }

    // A line typed into a document's grid: Insert, the article, Return, then the quantity.
    void Linea(QAbstractItemView* Rejilla, const QString& Articulo, const QString& Cantidad)
    {
        Enfocar(Rejilla);
        Tecla(Qt::Key_Insert);
        Teclear(Articulo);
        Tecla(Qt::Key_Return);
        EscribirCelda(Rejilla, Columna(Rejilla, "Cantidad"), Cantidad);
    }

    // A customer order: the header typed, then straight into the lines (the window saves the
    // header as the user enters them), 5 x 12,50 and 3 x 7,00; a letter in a quantity is
    // refused and the program goes on.
    void Pedido()
    {
        TForm* pedidos = r.Abrir("&Introducción de Pedidos de Cliente", "fPEDIPEDI");
        ASSERT_NE(pedidos, nullptr) << Informe();
        TRecorrido::Clic(pedidos, "pbAgregar");
        // With series, a new order's number field asks for its series (the general one, 1).
        Escribir(TRecorrido::Control<QLineEdit>(pedidos, "EditNumeroRegistro"), "1");
        Escribir(TRecorrido::Control<QLineEdit>(pedidos, "EditCodigoCliente"), QString::number(cliente));
        auto* lineas = TRecorrido::Control<QAbstractItemView>(pedidos, "DBGrid1");
        ASSERT_NE(lineas, nullptr);
        const auto lineasGrabadas = [&] {
            return r.Leer("SELECT COUNT(*) FROM LPEDIDO L JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
                          "WHERE P.CodigoCliente = ?",
                          {cliente})
                .toInt();
        };
        r.m_vigilante.EsperarMensajes(kAvisoCantidad);
        Enfocar(lineas);
        Tecla(Qt::Key_Insert);
        Teclear("TORN-8");
        Tecla(Qt::Key_Return);
        EscribirCelda(lineas, Columna(lineas, "Cantidad"), "abc");
        EXPECT_TRUE(Esperar([&] { return r.m_vigilante.Vistas(kAvisoCantidad) > 0; }))
            << "a letter in a quantity gave no message\n" << Informe();
        r.m_vigilante.Olvidar(kAvisoCantidad);
        ASSERT_TRUE(pedidos->isVisible());
        EscribirCelda(lineas, Columna(lineas, "Cantidad"), "5");
        TRecorrido::Clic(pedidos, "pbConforme");
        EXPECT_TRUE(Esperar([&] { return lineasGrabadas() == 1; }))
            << "the first line was not saved\n" << Informe();
        Linea(lineas, "ARAND-8", "3");
        TRecorrido::Clic(pedidos, "pbConforme");
        ASSERT_TRUE(Esperar([&] { return lineasGrabadas() == 2; }))
            << "the order's lines were not saved: " << lineasGrabadas() << " lines, "
            << r.Leer("SELECT COUNT(*) FROM PEDIDO").toInt() << " orders\n" << Informe();
        pedido = r.Leer("SELECT NumeroRegistro FROM PEDIDO WHERE CodigoCliente = ?", {cliente}).toInt();
        EXPECT_DOUBLE_EQ(r.Leer("SELECT SUM(Importe) FROM LPEDIDO WHERE NumeroRegistro = ?", {pedido}).toDouble(),
                         83.5);
        pedidos->Close();
    }

    // The delivery note takes the order's pending lines through "Pedidos".
    void AlbaranDelPedido()
    {
        TForm* albaranes = r.Abrir("Introducción de &Albaranes", "fFACTALBA");
        ASSERT_NE(albaranes, nullptr) << Informe();
        r.m_vigilante.Esperar("Desea crear un nuevo albar", [](QWidget* w) { TVigilante::Pulsar(w, "pbSI"); });
        r.m_vigilante.Esperar("Serie por Defecto", [](QWidget* w) { TVigilante::Pulsar(w, "pbAceptar"); });
        r.m_vigilante.Esperar("Seleccionar los Pedidos a Incorporar", [](QWidget* w) {
            MarcarPrimeraFila(w, "EditCodigoCliente");
            TVigilante::Pulsar(w, "pbConforme");
        });
        TRecorrido::Clic(albaranes, "pbImportar2_Pedido");
        ASSERT_TRUE(Esperar([&] {
            return r.Leer("SELECT COUNT(*) FROM LALBARAN L JOIN ALBARAN A ON A.NumeroAlbaran = L.NumeroAlbaran "
                          "WHERE A.CodigoCliente = ?",
                          {cliente})
                       .toInt() == 2;
        })) << "the note did not take the order's lines\n" << Informe();
        EXPECT_DOUBLE_EQ(r.Leer("SELECT SUM(L.Importe) FROM LALBARAN L JOIN ALBARAN A ON "
                                "A.NumeroAlbaran = L.NumeroAlbaran WHERE A.CodigoCliente = ?",
                                {cliente})
                             .toDouble(),
                         83.5);
        albaranes->Close();
    }

    // The invoicing run (selection, calculation, update: no wait for a lock), then the invoice
    // printed to PDF with the shipped layout from the listing the run hands over to.
    void FacturacionEImpresion()
    {
        TForm* seleccion = r.Abrir("Facturación de Albaranes", "fFACTFAC1");
        ASSERT_NE(seleccion, nullptr) << Informe();
        // The validation before invoicing may list what deserves a look: the user reads it and
        // goes on (a list with errors stops the run, and no invoice follows).
        const QString validacion = QStringLiteral("Validaci[oó]n previa");
        const QString continuar = QStringLiteral("Desea continuar con el proceso en cualquier caso");
        r.m_vigilante.Esperar(validacion, Cerrar, true);
        r.m_vigilante.Esperar(continuar, [](QWidget* w) { TVigilante::Pulsar(w, "pbSI"); }, true);
        TRecorrido::Clic(seleccion, "pbConforme");
        TForm* facturacion = nullptr;
        ASSERT_TRUE(Esperar([&] {
            facturacion = r.Hija("fFACTFAC2");
            return facturacion && facturacion->isVisible();
        })) << "the invoicing run did not open\n" << Informe();
        TRecorrido::Clic(facturacion, "pbCalcular");
        TRecorrido::Clic(facturacion, "pbActualizar");
        ASSERT_TRUE(Esperar([&] {
            return r.Leer("SELECT COUNT(*) FROM FACTURA WHERE CodigoCliente = ?", {cliente}).toInt() == 1;
        })) << "no invoice\n" << Informe();
        // No other workstation holds the invoicing lock: a run that waited it out warns that one
        // does and makes no invoice.
        EXPECT_FALSE(r.Informe().contains(QStringLiteral("Otro puesto de trabajo está facturando")))
            << "invoicing waited for a lock\n" << Informe();
        r.m_vigilante.Olvidar(validacion);
        r.m_vigilante.Olvidar(continuar);
        factura = r.Leer("SELECT NumeroFactura FROM FACTURA WHERE CodigoCliente = ?", {cliente}).toInt();
        EXPECT_DOUBLE_EQ(r.Leer("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = ?", {factura}).toDouble(),
                         101.04);

        const QString pdf = QDir(r.m_salida).filePath("factura.pdf");
        GuardarVistaPreviaEnPDF(pdf);
        TRecorrido::Clic(facturacion, "pbImprimir");
        // The run's print hands over to the invoice listing, which lists to its preview.
        TForm* listado = nullptr;
        ASSERT_TRUE(Esperar([&] {
            listado = r.Hija("fFACTLFAC");
            return listado && listado->isVisible();
        })) << "the invoice listing did not open\n" << Informe();
        ListarAVistaPrevia(listado);
        ASSERT_TRUE(Esperar([&] { return QFileInfo(pdf).size() > 0; })) << "no PDF\n" << Informe();
        const QString contenido = TextoPDF(pdf);
        // The seller, the buyer, the lines and the tax summary a Spanish invoice must show.
        for (const char* texto : {kRazonSocialEmpresa, kCIFEmpresa, kDireccionEmpresa, kCodigoPostalEmpresa,
                                  kPoblacionEmpresa, "Talleres Urola", kCIFValido, "Kale Nagusia, 3", "Azpeitia",
                                  "12,50", "62,50", "7,00", "21,00", "83,50", "21", "17,54", "101,04"})
            EXPECT_TRUE(contenido.contains(QString::fromUtf8(texto)))
                << texto << " not in the invoice:\n" << contenido.toStdString();
        listado->Close();
        if (facturacion->isVisible())
            facturacion->Close();
    }

    // The statements of the documentation, run on a connection of their own to the company's
    // database, as the user runs them in sqlite3 or psql.
    void SentenciasDelManual(const QStringList& Titulos)
    {
        TSqlConnectionParams p = r.m_arranque->Marco()->Database->Conexion().Params();
        p.database = r.m_arranque->Marco()->Database->Conexion().DatabaseName();
        TSqlConnection usuario;
        ASSERT_TRUE(usuario.Open(p)) << usuario.LastError().toStdString();
        for (const QString& sentencia : SentenciasDocumentadas(Titulos)) {
            const TSqlResult hecho = usuario.ExecuteNative(sentencia);
            ASSERT_TRUE(hecho.ok) << sentencia.toStdString() << "\n" << hecho.error.toStdString();
        }
    }

    // A purchase order of 10 x TORN-8 at 6,00 to the supplier brought in, received whole from
    // its pending lines (stock up by 10), invoiced from the receipt and the invoice listed.
    void Compra()
    {
        const double existencias = Existencias("TORN-8");
        TForm* pedidos = r.Abrir("Introducción de Pedidos a Proveedor", "fCCOMPEDI");
        ASSERT_NE(pedidos, nullptr) << Informe();
        TRecorrido::Clic(pedidos, "pbAgregar");
        Escribir(TRecorrido::Campo(pedidos, "CodigoProveedor"), "1");
        auto* lineas = TRecorrido::Control<QAbstractItemView>(pedidos, "DBGrid1");
        ASSERT_NE(lineas, nullptr);
        Linea(lineas, "TORN-8", "10");
        EscribirCelda(lineas, Columna(lineas, "Precio"), "6,00");
        TRecorrido::Clic(pedidos, "pbConforme");
        ASSERT_TRUE(Esperar([&] {
            return r.Leer("SELECT COUNT(*) FROM LPEDIDOC L JOIN PEDIDOC P ON P.NumeroPedido = L.NumeroPedido "
                          "WHERE P.CodigoProveedor = 1")
                       .toInt() == 1;
        })) << "the purchase order was not saved\n" << Informe();
        EXPECT_EQ(r.Leer("SELECT Estado FROM LPEDIDOC").toString(), "Pendiente");
        EXPECT_EQ(r.Leer("SELECT Estado FROM PEDIDOC").toString(), "Pendiente");
        EXPECT_DOUBLE_EQ(r.Leer("SELECT Importe FROM LPEDIDOC").toDouble(), 60.0)
            << r.Leer("SELECT Cantidad FROM LPEDIDOC").toString().toStdString() << " x "
            << r.Leer("SELECT Precio FROM LPEDIDOC").toString().toStdString();
        pedidos->Close();

        TForm* entradas = r.Abrir("Introducción de &Registros de Entrada (Recepciones)", "fCCOMRECE");
        ASSERT_NE(entradas, nullptr) << Informe();
        r.m_vigilante.Esperar("Desea crear un nuevo registro de entrada", [](QWidget* w) {
            TVigilante::Pulsar(w, "pbSI");
        });
        r.m_vigilante.Esperar("Almac[eé]n de Entrada por Defecto", [](QWidget* w) {
            TVigilante::Pulsar(w, "pbAceptar");
        });
        r.m_vigilante.Esperar("Seleccionar los Pedidos a Incorporar", [](QWidget* w) {
            MarcarPrimeraFila(w, "EditCodigoProveedor");
            TVigilante::Pulsar(w, "pbConforme");
        });
        TRecorrido::Clic(entradas, "pbImportar2_Pedido");
        ASSERT_TRUE(Esperar([&] { return r.Leer("SELECT COUNT(*) FROM LENTRADA").toInt() == 1; }))
            << "the receipt did not take the order's pending line\n" << Informe();
        EXPECT_DOUBLE_EQ(Existencias("TORN-8"), existencias + 10) << Informe();
        // The company's first receipt takes the first number.
        EXPECT_EQ(r.Leer("SELECT MIN(NumeroRegistro) FROM ENTRADA").toInt(), 1);
        EXPECT_EQ(r.Leer("SELECT COUNT(*) FROM ENTRADA").toInt(), 1);
        EXPECT_EQ(r.Leer("SELECT Estado FROM LPEDIDOC").toString(), "Terminado");

        const QString pdf = QDir(r.m_salida).filePath("factura-compra.pdf");
        r.m_vigilante.Esperar("actualizar la Entrada como una Factura", [](QWidget* w) {
            TVigilante::Pulsar(w, "pbSI");
        });
        r.m_vigilante.Esperar("N[uú]mero de Factura del Proveedor", [](QWidget* w) {
            if (auto* respuesta = w->findChild<QLineEdit*>("EditRespuesta")) {
                respuesta->selectAll();
                QTest::keyClicks(respuesta, "A-2026-118");
            }
            TVigilante::Pulsar(w, "pbAceptar");
        });
        r.m_vigilante.Esperar("Fecha de Factura", [](QWidget* w) { TVigilante::Pulsar(w, "pbAceptar"); });
        GuardarVistaPreviaEnPDF(pdf);
        TRecorrido::Clic(entradas, "pbImprimir4_Facturar");
        ASSERT_TRUE(Esperar([&] {
            return r.Leer("SELECT COUNT(*) FROM FACTURAC WHERE NumeroFactura = 'A-2026-118'").toInt() == 1;
        })) << "the supplier invoice was not written\n" << Informe();
        EXPECT_DOUBLE_EQ(r.Leer("SELECT TotalFactura FROM FACTURAC").toDouble(), 72.6);
        TForm* listado = nullptr;
        ASSERT_TRUE(Esperar([&] {
            listado = r.Hija("fCCOMLFAC");
            return listado && listado->isVisible();
        })) << "the supplier-invoice listing did not open\n" << Informe();
        ListarAVistaPrevia(listado);
        ASSERT_TRUE(Esperar([&] { return QFileInfo(pdf).size() > 0; })) << "no PDF\n" << Informe();
        const QString contenido = TextoPDF(pdf);
        for (const char* texto : {kRazonSocialEmpresa, "Aceros Deba", "A-2026-118", "60,00", "72,60"})
            EXPECT_TRUE(contenido.contains(QString::fromUtf8(texto)))
                << texto << " not in the listing:\n" << contenido.toStdString();
        listado->Close();
        entradas->Close();
    }

    // The sales invoice posted with the mask brought in: one balanced entry.
    void Contabilizacion()
    {
        TForm* enlace = r.Abrir("de &Facturas de Ventas", "fFACTENCO");
        ASSERT_NE(enlace, nullptr) << Informe();
        TRecorrido::Clic(enlace, "pbListar");
        ASSERT_TRUE(Esperar([&] {
            return r.Leer("SELECT Contabilizada FROM FACTURA WHERE NumeroFactura = ?", {factura}).toString() == "SI";
        })) << "the invoice was not posted\n" << Informe();
        const TSqlResult apuntes = r.m_arranque->Marco()->Database->Conexion().Execute(
            "SELECT CodigoCuenta, ImporteDebe, ImporteHaber FROM APUNTE ORDER BY NumeroApunte");
        ASSERT_TRUE(apuntes.ok) << apuntes.error.toStdString();
        double debe = 0, haber = 0;
        QStringList lineas;
        for (const auto& fila : apuntes.rows) {
            debe += fila[1].toDouble();
            haber += fila[2].toDouble();
            lineas << fila[0].toString() + ' ' + fila[1].toString() + ' ' + fila[2].toString();
        }
        EXPECT_EQ(lineas.join(';'), "430001 101.04 0;700000 0 83.5;477021 0 17.54");
        EXPECT_NEAR(debe, haber, 0.001) << "the entry is not balanced";
        enlace->Close();
    }

    qint64 cliente = 0;
    int pedido = 0;
    int factura = 0;

private:
    double Existencias(const QString& Articulo) const
    {
        // The article's stock after its last movement.
        return r.Leer("SELECT StockArticulo FROM MOVIMTO WHERE CodigoArticulo = ? "
                      "ORDER BY Fecha DESC, Hora DESC, Numero DESC",
                      {Articulo})
            .toDouble();
    }

    // The next preview is saved as PDF with its button (the file name typed into the save
    // dialog) and closed.
    void GuardarVistaPreviaEnPDF(const QString& Pdf)
    {
        r.m_vigilante.Esperar("QFileDialog", [Pdf](QWidget* w) {
            if (auto* nombre = w->findChild<QLineEdit*>("fileNameEdit")) {
                nombre->setFocus();
                nombre->selectAll();
                QTest::keyClicks(nombre, Pdf);
                QTest::keyClick(nombre, Qt::Key_Return);
            } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
                d->selectFile(Pdf);
                static_cast<QDialog*>(d)->accept();
            }
        });
        r.m_vigilante.Esperar("fGENELIMP", [](QWidget* w) {
            QPointer<QWidget> vista(w);
            TVigilante::Pulsar(w, "pbPDF_Exportar");
            if (vista)
                TVigilante::Pulsar(vista, "pbSalir");
        });
    }

    static void ListarAVistaPrevia(TForm* Listado)
    {
        auto* previa = TRecorrido::Control<QAbstractButton>(Listado, "VisualizacionPrevia");
        ASSERT_NE(previa, nullptr);
        if (!previa->isChecked())
            QTest::mouseClick(previa, Qt::LeftButton);
        EXPECT_TRUE(previa->isChecked());
        TRecorrido::Clic(Listado, "pbListar");
    }

    static QString TextoPDF(const QString& Pdf)
    {
        QProcess texto;
        texto.start("pdftotext", {"-layout", Pdf, "-"});
        EXPECT_TRUE(texto.waitForFinished(30000));
        return QString::fromUtf8(texto.readAllStandardOutput());
    }

    TRecorrido& r;
};

TEST(RecorridoNuevoUsuario, DISABLED_EnEsteProceso)
{
    const QString motor = qEnvironmentVariable(kVariableMotor);
    ASSERT_FALSE(motor.isEmpty()) << "started by the engine tests only";
    TRecorrido r;
    ASSERT_NO_FATAL_FAILURE(r.Arrancar());
    EXPECT_EQ(ConfiguracionInicio().MotorBaseDatos.compare(motor, Qt::CaseInsensitive), 0);
    EXPECT_EQ(CodigoEmpresaActiva, 1);
    TPasos pasos(r);

    // ---- setting up: the company's data, then what its accounting program keeps (suppliers,
    // accounts, the posting mask) brought in as the documentation says ----
    ASSERT_NO_FATAL_FAILURE(pasos.DatosEmpresa());
    ASSERT_NO_FATAL_FAILURE(pasos.SentenciasDelManual({QStringLiteral("2."), QStringLiteral("3."),
                                                       QStringLiteral("4.")}));

    // ---- selling: a customer, two articles, an order, its note, the invoice and its print ----
    ASSERT_NO_FATAL_FAILURE(pasos.Cliente());
    ASSERT_NO_FATAL_FAILURE(pasos.Articulo("TORN-8", "Tornillo M8", "12,50"));
    ASSERT_NO_FATAL_FAILURE(pasos.Articulo("ARAND-8", "Arandela M8", "7,00"));
    ASSERT_NO_FATAL_FAILURE(pasos.Pedido());
    ASSERT_NO_FATAL_FAILURE(pasos.AlbaranDelPedido());
    ASSERT_NO_FATAL_FAILURE(pasos.FacturacionEImpresion());

    // ---- buying: a purchase order to the supplier, its receipt and the supplier's invoice ----
    ASSERT_NO_FATAL_FAILURE(pasos.Compra());

    // ---- posting: the sales invoice posted ----
    ASSERT_NO_FATAL_FAILURE(pasos.Contabilizacion());

    // Nothing went wrong on the way, and the program is still there.
    EXPECT_TRUE(r.m_vigilante.Inesperadas.isEmpty())
        << "unexpected windows:\n  " << r.m_vigilante.Inesperadas.join("\n  ").toStdString()
        << "\n" << pasos.Informe();
    EXPECT_EQ(r.m_terminaciones, 0);
    EXPECT_TRUE(r.Principal()->isVisible());
    // What the user saw on the way, for whoever reads the run.
    std::printf("%s\n", r.Informe().toUtf8().constData());
    // No incident recorded either.
    const TSqlResult incidencias = r.m_arranque->Marco()->DatabaseGeneral->Conexion().Execute(
        "SELECT Descripcion, Condiciones FROM INCAPLIC");
    EXPECT_TRUE(incidencias.ok) << incidencias.error.toStdString();
    for (const auto& fila : incidencias.rows)
        ADD_FAILURE() << "incident: " << fila[0].toString().toStdString() << " | "
                      << fila[1].toString().toStdString();
    r.Terminar();
}

} // namespace
