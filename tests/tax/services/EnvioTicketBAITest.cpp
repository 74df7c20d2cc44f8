// Sending of the signed records to the loopback authorities: the TicketBAI road of Araba and
// Gipuzkoa and the LROE road of Bizkaia, their answers, and faults at every step; on both
// engines.
#include "EnvioTBAIFixture.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "support/SchemaCheck.h"
#include "tax/services/EnvioBatuz.h"
#include "tax/services/EnvioLoteTBAI.h"
#include "tax/services/SituacionTBAI.h"

#include <QDirIterator>

// ---- TicketBAI road (Araba, Gipuzkoa) ----

TEST_P(EnvioTicketBAI, AnswersGiveTheStateTheReportAndOneLoggedLinkedExchange)
{
    struct Caso {
        const char* guion;
        const char* accion;
        const char* resultado;
        const char* situacion;
    };
    const Caso casos[] = {
        {"aceptar", "Enviar", "Recibido", "Enviado-Correcto"},
        {"ns2", "Enviar", "Recibido", "Enviado-Correcto"},
        {"parcial", "Enviar", "Recibido|002: Aviso uno, 003: Aviso <dos> & más", "Enviado-Parcial"},
        {"pendiente", "Enviar", "D|001: Primero, 012: Segundo", "Pendiente"},
        {"rechazar", "Enviar", "Rechazado|011: NIF incorrecto", "Enviado-Incorrecto"},
        // Cancellations answered in their own namespace and in the registrations'.
        {"aceptar", "Anular", "Recibido", "Anulado-Correcto"},
        {"emision", "Anular", "Recibido", "Anulado-Correcto"},
    };
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    int n = 7001, logs = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guion);
        Firmada(n);
        if (QString(c.accion) == "Anular") {
            ASSERT_EQ(tbai->FirmarTicketBAIAnulada(n), "");
        }
        servidor.Guion({c.guion});
        EXPECT_EQ(tbai->EnviarTicketBAI(n, c.accion), QString::fromUtf8(c.resultado));
        EXPECT_EQ(Situacion(n), c.situacion);
        EXPECT_EQ(Logs(), ++logs);
        EXPECT_EQ(Enlaces(n), 1);
        const int p = servidor.Peticiones();
        const QJsonObject pet = servidor.Peticion(p);
        EXPECT_EQ(pet["path"].toString(), QString(c.accion) == "Anular" ? "/anula" : "/alta");
        EXPECT_EQ(pet["esquema"].toString(), "");
        EXPECT_EQ(pet["firma"].toString(), "");
        EXPECT_EQ(pet["headers"].toObject()["content-type"].toString(), "application/xml;charset=UTF-8");
        // The stored record, byte for byte.
        EXPECT_EQ(servidor.Cuerpo(p),
                  tbai->RegistroGuardado(n, QString(c.accion) == "Anular" ? "TBAIAnulada" : "TBAI"));
        const QString tipo = Leer("SELECT Tipo FROM LOGSII WHERE Id = ?", {logs}).toString();
        EXPECT_EQ(tipo, QString(c.accion) == "Anular" ? "Anulado" : "Enviado");
        EXPECT_EQ(Leer("SELECT Procedencia FROM LOGSII WHERE Id = ?", {logs}).toString(), "TicketBAI");
        EXPECT_FALSE(Leer("SELECT XMLRespuesta FROM LOGSII WHERE Id = ?", {logs}).toString().contains("ns2:"));
        // The warnings of a record accepted with them stay with the invoice.
        if (QString(c.situacion).endsWith("-Parcial")) {
            EXPECT_EQ(situaciontbai::AvisosUltimaRespuesta(Empresa(), n), QString::fromUtf8(c.resultado).section('|', 1));
        }
        ++n;
    }
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
}

TEST_P(EnvioTicketBAI, TestModeAddressOtherActionsDemoModeAndAMissingCertificate)
{
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    Firmada();
    // A correction is not a cancellation: nothing is posted.
    const QString r = tbai->EnviarTicketBAI(7001, "Modificar");
    EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
    EXPECT_TRUE(r.contains("Zuzendu"));
    EXPECT_EQ(servidor.Peticiones(), 0);

    huellaOrganismo = "";
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Enviar"),
              "Error: Error al configurar el certificado digital.");
    EXPECT_EQ(servidor.Peticiones(), 0);
    EXPECT_EQ(Situacion(7001), "Pendiente");
    huellaOrganismo = "Demo";

    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Enviar"), "");
    tbai->EnviarTicketBAI_Async(7001, "Enviar");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM QMANAGER").toInt(), 0);
    QDateTime expira;
    QString msg;
    EXPECT_TRUE(tbai->EsCertificadoValido("no-existe", expira, msg));
    ConfiguracionInicio().ModoDemo.clear();
    EXPECT_FALSE(tbai->EsCertificadoValido("no-existe", expira, msg));
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_TRUE(tbai->EsCertificadoValido("Demo", expira, msg)) << qPrintable(msg);
    EXPECT_TRUE(expira.isValid());
    EXPECT_EQ(servidor.Peticiones(), 0);

    memo += "[TBAI]\r\nModo=Pruebas\r\n";
    memo.replace("[TBAI]\r\nVersion", "[TBAI]\r\nModo=Pruebas\r\nVersion");
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Enviar"), "Recibido");
    EXPECT_EQ(servidor.Peticion(1)["path"].toString(), "/altapruebas");
    EXPECT_EQ(tbai->EnviarTicketBAI(7999, "Enviar"), ""); // no such invoice
}

TEST_P(EnvioTicketBAI, TheQueuedSendingOnlyWritesTheQueueRow)
{
    Firmada();
    tbai->IdInstanciaQMAsync = [] { return QStringLiteral("COLA1"); };
    tbai->EnviarTicketBAI_Async(7001, "Enviar");
    EXPECT_EQ(Leer("SELECT Funcion FROM QMANAGER").toString(), "MDFacturacion.EnviarTicketBAI");
    EXPECT_EQ(Leer("SELECT Comando FROM QMANAGER").toString(), "Funcion");
    EXPECT_EQ(Leer("SELECT IdInstanciaQM FROM QMANAGER").toString(), "COLA1");
    EXPECT_EQ(Leer("SELECT Origen FROM QMANAGER").toString(), "MDFacturacion.EnviarTicketBAI_Async");
    const QString p = Leer("SELECT Parametros FROM QMANAGER").toString();
    EXPECT_TRUE(p.startsWith("NumeroFactura=7001")) << qPrintable(p);
    EXPECT_TRUE(p.endsWith("Accion=Enviar")) << qPrintable(p);
    EXPECT_EQ(Situacion(7001), "Pendiente");
}

