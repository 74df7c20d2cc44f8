#pragma once
// The embedded browser over Qt WebEngine: the documents viewer's browser, and the pages of the
// web explorer, the dashboard and the web CRM.

#include "core/dialogs/NavegadorIncrustado.h"

class QWebEngineView;

class TNavegadorWeb : public TNavegadorIncrustado
{
    Q_OBJECT
public:
    explicit TNavegadorWeb(QWidget* Padre = nullptr);
    void Navegar(const QUrl& Direccion) override;
    QUrl Direccion() const override;
    QWebEngineView* Vista() const { return m_vista; }

private:
    QWebEngineView* m_vista;
    // The address asked for, until the page's own address is known.
    QUrl m_pedida;
};
