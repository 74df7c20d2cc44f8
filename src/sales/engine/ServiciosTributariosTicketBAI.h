#pragma once
// The program's tax-authority services for the invoicing engine, over the running TicketBAI
// data module (found in the class registry at each call: it is re-created at a company
// change), and over the running SDH hub module for the invoicing hub.

#include "sales/engine/ServiciosTributariosVentas.h"
#include "tax/services/TMDTicketBAI.h"

class TMDCFactura;
class TMDSDH;

class TServiciosTributariosTicketBAI : public TServiciosTributariosVentas
{
public:
    QString FirmarTicketBAI(int NumeroFactura) override;
    QString EnviarTicketBAI(int NumeroFactura, const QString& Accion) override;
    void EnviarTicketBAI_Async(int NumeroFactura, const QString& Accion) override;
    bool EnviarTrasFacturar(int NumeroFactura, QString& Espera) override;
    QString EsperaEnCadena(int NumeroFactura) override;
    bool EsCertificadoValido(const QString& Huella, QDateTime& FechaExpiracion, QString& Mensaje) override;
    QString ComprobarCertificadoFirma() override;
    QString ComprobarCertificadoCliente() override;
    QString ComprobarAjustesTicketBAI() override;
    bool EsSerieFacturaEncadenada(const QString& FuncionSerie) override;
    void MostrarMsgEnviarTicketBAI(const QString& Texto) override;
    QString EnviarSDH(int NumeroFactura, const QString& Accion, const QString& Modalidad) override;
    void MostrarMsgEnviarSDH(const QString& Texto) override;
    QString EnviarDuZU(int NumeroDocumento, const QString& Accion, const QString& Modalidad) override;
    void MostrarMsgEnviarDuZU(const QString& TextoMsg) override;
    QString FirmarTicketBAIAnulada(int NumeroFactura) override;
    QString EnviarZUZENDU(int NumeroFactura, const QString& Situacion, const QString& SituacionTBAI) override;
    QList<TRegistroKontsulta> ConsultarTicketBAI(int Ejercicio, int NumeroFactura, const QString& DesdeFecha,
                                                 const QString& HastaFecha, QString& MsgError) override;

    // Gives the fiscal-invoice module of a TicketBAI module what the sales and accounting areas
    // know: the operation date of an invoice and the company's VAT regime.
    static void ConectarModulo(TMDTicketBAI& Modulo);
    static void ConectarCFactura(TMDCFactura& CFactura);
    // One item of the Kontsulta answer as the invoicing areas read it.
    static TRegistroKontsulta RegistroKontsulta(const TMDTicketBAI::TItemKontsulta& Item);

private:
    TMDTicketBAI* Modulo(QString& Error) const;
    TMDSDH* ModuloSDH(QString& Error) const;
};
