#pragma once
// The chart window: a chart description (the SQL console's) drawn as lines, pies, bars, points
// or horizontal bars, with the legend and marks toggles and print. Opened modally by class name
// ("TfGENEGRAF") through the central data module's chart hook, with the properties
// ParametrosGrafico and DatosGrafico. The chart is drawn flat (the chart library has no third
// dimension).

#include "platform/ui/Form.h"
#include "tools/query/DescripcionGrafico.h"

#include <QList>

#include <functional>

class QAbstractSeries;
class QChart;
class QChartView;
class QValueAxis;
class TButton;
class TLabel;
class TPanel;
class TSpeedButton;
class TStatusBar;

class TfGENEGRAF : public TForm
{
    Q_OBJECT
    Q_PROPERTY(QString ParametrosGrafico MEMBER ParametrosGrafico)
    Q_PROPERTY(QString DatosGrafico MEMBER DatosGrafico)
public:
    explicit TfGENEGRAF(QWidget* parent = nullptr);
    ~TfGENEGRAF() override;

    QString ParametrosGrafico;
    QString DatosGrafico;

    TPanel* PanelBotones = nullptr;
    TSpeedButton *pbEtiqueta_Leyenda = nullptr, *pbEtiqueta2_Marcas = nullptr;
    TButton* pbImprimir = nullptr;
    TLabel* lbTitulo = nullptr;
    QChartView* Vista = nullptr;
    QChart* Grafico = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    // The series drawn, in the order of the description's lines of a known type.
    QList<QAbstractSeries*> Series;

    // Builds the chart from the two texts (also on show).
    void ConstruirGrafico();
    Q_INVOKABLE void VerLeyenda();
    Q_INVOKABLE void VerMarcas();
    // Through the program's print dialog, margins 5, the chart into the page.
    Q_INVOKABLE void Imprimir();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The axes shared by the series of one kind (bars, horizontal bars, lines and points).
    struct TEjes
    {
        QValueAxis* Posiciones = nullptr;
        QValueAxis* Valores = nullptr;
    };
    void AnadirSerie(QAbstractSeries* Serie, const TSerieGrafico& Descripcion);
    // Attaches the series added last to the axes of its kind, creating them on first use.
    void AsignarEjes(TEjes& Ejes, Qt::Alignment LadoPosiciones, const std::function<QValueAxis*()>& CrearPosiciones);
    void AplicarFuenteMarcas(QAbstractSeries* Serie);
    TGrafico m_grafico;
};
