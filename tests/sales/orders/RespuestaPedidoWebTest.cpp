// The answer e-mail of web-shop baskets on both engines: who receives it by the basket's origin
// and the parties' instructions, the prompts for a missing address (and silent runs), the
// template texts against the defaults, the confirmation attached only for the order made from
// the basket, and a real delivery to the loopback SMTP server read back with Python's email.
#include "CestasYPromocionesFixture.h"

#include "platform/base/MessageSink.h"
#include "platform/net/ServidoresPrueba.h"
#include "sales/orders/RespuestaPedidoWeb.h"
#include "sales/orders/TMDPedidos.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

// Replaces the ends of the mail path, that is the sender, the PDF listing and the access check,
// with functions that record their calls. The tests can then examine recipients, texts, attachment
// and order of steps without a mail server; the last test puts the real sender back.
class RespuestaPedidoWebTest : public CestasYPromocionesTest
{
protected:
    void SetUp() override
    {
        CestasYPromocionesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CONTACTO", "EMAILFMT", "RESPCTA"})
            Tabla(QString::fromLatin1(t));
        // The & and the angle brackets in the names are there for the HTML template test. The
        // instructions are lines of key=value and decide who gets a copy.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, PersonaContacto, CodigoAgente, DirecCorreoElectronico, "
                 "Instrucciones) VALUES (7, 'Cliente & Hijos', 'Ana <Ruiz>', 4, 'cliente@x.test', ?)",
                 {QString("CestaWebClienteCopiaAAgente=SI\r\nCestaWebAgenteCopiaACliente=SI")});
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, DirecCorreoElectronico, Instrucciones) "
                 "VALUES (4, 'Agente Cuatro', 'agente@x.test', ?)",
                 {QString("CestaWebClienteCopiaAAgente=SI\r\nCestaWebClienteCopiaAContactosAgente=SI")});
        // Agent 5 has no address, which forces the prompt, but its instructions still ask for a
        // copy to the customer.
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, DirecCorreoElectronico, Instrucciones) "
                 "VALUES (5, 'Agente Cinco', '', 'CestaWebAgenteCopiaACliente=SI')");
        // C2 is inserted before C1 on purpose: recipients are expected as c1 and then c2, so the
        // order cannot come from the insertion.
        for (const char* c : {"C2", "C1"})
            Ejecutar("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto, Nombre, DirecCorreoElectronico) "
                     "VALUES ('AGENTE', '4', ?, ?, ?)",
                     {QString(c), QString("Contacto ") + c, QString(c).toLower() + "@x.test"});
        Cesta(30, "Cliente", 4);
        modulo->ProveedorNombreEmpresaActiva = [] { return QStringLiteral("Empresa Demo"); };
        // Stands in for the mail sender and reports success. It notes whether the attachment
        // exists at this very moment, because the file is deleted once the sending is over.
        modulo->EnviarEMailPreparado = [this](const QString& cfg, const QString& direccion, const QString& asunto,
                                              const QString& cuerpo, const QString& adjunto, QString&, const QString&,
                                              const QString&) {
            envios << TEnvio{cfg, direccion, asunto, cuerpo, adjunto, QFileInfo::exists(adjunto)};
            progreso.llamadas << "[envío]";
            return true;
        };
        // This hook is reached through a static function, so it outlives the test object it
        // captures and has to be cleared in TearDown.
        TMDPedidos::ListadoConfirmacionPDF() = [this](qint32 pedido, qint32 cliente, const QString&,
                                                               const QString&, const QString&, const QString& ruta,
                                                               QString&) {
            listados << QString("%1|%2").arg(pedido).arg(cliente);
            progreso.llamadas << "[listado]";
            // Writes a small file that names the order, enough for the SMTP test to recognise the
            // attachment by its content.
            QFile f(ruta);
            return f.open(QIODevice::WriteOnly) && f.write("PDF Pedido " + QByteArray::number(pedido)) > 0;
        };
        // Records the title of the right asked for and answers with acceso, which tests switch off
        // to play a user without permission.
        facturacion->AccesoPrograma = [this](const QString& titulo) {
            titulos << titulo;
            return acceso;
        };
        respuesta = std::make_unique<TRespuestaPedidoWeb>(sesion->Database, *facturacion);
        // Read through a function at the time of sending, so a test can change configuracion
        // between two mails without building a new object.
        respuesta->ConfiguracionCorreo = [this] { return configuracion; };
    }
    void TearDown() override
    {
        // The listing hook and the silence level are shared by the whole process; left set, they
        // would reach later tests, and the hook would point to a destroyed fixture.
        TMDPedidos::ListadoConfirmacionPDF() = nullptr;
        TMensajeria::Instance().SetGradoSilencioProceso({});
        // The object was built on the session's database and on facturacion, so it goes before the
        // base class takes those down.
        respuesta.reset();
        CestasYPromocionesTest::TearDown();
    }
    // The customer is 7 in all baskets; origin, agent and agent contact are what decide the
    // recipients.
    void Cesta(int numero, const QString& origen, int agente, const QString& contactoAgente = {})
    {
        Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, Origen, CodigoCliente, CodigoAgente, "
                 "CodigoContactoAgente, SuPedido) VALUES (?, '2026-04-01', ?, 7, ?, ?, 'S-1')",
                 {numero, origen, agente, contactoAgente});
    }
    // Gives one entry per mail, not per address: several recipients travel in a single text
    // separated by semicolons.
    QStringList Destinatarios() const
    {
        QStringList r;
        for (const auto& e : envios)
            r << e.direccion;
        return r;
    }
    // Prefixes each message with its kind, so that a prompt ("P:") and an information ("I:") can
    // be told apart in one list.
    QStringList Mostrados() const
    {
        QStringList r;
        for (const auto& e : sink.Shown())
            r << e.kind + ":" + e.text;
        return r;
    }

    // Keeps what the sender was given. adjuntoExistia has to be stored at that time, since the
    // attachment can no longer be found when the test looks at it.
    struct TEnvio
    {
        QString cfg, direccion, asunto, cuerpo, adjunto;
        bool adjuntoExistia = false;
    };
    QList<TEnvio> envios;
    QStringList listados, titulos;
    // The mail client named here also selects the template format: plain text for Indy, HTML for
    // Outlook.
    QString configuracion = "ClienteSMTP=Indy";
    bool acceso = true;
    std::unique_ptr<TRespuestaPedidoWeb> respuesta;
    // The sender and listing hooks add their own marks to its list of calls, which places the real
    // work between the progress messages.
    TProgresoGrabado progreso;
};

