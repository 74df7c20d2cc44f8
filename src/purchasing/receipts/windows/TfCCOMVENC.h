#pragma once
// "Vencimientos Calculados": the dues of one supplier invoice right after the invoicing run wrote
// them, in a grid where the user changes their state and bank data, adds dues (the next order
// number, "Iniciativa Propia" and the invoice's bank data) and deletes them. The table is that of
// the invoice's accounting company: PAGO, or COBRO (dues from 100, "Pendiente Aceptar") for a
// credit invoice whose negative dues are not kept as payables.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"
#include "purchasing/receipts/FacturasCompra.h"

#include <memory>

class TMDCompras;

class TfCCOMVENC : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfCCOMVENC(QWidget* parent = nullptr);
    ~TfCCOMVENC() override;

    QString NumeroFactura;
    QString CodigoProveedor;
    int EmpresaContable = 0;
    // A due the user adds starts as a copy of the invoice's last one (as the invoice window
    // asks) rather than from the invoice's data.
    bool CopiarUltimoVencimiento = false;
    // A payable due put in edit while it belongs to a grouping bill warns that the grouping is
    // to be adjusted by hand (as the invoice window asks); the edit goes on.
    bool AvisarEfectosAgrupados = false;

    // Shows the dues of the invoice the public fields name.
    Q_INVOKABLE void FiltrarPagos();
    // "PAGO" or "COBRO": where the invoice shown keeps its dues.
    QString TablaEfectos() const { return m_tabla; }

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool ComprobarColumna(const QString& Campo) override;
    bool ExisteClave(const QVariant& Valor) override;

private:
    void AntesDeEditar();

    std::unique_ptr<TMDCompras> m_comprasPropio;
    std::unique_ptr<TFacturasCompra> m_facturas;
    TFacturasCompra::TFactura m_factura;
    QString m_tabla = QStringLiteral("PAGO");
};
