#include "tools/query/windows/TfGENEGRAF.h"

#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/report/RenderizadorPagina.h"
#include "platform/ui/Controles.h"
#include "tools/query/windows/RejillaResultado.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QSet>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace
{

QString TextoValor(double Valor) { return QLocale(QLocale::Spanish).toString(Valor, 'g', 15); }

// A downward triangle in the colour, the marker of "Triangulo Invertido".
QImage TrianguloInvertido(const QColor& Color)
{
    QImage imagen(15, 15, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangulo;
    triangulo.moveTo(0, 1);
    triangulo.lineTo(14, 1);
    triangulo.lineTo(7, 14);
    triangulo.closeSubpath();
    p.fillPath(triangulo, Color);
    p.setPen(Qt::black);
    p.drawPath(triangulo);
    return imagen;
}

// Where the bars of one orientation stand: every series of that orientation shares one position
// axis, so that bars of several series at one index are drawn next to each other. The index is
// the position itself while it is small and not negative; otherwise the indexes in order.
struct TPosicionesBarras
{
    QMap<int, int> Posicion;
    QMap<int, QString> Etiqueta;
    int Largo = 0;
};

constexpr int kMayorIndiceLiteral = 1000;

TPosicionesBarras PosicionesBarras(const TGrafico& Grafico, TSerieGrafico::TTipo Tipo)
{
    TPosicionesBarras r;
    for (const TSerieGrafico& s : Grafico.Series)
        if (s.Tipo == Tipo)
            for (const TPuntoGrafico& p : s.Puntos)
                if (!r.Etiqueta.contains(p.Indice))
                    r.Etiqueta.insert(p.Indice, p.Etiqueta);
    if (r.Etiqueta.isEmpty())
        return r;
    const bool literal = r.Etiqueta.firstKey() >= 0 && r.Etiqueta.lastKey() <= kMayorIndiceLiteral;
    int orden = 0;
    for (auto it = r.Etiqueta.cbegin(); it != r.Etiqueta.cend(); ++it)
        r.Posicion.insert(it.key(), literal ? it.key() : orden++);
    r.Largo = (literal ? r.Etiqueta.lastKey() : orden - 1) + 1;
    return r;
}

// The position axis labelled with the points' labels at their positions. The axis keeps one
// range per distinct label, so a repeated label is told apart by invisible trailing spaces.
QCategoryAxis* EjePosiciones(const TPosicionesBarras& Posiciones)
{
    auto* eje = new QCategoryAxis;
    eje->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    eje->setStartValue(-0.5);
    QSet<QString> usadas;
    for (auto it = Posiciones.Etiqueta.cbegin(); it != Posiciones.Etiqueta.cend(); ++it) {
        QString etiqueta = it.value();
        while (usadas.contains(etiqueta))
            etiqueta += QChar(0x200B);
        usadas.insert(etiqueta);
        eje->append(etiqueta, Posiciones.Posicion.value(it.key()));
    }
    const int primera = Posiciones.Posicion.first(), ultima = Posiciones.Posicion.last();
    eje->setRange(primera - 0.5, ultima + 0.5);
    return eje;
}

// Bars in the points' own colours: one set per colour, each point's value at its position.
template <class TSerieBarras>
TSerieBarras* Barras(const TSerieGrafico& Serie, const TPosicionesBarras& Posiciones)
{
    auto* serie = new TSerieBarras;
    // Several series share each position: their bars stand next to each other.
    serie->setBarWidth(0.8);
    QHash<int, QBarSet*> porColor;
    for (const TPuntoGrafico& p : Serie.Puntos) {
        QBarSet*& conjunto = porColor[p.Color];
        if (!conjunto) {
            conjunto = new QBarSet(Serie.Titulo);
            for (int i = 0; i < Posiciones.Largo; ++i)
                conjunto->append(0);
            QLinearGradient degradado(0, 0, 1, 0);
            degradado.setCoordinateMode(QGradient::ObjectBoundingMode);
            degradado.setColorAt(0, ColorQt(p.Color).lighter(160));
            degradado.setColorAt(1, ColorQt(p.Color));
            conjunto->setBrush(degradado);
            // The set's colour stays readable beside the gradient drawn.
            conjunto->setColor(ColorQt(p.Color));
            conjunto->setBorderColor(ColorQt(p.Color));
            conjunto->setLabelColor(Qt::black);
            serie->append(conjunto);
        }
        const int posicion = Posiciones.Posicion.value(p.Indice);
        conjunto->replace(posicion, conjunto->at(posicion) + p.Valor);
    }
    return serie;
}

// A pie whose marks show the label, the percentage and the total.
QPieSeries* SerieTarta(const TSerieGrafico& Serie)
{
    auto* tarta = new QPieSeries;
    for (const TPuntoGrafico& p : Serie.Puntos)
        tarta->append(p.Etiqueta, p.Valor)->setColor(ColorQt(p.Color));
    for (QPieSlice* porcion : tarta->slices())
        porcion->setLabel(porcion->label() + QLatin1Char(' ') +
                          TextoValor(qRound(porcion->percentage() * 1000) / 10.0) + QStringLiteral("% de ") +
                          TextoValor(tarta->sum()));
    return tarta;
}

// Lines or points at (index, value), each point in its colour; marks show the value.
QXYSeries* SerieXY(const TSerieGrafico& Serie)
{
    QXYSeries* xy = Serie.Tipo == TSerieGrafico::TTipo::Lineas ? static_cast<QXYSeries*>(new QLineSeries)
                                                                 : new QScatterSeries;
    for (int i = 0; i < Serie.Puntos.size(); ++i) {
        const TPuntoGrafico& p = Serie.Puntos.at(i);
        xy->append(p.Indice, p.Valor);
        xy->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, ColorQt(p.Color));
    }
    if (!Serie.Puntos.isEmpty())
        xy->setColor(ColorQt(Serie.Color ? Serie.Color : Serie.Puntos.first().Color));
    xy->setPointsVisible(true);
    xy->setPointLabelsFormat(QStringLiteral("@yPoint"));
    if (Serie.TrianguloInvertido)
        xy->setLightMarker(TrianguloInvertido(xy->color()));
    return xy;
}

// The marks in the application's standard font at the screen's scale, regular, in the look's
// window-text colour.
QFont FuenteMarcas()
{
    QFont fuente = QApplication::font();
    const QString nombre = FuenteInterfaz().family();
    if (!nombre.isEmpty())
        fuente.setFamily(nombre);
    if (fuente.pointSize() > 0)
        fuente.setPointSize(ScaleValue(fuente.pointSize()));
    fuente.setBold(false);
    fuente.setItalic(false);
    return fuente;
}

QColor ColorMarcas() { return QColorDeTColor(TemaAplicacion().GetStyleSystemColor(clWindowText), TemaAplicacion().Paleta); }

} // namespace