TEST_P(EnvioTicketBAI, OnlyARequestThatNeverReachedTheServerIsSentAgain)
{
    Firmada();
    // Nobody listens at first: three refused connections, then the server is there.
    alEsperar = [this] {
        if (pausas.size() == 3) {
            ASSERT_TRUE(servidor.Iniciar("tbai"));
        }
    };
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Enviar"), "Recibido");
    EXPECT_EQ(pausas, (QList<int>{2000, 4000, 8000}));
    EXPECT_EQ(servidor.Peticiones(), 1);

    // Never there: six attempts, five growing pauses, an error and nothing written.
    Firmada(7002, 7001);
    pausas.clear();
    alEsperar = nullptr;
    const int puerto = servidor.Puerto;
    servidor.Puerto = PuertoLibre();
    memo.replace(QString::number(puerto), QString::number(servidor.Puerto));
    const QString r = tbai->EnviarTicketBAI(7002, "Enviar");
    EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
    EXPECT_EQ(pausas, (QList<int>{2000, 4000, 8000, 16000, 16000}));
    EXPECT_EQ(Situacion(7002), "Pendiente");
    EXPECT_EQ(Enlaces(7002), 0);
}

// Before an invoice is numbered the client certificate is checked, and the user is told which
// and why; a certificate the service does not accept is refused once, not retried.
TEST_P(EnvioTicketBAI, TheClientCertificateIsCheckedAndARefusedHandshakeIsTriedOnce)
{
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    Firmada();
    TAlmacenCertificados::EstablecerClave("clave");
    EXPECT_EQ(tbai->ComprobarCertificadoCliente(), "");
    huellaOrganismo = CertificadoCliente("Cliente Caducado", true);
    const QString caducado = tbai->ComprobarCertificadoCliente();
    EXPECT_TRUE(caducado.startsWith(QString::fromUtf8(
        "Error: El certificado de cliente para conectar con la Hacienda «Cliente Caducado» ha caducado el ")))
        << qPrintable(caducado);
    huellaOrganismo = "no-existe";
    EXPECT_TRUE(tbai->ComprobarCertificadoCliente().contains("no se encuentra"));
    // Where trusted authorities are configured, the issuer counts.
    huellaOrganismo = "Demo";
    tbai->CACliente = servidor.CA();
    EXPECT_TRUE(tbai->ComprobarCertificadoCliente().contains("no lo ha emitido una autoridad de confianza"))
        << qPrintable(tbai->ComprobarCertificadoCliente());
    tbai->CACliente = servidor.Carpeta.File("cliente.pem");
    EXPECT_EQ(tbai->ComprobarCertificadoCliente(), "");
    tbai->CACliente.clear();

    huellaOrganismo = CertificadoCliente("Cliente Ajeno", false);
    EXPECT_EQ(tbai->ComprobarCertificadoCliente(), "");
    const QString r = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(r.contains("ha rechazado la conexión segura")) << qPrintable(r);
    EXPECT_TRUE(r.contains("Cliente Ajeno")) << qPrintable(r);
    EXPECT_TRUE(pausas.isEmpty());
    EXPECT_EQ(servidor.Peticiones(), 0);
    EXPECT_EQ(Situacion(7001), "Pendiente");
    TAlmacenCertificados::EstablecerClave({});
}

TEST_P(EnvioTicketBAI, FaultsLeaveTheInvoicePendingAndAResendPostsTheSameBytesOnce)
{
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    Firmada();
    const QByteArray registro = tbai->RegistroGuardado(7001);
    // Cut after the request arrived, a stall past the time-out, an answer that is not XML:
    // never sent again by itself, the invoice still pending.
    const char* fallos[] = {"cortar", "esperar", "noxml", "vacio"};
    for (int i = 0; i < 4; ++i) {
        const QString r = EnviarCon(fallos[i], 7001, "Enviar");
        EXPECT_TRUE(r.startsWith("Error: ")) << i << qPrintable(r);
        EXPECT_EQ(Situacion(7001), "Pendiente") << i;
        EXPECT_EQ(servidor.Peticiones(), i + 1);
    }
    EXPECT_TRUE(pausas.isEmpty());
    // The answers that came (not XML, empty) are logged as received.
    EXPECT_EQ(Logs(), 2);
    // Killed at each step of the next tries: no state without its logged answer.
    for (const char* punto : {"enviar", "respuesta"}) {
        tbai->PuntoControl = [punto](const char* p) {
            if (QByteArray(p) == punto)
                throw std::runtime_error("corte");
        };
        EXPECT_THROW(tbai->EnviarTicketBAI(7001, "Enviar"), std::runtime_error);
        EXPECT_EQ(Situacion(7001), "Pendiente") << punto;
        SinEstadoSinRespuesta(7001);
    }
    tbai->PuntoControl = nullptr;
    // The kill after the answer came left the authority with the registration: the resend is
    // answered as a duplicate, and the authority's query shows it holds this very record.
    const QString duplicado = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(duplicado.contains("005: Fichero ya recibido")) << qPrintable(duplicado);
    EXPECT_TRUE(duplicado.contains("ya tenía registrada")) << qPrintable(duplicado);
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    const int total = servidor.Peticiones();
    EXPECT_EQ(servidor.Peticion(total)["path"].toString(), "/kontsulta");
    EXPECT_EQ(servidor.Peticion(total - 1)["registradas"].toInt(), 1);
    for (int i = 1; i < total; ++i)
        EXPECT_EQ(servidor.Cuerpo(i), registro) << i;
    // The chain goes on from the last signed record.
    Firmada(7002, 7001);
    EXPECT_TRUE(tbai->RegistroGuardado(7002).contains(
        ("<SignatureValueFirmaFacturaAnterior>" + Firma(7001) + "</SignatureValueFirmaFacturaAnterior>").toUtf8()));
    EXPECT_EQ(tbai->EnviarTicketBAI(7002, "Enviar"), "Recibido");
    EXPECT_EQ(Situacion(7002), "Enviado-Correcto");
}

// The authority acted but its answer was lost: the next run is answered as a duplicate, and the
// query of what the authority holds settles the state, with one registration at the service.
TEST_P(EnvioTicketBAI, ALostAnswerIsSettledByAskingTheAuthority)
{
    struct Caso {
        const char* fallo;
        const char* accion;
        const char* antes;
        const char* despues;
    };
    const Caso casos[] = {
        {"registrar_cortar", "Enviar", "Pendiente", "Enviado-Correcto"},
        {"registrar_esperar", "Enviar", "Pendiente", "Enviado-Correcto"},
        {"registrar_cortar", "Anular", "Enviado-Correcto", "Anulado-Correcto"},
        {"registrar_esperar", "Anular", "Enviado-Correcto", "Anulado-Correcto"},
    };
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    int n = 7001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fallo) + " " + c.accion);
        Firmada(n);
        const bool anular = QString(c.accion) == "Anular";
        if (anular) {
            ASSERT_EQ(tbai->EnviarTicketBAI(n, "Enviar"), "Recibido");
            ASSERT_EQ(tbai->FirmarTicketBAIAnulada(n), "");
            Ejecutar("UPDATE FACTURA SET Situacion = 'Anulada' WHERE NumeroFactura = ?", {n});
        }
        const QString perdida = EnviarCon(c.fallo, n, c.accion);
        EXPECT_TRUE(perdida.startsWith("Error: ")) << qPrintable(perdida);
        EXPECT_EQ(Situacion(n), c.antes);
        const int registradas = servidor.Peticion(servidor.Peticiones())["registradas"].toInt();
        const QString siguiente = tbai->EnviarTicketBAI(n, c.accion);
        EXPECT_TRUE(siguiente.contains("005")) << qPrintable(siguiente);
        EXPECT_EQ(Situacion(n), c.despues) << qPrintable(siguiente);
        SinEstadoSinRespuesta(n);
        const int p = servidor.Peticiones();
        EXPECT_EQ(servidor.Peticion(p)["path"].toString(), "/kontsulta");
        EXPECT_EQ(servidor.Peticion(p - 1)["registradas"].toInt(), registradas) << "registered once";
        // Settled: the batch has nothing left to post for it.
        EXPECT_FALSE(tbai->FacturasTBAIPendientes().contains(n));
        ++n;
    }
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
}

