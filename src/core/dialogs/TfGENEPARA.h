#pragma once
// "Parámetros Globales": the company's general parameters record (PARAGENE) on tabs — identity,
// VAT rates, printing, sales and purchase switches, currencies, Intrastat, analysis-group
// profiles, numeric templates, e-mail and assistant settings (edited as key=value records),
// certificates, web numbering and quote margins. An empty table gets the default record when
// the window opens; saving reloads the running program's parameters and offers a restart.

#include "platform/ui/Form.h"

#include <QHash>

class QWidget;
class TBitBtn;
class TComboBox;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TPageControl;
class TPopupMenu;
class TXOQDataSource;
class TXOQTable;

class TfGENEPARA : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEPARA(QWidget* parent = nullptr);
    ~TfGENEPARA() override;

    TXOQTable* Table1 = nullptr;
    TXOQDataSource* DataSource1 = nullptr;
    TXOQTable* Monedas = nullptr;
    TXOQDataSource* DataSourceMonedas = nullptr;
    TPageControl* PageControl1 = nullptr;
    TComboBox* EditOrganismoTributario = nullptr;
    TDBComboBox* EditModoMargenBeneficio = nullptr;
    TDBMemo* EditCfgCorreoElectronico = nullptr;
    TDBMemo* EditCfgIAG = nullptr;
    TDBMemo* EditPlantillaNumericaExt = nullptr;
    TPopupMenu* PopupPlantillas = nullptr;
    TBitBtn* pbLimpiar_Contexto = nullptr;
    TBitBtn* pbGrabar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // The data control of a column ("Edit" + column), nullptr when the window has none.
    QWidget* Control(const QString& Columna) const { return m_controles.value(Columna); }

public slots:
    void pbGrabarClick(QObject* Sender = nullptr);
    void pbCancelarClick(QObject* Sender = nullptr);
    void BuscarDatosDBEdit(QObject* Sender = nullptr);
    void EditTipoLetraListadosDblClick(QObject* Sender = nullptr);
    void EditModoMargenBeneficioClick(QObject* Sender = nullptr);
    void pbLimpiar_ContextoClick(QObject* Sender = nullptr);
    void ConfigurarPlantilla(int NumeroPlantilla);
    void AsignarlasPlantillasporDefecto1Click(QObject* Sender = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void ConstruirPagina(const QString& Titulo);
    void AbrirRegistro();
    bool PonerEnEdicion();
    void TomarEdiciones();
    void Releer();

    QHash<QString, QWidget*> m_controles;
    bool m_grabado = false;
};
