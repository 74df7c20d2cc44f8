// SEUR's three bindings (pickups, label printing, catalogue): their registration and addresses,
// the in0... parameters, the records of the printing answers (barcode arrays, single strings in
// the order records, "out" in the model namespace), the untyped catalogue values and the secrets
// hidden in the hooks.
#include "SoapPrueba.h"
#include "webservices/soap/SerSEUR.h"
#include "webservices/soap/SerSEUR2.h"
#include "webservices/soap/SerSEURPrint.h"

#include <gtest/gtest.h>

namespace
{
// The tests' values of the namespaces the carrier gives.
const char* const kNsRecogida = "http://recogida.seur.prueba.test";
const char* const kNsModelo = "http://modelo.seur.prueba.test";
const char* const kNsCatalogo = "http://catalogo.prueba.test";
const char* const kNsImpresion = "http://localhost:7026/ImprimirECBWebService";

std::shared_ptr<soap::TClienteSoap> ClienteSeur(const TServidorSoap& servidor)
{
    RegistrarBindingsSoap();
    auto c = std::make_shared<soap::TClienteSoap>();
    c->EspaciosNombres.insert(QStringLiteral("SerSEUR.recogida"), QString::fromLatin1(kNsRecogida));
    c->EspaciosNombres.insert(QStringLiteral("SerSEURPrint.modelo"), QString::fromLatin1(kNsModelo));
    c->EspaciosNombres.insert(QStringLiteral("SerSEUR2.catalogo"), QString::fromLatin1(kNsCatalogo));
    c->PermitirHttp = true; // the fake speaks plain HTTP on loopback
    c->URL = servidor.Url();
    c->TiempoConexion = 10000;
    c->TiempoLlamada = 10000;
    return c;
}

std::string RespuestaSeur(const char* ns, const std::string& operacion, const std::string& out)
{
    return SobreRespuesta("<ns1:" + operacion + "Response xmlns:ns1=\"" + ns + "\">" + out + "</ns1:" +
                          operacion + "Response>");
}

// The children of the body's element: their local names and namespaces, in order.
QStringList HijosSeur(const TServidorSoap& servidor)
{
    const QByteArray c = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    QStringList r;
    const int n = Cuenta(c, "/env:Envelope/env:Body/*/*").toInt();
    for (int i = 1; i <= n; ++i) {
        const std::string x = "/env:Envelope/env:Body/*/*[" + std::to_string(i) + "]";
        r << XPath(c, ("local-name(" + x + ")").c_str()).value(0) + QLatin1Char('@') +
                 XPath(c, ("namespace-uri(" + x + ")").c_str()).value(0);
    }
    return r;
}

const soap::TInterfazSoap& InterfazSeur(const char* nombre)
{
    RegistrarBindingsSoap();
    return soap::TRegistroSoap::Instancia().Interfaz(QLatin1String(nombre));
}
} // namespace

