#pragma once
// What the template-driven readers of received messages share: the reading template (sections
// and field lines Campo=Posición), and the typed records a reader turns a file into before
// anything is stored: the messages met, each with its lines, further data and last-delivery
// updates in the order the file gives them, and what the preview shows. Nothing here touches
// the database, so the walks can be run on any input (the fuzz targets do).

#include "edi/messages/SegmentosEDI.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One line of a reading template: a section header, or a field of the current section with
// its position (Posicion as written; the readers split it their way).
struct TLineaPlantillaEDI {
    QString Seccion; // the section the line belongs to ("" before the first header)
    QString Campo;   // "" for a header line
    QString Posicion;
};

// The lines of a template that mean something: section headers exactly as written, then every
// "Campo=Posición" line under the last one. Empty lines and other lines beginning with "["
// give nothing.
QList<TLineaPlantillaEDI> LeerPlantillaEDI(const QString& Instrucciones);

// A line to be stored, with the message's data as they stood when it was complete.
struct TLineaLeidaEDI {
    QString FechaMensaje, FormatoMensaje; // the message date as "dd/mm/yyyy" ("" when none)
    QString PuntoDescarga, SuPedido, CodigoAlternativo, CodigoEAN, TipoEntrega, SituacionPrograma;
    QString CantidadTotalSuministrada;
    QString Observaciones; // "": the file's name
    int UltimoAlbaran = 0;
    double Cantidad = 0, CantidadUltimoAlbaran = 0, Precio = 0;
    QDateTime FechaEntrega, FechaUltimoAlbaran;
};

// One step of storing a message, in file order: a line, a Name=Value of its further data, or
// the last delivery received for a customer article code (applied to the stored lines of that
// code of the same customer whose last delivery is older).
struct TAccionMensajeEDI {
    enum TTipo { Linea, OtrosDatos, UltimoAlbaran };
    TTipo Tipo = Linea;
    TLineaLeidaEDI Datos;
    QString Nombre, Valor; // OtrosDatos
};

struct TMensajeLeidoEDI {
    QString Numero; // as the file gives it; "" for lines met before any message number
    QList<TAccionMensajeEDI> Acciones;
    QStringList Avisos; // shown when the message is stored (quantities that are no number)
    QString Error;      // a message that cannot be read is stored not at all
    bool TieneLineas() const;
};

struct TLecturaEDI {
    // How a number already stored is settled: asking as the template readers do, asking
    // whether to import the message as a new one, or replacing it without asking (a message
    // with orders is never replaced: it takes the next free "/NN").
    enum TNumeracion { Preguntar, PreguntarComoNuevo, Reemplazar };
    TNumeracion Numeracion = Preguntar;
    QList<TMensajeLeidoEDI> Mensajes;
    QString Error; // the whole file is refused (a template position that is no whole number)
    // What the preview shows.
    QStringList NumerosMensaje, FechasMensaje;
    QString FormatoMensaje, SuProveedor, PuntoDescarga;
};

// The walks of the EDIFACT and X12 readers over a file's segments against their template.
// EDIFACT: prefix.element.component, the tag being element 1, the prefix compared with the
// segment's text in the default syntax ("+", ":", "?" releasing them); a message's type decides
// when a line is complete (an ORDERS line at the end-of-line field, a schedule line at each
// delivery date). X12: prefix with "*", the element read whole, prices read and a line
// complete at its quantity once its customer article code is known (X12 850 orders).
TLecturaEDI RecorrerEDIFACT(const QList<TSegmentoEDI>& Segmentos, const QList<TLineaPlantillaEDI>& Plantilla);
// CodigoAlternativoDeArticulo gives the customer's code of an article given by this system's
// code (the module looks it up; "" when none).
TLecturaEDI RecorrerX12(const QList<TSegmentoEDI>& Segmentos, const QList<TLineaPlantillaEDI>& Plantilla,
                        QChar SeparadorComponentes,
                        const std::function<QString(const QString&)>& CodigoAlternativoDeArticulo = {});

// The text a template prefix is compared with: the tag and the elements with "+" and ":", the
// characters of the default syntax released with "?".
QString TextoSegmentoEDIFACT(const TSegmentoEDI& Segmento);

// The elements of an XML schedule in document order, by their name as written (with its
// prefix): each with its attributes and its text (the pair "Texto").
struct TDocumentoXMLEDI {
    QHash<QString, QList<QHash<QString, QString>>> Elementos;
};
// Parses the text without reaching the network and refusing a document type declaration (no
// entity is ever expanded). False with the reason when it is no well-formed document.
bool LeerDocumentoXMLEDI(const QString& Texto, TDocumentoXMLEDI& Documento, QString& Error);
// The walk of the XML reader: the template taken once from the top; a SISTEMA Repeticion line
// names the element of the schedule lines (its k-th occurrence in document order is the k-th
// line), LINEAS_LINEAS lines collect the quantities and dates, and every LINEAS_PIE line
// stores the lines collected. Vista: the preview's walk (its header values from the
// attribute "value" when the template names an attribute).
TLecturaEDI RecorrerXML(const TDocumentoXMLEDI& Documento, const QList<TLineaPlantillaEDI>& Plantilla,
                        bool Vista = false);

// The records of a VDA 4905 file: its lines; a file that is one line is cut into records of
// 128 characters (one empty record more when its length is a multiple of 128).
QStringList RegistrosVDA(const QString& Texto);
// The walk of the VDA 4905 reader: positions "record type.start.length"; the schedule fields
// give up to eight slots (start/length pairs) of a call-off record, their dates in the VDA
// codes (YYMMDD, YYMM00 the month's last day, YY00WW the Friday of that ISO week, 333333
// backlog and 444444 immediate need on the message date).
TLecturaEDI RecorrerVDA(const QStringList& Registros, const QList<TLineaPlantillaEDI>& Plantilla);

// The fixed layouts read segment by segment without a template: Odette DELINS (MID, CSG, ARD,
// PDN, DEL) when Formato is "DELINS", EDIFACT DELFOR (BGM, DTM, LIN, LOC, RFF, QTY, SCC) when it
// is "DELFOR"; nothing for another format.
TLecturaEDI RecorrerDELINSDELFOR(const QList<TSegmentoEDI>& Segmentos, const QString& Formato);
