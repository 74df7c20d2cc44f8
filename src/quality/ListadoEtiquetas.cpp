/*
 * Builds one label row per inspection report in three passes, so that no query runs per report.
 * The first pass parses each report's document link and sorts its number by kind of document; the
 * reads then fetch movements, orders, purchase lines and receipts for those numbers at once. The
 * second pass builds each row by looking its link up in the keyed results, and collects the
 * article codes found. The last pass adds the extended descriptions, which can be read only once
 * those codes are known.
 */
#include "quality/ListadoEtiquetas.h"

#include "platform/db/SqlConnection.h"
#include "quality/LecturasPorLista.h"
#include "stock/TablasListado.h"

#include <QHash>

#include <cfenv>
#include <cmath>
#include <limits>

namespace
{
using ListadoInspecciones::TEnlace;

// The kind decides what a label can take from its document: Orden gives movement data and a
// delivery date, Pedido a delivery date alone, Recepcion the entry line with its supplier and
// date, Otro nothing.
enum class TTipoEnlace { Orden, Pedido, Recepcion, Otro };

// The tests run in order and the first match wins, so a document holding both "OF:" and "OT:"
// counts as an order. Moving the exclusion loop up would change that.
TTipoEnlace Tipo(const QString& Documento, const TEnlace& e)
{
    if (Documento.contains(QLatin1String("OF:")))
        return TTipoEnlace::Orden;
    // A work order or one of its units gives a label nothing of its document.
    for (const char* p : {"OT:", "UI:", "UE:", "UC:"})
        if (Documento.contains(QLatin1String(p)))
            return TTipoEnlace::Otro;
    if (Documento.contains(QLatin1String("PP:")))
        return TTipoEnlace::Pedido;
    // A link with no prefix is a plain receipt number. A prefix not tested above ends as Otro, so
    // its number is never looked up as a receipt.
    return e.Prefijo.isEmpty() ? TTipoEnlace::Recepcion : TTipoEnlace::Otro;
}

// Columns copied from the report to the label under the same name. The quantity is not among them,
// because it depends on the ticked kinds of pieces.
const char* const kCopiados[] = {"NumeroInforme",  "Fecha",          "NumeroDocumento", "NivelModificacion",
                                 "CodigoOperario", "GradoAvance",    "CodigoGama",      "PiezasContables",
                                 "CodigoDemerito", "PuntosDemerito", "Observaciones"};
} // namespace

