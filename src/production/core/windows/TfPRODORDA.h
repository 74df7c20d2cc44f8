#pragma once
// "Lanzamiento de Ordenes de Fabricación": the window in which one manufacturing order is
// launched. It proposes the next number (or the default series' next one), checks and completes
// its data as the user leaves each field (ValidacionDatosOK), and launches on "&Conforme" through
// the launch service, replacing a reserved order of the same number in the same transaction. The
// sales-order windows fill it through its properties and call ValidacionDatosOK.

#include "platform/ui/Form.h"

#include <QDate>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfPRODORDA : public TForm
{
    Q_OBJECT
    Q_PROPERTY(bool EsImportacionPedido MEMBER EsImportacionPedido)
    Q_PROPERTY(QString Descripcion READ Descripcion WRITE SetDescripcion)
    Q_PROPERTY(QString NumeroPedido READ NumeroPedido WRITE SetNumeroPedido)
    Q_PROPERTY(QString CodigoArticulo READ CodigoArticulo WRITE SetCodigoArticulo)
    Q_PROPERTY(int CodigoCliente READ CodigoCliente WRITE SetCodigoCliente)
    Q_PROPERTY(double Cantidad READ Cantidad WRITE SetCantidad)
    Q_PROPERTY(QDate FechaEntrega READ FechaEntregaTexto WRITE SetFechaEntrega)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_PROPERTY(QString Observaciones READ Observaciones WRITE SetObservaciones)
public:
    explicit TfPRODORDA(QWidget* Padre = nullptr);

    QPushButton* pbImportar_Pedido;
    // The numbering series (SERIE), enabled with the production parameter Series "SI".
    QComboBox* EditSerie;
    QLineEdit* EditNumeroOrden;
    QComboBox* EditTipoLanzamiento;
    QLineEdit* EditFecha;
    QComboBox* EditTipoOrden;
    QLineEdit* EditDescripcion;
    QLineEdit* EditCantidad;
    QLineEdit* EditCodigoArticulo;
    QLineEdit* DescripcionArticulo;
    QComboBox* EditVersion;
    QComboBox* EditCodRuta;
    QLineEdit* EditNumeroLote;
    QPushButton* pbNumerosLoteReservados;
    QLineEdit* EditCodigoCliente;
    QLineEdit* NombreCliente;
    QLineEdit* EditNumeroPedido;
    QLineEdit* EditFechaInicioPrevista;
    QComboBox* EditSituacion;
    QLineEdit* EditFechaEntrega;
    // The warehouse (NALMACEN): its code as the item's data, its name shown.
    QComboBox* EditCodigoAlmacen;
    QPlainTextEdit* EditObservaciones;
    QCheckBox* IncluirEstructurasVar;
    QCheckBox* ComprobacionDisponibilidadComponentes;
    QCheckBox* OptimizarComponentes;
    QCheckBox* CopiarDocEletronica;
    QPushButton* pbConforme;
    QPushButton* pbSalir;

    // The order the last "&Conforme" launched (0: none).
    int NuevoNumeroOrdenLanzado = 0;
    // No follow-up questions after a launch.
    bool LanzamientoSilencioso = false;
    // The data come from a customer-order line: the article's own customer is not proposed.
    bool EsImportacionPedido = false;
    // The component lots to reserve, one line each of article, ";" and lot.
    QStringList ListaNumerosLoteReservados;
    // The record search the double clicks and the import open (table, search index, filter):
    // the chosen row's key values; null when nothing was chosen. Unset: the program's search.
    std::function<QVariant(const QString& Tabla, int Indice, const QString& Filtro)> Busqueda;

    // Checks and completes the data; Sender is the control being left, pbImportar_Pedido,
    // another window's control, or none before the launch (every check).
    Q_INVOKABLE bool ValidacionDatosOK(QObject* Sender);
    void pbConformeClick();
    void pbSalirClick();
    // Imports a pending customer-order line chosen in the search of pending lines.
    void pbImportar_PedidoClick();
    // The order line's data into the dialog: its quantity added to the lines already there when
    // the user says so, else in their place; a served line changes nothing.
    void ImportarLineaPedido(int NumeroRegistro, int Linea);
    // The quantity still to ship of the lines typed becomes the quantity; false (and the
    // message) for a line that does not exist.
    bool EditNumeroPedidoExit();
    void InicializarDatos();
    // The component lots to reserve: proposed from the stock when the list is empty, then
    // edited in the list editor.
    void pbNumerosLoteReservadosClick();
    // The search of a double-clicked field: an article, a customer, a pending order line of
    // the article (added to those typed), or any routing as a generic route.
    void BuscarDatosDBEdit(QObject* Control);
    // The drop-down lists: the order types in use, the article's routes and versions.
    void EditTipoOrdenDropDown();
    void EditCodRutaDropDown();
    void EditVersionDropDown();
    // A chosen series puts its next number into the order number.
    void DSSerieDataChange();
    // The warehouse chosen (empty: none).
    QString CodigoAlmacen() const;
    void SetCodigoAlmacen(const QString& Codigo);
    // Leaving a field checks it; false puts the focus back.
    void SalirDe(QWidget* Control);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QVariant Buscar(const QString& Tabla, int Indice, const QString& Filtro);
    // The record's warning texts that apply to a launch.
    void AvisoLanzamiento(const QString& Tabla, const QVariant& Codigo);
    bool ValidacionNumeroOrdenOK(QObject* Sender);
    bool ValidacionCantidadOK(QObject* Sender);
    bool ValidacionArticuloOK(QObject* Sender);
    bool ValidacionVersionOK(QObject* Sender);
    bool ValidacionRutaOK(QObject* Sender);
    bool ValidacionNumeroLoteOK(QObject* Sender);
    bool ValidacionClienteOK(QObject* Sender);
    bool ValidacionDisponibilidadOK(QObject* Sender);
    bool ValidacionFechasOK();
    void ObservacionesRuta();
    bool LineasPedidoOK();
    void RellenarDesdeReservada(const QVariantList& Orden);
    // The follow-up listings of a launched order, each behind its question and right.
    void OfrecerListados(int Numero);

    QString Descripcion() const;
    void SetDescripcion(const QString& Texto);
    QString NumeroPedido() const;
    void SetNumeroPedido(const QString& Texto);
    QString CodigoArticulo() const;
    void SetCodigoArticulo(const QString& Texto);
    int CodigoCliente() const;
    void SetCodigoCliente(int Codigo);
    double Cantidad() const;
    void SetCantidad(double Valor);
    QDate FechaEntregaTexto() const;
    void SetFechaEntrega(const QDate& Fecha);
    QString Version() const;
    void SetVersion(const QString& Texto);
    QString Observaciones() const;
    void SetObservaciones(const QString& Texto);

    bool m_listando = false;
    // The validated delivery date (invalid: none).
    QDate m_fechaEntrega;
};
