// MRW's shipment binding: the actions on the namespace the carrier client gives, the shapes of
// its wrappers and records, the decoding of its results, and calls with the AuthInfo header to a
// loopback TLS fake of the service.
#include "MRWPrueba.h"
#include "SoapPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <type_traits>

// The generated round trip fills every member of a record; its filling serves here too.
namespace IdaVueltaSerMRW
{
// Declared here and defined with the generated test, which must be linked in. They have to stay
// outside the unnamed namespace, or they would name different functions. The record's type picks
// the overload, so RellenosMrw works only with the records listed here.
void Rellenar(::SerMRW::TransmitirEnvioRequest& r);
void Rellenar(::SerMRW::TransmitirEnvioECRequest& r);
void Rellenar(::SerMRW::TransmitirEnvioResponse2& r);
void Rellenar(::SerMRW::TransmitirEnvioECResponse2& r);
void Rellenar(::SerMRW::TransmEnvioResponse2& r);
void Rellenar(::SerMRW::TransEnvioECResponse& r);
void Rellenar(::SerMRW::EtiquetaEnvioResponse& r);
void Rellenar(::SerMRW::CancelarEnvioResponse2& r);
void Rellenar(::SerMRW::PointsResponse& r);
} // namespace IdaVueltaSerMRW

namespace
{
// The names of the record's children, in order, as written.
template <class T> QStringList RellenosMrw()
{
    // Filling comes first because an unset optional writes no element; with each one set, the
    // names show the record's whole layout and its order.
    T r;
    IdaVueltaSerMRW::Rellenar(r);
    return NombresHijos(r);
}

// Builds a wrapper holding one result element. The default namespace on the wrapper also covers
// the result and its content, so callers write plain element names. The content is inserted as it
// is, unescaped, and must be well-formed XML.
std::string RespuestaMrw(const std::string& envoltorio, const std::string& resultado,
                         const std::string& contenido)
{
    return "<" + envoltorio + " xmlns=\"" + kNsMrw + "\"><" + resultado + ">" + contenido + "</" +
           resultado + "></" + envoltorio + ">";
}
} // namespace

