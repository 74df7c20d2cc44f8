// DHL Express: shipments with paperless trade, export declaration and buyer; cancellation of
// courier pick-ups; the rate query that lists the services offered for a note.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/soap/ClienteSoap.h"
#include "sales/engine/TMDFacturacion.h"
#include "webservices/soap/SWEBSecurityToken.h"
#include "webservices/soap/SerDHLExpressRateBook.h"

#include <QTimeZone>

#include <stdexcept>

namespace dhl = SerDHLExpressRateBook;

namespace dhlexpress
{
// Failures go back to the user as text with this prefix. In booking and cancelling, an empty text
// is the sign of success.
const QString kError = QStringLiteral("Error: ");
const QString kSinNotificacion = QStringLiteral("Error: La respuesta de DHL Express no trae notificación.");

// An xsd:decimal from a configured or stored text: "," taken as the decimal mark, blanks
// dropped; nothing is 0.
soap::TDecimal Decimal(QString Texto)
{
    // Only the ends are trimmed and each comma becomes a point: " 12,5 " gives 12.5 and an empty
    // text gives 0. This lets sizes left out of the settings reach DHL as 0.
    Texto = Texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    return soap::TDecimal::DeTexto(Texto.isEmpty() ? QStringLiteral("0") : Texto);
}

soap::TDecimal Decimal(double Valor)
{
    return soap::TDecimal::DeTexto(QString::number(Valor, 'g', 15));
}

// StreetLines gets the first 35 characters, StreetLines2 characters 36 to 40 when longer.
template <class D> void Direccion(D& Destino, const QString& Texto)
{
    // A text of 38 characters is split into 35 and 3, and one of 50 into 35 and 5, with the last
    // 10 not sent. With 35 or fewer, StreetLines2 stays unset, not empty.
    Destino.StreetLines = Texto.left(35);
    if (Texto.size() > 35)
        Destino.StreetLines2 = Texto.mid(35, 5);
}

// The overloads let the same code read notifications whose code is a decimal or a text. A code
// that is absent gives an empty text, which differs from "0" and so counts as a refusal.
QString Codigo(const std::optional<soap::TDecimal>& c)
{
    return c ? c->Texto() : QString();
}

QString Codigo(const std::optional<QString>& c)
{
    return c.value_or(QString());
}

// One line per notification: "Error: " + code + " " + message + CR LF.
template <class N> QString LineasAviso(const std::vector<N>& Avisos)
{
    // Lists all the notifications, although the callers decide between success and refusal by the
    // code of the first one alone.
    QString r;
    for (const N& n : Avisos)
        r += kError + Codigo(n.code) + QLatin1Char(' ') + n.Message_ + QStringLiteral("\r\n");
    return r;
}

// The label settings' value of a key, or of its second key when the first is empty.
QString Clave(const QString& Etiqueta, const char* Primera, const char* Segunda)
{
    // Lets the settings use either the short key or the one spelled like the path in the request;
    // the short one wins when both have a value.
    const QString v = ValorClave(QString::fromLatin1(Primera), Etiqueta);
    return v.isEmpty() ? ValorClave(QString::fromLatin1(Segunda), Etiqueta) : v;
}

// The booking, the choice of identifier and the cancellation all depend on this answer, so they
// must read the same settings. The match is exact, and any other value, or none, means a regular
// pick-up.
bool PideRecogida(const QString& Etiqueta)
{
    return Clave(Etiqueta, "TipoEnvio", "ShipmentInfo.DropOffType") == QLatin1String("REQUEST_COURIER");
}

// Anything but exactly "SU" counts as SI, including a setting that is not there.
bool EnUnidadesSU(const QString& Etiqueta)
{
    return Clave(Etiqueta, "UnidadMedida", "ShipmentInfo.UnitOfMeasurement") == QLatin1String("SU");
}

QString Cuenta(const QString& Etiqueta)
{
    return Clave(Etiqueta, "CodigoCliente", "ShipmentInfo.Account");
}
} // namespace dhlexpress

