#include "core/web/NavegadorWeb.h"

#include <QVBoxLayout>
#include <QWebEngineView>

TNavegadorWeb::TNavegadorWeb(QWidget* Padre)
    : TNavegadorIncrustado(Padre)
    , m_vista(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("WebBrowser"));
    setFocusPolicy(Qt::NoFocus);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(m_vista);
    connect(m_vista, &QWebEngineView::loadFinished, this,
            &TNavegadorIncrustado::NavegacionCompletada);
}

void TNavegadorWeb::Navegar(const QUrl& Direccion)
{
    m_pedida = Direccion;
    m_vista->load(Direccion);
}

QUrl TNavegadorWeb::Direccion() const
{
    return m_vista->url().isEmpty() ? m_pedida : m_vista->url();
}
