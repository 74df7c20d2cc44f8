// The REST answers and request bodies of the carriers, apart from the module so that the fuzz
// target reads answers with this source alone.
#include "webservices/TMDServiciosWeb.h"

#include <stdexcept>

// The status and the raw text are stored before the parse, so that ErrorRespuestaREST can quote a
// body that is not JSON. Such a body is no failure here: both JSON members stay unset and the
// carrier's reader reports the field it lacks.
void TMDServiciosWeb::LeerRespuestaREST(int Estado, const QByteArray& Cuerpo, TMDServiciosWeb_RespuestaServicioWeb& R)
{
    R.StatusCode = Estado;
    R.StringContent = QString::fromUtf8(Cuerpo);
    // The false turns the parser's exceptions off: a bad or empty body comes back as a discarded
    // value.
    const auto json = nlohmann::ordered_json::parse(Cuerpo.constBegin(), Cuerpo.constEnd(), nullptr, false);
    if (json.is_discarded())
        return;
    // Only an object reaches JSONContent, where most readers look. A bare number or string is
    // valid JSON but throws below; PeticionHTTP turns that into status -1 with the text in
    // MsgError.
    if (json.is_array())
        R.JSONContentArray = json;
    else if (json.is_object())
        R.JSONContent = json;
    else
        throw std::runtime_error("La respuesta JSON no es un objeto ni una lista.");
}

// The -1 writes everything on one line. The dump throws on a string that is not valid UTF-8, so
// members must be set from UTF-8 text.
QByteArray TMDServiciosWeb::CuerpoREST(const nlohmann::ordered_json& Cuerpo)
{
    // Members in the order they were set; every character outside 32..127 as a "\u" escape.
    return QByteArray::fromStdString(Cuerpo.dump(-1, ' ', true));
}

namespace
{
using json = nlohmann::ordered_json;
const QString kErrorREST = QStringLiteral("Error: ");

// The pointer returned points into the answer and holds only while that answer lives unchanged.
const json* Miembro(const std::optional<json>& Objeto, const char* Nombre)
{
    if (!Objeto || !Objeto->is_object())
        return nullptr;
    const auto i = Objeto->find(Nombre);
    return i == Objeto->end() ? nullptr : &*i;
}

// Takes the result of another lookup and passes a null on, so that nested lookups need no test in
// between: "response" and then "errors" gives null when either is absent.
const json* Miembro(const json* Objeto, const char* Nombre)
{
    if (!Objeto || !Objeto->is_object())
        return nullptr;
    const auto i = Objeto->find(Nombre);
    return i == Objeto->end() ? nullptr : &*i;
}

// The last element of an array member, when it is an object.
const json* UltimoObjeto(const json* Arreglo)
{
    // The emptiness test comes before back(), which may not be called on an empty array.
    return Arreglo && Arreglo->is_array() && !Arreglo->empty() && Arreglo->back().is_object() ? &Arreglo->back()
                                                                                             : nullptr;
}

QByteArray DeBase64(const QString& Texto)
{
    // Qt's default decoding skips characters outside the base64 alphabet, so data wrapped in lines
    // decodes as it is.
    return QByteArray::fromBase64(Texto.toLatin1());
}
} // namespace

// Absent, null, object and array all give an empty text, which the readers take as "not there".
// Numbers and booleans come in their JSON spelling, 12 as "12" and true as "true", so a flag
// compares alike whether the carrier sends it as a boolean or as a string.
QString TMDServiciosWeb::TextoJSON(const nlohmann::ordered_json& Objeto, const char* Nombre)
{
    const json* m = Miembro(&Objeto, Nombre);
    if (!m || m->is_null() || m->is_object() || m->is_array())
        return {};
    if (m->is_string())
        return QString::fromStdString(m->get<std::string>());
    return QString::fromStdString(m->dump());
}

// The text is chosen in order: the name of the field that was needed, then the transport error
// when there is no status or no body, then the first 200 characters of the body. A status 500 with
// body "Busy" gives "Error: 500 - Busy".
QString TMDServiciosWeb::ErrorRespuestaREST(const TMDServiciosWeb_RespuestaServicioWeb& R, const QString& Falta)
{
    QString texto;
    if (!Falta.isEmpty())
        texto = QStringLiteral("La respuesta no trae \"") + Falta + QLatin1Char('"');
    else if (R.StatusCode == -1 || R.StringContent.isEmpty())
        texto = R.MsgError.isEmpty() ? QStringLiteral("Respuesta vacía") : R.MsgError;
    else
        texto = R.StringContent.left(200);
    return kErrorREST + QString::number(R.StatusCode) + QStringLiteral(" - ") + texto;
}

