// The EDI provider transports on both engines: EDICOM through a scripted service, EDIVERSA and
// NexMart against pyftpdlib on loopback (uploads refused a given number of times,
// acknowledgements in its folder, deletes as it records them), the LOGEDI rows and the
// listing of every configured mailbox.
#include "edi/messages/OdetteFixture.h"

#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/Numeracion.h"
#include "edi/exchange/TransportesEDI.h"
#include "platform/db/dataset/ADOQuery.h"
#include "support/EsperaBloqueo.h"
#include "support/ServidorFTP.h"
#include "support/TempFolder.h"

#include <QFile>

#include <future>
#include <thread>

namespace
{

// What the scripted EDICOM service was asked and answers.
struct TGuionEDICOM {
    // What a send returns: the identifier that ends up in LOGEDI, or a text starting with "Error",
    // which the transport takes as a failure.
    QString RespuestaEnvio = QStringLiteral("EDICOM-1");
    // Empty stands for a download that went well, and the transport then confirms the document; an
    // error text stops it before the confirmation.
    QString RespuestaDescarga;
    QString ErrorLista;
    QList<TDocumentoEDICOM> Lista;
    // One entry per call, in order. Tests compare the whole list, so a call too many fails them as
    // well as a missing one.
    QStringList Llamadas;
};

// Service that answers from the script and records what it was asked. The transport receives it as
// a unique_ptr from the factory, so the test keeps no hold on it; both meet in the script, which a
// test can change between two calls.
class TServicioGuion : public TServicioEDICOM
{
public:
    explicit TServicioGuion(TGuionEDICOM& g) : m_g(g) {}
    QList<TDocumentoEDICOM> ObtenerListaDocumentos(const QString& u, const QString&, const QString&,
                                                   const QString& d, const QString& e, QString& m) override
    {
        m_g.Llamadas << "lista " + u + " " + d + " " + e;
        // The error text is written on each call, also when empty, and the list is returned beside
        // it. It is up to the caller to ignore the list when there is an error.
        m = m_g.ErrorLista;
        return m_g.Lista;
    }
    QString EnviarDocumento(const QString& u, const QString& us, const QString& c, const QString& d,
                            const QString& e, const QString& p, const QString& de, const QString& r,
                            const QString& n) override
    {
        // "envio" and the nine arguments in call order. An empty last argument still leaves its
        // separator, so such an entry ends in "|".
        m_g.Llamadas << QStringList{"envio", u, us, c, d, e, p, de, r, n}.join('|');
        return m_g.RespuestaEnvio;
    }
    QString DescargarDocumento(const QString&, const QString&, const QString&, const QString&, const QString&,
                               const QString& p, const QString& r) override
    {
        m_g.Llamadas << "descarga " + p + " " + r;
        return m_g.RespuestaDescarga;
    }
    QString ConfirmarDocumento(const QString&, const QString&, const QString&, const QString&,
                               const QString& i) override
    {
        m_g.Llamadas << "confirma " + i;
        return {};
    }

private:
    // A reference, so the script has to outlive the service.
    TGuionEDICOM& m_g;
};

// Ends in CR LF so that ConServidor can append further sections straight after it.
const char* kEDICOM = "[EDICOM]\r\nUrl=https://edicom.test/ws\r\nUsuario=u1\r\nClaveAcceso=k1\r\nDominio=DOM\r\n"
                      "Esquema=ESQ\r\n";

} // namespace

