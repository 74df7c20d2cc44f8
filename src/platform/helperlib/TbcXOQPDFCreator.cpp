// qpdf 11: use its standard smart pointers, without the transition warnings.
#define POINTERHOLDER_TRANSITION 4

#include "platform/helperlib/TbcXOQPDFCreator.h"

#include "platform/base/Proceso.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/FirmaPDF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <list>

namespace
{

// One value for the whole process, shared by every instance. The reference serves both to set it
// and to read it; while it is empty, MSWordAPDF searches for the program itself.
QString& ProgramaOffice()
{
    static QString programa;
    return programa;
}

// Writes `salida` to the destination through a temporary file beside it, so a failure leaves
// no half-written PDF.
bool Escribir(QPDF& salida, const QString& destino, QString& msgError)
{
    // Being in the same folder as the destination, the temporary file can be renamed without
    // crossing file systems.
    const QString temporal = destino + QStringLiteral(".tmp");
    // QPDFWriter keeps the name's pointer until write(): the bytes must outlive it.
    const QByteArray nombre = QFile::encodeName(temporal);
    QPDFWriter w(salida, nombre.constData());
    w.setStaticID(false);
    // Throws on failure, before the existing destination has been touched; the callers turn the
    // exception into a message.
    w.write();
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        msgError = QStringLiteral("No se puede escribir el archivo ") + destino;
        return false;
    }
    return true;
}

// "1-3,5,z" over `total` pages -> page numbers from 1; empty when the text is not valid.
QList<int> Paginas(const QString& rango, int total)
{
    // With 10 pages, "1-3,5,z" gives 1, 2, 3, 5, 10 and "3-1" gives 3, 2, 1. Order and repetitions
    // are kept as written. One bad part voids the whole range: "1,11" gives an empty list and not
    // page 1.
    QList<int> paginas;
    const auto numero = [total](QString t, bool& ok) {
        t = t.trimmed();
        if (t.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0) {
            ok = true;
            return total;
        }
        const int n = t.toInt(&ok);
        ok = ok && n >= 1 && n <= total;
        return n;
    };
    for (const QString& parte : rango.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList extremos = parte.split(QLatin1Char('-'));
        bool ok1 = false, ok2 = false;
        // "-3" splits into an empty text and "3"; the empty text is not a number, so open ranges
        // are rejected. "1-2-3" has three ends and is rejected as well.
        const int desde = numero(extremos.value(0), ok1);
        const int hasta = extremos.size() == 2 ? numero(extremos.value(1), ok2) : desde;
        if (!ok1 || (extremos.size() == 2 && !ok2) || extremos.size() > 2)
            return {};
        // The exit test comes after the page is added, so both ends are included and a single page
        // passes through once. The step follows the direction of the range, so `hasta` is always
        // reached.
        for (int p = desde;; p += desde <= hasta ? 1 : -1) {
            paginas << p;
            if (p == hasta)
                break;
        }
    }
    return paginas;
}

} // namespace

void TbcXOQPDFCreator::EstablecerProgramaOffice(const QString& programa)
{
    ProgramaOffice() = programa;
}

void TbcXOQPDFCreator::AsignarImagen(int Imagen)
{
    m_imagen = QImage();
    // The number cannot be turned into an image here. Only the fact that one was given is kept, so
    // that CrearPDF can explain why there is nothing to draw.
    m_handleSinImagen = Imagen != 0;
}

void TbcXOQPDFCreator::AsignarImagen(const QImage& imagen)
{
    m_imagen = imagen;
    // A real image cancels an earlier numeric handle, so the last call to either overload decides.
    m_handleSinImagen = false;
}

