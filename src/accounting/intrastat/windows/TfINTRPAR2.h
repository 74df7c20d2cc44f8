#pragma once
// "Intrastat: Introducción de Partidas": the Intrastat items (INTRSTAT) in an editable grid,
// items of one declaration typed one after the other, and the two imports that make a month's
// items from the delivery notes (dispatches) and the goods receipts (arrivals). A new item is
// keyed "Expedicion", the current year and month, period "1", "Normal", number 1; the item's key
// is the flow, period, character and number; the description comes from the goods code while it
// is empty. Users with read-only access get no import.

#include "accounting/intrastat/TImportacionIntrastat.h"
#include "core/dialogs/masters/VentanaMaestroRejilla.h"

#include <functional>

class TfINTRPAR2 : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfINTRPAR2(QWidget* parent = nullptr);

    QPushButton* pbImportar_Albaranes = nullptr;
    QPushButton* pbImportar2_Entradas = nullptr;
    // The day the period questions start from (today unless a test pins it).
    std::function<QDate()> Hoy = [] { return QDate::currentDate(); };
    // The import used by the buttons (its document totals may be replaced).
    TImportacionIntrastat* Importacion() const { return m_importacion.get(); }

    Q_INVOKABLE void pbImportar_AlbaranesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportar2_EntradasClick(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ExisteClave(const QVariant& Valor) override;
    bool ComprobarColumna(const QString& Campo) override;
    bool ComprobarFila() override;

private:
    void Importar(TImportacionIntrastat::TOrigen Origen);
    void DescripcionDeMercancia();
    std::unique_ptr<TImportacionIntrastat> m_importacion;
};
