#pragma once
// The banded report engine that takes the place of the report component pack: a report is a
// page size with margins, a dataset and bands (title, page header, column header, detail,
// group headers and footers, summary, page footer), each band a height and its elements laid
// out in millimetres. A run walks the dataset once and hands every finished page to a
// destination (screen, printer, PDF, data exports) before it starts the next, so a long
// listing takes the memory of one page. A report that prints the page count runs a counting
// pass first.

#include "platform/report/EvaluadorExpresion.h"
#include "platform/report/PaginaVectorial.h"
#include "platform/report/RenderizadorPagina.h"

#include <QDateTime>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TInforme;

enum class TTipoBanda {
    Titulo,
    CabeceraPagina,
    CabeceraColumnas,
    Detalle,
    CabeceraGrupo,
    PieGrupo,
    Resumen,
    PiePagina
};

enum class TAlineacion { Izquierda, Derecha, Centro };

struct TFuenteInforme {
    QString Nombre = QStringLiteral("Arial");
    int Tamano = 10; // points
    TFontStyles Estilo = 0;
    TColor Color = clBlack;
    bool operator==(const TFuenteInforme&) const = default;
};

// One value of a printed band as the data exports receive it.
struct TCeldaInforme {
    double X = 0;
    QString Texto;  // as printed
    QVariant Valor; // the value behind it (numbers and dates keep their type)
};

// The values an element sees while a band is printed: the current record (for a group footer,
// the group's last record), the page number and count, the date of the run.
class TContextoInforme : public TValoresExpresion
{
public:
    // Fields first, then the variables PAGINA (PAGENUMBER), PAGINAS (PAGECOUNT), FECHA (DATE),
    // HORA (TIME), REGISTRO (RECNO: records printed so far), TITULO (REPORTTITLE).
    bool Valor(const QString& nombre, QVariant& valor) const override;
    bool TieneCampo(const QString& nombre) const { return FIndices.contains(nombre.toUpper()); }
    // A field's place in Fila (-1 when the report has no such field), to read it per record
    // without looking its name up; valid while the fields stay those of Campos().
    int IndiceCampo(const QString& nombre) const { return FIndices.value(nombre.toUpper(), -1); }
    // Which definition of the fields the context holds: a place found under one stays valid
    // while this is the same.
    quint64 Campos() const { return FCampos; }
    // Raises EExpresionInforme when an expression reads a name that is neither a field nor a
    // variable.
    void ComprobarNombres(const TEvaluadorExpresion& expresion) const;
    // Whether every name the expression reads keeps its value for the whole run (FECHA, HORA
    // and TITULO, when no field takes the name): its value is then the same on every page.
    bool FijaEnLaEjecucion(const TEvaluadorExpresion& expresion) const;
    QVariant ValorCampo(const QString& nombre) const;

    int Pagina = 0;
    int Paginas = 0;
    int Registro = 0;
    QString Titulo;
    std::vector<QVariant> Fila;
    bool Dibujar = true; // false in the counting pass

    void DefinirCampos(const QStringList& nombres);
    // The run's date and time, split into FECHA and HORA here once: a local time's date and
    // time are each a conversion through the time zone (a look at its file), and a footer
    // asks for them on every page.
    void DefinirFecha(const QDateTime& fecha);
    // Which state the record and the elements are in: a new one (never 0) each time Fila
    // changes and each time a band's AntesDeImprimir may have changed elements, so a field's
    // text made for its band's height serves its drawing. Whoever changes Fila calls it.
    void NuevoEstado();
    quint64 Estado() const { return FEstado; }
    // The page being filled and its current font (to skip repeated font changes).
    TPaginaVectorial* PaginaActual = nullptr;
    std::optional<TFuenteInforme> FuenteActual;

private:
    QHash<QString, int> FIndices;
    QVariant FDia;  // FECHA: the date at midnight
    QVariant FHora; // HORA: "hh:mm:ss"
    quint64 FCampos = 0;
    quint64 FEstado = 0; // 0: no record read yet
};