// Joins one TTransportesEDI to the scripted EDICOM service and to a loopback FTP server. A test
// chooses the providers by writing CfgEDI through Configurar or ConServidor, then calls the
// transport and looks at the script's calls, the server's files and commands, the LOGEDI rows and
// the messages. The clock is fixed so that logged dates can be compared as text.
class TransportesEDI : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("LOGEDI");
        // Configurar is an UPDATE, so without this row it would change nothing and no provider
        // would be configured.
        Ejecutar("INSERT INTO PARAODET (CfgEDI) VALUES ('')");
        // The factory is process-wide. The one found here is put back in TearDown, because the
        // lambda set next captures this fixture and must not be called after it is gone.
        m_fabrica = FabricaServicioEDICOM();
        FabricaServicioEDICOM() = [this] { return std::unique_ptr<TServicioEDICOM>(new TServicioGuion(guion)); };
        // Shows up in the LOGEDI rows as 2026-03-02 and 10:11:12.
        odette->RelojEDI = [] { return QDateTime(QDate(2026, 3, 2), QTime(10, 11, 12)); };
        transportes = std::make_unique<TTransportesEDI>(odette.get());
    }
    void TearDown() override
    {
        FabricaServicioEDICOM() = m_fabrica;
        // Released before the base TearDown, as it works on the odette module that belongs to the
        // base fixture.
        transportes.reset();
        OdetteTest::TearDown();
    }
    // Replaces the whole text, so sections set earlier in the same test are gone.
    void Configurar(const QString& cfg) { Ejecutar("UPDATE PARAODET SET CfgEDI = ?", {cfg}); }
    // The mailbox sections on the loopback server (started here).
    bool ConServidor(const QString& Secciones)
    {
        if (!TServidorFTP::Disponible())
            return false;
        // Writing a file and removing it leaves an empty UPLOAD folder for the uploads.
        servidor.Escribir("UPLOAD/.carpeta", "");
        QFile::remove(servidor.Ruta("UPLOAD/.carpeta"));
        // Has to start before the sections are built, because they carry its port.
        if (!servidor.Iniciar())
            return false;
        QString cfg;
        // "EDIVERSA,NEXMART" gives two sections with the same server, account and download folder,
        // so both providers look at one file tree.
        for (const QString& s : Secciones.split(','))
            cfg += "[" + s + "]\r\nServidor=127.0.0.1\r\nPuerto=" + QString::number(servidor.Puerto) +
                   "\r\nUsuario=buzon\r\nClaveAcceso=clave-ftp\r\nCarpetaBajada=ORDERS\r\n";
        // EDICOM is configured along with the sections asked for, which is why the listing test
        // also gets the scripted document.
        Configurar(QString::fromLatin1(kEDICOM) + cfg);
        return true;
    }
    QString Local(const QString& nombre, const QByteArray& datos = "UNH+1'")
    {
        const QString ruta = local.File(nombre);
        // The file is closed when f goes out of scope, so its bytes are on disk before the caller
        // uses the path.
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return ruta;
    }
    // The LOGEDI rows: "Id|Tipo|Numero|Situacion|IdDocumentoEDI|yyyy-MM-dd|hh:mm:ss".
    QStringList Log()
    {
        // Sorted by Id, so the position of a row in the result tells which number it took.
        const TSqlResult r = Empresa().Execute("SELECT Id, TipoDocumento, NumeroDocumento, Situacion, IdDocumentoEDI, "
                                               "Fecha, Hora FROM LOGEDI ORDER BY Id");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows)
            filas << QStringList{f[0].toString(), TextoValorRecortado(f[1]), f[2].toString(), TextoValorRecortado(f[3]),
                                 TextoValorRecortado(f[4]), f[5].toDateTime().toString("yyyy-MM-dd"),
                                 f[6].toDateTime().time().toString("hh:mm:ss")}
                                 .join('|');
        return filas;
    }
    int Mostrados() const { return int(sink.Shown().size()); }
    bool Mostrado(const QString& texto) const
    {
        // Compares the whole text; part of a message does not count.
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }

    // Declared before transportes and so destroyed after it, which keeps the script alive for a
    // service that may still refer to it.
    TGuionEDICOM guion;
    TServidorFTP servidor;
    TTempFolder local;
    std::unique_ptr<TTransportesEDI> transportes;

private:
    TFabricaServicioEDICOM m_fabrica;
};

