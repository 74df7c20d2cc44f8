#pragma once
// "Facturación de Albaranes": the first step of batch invoicing. The user states which delivery
// notes to invoice and how (grouping rule, series, invoicing date, first invoice number, ranges,
// options); "Conforme" checks the entries, runs the general validation before invoicing, writes
// the shared selection record and opens the run window, then closes.

#include "platform/ui/Form.h"

#include <QHash>
#include <QVariantMap>

#include <functional>
#include <memory>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TXOQDatabase;
class TMDFacturacion;

class TfFACTFAC1 : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTFAC1(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfFACTFAC1() override;

    TComboBox *TipoAgrupacion = nullptr, *EditSerie = nullptr, *EditCentralCompra = nullptr, *FechaFacturacion = nullptr;
    TEdit *PrimeraFactura = nullptr, *SuPedido = nullptr, *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr,
          *DesdeCliente = nullptr, *HastaCliente = nullptr, *DesdeFecha = nullptr, *HastaFecha = nullptr,
          *FechaInicioPeriodo = nullptr, *FechaFinalPeriodo = nullptr, *DesdeAgente = nullptr, *HastaAgente = nullptr,
          *DesdeResponsableCuenta = nullptr, *HastaResponsableCuenta = nullptr, *DesdeFPago = nullptr,
          *HastaFPago = nullptr, *DesdeMoneda = nullptr, *HastaMoneda = nullptr, *DesdeTransporte = nullptr,
          *HastaTransporte = nullptr, *DesdeDireccionEnvio = nullptr, *HastaDireccionEnvio = nullptr,
          *PorcentajeAFacturar = nullptr;
    TCheckBox *Anticipo = nullptr, *DesactivarValidacionCertificados = nullptr;
    TButton *pbConforme = nullptr, *pbSalir = nullptr;
    bool Listando = false;

    // The general parameters (PARAGENE) by name; the data module's unless replaced.
    std::function<QString(const QString& Nombre)> ParametroGeneralTexto;

    bool Provisional() const { return m_provisional; }
    // The dependent controls of the current grouping and series, and of the edited dates.
    void CambioAgrupacion();
    void CambioSerie();
    void CambioFechaFacturacion();
    // Every check of the entries, each failure with its warning.
    bool ValidarSeleccion();
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    void CrearControles();
    void Inicializar();
    QString ParametroGeneral(const QString& Nombre) const;
    bool ConTributos() const;
    QString Agrupacion(const QString& Campo) const;
    QString Serie(const QString& Campo) const;
    void EscribirSeleccion();
    void AbrirVentanaFacturacion();

    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
    // The window's own invoicing module when the program has none registered.
    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    bool m_provisional = false;
    QHash<QString, QVariantMap> m_agrupaciones; // by code
    QHash<int, QVariantMap> m_series;           // by code
};
