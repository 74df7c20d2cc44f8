// Sending a document by e-mail: recipient and template from the database, the attachment
// renamed after the template and deleted afterwards, placeholders, and the prompt for a
// missing address of the SMTP client. The prepared message is caught before it is sent.
#include "core/data/module/ModuloDatosAFixture.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

namespace
{

// What the caught send received, plus whether the attachments were on disk at that moment. The
// flags must be taken during the send, because the renamed file is gone by the time the test can
// look.
struct TEnviado {
    QString cfg, direccion, asunto, cuerpo, adjuntos;
    bool renombradoExiste = false;
    bool segundoExiste = false;
};

class TestCorreoEnvioDocumento : public ModuloDatosATest
{
protected:
    // Has to run first in each test. `cliente` becomes the ClienteSMTP setting. A failed ASSERT in
    // here leaves only this function, not the test that called it.
    void Preparar(const QString& cliente)
    {
        Usuarios({{"ANA"}});
        CodigoUsuarioActivo = "ANA";
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = 1;
        Tabla("PARAGENE");
        Tabla("EMAILFMT");
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO PARAGENE (IdRegistro, CfgCorreoElectronico) "
                                 "VALUES (1, ?)",
                                 {"ClienteSMTP=" + cliente + "\r\nServidorSMTP=smtp.t.test"})
                        .ok);
        // Run a second time now that PARAGENE has its row, so the module works with these mail
        // settings and not with those of the first call.
        modulo->ModuloDatosCreate();
        Tabla("CLIENTE");
        // Customer 7 has an address and a language to choose a template by. Customer 8 has no
        // address of its own, and its instructions name both the address and template F2, whose
        // texts are all empty.
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO CLIENTE (Codigo, DirecCorreoElectronico, "
                                 "PersonaContacto, Idioma, Instrucciones) VALUES (7, "
                                 "'compras@c.test', 'Ane Etxeberria', 'Euskera', ''), (8, '', "
                                 "'Jon', 'Castellano', "
                                 "'EMailEnvioFactura=facturas@j.test\r\nFormatoEMailFactura=F2')")
                        .ok);
        ASSERT_TRUE(
            Empresa()
                .Execute("INSERT INTO EMAILFMT (Codigo, Idioma, TipoDocumento, Modo, Formato, "
                         "PrefijoDocumento, Asunto, Cuerpo) VALUES "
                         "('E1', 'Euskera', 'Factura', 'Normal', 'Texto', 'Faktura', "
                         "'Faktura $NumeroDocumento$ $PersonaContacto$', "
                         "'Kaixo $PersonaContacto$: $TipoDocumento$ $NumeroDocumento$ "
                         "$FechaDocumento$'), "
                         "('F2', 'Castellano', 'Factura', 'Normal', 'Texto', '', '', '')")
                .ok);
        // Takes the place of the real sender and reports success: it clears the error and returns
        // true, so the caller goes on to its clean-up of the files.
        modulo->EnviarEMailPreparado = [this](const QString& cfg, const QString& direccion,
                                              const QString& asunto, const QString& cuerpo,
                                              const QString& adjuntos, QString& error,
                                              const QString&, const QString&) {
            // Assigning the whole struct resets both flags to false, so they have to be filled in
            // after it.
            enviado = {cfg, direccion, asunto, cuerpo, adjuntos};
            const QStringList lista = adjuntos.split('|');
            enviado.renombradoExiste = QFile::exists(lista.value(0));
            // With a single attachment there is no second file to look for, and the flag counts as
            // met.
            enviado.segundoExiste = lista.size() < 2 || QFile::exists(lista.value(1));
            error.clear();
            ++envios;
            return true;
        };
    }

    // Creates a small file and returns its full path. The file is closed when `f` goes out of
    // scope, so it can be renamed or deleted afterwards.
    QString Archivo(const QString& nombre)
    {
        QFile f(carpeta.File(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
        return f.fileName();
    }

    TTempFolder carpeta;
    TEnviado enviado;
    int envios = 0;
};

TEST_P(TestCorreoEnvioDocumento, TemplateByLanguageRenamesTheFirstAttachment)
{
    Preparar("MAPI");
    const QString primero = Archivo("QRP1234.pdf");
    const QString segundo = Archivo("anexo.xml");
    QString error;
    // ArchivoTemporal takes several paths separated by "|". Only the first one, the document
    // itself, is renamed and later deleted.
    ASSERT_TRUE(modulo->EnviarEMailDocumento(
        "Modo=Normal\r\nDestinatario=Cliente\r\nCodigoDestinatario=7\r\nDocumento=Factura\r\n"
        "TipoDocumento=Factura\r\nNumeroDocumento=25\r\nArchivoTemporal=" +
            primero + "|" + segundo + "\r\nFechaDocumento=01/02/2025",
        error));
    EXPECT_EQ(envios, 1);
    EXPECT_EQ(enviado.direccion, "compras@c.test");
    // "$PersonaContacto$" is filled in the body only.
    EXPECT_EQ(enviado.asunto, "Faktura 25 $PersonaContacto$");
    EXPECT_EQ(enviado.cuerpo, "Kaixo Ane Etxeberria: Factura 25 01/02/2025");
    // The new name joins the template's prefix, the document number and the old extension, in the
    // same folder: "Faktura", 25 and ".pdf" make "Faktura_25.pdf".
    EXPECT_EQ(enviado.adjuntos, carpeta.File("Faktura_25.pdf") + "|" + segundo);
    EXPECT_TRUE(enviado.renombradoExiste);
    EXPECT_TRUE(enviado.segundoExiste);
    EXPECT_TRUE(enviado.cfg.contains("ClienteSMTP=MAPI"));
    // The renamed file is deleted afterwards; the second stays.
    EXPECT_FALSE(QFile::exists(carpeta.File("Faktura_25.pdf")));
    // The original name is gone because the file was renamed, not copied.
    EXPECT_FALSE(QFile::exists(primero));
    EXPECT_TRUE(QFile::exists(segundo));
}

TEST_P(TestCorreoEnvioDocumento, InstructionsGiveAddressAndTemplateEmptyTemplateTextsDefault)
{
    Preparar("MAPI");
    modulo->ProveedorNombreEmpresaActiva = [] { return QStringLiteral("Talleres"); };
    const QString pdf = Archivo("QRP1.pdf");
    QString error;
    ASSERT_TRUE(modulo->EnviarEMailDocumento(
        "Modo=Normal\r\nDestinatario=Cliente\r\nCodigoDestinatario=8\r\nDocumento=Factura\r\n"
        "TipoDocumento=Factura\r\nNumeroDocumento=9\r\nArchivoTemporal=" +
            pdf + "\r\nFechaDocumento=03/04/2025",
        error));
    // Taken from the key EMailEnvioFactura in the customer's instructions, as the address column
    // is empty.
    EXPECT_EQ(enviado.direccion, "facturas@j.test");
    EXPECT_EQ(enviado.asunto, "Nuestra Factura N.9 de Fecha 03/04/2025 (Talleres)");
    EXPECT_TRUE(enviado.cuerpo.startsWith(
        "Adjunto le remitimos Nuestro Documento de Factura N.9 de Fecha 03/04/2025\r\n\r\n"
        "Atentamente,"));
    // Without a prefix the attachment is named after the document word.
    EXPECT_EQ(enviado.adjuntos, carpeta.File("Factura_9.pdf"));
}

TEST_P(TestCorreoEnvioDocumento, MissingAddressForSMTPIsAskedForAndCodesAreValues)
{
    Preparar("Indy");
    // The customer's code is left for last so that each case can append its own. No file is given,
    // so these mails have no attachment.
    const QString datos = "Modo=Normal\r\nDestinatario=Cliente\r\nDocumento=Albaran\r\n"
                          "TipoDocumento=Albarán\r\nNumeroDocumento=3\r\nFechaDocumento=x\r\n"
                          "CodigoDestinatario=";
    QString error;
    // No such customer (the code is a value, never SQL) and no typed address: nothing is sent.
    sink.Script({""});
    EXPECT_FALSE(modulo->EnviarEMailDocumento(datos + "0 OR 1=1", error));
    EXPECT_EQ(envios, 0);
    EXPECT_TRUE(MensajeMostrado("Introduzca la dirección de Correo Electrónico:"));
    sink.Script({"tecleada@t.test"});
    // Code 99 matches no customer either. The typed address is enough to send.
    EXPECT_TRUE(modulo->EnviarEMailDocumento(datos + "99", error));
    EXPECT_EQ(enviado.direccion, "tecleada@t.test");
    // The date is copied as plain text, whatever it holds, and the brackets are empty because no
    // company name was provided.
    EXPECT_EQ(enviado.asunto, "Nuestro Albarán N.3 de Fecha x ()");
}

INSTANTIATE_FOR_ENGINES(TestCorreoEnvioDocumento);

} // namespace
