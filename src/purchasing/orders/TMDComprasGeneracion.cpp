// Purchase orders made for other areas: one line (an article, or an operation of a
// manufacturing order bought outside) appended to a given order or to a new order for the
// supplier, with the supplier's prices, discounts and rates; header, line and work part whole or
// not at all.
#include "platform/base/Reloj.h"
#include "purchasing/orders/TMDCompras.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <cmath>

namespace
{
// Limit of attempts for taking a number, used for the order's header and for its lines alike.
constexpr int kIntentosNumeroPedidoC = 20;
const QString kCRLFCompras = QStringLiteral("\r\n");

// A failed read and a read without rows both give an empty row; whoever must tell them apart has
// to look at r.ok as well.
QVector<QVariant> FilaGeneracion(const TSqlResult& r)
{
    return r.ok && !r.rows.isEmpty() ? r.rows[0] : QVector<QVariant>();
}

// The first row a read answers (empty when it found none); false with the database's reason
// when the read itself failed, which is never taken for a row that is not there.
bool LeerFilaGeneracion(TSqlConnection& c, const QString& Sql, const QVariantList& Valores, QVector<QVariant>& Fila,
                        QString& Motivo)
{
    // Fila is replaced in every case, so a failed read leaves it empty and not with an earlier
    // row. Motivo is written only on failure.
    const TSqlResult r = c.Execute(Sql, Valores);
    Fila = FilaGeneracion(r);
    if (!r.ok)
        Motivo = r.error;
    return r.ok;
}

// A number of the text in the program's format; an empty text is none (Ok true).
bool LeerNumeroPeticion(const QString& Texto, std::optional<double>& Valor)
{
    // Cleared first because callers reuse one variable for several fields: a blank second quantity
    // must not inherit the first one.
    Valor.reset();
    if (Texto.trimmed().isEmpty())
        return true;
    double v = 0;
    if (!rutinas::LeerNumero(Texto, v))
        return false;
    Valor = v;
    return true;
}

// Text that is not an integer becomes 0, so the result does not tell a wrong text from a written
// 0.
int EnteroTextoPedido(const QString& Texto)
{
    int v = 0;
    return rutinas::LeerEntero(Texto, v) ? v : 0;
}

// The values a specification look-up answers (a list), none when it answered nothing.
QVariantList ValoresEspecificacion(const QVariant& v)
{
    // The callers index the list with value(), which gives an invalid QVariant past the end, so a
    // short or empty list reads as empty text and 0.
    return v.isNull() ? QVariantList() : v.toList();
}

// What the line needs to know of its order, whether the header was just created or read from
// PEDIDOC. GeneraPedidoCompras fills it by position for an existing order, so the order of the
// fields matters.
struct TCabeceraGenerada
{
    int Numero = 0;
    int Proveedor = 0;
    QDateTime Fecha;
    double Cambio = 1;
    int Moneda = 0;
    // Empty for an existing order and when orders are not numbered by series.
    QString ModalidadIVASerie; // of the series when this call numbered the order by it
};

using TPeticionGenerada = TMDCompras::TPeticionPedidoCompras;

// Built up in steps before it is written: the request's values, the specifications, the request's
// first discount, then the amount and the delivery date.
struct TLineaGenerada
{
    QString Descripcion, DescripcionAmpliada;
    double Precio = 0;
    double Dto[3] = {0, 0, 0};
    double Importe = 0;
    QDateTime FechaEntrega; // invalid: none
};

// The series a new order is numbered by: the given one, else the user's answer with the first
// series proposed (the proposal stands while silent); false with the reason when the series
// could not be read.
bool SerieCabecera(TSqlConnection& c, const TPeticionGenerada& P, const QString& NombreProveedor, qint64& Serie,
                   QString& Motivo)
{
    // A series of 0 counts as given; only a request without any series leads to the question.
    if (P.CodigoSerie) {
        Serie = *P.CodigoSerie;
        return true;
    }
    QVector<QVariant> primera;
    if (!LeerFilaGeneracion(c, QStringLiteral("SELECT Codigo FROM SERIE ORDER BY Codigo"), {}, primera, Motivo))
        return false;
    // The answer is edited in place, so an untouched question keeps the first series. An answer
    // that is not a number becomes 0, and the caller then looks that series up.
    QString respuesta = TextoValorRecortado(primera.value(0));
    MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto para el Proveedor ") + NombreProveedor, respuesta);
    Serie = EnteroTextoPedido(respuesta);
    return true;
}

// Writes the header of a new order for the supplier (the next free number, another when a
// workstation took it) in the open transaction; false with the reason when nothing was written.
bool CrearCabeceraGenerada(TMDCompras& M, const TPeticionGenerada& P, int Proveedor, bool Silencioso, TCabeceraGenerada& Cab,
                           QString& Motivo)
{
    TSqlConnection& c = M.Conexion();
    // The columns are used below by position, v[0] to v[16], so a change in this list has to be
    // carried to those indexes.
    const TSqlResult rp = c.Execute(
        QStringLiteral("SELECT Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, Pais, DtoComercial, "
                       "DtoPPago, RgoFinanciacion, CodigoTransporte, CodigoFPago, TipoPortes, Incoterms, CodigoMoneda, "
                       "TextoAviso, Homologado FROM PROVEEDR WHERE Codigo = ?"),
        {Proveedor});
    const QVector<QVariant> v = FilaGeneracion(rp);
    if (v.isEmpty()) {
        // No row after a good read means the supplier does not exist; after a failed one the
        // database's own reason is given.
        Motivo = rp.ok ? QStringLiteral("¡No ha sido definido el Proveedor!") : rp.error;
        return false;
    }
    const QString kErrorCabecera = QStringLiteral("¡No ha sido posible grabar la cabecera del pedido!");
    const auto lecturaFallida = [&](const QString& Razon) {
        Motivo = kErrorCabecera + QStringLiteral(" ") + Razon;
        return false;
    };
    bool ok = false;
    // ok tells whether the parameter could be read. Without that test a failed read would pass for
    // "not by series" and the order would be numbered with series 0.
    const bool porSeries = M.Parametro(QStringLiteral("SeriesPedidosC"), &ok).toString().trimmed() == QLatin1String("SI");
    if (!ok) {
        Motivo = kErrorCabecera;
        return false;
    }
    qint64 serie = 0;
    int fpagoSerie = 0;
    QString razon;
    if (porSeries) {
        QVector<QVariant> s;
        // The conditions run left to right: the series is chosen first and then looked up with the
        // value just obtained. Either failure leaves its cause in razon.
        if (!SerieCabecera(c, P, v[0].toString().trimmed(), serie, razon) ||
            !LeerFilaGeneracion(c, QStringLiteral("SELECT Codigo, FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"),
                                {serie}, s, razon))
            return lecturaFallida(razon);
        if (s.isEmpty()) {
            Motivo = QStringLiteral("¡ No existe la Serie !");
            return false;
        }
        // A payment method of 0 means the series sets none: with 3 in the series and 5 in the
        // supplier the order takes 3, with 0 in the series it takes 5.
        fpagoSerie = s[1].toInt();
        Cab.ModalidadIVASerie = s[2].toString().trimmed();
    }
    if (!Silencioso) {
        // The notice handler may be unset, and calling an empty std::function throws, hence the
        // test. Neither this notice nor the next one stops the order.
        if (TMDCompras::MostrarAvisoProveedor())
            TMDCompras::MostrarAvisoProveedor()(QStringLiteral("Aviso de Pedido:"), v[15].toString());
        if (M.Parametro(QStringLiteral("AlertaAvisosHomologacion")).toString().trimmed() == QLatin1String("SI") &&
            v[16].toString().trimmed() != QLatin1String("SI"))
            MensajeAviso(QStringLiteral("¡Proveedor No Homologado!"));
    }
    const int moneda = v[14].toInt();
    QVector<QVariant> m, d;
    if (!LeerFilaGeneracion(c, QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"), {moneda}, m, razon) ||
        !LeerFilaGeneracion(c, QStringLiteral("SELECT Codigo FROM DIRRECEP ORDER BY Codigo"), {}, d, razon))
        return lecturaFallida(razon);
    // A currency without a row, or with a null rate, leaves this null, and the order is written at
    // a rate of 1.
    const QVariant cambio = m.value(0);
    // The goods are received at the company's first receiving address, whoever the supplier is.
    const QString direccion = TextoValorRecortado(d.value(0));
    const QString tipoPortes = v[12].toString().trimmed().isEmpty()
                                   ? M.Parametro(QStringLiteral("TipoPortes")).toString()
                                   : v[12].toString();
    // The header's data is filled before the insert, but Numero only after it succeeds, so a
    // failure leaves it at 0.
    Cab.Proveedor = Proveedor;
    Cab.Fecha = InicioDia(Reloj::Hoy());
    Cab.Cambio = cambio.isNull() ? 1.0 : cambio.toDouble();
    Cab.Moneda = moneda;
    // The values follow the INSERT's columns from Fecha to CodigoDireccionRecepcion, with the
    // number put in front at each attempt; adding or moving a column means changing both lists.
    const QVariantList valores{Cab.Fecha, Proveedor, P.Revision, P.NuestroPedido, v[7], v[8], v[9], v[10],
                               fpagoSerie != 0 ? QVariant(fpagoSerie) : v[11], v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                               v[13], moneda, Cab.Cambio, tipoPortes, P.DestinoContable, P.DestinoContable2,
                               M.Parametro(QStringLiteral("SituacionPedido")).toString(), direccion};
    // Each attempt asks for a fresh number and repeats the insert with the same values, so a retry
    // changes nothing else in the header.
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int) { return M.NuevoNumeroPedido(serie); },
        [&](qint64 Numero) {
            QVariantList p{Numero};
            p << valores;
            return c.Execute(
                QStringLiteral("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, Revision, NuestroPedido, "
                               "DtoComercial, DtoPPago, RgoFinanciacion, CodigoTransporte, CodigoFPago, Nombre, "
                               "RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, Pais, Incoterms, "
                               "CodigoMoneda, Cambio, TipoPortes, DestinoContable, DestinoContable2, Estado, "
                               "CodigoDireccionRecepcion, TipoPedido, DtoEspecial, ImporteAnticipo) VALUES (?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Normal', 0, 0)"),
                p);
        },
        kIntentosNumeroPedidoC);
    if (!r.Ok()) {
        // The database's reason is added only when the last insert reported an error.
        Motivo = kErrorCabecera + (r.Fallo.ok ? QString() : QStringLiteral(" ") + r.Motivo());
        return false;
    }
    Cab.Numero = int(r.Numero);
    return true;
}

