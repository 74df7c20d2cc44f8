// SEUR: an optional one-off pick-up booked with each shipment ("TipoRecogida=Puntual"), the
// label service that registers the shipment, and the catalogue of service types. The pick-up
// and shipment requests are XML documents sent as one text each, wrapped in CDATA.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/TextoArchivo.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/EscritorXmlTexto.h"
#include "webservices/soap/SerSEUR.h"
#include "webservices/soap/SerSEUR2.h"
#include "webservices/soap/SerSEURPrint.h"

#include <stdexcept>

namespace seur
{
// Prefix of the failure texts; a result that starts with "Error:" is not a document to send.
const QString kError = QStringLiteral("Error: ");
// Ends the lines of the label document and also the lines of codes that are recorded with the
// shipment.
const QString kCRLF = QStringLiteral("\r\n");

// A value as XML text: a "<", "&" or "]]>" in a setting can no longer reshape the document or
// end its CDATA wrapper early (the shipment data's texts hold none of them already).
QString Xml(const QString& Valor)
{
    return TEscritorXmlTexto::EscaparTexto(Valor);
}

// Gives one whole element as text, made by a writer that lives for this call alone. That lets the
// builders below join elements with "+" and mix them with fixed pieces of XML.
QString Elemento(const char* Nombre, const QString& Valor)
{
    return TEscritorXmlTexto().Elemento(Nombre, Valor).Texto();
}

QString EnCDATA(const QString& Documento)
{
    return TEscritorXmlTexto::EnCDATA(Documento);
}

// A contact name in a name of at most 40 characters and a surname with the rest ("." when none).
QString Contacto(const char* Nombre, const char* Apellidos, const QString& Persona)
{
    // The cut counts characters and may fall inside a word: a name of 45 characters gives 40 and
    // 5. One of exactly 40 fits whole and its surname is ".", as is that of an empty name.
    return Elemento(Nombre, Persona.left(40)) +
           Elemento(Apellidos, Persona.size() > 40 ? Persona.mid(40) : QStringLiteral("."));
}

// The customer code in the label text, or "CCCOrdenante" when that one is empty. The pick-up and
// the label document both take it from here, so they name the same account.
QString Ccc(const QString& Etiqueta)
{
    const QString c = ValorClave(QStringLiteral("CodigoCliente"), Etiqueta);
    return c.isEmpty() ? ValorClave(QStringLiteral("CCCOrdenante"), Etiqueta) : c;
}
} // namespace seur

