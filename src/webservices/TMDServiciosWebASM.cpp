// ASM: every call takes one XML document and answers one; the shipment answer carries the
// shipment's code, barcode, references and labels (Base64), numbered from 0.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/EscritorXmlTexto.h"
#include "webservices/soap/SerASM.h"


#include <stdexcept>

namespace asm_
{
// Books and cancels ASM shipments through XML documents sent over SOAP. Booking first turns the
// label text and the delivery note's data into a request, then sends it, reads the answer, records
// the shipment and finally saves and prints its labels. Cancelling sends a short document with the
// shipment's identifier and reads the answer with the same reader. Outcomes travel as text: in
// booking, an empty string means success and anything else is the message to show.
const QString kError = QStringLiteral("Error: ");
const QString kEspacio = QStringLiteral("SerASM.servicio");

// The service code as a whole number; anything else ends the shipment before any call.
int Servicio(const QString& Texto)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 74 " gives 74, while an empty text or "74A"
    // leaves ok false and throws.
    const int n = Texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("\"%1\" no es un número entero válido como tipo de servicio de ASM.")
                                     .arg(Texto)
                                     .toStdString());
    return n;
}

// The answer's document as the call's result: exactly one element.
QByteArray Documento(const soap::TFragmentoXml& Resultado)
{
    // Throwing here keeps an empty answer from reaching LeerRespuestaASM; in a booking, the catch
    // of GenerarExpedicionASM turns it into a returned message.
    if (Resultado.EsVacio())
        throw std::runtime_error("La respuesta de ASM no es un único documento XML.");
    return Resultado.Xml();
}
} // namespace asm_

// Returns either the request document or an error message in the same string, so the caller must
// check the start of the text before sending it. A bad service code throws instead.
QString TMDServiciosWeb::ObtenerDatosEnvioASM(const QString& Etiqueta, const QString& Usuario, int NumeroAlbaran,
                                              const QString& EspacioServicio)
{
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    const QString bultos = e("NumeroBultos");
    // The label's own package count wins over the note's; the call stops only when the label gives
    // none and the note has 0. With an empty label value and 3 on the note, 3 is sent.
    if (bultos.isEmpty() && d.Bultos == 0)
        return kSinBultos;
    const QString servicio = e("TipoServicio");
    // Parsed before any XML is written, and used only to compare below; the document carries the
    // text as it was entered.
    const int codigoServicio = asm_::Servicio(servicio);
    const QString peso = e("Peso");
    const QString tipoEtiqueta = e("TipoEtiqueta");

    TEscritorXmlTexto x;
    x.Abrir("Servicios", {{"uidcliente", Usuario}, {"xmlns", EspacioServicio}}).Abrir("Envio", {{"codbarras", QString()}});
    x.Elemento("Fecha", d.FechaTransporte.toString(QStringLiteral("dd/MM/yyyy")))
        .Elemento("Servicio", servicio)
        .Elemento("Horario", e("TipoEnvio"))
        .Elemento("Bultos", bultos.isEmpty() ? QString::number(d.Bultos) : bultos)
        // ASM reads the weight with the Spanish decimal comma the program has always sent.
        .Elemento("Peso", peso.isEmpty() ? NumeroGeneral(d.Peso, QLatin1Char(',')) : peso);
    // The sender's town is closed by hand inside Fijo, with a space before the closing tag, so
    // adding a Cerrar for it would close it twice. Fijo takes ready markup, which is why the town
    // is escaped first.
    x.Abrir("Remite")
        .Elemento("Nombre", d.Emisor_Nombre)
        .Elemento("Direccion", d.Emisor_Direccion)
        .Abrir("Poblacion")
        .Fijo(TEscritorXmlTexto::EscaparTexto(d.Emisor_Poblacion) + QStringLiteral(" </Poblacion>"))
        .Fijo(QStringLiteral("<Pais>34</Pais>"))
        .Elemento("CP", d.Emisor_CodigoPostal)
        .Elemento("Telefono", d.Emisor_Telefono)
        .Cerrar("Remite");
    x.Abrir("Destinatario")
        .Elemento("Nombre", d.Destinatario_Nombre)
        .Elemento("Direccion", d.Destinatario_Direccion)
        .Elemento("Poblacion", d.Destinatario_Poblacion)
        .Elemento("Pais", d.Destinatario_CodigoPais)
        .Elemento("CP", d.Destinatario_CodigoPostal)
        .Elemento("Telefono", d.Destinatario_Telefono);
    // Only these two services add the mobile and e-mail fields; the mobile repeats the recipient's
    // telephone number.
    if (codigoServicio == 74 || codigoServicio == 76)
        x.Elemento("Movil", d.Destinatario_Telefono).Elemento("Email", d.Destinatario_Email);
    x.Cerrar("Destinatario");
    x.Abrir("Referencias").Abrir("Referencia", {{"tipo", QStringLiteral("C")}}).Fijo(QString::number(NumeroAlbaran));
    x.Cerrar("Referencia").Cerrar("Referencias");
    // The PDF default must match the one GenerarExpedicionASM applies when it picks the extension
    // for the returned labels.
    x.Abrir("DevuelveAdicionales")
        .Abrir("Etiqueta", {{"tipo", tipoEtiqueta.isEmpty() ? QStringLiteral("PDF") : tipoEtiqueta}})
        .Cerrar("Etiqueta")
        .Cerrar("DevuelveAdicionales");
    x.Cerrar("Envio").Cerrar("Servicios");
    return x.Texto();
}

