#pragma once
// "Validación y Actualización de Facturas Provisionales": the provisional invoices of FACTURA2
// that batch invoicing wrote. The user selects them, marks them validated or not, deletes them
// (their delivery-note lines become free again), prints them, and updates them: each selected
// invoice not marked "NO" becomes a final invoice with its definitive number.

#include "platform/ui/Form.h"

#include <QList>

#include <functional>

class QTableWidget;
class TComboBox;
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

    QTableWidget* DBGrid1 = nullptr;
    TComboBox* FiltroVer = nullptr;
    TSpeedButton *pbSeleccionar_Todo = nullptr, *pbDeseleccionar_Todo = nullptr, *pbSemaforoVERDE_Validar = nullptr,
                 *pbSemaforoROJO_Invalidar = nullptr, *pbActualizar = nullptr, *pbBorrar = nullptr,
                 *pbImprimir2 = nullptr, *pbSalir = nullptr;

    // The selected invoice numbers, in the order they were selected.
    QList<int> FacturasSeleccionadas;
    // The invoice numbers shown, in table order.
    QList<int> FacturasMostradas() const { return m_numeros; }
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

private:
    bool HaySeleccion();
    void Validar(const QString& Valor);
    QString ParametroGeneral(const QString& Nombre) const;
    void Imprimir(const QList<int>& Numeros, bool Provisionales);

    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
    QList<int> m_numeros;
};
