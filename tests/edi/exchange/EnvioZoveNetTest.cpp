// Documents and files sent to the loopback Zove Net platform on both engines: the dispatcher's
// states, questions and errors with its ZOVEDOC rows (one transaction), the manifests byte for
// byte (and as Python's XML parser and md5sum read them), the list, download, check and reply
// calls and the word maps.
#include "AlbaranZoveNetFixture.h"
#include "PlataformaZoveNetEmpresa.h"

#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/SecretosMemo.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/DefinicionesPrueba.h"
#include "platform/helperlib/TbcZNE.h"
#include "platform/base/MessageSink.h"
#include "platform/net/PlataformaZoveNetPrueba.h"
#include "core/data/module/RegistroModulos.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "edi/exchange/windows/RegistroIntercambioEDI.h"
#include "edi/exchange/windows/ProgresoEnvioZoveNet.h"
#include "edi/exchange/windows/TfODETATEA.h"
#include "edi/exchange/windows/TfODETATEF.h"
#include "edi/exchange/windows/TfODETATEP.h"
#include "core/data/components/TXOQTable.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include "support/HerramientasExternas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QUuid>

namespace
{
// The whole question, compared word for word. Its number is fixed because SetUp renumbers the
// fixture's delivery note to 100.
const QString kConfirmacion = QStringLiteral(
    "El documento de Albaran N.100 ya ha sido enviado anteriormente. ¿Desea reenviarlo y sustituirlo por el envío "
    "anterior?");
} // namespace

// Sends go through intercambio->EnviarDocumentoZoveNet, and each test then compares three
// witnesses: the ZOVEDOC rows (Filas), the calls the loopback platform logged (Envios) and the
// messages shown to the user (sink). An empty result alone does not prove a send, since a declined
// question or a platform failure gives it too.
class EnvioZoveNet : public TConPlataformaZoveNet<AlbaranZoveNet>
{
protected:
    void SetUp() override
    {
        TConPlataformaZoveNet<AlbaranZoveNet>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ZOVEDOC", "OFERTA"})
            Tabla(QString::fromLatin1(t));
        // Header and lines are renumbered together; if just one changed, the note would lose its
        // lines.
        Ejecutar("UPDATE ALBARAN SET NumeroAlbaran = 100");
        Ejecutar("UPDATE LALBARAN SET NumeroAlbaran = 100");
        ASSERT_TRUE(ApuntarPlataformaZoveNet(Empresa(), *odette));
        sink.Clear();
    }
    void TearDown() override
    {
        // The installed client, the writers' map and the silence level outlive a test, so all
        // three are put back here. A writer replaced in one test would otherwise answer in the
        // next.
        InstalarPlataformaZoveNet({});
        TIntercambioOdette::EscritoresZoveNet().clear();
        TMensajeria::Instance().SetGradoSilencioProceso({});
        AlbaranZoveNet::TearDown();
    }
    // The answers are queued before the call because the question is asked inside it. An id of 0
    // names no row and leaves the choice of the ZOVEDOC row to the dispatcher; any other id names
    // the row to replace.
    QString Enviar(const QString& tipo, int numero, const QStringList& respuestas = {}, int id = 0)
    {
        sink.Script(respuestas);
        return intercambio->EnviarDocumentoZoveNet(tipo, numero, id);
    }
    // The document's rows as "id state-pair", by identifier.
    QStringList Filas()
    {
        // The order by identifier is what lets tests address rows by position. A row reads like
        // "7001 Factura 1 OPEN-NEW", so the part before the first blank is the identifier.
        const TSqlResult r = Empresa().Execute("SELECT IdDocumentoZNET, TipoDocumento, NumeroDocumento, "
                                               "SuperEstadoZNET, EstadoZNET FROM ZOVEDOC ORDER BY IdDocumentoZNET");
        QStringList filas;
        for (const auto& f : r.rows)
            filas << QStringLiteral("%1 %2 %3 %4-%5").arg(f[0].toString(), f[1].toString(), f[2].toString(),
                                                           f[3].toString(), f[4].toString());
        return filas;
    }
    QJsonArray Envios()
    {
        QJsonArray envios;
        for (const QJsonValue& p : Plataforma().Registro())
            if (p.toObject()["path"].toString() == "/api/send")
                envios.append(p);
        return envios;
    }
    // Joins everything shown, each text after its kind, mainly so that a failed check prints what
    // the program told the user.
    QString Mensajes() const
    {
        QStringList t;
        for (const auto& e : sink.Shown())
            t << e.kind + ": " + e.text;
        return t.join('\n');
    }
    static void Escribir(const QString& ruta, const QByteArray& datos)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    // The uuid is new in each manifest, so it is replaced by a fixed letter before texts are
    // compared. Only 36 characters of lower-case hexadecimal digits and hyphens match; another
    // spelling would stay and fail the comparison.
    static QString SinUuid(QString m)
    {
        return m.replace(QRegularExpression("<uuid>[0-9a-f-]{36}</uuid>"), "<uuid>U</uuid>");
    }
    // Makes updates of ZOVEDOC fail while inserts still work, which breaks a resend exactly
    // between recording the new row and closing the old one. PostgreSQL needs a trigger function
    // in its own syntax, so it goes through ExecuteNative; SQLite raises the error in the trigger
    // body.
    void RechazarActualizaciones()
    {
        if (GetParam() == TSqlEngine::PostgreSQL) {
            ASSERT_TRUE(Empresa().ExecuteNative("CREATE FUNCTION rechazar() RETURNS trigger AS $$ BEGIN RAISE "
                                                "EXCEPTION 'rechazado'; END $$ LANGUAGE plpgsql").ok);
            ASSERT_TRUE(Empresa().ExecuteNative("CREATE TRIGGER rechazar BEFORE UPDATE ON zovedoc FOR EACH ROW "
                                                "EXECUTE FUNCTION rechazar()").ok);
        } else {
            Ejecutar("CREATE TRIGGER rechazar BEFORE UPDATE ON ZOVEDOC BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
        }
    }
};

// A company made when the resend type's column held 30 characters gets it widened when the EDI
// module starts, its parameters kept, so that the longest choice can be saved.
TEST_P(EnvioZoveNet, TheResendTypeColumnOfAnOlderCompanyIsWidened)
{
    Ejecutar("DROP TABLE PARAODET");
    // Rebuilds the table from the current definition with just this column cut back to 30
    // characters, so the widening is the only difference the start has to deal with.
    TDefinicionTabla d = LeerDefinicionTabla("PARAODET", GetArchivoCfgEstandar(CarpetaDefinicionesPrueba()));
    for (TColumnaDefinicion& c : d.Columnas)
        if (c.Nombre == "TipoReenvioZOVENET")
            c.Tamano = "30";
    QString error;
    ASSERT_TRUE(Empresa().Catalogue().CreateTable(DefinicionSQLDeTabla(d, "PARAODET"), &error)) << qPrintable(error);
    Ejecutar("INSERT INTO PARAODET (IdRegistro, CarpetaDocumentosZOVENET) VALUES (1, ?)", {carpeta.Path() + "\\"});
    // This choice has 32 characters: too long for the old width of 30, and within the 40 the
    // column has at the end.
    const QString largo = "Reenviar sin notificar al emisor";
    // Shows that the narrow column really refuses the text; without this check the later success
    // would prove nothing about the widening.
    EXPECT_FALSE(Empresa().Execute("UPDATE PARAODET SET TipoReenvioZOVENET = ?", {largo}).ok);
    // The definitions the program reads, as installed beside it.
    const QString definiciones = ConfiguracionInicio().PathBaseDatosGeneral;
    // The definitions path belongs to the whole process. The guard restores it even when a fatal
    // assertion leaves the test early.
    const auto restaurar = qScopeGuard([&] { ConfiguracionInicio().PathBaseDatosGeneral = definiciones; });
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    // Runs the module's start again, now over the old table. This is the call that widens the
    // column.
    odette->ModuloDatosCreate();
    Ejecutar("UPDATE PARAODET SET TipoReenvioZOVENET = ?", {largo});
    odette->RefrescarParametros();
    EXPECT_EQ(odette->Parametro("TipoReenvioZOVENET"), largo);
    // The row written before the widening must come through it unchanged, down to the closing
    // backslash of the folder.
    EXPECT_EQ(odette->Parametro("CarpetaDocumentosZOVENET"), carpeta.Path() + "\\");
    EXPECT_EQ(Empresa().ColumnWidth("PARAODET", "TipoReenvioZOVENET"), 40);
}

TEST_P(EnvioZoveNet, AnUnknownWordSendsNothing)
{
    // "Ticket" has no platform word (its map gives "*"), and the dispatcher returns empty without
    // a message, a row or a call.
    EXPECT_EQ(Enviar("Ticket", 100), "");
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_TRUE(Plataforma().Registro().isEmpty());
}

TEST_P(EnvioZoveNet, FirstSendThenAskedResendReplacesTheRow)
{
    ASSERT_EQ(Enviar("Albaran", 100), "") << qPrintable(Mensajes());
    ASSERT_EQ(Filas().size(), 1);
    // The platform hands out the identifier, so it is taken from the row instead of being written
    // into the test.
    const QString primero = Filas()[0].section(' ', 0, 0);
    EXPECT_EQ(Filas()[0], primero + " Albaran 100 OPEN-NEW");
    const QJsonObject envio = Envios()[0].toObject();
    EXPECT_EQ(envio["authorization"].toString().toLatin1(),
              "Basic " + QByteArray("B95000001:clave-Secreta-77").toBase64());
    const QJsonObject j = envio["json"].toObject();
    // The file name is a prefix for the kind plus the number padded to eight digits: 100 gives
    // Alb00000100.xml. The same file stays in the documents folder, which is how the sent content
    // can be compared with it.
    EXPECT_EQ(j["file_name"].toString(), "Alb00000100.xml");
    EXPECT_EQ(QByteArray::fromBase64(j["content"].toString().toLatin1()),
              Bytes(QDir(carpeta.Path()).filePath("Alb00000100.xml")));
    EXPECT_TRUE(j["manifest"].toString().contains("<protocol>XMLTLR</protocol>"));
    EXPECT_TRUE(sink.Shown().isEmpty());

    // Declined, then accepted: the new row and the first one closed as modified.
    EXPECT_EQ(Enviar("Albaran", 100, {"NO"}), "");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "C");
    EXPECT_EQ(sink.Shown()[0].text, kConfirmacion);
    EXPECT_EQ(Filas().size(), 1);
    EXPECT_EQ(Enviar("Albaran", 100, {"SI"}), "");
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 2);
    // The first row is kept and closed rather than overwritten, so the history of sends remains.
    // The new row comes second because Filas sorts by identifier.
    EXPECT_EQ(filas[0], primero + " Albaran 100 CLOSED-MODIFIED");
    EXPECT_TRUE(filas[1].endsWith(" Albaran 100 OPEN-NEW"));
    EXPECT_EQ(Envios().size(), 2);

    // Silent, the question answers its default: nothing is sent.
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    // No answer is queued here. In silent mode the question takes its default, which is not to
    // resend, so rows and calls stay as they were.
    EXPECT_EQ(Enviar("Albaran", 100), "");
    TMensajeria::Instance().SetGradoSilencioProceso({});
    EXPECT_EQ(Filas(), filas);
    EXPECT_EQ(Envios().size(), 2);
}