// An element of a band, placed in millimetres from the band's top-left corner.
class TElementoInforme
{
public:
    TElementoInforme(double x, double y, double ancho, double alto)
        : X(x)
        , Y(y)
        , Ancho(ancho)
        , Alto(alto)
    {
    }
    virtual ~TElementoInforme() = default;

    QString Nombre;
    double X, Y, Ancho, Alto;
    bool Visible = true;

    // Checks names and compiles expressions before the first page (raises EExpresionInforme).
    virtual void Preparar(const TContextoInforme& contexto) {}
    virtual void Dibujar(TPaginaVectorial& pagina, double x0, double y0,
                         TContextoInforme& contexto) = 0;
    // Text elements give a cell to the data exports.
    virtual bool Exportable() const { return false; }
    virtual TCeldaInforme Celda(const TContextoInforme& contexto) const { return {}; }
    // The names the element reads (to know whether the page count is needed).
    virtual QStringList Nombres() const { return {}; }
};

// A text in a box: left, right or centred, cut at the box's width, or with AjusteLinea
// broken into lines at blanks (a word wider than the box at its characters). Wrapped lines
// beyond the box's height are not printed unless Estirar lets the box, and its band, grow
// with its text.
class TTextoInforme : public TElementoInforme
{
public:
    using TElementoInforme::TElementoInforme;
    TFuenteInforme Fuente;
    TAlineacion Alineacion = TAlineacion::Izquierda;
    QString Formato; // number mask ("#,##0.00") or date format
    bool Recortar = true;
    bool AjusteLinea = false;
    bool Estirar = false;

    virtual QVariant Valor(const TContextoInforme& contexto) const = 0;
    // True when Valor depends on the context's record alone (and on the element's own
    // settings): the text made in one state of the context (TContextoInforme::Estado) is then
    // its text until the state changes. A subclass whose Valor reads anything else (the page,
    // a total, the clock) answers false.
    virtual bool ValorDelRegistro() const { return false; }
    // The value where it already is (a field's in the record), read without a copy of it; null
    // when Valor makes it. A subclass that changes what Valor answers answers null here.
    virtual const QVariant* ValorEnSitio(const TContextoInforme&) const { return nullptr; }
    QString Texto(const TContextoInforme& contexto) const;
    // The lines a text takes in a width (millimetres) in a font; an empty text has none.
    static QStringList PartirLineas(const QString& texto, const TFuenteInforme& fuente,
                                    double ancho);
    // Distance between wrapped lines, in millimetres.
    static double AltoLinea(const TFuenteInforme& fuente);
    // The height the text needs from the box's top: its Alto, or more for a stretching
    // wrapped text of several lines.
    double AltoNecesario(const TContextoInforme& contexto) const;
    void Dibujar(TPaginaVectorial& pagina, double x0, double y0,
                 TContextoInforme& contexto) override;
    bool Exportable() const override { return true; }
    TCeldaInforme Celda(const TContextoInforme& contexto) const override;

private:
    // A band asks a text for its height, draws it and exports it: the value is formatted and
    // its lines broken once for all three (and again only when the value, mask, font or width
    // changed). A number's text is written into the storage of the one before when nothing
    // else holds that (a page written straight into its PDF keeps no text).
    // Both structs declare their constructor: std::optional's members below are instantiated
    // before the defaults of a nested struct are read, and clang then finds it not
    // default-constructible (emplace() refused).
    struct TUltimoTexto {
        TUltimoTexto() {}
        QVariant Valor;
        QString Formato;
        QString Texto;
        quint64 Version = 0; // a new one each time Texto is made
    };
    // The lines of the last text and the width each takes, measured once for the band's
    // height and for the drawing that places them.
    struct TUltimasLineas {
        TUltimasLineas() {}
        quint64 Version = 0; // of the text they were made from (TUltimoTexto::Version)
        TFuenteInforme Fuente;
        double Ancho = 0;
        // Fuente's measures, found once for every text measured in it.
        std::optional<TMedidaTexto> Medida;
        QStringList Lineas; // empty when the text is its only line (most values)
        std::vector<double> Medidas; // one per line
        const QString& Linea(int i, const QString& texto) const
        {
            return Lineas.isEmpty() ? texto : Lineas[i];
        }
    };
    mutable std::optional<TUltimoTexto> FUltimoTexto;
    mutable std::optional<TUltimasLineas> FUltimasLineas;
    mutable quint64 FEstado = 0; // the context's state FUltimoTexto was made in (0: none)
    mutable quint64 FVersiones = 0;
    // The text of a value: the last one's when the value and mask are the same, else made
    // and kept with the value (taken over, or copied from where it stands).
    const QString& TextoDe(QVariant&& valor) const;
    const QString& TextoDe(const QVariant& valor) const;
    const QString* TextoGuardado(const QVariant& valor) const;
    TUltimoTexto& NuevoTexto(const QVariant& valor) const;
    // Inline in Informe.cpp, its only user: a cell asks for both twice.
    inline const QString& TextoActual(const TContextoInforme& contexto) const;
    const QString& TextoNuevo(const TContextoInforme& contexto) const; // TextoActual's text made
    // The lines of the last text made (the one TextoActual answered).
    inline const TUltimasLineas& Lineas() const;
    const TUltimasLineas& LineasNuevas() const; // Lineas' lines made
    // Inline in Informe.cpp too: every text of a band is drawn through them.
    inline void EscribirLinea(TPaginaVectorial& pagina, double x0, double y, TContextoInforme& contexto,
                              const QString& texto, double medida) const;
    inline void DibujarLineas(TPaginaVectorial& pagina, double x0, double y0,
                              TContextoInforme& contexto) const;
};

