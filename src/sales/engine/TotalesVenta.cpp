/*
 * Works out the totals of one sales document by gathering its amounts into one running record for
 * each pair of VAT and surcharge rates. Discounts, charges, the financing surcharge and the
 * eco-tax lines then change those records in a fixed order, because each step starts from the net
 * the one before left. ParametrosTotalesVentaDe and the DocumentoTotalesVentaDe overloads turn
 * database values into the inputs, and CalcularTotalesVenta or CalcularTotalVenta runs the
 * calculation on them. The result can then be brought to the base currency or written as
 * name=value text, where the name tables and the list of values must keep the same order.
 */
#include "sales/engine/TotalesVenta.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <vector>

namespace
{
// Lines numbered from here on are eco-tax lines: 8999 is still an ordinary line, 9000 is not. They
// stay out of the gross amount, the discounts, the financing surcharge and the weight.
constexpr int kPrimeraLineaEcotasa = 9000;

// The running amounts of one VAT/surcharge rate pair.
struct TPar
{
    // Both percentages together are the key: lines at the same VAT but with different surcharges
    // go to different pairs.
    TImporte iva, rgo;
    // With prices before VAT cuota stays zero and the tax is worked out from the final neto in
    // Resultado.
    TImporte neto, cuota; // cuota: the VAT part (prices with VAT only)
    TImporte dtoComercial, dtoEspecial, dtoPPago, rgoFinanciacion;
};

// Good for one run: Ejecutar adds to m_pares and m_bruto without emptying them, so a second call
// would count the lines twice.
class TCalculo
{
public:
    // SoloTotal: the total and what it is made of, but not the weight, the withholding, the
    // surcharge's place among the bases nor the list of every pair (see Detalles).
    TCalculo(const TDocumentoTotalesVenta& d, const TParametrosTotalesVenta& p, bool SoloTotal = false)
        : m_doc(d), m_p(p), m_soloTotal(SoloTotal)
    {
    }

    TTotalesVenta Ejecutar()
    {
        LineasUsuario();
        // With "SI" the charges enter before the discounts and are reduced by them; with "NO" or
        // an empty text they enter after, at full amount. Any other text matches neither test and
        // adds no charges.
        if (m_p.IncluirPortesEnDtosVenta == QLatin1String("SI"))
            Cargos();
        for (TPar& par : m_pares)
            m_p.IVAIncluido ? DescuentosIVAIncluido(par) : Descuentos(par);
        if (m_p.IncluirPortesEnDtosVenta.isEmpty() || m_p.IncluirPortesEnDtosVenta == QLatin1String("NO"))
            Cargos();
        // Comes after both places where charges may enter, so they bear the financing surcharge
        // either way.
        for (TPar& par : m_pares)
            RecargoFinanciacion(par);
        // Last, so that the eco-tax takes neither discount nor financing surcharge even when it
        // shares a pair with ordinary lines.
        if (m_p.ImpuestoEcologico)
            LineasEcotasa();
        return Resultado();
    }

private:
    TImporte R(const TImporte& x) const { return x.Redondeado(m_p.Decimales); }

    // The reference holds only until the next call, since adding a pair may move the vector's
    // contents.
    TPar& Par(const TImporte& iva, const TImporte& rgo)
    {
        for (TPar& par : m_pares)
            if (par.iva == iva && par.rgo == rgo)
                return par;
        // Pairs keep the order in which they first appear, and that order decides which three
        // become the document's bases.
        m_pares.push_back(TPar{iva, rgo, {}, {}, {}, {}, {}, {}});
        return m_pares.back();
    }

    // Adds an amount to its pair; with prices including VAT, split into net and VAT so that
    // both add up to the amount. Answers the net part.
    TImporte Sumar(const TImporte& importe, const TImporte& iva, const TImporte& rgo)
    {
        TPar& par = Par(iva, rgo);
        // Amounts before VAT are added as they come, without rounding.
        if (!m_p.IVAIncluido) {
            par.neto += importe;
            return importe;
        }
        // The VAT contained in the price: 10.00 at 21% gives 10 * 21 / 121 = 1.7355. With two
        // decimals the net is then 8.26 and the VAT is taken as the rest, 1.74, so the two add up
        // to 10.00 again. The surcharge rate only chooses the pair and takes no part in the split.
        const TImporte cuota = (importe * iva) / (TImporte(100) + iva);
        const TImporte neto = R(importe - cuota);
        par.neto += neto;
        par.cuota += R(importe - neto);
        return neto;
    }