namespace dx = dhlexpress;

// Writes three decimals and drops the zero before the point: 12 gives "12.000", 0.5 gives ".500"
// and -0.25 gives "-.250". A value such as 10.5 keeps its zero, because the test is on the start
// of the text.
QString TMDServiciosWeb::ImporteDHLExpress(double Valor)
{
    QString t = QString::number(Valor, 'f', 3);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

// Takes the day from one value and the time of day from the other, and reads them as local time in
// the zone, Europe/Madrid when none is configured. Half past ten there ends in
// "T10:30:00GMT+01:00" in winter and in "+02:00" in summer.
QString TMDServiciosWeb::MarcaTiempoDHLExpress(const QDateTime& Fecha, const QDateTime& Hora, const QString& Zona)
{
    const QDateTime local(Fecha.date(), Hora.time(), QTimeZone(Zona.isEmpty() ? QByteArray("Europe/Madrid") : Zona.toUtf8()));
    const int segundos = local.isValid() ? local.offsetFromUtc() : 3600;
    // The sign is taken off before dividing and written separately, so that hours and minutes do
    // not each carry one: -12600 seconds are 210 minutes, written "-03:30".
    const int minutos = std::abs(segundos) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("GMT") +
           (segundos < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// Chooses between one package described by the label settings and the packages of the note's
// packing list. Booking and rate query both call it, so the services offered are worked out for
// the same packages that are later booked.
std::vector<TMDServiciosWeb_BultoDHLExpress> TMDServiciosWeb::BultosDHLExpress(const QString& Etiqueta, int NumeroAlbaran,
                                                                               double Peso)
{
    std::vector<TMDServiciosWeb_BultoDHLExpress> bultos;
    const QString largo = ValorClave(QStringLiteral("Packages.RequestedPackages.Dimensions.Length"), Etiqueta);
    const QString numero = QString::number(NumeroAlbaran);
    // The length alone decides. Once it is set, the packing list is not read, and a width or
    // height left empty becomes 0 when the request is filled.
    if (!largo.isEmpty()) {
        // A configured weight goes before the note's own, which is used only when both keys are
        // empty.
        const QString peso = dx::Clave(Etiqueta, "Peso", "Packages.RequestedPackages.Weight");
        // The note's weight with "." whatever the regional settings: an xsd:decimal.
        bultos.push_back({peso.isEmpty() ? QString::number(Peso, 'g', 15) : peso, largo,
                          ValorClave(QStringLiteral("Packages.RequestedPackages.Dimensions.Width"), Etiqueta),
                          ValorClave(QStringLiteral("Packages.RequestedPackages.Dimensions.Height"), Etiqueta),
                          numero + QStringLiteral("-1")});
        return bultos;
    }
    // Measures such as "40x30x20" are cut at the "x" into length, width and height. The reference
    // joins the note number and the container, and an empty packing list gives no packages.
    for (const TMDServiciosWeb_BultoEmpaquetado& b : BultosListaEmpaquetado(NumeroAlbaran))
        bultos.push_back({QString::number(b.Peso, 'g', 15), ExtraerElemento(0, b.Medidas, QStringLiteral("x")),
                          ExtraerElemento(1, b.Medidas, QStringLiteral("x")),
                          ExtraerElemento(2, b.Medidas, QStringLiteral("x")), numero + QLatin1Char('-') + b.Envase});
    return bultos;
}

namespace dhlexpress
{
// A template because each request part has its own contact type. Names are cut to 45 and 35
// characters; the telephone goes in as given, so a caller that needs a limit cuts it first.
template <class C> void Contacto(C& c, const QString& Persona, const QString& Empresa, const QString& Telefono)
{
    c.PersonName = Persona.left(45);
    c.CompanyName = Empresa.left(35);
    c.PhoneNumber = Telefono;
}

// The buyer: the principal customer of the purchasing central the customer belongs to.
std::optional<dhl::docTypeRef_ContactInfoType1> Comprador(TSqlConnection& c, int Cliente)
{
    // The lowest central first: one customer may belong to several.
    const TSqlResult p = c.Execute(QStringLiteral("SELECT CENTRAL.CodigoClientePrincipal FROM LCENTRAL LEFT OUTER JOIN "
                                                  "CENTRAL ON LCENTRAL.Codigo = CENTRAL.Codigo WHERE "
                                                  "LCENTRAL.CodigoCliente = ? ORDER BY LCENTRAL.Codigo"),
                                   {Cliente});
    if (!p.ok)
        throw std::runtime_error(p.error.toStdString());
    // No row means the customer belongs to no central. A null comes from the outer join when the
    // central is not found, or from a central without a principal customer. Neither is an error:
    // the shipment simply has no buyer.
    if (p.rows.isEmpty() || p.rows.front().value(0).isNull())
        return std::nullopt;
    const TSqlResult r = c.Execute(QStringLiteral("SELECT Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, CIF, "
                                                  "PersonaContacto, Telefono, DirecCorreoElectronico, CodigoPais "
                                                  "FROM CLIENTE WHERE Codigo = ?"),
                                   {p.rows.front().value(0)});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    if (r.rows.isEmpty())
        return std::nullopt;
    const auto& f = r.rows.front();
    // Reads a column by its position in the SELECT above, from 0 for Nombre to 9 for CodigoPais,
    // so a change to that list must be carried over to the calls below.
    auto t = [&](int i) { return f.value(i).isNull() ? QString() : f.value(i).toString().trimmed(); };
    QString iso;
    // The country is not essential: with no code, a failed lookup or an unknown code, iso stays
    // empty and the buyer is still returned, whereas a failure of the two earlier queries throws.
    if (!t(9).isEmpty()) {
        const TSqlResult pais = c.Execute(QStringLiteral("SELECT CodigoPaisISO FROM PAIS WHERE Codigo = ?"), {t(9)});
        if (pais.ok && !pais.rows.isEmpty())
            iso = pais.rows.front().value(0).toString().trimmed();
    }
    dhl::docTypeRef_ContactInfoType1 b;
    auto& contacto = b.Contact.emplace();
    // The company is the legal name, or the ordinary name when the legal one is blank.
    Contacto(contacto, t(6), t(1).isEmpty() ? t(0) : t(1), t(7));
    contacto.EmailAddress = t(8).left(50);
    auto& d = b.Address.emplace();
    Direccion(d, t(2));
    d.City = t(4).left(35);
    d.PostalCode = t(3);
    d.CountryCode = iso;
    b.RegistrationNumbers = std::vector<dhl::docTypeRef_RegistrationNumber>{{t(5), QStringLiteral("VAT"), iso}};
    return b;
}

} // namespace dhlexpress

// Fills the request in place from the note, the label settings and the carrier settings.
// RequestedShipment, ShipmentInfo and LabelType are set on every path that returns, and
// GenerarExpedicionDHLExpress relies on it when it reads them without a test.
void TMDServiciosWeb::ObtenerDatosEnvioDHLExpress(const QString& Etiqueta, int NumeroAlbaran,
                                                  SerDHLExpressRateBook::ShipmentRequest& Request,
                                                  double ImporteAlbaran, const QString& Cfg)
{
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    // This reference and the ones like it below point into Request itself. Calling emplace again
    // on the same member would leave them dangling.
    auto& s = Request.RequestedShipment.emplace();
    auto& i = s.ShipmentInfo.emplace();
    i.DropOffType = dx::PideRecogida(Etiqueta) ? dhl::DropOffType::REQUEST_COURIER : dhl::DropOffType::REGULAR_PICKUP;
    i.ServiceType = ValorClave(QStringLiteral("TipoServicio"), Etiqueta);
    i.Account = dx::Cuenta(Etiqueta);
    TMDFacturacion* f = Enlaces.Facturacion ? Enlaces.Facturacion() : nullptr;
    // The customer's instruction holds the special services. Without the billing module the list
    // is empty, so the shipment also goes without paperless trade.
    const QString especiales =
        f ? f->GetValorInstruccionCliente(d.Destinatario_CodigoCliente, QStringLiteral("ServicioEspecialTransporte"))
          : QString();
    if (!especiales.isEmpty()) {
        auto& lista = i.SpecialServices.emplace();
        // Each piece is sent exactly as it stands between the commas: "WY,AB" gives two services.
        // No blanks are trimmed.
        for (const QString& codigo : especiales.split(QLatin1Char(','))) {
            dhl::Service servicio;
            servicio.ServiceType = codigo;
            lista.push_back(servicio);
        }
    }
    i.Currency = d.AbreviaturaMoneda;
    i.UnitOfMeasurement = dx::EnUnidadesSU(Etiqueta) ? dhl::UnitOfMeasurement::SU : dhl::UnitOfMeasurement::SI;
    const QString tipo = ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta);
    // An empty or unknown setting falls to PDF. The type asked for here later decides how the
    // returned labels are stored.
    i.LabelType = tipo == QLatin1String("ZPL")   ? dhl::LabelType::ZPL
                  : tipo == QLatin1String("EPL") ? dhl::LabelType::EPL
                  : tipo == QLatin1String("LP2") ? dhl::LabelType::LP2
                                                 : dhl::LabelType::PDF;
    // This flag governs three places that belong together: the customs invoice and image here, the
    // export declaration and the buyer further down.
    const bool sinPapel = especiales.contains(QLatin1String("WY"));
    if (sinPapel) {
        auto& o = i.LabelOptions.emplace();
        o.RequestDHLCustomsInvoice = dhl::RequestDHLCustomsInvoice::Y;
        o.DHLCustomsInvoiceType = dhl::DHLCustomsInvoiceType::COMMERCIAL_INVOICE;
        i.PaperlessTradeEnabled = true;
        i.PaperlessTradeImage = ObtenerPDFAlbaranBase64(NumeroAlbaran);
    }
    s.ShipTimestamp = MarcaTiempoDHLExpress(d.FechaTransporte, d.HoraTransporte, Valor(Cfg, QStringLiteral("ZonaHoraria")));
    s.PaymentInfo = dhl::PaymentInfo(d.Incoterms.isEmpty() ? 0 : CodigoIncoterms(d.Incoterms));

    // Decides two things at once: a Community destination goes as DOCUMENTS with no customs value,
    // any other as NON_DOCUMENTS with the note's amount, so 120.5 is declared as "120.500".
    const bool comunitario = EsDestinoComunitario(d.Destinatario_CodigoPais, d.Destinatario_CodigoPostal);
    auto& internacional = s.InternationalDetail.emplace();
    auto& mercancia = internacional.Commodities.emplace();
    mercancia.Description = d.DescripcionMercancia.left(35);
    if (!comunitario)
        mercancia.CustomsValue = soap::TDecimal::DeTexto(ImporteDHLExpress(ImporteAlbaran));
    internacional.Content = comunitario ? dhl::Content::DOCUMENTS : dhl::Content::NON_DOCUMENTS;
    if (sinPapel) {
        auto& declaracion = internacional.ExportDeclaration.emplace();
        declaracion.InvoiceDate = soap::TFecha(d.FechaAlbaran.date());
        declaracion.InvoiceNumber = QString::number(NumeroAlbaran);
        TMDServiciosWeb_ListaLineasDetalleExpedicion lineas;
        ObtenerLineasDetalleExpedicionAlbaran(NumeroAlbaran, lineas);
        for (const auto& l : lineas) {
            dhl::ExportLineItemType item;
            item.ItemNumber = soap::TDecimal::DeNumero(qint64(l.Numero));
            item.Quantity = qint64(l.Cantidad);
            // Any measure other than "PCS" is declared as the general unit UOM.
            item.QuantityUnitOfMeasurement =
                l.Medida == QLatin1String("PCS") ? dhl::QuantityUnitOfMeasurement::PCS : dhl::QuantityUnitOfMeasurement::UOM;
            item.ItemDescription = l.Descripcion;
            // The price goes through the same three-decimal form as the amounts, so 0.5 is sent as
            // ".500".
            item.UnitPrice = dx::Decimal(ImporteDHLExpress(l.Precio));
            // Net and gross weight of a line are both declared as 0; the real weights go with the
            // packages.
            item.NetWeight = item.GrossWeight = soap::TDecimal::DeTexto(QStringLiteral("0"));
            item.ManufacturingCountryCode = l.ISOCodigoPaisFabricacion;
            declaracion.ExportLineItems.push_back(item);
        }
    }

    auto& envio = s.Ship.emplace();
    auto& remitente = envio.Shipper.emplace();
    auto& cr = remitente.Contact.emplace();
    dx::Contacto(cr, d.Emisor_PersonaContacto, d.Emisor_Nombre, d.Emisor_Telefono);
    // The sender's address for mail comes from the label settings alone. When it is not set the
    // field is left out, not sent empty.
    const QString correo = ValorClave(QStringLiteral("Ship.Shipper.Contact.EmailAddress"), Etiqueta);
    if (!correo.isEmpty())
        cr.EmailAddress = correo.left(50);
    auto& dr = remitente.Address.emplace();
    dx::Direccion(dr, d.Emisor_Direccion);
    dr.City = d.Emisor_Poblacion.left(35);
    dr.PostalCode = d.Emisor_CodigoPostal;
    dr.CountryCode = QStringLiteral("ES");
    remitente.RegistrationNumbers =
        std::vector<dhl::docTypeRef_RegistrationNumber>{{d.Emisor_CIF, QStringLiteral("VAT"), QStringLiteral("ES")}};
    // Asked for only with paperless trade, which saves the queries on other shipments. With no
    // buyer found the member stays unset.
    if (sinPapel)
        envio.Buyer = dx::Comprador(Conexion(), d.Destinatario_CodigoCliente);
    auto& destinatario = envio.Recipient.emplace();
    dx::Contacto(destinatario.Contact.emplace(), d.Destinatario_PersonaContacto, d.Destinatario_Nombre,
                 d.Destinatario_Telefono.left(25));
    auto& dd = destinatario.Address.emplace();
    dx::Direccion(dd, d.Destinatario_Direccion);
    dd.City = d.Destinatario_Poblacion.left(35);
    dd.PostalCode = d.Destinatario_CodigoPostal;
    dd.CountryCode = d.Destinatario_CodigoPais;

    qint64 n = 0;
    // Packages are numbered from 1 in the order of the list. Weights and sizes arrive as text and
    // pass through Decimal, so a configured "2,5" is accepted as 2.5.
    for (const auto& b : BultosDHLExpress(Etiqueta, NumeroAlbaran, d.Peso)) {
        dhl::docTypeRef_RequestedPackagesType p;
        p.number = ++n;
        p.Weight = dx::Decimal(b.Peso);
        p.Dimensions = dhl::docTypeRef_DimensionsType{dx::Decimal(b.Largo), dx::Decimal(b.Ancho), dx::Decimal(b.Alto)};
        p.CustomerReferences = b.Referencia;
        s.Packages.push_back(p);
    }
}

std::shared_ptr<soap::TClienteSoap> TMDServiciosWeb::ClienteDHLExpress(const QString& Cfg, const QString& Operacion)
{
    auto cliente = ClienteSoapTransportista(Cfg, QStringLiteral("DHLExpress"), Operacion);
    // A fresh nonce and the current time for each call: a token sent again could be replayed.
    auto seguridad = std::make_shared<SWEBSecurity::Security>();
    // Under SOAP rules a server that cannot process this header must refuse the message instead of
    // ignoring the credentials.
    seguridad->MustUnderstand = true;
    seguridad->UsernameToken =
        SWEBSecurity::NuevoUsernameToken(Valor(Cfg, QStringLiteral("Usuario")), Valor(Cfg, QStringLiteral("ClaveAcceso")));
    seguridad->UsernameToken->Id = QStringLiteral("SmjdfqosQdmay-0");
    // Replaces the whole list of headers, so the security header is the only one sent. Each
    // operation in this code builds its own client, which is how every call gets its own token.
    cliente->Cabeceras = {seguridad};
    return cliente;
}

// Fills the request, sends it, records the note and then stores the labels. The note is recorded
// before any label is touched, so a failure with the labels cannot leave a booked shipment
// unrecorded.
QString TMDServiciosWeb::GenerarExpedicionDHLExpress(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran,
                                                     double ImporteAlbaran)
{
    QString idEnvio;
    try {
        dhl::ShipmentRequest peticion;
        ObtenerDatosEnvioDHLExpress(Etiqueta, NumeroAlbaran, peticion, ImporteAlbaran, Cfg);
        // Kept aside because it is needed again after the answer, to choose the extension and
        // format of the labels.
        const auto tipo = *peticion.RequestedShipment->ShipmentInfo->LabelType;
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        dhl::ShipmentResponse r;
        {
            auto cliente = ClienteDHLExpress(Cfg, QStringLiteral("GenerarExpedicion_") + QString::number(NumeroAlbaran));
            Intercambiar(QStringLiteral("Registrando la expedición en DHL Express..."),
                         [&] { r = dhl::GetgblExpressRateBook(false, url, cliente).createShipmentRequest(peticion); });
        }
        const bool recogida = dx::PideRecogida(Etiqueta);
        // With a courier, the identifier kept is the pick-up confirmation, because that is the
        // number EliminarExpedicionDHLExpress sends back to cancel it. Otherwise it is the
        // shipment number.
        const QString id = (recogida ? r.DispatchConfirmationNumber : r.ShipmentIdentificationNumber).value_or(QString());
        QString seguimiento;
        // Builds one line per package, such as "TrackingBulto1=" and its tracking number. With a
        // courier, the shipment number is added after them, since the identifier no longer holds
        // it.
        for (const auto& p : r.PackagesResult.value_or(std::vector<dhl::docTypeRef_PackageResultType>{}))
            seguimiento += QStringLiteral("TrackingBulto") + (p.number ? QString::number(*p.number) : QString()) +
                           QLatin1Char('=') + p.TrackingNumber + QStringLiteral("\r\n");
        if (recogida)
            seguimiento += QStringLiteral("IdentificacionEnvio=") + r.ShipmentIdentificationNumber.value_or(QString()) +
                           QStringLiteral("\r\n");
        if (r.Notification.empty()) {
            // Without a notification nothing says whether DHL booked it: an identifier it
            // carries is kept so that the shipment can be cancelled there.
            if (id.isEmpty())
                return dx::kSinNotificacion;
            MarcarRegistrada(NumeroAlbaran, id, seguimiento);
            return ErrorTrasRegistro(dx::kSinNotificacion, id);
        }
        // A refusal returns before anything is recorded, so the note can be sent again.
        if (dx::Codigo(r.Notification.front().code) != QLatin1String("0"))
            return dx::LineasAviso(r.Notification);
        // Set before the note is recorded: if MarcarRegistrada throws, the handler still passes on
        // the identifier of a shipment DHL has already booked.
        idEnvio = id;
        MarcarRegistrada(NumeroAlbaran, idEnvio, seguimiento);

        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        // ZPL, EPL and LP2 labels are printer commands and share the .TXT extension and the TXT
        // format.
        const bool pdf = tipo == dhl::LabelType::PDF;
        const auto etiquetas = r.LabelImage.value_or(std::vector<dhl::docTypeRef_LabelImageType>{});
        QString fallo;
        // Stops at the first label that fails. The index keeps the names apart, "0Etiqueta-" and
        // the identifier for the first, "1Etiqueta-" for the second. An answer with no images
        // stores nothing and still counts as success.
        for (size_t i = 0; fallo.isEmpty() && i < etiquetas.size(); ++i)
            fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, QByteArray::fromBase64(etiquetas[i].GraphicImage.toLatin1()),
                                             QString::number(i) + QStringLiteral("Etiqueta-") + idEnvio,
                                             pdf ? QStringLiteral(".PDF") : QStringLiteral(".TXT"),
                                             pdf ? QStringLiteral("PDF") : QStringLiteral("TXT"),
                                             QStringLiteral("EtiquetaDHL") + QString::number(i), impresora);
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(dx::kError + fallo, idEnvio);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, idEnvio);
    }
}

