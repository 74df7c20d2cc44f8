// The export of an order to the MES through a scripted client: the records in their order,
// their columns, the log of each, refusals, failures, cancelling and a missing order.
#include "ProduccionFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "production/core/ClienteMESSoap.h"
#include "production/core/ExportacionMES.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/soap/RegistroTraficoServicioWeb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>
#include <thread>

// The definitions Debian built the library with (its pkg-config Cflags): the classes match.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

namespace
{

// Answers each record from a script ("" accepted, "!text" a failure, else a refusal).
class TClienteGuionMES : public TClienteMES
{
public:
    // Consumed from the front, one entry per record sent. Once it runs out, further records are
    // accepted, so a test scripts only up to the last answer it cares about.
    QStringList Guion;
    // A copy of what one call received, kept so that a test can check the records after the export
    // has returned.
    struct TEnvio
    {
        QString Tabla;
        TColumnasMES Columnas;
        TConfiguracionMES Cfg;
    };
    QVector<TEnvio> Enviados;
    // Notes the record before looking at the script, so one that fails or is refused still counts
    // in Enviados. That is why the transport error test sees five sends but only four log rows.
    TRespuestaMES GrabarDatosMES(const TConfiguracionMES& Cfg, const QString& Tabla, const TColumnasMES& Columnas) override
    {
        Enviados.append({Tabla, Columnas, Cfg});
        const QString r = Guion.isEmpty() ? QString() : Guion.takeFirst();
        // The mark is tested first and cut off with mid(1), so the "!" never shows up in the error
        // the export reports.
        if (r.startsWith('!'))
            return {TRespuestaMES::Fallo, r.mid(1)};
        // The comparison ignores case: "ok" and "OK" are both accepted, as is an empty answer.
        if (r.isEmpty() || r.toUpper() == "OK")
            return {TRespuestaMES::Aceptado, {}};
        return {TRespuestaMES::Rechazado, r};
    }
    // Gives the first column of that name in record i, which must exist in Enviados. A column that
    // was not sent reads "none", so it can be told from one sent with an empty value.
    QString Valor(int i, const QString& nombre) const
    {
        for (const auto& [n, v] : Enviados[i].Columnas)
            if (n == nombre)
                return v;
        return "none";
    }
};

// Order 7 as set up here gives nine records: its article P, three components, the order itself and
// four phases. By index these are 0, 1 to 3, 4, and 5 to 8, which the tests rely on.
class ExportacionMES : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // checked again here before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LOGMES", "GRANALIS", "GRANTAB"})
            Tabla(QString::fromLatin1(t));
        // One "Key=Value" per line, split by CRLF. The scripted client opens no connection, so
        // this Url only matters as text; the tests with a real client replace the whole parameter.
        ParametroProduccion("CfgMES", "Url=http://127.0.0.1:1/mes\r\nCompany=C1\r\nUsuario=U1\r\nLogActivado=NO");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Pieza')");
        Ejecutar("INSERT INTO ORDEN (Numero, Descripcion, CodigoArticulo, Cantidad) VALUES (7, 'Lote siete', 'P', 12)");
        int linea = 0;
        // C1 appears twice on purpose: a repeated component is sent and logged once per line, not
        // merged. The sequences come out as 10, 20 and 30.
        for (const char* comp : {"C1", "C2", "C1"})
            Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Descripcion)"
                     " VALUES (7, 'P', ?, ?, ?)",
                     {++linea * 10, comp, QString("Comp %1").arg(comp)});
        // Pieces per hour, one for each phase. They cover an exact division (3600 / 0.5 = 7200),
        // one with decimals to cut (0.7), a zero that cannot be divided by, and a rate above one
        // (2 gives 1800).
        const double tiempos[] = {0.5, 0.7, 0, 2};
        for (int i = 0; i < 4; ++i)
            Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, Descripcion, CodigoProceso,"
                     " TiempoEjecucionPrev) VALUES (7, ?, 'P', ?, 'TOR', ?)",
                     {(i + 1) * 10, QString("Fase %1").arg(i + 1), tiempos[i]});
        Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('MEC', 'Mecanizado', 'Centros'),"
                 " ('OTRO', 'Otro', 'Otra')");
        // The process belongs to two analysis groups. Only MEC is of the category "Centros" chosen
        // in the options below, so it must win as workplaceGroup over OTRO.
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('PROCESO', 'TOR', 'MEC'),"
                 " ('PROCESO', 'TOR', 'OTRO')");
        opciones.CategoriaProceso = "Centros";
    }
    // The whole log as one line, in the order written: "id:type:record:state:answer" joined by
    // spaces. A NULL answer reads "-", which keeps it apart from an empty text.
    QString Log() const
    {
        QStringList t;
        const TSqlResult r = produccion->Conexion().Execute(
            "SELECT Id, TipoRegistro, IdRegistro, Situacion, Respuesta FROM LOGMES ORDER BY Id");
        for (const auto& f : r.rows)
            t << QString("%1:%2:%3:%4:%5").arg(f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                               f[4].isNull() ? "-" : f[4].toString());
        return t.join(' ');
    }
    TClienteGuionMES cliente;
    TOpcionesExportacionMES opciones;
};

