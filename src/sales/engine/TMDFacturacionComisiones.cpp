// The commission of a sales agent on an invoice or a delivery note, by groups of lines that
// share a commission value and kind, with the agent's withholding and the VAT on the
// commission; and the check of the posting mask that posts commissions.
#include "sales/engine/TMDFacturacion.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <QHash>
#include <array>
#include <stdexcept>

namespace
{
constexpr int kGrupos = 30;

struct TGrupoComision
{
    TImporte Comision;
    QString TipoComision;
    TImporte Cantidad, BaseComision, BaseComisionCobrada, ImporteBase, ImporteComision, ImporteRetencion, ImporteIVA,
        ImporteLiquido;

    bool Libre() const { return Comision.EsCero() && TipoComision.isEmpty(); }
};

// A line of the document as the grouping needs it.
struct TLineaComision
{
    TImporte Cantidad, Base, Comision;
    QString TipoComision;
};

// What the groups are computed with.
struct TCalculoComision
{
    int Decimales = 2;
    TImporte DtoComercial, DtoEspecial, Retencion, IVA;
    bool AplicarDtos = false, ConCero = false, Cobrado = false;
    TImporte Cobro, Total; // collected amount and document total, in the same currency
};

class TComisiones
{
public:
    // False when the line finds no group (all taken).
    bool Agrupar(const TLineaComision& l)
    {
        for (TGrupoComision& g : grupos) {
            if (!g.Libre() && !(g.Comision == l.Comision && g.TipoComision == l.TipoComision))
                continue;
            g.Comision = l.Comision;
            g.TipoComision = l.TipoComision;
            g.Cantidad += l.Cantidad;
            if (l.TipoComision == QLatin1String("Importe Fijo"))
                g.ImporteComision += l.Comision;
            g.BaseComision += l.Base;
            return true;
        }
        return false;
    }

    QString Resultado(const TCalculoComision& c)
    {
        const auto R = [&c](const TImporte& x) { return x.Redondeado(c.Decimales); };
        TImporte total;
        for (TGrupoComision& g : grupos) {
            if (g.TipoComision.isEmpty() || (g.Comision.EsCero() && !c.ConCero))
                continue;
            if (c.AplicarDtos) {
                g.BaseComision = R(g.BaseComision - g.BaseComision.Porcentaje(c.DtoComercial));
                g.BaseComision = R(g.BaseComision - g.BaseComision.Porcentaje(c.DtoEspecial));
            }
            g.BaseComisionCobrada = c.Total.EsCero() ? TImporte() : R(g.BaseComision * c.Cobro / c.Total);
            g.ImporteBase = c.Cobrado ? g.BaseComisionCobrada : g.BaseComision;
            if (g.TipoComision == QLatin1String("Porcentaje"))
                g.ImporteComision = R(g.ImporteBase.Porcentaje(g.Comision));
            else if (g.TipoComision == QLatin1String("Importe por Cantidad"))
                g.ImporteComision = R(g.Cantidad * g.Comision);
            else
                g.ImporteComision = R(g.ImporteComision);
            g.ImporteRetencion = R(g.ImporteComision.Porcentaje(c.Retencion));
            g.ImporteIVA = R(g.ImporteComision.Porcentaje(c.IVA));
            g.ImporteLiquido = g.ImporteComision + g.ImporteIVA - g.ImporteRetencion;
            total += g.ImporteComision;
        }
        QString texto = total.Texto() + QLatin1Char('|');
        for (const TGrupoComision& g : grupos) {
            texto += g.TipoComision;
            for (const TImporte* v : {&g.Comision, &g.ImporteBase, &g.ImporteComision, &g.ImporteRetencion,
                                      &g.ImporteIVA, &g.ImporteLiquido, &g.Cantidad})
                texto += QLatin1Char(';') + v->Texto();
            texto += QLatin1Char('|');
        }
        return texto;
    }

private:
    std::array<TGrupoComision, kGrupos> grupos{};
};

bool EsIVAIncluido(TMDFacturacion& m, QHash<qlonglong, bool>& modos, qlonglong Albaran)
{
    auto i = modos.constFind(Albaran);
    if (i == modos.constEnd())
        i = modos.insert(Albaran, m.CalculaModalidadIVASerie(int(Albaran)) == QLatin1String("IVA Incluido"));
    return *i;
}

// The line's amount without VAT, in the currency the commission is computed in.
TImporte BaseLinea(const TImporte& Importe, const TImporte& IVA, bool IVAIncluido, bool EnMonedaOriginal,
                   double Cambio)
{
    const TImporte base = IVAIncluido ? Importe / (TImporte(1) + IVA.Porcentaje(TImporte(1))) : Importe;
    return EnMonedaOriginal ? base : TMDFacturacion::AlCambio(base, Cambio);
}

TSqlResult Leer(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r;
}

// The agent's withholding and the VAT rate of its VAT type; false when the agent is missing.
bool DatosAgente(TSqlConnection& c, const QVariant& Agente, TCalculoComision& Calculo)
{
    const TSqlResult a = Leer(c, QStringLiteral("SELECT Retencion, TipoIVA FROM AGENTE WHERE Codigo = ?"), {Agente});
    if (a.rows.isEmpty())
        return false;
    Calculo.Retencion = TImporte::DeVariant(a.rows[0][0]);
    const int tipo = a.rows[0][1].toInt();
    Calculo.IVA = ModuloDatos && tipo >= 0 && tipo <= 5 ? TImporte::DeDouble(ModuloDatos->PorcentajeIVA[tipo])
                                                        : TImporte();
    return true;
}
} // namespace