TEST(SEUR, RegistroEspaciosYDirecciones)
{
    const struct {
        const char* interfaz;
        int operaciones;
        const char* codificacion;
    } casos[] = {
        {"SerSEUR.WSCrearRecogidaPortType", 3, "UTF-8"},
        {"SerSEURPrint.ImprimirECBWebServicePortType", 17, ""},
        {"SerSEUR2.WSServiciosWebPublicosPortType", 29, "UTF-8"},
    };
    for (const auto& c : casos) {
        const soap::TInterfazSoap& i = InterfazSeur(c.interfaz);
        EXPECT_EQ(i.Operaciones.size(), c.operaciones) << c.interfaz;
        EXPECT_EQ(i.Codificacion, QLatin1String(c.codificacion)) << c.interfaz;
        for (int n = 0; n < c.operaciones; ++n)
            EXPECT_EQ(i.Accion(n), QString()) << c.interfaz << n;
        EXPECT_TRUE(i.Cabeceras.isEmpty());
    }
    EXPECT_EQ(InterfazSeur("SerSEURPrint.ImprimirECBWebServicePortType").Operaciones.value(15),
              QStringLiteral("impresionIntegracionConECBWS"));
    EXPECT_EQ(InterfazSeur("SerSEUR2.WSServiciosWebPublicosPortType").Operaciones.value(26),
              QStringLiteral("infoServicio"));

    // Only the printing namespace has a value of its own; the carrier gives the others.
    auto cliente = std::make_shared<soap::TClienteSoap>();
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerSEURPrint.impresion")), QLatin1String(kNsImpresion));
    for (const char* slot : {"SerSEUR.recogida", "SerSEURPrint.modelo", "SerSEUR2.catalogo"})
        EXPECT_THROW(cliente->Espacio(QLatin1String(slot)), soap::ESoapSerializacion) << slot;

    // No host of our own: the paths go on the client's host.
    SerSEUR::GetWSCrearRecogidaPortType(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    cliente->HostPorDefecto = QStringLiteral("https://seur.prueba.test");
    SerSEUR::GetWSCrearRecogidaPortType(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://seur.prueba.test/webseur/services/WSCrearRecogida"));
    SerSEURPrint::GetImprimirECBWebServicePortType(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://seur.prueba.test/CIT-war/services/ImprimirECBWebService"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("ImprimirECBWebService"));
    SerSEUR2::GetWSServiciosWebPublicosPortType(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://seur.prueba.test/WSEcatalogoPublicos/servlet/XFireServlet/"
                                           "WSServiciosWebPublicos"));
}

TEST(SEUR, RecogidaYAnulacionConLaClaveOculta)
{
    TServidorSoap servidor;
    auto cliente = ClienteSeur(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = SerSEUR::GetWSCrearRecogidaPortType(false, servidor.Url(), cliente);
    servidor.Respuesta = RespuestaSeur(kNsRecogida, "crearRecogida",
                                   "<ns1:out>&lt;RECOGIDA&gt;&lt;NUM_RECOGIDA&gt;77&lt;/NUM_RECOGIDA&gt;&lt;/RECOGIDA&gt;</ns1:out>");
    EXPECT_EQ(ifc.crearRecogida(QStringLiteral("<RECOGIDA/>")),
              QStringLiteral("<RECOGIDA><NUM_RECOGIDA>77</NUM_RECOGIDA></RECOGIDA>"));
    EXPECT_EQ(HijosSeur(servidor), QStringList{QStringLiteral("in0@") + QLatin1String(kNsRecogida)});
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), "\"\"");

    servidor.Respuesta = RespuestaSeur(kNsRecogida, "anularRecogida", "<ns1:out>Recogida anulada con éxito</ns1:out>");
    EXPECT_EQ(ifc.anularRecogida(QString(), QStringLiteral("77"), QStringLiteral("AccesoSeur"), QStringLiteral("AccesoSeur")),
              QStringLiteral("Recogida anulada con éxito"));
    EXPECT_EQ(HijosSeur(servidor).size(), 4);
    EXPECT_EQ(XPath(visto, "//*[local-name()='in2' or local-name()='in3']"),
              (QStringList{QStringLiteral("********"), QStringLiteral("********")}));
    EXPECT_FALSE(visto.contains("AccesoSeur"));
    EXPECT_TRUE(QByteArray::fromStdString(servidor.Ultima().Cuerpo).contains("AccesoSeur"));

    // A nil answer reads as an empty text.
    servidor.Respuesta = RespuestaSeur(kNsRecogida, "crearRecogidaInternacional",
                                   "<ns1:out xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>");
    EXPECT_EQ(ifc.crearRecogidaInternacional(QStringLiteral("x")), QString());
}

TEST(SEUR, LasIntegracionesLeenCodigosMensajeTrazaYPdf)
{
    TServidorSoap servidor;
    auto cliente = ClienteSeur(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = SerSEURPrint::GetImprimirECBWebServicePortType(false, servidor.Url(), cliente);
    const std::string m = std::string(" xmlns:m=\"") + kNsModelo + "\"";
    // "out" of a record answer comes in the model namespace.
    servidor.Respuesta = RespuestaSeur(kNsImpresion, "impresionIntegracionConECBWS",
                                   "<m:out" + m + "><m:ECB><m:string>E1</m:string><m:string>E2</m:string></m:ECB>"
                                   "<m:mensaje>OK</m:mensaje><m:refExped><m:string>R1</m:string></m:refExped>"
                                   "<m:traza>^XA^FO^XZ</m:traza></m:out>");
    const auto r = ifc.impresionIntegracionConECBWS(QStringLiteral("u"), QStringLiteral("Cl4veSeur"), QStringLiteral("T"),
                                                    QStringLiteral("ZEBRA"), QStringLiteral("2C"), QStringLiteral("<ENVIO/>"),
                                                    QStringLiteral("aa.xml"), QStringLiteral("B12345678"), 4321, -1,
                                                    QStringLiteral("INV"));
    EXPECT_EQ(r.ECB, (std::vector<QString>{QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(r.mensaje, QStringLiteral("OK"));
    EXPECT_EQ(r.refExped, std::vector<QString>{QStringLiteral("R1")});
    EXPECT_EQ(r.traza, QStringLiteral("^XA^FO^XZ"));
    const QStringList hijos = HijosSeur(servidor);
    ASSERT_EQ(hijos.size(), 11);
    for (int n = 0; n < 11; ++n)
        EXPECT_EQ(hijos[n], QStringLiteral("in%1@").arg(n) + QLatin1String(kNsImpresion));
    const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    EXPECT_EQ(XPath(cuerpo, "//*[local-name()='in8']"), QStringList{QStringLiteral("4321")});
    EXPECT_EQ(XPath(cuerpo, "//*[local-name()='in9']"), QStringList{QStringLiteral("-1")});
    EXPECT_EQ(XPath(visto, "//*[local-name()='in1']"), QStringList{QStringLiteral("********")});

    servidor.Respuesta = RespuestaSeur(kNsImpresion, "impresionIntegracionPDFConECBWS",
                                   "<m:out" + m + "><m:ECB><m:string>E9</m:string></m:ECB><m:PDF>JVBERi0=</m:PDF>"
                                   "<m:mensaje>Error de datos</m:mensaje></m:out>");
    const auto p = ifc.impresionIntegracionPDFConECBWS(QStringLiteral("u"), QStringLiteral("Cl4veSeur"), QStringLiteral("<ENVIO/>"),
                                                       QStringLiteral("aa.xml"), QStringLiteral("B1"), 1, -1, QStringLiteral("INV"));
    EXPECT_EQ(p.ECB, std::vector<QString>{QStringLiteral("E9")});
    EXPECT_EQ(p.PDF, QStringLiteral("JVBERi0="));
    EXPECT_EQ(p.mensaje, QStringLiteral("Error de datos"));
    EXPECT_FALSE(p.refExped.has_value());
    EXPECT_EQ(XPath(visto, "//*[local-name()='in1']"), QStringList{QStringLiteral("********")});
    EXPECT_FALSE(visto.contains("Cl4veSeur"));

    // The order records hold single strings.
    servidor.Respuesta = RespuestaSeur(kNsImpresion, "impresionIntegracionOrderPDFConECBWS",
                                   "<m:out" + m + "><m:envioList><m:EnvioImprOrderPDFConECBWS><m:bultoList>"
                                   "<m:BultoImprOrderPDFConECBWS><m:ECB>B1</m:ECB><m:PDF>P1</m:PDF></m:BultoImprOrderPDFConECBWS>"
                                   "<m:BultoImprOrderPDFConECBWS><m:ECB>B2</m:ECB></m:BultoImprOrderPDFConECBWS>"
                                   "</m:bultoList><m:refExped>REF</m:refExped></m:EnvioImprOrderPDFConECBWS></m:envioList>"
                                   "</m:out>");
    const auto o = ifc.impresionIntegracionOrderPDFConECBWS({}, {}, {}, {}, {}, 0, 0, {});
    ASSERT_TRUE(o.envioList.has_value());
    ASSERT_EQ(o.envioList->size(), 1u);
    const auto& envio = o.envioList->front();
    EXPECT_EQ(envio.refExped, QStringLiteral("REF"));
    ASSERT_EQ(envio.bultoList->size(), 2u);
    EXPECT_EQ((*envio.bultoList)[0].ECB, QStringLiteral("B1"));
    EXPECT_EQ((*envio.bultoList)[0].PDF, QStringLiteral("P1"));
    EXPECT_EQ((*envio.bultoList)[1].ECB, QStringLiteral("B2"));
    EXPECT_FALSE((*envio.bultoList)[1].PDF.has_value());
    EXPECT_FALSE(o.mensaje.has_value());
}

TEST(SEUR, ElCatalogoDevuelveValoresSinTipo)
{
    TServidorSoap servidor;
    auto cliente = ClienteSeur(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = SerSEUR2::GetWSServiciosWebPublicosPortType(false, servidor.Url(), cliente);
    // Rows of at least two values: the service code and its description.
    servidor.Respuesta = RespuestaSeur(kNsCatalogo, "infoServicio",
                                   "<ns1:out><ns1:item><ns1:item>1</ns1:item><ns1:item>SEUR 24</ns1:item></ns1:item>"
                                   "<ns1:item><ns1:item>3</ns1:item><ns1:item>SEUR 10</ns1:item><ns1:item>x</ns1:item>"
                                   "</ns1:item></ns1:out>");
    const soap::TVariante v = ifc.infoServicio(QString(), QString(), QStringLiteral("u"), QStringLiteral("Cl4veCat"));
    ASSERT_EQ(v.Tipo, soap::TVariante::TTipo::Lista);
    ASSERT_EQ(v.Lista.size(), 2u);
    EXPECT_EQ(v.Lista[0].Lista.size(), 2u);
    EXPECT_EQ(v.Lista[0].Lista[1].Texto, QStringLiteral("SEUR 24"));
    EXPECT_EQ(v.Lista[1].Lista.size(), 3u);
    EXPECT_EQ(v.Lista[1].Lista[0].Texto, QStringLiteral("3"));
    EXPECT_EQ(XPath(visto, "//*[local-name()='in3']"), QStringList{QStringLiteral("********")});
    EXPECT_FALSE(visto.contains("Cl4veCat"));
    EXPECT_EQ(HijosSeur(servidor).value(0), QStringLiteral("in0@") + QLatin1String(kNsCatalogo));

    // An untyped parameter travels as its text.
    servidor.Respuesta = RespuestaSeur(kNsCatalogo, "puntosDeVenta", "<ns1:out>28001</ns1:out>");
    EXPECT_EQ(ifc.puntosDeVenta(soap::TVariante::DeTexto(QStringLiteral("28"))).Texto, QStringLiteral("28001"));
    EXPECT_EQ(XPath(QByteArray::fromStdString(servidor.Ultima().Cuerpo), "//*[local-name()='in0']"),
              QStringList{QStringLiteral("28")});
    servidor.Respuesta = RespuestaSeur(kNsCatalogo, "urgenciaStr", "<ns1:out>&lt;x/&gt;</ns1:out>");
    EXPECT_EQ(ifc.urgenciaStr(QStringLiteral("a")), QStringLiteral("<x/>"));
}
