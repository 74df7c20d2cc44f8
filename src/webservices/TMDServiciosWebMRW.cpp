// MRW: the shipment booked with TransmEnvio, its label fetched with GetEtiquetaEnvio (PDF or
// ZPL) and the shipment cancelled with CancelarEnvio; AuthInfo travels in every call's header.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/TextoArchivo.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/soap/SerMRW.h"


#include <stdexcept>

namespace mrw
{
// Failure texts built in the functions below start with this prefix, and an empty result means
// success, so a caller tells the two apart by whether the text is empty.
const QString kError = QStringLiteral("Error: ");

// MRW reads weights with the Spanish decimal comma the program has always sent it.
QString Peso(double Valor)
{
    // The comma is passed in explicitly, so it does not hang on the regional settings of the
    // machine.
    return TMDServiciosWeb::NumeroGeneral(Valor, QLatin1Char(','));
}

bool Correcto(const std::optional<QString>& Estado)
{
    // A missing status is read as an empty text and so counts as a refusal; success needs exactly
    // "1".
    return Estado.value_or(QString()) == QLatin1String("1");
}
} // namespace mrw

// Booking, label and cancellation all take their client from here, so a change to the credentials
// or the namespace slot reaches the three calls at once. Operacion is the name handed on to
// ClienteConEspacio; the label call passes an empty one.
std::shared_ptr<soap::TClienteSoap> TMDServiciosWeb::ClienteMRW(const QString& Cfg, const QString& Operacion)
{
    auto cliente = ClienteConEspacio(Cfg, QStringLiteral("MRW"), Operacion, QStringLiteral("SerMRW.mrw"));
    auto a = std::make_shared<SerMRW::AuthInfo>();
    a->CodigoFranquicia = Valor(Cfg, QStringLiteral("CodigoFranquicia"));
    a->CodigoAbonado = Valor(Cfg, QStringLiteral("CodigoAbonado"));
    a->CodigoDepartamento = Valor(Cfg, QStringLiteral("CodigoDepartamento"));
    a->UserName = Valor(Cfg, QStringLiteral("Usuario"));
    a->Password = Valor(Cfg, QStringLiteral("ClaveAcceso"));
    // The assignment replaces whatever headers the client had, leaving AuthInfo as the single one.
    // The list shares ownership of the object, so it outlives this function together with the
    // client.
    cliente->Cabeceras = {a};
    return cliente;
}

// Gives a list of one notice, or an empty list when the channel and the contact data do not fit
// together. Channel "1" needs an e-mail and channel "2" a telephone; a different channel gives no
// notice even when both are filled in.
std::vector<SerMRW::NotificacionRequest> TMDServiciosWeb::ObtenerNotificacionesMRW(const QString& Canal,
                                                                                   const QString& Tipo,
                                                                                   const QString& Telefono,
                                                                                   const QString& Email)
{
    SerMRW::NotificacionRequest n;
    n.CanalNotificacion = Canal;
    n.TipoNotificacion = Tipo;
    // Several e-mails may come in one text separated by ";", and the first is the one used:
    // "one;two" gives "one". Channel "1" without an e-mail falls to the next test, which returns
    // the empty list because the channel is not "2".
    if (Canal == QLatin1String("1") && !Email.isEmpty())
        n.MailSMS = Email.section(QLatin1Char(';'), 0, 0);
    else if (Canal != QLatin1String("2") || Telefono.isEmpty())
        return {};
    else
        n.MailSMS = Telefono;
    return {n};
}

// One entry for each package that BultosListaEmpaquetado returns for the note, in the same order;
// with no packages the list is empty.
std::vector<SerMRW::BultoRequest> TMDServiciosWeb::ObtenerListaBultosMRW(int NumeroAlbaran)
{
    std::vector<SerMRW::BultoRequest> r;
    const QString numero = QString::number(NumeroAlbaran);
    for (const TMDServiciosWeb_BultoEmpaquetado& b : BultosListaEmpaquetado(NumeroAlbaran)) {
        SerMRW::BultoRequest x;
        // Medidas holds the three measures in one text with "x" between them, and positions 0, 1
        // and 2 go to length, width and height in that order. Changing the order would swap the
        // sides of the package.
        x.Largo = ExtraerElemento(0, b.Medidas, QStringLiteral("x"));
        x.Ancho = ExtraerElemento(1, b.Medidas, QStringLiteral("x"));
        x.Alto = ExtraerElemento(2, b.Medidas, QStringLiteral("x"));
        // The note number and the packaging joined by a dash: note 1001 with packaging "A" gives
        // "1001-A".
        x.Referencia = numero + QLatin1Char('-') + b.Envase;
        x.Peso = mrw::Peso(b.Peso);
        r.push_back(x);
    }
    return r;
}

