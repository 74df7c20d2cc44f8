#pragma once
// "Listado de Informes de No Conformidad": the non-conformity reports of a number and date range
// printed through a format of the document type "No Conformidad", one row per report. The
// non-conformity window presets its current report (DesdeNumeroInformeInicial,
// HastaNumeroInformeInicial, DesdeFechaInicial, HastaFechaInicial, also read without
// "Inicial"); the presets are read when the window is first shown and then forgotten, the dates
// only when a number was set.

#include "core/dialogs/TfListadoSeleccion.h"
#include "quality/ListadoNoConformidades.h"

class TEdit;

class TfCALILDNC : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfCALILDNC(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Informes de No Conformidad"); }

    TEdit *DesdeNumeroInforme = nullptr, *HastaNumeroInforme = nullptr, *DesdeFecha = nullptr, *HastaFecha = nullptr;

    TSeleccionListadoNC Seleccion() const;
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void showEvent(QShowEvent* event) override;

private:
    void AplicarPresets();

    bool m_presetsLeidos = false;
    QString m_cabecera;
};
