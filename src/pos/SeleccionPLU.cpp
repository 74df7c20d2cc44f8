/*
 * Finds the articles to offer on buttons, by going down levels of article groups, from a list of
 * favourites or by a search in the descriptions. Configurar has to supply the categories and
 * favourites first. PulsarSeccion, PulsarProductos and Buscar start afresh, resetting m_grupos
 * (the groups chosen) and m_nivel (the current level); PulsarGrupo goes on from the level
 * PulsarSeccion left. Their answers carry the rows read, and the message in Error when a statement
 * failed. Limitar, TextoBotonPLU and PosicionBoton only prepare the display and use neither the
 * database nor that state.
 */
#include "pos/SeleccionPLU.h"

#include "platform/db/SqlConnection.h"

#include <algorithm>

namespace
{
// Ends in WHERE, so what Articulos puts between this and kOrden must be a condition that is not
// empty.
const QString kArticulos = QStringLiteral("SELECT Codigo, Descripcion FROM ARTICULO WHERE ");
const QString kOrden = QStringLiteral(" ORDER BY Codigo");
// The articles of the groups of one description, whatever their category.
const QString kCondicionGrupo = QStringLiteral(
    "Codigo IN (SELECT ClaveTabla FROM GRANTAB JOIN GRANALIS ON GRANTAB.GrupoAnalisis = GRANALIS.Codigo "
    "WHERE NombreTabla = 'ARTICULO' AND Descripcion = ?)");
const QString kNiveles[] = {QStringLiteral("PLUGA1"), QStringLiteral("PLUGA2"), QStringLiteral("PLUGA3"),
                            QStringLiteral("PLUGA4")};
const QString kFin = QStringLiteral("FIN");

// The text up to the first blank, taken off the front of Resto.
QString TomarPalabra(QString& Resto)
{
    const int blanco = Resto.indexOf(QLatin1Char(' '));
    const QString palabra = blanco < 0 ? Resto : Resto.left(blanco);
    Resto = blanco < 0 ? QString() : Resto.mid(blanco + 1);
    return palabra;
}

void QuitarBlancoInicial(QString& Texto)
{
    if (Texto.startsWith(QLatin1Char(' ')))
        Texto.remove(0, 1);
}

QString Marcas(int Cuantas)
{
    QStringList m;
    for (int i = 0; i < Cuantas; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}
} // namespace

void TSeleccionPLU::Configurar(const QString& GAnalisisPLU, const QString& ArticulosPLU)
{
    // Elements are kept as they stand, blanks and empty ones included, so a category keeps its
    // position in the list. An empty text still gives one empty element, which leaves
    // PulsarProductos at least one marker for its IN list.
    m_categorias = GAnalisisPLU.split(QLatin1Char(','));
    m_favoritos = ArticulosPLU.split(QLatin1Char(','));
}

// Counts from 1. A number out of range, or past the end of a shorter configured list, gives an
// empty category.
QString TSeleccionPLU::Categoria(int n) const
{
    return n >= 1 && n <= kCategorias ? m_categorias.value(n - 1) : QString();
}

bool TSeleccionPLU::Grupos(const QString& Sql, const QVariantList& Valores, QStringList& Filas, QString& Error) const
{
    const TSqlResult r = m_conexion.Execute(Sql, Valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& fila : r.rows)
        Filas << fila.value(0).toString();
    return true;
}

bool TSeleccionPLU::Articulos(const QString& Sql, const QVariantList& Valores, QList<TArticuloPLU>& Filas,
                              QString& Error) const
{
    const TSqlResult r = m_conexion.Execute(kArticulos + Sql + kOrden, Valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& fila : r.rows)
        Filas.append({fila.value(0).toString(), fila.value(1).toString()});
    return true;
}

TSeleccionPLU::TRespuesta TSeleccionPLU::PulsarSeccion(int n)
{
    m_grupos = QStringList(kCategorias);
    // The clamp only keeps the index inside kNiveles; Categoria below still gets n as passed, so a
    // number out of range asks for the empty category.
    m_nivel = kNiveles[std::clamp(n, 1, kCategorias) - 1];
    const QString categoria = Categoria(n);
    TRespuesta r;
    r.CambiaGrupos = true;
    // The articles are read only if the groups were, so Error keeps the message of the first
    // statement that failed.
    r.Ok = Grupos(QStringLiteral("SELECT Descripcion FROM GRANALIS WHERE CategoriaGrupo = ? ORDER BY Codigo"),
                  {categoria}, r.Grupos, r.Error) &&
           Articulos(QStringLiteral("Codigo IN (SELECT ClaveTabla FROM GRANTAB JOIN GRANALIS ON "
                                    "GRANTAB.GrupoAnalisis = GRANALIS.Codigo WHERE NombreTabla = 'ARTICULO' "
                                    "AND CategoriaGrupo = ?)"),
                     {categoria}, r.Articulos, r.Error);
    return r;
}

TSeleccionPLU::TRespuesta TSeleccionPLU::PulsarProductos()
{
    m_grupos = QStringList(kCategorias);
    m_nivel = QStringLiteral("PLUProductos");
    TRespuesta r;
    r.CambiaGrupos = true;
    QVariantList codigos;
    for (const QString& c : m_favoritos)
        codigos << c;
    r.Ok = Articulos(QStringLiteral("Codigo IN (") + Marcas(int(codigos.size())) + QLatin1Char(')'), codigos,
                     r.Articulos, r.Error);
    return r;
}

// Finds the text anywhere in the description. It is bound as a value, but % and _ inside it still
// act as LIKE wildcards, and an empty text matches whatever description is not null.
TSeleccionPLU::TRespuesta TSeleccionPLU::Buscar(const QString& Texto)
{
    m_grupos = QStringList(kCategorias);
    m_nivel = QStringLiteral("PLUBuscar");
    TRespuesta r;
    r.CambiaGrupos = true;
    r.Ok = Articulos(QStringLiteral("Descripcion LIKE ?"), {QLatin1Char('%') + Texto + QLatin1Char('%')}, r.Articulos,
                     r.Error);
    return r;
}

TSeleccionPLU::TRespuesta TSeleccionPLU::PulsarGrupo(const QString& Descripcion)
{
    // The level's position from 0: "PLUGA2" gives 1. A name not in kNiveles, such as "PLUBuscar",
    // gives the array's length.
    const int nivel = int(std::find(std::begin(kNiveles), std::end(kNiveles), m_nivel) - std::begin(kNiveles));
    TRespuesta r;
    if (nivel >= kCategorias) {
        // Past the last level, or in the favourites or a search: no group buttons to press.
        r.Ok = false;
        return r;
    }
    // nivel counts from 0 and Categoria from 1, hence the + 2: a group pressed at "PLUGA1" (nivel
    // 0) looks for its subgroups in Categoria(2).
    const QString siguiente = nivel + 1 < kCategorias ? Categoria(nivel + 2) : kFin;
    m_grupos[nivel] = Descripcion;
    m_nivel = kNiveles[nivel + 1];
    QStringList subgrupos;
    // A subgroup is a group of the next category that shares at least one article with the group
    // pressed. Groups chosen at earlier levels play no part here; they narrow only the articles.
    r.Ok = Grupos(QStringLiteral("SELECT Descripcion FROM GRANALIS WHERE CategoriaGrupo = ? AND Codigo IN "
                                 "(SELECT GrupoAnalisis FROM GRANTAB WHERE NombreTabla = 'ARTICULO' AND ClaveTabla IN "
                                 "(SELECT ClaveTabla FROM GRANTAB JOIN GRANALIS ON GRANTAB.GrupoAnalisis = "
                                 "GRANALIS.Codigo WHERE NombreTabla = 'ARTICULO' AND Descripcion = ?)) ORDER BY Codigo"),
                  {siguiente, Descripcion}, subgrupos, r.Error);
    if (!r.Ok)
        return r;
    if (subgrupos.isEmpty()) {
        // Nothing below: the level stays, the group chosen narrows the articles.
        m_nivel = kNiveles[nivel];
        if (nivel + 1 < kCategorias)
            m_grupos[nivel + 1].clear();
    } else {
        r.CambiaGrupos = true;
        r.Grupos = subgrupos;
    }
    // Only these three fields are copied: the second answer knows nothing of the subgroups, and
    // assigning it whole would lose CambiaGrupos and Grupos.
    const TRespuesta a = ArticulosElegidos();
    r.Ok = a.Ok;
    r.Error = a.Error;
    r.Articulos = a.Articulos;
    return r;
}

// An article must belong to all the groups chosen, one condition and one bound value for each,
// added together so that markers and values stay in step. At least one group must be set;
// PulsarGrupo stores the one pressed before calling.
TSeleccionPLU::TRespuesta TSeleccionPLU::ArticulosElegidos() const
{
    QStringList condiciones;
    QVariantList valores;
    for (const QString& g : m_grupos)
        if (!g.isEmpty()) {
            condiciones << kCondicionGrupo;
            valores << g;
        }
    TRespuesta r;
    r.Ok = Articulos(condiciones.join(QStringLiteral(" AND ")), valores, r.Articulos, r.Error);
    return r;
}

// With 30 articles and a maximum of 20 the result is empty, or the first 20 if MostrarMaximo is
// set; 20 or fewer come back whole.
QList<TArticuloPLU> TSeleccionPLU::Limitar(const QList<TArticuloPLU>& Articulos, int Maximo, bool MostrarMaximo)
{
    if (Articulos.size() > Maximo && !MostrarMaximo)
        return {};
    // A negative length would make mid return the whole list, so it is raised to 0.
    return Articulos.mid(0, std::max(Maximo, 0));
}

QString TSeleccionPLU::TextoBotonPLU(const QString& Texto)
{
    QString resto = Texto;
    QuitarBlancoInicial(resto);
    QStringList lineas;
    // The first four words get a line each and what remains shares a fifth: "Agua mineral sin gas
    // grande 1L" ends in the line "grande 1L".
    for (int i = 0; i < 4 && !resto.isEmpty(); ++i) {
        const QString palabra = TomarPalabra(resto);
        if (!palabra.isEmpty())
            resto.remove(palabra);
        QuitarBlancoInicial(resto);
        lineas << palabra;
    }
    if (!resto.isEmpty())
        lineas << resto;
    return lineas.join(QStringLiteral("\r\n"));
}

QRect TSeleccionPLU::PosicionBoton(int AnchoPanel, int Indice)
{
    // Buttons are square, one pixel apart, and start 2 pixels in. With a side of 50, the second in
    // a row has its left edge at 53. A panel of 44 pixels or less gives side 0, not a negative
    // one.
    const int lado = std::max((AnchoPanel - 44) / kPorFila, 0);
    return {(lado + 1) * (Indice % kPorFila) + 2, (lado + 1) * (Indice / kPorFila) + 2, lado, lado};
}

// Empty bytes stand alike for no photo and for a failed statement; the caller gets no error text.
QByteArray TSeleccionPLU::Foto(const QString& Codigo) const
{
    const TSqlResult r = m_conexion.Execute(
        QStringLiteral("SELECT Objeto FROM BLOBTAB WHERE NombreTabla = ? AND ClaveTabla = ? AND IdObjeto = ?"),
        {QStringLiteral("ARTICULO"), Codigo, QStringLiteral("Foto")});
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toByteArray() : QByteArray();
}
