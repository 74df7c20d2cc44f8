#pragma once
// "Listado de Lista de Empaque": the packing lists of a selection of delivery notes printed
// through a format of the document type "Lista Empaque". Each note becomes one header row of
// the print engine and each packing row one line, merged with the lines of the same article,
// container type and package type while "Agrupar Por Línea de Albarán" is checked; in the
// default (non-linear) layout the container and package columns appear only where a
// container or package begins. The packing-list entry window presets its note.

#include "platform/ui/Form.h"

#include <QDate>
#include <QStringList>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TMDAlmacen;
class TMDFacturacion;
class TSqlConnection;

class TfFACTLPAQ : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTLPAQ(QWidget* parent = nullptr);
    ~TfFACTLPAQ() override;

    static QString Titulo() { return QStringLiteral("Listado de Lista de Empaque"); }
    static const QString kTipoDocumento;
    // What an opener sets before creating the window (applied when a note bound is not 0).
    static int DesdeAlbaranPreset, HastaAlbaranPreset, DesdeClientePreset, HastaClientePreset;
    static QDate DesdeFechaPreset, HastaFechaPreset;
    // Print at once without preview and close (cleared when the window closes).
    static bool ListadoDirecto;

    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr, *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr, *DesdeFactura = nullptr, *HastaFactura = nullptr;
    TComboBox* EditFormatoImpreso = nullptr;
    TCheckBox *VisualizacionPrevia = nullptr, *AgruparPorLineaAlbaran = nullptr, *EnFormatoLineal = nullptr;
    TButton *pbListar = nullptr, *pbSalir = nullptr;
    bool Listando = false;
    // Forced output of the print engine ("PDF:" and a file).
    QString ImpresoraIncondicional;
    // The engine's tables kept after the run (for checks).
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }

    Q_INVOKABLE void pbListarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    bool CamposValidos();
    void Listar();
    void Cabecera(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran);
    void Lineas(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran);

    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    QStringList m_codigos;
    QString m_cabecera, m_lineas;
};