TfGENEGRAF::TfGENEGRAF(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEGRAF"));
    auto* layout = new QVBoxLayout(this);
    PanelBotones = new TPanel(this);
    PanelBotones->SetName(QStringLiteral("PanelBotones"));
    PanelBotones->setFixedHeight(32);
    layout->addWidget(PanelBotones);
    pbEtiqueta_Leyenda = ConmutadorBarra(PanelBotones, "pbEtiqueta_Leyenda", QStringLiteral("Leyenda"),
                                         QStringLiteral("Ver/No Ver Leyenda"));
    pbEtiqueta2_Marcas = ConmutadorBarra(PanelBotones, "pbEtiqueta2_Marcas", QStringLiteral("Marcas"),
                                         QStringLiteral("Ver/No Ver Marcas"));
    pbImprimir = BotonBarra(PanelBotones, "pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el Gráfico"));
    // The chart library centres its title: the title stands left-aligned above the chart.
    lbTitulo = new TLabel(this);
    lbTitulo->SetName(QStringLiteral("lbTitulo"));
    lbTitulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(lbTitulo);
    Grafico = new QChart;
    // The axes' numbers in the program's notation.
    Grafico->setLocalizeNumbers(true);
    Grafico->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    Vista = new QChartView(Grafico, this);
    Vista->setObjectName(QStringLiteral("Vista"));
    Vista->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(Vista, 1);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetSimplePanel(true);
    layout->addWidget(StatusBar1);
    connect(pbEtiqueta_Leyenda, &QToolButton::clicked, this, [this] { VerLeyenda(); });
    connect(pbEtiqueta2_Marcas, &QToolButton::clicked, this, [this] { VerMarcas(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    if (fGENEINIC && fGENEINIC->ConfigurarForm)
        fGENEINIC->ConfigurarForm(this);
    ConfigurarAspecto(this);
    // The standard keys; Enter moves to the next control.
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
}

TfGENEGRAF::~TfGENEGRAF() = default;

void TfGENEGRAF::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    ConstruirGrafico();
    if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
        fGENEINIC->SetInternacionalizacion(this);
}

void TfGENEGRAF::ConstruirGrafico()
{
    Grafico->removeAllSeries();
    for (QAbstractAxis* eje : Grafico->axes())
        Grafico->removeAxis(eje), delete eje;
    Series.clear();
    m_grafico = LeerDescripcionGrafico(ParametrosGrafico, DatosGrafico);
    const TAjustesGrafico& a = m_grafico.Ajustes;

    SetCaption(a.Titulo);
    lbTitulo->SetCaption(a.Titulo);
    lbTitulo->setVisible(!a.Titulo.isEmpty());
    if (a.Degradado) {
        QLinearGradient fondo(0, 0, 0, 1);
        fondo.setCoordinateMode(QGradient::ObjectBoundingMode);
        fondo.setColorAt(0, QColor(0, 128, 255));
        fondo.setColorAt(1, QColor(255, 255, 128));
        Grafico->setBackgroundBrush(fondo);
    } else {
        Grafico->setBackgroundBrush(Qt::white);
    }
    Grafico->setPlotAreaBackgroundBrush(QColor(255, 255, 217));
    Grafico->setPlotAreaBackgroundVisible(true);
    pbEtiqueta2_Marcas->setChecked(a.Marcas);
    pbEtiqueta_Leyenda->setChecked(a.Leyenda);
    resize(ScaleValue(a.Ancho), ScaleValue(a.Alto));
    PanelBotones->setVisible(a.PanelControl);
    StatusBar1->setVisible(a.StatusBar);

    const TPosicionesBarras verticales = PosicionesBarras(m_grafico, TSerieGrafico::TTipo::Barras);
    const TPosicionesBarras horizontales = PosicionesBarras(m_grafico, TSerieGrafico::TTipo::BarrasH);
    TEjes ejesXY, ejesBarras, ejesBarrasH;
    for (const TSerieGrafico& s : m_grafico.Series) {
        switch (s.Tipo) {
        case TSerieGrafico::TTipo::Tarta:
            AnadirSerie(SerieTarta(s), s);
            break;
        case TSerieGrafico::TTipo::Barras:
            AnadirSerie(Barras<QStackedBarSeries>(s, verticales), s);
            AsignarEjes(ejesBarras, Qt::AlignBottom, [&] { return EjePosiciones(verticales); });
            break;
        case TSerieGrafico::TTipo::BarrasH:
            AnadirSerie(Barras<QHorizontalStackedBarSeries>(s, horizontales), s);
            AsignarEjes(ejesBarrasH, Qt::AlignLeft, [&] { return EjePosiciones(horizontales); });
            break;
        case TSerieGrafico::TTipo::Lineas:
        case TSerieGrafico::TTipo::Puntos:
            AnadirSerie(SerieXY(s), s);
            AsignarEjes(ejesXY, Qt::AlignBottom, [] { return new QValueAxis; });
            break;
        }
    }
    for (TEjes* ejes : {&ejesXY, &ejesBarras, &ejesBarrasH})
        if (ejes->Valores)
            ejes->Valores->applyNiceNumbers();
    VerLeyenda();
    VerMarcas();
}

void TfGENEGRAF::AsignarEjes(TEjes& Ejes, Qt::Alignment LadoPosiciones,
                             const std::function<QValueAxis*()>& CrearPosiciones)
{
    if (!Ejes.Posiciones) {
        Ejes.Posiciones = CrearPosiciones();
        Ejes.Valores = new QValueAxis;
        Grafico->addAxis(Ejes.Posiciones, LadoPosiciones);
        Grafico->addAxis(Ejes.Valores, LadoPosiciones == Qt::AlignLeft ? Qt::AlignBottom : Qt::AlignLeft);
    }
    QAbstractSeries* serie = Series.last();
    serie->attachAxis(Ejes.Posiciones);
    serie->attachAxis(Ejes.Valores);
}

void TfGENEGRAF::AnadirSerie(QAbstractSeries* serie, const TSerieGrafico& Serie)
{
    serie->setName(Serie.Titulo);
    Grafico->addSeries(serie);
    const QList<QLegendMarker*> marcas = Grafico->legend()->markers(serie);
    for (QLegendMarker* m : marcas)
        m->setVisible(Serie.EnLeyenda);
    // A bar series has one legend entry per colour: one for the series is enough.
    if (qobject_cast<QAbstractBarSeries*>(serie))
        for (int i = 1; i < marcas.size(); ++i)
            marcas.at(i)->setVisible(false);
    AplicarFuenteMarcas(serie);
    Series << serie;
}

void TfGENEGRAF::AplicarFuenteMarcas(QAbstractSeries* Serie)
{
    const QFont fuente = FuenteMarcas();
    const QColor color = ColorMarcas();
    if (auto* tarta = qobject_cast<QPieSeries*>(Serie)) {
        for (QPieSlice* porcion : tarta->slices()) {
            porcion->setLabelFont(fuente);
            porcion->setLabelColor(color);
            porcion->setLabelArmLengthFactor(0.03);
        }
    } else if (auto* barras = qobject_cast<QAbstractBarSeries*>(Serie)) {
        barras->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        for (QBarSet* conjunto : barras->barSets()) {
            conjunto->setLabelFont(fuente);
            conjunto->setLabelColor(color);
        }
    } else if (auto* xy = qobject_cast<QXYSeries*>(Serie)) {
        xy->setPointLabelsFont(fuente);
        xy->setPointLabelsColor(color);
    }
}

void TfGENEGRAF::VerLeyenda()
{
    Grafico->legend()->setVisible(pbEtiqueta_Leyenda->isChecked());
}

void TfGENEGRAF::VerMarcas()
{
    const bool ver = pbEtiqueta2_Marcas->isChecked();
    for (QAbstractSeries* s : Series) {
        if (auto* tarta = qobject_cast<QPieSeries*>(s))
            tarta->setLabelsVisible(ver);
        else if (auto* barras = qobject_cast<QAbstractBarSeries*>(s))
            barras->setLabelsVisible(ver);
        else if (auto* xy = qobject_cast<QXYSeries*>(s))
            xy->setPointLabelsVisible(ver);
    }
}

void TfGENEGRAF::Imprimir()
{
    QPrinter impresora(QPrinter::HighResolution);
    if (!DialogoImpresion()(impresora))
        return;
    impresora.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    QPainter pintor(&impresora);
    const QRect pagina(0, 0, impresora.width() - 1, impresora.height() - 1);
    QRect zona = pagina;
    if (!lbTitulo->Caption().isEmpty()) {
        QFont letra = pintor.font();
        letra.setPointSize(14);
        pintor.setFont(letra);
        const QRect titulo = pintor.boundingRect(pagina, Qt::AlignLeft | Qt::AlignTop, lbTitulo->Caption());
        pintor.drawText(titulo, Qt::AlignLeft | Qt::AlignTop, lbTitulo->Caption());
        zona.setTop(titulo.bottom() + titulo.height() / 2);
    }
    Vista->render(&pintor, zona, Vista->viewport()->rect());
}
