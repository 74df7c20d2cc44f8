// Quantities between the stock unit of an article and its purchase or sale unit. Purchase lines
// of subcontracted operations ("OF:" links) take the factor of the manufacturing-order
// operation, which runs the other way (purchase units per stock unit) and gives whole numbers.
#include "stock/EspecificacionesAlmacen.h"
#include "stock/TMDAlmacen.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <QSet>

using namespace especificaciones;

namespace
{
const QString kMedidaACompra = QStringLiteral("MedidaACompra");
const QString kCompraAMedida = QStringLiteral("CompraAMedida");
const QString kMedidaAVenta = QStringLiteral("MedidaAVenta");
const QString kVentaAMedida = QStringLiteral("VentaAMedida");

double PorOperacion(double Cantidad, double Factor, const QString& Modo)
{
    if (Modo == kMedidaACompra)
        return RedondearEntero(Cantidad * Factor);
    if (Modo == kCompraAMedida && Factor != 0)
        return RedondearEntero(Cantidad / Factor);
    return Cantidad;
}

double PorArticulo(double Cantidad, double FactorCompra, double FactorVenta, const QString& Modo)
{
    if (Modo == kMedidaACompra && FactorCompra != 0)
        return NumeroValidoODefecto(Cantidad / FactorCompra, Cantidad);
    if (Modo == kMedidaAVenta && FactorVenta != 0)
        return NumeroValidoODefecto(Cantidad / FactorVenta, Cantidad);
    if (Modo == kCompraAMedida && FactorCompra != 0)
        return NumeroValidoODefecto(Cantidad * FactorCompra, Cantidad);
    if (Modo == kVentaAMedida && FactorVenta != 0)
        return NumeroValidoODefecto(Cantidad * FactorVenta, Cantidad);
    return Cantidad;
}

// The purchase factor of the operation an "OF:" link names; false when there is none.
bool FactorOperacion(TSqlConnection& db, const QString& Destino, QVariant& Factor)
{
    if (!EsDestinoOF(Destino))
        return false;
    const TFila operacion = LeerFila(db,
                                     QStringLiteral("SELECT FactorConversionCompra FROM OORDEN"
                                                    " WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                                     {DatoDestino(QStringLiteral("OF"), Destino).toInt(),
                                      DatoDestino(QStringLiteral("SEC"), Destino).toInt()});
    if (!operacion.Existe)
        return false;
    Factor = operacion.Valores[0];
    return true;
}
} // namespace

double TMDAlmacen::ConvertirCantidad(double Cantidad, const QString& CodigoArticulo, const QString& Modo)
{
    TSqlConnection& db = Conexion();
    QVariant factor;
    if (FactorOperacion(db, CodigoArticulo, factor)) {
        bool ok = true;
        const double f = factor.typeId() == QMetaType::QString ? factor.toString().toDouble(&ok)
                                                                : factor.toDouble();
        return ok && !factor.isNull() ? PorOperacion(Cantidad, f, Modo) : Cantidad;
    }
    const TFila articulo = LeerFila(db,
                                    QStringLiteral("SELECT FactorConversionVenta, FactorConversionCompra"
                                                   " FROM ARTICULO WHERE Codigo = ?"),
                                    {CodigoArticulo});
    if (!articulo.Existe)
        return Cantidad;
    return PorArticulo(Cantidad, articulo.Valores[1].toDouble(), articulo.Valores[0].toDouble(), Modo);
}

double TMDAlmacen::ConvertirCantidadArticulo(double Cantidad, double FactorCompra, double FactorVenta,
                                             const QString& Modo)
{
    return PorArticulo(Cantidad, FactorCompra, FactorVenta, Modo);
}