TEST_P(EnvioZoveNet, AFailedUpdateOfTheReplacedRowLeavesNeitherRow)
{
    ASSERT_EQ(Enviar("Albaran", 100), "");
    const QStringList antes = Filas();
    // The trigger is created after the first send, which has to go through normally to leave a row
    // to replace.
    RechazarActualizaciones();
    const QString r = Enviar("Albaran", 100, {"SI"});
    EXPECT_TRUE(r.startsWith("Error: Se ha producido un error en la actualización del estado del documento de "
                             "Albaran N.100\r\n"))
        << qPrintable(r);
    // Insert and update share one transaction: when closing the old row fails, the new row is
    // undone with it, and the old one stays OPEN-NEW.
    EXPECT_EQ(Filas(), antes);
}

TEST_P(EnvioZoveNet, StatesAndRecipientsThatRefuseTheSend)
{
    // Note 100 gets two sends, one still replaceable (10, NEW) and one already fetched (11,
    // DOWNLOADED), while note 7 has a row with identifier 0.
    Ejecutar("INSERT INTO ZOVEDOC (IdDocumentoZNET, TipoDocumento, NumeroDocumento, SuperEstadoZNET, EstadoZNET) "
             "VALUES (10, 'Albaran', 100, 'OPEN', 'NEW'), (11, 'Albaran', 100, 'OPEN', 'DOWNLOADED'), "
             "(0, 'Albaran', 7, 'OPEN', 'NEW')");
    // With no row named, the DOWNLOADED send decides and blocks the resend, although row 10 alone
    // would allow it.
    EXPECT_EQ(Enviar("Albaran", 100), "Error: El documento de Albaran N.100 ya ha sido enviado y no es posible su "
                                      "reenvío debido a su estado actual en la plataforma Zove Net.");
    // The row named by the caller is the one read, and it is replaced without a question.
    EXPECT_EQ(Enviar("Albaran", 100, {}, 10), "") << qPrintable(Mensajes());
    EXPECT_TRUE(sink.Shown().isEmpty());
    // The identifiers are now 0, 10, 11 and the new one, so position 1 is row 10. Row 11 plays no
    // part when the caller names another.
    EXPECT_EQ(Filas()[1], "10 Albaran 100 CLOSED-MODIFIED");
    // Identifier 0 counts as having none. NEW would otherwise allow a resend, and without an
    // identifier the platform cannot be told which document to replace.
    EXPECT_EQ(Enviar("Albaran", 7, {"SI"}), "Error: No ha sido posible reenviar el documento de Albaran N.7 porque "
                                            "no tiene identificador Zove Net.");
    // The rows are removed so that no earlier state answers first and the recipient check is
    // reached.
    Ejecutar("DELETE FROM ZOVEDOC");
    Ejecutar("UPDATE CLIENTE SET CIF = 'X'");
    const qsizetype enviados = Envios().size();
    // Note 999 does not exist, and it gets the same message as a note whose customer has the tax
    // id "X": no recipient and a malformed one are treated alike.
    for (int numero : {100, 999})
        EXPECT_EQ(Enviar("Albaran", numero), QStringLiteral("Error: El destinatario del documento de Albaran N.%1 no "
                                                            "tiene el CIF definido o es incorrecto.")
                                                 .arg(numero));
    EXPECT_EQ(Envios().size(), enviados);
}

TEST_P(EnvioZoveNet, WriterAndPlatformFailuresAreShownAndLeaveNoRow)
{
    Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente) VALUES (5, 7)");
    // The program's quotation writer runs (this company has no quote lines table): what it says
    // reaches the user, and nothing is sent.
    const qsizetype antes = Envios().size();
    // The writer's failure is shown by itself, and the returned text stays empty.
    EXPECT_EQ(Enviar("Oferta", 5), "");
    EXPECT_TRUE(Mensajes().contains("LOFERTA")) << qPrintable(Mensajes());
    EXPECT_EQ(Envios().size(), antes);
    sink.Clear();
    // An entry in this map takes the place of the program's writer for that kind. An empty path
    // means no file was made, and the dispatcher turns it into its own error text.
    TIntercambioOdette::EscritoresZoveNet()["Oferta"] = [](TIntercambioOdette&, int) { return QString(); };
    EXPECT_EQ(Enviar("Oferta", 5), "Error: No ha sido posible generar el documento de Oferta N.5 en formato xml.");
    // A writer may also return a text beginning with "Error: " where a path is expected. It is
    // shown to the user as it stands, and the dispatcher returns empty, so the same error is not
    // reported twice.
    TIntercambioOdette::EscritoresZoveNet()["Oferta"] = [](TIntercambioOdette&, int) {
        return QStringLiteral("Error: La oferta no tiene líneas");
    };
    EXPECT_EQ(Enviar("Oferta", 5), "");
    EXPECT_TRUE(Avisado("Error: La oferta no tiene líneas"));
    Plataforma().Preparar({{"fail", QJsonObject{{"send", QJsonObject{{"status", 503}, {"error", "En mantenimiento"}}}}}});
    sink.Clear();
    EXPECT_EQ(Enviar("Albaran", 100), "");
    // The platform's reason comes first and the program's sentence with the file's full path
    // second, joined by a line break.
    EXPECT_TRUE(Avisado("En mantenimiento\r\nNo ha sido posible enviar el documento Zove Net " +
                        QDir(carpeta.Path()).filePath("Alb00000100.xml") + "."))
        << qPrintable(Mensajes());
    EXPECT_TRUE(Filas().isEmpty());
    // No address: the platform is not available, and nothing is recorded either.
    Ejecutar("UPDATE PARAODET SET UrlZOVENET = ''");
    odette->RefrescarParametros();
    sink.Clear();
    EXPECT_EQ(Enviar("Albaran", 100), "");
    EXPECT_TRUE(Avisado(TbcZNE::MotivoNoDisponible() + "\r\nNo ha sido posible enviar el documento Zove Net " +
                        QDir(carpeta.Path()).filePath("Alb00000100.xml") + "."));
    EXPECT_TRUE(Filas().isEmpty());
}

