#include "tools/query/windows/TfGENEGRAF.h"

#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/report/RenderizadorPagina.h"
#include "platform/ui/Controles.h"
#include "tools/query/windows/RejillaResultado.h"

#include <QBarCategoryAxis>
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

// Bars in the points' own colours: one set per point, its value at its own place.
template <class TSerieBarras>
TSerieBarras* Barras(const TSerieGrafico& Serie, QStringList& Etiquetas)
{
    auto* serie = new TSerieBarras;
    for (int i = 0; i < Serie.Puntos.size(); ++i) {
        const TPuntoGrafico& p = Serie.Puntos.at(i);
        auto* conjunto = new QBarSet(p.Etiqueta);
        for (int j = 0; j < Serie.Puntos.size(); ++j)
            conjunto->append(i == j ? p.Valor : 0);
        QLinearGradient degradado(0, 0, 1, 0);
        degradado.setCoordinateMode(QGradient::ObjectBoundingMode);
        degradado.setColorAt(0, ColorQt(p.Color).lighter(160));
        degradado.setColorAt(1, ColorQt(p.Color));
        conjunto->setBrush(degradado);
        conjunto->setColor(ColorQt(p.Color));
        conjunto->setLabelColor(Qt::black);
        serie->append(conjunto);
        Etiquetas << p.Etiqueta;
    }
    return serie;
}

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

    for (const TSerieGrafico& s : m_grafico.Series)
        AnadirSerie(s);
    VerLeyenda();
    VerMarcas();
}

void TfGENEGRAF::AnadirSerie(const TSerieGrafico& Serie)
{
    QAbstractSeries* serie = nullptr;
    QStringList etiquetas;
    switch (Serie.Tipo) {
    case TSerieGrafico::TTipo::Tarta: {
        auto* tarta = new QPieSeries;
        for (const TPuntoGrafico& p : Serie.Puntos) {
            QPieSlice* porcion = tarta->append(p.Etiqueta, p.Valor);
            porcion->setColor(ColorQt(p.Color));
        }
        // Marks: label, percentage and total.
        for (QPieSlice* porcion : tarta->slices())
            porcion->setLabel(porcion->label() + QLatin1Char(' ') +
                              TextoValor(qRound(porcion->percentage() * 1000) / 10.0) + QStringLiteral("% de ") +
                              TextoValor(tarta->sum()));
        serie = tarta;
        break;
    }
    case TSerieGrafico::TTipo::Barras:
        serie = Barras<QStackedBarSeries>(Serie, etiquetas);
        break;
    case TSerieGrafico::TTipo::BarrasH:
        serie = Barras<QHorizontalStackedBarSeries>(Serie, etiquetas);
        break;
    case TSerieGrafico::TTipo::Lineas:
    case TSerieGrafico::TTipo::Puntos: {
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
        serie = xy;
        break;
    }
    }
    serie->setName(Serie.Titulo);
    Grafico->addSeries(serie);
    if (auto* barras = qobject_cast<QAbstractBarSeries*>(serie)) {
        auto* categorias = new QBarCategoryAxis;
        categorias->append(etiquetas);
        auto* valores = new QValueAxis;
        const bool horizontal = Serie.Tipo == TSerieGrafico::TTipo::BarrasH;
        Grafico->addAxis(categorias, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        Grafico->addAxis(valores, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        barras->attachAxis(categorias);
        barras->attachAxis(valores);
    } else if (qobject_cast<QXYSeries*>(serie)) {
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        Grafico->addAxis(x, Qt::AlignBottom);
        Grafico->addAxis(y, Qt::AlignLeft);
        serie->attachAxis(x);
        serie->attachAxis(y);
    }
    for (QLegendMarker* m : Grafico->legend()->markers(serie))
        m->setVisible(Serie.EnLeyenda);
    // A bar series has one legend entry per point set: one for the series is enough.
    if (qobject_cast<QAbstractBarSeries*>(serie)) {
        const QList<QLegendMarker*> marcas = Grafico->legend()->markers(serie);
        for (int i = 1; i < marcas.size(); ++i)
            marcas.at(i)->setVisible(false);
        if (!marcas.isEmpty())
            marcas.first()->setLabel(Serie.Titulo);
    }
    Series << serie;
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
