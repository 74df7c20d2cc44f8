// Backup of a company database into a file and its restore, on both engines.
#include "MarcoTestSupport.h"

#include "core/shell/framework/CopiaSeguridad.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <signal.h>
#include <unistd.h>

// Company 1 is the active one that gets copied; company 2 exists as another database to restore
// into.
class CopiaSeguridadTest : public TMarcoPrueba
{
protected:
    void SetUp() override
    {
        TMarcoPrueba::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the databases are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Iniciar();
        CrearBaseDatosEmpresa(1);
        CrearBaseDatosEmpresa(2);
        m_marco->ActivarBaseDatosEmpresa(1);
        CodigoEmpresaActiva = 1;
    }
    void TearDown() override
    {
        // A test may leave a dialog here that refers to one of its local variables, so it is
        // removed before the next test.
        DialogoCopiaSeguridad() = {};
        TMarcoPrueba::TearDown();
    }

    // Goes through m_marco on each call, so after ActivarBaseDatosEmpresa it reaches the company
    // now active.
    TSqlConnection& Empresa() { return m_marco->Database->Conexion(); }

    void Ejecutar(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = Empresa().Execute(sql, valores);
        // A failure here ends only this function. The calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }

    // A test table with a column of each kind a copy must give back as it was.
    void CrearClientes()
    {
        TSqlTableDefinition t;
        t.name = "PRUCLIENTE";
        t.columns = {TSqlColumnInfo::FromText("Codigo", "int"),
                     TSqlColumnInfo::FromText("Nombre", "varchar(30)"),
                     TSqlColumnInfo::FromText("Alta", "datetime"),
                     TSqlColumnInfo::FromText("Saldo", "decimal(12,2)"),
                     TSqlColumnInfo::FromText("Notas", "text")};
        // The restore test relies on this key: a second row with code 3 must still be refused
        // afterwards.
        t.primaryKey = {"Codigo"};
        QString error;
        ASSERT_TRUE(Empresa().Catalogue().CreateTable(t, &error)) << qPrintable(error);
        // Values that a copy could easily alter: a quote, a negative amount, a null, letters
        // outside ASCII, a line break inside a text, and dates at both ends of the day.
        const QVariantList filas[] = {
            {1, "O'Donnell", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)), 12.5, "uno"},
            {2, "Bravo", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), -7.25, QVariant()},
            {3, "Ñandú", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), 0.0, "línea\r\ndos"},
        };
        for (const auto& f : filas)
            Ejecutar("INSERT INTO PRUCLIENTE (Codigo, Nombre, Alta, Saldo, Notas) "
                     "VALUES (?, ?, ?, ?, ?)",
                     f);
    }

    // Gives each row as one text, such as "2|Bravo|...|NULL", so that whole tables compare as
    // lists. The fixed order keeps the comparison independent of how the rows are stored, and
    // nulls are told apart from empty texts.
    QStringList Filas(TSqlConnection& conexion)
    {
        const TSqlResult r = conexion.Execute(
            "SELECT Codigo, Nombre, Alta, Saldo, Notas FROM PRUCLIENTE ORDER BY Codigo");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList valores;
            for (const QVariant& v : f)
                valores << (v.isNull() ? "NULL" : v.toString());
            filas << valores.join('|');
        }
        return filas;
    }
};

