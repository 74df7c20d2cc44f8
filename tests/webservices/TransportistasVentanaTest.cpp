// NACEX, DHL Express, SEUR, ASM, SENDING and MRW from the real shipment window with the
// program's services: each books, prints its text label on the carrier's printer, prints it
// again and cancels at the carrier against its loopback fake.
#include "TransportistasSoapFixture.h"

#include "sales/deliverynotes/TfFACTEXPT.h"
#include "sales/masters/ReglasTransportista.h"
#include "support/TempFolder.h"
#include "webservices/soap/DHLExpressPrueba.h"
#include "webservices/windows/RegistroServiciosWeb.h"
#include "webservices/windows/TServiciosWebTransportista.h"

#include <QPlainTextEdit>
#include <QPushButton>

class TransportistasVentana : public TransportistasSoap
{
};

TEST_P(TransportistasVentana, ReservanImprimenYCancelanDesdeLaVentana)
{
    RegistrarServiciosWeb();
    ASSERT_TRUE(MDServiciosWeb);
    const TEnlacesServiciosWeb guardados = MDServiciosWeb->Enlaces;
    struct TRestaurar {
        const TEnlacesServiciosWeb& e;
        ~TRestaurar() { MDServiciosWeb->Enlaces = e; }
    } restaurar{guardados};
    MDServiciosWeb->Enlaces.Conexion = [this] { return &Empresa(); };
    MDServiciosWeb->Enlaces.Facturacion = [this] { return facturacion.get(); };
    MDServiciosWeb->Enlaces.Esperar = [](int) {};
    MDServiciosWeb->Enlaces.ImprimirEtiquetaTexto = [](const QString& t, const QString& i) {
        return ServiciosTransportistaPrograma()->ImprimirEtiquetaTexto(t, i);
    };
    Tabla("FPAGO");
    Tabla("LPACKING");
    TTempFolder carpeta;
    const std::string nacex = "urn:soap/types";
    auto nx = [&](const std::string& op, const std::string& nombre, const std::vector<std::string>& t) {
        std::string r = "<ns0:" + op + "Response xmlns:ns0=\"" + nacex + "\">";
        for (const auto& x : t)
            r += "<" + nombre + ">" + x + "</" + nombre + ">";
        return SobreRespuesta(r + "</ns0:" + op + "Response>");
    };
    const std::string zplDhl = "^XA^FDDHL^XZ";
    const std::string seurM = std::string(" xmlns:m=\"http://modelo.seur.prueba.test\"");
    const std::string asmNs = "http://asm.prueba.test/";
    auto asmR = [&](const std::string& op, const std::string& envio) {
        return SobreRespuesta("<" + op + "Response xmlns=\"" + asmNs + "\"><" + op + "Result><Servicios>" + envio +
                              "</Servicios></" + op + "Result></" + op + "Response>");
    };
    auto sendingR = [](const std::string& op, const std::string& texto) {
        return SobreRespuesta("<s:" + op + "Response xmlns:s=\"http://sending.prueba.test/\"><return>" + texto +
                              "</return></s:" + op + "Response>");
    };
    auto mrwR = [](const std::string& op, const std::string& campos) {
        return SobreRespuesta("<" + op + "Response xmlns=\"http://mrw.prueba.test/\"><" + op + "Result>" + campos +
                              "</" + op + "Result></" + op + "Response>");
    };
    struct Caso {
        QString Configuracion;
        QStringList Plantilla;
        std::map<std::string, std::string> Respuestas;
        QString IdEnvio, Etiqueta, Impreso, Anulacion;
    } casos[] = {
        {"ProveedorServicio=NACEX\r\nURL=" + falso.Url(),
         {"CodigoCliente=C1", "TipoServicio=26", "NumeroBultos=1"},
         {{"putExpedicion", nx("putExpedicion", "return", {"N-1", "0102/5"})},
          {"getEtiqueta", nx("getEtiqueta", "result", {"^XA^FDNACEX^XZ"})},
          {"cancelExpedicion", nx("cancelExpedicion", "return", {"OK"})}},
         "N-1", "EtiquetaNACEX,Etiqueta-N-1-5,TXT", "^XA^FDNACEX^XZ\r\n", "cancelExpedicion"},
        {"ProveedorServicio=DHLExpress\r\nURL=" + falso.Url(),
         {"TipoEnvio=REQUEST_COURIER", "TipoEtiqueta=ZPL", "TipoServicio=U", "Packages.RequestedPackages.Dimensions.Length=1"},
         {{"ShipmentRequest", SobreRespuesta(RespuestaEnvioDhl({{"0", "Success"}}, {QByteArray::fromStdString(zplDhl)}))},
          {"DeleteRequest", SobreRespuesta(RespuestaBorradoDhl(" code=\"0\""))}},
         "CBJ201230000123", "EtiquetaDHL0,0Etiqueta-CBJ201230000123,TXT", QString::fromStdString(zplDhl), "DeleteRequest"},
        {"ProveedorServicio=SEUR\r\nTipoRecogida=Puntual\r\nURL=" + falso.Url() + "\r\nURLRecogida=" + falso.Url() +
             "\r\nSerSEUR.recogida=http://recogida.seur.prueba.test\r\nSerSEURPrint.modelo=http://modelo.seur.prueba.test",
         {"CCCServicio=7", "TipoServicio=31"},
         {{"crearRecogida", SobreRespuesta("<ns1:crearRecogidaResponse xmlns:ns1=\"http://recogida.seur.prueba.test\">"
                                           "<ns1:out>&lt;R&gt;&lt;NUM_RECOGIDA&gt;S-1&lt;/NUM_RECOGIDA&gt;&lt;/R&gt;"
                                           "</ns1:out></ns1:crearRecogidaResponse>")},
          {"impresionIntegracionConECBWS",
           SobreRespuesta("<ns1:impresionIntegracionConECBWSResponse xmlns:ns1=\"http://localhost:7026/"
                          "ImprimirECBWebService\"><m:out" + seurM + "><m:ECB><m:string>E1</m:string></m:ECB>"
                          "<m:mensaje>OK</m:mensaje><m:traza>^XA^FDSEUR^XZ</m:traza></m:out>"
                          "</ns1:impresionIntegracionConECBWSResponse>")},
          {"anularRecogida", SobreRespuesta("<ns1:anularRecogidaResponse xmlns:ns1=\"http://recogida.seur.prueba.test\">"
                                            "<ns1:out>Recogida anulada con éxito</ns1:out></ns1:anularRecogidaResponse>")}},
         "S-1", "EtiquetaSEUR,Etiqueta-S-1,TXT", "^XA^FDSEUR^XZ", "anularRecogida"},
        {"ProveedorServicio=ASM\r\nSerASM.servicio=http://asm.prueba.test/\r\nURL=" + falso.Url(),
         {"TipoServicio=1", "TipoEtiqueta=EPL"},
         {{"GrabaServicios", asmR("GrabaServicios", "<Envio codexp=\"A-1\" uid=\"u\" codbarras=\"b\"><Resultado return=\"0\"/>"
                                                    "<Etiquetas><E>" + QByteArray("^XA^FDASM^XZ").toBase64().toStdString() +
                                                    "</E></Etiquetas></Envio>")},
          {"Anula", asmR("Anula", "<Envio><Resultado return=\"0\"/></Envio>")}},
         "A-1", "EtiquetaASM0,0Etiqueta-A-1,TXT", "^XA^FDASM^XZ", "Anula"},
        {"ProveedorServicio=SENDING\r\nSerSENDING.servicio=http://sending.prueba.test/\r\nURL=" + falso.Url(),
         {"TipoServicio=1", "TipoEtiqueta=ZPL"},
         {{"entrada_expediciones", sendingR("entrada_expediciones", "OK 4321")},
          {"etiquetarExpedicionZPL", sendingR("etiquetarExpedicionZPL", "^XA^FDSENDING^XZ")},
          {"cancelarExpedicion", sendingR("cancelarExpedicion", "OK")}},
         "4321", "EtiquetaSENDING,Etiqueta-4321,TXT", "^XA^FDSENDING^XZ\r\n", "cancelarExpedicion"},
        {"ProveedorServicio=MRW\r\nSerMRW.mrw=http://mrw.prueba.test/\r\nURL=" + falso.Url(),
         {"TipoServicio=0200", "TipoEtiqueta=ZPL"},
         {{"TransmEnvio", mrwR("TransmEnvio", "<Estado>1</Estado><NumeroEnvio>M-9</NumeroEnvio>")},
          {"GetEtiquetaEnvio", mrwR("GetEtiquetaEnvio", "<Estado>1</Estado><EtiquetaFileZpl>^XA^FDMRW^XZ</EtiquetaFileZpl>")},
          {"CancelarEnvio", mrwR("CancelarEnvio", "<Estado>1</Estado>")}},
         "M-9", "EtiquetaMRW,Etiqueta-M-9,TXT", "^XA^FDMRW^XZ", "CancelarEnvio"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.IdEnvio.toStdString());
        const QString salida = carpeta.File(QString("etiquetas%1.prn").arg(++n));
        QString memo;
        ASSERT_TRUE(ReglasTransportista::ComponerMemo(c.Configuracion + "\r\nPermitirHttp=SI\r\nUsuario=u\r\n"
                                                                        "ClaveAcceso=c\r\nImpresora=archivo:" + salida,
                                                      c.Plantilla, memo));
        Ejecutar("DELETE FROM TRANSPRT WHERE Codigo = 4");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (4, 'T', ?)", {memo});
        Ejecutar("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = '', IdEnvio = '', SituacionEnvio = '' "
                 "WHERE NumeroAlbaran = 10");
        falso.Respuestas = c.Respuestas;

        TfFACTEXPT ventana(marco->Database, *facturacion);
        ventana.NumeroAlbaran = 10;
        ventana.InizializaDatos();
        ventana.show();
        ventana.pbEnviar->click();
        EXPECT_FALSE(ventana.MensajesVisibles()) << qPrintable(ventana.MemoMensajes->toPlainText());
        EXPECT_EQ(Nota(), c.IdEnvio + ",Correcta");
        EXPECT_EQ(ventana.EditIdEnvio->text(), c.IdEnvio);
        EXPECT_EQ(Etiquetas(), c.Etiqueta);
        auto impreso = [&] {
            QFile f(salida);
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        };
        EXPECT_EQ(impreso(), c.Impreso);
        ASSERT_TRUE(ventana.pbImprimir->isEnabled());
        ventana.pbImprimir->click();
        EXPECT_EQ(impreso(), c.Impreso + c.Impreso);

        sink.Script({"SI"});
        ASSERT_TRUE(ventana.pbEliminar->isEnabled());
        ventana.pbEliminar->click();
        EXPECT_EQ(QString::fromStdString(falso.Peticiones().back().Operacion), c.Anulacion);
        EXPECT_TRUE(MensajeMostrado("Expedición eliminada correctamente."));
        EXPECT_EQ(Nota(), ",");
        EXPECT_EQ(Etiquetas(), "");
    }
}

INSTANTIATE_FOR_ENGINES(TransportistasVentana);
