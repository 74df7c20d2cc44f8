// Record exchange: text export and import of documents, the row clipboard, new rows from
// record texts and the copy of a range of rows to another database.
#include "ModuloDatosFixture.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "support/TempFolder.h"

#include <QFile>
#include <cstring>
#include <malloc.h>

namespace
{

class Intercambio : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A header and lines of the test's own shape: the exchange copies whatever columns a
        // pair of tables has, and the expected files below spell these.
        Exec("CREATE TABLE PRUALBARAN (Numero int PRIMARY KEY, Cliente varchar(20), Notas text)");
        Exec("CREATE TABLE PRULINALB (Numero int, Linea int, Articulo varchar(20), Cantidad float, "
             "PRIMARY KEY (Numero, Linea))");
        Exec("INSERT INTO PRUALBARAN VALUES (1, 'C1', 'Uno\r\nDos'), (2, 'C2', '')");
        Exec("INSERT INTO PRULINALB VALUES (1, 1, 'TORNILLO', 10.5), (1, 2, 'ARANDELA', 3), "
             "(2, 1, 'TUERCA', 7)");
        cab = Tabla("PRUALBARAN");
        fuente = new TXOQDataSource(sesion);
        fuente->SetTabla(cab);
        lin = Tabla("PRULINALB");
        lin->SetMasterFields("Numero");
        lin->SetMasterSource(fuente);
        cab->Open();
        lin->Open();
    }

    TXOQTable* Tabla(const QString& nombre)
    {
        auto* t = new TXOQTable(sesion);
        t->SetDatabaseName(QString());
        t->SetTableName(nombre);
        return t;
    }

    QString Contenido()
    {
        return modulo->EjecutarSentenciaSQL("SELECT Numero, Cliente, Notas FROM PRUALBARAN "
                                            "ORDER BY Numero") +
               "#" +
               modulo->EjecutarSentenciaSQL("SELECT Numero, Linea, Articulo, Cantidad FROM "
                                            "PRULINALB ORDER BY Numero, Linea");
    }

    void Vaciar()
    {
        lin->Close();
        cab->Close();
        Exec("DELETE FROM PRULINALB");
        Exec("DELETE FROM PRUALBARAN");
        cab->Open();
        lin->Open();
    }

    QStringList Lineas(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split("\r\n");
    }

    TTempFolder carpeta;
    TXOQTable* cab = nullptr;
    TXOQTable* lin = nullptr;
    TXOQDataSource* fuente = nullptr;
};

TEST_P(Intercambio, ExportThenImportGivesBackHeadersAndLines)
{
    const QString antes = Contenido();
    // With and without the field-list lines.
    for (const char* opciones : {"SinDialogo,ConFormatoCampos", "SinDialogo"}) {
        const QString fichero = carpeta.File(QString("PRUALBARAN-%1.TXT").arg(strlen(opciones)));
        modulo->ExportarRegistros(cab->DataSet(), lin->DataSet(), fichero, opciones);
        const QStringList lineas = Lineas(fichero);
        const int f = QString(opciones).contains("ConFormato") ? 2 : 0;
        if (f) {
            // Field names as the engine spells them.
            EXPECT_EQ(lineas[0].toLower(), "camposcabecera=numero|0|cliente|notas|");
            EXPECT_EQ(lineas[1].toLower(), "camposlinea=numero|linea|articulo|cantidad|");
        }
        // The header carries "0" after its key, each line its line number; the memo's line
        // break travels as "·".
        EXPECT_EQ(lineas[f], QString::fromUtf8("1|0|C1|Uno·Dos|"));
        EXPECT_EQ(lineas[f + 1], "1|1|TORNILLO|10,5|");
        EXPECT_EQ(lineas[f + 3], "2|0|C2||");
        EXPECT_EQ(lineas.size(), f + 6); // the last line ends with CR LF

        Vaciar();
        EXPECT_EQ(modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, opciones), "");
        EXPECT_EQ(Contenido(), antes) << opciones;
        EXPECT_EQ(Value("SELECT Notas FROM PRUALBARAN WHERE Numero = 1").toString(), "Uno\r\nDos");
        lin->Close();
        cab->Close();
        cab->Open();
        lin->Open();
    }
    EXPECT_TRUE(sink.Shown().isEmpty());
}