// Only a courier pick-up is cancelled at DHL. In that case the note is cleared after DHL answers
// with code 0, and a refusal or an exception leaves that step undone.
QString TMDServiciosWeb::EliminarExpedicionDHLExpress(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    try {
        // The note's own settings say how it was booked; the carrier's template only when the
        // note keeps none (a courier pick-up left standing would still come).
        QString etiqueta =
            LeerTexto(QStringLiteral("SELECT CfgEtiquetaServicioWeb FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran});
        if (dx::Clave(etiqueta, "TipoEnvio", "ShipmentInfo.DropOffType").isEmpty())
            etiqueta = ExtraerSeccionINI(QStringLiteral("Plantilla"), Cfg);
        // With a regular pick-up there is no courier to call off, so the note is cleared without
        // contacting DHL.
        if (!dx::PideRecogida(etiqueta)) {
            LimpiarExpedicion(NumeroAlbaran, IdEnvio, true);
            return {};
        }
        const TSqlResult f =
            Conexion().Execute(QStringLiteral("SELECT FechaTransporte FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran});
        if (!f.ok)
            throw std::runtime_error(f.error.toStdString());
        const QDateTime fecha = f.rows.isEmpty() ? QDateTime() : f.rows.front().value(0).toDateTime();
        // The pick-up date is part of the cancellation, so an unusable one is stopped before the
        // call. A note that is not found gives an invalid date and ends in the same error.
        if (!fecha.isValid() || EsFechaVacia(fecha))
            throw std::runtime_error("La fecha de transporte del albarán no es válida.");
        dhl::DeleteRequest p;
        p.PickupDate = soap::TFecha(fecha.date());
        p.PickupCountry = QStringLiteral("ES");
        // Matches the booking, which stored the confirmation number as the identifier when a
        // courier was requested.
        p.DispatchConfirmationNumber = IdEnvio;
        p.RequestorName = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("PersonaContacto")) : QString();
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        dhl::DeleteResponse r;
        auto cliente = ClienteDHLExpress(Cfg, QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran));
        Intercambiar(QStringLiteral("Anulando la recogida en DHL Express..."),
                     [&] { r = dhl::GetgblExpressRateBook(false, url, cliente).deleteShipmentRequest(p); });
        // This answer carries at most one notification, not a list, hence the test for presence
        // here and the list of one built below to reuse LineasAviso.
        if (!r.Notification)
            return dx::kSinNotificacion;
        if (dx::Codigo(r.Notification->code) != QLatin1String("0"))
            return dx::LineasAviso(std::vector<dhl::docTypeRef_NotificationType>{*r.Notification});
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, true);
        return {};
    } catch (const std::exception& e) {
        return dx::kError + QString::fromUtf8(e.what());
    }
}

// Asks for rates with the note's data and returns one line per service offered. It records nothing
// on the note. The label settings affect just the drop-off type, the packages, the units and the
// account.
QString TMDServiciosWeb::ObtenerServiciosDHLExpress(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran,
                                                    double ImporteAlbaran)
{
    try {
        TMDServiciosWeb_DatosExpedicion d;
        ObtenerDatosExpedicionAlbaran(NumeroAlbaran, d, {});
        dhl::RateRequest peticion;
        auto& s = peticion.RequestedShipment.emplace();
        s.DropOffType = dx::PideRecogida(Etiqueta) ? dhl::DropOffType2::REQUEST_COURIER : dhl::DropOffType2::REGULAR_PICKUP;
        auto& envio = s.Ship.emplace();
        auto& o = envio.Shipper.emplace();
        o.City = d.Emisor_Poblacion.left(35);
        o.PostalCode = d.Emisor_CodigoPostal;
        o.CountryCode = QStringLiteral("ES");
        auto& dest = envio.Recipient.emplace();
        dx::Direccion(dest, d.Destinatario_Direccion);
        dest.City = d.Destinatario_Poblacion.left(35);
        dest.PostalCode = d.Destinatario_CodigoPostal;
        dest.CountryCode = d.Destinatario_CodigoPais;
        qint32 n = 0;
        for (const auto& b : BultosDHLExpress(Etiqueta, NumeroAlbaran, d.Peso)) {
            dhl::docTypeRef_RequestedPackagesType2 p;
            p.number = ++n;
            p.Weight.emplace().Value = dx::Decimal(b.Peso);
            // The rate request has types of its own, told apart by the final 2, so its parts are
            // filled here and not by ObtenerDatosEnvioDHLExpress. A change to what the packages
            // carry has to be made in both.
            p.Dimensions = dhl::docTypeRef_DimensionsType2{dx::Decimal(b.Largo), dx::Decimal(b.Ancho), dx::Decimal(b.Alto)};
            s.Packages.push_back(p);
        }
        s.ShipTimestamp = MarcaTiempoDHLExpress(d.FechaTransporte, d.HoraTransporte, Valor(Cfg, QStringLiteral("ZonaHoraria")));
        s.UnitOfMeasurement = dx::EnUnidadesSU(Etiqueta) ? dhl::UnitOfMeasurement2::SU : dhl::UnitOfMeasurement2::SI;
        s.Content = EsDestinoComunitario(d.Destinatario_CodigoPais, d.Destinatario_CodigoPostal)
                        ? dhl::Content2::DOCUMENTS
                        : dhl::Content2::NON_DOCUMENTS;
        // Sent for every destination, unlike the customs value of the booking, which is left out
        // within the Community.
        s.DeclaredValue = dx::Decimal(ImporteDHLExpress(ImporteAlbaran));
        s.Account = dx::Cuenta(Etiqueta);

        // The rate query may have its own address; when it is not configured, the booking one
        // serves for both.
        const QString tarifa = Valor(Cfg, QStringLiteral("URLTarifa"));
        const QString url = tarifa.isEmpty() ? Valor(Cfg, QStringLiteral("URL")) : tarifa;
        dhl::RateResponse r;
        auto cliente = ClienteDHLExpress(Cfg, QStringLiteral("ConsultaTipoServicio_") + QString::number(NumeroAlbaran));
        Intercambiar(QStringLiteral("Consultando los servicios de DHL Express..."),
                     [&] { r = dhl::GetgblExpressRateBook(false, url, cliente).getRateRequest(peticion); });
        // An answer without a provider becomes an empty list and returns just below, which is what
        // allows r.Provider to be read without a test further on.
        const auto avisos = r.Provider ? r.Provider->Notification : std::vector<dhl::docTypeRef_NotificationType3>{};
        if (avisos.empty())
            return dx::kSinNotificacion;
        if (dx::Codigo(avisos.front().code) != QLatin1String("0"))
            return dx::LineasAviso(avisos);
        QStringList lineas;
        for (const auto& servicio : r.Provider->Service.value_or(std::vector<dhl::docTypeRef_ServiceType>{})) {
            QString linea = servicio.type_.value_or(QString());
            // Adds the first charge type of each group of charges, so a service "P" with a first
            // charge "X" gives the line "P-X". Groups without charges add nothing.
            for (const auto& cargos : servicio.Charges.value_or(std::vector<dhl::Charges>{}))
                if (!cargos.Charge.empty())
                    linea += QLatin1Char('-') + cargos.Charge.front().ChargeType;
            lineas << linea;
        }
        // When DHL accepts the query but offers no service, this is an empty text without the
        // error prefix.
        return lineas.join(QStringLiteral("\r\n"));
    } catch (const std::exception& e) {
        return dx::kError + QString::fromUtf8(e.what());
    }
}
