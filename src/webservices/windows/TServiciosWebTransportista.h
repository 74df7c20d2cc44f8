#pragma once
// The shipment window's carrier services on the program's carrier service module, and the
// printing of carrier labels: PDF through the start form's PDF printing, text as raw bytes to
// the label printer.
#include "sales/deliverynotes/TfFACTEXPTExpedicion.h"

#include <functional>

class QPrinter;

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

    // An image label (".GIF" and ".PNG" in any case as such, any other as a bitmap) drawn
    // unscaled at the top-left corner of one page, on the named printer or, without a name, on
    // the one the print dialog gives (cancelled: nothing printed). Empty on success, else the
    // reason (an image that cannot be loaded as its extension says, a printer that fails).
    static QString ImprimirEtiquetaImagen(const QString& RutaArchivo, const QString& Impresora);
    // The print dialog (tests replace it): false when cancelled.
    static std::function<bool(QPrinter&)> DialogoImpresora;
    // Last word on the printer before it prints (tests send it to a PDF file).
    static std::function<void(QPrinter&)> PrepararImpresora;

private:
    TMDServiciosWeb& m_modulo;
};