TEST_P(EnvioZoveNet, ThePartnersUblInstructionSendsTheUblNoteWithItsManifest)
{
    for (const char* t : {"LPEDIDO", "DIRRECEP"})
        Tabla(QString::fromLatin1(t));
    // One line in the customer's instructions switches its delivery notes from the XMLTLR format
    // to UBL. The instructions hold one key=value pair per line.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 7", {"FormatoZNEAlbaran=UBL\r\n"});
    Ejecutar("UPDATE ALBARAN SET CIF = 'A28000001', RazonSocial = 'Comprador S.A.'");
    // The partners' instructions are read through the program's data module, as at run time.
    ModuloDatos = modulo.get();
    // This folder and ModuloDatos are process-wide. Both are put back straight after the send and
    // before the first ASSERT, because a fatal assertion returns at once and would leave them set
    // for the next test.
    TIntercambioOdette::CarpetaInstalacion() = QStringLiteral(TARVELO_SOURCE_DIR "/data");
    const QString r = Enviar("Albaran", 100);
    TIntercambioOdette::CarpetaInstalacion().clear();
    ModuloDatos = nullptr;
    ASSERT_EQ(r, "") << qPrintable(Mensajes());
    ASSERT_EQ(Envios().size(), 1) << qPrintable(Mensajes());
    const QJsonObject j = Envios()[0].toObject()["json"].toObject();
    // The UBL file has its own prefix, so it does not overwrite the Alb00000100.xml of the other
    // format in the same folder.
    EXPECT_EQ(j["file_name"].toString(), "AlbUBL00000100.xml");
    EXPECT_TRUE(QByteArray::fromBase64(j["content"].toString().toLatin1()).contains("DespatchAdvice"));
    const QString m = j["manifest"].toString();
    EXPECT_TRUE(m.contains("<filename>AlbUBL00000100.xml</filename>"));
    EXPECT_TRUE(m.contains("<protocol>UBL20</protocol>"));
    EXPECT_TRUE(m.contains("<party role=\"receiver\" identifier=\"A28000001\" channel=\"default\" />"));
    EXPECT_TRUE(m.contains("<variable key=\"role\">ASN</variable>"));
    EXPECT_TRUE(Filas()[0].endsWith(" Albaran 100 OPEN-NEW"));
}

TEST_P(EnvioZoveNet, DocumentManifestsByteForByte)
{
    const QString archivo = QDir(carpeta.Path()).filePath("Alb00000100.xml");
    Escribir(archivo, "<Albaran/>");
    // The expected sum comes from the literal text and not from the file, so a manifest that
    // hashed something else would not match.
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash("<Albaran/>", QCryptographicHash::Md5).toHex());
    // The template takes the protocol, the receiver and the security level as %1, %2 and %3. The
    // sum is joined in beforehand; being hexadecimal digits, it cannot contain a placeholder.
    const QString cabecera =
        "<?xml version=\"1.0\"?><zneManifest version=\"1.0\">  <message>    <filename>Alb00000100.xml</filename>"
        "    <iteration number=\"1\"/>    <uuid>U</uuid>    <md5>" +
        md5 + "</md5>    <protocol>%1</protocol>    <party role=\"sender\" identifier=\"B20999888\" "
              "channel=\"default\" />    <party role=\"receiver\" identifier=\"%2\" channel=\"default\" />"
              "    <security level=\"%3\" />  </message>  <channels>    <channel name=\"default\">      <variable "
              "key=\"role\">ASN</variable>    </channel>  </channels>  <updates>  </updates></zneManifest>";
    const QString ubl = intercambio->GetManifestZoveNet("UBL", archivo, "A28000001", "Albaran", "100", {}, {});
    EXPECT_EQ(SinUuid(ubl), cabecera.arg("UBL20", "A28000001", "INSECURE"));
    // Cuts out what lies between the uuid tags and asks for the random kind of uuid, which SinUuid
    // hides from the comparison above.
    EXPECT_TRUE(QUuid::fromString(ubl.section("<uuid>", 1).section("</uuid>", 0, 0)).version() == QUuid::Random);
    // A stored certificate fingerprint is what moves the security level from INSECURE to
    // SIGNED_VERIFY.
    Ejecutar("UPDATE PARAODET SET HuellaDigitalZOVENET = 'AB01'");
    odette->RefrescarParametros();
    // In the receiver's identifier "&" and "<" are escaped while ">" stays, which XML allows in
    // attribute values: A&B<1> becomes A&amp;B&lt;1>.
    EXPECT_EQ(SinUuid(intercambio->GetManifestZoveNet("XMLTLR", archivo, "A&B<1>", "Albaran", "100", {}, {})),
              cabecera.arg("XMLTLR", "A&amp;B&lt;1>", "SIGNED_VERIFY"));
    // Saved twice, one line each: the last one as Manifest.xml.
    const QByteArray guardado = Bytes(QDir(carpeta.Path()).filePath("Manifest.xml"));
    EXPECT_TRUE(guardado.endsWith("</zneManifest>\r\n"));
    EXPECT_TRUE(guardado.contains("A&amp;B"));
    EXPECT_FALSE(QDir(carpeta.Path()).entryList({"Manifest-*.xml"}).isEmpty());
    // The earlier manifest is found under a name made of date and time, in the form
    // Manifest-2027-03-01-101112.xml, while Manifest.xml holds the latest.
    EXPECT_TRUE(QDir(carpeta.Path())
                    .entryList({"Manifest-*.xml"})
                    .first()
                    .contains(QRegularExpression("^Manifest-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.xml$")));
    // What Python's XML parser and md5sum read of the saved manifest.
    const auto leido = EjecutarHerramienta(
        kPython, {"-c",
                  "import sys,xml.etree.ElementTree as E\n"
                  "m=E.parse(sys.argv[1]).getroot().find('message')\n"
                  "print(m.findtext('filename'),m.findtext('md5'),m.findtext('protocol'),"
                  "[p.get('identifier') for p in m.findall('party')][1])",
                  QDir(carpeta.Path()).filePath("Manifest.xml")});
    // The parser undoes the escaping, so the receiver reads A&B<1> again. The parties are taken in
    // order, sender first, so index 1 is the receiver.
    EXPECT_EQ(QString::fromUtf8(leido.Salida).trimmed(), "Alb00000100.xml " + md5 + " XMLTLR A&B<1>");
    const auto suma = EjecutarHerramienta("md5sum", {archivo});
    EXPECT_EQ(QString::fromUtf8(suma.Salida).section(' ', 0, 0), md5);
}

