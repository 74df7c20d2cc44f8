// The JSON texts of the SDH hub: the sale record of a fiscal model as golden text, the code
// tables, the stripped number, the answer readers, the checks of an answer and the state
// recomputation of sends and queries.
#include "tax/services/ComposicionSDH.h"
#include "tax/services/TMDSDH.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace composicionsdh;

namespace
{

TImporte I(double v)
{
    return TImporte::DeDouble(v);
}

TFacturaFiscal Modelo()
{
    TFacturaFiscal m;
    // The trailing blank is deliberate input: the golden text expects the number without it.
    m.Emisor.NIF = "B00000034 ";
    m.Emisor.Nombre = QString::fromUtf8("Empresa & Cía");
    m.Destinatario.NIF = "12345678Z";
    m.Destinatario.Nombre = "Cliente \"Uno\" <SL>";
    m.Cabecera.NumSerie = "12";
    m.Cabecera.NumFactura = "00045";
    m.Cabecera.FechaExpedicion = QDateTime(QDate(2025, 3, 7), QTime(0, 0));
    m.Cabecera.HoraExpedicion = QDateTime(QDate(1899, 12, 30), QTime(14, 5, 0));
    m.Datos.FechaOperacion = QDateTime(QDate(2025, 3, 6), QTime(0, 0));
    m.Datos.ImporteTotal = I(121);
    // Key "51" comes out as vatKey "18" on every line of the breakdown.
    m.Datos.Clave = "51";
    TDesglose d;
    d.Sujeta = TSujeta();
    d.Sujeta->Exenta = TExenta{"E7", I(10)};
    TNoExenta ne;
    ne.Tipo = "S2";
    // The order is base, rate, tax, surcharge rate, surcharge amount. The first line has a
    // surcharge amount of 3 but a rate of 0, and the golden text then writes the amount as 0.0 and
    // equivalenceRegime as false. The second line, at 1.4, keeps its 0.7 and is true.
    ne.Detalle = {{I(100), I(21), I(21), I(0), I(3)}, {I(50), I(10), I(5), I(1.4), I(0.7)}};
    d.Sujeta->NoExenta = ne;
    d.NoSujeta = TNoSujeta{"RL", I(3)};
    m.Datos.DesgloseFactura = d;
    // Ignored: the invoice-level breakdown wins.
    TDesgloseOperacion op;
    op.Entrega = TDesglose();
    op.Entrega->NoSujeta = TNoSujeta{"OT", I(999)};
    m.Datos.DesgloseOperacion = op;
    return m;
}

// Numero is the full number, with the series in front: "12" followed by "00045".
TDatosRegistro DatosRegistroSDH()
{
    TDatosRegistro d;
    d.Serie = "12";
    d.Numero = "1200045";
    d.PaisISO = "ES";
    d.ClaveIdPaisResidencia = "";
    return d;
}

QJsonObject Objeto(const QByteArray& j)
{
    // Text that is not JSON, or not an object, gives an empty object, so later lookups return
    // empty values and the comparison fails instead of crashing.
    return QJsonDocument::fromJson(j).object();
}

} // namespace

