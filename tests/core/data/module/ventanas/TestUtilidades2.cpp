// Small data-module services: field display handlers, look-ups of files and tables, saved
// entries, and the voice-note recorder's file.
#include "core/data/module/ModuloDatosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/AlmacenSecretos.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/office/GrabadorAudio.h"
#include "support/TablasDefinidas.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

namespace
{

// Each test gets its own temporary folder and points the program's start-up configuration at it,
// so files written by the module land there instead of in real data folders. The configuration is
// shared by the whole program, which is why a copy is kept in the fixture and put back afterwards.
class Utilidades2 : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // When the base set-up has skipped or failed there is nothing to work with, so the
        // configuration is left untouched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The copy has to be taken before the two folder assignments below, otherwise TearDown
        // would put back the temporary paths.
        m_cfg = ConfiguracionInicio();
        // The data folder is given with a trailing slash and the temporary folder without one;
        // keep both forms when changing these lines.
        ConfiguracionInicio().CarpetaDatos = carpeta.Path() + "/";
        ConfiguracionInicio().CarpetaTemporal = carpeta.Path();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            ConfiguracionInicio() = m_cfg;
        ModuloDatosTest::TearDown();
    }
    TTempFolder carpeta;
    TConfiguracionInicio m_cfg;
};

// The handlers are static, so an in-memory dataset is enough to drive them. The two rows mirror
// each other: what is empty or zero in one has a value in the other, so every handler is seen both
// blanking and formatting.
TEST_P(Utilidades2, FieldDisplayHandlers)
{
    if (Pg())
        GTEST_SKIP() << "no database involved";
    TMemoryDataSet ds;
    ds.columns = {
        {"Fecha", ftDateTime, 0}, {"HoraInicio", ftDateTime, 0}, {"Bultos", ftInteger, 0}};
    // In the first row the time 09:30 sits on the empty date's own day, so it must still be shown
    // as a time. In the second row the hour is the empty date itself, which must be shown as
    // nothing.
    ds.source = {{FechaVacia(), QDateTime(FechaVacia().date(), QTime(9, 30)), 0},
                 {QDateTime(QDate(2026, 12, 14), QTime()), FechaVacia(), 12}};
    ds.Open();
    TField* fecha = ds.FieldByName("Fecha");
    TField* hora = ds.FieldByName("HoraInicio");
    TField* bultos = ds.FieldByName("Bultos");
    // Starting from a non-empty text proves that a handler which shows nothing really clears it,
    // rather than leaving it alone.
    QString texto = "x";
    TModuloDatos::GetTextFecha(fecha, texto, true);
    EXPECT_EQ(texto, "");
    TModuloDatos::GetTextHora(hora, texto, true);
    EXPECT_EQ(texto, "09:30:00");
    TModuloDatos::GetTextInteger(bultos, texto, true);
    EXPECT_EQ(texto, "");
    // The field pointers stay the same; after this move they read the values of the second row.
    ds.Next();
    TModuloDatos::GetTextFecha(fecha, texto, true);
    EXPECT_EQ(texto, fecha->AsString());
    EXPECT_TRUE(texto.startsWith("14/12/2026"));
    TModuloDatos::GetTextHora(hora, texto, true);
    EXPECT_EQ(texto, "");
    TModuloDatos::GetTextInteger(bultos, texto, true);
    EXPECT_EQ(texto, "12");

    // The field is written through SetTextHora below, so the dataset is put in edit state first. A
    // lone number is taken as the hour, an empty text as midnight, and seconds are kept when
    // given: "9" becomes 09:00 and "17:45:10" stays whole.
    ds.Edit();
    struct {
        const char* entrada;
        QTime hora;
    } casos[] = {{"9", QTime(9, 0)}, {"", QTime(0, 0)}, {"17:45:10", QTime(17, 45, 10)}};
    for (const auto& c : casos) {
        TModuloDatos::SetTextHora(hora, c.entrada);
        EXPECT_EQ(hora->AsDateTime().time(), c.hora) << c.entrada;
    }
}