    void LineasUsuario()
    {
        for (const TLineaTotalesVenta& l : m_doc.Lineas) {
            if (l.Linea >= kPrimeraLineaEcotasa)
                continue;
            // A zero amount must not open a pair, as it could take one of the three bases. The
            // gross adds up what Sumar answers, so it is net of VAT even when prices include it.
            if (!l.Importe.EsCero())
                m_bruto += Sumar(l.Importe, l.PorcentajeIVA, l.PorcentajeRgo);
        }
    }

    void LineasEcotasa()
    {
        // The net that Sumar answers is dropped here: the eco-tax changes its pair but not the
        // gross amount.
        for (const TLineaTotalesVenta& l : m_doc.Lineas)
            if (l.Linea >= kPrimeraLineaEcotasa && !l.Importe.EsCero())
                Sumar(l.Importe, l.PorcentajeIVA, l.PorcentajeRgo);
    }

    void Cargos()
    {
        for (const TCargosTotalesVenta& c : m_doc.Cargos) {
            // An exact comparison is enough because DocumentoDeCabecera has already brought the
            // text to this spelling; with any other text the carriage is left out.
            const TImporte portes =
                c.TipoPortes == QLatin1String("En Factura") ? c.ImportePortes : TImporte();
            const TImporte cargos = c.ImporteEmbalaje + portes + c.Seguros + c.Fletes;
            // The test is on the sum, so a row of charges that comes to nothing opens no pair.
            if (!cargos.EsCero())
                Sumar(cargos, c.PorcentajeIVA, c.PorcentajeRgo);
        }
    }

    void Descuentos(TPar& par) const
    {
        const TImporte tasas[3] = {m_doc.DtoComercial, m_doc.DtoEspecial, m_doc.DtoPPago};
        TImporte* importes[3] = {&par.dtoComercial, &par.dtoEspecial, &par.dtoPPago};
        // Kept apart because par.neto shrinks in the loop. On 100 with rates of 10 and 5, a
        // cascade takes 10 and then 4.50 of the remaining 90, leaving 85.50; otherwise both are
        // taken on 100, leaving 85.
        const TImporte inicial = par.neto;
        for (int i = 0; i < 3; ++i) {
            *importes[i] = R((m_p.DtosCascada ? par.neto : inicial).Porcentaje(tasas[i]));
            par.neto -= *importes[i];
        }
    }

    void DescuentosIVAIncluido(TPar& par) const
    {
        const TImporte tasas[3] = {m_doc.DtoComercial, m_doc.DtoEspecial, m_doc.DtoPPago};
        TImporte* importes[3] = {&par.dtoComercial, &par.dtoEspecial, &par.dtoPPago};
        // Net and VAT are discounted separately, each rounded, so the pair keeps its split without
        // dividing the price again.
        const TImporte neto0 = par.neto, cuota0 = par.cuota;
        for (int i = 0; i < 3; ++i) {
            if (m_p.DtosCascada) {
                // In a cascade the discount is what the price with VAT really fell by: 100 + 21 at
                // 10% becomes 90 + 18.90, a discount of 12.10.
                const TImporte antes = par.neto + par.cuota;
                par.neto -= R(par.neto.Porcentaje(tasas[i]));
                par.cuota -= R(par.cuota.Porcentaje(tasas[i]));
                *importes[i] = antes - (par.neto + par.cuota);
            } else {
                par.neto -= R(neto0.Porcentaje(tasas[i]));
                par.cuota -= R(cuota0.Porcentaje(tasas[i]));
                *importes[i] = R((neto0 + cuota0).Porcentaje(tasas[i]));
            }
        }
    }