TEST_P(ExportacionMES, EveryRecordSentInOrderAndLogged)
{
    // One answer per record, mixing the accepted spellings. Only the ninth, for the last phase, is
    // a refusal.
    cliente.Guion = {"", "ok", "", "OK", "", "", "", "", "Fase rechazada"};
    const auto r = ExportarOrdenMES(*produccion, 7, cliente, opciones);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    // Must be an ASSERT: the checks below index up to record 8 and would run past the end of a
    // shorter list.
    ASSERT_EQ(cliente.Enviados.size(), 9);
    QStringList tablas;
    for (const auto& e : cliente.Enviados)
        tablas << e.Tabla;
    EXPECT_EQ(tablas, QStringList({"ManufacturingReference", "ManufacturingReference", "ManufacturingReference",
                                   "ManufacturingReference", "ManufacturingOrder", "ManufacturingPhase",
                                   "ManufacturingPhase", "ManufacturingPhase", "ManufacturingPhase"}));
    // Compared as a whole, so an added, lost or reordered column fails too. The name comes from
    // the article's description and the description from the order's own.
    EXPECT_EQ(cliente.Enviados[4].Columnas,
              TColumnasMES({{"manufacturingOrder", "7"}, {"manufacturingOrderName", "Pieza"},
                            {"manufacturingOrderDescription", "Lote siete"}, {"manufacturingReference", "P"},
                            {"standardProdDuration", "0"}, {"plannedQuantity", ValorATexto(12.0)},
                            {"manufacturingState", "Abierta"}, {"recordState", "OP"}}));
    EXPECT_EQ(cliente.Valor(0, "manufacturingReferenceName"), "Pieza");
    EXPECT_EQ(cliente.Valor(1, "manufacturingReference"), "C1");
    EXPECT_EQ(cliente.Valor(5, "workplaceGroup"), "MEC");
    EXPECT_EQ(cliente.Valor(5, "manufacturingPhaseDescription"), "Fase 1");
    EXPECT_EQ(cliente.Valor(5, "standardProdDuration"), "7200");
    // 3600 / 0.7 is 5142.86: the seconds are cut, not rounded to 5143.
    EXPECT_EQ(cliente.Valor(6, "standardProdDuration"), "5142");
    // An execution time of 0 has no rate and does not stop the export.
    EXPECT_EQ(cliente.Valor(7, "standardProdDuration"), "0");
    EXPECT_EQ(cliente.Valor(8, "standardProdDuration"), "1800");
    EXPECT_EQ(cliente.Valor(8, "standardProdRate"), ValorATexto(2.0));
    EXPECT_EQ(cliente.Enviados[0].Cfg.Usuario, "U1");
    EXPECT_EQ(cliente.Enviados[0].Cfg.Company, "C1");
    // Phases are logged under the number of their order, not their sequence, so the four
    // "Operaciones" rows differ only in Id and answer.
    EXPECT_EQ(Log(), "1:Articulo:P:Correcta:- 2:Articulo:C1:Correcta:- 3:Articulo:C2:Correcta:- "
                     "4:Articulo:C1:Correcta:- 5:Orden:7:Correcta:- 6:Operaciones:7:Correcta:- "
                     "7:Operaciones:7:Correcta:- 8:Operaciones:7:Correcta:- "
                     "9:Operaciones:7:Incorrecta:Fase rechazada");
    // The answer to the last record.
    EXPECT_EQ(r.Respuesta, "Fase rechazada");
}

