#pragma once
// "Consultar a la IA": the conversation with the assistant as a web page, the question box
// above it, navigation between questions, printing, saving as PDF and sending by e-mail, and a
// second page with what the session's questions cost in tokens. Pages are written into a
// private folder (owner only) and served to the browser under a scheme of the window's own,
// so a page reaches nothing but its folder; the page's messages come back over a web channel.
// A question runs on a worker thread; while it runs the window refuses to close, to start a new
// conversation or to send another.

#include "platform/net/EnvioEMail.h"
#include "platform/ui/Form.h"
#include "tools/assistant/ConversacionIA.h"
#include "tools/assistant/MapasIA.h"
#include "tools/assistant/PreguntaIA.h"

#include <QHash>
#include <QPair>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class TBitBtn;
class TOpenAIClient;
class TPanel;
class TPuenteMensajesIA;
class TTrabajadorPreguntaIA;

class TfGENECIAG : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECIAG(QWidget* parent = nullptr);
    ~TfGENECIAG() override;

    // The private scheme pages are served under; registered before the application starts (by
    // this file's static initialisation: the engine takes schemes only then).
    static const QByteArray& Esquema();
    static void RegistrarEsquema();

    // The model a conversation asks (tests give a scripted one); empty: the API client.
    static std::function<std::unique_ptr<IClienteIA>()>& FabricaModelo();
    // The print dialog: true with the printer set up, false when cancelled (tests replace it).
    static std::function<bool(QPrinter&, QWidget*)>& DialogoImprimir();
    // The save dialog of "Guardar como PDF": the chosen file, "" when cancelled.
    static std::function<QString(QWidget*)>& DialogoGuardarPdf();
    // The dictation toggle on a control: true while the control is dictation's target. Empty
    // until dictation is part of the program.
    static std::function<bool(QWidget*)>& ConmutarDictado();

    // Set by the opener before showing.
    QString AttachedFile;
    QString Params;
    // The result for a modal opener.
    QString Answer;
    QString APIKey;
    QString LangModel;

    // The desktop mail program the conversation is sent with (tests record it).
    TEnvioEMail Correo;

    TPanel* PanelControl = nullptr;
    TBitBtn* pbMenu = nullptr;
    TBitBtn* pbMaximizar = nullptr;
    TBitBtn* pbNuevo = nullptr;
    TBitBtn* pbPrimero = nullptr;
    TBitBtn* pbAnterior = nullptr;
    TBitBtn* pbSiguiente = nullptr;
    TBitBtn* pbUltimo = nullptr;
    TBitBtn* pbSalir = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* PagConversacion = nullptr;
    QWidget* PagInformacion = nullptr;
    QLabel* LabelNumeroAlbaran = nullptr;
    QPlainTextEdit* edPrompt = nullptr;
    TBitBtn* pbMicro = nullptr;
    TBitBtn* pbEnviar = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWebEngineView* EdgeBrowser = nullptr;
    QWebEngineView* EdgeBrowserInformacion = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenu = nullptr;

    // State read by tests and by the opener.
    const QString& TheConversation() const { return m_estado.TheConversation; }
    const QList<TTokenUsage>& TokenUsage() const { return m_estado.FTokenUsage; }
    int TokenConversationId() const { return FTokenConversationId; }
    bool RequestInProgress() const { return FRequestInProgress; }
    bool PrintInProgress() const { return FPrintInProgress; }
    bool Iniciada() const { return m_modelo != nullptr; }
    const TConjuntosDatosIA& DataSets() const { return FStoredDataSets; }
    // The places of the answers' maps (tests point it at their service).
    TGeocodificadorIA& Geocodificador() { return FGeocodificador; }
    // The folder the pages are written into.
    QString CarpetaPaginas() const;
    QString Estado() const;

    // Stores the Markdown and draws it when the page is ready.
    void SetMarkdown(const QString& AMarkdown);
    // The conversation's page (the Markdown through the page pipeline and the template).
    QString PaginaConversacion() const;
    // Runs a command of the page script on the page of the active tab.
    void EjecutarEnPagina(QWebEngineView* Vista, const QString& Orden);
    // A message of a page, as its JSON text.
    void WebMessageReceived(const QString& Mensaje);

public slots:
    void pbEnviarClick();
    void pbNuevoClick();
    void pbPrimeroClick();
    void pbAnteriorClick();
    void pbSiguienteClick();
    void pbUltimoClick();
    void pbMenuClick();
    void pbMaximizarClick();
    void pbMicroClick();
    void pbImprimirClick();
    void pbPDFClick();
    void pbEnviar2_EMailClick();
    void pbSalirClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CrearControles();
    void FormShow();
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void StartConversation();
    void AdjuntarArchivos(TOpenAIClient& Cliente);
    QString Instrucciones(const QString& Archivo) const;
    void RenderConversation();
    // Writes the conversation's page from its HTML body, without asking for the places of its
    // maps.
    void PintarConversacion(const QString& Cuerpo);
    // The page of a conversation's HTML body: its maps, then the template with the notice.
    QString PaginaDe(const QString& Cuerpo) const;
    void RefreshTokenUsagePage();
    void WritePageAndNavigate(QWebEngineView* Vista, const QString& Html, const QString& Archivo);
    void NavegacionCompletada(bool Correcta);
    void Navegar(const QString& Direccion);
    void DeleteQuestion(const QString& Id);
    void FinishRequest(const TPeticionIA& Peticion, const TRespuestaIA& Respuesta);
    void SetRequestInProgress(bool Ocupado);
    // The print dialog, then the page to the chosen printer.
    void Imprimir(QWebEngineView* Vista);
    // The end of a printing, the page's or the printer's.
    void FinImpresion();
    // Prints the page of the active tab to the file; false when the export cannot start.
    bool StartPdfExport(const QString& Archivo, std::function<void(bool)> Callback);
    void PdfTerminado(const QString& Archivo, bool Correcto);
    QWebEngineView* NavegadorActivo() const;
    void MensajeStatusBar(const QString& Texto);
    static QString Resuelto(const QString& Archivo);

    TEstadoConversacionIA m_estado;
    QString FMarkdown;
    // The places of the answers' maps, found on a worker thread and kept for the window's life.
    TGeocodificadorIA FGeocodificador;
    QString FHTMLTemplate;
    QString FAttachedFileId;
    TConjuntosDatosIA FStoredDataSets;
    int FTokenConversationId = 0;
    int FNextQuestionId = 0;
    bool FRequestInProgress = false;
    bool FPrintInProgress = false;
    bool FWebViewReady = false;
    std::function<void(bool)> FPdfExportCallback;
    // The PDF files sent by e-mail: the desktop composer reads them after it starts, so they
    // go when the window does.
    QStringList m_pdfsCorreo;

    std::unique_ptr<TOpenAIClient> FOpenAI;
    std::unique_ptr<IClienteIA> m_modelo;
    std::unique_ptr<TTrabajadorPreguntaIA> m_trabajador;
    QTemporaryDir m_carpeta;
    QWebEngineProfile* m_perfil = nullptr;
    QWebChannel* m_canal = nullptr;
    TPuenteMensajesIA* m_puente = nullptr;
    bool m_mostrada = false;
};
