// Pay-by-link requests and status queries of the bank's virtual point of sale on both engines,
// against a scripted gateway: the request's exact bytes, its signature recomputed with the
// openssl command line over those bytes (with a throwaway key generated for the run, never a
// real merchant key), the answer codes, the status text, and that nothing is written unless
// the gateway accepted.
#include "PedidosFixture.h"

#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/EnlacesPagoPedido.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>

namespace
{
// Fixed clock for the run. With a link life of 7 days, 25 March gives the expiry of 1 April that
// the expected request contains.
const QDateTime kAhoraPago(QDate(2024, 3, 25), QTime(10, 30, 0));

// A file that cannot be opened reads as empty, so callers cannot tell it from an empty file.
QByteArray LeerArchivoPago(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the whole length was written. The file is closed when f goes out of scope, so
// openssl can read it as soon as this returns.
bool EscribirArchivoPago(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

// The gateway's signature computed by the openssl command line: the order number encrypted
// with 3DES-CBC (zero IV, zero padding) under the merchant key, then HMAC-SHA256 of the exact
// bytes with that key, in Base64.
QString FirmaOpenSSLPago(const QByteArray& Datos, const QString& Pedido, const QString& ClaveBase64,
                     const TTempFolder& Carpeta)
{
    QByteArray pedido = Pedido.toUtf8();
    // 3DES works on blocks of 8 bytes and -nopad adds nothing, so the zeros are added here: "1234"
    // gets four, and a number of 8 bytes gets none. The outer modulo prevents a whole extra block.
    pedido.append(QByteArray((8 - pedido.size() % 8) % 8, '\0'));
    const QString claro = Carpeta.File("pedido.bin"), cifrado = Carpeta.File("clave.bin");
    const QString datos = Carpeta.File("datos.bin"), mac = Carpeta.File("mac.bin");
    if (!EscribirArchivoPago(claro, pedido) || !EscribirArchivoPago(datos, Datos))
        return {};
    // The -K option takes hexadecimal, while the configuration holds the key in Base64.
    const QString clave = QString::fromLatin1(QByteArray::fromBase64(ClaveBase64.toLatin1()).toHex());
    if (EjecutarHerramienta("openssl", {"enc", "-des-ede3-cbc", "-K", clave, "-iv", "0000000000000000", "-nopad",
                                        "-in", claro, "-out", cifrado})
            .Codigo != 0)
        return {};
    // The encrypted order number becomes the HMAC key, so the signature depends on the order as
    // well as on the data. It is binary, hence hexkey below: "1234" gives one block, or 16
    // hexadecimal digits.
    const QString operacion = QString::fromLatin1(LeerArchivoPago(cifrado).toHex());
    if (EjecutarHerramienta("openssl", {"dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + operacion,
                                        "-binary", "-out", mac, datos})
            .Codigo != 0)
        return {};
    // mac holds the raw 32 bytes because of -binary, so the Base64 covers the digest itself and
    // not its hexadecimal text.
    return QString::fromLatin1(LeerArchivoPago(mac).toBase64());
}

// The text between two marks, both included.
QByteArray EntreMarcasPago(const QByteArray& Texto, const QByteArray& Desde, const QByteArray& Hasta)
{
    const qsizetype i = Texto.indexOf(Desde), j = Texto.indexOf(Hasta);
    // A missing end mark gives j = -1, which is below i, so the same test covers it and an end
    // mark that comes before the start.
    return i < 0 || j < i ? QByteArray() : Texto.mid(i, j + Hasta.size() - i);
}
} // namespace

// Runs the payment link code against a scripted gateway. SetUp generates a key, stores it in the
// encrypted configuration and replaces the clock and both service hooks. The hooks record each
// address and request, then answer with codigo or respuestaConsulta, which a test may change
// between calls. Expected signatures are computed from the same clave, so the key, the stored
// configuration and FirmaOpenSSLPago must stay in step. The hooks are shared by all instances and
// capture this fixture, so TearDown has to clear them.
class EnlacesPagoPedidoTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TV_REQUIERE(ProgramasQueFaltan({"openssl"}).isEmpty(), "openssl is not installed");
        // 24 bytes make the three 8-byte keys of 3DES. The output ends in a line break, which is
        // trimmed before the key goes into the configuration.
        const TResultadoHerramienta r = EjecutarHerramienta("openssl", {"rand", "-base64", "24"});
        ASSERT_EQ(r.Codigo, 0);
        clave = QString::fromLatin1(r.Salida.trimmed());
        // Saved before it is replaced; TearDown puts it back.
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
        // The answer texts include codes of three and four digits, and leave out others such as
        // 102 and 150 so that the tests can ask for an unlisted one.
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, CfgTPVVirtual, ErroresTPVVirtual) VALUES (1, ?, ?)",
                 {Configuracion("7"),
                  QString("099=Operación autorizada\r\n101=Tarjeta caducada\r\n0190=Denegada")});
        // Two addresses in one field: the request is expected to carry only the first, a@x.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, DirecCorreoElectronico, Instrucciones) "
                 "VALUES (1, 'Cliente Uno', 'a@x;b@y', '')");
        // Payment method 5 matches CodigoFPago in the configuration, which is what makes this an
        // order paid through the virtual terminal.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoFPago) VALUES (1234, 1, 5)");
        enlaces = std::make_unique<TEnlacesPagoPedido>(sesion->Database, *facturacion);
        // Hoy and Ahora are separate hooks, and both must be fixed: the expiry date and the stored
        // request moment are compared exactly.
        enlaces->Hoy = [] { return kAhoraPago.date(); };
        enlaces->Ahora = [] { return kAhoraPago; };
        // Returning true says that the gateway answered, not that it accepted; the verdict is the
        // CODIGO in the answer. codigo is read at each call, so a test can change it without
        // replacing the hook.
        TEnlacesPagoPedido::Servicio().trataPeticion = [this](const QString& url, const QString& dato, QString& resp,
                                                              QString&) {
            direcciones << url;
            peticiones << dato.toUtf8();
            resp = "<RETORNOXML><CODIGO>" + codigo + "</CODIGO><OPERACION/></RETORNOXML>";
            return true;
        };
        TEnlacesPagoPedido::Servicio().consultaOperaciones = [this](const QString& url, const QString& dato,
                                                                    QString& resp, QString&) {
            direcciones << url;
            peticiones << dato.toUtf8();
            resp = respuestaConsulta;
            return true;
        };
    }
    void TearDown() override
    {
        // Emptied first, since the hooks point into this object and would outlive it.
        TEnlacesPagoPedido::Servicio() = {};
        // enlaces was built on the session's database and on facturacion, so it goes before the
        // base TearDown.
        enlaces.reset();
        // Still null if SetUp returned before saving the folder, in which case there is nothing to
        // restore.
        if (!carpetaAnterior.isNull())
            ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        PedidosTest::TearDown();
    }
    // caducidad is text, not a number, so that a test can store a link life that is not valid,
    // such as "7,5".
    QString Configuracion(const QString& caducidad)
    {
        // Stored as the parameters window stores it: the key encrypted.
        QString protegido;
        EXPECT_TRUE(ClavesTPVVirtual::MemoProtegido(
            "URLServicioWeb=https://pasarela.test/sis/services/SerClsWSEntrada\r\n"
            "URLServicioWebConsultas=https://pasarela.test/apl02/services/SerClsWSConsulta\r\n"
            "ClaveSHA256=" + clave + "\r\nCodigoComercio=999008881\r\nMoneda=978\r\n"
            "Terminal=1\r\nTipoTransaccion=F\r\nCaducidadEnlace=" + caducidad + "\r\nCodigoFPago=5",
            protegido));
        return protegido;
    }
    // The order's request moment; empty while it has none (null or the empty date).
    QString FechaSolicitud()
    {
        // NULL is asked of the database itself, so the answer does not depend on how a null date
        // arrives as a QVariant on either engine.
        if (Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 1234 AND FechaSolicitudTPVVirtual IS NULL").toInt())
            return {};
        const QDateTime fecha = Leer("SELECT FechaSolicitudTPVVirtual FROM PEDIDO WHERE NumeroRegistro = 1234").toDateTime();
        return fecha.date() <= QDate(1899, 12, 30) ? QString() : fecha.toString("yyyy-MM-dd hh:mm:ss");
    }

    // The openssl working files go in carpeta and the program's own temporary files in temporal,
    // so neither can overwrite the other.
    TTempFolder carpeta, temporal;
    QString carpetaAnterior;
    QString clave, codigo = "0", respuestaConsulta;
    QStringList direcciones;
    QList<QByteArray> peticiones;
    std::unique_ptr<TEnlacesPagoPedido> enlaces;
};

