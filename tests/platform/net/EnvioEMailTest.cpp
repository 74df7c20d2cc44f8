// Sending e-mail through a loopback SMTP server (STARTTLS with authentication, TLS from the
// first byte, plain), the refused security levels, and the desktop mail program path with a
// recorder in place of xdg-email.
#include "ServidoresPrueba.h"
#include "platform/net/DesktopMail.h"
#include "platform/net/EnvioEMail.h"
#include "platform/net/MimeMessage.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace
{

// Used both as the login and as the sender: the tests expect it in the envelope, in From and as
// the address for the read receipt.
const QString kUsuario = QStringLiteral("ventas@tarvelo.test");
// The non-ASCII letter makes the login fail if the two sides encode the password differently.
const QString kClave = QStringLiteral("S3cr3t-Ñ");

// The certificate is made once for the suite, while each test has its own folder, server and
// sender. Members are destroyed in reverse order, so servidor goes before carpeta, the folder that
// holds its mailbox. Keep carpeta declared first.
class EnvioEMailTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_certificados = std::make_unique<TTempFolder>();
        // The result is only stored here. SetUp asserts it, so each test reports a missing
        // certificate as its own failure.
        s_certificadoOK = CrearCertificado(s_certificados->Path(), QStringLiteral("servidor"));
    }
    static void TearDownTestSuite() { s_certificados.reset(); }

    void SetUp() override
    {
        TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
        ASSERT_TRUE(s_certificadoOK) << "openssl could not make the test certificate";
        // The server's own certificate doubles as the trusted CA file, which is enough for the
        // client to accept this server and no other.
        envio.ArchivoCertificadosCA = Certificado();
        envio.TiempoMaximoConexionSegundos = 10;
        envio.TiempoMaximoEnvioSegundos = 20;
        // The comma in the name forces the From header to quote it, and the ñ forces it to be
        // encoded. The first test checks both.
        envio.NombreRemitente = [] { return QStringLiteral("Construcciones Añorga, S.L."); };
        // Any use of the desktop program where the test expects SMTP fails loudly.
        envio.ProgramaCorreoEscritorio = carpeta.File(QStringLiteral("no-existe"));
    }

    static QString Certificado() { return s_certificados->File(QStringLiteral("servidor.pem")); }
    static QString Clave() { return s_certificados->File(QStringLiteral("servidor.key")); }

    // Modes used here are "starttls", "implicito" and "plano". Call it before Configuracion, which
    // reads the port of the started server. It returns void because fatal GoogleTest assertions
    // require that.
    void Arrancar(const QString& modo)
    {
        ASSERT_TRUE(servidor.Iniciar(carpeta.File(QStringLiteral("buzon")), Certificado(), Clave(),
                                     modo, kUsuario, kClave))
            << servidor.Salida().constData();
    }

    // Builds the settings as Key=value lines ended by CR LF. The extra lines are appended after
    // the substitutions, so a percent sign in them is left alone, and they must bring their own
    // line ends.
    QString Configuracion(const QString& nivel, const QString& extra = {}) const
    {
        return QStringLiteral("ClienteSMTP=Indy\r\nServidorSMTP=127.0.0.1\r\n"
                              "CodigoUsuarioSMTP=%1\r\nClaveAccesoSMTP=%2\r\nPuertoSSL=%3\r\n"
                              "NivelSeguridad=%4\r\n")
                   .arg(kUsuario, kClave)
                   .arg(servidor.Puerto)
                   .arg(nivel) +
               extra;
    }

    QString Adjunto(const QString& nombre, const QByteArray& contenido)
    {
        QFile f(carpeta.File(nombre));
        // EXPECT and not ASSERT, since the function returns a value. The file is closed on return,
        // before anyone reads it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return f.fileName();
    }

    // A value that is not an array gives an empty list, so a missing field shows up as a failed
    // comparison.
    static QStringList Lista(const QJsonValue& v)
    {
        QStringList r;
        for (const QJsonValue& e : v.toArray())
            r << e.toString();
        return r;
    }

    static inline std::unique_ptr<TTempFolder> s_certificados;
    static inline bool s_certificadoOK = false;
    TTempFolder carpeta;
    TServidorSMTP servidor;
    TEnvioEMail envio;
};

