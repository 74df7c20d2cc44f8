// A customer's EDI files sent as they stand to its Zove Net mailbox, from the sending window
// over both engines and the loopback platform: the mailbox of the customer's instructions or
// its tax id, the manifest of each file, each file's result and the checks before a send.
#include "IntercambioFixture.h"

#include "core/data/module/SecretosMemo.h"
#include "edi/exchange/windows/RegistroIntercambioEDI.h"
#include "edi/exchange/windows/TfODETEDGN.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/net/PlataformaZoveNetPrueba.h"
#include "platform/ui/DialogosEstandar.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

// Drives the TfODETEDGN window over three customers that differ in where their files go: 50 has
// only a tax id, 51 also a BuzonZNE line in its instructions, and 52 has neither.
class EnvioDocumentosEDI : public TConPlataformaZoveNet<IntercambioTest>
{
protected:
    void SetUp() override
    {
        TConPlataformaZoveNet<IntercambioTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir(carpeta.Path()).mkpath("INVOIC");
        QDir(carpeta.Path()).mkpath("AVIEXP");
        Ejecutar("UPDATE PARAODET SET UrlZOVENET = ?, CodigoUsuarioZOVENET = ?, UbicacionINVOIC = ?, "
                 "UbicacionAVIEXP = ?",
                 {Plataforma().Url(), TPlataformaZoveNetPrueba::kUsuario, carpeta.File("INVOIC"),
                  carpeta.File("AVIEXP")});
        // The password is stored through GuardarSecretoColumna and not with the plain UPDATE
        // above, since the column holds a secret.
        ASSERT_TRUE(GuardarSecretoColumna(Empresa(), "PARAODET", "ClaveAccesoZOVENET", TPlataformaZoveNetPrueba::kClave));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, Instrucciones) VALUES "
                 "(50, 'Sin Buzón', 'A50000005', 'Portes=Debidos'), "
                 "(51, 'Con Buzón', 'A51000005', 'Portes=Pagados\r\nBuzonZNE=ZNE-5151\r\n'), "
                 "(52, 'Sin CIF', '', '')");
        odette->RefrescarParametros();
        RegistrarIntercambioEDI();
        Plataforma().Instalar(); // after the registration: the client that trusts this platform
        Plataforma().Preparar({});
        // The window is made after the parameters are read again, because its two file edits open
        // with the INVOIC and AVIEXP folders set above.
        w = std::make_unique<TfODETEDGN>(nullptr, odette.get());
        w->show();
        QApplication::processEvents();
        sink.Clear();
    }
    void TearDown() override
    {
        // The window goes first, while the odette module it was given still exists.
        w.reset();
        InstalarPlataformaZoveNet({});
        IntercambioTest::TearDown();
    }
    // Keeps just the send calls of the platform's log. Preparar starts that log afresh, so a test
    // that sends, prepares again and sends twice more finds two entries here.
    QJsonArray Envios()
    {
        QJsonArray envios;
        for (const QJsonValue& p : Plataforma().Registro())
            if (p.toObject()["path"].toString() == "/api/send")
                envios.append(p);
        return envios;
    }
    QString Fichero(const char* Carpeta, const char* Nombre, const QByteArray& Datos)
    {
        const QString ruta = QDir(carpeta.File(QLatin1String(Carpeta))).filePath(QLatin1String(Nombre));
        QFile f(ruta);
        // A function that returns a value cannot use ASSERT_TRUE, hence the non-fatal check.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Datos);
        return ruta;
    }
    std::unique_ptr<TfODETEDGN> w;
};