// Rejections are used throughout because they carry no attachment, leaving the recipients as the
// one thing that varies.
TEST_P(RespuestaPedidoWebTest, DestinatariosPorOrigenEInstrucciones)
{
    const QString todos = "cliente@x.test;agente@x.test;c1@x.test;c2@x.test";
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString lista;
    };
    // The cases build on one another, since the changes to the tables are not undone. Once the
    // agent's contacts are switched off in the second, naming C2 in the basket replaces the
    // agent's own address in the third. Reordering the rows would change the expected lists.
    const QList<Caso> casos = {
        {"cliente, agente y sus dos contactos", [] {}, todos},
        {"solo el agente", [this] { Ejecutar("UPDATE AGENTE SET Instrucciones = 'CestaWebClienteCopiaAAgente=SI' "
                                             "WHERE Codigo = 4"); },
         "cliente@x.test;agente@x.test"},
        {"el contacto del agente nombrado en la cesta",
         [this] { Ejecutar("UPDATE PEDIWEB SET CodigoContactoAgente = 'C2' WHERE NumeroRegistro = 30"); },
         "cliente@x.test;c2@x.test"},
        {"sin la instrucción del cliente", [this] { Ejecutar("UPDATE CLIENTE SET Instrucciones = '' WHERE Codigo = 7"); },
         "cliente@x.test"},
        {"dirección de pedidos del cliente",
         [this] { Ejecutar("UPDATE CLIENTE SET Instrucciones = 'EMailEnvioPedido=pedidos@x.test' WHERE Codigo = 7"); },
         "pedidos@x.test"},
    };
    for (const Caso& c : casos) {
        envios.clear();
        // Runs just before the sending, on top of what the earlier cases left; the first case
        // changes nothing.
        c.preparar();
        ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Rechazado").Enviado) << c.nombre;
        EXPECT_EQ(Destinatarios(), QStringList({c.lista})) << c.nombre;
    }
}

