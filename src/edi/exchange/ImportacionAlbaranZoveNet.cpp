// A received Zove Net "Albaran" as a goods receipt: the supplier by its tax identifier, the
// header's discounts, carrier, payment terms and receiving address, then its lines with their
// articles, prices, taxes and the purchase-order lines they fulfil. The file is read whole and
// the warehouses are asked first; then the receipt is stored through the receipts service (its
// number, each line's movement recorded with the line, the order lines' states from what the
// receipts cover, the journal entry once at the end) as one transaction.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/ImportacionZoveNet.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "stock/TMDAlmacen.h"

#include <QTime>

#include <cmath>

namespace
{
const QString kRaizInfoAlbaran = QStringLiteral("Albaran.InfoGeneral.");
const QString kRaizLineasAlbaran = QStringLiteral("Albaran.ListLineas");

// The price of a line: its unit price in euros, else its gross total over its quantity (an
// empty total counts as 0, an empty quantity as 1, a zero quantity gives 0).
double PrecioImportado(const QString& Unitario, const QString& Total,
                       const std::optional<double>& Cantidad, const QString& Donde)
{
    if (const auto precio = NumeroImportadoZoveNet(Unitario, QStringLiteral("Precio"), Donde))
        return *precio;
    const double total =
        NumeroImportadoZoveNet(Total, QStringLiteral("PrecioBrutoTotal"), Donde).value_or(0);
    const double precio = total / Cantidad.value_or(1);
    return std::isfinite(precio) ? precio : 0;
}
} // namespace

bool TIntercambioOdette::LeerLineaAlbaran(const TDocumentoZoveNetXML& d, int n, int Proveedor,
                                          int PedidoCabecera,
                                          TArticulosDelPartnerZoveNet& Articulos,
                                          TPedidosDelAlbaranZoveNet& Pedidos, TLineaEntrada& l)
{
    TSqlConnection& c = Conexion();
    const QString donde = QStringLiteral("la línea ") + QString::number(n);
    const auto valor = [&](const QString& Campo, const QString& Condicion = {}) {
        return d.LeerValorXML(kRaizLineasAlbaran, QStringLiteral("Texto"),
                              QStringLiteral("Linea.Articulo.") + Campo, Condicion, n);
    };
    const QString ids = QStringLiteral("ListArticulos.ArticuloID");
    l.CodigoArticulo =
        ArticuloImportadoZoveNet(c, valor(ids, QStringLiteral("tipo=CODIGO_COMPRADOR")),
                                 valor(ids, QStringLiteral("tipo=EAN")),
                                 valor(ids, QStringLiteral("tipo=CODIGO_VENDEDOR")), Articulos)
            .left(30);
    l.Descripcion = valor(QStringLiteral("Nombre.Texto")).left(40);
    const auto cantidad = NumeroImportadoZoveNet(valor(QStringLiteral("Cantidad")),
                                                 QStringLiteral("Cantidad"), donde);
    const double precio =
        cantidad ? PrecioImportado(valor(QStringLiteral("PrecioBruto.Importe"),
                                         QStringLiteral("codeMoneda=EUR")),
                                   valor(QStringLiteral("PrecioBrutoTotal")), cantidad, donde)
                 : 0;
    if (l.CodigoArticulo.isEmpty() && l.Descripcion.isEmpty() && !cantidad && precio == 0)
        return false;
    l.Linea = n;
    l.Cantidad = cantidad.value_or(0);
    l.Precio = TImporte::DeDouble(precio);

    // Discounts by their sequence; a line whose discount has none gives it as the first.
    const QString dto = QStringLiteral("ListDescuentosCargos.DescuentoCargo.Porcentaje");
    double dtos[3] = {0, 0, 0};
    bool conSecuencia = false;
    for (int i = 0; i < 3; ++i)
        if (const auto v = NumeroImportadoZoveNet(valor(dto, kCondicionDtoZoveNet[i]), kColumnaDtoZoveNet[i], donde)) {
            dtos[i] = *v;
            conSecuencia = true;
        }
    if (!conSecuencia)
        dtos[0] = NumeroImportadoZoveNet(valor(dto, QStringLiteral("tipo=TD")), kColumnaDtoZoveNet[0], donde)
                      .value_or(0);
    l.Dto1 = TImporte::DeDouble(dtos[0]);
    l.Dto2 = TImporte::DeDouble(dtos[1]);
    l.Dto3 = TImporte::DeDouble(dtos[2]);

    const QString impuestos = QStringLiteral("ListImpuestos.Impuesto.Porcentaje");
    const auto iva = NumeroImportadoZoveNet(valor(impuestos, QStringLiteral("tipo=VAT")),
                                            QStringLiteral("PorcentajeIVA"), donde);
    if (iva) {
        l.PorcentajeIVA = *iva;
        l.PorcentajeRgo = NumeroImportadoZoveNet(valor(impuestos, QStringLiteral("tipo=RE")),
                                                 QStringLiteral("PorcentajeRgo"), donde)
                              .value_or(0);
    } else {
        l.PorcentajeIVA = Almacen().PorcentajeIVACompra(Proveedor, l.CodigoArticulo, QString());
        l.PorcentajeRgo = Almacen().PorcentajeRgoCompra(Proveedor, l.CodigoArticulo, QString());
    }

    // The purchase-order line it fulfils: of the order the header names, else of the one its
    // own link names after the seller's order number ("seller's;ours").
    int pedido = PedidoCabecera;
    if (pedido == 0) {
        const QString vinculo =
            valor(QStringLiteral("ListDocumentosVinculados.DocumentoVinculado.Identicador"),
                  QStringLiteral("tipo=PEDIDO"));
        const int separador = vinculo.indexOf(QLatin1Char(';'));
        pedido = separador < 0 ? 0 : Pedidos.Pedido(vinculo.mid(separador + 1));
    }
    Pedidos.Vincular(pedido, l);
    return true;
}

