/*
 * Fills, opens, prints and reads the text of office documents. Filling and reading Word files
 * choose their route by the first bytes, not the extension: zip packages are handled directly, and
 * the rest pass through a LibreOffice conversion in a temporary folder. The inner helpers hand
 * failures up as text, and the exported functions show it through Aviso. Separately, the metrics
 * taken by DatosImpresora let SetRichEditPageRect turn margins into a rectangle in printer pixels.
 */
#include "platform/office/AyudanteDocumentos.h"

#include "platform/base/MessageSink.h"
#include "platform/office/ArchivoZip.h"
#include "platform/office/DocumentoWord.h"
#include "platform/office/LectorRTF.h"
#include "platform/office/LibreOffice.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>

namespace office
{

namespace
{

// Returns false so that callers can write "step || Aviso(error)": the message is shown only if the
// step failed, and the whole expression is then false.
bool Aviso(const QString& texto)
{
    TMensajeria::Instance().Mostrar(QStringLiteral("A"), texto);
    return false;
}

// Fills a Word 97-2003 document through a .docx copy made by LibreOffice.
bool RellenarDocumentoDoc(const QString& PathDocumento, const QString& Valores, QString& Error)
{
    QTemporaryDir carpeta;
    TLibreOffice lo;
    QString docx, doc;
    // The chain stops at the first step that fails, leaving that step's reason in Error. The
    // original is only read up to here.
    if (!lo.Convertir(PathDocumento, QStringLiteral("docx"), carpeta.path(), docx, Error) ||
        !RellenarDocumentoWord(docx, Valores, &Error) ||
        !lo.Convertir(docx, QStringLiteral("doc:MS Word 97"),
                      carpeta.filePath(QStringLiteral("doc")), doc, Error))
        return false;
    // QFile::copy does not overwrite, so a .tmp left from before would make it fail.
    QFile::remove(PathDocumento + QStringLiteral(".tmp"));
    if (!QFile::copy(doc, PathDocumento + QStringLiteral(".tmp"))) {
        Error = QStringLiteral("No es posible escribir %1").arg(PathDocumento);
        return false;
    }
    // QFile::rename does not overwrite either, so the original has to go first. That happens only
    // once the filled copy is complete beside it, as "carta.doc.tmp" for "carta.doc".
    QFile::remove(PathDocumento);
    return QFile::rename(PathDocumento + QStringLiteral(".tmp"), PathDocumento);
}

bool Rellenar(const QString& PathDocumento, const QString& Valores, QString& Error)
{
    // A folder is refused as well as a missing path.
    if (!QFileInfo(PathDocumento).isFile()) {
        Error = QStringLiteral("No existe el documento %1").arg(PathDocumento);
        return false;
    }
    if (EsArchivoZip(PathDocumento))
        return RellenarDocumentoWord(PathDocumento, Valores, &Error);
    return RellenarDocumentoDoc(PathDocumento, Valores, Error);
}

QString LeerTextoUtf8(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray datos = f.readAll();
    // The three bytes of a UTF-8 byte order mark are not part of the text.
    if (datos.startsWith("\xEF\xBB\xBF"))
        datos.remove(0, 3);
    return QString::fromUtf8(datos);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where qRound would give 3 and 4.
double RedondeoPar(double x)
{
    return std::nearbyint(x); // the default rounding mode: half to even
}

} // namespace

bool ReemplazarValoresDocumentoWord(const QString& PathDocumento, const QString& Valores)
{
    QString error;
    return Rellenar(PathDocumento, Valores, error) || Aviso(error);
}

bool AbrirDocumentoWord(const QString& PathDocumento, const QString& Valores)
{
    QString error;
    // The editor opens only after a successful fill. The values are already in the file by then,
    // so they stay even if the editor fails to open.
    if (!Rellenar(PathDocumento, Valores, error))
        return Aviso(error);
    TLibreOffice lo;
    return lo.Editar(PathDocumento, error) || Aviso(error);
}

bool ImprimirDocumentoExt(const QString& PathDocumento, const QString& NombreImpresora,
                          const QString& TipoDocumento)
{
    // Any other type, including lower case "doc", returns false without a message; only a failed
    // print shows one.
    if (TipoDocumento != QLatin1String("DOC") && TipoDocumento != QLatin1String("PDF"))
        return false;
    QString error;
    TLibreOffice lo;
    return lo.Imprimir(PathDocumento, NombreImpresora, error) || Aviso(error);
}

QString GetTextFromWordDocument(const QString& FullPathDocumento)
{
    QString error;
    if (EsArchivoZip(FullPathDocumento)) {
        const QString texto = TextoDocumentoWord(FullPathDocumento, &error);
        // Success is judged by the error and not by the text, because a document may really be
        // empty.
        if (error.isEmpty())
            return texto;
        Aviso(error);
        return {};
    }
    QTemporaryDir carpeta;
    TLibreOffice lo;
    QString txt;
    if (!lo.Convertir(FullPathDocumento, QStringLiteral("txt:Text (encoded):UTF8"), carpeta.path(),
                      txt, error)) {
        Aviso(error);
        return {};
    }
    // The text is read into memory before the temporary folder is deleted on return.
    return LeerTextoUtf8(txt);
}

QString GetTextFromRTFDocument(const QString& FullPathDocumento)
{
    QString error;
    const QString texto = TextoArchivoRTF(FullPathDocumento, &error);
    if (!error.isEmpty())
        Aviso(error);
    // Whatever text was obtained is returned even after a warning, unlike the Word reader, which
    // returns nothing on error.
    return texto;
}

TDatosImpresora DatosImpresora(const QPrinter& Impresora)
{
    TDatosImpresora d;
    d.PixelesPulgadaH = Impresora.logicalDpiX();
    d.PixelesPulgadaV = Impresora.logicalDpiY();
    const QRectF papel = Impresora.paperRect(QPrinter::DevicePixel);
    const QRectF pagina = Impresora.pageRect(QPrinter::DevicePixel);
    // The offset is the strip the printer cannot reach, from the paper's edge to the printable
    // area: a quarter of an inch at 600 dpi gives 150.
    d.DesplazamientoH = qRound(pagina.left() - papel.left());
    d.DesplazamientoV = qRound(pagina.top() - papel.top());
    d.AnchoPagina = qRound(pagina.width());
    d.AltoPagina = qRound(pagina.height());
    return d;
}

bool SetRichEditPageRect(QRect& PageRect, const TDatosImpresora& Impresora,
                         const QString& MeasurementType, double RTLeftMargin, double RTRightMargin,
                         double RTTopMargin, double RTBottomMargin)
{
    // Without a unit the rectangle is left untouched and the call still succeeds. Any unit other
    // than "Centimeters" is taken as inches.
    if (MeasurementType.isEmpty())
        return true;
    // Margins are turned into inches first, so 2.54 cm and 1 inch give the same edge.
    const bool centimetros = MeasurementType == QLatin1String("Centimeters");
    const auto pulgadas = [centimetros](double m) { return centimetros ? m / 2.54 : m; };
    const double h = Impresora.PixelesPulgadaH, v = Impresora.PixelesPulgadaV;
    // Margins count from the paper's edge but the rectangle from the printable area, so the offset
    // is taken off: 1 inch at 600 dpi with an offset of 150 gives 600 - 150 = 450. A margin
    // smaller than the offset gives a negative edge.
    const int izquierda = int(RedondeoPar(pulgadas(RTLeftMargin) * h)) - Impresora.DesplazamientoH;
    const int arriba = int(RedondeoPar(pulgadas(RTTopMargin) * v)) - Impresora.DesplazamientoV;
    const int derecha = Impresora.AnchoPagina - int(RedondeoPar(pulgadas(RTRightMargin) * h)) -
                        Impresora.DesplazamientoH;
    const int abajo = Impresora.AltoPagina - int(RedondeoPar(pulgadas(RTBottomMargin) * v)) -
                      Impresora.DesplazamientoV;
    // QRect includes its bottom right corner, hence the - 1: edges at 450 and 4050 give a width of
    // exactly 3600.
    PageRect = QRect(QPoint(izquierda, arriba), QPoint(derecha - 1, abajo - 1));
    return true;
}

} // namespace office
