/*
 * Builds the text of an XML document line by line and saves it as one file, with helpers that
 * format numbers, file names and escaped text. TEscritorZoveNetXML keeps the lines composed and
 * the names still open; the count of open names gives the indentation. Guardar writes the bytes
 * Contenido makes from Lineas, and as all three are const, composing can go on after them.
 */
#include "edi/exchange/ReglasZoveNetXML.h"

#include "edi/messages/ReglasEDI.h"
#include "platform/base/SaltoLinea.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>

namespace
{
constexpr int kDigitosSignificativos = 15;
// Below this magnitude a value is written in exponent form.
constexpr int kExponenteMinimoFijo = -5;

// "1.50000" → "1.5", "2.000" → "2"; a text without a point is left as it is.
QString SinCerosFinales(QString Texto)
{
    // Without this, "100" would lose its zeros and become "1".
    if (!Texto.contains(QLatin1Char('.')))
        return Texto;
    while (Texto.endsWith(QLatin1Char('0')))
        Texto.chop(1);
    if (Texto.endsWith(QLatin1Char('.')))
        Texto.chop(1);
    return Texto;
}
} // namespace

QString NumeroATextoXML(double Valor)
{
    if (Valor == 0 || !std::isfinite(Valor))
        return QStringLiteral("0");
    // Rounded once to 15 significant digits: its exponent decides the form.
    const QString cientifico = QString::number(Valor, 'e', kDigitosSignificativos - 1);
    // 1234.5 gives "1.23450000000000e+03": exponent 3, so 11 decimals below, and "1234.5" once
    // trimmed. The exponent is taken after rounding because rounding can raise it:
    // 999999999999999.9 becomes "1E15".
    const qsizetype e = cientifico.indexOf(QLatin1Char('e'));
    const int exponente = cientifico.mid(e + 1).toInt();
    if (exponente < kExponenteMinimoFijo || exponente >= kDigitosSignificativos)
        return SinCerosFinales(cientifico.left(e)) + QLatin1Char('E') + QString::number(exponente);
    const double redondeado = cientifico.toDouble();
    return SinCerosFinales(
        QString::number(redondeado, 'f', kDigitosSignificativos - 1 - exponente));
}

QString NombreArchivoZoveNet(const QString& Prefijo, qint64 Numero)
{
    // 42 gives "00000042" after the prefix; a number of more than 8 digits keeps them all.
    return Prefijo + QString::asprintf("%8.8lld", static_cast<long long>(Numero)) +
           QStringLiteral(".xml");
}

QString RutaArchivoZoveNet(const QString& CarpetaGuardada, const QString& NombreArchivo)
{
    // With no folder the bare name is returned, a path relative to the current directory.
    const QString carpeta = CarpetaEDI(CarpetaGuardada);
    return carpeta.isEmpty() ? NombreArchivo : QDir(carpeta).filePath(NombreArchivo);
}

QString EscaparTextoXML(const QString& Texto)
{
    QString t = Texto;
    // Must come first: done after the next replacement, it would escape the ampersand that one
    // adds.
    t.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    t.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return t;
}

QString EscaparAtributoXML(const QString& Texto)
{
    return EscaparTextoXML(Texto).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

QString TEscritorZoveNetXML::Etiqueta(const QString& Nombre, const TAtributosXML& Atributos)
{
    QString t = QLatin1Char('<') + Nombre;
    for (const auto& a : Atributos)
        t += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + EscaparAtributoXML(a.second) +
             QLatin1Char('"');
    return t + QLatin1Char('>');
}

void TEscritorZoveNetXML::Abrir(const QString& Nombre, const TAtributosXML& Atributos)
{
    // Indented before the name is added, while Cerrar removes the name before indenting, so both
    // tags stand at the same depth.
    m_lineas << Sangria() + Etiqueta(Nombre, Atributos);
    m_abiertos << Nombre;
}

void TEscritorZoveNetXML::Cerrar()
{
    if (m_abiertos.isEmpty())
        return;
    const QString nombre = m_abiertos.takeLast();
    m_lineas << Sangria() + QStringLiteral("</") + nombre + QLatin1Char('>');
}

void TEscritorZoveNetXML::Elemento(const QString& Nombre, const QString& Texto,
                                   const TAtributosXML& Atributos)
{
    m_lineas << Sangria() + Etiqueta(Nombre, Atributos) + EscaparTextoXML(Texto) +
                    QStringLiteral("</") + Nombre + QLatin1Char('>');
}

void TEscritorZoveNetXML::Numero(const QString& Nombre, double Valor,
                                 const TAtributosXML& Atributos)
{
    Elemento(Nombre, NumeroATextoXML(Valor), Atributos);
}

void TEscritorZoveNetXML::ElementoCDATA(const QString& Nombre, const QString& Texto)
{
    QString t = Texto;
    // "a]]>b" is split into "a]]" in one section and ">b" in the next.
    t.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    m_lineas << Sangria() + Etiqueta(Nombre, {}) + QStringLiteral("<![CDATA[") + t +
                    QStringLiteral("]]></") + Nombre + QLatin1Char('>');
}

QStringList TEscritorZoveNetXML::Lineas() const
{
    // The copy is closed, so the writer itself keeps its open elements.
    TEscritorZoveNetXML cerrado = *this;
    while (!cerrado.m_abiertos.isEmpty())
        cerrado.Cerrar();
    return QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")} +
           cerrado.m_lineas;
}

QByteArray TEscritorZoveNetXML::Contenido() const
{
    QString texto = Lineas().join(kCRLF);
    // This also takes out a CR LF inside the texts; the indentation stays.
    texto.remove(kCRLF);
    return QByteArrayLiteral("\xEF\xBB\xBF") + texto.toUtf8() + kCRLF.toLatin1();
}

bool TEscritorZoveNetXML::Guardar(const QString& Ruta) const
{
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Contenido();
    // QSaveFile puts the new file in place only at commit. After a short write commit isn't
    // reached, and an existing file stays as it was.
    return f.write(bytes) == bytes.size() && f.commit();
}
