#pragma once
// The segments of an EDIFACT interchange (ISO 9735: the service string advice UNA or the
// default separators, the release character, several interchanges in one file, line ends
// ignored everywhere, as files wrapped at a fixed width have them) and of an ANSI X12
// interchange (separators and terminator taken from its ISA segment, whose fields need not
// have their fixed widths). Received files are read within a size limit.

#include <QList>
#include <QString>
#include <QStringList>

// One segment: its tag and its elements, each a list of components, with released characters
// already turned into data.
struct TSegmentoEDI {
    QString Etiqueta;
    QList<QStringList> Elementos; // Elementos[0] is the first element after the tag

    // Component c (from 0) of element e (from 1, as the standards number them); "" when absent.
    QString Valor(int e, int c = 0) const;
    // The whole element e (from 1), its components joined by Separador.
    QString Elemento(int e, QChar Separador = QLatin1Char(':')) const;
};

// The largest received file read (50 MB unless changed, for example by a test).
qint64& TamanoMaximoArchivoEDI();

// The text of a received file: UTF-8 with or without its mark, else Windows-1252. False with
// the reason (unreadable, or larger than the limit) in Error.
bool LeerArchivoEDI(const QString& Fichero, QString& Texto, QString& Error);

// The segments of an EDIFACT text (UNA itself is no segment). Text after the last terminator
// that is more than blanks makes a last segment.
QList<TSegmentoEDI> SegmentosEDIFACT(const QString& Texto);
// The separators of an X12 interchange, from its ISA: the element separator (its 4th
// character), the component separator (ISA16), the segment terminator (after ISA16) and, from
// version 00402 on, the repetition separator (ISA11; none in older versions, where ISA11 is a
// standards identifier such as "U"). False for a text without a whole ISA.
struct TSeparadoresX12 {
    QChar Elemento, Componente, Repeticion, Terminador;
};
bool SeparadoresX12(const QString& Texto, TSeparadoresX12& Separadores);
// The segments of an X12 text that begins (after blanks) with its ISA segment; none without it.
// ISA11 and ISA16 are kept whole (they are separators, not data); repetitions of an element
// stay in its text, as the element is read whole.
QList<TSegmentoEDI> SegmentosX12(const QString& Texto);
