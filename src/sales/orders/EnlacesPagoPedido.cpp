// Pay-by-link requests and status queries of the bank's virtual point of sale.
#include "sales/orders/EnlacesPagoPedido.h"

#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/RespuestasTPVVirtual.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/TbcUtilidades.h"
#include "sales/engine/TMDFacturacion.h"

#include <QSaveFile>

#include <libxml/tree.h>

#include <memory>

namespace
{
// Sent beside the signature in both kinds of message. It takes no part in the signing call, so
// changing it alters only what the message declares, not how it is signed.
const char* const kVersionFirma = "HMAC_SHA256_V1";

// xmlFreeDoc frees the whole tree, so nodes linked into the document must not be freed on their
// own.
struct TLiberarDocPago {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDocPago = std::unique_ptr<xmlDoc, TLiberarDocPago>;

// Only a cast, nothing is copied: the text must outlive the libxml2 call it is passed to. A
// toUtf8() temporary does, as it lives until the end of the full expression.
const xmlChar* XPago(const char* t) { return reinterpret_cast<const xmlChar*>(t); }

// The bytes of one element as they travel: no declaration, no line breaks, values escaped.
QByteArray BytesElementoPago(xmlNode* Nodo)
{
    xmlBuffer* b = xmlBufferCreate();
    // Level 0 and format 0 keep libxml2 from adding indentation or line breaks, which would become
    // part of the signed bytes.
    xmlNodeDump(b, Nodo->doc, Nodo, 0, 0);
    // Copies the bytes out, since the buffer is freed on the next line.
    const QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(b)), xmlBufferLength(b));
    xmlBufferFree(b);
    return r;
}

// An element with its leaf children (name, value) in the given order.
QByteArray ElementoConHojasPago(const char* Nombre, const QList<std::pair<const char*, QString>>& Hojas)
{
    TDocPago doc(xmlNewDoc(XPago("1.0")));
    xmlNode* raiz = xmlNewDocNode(doc.get(), nullptr, XPago(Nombre), nullptr);
    // From here the document owns the element and frees it with itself.
    xmlDocSetRootElement(doc.get(), raiz);
    // xmlNewTextChild takes the value as plain text and escapes an ampersand or a less-than sign;
    // xmlNewChild would read an ampersand as the start of an entity. The list's order is the order
    // in the signed bytes.
    for (const auto& [hoja, valor] : Hojas)
        xmlNewTextChild(raiz, nullptr, XPago(hoja), XPago(valor.toUtf8().constData()));
    return BytesElementoPago(raiz);
}

// One leaf element (name and escaped value) as it travels.
QByteArray HojaPago(const char* Nombre, const QString& Valor)
{
    TDocPago doc(xmlNewDoc(XPago("1.0")));
    xmlNode* hoja = xmlNewDocNode(doc.get(), nullptr, XPago(Nombre), nullptr);
    xmlDocSetRootElement(doc.get(), hoja);
    // The content is added afterwards because xmlNodeAddContent takes raw text, whereas the
    // content argument of xmlNewDocNode expects entities already escaped.
    xmlNodeAddContent(hoja, XPago(Valor.toUtf8().constData()));
    return BytesElementoPago(hoja);
}

// The signed part followed by the signature's elements, inside the message's outer element.
// The signed bytes go in untouched, so the gateway verifies exactly what was signed.
QByteArray MensajeFirmadoPago(const char* Raiz, const QByteArray& Firmado, const char* EtiquetaFirma,
                              const char* EtiquetaVersion, const QString& Firma)
{
    // Joined as bytes instead of through a tree, so the signed element is not serialized a second
    // time. The signature and its version follow it as siblings, outside what was signed. The tag
    // names are written unescaped and must be valid XML names.
    return QByteArray("<") + Raiz + ">" + Firmado + HojaPago(EtiquetaFirma, Firma) +
           HojaPago(EtiquetaVersion, QString::fromLatin1(kVersionFirma)) + "</" + Raiz + ">";
}

// The merchant's signing key in clear: it rests scrambled in the settings and is never logged
// nor written out.
QString ClaveFirmaTPV(const QString& Configuracion)
{
    return ClavesTPVVirtual::Valor(Configuracion, QStringLiteral("ClaveSHA256"));
}

QString ErrorPago(const QString& Motivo) { return QStringLiteral("Error: ") + Motivo; }
} // namespace

TEnlacesPagoPedido::TEnlacesPagoPedido(TXOQDatabase* Database, TMDFacturacion& Facturacion)
    : m_db(Database)
    , m_facturacion(Facturacion)
{
}