int TIntercambioOdette::ImportarAlbaranZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro,
                                               QString& Mensajes, const QStringList* Almacenes)
{
    TCabeceraEntrada e;
    QList<TLineaEntrada> lineas;
    if (!LeerAlbaranZoveNet(FicheroZoveNetXML, NumeroRegistro, e, lineas, Mensajes))
        return 0;
    return GrabarAlbaranRecibido(e, lineas, Almacenes, Mensajes);
}

int TIntercambioOdette::GrabarAlbaranRecibido(TCabeceraEntrada& e, QList<TLineaEntrada>& Lineas,
                                              const QStringList* Almacenes, QString& Mensajes)
{
    try {
        ElegirAlmacenesEntrada(Lineas, Almacenes);
        return GrabarEntradaImportada(e, Lineas);
    } catch (const std::exception& x) {
        Mensajes += QString::fromStdString(x.what()) + kFinLineaZoveNet;
        return 0;
    }
}

std::optional<QStringList> TIntercambioOdette::AlmacenesAlbaranRecibido(const QString& FicheroZoveNetXML, bool UBL,
                                                                        QString& Mensajes)
{
    if (!ControlAlmacenesEntrada())
        return QStringList();
    TCabeceraEntrada e;
    QList<TLineaEntrada> lineas;
    if (!(UBL ? LeerAlbaranUBLZoveNet(FicheroZoveNetXML, 0, e, lineas, Mensajes)
              : LeerAlbaranZoveNet(FicheroZoveNetXML, 0, e, lineas, Mensajes)))
        return std::nullopt;
    try {
        ElegirAlmacenesEntrada(lineas, nullptr);
    } catch (const std::exception& x) {
        Mensajes += QString::fromStdString(x.what()) + kFinLineaZoveNet;
        return std::nullopt;
    }
    QStringList almacenes;
    for (const TLineaEntrada& l : lineas)
        almacenes << l.CodigoAlmacenEntrada;
    return almacenes;
}

