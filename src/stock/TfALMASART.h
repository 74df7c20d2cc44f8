#pragma once
// "Seguimiento de Artículos": the movements of one article between two dates, read-only, with
// the running balances, names, traceability, sale prices and the situation at the last
// movement. A movement is changed by opening it in the movement entry window.

#include "platform/ui/Form.h"
#include "stock/SeguimientoArticulo.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TMDAlmacen;
class TModeloSeguimiento;
class TfALMAMOVI;

class TfALMASART : public TForm
{
    Q_OBJECT
public:
    explicit TfALMASART(QWidget* parent = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfALMASART() override;

    static QString Titulo() { return QStringLiteral("Seguimiento de Artículos"); }

    QLineEdit* EditCodigoArticulo = nullptr;
    QLabel* LabelDescripcion = nullptr;
    QLineEdit* EditDesdeFecha = nullptr;
    QLineEdit* EditHastaFecha = nullptr;
    QCheckBox* ValoracionEnMonedaBase = nullptr;
    QPushButton* pbAplicar = nullptr;
    QPushButton* pbAccederA_Movimiento = nullptr;
    QPushButton* pbSalir = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel *TotalStockArticulo = nullptr, *TotalPrecioMedio = nullptr, *TotalImporte = nullptr,
           *TotalFecha = nullptr;

    TSeguimientoArticulo& Seguimiento() { return m_seguimiento; }
    // The grid column of a field (-1 when none) and whether it is shown.
    int ColumnaCampo(const QString& Campo) const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    // Opens the movement entry window on the current movement; nullptr when not allowed.
    Q_INVOKABLE TfALMAMOVI* pbAccederA_MovimientoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // The article check on leaving its edit: the description of the article found.
    bool ComprobarArticulo();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void MostrarTotales();

    TMDAlmacen* m_almacen = nullptr;
    TSeguimientoArticulo m_seguimiento;
    TModeloSeguimiento* m_modelo = nullptr;
    QString m_articulo; // the article's own code, as the module resolved it
};
