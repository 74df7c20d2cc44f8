#pragma once
// "Listado de Documento de Solicitud de Material": material requests printed as documents
// through a format of the document type "Solicitud Material", by request, operator and date.
// The e-mail of a request prints through it to a PDF.

#include "purchasing/orders/windows/TfListadoDocumentoCompra.h"

#include <QVariantMap>

class TEdit;

class TfCCOMLDSO : public TfListadoDocumentoCompra
{
    Q_OBJECT
public:
    explicit TfCCOMLDSO(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Documento de Solicitud de Material"); }
    // Written by an opener before creating the window: DesdeSolicitud, HastaSolicitud,
    // DesdeFecha, HastaFecha, DesdeOperario, HastaOperario. Applied when a request number is not
    // 0; the request numbers are then consumed.
    static QVariantMap Preset;
    // Prints one request to a PDF file without showing anything (the e-mail's listing).
    static bool ImprimirSolicitudPDF(qint32 Solicitud, qint32, const QString& CodigoImpreso, const QString&,
                                     const QString&, const QString& RutaPDF, QString& Error);

    TEdit *DesdeSolicitud = nullptr, *HastaSolicitud = nullptr, *DesdeOperario = nullptr, *HastaOperario = nullptr,
          *DesdeFechaSolicitud = nullptr, *HastaFechaSolicitud = nullptr;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void AplicarPreset(const QVariantMap& Valores) override;
};
