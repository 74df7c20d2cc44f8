// The Zove Net client against the loopback platform of the protocol page
// (servidor_zove_net.py): every operation's success and failure, the requests as the platform
// reads them, the lists' "|" lines, downloads with and without signature, time-outs, the key's
// place, and TbcZNE served by the installed client.
#include "PlataformaZoveNetPrueba.h"
#include "platform/helperlib/TbcZNE.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace
{

// GoogleTest builds a new fixture object for each test, so the temporary folder and the client are
// private to it, while the platform is one instance shared by the suite. Whatever a test changes
// in the platform therefore has to be undone by the next SetUp, and whatever it changes in its
// client disappears with the fixture.
class ClienteZoveNetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TPlataformaZoveNetPrueba::IniciarCompartida(); }
    static void TearDownTestSuite() { TPlataformaZoveNetPrueba::TerminarCompartida(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can call
        // Plataforma() without checking the pointer again.
        ASSERT_TRUE(TPlataformaZoveNetPrueba::Compartida()) << "the loopback Zove Net platform did not start";
        // An empty preparation drops what the previous test scripted. Tests that expect an empty
        // record, or exactly two requests in it, rely on this call coming first.
        Plataforma().Preparar({});
        // The platform is reached over https with a test certificate, so the client needs this CA
        // file before its first call. AnUntrustedPlatformIsRefused shows the result with a file
        // that vouches for nothing.
        cliente.CAFile = Plataforma().CA();
        cliente.ConnectionTimeout = 10000;
        cliente.ResponseTimeout = 20000;
    }
    // The installed client is global state. Removing it here, which happens even after a failed
    // assertion, lets the TbcZNE test start from "no client installed" in whatever order the tests
    // run.
    void TearDown() override { InstalarPlataformaZoveNet({}); }

    // Dereferences the shared pointer unchecked: call it after the assertion in SetUp, or behind a
    // null test as the initialiser of cliente does.
    static TPlataformaZoveNetPrueba& Plataforma() { return *TPlataformaZoveNetPrueba::Compartida(); }
    // Creates or overwrites a file in the test's folder and returns its full path. The QFile is
    // flushed and closed when it goes out of scope, so the bytes are on disk by the time the
    // caller uses the path.
    QString Archivo(const QString& nombre, const QByteArray& datos) const
    {
        QFile f(carpeta.File(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(datos);
        return f.fileName();
    }
    // A file that can't be opened yields the marker "<missing>", so a comparison tells an absent
    // file from an empty one.
    static QByteArray Leer(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QString B64(const QByteArray& d) { return QString::fromLatin1(d.toBase64()); }
    // The latest request as the platform recorded it. At least one request must have been made
    // since the last Preparar, because last() needs a non-empty array.
    static QJsonObject Ultima() { return Plataforma().Registro().last().toObject(); }

    TTempFolder carpeta;
    // This initialiser runs in the constructor, before SetUp has checked the platform. The null
    // test lets the fixture be built with empty access data, so that a platform that did not start
    // is reported by the assertion and not by a crash.
    TClienteZoveNet cliente{TPlataformaZoveNetPrueba::Compartida() ? Plataforma().Acceso() : TAccesoZoveNet{}};
};

TEST_F(ClienteZoveNetTest, SendsTheFileWithItsManifestAndGetsTheIdentifier)
{
    // The ñ, the ampersand and the final line feed are bytes that a text conversion or an XML
    // escape would alter. The test expects them back unchanged, both in the request and in the
    // later download.
    const QByteArray datos("<Albaran>ñ & 100</Albaran>\n");
    const QString path = Archivo("Alb00000100.xml", datos);
    int id = 0;
    QString error;
    ASSERT_TRUE(cliente.EnviarDocumento(path, "AB12", "<zneManifest/>", id, error)) << error.toStdString();
    // A lower bound only, so the test doesn't depend on how many documents the shared platform has
    // numbered before.
    EXPECT_GE(id, 5001);
    EXPECT_TRUE(error.isEmpty());
    const QJsonObject p = Ultima();
    EXPECT_EQ(p["path"].toString(), "/api/send");
    EXPECT_TRUE(p["content_type"].toString().startsWith("application/json"));
    const QJsonObject j = p["json"].toObject();
    // The name travels without its folder, although EnviarDocumento was given the full path.
    EXPECT_EQ(j["file_name"].toString(), "Alb00000100.xml");
    // The content goes as Base64 inside the JSON, so it is decoded before being compared with the
    // bytes of the file.
    EXPECT_EQ(QByteArray::fromBase64(j["content"].toString().toLatin1()), datos);
    EXPECT_EQ(j["thumbprint"].toString(), "AB12");
    EXPECT_EQ(j["manifest"].toString(), "<zneManifest/>");
    // The sent document is the platform's now: its state and its bytes come back.
    QString estado;
    ASSERT_TRUE(cliente.Estado(id, estado, error)) << error.toStdString();
    // Estado joins the two levels of the state with a hyphen: super state OPEN and state NEW read
    // as "OPEN-NEW".
    EXPECT_EQ(estado, "OPEN-NEW");
    ASSERT_TRUE(cliente.DescargarDocumento(id, "XMLTLR", carpeta.File("copia.xml"), error));
    EXPECT_EQ(Leer(carpeta.File("copia.xml")), datos);
}

// Collects all Qt log messages while one accepted and one refused call are made, then looks for
// the key in the messages, the request paths, the bodies and the error text.
TEST_F(ClienteZoveNetTest, TheKeyTravelsOnlyInTheAuthorisationHeader)
{
    QStringList registro;
    // qInstallMessageHandler takes a plain function pointer, so the lambda can't capture the list.
    // It reaches it through this static pointer, which is valid only while registro lives.
    static QStringList* destino = nullptr;
    destino = &registro;
    const QtMessageHandler previo = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        *destino << m;
    });
    int id = 0;
    QString error, estado;
    // The result is not checked here because an ASSERT would leave the test with the handler still
    // installed. The request itself is verified below through the platform's record.
    cliente.EnviarDocumento(Archivo("a.xml", "x"), "", "m", id, error);
    TClienteZoveNet intruso(Plataforma().Acceso("otra-clave-9"));
    intruso.CAFile = Plataforma().CA();
    EXPECT_FALSE(intruso.Estado(id, estado, error));
    // The previous handler goes back before the expectations, since a later message would
    // otherwise be appended to a list that has gone out of scope.
    qInstallMessageHandler(previo);
    EXPECT_EQ(error, "Usuario o clave de acceso incorrectos");
    const QJsonArray peticiones = Plataforma().Registro();
    // The refused request is recorded as well, so both the right and the wrong key are covered by
    // the loop below.
    ASSERT_EQ(peticiones.size(), 2);
    // HTTP Basic authentication: the word Basic and a space, then the Base64 of user, colon and
    // key.
    const QByteArray esperada = "Basic " + QByteArray("B95000001:clave-Secreta-77").toBase64();
    EXPECT_EQ(peticiones[0].toObject()["authorization"].toString().toLatin1(), esperada);
    for (const QJsonValue& p : peticiones) {
        // The searched fragment is common to both keys, so one check serves for the two requests.
        // The Authorization header is left out of the search because the key belongs there.
        EXPECT_FALSE(p.toObject()["body"].toString().contains("clave-"));
        EXPECT_FALSE(p.toObject()["path"].toString().contains("clave-"));
    }
    for (const QString& m : registro)
        EXPECT_FALSE(m.contains("clave-")) << m.toStdString();
    EXPECT_FALSE(error.contains("clave-"));
}

TEST_F(ClienteZoveNetTest, ListsBecomeLinesOfFieldsWithTheSeparatorOutOfTheValues)
{
    // The sender contains the separator on purpose. "ESA1|2" must come out as "ESA1 2", or a
    // reader splitting the line at "|" would find one field too many.
    const QJsonObject recibido{{"id", 7001}, {"type", "INVOICE"}, {"super_state", "OPEN"}, {"state", "NEW"},
                               {"format", "UBL20"}, {"date", "2026-03-05T09:07:02"}, {"sender", "ESA1|2"}};
    const QJsonObject otro{{"id", 7002}, {"type", "ASN"}, {"super_state", "CLOSED"}, {"state", "ACCEPTED"},
                           {"format", "UBL20"}, {"date", "2026-03-06T10:00:00"}, {"sender", "ESB2"}};
    // The name and the audit text carry separators and line breaks of both kinds, to show how each
    // is flattened. A sent document also has more fields than a received one.
    const QJsonObject enviado{{"id", 8001},
                              {"type", "INVOICE"},
                              {"super_state", "OPEN"},
                              {"state", "DOWNLOADED"},
                              {"format", "XMLTLR"},
                              {"date", "2026-12-31T23:59:59"},
                              {"number", "2026/15"},
                              {"function", "ORIGINAL"},
                              {"name", "Talleres | Hierro\r\nS.L."},
                              {"receiver", "ESB95111111"},
                              {"scheme", "9920"},
                              {"audit", "Recibido\nDescargado | por el cliente"}};
    Plataforma().Preparar({{"received", QJsonArray{recibido, otro}}, {"sent", QJsonArray{enviado}}});
    QString lista, error;
    ASSERT_TRUE(cliente.ListaRecibidos({"B95000001", "*", "*", "*", "*"}, lista, error)) << error.toStdString();
    // A received line has eight fields, the seventh empty for these two documents. Dates turn from
    // ISO into day/month/year, so 2026-03-05T09:07:02 reads 05/03/2026 09:07:02. Lines are
    // separated by CR LF, with none after the last.
    EXPECT_EQ(lista, "7001|INVOICE|OPEN|NEW|UBL20|05/03/2026 09:07:02||ESA1 2\r\n"
                     "7002|ASN|CLOSED|ACCEPTED|UBL20|06/03/2026 10:00:00||ESB2");
    const QJsonObject filtro = Ultima()["json"].toObject();
    // The first filter value is the company itself: it goes out as "receiver" when asking for
    // received documents and as "sender" when asking for sent ones.
    EXPECT_EQ(filtro["receiver"].toString(), "B95000001");
    EXPECT_EQ(filtro["super_state"].toString(), "*");
    // The filters are given as company, format, type, super state and state. This is not the order
    // of the fields in a line, where the format comes after the state. An asterisk matches any
    // value.
    ASSERT_TRUE(cliente.ListaRecibidos({"B95000001", "UBL20", "ASN", "CLOSED", "ACCEPTED"}, lista, error));
    EXPECT_EQ(lista, "7002|ASN|CLOSED|ACCEPTED|UBL20|06/03/2026 10:00:00||ESB2");
    ASSERT_TRUE(cliente.ListaEnviados({"B95000001", "XMLTLR", "INVOICE", "OPEN", "DOWNLOADED"}, lista, error));
    // Twelve fields. In the name, "|" becomes a space, which leaves three in a row, and CR LF
    // becomes a single space. In the audit text the line feed becomes "·" instead, so its entries
    // can still be told apart.
    EXPECT_EQ(lista, QString::fromUtf8("8001|INVOICE|OPEN|DOWNLOADED|XMLTLR|31/12/2026 23:59:59|2026/15|ORIGINAL|"
                                       "Talleres   Hierro S.L.|ESB95111111|9920|Recibido·Descargado   por el cliente"));
    EXPECT_EQ(Ultima()["json"].toObject()["sender"].toString(), "B95000001");
    // No sent document is an ORDER. An empty result is a success, and the lines left in lista by
    // the previous call must be gone.
    ASSERT_TRUE(cliente.ListaEnviados({"B95000001", "*", "ORDER", "*", "*"}, lista, error));
    EXPECT_TRUE(lista.isEmpty());
}

TEST_F(ClienteZoveNetTest, ADownloadWritesTheFileAskedForAndItsSignature)
{
    const QByteArray datos("UNH+1+INVOIC'");
    // The test's signature is the SHA-256 of the content in hexadecimal, so it stops matching as
    // soon as the content is another. The steps below depend on that.
    const QByteArray firma = QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex();
    Plataforma().Preparar({{"documents", QJsonObject{{"7100", QJsonObject{{"content", B64(datos)},
                                                                         {"signature", B64(firma)},
                                                                         {"super_state", "OPEN"},
                                                                         {"state", "NEW"}}},
                                                     {"7101", QJsonObject{{"content", B64("otro")},
                                                                         {"super_state", "OPEN"},
                                                                         {"state", "NEW"}}}}}});
    const QString destino = carpeta.File("Factura_7100_ESA1");
    QString error;
    ASSERT_TRUE(cliente.DescargarDocumento(7100, "EDI_EDIVERSA", destino, error)) << error.toStdString();
    EXPECT_EQ(Leer(destino), datos);
    // The signature is saved beside the document, under the same name plus ".firma".
    EXPECT_EQ(Leer(destino + ".firma"), firma);
    // Exactly the document and its signature: the download may leave no working file in the
    // folder.
    EXPECT_EQ(QDir(carpeta.Path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(Ultima()["json"].toObject()["format"].toString(), "EDI_EDIVERSA");
    // The check sends both files; a signature of other bytes is refused with the platform's reason.
    EXPECT_TRUE(cliente.Comprobar(destino, destino + ".firma", error)) << error.toStdString();
    EXPECT_EQ(QByteArray::fromBase64(Ultima()["json"].toObject()["signature"].toString().toLatin1()), firma);
    // Downloading an unsigned document over the same name leaves no stale signature behind.
    ASSERT_TRUE(cliente.DescargarDocumento(7101, "UBL20", destino, error));
    EXPECT_EQ(Leer(destino), "otro");
    EXPECT_FALSE(QFile::exists(destino + ".firma"));
    // Puts the signature of document 7100 beside the content of 7101, which now occupies destino.
    // Both files can be read, so the refusal can come only from comparing them.
    Archivo("Factura_7100_ESA1.firma", firma);
    EXPECT_FALSE(cliente.Comprobar(destino, destino + ".firma", error));
    EXPECT_EQ(error, "La firma no corresponde al documento");
    // An unreadable signature file gives an error that names its path, a different failure from a
    // signature that doesn't match.
    EXPECT_FALSE(cliente.Comprobar(destino, carpeta.File("ninguna.firma"), error));
    EXPECT_EQ(error, "No se puede leer el archivo " + carpeta.File("ninguna.firma"));
}

TEST_F(ClienteZoveNetTest, RepliesChangeTheStateAndUnknownDocumentsAnswerThePlatformsText)
{
    Plataforma().Preparar({{"documents", QJsonObject{{"7200", QJsonObject{{"content", B64("d")},
                                                                         {"super_state", "OPEN"},
                                                                         {"state", "NEW"}}}}}});
    QString error, estado;
    ASSERT_TRUE(cliente.EnviarReplica(7200, "ACCEPTED", error)) << error.toStdString();
    EXPECT_EQ(Ultima()["json"].toObject()["id"].toInt(), 7200);
    EXPECT_EQ(Ultima()["json"].toObject()["state"].toString(), "ACCEPTED");
    ASSERT_TRUE(cliente.Estado(7200, estado, error));
    // The reply replaced the state and left the super state as it was: OPEN-NEW became
    // OPEN-ACCEPTED.
    EXPECT_EQ(estado, "OPEN-ACCEPTED");
    EXPECT_FALSE(cliente.EnviarReplica(99, "REJECTED", error));
    EXPECT_EQ(error, "El documento 99 no existe");
    EXPECT_FALSE(cliente.Estado(99, estado, error));
    // estado still held "OPEN-ACCEPTED" from the call above, so this shows that a failed query
    // clears its output.
    EXPECT_TRUE(estado.isEmpty());
    EXPECT_FALSE(cliente.DescargarDocumento(99, "UBL20", carpeta.File("x"), error));
    // A refused download must not create the destination, since an empty or partial file could be
    // taken for the document.
    EXPECT_FALSE(QFile::exists(carpeta.File("x")));
}

// Makes the operations fail one after another and expects the same from them all: false, the
// platform's own text as the error, and no output left behind.
TEST_F(ClienteZoveNetTest, EachOperationReportsThePlatformsFailure)
{
    const QString archivo = Archivo("f.xml", "x");
    // These names are at once the keys of the "fail" script and the last part of the request path,
    // which the loop checks with "/api/" + o.
    for (const char* op : {"send", "reply", "download", "verify", "state", "received", "sent"}) {
        SCOPED_TRACE(op);
        // Preparing the platform in each round also empties its script, so the failure of one
        // operation doesn't carry over to the next.
        Plataforma().Preparar({{"fail", QJsonObject{{op, QJsonObject{{"status", 503}, {"error", "Plataforma en mantenimiento"}}}}}});
        QString error, texto;
        int id = 1;
        // Starts as true, so a round that assigned nothing would be caught by the EXPECT_FALSE
        // below.
        bool ok = true;
        const QString o = QString::fromLatin1(op);
        if (o == "send")
            ok = cliente.EnviarDocumento(archivo, "", "m", id, error);
        else if (o == "reply")
            ok = cliente.EnviarReplica(1, "DOWNLOADED", error);
        else if (o == "download")
            ok = cliente.DescargarDocumento(1, "UBL20", carpeta.File("d.xml"), error);
        else if (o == "verify")
            ok = cliente.Comprobar(archivo, archivo, error);
        else if (o == "state")
            ok = cliente.Estado(1, texto, error);
        else if (o == "received")
            ok = cliente.ListaRecibidos({"B95000001", "*", "*", "*", "*"}, texto, error);
        else
            ok = cliente.ListaEnviados({"B95000001", "*", "*", "*", "*"}, texto, error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "Plataforma en mantenimiento");
        EXPECT_TRUE(texto.isEmpty());
        // Proves that the scripted failure was met at the intended address and not by some other
        // request.
        EXPECT_EQ(Ultima()["path"].toString(), "/api/" + o);
    }
    int id = 0;
    QString error;
    // A document that can't be read fails in the client with the path in the message, and the
    // identifier keeps its value of 0.
    EXPECT_FALSE(cliente.EnviarDocumento(carpeta.File("no-existe.xml"), "", "m", id, error));
    EXPECT_EQ(error, "No se puede leer el archivo " + carpeta.File("no-existe.xml"));
    EXPECT_EQ(id, 0);
}

TEST_F(ClienteZoveNetTest, ASilentPlatformEndsTheCallAtItsTimeOut)
{
    Plataforma().Preparar({{"delay", QJsonObject{{"state", 3}}}});
    // Only the reply limit is shortened. The client belongs to this fixture, so the other tests
    // keep their 20000 ms.
    cliente.ResponseTimeout = 400;
    QString error, estado;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(cliente.Estado(1, estado, error));
    // The bound is far above the 400 ms limit to allow for a slow machine, with 2100 ms to spare.
    EXPECT_LT(reloj.elapsed(), 2500);
    // The comparison stops before the port, which the platform chooses, and before the detail of
    // the failure.
    EXPECT_TRUE(error.startsWith("Error en la petición HTTP a https://127.0.0.1:")) << error.toStdString();
}

TEST_F(ClienteZoveNetTest, AnUntrustedPlatformIsRefused)
{
    TClienteZoveNet otro(Plataforma().Acceso());
    // The file exists, because Archivo creates it before the call, but it holds no certificate.
    // The server's certificate therefore can't be verified.
    otro.CAFile = carpeta.Path() + "/ninguna.pem";
    Archivo("ninguna.pem", "");
    QString error, estado;
    EXPECT_FALSE(otro.Estado(1, estado, error));
    EXPECT_FALSE(error.isEmpty());
    // No request was recorded: the connection ended during the TLS handshake, before the client
    // sent the header with the key.
    EXPECT_TRUE(Plataforma().Registro().isEmpty());
}

// The answers as the client reads them, without a transfer.
TEST(RespuestasZoveNetTest, AnswersAndListsAreReadStrictly)
{
    struct Caso {
        int status;
        QByteArray cuerpo;
        bool ok;
        QString error;
    };
    const QString noValida = QStringLiteral("Respuesta no válida de la plataforma Zove Net: ");
    // With a failing status the "error" text is used if it is a non-empty string. Otherwise, as
    // with HTML, "" or the number 7, the message is built from the status, for example "HTTP 404".
    // With status 200 the body must be a JSON object, so the array [1] is refused although it is
    // valid JSON.
    for (const Caso& c : {Caso{200, "{}", true, ""}, Caso{500, "{\"error\":\"Caída\"}", false, "Caída"},
                          Caso{502, "<html>", false, "HTTP 502"}, Caso{404, "{\"error\":\"\"}", false, "HTTP 404"},
                          Caso{403, "{\"error\":7}", false, "HTTP 403"}, Caso{200, "[1]", false, noValida + "no es un objeto JSON"}}) {
        QJsonObject o;
        QString error;
        EXPECT_EQ(TClienteZoveNet::LeerRespuesta(c.status, c.cuerpo, o, error), c.ok) << c.cuerpo.toStdString();
        if (!c.ok) {
            EXPECT_EQ(error, c.error);
        }
    }
    QJsonObject o;
    QString error, lista;
    EXPECT_FALSE(TClienteZoveNet::LeerRespuesta(200, "{\"id\":", o, error));
    // The rest of the message describes the parse error, so only the fixed beginning is compared.
    EXPECT_TRUE(error.startsWith(noValida));
    struct CasoLista {
        QByteArray cuerpo;
        QString error;
    };
    // The list must be an array, so {} as "documents" counts as missing. An identifier must be a
    // whole number that fits an int: 1.5 has a fraction, and 3000000000 exceeds 2147483647. A date
    // has to be ISO, and the message for a bad one names the document, here 4.
    for (const CasoLista& c :
         {CasoLista{"{}", "falta la lista de documentos"}, CasoLista{"{\"documents\":{}}", "falta la lista de documentos"},
          CasoLista{"{\"documents\":[{\"date\":\"2026-01-01T00:00:00\"}]}", "un documento de la lista no tiene identificador"},
          CasoLista{"{\"documents\":[{\"id\":1.5,\"date\":\"2026-01-01T00:00:00\"}]}", "un documento de la lista no tiene identificador"},
          CasoLista{"{\"documents\":[{\"id\":3000000000,\"date\":\"2026-01-01T00:00:00\"}]}", "un documento de la lista no tiene identificador"},
          CasoLista{"{\"documents\":[{\"id\":4,\"date\":\"01/01/2026\"}]}", "el documento 4 no tiene una fecha válida"}}) {
        // These bodies pass the general reading, so the refusal comes from the step that builds
        // the lines.
        ASSERT_TRUE(TClienteZoveNet::LeerRespuesta(200, c.cuerpo, o, error));
        EXPECT_FALSE(TClienteZoveNet::LineasRecibidos(o, lista, error));
        EXPECT_EQ(error, noValida + c.error);
        EXPECT_TRUE(lista.isEmpty());
    }
    // Missing texts read as empty: a sent document with only its identifier and date.
    ASSERT_TRUE(TClienteZoveNet::LeerRespuesta(200, "{\"documents\":[{\"id\":9,\"date\":\"2026-02-28T08:00:00\",\"number\":15}]}", o, error));
    ASSERT_TRUE(TClienteZoveNet::LineasEnviados(o, lista, error));
    // Still twelve fields, so the positions hold for whoever splits the line. The number 15, given
    // as a JSON number and not as text, is written as "15".
    EXPECT_EQ(lista, "9|||||28/02/2026 08:00:00|15|||||");
}

// Goes through TbcZNE instead of the client, with the user and key passed in each call. Two things
// have to be in place before anything is sent: an installed client and the address in UrlZOVENET.
TEST_F(ClienteZoveNetTest, TbcZNEUsesTheInstalledClientAtTheCompanysAddress)
{
    TbcZNE zne;
    QString error, lista;
    int id = 0;
    const QString archivo = Archivo("Fac00000001.xml", "<Factura/>");
    // No client, or no address: the platform is not available and nothing is sent.
    EXPECT_FALSE(zne.EnviarDocumentoZNE(archivo, "", TPlataformaZoveNetPrueba::kUsuario,
                                        TPlataformaZoveNetPrueba::kClave, "m", error, id));
    EXPECT_EQ(error, TbcZNE::MotivoNoDisponible());
    // From here there is a client but still no address, and that alone must give the same reason
    // as before.
    Plataforma().Instalar();
    EXPECT_FALSE(zne.GetListaDocumentosZNE(TPlataformaZoveNetPrueba::kUsuario, TPlataformaZoveNetPrueba::kClave,
                                           "B95000001", "*", "*", "*", "*", lista, error));
    EXPECT_EQ(error, TbcZNE::MotivoNoDisponible());
    // Covers both refused calls above: neither of them reached the platform.
    EXPECT_TRUE(Plataforma().Registro().isEmpty());
    zne.UrlZOVENET = Plataforma().Url();
    // The error comes before the identifier in this method, the reverse of EnviarDocumento in the
    // client.
    ASSERT_TRUE(zne.EnviarDocumentoZNE(archivo, "", TPlataformaZoveNetPrueba::kUsuario,
                                       TPlataformaZoveNetPrueba::kClave, "m", error, id))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_GE(id, 5001);
    QString estado;
    ASSERT_TRUE(zne.GetEstadoDocumentoZNE(TPlataformaZoveNetPrueba::kUsuario, TPlataformaZoveNetPrueba::kClave,
                                          id, estado, error));
    EXPECT_EQ(estado, "OPEN-NEW");
    EXPECT_TRUE(zne.EnviarReplicaDocumentoZNE(TPlataformaZoveNetPrueba::kUsuario, TPlataformaZoveNetPrueba::kClave,
                                              id, "DOWNLOADED", error));
    EXPECT_TRUE(zne.DescargarDocumentoZNE(carpeta.File("bajado.xml"), TPlataformaZoveNetPrueba::kUsuario,
                                          TPlataformaZoveNetPrueba::kClave, id, "XMLTLR", error));
    EXPECT_EQ(Leer(carpeta.File("bajado.xml")), "<Factura/>");
    EXPECT_TRUE(zne.GetListaDocumentosEnviadosZNE(TPlataformaZoveNetPrueba::kUsuario,
                                                  TPlataformaZoveNetPrueba::kClave, "B95000001", "*", "*",
                                                  "*", "*", lista, error));
    // The document was uploaded without a signature, so its download wrote no ".firma" file and
    // the check fails on reading it.
    EXPECT_FALSE(zne.ComprobarDocumentoZNE(TPlataformaZoveNetPrueba::kUsuario, TPlataformaZoveNetPrueba::kClave,
                                           carpeta.File("bajado.xml"), carpeta.File("bajado.xml.firma"), error));
    EXPECT_EQ(error, "No se puede leer el archivo " + carpeta.File("bajado.xml.firma"));
}

} // namespace
