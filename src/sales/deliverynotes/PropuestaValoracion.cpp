/*
 * Works out the rows that charge a work order to a customer. Calcular writes the order's own row
 * first and, from its sale price, decides whether the rows that follow are valued; Materiales,
 * ManoObra and Externos then append theirs to the same list and share one line counter. Prices
 * pass through CambiarMargen or CambiarPrecioVenta, which keep cost, margin, price and amount in
 * step. The customer, date, currency and rate must be set before Calcular, since prices and
 * amounts depend on them.
 */
#include "sales/deliverynotes/PropuestaValoracion.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

namespace
{
}

TPropuestaValoracion::TPropuestaValoracion(TXOQDatabase* Database, TMDAlmacen& Almacen)
    : m_db(Database)
    , m_almacen(Almacen)
{
}

double TPropuestaValoracion::Numero(const QVariant& Valor)
{
    return Valor.typeId() == QMetaType::QString ? TextoANumero(Valor.toString()) : Valor.toDouble();
}

double TPropuestaValoracion::ParametroGeneral(const char* Campo) const
{
    // Without the central data module the margin is 0, so rows priced by margin are sold at cost.
    return ModuloDatos ? Numero(ModuloDatos->ParamGeneral(QString::fromLatin1(Campo))) : 0;
}

QString TPropuestaValoracion::ParametroOrdenes(const QString& Campo)
{
    // A column name cannot be a bound parameter, so Campo is joined into the statement. Only the
    // names listed here are read; any other gives an empty text, so a new parameter must be added
    // to the list.
    static const QStringList kCampos = {QStringLiteral("TarifaPTrabajoEnAlbaran"), QStringLiteral("IncluirGastosEnCostes"),
                                        QStringLiteral("PrecioHoraMO")};
    if (!kCampos.contains(Campo))
        return {};
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM PARAFABR"));
    // A failed query and an empty table both give an empty text, which callers treat as the option
    // not being set.
    return r.ok ? ValorATexto(r.rows.value(0).value(0)).trimmed() : QString();
}

void TPropuestaValoracion::CalcularImporte(TFilaPropuesta& Fila) const
{
    Fila.Importe =
        m_almacen.CalculaImporteLinea(Fila.Cantidad, Fila.PrecioVenta, Fila.Dto1, Fila.Dto2, Fila.Dto3, CodigoMoneda).ADouble();
}

void TPropuestaValoracion::CambiarMargen(TFilaPropuesta& Fila, double Margen) const
{
    Fila.PorcentajeMargen = Margen;
    // Without a cost there is nothing to apply the margin to: it is stored, and price and amount
    // stay as they were.
    if (Fila.PrecioCoste == 0)
        return;
    // A cost of 40 with a margin of 25 gives 40 * 1.25 = 50.
    Fila.PrecioVenta = Fila.PrecioCoste * (1 + Margen / 100);
    CalcularImporte(Fila);
}

void TPropuestaValoracion::CambiarPrecioVenta(TFilaPropuesta& Fila, double Precio) const
{
    Fila.PrecioVenta = Precio;
    // The inverse of CambiarMargen: price 50 over cost 40 gives 10 / 40 * 100 = 25. With a cost of
    // 0 the division is skipped and the margin keeps its value.
    if (Fila.PrecioCoste != 0)
        Fila.PorcentajeMargen = (Precio - Fila.PrecioCoste) / Fila.PrecioCoste * 100;
    CalcularImporte(Fila);
}

double TPropuestaValoracion::Subtotal(const QList<TFilaPropuesta>& Filas)
{
    double total = 0;
    for (const TFilaPropuesta& f : Filas)
        total += f.Importe;
    return total;
}

