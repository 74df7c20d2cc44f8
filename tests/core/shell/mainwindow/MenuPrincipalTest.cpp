// The command table and the menu search.
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/mainwindow/MenuLateral.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Controles.h"

#include <gtest/gtest.h>

namespace
{

// Pins the command table and the menu built from it, so adding, moving or removing a command means
// updating the expected menus and counts here.
TEST(MenuPrincipal, MenusYComandosEnSuOrden)
{
    TMainMenu menu;
    ConstruirMenuPrincipal(&menu);
    QStringList tops;
    for (int i = 0; i < menu.Items()->Count(); ++i)
        tops << menu.Items()->Items(i)->Caption();
    EXPECT_EQ(tops,
              QStringList({"&Aplicación", "&Tablas", "&Ofertas", "P&edidos", "&Facturación", "T&PV",
                           "EDI", "P&roducción", "&Informes", "&Utilidades", "A&dicional", "&Ventana", "&Ayuda"}));
    int ventanas = 0, propias = 0;
    for (const TComandoMenu& c : ComandosMenu()) {
        // Each comparison adds 1 when true and 0 when false, so one pass over the table counts
        // both kinds.
        ventanas += c.Tipo == TComandoMenu::Ventana;
        propias += c.Tipo == TComandoMenu::Propia;
    }
    // 162 window commands (the purchasing, accounting and production windows and the EDI exports
    // among them) plus the customer-quote query, which opens its window with options of its own;
    // 15 items with an operation of the main window, "Salir" and "Consultar a la IA" among them
    // (the help menu's opening is one more operation).
    EXPECT_EQ(ventanas, 163);
    EXPECT_EQ(propias, 15);
    EXPECT_EQ(ComandoDeItem(BuscarItemPorNombre(menu.Items(), "ConsultarIA1"))->Tipo,
              TComandoMenu::Propia);
    EXPECT_EQ(ComandoDeItem(BuscarItemPorNombre(menu.Items(), "Salir1"))->Tipo,
              TComandoMenu::Propia);
    TMenuItem* raiz = menu.Items();
    ASSERT_NE(BuscarItemPorNombre(raiz, "Aplicacion"), nullptr);
    ASSERT_NE(BuscarItemPorNombre(raiz, "Adicional1"), nullptr);
    ASSERT_NE(BuscarItemPorNombre(raiz, "Informes1"), nullptr);
    ASSERT_NE(BuscarItemPorNombre(raiz, "LoNuevoDeMenu"), nullptr);
    // Some entries are built but switched off: the first two stay visible and disabled, the third
    // is hidden.
    EXPECT_FALSE(BuscarItemPorNombre(raiz, "CambioEmpresa1")->Enabled());
    EXPECT_FALSE(BuscarItemPorCaption(raiz, "de &Contabilidad")->Enabled());
    EXPECT_FALSE(BuscarItemPorCaption(raiz, "Listado de Facturas Provisionales")->Visible());
    const TComandoMenu* clientes = ComandoDeItem(BuscarItemPorNombre(raiz, "Clientes1"));
    ASSERT_NE(clientes, nullptr);
    EXPECT_EQ(clientes->Clase(), "TfFACTCLIE");
    // The path holds the captions from the menu bar down to the item, with their ampersands.
    EXPECT_EQ(clientes->Ruta, QStringList({"&Tablas", "Maestro de &Clientes"}));
    // Names are unique.
    QStringList nombres;
    for (const TComandoMenu& c : ComandosMenu())
        nombres << c.Nombre;
    // Dropping repeats shortens the list if two commands share a name, so equal sizes prove
    // uniqueness, which the lookups by name rely on.
    nombres.removeDuplicates();
    EXPECT_EQ(nombres.size(), ComandosMenu().size());
}

TEST(BusquedaMenu, IgnoraMayusculasYAcentos)
{
    EXPECT_TRUE(TextosEquivalentes("Parámetros Globales", "parametros GLOBALES"));
    // Only case and accents are ignored; the whole text must still match, so "Global" does not
    // stand for "Globales".
    EXPECT_FALSE(TextosEquivalentes("Parámetros Globales", "Parametros Global"));
    TMainMenu menu;
    ConstruirMenuPrincipal(&menu);
    int clics = 0;
    // The handler is replaced by a counter, so the search can run the item without opening its
    // window. The item's own caption is just "&Globales"; it is found below by its full title,
    // "parametros globales".
    BuscarItemPorCaption(menu.Items(), "&Globales")->OnClick = [&](QObject*) { ++clics; };
    EXPECT_TRUE(EjecutarOpcionMenu(&menu, "parametros globales"));
    EXPECT_EQ(clics, 1);
    THeadlessMessageSink sink;
    TMensajeria::Instance().SetSink(&sink);
    EXPECT_FALSE(EjecutarOpcionMenu(&menu, "No existe"));
    // The sink is a local object while the messaging instance outlives the test, so it is detached
    // before the assertion that could return early. The captured messages remain readable in the
    // sink.
    TMensajeria::Instance().SetSink(nullptr);
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "No se ha encontrado la opción de menú No existe");
}

// The list offers titles as a user would type them, without ampersands: "Maestro de &Clientes"
// appears as "Maestro de Clientes". Disabled and hidden entries such as "Cambio Empresa" and
// "Listado de Facturas Provisionales" are absent, and so are separators, whose caption is "-".
TEST(BusquedaMenu, ListaSinSalirNiConfiguracionNiVentana)
{
    TMainMenu menu;
    ConstruirMenuPrincipal(&menu);
    const QStringList rutas = RecopilarOpcionesMenu(menu.Items());
    EXPECT_TRUE(rutas.contains("Parámetros Globales"));
    EXPECT_TRUE(rutas.contains("Maestro de Clientes"));
    EXPECT_FALSE(rutas.contains("Salir"));
    EXPECT_FALSE(rutas.contains("Configuración Personal"));
    EXPECT_FALSE(rutas.contains("Cambio Empresa"));
    EXPECT_FALSE(rutas.contains("Organizar Iconos"));
    EXPECT_FALSE(rutas.contains("Listado de Facturas Provisionales"));
    EXPECT_FALSE(rutas.contains("-"));
}

} // namespace
