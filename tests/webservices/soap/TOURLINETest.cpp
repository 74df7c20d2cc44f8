// TOURLINE's binding: the actions on the namespace the carrier client gives, records shared by
// operations, the orders, namespaces and arrays of its records, the decoding of its answers,
// and calls with the UserId and Password headers to a loopback TLS fake of the service.
#include "SoapPrueba.h"
#include "TOURLINEPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <type_traits>

// The generated round trip fills every member of a record; its filling serves here too.
namespace IdaVueltaSerTOURLINE
{
// Declarations alone: the namespace, the name and the parameter types have to agree with the
// definitions or the test program won't link. The overloads let one call, Rellenar(r), serve
// whichever record a template is given.
void Rellenar(::SerTOURLINE::RequestExpeditionRequest& r);
void Rellenar(::SerTOURLINE::FinalActionOperation2& r);
void Rellenar(::SerTOURLINE::ItemTrack2& r);
void Rellenar(::SerTOURLINE::ShippingIncidentAction2& r);
void Rellenar(::SerTOURLINE::GetOperativeIncidenceRulesResponse& r);
void Rellenar(::SerTOURLINE::EventosEnvioExt2& r);
void Rellenar(::SerTOURLINE::EstadoEnvio2& r);
void Rellenar(::SerTOURLINE::EventosEnvio2& r);
void Rellenar(::SerTOURLINE::ChangeExpeditionRequest& r);
void Rellenar(::SerTOURLINE::PutExpeditionRequest& r);
} // namespace IdaVueltaSerTOURLINE

namespace
{
// The child names of a filled record, in written order. The filling matters: unset optionals are
// left out of the XML, so an empty record would give an empty list and show no order at all.
template <class T> QStringList RellenosTourline()
{
    T r;
    IdaVueltaSerTOURLINE::Rellenar(r);
    return NombresHijos(r);
}

// The operation's result type for its request type.
template <class R, class P> constexpr bool Responde(R (tl::IService1::*)(const P&), R*, P*)
{
    // The value is beside the point; the check is whether a call compiles. R and P are deduced
    // both from the member pointer and from the two typed null pointers, so an operation with
    // another request or result type fails to compile.
    return true;
}

// A record's members in the descriptor, each with whether it is marked nillable and its type.
struct TMarcaNil {
    // The third word of the member's line, kept as written there.
    QString Tipo;
    // True when the word "nillable" stands anywhere on the member's line.
    bool Nillable = false;
};
// Reads the descriptor line by line and keeps the members that follow the wanted "registro" line,
// up to the next one. For instance "miembro X bool nillable # nota" gives r["X"] = {"bool", true}.
// The map sorts by name, so the descriptor's order is lost, and a name given twice counts once.
std::map<QString, TMarcaNil> MarcasDescriptor(const QString& registro)
{
    QFile f(QStringLiteral(TARVELO_SOURCE_DIR "/src/webservices/soap/SerTOURLINE.soap"));
    // A descriptor that can't be opened gives an empty map, which callers must rule out by
    // checking the size before they loop over it.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::map<QString, TMarcaNil> r;
    bool dentro = false;
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // What follows a "#" is dropped before the split, so a word in a remark can't pass for a
        // mark. Skipping empty parts keeps an indented line's first word at p[0].
        const QStringList p = linea.section(QLatin1Char('#'), 0, 0)
                                  .split(QRegularExpression(QStringLiteral("\\s+")),
                                         Qt::SkipEmptyParts);
        // Each "registro" line sets the flag anew, so the next record's line also ends the wanted
        // one. The name must match whole: a record whose name merely begins alike is passed over.
        if (p.size() >= 2 && p[0] == QLatin1String("registro"))
            dentro = p[1] == registro;
        else if (dentro && p.size() >= 3 && p[0] == QLatin1String("miembro"))
            r[p[1]] = {p[2], p.contains(QLatin1String("nillable"))};
    }
    return r;
}