TEST_P(TransportesEDI, ProvidersAreThoseWhoseSectionHeaderIsInTheParameters)
{
    // The header alone decides, even with no settings under it, and it is case-sensitive:
    // "[edicom]" does not count as "[EDICOM]".
    const struct {
        const char* cfg;
        bool edicom, ediversa, nexmart;
    } casos[] = {
        {"", false, false, false},
        {"[EDICOM]\r\nUrl=x", true, false, false},
        {"[EDIVERSA]\r\n[NEXMART]\r\n", false, true, true},
        {"[edicom]\r\n[Ediversa]\r\n[NexMart]", false, false, false},
    };
    for (const auto& c : casos) {
        // One transport object goes through the four texts, so its answers have to follow the
        // parameters as they are now.
        Configurar(c.cfg);
        EXPECT_EQ(transportes->TieneConexionEDICOM(), c.edicom) << c.cfg;
        EXPECT_EQ(transportes->TieneConexionEDIVERSA(), c.ediversa) << c.cfg;
        EXPECT_EQ(transportes->TieneConexionNEXMART(), c.nexmart) << c.cfg;
    }
}

TEST_P(TransportesEDI, EdicomSendsToTheDomainOfTheAccountAndLogsWhatItTook)
{
    Configurar(kEDICOM);
    // Gives the table a highest Id of 5, so that the two sends below must take 6 and 7. The seed
    // row is left out of the comparison by mid(1).
    Ejecutar("INSERT INTO LOGEDI (Id, TipoDocumento, Situacion) VALUES (5, 'ORDRSP', 'Generado')");
    QString error;
    // A recipient without "@" is completed with the account's domain, ACME becoming ACME@DOM. The
    // second send has a full address, a@b, and passes unchanged.
    ASSERT_TRUE(transportes->EnviarDocumentoEDI("EDICOM", "/f/INVOIC_1.EDI", "ACME", "R1", "INVOIC", 42, error, ""));
    guion.RespuestaEnvio = "EDICOM-2";
    ASSERT_TRUE(transportes->EnviarDocumentoEDI("EDICOM", "/f/INVOIC_2.EDI", "a@b", "R2", "INVOIC", 43, error, ""));
    EXPECT_EQ(guion.Llamadas,
              QStringList({"envio|https://edicom.test/ws|u1|k1|DOM|ESQ|/f/INVOIC_1.EDI|ACME@DOM|R1|",
                           "envio|https://edicom.test/ws|u1|k1|DOM|ESQ|/f/INVOIC_2.EDI|a@b|R2|"}));
    // Each row takes the number after the highest.
    EXPECT_EQ(Log().mid(1), QStringList({"6|INVOIC|42|Enviado|EDICOM-1|2026-03-02|10:11:12",
                                         "7|INVOIC|43|Enviado|EDICOM-2|2026-03-02|10:11:12"}));
    EXPECT_TRUE(error.isEmpty());
    // An unknown provider is refused before the service is asked: the call count stays at two.
    EXPECT_FALSE(transportes->EnviarDocumentoEDI("OTRA", "/f/x", "a@b", "R", "INVOIC", 1, error, ""));
    EXPECT_EQ(guion.Llamadas.size(), 2);
}

