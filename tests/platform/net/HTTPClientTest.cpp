// The HTTPS client against a loopback TLS server (openssl s_server -Verify 1 -www) that only
// accepts one of two client certificates of the program's store.
#include "ServidoresPrueba.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/net/HTTPClient.h"

#include <gtest/gtest.h>

namespace
{

// Checks how THTTPClient picks a client certificate, verifies the server and reports failures. The
// suite makes three certificates once; before each test they are copied to a folder of its own,
// the two client ones are imported into the store, and an openssl server is started that accepts
// only the first. Tests then choose a certificate by thumbprint or callback and look at the answer
// or the exception. The store's folders and key are static settings, so they must be set before
// importing and are cleared after each test.
class HTTPClientTest : public ::testing::Test
{
protected:
    // Key generation is slow: the certificates are made once for the suite.
    static void SetUpTestSuite()
    {
        s_carpeta = std::make_unique<TTempFolder>();
        const QString d = s_carpeta->Path();
        // The chain stops at the first certificate that cannot be made. Nothing is asserted here;
        // SetUp checks the flag, so every test reports the failure.
        s_listos = CrearCertificado(d, "servidor") &&
                   CrearCertificado(d, "uno", "/CN=Cliente Uno") &&
                   CrearCertificado(d, "dos", "/CN=Cliente Dos");
    }
    // Releases the folder at the end of the suite instead of leaving it to the destruction of
    // statics at program exit.
    static void TearDownTestSuite() { s_carpeta.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_listos) << "openssl could not make the test certificates";
        for (const char* n : {"servidor.pem", "servidor.key", "uno.pem", "uno.key", "dos.pem",
                              "dos.key"})
            QFile::copy(s_carpeta->File(n), carpeta.File(n));
        const QString d = carpeta.Path();
        QDir().mkpath(d + "/usuario");
        QDir().mkpath(d + "/equipo");
        // These three calls come before Importar, which takes no folder or store key and relies on
        // what is set here.
        TAlmacenCertificados::EstablecerCarpetaUsuario(d + "/usuario");
        TAlmacenCertificados::EstablecerCarpetaEquipo(d + "/equipo");
        TAlmacenCertificados::EstablecerClave("clave-p12");
        huellaUno = Importar("uno");
        huellaDos = Importar("dos");
        ASSERT_FALSE(huellaUno.isEmpty());
        ASSERT_FALSE(huellaDos.isEmpty());
        // The port is chosen beforehand because openssl needs the number on its command line and
        // Url builds the address from it.
        puerto = PuertoLibre();
        servidor.TerminaAlCerrarEntrada = false;
        // Only "uno" is an authority the server accepts client certificates from.
        ASSERT_TRUE(servidor.Iniciar(
            "openssl",
            {"s_server", "-accept", QString::number(puerto), "-cert", d + "/servidor.pem", "-key",
             d + "/servidor.key", "-Verify", "1", "-CAfile", d + "/uno.pem", "-verify_return_error", "-www", "-quiet"},
            {}, puerto));
        // The server's certificate acts as its own authority; a test that wants the server
        // distrusted replaces this file in a copy of the client.
        cliente.CAFile = d + "/servidor.pem";
        cliente.ConnectionTimeout = 10000;
        cliente.ResponseTimeout = 20000;
    }
    // Runs even when an assertion in SetUp has failed, so a half-prepared test does not leave its
    // folders set for the next one.
    void TearDown() override
    {
        TAlmacenCertificados::EstablecerCarpetaUsuario({});
        TAlmacenCertificados::EstablecerCarpetaEquipo({});
        TAlmacenCertificados::EstablecerClave({});
    }

    // Packs the certificate and its key as PKCS#12, imports that into the store and returns the
    // thumbprint. The password given to openssl has to match the one given to the store. An empty
    // result means failure, which SetUp asserts against.
    QString Importar(const QString& nombre)
    {
        const QString d = carpeta.Path() + "/";
        if (EjecutarHerramienta("openssl", {"pkcs12", "-export", "-in", d + nombre + ".pem",
                                            "-inkey", d + nombre + ".key", "-out",
                                            d + nombre + ".p12", "-passout", "pass:clave-p12"})
                .Codigo != 0)
            return {};
        QFile f(d + nombre + ".p12");
        f.open(QIODevice::ReadOnly);
        QString error;
        return TAlmacenCertificados::Importar(f.readAll(), "clave-p12", &error);
    }
    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/").arg(puerto); }

    static inline std::unique_ptr<TTempFolder> s_carpeta;
    static inline bool s_listos = false;
    TTempFolder carpeta;
    // Declared after the folder, so it is destroyed before the folder that holds the server's
    // certificate and key.
    TServidorPrueba servidor;
    THTTPClient cliente;
    QString huellaUno, huellaDos;
    int puerto = 0;
};

TEST_F(HTTPClientTest, ClientCertificateChosenByThumbprint)
{
    cliente.ClientCertificateThumbprint = huellaUno;
    const THTTPResponse r = cliente.Get(Url());
    EXPECT_EQ(r.StatusCode, 200);
    // The page served by -www describes the certificate the server received, so this checks what
    // was really presented and not just what was asked for.
    EXPECT_TRUE(r.ContentAsString().contains("Client certificate"));
    EXPECT_TRUE(r.ContentAsString().contains("Cliente Uno"));
}

