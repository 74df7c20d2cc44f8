#pragma once
// "Consulta de Albaranes": the delivery notes of a selection of dates, customers and numbers,
// with their totals from the sales totals function, filtered in memory into pending and
// invoiced notes (a note is invoiced only when all its lines are), with sort indexes, totals
// and access to the delivery-note window.

#include "core/dialogs/ConsultaVentanaVentas.h"

class QComboBox;

class TfFACTCALB : public TVentanaConsultaVentas
{
    Q_OBJECT
public:
    explicit TfFACTCALB(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Albaranes"); }

    QLineEdit* EditDesdeFAlbaran = nullptr;
    QLineEdit* EditHastaFAlbaran = nullptr;
    QLineEdit* EditDesdeAlbaran = nullptr;
    QLineEdit* EditHastaAlbaran = nullptr;
    QComboBox* TipoAlbaranes = nullptr;
    QRadioButton* PorFechaAlbaran = nullptr;
    QRadioButton* PorNumeroAlbaran = nullptr;
    QCheckBox* Pendientes = nullptr;
    QCheckBox* Facturados = nullptr;
    QPushButton* pbAccederA_IntroduccionAlbaranes = nullptr;
    // The current row's "Su Pedido", "T.Embalaje", "P.Neto", "P.Bruto" and "Nº Bultos".
    QLineEdit* EditSuPedido = nullptr;
    QLineEdit* EditTipoEmbalaje = nullptr;
    QLineEdit* EditPesoNeto = nullptr;
    QLineEdit* EditPesoBruto = nullptr;
    QLineEdit* EditNumeroBultos = nullptr;

    bool ValidacionDatosOK() override;
    Q_INVOKABLE TForm* pbAccederA_IntroduccionAlbaranesClick(QObject* Sender = nullptr);
    void VerDetalledeAlbaranClick(QObject* Sender = nullptr) override;
    Q_INVOKABLE void TipoAlbaranesChange(QObject* Sender = nullptr);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override { return QStringLiteral("CLIENTE=A.CodigoCliente"); }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroAlbaran"); }
    QStringList CamposTotales() const override;
    QString NombreListado() const override { return QStringLiteral("C.Albaranes|Consulta de Albaranes"); }

private:
    void MostrarFilaActual();
    bool ControlAlmacenes() const;
};
