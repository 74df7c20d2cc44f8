#pragma once
// "Consulta de Documentos Enviados a Varo Zud Ididuzuv": asks the platform for the documents the
// company sent through it in the ticked states and dates, lists them coloured by state with the
// customer or supplier each went to, shows a document's audit message in the text viewer, and
// for a sent invoice PDF opens the invoice in the invoice history. The list is fetched into a
// work dataset in memory; the "EDI" type keeps the customer range. The grid starts in multiple
// selection (read-only); its menu, attached after the first query, switches it.

#include "platform/ui/Form.h"
#include "sales/reports/DocumentosEnviadosZoveNet.h"

#include <QColor>
#include <QModelIndex>

class TButton;
class TCheckBox;
class TComboBox;
class TDataSource;
class TDatosConsulta;
class TEdit;
class TMenuItem;
class TPopupMenu;
class TStatusBar;
class TXOQDatabase;
class TXOQDBGrid;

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
    // The work dataset of the documents listed (the platform's fields, the partner found and
    // EstadoGlobalZNET, super-state "-" state).
    TDatosConsulta* Temporal = nullptr;
    TDataSource* DataSource1 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* SeleccionMultipleRegistros = nullptr;
    TMenuItem* AccesoalPedidodeComprasindicado1 = nullptr;
    TButton* pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    // The documents listed, in the grid's order.
    const QList<TDocumentoEnviadoZNE>& Documentos() const { return m_documentos; }
    // The text colour of a cell by its row's states.
    QColor ColorCelda(const QModelIndex& Celda) const;

    Q_INVOKABLE void pbEjecutar_ConsultaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void SeleccionMultipleRegistrosClick(QObject* Sender = nullptr);
    // The invoice behind the current row, for "Factura PDF" only.
    Q_INVOKABLE void AccesoDocumentoIndicadoClick(QObject* Sender = nullptr);
    // The current row's audit message in the text viewer, read-only.
    void DBGrid1EditButtonClick();

private:
    void CrearRejilla();
    TConsultaZNE Consulta() const;
    void Estado(const QString& Texto);
    void Mostrar();

    TXOQDatabase* m_db = nullptr;
    QList<TDocumentoEnviadoZNE> m_documentos;
};
