// The carrier module's MES row service and the bank gateway's payment hooks against loopback
// fakes that record what they receive: the MES settings read in any case, the columns in their
// order, the answers typed (accepted, refused, failed) with the log flag down on every way out;
// the gateway's element names and SOAP actions, the default address of an empty one, and the
// fault, HTTP error and silent server each ending as the hook's false with its text.
#include "platform/net/ServidoresPrueba.h"
#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/EnlacesPagoPedido.h"
#include "support/TempFolder.h"
#include "webservices/ServicioTPVVirtual.h"
#include "webservices/TMDServiciosWeb.h"
#include "webservices/soap/RegistroTraficoServicioWeb.h"
#include "webservices/soap/SerClsWSEntrada.h"
#include "webservices/soap/SoapPrueba.h"

#include <QDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace
{
// Matching by local-name() finds the elements whatever prefix or namespace the envelope uses. The
// namespace is therefore checked apart, with namespace-uri().
const std::string kRaizMES =
    "/*[local-name()='Envelope']/*[local-name()='Body']/*[local-name()='SaveTableRow']";

// Texto goes in unescaped and may be empty, which gives a SaveTableRowResult element with no text,
// one of the accepted answers.
std::string RespuestaMES(const std::string& Texto)
{
    return SobreRespuesta(
        "<SaveTableRowResponse xmlns=\"http://tempuri.org/\"><SaveTableRowResult>" + Texto +
        "</SaveTableRowResult></SaveTableRowResponse>");
}

QStringList Nodos(const std::string& Cuerpo, const std::string& Ruta)
{
    return XPath(QByteArray::fromStdString(Cuerpo), Ruta.c_str());
}

// The module calling the fake with short waits.
struct TModuloFalso {
    // The server is declared before the module, so it is destroyed after it. The factory set in
    // the constructor captures this, so a copied or moved object would hold hooks pointing at the
    // old one.
    TServidorSoap servidor;
    TMDServiciosWeb modulo;
    // Read each time a client is made, not once at construction, so a test can shorten it for its
    // next call.
    int tiempoLlamada = 10000;
    // Keeps the client of the latest call alive after the call has ended, for tests that want to
    // use it again.
    std::shared_ptr<soap::TClienteSoap> ultimo;
    TModuloFalso()
    {
        // The connection hook yields a null pointer: these tests run without a database.
        modulo.Enlaces.Conexion = [] { return nullptr; };
        modulo.Enlaces.NuevoClienteSoap = [this] {
            ultimo = ClienteFalso(servidor, {}, tiempoLlamada);
            ultimo->TiempoConexion = 2000;
            return ultimo;
        };
    }
    // Extra is added after the fixed lines, each of which ends in CR LF, so a test can append
    // whole settings lines without a separator of its own.
    QString CfgMES(const QString& Extra = {}) const
    {
        // Names in other cases than the settings editor writes them.
        return "URL=" + servidor.Url() + "\r\nusuario=planificador\r\nCOMPANY=EMP01\r\n" + Extra;
    }
};
} // namespace

