// Zuzendu: corrections of what the authority of Araba or Gipuzkoa already holds of an invoice,
// its registration (modified, or remedied after a rejection) or its cancellation.

#include "core/data/components/TXOQDatabase.h"
#include "tax/services/TextoError.h"
#include "platform/db/SqlConnection.h"
#include "tax/services/SituacionTBAI.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/ticketbai-records/OfficialSchemas.h"
#include "tax/ticketbai-records/TicketBaiResponse.h"

#include <stdexcept>

namespace
{

// Compared exactly with the Situacion argument of EnviarZUZENDU: this value sends a correction of
// the cancellation, any other text one of the registration.
const QString kAnulada = QStringLiteral("Anulada");

using tributario::Error;

// Diagnostic copies are named by invoice number alone, so a registration correction and a
// cancellation correction of invoice 125 share "TBAI_ZUZENDU_125.xml".
QString NombreCopiaCorreccion(int n)
{
    return QStringLiteral("TBAI_ZUZENDU_%1.xml").arg(n);
}

// The published Zuzendu schemas: version 1.0, written over the records of version 1.2, and the
// one of the 1.2.2 package, which also takes the number formats of 1.2.1. No package publishes
// a Zuzendu schema named after the record version 1.2 ("..._ticketBaiV1-2.xsd").
QString EsquemaZuzendu(const QString& raiz, const TConfiguracionTBAI& cfg)
{
    // An unset version counts as 1.2: with "ZuzenduAlta" both give
    // "ticketbai/ZuzenduAlta_ticketBaiV1-0.xsd".
    const QString v = cfg.Version();
    if (v.isEmpty() || v == QLatin1String("1.2"))
        return QStringLiteral("ticketbai/") + raiz + QStringLiteral("_ticketBaiV1-0.xsd");
    // Any other version lands here: "1.2.1" with "ZuzenduAlta" gives
    // "ticketbai/zuzendualta_ticketbaiv1-2-2.xsd". The lower case belongs to the file name and
    // matters where the file system tells cases apart.
    return QStringLiteral("ticketbai/") + raiz.toLower() + QStringLiteral("_ticketbaiv1-2-2.xsd");
}

} // namespace

// Returns one string with two meanings: the record's own XML when the schema accepts it, or
// "Error: " and the validator's messages. Callers must test the prefix before using the text as
// XML. A diagnostic copy is kept only of a refused record.
QString TMDTicketBAI::ValidarCorreccion(int NumeroFactura, const QByteArray& registro,
                                        const QString& raizEsquema)
{
    const QString validacion =
        officialschemas::Validate(registro, EsquemaZuzendu(raizEsquema, Configuracion()));
    if (validacion.isEmpty())
        return QString::fromUtf8(registro);
    GuardarCopiaDiagnostico(NombreCopiaCorreccion(NumeroFactura), registro);
    return Error(validacion);
}

// Accion goes into the record as given; EnviarZUZENDU passes "Subsanar" or "Modificar". Without
// data for the invoice the result is empty, which the sender takes as nothing to send, not as a
// failure.
QString TMDTicketBAI::GetXMLZuzenduAlta(int NumeroFactura, const QString& Accion)
{
    const std::optional<TDatosRegistro> r = DatosRegistro(NumeroFactura);
    if (!r)
        return {};
    return ValidarCorreccion(
        NumeroFactura, registrotbai::CorreccionRegistro(r->Modelo, r->Datos, Accion, r->FirmaFactura),
        QStringLiteral("ZuzenduAlta"));
}

// Takes no action word, unlike the registration: the record is built from the cancellation data
// and the signature of the stored cancellation alone.
QString TMDTicketBAI::GetXMLZuzenduAnula(int NumeroFactura)
{
    const std::optional<TDatosAnulacionTBAI> d = DatosAnulacion(NumeroFactura);
    if (!d)
        return {};
    // Empty when no cancellation record is stored: the schema 1.0 takes an empty element.
    const QString firma = FirmaEncadenamiento(RegistroGuardado(NumeroFactura, QStringLiteral("TBAIAnulada")));
    return ValidarCorreccion(NumeroFactura, registrotbai::CorreccionAnulacion(*d, firma),
                             QStringLiteral("ZuzenduAnula"));
}

