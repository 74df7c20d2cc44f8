// Zuzendu corrections and the Kontsulta query against the loopback TicketBAI authority: the
// choice of correction, its schema, the answers' states and log, the faults that change
// nothing, and the query's pages and their bounds; on both engines.
#include "ServidorTributario.h"
#include "TicketBAIFixture.h"
#include "core/data/routines/ArchivosTemporales.h"

#include <QDir>
#include <QJsonArray>

// Points the signing module at a loopback server. Guion sets the answers it will give, and
// Peticion and Cuerpo show what it received, numbered from 1. The request count keeps growing
// through a test, so tests with several cases compare against running totals.
class CorreccionesTBAI : public TicketBAITest
{
protected:
    void SetUp() override
    {
        TicketBAITest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"QMANAGER", "PARAFACT"})
            Tabla(QString::fromLatin1(t));
        ASSERT_TRUE(servidor.Preparar());
        tbai->CAServidor = servidor.CA();
        tbai->HuellaCertificadoOrganismo = [] { return QStringLiteral("Demo"); };
        tbai->TiempoEsperaConexionMs = kPlazoRespuestaMs;
        tbai->TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
        // Waits between retries are noted instead of slept, so the tests stay fast and can count
        // them.
        tbai->Reintentos.Esperar = [this](int ms) { pausas << ms; };
        // New keys can simply be added at the end, as memo has a single section. The query's
        // address is already there and the first key of a name is the one read, so that one has to
        // be replaced.
        memo += "URLZuzenduAlta=" + servidor.Url("zalta") + "\r\nURLZuzenduAnulacion=" +
                servidor.Url("zanula") + "\r\n";
        DireccionKontsulta(servidor.Url("kontsulta"));
        ASSERT_TRUE(servidor.Iniciar("tbai"));
    }

    // A signed invoice in that state.
    void Corregible(int n, const QString& situacionTBAI, const QString& situacion = "", int anterior = 0)
    {
        // Two at 50 make the 100 that Factura takes as its default base, so line and invoice
        // agree.
        Factura(n, anterior);
        Linea(n, 1, "Tornillos", 2, 50, 100);
        ASSERT_EQ(tbai->FirmarTicketBAI(n), "");
        // Written after signing, so it overrides whatever state signing left and lets a test start
        // from any state while the signature stays real.
        Ejecutar("UPDATE FACTURA SET SituacionTBAI = ?, Situacion = ? WHERE NumeroFactura = ?",
                 {situacionTBAI, situacion, n});
    }
    // The tests also use this count as the Id of the newest row, which holds while the table
    // starts empty and its Ids run from 1.
    int Logs() { return Leer("SELECT COUNT(*) FROM LOGSII").toInt(); }
    int Enlaces(int n)
    {
        return Leer("SELECT COUNT(*) FROM RELACION WHERE NombreTablaA = 'FACTURA' AND ClaveTablaA = ? "
                    "AND NombreTablaB = 'LOGSII'",
                    {QString::number(n)})
            .toInt();
    }
    QString Copia(int n)
    {
        return QDir(CarpetaTemporalPrivada()).filePath(QStringLiteral("TBAI_ZUZENDU_%1.xml").arg(n));
    }
    // With the default of 2 per page, three invoices make two pages.
    void Facturas(const QJsonArray& facturas, int porPagina = 2)
    {
        TServidorTributario::Escribir(servidor.Carpeta.File("kontsulta.json"),
                                      QJsonDocument(QJsonObject{{"pagina", porPagina}, {"facturas", facturas}})
                                          .toJson());
    }
    static QJsonObject Registrada(const QString& serie, const QString& num, const QString& estado = "Correcto",
                                  const QJsonArray& codigos = {})
    {
        return {{"serie", serie}, {"num", num}, {"fecha", "03-10-2024"}, {"estado", estado}, {"codigos", codigos}};
    }
    // Keeps order and repeats, so a page read twice shows up in the comparison.
    static QStringList Numeros(const TMDTicketBAI::ResultadoKontsulta& r)
    {
        QStringList l;
        for (const auto& i : r)
            l << i.DatosFactura().CabeceraFactura().NumFactura();
        return l;
    }

    TServidorTributario servidor;
    QList<int> pausas;
};

