#pragma once
// "Histórico de Facturas de Compras": the supplier invoices the invoicing run wrote, one at a
// time in a record form. Under the header (number, date, supplier, print and attachments) the
// pages of the invoice: "General" (accounting company, addressee, origin, imputation, posted and
// advance flags, rectification data), "Importes" (amounts read-only but the rate, and the
// eco-tax panel), "Entradas" (the receipt lines it invoices) and "Vencimientos" (payment form,
// bank account and the dues, edited in "Vencimientos Calculados"). Invoices are deleted with
// everything the run wrote; none is added here: invoices come only from the run.

#include "core/dialogs/masters/VentanaMaestro.h"
#include "purchasing/receipts/FacturasCompra.h"

#include <functional>
#include <memory>

class QFormLayout;
class QLabel;
class QTableWidget;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TEdit;
class TMDCompras;
class TPageControl;
class TTabSheet;

class TfCCOMHFAC : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfCCOMHFAC(QWidget* parent = nullptr);
    ~TfCCOMHFAC() override;

    // Moves to one invoice; false when it does not exist.
    Q_INVOKABLE bool IrAFactura(int CodigoProveedor, const QString& NumeroFactura);
    // The dues of the current invoice in "Vencimientos Calculados", where a new due starts as a
    // copy of the last one.
    Q_INVOKABLE void pbVencimientosClick(QObject* Sender = nullptr);
    // The supplier-invoice listing on the current invoice: its number, supplier and date.
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // The choice among the supplier's invoices of those this one rectifies: their numbers are
    // added to "N.Factura Rectificada".
    Q_INVOKABLE void EditNumeroFacturaRectificadaDblClick(QObject* Sender = nullptr);
    // The bank-entity search: the chosen entity and branch replace the invoice's.
    Q_INVOKABLE void EditCodigoEntidadDblClick(QObject* Sender = nullptr);
    // The checks on leaving the control of a field; true when the focus may move on.
    bool SalirCampo(const QString& Campo);

    // ---- header ----
    TDBEdit* EditNumeroFactura = nullptr;
    TDBEdit* EditFecha = nullptr;
    QLabel* EditNombreProveedor = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbDocumentacionElectronica = nullptr;
    // ---- pages ----
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabGeneral = nullptr;
    TTabSheet* TabImportes = nullptr;
    TTabSheet* TabEntradas = nullptr;
    TTabSheet* TabVencimientos = nullptr;
    QLabel* EditNombreEmpresaContable = nullptr;
    TDBComboBox* EditOrigen = nullptr;
    TDBComboBox* EditOrigenImputacion = nullptr;
    TDBCheckBox* EditContabilizada = nullptr;
    TDBCheckBox* EditAnticipo = nullptr;
    TDBEdit* EditNumeroFacturaRectificada = nullptr;
    TDBComboBox* EditTipoFacturaRectificativa = nullptr;
    TDBComboBox* EditClaveTipoFactura = nullptr;
    TEdit* EditImporteImpuestoEco = nullptr;
    QTableWidget* LEntrada = nullptr;
    TXOQTable* FPago = nullptr;
    TDBLookupComboBox* EditCodigoFPago = nullptr;
    TDBEdit* EditCodigoEntidad = nullptr;
    TDBEdit* EditCodigoSucursal = nullptr;
    TDBEdit* EditNumeroCuenta = nullptr;
    QLabel* EditNombreEntidad = nullptr;
    QLabel* EditNombreSucursal = nullptr;
    QTableWidget* Efectos = nullptr;
    QPushButton* pbVencimientos = nullptr;
    // The columns of the receipt-lines page, in their order.
    static const QStringList& ColumnasEntradas();

    // Creates a missing bank entity and branch when the user agrees ("Insertar" in the record
    // dialog unless a test sets it); true when it was created.
    std::function<bool(const QString& Entidad, const QString& Sucursal)> CrearEntidadSucursal;
    // The record search on a table (the search dialog unless a test sets it): the chosen key's
    // values, none when nothing was chosen.
    std::function<QVariant(const QString& Tabla)> Buscar;

    // The invoice's attached documents, kept under the supplier and the invoice number
    // (ClaveDocumentos); the button's picture says whether there are any.
    Q_INVOKABLE void pbDocumentacionElectronicaClick(QObject* Sender = nullptr);
    QString ClaveDocumentos() const;

protected:
    bool ComprobarFila() override;
    QString MotivoNoEliminar() override;
    bool EliminarDependientes() override;
    bool ExisteClave(const QVariant& Valor) override;
    QString PreguntaEliminacionMultiple() const override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }

private:
    // The layout (TfCCOMHFACPaginas.cpp): the header, then one page each.
    void CrearCabecera(QFormLayout* Cabecera);
    void CrearPaginaGeneral();
    void CrearPaginaImportes();
    void CrearPaginaEntradas();
    void CrearPaginaVencimientos();
    TTabSheet* NuevaPagina(const char* Nombre, const QString& Titulo);
    TDBEdit* NuevoEdit(QFormLayout* Formulario, const QString& Campo, const QString& Etiqueta,
                       bool SoloLectura = false);
    TDBComboBox* NuevaLista(QFormLayout* Formulario, const QString& Campo, const QString& Etiqueta,
                            const QStringList& Valores);
    TDBCheckBox* NuevoSiNo(QFormLayout* Formulario, const QString& Campo, const QString& Etiqueta);
    // SalirCampo runs when the control of the field is left; a refusal keeps the focus there.
    void ComprobarAlSalir(QWidget* Control, const QString& Campo);

    // What follows the current invoice: the imputation's state, the pages and the buttons.
    void RegistroMostrado();
    void MostrarGeneral();
    void MostrarImporteImpuestoEco();
    void MostrarEntradas();
    void MostrarEfectos();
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
