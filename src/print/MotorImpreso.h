#pragma once
// The layout engine of print formats: it lays out one document (a header row and its lines) page
// by page onto the vector page model, and hands every finished page to an output (preview,
// PDF writer, printer). Character printers get their texts as raw bytes instead.

#include "platform/report/PaginaVectorial.h"
#include "print/EtiquetasFormato.h"
#include "print/FormatoImpreso.h"
#include "print/MapeoDispositivo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class TDataSet;
class TField;
class TTablasEnlazadas;

// Where the pages of a run go. Pages are handed over as they are finished.
class TSalidaImpreso
{
public:
    virtual ~TSalidaImpreso() = default;
    // `clave`: the key of the document that produced the page. False stops the run.
    virtual bool Pagina(TPaginaVectorial&& pagina, const QString& clave) = 0;
    // Raw bytes for the printer's pass-through channel (character printers, "Asci" items).
    virtual void Crudo(const QByteArray& bytes) { Q_UNUSED(bytes); }
    // Printer output: copies, first label position, raw texts and "Asci" items.
    virtual bool EsImpresora() const { return false; }
};

// The plain characters a character printer gets: accented vowels become plain ones, "ñ" "n",
// every other character from 127 up a blank; then the Windows-1252 bytes.
QByteArray TextoCrudo(const QString& texto);
// "code,code,...": the characters of the decimal codes, up to the first empty element.
QString TextoCodigosAsci(const QString& argumento);
// What the format editor's test print shows for an item's field, reference, concatenation or
// expression: every name abbreviated to initials and its last word (NumeroAlbaran:
// N.Albaran), quoted literals and operators as written.
QString AbreviarReferencias(const QString& texto);

class TMotorImpreso
{
public:
    TMotorImpreso();
    ~TMotorImpreso();
    TMotorImpreso(const TMotorImpreso&) = delete;
    TMotorImpreso& operator=(const TMotorImpreso&) = delete;

    // ---- set by the caller ----
    TFormatoImpreso* Formato = nullptr;
    TSalidaImpreso* Salida = nullptr;
    // The header table, positioned on the document to print.
    TDataSet* Cabecera = nullptr;
    // The lines of the current document (nullptr: none), in index order.
    std::function<TDataSet*()> LineasDocumento;
    TTablasEnlazadas* Enlaces = nullptr;
    // The standard display format of a field name (empty: the shortest number text).
    std::function<QString(const QString&)> PlantillaCampo;
    std::function<bool(const QString&)> CampoNoVisible;
    std::function<QString(const QString& nombre, const TDataSet*)> GrupoAnalisis;
    std::function<QString(const QString& texto, const QString& idioma)> Traducir;
    QString MarcaAgua;
    QString FormularioOrigen; // "fGENEIMPR": the format editor's test print
    QString NombreEmpresa;
    // The active company's data the formats print with "Vari" (RazonSocialEmpresa, NIFEmpresa,
    // DireccionEmpresa, ...), by variable name; the caller fills it once per run.
    std::map<QString, QString> DatosEmpresa;
    QString CarpetaDatos; // relative picture names
    bool TieneTicketBAI = false;
    bool TieneSDH = false;
    // The clock of "FechaImpresion" and "FechaYHoraImpresion" (now when unset).
    std::optional<QDateTime> Ahora;

    // ---- state of the run ----
    int ContadorPaginas = 0;
    int NumeroPagina = 0;
    int NumeroCopia = 1;
    bool Detenido = false; // the output refused a page
    TMapeoDispositivo Mapeo;

    // Before the first document of a run.
    void IniciarEjecucion();
    // After a format was loaded and parsed: its keys reach the mapping, a new sheet starts.
    void FormatoCargado();
    // Lays out the current header row's pages; false when the run must stop.
    bool ImprimirDocumento(const QString& clave);
    // Hands the last page to the output.
    void Terminar();

    // Breaks a memo into the lines that fit W millimetres in the current font (exposed for the
    // tests).
    QStringList PartirMemo(const QString& texto, double anchoMM);
    // Lays out one text; exposed for the tests of the text rules.
    void DibujarTexto(double x, double y, double w, const QString& texto, const QString& alineacion);
    TPaginaVectorial* PaginaActual() { return FPagina ? &*FPagina : nullptr; }
    const TFuenteActual& Fuente() const { return FFuente; }
    // Runs one line of a format (item or system key) on the current row.
    void EjecutarLinea(const QString& linea);
    // Sums of the run (field, value), in registration order.
    std::vector<std::pair<QString, double>> Sumas;

private:
    struct TContinuacion; // memo lines printed after their line