TEST_P(RespuestaPedidoWebTest, AgenteSinDireccionPreguntaYEnSilencioNoSeEnvia)
{
    // A basket placed by an agent without any address, copied to the customer.
    Cesta(31, "Agente", 5, "Z");
    // Contact Z does not exist and agent 5 has no address, so the module has to ask, and this is
    // the answer it gets.
    sink.Script({"tecleado@x.test"});
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(31, "Rechazado").Enviado);
    // The typed address takes the agent's place at the head of the list, and the customer follows
    // because of the agent's instruction.
    EXPECT_EQ(Destinatarios(), QStringList({"tecleado@x.test;cliente@x.test"}));
    EXPECT_EQ(Mostrados(), QStringList({"P:Introduzca la dirección de Correo Electrónico del Agente:"}));
    // Nothing typed: the information, nothing sent.
    envios.clear();
    sink.Clear();
    // With an empty script the prompt gets no address, which must end in a notice and not in a
    // mail to the customer alone.
    sink.Script({});
    EXPECT_FALSE(respuesta->EnviarContestacionPedidoWebPorEMail(31, "Rechazado").Enviado);
    const QString aviso = "No se enviará confirmación/rechazo del Pedido Web (Cesta) N.31 por correo electrónico.";
    EXPECT_EQ(Mostrados(), QStringList({"P:Introduzca la dirección de Correo Electrónico del Agente:", "I:" + aviso}));
    // Silent: no prompt is shown, the information is collected.
    sink.Clear();
    // In silent mode nobody can answer, so the prompt is left out and the notice goes to the
    // collected process messages.
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    EXPECT_FALSE(respuesta->EnviarContestacionPedidoWebPorEMail(31, "Rechazado").Enviado);
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.contains(aviso));
    // The list was emptied before the unanswered prompt, so this covers that run and the silent
    // one.
    EXPECT_TRUE(envios.isEmpty());
}

// Sends the same basket repeatedly while templates, mail format and origin change, so the index
// into envios follows the order of the calls. Inserting a mail in between would shift the later
// checks.
TEST_P(RespuestaPedidoWebTest, PlantillaFrenteATextosPorDefecto)
{
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Rechazado").Enviado);
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].asunto, "Rechazo de su Pedido Web (Cesta) N.30 (Empresa Demo)");
    EXPECT_EQ(envios[0].cuerpo, "Estimado Cliente:\r\n\r\nLe comunicamos que su Pedido Web (Cesta) N.30 ha sido "
                                "rechazado por motivos Comerciales\r\n\r\nAtentamente,\r\n\r\nEmpresa Demo\r\n"
                                "Departamento Comercial");
    // The template of the format in use replaces what it fills; the rest stays the default.
    Ejecutar("INSERT INTO EMAILFMT (Codigo, TipoDocumento, Modo, Formato, Asunto, Cuerpo) VALUES "
             "('B', 'Cesta Cliente Rechazada', 'Normal', 'Texto', '', 'Hola $PersonaContacto$ de $EmpresaCliente$, "
             "$FechaDocumento$')");
    // Both templates serve the same document type and differ in format, so choosing the wrong one
    // would show at once in subject and body.
    Ejecutar("INSERT INTO EMAILFMT (Codigo, TipoDocumento, Modo, Formato, Asunto, Cuerpo) VALUES "
             "('H', 'Cesta Cliente Rechazada', 'Normal', 'HTML', 'Cesta $NumeroDocumento$ de $EmpresaCliente$', "
             "'<p>Hola $PersonaContacto$ de $EmpresaCliente$</p>')");
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Rechazado").Enviado);
    // The plain template has an empty subject, and an empty field does not replace anything: the
    // default subject stays while the body is the template's.
    EXPECT_EQ(envios[1].asunto, envios[0].asunto);
    // In plain text the names go in unchanged, and the basket's date 2026-04-01 is written day
    // first.
    EXPECT_EQ(envios[1].cuerpo, "Hola Ana <Ruiz> de Cliente & Hijos, 01/04/2026");
    // In an HTML body the names from the masters stay text.
    configuracion = "ClienteSMTP=Outlook";
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Rechazado").Enviado);
    // The subject is not HTML, so here the & must stay as it is; escaping belongs to the body
    // alone.
    EXPECT_EQ(envios[2].asunto, "Cesta 30 de Cliente & Hijos");
    EXPECT_EQ(envios[2].cuerpo, "<p>Hola Ana &lt;Ruiz&gt; de Cliente &amp; Hijos</p>");
    // The account manager's rejection and the accepted texts.
    Ejecutar("INSERT INTO RESPCTA (Codigo, Nombre, DirecCorreoElectronico) VALUES (2, 'Resp', 'resp@x.test')");
    // From here on the basket comes from the account manager. The customer templates no longer
    // apply, and the mail goes to the manager's address with its own greeting and reason.
    Ejecutar("UPDATE PEDIWEB SET Origen = 'Responsable', CodigoResponsableCuenta = 2 WHERE NumeroRegistro = 30");
    configuracion = "ClienteSMTP=Indy";
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Rechazado").Enviado);
    EXPECT_EQ(envios[3].direccion, "resp@x.test");
    EXPECT_TRUE(envios[3].cuerpo.startsWith("Estimado Responsable:\r\n\r\nLe comunicamos que su Pedido Web (Cesta) N.30 "
                                            "ha sido rechazado por no corresponderse"));
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Aceptado").Enviado);
    EXPECT_EQ(envios[4].asunto, "Confirmación de su Pedido Web (Cesta) N.30 (Empresa Demo)");
    // The blank after "aceptado." is part of the default text, and the comparison is exact.
    EXPECT_EQ(envios[4].cuerpo, "Estimado Responsable:\r\n\r\nLe comunicamos que su Pedido Web (Cesta) N.30 ha sido "
                                "aceptado. \r\n\r\nAgradeciéndoles su colaboración,\r\n\r\nAtentamente,\r\n\r\n"
                                "Empresa Demo\r\nDepartamento Comercial");
}

