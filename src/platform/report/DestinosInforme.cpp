#include "platform/report/DestinosInforme.h"

#include "platform/report/FormatoInforme.h"

#include <QPrinter>

#include <xlsxwriter.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

void TDestinoDocumento::Comenzar(const TInforme& informe)
{
    Documento.Paginas.clear();
    Documento.DPI = informe.DPI;
}

// ---- PDF -----------------------------------------------------------------------------------

// The run's side records the pages; the thread, from BeginFile's success to its join, alone
// uses the writer. Pages go one way through the queue and come back emptied for reuse, never
// more than kPaginas of them.
class TDestinoPdf::TEscritura final : public TPasosPagina
{
    // A finished page's steps, kept for the writer's thread: a text is its position and its
    // characters in the page's one buffer of characters; a font change, a line, a box, a picture
    // or a barcode is kept whole (a few a page). The storage is kept from one page to the next.
    class TPaginaGrabada
    {
    public:
        void Empezar(double anchoMM, double altoMM)
        {
            FAnchoMM = anchoMM;
            FAltoMM = altoMM;
            FPasos.clear();
            FLargo = 0;
            FCajas.clear();
            FOtros.clear();
        }
        void Texto(double x, double y, const QString& texto)
        {
            FPasos.push_back({x, y, Copiar(texto), texto.size(), 0, TClase::Texto});
        }
        // A clipped text: its visible part and the box it is cut to.
        void TextoCortado(double x, double y, const QString& visible, const QRectF& caja)
        {
            FPasos.push_back(
                {x, y, Copiar(visible), visible.size(), FCajas.size(), TClase::Cortado});
            FCajas.push_back(caja);
        }
        // Its steps and the room its characters took, and room made for as many.
        size_t Pasos() const { return FPasos.size(); }
        size_t Sitio() const { return FCaracteres.size(); }
        void Reservar(size_t pasos, size_t sitio)
        {
            FPasos.reserve(pasos);
            FCaracteres.resize(std::max(FCaracteres.size(), sitio));
        }
        void Otro(TElementoVectorial&& elemento)
        {
            FPasos.push_back({0, 0, 0, 0, FOtros.size(), TClase::Otro});
            FOtros.push_back(std::move(elemento));
        }
        // The page into the writer: the calls a direct page makes, in its order.
        void EscribirEn(TPdfVectorialWriter& writer, int dpi) const
        {
            writer.BeginPage(FAnchoMM, FAltoMM);
            const QChar* caracteres = reinterpret_cast<const QChar*>(FCaracteres.data());
            for (const TPaso& p : FPasos) {
                switch (p.Clase) {
                case TClase::Texto:
                    writer.DrawText(p.X, p.Y, QString::fromRawData(caracteres + p.Inicio, p.Largo));
                    break;
                case TClase::Cortado:
                    writer.DrawVisibleText(p.X, p.Y,
                                           QString::fromRawData(caracteres + p.Inicio, p.Largo),
                                           FCajas[p.Indice]);
                    break;
                case TClase::Otro:
                    TDocumentoVectorial::EscribirElementoEnPdf(FOtros[p.Indice], writer, dpi);
                    break;
                }
            }
        }

    private:
        enum class TClase : unsigned char { Texto, Cortado, Otro };
        struct TPaso {
            double X, Y;
            qsizetype Inicio, Largo; // the characters of a text
            size_t Indice;           // the box of a clipped text, the element of another step
            TClase Clase;
        };
        double FAnchoMM = 210, FAltoMM = 297;
        std::vector<TPaso> FPasos;
        // The characters of the page's texts, FLargo of them; its size is the room for them,
        // grown when a text does not fit (not made for every text).
        std::vector<char16_t> FCaracteres;
        size_t FLargo = 0;
        std::vector<QRectF> FCajas;
        std::vector<TElementoVectorial> FOtros;

        Q_ALWAYS_INLINE qsizetype Copiar(const QString& texto)
        {
            const size_t inicio = FLargo;
            const size_t n = size_t(texto.size());
            if (FCaracteres.size() - inicio < n)
                FCaracteres.resize(std::max(2 * FCaracteres.size(), inicio + n + 4096));
            std::memcpy(FCaracteres.data() + inicio, texto.constData(), n * sizeof(char16_t));
            FLargo = inicio + n;
            return qsizetype(inicio);
        }
    };

public:
    TEscritura(const QString& fichero, int dpi)
        : FDPI(dpi)
    {
        FWriter.BeginFile(fichero);
        FNombre = FWriter.CurrentFontName();
        FTamano = FWriter.CurrentFontSize();
        FEstilo = FWriter.CurrentFontStyle();
        FHilo = std::thread([this] { Escribir(); });
    }
    ~TEscritura() override
    {
        if (!FHilo.joinable())
            return;
        {
            const std::lock_guard<std::mutex> cierre(FMutex);
            FAbandonar = true;
        }
        FCambio.notify_all();
        FHilo.join();
    }