bool TMDFacturacion::TotalesComisionFactura(int NumeroFactura, bool AplicarDtos, QString& Resultado,
                                            const QString& Opciones, bool EnMonedaOriginal, bool ControlEfectosCobrados)
{
    Resultado.clear();
    AsegurarTabla(QStringLiteral("COBRO"));
    try {
        const TSqlResult f = Leer(Conexion(),
                                  QStringLiteral("SELECT CodigoAgente, Fecha, Cambio, CodigoMoneda, DtoComercial, "
                                                 "DtoEspecial, TotalFactura, EmpresaContable FROM FACTURA "
                                                 "WHERE NumeroFactura = ?"),
                                  {NumeroFactura});
        if (f.rows.isEmpty())
            return false;
        const QVector<QVariant>& h = f.rows[0];
        TCalculoComision c;
        if (!DatosAgente(Conexion(), h[0], c))
            return false;
        const double cambio = h[2].toDouble();
        c.Decimales = EnMonedaOriginal ? DecimalesMoneda(h[3].toInt()) : TModuloDatos::DecimalesMonedaBase;
        c.DtoComercial = TImporte::DeVariant(h[4]);
        c.DtoEspecial = TImporte::DeVariant(h[5]);
        c.AplicarDtos = AplicarDtos;
        c.ConCero = Opciones.contains(QLatin1String("IncluirLineasSinComision"));
        c.Cobrado = ControlEfectosCobrados;

        TComisiones grupos;
        QHash<qlonglong, bool> modos;
        const TSqlResult lineas =
            Leer(Conexion(),
                 QStringLiteral("SELECT L.NumeroAlbaran, L.Linea, L.Cantidad, L.Importe, L.TipoComision, L.Comision, "
                                "A.CodigoAgente, L.PorcentajeIVA FROM LALBARAN L JOIN ALBARAN A ON "
                                "L.NumeroAlbaran = A.NumeroAlbaran WHERE L.NumeroFactura = ? "
                                "ORDER BY L.NumeroFactura, L.NumeroAlbaran, L.Linea"),
                 {NumeroFactura});
        for (const auto& l : lineas.rows) {
            const TImporte comision = TImporte::DeVariant(l[5]);
            if (comision.EsCero() && !c.ConCero)
                continue;
            grupos.Agrupar({TImporte::DeVariant(l[2]),
                            BaseLinea(TImporte::DeVariant(l[3]), TImporte::DeVariant(l[7]),
                                      EsIVAIncluido(*this, modos, l[0].toLongLong()),
                                      EnMonedaOriginal, cambio),
                            comision, l[4].toString().trimmed()});
        }

        // The collected part: the share of the invoice's total that its collected bills make, both
        // in the invoice's currency (a rate would cancel out of the share anyway).
        QStringList situaciones = {QStringLiteral("Contabilizado")};
        if (Opciones.contains(QLatin1String("IncluirEfectosNoContabilizados")))
            situaciones << QStringLiteral("Pendiente Aceptar") << QStringLiteral("Remesable")
                        << QStringLiteral("No Remesable");
        const TSqlResult cobros =
            Leer(Conexion(),
                 QStringLiteral("SELECT Importe, Situacion, FechaLiquidacionComision FROM ") +
                     PrefijoEmpresaContable(h[7].toInt()) +
                     QStringLiteral("COBRO WHERE Ejercicio = ? AND NumeroEfecto = ?"),
                 {GetEjercicio(SqlDateTimeArgument(h[1])), NumeroFactura});
        for (const auto& b : cobros.rows)
            if (EsFechaVacia(SqlDateTimeArgument(b[2])) && situaciones.contains(b[1].toString().trimmed()))
                c.Cobro += TImporte::DeVariant(b[0]);
        c.Total = TImporte::DeVariant(h[6]);
        Resultado = grupos.Resultado(c);
        return true;
    } catch (const std::exception&) {
        Resultado.clear();
        return false;
    }
}

