#pragma once
// "Maestro de Artículos": the article record with its price lists, language descriptions,
// eco-tax and equivalent articles, technical specifications and analysis groups, its stock in
// three units, the warnings memo and the picture; the copy of an article under a new code, the
// search by any of its codes, the purchase-entry and inventory movements entered from it and
// the enquiries of other areas opened on it.

#include "core/dialogs/masters/VentanaMaestroFicha.h"

#include <functional>

class QComboBox;
class QLabel;
class QTableWidget;
class TADOQuery;
class TDBMemo;
class TfGENEVDET;
class TMenuItem;
class TPopupMenu;
class TMDAlmacen;

class TfALMAARTI : public TfMaestroFicha
{
    Q_OBJECT
public:
    explicit TfALMAARTI(QWidget* parent = nullptr);

    // ---- components ----
    TDBEdit* EditDescripcion = nullptr;
    TXOQTable* Tarifa = nullptr;
    TXOQTable* EcoArticulo = nullptr;
    TXOQTable* DescArticulo = nullptr;
    TXOQTable* EqArticulo = nullptr;
    TXOQTable* Especificaciones = nullptr;
    TXOQTable* GATablas = nullptr;
    TXOQTable* Almacen = nullptr;
    TXOQDBGrid* DBGridTarifa = nullptr;
    TXOQDBGrid* DBArticuloEco = nullptr;
    TXOQDBGrid* DBGridDescArticulo = nullptr;
    TXOQDBGrid* DBGridEqArticulo = nullptr;
    TXOQDBGrid* DBGridEspecificaciones = nullptr;
    TXOQDBGrid* DBGridGA = nullptr;
    // The groups grid's multiple selection, copy and removal in other articles.
    class TSeleccionMultipleGA* SeleccionGA = nullptr;
    TXOQDBGrid* DBGridAlmacenes = nullptr;
    TDBMemo* MemoTextoAviso = nullptr;
    TPopupMenu* MenuAvisos = nullptr;
    QComboBox* cbAccesoConsultas = nullptr;
    QPushButton* pbDuplicar = nullptr;
    QPushButton* pbBuscar_BusquedaEspecial = nullptr;
    QPushButton* pbGenerar_MovimientoEC = nullptr;
    QPushButton* pbGenerar2_MovimientoI = nullptr;
    QPushButton* pbIrAConsulta = nullptr;
    QPushButton* pbConsultar_Seguimiento = nullptr;
    QPushButton* pbConsultar2_Existencias = nullptr;
    QPushButton* pbVer_ClienteHabitual = nullptr;
    QPushButton* pbVer_ProveedorHabitual = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbVer_EspecificacionesPorCliente = nullptr;
    QPushButton* pbVer_EspecificacionesPorProveedor = nullptr;
    QPushButton* pbIrA_EspecificacionesClienteArticulo = nullptr;
    QPushButton* pbIrA_EspecificacionesProveedorArticulo = nullptr;
    // The breakdowns of the pending figures (page "Stocks"), by button name.
    QHash<QString, QPushButton*> BotonesDesglose;
    // Page "Lotes/N.Serie": the lots with their last movement, entry location and expiry.
    TADOQuery* MovLoteQuery = nullptr;
    TXOQDBGrid* DBGridLotes = nullptr;
    TPopupMenu* MenuLotes = nullptr;
    TMenuItem* VerLotesStockNegativo = nullptr;
    TPopupMenu* MenuAlmacenes = nullptr;
    // Pages "Versiones", "Ubicaciones" and "Alm./Lote".
    QTableWidget* StringGrid1 = nullptr;
    QTableWidget* DBGridUbicaciones = nullptr;
    QTableWidget* DBGAlmacenLote = nullptr;
    // The stock panels by name ("EditPendienteEnviar", "EditDisponibleAltVenta"...).
    QHash<QString, QLabel*> PanelesStock;

    // ---- state ----
    bool EstaDuplicando = false;
    bool EsListadoProgramable = false;
    int ContadorTarifas = 1;

