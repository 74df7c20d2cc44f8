// XPO: one booking call answers with the consignment and, inside a text, the address of the
// label, which is downloaded over HTTPS. XPO has no cancellation service.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/soap/SerXPO.h"
#include "webservices/soap/SerXPOEtiqueta.h"

#include <stdexcept>

namespace xpo
{
const QString kError = QStringLiteral("Error: ");
const int kLecturaEtiqueta = 10000;
} // namespace xpo

QString TMDServiciosWeb::PesoXPO(double Valor)
{
    // At least seven characters with the point included, zero-filled and with two decimals: 12.5
    // gives "0012.50" and 0 gives "0000.00". The width is a minimum, so 12345.678 gives "12345.68"
    // and no digit is cut. asprintf writes "." whatever the system's locale.
    return QString::asprintf("%07.2f", Valor);
}

// Fills R from two sources: the note's shipment data, gathered into d, and the label settings in
// Etiqueta, looked up by key. Nothing is sent here; GenerarExpedicionXPO passes R on to the
// service.
void TMDServiciosWeb::ObtenerDatosEnvioXPO(const QString& Etiqueta, const QString& Usuario, int NumeroAlbaran,
                                           const QString& ClaveAcceso, SerXPO::RegistraExpedicionRequest& R)
{
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    const QString vacio;
    const QString cero = PesoXPO(0);
    const QString bultos = e("NumeroBultos");
    const QString peso = e("Peso");

    R.UserName = Usuario;
    R.Password = ClaveAcceso;
    R.EnviarEmail = QStringLiteral("2");
    R.Email = vacio;
    R.TipoRespuesta = QStringLiteral("3");
    // A package count in the settings wins over the note's and goes as typed; the note's count is
    // used only when the setting is empty. The gross weight below follows the same rule.
    R.TotalUnidadesManipulacion = bultos.isEmpty() ? QString::number(d.Bultos) : bultos;
    // "," or "." is the decimal mark of a configured weight: "12.5" is not 125.
    R.PesoBruto = PesoXPO(peso.isEmpty() ? d.Peso : PesoConfigurado(peso));
    R.PesoNeto = cero;
    R.VolumenNeto = cero;
    R.VolumenOperacional = cero;

    SerXPO::WSExpedicion_Request2 x;
    // Two spellings of the customer key are accepted; "CodCliente" is read only when
    // "CodigoCliente" is empty.
    x.CodCliente = e("CodigoCliente").isEmpty() ? e("CodCliente") : e("CodigoCliente");
    x.OrigenCodTienda = e("OrigenCodTienda");
    // Names, addresses, towns and e-mails are cut to 50 characters and postcodes to 8; shorter
    // texts pass unchanged.
    x.OrigenNombreTienda = d.Emisor_Nombre.left(50);
    x.OrigenDireccion = d.Emisor_Direccion.left(50);
    x.OrigenDireccionLinea1 = x.OrigenDireccionLinea2 = vacio;
    x.OrigenCP = d.Emisor_CodigoPostal.left(8);
    x.OrigenLocalidad = d.Emisor_Poblacion.left(50);
    x.OrigenProvincia = vacio;
    x.OrigenPais = QStringLiteral("ES");
    x.OrigenTelefono = x.OrigenMovil = x.OrigenFax = vacio;
    x.OrigenEmail = d.Emisor_Email.left(50);
    x.OrigenContactoNombre = x.OrigenContactoTelefono = x.OrigenContactoMovil = x.OrigenContactoEmail = vacio;
    x.TipoDestino = QStringLiteral("1");
    x.DestinoCodTienda = e("DestinoCodTienda");
    x.DestinoNombreTienda = d.Destinatario_Nombre.left(50);
    x.DestinoDireccion = d.Destinatario_Direccion.left(50);
    x.DestinoDireccionLinea1 = x.DestinoDireccionLinea2 = vacio;
    x.DestinoCP = d.Destinatario_CodigoPostal.left(8);
    x.DestinoLocalidad = d.Destinatario_Poblacion.left(50);
    x.DestinoProvincia = vacio;
    x.DestinoPais = d.Destinatario_CodigoPais.left(2);
    x.DestinoTelefono = x.DestinoMovil = x.DestinoFax = vacio;
    x.DestinoEmail = d.Destinatario_Email.left(50);
    x.DestinoContactoNombre = x.DestinoContactoTelefono = x.DestinoContactoMovil = x.DestinoContactoEmail = vacio;
    x.DestinoAltCodTienda = x.DestinoAltNombreReceptor = x.DestinoAltReceptorEmail = x.DestinoAltReceptorTelefono =
        vacio;
    x.ObservacionesLinea1 = x.ObservacionesLinea2 = vacio;
    x.Peso = vacio;
    // The note's number travels as the reference, which ties the consignment back to the note.
    x.Referencia = QString::number(NumeroAlbaran);
    x.ValorCOD = vacio;
    // In Qt's format "MM" is the month and "mm" the minutes: 10 March 2026 goes as "10/03/2026".
    x.FechaExpedicion = d.FechaTransporte.toString(QStringLiteral("dd/MM/yyyy"));
    x.EnviarEtiquetasEmail = QStringLiteral("0");
    // R receives a copy, so a field of x set after this line would not be sent.
    R.expedicion = x;
}

