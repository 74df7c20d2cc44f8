#pragma once
// The value types of the SOAP bindings beside the plain ones (QString, qint32, qint64, double,
// bool, QByteArray for base64): decimals, dates and date-times that keep their lexical form,
// anyType values, XML fragments, and the base of header records. Their XML texts are written
// and read by TextoSoap / LeerTextoSoap, the same for every binding.

#include "platform/base/Importe.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace soap
{
class TEscritor;

// An xsd:decimal kept as its text: what was read is written back unchanged. Made from an
// amount or a number it is written with "." whatever the locale.
class TDecimal
{
public:
    TDecimal() = default;
    TDecimal(const TImporte& importe);
    static TDecimal DeNumero(double valor);
    static TDecimal DeNumero(qint64 valor);
    // Raises std::invalid_argument for a text that is no xsd:decimal ("1,5", "", "1e3").
    static TDecimal DeTexto(const QString& texto);
    static bool EsDecimal(const QString& texto);
    const QString& Texto() const { return m_texto; }
    TImporte AImporte() const;
    bool operator==(const TDecimal& o) const = default;

private:
    QString m_texto = QStringLiteral("0");
};

// An xsd:dateTime kept as its text (offset and fraction of a second as they came).
class TFechaHora
{
public:
    TFechaHora() = default;
    // Written with milliseconds when it has any, "Z" in UTC, else its offset.
    TFechaHora(const QDateTime& momento);
    // Raises std::invalid_argument for a text that is no xsd:dateTime.
    static TFechaHora DeTexto(const QString& texto);
    static bool EsFechaHora(const QString& texto);
    const QString& Texto() const { return m_texto; }
    QDateTime AQDateTime() const;
    bool operator==(const TFechaHora& o) const = default;

private:
    QString m_texto = QStringLiteral("0001-01-01T00:00:00");
};

// An xsd:date kept as its text (with its offset when it came with one).
class TFecha
{
public:
    TFecha() = default;
    TFecha(const QDate& fecha);
    static TFecha DeTexto(const QString& texto);
    static bool EsFecha(const QString& texto);
    const QString& Texto() const { return m_texto; }
    QDate AQDate() const;
    bool operator==(const TFecha& o) const = default;

private:
    QString m_texto = QStringLiteral("0001-01-01");
};

// An anyType value: nothing (written nil), a text, or a list of values (nested lists kept).
// Read items keep their element names.
struct TVariante {
    enum class TTipo { Nulo, Texto, Lista };
    TTipo Tipo = TTipo::Nulo;
    QString Texto;
    std::vector<TVariante> Lista;
    QString Nombre; // the element's name when read; items are written as "item"

    static TVariante DeTexto(const QString& texto);
    static TVariante DeLista(std::vector<TVariante> lista);
    bool EsNulo() const { return Tipo == TTipo::Nulo; }
    // The same value: the element names that came with it do not count.
    bool operator==(const TVariante& o) const;
};

// One XML element passed through unchanged (serialized, UTF-8). Empty: no element.
class TFragmentoXml
{
public:
    TFragmentoXml() = default;
    // Parsed with the runtime's safe parser; raises std::invalid_argument unless the text is
    // exactly one element.
    static TFragmentoXml DeTexto(const QByteArray& xml);
    const QByteArray& Xml() const { return m_xml; }
    bool EsVacio() const { return m_xml.isEmpty(); }
    bool operator==(const TFragmentoXml& o) const = default;

private:
    friend class TNodo;
    QByteArray m_xml;
};

// The base of header records: the envelope's mustUnderstand (written "1" when set) and actor
// (written when not empty). A header writes its own element (generated).
class TCabecera
{
public:
    virtual ~TCabecera() = default;
    bool MustUnderstand = false;
    QString Actor;
    virtual void EscribirCabecera(TEscritor& escritor) const = 0;
};

// The XML texts of the simple values. LeerTextoSoap answers false for a text the type does not
// read (the caller then reports the answer as bad).
QString TextoSoap(const QString& v);
QString TextoSoap(qint16 v);
QString TextoSoap(qint32 v);
QString TextoSoap(qint64 v);
QString TextoSoap(double v);
QString TextoSoap(bool v);
QString TextoSoap(const QByteArray& v);
QString TextoSoap(const TDecimal& v);
QString TextoSoap(const TFechaHora& v);
QString TextoSoap(const TFecha& v);
bool LeerTextoSoap(const QString& t, QString& v);
bool LeerTextoSoap(const QString& t, qint16& v);
bool LeerTextoSoap(const QString& t, qint32& v);
bool LeerTextoSoap(const QString& t, qint64& v);
bool LeerTextoSoap(const QString& t, double& v);
bool LeerTextoSoap(const QString& t, bool& v);
bool LeerTextoSoap(const QString& t, QByteArray& v);
bool LeerTextoSoap(const QString& t, TDecimal& v);
bool LeerTextoSoap(const QString& t, TFechaHora& v);
bool LeerTextoSoap(const QString& t, TFecha& v);
} // namespace soap