TEST(MRW, AccionesConElNombreDelEnvoltorioSobreElEspacioDelCliente)
{
    RegistrarBindingsSoap();
    // The registry has to be filled by the line above before the interface can be looked up by
    // name.
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerMRW.MRWEnvioSoap"));
    // The order is part of the check: an operation's position here is the number that Accion takes
    // below.
    const QStringList operaciones = {"TransmitirEnvio",
                                     "TransmitirEnvioEC",
                                     "TransmEnvio",
                                     "TransmEnvioEC",
                                     "EtiquetaEnvio",
                                     "TransmEnvioInternacional",
                                     "EtiquetaEnvioInternacional",
                                     "CancelarEnvio",
                                     "PointsDB"};
    EXPECT_EQ(i.Operaciones, operaciones);
    EXPECT_EQ(i.Cabeceras,
              (QStringList{QStringLiteral("AuthInfoSWGE"), QStringLiteral("AuthInfo")}));
    EXPECT_EQ(i.Codificacion, QStringLiteral("utf-8"));
    for (int op = 0; op < operaciones.size(); ++op) {
        // Three operations use a wrapper whose name starts with Get, and the action follows the
        // wrapper. Operation 4 is EtiquetaEnvio, but its action ends in GetEtiquetaEnvio;
        // operation 0 keeps its own name.
        const QString esperada = op == 4   ? QStringLiteral("GetEtiquetaEnvio")
                                 : op == 6 ? QStringLiteral("GetEtiquetaEnvioInternacional")
                                 : op == 8 ? QStringLiteral("GetPointsDB")
                                           : operaciones[op];
        // The registry holds a placeholder, not a namespace. On a call the client's namespace
        // takes its place with nothing added between the two, as the SOAPAction check in the TLS
        // test shows.
        EXPECT_EQ(i.Accion(op), QStringLiteral("%namespace%") + esperada) << op;
    }
    // Records shared by operations, and the two results of the same request.
    static_assert(std::is_same_v<decltype(mrw::TransmEnvioEC::request),
                                 std::optional<mrw::TransmEnvioRequest>>);
    static_assert(std::is_same_v<decltype(mrw::TransmEnvio::request),
                                 std::optional<mrw::TransmEnvioRequest>>);
    static_assert(std::is_same_v<decltype(mrw::TransmEnvioResponse::TransmEnvioResult),
                                 std::optional<mrw::TransmEnvioResponse2>>);
    // The EC operation takes the same request as TransmEnvio but returns another record, the one
    // spelled TransEnvioECResponse, without the m. The international operation below goes back to
    // the common result.
    static_assert(std::is_same_v<decltype(mrw::TransmEnvioECResponse::TransmEnvioECResult),
                                 std::optional<mrw::TransEnvioECResponse>>);
    static_assert(std::is_same_v<
                  decltype(mrw::TransmEnvioInternacionalResponse::TransmEnvioInternacionalResult),
                  std::optional<mrw::TransmEnvioResponse2>>);
    static_assert(std::is_same_v<decltype(mrw::GetEtiquetaEnvioInternacional::request),
                                 std::optional<mrw::EtiquetaEnvioRequest>>);
    static_assert(std::is_same_v<decltype(mrw::GetEtiquetaEnvioInternacionalResponse::
                                              GetEtiquetaEnvioInternacionalResult),
                                 std::optional<mrw::EtiquetaEnvioResponse>>);
    // Without the carrier's namespace nothing can be written; without a host there is no address.
    soap::TClienteSoap sinEspacio;
    // A new client has no slots set, and asking for one raises the error instead of giving an
    // empty namespace.
    EXPECT_THROW(sinEspacio.Espacio(QStringLiteral("SerMRW.mrw")), soap::ESoapSerializacion);
    auto cliente = ClienteTransportista();
    // Without a host the getter doesn't fail, it leaves the URL empty. Setting the host later has
    // no effect until the getter runs again, hence the second call below.
    mrw::GetMRWEnvioSoap(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    cliente->HostPorDefecto = QStringLiteral("https://mrw.prueba.test");
    mrw::GetMRWEnvioSoap(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://mrw.prueba.test/MRWEnvio.asmx"));
    // The getter also leaves the service's name on the client.
    EXPECT_EQ(cliente->Servicio, QStringLiteral("MRWEnvio"));
}

TEST(MRW, FormasDeLasPeticiones)
{
    // Delivery data: ALaAtencionDe right after Contacto; pickup data has no ALaAtencionDe.
    mrw::TransmEnvio envio = EnvioMrw();
    // EnvioMrw leaves Contacto unset, and without it the sibling check below would have no
    // starting point.
    envio.request->DatosEntrega->Contacto = QStringLiteral("Almacen");
    const QByteArray xml = SobreRegistro(envio);
    // Takes the element immediately after Contacto, so anything written between the two would fail
    // the check.
    EXPECT_EQ(XPath(xml, "local-name(//m:DatosEntrega/m:Contacto/following-sibling::*[1])"),
              QStringList{QStringLiteral("ALaAtencionDe")});
    EXPECT_EQ(XPath(xml, "/env:Envelope/env:Body/m:TransmEnvio/m:request/m:DatosEntrega/"
                         "m:Direccion/m:Poblacion"),
              QStringList{QStringLiteral("Madrid")});
    // None of these groups was created in the request, so not even an empty element may appear for
    // them.
    EXPECT_EQ(
        Cuenta(xml, "//m:DatosRecogida | //m:ModificaDatosEnvio | //m:Bultos | //m:Notificaciones"),
        QStringLiteral("0"));

    // A label request with only the shipment number: it and the two margins, always written.
    mrw::GetEtiquetaEnvio etiqueta;
    etiqueta.request.emplace().NumeroEnvio = QStringLiteral("0270012345678");
    // The margins are plain numbers, not optionals, so they are written as 0 even though nobody
    // set them, while the unset optional members disappear.
    EXPECT_EQ(NombresHijos(etiqueta.request.value()),
              (QStringList{QStringLiteral("NumeroEnvio"), QStringLiteral("ReportTopMargin"),
                           QStringLiteral("ReportLeftMargin")}));
    EXPECT_EQ(XPath(SobreRegistro(etiqueta),
                    "//m:request/m:ReportTopMargin | //m:request/m:ReportLeftMargin"),
              (QStringList{QStringLiteral("0"), QStringLiteral("0")}));

    // The later flat request repeats the 45 members of the first in place and adds four.
    QStringList esperado = RellenosMrw<mrw::TransmitirEnvioRequest>();
    // Stops here if the base list is not the expected one, since the insertions below look up
    // their places in it by name.
    ASSERT_EQ(esperado.size(), 45);
    // Inserting at the index found puts the new name just before Mascara_Tipos; ListaBultos goes
    // before Bultos in the same way.
    esperado.insert(esperado.indexOf(QStringLiteral("Mascara_Tipos")),
                    QStringLiteral("SeguroOpcional"));
    esperado.insert(esperado.indexOf(QStringLiteral("Bultos")), QStringLiteral("ListaBultos"));
    // The added one puts NumeroAlbaran just after Fecha instead of before it. With DatosRecogida
    // at the front the list grows from 45 names to 49, and the comparison below checks each
    // position.
    esperado.insert(esperado.indexOf(QStringLiteral("Fecha")) + 1, QStringLiteral("NumeroAlbaran"));
    esperado.prepend(QStringLiteral("DatosRecogida"));
    EXPECT_EQ(RellenosMrw<mrw::TransmitirEnvioECRequest>(), esperado);

    // Bultos: the number of packages as text in the flat requests, the packages themselves in
    // the international service data.
    static_assert(
        std::is_same_v<decltype(mrw::TransmitirEnvioRequest::Bultos), std::optional<QString>>);
    static_assert(
        std::is_same_v<decltype(mrw::TransmitirEnvioECRequest::Bultos), std::optional<QString>>);
    // The same member name has another type here, so code that fills one kind of request can't be
    // carried over to the other.
    static_assert(std::is_same_v<decltype(mrw::DatosServicioIntRequest::Bultos),
                                 std::optional<mrw::ArrayOfBultoIntRequest>>);
    // Plain numbers, unlike the optional members: a reply that omits them reads as zero, and
    // absence can't be told from a real 0.
    static_assert(std::is_same_v<decltype(mrw::DireccionPuntoDTO::Latitud), double>);
    static_assert(std::is_same_v<decltype(mrw::Label_::KmRecogida), qint32>);
    mrw::DatosServicioIntRequest internacional;
    // Makes two default items. The count in NumeroBultos is a separate text that is set by hand.
    internacional.Bultos.emplace(2);
    internacional.NumeroBultos = QStringLiteral("2");
    EXPECT_EQ(Cuenta(SobreRegistro(internacional), "//m:Bultos/m:BultoIntRequest"),
              QStringLiteral("2"));
    mrw::PointRequest punto;
    punto.codigoPoint = QStringLiteral("P1");
    // One member set, one element written: the others in this record leave no trace when unset.
    EXPECT_EQ(NombresHijos(punto), QStringList{QStringLiteral("codigoPoint")});
}

TEST(MRW, ResultadosConEstadoYMensajePrimeroYSusNombresSinElDos)
{
    // Every result record that has a declared filler is listed, so that a caller can read the
    // state and the message first whichever operation was called.
    const QList<QStringList> primeros = {RellenosMrw<mrw::TransmitirEnvioResponse2>(),
                                         RellenosMrw<mrw::TransmitirEnvioECResponse2>(),
                                         RellenosMrw<mrw::TransmEnvioResponse2>(),
                                         RellenosMrw<mrw::TransEnvioECResponse>(),
                                         RellenosMrw<mrw::EtiquetaEnvioResponse>(),
                                         RellenosMrw<mrw::CancelarEnvioResponse2>(),
                                         RellenosMrw<mrw::PointsResponse>()};
    for (const QStringList& nombres : primeros)
        EXPECT_EQ(nombres.mid(0, 2),
                  (QStringList{QStringLiteral("Estado"), QStringLiteral("Mensaje")}))
            << nombres.join(',').toStdString();
    // The digit tells the record apart in C++ from the wrapper TransmEnvioResponse and never
    // reaches the XML, so wrapper and record share one XML name there.
    EXPECT_STREQ(mrw::TransmEnvioResponse2::kNombreXml, "TransmEnvioResponse");
    EXPECT_STREQ(mrw::CancelarEnvioResponse2::kNombreXml, "CancelarEnvioResponse");
    EXPECT_STREQ(mrw::TransmitirEnvioECResponse2::kNombreXml, "TransmitirEnvioECResponse");
    EXPECT_STREQ(mrw::Label_::kNombreXml, "Label");
    EXPECT_STREQ(mrw::AuthInfo::kNombreXml, "AuthInfo");

    // Inside the reply the record appears under its member's name, TransmEnvioResult, and not
    // under its own XML name. The empty Mensaje must not disturb the members after it.
    const auto transm = LeidoRegistro<mrw::TransmEnvioResponse>(
        RespuestaMrw("TransmEnvioResponse", "TransmEnvioResult",
                     "<Estado>1</Estado><Mensaje></Mensaje><NumeroSolicitud>S1</"
                     "NumeroSolicitud><NumeroEnvio>0270012345678</NumeroEnvio>"));
    ASSERT_TRUE(transm.TransmEnvioResult);
    EXPECT_EQ(transm.TransmEnvioResult->Estado, QStringLiteral("1"));
    EXPECT_EQ(transm.TransmEnvioResult->NumeroEnvio, QStringLiteral("0270012345678"));
    // The second Label omits its distances on purpose, so that the check below sees their default
    // of 0. Mensaje comes self-closed here, the other spelling of an empty element.
    const auto ec = LeidoRegistro<mrw::TransmEnvioECResponse>(
        RespuestaMrw("TransmEnvioECResponse", "TransmEnvioECResult",
                     "<Estado>1</Estado><Mensaje/><NumeroSolicitud>S2</"
                     "NumeroSolicitud><Labels><Label><NumEnvio>A</NumEnvio>"
                     "<KmRecogida>3</KmRecogida><KmEntrega>7</KmEntrega></"
                     "Label><Label><NumEnvio>B</NumEnvio></Label></Labels>"));
    // Both levels are optional, and both must be present before the reference below is taken.
    ASSERT_TRUE(ec.TransmEnvioECResult && ec.TransmEnvioECResult->Labels);
    const auto& etiquetas = *ec.TransmEnvioECResult->Labels;
    ASSERT_EQ(etiquetas.size(), 2u);
    EXPECT_EQ(etiquetas[0].NumEnvio, QStringLiteral("A"));
    EXPECT_EQ(etiquetas[0].KmEntrega, 7);
    EXPECT_EQ(etiquetas[1].NumEnvio, QStringLiteral("B"));
    EXPECT_EQ(etiquetas[1].KmRecogida, 0);
    // An Estado of 0 with its message is read like any other result: the refusal arrives as data
    // and no exception is thrown, so callers must look at Estado.
    const auto transmitir = LeidoRegistro<mrw::TransmitirEnvioResponse>(
        RespuestaMrw("TransmitirEnvioResponse", "TransmitirEnvioResult",
                     "<Estado>0</Estado><Mensaje>Sin servicio</Mensaje><NumEnvio>X</NumEnvio>"));
    ASSERT_TRUE(transmitir.TransmitirEnvioResult);
    EXPECT_EQ(transmitir.TransmitirEnvioResult->NumEnvio, QStringLiteral("X"));
    EXPECT_EQ(transmitir.TransmitirEnvioResult->Mensaje, QStringLiteral("Sin servicio"));
}

// The service's fake on loopback TLS: a shipment, its label and its cancellation, each with a
// fresh AuthInfo whose empty department is still written and whose password never shows.
TEST(MRW, LlamadasPorTlsConAuthInfoYLaClaveOculta)
{
    // Declared before the server, so the folder that holds its certificate and key is destroyed
    // after it.
    TTempFolder carpeta;
    ASSERT_TRUE(CrearCertificado(carpeta.Path(), QStringLiteral("mrw")));
    TServidorSoap servidor(carpeta.File(QStringLiteral("mrw.pem")).toStdString(),
                           carpeta.File(QStringLiteral("mrw.key")).toStdString());
    RegistrarBindingsSoap();
    auto cliente = ClienteTransportista();
    // The fake's own certificate is made the accepted authority; verification stays on.
    cliente->CAFile = carpeta.File(QStringLiteral("mrw.pem"));
    // Cleared so that the calls go straight to the loopback server.
    cliente->Proxy.clear();
    QList<QByteArray> trafico;
    // The hook keeps one envelope per call, in call order, which lets the loop below pair each
    // with the request the server received.
    cliente->AlEnviar = [&](const QByteArray& s) { trafico << s; };
    mrw::MRWEnvioSoap ifc = mrw::GetMRWEnvioSoap(false, servidor.Url("https"), cliente);

    // The reply is set before each call because the server answers with whatever it holds at that
    // moment.
    servidor.Respuesta =
        SobreRespuesta(RespuestaMrw("TransmEnvioResponse", "TransmEnvioResult",
                                    "<Estado>1</Estado><NumeroEnvio>0270012345678</NumeroEnvio>"));
    cliente->Cabeceras.push_back(CabeceraMrw());
    EXPECT_EQ(ifc.TransmEnvio(EnvioMrw()).TransmEnvioResult->NumeroEnvio,
              QStringLiteral("0270012345678"));
    // The call used up the header, so each of the next two calls needs a new one pushed, or it
    // would travel without AuthInfo.
    EXPECT_TRUE(cliente->Cabeceras.empty());

    servidor.Respuesta =
        SobreRespuesta(RespuestaMrw("GetEtiquetaEnvioResponse", "GetEtiquetaEnvioResult",
                                    "<Estado>1</Estado><EtiquetaFile>JVBERi0=</EtiquetaFile>"));
    cliente->Cabeceras.push_back(CabeceraMrw());
    // The method is EtiquetaEnvio, but its request record, reply and action carry the Get name.
    mrw::GetEtiquetaEnvio etiqueta;
    etiqueta.request.emplace().NumeroEnvio = QStringLiteral("0270012345678");
    EXPECT_EQ(ifc.EtiquetaEnvio(etiqueta).GetEtiquetaEnvioResult->EtiquetaFile,
              QStringLiteral("JVBERi0="));

    // A refused cancellation is still a normal reply with status 200: the call returns and the
    // reason is in Mensaje.
    servidor.Respuesta =
        SobreRespuesta(RespuestaMrw("CancelarEnvioResponse", "CancelarEnvioResult",
                                    "<Estado>0</Estado><Mensaje>Envio ya entregado</Mensaje>"));
    // A null user name checks that UserName is still written, as an empty element, in this third
    // request.
    cliente->Cabeceras.push_back(CabeceraMrw(QString()));
    mrw::CancelarEnvio cancelar;
    cancelar.request.emplace().CancelaEnvio.emplace().NumeroEnvioOriginal =
        QStringLiteral("0270012345678");
    EXPECT_EQ(ifc.CancelarEnvio(cancelar).CancelarEnvioResult->Mensaje,
              QStringLiteral("Envio ya entregado"));

    const auto peticiones = servidor.Peticiones();
    // Must stop the test on another count, since the loop indexes the three actions with these
    // positions.
    ASSERT_EQ(peticiones.size(), 3u);
    const char* const acciones[] = {"TransmEnvio", "GetEtiquetaEnvio", "CancelarEnvio"};
    for (size_t i = 0; i < peticiones.size(); ++i) {
        EXPECT_EQ(peticiones[i].Cabecera("SOAPAction"),
                  std::string("\"") + kNsMrw + acciones[i] + "\"");
        const QByteArray cuerpo = QByteArray::fromStdString(peticiones[i].Cuerpo);
        // Exactly one header in each request shows that those of earlier calls don't pile up.
        EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Header/*"), QStringLiteral("1"));
        // The server receives the real password; the hook's copy of the same request, checked
        // below, has asterisks in its place.
        EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Header/m:AuthInfo/m:Password"),
                  QStringList{QStringLiteral("clave-mrw")});
        EXPECT_EQ(XPath(cuerpo, "local-name(/env:Envelope/env:Body/*)"),
                  QStringList{QLatin1String(i == 1 ? "GetEtiquetaEnvio" : acciones[i])});
        // The predicate keeps only an element that exists and is empty. An omitted
        // CodigoDepartamento would count 0, so 1 proves that it was written.
        EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Header/m:AuthInfo/m:CodigoDepartamento[.='']"),
                  QStringLiteral("1"));
        // A hook that missed a call would leave the list short, and the indexing below would run
        // past its end.
        ASSERT_LT(int(i), trafico.size());
        EXPECT_EQ(XPath(trafico[int(i)], "/env:Envelope/env:Header/m:AuthInfo/m:Password"),
                  QStringList{QStringLiteral("********")});
        // Searches the whole envelope, so a copy of the password outside the Password element
        // would be found as well.
        EXPECT_FALSE(trafico[int(i)].contains("clave-mrw"));
    }
    // Only the third request was given an empty user, hence the fixed index.
    EXPECT_EQ(
        Cuenta(QByteArray::fromStdString(peticiones[2].Cuerpo), "//m:AuthInfo/m:UserName[.='']"),
        QStringLiteral("1"));
}
