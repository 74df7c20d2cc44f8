/*
 * Builds the side panel that mirrors the main menu in two trees, one with the whole menu and one
 * with the user's favourites, and keeps a single shared record of its widgets. CreacionMenuLateral
 * makes the empty panel once; RebuildMainMenu then fills both trees from the menu items and
 * remembers which item each entry stands for, so that a click on an entry runs that item. Menu
 * paths, the item titles without ampersands, are the common key: search lists them, favourites are
 * stored as them, and both are resolved back to items through them. The panel must exist before a
 * rebuild has any effect. The menu listing the open windows is also refilled here.
 */
#include "core/shell/mainwindow/MenuLateral.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/MenusDibujados.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

QString SinAmpersand(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// Decomposition splits an accented letter into its base and a combining mark, and the marks are
// dropped: "Facturación" becomes "Facturacion". By the same route "ñ" becomes "n", so "Año" and
// "Ano" compare as equal.
QString SinAcentos(const QString& texto)
{
    QString limpio;
    for (QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            limpio += c;
    return limpio;
}

// An excluded submenu takes everything below it along, as the callers do not descend into it.
// "&Ventana" is left out only directly below the root and is compared with its ampersand; the
// other captions are compared without it and at any depth.
bool Excluido(TMenuItem* item)
{
    const QString caption = SinAmpersand(item->Caption());
    if (!item->Visible() || item->Caption() == QLatin1String("-"))
        return true;
    if (item->Parent() && !item->Parent()->Parent() && item->Caption() == QLatin1String("&Ventana"))
        return true;
    return caption == QLatin1String("Salir") || caption == QLatin1String("Cambio de Empresa") ||
           caption == QLatin1String("Cambio Empresa") ||
           caption == QStringLiteral("Configuración Personal");
}

void Recopilar(TMenuItem* item, QStringList& rutas)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* hijo = item->Items(i);
        if (Excluido(hijo))
            continue;
        // Only items without children produce a path; a submenu is represented by its descendants
        // alone.
        if (hijo->Count() > 0)
            Recopilar(hijo, rutas);
        else
            rutas << RutaMenu(hijo);
    }
}

// Depth first, testing an item before its children, so the first of several equal paths wins.
// Excluido is not consulted: hidden items and submenus can be found here although they are never
// offered in the collected list.
TMenuItem* Buscar(TMenuItem* item, const QString& ruta)
{
    if (TextosEquivalentes(RutaMenu(item), ruta))
        return item;
    for (int i = 0; i < item->Count(); ++i)
        if (TMenuItem* encontrado = Buscar(item->Items(i), ruta))
            return encontrado;
    return nullptr;
}

TMainMenu* MenuPrincipal()
{
    QWidget* principal = EntornoVentanas().VentanaPrincipal;
    return principal ? principal->findChild<TMainMenu*>(QStringLiteral("MainMenu1")) : nullptr;
}

QStringList LineasNoVacias(const QString& texto)
{
    QStringList lineas;
    for (const QString& l : texto.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!l.trimmed().isEmpty())
            lineas << l.trimmed();
    return lineas;
}

// ---- the side panel ----

struct TPanelLateral {
    QPointer<QWidget> Panel;
    QPointer<QTreeWidget> GroupBarMenu;
    QPointer<QTreeWidget> GroupBarFavoritos;
    QPointer<QToolButton> pbConmutarMenu;
    // Keys are plain pointers to tree entries, so the table must be emptied whenever the trees
    // are. The menu items are guarded pointers: an entry whose item has been destroyed yields null
    // and its click does nothing more.
    QHash<QTreeWidgetItem*, QPointer<TMenuItem>> Referencias;
};

// One instance for the whole process. The button handlers read it at the time of the click, which
// lets them be connected before the trees exist.
TPanelLateral& Lateral()
{
    static TPanelLateral panel;
    return panel;
}