QList<TFilaPropuesta> TPropuestaValoracion::Calcular(int NumeroOrden, const TOpcionesPropuesta& Opciones)
{
    Avisos.clear();
    QList<TFilaPropuesta> filas;
    int contador = 1; // the order's own row keeps 0; the next ones count on from 2
    TFilaPropuesta orden;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad, PrecioVenta FROM ORDENF "
                       "WHERE NumeroOrden = ?"),
        {NumeroOrden});
    // When the order is not found the vector is empty and value() supplies nulls, so the first row
    // still appears, with the "OT:" text and zero figures.
    const QVector<QVariant> o = r.ok ? r.rows.value(0) : QVector<QVariant>();
    orden.CodigoArticulo = o.value(0).toString();
    orden.Descripcion = o.value(1).toString();
    orden.DescripcionAmpliada = QStringLiteral("OT:%1").arg(NumeroOrden) + kCRLF + o.value(2).toString();
    orden.Cantidad = Numero(o.value(3));
    orden.PrecioVenta = Numero(o.value(4));
    CalcularImporte(orden);
    filas << orden;
    // The order's own price already charges the whole work, so the sections below leave their rows
    // without amounts and Subtotal does not count it twice.
    const bool valorada = orden.PrecioVenta != 0;
    if (Opciones.IncluirMateriales)
        Materiales(NumeroOrden, valorada, Opciones.UtilizarPrecioVenta, filas, contador);
    if (Opciones.IncluirManoObra)
        ManoObra(NumeroOrden, valorada, filas, contador);
    if (Opciones.IncluirTrabajosExternos)
        Externos(NumeroOrden, valorada, filas, contador);
    return filas;
}

void TPropuestaValoracion::Materiales(int NumeroOrden, bool Valorada, bool PrecioVenta, QList<TFilaPropuesta>& Filas,
                                      int& Contador)
{
    // Grouped by article and description: the same article under two descriptions gives two rows,
    // each with its own total.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoArticulo, Descripcion, SUM(Cantidad) FROM PARTMATF WHERE NumeroOrden = ? "
                       "GROUP BY CodigoArticulo, Descripcion ORDER BY CodigoArticulo, Descripcion"),
        {NumeroOrden});
    if (!r.ok) {
        Avisos << QStringLiteral("Imposible grabar el registro. Motivo: ") + r.error;
        return;
    }
    if (r.rows.isEmpty())
        return;
    // The title row has no quantity or price, so it adds nothing to the subtotal. It is written
    // only when there are materials to list.
    TFilaPropuesta titulo;
    titulo.Linea = ++Contador;
    titulo.Descripcion = QStringLiteral("-Lista de Materiales de la Orden Nº %1: ").arg(NumeroOrden);
    Filas << titulo;
    const double margen = ParametroGeneral("MargenBeneficioMaterial");
    for (const QVector<QVariant>& m : r.rows) {
        TFilaPropuesta f;
        f.Linea = ++Contador;
        const QString articulo = m[0].toString();
        f.Descripcion = m[1].toString();
        if (!articulo.isEmpty())
            f.DescripcionAmpliada = QStringLiteral("C.Artículo: ") + articulo;
        f.Cantidad = Numero(m[2]);
        if (!Valorada) {
            f.PrecioCoste = m_almacen.PrecioMedioFecha(articulo, Reloj::Hoy()).ADouble();
            // The margin over average cost is used unless the caller asked for sale prices. An
            // article without a cost also falls to the customer's conditions, because a margin
            // cannot price it.
            if (!PrecioVenta && f.PrecioCoste != 0) {
                CambiarMargen(f, margen);
            } else {
                const QVariant espec =
                    m_almacen.MirarEspecificacionRangoCliente(CodigoCliente, articulo, Fecha, f.Cantidad, CambioMoneda);
                if (!espec.isNull() && !espec.toList().isEmpty()) {
                    // The list holds the price first and then the three discounts. They are set
                    // before CambiarPrecioVenta, which computes the amount from them.
                    const QVariantList e = espec.toList();
                    f.Dto1 = Numero(e.value(1));
                    f.Dto2 = Numero(e.value(2));
                    f.Dto3 = Numero(e.value(3));
                    CambiarPrecioVenta(f, Numero(e.value(0)));
                }
            }
        }
        Filas << f;
    }
}

