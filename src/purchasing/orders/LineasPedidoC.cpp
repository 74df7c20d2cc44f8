/*
 * Checks, completes and writes the lines of a purchase order, each travelling as a map of column
 * name to value. ComprobarLinea runs the checks and, when they pass, calls AsignaDatosLinea, which
 * fills in what follows from the field just changed. The default steps add the fields they set to
 * Estado.CamposModificados, and the amount is worked out after them from that list, so their order
 * matters. GrabarLinea and EliminarLinea pass their steps to EscrituraCompras as one function that
 * stops at the first failure. The two free functions that read and write a row take the table, its
 * number column and its column list as arguments.
 */
#include "purchasing/orders/LineasPedidoC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/EnlacesPedidoC.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TransaccionCompras.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{
const QString kArticuloC = QStringLiteral("CodigoArticulo");
const QString kCantidadC = QStringLiteral("Cantidad");
const QString kCantidad2C = QStringLiteral("Cantidad2");
const QString kPrecioC = QStringLiteral("Precio");
const QString kDestinoC = QStringLiteral("Destino");
const QString kTerminadoC = QStringLiteral("Terminado");

// A missing column, a null and a text of blanks all come out as the empty string, so callers test
// for "nothing typed" with isEmpty() alone.
QString TextoLineaC(const QVariant& Valor)
{
    return Valor.toString().trimmed();
}

// A number part of a destination code; false when it is not a whole number.
bool ParteEnteraC(const QString& Dato, const QString& Codigo, int& Valor)
{
    // Qt's toInt fails on empty text as well as on letters and leaves 0 in Valor, so callers must
    // test the result and not the number.
    bool ok = false;
    Valor = DatoDestino(Dato, Codigo).trimmed().toInt(&ok);
    return ok;
}

QString DocumentoInspeccionC(const QVariantMap& Linea)
{
    return QStringLiteral("PP:") + QString::number(Linea.value(QStringLiteral("NumeroPedido")).toInt()) +
           QLatin1Char('/') + QString::number(Linea.value(QStringLiteral("Linea")).toInt());
}

} // namespace

TLineasPedidoC::TLineasPedidoC(TXOQDatabase* Database, TMDCompras& Compras, TMDAlmacen& Almacen)
    : m_db(Database)
    , m_compras(Compras)
    , m_almacen(Almacen)
{
    // Both questions have a default and can be replaced after construction. The second one
    // captures this, so it can be called only while the object lives.
    Confirmar = [](const QString& Pregunta) { return Confirmado(Pregunta); };
    AltaArticulo = [this](const QString& Codigo) { return m_almacen.AltaArticulo(Codigo); };
}

TSqlConnection& TLineasPedidoC::Conexion()
{
    return m_db->Conexion();
}

// Returns the first row only. A failed query and a query without rows both give an empty list, and
// value(i) on it gives an invalid QVariant that reads as "" or 0, which is why callers can chain
// value(0) without a size check.
QVariantList TLineasPedidoC::Fila(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? QVariantList(r.rows[0].cbegin(), r.rows[0].cend()) : QVariantList();
}

// LeerLinea selects exactly these columns and EscribirLinea writes no others: a key of the map
// that is absent here is dropped without notice. A new column of the table has to be added here to
// be read and saved.
const QStringList& TLineasPedidoC::ColumnasLinea()
{
    static const QStringList columnas = {
        "NumeroPedido", "Linea",         "Fecha",        "CodigoProveedor", "CodigoArticulo", "Descripcion",
        "DescripcionAmpliada", "Cantidad", "Precio",     "Dto1",            "Dto2",           "Dto3",
        "Importe",      "PorcentajeIVA", "PorcentajeRgo", "FechaEntrega",   "Estado",         "Destino",
        "Version",      "NumeroOferta",  "LineaOferta",  "DestinoContable", "DestinoContable2", "Cantidad2"};
    return columnas;
}

// ---------------------------------------------------------------------------------------------
// Checks

TComprobacionLineaPedidoC TLineasPedidoC::ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                                         TEstadoLineaPedidoC& Estado)
{
    TComprobacionLineaPedidoC c;
    // A line being segregated is neither checked nor completed: the result goes back as
    // constructed and Linea stays untouched.
    if (Estado.EsSegregacionPedido)
        return c;
    const QString& campo = Estado.Campo;
    const bool todo = campo.isEmpty();
    // The article goes first because it may replace the typed code in Linea by the article's real
    // one, which the destination check and the completion then read.
    if (todo || campo == kArticuloC)
        ComprobarArticulo(Cabecera, Linea, c);
    const QDateTime entrega = Linea.value(QStringLiteral("FechaEntrega")).toDateTime();
    if (c.Valida() && (todo || campo == QLatin1String("FechaEntrega")) && entrega.isValid() &&
        !EsFechaVacia(entrega)) {
        // Only the days are compared, so a delivery at 00:00 on the 10th is accepted for an order
        // dated the 10th at 15:30.
        const QDate pedido = Cabecera.value(QStringLiteral("Fecha")).toDateTime().date();
        // Qt numbers the days from Monday 1 to Sunday 7, so 6 and 7 are the weekend. That case is
        // added to Informaciones, not to Errores.
        if (entrega.date() < pedido)
            c.Errores << QStringLiteral("¡La Fecha de Entrega no puede ser menor que la Fecha del Pedido!");
        else if (entrega.date().dayOfWeek() >= 6)
            c.Informaciones << QStringLiteral("La Fecha de Entrega es Sábado o Domingo");
    }
    // Unlike the date, the destination is checked even when the article has failed, so both
    // messages can reach the user together. A blank destination is accepted.
    if ((todo || campo == kDestinoC) && !TextoLineaC(Linea.value(kDestinoC)).isEmpty())
        ComprobarDestinoLinea(Linea, Estado, c);
    // The accounting destinations follow the header's own rule. Handing over Confirmar makes any
    // question of that rule go through the same callback as the questions of the line.
    TCabeceraPedidoC cabecera(m_db, m_compras);
    cabecera.Confirmar = Confirmar;
    for (int cual : {1, 2}) {
        const QString destino = cual == 1 ? QStringLiteral("DestinoContable") : QStringLiteral("DestinoContable2");
        QString error;
        if ((todo || campo == destino) && !cabecera.ComprobarDestinoContable(cual, TextoLineaC(Linea.value(destino)), error))
            c.Rechazar(error);
    }
    // This runs only on the whole-line check, so leaving one field of a half-typed line does not
    // finish it. It must come before the completion, which gives the default state only to a line
    // whose state is blank.
    if (todo && TextoLineaC(Linea.value(kArticuloC)).isEmpty() && Linea.value(kCantidadC).toDouble() == 0)
        Linea.insert(QStringLiteral("Estado"), kTerminadoC);
    // The completion overwrites fields of Linea, so it waits until nothing has failed. During a
    // running import the line is checked but not completed.
    if (c.Valida() && !Estado.ImportacionEnCurso)
        AsignaDatosLinea(Cabecera, Linea, Estado);
    return c;
}