void ElementoGrupoClick(QTreeWidgetItem* entrada)
{
    // Group headings and separator lines were never registered, so they give null here; they are
    // coloured like any entry but run nothing.
    TMenuItem* item = Lateral().Referencias.value(entrada);
    QFont fuente = entrada->font(0);
    entrada->setForeground(0, Qt::blue);
    entrada->setFont(0, fuente);
    if (!item)
        return;
    if (!SinAmpersand(item->Caption()).startsWith(QLatin1String("Ayuda de"))) {
        // The chosen program opens over the others, which are minimised.
        const QList<TForm*> hijos = FormulariosHijos(EntornoVentanas().AreaMDI);
        // The last window of the list is left as it is, and so is the one named "fGENECIAG". Help
        // commands skip this step altogether, so the windows stay in place behind the help.
        for (int i = 0; i + 1 < hijos.size(); ++i)
            if (hijos[i]->objectName() != QLatin1String("fGENECIAG"))
                hijos[i]->SetWindowState(wsMinimized);
    }
    // An entry with children only opens or closes in the tree; its menu item is not clicked.
    if (item->Enabled() && item->Count() == 0)
        item->Click();
}

// The bitmap of a menu item as the entry's image (the favourites bar falls back on the
// parent item's); nothing when neither has one.
void AsignarImagen(QTreeWidgetItem* entrada, TMenuItem* item, bool dePadre)
{
    QIcon icono = item->Action() ? item->Action()->icon() : QIcon();
    if (icono.isNull() && dePadre && item->Parent() && item->Parent()->Action())
        icono = item->Parent()->Action()->icon();
    if (!icono.isNull())
        entrada->setIcon(0, icono);
}

bool EsSeparadorMenu(const TMenuItem* item)
{
    const QString caption = item->Caption();
    return caption == QLatin1String("-") || EsSeparadorFino(caption);
}

// The separator line: "·" as many times as it fits across the bar.
QString LineaSeparadora(const QTreeWidget* barra, int Nivel)
{
    const QFontMetrics medidas(barra->font());
    const int punto = qMax(1, medidas.horizontalAdvance(QStringLiteral("·")));
    // The bar's width less the indentation of the level and the scroll bar.
    const int ancho = 2 * EntornoVentanas().AnchoMenuLateral - (Nivel + 1) * barra->indentation() -
                      barra->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QString(qMax(1, ancho / punto), QChar(0x00B7));
}

