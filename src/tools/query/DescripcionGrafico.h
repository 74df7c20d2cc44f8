#pragma once
// A chart description as the SQL console writes it, read into what the chart window draws:
// the chart's settings (Name=Value pairs separated by ";") and one line per series (lines
// separated by CR LF, each its own ";"-separated pairs: "Tipo", "Color", "Titulo",
// "IncluirEnLeyenda", "Estilo", "Valores" of "index:value:label[:colour]" points separated by
// "/"). Reading needs no window, so it is tested on its own.

#include <QString>
#include <QStringList>
#include <QVector>

struct TAjustesGrafico
{
    QString Titulo;
    // "ColorFondo=Ninguno" removes the background gradient.
    bool Degradado = true;
    // Read but not drawn: the chart is always flat.
    bool Vista3D = true;
    bool Marcas = false;
    bool Leyenda = false;
    // At 96 dots per inch; 200 × 100 for a part that is no integer.
    int Ancho = 200;
    int Alto = 100;
    bool PanelControl = true;
    bool StatusBar = true;
};

struct TPuntoGrafico
{
    int Indice = 0;
    double Valor = 0;
    QString Etiqueta;
    // Blue in the high byte, red in the low byte, as the program's colour names give it.
    int Color = 0;
};

struct TSerieGrafico
{
    enum class TTipo { Lineas, Tarta, Barras, Puntos, BarrasH };
    TTipo Tipo = TTipo::Lineas;
    // 0 (black) when the series has no colour of its own.
    int Color = 0;
    QString Titulo;
    bool EnLeyenda = false;
    bool TrianguloInvertido = false;
    QVector<TPuntoGrafico> Puntos;
};

struct TGrafico
{
    TAjustesGrafico Ajustes;
    // In the order of the lines; a line of an unknown "Tipo" gives no series.
    QVector<TSerieGrafico> Series;
};

// The eighteen colour names points take in turn when they have no colour: one position through
// the whole chart, staying on the last ("Blanco").
const QStringList& PaletaGrafico();

TGrafico LeerDescripcionGrafico(const QString& Parametros, const QString& Datos);