// Every member of a record given as xsi:nil in the record's element.
template <class T> std::string TodoNil(const QStringList& miembros)
{
    std::string cuerpo;
    for (const QString& m : miembros)
        cuerpo += "<" + m.toStdString() + " i:nil=\"true\"/>";
    // The default namespace puts the record and its unprefixed members in the service's namespace,
    // and "i" is declared here once for the children that use it. The element takes T::kNombreXml
    // because LeidoRegistro looks the record up by that name.
    return "<" + std::string(T::kNombreXml) + " xmlns=\"" + kNsTourline +
           "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + cuerpo + "</" +
           T::kNombreXml + ">";
}

// Wraps an answer's members in its record element, ready for SobreRespuesta or LeidoRegistro. The
// contents go in as they are, so they must be well-formed XML with text already escaped. For
// LeidoRegistro the name has to equal the record's kNombreXml.
std::string RespuestaTourline(const std::string& nombre, const std::string& contenido)
{
    return "<" + nombre + " xmlns=\"" + kNsTourline +
           "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + contenido + "</" + nombre +
           ">";
}
} // namespace

TEST(TOURLINE, AccionesConElNombreDeLaOperacionYRegistrosCompartidos)
{
    // The registry is asked for the interface on the next statement, so the bindings must be
    // registered first.
    RegistrarBindingsSoap();
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerTOURLINE.IService1"));
    ASSERT_EQ(i.Operaciones.size(), 41);
    // The published constants of .NET's DataContractSerializer (System.Runtime.Serialization):
    // the data-contract namespace base "http://schemas.datacontract.org/2004/07/" followed by
    // the contract's CLR namespace, and the collections' namespace
    // "http://schemas.microsoft.com/2003/10/Serialization/Arrays".
    const auto cliente = ClienteTransportista();
    // ClienteTransportista sets just the service slot for this carrier. This namespace and the two
    // below therefore come from the registered bindings, not from the client.
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerTOURLINE.contratos")),
              QStringLiteral("http://schemas.datacontract.org/2004/07/TourlineWCFModels"));
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerTOURLINE.comun")),
              QStringLiteral("http://schemas.datacontract.org/2004/07/CTTCommonInterfaceModel"));
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerTOURLINE.arreglos")),
              QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
    // The service namespace has no value of its own: a client that was not given one throws here
    // instead of writing elements in an empty namespace.
    EXPECT_THROW(soap::TClienteSoap().Espacio(QStringLiteral("SerTOURLINE.servicio")),
                 soap::ESoapSerializacion);
    // The comparison is of ordered lists, so UserId must come before Password.
    EXPECT_EQ(i.Cabeceras, (QStringList{QStringLiteral("UserId"), QStringLiteral("Password")}));
    const struct {
        int Slot;
        const char* Operacion;
    } casos[] = {{3, "GetEstado"},           {14, "GetAgencyHolidays"},
                 {35, "RegisterClient"},     {26, "GetOperativeIncidenceActionRules"},
                 {40, "GetBillingDocument"}, {15, "GetEtiquetaTxtPT"},
                 {18, "GetEtiquetaImgPt"},   {7, "PutExpedition"}};
    // The action is still a template at this point, with %namespace% in place of the service
    // namespace. The TLS test below sees it replaced in the SOAPAction header. Checking name
    // against slot also catches an operation that has moved.
    for (const auto& caso : casos)
        EXPECT_EQ(i.Accion(caso.Slot),
                  QStringLiteral("%namespace%/IService1/") + QLatin1String(caso.Operacion));

    using I = tl::IService1;
    // The null pointers carry nothing but their types. The records are not named after the
    // operation here: GetEstado takes and returns the GetEstadoTransito pair.
    static_assert(Responde(&I::GetEstado, (tl::GetEstadoTransitoResponse*)nullptr,
                           (tl::GetEstadoTransitoRequest*)nullptr));
    static_assert(Responde(&I::GetAgencyHolidays, (tl::GetAgenciaFestivosResponse*)nullptr,
                           (tl::GetAgenciaFestivosRequest*)nullptr));
    static_assert(Responde(&I::RegisterClient, (tl::RegisterAgencyClientResponse*)nullptr,
                           (tl::RegisterAgencyClientRequest*)nullptr));
    static_assert(Responde(&I::GetBillingDocument, (tl::GetBillingDocResponse*)nullptr,
                           (tl::GetBillingDocRequest*)nullptr));
    static_assert(Responde(&I::PutExpedition, (tl::PutExpedicionResponse*)nullptr,
                           (tl::PutExpeditionRequest*)nullptr));
    // Shares its answer record with PutExpedition but has a request record of its own.
    static_assert(Responde(&I::PutExpeditionOffline, (tl::PutExpedicionResponse*)nullptr,
                           (tl::PutExpeditionOfflineRequest*)nullptr));
    static_assert(Responde(&I::GetEtiquetaImgPt, (tl::GetEtiquetaImgResponse*)nullptr,
                           (tl::GetEtiquetaImgRequest*)nullptr));
    static_assert(Responde(&I::GetEtiquetaTxtPT, (tl::GetEtiquetaResponse*)nullptr,
                           (tl::GetEtiquetaTxtRequest*)nullptr));
    // This operation and the three after it take the same GetRefRequest and differ in their
    // answers.
    static_assert(Responde(&I::GetRefFreightTypes, (tl::GetRefFreightTypesResponse*)nullptr,
                           (tl::GetRefRequest*)nullptr));
    static_assert(Responde(&I::GetRefAdditionalServices,
                           (tl::GetRefAdditionalServicesResponse*)nullptr,
                           (tl::GetRefRequest*)nullptr));
    static_assert(Responde(&I::GetPickUpDropOffPoints, (tl::GetPickUpDropOffPointsResponse*)nullptr,
                           (tl::GetRefRequest*)nullptr));
    static_assert(Responde(&I::GetRefOperativeIncidenceInfo,
                           (tl::GetRefOperativeIncidenceInfoResponse*)nullptr,
                           (tl::GetRefRequest*)nullptr));
    // The carrier's spellings and the types that differ between like members.
    static_assert(
        std::is_same_v<decltype(tl::PutExpeditionRequest::Lenght), std::optional<soap::TDecimal>>);
    // "Successfull" here and "Succesfull" in the next record are two different spellings, and both
    // are pinned: correcting either one stops this file from compiling.
    static_assert(std::is_same_v<decltype(tl::AnulExpeditionResponse::CancellationSuccessfull),
                                 std::optional<bool>>);
    static_assert(std::is_same_v<decltype(tl::ChangeExpeditionResponse::ChangeSuccesfull),
                                 std::optional<bool>>);
    static_assert(std::is_same_v<decltype(tl::PutExpedicionResponse::InternationShippingCode),
                                 std::optional<QString>>);
    // The same member name has two types: plain text in this request, a date and time in
    // PutExpeditionRequest.
    static_assert(std::is_same_v<decltype(tl::GetShippingDueCostsRequest::ShippingDate),
                                 std::optional<QString>>);
    static_assert(std::is_same_v<decltype(tl::PutExpeditionRequest::ShippingDate),
                                 std::optional<soap::TFechaHora>>);
    static_assert(
        std::is_same_v<decltype(tl::PutExpeditionRequest::PackagesNum), std::optional<qint32>>);
    // 64 bits here against the 32 bits of the like-named member in PutExpeditionRequest.
    static_assert(std::is_same_v<decltype(tl::Envio2::PackagesNum), std::optional<qint64>>);
    // A list of codes in this answer, despite the singular name.
    static_assert(std::is_same_v<decltype(tl::GetTransitosByReferenceResponse::ShippingCode),
                                 std::optional<tl::ArrayOfstring>>);
    (void)tl::Envio2{}.ClientDocBarcode;
    (void)tl::PutExpeditionRequest{}.ClientDocBarCode;
    (void)tl::GetShippingDueCostsRequest{}.AntecipationValue;
}

