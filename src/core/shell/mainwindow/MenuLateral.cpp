#include "core/shell/mainwindow/MenuLateral.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"

#include <QAction>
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

QString SinAcentos(const QString& texto)
{
    QString limpio;
    for (QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            limpio += c;
    return limpio;
}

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
        if (hijo->Count() > 0)
            Recopilar(hijo, rutas);
        else
            rutas << RutaMenu(hijo);
    }
}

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
    QHash<QTreeWidgetItem*, QPointer<TMenuItem>> Referencias;
};

TPanelLateral& Lateral()
{
    static TPanelLateral panel;
    return panel;
}

void ElementoGrupoClick(QTreeWidgetItem* entrada)
{
    TMenuItem* item = Lateral().Referencias.value(entrada);
    QFont fuente = entrada->font(0);
    entrada->setForeground(0, Qt::blue);
    entrada->setFont(0, fuente);
    if (!item)
        return;
    if (!SinAmpersand(item->Caption()).startsWith(QLatin1String("Ayuda de"))) {
        // The chosen program opens over the others, which are minimised.
        const QList<TForm*> hijos = FormulariosHijos(EntornoVentanas().AreaMDI);
        for (int i = 0; i + 1 < hijos.size(); ++i)
            if (hijos[i]->objectName() != QLatin1String("fGENECIAG"))
                hijos[i]->SetWindowState(wsMinimized);
    }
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
                entrada->setDisabled(!c->Enabled());
                AsignarImagen(entrada, c, true);
                Lateral().Referencias.insert(entrada, c);
            } else {
                AgregarElementosGrupo(c, favoritos, nivel + 1, grupo);
            }
            continue;
        }
        auto* entrada = new QTreeWidgetItem(grupo, {SinAmpersand(c->Caption())});
        entrada->setDisabled(!c->Enabled() || c->Caption() == QLatin1String("-"));
        AsignarImagen(entrada, c, false);
        Lateral().Referencias.insert(entrada, c);
        if (c->Count() > 0)
            AgregarElementosGrupo(c, favoritos, nivel + 1, entrada);
    }
}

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
// icon of the button's name: with one the caption is dropped and the button is square and
// flat; every other button is three times as wide as high and raised.
QToolButton* CrearBoton(QWidget* barra, const char* nombre, const QString& hint,
                        const QString& caption, const std::function<void()>& click)
{
    auto* boton = new QToolButton(barra);
    const QString nombreBoton = QString::fromLatin1(nombre);
    boton->setObjectName(nombreBoton);
    boton->setToolTip(hint);
    const bool pideIcono = caption.startsWith(QLatin1Char('*'));
    boton->setText(pideIcono ? caption.mid(1) : caption);
    const QPixmap icono = pideIcono ? TemaAplicacion().IconoTema(nombreBoton) : QPixmap();
    const int alto = ScaleValue(22);
    if (!icono.isNull()) {
        boton->setIcon(QIcon(icono));
        boton->setText(QString());
        boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        boton->setAutoRaise(true);
        boton->setFixedSize(alto, alto);
    } else {
        boton->setAutoRaise(false);
        boton->setFixedSize(3 * alto, alto);
    }
    QObject::connect(boton, &QToolButton::clicked, barra, click);
    barra->layout()->addWidget(boton);
    return boton;
}

} // namespace

bool TextosEquivalentes(const QString& A, const QString& B)
{
    return SinAcentos(A).compare(SinAcentos(B), Qt::CaseInsensitive) == 0;
}

QString RutaMenu(TMenuItem* Item)
{
    return SinAmpersand(ExtraerCaptiondeArbol(Item));
}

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

std::function<QString(const QString&, const QStringList&)>& BuscarYSeleccionarOpcion()
{
    static std::function<QString(const QString&, const QStringList&)> dialogo =
        [](const QString& Parametros, const QStringList& Lista) {
            bool ok = false;
            const QString titulo = ValorDeLista(QStringLiteral("Titulo"), Parametros);
            const QString elegido = QInputDialog::getItem(EntornoVentanas().VentanaPrincipal,
                                                          titulo, titulo, Lista, 0, true, &ok);
            return ok && Lista.contains(elegido) ? elegido : QString();
        };
    return dialogo;
}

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
    GrabarFavoritos(favoritos);
    RebuildMainMenu(menu);
}