    bool EsPrueba() const { return FormularioOrigen == QLatin1String("fGENEIMPR"); }
    bool EsPantalla() const { return !Salida || !Salida->EsImpresora(); }
    TDataSet* TablaActual() const;
    TField* Campo(const QString& nombre) const;
    QString TextoCampo(const QString& nombre) const;

    void EjecutarSeccion(const QStringList& seccion);
    void EjecutarItem(const TLineaFormato& l, const QString& linea);
    void ItemText(const TLineaFormato& l);
    void ItemVari(const TLineaFormato& l);
    void ItemCamp(const TLineaFormato& l);
    void ItemConc(const TLineaFormato& l);
    void ItemExpr(const TLineaFormato& l);
    void ItemSuma(const TLineaFormato& l);
    void ItemISum(const TLineaFormato& l);
    void ItemFont(const TLineaFormato& l);
    void ItemRect(const TLineaFormato& l);
    void ItemLine(const TLineaFormato& l);
    void ItemGraf(const TLineaFormato& l);
    void ItemCBar(const TLineaFormato& l);
    void ItemDMtx(const TLineaFormato& l);
    void ItemQRCd(const TLineaFormato& l);
    void ItemAsci(const TLineaFormato& l);

    QString TextoValorCampo(TField* campo, const TLineaFormato& l, int parte) const;
    // A text line (no article and no quantity) prints no zero quantity, price or amount.
    static bool EsLineaTexto(TDataSet* lineas);
    bool CeroEnLineaTexto(double valor) const
    {
        return FLineaTexto && Mapeo.EstaProcesandoLineas && valor == 0;
    }
    QString Concatenacion(const QString& texto) const;
    double Expresion(const QString& texto, QString& ultimoOperando) const;
    QString Formatear(double valor, const TLineaFormato& l, int desde, const QString& campo) const;
    // The numeric mask of an item: its positive form and the negative and zero forms that
    // follow it from argument desde + 1 on.
    static QString MascaraItem(const TLineaFormato& l, int desde, const QString& positiva);
    QString ValorEnlazado(const QString& referencia) const;
    // The field of a linked reference on its linked row; nullptr when there is none.
    TField* CampoEnlazado(const QString& referencia) const;
    // continuaEnFilas: in [LINEAS] the lines after the first go on as continuation lines.
    void FlujoMemo(const QString& texto, const TLineaFormato& l, const QString& campo,
                   bool continuaEnFilas = true);
    void DibujarImagen(double x1, double y1, double x2, double y2, const QImage& imagen);
    void DibujarModulos(double x1, double y1, double x2, double y2, const QImage& modulos);
    QImage LeerImagen(const QString& fuente) const;
    void DibujarTextoCrudo(double x, double y, double w, const QString& texto);

    double XMM(double x) const;
    double YMM(double y) const;
    double AnchoMM(double w) const;
    double AnchoTexto(const QString& texto) const;
    void CambiarFuentePagina();

    void NuevaPagina();
    void AvanzarHoja();
    void CabeceraPagina();
    void ImprimirLineas();
    bool ImprimirLinea(TDataSet* lineas, const TContinuacion* continuacion);
    void SaltoPagina(bool continuo, bool conPiePagina);
    void SumarLinea(TDataSet* lineas);
    void RedibujarMarcos(int a);
    void BloqueTicketBAI();
    QStringList Desplazar(const QStringList& seccion, int d, int* maximo = nullptr) const;
    bool EsContinuo() const;
    void Marcar(bool lineas, bool pie);

    std::optional<TPaginaVectorial> FPagina;
    QString FClave;
    TFuenteActual FFuente;
    TFuenteActual FFuenteDefecto;
    bool FPrimeraHojaEjecucion = true;
    QStringList FPieSumaYSigue; // the format's [PIESUMAYSIGUE] as printed in this document
    TDataSet* FLineas = nullptr;
    bool FLineaTexto = false; // the line being printed is a text line
    const TContinuacion* FContinuacion = nullptr;
    std::map<int, std::map<QString, QString>> FMemos; // continuation line -> field -> text
    int FNumeroLinea = 0;
};