// ---- Zuzendu ----

TEST_P(CorreccionesTBAI, TheInvoiceStateChoosesTheCorrectionAndItsAnswerTheNewState)
{
    // One row is one invoice: its state before, the server's scripted answer, and what must come
    // out of it in the request, the returned text, the new state and the log.
    struct Caso {
        const char* situacion;
        const char* antes;
        const char* guion;
        const char* ruta;      // "" when nothing is sent
        const char* accion;    // of the registration correction
        const char* resultado;
        const char* despues;
        const char* tipo;
    };
    const Caso casos[] = {
        {"", "Pendiente", "aceptar", "", "", "", "Pendiente", ""},
        {"", "Enviado-Parcial", "aceptar", "/zalta", "MODIFICAR", "Recibido", "Modificado-Correcto", "Modificado"},
        {"", "", "parcial", "/zalta", "MODIFICAR", "Recibido|002: Aviso uno, 003: Aviso <dos> & más",
         "Modificado-Parcial", "Modificado"},
        {"", "Enviado-Incorrecto", "aceptar", "/zalta", "SUBSANAR", "Recibido", "Modificado-Correcto", "Modificado"},
        // A repeated rejection of a remedy keeps the rejected state; of a modification it is recorded.
        {"", "Enviado-Incorrecto", "rechazar", "/zalta", "SUBSANAR", "Rechazado|011: NIF incorrecto",
         "Enviado-Incorrecto", "Modificado"},
        {"", "Enviado-Correcto", "rechazar", "/zalta", "MODIFICAR", "Rechazado|011: NIF incorrecto",
         "Modificado-Incorrecto", "Modificado"},
        // A code that asks to wait keeps the state too.
        {"", "Enviado-Parcial", "pendiente", "/zalta", "MODIFICAR", "D|001: Primero, 012: Segundo",
         "Enviado-Parcial", "Modificado"},
        // A cancelled invoice is corrected even while pending, with the cancellation correction.
        {"Anulada", "Pendiente", "aceptar", "/zanula", "", "Recibido", "Anulado-Correcto", "Anulado"},
        {"Anulada", "Anulado-Incorrecto", "aceptar", "/zanula", "", "Recibido", "Anulado-Correcto", "Anulado"},
    };
    // Each case takes a fresh invoice, 7001 to 7009, so no state or link carries over; logs and
    // peticiones hold the totals expected so far.
    int n = 7001, logs = 0, peticiones = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(n));
        Corregible(n, c.antes, c.situacion);
        // The cancellation record must be stored before sending, because the correction carries
        // its signature value.
        if (QString(c.situacion) == "Anulada") {
            ASSERT_EQ(tbai->FirmarTicketBAIAnulada(n), "");
        }
        servidor.Guion({c.guion});
        // The states passed are the ones Corregible has just stored. The result is a word,
        // followed after a bar by the codes and their texts when the answer has them, as in
        // "Rechazado|011: NIF incorrecto".
        EXPECT_EQ(tbai->EnviarZUZENDU(n, c.situacion, c.antes), QString::fromUtf8(c.resultado));
        EXPECT_EQ(Situacion(n), c.despues);
        // A pending invoice that is not cancelled sends nothing, so both totals must stand still;
        // n still moves on, to keep the numbers unique.
        if (QString(c.ruta).isEmpty()) {
            EXPECT_EQ(servidor.Peticiones(), peticiones);
            EXPECT_EQ(Logs(), logs);
            ++n;
            continue;
        }
        // Fatal on a mismatch, since everything below reads the request with this number.
        ASSERT_EQ(servidor.Peticiones(), ++peticiones);
        const QJsonObject pet = servidor.Peticion(peticiones);
        EXPECT_EQ(pet["path"].toString(), c.ruta);
        EXPECT_EQ(pet["esquema"].toString(), "");
        EXPECT_EQ(pet["accion_zuzendu"].toString(), c.accion);
        // Invoice 7002 travels as series "7" and number "002": mid(1) drops the series digit and
        // keeps the zeros.
        EXPECT_EQ(pet["serie"].toString(), "7");
        EXPECT_EQ(pet["numero"].toString(), QString::number(n).mid(1)); // as the records write it
        const QByteArray cuerpo = servidor.Cuerpo(peticiones);
        if (QString(c.situacion) == "Anulada") {
            EXPECT_TRUE(cuerpo.startsWith("<T:SubsanacionAnulacionTicketBAI xmlns:T=\"urn:ticketbai:zuzendu-baja\">"));
            // The stored cancellation record's signature value, as the chain link is taken.
            EXPECT_EQ(pet["firma_valor"].toString(),
                      TMDTicketBAI::FirmaEncadenamiento(tbai->RegistroGuardado(n, "TBAIAnulada")));
            // Two empty strings would also pass the comparison above, so the value must be shown
            // to exist.
            EXPECT_FALSE(pet["firma_valor"].toString().isEmpty());
        } else {
            EXPECT_TRUE(cuerpo.startsWith(
                "<ns2:SubsanacionModificacionTicketBAI xmlns:ns2=\"urn:ticketbai:zuzendu-alta\">"));
            EXPECT_EQ(pet["firma_valor"].toString(), Firma(n));
        }
        // One log row and one link for each request answered, rejections included: a refused
        // correction leaves its trace even when the invoice's state does not change.
        EXPECT_EQ(Logs(), ++logs);
        EXPECT_EQ(Enlaces(n), 1);
        EXPECT_EQ(Leer("SELECT Tipo FROM LOGSII WHERE Id = ?", {logs}).toString(), c.tipo);
        EXPECT_EQ(Leer("SELECT Procedencia FROM LOGSII WHERE Id = ?", {logs}).toString(), "ZuzenduBAI");
        EXPECT_EQ(Leer("SELECT Documentos FROM LOGSII WHERE Id = ?", {logs}).toString(), QString::number(n));
        // The log must hold the very text that went over the wire, not a record generated again.
        EXPECT_EQ(Leer("SELECT XMLEnvio FROM LOGSII WHERE Id = ?", {logs}).toString(), QString::fromUtf8(cuerpo));
        EXPECT_FALSE(Leer("SELECT XMLRespuesta FROM LOGSII WHERE Id = ?", {logs}).toString().contains("T:Ticket"));
        ++n;
    }
    EXPECT_EQ(servidor.RespuestasInvalidas(), "");
}