TEST_P(EnvioTicketBAI, ADuplicateOfAnotherRecordIsRejectedWithTheReason)
{
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    Firmada();
    // Another record holds the series and number at the authority.
    TServidorTributario::Escribir(
        servidor.Carpeta.File("kontsulta.json"),
        R"({"pagina": 2, "facturas": [{"serie": "7", "num": "001", "fecha": "03-10-2024", "estado": "Registrado", "firma": "OTRA"}]})");
    servidor.Guion({"duplicado"});
    const QString r = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(r.contains("otra factura con la serie \"7\" y el número \"001\"")) << qPrintable(r);
    EXPECT_EQ(Situacion(7001), "Enviado-Incorrecto");
    EXPECT_EQ(Enlaces(7001), 1);
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
}

TEST_P(EnvioTicketBAI, ADuplicateWithoutAQueryAnswerWaitsAndIsNeverPostedAgain)
{
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    Firmada();
    servidor.Guion({"duplicado", "errorconsulta"});
    const QString r = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(r.contains("no se ha podido consultar")) << qPrintable(r);
    EXPECT_EQ(Situacion(7001), "Duplicado - pendiente de verificar");
    EXPECT_TRUE(tbai->FacturasTBAIPendientes().contains(7001));
    // The next runs only ask; the record is not posted again.
    const int posts = servidor.Peticiones();
    const QString otra = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(otra.startsWith("Error: ")) << qPrintable(otra);
    EXPECT_EQ(Situacion(7001), "Duplicado - pendiente de verificar");
    EXPECT_EQ(servidor.Peticiones(), posts + 1);
    EXPECT_EQ(servidor.Peticion(posts + 1)["path"].toString(), "/kontsulta");
    // Once the authority shows it holds this record, the state follows.
    TServidorTributario::Escribir(
        servidor.Carpeta.File("kontsulta.json"),
        QString(R"({"pagina": 2, "facturas": [{"serie": "7", "num": "001", "fecha": "03-10-2024", "estado": "Registrado", "firma": "%1"}]})")
            .arg(Firma(7001))
            .toUtf8());
    const QString verificada = tbai->EnviarTicketBAI(7001, "Verificar");
    EXPECT_TRUE(verificada.contains("ya tenía registrada")) << qPrintable(verificada);
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(Enlaces(7001), 2);
    EXPECT_EQ(servidor.Peticion(servidor.Peticiones())["path"].toString(), "/kontsulta");
    EXPECT_EQ(servidor.Peticiones(), posts + 2);
}

// Invoice 2 of a chain of 3 is not registered (the service failed, or refused its chain with
// 004): invoice 3 is never posted before it, the batch sends 2 first whatever the order of the
// marks, stops the chain at 2 while it fails, and a refused 2 is remedied through Zuzendu.
TEST_P(EnvioTicketBAI, TheChainIsSentInOrderAndARefusedRecordIsRemedied)
{
    memo += "URLZuzenduAlta=" + servidor.Url("zalta") + "\r\n";
    struct Caso {
        const char* fallo;
        const char* tras;       // the state of invoice 2 after the fault
        const char* corregida;  // and once the batch sent it
        const char* ruta;       // where the batch sent it
    };
    const Caso casos[] = {
        {"error500", "Pendiente", "Enviado-Correcto", "/alta"},
        {"encadenamiento", "Enviado-Incorrecto", "Modificado-Correcto", "/zalta"},
    };
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    int base = 7001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fallo);
        const int uno = base, dos = base + 1, tres = base + 2;
        base += 10;
        Firmada(uno);
        Firmada(dos, uno);
        Firmada(tres, dos);
        ASSERT_EQ(tbai->EnviarTicketBAI(uno, "Enviar"), "Recibido");
        servidor.Guion({c.fallo});
        const QString fallo = tbai->EnviarTicketBAI(dos, "Enviar");
        EXPECT_TRUE(fallo.startsWith("Error: ") || fallo.contains("004:")) << qPrintable(fallo);
        ASSERT_EQ(Situacion(dos), c.tras);
        // Invoice 3 waits for 2: nothing is posted.
        const int posts = servidor.Peticiones();
        const QString espera = tbai->EnviarTicketBAI(tres, "Enviar");
        EXPECT_TRUE(espera.startsWith(QString("Error: la factura %1 no se envía todavía: la factura anterior %2 ")
                                          .arg(tres)
                                          .arg(dos)))
            << qPrintable(espera);
        EXPECT_EQ(servidor.Peticiones(), posts);
        EXPECT_EQ(Situacion(tres), "Pendiente");
        // The batch window lists invoice 2 to be sent again.
        EXPECT_TRUE(tbai->FacturasTBAIPendientes().contains(dos));
        // Marked 3 before 2: 2 goes first; while it fails the chain stops there, with its reason.
        const QStringList claves = {enviolotetbai::Clave(tres, "", Situacion(tres)),
                                    enviolotetbai::Clave(dos, "", Situacion(dos))};
        QList<int> enviadas;
        servidor.Guion({c.fallo});
        const QString informe =
            enviolotetbai::EnviarSeleccion(*tbai, claves, [&](int n) { enviadas << n; });
        EXPECT_EQ(enviadas, QList<int>{dos});
        EXPECT_EQ(servidor.Peticiones(), posts + 1);
        EXPECT_TRUE(informe.contains(QString("%1|Error: la factura no se envía todavía: la factura anterior %2")
                                         .arg(tres)
                                         .arg(dos)))
            << qPrintable(informe);
        // One line per invoice: the held one names the invoice it waits for, not its reason.
        EXPECT_EQ(informe.split("\r\n").size(), 2) << qPrintable(informe);
        EXPECT_FALSE(informe.section("\r\n", 1).contains(fallo.mid(7, 20))) << qPrintable(informe);
        EXPECT_EQ(Situacion(dos), c.tras);
        EXPECT_EQ(Situacion(tres), "Pendiente");
        // With the service answering, 2 is registered and the chain goes on with 3.
        enviadas.clear();
        const QString bien = enviolotetbai::EnviarSeleccion(*tbai, claves, [&](int n) { enviadas << n; });
        EXPECT_EQ(enviadas, (QList<int>{dos, tres})) << qPrintable(bien);
        EXPECT_EQ(Situacion(dos), c.corregida) << qPrintable(bien);
        EXPECT_EQ(Situacion(tres), "Enviado-Correcto") << qPrintable(bien);
        const int p = servidor.Peticiones();
        EXPECT_EQ(servidor.Peticion(p - 1)["path"].toString(), c.ruta);
        EXPECT_EQ(servidor.Peticion(p - 1)["esquema"].toString(), "");
        EXPECT_EQ(servidor.Peticion(p)["path"].toString(), "/alta");
        EXPECT_EQ(servidor.Peticion(p)["respuesta"].toString(), "aceptar");
        EXPECT_FALSE(tbai->FacturasTBAIPendientes().contains(dos));
    }
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
}