// Builds the document for the one-off pick-up. The result is either that document in CDATA or an
// error text, and GenerarExpedicionSEUR checks which before sending it. The sender of the note
// fills two roles, the one who orders the pick-up and the place of origin.
QString TMDServiciosWeb::ObtenerDatosEnvioSEUR(const QString& Etiqueta, const QString& Usuario, int NumeroAlbaran,
                                               const QString& ClaveAcceso)
{
    using seur::Elemento;
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    const QString bultos = e("NumeroBultos");
    // A number of packages in the label text is enough by itself; without it, a note with zero
    // packages returns the error text.
    if (bultos.isEmpty() && d.Bultos == 0)
        return kSinBultos;
    const QString portes = e("TipoPortes");
    // The whole element is prepared here and placed further down, after the afternoon hours. The
    // default is "D" for "Debidos" and "P" for the rest, while the label document uses "F" for
    // this second case.
    const QString tipoPorte =
        portes.isEmpty() ? Elemento("tipoPorte", d.TipoPortes == QLatin1String("Debidos") ? QStringLiteral("D")
                                                                                           : QStringLiteral("P"))
                         : Elemento("tipoPorte", portes) + seur::kCRLF;
    // The pick-up takes the transport day without its time, split later into three elements. For
    // the 7th of March they are "07", "03" and the year in four digits; an invalid date would
    // leave the three empty.
    const QDate dia = d.FechaTransporte.date();
    // From here the document grows by appending, so the order of these statements is the order of
    // the elements in the request.
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><recogida>");
    x += Elemento("usuario", Usuario) + Elemento("password", ClaveAcceso);
    x += Elemento("razonSocial", d.Emisor_Nombre) + QLatin1Char(' ') + Elemento("nombreEmpresa", d.Emisor_Nombre);
    // The contact is sent in two elements, and Contacto fills the surname with "." when there is
    // nothing left for it.
    x += seur::Contacto("nombreContactoOrdenante", "apellidosContactoOrdenante", d.Emisor_PersonaContacto);
    x += Elemento("prefijoTelefonoOrdenante", QStringLiteral("34")) + Elemento("telefonoOrdenante", d.Emisor_Telefono);
    x += QStringLiteral("<prefijoFaxOrdenante/><faxOrdenante/>");
    // The address of the note is one text and goes whole into the street element; the street type
    // and the number get fixed values.
    x += Elemento("nifOrdenante", d.Emisor_CIF) + Elemento("paisNifOrdenante", QStringLiteral("ES")) +
         Elemento("mailOrdenante", d.Emisor_Email) + Elemento("tipoViaOrdenante", QStringLiteral("CL")) +
         Elemento("calleOrdenante", d.Emisor_Direccion) + Elemento("tipoNumeroOrdenante", QStringLiteral("N.")) +
         Elemento("numeroOrdenante", QStringLiteral("1"));
    x += QStringLiteral("<escaleraOrdenante/><pisoOrdenante/><puertaOrdenante/>");
    x += Elemento("codigoPostalOrdenante", d.Emisor_CodigoPostal) + Elemento("poblacionOrdenante", d.Emisor_Poblacion) +
         Elemento("provinciaOrdenante", d.Emisor_Provincia) + Elemento("paisOrdenante", QStringLiteral("ES"));
    x += Elemento("diaRecogida", dia.toString(QStringLiteral("dd"))) +
         Elemento("mesRecogida", dia.toString(QStringLiteral("MM"))) +
         Elemento("anioRecogida", dia.toString(QStringLiteral("yyyy")));
    // Service and hours come straight from the label text, and a key that is missing there gives
    // an element with an empty value. The number of packages falls back to the note.
    x += Elemento("servicio", e("TipoServicio")) + Elemento("horaMananaDe", e("HoraMananaDe")) +
         Elemento("horaMananaA", e("HoraMananaA")) +
         Elemento("numeroBultos", bultos.isEmpty() ? QString::number(d.Bultos) : bultos) +
         Elemento("mercancia", e("Mercancia")) + Elemento("horaTardeDe", e("HoraTardeDe")) +
         Elemento("horaTardeA", e("HoraTardeA")) + tipoPorte;
    x += QStringLiteral("<observaciones></observaciones>") + Elemento("tipoAviso", QStringLiteral("E")) +
         Elemento("idiomaContactoOrdenante", QStringLiteral("ES"));
    x += Elemento("razonSocialDestino", d.Destinatario_Nombre) +
         seur::Contacto("nombreContactoDestino", "apellidosContactoDestino", d.Destinatario_PersonaContacto) +
         Elemento("telefonoDestino", d.Destinatario_Telefono) + Elemento("tipoViaDestino", QStringLiteral("CL")) +
         Elemento("calleDestino", d.Destinatario_Direccion) + Elemento("tipoNumeroDestino", QStringLiteral("N.")) +
         Elemento("numeroDestino", QStringLiteral("1"));
    x += QStringLiteral("<escaleraDestino/><pisoDestino/><puertaDestino/>");
    // The country of the receiver comes from the shipment data, whereas the sender's, both as
    // orderer and as origin, is fixed to "ES".
    x += Elemento("codigoPostalDestino", d.Destinatario_CodigoPostal) +
         Elemento("poblacionDestino", d.Destinatario_Poblacion) + Elemento("provinciaDestino", d.Destinatario_Provincia) +
         Elemento("paisDestino", d.Destinatario_CodigoPais) + Elemento("prefijoTelefonoDestino", QStringLiteral("34"));
    // Repeats the data of the sender under the origin names, so a change in how the sender is
    // written has to be made in both blocks.
    x += Elemento("razonSocialOrigen", d.Emisor_Nombre) +
         seur::Contacto("nombreContactoOrigen", "apellidosContactoOrigen", d.Emisor_PersonaContacto) +
         Elemento("telefonoRecogidaOrigen", d.Emisor_Telefono) + Elemento("tipoViaOrigen", QStringLiteral("CL")) +
         Elemento("calleOrigen", d.Emisor_Direccion) + Elemento("tipoNumeroOrigen", QStringLiteral("N.")) +
         Elemento("numeroOrigen", QStringLiteral("1"));
    x += QStringLiteral("<escaleraOrigen/><pisoOrigen/><puertaOrigen/>");
    x += Elemento("codigoPostalOrigen", d.Emisor_CodigoPostal) + Elemento("poblacionOrigen", d.Emisor_Poblacion) +
         Elemento("provinciaOrigen", d.Emisor_Provincia) + Elemento("paisOrigen", QStringLiteral("ES")) +
         Elemento("prefijoTelefonoOrigen", QStringLiteral("34"));
    x += Elemento("producto", e("Producto")) + Elemento("entregaSabado", QStringLiteral("N")) +
         Elemento("entregaNave", QStringLiteral("N")) + Elemento("tipoEnvio", e("TipoEnvio")) +
         Elemento("valorDeclarado", QStringLiteral("0")) + Elemento("listaBultos", QStringLiteral("1;1;1;1;1/")) +
         Elemento("cccOrdenante", seur::Ccc(Etiqueta) + QLatin1Char('-') + e("CCCServicio")) +
         Elemento("numeroReferencia", QString::number(NumeroAlbaran));
    x += QStringLiteral("<ultimaRecogidaDia/>") + Elemento("nifOrigen", d.Emisor_CIF) +
         Elemento("paisNifOrigen", QStringLiteral("ES")) + Elemento("aviso", QStringLiteral("S"));
    x += QStringLiteral("<cccDonde/><cccAdonde/>") + Elemento("tipoRecogida", QStringLiteral("R")) +
         QStringLiteral("</recogida>");
    // The wrapper goes on last, around the complete document, because the pick-up service takes it
    // as the text of one argument.
    return seur::EnCDATA(x);
}

