#pragma once
// The Name=Value texts the quotation exchange hands to the helper library and gets back from
// it (the header one pair a line, a document line's pairs joined by "·" on one line, the
// attachments "key;path" a line), and the way a quote line carries a customer's article code
// that is not ours: "[Ref:" + code + "] " at the start of its description, a description past
// 40 characters continued on a first line "++" of the extended description. Both ends of the
// exchange are ours, so the convention is written and read here only.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Characters a line's description holds; the rest of a longer one goes into its "++" line.
inline constexpr int kLargoDescripcionOferta = 40;

// One value as it may stand in a text: a line end would start a new header line or document
// line and the pair separator a new pair, so line ends become "\n" and separators blanks.
QString ValorTextoOfertaUBL(const QString& Valor);
// "Nombre=Valor" pairs joined by Separador.
QString UnirParesOfertaUBL(const QList<QPair<QString, QString>>& Pares, const QString& Separador);
// The pairs of a text split by Separador, keyed by their name without regard to case (the
// first of a repeated name holds).
QHash<QString, QString> ParesOfertaUBL(const QString& Texto, const QString& Separador);
// The lines of the document lines' text, each as its pairs.
QList<QHash<QString, QString>> LineasOfertaUBL(const QString& Texto);
// The value of Nombre in pairs read by ParesOfertaUBL ("" when absent).
QString ValorOfertaUBL(const QHash<QString, QString>& Pares, const QString& Nombre);

// A received line whose article we do not know: the customer's code in front of its
// description, cut at 40 characters with the rest as the first line "++" of the extended
// description, the received extended description after it.
void DescripcionConReferencia(const QString& Codigo, const QString& Descripcion,
                              const QString& Ampliada, QString& DescripcionLinea,
                              QString& AmpliadaLinea);
// The other way, for a quote line going out: without a code of its own (Codigo empty) the
// line's code is the one of its "[Ref:…] " prefix; the prefix leaves the description, the
// "++" line is appended to it and leaves the extended description.
void SepararReferencia(QString& Codigo, QString& Descripcion, QString& Ampliada);
