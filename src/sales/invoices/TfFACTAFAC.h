#pragma once
// "Validación y Actualización de Facturas Provisionales": the provisional invoices of FACTURA2
// that batch invoicing wrote. The user selects them, marks them validated or not, deletes them
// (their delivery-note lines become free again), prints them, and updates them: each selected
// invoice not marked "NO" becomes a final invoice with its definitive number.

#include "platform/ui/Form.h"
#include "core/dialogs/ConsultaVentas.h"

#include <QList>

#include <functional>

class QTableView;
class TComboBox;
class TfGENEVDET;
class TSpeedButton;
class TXOQDatabase;
class TMDFacturacion;

class TfFACTAFAC : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTAFAC(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfFACTAFAC() override;

    QTableView* DBGrid1 = nullptr;
    // The provisional invoices the combo lets through, and the rows the value filters leave.
    TModeloConsulta* Modelo = nullptr;
    TFiltroConsulta* Vista = nullptr;
    TComboBox* FiltroVer = nullptr;
    TSpeedButton *pbSeleccionar_Todo = nullptr, *pbDeseleccionar_Todo = nullptr, *pbSemaforoVERDE_Validar = nullptr,
                 *pbSemaforoROJO_Invalidar = nullptr, *pbActualizar = nullptr, *pbBorrar = nullptr,
                 *pbImprimir2 = nullptr, *pbEditar = nullptr, *pbImprimir = nullptr, *pbSalir = nullptr;

    // The selected invoice numbers, in the order they were selected.
    QList<int> FacturasSeleccionadas;
    // The invoice numbers shown (filters applied), in table order.
    QList<int> FacturasMostradas() const;
    // How the detail list is shown (modally; tests replace it).
    static std::function<void(TfGENEVDET*)> MostrarVisor;
    // The general parameters (PARAGENE) by name; the data module's unless replaced.
    std::function<QString(const QString& Nombre)> ParametroGeneralTexto;

    void Refrescar();
    void AlternarSeleccion(int NumeroFactura);
    Q_INVOKABLE void pbSeleccionar_TodoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDeseleccionar_TodoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSemaforoVERDE_ValidarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSemaforoROJO_InvalidarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbBorrarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir2Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbActualizarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // The invoice record window on the current provisional invoice; nullptr when none opened.
    Q_INVOKABLE TForm* pbEditarClick(QObject* Sender = nullptr);
    // The programmable listing of the invoices shown.
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // The delivery-note lines of the current invoice in the detail list.
    Q_INVOKABLE void VerDetalleAlbaranClick(QObject* Sender = nullptr);
    // A filter on the value of the current cell's field: "Igual", "Desde" or "Hasta".
    void FiltrarRegistrosporValor(TFiltroValor::TTipo Tipo);
    // The filter dialog on the invoices shown (saved filters of FACTURA2).
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void CancelarFiltrosClick(QObject* Sender = nullptr);

private:
    bool HaySeleccion();
    void Validar(const QString& Valor);
    QString ParametroGeneral(const QString& Nombre) const;
    void Imprimir(const QList<int>& Numeros, bool Provisionales);
    void CrearMenu();
    void pbEditarClickSinResultado(QObject* Sender);
    // The source row of the grid's current row; -1 without one.
    int FilaActual() const;

    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
};