TEST(SDHComposicion, SaleRecordIsTheGoldenCompactText)
{
    QStringList pasos;
    // The callback receives a step number and a text; only the numbers are kept, in the order in
    // which they arrive.
    const QByteArray r = RegistroVenta(Modelo(), DatosRegistroSDH(),
                                       [&](const QString& p, const QString&) { pasos << p; });
    // dateAndTime joins the day of FechaExpedicion with the time of HoraExpedicion, while
    // transactionDate comes from FechaOperacion. The model has no description, so one is made from
    // the number. totalTaxes is 21 + 5 = 26, without the surcharge. The exempt line comes first,
    // then the two taxed ones, then the one not subject.
    const QByteArray esperado = QByteArray(
        R"({"series":"12","number":"00045","dateAndTime":"2025-03-07T14:05:00","transactionDate":"2025-03-06T00:00:00",)"
        R"("isSimplified":false,"isSimplifiedSubstitution":false,"seller":{"tin":"B00000034","businessName":"Empresa & )") +
        QString::fromUtf8("Cía").toUtf8() +
        QByteArray(
            R"("},"buyer":{"tin":"12345678Z","documentType":"0","businessName":"Cliente \"Uno\" <SL>","country":"ES"},)"
            R"("isIssuedByThirdParties":false,"isIssuedByRecipients":false,"isCorrective":false,)"
            R"("description":"Factura N. 00045","totalTaxes":26.0,"total":121.0,"taxableBases":[)"
            R"({"taxType":"1","causeExemption":"0","baseOrAmount":10.0,"vatKey":"18"},)"
            R"({"taxType":"1","nonExemptType":"2","baseOrAmount":100.0,"TaxRate":21.0,"TaxFee":21.0,)"
            R"("surchargeTypeEquivalence":0.0,"feeSurchargeEquivalence":0.0,"equivalenceRegime":false,"vatKey":"18"},)"
            R"({"taxType":"1","nonExemptType":"2","baseOrAmount":50.0,"TaxRate":10.0,"TaxFee":5.0,)"
            R"("surchargeTypeEquivalence":1.4,"feeSurchargeEquivalence":0.7,"equivalenceRegime":true,"vatKey":"18"},)"
            R"({"taxType":"1","causeNotSubject":"2","baseOrAmount":3.0,"vatKey":"18"}]})");
    // The bytes are compared, not the parsed JSON, so the order of the keys and the decimal in
    // "26.0" are part of what is fixed.
    EXPECT_EQ(r, esperado);
    // The list is exact: a step that is added, dropped or moved makes the test fail, and the gaps
    // in the numbering are expected.
    EXPECT_EQ(pasos, QStringList({"09", "10", "11", "13", "14", "15", "16", "17", "18", "19", "26", "27"}));
}

TEST(SDHComposicion, ProvisionalNumberDescriptionCorrectivesAndBreakdownChoice)
{
    TFacturaFiscal m = Modelo();
    // Without the invoice-level breakdown the operation-level one comes into use. Its deliveries
    // part is still filled from Modelo() with 999, so there are two parts to choose from.
    m.Datos.DesgloseFactura.reset();
    m.Datos.DesgloseOperacion->Servicio = TDesglose();
    m.Datos.DesgloseOperacion->Servicio->NoSujeta = TNoSujeta{"", I(7)};
    // Longer than the 250 characters that the record keeps.
    m.Datos.Descripcion = QString(300, 'x');
    m.Cabecera.EsFacturaSimplificada = true;
    m.Rectificada = TRectificada{"R1", "I", {TDetalleRectificada{{"12", "00040", QDateTime(QDate(2025, 1, 2), QTime(0, 0)), {}, false}}},
                                 I(80), I(16.8), I(0)};
    TDatosRegistro d = DatosRegistroSDH();
    // With this switch the number is taken from the full number in the record data, less its
    // series. The two sources differ on purpose: "1200046" gives "00046", while the model still
    // says "00045".
    d.NumeroSinSerieEnRegistro = true;
    d.Numero = "1200046";
    d.EsFacturaServicios = true;
    d.ClaveIdPaisResidencia = "1";
    const QJsonObject o = Objeto(RegistroVenta(m, d));
    EXPECT_EQ(o["number"].toString(), "00046");
    EXPECT_EQ(o["description"].toString(), QString(250, 'x'));
    // Taken from ClaveIdPaisResidencia, set to "1" above.
    EXPECT_EQ(o["buyer"].toObject()["documentType"].toString(), "1");
    // Code R1 alone would give "1"; a simplified invoice corrected by differences ("I") gives "5".
    EXPECT_EQ(o["correctiveKey"].toString(), "5");
    EXPECT_EQ(o["correctiveType"].toString(), "2");
    const QJsonObject c = o["correctives"].toArray()[0].toObject();
    EXPECT_EQ(c["number"].toString(), "00040");
    EXPECT_EQ(c["date"].toString(), "2025-01-02T00:00:00");
    // The quota comes from the totals of the corrective block, not from the detail entry, which
    // has only series, number and date.
    EXPECT_DOUBLE_EQ(c["quota"].toDouble(), 16.8);
    const QJsonArray bases = o["taxableBases"].toArray();
    ASSERT_EQ(bases.size(), 1); // the services part, not the deliveries'
    EXPECT_EQ(bases[0].toObject()["causeNotSubject"].toString(), "1");
    // The only line is one not subject to tax, so nothing adds to the total.
    EXPECT_DOUBLE_EQ(o["totalTaxes"].toDouble(), 0);

    // A corrective block that names no corrected invoice is refused with an exception; no record
    // is produced.
    m.Rectificada->Detalle.clear();
    EXPECT_THROW(RegistroVenta(m, d), std::runtime_error);
    // The corrective block is removed first, so the second exception can only come from the
    // breakdown. Services are asked for and that part is now missing; the deliveries part, still
    // present, is not used in its place.
    m.Rectificada.reset();
    m.Datos.DesgloseOperacion->Servicio.reset();
    EXPECT_THROW(RegistroVenta(m, d), std::runtime_error);
}