TEST_P(EnvioTicketBAI, AFailedLogInsertWritesNoState)
{
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    Firmada();
    Ejecutar("DROP TABLE LOGSII");
    const QString r = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
    EXPECT_EQ(Situacion(7001), "Pendiente");
    EXPECT_EQ(Enlaces(7001), 0);
}

TEST(RetirarPrefijoRespuesta, OnlyADeclaredPrefixIsRemoved)
{
    EXPECT_EQ(TMDTicketBAI::RetirarPrefijoRespuesta(
                  "<ns2:TicketBaiResponse xmlns:ns2=\"urn:ticketbai:emision\"><Salida/></ns2:TicketBaiResponse>"),
              "<TicketBaiResponse xmlns=\"urn:ticketbai:emision\"><Salida/></TicketBaiResponse>");
    const QString sin = "<TicketBaiResponse xmlns=\"urn:ticketbai:emision\"/>";
    EXPECT_EQ(TMDTicketBAI::RetirarPrefijoRespuesta(sin), sin);
}

INSTANTIATE_FOR_ENGINES(EnvioTicketBAI);

// ---- LROE road (Bizkaia) ----

TEST_P(EnvioLROE, SubmissionsOfBothModelsAreValidAndTheirAnswersRecorded)
{
    struct Caso {
        const char* organismo;
        const char* accion;
        const char* situacion;
        const char* libro;
        const char* tipo;
        const char* raiz;
    };
    const Caso casos[] = {
        {"Bizkaia-240", "Enviar", "Enviado-Correcto", "240_FE_CSG", "Alta", "LROEPJ240FacturasEmitidasConSGAltaPeticion"},
        {"Bizkaia-240", "Anular", "Anulado-Correcto", "240_FE_A_CSG", "Baja", "LROEPJ240FacturasEmitidasConSGAnulacionPeticion"},
        {"Bizkaia-140", "Enviar", "Enviado-Correcto", "140_FE_CF_CSG", "Alta", "LROEPF140IngresosConFacturaConSGAltaPeticion"},
        {"Bizkaia-140", "Anular", "Anulado-Correcto", "140_FE_A_CF_CSG", "Baja", "LROEPF140IngresosConFacturaConSGAnulacionPeticion"},
    };
    ASSERT_TRUE(servidor.Iniciar("batuz"));
    // Model 140 declares each income by its activity epigraph: the article's, else the company's.
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoEpigrafe) VALUES ('A', '')");
    parametros["CodigoEpigrafe"] = "1234567";
    int n = 7001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.libro);
        parametros["OrganismoTributario"] = c.organismo;
        Firmada(n);
        if (QString(c.accion) == "Anular") {
            ASSERT_EQ(tbai->FirmarTicketBAIAnulada(n), "");
        }
        // The request runs through the transport the sending window hands over (its own
        // thread there), as the Araba and Gipuzkoa requests do.
        int transportadas = 0;
        tbai->Transporte = [&transportadas](const std::function<THTTPResponse()>& peticion) {
            ++transportadas;
            return peticion();
        };
        EXPECT_EQ(tbai->EnviarTicketBAI(n, c.accion), c.situacion);
        tbai->Transporte = nullptr;
        EXPECT_EQ(transportadas, 1);
        EXPECT_EQ(Situacion(n), c.situacion);
        EXPECT_EQ(Enlaces(n), 1);
        EXPECT_EQ(Log("Libro"), c.libro);
        EXPECT_EQ(Log("Tipo"), c.tipo);
        EXPECT_EQ(Log("Procedencia"), "BATUZ");
        EXPECT_EQ(Log("Documentos"), QString::number(n) + ",");
        EXPECT_FALSE(Log("XMLEnvio").contains("\r\n"));
        const QJsonObject p = servidor.Peticion(servidor.Peticiones());
        EXPECT_EQ(p["esquema"].toString(), "");
        const QString peticion = p["peticion"].toString();
        EXPECT_TRUE(peticion.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<L:")) << qPrintable(peticion.left(80));
        EXPECT_TRUE(peticion.contains(c.raiz));
        const QJsonObject h = p["headers"].toObject();
        EXPECT_EQ(h["eus-bizkaia-n3-version"].toString(), "1.0");
        EXPECT_EQ(h["eus-bizkaia-n3-content-type"].toString(), "application/xml");
        EXPECT_EQ(h["content-encoding"].toString(), "gzip");
        const QJsonObject d = p["data"].toObject();
        EXPECT_EQ(d["con"].toString(), "LROE");
        EXPECT_EQ(d["apa"].toString(), "1.1");
        EXPECT_EQ(d["inte"].toObject()["nif"].toString(), "B00000034");
        EXPECT_EQ(d["inte"].toObject()["nrs"].toString(), "Empresa & Cía");
        EXPECT_EQ(d["drs"].toObject()["mode"].toString(), QString(c.organismo).right(3));
        EXPECT_EQ(d["drs"].toObject()["ejer"].toString(), "2024");
        ++n;
    }
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
    // The answer files went with their sendings: nothing left, nothing outside the folder.
    QDirIterator it(CarpetaTemporalPrivada(), {"*_peticion_Resp.xml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext());
    EXPECT_FALSE(QDir(CarpetaTemporalPrivada() + "/fuera").exists());
}

// A stall past the time-out is not sent again by itself; a kill at each step leaves no invoice
// marked without its logged answer, and after the kill that followed a registration the resend
// is refused as a duplicate, never taken as accepted. Every post carries the same invoice file.
TEST_P(EnvioLROE, AStallOrAKillAtEveryStepLeavesNoStateWithoutItsAnswer)
{
    ASSERT_TRUE(servidor.Iniciar("batuz"));
    Firmada();
    const QString espera = EnviarCon("esperar", 7001, "Enviar");
    EXPECT_TRUE(espera.startsWith("Error")) << qPrintable(espera);
    EXPECT_EQ(servidor.Peticiones(), 1);
    EXPECT_TRUE(pausas.isEmpty());
    EXPECT_EQ(Situacion(7001), "Pendiente");
    for (const char* punto : {"enviar", "respuesta", "registrado"}) {
        tbai->PuntoControl = [punto](const char* p) {
            if (QByteArray(p) == punto)
                throw std::runtime_error("corte");
        };
        EXPECT_THROW(tbai->EnviarTicketBAI(7001, "Enviar"), std::runtime_error) << punto;
        SinEstadoSinRespuesta(7001);
        if (QByteArray(punto) != "registrado") {
            EXPECT_EQ(Situacion(7001), "Pendiente") << punto;
        }
    }
    tbai->PuntoControl = nullptr;
    // The resend after the kill that followed the registration is answered as a duplicate and
    // settled by the query, which shows this very record: never taken as accepted unasked.
    EXPECT_EQ(servidor.Peticiones(), 4);
    EXPECT_EQ(servidor.Peticion(4)["consulta"].toObject()["numero"].toString(), "001");
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(servidor.Peticion(3)["registradas"].toInt(), 1);
    EXPECT_EQ(servidor.Peticion(3)["peticion"], servidor.Peticion(2)["peticion"]);
    // The killed sendings took their answer files with them.
    QDirIterator it(CarpetaTemporalPrivada(), {"*_peticion_Resp.xml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext());
}

TEST_P(EnvioLROE, TransportFailuresAndVerdictsLeaveTheInvoicePending)
{
    Firmada();
    // Three refused connections and then the server: four attempts.
    alEsperar = [this] {
        if (pausas.size() == 3) {
            ASSERT_TRUE(servidor.Iniciar("batuz"));
        }
    };
    servidor.Guion({"rechazar", "sinid", "gzmalo", "noxml", "cortar", "aceptar", "aceptar"});
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Enviar"), "\r\n7001|B4_2000002|Error");
    EXPECT_EQ(pausas.size(), 3);
    EXPECT_EQ(servidor.Peticiones(), 1);
    EXPECT_EQ(Situacion(7001), "Enviado-Incorrecto");
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Enviar"), "Error: Incorrecto|B4_1000002-Cabecera incorrecta");
    const QString gz = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(gz.startsWith("Error: Correcto|-Error|")) << qPrintable(gz);
    const QString noxml = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(noxml.startsWith("Error: ")) << qPrintable(noxml);
    const QString corte = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(corte.startsWith("Error| Mensaje: ")) << qPrintable(corte);
    EXPECT_EQ(pausas.size(), 3);
    EXPECT_EQ(Situacion(7001), "Enviado-Incorrecto");
    EXPECT_EQ(Enlaces(7001), 1);
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Enviar"), "Enviado-Correcto");
    // Registered once: the next submission of it is refused as a duplicate, and the query of
    // what the authority holds settles it.
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Pendiente'");
    const QString dup = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(dup.contains("Registro duplicado")) << qPrintable(dup);
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(servidor.Peticion(servidor.Peticiones() - 1)["registradas"].toInt(), 1);
    EXPECT_TRUE(servidor.Peticion(servidor.Peticiones()).contains("consulta"));
    // Every post carried the same invoice file.
    const QString primero = servidor.Peticion(1)["peticion"].toString();
    for (int i = 2; i <= servidor.Peticiones(); ++i)
        if (!servidor.Peticion(i)["peticion"].toString().isEmpty() && !servidor.Peticion(i).contains("consulta")) {
            EXPECT_EQ(servidor.Peticion(i)["peticion"].toString(), primero) << i;
        }

    // Never there: six attempts.
    pausas.clear();
    alEsperar = nullptr;
    memo.replace(QString::number(servidor.Puerto), QString::number(PuertoLibre()));
    const QString r = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_TRUE(r.startsWith("Error| El servicio no responde. Mensaje: ")) << qPrintable(r);
    EXPECT_EQ(pausas.size(), 5);
}

TEST_P(EnvioLROE, AnswerProcessingMatchesRecordsByKeyAndIsAllOrNothing)
{
    Factura(7001);
    Factura(7002);
    const QString sample = schemacheck::SampleFile("LROE_240_FacturasEmitidasConSG_Correcta.xml");
    // Matching ignores case; the second record of the answer names no listed invoice.
    const QString r = tbai->ProcesarRespuesta_CSG_240(sample, "b20220100=7001\r\n", "Alta",
                                                      "<a>'x'</a>\r\n", "7001,", false);
    EXPECT_EQ(r, "Enviado-Correcto\r\n0101|Error al procesar la respuesta del NIF/Registro");
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(Situacion(7002), "");
    EXPECT_EQ(Log("XMLEnvio"), "<a>'x'</a>");
    EXPECT_EQ(Log("Libro"), "240_FE_CSG");
    EXPECT_EQ(tbai->ProcesarRespuesta_CSG_240("/no/existe.xml", "", "Alta", "", "", false), "");
    // A log row that cannot be written leaves every invoice as it was.
    Ejecutar("DROP TABLE LOGSII");
    const QString e = tbai->ProcesarRespuesta_CSG_240(sample, "B20220100=7002\r\n", "Alta", "", "7002,", false);
    EXPECT_TRUE(e.startsWith("Error: ")) << qPrintable(e);
    EXPECT_EQ(Situacion(7002), "");
    EXPECT_EQ(Enlaces(7002), 0);
}

// The accounting mode records the answer on the VAT book's entries, which live in the
// accounting company's database, and on the invoices of their numbers.
TEST_P(EnvioLROE, AnswersInAccountingModeGoToTheVatBookOfTheAccountingCompany)
{
    const QString contable = BaseEmpresa2({"EMITIDA"}, "XOQC");
    ASSERT_FALSE(HasFailure());
    Ejecutar("INSERT INTO PARAFACT (EmpresaContable) VALUES (2)");
    for (int n : {100, 101})
        Ejecutar("INSERT INTO " + contable + ".dbo.EMITIDA (Ejercicio, NumeroDocumento, SituacionBATUZ) "
                 "VALUES (2022, ?, 'Pendiente')", {n});
    Factura(100);
    Factura(101);
    const auto libro = [&](int n) {
        return Leer("SELECT SituacionBATUZ FROM " + contable + ".dbo.EMITIDA WHERE NumeroDocumento = ?", {n}).toString();
    };
    const QString correcta = schemacheck::SampleFile("LROE_240_FacturasEmitidasConSG_Correcta.xml");
    const QString incorrecta = schemacheck::SampleFile("LROE_240_FacturasEmitidasConSG_Incorrecta.xml");

    // Accepted: nothing in the report; the second record names no listed document.
    EXPECT_EQ(tbai->ProcesarRespuesta_CSG_240(correcta, "B20220100=2022|100\r\n", "Alta", "<a/>", "2022|100,", true),
              "\r\n0101|Error al procesar la respuesta del NIF/Registro");
    EXPECT_EQ(libro(100), "Alta-Correcto");
    EXPECT_EQ(Situacion(100), "Enviado-Correcto");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM RELACION WHERE NombreTablaA = 'EMITIDA' AND ClaveTablaA = '2022|100'").toInt(), 1);
    // Refused: one line per entry, the book state after the action.
    const QString lista = "B20220100=2022|100\r\nB20220101=2022|101\r\n";
    EXPECT_EQ(tbai->ProcesarRespuesta_CSG_240(incorrecta, lista, "Alta", "", "", true),
              "\r\n2022/100|B4_2000003|Registro duplicado.\r\n2022/101|B4_2000003|Registro duplicado.");
    EXPECT_EQ(libro(101), "Alta-Incorrecto");
    EXPECT_EQ(Situacion(101), "Enviado-Incorrecto");
    // The same answer to a cancellation: "Baja-" on the book, "Anulado-" on the invoice, and a
    // record without its entry says so in its own words.
    QString anulacion = QString::fromUtf8(TServidorTributario::Leer(incorrecta));
    anulacion.replace("_ConSG_AltaRespuesta_V1_0_1", "_ConSG_AnulacionRespuesta_V1_0_0")
        .replace("ConSGAltaRespuesta", "ConSGAnulacionRespuesta")
        .replace("<Operacion>A00", "<Operacion>AN0");
    EXPECT_EQ(schemacheck::ValidateWithXmllint(anulacion.toUtf8(), schemacheck::ReferenceDir() +
                  "/lroe/LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0.xsd"), "");
    const QString archivo = CarpetaTemporalPrivada() + "/anulacion.xml";
    TServidorTributario::Escribir(archivo, anulacion.toUtf8());
    EXPECT_EQ(tbai->ProcesarRespuesta_CSG_240_Anulada(archivo, "B20220101=2022|101\r\n", "Baja", "", "", true),
              "\r\n0100|Error al procesar la respuesta del NIF/Número Factura\r\n2022/101|B4_2000003|Registro duplicado.");
    EXPECT_EQ(libro(101), "Baja-Incorrecto");
    EXPECT_EQ(Situacion(101), "Anulado-Incorrecto");
    EXPECT_EQ(Log("Tipo"), "Baja");
}

TEST_P(EnvioLROE, CompositionListsOnlyTheInvoicesFound)
{
    Firmada(7001);
    tbai->CFactura().ParametroGeneral = [this](const QString& n) { return parametros[n]; };
    QString procesadas, documentos;
    const QString xml = tbai->CFactura().GetXML_CSG_240("2024", "7001\r\n7999", false, procesadas, documentos);
    EXPECT_EQ(procesadas, "7001=7001\r\n");
    EXPECT_EQ(documentos, "7001,");
    EXPECT_EQ(xml.count("<FacturaEmitida>"), 1);
    EXPECT_TRUE(xml.contains(QString::fromLatin1(tbai->RegistroGuardado(7001).toBase64())));
    EXPECT_EQ(schemacheck::ValidateWithXmllint(TMDEnvioBatuz::FormatearXML(xml).toUtf8(),
                                               schemacheck::ReferenceDir() +
                                                   "/lroe/LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2.xsd"),
              "");

    // An entry of the VAT book travels with the record stored for it; the rental's property
    // comes from its ledger account.
    for (const char* t : {"EMITIDA", "CUENTA"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO CUENTA (Codigo, TipoFuncion, SituacionInmueble, ReferenciaCatastral) "
             "VALUES ('4300001', 'Arrendamiento', '1', 'RC9')");
    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, CodigoCuenta) VALUES (2024, 17, '4300001')");
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, Objeto) VALUES ('EMITIDA', '2024|17', 'TBAI', ?)",
             {tbai->RegistroGuardado(7001)});
    const QString contable = tbai->CFactura().GetXML_CSG_240("2024", "2024|17\r\n2024|18", true, procesadas, documentos);
    EXPECT_EQ(procesadas, "17=2024|17\r\n");
    EXPECT_EQ(documentos, "2024|17,");
    EXPECT_TRUE(contable.contains("<SituacionInmueble>1</SituacionInmueble><ReferenciaCatastral>RC9</ReferenciaCatastral>"));
    EXPECT_EQ(schemacheck::ValidateWithXmllint(TMDEnvioBatuz::FormatearXML(contable).toUtf8(),
                                               schemacheck::ReferenceDir() +
                                                   "/lroe/LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2.xsd"),
              "");
    // Without its stored record it cannot travel.
    EXPECT_THROW(tbai->CFactura().GetXML_CSG_240_Anulada("2024|17", "2024", true, procesadas, documentos),
                 std::runtime_error);
}

// ---- Chapter 1.2: the invoice declared field by field ----

TEST_P(EnvioLROE, DetailedSubmissionsRegisterOrModifyAndAreValid)
{
    struct Caso {
        const char* organismo;
        const char* accion;
        const char* situacion;
        const char* libro;
        const char* tipo;
        const char* operacion;
        const char* raiz;
    };
    const Caso casos[] = {
        {"Bizkaia-240", "Modificar/Alta", "Enviado-Correcto", "240_FE_SSG", "Alta", "A00", "LROEPJ240FacturasEmitidasSinSGAltaModifPeticion"},
        {"Bizkaia-240", "Modificar", "Modificado-Correcto", "240_FE_SSG", "Modificacion", "M00", "LROEPJ240FacturasEmitidasSinSGAltaModifPeticion"},
        {"Bizkaia-140", "Modificar/Alta", "Enviado-Correcto", "140_FE_CF_SSG", "Alta", "A00", "LROEPF140IngresosConFacturaSinSGAltaModifPeticion"},
        {"Bizkaia-140", "Modificar", "Modificado-Correcto", "140_FE_CF_SSG", "Modificacion", "M00", "LROEPF140IngresosConFacturaSinSGAltaModifPeticion"},
    };
    ASSERT_TRUE(servidor.Iniciar("batuz"));
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoEpigrafe) VALUES ('A', '')");
    parametros["CodigoEpigrafe"] = "1234567";
    Firmada(7001);
    int peticion = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.organismo) + " " + c.accion);
        parametros["OrganismoTributario"] = c.organismo;
        EXPECT_EQ(tbai->EnviarTicketBAI(7001, c.accion), c.situacion);
        EXPECT_EQ(Situacion(7001), c.situacion);
        EXPECT_EQ(Log("Libro"), c.libro);
        EXPECT_EQ(Log("Tipo"), c.tipo);
        EXPECT_EQ(Log("Documentos"), "7001,");
        const QJsonObject p = servidor.Peticion(++peticion);
        EXPECT_EQ(p["esquema"].toString(), "");
        const QString xml = p["peticion"].toString();
        EXPECT_TRUE(xml.contains(c.raiz));
        EXPECT_TRUE(xml.contains(QString("<Subcapitulo>1.2</Subcapitulo><Operacion>%1</Operacion>").arg(c.operacion)));
        EXPECT_EQ(p["data"].toObject()["apa"].toString(), "1.2");
        EXPECT_EQ(p["data"].toObject()["drs"].toObject()["mode"].toString(), QString(c.organismo).right(3));
    }
    EXPECT_EQ(Enlaces(7001), 4);
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
}