TEST_P(ExportacionMES, ARefusalIsLoggedAndTheExportGoesOn)
{
    // Only the first two records are scripted; the seven after the refusal are accepted by the
    // empty script.
    cliente.Guion = {"", "Referencia desconocida"};
    const auto r = ExportarOrdenMES(*produccion, 7, cliente, opciones);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(cliente.Enviados.size(), 9);
    EXPECT_TRUE(Log().contains("2:Articulo:C1:Incorrecta:Referencia desconocida 3:Articulo:C2:Correcta:-"));
    // The result carries the answer to the last record alone, which was accepted. The refusal of
    // the second record is found only in the log.
    EXPECT_TRUE(r.Respuesta.isEmpty());
}

TEST_P(ExportacionMES, ATransportErrorEndsItWithoutLoggingTheFailingRecord)
{
    // The four references pass and the fifth record, the order itself, fails. No phase is tried
    // after it, and the four rows already logged stay.
    cliente.Guion = {"", "", "", "", "!No se pudo conectar con el MES"};
    const auto r = ExportarOrdenMES(*produccion, 7, cliente, opciones);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "No se pudo conectar con el MES");
    EXPECT_EQ(cliente.Enviados.size(), 5);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOGMES").toInt(), 4);
}

TEST_P(ExportacionMES, OnlyTheSequenceToExportAndNoneWhenTheOrderLacksIt)
{
    const struct {
        // Sequence 20 matches the second phase. Sequence 99 matches none, which is no error: the
        // four references and the order are still sent, five records in all.
        const char* secuencia;
        int fases;
    } casos[] = {{"20", 1}, {"99", 0}};
    for (const auto& caso : casos) {
        // The client is shared by both rounds, so without this the second count would include the
        // records of the first.
        cliente.Enviados.clear();
        ParametroProduccion("CfgMES", QString("Usuario=U1\r\nSecuenciaAExportar=%1").arg(caso.secuencia));
        ASSERT_TRUE(ExportarOrdenMES(*produccion, 7, cliente, opciones).Ok);
        EXPECT_EQ(cliente.Enviados.size(), 5 + caso.fases) << caso.secuencia;
    }
    // Looks at the last round, where no phase was sent: the record at index 4 is still the order.
    EXPECT_EQ(cliente.Valor(4, "manufacturingOrder"), "7");
}

TEST_P(ExportacionMES, AMissingOrderSendsNothingAndACancelStopsBetweenRecords)
{
    auto r = ExportarOrdenMES(*produccion, 99, cliente, opciones);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "¡No existe la Orden de Fabricación!");
    // The order is looked up before anything goes out, so not even a reference reaches the MES.
    EXPECT_TRUE(cliente.Enviados.isEmpty());
    int enviados = 0;
    opciones.Progreso = [&](const QString&, int) { ++enviados; };
    // Turns true once progress has been reported twice. Two records sent and two rows logged show
    // that a cancel never splits a record from its log row.
    opciones.Cancelado = [&] { return enviados == 2; };
    r = ExportarOrdenMES(*produccion, 7, cliente, opciones);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(cliente.Enviados.size(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOGMES").toInt(), 2);
}

TEST(SegundosPorPiezaMES, CutAndZero)
{
    EXPECT_EQ(SegundosPorPiezaMES(0.5), 7200);
    // 5142.86 loses its decimals; rounding would give 5143.
    EXPECT_EQ(SegundosPorPiezaMES(0.7), 5142);
    // Zero is a case of its own and gives 0 instead of a division by zero.
    EXPECT_EQ(SegundosPorPiezaMES(0), 0);
}

// A loopback TLS MES that records every row's body and answers from a script ("OK" once done).
class TMESLocal
{
public:
    QStringList Guion;
    // Filled on the server's threads under m_cerrojo. The tests read it once the export has
    // returned, when its requests have been answered.
    std::vector<std::string> Cuerpos;
    // The certificate and its key, mes.pem and mes.key, must already be in the folder. When the
    // constructor returns the port is known and the server is answering.
    TMESLocal(const QString& Carpeta)
        : m_servidor((Carpeta + "/mes.pem").toStdString().c_str(), (Carpeta + "/mes.key").toStdString().c_str())
    {
        // Any path is taken, so the path in Url() is not checked by this server. The handler runs
        // on httplib's worker threads, hence the lock around the script and the bodies.
        m_servidor.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard bloqueo(m_cerrojo);
            Cuerpos.push_back(req.body);
            // The answer goes into the XML as it is, without escaping, so a scripted text must not
            // contain "<" or "&".
            const QString texto = Guion.isEmpty() ? QStringLiteral("OK") : Guion.takeFirst();
            res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\""
                            "http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><SaveTableRowResponse xmlns=\""
                            "http://tempuri.org/\"><SaveTableRowResult>" + texto.toStdString() +
                                "</SaveTableRowResult></SaveTableRowResponse></soap:Body></soap:Envelope>",
                            "text/xml; charset=utf-8");
        });
        // Binding comes before the thread starts, so the port picked by the system is already
        // known to Url().
        m_puerto = m_servidor.bind_to_any_port("127.0.0.1");
        m_hilo = std::thread([this] { m_servidor.listen_after_bind(); });
        // Waits for the accept loop, so that the first request finds it listening and the
        // destructor's stop() meets a running server.
        while (!m_servidor.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TMESLocal()
    {
        // listen_after_bind returns only after the stop, so joining first would wait forever.
        // Leaving out the join would end the program when the thread object is destroyed.
        m_servidor.stop();
        m_hilo.join();
    }
    QString Url() const
    {
        return QStringLiteral("https://127.0.0.1:%1/captor/webservices/public/savedata.asmx").arg(m_puerto);
    }

private:
    httplib::SSLServer m_servidor;
    int m_puerto = 0;
    std::thread m_hilo;
    std::mutex m_cerrojo;
};

