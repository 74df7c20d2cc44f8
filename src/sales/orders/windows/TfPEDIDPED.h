#pragma once
// "Consulta de Detalle de Pedidos de Cliente": the customer order lines of a selection of
// delivery dates, articles, order dates, customers and manufacturing orders, with what was
// shipped and is still pending of each, filtered in memory by their state, with totals, the
// delivery notes that served a line, access to the order, and the closing of chosen lines.

#include "core/dialogs/ConsultaVentanaVentas.h"

class QAction;

class TfPEDIDPED : public TVentanaConsultaVentas
{
    Q_OBJECT
    // Set by the windows that open this one by class name (the manufacturing order's).
    Q_PROPERTY(qint64 DesdeOrden MEMBER DesdeOrden)
    Q_PROPERTY(qint64 HastaOrden MEMBER HastaOrden)

public:
    explicit TfPEDIDPED(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Detalle de Pedidos de Cliente"); }

    QLineEdit* EditDesdeFEntrega = nullptr;
    QLineEdit* EditHastaFEntrega = nullptr;
    QLineEdit* EditDesdeArticulo = nullptr;
    QLineEdit* EditHastaArticulo = nullptr;
    QLineEdit* EditDesdeFecha = nullptr;
    QLineEdit* EditHastaFecha = nullptr;
    QRadioButton* PorFechaEntrega = nullptr;
    QRadioButton* PorArticulo = nullptr;
    QRadioButton* PorOF = nullptr;
    QCheckBox* Previstos = nullptr;
    QCheckBox* Pendientes = nullptr;
    QCheckBox* Terminados = nullptr;
    QCheckBox* Anulados = nullptr;
    QPushButton* pbAccederA_PedidosClientes = nullptr;
    QPushButton* pbCancelar_DarPorTerminadas = nullptr;
    QAction* SeleccionMultiple = nullptr;
    QAction* TerminarLineas = nullptr;
    // The current row's description and customer name.
    QLineEdit* EditDescripcion = nullptr;
    QLineEdit* EditNombreCliente = nullptr;

    // The manufacturing orders of the lines; callers set them.
    qint64 DesdeOrden = 0;
    qint64 HastaOrden = 999999999;

    bool ValidacionDatosOK() override;
    Q_INVOKABLE TForm* pbAccederA_PedidosClientesClick(QObject* Sender = nullptr);
    // "&Ver Detalle de Cantidad Enviada".
    void VerDetalledeAlbaranClick(QObject* Sender = nullptr) override;
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void SeleccionMultipleClick(QObject* Sender = nullptr);
    // Gives the chosen lines up (needs full access to the window's program); the orders that
    // could not be closed are named in one message.
    Q_INVOKABLE void TerminarLineasPedidoClick(QObject* Sender = nullptr);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override
    {
        return QStringLiteral("ARTICULO=L.CodigoArticulo,CLIENTE=P.CodigoCliente");
    }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroRegistro;Linea"); }
    QStringList CamposTotales() const override;
    QString NombreListado() const override
    {
        return QStringLiteral("C.D.Pedidos|Consulta de Detalle de Pedidos");
    }
    QString TextoVerDetalle() const override { return QStringLiteral("&Ver Detalle de Cantidad Enviada"); }
    QString PerfilGruposAnalisis() const override { return QStringLiteral("Articulo,Cliente"); }
    bool FilaEnTotales(int Fila) const override;
    QString TextoTotal(int Indice, double Suma) const override;

private:
    // The stock parameters keep versions (PARAALMA.ControlVersion "SI"): the article column then
    // shows "code - version" for the lines with a version. Read at each load.
    bool m_controlVersion = false;
};