TEST_P(EnvioZoveNet, MailEdiAndUploadManifests)
{
    const QString archivo = QDir(carpeta.Path()).filePath("Fac.pdf");
    Escribir(archivo, "%PDF");
    // Returns the channel block up to the first closing tag indented by four blanks. The empty
    // default channel closes on its own line with no blanks before the tag, so it is not the cut,
    // and the text runs on into the channel of the protocol.
    const auto canales = [&](const QString& protocolo, const QString& cultura = {}) {
        const QString m = intercambio->GetManifestZoveNet(protocolo, archivo, "ESA1", "Factura", "15", "01/03/2027",
                                                          cultura);
        return m.section("<channels>", 1).section("    </channel>", 0, 0);
    };
    // The last field packs the four values expected in the manifest: template, days before a
    // resend, resend type and footer choice.
    struct Caso {
        const char* formato;
        int dias;
        const char* reenvio;
        const char* pie;
        const char* esperado;
    };
    // "PDF Adjunto" gives template 2, and the other two formats tried, "Link Descarga" and an
    // empty one, give 1. Days of 0 or -1 become 5, while 1, 2 and 3 pass as they are. A resend
    // type not known, such as "Otro", falls back to resend_and_warn. For the footer, "SI" gives 2,
    // and "NO" or nothing gives 1.
    for (const Caso& c : {Caso{"PDF Adjunto", 0, "", "SI", "2|5|resend_and_warn|2"},
                          Caso{"Link Descarga", 3, "Reenviar y notificar al emisor", "NO", "1|3|resend_and_warn|1"},
                          Caso{"", -1, "Solo notificar al emisor", "", "1|5|only_warn|1"},
                          Caso{"", 2, "Reenviar sin notificar al emisor", "", "1|2|only_resend|1"},
                          Caso{"", 1, "No reenviar y no notificar", "", "1|1|none|1"},
                          Caso{"", 1, "Otro", "", "1|1|resend_and_warn|1"}}) {
        Ejecutar("UPDATE PARAODET SET FormatoEnvioZOVENET = ?, DiasReenvioZOVENET = ?, TipoReenvioZOVENET = ?, "
                 "EnlacesPieEMailZOVENET = ?",
                 {c.formato, c.dias, c.reenvio, c.pie});
        // GetManifestZoveNet works from the module's parameters, so each case must be read back in
        // before its manifest is asked for.
        odette->RefrescarParametros();
        const QStringList v = QString::fromLatin1(c.esperado).split('|');
        EXPECT_EQ(canales("PDF_EMAIL"),
                  "    <channel name=\"default\"></channel>    <channel name=\"PDF_EMAIL\">"
                  "      <variable key=\"pdf_mail.template\">" + v[0] + "</variable>"
                  "      <variable key=\"pdf_mail.resend_days\">" + v[1] + "</variable>"
                  "      <variable key=\"pdf_mail.resend_type\">" + v[2] + "</variable>"
                  "      <variable key=\"pdf_mail.skip_footer\">" + v[3] + "</variable>"
                  "      <variable key=\"TipoDocumento\">Factura</variable>"
                  "      <variable key=\"NumeroDocumento\">15</variable>"
                  "      <variable key=\"FechaDocumento\">01/03/2027</variable>")
            << c.esperado;
    }
    // With no culture given the variable is left out altogether, as the cases above show; when
    // given, it stands before the document's own data.
    EXPECT_TRUE(canales("PDF_EMAIL", "EN").contains("      <variable key=\"culture\">EN</variable>      <variable "
                                                    "key=\"TipoDocumento\">"));
    // The EDI channel carries just its role. The kind, number and date passed by the helper do not
    // appear in it.
    EXPECT_EQ(canales("EDI_EDIVERSA"), "    <channel name=\"default\"></channel>    <channel name=\"EDI_EDIVERSA\">"
                                       "      <variable key=\"role\">EDI</variable>");
    const QString edi = intercambio->GetManifestZoveNet("EDI_EDIVERSA", archivo, "ESA1", "", "", "", "");
    EXPECT_TRUE(edi.contains("<filename>Fac.pdf</filename>"));
    EXPECT_TRUE(edi.contains("<party role=\"receiver\" identifier=\"ESA1\" channel=\"EDI_EDIVERSA\" />"));
    // For this protocol the file's name and the receiver passed in are set aside: Fac.pdf is
    // announced as Preferences.xml, and the party is the platform itself, ZOVENET, in place of
    // ESA1.
    const QString carga = intercambio->GetManifestZoveNet("PREFERENCES", archivo, "ESA1", "", "", "", "");
    EXPECT_TRUE(carga.contains("<filename>Preferences.xml</filename>"));
    EXPECT_TRUE(carga.contains("<party role=\"receiver\" identifier=\"ZOVENET\" channel=\"PREFERENCES\" />"));
    EXPECT_TRUE(intercambio->GetManifestZoveNet("BULK_PARTIES", archivo, "", "", "", "", "")
                    .contains("<filename>BulkParties.xml</filename>"));
    // Without the documents' folder nothing is saved, and the hook never sends such a text.
    Ejecutar("UPDATE PARAODET SET CarpetaDocumentosZOVENET = ?", {carpeta.Path() + "/no-existe"});
    odette->RefrescarParametros();
    // The result holds either a manifest or a text beginning with "Error: ", so a caller has to
    // test for that prefix before using it. A manifest that cannot be saved is not returned at
    // all.
    const QString sinCarpeta = intercambio->GetManifestZoveNet("UBL", archivo, "ESA1", "Albaran", "1", "", "");
    EXPECT_EQ(sinCarpeta, "Error: No se puede guardar el manifiesto Zove Net en la carpeta " + carpeta.Path() +
                              "/no-existe");
}

TEST_P(EnvioZoveNet, ListDownloadCheckAndReplyCalls)
{
    const QByteArray datos("UNB+UNOA");
    // The digest is first written as hexadecimal text, and that text is then encoded in base64 for
    // the prepared answer. Encoding the raw digest bytes instead would give a different signature.
    const QByteArray firma = QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex();
    Plataforma().Preparar(
        {{"received", QJsonArray{QJsonObject{{"id", 7001}, {"type", "EDI_EDIVERSA"}, {"super_state", "OPEN"},
                                             {"state", "NEW"}, {"format", "EDI_EDIVERSA"},
                                             {"date", "2027-03-01T10:11:12"}, {"sender", "ESA1"}}}},
         {"documents", QJsonObject{{"7001", QJsonObject{{"content", QString::fromLatin1(datos.toBase64())},
                                                        {"signature", QString::fromLatin1(firma.toBase64())},
                                                        {"super_state", "OPEN"},
                                                        {"state", "NEW"}}}}}});
    // One document is one line of eight fields parted by "|". The platform's 2027-03-01T10:11:12
    // is rewritten as 01/03/2027 10:11:12, and the seventh field is empty here because the
    // prepared document has nothing for it.
    EXPECT_EQ(intercambio->GetListaDocumentosZoveNet("EDI_EDIVERSA", "EDI", "OPEN", "NEW"),
              "7001|EDI_EDIVERSA|OPEN|NEW|EDI_EDIVERSA|01/03/2027 10:11:12||ESA1");
    const QJsonObject pedida = Plataforma().Registro().last().toObject()["json"].toObject();
    EXPECT_EQ(pedida["type"].toString(), "EDI_EDIVERSA");
    // The list asks for documents addressed to the company itself; the receiver is the same
    // identifier that serves as user name in the credentials.
    EXPECT_EQ(pedida["receiver"].toString(), "B95000001");
    const QString destino = QDir(carpeta.Path()).filePath("EDI_7001_ESA1");
    EXPECT_EQ(intercambio->DescargarDocumentoZoveNet(7001, "EDI_EDIVERSA", destino), "");
    EXPECT_EQ(Bytes(destino), datos);
    // The check works on the file just saved, so it depends on the download above having written
    // it to this path.
    EXPECT_EQ(intercambio->ComprobarDocumentoZoveNet("EDI", "EDI_EDIVERSA", destino), "");
    EXPECT_EQ(intercambio->EnviarReplicaZoveNet(7001, "DOWNLOADED"), "");
    // The platform's refusal of a reply comes back as the result, with "Error: " before it. The
    // list of sent documents below differs: it shows the error to the user and returns an empty
    // list.
    EXPECT_EQ(intercambio->EnviarReplicaZoveNet(9, "ACCEPTED"), "Error: El documento 9 no existe");
    Plataforma().Preparar({{"fail", QJsonObject{{"sent", QJsonObject{{"status", 500}, {"error", "Caída"}}}}}});
    sink.Clear();
    EXPECT_EQ(intercambio->GetListaDocumentosEnviadosZoveNet("*", "INVOICE", "*", "*"), "");
    EXPECT_TRUE(Avisado("Error: Caída"));
}