TEST_F(HTTPClientTest, ClientCertificateChosenFromTheOfferedList)
{
    TCertificateList ofrecida;
    // No thumbprint is set, so the choice falls to this callback, which answers through indice.
    // The list is copied out to be examined once the request is over.
    cliente.OnNeedClientCertificate = [&](THTTPClient*, const TCertificateList& lista,
                                          int& indice) {
        ofrecida = lista;
        for (int i = 0; i < lista.size(); ++i)
            if (lista[i].Thumbprint == huellaUno)
                indice = i;
    };
    const THTTPResponse r = cliente.Get(Url());
    EXPECT_EQ(r.StatusCode, 200);
    EXPECT_TRUE(r.ContentAsString().contains("Cliente Uno"));
    // Both certificates of the store are offered, including the one this server would refuse.
    ASSERT_EQ(ofrecida.size(), 2);
    for (const TCertificate& c : ofrecida) {
        EXPECT_FALSE(c.SerialNum.isEmpty());
        EXPECT_TRUE(c.CertName == "Cliente Uno" || c.CertName == "Cliente Dos") << c.CertName.toStdString();
    }
}

TEST_F(HTTPClientTest, RefusedOrMissingCertificatesFail)
{
    // The server does not accept "dos"; without a certificate it refuses the handshake.
    for (const QString& huella : {huellaDos, QString()}) {
        // Works on a copy so that the fixture's client keeps its settings. The empty thumbprint,
        // with no callback set, means that no certificate is presented.
        THTTPClient c = cliente;
        c.ClientCertificateThumbprint = huella;
        EXPECT_THROW(c.Get(Url()), ENetHTTPClientException) << huella.toStdString();
    }
    // Well formed, with 40 hexadecimal digits, but matching nothing in the store. The expected
    // message speaks of the client certificate, which tells this case from a refusal by the
    // server.
    cliente.ClientCertificateThumbprint = "00112233445566778899AABBCCDDEEFF00112233";
    try {
        cliente.Get(Url());
        ADD_FAILURE() << "a thumbprint not in the store was accepted";
    } catch (const ENetHTTPClientException& e) {
        EXPECT_TRUE(e.Message().startsWith("No se puede usar el certificado de cliente.")) << e.what();
    }
    // A server nobody trusts.
    THTTPClient sinCA = cliente;
    // The certificate "uno" did not issue the server's. The thumbprint is the accepted one, so the
    // authority is all that is wrong.
    sinCA.CAFile = carpeta.File("uno.pem");
    sinCA.ClientCertificateThumbprint = huellaUno;
    EXPECT_THROW(sinCA.Get(Url()), ENetHTTPClientException);
}

// The user is told which certificate failed and why, in Spanish; a server's refusal is told
// apart, since the same request would be refused again.
TEST_F(HTTPClientTest, TlsFailuresNameTheCertificateAndTheServersRefusalIsKnown)
{
    struct Caso {
        const char* nombre;
        QString huella;
        QString ca;
        bool rechazo;
        const char* texto;
    };
    // An empty ca keeps the fixture's CAFile. In the first two cases the server turns the client
    // down, so rechazo is true; in the third the client rejects the server, so it is false.
    const Caso casos[] = {
        {"certificado no admitido", huellaDos, {}, true, "ha rechazado la conexión segura"},
        {"sin certificado", {}, {}, true, "ha rechazado la conexión segura"},
        {"servidor sin confianza", huellaUno, carpeta.File("uno.pem"), false,
         "No se ha podido comprobar el certificado del servidor"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        THTTPClient h = cliente;
        h.ClientCertificateThumbprint = c.huella;
        if (!c.ca.isEmpty())
            h.CAFile = c.ca;
        try {
            h.Post(Url(), "x");
            ADD_FAILURE() << "the connection was accepted";
        } catch (const ENetHTTPClientException& e) {
            EXPECT_EQ(e.RechazoDelServidor(), c.rechazo) << e.what();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.texto))) << e.what();
            // Only this case has a refused certificate to name: the second presents none, and the
            // third fails over the server's.
            if (c.huella == huellaDos) {
                EXPECT_TRUE(e.Message().contains("Cliente Dos")) << e.what();
            }
        }
    }
}

TEST_F(HTTPClientTest, OnlyFailuresBeforeTheRequestLeftSayItNeverReachedTheServer)
{
    // Nobody listens: the request never left.
    THTTPClient c = cliente;
    c.ClientCertificateThumbprint = huellaUno;
    try {
        // PuertoLibre gives a port other than the server's, with no listener behind it, so the
        // connection fails before any byte of the request can be sent.
        c.Post(QStringLiteral("https://127.0.0.1:%1/").arg(PuertoLibre()), "x");
        ADD_FAILURE() << "a refused connection answered";
    } catch (const ENetHTTPClientException& e) {
        EXPECT_TRUE(e.NoLlegoAlServidor()) << e.what();
    }
    // A server that takes the request and never answers: it may have acted on it.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    // A fresh client over plain HTTP needs no certificates, and its short ResponseTimeout keeps
    // the wait brief.
    THTTPClient h;
    h.ResponseTimeout = 800;
    try {
        h.Post(QStringLiteral("http://127.0.0.1:%1/").arg(mudo.serverPort()), "x");
        ADD_FAILURE() << "a silent server answered";
    } catch (const ENetHTTPClientException& e) {
        // The connection was made and the request could go out, so the caller must not take a
        // repeat of it for the first delivery.
        EXPECT_FALSE(e.NoLlegoAlServidor()) << e.what();
    }
}

} // namespace