// Tries the code as an article (the supplier's own code included), then as a work-order operation,
// then as a work-order unit, and at last offers to create it. The first kind that matches decides
// and returns. An empty code passes without a message.
void TLineasPedidoC::ComprobarArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, TComprobacionLineaPedidoC& c)
{
    const QString codigo = TextoLineaC(Linea.value(kArticuloC));
    if (codigo.isEmpty())
        return;
    const int proveedor = Cabecera.value(QStringLiteral("CodigoProveedor")).toInt();
    QString real;
    if (m_almacen.ExisteCodigoProveedorArticulo(proveedor, codigo, real)) {
        // From here on the line carries the code the lookup returned, not the one typed; the
        // queries below use it too.
        Linea.insert(kArticuloC, real);
        const QVariantList aviso = Fila(QStringLiteral("SELECT TextoAviso FROM ARTICULO WHERE Codigo = ?"), {real});
        const QString texto = aviso.value(0).toString();
        if (!texto.trimmed().isEmpty())
            c.TextoAviso = texto;
        // The conditions run from left to right and stop at the first that fails, so with the
        // parameter off neither of the two queries is made. The result is a warning in Avisos, not
        // an error.
        if (TextoLineaC(m_compras.Parametro(QStringLiteral("AlertaAvisosHomologacion"))) == QLatin1String("SI") &&
            EsDestinoLibre(real) &&
            TextoLineaC(Fila(QStringLiteral("SELECT Homologable FROM ARTICULO WHERE Codigo = ?"), {real}).value(0)) ==
                QLatin1String("SI") &&
            Fila(QStringLiteral("SELECT COUNT(*) FROM HOMOARTI WHERE CodigoProveedor = ? AND CodigoArticulo = ?"),
                 {proveedor, real})
                    .value(0)
                    .toInt() == 0)
            c.Avisos << QStringLiteral("¡Artículo No Homologado!");
        return;
    }
    if (EsDestinoOF(codigo)) {
        int orden = 0, secuencia = 0;
        // Both the order and the sequence must be whole numbers. A code that names the order alone
        // is refused here, since an article code has to point at one operation.
        if (!ParteEnteraC(QStringLiteral("OF"), codigo, orden) || !ParteEnteraC(QStringLiteral("SEC"), codigo, secuencia)) {
            c.Errores << QStringLiteral("¡No existe el Artículo ni la Orden de Fabricación!");
            return;
        }
        // A closed order only informs. The operation is still looked up below, and that lookup
        // decides whether the code is accepted.
        if (TextoLineaC(Fila(QStringLiteral("SELECT Situacion FROM ORDEN WHERE Numero = ?"), {orden}).value(0)) ==
            QLatin1String("Cerrada"))
            c.Informaciones << QStringLiteral("¡La Orden de Fabricación está cerrada!");
        const QVariantList operacion = Fila(
            QStringLiteral("SELECT TipoOperacion, TextoAviso FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
            {orden, secuencia});
        // An empty row means that no such operation was found. An operation that exists must also
        // be "Externa", and only then is its notice text handed back.
        if (operacion.isEmpty())
            c.Errores << QStringLiteral("¡No existe el Artículo ni la Orden de Fabricación!");
        else if (TextoLineaC(operacion.value(0)) != QLatin1String("Externa"))
            c.Errores << QStringLiteral("¡La operación no es Externa!");
        else
            c.TextoAvisoOperacion = operacion.value(1).toString();
        return;
    }
    if (EsDestinoUC(codigo) || EsDestinoUE(codigo)) {
        QString error;
        // A unit used as article needs the same existence check as a unit used as destination, so
        // the error text is the same in both cases.
        if (!ComprobarDestino(codigo, error))
            c.Errores << error;
        return;
    }
    // A refused offer rejects the line without adding an error text.
    if (!AltaArticulo(codigo)) {
        c.Rechazada = true;
        return;
    }
    // The callback's answer is not enough: the article is read back, and the line is rejected if
    // its row is not found. The same read gives the description.
    const QVariantList articulo = Fila(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {codigo});
    if (articulo.isEmpty()) {
        c.Rechazada = true;
        return;
    }
    Linea.insert(kArticuloC, codigo);
    Linea.insert(QStringLiteral("Descripcion"), articulo.value(0));
    // The VAT is asked for here without the series' mode. When the completion runs for a typed
    // article, DefectosArticulo sets it again with Estado.ModalidadIVASerie.
    Linea.insert(QStringLiteral("PorcentajeIVA"),
                 m_almacen.PorcentajeIVACompra(Linea.value(QStringLiteral("CodigoProveedor")).toInt(), codigo, {}));
}

// First makes sure that the destination exists, then, for destinations tied to an order or a unit,
// tells of a closed order and asks about a second purchase for the same destination.
void TLineasPedidoC::ComprobarDestinoLinea(QVariantMap& Linea, const TEstadoLineaPedidoC& Estado,
                                           TComprobacionLineaPedidoC& c)
{
    const QString destino = TextoLineaC(Linea.value(kDestinoC));
    QString error;
    if (!ComprobarDestino(destino, error)) {
        c.Errores << error;
        return;
    }
    const QString articulo = TextoLineaC(Linea.value(kArticuloC));
    // A work-order destination goes on only when the article passes EsDestinoLibre. An article
    // code that is itself an operation therefore skips the closed-order notice, which
    // ComprobarArticulo gives for it.
    const bool conOrden = EsDestinoOF(destino) && EsDestinoLibre(articulo);
    if (!conOrden && !EsDestinoOT(destino) && !EsDestinoUC(destino) && !EsDestinoUE(destino))
        return;
    int orden = 0;
    if (EsDestinoOF(destino) && ParteEnteraC(QStringLiteral("OF"), destino, orden) &&
        TextoLineaC(Fila(QStringLiteral("SELECT Situacion FROM ORDEN WHERE Numero = ?"), {orden}).value(0)) ==
            QLatin1String("Cerrada"))
        c.Informaciones << QStringLiteral("¡La Orden de Fabricación está cerrada!");
    // Only a line being inserted is compared with the others. A stored line would find itself in
    // the query below and ask the question at each check.
    if (!Estado.Insertando)
        return;
    // The order of the result makes the question name the lowest order and line: with matches at
    // 130/1 and 120/3 it shows 120/3.
    const QVariantList otra = Fila(QStringLiteral("SELECT NumeroPedido, Linea FROM LPEDIDOC WHERE CodigoArticulo = ? "
                                                  "AND Destino = ? ORDER BY NumeroPedido, Linea"),
                                   {articulo, destino});
    if (!otra.isEmpty() &&
        !Confirmar(QStringLiteral("¡Ya existe un pedido para este destino (") + otra.value(0).toString() +
                   QLatin1Char('/') + otra.value(1).toString() + QStringLiteral(")!. ¿Desea continuar en cualquier caso?")))
        c.Rechazada = true;
}

// True exactly when Error is left empty. A destination of none of the kinds tested here passes
// unchecked, so plain text is accepted.
bool TLineasPedidoC::ComprobarDestino(const QString& Destino, QString& Error)
{
    Error.clear();
    if (EsDestinoPP(Destino)) {
        int pedido = 0, linea = 0;
        const bool numeros = ParteEnteraC(QStringLiteral("PP"), Destino, pedido) &&
                             ParteEnteraC(QStringLiteral("LPP"), Destino, linea);
        // When either number cannot be read no query is made, and the empty row leads to the same
        // "does not exist" message as a line that is not found.
        const QVariantList prevista =
            numeros ? Fila(QStringLiteral("SELECT Estado FROM LPEDIDOC WHERE NumeroPedido = ? AND Linea = ?"), {pedido, linea})
                    : QVariantList();
        if (prevista.isEmpty()) {
            Error = QStringLiteral("¡No existe el Pedido Previsto!");
            return false;
        }
        if (TextoLineaC(prevista.value(0)) != QLatin1String("Previsto")) {
            Error = QStringLiteral("¡El Pedido no es Previsto!");
            return false;
        }
    }
    int orden = 0, parte = 0;
    if (EsDestinoOF(Destino)) {
        const bool numeros = ParteEnteraC(QStringLiteral("OF"), Destino, orden) &&
                             ParteEnteraC(QStringLiteral("SEC"), Destino, parte);
        // Both numbers must be readable, but it is enough that the order exists. With order 500
        // stored and no sequence 30, the destination OF 500, SEC 30 passes on the second query.
        // ComprobarArticulo is stricter, as it needs the operation itself.
        if (!numeros ||
            (Fila(QStringLiteral("SELECT 1 FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"), {orden, parte})
                 .isEmpty() &&
             Fila(QStringLiteral("SELECT 1 FROM ORDEN WHERE Numero = ?"), {orden}).isEmpty()))
            Error = QStringLiteral("¡No existe la Orden de Fabricación ni la Secuencia!");
    } else if (EsDestinoOT(Destino)) {
        if (!ParteEnteraC(QStringLiteral("OT"), Destino, orden) ||
            Fila(QStringLiteral("SELECT 1 FROM ORDENF WHERE NumeroOrden = ?"), {orden}).isEmpty())
            Error = QStringLiteral("¡No existe la Orden de Trabajo!");
    } else if (EsDestinoUC(Destino) || EsDestinoUE(Destino)) {
        // Both kinds of unit are found by order number and unit text. Only the table differs, so
        // this one flag picks the prefix, the query and the message.
        const bool uc = EsDestinoUC(Destino);
        const QString unidad = DatoDestino(uc ? QStringLiteral("UC") : QStringLiteral("UE"), Destino).trimmed();
        if (!ParteEnteraC(QStringLiteral("OT"), Destino, orden) ||
            Fila(uc ? QStringLiteral("SELECT 1 FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?")
                    : QStringLiteral("SELECT 1 FROM UDADEXT WHERE NumeroOrden = ? AND Unidad = ?"),
                 {orden, unidad})
                .isEmpty())
            Error = uc ? QStringLiteral("¡No existe la Unidad Comercial!") : QStringLiteral("¡No existe la Unidad Externa!");
    }
    return Error.isEmpty();
}

// ---------------------------------------------------------------------------------------------
// Defaults

void TLineasPedidoC::AsignaDatosLinea(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC& Estado)
{
    // Both kinds of import keep the values as they come: neither state, header copies, defaults
    // nor amount are touched.
    if (Estado.EsImportacionDatos || Estado.EsImportacionOfertas)
        return;
    // When the whole line is checked no field is being left, so the grid's selected column stands
    // in for it.
    const QString campo = Estado.Campo.isEmpty() ? Estado.CampoRejilla : Estado.Campo;
    // Reads the list at the moment of the call, so the tests further down also see the fields that
    // the default steps have added meanwhile.
    const auto modificado = [&](const QString& c) { return Estado.CamposModificados.contains(c); };
    if (TextoLineaC(Linea.value(QStringLiteral("Estado"))).isEmpty())
        Linea.insert(QStringLiteral("Estado"), TextoLineaC(m_compras.Parametro(QStringLiteral("SituacionPedido"))));
    // Copied at each completion, so a line takes up a supplier or date changed in the header since
    // it was created.
    Linea.insert(QStringLiteral("CodigoProveedor"), Cabecera.value(QStringLiteral("CodigoProveedor")));
    Linea.insert(QStringLiteral("Fecha"), Cabecera.value(QStringLiteral("Fecha")));
    // The field must be both the one left and a changed one; passing through it without typing
    // keeps the values entered by hand. As campo holds a single name, at most one of the two
    // default steps runs in a call.
    if (campo == kArticuloC && modificado(kArticuloC))
        DefectosArticulo(Cabecera, Linea, Estado);
    if (campo == kCantidadC && modificado(kCantidadC))
        DefectosCantidad(Cabecera, Linea, Estado);
    // One changed field is enough, since the amount is worked out from the whole line; hence the
    // break. It stands after the defaults so that a price or quantity they have just set counts.
    for (const char* c : {"Cantidad", "Precio", "Dto1", "Dto2", "Dto3"})
        if (modificado(QLatin1String(c))) {
            Linea.insert(QStringLiteral("Importe"),
                         ImporteLinea(Linea, Cabecera.value(QStringLiteral("CodigoMoneda")).toInt()));
            break;
        }
    // Read again here because DefectosUnidad may have replaced a unit's code by the article of
    // that unit.
    const QString articulo = TextoLineaC(Linea.value(kArticuloC));
    // The field left sets the direction: a typed Cantidad2 is converted into Cantidad, while a
    // typed article or Cantidad is converted into Cantidad2. Doing both in one call would
    // overwrite what the user has typed.
    if ((campo == kCantidadC || campo == kCantidad2C || campo == kArticuloC) && modificado(campo) &&
        m_almacen.TieneUnidadAlternativa(articulo, QStringLiteral("Compra"))) {
        if (campo == kCantidad2C)
            Linea.insert(kCantidadC, m_almacen.ConvertirCantidad(Linea.value(kCantidad2C).toDouble(), articulo,
                                                                QStringLiteral("MedidaACompra")));
        else
            Linea.insert(kCantidad2C, m_almacen.ConvertirCantidad(Linea.value(kCantidadC).toDouble(), articulo,
                                                                 QStringLiteral("CompraAMedida")));
    }
}

// A missing or null field counts as 0, so a line without discounts needs no special case. The
// currency is handed on to the stock module's calculation.
double TLineasPedidoC::ImporteLinea(const QVariantMap& Linea, int CodigoMoneda)
{
    const auto n = [&](const char* c) { return Linea.value(QLatin1String(c)).toDouble(); };
    return m_almacen.CalculaImporteLinea(n("Cantidad"), n("Precio"), n("Dto1"), n("Dto2"), n("Dto3"), CodigoMoneda)
        .ADouble();
}

// Completes the line after an article was typed: taxes first, then the operation's data or the
// article's version, lot and specification, and at the end the figures of a unit. Later steps
// overwrite earlier ones.
void TLineasPedidoC::DefectosArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC& Estado)
{
    const int proveedor = Cabecera.value(QStringLiteral("CodigoProveedor")).toInt();
    const QString codigo = TextoLineaC(Linea.value(kArticuloC));
    Linea.insert(QStringLiteral("PorcentajeIVA"), m_almacen.PorcentajeIVACompra(proveedor, codigo, Estado.ModalidadIVASerie));
    Linea.insert(QStringLiteral("PorcentajeRgo"), m_almacen.PorcentajeRgoCompra(proveedor, codigo, Estado.ModalidadIVASerie));
    // Without the general data module the parameter cannot be read, and the extended description
    // is then left as it is.
    const bool ampliada = ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("IncorporarDAmpliadaCompra")).trimmed() ==
                                             QLatin1String("SI");
    if (EsDestinoOF(codigo)) {
        DefectosOperacion(Cabecera, Linea, Estado, true);
    } else {
        const QVariantList articulo =
            Fila(QStringLiteral("SELECT Version, LoteMinimo, LoteOptimo FROM ARTICULO WHERE Codigo = ?"), {codigo});
        m_almacen.RefrescarParametros();
        if (!articulo.isEmpty() && m_almacen.Parametros().ControlVersion == QLatin1String("SI"))
            Linea.insert(QStringLiteral("Version"), TextoLineaC(articulo.value(0)));
        // A quantity already typed is respected. Otherwise the minimum lot is proposed and, if
        // that is 0, the optimum: lots 10 and 50 give 10, lots 0 and 50 give 50. Marking the field
        // makes the quantity count as changed.
        if (!articulo.isEmpty() && Linea.value(kCantidadC).toDouble() == 0) {
            const double minimo = articulo.value(1).toDouble();
            Linea.insert(kCantidadC, minimo != 0 ? minimo : articulo.value(2).toDouble());
            Estado.CamposModificados << kCantidadC;
        }
        const QVariantList e = m_almacen
                                   .MirarEspecificacionProveedor(proveedor, codigo,
                                                                 QStringLiteral("Descripcion;DescripcionAmpliada;PrecioCompra"),
                                                                 Cabecera.value(QStringLiteral("Cambio")).toDouble())
                                   .toList();
        // The values come in the order of the names asked for: description, extended description,
        // price. Without a specification the line keeps its own description and price.
        if (!e.isEmpty()) {
            Linea.insert(QStringLiteral("Descripcion"), e.value(0).toString());
            if (ampliada)
                Linea.insert(QStringLiteral("DescripcionAmpliada"), e.value(1).toString());
            Linea.insert(kPrecioC, e.value(2).toDouble());
        }
    }
    // Added even when no price was found, so that AsignaDatosLinea works out the amount after each
    // change of article.
    Estado.CamposModificados << kPrecioC;
    // It comes last so that the unit's own quantity and price win over those set above. The test
    // uses the code read at the start.
    if (EsDestinoUC(codigo) || EsDestinoUE(codigo))
        DefectosUnidad(Linea, Estado);
}