    void RecargoFinanciacion(TPar& par) const
    {
        const TImporte tasa = m_doc.RgoFinanciacion;
        // Net and VAT both grow by the rate: 100 and 21 at 2% become 102 and 21.42, and the
        // surcharge noted is the growth of both, 2.42.
        if (m_p.IVAIncluido && m_p.IVARgoFinanciacion) {
            const TImporte neto = R(par.neto.Porcentaje(TImporte(100) + tasa));
            const TImporte cuota = R(par.cuota.Porcentaje(TImporte(100) + tasa));
            par.rgoFinanciacion = (neto - par.neto) + (cuota - par.cuota);
            par.neto = neto;
            par.cuota = cuota;
            return;
        }
        // The surcharge is taken on the net plus its VAT, 2.42 for a net of 100 at 21% and a rate
        // of 2%, and the net itself is left alone.
        if (!m_p.IVAIncluido && m_p.RgoSobreBaseMasIVA) {
            par.rgoFinanciacion = R((par.neto + par.neto.Porcentaje(par.iva)).Porcentaje(tasa));
            return;
        }
        // Otherwise it is taken on the net alone. It joins the net only when it bears VAT and
        // prices are before VAT, so that Resultado taxes it too: 100 at 2% is then taxed as 102.
        par.rgoFinanciacion = R(par.neto.Porcentaje(tasa));
        if (!m_p.IVAIncluido && m_p.IVARgoFinanciacion)
            par.neto += par.rgoFinanciacion;
    }

    TTotalesVenta Resultado() const
    {
        TTotalesVenta t;
        t.ImporteBruto = m_bruto;
        for (const TPar& par : m_pares) {
            t.ImporteDtoComercial += par.dtoComercial;
            t.ImporteDtoEspecial += par.dtoEspecial;
            t.ImporteDtoPPago += par.dtoPPago;
            t.ImporteRgoFinanciacion += par.rgoFinanciacion;
        }
        // Only three pairs have a base of their own. Unless every pair is asked for, the rest are
        // just counted here, five pairs giving 2, and their bases and taxes are not in the total.
        t.ParesSinBase = m_p.TodosLosPares ? 0 : std::max(0, int(m_pares.size()) - 3);
        for (int n = 3; m_p.TodosLosPares && n < int(m_pares.size()); ++n) {
            const TPar& par = m_pares[n];
            t.BaseOtrosPares += par.neto;
            t.ImpuestosOtrosPares += m_p.IVAIncluido ? par.cuota
                                                     : R(par.neto.Porcentaje(par.iva)) + R(par.neto.Porcentaje(par.rgo));
        }
        for (int n = 0; n < 3 && n < int(m_pares.size()); ++n) {
            const TPar& par = m_pares[n];
            TBaseTotalesVenta& b = t.Bases[n];
            b.PorcentajeIVA = par.iva;
            b.PorcentajeRgo = par.rgo;
            b.Base = par.neto;
            // Tax is worked out once on the pair's whole net, not line by line, so it is rounded
            // only once per pair.
            b.ImporteIVA = m_p.IVAIncluido ? par.cuota : R(par.neto.Porcentaje(par.iva));
            b.ImporteRgo = m_p.IVAIncluido ? TImporte() : R(par.neto.Porcentaje(par.rgo));
        }
        // Must come before Detalles, which may place the surcharge inside a base: summed
        // afterwards, BaseImponible would already hold it and the next step would add it twice.
        t.Total = t.BaseImponible() + t.Impuestos();
        if (!m_p.IVARgoFinanciacion)
            t.Total += t.ImporteRgoFinanciacion;
        if (!m_soloTotal)
            Detalles(t);
        return t;
    }

    // What the total does not depend on: the weight, the withholding (on the bases before the
    // surcharge is placed among them), that placing, and the list of every pair.
    void Detalles(TTotalesVenta& t) const
    {
        t.PesoNeto = PesoNetoVenta(m_doc.Lineas);
        // Only reported: the withholding is not taken off Total.
        if (!m_p.IVAIncluido)
            t.ImporteRetencionIRPF = R(t.BaseImponible().Porcentaje(m_doc.PorcentajeRetencionIRPF));
        if (!m_p.IVARgoFinanciacion && !t.ImporteRgoFinanciacion.EsCero())
            ColocarRecargoSinIVA(t);
        // Comes last because it copies the bases, which the placing just above may have changed.
        ListaPares(t);
    }

