#include "platform/report/RenderizadorPagina.h"

#include "platform/report/MismoTexto.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace
{

constexpr double kPuntosPorMM = 72.0 / 25.4;
// The baseline of a text lies this part of its size below the top it is given (as in the PDF).
constexpr double kBaseLinea = 0.82;

bool EsMonoespaciada(const QString& nombre)
{
    return nombre.contains(QLatin1String("COURIER"), Qt::CaseInsensitive);
}

QPen Pluma(const TElementoVectorial& e, double pxPorMM, int dpi)
{
    if (e.EstiloLapiz == TPenStyle::psClear)
        return QPen(Qt::NoPen);
    const int ancho = e.AnchoPx <= 0 ? 1 : e.AnchoPx;
    const int d = dpi <= 0 ? 150 : dpi;
    QPen pen(ColorQt(e.Color), ancho * 25.4 / d * pxPorMM);
    pen.setCapStyle(Qt::FlatCap);
    // As in the PDF: only the dotted pen is dashed.
    if (e.EstiloLapiz == TPenStyle::psDot)
        pen.setStyle(Qt::DotLine);
    return pen;
}

QBrush Brocha(const TElementoVectorial& e)
{
    static const QHash<int, Qt::BrushStyle> estilos = {
        {int(TBrushStyle::bsSolid), Qt::SolidPattern},
        {int(TBrushStyle::bsClear), Qt::NoBrush},
        {int(TBrushStyle::bsHorizontal), Qt::HorPattern},
        {int(TBrushStyle::bsVertical), Qt::VerPattern},
        {int(TBrushStyle::bsFDiagonal), Qt::FDiagPattern},
        {int(TBrushStyle::bsBDiagonal), Qt::BDiagPattern},
        {int(TBrushStyle::bsCross), Qt::CrossPattern},
        {int(TBrushStyle::bsDiagCross), Qt::DiagCrossPattern}};
    return QBrush(ColorQt(e.ColorRelleno), estilos.value(int(e.EstiloRelleno), Qt::NoBrush));
}

struct TFuenteActual {
    QString Nombre = QStringLiteral("Helvetica");
    int Tamano = 10;
    TFontStyles Estilo = 0;
    TColor Color = clBlack;
};

} // namespace

QColor ColorQt(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont TRenderizadorPagina::Fuente(const QString& nombre, TFontStyles estilo, double pixeles)
{
    QFont fuente(EsMonoespaciada(nombre) ? QStringLiteral("Liberation Mono")
                                         : QStringLiteral("Liberation Sans"));
    fuente.setPixelSize(qMax(1, qRound(pixeles)));
    fuente.setBold(estilo & TFontStyle::fsBold);
    fuente.setItalic(estilo & TFontStyle::fsItalic);
    fuente.setUnderline(estilo & TFontStyle::fsUnderline);
    fuente.setStrikeOut(estilo & TFontStyle::fsStrikeOut);
    fuente.setKerning(false);
    fuente.setHintingPreference(QFont::PreferNoHinting);
    fuente.setStyleStrategy(QFont::ForceOutline);
    return fuente;
}

namespace
{

// The characters whose width in a text is their own advance: letters of the Latin alphabets,
// punctuation and currency signs, which the fonts neither join nor combine (the fonts are set
// without kerning). Any other character is measured with the whole text.
bool AnchoPropio(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250) || (c >= 0x2010 && c < 0x2028) ||
           (c >= 0x2030 && c < 0x205F) || (c >= 0x20A0 && c < 0x20C0) || c == 0x2122;
}

// A text of single blanks inside it, with no line break: when it fits it is its own only line.
bool UnaLinea(const QString& texto)
{
    const qsizetype n = texto.size();
    if (n == 0 || texto.front() == QLatin1Char(' ') || texto.back() == QLatin1Char(' '))
        return false;
    const QChar* c = texto.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // Most characters are above the blank: one comparison each.
        if (c[i].unicode() > u' ')
            continue;
        if (c[i] == QLatin1Char('\n') || c[i] == QLatin1Char('\r') ||
            (c[i] == QLatin1Char(' ') && c[i + 1] == QLatin1Char(' ')))
            return false;
    }
    return true;
}

} // namespace

