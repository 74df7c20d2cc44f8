// A new user's first day, on both engines, through the real program: a fresh data folder (and,
// on PostgreSQL, fresh schemas the first start creates), the log-in window, the customers
// window, a customer whose wrong tax id is refused, an article with its price and VAT type, a
// delivery note of two lines typed into its grid (a letter in a quantity is refused and the
// program goes on), the invoicing run, the invoice printed to PDF with the layout the program
// ships, and its totals read back from the PDF. Every window that pops up on the way is
// watched: an error or warning nobody expected fails the road.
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
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
        QTest::mouseClick(b, Qt::LeftButton);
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

// A grid's column by its title.
int Columna(QAbstractItemView* rejilla, const QString& titulo)
{
    for (int c = 0; c < rejilla->model()->columnCount(); ++c)
        if (rejilla->model()->headerData(c, Qt::Horizontal).toString().remove('&') == titulo)
            return c;
    return -1;
}

// Clicks a cell of the current row and types into it (over what its editor holds); Return
// ends the edit.
void EscribirCelda(QAbstractItemView* rejilla, int columna, const QString& texto)
{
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

TEST(RecorridoNuevoUsuario, DISABLED_EnEsteProceso)
{
    const QString motor = qEnvironmentVariable(kVariableMotor);
    ASSERT_FALSE(motor.isEmpty()) << "started by the engine tests only";
    TRecorrido r;
    ASSERT_NO_FATAL_FAILURE(r.Arrancar());
    EXPECT_EQ(ConfiguracionInicio().MotorBaseDatos.compare(motor, Qt::CaseInsensitive), 0);
    EXPECT_EQ(CodigoEmpresaActiva, 1);
    const auto informe = [&r] { return r.Informe().toStdString(); };

    // ---- the customers window opens without a message ----
    const qsizetype mensajesAlAbrir = r.m_sink.Mostrados.size();
    const qsizetype ventanasAlAbrir = r.m_vigilante.Registro.size();
    TForm* clientes = r.Abrir("Maestro de &Clientes", "fFACTCLIE");
    ASSERT_NE(clientes, nullptr) << informe();
    EXPECT_EQ(r.m_sink.Mostrados.size(), mensajesAlAbrir) << informe();
    EXPECT_EQ(r.m_vigilante.Registro.size(), ventanasAlAbrir) << informe();

    // ---- a customer: a wrong tax id is refused, the right one kept ----
    TRecorrido::Clic(clientes, "pbAgregar");
    Escribir(TRecorrido::Campo(clientes, "Nombre"), "Talleres Urola, S.L.");
    // Paid in cash: the invoice's due dates are worked out from the customer's payment term.
    Escribir(TRecorrido::Campo(clientes, "CodigoFPago"), "1");
    r.m_vigilante.EsperarMensajes(kAvisoCIF);
    Escribir(TRecorrido::Campo(clientes, "CIF"), kCIFErroneo);
    TRecorrido::Clic(clientes, "pbConforme");
    EXPECT_TRUE(Esperar([&] { return r.m_vigilante.Vistas(kAvisoCIF) > 0; }))
        << "a wrong tax id was not refused\n" << informe();
    r.m_vigilante.Olvidar(kAvisoCIF);
    EXPECT_EQ(r.Leer("SELECT COUNT(*) FROM CLIENTE").toInt(), 0) << "saved with a wrong tax id";
    Escribir(TRecorrido::Campo(clientes, "CIF"), kCIFValido);
    TRecorrido::Clic(clientes, "pbConforme");
    ASSERT_TRUE(Esperar([&] {
        return r.Leer("SELECT COUNT(*) FROM CLIENTE WHERE CIF = ?", {kCIFValido}).toInt() == 1;
    })) << "the customer was not saved\n" << informe();
    const qint64 cliente =
        r.Leer("SELECT Codigo FROM CLIENTE WHERE CIF = ?", {kCIFValido}).toLongLong();
    EXPECT_EQ(r.Leer("SELECT Nombre FROM CLIENTE WHERE Codigo = ?", {cliente}).toString(),
              "Talleres Urola, S.L.");
    const qsizetype mensajesAntesDeCerrar = r.m_sink.Mostrados.size();
    clientes->Close();
    // The next customer continuous entry started is untouched: nothing to confirm on closing.
    EXPECT_EQ(r.m_sink.Mostrados.size(), mensajesAntesDeCerrar) << informe();

    // ---- an article: 12,50 in the first price list, the general VAT type ----
    TForm* articulos = r.Abrir("Maestro de &Artículos", "fALMAARTI");
    ASSERT_NE(articulos, nullptr) << informe();
    TRecorrido::Clic(articulos, "pbAgregar");
    Escribir(TRecorrido::Control<QLineEdit>(articulos, "EditCodigo"), "TORN-8");
    Escribir(TRecorrido::Campo(articulos, "Descripcion"), "Tornillo M8");
    TRecorrido::Pagina(articulos, "General");
    Escribir(TRecorrido::Campo(articulos, "TipoIVA"), "1");
    TRecorrido::Clic(articulos, "pbConforme");
    ASSERT_TRUE(Esperar([&] {
        return r.Leer("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = 'TORN-8'").toInt() == 1;
    })) << "the article was not saved\n" << informe();
    TRecorrido::Pagina(articulos, "Precios");
    auto* tarifas = TRecorrido::Control<QAbstractItemView>(articulos, "DBGridTarifa");
    ASSERT_NE(tarifas, nullptr);
    Enfocar(tarifas);
    Tecla(Qt::Key_Insert);
    EscribirCelda(tarifas, Columna(tarifas, "Precio Venta"), "12,50");
    // Leaving the row saves it.
    Enfocar(tarifas);
    Tecla(Qt::Key_Up);
    EXPECT_TRUE(Esperar([&] {
        return r.Leer("SELECT Precio FROM TARIFA WHERE CodigoArticulo = 'TORN-8' AND "
                      "NumeroTarifa = 1").toDouble() == 12.5;
    })) << "the price was not saved\n" << informe();
    articulos->Close();

    // ---- a delivery note with two lines typed into its grid ----
    TForm* albaranes = r.Abrir("Introducción de &Albaranes", "fFACTALBA");
    ASSERT_NE(albaranes, nullptr) << informe();
    TRecorrido::Clic(albaranes, "pbAgregar");
    // With series, a new note's number field asks for its series (the general one, 1).
    Escribir(TRecorrido::Control<QLineEdit>(albaranes, "EditNumeroAlbaran"), "1");
    Escribir(TRecorrido::Control<QLineEdit>(albaranes, "EditCodigoCliente"),
             QString::number(cliente));
    TRecorrido::Clic(albaranes, "pbConforme");
    ASSERT_TRUE(Esperar([&] {
        return r.Leer("SELECT COUNT(*) FROM ALBARAN WHERE CodigoCliente = ?", {cliente}).toInt() ==
               1;
    })) << "the note was not saved\n" << informe();
    const int albaran =
        r.Leer("SELECT NumeroAlbaran FROM ALBARAN WHERE CodigoCliente = ?", {cliente}).toInt();
    auto* lineas = TRecorrido::Control<QAbstractItemView>(albaranes, "DBGrid1");
    ASSERT_NE(lineas, nullptr);
    const int cantidad = Columna(lineas, "Cantidad");
    ASSERT_GE(cantidad, 0) << "no quantity column";
    const auto lineasGrabadas = [&] {
        return r.Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = ?", {albaran}).toInt();
    };
    // A new line starts in the article: its code is typed straight away.
    Enfocar(lineas);
    Tecla(Qt::Key_Insert);
    Teclear("TORN-8");
    Tecla(Qt::Key_Return);
    // A letter in the quantity: refused with a message, and the program goes on.
    r.m_vigilante.EsperarMensajes(kAvisoCantidad);
    EscribirCelda(lineas, cantidad, "abc");
    EXPECT_TRUE(Esperar([&] { return r.m_vigilante.Vistas(kAvisoCantidad) > 0; }))
        << "a letter in a quantity gave no message\n" << informe();
    r.m_vigilante.Olvidar(kAvisoCantidad);
    ASSERT_TRUE(albaranes->isVisible());
    EscribirCelda(lineas, cantidad, "5");
    TRecorrido::Clic(albaranes, "pbConforme");
    EXPECT_TRUE(Esperar([&] { return lineasGrabadas() == 1; }))
        << "the first line was not saved\n" << informe();
    Enfocar(lineas);
    Tecla(Qt::Key_Insert);
    Teclear("TORN-8");
    Tecla(Qt::Key_Return);
    EscribirCelda(lineas, cantidad, "3");
    TRecorrido::Clic(albaranes, "pbConforme");
    ASSERT_TRUE(Esperar([&] { return lineasGrabadas() == 2; }))
        << "the second line was not saved\n" << informe();
    EXPECT_DOUBLE_EQ(
        r.Leer("SELECT SUM(Importe) FROM LALBARAN WHERE NumeroAlbaran = ?", {albaran}).toDouble(),
        100.0);
    albaranes->Close();

    // ---- the invoicing run: selection, calculation, update (no wait for a lock) ----
    TForm* seleccion = r.Abrir("Facturación de Albaranes", "fFACTFAC1");
    ASSERT_NE(seleccion, nullptr) << informe();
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
    })) << "the invoicing run did not open\n" << informe();
    TRecorrido::Clic(facturacion, "pbCalcular");
    TRecorrido::Clic(facturacion, "pbActualizar");
    ASSERT_TRUE(Esperar([&] {
        return r.Leer("SELECT COUNT(*) FROM FACTURA WHERE CodigoCliente = ?", {cliente}).toInt() ==
               1;
    })) << "no invoice\n" << informe();
    // No other workstation holds the invoicing lock: a run that waited it out warns that one
    // does and makes no invoice.
    EXPECT_FALSE(r.Informe().contains(QStringLiteral("Otro puesto de trabajo está facturando")))
        << "invoicing waited for a lock\n" << informe();
    r.m_vigilante.Olvidar(validacion);
    r.m_vigilante.Olvidar(continuar);
    const int factura =
        r.Leer("SELECT NumeroFactura FROM FACTURA WHERE CodigoCliente = ?", {cliente}).toInt();
    EXPECT_DOUBLE_EQ(
        r.Leer("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = ?", {factura}).toDouble(),
        121.0);

    // ---- printed to PDF with the shipped layout ----
    const QString pdf = QDir(r.m_salida).filePath("factura.pdf");
    // The preview: its PDF button, a file name typed into the save dialog, then closed.
    r.m_vigilante.Esperar("QFileDialog", [pdf](QWidget* w) {
        if (auto* nombre = w->findChild<QLineEdit*>("fileNameEdit")) {
            nombre->setFocus();
            nombre->selectAll();
            QTest::keyClicks(nombre, pdf);
            QTest::keyClick(nombre, Qt::Key_Return);
        } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
            d->selectFile(pdf);
            static_cast<QDialog*>(d)->accept();
        }
    });
    r.m_vigilante.Esperar("fGENELIMP", [](QWidget* w) {
        QPointer<QWidget> vista(w);
        TVigilante::Pulsar(w, "pbPDF_Exportar");
        if (vista)
            TVigilante::Pulsar(vista, "pbSalir");
    });
    TRecorrido::Clic(facturacion, "pbImprimir");
    // The run's print hands over to the invoice listing, which lists to its preview.
    TForm* listado = nullptr;
    ASSERT_TRUE(Esperar([&] {
        listado = r.Hija("fFACTLFAC");
        return listado && listado->isVisible();
    })) << "the invoice listing did not open\n" << informe();
    auto* previa = TRecorrido::Control<QAbstractButton>(listado, "VisualizacionPrevia");
    ASSERT_NE(previa, nullptr);
    if (!previa->isChecked())
        QTest::mouseClick(previa, Qt::LeftButton);
    EXPECT_TRUE(previa->isChecked());
    TRecorrido::Clic(listado, "pbListar");
    ASSERT_TRUE(Esperar([&] { return QFileInfo(pdf).size() > 0; }))
        << "no PDF\n" << informe();
    EXPECT_EQ(r.m_vigilante.Vistas("fGENELIMP"), 1) << "no preview";

    QProcess texto;
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString contenido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(contenido.contains("Talleres Urola")) << contenido.toStdString();
    EXPECT_TRUE(contenido.contains(kCIFValido)) << contenido.toStdString();
    for (const char* importe : {"12,50", "62,50", "37,50", "100,00", "21,00", "121,00"})
        EXPECT_TRUE(contenido.contains(QString::fromLatin1(importe)))
            << importe << " not in the invoice:\n" << contenido.toStdString();

    // Nothing went wrong on the way, and the program is still there.
    EXPECT_TRUE(r.m_vigilante.Inesperadas.isEmpty())
        << "unexpected windows:\n  " << r.m_vigilante.Inesperadas.join("\n  ").toStdString()
        << "\n" << informe();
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