TEST_P(CorreccionesTBAI, ACancellationWithoutStoredRecordSendsAnEmptySignatureValue)
{
    Corregible(7001, "Enviado-Correcto", "Anulada");
    // Corregible signs the registration only, so no cancellation record exists although the
    // invoice is marked as cancelled.
    ASSERT_EQ(Guardados(7001, "TBAIAnulada"), 0);
    const QString registro = tbai->GetXMLZuzenduAnula(7001);
    // Both spellings are the same empty element in XML, and either is accepted.
    EXPECT_TRUE(registro.contains("<SignatureValueFirmaAnulacion/>") ||
                registro.contains("<SignatureValueFirmaAnulacion></SignatureValueFirmaAnulacion>"))
        << qPrintable(registro);
    // The correction has its own version number: it says 1.0 while the memo configures 1.2.
    EXPECT_TRUE(registro.contains("<IDVersion>1.0</IDVersion>"));
    EXPECT_EQ(tbai->EnviarZUZENDU(7001, "Anulada", "Enviado-Correcto"), "Recibido");
    EXPECT_EQ(servidor.Peticion(1)["esquema"].toString(), "");
    EXPECT_EQ(servidor.Peticion(1)["firma_valor"].toString(), "");
    EXPECT_EQ(Situacion(7001), "Anulado-Correcto");
}