// Builds, validates, posts and records one correction. The result is empty when there is nothing
// to send, starts with "Error: " when a step fails, and otherwise carries the service's own
// description, also when the service rejected the correction.
QString TMDTicketBAI::EnviarZUZENDU(int NumeroFactura, const QString& Situacion,
                                    const QString& SituacionTBAI)
{
    // Demo data never reaches the authority.
    if (TConfiguracionTBAI::EsModoDemo())
        return {};
    if (!m_db || !m_modulo)
        return Error(QStringLiteral("no hay conexión con la base de datos de la empresa"));
    const bool anulada = Situacion == kAnulada;
    // A registration still pending is left out of this path. The test does not apply to a
    // cancelled invoice, which goes on whatever its SituacionTBAI.
    if (!anulada && SituacionTBAI == situaciontbai::Pendiente)
        return {};
    const int n = NumeroFactura;
    const TSqlResult existe = m_db->Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura = ?"), {n});
    if (!existe.ok)
        return Error(existe.error);
    // An unknown invoice is not an error: it ends with an empty answer, as the other cases with
    // nothing to send.
    if (existe.rows.isEmpty() || existe.rows[0][0].toInt() == 0)
        return {};

    const TConfiguracionTBAI cfg = Configuracion();
    const QString url = cfg.GetParametroTBAI(
        anulada ? QStringLiteral("URLZuzenduAnulacion") : QStringLiteral("URLZuzenduAlta"), false);
    // Either "Incorrecto" state asks for a remedy: "Enviado-Incorrecto" gives "Subsanar", while
    // any state but these two gives "Modificar". Only the registration record uses the word.
    const bool subsanar = SituacionTBAI == QLatin1String("Enviado-Incorrecto") ||
                          SituacionTBAI == QLatin1String("Anulado-Incorrecto");
    const QString accion = subsanar ? QStringLiteral("Subsanar") : QStringLiteral("Modificar");

    QString texto;
    try {
        texto = anulada ? GetXMLZuzenduAnula(n) : GetXMLZuzenduAlta(n, accion);
    } catch (const std::exception& e) {
        return Error(QString::fromUtf8(e.what()));
    }
    // Tested before the address, so an invoice with nothing to send ends quietly even where no
    // Zuzendu address is configured, and a schema failure is reported ahead of a missing address.
    if (texto.isEmpty() || texto.startsWith(QLatin1String("Error: ")))
        return texto;
    if (url.isEmpty())
        return Error(QStringLiteral("la configuración de TicketBAI no tiene la dirección del servicio Zuzendu"));
    const QByteArray registro = texto.toUtf8();

    // Declared outside the try block because the status code and the raw content are still needed
    // when the answer is read below.
    THTTPResponse respuesta;
    try {
        THTTPClient cliente = ClienteServicio();
        cliente.ContentType = QByteArrayLiteral("application/xml;charset=UTF-8");
        cliente.Accept = QByteArrayLiteral("*/*");
        Paso("enviar");
        // The retries run inside Transportar, so it wraps the whole series of attempts and not
        // each Post. Every attempt sends the same bytes.
        respuesta = Transportar([&] { return Reintentos.Ejecutar([&] { return cliente.Post(url, registro); }); });
    } catch (const ENetHTTPClientException& e) {
        GuardarCopiaDiagnostico(NombreCopiaCorreccion(n), registro);
        return Error(e.Message());
    }
    Paso("respuesta");

    // An answer that cannot be read leaves everything as it was: the correction can be sent again.
    const QString contestacion = RetirarPrefijoRespuesta(respuesta.ContentAsString());
    QString resultado, estado;
    QStringList codigos, mensajes;
    try {
        const xmlbind::DocumentPtr doc = xmlbind::ParseXml(contestacion.toUtf8());
        const auto raiz = ticketBaiResponse::GetTicketBaiResponse(doc);
        // An answer with the right root but no state is raised as a binding error, so that it
        // takes the same exit as unreadable XML and nothing is recorded.
        if (!raiz.Has("Salida") || !raiz.Salida().Has("Estado"))
            throw xmlbind::EXMLBindingError(xmlbind::EXMLBindingError::Kind::Parse,
                                            QStringLiteral("la respuesta no tiene estado"));
        const auto salida = raiz.Salida();
        const auto resultados = salida.ResultadosValidacion();
        // Codes are kept apart from the messages: the bare codes decide the new situation, the
        // "code: description" texts go to the caller.
        for (int i = 0; i < resultados.Count(); ++i) {
            const auto r = resultados.Items(i);
            codigos << r.Codigo();
            mensajes << r.Codigo() + QStringLiteral(": ") + r.Descripcion();
        }
        estado = salida.Estado();
        resultado = salida.Descripcion();
    } catch (const xmlbind::EXMLBindingError&) {
        GuardarCopiaDiagnostico(NombreCopiaCorreccion(n), registro);
        return Error(tributario::RespuestaAjena(QStringLiteral("Zuzendu"), respuesta.StatusCode, respuesta.Content));
    }
    // The messages follow the description after a bar, as in "Descripcion|A: uno, B: dos"; without
    // messages no bar is added.
    if (!mensajes.isEmpty())
        resultado += QLatin1Char('|') + mensajes.join(QStringLiteral(", "));

    const QString situacion = situaciontbai::SituacionZuzendu(SituacionTBAI, anulada, estado, codigos);
    // A copy is kept for any state but "00", unless EsCodigoEspera accepts the codes.
    if (estado != QLatin1String("00") && !situaciontbai::EsCodigoEspera(codigos))
        GuardarCopiaDiagnostico(NombreCopiaCorreccion(n), registro);

    // The log entry holds both texts as exchanged. Its type follows the kind of record, so a
    // "Subsanar" is also logged as "Modificado".
    situaciontbai::TEntradaLog e;
    e.Tipo = anulada ? QStringLiteral("Anulado") : QStringLiteral("Modificado");
    e.XMLEnvio = texto;
    e.XMLRespuesta = contestacion;
    e.Procedencia = QStringLiteral("ZuzenduBAI");
    e.Documentos = QString::number(n);
    // Runs after the authority has answered: a failure here replaces the service's description in
    // the result, but does not undo the sending.
    const QString r = situaciontbai::RegistrarIntercambio(m_db, n, e, situacion);
    if (r.startsWith(QLatin1String("Error")))
        return r;
    Paso("registrado");
    return resultado;
}
