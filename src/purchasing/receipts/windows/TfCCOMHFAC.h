#pragma once
// "Histórico de Facturas de Compras": the supplier invoices the invoicing run wrote, reviewed and
// completed in a grid (dates, bank data, imputation, posted and advance flags, rectification
// data; amounts read-only), and deleted with everything the run wrote. Under the grid, the pages
// of the current invoice: its amounts with the eco-tax panel and the receipt lines it invoices.
// No invoice is added here: invoices come only from the run.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"
#include "purchasing/receipts/FacturasCompra.h"

#include <functional>
#include <memory>

class QLabel;
class QTabWidget;
class QTableWidget;
class TEdit;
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

    // The supplier-invoice listing on the current invoice (off while the program has none).
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // Opens the supplier-invoice listing (by its class name, when the program has it and the user
    // may use it) on one invoice of a supplier, dates from DesdeFecha to HastaFecha.
    static void AbrirListadoFactura(const QString& NumeroFactura, const QString& Proveedor, const QString& DesdeFecha,
                                    const QString& HastaFecha);

    QPushButton* pbVencimientos = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbDocumentacionElectronica = nullptr;
    QLabel* EditNombreProveedor = nullptr;
    // Page "General": the names the invoice's codes stand for.
    QLabel* EditNombreEmpresaContable = nullptr;
    QLabel* EditNombreEntidad = nullptr;
    QLabel* EditNombreSucursal = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TEdit* EditImporteImpuestoEco = nullptr;
    QTableWidget* LEntrada = nullptr;
    // The columns of the receipt-lines page, in their order.
    static const QStringList& ColumnasEntradas();

    // Creates a missing bank entity and branch when the user agrees ("Insertar" in the record
    // dialog unless a test sets it); true when it was created.
    std::function<bool(const QString& Entidad, const QString& Sucursal)> CrearEntidadSucursal;

    // The invoice's attached documents, kept under the supplier and the invoice number
    // (ClaveDocumentos); the button's picture says whether there are any.
    Q_INVOKABLE void pbDocumentacionElectronicaClick(QObject* Sender = nullptr);
    QString ClaveDocumentos() const;

protected:
    bool ComprobarFila() override;
    bool ComprobarColumna(const QString& Campo) override;
    QString MotivoNoEliminar() override;
    bool EliminarDependientes() override;
    bool ExisteClave(const QVariant& Valor) override;
    QString PreguntaEliminacionMultiple() const override;

private:
    void CrearPaginas();
    // What follows the current invoice: the imputation's state, the pages and the buttons.
    void RegistroMostrado();
    void MostrarGeneral();
    void MostrarImporteImpuestoEco();
    void MostrarEntradas();
    // The bank entity and branch of the row exist, or the user had them created; always true
    // when the general parameters say they are not checked.
    bool ComprobarEntidadSucursal();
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
