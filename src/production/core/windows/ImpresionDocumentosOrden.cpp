/*
 * Finds the documents linked to a range of orders and prints them one by one. Imprimir takes the
 * list from Ubicaciones and passes each location to ImprimirArchivo, which checks it, picks the
 * printing route by file extension and shows the warning itself when it fails.
 */
#include "production/core/windows/ImpresionDocumentosOrden.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/OperacionesPDF.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QUrl>

namespace
{
// Used twice: to accept a file and to choose between text and image printing. An extension added
// here is printed as plain text.
const QStringList kTiposTextoDocumentosOF = {QStringLiteral("txt"), QStringLiteral("text"), QStringLiteral("log"),
                             QStringLiteral("csv")};

// Qt's printer on the default printer: an image fitted to the page, a text as it reads.
bool ImprimirConImpresoraQt(const QString& Archivo, bool Imagen, QString& Error)
{
    QPrinter impresora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    if (!impresora.isValid()) {
        Error = QStringLiteral("No hay ninguna impresora predeterminada.");
        return false;
    }
    if (Imagen) {
        const QImage imagen(Archivo);
        if (imagen.isNull()) {
            Error = QStringLiteral("No se puede leer la imagen.");
            return false;
        }
        QPainter p(&impresora);
        const QRect area = p.viewport();
        // Scales up as well as down. An image of 2000x1000 on a page of 4000x6000 grows by 2, the
        // smaller of the two ratios, to 4000x2000, placed at the top left.
        const QSize tam = imagen.size().scaled(area.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(area.topLeft(), tam), imagen);
        return p.end();
    }
    QFile f(Archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Error = f.errorString();
        return false;
    }
    QTextDocument documento;
    documento.setPlainText(QString::fromUtf8(f.readAll()));
    documento.print(&impresora);
    return true;
}
} // namespace

QStringList TImpresionDocumentosOrden::Ubicaciones(qint64 Desde, qint64 Hasta, QString& Error) const
{
    const TSqlResult r = m_empresa.Execute(
        QStringLiteral("SELECT ClaveTabla, Ubicacion FROM DOCUTRON WHERE NombreTabla = ? ORDER BY ClaveTabla, Nombre"),
        {m_tabla});
    if (!r.ok) {
        Error = r.error;
        return {};
    }
    QStringList ubicaciones;
    for (const auto& f : r.rows) {
        // The key of an order's document is its number as text: compared as a number, a key
        // that is none is not in any range.
        bool entero = false;
        // For the range 100 to 200, "150 " counts as 150 and is taken, while "A150" and "99" are
        // left out. A range whose start is above its end takes none.
        const qint64 clave = f.value(0).toString().trimmed().toLongLong(&entero);
        if (entero && clave >= Desde && clave <= Hasta)
            ubicaciones << TextoValor(f.value(1));
    }
    return ubicaciones;
}

QStringList TImpresionDocumentosOrden::Imprimir(qint64 Desde, qint64 Hasta)
{
    QString error;
    // On a failed query the list comes back empty, so after the warning the loop does nothing.
    const QStringList ubicaciones = Ubicaciones(Desde, Hasta, error);
    if (!error.isEmpty())
        MensajeAviso(error);
    QStringList impresos;
    for (const QString& u : ubicaciones)
        if (ImprimirArchivo(u))
            impresos << u;
    return impresos;
}

bool TImpresionDocumentosOrden::ImprimirArchivo(const QString& Ubicacion)
{
    // Warns and returns false, so a single return statement both tells the reason and fails.
    const auto aviso = [&](const QString& Motivo) {
        MensajeAviso(QStringLiteral("No se ha impreso el documento ") + Ubicacion + QStringLiteral(": ") + Motivo);
        return false;
    };
    // A drive letter such as C: can be read as a scheme of one letter, so just longer schemes are
    // refused; file: is among those refused, since a plain path is expected.
    const QUrl url(Ubicacion);
    if (Ubicacion.trimmed().isEmpty() || (url.isValid() && url.scheme().size() > 1))
        return aviso(QStringLiteral("no es un archivo local."));
    const QFileInfo info(Ubicacion);
    if (!info.exists())
        return aviso(QStringLiteral("el archivo no existe."));
    if (!info.isFile())
        return aviso(QStringLiteral("no es un archivo."));
    // Just the part after the last dot counts, in lower case. A file without extension gives an
    // empty type and is refused below.
    const QString tipo = info.suffix().toLower();
    QString error;
    bool impreso = false;
    // Tested before the image formats, because Qt can list pdf among them when its PDF image
    // plugin is installed.
    if (tipo == QLatin1String("pdf"))
        // A printer name that is not installed prints on the system's default printer.
        impreso = TOperacionesPDF::ImprimirPDF(info.absoluteFilePath(), QPrinterInfo::defaultPrinterName(),
                                               [] { return QStringLiteral("predeterminada"); }, &error);
    else if (kTiposTextoDocumentosOF.contains(tipo) || QImageReader::supportedImageFormats().contains(tipo.toLatin1()))
        impreso = (ImprimirConQt ? ImprimirConQt : ImprimirConImpresoraQt)(info.absoluteFilePath(),
                                                                          !kTiposTextoDocumentosOF.contains(tipo), error);
    else
        return aviso(QStringLiteral("no se puede imprimir un archivo de este tipo."));
    // A printing route that fails without giving a reason still gets a general one, so the warning
    // does not end in nothing.
    return impreso ? true : aviso(error.isEmpty() ? QStringLiteral("la impresión no se ha completado.") : error);
}
