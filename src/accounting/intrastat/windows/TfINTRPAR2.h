#pragma once
// "Intrastat: Introducción de Partidas": the Intrastat items (INTRSTAT) in an editable grid over
// the items the user pre-selects (the grid opens empty), items of one declaration typed one
// after the other, and the two imports that make a month's items from the delivery notes
// (dispatches) and the goods receipts (arrivals), after which the grid shows that month. A new
// item is keyed "Expedicion", the current year and month, period "1", "Normal", number 1; the
// item's key is the flow, period, character and number; the description comes from the goods
// code while it is empty. Users with read-only access get a grid that takes no input, and no
// adding, deleting or import. The user's layout of the grid is kept between uses.

#include "accounting/intrastat/TImportacionIntrastat.h"
#include "core/dialogs/masters/VentanaMaestroRejilla.h"
#include "platform/base/Reloj.h"

#include <functional>

class TMenuItem;

class TfINTRPAR2 : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfINTRPAR2(QWidget* parent = nullptr);

    QPushButton* pbImportar_Albaranes = nullptr;
    QPushButton* pbImportar2_Entradas = nullptr;
    // The large button over the empty grid.
    QPushButton* pbPreseleccionar = nullptr;
    TMenuItem* PreseleccionarDatos1 = nullptr;
    TMenuItem* RestaurarConfiguracionRejilla1 = nullptr;

    // The values last entered in the pre-selection, offered again the next time.
    QString ValoresPreseleccion;
    // The condition of the rows shown, without the word WHERE ("" for every item).
    QString RangoPreseleccionDatosWHERE;
    // True while an import writes items.
    bool EsImportacionDatos = false;

    // The day the period questions start from (today unless a test pins it).
    std::function<QDate()> Hoy = [] { return Reloj::Hoy(); };
    // The import used by the buttons (its document totals may be replaced).
    TImportacionIntrastat* Importacion() const { return m_importacion.get(); }

    Q_INVOKABLE void pbImportar_AlbaranesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportar2_EntradasClick(QObject* Sender = nullptr);
    // The pre-selection dialog (F10, the menu entry or the large button).
    Q_INVOKABLE void PreseleccionarDatos1Click(QObject* Sender = nullptr);
    // Shows the items of RangoPreseleccionDatosWHERE in key order.
    Q_INVOKABLE void AplicarRango();
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void RestaurarConfiguracionRejilla1Click(QObject* Sender = nullptr);
    // The description's ellipsis: the text viewer on the item's description.
    Q_INVOKABLE void DBGrid1EditButtonClick(QObject* Sender = nullptr);
    // Puts the row into edit; on the goods-code column, the goods-code search.
    Q_INVOKABLE void DBGrid1DblClick(QObject* Sender = nullptr);
    // Items are not copied to other companies: the command only says so.
    Q_INVOKABLE void CopiarRegistrosaOtrasEmpresas1Click(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ExisteClave(const QVariant& Valor) override;
    bool ComprobarColumna(const QString& Campo) override;
    bool ComprobarFila() override;
    bool EscrituraBloqueada() const override { return m_soloLectura; }
    bool SiguienteTrasGrabar() const override { return !EsImportacionDatos; }

private:
    void CrearPreseleccion();
    void Importar(TImportacionIntrastat::TOrigen Origen);
    void DescripcionDeMercancia();
    std::unique_ptr<TImportacionIntrastat> m_importacion;
    bool m_soloLectura = false;
};
