#pragma once
// "Consulta de Detalle de Pedidos a Proveedor": the purchase-order lines of a selection of
// delivery dates, suppliers, order dates, articles (an operation's lines by the component it
// works on), line states and analysis groups, with what was received and is still pending of
// each, totals, the receipts of a line and access to the order.

#include "purchasing/orders/windows/VentanaConsultaCompras.h"

#include <QLineEdit>

#include <QHash>

class TfCCOMDPED : public TVentanaConsultaCompras
{
    Q_OBJECT
public:
    explicit TfCCOMDPED(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Detalle de Pedidos a Proveedor"); }

    QLineEdit* EditDesdeFEntrega = nullptr;
    QLineEdit* EditHastaFEntrega = nullptr;
    QLineEdit* EditDesdeProveedor = nullptr;
    QLineEdit* EditHastaProveedor = nullptr;
    QLineEdit* EditDesdeFecha = nullptr;
    QLineEdit* EditHastaFecha = nullptr;
    QLineEdit* EditDesdeArticulo = nullptr;
    QLineEdit* EditHastaArticulo = nullptr;
    QCheckBox* Pendientes = nullptr;
    QCheckBox* Terminados = nullptr;
    QCheckBox* Previstos = nullptr;
    QCheckBox* Anulados = nullptr;
    QRadioButton* PorFechaEntrega = nullptr;
    QRadioButton* PorProveedor = nullptr;
    QRadioButton* PorArticulo = nullptr;
    QRadioButton* PorDestino = nullptr;
    QPushButton* pbAccederA_InformeInspeccion = nullptr;

    bool ValidacionDatosOK() override;
    // The order of the current row in the purchase-order window.
    Q_INVOKABLE TForm* pbAccederA_InformeInspeccionClick(QObject* Sender = nullptr);
    // "&Ver Detalle de Cantidad Recibida": the receipt lines of the current line (of its whole
    // order for a forecast line).
    void VerDetalledeAlbaranClick(QObject* Sender = nullptr) override;

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override
    {
        return QStringLiteral("ARTICULO=L.CodigoArticulo,PROVEEDR=L.CodigoProveedor");
    }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroPedido;Linea"); }
    QStringList CamposTotales() const override
    {
        return {"Cantidad", "CantidadRecibida", "CantidadPendiente", "ImportePendiente"};
    }
    QString NombreListado() const override
    {
        return QStringLiteral("C.D.Pedidos P.|Consulta de Detalle de Pedidos a Proveedor");
    }
    QString TextoVerDetalle() const override
    {
        return QStringLiteral("&Ver Detalle de Cantidad Recibida");
    }
    QString TextoCancelarFiltros() const override { return {}; }
    QWidget* ControlInicial() const override { return EditDesdeProveedor; }
    bool FilaEnTotales(int Fila) const override;
    QString TextoTotal(int Indice, double Suma) const override;

private:
    // Whether a forecast line's order counts in the totals, asked once per order and load.
    mutable QHash<int, bool> m_previstoComputable;
};