// A field worked out from the others while the rows are shown (a window's column beside the
// table's own) is not stored data: the file carries only the table's columns, and an import
// gives it no value even where a file's field list names it.
TEST_P(Intercambio, CalculatedFieldsNeitherTravelNorAreImported)
{
    lin->Close();
    cab->Close();
    cab->DataSet()->AddField("Resumen", ftString, 40, fkCalculated);
    cab->DataSet()->OnCalcFields = [](TDataSet* ds) {
        ds->FieldByName("Resumen")->SetValue("R" + ds->FieldByName("Cliente")->AsString());
    };
    lin->DataSet()->AddField("Doble", ftFloat, 0, fkCalculated);
    lin->DataSet()->OnCalcFields = [](TDataSet* ds) {
        ds->FieldByName("Doble")->SetValue(ds->FieldByName("Cantidad")->AsFloat() * 2);
    };
    cab->Open();
    lin->Open();
    cab->First();
    ASSERT_EQ(lin->FieldByName("Doble")->AsFloat(), 21.0);
    const QString antes = Contenido();
    for (const char* opciones : {"SinDialogo,ConFormatoCampos", "SinDialogo"}) {
        const QString fichero = carpeta.File(QString("CALC-%1.TXT").arg(strlen(opciones)));
        modulo->ExportarRegistros(cab->DataSet(), lin->DataSet(), fichero, opciones);
        const QStringList lineas = Lineas(fichero);
        const int f = QString(opciones).contains("ConFormato") ? 2 : 0;
        if (f) {
            EXPECT_EQ(lineas[0].toLower(), "camposcabecera=numero|0|cliente|notas|");
            EXPECT_EQ(lineas[1].toLower(), "camposlinea=numero|linea|articulo|cantidad|");
        }
        EXPECT_EQ(lineas[f], QString::fromUtf8("1|0|C1|Uno·Dos|")) << opciones;
        EXPECT_EQ(lineas[f + 1], "1|1|TORNILLO|10,5|") << opciones;
        Vaciar();
        modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, opciones);
        EXPECT_EQ(Contenido(), antes) << opciones;
    }
    // A file whose field lists name the calculated fields: the stored columns are imported.
    const QString fichero = carpeta.File("CALC-LISTA.TXT");
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CamposCabecera=Numero|0|Resumen|Cliente|\r\nCamposLinea=Numero|Linea|Doble|Articulo|"
                "Cantidad|\r\n5|0|RX|C5|\r\n5|1|99|PERNO|4|\r\n");
    }
    Vaciar();
    modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, "SinDialogo");
    EXPECT_EQ(Contenido(), "5|C5|#5|1|PERNO|4");
    EXPECT_TRUE(sink.Shown().isEmpty());
    cab->DataSet()->OnCalcFields = nullptr;
    lin->DataSet()->OnCalcFields = nullptr;
}

TEST_P(Intercambio, ImportErrorsAskOnceAndAreListed)
{
    const QString fichero = carpeta.File("ALB.TXT");
    modulo->ExportarRegistros(cab->DataSet(), nullptr, fichero, "SinDialogo");
    // Importing the same rows again: every header collides with its key.
    sink.Script({"SI", "SI"});
    modulo->ImportarRegistros(cab->DataSet(), nullptr, fichero, "SinDialogo");
    QStringList preguntas;
    for (const auto& e : sink.Shown())
        if (e.kind == "C")
            preguntas << e.text;
    ASSERT_EQ(preguntas.size(), 2) << qPrintable(preguntas.join("\n"));
    EXPECT_TRUE(preguntas[0].startsWith("¡Imposible grabar el registro 1!. ¿Desea continuar?.\r\n"
                                        "(Motivo: "));
    EXPECT_EQ(preguntas[1], "Se han producido incidencias en el proceso. ¿Desea ver los detalles?");
    const QString detalle = sink.Shown().back().text;
    EXPECT_TRUE(detalle.startsWith("1 - Error grabando el registro 1. Motivo: "))
        << qPrintable(detalle);
    EXPECT_TRUE(detalle.contains("\r\n2 - Error grabando el registro 2. Motivo: "));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRUALBARAN").toInt(), 2);
}