QString TMDServiciosWeb::GenerarExpedicionASM(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    // Declared outside the try so that the catch can tell the stages apart: it stays empty until
    // ASM has accepted the shipment.
    QString codigo;
    try {
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        const QString albaran = QString::number(NumeroAlbaran);
        // The client comes before the document because it supplies the namespace written into the
        // request.
        auto cliente = ClienteConEspacio(Cfg, QStringLiteral("ASM"), QStringLiteral("GenerarExpedicion_") + albaran,
                                         asm_::kEspacio);
        const QString documento =
            ObtenerDatosEnvioASM(Etiqueta, Valor(Cfg, QStringLiteral("Usuario")), NumeroAlbaran,
                                 cliente->Espacio(asm_::kEspacio));
        if (documento.startsWith(QLatin1String("Error:")))
            return documento;
        soap::TFragmentoXml respuesta;
        Intercambiar(QStringLiteral("Registrando la expedición en ASM..."), [&] {
            respuesta = SerASM::Getb2bSoap(false, url, cliente).GrabaServicios(soap::TFragmentoXml::DeTexto(documento.toUtf8()));
        });
        TMDServiciosWeb_RespuestaASM r;
        // A refusal leaves here before anything is recorded, with codigo still empty.
        if (QString rechazo = LeerRespuestaASM(asm_::Documento(respuesta), r); !rechazo.isEmpty())
            return rechazo;
        // Identifiers joined by commas in fixed order: "U1,B2", or "U1,B2,R3" when ASM also
        // returns a ReferenciaN.
        QString idEtiquetas = r.Uid + QLatin1Char(',') + r.CodBarras;
        if (!r.ReferenciaN.isEmpty())
            idEtiquetas += QLatin1Char(',') + r.ReferenciaN;
        // Set before the recording step, so an exception from there on still reports the code of
        // the booked shipment.
        codigo = r.CodExp;
        // Booked: recorded now, so that a failed label cannot leave a shipment the note does not know of.
        MarcarRegistrada(NumeroAlbaran, codigo, idEtiquetas);

        const QString tipo = ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta);
        const bool pdf = tipo.isEmpty() || tipo == QLatin1String("PDF");
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        QString fallo;
        // Stops at the first label that fails. The index keeps names apart: for code 123 the first
        // two are "0Etiqueta-123" and "1Etiqueta-123".
        for (size_t i = 0; fallo.isEmpty() && i < r.Etiquetas.size(); ++i)
            fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, r.Etiquetas[i],
                                             QString::number(i) + QStringLiteral("Etiqueta-") + codigo,
                                             pdf ? QStringLiteral(".PDF") : QStringLiteral(".TXT"),
                                             pdf ? QStringLiteral("PDF") : QStringLiteral("TXT"),
                                             QStringLiteral("EtiquetaASM") + QString::number(i), impresora);
        // The shipment is already booked and recorded by now, so the message goes out together
        // with its code rather than as a plain failure.
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(asm_::kError + fallo, codigo);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, codigo);
    }
}

QString TMDServiciosWeb::EliminarExpedicionASM(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    TEscritorXmlTexto x;
    x.Abrir("Servicios", {{"uidcliente", Valor(Cfg, QStringLiteral("Usuario"))}})
        .Vacio("Envio", {{"codigo", IdEnvio}})
        .Cerrar("Servicios");
    auto cliente = ClienteConEspacio(Cfg, QStringLiteral("ASM"),
                                     QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran),
                                     asm_::kEspacio);
    // The lambda returns the refusal text, empty if there is none, and the other fields read into
    // r are dropped. It captures x and cliente by reference, so it must run before this method
    // returns.
    return AnularEnTransportista(QStringLiteral("ASM"), NumeroAlbaran, IdEnvio, [&] {
        const soap::TFragmentoXml respuesta = SerASM::Getb2bSoap(false, Valor(Cfg, QStringLiteral("URL")), cliente)
                                                  .Anula(soap::TFragmentoXml::DeTexto(x.Texto().toUtf8()));
        TMDServiciosWeb_RespuestaASM r;
        return LeerRespuestaASM(asm_::Documento(respuesta), r);
    });
}
