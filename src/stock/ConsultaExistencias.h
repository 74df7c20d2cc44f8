#pragma once
// The stock enquiry over a range of articles: each article's stock, reserved, available and
// pending quantities, in its unit of measure or its alternative purchase or sale unit. The
// figures of a row are asked once, when the row is first shown or filtered, and kept until the
// unit or the range changes; they are asked for the whole window of rows the row lies in, a
// few statements per window whatever its size (never one per row).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class TMDAlmacen;
struct TCifrasArticulo;

struct TExistenciasArticulo
{
    QString Codigo;
    QString Descripcion;
    QString UnidadMedida, UnidadAlternativaCompra, UnidadAlternativaVenta;
    bool Calculada = false;
    double Existencia = 0, Reservado = 0, Disponible = 0;
    double PendienteEnviar = 0, PendienteRecibir = 0, PendienteFabricar = 0;
    QString Unidad;
};

enum class TUnidadConsulta { Medida, Compra, Venta };

class TConsultaExistencias
{
public:
    explicit TConsultaExistencias(TMDAlmacen& Almacen);

    // The articles between the two codes (bound; an empty start also takes the articles with an
    // empty or null code), narrowed by the analysis-group conditions the data module built.
    // A range with no other condition is read a block of articles at a time in code order (the
    // first block at once, the next ones by LeerMas), so the first screen costs the same
    // whatever the number of articles; a narrowed one is read whole.
    bool Aplicar(const QString& Desde, const QString& Hasta, const QString& SentenciaJOIN = {},
                 const QString& SentenciaWHERE = {});
    // Whether every article of the enquiry has been read.
    bool Completa() const { return m_completa; }
    // Reads the next block of articles (LeerTodas: all the rest); how many were added (0 once
    // complete, or on a failure, which it reports). The first block holds FilasPantalla rows,
    // each next one twice as many as the one before, up to kFilasBloqueMaximo: a long scroll
    // reads its articles in a few statements, and its windows of figures seldom stop short at
    // the end of a block. The first block is the first window of figures: the first screen
    // reads no article it does not compute (200 of them cost the program about as much as the
    // bare query of the screen), and the blocks that follow end where the windows of a scroll
    // going on end (50, 150, 350 rows).
    int LeerMas();
    int LeerTodas();
    static constexpr int kFilasBloque = 50;
    static constexpr int kFilasBloqueMaximo = 6400;
    // The rows a screen of the grid shows, told before Aplicar: the first block and the first
    // window of figures are that many rows (kFilasBloque until told; at least
    // kFilasPantallaMinima, at most kFilasTramoMaximo), each next block or window of a scroll
    // going on twice as many as the one before. A grid that shows fewer than 50 rows then has
    // no figure computed that it does not show.
    void SetFilasPantalla(int Filas);
    int FilasPantalla() const { return m_pantalla; }
    static constexpr int kFilasPantallaMinima = 10;
    void SetUnidad(TUnidadConsulta Unidad);
    TUnidadConsulta Unidad() const { return m_unidad; }
    // Conditions on the computed columns: "Campo;Operador;Valor" with "=", ">=" or "<=". Every
    // article is read first: the conditions choose among all of them.
    void SetFiltros(const QStringList& Filtros);
    const QStringList& Filtros() const { return m_filtros; }
    // Whether the article passes the conditions (without any, it does, computing nothing).
    bool Acepta(int Indice);
    // The index of an article read (-1 when it is none of them).
    int Indice(const QString& Codigo) const { return m_indices.value(Codigo, -1); }

    // The rows that pass the filters (all those read, without filters), as indexes of the
    // articles read.
    const QVector<int>& Visibles() const { return m_visibles; }
    int Articulos() const { return int(m_filas.size()); }
    // The article as read, its figures not computed.
    const TExistenciasArticulo& Leido(int Indice) const { return m_filas[Indice]; }
    // The article's row, its figures computed the first time it is asked for.
    const TExistenciasArticulo& Fila(int Indice);
    // How many rows had their figures computed (each at most once per unit).
    int Calculadas() const { return m_calculadas; }
    // The rows computed together: the window (of the articles read, in order) a row lies in.
    // A window asked for right after the rows computed last (a scroll going on) computes twice
    // as many rows as the one before, up to kFilasTramoMaximo: a full scroll costs a few
    // statements, the first screen no more than its window. Windows start at a multiple of the
    // screen's rows (FilasPantalla), so a scroll going on finds each next window where the last
    // one ended.
    static constexpr int kFilasVentana = 50;
    static constexpr int kFilasTramoMaximo = 500;
    static_assert(kFilasBloque == kFilasVentana, "the first block is the first window");
    // The value of a computed column by name; false for another name.
    static bool ValorColumna(const TExistenciasArticulo& f, const QString& Campo, double& Valor);

private:
    // Reads up to Filas more articles of the range after the last one read (all with Filas < 0).
    int LeerBloque(int Filas);
    // LeerBloque, the rows read then shown as the filters say.
    int Leer(int Filas);
    void Agregar(const QString& Codigo, const QString& Descripcion, const QString& Medida, const QString& Compra,
                 const QString& Venta);
    // Computes the rows not yet computed of the window of the row.
    void CalcularVentana(int Indice);
    void Calcular(TExistenciasArticulo& f, const TCifrasArticulo& Cifras);
    void Filtrar();

    TMDAlmacen& m_almacen;
    QVector<TExistenciasArticulo> m_filas;
    QVector<int> m_visibles;
    QHash<QString, int> m_indices;
    QStringList m_filtros;
    TUnidadConsulta m_unidad = TUnidadConsulta::Medida;
    int m_calculadas = 0;
    bool m_seguidos = true; // the articles read are all those of their range (no other condition)
    bool m_completa = true;
    QString m_desde, m_hasta; // the range of a lazily read enquiry
    QString m_ultimo;         // the last code read, as the engine keeps it
    int m_fabricacionConFilas = -1; // the manufacturing reads that may find rows, as the first block told
    int m_pantalla = kFilasBloque; // the rows of the first block and the first window
    int m_bloque = kFilasBloque;   // the rows of the next block
    int m_finTramo = -1; // the row after the rows computed last
    int m_tramo = kFilasVentana;
};