TEST(SDHComposicion, CodeTables)
{
    // Being simplified matters only together with "I": R1 then gives "5", but with "S" it keeps
    // "1". R3 and R5 give their own digit, and a code outside the R series falls back to "1".
    struct {
        QString codigo, tipo;
        bool simplificada;
        QString clave, tipoR;
    } rect[] = {{"R1", "I", true, "5", "2"}, {"R1", "S", true, "1", "1"}, {"R3", "I", false, "3", "2"},
                {"R5", "S", false, "5", "1"}, {"F1", "I", false, "1", "2"}};
    for (const auto& c : rect) {
        EXPECT_EQ(ClaveRectificativa(c.codigo, c.tipo, c.simplificada), c.clave) << qPrintable(c.codigo + c.tipo);
        EXPECT_EQ(TipoRectificativa(c.tipo), c.tipoR);
    }
    // Most keys only lose their leading zero. "51", "52" and "54" are mapped to other numbers, and
    // a key without an entry, such as "03", falls back to "1".
    const QStringList iva[] = {{"01", "1"}, {"02", "2"}, {"06", "6"}, {"07", "7"}, {"08", "8"}, {"11", "11"},
                               {"12", "12"}, {"13", "13"}, {"14", "14"}, {"15", "15"}, {"17", "17"}, {"19", "19"},
                               {"51", "18"}, {"52", "20"}, {"54", "8"}, {"03", "1"}, {"", "1"}};
    for (const auto& c : iva)
        EXPECT_EQ(ClaveIVA(c[0]), c[1]) << qPrintable(c[0]);
    const QStringList exencion[] = {{"E1", "1"}, {"E6", "6"}, {"E7", "0"}, {"", "0"}};
    for (const auto& c : exencion)
        EXPECT_EQ(CausaExencion(c[0]), c[1]);
    // Two fallbacks differ here: no cause at all gives "1", while an unknown one gives "0".
    const QStringList noSujeta[] = {{"IE", "1"}, {"OT", "1"}, {"", "1"}, {"RL", "2"}, {"XX", "0"}};
    for (const auto& c : noSujeta)
        EXPECT_EQ(CausaNoSujeta(c[0]), c[1]);
    EXPECT_EQ(TipoNoExenta("S1"), "1");
    EXPECT_EQ(TipoNoExenta("S2"), "2");
    EXPECT_EQ(TipoNoExenta("S3"), "0");
    EXPECT_EQ(NumeroSinSerie("1200045", "12"), "00045");
    // The series is cut at its first occurrence, wherever that is. "7120012" loses the 12 in its
    // second and third places, keeps the final 12 and becomes "70012".
    EXPECT_EQ(NumeroSinSerie("7120012", "12"), "70012");
    // Date and time are joined by a "T", with seconds and without a time zone.
    EXPECT_EQ(FechaSDH(QDateTime(QDate(2025, 3, 7), QTime(14, 5))), "2025-03-07T14:05:00");
    // The list is an array even for a single invoice, whereas the cancellation below is the bare
    // object.
    EXPECT_EQ(ListaFacturas("12", "1200045"), R"([{"series":"12","number":"00045"}])");
    EXPECT_EQ(ObjetoAnulacion("12", "1200045"), R"({"series":"12","number":"00045"})");
}

