/*
 * Works on texts, numbers and row maps alone, so nothing is read from or written to the database
 * or disk here. RepeticionLineaNexMart classifies a template line, and the three Copias functions
 * turn such a line into finished copies by replacing its generic names with concrete ones such as
 * ImporteIVA2, which are given their values later. The sign and decimal-point rules act on those
 * values as texts, selected by field name. The remaining functions compute line figures, codes and
 * the file name. No state is kept between calls: the static tables are constant.
 */
#include "edi/messages/RepeticionesNexMart.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/CamposSalidaEDI.h"
#include "platform/db/dataset/Field.h"

#include <QSet>
#include <cmath>

namespace
{

// One copy per replacement list, each pair applied to every occurrence in the given order.
using TSustituciones = QList<QPair<QString, QString>>;

// Each pair works on the result of the earlier ones and matches plain, case-sensitive text, also
// inside longer words. A new pair must therefore neither match what an earlier one inserted nor
// stand after one that destroys its name. Linea is taken by value, so the caller's template line
// stays intact for the next copy.
QString Sustituir(QString Linea, const TSustituciones& Pares)
{
    for (const auto& p : Pares)
        Linea.replace(p.first, p.second);
    return Linea;
}

} // namespace

// The order of the tests is free, as no prefix begins another: a "PALC" line does not start with
// "ALC".
TRepeticionNexMart RepeticionLineaNexMart(const QString& Linea)
{
    if (Linea.startsWith(QLatin1String("PAT")))
        return TRepeticionNexMart::Vencimientos;
    if (Linea.startsWith(QLatin1String("ALC")))
        return TRepeticionNexMart::CargosDescuentos;
    if (Linea.startsWith(QLatin1String("PALC")))
        return TRepeticionNexMart::DescuentosLinea;
    if (Linea.startsWith(QLatin1String("FTAX")))
        return TRepeticionNexMart::TiposIVA;
    return TRepeticionNexMart::Ninguna;
}

// Amounts of 0 leave no gap in the numbering, because Contador comes from the copies made so far.
// With only ImporteDtoComercial and ImportePortes set, the first copy gets 1, "A" and "TD", the
// second 2, "Z" and "FC".
QStringList CopiasCargosDescuentosNexMart(const QString& Linea, const QVariantMap& Factura)
{
    struct TCargo {
        const char *Importe, *ID, *Porcentaje, *Tipo;
    };
    // The order of the rows is the order of the copies in the file. Porcentaje replaces the whole
    // "<C>Dto</C>" placeholder, so it has to be a complete placeholder itself or a literal.
    static const TCargo kCargos[] = {
        {"ImporteDtoPPago", "A", "<C>DtoPPago</C>", "EAB"},
        {"ImporteDtoComercial", "A", "<C>DtoComercial</C>", "TD"},
        {"ImporteDtoEspecial", "A", "<C>DtoEspecial</C>", "CMD"},
        {"ImporteRgoFinanciacion", "Z", "<C>RgoFinanciacion</C>", "FI"},
        // Transport has no percentage: a fixed "0" stands in its place.
        {"ImportePortes", "Z", "0", "FC"},
    };
    QStringList copias;
    for (const TCargo& c : kCargos)
        if (NumeroSalidaEDI(Factura, QLatin1String(c.Importe)) != 0)
            copias << Sustituir(Linea, {{QStringLiteral("ID"), QLatin1String(c.ID)},
                                        {QStringLiteral("Contador"), QString::number(copias.size() + 1)},
                                        {QStringLiteral("Importe"), QLatin1String(c.Importe)},
                                        {QStringLiteral("<C>Dto</C>"), QLatin1String(c.Porcentaje)},
                                        {QStringLiteral("Tipo"), QLatin1String(c.Tipo)}});
    return copias;
}

