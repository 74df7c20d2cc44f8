// The waits and the wording of the tax services when they misbehave, against the loopback
// authorities on both engines: a hanging or refused query is asked once per run and a cancel
// ends the run at once; a Bizkaia duplicate is settled by the LROE query; faults are told for
// what they are, one reason per line of the batch report.
#include "EnvioTBAIFixture.h"
#include "tax/services/EnvioLoteTBAI.h"
#include "tax/services/ReintentosEnvio.h"
#include "tax/services/SituacionTBAI.h"

#include <QElapsedTimer>

class EsperasTBAI : public EnvioLROE
{
protected:
    // The query is asked once in a run whatever its transport did: held past the deadline, cut
    // short by the batch's cancel, refused. The record stays to verify for the next run.
    void UnaConsultaPorEnvio(const QString& modo, const QString& organismo)
    {
        parametros["OrganismoTributario"] = organismo;
        ASSERT_TRUE(servidor.Iniciar(modo));
        Firmada();
        // Answered as already held; the query that follows is held four seconds.
        servidor.Guion({"duplicado", "colgar:4"});
        tbai->TiempoEsperaRespuestaMs = kPlazoEstancadaMs;
        QElapsedTimer reloj;
        reloj.start();
        const QString r = tbai->EnviarTicketBAI(7001, "Enviar");
        EXPECT_LT(reloj.elapsed(), 3500);
        EXPECT_TRUE(r.contains("no se ha podido consultar")) << qPrintable(r);
        EXPECT_EQ(Situacion(7001), situaciontbai::DuplicadoPorVerificar);
        EXPECT_EQ(servidor.Peticiones(), 2); // the post and one query
        const int enlaces = Enlaces(7001);

        // The next run, from the batch, is cancelled while its query hangs: over within a second.
        tbai->TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
        servidor.Guion({"colgar:4"});
        QElapsedTimer trasCancelar;
        const auto cancelado = [&] {
            if (!trasCancelar.isValid() && servidor.Peticiones() == 3)
                trasCancelar.start();
            return trasCancelar.isValid();
        };
        const QString informe = enviolotetbai::EnviarSeleccion(
            *tbai, {enviolotetbai::Clave(7001, "", Situacion(7001))}, {}, cancelado);
        ASSERT_TRUE(trasCancelar.isValid());
        EXPECT_LT(trasCancelar.elapsed(), 1000);
        EXPECT_TRUE(informe.startsWith("7001|Error: la factura sigue pendiente de verificar"))
            << qPrintable(informe);
        EXPECT_EQ(servidor.Peticiones(), 3);
        EXPECT_EQ(Situacion(7001), situaciontbai::DuplicadoPorVerificar);
        // The cancel belonged to that run only.
        EXPECT_FALSE(tbai->Reintentos.Cancelado);

        // Nobody listening: one attempt, no pause.
        memo.replace(servidor.Url("kontsulta"),
                     QString("https://127.0.0.1:%1/kontsulta").arg(PuertoLibre()));
        const QString rechazada = tbai->EnviarTicketBAI(7001, "Verificar");
        EXPECT_TRUE(rechazada.startsWith("Error: la factura sigue pendiente de verificar"))
            << qPrintable(rechazada);
        EXPECT_TRUE(pausas.isEmpty());
        EXPECT_EQ(Situacion(7001), situaciontbai::DuplicadoPorVerificar);
        EXPECT_EQ(Enlaces(7001), enlaces);
    }
};

TEST_P(EsperasTBAI, KontsultaIsAskedOncePerRunAndCancelEndsTheRun)
{
    UnaConsultaPorEnvio("tbai", "Araba");
}

TEST_P(EsperasTBAI, TheLroeQueryIsAskedOncePerRunAndCancelEndsTheRun)
{
    UnaConsultaPorEnvio("batuz", "Bizkaia-240");
}

INSTANTIATE_FOR_ENGINES(EsperasTBAI);

