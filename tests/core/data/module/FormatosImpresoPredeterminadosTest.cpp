// The print formats shipped in data/impresos: every file reads, and a new company gets them in
// its IMPRESO, on both engines, without ever overwriting a format the user has.
#include "core/data/module/FormatosImpresoPredeterminados.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/db/DbEngineFixture.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The macro must be a string literal, as it is joined to "/data" at compile time. The tests read
// the files of the source tree.
const QString kCarpetaDatos = QStringLiteral(TARVELO_SOURCE_DIR "/data");

// The formats the program ships, "code:document type", by area.
QStringList FormatosDelPrograma()
{
    // Grouped by area for reading and sorted at the end. A format added to or removed from
    // data/impresos needs the same change here, because the tests compare the whole list.
    QStringList f = {
        // sales
        "ALBARAN:Albaran",
        "ETIQUETA ENVIO:Etiqueta Envio",
        "ETIQUETA TRANSPORTE:Envio",
        "FACTURA:Factura",
        "LISTA EMPAQUE:Lista Empaque",
        // purchasing
        "PEDIDO PROVEEDOR:Pedido Proveedor",
        "SOLICITUD MATERIAL:Solicitud Material",
        "OFERTA PROVEEDOR:Oferta Proveedor",
        "REGISTRO ENTRADA:Registro Entrada",
        "ETIQUETA RECEPCION:Etiqueta Recepcion",
        "FACTURA PROVEEDOR:Factura Proveedor",
        // sales documents beyond the delivery note and the invoice, stock, accounting and the web
        "PEDIDO CLIENTE:Pedido Cliente",
        "OFERTA CLIENTE:Oferta Cliente",
        "CESTA:Cesta",
        "VISITA:Visita",
        "RECIBO:Recibo",
        "INTRASTAT N-EXP:Intrastat N-Exp",
        "INTRASTAT S-EXP:Intrastat S-Exp",
        "INTRASTAT O-EXP:Intrastat O-Exp",
        "INTRASTAT N-IMP:Intrastat N-Imp",
        "INTRASTAT S-IMP:Intrastat S-Imp",
        "INTRASTAT O-IMP:Intrastat O-Imp",
        "MOVIMIENTO ALMACEN:Movimiento Almacen",
        "FICHA ARTICULO:Ficha Articulo",
        "DOC USUARIO WEB:Doc.Usuario Web",
    };
    f.sort();
    return f;
}

// Opening with WriteOnly empties a file that exists, so a test can write the same name again. The
// folder must be there already. A failed ASSERT leaves only this helper, not the test that called
// it.
void Escribir(const QString& ruta, const QByteArray& texto)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