TServicioTPVVirtual& TEnlacesPagoPedido::Servicio()
{
    // One instance shared by every TEnlacesPagoPedido and created on first use: whatever sets its
    // functions sets them for all. Each function is tested before it is used, as either may be
    // unset.
    static TServicioTPVVirtual servicio;
    return servicio;
}

TSqlConnection& TEnlacesPagoPedido::Conexion() { return m_db->Conexion(); }

QString TEnlacesPagoPedido::Configuracion()
{
    // Read again at each call, so a changed setting takes effect at once. The row with the lowest
    // IdRegistro counts; a failed query and an empty table both give an empty text, which
    // TieneConfiguracion reports as no configuration.
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT CfgTPVVirtual FROM PARAPEDI ORDER BY IdRegistro"));
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
}

QString TEnlacesPagoPedido::Errores()
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT ErroresTPVVirtual FROM PARAPEDI ORDER BY IdRegistro"));
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
}

bool TEnlacesPagoPedido::TieneConfiguracion()
{
    return !Configuracion().trimmed().isEmpty();
}

QString TEnlacesPagoPedido::ParametroTPVVirtual(const QString& Clave)
{
    return ValorClave(Clave, Configuracion()).trimmed();
}

bool TEnlacesPagoPedido::EsPedidoTPVVirtual(int NumeroRegistro)
{
    const QString forma = ValorClave(QStringLiteral("CodigoFPago"), Configuracion()).trimmed();
    // Without this exit, an order with a blank payment form would match a blank setting and pass
    // as a payment by link.
    if (forma.isEmpty())
        return false;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT CodigoFPago FROM PEDIDO WHERE NumeroRegistro = ?"),
                                            {NumeroRegistro});
    return r.ok && !r.rows.isEmpty() && TextoValor(r.rows[0][0]).trimmed() == forma;
}

QString TEnlacesPagoPedido::GetTextoErroresTPVVirtual(const QString& Codigo, const QString& Opciones)
{
    const QString errores = Errores();
    QString texto = ValorClave(Codigo, errores);
    // Codes below 100 without a text of their own share the one under 099. A code that is not a
    // number converts to 0 and falls in here too, so an unlisted SIS code gets the 099 text, while
    // an unlisted 190 stays empty, or "190: " with IncluirCodigo.
    if (texto.isEmpty() && Codigo.trimmed().toInt() < 100)
        texto = ValorClave(QStringLiteral("099"), errores);
    if (Opciones.contains(QLatin1String("IncluirCodigo")))
        return Codigo + QStringLiteral(": ") + texto;
    return texto;
}

QString TEnlacesPagoPedido::FirmarXMLMensajeTPVVirtual(const QByteArray& XML, const QString& Clave,
                                                       const QString& ClaveSHA256)
{
    // Clave is the order number and ClaveSHA256 the merchant's key. Failure comes back in the
    // result itself: both callers take a text starting with "Error" as the reason and send
    // nothing.
    TbcUtilidades utilidades;
    return utilidades.CalcularSHA256(QString::fromUtf8(XML), Clave, ClaveSHA256);
}

qint64 TEnlacesPagoPedido::Centimos(const TImporte& Importe)
{
    // Rounding comes first so that the integer division has no remainder to cut off: 19.999
    // becomes 20.00 and then 2000, where dividing directly would give 1999.
    return Importe.Redondeado(2).Millonesimas() / (TImporte::kEscala / 100);
}

QString TEnlacesPagoPedido::TextoCaducidad(const QDate& Dia)
{
    // The link lasts to the end of the given day whatever the hour of the request, so a validity
    // of 0 days still runs until tonight.
    return Dia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-23.59.59.000");
}

QByteArray TEnlacesPagoPedido::DatosEntrada(const TDatosSolicitud& d)
{
    // The amount travels as whole cents without a separator, 12.30 as 1230. The result is what
    // gets signed, so any change to a field has to be made before the signature is calculated.
    return ElementoConHojasPago("DATOSENTRADA", {{"DS_MERCHANT_AMOUNT", QString::number(Centimos(d.Importe))},
                                             {"DS_MERCHANT_ORDER", d.Pedido},
                                             {"DS_MERCHANT_MERCHANTCODE", d.Comercio},
                                             {"DS_MERCHANT_CURRENCY", d.Moneda},
                                             {"DS_MERCHANT_TERMINAL", d.Terminal},
                                             {"DS_MERCHANT_CUSTOMER_MAIL", d.Correo},
                                             {"DS_MERCHANT_TRANSACTIONTYPE", d.TipoTransaccion},
                                             {"DS_MERCHANT_P2F_EXPIRYDATE", TextoCaducidad(d.Caducidad)}});
}

