#pragma once
// "Envío de Datos de Relación con Clientes a Varo Zud Ididuzuv": lists the customers of a code
// range with their tax id, invoice issuing kind, invoice e-mail and EDI mailbox (F9 or
// "Aplicar" loads them; a column title sorts by it, alternately up and down, ties by code),
// counts them, opens a customer's record, and sends the relationship register of the range
// (every customer with a plausible tax id) after a confirmation that says how many go.

#include "platform/ui/Form.h"

class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class TButton;
class TEdit;
class TLabel;
class TXOQDatabase;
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
    TButton* pbEnviar = nullptr;
    TButton* pbSalir = nullptr;
    TLabel* EditTotalRelaciones = nullptr;
    QTableView* DBGrid1 = nullptr;
    // "Ascendente" or "Descendente": the order of the next sort by a column title.
    QString ProximaOrdenacion = QStringLiteral("Ascendente");

    // The codes listed, top to bottom.
    QList<qint64> CodigosListados() const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_FichaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEnviarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    void DBGrid1TitleClick(int Columna);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MostrarTotal();

    TXOQDatabase* m_db = nullptr;
    TMDFacturacion* m_facturacion = nullptr;
    QStandardItemModel* m_modelo = nullptr;
    QSortFilterProxyModel* m_orden = nullptr;
    int m_enviables = 0;
};