TEST_P(CorreccionesTBAI, TheRegistrationCorrectionCarriesTheChainOfTheRecord)
{
    Corregible(7001, "Enviado-Correcto");
    // 7001 has to be signed first, because its signature becomes the chain link inside 7002.
    Corregible(7002, "Enviado-Incorrecto", "", 7001);
    // The action is given in mixed case and written in capitals.
    const QString registro = tbai->GetXMLZuzenduAlta(7002, "Subsanar");
    ASSERT_FALSE(registro.startsWith("Error")) << qPrintable(registro);
    EXPECT_TRUE(registro.contains("<Accion>SUBSANAR</Accion>"));
    EXPECT_TRUE(registro.contains("<SignatureValueFirmaFacturaAnterior>" + Firma(7001) +
                                  "</SignatureValueFirmaFacturaAnterior>"));
    // Checking the end of the text also fixes the place: the invoice's own signature is the last
    // element before the root closes.
    EXPECT_TRUE(registro.endsWith("<SignatureValueFirmaFactura>" + Firma(7002) +
                                  "</SignatureValueFirmaFactura></ns2:SubsanacionModificacionTicketBAI>"));
    // The same parties and invoice as the signed record.
    const QString firmado = QString::fromUtf8(tbai->RegistroGuardado(7002));
    // Cuts from the opening tag up to, but not including, the closing one. It looks for the bare
    // tag, so an element with attributes would not be found.
    const auto bloque = [](const QString& t, const QString& tag) {
        return t.mid(t.indexOf("<" + tag + ">"), t.indexOf("</" + tag + ">") - t.indexOf("<" + tag + ">"));
    };
    EXPECT_EQ(bloque(registro, "Sujetos"), bloque(firmado, "Sujetos"));
    EXPECT_EQ(bloque(registro, "Factura"), bloque(firmado, "Factura"));
    // Records of the 1.2.2 package are checked against its own Zuzendu schemas; there a
    // cancellation correction needs the cancellation record's signature.
    memo.replace("Version=1.2\r\n", "Version=1.2.2\r\n");
    // No new module is needed after the change, as the configuration is read through the callback
    // on memo.
    const QString v122 = tbai->GetXMLZuzenduAlta(7002, "Modificar");
    EXPECT_FALSE(v122.startsWith("Error")) << qPrintable(v122);
    // Under 1.2 an empty signature value was accepted for a missing cancellation record; under
    // 1.2.2 the same gap is an error until the invoice's cancellation is signed.
    EXPECT_TRUE(tbai->GetXMLZuzenduAnula(7002).startsWith("Error: "));
    ASSERT_EQ(tbai->FirmarTicketBAIAnulada(7002), "");
    const QString anula = tbai->GetXMLZuzenduAnula(7002);
    EXPECT_FALSE(anula.startsWith("Error")) << qPrintable(anula);
    // An invoice that does not exist gives an empty string rather than an "Error" text, and
    // sending it makes no request.
    EXPECT_EQ(tbai->GetXMLZuzenduAlta(7999, "Modificar"), "");
    EXPECT_EQ(tbai->GetXMLZuzenduAnula(7999), "");
    EXPECT_EQ(tbai->EnviarZUZENDU(7999, "", "Enviado-Correcto"), "");
    EXPECT_EQ(servidor.Peticiones(), 0);
}