// Step by step as the order window prices an operation bought outside: the operation's
// specification, then its ranges, then the price spread over the lots. False with the reason
// when the order's routing could not be read: without it no specification is found.
bool PreciosOperacion(TMDAlmacen& A, TSqlConnection& c, const TPeticionGenerada& P, const TCabeceraGenerada& Cab,
                      const QVector<QVariant>& Operacion, int Orden, int Secuencia, bool Ampliada, TLineaGenerada& L,
                      QString& Motivo)
{
    QVector<QVariant> orden;
    if (!LeerFilaGeneracion(c, QStringLiteral("SELECT CodigoRuta FROM ORDEN WHERE Numero = ?"), {Orden}, orden, Motivo))
        return false;
    // An order without a row gives an empty route and the look-ups go on with it; only a failed
    // read stops here.
    const QString ruta = TextoValorRecortado(orden.value(0));
    // The row comes from GeneraPedidoCompras: process at 0, component at 1, operation number at 2.
    const QString componente = Operacion[1].toString();
    const int numeroOperacion = Operacion[2].toInt();
    // The names in the list fix the positions read below: description, extended description,
    // price.
    const QVariantList e = ValoresEspecificacion(
        A.MirarEspecificacionOperacion(Cab.Proveedor, componente, ruta, numeroOperacion, Orden, Secuencia,
                                       QStringLiteral("Descripcion;DescripcionAmpliada;Precio"), 0));
    // For an operation the specification's texts replace those of the request, unlike for an
    // article, where a given description is kept.
    if (!e.value(0).toString().isEmpty())
        L.Descripcion = e.value(0).toString();
    if (Ampliada && !e.value(1).toString().isEmpty())
        L.DescripcionAmpliada = e.value(1).toString();
    if (e.value(2).toDouble() != 0)
        L.Precio = e.value(2).toDouble();
    const QVariantList r = ValoresEspecificacion(A.MirarEspecificacionRangoOperacion(
        Cab.Proveedor, componente, ruta, numeroOperacion, Orden, Secuencia, Cab.Fecha, P.Cantidad, Cab.Cambio, 0));
    // The range has the last word on the price: a specification of 12 and a range of 10 give 10,
    // and a range of 0 leaves the 12.
    if (r.value(0).toDouble() != 0)
        L.Precio = r.value(0).toDouble();
    // The price is shared among the lots, rounded up: 250 units in lots of 100 make 3 lots, so a
    // price of 30 becomes 10. A quantity of 0 makes 0 lots, and the inner test avoids that
    // division.
    if (P.CantidadLote > 0) {
        const double lotes = std::ceil(P.Cantidad / P.CantidadLote);
        if (lotes != 0)
            L.Precio /= lotes;
    }
    return true;
}