    void Abrir(TPaginaVectorial& pagina)
    {
        Empezar(pagina.AnchoMM, pagina.AltoMM);
        pagina.EnviarPasosA(*this);
    }

    void Pagina(const TPaginaVectorial& pagina)
    {
        if (!pagina.Directa()) {
            // A page recorded elsewhere: its steps as a direct page would have sent them.
            Empezar(pagina.AnchoMM, pagina.AltoMM);
            for (const TElementoVectorial& e : pagina.Elementos) {
                if (e.Tipo == TElementoVectorial::TTipo::Fuente)
                    CambiarFuente(e.Texto, e.Tamano, e.Color, e.Estilo);
                else if (e.Tipo == TElementoVectorial::TTipo::Texto)
                    Texto(e.X1, e.Y1, e.Texto, e.Corte);
                else
                    Paso(TElementoVectorial(e));
            }
        }
        Entregar();
    }

    void Terminar()
    {
        if (FHilo.joinable()) {
            Entregar();
            {
                const std::lock_guard<std::mutex> cierre(FMutex);
                FFin = true;
            }
            FCambio.notify_all();
            FHilo.join();
        }
        if (FError)
            std::rethrow_exception(FError);
    }

    void CambiarFuente(const QString& nombre, int tamano, TColor color, TFontStyles estilo) override
    {
        // A step made on a page handed over already is left out (the run makes none).
        if (!FActual)
            return;
        // The writer's font as it will stand when it draws this page's next texts.
        if (!nombre.isEmpty())
            FNombre = nombre;
        if (tamano > 0)
            FTamano = tamano;
        FEstilo = estilo;
        FActual->Otro(TElementoVectorial::Fuente(nombre, tamano, color, estilo));
    }

    void Texto(double x, double y, const QString& texto, double anchoCorte) override
    {
        // The writer leaves out an empty text, and a clipped text of which nothing shows.
        if (texto.isEmpty() || !FActual)
            return;
        if (!(anchoCorte > 0)) {
            FActual->Texto(x, y, texto);
            return;
        }
        // The font is measured here, on the run's thread, as the writer would measure it.
        const QString visible =
            TRenderizadorPagina::TextoVisible(texto, anchoCorte, FNombre, FTamano, FEstilo);
        if (!visible.isEmpty())
            FActual->TextoCortado(
                x, y, visible,
                TRenderizadorPagina::CajaCorteMM(x, y, anchoCorte, FNombre, FTamano, FEstilo));
    }

    void Paso(TElementoVectorial&& elemento) override
    {
        if (FActual)
            FActual->Otro(std::move(elemento));
    }

private:
    // The pages there are: the one being recorded, those waiting and the one being written.
    // Enough that the run goes on while the thread, woken, waits for a core (a millisecond and
    // more on a loaded machine, four pages of a listing's run at eight): a few tens of
    // kilobytes each.
    static constexpr size_t kPaginas = 32;
    // The thread, idle, is woken when this many pages wait (or the run ends), not for every
    // page (a system call a page on the run's side). The run never waits for a free page with
    // the thread asleep: with all kPaginas waiting, the thread was woken.
    static constexpr size_t kLote = 4;
    TPdfVectorialWriter FWriter;
    int FDPI;
    QString FNombre;
    int FTamano = 10;
    TFontStyles FEstilo = 0;
    std::unique_ptr<TPaginaGrabada> FActual;

    std::mutex FMutex;
    std::condition_variable FCambio;
    std::deque<std::unique_ptr<TPaginaGrabada>> FCola;    // finished, to be written
    std::vector<std::unique_ptr<TPaginaGrabada>> FLibres; // written, to be reused
    size_t FHechas = 0;                                   // pages made, at most kPaginas
    size_t FPasosUltima = 0, FSitioUltima = 0;            // the last page handed over's
    bool FFin = false, FAbandonar = false;
    std::exception_ptr FError; // the writer's failure, raised again on the run's thread
    std::thread FHilo;

