#pragma once
// "Maestro de Clientes Potenciales": the prospects on their pages, the CRM pages of a prospect
// and its conversion into a new customer with its analysis groups and contact persons.

#include "sales/masters/ReglasCliente.h"
#include "core/dialogs/masters/VentanaMaestro.h"

class QComboBox;
class TDBEdit;
class TGruposContactosCliente;
class TPageControl;
class TTabSheet;

class TfFACTCLIP : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfFACTCLIP(QWidget* parent = nullptr);
    ~TfFACTCLIP() override;

    TPageControl* PageControl1 = nullptr;
    TTabSheet* PaginaGeneral = nullptr;
    TDBEdit* EditCodigo = nullptr;
    QPushButton* pbExportar_ClientePotencialACliente = nullptr;
    QComboBox* cbAccesoConsultas = nullptr;
    QPushButton* pbIrAConsulta = nullptr;
    // The prospect's analysis groups (General) and contact persons (Comercial).
    TGruposContactosCliente* Grupos = nullptr;

    QWidget* Control(const QString& Campo) const { return m_controles.value(Campo); }
    bool ValidarDatosClientePotencial();
    // Converts the current prospect into a new customer; the new code, 0 when none was made.
    Q_INVOKABLE qint64 pbExportar_ClientePotencialAClienteClick(QObject* Sender = nullptr);
    Q_INVOKABLE void IrAConsulta();

protected:
    bool EnRejilla() const override { return false; }
    bool ComprobarFila() override { return ValidarDatosClientePotencial(); }
    void EnfocarClave() override;
    QString PreguntaEliminar() const override { return PreguntaEliminarConLineas(); }
    void AplicarEstadoClave(bool Editable) override;
    // A new prospect posted because the page changed stays on that page.
    bool ContinuarTrasGrabar() const override { return !m_cambiandoPagina; }

private:
    void ConstruirPaginas();
    void NuevoClientePotencial(TDataSet* DataSet);
    void AntesDeEliminar(TDataSet* DataSet);
    void AbrirCliente(qint64 Codigo);
    void SalirCodigo();
    void CambioPagina();
    qint64 Codigo() const;

    QHash<QString, QWidget*> m_controles;
    bool m_cambiandoPagina = false;
};