// Builds the shipment document sent along with the label request, with one "bulto" block for each
// package of the note. The shipment data comes from the caller, which also needs it for the
// sender's tax number.
QString TMDServiciosWeb::ObtenerDatosEtiquetaSEUR(const QString& Etiqueta, int NumeroAlbaran,
                                                  const TMDServiciosWeb_DatosExpedicion& d)
{
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    // Both helpers end what they write with CR LF: linea makes an element out of a name and a
    // value, fija takes a piece of XML that is already complete and must therefore be well formed.
    auto linea = [](const char* nombre, const QString& valor) { return seur::Elemento(nombre, valor) + seur::kCRLF; };
    auto fija = [](const char* texto) { return QString::fromLatin1(texto) + seur::kCRLF; };
    const QString portes = e("TipoPortes");
    // A configured charge type comes first; then "Debidos" gives "D" and other values give "F".
    const QString clavePortes = !portes.isEmpty()                          ? portes
                                : d.TipoPortes == QLatin1String("Debidos") ? QStringLiteral("D")
                                                                           : QStringLiteral("F");
    const QString bultos = e("NumeroBultos");
    QString kilos = e("Peso");
    if (kilos.isEmpty())
        kilos = QString::number(d.Peso, 'g', 15);
    // A weight typed as "12,5" in the label text goes out as "12.5". The weight of the note
    // already has a point, so for it this changes nothing.
    kilos.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString numero = QString::number(NumeroAlbaran);
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n<exp>\r\n");
    // Starts at 1 because the index becomes part of the package reference. The blocks differ in
    // that reference alone: the receiver and the totals of the shipment are repeated in each.
    for (int i = 1; i <= d.Bultos; ++i) {
        x += fija("<bulto>") + linea("ci", e("CI")) + linea("nif", d.Emisor_CIF) + linea("ccc", seur::Ccc(Etiqueta)) +
             linea("servicio", e("TipoServicio")) + linea("producto", e("Producto")) +
             linea("total_bultos", bultos.isEmpty() ? QString::number(d.Bultos) : bultos) + linea("total_kilos", kilos) +
             fija("<pesoBulto>0</pesoBulto>") + fija("<observaciones></observaciones>") +
             linea("referencia_expedicion", numero) + linea("ref_bulto", numero + QLatin1Char('_') + QString::number(i)) +
             fija("<largo_bulto>1</largo_bulto>") + fija("<ancho_bulto>1</ancho_bulto>") +
             fija("<alto_bulto>1</alto_bulto>") + linea("clavePortes", clavePortes) + fija("<clavePod />") +
             fija("<claveReembolso />") + fija("<valorReembolso />") +
             linea("nombre_consignatario", d.Destinatario_Nombre) +
             linea("direccion_consignatario", d.Destinatario_Direccion);
        for (const char* vacio : {"tipoVia", "tNumVia", "numVia", "escalera", "piso", "puerta"})
            x += linea((QByteArray(vacio) + "_consignatario").constData(), {});
        x += linea("poblacion_consignatario", d.Destinatario_Poblacion) +
             linea("codPostal_consignatario", d.Destinatario_CodigoPostal) +
             linea("pais_consignatario", d.Destinatario_CodigoPais) + linea("email_consignatario", d.Destinatario_Email) +
             linea("telefono_consignatario", d.Destinatario_Telefono) + fija("<cambio />") + fija("<id_mercancia />") +
             linea("test_preaviso", QStringLiteral("S")) + linea("test_reparto", QStringLiteral("N")) +
             linea("test_email", QStringLiteral("N")) + linea("telefono_fijo", d.Destinatario_Telefono) +
             linea("sms_consignatario", d.Destinatario_Telefono) + linea("atencion_de", d.Destinatario_PersonaContacto) +
             fija("</bulto>");
    }
    // Closes the two elements opened in the first line of the document; this must stay outside the
    // loop, since all the packages belong to one "exp".
    x += QStringLiteral("</exp>\r\n</root>");
    return seur::EnCDATA(x);
}