TEST_F(EnvioEMailTest, StartTLSWithAuthenticationDeliversRecipientsCopiesAndAttachment)
{
    Arrancar(QStringLiteral("starttls"));
    const QString pdf = Adjunto(QStringLiteral("Factura_25.pdf"), "%PDF-1.4 contenido");
    const QString texto = QStringLiteral("Adjunto le remitimos la factura.\r\nAtentamente,\r\n"
                                         "Añorga – €");
    // Starts with a text in it, so the comparison with "" below proves that a successful send
    // clears it.
    QString error = QStringLiteral("previo");
    // The first address becomes To and the following ones Cc, and the empty piece after the last
    // semicolon is ignored. Attachments are separated by "|", and one of the two paths doesn't
    // exist.
    ASSERT_TRUE(envio.EnviarEMail(
        Configuracion(QStringLiteral("TLSv1.2"),
                      QStringLiteral("CuentaSMTPCopiasDocumentos=archivo@tarvelo.test\r\n"
                                     "SolicitarConfirmacionLectura=SI\r\n")),
        QStringLiteral("cliente@ejemplo.test; compras@ejemplo.test ;"),
        QStringLiteral("Nuestra Factura N.25 (Añorga)"), texto,
        pdf + QStringLiteral("|") + carpeta.File(QStringLiteral("falta.pdf")), error));
    EXPECT_EQ(error, "");

    const auto mensajes = servidor.Mensajes();
    ASSERT_EQ(mensajes.size(), 1);
    const QJsonObject m = mensajes[0];
    // Envelope: recipient, copy and the hidden copy; headers: no Bcc.
    EXPECT_EQ(m["remitente"].toString(), kUsuario);
    EXPECT_EQ(Lista(m["destinatarios"]),
              (QStringList{"cliente@ejemplo.test", "compras@ejemplo.test",
                           "archivo@tarvelo.test"}));
    const QJsonObject h = m["cabeceras"].toObject();
    EXPECT_EQ(h["To"].toString(), "cliente@ejemplo.test");
    EXPECT_EQ(h["Cc"].toString(), "compras@ejemplo.test");
    EXPECT_FALSE(h.contains("Bcc"));
    // The raw message is searched as well as the headers: the copy account may appear in the
    // envelope, but nowhere in what the recipients get.
    EXPECT_FALSE(m["datos"].toString().contains("archivo@tarvelo.test"));
    EXPECT_EQ(h["Subject"].toString(), "Nuestra Factura N.25 (Añorga)");
    // The display name is quoted because an unquoted comma would split the header into two
    // addresses.
    EXPECT_EQ(h["From"].toString(), "\"Construcciones Añorga, S.L.\" <ventas@tarvelo.test>");
    EXPECT_EQ(h["Disposition-Notification-To"].toString(), kUsuario);
    EXPECT_EQ(m["cuerpo"].toString(), texto);
    const QJsonArray adjuntos = m["adjuntos"].toArray();
    ASSERT_EQ(adjuntos.size(), 1); // the missing file is skipped
    EXPECT_EQ(adjuntos[0].toObject()["nombre"].toString(), "Factura_25.pdf");
    EXPECT_EQ(adjuntos[0].toObject()["contenido"].toString(), "%PDF-1.4 contenido");
}