// The percentage DtoN decides whether there is a copy, while the copy names the amount
// ImporteDtoN, which ImporteDtoLineaNexMart can compute. Contador is not the discount's own
// number: with Dto1 = 5, Dto2 = 0 and Dto3 = 2, the second copy has Contador 2 and ImporteDto3.
QStringList CopiasDescuentosLineaNexMart(const QString& Linea, const QVariantMap& LineaAlbaran)
{
    QStringList copias;
    for (const char* n : {"1", "2", "3"})
        if (NumeroSalidaEDI(LineaAlbaran, QStringLiteral("Dto") + QLatin1String(n)) != 0)
            copias << Sustituir(Linea, {{QStringLiteral("Contador"), QString::number(copias.size() + 1)},
                                        {QStringLiteral("Importe"), QStringLiteral("ImporteDto") + QLatin1String(n)},
                                        {QStringLiteral("<C>Dto</C>"), QStringLiteral("<C>Dto%1</C>").arg(QLatin1String(n))}});
    return copias;
}

// The tax amount decides, not the base or the percentage, so a rate whose ImporteIVA is 0 gives no
// copy. The three names get the same suffix, which keeps base, rate and amount of one copy
// together. Contador is not replaced here.
QStringList CopiasTiposIVANexMart(const QString& Linea, const QVariantMap& Factura)
{
    QStringList copias;
    for (const char* n : {"1", "2", "3"})
        if (NumeroSalidaEDI(Factura, QStringLiteral("ImporteIVA") + QLatin1String(n)) != 0)
            copias << Sustituir(Linea, {{QStringLiteral("PorcentajeIVA"), QStringLiteral("PorcentajeIVA") + QLatin1String(n)},
                                        {QStringLiteral("ImporteIVA"), QStringLiteral("ImporteIVA") + QLatin1String(n)},
                                        {QStringLiteral("BaseImponible"), QStringLiteral("BaseImponible") + QLatin1String(n)}});
    return copias;
}

// With a total of -121, a line amount "-100" becomes 100 and one of "20" becomes -20. The quantity
// follows the sign of ImporteLinea, not its own, so both figures of a line always agree.
QString ReglaSignoNexMart(const QString& Nombre, const QString& Valor, double TotalFactura, double ImporteLinea)
{
    static const QSet<QString> kAbsolutos{
        "PrecioLinea", "PrecioNetoLinea", "ImporteIVA", "BaseImponible", "BaseImponible1", "BaseImponible2",
        "BaseImponible3", "ImporteIVA1", "ImporteIVA2", "ImporteIVA3", "ImporteRgoFinanciacion", "ImporteBruto",
        "ImporteDtoPPago", "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteEmbalaje", "ImportePortes",
        "TotalFactura", "ImporteVencimiento"};
    if (TotalFactura >= 0)
        return Valor;
    const bool deLinea = Nombre == QLatin1String("CantidadLinea") || Nombre == QLatin1String("ImporteLinea");
    if (!deLinea && !kAbsolutos.contains(Nombre))
        return Valor;
    const double v = std::fabs(TextoANumero(Valor));
    if (!deLinea)
        return FieldText::FloatToStr(v);
    if (ImporteLinea == 0)
        return Valor;
    // A credit note's returned line is written positive, a line that adds to it negative.
    return FieldText::FloatToStr(ImporteLinea < 0 ? v : -v);
}

// The set holds every name ReglaSignoNexMart can rewrite, so a number written again there still
// gets its point here; a name added to that rule belongs in this set too. Descriptions and other
// texts are not listed, so their commas survive.
QString ReglaPuntoDecimalNexMart(const QString& Nombre, const QString& Valor)
{
    static const QSet<QString> kNumericos{
        "ImporteIVA", "BaseImponible", "BaseImponible1", "BaseImponible2", "BaseImponible3", "ImporteIVA1",
        "ImporteIVA2", "ImporteIVA3", "ImporteRgoFinanciacion", "ImporteBruto", "ImporteDtoPPago",
        "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteEmbalaje", "ImportePortes", "TotalFactura",
        "ImporteVencimiento", "PesoBrutoAlbaran", "PesoNetoAlbaran", "CantidadLinea", "PesoNetoArticulo",
        "PrecioLinea", "Dto1", "Dto2", "Dto3", "ImporteLinea", "PrecioNetoLinea", "ImporteDto1", "ImporteDto2",
        "ImporteDto3", "PorcentajeIVALinea", "PorcentajeIVA", "DtoPPago", "DtoComercial", "DtoEspecial",
        "RgoFinanciacion", "ImporteAnticipo", "ImporteIVALinea"};
    return kNumericos.contains(Nombre) ? QString(Valor).replace(QLatin1Char(','), QLatin1Char('.')) : Valor;
}

