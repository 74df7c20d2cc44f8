#pragma once
// The articles the touch till offers as buttons: drilled down through up to three categories of
// analysis groups (section, family, subfamily), the terminal's favourite articles, or a search by
// description. The state of the browsing (the level and the groups chosen on the way down) lives
// here, with every statement it runs; the window only turns the answers into buttons.
//
// Every value reaches the statements bound: categories, group descriptions, the favourites'
// codes and the text searched for.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class TSqlConnection;

struct TArticuloPLU
{
    QString Codigo;
    QString Descripcion;
};

class TSeleccionPLU
{
public:
    // What a press gives the window: the group buttons to build (only when Grupos is set), the
    // articles to show, or the failure with nothing to change on the screen.
    struct TRespuesta
    {
        bool Ok = true;
        QString Error;
        bool CambiaGrupos = false;
        QStringList Grupos;
        QList<TArticuloPLU> Articulos;
    };

    static constexpr int kCategorias = 3;
    static constexpr int kPorFila = 8;

    explicit TSeleccionPLU(TSqlConnection& Conexion) : m_conexion(Conexion) {}

    // The terminal's settings: the categories ("," list, the first three count) and the
    // favourites ("," list of article codes).
    void Configurar(const QString& GAnalisisPLU, const QString& ArticulosPLU);
    // The category of tab n (1 to 3), empty when the terminal names none.
    QString Categoria(int n) const;

    // "PLUGA1" to "PLUGA3", "PLUGA4" (past the last level), "PLUProductos", "PLUBuscar"; empty
    // before the first press.
    QString Nivel() const { return m_nivel; }
    // The group chosen at level n (1 to 3), empty when none.
    QString GrupoElegido(int n) const { return m_grupos.value(n - 1); }

    // A tab: the groups of its category and every article of them.
    TRespuesta PulsarSeccion(int n);
    // "Productos": the favourite articles; the group buttons go.
    TRespuesta PulsarProductos();
    // "Buscar": the articles whose description holds Texto; the group buttons go.
    TRespuesta Buscar(const QString& Texto);
    // A group button: one level down. Its sub-groups are those of the next category with an
    // article of the chosen group; without any the level stays and the group buttons with it.
    // The articles are those of every group chosen on the way down.
    TRespuesta PulsarGrupo(const QString& Descripcion);

    // The articles a panel shows: none when there are more than Maximo and the terminal does not
    // ask for the first Maximo (MostrarMaximo), else at most Maximo.
    static QList<TArticuloPLU> Limitar(const QList<TArticuloPLU>& Articulos, int Maximo, bool MostrarMaximo);
    // A button's caption: the first four words one per line, each cut out of the rest of the
    // text wherever it occurs, and what is left on a fifth line.
    static QString TextoBotonPLU(const QString& Texto);
    // Button i (from 0) of a panel AnchoPanel wide: squares eight to a row.
    static QRect PosicionBoton(int AnchoPanel, int Indice);
    // The rows of buttons Cuantos buttons take.
    static int Filas(int Cuantos) { return (Cuantos + kPorFila - 1) / kPorFila; }

    // The picture stored for an article ("Foto" of ARTICULO in BLOBTAB); empty when none.
    QByteArray Foto(const QString& Codigo) const;

private:
    bool Grupos(const QString& Sql, const QVariantList& Valores, QStringList& Filas, QString& Error) const;
    bool Articulos(const QString& Sql, const QVariantList& Valores, QList<TArticuloPLU>& Filas, QString& Error) const;
    TRespuesta ArticulosElegidos() const;

    TSqlConnection& m_conexion;
    QStringList m_categorias;
    QStringList m_favoritos;
    QString m_nivel;
    QStringList m_grupos = QStringList(kCategorias);
};
