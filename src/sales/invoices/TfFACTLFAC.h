#pragma once
// "Listado de Facturas": the one place where sales invoices are printed. It selects invoices by
// ranges or by a typed list, fills the print engine's tables with their print data and prints
// them to the preview, a printer or a PDF file. Other windows drive it through the shared
// selection record, which the window copies when it is created.

#include "platform/ui/Form.h"
#include "sales/invoices/DatosImpresionFactura.h"
#include "sales/invoices/SeleccionListadoFacturas.h"

#include <QStringList>

#include <functional>
#include <memory>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TMDAlmacen;
class TMDFacturacion;
class TMemo;
class TPageControl;
class TStatusBar;
class TTabSheet;

class TfFACTLFAC : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTLFAC(QWidget* parent = nullptr);
    ~TfFACTLFAC() override;

    static QString Titulo() { return QStringLiteral("Listado de Facturas"); }

    TComboBox* EditFormatoImpreso = nullptr;
    TCheckBox *EnMonedaOriginal = nullptr, *AgruparArticulosConDistintoLote = nullptr,
              *AgruparAlbaranEnLinea = nullptr, *OrdenarAlbaranesPorFecha = nullptr,
              *VisualizacionPrevia = nullptr;
    TCheckBox *EmisionNormal = nullptr, *EmisionEMail = nullptr, *EmisionEMailZNE = nullptr,
              *EmisionXMLZNE = nullptr;
    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr, *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr, *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeFPago = nullptr, *HastaFPago = nullptr, *DesdeResponsableCuenta = nullptr,
          *HastaResponsableCuenta = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet *TabGeneral = nullptr, *TabListaImpresion = nullptr;
    TMemo* MemoListaImpresion = nullptr;
    TComboBox* NumeroCopias = nullptr;
    TEdit* PorcentajeImportes = nullptr;
    TComboBox* MarcaAgua = nullptr;
    TButton *pbListar = nullptr, *pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    bool Listando = false;
    // Forced output: a printer name, or "PDF:" followed by the file to write.
    QString ImpresoraIncondicional;

    // The driver's selection as the window copied it at creation.
    const TSeleccionListadoFacturas& Seleccion() const { return m_seleccion; }
    const QStringList& CodigosFormato() const { return m_codigos; }

    // What the last run did (for drivers and checks).
    int FacturasListadas() const { return m_listadas; }
    bool Impreso() const { return m_impreso; }
    const QString& UltimoError() const { return m_error; }
    // The engine's tables kept after the run (checks).
    bool ConservarTemporales = false;
    QString TablaCabeceras() const { return m_tablaCabeceras; }
    QString TablaLineas() const { return m_tablaLineas; }
    // Replace the TicketBAI values and the question after unreadable bills (tests, drivers).
    std::function<void(int NumeroFactura, QString& Id, QString& QR)> ValoresTicketBAI;
    std::function<bool(const QString& Error)> ImprimirIncompleto;

    bool ValidacionDatosOK();
    Q_INVOKABLE void pbListarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    void ConstruirVentana();
    void CargarFormatos();
    void AplicarSeleccion();
    TAjustesImpresionFactura Ajustes() const;
    void Listar();

    TSeleccionListadoFacturas m_seleccion;
    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    QStringList m_codigos;
    int m_listadas = 0;
    bool m_impreso = false;
    QString m_error;
    QString m_tablaCabeceras, m_tablaLineas;
};

// An invoice PDF without a visible window, as the e-mail drivers make it: the listing opened
// on the selection with the paper and e-mail emission types ticked, listed to "PDF:" + RutaPDF
// and closed. False, with the reason, when no PDF was written.
bool GenerarPDFFacturas(const TSeleccionListadoFacturas& Seleccion, const QString& RutaPDF, QString& Error);
