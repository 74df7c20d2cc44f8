#pragma once
// The "Stocks" page of a document's footer: read-only figures of the current line's article.
// The figures are read only while the page is in sight, once for the line that becomes current
// (never for every row of the grid); a box marked so shows a negative figure in red.

#include <QHash>
#include <QObject>

#include <functional>
#include <initializer_list>

class QLabel;
class TPageControl;
class TTabSheet;

class TPaginaStocks : public QObject
{
    Q_OBJECT
public:
    struct TCaja {
        const char* Nombre; // the box's component name
        const char* Titulo;
        bool RojaSiNegativa = false;
    };
    // The current line's figures by box name; empty when there is no line or article.
    using TCifras = std::function<QHash<QString, QString>()>;

    // The page "TabStocks" added to Paginas with these boxes. AlEntrar runs as the page is
    // switched to, before its figures are shown.
    TPaginaStocks(TPageControl* Paginas, std::initializer_list<TCaja> Cajas, TCifras Cifras,
                  std::function<void()> AlEntrar = {});

    TTabSheet* Pagina() const { return m_pagina; }
    QLabel* Caja(const QString& Nombre) const { return m_cajas.value(Nombre); }
    bool EnVista() const;
    // Empties the boxes, then fills them while the page is in sight.
    void Mostrar();

private:
    TPageControl* m_paginas;
    TTabSheet* m_pagina = nullptr;
    QHash<QString, QLabel*> m_cajas;
    QHash<QString, bool> m_rojas;
    TCifras m_cifras;
};