// The maps are static functions that need no company or platform, so this is a plain TEST and does
// not run once per engine.
TEST(MapasZoveNet, WordsBothWays)
{
    for (const auto& [programa, plataforma] : QList<QPair<QString, QString>>{{"Pedido", "ORDER"},
                                                                             {"Albaran", "ASN"},
                                                                             {"Factura", "INVOICE"},
                                                                             {"Oferta", "QUOTATION"},
                                                                             {"SolcOferta", "REQUESTFORQUOTATION"}}) {
        EXPECT_EQ(TIntercambioOdette::GetTipoDocumentoZoveNet(programa), plataforma);
        EXPECT_EQ(TIntercambioOdette::GetTipoDocumentoTelvan(plataforma), programa);
    }
    // What is not in a map becomes "*" rather than an empty text. Matching respects case, so
    // "invoice" is not found although "INVOICE" is.
    EXPECT_EQ(TIntercambioOdette::GetTipoDocumentoZoveNet("Ticket"), "*");
    EXPECT_EQ(TIntercambioOdette::GetTipoDocumentoTelvan("invoice"), "*");
    // This map does not go both ways, since quotations and requests for them share UBL20. "UBL" is
    // a protocol word that GetManifestZoveNet accepts, but no document format, hence the "*".
    for (const auto& [formato, plataforma] : QList<QPair<QString, QString>>{
             {"Factura PDF", "PDF_EMAIL"}, {"EDI", "EDI_EDIVERSA"}, {"Q43", "Q43"}, {"Oferta", "UBL20"},
             {"SolcOferta", "UBL20"}, {"UBL", "*"}})
        EXPECT_EQ(TIntercambioOdette::GetFormatoDocumentoZoveNet(formato), plataforma);
}

INSTANTIATE_FOR_ENGINES(EnvioZoveNet);

// The invoices' sending window over the fixture's company and the loopback platform.
class EnvioZoveNetVentana : public EnvioZoveNet
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorCompras(); // the purchase orders' totals
        EnvioZoveNet::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("FACTURA");
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha, Nombre, Direccion, TotalFactura) VALUES "
                 "(1, 7, '2027-03-02', 'Uno', 'C/ 1', 121.5), (2, 7, '2027-03-03', 'Dos', 'C/ 2', 10), "
                 "(3, 7, '2027-03-04', 'Tres', 'C/ 3', 5)");
        // Invoice 1 has three sends and invoice 2 has two, one for each state the window tells
        // apart, EXPIRED being one it has no word for. Invoice 3 has none and is the candidate for
        // a mass send. Row 7006 is a delivery note, which the invoice window must leave out.
        Ejecutar("INSERT INTO ZOVEDOC (IdDocumentoZNET, TipoDocumento, NumeroDocumento, SuperEstadoZNET, EstadoZNET) "
                 "VALUES (7001, 'Factura', 1, 'OPEN', 'NEW'), (7002, 'Factura', 2, 'OPEN', 'DOWNLOADED'), "
                 "(7003, 'Factura', 2, 'CLOSED', 'ACCEPTED'), (7004, 'Factura', 1, 'CLOSED', 'REJECTED'), "
                 "(7005, 'Factura', 1, 'CLOSED', 'EXPIRED'), (7006, 'Albaran', 1, 'OPEN', 'NEW')");
        // The registry gets a bare pointer to the module the fixture owns, so TearDown sets it
        // back to null before that module is destroyed.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        ModuloDatos = modulo.get();
        RegistrarIntercambioEDI();
        Plataforma().Instalar(); // the client that trusts the loopback platform's certificate
        w = std::make_unique<TfODETATEF>(nullptr, odette.get());
        // The range dialog answers invoices from number 1 on.
        w->Preseleccionar = [this](QString&, const QString& Opciones, QVariantList& Parametros) {
            opciones << Opciones;
            // A value that does not begin with WHERE stands for the user's other choices:
            // "Cancelar" for a cancelled dialog, or empty for no restriction. Neither has a
            // placeholder, so no parameter is given; the real clause gets 1 for its "?".
            if (!clausula.startsWith("WHERE"))
                return clausula;
            Parametros = {1};
            return clausula;
        };
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is destroyed before the hooks and pointers it may still use. The checks on
        // modulo matter because TearDown also runs after a SetUp that was skipped before creating
        // it.
        w.reset();
        if (modulo)
            modulo->DialogoDesdeHasta = nullptr;
        ClienteEstadoDocumentoZNE() = nullptr;
        if (modulo)
            modulo->SeleccionOpciones = nullptr;
        ModuloDatos = nullptr;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        EnvioZoveNet::TearDown();
    }
    // The listed rows as "id Estado", top to bottom.
    QStringList Lista()
    {
        // Walks the window's own query, so what comes back is what the user sees, in the same
        // order. The cursor ends on the first row again, and a test that needs another row must
        // locate it after this call.
        QStringList v;
        TDatosConsulta* d = w->QryZoveNet;
        if (!d->Active())
            return v;
        for (d->First(); !d->Eof(); d->Next())
            v << d->FieldByName("IdDocumentoZNET")->AsString() + ' ' + d->FieldByName("Estado")->AsString();
        d->First();
        return v;
    }
    void Marcar(TCheckBox* casilla, bool marcada)
    {
        // Clicks instead of setting the state, because the click is what makes the window filter
        // again. A box already in the wanted state is left alone, as a click would turn it over.
        if (casilla->isChecked() != marcada)
            casilla->click();
    }
    // Stands for the range dialog's answer; tests change it before pressing the filter button.
    QString clausula = "WHERE FACTURA.NumeroFactura >= ?";
    QStringList opciones;
    std::unique_ptr<TfODETATEF> w;
};

