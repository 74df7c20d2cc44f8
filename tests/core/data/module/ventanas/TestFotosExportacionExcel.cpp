// Pictures of records kept in BLOBTAB and shown in image controls, and the Excel export of a
// header dataset with its lines (the workbook read back with openpyxl).
#include "core/data/module/ModuloDatosFixture.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <stdexcept>

namespace
{

// Fixture for the picture and export tests. Each test starts with a filled PRUCLIENTE table
// already open on its first row, a form that owns every data component the helpers create, and a
// temporary folder for pictures and workbooks. The engine comes from the parameter, so the
// expectations must hold on each engine the suite is instantiated for.
class FotosExcel : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the session used below to create PRUCLIENTE comes from it.
        ModuloDatosTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // checked here. Without the return, the next lines would work on a session that may not
        // exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The configuration is one global object shared by the whole process. These changes would
        // leak into later tests if TearDown did not write m_cfg back.
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        ConfiguracionInicio().CarpetaTemporal = carpeta.Path();
        // The engine fixture's table of customers, of its own shape: a test table.
        CreateClientes(&sesion->Database->Conexion(), "PRUCLIENTE");
        form = std::make_unique<TForm>();
        tabla = Tabla("PRUCLIENTE");
        tabla->Open();
    }
    void TearDown() override
    {
        // Tables, sources and controls are created with the form as owner, so resetting it
        // destroys them while the base fixture's session is still there. After this line tabla
        // dangles.
        form.reset();
        ConfiguracionInicio() = m_cfg;
        ModuloDatosTest::TearDown();
    }

    // Returns a closed table owned by the form, so tests never delete it. It is left closed so
    // that a caller can set master fields before opening it, or use it to test how a closed table
    // is handled.
    TXOQTable* Tabla(const QString& nombre)
    {
        auto* t = new TXOQTable(form.get());
        t->SetDatabaseName(QString());
        t->SetTableName(nombre);
        return t;
    }
    // A picture of w x h pixels written in the given format.
    QString Imagen(const QString& nombre, const char* formato, int w = 8, int h = 6)
    {
        // The default width and height differ on purpose: 8 x 6 shows a swapped or rescaled
        // picture, while a square would hide it. The tests compare sizes and not pixels, since JPG
        // does not keep colours exactly.
        QImage imagen(w, h, QImage::Format_RGB32);
        imagen.fill(Qt::blue);
        const QString ruta = carpeta.File(nombre);
        // The format is passed explicitly, so the file's extension plays no part in how it is
        // written. A failed save is reported but the path is still returned.
        EXPECT_TRUE(imagen.save(ruta, formato)) << formato;
        return ruta;
    }
    // Counts the stored pictures of one PRUCLIENTE record. The table name is compared without an
    // owner prefix, so a row stored under "dbo.PRUCLIENTE" would not be counted.
    int Fotos(const QString& clave)
    {
        return Value("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'PRUCLIENTE' AND ClaveTabla "
                     "= ? AND IdObjeto = 'Foto' AND TipoObjeto = 'Imagen'",
                     {clave})
            .toInt();
    }
    // The sheet's rows, one text per row: "type:value" cells joined by "|".
    QStringList Hoja(const QString& archivo)
    {
        QProcess python;
        // Empty cells inside a row are kept as empty texts and those at its end are cut, so a
        // missing date reads "str:Delta||int:100". The type name tells a real number or date from
        // text that merely looks like one. openpyxl gives a whole number back as int even in a
        // column that also holds floats.
        python.start(
            "/usr/bin/python3",
            {"-c",
             "import sys, openpyxl\n"
             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
             "for fila in ws.iter_rows(values_only=True):\n"
             "    c = ['' if v is None else type(v).__name__ + ':' + str(v) for v in fila]\n"
             "    while c and c[-1] == '': c.pop()\n"
             "    print('|'.join(c))\n",
             archivo});
        // Also false when the interpreter could not be started, so a missing python3 fails here
        // and not later as a puzzling empty sheet.
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // Skipping empty parts drops the last line break, and also any wholly blank row of the
        // sheet. The tests therefore cannot see blank rows between blocks.
        return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // Copied when the fixture object is built, which is before SetUp runs, so it holds the values
    // from before this test's changes.
    TConfiguracionInicio m_cfg = ConfiguracionInicio();
    TTempFolder carpeta;
    std::unique_ptr<TForm> form;
    TXOQTable* tabla = nullptr;
};

