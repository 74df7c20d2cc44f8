#pragma once
// "Listado de Informes de Inspección": the inspection reports of a selection printed through a
// format of the document type "Inspeccion Recepcion" or "Inspeccion OF" (the kind of report
// chosen), one header row per report and one line per measured characteristic. Its openers
// preset the selection when they create it: the map "PresetInformes" (NumeroInformeDesde,
// NumeroInformeHasta, DocumentoDesde, DocumentoHasta, TipoInforme), or the properties
// DesdeInformeInicial, HastaInformeInicial, DesdeDocumentoInicial, HastaDocumentoInicial and
// TipoImpresoInicial (also under the names without "Inicial", the type as TipoInforme or
// TipoDocumento). They are read when the window is first shown and then forgotten.

#include "core/dialogs/TfListadoSeleccion.h"
#include "quality/ListadoInspecciones.h"

class QRadioButton;
class TEdit;

class TfCALILINS : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfCALILINS(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Informes de Inspección"); }

    QRadioButton *InspeccionRecepcion = nullptr, *InspeccionOF = nullptr;
    TEdit *DesdeInforme = nullptr, *HastaInforme = nullptr, *DesdeDocumento = nullptr, *HastaDocumento = nullptr;

    // The selection as typed (valid once DatosCorrectos() passed).
    TSeleccionInspecciones Seleccion() const;
    // The engine's tables kept after the run (for checks).
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }

    Q_INVOKABLE void InspeccionRecepcionClick(QObject* Sender = nullptr);

protected:
    // The kinds of report a listing on the same selection offers: the buttons' texts and the
    // formats' document types.
    struct TTiposImpreso {
        QString Recepcion, OF, TipoRecepcion, TipoOF;
    };
    // The format box, the two kinds and the four ranges; the caller adds its own rows and
    // calls Completar().
    TfCALILINS(QWidget* parent, const QString& Nombre, const QString& Titulo, const TTiposImpreso& Tipos);

    bool DatosCorrectos() override;
    void Listar() override;
    void showEvent(QShowEvent* event) override;

    // The engine's tables of the last run.
    QString m_cabecera, m_lineas;

private:
    void AplicarPresets();

    TTiposImpreso m_tipos;
    bool m_presetsLeidos = false;
};
