#pragma once
// The window every batch e-mailing of customer documents stands on: ranges of document number,
// customer, date, agent and account manager, the print format (the document's e-mail format,
// else its printed one) and which customers to serve by their issue kind. "Enviar" sends each
// chosen document to its own customer as a PDF, one at a time, naming it in the status bar; a
// second "Enviar" during a run and closing the window are refused until the run ends, and a
// closing summary counts the documents sent and names each one not sent with the reason.
// Invoices add a payment-terms range, "Reenviar Facturas" and the "E-Mail ZNE" and "E-Mail
// Factura-e" kinds. In an unattended run (the framework's EjecucionAutomatica) no dialog opens:
// what would be shown goes, with the summary, into the program's log.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/engine/EnvioDocumentosEMail.h"

class TCheckBox;
class TEdit;
class TSqlConnection;

// How the window names its document.
struct TTextosEnvioEMail
{
    QString Documento; // "Pedido": "Desde Pedido", "Enviando Pedido N.", "Pedido E-Mail"
    QString Plural;    // "pedidos": "Emitir pedidos de clientes de E-Mail", "Enviando Pedidos..."
    QString Enviados;  // "Pedidos enviados: 3"
    QString Articulo;  // "el pedido": "¡Se ha producido un error al intentar enviar el pedido 6!"
    QString Rotulo = {}; // the name in the range labels when it differs ("Albarán"); empty: Documento
};

class TfEnvioDocumentosEMail : public TfListadoSeleccion
{
    Q_OBJECT
public:
    ~TfEnvioDocumentosEMail() override;

    TEdit *DesdeNumero = nullptr, *HastaNumero = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeResponsableCuenta = nullptr, *HastaResponsableCuenta = nullptr;
    TCheckBox* EmisionNormal = nullptr;
    TCheckBox* EmisionEMail = nullptr;
    // Invoices only.
    TEdit *DesdeFPago = nullptr, *HastaFPago = nullptr;
    TCheckBox* ReenviarFacturas = nullptr;
    TCheckBox* EmisionEMailZNE = nullptr;
    TCheckBox* EmisionEMailFacturae = nullptr;

protected:
    TfEnvioDocumentosEMail(QWidget* parent, const QString& Nombre, const QString& Titulo,
                           const TDocumentoEnvioEMail& Documento, const TTextosEnvioEMail& Textos);
    // Loads the formats from the company's connection (none: nothing can be sent) and ends the
    // window; with ImpresionDirecta or EjecucionAutomatica it sends at once and closes.
    void Preparar(TSqlConnection* Conexion, bool ImpresionDirecta);
    // One document sent with the options of the run.
    virtual TMDFacturacion::TResultadoEMail EnviarDocumento(qint64 Numero, const QString& Opciones) = 0;

    bool DatosCorrectos() override;
    void Listar() override;
    void AlCerrar() override;

private:
    QString Rotulo() const;
    TSeleccionEnvioDocumentos Seleccion() const;
    void Estado(const QString& Texto);
    void Resumen(const TResultadoEnvioDocumentos& Resultado);
    void Enviar();

    TDocumentoEnvioEMail m_documento;
    TTextosEnvioEMail m_textos;
    TSqlConnection* m_conexion = nullptr;
    bool m_automatica = false;
};