// Rounding at each step can change the result. With a two-decimal pattern, 0.93 less 10 % is
// 0.837, written 0.84; less another 10 % it is 0.756, written 0.76. Rounding only at the end would
// give 0.75.
QString PrecioNetoLineaNexMart(double Precio, double Dto1, double Dto2, double Dto3, const QString& Patron)
{
    const auto escrito = [&](double v) { return FieldText::FormatFloat(Patron, v); };
    double neto = TextoANumero(escrito(Precio * (1 - Dto1 / 100)));
    neto = TextoANumero(escrito(neto * (1 - Dto2 / 100)));
    return escrito(neto * (1 - Dto3 / 100));
}

// Nothing is rounded here, unlike in the net price. For an amount of 200 with discounts of 10, 5
// and 2 the results are 20, then 5 % of 180 = 9, then 2 % of 171 = 3.42.
double ImporteDtoLineaNexMart(const QString& Nombre, double Importe, double Dto1, double Dto2, double Dto3)
{
    if (Nombre == QLatin1String("ImporteDto1"))
        return Importe * Dto1 / 100;
    if (Nombre == QLatin1String("ImporteDto2"))
        return Importe * (1 - Dto1 / 100) * Dto2 / 100;
    if (Nombre == QLatin1String("ImporteDto3"))
        return Importe * (1 - Dto1 / 100) * (1 - Dto2 / 100) * Dto3 / 100;
    return 0;
}

// The rectified invoice is tested first, so a rectifying invoice is "CINVOICE" whatever the sign
// of its total. A text of blanks counts as none, and a total of 0 gives "INVOIC".
QString TipoFacturaNexMart(const QString& NumeroFacturaRectificada, double TotalFactura)
{
    if (!NumeroFacturaRectificada.trimmed().isEmpty())
        return QStringLiteral("CINVOICE");
    return TotalFactura < 0 ? QStringLiteral("CNOTE") : QStringLiteral("INVOIC");
}

// Derived from the invoice's kind rather than from the two values again, so qualifier and kind
// cannot disagree.
QString IdentificadorFTXNexMart(const QString& NumeroFacturaRectificada, double TotalFactura)
{
    return TipoFacturaNexMart(NumeroFacturaRectificada, TotalFactura) == QLatin1String("INVOIC") ? QStringLiteral("AAI")
                                                                                                 : QStringLiteral("ZZZ");
}

// "1234, 1240" gives 1234, and a text without a comma is read whole. "A-12" or a number too large
// for 64 bits gives 0, although TipoFacturaNexMart still takes such a text as a rectified invoice.
qint64 NumeroFacturaRectificadaNexMart(const QString& NumeroFacturaRectificada)
{
    bool ok = false;
    const qint64 n = NumeroFacturaRectificada.section(QLatin1Char(','), 0, 0).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// No receipts at all gives "21" as well.
QString NumeroVencimientosNexMart(int Vencimientos)
{
    return Vencimientos == 1 ? QStringLiteral("35") : QStringLiteral("21");
}

QString NombreFicheroFacturaNexMart(qint64 NumeroFactura, const QDateTime& Ahora)
{
    // The hours and minutes as the time's text has them, before and between its first two ":".
    const QStringList hora = FieldText::DateTimeToStr(Ahora, ftTime).split(QLatin1Char(':'));
    // The number fills %1 first, then the three texts fill %2 to %4 together. value() yields ""
    // for a part the time text lacks, where an index would be out of range.
    return QStringLiteral("INVOIC_%1_%2%3%4.EDI")
        .arg(NumeroFactura)
        .arg(Ahora.date().toString(QStringLiteral("yyyyMMdd")), hora.value(0), hora.value(1));
}
