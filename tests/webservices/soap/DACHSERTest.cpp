// DACHSER's expedition upload: arg0 empty unless a member is set, the three namespaces of its
// elements, the answer read, the typed fault and the plain one, the password hidden and a file
// of 20 MB on its way.
#include "SoapPrueba.h"
#include "webservices/soap/SerDACHSER.h"

#include <gtest/gtest.h>

namespace
{
namespace dc = SerDACHSER;
// The tests' values of the namespaces the carrier gives.
const char* const kNsServicio = "http://expediciones.dachser.prueba.test/";
const char* const kNsGeneral = "http://general.dachser.prueba.test";
const char* const kNsCreacion = "http://creacion.dachser.prueba.test";

// The keys are the slot names that the bindings ask the client for. A slot without a value throws
// when it is needed, so they must be in place before the first call.
std::shared_ptr<soap::TClienteSoap> ClienteDachser(const TServidorSoap& servidor)
{
    // The 20 MB file needs more than the usual time on a loaded machine.
    return ClienteFalso(servidor,
                        {{"SerDACHSER.servicio", kNsServicio},
                         {"SerDACHSER.general", kNsGeneral},
                         {"SerDACHSER.creacion", kNsCreacion},
                         {"SerDACHSER.excepciones", "http://excepciones.prueba.test"}},
                        20000);
}

// The answer mixes namespaces as the service's types do: "return" and its members are in one, the
// code and description inside resultadoOperacion in another. The code is inserted as it is, so it
// must be text that reads as a number.
std::string RespuestaDachser(const std::string& codigo)
{
    return SobreRespuesta(std::string("<s:cargarFicheroExpedicionesResponse xmlns:s=\"") + kNsServicio +
                          "\"><c:return xmlns:c=\"" + kNsCreacion + "\"><c:idPeticion>P-991</c:idPeticion>"
                          "<c:resultadoOperacion><g:codigoResultado xmlns:g=\"" + kNsGeneral + "\">" + codigo +
                          "</g:codigoResultado><g:descripcionResultado xmlns:g=\"" + kNsGeneral +
                          "\">Fichero recibido</g:descripcionResultado></c:resultadoOperacion></c:return>"
                          "</s:cargarFicheroExpedicionesResponse>");
}

// The content is taken as already encoded, with no base64 applied here. The password is a
// distinctive word, so a search of the logged envelope for it cannot match anything else by
// chance.
dc::DatosCargarFicheroExpedicionesVO Fichero(const QString& contenido)
{
    dc::DatosCargarFicheroExpedicionesVO f;
    f.usuario = QStringLiteral("cliente");
    f.password = QStringLiteral("Cl4veDachser");
    f.clienteEtiqueta = QStringLiteral("C-77");
    f.nombreFichero = QStringLiteral("ALB000123.csv");
    f.fichero = contenido;
    return f;
}
} // namespace

