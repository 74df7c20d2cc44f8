// The credit risk of a whole range of customers at once, for the listings that compare every
// customer's risk with its limit: the same figure RiesgoEnCurso gives one customer, read with
// one grouped statement per source instead of a handful of statements per customer.
//
// A document's lines share its total in proportion to their gross amounts, each share rounded
// so that the shares of the lines counted add up to the rounded share of their sum: summed per
// document here, that is the document's total times the counted lines' gross over the whole
// gross, rounded once (TImporte::RepartirProporcional gives the same sum). The notes' totals
// come from the one totals calculation over their headers and lines read once for the range,
// not from the totals function called note by note.
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TotalesVenta.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <algorithm>

namespace
{
// What tells one kind of document from the other.
struct TFuenteRiesgoAgrupado {
    const char* funcion; // its totals function
    const char* total;   // the key of its total in the function's answer
    bool convertirBruto; // its counted amounts come in the base currency, its whole does not
};

// An amount with its VAT and surcharge, as a document's lines weigh in its total.
TImporte ConImpuestosAgrupado(const TImporte& Importe, const QVariant& IVA, const QVariant& Rgo)
{
    return Importe + Importe.Porcentaje(TImporte::DeVariant(IVA) + TImporte::DeVariant(Rgo));
}

// A gross amount with its VAT and surcharge, as SQL adds it up.
const char* const kBrutoRiesgoAgrupado = "COALESCE(L.Importe, 0) * (1 + (COALESCE(L.PorcentajeIVA, "
                                         "0) + COALESCE(L.PorcentajeRgo, 0)) / 100.0)";

// Per document: customer, number, rate, the counted lines' gross, the whole gross, the totals
// function's answer. Seleccion gives the counted lines (customer, number, rate, gross), Todas
// the whole gross of every document (number, gross).
QString SentenciaRiesgoAgrupado(const TFuenteRiesgoAgrupado& f, const QString& Seleccion,
                                const QString& Todas)
{
    return QStringLiteral("SELECT G.Cliente, G.Numero, G.Cambio, G.Contado, B.Bruto, dbo.") +
           QLatin1String(f.funcion) + QStringLiteral("(G.Numero, 'EnMonedaBase') FROM (") +
           Seleccion + QStringLiteral(") G JOIN (") + Todas +
           QStringLiteral(") B ON B.Numero = G.Numero");
}

class TRiesgosAgrupados
{
public:
    TRiesgosAgrupados(TSqlConnection& Conexion, QHash<int, TImporte>& Riesgos)
        : c(Conexion)
        , riesgos(Riesgos)
    {
    }

    bool Documentos(const TFuenteRiesgoAgrupado& f, const QString& Sql, const QVariantList& Valores)
    {
        const TSqlResult r = c.Execute(Sql, Valores);
        if (!r.ok)
            return Fallo(r.error);
        for (const auto& fila : r.rows) {
            TImporte total;
            const QString texto = ValorClave(QLatin1String(f.total), fila[5].toString()).trimmed();
            if (!TImporte::LeerTextoSQL(texto, total))
                return Fallo(QStringLiteral("No se ha podido leer el total del documento %1")
                                 .arg(fila[1].toString()));
            total = total.Redondeado(TModuloDatos::DecimalesMonedaBase);
            TImporte bruto = TImporte::DeDouble(fila[4].toDouble());
            if (f.convertirBruto && ModuloDatos)
                bruto = TImporte::DeDouble(ModuloDatos->ValorAlCambio(
                    bruto.ADouble(), fila[2].toDouble(), QStringLiteral("SinRedondeo")));
            if (bruto.EsCero())
                continue;
            const TImporte contado = TImporte::DeDouble(fila[3].toDouble());
            riesgos[fila[0].toInt()] +=
                (total * contado / bruto).Redondeado(TModuloDatos::DecimalesMonedaBase);
        }
        return true;
    }

