#pragma once
// Menus with two separator styles: an item captioned "-" is an ordinary separator, an item
// captioned "--" is a thin line the framework draws itself. With the "Coat" theme the
// framework also gives every item its height (scaled to the screen).

#include <QProxyStyle>
#include <QString>

class QMenu;
class TMenuItem;

// The scale of the interface: sizes designed at PPIBase are shown at PPI.
struct TEscalaMenu {
    int PPI = 96;
    int PPIBase = 96;
    int Escalar(int valor) const { return PPIBase > 0 ? valor * PPI / PPIBase : valor; }
    bool SinEscalar() const { return PPI == PPIBase; }
    // The program's scale (start-up settings).
    static TEscalaMenu Actual();
};

// The drawing and measuring of the items of one menu.
class TEstiloMenuDibujado : public QProxyStyle
{
    Q_OBJECT
public:
    // Medir: the framework gives every item its height ("Coat" theme); otherwise only "--"
    // items are drawn and all items keep the menu's own height.
    TEstiloMenuDibujado(bool Medir, const TEscalaMenu& Escala);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

    // Height of an item: 8 for "-", 4 for "--", 18 for any other item, scaled; an ordinary item
    // measures 22 when the interface is not scaled.
    static int AlturaElemento(const QString& Caption, bool Separador, const TEscalaMenu& Escala);
    // The line of a "--" item inside its rectangle.
    static QLine LineaSeparadorFino(const QRect& Rect, const TEscalaMenu& Escala);

private:
    bool m_medir;
    TEscalaMenu m_escala;
};

// Whether a caption is the drawn thin line.
inline bool EsSeparadorFino(const QString& caption)
{
    return caption == QLatin1String("--");
}

// Installs the framework's drawing and measuring in the whole sub-tree of a menu item: "--"
// items are disabled and drawn as a thin line; with a theme whose name contains "Coat" every
// item gets the framework's height.
void AsignarDrawItem(TMenuItem* MenuItem, const QString& NombreTema,
                     const TEscalaMenu& Escala = TEscalaMenu::Actual());
