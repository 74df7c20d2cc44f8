#pragma once
// "Consulta de Facturas": the issued invoices of a selection of dates, customers, numbers,
// agents and account managers, filtered in memory by their accounting situation and by
// cancellation, with totals, sort indexes and access to the invoice window.

#include "core/dialogs/ConsultaVentanaVentas.h"

class TfFACTCFAC : public TVentanaConsultaVentas
{
    Q_OBJECT
public:
    explicit TfFACTCFAC(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Facturas"); }

    QLineEdit* EditDesdeFFactura = nullptr;
    QLineEdit* EditHastaFFactura = nullptr;
    QLineEdit* EditDesdeFactura = nullptr;
    QLineEdit* EditHastaFactura = nullptr;
    QLineEdit* EditDesdeAgente = nullptr;
    QLineEdit* EditHastaAgente = nullptr;
    QLineEdit* EditDesdeResponsableCuenta = nullptr;
    QLineEdit* EditHastaResponsableCuenta = nullptr;
    QRadioButton* PorFechaFactura = nullptr;
    QRadioButton* PorNumeroFactura = nullptr;
    QRadioButton* PorAgente = nullptr;
    QRadioButton* PorResponsable = nullptr;
    QCheckBox* Contabilizadas = nullptr;
    QCheckBox* SinContabilizar = nullptr;
    QCheckBox* Normales = nullptr;
    QCheckBox* Anuladas = nullptr;
    QPushButton* pbAccederA_HistoricoFactura = nullptr;

    bool ValidacionDatosOK() override;
    // Opens the invoice window on the current invoice; nullptr when that is not possible.
    Q_INVOKABLE TForm* pbAccederA_HistoricoFacturaClick(QObject* Sender = nullptr);
    void VerDetalledeAlbaranClick(QObject* Sender = nullptr) override;
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override { return QStringLiteral("CLIENTE=F.CodigoCliente"); }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroFactura"); }
    QStringList CamposTotales() const override;
    QString NombreListado() const override { return QStringLiteral("C.Facturas|Consulta de Facturas"); }
};
