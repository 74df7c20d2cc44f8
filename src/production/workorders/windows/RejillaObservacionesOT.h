#pragma once
// The work-order window's grid of operators' observations ("Obs.Operario"): typed in place on
// the part-entry grid, each column checked as it is left (the unit's process centre filled when
// the unit is left with none), a row saved as the cursor leaves it, the memo drawn cut to 100
// characters, and the names of the row's process, the unit's operation and the operator below.

#include "production/workorders/ObservacionesOT.h"
#include "production/workorders/windows/VentanaPartesOT.h"

class TServicioOrdenesTrabajo;

class TRejillaObservacionesOT : public TVentanaPartesOT
{
    Q_OBJECT
public:
    TRejillaObservacionesOT(TServicioOrdenesTrabajo& Servicio, QWidget* parent);
    // The observations of another order (0: none).
    void MostrarOrden(int NumeroOrden);
    int NumeroOrden() const { return m_orden; }

protected:
    QList<QVariantMap> LeerFilas(int Desde, int Cuantas, bool* Ok) override;
    QVariantMap NuevaFila(const QVariantMap* Anterior, const QVariantMap* Duplicada) override;
    bool SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva,
                      bool* Descartar) override;
    bool GrabarFila(QVariantMap& Fila, const QVariantMap& Antes, bool Nueva) override;
    bool EliminarFila(const QVariantMap& Fila) override;

private:
    TObservacionesOT m_observaciones;
    int m_orden = 0;
};