TEST(TOURLINE, OrdenesDeLosRegistrosYLaBasePrimero)
{
    const QStringList expedicion = RellenosTourline<tl::RequestExpeditionRequest>();
    // indexOf gives -1 for a missing name. With both names missing the comparison is -1 against 0,
    // so it still fails.
    EXPECT_EQ(expedicion.indexOf(QStringLiteral("DeliveryDate")),
              expedicion.indexOf(QStringLiteral("DepartmentCode")) + 1);
    // Alphabetical order would put Max before Min; this pins that the record does not follow it.
    EXPECT_LT(expedicion.indexOf(QStringLiteral("HourMinuteMin1")),
              expedicion.indexOf(QStringLiteral("HourMinuteMax1")));
    // Operator stands between its two values, so sorting these members by name would break the
    // order.
    EXPECT_EQ(RellenosTourline<tl::FinalActionOperation2>(),
              (QStringList{"FinalActionCode", "Value1", "Operator", "Value2"}));
    EXPECT_EQ(RellenosTourline<tl::ItemTrack2>(),
              (QStringList{"TrafficType", "ItemCode", "CttPrimeShippingCode", "Status",
                           "EventLocation", "StatusDateTime", "StatusCode", "IncidenceComments"}));
    EXPECT_EQ(RellenosTourline<tl::ShippingIncidentAction2>(),
              (QStringList{"FechaAccion", "Agencia", "DirigidoA", "TextoAccion", "Accion",
                           "Descripcion", "CreadoPor", "LeidoPor", "FechaLeido", "CodigoIncidencia",
                           "DescripcionIncidencia"}));
    // The four general members, ErrorCode to ResponseTimestamp, come before the answer's own,
    // which start at IncidenceCode.
    EXPECT_EQ(RellenosTourline<tl::GetOperativeIncidenceRulesResponse>(),
              (QStringList{"ErrorCode", "ErrorMessage", "HasError", "ResponseTimestamp",
                           "IncidenceCode", "TrafficType", "OperativeIncidenceActionRules"}));
    const QStringList estado = RellenosTourline<tl::EstadoEnvio2>();
    const QStringList eventos = RellenosTourline<tl::EventosEnvio2>();
    const QStringList ext = RellenosTourline<tl::EventosEnvioExt2>();
    // The three records grow by steps: 23 members, then 28 more for 51, then 3 more for 54. The
    // sizes are asserted first so that the slices below compare full prefixes.
    ASSERT_EQ(estado.size(), 23);
    ASSERT_EQ(eventos.size(), 23 + 28);
    ASSERT_EQ(ext.size(), 23 + 28 + 3);
    EXPECT_EQ(ext.mid(0, 23), estado);
    // The first 51 names of the longest record are exactly those of the middle one. With the check
    // above, the middle one starts with the 23 of the shortest too.
    EXPECT_EQ(ext.mid(0, 51), eventos);

    // The items of an array of rules are named like the array, in the data contracts' namespace.
    tl::GetOperativeIncidenceRulesResponse reglas;
    // emplace(1) sets the optional to an array of one default item. Without it the member would be
    // unset and nothing would be written for it.
    auto& lista = reglas.OperativeIncidenceActionRules.emplace(1);
    lista[0].ActionCode = QStringLiteral("A1");
    lista[0].IncidenceActionRules.emplace(1)[0].ActionTimeLimit = QStringLiteral("24");
    const QByteArray xml = SobreRegistro(reglas);
    EXPECT_EQ(
        XPath(xml,
              "//tl:OperativeIncidenceActionRules/tc:OperativeIncidenceActionRules/tc:ActionCode"),
        QStringList{QStringLiteral("A1")});
    // The nested array differs from the outer one: its items take the singular
    // IncidenceActionRule, not the array's own name.
    EXPECT_EQ(Cuenta(xml, "//tc:IncidenceActionRules/tc:IncidenceActionRule"), QStringLiteral("1"));
}

