#include "purchasing/receipts/TotalesRegEntrada.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "sales/engine/TotalesVenta.h"

#include <QStringList>

#include <algorithm>

bool TextoTotalesRegEntrada(TSqlConnection& Conexion, int NumeroRegistro, QString& Respuesta)
{
    const TSqlResult cab = Conexion.Execute(
        QStringLiteral("SELECT E.DtoComercial, E.DtoEspecial, E.DtoPPago, E.RgoFinanciacion, V.RgoFinancSBaseMasIVA, "
                       "(SELECT MAX(G.DtosCascadaVenta) FROM PARAGENE G), "
                       "(SELECT MAX(G.IVARgoFinanciacionCompra) FROM PARAGENE G), "
                       "(SELECT M.Decimales FROM MONEDA M WHERE M.Codigo = E.CodigoMoneda), "
                       "(SELECT MAX(M.Decimales) FROM MONEDA M JOIN PARAGENE G ON M.Codigo = G.CodigoMonedaBase) "
                       "FROM ENTRADA E LEFT JOIN PROVEEDR V ON V.Codigo = E.CodigoProveedor "
                       "WHERE E.NumeroRegistro = ?"),
        {NumeroRegistro});
    if (!cab.ok || cab.rows.isEmpty())
        return false;
    const auto& h = cab.rows[0];
    TParametrosTotalesVenta p;
    p.DtosCascada = TextoValorRecortado(h[5]).compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    p.IVARgoFinanciacion = EsSI(TextoValorRecortado(h[6]));
    p.RgoSobreBaseMasIVA = EsSI(TextoValorRecortado(h[4]));
    p.TodosLosPares = true;
    p.Decimales = std::clamp(!h[7].isNull() ? h[7].toInt() : !h[8].isNull() ? h[8].toInt() : 2, 0,
                             TImporte::kDecimales);
    TDocumentoTotalesVenta d;
    d.DtoComercial = TImporte::DeVariant(h[0]);
    d.DtoEspecial = TImporte::DeVariant(h[1]);
    d.DtoPPago = TImporte::DeVariant(h[2]);
    d.RgoFinanciacion = TImporte::DeVariant(h[3]);
    // The eco-tax lines count with the goods: they are part of what the supplier charges.
    const TSqlResult lineas = Conexion.Execute(
        QStringLiteral("SELECT Linea, Importe, PorcentajeIVA, PorcentajeRgo FROM LENTRADA WHERE NumeroRegistro = ? "
                       "ORDER BY Linea"),
        {NumeroRegistro});
    if (!lineas.ok)
        return false;
    for (const auto& l : lineas.rows)
        d.Lineas << TLineaTotalesVenta{l.value(0).toInt(), TImporte::DeVariant(l.value(1)),
                                       TImporte::DeVariant(l.value(2)), TImporte::DeVariant(l.value(3)), {}, {}};
    TTotalesPedidoC t;
    QString error;
    if (!CalcularTotalesPedidoC(d, p, t, error))
        return false;
    const std::pair<const char*, TImporte> valores[] = {
        {"ImporteDtoComercial", t.ImporteDtoComercial}, {"ImporteDtoEspecial", t.ImporteDtoEspecial},
        {"ImporteDtoPPago", t.ImporteDtoPPago},         {"ImporteRgoFinanciacion", t.ImporteRgoFinanciacion},
        {"Subtotal", t.Subtotal},                       {"BaseImponible", t.BaseImponible},
        {"Impuestos", t.Impuestos},                     {"TotalRegEntrada", t.TotalPedido}};
    QStringList texto;
    for (const auto& [nombre, valor] : valores)
        texto << QLatin1String(nombre) + QLatin1Char('=') + SqlNumberText(valor.ADouble());
    Respuesta = texto.join(QStringLiteral("\r\n"));
    return true;
}

void InstalarTotalesRegEntrada(TMDCompras& Compras)
{
    if (Compras.FuenteTotalesRegEntrada)
        return;
    TMDCompras* compras = &Compras;
    Compras.FuenteTotalesRegEntrada = [compras](int NumeroRegistro, const QString&, QString& Respuesta) {
        return TextoTotalesRegEntrada(compras->Conexion(), NumeroRegistro, Respuesta);
    };
}
