// A new company's initial data, written with its EMPRESA row in one transaction on both engines:
// the euro, the VAT and surcharge rates, the countries, payment terms and series, the parameter
// records over their owners' defaults; a failure leaves no company behind.
#include "core/data/module/DatosIniciales.h"

#include "core/data/module/CreacionBaseDatos.h"
#include "platform/base/MessageSink.h"
#include "platform/db/DbEngineFixture.h"
#include "support/DefinicionesPrueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The program's definitions as installed: data/ with the areas' tables files, since a new
// company's data names tables the areas define.
const QString kDefiniciones = CarpetaDefinicionesPrueba();

TEST(LeerDatosInicialesTest, TablasColumnasYFilas)
{
    QString error;
    // The first section ends its lines with CRLF and the second with LF, and both must read alike:
    // a carriage return left on the last field would make "Descripcion" and "Euro" fail the
    // comparisons below. The blank line after the euro adds no row, so MONEDA has exactly one.
    const auto tablas =
        LeerDatosIniciales("; comment\r\n[MONEDA]\r\nCodigo|Descripcion\r\n1|Euro\r\n\r\n"
                           "[PAIS]\nCodigo|Nombre\nES|España\nFR|Francia\n",
                           error);
    ASSERT_EQ(tablas.size(), 2) << qPrintable(error);
    EXPECT_EQ(tablas[0].Tabla, "MONEDA");
    EXPECT_EQ(tablas[0].Columnas, (QStringList{"Codigo", "Descripcion"}));
    EXPECT_EQ(tablas[0].Filas, (QList<QStringList>{{"1", "Euro"}}));
    EXPECT_EQ(tablas[1].Filas.size(), 2);
}

TEST(LeerDatosInicialesTest, ErroresNombranLaLinea)
{
    // Lines count from 1. In the second case the [MONEDA] line is 1, the columns are 2 and the row
    // with three values is 3. The tables read up to that point are not handed back: the result is
    // empty in both cases.
    const std::pair<const char*, const char*> casos[] = {
        {"1|Euro\n", "Línea 1: fila fuera de una tabla."},
        {"[MONEDA]\nCodigo|Descripcion\n1|Euro|EUR\n",
         "Línea 3: 3 valores para 2 columnas de la tabla MONEDA."},
    };
    for (const auto& [texto, esperado] : casos) {
        QString error;
        EXPECT_TRUE(LeerDatosIniciales(texto, error).isEmpty()) << texto;
        EXPECT_EQ(error, esperado) << texto;
    }
}

// EMPRESA created on the general database as the first start does, with company 1's database.
class DatosInicialesTest : public TDbEngineTest
{
protected:
    void SetUp() override
    {
        // The sink goes in ahead of the base set-up, so a message sent from there on is kept in
        // it.
        TMensajeria::Instance().SetSink(&sink);
        TDbEngineTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it is
        // checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_empresa = DatabaseName("XOQMODELO1");
        carpeta = kDefiniciones;
    }
    void TearDown() override
    {
        // The company's connection is closed first, so the fixture's own teardown does not run
        // with it still open.
        e.Close();
        // The registration is made through a free function and would outlast the fixture; an empty
        // function takes the place of the one a test gave for PARAFACT.
        RegistrarRegistroInicial("PARAFACT", {});
        TDbEngineTest::TearDown();
        // The sink is a member of this fixture, so the messaging singleton must let go of it
        // before the fixture is destroyed.
        TMensajeria::Instance().SetSink(nullptr);
    }

    // The folder is read on each call, so a test that calls CarpetaPropia changes what later
    // creations read. The general connection is only lent: the fixture keeps it.
    TOpcionesCreacionTabla Opciones()
    {
        TOpcionesCreacionTabla o;
        o.CarpetaDefiniciones = carpeta;
        o.ConexionGeneral = c.get();
        return o;
    }

