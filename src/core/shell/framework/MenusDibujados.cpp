/*
 * Gives a menu and each of its submenus a proxy style of their own. AsignarDrawItem walks the
 * tree, disables the "--" items and installs the style; Qt then calls drawControl and
 * sizeFromContents whenever a menu is painted or measured. The theme name and scale are fixed in
 * the style when it is built, so a change of either shows only after AsignarDrawItem runs again.
 */
#include "core/shell/framework/MenusDibujados.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/Controles.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace
{
bool EsSeparador(const QStyleOptionMenuItem* item)
{
    return item->menuItemType == QStyleOptionMenuItem::Separator ||
           item->text == QLatin1String("-");
}
} // namespace

TEscalaMenu TEscalaMenu::Actual()
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    return TEscalaMenu{cfg.PPIInterfaz, cfg.PPIBase};
}

TEstiloMenuDibujado::TEstiloMenuDibujado(bool Medir, const TEscalaMenu& Escala)
    : m_medir(Medir)
    , m_escala(Escala)
{
}

int TEstiloMenuDibujado::AlturaElemento(const QString& Caption, bool Separador,
                                        const TEscalaMenu& Escala)
{
    // The Separador flag wins over the caption: a "--" item flagged as separator measures 8, not
    // 4.
    if (Separador || Caption == QLatin1String("-"))
        return Escala.Escalar(8);
    if (EsSeparadorFino(Caption))
        return Escala.Escalar(4);
    // At 144 over a base of 96 this gives 18 * 144 / 96 = 27; the unscaled 22 is a case of its
    // own, not a product of 18.
    return Escala.SinEscalar() ? 22 : Escala.Escalar(18);
}

QLine TEstiloMenuDibujado::LineaSeparadorFino(const QRect& Rect, const TEscalaMenu& Escala)
{
    const int y = Rect.top() + Escala.Escalar(2);
    return QLine(Rect.left() + Escala.Escalar(10), y, Rect.right() - Escala.Escalar(10), y);
}

void TEstiloMenuDibujado::drawControl(ControlElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || !EsSeparadorFino(item->text)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->save();
    // The Active colour group is named outright, so the line keeps that colour although
    // AsignarDrawItem disabled the item.
    painter->setPen(QPen(item->palette.color(QPalette::Active, QPalette::Dark), 1));
    painter->drawLine(LineaSeparadorFino(item->rect, m_escala));
    painter->restore();
}

QSize TEstiloMenuDibujado::sizeFromContents(ContentsType type, const QStyleOption* option,
                                            const QSize& size, const QWidget* widget) const
{
    QSize tamano = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Only the height is replaced; the width stays as the base style measured it from text, icon
    // and shortcut.
    if (type == CT_MenuItem && item && m_medir)
        tamano.setHeight(AlturaElemento(item->text, EsSeparador(item), m_escala));
    return tamano;
}

void AsignarDrawItem(TMenuItem* MenuItem, const QString& NombreTema, const TEscalaMenu& Escala)
{
    // A leaf stops here, so Menu() is asked only of items with children.
    if (!MenuItem || MenuItem->Count() == 0)
        return;
    const bool medir = NombreTema.contains(QLatin1String("Coat"));
    for (int i = 0; i < MenuItem->Count(); ++i) {
        TMenuItem* item = MenuItem->Items(i);
        if (item->Count() > 0)
            AsignarDrawItem(item, NombreTema, Escala);
        if (EsSeparadorFino(item->Caption()))
            item->SetEnabled(false);
    }
    QMenu* menu = MenuItem->Menu();
    // The old style must be read before setStyle replaces it. setStyle takes no ownership, hence
    // the parent given to the new style, and the parent test below deletes only a style made for
    // this same menu, not a shared one.
    auto* anterior = qobject_cast<TEstiloMenuDibujado*>(menu->style());
    auto* estilo = new TEstiloMenuDibujado(medir, Escala);
    estilo->setParent(menu);
    menu->setStyle(estilo);
    if (anterior && anterior->parent() == menu)
        anterior->deleteLater();
}
