// The point-of-sale module's printouts on the receipt printer and the cash it took against the
// bills of an invoice.
#include "pos/ImpresionTicket.h"
#include "pos/ServicioCobrosTPV.h"
#include "pos/TMDPuntoVenta.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/TMDFacturacion.h"

namespace
{

// A date column as the engines hand it over.
QDateTime Fecha(const QVariant& Valor)
{
    return Valor.isNull() ? QDateTime() : SqlDateTimeArgument(Valor);
}

// The layout lines of a printout, in their order; false when the table cannot be read.
bool LeerDiseno(TSqlConnection& Conexion, const QString& Tipo, QList<TLineaDisenoTicket>& Diseno)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT Formato, Color, Texto, Anchura FROM CFGTICKE WHERE Tipo = ? ORDER BY Linea"), {Tipo});
    if (!r.ok)
        return false;
    for (const auto& f : r.rows)
        Diseno << TLineaDisenoTicket {TextoValorRecortado(f[0]), TextoValorRecortado(f[1]), TextoValor(f[2]),
                                      TextoValorRecortado(f[3])};
    return true;
}

bool TieneFormato(const QList<TLineaDisenoTicket>& Diseno, const QString& Formato)
{
    return std::any_of(Diseno.begin(), Diseno.end(), [&](const TLineaDisenoTicket& l) { return l.Formato == Formato; });
}

} // namespace

TAjustesImpresoraTicket TMDPuntoVenta::AjustesImpresora() const
{
    TAjustesImpresoraTicket a;
    a.Inicializacion = ChrInicializacionImpresoraTickets;
    a.ColorRojo = ChrColorRojoImpresoraTickets;
    a.ColorNegro = ChrColorNegroImpresoraTickets;
    a.AnchuraSimple = ChrAnchuraSimpleImpresoraTickets;
    a.AnchuraDoble = ChrAnchuraDobleImpresoraTickets;
    a.Cabecera = CabeceraTicket;
    a.Pie = TextoValor(Parametro(QStringLiteral("PieTicket")));
    return a;
}

double TMDPuntoVenta::AlCambio(double Importe, double Cambio) const
{
    return Cambio != 0 && ModuloDatos ? ModuloDatos->ValorAlCambio(Importe, Cambio) : Importe;
}

void TMDPuntoVenta::ListarTicket(int Numero, const QString& OtrosDatos)
{
    if (!RefrescarParametros() || TieneImpresoraTPV != QLatin1String("SI"))
        return;
    TSqlConnection& c = Conexion();
    const TSqlResult cabecera =
        c.Execute(QStringLiteral("SELECT NumeroAlbaran, Fecha, Hora, Nombre, CIF, CodigoAgente, CodigoFPago, "
                                 "ImporteAnticipo FROM ALBARAN WHERE NumeroAlbaran = ?"),
                  {Numero});
    const TSqlResult lineas =
        c.Execute(QStringLiteral("SELECT Descripcion, Cantidad, Precio, Importe, Dto1, PorcentajeIVA FROM LALBARAN "
                                 "WHERE NumeroAlbaran = ? ORDER BY NumeroAlbaran, Linea"),
                  {Numero});
    QList<TLineaDisenoTicket> diseno;
    if (!cabecera.ok || cabecera.rows.isEmpty() || !lineas.ok || !LeerDiseno(c, QStringLiteral("Venta"), diseno))
        return;
    TDatosTicket t;
    const auto& f = cabecera.rows[0];
    t.NumeroAlbaran = f[0].toInt();
    t.Fecha = Fecha(f[1]);
    t.Hora = Fecha(f[2]);
    t.Nombre = TextoValor(f[3]);
    t.CIF = TextoValor(f[4]);
    t.ImporteAnticipo = f[7].toDouble();
    t.OtrosDatos = OtrosDatos;
    for (const auto& l : lineas.rows)
        t.Lineas << TLineaTicket {TextoValor(l[0]), l[1], l[2].toDouble(), l[3].toDouble(), l[4].toDouble(),
                                  l[5].toDouble()};
    TMDFacturacion* facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (facturacion)
        facturacion->CalculaTotalesAlbaran(Numero, QStringLiteral("Todo"), t.Totales, false);
    // A ticket without agent prints the label alone (the agent is a bound value, never text
    // spliced into the statement).
    if (TieneFormato(diseno, QStringLiteral("Atendido por")) && !f[5].isNull()) {
        const TSqlResult agente = c.Execute(QStringLiteral("SELECT Nombre FROM AGENTE WHERE Codigo = ?"), {f[5]});
        if (agente.ok && !agente.rows.isEmpty())
            t.NombreAgente = TextoValor(agente.rows[0][0]);
    }
    if (TieneFormato(diseno, QStringLiteral("Aplazado")))
        t.PagoContado = EsFormaPagoContado(f[6].toInt());
    if (!AbrirImpresora())
        return;
    SerialImpresora.WriteString(ImpresionTicket::BytesTicket(diseno, t, AjustesImpresora()));
}

