/*
 * Turns a fiscal invoice model into the compact JSON sent to the hub, and turns the hub's answers
 * back into states, error texts and log steps. On the way out, RegistroVenta fills one object key
 * by key, translating codes through constant tables and leaving the tax lines to Desglose. On the
 * way in, the readers parse the raw bytes with Leer and reach verdicts through Nivel, so a missing
 * level reads as empty text. RecalcularEnvio and RecalcularConsulta take different header nodes
 * and meet in AplicarDetalle, which moves the state through kTransiciones. Nothing is kept between
 * calls.
 */
#include "tax/services/ComposicionSDH.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace composicionsdh
{

namespace
{

using Json = nlohmann::ordered_json;

// One row of a code table: De is the code looked up, A the code returned. Both point at string
// literals, so no row owns memory.
struct TCodigo {
    const char* De;
    const char* A;
};

// Codes of the fiscal model and the hub's codes for them.
const TCodigo kClavesRectificativa[] = {{"R1", "1"}, {"R2", "2"}, {"R3", "3"}, {"R4", "4"}, {"R5", "5"}};
// Not one to one: 08 and 54 both become 8, so the table cannot be read backwards. A code without a
// row, such as 05, gets the fallback 1 in ClaveIVA.
const TCodigo kClavesIVA[] = {{"01", "1"},   {"02", "2"},   {"06", "6"},   {"07", "7"},
                              {"08", "8"},   {"11", "11"},  {"12", "12"},  {"13", "13"},
                              {"14", "14"},  {"15", "15"},  {"17", "17"},  {"19", "19"},
                              {"51", "18"},  {"52", "20"},  {"54", "8"}};
const TCodigo kCausasExencion[] = {{"E1", "1"}, {"E2", "2"}, {"E3", "3"},
                                   {"E4", "4"}, {"E5", "5"}, {"E6", "6"}};
const TCodigo kCausasNoSujeta[] = {{"IE", "1"}, {"OT", "1"}, {"", "1"}, {"RL", "2"}};
const TCodigo kTiposNoExenta[] = {{"S1", "1"}, {"S2", "2"}};

// Exact, case-sensitive lookup that returns otro when no row matches. N is deduced from the array,
// so a row can be added without a count to update.
template <size_t N>
QString Traducir(const TCodigo (&tabla)[N], const QString& codigo, const char* otro)
{
    for (const TCodigo& c : tabla)
        if (codigo == QLatin1String(c.De))
            return QString::fromLatin1(c.A);
    return QString::fromLatin1(otro);
}

// State transitions of the verdicts. "*" as origin: any state.
struct TTransicion {
    const char* Detalle;
    const char* Desde;
    const char* Hacia;
};
// The last row is not a general fallback: its "*" as Detalle applies just to a verdict other than
// the three named ones. A named verdict without a row for the current state, such as Incorrecto on
// Enviado-Correcto, changes nothing.
const TTransicion kTransiciones[] = {
    {"Correcto", "Enviado-Pendiente", "Enviado-Correcto"},
    {"Correcto", "Enviado-Parcial", "Enviado-Correcto"},
    {"Correcto", "Enviado-Incorrecto", "Enviado-Correcto"},
    {"Correcto", "Anulado-Pendiente", "Anulado-Correcto"},
    {"Correcto", "Anulado-Parcial", "Anulado-Correcto"},
    {"Correcto", "Anulado-Incorrecto", "Anulado-Correcto"},
    {"Incorrecto", "Enviado-Pendiente", "Enviado-Incorrecto"},
    {"Incorrecto", "Enviado-Parcial", "Enviado-Incorrecto"},
    {"Incorrecto", "Anulado-Pendiente", "Anulado-Incorrecto"},
    {"Incorrecto", "Anulado-Parcial", "Anulado-Incorrecto"},
    {"AceptadoConErrores", "Enviado-Pendiente", "Enviado-Parcial"},
    {"AceptadoConErrores", "Enviado-Incorrecto", "Enviado-Parcial"},
    {"AceptadoConErrores", "Anulado-Pendiente", "Anulado-Parcial"},
    {"AceptadoConErrores", "Anulado-Incorrecto", "Anulado-Parcial"},
    {"*", "*", "Enviado-Parcial"},
};

// toStdString() gives UTF-8, the encoding that dump() demands; dump() throws on invalid sequences.
std::string S(const QString& t)
{
    return t.toStdString();
}

double Numero(const TImporte& i)
{
    return i.ADouble();
}

Json Leer(const QByteArray& texto)
{
    // The false argument turns parse exceptions off, so malformed text yields a discarded value.
    // That and valid JSON that is not an object, such as a list, both become null, on which
    // is_object() and contains() simply answer false.
    Json j = Json::parse(texto.constData(), texto.constData() + texto.size(), nullptr, false);
    return j.is_object() ? j : Json();
}

// A value in its text form ("" for null or absent).
QString Texto(const Json& j)
{
    // A string is taken without the quotes dump() would add. A number such as 1001 becomes "1001",
    // so a code reads the same whether it arrives as text or as a number.
    if (j.is_string())
        return QString::fromStdString(j.get<std::string>());
    if (j.is_null())
        return {};
    return QString::fromStdString(j.dump());
}

// The object at results[0] -> Lista[0] (when Lista is given) -> Nodo; null when a level is
// missing.
const Json* Nivel(const Json& r, const char* lista, const char* nodo, bool nodoEsLista)
{
    // Each level is tested before it is indexed, because operator[] on a const Json is undefined
    // for a missing key. The result points into r, so r must outlive it.
    if (!r.is_object() || !r.contains("results") || !r["results"].is_array() || r["results"].empty())
        return nullptr;
    const Json* p = &r["results"][0];
    if (lista) {
        if (!p->is_object() || !p->contains(lista) || !(*p)[lista].is_array() || (*p)[lista].empty())
            return nullptr;
        p = &(*p)[lista][0];
    }
    if (!p->is_object() || !p->contains(nodo))
        return nullptr;
    p = &(*p)[nodo];
    if (nodoEsLista) {
        if (!p->is_array() || p->empty())
            return nullptr;
        p = &(*p)[0];
    }
    // An empty object counts as missing, so a verdict node of {} reads as no verdict.
    return p->is_object() && !p->empty() ? p : nullptr;
}

// A null node, an absent key and a null value all read as empty text, which lets callers pass the
// result of Nivel straight in.
QString Miembro(const Json* nodo, const char* clave)
{
    return nodo && nodo->contains(clave) ? Texto((*nodo)[clave]) : QString();
}

const Json* Cabecera(const Json& r)
{
    return Nivel(r, nullptr, "authorityHeaderResponse", false);
}
// In a query's answer the header lies one level deeper than in a send's, under the first element
// of veriFactuConsultaResults.
const Json* CabeceraConsulta(const Json& r)
{
    return Nivel(r, "veriFactuConsultaResults", "authorityHeaderResponse", false);
}
// Sends and queries read the detail from this same place, unlike the header.
const Json* Detalle(const Json& r)
{
    return Nivel(r, "veriFactuConsultaResults", "authorityDetailResponses", true);
}

// Builds the tax lines in the order exempt, non-exempt, not subject; one breakdown may have
// several of these parts. log gets 0, 1 or 2 for the part being written, which the caller uses as
// an index. totalImpuestos is added to, not reset, so the caller must pass it at zero.
Json Desglose(const TDesglose& d, const QString& vatKey, TImporte& totalImpuestos,
              const std::function<void(int)>& log)
{
    Json bases = Json::array();
    if (d.Sujeta && d.Sujeta->Exenta) {
        log(0);
        const TExenta& e = *d.Sujeta->Exenta;
        Json x;
        x["taxType"] = "1";
        x["causeExemption"] = S(CausaExencion(e.Causa));
        x["baseOrAmount"] = Numero(e.BaseImponible);
        x["vatKey"] = S(vatKey);
        bases.push_back(x);
    }
    if (d.Sujeta && d.Sujeta->NoExenta) {
        log(1);
        for (const TDetalleNoExenta& n : d.Sujeta->NoExenta->Detalle) {
            // The rate alone decides whether the surcharge regime applies. With a zero rate the
            // fee goes out as 0.0, whatever the model holds.
            const bool recargo = n.TipoRecargoEquivalencia != TImporte(0);
            Json x;
            x["taxType"] = "1";
            x["nonExemptType"] = S(TipoNoExenta(d.Sujeta->NoExenta->Tipo));
            x["baseOrAmount"] = Numero(n.BaseImponible);
            x["TaxRate"] = Numero(n.TipoImpositivo);
            x["TaxFee"] = Numero(n.CuotaImpuesto);
            x["surchargeTypeEquivalence"] = Numero(n.TipoRecargoEquivalencia);
            x["feeSurchargeEquivalence"] = recargo ? Numero(n.CuotaRecargoEquivalencia) : 0.0;
            x["equivalenceRegime"] = recargo;
            x["vatKey"] = S(vatKey);
            bases.push_back(x);
            // The surcharge fee is left out of the total: quotas of 21.00 and 10.00 with a
            // surcharge of 5.20 add 31.00.
            totalImpuestos = totalImpuestos + n.CuotaImpuesto;
        }
    }
    if (d.NoSujeta) {
        log(2);
        Json x;
        x["taxType"] = "1";
        x["causeNotSubject"] = S(CausaNoSujeta(d.NoSujeta->Causa));
        x["baseOrAmount"] = Numero(d.NoSujeta->Importe);
        x["vatKey"] = S(vatKey);
        bases.push_back(x);
    }
    return bases;
}

// Needs m.Rectificada to be set, which RegistroVenta checks before calling. A correction that
// names no corrected invoice throws, so no record is produced for it.
Json Rectificativas(const TFacturaFiscal& m)
{
    const TRectificada& r = *m.Rectificada;
    if (r.Detalle.isEmpty())
        throw std::runtime_error("La factura rectificativa no indica la factura que rectifica.");
    Json lista = Json::array();
    for (const TDetalleRectificada& d : r.Detalle) {
        Json x;
        x["series"] = S(d.Cabecera.NumSerie);
        x["number"] = S(d.Cabecera.NumFactura);
        x["date"] = S(FechaSDH(d.Cabecera.FechaExpedicion));
        // The model carries one set of corrected amounts for the whole correction: it goes with
        // the first corrected invoice, the others carry none.
        const bool primera = lista.empty();
        // With a corrected base of 100.00 and two invoices, the items carry 100.00 and 0.0, so
        // adding up the list does not count the amount twice.
        x["base"] = primera ? Numero(r.BaseRectificada) : 0.0;
        x["quota"] = primera ? Numero(r.CuotaRectificada) : 0.0;
        x["surcharge"] = primera ? Numero(r.RecargoRectificada) : 0.0;
        lista.push_back(x);
    }
    return lista;
}

QByteArray Compacto(const Json& j)
{
    return QByteArray::fromStdString(j.dump());
}

// An empty state means nothing was recorded yet and starts as Enviado-Pendiente, the same default
// SituacionTrasDetalle applies.
TRecalculo Inicial(const QString& situacion)
{
    TRecalculo r;
    r.Situacion = situacion.isEmpty() ? QStringLiteral("Enviado-Pendiente") : situacion;
    return r;
}

} // namespace

// Removes the first occurrence of the series wherever it stands, and just that one: "A1A12" with
// series "A1" gives "A12". An empty series, or one not found, leaves the number as it is.
QString NumeroSinSerie(const QString& Numero, const QString& Serie)
{
    QString n = Numero;
    const qsizetype i = Serie.isEmpty() ? -1 : n.indexOf(Serie);
    if (i >= 0)
        n.remove(i, Serie.size());
    return n;
}

// Writes local date and time without a zone. An invalid date does not give an empty text but
// "1899-12-30T00:00:00".
QString FechaSDH(const QDateTime& Fecha)
{
    const QDateTime f = Fecha.isValid() ? Fecha : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return f.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}

QString ClaveRectificativa(const QString& Codigo, const QString& Tipo, bool Simplificada)
{
    if (Simplificada && Tipo == QLatin1String("I"))
        return QStringLiteral("5");
    return Traducir(kClavesRectificativa, Codigo, "1");
}

QString TipoRectificativa(const QString& Tipo)
{
    return Tipo == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("2");
}

QString ClaveIVA(const QString& ClaveRegimen)
{
    return Traducir(kClavesIVA, ClaveRegimen, "1");
}

// The fallback 0 here, in CausaNoSujeta and in TipoNoExenta is a value no row of their tables
// holds, so an unmatched code stays distinguishable from a translated one.
QString CausaExencion(const QString& Causa)
{
    return Traducir(kCausasExencion, Causa, "0");
}

QString CausaNoSujeta(const QString& Causa)
{
    return Traducir(kCausasNoSujeta, Causa, "0");
}

QString TipoNoExenta(const QString& Tipo)
{
    return Traducir(kTiposNoExenta, Tipo, "0");
}

// Keys keep the order in which they are first assigned, so moving a line changes the record's
// text. Throws when the invoice has no usable breakdown or when a correction names no invoice; the
// steps logged up to then show how far it got.
QByteArray RegistroVenta(const TFacturaFiscal& m, const TDatosRegistro& d,
                         const std::function<void(const QString&, const QString&)>& Log)
{
    const auto log = [&](const char* paso, const char* texto) {
        // Calling an empty std::function throws, so a caller without a log is served by this test.
        // The step texts hold accents and are read as UTF-8.
        if (Log)
            Log(QString::fromLatin1(paso), QString::fromUtf8(texto));
    };
    Json j;
    j["series"] = S(d.Serie);
    // The number has two sources: d.Numero with the series taken out, or the model's NumFactura
    // untouched.
    if (d.NumeroSinSerieEnRegistro) {
        j["number"] = S(NumeroSinSerie(d.Numero, d.Serie));
        log("08.1", " Inicio de Cálculo del Fichero Canónico...");
    } else {
        j["number"] = S(m.Cabecera.NumFactura);
    }
    log("09", " Cálculo de Fechas...");
    // The model keeps day and time of issue in two fields, and one part is taken from each: 5
    // March 2024 and 10:30 give "2024-03-05T10:30:00".
    const QDateTime fecha(m.Cabecera.FechaExpedicion.date(), m.Cabecera.HoraExpedicion.time());
    j["dateAndTime"] = S(FechaSDH(fecha));
    j["transactionDate"] = S(FechaSDH(m.Datos.FechaOperacion));
    j["isSimplified"] = m.Cabecera.EsFacturaSimplificada;
    j["isSimplifiedSubstitution"] = false;
    log("10", " Seller...");
    j["seller"] = {{"tin", S(m.Emisor.NIF.trimmed())}, {"businessName", S(m.Emisor.Nombre.trimmed())}};
    log("11", " Buyer...");
    QString tin = m.Destinatario.NIF.trimmed();
    // The foreign identification stands in just when the trimmed NIF is empty; testing IdOtro
    // first keeps the dereference valid.
    if (tin.isEmpty() && m.Destinatario.IdOtro)
        tin = m.Destinatario.IdOtro->Id.trimmed();
    j["buyer"] = {{"tin", S(tin)},
                  {"documentType", d.ClaveIdPaisResidencia == QLatin1String("1") ? "1" : "0"},
                  {"businessName", S(m.Destinatario.Nombre)},
                  {"country", S(d.PaisISO)}};
    j["isIssuedByThirdParties"] = false;
    j["isIssuedByRecipients"] = false;
    if (m.Rectificada) {
        log("12", " Rectificativa...");
        j["isCorrective"] = true;
        j["correctiveKey"] = S(ClaveRectificativa(m.Rectificada->Codigo, m.Rectificada->Tipo,
                                                  m.Cabecera.EsFacturaSimplificada));
        j["correctiveType"] = S(TipoRectificativa(m.Rectificada->Tipo));
        j["correctives"] = Rectificativas(m);
    } else {
        log("13", " No Rectificativa...");
        j["isCorrective"] = false;
    }
    log("14", " Descripción de la Factura...");
    const QString descripcion = m.Datos.Descripcion.left(250);
    // The fallback text keeps the description from going out empty: invoice 1203 without one is
    // sent as "Factura N. 1203".
    j["description"] = S(descripcion.isEmpty() ? QStringLiteral("Factura N. ") + m.Cabecera.NumFactura
                                                : descripcion);
    log("15", " Totales e Impuestos...");
    // Placeholders keep the key order; the amounts are known after the breakdown.
    j["totalTaxes"] = 0.0;
    j["total"] = Numero(m.Datos.ImporteTotal);
    log("16", " Cálculo de Bases...");
    const TDesglose* desglose = nullptr;
    const char* const* pasos = nullptr;
    // Each of the three tables holds step number and text in pairs, in the order of the indexes
    // Desglose logs. Index 1 with kEntrega reads positions 2 and 3, that is step 21. A change of
    // order in Desglose has to be made here too.
    static const char* const kFactura[] = {"17", " Cálculo de Bases: SUJETA --> EXENTA", "18",
                                           " Cálculo de Bases: SUJETA --> NO EXENTA", "19",
                                           " Cálculo de Bases: NO SUJETA"};
    static const char* const kEntrega[] = {
        "20", " Cálculo de Bases: NO FACTURA DE SERVICIOS -> SUJETA -> EXENTA",
        "21", " Cálculo de Bases: NO FACTURA DE SERVICIOS -> SUJETA -> NO EXENTA",
        "22", " Cálculo de Bases: NO FACTURA DE SERVICIOS -> NO SUJETA"};
    static const char* const kServicio[] = {
        "23", " Cálculo de Bases: FACTURA DE SERVICIOS -> SUJETA -> EXENTA",
        "24", " Cálculo de Bases: FACTURA DE SERVICIOS -> SUJETA -> NO EXENTA",
        "25", " Cálculo de Bases: FACTURA DE SERVICIOS -> NO SUJETA"};
    // A breakdown of the whole invoice wins over one by operation. In the latter just the part
    // matching EsFacturaServicios is looked at; if it is missing, desglose stays null and the call
    // throws below, even when the other part is filled.
    if (m.Datos.DesgloseFactura) {
        desglose = &*m.Datos.DesgloseFactura;
        pasos = kFactura;
    } else if (m.Datos.DesgloseOperacion) {
        const auto& op = *m.Datos.DesgloseOperacion;
        const auto& parte = d.EsFacturaServicios ? op.Servicio : op.Entrega;
        if (parte)
            desglose = &*parte;
        pasos = d.EsFacturaServicios ? kServicio : kEntrega;
    }
    if (!desglose)
        throw std::runtime_error("La factura no tiene desglose de impuestos.");
    TImporte impuestos;
    const Json bases = Desglose(*desglose, ClaveIVA(m.Datos.Clave), impuestos,
                                [&](int k) { log(pasos[2 * k], pasos[2 * k + 1]); });
    // Assigning to a key that exists replaces its value and keeps its place, so totalTaxes stays
    // ahead of total.
    j["totalTaxes"] = Numero(impuestos);
    log("26", " FIN del Cálculo de Bases...");
    j["taxableBases"] = bases;
    log("27", " FIN del Cálculo del Fichero Canónico...");
    return Compacto(j);
}

QByteArray ListaFacturas(const QString& Serie, const QString& Numero)
{
    // Json::array keeps the outer level a list although it holds a single object; ObjetoAnulacion
    // sends the same object bare.
    return Compacto(Json::array({Json{{"series", S(Serie)}, {"number", S(NumeroSinSerie(Numero, Serie))}}}));
}

QByteArray ObjetoAnulacion(const QString& Serie, const QString& Numero)
{
    return Compacto(Json{{"series", S(Serie)}, {"number", S(NumeroSinSerie(Numero, Serie))}});
}

QString LeerEstadoCabeceraSDH(const QByteArray& Respuesta)
{
    // The parsed temporary lives until the end of the full expression, so the pointer from
    // Cabecera is still valid inside Miembro. Storing that pointer in a variable here would leave
    // it dangling.
    return Miembro(Cabecera(Leer(Respuesta)), "status");
}
QString LeerEstadoCabeceraConsultaSDH(const QByteArray& Respuesta)
{
    return Miembro(CabeceraConsulta(Leer(Respuesta)), "status");
}
QString LeerEstadoDetalleSDH(const QByteArray& Respuesta)
{
    return Miembro(Detalle(Leer(Respuesta)), "status");
}
QString LeerCodigoErrorDetalleSDH(const QByteArray& Respuesta)
{
    return Miembro(Detalle(Leer(Respuesta)), "errorCode");
}
QString LeerDescripcionDetalleSDH(const QByteArray& Respuesta)
{
    return Miembro(Detalle(Leer(Respuesta)), "description");
}

// Gives the state that follows from a verdict: Correcto on Anulado-Parcial gives Anulado-Correcto,
// and an empty or unknown verdict gives Enviado-Parcial from any state.
QString SituacionTrasDetalle(const QString& Situacion, const QString& Detalle)
{
    const QString s = Situacion.isEmpty() ? QStringLiteral("Enviado-Pendiente") : Situacion;
    const bool conocido = Detalle == QLatin1String("Correcto") || Detalle == QLatin1String("Incorrecto") ||
                          Detalle == QLatin1String("AceptadoConErrores");
    for (const TTransicion& t : kTransiciones) {
        const bool detalle = conocido ? Detalle == QLatin1String(t.Detalle) : qstrcmp(t.Detalle, "*") == 0;
        if (detalle && (qstrcmp(t.Desde, "*") == 0 || s == QLatin1String(t.Desde)))
            return QString::fromLatin1(t.Hacia);
    }
    // Reached by a named verdict that has no row for this state, which is therefore kept.
    return s;
}

// Returns the first defect in the answer's shape, or an empty text when there is none. It checks
// that the expected members are present, not what they say, so a well-formed rejection passes.
QString DefectoRespuesta(const QByteArray& Respuesta, const QString& Tipo)
{
    const Json r = Leer(Respuesta);
    if (!r.is_object())
        return QStringLiteral("la respuesta no es un objeto JSON");
    if (r.contains("errorMessages")) {
        if (!r["errorMessages"].is_array())
            return QStringLiteral("\"errorMessages\" no es una lista");
        for (const Json& e : r["errorMessages"])
            if (!e.is_object() || !e.contains("text") || !e.contains("code"))
                return QStringLiteral("un elemento de \"errorMessages\" no tiene \"text\" y \"code\"");
    }
    // A cancellation's answer needs no results, so just its error list has been checked by now.
    if (Tipo == QLatin1String("Anulacion"))
        return {};
    if (!r.contains("results") || !r["results"].is_array())
        return QStringLiteral("la respuesta no tiene \"results\"");
    // Every element is tested, but an empty results list passes. Types other than Envio skip this
    // and go on to the verdict check.
    if (Tipo == QLatin1String("Envio"))
        for (const Json& e : r["results"])
            if (!e.is_object() || !e.contains("urlQR") || !e.contains("deliverableContent"))
                return QStringLiteral("un elemento de \"results\" no tiene \"urlQR\" y \"deliverableContent\"");
    // A verdict object that is there must say its verdict.
    for (const Json* n : {Cabecera(r), CabeceraConsulta(r), Detalle(r)})
        if (n && !n->contains("status"))
            return QStringLiteral("la respuesta tiene un estado sin \"status\"");
    return {};
}

QList<TResultadoEnvio> ResultadosEnvio(const QByteArray& Respuesta)
{
    QList<TResultadoEnvio> lista;
    const Json r = Leer(Respuesta);
    if (!r.contains("results") || !r["results"].is_array())
        return lista;
    // An element that is not an object still adds an entry, with four empty texts, so positions in
    // the list match those in results.
    for (const Json& e : r["results"]) {
        TResultadoEnvio x;
        x.UrlQR = Miembro(&e, "urlQR");
        x.Contenido = Miembro(&e, "deliverableContent");
        x.SerieAnterior = Miembro(&e, "previousSeries");
        x.NumeroAnterior = Miembro(&e, "previousNumber");
        lista << x;
    }
    return lista;
}

// Pairs hold the text first and the code second. A missing list and an empty one both give no
// pairs; TieneListaErrores tells them apart.
QList<QPair<QString, QString>> MensajesError(const QByteArray& Respuesta)
{
    QList<QPair<QString, QString>> lista;
    const Json r = Leer(Respuesta);
    if (r.contains("errorMessages") && r["errorMessages"].is_array())
        for (const Json& e : r["errorMessages"])
            lista.append({Miembro(&e, "text"), Miembro(&e, "code")});
    return lista;
}

namespace
{

// Needs errorMessages to exist, since it indexes a const Json; AplicarDetalle calls it after
// TieneListaErrores has said so.
QString ListaErroresJSON(const Json& r)
{
    return QString::fromStdString(r["errorMessages"].dump());
}

bool TieneListaErrores(const Json& r)
{
    return r.contains("errorMessages") && r["errorMessages"].is_array();
}

// The log line of a verdict: the header and detail states and the state reached, in the
// wording of a send's or a query's steps (a query's later lines join header and detail with a
// blank only).
QString LineaVeredicto(const QString& H, const QString& D, const QString& situacion, bool guion)
{
    return QStringLiteral(" Estado Verifactu Cabecera: ") + H +
           (guion ? QStringLiteral(" - Estado Verifactu: ") : QStringLiteral(" Estado Verifactu: ")) + D +
           QStringLiteral(" - Situación SDH: ") + situacion;
}

// The common verdict rules of sends and queries over header H and detail D. An empty
// errorMessages list counts as a list for sends and as none for queries.
void AplicarDetalle(TRecalculo& x, const Json& r, const QString& H, const QString& D, const QString& sep,
                    const QString& juntaCodigo, bool consulta)
{
    // MensajesError takes bytes, so the parsed answer is written out and parsed again.
    const auto mensajes = MensajesError(QByteArray::fromStdString(r.dump()));
    const auto paso = [&x](const char* numero, const QString& texto) {
        x.Pasos.append({QString::fromLatin1(numero), texto});
    };
    if (D == QLatin1String("Correcto")) {
        // The state moves before the step is written, so the log line shows the state reached.
        x.Situacion = SituacionTrasDetalle(x.Situacion, D);
        x.Resultado = D + sep;
        x.Cambiado = true;
        if (consulta)
            paso("62", LineaVeredicto(H, D, x.Situacion, true));
        else
            paso("49", QStringLiteral(" Estado Verifactu Cabecera: ") + H + QStringLiteral(" - Estado Verifactu: ") + D +
                           QStringLiteral(", Situación SDH: ") + x.Situacion);
    } else if (D == QLatin1String("Incorrecto")) {
        int i = 0;
        for (const auto& [texto, codigo] : mensajes) {
            const QString t = texto + juntaCodigo + codigo;
            if (consulta)
                paso("63", LineaVeredicto(H, D, x.Situacion, true) + QStringLiteral(" - Error") + QString::number(++i) +
                               QStringLiteral(": ") + t);
            else
                paso("49.1", LineaVeredicto(H, D, x.Situacion, true) + QStringLiteral(" - Error: ") + t);
            x.Problemas << t;
            // The state moves after the step is logged. With two messages from Enviado-Pendiente,
            // the first line shows that state and the second Enviado-Incorrecto; further passes
            // find no row and keep it.
            x.Situacion = SituacionTrasDetalle(x.Situacion, D);
        }
        // A query that says Incorrecto without messages leaves x as it came, while a send still
        // records its result.
        if (!consulta || !mensajes.isEmpty()) {
            x.Resultado = D + sep;
            x.Cambiado = true;
        }
        if (!consulta)
            paso("50", QStringLiteral("Estado Verifactu Cabecera: ") + H + QStringLiteral(" - Estado Verifactu: ") + D +
                           QStringLiteral(", Situación SDH: ") + x.Situacion);
    } else if (D == QLatin1String("AceptadoConErrores")) {
        // This verdict takes its text from the detail node instead of errorMessages. The node
        // cannot be null here, because D was read from it.
        const Json* d = Detalle(r);
        const QString p = QStringLiteral("Error: ") + Miembro(d, "description") +
                          QStringLiteral(" Code: ") + Miembro(d, "errorCode");
        x.Problemas << p;
        x.Situacion = SituacionTrasDetalle(x.Situacion, D);
        x.Resultado = D + sep + p;
        x.Cambiado = true;
        paso(consulta ? "64" : "51", LineaVeredicto(H, D, x.Situacion, !consulta) + QStringLiteral(" - ") + p);
    } else if (TieneListaErrores(r) && !(consulta && mensajes.isEmpty())) {
        // Reached when D is empty or unknown and there is an error list. Each message moves the
        // state to Enviado-Parcial, and the result keeps the whole list as JSON.
        int i = 0;
        for (const auto& [texto, codigo] : mensajes) {
            const QString t = texto + QStringLiteral(" Code: ") + codigo;
            paso(consulta ? "65" : "52", LineaVeredicto(H, D, x.Situacion, !consulta) + QStringLiteral(" - Error") +
                                             QString::number(++i) + QStringLiteral(": ") + t);
            x.Problemas << t;
            x.Situacion = SituacionTrasDetalle(x.Situacion, D);
        }
        x.Resultado = D + sep + ListaErroresJSON(r);
        x.Cambiado = true;
    } else if (consulta && !TieneListaErrores(r)) {
        // A query with neither a known verdict nor an error list: the state is kept and the flag
        // marks the outcome as undetermined. A send in that position matches no branch and leaves
        // x unchanged.
        x.ProblemaIndeterminado = true;
        x.Resultado = D + sep + QStringLiteral("Error Indeterminado en la consulta a SDH (sin errorMessages).");
        x.Cambiado = true;
        paso("66", LineaVeredicto(H, D, x.Situacion, false) +
                       QStringLiteral(" - Error Indeterminado en la consulta a SDH (sin errorMessages)"));
    }
}

} // namespace

TRecalculo RecalcularEnvio(const QByteArray& Respuesta, const QString& Situacion, const QString& Separador)
{
    TRecalculo x = Inicial(Situacion);
    const Json r = Leer(Respuesta);
    const QString R = Miembro(Cabecera(r), "status");
    // Without a header status nothing is applied, not even error messages. Any other header value
    // is just logged; the detail decides.
    if (R.isEmpty())
        return x;
    AplicarDetalle(x, r, R, Miembro(Detalle(r), "status"), Separador, QStringLiteral("Code: "), false);
    return x;
}

TRecalculo RecalcularConsulta(const QByteArray& Respuesta, const QString& Situacion, const QString& Separador)
{
    TRecalculo x = Inicial(Situacion);
    const Json r = Leer(Respuesta);
    const QString H = Miembro(CabeceraConsulta(r), "status");
    // Just a ConDatos header leads on to the detail. Any other one ends the query here, with its
    // own text as the problem or the fixed text when it is empty.
    if (H != QLatin1String("ConDatos")) {
        const QString T = H.isEmpty() ? QStringLiteral("Error: Indeterminado en Veri*factu (Estado de Cabecera en "
                                                       "Verifactu Vacío: La factura no existe en SDH)")
                                       : H;
        x.Pasos.append({QStringLiteral("67"), QLatin1Char(' ') + T});
        x.Problemas << T;
        // Set directly, without kTransiciones, so it holds whatever the state was before.
        x.Situacion = QStringLiteral("Enviado-Incorrecto");
        x.Resultado = QStringLiteral("Indeterminado. ") + Separador + T;
        x.Cambiado = true;
        return x;
    }
    AplicarDetalle(x, r, H, Miembro(Detalle(r), "status"), Separador, QStringLiteral(" Code: "), true);
    return x;
}

} // namespace composicionsdh