TEST(SDHComposicion, ReadersGiveEmptyForMissingLevels)
{
    // The same header name appears at two levels with different values: the outer one answers the
    // submission and the inner one, inside veriFactuConsultaResults, the query. Reading from the
    // wrong level would swap "Correcto" and "ConDatos".
    const QByteArray lleno = R"({"results":[{"authorityHeaderResponse":{"status":"Correcto"},
        "veriFactuConsultaResults":[{"authorityHeaderResponse":{"status":"ConDatos"},
        "authorityDetailResponses":[{"status":"AceptadoConErrores","errorCode":1105,"description":"Fecha"}]}]}]})";
    EXPECT_EQ(LeerEstadoCabeceraSDH(lleno), "Correcto");
    EXPECT_EQ(LeerEstadoCabeceraConsultaSDH(lleno), "ConDatos");
    EXPECT_EQ(LeerEstadoDetalleSDH(lleno), "AceptadoConErrores");
    // The answer holds the code as a JSON number, and the reader still gives it as text.
    EXPECT_EQ(LeerCodigoErrorDetalleSDH(lleno), "1105");
    EXPECT_EQ(LeerDescripcionDetalleSDH(lleno), "Fecha");
    // Each text stops at a different depth: no result, an empty header, no query result, and no
    // JSON at all. The readers must give an empty text for each and not fail.
    for (const QByteArray& vacio : {QByteArray(R"({"results":[]})"), QByteArray(R"({"results":[{"authorityHeaderResponse":{}}]})"),
                                    QByteArray(R"({"results":[{"veriFactuConsultaResults":[]}]})"), QByteArray("no json")}) {
        EXPECT_EQ(LeerEstadoCabeceraSDH(vacio), "");
        EXPECT_EQ(LeerEstadoCabeceraConsultaSDH(vacio), "");
        EXPECT_EQ(LeerEstadoDetalleSDH(vacio), "");
    }
}

