#pragma once
// "Introducción de Informes de Inspección": an inspection report's header (INSPECC) with its
// characteristic lines (LINSPECC) below. What a save or deletion does to the inspected document
// is the quality service's (TServicioInspecciones): a line save posts or withdraws the results
// and derives the state, a new report gets its plan's lines, a changed complete report is
// posted again, and the deletion takes the lines, the posted parts and the non-conformity
// reports with the report, all in the deletion's transaction. Not on the menu: it opens by
// class name from its callers.
#include "core/dialogs/masters/VentanaDocumento.h"

#include <memory>

class TDBEdit;
class TMDProduccion;
class TServicioInspecciones;
class TXOQDBGrid;

class TfCALIINSP : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfCALIINSP(QWidget* parent = nullptr);
    ~TfCALIINSP() override;

    static QString Titulo() { return QStringLiteral("Introducción de Informes de Inspección"); }

    TDBEdit* EditNumeroInforme = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditNumeroDocumento = nullptr;
    TDBEdit* EditCodigoGama = nullptr;
    TDBEdit* EditEstado = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QPushButton* pbGenerar_InformeInspeccionAuto = nullptr;
    QPushButton* pbAccederA2_AccesoGama = nullptr;

    TServicioInspecciones& Servicio() { return *m_servicio; }
    // Places the window on a report; false when there is none of that number.
    bool SituarEnInforme(int NumeroInforme);
    // Places the window on a document's report (the first by number).
    bool SituarEnDocumento(const QString& NumeroDocumento);
    // "Cumplimentar automáticamente el informe": the open lines accepted and the report posted.
    Q_INVOKABLE void pbGenerar_InformeInspeccionAutoClick(QObject* Sender = nullptr);
    // "Acceso a la Gama de Control": the control-plan master on the report's plan; the window
    // opened (nullptr, after the message, when the plan does not exist).
    TForm* pbAccederA2_AccesoGamaClick(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    bool EliminarDependientes() override;
    bool EliminarRegistroMultiple() override;
    QString PreguntaEliminacionMultiple() const override;
    void NuevaLinea(TDataSet* DataSet) override;
    QString ComprobarNumeroDocumento(qint64 Numero) const override;

private:
    void CrearCabecera();
    int InformeActual() const;

    std::unique_ptr<TMDProduccion> m_produccionPropia;
    std::unique_ptr<TServicioInspecciones> m_servicio;
    QString m_datosAnteriores; // operator and date as the header's edit began
    bool m_eliminacionMultiple = false;
    bool m_cabeceraNueva = false; // the header being saved was inserted
};
