#pragma once
// "Listado de Etiquetas de Envío de Lista de Empaque": shipping labels of the packing lists of a
// selection of delivery notes, per container, per package or per article, as many copies of
// each as the packing list asks, printed through a format of the document type "Etiqueta
// Envio". The packing-list entry window presets its note and level.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/deliverynotes/RangoAlbaranes.h"

#include <QVariantMap>

class QRadioButton;
class TEdit;
class TMDAlmacen;
class TSqlConnection;

class TfFACTLETQ : public TfListadoSeleccion, public TRangoAlbaranes
{
    Q_OBJECT
public:
    explicit TfFACTLETQ(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Etiquetas de Envío de Lista de Empaque"); }
    static const QString kTipoDocumento;
    // What an opener sets before creating the window (applied when a note bound is not 0).
    static int DesdeAlbaranPreset, HastaAlbaranPreset;
    static bool PorContenedorPreset, PorEnvasePreset, PorArticuloPreset;

    QRadioButton *PorContenedor = nullptr, *PorEnvase = nullptr, *PorArticulo = nullptr;
    // The engine's table kept after the run (for checks).
    bool ConservarTemporal = false;
    QString TablaTemporal() const { return m_tabla; }
    int EtiquetasListadas() const { return m_etiquetas; }

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    void EtiquetasAlbaran(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran);
    void Agregar(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran, const QVariantMap& Linea,
                 int Copias, const QVariantMap& Nivel);

    TMDAlmacen* m_almacen = nullptr;
    QString m_tabla;
    int m_etiquetas = 0;
    int m_numero = 1;
    int m_ordinal = 0;
};