// Fills the booking request from two sources: the shipment data of the note (d) and the keys
// written in the label text (e). It makes no call to MRW; GenerarExpedicionMRW sends the result.
void TMDServiciosWeb::ObtenerDatosEnvioMRW(const QString& Etiqueta, int NumeroAlbaran, SerMRW::TransmEnvio& Request)
{
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };

    // The nested parts of the request are optional and emplace creates them. The references stay
    // good as long as nobody calls emplace again on the same part, which would destroy what had
    // been filled in.
    SerMRW::TransmEnvioRequest& r = Request.request.emplace();
    SerMRW::DatosDestinatarioRequest& entrega = r.DatosEntrega.emplace();
    SerMRW::DireccionRequest& direccion = entrega.Direccion.emplace();
    direccion.Via = d.Destinatario_Direccion;
    direccion.CodigoPostal = d.Destinatario_CodigoPostal;
    direccion.Poblacion = d.Destinatario_Poblacion;
    entrega.Nif = d.Destinatario_CIF;
    entrega.Nombre = d.Destinatario_Nombre;
    entrega.Telefono = d.Destinatario_Telefono;
    entrega.ALaAtencionDe = d.Destinatario_PersonaContacto;

    SerMRW::DatosServicioRequest& s = r.DatosServicio.emplace();
    s.Fecha = d.FechaTransporte.toString(QStringLiteral("dd/MM/yyyy"));
    s.Referencia = QString::number(NumeroAlbaran);
    const QString servicio = e("TipoServicio");
    s.CodigoServicio = servicio;
    // The frequency is sent for these two service codes alone; for other services the field stays
    // unset, even if the label text has a "Frecuencia" key.
    if (servicio == QLatin1String("0005") || servicio == QLatin1String("0800"))
        s.Frecuencia = e("Frecuencia");
    // The package list goes out only when the label text says exactly "SI". The total count and
    // weight below are sent in both cases and come from the note, not from this list.
    if (e("DesgloseBultos") == QLatin1String("SI"))
        s.Bultos = ObtenerListaBultosMRW(NumeroAlbaran);
    s.NumeroBultos = QString::number(d.Bultos);
    s.Peso = mrw::Peso(d.Peso);
    const QString canal = e("CanalNotificacion");
    const QString tipo = e("TipoNotificacion");
    // Both keys are needed. With one of them missing the notices stay unset, which is not the same
    // as the empty list ObtenerNotificacionesMRW may return.
    if (!canal.isEmpty() && !tipo.isEmpty())
        s.Notificaciones = ObtenerNotificacionesMRW(canal, tipo, d.Destinatario_Telefono, d.Destinatario_Email);
}

