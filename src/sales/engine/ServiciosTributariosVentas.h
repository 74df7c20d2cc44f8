#pragma once
// What the invoicing engine asks of the tax-authority services: signing and sending TicketBAI
// records, the signing certificate, the chained series and the invoicing hub (SDH). The
// program's implementation works over TMDTicketBAI (ServiciosTributariosTicketBAI.*); tests
// script their own.
//
// Texts beginning with "Error:" are failures, as the services answer them.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TServiciosTributariosVentas
{
public:
    virtual ~TServiciosTributariosVentas() = default;

    // Signs, stores and links the invoice's record inside the caller's transaction; empty or a
    // text for the report on success, "Error: ..." on failure.
    virtual QString FirmarTicketBAI(int NumeroFactura) = 0;
    // Sends (Accion "Enviar") or cancels ("Anular") the invoice's signed record; the answer for
    // the report, "Error: ..." when the sending failed.
    virtual QString EnviarTicketBAI(int NumeroFactura, const QString& Accion) = 0;
    // Queues the sending instead of doing it.
    virtual void EnviarTicketBAI_Async(int NumeroFactura, const QString& Accion) = 0;
    // Hands the registration of an invoice just made final to a sending that runs after the
    // caller returns, off its thread (the invoice stays "Pendiente" until the answer): false
    // when these services send only on the caller's thread, through EnviarTicketBAI. `Espera`
    // tells why it was not handed over: an earlier record of its chain the authority does not
    // hold and no sending has on its way.
    virtual bool EnviarTrasFacturar(int /*NumeroFactura*/, QString& /*Espera*/) { return false; }
    // Empty when the invoice's record may be sent now; else why it waits (an earlier record of
    // its chain the authority does not hold yet), for the report.
    virtual QString EsperaEnCadena(int /*NumeroFactura*/) { return {}; }
    virtual bool EsCertificadoValido(const QString& Huella, QDateTime& FechaExpiracion, QString& Mensaje) = 0;
    // Tests the configured signing certificate by signing a digest with its key; empty when it
    // signs, the reason otherwise.
    virtual QString ComprobarCertificadoFirma() = 0;
    // Tests the client certificate the tax authority's services are reached with (expiry, its
    // private key, its issuer where trusted authorities are configured); empty when it can
    // connect, "Error: " with which certificate and why otherwise.
    virtual QString ComprobarCertificadoCliente() { return {}; }
    // "Error: " and what the user must configure, and where, when the company's TicketBAI
    // settings cannot make a record; empty when they can.
    virtual QString ComprobarAjustesTicketBAI() { return {}; }
    // Whether invoices of a series with that function enter the chain (TFuncionSerie::Encadenada).
    virtual bool EsSerieFacturaEncadenada(const QString& FuncionSerie) = 0;
    virtual void MostrarMsgEnviarTicketBAI(const QString& Texto) = 0;

    // The invoicing hub (Accion "Validar", "Enviar"...; Modalidad "FacturacionProvisional"
    // reads the provisional invoice).
    virtual QString EnviarSDH(int NumeroFactura, const QString& Accion, const QString& Modalidad) = 0;
    virtual void MostrarMsgEnviarSDH(const QString& Texto) = 0;

    // A road-transport document (DuZU) at the hub: Accion "Enviar", "Actualizar", "Eliminar"
    // or "Reenviar"; Modalidad is empty. Empty when the hub accepted it, else the "Error: "
    // texts. Until a hub client is installed every call is an error.
    virtual QString EnviarDuZU(int NumeroDocumento, const QString& Accion, const QString& Modalidad);
    // Shows EnviarDuZU's text as the hub's response report; nothing for a blank text.
    virtual void MostrarMsgEnviarDuZU(const QString& TextoMsg);

    // Signs, validates and stores the invoice's cancellation record ("TBAIAnulada") inside the
    // caller's transaction; empty on success, "Error: ..." with nothing stored otherwise.
    virtual QString FirmarTicketBAIAnulada(int NumeroFactura);
    // Corrects through Zuzendu what the authority holds of the invoice: its Situacion and
    // SituacionTBAI choose the record (registration or cancellation) and the action. Empty when
    // nothing was done, the answer for the report, or "Error: ..." with nothing changed.
    virtual QString EnviarZUZENDU(int NumeroFactura, const QString& Situacion, const QString& SituacionTBAI);

    // One invoice as the authority's query service (Kontsulta) holds it.
    struct TRegistroKontsulta
    {
        QString SerieFactura;  // as the record writes it
        QString NumFactura;    // as the record writes it, without the series
        QString Estado;        // SituacionRegistro/Estado
        QStringList CodigosError;  // SituacionRegistro/ResultadosValidacion/CodigosErrorTicketBAI
    };
    // The invoices the authority holds for the company: by dates ("dd/mm/yyyy", sent with "-")
    // when NumeroFactura is below 1, else that invoice. Every page in order; MsgError is
    // "Error: ..." when a request failed (the records read until then are still returned).
    virtual QList<TRegistroKontsulta> ConsultarTicketBAI(int Ejercicio, int NumeroFactura, const QString& DesdeFecha,
                                                         const QString& HastaFecha, QString& MsgError);
};

// The services while the program has none installed: every signature, sending or hub call
// answers "Error:", so that nothing is written that could not be reported.
class TServiciosTributariosAusentes : public TServiciosTributariosVentas
{
public:
    QString FirmarTicketBAI(int) override { return Falta(); }
    QString EnviarTicketBAI(int, const QString&) override { return Falta(); }
    void EnviarTicketBAI_Async(int, const QString&) override {}
    bool EsCertificadoValido(const QString&, QDateTime&, QString& Mensaje) override
    {
        Mensaje = Falta();
        return false;
    }
    QString ComprobarCertificadoFirma() override { return Falta(); }
    bool EsSerieFacturaEncadenada(const QString& FuncionSerie) override;
    void MostrarMsgEnviarTicketBAI(const QString&) override {}
    QString EnviarSDH(int, const QString&, const QString&) override { return FaltaSDH(); }
    void MostrarMsgEnviarSDH(const QString&) override {}

    static QString Falta() { return QStringLiteral("Error: Los servicios tributarios no están disponibles."); }
    static QString FaltaSDH()
    {
        return QStringLiteral("Error: El servicio del hub de facturación (SDH) no está disponible.");
    }
};