// A query is asked again only when the service says to try later, and a pause before it ends
// as soon as the run is cancelled.
TEST(ReintentosEnvio, OnlyATryLaterAnswerAsksAgainAndACancelCutsThePause)
{
    TReintentosEnvio r;
    r.PausaInicialMs = 10000;
    int posts = 0;
    const auto ocupado = [&posts] {
        ++posts;
        THTTPResponse respuesta;
        respuesta.StatusCode = posts < 3 ? 503 : 200;
        return respuesta;
    };
    QList<int> pausas;
    r.Esperar = [&pausas](int ms) { pausas << ms; };
    EXPECT_EQ(r.EjecutarConsulta(ocupado).StatusCode, 200);
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(pausas, (QList<int>{10000, 16000}));
    // A post is never asked again for an answer, whatever it says.
    posts = 0;
    EXPECT_EQ(r.Ejecutar(ocupado).StatusCode, 503);
    EXPECT_EQ(posts, 1);

    // The thread's own pause, cancelled a fifth of a second in: the answer it had, at once.
    r.Esperar = nullptr;
    QElapsedTimer reloj;
    reloj.start();
    r.Cancelado = [&reloj] { return reloj.elapsed() > 200; };
    posts = 0;
    EXPECT_EQ(r.EjecutarConsulta(ocupado).StatusCode, 503);
    EXPECT_EQ(posts, 1);
    EXPECT_LT(reloj.elapsed(), 1000);
    // Once cancelled nothing more is asked.
    EXPECT_THROW(r.EjecutarConsulta(ocupado), ENetHTTPClientException);
    EXPECT_EQ(posts, 1);
}

// ---- Bizkaia: duplicates verified by the LROE query ----

class VerificacionLROE : public EnvioLROE
{
};