// Instructions are Name=Value entries held in a record's Instrucciones column. The test reads one
// written by plain SQL, adds another through the module, and checks that adding it leaves the
// first in place.
TEST_P(Utilidades2, InstructionsOfARecord)
{
    CrearTablasDefinidas(*c, {QStringLiteral("PERSONAL")});
    // A table keyed by a text code with instructions; the program's ENVASE has none, so this one
    // is the test's own.
    Exec("CREATE TABLE ENVASEPRU (Codigo varchar(10) PRIMARY KEY, Instrucciones text)");
    Exec("INSERT INTO PERSONAL (CodigoOperario, Instrucciones) VALUES (7, 'Turno=Manana')");
    // The doubled quote is SQL's way to write one quote, so the stored key is A'1, the same text
    // passed to the calls below.
    Exec("INSERT INTO ENVASEPRU VALUES ('A''1', '')");
    EXPECT_EQ(modulo->GetValorInstruccionTabla("PERSONAL", "7", "Turno"), "Manana");
    modulo->SetValorInstruccionTabla("PERSONAL", "7", "Seccion", "Montaje");
    EXPECT_EQ(modulo->GetValorInstruccionTabla("PERSONAL", "7", "Seccion"), "Montaje");
    EXPECT_EQ(modulo->GetValorInstruccionTabla("PERSONAL", "7", "Turno"), "Manana");
    // A text key is a value, never part of the statement.
    modulo->SetValorInstruccionTabla("ENVASEPRU", "A'1", "Color", "Rojo");
    EXPECT_EQ(modulo->GetValorInstruccionTabla("ENVASEPRU", "A'1", "Color"), "Rojo");
    // The whole text is compared as a code. No record has it, so the answer is empty, although A'1
    // does hold a Color by now.
    EXPECT_EQ(modulo->GetValorInstruccionTabla("ENVASEPRU", "1 OR 1=1", "Color"), "");
    // A table name that is not a plain name gives an empty answer too, and the count after it
    // shows that the table and its one row are still there.
    EXPECT_EQ(modulo->GetValorInstruccionTabla("ENVASEPRU; DROP TABLE ENVASEPRU", "A'1", "Color"), "");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ENVASEPRU").toInt(), 1);
}

// Entries saved as 'SQL' are asked for as "ConsultasSQL", while 'GeneradorInformes' is asked for
// by its stored name. The answer is the descriptions in alphabetical order, joined by line breaks
// with none at the end.
TEST_P(Utilidades2, SavedEntriesByApplicationAndProfile)
{
    CrearTablasDefinidas(*c, {QStringLiteral("FILTRO")});
    Exec("INSERT INTO FILTRO (NombreTabla, Descripcion, Instrucciones) VALUES "
         "('SQL', 'B ventas', 'AplicacionesContenedoras=VENTAS,ALMACEN'), "
         "('SQL', 'A compras', 'AplicacionesContenedoras=COMPRAS\r\nUsuariosAutorizados=JEFE'), "
         "('GeneradorInformes', 'Informe', '')");
    EXPECT_EQ(modulo->GetFormatosPersonalizados("", "", "ConsultasSQL"), "A compras\r\nB ventas");
    EXPECT_EQ(modulo->GetFormatosPersonalizados("", "", "GeneradorInformes"), "Informe");
    // Both sides are comma-separated lists and one name in common is enough: "PEDIDOS,VENTAS"
    // meets "VENTAS,ALMACEN" in VENTAS.
    EXPECT_EQ(modulo->GetFormatosPersonalizados("", "PEDIDOS,VENTAS", "ConsultasSQL"), "B ventas");
    // 'A compras' does belong to COMPRAS, but it also names JEFE as its authorized user, so it is
    // left out here. The first call, which gives no application, does list it.
    EXPECT_EQ(modulo->GetFormatosPersonalizados("", "COMPRAS", "ConsultasSQL"), "");
}

// The table chosen for a control is kept in a text file under the test's folder. An unknown
// control gives an empty name, and storing a second control must not disturb the first.
TEST_P(Utilidades2, SearchTablesFile)
{
    if (Pg())
        GTEST_SKIP() << "no database involved";
    EXPECT_EQ(modulo->GetTablaBusqueda("edCliente"), "");
    modulo->SetTablaBusqueda("edCliente", "CLIENTE");
    modulo->SetTablaBusqueda("edArticulo", "ARTICULO");
    EXPECT_EQ(modulo->GetTablaBusqueda("edCliente"), "CLIENTE");
    EXPECT_EQ(modulo->GetTablaBusqueda("edArticulo"), "ARTICULO");
    EXPECT_TRUE(QFile::exists(carpeta.File("BUSQUEDA.TXT")));
}

TEST_P(Utilidades2, FiltersOfAKeyedTable)
{
    if (Pg())
        GTEST_SKIP() << "no database involved";
    TXOQTable tabla;
    EXPECT_FALSE(TModuloDatos::TieneFiltros(&tabla));
    // A filter made of nothing but a line break counts as no filter.
    tabla.SetFiltroUsuario("\r\n");
    EXPECT_FALSE(TModuloDatos::TieneFiltros(&tabla));
    tabla.SetFiltroUsuario("Numero > 1");
    EXPECT_TRUE(TModuloDatos::TieneFiltros(&tabla));
}