TEST_P(EnlacesPagoPedidoTest, SolicitudExactaYFirmaComoOpenSSL)
{
    EXPECT_TRUE(enlaces->EsPedidoTPVVirtual(1234));
    EXPECT_EQ(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("123,45")), "");
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(direcciones, QStringList({"https://pasarela.test/sis/services/SerClsWSEntrada"}));
    // The amount travels in cents, so 123,45 is 12345, and the link lasts until the end of its
    // last day.
    const QByteArray datos =
        "<DATOSENTRADA><DS_MERCHANT_AMOUNT>12345</DS_MERCHANT_AMOUNT><DS_MERCHANT_ORDER>1234</DS_MERCHANT_ORDER>"
        "<DS_MERCHANT_MERCHANTCODE>999008881</DS_MERCHANT_MERCHANTCODE><DS_MERCHANT_CURRENCY>978</DS_MERCHANT_CURRENCY>"
        "<DS_MERCHANT_TERMINAL>1</DS_MERCHANT_TERMINAL><DS_MERCHANT_CUSTOMER_MAIL>a@x</DS_MERCHANT_CUSTOMER_MAIL>"
        "<DS_MERCHANT_TRANSACTIONTYPE>F</DS_MERCHANT_TRANSACTIONTYPE>"
        "<DS_MERCHANT_P2F_EXPIRYDATE>2024-04-01-23.59.59.000</DS_MERCHANT_P2F_EXPIRYDATE></DATOSENTRADA>";
    // The signature covers the DATOSENTRADA element with its tags, not the REQUEST around it.
    const QString firma = FirmaOpenSSLPago(datos, "1234", clave, carpeta);
    // An openssl failure gives an empty signature; stopping here keeps it from looking like a
    // wrong request.
    ASSERT_FALSE(firma.isEmpty());
    EXPECT_EQ(QString::fromUtf8(peticiones[0]),
              QString::fromUtf8("<REQUEST>" + datos + "<DS_SIGNATURE>" + firma.toLatin1() +
                                "</DS_SIGNATURE><DS_SIGNATUREVERSION>HMAC_SHA256_V1</DS_SIGNATUREVERSION></REQUEST>"));
    // Accepted: the request's moment is kept, so it is not asked for twice.
    EXPECT_EQ(FechaSolicitud(), "2024-03-25 10:30:00");
    EXPECT_TRUE(enlaces->UltimaSolicitudRechazada.isEmpty());
}

