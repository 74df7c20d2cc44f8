#pragma once
// "Listado de Documentos de Orden de Fabricación": prints the documents of a range of
// manufacturing orders (the shop-floor sheet, or the labels attached to an order) through the
// print engine, one per order or one per order and component, and then, when asked, the
// orders' linked documents. Its callers preset the order range with the properties
// DesdeNumeroOrden and HastaNumeroOrden (read when it is first shown, then cleared); with the
// framework's ListadoAutomatico set it lists at once without preview and closes.

#include "core/dialogs/TfListadoSeleccion.h"

#include "production/core/DocumentoOrdenFabricacion.h"

#include <QStringList>

#include <functional>

class QRadioButton;
class TCheckBox;
class TEdit;
class TMDAlmacen;

class TfPRODLDOF : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfPRODLDOF(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfPRODLDOF() override;

    QRadioButton* ImpresoDocumentoOf = nullptr;
    QRadioButton* ImpresoEtiquetaAdjuntaOF = nullptr;
    TEdit *DesdeOrden = nullptr, *HastaOrden = nullptr;
    TEdit *DesdeSecuencia = nullptr, *HastaSecuencia = nullptr;
    TCheckBox* ListarOrdenesValoradas = nullptr;
    TCheckBox* ListarDescripcionProceso = nullptr;
    TCheckBox* SepararPorComponentes = nullptr;
    TCheckBox* ImprimirOperacionesExternas = nullptr;
    TCheckBox* ListarMateriales = nullptr;
    TCheckBox* ImprimirDocElectronica = nullptr;

    // The print formats of the kind the radio buttons choose.
    Q_INVOKABLE void ImpresoDocumentoOfClick();
    // The run: the engine's tables filled and printed, then the linked documents.
    void Listado();

    // What the last run wrote into the engine's tables (for its callers' checks).
    TFilasDocumentoOF FilasListadas;
    // The engine's tables kept after the run (for checks) and their names.
    bool ConservarTemporales = false;
    QString TablaCabecera, TablaLineas;
    // What the print engine answered in the last run (TResultadoImpresion as int; -1: none).
    int ResultadoImpresion = -1;
    // The linked documents the last run printed, and the image and text printing they go
    // through (tests replace it; default: Qt's printer).
    QStringList DocumentosImpresos;
    std::function<bool(const QString& Archivo, bool Imagen, QString& Error)> ImprimirConQt;
    // The document responsibility of an order (default: the data module's).
    std::function<QVariantList(qint64)> Responsabilidad;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void AlCerrar() override;
    void showEvent(QShowEvent* e) override;

private:
    TSeleccionDocumentoOF Seleccion() const;
    void ImprimirDocumentos(const TSeleccionDocumentoOF& s);
    TMDAlmacen* m_almacen = nullptr;
    bool m_mostrada = false;
};