// The article's specification for the supplier, its ranges, and the last purchase price.
void PreciosArticulo(TMDAlmacen& A, const TPeticionGenerada& P, const TCabeceraGenerada& Cab, bool Ampliada, TLineaGenerada& L)
{
    // What the request states goes before the specification: its description and its price are
    // kept, and only the gaps are filled.
    const QVariantList e = ValoresEspecificacion(A.MirarEspecificacionProveedor(
        Cab.Proveedor, P.CodigoArticulo, QStringLiteral("Descripcion;DescripcionAmpliada;PrecioCompra"), Cab.Cambio));
    if (!e.isEmpty()) {
        // The extended description goes with the short one: if the request brings a description,
        // neither text is taken from the specification.
        if (P.Descripcion.isEmpty()) {
            L.Descripcion = e.value(0).toString();
            if (Ampliada)
                L.DescripcionAmpliada = e.value(1).toString();
        }
        if (!P.Precio)
            L.Precio = e.value(2).toDouble();
    }
    const QVariantList r = ValoresEspecificacion(
        A.MirarEspecificacionRangoProveedor(Cab.Proveedor, P.CodigoArticulo, Cab.Fecha, P.Cantidad, Cab.Cambio));
    // The list holds the price at 0 and the three discounts at 1 to 3. The discounts are taken
    // even when the request fixes the price; its own first discount is applied later, by the
    // caller.
    if (!r.isEmpty()) {
        if (!P.Precio)
            L.Precio = r.value(0).toDouble();
        for (int i = 0; i < 3; ++i)
            L.Dto[i] = r.value(i + 1).toDouble();
    }
    // Last resort when no source gave a price, and also when the request itself gave 0.
    if (L.Precio == 0)
        L.Precio = A.UltimoPrecioCompra(P.CodigoArticulo, QStringLiteral("PrecioBruto")).ADouble();
}

