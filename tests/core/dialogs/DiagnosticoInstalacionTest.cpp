// The installation checks from simulated findings: which switches run which check, the texts
// the user reads, backup ages from real files (folders and other names do not count), the
// database server's answers, and a machine left exactly as it was.
#include "core/dialogs/TfGENEDIAG.h"
#include "platform/base/MessageSink.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Runs the installation check against a simulated machine, so that a dead server, a damaged
// database or a missing backup can be tested without having one. The fixture keeps a settings file
// and backup files in a temporary folder, dates them against a fixed clock, and replaces the
// global report hook with one that records title and text in `mostrado`. A test takes a healthy
// environment from Entorno(), spoils part of it, runs the check and compares the exact text. The
// hook must be in place before a check runs, since a finding is shown through it.
const QString kTodos = QStringLiteral(
    "DiagnosticoConfiguracionRegistro=SI\r\nDiagnosticoComprobacionDLLs=SI\r\n"
    "DiagnosticoRealizacionBackupBD=SI\r\nDiagnosticoAgenteMSSQL=SI\r\nDiagnosticoPswMSSQL=SI");
const QString kNinguno = QStringLiteral(
    "DiagnosticoConfiguracionRegistro=NO\r\nDiagnosticoComprobacionDLLs=NO\r\n"
    "DiagnosticoRealizacionBackupBD=NO\r\nDiagnosticoAgenteMSSQL=NO\r\nDiagnosticoPswMSSQL=NO");
// Heading of the backup and server findings. Database and library findings come under another
// heading, which is how a joint report keeps the two groups apart.
const QString kCabeceraServidor =
    QStringLiteral("Las siguientes anomalías han sido detectadas en el servidor de base de datos "
                   "y deben ser reconfiguradas manualmente: \r\n\r\n");
// The three groups of checks, separated by commas. A check needs its group here as well as its
// switch: with "Configuracion" alone, an empty backup folder goes unreported although the backup
// switch is on.
const QString kOpciones = QStringLiteral("Configuracion,RegistroDLL,MotorBaseDatos");

// The members are public because the preparation lambdas of the case table reach them through a
// reference to this base class, which protected access from a derived test would not allow.
class DiagnosticoInstalacion : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Backup ages are counted from this moment and not from the real time, so an expected text
        // such as "1,25 días" stays the same on any day.
        ahora = QDateTime(QDate(2026, 3, 10), QTime(12, 0, 0));
        QDir().mkpath(Copias());
        // The backup check takes its databases from this file, separated by "·". The check that
        // opens databases uses the different list given in Entorno().
        Escribir(carpeta.File("XOQWIN.INI"),
                 "[Configuración]\r\nUbicacionArchivosCopia=" + Copias() +
                     "\r\nBasesDatos=XOQGENERAL·XOQ1\r\n");
        anterior = MostrarInformeDiagnostico();
        // Each call adds one entry with title and text joined by "|", so a single list comparison
        // also notices a second window.
        MostrarInformeDiagnostico() = [this](const QString& texto, const QString& titulo) {
            mostrado << titulo + "|" + texto;
        };
    }
    void TearDown() override { MostrarInformeDiagnostico() = anterior; }

    QString Copias() const { return carpeta.File("copias"); }

    // WriteOnly empties an existing file, so a case can replace the settings file. The file is
    // closed on return, and a failed ASSERT leaves only this helper, not the test that called it.
    static void Escribir(const QString& ruta, const QString& texto)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    // A file of the backup folder last changed `horas` before now; or a folder of that name,
    // which is created now, after every file (the clock of the test is months behind).
    void Copia(const QString& nombre, double horas, bool carpetaEnVezDeArchivo = false)
    {
        const QString ruta = Copias() + "/" + nombre;
        // The name may contain subfolders, as in "sub/dir/XOQGENERAL_viejo.bak", and opening a
        // file does not create them.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        if (carpetaEnVezDeArchivo) {
            ASSERT_TRUE(QDir().mkpath(ruta));
            ASSERT_GT(QFileInfo(ruta).lastModified(), ahora);
            return;
        }
        Escribir(ruta, "copia");
        // The date is set after Escribir has closed the file, because writing would move it to the
        // present. ReadWrite opens the file without emptying it; 30 hours become -108000 seconds.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(ahora.addSecs(qint64(-horas * 3600)),
                                  QFileDevice::FileModificationTime));
    }

    // A machine without problems. The two functions answer with an empty string when all is well;
    // other text is the reason that the report quotes. ServidorBaseDatos is left at its default,
    // which the SQLite case relies on.
    TEntornoDiagnostico Entorno(const QString& interruptores = kTodos)
    {
        TEntornoDiagnostico e;
        e.Interruptores = interruptores;
        e.ArchivoConfiguracion = carpeta.File("XOQWIN.INI");
        e.Ahora = ahora;
        e.BasesDatos = {"XOQGENERAL", "XOQMODELO", "XOQMODELO1"};
        e.AbrirBaseDatos = [](const QString&) { return QString(); };
        e.ComprobarLibreria = [] { return QString(); };
        return e;
    }

    // Every file and folder under the test folder with its size and time.
    QStringList Estado() const
    {
        QStringList estado;
        QDirIterator it(carpeta.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // The content goes in as hexadecimal too, so a rewrite that keeps size and date would
            // still be noticed. A folder adds an empty last part.
            QFile f(it.filePath());
            estado << it.filePath() + "|" + QString::number(it.fileInfo().size()) + "|" +
                          it.fileInfo().lastModified().toString(Qt::ISODateWithMs) + "|" +
                          (f.open(QIODevice::ReadOnly) && it.fileInfo().isFile()
                               ? QString::fromUtf8(f.readAll().toHex())
                               : QString());
        }
        // QDirIterator promises no order, so two listings can be compared only once sorted.
        estado.sort();
        return estado;
    }

    TTempFolder carpeta;
    QDateTime ahora;
    QStringList mostrado;
    std::function<void(const QString&, const QString&)> anterior;
};