bool TIntercambioOdette::LeerAlbaranZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro,
                                           TCabeceraEntrada& e, QList<TLineaEntrada>& lineas, QString& Mensajes)
{
    TDocumentoZoveNetXML d;
    QString cif;
    if (!AbrirDocumentoRecibidoZoveNet(d, FicheroZoveNetXML, kRaizInfoAlbaran, cif, Mensajes))
        return false;
    const auto cabecera = [&](const QString& Ruta, const QString& Campo = {},
                              const QString& Condicion = {}) {
        return d.LeerValorXML(kRaizInfoAlbaran + Ruta, QStringLiteral("Texto"), Campo, Condicion);
    };
    TSqlConnection& c = Conexion();
    try {
        CabeceraEntradaDelProveedorZoveNet(c, cif, NumeroRegistro, e);
        e.Fecha = LeerFechaZoveNet(cabecera(QStringLiteral("Fecha")).remove(QLatin1Char('-')));
        e.Hora = QDateTime(QDate(1899, 12, 30), QTime::currentTime());
        e.NumeroAlbaran = cabecera(QStringLiteral("NumeroAlbaran")).left(20);
        const QVariantMap porcentajes =
            PorcentajesCabeceraZoveNet(d, QStringLiteral("Albaran.InfoGeneral"));
        e.DtoComercial = porcentajes.value(QStringLiteral("DtoComercial")).toDouble();
        e.DtoPPago = porcentajes.value(QStringLiteral("DtoPPago")).toDouble();
        e.RgoFinanciacion = porcentajes.value(QStringLiteral("RgoFinanciacion")).toDouble();
        e.CodigoTransporte = TransportePorNombreZoveNet(
            c, cabecera(QStringLiteral("Movimiento.Transporte.Agencia.Direccion.NombreEntidad")));
        e.CodigoFPago = FormaPagoPorDescripcionZoveNet(c, cabecera(QStringLiteral("Pago.Forma")),
                                                       e.CodigoFPago);
        const QString recepcion =
            cabecera(QStringLiteral("Movimiento.PuntoEntrega.Direccion.NombreEntidad"));
        if (!recepcion.isEmpty())
            e.CodigoDireccionRecepcion = PrimerValorZoveNet(
                c,
                QStringLiteral(
                    "SELECT Codigo FROM DIRRECEP WHERE Nombre = ? ORDER BY Codigo LIMIT 1"),
                {recepcion});

        QString referencia = cabecera(QStringLiteral("NumerosPedidos.NumeroTramitador"));
        if (referencia.isEmpty())
            referencia = cabecera(QStringLiteral("ListDocumentosVinculados"),
                                  QStringLiteral("DocumentoVinculado.Identicador"),
                                  QStringLiteral("tipo=PEDIDO"));
        const int pedido = PedidoComprasExistenteZoveNet(c, referencia);
        TArticulosDelPartnerZoveNet articulos(c, "PROVARTI", "CodigoProveedor", e.CodigoProveedor);
        TPedidosDelAlbaranZoveNet pedidos(c);
        for (int n = 1;; ++n) {
            TLineaEntrada l;
            if (!LeerLineaAlbaran(d, n, e.CodigoProveedor, pedido, articulos, pedidos, l))
                break;
            lineas << l;
        }
        ImportesLineasZoveNet(lineas, e.CodigoMoneda);
        return true;
    } catch (const std::exception& x) {
        Mensajes += QString::fromStdString(x.what()) + kFinLineaZoveNet;
        return false;
    }
}

bool TIntercambioOdette::ControlAlmacenesEntrada()
{
    return PrimerValorZoveNet(Conexion(),
                              QStringLiteral("SELECT ControlAlmacenes FROM PARAALMA ORDER BY IdRegistro LIMIT 1"), {})
               .trimmed() == QLatin1String("SI");
}