TEST_P(CorreccionesTBAI, FaultsAndDemoModeChangeNothing)
{
    Corregible(7001, "Enviado-Parcial");
    // The file name depends on the invoice number alone, so a copy left by an earlier run, such as
    // the one on the other engine, would make the later check pass for nothing.
    QFile::remove(Copia(7001));
    // A cut, an answer that is not XML, an empty one, one of another kind: "Error:", state and
    // log as they were, the record kept for whoever looks into it.
    servidor.Guion({"cortar", "noxml", "vacio"});
    // One pass for each scripted answer, on the same invoice; this works because a fault leaves
    // its state as it was.
    for (int i = 0; i < 3; ++i) {
        const QString r = tbai->EnviarZUZENDU(7001, "", "Enviado-Parcial");
        EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
        EXPECT_EQ(Situacion(7001), "Enviado-Parcial");
        EXPECT_EQ(Logs(), 0);
    }
    EXPECT_TRUE(QFile::exists(Copia(7001)));
    EXPECT_EQ(servidor.Peticiones(), 3);
    EXPECT_TRUE(pausas.isEmpty()); // what reached the authority is never sent again by itself

    // Demo mode returns an empty string for both kinds of correction and the count stays at 3. It
    // is switched off again at once, or the schema check below would not be reached.
    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    EXPECT_EQ(tbai->EnviarZUZENDU(7001, "", "Enviado-Parcial"), "");
    EXPECT_EQ(tbai->EnviarZUZENDU(7001, "Anulada", "Enviado-Parcial"), "");
    ConfiguracionInicio().ModoDemo.clear();
    EXPECT_EQ(servidor.Peticiones(), 3);

    // A record the schema refuses is not sent.
    Ejecutar("UPDATE FACTURA SET CIF = '1234567' WHERE NumeroFactura = 7001"); // not a tax id
    // Removed again, so that a copy found afterwards comes from this refusal and not from the
    // faults above.
    QFile::remove(Copia(7001));
    const QString r = tbai->EnviarZUZENDU(7001, "", "Enviado-Parcial");
    EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
    EXPECT_TRUE(QFile::exists(Copia(7001)));
    // Still the three requests of the faults: the refusal happens before anything is sent.
    EXPECT_EQ(servidor.Peticiones(), 3);
    EXPECT_EQ(Situacion(7001), "Enviado-Parcial");
}

// ---- Kontsulta ----

TEST_P(CorreccionesTBAI, TheQueryReadsEveryPageInOrder)
{
    Facturas({Registrada("7", "001"), Registrada("7", "002", "Incorrecto", QJsonArray{"011", "012"}),
              Registrada("", "A-3")});
    // Filled beforehand to prove that a successful query clears it.
    QString msg = "x";
    // Invoice 0 asks for the whole date range instead of one invoice. 1 February is used because a
    // swap of day and month would show in the request.
    const TMDTicketBAI::ResultadoKontsulta r = tbai->ConsultarTicketBAI(2024, 0, "01/02/2024", "31/12/2024", msg);
    EXPECT_EQ(msg, "");
    EXPECT_EQ(Numeros(r), QStringList({"001", "002", "A-3"}));
    ASSERT_EQ(servidor.Peticiones(), 2);
    // The second request must repeat the complete filter; the page number is what changes.
    for (int p = 1; p <= 2; ++p) {
        const QJsonObject k = servidor.Peticion(p)["kontsulta"].toObject();
        EXPECT_EQ(servidor.Peticion(p)["path"].toString(), "/kontsulta");
        EXPECT_EQ(k["pagina"].toInt(), p);
        EXPECT_EQ(k["desde"].toString(), "01-02-2024");
        EXPECT_EQ(k["hasta"].toString(), "31-12-2024");
        EXPECT_EQ(k["ejercicio"].toString(), "2024");
        EXPECT_EQ(k["periodo"].toString(), "0A");
        EXPECT_EQ(k["nif"].toString(), "B00000034");
        EXPECT_EQ(k["errores"].toString(), "S");
        EXPECT_EQ(k["version"].toString(), "1.0");
        EXPECT_TRUE(k["serie"].isNull());
    }
    EXPECT_TRUE(servidor.Cuerpo(1).startsWith("<T:KontsultaTicketBAI xmlns:T=\"urn:ticketbai:kontsulta\">"));
    // Index 1 is invoice 002, the one registered as "Incorrecto", so the state stays with its own
    // invoice.
    EXPECT_EQ(r[1].SituacionRegistro().Estado(), "Incorrecto");
}

TEST_P(CorreccionesTBAI, OneInvoiceIsQueriedBySeriesAndNumberAsItsRecordsWriteThem)
{
    // Series 5 numbers its invoices 5000 to 5999.
    Facturas({Registrada("5", "012"), Registrada("5", "013"), Registrada("7", "012")});
    QString msg;
    const auto r = tbai->ConsultarTicketBAI(2024, 5012, "", "", msg);
    EXPECT_EQ(msg, "");
    // 5013 shares the series and 7012 the number; a query that filtered by just one of the two
    // would bring back one of them as well.
    EXPECT_EQ(Numeros(r), QStringList({"012"}));
    const QJsonObject k = servidor.Peticion(1)["kontsulta"].toObject();
    EXPECT_EQ(k["serie"].toString(), "5");
    EXPECT_EQ(k["numero"].toString(), "012");
    // Empty dates leave the range out of the request altogether.
    EXPECT_TRUE(k["desde"].isNull());
}

