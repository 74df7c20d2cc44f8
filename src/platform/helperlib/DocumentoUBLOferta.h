#pragma once
// UBL 2.0 quotations and requests for quotation written from, and read back into, the program's
// Name=Value texts: the header (one "Name=Value" a line), the lines (one a line, the pairs
// joined by "·") and the attachments ("key;path" a line). Each document kind has one table of
// which key goes to which UBL element, used by the writer and the reader alike (docs/edi-ubl.md
// shows it); keys without an element travel in an extension of the document (header) or as
// item properties (lines), so that two installations of the program lose nothing. Dates and
// numbers are written in UBL's forms and read back in the program's fixed ones (dd/mm/yyyy,
// decimal comma). No network is used; an attachment read is written under a safe file name
// beside the document.

#include <QString>

namespace documentoubloferta
{

enum class TDocumento { Oferta, SolicitudOferta };

// Writes the document to Path: "" on success, else "Error: " and the reason.
QString Escribir(TDocumento Documento, const QString& Path, const QString& DatosCabecera,
                 const QString& DatosLineas, const QString& DtosCascadaVenta,
                 const QString& DocumentosAdjuntos);

// Reads the document at Path into the three texts: "" on success, else "Error: " and the reason
// (the texts then empty).
QString Leer(TDocumento Documento, const QString& Path, QString& DatosCabecera,
             QString& DatosLineas, QString& DocumentosAdjuntos);

// The same reading from the document's bytes; attachments are written into CarpetaAdjuntos.
QString LeerTexto(TDocumento Documento, const QByteArray& Bytes, const QString& CarpetaAdjuntos,
                  QString& DatosCabecera, QString& DatosLineas, QString& DocumentosAdjuntos);

// A received attachment's name made safe to be a file name in a folder of ours: its last path
// part, without control characters, separators or leading dots, at most 100 characters;
// "adjunto" when nothing is left.
QString NombreSeguro(const QString& Nombre);

} // namespace documentoubloferta