TEST_P(EnlacesPagoPedidoTest, ImporteEnCentimosEnteros)
{
    // The comma is the decimal mark and the dot groups thousands. Half a cent rounds up: 0,285 is
    // 28.5 cents and becomes 29.
    for (const auto& [texto, centimos] : std::initializer_list<std::pair<const char*, qint64>>{
             {"123,45", 12345}, {"0,29", 29}, {"0,285", 29}, {"1.234,5", 123450}, {"0", 0}})
        EXPECT_EQ(TEnlacesPagoPedido::Centimos(TImporte::DeTexto(texto)), centimos) << texto;
}

TEST_P(EnlacesPagoPedidoTest, CorreoConCaracteresDeXMLNoCambiaLaPeticion)
{
    // The address in Instrucciones takes precedence over the customer's mail field, and again only
    // the part before the semicolon is used. The text closes its own element and opens a second
    // amount, so unescaped it would change what is being charged.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1",
             {QString("EMailEnvioPedido=x&y<z>@correo.test</DS_MERCHANT_CUSTOMER_MAIL><DS_MERCHANT_AMOUNT>1;otro@x")});
    EXPECT_EQ(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("10")), "");
    ASSERT_EQ(peticiones.size(), 1);
    const QByteArray peticion = peticiones[0];
    // One element per value: the address stays text of its own element.
    xmlDocPtr doc = xmlReadMemory(peticion.constData(), int(peticion.size()), nullptr, nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    int hijos = 0;
    // The first child of REQUEST is DATOSENTRADA, and the loop counts its elements. An amount
    // taken from the address would make nine instead of eight.
    for (xmlNodePtr n = xmlDocGetRootElement(doc)->children->children; n; n = n->next)
        hijos += n->type == XML_ELEMENT_NODE;
    xmlFreeDoc(doc);
    EXPECT_EQ(hijos, 8);
    EXPECT_TRUE(peticion.contains("x&amp;y&lt;z&gt;@correo.test&lt;/DS_MERCHANT_CUSTOMER_MAIL&gt;")) << peticion.constData();
    // The signature covers the escaped bytes that travel.
    const QByteArray datos = EntreMarcasPago(peticion, "<DATOSENTRADA>", "</DATOSENTRADA>");
    // The data is cut out of the request as sent, so signing the address before escaping it would
    // fail here.
    EXPECT_TRUE(peticion.contains("<DS_SIGNATURE>" + FirmaOpenSSLPago(datos, "1234", clave, carpeta).toLatin1() + "<"));
    if (ProgramasQueFaltan({"xmllint"}).isEmpty()) {
        const QString archivo = carpeta.File("peticion.xml");
        ASSERT_TRUE(EscribirArchivoPago(archivo, peticion));
        EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", archivo}).Codigo, 0);
    }
}