// Writes the line under the order's next line number (the next again when another workstation
// took it); the line number, 0 with the reason when it was not written.
int InsertarLineaGenerada(TSqlConnection& c, TMDAlmacen& A, const TPeticionGenerada& P, const TCabeceraGenerada& Cab,
                          const TLineaGenerada& L, QString& Motivo)
{
    // Same order as the INSERT's columns from Fecha to DestinoContable2. The tax rates are worked
    // out once with the series' modality, and a line without a delivery date is written with
    // FechaVacia().
    const QVariantList valores{Cab.Fecha, Cab.Proveedor, P.CodigoArticulo, L.Descripcion, L.DescripcionAmpliada,
                               P.Cantidad, P.Cantidad2, L.Precio, L.Dto[0], L.Dto[1], L.Dto[2], L.Importe,
                               A.PorcentajeIVACompra(Cab.Proveedor, P.CodigoArticulo, Cab.ModalidadIVASerie),
                               A.PorcentajeRgoCompra(Cab.Proveedor, P.CodigoArticulo, Cab.ModalidadIVASerie),
                               L.FechaEntrega.isValid() ? QVariant(L.FechaEntrega) : QVariant(FechaVacia()),
                               P.Destino, P.Version, P.DestinoContable, P.DestinoContable2};
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int) -> qint64 {
            const TSqlResult m =
                c.Execute(QStringLiteral("SELECT MAX(Linea) FROM LPEDIDOC WHERE NumeroPedido = ?"), {Cab.Numero});
            return m.ok ? FilaGeneracion(m).value(0).toLongLong() + 1 : -1;
        },
        [&](qint64 Linea) {
            QVariantList p{Cab.Numero, Linea};
            p << valores;
            return c.Execute(QStringLiteral("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoProveedor, "
                                            "CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad, Cantidad2, "
                                            "Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, "
                                            "FechaEntrega, Destino, Version, DestinoContable, DestinoContable2, "
                                            "Estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?, 'Pendiente')"),
                             p);
        },
        kIntentosNumeroPedidoC);
    if (!r.Ok()) {
        Motivo = r.Motivo();
        return 0;
    }
    return int(r.Numero);
}
} // namespace