QByteArray TEnlacesPagoPedido::PeticionPago(const QByteArray& DatosEntrada, const QString& Firma)
{
    // DatosEntrada must be the very bytes the signature was calculated from; building them again
    // with another value would leave the signature not matching.
    return MensajeFirmadoPago("REQUEST", DatosEntrada, "DS_SIGNATURE", "DS_SIGNATUREVERSION", Firma);
}

QByteArray TEnlacesPagoPedido::VersionConsulta(const QString& Comercio, const QString& Terminal, const QString& Pedido)
{
    TDocPago doc(xmlNewDoc(XPago("1.0")));
    xmlNode* version = xmlNewDocNode(doc.get(), nullptr, XPago("Version"), nullptr);
    xmlDocSetRootElement(doc.get(), version);
    xmlNewProp(version, XPago("Ds_Version"), XPago("0.0"));
    // xmlNewChild returns the node it creates, so the inner call adds Message under Version and
    // the outer one adds Monitor under Message. The query's data are the leaves of Monitor, and
    // the whole Version element is what gets signed.
    xmlNode* monitor = xmlNewChild(xmlNewChild(version, nullptr, XPago("Message"), nullptr), nullptr, XPago("Monitor"), nullptr);
    for (const auto& [hoja, valor] : QList<std::pair<const char*, QString>>{
             {"Ds_MerchantCode", Comercio}, {"Ds_Terminal", Terminal}, {"Ds_Order", Pedido}})
        xmlNewTextChild(monitor, nullptr, XPago(hoja), XPago(valor.toUtf8().constData()));
    return BytesElementoPago(version);
}

QByteArray TEnlacesPagoPedido::PeticionConsulta(const QByteArray& Version, const QString& Firma)
{
    return MensajeFirmadoPago("Messages", Version, "Signature", "SignatureVersion", Firma);
}