// Two workstations logging at once: the other one holds its new row uncommitted while this one
// logs inside its own transaction; this one waits for it and takes the number after it, and both
// rows are kept.
TEST_P(TransportesEDI, TwoConnectionsLoggingAtOnceTakeTwoIds)
{
    Configurar(kEDICOM);
    // On PostgreSQL the other thread uses this session's process id to see it blocked. The other
    // engine gets an empty value.
    const QVariant pid = Pg() ? Empresa().Execute("SELECT pg_backend_pid()").rows.value(0).value(0) : QVariant();
    // These order the two threads: the other row is written, this workstation is seen waiting, the
    // other one commits. Each is set whatever the outcome, so a failure ends in a false and not in
    // a get() that waits for good.
    std::promise<bool> escrita;
    std::promise<bool> esperada;
    std::promise<bool> confirmada;
    std::thread otraEstacion([&] {
        // A connection of its own, because two sessions are needed for one to hold the other up.
        TSqlConnection otra;
        OpenOrCreate(otra, m_main);
        // The insert runs inside a transaction left open on purpose: the number is taken but not
        // committed while this workstation asks for the next.
        const bool ok = otra.BeginTransaction() &&
                        TNumeracion(otra)
                            .InsertarSiguiente(
                                "LOGEDI", "Id",
                                [&](qint64 Id) {
                                    return otra.Execute("INSERT INTO LOGEDI (Id, TipoDocumento, NumeroDocumento, "
                                                        "Situacion, IdDocumentoEDI) VALUES (?, 'ORDERS', 7, "
                                                        "'Recibido', 'OTRA')",
                                                        {Id});
                                },
                                10)
                            .Ok();
        escrita.set_value(ok);
        // Until this workstation waits for it.
        esperada.set_value(ok && EsperaUnBloqueo(otra, pid));
        confirmada.set_value(ok && otra.Commit());
        otra.Close();
    });
    // Holds this thread until the other row is in, so ORDERS takes Id 1 and the send below has to
    // end up with 2.
    const bool otraEscrita = escrita.get_future().get();
    const bool abierta = Empresa().BeginTransaction();
    QString error;
    // Stays inside this call, waiting for the number, until the other thread commits; the send's
    // own row is then written in this open transaction.
    const bool enviado =
        transportes->EnviarDocumentoEDI("EDICOM", "/f/INVOIC_1.EDI", "ACME", "R1", "INVOIC", 42, error, "");
    const bool confirmado = abierta && Empresa().Commit();
    // Joined before the first ASSERT: an ASSERT returns from the test, and destroying a thread
    // that can still be joined ends the whole process.
    otraEstacion.join();
    ASSERT_TRUE(otraEscrita) << "other workstation";
    EXPECT_TRUE(esperada.get_future().get()) << "this workstation never waited for the other's number";
    EXPECT_TRUE(confirmada.get_future().get());
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(enviado);
    EXPECT_TRUE(confirmado);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 2);
    // Compared up to the identifier because the other workstation's insert gives no date or time.
    EXPECT_EQ(log[0].section('|', 0, 4), "1|ORDERS|7|Recibido|OTRA");
    EXPECT_EQ(log[1], "2|INVOIC|42|Enviado|EDICOM-1|2026-03-02|10:11:12");
}

TEST_P(TransportesEDI, EdicomErrorsFillTheErrorTextAndAreShownUnlessSilent)
{
    Configurar(kEDICOM);
    guion.RespuestaEnvio = "Error: buzón lleno";
    QString error;
    // The options are separated by semicolons. SinDialogo keeps the error out of the messages, and
    // the value of NombreFichero reaches the service as its last argument, hence the ending
    // "|R1|x".
    EXPECT_FALSE(transportes->EnviarDocumentoEDI("EDICOM", "/f/A.EDI", "ACME", "R1", "INVOIC", 1, error,
                                                 "SinDialogo;NombreFichero=x"));
    EXPECT_EQ(error, "Error: buzón lleno");
    EXPECT_TRUE(guion.Llamadas.value(0).endsWith("|R1|x"));
    EXPECT_EQ(Mostrados(), 0);
    // The same failure without options is shown. Neither failed send leaves a LOGEDI row.
    EXPECT_FALSE(transportes->EnviarDocumentoEDI("EDICOM", "/f/A.EDI", "ACME", "R1", "INVOIC", 1, error, ""));
    EXPECT_TRUE(Mostrado("Error: buzón lleno"));
    EXPECT_TRUE(Log().isEmpty());
    // A row that cannot be written leaves the send a success and says so.
    guion.RespuestaEnvio = "EDICOM-9";
    error.clear();
    // The number is text that the log's column cannot take, so the insert fails after the service
    // already has the document. The result stays true, since a false would tell the caller that
    // nothing was sent; the error text names the reference, R7.
    EXPECT_TRUE(transportes->EnviarDocumentoEDI("EDICOM", "/f/A.EDI", "ACME", "R7", "INVOIC", "no-es-numero", error,
                                                "SinDialogo"));
    EXPECT_EQ(error, "Error: Se ha producido un error al insertar el log del documento : R7\r\n");
}

