// Purchase orders and material requests e-mailed as PDFs, through the sales module's document
// road.
#include "purchasing/orders/TMDCompras.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/net/EnvioEMail.h"

#include <QRegularExpression>
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

// One print shared by the whole program, returned by reference so that it can be assigned from
// outside; the sending method takes whatever it holds at that moment.
TMDFacturacion::TListadoPDF& TMDCompras::ListadoPedidoCPDF()
{
    static TMDFacturacion::TListadoPDF listado;
    return listado;
}

// Describes the order from its row and leaves the PDF and the message to the sales module. No
// message is shown here: a failure comes back as false with its reason.
TMDFacturacion::TResultadoEMail TMDCompras::EnviarPedidoPorEMail(int NumeroPedido, const QString& Opciones)
{
    // A sales module set on this object goes before the program's own.
    TMDFacturacion* facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!facturacion)
        return {false, QStringLiteral("El servicio de correo electrónico no está disponible")};
    const TSqlResult p = Conexion().Execute(
        QStringLiteral("SELECT CodigoProveedor, Fecha FROM PEDIDOC WHERE NumeroPedido = ?"), {NumeroPedido});
    // A failed read gives the same answer as an order that does not exist.
    if (!p.ok || p.rows.isEmpty())
        return {false, QStringLiteral("No existe el Pedido N.") + QString::number(NumeroPedido)};
    // The date may be null; it then travels as an invalid QDateTime and is not converted.
    const QVariant fecha = p.rows[0].value(1);
    TMDFacturacion::TDocumentoEMail documento{QStringLiteral("Pedido"),
                                              QStringLiteral("Pedido"),
                                              NumeroPedido,
                                              p.rows[0].value(0).toInt(),
                                              fecha.isNull() ? QDateTime() : SqlDateTimeArgument(fecha),
                                              QStringLiteral("Listado de Pedidos"),
                                              QStringLiteral("Proveedor")};
    return facturacion->EnviarDocumentoPorEMail(ListadoPedidoCPDF(),
                                                QStringLiteral("Listado de Documento de Pedido a Proveedor"), documento,
                                                Opciones);
}

namespace
{
// A typed recipient is one plain address: the mail road reads a line break or a ";" as the start
// of another recipient, and no character of it may break the message's headers.
bool EsUnaDireccionEMail(const QString& Direccion)
{
    // Exactly one "@" with text on both sides, and no separator, quote or bracket: "ana@taller"
    // passes, "a@b;c@d" does not.
    static const QRegularExpression una(QStringLiteral("^[^@;,<>\"()\\[\\]\\\\]+@[^@;,<>\"()\\[\\]\\\\]+$"));
    // The pattern alone would let spaces and line breaks through, since its classes do not exclude
    // them, so they are refused here along with control and invisible format characters.
    for (const QChar c : Direccion)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    return una.match(Direccion).hasMatch();
}

// The data module's own sender is used if one is set, otherwise a mail object made for this
// message. ModuloDatos is used without a test, so the caller must have checked it.
bool EnviarMensajePreparado(const QString& Configuracion, const QString& Direccion, const QString& Asunto,
                            const QString& Cuerpo, const QString& Adjunto, QString& Error)
{
    if (ModuloDatos->EnviarEMailPreparado)
        return ModuloDatos->EnviarEMailPreparado(Configuracion, Direccion, Asunto, Cuerpo, Adjunto, Error, {}, {});
    TEnvioEMail envio;
    // Given as a function, so the company name is read when the mail object asks for it.
    envio.NombreRemitente = [] { return ModuloDatos->ParamGeneralTexto(QStringLiteral("RazonSocial")); };
    return envio.EnviarEMail(Configuracion, Direccion, Asunto, Cuerpo, Adjunto, Error);
}
} // namespace

// Kept apart from the orders' print, so assigning one does not change the other.
TMDFacturacion::TListadoPDF& TMDCompras::ListadoSolicitudMaterialPDF()
{
    static TMDFacturacion::TListadoPDF listado;
    return listado;
}

// Unlike an order, a request supplies its own sending step, which fixes recipient, subject and
// body. The address is asked for and checked before the PDF is requested, so a cancelled or wrong
// one costs no printing.
TMDFacturacion::TResultadoEMail TMDCompras::EnviarSolicitudMaterialPorEMail(int NumeroSolicitud, const QString& Opciones)
{
    TMDFacturacion* facturacion = Facturacion ? Facturacion : MDFacturacion();
    // ModuloDatos is needed for the settings here and again inside the sending step.
    if (!facturacion || !ModuloDatos)
        return {false, QStringLiteral("El servicio de correo electrónico no está disponible")};
    const QString numero = QString::number(NumeroSolicitud);
    const TSqlResult s =
        Conexion().Execute(QStringLiteral("SELECT Fecha FROM SOLIMAT WHERE NumeroSolicitud = ?"), {NumeroSolicitud});
    if (!s.ok || s.rows.isEmpty())
        return {false, QStringLiteral("No existe la Solicitud de Material N.") + numero};
    // The settings the message leaves with decide whether a recipient is needed: the SMTP client
    // needs one, the desktop mail program lets the user choose it.
    const QString configuracion = ModuloDatos->GetCfgCorreoElectronico(CodigoUsuarioActivo);
    // Stays empty when the settings do not name the SMTP client.
    QString direccion;
    if (configuracion.contains(QLatin1String("ClienteSMTP=Indy"))) {
        MensajePeticion(QStringLiteral("Introduzca la dirección de Correo Electrónico:"), direccion);
        // Trimmed before the check, which would otherwise refuse an address for a space at either
        // end.
        direccion = direccion.trimmed();
        if (direccion.isEmpty())
            return {false, QStringLiteral("No se ha indicado la dirección de correo electrónico")};
        // simplified() turns line breaks in the rejected text into single spaces, so the reason
        // stays on one line.
        if (!EsUnaDireccionEMail(direccion))
            return {false, QStringLiteral("La dirección de correo electrónico no es válida (una sola dirección): ") +
                               direccion.simplified()};
    }
    const QVariant fecha = s.rows[0].value(0);
    // The 0 stands where an order puts its supplier's code, as a request has none.
    TMDFacturacion::TDocumentoEMail documento{QStringLiteral("Solicitud"),
                                              QStringLiteral("Solicitud"),
                                              NumeroSolicitud,
                                              0,
                                              fecha.isNull() ? QDateTime() : SqlDateTimeArgument(fecha),
                                              QStringLiteral("Listado de Solicitud"),
                                              QStringLiteral("Operario")};
    // The step captures the local variables by reference, so it may run only during this call and
    // must not be stored for later.
    return facturacion->EnviarDocumentoPorEMail(
        ListadoSolicitudMaterialPDF(), QStringLiteral("Listado de Documento de Solicitud de Material"), documento,
        Opciones, [&](const QString& Pdf, QString& Error) {
            const QString asunto = QStringLiteral("Solicitud Material N.") + numero + QLatin1Char(' ') +
                                   ModuloDatos->GetFirmaAsuntoEMailPorDefecto();
            const QString cuerpo = ModuloDatos->GetTextoEMailEnvioDocs(
                QStringLiteral("TipoDocumento=Solicitud de Material\r\nNumeroDocumento=") + numero);
            // Sends with the settings read above, the same ones that decided whether an address
            // was asked for.
            return EnviarMensajePreparado(configuracion, direccion, asunto, cuerpo, Pdf, Error);
        });
}
