/*
 * Turns a selection of delivery notes into rows ready to print, already sorted, valued and
 * captioned. LineasAlbaranesClasificados has the statement and its values built together, runs it,
 * and passes each row first through the valuation and then through the captions, which read fields
 * filled in before them. The classification text drives the sort order, the group keys and the
 * captions alike, so a new classification has to be added to each of the functions that compare
 * it. The functions at the end give the report its title and the wording of the outer group.
 */
#include "sales/reports/AlbaranesClasificados.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/reports/CondicionesListadosVentas.h"

namespace
{
// Positions of the columns in the SELECT below, from 0. Rows are read by these numbers alone, so a
// column added or moved in one list must be added or moved at the same place in the other.
enum ColumnaAlbaranesClasificados {
    kAcAlbaran,
    kAcLinea,
    kAcAlmacen,
    kAcArticulo,
    kAcDescripcion,
    kAcCantidad,
    kAcPrecio,
    kAcDto1,
    kAcImporte,
    kAcFactura,
    kAcCliente,
    kAcAgente,
    kAcResponsable,
    kAcFecha,
    kAcNombreAlbaran,
    kAcSuPedido,
    kAcCambio,
    kAcExisteCliente,
    kAcNombreCliente,
    kAcExisteAgente,
    kAcNombreAgente,
    kAcExisteResponsable,
    kAcNombreResponsable,
    kAcExisteAgrupacion,
    kAcAgrupacion
};

// The left joins keep a line whose customer, agent, account manager or grouping has no master row;
// the joined code is then NULL, which is what the kAcExiste columns are tested for. The text ends
// in WHERE, so a condition must follow: Sql() supplies "1 = 1" when there is none.
const char* const kSelectAlbaranesClasificados =
    "SELECT L.NumeroAlbaran, L.Linea, L.CodigoAlmacenSalida, L.CodigoArticulo, L.Descripcion, "
    "L.Cantidad, "
    "L.Precio, L.Dto1, L.Importe, L.NumeroFactura, A.CodigoCliente, A.CodigoAgente, "
    "A.CodigoResponsableCuenta, "
    "A.Fecha, A.Nombre, A.SuPedido, A.Cambio, C.Codigo, C.Nombre, AG.Codigo, AG.Nombre, R.Codigo, "
    "R.Nombre, "
    "AGR.Codigo, AGR.Descripcion FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = "
    "A.NumeroAlbaran "
    "LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente LEFT JOIN AGENTE AG ON AG.Codigo = "
    "A.CodigoAgente "
    "LEFT JOIN RESPCTA R ON R.Codigo = A.CodigoResponsableCuenta "
    "LEFT JOIN AGRPCION AGR ON AGR.Codigo = A.CodigoAgrupacion WHERE ";

// The outer group's code sorts first, then the note and its line, so the rows of one group arrive
// together. For "Articulo" the article is itself the inner group. "Albaran" and any unknown text
// sort by note and line.
QString OrdenAlbaranesClasificados(const QString& c)
{
    if (c == QLatin1String("Cliente"))
        return QStringLiteral(" ORDER BY A.CodigoCliente, L.NumeroAlbaran, L.Linea");
    if (c == QLatin1String("Articulo"))
        return QStringLiteral(" ORDER BY L.CodigoArticulo, L.NumeroAlbaran, L.Linea");
    if (c == QLatin1String("Agente"))
        return QStringLiteral(" ORDER BY A.CodigoAgente, L.NumeroAlbaran, L.Linea");
    if (c == QLatin1String("ResponsableCuenta"))
        return QStringLiteral(" ORDER BY A.CodigoResponsableCuenta, L.NumeroAlbaran, L.Linea");
    return QStringLiteral(" ORDER BY L.NumeroAlbaran, L.Linea");
}

QString SqlAlbaranesClasificados(const TSeleccionAlbaranesClasificados& S, QVariantList& Valores)
{
    TCondicionesListadoVentas w;
    w.Entero(QStringLiteral("L.NumeroAlbaran"), S.DesdeNumeroAlbaran, S.HastaNumeroAlbaran);
    w.Fecha(QStringLiteral("A.Fecha"), S.DesdeFecha, S.HastaFecha);
    w.Entero(QStringLiteral("A.CodigoCliente"), S.DesdeCodigoCliente, S.HastaCodigoCliente);
    w.Entero(QStringLiteral("A.CodigoFPago"), S.DesdeCodigoFPago, S.HastaCodigoFPago);
    w.Entero(QStringLiteral("A.CodigoAgente"), S.DesdeCodigoAgente, S.HastaCodigoAgente);
    w.Entero(QStringLiteral("A.CodigoResponsableCuenta"), S.DesdeCodigoResponsableCuenta,
             S.HastaCodigoResponsableCuenta);
    w.Texto(QStringLiteral("A.CodigoAgrupacion"), S.DesdeCodigoAgrupacion, S.HastaCodigoAgrupacion);
    // The article bounds are cut to 20 characters, so a longer bound compares by its first 20.
    w.Texto(QStringLiteral("L.CodigoArticulo"), S.DesdeCodigoArticulo.left(20),
            S.HastaCodigoArticulo.left(20));
    // A line counts as pending when its invoice number is 0 or NULL. When both flags have the same
    // value no condition is added, so both unset lists the same lines as both set.
    if (S.ListarPendientes && !S.ListarFacturados)
        w.Agregar(QStringLiteral("(L.NumeroFactura = 0 OR L.NumeroFactura IS NULL)"));
    else if (S.ListarFacturados && !S.ListarPendientes)
        w.Agregar(QStringLiteral("(L.NumeroFactura <> 0 AND L.NumeroFactura IS NOT NULL)"));
    if (S.ExcluirNoComputables)
        w.SinNoComputables(
            QStringLiteral("NC.NumeroAlbaran = L.NumeroAlbaran AND NC.Linea = L.Linea"),
            S.DesdeFecha, S.HastaFecha);
    // Taken only after the last condition has been added. The values of the WITH clause come first
    // in the list, because its placeholders come first in the text returned below.
    Valores = w.Valores();
    return w.Con() + QLatin1String(kSelectAlbaranesClasificados) + w.Sql() +
           OrdenAlbaranesClasificados(S.TipoClasificacion);
}

// A code as the captions write it: 0 when the note holds none.
QString CodigoAlbaranesClasificados(const QVariant& v)
{
    return QString::number(v.toLongLong());
}

// A master's name after its code, when the master has the row.
QString CodigoYNombreAlbaranes(const QVector<QVariant>& f, int Codigo, int Existe, int Nombre)
{
    // Existe is the joined master's own code, NULL when the join found no row. Code 7 with a
    // master named Norte gives "7 - Norte", and without one just "7".
    const QString codigo = CodigoAlbaranesClasificados(f[Codigo]);
    return f[Existe].isNull() ? codigo : codigo + QStringLiteral(" - ") + f[Nombre].toString();
}

// The price through the same conversion as the amount, unrounded: a rate of 0 counts as 1 for
// both, so that price and amount agree.
void ValorarAlbaranesClasificados(const QString& Valoracion, const QVector<QVariant>& f,
                                  TLineaAlbaranClasificado& l)
{
    // A valuation other than the two tested here leaves price, discount and amount at the 0 they
    // start with.
    const double precio = f[kAcPrecio].toDouble(), importe = f[kAcImporte].toDouble();
    if (Valoracion == QLatin1String("En Moneda Original")) {
        l.PrecioLinea = precio;
        l.Dto1Linea = f[kAcDto1].toDouble();
        l.ImporteLinea = importe;
    } else if (Valoracion == QLatin1String("En Moneda Base")) {
        // A note without a rate counts as already being in base currency. The discount is taken
        // over as it stands in both valuations.
        const double cambio = f[kAcCambio].isNull() ? 1 : f[kAcCambio].toDouble();
        l.Dto1Linea = f[kAcDto1].toDouble();
        if (ModuloDatos) {
            l.PrecioLinea =
                ModuloDatos->ValorAlCambio(precio, cambio, QStringLiteral("SinRedondeo"));
            l.ImporteLinea = ModuloDatos->ValorAlCambio(importe, cambio);
        } else {
            // Without the central module the rate is read as the module reads it by default.
            const double c = cambio == 0 ? 1 : cambio;
            // With a rate of 1.25, a price of 3.333 becomes 4.16625 and keeps its decimals, while
            // an amount of 10.33 becomes 12.9125 and is rounded to 12.91.
            l.PrecioLinea = precio * c;
            l.ImporteLinea = Redondear(2, importe * c);
        }
    }
}

// Needs NumeroAlbaran, Linea, CodigoArticulo and Descripcion already set in l. Keys hold bare
// codes and captions hold the wording, so grouping does not depend on how a caption is written.
void RotularAlbaranesClasificados(const QString& c, const QVector<QVariant>& f,
                                  TLineaAlbaranClasificado& l)
{
    const QString numero = QString::number(l.NumeroAlbaran);
    const QString fecha = rutinas::FechaHoraATexto(SqlDateTimeArgument(f[kAcFecha]));
    const QString cliente = CodigoAlbaranesClasificados(f[kAcCliente]);
    const QString nombre = f[kAcNombreAlbaran].toString();
    const QString suPedido = f[kAcSuPedido].toString();
    if (c == QLatin1String("Cliente")) {
        l.ClaveGrupoPrefijo = cliente;
        // Without a customer master row the name written on the note itself is used, so this
        // caption has a fallback that the agent and account manager captions lack.
        l.DescripcionGrupoPrefijo =
            cliente + QStringLiteral(" - ") +
            (f[kAcExisteCliente].isNull() ? nombre : f[kAcNombreCliente].toString());
    } else if (c == QLatin1String("ResponsableCuenta")) {
        l.ClaveGrupoPrefijo = CodigoAlbaranesClasificados(f[kAcResponsable]);
        l.DescripcionGrupoPrefijo =
            CodigoYNombreAlbaranes(f, kAcResponsable, kAcExisteResponsable, kAcNombreResponsable);
    } else if (c == QLatin1String("Agente")) {
        l.ClaveGrupoPrefijo = CodigoAlbaranesClasificados(f[kAcAgente]);
        l.DescripcionGrupoPrefijo =
            CodigoYNombreAlbaranes(f, kAcAgente, kAcExisteAgente, kAcNombreAgente);
    }
    // The usual layout: one inner group per note, with the article in the detail. "Articulo"
    // replaces all three values below.
    l.ClaveGrupo = numero;
    l.Codigo = l.CodigoArticulo;
    l.DescripcionDetalle = l.Descripcion;
    const QString cabecera = numero + QStringLiteral(", Fecha: ") + fecha;
    if (c == QLatin1String("Articulo")) {
        l.ClaveGrupo = l.CodigoArticulo;
        l.DescripcionGrupo = l.CodigoArticulo + QStringLiteral(" - ") + l.Descripcion;
        l.Codigo = numero + QLatin1Char('/') + QString::number(l.Linea);
        l.DescripcionDetalle = QStringLiteral("Cliente: ") + cliente + QLatin1Char('-') + nombre +
                               QStringLiteral(", Su Pedido: ") + suPedido;
    } else if (c == QLatin1String("Albaran")) {
        l.DescripcionGrupo = cabecera + QStringLiteral(",  Cliente: ") + cliente +
                             QStringLiteral(" - ") + nombre + QStringLiteral(",  Su Pedido: ") +
                             suPedido;
        // The grouping is named only when its master row was found; otherwise the caption ends at
        // the customer's order.
        if (!f[kAcExisteAgrupacion].isNull())
            l.DescripcionGrupo += QStringLiteral(",  T.Agrupación: ") + f[kAcAgrupacion].toString();
    } else if (c == QLatin1String("Cliente")) {
        // The customer is left out because the outer group's caption already carries it.
        l.DescripcionGrupo = cabecera + QStringLiteral(",  Su Pedido: ") + suPedido;
    } else {
        l.DescripcionGrupo = cabecera + QStringLiteral(", Cliente: ") + cliente +
                             QStringLiteral(" - ") + nombre + QStringLiteral(",  Su Pedido: ") +
                             suPedido;
    }
}
} // namespace