// Of several errors the last one's "detail" is shown; a body without an "errors" list falls back
// on the general text.
QString TMDServiciosWeb::ErrorSEUR_REST(const TMDServiciosWeb_RespuestaServicioWeb& R)
{
    const json* ultimo = UltimoObjeto(Miembro(R.JSONContent, "errors"));
    if (!ultimo)
        return ErrorRespuestaREST(R);
    return kErrorREST + QString::number(R.StatusCode) + QStringLiteral(" - ") + TextoJSON(*ultimo, "detail");
}

QString TMDServiciosWeb::LeerAltaSEUR_REST(const TMDServiciosWeb_RespuestaServicioWeb& R, QString& Codigo,
                                           QString& Ecbs)
{
    // Only 201 counts as booked; on any other status, 200 included, Codigo and Ecbs keep what the
    // caller had in them.
    if (R.StatusCode != 201)
        return ErrorSEUR_REST(R);
    const json* datos = Miembro(R.JSONContent, "data");
    Codigo = datos ? TextoJSON(*datos, "shipmentCode") : QString();
    if (Codigo.isEmpty())
        return ErrorRespuestaREST(R, QStringLiteral("shipmentCode"));
    QStringList codigos;
    // The list is optional: without it Ecbs ends empty and the booking still stands. Two entries
    // "A1" and "A2" give "A1,A2".
    if (const json* ecbs = Miembro(datos, "ecbs"); ecbs && ecbs->is_array())
        for (const json& e : *ecbs)
            codigos << (e.is_string() ? QString::fromStdString(e.get<std::string>()) : QString::fromStdString(e.dump()));
    Ecbs = codigos.join(QLatin1Char(','));
    return {};
}

QString TMDServiciosWeb::LeerEtiquetasSEUR_REST(const TMDServiciosWeb_RespuestaServicioWeb& R, bool Pdf,
                                                std::vector<QByteArray>& Etiquetas)
{
    // Cleared before the status test, so that a refused answer cannot leave the labels of an
    // earlier call.
    Etiquetas.clear();
    if (R.StatusCode != 200)
        return ErrorSEUR_REST(R);
    const json* datos = Miembro(R.JSONContent, "data");
    if (!datos || !datos->is_array())
        return ErrorRespuestaREST(R, QStringLiteral("data"));
    const char* miembro = Pdf ? "pdf" : "label";
    for (const json& e : *datos) {
        const QString b64 = TextoJSON(e, miembro);
        // The first element without its label ends the reading with an error; the labels decoded
        // before it stay in Etiquetas, so the returned text decides, not the list.
        if (b64.isEmpty())
            return ErrorRespuestaREST(R, QString::fromLatin1(miembro));
        Etiquetas.push_back(DeBase64(b64));
    }
    return {};
}

// UPS nests its list one level deeper than SEUR, under "response"; the last error gives both its
// code and its message.
QString TMDServiciosWeb::ErrorUPS(const TMDServiciosWeb_RespuestaServicioWeb& R)
{
    const json* ultimo = UltimoObjeto(Miembro(Miembro(R.JSONContent, "response"), "errors"));
    if (!ultimo)
        return ErrorRespuestaREST(R);
    return kErrorREST + QString::number(R.StatusCode) + QStringLiteral(" - code: ") + TextoJSON(*ultimo, "code") +
           QStringLiteral(" message: ") + TextoJSON(*ultimo, "message");
}

QString TMDServiciosWeb::LeerAltaUPS(const TMDServiciosWeb_RespuestaServicioWeb& R, QString& Tracking)
{
    if (R.StatusCode != 200)
        return ErrorUPS(R);
    const json* resultados = Miembro(Miembro(R.JSONContent, "ShipmentResponse"), "ShipmentResults");
    Tracking = resultados ? TextoJSON(*resultados, "ShipmentIdentificationNumber") : QString();
    // A 200 without the tracking number is still an error, since the note would have nothing to
    // cancel or fetch labels with.
    return Tracking.isEmpty() ? ErrorRespuestaREST(R, QStringLiteral("ShipmentIdentificationNumber")) : QString();
}