TEST_P(RespuestaPedidoWebTest, CuerpoPorDefectoEnFormatoHTML)
{
    // Outlook mails take the HTML templates; with none the default texts go as they are, plain
    // lines joined by CR LF (a plain-text template is not taken instead).
    Ejecutar("INSERT INTO EMAILFMT (Codigo, TipoDocumento, Modo, Formato, Asunto, Cuerpo) VALUES "
             "('B', 'Cesta Cliente Aceptada', 'Normal', 'Texto', 'Otro asunto', 'Otro cuerpo')");
    configuracion = "ClienteSMTP=Outlook";
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Aceptado").Enviado);
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].asunto, "Confirmación de su Pedido Web (Cesta) N.30 (Empresa Demo)");
    // The body equals the one a plain-text mail would get: no tags are added and the line breaks
    // are not converted.
    EXPECT_EQ(envios[0].cuerpo, "Estimado Cliente:\r\n\r\nLe comunicamos que su Pedido Web (Cesta) N.30 ha sido "
                                "aceptado. \r\n\r\nAgradeciéndoles su colaboración,\r\n\r\nAtentamente,\r\n\r\n"
                                "Empresa Demo\r\nDepartamento Comercial");
}

// The expected lists fix the order of progress messages and real work, and above all that a
// progress opened with "ON" is closed with "OFF" even when the sending is given up.
TEST_P(RespuestaPedidoWebTest, ProgresoDeCadaPaso)
{
    // A recorded call reads state|title|text. "ON" opens the progress, an empty state changes its
    // text and "OFF" closes it, here with an empty text.
    const QString t = "|Pedido Web (Cesta)|";
    const QString enviando = "Enviando correo electrónico...";
    // Basket 30 gets its order here, so accepting it leads to the PDF steps; rejecting it still
    // skips them.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, NumeroRegistroWeb) VALUES (501, 7, 30)");
    Cesta(31, "Agente", 5, "Z");
    struct Caso {
        const char* nombre;
        int cesta;
        QString estado;
        bool acceso;
        QStringList llamadas;
    };
    // Without the right to the listing neither "[listado]" nor "[envío]" may appear, but the
    // closing call must. In the last case the question for the address comes before the progress
    // opens, so no call at all is expected.
    const QList<Caso> casos = {
        {"rechazada", 30, "Rechazado", true, {"ON" + t + enviando, "[envío]", "OFF" + t}},
        {"aceptada con su pedido", 30, "Aceptado", true,
         {"ON" + t + enviando, t + "Generando fichero pdf...", t + "Imprimiendo Pedido en formato PDF...", "[listado]",
          t + enviando, "[envío]", "OFF" + t}},
        {"aceptada sin derecho al listado", 30, "Aceptado", false,
         {"ON" + t + enviando, t + "Generando fichero pdf...", t + "Imprimiendo Pedido en formato PDF...", "OFF" + t}},
        // The address asked for and not typed: nothing was being sent.
        {"sin dirección", 31, "Rechazado", true, {}},
    };
    for (const Caso& c : casos) {
        progreso.llamadas.clear();
        acceso = c.acceso;
        // The result is not looked at, because two of the cases are meant to end without a mail.
        respuesta->EnviarContestacionPedidoWebPorEMail(c.cesta, c.estado);
        EXPECT_EQ(progreso.llamadas, c.llamadas) << c.nombre;
    }
}