TEST_P(FotosExcel, PicturesByNameInEveryFormatAreShownAndReadBack)
{
    // All three rounds write to the same key "1". The count staying at 1 shows that a new picture
    // replaces the stored one whatever its format.
    for (const char* formato : {"PNG", "JPG", "BMP"}) {
        SCOPED_TRACE(formato);
        const QString ruta = Imagen(QString("foto.") + QString(formato).toLower(), formato);
        // New controls in each round, so a size cannot be left over from the round before.
        TImage mostrada, leida;
        // Stored with the "dbo." prefix and read back without it: both forms of the name must lead
        // to the same row.
        modulo->SetFotoEnBLOBTAB("dbo.PRUCLIENTE", "1", &mostrada, ruta);
        EXPECT_EQ(mostrada.Picture().size(), QSize(8, 6));
        EXPECT_EQ(Fotos("1"), 1) << "one row per record and object";
        modulo->GetFotoEnBLOBTAB("PRUCLIENTE", "1", "Foto", &leida);
        EXPECT_EQ(leida.Picture().size(), QSize(8, 6));
    }
    // The extracted copies do not stay behind.
    EXPECT_TRUE(QDir(TModuloDatos::CarpetaPrivadaAdjuntos()).entryList(QDir::Files).isEmpty());

    // The path as a character buffer of the old interface.
    const QByteArray buffer = Imagen("otra.png", "PNG", 3, 3).toLocal8Bit();
    TImage mostrada;
    modulo->SetFotoEnBLOBTAB("PRUCLIENTE", "2", &mostrada, buffer.constData());
    EXPECT_EQ(Fotos("2"), 1);

    // An empty path removes the picture; nothing is then shown.
    modulo->SetFotoEnBLOBTAB("PRUCLIENTE", "1", &mostrada, QString());
    EXPECT_EQ(Fotos("1"), 0);
    TImage vacia;
    // The control is given a picture first, so the null picture at the end proves that reading a
    // missing photo clears it.
    vacia.SetPicture(QPixmap(2, 2));
    modulo->GetFotoEnBLOBTAB("PRUCLIENTE", "1", "Foto", &vacia);
    EXPECT_TRUE(vacia.Picture().isNull());
}

TEST_P(FotosExcel, AFileThatCannotBeReadKeepsTheStoredPicture)
{
    TImage mostrada;
    modulo->SetFotoEnBLOBTAB("PRUCLIENTE", "1", &mostrada, Imagen("a.png", "PNG"));
    // The file was never written. The count after the exception shows that the stored row is not
    // removed before the new file has been read.
    EXPECT_THROW(modulo->SetFotoEnBLOBTAB("PRUCLIENTE", "1", &mostrada, carpeta.File("no.png")),
                 std::runtime_error);
    EXPECT_EQ(Fotos("1"), 1);
}

// Through the window's own BLOBTAB table and a data-aware image: the picture is kept in the
// control's format, whatever the file's, and the record's key names it.
TEST_P(FotosExcel, PictureOfTheCurrentRecordThroughADataAwareImage)
{
    modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM BLOBTAB");
    auto* adjuntos = Tabla("BLOBTAB");
    auto* fuente = new TXOQDataSource(form.get());
    // The chain is table, source, image: the control shows the field Objeto of whichever BLOBTAB
    // row is current in adjuntos.
    fuente->SetTabla(adjuntos);
    adjuntos->Open();
    auto* imagen = new TDBImage(form.get());
    imagen->SetDataSource(fuente);
    imagen->SetDataField("Objeto");
    // Opening left the table on customer 1. The key is taken from the current row, which is why
    // the counts below ask for "2".
    tabla->Next(); // customer 2

    for (const char* formato : {"JPG", "BMP"}) {
        SCOPED_TRACE(formato);
        modulo->SetFotoEnBLOBTAB(tabla->DataSet(), adjuntos->DataSet(), imagen,
                                 Imagen(QString("f.") + formato, formato, 5, 4));
        EXPECT_EQ(Fotos("2"), 1);
        EXPECT_FALSE(imagen->pixmap().isNull());
        TImage leida;
        // Reads the picture back by table name and key, without going through adjuntos, so it must
        // have reached the database and not just the edit buffer of the open table.
        modulo->GetFotoEnBLOBTAB("PRUCLIENTE", "2", "Foto", &leida);
        EXPECT_EQ(leida.Picture().size(), QSize(5, 4));
    }
    modulo->SetFotoEnBLOBTAB(tabla->DataSet(), adjuntos->DataSet(), imagen, QString());
    EXPECT_EQ(Fotos("2"), 0);
}

