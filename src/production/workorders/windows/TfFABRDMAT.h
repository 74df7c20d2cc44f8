#pragma once
// "Generación automática de Partes de Materiales": for one work order, what each commercial unit
// still needs (planned, less what material parts consumed and pending purchases bring), rows
// above 0 selected; the user adjusts the proposal, scales it to a share of the order's quantity
// and generates one material part per selected row, each with its stock issue. The work-order
// window sets NumeroOrdenMateriales before showing it.

#include "platform/ui/Form.h"
#include "production/workorders/PartesMaterialesOT.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TMDAlmacen;
class TMDFabricacion;

class TfFABRDMAT : public TForm
{
    Q_OBJECT
    Q_PROPERTY(int NumeroOrdenMateriales READ NumeroOrdenMateriales WRITE SetNumeroOrdenMateriales)
public:
    explicit TfFABRDMAT(QWidget* parent = nullptr);
    ~TfFABRDMAT() override;

    QLineEdit* EditNumeroOrden = nullptr;
    QLineEdit* EditDescripcion = nullptr;
    QLineEdit* EditCantidad = nullptr;
    QLineEdit* EditCantidadDescuento = nullptr;
    QPushButton* pbEjecutar_RecalcularCantidades = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;
    QTableWidget* DBGrid2 = nullptr;

    int NumeroOrdenMateriales() const { return m_orden; }
    // The order: its fields and its proposals ("¡No existe la Orden!" when there is none).
    void SetNumeroOrdenMateriales(int Numero);
    // The proposals as the grid holds them (with the selection).
    QList<TPropuestaMaterialOT> Propuestas() const;

    Q_INVOKABLE void pbEjecutar_RecalcularCantidadesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);

private:
    void Mostrar(const QList<TPropuestaMaterialOT>& Propuestas);
    void CeldaCambiada(int Fila, int Columna);

    int m_orden = 0;
    double m_cantidadOrden = 0;
    QList<TPropuestaMaterialOT> m_propuestas;
    bool m_pintando = false;
    TMDFabricacion* m_fabricacion = nullptr;
    std::unique_ptr<TMDFabricacion> m_fabricacionPropia;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    std::unique_ptr<TPartesMaterialesOT> m_partes;
};