TEST_P(EnlacesPagoPedidoTest, CodigosDeRespuesta)
{
    struct Caso {
        const char* codigo;
        const char* resultado;
        bool escrito;
    };
    // 0 and 100 are accepted and return an empty text. The other codes are refused and return the
    // code with its text, which is empty for the unlisted 150.
    for (const Caso& c : {Caso{"0", "", true}, Caso{"100", "", true}, Caso{"101", "101: Tarjeta caducada", false},
                          Caso{"SIS0051", "SIS0051: Operación autorizada", false}, Caso{"150", "150: ", false}}) {
        // Cleared for each case; otherwise the moment written by an accepted case would still be
        // there for the refused ones.
        Ejecutar("UPDATE PEDIDO SET FechaSolicitudTPVVirtual = NULL");
        codigo = c.codigo;
        EXPECT_EQ(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("5")),
                  QString::fromUtf8(c.resultado))
            << c.codigo;
        EXPECT_EQ(FechaSolicitud().isEmpty(), !c.escrito) << c.codigo;
        // A refused request is kept for the diagnosis, in the user's own folder only.
        const QString guardada = enlaces->UltimaSolicitudRechazada;
        EXPECT_EQ(guardada.isEmpty(), c.escrito) << c.codigo;
        if (!guardada.isEmpty()) {
            // The saved file must hold exactly the bytes sent, signature included.
            EXPECT_EQ(LeerArchivoPago(guardada), peticiones.last()) << c.codigo;
            EXPECT_EQ(QFileInfo(guardada).fileName(), "TpvVirtual.xml");
            // Neither the group nor other users may read the file, because it holds the customer's
            // address and the signed request.
            EXPECT_EQ(QFileInfo(guardada).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions())
                << c.codigo;
        }
    }
}

