/*
 * Adds the pick-up date, the pick-up hours from and to, and the arrival date to the shared
 * dispatch listing for the carrier's advice. CajasCorrectas checks the four boxes and Datos turns
 * them into values for printing. The static range and direct flag are applied at the end of the
 * constructor, so they have to be set before the window is made.
 */
#include "edi/exchange/windows/TfODETLAVI.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"

qint64 TfODETLAVI::DesdeAlbaranListado = 0;
qint64 TfODETLAVI::HastaAlbaranListado = 0;
bool TfODETLAVI::ListadoDirecto = false;

TfODETLAVI::TfODETLAVI(QWidget* parent)
    : TfODETListadoExpedicion(parent, QStringLiteral("fODETLAVI"), Titulo(), TDocumentoExpedicion::AvisoTransporte)
{
    FechaRecogida = Caja("FechaRecogida", QStringLiteral("Fecha Recogida"), 10);
    DesdeHoraRecogida = Caja("DesdeHoraRecogida", QStringLiteral("Hora Recogida de"), 8);
    // The caption "a" reads on from the box before it, "Hora Recogida de", so the two must stay
    // together and in this order.
    HastaHoraRecogida = Caja("HastaHoraRecogida", QStringLiteral("a"), 8);
    FechaLlegada = Caja("FechaLlegada", QStringLiteral("Fecha Llegada"), 10);
    Completar(true);
    AplicarPresets(DesdeAlbaranListado, HastaAlbaranListado, ListadoDirecto);
}

bool TfODETLAVI::CajasCorrectas()
{
    // Checked in the order of the form, stopping at the first wrong box. The names passed are
    // fuller than the captions, as "a" alone would not tell which hour is meant.
    return EsFechaValida(FechaRecogida->Text(), QStringLiteral("Fecha Recogida")) &&
           EsHoraValida(DesdeHoraRecogida->Text(), QStringLiteral("Desde Hora Recogida")) &&
           EsHoraValida(HastaHoraRecogida->Text(), QStringLiteral("Hasta Hora Recogida")) &&
           EsFechaValida(FechaLlegada->Text(), QStringLiteral("Fecha Llegada"));
}

void TfODETLAVI::Datos(TDatosExpedicion& d) const
{
    d.FechaRecogida = FechaHoraCaja(FechaRecogida);
    d.DesdeHoraRecogida = FechaHoraCaja(DesdeHoraRecogida);
    d.HastaHoraRecogida = FechaHoraCaja(HastaHoraRecogida);
    d.FechaLlegada = FechaHoraCaja(FechaLlegada);
}