// Files the import cannot read as they stand: each is refused whole with the line and the
// field at fault, and nothing is written, not even the rows before the fault.
TEST_P(Intercambio, UnreadableFilesAreRefusedWholeNamingLineAndField)
{
    const QByteArray cabecera = "7|0|C7|nota|\r\n", linea1 = "7|1|PERNO|4|\r\n";
    struct TCaso {
        const char* nombre;
        QByteArray texto;
        QString donde;
    };
    const TCaso casos[] = {
        {"letters in a number", cabecera + linea1 + "7|2|TUERCA|abc|\r\n", "Línea 3, campo Cantidad: 'abc'"},
        {"letters in a whole number", cabecera + "7|1x|PERNO|4|\r\n", "Línea 2, campo Linea: '1x'"},
        {"a missing value", cabecera + linea1 + "7|2|TUERCA|\r\n", "Línea 3, campo Cantidad: falta"},
        {"a missing header value", "7|0|C7|\r\n" + linea1, "Línea 1, campo Notas: falta"},
        {"a value too many", cabecera + linea1 + "7|2|TUERCA|2|X|\r\n", "Línea 3, campo n.º 5: sobra el valor 'X'"},
        {"Latin-1", "7|0|Mu\xF1oz|nota|\r\n" + linea1, "Línea 1, campo Cliente: el texto no es UTF-8"},
        {"invalid UTF-8", cabecera + linea1 + "7|2|T\xC3(|1|\r\n", "Línea 3, campo Articulo: el texto no es UTF-8"},
        {"a huge number", cabecera + linea1 + "7|2|TUERCA|1e308|\r\n", "Línea 3, campo Cantidad: '1e308' está fuera de rango"},
        {"not a number at all", cabecera + linea1 + "7|2|TUERCA|inf|\r\n", "Línea 3, campo Cantidad:"},
        {"a huge whole number", cabecera + "7|99999999999|PERNO|4|\r\n", "Línea 2, campo Linea: '99999999999' está fuera de rango"},
        {"a bad field list", "CamposCabecera=Numero|0|Cliente|Notas|\r\nCamposLinea=Numero|Linea|Articulo|Cantidad|\r\n" +
                                 cabecera + "7|1|PERNO|4|5|\r\n", "Línea 4, campo n.º 5: sobra"},
    };
    Vaciar();
    const QString vacio = Contenido();
    const QString fichero = carpeta.File("MALO.TXT");
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.texto);
        f.close();
        sink.Clear();
        modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, "SinDialogo");
        EXPECT_EQ(Contenido(), vacio);
        ASSERT_FALSE(sink.Shown().isEmpty());
        const QString aviso = sink.Shown().front().text;
        EXPECT_TRUE(aviso.startsWith("¡No se ha importado ningún registro!")) << qPrintable(aviso);
        EXPECT_TRUE(aviso.contains(c.donde, Qt::CaseInsensitive)) << qPrintable(aviso);
        EXPECT_EQ(sink.Shown().size(), 1) << "nothing asked: there is nothing to go on with";
    }
}

// A row the database refuses asks whether to go on; stopping there gives back the rows the
// import wrote before it.
TEST_P(Intercambio, StoppingAtARefusedRowLeavesNothingWritten)
{
    Vaciar();
    Exec("INSERT INTO PRUALBARAN VALUES (8, 'YA', '')");
    const QString antes = Contenido();
    const QString fichero = carpeta.File("CHOQUE.TXT");
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("7|0|C7|nota|\r\n7|1|PERNO|4|\r\n8|0|C8||\r\n");
    f.close();
    sink.Script({"NO"});
    modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, "SinDialogo");
    EXPECT_TRUE(sink.Shown().front().text.startsWith("¡Imposible grabar el registro 8!"));
    EXPECT_EQ(Contenido(), antes);
    EXPECT_EQ(cab->DataSet()->RecordCount(), 1);
}

