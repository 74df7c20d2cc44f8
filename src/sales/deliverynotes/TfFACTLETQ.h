#pragma once
// "Listado de Etiquetas de Envío de Lista de Empaque": shipping labels of the packing lists of a
// selection of delivery notes, per container, per package or per article, as many copies of
// each as the packing list asks, printed through a format of the document type "Etiqueta
// Envio". The packing-list entry window presets its note and level.

#include "platform/ui/Form.h"

#include <QStringList>
#include <QVariantMap>

class QRadioButton;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TMDAlmacen;
class TSqlConnection;

class TfFACTLETQ : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTLETQ(QWidget* parent = nullptr);
    ~TfFACTLETQ() override;

    static QString Titulo() { return QStringLiteral("Listado de Etiquetas de Envío de Lista de Empaque"); }
    static const QString kTipoDocumento;
    // What an opener sets before creating the window (applied when a note bound is not 0).
    static int DesdeAlbaranPreset, HastaAlbaranPreset;
    static bool PorContenedorPreset, PorEnvasePreset, PorArticuloPreset;

    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr, *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TComboBox* EditFormatoImpreso = nullptr;
    QRadioButton *PorContenedor = nullptr, *PorEnvase = nullptr, *PorArticulo = nullptr;
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton *pbListar = nullptr, *pbSalir = nullptr;
    bool Listando = false;
    // Forced output of the print engine ("PDF:" and a file).
    QString ImpresoraIncondicional;
    // The engine's table kept after the run (for checks).
    bool ConservarTemporal = false;
    QString TablaTemporal() const { return m_tabla; }
    int EtiquetasListadas() const { return m_etiquetas; }

    Q_INVOKABLE void pbListarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    bool CamposValidos();
    void Listar();
    void EtiquetasAlbaran(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran);
    void Agregar(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran, const QVariantMap& Linea,
                 int Copias, const QVariantMap& Nivel);

    TMDAlmacen* m_almacen = nullptr;
    QStringList m_codigos;
    QString m_tabla;
    int m_etiquetas = 0;
    int m_numero = 1;
    int m_ordinal = 0;
};
