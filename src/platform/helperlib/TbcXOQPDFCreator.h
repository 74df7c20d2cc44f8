#pragma once
// PDF files: creation from an image, signing, Word conversion, merging and page extraction.

#include "platform/helperlib/TbcComponente.h"

#include <QImage>
#include <QString>
#include <QStringList>

class TbcXOQPDFCreator : public TbcComponente
{
public:
    using TbcComponente::TbcComponente;

    // The library took a bitmap handle of the other platform; such a handle means nothing here,
    // so CrearPDF refuses it. The QImage form gives the picture itself.
    void AsignarImagen(int Imagen);
    void AsignarImagen(const QImage& imagen);
    // Writes the assigned picture as a one-page PDF; `Formato` is the page size ("A4" by
    // default, "A3", "A5", "Letter", "Legal"), followed by ",Horizontal" for landscape.
    bool CrearPDF(const QString& PathArchivoPDF, const QString& Formato, QString& msgError);

    // Signs the PDF with the certificate of that thumbprint; with `EsFirmaVisible` a mark in
    // the rectangle (X1, Y1)-(X2, Y2) of the first page shows who signed and when. False with
    // the reason in msgError when it could not sign.
    bool FirmarPDF(const QString& PathArchivoPDFOrigen, const QString& PathArchivoPDFDestino,
                   const QString& HuellaDigitalCertificado, bool EsFirmaVisible, int X1, int Y1,
                   int X2, int Y2, QString& msgError);

    // Converts a Word document to PDF with LibreOffice (headless), when installed.
    bool MSWordAPDF(const QString& PathArchivoOrigenWord, const QString& PathArchivoDestinoPDF,
                    QString& msgError);

    // `PathsArchivosPDF`: the files separated by ",", merged in that order.
    bool MergeListaArchivosPDF(const QString& PathsArchivosPDF, const QString& pathArchivoDestino,
                               QString& msgError);
    // The same with the paths as a list (a path may hold ",").
    bool MergeListaArchivosPDF(const QStringList& PathsArchivosPDF,
                               const QString& pathArchivoDestino, QString& msgError);

    // `RangoPaginas`: pages and ranges from 1, separated by "," (for example "1-3,5"); a range
    // may run backwards ("5-3") and "z" names the last page.
    bool ExtraerPaginasPDF(const QString& PathArchivoPDFOrigen,
                           const QString& PathArchivoPDFDestino, const QString& RangoPaginas,
                           QString& msgError);

    // The LibreOffice program (default: "soffice" on the search path); tests put another one.
    static void EstablecerProgramaOffice(const QString& programa);

private:
    QImage m_imagen;
    bool m_handleSinImagen = false;
};