// Line ends of any kind, and Windows-1252 text when the options declare it, import as they
// were written.
TEST_P(Intercambio, LineEndsAndWindows1252AreReadAsWritten)
{
    struct TCaso {
        const char* nombre;
        QByteArray texto;
        const char* opciones;
        QString contenido;
    };
    const TCaso casos[] = {
        {"CR only", "7|0|C7|nota|\r7|1|PERNO|4|\r7|2|TUERCA|2|\r", "SinDialogo", "7|C7|nota#7|1|PERNO|4\r\n7|2|TUERCA|2"},
        {"LF only", "7|0|C7|nota|\n7|1|PERNO|4|\n", "SinDialogo", "7|C7|nota#7|1|PERNO|4"},
        {"declared Windows-1252", "7|0|Mu\xF1oz|Jos\xE9|\r\n7|1|CA\xD1O|1|\r\n", "SinDialogo,Codificacion=Windows-1252",
         "7|Muñoz|José#7|1|CAÑO|1"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "7|0|Muñoz||\r\n", "SinDialogo", "7|Muñoz|#"},
    };
    const QString fichero = carpeta.File("BIEN.TXT");
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Vaciar();
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.texto);
        f.close();
        sink.Clear();
        modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, c.opciones);
        EXPECT_EQ(Contenido(), c.contenido);
        EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(sink.Shown().value(0).text);
    }
}

// A file is UTF-8 only when it is UTF-8 whole: otherwise the user is asked, told the first line
// and byte that is not, and "NO" writes nothing; Windows-1252 is never guessed. An empty file is
// said to be so.
TEST_P(Intercambio, EncodingIsAskedAndAnEmptyFileSaid)
{
    struct TCaso {
        const char* nombre;
        QByteArray texto;
        QStringList respuestas; // after "¿Realmente desea importar…?"
        QString pregunta;        // the encoding question, empty when none is asked
        QString contenido;       // the tables afterwards ("" for as they were)
        QString aviso;           // the last message shown
    };
    const TCaso casos[] = {
        {"valid UTF-8", "7|0|Muñoz|nota|\r\n7|1|CAÑO|1|\r\n", {}, "", "7|Muñoz|nota#7|1|CAÑO|1", ""},
        {"UTF-8 with one stray byte, NO", "7|0|Muñoz|nota|\r\n7|1|CA\xD1O|1|\r\n", {"NO"},
         "El fichero no está en UTF-8 (línea 2, byte 7 (0xD1))", "", "campo Articulo: el texto no es UTF-8"},
        {"Windows-1252 letters, NO", "7|0|Mu\xF1oz|\x93" "a\x94 \x80|\r\n", {"NO"},
         "(línea 1, byte 7 (0xF1))", "", "campo Cliente: el texto no es UTF-8"},
        {"Windows-1252 letters, SI", "7|0|Mu\xF1oz|\x93" "a\x94 \x80|\r\n", {"SI"}, "(línea 1, byte 7 (0xF1))",
         "7|Muñoz|“a” €#", ""},
        {"a lone CR before the stray byte", "7|0|C7||\r7|1|\xC3|1|\r", {"NO"}, "(línea 2, byte 5 (0xC3))", "",
         "no es UTF-8"},
        {"empty", "", {}, "", "", "El archivo está vacío"},
        {"only line ends", "\r\n\r\n", {}, "", "", "El archivo está vacío"},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}, "", "", "El archivo está vacío"},
    };
    const QString fichero = carpeta.File("CODIF.TXT");
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return fichero; };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Vaciar();
        const QString vacio = Contenido();
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.texto);
        f.close();
        sink.Clear();
        sink.Script(QStringList{"SI"} + c.respuestas);
        modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, "ConDelimitadorStd");
        EXPECT_EQ(Contenido(), QString(c.contenido).isEmpty() ? vacio : c.contenido);
        QStringList preguntas;
        for (const auto& e : sink.Shown())
            if (e.text.contains("UTF-8") && e.text.contains("Windows-1252 (ANSI)"))
                preguntas << e.text;
        if (c.pregunta.isEmpty()) {
            EXPECT_TRUE(preguntas.isEmpty()) << qPrintable(preguntas.value(0));
        } else {
            ASSERT_EQ(preguntas.size(), 1);
            EXPECT_TRUE(preguntas[0].contains(c.pregunta)) << qPrintable(preguntas[0]);
        }
        if (!c.aviso.isEmpty()) {
            EXPECT_TRUE(sink.Shown().back().text.contains(c.aviso, Qt::CaseInsensitive)) << qPrintable(sink.Shown().back().text);
        }
    }
    modulo->DialogoArchivo = nullptr;
}

