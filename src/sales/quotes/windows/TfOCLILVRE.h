#pragma once
// "Listado de Visitas a Realizar": the customers due for a visit between two dates (today to
// today at opening), chosen by customer, agent and analysis-group ranges, previewed or printed
// through the report TfOCQRLVRE.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/quotes/VisitasARealizar.h"

class TEdit;
class TMDAlmacen;

class TfOCLILVRE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfOCLILVRE(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfOCLILVRE() override;

    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    // The analysis-group ranges last chosen with pbRangoGruposAnalisis.
    QString GruposAnalisisSeleccionados;

    // What the last run listed (for its callers' checks).
    QVector<TVisitaARealizar> VisitasListadas;
    QString TituloListado;
    int PaginasPDF = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    // The options the boxes hold (valid once they are checked).
    ParametrosVisitasARealizar Parametros() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDAlmacen* m_almacen = nullptr;
};