bool TbcXOQPDFCreator::CrearPDF(const QString& PathArchivoPDF, const QString& Formato,
                                QString& msgError)
{
    msgError.clear();
    if (m_imagen.isNull()) {
        msgError = m_handleSinImagen
                       ? QStringLiteral("La imagen indicada por un identificador de mapa de bits "
                                        "no está disponible en este sistema.")
                       : QStringLiteral("No se ha asignado ninguna imagen.");
        return false;
    }
    // The size is the text before the first comma, in any case: " letter ,Horizontal" gives
    // "LETTER". The orientation is looked for in the whole text and is portrait unless
    // "Horizontal" appears.
    const QString tamano = Formato.section(',', 0, 0).trimmed().toUpper();
    static const QHash<QString, QPageSize::PageSizeId> tamanos = {
        {"", QPageSize::A4},   {"A4", QPageSize::A4},         {"A3", QPageSize::A3},
        {"A5", QPageSize::A5}, {"LETTER", QPageSize::Letter}, {"LEGAL", QPageSize::Legal}};
    if (!tamanos.contains(tamano)) {
        msgError = QStringLiteral("Formato de página no válido: ") + Formato;
        return false;
    }
    // Page size, orientation and resolution must be set before the painter begins, because the
    // viewport read afterwards is measured in dots of that page.
    QPdfWriter pdf(PathArchivoPDF);
    pdf.setPageSize(QPageSize(tamanos.value(tamano)));
    pdf.setPageOrientation(Formato.contains(QLatin1String("Horizontal"), Qt::CaseInsensitive)
                               ? QPageLayout::Landscape
                               : QPageLayout::Portrait);
    pdf.setResolution(300);
    QPainter pintor;
    if (!pintor.begin(&pdf)) {
        msgError = QStringLiteral("No se puede escribir el archivo ") + PathArchivoPDF;
        return false;
    }
    const QRect area = pintor.viewport();
    // The image is enlarged or reduced to the largest size that fits without distortion: 1000x500
    // in an area of 2000x3000 is drawn at 2000x1000. It is placed at the top left, not centred.
    const QSize ajustada = m_imagen.size().scaled(area.size(), Qt::KeepAspectRatio);
    pintor.drawImage(QRect(area.topLeft(), ajustada), m_imagen);
    // Ending the painter completes the PDF, so this must come before success is reported.
    pintor.end();
    return true;
}

bool TbcXOQPDFCreator::FirmarPDF(const QString& PathArchivoPDFOrigen,
                                 const QString& PathArchivoPDFDestino,
                                 const QString& HuellaDigitalCertificado, bool EsFirmaVisible,
                                 int X1, int Y1, int X2, int Y2, QString& msgError)
{
    msgError.clear();
    const auto cert = TAlmacenCertificados::Buscar(HuellaDigitalCertificado, &msgError);
    if (!cert)
        return false;
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    // The dates are tested before TFirmaPDF is called, so a certificate that is expired or not yet
    // valid does not lead to a signed file.
    if (ahora < cert->ValidoDesde() || ahora > cert->ValidoHasta()) {
        msgError = QStringLiteral("El certificado ") + cert->NombreComun() +
                   QStringLiteral(" no está vigente.");
        return false;
    }
    return TFirmaPDF::Firmar(PathArchivoPDFOrigen, PathArchivoPDFDestino, *cert, EsFirmaVisible,
                             {X1, Y1, X2, Y2}, &msgError);
}

bool TbcXOQPDFCreator::MSWordAPDF(const QString& PathArchivoOrigenWord,
                                  const QString& PathArchivoDestinoPDF, QString& msgError)
{
    msgError.clear();
    // A program set through EstablecerProgramaOffice wins; otherwise "soffice" is searched for in
    // the system path.
    const QString programa = !ProgramaOffice().isEmpty()
                                 ? ProgramaOffice()
                                 : QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (programa.isEmpty()) {
        msgError = QStringLiteral("No es posible convertir documentos Word a PDF: LibreOffice no "
                                  "está instalado.");
        return false;
    }
    if (!QFileInfo::exists(PathArchivoOrigenWord)) {
        msgError = QStringLiteral("No se encuentra el documento ") + PathArchivoOrigenWord;
        return false;
    }
    // A profile of its own, so a LibreOffice already open by the user does not take the job.
    QTemporaryDir trabajo;
    // The profile and the output both live in the temporary directory, which is deleted when the
    // function returns. That is why the result has to be copied out before then.
    const QStringList argumentos = {QStringLiteral("-env:UserInstallation=") +
                                        QUrl::fromLocalFile(trabajo.filePath("perfil")).toString(),
                                    QStringLiteral("--headless"),
                                    QStringLiteral("--norestore"),
                                    QStringLiteral("--convert-to"),
                                    QStringLiteral("pdf"),
                                    QStringLiteral("--outdir"),
                                    trabajo.filePath("salida"),
                                    QFileInfo(PathArchivoOrigenWord).absoluteFilePath()};
    QByteArray salida;
    const int rc = TProceso::EjecutarYEsperar(programa, argumentos, 180000, &salida);
    // The converter names its output after the source without its last extension:
    // "informe.v2.docx" gives "informe.v2.pdf". completeBaseName keeps the inner dot, which
    // baseName would cut.
    const QString generado =
        trabajo.filePath("salida/") + QFileInfo(PathArchivoOrigenWord).completeBaseName() + ".pdf";
    // An exit code of 0 is not enough: the expected file must be there too.
    if (rc != 0 || !QFileInfo::exists(generado)) {
        msgError = QStringLiteral("LibreOffice no ha podido convertir el documento ") +
                   PathArchivoOrigenWord;
        return false;
    }
    // QFile::copy does not overwrite, so an earlier file is removed. This happens only after the
    // conversion has succeeded, so a failed one leaves the earlier PDF in place.
    QFile::remove(PathArchivoDestinoPDF);
    if (!QFile::copy(generado, PathArchivoDestinoPDF)) {
        msgError = QStringLiteral("No se puede escribir el archivo ") + PathArchivoDestinoPDF;
        return false;
    }
    return true;
}