TEST_P(CopiaSeguridadTest, ElNombreDelArchivoLlevaBaseDatosYMomento)
{
    EXPECT_EQ(NombreArchivoCopiaSeguridad("/copias", "XOQ1",
                                          QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              "/copias/dbb_XOQ1_20260304050607.bak");
}

TEST_P(CopiaSeguridadTest, UnaCopiaRestauradaDevuelveLasMismasFilas)
{
    CrearClientes();
    const QStringList antes = Filas(Empresa());
    // Without this, two empty lists would compare as equal after the restore.
    ASSERT_EQ(antes.size(), 3);

    ASSERT_TRUE(DoBackupBaseDatos({}, m_carpeta.Path()));
    const QString archivo = UltimoArchivoCopiaSeguridad();
    EXPECT_TRUE(QFileInfo::exists(archivo));
    const QString nombre = m_marco->DatabaseNameEmpresa(1);
    // The database name is escaped so that its characters count literally, and the moment must be
    // exactly 14 digits, as in 20260304050607.
    EXPECT_TRUE(QRegularExpression("/dbb_" + QRegularExpression::escape(nombre) + "_\\d{14}\\.bak$")
                    .match(archivo)
                    .hasMatch())
        << qPrintable(archivo);

    Ejecutar("DELETE FROM PRUCLIENTE WHERE Codigo = 1");
    Ejecutar("UPDATE PRUCLIENTE SET Nombre = 'Cambiado' WHERE Codigo = 2");
    Ejecutar("CREATE TABLE EXTRA (Id int)");

    ASSERT_TRUE(DoRestoreBaseDatos({}, archivo));
    EXPECT_EQ(Filas(Empresa()), antes);
    // A restore replaces the whole database and does not merge into it, so a table made after the
    // copy must disappear.
    EXPECT_FALSE(Empresa().Catalogue().TableExists("EXTRA"));
    // The key survives the restore.
    EXPECT_FALSE(Empresa().Execute("INSERT INTO PRUCLIENTE (Codigo, Nombre) VALUES (3, 'x')").ok);
}

TEST_P(CopiaSeguridadTest, UnaCopiaDeOtraBaseDatosOcupaElLugarDeLaActual)
{
    CrearClientes();
    const QStringList origen = Filas(Empresa());
    ASSERT_TRUE(DoBackupBaseDatos({}, m_carpeta.Path()));
    const QString archivo = UltimoArchivoCopiaSeguridad();

    const QString destino = m_marco->DatabaseNameEmpresa(2);
    // The destination is named explicitly while company 1 is active; company 2 is activated
    // afterwards to read the result.
    ASSERT_TRUE(DoRestoreBaseDatos(destino, archivo));
    m_marco->ActivarBaseDatosEmpresa(2);
    EXPECT_EQ(Filas(Empresa()), origen);
    if (GetParam() == TMotorPrueba::PostgreSQL) {
        // The database's functions read its own tables, not those of the backup's database.
        const QString esquema = Empresa().PhysicalDatabase(destino);
        // Counts the schema's functions that carry settings of their own, and among them those
        // whose search_path starts with this schema. The comma in the pattern means that another
        // schema must follow it.
        const TSqlResult r = Empresa().ExecuteNative(
            "SELECT COUNT(*), COUNT(*) FILTER (WHERE array_to_string(proconfig, ',') LIKE ?) "
            "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE n.nspname = ? AND proconfig IS NOT NULL",
            {"%search_path=" + esquema + ",%", esquema});
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        // With no such functions the next comparison would hold as 0 = 0 and prove nothing.
        EXPECT_GT(r.rows[0][0].toInt(), 0);
        EXPECT_EQ(r.rows[0][1].toInt(), r.rows[0][0].toInt());
    }
    // The database the backup came from is left as it was.
    m_marco->ActivarBaseDatosEmpresa(1);
    EXPECT_EQ(Filas(Empresa()), origen);
}

TEST_P(CopiaSeguridadTest, SinCarpetaNiArchivoNoHaceNadaYUnArchivoQueNoExisteFalla)
{
    EXPECT_FALSE(DoBackupBaseDatos({}, {}));
    QString titulo;
    // Answers with an empty name, as if no file had been chosen, and keeps the title to show that
    // the dialog was asked for.
    DialogoCopiaSeguridad() = [&titulo](const QString& t, const QString&) {
        titulo = t;
        return QString();
    };
    EXPECT_FALSE(DoRestoreBaseDatos({}, {}));
    EXPECT_EQ(titulo, "Seleccione el archivo de backup para restaurar");
    EXPECT_THROW(DoRestoreBaseDatos({}, m_carpeta.File("no.bak")), EDatabaseError);
}

namespace
{
// Environment variable through which the parent passes the child its data folder, the two database
// aliases and the backup file.
const char* const kRestauracionHijo = "TARVELO_RESTAURACION_HIJO";
const int kFilasGrandes = 100000;
}

// A backup's restore, started in a child process (this program) and killed with its own
// children (pg_restore, psql) at points spread over the time a whole restore takes.
TEST_P(CopiaSeguridadTest, UnaRestauracionInterrumpidaOFallidaDejaLaBaseDatosComoEstaba)
{
    CrearClientes();
    Ejecutar("CREATE TABLE GRANDE (Id int PRIMARY KEY, Texto varchar(60))");
    // Each engine fills the table in one statement of its own dialect, with Ids from 1 to
    // kFilasGrandes.
    const TSqlResult relleno = Empresa().ExecuteNative(
        GetParam() == TMotorPrueba::PostgreSQL
            ? QString("INSERT INTO grande SELECT g, repeat('x', 50) FROM generate_series(1, %1) g")
                  .arg(kFilasGrandes)
            : QString("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) "
                      "INSERT INTO GRANDE SELECT n, printf('%.50c', 'x') FROM g")
                  .arg(kFilasGrandes));
    ASSERT_TRUE(relleno.ok) << qPrintable(relleno.error);
    const QStringList original = Filas(Empresa());
    ASSERT_TRUE(DoBackupBaseDatos({}, m_carpeta.Path()));
    const QString archivo = UltimoArchivoCopiaSeguridad();
    EXPECT_TRUE(QDir(m_carpeta.Path()).entryList({"*.parcial"}).isEmpty());

    // Can be repeated at will: on a database already modified it deletes nothing more, so there
    // are only two valid states, original and modified.
    const auto modificar = [&] {
        Ejecutar("DELETE FROM PRUCLIENTE WHERE Codigo = 1");
        Ejecutar("DELETE FROM GRANDE WHERE Id = 1");
    };
    modificar();
    const QStringList modificado = Filas(Empresa());
    // Accepts either state, but only as a whole: 100000 rows in GRANDE with the original
    // customers, or 99999 with the modified ones. A mixture fails. The result is true for the
    // original state.
    const auto comprobar = [&](const QString& ronda) {
        const QStringList filas = Filas(Empresa());
        EXPECT_TRUE(filas == original || filas == modificado) << qPrintable(ronda);
        const TSqlResult n = Empresa().Execute("SELECT COUNT(*) FROM GRANDE");
        EXPECT_TRUE(n.ok) << qPrintable(ronda + ": " + n.error);
        if (n.ok) {
            EXPECT_EQ(n.rows[0][0].toInt(), kFilasGrandes - (filas == original ? 0 : 1))
                << qPrintable(ronda);
        }
        return filas == original;
    };

    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Four parts joined by line breaks; the child splits them again and relies on this order.
    entorno.insert(kRestauracionHijo, QStringList{m_carpeta.Path(), cfg.AliasBaseDatosGeneral,
                                                  cfg.AliasBaseDatosModelo, archivo}
                                          .join('\n'));
    // A negative time lets the restore run to its end. Returns true only if the child ended by
    // itself with exit code 0.
    const auto restaurarEnHijo = [&](qint64 matarTrasMs) {
        QProcess hijo;
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs in the child before the program starts. The new group takes the child's own id, so
        // a negative id in kill also reaches the processes it starts.
        hijo.setChildProcessModifier([] { setpgid(0, 0); }); // its own group, killed as one
        // The same program runs a single test. That test is disabled in ordinary runs, so the
        // first option is needed, and the asterisk covers the Motores prefix.
        hijo.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_also_run_disabled_tests",
                    QString("--gtest_filter=*CopiaSeguridadHijo.DISABLED_RestauraLaCopia/") +
                        (GetParam() == TMotorPrueba::PostgreSQL ? "PostgreSQL" : "SQLite")});
        EXPECT_TRUE(hijo.waitForStarted(10000));
        // The group is killed only while the child runs: a finished QProcess answers 0 as its
        // id, and kill(-0) would kill this program's own group (the test runner with it).
        const pid_t grupo = pid_t(hijo.processId());
        const auto matar = [&] {
            if (grupo > 0 && hijo.state() != QProcess::NotRunning)
                ::kill(-grupo, SIGKILL);
        };
        // A child that finishes within the time is not killed; only when the wait runs out does
        // the group get the signal.
        if (matarTrasMs >= 0 && !hijo.waitForFinished(int(matarTrasMs)))
            matar();
        if (hijo.state() != QProcess::NotRunning && !hijo.waitForFinished(120000)) {
            // A deadline: a hung child fails the test.
            matar();
            hijo.waitForFinished(5000);
            ADD_FAILURE() << "the restoring child did not finish";
        }
        return hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0;
    };

    QElapsedTimer reloj;
    reloj.start();
    // The whole run sets the scale for the kills below. Its time includes starting the child, as
    // theirs does: if it takes 10 seconds, the fraction 0.2 kills after 2.
    ASSERT_TRUE(restaurarEnHijo(-1)) << "a whole restore in the child";
    const qint64 entera = reloj.elapsed();
    EXPECT_TRUE(comprobar("entera"));
    // Both results are ignored on purpose: a late kill may find the restore already done, so
    // either state will do. The changes are made again each time because the round before may have
    // undone them.
    for (double fraccion : {0.2, 0.4, 0.6, 0.8, 0.95}) {
        modificar();
        restaurarEnHijo(qint64(entera * fraccion));
        comprobar(QString("muerte al %1").arg(fraccion));
    }

    // A damaged file is refused before the database is touched.
    modificar();
    QFile entero(archivo);
    ASSERT_TRUE(entero.open(QIODevice::ReadOnly));
    QFile danado(m_carpeta.File("danado.bak"));
    ASSERT_TRUE(danado.open(QIODevice::WriteOnly));
    danado.write(entero.read(entero.size() / 2));
    // Closed first, so that the half file is on disk before the restore reads it.
    danado.close();
    EXPECT_THROW(DoRestoreBaseDatos({}, danado.fileName()), EDatabaseError);
    // False means the modified state is still there; finding the original rows would mean that the
    // refused file had been restored.
    EXPECT_FALSE(comprobar("dañado"));
    // And the database can still be restored.
    ASSERT_TRUE(DoRestoreBaseDatos({}, archivo));
    EXPECT_TRUE(comprobar("después"));
}