    // Asks for the EMPRESA table and leaves the rest to two callbacks, one for the company's
    // database and one for its data. It gives false when the data cannot be written and also when
    // EMPRESA is already there.
    bool CrearEmpresa()
    {
        TOpcionesCreacionTabla o = Opciones();
        // A database that is already there counts as success, because an attempt that failed on
        // its data can leave it behind and the next attempt has to go on with it.
        o.CrearBDEmpresa = [this](int) {
            return c->DatabaseExists(m_empresa) || c->CreateDatabase(m_empresa);
        };
        // The data goes through the same connection that creates EMPRESA, which is what lets one
        // transaction undo both. The options passed on are fresh ones without callbacks.
        o.DatosInicialesEmpresa = [this](int, QString& motivo) {
            return CrearDatosIniciales(*c, m_empresa, motivo, Opciones());
        };
        QString tabla = "EMPRESA";
        return CreacionTablaOK(tabla, *c, {}, -1, o);
    }

    // A value of the company's database.
    QVariant Empresa(const QString& sql)
    {
        // Opened at the first question, since the database does not exist until CrearEmpresa has
        // run; later questions use the same connection. A query without rows gives an invalid
        // QVariant, which reads as 0 or as an empty string.
        if (!e.IsOpen()) {
            EXPECT_TRUE(e.Open(Params(m_empresa))) << qPrintable(e.LastError());
        }
        const TSqlResult r = e.Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    // A definitions folder with the program's table definitions and this initial data.
    void CarpetaPropia(const QString& datos)
    {
        carpeta = m_folder.Path() + "/definiciones";
        QDir().mkpath(carpeta);
        // QFile::copy refuses to overwrite, so a second call in the same test must not copy again.
        if (!QFile::exists(carpeta + "/DATABASE.TXT")) {
            ASSERT_TRUE(QFile::copy(kDefiniciones + "/DATABASE.TXT", carpeta + "/DATABASE.TXT"));
        }
        // Truncating matters when a test calls this twice: the second text may be shorter than the
        // first. The file is closed as f goes out of scope, before any creation reads it.
        QFile f(carpeta + "/EMPRESANUEVA.TXT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(datos.toUtf8());
    }

    THeadlessMessageSink sink;
    QString m_empresa, carpeta;
    TSqlConnection e;
};

TEST_P(DatosInicialesTest, NuevaEmpresaEmpiezaConEurosIVAPaisesFormasDePagoYSeries)
{
    // The sales parameters' owner gives its record of defaults; the file's series go over it.
    RegistrarRegistroInicial("PARAFACT", [] {
        return QVariantMap{{"IdRegistro", 1}, {"Series", "SI"}, {"SerieFacturasPorDefecto", 0}};
    });
    ASSERT_TRUE(CrearEmpresa()) << (sink.Shown().isEmpty() ? ""
                                                           : qPrintable(sink.Shown().last().text));
    EXPECT_EQ(Value("SELECT Nombre FROM EMPRESA WHERE Codigo = 1").toString(), "EMPRESA 1");

    EXPECT_EQ(Empresa("SELECT CodigoMonedaBase FROM PARAGENE WHERE IdRegistro = 1").toInt(), 1);
    EXPECT_EQ(Empresa("SELECT Descripcion FROM MONEDA WHERE Codigo = 1").toString(), "Euro");
    EXPECT_EQ(Empresa("SELECT Decimales FROM MONEDA WHERE Codigo = 1").toInt(), 2);
    EXPECT_EQ(Empresa("SELECT AbreviaturaInternacional FROM MONEDA WHERE Codigo = 1").toString(),
              "EUR");
    // Rate number, VAT and surcharge. The number completes the column names: 2 reads Iva2,
    // expected 10, and Recargo2, expected 1.4.
    const std::tuple<int, double, double> tipos[] = {
        {1, 21, 5.2}, {2, 10, 1.4}, {3, 4, 0.5}, {4, 0, 0}};
    for (const auto& [tipo, iva, recargo] : tipos) {
        EXPECT_DOUBLE_EQ(Empresa(QString("SELECT Iva%1 FROM PARAGENE").arg(tipo)).toDouble(), iva)
            << tipo;
        EXPECT_DOUBLE_EQ(Empresa(QString("SELECT Recargo%1 FROM PARAGENE").arg(tipo)).toDouble(),
                         recargo)
            << tipo;
    }
    EXPECT_EQ(Empresa("SELECT CodigoPaisISO FROM PAIS WHERE Codigo = 'es'").toString(), "ES");
    // A lower bound, so countries can be added to the data without touching this test.
    EXPECT_GE(Empresa("SELECT COUNT(*) FROM PAIS").toInt(), 28);
    EXPECT_EQ(Empresa("SELECT NumeroEfectos FROM FPAGO WHERE Codigo = 1").toInt(), 1);
    EXPECT_EQ(Empresa("SELECT NumeroDigitos FROM SERIE WHERE Codigo = 1").toInt(), 6);
    EXPECT_EQ(Empresa("SELECT Funcion FROM SERIE WHERE Codigo = 9").toString(),
              "Facturas Rectificativas");
    EXPECT_EQ(Empresa("SELECT Series FROM PARAFACT").toString(), "SI");
    // The registered defaults say 0 and the value read is 1, so the file went over them, while
    // Series keeps its SI. The count of one below shows that both were merged into a single
    // record.
    EXPECT_EQ(Empresa("SELECT SerieFacturasPorDefecto FROM PARAFACT").toInt(), 1);
    EXPECT_EQ(Empresa("SELECT COUNT(*) FROM PARAFACT").toInt(), 1);
}

TEST_P(DatosInicialesTest, FalloNoDejaEmpresaYElSiguienteArranqueLaCrea)
{
    // MONEDA is valid and comes first; the unknown column is in the second table. The failure
    // therefore arrives with rows already written, which is what makes the checks on the undoing
    // worth something.
    CarpetaPropia(
        "[MONEDA]\nCodigo|Descripcion|Decimales\n1|Euro|2\n[PAIS]\nCodigo|NoEsColumna\nES|x\n");
    EXPECT_FALSE(CrearEmpresa());
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().last().text.contains("NoEsColumna"))
        << qPrintable(sink.Shown().last().text);
    EXPECT_FALSE(c->Catalogue().TableExists("EMPRESA"));
    // Asked from the general connection by its full name, since the undoing has to reach the
    // company's database as well as EMPRESA.
    EXPECT_FALSE(c->Catalogue().TableExists(m_empresa + ".dbo.MONEDA"));

    // The same data without the wrong table: nothing left by the failed attempt may stand in the
    // way of this one.
    CarpetaPropia("[MONEDA]\nCodigo|Descripcion|Decimales\n1|Euro|2\n");
    ASSERT_TRUE(CrearEmpresa());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM EMPRESA").toInt(), 1);
    EXPECT_EQ(Empresa("SELECT Decimales FROM MONEDA WHERE Codigo = 1").toInt(), 2);
}

TEST_P(DatosInicialesTest, EmpresaExistenteNoCambia)
{
    ASSERT_TRUE(CrearEmpresa());
    // Called only to open the connection that the next line uses directly.
    Empresa("SELECT 1");
    // 3 differs from the 2 of the initial data, so writing that data again would show in the
    // value, or as a second row in the count.
    ASSERT_TRUE(e.Execute("UPDATE MONEDA SET Decimales = 3 WHERE Codigo = 1").ok);
    EXPECT_FALSE(CrearEmpresa()); // EMPRESA exists: nothing is created or written again
    EXPECT_EQ(Empresa("SELECT Decimales FROM MONEDA WHERE Codigo = 1").toInt(), 3);
    EXPECT_EQ(Empresa("SELECT COUNT(*) FROM MONEDA").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(DatosInicialesTest);

} // namespace