// An operation bought outside: its specification, quantity and price range. Completa: the
// article was typed (description, destination and quantity too), else only the price follows
// a quantity.
void TLineasPedidoC::DefectosOperacion(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC& Estado,
                                       bool Completa)
{
    const QString codigo = TextoLineaC(Linea.value(kArticuloC));
    int orden = 0, secuencia = 0;
    // An unreadable code leaves the line as it is and gives no message, because reporting it is
    // the task of ComprobarArticulo.
    if (!ParteEnteraC(QStringLiteral("OF"), codigo, orden) || !ParteEnteraC(QStringLiteral("SEC"), codigo, secuencia))
        return;
    const int proveedor = Cabecera.value(QStringLiteral("CodigoProveedor")).toInt();
    const QString ruta = TextoLineaC(Fila(QStringLiteral("SELECT CodigoRuta FROM ORDEN WHERE Numero = ?"), {orden}).value(0));
    const QVariantList op = Fila(QStringLiteral("SELECT CodigoComponente, Cantidad, NumeroOperacion, FactorConversionCompra "
                                                "FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                                 {orden, secuencia});
    if (op.isEmpty())
        return;
    const QString componente = TextoLineaC(op.value(0));
    const int operacion = op.value(2).toInt();
    if (Completa) {
        const QVariantList e = m_almacen
                                   .MirarEspecificacionOperacion(proveedor, componente, ruta, operacion, orden, secuencia,
                                                                 QStringLiteral("Descripcion;DescripcionAmpliada;Precio"), 0)
                                   .toList();
        // A null description is taken as no specification at all, and then the price is not copied
        // either.
        if (!e.isEmpty() && !e.value(0).isNull()) {
            Linea.insert(QStringLiteral("Descripcion"), e.value(0).toString());
            if (ModuloDatos &&
                ModuloDatos->ParamGeneralTexto(QStringLiteral("IncorporarDAmpliadaCompra")).trimmed() == QLatin1String("SI"))
                Linea.insert(QStringLiteral("DescripcionAmpliada"), e.value(1).toString());
            // The price is not marked as changed here. DefectosArticulo, which asks for the
            // complete form, marks it after this call.
            Linea.insert(kPrecioC, e.value(2).toDouble());
        }
        Linea.insert(kDestinoC, codigo);
        const double factor = op.value(3).toDouble();
        // The order's quantity is turned into purchase units: 100 with a factor of 0.5 gives 50. A
        // factor of 0 or null counts as 1, otherwise the quantity would become 0.
        Linea.insert(kCantidadC, op.value(1).toDouble() * (factor == 0 ? 1 : factor));
        Estado.CamposModificados << kCantidadC;
    }
    // The range depends on the quantity, so this must follow the block above, which may just have
    // set it. A price found here replaces the specification's: 2.00 there and 1.80 for the range
    // leaves 1.80.
    const QVariantList rango =
        m_almacen
            .MirarEspecificacionRangoOperacion(proveedor, componente, ruta, operacion, orden, secuencia,
                                               Cabecera.value(QStringLiteral("Fecha")).toDateTime(),
                                               Linea.value(kCantidadC).toDouble(),
                                               Cabecera.value(QStringLiteral("Cambio")).toDouble(), 0)
            .toList();
    if (!rango.isEmpty() && !rango.value(0).isNull()) {
        Linea.insert(kPrecioC, rango.value(0).toDouble());
        Estado.CamposModificados << kPrecioC;
    }
}

// A work-order unit bought outside: the unit's figures, each taken on its own.
void TLineasPedidoC::DefectosUnidad(QVariantMap& Linea, TEstadoLineaPedidoC& Estado)
{
    const QString codigo = TextoLineaC(Linea.value(kArticuloC));
    const bool uc = EsDestinoUC(codigo);
    int orden = 0;
    if (!ParteEnteraC(QStringLiteral("OT"), codigo, orden))
        return;
    const QString unidad = DatoDestino(uc ? QStringLiteral("UC") : QStringLiteral("UE"), codigo).trimmed();
    // The unit's code is kept as destination before the article column may be replaced below;
    // after that the line would no longer tell which unit it buys.
    Linea.insert(kDestinoC, codigo);
    // A null figure keeps what the line already has. Any other is written and marked as changed.
    const auto poner = [&](const QString& Campo, const QVariant& Valor) {
        if (Valor.isNull())
            return;
        Linea.insert(Campo, Valor);
        Estado.CamposModificados << Campo;
    };
    if (uc) {
        const QVariantList u = Fila(QStringLiteral("SELECT CodigoArticulo, Cantidad, FechaFinal, Precio, Descuento, Importe "
                                                   "FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?"),
                                    {orden, unidad});
        if (u.isEmpty())
            return;
        // The unit's article takes the place of the unit's code in the line. A unit without an
        // article keeps the code.
        if (!TextoLineaC(u.value(0)).isEmpty())
            Linea.insert(kArticuloC, TextoLineaC(u.value(0)));
        double factor = 1;
        const QString articulo = TextoLineaC(Linea.value(kArticuloC));
        if (!articulo.isEmpty()) {
            const double f =
                Fila(QStringLiteral("SELECT FactorConversionCompra FROM ARTICULO WHERE Codigo = ?"), {articulo}).value(0).toDouble();
            // The quantity is divided by the factor and the price multiplied by it, so their
            // product stays the same: 100 at 2 with factor 4 becomes 25 at 8, 200 both ways. A
            // factor of 0 or null counts as 1, which also avoids dividing by zero.
            factor = f == 0 ? 1 : f;
        }
        poner(kCantidadC, u.value(1).isNull() ? QVariant() : QVariant(u.value(1).toDouble() / factor));
        poner(QStringLiteral("FechaEntrega"), u.value(2));
        poner(kPrecioC, u.value(3).isNull() ? QVariant() : QVariant(u.value(3).toDouble() * factor));
        poner(QStringLiteral("Dto1"), u.value(4));
        poner(QStringLiteral("Importe"), u.value(5));
        return;
    }
    const QVariantList u = Fila(QStringLiteral("SELECT Cantidad, FechaFinal, PrecioTrabajos, PrecioMateriales "
                                               "FROM UDADEXT WHERE NumeroOrden = ? AND Unidad = ?"),
                                {orden, unidad});
    if (u.isEmpty())
        return;
    poner(kCantidadC, u.value(0));
    poner(QStringLiteral("FechaEntrega"), u.value(1));
    // The price is the sum of work and materials: 30 and 12 give 42. A null part counts as 0, so
    // unlike the other figures the price is written in any case.
    poner(kPrecioC, u.value(2).toDouble() + u.value(3).toDouble());
}

// Follows a typed quantity: the taxes again, then the price and discounts of the supplier's range
// for that quantity and, failing a specification of the article, the cost in the customer's quote.
void TLineasPedidoC::DefectosCantidad(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC& Estado)
{
    const int proveedor = Cabecera.value(QStringLiteral("CodigoProveedor")).toInt();
    const QString codigo = TextoLineaC(Linea.value(kArticuloC));
    Linea.insert(QStringLiteral("PorcentajeIVA"), m_almacen.PorcentajeIVACompra(proveedor, codigo, Estado.ModalidadIVASerie));
    Linea.insert(QStringLiteral("PorcentajeRgo"), m_almacen.PorcentajeRgoCompra(proveedor, codigo, Estado.ModalidadIVASerie));
    if (EsDestinoOF(codigo)) {
        // For an operation only the price of the range follows the quantity. The destination and
        // the quantity typed stay, and the steps below are skipped.
        DefectosOperacion(Cabecera, Linea, Estado, false);
        return;
    }
    const QVariantList rango = m_almacen
                                   .MirarEspecificacionRangoProveedor(proveedor, codigo,
                                                                      Cabecera.value(QStringLiteral("Fecha")).toDateTime(),
                                                                      Linea.value(kCantidadC).toDouble(),
                                                                      Cabecera.value(QStringLiteral("Cambio")).toDouble())
                                   .toList();
    // Price and three discounts are taken together or not at all, so a shorter answer changes
    // nothing. The index ties each value to its field name.
    if (rango.size() >= 4) {
        const char* campos[] = {"Precio", "Dto1", "Dto2", "Dto3"};
        for (int i = 0; i < 4; ++i) {
            Linea.insert(QLatin1String(campos[i]), rango.value(i).toDouble());
            Estado.CamposModificados << QLatin1String(campos[i]);
        }
    }
    // The cost of the customer quote behind a customer-order line, when the supplier has no
    // specification of the article and the quote's price is not the price list's.
    const QString destino = TextoLineaC(Linea.value(kDestinoC));
    if (!EsDestinoPC(destino) ||
        !Fila(QStringLiteral("SELECT CodigoProveedor FROM PROVARTI WHERE CodigoProveedor = ? AND CodigoArticulo = ?"),
              {proveedor, codigo})
             .isEmpty())
        return;
    const QStringList partes = destino.mid(3).split(QLatin1Char('/'));
    const int registro = partes.value(0).trimmed().toInt();
    const int linea = partes.value(1).trimmed().toInt();
    if (registro == 0 || linea == 0)
        return;
    // Goes from the customer-order line to the quote line it came from. A line that came from no
    // quote gives no row, and the price is kept.
    const QVariantList coste = Fila(QStringLiteral("SELECT LO.TipoPrecio, LO.PrecioCosto FROM LPEDIDO LP INNER JOIN LOFERTA LO "
                                                   "ON LO.NumeroOferta = LP.NumeroOferta AND LO.Linea = LP.LineaOferta "
                                                   "WHERE LP.NumeroRegistro = ? AND LP.Linea = ?"),
                                    {registro, linea});
    if (coste.isEmpty() || coste.value(1).toDouble() == 0 || TextoLineaC(coste.value(0)) == QLatin1String("Tarifa"))
        return;
    Linea.insert(kPrecioC, coste.value(1).toDouble());
    // The cost stands as the whole price, so the three discounts, which the range above may have
    // set, go to 0. All four fields are marked as changed; only the price is spared the zero.
    for (const char* c : {"Precio", "Dto1", "Dto2", "Dto3"}) {
        if (QLatin1String(c) != kPrecioC)
            Linea.insert(QLatin1String(c), 0.0);
        Estado.CamposModificados << QLatin1String(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Writes

QVariantMap TLineasPedidoC::LineaNueva(const QVariantMap& Cabecera)
{
    const int pedido = Cabecera.value(QStringLiteral("NumeroPedido")).toInt();
    const int ultima =
        Fila(QStringLiteral("SELECT COALESCE(MAX(Linea), 0) FROM LPEDIDOC WHERE NumeroPedido = ?"), {pedido}).value(0).toInt();
    return {{QStringLiteral("NumeroPedido"), pedido},
            {QStringLiteral("Linea"), ultima + 1},
            {QStringLiteral("CodigoProveedor"), Cabecera.value(QStringLiteral("CodigoProveedor"))},
            {QStringLiteral("Fecha"), Cabecera.value(QStringLiteral("Fecha"))}};
}

// Table and column names go into the SQL text, so they must be names fixed in the program; the two
// numbers are bound. A line found has an entry for each column, even the null ones, so an empty
// map means that no line was read.
QVariantMap LeerLineaCompra(TSqlConnection& Conexion, const QString& Tabla, const QString& CampoNumero,
                            const QStringList& Columnas, int Numero, int Linea)
{
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND Linea = ?")
                                              .arg(Columnas.join(QStringLiteral(", ")), Tabla, CampoNumero),
                                          {Numero, Linea});
    QVariantMap fila;
    if (r.ok && !r.rows.isEmpty())
        for (int i = 0; i < Columnas.size(); ++i)
            fila.insert(Columnas[i], r.rows[0].value(i));
    return fila;
}

// An empty Anterior makes this an insertion, anything else an update of the row it describes.
// Callers must therefore pass the row as stored when they change a line.
bool EscribirLineaCompra(TSqlConnection& Conexion, const QString& Tabla, const QString& CampoNumero,
                         const QStringList& Columnas, const QVariantMap& Linea, const QVariantMap& Anterior,
                         QString& Error)
{
    QStringList columnas;
    QVariantList valores;
    // Only the columns present in the map are written, so an update leaves the others as stored.
    // Names and values are added in the same turn, which keeps each "?" matched to its value.
    for (const QString& c : Columnas)
        if (Linea.contains(c)) {
            columnas << c;
            valores << Linea.value(c);
        }
    QString sql;
    if (Anterior.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Tabla, columnas.join(QStringLiteral(", ")),
                       QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    } else {
        // The separator carries the placeholder: Cantidad and Precio give "Cantidad = ?, Precio =
        // ? WHERE". The last one comes from the text around %2.
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND Linea = ?")
                  .arg(Tabla, columnas.join(QStringLiteral(" = ?, ")), CampoNumero);
        // The key values go last, as in the statement, and come from the stored row, so the row is
        // found even when the new values change its number.
        valores << Anterior.value(CampoNumero) << Anterior.value(QStringLiteral("Linea"));
    }
    const TSqlResult r = Conexion.Execute(sql, valores);
    if (!r.ok) {
        Error = r.category == TSqlErrorCategory::DuplicateKey ? QStringLiteral("¡ El registro ya existe !") : r.error;
        return false;
    }
    // An update that touches no row is no error for the database, yet nothing was saved: the row
    // may have been removed or renumbered since it was read.
    if (!Anterior.isEmpty() && r.rowsAffected == 0) {
        Error = QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario.");
        return false;
    }
    return true;
}

QVariantMap TLineasPedidoC::LeerLinea(int NumeroPedido, int Linea)
{
    return LeerLineaCompra(Conexion(), QStringLiteral("LPEDIDOC"), QStringLiteral("NumeroPedido"), ColumnasLinea(),
                           NumeroPedido, Linea);
}

bool TLineasPedidoC::EscribirLinea(const QVariantMap& Linea, const QVariantMap& Anterior, QString& Error)
{
    return EscribirLineaCompra(Conexion(), QStringLiteral("LPEDIDOC"), QStringLiteral("NumeroPedido"), ColumnasLinea(),
                               Linea, Anterior, Error);
}

// The work part of the operation a line buys follows the line: the one its former code made
// goes, the one its code names is made.
bool TLineasPedidoC::PartesLinea(const QVariantMap& Linea, const QVariantMap& Anterior, const QDateTime& Fecha,
                                 QString& Error)
{
    TEnlacesPedidoC& enlaces = *EnlacesPedidoC();
    // A deleted line has no new values: its key is the stored one's.
    const QVariantMap& clave = Linea.isEmpty() ? Anterior : Linea;
    const int pedido = clave.value(QStringLiteral("NumeroPedido")).toInt();
    const int numero = clave.value(QStringLiteral("Linea")).toInt();
    const QString antes = TextoLineaC(Anterior.value(kArticuloC));
    int orden = 0, secuencia = 0;
    // For a new line the former code is empty and nothing is removed. A code whose numbers cannot
    // be read is passed over; only a removal that fails stops the save.
    if (EsDestinoOF(antes) && ParteEnteraC(QStringLiteral("OF"), antes, orden) &&
        ParteEnteraC(QStringLiteral("SEC"), antes, secuencia) &&
        !enlaces.EliminarParteLinea(orden, secuencia, pedido, numero, Error))
        return false;
    const QString ahora = TextoLineaC(Linea.value(kArticuloC));
    // The part is made again even when the code has not changed, so it takes the current date; the
    // removal above has to come first. For a deleted line the code is empty and none is made.
    if (EsDestinoOF(ahora) && ParteEnteraC(QStringLiteral("OF"), ahora, orden) &&
        ParteEnteraC(QStringLiteral("SEC"), ahora, secuencia) &&
        !enlaces.GenerarParteLinea(orden, secuencia, pedido, numero, Fecha, Error))
        return false;
    return true;
}

bool TLineasPedidoC::GrabarLinea(const QVariantMap& Cabecera, const QVariantMap& Linea, const QVariantMap& Anterior,
                                 bool RegenerarInformes, TResultadoLineaPedidoC& Resultado)
{
    Resultado = {};
    const int pedido = Linea.value(QStringLiteral("NumeroPedido")).toInt();
    const auto pasos = [&](QString& Error) {
        // The row goes first, so that the work parts and the order's state are dealt with once the
        // new values are in the table.
        if (!EscribirLinea(Linea, Anterior, Error) ||
            !PartesLinea(Linea, Anterior, Cabecera.value(QStringLiteral("Fecha")).toDateTime(), Error))
            return false;
        if (!m_compras.AsignaEstadoPedido(pedido)) {
            Error = QStringLiteral("¡ El estado del pedido no ha sido asignado !");
            return false;
        }
        TEnlacesPedidoC& enlaces = *EnlacesPedidoC();
        // A new line gets its inspection report whenever reports are in use. A changed line keeps
        // the one it has unless the caller asks for it to be made again.
        if (!enlaces.GenerarInformesInspeccion() || (!Anterior.isEmpty() && !RegenerarInformes))
            return true;
        const QString documento = DocumentoInspeccionC(Linea);
        // For a changed line the old report must go before the new one is made, as both carry the
        // same key.
        return (Anterior.isEmpty() || enlaces.EliminarInformeInspeccion(documento, Error)) &&
               enlaces.GenerarInformeInspeccion(documento, Error);
    };
    return EscrituraCompras(m_db, pasos, Resultado.Error, QStringLiteral("¡ El registro no ha sido grabado !"));
}

// Undoes what hangs on a line about to be deleted. A report, a work part or a read that fails
// stops the deletion, whereas quote and request states that cannot be set only add a warning.
bool TLineasPedidoC::DeshacerEnlacesLinea(const QVariantMap& Linea, QStringList& Avisos, QString& Error)
{
    TEnlacesPedidoC& enlaces = *EnlacesPedidoC();
    // The empty map as new line tells PartesLinea that the line goes away: its work part is
    // removed and none is made.
    if (!enlaces.EliminarInformeInspeccion(DocumentoInspeccionC(Linea), Error) || !PartesLinea({}, Linea, {}, Error))
        return false;
    const int oferta = Linea.value(QStringLiteral("NumeroOferta")).toInt();
    const int lineaOferta = Linea.value(QStringLiteral("LineaOferta")).toInt();
    QString aviso;
    // A line that came from no quote has 0 in these columns and is skipped.
    if (oferta != 0 && lineaOferta != 0 && !enlaces.DevolverLineaOferta(oferta, lineaOferta, aviso))
        Avisos << QStringLiteral("¡El estado global de la oferta Nº ") + QString::number(oferta) +
                      QStringLiteral(" no ha sido asignado!");
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT NumeroSolicitud, Linea FROM LSOLIMAT WHERE NumeroPedido = ? AND LineaPedido = ?"),
        {Linea.value(QStringLiteral("NumeroPedido")), Linea.value(QStringLiteral("Linea"))});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // Several request lines may point to the same order line. For each one its own state is set
    // before the request's global state.
    for (const auto& fila : r.rows) {
        const int solicitud = fila.value(0).toInt();
        if (!m_compras.AsignaEstadoCursadaLSolicitud(solicitud, fila.value(1).toInt()))
            Avisos << QStringLiteral("¡El estado de la linea de solicitud Nº ") + fila.value(0).toString() +
                          QLatin1Char('|') + fila.value(1).toString() + QStringLiteral(" no ha sido actualizado a cursada!");
        if (!m_compras.AsignaEstadoSolicitudMaterial(solicitud))
            Avisos << QStringLiteral("¡El estado global de la solicitud Nº ") + fila.value(0).toString() +
                          QStringLiteral(" no ha sido asignado!");
    }
    return true;
}

bool TLineasPedidoC::EliminarLinea(int NumeroPedido, int Linea, TResultadoLineaPedidoC& Resultado)
{
    Resultado = {};
    // The stored line is read in full before anything is removed, because undoing its links needs
    // its article, quote and quote line.
    const QVariantMap linea = LeerLinea(NumeroPedido, Linea);
    if (linea.isEmpty()) {
        Resultado.Error = QStringLiteral("¡No existe la línea!");
        return false;
    }
    const auto pasos = [&](QString& Error) {
        // The links go before the row, and warnings gather in Resultado.Avisos even if a later
        // step fails.
        if (!DeshacerEnlacesLinea(linea, Resultado.Avisos, Error))
            return false;
        const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE FROM LPEDIDOC WHERE NumeroPedido = ? AND Linea = ?"),
                                                {NumeroPedido, Linea});
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        // Set after the row is gone, so that the order's state no longer takes the deleted line
        // into account.
        if (!m_compras.AsignaEstadoPedido(NumeroPedido)) {
            Error = QStringLiteral("¡ El estado del pedido no ha sido asignado !");
            return false;
        }
        return true;
    };
    return EscrituraCompras(m_db, pasos, Resultado.Error, QStringLiteral("¡No ha sido posible eliminar la línea!"));
}
