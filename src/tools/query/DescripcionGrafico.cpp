/*
 * Turns the two texts of a chart description into a TGrafico. The settings text is read once into
 * Ajustes; the data text is then cut into lines, and each line whose "Tipo" is known becomes a
 * series with its points. Both texts go through the same name and value splitter, so a missing
 * name falls back to a default instead of failing. The only state that passes from one series to
 * the next is the palette position, which the reader holds and hands to each call that reads
 * points.
 */
#include "tools/query/DescripcionGrafico.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"

#include <QHash>

namespace
{

// The pairs of a ";"-separated text; the first of a name holds.
QHash<QString, QString> ParesGrafico(const QString& Texto)
{
    // Each part is cut at its first "=", so a value may hold further "=" signs. Names are trimmed
    // but values keep their blanks, and a part with no "=" or nothing before it is dropped.
    QHash<QString, QString> pares;
    for (const QString& par : Texto.split(QLatin1Char(';'))) {
        const int igual = par.indexOf(QLatin1Char('='));
        if (igual > 0 && !pares.contains(par.left(igual).trimmed()))
            pares.insert(par.left(igual).trimmed(), par.mid(igual + 1));
    }
    return pares;
}

int EnteroO(const QString& Texto, int Defecto)
{
    int v = 0;
    return rutinas::LeerEntero(Texto, v) ? v : Defecto;
}

// The two kinds of test set the default of a missing or misspelt switch: one compared with != "NO"
// stays on, one compared with == "SI" stays off. Both are case-sensitive.
TAjustesGrafico LeerAjustes(const QString& Parametros)
{
    const QHash<QString, QString> p = ParesGrafico(Parametros);
    TAjustesGrafico a;
    a.Titulo = p.value(QStringLiteral("Titulo"));
    a.Degradado = p.value(QStringLiteral("ColorFondo")) != QLatin1String("Ninguno");
    a.Vista3D = p.value(QStringLiteral("Vista3D")) != QLatin1String("NO");
    a.Marcas = p.value(QStringLiteral("Marcas")) == QLatin1String("SI");
    a.Leyenda = p.value(QStringLiteral("Leyenda")) == QLatin1String("SI");
    // "300x150" gives 300 by 150, and "300" alone gives 300 by 100. Without "Medidas" the defaults
    // of the structure stand.
    if (p.contains(QStringLiteral("Medidas"))) {
        const QString medidas = p.value(QStringLiteral("Medidas"));
        const int x = medidas.indexOf(QLatin1Char('x'));
        a.Ancho = EnteroO(x < 0 ? medidas : medidas.left(x), 200);
        a.Alto = x < 0 ? 100 : EnteroO(medidas.mid(x + 1), 100);
    }
    a.PanelControl = p.value(QStringLiteral("PanelControl")) != QLatin1String("NO");
    a.StatusBar = p.value(QStringLiteral("StatusBar")) != QLatin1String("NO");
    return a;
}

// Needs the exact spelling, capitals included. Tipo is written only on success.
bool TipoSerie(const QString& Texto, TSerieGrafico::TTipo& Tipo)
{
    static const QHash<QString, TSerieGrafico::TTipo> kTipos = {
        {QStringLiteral("Lineas"), TSerieGrafico::TTipo::Lineas},
        {QStringLiteral("Tarta"), TSerieGrafico::TTipo::Tarta},
        {QStringLiteral("Barras"), TSerieGrafico::TTipo::Barras},
        {QStringLiteral("Puntos"), TSerieGrafico::TTipo::Puntos},
        {QStringLiteral("BarrasH"), TSerieGrafico::TTipo::BarrasH}};
    const auto t = kTipos.constFind(Texto);
    if (t == kTipos.constEnd())
        return false;
    Tipo = *t;
    return true;
}

// The points of "Valores" up to the first empty element; those that do not read are left out.
// Paleta is the chart's one palette position.
QVector<TPuntoGrafico> LeerPuntos(const QString& Valores, int ColorSerie, int& Paleta)
{
    QVector<TPuntoGrafico> puntos;
    // "1:10:Ene/2:20:Feb//3:30" gives two points, since the empty element ends the reading. An
    // empty text splits into one empty element and so gives none.
    for (const QString& elemento : Valores.split(QLatin1Char('/'))) {
        if (elemento.isEmpty())
            break;
        const QStringList partes = elemento.split(QLatin1Char(':'));
        TPuntoGrafico p;
        if (partes.size() < 2 || !rutinas::LeerEntero(partes.at(0), p.Indice) ||
            !rutinas::LeerNumero(partes.at(1), p.Valor))
            continue;
        // The label is optional: value() gives an empty string when there is no third part.
        p.Etiqueta = partes.value(2);
        p.Color = partes.size() > 3 ? TextoAColor(partes.at(3)) : ColorSerie;
        // 0 stands for "no colour", whether it came from the point's fourth part or from the
        // series. Only such points move the palette on, and the qMin keeps the position within the
        // list.
        if (p.Color == 0) {
            p.Color = TextoAColor(PaletaGrafico().at(Paleta));
            Paleta = qMin(Paleta + 1, int(PaletaGrafico().size()) - 1);
        }
        puntos << p;
    }
    return puntos;
}

} // namespace

const QStringList& PaletaGrafico()
{
    static const QStringList kPaleta = {
        QStringLiteral("Rojo"),        QStringLiteral("Azul"),        QStringLiteral("Amarillo"),
        QStringLiteral("Verde"),       QStringLiteral("Fucsia"),      QStringLiteral("Rojo Oscuro"),
        QStringLiteral("Azul Marino"), QStringLiteral("Oliva"),       QStringLiteral("Esmeralda"),
        QStringLiteral("Purpura"),     QStringLiteral("Aguamarina"),  QStringLiteral("Verde Claro"),
        QStringLiteral("Negro"),       QStringLiteral("Gris Oscuro"), QStringLiteral("Gris"),
        QStringLiteral("Gris Claro"),  QStringLiteral("Plateado"),    QStringLiteral("Blanco")};
    return kPaleta;
}

TGrafico LeerDescripcionGrafico(const QString& Parametros, const QString& Datos)
{
    TGrafico g;
    g.Ajustes = LeerAjustes(Parametros);
    // Lives outside the loop so that colours run on between series: if the first takes three from
    // the palette, the next starts at the fourth, "Verde".
    int paleta = 0;
    // With every CR removed, lines ended by CR LF and by LF alone split the same way. An empty
    // line has no "Tipo" and is skipped.
    for (const QString& linea : QString(Datos).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        const QHash<QString, QString> p = ParesGrafico(linea);
        TSerieGrafico s;
        // A line of no known type draws nothing and touches no other series.
        if (!TipoSerie(p.value(QStringLiteral("Tipo")), s.Tipo))
            continue;
        s.Color = TextoAColor(p.value(QStringLiteral("Color")));
        s.Titulo = p.value(QStringLiteral("Titulo"));
        s.EnLeyenda = p.value(QStringLiteral("IncluirEnLeyenda")) == QLatin1String("SI");
        s.TrianguloInvertido = s.Tipo == TSerieGrafico::TTipo::Puntos &&
                               p.value(QStringLiteral("Estilo")) == QLatin1String("Triangulo Invertido");
        s.Puntos = LeerPuntos(p.value(QStringLiteral("Valores")), s.Color, paleta);
        g.Series << s;
    }
    return g;
}
