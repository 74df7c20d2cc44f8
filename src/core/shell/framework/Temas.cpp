#include "core/shell/framework/Temas.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/ui/Controles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{

constexpr int kCelda = 16;

QString CarpetaEstilos(const TConfiguracionInicio& cfg)
{
    return cfg.CarpetaPrograma + QStringLiteral("Styles/");
}

// The lines of a section: those after its header up to the next line holding "[".
QStringList LineasSeccion(const QStringList& lineas, const QString& seccion)
{
    const QString cabecera = QLatin1Char('[') + seccion + QLatin1Char(']');
    QStringList resultado;
    bool dentro = false;
    for (const QString& linea : lineas) {
        if (dentro && linea.contains(QLatin1Char('[')))
            break;
        if (dentro && !linea.trimmed().isEmpty())
            resultado << linea.trimmed();
        if (!dentro && linea.trimmed().compare(cabecera, Qt::CaseInsensitive) == 0)
            dentro = true;
    }
    return resultado;
}

QString Valor(const QString& nombre, const QStringList& lineas)
{
    return ValorClave(nombre, lineas.join(kCRLF));
}

QString TextoDeColor(const QColor& c)
{
    return QStringLiteral("$00%1%2%3")
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The system colours: their names and the palette role that holds each in the look.
struct TColorSistemaRol {
    const char* nombre;
    int indice;
    QPalette::ColorRole rol;
};
const TColorSistemaRol kColoresSistema[] = {
    {"clScrollBar", 0, QPalette::Midlight},
    {"clBackground", 1, QPalette::Window},
    {"clActiveCaption", 2, QPalette::Highlight},
    {"clMenu", 4, QPalette::Window},
    {"clWindow", 5, QPalette::Base},
    {"clWindowFrame", 6, QPalette::Shadow},
    {"clMenuText", 7, QPalette::WindowText},
    {"clWindowText", 8, QPalette::Text},
    {"clCaptionText", 9, QPalette::HighlightedText},
    {"clAppWorkSpace", 12, QPalette::Dark},
    {"clHighlight", 13, QPalette::Highlight},
    {"clHighlightText", 14, QPalette::HighlightedText},
    {"clBtnFace", 15, QPalette::Button},
    {"clBtnShadow", 16, QPalette::Mid},
    {"clGrayText", 17, QPalette::PlaceholderText},
    {"clBtnText", 18, QPalette::ButtonText},
    {"clBtnHighlight", 20, QPalette::Light},
    {"cl3DDkShadow", 21, QPalette::Shadow},
    {"cl3DLight", 22, QPalette::Midlight},
    {"clInfoText", 23, QPalette::ToolTipText},
    {"clInfoBk", 24, QPalette::ToolTipBase},
};

const TColorSistemaRol* RolDeIndice(int indice)
{
    for (const auto& c : kColoresSistema) {
        if (c.indice == indice)
            return &c;
    }
    return nullptr;
}

// The colours with a standard name, which the theme's colour set maps to its own shades.
struct TColorEstandar {
    const char* nombre;
    TColor valor;
};
const TColorEstandar kColoresEstandar[] = {
    {"clMaroon", 0x000080},     {"clRed", 0x0000FF},     {"clGreen", 0x008000},
    {"clOlive", 0x008080},      {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},
    {"clDkGray", 0x808080},     {"clLtGray", 0xC0C0C0},  {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},    {"clMedGray", 0xA4A0A0},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
};

// The default look: a light blue-grey desk with white edit boxes.
struct TColorDefecto {
    const char* nombre;
    QColor color;
};
const TColorDefecto kPaletaDefecto[] = {
    {"clBtnFace", QColor(240, 243, 247)},      {"clWindow", QColor(255, 255, 255)},
    {"clWindowText", QColor(33, 37, 41)},      {"clBtnText", QColor(33, 37, 41)},
    {"clHighlight", QColor(38, 110, 184)},     {"clHighlightText", QColor(255, 255, 255)},
    {"clInfoBk", QColor(255, 250, 228)},       {"clInfoText", QColor(33, 37, 41)},
    {"clScrollBar", QColor(226, 231, 238)},    {"clBtnShadow", QColor(160, 170, 184)},
    {"clAppWorkSpace", QColor(214, 220, 228)}, {"clGrayText", QColor(140, 146, 154)},
    {"clBtnHighlight", QColor(255, 255, 255)}, {"clWindowFrame", QColor(120, 130, 144)},
};
const TColorDefecto kColoresTemaDefecto[] = {
    {"clMaroon", QColor(128, 24, 24)},    {"clRed", QColor(200, 45, 45)},
    {"clGreen", QColor(30, 125, 60)},     {"clOlive", QColor(128, 120, 20)},
    {"clLime", QColor(70, 180, 80)},      {"clYellow", QColor(250, 220, 90)},
    {"clNavy", QColor(24, 48, 112)},      {"clPurple", QColor(115, 45, 130)},
    {"clTeal", QColor(20, 120, 125)},     {"clDkGray", QColor(110, 114, 120)},
    {"clLtGray", QColor(200, 204, 210)},  {"clBlue", QColor(38, 100, 200)},
    {"clFuchsia", QColor(195, 55, 170)},  {"clAqua", QColor(120, 205, 225)},
    {"clMedGray", QColor(160, 162, 166)}, {"clMoneyGreen", QColor(192, 220, 192)},
    {"clSkyBlue", QColor(166, 202, 240)}, {"clCream", QColor(255, 251, 240)},
};

// The icons of the default look, drawn from Qt's own standard pixmaps.
struct TIconoDefecto {
    const char* nombre;
    QStyle::StandardPixmap pixmap;
};
const TIconoDefecto kIconosDefecto[] = {
    {"pbAceptar", QStyle::SP_DialogOkButton},
    {"pbCancelar", QStyle::SP_DialogCancelButton},
    {"pbGrabar", QStyle::SP_DialogSaveButton},
    {"pbSalir", QStyle::SP_DialogCloseButton},
    {"pbCerrar", QStyle::SP_DialogCloseButton},
    {"pbBuscar", QStyle::SP_FileDialogContentsView},
    {"pbAgregar", QStyle::SP_FileDialogNewFolder},
    {"pbEliminar", QStyle::SP_TrashIcon},
    {"pbRefrescar", QStyle::SP_BrowserReload},
    {"pbAyuda", QStyle::SP_DialogHelpButton},
    {"pbPrimero", QStyle::SP_MediaSkipBackward},
    {"pbAnterior", QStyle::SP_ArrowLeft},
    {"pbSiguiente", QStyle::SP_ArrowRight},
    {"pbUltimo", QStyle::SP_MediaSkipForward},
    {"pbSeleccionado", QStyle::SP_ArrowRight},
    {"pbInformacion", QStyle::SP_MessageBoxInformation},
    {"pbDocumentacionElectronica", QStyle::SP_FileIcon},
    {"pbDocumentacionElectronicaON", QStyle::SP_FileLinkIcon},
    {"pbContextMenuPanelControl", QStyle::SP_ArrowDown},
    {"pbAbrir", QStyle::SP_DialogOpenButton},
};
struct TIconoCirculo {
    const char* nombre;
    QColor color;
};
const TIconoCirculo kCirculosDefecto[] = {
    {"pbSemaforo", QColor(40, 160, 70)},     {"pbSemaforoVERDE", QColor(40, 160, 70)},
    {"pbSemaforoROJO", QColor(205, 50, 45)}, {"pbSemaforoAMBAR", QColor(235, 165, 30)},
    {"pbLedVerde", QColor(60, 200, 90)},     {"pbLedAmbar", QColor(245, 180, 40)},
    {"pbLedRojo", QColor(225, 60, 55)},
};

QPixmap Circulo(const QColor& color)
{
    QPixmap p(kCelda, kCelda);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(color.darker(150));
    pintor.setBrush(color);
    pintor.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return p;
}

// The icons of the default look that no standard pixmap gives, drawn on a cell: the side
// menu's favourites setting (a star) and its expand and collapse of every group (a box with
// "+" and with "-", as a tree draws a branch).
QPixmap Estrella()
{
    QPixmap p(kCelda, kCelda);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    QPolygonF puntas;
    for (int i = 0; i < 10; ++i) {
        const double radio = i % 2 ? 3.0 : 7.0;
        const double angulo = M_PI / 2 + i * M_PI / 5;
        puntas << QPointF(8 + radio * std::cos(angulo), 8.5 - radio * std::sin(angulo));
    }
    pintor.setPen(QColor(170, 120, 10));
    pintor.setBrush(QColor(245, 195, 40));
    pintor.drawPolygon(puntas);
    return p;
}

QPixmap CajaRama(bool Mas)
{
    QPixmap p(kCelda, kCelda);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setPen(QColor(90, 96, 104));
    pintor.setBrush(Qt::white);
    pintor.drawRect(2, 2, 11, 11);
    pintor.setPen(QPen(QColor(30, 60, 120), 2));
    pintor.drawLine(5, 8, 11, 8);
    if (Mas)
        pintor.drawLine(8, 5, 8, 11);
    return p;
}

struct TIconoDibujado {
    const char* nombre;
    QPixmap (*dibujo)();
};
const TIconoDibujado kIconosDibujados[] = {
    {"pbConfigurar", Estrella},
    {"pbExpandir", [] { return CajaRama(true); }},
    {"pbCompactar", [] { return CajaRama(false); }},
};

// Every icon of the default look in the sheet's order: the standard ones, the drawn ones, the
// coloured circles.
QList<QPair<QString, QPixmap>> IconosDefecto()
{
    QList<QPair<QString, QPixmap>> iconos;
    for (const auto& i : kIconosDefecto)
        iconos.append({QLatin1String(i.nombre), QApplication::style()->standardIcon(i.pixmap).pixmap(kCelda, kCelda)});
    for (const auto& i : kIconosDibujados)
        iconos.append({QLatin1String(i.nombre), i.dibujo()});
    for (const auto& c : kCirculosDefecto)
        iconos.append({QLatin1String(c.nombre), Circulo(c.color)});
    return iconos;
}

QPixmap Atenuado(const QPixmap& p)
{
    QImage imagen = p.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            const QRgb c = imagen.pixel(x, y);
            const int gris = (qGray(c) + 2 * 200) / 3;
            imagen.setPixel(x, y, qRgba(gris, gris, gris, qAlpha(c)));
        }
    }
    return QPixmap::fromImage(imagen);
}

