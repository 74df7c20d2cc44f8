#pragma once
// "Consulta de Posibles Relaciones con Clientes y Proveedores en Varo Zud Ididuzuv ": every
// customer and supplier with its state on the platform and its orders, delivery notes (or
// receipts) and invoices of a date range, coloured by state (green active, maroon passive, red
// none), active relations with most documents first; the state and relation boxes filter the
// rows, the totals button counts the shown rows per state, the grid's menu filters them further
// and the listing prints them. Read-only: the states are written elsewhere.

#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Form.h"

#include <QColor>
#include <QModelIndex>

class QKeyEvent;
class TButton;
class TCheckBox;
class TDataSource;
class TDatosConsulta;
class TEdit;
class TLabel;
class TXOQDatabase;
class TXOQDBGrid;

class TfODETCZNE : public TForm
{
    Q_OBJECT
public:
    // The program's session unless another is given.
    explicit TfODETCZNE(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr);
    ~TfODETCZNE() override;

    static QString Titulo()
    {
        return QStringLiteral("Consulta de Posibles Relaciones con Clientes y Proveedores en Varo Zud Ididuzuv ");
    }

    TEdit *EditDesdeFecha = nullptr, *EditHastaFecha = nullptr;
    TCheckBox *ActivoZNE = nullptr, *PasivoZNE = nullptr, *NoTieneZNE = nullptr;
    TCheckBox *Clientes = nullptr, *Proveedores = nullptr;
    TButton* pbTotales = nullptr;
    TButton* pbAplicar = nullptr;
    TButton* pbImprimir = nullptr;
    TButton* pbSalir = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    // The relations of the last query in the order of the index in use, through the boxes'
    // filter and the grid menu's filters.
    TDatosConsulta* ClientDataSet1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    // "Ascendente" or "Descendente": the direction of the next sort by a column title.
    QString ProximaOrdenacion = QStringLiteral("Ascendente");
    // The name and fields of the index in use (empty before the first query).
    QString NombreIndice, CamposIndice;

    // The totals panels: rows 0 "Total Activos en ZNE", 1 "Total Pasivos en ZNE", 2 "Total No
    // tienen ZNE", 3 "Total General"; columns 0 relations, 1 orders, 2 delivery notes,
    // 3 invoices, 4 documents.
    enum { kFilasTotales = 4, kColumnasTotales = 5 };
    TLabel* Totales[kFilasTotales][kColumnasTotales] = {};

    // The text colour of a cell: its row's state colour.
    QColor ColorCelda(const QModelIndex& Celda) const;

    bool ValidarFiltros();
    void ConsultarRelaciones();
    void CalcularTotales();
    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltradoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    // The three entries that filter by the selected column's value (Sender: the entry).
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    void DBGrid1TitleClick(int Columna);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CrearFiltros();
    void CrearTotales();
    void CrearRejilla();
    // The rows in memory by these fields, all one way, into the grid's dataset.
    void Ordenar(const QString& Nombre, const QStringList& Campos, bool Descendente);
    bool FilaVisible(TDataSet* Datos) const;

    TXOQDatabase* m_db = nullptr;
    QVector<TRecordValues> m_filas;
    // Whether a query has run since the window opened (the boxes run the first one).
    bool m_consultado = false;
};
