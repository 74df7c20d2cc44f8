#pragma once
// "Maestro de Clientes": one customer at a time on its pages, with its alternative addresses,
// forced due dates, administrative centres and receipt lines, the checks before a post, the
// ledger account (possibly in another company's accounting), the indicators, the enquiries of
// other areas and the settings memos.

#include "sales/masters/ReglasCliente.h"
#include "core/dialogs/masters/VentanaMaestro.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class TDBEdit;
class TDBMemo;
class TGruposContactosCliente;
class TPageControl;
class TSqlConnection;
class TTabSheet;
class TXOQDBGrid;

class TfFACTCLIE : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfFACTCLIE(QWidget* parent = nullptr);
    ~TfFACTCLIE() override;

    TPageControl* PageControl1 = nullptr;
    TTabSheet* PaginaGeneral = nullptr;
    TTabSheet* PaginaIntrastat = nullptr;
    TTabSheet* PaginaRecibos = nullptr;
    TTabSheet* PaginaIndicadores = nullptr;
    TDBEdit* EditCodigo = nullptr;
    QComboBox* EditClaveIdPaisResidencia = nullptr;
    QComboBox* cbAccesoConsultas = nullptr;
    QLineEdit* EditNombreEntidad = nullptr;
    QLineEdit* EditNombreSucursal = nullptr;
    QLineEdit* EditFechaUltimaVisita = nullptr;
    QMenu* MenuAvisos = nullptr;
    QPushButton* pbIrAConsulta = nullptr;
    QPushButton* pbCalcular_Indicadores = nullptr;
    QPushButton* pbCalcular_IBAN = nullptr;
    QList<QPushButton*> BotonesDesglose; // the four pending-documents breakdowns
    QHash<QString, QLineEdit*> Indicadores; // EditRiesgoCurso... by name

    TXOQTable* Vencimiento = nullptr;
    TXOQTable* DirAlternativa = nullptr;
    TXOQTable* CentroAdministrativo = nullptr;
    TXOQTable* Recibo = nullptr;
    TGruposContactosCliente* Grupos = nullptr;
    // The groups grid's multiple selection, copy and removal in other customers.
    class TSeleccionMultipleGA* SeleccionGA = nullptr;
    TXOQTable* GATablas = nullptr;
    TXOQTable* Contacto = nullptr;
    TXOQDBGrid* DBGridRecibos = nullptr;

    // The data control of a field ("Edit" + field).
    QWidget* Control(const QString& Campo) const;
    // Receipt fields changed since the last post or cancel of a receipt line.
    QStringList CamposModificados;
    bool EsListadoProgramable = false;

    // ---- what the window asks outside itself (the framework's dialogs unless replaced) ----
    std::function<QString(const QString&, const QString&, const QString&, const QString&,
                          const QString&, const QString&)>
        EditorINI;
    // The connection of another company's database (nullptr when it cannot be opened) and its
    // name for the record dialog.
    std::function<TSqlConnection*(int Empresa, QString& NombreBaseDatos)> ConexionEmpresa;
    // The record dialog of a row without a window of its own (a ledger account, a bank branch).
    std::function<bool(const QString& Tabla, const QString& Clave, const QString& Campos,
                       const QString& Valores, const QString& Modo,
                       const QString& NombreBaseDatos)>
        MantenerRegistro;
    // The record search of a table: the chosen row's key values, null when none was chosen.
    std::function<QVariant(const QString& Tabla)> Buscar;
    // The customers of a programmable listing, handed to the listing designer.
    std::function<void(TDataSet* Clientes)> Listar;

    // ---- checks and commands ----
    // Control: the control left (its object name), or "" for the full check before a post.
    bool ValidarDatosCliente(const QString& Control = {});
    bool AsignarCuentaContableCliente();
    bool ComprobarEntidadSucursal(const QString& Control);
    // The double-click search of a field's code (entity, branch, account, country).
    void BuscarCodigo(const QString& Campo);
    // The customers with the computed fields of a listing and the FTP password blank, open;
    // the caller owns it.
    TDataSet* DatosListado();
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void CalcularIndicadores(const QString& Ambito = {});
    Q_INVOKABLE void IrAConsulta();
    Q_INVOKABLE void EditarInstrucciones();
    Q_INVOKABLE void pbUsuarios_OtrasPersonasContactoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbUsuario_AccesoDatosUsuarioWebClick(QObject* Sender = nullptr);
    Q_INVOKABLE void EditarConexionEDI();
    Q_INVOKABLE void pbCalcular_IBANClick(QObject* Sender = nullptr);
    void InsertarAviso(const QString& Encabezado);
    void SalirCIF();
    void SalirCodigoPais();
    // The receipt line's check when a column is left ("" for the check before its post).
    bool ComprobarLineaRecibo(const QString& Campo);

    TSecretosDuplicacion Secretos() const override;

protected:
    bool ClaveNumerada() const override { return false; }
    bool EnRejilla() const override { return false; }
    bool ComprobarFila() override;
    void EnfocarClave() override;
    QString PreguntaEliminar() const override { return PreguntaEliminarConLineas(); }
    void AplicarEstadoClave(bool Editable) override;
    // A new customer posted because the page changed stays on that page.
    bool ContinuarTrasGrabar() const override { return !m_cambiandoPagina; }

private:
    void ConstruirPaginas();
    void ConstruirBarra();
    void ConstruirIndicadores(TTabSheet* Pagina);
    TXOQTable* Satelite(const QString& Nombre, const QString& Tabla);
    void NuevoCliente(TDataSet* DataSet);
    void AntesDeEliminar(TDataSet* DataSet);
    void AntesDeCancelar(TDataSet* DataSet);
    bool CuentaContable();
    bool CuentaEnOtraEmpresa(const QString& Cuenta);
    void ActualizarBancoCuenta(const QString& Cuenta);
    void ClienteCambiado();
    void MostrarEntidad();
    void CambioPagina();
    void CalcularCamposListado(TDataSet* DataSet);
    void SalirControl(QWidget* Control);
    void Consultas(const QString& Elemento);
    void AbrirConsulta(int Indice);
    qint64 Codigo() const;
    QString Texto(const QString& Campo) const;

    QHash<QString, QWidget*> m_controles;
    QVariant m_datosAnteriores;
    bool m_volviendoRecibo = false;
    qint64 m_codigoNuevo = 0;
    QWidget* m_paginaAnterior = nullptr;
    bool m_cambiandoPagina = false;
};