// Each value passes the caller's check of what it names before anything is written: one
// refused value refuses the file whole, naming its line and field.
TEST_P(Intercambio, ValuesTheCallerRefusesRefuseTheWholeFile)
{
    Vaciar();
    const QString vacio = Contenido();
    const QString fichero = carpeta.File("REFS.TXT");
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("7|0|C7|nota|\r\n7|1|PERNO|4|\r\n7|2|NOEXISTE|1|\r\n");
    f.close();
    QStringList vistos;
    const auto comprobar = [&](bool EsLinea, const QString& Campo, const QString& Valor) {
        vistos << QString("%1:%2=%3").arg(EsLinea).arg(Campo.toLower(), Valor);
        return EsLinea && Campo.toLower() == "articulo" && Valor == "NOEXISTE" ? QString("no existe el artículo 'NOEXISTE'")
                                                                     : QString();
    };
    sink.Clear();
    modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, "SinDialogo", comprobar);
    EXPECT_EQ(Contenido(), vacio);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().front().text.contains("Línea 3, campo Articulo: no existe el artículo 'NOEXISTE'",
                                                   Qt::CaseInsensitive))
        << qPrintable(sink.Shown().front().text);
    EXPECT_TRUE(vistos.contains("0:cliente=C7")) << qPrintable(vistos.join(' '));
    EXPECT_TRUE(vistos.contains("1:articulo=PERNO")) << qPrintable(vistos.join(' '));
}

// The kernel's peak resident size of this process, in KB (0 where it is not told).
long PicoMemoriaKB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : status.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A large file is read and checked line by line, never held whole: refused at its last line,
// a 20 MB file (memos of 1 MB among many small rows) takes the memory of a few copies of its
// largest record (held whole, the file took over 100 MB); imported, what it takes beyond that
// is the rows the datasets hold to show them.
TEST_P(Intercambio, ALargeFileTakesMemoryByItsLargestRecord)
{
    constexpr int kMemos = 20;
    const QString fichero = carpeta.File("GRANDE.TXT");
    const struct {
        const char* nombre;
        QByteArray final;
        long limiteMB;
        const char* contenido;
    } casos[] = {
        {"refused at its last line", "1|9|PERNO|abc|\r\n", 16, "0#0"},
        {"imported", "", 5 * kMemos, "2000#2000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            QFile f(fichero);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray memo(1 << 20, 'x');
            for (int n = 1; n <= 2000; ++n) {
                f.write(QByteArray::number(n) + "|0|C|" + (n % 100 == 0 ? memo : "nota") + "|\r\n");
                f.write(QByteArray::number(n) + "|1|PERNO|4|\r\n");
            }
            f.write(c.final);
        }
        Vaciar();
        // The peak is started again from what the process holds now (Linux: "5" to
        // clear_refs), the memory the allocator keeps from earlier work given back first.
        malloc_trim(0);
        QFile reinicio("/proc/self/clear_refs");
        if (!reinicio.open(QIODevice::WriteOnly) || reinicio.write("5") != 1)
            GTEST_SKIP() << "the peak resident size cannot be measured here";
        reinicio.close();
        const long antes = PicoMemoriaKB();
        sink.Clear();
        modulo->ImportarRegistros(cab->DataSet(), lin->DataSet(), fichero, "SinDialogo");
        const long usados = (PicoMemoriaKB() - antes) / 1024;
        EXPECT_EQ(modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM PRUALBARAN") + "#" +
                      modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM PRULINALB"),
                  c.contenido);
        if (c.final.isEmpty()) {
            EXPECT_EQ(modulo->EjecutarSentenciaSQL("SELECT LENGTH(Notas) FROM PRUALBARAN WHERE Numero = 2000"), "1048576");
        } else {
            EXPECT_TRUE(sink.Shown().value(0).text.contains("Línea 4001, campo Cantidad: 'abc'", Qt::CaseInsensitive))
                << qPrintable(sink.Shown().value(0).text.left(300));
        }
        EXPECT_LT(usados, c.limiteMB) << "MB of peak memory for a file of " << kMemos << " MB";
    }
}