    // All pairs: the first three as the bases hold them; an empty base that took the surcharge
    // stays as a pair of its own.
    void ListaPares(TTotalesVenta& t) const
    {
        const int n = int(m_pares.size());
        for (int i = 0; i < 3; ++i)
            if (i < n || !t.Bases[i].Base.EsCero())
                t.Pares << t.Bases[i];
        // Pairs from the fourth on have no entry in Bases, so their taxes are worked out again as
        // Resultado does.
        for (int i = 3; i < n; ++i) {
            const TPar& par = m_pares[i];
            t.Pares << TBaseTotalesVenta{par.iva, par.rgo, par.neto,
                                         m_p.IVAIncluido ? par.cuota : R(par.neto.Porcentaje(par.iva)),
                                         m_p.IVAIncluido ? TImporte() : R(par.neto.Porcentaje(par.rgo))};
        }
    }

    // A surcharge that bears no VAT needs a base without VAT: an empty base takes it, a base
    // without VAT grows by it, a base with VAT is passed over.
    static void ColocarRecargoSinIVA(TTotalesVenta& t)
    {
        for (TBaseTotalesVenta& b : t.Bases) {
            if (b.Base.EsCero()) {
                b.Base = t.ImporteRgoFinanciacion;
                return;
            }
            // Looks at the VAT amount, not at the rate.
            if (b.ImporteIVA.EsCero()) {
                b.Base += t.ImporteRgoFinanciacion;
                return;
            }
        }
        // All three bases carry VAT: the surcharge is in Total but in no base, and this flag tells
        // the caller so.
        t.RecargoSinBase = true;
    }

    // Held by reference: the document and the parameters must outlive the calculation.
    const TDocumentoTotalesVenta& m_doc;
    const TParametrosTotalesVenta& m_p;
    const bool m_soloTotal;
    std::vector<TPar> m_pares;
    TImporte m_bruto;
};

} // namespace

TImporte ImporteAlCambio(const TImporte& Importe, double Cambio, bool CambioInvertido, int Decimales)
{
    // A rate of zero counts as 1, which also avoids a division by zero. An amount of 100 at 1.25
    // gives 125, or 80 when rates are inverted.
    const TImporte c = TImporte::DeDouble(Cambio == 0 ? 1.0 : Cambio);
    return (CambioInvertido ? Importe / c : Importe * c).Redondeado(Decimales);
}

TImporte TTotalesVenta::BaseImponible() const
{
    return Bases[0].Base + Bases[1].Base + Bases[2].Base + BaseOtrosPares;
}

TImporte TTotalesVenta::Impuestos() const
{
    TImporte s = ImpuestosOtrosPares;
    for (const TBaseTotalesVenta& b : Bases)
        s += b.ImporteIVA + b.ImporteRgo;
    return s;
}

TTotalesVenta CalcularTotalesVenta(const TDocumentoTotalesVenta& Documento,
                                   const TParametrosTotalesVenta& Parametros)
{
    return TCalculo(Documento, Parametros).Ejecutar();
}

TImporte CalcularTotalVenta(const TDocumentoTotalesVenta& Documento, const TParametrosTotalesVenta& Parametros)
{
    // Detalles does not touch Total, so leaving it out gives the same figure as
    // CalcularTotalesVenta.
    return TCalculo(Documento, Parametros, true).Ejecutar().Total;
}

TTotalesVenta TotalesEnMonedaBase(const TTotalesVenta& Totales, double Cambio, bool CambioInvertido,
                                  int DecimalesMonedaBase)
{
    TTotalesVenta t = Totales;
    // Each amount is converted and rounded on its own, so the converted total may differ by a
    // rounding unit from the sum of its converted parts. Percentages, the weight and the Pares
    // list are copied unchanged.
    for (TImporte* v : {&t.ImporteBruto, &t.ImporteDtoComercial, &t.ImporteDtoEspecial,
                        &t.ImporteDtoPPago, &t.ImporteRgoFinanciacion, &t.ImporteRetencionIRPF,
                        &t.Total, &t.BaseOtrosPares, &t.ImpuestosOtrosPares})
        *v = ImporteAlCambio(*v, Cambio, CambioInvertido, DecimalesMonedaBase);
    for (TBaseTotalesVenta& b : t.Bases)
        for (TImporte* v : {&b.Base, &b.ImporteIVA, &b.ImporteRgo})
            *v = ImporteAlCambio(*v, Cambio, CambioInvertido, DecimalesMonedaBase);
    return t;
}

