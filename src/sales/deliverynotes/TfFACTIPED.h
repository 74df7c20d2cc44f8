#pragma once
// "Seleccionar los Pedidos a Incorporar": the modal dialog in which the user chooses which
// pending order lines go into a delivery note, with how much of each, how many packages and
// which lots. Mode "Cliente": the customer's pending orders, marked order by order or line by
// line (optionally only the orders of a work order, or one order); mode "Articulo-Cantidad":
// one article and quantity spread over the customer's pending lines by delivery date. The
// caller presets the customer, mode and issuing warehouse, shows it with ImportacionPedidos
// and reads the chosen lines from Seleccion afterwards (none when cancelled).

#include "sales/deliverynotes/TfFACTIPEDSeleccion.h"

#include <QDialog>
#include <QVariant>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

class TfFACTIPED : public QDialog
{
    Q_OBJECT
public:
    TfFACTIPED(TXOQDatabase* Database, TMDAlmacen& Almacen, TMDFacturacion& Facturacion, QWidget* parent = nullptr);
    ~TfFACTIPED() override;

    // ---- inputs and outputs (set by the caller before showing) ----
    int ClienteSeleccionPedidos = 0;       // 0: the first customer
    QString ModalidadSeleccionPedidos;     // "Cliente" or "Articulo-Cantidad"
    QString AlmacenSeleccionPedidos;       // issuing warehouse of the lot lists (may be empty)
    TSeleccionPedidos Seleccion;
    bool EsPedidoParcial = false;

    // ---- components ----
    QLineEdit* EditCodigoCliente = nullptr;
    QLabel* LabelNombreCliente = nullptr;
    QTableWidget* DBGrid1 = nullptr; // orders (those with forecast lines in green)
    QTableWidget* DBGrid2 = nullptr; // lines of the current order
    QToolButton* pbConmutar = nullptr;
    QToolButton* pbImportar_PorArticuloCantidad = nullptr;
    QToolButton* pbVer_Lotes = nullptr;
    QToolButton* pbSeleccionar_PedidosOT = nullptr;
    QToolButton* pbSeleccionar2_UnPedido = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;

    // ---- interactions (the record search, the text prompt and the list editor unless a
    // test sets them); a null answer is a cancel ----
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;
    std::function<QVariant(const QString& Texto, const QString& Defecto)> PedirTexto;
    std::function<QString(const QString& Parametros, const QString& Valores)> EditarLista;

    // Shows the dialog modally; true when lines were chosen.
    bool ImportacionPedidos();
    // Before showing and after closing (OK or cancel), as ImportacionPedidos does.
    void Preparar();
    void Terminar(bool Aceptado);

    // ---- commands ----
    // Leaving the customer code: its orders are loaded. DesdeCampo: typed by the user (the
    // filters of a work order or an order are cleared).
    bool SalirCliente(bool DesdeCampo = true);
    Q_INVOKABLE void pbConmutarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportar_PorArticuloCantidadClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbVer_LotesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSeleccionar_PedidosOTClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSeleccionar2_UnPedidoClick(QObject* Sender = nullptr);
    void DBGrid1DblClick(int Fila);
    void DBGrid2DblClick(int Fila);
    // The lots of one line (the "NL" column's button).
    void LotesLinea(int Fila);
    // A value typed into a line cell (column name); false after the message when refused.
    bool EditarCelda(int Fila, const QString& Columna, const QString& Texto);
    // The index into Seleccion.Lineas of a row of the line grid (-1 when none).
    int IndiceFila(int Fila) const;
    void MostrarPedidos();
    void MostrarLineas();

protected:
    void done(int Resultado) override;

private:
    void CrearControles();
    bool ModoArticulo() const;
    bool ControlLotes() const;
    int PedidoActual() const;
    void CeldaCambiada(int Fila, int Columna);
    QString EditarLotes(const QString& Parametros, const QString& Lista);
    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
    QList<int> m_filas;
    bool m_llenando = false;
};
