#pragma once
// "Listado de Pedidos de Cliente": the options of the customer order listing (order, date,
// customer, article, delivery-date, agent and account-manager ranges, analysis groups, the
// classification, the situations, the valuation and the page break per group) and its run,
// previewed or printed through the report TfPEQRLPED.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/orders/ListadoPedidos.h"

class QRadioButton;
class TCheckBox;
class TEdit;
class TMDAlmacen;

class TfPEDILPED : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfPEDILPED(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfPEDILPED() override;

    TEdit *DesdeRegistro = nullptr, *HastaRegistro = nullptr;
    TEdit *DesdeFechaRegistro = nullptr, *HastaFechaRegistro = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TEdit *DesdeFechaEntrega = nullptr, *HastaFechaEntrega = nullptr;
    TEdit *DesdeCodigoAgente = nullptr, *HastaCodigoAgente = nullptr;
    TEdit *DesdeCodigoResponsableCuenta = nullptr, *HastaCodigoResponsableCuenta = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    QRadioButton *PorRegistro = nullptr, *PorCliente = nullptr, *PorArticulo = nullptr, *PorFechaEntrega = nullptr,
                 *PorAgente = nullptr, *PorResponsableCuenta = nullptr;
    TCheckBox *Previstos = nullptr, *Pendientes = nullptr, *Terminados = nullptr, *Anulados = nullptr;
    QRadioButton *SinValorar = nullptr, *EnMonedaBase = nullptr, *EnMonedaOriginal = nullptr;
    TCheckBox* SepararEnPaginas = nullptr;
    // The analysis-group ranges last chosen with pbRangoGruposAnalisis.
    QString GruposAnalisisSeleccionados;

    // The options of the last run and what it listed (for its callers' checks).
    QVector<TLineaListadoPedido> LineasListadas;
    QString TituloListado, RestriccionesListado;
    int PaginasPDF = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    // The options the boxes hold (valid once they are checked).
    ParametrosListadoPedidos Parametros() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDAlmacen* m_almacen = nullptr;
};
