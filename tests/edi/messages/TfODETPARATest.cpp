// The EDI parameters window driven as a real widget over both engines: the row of a first
// opening, the providers' sections through the section editor (only the chosen body changes,
// access keys stored encrypted, cancelling changes nothing), the Zove Net key never shown.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/SecretosMemo.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TextosINI.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/data/module/RegistroModulos.h"
#include "edi/messages/RegistroModuloOdette.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/windows/RegistroMensajesEDI.h"
#include "edi/messages/windows/TfODETPARA.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QLineEdit>

// The window edits the single row of PARAODET, and the tests compare what it holds with what
// reaches the database. Dialogs are replaced by functions set on the window, so a test decides
// which folder, section or text comes back; pbGrabarClick then stores the row and pbCancelarClick
// drops the changes. Valor and Memo read the table directly, past the window. The provider
// settings share one INI text in CfgEDI, which is why several checks look at the neighbours of the
// edited section.
class VentanaParametrosEDI : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // Without this check a skipped or failed base SetUp would be followed by work on a module
        // that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        RegistrarMensajesEDI();
        Tabla("PARAODET");
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    // Returns the first column of the first row, or a null QVariant when there is no row, which
    // then reads as 0 or as an empty text.
    QVariant Valor(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    std::unique_ptr<TfODETPARA> Abrir()
    {
        auto w = std::make_unique<TfODETPARA>();
        w->show();
        // Lets work queued by showing the window finish before the test touches it. The caller
        // owns the window and closes it by letting the pointer go.
        QApplication::processEvents();
        return w;
    }
    QString Memo() { return Valor("SELECT CfgEDI FROM PARAODET").toString(); }
    // Edits a section as the user would: the editor merges the defaults and sets the values.
    void EditarSeccion(TfODETPARA& w, const QString& seccion, const QStringList& valores, QString* vistas = nullptr)
    {
        w.SeleccionSeccion = [seccion](const QString&, const QString&) { return seccion; };
        // Stands in for the editor: d holds the defaults and l the section's present lines, and
        // the returned text is taken as accepted. Both captures are copies, because the function
        // stays in the window after this helper returns.
        w.EditorINI = [valores, vistas](const QString& d, const QString& l, const QString&, const QString&, const QString&,
                          const QString&) {
            // Taken before the merge, so the test sees what the window passed in and not the
            // defaults added here.
            if (vistas)
                *vistas = l;
            QStringList lineas = FusionarRegistroINI(d, l);
            // The key is the part before the first equals sign and the value is all the rest, so a
            // value may contain further equals signs.
            for (const QString& v : valores)
                AsignarValorClave(v.section('=', 0, 0), v.section('=', 1), lineas);
            return UnirLineas(lineas);
        };
        // This changes only the row being edited; the table keeps the old memo until
        // pbGrabarClick.
        w.pbEditar_CfgEDIClick();
    }
};

