#pragma once
// "Introducción de Pedidos de Cliente por Artículo": the order lines of one article for one
// customer, across all the customer's orders, in the states ticked, entered and kept in one
// grid. A new line asks for the customer's order reference and files itself under the newest
// order with it, or under a new header (always, while unconditional creation is on). The
// header shows the planner's figures of the article and customer. The grid's pop-up holds the
// line tools: the launch of a manufacturing order, the shipment histories, the mark of the last
// accepted delivery note, the change of the order date of the listed lines, and production's
// routing, availability and operations windows (opened by class name, disabled until
// production registers them). The "&Ficha" menu offers the framework's record commands on the
// listed lines: filter, copy to other companies, programmable listing, attached documents,
// multiple deletion and adding with duplication.

#include "core/dialogs/masters/MenuFicha.h"
#include "platform/ui/Form.h"
#include "sales/orders/PedidosPorArticulo.h"

#include <QHash>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class TfGENEVDET;
class TMDFacturacion;
class TMDPedidos;
class TMainMenu;
class TXOQTable;

class TfPEDIPEDA : public TForm
{
    Q_OBJECT
public:
    explicit TfPEDIPEDA(QWidget* parent = nullptr);
    ~TfPEDIPEDA() override;

    static QString Titulo() { return QStringLiteral("Introducción de Pedidos de Cliente por Artículo"); }

    QLineEdit* EditCodigoArticulo = nullptr;
    QLineEdit* EditCodigoAlternativo = nullptr;
    QLineEdit* EditDescripcionArticulo = nullptr;
    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QLineEdit* EditDisponible = nullptr;
    QLineEdit* EditCantidadPteEnviar = nullptr;
    QLineEdit* EditUltimoAlbaran = nullptr;
    QLineEdit* EditPendienteFabricacion = nullptr;
    QLineEdit* EditCantidadMinimaEnvio = nullptr;
    QLineEdit* EditUltimoAlbaranEnviado = nullptr;
    QToolButton* SpinArticuloAnterior = nullptr;
    QToolButton* SpinArticuloSiguiente = nullptr;
    QToolButton* SpinClienteAnterior = nullptr;
    QToolButton* SpinClienteSiguiente = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbBuscar = nullptr;
    QPushButton* pbActivar_CreacionPedidosIncondicional = nullptr;
    QPushButton* pbAgregar = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;
    QPushButton* pbRefrescar = nullptr;
    QPushButton* pbSalir = nullptr;
    QCheckBox* VerPrevisto = nullptr;
    QCheckBox* VerPendiente = nullptr;
    QCheckBox* VerTerminado = nullptr;
    QCheckBox* VerAnulado = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuFicha Ficha; // the framework's record commands
    // The listed lines as the framework's commands see them (filter, copy, listing); the
    // filter chosen on it restricts the grid.
    TXOQTable* Table1 = nullptr;
    QMenu* MenuLineas = nullptr;
    QAction* MarcarUltimoEnvioAceptado1 = nullptr;
    QAction* CambiarFechaPedido1 = nullptr;
    QAction* VerDetalledeCantidadEnviadadelArtculo1 = nullptr;
    QAction* VerDetalledeCantidadEnviada1 = nullptr;
    QAction* MaestrodeRutas1 = nullptr;
    QAction* AccesoalaConsultadeDisponibilidad1 = nullptr;
    QAction* OperacionesenCursoporArtculo1 = nullptr;
    QAction* LanzarunaOrdendeFabricacindelalneadepedido1 = nullptr;

    // How the list editor and the detail viewer are shown (tests look instead).
    std::function<QString(const QString& Parametros, const QString& Datos)> MostrarLista;
    static std::function<void(TfGENEVDET*)> MostrarVisor;

