// The customer FTP mailbox window offscreen over both engines, with the customer's server on a
// loopback pyftpdlib: the customer's settings (the password masked and never shown), the port
// check, connecting (download and list), the import of an incoming message through the EDI
// import window and the access to an imported one, and the upload of a tab.
#include "BuzonFTPFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/exchange/windows/RegistroIntercambioEDI.h"
#include "edi/exchange/windows/TfODETCFTP.h"
#include "edi/messages/windows/RegistroMensajesEDI.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Drives the mailbox window against a real FTP server and checks three places: what the window
// shows, which files lie on either side, and what reaches DELINS. SetUp stores customer 7's
// settings and the local folders in the database first and shows the window afterwards, since the
// tests expect its fields filled from those rows. The tests then click its buttons, reading rows
// through the window's own dataset and messages through the sink. The signed-in user, the data
// module and the registered TMDOdette are process-wide, so TearDown has to put them back, after
// the window is gone.
class VentanaBuzonFTP : public BuzonFTPTest
{
protected:
    void SetUp() override
    {
        BuzonFTPTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // has to be tested here before its members are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!IniciarServidor())
            GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
        Tabla("LDELINS");
        ModuloDatos = modulo.get();
        // U1 can do the import. SINIMP carries the import's name in its entry and is the user the
        // import test switches to when the click must have no effect.
        Usuarios({TUsuario("U1"), TUsuario("SINIMP", "Normal", {}, {}, "Importación de Mensajes EDI de Pedidos de Cliente")});
        usuario = CodigoUsuarioActivo;
        CodigoUsuarioActivo = "U1";
        RegistrarMensajesEDI();
        RegistrarIntercambioEDI();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        QString memo;
        // ClaveAccesoFTP is the one key named for protection. The account and password are the
        // server's own, so the login with the stored settings succeeds.
        ASSERT_TRUE(ProtegerSecretosMemo(
            QString("CodigoConfigEDIPedidosCerrados=E1\r\nDireccionFTP=127.0.0.1\r\nCodigoUsuarioFTP=%1\r\n"
                    "ClaveAccesoFTP=%2\r\nCarpetaBajadaFTP=/OUT/ORDERS\r\nCarpetaSubidaFTP=SUBIDAS\r\n"
                    "CarpetaSubidaFTPFacturas=FACTURAS\r\n")
                .arg(servidor.Usuario, servidor.Clave),
            {"ClaveAccesoFTP"}, memo));
        Ejecutar("UPDATE CLIENTE SET CadenaConexionEDI = ? WHERE Codigo = 7", {memo});
        Ejecutar("UPDATE PARAODET SET UbicacionINVOIC = ?, UbicacionORDRSP = ?", {local.File("invoic"), local.File("ordrsp")});
        // Comes after the UPDATE of PARAODET so that the module the window is given works with the
        // new folders.
        odette->RefrescarParametros();
        w = std::make_unique<TfODETCFTP>(nullptr, odette.get());
        // Both properties go in before show(): the window opens on this customer and this tab.
        w->setProperty("CodigoCliente", 7);
        w->setProperty("PaginaActiva", "PagINVOIC");
        w->show();
        QApplication::processEvents();
        // The memo holds no port, because the server's port is known only at run time; it is typed
        // in as a user would.
        w->EditPuerto->setText(QString::number(servidor.Puerto));
        // Drops whatever opening the window reported, so a test that expects no message looks at
        // its own actions alone.
        sink.Clear();
    }
    void TearDown() override
    {
        // The window goes first, while the odette module it was given still exists.
        w.reset();
        // Deletes forms that a test opened and left behind. topLevelWidgets returns its list by
        // value, so deleting while looping does not disturb the loop.
        for (QWidget* v : QApplication::topLevelWidgets())
            if (qobject_cast<TForm*>(v))
                delete v;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        ModuloDatos = nullptr;
        CodigoUsuarioActivo = usuario;
        BuzonFTPTest::TearDown();
    }
    // The list as "Procesado NumerosMensaje", top to bottom.
    QStringList Lista()
    {
        QStringList r;
        TDatosConsulta* t = w->Temporal;
        // Moves the window's own cursor and leaves it on the first row, so a test has to call Ir
        // again after Lista before it clicks a row button.
        for (t->First(); !t->Eof(); t->Next())
            r << t->FieldByName("Procesado")->AsString() + " " + t->FieldByName("NumerosMensaje")->AsString();
        t->First();
        return r;
    }
    bool Ir(const QString& Numero)
    {
        TDatosConsulta* t = w->Temporal;
        // On success the cursor stays on the row found, which is the one the window's buttons then
        // act on. On false it has run past the end, hence the ASSERT around the calls.
        for (t->First(); !t->Eof(); t->Next())
            if (t->FieldByName("NumerosMensaje")->AsString() == Numero)
                return true;
        return false;
    }
    std::unique_ptr<TfODETCFTP> w;
    QString usuario;
};