// The authority answers B4_2000003 (already registered) for a record of this invoice: the LROE
// query of the same model and chapter tells what it holds. This very record: accepted (or
// cancelled); another one under the number: refused with the reason; no answer to be had:
// still to verify, and the next run asks again without posting anything.
TEST_P(VerificacionLROE, ADuplicateIsSettledByWhatTheAuthorityHolds)
{
    struct Caso {
        const char* organismo;
        const char* accion;
        bool registrada;      // the authority holds the invoice's record
        const char* consulta; // the query's fault ("sinurl": no query address)
        const char* situacion;
        const char* motivo;
        const char* siguiente; // the state once the next run's query is answered; "" not asked
    };
    const Caso casos[] = {
        {"Bizkaia-240", "Enviar", true, "aceptar", "Enviado-Correcto",
         "la Hacienda ya tenía registrada esta factura", ""},
        {"Bizkaia-140", "Enviar", true, "aceptar", "Enviado-Correcto",
         "la Hacienda ya tenía registrada esta factura", ""},
        {"Bizkaia-240", "Anular", true, "aceptar", "Anulado-Correcto",
         "la Hacienda ya tenía anulada esta factura", ""},
        {"Bizkaia-240", "Enviar", true, "otra", "Enviado-Incorrecto",
         "la Hacienda tiene registrada otra factura con la serie \"7\" y el número", ""},
        {"Bizkaia-240", "Enviar", false, "aceptar", "Duplicado - pendiente de verificar",
         "la Hacienda dice tener ya el registro pero la consulta no devuelve la factura",
         "Duplicado - pendiente de verificar"},
        {"Bizkaia-240", "Enviar", true, "cortar", "Duplicado - pendiente de verificar",
         "no se ha podido consultar", "Enviado-Correcto"},
        {"Bizkaia-240", "Enviar", true, "sinurl", "Duplicado - pendiente de verificar",
         "(URLKontsulta)", "Enviado-Correcto"},
    };
    ASSERT_TRUE(servidor.Iniciar("batuz"));
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoEpigrafe) VALUES ('A', '')");
    parametros["CodigoEpigrafe"] = "1234567";
    const QString url = servidor.Url("kontsulta");
    int n = 7001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.organismo) + " " + c.accion + " " + c.consulta);
        parametros["OrganismoTributario"] = c.organismo;
        const bool anular = QString(c.accion) == "Anular";
        Firmada(n);
        if (anular) {
            ASSERT_EQ(tbai->FirmarTicketBAIAnulada(n), "");
        }
        if (c.registrada) {
            ASSERT_EQ(tbai->EnviarTicketBAI(n, "Enviar"), "Enviado-Correcto");
            if (anular) {
                ASSERT_EQ(tbai->EnviarTicketBAI(n, "Anular"), "Anulado-Correcto");
            }
            // Its answer lost: the invoice as before the sending.
            Ejecutar("UPDATE FACTURA SET SituacionTBAI = ? WHERE NumeroFactura = ?",
                     {anular ? "Enviado-Correcto" : "Pendiente", n});
        }
        const bool sinUrl = QString(c.consulta) == "sinurl";
        if (sinUrl)
            memo.replace("URLKontsulta=" + url, "URLKontsulta=");
        servidor.Guion({c.registrada ? "aceptar" : "duplicado", sinUrl ? "aceptar" : c.consulta});
        const int antes = servidor.Peticiones();
        const QString r = tbai->EnviarTicketBAI(n, c.accion);
        EXPECT_TRUE(r.contains(QString("%1|B4_2000003|Registro duplicado.").arg(n)))
            << qPrintable(r);
        EXPECT_TRUE(r.contains(QString::fromUtf8(c.motivo))) << qPrintable(r);
        EXPECT_EQ(Situacion(n), c.situacion);
        SinEstadoSinRespuesta(n);
        // One post, then the query of the invoice by its series and number, valid as sent.
        const int despues = servidor.Peticiones();
        EXPECT_EQ(despues - antes, sinUrl ? 1 : 2);
        if (QString(c.consulta) != "cortar" && !sinUrl) {
            const QJsonObject consulta = servidor.Peticion(despues);
            EXPECT_EQ(consulta["esquema"].toString(), "");
            EXPECT_EQ(consulta["consulta"].toObject()["numero"].toString(),
                      QString::number(n).right(3));
            EXPECT_EQ(consulta["consulta"].toObject()["operacion"].toString(), "C00");
            EXPECT_EQ(consulta["data"].toObject()["drs"].toObject()["mode"].toString(),
                      QString(c.organismo).right(3));
        }
        if (sinUrl)
            memo.replace("URLKontsulta=\r\n", "URLKontsulta=" + url + "\r\n");
        if (QString(c.siguiente).isEmpty()) {
            ++n;
            continue;
        }
        // The next run asks, and only asks.
        EXPECT_TRUE(tbai->FacturasTBAIPendientes().contains(n));
        const QString otra = tbai->EnviarTicketBAI(n, c.accion);
        EXPECT_EQ(Situacion(n), c.siguiente) << qPrintable(otra);
        EXPECT_EQ(servidor.Peticiones(), despues + 1);
        EXPECT_TRUE(servidor.Peticion(despues + 1).contains("consulta"));
        ++n;
    }
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
}

INSTANTIATE_FOR_ENGINES(VerificacionLROE);

// ---- Faults told for what they are ----

class MensajesTBAI : public EnvioLROE
{
};