TEST_P(EnvioZoveNetVentana, ListsFiltersColoursAndSynchronisesTheInvoicesSends)
{
    EXPECT_EQ(w->Caption(), "Envío de Facturas a Varo Zud Ididuzuv");
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETATEF"));
    EXPECT_FALSE(w->pbEnviar_ZOVENET->isEnabled());
    EXPECT_FALSE(w->pbSincronizar->isEnabled());
    EXPECT_EQ(w->SeleccionMultipleRegistros->Caption(), "Selección Múltiple de Registros (Activada)");
    // A box before any listing asks to preselect; "NO" lists nothing, a cancelled dialog neither.
    sink.Script({"NO"});
    w->VerEnviado->click();
    EXPECT_TRUE(MensajeMostrado("Debe preseleccionar los datos previamente. ¿Desea realizarlo ahora?"));
    EXPECT_FALSE(w->Listada());
    // Sets the box back without a click, so the question about preselecting is not asked a second
    // time.
    w->VerEnviado->setChecked(true);
    clausula = "Cancelar";
    w->pbFiltrar_PreseleccionarDatos->click();
    EXPECT_FALSE(w->Listada());
    // No restriction asks before listing everything.
    clausula.clear();
    sink.Clear();
    sink.Script({"NO"});
    w->pbFiltrar_PreseleccionarDatos->click();
    EXPECT_TRUE(MensajeMostrado("No ha realizado ninguna restricción de valores."));
    EXPECT_FALSE(w->Listada());

    clausula = "WHERE FACTURA.NumeroFactura >= ?";
    w->pbFiltrar_PreseleccionarDatos->click();
    EXPECT_EQ(opciones.last(), "CamposCualificados");
    // Sends are grouped by invoice and then by identifier: 7001 and 7004 belong to invoice 1, 7002
    // and 7003 to invoice 2. Row 7005 is hidden because the box for other states is off.
    EXPECT_EQ(Lista(), QStringList({"7001 Enviado", "7004 Rechazado", "7002 Recibido", "7003 Aceptado"}));
    EXPECT_TRUE(w->pbEnviar_ZOVENET->isEnabled());
    EXPECT_TRUE(w->pbSincronizar->isEnabled());
    ASSERT_TRUE(w->QryZoveNet->Locate("IdDocumentoZNET", 7001));
    EXPECT_EQ(w->QryZoveNet->FieldByName("Nombre")->AsString(), "Uno");
    EXPECT_EQ(w->QryZoveNet->FieldByName("CIF")->AsString(), "A28000001");
    EXPECT_DOUBLE_EQ(w->QryZoveNet->FieldByName("Importe")->AsFloat(), 121.5);

    // Colours: the theme's normal text, red, blue, green; grey for the others.
    const auto tema = [](unsigned c) { return QColorDeTColor(TemaAplicacion().GetBetterColor(TColor(c)), TemaAplicacion().Paleta); };
    const QAbstractItemModel* modelo = w->DBGrid1->model();
    EXPECT_EQ(w->ColorCelda(modelo->index(0, 0)),
              QColorDeTColor(TemaAplicacion().GetStyleFontColor("sfGridItemNormal", TColor(0)), TemaAplicacion().Paleta));
    // TColor keeps blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000
    // is blue. The theme then adjusts each colour, and the expected value takes the same road
    // through tema.
    EXPECT_EQ(w->ColorCelda(modelo->index(1, 0)), tema(0x0000FF));
    EXPECT_EQ(w->ColorCelda(modelo->index(2, 0)), tema(0xFF0000));
    EXPECT_EQ(w->ColorCelda(modelo->index(3, 0)), tema(0x008000));
    // "Ver Otros Estados" shows every closed send, its unknown state blank and grey.
    Marcar(w->VerOtrosEstados, true);
    // Accepted and rejected are switched off to show that the box for other states brings in
    // closed sends by itself; 7003 and 7004 stay listed, and 7005 joins them.
    Marcar(w->VerAceptado, false);
    Marcar(w->VerRechazado, false);
    EXPECT_EQ(Lista(), QStringList({"7001 Enviado", "7004 Rechazado", "7005 ", "7002 Recibido", "7003 Aceptado"}));
    EXPECT_EQ(w->ColorCelda(modelo->index(2, 0)), tema(0x808080));
    // No box: nothing, also after synchronising (no row asked).
    for (TCheckBox* c : {w->VerEnviado, w->VerRecibido, w->VerOtrosEstados})
        Marcar(c, false);
    EXPECT_TRUE(Lista().isEmpty());
    Plataforma().Preparar({});
    w->pbSincronizar->click();
    EXPECT_TRUE(Lista().isEmpty());
    EXPECT_TRUE(Plataforma().Registro().isEmpty());

    // Synchronising every shown row: the platform's words written; a missing document told, the
    // next one read.
    for (TCheckBox* c : {w->VerEnviado, w->VerRecibido, w->VerAceptado, w->VerRechazado})
        Marcar(c, true);
    // Document 7004 is left out on purpose, to make its query fail in the middle of the batch.
    Plataforma().Preparar({{"documents", QJsonObject{{"7001", QJsonObject{{"super_state", "CLOSED"}, {"state", "ACCEPTED"}}},
                                                     {"7002", QJsonObject{{"super_state", "CLOSED"}, {"state", "REJECTED"}}},
                                                     {"7003", QJsonObject{{"super_state", "CLOSED"}, {"state", "ACCEPTED"}}}}}});
    sink.Clear();
    w->pbSincronizar->click();
    EXPECT_TRUE(MensajeMostrado("Error leyendo el estado del documento 7004. \r\nError: ")) << Mensajes().toStdString();
    // 7002 went from Recibido to Rechazado, and 7003 was read although 7004 failed before it. The
    // failed row keeps its earlier state.
    EXPECT_EQ(Lista(), QStringList({"7001 Aceptado", "7004 Rechazado", "7002 Rechazado", "7003 Aceptado"}));
    EXPECT_EQ(Filas().first(), "7001 Factura 1 CLOSED-ACCEPTED") << Mensajes().toStdString();
    EXPECT_EQ(w->StatusBar1->text(), "");
}

TEST_P(EnvioZoveNetVentana, MassSendSkipsSentInvoicesAndResendNeedsASelection)
{
    w->pbFiltrar_PreseleccionarDatos->click();
    ASSERT_TRUE(w->Listada());
    // Mass send: the invoices of the range offered, those with any send skipped.
    QString ofrecidas;
    // Each invoice is offered as number|date|customer|name on a line of its own. The answer picks
    // 1 and 2, and both already have sends, so the batch finds nothing to do.
    modulo->SeleccionOpciones = [&](const QString& Parametros, const QString& Lineas) {
        EXPECT_TRUE(Parametros.contains("Modo=Multiple"));
        ofrecidas = Lineas;
        return QStringLiteral("1|02/03/2027|7|Uno\r\n2|03/03/2027|7|Dos\r\n");
    };
    Plataforma().Preparar({});
    sink.Script({"SI"});
    w->pbEnviar_ZOVENETClick();
    // The mass send asks for its range without the "CamposCualificados" option that the filter
    // button passes.
    EXPECT_EQ(opciones.last(), "");
    // Invoice 3 is offered with the others: the skipping happens after the choice and not while
    // the list is built.
    EXPECT_EQ(ofrecidas, "1|02/03/2027|7|Uno\r\n2|03/03/2027|7|Dos\r\n3|04/03/2027|7|Tres");
    EXPECT_TRUE(Envios().isEmpty());
    // Without a restriction the mass send says so and sends nothing.
    clausula.clear();
    sink.Clear();
    sink.Script({"SI"});
    w->pbEnviar_ZOVENETClick();
    EXPECT_TRUE(MensajeMostrado("No ha realizado ninguna restricción de valores. "));
    EXPECT_TRUE(Envios().isEmpty());
    // With multiple selection off the selection is empty: nothing is resent.
    w->SeleccionMultipleRegistros->Click();
    EXPECT_EQ(w->SeleccionMultipleRegistros->Caption(), "Selección Múltiple de Registros (Desactivada)");
    sink.Script({"SI"});
    w->ReenviarDocumentosSeleccionadosClick();
    EXPECT_TRUE(Envios().isEmpty());
    // After a resend the list holds every send of the kind.
    EXPECT_EQ(Lista().size(), 4);
}

