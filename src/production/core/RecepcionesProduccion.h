#pragma once
// What goods receipts ask of production: posting and undoing the work part of an external
// operation (operator 0), and the material part, with its "SOF" movement, of a received article
// whose destination is a manufacturing order ("OF:"). The receipt line each such material part
// came from is recorded (PARTMATE), so that undoing the line removes that part and no other.
// Work-order destinations ("OT:", "UC:") are handed to the work-order area's hook, and refused
// while it is unset.
#include "purchasing/receipts/ServicioRecepciones.h"

#include <functional>

class TMDProduccion;

// The work-order side of a receipt's material parts, filled by the work-order area.
struct TMaterialesOrdenTrabajo
{
    std::function<bool(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea, QString& Error)> Generar;
    std::function<bool(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea, const QDate& FechaIdentifica,
                       QString& Error)>
        Eliminar;
};

class TRecepcionesProduccion : public TProduccionRecepciones
{
public:
    // The production module asked at each call (the open company's unless another is given).
    explicit TRecepcionesProduccion(std::function<TMDProduccion*()> Modulo = {});

    bool ActualizarParte(int NumeroParte, const QDateTime& Fecha, const QDateTime& Hora, QString& Error) override;
    bool DesactualizarParte(int NumeroParte, const QDateTime& Fecha, const QDateTime& Hora, QString& Error) override;
    bool GenerarParteMateriales(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea,
                                QString& Error) override;
    bool EliminarParteMateriales(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea,
                                 const QDate& FechaIdentifica, QString& Error) override;

    // The program's work-order hook.
    static TMaterialesOrdenTrabajo& MaterialesOrdenTrabajo();

private:
    TMDProduccion* Modulo() const;
    std::function<TMDProduccion*()> m_modulo;
};