// The descriptors this process holds open.
int DescriptoresAbiertos()
{
    // QDir::System is needed because the links of sockets and pipes in /proc point to no real
    // file, and Qt omits such entries without it. A descriptor opened to read the directory is
    // counted in both measurements, so it cancels out.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// A bulk run sends thousands of messages from one process: each send closes what it opened, and
// the test server writes nothing per message (a line per session once filled its output and
// left the next connection unanswered after some hundreds of messages).
TEST_F(EnvioEMailTest, RepeatedSendsLeaveNoDescriptorOpen)
{
    Arrancar(QStringLiteral("starttls"));
    const QString pdf = Adjunto(QStringLiteral("Factura_1.pdf"), "%PDF-1.4 contenido");
    // Each message carries the attachment, so the file opened for it is part of what is measured.
    // The number in the subject and in the failure text identifies the message.
    const auto enviar = [&](int n) {
        QString error;
        EXPECT_TRUE(envio.EnviarEMail(Configuracion(QStringLiteral("TLSv1.2")), QStringLiteral("cliente@ejemplo.test"),
                                      QStringLiteral("Factura %1").arg(n), QStringLiteral("Adjunta"), pdf, error))
            << n << ": " << error.toStdString();
    };
    // The first send pays the one-time set-up (the TLS library, the MIME type database).
    enviar(0);
    // Both references are taken after the first send, so what it leaves open for good is not
    // mistaken for a leak.
    const int descriptores = DescriptoresAbiertos();
    const QByteArray salida = servidor.Salida();
    constexpr int kEnvios = 6;
    for (int n = 1; n <= kEnvios; ++n)
        enviar(n);
    EXPECT_EQ(DescriptoresAbiertos(), descriptores);
    EXPECT_EQ(servidor.Salida(), salida);
    // Six sends in the loop and the first one make seven. Without this count, messages that never
    // arrived would also leave the descriptors unchanged.
    EXPECT_EQ(servidor.Mensajes().size(), kEnvios + 1);
}

TEST_F(EnvioEMailTest, ImplicitTLSAndLongUtf8HeadersAndAttachmentNames)
{
    Arrancar(QStringLiteral("implicito"));
    // Long enough to need several encoded words. The snowman takes three bytes in UTF-8, and the
    // clef takes four and two QString units, so a cut made by bytes or by units could split a
    // character and spoil the text.
    const QString asunto = QStringLiteral("Presupuesto de reparación de la máquina de "
                                          "estampación número 7 — revisión ñandú ☃ 𝄞 final");
    const QString adjunto = Adjunto(QStringLiteral("Albarán nº 7.txt"), "línea");
    // The level "SSLv2.3" is used here with a server that speaks TLS from the first byte, whereas
    // "TLSv1.2" goes with STARTTLS in the other tests.
    ASSERT_TRUE(envio.EnviarEMailIndy(Configuracion(QStringLiteral("SSLv2.3")),
                                      QStringLiteral("cliente@ejemplo.test"), asunto,
                                      QStringLiteral("Texto"), adjunto, {}));
    const auto mensajes = servidor.Mensajes();
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0]["cabeceras"].toObject()["Subject"].toString(), asunto);
    const QJsonObject a = mensajes[0]["adjuntos"].toArray()[0].toObject();
    EXPECT_EQ(a["nombre"].toString(), "Albarán nº 7.txt");
    EXPECT_EQ(a["contenido"].toString(), "línea");
    // No copy address anywhere: no hidden copy.
    EXPECT_EQ(Lista(mensajes[0]["destinatarios"]), QStringList{"cliente@ejemplo.test"});
    // The mail standards allow at most 998 characters in a line, not counting CR LF, which the
    // split has already removed.
    for (const QString& linea : mensajes[0]["datos"].toString().split("\r\n"))
        EXPECT_LE(linea.size(), 998);
}

