#pragma once
// Where a report run goes: a document kept whole (the preview), a PDF written page by page,
// a printer, and the data exports (CSV, XLSX) that take one row per printed band.

#include "platform/report/Informe.h"
#include "platform/report/PdfVectorialWriter.h"
#include "platform/report/RenderizadorPagina.h"

#include <QSaveFile>
#include <QTemporaryDir>

class QPrinter;

// Keeps every page (for the preview, which pages back and forth).
class TDestinoDocumento : public TDestinoInforme
{
public:
    TDocumentoVectorial Documento;
    void Comenzar(const TInforme& informe) override;
    void Pagina(const TPaginaVectorial& pagina) override { Documento.Paginas.push_back(pagina); }
    bool RecibeFilas() const override { return false; }
};

// Writes each page to the PDF file as soon as it is finished. The run's thread records a page's
// steps as the run draws them (a text as its position and a copy of its characters, no element
// kept per text) and a thread of the destination's own, one a run, writes the finished pages
// into the file in their order, a few pages waiting at most: the run does not wait for the
// file's operators and bytes, and a long listing takes the memory of a few pages. Raises
// std::runtime_error with the file system's message: opening the file at Comenzar, a failed
// write at the next page or at Terminar. Destroyed without Terminar (a run that failed), it
// stops its thread and leaves no half-written file.
class TDestinoPdf : public TDestinoInforme
{
public:
    explicit TDestinoPdf(const QString& fichero);
    ~TDestinoPdf() override;
    void Comenzar(const TInforme& informe) override;
    void AbrirPagina(TPaginaVectorial& pagina) override;
    void Pagina(const TPaginaVectorial& pagina) override;
    void Terminar() override;
    bool RecibeFilas() const override { return false; }

private:
    QString FFichero;
    class TEscritura;
    std::unique_ptr<TEscritura> FEscritura;
};

// Prints each page as soon as it is finished.
class TDestinoImpresora : public TDestinoInforme
{
public:
    explicit TDestinoImpresora(QPrinter& impresora)
        : FImpresora(impresora)
    {
    }
    void Comenzar(const TInforme& informe) override;
    void Pagina(const TPaginaVectorial& pagina) override;
    void Terminar() override;
    bool RecibeFilas() const override { return false; }
    bool Correcto() const { return FCorrecto; }

private:
    QPrinter& FImpresora;
    std::unique_ptr<TImpresionPaginas> FImpresion;
    bool FCorrecto = true;
};

// CSV for spreadsheets: UTF-8 with a byte-order mark, ";" between cells, CR LF between rows,
// cells holding ";", quotes or line breaks between quotes (quotes doubled). Cells are the
// printed texts. The file appears whole or not at all. Raises std::runtime_error.
class TDestinoCsv : public TDestinoInforme
{
public:
    explicit TDestinoCsv(const QString& fichero)
        : FFichero(fichero)
    {
    }
    void Comenzar(const TInforme& informe) override;
    void Fila(TTipoBanda tipo, const std::vector<TCeldaInforme>& celdas) override;
    void Terminar() override;
    static QString Celda(const QString& texto);
    // Every cell between quotes (the report preview's export).
    bool Entrecomillar = false;

private:
    QString FFichero;
    std::unique_ptr<QSaveFile> FSalida;
};

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An Excel workbook of one sheet: numbers as numbers (with the mask's decimals), dates as
// dates, the rest as text; header bands in bold. Raises std::runtime_error.
class TDestinoXlsx : public TDestinoInforme
{
public:
    explicit TDestinoXlsx(const QString& fichero)
        : FFichero(fichero)
    {
    }
    ~TDestinoXlsx() override;
    void Comenzar(const TInforme& informe) override;
    void Fila(TTipoBanda tipo, const std::vector<TCeldaInforme>& celdas) override;
    void Terminar() override;

private:
    QString FFichero;
    QTemporaryDir FTemporal; // libxlsxwriter's work files
    lxw_workbook* FLibro = nullptr;
    lxw_worksheet* FHoja = nullptr;
    lxw_format* FNegrita = nullptr;
    lxw_format* FFecha = nullptr;
    QHash<int, lxw_format*> FNumeros; // by decimals
    int FFila = 0;
    lxw_format* FormatoNumero(const TCeldaInforme& celda);
};

// Convenience runs of a report.
namespace EjecutarInforme
{
TDocumentoVectorial Documento(TInforme& informe);
int Pdf(TInforme& informe, const QString& fichero);
int Csv(TInforme& informe, const QString& fichero);
int Xlsx(TInforme& informe, const QString& fichero);
bool Imprimir(TInforme& informe, QPrinter& impresora);
} // namespace EjecutarInforme
