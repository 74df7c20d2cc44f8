#pragma once
// "Listado de Lista de Empaque": the packing lists of a selection of delivery notes printed
// through a format of the document type "Lista Empaque". Each note becomes one header row of
// the print engine and each packing row one line, merged with the lines of the same article,
// container type and package type while "Agrupar Por Línea de Albarán" is checked; in the
// default (non-linear) layout the container and package columns appear only where a
// container or package begins. The packing-list entry window presets its note.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/deliverynotes/RangoAlbaranes.h"

#include <QDate>

class TCheckBox;
class TEdit;
class TMDAlmacen;
class TMDFacturacion;
class TSqlConnection;

class TfFACTLPAQ : public TfListadoSeleccion, public TRangoAlbaranes
{
    Q_OBJECT
public:
    explicit TfFACTLPAQ(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Lista de Empaque"); }
    static const QString kTipoDocumento;
    // What an opener sets before creating the window (applied when a note bound is not 0).
    static int DesdeAlbaranPreset, HastaAlbaranPreset, DesdeClientePreset, HastaClientePreset;
    static QDate DesdeFechaPreset, HastaFechaPreset;
    // Print at once without preview and close (cleared when the window closes).
    static bool ListadoDirecto;

    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr;
    TCheckBox *AgruparPorLineaAlbaran = nullptr, *EnFormatoLineal = nullptr;
    // The engine's tables kept after the run (for checks).
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void AlCerrar() override { ListadoDirecto = false; }

private:
    void Cabecera(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran);
    void Lineas(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran);

    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    QString m_cabecera, m_lineas;
};