TEST_P(FotosExcel, ExcelExportOfAHeaderTable)
{
    // A field whose Tag is 999 is skipped by the export, in the title row as well as in the data.
    // That is why Notas appears in none of the rows below.
    tabla->FieldByName("Notas")->Tag = 999; // left out
    const QString archivo = carpeta.File("clientes");
    modulo->ExportarRegistrosAExcel(tabla->DataSet(), nullptr, archivo, "SinDialogo,Silenciosa");
    // The name was given without an extension, and the export adds ".xlsx" itself.
    const QStringList filas = Hoja(archivo + ".xlsx");
    // One title row and four customers. It is an ASSERT because the rows are indexed next.
    ASSERT_EQ(filas.size(), 5);
    EXPECT_EQ(filas[0], "str:Codigo|str:Nombre|str:Fecha|str:Importe");
    EXPECT_EQ(filas[1], "int:1|str:ABC|datetime:2024-03-05 00:00:00|float:12.5");
    EXPECT_EQ(filas[2], "int:2|str:Bravo|datetime:2024-01-31 00:00:00|float:7.25");
    EXPECT_EQ(filas[4], "int:4|str:Delta||int:100") << "the empty date leaves the cell empty";
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(FotosExcel, ExcelExportOfHeadersWithTheirLines)
{
    // A header and lines of the test's own shape: the export writes whatever columns they have,
    // and the sheet below spells these.
    Crear("PRUALBARAN", {"Numero int", "Cliente varchar(20)"}, {"Numero"});
    Crear("PRULINALB", {"Numero int", "Linea int", "Articulo varchar(20)", "Cantidad float"},
          {"Numero", "Linea"});
    Exec("INSERT INTO PRUALBARAN VALUES (1, 'C1'), (2, 'C2')");
    Exec("INSERT INTO PRULINALB VALUES (1, 1, 'TORNILLO', 10.5), (1, 2, 'ARANDELA', 3), "
         "(2, 1, 'TUERCA', 7)");
    auto* cab = Tabla("PRUALBARAN");
    auto* fuente = new TXOQDataSource(form.get());
    fuente->SetTabla(cab);
    auto* lin = Tabla("PRULINALB");
    // Links the lines to the header's current row, so lin holds just the lines of that Numero as
    // the export moves through the headers.
    lin->SetMasterFields("Numero");
    lin->SetMasterSource(fuente);
    cab->Open();
    lin->Open();
    const QString archivo = carpeta.File("albaranes.xlsx");
    // This name already ends in ".xlsx" and must be used as it is, since the sheet is read from
    // the same path.
    modulo->ExportarRegistrosAExcel(cab->DataSet(), lin->DataSet(), archivo, "SinDialogo");
    const QStringList filas = Hoja(archivo);
    // Each header is written as its own block: titles, the header row, the line titles, then its
    // lines. The titles are repeated for the second header.
    const QStringList esperado = {
        "str:Numero|str:Cliente",
        "int:1|str:C1",
        "str:Numero|str:Linea|str:Articulo|str:Cantidad",
        "int:1|int:1|str:TORNILLO|float:10.5",
        "int:1|int:2|str:ARANDELA|int:3",
        "str:Numero|str:Cliente",
        "int:2|str:C2",
        "str:Numero|str:Linea|str:Articulo|str:Cantidad",
        "int:2|int:1|str:TUERCA|int:7",
    };
    EXPECT_EQ(filas, esperado);
}

TEST_P(FotosExcel, ExcelExportQuestions)
{
    // A closed table: the warning, unless no dialogs are wanted.
    auto* cerrada = Tabla("PRUCLIENTE");
    modulo->ExportarRegistrosAExcel(cerrada->DataSet(), nullptr, carpeta.File("x"), "SinDialogo");
    EXPECT_TRUE(sink.Shown().isEmpty());
    // "Silenciosa" alone does not hold back the warning; "SinDialogo" in the call above did.
    modulo->ExportarRegistrosAExcel(cerrada->DataSet(), nullptr, carpeta.File("x"), "Silenciosa");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "¡La tabla o consulta debe estar activada previamente!");

    const QString archivo = carpeta.File("dialogo.xlsx");
    QFile previo(archivo);
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("previo");
    previo.close();
    QString propuesto;
    // Stands in for the file dialog: it records the name proposed and always picks the file that
    // already exists, so the replace question comes up. The lambdas refer to locals of this test,
    // so no export may run through them after it ends.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString& p, bool) {
        propuesto = p;
        return archivo;
    };
    QString abierto;
    // Returning false plays a desktop that cannot open the file, which leads to the last message
    // checked below.
    modulo->AbrirArchivoEscritorio = [&](const QString& a) {
        abierto = a;
        return false;
    };
    sink.Clear();
    sink.Script({"NO"}); // do not replace the existing file
    modulo->ExportarRegistrosAExcel(tabla->DataSet(), nullptr, "clientes", "Silenciosa");
    EXPECT_EQ(propuesto, "clientes.xlsx");
    QFile leido(archivo);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(leido.readAll(), "previo");
    leido.close();

    // Replace it, without title rows, and open it: the desktop cannot.
    sink.Clear();
    // In order: replace the file, no field definitions, open the result. The NO leaves out the
    // title row, so the sheet has four rows and starts with customer 1.
    sink.Script({"SI", "NO", "SI"});
    modulo->ExportarRegistrosAExcel(tabla->DataSet(), nullptr, "clientes", "Silenciosa");
    const QStringList filas = Hoja(archivo);
    ASSERT_EQ(filas.size(), 4);
    EXPECT_TRUE(filas[0].startsWith("int:1|str:ABC|"));
    EXPECT_EQ(abierto, archivo);
    // Three questions and the warning that the file could not be opened.
    ASSERT_EQ(sink.Shown().size(), 4);
    EXPECT_EQ(sink.Shown()[1].text, "¿Desea incluir la definición del formato de los campos?");
    EXPECT_EQ(sink.Shown()[2].text, "El resultado ha sido guardado en " + archivo +
                                        ". ¿Desea abrir el archivo y visualizar su contenido?");
    EXPECT_EQ(sink.Shown()[3].text, "¡Imposible ejecutar la aplicación!");
}

INSTANTIATE_FOR_ENGINES(FotosExcel);

} // namespace
