#pragma once
// What the three Zove Net documents of our own XML dialect (purchase order, delivery note,
// invoice) share when they are written: the number format, the file name and folder, and the
// writer of the text (one element a line while composing, indented four spaces a level, then
// saved as one line in UTF-8 with the byte-order mark and one final CR LF).

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// A decimal value as every peer reads it: at most 15 significant digits, no trailing zeros (a
// whole value has no point), "." always, no thousands separator, and the exponent form (1E-6,
// 1.5E20) for non-zero values under 0.00001 in magnitude or of more than 15 integer digits.
QString NumeroATextoXML(double Valor);

// The file name of a document: the prefix ("Ppr", "Alb", "Fac"), the number with at least 8
// digits (zeros on the left) and ".xml".
QString NombreArchivoZoveNet(const QString& Prefijo, qint64 Numero);

// The full path of a document's file in the folder the EDI parameters give (either separator,
// a trailing one accepted).
QString RutaArchivoZoveNet(const QString& CarpetaGuardada, const QString& NombreArchivo);

// Text for element content ("&" and "<" escaped) and for attribute values (the double quote
// too); nothing else is changed.
QString EscaparTextoXML(const QString& Texto);
QString EscaparAtributoXML(const QString& Texto);

// The attributes of an element in the order they are written.
using TAtributosXML = QVector<QPair<QString, QString>>;

// The text of one document as it is composed, element by element.
class TEscritorZoveNetXML
{
public:
    // Opens an element that holds others.
    void Abrir(const QString& Nombre, const TAtributosXML& Atributos = {});
    // Closes the last element opened.
    void Cerrar();
    // An element with text content, opened and closed on its line (also when the text is empty).
    void Elemento(const QString& Nombre, const QString& Texto, const TAtributosXML& Atributos = {});
    void Numero(const QString& Nombre, double Valor, const TAtributosXML& Atributos = {});
    // An element whose text goes unescaped inside a CDATA section (split in two sections where
    // the text holds "]]>", which would end one).
    void ElementoCDATA(const QString& Nombre, const QString& Texto);

    // The lines as composed, with the XML declaration first.
    QStringList Lineas() const;
    // The bytes saved: mark, the lines with every CR LF removed, one final CR LF. An element left
    // open is closed first.
    QByteArray Contenido() const;
    // Writes the bytes to Ruta (replacing a file of the same name); false when it cannot.
    bool Guardar(const QString& Ruta) const;

private:
    QString Sangria() const { return QString(4 * m_abiertos.size(), QLatin1Char(' ')); }
    static QString Etiqueta(const QString& Nombre, const TAtributosXML& Atributos);

    QStringList m_lineas;
    QStringList m_abiertos;
};