// Production service for the whole program, returned by reference so that it can be assigned from
// outside. It is used when the purchasing object has no Produccion of its own.
std::shared_ptr<TMDCompras::TProduccionCompras>& TMDCompras::ProduccionPrograma()
{
    static std::shared_ptr<TProduccionCompras> produccion;
    return produccion;
}

// Empty until a handler is assigned; without one a new order simply skips the supplier's notice.
std::function<void(const QString&, const QString&)>& TMDCompras::MostrarAvisoProveedor()
{
    static std::function<void(const QString&, const QString&)> aviso;
    return aviso;
}

// Reads a request from its text of named values. A wrong order number, quantity or delivery date
// rejects it with a reason, since a guess there would alter what is ordered. P is reset first and
// may be half filled when the result is false.
bool TMDCompras::TPeticionPedidoCompras::DeTexto(const QString& DatosPedido, TPeticionPedidoCompras& P,
                                                 QString& Error)
{
    P = {};
    // Trims each value; the two descriptions are read without it further down, so their spaces are
    // kept.
    const auto valor = [&](const char* nombre) { return ValorClave(QLatin1String(nombre), DatosPedido).trimmed(); };
    const QString numero = valor("NumeroPedido");
    // A request without an order number keeps 0, which asks for a new order; a text that is not a
    // number is refused and not taken for 0.
    if (!numero.isEmpty() && !rutinas::LeerEntero(numero, P.NumeroPedido)) {
        Error = QStringLiteral("El número de pedido no es válido: ") + numero;
        return false;
    }
    P.CodigoProveedor = valor("CodigoProveedor");
    P.CodigoArticulo = valor("CodigoArticulo");
    // Left unset when absent, so that the user is asked. A text that is not a number becomes 0 and
    // counts as given.
    if (!valor("CodigoSerie").isEmpty())
        P.CodigoSerie = EnteroTextoPedido(valor("CodigoSerie"));
    P.Descripcion = ValorClave(QStringLiteral("Descripcion"), DatosPedido);
    // A "·" in the text stands for a line break and is turned back into one here.
    P.DescripcionAmpliada =
        ValorClave(QStringLiteral("DescripcionAmpliada"), DatosPedido).replace(QStringLiteral("·"), kCRLFCompras);
    P.Version = valor("Version");
    P.Destino = valor("Destino");
    P.DestinoContable = valor("DestinoContable");
    P.DestinoContable2 = valor("DestinoContable2");
    P.Revision = valor("Revision");
    P.NuestroPedido = valor("NuestroPedido");
    std::optional<double> n;
    // Both quantities follow the same rule: blank is 0, and a text that is not a number rejects
    // the request.
    for (const auto& [nombre, destino] : {std::pair{"Cantidad", &P.Cantidad}, std::pair{"Cantidad2", &P.Cantidad2}}) {
        if (!LeerNumeroPeticion(valor(nombre), n)) {
            Error = QStringLiteral("La cantidad no es válida: ") + valor(nombre);
            return false;
        }
        *destino = n.value_or(0);
    }
    // A lot size, price or discount that is not a number is left out, as a window leaves it.
    P.CantidadLote = LeerNumeroPeticion(valor("CantidadLote"), n) ? n.value_or(0) : 0;
    if (!LeerNumeroPeticion(valor("Precio"), P.Precio))
        P.Precio.reset();
    if (!LeerNumeroPeticion(valor("Dto1"), P.Dto1))
        P.Dto1.reset();
    const QString entrega = valor("FechaEntrega");
    if (!entrega.isEmpty() && !rutinas::LeerFecha(entrega, P.FechaEntrega)) {
        Error = QStringLiteral("La fecha de entrega no es válida: ") + entrega;
        return false;
    }
    return true;
}