    // The grid's rows as loaded (and as edited), in grid order.
    const QList<QVariantMap>& Filas() const { return m_filas; }
    // The grid column of a field; -1 when it has none.
    int Columna(const QString& Campo) const;
    bool Editando() const { return m_filaEdicion >= 0; }
    QVariant Valor(int Fila, const QString& Campo) const;
    TFiltroPedidosArticulo Filtro() const;
    double CantidadPendienteEnviar() const { return m_cantidadPendienteEnviar; }

public slots:
    // Applies the article, customer and states; false when the header's checks refuse them.
    bool AplicarSeleccion();
    void pbAgregarClick(QObject* Sender = nullptr);
    // Posts the row being edited or inserted; false when it was refused.
    bool pbConformeClick(QObject* Sender = nullptr);
    void pbCancelarClick(QObject* Sender = nullptr);
    void pbRefrescarClick(QObject* Sender = nullptr);
    void Eliminar1Click(QObject* Sender = nullptr);
    void pbBuscarClick(QObject* Sender = nullptr);
    // "&Buscar Registro..." (F11): an order line chosen in the search gives the article and
    // the customer.
    void Buscar1Click(QObject* Sender = nullptr);
    // "&Agregar" of the menu: a new line, a copy of the current one while the framework's
    // add-with-duplication mode is on.
    void AgregarClick(QObject* Sender = nullptr);
    bool AgregarConDuplicacionActivo() const;
    void IrPanelControl1Click(QObject* Sender = nullptr);
    void pbSalirClick(QObject* Sender = nullptr);
    // Every listed line through the window's own deletion, after the framework's confirmations.
    void EliminacionMultiple1Click(QObject* Sender = nullptr);
    void FiltrarRegistros1Click(QObject* Sender = nullptr);
    void CopiarRegistrosaOtrasEmpresas1Click(QObject* Sender = nullptr);
    void ListadoProgramable1Click(QObject* Sender = nullptr);
    // The attached documents of the current line, keyed "order|line".
    void DocumentacionElectronica1Click(QObject* Sender = nullptr);
    void EditCodigoArticuloExit();
    void EditCodigoClienteExit();
    void MarcarUltimoEnvioAceptado1Click(QObject* Sender = nullptr);
    void CambiarFechaPedido1Click(QObject* Sender = nullptr);
    void VerDetalledeCantidadEnviadadelArtculo1Click(QObject* Sender = nullptr);
    void VerDetalledeCantidadEnviada1Click(QObject* Sender = nullptr);
    void MaestrodeRutas1Click(QObject* Sender = nullptr);
    void AccesoalaConsultadeDisponibilidad1Click(QObject* Sender = nullptr);
    void OperacionesenCursoporArtculo1Click(QObject* Sender = nullptr);
    void LanzarunaOrdendeFabricacindelalneadepedido1Click(QObject* Sender = nullptr);

public:
    // Types a cell of the grid as the user would, with the checks of leaving it; false when
    // they refused the value (the cell keeps its previous one).
    bool EscribirCelda(int Fila, const QString& Campo, const QString& Texto);

protected:
    // A double click on the article or customer edit searches its table.
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CrearCabecera();
    void CrearRejilla();
    void CrearMenu();
    void CrearMenuFichaPedidos();
    // Table1 on the selection of the header (its own filter kept); false when it cannot open.
    bool PrepararTabla();
    void ActivarBotonesEdicion(bool Activar);
    void ActivarVentanasProduccion();
    bool ValidarCabecera(bool Articulo, bool Cliente);
    void AsignarClienteArticulo();
    void MostrarCifras();
    void CargarFilas();
    void PintarFila(int Fila);
    void CeldaCambiada(int Fila, int Columna);
    void MoverArticulo(int Paso);
    void MoverCliente(int Paso);
    bool FilaActualValida() const;
    void AbrirVentanaProduccion(const QString& Clase, const QString& Programa, const QVariantMap& Preset,
                                bool Aplicar);
    void MostrarMensajes(const QStringList& Avisos, const QStringList& Informaciones);

    TMDFacturacion* m_facturacion = nullptr;
    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    TMDPedidos* m_pedidos = nullptr;
    std::unique_ptr<TMDPedidos> m_pedidosPropio;
    std::unique_ptr<TPedidosPorArticulo> m_servicio;
    QList<QVariantMap> m_filas;
    QVariantMap m_anterior;
    int m_filaEdicion = -1;
    bool m_nueva = false;
    bool m_cargando = false;
    QString m_suPedidoNumero;
    QVariantMap m_duplicado; // the row current when "Agregar" was used
    double m_cantidadPendienteEnviar = 0;
    QHash<QString, QAction*> m_ventanasProduccion;
};
