#pragma once
// The detail viewer: a long text shown modally (validation reports, answers of the tax and
// invoicing services, diagnostics, import results). A plain text goes into a read-only memo;
// an HTML text ("Interprete=HTML" in the options) into a text browser that runs no script and
// loads nothing from outside. The text can be printed. One viewer serves the whole run.

#include "platform/ui/Form.h"

#include <functional>

class QPrinter;
class TBitBtn;
class TMemo;
class TNavegadorHTML;
class TPanel;
class TSpeedButton;

class TfGENEDETA : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEDETA(QWidget* parent = nullptr);
    ~TfGENEDETA() override;

    // The viewer of the run, created on first use.
    static TfGENEDETA* Instancia();

    TPanel* Panel1 = nullptr;
    TSpeedButton* pbImprimir = nullptr;
    TPanel* Panel3 = nullptr;
    TMemo* MemoDetalle = nullptr;
    TNavegadorHTML* WebBrowserDetalle = nullptr;
    TPanel* PanelControl = nullptr;
    TBitBtn* pbConforme = nullptr;

    // Fills the window for a text (see VisualizarDetalle) without showing it.
    void Preparar(const QString& Texto, const QString& Titulo, const QString& Opciones);
    // Prints what the window shows: the page of the browser, or the caption in capitals, an
    // empty line and the memo's lines.
    void Imprimir();

    // The zoom of the HTML page after each navigation: the screen's menu font size over 12 (a
    // web page's normal text is 12 points, so the page reads at the size of the menus).
    static double FactorZoomNavegador();
    double FactorZoom() const { return m_factorZoom; }

    // The printer dialog: true when the user confirmed it (tests answer it themselves).
    static inline std::function<bool(QPrinter& Impresora)> DialogoImpresora;
    // The HTML text as plain text, for a configuration whose rules keep HTML out of view:
    // repeated line breaks become one, "<hr>" a line of dashes, then the tags are removed.
    static QString TextoPlanoDeHTML(const QString& Html);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool PedirImpresora();
    void AplicarZoom();
    QPrinter* m_impresora = nullptr;
    double m_factorZoom = 1;
};

// Shows a text with the title as caption; options are Name=Value lines: "Fuente=name,size",
// "Formato=width,height" (480 x 480 by default), "Interprete=HTML". A text of only blanks
// shows nothing. A text the window cannot show is offered for saving to a file.
void VisualizarDetalle(const QString& Texto, const QString& Titulo, const QString& Opciones = {});