TEST_P(TransportesEDI, EdicomDownloadsConfirmWhatWasWritten)
{
    Configurar(kEDICOM);
    EXPECT_TRUE(transportes->DescargarDocumentoEDI("ID-4", "REF-4", "/tmp/x.edi", "EDICOM"));
    guion.RespuestaDescarga = "Error: no existe";
    EXPECT_FALSE(transportes->DescargarDocumentoEDI("ID-5", "REF-5", "/tmp/y.edi", "EDICOM"));
    // The download goes by reference and the confirmation by Id. ID-5 has no confirmation, because
    // its download answered with an error.
    EXPECT_EQ(guion.Llamadas, QStringList({"descarga /tmp/x.edi REF-4", "confirma ID-4", "descarga /tmp/y.edi REF-5"}));
    EXPECT_TRUE(Mostrado("Error: no existe"));
}

TEST_P(TransportesEDI, EdiversaUploadsAreTriedElevenTimes)
{
    if (!ConServidor("EDIVERSA"))
        GTEST_SKIP() << "python3-pyftpdlib is not available";
    QDir().mkpath(servidor.Ruta("UPLOAD"));
    QString error;
    // Ten refusals and then success use exactly the eleven attempts. With eleven refusals, as
    // below, there is no attempt left and the result is false.
    servidor.FallosProgramados(10);
    EXPECT_TRUE(transportes->EnviarDocumentoEDI("EDIVERSA", Local("INVOIC_1.EDI"), "", "", "INVOIC", 1, error, ""));
    EXPECT_EQ(servidor.Leer("UPLOAD/INVOIC_1.EDI"), QByteArray("UNH+1'"));
    EXPECT_EQ(servidor.Comandos().count("STOR INVOIC_1.EDI"), 11);
    servidor.FallosProgramados(11);
    EXPECT_FALSE(transportes->EnviarDocumentoEDI("EDIVERSA", Local("INVOIC_2.EDI"), "", "", "INVOIC", 2, error, ""));
    EXPECT_FALSE(QFile::exists(servidor.Ruta("UPLOAD/INVOIC_2.EDI")));
    EXPECT_EQ(servidor.Comandos().count("STOR INVOIC_2.EDI"), 11);
    // An EDIVERSA upload by itself writes no LOGEDI row; those come from the check of the
    // acknowledgements.
    EXPECT_TRUE(Log().isEmpty());
}

