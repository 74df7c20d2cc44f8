// The WS-Security header: the token's own writing step, a fresh token per call, and the
// header checked against the OASIS schemas (xmllint) and against python3-zeep's token; the
// scalars' texts checked against XML Schema's types.
#include "EsquemasPrueba.h"
#include "SoapPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"
#include "webservices/soap/SWEBSecurityToken.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace SWEBSecurity;

namespace
{
// The zone is one hour ahead of UTC, so 10:11:12.345 here is 09:11:12.345 in UTC. The tests expect
// 2026-12-29T09:11:12Z, which pins both the conversion to UTC and the dropping of the
// milliseconds.
const QDateTime kAhora(QDate(2026, 12, 29), QTime(10, 11, 12, 345), QTimeZone(3600));

// An envelope with the header in its Header and an empty body.
QByteArray SobreConCabecera(const soap::TCabecera& cabecera)
{
    RegistrarBindingsPrueba();
    soap::TClienteSoap cliente;
    // The writer asks cliente for each namespace through this lambda, which holds cliente by
    // reference, so cliente has to be declared first and stay alive while e is in use.
    soap::TEscritor e([&](const QString& s) { return cliente.Espacio(s); }, false);
    e.AbrirCabecera();
    cabecera.EscribirCabecera(e);
    e.AbrirCuerpo();
    return e.Documento();
}

Security ConToken(UsernameToken token)
{
    // The token is taken by value and moved in, so a caller keeps its own copy and can change it
    // and wrap it again, as the first test does after clearing the Id.
    Security s;
    s.MustUnderstand = true;
    s.UsernameToken = std::move(token);
    return s;
}

const char* const kToken = "/env:Envelope/env:Header/wsse:Security/wsse:UsernameToken";

// Returns a std::string by value: the c_str() that callers take from it is valid only until the
// end of the statement that makes the call.
std::string En(const char* ruta)
{
    return std::string(kToken) + ruta;
}

} // namespace

TEST(WSSecurity, ElTokenDeclaraWsuYSuIdSoloConId)
{
    UsernameToken t = NuevoUsernameToken(QStringLiteral("usuario"), QStringLiteral("clave"), kAhora);
    t.Id = QStringLiteral("SmjdfqosQdmay-0");
    const QByteArray con = SobreConCabecera(ConToken(t));
    EXPECT_EQ(XPath(con, En("/@wsu:Id").c_str()), QStringList{QStringLiteral("SmjdfqosQdmay-0")});
    EXPECT_EQ(XPath(con, En("/namespace::wsu").c_str()), QStringList{QString::fromLatin1(kNsUtility)});
    EXPECT_EQ(XPath(con, "/env:Envelope/env:Header/wsse:Security/@env:mustUnderstand"),
              QStringList{QStringLiteral("1")});
    // Comparing the list of child texts also pins the order of the children: user name, password,
    // nonce, creation time. The nonce is random, so its expected text is read from the token
    // itself.
    EXPECT_EQ(XPath(con, En("/*").c_str()),
              (QStringList{QStringLiteral("usuario"), QStringLiteral("clave"), t.Nonce->Text,
                           QStringLiteral("2026-12-29T09:11:12Z")}));
    // local-name() ignores the namespace, so this proves only the name of the fourth child; the
    // count on the next line proves that it belongs to wsu.
    EXPECT_EQ(XPath(con, ("local-name(" + En("/*[4]") + ")").c_str()), QStringList{QStringLiteral("Created")});
    EXPECT_EQ(Cuenta(con, En("/wsu:Created")), QStringLiteral("1"));
    EXPECT_EQ(XPath(con, En("/wsse:Password/@Type").c_str()), QStringList{kPasswordText});
    EXPECT_EQ(XPath(con, En("/wsse:Nonce/@EncodingType").c_str()), QStringList{kBase64Binary});

    t.Id.clear();
    const QByteArray sin = SobreConCabecera(ConToken(t));
    EXPECT_EQ(Cuenta(sin, En("/@*")), QStringLiteral("0"));
    // No declaration of its own on the token: what it has in scope comes from the envelope.
    EXPECT_EQ(Cuenta(sin, En("/namespace::*[not(. = ../../namespace::*)]")), QStringLiteral("0"));
    // A search of the raw bytes covers the whole envelope, not just the token, so the prefix may
    // not be declared on an ancestor or a child either.
    EXPECT_FALSE(sin.contains("xmlns:wsu"));
}