// Through the real client: every record reaches the MES with the user, company, table and
// columns, a refusal is logged with its answer, and a MES nobody listens on ends the export.
TEST_P(ExportacionMES, ThroughTheSoapClientToALoopbackMES)
{
    TTempFolder carpeta;
    // Has to come before TMESLocal, which loads these files in its constructor.
    ASSERT_TRUE(CrearCertificado(carpeta.Path(), QStringLiteral("mes")));
    TMESLocal mes(carpeta.Path());
    mes.Guion = {"OK", "Referencia desconocida"};
    ParametroProduccion("CfgMES", "Url=" + mes.Url() + "\r\nCompany=C1\r\nUsuario=U1");
    auto soap = std::make_shared<soap::TClienteSoap>();
    // The server's own certificate serves as the authority, so the client can verify the TLS
    // connection without touching the system's certificates.
    soap->CAFile = carpeta.File(QStringLiteral("mes.pem"));
    // With no proxy the request goes straight to the loopback address, whatever the machine has
    // configured.
    soap->Proxy.clear();
    TClienteMESSoap real(soap);
    const auto r = ExportarOrdenMES(*produccion, 7, real, opciones);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(mes.Cuerpos.size(), 9u);
    const QString primero = QString::fromStdString(mes.Cuerpos[0]);
    // The fragments start at the colon, so they match whatever namespace prefix the client writes,
    // and end at "<", so that the value must match to its end.
    for (const char* texto : {":user>U1<", ":company>C1<", ":tableName>ManufacturingReference<",
                              ":name>manufacturingReference<", ":value>P<"})
        EXPECT_TRUE(primero.contains(QString::fromLatin1(texto))) << texto << "\n" << primero.toStdString();
    // Index 5 is the first phase, after four references and the order; its 0.5 pieces per hour
    // give 7200 seconds.
    EXPECT_TRUE(QString::fromStdString(mes.Cuerpos[5]).contains(":tableName>ManufacturingPhase<"));
    EXPECT_TRUE(QString::fromStdString(mes.Cuerpos[5]).contains(":value>7200<"));
    EXPECT_TRUE(Log().startsWith("1:Articulo:P:Correcta:- 2:Articulo:C1:Incorrecta:Referencia desconocida "
                                 "3:Articulo:C2:Correcta:-"))
        << Log().toStdString();
    EXPECT_TRUE(Log().endsWith("9:Operaciones:7:Correcta:-"));

    // Emptied so that the blank log expected at the end proves the failed record left no row.
    Ejecutar("DELETE FROM LOGMES");
    ParametroProduccion("CfgMES", QStringLiteral("Url=https://127.0.0.1:%1/mes\r\nCompany=C1\r\nUsuario=U1")
                                      .arg(PuertoLibre()));
    const auto caido = ExportarOrdenMES(*produccion, 7, real, opciones);
    EXPECT_FALSE(caido.Ok);
    EXPECT_TRUE(caido.Error.startsWith("Error: ")) << caido.Error.toStdString();
    EXPECT_EQ(Log(), "");
}