TEST_P(EnlacesPagoPedidoTest, FallosNoEscribenNada)
{
    // An answer with entities is not read (no DTD, no entity expansion): no code, nothing written.
    codigo = "0";
    // This hook and the next replace the recording one, so peticiones stays empty to the end of
    // the test.
    TEnlacesPagoPedido::Servicio().trataPeticion = [](const QString&, const QString&, QString& resp, QString&) {
        resp = "<!DOCTYPE r [<!ENTITY c \"0\">]><RETORNOXML><CODIGO>&c;</CODIGO></RETORNOXML>";
        return true;
    };
    EXPECT_TRUE(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("5")).startsWith("Error: "));
    // Returning false means no answer arrived; the hook's own error text is passed on after
    // "Error: ".
    TEnlacesPagoPedido::Servicio().trataPeticion = [](const QString&, const QString&, QString&, QString& error) {
        error = "Tiempo de espera agotado";
        return false;
    };
    EXPECT_EQ(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("5")),
              "Error: Tiempo de espera agotado");
    // Hooks unset: both operations answer an error and write nothing.
    TEnlacesPagoPedido::Servicio() = {};
    EXPECT_TRUE(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("5")).startsWith("Error:"));
    EXPECT_TRUE(enlaces->ConsultaSituacionPagoDePedidoTPVVirtual(1234).startsWith("Error:"));
    EXPECT_EQ(FechaSolicitud(), "");
    // A link life that is not a whole number, and a customer without address.
    Ejecutar("UPDATE PARAPEDI SET CfgTPVVirtual = ?", {Configuracion("7,5")});
    EXPECT_TRUE(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("5")).startsWith("Error: "));
    // The link life is still "7,5" here, yet the missing address is what gets reported. That
    // message has no "Error: " in front.
    Ejecutar("UPDATE CLIENTE SET DirecCorreoElectronico = ''");
    EXPECT_EQ(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("5")),
              "No hay Direccion de Correo Electrónico rellenado para este cliente.");
    EXPECT_EQ(FechaSolicitud(), "");
    EXPECT_TRUE(peticiones.isEmpty());
}

TEST_P(EnlacesPagoPedidoTest, ConsultaDeSituacion)
{
    // The first answer has all the known fields and an extra one, Ds_Otro, that must not be shown.
    // The second lacks date, hour, amount and type, and its state X has no text.
    respuestaConsulta =
        "<Messages><Version Ds_Version=\"0.0\"><Message>"
        "<Response><Ds_Order>1234</Ds_Order><Ds_Date>2024-03-05</Ds_Date><Ds_Hour>10:15</Ds_Hour>"
        "<Ds_Amount>12345</Ds_Amount><Ds_Response>0000</Ds_Response><Ds_SecurePayment>1</Ds_SecurePayment>"
        "<Ds_TransactionType>F</Ds_TransactionType><Ds_State>F</Ds_State><Ds_Otro>z</Ds_Otro></Response>"
        "<Response><Ds_Order>1234</Ds_Order><Ds_Response>0190</Ds_Response><Ds_SecurePayment>0</Ds_SecurePayment>"
        "<Ds_State>X</Ds_State></Response></Message></Version></Messages>";
    // Absent fields leave no line, and the second answer has no Estado line either. Dates are
    // turned to day first, cents become 123,45, and a line of dashes closes each answer.
    EXPECT_EQ(enlaces->ConsultaSituacionPagoDePedidoTPVVirtual(1234),
              QString("Numero Pedido=1234\r\nFecha=05/03/2024\r\nHora=10:15\r\nImporte=123,45\r\n"
                      "Código Respuesta=0000\r\nTexto Respuesta=Operación autorizada\r\nPago Seguro=SI\r\n"
                      "Tipo Operación=F\r\nEstado=Finalizado\r\n--------\r\n"
                      "Numero Pedido=1234\r\nCódigo Respuesta=0190\r\nTexto Respuesta=Denegada\r\nPago Seguro=NO\r\n"
                      "--------\r\n"));
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(direcciones, QStringList({"https://pasarela.test/apl02/services/SerClsWSConsulta"}));
    // Here the signed part is the whole Version element, attribute included, again with the key
    // derived from the order number.
    const QByteArray version = "<Version Ds_Version=\"0.0\"><Message><Monitor><Ds_MerchantCode>999008881"
                               "</Ds_MerchantCode><Ds_Terminal>1</Ds_Terminal><Ds_Order>1234</Ds_Order></Monitor>"
                               "</Message></Version>";
    EXPECT_EQ(QString::fromUtf8(peticiones[0]),
              QString::fromUtf8("<Messages>" + version + "<Signature>" +
                                FirmaOpenSSLPago(version, "1234", clave, carpeta).toLatin1() +
                                "</Signature><SignatureVersion>HMAC_SHA256_V1</SignatureVersion></Messages>"));
    // An error answer: its code with the answer text; nothing is written.
    respuestaConsulta = "<Messages><Version Ds_Version=\"0.0\"><Message><ErrorMsg><Ds_ErrorCode>SIS0051"
                        "</Ds_ErrorCode></ErrorMsg></Message></Version></Messages>";
    EXPECT_EQ(enlaces->ConsultaSituacionPagoDePedidoTPVVirtual(1234), "Error: SIS0051: Operación autorizada");
    EXPECT_EQ(FechaSolicitud(), "");
}