// Makes the client for the pick-up, label, cancellation and catalogue calls. It sets the four
// namespaces whichever call is to be made, so the callers need not know which slot is theirs.
std::shared_ptr<soap::TClienteSoap> TMDServiciosWeb::ClienteSEUR(const QString& Cfg, const QString& Operacion)
{
    auto cliente = ClienteSoapTransportista(Cfg, QStringLiteral("SEUR"), Operacion);
    // The services' namespaces are SEUR's to give: one setting per slot.
    for (const char* slot : {"SerSEUR.recogida", "SerSEURPrint.impresion", "SerSEURPrint.modelo", "SerSEUR2.catalogo"}) {
        const QString ns = Valor(Cfg, QString::fromLatin1(slot));
        // A setting left empty is not inserted, so the client keeps whatever it had for that slot
        // and does not get an empty namespace.
        if (!ns.isEmpty())
            cliente->EspaciosNombres.insert(QString::fromLatin1(slot), ns);
    }
    return cliente;
}

// Books the pick-up if the settings ask for it, then asks for the label, which registers the
// shipment, and records both under one number. The pick-up comes first because its number, when
// there is one, becomes the identifier kept by the note.
QString TMDServiciosWeb::GenerarExpedicionSEUR(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    try {
        const QString usuario = Valor(Cfg, QStringLiteral("Usuario"));
        const QString clave = Valor(Cfg, QStringLiteral("ClaveAcceso"));
        const QString numero = QString::number(NumeroAlbaran);
        // An empty recogida means that no pick-up was booked, and the error handling and the
        // choice of identifier below depend on that. LeerRecogidaSEUR fills in both texts.
        QString recogida, lineas;
        if (Valor(Cfg, QStringLiteral("TipoRecogida")) == QLatin1String("Puntual")) {
            const QString documento = ObtenerDatosEnvioSEUR(Etiqueta, usuario, NumeroAlbaran, clave);
            // The builder may return an error text in place of the document, and it must not be
            // sent to SEUR as a pick-up.
            if (documento.startsWith(QLatin1String("Error:")))
                return documento;
            const QString url = Valor(Cfg, QStringLiteral("URLRecogida"));
            QString respuesta;
            auto cliente = ClienteSEUR(Cfg, QStringLiteral("GenerarExpedicion_") + numero);
            Intercambiar(QStringLiteral("Reservando la recogida en SEUR..."), [&] {
                respuesta = SerSEUR::GetWSCrearRecogidaPortType(false, url, cliente).crearRecogida(documento);
            });
            // The error is returned directly, as neither the pick-up nor the shipment has been
            // recorded at this point.
            const QString error = LeerRecogidaSEUR(respuesta, recogida, lineas);
            if (!error.isEmpty())
                return error;
        }
        TMDServiciosWeb_DatosExpedicion d;
        DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        const QString envio = ObtenerDatosEtiquetaSEUR(Etiqueta, NumeroAlbaran, d);
        bool ok = false;
        // The label service takes this code as an integer. Spaces around it are accepted, but an
        // empty text or one such as "12a" leaves ok false and the label service is not called.
        const int ccc = ValorClave(QStringLiteral("CCCServicio"), Etiqueta).trimmed().toInt(&ok);
        // The catch below reads the message as UTF-8, so the accents in this literal rely on the
        // source being compiled with that encoding.
        if (!ok)
            throw std::runtime_error("El código CCCServicio de la etiqueta no es un número entero.");
        const QString invoker = ValorClave(QStringLiteral("Invoker"), Etiqueta);
        const QString tipo = ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta);
        const bool pdf = tipo == QLatin1String("PDF");
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        auto cliente = ClienteSEUR(Cfg, QStringLiteral("GenerarEtiqueta_") + numero);
        // The three results are declared outside the lambda because both kinds of label fill them
        // in and the checks after the exchange are common.
        std::optional<std::vector<QString>> ecb;
        QString mensaje;
        QByteArray contenido;
        Intercambiar(QStringLiteral("Obteniendo la etiqueta de SEUR..."), [&] {
            auto ifc = SerSEURPrint::GetImprimirECBWebServicePortType(false, url, cliente);
            if (pdf) {
                // The PDF comes as Base64 in its own field and is decoded to bytes; a missing
                // field gives an empty content.
                const auto r = ifc.impresionIntegracionPDFConECBWS(usuario, clave, envio, QStringLiteral("aa.xml"),
                                                                   d.Emisor_CIF, ccc, -1, invoker);
                ecb = r.ECB;
                mensaje = r.mensaje.value_or(QString());
                contenido = QByteArray::fromBase64(r.PDF.value_or(QString()).toLatin1());
            } else {
                // For other types the service also needs the printer and label models from the
                // label text. The label comes back as printer text in "traza" and is turned into
                // Windows-1252 bytes.
                const auto r = ifc.impresionIntegracionConECBWS(usuario, clave, tipo,
                                                                ValorClave(QStringLiteral("ModeloImpresora"), Etiqueta),
                                                                ValorClave(QStringLiteral("ModeloEtiqueta"), Etiqueta),
                                                                envio, QStringLiteral("aa.xml"), d.Emisor_CIF, ccc, -1,
                                                                invoker);
                ecb = r.ECB;
                mensaje = r.mensaje.value_or(QString());
                contenido = CodificarWindows1252(r.traza.value_or(QString()));
            }
        });
        // A pick-up booked before stays at SEUR: the note records it so that it can be cancelled.
        auto fallo = [&](const QString& e) {
            if (recogida.isEmpty())
                return e;
            MarcarRegistrada(NumeroAlbaran, recogida, lineas);
            return ErrorTrasRegistro(e, recogida);
        };
        // The service reports a refusal within the message text, so the word is looked for in
        // capitals or not. This comes before the check of the codes so that SEUR's own explanation
        // is the one shown.
        if (mensaje.toUpper().contains(QLatin1String("ERROR")))
            return fallo(seur::kError + mensaje);
        // The order of the conditions matters: the list must exist and hold something before its
        // first text can be read.
        if (!ecb || ecb->empty() || ecb->front().isEmpty())
            return fallo(QStringLiteral("Error: SEUR no ha devuelto código de expedición."));
        // The pick-up number wins because EliminarExpedicionSEUR cancels a pick-up and needs that
        // number. The shipment code is not lost, as it is added to the recorded lines just below.
        const QString idEnvio = recogida.isEmpty() ? ecb->front() : recogida;
        lineas += ecb->front() + seur::kCRLF;
        // Recorded before the label is saved and printed, so a failure there finds the shipment
        // already in the note. The label file is named after the same identifier.
        MarcarRegistrada(NumeroAlbaran, idEnvio, lineas);
        const QString error = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, contenido, QStringLiteral("Etiqueta-") + idEnvio,
                                                       pdf ? QStringLiteral(".PDF") : QStringLiteral(".TXT"),
                                                       pdf ? QStringLiteral("PDF") : QStringLiteral("TXT"),
                                                       QStringLiteral("EtiquetaSEUR"), impresora);
        // The label failed but the shipment stands, so the error goes back with the identifier
        // under which it was recorded.
        if (!error.isEmpty())
            return ErrorTrasRegistro(seur::kError + error, idEnvio);
        return {};
    } catch (const std::exception& e) {
        return seur::kError + QString::fromUtf8(e.what());
    }
}