TEST_P(Intercambio, ClipboardPastesEachValueIntoItsField)
{
    Exec("UPDATE PRUALBARAN SET Cliente = 'C|1' WHERE Numero = 1");
    lin->Close();
    cab->Close();
    cab->Open();
    lin->Open();
    cab->First();
    EXPECT_EQ(modulo->CopiarRegistroAlBuffer(cab->DataSet()), "1|C 1|Uno\r\nDos|");
    EXPECT_EQ(modulo->CopiarRegistroAlBufferConNombres(cab->DataSet(), "FormatoINI")
                  .replace("numero=", "Numero=")
                  .replace("cliente=", "Cliente=")
                  .replace("notas=", "Notas="),
              QString::fromUtf8("Numero=1\r\nCliente=C|1\r\nNotas=Uno·Dos\r\n"));
    modulo->CopiarRegistroAlBuffer(cab->DataSet());
    cab->Next();
    modulo->PegarRegistroDelBuffer(cab->DataSet(), "SinIndices");
    cab->Post();
    EXPECT_EQ(modulo->EjecutarSentenciaSQL(
                  "SELECT Numero, Cliente FROM PRUALBARAN ORDER BY Numero"),
              "1|C|1\r\n2|C 1");
}

TEST_P(Intercambio, NewRowFromARecordText)
{
    const QString origen = QString::fromUtf8("PRUALBARAN\r\nNumero=1\r\nCliente=O'Neil\r\n"
                                             "Notas=a·b\r\nNoExiste=x");
    EXPECT_EQ(modulo->DuplicarRegistro(origen, "PRUALBARAN\r\nNumero=9"), "");
    EXPECT_EQ(Value("SELECT Cliente FROM PRUALBARAN WHERE Numero = 9").toString(), "O'Neil");
    EXPECT_EQ(Value("SELECT Notas FROM PRUALBARAN WHERE Numero = 9").toString(), "a\r\nb");
    EXPECT_EQ(modulo->DuplicarRegistro("", "PRUALBARAN"), "");
}

