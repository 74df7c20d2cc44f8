#pragma once
// The sales module's companion: the one seam where an installation could answer some of the
// sales module's operations its own way. This system hands it nothing (the sales module's list
// of redirected operations is empty), so each hook gives the neutral answer.

#include <QObject>
#include <QString>

class TMDFacturacionExt : public QObject
{
    Q_OBJECT
public:
    explicit TMDFacturacionExt(QObject* Owner = nullptr);

    double RiesgoEnCursoSQL() const { return 0; }
    void VerDetalleRiesgoEnCurso() const {}
    void CalculaTotalesAlbaran() const {}
    void EnviarAlbaranPorEMail() const {}
    bool EnviarFacturaPorEMail() const { return true; }
    int GenerarAlbaran() const { return 0; }
    void CalcularVencimientosFactura() const {}
    QString PostprocesarAlbaran() const { return {}; }
    QString PostprocesarPacking() const { return {}; }
    QString AsignarEmbalajeYTransporte() const { return {}; }
    void CalcularPesosPackingList() const {}
    void ActualizaDatosIntrastat() const {}
};

// Whether a carrier routine hands its shipment data to its customisation hook (its name in the
// customisation list, which is empty in this system).
bool EsRutinaTransportistaPersonalizada(const QString& Rutina);
