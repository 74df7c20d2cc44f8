/*
 * Gives a window its size, scale, fonts, colours and icons from the start-up configuration and the
 * current theme. Callers enter by separate routes: EscalaFormulario enlarges or shrinks a form by
 * the interface PPI, ConfigurarAspecto dresses it, and SetFormDimensionStd places it on screen or
 * in the MDI area. The routes do not call one another, but share the configuration, the theme and
 * the EntornoVentanas record, which names the main window and the MDI area. Scaling, icons and
 * read-only colours depend on EstiloDisponible. Several steps work from the current size of a
 * widget, so repeating them on the same window adds up.
 */
#include "core/shell/framework/AspectoForm.h"

#include "core/shell/framework/ManejadoresEstandar.h"
#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>
#include <cmath>

namespace
{

// The integer multiply-divide of the platform: rounded, halves away from zero.
int MulDiv(int valor, int numerador, int denominador)
{
    // A zero denominator answers -1 instead of dividing. The product is taken in double, so it
    // cannot overflow an int: 5 * 120 / 96 = 6.25 gives 6, and 10 * 120 / 96 = 12.5 gives 13.
    if (denominador == 0)
        return -1;
    return int(std::lround(double(valor) * numerador / denominador));
}

// Under these two looks AjustarACliente takes its 4 pixels off each dimension even when styles are
// available.
bool EsTemaPlanoVentanas(const TConfiguracionInicio& cfg)
{
    return cfg.AspectoAplicacion == QLatin1String("Windows") ||
           cfg.AspectoAplicacion == QLatin1String("Basic");
}

// "Auto" counts as tabbed, so room for the tabs is reserved in that mode too.
bool ModoTabulado(const TConfiguracionInicio& cfg)
{
    return cfg.ModalidadInterfazOperativa == QLatin1String("Tabulada") ||
           cfg.ModalidadInterfazOperativa == QLatin1String("Auto");
}

QList<QWidget*> Descendientes(QWidget* raiz)
{
    return raiz->findChildren<QWidget*>();
}

bool PoseeComponente(const QWidget* raiz, const QString& nombre)
{
    // The search covers descendants at any depth, visual or not, but not the name of raiz itself.
    for (const QObject* o : raiz->findChildren<QObject*>()) {
        if (o->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// "MS Sans Serif" takes the interface font (its size scaled when asked); "MS Reference Sans
// Serif" only its name. Answers whether the font changed.
bool AdaptarFuente(QFont& fuente, const QFont& interfaz, bool escalarTamano)
{
    if (fuente.family() == QLatin1String("MS Sans Serif")) {
        fuente.setFamily(interfaz.family());
        // The text's own size is discarded for the interface font's. pointSizeF() is -1 for a font
        // sized in pixels, hence the fallback of 9 points; scaled from 96 to 120 PPI, 9 becomes
        // 11.
        const double tamano = interfaz.pointSizeF() > 0 ? interfaz.pointSizeF() : 9;
        fuente.setPointSizeF(escalarTamano ? ScaleValue(qRound(tamano)) : tamano);
        return true;
    }
    if (fuente.family() == QLatin1String("MS Reference Sans Serif")) {
        fuente.setFamily(interfaz.family());
        return true;
    }
    return false;
}

QFont FuenteTitulos(const TDBGrid* grid)
{
    return grid->horizontalHeader()->font();
}

void AsignarFuenteTitulos(TDBGrid* grid, const QFont& fuente)
{
    grid->horizontalHeader()->setFont(fuente);
}

void EscalarGeometria(QWidget* w, double escala)
{
    // Equal minimum and maximum mean a fixed side. The limits must grow first, because setGeometry
    // is held within them and would otherwise keep the old size.
    if (w->minimumWidth() == w->maximumWidth() && w->minimumWidth() > 0)
        w->setFixedWidth(int(std::lround(w->minimumWidth() * escala)));
    if (w->minimumHeight() == w->maximumHeight() && w->minimumHeight() > 0)
        w->setFixedHeight(int(std::lround(w->minimumHeight() * escala)));
    // A fixed side has already been resized by the lines above, so it is multiplied again here
    // (100, then 125, then 156 at 1.25), but its limits hold the result at 125.
    const QRect g = w->geometry();
    w->setGeometry(int(std::lround(g.x() * escala)), int(std::lround(g.y() * escala)),
                   int(std::lround(g.width() * escala)), int(std::lround(g.height() * escala)));
}

void EscalarFuente(QWidget* w, double escala)
{
    QFont f = w->font();
    // A font is sized either in points or in pixels, and the measure not in use reads -1; only the
    // one in use is scaled.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * escala);
    else if (f.pixelSize() > 0)
        f.setPixelSize(int(std::lround(f.pixelSize() * escala)));
    w->setFont(f);
}

// The window that carries a form on screen: its MDI sub-window, or the form itself.
QWidget* MarcoDe(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

bool TieneMenuPrincipal(const QWidget* w)
{
    if (!w)
        return false;
    // menuWidget() answers null when the window has no menu, whereas menuBar() would create an
    // empty one and make the test true from then on.
    if (auto* principal = qobject_cast<const QMainWindow*>(w); principal && principal->menuWidget())
        return true;
    return w->findChild<QMenuBar*>() != nullptr;
}

QRect PantallaPrincipal(bool areaTrabajo)
{
    const TEntornoVentanas& e = EntornoVentanas();
    const QRect fijada = areaTrabajo ? e.AreaTrabajo : e.Pantalla;
    // A rectangle set in EntornoVentanas takes the place of the real screen. Without one and
    // without any screen, the standard main-window size at 0,0 is answered.
    if (!fijada.isEmpty())
        return fijada;
    QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return QRect(0, 0, TamanoEstandar::kAnchoVentanaPrincipal,
                     TamanoEstandar::kAltoVentanaPrincipal);
    return areaTrabajo ? pantalla->availableGeometry() : pantalla->geometry();
}

// The main window's client area: its MDI area, or the main window, or the screen's work area.
QSize AreaCliente()
{
    const TEntornoVentanas& e = EntornoVentanas();
    if (e.AreaMDI)
        return e.AreaMDI->contentsRect().size();
    if (e.VentanaPrincipal)
        return e.VentanaPrincipal->size();
    return PantallaPrincipal(true).size();
}

// "Fit" of the main window and of the print and preview windows: the screen's work area, or
// the configured main-window size. Answers false when nothing else is to be done.
bool AjustarAPantalla(QWidget* marco, bool principal, QRect& r, const TConfiguracionInicio& cfg)
{
    const QString dimensiones = cfg.DimensionesVentanaPrincipal;
    if (EstiloDisponible(cfg) && !dimensiones.isEmpty() &&
        dimensiones != QLatin1String("FullScreen")) {
        // The measure is the second word: a text such as "Word 1024x768" gives 1024 and 768. If
        // there is no second word or either number cannot be read, both are replaced by the
        // standard size.
        const QString medida = dimensiones.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1);
        bool okAncho = false;
        bool okAlto = false;
        int ancho = medida.section(QLatin1Char('x'), 0, 0).toInt(&okAncho);
        int alto = medida.section(QLatin1Char('x'), 1, 1).toInt(&okAlto);
        if (!okAncho || !okAlto) {
            ancho = TamanoEstandar::kAnchoVentanaPrincipal;
            alto = TamanoEstandar::kAltoVentanaPrincipal;
        }
        const TEntornoVentanas& e = EntornoVentanas();
        QPoint origen;
        // A print or preview window opens at the main window's corner. The main window itself is
        // centred on the whole screen, not on the work area: 1024 wide on a 1920 screen starts at
        // 448.
        if (!principal && e.VentanaPrincipal) {
            origen = e.VentanaPrincipal->pos();
        } else {
            const QRect pantalla = PantallaPrincipal(false);
            origen = QPoint(pantalla.left() + (pantalla.width() - ancho) / 2,
                            pantalla.top() + (pantalla.height() - alto) / 2);
        }
        marco->setGeometry(QRect(origen, QSize(ancho, alto)));
        return false;
    }
    // The work area as it is: window-system frames are outside a Qt window's geometry, so the
    // border allowances of the other platform are not needed here.
    const QRect trabajo = PantallaPrincipal(true);
    r = QRect(trabajo.left(), trabajo.top(), trabajo.width(), trabajo.height());
    return true;
}

// "Fit" of every other window: the main window's client area less the tab bar and menu
// allowances of the interface mode.
QRect AjustarACliente(const TConfiguracionInicio& cfg)
{
    const QSize cliente = AreaCliente();
    int ancho = cliente.width();
    int alto = cliente.height();
    if (!(EstiloDisponible(cfg) && !EsTemaPlanoVentanas(cfg))) {
        ancho -= 4;
        alto -= 4;
    }
    // With no main window registered, TieneMenuPrincipal answers false, so the menu allowance is
    // taken off as well.
    const bool sinMenu = !TieneMenuPrincipal(EntornoVentanas().VentanaPrincipal);
    // The allowances add up: a tabbed mode loses the tab height, and the menu margin too when
    // there is no menu. "Clasica" loses at most the menu margin, and any other mode loses neither.
    if (ModoTabulado(cfg)) {
        alto -= ScaleValue(TamanoEstandar::kAltoPestanas, {}, cfg);
        if (sinMenu)
            alto -= ScaleValue(TamanoEstandar::kMargenMenu, {}, cfg);
    } else if (cfg.ModalidadInterfazOperativa == QLatin1String("Clasica") && sinMenu) {
        alto -= ScaleValue(TamanoEstandar::kMargenMenu, {}, cfg);
    }
    return QRect(0, 0, ancho, alto);
}

void DimensionAjustada(QWidget* form, QWidget* marco, const QString& opciones,
                       const TConfiguracionInicio& cfg)
{
    static const QStringList kImpresion = {"fGENEPREV", "fGENELIMP", "fGENEVGPH", "fGENECIAG"};
    // Only the part before the first "_" is compared, so "fGENEPREV_1" is still recognised as a
    // print window.
    const QString base = form->objectName().section(QLatin1Char('_'), 0, 0);
    const bool principal = form == EntornoVentanas().VentanaPrincipal;
    const bool impresion = kImpresion.contains(base);
    QRect r;
    if (principal || impresion) {
        if (!AjustarAPantalla(marco, principal, r, cfg))
            return;
    } else {
        r = AjustarACliente(cfg);
    }
    // "FitHeight" keeps the current width and adapts only the height.
    int ancho = opciones.contains(QLatin1String("FitHeight")) ? marco->width() : r.width();
    if (!principal && !impresion) {
        // Room for the side menu is left twice over: a 1280 client area with a 200 menu allows at
        // most 880. This also limits the width kept by "FitHeight".
        const int limite = AreaCliente().width() - 2 * EntornoVentanas().AnchoMenuLateral;
        ancho = std::min(ancho, limite);
    }
    // Only the main window keeps the work area's top, which is not 0 when a desktop bar occupies
    // the upper edge.
    const int arriba = principal ? r.top() : 0;
    marco->setGeometry(r.left(), arriba, ancho, r.height());
}

void DimensionPorDefecto(QWidget* marco, const QString& opciones, const TConfiguracionInicio& cfg)
{
    // The standard size is enlarged only with "AutoScaled", while the height taken off in a tabbed
    // mode goes through ScaleValue either way.
    int ancho = TamanoEstandar::kAnchoVentana;
    int alto = TamanoEstandar::kAltoVentana;
    if (opciones.contains(QLatin1String("AutoScaled"))) {
        ancho = ScaleValue(ancho, {}, cfg);
        alto = ScaleValue(alto, {}, cfg);
    }
    if (ModoTabulado(cfg))
        alto -= ScaleValue(44, {}, cfg);
    // An area smaller than the window gives a negative origin: 600 of area and 800 of window start
    // at (600 - 800 - 4) / 2 = -102.
    const QSize cliente = AreaCliente();
    // Halves rounded toward zero, as integer division does.
    marco->setGeometry((cliente.width() - ancho - 4) / 2, (cliente.height() - alto - 4) / 2, ancho,
                       alto);
}

// The icon name of a button: its own name, the part before the first "_", or "pbSinImagen",
// whichever the theme lists first; empty when none.
QString NombreIcono(const QString& nombre)
{
    const TTemaAplicacion& tema = TemaAplicacion();
    for (const QString& candidato :
         {nombre, nombre.section(QLatin1Char('_'), 0, 0), QStringLiteral("pbSinImagen")}) {
        if (tema.TieneIcono(candidato))
            return candidato;
    }
    return {};
}

// The disabled variant's name: the digits 2 to 6 removed and "G" appended.
QString NombreIconoDesactivado(QString nombre)
{
    // The digits go wherever they stand, and 0, 1, 7, 8 and 9 stay: "pbAlta13" becomes "pbAlta1G".
    nombre.remove(QRegularExpression(QStringLiteral("[2-6]")));
    return nombre + QLatin1Char('G');
}

void IconoBoton(QAbstractButton* boton)
{
    const QString nombre = boton->objectName();
    // The prefix decides before the theme does: "pbx_" buttons keep the picture they have, and
    // "pb_" buttons end up with none.
    if (nombre.startsWith(QLatin1String("pbx_")))
        return;
    if (nombre.startsWith(QLatin1String("pb_"))) {
        boton->setIcon(QIcon());
        return;
    }
    const QString icono = NombreIcono(nombre);
    if (icono.isEmpty())
        return;
    const TTemaAplicacion& tema = TemaAplicacion();
    const QPixmap normal = tema.IconoTema(icono);
    // A listed icon the sheet cannot give (no position) leaves the button's own picture.
    if (normal.isNull())
        return;
    QIcon glifo(normal);
    // The disabled picture is optional; without it Qt derives a greyed one from the normal
    // picture.
    const QPixmap desactivado = tema.IconoTema(NombreIconoDesactivado(icono));
    if (!desactivado.isNull())
        glifo.addPixmap(desactivado, QIcon::Disabled);
    boton->setIcon(glifo);
    boton->setIconSize(QSize(16, 16));
}

void IconoMenu(TMenuItem* item)
{
    // The accelerator mark would spoil the comparison with the theme's names. Of a caption with a
    // path, the text after the first " > " counts: "Ventas > Listados > IVA" is looked up as
    // "Listados > IVA".
    QString texto = item->Caption().remove(QLatin1Char('&'));
    if (texto.contains(QLatin1String(" > ")))
        texto = texto.section(QLatin1String(" > "), 1);
    if (!texto.startsWith(QLatin1Char('-'))) {
        QString icono = QStringLiteral("mbDefault");
        // Each entry reads "caption start=icon", and the first whose name begins the caption wins,
        // so a longer name must be listed before a shorter one that it starts with. An item with
        // subitems takes the icon name with "3" added; an unmatched caption keeps "mbDefault"
        // without it.
        for (const QString& linea : TemaAplicacion().ThemeMenuIconsList) {
            const QString nombre = linea.section(QLatin1Char('='), 0, 0);
            if (!nombre.isEmpty() && texto.startsWith(nombre)) {
                icono = linea.section(QLatin1Char('='), 1);
                if (item->Count() > 0)
                    icono += QLatin1Char('3');
                break;
            }
        }
        const QPixmap pixmap = TemaAplicacion().IconoTema(icono);
        if (!pixmap.isNull())
            item->Action()->setIcon(QIcon(pixmap));
    }
    // Subitems are visited even when the item itself got no icon.
    for (int i = 0; i < item->Count(); ++i)
        IconoMenu(item->Items(i));
}

void PintarFondo(QWidget* w, TColor color)
{
    QPalette p = w->palette();
    const QColor c =
        QColorDeTColor(TemaAplicacion().GetStyleSystemColor(color), TemaAplicacion().Paleta);
    p.setColor(w->backgroundRole(), c);
    // Window is coloured as well when the widget paints with another role, so that children
    // inheriting the palette match it. A widget that paints with Base keeps its Window colour.
    if (w->backgroundRole() != QPalette::Base)
        p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void ColorSoloLectura(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColorDeTColor(TemaAplicacion().ColorSoloLectura()));
    w->setPalette(p);
    // A scroll area shows its contents in the viewport, a separate widget that has to fill its own
    // background.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->setAutoFillBackground(true);
    w->setAutoFillBackground(true);
}

bool EsSoloLectura(QWidget* w)
{
    // A data control that is not read-only still goes on to the editor's own flag, so either of
    // the two is enough.
    if (auto* datos = dynamic_cast<TDataControl*>(w); datos && datos->ReadOnly())
        return true;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->isReadOnly();
    return false;
}

void ConfigurarVentanaPrincipal(QWidget* principal, const TConfiguracionInicio& cfg)
{
    if (cfg.AspectoAplicacion == QLatin1String("Basic")) {
        if (auto* imagen = principal->findChild<QWidget*>(QStringLiteral("Image1")))
            imagen->hide();
    }
    // The control is hidden here, yet its text is still set to the address, and an empty address
    // leaves it disabled.
    if (auto* web = principal->findChild<QWidget*>(QStringLiteral("IrAPaginaWeb"))) {
        web->hide();
        const QString url = cfg.URLAccesoMenuWebDistribuidor;
        if (auto* etiqueta = qobject_cast<QLabel*>(web))
            etiqueta->setText(url);
        else if (auto* boton = qobject_cast<QAbstractButton*>(web))
            boton->setText(url);
        web->setEnabled(!url.isEmpty());
    }
}

void ConfigurarRejillas(QWidget* form)
{
    // Without "PrettyGrid" the lines are left as each grid has them; they are not switched back
    // on.
    const bool sinLineas = TemaAplicacion().ThemeFeatures.contains(QLatin1String("PrettyGrid"));
    if (!sinLineas)
        return;
    for (TDBGrid* grid : form->findChildren<TDBGrid*>())
        grid->SetOptions(grid->Options() & ~dgColLines);
    for (QTableWidget* tabla : form->findChildren<QTableWidget*>())
        tabla->setShowGrid(false);
}

void ConfigurarFuentes(QWidget* form)
{
    const QFont interfaz = FuenteInterfaz();
    if (interfaz.family().isEmpty())
        return;
    QList<QWidget*> widgets = Descendientes(form);
    // The form goes first: children that inherit its font receive the new family with it, normally
    // stop matching, and so are not given a font of their own.
    widgets.prepend(form);
    for (QWidget* w : widgets) {
        QFont f = w->font();
        // setFont is called only on a change because it marks the widget with WA_SetFont, and
        // EscalaFormulario scales marked widgets individually.
        if (AdaptarFuente(f, interfaz, true))
            w->setFont(f);
        if (auto* grid = qobject_cast<TDBGrid*>(w)) {
            QFont titulos = FuenteTitulos(grid);
            if (AdaptarFuente(titulos, interfaz, true))
                AsignarFuenteTitulos(grid, titulos);
        }
    }
}

// The design colours of texts become the theme's, window by window down to the first report
// component (reports keep the colours they print with).
void ConfigurarColoresFuente(QWidget* form)
{
    for (QWidget* w : Descendientes(form)) {
        if (QString::fromLatin1(w->metaObject()->className()).startsWith(QLatin1String("TQR")))
            break;
        // Only widgets with a palette of their own carry design colours; the others inherit
        // theirs.
        if (!w->testAttribute(Qt::WA_SetPalette))
            continue;
        QPalette p = w->palette();
        for (QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text}) {
            const TColor mejor = TemaAplicacion().GetBetterColor(TColorDeQColor(p.color(rol)));
            p.setColor(rol, QColorDeTColor(mejor, TemaAplicacion().Paleta));
        }
        w->setPalette(p);
    }
}

void ConfigurarColorVentana(QWidget* form)
{
    const TTemaAplicacion& tema = TemaAplicacion();
    // The main window is tested before the MDI case, so its own colour prevails. The grid headers
    // below receive the same colour as the window.
    TColor color = tema.ColorOtrasVentanas;
    if (form == EntornoVentanas().VentanaPrincipal)
        color = tema.ColorVentanaPrincipal;
    else if (EsVentanaHijaMDI(form))
        color = tema.ColorVentanaMDI;
    PintarFondo(form, color);
    for (TDBGrid* grid : form->findChildren<TDBGrid*>()) {
        QPalette p = grid->horizontalHeader()->palette();
        p.setColor(QPalette::Button, QColorDeTColor(tema.GetStyleSystemColor(color), tema.Paleta));
        grid->horizontalHeader()->setPalette(p);
    }
}

// A status bar in simple-text mode shows its text in one panel instead; every panel is drawn
// by the standard handler, so plain looks paint it in the window's colour.
void ConfigurarBarrasEstado(QWidget* form)
{
    for (TStatusBar* barra : form->findChildren<TStatusBar*>()) {
        if (barra->SimplePanel()) {
            const QString texto = barra->SimpleText();
            barra->SetSimplePanel(false);
            // The simple text is carried over only when the bar has no panels; otherwise the
            // existing panels show their own texts.
            if (barra->Panels().Count() == 0)
                barra->Panels().Add()->SetText(texto);
        }
        for (int i = 0; i < barra->Panels().Count(); ++i)
            barra->Panels()[i]->SetStyle(psOwnerDraw);
        barra->OnDrawPanel = OnStatusBarDrawPanel;
    }
}

void ConfigurarSoloLectura(QWidget* form)
{
    for (QWidget* w : Descendientes(form)) {
        // Grids are settled first: a read-only one takes the theme's grid style and an editable
        // one is left alone. Other trees take the read-only colour whether or not they can be
        // edited, as do lists, whose text colour is also set to the theme's window text.
        if (auto* grid = qobject_cast<TDBGrid*>(w)) {
            if (grid->ReadOnly())
                TemaAplicacion().SetDBGridStyleColor(grid, QStringLiteral("ReadOnly"));
        } else if (EsSoloLectura(w) ||
                   (qobject_cast<QTreeView*>(w) && !qobject_cast<TDBGrid*>(w))) {
            ColorSoloLectura(w);
        } else if (qobject_cast<QListView*>(w)) {
            ColorSoloLectura(w);
            QPalette p = w->palette();
            p.setColor(QPalette::Text, TemaAplicacion().Paleta.color(QPalette::WindowText));
            w->setPalette(p);
        }
    }
}

void EstrecharListasBusqueda(QWidget* form)
{
    for (TDBLookupComboBox* combo : form->findChildren<TDBLookupComboBox*>()) {
        if (combo->objectName() == QLatin1String("EditFormatoImpreso"))
            continue;
        // Inside a layout the width is the layout's; only placed controls narrow.
        QWidget* padre = combo->parentWidget();
        if (padre && padre->layout() && padre->layout()->indexOf(combo) >= 0)
            continue;
        // The width is reduced from its current value, so each pass over the same window narrows
        // the list again.
        combo->resize(combo->width() - ScaleValue(4), combo->height());
    }
}

} // namespace

bool EsVentanaHijaMDI(const QWidget* form)
{
    if (!form)
        return false;
    // A form already inside a sub-window counts whatever its FormStyle; the style serves for one
    // not yet placed there.
    if (qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return true;
    const auto* f = qobject_cast<const TForm*>(form);
    return f && f->FormStyle() == fsMDIChild;
}

// One record for the whole program, created on the first call. It is returned by reference, so
// whatever a caller writes is what the sizing routines here read next.
TEntornoVentanas& EntornoVentanas()
{
    static TEntornoVentanas entorno;
    return entorno;
}

bool EstiloDisponible(const TConfiguracionInicio& cfg)
{
    return cfg.ModalidadesAspecto.contains(QLatin1String("Coat"));
}

int ScaleValue(int Value, const QString& Mode, const TConfiguracionInicio& cfg)
{
    // "AppliedDPI" goes the other way, from screen pixels back to 96 PPI, and does not need
    // styles: 120 at 120 PPI gives 96. On a 96 PPI screen the mode has no effect and the interface
    // rule below applies.
    if (Mode.contains(QLatin1String("AppliedDPI")) && cfg.PPIPantalla != 96)
        return MulDiv(Value, 96, cfg.PPIPantalla);
    if (EstiloDisponible(cfg) && cfg.PPIInterfaz != cfg.PPIBase)
        return MulDiv(Value, cfg.PPIInterfaz, cfg.PPIBase);
    return Value;
}

// Undoes ScaleValue up to rounding. From 96 to 120 PPI, 10 becomes 13 and returns as 10; from 96
// to 72, 2 becomes 2 (1.5 rounded) and returns as 3.
int UnscaleValue(int Value, const TConfiguracionInicio& cfg)
{
    if (EstiloDisponible(cfg) && cfg.PPIInterfaz != cfg.PPIBase)
        return MulDiv(Value, cfg.PPIBase, cfg.PPIInterfaz);
    return Value;
}

QFont FuenteInterfaz()
{
    QFont fuente = QApplication::font();
    const QString nombre = TemaAplicacion().NombreFuenteInterfaz;
    // An empty family is the signal for "no interface font", which callers must test before using
    // the result. Otherwise the size and style are those of the application font.
    if (nombre.isEmpty())
        return QFont(QString());
    fuente.setFamily(nombre);
    return fuente;
}

void EscalaFormulario(QWidget* AForm, int DPI, bool UseFontScale)
{
    Q_UNUSED(DPI);
    Q_UNUSED(UseFontScale);
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    // A form holding a component named "QuickReport" keeps its design size and fonts entirely.
    if (!AForm || !EstiloDisponible(cfg) || PoseeComponente(AForm, QStringLiteral("QuickReport")))
        return;
    const QFont interfaz = FuenteInterfaz();
    const QList<TDBGrid*> grids = AForm->findChildren<TDBGrid*>();
    if (!interfaz.family().isEmpty()) {
        for (TDBGrid* grid : grids) {
            QFont titulos = FuenteTitulos(grid);
            // The size is not scaled at this point because the block below multiplies the fonts;
            // asking for it here would apply the factor twice.
            if (AdaptarFuente(titulos, interfaz, false))
                AsignarFuenteTitulos(grid, titulos);
            QFont fuente = grid->font();
            if (AdaptarFuente(fuente, interfaz, false))
                grid->setFont(fuente);
        }
    }
    if (cfg.PPIInterfaz != cfg.PPIBase && cfg.PPIBase > 0) {
        // With 120 over 96 the factor is 1.25: a 400 x 300 form becomes 500 x 375 and 9 points
        // become 11.25.
        const double escala = double(cfg.PPIInterfaz) / cfg.PPIBase;
        EscalarFuente(AForm, escala);
        AForm->resize(int(std::lround(AForm->width() * escala)),
                      int(std::lround(AForm->height() * escala)));
        for (QWidget* w : Descendientes(AForm)) {
            // Widgets without a font of their own inherit the scaled one from their parent, so
            // scaling them too would enlarge them twice.
            if (w->testAttribute(Qt::WA_SetFont))
                EscalarFuente(w, escala);
            // Controls a layout arranges follow the window; placed ones are scaled.
            QWidget* padre = w->parentWidget();
            if (w->isWindow() || (padre && padre->layout() && padre->layout()->indexOf(w) >= 0))
                continue;
            EscalarGeometria(w, escala);
        }
    }
    for (TDBGrid* grid : grids) {
        // This comes after the scaling so that the titles end at the grid's final size; their
        // family and style are kept.
        QFont titulos = FuenteTitulos(grid);
        titulos.setPointSizeF(grid->font().pointSizeF());
        AsignarFuenteTitulos(grid, titulos);
    }
}

void AsignarIconosBotones(QWidget* Sender)
{
    if (!Sender || TemaAplicacion().ThemeIcons.isNull())
        return;
    for (QAbstractButton* boton : Sender->findChildren<QAbstractButton*>()) {
        // Check boxes, radio buttons and ordinary push buttons are also QAbstractButton, and are
        // passed over here.
        if (qobject_cast<TBitBtn*>(boton) || qobject_cast<TSpeedButton*>(boton))
            IconoBoton(boton);
    }
}

void AsignarIconosMenu(QWidget* VentanaPrincipal)
{
    if (!VentanaPrincipal || TemaAplicacion().ThemeIcons.isNull())
        return;
    // Only the "Aplicaciones1" item and what hangs from it get icons, not the rest of the main
    // menu.
    if (auto* aplicaciones =
            VentanaPrincipal->findChild<TMenuItem*>(QStringLiteral("Aplicaciones1")))
        IconoMenu(aplicaciones);
}

void ConfigurarAspecto(QWidget* Sender)
{
    if (!Sender)
        return;
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    const bool estilo = EstiloDisponible(cfg);
    const bool principal = Sender == EntornoVentanas().VentanaPrincipal;
    if (principal)
        ConfigurarVentanaPrincipal(Sender, cfg);
    ConfigurarRejillas(Sender);
    ConfigurarFuentes(Sender);
    // This must precede the steps that paint backgrounds: they set palettes on grid headers and
    // read-only controls, which would then pass for widgets with design colours and have their
    // text recoloured.
    if (estilo && !FuenteInterfaz().family().isEmpty())
        ConfigurarColoresFuente(Sender);
    ConfigurarColorVentana(Sender);
    ConfigurarBarrasEstado(Sender);
    // Window colour, fonts, grid lines and status bars are applied under any configuration; what
    // follows needs styles to be available.
    if (!estilo)
        return;
    ConfigurarSoloLectura(Sender);
    AsignarIconosBotones(Sender);
    if (principal)
        AsignarIconosMenu(Sender);
    EstrecharListasBusqueda(Sender);
}

void SetFormDimensionStd(QWidget* Form, const QString& Opciones)
{
    if (!Form)
        return;
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    QWidget* marco = MarcoDe(Form);
    // The options are searched as substrings and the first match in this order decides, so
    // "FitHeight" also enters by "Fit". "Design" keeps the current size, less 20 of height when
    // the form has a menu.
    if (Opciones.contains(QLatin1String("Design"))) {
        if (TieneMenuPrincipal(Form))
            marco->resize(marco->width(), marco->height() - 20);
    } else if (Opciones.contains(QLatin1String("RightSide"))) {
        // Earlier size limits are lifted first, or setGeometry would be held within them. The
        // quarter is rounded down and the origin is computed from it, so the window still touches
        // the right edge: 1282 wide gives 320 starting at 962.
        marco->setMinimumSize(0, 0);
        marco->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QSize cliente = AreaCliente();
        const int cuarto = cliente.width() / 4;
        marco->setGeometry(cliente.width() - cuarto, 0, cuarto, cliente.height());
    } else if (Opciones.contains(QLatin1String("Fit"))) {
        DimensionAjustada(Form, marco, Opciones, cfg);
    } else {
        DimensionPorDefecto(marco, Opciones, cfg);
    }
    // Fixing the size comes last because it freezes whatever the branch above has just set, and it
    // combines with any of them.
    if (Opciones.contains(QLatin1String("NoSizeable")))
        marco->setFixedSize(marco->size());
}