TEST(FormatosImpresoPredeterminados, LosArchivosDelProgramaSeLeen)
{
    QString error;
    const auto formatos = LeerFormatosImpresoPredeterminados(kCarpetaDatos + "/impresos", error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    QStringList tipos;
    for (const auto& f : formatos) {
        tipos << f.Codigo + ":" + f.TipoDocumento;
        EXPECT_EQ(f.Modo, "Grafico") << qPrintable(f.Archivo);
        EXPECT_EQ(f.Formato, "A4") << qPrintable(f.Archivo);
        // The layout's sections, stored with the line ends the format editor writes.
        EXPECT_TRUE(f.Instrucciones.contains("\r\n[CABECERA]\r\n")) << qPrintable(f.Archivo);
        // A value too long for its column would fail on insert and take the whole installation
        // with it, so the sizes are checked on the files themselves. The longest code, ETIQUETA
        // TRANSPORTE, has 19 characters.
        EXPECT_LE(f.Codigo.size(), 20);
        EXPECT_LE(f.Descripcion.size(), 40);
        EXPECT_LE(f.TipoDocumento.size(), 20);
    }
    // Both lists are sorted, so a missing, an extra or a repeated format makes them differ.
    tipos.sort();
    EXPECT_EQ(tipos, FormatosDelPrograma());
}

TEST(FormatosImpresoPredeterminados, ArchivoSinCodigoOInstruccionesEsUnError)
{
    TTempFolder carpeta;
    // The first text has instructions but no code, the second a code but no instructions section.
    // The third has both and fails only for a key the reader does not know.
    const struct {
        const char* texto;
        const char* error;
    } casos[] = {{"Descripcion=X\n[Instrucciones]\n[CABECERA]\n", "no tiene Código o Instrucciones"},
                 {"Codigo=X\nDescripcion=X\n", "no tiene Código o Instrucciones"},
                 {"Codigo=X\nColor=Rojo\n[Instrucciones]\n", "línea desconocida: Color=Rojo"}};
    for (const auto& caso : casos) {
        // Each case overwrites the same file, so the folder holds one bad file at a time and the
        // error must name it.
        Escribir(carpeta.File("MAL.TXT"), caso.texto);
        QString error;
        EXPECT_TRUE(LeerFormatosImpresoPredeterminados(carpeta.Path(), error).isEmpty());
        EXPECT_TRUE(error.contains("MAL.TXT") && error.contains(QString::fromUtf8(caso.error))) << qPrintable(error);
    }
}

class InstalacionFormatosImpresoTest : public TDbEngineTest
{
protected:
    void SetUp() override
    {
        TMensajeria::Instance().SetSink(&sink);
        TDbEngineTest::SetUp();
    }
    void TearDown() override
    {
        // The configuration is shared by the whole process; the alias set by the first company's
        // test would otherwise reach the tests that follow.
        ConfiguracionInicio().AliasBaseDatosModelo.clear();
        TDbEngineTest::TearDown();
        TMensajeria::Instance().SetSink(nullptr);
    }
    // Gives "code:document type" for each row, the same form as FormatosDelPrograma. The table
    // name goes into the SQL as it is, so it can carry its database in front. Callers sort the
    // list again, since the engine's collation may order codes differently from QStringList.
    QStringList Codigos(const QString& tabla = "IMPRESO")
    {
        const TSqlResult r = c->Execute("SELECT Codigo, TipoDocumento FROM " + tabla + " ORDER BY Codigo");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList codigos;
        for (const auto& f : r.rows)
            codigos << f[0].toString() + ":" + f[1].toString();
        return codigos;
    }
    THeadlessMessageSink sink;
};

TEST_P(InstalacionFormatosImpresoTest, CreaLaTablaYNoPisaLosFormatosDelUsuario)
{
    QString error;
    // IMPRESO does not exist yet: the installation makes it from the definitions in the same data
    // folder.
    ASSERT_TRUE(InstalarFormatosImpresoPredeterminados(*c, "IMPRESO", kCarpetaDatos, error)) << qPrintable(error);
    QStringList instalados = Codigos();
    instalados.sort();
    EXPECT_EQ(instalados, FormatosDelPrograma());
    const QString instrucciones = Value("SELECT Instrucciones FROM IMPRESO WHERE Codigo = 'FACTURA'").toString();
    EXPECT_TRUE(instrucciones.contains("Directiva=TicketBAI\r\n")) << qPrintable(instrucciones);
    // The user changes one and deletes another: a second installation restores only the missing one.
    Exec("UPDATE IMPRESO SET Instrucciones = 'propio' WHERE Codigo = 'FACTURA'");
    Exec("DELETE FROM IMPRESO WHERE Codigo = 'ALBARAN'");
    ASSERT_TRUE(InstalarFormatosImpresoPredeterminados(*c, "IMPRESO", kCarpetaDatos, error)) << qPrintable(error);
    // The shipped list has 25 formats: deleting ALBARAN leaves 24 and the second installation
    // brings back 25. A higher count would mean that the changed FACTURA had been added again
    // beside the user's.
    EXPECT_EQ(Codigos().size(), FormatosDelPrograma().size());
    EXPECT_EQ(Value("SELECT Instrucciones FROM IMPRESO WHERE Codigo = 'FACTURA'").toString(), "propio");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(InstalacionFormatosImpresoTest, UnArchivoMaloNoInstalaNada)
{
    TTempFolder carpeta;
    // The subfolder is made first because Escribir does not create folders.
    ASSERT_TRUE(QDir(carpeta.Path()).mkdir("impresos"));
    // The definitions are copied too, so that the faulty format is the only reason left for the
    // installation to fail.
    ASSERT_TRUE(QFile::copy(kCarpetaDatos + "/DATABASE.TXT", carpeta.File("DATABASE.TXT")));
    Escribir(carpeta.File("impresos/A.TXT"), "Codigo=A\n[Instrucciones]\n[CABECERA]\n");
    // B has no instructions section, while A is complete. All files are read before the database
    // is touched, so A is not installed and not even the table is made.
    Escribir(carpeta.File("impresos/B.TXT"), "Codigo=B\n");
    QString error;
    EXPECT_FALSE(InstalarFormatosImpresoPredeterminados(*c, "IMPRESO", carpeta.Path(), error));
    EXPECT_TRUE(error.contains("B.TXT")) << qPrintable(error);
    EXPECT_FALSE(c->Catalogue().TableExists("IMPRESO"));
    // A code longer than its column fails its insert: the rows before it go too.
    Escribir(carpeta.File("impresos/B.TXT"), "Codigo=" + QByteArray(30, 'B') + "\n[Instrucciones]\n");
    EXPECT_FALSE(InstalarFormatosImpresoPredeterminados(*c, "IMPRESO", carpeta.Path(), error));
    EXPECT_TRUE(error.contains("B.TXT")) << qPrintable(error);
    // The failed insert must not leave its transaction open on a connection that others go on
    // using.
    EXPECT_FALSE(c->InTransaction());
    // Whether the table itself stays after the failure is left open; what counts is that A's row
    // is not in it.
    if (c->Catalogue().TableExists("IMPRESO")) {
        EXPECT_TRUE(Codigos().isEmpty());
    }
}

// The first start creates EMPRESA with company 1 and its database; the formats go into that
// company's database, not into the general one.
TEST_P(InstalacionFormatosImpresoTest, LaPrimeraEmpresaNaceConSusFormatos)
{
    // Set before the company's database name is asked for, so that the name below and the one
    // inside the callback come from the same setting.
    ConfiguracionInicio().AliasBaseDatosModelo = DatabaseName("XOQM");
    const QString empresa = TSesionDatos::DatabaseNameEmpresa(1);
    // The callback creates this database without going through the fixture, so on PostgreSQL its
    // name is added to the fixture's list by hand.
    if (Pg())
        m_schemas << empresa;
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = kCarpetaDatos;
    // No callback for initial data is given, and the formats are still expected: installing them
    // is part of creating the company. The lambda captures by reference, which holds because it is
    // called within this test's body.
    opciones.CrearBDEmpresa = [&](int codigo) { return c->CreateDatabase(TSesionDatos::DatabaseNameEmpresa(codigo)); };
    QString tabla = "EMPRESA";
    ASSERT_TRUE(CreacionTablaOK(tabla, *c, {}, -1, opciones));
    // Read from the general connection through the full name; the check that the general database
    // has no IMPRESO of its own follows.
    QStringList instalados = Codigos(empresa + ".dbo.IMPRESO");
    instalados.sort();
    EXPECT_EQ(instalados, FormatosDelPrograma());
    EXPECT_FALSE(c->Catalogue().TableExists("IMPRESO"));
    EXPECT_TRUE(sink.Shown().isEmpty());
    // Seen from the company's own connection.
    TSqlConnection propia;
    // The database exists by now, so this opens it. The table is then named without its database,
    // as the company's own session would.
    OpenOrCreate(propia, empresa);
    const TSqlResult r = propia.Execute("SELECT COUNT(*) FROM IMPRESO WHERE TipoDocumento = 'Factura'");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // The comparison is on the exact type, so "Factura Proveedor" is not counted. If no row came
    // back, the default values would read as 0 and the check would fail.
    EXPECT_EQ(r.rows.value(0).value(0).toInt(), 1);
    propia.Close();
}

INSTANTIATE_FOR_ENGINES(InstalacionFormatosImpresoTest);

} // namespace