TEST(ServicioMES, FilaYRespuestas)
{
    TModuloFalso f;
    struct TCaso {
        std::string respuesta;
        TResultadoMES::TEstado estado;
        QString resultado;
    };
    // "OK" in any case and an empty result are accepted, with nothing to report. Any other text is
    // a refusal and comes back word for word, as "ERROR 12" does.
    const TCaso casos[] = {{"OK", TResultadoMES::Aceptado, {}},
                           {"ok", TResultadoMES::Aceptado, {}},
                           {"Ok", TResultadoMES::Aceptado, {}},
                           {"", TResultadoMES::Aceptado, {}},
                           {"ERROR 12", TResultadoMES::Rechazado, QStringLiteral("ERROR 12")}};
    for (const char* tabla : {"ManufacturingReference", "ManufacturingOrder", "ManufacturingPhase"})
        for (const TCaso& caso : casos) {
            f.servidor.Respuesta = RespuestaMES(caso.respuesta);
            // The filler shows that an accepted row clears the output text; if the call left it
            // alone, "antes" would remain and the comparison would fail.
            QString resultado = QStringLiteral("antes");
            const TResultadoMES r =
                f.modulo.GrabarDatosMES(f.CfgMES(), QString::fromLatin1(tabla), resultado,
                                        "code=A-1\r\ndescription=Eje ñ\r\ncode=B-2\r\n");
            EXPECT_EQ(r.Estado, caso.estado) << caso.respuesta;
            EXPECT_EQ(resultado, caso.resultado) << caso.respuesta;
            EXPECT_EQ(Nodos(f.servidor.Ultima().Cuerpo, kRaizMES + "/*[local-name()='tableName']"),
                      QStringList{QString::fromLatin1(tabla)});
        }
    // The fake's last request is the one for ManufacturingPhase answered with "ERROR 12". The
    // refusal does not matter here, since the columns are the same in every round.
    const std::string cuerpo = f.servidor.Ultima().Cuerpo;
    EXPECT_EQ(Nodos(cuerpo, kRaizMES + "/*[local-name()='user']"), QStringList{"planificador"});
    EXPECT_EQ(Nodos(cuerpo, kRaizMES + "/*[local-name()='company']"), QStringList{"EMP01"});
    // In order; a name given twice sends its first value twice.
    const std::string columna =
        kRaizMES + "/*[local-name()='columnValues']/*[local-name()='Column']";
    EXPECT_EQ(Nodos(cuerpo, columna + "/*[local-name()='name']"),
              (QStringList{"code", "description", "code"}));
    // Both "code" columns carry A-1 and B-2 is not sent. The "ñ" has to come back unchanged from
    // the request body.
    EXPECT_EQ(Nodos(cuerpo, columna + "/*[local-name()='value']"),
              (QStringList{"A-1", "Eje ñ", "A-1"}));

    // No columns: an empty array; the namespace the settings give.
    QString resultado;
    f.modulo.GrabarDatosMES(f.CfgMES("SerCAPTOR.servicio=http://mes.planta.test/\r\n"), "ManufacturingOrder",
                            resultado, {});
    EXPECT_EQ(Nodos(f.servidor.Ultima().Cuerpo, "count(" + columna + ")"), QStringList{"0"});
    EXPECT_EQ(Nodos(f.servidor.Ultima().Cuerpo, "namespace-uri(" + kRaizMES + ")"),
              QStringList{"http://mes.planta.test/"});
    // The action follows the configured namespace: its text, then the operation name, inside
    // quotes.
    EXPECT_EQ(f.servidor.Ultima().Cabecera("SOAPAction"), "\"http://mes.planta.test/SaveTableRow\"");
}

TEST(ServicioMES, FallosYRegistro)
{
    TModuloFalso f;
    TTempFolder registro;
    // The log folder is set through a free function and not on the module, so it would outlast
    // this test. The guard below puts it back on every exit.
    FijarCarpetaRegistroTrafico(registro.Path());
    const auto restaurar = qScopeGuard([] { FijarCarpetaRegistroTrafico(QString()); });
    f.servidor.Respuesta = RespuestaMES("OK");
    QString resultado;
    EXPECT_EQ(
        f.modulo
            .GrabarDatosMES(f.CfgMES("LogActivado=SI\r\n"), "ManufacturingOrder", resultado, "a=1")
            .Estado,
        TResultadoMES::Aceptado);
    // One call leaves one file for the envelope and one for the answer, and both names carry the
    // table.
    EXPECT_EQ(QDir(registro.Path()).entryList({"MES_Envio_ManufacturingOrder_*.xml"}).size(), 1);
    EXPECT_EQ(QDir(registro.Path()).entryList({"MES_Respuesta_ManufacturingOrder_*.xml"}).size(),
              1);
    // The flag is a member of the module and not of the call, so it must be down again once the
    // call returns; left up, it could reach a later call whose settings do not ask for a log.
    EXPECT_FALSE(f.modulo.LogMESActivo);

    // Nobody listening: the typed failure, no exception, the flag down.
    const QString cerrado =
        QStringLiteral("Url=http://127.0.0.1:%1/mes\r\nLogActivado=SI\r\n").arg(PuertoLibre());
    // PuertoLibre supplies a port with no listener, so the connection itself fails. The settings
    // ask for the log, so the flag goes up before the failure and has to be lowered on this path
    // too.
    TResultadoMES r = f.modulo.GrabarDatosMES(cerrado, "ManufacturingOrder", resultado, "a=1");
    EXPECT_EQ(r.Estado, TResultadoMES::Fallo);
    EXPECT_TRUE(resultado.startsWith("Error: ")) << resultado.toStdString();
    EXPECT_FALSE(f.modulo.LogMESActivo);
    // A SOAP fault.
    f.servidor.Estado = 500;
    f.servidor.Respuesta = SobreFallo("Tabla desconocida");
    // The fault's own text must reach the caller inside r.Texto; the check uses contains, so words
    // around it are allowed.
    r = f.modulo.GrabarDatosMES(f.CfgMES(), "X", resultado, "a=1");
    EXPECT_EQ(r.Estado, TResultadoMES::Fallo);
    EXPECT_TRUE(r.Texto.contains("Tabla desconocida")) << r.Texto.toStdString();
    // No address and no host: the runtime's own words.
    r = f.modulo.GrabarDatosMES("Usuario=u", "X", resultado, "a=1");
    EXPECT_EQ(r.Estado, TResultadoMES::Fallo);
    EXPECT_TRUE(r.Texto.contains("Dirección del servicio no configurada")) << r.Texto.toStdString();
    // An empty address goes to the service's path on the configured host.
    f.servidor.Estado = 200;
    f.servidor.Respuesta = RespuestaMES("OK");
    r = f.modulo.GrabarDatosMES("HostPorDefecto=" + f.servidor.Url().section('/', 0, 2), "X",
                                resultado, "a=1");
    EXPECT_EQ(r.Estado, TResultadoMES::Aceptado) << r.Texto.toStdString();
    EXPECT_EQ(f.servidor.Ultima().Ruta, "/captor/webservices/public/savedata.asmx");
}