// On failure Error is set and the list is empty. On success Error is not touched, so a caller that
// starts with it empty can tell a failed read from a selection without lines.
QVector<TLineaAlbaranClasificado>
LineasAlbaranesClasificados(TSqlConnection& Conexion, const TSeleccionAlbaranesClasificados& S,
                            QString& Error)
{
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlAlbaranesClasificados(S, valores), valores);
    QVector<TLineaAlbaranClasificado> lineas;
    if (!r.ok) {
        Error = r.error;
        return lineas;
    }
    lineas.reserve(r.rows.size());
    for (const auto& f : r.rows) {
        TLineaAlbaranClasificado l;
        l.NumeroAlbaran = f[kAcAlbaran].toLongLong();
        l.Linea = f[kAcLinea].toInt();
        l.CodigoAlmacenSalida = f[kAcAlmacen].toString();
        l.CodigoArticulo = f[kAcArticulo].toString();
        l.Descripcion = f[kAcDescripcion].toString();
        l.Cantidad = f[kAcCantidad].toDouble();
        // Kept as a variant, so that a NULL invoice number stays distinct from 0.
        l.NumeroFactura = f[kAcFactura];
        ValorarAlbaranesClasificados(S.TipoValoracion, f, l);
        RotularAlbaranesClasificados(S.TipoClasificacion, f, l);
        lineas.append(l);
    }
    return lineas;
}