void TPropuestaValoracion::ManoObra(int NumeroOrden, bool Valorada, QList<TFilaPropuesta>& Filas, int& Contador)
{
    // The average rate is worked out here: parts without time give a rate of 0, never a
    // division by zero.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT SUM(P.Tiempo), SUM(P.Importe), SUM(P.ImporteGastos), SUM(P.Kilometros * O.PrecioKilometro) "
                       "FROM PARTEF P INNER JOIN ORDENF O ON O.NumeroOrden = P.NumeroOrden WHERE P.NumeroOrden = ?"),
        {NumeroOrden});
    if (!r.ok || r.rows.isEmpty()) {
        if (!r.ok)
            Avisos << QStringLiteral("Imposible grabar el registro. Motivo: ") + r.error;
        return;
    }
    // SUM without GROUP BY returns one row even when the order has no parts, so the labour row is
    // still written, with quantity 0.
    const QVector<QVariant>& v = r.rows[0];
    const double horas = Numero(v[0]);
    // An amount of 200 over 8 hours gives an average rate of 25.
    const double tarifaMedia = horas != 0 ? Numero(v[1]) / horas : 0;
    const double margen = ParametroGeneral("MargenBeneficioManoObra");
    TFilaPropuesta f;
    f.Linea = ++Contador;
    f.Descripcion = QStringLiteral("-Mano de Obra de la Orden Nº %1").arg(NumeroOrden);
    f.Cantidad = horas;
    // The parameter chooses between the fixed hourly price and the average rate. In an order with
    // its own price the cost stays 0, so CambiarMargen below only records the margin.
    if (!Valorada)
        f.PrecioCoste = ParametroOrdenes(QStringLiteral("TarifaPTrabajoEnAlbaran")) == QLatin1String("Por Defecto")
                            ? TextoANumero(ParametroOrdenes(QStringLiteral("PrecioHoraMO")))
                            : tarifaMedia;
    CambiarMargen(f, margen);
    Filas << f;
    // SUM gives NULL when there are no values to add, which differs from expenses that total 0:
    // the latter still get a row.
    const bool hayGastos = !v[2].isNull() || !v[3].isNull();
    if (Valorada || !hayGastos || ParametroOrdenes(QStringLiteral("IncluirGastosEnCostes")) != QLatin1String("SI"))
        return;
    TFilaPropuesta g;
    g.Linea = ++Contador;
    g.Descripcion = QStringLiteral("-Gastos de la Orden Nº %1").arg(NumeroOrden);
    g.Cantidad = 1;
    // Expenses of 30 plus 100 km at 0.25 make a cost of 55, charged as one unit with the labour
    // margin.
    g.PrecioCoste = Numero(v[2]) + Numero(v[3]);
    CambiarMargen(g, margen);
    Filas << g;
}

// Receipt lines whose destination is an external unit of the order.
void TPropuestaValoracion::Externos(int NumeroOrden, bool Valorada, QList<TFilaPropuesta>& Filas, int& Contador)
{
    // The slash in the pattern ends the order number: for order 15, "UE:15/%" does not match a
    // destination of order 150.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Descripcion, DescripcionAmpliada, Cantidad, Importe FROM LENTRADA WHERE Destino LIKE ? "
                       "ORDER BY NumeroRegistro, Linea"),
        {QStringLiteral("UE:%1/%").arg(NumeroOrden)});
    if (!r.ok || r.rows.isEmpty())
        return;
    TFilaPropuesta titulo;
    titulo.Linea = ++Contador;
    titulo.Descripcion = QStringLiteral("-Lista de Trabajos de la Orden Nº %1: ").arg(NumeroOrden);
    Filas << titulo;
    const double margen = ParametroGeneral("MargenBeneficioExternos");
    for (const QVector<QVariant>& e : r.rows) {
        TFilaPropuesta f;
        f.Linea = ++Contador;
        f.Descripcion = e[0].toString();
        f.DescripcionAmpliada = e[1].toString();
        f.Cantidad = Numero(e[2]);
        // Importe covers the whole receipt line, so the unit cost is its share per unit: 90 for 3
        // units gives 30, sold at 36 with a margin of 20. A quantity of 0 would divide by zero,
        // and the row stays unpriced.
        if (!Valorada && f.Cantidad != 0) {
            f.PrecioCoste = Numero(e[3]) / f.Cantidad;
            CambiarMargen(f, margen);
        }
        Filas << f;
    }
}
