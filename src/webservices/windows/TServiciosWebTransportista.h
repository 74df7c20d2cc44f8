#pragma once
// The shipment window's carrier services on the program's carrier service module, and the
// printing of carrier labels: PDF through the start form's PDF printing, text as raw bytes to
// the label printer.
#include "sales/deliverynotes/TfFACTEXPTExpedicion.h"

class TMDServiciosWeb;

class TServiciosWebTransportista : public TServiciosTransportista
{
public:
    explicit TServiciosWebTransportista(TMDServiciosWeb& Modulo) : m_modulo(Modulo) {}
    QString EnviarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte, const QString& CfgEtiqueta,
                                          double TotalAlbaran) override;
    QString EliminarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte, const QString& IdEnvio) override;
    QString ObtenerServiciosTransportista(int NumeroAlbaran, int CodigoTransporte, const QString& CfgEtiqueta,
                                          double TotalAlbaran) override;
    QString ImprimirEtiquetaPDF(const QString& Archivo, const QString& Impresora) override;
    QString ImprimirEtiquetaTexto(const QString& Texto, const QString& Impresora) override;

    // A text label as it stands to the printer's raw sink ("archivo:" + path, or a queue; empty:
    // the default queue). An I/O failure is warned "¡Error Imprimiendo!. Motivo: " + reason and
    // answered empty, as a label that did not print does not undo the shipment.
    static QString ImprimirTextoCrudo(const QByteArray& Texto, const QString& Impresora);

private:
    TMDServiciosWeb& m_modulo;
};