// Each test gets its own fake and module, and the payment hooks are installed on that module
// before the body runs.
class PasarelaTPV : public ::testing::Test
{
protected:
    void SetUp() override { InstalarServicioTPVVirtual(f.modulo); }
    // The hooks sit in a static table and were installed on f.modulo, which dies with the fixture.
    // Emptying the table here, while the module still exists, keeps a later test from calling into
    // a destroyed object.
    void TearDown() override { TEnlacesPagoPedido::Servicio() = {}; }
    TModuloFalso f;
    QString respuesta, error;
};

TEST_F(PasarelaTPV, PeticionYConsulta)
{
    // The document itself holds markup, an entity and a nested element. It must travel as plain
    // text: escaped once in the envelope, so that reading datoEntrada gives back exactly this
    // string, with "&amp;" still in it.
    const QString documento =
        QStringLiteral("<DATOSENTRADA><DS_MERCHANT_TITULAR>Nuñez &amp; <x/></DS_MERCHANT_TITULAR>"
                       "</DATOSENTRADA>");
    f.servidor.Respuesta =
        SobreRespuesta("<trataPeticionResponse xmlns=\"http://webservice.sis.sermepa.es\">"
                       "<trataPeticionReturn>&lt;RETORNOXML&gt;ñ</trataPeticionReturn>"
                       "</trataPeticionResponse>");
    // The hooks return true or false and fill one of two texts, respuesta or error. ASSERT stops
    // the test here because the next checks read the answer.
    ASSERT_TRUE(
        TEnlacesPagoPedido::Servicio().trataPeticion(f.servidor.Url(), documento, respuesta, error))
        << error.toStdString();
    // The answer is unescaped once: "&lt;RETORNOXML&gt;ñ" in the body becomes "<RETORNOXML>ñ".
    EXPECT_EQ(respuesta, "<RETORNOXML>ñ");
    const std::string raiz =
        "/*[local-name()='Envelope']/*[local-name()='Body']/*[local-name()='trataPeticion']";
    EXPECT_EQ(Nodos(f.servidor.Ultima().Cuerpo, raiz + "/*[local-name()='datoEntrada']"),
              QStringList{documento});
    EXPECT_EQ(Nodos(f.servidor.Ultima().Cuerpo, "namespace-uri(" + raiz + ")"),
              QStringList{"http://webservice.sis.sermepa.es"});
    // This operation has no action of its own; a missing header and a pair of empty quotes both
    // pass.
    EXPECT_TRUE(f.servidor.Ultima().Cabecera("SOAPAction").empty() ||
                f.servidor.Ultima().Cabecera("SOAPAction") == "\"\"")
        << f.servidor.Ultima().Cabecera("SOAPAction");

    f.servidor.Respuesta =
        SobreRespuesta("<consultaOperacionesResponse xmlns=\"https://webservices.apl02.redsys.es\">"
                       "<consultaOperacionesReturn>&lt;Messages/&gt;</consultaOperacionesReturn>"
                       "</consultaOperacionesResponse>");
    ASSERT_TRUE(TEnlacesPagoPedido::Servicio().consultaOperaciones(f.servidor.Url(), "<Version/>",
                                                                   respuesta, error))
        << error.toStdString();
    EXPECT_EQ(respuesta, "<Messages/>");
    // Here the action is the bare operation name, without the namespace in front that the MES
    // service uses.
    EXPECT_EQ(f.servidor.Ultima().Cabecera("SOAPAction"), "\"consultaOperaciones\"");
    EXPECT_EQ(Nodos(f.servidor.Ultima().Cuerpo,
                    "/*[local-name()='Envelope']/*[local-name()='Body']/"
                    "*[local-name()='consultaOperaciones']"
                    "/*[local-name()='cadenaXML']"),
              QStringList{"<Version/>"});

    // With true as its first argument the factory throws instead of returning a proxy. The client
    // passed in is the one left in f.ultimo by the call above.
    EXPECT_THROW(SerClsWSEntrada::GetSerClsWSEntrada(true, f.servidor.Url(), f.ultimo),
                 soap::ESoap);
}

