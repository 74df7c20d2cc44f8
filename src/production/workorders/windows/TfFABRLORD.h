#pragma once
// "Listado de Ordenes de Trabajo": prints a range of work orders with a print format of the
// kind "Orden Trabajo", one header per order and below it the units of the kinds asked for, and
// then, when asked, the documents attached to those orders. The work-order window presets the
// range with the properties DesdeOrdenListado and HastaOrdenListado (read when the window is
// first shown, then cleared); with the framework's ListadoAutomatico set it lists at once
// without preview and closes.

#include "core/dialogs/TfListadoSeleccion.h"
#include "production/core/DocumentoOrdenFabricacion.h"

#include <QStringList>

#include <functional>
#include <memory>

class TCheckBox;
class TEdit;
class TMDFabricacion;

class TfFABRLORD : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFABRLORD(QWidget* parent = nullptr);
    ~TfFABRLORD() override;

    TEdit *DesdeOrden = nullptr, *HastaOrden = nullptr;
    TCheckBox* UnidadesCOM = nullptr;
    TCheckBox* UnidadesEXT = nullptr;
    TCheckBox* UnidadesINT = nullptr;
    TCheckBox* ImprimirDocElectronica = nullptr;

    // The run: the engine's tables filled and printed, then the attached documents.
    void Listado();

    // What the last run wrote into the engine's tables (for its callers' checks).
    TFilasDocumentoOF FilasListadas;
    // The engine's tables kept after the run (for checks) and their names.
    bool ConservarTemporales = false;
    QString TablaCabecera, TablaLineas;
    // What the print engine answered in the last run (TResultadoImpresion as int; -1: none).
    int ResultadoImpresion = -1;
    // The attached documents the last run printed, and the image and text printing they go
    // through (tests replace it; default: Qt's printer).
    QStringList DocumentosImpresos;
    std::function<bool(const QString& Archivo, bool Imagen, QString& Error)> ImprimirConQt;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void AlCerrar() override;
    void showEvent(QShowEvent* e) override;

private:
    TSqlConnection& Empresa() const;
    bool ImprimirOrdenes(qint64 Desde, qint64 Hasta);
    bool m_mostrada = false;
    TMDFabricacion* m_fabricacion = nullptr;
    std::unique_ptr<TMDFabricacion> m_fabricacionPropia;
};
