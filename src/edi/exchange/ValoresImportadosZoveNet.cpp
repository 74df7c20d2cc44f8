// The values the importers read from a received document, apart from any database: numbers,
// dates and the header's percentages, and the failure that ends an import. Apart so that the
// fuzz target of received documents reads them as the importers do.
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/ImportacionZoveNet.h"

#include "core/data/routines/RutinasInternas.h"

#include <QDateTime>
#include <QPair>

#include <cmath>

const QString kFinLineaZoveNet = QStringLiteral("\r\n");
// Parallel to kColumnaDtoZoveNet: the condition at one index selects the discount for the column
// at the same index, so both must keep the same order.
const QString kCondicionDtoZoveNet[3] = {QStringLiteral("tipo=TD|secuencia=1"), QStringLiteral("tipo=TD|secuencia=2"),
                                         QStringLiteral("tipo=TD|secuencia=3")};
const QString kColumnaDtoZoveNet[3] = {QStringLiteral("Dto1"), QStringLiteral("Dto2"), QStringLiteral("Dto3")};

// Does not return, so callers need no exit path of their own after it.
void FallarImportacionZoveNet(const QString& Texto)
{
    throw EImportacionZoveNet(Texto.toStdString());
}

std::optional<double> NumeroImportadoZoveNet(const QString& Texto, const QString& Campo,
                                             const QString& Donde)
{
    // Blank means "not given" and stays distinct from a zero, whereas text that is not a number
    // ends the import.
    if (Texto.trimmed().isEmpty())
        return std::nullopt;
    double v = 0;
    if (!LeerNumeroZoveNet(Texto, v))
        FallarImportacionZoveNet(
            QStringLiteral("El valor \"%1\" de %2 (%3) no es un número.").arg(Texto, Campo, Donde));
    return v;
}

QVariantMap PorcentajesCabeceraZoveNet(const TDocumentoZoveNetXML& d, const QString& Raiz)
{
    const QPair<const char*, const char*> porcentajes[] = {
        {"DtoComercial", "tipo=TD"}, {"DtoPPago", "tipo=EAB"}, {"RgoFinanciacion", "tipo=FI"}};
    QVariantMap r;
    for (const auto& p : porcentajes) {
        const QString columna = QLatin1String(p.first);
        const auto v = NumeroImportadoZoveNet(
            d.LeerValorXML(Raiz + QStringLiteral(".ListDescuentosCargos"), QStringLiteral("Texto"),
                           QStringLiteral("DescuentoCargo.Porcentaje"), QLatin1String(p.second)),
            columna, QStringLiteral("la cabecera"));
        // A percentage missing from the document gets no key, while "0" is inserted as 0, so the
        // caller can tell the two apart.
        if (v)
            r.insert(columna, *v);
    }
    return r;
}

QDateTime LeerFechaZoveNet(const QString& Texto)
{
    const QString t = Texto.trimmed();
    QDateTime f;
    // The separator picks the format: a slash goes to the general reader, "2024-01-15" and
    // "20240115" are read as a day at 00:00. Blank or unreadable text gives an invalid QDateTime.
    if (t.contains(QLatin1Char('/')))
        return rutinas::LeerFechaHora(t, f) ? f : QDateTime();
    const QDate d = QDate::fromString(t, t.contains(QLatin1Char('-')) ? QStringLiteral("yyyy-MM-dd")
                                                                      : QStringLiteral("yyyyMMdd"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

bool LeerNumeroZoveNet(const QString& Texto, double& Valor)
{
    bool ok = false;
    // Works on a copy, since replace() changes its string. "12,5" gives 12.5, but "1.234,5"
    // becomes "1.234.5" and is refused, so thousands separators are not accepted.
    Valor = QString(Texto).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok && std::isfinite(Valor);
}
