/*
 * Adds plate, arrival date and arrival hour to the shared dispatch listing, checks the last two
 * and copies all three into the data for printing. The static presets are read in the constructor,
 * so an opener has to set them beforehand.
 */
#include "edi/exchange/windows/TfODETLALB.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"

#include <QDateTime>

qint64 TfODETLALB::DesdeAlbaranListado = 0;
qint64 TfODETLALB::HastaAlbaranListado = 0;
bool TfODETLALB::ListadoDirecto = false;

TfODETLALB::TfODETLALB(QWidget* parent)
    : TfODETListadoExpedicion(parent, QStringLiteral("fODETLALB"), Titulo(), TDocumentoExpedicion::AlbaranEDI)
{
    Matricula = Caja("Matricula", QStringLiteral("Matrícula"), 10);
    FechaLlegada = Caja("FechaLlegada", QStringLiteral("Fecha Llegada"), 10);
    HoraLlegada = Caja("HoraLlegada", QStringLiteral("Hora Llegada"), 8);
    // The arrival hour starts at the current time, in the full form "HH:mm:ss" that fills the
    // box's 8 characters.
    HoraLlegada->SetText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    Completar(true);
    AplicarPresets(DesdeAlbaranListado, HastaAlbaranListado, ListadoDirecto);
}

bool TfODETLALB::CajasCorrectas()
{
    // The first wrong box stops the checks; the plate is free text and is not checked.
    return EsFechaValida(FechaLlegada->Text(), QStringLiteral("Fecha Llegada")) &&
           EsHoraValida(HoraLlegada->Text(), QStringLiteral("Hora Llegada"));
}

void TfODETLALB::Datos(TDatosExpedicion& d) const
{
    d.Matricula = Matricula->Text();
    d.FechaLlegada = FechaHoraCaja(FechaLlegada);
    d.HoraLlegada = FechaHoraCaja(HoraLlegada);
}
