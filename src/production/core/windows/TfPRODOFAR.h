#pragma once
// "Consulta de Operaciones en Curso por Artículo": the open manufacturing orders that make an
// article, a block of rows per order with a column per operation, coloured by the operations'
// progress grades (each grade may be hidden), with the article's available, pending-to-ship
// and pending-to-make figures. A double click on a work-in-progress cell adjusts it with a work
// part; on a real-quantity cell it offers the order's planned quantity. The article master and
// the sales order by article open it for their article (EditCodigoArticulo or the property
// CodigoArticulo, then pbAplicarClick).
#include "platform/ui/Form.h"
#include "production/core/OperacionesCursoArticulo.h"

#include <QColor>
#include <QVariant>

#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class TDataSource;
class TStatusBar;
class TDatosConsulta;
class TXOQDBGrid;

class TfPRODOFAR : public TForm
{
    Q_OBJECT
    Q_PROPERTY(QString CodigoArticulo READ CodigoArticulo WRITE SetCodigoArticulo)
public:
    explicit TfPRODOFAR(QWidget* Padre = nullptr);
    ~TfPRODOFAR() override;

    // The record search by table (the program's search dialog; tests replace it).
    std::function<QVariant(const QString& Tabla)> Buscar;
    QLineEdit* EditCodigoArticulo = nullptr;
    QPushButton* pbBuscar = nullptr;
    QLineEdit* EditDescripcionArticulo = nullptr;
    QPushButton* pbAplicar = nullptr;
    QLineEdit* EditDisponible = nullptr;
    QLineEdit* EditCantidadPendienteEnviar = nullptr;
    QLineEdit* EditPendienteFabricacion = nullptr;
    // Down (checked): the cells of that grade show.
    QPushButton* pbVerGradoAvance[4] = {};
    QPushButton* pbSalir = nullptr;
    TDatosConsulta* Temporal = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    // Set when an order heading is painted across its row: the next mouse move over the grid or
    // the status bar repaints the grid, so no cell keeps a stroke of a heading painted over it.
    bool HayQueRefrescar = false;

    QString CodigoArticulo() const;
    void SetCodigoArticulo(const QString& Codigo);
    const TOperacionesCursoArticulo& Datos() const { return m_datos; }

    // How a cell shows: its text (empty for a hidden or zero value), colour and weight.
    struct TAspectoCelda
    {
        QString Texto;
        QColor Color;
        bool Negrita = false;
    };
    TAspectoCelda AspectoCelda(int FilaVista, int Columna) const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbBuscarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbVerGradoAvanceTresClick(QObject* Sender = nullptr);
    // The adjustments of the current cell.
    Q_INVOKABLE void DBGrid1DblClick(QObject* Sender = nullptr);
    // The record search of the articles into the code.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    Q_INVOKABLE void DBGrid1MouseMove(QObject* Sender = nullptr);
    Q_INVOKABLE void StatusBar1MouseMove(QObject* Sender = nullptr);
    // The framework's keys (function keys, Ctrl shortcuts).
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    // Enter moves to the next control; inside the grid it moves to the next cell, as Tab.
    void FormKeyPress(QObject* Sender, QChar& Key);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool ValidacionArticuloOK();
    void ConsultarOperaciones();
    void DisponerColumnas();
    void VaciarCifras();
    void IrAClave(const QString& Clave, int Columna);
    void AjustarInventario(const TFilaOperacionesCurso& Fila, int n);
    void AjustarCantidadReal(const TFilaOperacionesCurso& Fila, int n);
    // The operation column (1..25) of a grid column; 0 for the description.
    static int ColumnaOperacion(int Columna) { return Columna; }

    TOperacionesCursoArticulo m_datos;
    QGridLayout* m_panel = nullptr;
};