TEST_P(VentanaBuzonFTP, OpensOnTheCustomerOfItsPresetAndTheTabAsked)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETCFTP"));
    EXPECT_EQ(w->Caption(), "Consulta del Buzón FTP");
    EXPECT_EQ(w->EditCodigoCliente->text(), "7");
    EXPECT_EQ(w->EditNombreCliente->text(), "Cliente FTP");
    EXPECT_EQ(w->EditHost->text(), "127.0.0.1");
    EXPECT_EQ(w->EditUsuario->text(), servidor.Usuario);
    EXPECT_EQ(w->EditClave->text(), servidor.Clave);
    EXPECT_EQ(w->EditClave->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->PageControl1->ActivePage(), w->PagINVOIC);
    EXPECT_EQ(w->EditFichero[2]->text(), local.File("invoic"));
    EXPECT_EQ(w->EditFichero[0]->text(), local.File("ordrsp"));
    // A port that is no whole number stops the command with its message.
    w->EditPuerto->setText("2x1");
    // "2x1" begins with a digit, so a lenient conversion would give 2 and go on. The empty command
    // log shows that the check comes before any FTP command.
    w->pbConectar->click();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Puerto es incorrecto! Repita por favor."));
    EXPECT_TRUE(servidor.Comandos().isEmpty());
}

TEST_P(VentanaBuzonFTP, ConnectingDownloadsListsAndTheRowsImportOrOpen)
{
    servidor.Escribir("OUT/ORDERS/P1.EDI", Orden("M-1", "20270301"));
    servidor.Escribir("OUT/ORDERS/P2.EDI", Orden("M-2", "20270302"));
    Escribir(local.File("procesados/VIEJO.EDI"), Orden("M-0", "20270201"));
    // M-0 has both a file in "procesados" and a header row, which makes it the imported message of
    // the list.
    ASSERT_TRUE(odette->GrabarCabeceraDELINS("M-0", "7", "01/02/2027", "Pedido Cerrado"));
    w->pbConectar->click();
    EXPECT_EQ(w->TextoEstado(), "Desconectado");
    EXPECT_TRUE(w->Memo1->toPlainText().contains("P1.EDI")) << qPrintable(w->Memo1->toPlainText());
    EXPECT_FALSE(QFileInfo::exists(servidor.Ruta("OUT/ORDERS/P1.EDI")));
    // Unprocessed rows come first, then processed ones, by number within each group. After M-1 is
    // imported below, it moves behind M-0.
    EXPECT_EQ(Lista(), (QStringList{"NO M-1", "NO M-2", "SI M-0"}));
    // No message showed the password.
    for (const auto& e : sink.Shown())
        EXPECT_FALSE(e.text.contains(servidor.Clave)) << qPrintable(e.text);

    // "Acceder" on an incoming row does nothing; an imported one opens in the master.
    ASSERT_TRUE(Ir("M-1"));
    EXPECT_EQ(w->pbAccederA_MensajeClick(), nullptr);
    ASSERT_TRUE(Ir("M-0"));
    TForm* maestro = w->pbAccederA_MensajeClick();
    ASSERT_NE(maestro, nullptr) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    EXPECT_EQ(maestro->metaObject()->className(), QByteArray("TfODETDELI"));
    delete maestro;

    // Importing a processed row does nothing; an incoming one is stored and moves.
    const int antes = Leer("SELECT COUNT(*) FROM DELINS").toInt();
    ASSERT_TRUE(Ir("M-0"));
    w->pbImportar_DELINSDELFOR->click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS").toInt(), antes);
    // Without the right to the import nothing happens either.
    CodigoUsuarioActivo = "SINIMP";
    ASSERT_TRUE(Ir("M-1"));
    w->pbImportar_DELINSDELFOR->click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS").toInt(), antes);
    EXPECT_TRUE(QFileInfo::exists(local.File("recibidos/P1.EDI")));
    CodigoUsuarioActivo = "U1";
    ASSERT_TRUE(Ir("M-1"));
    w->pbImportar_DELINSDELFOR->click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'M-1'").toInt(), 1);
    // The import also moves the file from "recibidos" to "procesados"; the two checks together
    // rule out a copy left behind.
    EXPECT_TRUE(QFileInfo::exists(local.File("procesados/P1.EDI")));
    EXPECT_FALSE(QFileInfo::exists(local.File("recibidos/P1.EDI")));
    EXPECT_EQ(Lista(), (QStringList{"NO M-2", "SI M-0", "SI M-1"}));
}

TEST_P(VentanaBuzonFTP, TheInvoiceTabUploadsToItsFolderAndArchives)
{
    QDir().mkpath(servidor.Ruta("FACTURAS"));
    // In EDIFACT "?" releases the character after it, so the reference FAC?+1 reads FAC+1, and
    // that is the name the archived file takes in "Enviados".
    Escribir(local.File("invoic/F1.EDI"), "UNH+FAC?+1+INVOIC:D:97A:UN'UNT+2+FAC?+1'");
    w->EditFichero[2]->setText(local.File("invoic/F1.EDI"));
    w->pbSubir[2]->click();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(sink.Shown().value(0).text);
    EXPECT_TRUE(QFileInfo::exists(servidor.Ruta("FACTURAS/F1.EDI")));
    EXPECT_TRUE(QFileInfo::exists(local.File("invoic/Enviados/FAC+1")));
    EXPECT_FALSE(QFileInfo::exists(local.File("invoic/F1.EDI")));
    EXPECT_EQ(w->TextoEstado(), "Desconectado");
    // A refused upload: its message, the file kept.
    Escribir(local.File("invoic/RECHAZO.EDI"), "UNH+2+INVOIC:D:97A:UN'");
    w->EditFichero[2]->setText(local.File("invoic/RECHAZO.EDI"));
    w->pbSubir[2]->click();
    EXPECT_TRUE(MensajeMostrado("¡ La carga del mensaje no se ha podido realizar!"));
    EXPECT_TRUE(QFileInfo::exists(local.File("invoic/RECHAZO.EDI")));
}

INSTANTIATE_FOR_ENGINES(VentanaBuzonFTP);