TEST_F(PasarelaTPV, FallosDeLaPasarela)
{
    // A fault arrives with HTTP status 500. The status stays set for the plain-text answer that
    // follows.
    f.servidor.Estado = 500;
    f.servidor.Respuesta = SobreFallo("Firma incorrecta");
    EXPECT_FALSE(
        TEnlacesPagoPedido::Servicio().trataPeticion(f.servidor.Url(), "<x/>", respuesta, error));
    EXPECT_TRUE(error.contains("Firma incorrecta")) << error.toStdString();

    // Cleared so that the non-empty check afterwards proves the new call wrote its own text and
    // the fault's is not simply still there.
    error.clear();
    // The body is not XML at all, so there is no fault text to quote. The hook must still return
    // false with some explanation; the wording is left open.
    f.servidor.Respuesta = "Internal Server Error";
    f.servidor.TipoContenido = "text/plain";
    EXPECT_FALSE(TEnlacesPagoPedido::Servicio().consultaOperaciones(f.servidor.Url(), "<x/>",
                                                                    respuesta, error));
    EXPECT_FALSE(error.isEmpty());

    // A server that never answers ends at the client's time-out.
    error.clear();
    // The server waits 20000 ms and the client 300 ms, so the client's limit ends the call. The
    // new value counts because the hook makes its client during the call.
    f.tiempoLlamada = 300;
    f.servidor.Espera = std::chrono::milliseconds(20000);
    EXPECT_FALSE(
        TEnlacesPagoPedido::Servicio().trataPeticion(f.servidor.Url(), "<x/>", respuesta, error));
    EXPECT_FALSE(error.isEmpty());
    f.servidor.Espera = std::chrono::milliseconds(0);

    // An empty address is the gateway's default endpoint (stopped before it leaves).
    QString direccion;
    // Replaces the fixture's factory with one that captures the local variable direccion by
    // reference, so it is valid just until this test body ends.
    f.modulo.Enlaces.NuevoClienteSoap = [&] {
        auto c = std::make_shared<soap::TClienteSoap>();
        // The callback is stored inside the client, so it captures a raw pointer; a shared_ptr
        // would make the client own itself and it would not be freed.
        c->AlEnviar = [&direccion, c = c.get()](const QByteArray&) {
            direccion = c->URL;
            // Thrown before anything is sent, so no real address is contacted. It is a plain
            // runtime_error and not a SOAP error, and the hook must turn it into false as well.
            throw std::runtime_error("detenida");
        };
        return c;
    };
    EXPECT_FALSE(TEnlacesPagoPedido::Servicio().trataPeticion(QString(), "<x/>", respuesta, error));
    EXPECT_EQ(direccion, ClavesTPVVirtual::DireccionEntradaPorDefecto());
    EXPECT_FALSE(
        TEnlacesPagoPedido::Servicio().consultaOperaciones(QString(), "<x/>", respuesta, error));
    // The second call overwrites direccion, so this proves the two operations have separate
    // default addresses.
    EXPECT_EQ(direccion, ClavesTPVVirtual::DireccionConsultasPorDefecto());
}