// One font's measures: a report measures every value it aligns, wraps or cuts, and shaping a
// text through the font engine costs about a hundred times adding up the advances of its
// characters, which gives the same width for the characters above. A font that joins some
// of them after all (a ligature) measures every text whole.
class TMedidasFuente
{
public:
    explicit TMedidasFuente(const QFont& fuente)
        : FMedidas(fuente)
    {
        for (const char* prueba : {"fi", "fl", "ff", "ffi", "ffl", "ft", "Th", "AV", "To", "LT"}) {
            const QString texto = QString::fromLatin1(prueba);
            double suma = 0;
            for (QChar c : texto)
                suma += Avance(c.unicode());
            FSumable = FSumable && suma == FMedidas.horizontalAdvance(texto);
        }
        std::fill(std::begin(FAsciiEnteros), std::end(FAsciiEnteros), kFueraDeTabla);
        for (char16_t c = 0x20; c < 0x7F; ++c) {
            FAscii[c - 0x20] = Avance(c);
            // The font engine's advances are whole 64ths of a pixel: added up as integers they
            // give the very sum of the doubles (every partial sum is exact either way, for a
            // text of fewer than 2^20 characters of less than 10^9 64ths each).
            const double sesentaycuatroavos = FAscii[c - 0x20] * 64;
            const bool entero = sesentaycuatroavos >= 0 && sesentaycuatroavos < 1e9 &&
                                sesentaycuatroavos == std::floor(sesentaycuatroavos);
            const qint32 enteros = entero ? qint32(sesentaycuatroavos) : 0;
            FAsciiEnteros[c] = c == u' ' ? -1 - enteros : enteros;
            FEnteros = FEnteros && entero;
        }
        FEnteros = FEnteros && FSumable;
    }

    // The font's ascent and line height, for the box a clipped text is cut to.
    double Ascenso() const { return FAscenso; }
    double Alto() const { return FAlto; }

    double Ancho(const QString& texto)
    {
        if (!FSumable)
            return FMedidas.horizontalAdvance(texto);
        double suma = 0;
        for (QChar c : texto) {
            const char16_t u = c.unicode();
            // Printable ASCII, most of a report's characters, straight from its table (one
            // comparison: below the blank wraps round to above the table).
            if (char16_t(u - 0x20) < 0x5F) {
                suma += FAscii[u - 0x20];
                continue;
            }
            if (!AnchoPropio(u))
                return FMedidas.horizontalAdvance(texto);
            suma += Avance(u);
        }
        return suma;
    }

    // Ancho of a text that is one line as it stands (UnaLinea), else -1. A text of printable
    // ASCII (most values) is tested and measured in the same pass over its characters.
    double AnchoLinea(const QString& texto)
    {
        const qsizetype n = texto.size();
        const QChar* c = texto.constData();
        if (n == 0 || c[0] == QLatin1Char(' ') || c[n - 1] == QLatin1Char(' '))
            return -1;
        if (FEnteros && n < (qsizetype(1) << 20)) {
            // Added up as integers (no chain of floating additions), one look at the table a
            // character: the blank's entry is negative, and a blank looks at the character after
            // it (there is one: the last is not a blank).
            qint64 suma = 0;
            qsizetype i = 0;
            for (; i < n; ++i) {
                const char16_t u = c[i].unicode();
                if (u >= 0x80)
                    break; // beyond the table: tested and measured apart
                qint32 avance = FAsciiEnteros[u];
                if (avance < 0) {
                    if (avance == kFueraDeTabla)
                        break; // a control character (a line break among them), likewise
                    if (c[i + 1] == QLatin1Char(' '))
                        return -1;
                    avance = -1 - avance;
                }
                suma += avance;
            }
            if (i == n)
                return double(suma) / 64;
        } else if (FSumable) {
            double suma = 0;
            bool blanco = false; // the character before is a blank
            qsizetype i = 0;
            for (; i < n; ++i) {
                const char16_t u = c[i].unicode();
                if (char16_t(u - 0x20) >= 0x5F)
                    break; // beyond the table (a line break among them): tested and measured apart
                const bool esBlanco = u == u' ';
                if (esBlanco && blanco)
                    return -1;
                blanco = esBlanco;
                suma += FAscii[u - 0x20];
            }
            if (i == n)
                return suma;
        }
        return UnaLinea(texto) ? Ancho(texto) : -1;
    }

private:
    QFontMetricsF FMedidas;
    double FAscenso = FMedidas.ascent();
    double FAlto = FMedidas.height();
    // By character: those below U+0250, then those from U+2000 (negative: not measured yet).
    std::vector<double> FAvances = std::vector<double>(0x250 + 0x123, -1);
    bool FSumable = true;
    // The advances of U+0020 to U+007E, measured with the font, and by character below U+0080
    // in 64ths of a pixel when they all are whole 64ths and the font adds them up (FEnteros):
    // the blank's as -1 less its advance, a character outside U+0020 to U+007E kFueraDeTabla.
    static constexpr qint32 kFueraDeTabla = std::numeric_limits<qint32>::min();
    double FAscii[0x5F];
    qint32 FAsciiEnteros[0x80];
    bool FEnteros = true;

