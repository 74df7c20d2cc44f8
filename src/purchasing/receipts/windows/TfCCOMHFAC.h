#pragma once
// "Histórico de Facturas de Compras": the supplier invoices the invoicing run wrote, reviewed and
// completed in a grid (dates, bank data, imputation, posted and advance flags, rectification
// data; amounts read-only), and deleted with everything the run wrote. No invoice is added
// here: invoices come only from the run.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"
#include "purchasing/receipts/FacturasCompra.h"

#include <memory>

class TMDCompras;

class TfCCOMHFAC : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfCCOMHFAC(QWidget* parent = nullptr);
    ~TfCCOMHFAC() override;

    // Moves to one invoice; false when it does not exist.
    Q_INVOKABLE bool IrAFactura(int CodigoProveedor, const QString& NumeroFactura);
    // The dues of the current invoice in "Vencimientos Calculados".
    Q_INVOKABLE void pbVencimientosClick(QObject* Sender = nullptr);

    QPushButton* pbVencimientos = nullptr;

protected:
    bool ComprobarFila() override;
    bool ComprobarColumna(const QString& Campo) override;
    QString MotivoNoEliminar() override;
    bool EliminarDependientes() override;
    bool ExisteClave(const QVariant& Valor) override;
    QString PreguntaEliminacionMultiple() const override;

private:
    bool FacturaActual(TFacturasCompra::TFactura& Factura);
    // The bank account as the row holds it.
    QStringList Banco() const;
    // After a post: the dues follow a changed bank account, and a changed payment form computes
    // them again when the user wants it.
    void DespuesDeGrabar();

    QStringList m_bancoAnterior;
    QVariant m_formaPagoAnterior;

    std::unique_ptr<TMDCompras> m_comprasPropio;
    TMDCompras* m_compras = nullptr;
    std::unique_ptr<TFacturasCompra> m_facturas;
};