// Every simulated answer is a failure, so a check that ran in spite of its switch would show up in
// the result.
TEST_F(DiagnosticoInstalacion, TodoApagadoEsCorrectoYNoMuestraNada)
{
    TEntornoDiagnostico e = Entorno(kNinguno);
    e.AbrirBaseDatos = [](const QString&) { return QStringLiteral("no existe"); };
    e.ComprobarLibreria = [] { return QStringLiteral("rota"); };
    e.ServidorBaseDatos = true;
    e.ConectarServidor = [] { return QStringLiteral("Connection refused"); };
    // The password check is the one that only "NO" switches off.
    e.ClaveServidorConfigurada = true;
    TfGENEDIAG ventana;
    EXPECT_TRUE(ventana.DiagnosticoInstalacionOK(kOpciones, e));
    EXPECT_TRUE(mostrado.isEmpty());
}

TEST_F(DiagnosticoInstalacion, HallazgosSimulados)
{
    struct TCaso {
        const char* nombre;
        std::function<void(DiagnosticoInstalacion&, TEntornoDiagnostico&)> preparar;
        QString opciones;
        QString texto; // the whole text shown; empty: nothing found
    };
    const QString sinCopia1 = "- La base de datos XOQ1 no tiene ninguna copia de seguridad.\r\n";
    const QString copiaGeneral = "- La base de datos XOQGENERAL no tiene ninguna copia de seguridad.\r\n";
    const QList<TCaso> casos = {
        {"copias del día: nada", [](auto& t, auto&) {
             // Both copies are less than 24 hours old, which is not reported. The names show the
             // two accepted forms, with and without "dbb_" before the database name and its
             // underscore.
             t.Copia("dbb_XOQGENERAL_20260310000000.bak", 12);
             t.Copia("XOQ1_lunes.bak", 23.5);
         },
         "MotorBaseDatos", ""},
        {"30 horas: 1,25 días", [](auto& t, auto&) {
             // The newest copy decides: 30 / 24 = 1.25 days, written with a decimal comma. The
             // file of 80 hours does not raise the figure.
             t.Copia("dbb_XOQGENERAL_20260309060000.bak", 30);
             t.Copia("sub/dir/XOQGENERAL_viejo.bak", 80);
             t.Copia("XOQ1_x.bak", 2);
         },
         "MotorBaseDatos",
         kCabeceraServidor +
             "- La base de datos XOQGENERAL no tiene copia de seguridad desde hace 1,25 días.\r\n"},
        {"sin copia: lo dice, sin contar días desde 1899", [](auto& t, auto&) {
             t.Copia("dbb_XOQGENERAL_20260310000000.bak", 1);
             t.Copia("XOQ10_x.bak", 1); // another database's name
             t.Copia("XOQ1.bak", 1);    // not a backup file name
         },
         "MotorBaseDatos", kCabeceraServidor + sinCopia1},
        {"una carpeta reciente no es una copia", [](auto& t, auto&) {
             t.Copia("dbb_XOQGENERAL_20260310000000.bak", 1);
             t.Copia("XOQ1_carpeta.bak", 1, true);
             // 48 / 24 = 2 days, written without decimals. Counting the newer folder as a copy
             // would have hidden this finding.
             t.Copia("XOQ1_vieja.bak", 48);
         },
         "MotorBaseDatos",
         kCabeceraServidor +
             "- La base de datos XOQ1 no tiene copia de seguridad desde hace 2 días.\r\n"},
        {"copias apagadas", [](auto&, auto& e) {
             // The backup folder is empty here, so with the switch on both databases would be
             // reported.
             e.Interruptores.replace("DiagnosticoRealizacionBackupBD=SI",
                                     "DiagnosticoRealizacionBackupBD=NO");
         },
         "MotorBaseDatos", ""},
        {"servidor que no responde y sin contraseña", [](auto& t, auto& e) {
             // Fresh copies keep the backup check quiet, which leaves the two server findings: the
             // connection first, then the password.
             t.Copia("dbb_XOQGENERAL_1.bak", 1);
             t.Copia("dbb_XOQ1_1.bak", 1);
             e.ServidorBaseDatos = true;
             e.ConectarServidor = [] { return QStringLiteral("could not connect to server"); };
             e.ClaveServidorConfigurada = false;
         },
         "MotorBaseDatos",
         kCabeceraServidor +
             "- El servidor de base de datos no responde: could not connect to server\r\n"
             "- No hay definida una contraseña para el servidor de base de datos. Una "
             "contraseña evitará accesos no deseados a los datos del sistema desde una "
             "aplicación externa.\r\n"},
        {"SQLite: no hay servidor que comprobar", [](auto& t, auto& e) {
             t.Copia("dbb_XOQGENERAL_1.bak", 1);
             t.Copia("dbb_XOQ1_1.bak", 1);
             e.ConectarServidor = [] { return QStringLiteral("nunca"); };
             e.ClaveServidorConfigurada = false;
         },
         "MotorBaseDatos", ""},
        {"bases de datos que no abren", [](auto&, auto& e) {
             e.AbrirBaseDatos = [](const QString& b) {
                 return b == "XOQMODELO1" ? QStringLiteral("dañada") : QString();
             };
         },
         "Configuracion",
         "Las siguientes anomalías han sido detectadas en la instalación:\r\n\r\n"
         " - No se puede abrir la base de datos XOQMODELO1: dañada\r\n"},
        {"librería que no funciona", [](auto&, auto& e) {
             e.ComprobarLibreria = [] { return QStringLiteral("sin OpenSSL"); };
         },
         "RegistroDLL",
         "Las siguientes anomalías han sido detectadas en la instalación:\r\n\r\n"
         " - La librería TelvanERPnet26 DuZU no funciona en este equipo (sin OpenSSL).\r\n"},
        {"sin carpeta de copias configurada", [](auto& t, auto&) {
             DiagnosticoInstalacion::Escribir(t.carpeta.File("XOQWIN.INI"),
                                              "[Configuración]\r\nBasesDatos=XOQ1\r\n");
         },
         "MotorBaseDatos", ""},
    };
    for (const TCaso& c : casos) {
        // The cases share one folder, so the copies of the previous case go first, and SetUp then
        // writes the settings file again.
        QDir(Copias()).removeRecursively();
        QDir().mkpath(Copias());
        SetUp();
        mostrado.clear();
        TEntornoDiagnostico e = Entorno();
        c.preparar(*this, e);
        // Taken after the preparation, so that a difference can come only from the check.
        const QStringList antes = Estado();
        TfGENEDIAG ventana;
        const bool ok = ventana.DiagnosticoInstalacionOK(c.opciones, e);
        // The result is true exactly when there is nothing to report.
        EXPECT_EQ(ok, c.texto.isEmpty()) << c.nombre;
        if (c.texto.isEmpty())
            EXPECT_TRUE(mostrado.isEmpty()) << c.nombre << ": " << mostrado.join("").toStdString();
        else
            EXPECT_EQ(mostrado, QStringList{"Diagnóstico de la Instalación|" + c.texto}) << c.nombre;
        // Only reported: no file, folder or setting of the machine changes.
        EXPECT_EQ(Estado(), antes) << c.nombre;
    }
}

// The text is requested directly, without a window. The library finding ends with its own line
// break, and two more separate it from the server group, whose first finding is the missing copy
// of XOQGENERAL.
TEST_F(DiagnosticoInstalacion, VariasOpcionesSeInformanJuntas)
{
    TEntornoDiagnostico e = Entorno();
    e.ComprobarLibreria = [] { return QStringLiteral("x"); };
    const QString texto = InformeDiagnosticoInstalacion(kOpciones, e);
    EXPECT_TRUE(texto.startsWith("Las siguientes anomalías han sido detectadas en la instalación"));
    EXPECT_TRUE(texto.contains("(x).\r\n\r\n\r\n" + kCabeceraServidor + "- La base de datos XOQGENERAL"))
        << texto.toStdString();
}

// Calls the real library check instead of a simulated one, so it needs a working library on the
// machine that runs the tests.
TEST_F(DiagnosticoInstalacion, LaLibreriaDelProgramaFunciona)
{
    EXPECT_EQ(ComprobarLibreriaAuxiliar(), QString());
}

} // namespace