    // ---- commands ----
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbBuscar_BusquedaEspecialClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGenerar_MovimientoECClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGenerar2_MovimientoIClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbIrAConsultaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbVer_ClienteHabitualClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbVer_ProveedorHabitualClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbVer_EspecificacionesPorClienteClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbVer_EspecificacionesPorProveedorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbIrA_EspecificacionesClienteArticuloClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbIrA_EspecificacionesProveedorArticuloClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // "&Introducir la Ubicación" for the lot selected on the lots page.
    Q_INVOKABLE void IntroducirUbicacionClick(QObject* Sender = nullptr);
    // "&Ver Detalle de Lotes en el Almacén" for the warehouse row selected.
    Q_INVOKABLE void VerDetalleLotesAlmacenClick(QObject* Sender = nullptr);
    // The record search of a look-up control (double click): the chosen code replaces the
    // control's value (a control-plan code is added as a new line).
    void BuscarDatosDBEdit(const QString& Control);
    // The pages loaded only while shown.
    void CargarLotes();
    void CargarVersiones();
    void CargarUbicaciones();
    void CargarStockAlmacenLote();
    // Inserts a block header of the warnings memo.
    void InsertarAviso(const QString& Cabecera);
    // The checks of the record with the control being left ("" : all, before a post).
    bool ValidarDatosArticulo(const QString& Control);
    // The stock panels of the current article (page "Stocks").
    void CalcularPanelesStock();
    // The page shown, by object name ("PaginaGeneral", "PaginaPrecios"...).
    QString PaginaActual() const;
    void MostrarPagina(const QString& Nombre);
    // The enquiries offered: those whose window is part of the program.
    QStringList ConsultasDisponibles() const;
    // The last-year range of the enquiries: (end of this month - 365 days, end of this month).
    static QPair<QDate, QDate> RangoUltimoAnio(const QDate& Hoy);

    // The application's stock module (the window's own while no company is active).
    TMDAlmacen& ModuloAlmacen();

    // The field dialog of a movement: (parameters, initial values) -> Name=Value answer, ""
    // when cancelled. Tests replace it.
    static std::function<QString(const QString& Parametros, const QString& Valores)>
        PedirMovimiento;
    // Shows a detail viewer modally; tests replace it to read the viewer's rows.
    static std::function<void(TfGENEVDET* Visor)> MostrarVisor;
    // The window of the article card listing, created with the current article as its range.
    static std::function<void(QWidget* Listado)> MostrarListadoFicha;

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override { return false; }
    bool ComprobarFila() override;
    void RegistroCambiado() override;
    bool EliminarAsociados(const QString& Clave) override;

private:
    void CrearCabecera();
    void CrearPaginas();
    TXOQTable* NuevaTablaDetalle(const QString& Nombre, const QString& Tabla);
    TXOQDBGrid* NuevaRejilla(const QString& Nombre, TXOQTable* Tabla, QFormLayout* Pagina,
                             std::initializer_list<std::pair<const char*, const char*>> Columnas);
    void CrearCamposCalculados();
    void CalcularCampos(TDataSet* DataSet);
    void GenerarMovimiento(const QString& Tipo);
    void AbrirConsulta(const QString& Entrada);
    QString Codigo() const;
    void CrearEnlaces();
    void CrearMenuAlmacenes();
    void CrearPaginaLotes();
    void CrearPaginaVersiones(QFormLayout* Versiones);
    void CrearPaginaAlmacenLote();
    void CrearPaginaUbicaciones();
    void CrearBusquedas();
    void CargarPaginaActual();
    // A detail viewer on the company database: caption, columns ("Title,Field,Width" lines) and
    // a statement whose one parameter is the article code.
    void VerDetalle(const QString& Titulo, const QString& Columnas, const QString& Sql);
    void IrAEspecificaciones(bool Cliente);
    QString ValorSQL(const QString& Sql, const QVariant& Parametro) const;
    TMDAlmacen* m_almacen = nullptr;
};
