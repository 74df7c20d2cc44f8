#pragma once
// "Envío de Datos de Relación con Clientes a Varo Zud Ididuzuv": lists the customers of a code
// range with their tax id, invoice issuing kind, invoice e-mail and EDI mailbox (F9 or
// "Aplicar" loads them; a column title sorts by it, alternately up and down, ties by code),
// filters them from the grid's menu, counts them, hands them to the programmable listing,
// opens a customer's record, and sends the relationship register of the range (every customer
// with a plausible tax id, whatever the filters show) after a confirmation that says how many go.

#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Form.h"

class TButton;
class TDataSource;
class TDatosConsulta;
class TEdit;
class TLabel;
class TXOQDatabase;
class TXOQDBGrid;
class TMDFacturacion;

class TfFACTBULK : public TForm
{
    Q_OBJECT
public:
    // The program's session and sales data module unless others are given.
    explicit TfFACTBULK(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfFACTBULK() override;

    static QString Titulo() { return QStringLiteral("Envío de Datos de Relación con Clientes a Varo Zud Ididuzuv "); }

    TEdit *EditDesdeCliente = nullptr, *EditHastaCliente = nullptr;
    TButton* pbTotales = nullptr;
    TButton* pbAplicar = nullptr;
    TButton* pbAccederA_Ficha = nullptr;
    TButton* pbImprimir = nullptr;
    TButton* pbEnviar = nullptr;
    TButton* pbSalir = nullptr;
    TLabel* EditTotalRelaciones = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    // The rows shown: the customers of the last load in the order of the index in use, through
    // the filters of the grid's menu.
    TDatosConsulta* ClientDataSet1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    // "Ascendente" or "Descendente": the order of the next sort by a column title.
    QString ProximaOrdenacion = QStringLiteral("Ascendente");

    // The codes listed, top to bottom.
    QList<qint64> CodigosListados() const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_FichaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEnviarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    // The three entries that filter by the selected column's value (Sender: the entry).
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    Q_INVOKABLE void CancelarFiltros1Click(QObject* Sender = nullptr);
    void DBGrid1TitleClick(int Columna);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CrearRejilla();
    // The rows in memory by the field (then by code, ascending), into the grid's dataset.
    void Ordenar(const QString& Campo, bool Descendente);
    void MostrarTotal();

    TXOQDatabase* m_db = nullptr;
    TMDFacturacion* m_facturacion = nullptr;
    QVector<TRecordValues> m_filas;
    // Whether the last load succeeded: only then is there an index to sort by.
    bool m_hayIndice = false;
    int m_enviables = 0;
};
