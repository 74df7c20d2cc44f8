#pragma once
// The work-order window's grid of operators' observations ("Obs.Operario"): typed in place on
// the part-entry grid, each column checked as it is left (the unit's process centre filled when
// the unit is left with none), a row saved as the cursor leaves it, the memo drawn cut to 100
// characters, and the names of the row's process, the unit's operation and the operator below.
// A double click searches the unit (of this order), the operator or the process into its cell
// (a stored row goes into edit first); the memo is edited whole in the text editor (the double
// click of its column, or the menu's entry); add with duplication copies the current row.

#include "production/workorders/ObservacionesOT.h"
#include "production/workorders/windows/VentanaPartesOT.h"

#include <functional>

class TServicioOrdenesTrabajo;

class TRejillaObservacionesOT : public TVentanaPartesOT
{
    Q_OBJECT
public:
    TRejillaObservacionesOT(TServicioOrdenesTrabajo& Servicio, QWidget* parent);
    // The observations of another order (0: none).
    void MostrarOrden(int NumeroOrden);
    int NumeroOrden() const { return m_orden; }

    // The text editor of the memo (title, text): the text kept (the same when cancelled). Tests
    // answer it in place of the dialog.
    std::function<QString(const QString& Titulo, const QString& Texto)> EditarTexto;
    QAction* EditarObservaciones1 = nullptr;
    // The memo of the current row in the editor, titled "Unidad: " and its unit; a changed text
    // puts the row in edit with it.
    Q_INVOKABLE void GridObservacionesEditButtonClick(QObject* Sender = nullptr);

protected:
    QList<QVariantMap> LeerFilas(int Desde, int Cuantas, bool* Ok) override;
    QVariantMap NuevaFila(const QVariantMap* Anterior, const QVariantMap* Duplicada) override;
    QPair<QString, QString> BusquedaColumna(const QString& Campo) const override;
    void EscribirBusqueda(QVariantMap& Fila, const QString& Campo, const QVariantList& Clave) override;
    bool SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva,
                      bool* Descartar) override;
    bool GrabarFila(QVariantMap& Fila, const QVariantMap& Antes, bool Nueva) override;
    bool EliminarFila(const QVariantMap& Fila) override;

private:
    TObservacionesOT m_observaciones;
    int m_orden = 0;
};
