#include "platform/report/DestinosInforme.h"

#include "platform/report/FormatoInforme.h"

#include <QPrinter>

#include <xlsxwriter.h>

#include <stdexcept>

void TDestinoDocumento::Comenzar(const TInforme& informe)
{
    Documento.Paginas.clear();
    Documento.DPI = informe.DPI;
}

void TDestinoPdf::Comenzar(const TInforme& informe)
{
    FDPI = informe.DPI;
    FWriter.BeginFile(FFichero);
}

void TDestinoPdf::AbrirPagina(TPaginaVectorial& pagina)
{
    FWriter.BeginPage(pagina.AnchoMM, pagina.AltoMM);
    pagina.EscribirDirectoEn(FWriter, FDPI);
}

void TDestinoPdf::Pagina(const TPaginaVectorial& pagina)
{
    // A page opened here is in the writer already.
    if (!pagina.Directa())
        TDocumentoVectorial::EscribirPaginaEnPdf(pagina, FWriter, FDPI);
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
