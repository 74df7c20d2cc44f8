// The NexMart mailbox against pyftpdlib on loopback: order files downloaded without losing one
// (a refused download stays in the mailbox, a local file waiting is kept, a hostile name is
// refused), invoice files uploaded and moved byte for byte, and the settings read.
#include "edi/messages/BuzonNexMart.h"

#include "core/data/module/InteraccionDatos.h"
#include "platform/base/MessageSink.h"
#include "support/ServidorFTP.h"

#include <QDir>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace
{

// Runs TBuzonNexMart against a loopback FTP server whose tree has an ORDERS and an INVOIC folder.
// A test prepares files on one side, makes a single run and compares both sides, the server's
// command log, the warnings caught by the sink and the progress steps. A test changes the settings
// before it builds the mailbox when it needs a failure. The sink and the progress callback are
// process-wide and point into the fixture, so TearDown has to detach them.
class BuzonNexMartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TServidorFTP::Disponible())
            GTEST_SKIP() << "python3-pyftpdlib is not installed (scripts/deps.sh)";
        TMensajeria::Instance().SetSink(&sink);
        // Keeps progress as text: a step with an empty first argument is stored as its third one,
        // "Descargando archivo ORDERS_1.EDI", and the others as the first two, "ON Descargar
        // archivos ORDERS".
        InteraccionDatos().MensajeProgreso = [this](const QString& f, const QString& t, const QString& x) {
            progreso << (f.isEmpty() ? x : f + " " + t);
        };
        QDir().mkpath(servidor.Ruta("ORDERS"));
        QDir().mkpath(servidor.Ruta("INVOIC"));
        ASSERT_TRUE(servidor.Iniciar()) << servidor.Salida().constData();
        ajustes.Servidor = "127.0.0.1";
        // Read after Iniciar, when the port is known.
        ajustes.Puerto = servidor.Puerto;
        ajustes.Usuario = servidor.Usuario;
        ajustes.ClaveAcceso = servidor.Clave;
        ajustes.CarpetaBajada = "ORDERS";
        ajustes.CarpetaSubida = "INVOIC";
        ajustes.TiempoConexion = 10;
        ajustes.TiempoTransferencia = 20;
        // "salida/Sent" lies inside the outgoing folder, so the comparisons of its pending files
        // would fail if subfolders were listed.
        for (const char* c : {"recibidos", "salida", "salida/Sent", "enviados"})
            QDir().mkpath(local.File(c));
    }
    void TearDown() override
    {
        // Also runs when SetUp skipped, where there is nothing to detach and the two lines do no
        // harm.
        TMensajeria::Instance().SetSink(nullptr);
        InteraccionDatos().MensajeProgreso = {};
    }
    QStringList Avisos() const
    {
        QStringList r;
        for (const auto& e : sink.Shown())
            r << e.text;
        return r;
    }
    static QByteArray Leer(const QString& ruta)
    {
        QFile f(ruta);
        // The marker makes a missing file differ from an empty one in a comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    static void Escribir(const QString& ruta, const QByteArray& datos)
    {
        QFile f(ruta);
        // A failure here leaves this helper but not the test that called it, which goes on with
        // the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    QStringList Pendientes(const QString& carpeta) const
    {
        // Sorted so that the order in which the folder is read does not matter.
        QStringList r = TBuzonNexMart::FicherosPendientes(local.File(carpeta));
        r.sort();
        return r;
    }

    TServidorFTP servidor;
    TTempFolder local;
    TAjustesBuzonNexMart ajustes;
    THeadlessMessageSink sink;
    QStringList progreso;
};

TEST_F(BuzonNexMartTest, DownloadKeepsEveryFileThatCouldNotBeTakenWhole)
{
    servidor.Escribir("ORDERS/ORDERS_1.EDI", "HDR\nPOS\n");
    servidor.Escribir("ORDERS/ORDERS_2.EDI", "HDR 2\n");
    servidor.Escribir("ORDERS/RECHAZADO.EDI", "HDR 3\n");
    // Names that the server adds to its listing, with a path in them; there is no such file.
    servidor.NombresExtra("../x\nsub/y\n");
    // A file of that name still waits here to be processed.
    Escribir(local.File("recibidos/ORDERS_2.EDI"), "anterior");

    const TResultadoBuzonNexMart r = TBuzonNexMart(ajustes).DescargarPedidos(local.File("recibidos"));
    // A file that could not be taken is told in the warnings. Error is for what stops the whole
    // run, so it is empty here.
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    // These are the names in the mailbox: ORDERS_2.EDI is given as such although it was saved as
    // ORDERS_2_1.EDI.
    EXPECT_EQ(r.Hechos, QStringList({"ORDERS_1.EDI", "ORDERS_2.EDI"}));
    // The server's lines arrive as it sends them in ASCII, CR LF.
    EXPECT_EQ(Leer(local.File("recibidos/ORDERS_1.EDI")), "HDR\r\nPOS\r\n");
    EXPECT_EQ(Leer(local.File("recibidos/ORDERS_2.EDI")), "anterior");
    EXPECT_EQ(Leer(local.File("recibidos/ORDERS_2_1.EDI")), "HDR 2\r\n");
    // The full list also shows that the eleven failed attempts left no partial RECHAZADO.EDI to be
    // processed as an order.
    EXPECT_EQ(Pendientes("recibidos"), QStringList({"ORDERS_1.EDI", "ORDERS_2.EDI", "ORDERS_2_1.EDI"}));
    EXPECT_FALSE(QFile::exists(servidor.Ruta("ORDERS/ORDERS_1.EDI")));
    EXPECT_FALSE(QFile::exists(servidor.Ruta("ORDERS/ORDERS_2.EDI")));
    // Refused eleven times: warned, and still in the mailbox for the next download.
    EXPECT_TRUE(QFile::exists(servidor.Ruta("ORDERS/RECHAZADO.EDI")));
    const QStringList comandos = servidor.Comandos();
    EXPECT_EQ(comandos.count("RETR RECHAZADO.EDI"), 11);
    EXPECT_FALSE(comandos.contains("DELE RECHAZADO.EDI"));
    // The two names with a path must not appear in any command, whether to fetch or to delete;
    // each gets a warning instead, counted below.
    EXPECT_FALSE(comandos.join('|').contains("../x") || comandos.join('|').contains("sub/y"))
        << comandos.join('|').toStdString();
    EXPECT_TRUE(Avisos().contains("No ha sido posible descargar el fichero RECHAZADO.EDI. Si el problema persiste "
                                  "consulte con su proveedor de NexMart."));
    EXPECT_EQ(Avisos().filter("no tiene un nombre de fichero válido").size(), 2) << Avisos().join('|').toStdString();
    EXPECT_EQ(progreso.first(), "ON Descargar archivos ORDERS");
    EXPECT_TRUE(progreso.contains("Descargando archivo ORDERS_1.EDI"));
    // The progress has to be closed as the last step, or it would stay open after the run.
    EXPECT_EQ(progreso.last().left(3), "OFF");
    EXPECT_EQ(comandos.last(), "QUIT");
}

TEST_F(BuzonNexMartTest, AnEmptyMailboxDownloadsNothing)
{
    const TResultadoBuzonNexMart r = TBuzonNexMart(ajustes).DescargarPedidos(local.File("recibidos"));
    EXPECT_TRUE(r.Error.isEmpty());
    EXPECT_TRUE(r.Hechos.isEmpty());
    EXPECT_TRUE(Avisos().isEmpty());
    // Shows that the mailbox was really asked, so the empty result does not come from a run that
    // ended earlier.
    EXPECT_TRUE(servidor.Comandos().contains("NLST"));
}

TEST_F(BuzonNexMartTest, UploadMovesEachSentFileByteForByteAndKeepsARefusedOne)
{
    QStringList nombres;
    for (int n = 1; n <= 12; ++n) {
        nombres << QStringLiteral("INVOIC_%1_202612301200.EDI").arg(n);
        Escribir(local.File("salida/" + nombres.last()), QByteArray("UNH+") + QByteArray::number(n) + "\r\nUNT\r\n");
    }
    // Placed between INVOIC_5 and INVOIC_6, so the run has to go on past a refused file for the
    // twelve others to arrive.
    nombres.insert(5, "INVOIC_RECHAZADO.EDI");
    Escribir(local.File("salida/INVOIC_RECHAZADO.EDI"), "X\r\n");

    const TResultadoBuzonNexMart r =
        TBuzonNexMart(ajustes).EnviarFacturas(nombres, local.File("salida"), local.File("enviados"));
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    EXPECT_EQ(r.Hechos.size(), 12);
    // A sent file leaves the outgoing folder and the refused one stays there, where the next run
    // can find it.
    EXPECT_EQ(Pendientes("salida"), QStringList{"INVOIC_RECHAZADO.EDI"});
    for (int n = 1; n <= 12; ++n) {
        const QString nombre = QStringLiteral("INVOIC_%1_202612301200.EDI").arg(n);
        // The archived copy keeps its CR LF. Only the server's copy below has LF, from the
        // transfer as text, so the local file was moved and not rewritten.
        EXPECT_EQ(Leer(local.File("enviados/" + nombre)), QByteArray("UNH+") + QByteArray::number(n) + "\r\nUNT\r\n");
        // The server keeps text in its own line ends.
        EXPECT_EQ(servidor.Leer("INVOIC/" + nombre), QByteArray("UNH+") + QByteArray::number(n) + "\nUNT\n");
    }
    EXPECT_EQ(servidor.Comandos().count("STOR INVOIC_RECHAZADO.EDI"), 11);
    EXPECT_EQ(Avisos(), QStringList{"No ha sido posible enviar el fichero INVOIC_RECHAZADO.EDI al buzón de NexMart. "
                                    "Consulte con su proveedor de NexMart."});
    EXPECT_TRUE(progreso.contains("Enviando archivo INVOIC_12_202612301200.EDI"));
}

TEST_F(BuzonNexMartTest, AFailedMoveKeepsTheOutgoingFile)
{
    Escribir(local.File("salida/INVOIC_1_202612301200.EDI"), "A\r\n");
    // The sent folder's place is taken by a file.
    Escribir(local.File("bloqueo"), "");
    const TResultadoBuzonNexMart r = TBuzonNexMart(ajustes).EnviarFacturas(
        {"INVOIC_1_202612301200.EDI"}, local.File("salida"), local.File("bloqueo/Sent"));
    // The upload counts as done because the server has the file. The failed move adds a warning,
    // and the outgoing file is left untouched.
    EXPECT_EQ(r.Hechos.size(), 1);
    EXPECT_EQ(Leer(local.File("salida/INVOIC_1_202612301200.EDI")), "A\r\n");
    EXPECT_EQ(Avisos(), QStringList{"No ha sido posible mover el fichero INVOIC_1_202612301200.EDI a la carpeta 'Sent'."});
}

TEST_F(BuzonNexMartTest, ConnectionAndFolderFailuresStopTheRunAndCloseTheProgress)
{
    // The login works and the folder does not exist: this does stop the run, so it is told in
    // Error.
    ajustes.CarpetaBajada = "NO-EXISTE";
    TResultadoBuzonNexMart r = TBuzonNexMart(ajustes).DescargarPedidos(local.File("recibidos"));
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(progreso.last().left(3), "OFF");

    // Listens without ever sending the FTP greeting, so a client connects and then waits. The
    // short times set below are what ends that wait.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    ajustes.Puerto = mudo.serverPort();
    ajustes.TiempoConexion = 1;
    ajustes.TiempoTransferencia = 2;
    Escribir(local.File("salida/F.EDI"), "A\r\n");
    r = TBuzonNexMart(ajustes).EnviarFacturas({"F.EDI"}, local.File("salida"), local.File("enviados"));
    EXPECT_FALSE(r.Error.isEmpty());
    // The error text may be shown or stored, so the password must not be part of it.
    EXPECT_FALSE(r.Error.contains(servidor.Clave));
    EXPECT_EQ(Pendientes("salida"), QStringList{"F.EDI"});
    EXPECT_EQ(progreso.last().left(3), "OFF");
}

TEST(AjustesBuzonNexMart, ReadFromTheNexMartSection)
{
    TAjustesBuzonNexMart a;
    QString error;
    // "Servidor" also appears in the section before, with another value, so the result shows that
    // keys are read from their own section.
    ASSERT_TRUE(TAjustesBuzonNexMart::Leer("[EDIVERSA]\r\nServidor=otro\r\n[NEXMART]\r\nServidor=ftp.nexmart.test\r\n"
                                           "Puerto=2121\r\nUsuario=u\r\nClaveAcceso=c\r\nCarpetaBajada=ORDERS\r\n"
                                           "CarpetaSubida=INVOIC\r\nTiempoConexion=5\r\n",
                                           a, error))
        << error.toStdString();
    EXPECT_EQ(a.Servidor, "ftp.nexmart.test");
    EXPECT_EQ(a.Puerto, 2121);
    EXPECT_EQ(a.Usuario, "u");
    EXPECT_EQ(a.ClaveAcceso, "c");
    EXPECT_EQ(a.CarpetaBajada, "ORDERS");
    EXPECT_EQ(a.CarpetaSubida, "INVOIC");
    EXPECT_EQ(a.TiempoConexion, 5);
    // The text has no TiempoTransferencia, so this is the value used when the key is missing.
    EXPECT_EQ(a.TiempoTransferencia, 300);
    // "21a" is refused whole and not read as 21, and the error names the key. The last case has a
    // good port and no Servidor, which is refused too.
    EXPECT_FALSE(TAjustesBuzonNexMart::Leer("[NEXMART]\r\nServidor=h\r\nPuerto=21a\r\n", a, error));
    EXPECT_TRUE(error.contains("Puerto"));
    EXPECT_FALSE(TAjustesBuzonNexMart::Leer("[NEXMART]\r\nPuerto=21\r\n", a, error));
}

} // namespace
