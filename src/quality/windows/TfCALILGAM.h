#pragma once
// "Listado de Gamas de Control": control plans printed through a format of the document type
// "Gama Control", one document per plan with its characteristics, responsibility and history.
// The plans are those of a code range, those of an article range (grouped in one document per
// article, or one per article and plan), or those of the manufacturing-order operations listed
// in the memo (one "order/sequence" a line, added by double-clicking it). The control plan
// window presets the code range (DesdeGamaInicial and HastaGamaInicial, also taken without
// "Inicial"), read when the window is first shown and then forgotten.

#include "core/dialogs/TfListadoSeleccion.h"
#include "quality/ListadoGamas.h"

class TCheckBox;
class TEdit;
class TMemo;

class TfCALILGAM : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfCALILGAM(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Gamas de Control"); }

    TEdit *DesdeGama = nullptr, *HastaGama = nullptr, *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TCheckBox *IncorporarDescripcionAmpliada = nullptr, *pbAgruparPorArticulo = nullptr,
              *pbImprimirGamasDocumentos = nullptr;
    TMemo* NumerosDocumento = nullptr;

    TSeleccionGamas Seleccion() const;
    // Adds the operation the search chose (its order and sequence keys) to the memo, a line each.
    void AgregarOperacion(const QVariant& Elegida);
    // The engine's tables kept after the run (for checks).
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }

    Q_INVOKABLE void pbImprimirGamasDocumentosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void NumerosDocumentoDblClick(QObject* Sender = nullptr);

protected:
    void Listar() override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_presetsLeidos = false;
    QString m_cabecera, m_lineas;
};
