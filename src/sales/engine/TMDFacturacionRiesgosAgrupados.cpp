// The credit risk of a whole range of customers at once, for the listings that compare every
// customer's risk with its limit: the same figure RiesgoEnCurso gives one customer, read with
// one grouped statement per source instead of a handful of statements per customer.
//
// A document's lines share its total in proportion to their gross amounts, each share rounded
// so that the shares of the lines counted add up to the rounded share of their sum: summed per
// document here, that is the document's total times the counted lines' gross over the whole
// gross, rounded once (TImporte::RepartirProporcional gives the same sum).
#include "sales/engine/TMDFacturacion.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

namespace
{
// What tells one kind of document from the other.
struct TFuenteRiesgoAgrupado
{
    const char* funcion; // its totals function
    const char* total;   // the key of its total in the function's answer
    bool convertirBruto; // its counted amounts come in the base currency, its whole does not
};

// A gross amount with its VAT and surcharge, as SQL adds it up.
const char* const kBrutoRiesgoAgrupado =
    "COALESCE(L.Importe, 0) * (1 + (COALESCE(L.PorcentajeIVA, 0) + COALESCE(L.PorcentajeRgo, 0)) / 100.0)";

// Per document: customer, number, rate, the counted lines' gross, the whole gross, the totals
// function's answer. Seleccion gives the counted lines (customer, number, rate, gross), Todas
// the whole gross of every document (number, gross).
QString SentenciaRiesgoAgrupado(const TFuenteRiesgoAgrupado& f, const QString& Seleccion, const QString& Todas)
{
    return QStringLiteral("SELECT G.Cliente, G.Numero, G.Cambio, G.Contado, B.Bruto, dbo.") +
           QLatin1String(f.funcion) + QStringLiteral("(G.Numero, 'EnMonedaBase') FROM (") + Seleccion +
           QStringLiteral(") G JOIN (") + Todas + QStringLiteral(") B ON B.Numero = G.Numero");
}

class TRiesgosAgrupados
{
public:
    TRiesgosAgrupados(TSqlConnection& Conexion, QHash<int, TImporte>& Riesgos) : c(Conexion), riesgos(Riesgos) {}

    bool Documentos(const TFuenteRiesgoAgrupado& f, const QString& Sql, const QVariantList& Valores)
    {
        const TSqlResult r = c.Execute(Sql, Valores);
        if (!r.ok)
            return Fallo(r.error);
        for (const auto& fila : r.rows) {
            TImporte total;
            const QString texto = ValorClave(QLatin1String(f.total), fila[5].toString()).trimmed();
            if (!TImporte::LeerTextoSQL(texto, total))
                return Fallo(QStringLiteral("No se ha podido leer el total del documento %1").arg(fila[1].toString()));
            total = total.Redondeado(TModuloDatos::DecimalesMonedaBase);
            TImporte bruto = TImporte::DeDouble(fila[4].toDouble());
            if (f.convertirBruto && ModuloDatos)
                bruto = TImporte::DeDouble(
                    ModuloDatos->ValorAlCambio(bruto.ADouble(), fila[2].toDouble(), QStringLiteral("SinRedondeo")));
            if (bruto.EsCero())
                continue;
            const TImporte contado = TImporte::DeDouble(fila[3].toDouble());
            riesgos[fila[0].toInt()] += (total * contado / bruto).Redondeado(TModuloDatos::DecimalesMonedaBase);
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
            riesgos[fila[0].toInt()] += TMDFacturacion::AlCambio(TImporte::DeVariant(fila[2]), fila[1].toDouble()) *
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

bool TMDFacturacion::RiesgosEnCurso(int DesdeCliente, int HastaCliente, QHash<int, TImporte>& Riesgos, QString& Error)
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
            QStringLiteral("SELECT P.CodigoCliente AS Cliente, L.NumeroRegistro AS Numero, MAX(P.Cambio) AS Cambio, "
                           "SUM(dbo.fnTelvan_ImportePteEnviarPedido(L.NumeroRegistro, L.Linea, '') * (1 + "
                           "(COALESCE(L.PorcentajeIVA, 0) + COALESCE(L.PorcentajeRgo, 0)) / 100.0)) AS Contado FROM "
                           "LPEDIDO L JOIN PEDIDO P ON L.NumeroRegistro = P.NumeroRegistro AND P.Estado = 'Pendiente' "
                           "AND L.Estado = 'Pendiente' AND P.CodigoCliente >= ? AND P.CodigoCliente <= ?") +
            (conFecha ? QStringLiteral(" AND P.Fecha >= ?") : QString()) +
            QStringLiteral(" GROUP BY P.CodigoCliente, L.NumeroRegistro");
        const QString todas = QStringLiteral("SELECT L.NumeroRegistro AS Numero, SUM(") + bruto +
                              QStringLiteral(") AS Bruto FROM LPEDIDO L GROUP BY L.NumeroRegistro");
        ok = calculo.Documentos(pedidos, SentenciaRiesgoAgrupado(pedidos, seleccion, todas), valores);
    }
    const TFuenteRiesgoAgrupado albaranes{"fnTelvan_CalculaTotalesAlbaran", "TotalAlbaran", false};
    const QString seleccion =
        QStringLiteral("SELECT A.CodigoCliente AS Cliente, L.NumeroAlbaran AS Numero, MAX(A.Cambio) AS Cambio, SUM(") +
        bruto +
        QStringLiteral(") AS Contado FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran AND "
                       "(L.NumeroFactura = 0 OR L.NumeroFactura IS NULL) AND (A.CodigoAlmacenEntrada = '' OR "
                       "A.CodigoAlmacenEntrada IS NULL) AND A.CodigoCliente >= ? AND A.CodigoCliente <= ?") +
        (conFecha ? QStringLiteral(" AND A.Fecha >= ?") : QString()) +
        QStringLiteral(" GROUP BY A.CodigoCliente, L.NumeroAlbaran");
    // The whole gross of the notes that have counted lines only.
    const QString todas = QStringLiteral("SELECT L.NumeroAlbaran AS Numero, SUM(") + bruto +
                          QStringLiteral(") AS Bruto FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = "
                                         "A.NumeroAlbaran AND A.CodigoCliente >= ? AND A.CodigoCliente <= ? GROUP BY "
                                         "L.NumeroAlbaran");
    QVariantList valoresAlbaranes = valores;
    valoresAlbaranes << DesdeCliente << HastaCliente;
    ok = ok && calculo.Documentos(albaranes, SentenciaRiesgoAgrupado(albaranes, seleccion, todas), valoresAlbaranes);
    // The bills are where this company's invoices write them.
    ok = ok && calculo.Cobros(
                   QStringLiteral("SELECT cli.Codigo, co.Cambio, co.Importe, COUNT(*) FROM ") +
                       PrefijoEmpresaContable(GetEmpresaContable()) +
                       QStringLiteral("COBRO co JOIN CLIENTE cli ON co.CodigoCuenta = cli.CuentaContable AND "
                                      "cli.Codigo >= ? AND cli.Codigo <= ? AND cli.CuentaContable <> '' AND "
                                      "co.Situacion <> 'Fuera Riesgo' AND co.Situacion <> 'Impagado Inactivo' AND "
                                      "(co.Referencia = '' OR co.Referencia IS NULL)") +
                       (conFecha ? QStringLiteral(" AND co.FechaVencimiento >= ?") : QString()) +
                       QStringLiteral(" GROUP BY cli.Codigo, co.Cambio, co.Importe"),
                   valores);
    Error = calculo.error;
    return ok;
}
