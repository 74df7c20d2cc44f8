#pragma once
// "Maestro de Especificaciones de Grupos de Análisis Cliente-Artículo": the price, discounts,
// commission and sales account of one pair of customer and article analysis groups, with its
// ranges by date and quantity. The pair is the key: typed only while a new specification is
// entered, never changed afterwards.

#include "core/dialogs/masters/VentanaMaestro.h"

class TDBCheckBox;
class TDBEdit;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;
class TXOQDBGrid;

class TfFACTEFCA : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfFACTEFCA(QWidget* parent = nullptr);
    ~TfFACTEFCA() override;

    TPanel* P1 = nullptr;
    TDBEdit* EditGrupoAnalisisCliente = nullptr;
    TDBEdit* EditGrupoAnalisisArticulo = nullptr;
    TDBEdit* EditDescripcionGACliente = nullptr;
    TDBEdit* EditDescripcionGAArticulo = nullptr;
    TLabel* LabelGACliente = nullptr;
    TLabel* LabelGAArticulo = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* General = nullptr;
    TTabSheet* Rango = nullptr;
    TDBEdit* EditPrecioVenta = nullptr;
    TDBEdit* EditDtoLinea = nullptr;
    TDBEdit* EditDtoLinea2 = nullptr;
    TDBEdit* EditDtoLinea3 = nullptr;
    TDBEdit* EditComision = nullptr;
    TDBEdit* EditCuentaVentas = nullptr;
    TDBCheckBox* EditRangosPorLoteOptimo = nullptr;
    class TXOQTable* EspecificacionRango = nullptr;
    class TXOQDataSource* DSEspecificacionRango = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;

    // The checks of a specification being entered: the customer group, the article group and
    // the sales account, each only when the ones before passed; false after its message.
    bool ComprobarGrupoCliente();
    bool ComprobarGrupoArticulo();
    bool ComprobarCuentaVentas();
    // Leaving an edit of the header (the focus goes back to it when refused).
    bool SalirGrupoCliente();
    bool SalirGrupoArticulo();
    // Leaving the range grid posts the line being entered.
    bool SalirRango();
    // Double-click on a group edit: the search of the groups of the profile's category.
    void BuscarGrupo(bool DeCliente);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool EnRejilla() const override { return false; }
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool ExisteClave(const QVariant& Valor) override;

private:
    TDBEdit* Edit(QWidget* Padre, class QGridLayout* Rejilla, const QString& Campo, const QString& Etiqueta);
    void CrearCabecera();
    void CrearPaginaGeneral();
    void CrearPaginaRango();
    void CalcularDescripciones(class TDataSet* DataSet);
    void AntesDeEliminar(class TDataSet* DataSet);
    QString m_categoriaCliente;
    QString m_categoriaArticulo;
    QString m_ultimoGrupoCliente;
};
