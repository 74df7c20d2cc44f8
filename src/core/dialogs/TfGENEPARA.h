#pragma once
// "Parámetros Globales": the company's general parameters record (PARAGENE) on tabs — identity,
// VAT rates, printing, sales and purchase switches, currencies, Intrastat, analysis-group
// profiles, numeric templates, e-mail and assistant settings (edited as key=value records),
// certificates, web numbering and quote margins. An empty table gets the default record when
// the window opens; saving reloads the running program's parameters and offers a restart.

#include "core/shell/framework/VentanaParametros.h"

class TComboBox;
class TDBComboBox;
class TDBMemo;
class TPopupMenu;

class TfGENEPARA : public TVentanaParametros
{
    Q_OBJECT
public:
    explicit TfGENEPARA(QWidget* parent = nullptr);
    ~TfGENEPARA() override;

    TXOQTable* Monedas = nullptr;
    TXOQDataSource* DataSourceMonedas = nullptr;
    TComboBox* EditOrganismoTributario = nullptr;
    TDBComboBox* EditModoMargenBeneficio = nullptr;
    TDBMemo* EditCfgCorreoElectronico = nullptr;
    TDBMemo* EditCfgIAG = nullptr;
    TDBMemo* EditPlantillaNumericaExt = nullptr;
    TPopupMenu* PopupPlantillas = nullptr;
    TBitBtn* pbLimpiar_Contexto = nullptr;

public slots:
    void BuscarDatosDBEdit(QObject* Sender = nullptr);
    void EditTipoLetraListadosDblClick(QObject* Sender = nullptr);
    void EditModoMargenBeneficioClick(QObject* Sender = nullptr);
    void pbLimpiar_ContextoClick(QObject* Sender = nullptr);
    void ConfigurarPlantilla(int NumeroPlantilla);
    void AsignarlasPlantillasporDefecto1Click(QObject* Sender = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    QStringList ValoresLista(const char* Valores) const override;
    void ConfigurarBusqueda(const QString& Columna, TDBLookupComboBox* Control) override;
    void PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas) override;
    void CrearRegistroPorDefecto(TSqlConnection& Conexion) override;
    bool ValidarAntesDeGrabar() override;
    void DespuesDeGrabar() override;
    void ReleerParametros() override;
};