// Books first, then fetches, saves and prints the label. Answers empty on success and otherwise
// the text of the failure, which depends on whether the booking had already been made.
QString TMDServiciosWeb::GenerarExpedicionXPO(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    // Declared outside the try so that the catch can hand it to ErrorDeAlta: still empty when the
    // failure came before XPO gave a consignment number.
    QString id;
    try {
        SerXPO::RegistraExpedicionRequest r;
        ObtenerDatosEnvioXPO(Etiqueta, Valor(Cfg, QStringLiteral("Usuario")), NumeroAlbaran,
                             Valor(Cfg, QStringLiteral("ClaveAcceso")), r);
        SerXPO::Response_RegistraExpedicion a;
        auto cliente = ClienteSoapTransportista(Cfg, QStringLiteral("XPO"),
                                                QStringLiteral("GenerarExpedicion_") + QString::number(NumeroAlbaran));
        Intercambiar(QStringLiteral("Registrando la expedición en XPO..."), [&] {
            a = SerXPO::GetITTService(false, Valor(Cfg, QStringLiteral("URL")), cliente).RegistraExpedicion(r);
        });
        // Only "201" counts as booked; an answer without a code is refused too. Code "400" with
        // description "CP" reads "Error: 400 - CP". Returning here leaves the note unmarked.
        if (a.Codigo.value_or(QString()) != QLatin1String("201"))
            return xpo::kError + a.Codigo.value_or(QString()) + QStringLiteral(" - ") + a.Descripcion.value_or(QString());
        id = a.ConsignmentID.value_or(QString());
        // Booked: recorded now, so that a failed download cannot leave a shipment the note does not know of.
        MarcarRegistrada(NumeroAlbaran, id);

        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        // The pause between booking and download is a hook; when none is installed the download
        // follows at once.
        if (Enlaces.Esperar)
            Enlaces.Esperar(1000);
        QByteArray pdf;
        Intercambiar(QStringLiteral("Descargando la etiqueta de XPO..."), [&] {
            pdf = DescargarEtiqueta(SerXPO::DireccionEtiqueta(a.Cuerpo.value_or(QString())), xpo::kLecturaEtiqueta);
        });
        const QString fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, pdf, QStringLiteral("Etiqueta-") + id,
                                                       QStringLiteral(".PDF"), QStringLiteral("PDF"),
                                                       QStringLiteral("EtiquetaXPO"), impresora);
        // The consignment exists by now, so the failure goes out through ErrorTrasRegistro with
        // its number and not as a plain refusal.
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(xpo::kError + fallo, id);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, id);
    }
}
