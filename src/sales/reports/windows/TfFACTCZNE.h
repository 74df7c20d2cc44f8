#pragma once
// "Consulta de Documentos Enviados a Varo Zud Ididuzuv": asks the platform for the documents the
// company sent through it in the ticked states and dates, lists them coloured by state with the
// customer or supplier each went to, shows a document's audit message, and for a sent invoice
// PDF opens the invoice in the invoice history. The list is fetched into memory; the "EDI" type
// keeps the customer range.

#include "platform/ui/Form.h"
#include "sales/reports/DocumentosEnviadosZoveNet.h"

class QStandardItemModel;
class QTableView;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TMenuItem;
class TPopupMenu;
class TStatusBar;
class TXOQDatabase;

class TfFACTCZNE : public TForm
{
    Q_OBJECT
public:
    // The program's session unless another is given.
    explicit TfFACTCZNE(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr);
    ~TfFACTCZNE() override;

    static QString Titulo() { return QStringLiteral("Consulta de Documentos Enviados a Varo Zud Ididuzuv"); }

    TComboBox* TipoDocumento = nullptr;
    TCheckBox *cbNuevo = nullptr, *cbAceptado = nullptr, *cbRechazado = nullptr, *cbDescargado = nullptr,
              *cbOtros = nullptr;
    TButton* pbEjecutar_Consulta = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr, *DesdeFecha = nullptr, *HastaFecha = nullptr;
    QTableView* DBGrid1 = nullptr;
    TButton* pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    // The documents listed, in the grid's order.
    const QList<TDocumentoEnviadoZNE>& Documentos() const { return m_documentos; }

    Q_INVOKABLE void pbEjecutar_ConsultaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // The invoice behind the current row, for "Factura PDF" only.
    void AccesoDocumentoIndicadoClick();
    // The current row's audit message in a viewer.
    void DBGrid1EditButtonClick();

private:
    TConsultaZNE Consulta() const;
    void Estado(const QString& Texto);

    TXOQDatabase* m_db = nullptr;
    QStandardItemModel* m_modelo = nullptr;
    QList<TDocumentoEnviadoZNE> m_documentos;
};
