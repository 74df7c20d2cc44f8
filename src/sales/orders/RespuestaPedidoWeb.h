#pragma once
// The e-mail that answers a web-shop basket once it is accepted or rejected: to whoever placed
// it (the customer, the agent or the account manager), with copies to the others as their
// instructions ask, the texts of the e-mail templates (or the defaults), and for an accepted
// basket the confirmation of the order made from it as a PDF.
//
// The order is found by the basket it came from (PEDIDO.NumeroRegistroWeb) and by nothing else:
// a customer's own order reference may repeat and would attach another order's confirmation.
// The PDF comes from the order confirmation listing (TMDPedidos::ListadoConfirmacionPDF, under
// the right of that listing, as the order e-mail), written in the user's private temporary
// folder and removed when the run ends.
//
// Once the addresses are known the progress window shows "Enviando correo electrónico...", and
// for an attachment "Generando fichero pdf...", "Imprimiendo Pedido en formato PDF..." and
// "Enviando correo electrónico..." again; it closes on every way out. The default texts are
// plain lines joined by CR LF in either format: only a template gives an HTML body.

#include "sales/engine/TMDFacturacion.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TXOQDatabase;
class TSqlConnection;

class TRespuestaPedidoWeb
{
public:
    TRespuestaPedidoWeb(TXOQDatabase* Database, TMDFacturacion& Facturacion);

    // Mails the answer to the basket for Estado "Aceptado" or "Rechazado". Enviado only when the
    // message was handed over; a missing address asked for and not typed ends with the
    // information "No se enviará ..." and nothing sent.
    TMDFacturacion::TResultadoEMail EnviarContestacionPedidoWebPorEMail(int NumeroRegistro, const QString& Estado);

    // The user's mail configuration (unset: the central data module's for the current user).
    std::function<QString()> ConfiguracionCorreo;

private:
    struct TCesta
    {
        int Numero = 0;
        QString Origen;
        int Agente = 0, Cliente = 0, Responsable = 0;
        QString ContactoAgente, ContactoResponsable;
        QDateTime Fecha;
    };
    struct TDestinos
    {
        QString Para, Copia, Contacto, Empresa;
    };
    struct TTextos
    {
        QString Asunto, Cuerpo, Prefijo = QStringLiteral("Pedido");
    };

    bool LeerCesta(int NumeroRegistro, TCesta& Cesta);
    TDestinos Destinos(const TCesta& Cesta);
    // An agent or account manager who placed the basket: its name, or its contact's named in the
    // basket, and that contact's address, else its own.
    TDestinos Firmante(const QString& Tabla, int Codigo, const QString& CodigoContacto);
    TDestinos DestinosAgente(const TCesta& Cesta);
    TDestinos DestinosResponsable(const TCesta& Cesta);
    TDestinos DestinosCliente(const TCesta& Cesta);
    // The address of a contact of an agent or account manager and its name (empty when none).
    std::pair<QString, QString> Contacto(const QString& Tabla, int Codigo, const QString& CodigoContacto);
    TTextos Textos(const TCesta& Cesta, const QString& Estado, const QString& Formato);
    bool Enviar(const QString& Configuracion, const QString& Lista, const TTextos& Textos, const QString& Adjunto,
                QString& Error);
    bool Autorizado();
    QString Valor(const QString& Sql, const QVariantList& Valores);
    TSqlConnection& Conexion();

    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
};
