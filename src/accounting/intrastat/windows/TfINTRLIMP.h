#pragma once
// "Intrastat: Listado de Impresos de Partidas": prints the Intrastat declaration of one flow and
// period on the paper forms (N, S and O of dispatches and of arrivals), each a print format the
// users keep. The items are merged as in the declaration file but keep their member-state codes
// as typed; the header carries the company, the declaring agent, the Intrastat office and the
// number of lines.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QList>
#include <QVariantMap>

class TEdit;
class TRadioGroup;

class TfINTRLIMP : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfINTRLIMP(QWidget* parent = nullptr);

    // The six form kinds, in the order of TipoImpreso.
    static const QStringList& TiposDocumento();

    TRadioGroup* TipoImpreso = nullptr;
    TEdit *EditEjercicio = nullptr, *EditMes = nullptr, *NumeroPeriodo = nullptr, *FechaLugarEmision = nullptr;
    TComboBox* CaracterDeclaracion = nullptr;
    TCheckBox* ReagrupacionAutomaticaPartidas = nullptr;

    // The rows of the last run, as written to the print tables.
    const QList<QVariantMap>& Cabecera() const { return m_cabecera; }
    const QList<QVariantMap>& Lineas() const { return m_lineas; }

    // Offers the formats of the chosen kind, the first one chosen.
    Q_INVOKABLE void FormularioNExpedicionClick(QObject* Sender = nullptr);

protected:
    void Listar() override;

private:
    void Llenar();
    QList<QVariantMap> m_cabecera, m_lineas;
};