TEST_P(CorreccionesTBAI, PagingIsBoundedAndFailuresAreReportedWithWhatWasRead)
{
    // One invoice per page makes four pages, one more than the limit set below.
    Facturas({Registrada("7", "1"), Registrada("7", "2"), Registrada("7", "3"), Registrada("7", "4")}, 1);
    QString msg;
    struct Caso {
        QStringList guion;
        QStringList numeros;
        int peticiones;
        const char* error; // the start of MsgError, "" for none
    };
    tbai->MaxPaginasKontsulta = 3;
    // In the last case the answers are page 1, busy, page 2 and page 3: four requests but three
    // pages, since a busy answer does not use up the limit. Page 4 is still unread, hence the
    // error. The endless page returns invoice 1 each time, so it appears three times.
    const Caso casos[] = {
        // A page that never ends stops at the limit, told as incomplete.
        {{"sinfin", "sinfin", "sinfin", "sinfin"}, {"1", "1", "1"}, 3, "Error: la consulta no ha terminado"},
        // No pagination data, or the authority's refusal without items, ends the paging.
        {{"sinpaginacion"}, {"1"}, 1, ""},
        {{"errorconsulta"}, {}, 1, "Error: Consulta no permitida"},
        // A cut is the query's answer for this run: what was read and the error, asked once.
        {{"aceptar", "cortar", "aceptar"}, {"1"}, 2, "Error: "},
        // Only a service that says to try later is asked again; the pages go on.
        {{"aceptar", "ocupado", "aceptar", "aceptar"}, {"1", "2", "3"}, 4, "Error: la consulta no ha terminado"},
    };
    // The server's count covers the whole test, so each case is measured as the difference from
    // the previous total.
    int total = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guion.join(",").toStdString());
        servidor.Guion(c.guion);
        const auto r = tbai->ConsultarTicketBAI(2024, 0, "01/01/2024", "31/12/2024", msg);
        EXPECT_EQ(Numeros(r), c.numeros);
        EXPECT_EQ(servidor.Peticiones() - total, c.peticiones);
        total = servidor.Peticiones();
        // Any text starts with an empty string, so the cases without error need their own check
        // that the message is empty.
        EXPECT_TRUE(QString(c.error).isEmpty() ? msg.isEmpty() : msg.startsWith(c.error)) << qPrintable(msg);
    }
    // One wait over all the cases, the one for the busy answer; the cut did not lead to a retry.
    EXPECT_EQ(pausas.size(), 1);

    // The service gone after the first page: its items and the transport error.
    tbai->MaxPaginasKontsulta = 10;
    // With room for ten pages the limit cannot be the cause of the error, which leaves the cut.
    servidor.Guion({"aceptar", "cortar"});
    const auto r = tbai->ConsultarTicketBAI(2024, 0, "01/01/2024", "31/12/2024", msg);
    EXPECT_EQ(Numeros(r), QStringList({"1"}));
    EXPECT_TRUE(msg.startsWith("Error: ")) << qPrintable(msg);

    // Demo mode asks nothing.
    total = servidor.Peticiones();
    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    EXPECT_TRUE(tbai->ConsultarTicketBAI(2024, 0, "01/01/2024", "31/12/2024", msg).isEmpty());
    // The previous query left an error in msg, so finding it empty shows that demo mode clears it
    // too.
    EXPECT_EQ(msg, "");
    EXPECT_EQ(servidor.Peticiones(), total);
}

// Runs the whole group once per database engine; parameterised tests do not run without being
// instantiated.
INSTANTIATE_FOR_ENGINES(CorreccionesTBAI);