namespace ListadoEtiquetas
{
int CopiasPorCantidad(double Cantidad)
{
    // Round to nearest in the default mode sends a half to the even neighbour.
    const int modo = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set first and put back
    // afterwards to leave other calculations unaffected. 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(Cantidad);
    std::fesetround(modo);
    // The range is tested on the rounded value: 32767.4 becomes 32767 and is kept, while 32768, an
    // infinity or a NaN gives one copy. Zero and negative values within range pass through
    // unchanged.
    if (!std::isfinite(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        return 1;
    return int(r);
}

QList<QVariantMap> Filas(TSqlConnection& Conexion, const TSeleccionEtiquetasCalidad& s, const std::function<bool()>& Seguir)
{
    QVariantList valores;
    const TSqlResult informes = Conexion.Execute(ListadoInspecciones::SqlInformes(s.Informes, valores), valores);
    QList<QVariantMap> filas;
    // A failed read gives the same empty list as a selection without reports; the caller can't
    // tell them apart here.
    if (!informes.ok)
        return filas;
    // The links parsed once, the keys of each kind gathered for one read per slice.
    QList<QVariantMap> leidos;
    // These lists and leidos run in parallel: index i is the same report in each. Every pass of
    // the loop below must append to all four, even for a link of kind Otro.
    QList<TEnlace> enlaces;
    QList<TTipoEnlace> tipos;
    QStringList numeros;
    QList<QVariant> ordenes, pedidos, recepciones;
    for (int i = 0; i < informes.rows.size(); ++i) {
        leidos << FilaPorNombre(informes, i);
        const QString documento = TextoFila(leidos.last(), "NumeroDocumento");
        enlaces << ListadoInspecciones::Partes(documento);
        tipos << Tipo(documento, enlaces.last());
        numeros << TextoFila(leidos.last(), "NumeroInforme");
        // Only the list of the link's own kind receives the number, since an order and a receipt
        // may share one. Otro has no list, so its number is in no query.
        QList<QVariant>* destino = tipos.last() == TTipoEnlace::Orden       ? &ordenes
                                   : tipos.last() == TTipoEnlace::Pedido    ? &pedidos
                                   : tipos.last() == TTipoEnlace::Recepcion ? &recepciones
                                                                            : nullptr;
        if (destino)
            *destino << enlaces.last().Numero;
    }
    const auto responsables = LecturasPorLista::Responsabilidades(Conexion, QStringLiteral("INSPECC"), numeros);
    // The earliest finished-piece or purchase entry of each operation, in the same order on
    // either engine.
    const auto movimientos = LecturasPorLista::PorClave(
        LecturasPorLista::Filas(Conexion,
                                QStringLiteral("SELECT NumeroDocumento, LineaDocumento, NumeroLote, CodigoArticulo, "
                                               "CodigoCuenta, Version FROM MOVIMTO WHERE (TipoMovimiento = 'EOF' OR "
                                               "TipoMovimiento = 'EC') AND NumeroDocumento%1 ORDER BY Fecha, Hora, Numero"),
                                ordenes, QStringLiteral("integer")),
        "NumeroDocumento", "LineaDocumento");
    // Keyed by order number alone, because the delivery date belongs to the whole order, whereas
    // the movements above are keyed by order and operation.
    const auto ordenesLeidas = LecturasPorLista::PorClave(
        LecturasPorLista::Filas(Conexion, QStringLiteral("SELECT Numero, FechaEntrega FROM ORDEN WHERE Numero%1"),
                                ordenes, QStringLiteral("integer")),
        "Numero");
    const auto lineasPedido = LecturasPorLista::PorClave(
        LecturasPorLista::Filas(Conexion,
                                QStringLiteral("SELECT NumeroPedido, Linea, FechaEntrega FROM LPEDIDOC WHERE NumeroPedido%1"),
                                pedidos, QStringLiteral("integer")),
        "NumeroPedido", "Linea");
    const LecturasPorLista::TRecepciones leidas = LecturasPorLista::Recepciones(Conexion, recepciones);
    const auto& lineasEntrada = leidas.Lineas;
    const auto& entradas = leidas.Entradas;
    QList<QVariant> articulos;
    for (int i = 0; i < leidos.size(); ++i) {
        if (Seguir && !Seguir())
            return filas;
        const QVariantMap& r = leidos[i];
        const TEnlace& e = enlaces[i];
        QVariantMap h;
        for (const char* c : kCopiados)
            h[QString::fromLatin1(c)] = ValorFila(r, c);
        double cantidad = 0;
        for (const auto& [marcada, columna] : {std::pair{s.Buenas, "Cantidad"}, std::pair{s.Defectuosas, "CantidadDefectuosas"},
                                               std::pair{s.Recuperables, "CantidadRecuperable"},
                                               std::pair{s.Retenidas, "CantidadRetenida"}})
            if (marcada)
                cantidad += ValorFila(r, columna).toDouble();
        h["Cantidad"] = cantidad;
        // Copies by quantity come from the report's own Cantidad column, not from the sum above,
        // so the ticks don't alter them. A report of 12.5 gives 12 copies even if only defective
        // pieces are ticked.
        h["NumeroCopias"] = s.CopiasPorCantidad ? CopiasPorCantidad(ValorFila(r, "Cantidad").toDouble()) : s.Copias;
        LecturasPorLista::Responsabilidad(responsables.value(numeros[i]), h);
        // The account stays 0 for purchase orders and other documents; the order and receipt cases
        // overwrite it.
        h["CodigoCuenta"] = 0;
        // Stays empty unless the link leads to a movement or an entry line. The three fields after
        // the switch are read from it in every case, so purchase orders leave article, lot and
        // version without a source.
        QVariantMap origen;
        switch (tipos[i]) {
        case TTipoEnlace::Orden:
            origen = movimientos.value(LecturasPorLista::Clave(e.Numero, LecturasPorLista::LineaEnlace(e.Resto, 0)));
            h["CodigoCuenta"] = ValorFila(origen, "CodigoCuenta").toLongLong();
            h["FechaEntrega"] = FechaFila(ordenesLeidas.value(QString::number(e.Numero)), "FechaEntrega");
            break;
        case TTipoEnlace::Pedido:
            h["FechaEntrega"] = FechaFila(lineasPedido.value(LecturasPorLista::Clave(e.Numero, LecturasPorLista::LineaEnlace(e.Resto, 0))), "FechaEntrega");
            break;
        case TTipoEnlace::Recepcion: {
            // The receipt's line, the first when the link names none (or 0).
            const int linea = LecturasPorLista::LineaEnlace(e.Resto, 1);
            origen = lineasEntrada.value(LecturasPorLista::Clave(e.Numero, linea == 0 ? 1 : linea));
            const QVariantMap entrada = entradas.value(QString::number(e.Numero));
            h["CodigoCuenta"] = ValorFila(entrada, "CodigoProveedor").toLongLong();
            h["FechaEntrega"] = FechaFila(entrada, "Fecha");
            h["NumeroEntrada"] = e.Numero;
            break;
        }
        case TTipoEnlace::Otro:
            break;
        }
        h["CodigoArticulo"] = TextoFila(origen, "CodigoArticulo");
        h["NumeroLote"] = TextoFila(origen, "NumeroLote");
        h["Version"] = TextoFila(origen, "Version");
        if (!h["CodigoArticulo"].toString().isEmpty())
            articulos << h["CodigoArticulo"];
        filas << h;
    }
    const auto descripciones = LecturasPorLista::PorClave(
        LecturasPorLista::Filas(Conexion,
                                QStringLiteral("SELECT Codigo, DescripcionAmpliada FROM ARTICULO WHERE Codigo%1"),
                                articulos, QStringLiteral("text")),
        "Codigo");
    // Rows are changed in place through the reference. A row whose article was not found gets no
    // DescripcionAmpliada key at all, rather than an empty one.
    for (QVariantMap& h : filas) {
        const auto it = descripciones.constFind(h.value("CodigoArticulo").toString());
        if (it != descripciones.constEnd())
            h["DescripcionAmpliada"] = TextoFila(*it, "DescripcionAmpliada");
    }
    return filas;
}
} // namespace ListadoEtiquetas
