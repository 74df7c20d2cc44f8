#pragma once
// "Intrastat: Partidas en Soporte Magnético": the electronic declaration of one flow and period.
// The items of the period's character and number range are merged (when asked) and written as
// the CUSDEC interchange "INTRSTAT.TXT" to the file the user chooses; the previous declaration's
// reference is typed only for corrections and cancellations.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QDateTime>

#include <functional>

class TEdit;
class TRadioGroup;

class TfINTRSMAG : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfINTRSMAG(QWidget* parent = nullptr);

    TRadioGroup* TipoDeclaracion = nullptr; // "Expediciones", "Importaciones"
    TEdit *EditEjercicio = nullptr, *EditMes = nullptr, *NumeroPeriodo = nullptr, *FechaEnvio = nullptr,
          *DesdePartida = nullptr, *HastaPartida = nullptr, *DeclaracionPrevia = nullptr;
    TComboBox *CaracterDeclaracion = nullptr, *Tipo = nullptr;
    TCheckBox *Prueba = nullptr, *ReagrupacionAutomaticaPartidas = nullptr;
    // The moment that makes the interchange reference (now unless a test pins it).
    std::function<QDateTime()> Ahora = [] { return QDateTime::currentDateTime(); };

    // The previous declaration's reference is typed only for corrections and cancellations.
    Q_INVOKABLE void CaracterDeclaracionClick(QObject* Sender = nullptr);

protected:
    bool DatosCorrectos() override;
    void Listar() override;
};