    double Avance(char16_t c)
    {
        double& avance = FAvances[c < 0x250 ? c : 0x250 + (c - 0x2000)];
        if (avance < 0)
            avance = FMedidas.horizontalAdvance(QString(QChar(c)));
        return avance;
    }
};

namespace
{

// The measures of the page model's font of a name and style, taken at 1000 pixels (independent
// of the screen) once per font and style.
TMedidasFuente& Medidas(const QString& nombre, TFontStyles estilo)
{
    static QHash<int, std::shared_ptr<TMedidasFuente>> medidas;
    // The font asked last answers without reading its name again (the same characters, shared
    // by every element of a report's font): a report measures most of its values in one or
    // two fonts.
    static QString ultimoNombre;
    static TFontStyles ultimoEstilo = 0;
    static TMedidasFuente* ultimas = nullptr;
    if (ultimas && estilo == ultimoEstilo && MismoTexto(nombre, ultimoNombre))
        return *ultimas;
    const int clave = (EsMonoespaciada(nombre) ? 16 : 0) | (estilo & 0x0F);
    auto it = medidas.find(clave);
    if (it == medidas.end())
        it = medidas.insert(clave, std::make_shared<TMedidasFuente>(TRenderizadorPagina::Fuente(nombre, estilo, 1000)));
    ultimoNombre = nombre;
    ultimoEstilo = estilo;
    ultimas = it->get();
    return *ultimas;
}

} // namespace

TMedidaTexto::TMedidaTexto(const QString& nombre, int tamano, TFontStyles estilo)
    : FMedidas(&Medidas(nombre, estilo))
    , FTamano(tamano)
{
}

double TMedidaTexto::AnchoMM(const QString& texto) const
{
    return FMedidas->Ancho(texto) / 1000.0 * FTamano / kPuntosPorMM;
}

double TMedidaTexto::AnchoLineaMM(const QString& texto) const
{
    const double ancho = FMedidas->AnchoLinea(texto);
    return ancho < 0 ? -1 : ancho / 1000.0 * FTamano / kPuntosPorMM;
}

double TRenderizadorPagina::AnchoTextoMM(const QString& texto, const QString& nombre, int tamano,
                                         TFontStyles estilo)
{
    return TMedidaTexto(nombre, tamano, estilo).AnchoMM(texto);
}

QRectF TRenderizadorPagina::CajaCorteMM(double x, double y, double ancho, const QString& nombre,
                                        int tamano, TFontStyles estilo)
{
    const TMedidasFuente& medidas = Medidas(nombre, estilo);
    const double escala = tamano / kPuntosPorMM / 1000.0;
    const double base = y + kBaseLinea * tamano / kPuntosPorMM;
    return QRectF(x, base - medidas.Ascenso() * escala, ancho, medidas.Alto() * escala);
}

QString TRenderizadorPagina::TextoVisible(const QString& texto, double ancho, const QString& nombre,
                                          int tamano, TFontStyles estilo)
{
    qsizetype n = 0;
    while (n < texto.size() && AnchoTextoMM(texto.left(n), nombre, tamano, estilo) < ancho)
        ++n;
    return texto.left(n);
}

