#pragma once
// "Exportación de Mensajes EDI de Expediciones": the despatch advices (AVIEXP, DESADV or VDA
// 4913) of a customer's delivery notes, with the packing list or without, one file each, from
// the menu or for one delivery note from the packing-list window. The writer's article and
// container tables belong to the window: emptied before each note, gone when it closes.

#include "edi/messages/windows/TfODETExportacionEDI.h"

class QCheckBox;
class QRadioButton;

class TfODETEDES : public TfODETExportacionEDI
{
    Q_OBJECT
public:
    explicit TfODETEDES(QWidget* parent = nullptr);

    QLineEdit* DesdeAlbaran = nullptr;
    QLineEdit* HastaAlbaran = nullptr;
    QLineEdit* DesdeFechaAlbaran = nullptr;
    QLineEdit* HastaFechaAlbaran = nullptr;
    QLineEdit* EditFechaLlegada = nullptr;
    QLineEdit* EditHoraLlegada = nullptr;
    QLineEdit* EditMatricula = nullptr;
    QRadioButton* rbAVIEXP = nullptr;
    QRadioButton* rbDESADV = nullptr;
    QRadioButton* rbVDA = nullptr;
    QRadioButton* rbConListaEmpaque = nullptr;
    QRadioButton* rbSinListaEmpaque = nullptr;
    QCheckBox* RetornoDeCarro = nullptr;
    QCheckBox* VisualizarFichero = nullptr;
    QPushButton* pbAccederA_ConfMensaje = nullptr;

    // The customer's despatch standard ("" until a customer is found).
    QString NormaMensaje() const { return m_norma; }
    // What the writer held after the last note of the last run.
    const TTemporalesDespachoEDI& Temporales() const { return m_temporales; }

public slots:
    void rbDESADVClick();
    // The template master on the row the list stands on (closed again when it is not there).
    TForm* pbAccederA_ConfMensajeClick();

protected:
    void CrearControlesPropios() override;
    void ClienteEncontrado(int Codigo) override;
    QString NombrePropuesto(bool ConCIF) override;
    bool ValidarDatos() override;
    QList<TDocumentoExportadoEDI> Ejecutar(const QString& Fichero) override;
    void DespuesDeGenerar() override;
    void AplicarPresetPropio() override;

private:
    QString TipoMensaje() const;
    QString m_norma;
    TTemporalesDespachoEDI m_temporales;
};