void CreacionMenuLateral(QWidget* Form)
{
    if (!Form || Form->findChild<QWidget*>(QStringLiteral("PanelGroupBarMenu")))
        return;
    TPanelLateral& p = Lateral();
    EntornoVentanas().AnchoMenuLateral = ScaleValue(100);
    p.Panel = new QWidget(Form);
    p.Panel->setObjectName(QStringLiteral("PanelGroupBarMenu"));
    p.Panel->setFixedWidth(2 * EntornoVentanas().AnchoMenuLateral);
    auto* columna = new QVBoxLayout(p.Panel);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QWidget(p.Panel);
    barra->setObjectName(QStringLiteral("ToolBarGroupBarMenu"));
    barra->setLayout(new QHBoxLayout);
    barra->layout()->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(barra);
    CrearBoton(barra, "pbConfigurar", QStringLiteral("Configurar Favoritos"), QStringLiteral("*CF"),
               [] { ConfigurarFavoritos(); });
    CrearBoton(
        barra, "pbExpandir", QStringLiteral("Expandir todos los grupos"), QStringLiteral("*EX"),
        [] {
            TPanelLateral& l = Lateral();
            (l.pbConmutarMenu->isChecked() ? l.GroupBarFavoritos : l.GroupBarMenu)->expandAll();
        });
    CrearBoton(
        barra, "pbCompactar", QStringLiteral("Colapsar todos los grupos"), QStringLiteral("*CO"),
        [] {
            TPanelLateral& l = Lateral();
            (l.pbConmutarMenu->isChecked() ? l.GroupBarFavoritos : l.GroupBarMenu)->collapseAll();
        });
    CrearBoton(barra, "pbBuscar", QStringLiteral("Buscar Opción de Menú (Alt + F11)"),
               QStringLiteral("*BU"), [] { pbBuscarOpcionMenu(); });
    p.pbConmutarMenu = CrearBoton(
        barra, "pbConmutarMenu", QStringLiteral("Conmutar Menú/Favoritos"), QStringLiteral("Menú"),
        [] {
            TPanelLateral& l = Lateral();
            const bool menu = !l.GroupBarMenu->isVisible();
            l.GroupBarMenu->setVisible(menu);
            l.GroupBarFavoritos->setVisible(!menu);
            l.pbConmutarMenu->setChecked(!menu);
            l.pbConmutarMenu->setText(!menu ? QStringLiteral("Menú") : QStringLiteral("Favoritos"));
        });
    p.pbConmutarMenu->setCheckable(true);
    for (QPointer<QTreeWidget>* bar : {&p.GroupBarMenu, &p.GroupBarFavoritos}) {
        auto* arbol = new QTreeWidget(p.Panel);
        arbol->setHeaderHidden(true);
        // The bars' image list: 16 by 16 pixels.
        arbol->setIconSize(QSize(16, 16));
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
    p.Referencias.clear();
    p.GroupBarMenu->clear();
    p.GroupBarFavoritos->clear();
    const QStringList favoritos = LeerFavoritos();
    auto* grupoFavoritos = new QTreeWidgetItem(p.GroupBarFavoritos, {QStringLiteral("Favoritos")});
    TMenuItem* raiz = Menu->Items();
    for (int i = 0; i < raiz->Count(); ++i) {
        TMenuItem* top = raiz->Items(i);
        if (top->Caption() == QLatin1String("-") || top->Caption() == QLatin1String("&Ventana"))
            continue;
        auto* grupo = new QTreeWidgetItem(p.GroupBarMenu, {SinAmpersand(top->Caption())});
        grupo->setDisabled(!top->Enabled());
        grupo->setHidden(!top->Visible());
        AgregarElementosGrupo(top, nullptr, 0, grupo);
        grupo->setExpanded(SinAmpersand(top->Caption()) == QLatin1String("Procesos"));
        AgregarElementosGrupo(top, &favoritos, 0, grupoFavoritos);
    }
    grupoFavoritos->setExpanded(true);
    AjustarBarraMenuLateral();
}

void OnClickWindowMenu(TMenuItem* MenuVentana)
{
    if (!MenuVentana)
        return;
    while (MenuVentana->Count() > 1) {
        TMenuItem* item = MenuVentana->Items(MenuVentana->Count() - 1);
        MenuVentana->Remove(item);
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