TEST_P(EnvioZoveNetVentana, DeliveryNoteWindowSendsThePickedNoteAndListsItsSend)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETATEA"));
    TfODETATEA a(nullptr, odette.get());
    EXPECT_EQ(a.Caption(), "Envío de Albaranes a Varo Zud Ididuzuv");
    EXPECT_EQ(a.pbEnviar_ZOVENET->toolTip(), "Enviar un albarán a través de la plataforma ZOVENET");
    // The real range dialog's clause, its fields qualified by the note's alias: the customer
    // also has a Nombre.
    QString nombres = "A|Z";
    // Answers the range dialog as it would itself, one line per field in the order of the
    // definition. The field's name is the part before the first comma; "A|Z" is a range from A to
    // Z, and an empty line leaves the field unrestricted.
    modulo->DialogoDesdeHasta = [&](const QString& definicion, const QString&) {
        const QStringList campos = definicion.section("DefinicionCampos=", 1).trimmed().split(';');
        QStringList valores;
        for (const QString& c : campos)
            valores << (c.section(',', 0, 0) == "Nombre" ? nombres : QString());
        return valores.join("\r\n");
    };
    sink.Clear();
    a.pbFiltrar_PreseleccionarDatos->click();
    ASSERT_TRUE(a.Listada());
    EXPECT_FALSE(MensajeMostrado("ambiguous")) << Mensajes().toStdString();
    // The one delivery-note send names a note that does not exist: outside the range.
    EXPECT_EQ(a.QryZoveNet->RecordCount(), 0) << Mensajes().toStdString();
    // Nothing picked: nothing sent.
    QStringList buscadas;
    QVariant elegido;
    // Replaces the search window. elegido is captured by reference: while it is an invalid
    // QVariant nothing counts as picked, and setting it later changes the next answer without a
    // new hook.
    a.ElegirDocumento = [&] {
        buscadas << a.Clase().Tabla;
        return elegido;
    };
    a.pbEnviar_ZOVENETClick();
    EXPECT_TRUE(Envios().isEmpty());
    // Note 100 picked: sent, its row recorded and listed with the note's data and total.
    elegido = QVariantList{QStringLiteral("100")};
    a.pbEnviar_ZOVENETClick();
    EXPECT_EQ(buscadas, QStringList({"ALBARAN", "ALBARAN"}));
    EXPECT_EQ(Envios().size(), 1) << Mensajes().toStdString();
    EXPECT_EQ(Filas().filter(QRegularExpression(" Albaran 100 OPEN-NEW$")).size(), 1) << Filas().join('\n').toStdString();
    // After the send: every send of the kind, the missing note's too.
    EXPECT_EQ(a.QryZoveNet->RecordCount(), 2);
    ASSERT_TRUE(a.QryZoveNet->Locate("NumeroDocumento", 100));
    EXPECT_EQ(a.QryZoveNet->FieldByName("Estado")->AsString(), "Enviado");
    EXPECT_EQ(a.QryZoveNet->FieldByName("Nombre")->AsString(), "Destino & Cía");
    // The expected total is computed by the program itself, so the check is that the grid shows
    // the same figure; the test that it is above 0 keeps two empty totals from passing.
    const double total = intercambio->TotalAlbaran(100);
    EXPECT_GT(total, 0);
    EXPECT_DOUBLE_EQ(a.QryZoveNet->FieldByName("Importe")->AsFloat(), total);
    EXPECT_EQ(a.StatusBar1->text(), "");
    // A range of names the note is outside of lists nothing.
    nombres = "E|Z";
    a.pbFiltrar_PreseleccionarDatos->click();
    EXPECT_EQ(a.QryZoveNet->RecordCount(), 0);
}

TEST_P(EnvioZoveNetVentana, PurchaseOrderWindowListsTheOrdersTypeAndTotal)
{
    for (const char* t : {"PROVEEDR", "PEDIDOC", "LPEDIDOC", "PARACCOM"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CIF) VALUES (30, 'Proveedor Sur', 'A48000002')");
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Nombre, Direccion, "
             "TipoPedido, Estado) VALUES (25, '2027-03-02', 30, 1, 1, 'Proveedor & Sur', 'C/ 9', 'Urgente', 'Pendiente')");
    // One line of 2 units at 50 gives 100 before tax. With 21 % VAT the order's total has to come
    // out above that, which the last check relies on.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
             "Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES "
             "(25, 1, 30, 'ART-1', 'Uno', 2, 50, 0, 0, 0, 100, 21, 0, 'Pendiente')");
    Ejecutar("INSERT INTO ZOVEDOC (IdDocumentoZNET, TipoDocumento, NumeroDocumento, SuperEstadoZNET, EstadoZNET) "
             "VALUES (7101, 'Pedido', 25, 'OPEN', 'DOWNLOADED')");
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETATEP"));
    TfODETATEP p(nullptr, odette.get());
    EXPECT_EQ(p.Caption(), "Envío de Pedidos de Compras a Varo Zud Ididuzuv");
    EXPECT_EQ(p.AccesoDocumento->Caption(), "Acceso al Pedido de Compras indicado");
    // Restricted by the order's state and name (the supplier has a Nombre too).
    modulo->DialogoDesdeHasta = [&](const QString& definicion, const QString&) {
        const QStringList campos = definicion.section("DefinicionCampos=", 1).trimmed().split(';');
        QStringList valores;
        for (const QString& c : campos) {
            const QString campo = c.section(',', 0, 0);
            // A range with equal ends picks a single value.
            valores << (campo == "Estado" ? "Pendiente|Pendiente" : campo == "Nombre" ? "A|Z" : QString());
        }
        return valores.join("\r\n");
    };
    sink.Clear();
    p.pbFiltrar_PreseleccionarDatos->click();
    ASSERT_TRUE(p.Listada());
    ASSERT_EQ(p.QryZoveNet->RecordCount(), 1) << Mensajes().toStdString();
    EXPECT_EQ(p.QryZoveNet->FieldByName("TipoPedido")->AsString(), "Urgente");
    EXPECT_EQ(p.QryZoveNet->FieldByName("CodigoProveedor")->AsInteger(), 30);
    EXPECT_EQ(p.QryZoveNet->FieldByName("CIF")->AsString(), "A48000002");
    // This is the state of the send, DOWNLOADED, and not the order's own Estado column, which
    // holds "Pendiente".
    EXPECT_EQ(p.QryZoveNet->FieldByName("Estado")->AsString(), "Recibido");
    const double total = intercambio->TotalPedidoCompras(25);
    EXPECT_DOUBLE_EQ(p.QryZoveNet->FieldByName("Importe")->AsFloat(), total);
    EXPECT_GT(total, 100.0);
}

// A stand-in for the invoice window: its Table1 on FACTURA, as the open-document item expects.
class TfFacturaEnvioPrueba : public TForm
{
public:
    TfFacturaEnvioPrueba(QWidget* parent, const QString& BaseDatos) : TForm(parent)
    {
        auto* tabla = new TXOQTable(this);
        // The open-document item finds the table by this name, and so does the test with
        // findChild.
        tabla->SetName(QStringLiteral("Table1"));
        tabla->SetDatabaseName(BaseDatos);
        tabla->SetTableName(QStringLiteral("FACTURA"));
        tabla->Open();
        // caFree makes a closed window go away instead of only being hidden.
        OnClose = [](QObject*, TCloseAction& a) { a = TCloseAction::caFree; };
    }
};

TEST_P(EnvioZoveNetVentana, TheInvoiceOpensOnItsSendAndAMissingOneClosesItsWindow)
{
    const QString base = Empresa().DatabaseName();
    // The database name is copied into the lambda because the registry keeps it after this test's
    // variables are gone.
    TRegistroClases::Instance().RegistrarVentana(
        "TfFACTHFAC", [base](QWidget* o) { return new TfFacturaEnvioPrueba(o, base); });
    Usuarios({TUsuario("ANA")});
    const QString usuario = CodigoUsuarioActivo;
    const auto restaurar = qScopeGuard([&] { CodigoUsuarioActivo = usuario; });
    CodigoUsuarioActivo = "ANA";
    Ejecutar("INSERT INTO ZOVEDOC (IdDocumentoZNET, TipoDocumento, NumeroDocumento, SuperEstadoZNET, EstadoZNET) "
             "VALUES (7009, 'Factura', 9, 'OPEN', 'NEW')");
    clausula.clear();
    // With no restriction the window asks before listing everything; "SI" accepts, and the sends
    // of invoices that do not exist are then listed as well, which 7009 needs.
    sink.Script({"SI"});
    w->pbFiltrar_PreseleccionarDatos->click();
    ASSERT_TRUE(w->QryZoveNet->Locate("IdDocumentoZNET", 7001));
    // The caller gets the opened window and owns it, so it is wrapped at once and destroyed before
    // the next one opens.
    std::unique_ptr<TForm> factura(w->AccesoDocumentoClick());
    ASSERT_NE(factura, nullptr);
    EXPECT_TRUE(factura->isVisible());
    EXPECT_EQ(factura->findChild<TXOQTable*>("Table1")->FieldByName("NumeroFactura")->AsInteger(), 1);
    factura.reset();
    // Invoice 9 does not exist: its window is closed again.
    ASSERT_TRUE(w->QryZoveNet->Locate("IdDocumentoZNET", 7009));
    EXPECT_EQ(w->AccesoDocumentoClick(), nullptr);
    QApplication::processEvents();
    // Looks for a visible window only, since one that was closed may still be waiting to be
    // deleted.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<TfFacturaEnvioPrueba*>(top) && top->isVisible());
}