// A fixed text.
class TEtiquetaInforme : public TTextoInforme
{
public:
    TEtiquetaInforme(double x, double y, double ancho, double alto, const QString& caption)
        : TTextoInforme(x, y, ancho, alto)
        , Caption(caption)
    {
    }
    QString Caption;
    QVariant Valor(const TContextoInforme&) const override { return Caption; }
};

// A field of the report's dataset.
class TCampoInforme : public TTextoInforme
{
public:
    TCampoInforme(double x, double y, double ancho, double alto, const QString& campo)
        : TTextoInforme(x, y, ancho, alto)
        , Campo(campo)
    {
    }
    QString Campo;
    void Preparar(const TContextoInforme& contexto) override;
    QVariant Valor(const TContextoInforme& contexto) const override;
    bool ValorDelRegistro() const override { return true; }
    // Inline: a subclass's (the listing's) reads it without a further call, once a cell.
    const QVariant* ValorEnSitio(const TContextoInforme& contexto) const override
    {
        if (FIndice >= 0 && FCampos == contexto.Campos() && size_t(FIndice) < contexto.Fila.size())
            return &contexto.Fila[size_t(FIndice)];
        return nullptr;
    }

private:
    // The field's place, found once per run instead of by its name for every record.
    int FIndice = -1;
    quint64 FCampos = 0;
};

// An expression over fields and variables (see TEvaluadorExpresion).
class TExpresionInforme : public TTextoInforme
{
public:
    TExpresionInforme(double x, double y, double ancho, double alto, const QString& expresion)
        : TTextoInforme(x, y, ancho, alto)
        , Expresion(expresion)
    {
    }
    QString Expresion;
    void Preparar(const TContextoInforme& contexto) override;
    QVariant Valor(const TContextoInforme& contexto) const override;
    const QVariant* ValorEnSitio(const TContextoInforme& contexto) const override;
    QStringList Nombres() const override;

private:
    std::optional<TEvaluadorExpresion> FEvaluador;
    // An expression of the run's fixed values alone (a footer's date) is evaluated once a run.
    bool FFija = false;
    mutable std::optional<QVariant> FValorFijo;
};

enum class TFuncionTotal { Suma, Cuenta, Media, Minimo, Maximo };