    // The notes of the range with lines not invoiced (transfers left out): their headers with
    // their series' VAT mode, then all their lines; each note's total in the base currency by
    // the totals calculation, its share as for any document.
    bool Albaranes(const QString& Cabeceras, const QString& Lineas, const QVariantList& Valores)
    {
        const TSqlResult g = c.Execute(
            QStringLiteral("SELECT IncluirPortesEnDtosVenta, DtosCascadaVenta, "
                           "IVARgoFinanciacionVenta, TipoCambioInvertido, CodigoMonedaBase "
                           "FROM PARAGENE ORDER BY IdRegistro"));
        const TSqlResult eco = c.Execute(
            QStringLiteral("SELECT TieneImpuestoEcologico FROM PARAFACT ORDER BY IdRegistro"));
        const TSqlResult monedas =
            c.Execute(QStringLiteral("SELECT Codigo, Decimales FROM MONEDA"));
        const TSqlResult cab = c.Execute(Cabeceras, Valores);
        const TSqlResult lin = c.Execute(Lineas, Valores);
        for (const TSqlResult* r : {&g, &eco, &monedas, &cab, &lin})
            if (!r->ok)
                return Fallo(r->error);
        const QVector<QVariant> general = g.rows.isEmpty() ? QVector<QVariant>(5) : g.rows[0];
        const QVariant ecoTasa = eco.rows.isEmpty() ? QVariant() : eco.rows[0].value(0);
        QHash<qint64, int> decimales;
        for (const auto& m : monedas.rows)
            decimales.insert(m[0].toLongLong(), std::clamp(m[1].toInt(), 0, TImporte::kDecimales));
        const auto decimalesMoneda = [&](const QVariant& m) {
            for (const QVariant& x : {m, general[4]})
                if (!x.isNull() && decimales.contains(x.toLongLong()))
                    return decimales.value(x.toLongLong());
            return 2;
        };
        const bool invertido = general[3].toString().trimmed().toUpper() == QLatin1String("SI");
        // Lines come by note and line: each note's run of them.
        QHash<qint64, qsizetype> inicio;
        for (qsizetype i = lin.rows.size() - 1; i >= 0; --i)
            inicio.insert(lin.rows[i][0].toLongLong(), i);
        for (const auto& h : cab.rows) {
            const qint64 numero = h[0].toLongLong();
            TDocumentoTotalesVenta d = DocumentoTotalesVentaDe(h.mid(2, 12));
            TImporte bruto, contado;
            for (qsizetype i = inicio.value(numero, lin.rows.size());
                 i < lin.rows.size() && lin.rows[i][0].toLongLong() == numero; ++i) {
                const auto& l = lin.rows[i];
                d.Lineas << LineaTotalesVentaDe(l.mid(1, 6));
                const TImporte conImpuestos =
                    ConImpuestosAgrupado(TImporte::DeVariant(l[2]), l[3], l[4]);
                bruto += conImpuestos;
                if (l[7].toLongLong() == 0)
                    contado += conImpuestos;
            }
            if (bruto.EsCero())
                continue;
            const TParametrosTotalesVenta p =
                ParametrosTotalesVentaDe(general, ecoTasa, h[16], decimalesMoneda(h[14]), false);
            const TTotalesVenta t =
                TotalesEnMonedaBase(CalcularTotalesVenta(d, p), h[15].toDouble(), invertido,
                                    decimalesMoneda(general[4]));
            riesgos[h[1].toInt()] +=
                (t.Total.Redondeado(TModuloDatos::DecimalesMonedaBase) * contado / bruto)
                    .Redondeado(TModuloDatos::DecimalesMonedaBase);
        }
        return true;
    }

    // Bills grouped by customer, rate and amount: each bill is converted and rounded alone.
    bool Cobros(const QString& Sql, const QVariantList& Valores)
    {
        const TSqlResult r = c.Execute(Sql, Valores);
        if (!r.ok)
            return Fallo(r.error);
        for (const auto& fila : r.rows)
            riesgos[fila[0].toInt()] +=
                TMDFacturacion::AlCambio(TImporte::DeVariant(fila[2]), fila[1].toDouble()) *
                TImporte(fila[3].toInt());
        return true;
    }

    QString error;

private:
    bool Fallo(const QString& Error)
    {
        error = Error;
        return false;
    }
    TSqlConnection& c;
    QHash<int, TImporte>& riesgos;
};
} // namespace