void TMDAlmacen::TextosUnidades(const QString& CodigoArticulo, QString& UnidadMedida,
                                QString& UnidadCompra, QString& UnidadVenta)
{
    const TFila articulo = LeerFila(Conexion(),
                                    QStringLiteral("SELECT UnidadMedida, UnidadAlternativaCompra,"
                                                   " UnidadAlternativaVenta FROM ARTICULO WHERE Codigo = ?"),
                                    {CodigoArticulo});
    UnidadMedida = articulo.Texto(QStringLiteral("UnidadMedida"));
    UnidadCompra = articulo.Texto(QStringLiteral("UnidadAlternativaCompra"));
    UnidadVenta = articulo.Texto(QStringLiteral("UnidadAlternativaVenta"));
}

bool TMDAlmacen::TieneUnidadAlternativa(const QString& CodigoArticulo, const QString& Modo)
{
    QVariant factor;
    if (FactorOperacion(Conexion(), CodigoArticulo, factor) && !ValorATexto(factor).isEmpty() &&
        factor.toDouble() != 0)
        return true;
    // The article's units are read only when the operation's parameter counts alternative units.
    const bool compra = Modo == QLatin1String("Compra");
    if (!compra && Modo != QLatin1String("Venta"))
        return false;
    if (ParamGeneral(compra ? QStringLiteral("CantidadUdAltCompra") : QStringLiteral("CantidadUdAltVenta")) !=
        QLatin1String("SI"))
        return false;
    QString medida, unidadCompra, unidadVenta;
    TextosUnidades(CodigoArticulo, medida, unidadCompra, unidadVenta);
    return !(compra ? unidadCompra : unidadVenta).isEmpty();
}

QHash<QString, bool> TMDAlmacen::TienenUnidadAlternativa(const QStringList& CodigosArticulo,
                                                         const QString& Modo)
{
    const bool enCompra =
        ParamGeneral(QStringLiteral("CantidadUdAltCompra")) == QLatin1String("SI") &&
        Modo == QLatin1String("Compra");
    const bool enVenta =
        ParamGeneral(QStringLiteral("CantidadUdAltVenta")) == QLatin1String("SI") &&
        Modo == QLatin1String("Venta");
    QHash<QString, bool> tienen;
    QStringList leer;
    QSet<QString> vistos;
    for (const QString& a : CodigosArticulo) {
        if (vistos.contains(a))
            continue;
        vistos.insert(a);
        if (EsDestinoOF(a))
            tienen.insert(a, TieneUnidadAlternativa(a, Modo));
        else if (enCompra || enVenta)
            leer << a;
        else
            tienen.insert(a, false);
    }
    QHash<QString, bool> leidas;
    for (const QVariantList& trozo : TrozosLista(leer)) {
        const TListaLigada lista = ListaLigada(Conexion(), trozo, QStringLiteral("text"));
        const TSqlResult r =
            Conexion().Execute(QStringLiteral("SELECT Codigo, UnidadAlternativaCompra, "
                                              "UnidadAlternativaVenta FROM ARTICULO WHERE Codigo") +
                                   lista.Condicion,
                               lista.Valores);
        for (const auto& f : r.ok ? r.rows : QVector<QVector<QVariant>>())
            leidas.insert(f[0].toString(), (enCompra && !ValorATexto(f[1]).isEmpty()) ||
                                               (enVenta && !ValorATexto(f[2]).isEmpty()));
    }
    // A code the database matched otherwise than as written (or a failed read) goes as one.
    for (const QString& a : leer)
        tienen.insert(a, leidas.contains(a) ? leidas.value(a) : TieneUnidadAlternativa(a, Modo));
    return tienen;
}

bool TMDAlmacen::TieneTarifasEnUnidadAlternativa(const QString& CodigoArticulo, const QString& Modo)
{
    if (Modo != QLatin1String("Venta"))
        return true;
    return ValorATexto(LeerValor(Conexion(),
                                 QStringLiteral("SELECT TarifasUdAltVenta FROM ARTICULO WHERE Codigo = ?"),
                                 {CodigoArticulo})) != QLatin1String("NO");
}