// A MES nobody here wrote: python3-spyne's SaveDataSoap built from the service's description
// validates every request against its schema, checks the seconds per piece against Python's
// int(3600 / t) and answers "OK", "ok" or a refusal. With "LogActivado=SI" every request and
// answer is also written to the traffic log.
TEST_P(ExportacionMES, ASpyneMESTakesEveryRecord)
{
    TTempFolder carpeta;
    // Chosen here because the server script, the wait for it and the Url in CfgMES need the same
    // port.
    const int puerto = PuertoLibre();
    // The server leaves one JSON object per record here, with user, company, table and columns,
    // which is how the test sees what arrived.
    const QString filas = carpeta.File(QStringLiteral("filas.jsonl"));
    TServidorPrueba spyne;
    ASSERT_TRUE(spyne.Iniciar(kPython,
                              {QStringLiteral(TARVELO_SOURCE_DIR "/tests/production/servidor_mes_spyne.py"),
                               QString::number(puerto), filas},
                              "LISTO", puerto))
        << spyne.Salida().constData();
    FijarCarpetaRegistroTrafico(carpeta.File(QStringLiteral("LogTransportistas")));
    ParametroProduccion("CfgMES", QStringLiteral("Url=http://127.0.0.1:%1/\r\nCompany=C1\r\nUsuario=U1\r\n"
                                                 "LogActivado=SI")
                                      .arg(puerto));
    auto soap = std::make_shared<soap::TClienteSoap>();
    soap->PermitirHttp = true; // loopback only
    soap->Proxy.clear();
    TClienteMESSoap real(soap);
    const auto r = ExportarOrdenMES(*produccion, 7, real, opciones);
    // Reset before the first ASSERT: the folder is a global setting, and an early return would
    // leave it pointing into a temporary folder.
    FijarCarpetaRegistroTrafico(QString());
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    // Refused records count as sent: nine here, although the third was refused.
    EXPECT_EQ(r.Enviados, 9);
    // This refusal is the server's own decision about C2, not a scripted one. C1 passes both
    // times.
    EXPECT_EQ(Log(), "1:Articulo:P:Correcta:- 2:Articulo:C1:Correcta:- 3:Articulo:C2:Incorrecta:Referencia rechazada "
                     "4:Articulo:C1:Correcta:- 5:Orden:7:Correcta:- 6:Operaciones:7:Correcta:- "
                     "7:Operaciones:7:Correcta:- 8:Operaciones:7:Correcta:- 9:Operaciones:7:Correcta:-");
    QFile archivo(filas);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    QStringList tablas, duraciones;
    for (const QByteArray& linea : archivo.readAll().split('\n')) {
        // The text ends in a newline, so the split yields an empty last piece that is no record.
        if (linea.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(linea).object();
        EXPECT_EQ(o["user"].toString(), "U1");
        EXPECT_EQ(o["company"].toString(), "C1");
        tablas << o["table"].toString();
        // Each column is a pair of name and value. The order record also has a
        // standardProdDuration, "0", so the table is checked to keep it out of the list of phases.
        for (const QJsonValue c : o["columns"].toArray())
            if (c.toArray()[0].toString() == "standardProdDuration" && o["table"].toString() == "ManufacturingPhase")
                duraciones << c.toArray()[1].toString();
    }
    EXPECT_EQ(tablas, QStringList({"ManufacturingReference", "ManufacturingReference", "ManufacturingReference",
                                   "ManufacturingReference", "ManufacturingOrder", "ManufacturingPhase",
                                   "ManufacturingPhase", "ManufacturingPhase", "ManufacturingPhase"}));
    EXPECT_EQ(duraciones, QStringList({"7200", "5142", "0", "1800"}));
    // Two rows of a table in one millisecond share a file name (the later one stays): every
    // table's requests and answers are there.
    const QDir registro(carpeta.File(QStringLiteral("LogTransportistas")));
    for (const char* t : {"ManufacturingReference", "ManufacturingOrder", "ManufacturingPhase"})
        for (const char* sentido : {"Envio", "Respuesta"})
            EXPECT_FALSE(registro.entryList({QStringLiteral("MES_%1_%2_*.xml").arg(sentido, t)}).isEmpty())
                << sentido << " " << t << " " << qPrintable(registro.entryList().join(' '));
}

// Without this the TEST_P cases would have no parameter to run with. SegundosPorPiezaMES is a
// plain TEST and runs once, as it needs no database.
INSTANTIATE_FOR_ENGINES(ExportacionMES);

} // namespace
