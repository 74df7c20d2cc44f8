#pragma once
// "Listado de Ventas": the date, ticket, agent and currency ranges, the sections to list, the
// payment-method grouping of the sales and the options; its run prints the sales listing by
// payment method (TfPUQRLFPA).

#include "core/dialogs/TfListadoSeleccion.h"
#include "pos/ListadoVentasFormaPago.h"

class QLabel;
class QRadioButton;
class TXOQDatabase;

class TfPUNTLFPA : public TfListadoSeleccion
{
    Q_OBJECT
public:
    // Database: the company's (the program's when none is given).
    explicit TfPUNTLFPA(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr);
    ~TfPUNTLFPA() override;

    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TEdit *DesdeTicket = nullptr, *HastaTicket = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeMoneda = nullptr, *HastaMoneda = nullptr;
    TCheckBox *IncluirVentas = nullptr, *IncluirCobros = nullptr, *IncluirPagos = nullptr,
              *IncluirRetiradaEfectivo = nullptr, *ExcluirNoComputables = nullptr;
    QLabel* EtiquetaAgrupacionFormasPago = nullptr;
    TComboBox* EditAgrupacionFormasPago = nullptr;
    TCheckBox *EnMonedaOriginal = nullptr, *ResumenDiario = nullptr;
    QRadioButton *PorAgente = nullptr, *PorFormaDePago = nullptr;

    // The groupings' codes in the combo's order.
    const QList<int>& CodigosAgrupacion() const { return m_agrupaciones; }

    Q_INVOKABLE void IncluirVentasClick(QObject* Sender = nullptr);
    bool DatosValidos();
    SeleccionListadoVentas Seleccion() const;

    // What the last run listed (for its callers' checks).
    QVector<TFilaListadoVentas> FilasListadas;
    double TotalesListados[4] = {0, 0, 0, 0};
    qint64 SentenciasUltimaEjecucion = 0;
    int PaginasPDF = 0;
    bool Impreso = false;

protected:
    bool DatosCorrectos() override { return DatosValidos(); }
    void Listar() override;

private:
    TXOQDatabase* m_db = nullptr;
    QList<int> m_agrupaciones;
    void CargarAgrupaciones();
};