TEST(TOURLINE, EspaciosEtiquetasYErrores)
{
    // IgnoreError false is written; the members are in the service namespace.
    const QByteArray expedicion = SobreRegistro(ExpedicionTourline());
    // A set false must not be taken for an unset member, which would be left out; the XPath would
    // then select nothing and the lists would differ.
    EXPECT_EQ(XPath(expedicion, "/env:Envelope/env:Body/tl:PutExpeditionRequest/tl:IgnoreError"),
              QStringList{QStringLiteral("false")});
    // Counts the children outside the service namespace, so a single misplaced member makes this
    // fail, whichever it is.
    EXPECT_EQ(
        Cuenta(expedicion, "/env:Envelope/env:Body/tl:PutExpeditionRequest/*[namespace-uri()!='" +
                               std::string(kNsTourline) + "']"),
        QStringLiteral("0"));

    // Documents live in the common-model namespace.
    tl::GetReportShippingResponse informe;
    informe.Documents.emplace(1)[0].FileName = QStringLiteral("manifiesto.pdf");
    // The array element belongs to the service namespace, while its items and their members belong
    // to the common model's.
    EXPECT_EQ(XPath(SobreRegistro(informe), "//tl:Documents/tm:Document/tm:FileName"),
              QStringList{QStringLiteral("manifiesto.pdf")});

    // Both label answers: "Label" with items in the arrays namespace.
    const auto texto = LeidoRegistro<tl::GetEtiquetaResponse>(RespuestaTourline(
        "GetEtiquetaResponse",
        "<ErrorCode i:nil=\"true\"/><HasError>false</HasError><Label "
        "xmlns:a=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">"
        "<a:string>^XA etiqueta 1</a:string><a:string>^XA etiqueta 2</a:string></Label>"));
    // Asserted because the next check dereferences the optional. The answer uses prefix "a" for
    // the arrays namespace; what the reader must match is the namespace, not the prefix.
    ASSERT_TRUE(texto.Label_);
    EXPECT_EQ(*texto.Label_, (tl::ArrayOfstring{QStringLiteral("^XA etiqueta 1"),
                                                QStringLiteral("^XA etiqueta 2")}));
    // Given as nil in the answer, so it reads as absent and not as an empty text.
    EXPECT_FALSE(texto.ErrorCode);
    tl::GetEtiquetaImgResponse imagen;
    imagen.Label_ = tl::ArrayOfbase64Binary{QStringLiteral("JVBERi0x")};
    // The item comes out as the same text that was set, so the member holds base64 already and the
    // writer does not encode it again.
    EXPECT_EQ(XPath(SobreRegistro(imagen), "//tl:GetEtiquetaImgResponse/tl:Label/ta:base64Binary"),
              QStringList{QStringLiteral("JVBERi0x")});
    tl::GetTransitosByReferenceResponse transitos;
    transitos.ShippingCode = tl::ArrayOfstring{QStringLiteral("S1"), QStringLiteral("S2")};
    EXPECT_EQ(XPath(SobreRegistro(transitos), "//tl:ShippingCode/ta:string"),
              (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));

    // A refusal by the service arrives as an ordinary record: HasError and the two error members
    // are data to look at, and reading them throws nothing.
    const auto error = LeidoRegistro<tl::PutExpedicionResponse>(RespuestaTourline(
        "PutExpedicionResponse",
        "<ErrorCode>E-17</ErrorCode><ErrorMessage>Codigo postal no valido</ErrorMessage>"
        "<HasError>true</HasError><ShipmentCode i:nil=\"true\"/>"));
    EXPECT_EQ(error.HasError, true);
    EXPECT_EQ(error.ErrorCode, QStringLiteral("E-17"));
    EXPECT_EQ(error.ErrorMessage, QStringLiteral("Codigo postal no valido"));
    EXPECT_FALSE(error.ShipmentCode);
}

