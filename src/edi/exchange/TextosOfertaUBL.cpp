/*
 * Packs quotation data into Name=Value text and unpacks it again, and moves an unknown article
 * code into and out of a line's description. Values are cleaned when joined, which lets the
 * readers split on the separators without cutting a value. Names are stored in lower case, so
 * lookups have to go through ValorOfertaUBL. DescripcionConReferencia and SepararReferencia are
 * inverses sharing the same marks: change one and the other must follow.
 */
#include "edi/exchange/TextosOfertaUBL.h"

namespace
{
const QString kFinTextos = QStringLiteral("\r\n");
const QString kSeparadorTextos = QStringLiteral("\u00B7");
const QString kPrefijoReferencia = QStringLiteral("[Ref:");
const QString kCierreReferencia = QStringLiteral("] ");
const QString kContinuacionReferencia = QStringLiteral("++");
} // namespace

QString ValorTextoOfertaUBL(const QString& Valor)
{
    QString v = Valor;
    // The pair goes first, or "a\r\nb" would end up with two line ends. The lone "\n" left is
    // harmless, since lines are split at "\r\n".
    v.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return v.replace(kSeparadorTextos, QStringLiteral(" "));
}

QString UnirParesOfertaUBL(const QList<QPair<QString, QString>>& Pares, const QString& Separador)
{
    QStringList partes;
    for (const auto& p : Pares)
        partes << p.first + QLatin1Char('=') + ValorTextoOfertaUBL(p.second);
    return partes.join(Separador);
}

QHash<QString, QString> ParesOfertaUBL(const QString& Texto, const QString& Separador)
{
    QHash<QString, QString> pares;
    for (const QString& parte : Texto.split(Separador, Qt::SkipEmptyParts)) {
        // The first "=" divides, so "Nota=a=b" gives "nota" with "a=b"; a part with no name or no
        // "=" is dropped.
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        const QString nombre = igual > 0 ? parte.left(igual).trimmed().toLower() : QString();
        if (!nombre.isEmpty() && !pares.contains(nombre))
            pares.insert(nombre, parte.mid(igual + 1));
    }
    return pares;
}

QList<QHash<QString, QString>> LineasOfertaUBL(const QString& Texto)
{
    QList<QHash<QString, QString>> lineas;
    for (const QString& l : Texto.split(kFinTextos, Qt::SkipEmptyParts))
        lineas << ParesOfertaUBL(l, kSeparadorTextos);
    return lineas;
}

QString ValorOfertaUBL(const QHash<QString, QString>& Pares, const QString& Nombre)
{
    return Pares.value(Nombre.toLower());
}

void DescripcionConReferencia(const QString& Codigo, const QString& Descripcion,
                              const QString& Ampliada, QString& DescripcionLinea,
                              QString& AmpliadaLinea)
{
    const QString completa = kPrefijoReferencia + Codigo + kCierreReferencia + Descripcion;
    DescripcionLinea = completa.left(kLargoDescripcionOferta);
    // With code "A1" the prefix takes 9 characters, so a description of 35 keeps 31 here and sends
    // 4 to the "++" line.
    const QString resto = completa.mid(kLargoDescripcionOferta);
    if (resto.isEmpty())
        AmpliadaLinea = Ampliada;
    else
        AmpliadaLinea = kContinuacionReferencia + resto + (Ampliada.isEmpty() ? QString() : kFinTextos + Ampliada);
}

void SepararReferencia(QString& Codigo, QString& Descripcion, QString& Ampliada)
{
    // Only a description that begins with the prefix carries a code: "] " elsewhere is text.
    if (Descripcion.startsWith(kPrefijoReferencia)) {
        const qsizetype cierre = Descripcion.indexOf(kCierreReferencia);
        if (cierre > 0) {
            // A code already given wins, but the prefix is removed either way.
            if (Codigo.isEmpty())
                Codigo = Descripcion.mid(kPrefijoReferencia.size(), cierre - kPrefijoReferencia.size());
            Descripcion = Descripcion.mid(cierre + kCierreReferencia.size());
        }
    }
    // The "++" line is the first line of the extended description that begins so.
    QStringList lineas = Ampliada.split(QLatin1Char('\n'));
    for (int i = 0; i < lineas.size(); ++i) {
        QString l = lineas.at(i);
        // The split is at "\n" while the line was written with "\r\n", so the "\r" must go before
        // the text joins the description.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.startsWith(kContinuacionReferencia))
            continue;
        // Joined without a blank, because the cut may fall inside a word.
        Descripcion += l.mid(kContinuacionReferencia.size());
        lineas.removeAt(i);
        Ampliada = lineas.join(QLatin1Char('\n'));
        break;
    }
}
