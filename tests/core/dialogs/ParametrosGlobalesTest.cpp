// The global parameters window on both engines: the default record of an empty table, the
// margin rule, the resolution check, the numeric templates, the settings editors (a cancel
// changes nothing) and the assistant's context reset reaching a loopback server.
#include "DialogosTestSupport.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/data/module/SecretosMemo.h"
#include "core/shell/startup/EncriptadorXOQ.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/ParametrosGenerales.h"
#include "core/dialogs/TfGENEPARA.h"
#include "core/dialogs/TfGENERINI.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/net/OpenAIClient.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "support/TempFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QToolButton>

namespace
{

// Drives the global parameters window and its settings editor against a real PARAGENE table on
// both engines. The fixture publishes its data module through the global pointer, because the
// windows take no module argument, and swaps the restart hook for a counter. Tests type into
// controls or set fields, press the window's buttons, and then compare three places: the table
// read by SQL, the running module and the messages caught by the sink. Answers to questions must
// be scripted before the click that raises them. The last tests point the assistant's client at a
// local port instead of the real service.
class ParametrosGlobales : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        modulo->ModuloDatosCreate();
        Tabla("PARAGENE");
        Tabla("MONEDA");
        ModuloDatos = modulo.get();
        CodigoEmpresaActiva = 1;
        plantilla = TModuloDatos::PlantillaNumericaStd;
        reinicio = ReinicioAplicacion();
        // The replacement captures this fixture and only counts, so a test that accepted the
        // restart would not restart the test program.
        ReinicioAplicacion() = [this] { ++reinicios; };
    }
    void TearDown() override
    {
        // The hook refers to this fixture and must be gone before the fixture is destroyed. The
        // global module pointer is cleared before the base tear-down for the same reason.
        ReinicioAplicacion() = reinicio;
        TModuloDatos::PlantillaNumericaStd = plantilla;
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    QVariant Columna(const QString& columna)
    {
        const TSqlResult r = Empresa().Execute("SELECT " + columna + " FROM PARAGENE");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        // No row gives an invalid QVariant, which reads as empty text or 0, so callers that need
        // the row must check that it exists.
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    int Filas()
    {
        const TSqlResult r = Empresa().Execute("SELECT COUNT(*) FROM PARAGENE");
        // -1 keeps a failed count apart from the 0 of an empty table.
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toInt();
    }
    // Types into a data edit as a user does and leaves it.
    static void Teclear(QWidget* control, const QString& texto)
    {
        auto* edit = qobject_cast<QLineEdit*>(control);
        // A combo isn't a QLineEdit, so the first cast gives null and its inner editor is used. A
        // combo that isn't editable has none and fails the assertion below, which leaves this
        // helper but not the calling test.
        if (auto* combo = qobject_cast<QComboBox*>(control))
            edit = combo->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
        // Writes the typed text to the field explicitly, so the result doesn't depend on focus
        // events arriving.
        if (auto* datos = dynamic_cast<TDataControl*>(control))
            datos->EscribirCampo();
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }

    QString plantilla;
    std::function<void()> reinicio;
    int reinicios = 0;
};

TEST_P(ParametrosGlobales, UnaTablaVaciaRecibeElRegistroPorDefecto)
{
    // A template unlike the usual "#,###.##" shows that the new record takes the one in force.
    TModuloDatos::PlantillaNumericaStd = "0.##";
    {
        TfGENEPARA v;
        EXPECT_EQ(v.Caption(), "Parámetros Globales");
        EXPECT_EQ(v.PageControl1->PageCount(), 15);
        EXPECT_EQ(v.PageControl1->ActivePageIndex(), 0);
        EXPECT_FALSE(v.EditOrganismoTributario->isEnabled());
        ASSERT_TRUE(v.Table1->Active());
        EXPECT_EQ(v.Table1->FieldByName("IdRegistro")->AsInteger(), 1);
    }
    EXPECT_EQ(Filas(), 1);
    // Values are compared as text, since the two engines may return a column in different types.
    for (const auto& [columna, valor] : TParametrosGenerales::ValoresPorDefecto("0.##"))
        EXPECT_EQ(Columna(columna).toString(), valor.toString()) << qPrintable(columna);
    EXPECT_TRUE(Columna("RazonSocial").toString().isEmpty());
    // A second opening finds the record and adds none.
    TfGENEPARA otra;
    EXPECT_EQ(Filas(), 1);
}

TEST_P(ParametrosGlobales, LosMargenesSoloConModoSimple)
{
    TfGENEPARA v;
    struct TCaso {
        const char* modo;
        bool activos;
    };
    // A new record starts in "Simple", so beginning with "Tabla" makes a real change, and ending
    // with "Simple" shows that the margins are enabled again.
    for (const TCaso& c : {TCaso{"Tabla", false}, TCaso{"", false}, TCaso{"Simple", true}}) {
        // findText gives -1 for a text that isn't in the list, and that index clears the
        // selection, so the empty case works with or without an empty entry.
        v.EditModoMargenBeneficio->setCurrentIndex(v.EditModoMargenBeneficio->findText(c.modo));
        for (const char* columna : {"MargenBeneficioManoObra", "MargenBeneficioMaterial",
                                    "MargenBeneficioExternos"})
            EXPECT_EQ(v.Control(columna)->isEnabled(), c.activos) << c.modo << " " << columna;
    }
}

TEST_P(ParametrosGlobales, LaResolucionPDFYLaPlantillaAlGrabar)
{
    struct TCaso {
        const char* resolucion;
        bool grabado;
    };
    // The refused values must come first. The saved cases store "Ninguna", and a refusal after
    // them could no longer show that nothing was written.
    for (const TCaso& c : {TCaso{"50", false}, TCaso{"71", false}, TCaso{"0", true},
                           TCaso{"72", true}}) {
        sink.Clear();
        TfGENEPARA v;
        v.Table1->Edit();
        Teclear(v.Control("ResolucionImpresosPDF"), c.resolucion);
        // Changed in the same edit as the resolution, to show that a refusal holds back the whole
        // record and not just the wrong field.
        Teclear(v.Control("PlantillaNumericaStd"), "Ninguna");
        v.pbGrabar->click();
        EXPECT_EQ(Mostrado("¡La Resolución de Impresos en PDF no puede ser menor que 72!"),
                  !c.grabado)
            << c.resolucion;
        if (c.grabado) {
            EXPECT_EQ(Columna("ResolucionImpresosPDF").toInt(), QString(c.resolucion).toInt());
            // The running program has no default template now.
            EXPECT_EQ(TModuloDatos::PlantillaNumericaStd, "");
            // The stored word stays "Ninguna" while the running template is empty text: the word
            // is translated for use, not in the record.
            EXPECT_EQ(modulo->ParamGeneralTexto("PlantillaNumericaStd"), "Ninguna");
            // No answer is scripted for this question, and the count checked after the loop shows
            // that no restart followed.
            EXPECT_TRUE(Mostrado("Para hacer efectivos los cambios realizados puede ser necesario "
                                 "reiniciar la aplicación. ¿Desea hacerlo ahora?"));
        } else {
            // Still in edit, nothing written.
            EXPECT_EQ(v.Table1->DataSet()->State(), dsEdit);
            EXPECT_NE(Columna("PlantillaNumericaStd").toString(), "Ninguna");
        }
        // Ends the edit that a refusal leaves open before the window is destroyed.
        v.pbCancelarClick();
    }
    EXPECT_EQ(reinicios, 0);
}

TEST_P(ParametrosGlobales, PlantillaNumericaDesdeSuDialogo)
{
    TfGENEPARA v;
    // The answers are used in order, first the format and then the field names. The spaces are
    // there on purpose: "  #,##0.00 " must be stored as "#,##0.00" and "Precio, Tarifa" as
    // "Precio,Tarifa".
    sink.Script({"  #,##0.00 ", "Precio, Tarifa"});
    // Menu positions count from 0 and templates from 1, so position 1 is template 2.
    TMenuItem* item = v.PopupPlantillas->Items()->Items(1);
    EXPECT_EQ(item->Caption(), "Configurar Plantilla Numérica 2 (Precios)");
    item->Click();
    ASSERT_GE(sink.Shown().size(), 2);
    EXPECT_EQ(sink.Shown().at(0).text, "Introduzca el formato de la plantilla número 2");
    EXPECT_EQ(sink.Shown().at(1).text,
              "Introduzca los nombres de los campos para la plantilla número 2 separados por comas");
    const QStringList lineas =
        v.Table1->FieldByName("PlantillaNumericaExt")->AsString().split("\r\n");
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_EQ(lineas.at(1), "PlantillaNumerica2=#,##0.00 Precio,Tarifa");
    EXPECT_EQ(lineas.at(0).left(29), "PlantillaNumerica1=#,###.## C");
    // A template without a line gets one at the end.
    v.Table1->FieldByName("PlantillaNumericaExt")->SetAsString("PlantillaNumerica1=0 Cantidad");
    sink.Script({"0.0", "Dto"});
    // Position 3 is template 4. Lines are found by name and not by position, so it follows
    // template 1 directly, with no blank lines for 2 and 3.
    v.PopupPlantillas->Items()->Items(3)->Click();
    EXPECT_EQ(v.Table1->FieldByName("PlantillaNumericaExt")->AsString(),
              "PlantillaNumerica1=0 Cantidad\r\nPlantillaNumerica4=0.0 Dto");
    // This entry discards the edited text and puts back the default templates.
    v.PopupPlantillas->Items()->Items(6)->Click();
    EXPECT_EQ(v.Table1->FieldByName("PlantillaNumericaExt")->AsString(),
              TParametrosGenerales::PlantillasNumericasPorDefecto());
}

TEST_P(ParametrosGlobales, ElEditorDeCorreoCanceladoNoCambiaNada)
{
    // One ordinary key, one password in clear and one key the editor doesn't know, to follow what
    // happens to each kind.
    const QString cfg = "ServidorSMTP=smtp.empresa\r\nClaveAccesoSMTP=s3creta\r\nPropia=1";
    {
        TfGENEPARA v;
        // Posting through the table skips the window's save button, so the password really is
        // stored in clear. The last check of the test relies on that.
        v.Table1->Edit();
        v.Table1->FieldByName("CfgCorreoElectronico")->SetAsString(cfg);
        v.Table1->Post();
        QStringList filas;
        // The action must be prepared before the call that opens the editor, because it runs while
        // the editor is on screen and is what closes it.
        AlMostrar<TfGENERINI>([&](TfGENERINI* e) {
            EXPECT_EQ(e->Caption(), "Instrucciones");
            filas = e->LineasEditadas();
            EXPECT_EQ(e->StringGrid->findChild<QLineEdit*>("SecretoFila4")->echoMode(),
                      QLineEdit::Password);
            Pulsar(e->pbCancelar);
        });
        v.BuscarDatosDBEdit(v.EditCfgCorreoElectronico);
        // ClienteSMTP isn't in the memo: the editor adds the known keys with their defaults and
        // puts unknown ones at the end.
        EXPECT_EQ(filas.value(0), "ClienteSMTP=Por Defecto");
        EXPECT_EQ(filas.value(1), "ServidorSMTP=smtp.empresa");
        EXPECT_EQ(filas.last(), "Propia=1");
        EXPECT_EQ(v.Table1->FieldByName("CfgCorreoElectronico")->AsString(), cfg);
        // Accepted, the known keys come first and the company's own key is kept.
        AlMostrar<TfGENERINI>([](TfGENERINI* e) { Pulsar(e->pbAceptar); });
        v.BuscarDatosDBEdit(v.EditCfgCorreoElectronico);
        const QString aceptado = v.Table1->FieldByName("CfgCorreoElectronico")->AsString();
        EXPECT_TRUE(aceptado.startsWith("ClienteSMTP=Por Defecto\r\nServidorSMTP=smtp.empresa\r\n"));
        // The password kept in clear by an earlier version goes back encrypted.
        EXPECT_FALSE(aceptado.contains("s3creta"));
        // The stored value is the marker followed by the encrypted text. LeerSecretoMemo undoes
        // both, which shows that the password was kept and not merely removed.
        EXPECT_TRUE(aceptado.contains("ClaveAccesoSMTP=" + kMarcaSecretoMemo));
        EXPECT_EQ(LeerSecretoMemo(aceptado, {}, "ClaveAccesoSMTP"), "s3creta");
        // Accepting rebuilds the memo with a line break after each key, even the last, which had
        // none in the original text.
        EXPECT_TRUE(aceptado.endsWith("Propia=1\r\n"));
        v.pbCancelarClick();
    }
    // Closing without saving leaves the stored record as it was.
    EXPECT_EQ(Columna("CfgCorreoElectronico").toString(), cfg);
}

// Passwords and the API key typed into the memos themselves, or kept in clear or scrambled by
// an earlier version, are encrypted when the parameters are saved; the program reads them back.
// The assistant's settings say what leaves the company, propose the statement limits and
// mask the key.
TEST_P(ParametrosGlobales, ElEditorDelAsistenteAvisaDeLoQueSale)
{
    TfGENEPARA v;
    v.Table1->Edit();
    v.Table1->FieldByName("CfgIAG")->SetAsString("ChatGPTAPIKey=sk-prueba\r\nLangModel=gpt-6-sol");
    QStringList filas;
    AlMostrar<TfGENERINI>([&](TfGENERINI* e) {
        EXPECT_FALSE(e->Descripcion->isHidden());
        EXPECT_EQ(e->Descripcion->Caption(), TParametrosGenerales::AvisoAsistente());
        for (const char* parte : {"las preguntas", "Database.txt, Forgkeys.txt y DBFuncs.txt", "hoja de cálculo",
                                  "informe como PDF", "MaximoFilasDatosIA", "@n", "grabaciones de voz",
                                  "geocodificación", "sitio de mapas", "Limpiar Contexto de Conversaciones"})
            EXPECT_TRUE(e->Descripcion->Caption().contains(QString::fromUtf8(parte))) << parte;
        filas = e->LineasEditadas();
        // The number in the control's name counts from 1 while the list counts from 0: the key is
        // filas[0] and its editor is "SecretoFila1".
        auto* clave = e->StringGrid->findChild<QLineEdit*>("SecretoFila1");
        ASSERT_TRUE(clave);
        EXPECT_EQ(clave->echoMode(), QLineEdit::Password);
        Pulsar(e->pbCancelar);
    });
    v.BuscarDatosDBEdit(v.EditCfgIAG);
    // The two given keys keep their values and the three missing limits are proposed with
    // defaults. The key is in clear here because masking affects the display and not the edited
    // lines.
    EXPECT_EQ(filas, QStringList({"ChatGPTAPIKey=sk-prueba", "LangModel=gpt-6-sol", "MaximoFilasDatosIA=200",
                                  "MaximoBytesDatosIA=65536", "SegundosSentenciaIA=30"}));
    v.pbCancelarClick();
}

TEST_P(ParametrosGlobales, LasClavesDeLosMemosSeGuardanCifradas)
{
    QString antigua;
    // Gives the scrambled form of a password, stored below behind "{XOQ}", so one memo holds a
    // password in clear next to a scrambled one.
    ASSERT_TRUE(TEncriptadorXOQ::Encriptar("masiva-1", false, antigua));
    {
        TfGENEPARA v;
        v.Table1->Edit();
        v.Table1->FieldByName("CfgCorreoElectronico")
            ->SetAsString("ServidorSMTP=smtp.empresa\r\nClaveAccesoSMTP=s3creta\r\n"
                          "ClaveAccesoSMTP(Masivo)={XOQ}" + antigua);
        v.Table1->FieldByName("CfgIAG")->SetAsString("ChatGPTAPIKey=sk-prueba\r\nLangModel=gpt-6-sol");
        // Answers the restart question that a successful save raises.
        sink.Script({"NO"});
        v.pbGrabar->click();
    }
    const QString correo = Columna("CfgCorreoElectronico").toString();
    const QString asistente = Columna("CfgIAG").toString();
    for (const char* claro : {"s3creta", "masiva-1", "sk-prueba"}) {
        EXPECT_FALSE(correo.contains(claro)) << claro;
        EXPECT_FALSE(asistente.contains(claro)) << claro;
    }
    // The scrambled text must be replaced too, not just the passwords in clear.
    EXPECT_FALSE(correo.contains(antigua));
    EXPECT_TRUE(correo.startsWith("ServidorSMTP=smtp.empresa\r\nClaveAccesoSMTP=" + kMarcaSecretoMemo));
    // Saving touches the secret values alone: the order of the lines is kept and no final line
    // break is added, unlike accepting in the editor.
    EXPECT_TRUE(asistente.endsWith("LangModel=gpt-6-sol"));
    EXPECT_EQ(LeerSecretoMemo(asistente, {}, "ChatGPTAPIKey"), "sk-prueba");
    modulo->ParamGeneralesAfterPost();
    // The module returns the passwords in clear whatever their earlier form: "s3creta" was typed
    // as it is and "masiva-1" came in scrambled.
    const QString cfg = modulo->GetCfgCorreoElectronico("NADIE");
    EXPECT_TRUE(cfg.contains("ClaveAccesoSMTP=s3creta\r\n")) << qPrintable(cfg);
    EXPECT_EQ(ValorClave("ClaveAccesoSMTP(Masivo)", modulo->GetCfgCorreoElectronico("NADIE", "Masivo")),
              "masiva-1");
}

TEST_P(ParametrosGlobales, ElEditorEligeRangosDeGruposDeAnalisis)
{
    ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
    // Replaces the configured profiles: Articulo has the categories FAM and TAM, the two that the
    // ranges below use.
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Articulo=FAM,TAM"); };
    Tabla("GRANALIS");
    // FAM needs a third group so that the answer F1 to F3 differs from the initial F1 to F2.
    for (const char* grupo : {"F1", "F2", "F3"})
        Empresa().Execute("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES (?, ?, ?)",
                          {"FAM", grupo, grupo});
    Empresa().Execute("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES (?, ?, ?)",
                      {"TAM", "T1", "T1"});
    QString ofrecido;
    // Takes the place of the selection window: it notes the ranges offered and answers with FAM
    // extended to F3. It captures a local variable by reference, so it is valid just within this
    // test.
    modulo->MantenimientoLista = [&](const QString&, const QString& valores) {
        ofrecido = valores;
        return QStringLiteral("FAM|F1|F3\r\nTAM|T1|T1");
    };
    AlMostrar<TfGENERINI>([](TfGENERINI* e) {
        Pulsar(e->StringGrid->findChild<QToolButton*>("ElipsisFila1"));
        Pulsar(e->pbAceptar);
    });
    // The ranges travel as one line per category joined by "·".
    EXPECT_EQ(EditarRegistroINI("Grupos=", "Grupos=FAM|F1|F2·TAM|T1|T1", {}, {},
                                "Grupos=ELLIPSIS_GA:Articulo"),
              "Grupos=FAM|F1|F3·TAM|T1|T1\r\n");
    // For the list, "·" becomes a line break, so "FAM|F1|F2·TAM|T1|T1" is offered as two lines.
    // The answer makes the opposite trip and returns as one line.
    EXPECT_EQ(ofrecido, "FAM|F1|F2\r\nTAM|T1|T1");
}

TEST_P(ParametrosGlobales, LimpiarElContextoLlegaAlServidor)
{
    // The port is chosen here because the server script and the client must both be given the same
    // one.
    const int puerto = PuertoLibre();
    TServidorPrueba servidor;
    ASSERT_TRUE(servidor.Iniciar(kPython,
                                 {QStringLiteral(TARVELO_SOURCE_DIR "/tests/core/dialogs/servidor_openai.py"),
                                  QString::number(puerto)},
                                 "LISTO", puerto));
    TTempFolder cache;
    // The address and the cache folder are static and outlive the window, so they are set before
    // the click and put back after it. Otherwise later tests would use this server's port and a
    // deleted folder.
    TOpenAIClient::SetBaseAddress(QStringLiteral("http://127.0.0.1:%1").arg(puerto));
    TOpenAIClient::SetCacheFolder(cache.Path());
    // Both cache files exist beforehand so that clearing them can be seen: the first must end as
    // an empty object and the second must disappear.
    QFile subidas(TOpenAIClient::UploadCacheFile());
    ASSERT_TRUE(subidas.open(QIODevice::WriteOnly));
    subidas.write("{\"sha256|.txt|00\": \"file-1\"}");
    subidas.close();
    QFile almacenes(TOpenAIClient::VectorStoreCacheFile());
    ASSERT_TRUE(almacenes.open(QIODevice::WriteOnly));
    almacenes.write("{}");
    almacenes.close();

    TfGENEPARA v;
    // The key typed and not saved yet is the one used.
    v.Table1->Edit();
    v.Table1->FieldByName("CfgIAG")->SetAsString("ChatGPTAPIKey=sk-prueba\r\nLangModel=gpt-6-sol");
    sink.Script({"NO"});
    // The refusal must send nothing. The exact list of requests below proves it, since it has room
    // for a single round.
    v.pbLimpiar_Contexto->click();
    sink.Script({"SI"});
    v.pbLimpiar_Contexto->click();
    TOpenAIClient::SetBaseAddress({});
    TOpenAIClient::SetCacheFolder({});

    // The server's log reaches the pipe before each answer; it is read within a deadline.
    QStringList peticiones;
    QByteArray salida;
    const QDeadlineTimer plazo(60000);
    // Waits until five requests have been read or a minute has passed. On a timeout the comparison
    // below fails and shows what did arrive.
    while (!plazo.hasExpired()) {
        QCoreApplication::processEvents();
        salida = servidor.Salida();
        peticiones = QString::fromUtf8(salida).split('\n', Qt::SkipEmptyParts);
        // "LISTO" is the server's ready signal, printed on the same output as the requests.
        peticiones.removeAll("LISTO");
        if (peticiones.size() >= 5)
            break;
        QThread::msleep(20);
    }
    // The files come in pages. The first holds file-1 and file-2, which are deleted before the
    // next page is asked for with after=file-2, the last identifier seen. That page brings file-3
    // and ends the round.
    EXPECT_EQ(peticiones, QStringList({"GET /v1/files?limit=100 Bearer sk-prueba",
                                       "DELETE /v1/files/file-1 Bearer sk-prueba",
                                       "DELETE /v1/files/file-2 Bearer sk-prueba",
                                       "GET /v1/files?limit=100&after=file-2 Bearer sk-prueba",
                                       "DELETE /v1/files/file-3 Bearer sk-prueba"}));
    ASSERT_TRUE(subidas.open(QIODevice::ReadOnly));
    // The emptied cache is a UTF-8 byte order mark followed by "{}", five bytes in all.
    EXPECT_EQ(subidas.readAll(), QByteArray("\xEF\xBB\xBF{}"));
    EXPECT_FALSE(QFile::exists(TOpenAIClient::VectorStoreCacheFile()));
    for (const auto& e : sink.Shown())
        EXPECT_FALSE(e.text.contains("sk-prueba"));
    EXPECT_EQ(sink.Shown().first().text,
              "Esta acción limpiará todo el contexto de conversaciones de la IA. ¿Desea continuar?");
}

TEST_P(ParametrosGlobales, UnServidorQueNoRespondeSeDice)
{
    TTempFolder cache;
    // The port is free, so nobody listens there and the connection fails.
    TOpenAIClient::SetBaseAddress(QStringLiteral("http://127.0.0.1:%1").arg(PuertoLibre()));
    TOpenAIClient::SetCacheFolder(cache.Path());
    TfGENEPARA v;
    sink.Script({"SI"});
    v.pbLimpiar_Contexto->click();
    TOpenAIClient::SetBaseAddress({});
    TOpenAIClient::SetCacheFolder({});
    // First the confirmation question, then one warning.
    ASSERT_EQ(sink.Shown().size(), 2);
    EXPECT_EQ(sink.Shown().at(1).kind, "A");
    // Five bytes is the size of an emptied cache: three of byte order mark and two braces. Finding
    // it would mean that the cache was reset although the server never answered.
    EXPECT_FALSE(QFile::exists(cache.File("openai_upload_cache.json")) &&
                 QFile(cache.File("openai_upload_cache.json")).size() == 5);
}

INSTANTIATE_FOR_ENGINES(ParametrosGlobales);

} // namespace