// Works in three steps: book, fetch the label, save and print it. Before the booking is accepted
// an error is returned as it is; afterwards errors go through ErrorTrasRegistro or ErrorDeAlta
// together with the shipment number.
QString TMDServiciosWeb::GenerarExpedicionMRW(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    // Declared outside the try so that the catch can pass it on: while it is empty, no shipment
    // number has been received.
    QString numero;
    try {
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        SerMRW::TransmEnvio peticion;
        ObtenerDatosEnvioMRW(Etiqueta, NumeroAlbaran, peticion);
        SerMRW::TransmEnvioResponse alta;
        {
            auto cliente = ClienteMRW(Cfg, QStringLiteral("GenerarExpedicion_") + QString::number(NumeroAlbaran));
            // The answer is written inside the lambda and read just after, so Intercambiar must
            // have run it to the end before returning.
            Intercambiar(QStringLiteral("Registrando la expedición en MRW..."),
                         [&] { alta = SerMRW::GetMRWEnvioSoap(false, url, cliente).TransmEnvio(peticion); });
        }
        // An answer without a result becomes an empty one, whose missing status then fails the
        // check below instead of being read as a booking.
        const SerMRW::TransmEnvioResponse2 a = alta.TransmEnvioResult.value_or(SerMRW::TransmEnvioResponse2{});
        if (!mrw::Correcto(a.Estado))
            return mrw::kError + a.Mensaje.value_or(QString());
        numero = a.NumeroEnvio.value_or(QString());
        // Booked: recorded now, so that a failed label cannot leave a shipment the note does not know of.
        MarcarRegistrada(NumeroAlbaran, numero);

        const QString tipo = ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta);
        SerMRW::GetEtiquetaEnvio pe;
        SerMRW::EtiquetaEnvioRequest& pr = pe.request.emplace();
        pr.NumeroEnvio = numero;
        if (tipo == QLatin1String("ZPL"))
            pr.TipoEtiquetaEnvio = QStringLiteral("3");
        SerMRW::GetEtiquetaEnvioResponse etiqueta;
        {
            // The label call is not logged: its answer is the whole label.
            auto cliente = ClienteMRW(Cfg, QString());
            // The two callbacks must be emptied before the call starts, since they would otherwise
            // be given the whole label.
            cliente->AlEnviar = nullptr;
            cliente->AlRecibir = nullptr;
            ReiniciarLogServicioWeb();
            Intercambiar(QStringLiteral("Obteniendo la etiqueta de MRW..."),
                         [&] { etiqueta = SerMRW::GetMRWEnvioSoap(false, url, cliente).EtiquetaEnvio(pe); });
        }
        const SerMRW::EtiquetaEnvioResponse e = etiqueta.GetEtiquetaEnvioResult.value_or(SerMRW::EtiquetaEnvioResponse{});
        // A label refused is said, never passed over: the shipment is booked and may be cancelled.
        if (!mrw::Correcto(e.Estado))
            return ErrorTrasRegistro(mrw::kError + QStringLiteral("MRW no ha devuelto la etiqueta: ") +
                                         e.Mensaje.value_or(QString()),
                                     numero);
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        const QString nombre = QStringLiteral("Etiqueta-") + numero;
        // A PDF arrives as Base64 and is decoded to bytes; label types other than "PDF" take the
        // text field, written in Windows-1252. The type is read from the same key that shaped the
        // request, so both places must change together.
        const QString fallo =
            tipo == QLatin1String("PDF")
                ? GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, QByteArray::fromBase64(e.EtiquetaFile.value_or(QString()).toLatin1()),
                                           nombre, QStringLiteral(".PDF"), QStringLiteral("PDF"),
                                           QStringLiteral("EtiquetaMRw"), impresora)
                : GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, CodificarWindows1252(e.EtiquetaFileZpl.value_or(QString())),
                                           nombre, QStringLiteral(".TXT"), QStringLiteral("TXT"),
                                           QStringLiteral("EtiquetaMRW"), impresora);
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(mrw::kError + fallo, numero);
        return {};
    } catch (const std::exception& ex) {
        // Covers exceptions from the booking as well as from the label steps; the number, empty or
        // not, tells ErrorDeAlta which side of the booking the failure was on.
        return ErrorDeAlta(ex, numero);
    }
}

QString TMDServiciosWeb::EliminarExpedicionMRW(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    SerMRW::CancelarEnvio c;
    c.request.emplace().CancelaEnvio.emplace().NumeroEnvioOriginal = IdEnvio;
    auto cliente = ClienteMRW(Cfg, QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran));
    // The lambda does the exchange and reports in the usual way, empty text for accepted and an
    // error text for refused. What follows for the note is left to AnularEnTransportista, so this
    // function does no clean-up of its own.
    return AnularEnTransportista(QStringLiteral("MRW"), NumeroAlbaran, IdEnvio, [&] {
        const SerMRW::CancelarEnvioResponse r =
            SerMRW::GetMRWEnvioSoap(false, Valor(Cfg, QStringLiteral("URL")), cliente).CancelarEnvio(c);
        const SerMRW::CancelarEnvioResponse2 a = r.CancelarEnvioResult.value_or(SerMRW::CancelarEnvioResponse2{});
        return mrw::Correcto(a.Estado) ? QString() : mrw::kError + a.Mensaje.value_or(QString());
    });
}