TEST_P(Utilidades2, RecorderStartsFromTheMinimalWaveFile)
{
    if (Pg())
        GTEST_SKIP() << "no database involved";
    office::TGrabadorAudio grabador;
    modulo->SetAudioRecorder(&grabador);
    EXPECT_EQ(grabador.EnabledButtons, office::TGrabadorAudio::btRecord);
    EXPECT_FALSE(grabador.AutoEnable);
    // What follows expects the start to fail for lack of an input device, so it can be checked
    // only on a machine without one.
    if (office::TGrabadorAudio::HayEntradaAudio())
        GTEST_SKIP() << "this machine has an audio input: recording is tested in platform/office";
    EXPECT_FALSE(modulo->StartAudioRecorder(&grabador));
    // The buttons change to Stop even though the start reports failure.
    EXPECT_EQ(grabador.EnabledButtons, office::TGrabadorAudio::btStop);
    // The temporary file is written even when recording cannot begin, and holds exactly the
    // minimal wave bytes.
    QFile f(TModuloDatos::ArchivoGrabacionTemporal());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), office::TGrabadorAudio::WavMinimo());
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown().front().text, office::TGrabadorAudio::MensajeSinEntradaAudio());
}

INSTANTIATE_FOR_ENGINES(Utilidades2);

// The BI viewer's session file: readable by the user alone from the start, removed once the
// viewer ends, and a log-on password in it only in the secrets' encrypted form, never on the
// viewer's command line; without a key to encrypt with, the viewer is not started.
TEST_P(Utilidades2, TheViewersSessionFileIsPrivateAndHoldsNoPasswordInClear)
{
    if (Pg())
        GTEST_SKIP() << "no database involved";
    // Dropping the last part of the key file's path leaves its folder, as "/a/b/f" gives "/a/b".
    // It is kept so that the last line can put it back.
    const QString propia = AlmacenSecretos::RutaArchivoClave().section('/', 0, -2);
    AlmacenSecretos::EstablecerCarpeta(carpeta.File("datos"));
    ConfiguracionInicio().CarpetaPrograma = carpeta.Path() + "/";
    QDir().mkpath(carpeta.File("SmartBoard"));
    const QString visor = carpeta.File("SmartBoard/SmartBoard");
    const QString salida = carpeta.File("visto.txt");
    {
        // The viewer is a shell script that writes down each argument it gets and, for the one
        // starting with C=, the permissions and contents of the file named after it. The inner
        // block closes the file before it is run, since Linux refuses to execute a file still open
        // for writing.
        QFile f(visor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"ARG $a\"; case \"$a\" in C=*) "
                 "stat -c 'MODO %a' \"${a#C=}\"; cat \"${a#C=}\";; esac; done > '" + salida + "'\n")
                    .toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString anterior = TModuloDatos::ClaveAccesoUsuarioActivo;
    TModuloDatos::ClaveAccesoUsuarioActivo = "visor-Pw1";
    // An absent output file reads as an empty text, so a viewer that did not run makes the checks
    // below fail with nothing to show.
    auto leido = [&] {
        QFile f(salida);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    modulo->MostrarDashboardSB("Panel=1", "Cuadro=Ventas");
    // Reading straight away relies on the call returning after the viewer has ended.
    const QString visto = leido();
    EXPECT_TRUE(visto.contains("MODO 600")) << qPrintable(visto);
    EXPECT_TRUE(visto.contains("__ClaveAcceso=" + kMarcaSecretoCifrado)) << qPrintable(visto);
    EXPECT_TRUE(visto.contains("Cuadro=Ventas")) << qPrintable(visto);
    // The script's output holds both the arguments and the session file, so this one check covers
    // the two places where the password could appear.
    EXPECT_FALSE(visto.contains("visor-Pw1")) << qPrintable(visto);
    EXPECT_TRUE(QDir(carpeta.Path()).entryList({"SB_*"}).isEmpty());

    // No key can be made (a file stands where its folder should be): refused and said.
    QFile::remove(salida);
    QFile estorbo(carpeta.File("archivo"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    AlmacenSecretos::EstablecerCarpeta(carpeta.File("archivo/datos"));
    modulo->MostrarDashboardSB("Panel=1", "Cuadro=Ventas");
    // The script creates this file whenever it runs, and the earlier one was removed, so its
    // absence shows that the viewer was not started.
    EXPECT_FALSE(QFile::exists(salida));
    EXPECT_TRUE(QDir(carpeta.Path()).entryList({"SB_*"}).isEmpty());
    ASSERT_EQ(sink.Shown().size(), 1);
    // The message has to name the folder that could not be used, so that the user can act on it,
    // without giving away the password.
    EXPECT_TRUE(sink.Shown().first().text.contains(carpeta.File("archivo/datos")));
    EXPECT_FALSE(sink.Shown().first().text.contains("visor-Pw1"));

    TModuloDatos::ClaveAccesoUsuarioActivo = anterior;
    AlmacenSecretos::EstablecerCarpeta(propia);
}

} // namespace
