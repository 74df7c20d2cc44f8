#pragma once
// The counter's collections and payments: money taken for a customer invoice ("Cobro") or paid
// for a supplier invoice ("Pago"), shown modally. Each confirmation records one cash movement
// and, with an invoice and a bill order, settles that bill, posts it against the till's cash
// account and splits off a short payment or consumes later bills with an over-payment, all in
// one transaction (TServicioCobrosTPV). A collection of a bill then prints its receipt card.
// The ticket windows open it by class name, setting the mode and the agent first.

#include "platform/ui/Form.h"
#include "pos/ServicioCobrosTPV.h"

#include <memory>
#include <optional>

class QTableWidget;
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TMDPuntoVenta;
class TPageControl;
class TTabSheet;

class TfPUNTICOB : public TForm
{
    Q_OBJECT
    Q_PROPERTY(QString Modo MEMBER Modo)
    Q_PROPERTY(int Agente MEMBER Agente)
public:
    explicit TfPUNTICOB(QWidget* parent = nullptr);
    ~TfPUNTICOB() override;

    // Set by the caller before the window is shown.
    QString Modo = QStringLiteral("Cobro");
    int Agente = 0;

    static QString TituloPrograma(const QString& Modo);
    // Shows the window modally in that mode after checking the user's right to it; the result
    // (mrOk after a recorded movement), mrCancel when the right is missing.
    static int Abrir(const QString& Modo, int Agente, QWidget* parent = nullptr);

    TEdit *EditAgente = nullptr, *EditNombreAgente = nullptr;
    TEdit *EditFecha = nullptr, *EditHora = nullptr;
    TLabel* EtiquetaClienteProveedor = nullptr;
    TEdit *EditClienteProveedor = nullptr, *EditNombreClienteProveedor = nullptr;
    TEdit *EditFactura = nullptr, *EditOrden = nullptr;
    TEdit *EditContabilizado = nullptr, *EditPendiente = nullptr;
    TEdit* EditImporte = nullptr;
    TEdit* EditDescripcion = nullptr;
    TEdit* EditAnticipo = nullptr;
    TCheckBox* EsCobroMetalico = nullptr;
    TButton *pbConforme = nullptr, *pbCancelar = nullptr;
    TPageControl* Paginas = nullptr;
    TTabSheet *PaginaEfectos = nullptr, *PaginaNada = nullptr;
    QTableWidget* RejillaPendiente = nullptr;
    QTableWidget* RejillaContabilizado = nullptr;

    // The checks of the control being left (nullptr: all of them), in their order; true when
    // every one that ran passed (then the invoice's bills are loaded).
    bool ValidacionDatosOK(QWidget* Control = nullptr);
    void CargarEfectos();
    // Records the movement when every check passes; the window closes only when it was recorded.
    Q_INVOKABLE bool pbConformeClick();

private:
    bool EsCobro() const { return Modo == QLatin1String("Cobro"); }
    void Preparar();
    void MostrarNombreAgente();
    void MostrarNombreTercero();
    void CambiarOrden();
    void CalcularTotales();
    void ImprimirTarjetaCobro(int Contador, double PendienteAntes);
    std::optional<TFacturaCobro> Factura();
    int Entero(const TEdit* Edit) const;
    QString NombreDe(const QString& Tabla, const TEdit* Edit) const;

    TMDPuntoVenta* m_tpv = nullptr;
    std::unique_ptr<TMDPuntoVenta> m_tpvPropio;
    std::unique_ptr<TServicioCobrosTPV> m_servicio;
    bool m_validando = false;
    bool m_devolviendoFoco = false;
};
