#include "core/shell/framework/MenusDibujados.h"

#include "platform/ui/Controles.h"

#include <QCoreApplication>
#include <QMenu>
#include <gtest/gtest.h>

namespace
{

struct TCasoAltura {
    const char* caption;
    bool separador;
    int ppi;
    int altura;
};

TEST(MenusDibujados, ItemHeightsByCaptionAndScale)
{
    const TCasoAltura casos[] = {
        {"Abrir", false, 96, 22}, {"-", false, 96, 8},       {"", true, 96, 8},
        {"--", false, 96, 4},     {"Abrir", false, 144, 27}, {"-", false, 144, 12},
        {"--", false, 144, 6},    {"Abrir", false, 120, 22}, {"Abrir", false, 192, 36},
    };
    for (const TCasoAltura& c : casos)
        EXPECT_EQ(TEstiloMenuDibujado::AlturaElemento(c.caption, c.separador, {c.ppi, 96}),
                  c.altura)
            << c.caption << " " << c.ppi;
}

TEST(MenusDibujados, ThinLineRunsTwoPixelsBelowTheTopInsideTenPixelMargins)
{
    const QRect rect(0, 40, 200, 4);
    EXPECT_EQ(TEstiloMenuDibujado::LineaSeparadorFino(rect, {96, 96}), QLine(10, 42, 189, 42));
    EXPECT_EQ(TEstiloMenuDibujado::LineaSeparadorFino(rect, {192, 96}), QLine(20, 44, 179, 44));
}

// A menu of three items and a sub-menu that holds a thin line of its own.
struct TMenuPrueba {
    TMenuItem raiz;
    TMenuItem* abrir = new TMenuItem(&raiz, QStringLiteral("&Abrir"));
    TMenuItem* fino = new TMenuItem(&raiz, QStringLiteral("--"));
    TMenuItem* separador = new TMenuItem(&raiz, QStringLiteral("-"));
    TMenuItem* sub = new TMenuItem(&raiz, QStringLiteral("Más"));
    TMenuItem* subUno = new TMenuItem(sub, QStringLiteral("Uno"));
    TMenuItem* subFino = new TMenuItem(sub, QStringLiteral("--"));
    TMenuPrueba()
    {
        for (TMenuItem* i : {abrir, fino, separador, sub})
            raiz.Add(i);
        sub->Add(subUno);
        sub->Add(subFino);
    }
    int Altura(TMenuItem* padre, TMenuItem* item)
    {
        QMenu* menu = padre->Menu();
        menu->ensurePolished();
        return menu->actionGeometry(item->Action()).height();
    }
};

TEST(MenusDibujados, CoatThemeMeasuresEveryItemOfTheTree)
{
    TMenuPrueba m;
    AsignarDrawItem(&m.raiz, QStringLiteral("Coat Azul"), {96, 96});
    EXPECT_EQ(m.Altura(&m.raiz, m.abrir), 22);
    EXPECT_EQ(m.Altura(&m.raiz, m.fino), 4);
    EXPECT_EQ(m.Altura(&m.raiz, m.separador), 8);
    EXPECT_EQ(m.Altura(m.sub, m.subUno), 22);
    EXPECT_EQ(m.Altura(m.sub, m.subFino), 4);
}

TEST(MenusDibujados, ThinLinesAreDisabledInSubMenusAndOtherItemsStayEnabled)
{
    TMenuPrueba m;
    AsignarDrawItem(&m.raiz, QStringLiteral("Windows"), {96, 96});
    EXPECT_FALSE(m.fino->Enabled());
    EXPECT_FALSE(m.subFino->Enabled());
    EXPECT_TRUE(m.abrir->Enabled());
    EXPECT_TRUE(m.subUno->Enabled());
    EXPECT_EQ(m.subFino->Caption(), QStringLiteral("--"));
}

TEST(MenusDibujados, OtherThemesKeepTheMenusOwnHeights)
{
    TMenuPrueba sinDibujo;
    TMenuPrueba m;
    AsignarDrawItem(&m.raiz, QStringLiteral("Windows"), {144, 96});
    EXPECT_EQ(m.Altura(&m.raiz, m.abrir), sinDibujo.Altura(&sinDibujo.raiz, sinDibujo.abrir));
    EXPECT_EQ(m.Altura(m.sub, m.subUno), sinDibujo.Altura(sinDibujo.sub, sinDibujo.subUno));
}

TEST(MenusDibujados, AssigningTwiceKeepsOneStyleOnTheMenu)
{
    TMenuPrueba m;
    AsignarDrawItem(&m.raiz, QStringLiteral("Coat"), {96, 96});
    AsignarDrawItem(&m.raiz, QStringLiteral("Coat"), {144, 96});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.raiz.Menu()->findChildren<TEstiloMenuDibujado*>().size(), 1);
    EXPECT_EQ(m.Altura(&m.raiz, m.abrir), 27);
}

} // namespace