TEST_P(Intercambio, RangeCopyToAnotherDatabaseIsAllOrNothing)
{
    TSqlConnection& general = sesion->DatabaseGeneral->Conexion();
    const auto ejecutar = [&general](const QString& sql) {
        const TSqlResult r = general.Execute(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    };
    ejecutar("CREATE TABLE PRULINALB (Numero int, Linea int, Articulo varchar(20), Cantidad float, "
             "PRIMARY KEY (Numero, Linea))");
    ejecutar("INSERT INTO PRULINALB VALUES (1, 1, 'VIEJO', 1), (5, 1, 'OTRO', 1)");
    auto* origen = Tabla("PRULINALB");
    origen->Open();
    origen->SetRange({1}, {1});
    auto* destino = new TXOQTable(sesion);
    destino->SetDatabaseName(m_general);
    destino->SetTableName("PRULINALB");
    destino->Open();
    const auto filas = [&] {
        return modulo->EjecutarSentenciaSQL("SELECT Numero, Linea, Articulo FROM PRULINALB "
                                            "ORDER BY Numero, Linea",
                                            "DatabaseGeneral");
    };
    ASSERT_TRUE(modulo->CopiarRegistros(origen, destino, "Agregar/Sustituir"));
    EXPECT_EQ(filas(), "1|1|TORNILLO\r\n1|2|ARANDELA\r\n5|1|OTRO");

    // An insert the destination refuses gives back what the delete removed.
    ejecutar("CREATE UNIQUE INDEX PRULINALB_2 ON PRULINALB (Articulo)");
    ejecutar("UPDATE PRULINALB SET Articulo = 'T1' WHERE Numero = 1 AND Linea = 1");
    ejecutar("UPDATE PRULINALB SET Articulo = 'TORNILLO' WHERE Numero = 5");
    sink.Clear();
    EXPECT_FALSE(modulo->CopiarRegistros(origen, destino, "Agregar/Sustituir"));
    EXPECT_EQ(filas(), "1|1|T1\r\n1|2|ARANDELA\r\n5|1|TORNILLO");
    // Nor is a table copied onto itself.
    EXPECT_FALSE(modulo->CopiarRegistros(origen, origen, "Agregar/Sustituir"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRULINALB").toInt(), 3);
}

TEST_P(Intercambio, CopyMatchesKeysOfDatesAndLongTextsByTheirTypedValues)
{
    TSqlConnection& general = sesion->DatabaseGeneral->Conexion();
    // A test table keyed by a date and a text longer than 30 characters.
    const QString tabla = "CREATE TABLE PRUVISITA (Fecha timestamp, Referencia varchar(80), "
                          "Nota varchar(20), PRIMARY KEY (Fecha, Referencia))";
    Exec(tabla);
    ASSERT_TRUE(general.Execute(tabla).ok);
    const QString comun(40, 'R');
    const QDateTime dia(QDate(2026, 3, 1), QTime(9, 30));
    const auto alta = [](TSqlConnection& conexion, const QDateTime& fecha, const QString& ref,
                         const QString& nota) {
        const TSqlResult r = conexion.Execute(
            "INSERT INTO PRUVISITA (Fecha, Referencia, Nota) VALUES (?, ?, ?)", {fecha, ref, nota});
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    };
    alta(*c, dia, comun + "1", "nueva");
    alta(*c, dia.addDays(1), comun + "2", "nueva");
    // The destination: the same key as the first source row, keys that differ only after
    // their 30th character or only in the time of day.
    alta(general, dia, comun + "1", "vieja");
    alta(general, dia, comun + "9", "ajena");
    alta(general, dia.addSecs(60), comun + "1", "ajena");
    auto* origen = Tabla("PRUVISITA");
    origen->Open();
    auto* destino = new TXOQTable(sesion);
    destino->SetDatabaseName(m_general);
    destino->SetTableName("PRUVISITA");
    destino->Open();
    const auto filas = [&] {
        return modulo->EjecutarSentenciaSQL("SELECT Referencia, Nota FROM PRUVISITA ORDER BY "
                                            "Fecha, Referencia",
                                            "DatabaseGeneral");
    };
    // Adding leaves the row whose key exists as it was.
    ASSERT_TRUE(modulo->CopiarRegistros(origen, destino, "Agregar"));
    EXPECT_EQ(filas(), comun + "1|vieja\r\n" + comun + "9|ajena\r\n" + comun + "1|ajena\r\n" +
                           comun + "2|nueva");
    ASSERT_TRUE(modulo->CopiarRegistros(origen, destino, "Agregar/Sustituir"));
    EXPECT_EQ(filas(), comun + "1|nueva\r\n" + comun + "9|ajena\r\n" + comun + "1|ajena\r\n" +
                           comun + "2|nueva");
}

INSTANTIATE_FOR_ENGINES(Intercambio);

} // namespace
