#pragma once
// "Listado de Pedidos de Cliente por Artículo": the options of the follow-up of customer orders
// by article (article, customer and delivery-date ranges, analysis groups of the article, the
// forecast, finished and cancelled lines besides the pending ones) and its run, previewed or
// printed through the report TfPEQRSPAR.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/orders/ListadoPedidos.h"

class TCheckBox;
class TEdit;
class TMDAlmacen;

class TfPEDISPAR : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfPEDISPAR(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfPEDISPAR() override;

    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFechaEntrega = nullptr, *HastaFechaEntrega = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    TCheckBox *ListarPrevistos = nullptr, *ListarTerminados = nullptr, *ListarAnulados = nullptr;
    QString GruposAnalisisSeleccionados;

    // What the last run listed (for its callers' checks).
    QVector<TLineaSeguimientoArticulo> LineasListadas;
    QString TituloListado;
    int PaginasPDF = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    ParametrosSeguimientoArticulo Parametros() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDAlmacen* m_almacen = nullptr;
};