TEST(SDHComposicion, AnswersLackingWhatIsReadAreDefective)
{
    // What counts as complete depends on the kind of request. "Envio" needs both urlQR and a
    // deliverableContent that is not empty; "Consulta" accepts an empty list of results and
    // "Anulacion" even an empty object. Messages in errorMessages make an answer defective, and so
    // does text that is not a JSON object.
    const struct {
        const char* respuesta;
        const char* tipo;
        bool valida;
    } casos[] = {
        {R"({"results":[{"urlQR":"u","deliverableContent":"<x/>"}]})", "Envio", true},
        {R"({"results":[{"urlQR":"u"}]})", "Envio", false},
        {R"({"errorMessages":[]})", "Envio", false},
        {R"({"results":[],"errorMessages":[{"text":"t"}]})", "Envio", false},
        {R"({"results":[{"urlQR":"u","deliverableContent":"","authorityHeaderResponse":{"estado":"x"}}]})", "Envio", false},
        {R"([1,2])", "Consulta", false},
        {R"(<html>)", "Consulta", false},
        {R"({"results":[]})", "Consulta", true},
        {R"({})", "Anulacion", true},
        {R"({"errorMessages":[{"code":1}]})", "Anulacion", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DefectoRespuesta(c.respuesta, c.tipo).isEmpty(), c.valida) << c.respuesta;
}

namespace
{
// Builds an answer with one result and one detail, whose code "7" and description "D" are fixed.
// The header status goes to the outer level for a send and to the inner one for a query, as the
// readers expect. The texts are inserted without escaping, so they must already be valid inside
// JSON.
QByteArray Respuesta(const QString& cabecera, const QString& detalle, const QString& errores, bool consulta)
{
    QString r = "{\"results\":[{";
    // A null text leaves the header out altogether, whereas an empty one writes a header with an
    // empty status. The tables use both, so isEmpty() would not do here.
    if (!cabecera.isNull() && !consulta)
        r += "\"authorityHeaderResponse\":{\"status\":\"" + cabecera + "\"},";
    r += "\"veriFactuConsultaResults\":[{";
    if (consulta && !cabecera.isNull())
        r += "\"authorityHeaderResponse\":{\"status\":\"" + cabecera + "\"},";
    r += "\"authorityDetailResponses\":[{\"status\":\"" + detalle + "\",\"errorCode\":\"7\",\"description\":\"D\"}]}]}]";
    // The messages are given as the JSON text of an array. Null omits the field, which is not the
    // same as passing "[]".
    if (!errores.isNull())
        r += ",\"errorMessages\":" + errores;
    return (r + "}").toUtf8();
}
} // namespace

TEST(SDHComposicion, SendRecomputationTable)
{
    // One code is a number and the other a text, since both forms have to be read.
    const QString dos = R"([{"text":"A","code":1},{"text":"B","code":"2"}])";
    // Without a header status nothing changes. Otherwise the new state mostly keeps the family of
    // the old one: "Correcto" turns "Anulado-Incorrecto" into "Anulado-Correcto". A rejection with
    // messages does not undo "Enviado-Correcto", and without messages it leaves the state but
    // still gives a result. An unknown status acts only when there are messages, and then gives
    // "Enviado-Parcial" even from "Anulado-Correcto".
    const struct {
        QString cabecera, detalle, errores, antes, despues, resultado;
        int problemas;
    } casos[] = {
        {QString(), "Correcto", QString(), "Enviado-Pendiente", "Enviado-Pendiente", "", 0},
        {"", "Correcto", QString(), "Enviado-Parcial", "Enviado-Parcial", "", 0},
        {"Correcto", "Correcto", QString(), "", "Enviado-Correcto", "Correcto|", 0},
        {"Correcto", "Correcto", QString(), "Anulado-Incorrecto", "Anulado-Correcto", "Correcto|", 0},
        {"Incorrecto", "Incorrecto", dos, "Enviado-Parcial", "Enviado-Incorrecto", "Incorrecto|", 2},
        {"Incorrecto", "Incorrecto", QString(), "Enviado-Pendiente", "Enviado-Pendiente", "Incorrecto|", 0},
        {"Incorrecto", "Incorrecto", dos, "Anulado-Pendiente", "Anulado-Incorrecto", "Incorrecto|", 2},
        {"Incorrecto", "Incorrecto", dos, "Enviado-Correcto", "Enviado-Correcto", "Incorrecto|", 2},
        {"X", "AceptadoConErrores", QString(), "Enviado-Incorrecto", "Enviado-Parcial", "AceptadoConErrores|Error: D Code: 7", 1},
        {"X", "AceptadoConErrores", QString(), "Anulado-Pendiente", "Anulado-Parcial", "AceptadoConErrores|Error: D Code: 7", 1},
        {"X", "Otro", dos, "Anulado-Correcto", "Enviado-Parcial", "Otro|" + dos, 2},
        {"X", "Otro", QString(), "Enviado-Correcto", "Enviado-Correcto", "", 0},
    };
    for (const auto& c : casos) {
        // The last argument is the separator that the result puts between the status and its
        // explanation, as in "AceptadoConErrores|Error: D Code: 7".
        const TRecalculo x = RecalcularEnvio(Respuesta(c.cabecera, c.detalle, c.errores, false), c.antes, "|");
        EXPECT_EQ(x.Situacion, c.despues) << qPrintable(c.detalle + " " + c.antes);
        // Resultado counts only when Cambiado is set; otherwise an empty text is compared, which
        // stands in the table for no change to store.
        EXPECT_EQ(x.Cambiado ? x.Resultado : QString(), c.resultado) << qPrintable(c.detalle + " " + c.antes);
        EXPECT_EQ(x.Problemas.size(), c.problemas);
    }
    // "Incorrecto" joins text and code without a blank, the others with one.
    EXPECT_EQ(RecalcularEnvio(Respuesta("I", "Incorrecto", dos, false), "", "|").Problemas.first(), "ACode: 1");
    EXPECT_EQ(RecalcularEnvio(Respuesta("I", "Otro", dos, false), "", "|").Problemas.first(), "A Code: 1");
}

TEST(SDHComposicion, QueryRecomputationTableWithUnknownInvoice)
{
    const QString uno = R"([{"text":"A","code":1}])";
    const QString largo = "Error: Indeterminado en Veri*factu (Estado de Cabecera en Verifactu Vacío: La factura no existe en SDH)";
    // A query differs from a send when the header is missing: the invoice is taken as unknown and
    // becomes "Enviado-Incorrecto", even from "Enviado-Correcto". "SinDatos" does the same, even
    // from "Anulado-Pendiente". For an unknown detail status, an empty list of messages changes
    // nothing, while no list at all gives the indeterminate error and keeps the state.
    const struct {
        QString cabecera, detalle, errores, antes, despues, resultado;
        bool indeterminado;
    } casos[] = {
        {QString(), "Correcto", QString(), "Enviado-Correcto", "Enviado-Incorrecto", "Indeterminado. |" + largo, false},
        {"SinDatos", "Correcto", QString(), "Anulado-Pendiente", "Enviado-Incorrecto", "Indeterminado. |SinDatos", false},
        {"ConDatos", "Correcto", QString(), "Anulado-Pendiente", "Anulado-Correcto", "Correcto|", false},
        {"ConDatos", "Incorrecto", QString(), "Enviado-Pendiente", "Enviado-Pendiente", "", false},
        {"ConDatos", "Incorrecto", uno, "Enviado-Pendiente", "Enviado-Incorrecto", "Incorrecto|", false},
        {"ConDatos", "AceptadoConErrores", QString(), "Enviado-Pendiente", "Enviado-Parcial", "AceptadoConErrores|Error: D Code: 7", false},
        {"ConDatos", "Otro", uno, "Enviado-Correcto", "Enviado-Parcial", "Otro|" + uno, false},
        {"ConDatos", "Otro", "[]", "Enviado-Correcto", "Enviado-Correcto", "", false},
        {"ConDatos", "Otro", QString(), "Enviado-Correcto", "Enviado-Correcto",
         "Otro|Error Indeterminado en la consulta a SDH (sin errorMessages).", true},
    };
    for (const auto& c : casos) {
        const TRecalculo x = RecalcularConsulta(Respuesta(c.cabecera, c.detalle, c.errores, true), c.antes, "|");
        EXPECT_EQ(x.Situacion, c.despues) << qPrintable(c.cabecera + " " + c.detalle);
        EXPECT_EQ(x.Cambiado ? x.Resultado : QString(), c.resultado) << qPrintable(c.cabecera + " " + c.detalle);
        // Set in the last row only, where the detail status is unknown and errorMessages is
        // absent.
        EXPECT_EQ(x.ProblemaIndeterminado, c.indeterminado);
    }
}

TEST(SDHComposicion, VerdictsWriteTheirNumberedLogLinesWithTheStateAtEachStep)
{
    const QString dos = R"([{"text":"A","code":1},{"text":"B","code":"2"}])";
    // Turns each step into "number.text", so that a whole log can be compared as one list, order
    // and count included.
    const auto pasos = [](const TRecalculo& x) {
        QStringList l;
        for (const auto& [paso, texto] : x.Pasos)
            l << paso + "." + texto;
        return l;
    };
    const QString e = " Estado Verifactu Cabecera: ";
    // Sends: the state before each message's change, after the verdict's.
    EXPECT_EQ(pasos(RecalcularEnvio(Respuesta("Correcto", "Correcto", QString(), false), "", "|")),
              QStringList({"49." + e + "Correcto - Estado Verifactu: Correcto, Situación SDH: Enviado-Correcto"}));
    EXPECT_EQ(pasos(RecalcularEnvio(Respuesta("I", "Incorrecto", dos, false), "Enviado-Parcial", "|")),
              QStringList({"49.1." + e + "I - Estado Verifactu: Incorrecto - Situación SDH: Enviado-Parcial - Error: ACode: 1",
                           "49.1." + e + "I - Estado Verifactu: Incorrecto - Situación SDH: Enviado-Incorrecto - Error: BCode: 2",
                           "50.Estado Verifactu Cabecera: I - Estado Verifactu: Incorrecto, Situación SDH: Enviado-Incorrecto"}));
    // With this status the state is changed before the line is written, so the line already shows
    // the new one.
    EXPECT_EQ(pasos(RecalcularEnvio(Respuesta("X", "AceptadoConErrores", QString(), false), "", "|")),
              QStringList({"51." + e + "X - Estado Verifactu: AceptadoConErrores - Situación SDH: Enviado-Parcial - "
                                       "Error: D Code: 7"}));
    // The messages are numbered Error1 and Error2 here. The state moves from "Anulado-Correcto" to
    // "Enviado-Parcial" between them.
    EXPECT_EQ(pasos(RecalcularEnvio(Respuesta("X", "Otro", dos, false), "Anulado-Correcto", "|")),
              QStringList({"52." + e + "X - Estado Verifactu: Otro - Situación SDH: Anulado-Correcto - Error1: A Code: 1",
                           "52." + e + "X - Estado Verifactu: Otro - Situación SDH: Enviado-Parcial - Error2: B Code: 2"}));
    // A send without a header status reaches no verdict and so logs nothing.
    EXPECT_TRUE(pasos(RecalcularEnvio(Respuesta(QString(), "Correcto", QString(), false), "", "|")).isEmpty());
    // Queries.
    EXPECT_EQ(pasos(RecalcularConsulta(Respuesta("ConDatos", "Correcto", QString(), true), "Anulado-Pendiente", "|")),
              QStringList({"62." + e + "ConDatos - Estado Verifactu: Correcto - Situación SDH: Anulado-Correcto"}));
    // As with sends, the first message is logged with the old state and the second with the new
    // one.
    EXPECT_EQ(pasos(RecalcularConsulta(Respuesta("ConDatos", "Incorrecto", dos, true), "Enviado-Pendiente", "|")),
              QStringList({"63." + e + "ConDatos - Estado Verifactu: Incorrecto - Situación SDH: Enviado-Pendiente - Error1: A Code: 1",
                           "63." + e + "ConDatos - Estado Verifactu: Incorrecto - Situación SDH: Enviado-Incorrecto - Error2: B Code: 2"}));
    EXPECT_EQ(pasos(RecalcularConsulta(Respuesta("ConDatos", "AceptadoConErrores", QString(), true), "", "|")),
              QStringList({"64." + e + "ConDatos Estado Verifactu: AceptadoConErrores - Situación SDH: Enviado-Parcial - "
                                       "Error: D Code: 7"}));
    EXPECT_EQ(pasos(RecalcularConsulta(Respuesta("ConDatos", "Otro", dos, true), "Enviado-Correcto", "|")),
              QStringList({"65." + e + "ConDatos Estado Verifactu: Otro - Situación SDH: Enviado-Correcto - Error1: A Code: 1",
                           "65." + e + "ConDatos Estado Verifactu: Otro - Situación SDH: Enviado-Parcial - Error2: B Code: 2"}));
    // The state is not touched in this case, and the line says so by repeating "Enviado-Correcto".
    EXPECT_EQ(pasos(RecalcularConsulta(Respuesta("ConDatos", "Otro", QString(), true), "Enviado-Correcto", "|")),
              QStringList({"66." + e + "ConDatos Estado Verifactu: Otro - Situación SDH: Enviado-Correcto - Error "
                                       "Indeterminado en la consulta a SDH (sin errorMessages)"}));
    EXPECT_EQ(pasos(RecalcularConsulta(Respuesta("SinDatos", "Correcto", QString(), true), "", "|")),
              QStringList({"67. SinDatos"}));
}

namespace
{
// The page as an HTML parser reads it: its text and the tags it opens.
QString Analizar(const QString& html)
{
    // The parser writes opening tags in bare form, without attributes, and text with its entities
    // decoded. It writes nothing for closing tags, so a closing tag in the output can only come
    // from escaped text.
    QProcess p;
    p.start("/usr/bin/python3",
            {"-c", "import sys, html.parser\n"
                   "class P(html.parser.HTMLParser):\n"
                   "  def __init__(s):\n    super().__init__(); s.out=[]\n"
                   "  def handle_starttag(s,t,a): s.out.append('<'+t+'>')\n"
                   "  def handle_data(s,d): s.out.append(d)\n"
                   "p=P(); p.feed(sys.stdin.read()); sys.stdout.write(''.join(p.out))\n"});
    p.write(html.toUtf8());
    // The script reads its input to the end, so the channel must be closed; otherwise it would go
    // on waiting until the timeout below.
    p.closeWriteChannel();
    p.waitForFinished(10000);
    // If the interpreter does not start or finish, the text is empty or incomplete. The checks
    // that look for a text in it then fail, so such a run does not pass unnoticed.
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST(SDHComposicion, ResponseWindowsEscapeEveryText)
{
    // Input made of line breaks or blanks alone gives no page at all, in both windows.
    EXPECT_EQ(TMDSDH::HtmlMsgEnviarSDH("\r\n\r\n", false), "");
    EXPECT_EQ(TMDSDH::HtmlMsgEnviarDuZU("  \r\n ", 12, 13), "");
    // Markup is placed in the heading and in a later part of the line, so the escaping of each is
    // tested. The lines have two, three and two parts.
    const QString texto = "N.Factura 7001 Correcto|\r\nN.Factura 7002 <script>x</script>|Aviso: a & b|<img src=x>\r\n"
                          "N.Factura 7003 Recibido - ALTA|ok";
    const QString html = TMDSDH::HtmlMsgEnviarSDH(texto, false);
    const QString leido = Analizar(html);
    EXPECT_TRUE(leido.contains("<script>x</script>")) << qPrintable(leido); // as text, not as a tag
    EXPECT_FALSE(leido.contains("<script><")) << qPrintable(leido);
    // A real image tag would be printed as "<img>" because the parser drops attributes; escaped,
    // it reads "<img src=x>".
    EXPECT_FALSE(leido.contains("<img>")) << qPrintable(leido);
    EXPECT_TRUE(leido.contains("Aviso: a & b"));
    EXPECT_TRUE(html.contains("correcto, pero tiene los siguientes avisos"));
    EXPECT_TRUE(html.contains("servicio de<br>SDH<br>"));
    EXPECT_TRUE(html.contains("<b>N.Factura 7001 Correcto</b>"));
    // The part after the bar is empty on this line, so no separator follows the heading.
    EXPECT_FALSE(html.contains("7001 Correcto</b> - "));
    EXPECT_TRUE(html.contains("Recibido - ALTA"));
    // The same text as above, so the line disappears because of the flag alone.
    EXPECT_FALSE(TMDSDH::HtmlMsgEnviarSDH(texto, true).contains("Recibido - ALTA"));
    const QString duzu = TMDSDH::HtmlMsgEnviarDuZU("Error: field: <b>m</b> Title: T, Status: 400", 12, 13);
    EXPECT_FALSE(Analizar(duzu).contains("<b><b>"));
    // The closing tag shows that the markup from the message was read as text: a real <b> would
    // leave only its opening tag.
    EXPECT_TRUE(Analizar(duzu).contains("<b>m</b>"));
}
