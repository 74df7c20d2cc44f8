// The FTP client against pyftpdlib on loopback (what it records of each command; plain, with
// TLS, without MLSD), a listener that never answers, and the reading of listings.
#include "platform/net/FTPClient.h"
#include "platform/net/FTPListing.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/ServidorFTP.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace
{

// Checks TFTPClient both by what it returns and by what the server recorded. The fixture writes
// files, starts the server and copies its port and credentials into the client; a test then
// connects, works in the current folder and reads back the stored files or the command list. Tests
// that need another kind of server build their own. The FTPListing tests use no connection: they
// feed literal text to the listing functions and compare the result.
class FTPClientTest : public ::testing::Test
{
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests can count
    // on a started server.
    void SetUp() override
    {
        if (!TServidorFTP::Disponible())
            GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
        // P1.EDI holds 8 bytes in two LF lines: a listing must give 8 as its size, while an ASCII
        // download yields 10, since each LF becomes CR LF.
        servidor.Escribir("buzon/entrada/P1.EDI", "UNA\nUNB\n");
        servidor.Escribir("buzon/entrada/P2.EDI", "x");
        QDir().mkpath(servidor.Ruta("buzon/salida"));
        ASSERT_TRUE(servidor.Iniciar()) << servidor.Salida().constData();
        cliente.Host = QStringLiteral("127.0.0.1");
        cliente.Port = servidor.Puerto;
        cliente.Username = servidor.Usuario;
        cliente.Password = servidor.Clave;
        cliente.ConnectTimeoutSeconds = 10;
        cliente.TimeoutSeconds = 20;
        cliente.TransferType = TFTPClient::TTransferType::ASCII;
    }

    // Declared before the client so as to outlive it: members are destroyed in reverse order, and
    // some tests end with the session still open.
    TServidorFTP servidor;
    TFTPClient cliente;
};

TEST_F(FTPClientTest, OneSessionListsGetsPutsAndDeletesInTheCurrentFolder)
{
    cliente.Connect();
    ASSERT_TRUE(cliente.Connected());
    cliente.ChangeDir("buzon/entrada");
    QStringList nombres = cliente.ListNames();
    // The order of the names is up to the server, so they are sorted before comparing.
    nombres.sort();
    EXPECT_EQ(nombres, QStringList({"P1.EDI", "P2.EDI"}));
    // The server sends its LF lines as CR LF in ASCII; they arrive as sent.
    EXPECT_EQ(cliente.Get("P1.EDI"), QByteArray("UNA\r\nUNB\r\n"));
    cliente.Delete("P1.EDI");
    EXPECT_FALSE(QFile::exists(servidor.Ruta("buzon/entrada/P1.EDI")));
    cliente.ChangeDir("/buzon/salida");
    EXPECT_EQ(cliente.CurrentDir(), "/buzon/salida");
    // A file of CR LF lines is stored by the server in its own line ends, with no CR doubled.
    cliente.Put("INVOIC_1.EDI", "UNH\r\nUNT\r\n");
    EXPECT_EQ(servidor.Leer("buzon/salida/INVOIC_1.EDI"), QByteArray("UNH\nUNT\n"));
    // Changed in mid-session: the next Put must announce the new type without a new log-in, and
    // the 4 bytes a, CR, LF, b must be stored unchanged.
    cliente.TransferType = TFTPClient::TTransferType::Binary;
    cliente.Put("B.BIN", "a\r\nb");
    EXPECT_EQ(servidor.Leer("buzon/salida/B.BIN"), QByteArray("a\r\nb"));
    cliente.Disconnect();
    EXPECT_FALSE(cliente.Connected());

    const QStringList comandos = servidor.Comandos();
    // Logged in once for the whole session, passive, the type before each transfer, then QUIT.
    EXPECT_EQ(comandos.count(QStringLiteral("USER buzon")), 1) << comandos.join('|').toStdString();
    EXPECT_TRUE(comandos.contains("PASS ****"));
    EXPECT_TRUE(comandos.contains("CWD buzon"));
    EXPECT_TRUE(comandos.contains("CWD entrada"));
    EXPECT_TRUE(comandos.contains("CWD /"));
    EXPECT_TRUE(comandos.contains("EPSV") || comandos.contains("PASV"));
    EXPECT_FALSE(comandos.join(' ').contains("PORT"));
    EXPECT_TRUE(comandos.contains("NLST"));
    EXPECT_TRUE(comandos.contains("DELE P1.EDI"));
    EXPECT_EQ(comandos.count("STOR INVOIC_1.EDI"), 1);
    // The command just before RETR must be the type. Were RETR not in the list, indexOf would give
    // -1 and mid(-2, 1) an empty list, so the check would fail without reading out of range.
    EXPECT_EQ(comandos.mid(comandos.indexOf("RETR P1.EDI") - 1, 1), QStringList{"TYPE A"});
    EXPECT_EQ(comandos.mid(comandos.indexOf("STOR B.BIN") - 1, 1), QStringList{"TYPE I"});
    EXPECT_EQ(comandos.last(), "QUIT");
}

// One client object goes through all the failures, to show that neither a refused log-in nor a
// refused command spoils it for later use.
TEST_F(FTPClientTest, FailuresAreReportedWithoutThePasswordAndTheSessionGoesOn)
{
    cliente.Password = "otra-clave-mala";
    try {
        cliente.Connect();
        FAIL() << "a wrong password logged in";
    } catch (const EFTPError& e) {
        EXPECT_FALSE(e.Message().contains("otra-clave-mala")) << e.what();
    }
    EXPECT_FALSE(cliente.Connected());

    cliente.Password = servidor.Clave;
    cliente.Connect();
    cliente.ChangeDir("buzon");
    EXPECT_THROW(cliente.ChangeDir("no-existe"), EFTPError);
    // A refused change leaves the recorded folder as it was, here the relative path that was
    // passed in.
    EXPECT_EQ(cliente.CurrentDir(), "buzon");
    EXPECT_THROW(cliente.Put("RECHAZADO.EDI", "x"), EFTPError);
    EXPECT_THROW(cliente.Get("RECHAZADO.EDI"), EFTPError);
    EXPECT_THROW(cliente.Get("NO-HAY.EDI"), EFTPError);
    EXPECT_THROW(cliente.Delete("NO-HAY.EDI"), EFTPError);
    // A name that is not a single base name never reaches the server.
    for (const char* nombre : {"../x", "a/b", "a\r\nDELE b", ""})
        EXPECT_THROW(cliente.Get(nombre), EFTPError) << nombre;
    // The file lands in buzon: after all those errors the session still works and is still in the
    // same folder.
    cliente.Put("BIEN.EDI", "y");
    EXPECT_EQ(servidor.Leer("buzon/BIEN.EDI"), QByteArray("y"));

    // Answers beyond their bound end the transfer with the reason.
    cliente.ChangeDir("entrada");
    cliente.MaxFileSize = 3;
    EXPECT_THROW(cliente.Get("P1.EDI"), EFTPError);
    // A single name such as P1.EDI already takes 6 characters, so a list of two cannot fit in 4.
    cliente.MaxListingSize = 4;
    EXPECT_THROW(cliente.ListNames(), EFTPError);
    // Confirms that ../x was stopped in the client and not merely refused by the server.
    EXPECT_FALSE(servidor.Comandos().join('|').contains("..")) << servidor.Comandos().join('|').toStdString();
}

TEST_F(FTPClientTest, DetailedListingReadsMachineReadableFactsByName)
{
    cliente.Connect();
    cliente.ChangeDir("buzon");
    const TFTPDetailedListing lista = cliente.ListDetails();
    ASSERT_TRUE(lista.MachineReadable);
    EXPECT_EQ(lista.Lines.size(), lista.Entries.size());
    // QMap keeps its keys sorted, so the comparison does not depend on the order in which the
    // server lists the folders.
    QMap<QString, TFTPEntry> porNombre;
    for (const TFTPEntry& e : lista.Entries)
        porNombre.insert(e.Name, e);
    EXPECT_EQ(porNombre.keys(), QStringList({"entrada", "salida"}));
    EXPECT_EQ(porNombre["entrada"].Type, "dir");
    EXPECT_FALSE(porNombre["entrada"].IsFile());

    cliente.ChangeDir("entrada");
    const TFTPDetailedListing ficheros = cliente.ListDetails();
    ASSERT_EQ(ficheros.Entries.size(), 2);
    for (const TFTPEntry& e : ficheros.Entries) {
        EXPECT_TRUE(e.IsFile()) << e.Name.toStdString();
        EXPECT_EQ(e.Size, e.Name == "P1.EDI" ? 8 : 1);
        // Fourteen digits are year, month, day, hour, minute and second. MLSD gives them in UTC,
        // hence the UTC year below.
        EXPECT_EQ(e.Modify.size(), 14) << e.Modify.toStdString();
        EXPECT_TRUE(e.Modify.startsWith(QDateTime::currentDateTimeUtc().toString("yyyy")));
    }
    // pyftpdlib sends its facts in alphabetical order: "type" is not the first, nor the name the
    // eighth piece.
    EXPECT_TRUE(ficheros.Lines.first().startsWith("modify=")) << ficheros.Lines.first().toStdString();
    EXPECT_TRUE(servidor.Comandos().contains("MLSD"));
}

// A client of the loopback server, logged in as its user.
void ClienteDe(const TServidorFTP& Servidor, TFTPClient& Cliente)
{
    // Only settings are filled in: the caller still has to connect, and may set more before that,
    // as the TLS test does with CAFile. It is called after Iniciar, like the same copy in the
    // fixture. TransferType keeps its default.
    Cliente.Host = "127.0.0.1";
    Cliente.Port = Servidor.Puerto;
    Cliente.Username = Servidor.Usuario;
    Cliente.Password = Servidor.Clave;
    Cliente.ConnectTimeoutSeconds = 10;
    Cliente.TimeoutSeconds = 20;
}

TEST(FTPClientOtherServers, WithoutMachineReadableListingTheLinesComeBackAsSent)
{
    if (!TServidorFTP::Disponible())
        GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
    TServidorFTP servidor;
    servidor.Opciones << "sin-mlsd";
    servidor.Escribir("P1.EDI", "UNA\n");
    ASSERT_TRUE(servidor.Iniciar()) << servidor.Salida().constData();
    TFTPClient cliente;
    ClienteDe(servidor, cliente);
    cliente.Connect();
    // The first pass tries MLSD, is refused and falls back to LIST; the second goes straight to
    // LIST. Hence one MLSD and two LIST in the counts below.
    for (int vez = 0; vez < 2; ++vez) {
        const TFTPDetailedListing lista = cliente.ListDetails();
        EXPECT_FALSE(lista.MachineReadable);
        EXPECT_TRUE(lista.Entries.isEmpty());
        ASSERT_EQ(lista.Lines.size(), 1);
        EXPECT_TRUE(lista.Lines[0].endsWith(" P1.EDI")) << lista.Lines[0].toStdString();
    }
    // The refusal is remembered for the session.
    EXPECT_EQ(servidor.Comandos().count("MLSD"), 1);
    EXPECT_EQ(servidor.Comandos().count("LIST"), 2);
}

TEST(FTPClientOtherServers, TLSIsUsedWhenOfferedAndItsCertificateChecked)
{
    if (!TServidorFTP::Disponible(true))
        GTEST_SKIP() << "python3-pyftpdlib or python3-openssl is not installed (scripts/deps.sh)";
    TTempFolder certificados;
    ASSERT_TRUE(CrearCertificado(certificados.Path(), "servidor"));
    TServidorFTP servidor;
    servidor.Opciones << QStringLiteral("tls=%1,%2").arg(certificados.File("servidor.pem"), certificados.File("servidor.key"));
    servidor.Escribir("P1.EDI", "UNA\n");
    ASSERT_TRUE(servidor.Iniciar()) << servidor.Salida().constData();
    TFTPClient cliente;
    ClienteDe(servidor, cliente);
    // A certificate nobody vouches for ends the connection before the log-in.
    EXPECT_THROW(cliente.Connect(), EFTPError);
    EXPECT_FALSE(servidor.Comandos().contains("USER buzon"));

    // The commands of the control connection (pyftpdlib closes a protected data connection that
    // is opened before its transfer command, as libcurl opens it, so no transfer is tried here).
    cliente.CAFile = certificados.File("servidor.pem");
    cliente.Connect();
    cliente.ChangeDir("/");
    cliente.Delete("P1.EDI");
    EXPECT_FALSE(QFile::exists(servidor.Ruta("P1.EDI")));
    cliente.Disconnect();
    const QStringList comandos = servidor.Comandos();
    // The refused first attempt may have left an AUTH TLS too, so the last one is taken and USER
    // is looked for from there on. The assertion must come first: with -1 as its start, indexOf
    // would search from the last element.
    const qsizetype tls = comandos.lastIndexOf("AUTH TLS");
    ASSERT_GE(tls, 0) << comandos.join('|').toStdString();
    EXPECT_GT(comandos.indexOf("USER buzon", tls), tls);
    EXPECT_TRUE(comandos.contains("PROT P"));
}

TEST(FTPClientSilentServer, TimesOutWithinTheConfiguredTime)
{
    // The kernel accepts the connection; nobody ever sends the greeting.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    TFTPClient cliente;
    cliente.Host = QStringLiteral("127.0.0.1");
    cliente.Port = mudo.serverPort();
    // The connection itself succeeds, so what has to run out is the wait for the greeting. Both
    // limits add up to 3 seconds, and the bound of 5000 ms leaves room for a slow machine.
    cliente.ConnectTimeoutSeconds = 1;
    cliente.TimeoutSeconds = 2;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_THROW(cliente.Connect(), EFTPError);
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_FALSE(cliente.Connected());
}

TEST(FTPClientSettings, HostAndPortAreCheckedBeforeAnyConnection)
{
    TFTPClient cliente;
    // Host must be a bare name or address: an empty one, or one carrying a space, a path, a port
    // or a user, is refused.
    for (const char* host : {"", "a b", "h/x", "h:21", "u@h"}) {
        cliente.Host = host;
        EXPECT_THROW(cliente.Connect(), EFTPError) << host;
    }
    cliente.Host = "127.0.0.1";
    // 0 and 65536 lie just outside the valid range of 1 to 65535. The host is a good one by now,
    // so the port is the reason for the refusal.
    for (int puerto : {0, -1, 65536}) {
        cliente.Port = puerto;
        EXPECT_THROW(cliente.Connect(), EFTPError) << puerto;
    }
}

// CR, LF and CR LF all separate names and empty pieces are dropped, so a doubled CR between A and
// B adds no third name. Spaces belong to the name.
TEST(FTPListing, NameListsAreSplitOnAnyLineEnd)
{
    EXPECT_EQ(ParseFTPNameList("A.EDI\r\nB.EDI\r\n"), QStringList({"A.EDI", "B.EDI"}));
    EXPECT_EQ(ParseFTPNameList("A\nB"), QStringList({"A", "B"}));
    EXPECT_EQ(ParseFTPNameList("A\r\rB\n\n"), QStringList({"A", "B"}));
    EXPECT_EQ(ParseFTPNameList(""), QStringList());
    EXPECT_EQ(ParseFTPNameList("con espacio.txt\r\n"), QStringList({"con espacio.txt"}));
}

TEST(FTPListing, OnlyPlainBaseNamesAreSafe)
{
    // A leading dot and letters beyond ASCII are accepted. Separators of either kind, a colon, two
    // dots in a row even inside a name, control characters, a final dot or space and the
    // replacement character U+FFFD are not.
    const struct {
        const char* nombre;
        bool seguro;
    } casos[] = {
        {"ORDERS_1.EDI", true}, {"pedido ñ.txt", true}, {".oculto", true},  {"", false},
        {".", false},           {"..", false},          {"../x", false},    {"a/b", false},
        {"a\\b", false},        {"C:x", false},         {"a..b", false},    {"a\tb", false},
        {"a\x7f", false},       {"fin.", false},        {"fin ", false},    {"a\xef\xbf\xbd", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IsSafeFTPName(QString::fromUtf8(c.nombre)), c.seguro) << c.nombre;
    EXPECT_FALSE(IsSafeFTPName(QString(256, QLatin1Char('a'))));
    // U+0085 is a control character outside ASCII, so a check of the codes below 32 and of 127
    // alone would let it through.
    EXPECT_FALSE(IsSafeFTPName(QStringLiteral("a") + QChar(0x85)));
}

TEST(FTPListing, MachineReadableLinesAreReadByFactName)
{
    // The field entrada says whether the line must give an entry, and the rest is what that entry
    // must hold. Size is -1 when the fact is absent, not a number or negative. Facts end at the
    // first space, so "con espacio; y punto.edi" keeps its semicolon and its spaces. Fact names
    // and the type are read without regard to case, and a piece with no equals sign is ignored. A
    // line without a name is refused.
    const struct {
        const char* linea;
        bool entrada;
        const char* nombre;
        const char* tipo;
        qint64 tamano;
        const char* modificado;
    } casos[] = {
        {"type=file;size=12;modify=20260105101112; A.EDI", true, "A.EDI", "file", 12, "20260105101112"},
        {"modify=20260105101112.5;Size=3;perm=r;Type=FILE; B.EDI", true, "B.EDI", "file", 3, "20260105101112.5"},
        {"type=dir;sizd=0;modify=20260101000000; carpeta", true, "carpeta", "dir", -1, "20260101000000"},
        {"type=file;size=x; con espacio; y punto.edi", true, "con espacio; y punto.edi", "file", -1, ""},
        {"type=file;size=-4;raro; C", true, "C", "file", -1, ""},
        {" SOLO-NOMBRE", true, "SOLO-NOMBRE", "", -1, ""},
        {"type=file;size=1;", false, "", "", -1, ""},
        {"type=file;size=1; ", false, "", "", -1, ""},
        {"", false, "", "", -1, ""},
    };
    for (const auto& c : casos) {
        TFTPEntry e;
        // A mark that reveals any write: a refused line must leave the caller's entry as it was.
        e.Name = "antes";
        ASSERT_EQ(ParseMLSDLine(QString::fromUtf8(c.linea), e), c.entrada) << c.linea;
        if (!c.entrada) {
            EXPECT_EQ(e.Name, "antes");
            continue;
        }
        EXPECT_EQ(e.Name, QString::fromUtf8(c.nombre)) << c.linea;
        EXPECT_EQ(e.Type, c.tipo) << c.linea;
        EXPECT_EQ(e.Size, c.tamano) << c.linea;
        EXPECT_EQ(e.Modify, c.modificado) << c.linea;
    }
    // Of these four lines, basura has no space and therefore no name, and another is empty. Both
    // are skipped and the reading goes on to B.
    const QList<TFTPEntry> lista = ParseMLSDListing("type=file;size=1; A\r\nbasura\r\n\r\ntype=dir; B\n");
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].Name, "A");
    EXPECT_EQ(lista[1].Type, "dir");
    EXPECT_EQ(lista[1].Facts.value("type"), "dir");
}

} // namespace