TEST_P(EnvioDocumentosEDI, OpensWithTheExportFoldersAndShowsTheCustomer)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETEDGN"));
    EXPECT_EQ(w->Caption(), "Envío de Documentos EDI a Varo Zud Ididuzuv");
    EXPECT_EQ(w->EditNombreFicheroFactura->text(), carpeta.File("INVOIC"));
    EXPECT_EQ(w->EditNombreFicheroAlbaran->text(), carpeta.File("AVIEXP"));
    EXPECT_EQ(w->pbSalir->toolTip(), "Salir sin listar");
    // Setting the text is enough to look the customer up; no focus change or key is needed.
    w->EditCodigoCliente->setText("51");
    EXPECT_EQ(w->EditNombreCliente->text(), "Con Buzón");
    EXPECT_EQ(w->EditCIFCliente->text(), "A51000005");
    EXPECT_TRUE(w->EditCIFCliente->isReadOnly());
    // A code of no customer, or no number, keeps what the edits had.
    for (const char* codigo : {"999", "5x"}) {
        w->EditCodigoCliente->setText(codigo);
        EXPECT_EQ(w->EditNombreCliente->text(), "Con Buzón");
    }
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(EnvioDocumentosEDI, TheOpenDialogsStartInTheirFolders)
{
    const QString factura = Fichero("INVOIC", "F1.EDI", "UNH+1+INVOIC:D:97A:UN'");
    w->EditNombreFicheroFactura->setText(factura);
    QStringList vistos;
    // Answers each open dialog in place of the user. What the window proposed is recorded before
    // FileName is overwritten, and returning true accepts the dialog with the new name.
    TRespuestaDialogos respuesta([&](TCommonDialog& d) {
        auto& o = static_cast<TOpenDialog&>(d);
        vistos << o.Title + "|" + o.Filter + "|" + QDir::fromNativeSeparators(o.InitialDir) + "|" + o.FileName;
        EXPECT_TRUE(o.Options.testFlag(ofFileMustExist));
        EXPECT_TRUE(o.Options.testFlag(ofPathMustExist));
        o.FileName = QDir(carpeta.File("AVIEXP")).filePath("A1.EDI");
        return true;
    });
    w->pbExaminar_FicheroINVOIC->click();
    w->pbExaminar_FicheroAVIEXP->click();
    ASSERT_EQ(vistos.size(), 2);
    // The invoice edit holds a whole path, so the dialog starts in its folder with the file
    // proposed. The delivery note edit still holds a bare folder, so its dialog starts there with
    // no name, which is why the next expected text ends in "|".
    EXPECT_EQ(vistos[0], "Enviar Archivo EDI de Factura a ZOVE NET|Todos los Archivos (*.*)|*.*|" +
                             QDir::fromNativeSeparators(carpeta.File("INVOIC")) + "|" + factura);
    EXPECT_EQ(vistos[1], "Enviar Archivo EDI de Expedición a ZOVE NET|Todos los Archivos (*.*)|*.*|" +
                             QDir::fromNativeSeparators(carpeta.File("AVIEXP")) + "|");
    EXPECT_EQ(QDir::fromNativeSeparators(w->EditNombreFicheroAlbaran->text()),
              QDir::fromNativeSeparators(QDir(carpeta.File("AVIEXP")).filePath("A1.EDI")));
}

