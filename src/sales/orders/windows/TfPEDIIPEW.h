#pragma once
// "Detalle de Pedidos Web (Cestas)": one web-shop basket in full, read-only: the header, every
// line next to the customer's current conditions for the same article and the difference of
// amounts, the totals and the stock of the current line's article. The basket can be accepted,
// rejected or, while not validated, deleted here, as its global state allows.
//
// The basket is read on the session's connection, outside the decision's transaction, and read
// again after its commit.

#include "platform/ui/Form.h"
#include "sales/orders/DetallePedidoWeb.h"

#include <QHash>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class TfPEDIIPEW : public TForm
{
    Q_OBJECT
public:
    explicit TfPEDIIPEW(QWidget* parent = nullptr);
    ~TfPEDIIPEW() override;

    static QString Programa() { return QStringLiteral("Modificación de Pedidos Web"); }

    // The basket to show, set by the caller before showing.
    int ClaveTabla = 0;

    // The header's edits by field name (display only).
    QHash<QString, QLineEdit*> Campos;
    QPlainTextEdit* Observaciones = nullptr;
    QPlainTextEdit* RespuestaTPVVirtual = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* Lineas = nullptr;
    QLabel* LabelDisponible = nullptr;
    QLabel* LabelPteRecibir = nullptr;
    QPushButton* pbAceptar_Pedido = nullptr;
    QPushButton* pbRechazar_Pedido = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbAccederA_DisponibilidadComponentes = nullptr;
    QPushButton* pbSalir = nullptr;

    // Reads the basket and shows it; false when it does not exist (the window then closes).
    bool Cargar();
    const TDetallePedidoWeb& Detalle() const { return m_detalle; }
    // The column of the lines grid showing the field (-1 when none).
    int ColumnaLinea(const QString& Campo) const;

    Q_INVOKABLE void pbAceptar_PedidoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRechazar_PedidoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEliminarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_DisponibilidadComponentesClick(QObject* Sender = nullptr);
    // The ellipsis of the "..." column: the line's extended description, read-only.
    void DBGrid1EditButtonClick(int Fila);
    // "Ficha" > "&Buscar Registro..." (F11): moves to the chosen basket when it passes the filter.
    Q_INVOKABLE void Buscar1Click(QObject* Sender = nullptr);
    // "Ficha" > "&Filtrar Registros..." (F12): the saved-filter dialog on the basket header; the
    // filter bounds the baskets the search moves to.
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    // The header filter in force (empty: none).
    QString FiltroCabecera;
    // How a text is shown read-only (the detail viewer); tests replace it.
    std::function<void(const QString& Titulo, const QString& Texto)> MostrarTexto;
    // The stock of the current line's article (read once per article).
    void MostrarStocks();

private:
    void CrearCabecera();
    void CrearPestanas();
    void CrearLineas();
    void CrearMenu();
    // Whether a basket's header passes the header filter.
    bool PasaFiltro(const TDetallePedidoWeb& Detalle);
    QLineEdit* Campo(const QString& Nombre, const QString& Etiqueta, class QFormLayout* Disposicion);
    void MostrarCabecera();
    void MostrarLineas();
    void OcultarColumnas();
    void TitulosMoneda();
    bool AccesoTotal();
    int LineaActual() const;
    // Decides the basket (accept or reject) after the state checks and the question.
    void Decidir(bool Aceptar);

    TDetallePedidoWeb m_detalle;
    QHash<QString, std::pair<QString, QString>> m_stocks;
    QHash<QString, QLabel*> m_totales;
};