QString TituloAlbaranesClasificados(const TSeleccionAlbaranesClasificados& S)
{
    return QStringLiteral("Listado de Albaranes por ") + S.TipoClasificacion +
           QStringLiteral(" (") + rutinas::FechaHoraATexto(InicioDia(S.DesdeFecha)) +
           QStringLiteral(" - ") + rutinas::FechaHoraATexto(InicioDia(S.HastaFecha)) +
           QLatin1Char(')');
}

// Must name the same classifications for which RotularAlbaranesClasificados fills
// ClaveGrupoPrefijo.
bool ConGrupoPrefijoAlbaranes(const QString& c)
{
    return c == QLatin1String("Cliente") || c == QLatin1String("Agente") ||
           c == QLatin1String("ResponsableCuenta");
}

// Any other classification gets the customer's wording, here and in the subtotal, so the result
// means something only when ConGrupoPrefijoAlbaranes answers true.
QString EtiquetaGrupoPrefijoAlbaranes(const QString& c)
{
    if (c == QLatin1String("ResponsableCuenta"))
        return QStringLiteral("RESP.:");
    return c == QLatin1String("Agente") ? QStringLiteral("AGENTE:") : QStringLiteral("CLIENTE:");
}

QString SubtotalGrupoPrefijoAlbaranes(const QString& c)
{
    if (c == QLatin1String("ResponsableCuenta"))
        return QStringLiteral("Subtotal del Responsable : ");
    return c == QLatin1String("Agente") ? QStringLiteral("Subtotal del Agente : ")
                                        : QStringLiteral("Subtotal del Cliente : ");
}
