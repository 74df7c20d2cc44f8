#pragma once
// The framework's PDF operations, without windows: signing a document with the company's
// signing certificate, checking the electronic signatures of a document, printing a PDF page by
// page on a named printer, and the settings kept for the virtual PDF printer. The framework form
// forwards its operations of the same names here.

#include <QString>

#include <functional>

class TOperacionesPDF
{
public:
    struct TPosicion {
        int x1 = 20, y1 = 0, x2 = 100, y2 = 100;
    };
    // "X1,Y1,X2,Y2": a missing or empty element takes its default (20, 0, 100, 100), one that
    // is not a number counts as 0.
    static TPosicion LeerPosicionFirma(const QString& posicionCertificadoFirma);

    // Signs `origen` into `destino` with the certificate of that thumbprint, with the visible
    // mark at the given position. On failure shows the warning "Se ha producido un error al
    // firmar el archivo PDF. Motivo: " + the reason and returns false.
    static bool FirmarPDF(const QString& PathPDFOrigen, const QString& PathPDFDestino,
                          const QString& huellaDigital, const QString& posicionCertificadoFirma);

    // Checks the signatures of a PDF or XML document. True with the result text (first line
    // "[VerificarFirmaElectronica]", second line "Verificado", then Name=Value lines, one group
    // per signature); false with an empty text when the document cannot be read.
    static bool VerificarFirmaElectronica(const QString& PathDocumento, QString& resultado);

    // Prints every page as a job of its own through the system's "lp" (CUPS), landscape pages
    // rotated. A printer name that is not installed prints on the default printer; without a
    // name `elegirImpresora` asks for one (an empty answer cancels). False with the reason in
    // `error` (empty when cancelled).
    static bool ImprimirPDF(const QString& NombreArchivo, const QString& NombreImpresora,
                            const std::function<QString()>& elegirImpresora, QString* error);
    // The CUPS programs ("lp", "lpstat" on the search path by default); tests put others.
    static void EstablecerProgramasImpresion(const QString& lp, const QString& lpstat);

    // The PDF printer's settings in the program's registry, under `ClaveRegistro`, else the
    // configured key, else "HKEY_CURRENT_USER\Software\PDFCreator\Program". Set writes every
    // Name=Value line with a value and answers true; Get answers "name=value" lines (CR LF) for
    // the comma list of names, in that order, empty values for names not there.
    static bool SetConfigPDFCreator(const QString& Opciones, const QString& ClaveRegistro,
                                    const QString& claveConfigurada = QString());
    static QString GetConfigPDFCreator(const QString& Opciones, const QString& ClaveRegistro,
                                       const QString& claveConfigurada = QString());
};
