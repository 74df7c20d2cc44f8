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
class TDBMemo;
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
    // The habitual customers of the article: those with sales movements of it.
    QList<QPair<int, QString>> ClientesHabituales() const;

    // The application's stock module (the window's own while no company is active).
    TMDAlmacen& ModuloAlmacen();

    // The field dialog of a movement: (parameters, initial values) -> Name=Value answer, ""
    // when cancelled. Tests replace it.
    static std::function<QString(const QString& Parametros, const QString& Valores)>
        PedirMovimiento;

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
    QString ValorSQL(const QString& Sql, const QVariant& Parametro) const;
    TMDAlmacen* m_almacen = nullptr;
};
