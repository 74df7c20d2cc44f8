#pragma once
// "Consulta de Visitas": the customer visits of a selection of dates, customers, visit numbers
// and agents (and analysis groups of the customer and the agent), each with its customer's and
// agent's names, the customer's last visit and next planned visit, read by one bound statement
// and kept in memory for the sort orders, the column sorts and the filters; a row opens the
// visit entry on its visit. The customer master opens it on one customer and the last year.

#include "core/dialogs/ConsultaVentanaVentas.h"

class TfOCLICVIS : public TVentanaConsultaVentas
{
    Q_OBJECT
public:
    explicit TfOCLICVIS(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Visitas"); }

    QLineEdit* EditDesdeFecha = nullptr;
    QLineEdit* EditHastaFecha = nullptr;
    QLineEdit* EditDesdeVisita = nullptr;
    QLineEdit* EditHastaVisita = nullptr;
    QLineEdit* EditDesdeAgente = nullptr;
    QLineEdit* EditHastaAgente = nullptr;
    QRadioButton* PorFechaVisita = nullptr;
    QRadioButton* PorNumeroVisita = nullptr;
    QRadioButton* PorAgente = nullptr;
    QPushButton* pbAccederA_IntroduccionVisita = nullptr;

    // The customer's visits of the year up to Hoy, sorted by date (the customer master's entry).
    Q_INVOKABLE void AbrirParaCliente(int CodigoCliente, const QDate& Hoy);

    bool ValidacionDatosOK() override;
    // The visit entry on the current row's visit; nullptr when it cannot be shown.
    Q_INVOKABLE TForm* pbAccederA_IntroduccionVisitaClick(QObject* Sender = nullptr);
    // A visit has no lines to show.
    void VerDetalledeAlbaranClick(QObject*) override {}

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override
    {
        return QStringLiteral("CLIENTE=V.CodigoCliente\r\nAGENTE=V.CodigoAgente");
    }
    QString PerfilGruposAnalisis() const override { return QStringLiteral("Cliente,Agente"); }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int) const override { return true; }
    QColor ColorFila(int) const override { return {}; }
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroVisita"); }
    QStringList CamposTotales() const override { return {}; }
    QString NombreListado() const override { return QStringLiteral("C.Visitas|Consulta de Visitas"); }
    QString TextoVerDetalle() const override { return {}; }
};
