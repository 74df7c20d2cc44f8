// The tables files of the areas, read with the main definition file they sit beside.
#include "core/data/module/DefinicionTablas.h"

#include "platform/base/MessageSink.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Writes the lines as UTF-8 with CR LF endings, the last line included. The ASSERT inside returns
// from this helper alone, so a file that cannot be opened marks the test as failed while the
// caller carries on.
void EscribirArchivoTablas(const TTempFolder& carpeta, const QString& nombre,
                           const QStringList& lineas)
{
    // QFile does not create missing folders, so "areas" has to exist before the file is opened.
    QDir().mkpath(QFileInfo(carpeta.File(nombre)).absolutePath());
    QFile archivo(carpeta.File(nombre));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(lineas.join("\r\n").toUtf8() + "\r\n");
}

class TablasAreasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink collects messages so that a test can check that reading the files showed none.
        TMensajeria::Instance().SetSink(&sink);
        EscribirArchivoTablas(carpeta, "DATABASE.TXT",
                              {"CLIENTE/Clientes|2024-01-10", "CLIENTE/C/1/Codigo/ftInteger/0/*"});
        // This file defines CLIENTE again, with a later date and another column, so the tests can
        // tell that the main file wins by precedence and not by date.
        EscribirArchivoTablas(carpeta, "areas/VENTAS.TXT",
                              {"PEDIDO/Pedidos|2024-03-01", "PEDIDO/C/1/Numero/ftInteger/0/*",
                               "CLIENTE/Clientes|2024-03-01", "CLIENTE/C/1/Otro/ftInteger/0/*"});
        // Written after VENTAS.TXT, so the expected order cannot come from the order of creation.
        EscribirArchivoTablas(carpeta, "areas/ALMACEN.TXT",
                              {"ARTICULO/Artículos|2024-02-20",
                               "ARTICULO/C/1/Codigo/ftString/30/*"});
        // Only the areas' ".TXT" files are tables files.
        EscribirArchivoTablas(carpeta, "areas/NOTAS.BAK", {"NOTA/C/1/Texto/ftString/10/*"});
    }
    // The sink is a member and dies with the fixture, so the messenger, which outlives it, must
    // let go of the pointer first.
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }
    THeadlessMessageSink sink;
    TTempFolder carpeta;
};

TEST_F(TablasAreasTest, AreasTablesFollowTheMainFileInNameOrder)
{
    EXPECT_EQ(ArchivosTablasAreas(carpeta.File("DATABASE.TXT")),
              (QStringList{carpeta.File("areas/ALMACEN.TXT"), carpeta.File("areas/VENTAS.TXT")}));
    const QString texto = GetArchivoCfgEstandar(carpeta.Path());
    // The names come out sorted and CLIENTE appears once, although two files define it. The text
    // itself keeps the reading order, main file first, as the next two checks show.
    EXPECT_EQ(GetTablasArchivoCfg(texto), (QStringList{"ARTICULO", "CLIENTE", "PEDIDO"}));
    EXPECT_LT(texto.indexOf("CLIENTE/C/1/Codigo"), texto.indexOf("ARTICULO/C/1/Codigo"));
    EXPECT_LT(texto.indexOf("ARTICULO/C/1/Codigo"), texto.indexOf("PEDIDO/C/1/Numero"));
    // A table the main file defines keeps the main file's definition.
    EXPECT_EQ(LeerDefinicionTabla("CLIENTE", texto).Columnas.value(0).Nombre, "Codigo");
    EXPECT_EQ(LeerDefinicionTabla("PEDIDO", texto).Columnas.value(0).Nombre, "Numero");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(TablasAreasTest, TheSpecialFileStillReplacesAnAreasTable)
{
    // The .ESP file sits beside the main one and has the last word: PEDIDO's first column changes
    // from Numero to Serie.
    EscribirArchivoTablas(carpeta, "DATABASE.ESP",
                          {"PEDIDO/Pedidos|2024-05-01", "PEDIDO/C/1/Serie/ftString/3/*"});
    const QString texto = GetArchivoCfgEstandar(carpeta.Path());
    EXPECT_EQ(LeerDefinicionTabla("PEDIDO", texto).Columnas.value(0).Nombre, "Serie");
}

TEST_F(TablasAreasTest, AFolderWithoutAreasReadsTheMainFileAlone)
{
    // The fixture's folder already has areas, so this case needs a folder of its own.
    TTempFolder sola;
    EscribirArchivoTablas(sola, "DATABASE.TXT",
                          {"CLIENTE/Clientes|2024-01-10", "CLIENTE/C/1/Codigo/ftInteger/0/*"});
    EXPECT_TRUE(ArchivosTablasAreas(sola.File("DATABASE.TXT")).isEmpty());
    EXPECT_EQ(GetTablasArchivoCfg(GetArchivoCfgEstandar(sola.Path())), QStringList{"CLIENTE"});
}

} // namespace