void TRenderizadorPagina::Dibujar(QPainter& painter, const TPaginaVectorial& pagina, double pxPorMM,
                                  int dpi)
{
    using T = TElementoVectorial::TTipo;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    TFuenteActual fuente;
    for (const TElementoVectorial& e : pagina.Elementos) {
        const QRectF caja(e.X1 * pxPorMM, e.Y1 * pxPorMM, (e.X2 - e.X1) * pxPorMM,
                          (e.Y2 - e.Y1) * pxPorMM);
        switch (e.Tipo) {
        case T::Fuente:
            if (!e.Texto.isEmpty())
                fuente.Nombre = e.Texto;
            if (e.Tamano > 0)
                fuente.Tamano = e.Tamano;
            fuente.Estilo = e.Estilo;
            fuente.Color = e.Color;
            break;
        case T::Texto: {
            // Same baseline as the PDF writer: 0.82 of the size below the given top. The font
            // is set at 100 pixels and scaled, so fractional sizes keep their exact width.
            const double pixeles = fuente.Tamano * pxPorMM / kPuntosPorMM;
            painter.save();
            if (e.Corte > 0) {
                const QRectF corte =
                    CajaCorteMM(e.X1, e.Y1, e.Corte, fuente.Nombre, fuente.Tamano, fuente.Estilo);
                painter.setClipRect(QRectF(corte.topLeft() * pxPorMM, corte.size() * pxPorMM),
                                    Qt::IntersectClip);
            }
            painter.translate(e.X1 * pxPorMM,
                              (e.Y1 + kBaseLinea * fuente.Tamano / kPuntosPorMM) * pxPorMM);
            painter.scale(pixeles / 100.0, pixeles / 100.0);
            painter.setFont(Fuente(fuente.Nombre, fuente.Estilo, 100));
            painter.setPen(ColorQt(fuente.Color));
            painter.drawText(QPointF(0, 0), e.Texto);
            painter.restore();
            break;
        }
        case T::Linea:
            painter.setPen(Pluma(e, pxPorMM, dpi));
            painter.drawLine(QPointF(e.X1 * pxPorMM, e.Y1 * pxPorMM),
                             QPointF(e.X2 * pxPorMM, e.Y2 * pxPorMM));
            break;
        case T::Rectangulo:
            painter.setPen(Pluma(e, pxPorMM, dpi));
            painter.setBrush(Brocha(e));
            painter.drawRect(caja);
            break;
        case T::Imagen:
            painter.drawImage(caja, e.Imagen);
            break;
        case T::Barras: {
            if (e.Imagen.isNull())
                break;
            const double mx = caja.width() / e.Imagen.width();
            const double my = caja.height() / e.Imagen.height();
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            for (const QRect& r : RectangulosDeModulos(e.Imagen))
                painter.drawRect(QRectF(caja.x() + r.x() * mx, caja.y() + r.y() * my,
                                        r.width() * mx, r.height() * my));
            break;
        }
        }
    }
    painter.restore();
}

QImage TRenderizadorPagina::Imagen(const TPaginaVectorial& pagina, double puntosPorPulgada, int dpi)
{
    const double pxPorMM = puntosPorPulgada / 25.4;
    QImage imagen(qRound(pagina.AnchoMM * pxPorMM), qRound(pagina.AltoMM * pxPorMM),
                  QImage::Format_RGB32);
    imagen.fill(Qt::white);
    const int puntosPorMetro = qRound(puntosPorPulgada / 0.0254);
    imagen.setDotsPerMeterX(puntosPorMetro);
    imagen.setDotsPerMeterY(puntosPorMetro);
    QPainter painter(&imagen);
    Dibujar(painter, pagina, pxPorMM, dpi);
    return imagen;
}

TImpresionPaginas::TImpresionPaginas(QPrinter& impresora, int dpi)
    : FImpresora(impresora)
    , FDPI(dpi)
{
    FImpresora.setFullPage(true);
}

TImpresionPaginas::~TImpresionPaginas()
{
    Terminar();
}

bool TImpresionPaginas::Pagina(const TPaginaVectorial& pagina)
{
    if (FError)
        return false;
    const QPageSize tamano(QSizeF(pagina.AnchoMM, pagina.AltoMM), QPageSize::Millimeter, QString(),
                           QPageSize::ExactMatch);
    FImpresora.setPageSize(tamano);
    FImpresora.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!FPainter) {
        FPainter = new QPainter;
        if (!FPainter->begin(&FImpresora)) {
            delete FPainter;
            FPainter = nullptr;
            FError = true;
            return false;
        }
    } else if (!FImpresora.newPage()) {
        FError = true;
        return false;
    }
    const double pxPorMM = FImpresora.resolution() / 25.4;
    TRenderizadorPagina::Dibujar(*FPainter, pagina, pxPorMM, FDPI);
    ++FPaginas;
    return true;
}

bool TImpresionPaginas::Terminar()
{
    if (FPainter) {
        FPainter->end();
        delete FPainter;
        FPainter = nullptr;
    }
    return !FError;
}

bool TImpresionPaginas::Imprimir(const TDocumentoVectorial& documento, QPrinter& impresora)
{
    TImpresionPaginas impresion(impresora, documento.DPI);
    for (const TPaginaVectorial& pagina : documento.Paginas) {
        if (!impresion.Pagina(pagina))
            return false;
    }
    return impresion.Terminar();
}
