#pragma once
// The web CRM page of a customer or prospective customer: the company's CRM address with the
// recipient's code, in a modal browser window with a refresh button.

#include "platform/ui/Form.h"

class QWebEngineView;
class TPanel;
class TSpeedButton;

class TfGENEWCRM : public TForm
{
    Q_OBJECT
    Q_PROPERTY(QString UrlWeb MEMBER UrlWeb)
    Q_PROPERTY(QString Filtro MEMBER Filtro)
public:
    explicit TfGENEWCRM(QWidget* parent = nullptr);

    TPanel* PanelSuperior = nullptr;
    TSpeedButton* pbRefrescar = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;

    // The page's address and the recipient's code.
    QString UrlWeb;
    QString Filtro;
    // A refresh passes through the empty page; set until the page is loaded again.
    bool EsRefrescarPagina = false;
    // The address navigated to (built when shown).
    QString Direccion;

public slots:
    void pbRefrescarClick(QObject* Sender = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NavegacionCompletada(bool Correcta);
};
