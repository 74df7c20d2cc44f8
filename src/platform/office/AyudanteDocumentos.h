#pragma once
// The document work that the program hands to its document helper: filling a Word document
// with values, opening it for editing, printing Word and PDF documents without showing them,
// and reading the text of Word and rich-text documents. It is done in this process: .docx
// files are filled and read directly; LibreOffice (headless, an optional dependency) converts,
// prints and opens them. Failures are shown as warnings and answered as false / empty.
#include <QRect>
#include <QString>

class QPrinter;

namespace office
{

// Values: Name=Value lines (see DocumentoWord.h). A Word 97-2003 .doc is converted to .docx,
// filled and converted back through LibreOffice.
bool ReemplazarValoresDocumentoWord(const QString& PathDocumento, const QString& Valores);
// Fills the document as above, then opens it for editing and waits until it is closed.
bool AbrirDocumentoWord(const QString& PathDocumento, const QString& Valores);
// TipoDocumento "DOC" (Word) or "PDF"; any other type prints nothing and answers false.
// NombreImpresora empty: the default printer.
bool ImprimirDocumentoExt(const QString& PathDocumento, const QString& NombreImpresora,
                          const QString& TipoDocumento);
// The text of a Word document (.docx read directly, .doc through LibreOffice).
QString GetTextFromWordDocument(const QString& FullPathDocumento);
QString GetTextFromRTFDocument(const QString& FullPathDocumento);

// What the page rectangle of a rich-text printout needs of the printer: its pixels per inch,
// the physical offsets of its printable area and that area's size in pixels.
struct TDatosImpresora {
    int PixelesPulgadaH = 0;
    int PixelesPulgadaV = 0;
    int DesplazamientoH = 0;
    int DesplazamientoV = 0;
    int AnchoPagina = 0;
    int AltoPagina = 0;
};
TDatosImpresora DatosImpresora(const QPrinter& Impresora);
// The page rectangle from the margins (inches, or centimetres when MeasurementType is
// "Centimeters"), rounding half to even. PageRect is left alone when MeasurementType is empty.
// Always true.
bool SetRichEditPageRect(QRect& PageRect, const TDatosImpresora& Impresora,
                         const QString& MeasurementType, double RTLeftMargin, double RTRightMargin,
                         double RTTopMargin, double RTBottomMargin);

} // namespace office