TEST(WSSecurity, SinTipoNiCodificacionNoHayAtributos)
{
    UsernameToken t;
    // emplace() engages each optional with a default value, so the element is present but has no
    // text, type or encoding. Created is left as constructed and must not add a fourth empty
    // element to the count of 3 below.
    t.Username.emplace();
    t.Password.emplace();
    t.Nonce.emplace();
    const QByteArray xml = SobreConCabecera(ConToken(t));
    EXPECT_EQ(Cuenta(xml, En("/wsse:Password/@*")), QStringLiteral("0"));
    EXPECT_EQ(Cuenta(xml, En("/wsse:Nonce/@*")), QStringLiteral("0"));
    // Empty values are sent as empty elements.
    EXPECT_EQ(Cuenta(xml, En("/*[not(node())]")), QStringLiteral("3"));
}

TEST(WSSecurity, CadaLlamadaUnNonceNuevoYLaHoraDelReloj)
{
    const UsernameToken a = NuevoUsernameToken(QStringLiteral("u"), QStringLiteral("c"));
    const UsernameToken b = NuevoUsernameToken(QStringLiteral("u"), QStringLiteral("c"));
    // User and password are the same in both calls, so only the nonce can tell the tokens apart.
    // It is 16 bytes once decoded, which makes an accidental match negligible.
    EXPECT_NE(a.Nonce->Text, b.Nonce->Text);
    EXPECT_EQ(QByteArray::fromBase64(a.Nonce->Text.toLatin1()).size(), 16);
    EXPECT_TRUE(a.Created.Texto().endsWith(QLatin1Char('Z')));
    // One second of slack, because the clock runs on between the creation of the token and this
    // comparison.
    EXPECT_LE(std::abs(a.Created.AQDateTime().secsTo(QDateTime::currentDateTimeUtc())), 1);
    EXPECT_EQ(NuevoUsernameToken(QStringLiteral("u"), QStringLiteral("c"), kAhora).Created.Texto(),
              QStringLiteral("2026-12-29T09:11:12Z"));
}

TEST(WSSecurity, ElSobreCumpleLosEsquemasDeOasis)
{
    // Without xmllint the test is reported as skipped, not failed; GTEST_SKIP also leaves the
    // function, so nothing below runs.
    if (const QString faltan = ProgramasQueFaltan({"xmllint"}); !faltan.isEmpty())
        GTEST_SKIP() << faltan.toStdString();
    UsernameToken t = NuevoUsernameToken(QStringLiteral("usuario"), QStringLiteral("clave"), kAhora);
    t.Id = QStringLiteral("SmjdfqosQdmay-0");
    const auto bien = ValidarConEsquema(SobreConCabecera(ConToken(t)), QStringLiteral("sobre-wss.xsd"));
    EXPECT_EQ(bien.Codigo, 0) << bien.Salida.constData();
    // The check bites: a token whose user name is not a text element is refused.
    QByteArray malo = SobreConCabecera(ConToken(t));
    // The pattern starts inside the opening tag, so it matches whatever the prefix is. The result
    // is still well-formed XML, which leaves the schema as the reason for the refusal.
    malo.replace("Username>usuario<", "Username><x/><");
    EXPECT_NE(ValidarConEsquema(malo, QStringLiteral("sobre-wss.xsd")).Codigo, 0);
}