QString TMDServiciosWeb::LeerEtiquetaUPS(const TMDServiciosWeb_RespuestaServicioWeb& R, QByteArray& Imagen)
{
    if (R.StatusCode != 200)
        return ErrorUPS(R);
    const json* resultados = Miembro(Miembro(R.JSONContent, "LabelRecoveryResponse"), "LabelResults");
    // One package's results are an object; several come as an array whose first is taken.
    if (resultados && resultados->is_array())
        resultados = resultados->empty() ? nullptr : &resultados->front();
    const json* imagen = Miembro(resultados, "LabelImage");
    const QString b64 = imagen ? TextoJSON(*imagen, "GraphicImage") : QString();
    if (b64.isEmpty())
        return ErrorRespuestaREST(R, QStringLiteral("GraphicImage"));
    Imagen = DeBase64(b64);
    return {};
}

QString TMDServiciosWeb::ErrorDHLParcel(const TMDServiciosWeb_RespuestaServicioWeb& R)
{
    // When the carrier sends a "Message" it stands alone, without the status code the other errors
    // carry.
    if (R.JSONContent && R.JSONContent->contains("Message"))
        return kErrorREST + TextoJSON(*R.JSONContent, "Message");
    return ErrorRespuestaREST(R);
}

QString TMDServiciosWeb::LeerAltaDHLParcel(const TMDServiciosWeb_RespuestaServicioWeb& R, QString& Tracking,
                                           QByteArray& Etiqueta)
{
    if (R.StatusCode != 200)
        return ErrorDHLParcel(R);
    Tracking = R.JSONContent ? TextoJSON(*R.JSONContent, "Tracking") : QString();
    if (Tracking.isEmpty())
        return ErrorRespuestaREST(R, QStringLiteral("Tracking"));
    // Reading through JSONContent needs no test here: a non-empty Tracking proves it is set. An
    // absent label gives empty bytes and no error.
    Etiqueta = DeBase64(TextoJSON(*R.JSONContent, "Label"));
    return {};
}

QString TMDServiciosWeb::LeerRespuestaLOGISTICA(const TMDServiciosWeb_RespuestaServicioWeb& R,
                                                TMDServiciosWeb_RespuestaLOGISTICA& Respuesta)
{
    Respuesta = {};
    // The outcome is judged by the body's ResultOK and not by the HTTP status, which only appears
    // in the error text.
    const QString ok = R.JSONContent ? TextoJSON(*R.JSONContent, "ResultOK").toLower() : QString();
    if (ok.isEmpty())
        return ErrorRespuestaREST(R, QStringLiteral("ResultOK"));
    const json* expediciones = Miembro(R.JSONContent, "Expeditions");
    // The general code and message come first, then the message of each expedition that failed on
    // its own: code 7, "Rejected" and one expedition with "No address" give "Error: 7-Rejected, No
    // address".
    if (ok == QLatin1String("false")) {
        QString error = kErrorREST + TextoJSON(*R.JSONContent, "ErrorCode") + QLatin1Char('-') +
                        TextoJSON(*R.JSONContent, "MsgKO");
        if (expediciones && expediciones->is_array())
            for (const json& e : *expediciones)
                if (TextoJSON(e, "ResultOK").toLower() == QLatin1String("false"))
                    error += QStringLiteral(", ") + TextoJSON(e, "MsgKO");
        return error;
    }
    if (expediciones && expediciones->is_array())
        for (const json& e : *expediciones) {
            TMDServiciosWeb_RespuestaLOGISTICA::TExpedicion x;
            x.Id = TextoJSON(e, "ExpeditionId");
            // An expedition without its id ends the reading; those already read stay in Respuesta,
            // so the caller must look at the returned text first.
            if (x.Id.isEmpty())
                return ErrorRespuestaREST(R, QStringLiteral("ExpeditionId"));
            x.ConEtiqueta = TextoJSON(e, "ContentLabelOK").toLower() == QLatin1String("true");
            if (x.ConEtiqueta)
                x.Etiqueta = DeBase64(TextoJSON(e, "ContentLabel"));
            Respuesta.Expediciones.push_back(x);
        }
    Respuesta.ConTodas = TextoJSON(*R.JSONContent, "ContentAllLabelsOK").toLower() == QLatin1String("true");
    if (Respuesta.ConTodas)
        Respuesta.Todas = DeBase64(TextoJSON(*R.JSONContent, "ContentAllLabels"));
    return {};
}