// Matched by position with ValoresTotalesAlbaran: a name moved here needs its value moved there,
// and the same move in the other two tables.
const char* const kNombresTotalesAlbaran[24] = {
    "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion",
    "Subtotal",            "BaseImponible",      "Impuestos",       "TotalAlbaran",
    "TotalPesoNeto",       "BaseImponible1",     "BaseImponible2",  "BaseImponible3",
    "PorcentajeIVA1",      "PorcentajeIVA2",     "PorcentajeIVA3",  "ImporteIVA1",
    "ImporteIVA2",         "ImporteIVA3",        "PorcentajeRGO1",  "PorcentajeRGO2",
    "PorcentajeRGO3",      "ImporteRGO1",        "ImporteRGO2",     "ImporteRGO3"};

QList<double> ValoresTotalesAlbaran(const TTotalesVenta& t)
{
    QList<TImporte> v{t.ImporteDtoComercial, t.ImporteDtoEspecial, t.ImporteDtoPPago,
                      t.ImporteRgoFinanciacion, t.ImporteBruto, t.BaseImponible(),
                      t.Impuestos(), t.Total, t.PesoNeto};
    // Field outside, base inside: the three bases' nets come first, then their three VAT rates and
    // so on, as the names run. Nine values and five fields of three bases make the 24.
    for (const auto campo : {&TBaseTotalesVenta::Base, &TBaseTotalesVenta::PorcentajeIVA,
                             &TBaseTotalesVenta::ImporteIVA, &TBaseTotalesVenta::PorcentajeRgo,
                             &TBaseTotalesVenta::ImporteRgo})
        for (const TBaseTotalesVenta& b : t.Bases)
            v << b.*campo;
    QList<double> r;
    for (const TImporte& i : v)
        r << i.ADouble();
    return r;
}

const char* const kNombresTotalesPedido[24] = {
    "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion",
    "Subtotal",            "BaseImponible",      "Impuestos",       "TotalPedido",
    "TotalPesoNeto",       "BaseImponible1",     "BaseImponible2",  "BaseImponible3",
    "PorcentajeIVA1",      "PorcentajeIVA2",     "PorcentajeIVA3",  "ImporteIVA1",
    "ImporteIVA2",         "ImporteIVA3",        "PorcentajeRgo1",  "PorcentajeRgo2",
    "PorcentajeRgo3",      "ImporteRgo1",        "ImporteRgo2",     "ImporteRgo3"};

const char* const kNombresTotalesOferta[24] = {
    "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion",
    "Subtotal",            "BaseImponible",      "Impuestos",       "TotalOferta",
    "TotalPesoNeto",       "BaseImponible1",     "BaseImponible2",  "BaseImponible3",
    "PorcentajeIVA1",      "PorcentajeIVA2",     "PorcentajeIVA3",  "ImporteIVA1",
    "ImporteIVA2",         "ImporteIVA3",        "PorcentajeRGO1",  "PorcentajeRGO2",
    "PorcentajeRGO3",      "ImporteRGO1",        "ImporteRGO2",     "ImporteRGO3"};

namespace
{
// Taking the table as a reference to exactly 24 names makes the compiler refuse one of another
// size.
QString TextoTotales(const TTotalesVenta& Totales, const char* const (&Nombres)[24])
{
    const QList<double> v = ValoresTotalesAlbaran(Totales);
    QStringList lineas;
    for (int i = 0; i < 24; ++i)
        lineas << QLatin1String(Nombres[i]) + QLatin1Char('=') + SqlNumberText(v[i]);
    return lineas.join(QStringLiteral("\r\n"));
}
} // namespace