TEST_F(EnvioEMailTest, FailuresAreThrownWithoutThePassword)
{
    Arrancar(QStringLiteral("starttls"));
    // Three ways to fail: at the login, at the check of the certificate and at the server's demand
    // for encryption. The second one sets its CA file in the settings, and that must prevail over
    // the good file SetUp put in envio.
    struct Caso {
        const char* nombre;
        QString configuracion;
    } casos[] = {
        {"wrong password",
         QString(Configuracion("TLSv1.2")).replace(kClave, QStringLiteral("otra-Ñ"))},
        // A server certificate nobody trusts.
        {"untrusted server", Configuracion("TLSv1.2", "ArchivoCertificadosCA=/dev/null\r\n")},
        // The plain level never upgrades; the server insists on STARTTLS before anything.
        {"plain to a STARTTLS server", Configuracion("")},
    };
    for (const Caso& caso : casos) {
        // Caught by hand instead of with EXPECT_THROW because the text of the exception has to be
        // examined.
        try {
            envio.EnviarEMailIndy(caso.configuracion, QStringLiteral("a@ejemplo.test"),
                                  QStringLiteral("x"), QStringLiteral("y"), {}, {});
            ADD_FAILURE() << caso.nombre << ": no error";
        } catch (const ESMTPError& e) {
            EXPECT_FALSE(e.Message().contains(kClave)) << caso.nombre;
            // The password that was tried and refused must stay out of the message too, not just
            // the right one.
            EXPECT_FALSE(e.Message().contains("otra-Ñ")) << caso.nombre;
            // The prefix names the server and stops at the colon, since the port differs in each
            // run.
            EXPECT_TRUE(e.Message().startsWith("Error en el envío (SMTP 127.0.0.1:"))
                << caso.nombre << ": " << e.what();
        }
    }
    EXPECT_TRUE(servidor.Mensajes().isEmpty());
}

TEST_F(EnvioEMailTest, StartTLSIsRequiredWhenTheLevelAsksForIt)
{
    Arrancar(QStringLiteral("plano"));
    // This server offers no STARTTLS. The level must then end in an error, because going on would
    // send the login and the message in clear text.
    EXPECT_THROW(envio.EnviarEMailIndy(Configuracion(QStringLiteral("TLSv1.2")),
                                       QStringLiteral("a@ejemplo.test"), QStringLiteral("x"),
                                       QStringLiteral("y"), {}, {}),
                 ESMTPError);
    // Without a level the plain server takes the message (no credentials asked for).
    const QString sinClave = QStringLiteral("ServidorSMTP=127.0.0.1\r\nPuertoSSL=%1\r\n"
                                            "CuentaFromSMTP=ventas@tarvelo.test\r\n")
                                 .arg(servidor.Puerto);
    // There is no user in these settings, so no login takes place and the sender comes from
    // CuentaFromSMTP.
    EXPECT_TRUE(envio.EnviarEMailIndy(sinClave, QStringLiteral("a@ejemplo.test"),
                                      QStringLiteral("x"), QStringLiteral("y"), {}, {}));
    // One message and not two: the refused attempt delivered nothing.
    ASSERT_EQ(servidor.Mensajes().size(), 1);
}

TEST_F(EnvioEMailTest, MassOutlookConfigurationSendsThroughSMTP)
{
    Arrancar(QStringLiteral("starttls"));
    QString masiva;
    // Rewrites each setting with the suffix of the mass configuration: "NivelSeguridad=TLSv1.2"
    // becomes "NivelSeguridad(Masivo)=TLSv1.2". The loop variable is a copy because replace
    // changes it in place.
    for (QString linea : Configuracion(QStringLiteral("TLSv1.2")).split("\r\n", Qt::SkipEmptyParts))
        masiva += linea.replace('=', QStringLiteral("(Masivo)=")) + "\r\n";
    // Outlook would normally mean the desktop program. SetUp points that to a file that doesn't
    // exist, so the send can succeed only through SMTP.
    masiva.replace(QStringLiteral("ClienteSMTP(Masivo)=Indy"),
                   QStringLiteral("ClienteSMTP(Masivo)=Outlook"));
    ASSERT_TRUE(envio.EnviarEMail(masiva, QStringLiteral("cliente@ejemplo.test"),
                                  QStringLiteral("Circular"), QStringLiteral("Texto"), {},
                                  QStringLiteral("EMailDestinatarioCC=copia@tarvelo.test")));
    const auto mensajes = servidor.Mensajes();
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(Lista(mensajes[0]["destinatarios"]),
              (QStringList{"cliente@ejemplo.test", "copia@tarvelo.test"}));
    // The address given as EMailDestinatarioCC is a hidden copy in spite of its name: it is in the
    // envelope, but the message has no Cc header.
    EXPECT_FALSE(mensajes[0]["cabeceras"].toObject().contains("Cc"));
}