TEST_P(VentanaParametrosEDI, FirstOpeningCreatesOneRowWithTheDefaults)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETPARA"));
    {
        auto w = Abrir();
        EXPECT_EQ(w->Caption(), "Parámetros de EDI");
        EXPECT_EQ(w->Name(), "fODETPARA");
        EXPECT_EQ(w->PageControl1->PageCount(), 4);
        w->pbCancelarClick();
    }
    auto w = Abrir();
    // Two openings, the first one cancelled, leave a single row. It is already in the table while
    // the second window is open and before anything is saved.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PARAODET").toInt(), 1);
    EXPECT_EQ(Valor("SELECT IdRegistro FROM PARAODET").toInt(), 1);
    EXPECT_EQ(Valor("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 1);
    // Text columns are trimmed before comparing, so padding added by an engine makes no
    // difference.
    EXPECT_EQ(Valor("SELECT TipoContadorEtiquetas FROM PARAODET").toString().trimmed(), "Contador Etiquetas");
    EXPECT_EQ(Valor("SELECT FormatoEnvioZOVENET FROM PARAODET").toString().trimmed(), "Link Descarga");
    EXPECT_EQ(Valor("SELECT DiasReenvioZOVENET FROM PARAODET").toInt(), 5);
    EXPECT_EQ(Valor("SELECT TipoReenvioZOVENET FROM PARAODET").toString().trimmed(),
              "Reenviar y notificar al emisor");
    EXPECT_EQ(Valor("SELECT EnlacesPieEMailZOVENET FROM PARAODET").toString().trimmed(), "SI");
    // Only the end of the path is checked, not the folder it hangs from.
    EXPECT_TRUE(Valor("SELECT CarpetaDocumentosZOVENET FROM PARAODET").toString().trimmed().endsWith("ZNE"));
    w->pbCancelarClick();
}

TEST_P(VentanaParametrosEDI, FolderButtonStoresTheChosenFolderAndCancelChangesNothing)
{
    auto w = Abrir();
    QString titulo;
    w->DialogoCarpeta = [&](const QString& t, QString& c, const QString& o) {
        titulo = t;
        EXPECT_EQ(o, "Carpetas");
        c = "/datos/edi/recibidos";
        return true;
    };
    auto* boton = w->findChild<QAbstractButton*>("pbExaminar_UbicacionDELINS");
    ASSERT_NE(boton, nullptr);
    boton->click();
    EXPECT_EQ(titulo, "Seleccione la carpeta de mensajes recibidos");
    // Writes a path and still returns false: the return value decides, so /otra must not reach the
    // field.
    w->DialogoCarpeta = [](const QString&, QString& c, const QString&) {
        c = "/otra";
        return false;
    };
    w->ExaminarCarpeta("UbicacionINVOIC", "Seleccione la carpeta de mensajes de facturas");
    // Saving asks a question, and sink answers it with NO. The row is stored all the same, as the
    // next checks show.
    sink.Script({"NO"});
    w->pbGrabarClick();
    EXPECT_EQ(Valor("SELECT UbicacionDELINS FROM PARAODET").toString().trimmed(), "/datos/edi/recibidos");
    EXPECT_TRUE(Valor("SELECT UbicacionINVOIC FROM PARAODET").toString().trimmed().isEmpty());
}

TEST_P(VentanaParametrosEDI, SectionEditorChangesOnlyTheChosenBodyAndEncryptsKeys)
{
    {
        auto w = Abrir();
        // The memo has no such section yet, so this edit creates it. Puerto=21 is not among the
        // values given here and comes from the merged defaults.
        EditarSeccion(*w, "EDIVERSA", {"Servidor=ftp.ediversa.test", "ClaveAcceso=clave-ftp"});
        sink.Script({"NO"});
        w->pbGrabarClick();
    }
    const QString guardado = Memo();
    EXPECT_TRUE(guardado.startsWith("[EDIVERSA]\r\n")) << qPrintable(guardado);
    EXPECT_TRUE(guardado.contains("Puerto=21"));
    EXPECT_FALSE(guardado.contains("clave-ftp"));
    // The key is missing from the stored text as typed, but LeerSecretoMemo gives it back, so it
    // was encrypted and not lost.
    EXPECT_EQ(LeerSecretoMemo(guardado, "EDIVERSA", "ClaveAcceso"), "clave-ftp");

    // Beside "[EDICOM]" and beside an identical body, only the NexMart body changes.
    const QString cuerpo = "\r\nServidor=igual\r\n";
    // Both sections get the same body on purpose: replacing by text alone would hit the first
    // match, which belongs to EDICOM.
    ASSERT_TRUE(Empresa().Execute("UPDATE PARAODET SET CfgEDI = ?", {"[EDICOM]" + cuerpo + "[NEXMART]" + cuerpo}).ok);
    auto w = Abrir();
    QString vistas;
    EditarSeccion(*w, "NEXMART", {"Servidor=ftp.nexmart.test"}, &vistas);
    EXPECT_TRUE(vistas.contains("Servidor=igual"));
    sink.Script({"NO"});
    w->pbGrabarClick();
    const QString memo = Memo();
    // The text up to the NEXMART heading must be the same character for character, line ends
    // included.
    EXPECT_TRUE(memo.startsWith("[EDICOM]" + cuerpo + "[NEXMART]\r\n")) << qPrintable(memo);
    EXPECT_TRUE(memo.contains("Servidor=ftp.nexmart.test"));
    EXPECT_TRUE(memo.contains("CarpetaBajada=ORDERS"));
    // One copy is left, that of EDICOM; the NexMart one now has the new server.
    EXPECT_EQ(memo.count("Servidor=igual"), 1);

    // A cancelled editor leaves the memo exactly as it was.
    w = Abrir();
    w->SeleccionSeccion = [](const QString&, const QString&) { return QString("EDICOM"); };
    // The text Cancelada is how the editor reports a cancel, so it must not be stored as the
    // section's body.
    w->EditorINI = [](const QString&, const QString&, auto&&...) { return QString("Cancelada"); };
    w->pbEditar_CfgEDIClick();
    // Checked in the row being edited first and in the table after closing, since a change could
    // show in one and not in the other.
    EXPECT_EQ(w->Table1->FieldByName("CfgEDI")->AsString(), memo);
    w->pbCancelarClick();
    EXPECT_EQ(Memo(), memo);
}

TEST_P(VentanaParametrosEDI, ZoveNetKeyIsTypedMaskedAndNeverShown)
{
    {
        auto w = Abrir();
        ASSERT_NE(w->EditClaveAccesoZOVENET, nullptr);
        EXPECT_EQ(w->EditClaveAccesoZOVENET->echoMode(), QLineEdit::Password);
        w->EditClaveAccesoZOVENET->setText("zne-secreta");
        sink.Script({"NO"});
        w->pbGrabarClick();
    }
    const QString guardada = Valor("SELECT ClaveAccesoZOVENET FROM PARAODET").toString();
    EXPECT_FALSE(guardada.contains("zne-secreta"));
    // Reading the column back through its own function shows that the typed key was stored
    // encrypted.
    EXPECT_EQ(LeerSecretoColumna(Empresa(), "PARAODET", "ClaveAccesoZOVENET"), "zne-secreta");
    auto w = Abrir();
    EXPECT_TRUE(w->EditClaveAccesoZOVENET->text().isEmpty());
    // Goes through every line edit of the window, so the key cannot turn up in another box either.
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains("zne-secreta"));
    w->pbCancelarClick();
}

