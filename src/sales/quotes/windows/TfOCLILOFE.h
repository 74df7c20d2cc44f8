#pragma once
// "Listado de Ofertas a Cliente": the options of the customer quote listing (quote, article,
// date, customer, request-date, delivery-date, agent and account-manager ranges, analysis
// groups, the classification, the line states, the valuation and the denial reasons) and its
// run, previewed or printed through the report TfOCQRLOFE.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/quotes/ListadoOfertas.h"

class QListWidget;
class QRadioButton;
class TCheckBox;
class TEdit;
class TMDAlmacen;

class TfOCLILOFE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfOCLILOFE(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfOCLILOFE() override;

    TEdit *DesdeOferta = nullptr, *HastaOferta = nullptr;
    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TEdit *DesdeFechaOferta = nullptr, *HastaFechaOferta = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFechaEntrega = nullptr, *HastaFechaEntrega = nullptr;
    TEdit *DesdeFechaSolicitud = nullptr, *HastaFechaSolicitud = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeResponsableCuenta = nullptr, *HastaResponsableCuenta = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    QRadioButton *PorArticulo = nullptr, *PorFechaOferta = nullptr, *PorCliente = nullptr, *PorOferta = nullptr,
                 *PorAgente = nullptr;
    TCheckBox *Ofertadas = nullptr, *Aceptadas = nullptr, *Solicitadas = nullptr, *Denegadas = nullptr,
              *Sustituidas = nullptr, *ListarDesglose = nullptr;
    QRadioButton *SinValorar = nullptr, *EnMonedaOriginal = nullptr, *EnMonedaBase = nullptr;
    // One row per denial reason: its code, " - " and its description; the code is kept in the
    // row's data, which is what the listing matches.
    QListWidget* ListaMotivos = nullptr;
    // The analysis-group ranges last chosen with pbRangoGruposAnalisis.
    QString GruposAnalisisSeleccionados;

    // What the last run listed (for its callers' checks).
    QVector<TLineaListadoOferta> LineasListadas;
    TDesgloseOfertas DesgloseListado;
    QString TituloListado;
    int PaginasPDF = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    // The options the boxes hold (valid once they are checked).
    ParametrosListadoOfertas Parametros() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDAlmacen* m_almacen = nullptr;
    void CargarMotivos();
};