// NombreMotor supplies the ending of each test's name, which must match the "PostgreSQL" or
// "SQLite" that the parent puts in the child's filter.
INSTANTIATE_TEST_SUITE_P(Motores, CopiaSeguridadTest,
                         ::testing::Values(TMotorPrueba::SQLite, TMotorPrueba::PostgreSQL),
                         NombreMotor);

// The child of the test above: the company of the parent's data folder or schemas, restored.
class CopiaSeguridadHijo : public TMarcoPrueba
{
protected:
    void SetUp() override
    {
        TMarcoPrueba::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Without the variable the split does not give four parts, and the assertion below stops
        // the test before any path is used.
        const QStringList datos = qEnvironmentVariable(kRestauracionHijo).split('\n');
        ASSERT_EQ(datos.size(), 4) << "run only by UnaRestauracionInterrumpida...";
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        cfg.CarpetaDatos = datos[0] + '/';
        cfg.CarpetaPrograma = cfg.CarpetaDatos;
        cfg.CarpetaTemporal = datos[0];
        cfg.ArchivoConfiguracion = datos[0] + "/XOQWIN.INI";
        // On PostgreSQL the parent's databases are found by these aliases; with SQLite the data
        // folder set above is enough.
        if (GetParam() == TMotorPrueba::PostgreSQL) {
            cfg.AliasBaseDatosGeneral = datos[1];
            cfg.AliasBaseDatosModelo = datos[2];
        }
        m_archivo = datos[3];
        // The base class has already made a marco for a folder of its own. It is destroyed before
        // the new one is built, so the two never exist together, and the new one starts from the
        // parent's settings.
        m_marco.reset();
        m_marco = std::make_unique<TfGENEINIC>();
        m_marco->FormCreate();
        m_marco->ActivarBaseDatosEmpresa(1);
        CodigoEmpresaActiva = 1;
    }
    QString m_archivo;
};

// The parent reads the outcome from the exit code, which is not 0 if this expectation fails or the
// restore throws.
TEST_P(CopiaSeguridadHijo, DISABLED_RestauraLaCopia)
{
    EXPECT_TRUE(DoRestoreBaseDatos({}, m_archivo));
}

INSTANTIATE_TEST_SUITE_P(Motores, CopiaSeguridadHijo,
                         ::testing::Values(TMotorPrueba::SQLite, TMotorPrueba::PostgreSQL),
                         NombreMotor);