void TIntercambioOdette::ElegirAlmacenesEntrada(QList<TLineaEntrada>& Lineas, const QStringList* Elegidos)
{
    if (Elegidos) {
        // Chosen before the caller's transaction opened, line by line as they are read again.
        for (int i = 0; i < Lineas.size() && !Elegidos->isEmpty(); ++i)
            Lineas[i].CodigoAlmacenEntrada = Elegidos->value(i, Elegidos->last());
        return;
    }
    const auto& buscar = InteraccionDatos().BuscarRegistro;
    if (!buscar || !ControlAlmacenesEntrada())
        return;
    // Asked before anything is written: no question while the receipt's transaction holds locks.
    QString almacen;
    for (TLineaEntrada& l : Lineas) {
        const QVariantList elegido = buscar(QStringLiteral("NALMACEN"), QString()).toList();
        if (!elegido.isEmpty())
            almacen = elegido.first().toString().left(8);
        l.CodigoAlmacenEntrada = almacen;
    }
    // A line still without one (its search and every one before it cancelled) goes into the
    // default entry warehouse when its movement is stored. With no default, the stock module
    // would ask for the warehouse inside the receipt's transaction: the import stops here.
    for (int i = 0; i < Lineas.size(); ++i)
        if (const QString falta = Almacen().FaltaAlmacenEntrada(i + 1, Lineas[i].CodigoArticulo,
                                                                 Lineas[i].CodigoAlmacenEntrada);
            !falta.isEmpty())
            FallarImportacionZoveNet(falta);
}

// The note's lines stored as a list (their movements, lines and movement records written
// together) when none needs production or a consignment transfer. Under a savepoint: a list the
// database refuses is undone alone, and the lines are then stored one by one so that the message
// names the line that fails.
bool TIntercambioOdette::GrabarLineasJuntas(TServicioRecepciones& Servicio, int CodigoProveedor,
                                            QList<TLineaEntrada>& Lineas)
{
    QString error;
    bool juntas = false;
    if (!Servicio.PuedenGrabarseJuntas(CodigoProveedor, Lineas, juntas, error) || !juntas)
        return false;
    TPuntoGuardado punto(m_odette->Database());
    if (!Servicio.GrabarLineasNuevas(Lineas, {}, error))
        return punto.Fallar();
    return punto.Confirmar();
}

int TIntercambioOdette::GrabarEntradaImportada(TCabeceraEntrada& Cabecera,
                                               QList<TLineaEntrada>& Lineas)
{
    TServicioRecepciones servicio(m_odette->Database(), &Compras(), &Almacen());
    TTransaccion t(m_odette->Database());
    QString error;
    // The number given replaces a receipt just deleted: that one or none.
    TCabeceraEntrada existente;
    if (Cabecera.NumeroRegistro != 0 && servicio.LeerCabecera(Cabecera.NumeroRegistro, existente))
        FallarImportacionZoveNet(QStringLiteral("Ya existe el registro de entrada ") +
                                 QString::number(Cabecera.NumeroRegistro));
    if (!servicio.GrabarCabecera(Cabecera, error))
        FallarImportacionZoveNet(error);
    for (TLineaEntrada& l : Lineas)
        l.NumeroRegistro = Cabecera.NumeroRegistro;
    if (GrabarLineasJuntas(servicio, Cabecera.CodigoProveedor, Lineas)) {
        // The order lines stored together take their states together, each order's once.
        QList<QPair<int, int>> lineasPedido;
        for (const TLineaEntrada& l : Lineas)
            if (l.NumeroPedido != 0)
                lineasPedido << qMakePair(l.NumeroPedido, l.LineaPedido);
        if (!Compras().ActualizarSituacionPedidos(lineasPedido))
            FallarImportacionZoveNet(QStringLiteral("¡ El estado del pedido no ha sido actualizado !"));
    } else {
        // Each line with its order line's state before the next: what an operation still awaits
        // counts the order lines still pending.
        for (TLineaEntrada& l : Lineas)
            if (!servicio.GrabarLinea(l, error, QStringLiteral("Nueva;SinAsiento")))
                FallarImportacionZoveNet(
                    QStringLiteral("No ha sido posible insertar el Registro/Línea %1 / %2: %3")
                        .arg(Cabecera.NumeroRegistro)
                        .arg(l.Linea)
                        .arg(error));
    }
    if (!servicio.ModificarAsiento(Cabecera.NumeroRegistro, error) || !t.Confirmar())
        FallarImportacionZoveNet(
            error.isEmpty() ? QStringLiteral("No ha sido posible grabar el registro de entrada")
                            : error);
    return Cabecera.NumeroRegistro;
}
