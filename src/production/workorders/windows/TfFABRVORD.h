#pragma once
// "Valoración de Ordenes de Trabajo": for one work order, the planned and the real value of each
// unit, section by section (commercial, external, internal units and the orders below it), with
// each section's total, each line's deviation and the order's total. The work-order window sets
// NumeroOrdenValoracion: that order is valued and its number can no longer be changed.

#include "platform/ui/Form.h"
#include "production/workorders/ValoracionOT.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TCheckBox;
class TMDFabricacion;

class TfFABRVORD : public TForm
{
    Q_OBJECT
    Q_PROPERTY(int NumeroOrdenValoracion READ NumeroOrdenValoracion WRITE SetNumeroOrdenValoracion)
public:
    explicit TfFABRVORD(QWidget* parent = nullptr);
    ~TfFABRVORD() override;

    QLineEdit* EditNumeroOrden = nullptr;
    QLineEdit* EditDescripcionOrden = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbExpandir_Detalle = nullptr; // down: a row per unit and the headings
    TCheckBox* VerUnidadesComerciales = nullptr;
    TCheckBox* VerUnidadesExternas = nullptr;
    TCheckBox* VerUnidadesInternas = nullptr;
    TCheckBox* VerOrdenesDependientes = nullptr;
    TCheckBox* VerOperacionesDependientes = nullptr;
    QPushButton* pbSalir = nullptr;
    QTableWidget* DBGrid1 = nullptr; // Descripción, V.Prevista, V.Real, Desviación

    int NumeroOrdenValoracion() const { return m_ordenFija; }
    // The order to value (0: any, typed); its number then read-only.
    void SetNumeroOrdenValoracion(int Numero);

    // The rows again for the number typed (not checked: the callers check it).
    void AplicarRango();
    // What the grid shows.
    const QList<TFilaValoracionOT>& Filas() const { return m_filas; }

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbExpandir_DetalleClick(QObject* Sender = nullptr);
    // Leaving the number: its description and the valuation; a text that is not a whole number
    // is refused with the focus back, and nothing is valued.
    Q_INVOKABLE void EditNumeroOrdenExit(QObject* Sender = nullptr);
    // Double click on the number (while it may be changed): the orders' search.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void MostrarDescripcion();
    void Mostrar();
    int m_ordenFija = 0;
    QList<TFilaValoracionOT> m_filas;
    TMDFabricacion* m_fabricacion = nullptr;
    std::unique_ptr<TMDFabricacion> m_fabricacionPropia;
};