TImporte PesoNetoVenta(const QVector<TLineaTotalesVenta>& Lineas)
{
    TImporte peso;
    // Ordinary lines only, quantity by unit mass: 3 units of 0.5 add 1.5.
    for (const TLineaTotalesVenta& l : Lineas)
        if (l.Linea < kPrimeraLineaEcotasa)
            peso += l.Cantidad * l.MasaNeta;
    return peso;
}

QString TextoTotalesAlbaran(const TTotalesVenta& Totales) { return TextoTotales(Totales, kNombresTotalesAlbaran); }
QString TextoTotalesPedido(const TTotalesVenta& Totales) { return TextoTotales(Totales, kNombresTotalesPedido); }
QString TextoTotalesOferta(const TTotalesVenta& Totales) { return TextoTotales(Totales, kNombresTotalesOferta); }

namespace
{
bool EsTextoTotales(const QString& v, const char* Texto)
{
    return v.trimmed().compare(QLatin1String(Texto), Qt::CaseInsensitive) == 0;
}

// A null becomes an empty text, which equals neither "SI" nor "NO", so a missing setting falls to
// the default its caller chooses.
bool EsValorTotales(const QVariant& v, const char* Texto) { return EsTextoTotales(v.toString(), Texto); }

// The header's document from its twelve columns: `importe(i)` the i-th amount, `TipoPortes` the
// eighth column's text.
template <typename FImporte>
TDocumentoTotalesVenta DocumentoDeCabecera(const FImporte& importe, const QString& TipoPortes)
{
    TDocumentoTotalesVenta d;
    d.DtoComercial = importe(0);
    d.DtoEspecial = importe(1);
    d.DtoPPago = importe(2);
    d.RgoFinanciacion = importe(3);
    d.PorcentajeRetencionIRPF = importe(4);
    // One row of charges is added even when all are zero; Cargos then passes over it. Column 7 is
    // the carriage text, hence the jump from 6 to 8.
    d.Cargos << TCargosTotalesVenta{importe(5), importe(6),
                                    EsTextoTotales(TipoPortes, "En Factura") ? QStringLiteral("En Factura") : QString(),
                                    importe(8), importe(9), importe(10), importe(11)};
    return d;
}
} // namespace

TParametrosTotalesVenta ParametrosTotalesVentaDe(const QVector<QVariant>& General, const QVariant& EcoTasa,
                                                 const QVariant& ModalidadIVA, int Decimales, bool TodosLosPares)
{
    TParametrosTotalesVenta p;
    // Kept as text rather than a flag because Ejecutar tells "SI", "NO" or empty, and anything
    // else apart.
    p.IncluirPortesEnDtosVenta = General.value(0).toString().trimmed().toUpper();
    // Cascade unless it says "NO", while the settings below are off unless their text matches. A
    // short or empty row reads as nulls.
    p.DtosCascada = !EsValorTotales(General.value(1), "NO");
    p.IVARgoFinanciacion = EsValorTotales(General.value(2), "SI");
    p.ImpuestoEcologico = EsValorTotales(EcoTasa, "SI");
    p.IVAIncluido = EsValorTotales(ModalidadIVA, "IVA Incluido");
    p.Decimales = Decimales;
    p.TodosLosPares = TodosLosPares;
    return p;
}

TDocumentoTotalesVenta DocumentoTotalesVentaDe(const QVector<QVariant>& h)
{
    return DocumentoDeCabecera([&h](int i) { return TImporte::DeVariant(h.value(i)); }, h.value(7).toString());
}

TDocumentoTotalesVenta DocumentoTotalesVentaDe(const TSqlRow& f, int Primera)
{
    // Primera is the column where the twelve begin: RecorrerAlbaranesConTotales passes 1, as its
    // column 0 is the note's number, so the carriage text is read from column 8.
    return DocumentoDeCabecera([&f, Primera](int i) { return ImporteDeFila(f, Primera + i); }, f.Text(Primera + 7));
}

TLineaTotalesVenta LineaTotalesVentaDe(const QVector<QVariant>& l)
{
    const auto importe = [&l](int i) { return TImporte::DeVariant(l.value(i)); };
    // Filled by position: the columns must come in the order of the structure's fields, with the
    // line number first.
    return {l.value(0).toInt(), importe(1), importe(2), importe(3), importe(4), importe(5)};
}
