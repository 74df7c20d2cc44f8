// SENDING's binding: its registration and address; every operation under its own name in the
// service namespace, its parameters unqualified in their order, "return" read, no action, and
// the password (param1) hidden.
#include "CadaOperacionPrueba.h"
#include "SoapPrueba.h"
#include "webservices/soap/SerSENDING.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for the service namespace in three places that have to agree: the
// "SerSENDING.servicio" slot of the test client, the namespace expected of the requests, and the
// wrapper element of the fake replies.
const char* const kNsSending = "http://ws.sending.prueba.test/";
} // namespace

// No operation is called here, so no fake server is needed. The test reads the registry entry
// first, then takes one plain client through three states: no namespace set, no host set, host
// set. The order matters, because the later checks use the same client object.
TEST(SENDING, RegistroYDireccion)
{
    // The lookup below finds the interface by name, so the bindings must be registered before it.
    RegistrarBindingsSoap();
    const soap::TInterfazSoap& i = soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerSENDING.WS_clientes"));
    // An assertion rather than an expectation, since the lookups by position below mean little if
    // the list has another length. The 32 matches the number of rows in the table of the next
    // test; a new operation changes both.
    ASSERT_EQ(i.Operaciones.size(), 32);
    // Positions count from 0, so entrada_expediciones is the sixth operation and entradaRecogidas
    // the twelfth. They stand at the same places in the table of the next test, which keeps the
    // registry's order.
    EXPECT_EQ(i.Operaciones.value(5), QStringLiteral("entrada_expediciones"));
    EXPECT_EQ(i.Operaciones.value(11), QStringLiteral("entradaRecogidas"));
    EXPECT_EQ(i.Codificacion, QStringLiteral("UTF-8"));
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // A namespace slot nobody has filled throws instead of giving an empty text. This is why the
    // next test has to hand kNsSending to its client before calling anything.
    EXPECT_THROW(cliente->Espacio(QStringLiteral("SerSENDING.servicio")), soap::ESoapSerializacion);
    // With an empty address argument and a client without a default host there is nothing to build
    // an address from. The URL then has to stay empty, not become a bare path such as
    // /sending/ws_clientes.
    SerSENDING::GetWS_clientes(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    // The host is set before the binding is asked for again, because the Get call is what fills in
    // the address. The expected result is this host followed by the service path, with a single
    // slash between them.
    cliente->HostPorDefecto = QStringLiteral("https://sending.prueba.test");
    SerSENDING::GetWS_clientes(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://sending.prueba.test/sending/ws_clientes"));
    // The Get call leaves the service name on the client it was given, next to the URL.
    EXPECT_EQ(cliente->Servicio, QStringLiteral("WS_clientes"));
}

// Every operation under its own name in the service namespace, its parameters unqualified in
// their order, "return" read, no action, and the password (param1) hidden in the hook.
TEST(SENDING, CadaOperacionConSusParametrosEnOrdenSinEspacio)
{
    using W = SerSENDING::WS_clientes;
    using cada_operacion::Llamada;
    // Takes the place of the carrier: its address goes to the binding below, and the requests it
    // receives are what the table is compared with.
    TServidorSoap servidor;
    // Fills the one slot this binding needs; without it, asking for the namespace would throw, as
    // the test above shows.
    auto cliente = ClienteFalso(servidor, {{"SerSENDING.servicio", kNsSending}});
    QByteArray visto;
    // The hook writes over the same buffer at each send, so `visto` holds the latest request only
    // and has to be examined before the next call. It is captured by reference and must stay alive
    // while calls are made.
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    // An explicit address is passed this time, so the default host plays no part.
    W ifc = SerSENDING::GetWS_clientes(false, servidor.Url(), cliente);
    // A row holds the operation's name, the call, the parameters expected on the wire in order,
    // the text put in the reply and the result expected back. The number in v0, v1... is the
    // argument's position: valijasCliente starts with "param1=v0 fecha=v1" because its password
    // comes first. Since each reply carries its own operation's name, a result read from another
    // operation's answer would not match.
    const std::vector<cada_operacion::TCaso<W>> casos = {
        {"expediciones_documentadas_fecha", Llamada(&W::expediciones_documentadas_fecha),
         QStringLiteral("cliente=v0 fecha=v1 param1=v2"), "OK expediciones_documentadas_fecha", QStringLiteral("OK expediciones_documentadas_fecha")},
        {"consignatariosPudoCodigoPostal", Llamada(&W::consignatariosPudoCodigoPostal),
         QStringLiteral("codp_codigo=v0 pais_codigo=v1"), "OK consignatariosPudoCodigoPostal", QStringLiteral("OK consignatariosPudoCodigoPostal")},
        {"estado_expedicion", Llamada(&W::estado_expedicion),
         QStringLiteral("cliente=v0 expedicion=v1"), "OK estado_expedicion", QStringLiteral("OK estado_expedicion")},
        {"incidencias_expediciones", Llamada(&W::incidencias_expediciones),
         QStringLiteral("cliente=v0 fecha=v1 param1=v2"), "OK incidencias_expediciones", QStringLiteral("OK incidencias_expediciones")},
        {"incidencias_expedicion", Llamada(&W::incidencias_expedicion),
         QStringLiteral("cliente=v0 expedicion=v1"), "OK incidencias_expedicion", QStringLiteral("OK incidencias_expedicion")},
        {"entrada_expediciones", Llamada(&W::entrada_expediciones),
         QStringLiteral("cliente=v0 fichero=v1 formato=v2 param1=v3"), "OK entrada_expediciones", QStringLiteral("OK entrada_expediciones")},
        {"etiquetarExpedicionZPL", Llamada(&W::etiquetarExpedicionZPL),
         QStringLiteral("cliente=v0 expedicion=v1"), "OK etiquetarExpedicionZPL", QStringLiteral("OK etiquetarExpedicionZPL")},
        {"etiquetarDevolucionZPL", Llamada(&W::etiquetarDevolucionZPL),
         QStringLiteral("cliente=v0 expedicion=v1"), "OK etiquetarDevolucionZPL", QStringLiteral("OK etiquetarDevolucionZPL")},
        {"etiquetarExpedicionPDF", Llamada(&W::etiquetarExpedicionPDF),
         QStringLiteral("cliente=v0 expedicion=v1 usuario=v2 param1=v3"), "OK etiquetarExpedicionPDF", QStringLiteral("OK etiquetarExpedicionPDF")},
        {"etiquetarRecogidaPDF", Llamada(&W::etiquetarRecogidaPDF),
         QStringLiteral("cliente=v0 recogida=v1 usuario=v2 param1=v3"), "OK etiquetarRecogidaPDF", QStringLiteral("OK etiquetarRecogidaPDF")},
        {"cancelarExpedicion", Llamada(&W::cancelarExpedicion),
         QStringLiteral("cliente=v0 expedicion=v1 param1=v2"), "OK cancelarExpedicion", QStringLiteral("OK cancelarExpedicion")},
        {"entradaRecogidas", Llamada(&W::entradaRecogidas),
         QStringLiteral("cliente=v0 fichero=v1 formato=v2 param1=v3"), "OK entradaRecogidas", QStringLiteral("OK entradaRecogidas")},
        {"expedicionesEntregadas", Llamada(&W::expedicionesEntregadas),
         QStringLiteral("cliente=v0 fechaDesde=v1 fechaHasta=v2 param1=v3"), "OK expedicionesEntregadas", QStringLiteral("OK expedicionesEntregadas")},
        {"expedicionesEntregadasBulto", Llamada(&W::expedicionesEntregadasBulto),
         QStringLiteral("cliente=v0 fechaDesde=v1 fechaHasta=v2 param1=v3"), "OK expedicionesEntregadasBulto", QStringLiteral("OK expedicionesEntregadasBulto")},
        {"incidenciasPendientes", Llamada(&W::incidenciasPendientes),
         QStringLiteral("cliente=v0 fechaDesde=v1 fechaHasta=v2 param1=v3"), "OK incidenciasPendientes", QStringLiteral("OK incidenciasPendientes")},
        {"modificarCampoExpedicion", Llamada(&W::modificarCampoExpedicion),
         QStringLiteral("cliente=v0 expedicion=v1 campo=v2 valor=v3 param1=v4"), "OK modificarCampoExpedicion", QStringLiteral("OK modificarCampoExpedicion")},
        {"codigoPostal", Llamada(&W::codigoPostal),
         QStringLiteral("cliente=v0 cp=v1 pais=v2 param1=v3"), "OK codigoPostal", QStringLiteral("OK codigoPostal")},
        {"entrada_expediciones_agrupadas", Llamada(&W::entrada_expediciones_agrupadas),
         QStringLiteral("cliente=v0 fichero=v1 formato=v2 param1=v3"), "OK entrada_expediciones_agrupadas", QStringLiteral("OK entrada_expediciones_agrupadas")},
        {"entradaReferencias", Llamada(&W::entradaReferencias),
         QStringLiteral("cliente=v0 expedicion=v1 numeroBulto=v2 tipo=v3 referencia=v4 referencia2=v5 param1=v6"), "OK entradaReferencias", QStringLiteral("OK entradaReferencias")},
        {"entradaReferenciasMultiples", Llamada(&W::entradaReferenciasMultiples),
         QStringLiteral("cliente=v0 fichero=v1 param1=v2"), "OK entradaReferenciasMultiples", QStringLiteral("OK entradaReferenciasMultiples")},
        {"referenciasExpedicion", Llamada(&W::referenciasExpedicion),
         QStringLiteral("cliente=v0 expedicion=v1 param1=v2"), "OK referenciasExpedicion", QStringLiteral("OK referenciasExpedicion")},
        {"estadoRecogida", Llamada(&W::estadoRecogida),
         QStringLiteral("cliente=v0 recogida=v1 param1=v2"), "OK estadoRecogida", QStringLiteral("OK estadoRecogida")},
        {"recogidasFecha", Llamada(&W::recogidasFecha),
         QStringLiteral("cliente=v0 fecha=v1 param1=v2"), "OK recogidasFecha", QStringLiteral("OK recogidasFecha")},
        {"valijasCliente", Llamada(&W::valijasCliente),
         QStringLiteral("param1=v0 fecha=v1 cliente=v2 usuario=v3 codigoCliente=v4 grupoCliente=v5"), "OK valijasCliente", QStringLiteral("OK valijasCliente")},
        {"etiquetarBultoZPL", Llamada(&W::etiquetarBultoZPL),
         QStringLiteral("cliente=v0 bulto=v1"), "OK etiquetarBultoZPL", QStringLiteral("OK etiquetarBultoZPL")},
        {"edicion_expediciones", Llamada(&W::edicion_expediciones),
         QStringLiteral("cliente=v0 fichero=v1 formato=v2 param1=v3"), "OK edicion_expediciones", QStringLiteral("OK edicion_expediciones")},
        {"entradaExpedicionesAlereti", Llamada(&W::entradaExpedicionesAlereti),
         QStringLiteral("cliente=v0 fichero=v1 formato=v2 param1=v3 tipoOrdenacion=v4"), "OK entradaExpedicionesAlereti", QStringLiteral("OK entradaExpedicionesAlereti")},
        {"entrada_expedicionesB64", Llamada(&W::entrada_expedicionesB64),
         QStringLiteral("cliente=v0 fichero=v1 formato=v2 param1=v3"), "OK entrada_expedicionesB64", QStringLiteral("OK entrada_expedicionesB64")},
        {"estadoRecogidas", Llamada(&W::estadoRecogidas),
         QStringLiteral("cliente=v0 fechaEventoDesde=v1 fechaEventoHasta=v2 tipos=v3 recogida=v4 param1=v5"), "OK estadoRecogidas", QStringLiteral("OK estadoRecogidas")},
        {"confirmarExpediciones", Llamada(&W::confirmarExpediciones),
         QStringLiteral("cliente=v0 fechaDesde=v1 fechaHasta=v2 mail=v3 param1=v4"), "OK confirmarExpediciones", QStringLiteral("OK confirmarExpediciones")},
        {"datosBultos", Llamada(&W::datosBultos),
         QStringLiteral("cliente=v0 fecha=v1 param1=v2"), "OK datosBultos", QStringLiteral("OK datosBultos")},
        {"cancelarRecogida", Llamada(&W::cancelarRecogida),
         QStringLiteral("cliente=v0 recogida=v1 param1=v2"), "OK cancelarRecogida", QStringLiteral("OK cancelarRecogida")},
    };
    // The braces describe the interface: registry name, namespace of the operation, namespace of
    // the parameters (an empty QString, as they are unqualified), no action, a reply builder, the
    // hook's buffer and the rule for hidden fields. That rule goes by field name because the
    // position varies: param1 is first in valijasCliente and fourth of five in
    // entradaExpedicionesAlereti.
    cada_operacion::LlamarCadaOperacion(
        servidor, ifc,
        {"SerSENDING.WS_clientes", QLatin1String(kNsSending), QString(), cada_operacion::SinAccion(),
         [](const std::string& op, const std::string& r) {
             // Only the wrapper takes the s prefix; "return" has none, like the parameters of the
             // request. For estado_expedicion this gives s:estado_expedicionResponse holding a
             // "return" with "OK estado_expedicion". The text goes in as it is, so a row whose
             // reply had markup characters would have to escape them itself.
             return SobreRespuesta("<s:" + op + "Response xmlns:s=\"" + kNsSending + "\"><return>" + r + "</return></s:" +
                                   op + "Response>");
         },
         &visto, [](const std::string&, const QString& campo) { return campo == QLatin1String("param1"); }},
        casos);
}