TEST(WSSecurity, IgualQueElTokenDeZeep)
{
    // The password holds a space and the characters < and >, so the comparison also covers the
    // escaping of text.
    UsernameToken t = NuevoUsernameToken(QStringLiteral("dhl-usuario"), QStringLiteral("cl@ve <1>"), kAhora);
    // Sixteen printable characters, so the same nonce can go raw on the script's command line and
    // in base64 in the token. It replaces the random one that NuevoUsernameToken has just set.
    const QByteArray nonce = QByteArrayLiteral("0123456789abcdef");
    t.Nonce->Text = QString::fromLatin1(nonce.toBase64());
    t.Id = QStringLiteral("SmjdfqosQdmay-0");
    TTempFolder carpeta;
    QFile f(carpeta.File(QStringLiteral("sobre.xml")));
    f.open(QIODevice::WriteOnly);
    f.write(SobreConCabecera(ConToken(t)));
    // Closed before the script starts, so that buffered bytes are on disk when it reads the file.
    f.close();
    const auto r = EjecutarHerramienta(
        kPython,
        {kCarpetaSoapPrueba + QStringLiteral("comparar_zeep.py"), QStringLiteral("dhl-usuario"),
         QStringLiteral("cl@ve <1>"), QString::fromLatin1(nonce), t.Created.Texto(), f.fileName()});
    EXPECT_EQ(r.Codigo, 0) << r.Salida.constData();
}

TEST(WSSecurity, LasFormasDeLosEscalaresSonLasDeXmlSchema)
{
    if (const QString faltan = ProgramasQueFaltan({"xmllint"}); !faltan.isEmpty())
        GTEST_SKIP() << faltan.toStdString();
    soap::TEscritor e([](const QString&) { return QString(); }, false);
    e.AbrirCuerpo();
    const QString ns = QStringLiteral("urn:tarvelo:prueba:escalares");
    e.Abrir(ns, QStringLiteral("Escalares"));
    auto escribir = [&](const char* nombre, const QString& texto) {
        e.ElementoTexto(ns, QString::fromLatin1(nombre), texto);
    };
    // Three kinds of instant: UTC with whole seconds, an offset of -04:30 (-16200 seconds) with 6
    // milliseconds, and an offset of +01:00 with 345.
    for (const QDateTime& d : {QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()),
                               QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), QTimeZone(-4 * 3600 - 1800)),
                               kAhora})
        escribir("fechaHora", soap::TextoSoap(soap::TFechaHora(d)));
    escribir("fecha", soap::TextoSoap(soap::TFecha(QDate(2024, 2, 29))));
    // An XML Schema decimal admits no exponent, thousands separator or decimal comma, so 1e-7 and
    // 1e20 have to be written out in digits.
    for (const soap::TDecimal& d : {soap::TDecimal(TImporte::DeTexto(QStringLiteral("-1.234,56"))),
                                    soap::TDecimal::DeNumero(1e-7), soap::TDecimal::DeNumero(1e20),
                                    soap::TDecimal::DeNumero(qint64(0))})
        escribir("decimal", soap::TextoSoap(d));
    escribir("logico", soap::TextoSoap(true));
    escribir("logico", soap::TextoSoap(false));
    // The length is given because the data begins with a zero byte: 3 bytes, a space and 7 letters
    // make 11. Without it the constructor would stop at that first byte and yield an empty array.
    escribir("binario", soap::TextoSoap(QByteArray("\x00\xff\x10 binario", 11)));
    escribir("binario", soap::TextoSoap(QByteArray()));
    // The extremes matter here: 5e-324 is the smallest positive double, and XML Schema spells
    // infinity INF.
    for (double d : {0.1, -1e300, 5e-324, std::numeric_limits<double>::infinity()})
        escribir("doble", soap::TextoSoap(d));
    escribir("largo", soap::TextoSoap(std::numeric_limits<qint64>::min()));
    e.Cerrar();
    const soap::TDocumentoXml doc = soap::TDocumentoXml::Leer(e.Documento(), 0);
    // The envelope is parsed back and only the Escalares element is validated, as a document of
    // its own.
    const QByteArray escalares = doc.Raiz().Hijo("Body").Hijo("Escalares").Xml();
    const auto r = ValidarConEsquema(escalares, QStringLiteral("escalares.xsd"));
    EXPECT_EQ(r.Codigo, 0) << r.Salida.constData() << escalares.constData();
}
