#pragma once
// "Consulta de Pedidos de Cliente": the customer orders of a selection of order dates,
// customers, numbers and header states, each with its taxable base and total, currency and
// global state, with totals, the order's lines and access to the order.

#include "core/dialogs/ConsultaVentanaVentas.h"
#include "sales/orders/ConsultaPedidos.h"

class TfPEDICPED : public TVentanaConsultaVentas
{
    Q_OBJECT
public:
    explicit TfPEDICPED(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Pedidos de Cliente"); }

    QLineEdit* EditDesdeFPedido = nullptr;
    QLineEdit* EditHastaFPedido = nullptr;
    QLineEdit* EditDesdeRegistro = nullptr;
    QLineEdit* EditHastaRegistro = nullptr;
    QRadioButton* PorFechaPedido = nullptr;
    QRadioButton* PorNumeroRegistro = nullptr;
    QCheckBox* Pendientes = nullptr;
    QCheckBox* Terminados = nullptr;
    QCheckBox* Previstos = nullptr;
    QCheckBox* Anulados = nullptr;
    QPushButton* pbAccederA_IntroduccionPedido = nullptr;

    bool ValidacionDatosOK() override;
    Q_INVOKABLE TForm* pbAccederA_IntroduccionPedidoClick(QObject* Sender = nullptr);
    // "&Ver Detalle de Pedido": the lines of the current order.
    void VerDetalledeAlbaranClick(QObject* Sender = nullptr) override;
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override { return QStringLiteral("CLIENTE=P.CodigoCliente"); }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroRegistro"); }
    QStringList CamposTotales() const override;
    QString NombreListado() const override { return QStringLiteral("C.Pedidos|Consulta de Pedidos"); }
    QString TextoVerDetalle() const override { return QStringLiteral("&Ver Detalle de Pedido"); }
    QString TextoTotal(int Indice, double Suma) const override;

private:
    // The valuation the rows were loaded with (the box is read by the next apply).
    bool m_valoradas = true;
    // The selection of the last statement, which the orders' lines are read with.
    TLineasConsultaPedidos m_lineas;
};