TEST_P(EnvioLROE, DetailedCompositionFollowsTheFiscalModel)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoEpigrafe) VALUES ('A', '7654321')");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Instrucciones) VALUES (1, ?)",
             {"TipoFuncionContable=Arrendamiento\r\nSituacionInmueble=1\r\nReferenciaCatastral=RC77"});
    Factura(7001, 0, {{"ImporteRetencionIRPF", 15.0}});
    // Seven lines of 40 characters describe the invoice in more than 250.
    for (int l = 1; l <= 7; ++l)
        Linea(7001, l, QString(40, QChar('a' + l)), 1, 10, 10);
    Factura(5001); // simplified series
    Linea(5001, 1, "Tornillos", 1, 100, 100);
    Factura(7002, 0, {{"EsFacturaTerceros", "SI"}, {"NumeroFacturaAuxiliar", "T-88"}});
    Linea(7002, 1, "Tornillos", 1, 100, 100);
    TMDCFactura& cf = tbai->CFactura();
    cf.ParametroGeneral = [this](const QString& n) { return parametros[n]; };
    const QString xsd240 = schemacheck::ReferenceDir() + "/lroe/LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1.xsd";
    const QString xsd140 = schemacheck::ReferenceDir() + "/lroe/LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3.xsd";

    QString procesadas, documentos;
    const QString xml = cf.GetXML_SSG_240("2024", "7001\r\n7999\r\n5001\r\n7002", "Modificacion", false,
                                          procesadas, documentos);
    EXPECT_EQ(schemacheck::ValidateWithXmllint(TMDEnvioBatuz::FormatearXML(xml).toUtf8(), xsd240), "");
    // A missing invoice is left out; a third party's invoice is named by its own number.
    EXPECT_EQ(procesadas, "7001=7001\r\n5001=5001\r\nT-88=7002\r\n");
    EXPECT_EQ(documentos, "7001,5001,7002,");
    EXPECT_TRUE(xml.contains("<Operacion>M00</Operacion>"));
    EXPECT_EQ(xml.count("<FacturaEmitida>"), 3);
    // Only the simplified invoice has no recipients.
    EXPECT_EQ(xml.count("<Destinatarios>"), 2);
    EXPECT_TRUE(xml.contains("<ApellidosNombreRazonSocial>Cliente &amp; Hijos &lt;SL&gt;</ApellidosNombreRazonSocial>"));
    EXPECT_TRUE(xml.contains("<EmitidaPorTercerosODestinatario>T</EmitidaPorTercerosODestinatario>"
                             "<CabeceraFactura><NumFactura>T-88</NumFactura>"));
    EXPECT_TRUE(xml.contains("<FacturaSimplificada>S</FacturaSimplificada>"));
    EXPECT_TRUE(xml.contains("<FechaOperacion>02-10-2024</FechaOperacion>"));
    EXPECT_TRUE(xml.contains("<RetencionSoportada>15.00</RetencionSoportada>"));
    const qsizetype d = xml.indexOf("<DescripcionFactura>") + 20;
    EXPECT_EQ(xml.indexOf("</DescripcionFactura>") - d, 250);
    // Every invoice carries the other information; the rental's property only where it is one.
    EXPECT_EQ(xml.count("<OtraInformacionTrascendenciaTributaria"), 3);
    EXPECT_EQ(xml.count("<ReferenciaCatastral>RC77</ReferenciaCatastral>"), 3);

    const QString alta = cf.GetXML_SSG_240("2024", "7001", "Alta", false, procesadas, documentos);
    EXPECT_TRUE(alta.contains("<Operacion>A00</Operacion>"));

    // Model 140: one income line per invoice line (not grouped by epigraph), without the
    // withholding or the other information.
    const QString x140 = cf.GetXML_SSG_140("2024", "7001", "Alta", false, procesadas, documentos);
    EXPECT_EQ(schemacheck::ValidateWithXmllint(TMDEnvioBatuz::FormatearXML(x140).toUtf8(), xsd140), "");
    EXPECT_EQ(x140.count("<DetalleRenta><Epigrafe>7654321</Epigrafe></DetalleRenta>"), 7);
    EXPECT_FALSE(x140.contains("RetencionSoportada"));
    EXPECT_FALSE(x140.contains("OtraInformacion"));
}