    // A page to record into: one written already, a new one while there are fewer than
    // kPaginas, else the first one the thread gives back.
    void Empezar(double anchoMM, double altoMM)
    {
        Entregar(); // a page opened before and not handed over goes first, as in the writer
        std::unique_lock<std::mutex> cierre(FMutex);
        FCambio.wait(cierre, [this] { return FError || !FLibres.empty() || FHechas < kPaginas; });
        if (FError)
            std::rethrow_exception(FError);
        const bool nueva = FLibres.empty();
        if (!nueva) {
            FActual = std::move(FLibres.back());
            FLibres.pop_back();
        } else {
            FActual = std::make_unique<TPaginaGrabada>();
            ++FHechas;
        }
        cierre.unlock();
        // A new page takes the room the page recorded last took (most likely one more like
        // it), not grown text by text.
        if (nueva)
            FActual->Reservar(FPasosUltima, FSitioUltima);
        FActual->Empezar(anchoMM, altoMM);
    }

    void Entregar()
    {
        if (!FActual)
            return;
        {
            const std::lock_guard<std::mutex> cierre(FMutex);
            if (FError)
                std::rethrow_exception(FError);
            FPasosUltima = FActual->Pasos();
            FSitioUltima = FActual->Sitio();
            FCola.push_back(std::move(FActual));
            if (FCola.size() < kLote)
                return;
        }
        FCambio.notify_all();
    }

    // The thread: each page in its turn (the writer puts a page into the file as the next one
    // begins), the file's end when the run has handed over its last page.
    void Escribir()
    {
        try {
            for (;;) {
                std::unique_ptr<TPaginaGrabada> pagina;
                {
                    std::unique_lock<std::mutex> cierre(FMutex);
                    FCambio.wait(cierre, [this] { return FAbandonar || FFin || !FCola.empty(); });
                    if (FAbandonar)
                        return;
                    if (FCola.empty())
                        break;
                    pagina = std::move(FCola.front());
                    FCola.pop_front();
                }
                pagina->EscribirEn(FWriter, FDPI);
                {
                    const std::lock_guard<std::mutex> cierre(FMutex);
                    FLibres.push_back(std::move(pagina));
                }
                FCambio.notify_all();
            }
            FWriter.EndFile();
        } catch (...) {
            {
                const std::lock_guard<std::mutex> cierre(FMutex);
                FError = std::current_exception();
            }
            FCambio.notify_all();
        }
    }
};

TDestinoPdf::TDestinoPdf(const QString& fichero)
    : FFichero(fichero)
{
}

TDestinoPdf::~TDestinoPdf() = default;

void TDestinoPdf::Comenzar(const TInforme& informe)
{
    FEscritura.reset(); // a run before that did not end
    FEscritura = std::make_unique<TEscritura>(FFichero, informe.DPI);
}

void TDestinoPdf::AbrirPagina(TPaginaVectorial& pagina)
{
    if (FEscritura)
        FEscritura->Abrir(pagina);
}

void TDestinoPdf::Pagina(const TPaginaVectorial& pagina)
{
    if (FEscritura)
        FEscritura->Pagina(pagina);
}

void TDestinoPdf::Terminar()
{
    if (FEscritura)
        FEscritura->Terminar();
}

void TDestinoImpresora::Comenzar(const TInforme& informe)
{
    FImpresion = std::make_unique<TImpresionPaginas>(FImpresora, informe.DPI);
}

void TDestinoImpresora::Pagina(const TPaginaVectorial& pagina)
{
    if (FImpresion && !FImpresion->Pagina(pagina))
        FCorrecto = false;
}

void TDestinoImpresora::Terminar()
{
    if (FImpresion && !FImpresion->Terminar())
        FCorrecto = false;
}

// ---- CSV -----------------------------------------------------------------------------------

QString TDestinoCsv::Celda(const QString& texto)
{
    if (!texto.contains(u';') && !texto.contains(u'"') && !texto.contains(u'\n') &&
        !texto.contains(u'\r'))
        return texto;
    QString doblado = texto;
    doblado.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doblado + u'"';
}

void TDestinoCsv::Comenzar(const TInforme&)
{
    FSalida = std::make_unique<QSaveFile>(FFichero);
    if (!FSalida->open(QIODevice::WriteOnly))
        throw std::runtime_error(FSalida->errorString().toStdString());
    FSalida->write("\xEF\xBB\xBF");
}

void TDestinoCsv::Fila(TTipoBanda, const std::vector<TCeldaInforme>& celdas)
{
    QStringList textos;
    for (const TCeldaInforme& celda : celdas)
        textos.append(Entrecomillar ? u'"' + QString(celda.Texto).replace(u'"', QStringLiteral("\"\"")) + u'"'
                                    : Celda(celda.Texto));
    FSalida->write((textos.join(u';') + QStringLiteral("\r\n")).toUtf8());
}

void TDestinoCsv::Terminar()
{
    if (!FSalida->commit())
        throw std::runtime_error(FSalida->errorString().toStdString());
    FSalida.reset();
}