bool TbcXOQPDFCreator::MergeListaArchivosPDF(const QString& PathsArchivosPDF,
                                             const QString& pathArchivoDestino, QString& msgError)
{
    // Commas separate the paths, so a path that contains one must go through the list overload.
    // Blanks around each path are trimmed there, so "a.pdf, b.pdf" works.
    return MergeListaArchivosPDF(PathsArchivosPDF.split(QLatin1Char(','), Qt::SkipEmptyParts),
                                 pathArchivoDestino, msgError);
}

bool TbcXOQPDFCreator::MergeListaArchivosPDF(const QStringList& rutas,
                                             const QString& pathArchivoDestino, QString& msgError)
{
    msgError.clear();
    if (rutas.isEmpty()) {
        msgError = QStringLiteral("No se ha indicado ningún archivo PDF.");
        return false;
    }
    // Tells the handler below which phase failed: it holds the path being read, and is cleared
    // before writing so that a later exception is reported against the destination.
    QString actual;
    try {
        // A list keeps its elements in place as it grows, which the pages' references to their
        // documents need. Being declared before `salida`, it is also destroyed after it.
        std::list<QPDF> entradas; // pages keep pointing into their documents until written
        QPDF salida;
        salida.emptyPDF();
        QPDFPageDocumentHelper paginasSalida(salida);
        for (const QString& ruta : rutas) {
            actual = ruta.trimmed();
            entradas.emplace_back();
            entradas.back().setSuppressWarnings(true);
            entradas.back().processFile(QFile::encodeName(actual).constData());
            // The false argument appends each page at the end, so the output follows the order of
            // `rutas`.
            for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(entradas.back()).getAllPages())
                paginasSalida.addPage(p, false);
        }
        actual.clear();
        return Escribir(salida, pathArchivoDestino, msgError);
    } catch (const std::exception& e) {
        msgError = (actual.isEmpty()
                        ? QStringLiteral("No se puede escribir el archivo ") + pathArchivoDestino
                        : QStringLiteral("No se puede leer el PDF ") + actual) +
                   ": " + QString::fromUtf8(e.what());
        return false;
    }
}

bool TbcXOQPDFCreator::ExtraerPaginasPDF(const QString& PathArchivoPDFOrigen,
                                         const QString& PathArchivoPDFDestino,
                                         const QString& RangoPaginas, QString& msgError)
{
    msgError.clear();
    try {
        // Must stay alive until Escribir has finished, because the pages added to `salida` still
        // read their content from it.
        QPDF entrada;
        entrada.setSuppressWarnings(true);
        entrada.processFile(QFile::encodeName(PathArchivoPDFOrigen).constData());
        const auto paginas = QPDFPageDocumentHelper(entrada).getAllPages();
        // The range can only be interpreted once the document is open, since "z" and the upper
        // limit depend on its number of pages.
        const QList<int> elegidas = Paginas(RangoPaginas, int(paginas.size()));
        if (elegidas.isEmpty()) {
            msgError = QStringLiteral("El rango de páginas no es válido: ") + RangoPaginas;
            return false;
        }
        QPDF salida;
        salida.emptyPDF();
        QPDFPageDocumentHelper paginasSalida(salida);
        // Pages are numbered from 1 and the vector from 0, so page 3 is element 2. The output
        // follows the order requested: "5,1" puts page 5 first.
        for (int n : elegidas)
            paginasSalida.addPage(paginas.at(size_t(n - 1)), false);
        return Escribir(salida, PathArchivoPDFDestino, msgError);
    } catch (const std::exception& e) {
        msgError = QStringLiteral("No se puede leer el PDF ") + PathArchivoPDFOrigen + ": " +
                   QString::fromUtf8(e.what());
        return false;
    }
}