// The part of a picture not of its bottom-left pixel's colour: the rule of the program's
// transparent bitmaps.
QPixmap ConTransparencia(const QPixmap& p)
{
    if (p.isNull())
        return p;
    QImage imagen = p.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb fondo = imagen.pixel(0, imagen.height() - 1);
    if (qAlpha(fondo) == 0)
        return p;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            if (imagen.pixel(x, y) == fondo)
                imagen.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return QPixmap::fromImage(imagen);
}

QString LeerTexto(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QPalette PaletaBase(bool plana)
{
    if (plana || !qApp)
        return qApp ? QApplication::style()->standardPalette() : QPalette();
    QPalette p = QApplication::style()->standardPalette();
    for (const auto& c : kPaletaDefecto) {
        const TColorSistemaRol* rol = nullptr;
        for (const auto& s : kColoresSistema) {
            if (QLatin1String(s.nombre) == QLatin1String(c.nombre))
                rol = &s;
        }
        if (rol)
            p.setColor(rol->rol, c.color);
    }
    return p;
}

// A colour-set entry that names a system colour sets its role in the look's palette; button
// face is also the background of windows, and window text the text of labels.
void AplicarColorSistema(QPalette& p, const TColorSistemaRol& rol, const QColor& color)
{
    p.setColor(QPalette::Active, rol.rol, color);
    p.setColor(QPalette::Inactive, rol.rol, color);
    if (rol.indice == 15)
        p.setColor(QPalette::Window, color);
    if (rol.indice == 8)
        p.setColor(QPalette::WindowText, color);
    if (rol.indice == 17)
        p.setColor(QPalette::Disabled, QPalette::Text, color);
}

const char* kHojaEstiloDefecto = R"(
QPushButton, QToolButton {
    border: 1px solid #a0aab8; border-radius: 3px; padding: 3px 10px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e2e7ee);
}
QToolButton { padding: 3px 4px; }
QPushButton:hover, QToolButton:hover { border-color: #266eb8; background: #eef4fb; }
QPushButton:pressed, QToolButton:pressed { background: #d3deeb; }
QPushButton:disabled, QToolButton:disabled { color: #9aa0a8; border-color: #c8cfd8; }
QPushButton:default { border-color: #266eb8; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QDateEdit, QDateTimeEdit, QSpinBox,
QDoubleSpinBox, QListView, QTreeView, QTableView {
    border: 1px solid #b4bdc9; border-radius: 2px;
}
QLineEdit, QComboBox, QDateEdit, QDateTimeEdit, QSpinBox, QDoubleSpinBox { padding: 2px 4px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QDateEdit:focus {
    border-color: #266eb8;
}
QTableView { gridline-color: #dde2e9; selection-background-color: #266eb8; }
QHeaderView::section {
    background: #e2e7ee; color: #212529; padding: 3px 5px; border: none;
    border-right: 1px solid #c8cfd8; border-bottom: 1px solid #c8cfd8;
}
QTabWidget::pane { border: 1px solid #b4bdc9; top: -1px; }
QTabBar::tab {
    background: #e2e7ee; border: 1px solid #b4bdc9; border-bottom: none;
    padding: 4px 14px; margin-right: 2px; border-top-left-radius: 3px;
    border-top-right-radius: 3px;
}
QTabBar::tab:selected { background: #f0f3f7; }
QGroupBox { border: 1px solid #c8cfd8; border-radius: 3px; margin-top: 8px; padding-top: 4px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #266eb8; }
QStatusBar { border-top: 1px solid #c8cfd8; }
QStatusBar::item { border: none; border-right: 1px solid #c8cfd8; }
QToolTip { border: 1px solid #a0aab8; padding: 2px; }
)";

// ---- main-window background and theme information image ----

void PonerImagen(QLabel* etiqueta, const QPixmap& imagen)
{
    if (auto* imagenControl = qobject_cast<TImage*>(etiqueta))
        imagenControl->SetPicture(imagen);
    else
        etiqueta->setPixmap(imagen);
}

// The theme background, the default one, or a one-pixel-high picture: never an empty one, so
// the main window knows the background has been settled.
void CargarFondo(QLabel* imagen, const TConfiguracionInicio& cfg)
{
    const QString carpeta = CarpetaEstilos(cfg);
    const QString defecto = carpeta + QStringLiteral("DefaultBackground.jpg");
    const QString propio = EstiloDisponible(cfg)
                               ? carpeta + cfg.AspectoAplicacion + QStringLiteral("Background.jpg")
                               : defecto;
    QPixmap fondo;
    if (!fondo.load(propio) && !fondo.load(defecto)) {
        fondo = QPixmap(std::max(1, imagen->width()), 1);
        fondo.fill(Qt::transparent);
    }
    PonerImagen(imagen, fondo);
}

// Keeps the information image at its distance from the right edge of the widget it lies on and
// turns its clicks into OnImagenXOQClick.
class TAnclaInfoTema : public QObject
{
public:
    TAnclaInfoTema(QLabel* imagen, QWidget* fondo, int margenDerecho)
        : QObject(imagen)
        , m_imagen(imagen)
        , m_margenDerecho(margenDerecho)
    {
        imagen->installEventFilter(this);
        fondo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_imagen && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            OnImagenXOQClick(m_imagen);
            return true;
        }
        if (watched != m_imagen && event->type() == QEvent::Resize) {
            auto* ventana = static_cast<QWidget*>(watched);
            m_imagen->move(ventana->width() - m_imagen->width() - m_margenDerecho, m_imagen->y());
        }
        return false;
    }

private:
    QLabel* m_imagen;
    int m_margenDerecho;
};

void PrepararInfoTema(QWidget* ventana, QLabel* imagen, const TConfiguracionInicio& cfg)
{
    constexpr int kMargen = 24;
    imagen->setObjectName(QStringLiteral("InfoTheme"));
    const int lado = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    PonerImagen(imagen,
                QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(lado));
    imagen->adjustSize();
    const bool tabulado = cfg.ModalidadInterfazOperativa == QLatin1String("Tabulada") ||
                          cfg.ModalidadInterfazOperativa == QLatin1String("Auto");
    const int arriba = kMargen + (tabulado ? ScaleValue(22, {}, cfg) : 0);
    // On a main window with windows inside, the image belongs to the background the windows
    // open over: above them it would hide their buttons (a maximised window's top right).
    QWidget* fondo = ventana;
    if (auto* area = ventana->findChild<QMdiArea*>()) {
        fondo = area->viewport();
        imagen->setParent(fondo);
    }
    imagen->move(fondo->width() - imagen->width() - kMargen, arriba);
    imagen->setCursor(Qt::PointingHandCursor);
    const TTemaAplicacion& tema = TemaAplicacion();
    imagen->setToolTip(tema.TextoAyudaTema());
    imagen->setVisible(!tema.ThemeHintText.split(QChar(0x00B7), Qt::SkipEmptyParts).isEmpty());
    if (fondo == ventana)
        imagen->raise();
    else
        imagen->lower(); // under every window, present and to come
    new TAnclaInfoTema(imagen, fondo, kMargen);
}

} // namespace

QColor QColorDeTColor(TColor color, const QPalette& paleta)
{
    if (EsColorSistema(color)) {
        if (const TColorSistemaRol* rol = RolDeIndice(color & 0xFF))
            return paleta.color(rol->rol);
        color = ColorToRGB(color);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor TColorDeQColor(const QColor& color)
{
    return TColor(color.blue()) << 16 | TColor(color.green()) << 8 | TColor(color.red());
}

TColor OscurecerColor(TColor Color, double Grado)
{
    const TColor rgb = ColorToRGB(Color);
    const double factor = 1.0 - Grado / 100.0;
    auto canal = [factor](int valor) {
        const double r = std::nearbyint(valor * factor); // the default mode: halves to even
        return TColor(std::clamp(r, 0.0, 255.0));
    };
    return canal((rgb >> 16) & 0xFF) << 16 | canal((rgb >> 8) & 0xFF) << 8 | canal(rgb & 0xFF);
}

// ---------------------------------------------------------------------------------------------

TTemaAplicacion& TemaAplicacion()
{
    static TTemaAplicacion tema;
    return tema;
}

QColor ColorLegible(TColor Color)
{
    return QColorDeTColor(TemaAplicacion().GetBetterColor(Color), TemaAplicacion().Paleta);
}

QStringList TextoConfiguracionTemaDefecto()
{
    QStringList l;
    l << QStringLiteral("[THEME_Default]") << QStringLiteral("IconSet=DefaultIconSet")
      << QStringLiteral("SectionColorSet=THEME_DEFAULTCOLORSET")
      << QStringLiteral("ThemeFeatures=PrettyGrid,")
      << QStringLiteral("ThemeHintText=Tema=Tarvelo·Descripción=Aspecto estándar del programa");
    l << QStringLiteral("[THEME_DEFAULTCOLORSET]");
    for (const auto& c : kColoresTemaDefecto)
        l << QLatin1String(c.nombre) + QLatin1Char('=') + TextoDeColor(c.color);
    for (const auto& c : kPaletaDefecto)
        l << QLatin1String(c.nombre) + QLatin1Char('=') + TextoDeColor(c.color);
    // Normal icons on the first row, their disabled variants ("G") on the second.
    l << QStringLiteral("[BUTTON_ICONS]");
    int columna = 0;
    for (const auto& [nombre, icono] : IconosDefecto()) {
        l << QStringLiteral("%1=%2,0").arg(nombre).arg(columna * kCelda);
        l << QStringLiteral("%1G=%2,%3").arg(nombre).arg(columna * kCelda).arg(kCelda);
        ++columna;
    }
    l << QStringLiteral("[MENUBUTTONS]");
    return l;
}

QPixmap HojaIconosDefecto()
{
    const QList<QPair<QString, QPixmap>> iconos = IconosDefecto();
    QPixmap hoja(int(iconos.size()) * kCelda, 2 * kCelda);
    hoja.fill(Qt::transparent);
    QPainter pintor(&hoja);
    int columna = 0;
    for (const auto& icono : iconos) {
        pintor.drawPixmap(columna * kCelda, 0, icono.second);
        pintor.drawPixmap(columna * kCelda, kCelda, Atenuado(icono.second));
        ++columna;
    }
    return hoja;
}

void TTemaAplicacion::CargarBitmapsEstandar()
{
    BMPSeleccionado = QApplication::style()->standardIcon(QStyle::SP_ArrowRight).pixmap(kCelda);
    BMPDocElectronicaON =
        QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon).pixmap(kCelda);
    BMPDocElectronicaOFF = QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(kCelda);
    BMPSemaforo = BMPSemaforoZNEVERDE = Circulo(QColor(40, 160, 70));
    BMPSemaforoZNEROJO = Circulo(QColor(205, 50, 45));
    BMPSemaforoZNEAMBAR = Circulo(QColor(235, 165, 30));
    BMPLedVerdeON = Circulo(QColor(60, 200, 90));
    BMPLedAmbarON = Circulo(QColor(245, 180, 40));
    BMPLedRojoON = Circulo(QColor(225, 60, 55));
    BMPContextMenuPanelControl =
        QApplication::style()->standardIcon(QStyle::SP_ArrowDown).pixmap(kCelda);
    BMPInformacion =
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kCelda);
}

void TTemaAplicacion::CargarConfiguracionTema(const TConfiguracionInicio& cfg)
{
    EstiloActivo = cfg.ModalidadesAspecto.contains(QLatin1String("Coat"));
    NombreEstilo = cfg.AspectoAplicacion;
    TemaPlano = NombreEstilo == QLatin1String("Windows") ||
                NombreEstilo == QLatin1String("Basic") ||
                cfg.AnularModalidadCoat == QLatin1String("SI");
    ThemeFeatures.clear();
    ThemeHintText.clear();
    ThemeColorSet.clear();
    ThemeIconsList.clear();
    ThemeMenuIconsList.clear();
    ThemeIcons = QPixmap();
    NombreFuenteInterfaz.clear();
    HojaEstilo.clear();
    if (!EstiloActivo) {
        AsentarPaleta();
        return;
    }
    const QString carpeta = CarpetaEstilos(cfg);
    const QString descripcion = LeerTexto(carpeta + QStringLiteral("ThemesConfig.ini"));
    // Without a description file the look is the built-in default one, with its own icons.
    const bool propia = !descripcion.isEmpty();
    const QStringList lineas = propia
                                   ? descripcion.split(QRegularExpression(QStringLiteral("\r?\n")))
                                   : TextoConfiguracionTemaDefecto();
    CargarDesdeTexto(NombreEstilo, lineas, QPixmap());
    QPixmap hoja;
    if (propia)
        hoja.load(carpeta + m_iconSet + QStringLiteral(".png"));
    else
        hoja = HojaIconosDefecto();
    CargarDesdeTexto(NombreEstilo, lineas, hoja);
    const QString archivoHoja = carpeta + NombreEstilo + QStringLiteral(".qss");
    if (QFileInfo::exists(archivoHoja))
        HojaEstilo = LeerTexto(archivoHoja);
    else if (!TemaPlano)
        HojaEstilo = QString::fromUtf8(kHojaEstiloDefecto);
}

void TTemaAplicacion::CargarDesdeTexto(const QString& nombreEstilo, const QStringList& lineas,
                                       const QPixmap& hojaIconos)
{
    NombreEstilo = nombreEstilo;
    const QStringList porDefecto = LineasSeccion(lineas, QStringLiteral("THEME_Default"));
    QStringList tomadas = LineasSeccion(lineas, QStringLiteral("THEME_") + nombreEstilo);
    m_iconSet = Valor(QStringLiteral("IconSet"), tomadas);
    if (m_iconSet.isEmpty()) {
        tomadas = porDefecto;
        m_iconSet = Valor(QStringLiteral("IconSet"), tomadas);
        if (m_iconSet.isEmpty())
            m_iconSet = QStringLiteral("DefaultIconSet");
    }
    m_sectionColorSet = Valor(QStringLiteral("SectionColorSet"), tomadas);
    if (m_sectionColorSet.isEmpty()) {
        tomadas = porDefecto;
        m_sectionColorSet = Valor(QStringLiteral("SectionColorSet"), tomadas);
        if (m_sectionColorSet.isEmpty())
            m_sectionColorSet = QStringLiteral("THEME_DEFAULTCOLORSET");
    }
    ThemeFeatures = Valor(QStringLiteral("ThemeFeatures"), tomadas);
    ThemeHintText = Valor(QStringLiteral("ThemeHintText"), tomadas);
    ThemeColorSet = LineasSeccion(lineas, m_sectionColorSet);
    ThemeIconsList.clear();
    for (const QString& linea : LineasSeccion(lineas, QStringLiteral("BUTTON_ICONS"))) {
        if (!linea.section(QLatin1Char('='), 1).trimmed().isEmpty())
            ThemeIconsList << linea;
    }
    ThemeMenuIconsList.clear();
    for (QString linea : LineasSeccion(lineas, QStringLiteral("MENUBUTTONS"))) {
        if (linea.endsWith(QLatin1Char(',')))
            linea.chop(1);
        const QString boton = linea.section(QLatin1Char('='), 0, 0);
        for (const QString& item : linea.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
            ThemeMenuIconsList << item.trimmed() + QLatin1Char('=') + boton;
    }
    const int fuente = ThemeFeatures.indexOf(QLatin1String("FontName="));
    NombreFuenteInterfaz =
        fuente < 0 ? QString() : ThemeFeatures.mid(fuente + 9).section(QLatin1Char(','), 0, 0);
    AsentarPaleta();
    ThemeIcons = QPixmap();
    if (!hojaIconos.isNull()) {
        // The sheet on the look's button face, as the icons are drawn on buttons.
        ThemeIcons = QPixmap(hojaIconos.size());
        ThemeIcons.fill(QColorDeTColor(GetStyleSystemColor(clBtnFace), Paleta));
        QPainter pintor(&ThemeIcons);
        pintor.drawPixmap(0, 0, hojaIconos);
    }
    CargarBitmapsTema();
}

void TTemaAplicacion::AsentarPaleta()
{
    Paleta = PaletaBase(TemaPlano || !EstiloActivo);
    if (TemaPlano || !EstiloActivo)
        return;
    for (const QString& linea : ThemeColorSet) {
        const QString nombre = linea.section(QLatin1Char('='), 0, 0).trimmed();
        for (const auto& rol : kColoresSistema) {
            if (nombre.compare(QLatin1String(rol.nombre), Qt::CaseInsensitive) != 0)
                continue;
            try {
                const auto valor = ColorDeTexto(linea.section(QLatin1Char('='), 1).trimmed());
                AplicarColorSistema(Paleta, rol, QColorDeTColor(TColor(valor)));
            } catch (const std::invalid_argument&) {
                // A colour the theme writes badly leaves the look's own.
            }
        }
    }
}

void TTemaAplicacion::CargarBitmapsTema()
{
    const std::pair<QPixmap*, const char*> tabla[] = {
        {&BMPSeleccionado, "pbSeleccionado"},
        {&BMPDocElectronicaON, "pbDocumentacionElectronicaON"},
        {&BMPDocElectronicaOFF, "pbDocumentacionElectronica"},
        {&BMPSemaforo, "pbSemaforo"},
        {&BMPSemaforoZNEVERDE, "pbSemaforoVERDE"},
        {&BMPSemaforoZNEROJO, "pbSemaforoROJO"},
        {&BMPSemaforoZNEAMBAR, "pbSemaforoAMBAR"},
        {&BMPLedVerdeON, "pbLedVerde"},
        {&BMPLedAmbarON, "pbLedAmbar"},
        {&BMPLedRojoON, "pbLedRojo"},
        {&BMPContextMenuPanelControl, "pbContextMenuPanelControl"},
        {&BMPInformacion, "pbInformacion"},
    };
    for (const auto& [bitmap, nombre] : tabla)
        AsignarIcono(QLatin1String(nombre), *bitmap);
}

bool TTemaAplicacion::AsignarIcono(const QString& NombreBoton, QPixmap& BitMap,
                                   const QString& Opciones) const
{
    Q_UNUSED(Opciones);
    const QString posicion = Valor(NombreBoton, ThemeIconsList);
    bool okX = false;
    bool okY = false;
    int x = posicion.section(QLatin1Char(','), 0, 0).trimmed().toInt(&okX);
    int y = posicion.section(QLatin1Char(','), 1, 1).trimmed().toInt(&okY);
    if (!okX)
        x = -1;
    if (!okY)
        y = -1;
    if ((x == -1 && y == -1) || ThemeIcons.isNull())
        return false;
    BitMap = ThemeIcons.copy(x, y, kCelda, kCelda);
    return true;
}

bool TTemaAplicacion::TieneIcono(const QString& NombreBoton) const
{
    return !Valor(NombreBoton, ThemeIconsList).isEmpty();
}

QPixmap IconoPropio(const QString& NombreBoton)
{
    for (const auto& [nombre, icono] : IconosDefecto())
        if (nombre == NombreBoton)
            return icono;
    return {};
}

QPixmap TTemaAplicacion::IconoTema(const QString& NombreBoton) const
{
    QPixmap icono;
    if (!AsignarIcono(NombreBoton, icono))
        return {};
    return ConTransparencia(icono);
}

TColor TTemaAplicacion::GetStyleSystemColor(TColor Color) const
{
    if (Color == clWindowText && TemaPlano)
        return 0;
    if (!EstiloActivo || !EsColorSistema(Color))
        return Color;
    return TColorDeQColor(QColorDeTColor(Color, Paleta));
}

TColor TTemaAplicacion::GetBetterColor(TColor Color) const
{
    if (Color == clWindowText && TemaPlano)
        return 0;
    if (!EstiloActivo)
        return Color;
    if (Color == 0xFFFFFF)
        return GetStyleSystemColor(clWindow);
    if (Color == 0)
        return GetStyleSystemColor(clWindowText);
    for (const auto& c : kColoresEstandar) {
        if (c.valor != Color)
            continue;
        const QString texto = Valor(QLatin1String(c.nombre), ThemeColorSet);
        if (texto.isEmpty())
            return 0;
        try {
            return TColor(ColorDeTexto(texto));
        } catch (const std::invalid_argument&) {
            return 0;
        }
    }
    return Color;
}

TColor TTemaAplicacion::GetStyleColor(const QWidget* Control) const
{
    if (!Control)
        return 0;
    if (!EstiloActivo) {
        const QVariant color = Control->property("Color");
        if (color.isValid())
            return color.toInt();
        return TColorDeQColor(Control->palette().color(Control->backgroundRole()));
    }
    if (Control->inherits("QTreeView") && !Control->inherits("QTableView") &&
        !Control->inherits("QListView"))
        return TColorDeQColor(Control->palette().color(QPalette::Base));
    if (Control->inherits("QLineEdit") || Control->inherits("QAbstractSpinBox") ||
        Control->inherits("QComboBox") || Control->inherits("QAbstractItemView") ||
        Control->inherits("QPlainTextEdit") || Control->inherits("QTextEdit"))
        return TColorDeQColor(Paleta.color(QPalette::Base));
    return TColorDeQColor(Paleta.color(QPalette::Window));
}

TColor TTemaAplicacion::GetStyleFontColor(const QString& StyleFont, TColor Defecto) const
{
    if (!EstiloActivo)
        return Defecto;
    if (StyleFont == QLatin1String("sfGridItemNormal"))
        return TColorDeQColor(Paleta.color(QPalette::Text));
    if (StyleFont == QLatin1String("sfTextLabelNormal"))
        return TColorDeQColor(Paleta.color(QPalette::WindowText));
    return Defecto;
}

TColor TTemaAplicacion::ColorSoloLectura() const
{
    return EstiloActivo ? GetStyleSystemColor(clInfoBk) : ColorToRGB(clInfoBk);
}

TColor TTemaAplicacion::ColorCeldasFijas() const
{
    return EstiloActivo ? GetStyleSystemColor(clScrollBar) : ColorToRGB(clBtnFace);
}

void TTemaAplicacion::SetDBGridStyleColor(QAbstractItemView* DBGrid, const QString& Opciones) const
{
    if (!DBGrid)
        return;
    const bool soloLectura = Opciones.contains(QLatin1String("ReadOnly"));
    const TColor fondo = soloLectura ? ColorSoloLectura() : GetStyleSystemColor(clWindow);
    QPalette p = DBGrid->palette();
    p.setColor(QPalette::Base, QColorDeTColor(fondo, Paleta));
    DBGrid->setPalette(p);
    // The grid's own background shows only when the widget paints it itself.
    DBGrid->viewport()->setAutoFillBackground(soloLectura);
    if (!EstiloActivo)
        return;
    const TColor fijas = soloLectura ? ColorCeldasFijas() : GetStyleSystemColor(clBtnFace);
    const QList<QHeaderView*> cabeceras = DBGrid->findChildren<QHeaderView*>();
    for (QHeaderView* cabecera : cabeceras) {
        QPalette pc = cabecera->palette();
        pc.setColor(QPalette::Button, QColorDeTColor(fijas, Paleta));
        pc.setColor(QPalette::Window, QColorDeTColor(fijas, Paleta));
        cabecera->setPalette(pc);
    }
}

QStringList TTemaAplicacion::GetListaEstilos(const TConfiguracionInicio& cfg) const
{
    QStringList nombres;
    const QDir carpeta(CarpetaEstilos(cfg));
    const QFileInfoList archivos =
        carpeta.entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Unsorted);
    for (const QFileInfo& archivo : archivos)
        nombres << archivo.fileName().section(QLatin1Char('.'), 0, 0);
    return nombres;
}

QString TTemaAplicacion::URLTema() const
{
    const int pos = ThemeHintText.indexOf(QLatin1String("URL="));
    if (pos < 0)
        return {};
    return ThemeHintText.mid(pos + 4).section(QChar(0x00B7), 0, 0);
}

QString TTemaAplicacion::TextoAyudaTema() const
{
    QString texto = kCRLF;
    for (const QString& linea : ThemeHintText.split(QChar(0x00B7), Qt::SkipEmptyParts)) {
        if (linea.section(QLatin1Char('='), 0, 0) != QLatin1String("URL"))
            texto += QStringLiteral("  ") + linea + QStringLiteral("  ") + kCRLF;
    }
    return texto;
}

void TTemaAplicacion::AplicarAplicacion(QApplication& aplicacion) const
{
    aplicacion.setPalette(Paleta);
    aplicacion.setStyleSheet(HojaEstilo);
}

void TTemaAplicacion::DrawBitmapInCanvas(QPainter& Canvas, const QPixmap& Bitmap, int OffSet,
                                         const QRect& DestRect)
{
    if (Bitmap.isNull())
        return;
    const int izquierda = OffSet == -1 ? DestRect.left() : OffSet;
    const QRect celda(izquierda, DestRect.top(), kCelda + 4, DestRect.height());
    const int x = celda.left() + (celda.width() - Bitmap.width()) / 2;
    const int y = celda.top() + (celda.height() - Bitmap.height()) / 2;
    // The cell takes the colour already under the icon's corner, so the icon sits on it.
    QColor fondo = Canvas.background().color();
    QPaintDevice* dispositivo = Canvas.device();
    const QPoint punto = Canvas.transform().map(QPoint(x, y));
    if (dispositivo && dispositivo->devType() == QInternal::Image) {
        const QImage* imagen = static_cast<QImage*>(dispositivo);
        if (imagen->valid(punto))
            fondo = imagen->pixelColor(punto);
    } else if (dispositivo && dispositivo->devType() == QInternal::Pixmap) {
        const QImage imagen = static_cast<QPixmap*>(dispositivo)->toImage();
        if (imagen.valid(punto))
            fondo = imagen.pixelColor(punto);
    }
    Canvas.fillRect(celda, fondo);
    Canvas.drawPixmap(x, y, ConTransparencia(Bitmap));
}

// ---------------------------------------------------------------------------------------------

std::function<void(const QString& URL)>& NavegadorPaginaTema()
{
    static std::function<void(const QString&)> navegador = [](const QString& url) {
        QDesktopServices::openUrl(QUrl::fromUserInput(url));
    };
    return navegador;
}

void OnImagenXOQClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    const QString url = TemaAplicacion().URLTema();
    if (!url.isEmpty() && NavegadorPaginaTema())
        NavegadorPaginaTema()(url);
}

void AsignarBackgroundTema(QWidget* AForm, const TConfiguracionInicio& cfg)
{
    if (!AForm || cfg.AspectoAplicacion == QLatin1String("Basic"))
        return;
    if (auto* imagen = AForm->findChild<QLabel*>(QStringLiteral("Image1")))
        CargarFondo(imagen, cfg);
    if (auto* info = AForm->findChild<QLabel*>(QStringLiteral("ImagenXOQ")))
        PrepararInfoTema(AForm, info, cfg);
}