// Cancels through the pick-up service and its URL, not through the label service, so IdEnvio is
// handed over as the number of a pick-up. The note is cleared only after SEUR confirms.
QString TMDServiciosWeb::EliminarExpedicionSEUR(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    try {
        const QString url = Valor(Cfg, QStringLiteral("URLRecogida"));
        // The access text of the cancellation is a setting, a secret of the carrier like its password.
        QString acceso = Valor(Cfg, QStringLiteral("ClaveAnulacionRecogida"));
        if (acceso.isEmpty())
            acceso = QStringLiteral("pevrisKado");
        QString respuesta;
        auto cliente = ClienteSEUR(Cfg, QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran));
        Intercambiar(QStringLiteral("Anulando la recogida en SEUR..."), [&] {
            respuesta = SerSEUR::GetWSCrearRecogidaPortType(false, url, cliente).anularRecogida({}, IdEnvio, acceso, acceso);
        });
        // Success is recognised by this phrase of the answer, accent and small letters included.
        // An empty or differently worded answer counts as a refusal and leaves the data of the
        // note in place.
        if (!respuesta.contains(QStringLiteral("anulada con éxito")))
            return seur::kError + respuesta + seur::kCRLF;
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, true);
        return {};
    } catch (const std::exception& e) {
        return seur::kError + QString::fromUtf8(e.what());
    }
}

// Asks for the catalogue with the account's user and password and returns it as lines of text.
// Errors come back through the same result with the "Error: " prefix, so the caller has to look at
// the start of the text.
QString TMDServiciosWeb::ObtenerServiciosSEUR(const QString& Cfg)
{
    try {
        const QString url = Valor(Cfg, QStringLiteral("URLConsultas"));
        // Filled in by the lambda and turned into text after the exchange, still within the try,
        // so an exception while reading the rows also comes back as an error text.
        soap::TVariante filas;
        auto cliente = ClienteSEUR(Cfg, QStringLiteral("ConsultaTipoServicio"));
        Intercambiar(QStringLiteral("Consultando los tipos de servicio de SEUR..."), [&] {
            filas = SerSEUR2::GetWSServiciosWebPublicosPortType(false, url, cliente)
                        .infoServicio({}, {}, Valor(Cfg, QStringLiteral("Usuario")),
                                      Valor(Cfg, QStringLiteral("ClaveAcceso")));
        });
        return LineasServiciosSEUR(filas);
    } catch (const std::exception& e) {
        return seur::kError + QString::fromUtf8(e.what());
    }
}