// The service's fake on loopback TLS: a shipment, its text labels and other operations, each
// with both headers (one of them empty) and the password hidden in the traffic.
TEST(TOURLINE, LlamadasPorTlsConAmbasCabeceras)
{
    TTempFolder carpeta;
    // Writes the tourline.pem and tourline.key files that the server opens on the next statement,
    // so there is no point in going on without them.
    ASSERT_TRUE(CrearCertificado(carpeta.Path(), QStringLiteral("tourline")));
    TServidorSoap servidor(carpeta.File(QStringLiteral("tourline.pem")).toStdString(),
                           carpeta.File(QStringLiteral("tourline.key")).toStdString());
    RegistrarBindingsSoap();
    auto cliente = ClienteTransportista();
    // The client is given the very certificate the server presents, so the TLS check can succeed
    // without a public authority.
    cliente->CAFile = carpeta.File(QStringLiteral("tourline.pem"));
    cliente->Proxy.clear();
    QList<QByteArray> trafico;
    // The callback holds trafico by reference, so the list has to stay alive for as long as the
    // client makes calls.
    cliente->AlEnviar = [&](const QByteArray& s) { trafico << s; };
    cliente->HostPorDefecto = servidor.Url("https").section(QLatin1Char('/'), 0, 2);
    // With an empty address the getter builds the URL from the client's default host and the
    // service's path, so HostPorDefecto must be set before this call.
    tl::IService1 ifc = tl::GetIService1(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.endsWith(QLatin1String("/Service1.svc/soap")));

    // The server's handler reads Respuesta on its own thread without taking the lock, so the
    // answer is changed between calls, while none is under way.
    servidor.Respuesta = SobreRespuesta(
        RespuestaTourline("PutExpedicionResponse",
                          "<HasError>false</HasError><ShipmentCode>0001280000123</ShipmentCode>"));
    // ConCabeceras appends to the client's list, yet the checks below expect one UserId and one
    // Password in each request. The headers thus serve a single call and are set again before the
    // next.
    ConCabeceras(*cliente, QStringLiteral("tarvelo"), QStringLiteral("clave-tourline"));
    EXPECT_EQ(ifc.PutExpedition(ExpedicionTourline()).ShipmentCode,
              QStringLiteral("0001280000123"));

    servidor.Respuesta = SobreRespuesta(RespuestaTourline(
        "GetEtiquetaResponse",
        "<HasError>false</HasError><Label xmlns:a=\"http://schemas.microsoft.com/2003/10/"
        "Serialization/Arrays\"><a:string>^XA</a:string></Label>"));
    // An empty user must still travel as an empty UserId element, which the loop below tells from
    // a missing one.
    ConCabeceras(*cliente, QString(), QStringLiteral("clave-tourline"));
    tl::GetEtiquetaTxtRequest etiqueta;
    etiqueta.ShipmentCode = QStringLiteral("0001280000123");
    EXPECT_EQ(ifc.GetEtiquetaTxt(etiqueta).Label_, tl::ArrayOfstring{QStringLiteral("^XA")});

    servidor.Respuesta = SobreRespuesta(
        RespuestaTourline("GetEstadoTransitoResponse", "<HasError>false</HasError>"));
    ConCabeceras(*cliente, QStringLiteral("tarvelo"), QStringLiteral("clave-tourline"));
    // The result is ignored: this call is made for the request it leaves on the server.
    ifc.GetEstado(tl::GetEstadoTransitoRequest{});

    const auto peticiones = servidor.Peticiones();
    // The loop indexes two arrays of three by request number, so any other count has to stop the
    // test here.
    ASSERT_EQ(peticiones.size(), 3u);
    const char* const operaciones[] = {"PutExpedition", "GetEtiquetaTxt", "GetEstado"};
    const char* const cuerpos[] = {"PutExpeditionRequest", "GetEtiquetaTxtRequest",
                                   "GetEstadoTransitoRequest"};
    for (size_t i = 0; i < peticiones.size(); ++i) {
        EXPECT_EQ(peticiones[i].Cabecera("SOAPAction"),
                  std::string("\"") + kNsTourline + "/IService1/" + operaciones[i] + "\"");
        EXPECT_EQ(peticiones[i].Ruta, "/Service1.svc/soap");
        const QByteArray cuerpo = QByteArray::fromStdString(peticiones[i].Cuerpo);
        // The body's element is named after the request record, not the operation: GetEstado sends
        // GetEstadoTransitoRequest.
        EXPECT_EQ(XPath(cuerpo, "local-name(/env:Envelope/env:Body/*)"),
                  QStringList{QLatin1String(cuerpos[i])});
        // For the second request the expected list holds one empty text. A missing header would
        // give an empty list and fail.
        EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Header/tl:UserId"),
                  QStringList{i == 1 ? QString() : QStringLiteral("tarvelo")});
        // Neither header may have child elements: the Value that ConCabeceras sets is written as
        // the header's own text, not inside a Value element.
        EXPECT_EQ(
            Cuenta(cuerpo,
                   "/env:Envelope/env:Header/tl:UserId/* | /env:Envelope/env:Header/tl:Password/*"),
            QStringLiteral("0"));
        // What reached the server carries the real password; the masking below touches just the
        // copy handed to AlEnviar.
        EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Header/tl:Password"),
                  QStringList{QStringLiteral("clave-tourline")});
        ASSERT_LT(int(i), trafico.size());
        // Eight asterisks stand for a password of fourteen characters, so the copy does not give
        // away its length either.
        EXPECT_EQ(XPath(trafico[int(i)], "/env:Envelope/env:Header/tl:Password"),
                  QStringList{QStringLiteral("********")});
        EXPECT_FALSE(trafico[int(i)].contains("clave-tourline"));
    }
}