// A batch shows its progress and stops between documents when cancelled: the call in flight
// ends and is recorded, no further one starts, and the window is usable again.
TEST_P(EnvioZoveNetVentana, ACancelledSynchronisationStopsBeforeTheNextDocument)
{
    w->pbFiltrar_PreseleccionarDatos->click();
    ASSERT_EQ(Lista().size(), 4);
    Plataforma().Preparar({{"documents", QJsonObject{{"7001", QJsonObject{{"super_state", "CLOSED"}, {"state", "ACCEPTED"}}},
                                                     {"7002", QJsonObject{{"super_state", "CLOSED"}, {"state", "REJECTED"}}}}}});
    bool visto = false;
    // The synchronisation blocks in the click below, so the timer is set first. It fires when that
    // call first processes events, while the progress window is up and the first document is being
    // asked for, and presses the progress window's button.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == TProgresoEnvioZoveNet::kNombre && top->isVisible()) {
                visto = true;
                EXPECT_FALSE(w->isEnabled());
                top->findChild<QPushButton*>()->click();
            }
    });
    w->pbSincronizar->click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(Plataforma().Registro().size(), 1);
    EXPECT_EQ(Filas().first(), "7001 Factura 1 CLOSED-ACCEPTED");
    // The platform was prepared to say REJECTED for 7002; the row still saying DOWNLOADED proves
    // that it was never asked.
    EXPECT_EQ(Filas()[1], "7002 Factura 2 OPEN-DOWNLOADED");
    EXPECT_TRUE(w->isEnabled());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == TProgresoEnvioZoveNet::kNombre && top->isVisible());
}

// A resend of a selection cancelled while its first document is on its way: that send ends and
// replaces its row, the second selected send is not made, and the window is usable again.
TEST_P(EnvioZoveNetVentana, ACancelledResendStopsAfterTheSendInFlight)
{
    // Both sends are of the same note and both are replaceable, so an uncancelled resend would
    // have made two calls.
    Ejecutar("INSERT INTO ZOVEDOC (IdDocumentoZNET, TipoDocumento, NumeroDocumento, SuperEstadoZNET, EstadoZNET) "
             "VALUES (7007, 'Albaran', 100, 'OPEN', 'NEW'), (7008, 'Albaran', 100, 'OPEN', 'NEW')");
    TfODETATEA a(nullptr, odette.get());
    modulo->DialogoDesdeHasta = [&](const QString& definicion, const QString&) {
        const QStringList campos = definicion.section("DefinicionCampos=", 1).trimmed().split(';');
        QStringList valores;
        for (const QString& c : campos)
            valores << (c.section(',', 0, 0) == "Nombre" ? "A|Z" : QString());
        return valores.join("\r\n");
    };
    a.pbFiltrar_PreseleccionarDatos->click();
    ASSERT_EQ(a.QryZoveNet->RecordCount(), 2) << Mensajes().toStdString();
    // Select adds to what is already chosen and Rows extends it to the whole line, so after the
    // two turns both rows are selected.
    for (int fila : {0, 1})
        a.DBGrid1->selectionModel()->select(a.DBGrid1->model()->index(fila, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(a.DBGrid1->SelectedRows().size(), 2);
    bool visto = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == TProgresoEnvioZoveNet::kNombre && top->isVisible()) {
                visto = true;
                EXPECT_FALSE(a.isEnabled());
                top->findChild<QPushButton*>()->click();
            }
    });
    sink.Clear();
    sink.Script({"SI"});
    a.ReenviarDocumentosSeleccionadosClick();
    EXPECT_TRUE(visto);
    EXPECT_EQ(Envios().size(), 1) << Mensajes().toStdString();
    const QStringList filas = Filas().filter(QRegularExpression(" Albaran 100 "));
    const std::string texto = filas.join('\n').toStdString();
    EXPECT_EQ(filas.size(), 3) << texto;
    // Which of the two went first is left open: one of 7007 and 7008 must be closed and the other
    // untouched. With the new row that makes the three counted above.
    EXPECT_EQ(filas.filter(QRegularExpression("^700[78] .*CLOSED-MODIFIED$")).size(), 1) << texto;
    EXPECT_EQ(filas.filter(QRegularExpression("^700[78] .*OPEN-NEW$")).size(), 1) << texto;
    EXPECT_TRUE(a.isEnabled());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == TProgresoEnvioZoveNet::kNombre && top->isVisible());
}

// A mass send cancelled while its first invoice is on its way: that invoice is written, sent and
// recorded whole; the next ones are neither written nor sent, and the window is usable again.
TEST_P(EnvioZoveNetVentana, ACancelledMassSendFinishesTheInvoiceInFlightAndSendsNoOther)
{
    // The recipient check needs a tax id on the invoices that are to be sent. Invoices 1 and 2 can
    // do without, as they are skipped before it.
    Ejecutar("UPDATE FACTURA SET CIF = 'A28000001' WHERE NumeroFactura = 3");
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha, Nombre, Direccion, CIF, TotalFactura) VALUES "
             "(4, 7, '2027-03-05', 'Cuatro', 'C/ 4', 'A28000001', 4), "
             "(5, 7, '2027-03-06', 'Cinco', 'C/ 5', 'A28000001', 5)");
    w->pbFiltrar_PreseleccionarDatos->click();
    ASSERT_TRUE(w->Listada());
    const qsizetype listadas = Lista().size();
    // Every invoice offered is chosen: 1 and 2 have their sends, 3, 4 and 5 are to go.
    modulo->SeleccionOpciones = [](const QString&, const QString& Lineas) { return Lineas; };
    QList<int> escritas;
    bool visto = false;
    // The writer runs inside the batch with the progress window already up, so it serves as the
    // moment to cancel. It still writes its file and returns the path, which lets the invoice in
    // flight go on to be sent.
    TIntercambioOdette::EscritoresZoveNet()["Factura"] = [&](TIntercambioOdette&, int numero) {
        escritas << numero;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == TProgresoEnvioZoveNet::kNombre && top->isVisible()) {
                visto = true;
                EXPECT_FALSE(w->isEnabled());
                top->findChild<QPushButton*>()->click();
            }
        // Follows the naming of the other documents, with the number padded to eight digits, so
        // invoice 3 becomes Fac00000003.xml.
        const QString ruta = QDir(carpeta.Path()).filePath(QStringLiteral("Fac%1.xml").arg(numero, 8, 10, QLatin1Char('0')));
        Escribir(ruta, "<Factura/>");
        return ruta;
    };
    Plataforma().Preparar({});
    sink.Clear();
    sink.Script({"SI"});
    w->pbEnviar_ZOVENETClick();

    EXPECT_TRUE(visto);
    // The cancellation is noticed before the next document's writer is called, so invoices 4 and 5
    // leave neither a file, a call nor a row.
    EXPECT_EQ(escritas, QList<int>{3});
    ASSERT_EQ(Envios().size(), 1) << Mensajes().toStdString();
    EXPECT_EQ(Envios()[0].toObject()["json"].toObject()["file_name"].toString(), "Fac00000003.xml");
    const QStringList filas = Filas();
    const std::string texto = filas.join('\n').toStdString();
    EXPECT_EQ(filas.filter(QRegularExpression(" Factura 3 OPEN-NEW$")).size(), 1) << texto;
    EXPECT_TRUE(filas.filter(QRegularExpression(" Factura [45] ")).isEmpty()) << texto;
    // Six rows come from SetUp, 7001 to 7006, and the one new send makes seven.
    EXPECT_EQ(filas.size(), 7) << texto;
    EXPECT_FALSE(QFile::exists(QDir(carpeta.Path()).filePath("Fac00000004.xml")));
    // The window lists the new send and is usable again; the progress is gone.
    EXPECT_EQ(Lista().size(), listadas + 1);
    EXPECT_TRUE(w->isEnabled());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == TProgresoEnvioZoveNet::kNombre && top->isVisible());
}

INSTANTIATE_FOR_ENGINES(EnvioZoveNetVentana);