// A total over the detail records printed since it was last reset: in a group footer with
// ReiniciarAlImprimir the group's total, in the summary the final one, in the detail band
// without reset a running total, in the page footer with reset the page's total.
class TTotalInforme : public TTextoInforme
{
public:
    TTotalInforme(double x, double y, double ancho, double alto, TFuncionTotal funcion,
                  const QString& expresion)
        : TTextoInforme(x, y, ancho, alto)
        , Funcion(funcion)
        , Expresion(expresion)
    {
    }
    TFuncionTotal Funcion;
    QString Expresion; // the value added up per record (unused by Cuenta)
    bool ReiniciarAlImprimir = true;

    void Preparar(const TContextoInforme& contexto) override;
    QVariant Valor(const TContextoInforme& contexto) const override;
    QStringList Nombres() const override;
    // The record into each of the totals (a listing's dozen, every record), without a call for
    // each.
    static void AcumularEn(const std::vector<TTotalInforme*>& totales, const TContextoInforme& contexto);
    void Reiniciar();

private:
    // One record's value into the sum, the least and the greatest (inline in Informe.cpp: a
    // double into a sum or a mean, a listing's totals a dozen a record, without a call).
    inline void Anadir(const QVariant& valor);
    inline void AcumularRegistro(const TContextoInforme& contexto); // the record into this total
    void AnadirOtro(const QVariant& valor);
    void AnadirExtremos(const QVariant& valor);
    std::optional<TEvaluadorExpresion> FEvaluador;
    // A total of a plain field reads it at its place in the record (found once per run), as
    // the field elements do: a listing adds up every numeric column twice per record.
    int FIndice = -1;
    quint64 FCampos = 0;
    double FSuma = 0;
    qint64 FCuenta = 0;
    QVariant FMinimo, FMaximo;
};

// Rectangles and lines.
class TFiguraInforme : public TElementoInforme
{
public:
    enum class TForma { Rectangulo, LineaHorizontal, LineaVertical };
    TFiguraInforme(double x, double y, double ancho, double alto, TForma forma)
        : TElementoInforme(x, y, ancho, alto)
        , Forma(forma)
    {
    }
    TForma Forma;
    int AnchoPluma = 1; // pixels at the report's DPI
    TColor ColorPluma = clBlack;
    TPenStyle EstiloPluma = TPenStyle::psSolid;
    TColor ColorRelleno = clWhite;
    TBrushStyle EstiloRelleno = TBrushStyle::bsClear;
    void Dibujar(TPaginaVectorial& pagina, double x0, double y0,
                 TContextoInforme& contexto) override;
};

// A picture stretched to its box (a company logo).
class TImagenInforme : public TElementoInforme
{
public:
    TImagenInforme(double x, double y, double ancho, double alto, const QImage& imagen)
        : TElementoInforme(x, y, ancho, alto)
        , Imagen(imagen)
    {
    }
    QImage Imagen;
    void Dibujar(TPaginaVectorial& pagina, double x0, double y0,
                 TContextoInforme& contexto) override;
};

// A barcode of an expression's value, drawn as vector bars. The symbology lives with the print
// engine: Codificador turns the text into the symbol's module grid (dark pixel = module).
class TCodigoBarrasInforme : public TElementoInforme
{
public:
    TCodigoBarrasInforme(double x, double y, double ancho, double alto, const QString& expresion,
                         std::function<QImage(const QString&)> codificador)
        : TElementoInforme(x, y, ancho, alto)
        , Expresion(expresion)
        , Codificador(std::move(codificador))
    {
    }
    QString Expresion;
    std::function<QImage(const QString&)> Codificador;
    void Preparar(const TContextoInforme& contexto) override;
    void Dibujar(TPaginaVectorial& pagina, double x0, double y0,
                 TContextoInforme& contexto) override;
    QStringList Nombres() const override;

private:
    std::optional<TEvaluadorExpresion> FEvaluador;
};

class TBandaInforme
{
public:
    using TAntesDeImprimir = std::function<void(TBandaInforme& banda, bool& imprimir)>;