// The change of a shipment has every member nillable; the registration of one has no nillable
// boolean, decimal or date except three. The runtime never writes nil for an unset optional and
// reads nil as absent, so both records travel alike: what this pins is the descriptor's marks
// (the service's schema) and that neither record writes or keeps a nil.
TEST(TOURLINE, NilDeChangeExpeditionFrenteAPutExpedition)
{
    const auto cambio = MarcasDescriptor(QStringLiteral("ChangeExpeditionRequest"));
    const auto alta = MarcasDescriptor(QStringLiteral("PutExpeditionRequest"));
    // These counts also guard the loops below: an unread descriptor gives empty maps, over which a
    // loop would pass without checking anything.
    ASSERT_EQ(cambio.size(), 42u);
    ASSERT_EQ(alta.size(), 60u);
    for (const auto& [nombre, marca] : cambio)
        EXPECT_TRUE(marca.Nillable) << nombre.toStdString();
    const QStringList escalares{QStringLiteral("bool"), QStringLiteral("TDecimal"),
                                QStringLiteral("TFechaHora")};
    const QStringList excepciones{QStringLiteral("FinalManagement"),
                                  QStringLiteral("IsShippingStatusPendent"),
                                  QStringLiteral("RecipientIdentityVerification")};
    for (const auto& [nombre, marca] : alta) {
        // A member is expected nillable if its type is not one of the three scalars or if it is a
        // listed exception. A bool such as HasControl gives false, while FinalManagement gives
        // true. ItemsNum is ruled out by name on the next line, whatever its type.
        const bool nillable = !escalares.contains(marca.Tipo) || excepciones.contains(nombre);
        EXPECT_EQ(marca.Nillable, nillable && nombre != QLatin1String("ItemsNum"))
            << nombre.toStdString();
    }
    // Like-named members on both sides of the line.
    const struct {
        const char* Miembro;
        bool EnAlta;
    } casos[] = {{"ClientCollectionValue", false}, {"DestinManageRequired", false},
                 {"HasControl", false},            {"RefundValue", false},
                 {"ShippingCostsDueValue", false}, {"FinalManagement", true},
                 {"RecipientName", true},          {"AdditionalServices", true}};
    for (const auto& c : casos) {
        const QString m = QLatin1String(c.Miembro);
        // Both maps are read with at() below, which throws for a missing name; this stops first
        // and says which member it was.
        ASSERT_TRUE(cambio.count(m) && alta.count(m)) << c.Miembro;
        EXPECT_TRUE(cambio.at(m).Nillable) << c.Miembro;
        EXPECT_EQ(alta.at(m).Nillable, c.EnAlta) << c.Miembro;
    }

    // Writing: unset members are left out, never written nil; filled ones all written.
    for (const QByteArray& vacio : {SobreRegistro(tl::ChangeExpeditionRequest{}),
                                    SobreRegistro(tl::PutExpeditionRequest{})}) {
        EXPECT_EQ(Cuenta(vacio, "/env:Envelope/env:Body/*/*"), QStringLiteral("0"));
        // Looks for the attribute at any depth, so a nil inside a nested record would count as
        // well.
        EXPECT_EQ(Cuenta(vacio, "//@xsi:nil"), QStringLiteral("0"));
    }
    tl::ChangeExpeditionRequest cambioLleno;
    IdaVueltaSerTOURLINE::Rellenar(cambioLleno);
    tl::PutExpeditionRequest altaLlena;
    IdaVueltaSerTOURLINE::Rellenar(altaLlena);
    const QStringList miembrosCambio = NombresHijos(cambioLleno);
    const QStringList miembrosAlta = NombresHijos(altaLlena);
    // The same 42 and 60 as in the descriptor: a member that the filling or the writer skipped
    // would show here.
    EXPECT_EQ(miembrosCambio.size(), 42);
    EXPECT_EQ(miembrosAlta.size(), 60);
    EXPECT_EQ(Cuenta(SobreRegistro(cambioLleno), "//@xsi:nil"), QStringLiteral("0"));
    EXPECT_EQ(Cuenta(SobreRegistro(altaLlena), "//@xsi:nil"), QStringLiteral("0"));

    // Reading: nil on every member, nillable or not, reads as absent.
    const auto cambioNil =
        LeidoRegistro<tl::ChangeExpeditionRequest>(TodoNil<tl::ChangeExpeditionRequest>(miembrosCambio));
    const auto altaNil =
        LeidoRegistro<tl::PutExpeditionRequest>(TodoNil<tl::PutExpeditionRequest>(miembrosAlta));
    // The members tried by name are a sample of different kinds, an array among them; the two
    // counts at the end cover the rest.
    EXPECT_FALSE(cambioNil.ClientCollectionValue);
    EXPECT_FALSE(cambioNil.DestinManageRequired);
    EXPECT_FALSE(cambioNil.AdditionalServices);
    EXPECT_FALSE(altaNil.AdvancePayment);
    EXPECT_FALSE(altaNil.FinalManagement);
    EXPECT_FALSE(altaNil.FinalActionOperation);
    EXPECT_FALSE(altaNil.ShippingDate);
    // Writing the record back turns any member that kept a value into a child element, so a count
    // of zero covers all 42 without naming them. The next line does the same for the 60.
    EXPECT_EQ(Cuenta(SobreRegistro(cambioNil), "/env:Envelope/env:Body/*/*"), QStringLiteral("0"));
    EXPECT_EQ(Cuenta(SobreRegistro(altaNil), "/env:Envelope/env:Body/*/*"), QStringLiteral("0"));
}
