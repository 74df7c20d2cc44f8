#pragma once
// The bank's virtual point of sale for orders: the request that has the gateway e-mail the
// customer a payment link, and the query of that payment's status. Both messages are signed
// with the gateway's "HMAC_SHA256_V1" over the exact bytes that travel, so they are built with
// libxml2 (values escaped: a customer e-mail holding "<" cannot reshape a signed request) and
// never edited after signing. Answers come from outside and are read without DTD or entities.
//
// The gateway's SOAP operations belong to the carrier and payment web-services area: they reach
// this module through the hooks of TServicioTPVVirtual. Unset, both operations answer
// "Error: ..." and write nothing.

#include "platform/base/Importe.h"
#include "platform/base/Reloj.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class TXOQDatabase;
class TMDFacturacion;
class TSqlConnection;

// The gateway's two SOAP operations: the address (empty: the gateway's default endpoint), the
// argument text, the answer text; false with Error when the call failed.
struct TServicioTPVVirtual
{
    std::function<bool(const QString& Direccion, const QString& datoEntrada, QString& Respuesta, QString& Error)>
        trataPeticion;
    std::function<bool(const QString& Direccion, const QString& cadenaXML, QString& Respuesta, QString& Error)>
        consultaOperaciones;
};

// The address a customer gets orders at: its instruction "EMailEnvioPedido", else its
// DirecCorreoElectronico (the whole text, which may list several addresses with ";").
QString CorreoPedidosCliente(TMDFacturacion& Facturacion, TSqlConnection& Conexion, int CodigoCliente);

class TEnlacesPagoPedido
{
public:
    TEnlacesPagoPedido(TXOQDatabase* Database, TMDFacturacion& Facturacion);

    // Installed by the web-services area; tests script it.
    static TServicioTPVVirtual& Servicio();

    // Whether the order's payment method is the one the gateway settings name.
    bool EsPedidoTPVVirtual(int NumeroRegistro);
    // Whether the gateway settings (the order parameter CfgTPVVirtual) are filled in, and one of
    // them (CodigoFPago, CaducidadEnlace; never the signing key), empty when missing.
    bool TieneConfiguracion();
    QString ParametroTPVVirtual(const QString& Clave);
    // Asks the gateway to e-mail the customer a link to pay Importe for the order: empty when
    // the gateway accepted (the order's FechaSolicitudTPVVirtual is then set to now), else the
    // reason. A failure of the settings, the call or the answer gives "Error: ..." and writes
    // nothing; a refused request is kept in the user's private temporary folder.
    QString EnviarSolicitudPagoDePedidoATPVVirtual(int NumeroPedido, int CodigoCliente, const TImporte& Importe);
    // The payment's status as text, or "Error: " + the reason. Writes nothing.
    QString ConsultaSituacionPagoDePedidoTPVVirtual(int NumeroPedido);

    // The status text of a status answer: per Response element its known children as
    // "Name=value" lines (CR LF), then "--------".
    QString FormatearTextoConsultaTPVVirtual(const QString& Texto);
    // The text of an answer code from the answer texts of the settings; codes below 100 without
    // a text of their own take the text of "099"; Opciones "IncluirCodigo" puts the code and
    // ": " before it.
    QString GetTextoErroresTPVVirtual(const QString& Codigo, const QString& Opciones);

    // The gateway's signature of a message text with the order number and the merchant key.
    static QString FirmarXMLMensajeTPVVirtual(const QByteArray& XML, const QString& Clave, const QString& ClaveSHA256);

    // The pieces of the messages, exact bytes as they travel (tests compare them).
    struct TDatosSolicitud
    {
        QString Pedido, Comercio, Moneda, Terminal, Correo, TipoTransaccion;
        TImporte Importe;
        QDate Caducidad;
    };
    static QByteArray DatosEntrada(const TDatosSolicitud& Datos);
    static QByteArray PeticionPago(const QByteArray& DatosEntrada, const QString& Firma);
    static QByteArray VersionConsulta(const QString& Comercio, const QString& Terminal, const QString& Pedido);
    static QByteArray PeticionConsulta(const QByteArray& Version, const QString& Firma);
    // The amount in whole cents, rounded half away from zero (123,45 is 12345, 0,29 is 29).
    static qint64 Centimos(const TImporte& Importe);
    // The link's last moment as the gateway reads it: "2024-04-01-23.59.59.000".
    static QString TextoCaducidad(const QDate& Dia);

    // Today and now (tests fix them).
    std::function<QDate()> Hoy = [] { return Reloj::Hoy(); };
    std::function<QDateTime()> Ahora = [] { return QDateTime::currentDateTime(); };
    // Where the last refused request was kept, "TpvVirtual.xml" of the user's private temporary
    // folder (empty when this run kept none).
    QString UltimaSolicitudRechazada;

private:
    QString Configuracion();
    QString Errores();
    QString GuardarRechazada(const QByteArray& Peticion);
    TSqlConnection& Conexion();

    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
};