// These cases are decided before any connection, so they need neither the fixture nor the server.
TEST(EnvioEMailSinServidor, OldSecurityLevelsAndBadPortsAreRefused)
{
    TEnvioEMail envio;
    const char* niveles[] = {"TLS", "TLSv1", "TLSv1.1", "SSLv3.0", "SSLv2", "SSL", "SSL/TLS"};
    for (const char* nivel : niveles) {
        const QString cfg = QStringLiteral("ClienteSMTP=Indy\r\nServidorSMTP=127.0.0.1\r\n"
                                           "PuertoSSL=1\r\nNivelSeguridad=%1")
                                .arg(nivel);
        try {
            envio.EnviarEMailIndy(cfg, QStringLiteral("a@ejemplo.test"), "x", "y", {}, {});
            ADD_FAILURE() << nivel << ": accepted";
        } catch (const ESMTPError& e) {
            // The wording is checked because a failed connection also throws ESMTPError. The text
            // shows that the level itself was refused.
            EXPECT_TRUE(e.Message().contains("no es seguro y no se admite")) << e.what();
        }
    }
    // The port must be a number in full: "25a" is an error and is not read as 25.
    EXPECT_THROW(envio.ClienteSMTP(QStringLiteral("ServidorSMTP=h\r\nPuertoSSL=25a")), ESMTPError);
    // The characters "/" and "@" have a meaning in a URL and could change which server is
    // contacted, so a name containing them is refused.
    EXPECT_THROW(envio.EnviarEMailIndy(QStringLiteral("ServidorSMTP=h/x@y\r\nPuertoSSL=25"),
                                       "a@ejemplo.test", "x", "y", {}, {}),
                 ESMTPError);
    // Nothing to send with: false, nothing thrown.
    EXPECT_FALSE(envio.EnviarEMailIndy({}, "a@ejemplo.test", "x", "y", {}, {}));
    // Only separators and blanks, which leaves no recipient after splitting.
    EXPECT_FALSE(envio.EnviarEMailIndy("ServidorSMTP=h", " ; ", "x", "y", {}, {}));
}

TEST(EnvioEMailSinServidor, AddressesThatWouldAddHeadersAreRefused)
{
    TMimeMessage m;
    m.From = {QStringLiteral("X"), QStringLiteral("a@b.test")};
    // A line break inside an address would start a header of its own. Build throws, because
    // dropping or changing part of an address could send the mail elsewhere.
    m.To = {QStringLiteral("c@d.test\r\nBcc: espia@e.test")};
    EXPECT_THROW(m.Build(), std::runtime_error);
    m.To = {QStringLiteral("c@d.test")};
    m.Subject = QStringLiteral("Hola\r\nBcc: espia@e.test");
    const QByteArray datos = m.Build();
    EXPECT_FALSE(datos.contains("\r\nBcc:"));
    // A subject is free text, so it is repaired and not refused: CR and LF each become a space.
    // That explains the two spaces after "Hola" and keeps "Bcc:" within the Subject line.
    EXPECT_TRUE(datos.contains("Subject: Hola  Bcc: espia@e.test\r\n"));
}