// ---- XLSX ----------------------------------------------------------------------------------

namespace
{

void Comprobar(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string("Excel: ") + lxw_strerror(error));
}

// The decimals a printed number shows ("1.234,50" -> 2).
int Decimales(const QString& texto)
{
    const int coma = int(texto.lastIndexOf(u','));
    if (coma < 0)
        return 0;
    int n = 0;
    for (int i = coma + 1; i < texto.size() && texto.at(i).isDigit(); ++i)
        ++n;
    return n;
}

} // namespace

TDestinoXlsx::~TDestinoXlsx()
{
    if (FLibro)
        workbook_close(FLibro);
}

void TDestinoXlsx::Comenzar(const TInforme&)
{
    if (!FTemporal.isValid())
        throw std::runtime_error(FTemporal.errorString().toStdString());
    const QByteArray temporal = QFile::encodeName(FTemporal.path());
    lxw_workbook_options opciones = {};
    opciones.tmpdir = const_cast<char*>(temporal.constData());
    const QByteArray nombre = QFile::encodeName(FFichero);
    FLibro = workbook_new_opt(nombre.constData(), &opciones);
    if (!FLibro)
        throw std::runtime_error("Excel: no se puede crear el libro");
    FHoja = workbook_add_worksheet(FLibro, nullptr);
    FNegrita = workbook_add_format(FLibro);
    format_set_bold(FNegrita);
    FFecha = workbook_add_format(FLibro);
    format_set_num_format(FFecha, "dd/mm/yyyy");
}

lxw_format* TDestinoXlsx::FormatoNumero(const TCeldaInforme& celda)
{
    const int decimales = Decimales(celda.Texto);
    auto it = FNumeros.constFind(decimales);
    if (it != FNumeros.constEnd())
        return *it;
    lxw_format* formato = workbook_add_format(FLibro);
    const QByteArray mascara =
        decimales == 0 ? QByteArray("#,##0") : "#,##0." + QByteArray(decimales, '0');
    format_set_num_format(formato, mascara.constData());
    FNumeros.insert(decimales, formato);
    return formato;
}

void TDestinoXlsx::Fila(TTipoBanda tipo, const std::vector<TCeldaInforme>& celdas)
{
    const bool cabecera = tipo == TTipoBanda::CabeceraColumnas || tipo == TTipoBanda::Titulo;
    for (size_t c = 0; c < celdas.size(); ++c) {
        const TCeldaInforme& celda = celdas[c];
        const auto columna = lxw_col_t(c);
        if (celda.Texto.isEmpty())
            continue;
        if (FormatoInforme::EsNumero(celda.Valor)) {
            Comprobar(worksheet_write_number(FHoja, lxw_row_t(FFila), columna,
                                             celda.Valor.toDouble(), FormatoNumero(celda)));
        } else if (celda.Valor.typeId() == QMetaType::QDateTime) {
            const QDateTime f = celda.Valor.toDateTime();
            lxw_datetime fecha = {f.date().year(), f.date().month(),  f.date().day(),
                                  f.time().hour(), f.time().minute(), double(f.time().second())};
            Comprobar(worksheet_write_datetime(FHoja, lxw_row_t(FFila), columna, &fecha, FFecha));
        } else {
            const QByteArray texto = celda.Texto.toUtf8();
            Comprobar(worksheet_write_string(FHoja, lxw_row_t(FFila), columna, texto.constData(),
                                             cabecera ? FNegrita : nullptr));
        }
    }
    ++FFila;
}

void TDestinoXlsx::Terminar()
{
    lxw_workbook* libro = FLibro;
    FLibro = nullptr;
    Comprobar(workbook_close(libro));
}

// ---- runs ----------------------------------------------------------------------------------

namespace EjecutarInforme
{

TDocumentoVectorial Documento(TInforme& informe)
{
    TDestinoDocumento destino;
    informe.Generar(destino);
    return std::move(destino.Documento);
}

int Pdf(TInforme& informe, const QString& fichero)
{
    TDestinoPdf destino(fichero);
    return informe.Generar(destino);
}

int Csv(TInforme& informe, const QString& fichero)
{
    TDestinoCsv destino(fichero);
    return informe.Generar(destino);
}

int Xlsx(TInforme& informe, const QString& fichero)
{
    TDestinoXlsx destino(fichero);
    return informe.Generar(destino);
}

bool Imprimir(TInforme& informe, QPrinter& impresora)
{
    TDestinoImpresora destino(impresora);
    informe.Generar(destino);
    return destino.Correcto();
}

} // namespace EjecutarInforme
