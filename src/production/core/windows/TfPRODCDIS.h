#pragma once
// "Consulta de Disponibilidad de Componentes": for an article, one of its routings and a
// quantity to make, the article and every place of its component structure with the quantity
// needed, the stock, the pending and reserved quantities, the available quantity and the
// shortfall; a purchase order for a line's shortfall (with the purchase-order entry right) and
// the list as a programmable listing. The article master and the sales orders open it with the
// edits (or the properties CodigoArticulo, CodigoRuta, Cantidad) and pbAplicarClick.
#include "platform/ui/Form.h"
#include "production/core/DisponibilidadComponentes.h"

#include <QColor>
#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDataSource;
class TDatosConsulta;
class TPopupMenu;
class TXOQDBGrid;

class TfPRODCDIS : public TForm
{
    Q_OBJECT
    Q_PROPERTY(QString CodigoArticulo READ CodigoArticulo WRITE SetCodigoArticulo)
    Q_PROPERTY(QString CodigoRuta READ CodigoRuta WRITE SetCodigoRuta)
    Q_PROPERTY(QString Cantidad READ Cantidad WRITE SetCantidad)
public:
    explicit TfPRODCDIS(QWidget* Padre = nullptr);
    ~TfPRODCDIS() override;

    static QString Titulo() { return QStringLiteral("Consulta de Disponibilidad de Componentes"); }

    QLineEdit* EditCodigoArticulo = nullptr;
    QLineEdit* EditDescripcionArticulo = nullptr;
    QComboBox* EditCodigoRuta = nullptr;
    QLineEdit* EditCantidad = nullptr;
    QCheckBox* ExplosionarEstructura = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbGenerar2_PedidoDeComprasAProveedor = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbSalir = nullptr;
    TDatosConsulta* Temporal = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    // "Ver Detalle ..." of the current row's article.
    TPopupMenu* PopupMenu1 = nullptr;

    QString CodigoArticulo() const;
    void SetCodigoArticulo(const QString& v);
    QString CodigoRuta() const;
    void SetCodigoRuta(const QString& v);
    QString Cantidad() const;
    void SetCantidad(const QString& v);
    const TResultadoDisponibilidad& Resultado() const { return m_resultado; }
    // The colour of the "Disponible" cell of a grid row (invalid: the style's).
    QColor ColorDisponible(int FilaVista) const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGenerar2_PedidoDeComprasAProveedorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // Double click on the article edit: the article search; on the routing: the routing
    // search, which fills both the article and the routing. A cancelled search changes nothing.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    // The record search by table (the program's search dialog; tests replace it).
    std::function<QVariant(const QString& Tabla)> Buscar;
    // Null: the whole check of Apply (the routing only).
    bool ValidacionDatos(QWidget* Control = nullptr);
    void CalcularDisponibilidad();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CrearMenuDetalle();
    TResultadoDisponibilidad m_resultado;
};