bool TMDFacturacion::TotalesComisionAlbaran(int NumeroAlbaran, bool AplicarDtos, QString& Resultado,
                                            bool EnMonedaOriginal)
{
    Resultado.clear();
    try {
        const TSqlResult a = Leer(Conexion(),
                                  QStringLiteral("SELECT CodigoAgente, Cambio, CodigoMoneda, DtoComercial, DtoEspecial "
                                                 "FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                  {NumeroAlbaran});
        if (a.rows.isEmpty())
            return false;
        const QVector<QVariant>& h = a.rows[0];
        TCalculoComision c;
        if (!DatosAgente(Conexion(), h[0], c))
            return false;
        c.Decimales = EnMonedaOriginal ? DecimalesMoneda(h[2].toInt()) : TModuloDatos::DecimalesMonedaBase;
        c.DtoComercial = TImporte::DeVariant(h[3]);
        c.DtoEspecial = TImporte::DeVariant(h[4]);
        c.AplicarDtos = AplicarDtos;
        const bool incluido = CalculaModalidadIVASerie(NumeroAlbaran) == QLatin1String("IVA Incluido");
        TComisiones grupos;
        const TSqlResult lineas = Leer(Conexion(),
                                       QStringLiteral("SELECT Cantidad, Importe, TipoComision, Comision, PorcentajeIVA "
                                                      "FROM LALBARAN WHERE NumeroAlbaran = ? ORDER BY Linea"),
                                       {NumeroAlbaran});
        for (const auto& l : lineas.rows) {
            const TImporte comision = TImporte::DeVariant(l[3]);
            if (!comision.EsCero())
                grupos.Agrupar({TImporte::DeVariant(l[0]),
                                BaseLinea(TImporte::DeVariant(l[1]), TImporte::DeVariant(l[4]),
                                          incluido, EnMonedaOriginal, h[1].toDouble()),
                                comision, l[2].toString().trimmed()});
        }
        // No collected part: the base is the whole base.
        c.Cobro = c.Total = TImporte(1);
        Resultado = grupos.Resultado(c);
        return true;
    } catch (const std::exception&) {
        Resultado.clear();
        return false;
    }
}

bool TMDFacturacion::TestMascaraComisionesOK(int NumeroMascara, QString (&CuentasMascara)[2],
                                             int (&ConceptosMascara)[2])
{
    for (int i = 0; i < 2; ++i) {
        CuentasMascara[i].clear();
        ConceptosMascara[i] = 0;
    }
    // Masks, accounts and posting concepts live in the accounting company's database.
    const QString prefijo = PrefijoEmpresaContable(GetEmpresaContable());
    const TSqlResult lineas = Ejecutar(
        QStringLiteral("SELECT M.CodigoCuenta, M.CodigoConcepto, CU.Codigo, CO.Funcion FROM ") + prefijo +
            QStringLiteral("LMASCARA M LEFT JOIN ") + prefijo +
            QStringLiteral("CUENTA CU ON CU.Codigo = M.CodigoCuenta LEFT JOIN ") + prefijo +
            QStringLiteral("CONCEPTO CO ON CO.Codigo = M.CodigoConcepto WHERE M.NumeroMascara = ? "
                           "ORDER BY M.NumeroMascara, M.CodigoCuenta, M.CodigoConcepto"),
        {NumeroMascara});
    if (!lineas.ok) {
        MensajeAviso(QStringLiteral("¡No se ha podido leer la máscara ") + QString::number(NumeroMascara) +
                     QStringLiteral("!\n") + lineas.error);
        return false;
    }
    for (const auto& l : lineas.rows) {
        const QString cuenta = l[0].toString().trimmed();
        if (l[2].isNull()) {
            MensajeAviso(QStringLiteral("¡ No existe la Cuenta ") + cuenta + QStringLiteral(" definida en la máscara !"));
            return false;
        }
        const QString funcion = l[3].toString().trimmed();
        const int i = funcion == QLatin1String("Comisionistas Varios") ? 0
                      : funcion == QLatin1String("Comisiones")         ? 1
                                                                       : -1;
        if (i >= 0) {
            CuentasMascara[i] = cuenta;
            ConceptosMascara[i] = l[1].toInt();
        }
    }
    bool ok = true;
    if (CuentasMascara[0].isEmpty()) {
        MensajeAviso(QStringLiteral("¡La máscara no tiene definida una cuenta de comisionistas varios!"));
        ok = false;
    }
    if (CuentasMascara[1].isEmpty()) {
        MensajeAviso(QStringLiteral("¡La máscara no tiene definida una cuenta de comisiones!"));
        ok = false;
    }
    return ok;
}
