#pragma once
// "Gestión de Pedidos Web (Cestas)": the web-shop baskets of a selection of numbers, customers,
// agents, account managers, dates and states, with their amounts, global state and totals; the
// chosen baskets are accepted (each becomes a customer order) or rejected, one transaction per
// basket and the answer e-mail after its commit; one basket opens in the detail window, or has
// its answer sent again.

#include "core/dialogs/ConsultaVentanaVentas.h"
#include "sales/orders/ConsultaPedidosWeb.h"

class TfPEDIIPEW;

class TfPEDICWEB : public TVentanaConsultaVentas
{
    Q_OBJECT
public:
    explicit TfPEDICWEB(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Gestión de Pedidos Web (Cestas)"); }

    QLineEdit* EditDesdeAgente = nullptr;
    QLineEdit* EditHastaAgente = nullptr;
    QLineEdit* EditDesdeResponsableCuenta = nullptr;
    QLineEdit* EditHastaResponsableCuenta = nullptr;
    QLineEdit* EditDesdeFPedido = nullptr;
    QLineEdit* EditHastaFPedido = nullptr;
    QLineEdit* EditDesdeRegistro = nullptr;
    QLineEdit* EditHastaRegistro = nullptr;
    QRadioButton* PorFecha = nullptr;
    QRadioButton* PorAgente = nullptr;
    QRadioButton* PorResponsableCuenta = nullptr;
    QRadioButton* PorNumeroRegistro = nullptr;
    QCheckBox* NoValidados = nullptr;
    QCheckBox* Validados = nullptr;
    QCheckBox* PendientePago = nullptr;
    QCheckBox* Pagado = nullptr;
    QCheckBox* ErrorPago = nullptr;
    QCheckBox* Aceptados = nullptr;
    QCheckBox* Rechazados = nullptr;
    QPushButton* pbAceptar_Pedido = nullptr;
    QPushButton* pbRechazar_Pedido = nullptr;
    QPushButton* pbDetalle = nullptr;
    QPushButton* pbImprimir2_PedidoWeb = nullptr;
    QPushButton* pbMailing_EnvioAvisoEmail = nullptr;

    bool ValidacionDatosOK() override;
    Q_INVOKABLE void pbAceptar_PedidoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRechazar_PedidoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbMailing_EnvioAvisoEmailClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AbrirDetallePedidoWeb(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir2_PedidoWebClick(QObject* Sender = nullptr);
    void VerDetalledeAlbaranClick(QObject* Sender = nullptr) override { AbrirDetallePedidoWeb(); }

    // The selection the edits and boxes describe (valid once ValidacionDatosOK passed).
    TSeleccionPedidosWeb Seleccion() const;
    // The basket numbers of the chosen rows, in the grid's order.
    QList<int> Elegidos() const;
    // How the detail window is shown (modally; tests replace it).
    static std::function<void(TfPEDIIPEW*)> MostrarDetalle;
    // The confirmation print of one basket, installed by the print window's registration;
    // unset, the print button stays disabled.
    static std::function<void(int NumeroRegistro)> ImprimirConfirmacion;
    // The series of new orders: 0 without series; false (told) when the user gave none or an
    // unknown one.
    static bool PedirSerie(int& CodigoSerie);

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override { return QStringLiteral("CLIENTE=W.CodigoCliente"); }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int Fila) const override;
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroRegistro"); }
    QStringList CamposTotales() const override;
    QString NombreListado() const override { return QStringLiteral("C.PedidosWeb|Listado de Pedidos (Cestas)"); }
    QString TextoVerDetalle() const override { return QStringLiteral("Acceder al detalle del Pedido Web (Cesta)"); }
    QString TextoTotal(int Indice, double Suma) const override;

private:
    // Accepts or rejects the chosen baskets, then loads the list again positioned on the row
    // before the first chosen one.
    void Decidir(const QString& Estado, const QString& Pregunta);
    // Whether the user may change baskets (full access to this window), told when not.
    bool AccesoTotal();
    void Posicionar(int NumeroRegistro);
    bool MonedasMezcladas() const;
    bool m_valoradas = true;
    TSeleccionPedidosWeb m_seleccion;
};
