/*
 * Passes the shipment window's requests on to the carrier module and prints the labels that come
 * back. PDF labels go to the start form, text labels as bytes to a raw printer sink, and images
 * are painted through Qt. The printing methods answer with a reason or with an empty text, but
 * empty does not always mean printed: a cancelled dialog and a raw printing failure answer empty
 * too.
 */
#include "webservices/windows/TServiciosWebTransportista.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/TextoArchivo.h"
#include "print/SalidasImpreso.h"
#include "webservices/TMDServiciosWeb.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

std::function<bool(QPrinter&)> TServiciosWebTransportista::DialogoImpresora = [](QPrinter& p) {
    QPrintDialog dialogo(&p);
    return dialogo.exec() == QDialog::Accepted;
};
// Empty unless someone sets it, hence the test before it is called.
std::function<void(QPrinter&)> TServiciosWebTransportista::PrepararImpresora;

// The module takes the total before the label settings, the reverse of this interface; the same
// holds for ObtenerServiciosTransportista.
QString TServiciosWebTransportista::EnviarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                                  const QString& CfgEtiqueta, double TotalAlbaran)
{
    return m_modulo.EnviarExpedicionTransportista(NumeroAlbaran, CodigoTransporte, TotalAlbaran, CfgEtiqueta);
}

QString TServiciosWebTransportista::EliminarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                                    const QString& IdEnvio)
{
    return m_modulo.EliminarExpedicionTransportista(NumeroAlbaran, CodigoTransporte, IdEnvio);
}

QString TServiciosWebTransportista::ObtenerServiciosTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                                  const QString& CfgEtiqueta, double TotalAlbaran)
{
    return m_modulo.ObtenerServiciosTransportista(NumeroAlbaran, CodigoTransporte, TotalAlbaran, CfgEtiqueta);
}

QString TServiciosWebTransportista::ImprimirEtiquetaPDF(const QString& Archivo, const QString& Impresora)
{
    if (!QFileInfo::exists(Archivo))
        return QStringLiteral("No existe el archivo ") + Archivo;
    // The start form does the printing, so without it there is nothing to print with and the
    // caller gets a reason.
    if (!fGENEINIC)
        return QStringLiteral("No se puede imprimir la etiqueta: el programa no está iniciado.");
    // An empty answer means only that the file was handed over; the outcome of the printing is not
    // known here.
    fGENEINIC->ImprimirPDF(Archivo, Impresora);
    return {};
}

QString TServiciosWebTransportista::ImprimirEtiquetaTexto(const QString& Texto, const QString& Impresora)
{
    // The raw sink takes bytes, so the text is encoded first; in Windows-1252 "ñ" is the single
    // byte F1.
    return ImprimirTextoCrudo(CodificarWindows1252(Texto), Impresora);
}

QString TServiciosWebTransportista::ImprimirTextoCrudo(const QByteArray& Texto, const QString& Impresora)
{
    // Three steps can fail: opening, sending and finishing. Terminar is called only if Enviar
    // succeeded, and the reason for either comes from the sink itself.
    auto destino = TDestinoCrudo::Crear(Impresora, QStringLiteral("Etiqueta"));
    QString motivo;
    if (!destino)
        motivo = QStringLiteral("No se puede abrir la impresora ") + Impresora;
    else if (!destino->Enviar(Texto) || !destino->Terminar())
        motivo = destino->Error;
    if (!motivo.isEmpty())
        MensajeAviso(QStringLiteral("¡Error Imprimiendo!. Motivo: ") + motivo);
    return {};
}

QString TServiciosWebTransportista::ImprimirEtiquetaImagen(const QString& RutaArchivo, const QString& Impresora)
{
    const QString extension = QFileInfo(RutaArchivo).suffix().toUpper();
    // The suffix was put in capitals above, so "label.png" gives "PNG"; "label.bmp" and a name
    // without a suffix both give "BMP".
    const char* formato = extension == QLatin1String("GIF") ? "GIF" : extension == QLatin1String("PNG") ? "PNG" : "BMP";
    QImage imagen;
    if (!imagen.load(RutaArchivo, formato))
        return QStringLiteral("No se puede cargar la imagen ") + RutaArchivo;
    QPrinter impresora(QPrinter::HighResolution);
    if (Impresora.isEmpty()) {
        // Cancelling answers empty, as success does, so the caller shows no error. With no dialog
        // function installed, printing goes on with the printer Qt chose.
        if (DialogoImpresora && !DialogoImpresora(impresora))
            return {};
    } else if (QPrinterInfo::availablePrinterNames().contains(Impresora)) {
        // Set only when the system lists a printer of exactly this name.
        impresora.setPrinterName(Impresora);
    }
    // Runs after the printer is chosen and before painting begins, since a change of output has to
    // be made before begin().
    if (PrepararImpresora)
        PrepararImpresora(impresora);
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return QStringLiteral("No se puede imprimir en la impresora ") + impresora.printerName();
    // One image pixel takes one printer dot: an image 600 pixels wide is one inch wide at 600 dots
    // per inch.
    pintor.drawImage(QPoint(0, 0), imagen);
    pintor.end();
    return {};
}
