#pragma once
// "Consulta del Buzón FTP": a customer's FTP mailbox for EDI. Connecting downloads the order
// messages waiting on the customer's server into the incoming messages folder; the list shows
// the message files of the incoming and processed folders with what the EDI engine reads from
// them; an unprocessed message is imported through the EDI import window and an imported one
// opened in the message master; order responses, despatch advices and invoices are uploaded
// from their tabs. Every command connects, works and disconnects; the services are
// TBuzonFTPCliente's. Opened from the menu, and with the presets CodigoCliente and PaginaActiva
// from the order, packing-list and invoice windows.

#include "edi/exchange/BuzonFTPCliente.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Form.h"

#include <memory>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class TDataSource;
class TDatosConsulta;
class TMDOdette;
class TPageControl;
class TStatusBar;
class TTabSheet;
class TXOQDBGrid;

class TfODETCFTP : public TForm
{
    Q_OBJECT
public:
    explicit TfODETCFTP(QWidget* parent = nullptr, TMDOdette* Odette = nullptr);
    ~TfODETCFTP() override;

    static QString Titulo() { return QStringLiteral("Consulta del Buzón FTP"); }

    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QLineEdit* EditHost = nullptr;
    QLineEdit* EditUsuario = nullptr;
    QLineEdit* EditClave = nullptr;
    QLineEdit* EditPuerto = nullptr;
    QPushButton* pbConectar = nullptr;
    QPushButton* pbDesconectar = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* PagORDRSP = nullptr;
    TTabSheet* PagAVIEXP = nullptr;
    TTabSheet* PagINVOIC = nullptr;
    // Per tab (ORDRSP, AVIEXP, INVOIC): the file, its "Examinar" and its upload button.
    QLineEdit* EditFichero[3] = {};
    QPushButton* pbExaminar[3] = {};
    QPushButton* pbSubir[3] = {};
    TXOQDBGrid* DBGrid1 = nullptr;
    // The temporary table of the list ("Tabla Temporal").
    TDatosConsulta* Temporal = nullptr;
    TDataSource* DataSource1 = nullptr;
    QPushButton* pbVer_ListarMensajes = nullptr;
    QPushButton* pbImportar_DELINSDELFOR = nullptr;
    QPushButton* pbAccederA_Mensaje = nullptr;
    QPushButton* pbRefrescar = nullptr;
    QPushButton* pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    QString TextoEstado() const;
    // The mailbox services of the window (what the engine read is kept there).
    TBuzonFTPCliente& Buzon() { return *m_buzon; }
    // The certificate authorities a TLS server is checked against ("" for the system's; tests).
    QString CAFile;
    // Reads the caller's preset properties (once). Showing the window does it as well.
    Q_INVOKABLE void AplicarPreset();

    Q_INVOKABLE void EditCodigoClienteChange();
    Q_INVOKABLE void pbConectarClick();
    Q_INVOKABLE void pbDesconectarClick();
    Q_INVOKABLE void pbVer_ListarMensajesClick();
    Q_INVOKABLE void pbImportar_DELINSDELFORClick();
    // The message master on the current row's message (null when nothing was opened).
    Q_INVOKABLE TForm* pbAccederA_MensajeClick();
    Q_INVOKABLE void pbRefrescarClick();
    void pbExaminarClick(int Pagina);
    void pbSubirClick(int Pagina);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    Q_INVOKABLE void RestaurarConfiguracionRejilla1Click(QObject* Sender = nullptr);

protected:
    void showEvent(QShowEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;

private:
    TMDOdette& Odette();
    void CrearControles();
    void CrearPaginas();
    void CrearRejilla();
    // The settings of the edits and the customer's folders; false after the message when the
    // port is no whole number.
    bool Ajustes(TAjustesBuzonFTP& Ajustes);
    void MostrarListado(const QStringList& Lineas);
    void MostrarEstado(const QString& Texto);
    // The current row's value of a field ("" without rows).
    QString ValorFila(const char* Campo) const;

    TMDOdette* m_odette = nullptr;
    TMDOdette* m_propio = nullptr;
    std::unique_ptr<TBuzonFTPCliente> m_buzon;
    // The customer's FTP folders, loaded with the customer.
    TAjustesBuzonFTP m_carpetas;
    bool m_presetLeido = false;
};
