#pragma once
// "Listado de Documento de Expedición EDI": the dispatch document of the delivery notes of a
// range sent to an EDI customer, with the unloading point, the vehicle plate, the number of
// packages and a line per article with the customer's order reference, lot, unit, quantity per
// package and the ranges of container and package labels, through a format of the type
// "Albaran EDI".

#include "edi/exchange/windows/TfODETListadoExpedicion.h"

class TfODETLALB : public TfODETListadoExpedicion
{
    Q_OBJECT
public:
    explicit TfODETLALB(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Documento de Expedición EDI"); }
    // What an opener sets before making the window (both 0: no range).
    static qint64 DesdeAlbaranListado, HastaAlbaranListado;
    static bool ListadoDirecto;

    TEdit* Matricula = nullptr;
    TEdit* HoraLlegada = nullptr;

protected:
    bool CajasCorrectas() override;
    void Datos(TDatosExpedicion& Datos) const override;
};