// Settles what is bought and from whom, then in one transaction creates or reads the header,
// prices and writes the line and, for an operation, makes its work part. Success leaves Error
// empty; a failure returns both numbers as 0 with the reason. "Silencioso" in the options silences
// the notices, not the reason returned.
TMDCompras::TResultadoPedidoCompras TMDCompras::GeneraPedidoCompras(const TPeticionPedidoCompras& P,
                                                                    const QString& Opciones)
{
    const bool silencioso = Opciones.contains(QLatin1String("Silencioso"));
    const auto avisar = [silencioso](const QString& Texto) {
        if (!silencioso)
            MensajeAviso(Texto);
    };
    TResultadoPedidoCompras resultado;
    // This does not touch the transaction: once t is open, the failing branch must call t.Fallar()
    // before it. The numbers go back as 0 even if a header had been written, because that header
    // is undone too.
    const auto fallo = [&](const QString& Motivo, bool Aviso) {
        if (Aviso)
            avisar(Motivo);
        return TResultadoPedidoCompras{0, 0, Motivo};
    };
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return fallo(QStringLiteral("¡ El módulo de almacén no está disponible !"), true);
    TSqlConnection& c = Conexion();
    const QString kErrorLinea = QStringLiteral("¡No ha sido posible grabar la línea del pedido! ");
    QString motivo;

    // What the line is: an operation bought outside, or an article.
    const bool esOperacion = EsDestinoOF(P.CodigoArticulo);
    int numeroOrden = 0, secuencia = 0;
    QVector<QVariant> operacion, articulo;
    QString proveedorTexto = P.CodigoProveedor;
    if (esOperacion) {
        numeroOrden = EnteroTextoPedido(DatoDestino(QStringLiteral("OF"), P.CodigoArticulo));
        secuencia = EnteroTextoPedido(DatoDestino(QStringLiteral("SEC"), P.CodigoArticulo));
        if (!LeerFilaGeneracion(c, QStringLiteral("SELECT CodigoProceso, CodigoComponente, NumeroOperacion "
                                                  "FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                                {numeroOrden, secuencia}, operacion, motivo))
            return fallo(kErrorLinea + motivo, true);
        // An operation or article that does not exist is only reported in the result, without a
        // notice, even when not silent.
        if (operacion.isEmpty())
            return fallo(QStringLiteral("No existe la operación ") + P.CodigoArticulo, false);
        // The operation's process code is taken as the supplier, whatever the request says. An
        // existing order uses neither, since its supplier comes from its header.
        proveedorTexto = operacion[0].toString().trimmed();
    } else {
        // Read even when the request names a supplier, because the supply period is needed for the
        // delivery date. An unknown article is refused only when the supplier had to come from it.
        if (!LeerFilaGeneracion(c, QStringLiteral("SELECT CodigoProveedor, PeriodoSuministro FROM ARTICULO WHERE Codigo = ?"),
                                {P.CodigoArticulo}, articulo, motivo))
            return fallo(kErrorLinea + motivo, true);
        if (proveedorTexto.isEmpty()) {
            if (articulo.isEmpty())
                return fallo(QStringLiteral("No existe el artículo ") + P.CodigoArticulo, false);
            proveedorTexto = articulo[0].toString().trimmed();
        }
    }

    // Opened after the look-ups above, so their failures can return directly.
    TTransaccion t(m_db);
    TCabeceraGenerada cab;
    if (P.NumeroPedido == 0) {
        if (!CrearCabeceraGenerada(*this, P, EnteroTextoPedido(proveedorTexto), silencioso, cab, motivo)) {
            t.Fallar();
            return fallo(motivo, true);
        }
    } else {
        QVector<QVariant> h;
        if (!LeerFilaGeneracion(c,
                                QStringLiteral("SELECT NumeroPedido, CodigoProveedor, Fecha, Cambio, CodigoMoneda "
                                               "FROM PEDIDOC WHERE NumeroPedido = ?"),
                                {P.NumeroPedido}, h, motivo)) {
            t.Fallar();
            return fallo(kErrorLinea + motivo, true);
        }
        if (h.isEmpty()) {
            t.Fallar();
            return fallo(QStringLiteral("¡No se ha encontrado el Número de Pedido: %1!").arg(P.NumeroPedido), true);
        }
        // Filled by position in the order of the struct's fields. The series' tax modality stays
        // empty, as this call did not number the order.
        cab = {h[0].toInt(), h[1].toInt(), SqlDateTimeArgument(h[2]), h[3].toDouble(), h[4].toInt(), {}};
    }
    resultado.NumeroPedido = cab.Numero;
    // A request without article, description or quantity asks only for the header: the order is
    // confirmed and LineaPedido stays 0.
    if (P.CodigoArticulo.isEmpty() && P.Descripcion.isEmpty() && P.Cantidad == 0)
        return t.Confirmar() ? resultado : fallo(kTransaccionIncompleta, true);

    // The line's prices: the operation's or the article's specifications.
    TLineaGenerada l;
    l.Descripcion = P.Descripcion;
    l.DescripcionAmpliada = P.DescripcionAmpliada;
    l.Precio = P.Precio.value_or(0);
    const bool ampliada = ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("IncorporarDAmpliadaCompra")) ==
                                            QLatin1String("SI");
    // With the parameter off the extended text is dropped even if the request brought it; the
    // pricing steps receive the same flag and do not add one.
    if (!ampliada)
        l.DescripcionAmpliada.clear();
    if (esOperacion) {
        if (!PreciosOperacion(*almacen, c, P, cab, operacion, numeroOrden, secuencia, ampliada, l, motivo)) {
            t.Fallar();
            return fallo(kErrorLinea + motivo, true);
        }
    } else {
        PreciosArticulo(*almacen, P, cab, ampliada, l);
    }
    // Applied after pricing so that it replaces the first discount found there: range discounts of
    // 10, 5 and 0 with a request of 20 end as 20, 5 and 0.
    if (P.Dto1)
        l.Dto[0] = *P.Dto1;
    // Depends on the order's currency; without the data module, two decimals are used.
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(cab.Moneda) : 2;
    l.Importe = ImporteLineaDecimales(P.Cantidad, l.Precio, l.Dto[0], l.Dto[1], l.Dto[2], decimales);
    l.FechaEntrega = P.FechaEntrega.isValid() ? InicioDia(P.FechaEntrega) : QDateTime();
    // Only an article has a supply period. An order dated 3 March with a period of 10 days gives
    // 13 March; a period of 0 leaves the line without a date.
    if (!P.FechaEntrega.isValid() && !esOperacion && !articulo.isEmpty() && articulo[1].toInt() > 0)
        l.FechaEntrega = InicioDia(cab.Fecha.date().addDays(articulo[1].toInt()));

    const int linea = InsertarLineaGenerada(c, *almacen, P, cab, l, motivo);
    if (linea <= 0) {
        t.Fallar();
        return fallo(kErrorLinea + motivo, true);
    }
    if (esOperacion) {
        // Starts as the reason for a missing service, because the condition below then stops
        // before the call that could change it.
        QString error = QStringLiteral("el servicio de producción no está disponible");
        // The part carries the order's date with the present time, and its start and end are the
        // same moment. It belongs to the line's transaction, so if it cannot be made the line is
        // undone as well.
        const QDateTime ahora = QDateTime::currentDateTime();
        const std::shared_ptr<TProduccionCompras> produccion = Produccion ? Produccion : ProduccionPrograma();
        if (!produccion || !produccion->GenerarPartePorDefecto(0, numeroOrden, secuencia,
                                                               QDateTime(cab.Fecha.date(), ahora.time()),
                                                               QDateTime(cab.Fecha.date(), ahora.time()),
                                                               QStringLiteral("Iniciar Operacion"), error)) {
            t.Fallar();
            return fallo(kErrorLinea + error, true);
        }
    }
    if (!t.Confirmar())
        return fallo(kTransaccionIncompleta, true);
    // Set only after the transaction is confirmed, so a line number is returned only for a line
    // that stays.
    resultado.LineaPedido = linea;
    return resultado;
}

// Text form of the call above. The outputs start at 0 and stay so when the text is refused. That
// refusal needs its own notice here, since the other form, which shows the rest, is not reached.
void TMDCompras::GeneraPedidoCompras(const QString& DatosPedido, int& NumeroPedido, int& LineaPedido,
                                     const QString& Opciones)
{
    NumeroPedido = 0;
    LineaPedido = 0;
    TPeticionPedidoCompras peticion;
    QString error;
    if (!TPeticionPedidoCompras::DeTexto(DatosPedido, peticion, error)) {
        if (!Opciones.contains(QLatin1String("Silencioso")))
            MensajeAviso(QStringLiteral("¡No ha sido posible grabar la línea del pedido! ") + error);
        return;
    }
    const TResultadoPedidoCompras r = GeneraPedidoCompras(peticion, Opciones);
    NumeroPedido = r.NumeroPedido;
    LineaPedido = r.LineaPedido;
}

// Returns the order's number alone and passes no options, so notices and questions do appear.
int TMDCompras::GeneraPedidoCompras(const QString& DatosPedido)
{
    int numero = 0, linea = 0;
    GeneraPedidoCompras(DatosPedido, numero, linea, {});
    return numero;
}

// Makes one order out of a list of articles, calling the single-line form for each row. It returns
// the order's number, or 0 if a row fails, the list has no rows or the warehouse module is
// missing.
int TMDCompras::GeneraPedidoCompras(int CodigoProveedor, int CodigoSerie, const QString& NuestroPedido,
                                    const QString& DatosArticulo, const QString& Opciones)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return 0;
    // One order for all the articles: a line that cannot be written leaves none of them.
    TTransaccion t(m_db);
    int numero = 0;
    // Rows are separated by "·" or a line break and their elements by "|": "A1||5·B2||3" gives 5
    // of A1 and 3 of B2. The element at index 1 is not read.
    for (const QString& fila : QString(DatosArticulo).replace(QStringLiteral("·"), kCRLFCompras).split(kCRLFCompras)) {
        if (fila.trimmed().isEmpty())
            continue;
        TPeticionPedidoCompras p;
        // The first row goes with 0 and creates the order; the following ones carry the number it
        // got, so they are added to the same order.
        p.NumeroPedido = numero;
        p.CodigoProveedor = QString::number(CodigoProveedor);
        // Being always given, the series is not asked for.
        p.CodigoSerie = CodigoSerie;
        p.NuestroPedido = NuestroPedido;
        p.CodigoArticulo = ExtraerElemento(0, fila, QStringLiteral("|"));
        double cantidad = 0;
        // A quantity that is not a number becomes 0 and the row goes on, unlike in the text
        // request, which is refused.
        if (!rutinas::LeerNumero(ExtraerElemento(2, fila, QStringLiteral("|")), cantidad))
            cantidad = 0;
        // The quantity is converted to the purchase unit only for an article with an alternative
        // unit for purchases; otherwise it is taken as written.
        p.Cantidad = almacen->TieneUnidadAlternativa(p.CodigoArticulo, QStringLiteral("Compra"))
                         ? almacen->ConvertirCantidad(cantidad, p.CodigoArticulo, QStringLiteral("MedidaACompra"))
                         : cantidad;
        const TResultadoPedidoCompras r = GeneraPedidoCompras(p, Opciones);
        // The reason is what marks a failed row, and it ends the loop: the rows already written
        // are given up with it.
        if (!r.Error.isEmpty()) {
            t.Fallar();
            return 0;
        }
        numero = r.NumeroPedido;
    }
    return t.Confirmar() ? numero : 0;
}