TEST_P(EnvioDocumentosEDI, OnlyTheExistingFileGoesToTheTaxIdWithItsManifest)
{
    const QByteArray mensaje = "UNB+UNOA:3+B95000001+A50000005+270302:1000+1'UNH+1+INVOIC:D:97A:UN'UNT+2+1'UNZ+1+1'";
    w->EditCodigoCliente->setText("50");
    w->EditNombreFicheroFactura->setText(Fichero("INVOIC", "F0007.EDI", mensaje));
    // A path that does not exist is passed over without a message: one send, one line in the
    // summary and one information box are all that follow.
    w->EditNombreFicheroAlbaran->setText(carpeta.File("AVIEXP/no-existe.EDI"));
    w->pbEnviar->click();
    const QJsonArray envios = Envios();
    ASSERT_EQ(envios.size(), 1) << qPrintable(w->UltimoResumen());
    const QJsonObject j = envios[0].toObject()["json"].toObject();
    EXPECT_EQ(j["file_name"].toString(), "F0007.EDI");
    EXPECT_EQ(QByteArray::fromBase64(j["content"].toString().toLatin1()), mensaje);
    const QString m = j["manifest"].toString();
    EXPECT_TRUE(m.contains("<filename>F0007.EDI</filename>")) << qPrintable(m);
    EXPECT_TRUE(m.contains("<protocol>EDI_EDIVERSA</protocol>"));
    // Customer 50 has no BuzonZNE line, so the receiver falls back to the tax id shown in the
    // window.
    EXPECT_TRUE(m.contains("<party role=\"receiver\" identifier=\"A50000005\" channel=\"EDI_EDIVERSA\" />"));
    EXPECT_TRUE(m.contains("<variable key=\"role\">EDI</variable>"));
    EXPECT_EQ(w->TextoEstado(), "Proceso Terminado");
    EXPECT_EQ(w->UltimoResumen(), "F0007.EDI: enviado");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "I");

    // A customer with a mailbox in its instructions sends there, both files.
    Plataforma().Preparar({});
    // The invoice edit keeps F0007.EDI from the first part, so this click sends two files, and the
    // summary has one line for each in that order.
    w->EditCodigoCliente->setText("51");
    w->EditNombreFicheroAlbaran->setText(Fichero("AVIEXP", "A0007.EDI", "UNH+9+DESADV:D:96A:UN'"));
    w->pbEnviar->click();
    const QJsonArray otros = Envios();
    ASSERT_EQ(otros.size(), 2);
    for (const QJsonValue& e : otros)
        EXPECT_TRUE(e.toObject()["json"].toObject()["manifest"].toString().contains(
            "<party role=\"receiver\" identifier=\"ZNE-5151\""));
    EXPECT_EQ(w->UltimoResumen(), "F0007.EDI: enviado\nA0007.EDI: enviado");
}

TEST_P(EnvioDocumentosEDI, APlatformErrorIsShownForItsFileAndTheProcessIsNotFinished)
{
    // The prepared failure makes each send call answer 503 with this text, which must reach the
    // user after the file's name.
    Plataforma().Preparar({{"fail", QJsonObject{{"send", QJsonObject{{"status", 503}, {"error", "En mantenimiento"}}}}}});
    w->EditCodigoCliente->setText("50");
    w->EditNombreFicheroFactura->setText(Fichero("INVOIC", "F0008.EDI", "UNH+1+INVOIC:D:97A:UN'"));
    w->pbEnviar->click();
    EXPECT_TRUE(MensajeMostrado("F0008.EDI: Error: ")) << qPrintable(w->UltimoResumen());
    EXPECT_TRUE(MensajeMostrado("En mantenimiento"));
    EXPECT_NE(w->TextoEstado(), "Proceso Terminado");
    EXPECT_FALSE(w->TextoEstado().contains("Terminado"));
}

TEST_P(EnvioDocumentosEDI, AnUnknownCodeWithoutTaxIdShowsBothMessagesAndSendsNothing)
{
    w->EditNombreFicheroFactura->setText(Fichero("INVOIC", "F0009.EDI", "UNH+1+INVOIC:D:97A:UN'"));
    // Code 404 finds no customer and leaves the tax id edit blank, so both checks speak. Customer
    // 52 below exists, so the blank tax id is its one complaint.
    w->EditCodigoCliente->setText("404");
    w->pbEnviar->click();
    EXPECT_TRUE(MensajeMostrado("CIF en blanco"));
    EXPECT_TRUE(MensajeMostrado("No existe el cliente"));
    // A customer without tax id is refused too, with its one message.
    sink.Clear();
    w->EditCodigoCliente->setText("52");
    w->pbEnviar->click();
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "CIF en blanco");
    EXPECT_TRUE(Envios().isEmpty());
    EXPECT_TRUE(w->TextoEstado().isEmpty());
}

INSTANTIATE_FOR_ENGINES(EnvioDocumentosEDI);