QString CorreoPedidosCliente(TMDFacturacion& Facturacion, TSqlConnection& Conexion, int CodigoCliente)
{
    // The customer's own instruction for order mail wins; the general address of the customer
    // record is used only when that is blank. The result may be a list separated by semicolons,
    // and is empty when there is no address or the query fails.
    const QString correo = Facturacion.GetValorInstruccionCliente(CodigoCliente, QStringLiteral("EMailEnvioPedido"));
    if (!correo.trimmed().isEmpty())
        return correo.trimmed();
    const TSqlResult r =
        Conexion.Execute(QStringLiteral("SELECT DirecCorreoElectronico FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]).trimmed() : QString();
}

QString TEnlacesPagoPedido::GuardarRechazada(const QByteArray& Peticion)
{
    // The user's own folder (nobody else can place a file or link there); the last refused
    // request replaces the one before.
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        return {};
    // QSaveFile writes to a temporary file and puts it in place on commit, so an early return here
    // leaves the previous request's file intact.
    QSaveFile f(carpeta + QStringLiteral("/TpvVirtual.xml"));
    if (!f.open(QIODevice::WriteOnly) || f.write(Peticion) != Peticion.size())
        return {};
    // Set before the commit, so the file takes its final name already limited to its owner; the
    // request carries the customer's mail address.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.commit() ? f.fileName() : QString();
}

QString TEnlacesPagoPedido::EnviarSolicitudPagoDePedidoATPVVirtual(int NumeroPedido, int CodigoCliente,
                                                                   const TImporte& Importe)
{
    // Cleared before any check, so a path found there after the call belongs to this request and
    // not to an earlier one. An empty result means success; callers must test for that and not for
    // the "Error: " prefix, which the missing address and the gateway's own refusals do not carry.
    UltimaSolicitudRechazada.clear();
    // The gateway takes one address: the first of a list.
    const QString correo =
        CorreoPedidosCliente(m_facturacion, Conexion(), CodigoCliente).section(QLatin1Char(';'), 0, 0).trimmed();
    if (correo.isEmpty())
        return QStringLiteral("No hay Direccion de Correo Electrónico rellenado para este cliente.");
    const QString cfg = Configuracion();
    bool entero = false;
    const int dias = ValorClave(QStringLiteral("CaducidadEnlace"), cfg).trimmed().toInt(&entero);
    // A missing or blank setting fails the conversion as well, so it is reported instead of
    // passing as 0 days.
    if (!entero)
        return ErrorPago(QStringLiteral("La caducidad del enlace de pago (CaducidadEnlace) no es un número entero."));
    if (!Servicio().trataPeticion)
        return ErrorPago(QStringLiteral("El servicio de pagos del TPV Virtual no está disponible."));
    const QString pedido = QString::number(NumeroPedido);
    // The values fill TDatosSolicitud by position and most are strings, so swapping two would
    // still compile and send them under the wrong names. With a CaducidadEnlace of 3 the link
    // expires at the end of the third day after today.
    const QByteArray datos = DatosEntrada({pedido, ValorClave(QStringLiteral("CodigoComercio"), cfg),
                                           ValorClave(QStringLiteral("Moneda"), cfg),
                                           ValorClave(QStringLiteral("Terminal"), cfg), correo,
                                           ValorClave(QStringLiteral("TipoTransaccion"), cfg), Importe,
                                           Hoy().addDays(dias)});
    // The order number sent as DS_MERCHANT_ORDER and the one used for signing are the same string;
    // they have to stay equal.
    const QString firma = FirmarXMLMensajeTPVVirtual(datos, pedido, ClaveFirmaTPV(cfg));
    if (firma.startsWith(QLatin1String("Error")))
        return firma;
    const QByteArray peticion = PeticionPago(datos, firma);
    QString respuesta, error;
    if (!Servicio().trataPeticion(ValorClave(QStringLiteral("URLServicioWeb"), cfg), QString::fromUtf8(peticion),
                                  respuesta, error))
        return ErrorPago(error.isEmpty() ? QStringLiteral("El TPV Virtual no ha respondido.") : error);
    const QString codigo = RespuestasTPVVirtual::CodigoSolicitud(respuesta);
    bool numerico = false;
    const int numero = codigo.toInt(&numerico);
    // Refusals are sorted out before the check for an unreadable code, because SIS codes are not
    // numbers. 0 goes on as accepted, 101 and any SIS code are refused with their text, and an
    // empty or other non-numeric code reaches the error below.
    if (codigo.startsWith(QLatin1String("SIS")) || (numerico && numero >= 101)) {
        UltimaSolicitudRechazada = GuardarRechazada(peticion);
        return GetTextoErroresTPVVirtual(codigo, QStringLiteral("IncluirCodigo"));
    }
    if (!numerico)
        return ErrorPago(QStringLiteral("La respuesta del TPV Virtual no trae un código legible."));
    // The date is written only once the gateway has accepted, so a refused or unanswered request
    // leaves the order as it was. If this statement fails the error is returned although the
    // gateway has already taken the request.
    const TSqlResult u =
        Conexion().Execute(QStringLiteral("UPDATE PEDIDO SET FechaSolicitudTPVVirtual = ? WHERE NumeroRegistro = ?"),
                           {Ahora(), NumeroPedido});
    if (!u.ok)
        return ErrorPago(u.error);
    return {};
}

QString TEnlacesPagoPedido::ConsultaSituacionPagoDePedidoTPVVirtual(int NumeroPedido)
{
    if (!Servicio().consultaOperaciones)
        return ErrorPago(QStringLiteral("El servicio de consultas del TPV Virtual no está disponible."));
    const QString cfg = Configuracion();
    const QString pedido = QString::number(NumeroPedido);
    // Built once and used twice, for the signature and inside the message, so both hold the same
    // bytes.
    const QByteArray version = VersionConsulta(ValorClave(QStringLiteral("CodigoComercio"), cfg),
                                               ValorClave(QStringLiteral("Terminal"), cfg), pedido);
    const QString firma = FirmarXMLMensajeTPVVirtual(version, pedido, ClaveFirmaTPV(cfg));
    if (firma.startsWith(QLatin1String("Error")))
        return firma;
    QString respuesta, error;
    // Queries go to their own address setting, separate from the one for payment requests.
    if (!Servicio().consultaOperaciones(ValorClave(QStringLiteral("URLServicioWebConsultas"), cfg),
                                        QString::fromUtf8(PeticionConsulta(version, firma)), respuesta, error))
        return ErrorPago(error.isEmpty() ? QStringLiteral("El TPV Virtual no ha respondido.") : error);
    // Looked for before the general XML check, so that the gateway's own error is reported with
    // its code and text, as "Error: " + code + ": " + text.
    if (respuesta.contains(QLatin1String("<ErrorMsg>"))) {
        const QString codigo = RespuestasTPVVirtual::CodigoErrorConsulta(respuesta);
        return ErrorPago(GetTextoErroresTPVVirtual(codigo, QStringLiteral("IncluirCodigo")));
    }
    if (!RespuestasTPVVirtual::Legible(respuesta))
        return ErrorPago(QStringLiteral("La respuesta del TPV Virtual no es un documento XML válido."));
    return FormatearTextoConsultaTPVVirtual(respuesta);
}

QString TEnlacesPagoPedido::FormatearTextoConsultaTPVVirtual(const QString& Texto)
{
    // The lookup is passed in as a function so that the formatting can turn codes into the texts
    // kept in PARAPEDI. With no options it gives the text alone, without the code in front.
    return RespuestasTPVVirtual::TextoConsulta(
        Texto, [this](const QString& Codigo) { return GetTextoErroresTPVVirtual(Codigo, {}); });
}
