#pragma once
// "Listado de Documento de Aviso a Transportista": the advice to the carrier that the goods of
// a range of delivery notes are ready for pick-up, with the carrier's address, the pick-up date
// and hours, the arrival date and a line per article with its packages and gross weight,
// through a format of the type "Aviso Transporte".

#include "edi/exchange/windows/TfODETListadoExpedicion.h"

class TfODETLAVI : public TfODETListadoExpedicion
{
    Q_OBJECT
public:
    explicit TfODETLAVI(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Documento de Aviso a Transportista"); }
    // What an opener sets before making the window (both 0: no range).
    static qint64 DesdeAlbaranListado, HastaAlbaranListado;
    static bool ListadoDirecto;

    TEdit* FechaRecogida = nullptr;
    TEdit* DesdeHoraRecogida = nullptr;
    TEdit* HastaHoraRecogida = nullptr;

protected:
    bool CajasCorrectas() override;
    void Datos(TDatosExpedicion& Datos) const override;
};
