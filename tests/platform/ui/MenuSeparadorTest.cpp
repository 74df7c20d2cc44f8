// A menu item captioned "-" is a separator line with no text, so no style prints the "-".
#include "platform/ui/Controles.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

TEST(MenuSeparador, UnGuionEsUnaLineaSinTexto)
{
    TPopupMenu menu(nullptr);
    auto* antes = new TMenuItem(&menu, "&Abrir");
    auto* separador = new TMenuItem(&menu, "-");
    menu.Items()->Add(antes);
    menu.Items()->Add(separador);
    ASSERT_EQ(menu.Items()->Menu()->actions().size(), 2);
    QAction* linea = menu.Items()->Menu()->actions().at(1);
    EXPECT_TRUE(linea->isSeparator());
    EXPECT_TRUE(linea->text().isEmpty());
    // The program still reads the item as a separator by its caption.
    EXPECT_EQ(separador->Caption(), "-");
    // A separator that becomes an item again takes its caption back.
    separador->SetCaption("&Cerrar");
    EXPECT_FALSE(linea->isSeparator());
    EXPECT_EQ(linea->text(), "&Cerrar");
}
