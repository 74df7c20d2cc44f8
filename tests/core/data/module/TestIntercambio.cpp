// Record exchange: text export and import of documents, the row clipboard, new rows from
// record texts and the copy of a range of rows to another database.
#include "ModuloDatosFixture.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "support/TempFolder.h"

#include <QFile>
#include <cstring>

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
        Exec("CREATE TABLE ALBARAN (Numero int PRIMARY KEY, Cliente varchar(20), Notas text)");
        Exec("CREATE TABLE LINALB (Numero int, Linea int, Articulo varchar(20), Cantidad float, "
             "PRIMARY KEY (Numero, Linea))");
        Exec("INSERT INTO ALBARAN VALUES (1, 'C1', 'Uno\r\nDos'), (2, 'C2', '')");
        Exec("INSERT INTO LINALB VALUES (1, 1, 'TORNILLO', 10.5), (1, 2, 'ARANDELA', 3), "
             "(2, 1, 'TUERCA', 7)");
        cab = Tabla("ALBARAN");
        fuente = new TXOQDataSource(sesion);
        fuente->SetTabla(cab);
        lin = Tabla("LINALB");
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
        return modulo->EjecutarSentenciaSQL("SELECT Numero, Cliente, Notas FROM ALBARAN ORDER BY "
                                            "Numero") +
               "#" +
               modulo->EjecutarSentenciaSQL("SELECT Numero, Linea, Articulo, Cantidad FROM LINALB "
                                            "ORDER BY Numero, Linea");
    }

    void Vaciar()
    {
        lin->Close();
        cab->Close();
        Exec("DELETE FROM LINALB");
        Exec("DELETE FROM ALBARAN");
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
        const QString fichero = carpeta.File(QString("ALBARAN-%1.TXT").arg(strlen(opciones)));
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
        EXPECT_EQ(Value("SELECT Notas FROM ALBARAN WHERE Numero = 1").toString(), "Uno\r\nDos");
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
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ALBARAN").toInt(), 2);
}

TEST_P(Intercambio, ClipboardPastesEachValueIntoItsField)
{
    Exec("UPDATE ALBARAN SET Cliente = 'C|1' WHERE Numero = 1");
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
    EXPECT_EQ(modulo->EjecutarSentenciaSQL("SELECT Numero, Cliente FROM ALBARAN ORDER BY Numero"),
              "1|C|1\r\n2|C 1");
}

TEST_P(Intercambio, NewRowFromARecordText)
{
    const QString origen = QString::fromUtf8("ALBARAN\r\nNumero=1\r\nCliente=O'Neil\r\n"
                                             "Notas=a·b\r\nNoExiste=x");
    EXPECT_EQ(modulo->DuplicarRegistro(origen, "ALBARAN\r\nNumero=9"), "");
    EXPECT_EQ(Value("SELECT Cliente FROM ALBARAN WHERE Numero = 9").toString(), "O'Neil");
    EXPECT_EQ(Value("SELECT Notas FROM ALBARAN WHERE Numero = 9").toString(), "a\r\nb");
    EXPECT_EQ(modulo->DuplicarRegistro("", "ALBARAN"), "");
}

TEST_P(Intercambio, RangeCopyToAnotherDatabaseIsAllOrNothing)
{
    TSqlConnection& general = sesion->DatabaseGeneral->Conexion();
    const auto ejecutar = [&general](const QString& sql) {
        const TSqlResult r = general.Execute(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    };
    ejecutar("CREATE TABLE LINALB (Numero int, Linea int, Articulo varchar(20), Cantidad float, "
             "PRIMARY KEY (Numero, Linea))");
    ejecutar("INSERT INTO LINALB VALUES (1, 1, 'VIEJO', 1), (5, 1, 'OTRO', 1)");
    auto* origen = Tabla("LINALB");
    origen->Open();
    origen->SetRange({1}, {1});
    auto* destino = new TXOQTable(sesion);
    destino->SetDatabaseName(m_general);
    destino->SetTableName("LINALB");
    destino->Open();
    const auto filas = [&] {
        return modulo->EjecutarSentenciaSQL("SELECT Numero, Linea, Articulo FROM LINALB ORDER BY "
                                            "Numero, Linea",
                                            "DatabaseGeneral");
    };
    ASSERT_TRUE(modulo->CopiarRegistros(origen, destino, "Agregar/Sustituir"));
    EXPECT_EQ(filas(), "1|1|TORNILLO\r\n1|2|ARANDELA\r\n5|1|OTRO");

    // An insert the destination refuses gives back what the delete removed.
    ejecutar("CREATE UNIQUE INDEX LINALB_2 ON LINALB (Articulo)");
    ejecutar("UPDATE LINALB SET Articulo = 'T1' WHERE Numero = 1 AND Linea = 1");
    ejecutar("UPDATE LINALB SET Articulo = 'TORNILLO' WHERE Numero = 5");
    sink.Clear();
    EXPECT_FALSE(modulo->CopiarRegistros(origen, destino, "Agregar/Sustituir"));
    EXPECT_EQ(filas(), "1|1|T1\r\n1|2|ARANDELA\r\n5|1|TORNILLO");
    // Nor is a table copied onto itself.
    EXPECT_FALSE(modulo->CopiarRegistros(origen, origen, "Agregar/Sustituir"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LINALB").toInt(), 3);
}

TEST_P(Intercambio, CopyMatchesKeysOfDatesAndLongTextsByTheirTypedValues)
{
    TSqlConnection& general = sesion->DatabaseGeneral->Conexion();
    const QString tabla = "CREATE TABLE VISITA (Fecha timestamp, Referencia varchar(80), "
                          "Nota varchar(20), PRIMARY KEY (Fecha, Referencia))";
    Exec(tabla);
    ASSERT_TRUE(general.Execute(tabla).ok);
    const QString comun(40, 'R');
    const QDateTime dia(QDate(2026, 3, 1), QTime(9, 30));
    const auto alta = [](TSqlConnection& conexion, const QDateTime& fecha, const QString& ref,
                         const QString& nota) {
        const TSqlResult r = conexion.Execute(
            "INSERT INTO VISITA (Fecha, Referencia, Nota) VALUES (?, ?, ?)", {fecha, ref, nota});
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    };
    alta(*c, dia, comun + "1", "nueva");
    alta(*c, dia.addDays(1), comun + "2", "nueva");
    // The destination: the same key as the first source row, keys that differ only after
    // their 30th character or only in the time of day.
    alta(general, dia, comun + "1", "vieja");
    alta(general, dia, comun + "9", "ajena");
    alta(general, dia.addSecs(60), comun + "1", "ajena");
    auto* origen = Tabla("VISITA");
    origen->Open();
    auto* destino = new TXOQTable(sesion);
    destino->SetDatabaseName(m_general);
    destino->SetTableName("VISITA");
    destino->Open();
    const auto filas = [&] {
        return modulo->EjecutarSentenciaSQL("SELECT Referencia, Nota FROM VISITA ORDER BY "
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