TEST_P(TransportesEDI, EdiversaAcknowledgementsAsTheMailboxHoldsThem)
{
    if (!ConServidor("EDIVERSA"))
        GTEST_SKIP() << "python3-pyftpdlib is not available";
    // A null dsn or mdn means that file is not in the mailbox, and a null situacion means that no
    // row is logged. A DSN with a failure gives its text as the error; an MDN alone is enough for
    // "Enviado"; with neither the document is "Retenido" and the result false, with no error.
    const struct {
        const char* dsn;
        const char* mdn;
        bool resultado;
        const char* error;
        const char* situacion;
    } casos[] = {
        {"DSN OK entregado", "MDN", true, "", "Enviado"},
        {"FALLO 12", nullptr, false, "Error: FALLO 12\r\n", nullptr},
        {nullptr, "MDN", true, "", "Enviado"},
        {nullptr, nullptr, false, "", "Retenido"},
    };
    int n = 0;
    QStringList esperado;
    for (const auto& c : casos) {
        ++n;
        const QString base = QString("F%1").arg(n);
        if (c.dsn)
            servidor.Escribir(base + ".DSN", c.dsn);
        if (c.mdn)
            servidor.Escribir(base + ".MDN", c.mdn);
        QString error;
        // The .EDI file is not created: its name is what links the document to F1.DSN and F1.MDN.
        EXPECT_EQ(transportes->ComprobarDocumentoEDIVERSA(local.File(base + ".EDI"), QString::number(100 + n), "INVOIC",
                                                          error),
                  c.resultado)
            << n;
        EXPECT_EQ(error, c.error) << n;
        // What was read is gone from the mailbox.
        EXPECT_FALSE(QFile::exists(servidor.Ruta(base + ".DSN"))) << n;
        EXPECT_FALSE(QFile::exists(servidor.Ruta(base + ".MDN"))) << n;
        // The expected Id counts the rows so far and not the cases. Case 2 logs nothing, so
        // documents 101, 103 and 104 take the Ids 1, 2 and 3.
        if (c.situacion)
            esperado << QString("%1|INVOIC|%2|%3||2026-03-02|10:11:12").arg(esperado.size() + 1).arg(100 + n).arg(c.situacion);
    }
    EXPECT_EQ(Log(), esperado);
    EXPECT_EQ(Mostrados(), 0);
    // The acknowledgements that were read leave no local file behind.
    EXPECT_TRUE(QDir(local.Path()).entryList(QDir::Files).isEmpty());
}