void TMDPuntoVenta::ListarCobroOPago(int Numero)
{
    if (!RefrescarParametros() || TieneImpresoraTPV != QLatin1String("SI"))
        return;
    TSqlConnection& c = Conexion();
    const TSqlResult r = c.Execute(QStringLiteral("SELECT Contador, Tipo, Fecha, Hora, Descripcion, Importe, "
                                                  "NumeroEfecto, NumeroOrden, CodigoClienteProveedor FROM EFECTIVO "
                                                  "WHERE Contador = ?"),
                                   {Numero});
    if (!r.ok || r.rows.isEmpty())
        return;
    const auto& f = r.rows[0];
    TDatosMovimientoCaja m;
    m.Contador = f[0].toInt();
    m.Tipo = TextoValorRecortado(f[1]);
    m.Fecha = Fecha(f[2]);
    m.Hora = Fecha(f[3]);
    m.Descripcion = TextoValor(f[4]);
    m.Importe = f[5].toDouble();
    m.NumeroEfecto = f[6];
    m.NumeroOrden = f[7];
    // The document's pending as the collections window counts it: a supplier's invoice by its
    // supplier and number, a customer invoice's bills in its accounting company's books.
    const int tercero = f[8].toInt();
    m.Pendiente = [this, &m, tercero] {
        return TServicioCobrosTPV(m_db, this).PendienteDocumento(m.Tipo, tercero, m.NumeroEfecto.toInt());
    };
    QList<TLineaDisenoTicket> diseno;
    if (!LeerDiseno(c, m.Tipo, diseno) || !AbrirImpresora())
        return;
    SerialImpresora.WriteString(ImpresionTicket::BytesRecibo(diseno, m, AjustesImpresora()));
}

void TMDPuntoVenta::CalcularPendienteYContabilizado(const QString& NombreTabla, const QString& NumeroDocumento,
                                                    double& Pendiente, double& Contabilizado)
{
    Pendiente = 0;
    Contabilizado = 0;
    const QString tabla = NombreTabla.trimmed().toUpper();
    const bool cobro = tabla == QLatin1String("COBRO");
    if (!cobro && tabla != QLatin1String("PAGO"))
        return;
    const QString tipo = cobro ? QStringLiteral("Cobro") : QStringLiteral("Pago");
    TSqlConnection& c = Conexion();
    // The bills' and movements' document is a whole number: a text that is none finds nothing.
    bool entero = false;
    const int documento = NumeroDocumento.trimmed().toInt(&entero);
    const QVariant numero = entero ? documento : 0;
    // The invoice: its customer (supplier) and the exercise its bills belong to.
    const TSqlResult factura =
        cobro ? c.Execute(QStringLiteral("SELECT CodigoCliente, Fecha FROM FACTURA WHERE NumeroFactura = ?"), {numero})
              : c.Execute(QStringLiteral("SELECT CodigoProveedor, Fecha FROM FACTURAC WHERE NumeroFactura = ?"),
                          {NumeroDocumento.trimmed()});
    if (!factura.ok)
        return;
    const bool hayFactura = !factura.rows.isEmpty();
    // Another exercise's bills of the same number are another invoice's: the bills counted are
    // those of the invoice's own exercise; without the invoice, those of the first bill found.
    QVariant ejercicio;
    if (hayFactura && !factura.rows[0][1].isNull()) {
        const QDateTime fecha = Fecha(factura.rows[0][1]);
        TMDFacturacion* facturacion = Facturacion ? Facturacion : MDFacturacion();
        const int delSistema = facturacion ? facturacion->GetEjercicio(fecha) : 0;
        ejercicio = delSistema != 0 ? delSistema : fecha.date().year();
    } else {
        const TSqlResult primero = c.Execute(
            QStringLiteral("SELECT Ejercicio FROM %1 WHERE NumeroEfecto = ? ORDER BY Ejercicio, NumeroOrden").arg(tabla),
            {numero});
        if (!primero.ok)
            return;
        if (!primero.rows.isEmpty())
            ejercicio = primero.rows[0][0];
    }
    if (ejercicio.isValid()) {
        const TSqlResult efectos = c.Execute(
            QStringLiteral("SELECT Importe, Cambio FROM %1 WHERE Ejercicio = ? AND NumeroEfecto = ?").arg(tabla),
            {ejercicio, numero});
        if (!efectos.ok)
            return;
        for (const auto& e : efectos.rows)
            Pendiente += AlCambio(e[0].toDouble(), e[1].toDouble());
    }
    if (hayFactura) {
        const TSqlResult caja = c.Execute(QStringLiteral("SELECT Importe, Cambio FROM EFECTIVO WHERE "
                                                         "CodigoClienteProveedor = ? AND Tipo = ? AND NumeroEfecto = ?"),
                                          {factura.rows[0][0], tipo, numero});
        if (caja.ok)
            for (const auto& e : caja.rows)
                Contabilizado += AlCambio(e[0].toDouble(), e[1].toDouble());
    }
    Pendiente -= Contabilizado;
}