// The icon of a group of the side menu (its top-level menu): the theme's icon of the menu's
// name, else a standard one of the style for that kind of menu.
QIcon IconoGrupo(const TMenuItem* top)
{
    const QPixmap tema = TemaAplicacion().IconoTema(top->Name());
    if (!tema.isNull())
        return QIcon(tema);
    // The lookup goes by the item's name and not by its caption, so a changed caption keeps its
    // icon. A name missing from the table gets the style's start icon.
    static const QHash<QString, QStyle::StandardPixmap> estandar = {
        {QStringLiteral("Aplicacion"), QStyle::SP_ComputerIcon},
        {QStringLiteral("Tablas1"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("Ofertas1"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("Pedidos1"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("Facturacion1"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("TPV1"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("EDI1"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("Informes1"), QStyle::SP_FileDialogListView},
        {QStringLiteral("Utilidades1"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("Adicional1"), QStyle::SP_DirIcon},
        {QStringLiteral("Ayuda1"), QStyle::SP_DialogHelpButton}};
    return QApplication::style()->standardIcon(
        estandar.value(top->Name(), QStyle::SP_FileDialogStart));
}

// Works in two modes. With a favourites list, matching commands from any depth are added flat to
// the one group, labelled with their full path. With a null list the menu's own nesting is
// reproduced, each submenu becoming the parent of its items. The level serves only to measure the
// separator lines. Invisible items are skipped together with their children.
void AgregarElementosGrupo(TMenuItem* padre, const QStringList* favoritos, int nivel,
                           QTreeWidgetItem* grupo)
{
    for (int i = 0; i < padre->Count(); ++i) {
        TMenuItem* c = padre->Items(i);
        if (!c->Visible())
            continue;
        if (favoritos) {
            if (c->Count() == 0) {
                const QString ruta = RutaMenu(c);
                if (!favoritos->contains(ruta, Qt::CaseInsensitive))
                    continue;
                auto* entrada = new QTreeWidgetItem(grupo, {ruta});
                entrada->setToolTip(0, ruta);
                entrada->setDisabled(!c->Enabled());
                AsignarImagen(entrada, c, true);
                Lateral().Referencias.insert(entrada, c);
            } else {
                // The same group is passed down, which is what keeps the favourites flat.
                AgregarElementosGrupo(c, favoritos, nivel + 1, grupo);
            }
            continue;
        }
        const bool separador = EsSeparadorMenu(c);
        const int ultimo = grupo->childCount() - 1;
        // An entry without any flags is a separator line. A merely disabled command keeps its
        // other flags, so it is not mistaken for one, and two separators in a row give a single
        // line.
        const bool trasLinea = ultimo >= 0 && grupo->child(ultimo)->flags() == Qt::NoItemFlags;
        if (separador && i > 0 && i + 1 < padre->Count() && !trasLinea) {
            // Between two items a separator is a line of dots across the bar, never a "-".
            auto* linea =
                new QTreeWidgetItem(grupo, {LineaSeparadora(grupo->treeWidget(), nivel + 1)});
            // Without flags the line can be neither selected nor enabled, and the test above
            // recognises it by exactly this value.
            linea->setDisabled(true);
            linea->setFlags(Qt::NoItemFlags);
            continue;
        }
        if (separador)
            continue;
        const QString caption = SinAmpersand(c->Caption());
        auto* entrada = new QTreeWidgetItem(grupo, {caption});
        // A caption longer than the bar is cut with "..." and read whole in its tooltip.
        entrada->setToolTip(0, caption);
        entrada->setDisabled(!c->Enabled());
        AsignarImagen(entrada, c, false);
        Lateral().Referencias.insert(entrada, c);
        if (c->Count() > 0)
            AgregarElementosGrupo(c, favoritos, nivel + 1, entrada);
    }
}

// Shows the favourites when there is at least one and the whole menu otherwise. The button is
// checked while the favourites are on view, and its text names the bar a click would bring. Does
// nothing until the panel's widgets exist.
void AjustarBarraMenuLateral()
{
    TPanelLateral& p = Lateral();
    if (!p.GroupBarMenu || !p.GroupBarFavoritos || !p.pbConmutarMenu)
        return;
    const QTreeWidgetItem* favoritos = p.GroupBarFavoritos->topLevelItem(0);
    const bool conFavoritos = favoritos && favoritos->childCount() > 0;
    p.GroupBarMenu->setVisible(!conFavoritos);
    p.GroupBarFavoritos->setVisible(conFavoritos);
    p.pbConmutarMenu->setChecked(conFavoritos);
    p.pbConmutarMenu->setText(conFavoritos ? QStringLiteral("Menú") : QStringLiteral("Favoritos"));
}

// A toolbar button (CrearBotonMenuLateral). A caption beginning with "*" asks for the theme's
// icon of the button's name, else the default look's own one: with one the caption is dropped
// and the button is square and flat; every other button is three times as wide as high and
// raised.
QToolButton* CrearBoton(QWidget* barra, const char* nombre, const QString& hint,
                        const QString& caption, const std::function<void()>& click)
{
    auto* boton = new QToolButton(barra);
    const QString nombreBoton = QString::fromLatin1(nombre);
    boton->setObjectName(nombreBoton);
    boton->setToolTip(hint);
    const bool pideIcono = caption.startsWith(QLatin1Char('*'));
    boton->setText(pideIcono ? caption.mid(1) : caption);
    QPixmap icono = pideIcono ? TemaAplicacion().IconoTema(nombreBoton) : QPixmap();
    if (pideIcono && icono.isNull())
        icono = IconoPropio(nombreBoton);
    const int alto = ScaleValue(22);
    if (!icono.isNull()) {
        boton->setIcon(QIcon(icono));
        boton->setText(QString());
        boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        boton->setAutoRaise(true);
        boton->setFixedSize(alto, alto);
    } else {
        // Wide enough for its caption, and the toggle for the longer of its two ("Favoritos").
        boton->setAutoRaise(false);
        int ancho = boton->sizeHint().width();
        // The size is fixed once, while this button's text changes later, so both captions are
        // measured and the wider one counts. The original caption is put back afterwards.
        if (nombreBoton == QLatin1String("pbConmutarMenu")) {
            boton->setText(QStringLiteral("Favoritos"));
            ancho = qMax(ancho, boton->sizeHint().width());
            boton->setText(caption);
        }
        boton->setFixedSize(qMax(3 * alto, ancho), alto);
    }
    // The toolbar is the context of the connection, so the handler is dropped when the toolbar is
    // destroyed.
    QObject::connect(boton, &QToolButton::clicked, barra, click);
    return boton;
}

// The toolbar's buttons in rows as wide as the side panel: buttons without an icon are wide,
// and a button cut by the panel's edge could not be read or pressed.
void ColocarBotones(QWidget* barra, const QList<QToolButton*>& Botones, int Ancho)
{
    auto* filas = new QVBoxLayout(barra);
    const int margen = ScaleValue(3);
    filas->setContentsMargins(margen, margen, margen, margen);
    filas->setSpacing(margen);
    QHBoxLayout* fila = nullptr;
    int ocupado = 0;
    for (QToolButton* boton : Botones) {
        const int ancho = boton->width() + margen;
        // Each button counts with one margin. For a panel of 200 and a margin of 3 there are 194
        // pixels: four square buttons of 22 take 100 and a toggle of 66 brings it to 169, all in
        // one row. If all five were 66 wide, only two would fit in a row (138, then 207), giving
        // three rows. The first button always opens a row.
        if (!fila || ocupado + ancho > Ancho - 2 * margen) {
            fila = new QHBoxLayout;
            fila->setSpacing(margen);
            fila->setContentsMargins(0, 0, 0, 0);
            filas->addLayout(fila);
            ocupado = 0;
        }
        fila->addWidget(boton);
        ocupado += ancho;
    }
    // The stretch goes in after the buttons, so the spare width of a row collects at its right and
    // the buttons stay together at the left.
    for (int i = 0; i < filas->count(); ++i)
        if (auto* f = qobject_cast<QHBoxLayout*>(filas->itemAt(i)->layout()))
            f->addStretch(1);
}

} // namespace

bool TextosEquivalentes(const QString& A, const QString& B)
{
    return SinAcentos(A).compare(SinAcentos(B), Qt::CaseInsensitive) == 0;
}

// This text is the key shared by search and favourites, so changing the caption of an item or of a
// submenu that enters its title also changes the key, and a favourite stored under the old text no
// longer matches.
QString RutaMenu(TMenuItem* Item)
{
    return SinAmpersand(ExtraerCaptiondeArbol(Item));
}

// The top level is walked here so that a menu without items of its own counts as a command. A null
// root gives an empty list.
QStringList RecopilarOpcionesMenu(TMenuItem* Raiz)
{
    QStringList rutas;
    if (!Raiz)
        return rutas;
    for (int i = 0; i < Raiz->Count(); ++i) {
        TMenuItem* top = Raiz->Items(i);
        if (Excluido(top))
            continue;
        if (top->Count() == 0)
            rutas << RutaMenu(top);
        else
            Recopilar(top, rutas);
    }
    return rutas;
}

TMenuItem* BuscarElementoMenu(TMenuItem* Raiz, const QString& Ruta)
{
    if (!Raiz)
        return nullptr;
    for (int i = 0; i < Raiz->Count(); ++i)
        if (TMenuItem* item = Buscar(Raiz->Items(i), Ruta))
            return item;
    return nullptr;
}

// True means that the option was found and clicked, not that the command succeeded. A null menu is
// reported to the user in the same way as an unknown path.
bool EjecutarOpcionMenu(TMainMenu* Menu, const QString& Ruta)
{
    TMenuItem* item = Menu ? BuscarElementoMenu(Menu->Items(), Ruta) : nullptr;
    if (!item) {
        MensajeInformacion(QStringLiteral("No se ha encontrado la opción de menú ") + Ruta);
        return false;
    }
    item->Click();
    return true;
}

// Returns a reference, so another dialog can be put in place of the default one. The contract is
// to answer one of the offered texts, or an empty one when the user cancels.
std::function<QString(const QString&, const QStringList&)>& BuscarYSeleccionarOpcion()
{
    static std::function<QString(const QString&, const QStringList&)> dialogo =
        [](const QString& Parametros, const QStringList& Lista) {
            bool ok = false;
            const QString titulo = ValorDeLista(QStringLiteral("Titulo"), Parametros);
            // The combo box is editable, so the user may type anything; the next line accepts only
            // a text that matches an option exactly, including its case.
            const QString elegido = QInputDialog::getItem(EntornoVentanas().VentanaPrincipal,
                                                          titulo, titulo, Lista, 0, true, &ok);
            return ok && Lista.contains(elegido) ? elegido : QString();
        };
    return dialogo;
}

// Holds no function until one is assigned, and ConfigurarFavoritos does nothing until then. The
// function changes both lists in place and answers whether the user accepted.
std::function<bool(const QString&, QStringList&, QStringList&)>& IntercambiarListas()
{
    static std::function<bool(const QString&, QStringList&, QStringList&)> dialogo;
    return dialogo;
}

void pbBuscarOpcionMenu()
{
    TMainMenu* menu = MenuPrincipal();
    if (!menu)
        return;
    const QStringList rutas = RecopilarOpcionesMenu(menu->Items());
    const QString elegido = BuscarYSeleccionarOpcion()(
        QStringLiteral("Titulo=Buscar y Seleccionar una Opción de Menú"), rutas);
    if (!elegido.isEmpty())
        EjecutarOpcionMenu(menu, elegido);
}

// Favourites are kept apart by program and company: an executable "Gestion.exe" with company 3
// active gives "Gestion_3". Only the last extension is removed.
QString SeccionFavoritos()
{
    return QFileInfo(NombreEjecutable(ConfiguracionInicio())).completeBaseName() +
           QLatin1Char('_') + QString::number(CodigoEmpresaActiva);
}

QStringList LeerFavoritos()
{
    if (!ModuloDatos)
        return {};
    const QString texto =
        ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("Favoritos"));
    const QString cabecera = QLatin1Char('[') + SeccionFavoritos() + QLatin1Char(']');
    QStringList favoritos;
    bool dentro = false;
    // A bracketed line switches collecting on or off. From "[Gestion_3]", "Albaranes Listado",
    // "[Gestion_4]", "Pedidos", company 3 receives only "Albaranes Listado". Lines before the
    // first heading belong to no section and are ignored.
    for (const QString& linea : LineasNoVacias(texto)) {
        if (linea.startsWith(QLatin1Char('['))) {
            dentro = linea.compare(cabecera, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (dentro)
            favoritos << linea;
    }
    return favoritos;
}

void GrabarFavoritos(const QStringList& Favoritos)
{
    if (!ModuloDatos)
        return;
    // The setting holds the sections of other companies as well, so the stored text is read again
    // and serves as the base into which this section is put. Saving the list alone would lose
    // them.
    const QString texto =
        ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("Favoritos"));
    ModuloDatos->GrabarConfiguracionUsuario(
        CodigoUsuarioActivo, QStringLiteral("Favoritos"),
        AsignarSeccionINI(SeccionFavoritos(), texto, Favoritos.join(QStringLiteral("\r\n"))));
}

void ConfigurarFavoritos()
{
    TMainMenu* menu = MenuPrincipal();
    if (!menu || !IntercambiarListas())
        return;
    QStringList favoritos = LeerFavoritos();
    QStringList disponibles;
    for (const QString& ruta : RecopilarOpcionesMenu(menu->Items()))
        if (!favoritos.contains(ruta, Qt::CaseInsensitive))
            disponibles << ruta;
    if (!IntercambiarListas()(QStringLiteral("Titulo=Configuración de Favoritos\r\nTituloListaA="
                                             "Programas Disponibles\r\nTituloListaB=Favoritos\r\n"
                                             "Comportamiento=Modo1"),
                              disponibles, favoritos))
        return;
    // Saving comes before the rebuild because the rebuild reads the favourites back from the
    // stored configuration; in the reverse order the panel would show the old list.
    GrabarFavoritos(favoritos);
    RebuildMainMenu(menu);
}

void CreacionMenuLateral(QWidget* Form)
{
    // The panel's object name serves as the mark that this window already has one, so a second
    // call changes nothing.
    if (!Form || Form->findChild<QWidget*>(QStringLiteral("PanelGroupBarMenu")))
        return;
    TPanelLateral& p = Lateral();
    // Half the panel's width is what the environment stores; the panel and the separator lines
    // both double it, so they must be changed together.
    EntornoVentanas().AnchoMenuLateral = ScaleValue(100);
    p.Panel = new QWidget(Form);
    p.Panel->setObjectName(QStringLiteral("PanelGroupBarMenu"));
    p.Panel->setFixedWidth(2 * EntornoVentanas().AnchoMenuLateral);
    auto* columna = new QVBoxLayout(p.Panel);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QWidget(p.Panel);
    barra->setObjectName(QStringLiteral("ToolBarGroupBarMenu"));
    columna->addWidget(barra);
    QList<QToolButton*> botones;
    botones << CrearBoton(barra, "pbConfigurar", QStringLiteral("Configurar Favoritos"), QStringLiteral("*CF"),
               [] { ConfigurarFavoritos(); });
    botones << CrearBoton(
        barra, "pbExpandir", QStringLiteral("Expandir todos los grupos"), QStringLiteral("*EX"),
        [] {
            TPanelLateral& l = Lateral();
            (l.pbConmutarMenu->isChecked() ? l.GroupBarFavoritos : l.GroupBarMenu)->expandAll();
        });
    botones << CrearBoton(
        barra, "pbCompactar", QStringLiteral("Colapsar todos los grupos"), QStringLiteral("*CO"),
        [] {
            TPanelLateral& l = Lateral();
            (l.pbConmutarMenu->isChecked() ? l.GroupBarFavoritos : l.GroupBarMenu)->collapseAll();
        });
    botones << CrearBoton(barra, "pbBuscar", QStringLiteral("Buscar Opción de Menú (Alt + F11)"),
               QStringLiteral("*BU"), [] { pbBuscarOpcionMenu(); });
    p.pbConmutarMenu = CrearBoton(
        barra, "pbConmutarMenu", QStringLiteral("Conmutar Menú/Favoritos"), QStringLiteral("Menú"),
        [] {
            TPanelLateral& l = Lateral();
            // The new state is derived from what is visible and not from the button, which has
            // already flipped its own check by the time this runs. Setting the check again keeps
            // both in step.
            const bool menu = !l.GroupBarMenu->isVisible();
            l.GroupBarMenu->setVisible(menu);
            l.GroupBarFavoritos->setVisible(!menu);
            l.pbConmutarMenu->setChecked(!menu);
            l.pbConmutarMenu->setText(!menu ? QStringLiteral("Menú") : QStringLiteral("Favoritos"));
        });
    // This has to be done before the bars are first adjusted, as setChecked has no effect on a
    // button that is not checkable.
    p.pbConmutarMenu->setCheckable(true);
    botones << p.pbConmutarMenu;
    ColocarBotones(barra, botones, p.Panel->width());
    for (QPointer<QTreeWidget>* bar : {&p.GroupBarMenu, &p.GroupBarFavoritos}) {
        auto* arbol = new QTreeWidget(p.Panel);
        arbol->setHeaderHidden(true);
        // The bars' image list: 16 by 16 pixels.
        arbol->setIconSize(QSize(16, 16));
        // Both trees start hidden; the adjustment at the end of a rebuild decides which one
        // appears.
        arbol->hide();
        QObject::connect(arbol, &QTreeWidget::itemClicked, arbol,
                         [](QTreeWidgetItem* e) { ElementoGrupoClick(e); });
        columna->addWidget(arbol, 1);
        *bar = arbol;
    }
    p.GroupBarMenu->setObjectName(QStringLiteral("GroupBarMenu"));
    p.GroupBarFavoritos->setObjectName(QStringLiteral("GroupBarFavoritos"));
    // The panel goes to the left of the window's client area.
    if (auto* principal = qobject_cast<QBoxLayout*>(Form->layout())) {
        const int indice = principal->indexOf(EntornoVentanas().AreaMDI);
        if (indice >= 0) {
            // The MDI area leaves its place in the window's layout and returns to the same index
            // inside a row, to the right of the panel. The stretch of 1 gives it all the width the
            // fixed panel does not take. If the window has no box layout, or the area is not
            // directly in it, the panel is not placed in a layout.
            principal->removeWidget(EntornoVentanas().AreaMDI);
            auto* fila = new QHBoxLayout;
            fila->addWidget(p.Panel);
            fila->addWidget(EntornoVentanas().AreaMDI, 1);
            principal->insertLayout(indice, fila, 1);
        }
    }
}

void RebuildMainMenu(TMainMenu* Menu)
{
    TPanelLateral& p = Lateral();
    if (ConfiguracionInicio().ModalidadInterfazOperativa != QLatin1String("Lateral") || !Menu ||
        !p.GroupBarMenu || !p.GroupBarFavoritos)
        return;
    // The references go before the entries they are keyed by: clearing the trees destroys the
    // entries, and a new one could later get the same address as an old key.
    p.Referencias.clear();
    p.GroupBarMenu->clear();
    p.GroupBarFavoritos->clear();
    const QStringList favoritos = LeerFavoritos();
    auto* grupoFavoritos = new QTreeWidgetItem(p.GroupBarFavoritos, {QStringLiteral("Favoritos")});
    grupoFavoritos->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_DialogYesButton));
    TMenuItem* raiz = Menu->Items();
    for (int i = 0; i < raiz->Count(); ++i) {
        TMenuItem* top = raiz->Items(i);
        if (top->Caption() == QLatin1String("-") || top->Caption() == QLatin1String("&Ventana"))
            continue;
        auto* grupo = new QTreeWidgetItem(p.GroupBarMenu, {SinAmpersand(top->Caption())});
        grupo->setIcon(0, IconoGrupo(top));
        grupo->setToolTip(0, SinAmpersand(top->Caption()));
        grupo->setDisabled(!top->Enabled());
        // Hiding only works on an entry that already belongs to a tree, which the constructor
        // above has seen to. A hidden top-level menu still passes its visible commands to the
        // favourites below.
        grupo->setHidden(!top->Visible());
        AgregarElementosGrupo(top, nullptr, 0, grupo);
        grupo->setExpanded(SinAmpersand(top->Caption()) == QLatin1String("Procesos"));
        AgregarElementosGrupo(top, &favoritos, 0, grupoFavoritos);
    }
    grupoFavoritos->setExpanded(true);
    AjustarBarraMenuLateral();
}

// Rebuilds the list of open windows from scratch on each call. The first item of the menu is
// permanent and is never removed; everything after it is taken to be an earlier list, so a fixed
// item added behind it would disappear.
void OnClickWindowMenu(TMenuItem* MenuVentana)
{
    if (!MenuVentana)
        return;
    while (MenuVentana->Count() > 1) {
        TMenuItem* item = MenuVentana->Items(MenuVentana->Count() - 1);
        MenuVentana->Remove(item);
        // Destruction waits until control is back in the event loop, so an item whose own click is
        // still being handled is not destroyed under it.
        item->deleteLater();
    }
    QMdiArea* area = EntornoVentanas().AreaMDI;
    const QList<TForm*> hijos = FormulariosHijos(area);
    if (hijos.isEmpty())
        return;
    MenuVentana->Add(new TMenuItem(MenuVentana, QStringLiteral("-")));
    TForm* activo = FormularioActivo(area);
    for (TForm* hijo : hijos) {
        auto* entrada = new TMenuItem(MenuVentana, hijo->Caption());
        entrada->SetChecked(hijo == activo);
        // The entry may outlive its window, since the list is renewed only by the next call. The
        // guarded pointer turns null when the window is destroyed, and the click then does
        // nothing.
        QPointer<TForm> destino = hijo;
        entrada->OnClick = [destino](QObject*) {
            if (destino) {
                destino->Marco()->show();
                destino->Marco()->raise();
                if (auto* sub = qobject_cast<QMdiSubWindow*>(destino->Marco()))
                    if (EntornoVentanas().AreaMDI)
                        EntornoVentanas().AreaMDI->setActiveSubWindow(sub);
            }
        };
        MenuVentana->Add(entrada);
    }
}
