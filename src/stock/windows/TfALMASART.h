#pragma once
// "Seguimiento de Artículos": the movements of one article between two dates, read-only, with
// the running balances, names, traceability, sale prices and the situation at the last
// movement. A movement is changed by opening it in the movement entry window.

#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Form.h"
#include "stock/SeguimientoArticulo.h"

#include <QColor>
#include <QModelIndex>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMenuItem;
class TXOQDBGrid;
class TDataSource;
class TDatosConsulta;
class TMDAlmacen;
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
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbSalir = nullptr;
    // The movements of the last query as the grid, the filters and the listing see them.
    TDatosConsulta* Datos = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TMenuItem* RestaurarConfiguracionRejilla1 = nullptr; // in the grid's pop-up menu
    QLabel *TotalStockArticulo = nullptr, *TotalPrecioMedio = nullptr, *TotalImporte = nullptr,
           *TotalFecha = nullptr;

    TSeguimientoArticulo& Seguimiento() { return m_seguimiento; }
    // The grid column of a field (-1 when none), wherever a saved layout put it.
    int ColumnaCampo(const QString& Campo) const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    // Opens the movement entry window on the current movement; nullptr when not allowed.
    Q_INVOKABLE TfALMAMOVI* pbAccederA_MovimientoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    // The filter by value of the grid's current column (Sender: the menu entry); the query runs
    // again when a condition was added.
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    // Deletes the saved layout: the designed one comes back the next time the window opens.
    Q_INVOKABLE void RestaurarConfiguracionRejilla1Click(QObject* Sender = nullptr);
    // The colour of a grid cell's text (invalid: the grid's own).
    QColor ColorTexto(const QModelIndex& Celda) const;
    // The article check on leaving its edit: the description of the article found.
    bool ComprobarArticulo();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void MostrarTotales();
    void CrearMenuRejilla();
    static QVector<TFieldDef> Definicion();

    TMDAlmacen* m_almacen = nullptr;
    TSeguimientoArticulo m_seguimiento;
    QString m_articulo; // the article's own code, as the module resolved it
};
