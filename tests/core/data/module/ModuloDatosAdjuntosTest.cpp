// The attachment store BLOBTAB on both engines: binary files stored, listed, extracted and
// deleted; extraction never leaves the user's private folder whatever the row says.
#include "ModuloDatosFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

class ModuloDatosAdjuntos : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_cfg = ConfiguracionInicio();
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        ConfiguracionInicio().CarpetaTemporal = m_temporal.Path();
    }
    void TearDown() override
    {
        ConfiguracionInicio() = m_cfg;
        ModuloDatosTest::TearDown();
    }

    QString Archivo(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = QDir(m_temporal.Path()).filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
    static QByteArray Leer(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Bytes that are no text in any encoding, with zeros inside.
    static QByteArray Binario(int n)
    {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char((i * 37) % 256));
        return b;
    }

    TConfiguracionInicio m_cfg;
    TTempFolder m_temporal;
};

TEST_P(ModuloDatosAdjuntos, StoreListExtractDelete)
{
    const QByteArray pdf = Binario(3 * 1024 * 1024 + 17); // more than one block of 1 MiB
    const QByteArray xml = "<?xml version=\"1.0\"?><a>\xc3\xb1</a>";
    ASSERT_TRUE(modulo->SetArchivoEnBLOBTAB("dbo.FACTURA", "A|7", "PDFEMail", "PDF",
                                            Archivo("f.pdf", pdf), "Factura", "Enviada"));
    ASSERT_TRUE(
        modulo->SetArchivoEnBLOBTAB("FACTURA", "A|7", "TBAI", "XML", Archivo("t.xml", xml)));
    EXPECT_EQ(modulo->ListaArchivosEnBLOBTAB("FACTURA", "A|7"),
              "PDFEMail|PDF|Factura\r\nTBAI|XML|");
    EXPECT_EQ(modulo->GetTipoObjetoEnBLOBTAB("FACTURA", "A|7", "TBAI"), "XML");

    const QString extraido = modulo->GetArchivoEnBLOBTAB("FACTURA", "A|7", "PDFEMail");
    ASSERT_FALSE(extraido.isEmpty());
    EXPECT_TRUE(extraido.endsWith(".pdf"));
    EXPECT_EQ(Leer(extraido), pdf);
    const QString destino = QDir(m_temporal.Path()).filePath("copia.xml");
    EXPECT_EQ(modulo->GetArchivoEnBLOBTAB("FACTURA", "A|7", "TBAI", destino), destino);
    EXPECT_EQ(Leer(destino), xml);

    // The same object again keeps one row, with the second file.
    ASSERT_TRUE(
        modulo->SetArchivoEnBLOBTAB("FACTURA", "A|7", "TBAI", "XML", Archivo("t2.xml", "<b/>")));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM BLOBTAB WHERE IdObjeto = 'TBAI'").toInt(), 1);
    EXPECT_EQ(Leer(modulo->GetArchivoEnBLOBTAB("FACTURA", "A|7", "TBAI")), "<b/>");

    EXPECT_TRUE(modulo->EliminarArchivoEnBLOBTAB("FACTURA", "A|7", "PDFEMail"));
    EXPECT_EQ(modulo->ListaArchivosEnBLOBTAB("FACTURA", "A|7"), "TBAI|XML|");
    EXPECT_EQ(modulo->GetArchivoEnBLOBTAB("FACTURA", "A|7", "PDFEMail"), "");
}

TEST_P(ModuloDatosAdjuntos, UnreadableFileStoresNothingAndKeepsTheOldRow)
{
    ASSERT_TRUE(
        modulo->SetArchivoEnBLOBTAB("ALBARAN", "1", "Foto", "Imagen", Archivo("a.png", "PNG")));
    EXPECT_FALSE(modulo->SetArchivoEnBLOBTAB("ALBARAN", "1", "Foto", "Imagen",
                                             m_temporal.Path() + "/no-existe.png"));
    EXPECT_EQ(Leer(modulo->GetArchivoEnBLOBTAB("ALBARAN", "1", "Foto")), "PNG");
}

TEST_P(ModuloDatosAdjuntos, TableOfAnotherDatabase)
{
    ASSERT_TRUE(modulo->SetArchivoEnBLOBTAB("ALBARAN", "9", "DocumentoWord", "DOC",
                                            Archivo("d.doc", "DOC")));
    const QString ruta = modulo->GetArchivoEnBLOBTAB(m_main + ".dbo.ALBARAN", "9", "DocumentoWord");
    EXPECT_EQ(Leer(ruta), "DOC");
    EXPECT_TRUE(ruta.endsWith(".doc"));
}

// Whatever the row holds as kind, the file lands in the private folder under a name of ours,
// with an extension only from the allowed list.
TEST_P(ModuloDatosAdjuntos, ExtractionStaysInThePrivateFolder)
{
    struct TCaso {
        const char* tipo;
        const char* extension; // "" = none
    } casos[] = {
        // TipoObjeto holds 10 characters: the hostile values fit in it.
        {"../../../x", ""}, {"exe", ""},     {"sh", ""}, {"PDF", ".pdf"},
        {"/etc/pwd", ""},   {"pdf.exe", ""}, {"", ""},   {"Imagen", ".imagen"},
        {"..\\..\\x.b", ""},
    };
    const QString privada = TModuloDatos::CarpetaPrivadaAdjuntos();
    ASSERT_FALSE(privada.isEmpty());
    EXPECT_EQ(QFileInfo(privada).permissions() & 0x0077, 0) << "private folder open to others";
    modulo->ListaArchivosEnBLOBTAB("X", "1"); // the table exists from its first use
    int n = 0;
    for (const auto& caso : casos) {
        const QString id = QString("Obj%1").arg(++n);
        // The row is written as another program might have left it.
        Exec("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre, Objeto)"
             " VALUES ('X', '1', ?, ?, '../../evil.exe', ?)",
             {id, QString::fromUtf8(caso.tipo), QByteArray("data")});
        const QString ruta = modulo->GetArchivoEnBLOBTAB("X", "1", id);
        ASSERT_FALSE(ruta.isEmpty()) << caso.tipo;
        const QFileInfo info(ruta);
        EXPECT_EQ(info.absolutePath(), QFileInfo(privada).absoluteFilePath()) << caso.tipo;
        const QString extension =
            info.fileName().contains('.') ? "." + info.fileName().section('.', -1) : QString();
        EXPECT_EQ(extension, QString::fromUtf8(caso.extension)) << caso.tipo;
    }
}

INSTANTIATE_FOR_ENGINES(ModuloDatosAdjuntos);

} // namespace