TEST(DACHSER, RegistroYDireccion)
{
    // Registration comes first because the lookup below finds only interfaces already registered.
    RegistrarBindingsSoap();
    const soap::TInterfazSoap& i = soap::TRegistroSoap::Instancia().Interfaz(
        QStringLiteral("SerDACHSER.CargarFicheroExpedicionesWSPortType"));
    EXPECT_EQ(i.Operaciones, QStringList{QStringLiteral("cargarFicheroExpediciones")});
    EXPECT_EQ(i.Codificacion, QStringLiteral("UTF-8"));
    EXPECT_EQ(i.Accion(0), QString());
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // None of the four namespaces has a built-in value: a client that was not given them throws
    // rather than write a wrong one.
    for (const char* slot : {"SerDACHSER.servicio", "SerDACHSER.general", "SerDACHSER.creacion", "SerDACHSER.excepciones"})
        EXPECT_THROW(cliente->Espacio(QLatin1String(slot)), soap::ESoapSerializacion) << slot;
    // With no address given and no default host the URL stays empty. Once the host is set, the
    // same call joins it to the service's own path.
    dc::GetCargarFicheroExpedicionesWSPortType(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    cliente->HostPorDefecto = QStringLiteral("https://dachser.prueba.test");
    dc::GetCargarFicheroExpedicionesWSPortType(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://dachser.prueba.test/AidaWebServicios/services/CargarFicheroExpedicionesWS"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("CargarFicheroExpedicionesWS"));
}

TEST(DACHSER, ArgumentosEnSusEspaciosYResultadoLeido)
{
    TServidorSoap servidor;
    servidor.Respuesta = RespuestaDachser("0");
    auto cliente = ClienteDachser(servidor);
    QByteArray visto;
    // The hook receives the envelope with its secrets masked, and each call overwrites the last,
    // so after the loop it holds the third request.
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = dc::GetCargarFicheroExpedicionesWSPortType(false, servidor.Url(), cliente);

    // Tells absent from zero: an unset idUsuario leaves arg0 with no children, while 0 is a value
    // and is written like 12.
    const struct {
        std::optional<qint32> idUsuario;
        const char* hijosArg0;
    } casos[] = {{std::nullopt, "0"}, {0, "1"}, {12, "1"}};
    for (const auto& c : casos) {
        dc::DatosOperacionVO arg0;
        arg0.idUsuario = c.idUsuario;
        const auto r = ifc.cargarFicheroExpediciones(arg0, Fichero(QStringLiteral("QUJD")));
        EXPECT_EQ(r.idPeticion, QStringLiteral("P-991"));
        ASSERT_TRUE(r.resultadoOperacion.has_value());
        EXPECT_EQ(r.resultadoOperacion->codigoResultado, 0);
        EXPECT_EQ(r.resultadoOperacion->descripcionResultado, QStringLiteral("Fichero recibido"));

        const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
        const std::string op = "/env:Envelope/env:Body/*[local-name()='cargarFicheroExpediciones' and namespace-uri()='" +
                               std::string(kNsServicio) + "']";
        // arg0 itself must be there even when nothing in it is set. Each argument is in the
        // namespace of its own type, not in that of the operation around it.
        EXPECT_EQ(Cuenta(cuerpo, op + "/*[local-name()='arg0' and namespace-uri()='" + kNsGeneral + "']"),
                  QStringLiteral("1"));
        EXPECT_EQ(Cuenta(cuerpo, op + "/*[local-name()='arg1' and namespace-uri()='" + kNsCreacion + "']"),
                  QStringLiteral("1"));
        EXPECT_EQ(Cuenta(cuerpo, op + "/*[local-name()='arg0']/*"), QLatin1String(c.hijosArg0));
        // Read only when set; otherwise the count above has already shown that there is no such
        // element.
        if (c.idUsuario)
            EXPECT_EQ(XPath(cuerpo, (op + "/*[local-name()='arg0']/*[local-name()='idUsuario']").c_str()),
                      QStringList{QString::number(*c.idUsuario)});
        EXPECT_EQ(XPath(cuerpo, (op + "/*[local-name()='arg1']/*[local-name()='fichero']").c_str()),
                  QStringList{QStringLiteral("QUJD")});
    }
    // The mask has a fixed length of eight, so it does not give away that of the password, which
    // has eleven characters.
    EXPECT_EQ(XPath(visto, "//*[local-name()='password']"), QStringList{QStringLiteral("********")});
    EXPECT_FALSE(visto.contains("Cl4veDachser"));
}

TEST(DACHSER, FalloTipadoYFalloSinTipo)
{
    TServidorSoap servidor;
    servidor.Estado = 500;
    auto ifc = dc::GetCargarFicheroExpedicionesWSPortType(false, servidor.Url(), ClienteDachser(servidor));
    // The detail's element is in the service's namespace but its timestamp in none, and it must be
    // read all the same.
    servidor.Respuesta = SobreFallo("Usuario no autorizado",
                                    std::string("<s:ServiceException xmlns:s=\"") + kNsServicio +
                                        "\"><timestamp>2026-03-02T10:15:00+01:00</timestamp></s:ServiceException>");
    try {
        ifc.cargarFicheroExpediciones({}, Fichero({}));
        FAIL() << "sin fallo";
    } catch (const soap::ESoapFault& f) {
        EXPECT_EQ(f.Cadena(), QStringLiteral("Usuario no autorizado"));
        // Stops the test on a null pointer, which the next line would dereference.
        ASSERT_NE(f.DetalleTipado<dc::ServiceException>(), nullptr);
        ASSERT_TRUE(f.DetalleTipado<dc::ServiceException>()->timestamp.has_value());
    }
    // The same status with a detail of no known type: it is still a SOAP fault with its text, the
    // typed detail is null, and the raw one remains available to the caller.
    servidor.Respuesta = SobreFallo("Error interno", "<otro>x</otro>");
    try {
        ifc.cargarFicheroExpediciones({}, Fichero({}));
        FAIL() << "sin fallo";
    } catch (const soap::ESoapFault& f) {
        EXPECT_EQ(f.Cadena(), QStringLiteral("Error interno"));
        EXPECT_EQ(f.DetalleTipado<dc::ServiceException>(), nullptr);
        EXPECT_TRUE(f.Detalle().contains("otro"));
    }
}

TEST(DACHSER, UnFicheroDe20MBViaja)
{
    TServidorSoap servidor;
    servidor.Respuesta = RespuestaDachser("0");
    auto ifc = dc::GetCargarFicheroExpedicionesWSPortType(false, servidor.Url(), ClienteDachser(servidor));
    // 15 MiB is 15,728,640 bytes, a multiple of 3, so base64 gives exactly four characters for
    // every three bytes, 20,971,520 in all, with no padding.
    const QByteArray csv(15 * 1024 * 1024, 'x');
    const QString base64 = QString::fromLatin1(csv.toBase64()); // 20 MB of text
    ASSERT_EQ(base64.size(), 20971520);
    EXPECT_EQ(ifc.cargarFicheroExpediciones({}, Fichero(base64)).idPeticion, QStringLiteral("P-991"));
    // The whole file arrived, unchanged, as the text of "fichero".
    const std::string& cuerpo = servidor.Ultima().Cuerpo;
    // The content is one byte repeated, so these 64 characters occur all through the file; the
    // first match is the one that marks its start.
    const size_t inicio = cuerpo.find(base64.left(64).toStdString());
    ASSERT_NE(inicio, std::string::npos);
    // "<" is not in the base64 alphabet, so the next one can only open the closing tag.
    const size_t fin = cuerpo.find('<', inicio);
    // Line breaks or other characters added on the way would change this length, even though
    // decoding might skip them.
    EXPECT_EQ(fin - inicio, size_t(base64.size()));
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(cuerpo.substr(inicio, fin - inicio))), csv);
}
