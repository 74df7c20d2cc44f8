#pragma once
// "Generación de Albaranes de Recibos": the customer range, series, date, grouping,
// analysis-group ranges and periodicities of a run of delivery notes from recurring receipts.
// The delivery-note window shows it modally and then moves to the last note written.

#include "sales/deliverynotes/TfFACTGRECGeneracion.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfFACTGREC : public QDialog
{
    Q_OBJECT
public:
    TfFACTGREC(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen, TServicioAlbaranes& Servicio,
               QWidget* parent = nullptr);

    QLineEdit* DesdeCliente = nullptr;
    QLineEdit* HastaCliente = nullptr;
    // Look-ups of SERIE and AGRPCION: each item shows the Descripcion and keeps the Codigo.
    QComboBox* EditSerie = nullptr;
    QLineEdit* FechaAlbaran = nullptr;
    QComboBox* EditTipoAgrupacion = nullptr;
    QPushButton* pbRangoGruposAnalisis = nullptr;
    QCheckBox* GenerarMensual = nullptr;
    QCheckBox* GenerarTrimestral = nullptr;
    QCheckBox* GenerarSemestral = nullptr;
    QCheckBox* GenerarAnual = nullptr;
    QLabel* StatusBar = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;

    QString GruposAnalisisSeleccionados;
    bool Procesando = false;
    int UltimoAlbaranGenerado = 0;
    TResultadoGeneracionRecibos Resultado;

    // The checks and the run; false (after the message) when an entry is wrong.
    Q_INVOKABLE bool pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);

protected:
    void closeEvent(QCloseEvent* Evento) override;

private:
    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    TGeneracionRecibos m_generacion;
};