TEST_P(TransportesEDI, EdiversaDownloadsRemoveTheMailboxFileOnlyWhenTheLocalOneIsWhole)
{
    if (!ConServidor("EDIVERSA"))
        GTEST_SKIP() << "python3-pyftpdlib is not available";
    servidor.Escribir("ORD_MBX1_X_777_1.edi", "UNB\n");
    // The local folder does not exist, so nothing can be written and the mailbox must keep its
    // copy.
    EXPECT_FALSE(transportes->DescargarDocumentoEDI("", "ORD_MBX1_X_777_1.edi", local.File("no/existe/a.edi"), "EDIVERSA"));
    EXPECT_TRUE(QFile::exists(servidor.Ruta("ORD_MBX1_X_777_1.edi")));
    // Eleven refusals use up the attempts of a download just as they do for an upload; with three,
    // as below, the fourth attempt brings the file.
    servidor.FallosProgramados(11);
    EXPECT_FALSE(transportes->DescargarDocumentoEDI("", "ORD_MBX1_X_777_1.edi", local.File("a.edi"), "EDIVERSA"));
    EXPECT_TRUE(QFile::exists(servidor.Ruta("ORD_MBX1_X_777_1.edi")));
    servidor.FallosProgramados(3);
    EXPECT_TRUE(transportes->DescargarDocumentoEDI("", "ORD_MBX1_X_777_1.edi", local.File("a.edi"), "EDIVERSA"));
    EXPECT_FALSE(QFile::exists(servidor.Ruta("ORD_MBX1_X_777_1.edi")));
    QFile f(local.File("a.edi"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The server stores LF and the file arrives with CR LF, as an FTP transfer in ASCII mode sends
    // line ends.
    EXPECT_EQ(f.readAll(), QByteArray("UNB\r\n"));
    // A name that is not a plain file name never reaches the server.
    EXPECT_FALSE(transportes->DescargarDocumentoEDI("", "../x", local.File("b.edi"), "EDIVERSA"));
    EXPECT_FALSE(servidor.Comandos().join('|').contains(".."));
}

TEST_P(TransportesEDI, APortThatIsNoWholeNumberEndsTheOperation)
{
    Configurar("[EDIVERSA]\r\nServidor=127.0.0.1\r\nPuerto=x\r\n");
    QString error;
    EXPECT_FALSE(transportes->EnviarDocumentoEDI("EDIVERSA", Local("A.EDI"), "", "", "INVOIC", 1, error, ""));
    EXPECT_EQ(error, kPuertoEDIIncorrecto);
    EXPECT_TRUE(Mostrado(kPuertoEDIIncorrecto));
    // The listing reads the same port and gives up as well, returning no documents.
    EXPECT_TRUE(transportes->DocumentosPendientesEDI().isEmpty());
}

TEST(NombresEDIVERSA, SenderAndIdentifierByTheUnderscores)
{
    // Read from the right: the last piece is dropped, the one before it is the identifier, the
    // next is skipped, and the sender is what remains after the first underscore. It may hold
    // underscores itself, as MB_X1 does. Without any underscore there is no sender and the name
    // without its extension is the identifier; with just one, the rest of the name is the sender
    // and there is no identifier.
    const struct {
        const char *nombre, *remitente, *id;
    } casos[] = {
        {"ORD_MBX1_X_777_1.edi", "MBX1", "777"},
        {"T_MB_X1_Y_555_Z.edi", "MB_X1", "555"},
        {"PEDIDO1.EDI", "", "PEDIDO1"},
        {"A_B.edi", "B.edi", ""},
    };
    for (const auto& c : casos) {
        QString remitente, id;
        RemitenteEIdEDIVERSA(c.nombre, remitente, id);
        EXPECT_EQ(remitente, c.remitente) << c.nombre;
        EXPECT_EQ(id, c.id) << c.nombre;
    }
}

TEST_P(TransportesEDI, TheListingTakesEveryConfiguredMailboxInOrder)
{
    // Customers 7 and 8 are found by NumeroBuzonPVA in their settings, with or without a line end
    // after it. Customer 9 has no settings and is found through the PuntoOperacionalPedido of its
    // address.
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CadenaConexionEDI) VALUES (7, 'Buzón MBX1', ?), "
             "(8, 'Buzón 123', ?), (9, 'Punto', '')",
             {"DireccionFTP=x\r\nNumeroBuzonPVA=MBX1\r\n", "NumeroBuzonPVA=123"});
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, CodigoDireccion, Tipo, PuntoOperacional, PuntoOperacionalPedido) "
             "VALUES (9, 'D1', 'Envio', 'X', 'MB_X1')");
    // "12" is only the start of customer 8's "123": the whole value has to match, and 0 means that
    // no customer has it.
    EXPECT_EQ(transportes->ClienteDeBuzonEDI("12").first, 0);
    EXPECT_EQ(transportes->ClienteDeBuzonEDI("123").first, 8);
    EXPECT_EQ(transportes->ClienteDeBuzonEDI("MB_X1").first, 9);
    // The quotes are matched as plain text, so this finds no customer instead of the first one.
    EXPECT_EQ(transportes->ClienteDeBuzonEDI("' OR '1'='1").first, 0);

    // The customer checks above need no server and so still run where this one skips.
    if (!ConServidor("EDIVERSA,NEXMART"))
        GTEST_SKIP() << "python3-pyftpdlib is not available";
    TDocumentoEDICOM d;
    d.Id = "E-1";
    d.Fecha = QDate(2026, 2, 1);
    d.Hora = QTime(8, 30);
    // The part before the "@" is the mailbox looked up, which leads to customer 7.
    d.Remitente = "MBX1@edicom.net";
    d.Tamanio = 99;
    d.Referencia = "REF-E1";
    guion.Lista = {d};
    // The .DSN and .MDN files are acknowledgements and must not be listed, leaving three of the
    // five names. The text is five bytes long, the size expected in their rows.
    for (const char* n : {"ORD_MBX1_X_777_1.edi", "T_MB_X1_Y_555_Z.edi", "PEDIDO1.EDI", "ORD_MBX1_X_777_1.DSN", "P.MDN"})
        servidor.Escribir(n, "12345");
    servidor.Escribir("ORDERS/N1.TXT", "HDR");

    TADOQuery tabla;
    // The caller's temporary table, declared and created as a window creates its own.
    Tabla("NOMBTTEM", Empresa());
    TOpcionesCreacionTabla opciones;
    opciones.Propietario = QStringLiteral("fPRUEBAS");
    opciones.Usuario = QStringLiteral("ADMIN");
    opciones.MAC = QStringLiteral("0A1B2C3D4E5F");
    QString temporal = QStringLiteral("TMPLEDI");
    ASSERT_TRUE(CreacionTablaOK(temporal, Empresa(),
                                "Tabla Temporal\r\n/C/1/IdDocumento/ftString/250/\r\n/C/2/Fecha/ftDateTime/0/\r\n"
                                "/C/3/Hora/ftDateTime/0/\r\n/C/4/CodigoCliente/ftInteger/0/\r\n"
                                "/C/5/NombreCliente/ftString/100/\r\n/C/6/Origen/ftString/20/\r\n"
                                "/C/7/Tamanio/ftInteger/0/\r\n/C/8/Referencia/ftString/250/\r\n"
                                "/C/9/RutaArchivo/ftString/250/\r\n/C/10/Estado/ftString/20/",
                                -1, opciones));
    // The same connection for the dataset and for the query below, which reads back what the
    // listing put in the table.
    tabla.SetConnection(&Empresa());
    tabla.SQL().Add("SELECT * FROM " + temporal);
    tabla.Open();
    transportes->GetListaDocumentosEDI(tabla);
    const TSqlResult r = Empresa().Execute("SELECT Origen, IdDocumento, CodigoCliente, NombreCliente, Tamanio, "
                                           "Referencia, Estado, Fecha FROM " + temporal);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    QStringList filas;
    for (const auto& f : r.rows)
        filas << QStringList{TextoValorRecortado(f[0]), TextoValorRecortado(f[1]), f[2].toString(),
                             TextoValorRecortado(f[3]), f[4].toString(), TextoValorRecortado(f[5]),
                             TextoValorRecortado(f[6])}
                     .join('|');
    ASSERT_EQ(filas.size(), 5) << filas.join('\n').toStdString();
    EXPECT_EQ(filas[0], "EDICOM|E-1|7|Buzón MBX1|99|REF-E1|");
    // Sorted because the test does not fix the order in which the server lists its files; just the
    // place of the group between the other two providers is checked.
    QStringList ediversa = filas.mid(1, 3);
    ediversa.sort();
    EXPECT_EQ(ediversa, QStringList({"EDIVERSA|555|9|Punto|5|T_MB_X1_Y_555_Z.edi|",
                                     "EDIVERSA|777|7|Buzón MBX1|5|ORD_MBX1_X_777_1.edi|",
                                     "EDIVERSA|PEDIDO1|0||5|PEDIDO1.EDI|"}));
    EXPECT_TRUE(filas[4].startsWith("NEXMART|")) << filas[4].toStdString();
    // A NexMart row has a path that ends in the file name, customer 0, size 0, no reference and
    // the state "Pendiente".
    EXPECT_TRUE(filas[4].endsWith("N1.TXT|0||0||Pendiente")) << filas[4].toStdString();
    // The date and time of the EDIVERSA rows are the server's modification time.
    const QList<TDocumentoPendienteEDI> lista = transportes->DocumentosPendientesEDI();
    ASSERT_EQ(lista.size(), 5);
    // Compared with today's date in UTC, as FTP servers give modification times in UTC and not in
    // local time.
    EXPECT_EQ(lista[1].Fecha, QDateTime::currentDateTimeUtc().date());
    EXPECT_TRUE(lista[1].Hora.isValid());
    EXPECT_FALSE(lista[4].Fecha.isValid());

    // Without its section a provider lists nothing; an EDICOM error is shown and lists nothing.
    Configurar(QString::fromLatin1(kEDICOM));
    // The script still holds document E-1, so an empty result shows that the error makes the
    // transport drop the list.
    guion.ErrorLista = "Error: sin servicio";
    EXPECT_TRUE(transportes->DocumentosPendientesEDI().isEmpty());
    EXPECT_TRUE(Mostrado("Error: sin servicio"));
}

INSTANTIATE_FOR_ENGINES(TransportesEDI);
