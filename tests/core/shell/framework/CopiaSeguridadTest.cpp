// Backup of a company database into a file and its restore, on both engines.
#include "MarcoTestSupport.h"

#include "core/shell/framework/CopiaSeguridad.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QFileInfo>
#include <QRegularExpression>

class CopiaSeguridadTest : public TMarcoPrueba
{
protected:
    void SetUp() override
    {
        TMarcoPrueba::SetUp();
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
        DialogoCopiaSeguridad() = {};
        TMarcoPrueba::TearDown();
    }

    TSqlConnection& Empresa() { return m_marco->Database->Conexion(); }

    void Ejecutar(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = Empresa().Execute(sql, valores);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }

    void CrearClientes()
    {
        TSqlTableDefinition t;
        t.name = "CLIENTE";
        t.columns = {TSqlColumnInfo::FromText("Codigo", "int"),
                     TSqlColumnInfo::FromText("Nombre", "varchar(30)"),
                     TSqlColumnInfo::FromText("Alta", "datetime"),
                     TSqlColumnInfo::FromText("Saldo", "decimal(12,2)"),
                     TSqlColumnInfo::FromText("Notas", "text")};
        t.primaryKey = {"Codigo"};
        QString error;
        ASSERT_TRUE(Empresa().Catalogue().CreateTable(t, &error)) << qPrintable(error);
        const QVariantList filas[] = {
            {1, "O'Donnell", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)), 12.5, "uno"},
            {2, "Bravo", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), -7.25, QVariant()},
            {3, "Ñandú", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), 0.0, "línea\r\ndos"},
        };
        for (const auto& f : filas)
            Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Alta, Saldo, Notas) "
                     "VALUES (?, ?, ?, ?, ?)",
                     f);
    }

    QStringList Filas(TSqlConnection& conexion)
    {
        const TSqlResult r = conexion.Execute(
            "SELECT Codigo, Nombre, Alta, Saldo, Notas FROM CLIENTE ORDER BY Codigo");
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
    ASSERT_EQ(antes.size(), 3);

    ASSERT_TRUE(DoBackupBaseDatos({}, m_carpeta.Path()));
    const QString archivo = UltimoArchivoCopiaSeguridad();
    EXPECT_TRUE(QFileInfo::exists(archivo));
    const QString nombre = m_marco->DatabaseNameEmpresa(1);
    EXPECT_TRUE(QRegularExpression("/dbb_" + QRegularExpression::escape(nombre) + "_\\d{14}\\.bak$")
                    .match(archivo)
                    .hasMatch())
        << qPrintable(archivo);

    Ejecutar("DELETE FROM CLIENTE WHERE Codigo = 1");
    Ejecutar("UPDATE CLIENTE SET Nombre = 'Cambiado' WHERE Codigo = 2");
    Ejecutar("CREATE TABLE EXTRA (Id int)");

    ASSERT_TRUE(DoRestoreBaseDatos({}, archivo));
    EXPECT_EQ(Filas(Empresa()), antes);
    EXPECT_FALSE(Empresa().Catalogue().TableExists("EXTRA"));
    // The key survives the restore.
    EXPECT_FALSE(Empresa().Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (3, 'x')").ok);
}

TEST_P(CopiaSeguridadTest, UnaCopiaDeOtraBaseDatosOcupaElLugarDeLaActual)
{
    CrearClientes();
    const QStringList origen = Filas(Empresa());
    ASSERT_TRUE(DoBackupBaseDatos({}, m_carpeta.Path()));
    const QString archivo = UltimoArchivoCopiaSeguridad();

    const QString destino = m_marco->DatabaseNameEmpresa(2);
    ASSERT_TRUE(DoRestoreBaseDatos(destino, archivo));
    m_marco->ActivarBaseDatosEmpresa(2);
    EXPECT_EQ(Filas(Empresa()), origen);
    if (GetParam() == TMotorPrueba::PostgreSQL) {
        // The database's functions read its own tables, not those of the backup's database.
        const QString esquema = Empresa().PhysicalDatabase(destino);
        const TSqlResult r = Empresa().ExecuteNative(
            "SELECT COUNT(*), COUNT(*) FILTER (WHERE array_to_string(proconfig, ',') LIKE ?) "
            "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE n.nspname = ? AND proconfig IS NOT NULL",
            {"%search_path=" + esquema + ",%", esquema});
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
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
    DialogoCopiaSeguridad() = [&titulo](const QString& t, const QString&) {
        titulo = t;
        return QString();
    };
    EXPECT_FALSE(DoRestoreBaseDatos({}, {}));
    EXPECT_EQ(titulo, "Seleccione el archivo de backup para restaurar");
    EXPECT_THROW(DoRestoreBaseDatos({}, m_carpeta.File("no.bak")), EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Motores, CopiaSeguridadTest,
                         ::testing::Values(TMotorPrueba::SQLite, TMotorPrueba::PostgreSQL),
                         NombreMotor);