// An entry of the accounting's issued-invoice book is declared from the entry, its ledger
// account and the lines of its journal entry.
TEST_P(EnvioLROE, BookEntriesAreDeclaredFromTheirAccountAndJournalEntry)
{
    for (const char* t : {"EMITIDA", "CUENTA", "APUNTE", "CONCEPTO", "PARACONT"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO PARACONT (IdRegistro, GrupoPrestacionServicios, CodigoCuentaHPAcreedIRPF, "
             "CodigoCuentaHPDeudorIRPF) VALUES (1, '705', '4751000', '4730000')");
    Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (1, 'Ventas', 'Ventas')");
    Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, CIF, RazonSocial, ClaveIdPaisResidencia, TipoFuncion, "
             "SituacionInmueble, ReferenciaCatastral) VALUES "
             "('4300001', 'Inquilino', 'B12345674', 'Inquilino & Co', '1', 'Arrendamiento', '1', 'RC9')");
    Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, CodigoEpigrafeVenta) VALUES ('7050000', 'Alquileres', '8611000X')");
    Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, CodigoEpigrafeVenta) VALUES ('7000001', 'Servicios varios', '')");
    const struct {
        int linea;
        const char* cuenta;
        int concepto;
        double haber, debe;
    } apuntes[] = {{1, "7050000", 1, 80, 0}, {2, "7000001", 1, 20, 0}, {3, "4730000", 2, 0, 19}};
    for (const auto& a : apuntes)
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, CodigoCuenta, CodigoConcepto, "
                 "ImporteDebe, ImporteHaber) VALUES (2024, 55, ?, ?, ?, ?, ?)",
                 {a.linea, QString::fromLatin1(a.cuenta), a.concepto, a.debe, a.haber});
    const QString columnas = "Ejercicio, NumeroDocumento, Fecha, FechaOperacion, CodigoCuenta, Nombre, CIF, "
                             "NumeroAsiento, Origen, BaseImponible1, PorcentajeIVA1, ImporteIVA1, BaseImponible2, "
                             "PorcentajeIVA2, ImporteIVA2, BaseImponible3, ImporteIVA3, PorcentajeRgo1, "
                             "PorcentajeRgo2, ImporteRgo1, ImporteRgo2, ImporteRgo3, Cambio, NBaseNoSujeta, "
                             "IvaCaja, DescripcionOperacion, NumeroFacturaRectificada, TipoFacturaRectificativa, "
                             "ClaveTipoFactura, EsFacturaTerceros";
    const auto entrada = [&](int ejercicio, int numero, const QDate& fecha, const QString& origen, double base1,
                             double iva1, double base2, const QString& rectificada) {
        Ejecutar("INSERT INTO EMITIDA (" + columnas + ") VALUES (?, ?, ?, ?, '4300001', '', '', 55, ?, ?, 21, ?, ?, "
                 "0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 'NO', '', ?, 'Sustitucion', ?, 'NO')",
                 {ejercicio, numero, QDateTime(fecha, QTime(0, 0)), QDateTime(QDate(2024, 10, 1), QTime(0, 0)),
                  origen, base1, iva1, base2, rectificada, rectificada.isEmpty() ? QString() : QString("R1")});
    };
    entrada(2024, 17, QDate(2024, 10, 5), "Nacional", 100, 21, 0, "");
    entrada(2023, 9, QDate(2023, 6, 1), "Nacional", 50, 10.5, 0, "");
    entrada(2024, 18, QDate(2024, 10, 6), "Nacional", 100, 21, 0, "2023/9");
    entrada(2024, 19, QDate(2024, 10, 7), "Intracomunitario", 100, 21, 50, "");
    TMDCFactura& cf = tbai->CFactura();
    cf.ParametroGeneral = [this](const QString& n) { return parametros[n]; };
    const QString xsd240 = schemacheck::ReferenceDir() + "/lroe/LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1.xsd";
    const QString xsd140 = schemacheck::ReferenceDir() + "/lroe/LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3.xsd";

    QString procesadas, documentos;
    const QString xml = cf.GetXML_SSG_240("2024", "2024|17\r\n2024|99\r\n2024|18", "Alta", true, procesadas, documentos);
    EXPECT_EQ(schemacheck::ValidateWithXmllint(TMDEnvioBatuz::FormatearXML(xml).toUtf8(), xsd240), "");
    EXPECT_EQ(procesadas, "17=2024|17\r\n18=2024|18\r\n");
    EXPECT_EQ(documentos, "2024|17,2024|18,");
    const QString primera = xml.left(xml.indexOf("</FacturaEmitida>"));
    // The account's tax id and company name stand in for what the entry leaves empty.
    EXPECT_TRUE(primera.contains("<NIF>B12345674</NIF><ApellidosNombreRazonSocial>Inquilino &amp; Co<"));
    EXPECT_TRUE(primera.contains("<NumFactura>17</NumFactura><FechaExpedicionFactura>05-10-2024<"));
    EXPECT_TRUE(primera.contains("<FechaOperacion>01-10-2024</FechaOperacion>"));
    // Described by the titles of the entry's sales accounts.
    EXPECT_TRUE(primera.contains("<DescripcionFactura>Alquileres, Servicios varios</DescripcionFactura>"));
    EXPECT_TRUE(primera.contains("<ImporteTotalFactura>121.00</ImporteTotalFactura>"));
    EXPECT_TRUE(primera.contains("<RetencionSoportada>19.00</RetencionSoportada>"));
    // A rental without the tenant's withholding on the creditor account is key 12.
    EXPECT_TRUE(primera.contains("<ClaveRegimenIvaOpTrascendencia>12<"));
    EXPECT_TRUE(primera.contains("<ReferenciaCatastral>RC9</ReferenciaCatastral>"));
    // The rectified entry of another year, by substitution with its amounts.
    const QString segunda = xml.mid(xml.indexOf("</FacturaEmitida>"));
    EXPECT_TRUE(segunda.contains("<BaseRectificada>50.00</BaseRectificada><CuotaRectificada>10.50</CuotaRectificada>"));
    EXPECT_TRUE(segunda.contains("<IDFacturaRectificadaSustituida><NumFactura>9</NumFactura>"
                                 "<FechaExpedicionFactura>01-06-2023</FechaExpedicionFactura>"));

    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, CodigoCuenta, CodigoConcepto, "
             "ImporteDebe, ImporteHaber) VALUES (2024, 55, 4, '4751000', 2, 0, 5)");
    EXPECT_TRUE(cf.GetXML_SSG_240("2024", "2024|17", "Alta", true, procesadas, documentos)
                    .contains("<ClaveRegimenIvaOpTrascendencia>11<"));

    // Intra-community: only the bases make the total; the revenue lines on the services group
    // declare a provision of services.
    const auto intra = cf.GetFacturaFiscal(cf.LeerDocumentoContable(2024, 19), false, 19, true);
    ASSERT_TRUE(intra.has_value());
    EXPECT_EQ(intra->Datos.ImporteTotal, TImporte(150));
    const QString x19 = cf.GetXML_SSG_240("2024", "2024|19", "Alta", true, procesadas, documentos);
    EXPECT_TRUE(x19.contains("<PrestacionServicios>")) << qPrintable(x19);

    // Model 140: one income line per revenue line, under its account's epigraph (cut to seven
    // characters) or the company's.
    parametros["CodigoEpigrafe"] = "1234567";
    const QString x140 = cf.GetXML_SSG_140("2024", "2024|17", "Alta", true, procesadas, documentos);
    EXPECT_EQ(schemacheck::ValidateWithXmllint(TMDEnvioBatuz::FormatearXML(x140).toUtf8(), xsd140), "");
    EXPECT_EQ(x140.count("<DetalleRenta><Epigrafe>8611000</Epigrafe></DetalleRenta>"), 1);
    EXPECT_EQ(x140.count("<DetalleRenta><Epigrafe>1234567</Epigrafe></DetalleRenta>"), 1);

    // Chapter 1.1 of model 140 under the equivalence surcharge: the entry's total with each
    // epigraph.
    cf.RegimenIva = [] { return QStringLiteral("Recargo de Equivalencia"); };
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, Objeto) VALUES ('EMITIDA', '2024|17', 'TBAI', ?)",
             {QByteArray("<T:TicketBai xmlns:T=\"urn:ticketbai:emision\"/>")});
    const QString c140 = cf.GetXML_CSG_140("2024", "2024|17", true, procesadas, documentos);
    EXPECT_EQ(procesadas, "17=2024|17\r\n");
    EXPECT_EQ(c140.count("<ImporteIngresoIRPF>121.00</ImporteIngresoIRPF>"), 2) << qPrintable(c140);
}