TEST_P(VentanaParametrosEDI, ClosingTheWindowRefreshesTheRegisteredModule)
{
    Tabla("CFGEDI");
    RegistrarModuloOdette();
    auto& registro = TRegistroModulos::Instance();
    // This local modulo hides the fixture's member of the same name, which ModuloDatos still
    // points to. It owns the new module, while the registry only gets a pointer.
    std::unique_ptr<QObject> modulo(registro.CrearModulo(QStringLiteral("TMDOdette")));
    auto* odette = qobject_cast<TMDOdette*>(modulo.get());
    ASSERT_NE(odette, nullptr);
    registro.Instancia(QStringLiteral("TMDOdette")) = modulo.get();
    ASSERT_EQ(MDOdette(), odette);
    {
        auto w = Abrir();
        w->DialogoCarpeta = [](const QString&, QString& c, const QString&) {
            c = "/datos/edi/nuevos";
            return true;
        };
        w->ExaminarCarpeta("UbicacionDELINS", "Seleccione la carpeta de mensajes recibidos");
        // Choosing a folder changes the row being edited, not the module, which keeps its old
        // value until the window has saved and closed.
        EXPECT_TRUE(odette->Parametro("UbicacionDELINS").isEmpty());
        sink.Script({"NO"});
        w->pbGrabarClick();
        QApplication::processEvents();
    }
    // Read after the block has destroyed the window, without calling RefrescarParametros here:
    // closing it is what brings the new folder into the module.
    EXPECT_EQ(odette->Parametro("UbicacionDELINS"), "/datos/edi/nuevos");
    // The slot is emptied before the local modulo is destroyed at the end of the test, so later
    // tests do not find a dangling pointer.
    registro.Instancia(QStringLiteral("TMDOdette")) = nullptr;
}

INSTANTIATE_FOR_ENGINES(VentanaParametrosEDI);