bool TMDFacturacion::RiesgosEnCurso(int DesdeCliente, int HastaCliente,
                                    QHash<int, TImporte>& Riesgos, QString& Error)
{
    Riesgos.clear();
    Error.clear();
    if (!ControlDeRiesgosActivado())
        return true;
    const QDateTime desde = SqlDateTimeArgument(Parametro(QStringLiteral("RiesgosDesdeFecha")));
    const bool conFecha = !EsFechaVacia(desde);
    QVariantList valores{DesdeCliente, HastaCliente};
    if (conFecha)
        valores << desde;
    const QString bruto = QLatin1String(kBrutoRiesgoAgrupado);
    TRiesgosAgrupados calculo(Conexion(), Riesgos);
    bool ok = true;
    if (ParametroTexto(QStringLiteral("ControlRiesgosCliente")) != QLatin1String("P1")) {
        const TFuenteRiesgoAgrupado pedidos{"fnTelvan_CalculaTotalesPedido", "TotalPedido", true};
        // The pending amount of a line comes in the base currency.
        const QString seleccion =
            QStringLiteral(
                "SELECT P.CodigoCliente AS Cliente, L.NumeroRegistro AS Numero, MAX(P.Cambio) AS "
                "Cambio, "
                "SUM(dbo.fnTelvan_ImportePteEnviarPedido(L.NumeroRegistro, L.Linea, '') * (1 + "
                "(COALESCE(L.PorcentajeIVA, 0) + COALESCE(L.PorcentajeRgo, 0)) / 100.0)) AS "
                "Contado FROM "
                "LPEDIDO L JOIN PEDIDO P ON L.NumeroRegistro = P.NumeroRegistro AND P.Estado = "
                "'Pendiente' "
                "AND L.Estado = 'Pendiente' AND P.CodigoCliente >= ? AND P.CodigoCliente <= ?") +
            (conFecha ? QStringLiteral(" AND P.Fecha >= ?") : QString()) +
            QStringLiteral(" GROUP BY P.CodigoCliente, L.NumeroRegistro");
        const QString todas = QStringLiteral("SELECT L.NumeroRegistro AS Numero, SUM(") + bruto +
                              QStringLiteral(") AS Bruto FROM LPEDIDO L GROUP BY L.NumeroRegistro");
        ok = calculo.Documentos(pedidos, SentenciaRiesgoAgrupado(pedidos, seleccion, todas),
                                valores);
    }
    const QString rango =
        QStringLiteral(" A.CodigoCliente >= ? AND A.CodigoCliente <= ? AND (A.CodigoAlmacenEntrada "
                       "= '' OR A.CodigoAlmacenEntrada IS NULL)") +
        (conFecha ? QStringLiteral(" AND A.Fecha >= ?") : QString());
    // A series' VAT mode changes a note's total only when its prices include VAT: with no such
    // series none is looked up.
    const TSqlResult incluido = Conexion().Execute(QStringLiteral(
        "SELECT COUNT(*) FROM SERIE WHERE LOWER(TRIM(ModalidadIVA)) = 'iva incluido'"));
    const bool modalidad = !incluido.ok || incluido.rows.value(0).value(0).toInt() > 0;
    const QString cabeceras =
        QStringLiteral(
            "SELECT A.NumeroAlbaran, A.CodigoCliente, A.DtoComercial, A.DtoEspecial, "
            "A.DtoPPago, A.RgoFinanciacion, A.PorcentajeRetencionIRPF, A.ImporteEmbalaje, "
            "A.ImportePortes, A.TipoPortes, A.Seguros, A.Fletes, A.PorcentajeIVAPortes, "
            "A.PorcentajeRgoPortes, A.CodigoMoneda, A.Cambio, ") +
        (modalidad ? QStringLiteral("S.ModalidadIVA FROM ALBARAN A LEFT JOIN SERIE S ON S.Codigo = "
                                    "dbo.fnTelvan_GetSerie(A.NumeroAlbaran, '')")
                   : QStringLiteral("NULL FROM ALBARAN A")) +
        QStringLiteral(" WHERE") + rango +
        QStringLiteral(
            " AND EXISTS (SELECT 1 FROM LALBARAN P WHERE P.NumeroAlbaran = A.NumeroAlbaran "
            "AND (P.NumeroFactura = 0 OR P.NumeroFactura IS NULL))");
    // The articles' net mass weighs the note, it does not change its total: not read.
    const QString lineas =
        QStringLiteral(
            "SELECT L.NumeroAlbaran, L.Linea, L.Importe, L.PorcentajeIVA, L.PorcentajeRgo, "
            "L.Cantidad, NULL, COALESCE(L.NumeroFactura, 0) FROM LALBARAN L JOIN ALBARAN A ON "
            "L.NumeroAlbaran = A.NumeroAlbaran WHERE") +
        rango + QStringLiteral(" ORDER BY L.NumeroAlbaran, L.Linea");
    ok = ok && calculo.Albaranes(cabeceras, lineas, valores);
    // The bills are where this company's invoices write them.
    ok = ok &&
         calculo.Cobros(
             QStringLiteral("SELECT cli.Codigo, co.Cambio, co.Importe, COUNT(*) FROM ") +
                 PrefijoEmpresaContable(GetEmpresaContable()) +
                 QStringLiteral(
                     "COBRO co JOIN CLIENTE cli ON co.CodigoCuenta = cli.CuentaContable AND "
                     "cli.Codigo >= ? AND cli.Codigo <= ? AND cli.CuentaContable <> '' AND "
                     "co.Situacion <> 'Fuera Riesgo' AND co.Situacion <> 'Impagado Inactivo' AND "
                     "(co.Referencia = '' OR co.Referencia IS NULL)") +
                 (conFecha ? QStringLiteral(" AND co.FechaVencimiento >= ?") : QString()) +
                 QStringLiteral(" GROUP BY cli.Codigo, co.Cambio, co.Importe"),
             valores);
    Error = calculo.error;
    return ok;
}