// What the user reads of each fault, and the invoice's state left as it was.
TEST_P(MensajesTBAI, EachFaultIsToldForWhatItIs)
{
    TAlmacenCertificados::EstablecerClave("clave");
    const QString caducado = CertificadoCliente("Cliente Caducado", true);
    const QString ajeno = CertificadoCliente("Cliente Ajeno", false);
    // The service knows the expired certificate's issuer (itself): it judges its dates.
    TServidorTributario::Escribir(servidor.Carpeta.File("clientes_extra.pem"),
                                  TAlmacenCertificados::Buscar(caducado)->CertificadoPEM());
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    struct Caso {
        const char* caso;
        const char* organismo;
        const char* guion;
        QString huella;
        QString ca; // the authorities trusted for the server ("" the server's own)
        const char* mensaje;
    };
    const Caso casos[] = {
        {"HTML error page",
         "Araba",
         "error500html",
         "Demo",
         {},
         "Error: el servicio TicketBAI no ha dado una respuesta válida (HTTP 500): 500 Internal "
         "Server Error"},
        {"expired client certificate, TLS 1.2",
         "Araba",
         "aceptar",
         caducado,
         {},
         "el servidor dice que el certificado de cliente «Cliente Caducado» ha caducado"},
        {"client certificate of an unknown authority",
         "Araba",
         "aceptar",
         ajeno,
         {},
         "el servidor no reconoce la autoridad que emitió el certificado de cliente «Cliente "
         "Ajeno»"},
        {"server certificate not trusted", "Araba", "aceptar", "Demo",
         servidor.Carpeta.File("cliente.pem"),
         "el certificado del servidor no es de una autoridad de confianza"},
    };
    Firmada();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        parametros["OrganismoTributario"] = c.organismo;
        huellaOrganismo = c.huella;
        tbai->CAServidor = c.ca.isEmpty() ? servidor.CA() : c.ca;
        servidor.Guion({c.guion});
        const QString r = tbai->EnviarTicketBAI(7001, "Enviar");
        EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
        EXPECT_TRUE(r.contains(QString::fromUtf8(c.mensaje))) << qPrintable(r);
        EXPECT_EQ(Situacion(7001), "Pendiente");
        EXPECT_TRUE(pausas.isEmpty());
    }
    TAlmacenCertificados::EstablecerClave({});
    huellaOrganismo = "Demo";
    tbai->CAServidor = servidor.CA();
    // The query's HTML error page.
    servidor.Guion({"error500html"});
    QString msg;
    tbai->ConsultarTicketBAI(2024, 7001, {}, {}, msg);
    EXPECT_EQ(msg, QString::fromUtf8(
                       "Error: el servicio Kontsulta no ha dado una respuesta válida (HTTP 500): "
                       "500 Internal Server Error"));
}

TEST_P(MensajesTBAI, TheLroeServiceBehindAnErrorPageIsToldByItsStatus)
{
    ASSERT_TRUE(servidor.Iniciar("batuz"));
    Firmada();
    servidor.Guion({"error500html"});
    const QString r = tbai->EnviarTicketBAI(7001, "Enviar");
    EXPECT_EQ(
        r, QString::fromUtf8("Error: el servicio LROE no ha dado una respuesta válida (HTTP 500): "
                             "500 Internal Server Error"));
    EXPECT_EQ(Situacion(7001), "Pendiente");
}

// A chain held behind an invoice the authority did not take: one line per invoice, each held
// one naming by number the invoice it waits for.
TEST_P(MensajesTBAI, TheBatchReportHasOneReasonPerLine)
{
    parametros["OrganismoTributario"] = "Araba";
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    QStringList claves;
    for (int n = 7001; n <= 7005; ++n) {
        Firmada(n, n == 7001 ? 0 : n - 1);
        claves << enviolotetbai::Clave(n, "", Situacion(n));
    }
    servidor.Guion({"error500html"});
    const QStringList lineas = enviolotetbai::EnviarSeleccion(*tbai, claves).split("\r\n");
    ASSERT_EQ(lineas.size(), 5) << qPrintable(lineas.join("\n"));
    EXPECT_EQ(
        lineas[0],
        QString::fromUtf8("7001|Error: el servicio TicketBAI no ha dado una respuesta válida (HTTP "
                          "500): 500 Internal Server Error"));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(lineas[i],
                  QString::fromUtf8(
                      "%1|Error: la factura no se envía todavía: la factura anterior %2 de su "
                      "cadena no está registrada en la Hacienda (Pendiente); se enviará "
                      "después de ella")
                      .arg(7001 + i)
                      .arg(7000 + i));
    for (int n = 7001; n <= 7005; ++n)
        EXPECT_EQ(Situacion(n), "Pendiente");
}

INSTANTIATE_FOR_ENGINES(MensajesTBAI);
