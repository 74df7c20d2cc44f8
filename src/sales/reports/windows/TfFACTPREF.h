#pragma once
// "Envío de Preferencias a Varo Zud Ididuzuv": edits what the platform uses when it e-mails the
// company's invoice PDFs (sender, subject and body by default and in Spanish, English and
// French, the signing certificate's public key, the traffic-light page's text) and sends them.
// It opens with what was last sent (the folder's "Preferences.xml"), an empty value and a
// missing file giving the default texts. Closing is refused while a send runs.

#include "platform/ui/Form.h"

class TEdit;
class TMemo;
class TButton;
class TPageControl;
class TStatusBar;
class TXOQDatabase;
class TMDFacturacion;
struct TPreferenciasZNE;

class TfFACTPREF : public TForm
{
    Q_OBJECT
public:
    // The program's session and sales data module unless others are given.
    explicit TfFACTPREF(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfFACTPREF() override;

    static QString Titulo() { return QStringLiteral("Envío de Preferencias a Varo Zud Ididuzuv"); }

    // By default, ES, EN, FR.
    TEdit* EditCorreoRemitente[4] = {};
    TEdit* EditTitulo[4] = {};
    TMemo* EditCuerpo[4] = {};
    TMemo* EditClavePublica = nullptr;
    TMemo* EditInformacionWebRelaciones = nullptr;
    TPageControl* PageControl1 = nullptr;
    TPageControl* PageIdiomas = nullptr;
    TButton* pbEnviar = nullptr;
    TButton* pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    bool Listando = false;

    Q_INVOKABLE void pbEnviarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    void Mostrar(const TPreferenciasZNE& p);
    TPreferenciasZNE Escritas() const;
    void Estado(const QString& Texto);

    TXOQDatabase* m_db = nullptr;
    TMDFacturacion* m_facturacion = nullptr;
};
