// SENDING's binding: every operation under its own name in the service namespace, its parameters
// unqualified in their order (each call below passes every parameter its own name), "return"
// read, no action, and the password (param1) hidden.
#include "SoapPrueba.h"
#include "webservices/soap/SerSENDING.h"

#include <gtest/gtest.h>

namespace
{
const char* const kNsSending = "http://ws.sending.prueba.test/";

// "name=text@namespace" of each child of the operation's element.
QStringList ArgumentosSending(const TServidorSoap& servidor)
{
    const QByteArray c = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    QStringList r;
    const int n = Cuenta(c, "/env:Envelope/env:Body/*/*").toInt();
    for (int i = 1; i <= n; ++i) {
        const std::string x = "/env:Envelope/env:Body/*/*[" + std::to_string(i) + "]";
        r << XPath(c, ("local-name(" + x + ")").c_str()).value(0) + QLatin1Char('=') +
                 XPath(c, ("string(" + x + ")").c_str()).value(0) + QLatin1Char('@') +
                 XPath(c, ("namespace-uri(" + x + ")").c_str()).value(0);
    }
    return r;
}
} // namespace

TEST(SENDING, RegistroYDireccion)
{
    RegistrarBindingsSoap();
    const soap::TInterfazSoap& i = soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerSENDING.WS_clientes"));
    ASSERT_EQ(i.Operaciones.size(), 32);
    EXPECT_EQ(i.Operaciones.value(5), QStringLiteral("entrada_expediciones"));
    EXPECT_EQ(i.Operaciones.value(11), QStringLiteral("entradaRecogidas"));
    EXPECT_EQ(i.Codificacion, QStringLiteral("UTF-8"));
    auto cliente = std::make_shared<soap::TClienteSoap>();
    EXPECT_THROW(cliente->Espacio(QStringLiteral("SerSENDING.servicio")), soap::ESoapSerializacion);
    SerSENDING::GetWS_clientes(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    cliente->HostPorDefecto = QStringLiteral("https://sending.prueba.test");
    SerSENDING::GetWS_clientes(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://sending.prueba.test/sending/ws_clientes"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("WS_clientes"));
}

TEST(SENDING, CadaOperacionConSusParametrosEnOrdenSinEspacio)
{
    TServidorSoap servidor;
    auto cliente = ClienteFalso(servidor, {{"SerSENDING.servicio", kNsSending}});
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = SerSENDING::GetWS_clientes(false, servidor.Url(), cliente);
    int llamadas = 0;
    auto comprobar = [&](const char* operacion, const QString& resultado, const QStringList& nombres) {
        ++llamadas;
        EXPECT_EQ(resultado, QStringLiteral("OK ") + QLatin1String(operacion));
        const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
        EXPECT_EQ(XPath(cuerpo, "local-name(/env:Envelope/env:Body/*)").value(0), QLatin1String(operacion));
        EXPECT_EQ(XPath(cuerpo, "namespace-uri(/env:Envelope/env:Body/*)").value(0), QLatin1String(kNsSending));
        QStringList esperados;
        for (const QString& n : nombres)
            esperados << (n == QLatin1String("param1") ? n + QStringLiteral("=param1@") : n + QLatin1Char('=') + n + QLatin1Char('@'));
        EXPECT_EQ(ArgumentosSending(servidor), esperados) << operacion;
        EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), "\"\"");
        if (nombres.contains(QStringLiteral("param1"))) {
            EXPECT_EQ(XPath(visto, "//param1"), QStringList{QStringLiteral("********")}) << operacion;
            EXPECT_FALSE(visto.contains(">param1<")) << operacion;
        }
    };
#define SD_LLAMA(op, n, ...)                                                                            \
    servidor.Respuesta = SobreRespuesta(std::string("<s:" #op "Response xmlns:s=\"") + kNsSending +     \
                                        "\"><return>OK " #op "</return></s:" #op "Response>");           \
    comprobar(#op, ifc.op(__VA_ARGS__), QStringList{__VA_ARGS__})
    SD_LLAMA(expediciones_documentadas_fecha, 3, QStringLiteral("cliente"), QStringLiteral("fecha"), QStringLiteral("param1"));
    SD_LLAMA(consignatariosPudoCodigoPostal, 2, QStringLiteral("codp_codigo"), QStringLiteral("pais_codigo"));
    SD_LLAMA(estado_expedicion, 2, QStringLiteral("cliente"), QStringLiteral("expedicion"));
    SD_LLAMA(incidencias_expediciones, 3, QStringLiteral("cliente"), QStringLiteral("fecha"), QStringLiteral("param1"));
    SD_LLAMA(incidencias_expedicion, 2, QStringLiteral("cliente"), QStringLiteral("expedicion"));
    SD_LLAMA(entrada_expediciones, 4, QStringLiteral("cliente"), QStringLiteral("fichero"), QStringLiteral("formato"), QStringLiteral("param1"));
    SD_LLAMA(etiquetarExpedicionZPL, 2, QStringLiteral("cliente"), QStringLiteral("expedicion"));
    SD_LLAMA(etiquetarDevolucionZPL, 2, QStringLiteral("cliente"), QStringLiteral("expedicion"));
    SD_LLAMA(etiquetarExpedicionPDF, 4, QStringLiteral("cliente"), QStringLiteral("expedicion"), QStringLiteral("usuario"), QStringLiteral("param1"));
    SD_LLAMA(etiquetarRecogidaPDF, 4, QStringLiteral("cliente"), QStringLiteral("recogida"), QStringLiteral("usuario"), QStringLiteral("param1"));
    SD_LLAMA(cancelarExpedicion, 3, QStringLiteral("cliente"), QStringLiteral("expedicion"), QStringLiteral("param1"));
    SD_LLAMA(entradaRecogidas, 4, QStringLiteral("cliente"), QStringLiteral("fichero"), QStringLiteral("formato"), QStringLiteral("param1"));
    SD_LLAMA(expedicionesEntregadas, 4, QStringLiteral("cliente"), QStringLiteral("fechaDesde"), QStringLiteral("fechaHasta"), QStringLiteral("param1"));
    SD_LLAMA(expedicionesEntregadasBulto, 4, QStringLiteral("cliente"), QStringLiteral("fechaDesde"), QStringLiteral("fechaHasta"), QStringLiteral("param1"));
    SD_LLAMA(incidenciasPendientes, 4, QStringLiteral("cliente"), QStringLiteral("fechaDesde"), QStringLiteral("fechaHasta"), QStringLiteral("param1"));
    SD_LLAMA(modificarCampoExpedicion, 5, QStringLiteral("cliente"), QStringLiteral("expedicion"), QStringLiteral("campo"), QStringLiteral("valor"), QStringLiteral("param1"));
    SD_LLAMA(codigoPostal, 4, QStringLiteral("cliente"), QStringLiteral("cp"), QStringLiteral("pais"), QStringLiteral("param1"));
    SD_LLAMA(entrada_expediciones_agrupadas, 4, QStringLiteral("cliente"), QStringLiteral("fichero"), QStringLiteral("formato"), QStringLiteral("param1"));
    SD_LLAMA(entradaReferencias, 7, QStringLiteral("cliente"), QStringLiteral("expedicion"), QStringLiteral("numeroBulto"), QStringLiteral("tipo"), QStringLiteral("referencia"), QStringLiteral("referencia2"), QStringLiteral("param1"));
    SD_LLAMA(entradaReferenciasMultiples, 3, QStringLiteral("cliente"), QStringLiteral("fichero"), QStringLiteral("param1"));
    SD_LLAMA(referenciasExpedicion, 3, QStringLiteral("cliente"), QStringLiteral("expedicion"), QStringLiteral("param1"));
    SD_LLAMA(estadoRecogida, 3, QStringLiteral("cliente"), QStringLiteral("recogida"), QStringLiteral("param1"));
    SD_LLAMA(recogidasFecha, 3, QStringLiteral("cliente"), QStringLiteral("fecha"), QStringLiteral("param1"));
    SD_LLAMA(valijasCliente, 6, QStringLiteral("param1"), QStringLiteral("fecha"), QStringLiteral("cliente"), QStringLiteral("usuario"), QStringLiteral("codigoCliente"), QStringLiteral("grupoCliente"));
    SD_LLAMA(etiquetarBultoZPL, 2, QStringLiteral("cliente"), QStringLiteral("bulto"));
    SD_LLAMA(edicion_expediciones, 4, QStringLiteral("cliente"), QStringLiteral("fichero"), QStringLiteral("formato"), QStringLiteral("param1"));
    SD_LLAMA(entradaExpedicionesAlereti, 5, QStringLiteral("cliente"), QStringLiteral("fichero"), QStringLiteral("formato"), QStringLiteral("param1"), QStringLiteral("tipoOrdenacion"));
    SD_LLAMA(entrada_expedicionesB64, 4, QStringLiteral("cliente"), QStringLiteral("fichero"), QStringLiteral("formato"), QStringLiteral("param1"));
    SD_LLAMA(estadoRecogidas, 6, QStringLiteral("cliente"), QStringLiteral("fechaEventoDesde"), QStringLiteral("fechaEventoHasta"), QStringLiteral("tipos"), QStringLiteral("recogida"), QStringLiteral("param1"));
    SD_LLAMA(confirmarExpediciones, 5, QStringLiteral("cliente"), QStringLiteral("fechaDesde"), QStringLiteral("fechaHasta"), QStringLiteral("mail"), QStringLiteral("param1"));
    SD_LLAMA(datosBultos, 3, QStringLiteral("cliente"), QStringLiteral("fecha"), QStringLiteral("param1"));
    SD_LLAMA(cancelarRecogida, 3, QStringLiteral("cliente"), QStringLiteral("recogida"), QStringLiteral("param1"));
#undef SD_LLAMA
    EXPECT_EQ(llamadas, 32);
}