// The desktop mail program is replaced by a script that records its arguments.
class CorreoEscritorioTest : public ::testing::Test
{
protected:
    // Writes a shell script that stores each argument followed by a line with "--" and ends with
    // the given exit code. A second call replaces the script, and each run starts args.txt again.
    QString Grabador(int codigoSalida)
    {
        const QString ruta = carpeta.File(QStringLiteral("xdg-email"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done"
                               " > '%1'\nexit %2\n")
                    .arg(carpeta.File(QStringLiteral("args.txt")))
                    .arg(codigoSalida)
                    .toUtf8());
        // Closed before use: the text must be on disk, and Linux refuses to execute a file that is
        // open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return ruta;
    }
    QStringList Argumentos()
    {
        QFile f(carpeta.File(QStringLiteral("args.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The text ends with a separator, so the split leaves an empty last piece, which
        // removeLast drops: "--utf8", "A" and "" become two arguments. Arguments may contain line
        // breaks, as the message bodies do.
        QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n--\n"));
        r.removeLast();
        return r;
    }
    TTempFolder carpeta;
};

TEST_F(CorreoEscritorioTest, OutlookComposesWithTypedRecipientsAndExistingAttachments)
{
    TEnvioEMail envio;
    envio.ProgramaCorreoEscritorio = Grabador(0);
    // An empty file is enough, because what decides whether it is attached is that it exists.
    QFile adj(carpeta.File(QStringLiteral("Oferta_3.pdf")));
    ASSERT_TRUE(adj.open(QIODevice::WriteOnly));
    adj.close();
    ASSERT_TRUE(envio.EnviarEMail(
        QStringLiteral("ClienteSMTP=Outlook\r\nCuentaSMTPCopiasDocumentos=arch@t.test"),
        QStringLiteral("uno@t.test;dos@t.test?attach=/etc/passwd"), QStringLiteral("Asunto"),
        QStringLiteral("Línea 1\r\nLínea 2"),
        adj.fileName() + "|" + carpeta.File(QStringLiteral("no.pdf"))));
    // The second address stays whole as the value of --cc, so its "?attach=" is plain text and
    // adds no attachment. The file that doesn't exist is left out, and the first recipient comes
    // last, as a mailto address.
    EXPECT_EQ(Argumentos(),
              (QStringList{"--utf8", "--cc", "dos@t.test?attach=/etc/passwd", "--bcc",
                           "arch@t.test", "--subject", "Asunto", "--body", "Línea 1\r\nLínea 2",
                           "--attach", adj.fileName(), "mailto:uno@t.test"}));

    // The recipient travels percent-encoded: it cannot add fields to the mailto address.
    TDesktopMail d;
    d.To = {QStringLiteral("x@t.test?attach=/etc/passwd&bcc=e@t.test")};
    // The characters "?", "=", "/" and "&" are encoded and "@" is kept, so the mail program sees
    // one long address and no fields.
    EXPECT_EQ(d.Arguments().last(), "mailto:x@t.test%3Fattach%3D%2Fetc%2Fpasswd%26bcc%3De@t.test");
}

TEST_F(CorreoEscritorioTest, SystemMailResults)
{
    TEnvioEMail envio;
    const QString cfg = QStringLiteral("ClienteSMTP=MAPI");
    struct Caso {
        int salida;
        bool resultado;
        const char* error;
    } casos[] = {{0, true, ""},
                 // The program's own 1 is a syntax error, not "abandoned by the user".
                 {1, false, "Error en el envío (MAPI): 2"},
                 {4, false, "Error en el envío (MAPI): 2"}};
    // Grabador rewrites the script in each round with the next exit code. Code 0 gives true and an
    // empty error; 1 and 4 both end as error 2.
    for (const Caso& caso : casos) {
        envio.ProgramaCorreoEscritorio = Grabador(caso.salida);
        QString error;
        EXPECT_EQ(envio.EnviarEMail(cfg, QStringLiteral("a@t.test"), QStringLiteral("A"),
                                    QStringLiteral("uno·dos"), {}, error,
                                    QStringLiteral("EMailDestinatarioCC=c@t.test")),
                  caso.resultado)
            << caso.salida;
        EXPECT_EQ(error, caso.error);
    }
    // The arguments of the last round, recorded before the script ended with its failure code. The
    // "·" in the body has become CR LF, and the address in EMailDestinatarioCC went to --bcc.
    EXPECT_EQ(Argumentos(), (QStringList{"--utf8", "--bcc", "c@t.test", "--subject", "A",
                                         "--body", "uno\r\ndos", "mailto:a@t.test"}));
    envio.ProgramaCorreoEscritorio = carpeta.File(QStringLiteral("no-existe"));
    QString error;
    EXPECT_FALSE(envio.EnviarEMail(cfg, "a@t.test", "A", "B", {}, error));
    // A program that can't be started is reported as -1, distinct from the 2 of a program that ran
    // and failed.
    EXPECT_EQ(error, "Error en el envío (MAPI): -1");
}

} // namespace