    TBandaInforme(TTipoBanda tipo, double alto)
        : Tipo(tipo)
        , Alto(alto)
    {
    }
    TTipoBanda Tipo;
    double Alto; // millimetres
    QString Nombre;
    bool Visible = true;
    // Starts a new page before the band (unless the page is still empty).
    bool ForzarNuevaPagina = false;
    // Group headers: printed again at the top of every page the group runs on to.
    bool RepetirEnPaginaNueva = false;
    // Group headers: the group's key (a field name or an expression) and its footer.
    QString Expresion;
    TBandaInforme* Pie = nullptr;
    // Called before each print with the record being printed; set imprimir to false to skip.
    // A report that prints the page count calls it in both passes.
    TAntesDeImprimir AntesDeImprimir;

    template <class T, class... A> T& Agregar(A&&... argumentos)
    {
        auto elemento = std::make_unique<T>(std::forward<A>(argumentos)...);
        T& referencia = *elemento;
        FElementos.push_back(std::move(elemento));
        return referencia;
    }
    const std::vector<std::unique_ptr<TElementoInforme>>& Elementos() const { return FElementos; }

private:
    std::vector<std::unique_ptr<TElementoInforme>> FElementos;
};

// Receives a run's pages one by one (the page is gone after the call) and, for the data
// exports, one row of cells per band printed (page headers and footers and repeated headers
// left out).
class TDestinoInforme
{
public:
    virtual ~TDestinoInforme() = default;
    virtual void Comenzar(const TInforme& informe) {}
    // A page begins, its size set and nothing drawn yet: a destination that takes each step
    // as it is made has the page send it there (TPaginaVectorial::EscribirDirectoEn, EnviarPasosA).
    // The run neither changes nor reads a step once made.
    virtual void AbrirPagina(TPaginaVectorial& pagina) {}
    virtual void Pagina(const TPaginaVectorial& pagina) {}
    virtual void Fila(TTipoBanda tipo, const std::vector<TCeldaInforme>& celdas) {}
    // False for a destination that takes pages only: the run then makes no rows of cells.
    virtual bool RecibeFilas() const { return true; }
    virtual void Terminar() {}
};

class TInforme
{
public:
    TInforme();
    ~TInforme();
    TInforme(const TInforme&) = delete;
    TInforme& operator=(const TInforme&) = delete;

    QString Titulo;
    double AnchoPagina = 210, AltoPagina = 297;
    double MargenSuperior = 10, MargenInferior = 10, MargenIzquierdo = 10, MargenDerecho = 10;
    int DPI = 150;   // resolution the pen widths in pixels refer to
    QDateTime Fecha; // printed as FECHA/HORA; the time of the run when null

    // The records: read whole from the first to the last, in the dataset's order (groups
    // expect it sorted by their keys); the cursor is put back afterwards.
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    // Whether a report is bound to the dataset: keyed tables read whole for reports.
    static bool DataSetEnUso(const TDataSet* dataSet);

    TBandaInforme& AgregarBanda(TTipoBanda tipo, double alto);
    // A group (nested inside the groups added before it): its header; the footer is header.Pie.
    TBandaInforme& AgregarGrupo(const QString& expresion, double altoCabecera, double altoPie);
    TBandaInforme* Banda(TTipoBanda tipo) const;
    const std::vector<std::unique_ptr<TBandaInforme>>& Bandas() const { return FBandas; }
    const std::vector<TBandaInforme*>& Grupos() const { return FGrupos; }

    // Runs the report into the destination and answers the number of pages. Raises
    // EExpresionInforme for a wrong expression or an unknown field before any page is made.
    int Generar(TDestinoInforme& destino);
    int Paginas() const { return FPaginas; }

private:
    TDataSet* FDataSet = nullptr;
    std::vector<std::unique_ptr<TBandaInforme>> FBandas;
    std::vector<TBandaInforme*> FGrupos;
    int FPaginas = 0;
};