TEST_P(EnvioLROE, DetailedAnswersWithErrorsAreReportedAndNeverAccepted)
{
    ASSERT_TRUE(servidor.Iniciar("batuz"));
    Firmada(7001);
    servidor.Guion({"rechazar", "parcial", "aceptar"});
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Modificar/Alta"), "\r\n7001|B4_2000002|Error");
    EXPECT_EQ(Situacion(7001), "Enviado-Incorrecto");
    EXPECT_EQ(tbai->EnviarTicketBAI(7001, "Modificar/Alta"), "\r\n7001|B4_1000001|Aviso");
    EXPECT_EQ(Situacion(7001), "Enviado-Parcial");
    // Registered: a second registration is refused as a duplicate, never taken as accepted.
    const QString dup = tbai->EnviarTicketBAI(7001, "Modificar/Alta");
    EXPECT_TRUE(dup.contains("Registro duplicado")) << qPrintable(dup);
    EXPECT_EQ(Situacion(7001), "Enviado-Incorrecto");
    EXPECT_EQ(Enlaces(7001), 3);
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
}

TEST(CabeceraBatuz, CompactAsciiJsonWithEscapes)
{
    EXPECT_EQ(TMDEnvioBatuz::DatosCabecera("1.1", "2024", "240", "B00000034", "IBAÑEZ S/A \"X\""),
              "{\"con\":\"LROE\",\"apa\":\"1.1\",\"inte\":{\"nif\":\"B00000034\",\"nrs\":"
              "\"IBA\\u00D1EZ S\\/A \\\"X\\\"\",\"ap1\":\"\",\"ap2\":\"\"},\"drs\":{\"mode\":\"240\","
              "\"ejer\":\"2024\"}}");
    EXPECT_EQ(TMDEnvioBatuz::RetirarPrefijo("<ns3:R xmlns:ns3=\"u\"><A/></ns3:R>"), "<R xmlns=\"u\"><A/></R>");
    EXPECT_EQ(TMDEnvioBatuz::RetirarPrefijo("<R><A/></R>"), "<R><A/></R>");
}

INSTANTIATE_FOR_ENGINES(EnvioLROE);