// An amount in cents past what an amount holds (it overflowed the conversion to millionths) is
// shown as the gateway wrote it; the largest one that fits still converts.
TEST_P(EnlacesPagoPedidoTest, ImporteDeConsultaFueraDeRango)
{
    // One cent is 10000 millionths, so 922337203685477 cents make 9223372036854770000, just under
    // the signed 64-bit limit of 9223372036854775807. One cent more passes it, and the negative
    // case does the same on the other side.
    for (const auto& [centimos, importe] : std::initializer_list<std::pair<const char*, const char*>>{
             {"9223372036854775807", "9223372036854775807"},
             {"-922337203685478", "-922337203685478"},
             {"922337203685477", "9223372036854,77"}}) {
        const QString texto = enlaces->FormatearTextoConsultaTPVVirtual(
            QString("<Messages><Response><Ds_Amount>%1</Ds_Amount></Response></Messages>").arg(centimos));
        EXPECT_EQ(texto, QString("Importe=%1\r\n--------\r\n").arg(importe)) << centimos;
    }
}

TEST_P(EnlacesPagoPedidoTest, TextosDeRespuesta)
{
    // IncluirCodigo puts the code in front even when there is no text, as 102 shows. 50 is not
    // listed itself and gets the text stored under 099.
    for (const auto& [codigo, opciones, texto] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"101", "", "Tarjeta caducada"},
             {"101", "IncluirCodigo", "101: Tarjeta caducada"},
             {"102", "IncluirCodigo", "102: "},
             {"SIS0051", "IncluirCodigo", "SIS0051: Operación autorizada"},
             {"0190", "", "Denegada"},
             {"50", "", "Operación autorizada"}})
        EXPECT_EQ(enlaces->GetTextoErroresTPVVirtual(codigo, opciones), QString::fromUtf8(texto)) << codigo;
    // Order 1 was never inserted, so an unknown order counts as not payable this way.
    EXPECT_FALSE(enlaces->EsPedidoTPVVirtual(1));
    // Any method other than the configured 5 takes the order out of the virtual terminal.
    Ejecutar("UPDATE PEDIDO SET CodigoFPago = 6");
    EXPECT_FALSE(enlaces->EsPedidoTPVVirtual(1234));
}

INSTANTIATE_FOR_ENGINES(EnlacesPagoPedidoTest);