TEST_P(RespuestaPedidoWebTest, AdjuntoSoloDelPedidoDeLaCesta)
{
    // No order made from the basket; another order whose customer reference equals the
    // basket's number is not it.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, SuPedido) VALUES (500, 7, '30')");
    // Order 500 has '30' as the customer's reference, which is free text. The link has to be
    // NumeroRegistroWeb, so this acceptance goes out without an attachment.
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Aceptado").Enviado);
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].adjunto, "");
    EXPECT_TRUE(listados.isEmpty());
    // The order made from it: its confirmation travels and is removed afterwards.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, NumeroRegistroWeb) VALUES (501, 7, 30)");
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Aceptado").Enviado);
    ASSERT_EQ(envios.size(), 2);
    // The listing is asked for order 501 and customer 7, the order's data and not the basket
    // number.
    EXPECT_EQ(listados, QStringList({"501|7"}));
    EXPECT_EQ(QFileInfo(envios[1].adjunto).fileName(), "Pedido_501.pdf");
    // The file has to be there while the mail is sent and gone afterwards, so the recorded flag
    // and the present state must differ.
    EXPECT_TRUE(envios[1].adjuntoExistia);
    EXPECT_FALSE(QFileInfo::exists(envios[1].adjunto));
    // One entry after two acceptances: the right is asked for just when there is a confirmation to
    // print.
    EXPECT_EQ(titulos, QStringList({TMDPedidos::TituloConfirmacion()}));
    // A rejection never carries it; without the right nothing is sent.
    ASSERT_TRUE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Rechazado").Enviado);
    EXPECT_EQ(envios[2].adjunto, "");
    // Without the right the acceptance is not sent at all, instead of going out without its
    // confirmation; the count of mails stays at 3.
    acceso = false;
    EXPECT_FALSE(respuesta->EnviarContestacionPedidoWebPorEMail(30, "Aceptado").Enviado);
    EXPECT_EQ(envios.size(), 3);
}

// Covers what the recorded sender cannot show: splitting the recipients, encoding the accented
// subject and packing the attachment, all read back from the message the server received.
TEST_P(RespuestaPedidoWebTest, CorreoLlegaAlServidorSMTP)
{
    TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
    TTempFolder certificados, buzon;
    ASSERT_TRUE(CrearCertificado(certificados.Path(), "servidor"));
    TServidorSMTP servidor;
    // The server must be running before the configuration is written, because its port is known
    // from then on.
    ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                 certificados.File("servidor.key"), "plano", "", ""));
    // The module's own sender, as a session without a replaced sender uses it.
    modulo->EnviarEMailPreparado = nullptr;
    // The port comes from the server just started, and the lambda given to respuesta in SetUp
    // picks up this new text at the next sending.
    configuracion = QString("ClienteSMTP=Indy\r\nServidorSMTP=127.0.0.1\r\nPuertoSSL=%1\r\nNivelSeguridad=\r\n"
                            "CuentaFromSMTP=ventas@empresa.test")
                        .arg(servidor.Puerto);
    // Without an order for basket 30 the mail would leave without an attachment and the checks at
    // the end would have nothing to read.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, NumeroRegistroWeb) VALUES (501, 7, 30)");
    const auto r = respuesta->EnviarContestacionPedidoWebPorEMail(30, "Aceptado");
    // On failure the reason given by the module and the server's own output are printed together,
    // to tell which side refused.
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo) << servidor.Salida().constData();
    const auto mensajes = servidor.Mensajes();
    // Four recipients still mean one message, with the addresses given to the server as separate
    // recipients.
    ASSERT_EQ(mensajes.size(), 1);
    const QJsonObject m = mensajes[0];
    QStringList destinatarios;
    for (const auto& d : m["destinatarios"].toArray())
        destinatarios << d.toString();
    // The list joined with semicolons has been split into four addresses, in the order in which
    // the module built it.
    EXPECT_EQ(destinatarios, QStringList({"cliente@x.test", "agente@x.test", "c1@x.test", "c2@x.test"}));
    EXPECT_EQ(m["cabeceras"].toObject()["Subject"].toString(),
              "Confirmación de su Pedido Web (Cesta) N.30 (Empresa Demo)");
    EXPECT_TRUE(m["cuerpo"].toString().contains("ha sido aceptado."));
    const QJsonArray adjuntos = m["adjuntos"].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()["nombre"].toString(), "Pedido_501.pdf");
    // This is the text written by the listing hook of SetUp, so the file arrived complete and was
    // read before its removal.
    EXPECT_EQ(adjuntos[0].toObject()["contenido"].toString(), "PDF Pedido 501");
}

// Creates the runs for the engines, since the TEST_P bodies do not run by themselves.
INSTANTIATE_FOR_ENGINES(RespuestaPedidoWebTest);
