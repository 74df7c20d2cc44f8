#pragma once
// "Recepción de Documentos desde Varo Zud Ididuzuv": the company's inbox on the platform. The
// user chooses a kind and the states wanted and connects; the rows dated within the range, with
// their senders, show their platform state in words and colours. Per row: download the file,
// download an EDI order and hand it to the EDI import window, merge several bank statements
// into one Norma 43 file, and notify the sender of the acceptance or rejection.

#include "edi/exchange/BandejaEntradaZoveNet.h"
#include "platform/ui/Form.h"

#include <QColor>
#include <QModelIndex>

#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class TButton;
class TCheckBox;
class TDataSet;
class TDataSource;
class TDatosConsulta;
class TIntercambioOdette;
class TMDOdette;
class TMenuItem;
class TPopupMenu;
class TXOQDBGrid;

class TfODETATRE : public TForm
{
    Q_OBJECT
public:
    // The company's EDI module unless another is given.
    explicit TfODETATRE(QWidget* parent = nullptr, TMDOdette* Odette = nullptr);
    ~TfODETATRE() override;

    static QString Titulo() { return QStringLiteral("Recepción de Documentos desde Varo Zud Ididuzuv"); }

    QRadioButton *rbPedidoClienteEDI = nullptr, *rbExtractoBanco = nullptr, *rbSolicitudOfertaClienteZNE = nullptr,
                 *rbOfertaProveedorZNE = nullptr, *rbPedidoClienteZNE = nullptr, *rbAlbaranProveedorZNE = nullptr,
                 *rbFacturaProveedorZNE = nullptr, *rbFacturaProveedorPDF = nullptr;
    TCheckBox *VerNuevo = nullptr, *VerDescargado = nullptr, *VerAceptado = nullptr, *VerRechazado = nullptr,
              *VerOtrosEstados = nullptr;
    TButton* pbConectar = nullptr;
    TButton* pbSalir = nullptr;
    QLineEdit *DesdeFecha = nullptr, *HastaFecha = nullptr, *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TDatosConsulta* Temporal = nullptr;
    TDataSource* DataSource1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem *DescargarelArchivoEDI1 = nullptr, *DescargarelArchivoeImportarloenTelvan1 = nullptr,
              *AccesoalDocumentoIndicado1 = nullptr, *DescargarelArchivo1 = nullptr,
              *SeleccionMultipleRegistros = nullptr, *DescargarlosArchivosyUnirlos = nullptr,
              *EnviarnotificacindeAceptacindeldocumento1 = nullptr,
              *EnviarnotificacindeRechazodeldocumento1 = nullptr;
    QLabel* StatusBar1 = nullptr;

    // The program's word of the kind chosen ("EDI", "Q43", "Pedido", ..., "Factura PDF").
    QString TipoDocumento;

    // Asks the platform for the documents of the kind and the states ticked.
    Q_INVOKABLE void ConectarZoveNet(QObject* Sender = nullptr);
    Q_INVOKABLE void DescargarArchivo(QObject* Sender = nullptr);
    // Downloads the current EDI order and, after a download, opens the EDI import window on it.
    Q_INVOKABLE void DescargarArchivoEDI(QObject* Sender = nullptr);
    Q_INVOKABLE void DescargarlosArchivosyUnirlosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void SeleccionMultipleRegistrosClick(QObject* Sender = nullptr);
    // Imports the current row's document (replacing an earlier import when the user says so)
    // and, when the user wants it, opens the document made in its window (returned; nullptr
    // when none was opened).
    TForm* DescargarelArchivoeImportarloenTelvan1Click(QObject* Sender = nullptr);
    // The program document made from the current row's document, in its window; nullptr when
    // there is none to show.
    TForm* AccesoDocumentoIndicadoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void NotificarAceptacion(QObject* Sender = nullptr);
    Q_INVOKABLE void NotificarRechazo(QObject* Sender = nullptr);

    // The current row's text colour (the theme's normal one for new documents).
    QColor ColorCelda(const QModelIndex& Celda) const;

private:
    void CrearControles();
    void CrearRejilla();
    void CrearMenu();
    // Applies the chosen radio button: empties the table, sets the kind and the menu items.
    void ElegirTipo();
    bool FilaVisible(TDataSet* Datos) const;
    void Cargar(const QList<TDocumentoBandejaZoveNet>& Documentos);
    // The current row (or the row of a bookmark) as the inbox's document; false when none.
    bool FilaActual(TDocumentoBandejaZoveNet& Documento) const;
    void CambiarEstadoFila(const QString& Estado);
    void Notificar(const QString& Estado);
    void MostrarEstado(const QString& Texto);

    TMDOdette* m_odette = nullptr;
    std::unique_ptr<TIntercambioOdette> m_intercambio;
    std::unique_ptr<TBandejaEntradaZoveNet> m_bandeja;
    // The rows of the table, in its key's order.
    QList<TDocumentoBandejaZoveNet> m_documentos;
    // The customer range of the last connection (EDI orders only).
    bool m_filtrarClientes = false;
    qlonglong m_desdeCliente = 0, m_hastaCliente = 0;
};
