#pragma once
// "Consulta de Ofertas a Cliente": the customer quotes of a selection of numbers, customers,
// quote and request dates, each with its taxable base and total, currency and revisions, filtered
// in memory by their global situation, with totals, a quote's lines, access to the quote, and a
// quote's revision history (the same window showing the origin quote and its revisions).

#include "core/dialogs/ConsultaVentanaVentas.h"
#include "sales/quotes/ConsultaOfertas.h"

class TfOCLICOFE : public TVentanaConsultaVentas
{
    Q_OBJECT
    // Set by the windows that open the revision history by class name: the origin quote fills
    // the number ranges, and the history then shows it with its revisions.
    Q_PROPERTY(int NumeroOferta READ NumeroOferta WRITE SetNumeroOferta)
    Q_PROPERTY(bool VerSoloRevisionesOferta READ VerSoloRevisionesOferta WRITE SetVerSoloRevisionesOferta)

public:
    explicit TfOCLICOFE(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Ofertas a Cliente"); }

    QLineEdit* EditDesdeFOferta = nullptr;
    QLineEdit* EditHastaFOferta = nullptr;
    QLineEdit* EditDesdeFSolicitud = nullptr;
    QLineEdit* EditHastaFSolicitud = nullptr;
    QLineEdit* EditDesdeNumeroOferta = nullptr;
    QLineEdit* EditHastaNumeroOferta = nullptr;
    QRadioButton* PorFechaOferta = nullptr;
    QRadioButton* PorNumeroOferta = nullptr;
    QRadioButton* PorFechaSolicitud = nullptr;
    QCheckBox* Solicitadas = nullptr;
    QCheckBox* Ofertadas = nullptr;
    QCheckBox* Sustituidas = nullptr;
    QCheckBox* Resueltas = nullptr;
    QPushButton* pbAccederA_IntroduccionOfertas = nullptr;

    int NumeroOferta() const;
    void SetNumeroOferta(int Numero);
    bool VerSoloRevisionesOferta() const { return m_historial; }
    // On: the query also returns the quotes whose origin is the "Desde Nº Oferta" quote, and
    // applies once that quote is set.
    void SetVerSoloRevisionesOferta(bool Activo);

    bool ValidacionDatosOK() override;
    Q_INVOKABLE TForm* pbAccederA_IntroduccionOfertasClick(QObject* Sender = nullptr);
    // "&Ver Detalle de Oferta": the lines of the current quote.
    void VerDetalledeAlbaranClick(QObject* Sender = nullptr) override;
    // "Ver Historial de Revisiones de la Oferta": a new window of this class on the current
    // quote's revision chain; nullptr when the quote has no revisions (the user is told).
    Q_INVOKABLE TForm* VerHistorialRevisionesOfertaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override { return QStringLiteral("CLIENTE=O.CodigoCliente"); }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroOferta"); }
    QStringList CamposTotales() const override;
    QString NombreListado() const override { return QStringLiteral("C.Ofertas|Consulta de Ofertas"); }
    QString TextoVerDetalle() const override { return QStringLiteral("&Ver Detalle de Oferta"); }
    QString TextoTotal(int Indice, double Suma) const override;

private:
    bool m_historial = false;
    // The valuation the rows were loaded with.
    bool m_valoradas = true;
    // The selection of the last statement, which the quotes' lines are read with.
    TLineasConsultaOfertas m_lineas;
};
