/*
 * Adds a page of labels to a footer's tab control and fills it from a callback that yields texts
 * by box name. The constructor builds one label per box and records whether it turns red, both
 * under the same name. A tab change or a caller's Mostrar then empties the labels and, with the
 * page in sight, asks for the figures again.
 */
#include "core/dialogs/masters/PaginaStocks.h"

#include "core/dialogs/masters/FichaMaestro.h"
#include "platform/ui/Controles.h"

#include <QLabel>

TPaginaStocks::TPaginaStocks(TPageControl* Paginas, std::initializer_list<TCaja> Cajas, TCifras Cifras,
                             std::function<void()> AlEntrar)
    : QObject(Paginas)
    , m_paginas(Paginas)
    , m_cifras(std::move(Cifras))
{
    TConstructorFicha f(Paginas, nullptr);
    m_pagina = f.Pagina(QStringLiteral("TabStocks"), QStringLiteral("Stocks"), {});
    for (const TCaja& c : Cajas) {
        const QString nombre = QString::fromLatin1(c.Nombre);
        auto* caja = new QLabel(m_pagina);
        caja->setObjectName(nombre);
        caja->setFrameShape(QFrame::StyledPanel);
        caja->setMinimumWidth(90);
        f.Agregar(m_pagina, QString::fromUtf8(c.Titulo), caja);
        m_cajas.insert(nombre, caja);
        m_rojas.insert(nombre, c.RojaSiNegativa);
    }
    connect(Paginas, &QTabWidget::currentChanged, this, [this, AlEntrar] {
        if (EnVista() && AlEntrar)
            AlEntrar();
        // Runs on leaving the page too: EnVista is then false, so the boxes are just emptied.
        Mostrar();
    });
}

bool TPaginaStocks::EnVista() const
{
    return m_paginas->ActivePage() == m_pagina && m_paginas->isVisibleTo(m_paginas->window());
}

void TPaginaStocks::Mostrar()
{
    for (QLabel* caja : std::as_const(m_cajas))
        caja->clear();
    if (!EnVista())
        return;
    const QHash<QString, QString> cifras = m_cifras();
    for (auto it = cifras.cbegin(); it != cifras.cend(); ++it) {
        // A figure whose name has no box is skipped.
        QLabel* caja = m_cajas.value(it.key());
        if (!caja)
            continue;
        caja->setText(it.value());
        if (!m_rojas.value(it.key()))
            continue;
        QPalette paleta = caja->palette();
        // The sign is read from the text, so "-3" turns red. The other branch restores the normal
        // colour, or a later "5" would stay red.
        paleta.setColor(QPalette::WindowText, it.value().startsWith(QLatin1Char('-'))
                                                  ? QColor(Qt::red)
                                                  : m_paginas->palette().color(QPalette::WindowText));
        caja->setPalette(paleta);
    }
}
