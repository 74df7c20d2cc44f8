// SENDING: the shipment travels as an XML file inside one text; the answer is a plain text the
// shipment number is cut from; the label comes as ZPL commands or as the address of a PDF.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/TextoArchivo.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/EscritorXmlTexto.h"
#include "webservices/soap/SerSENDING.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace sending
{
// Prefix of the failure texts. GenerarExpedicionSENDING also looks for its first six characters to
// tell an error from a document.
const QString kError = QStringLiteral("Error: ");
const QString kEspacio = QStringLiteral("SerSENDING.servicio");
const int kLecturaPDF = 10000;

// A whole number of kilos, halves to the even neighbour (2.5 is 2, 3.5 is 4).
QString Kilos(double Peso)
{
    // The even rule comes from the default rounding mode that nearbyint follows; std::round would
    // turn 2.5 into 3. The cast leaves digits alone, without decimals or exponent. Weights up to
    // and including half a kilo give "0".
    return QString::number(static_cast<qint64>(std::nearbyint(Peso)));
}
} // namespace sending

// Returns either the finished document or an error text, both through the same result, so the
// caller must look at the start of the text before sending it.
QString TMDServiciosWeb::ObtenerDatosEnvioSENDING(const QString& Etiqueta, const QString& Usuario, int NumeroAlbaran)
{
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    const QString bultos = e("NumeroBultos");
    // The label text may set the number of packages itself, and then the count of the note is not
    // looked at. Without that key, a note with no packages stops here.
    if (bultos.isEmpty() && d.Bultos == 0)
        return kSinBultos;
    const QString peso = e("Peso");
    QString portes = e("TipoPortes");
    // A configured charge type is sent as it is. Otherwise "Debidos" gives "D" and other values
    // give "P"; NACEX uses "O" for this second case, so the defaults cannot be shared between
    // carriers.
    if (portes.isEmpty())
        portes = d.TipoPortes == QLatin1String("Debidos") ? QStringLiteral("D") : QStringLiteral("P");

    TEscritorXmlTexto x;
    // The two elements opened here are closed after the fields in the reverse order; the fields
    // must be written between both steps to fall inside "Expedicion".
    x.Fijo(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")).Abrir("Expediciones").Abrir("Expedicion");
    // Some texts are cut to a length and others go whole. A configured weight is sent just as it
    // is written, while the weight of the note passes through Kilos and goes out as a whole
    // number.
    x.Elemento("Fecha", d.FechaTransporte.toString(QStringLiteral("dd/MM/yyyy")))
        .Elemento("ClienteRemitente", Usuario)
        .Elemento("NombreRemitente", d.Emisor_Nombre.left(60))
        .Elemento("DireccionRemitente", d.Emisor_Direccion.left(60))
        .Elemento("CodigoPostalRemitente", d.Emisor_CodigoPostal.left(9))
        .Elemento("PoblacionRemitente", d.Emisor_Poblacion.left(60))
        .Elemento("NifRemitente", d.Emisor_CIF.left(16))
        .Elemento("TelefonoContactoRemitente", d.Emisor_Telefono)
        .Elemento("NombreDestinatario", d.Destinatario_Nombre)
        .Elemento("DireccionDestinatario", d.Destinatario_Direccion)
        .Elemento("CodigoPostalDestinatario", d.Destinatario_CodigoPostal.left(9))
        .Elemento("PoblacionDestinatario", d.Destinatario_Poblacion)
        .Elemento("PersonaContactoDestinatario", d.Destinatario_PersonaContacto)
        .Elemento("TelefonoContactoDestinatario", d.Destinatario_Telefono)
        .Elemento("ProductoServicio", e("TipoServicio"))
        .Elemento("Bultos", bultos.isEmpty() ? QString::number(d.Bultos) : bultos)
        .Elemento("Kilos", peso.isEmpty() ? sending::Kilos(d.Peso) : peso)
        .Elemento("ReferenciaCliente", QString::number(NumeroAlbaran))
        .Elemento("TipoPortes", portes);
    x.Cerrar("Expedicion").Cerrar("Expediciones");
    // The document travels inside another XML message as the value of one argument, so it is
    // wrapped in CDATA to be carried as text and not as elements of that message.
    return TEscritorXmlTexto::EnCDATA(x.Texto());
}

// Builds the document, books it, records the number and then takes one of two ways to the label.
// Both ways end in GuardarEImprimirEtiqueta and share the check of its result.
QString TMDServiciosWeb::GenerarExpedicionSENDING(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    // Empty means that nothing is booked yet; the catch hands it to ErrorDeAlta in either state.
    QString numero;
    try {
        const QString usuario = Valor(Cfg, QStringLiteral("Usuario"));
        const QString clave = Valor(Cfg, QStringLiteral("ClaveAcceso"));
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        const QString fichero = ObtenerDatosEnvioSENDING(Etiqueta, usuario, NumeroAlbaran);
        // An error text from the builder is returned before a client is created, so it is not sent
        // to SENDING as if it were a shipment.
        if (fichero.startsWith(QLatin1String("Error:")))
            return fichero;
        const QString albaran = QString::number(NumeroAlbaran);
        QString respuesta;
        {
            auto cliente = ClienteConEspacio(Cfg, QStringLiteral("SENDING"), QStringLiteral("GenerarExpedicion_") + albaran,
                                             sending::kEspacio);
            Intercambiar(QStringLiteral("Registrando la expedición en SENDING..."), [&] {
                respuesta = SerSENDING::GetWS_clientes(false, url, cliente)
                                .entrada_expediciones(usuario, fichero, QStringLiteral("xml"), clave);
            });
        }
        // The answer is one text; LeerAltaSENDING puts the shipment number in numero and returns
        // the refusal, empty when the booking was accepted. The number is recorded only past this
        // point.
        if (QString rechazo = LeerAltaSENDING(respuesta, numero); !rechazo.isEmpty()) {
            numero.clear();
            return rechazo;
        }
        // Booked: recorded now, so that a failed label cannot leave a shipment the note does not know of.
        MarcarRegistrada(NumeroAlbaran, numero);

        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        const QString nombre = QStringLiteral("Etiqueta-") + numero;
        QString fallo;
        // One client serves both kinds of label, as only one of the two branches below runs.
        auto cliente = ClienteConEspacio(Cfg, QStringLiteral("SENDING"), QStringLiteral("GenerarEtiqueta_") + albaran,
                                         sending::kEspacio);
        // "ZPL" must match exactly; other values, an empty one included, ask for the PDF.
        if (ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta) == QLatin1String("ZPL")) {
            QString zpl;
            Intercambiar(QStringLiteral("Obteniendo la etiqueta de SENDING..."), [&] {
                zpl = SerSENDING::GetWS_clientes(false, url, cliente).etiquetarExpedicionZPL(usuario, numero);
            });
            // As lines, each ended by CR LF; a final line break ends the last line, it adds none.
            static const QRegularExpression saltos(QStringLiteral("\r\n|\n|\r"));
            // The pattern tries CR LF before the single marks, so the pair counts as one break and
            // not two. "A", CR LF, "B", LF splits into "A", "B" and an empty text.
            QStringList lineas = zpl.split(saltos);
            // Drops just one empty text at the end, the one left by the final break, so blank
            // lines before it are kept. An empty answer splits into one empty text and ends with
            // no lines at all.
            if (!lineas.isEmpty() && lineas.back().isEmpty())
                lineas.removeLast();
            QString texto;
            for (const QString& linea : lineas)
                texto += linea + QStringLiteral("\r\n");
            // Saved as a text file in Windows-1252, like the text labels of the other carriers.
            fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, CodificarWindows1252(texto), nombre,
                                             QStringLiteral(".TXT"), QStringLiteral("TXT"),
                                             QStringLiteral("EtiquetaSENDING"), impresora);
        } else {
            QByteArray pdf;
            Intercambiar(QStringLiteral("Obteniendo la etiqueta de SENDING..."), [&] {
                // The service gives the address of the PDF, not its content. The download runs in
                // the same exchange, so an exception in either step reaches the same catch, with
                // the shipment already recorded.
                const QString direccion = SerSENDING::GetWS_clientes(false, url, cliente)
                                              .etiquetarExpedicionPDF(usuario, numero, usuario, clave);
                pdf = DescargarEtiqueta(direccion, sending::kLecturaPDF);
            });
            fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, pdf, nombre, QStringLiteral(".PDF"),
                                             QStringLiteral("PDF"), QStringLiteral("EtiquetaSENDING"), impresora);
        }
        // A label that could not be saved or printed does not undo the booking: the error is
        // returned along with the shipment number.
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(sending::kError + fallo, numero);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, numero);
    }
}

QString TMDServiciosWeb::EliminarExpedicionSENDING(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    auto cliente = ClienteConEspacio(Cfg, QStringLiteral("SENDING"),
                                     QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran),
                                     sending::kEspacio);
    // The lambda tells AnularEnTransportista the outcome: an empty text when SENDING accepted, an
    // error text otherwise. The settings for the call are read when the lambda runs.
    return AnularEnTransportista(QStringLiteral("SENDING"), NumeroAlbaran, IdEnvio, [&] {
        const QString r = SerSENDING::GetWS_clientes(false, Valor(Cfg, QStringLiteral("URL")), cliente)
                              .cancelarExpedicion(Valor(Cfg, QStringLiteral("Usuario")), IdEnvio,
                                                  Valor(Cfg, QStringLiteral("ClaveAcceso")));
        // Accepted means that "OK" appears somewhere in the answer, in capitals. The prefix keeps
        // the other result from being empty, so even an answer without text counts as a refusal.
        return r.contains(QLatin1String("OK")) ? QString() : sending::kError + r;
    });
}
