// The due dates of a supplier invoice: its net amount split over the instalments of its payment
// terms, each due date placed by the terms' days, moved to the supplier's (or the company's)
// payment days, out of the parameters' closed period and back within the late-payment limit,
// and written as payables (PAGO) or, for a negative invoice, receivables (COBRO) in the
// database of the invoice's accounting company, resolved for each call.
#include "purchasing/orders/TMDCompras.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <QSet>

#include <memory>

namespace
{
constexpr int kOrdenCobros = 100; // receivables of a supplier invoice are numbered from here
// More steps than any real date needs; the loop ends there whatever the payment days.
constexpr int kPasosMorosidad = 1000;

QDate DiaDelMesCompra(const QDate& Fecha, int Dia)
{
    // The clamp makes a valid date of any day: 31 in April gives the 30th, and 0 gives the 1st.
    return QDate(Fecha.year(), Fecha.month(), std::clamp(Dia, 1, Fecha.daysInMonth()));
}

// Whether the date lies on payment day `Dia` (a day past the month's end is its last day).
bool EnDiaPago(const QDate& Fecha, int Dia) { return Dia >= 1 && Fecha == DiaDelMesCompra(Fecha, Dia); }

QDateTime DiaCompra(const QDate& Fecha) { return QDateTime(Fecha, QTime(0, 0)); }

QDate FechaOVacia(const QVariant& Valor)
{
    // The program's empty date becomes an invalid QDate, so that later code can use isValid() to
    // see whether a date was given.
    const QDateTime f = SqlDateTimeArgument(Valor);
    return !f.isValid() || EsFechaVacia(f) ? QDate() : f.date();
}

// What one calculation reads of the invoice, its terms and its supplier.
struct TFacturaCompra
{
    // Filled by CalcularVencimientosFactura from three tables and then only read while the
    // instalments are written.
    int Ejercicio = 0, NumeroDocumento = 0;
    QDate Fecha;
    // Kept as the variants that were read, because they are written to the instalments unchanged.
    QVariant CodigoFPago, CodigoMoneda, Cambio, CodigoProveedor;
    TImporte Total, Anticipo, RetencionIRPF;
    QVariantList Banco; // CodigoEntidad ... CodigoIBAN
    QString SituacionPago, Domiciliacion, CuentaContable;
    QVariant CodigoBancoPago;
};

// The same list serves to read the invoice and to insert the instalments. Its order is the order
// of TFacturaCompra::Banco, and its six names match the six blanks written when there is no direct
// debit.
const char* const kBancoFactura = "CodigoEntidad, CodigoSucursal, DigitosControl, NumeroCuenta, CodigoSWIFT, CodigoIBAN";
} // namespace

// The sales side's reading of the bills parameter.
QString TMDCompras::GestionEfectosNegativos(bool& Ok)
{
    // When no sales module is open, a temporary one on the same database answers, so the parameter
    // is interpreted in one place.
    if (TMDFacturacion* ventas = MDFacturacion())
        return ventas->GestionEfectosNegativos(Ok);
    TMDFacturacion propio(nullptr, m_db);
    return propio.GestionEfectosNegativos(Ok);
}

// Brings a due date back within Limite days of the invoice, landing on an earlier payment day
// where there is one. For an invoice of 10 January 2023, limit 60 and payment days 5 and 20, a due
// date of 20 March is 69 days away; it steps to 5 March, 54 days, and stays there. Without payment
// days it would be 11 March, the limit itself.
QDate TMDCompras::CalcularLeyMorosidad(const QDate& FechaVto, const QDate& FechaFactura, int Limite,
                                       const TMDFacturacion::TDiasPago& Dias)
{
    // A limit of 0 or less means that none applies, and the due date comes back untouched.
    if (Limite <= 0 || !FechaVto.isValid() || !FechaFactura.isValid())
        return FechaVto;
    const int d1 = std::max(Dias.Dia1, 0), d2 = std::max(Dias.Dia2, 0), d3 = std::max(Dias.Dia3, 0);
    const QDate limite = FechaFactura.addDays(Limite);
    // Short months can make two payment days the same date. With days 30 and 31, stepping back
    // from 28 February gives 28 February again, and without this record the loop would go on
    // repeating it.
    QSet<QDate> vistas;
    QDate v = FechaVto;
    for (int paso = 0; FechaFactura.daysTo(v) > Limite; ++paso) {
        // A date met again means the payment days go round in a circle: the limit ends it.
        if (paso == kPasosMorosidad || vistas.contains(v))
            return limite;
        vistas.insert(v);
        if (d1 == 0 && d2 == 0 && d3 == 0)
            return limite;
        // The latest payment day is tested first, and each step goes to the one before it; this
        // relies on the days being given in ascending order.
        if (EnDiaPago(v, d3)) {
            if (d2 == 0 && d1 == 0)
                return limite; // no earlier payment day to step back to
            v = DiaDelMesCompra(v, d2 != 0 ? d2 : d1);
        } else if (EnDiaPago(v, d2)) {
            if (d1 == 0)
                return limite;
            v = DiaDelMesCompra(v, d1);
        } else if (EnDiaPago(v, d1)) {
            // From the first payment day of a month the step goes to the last one set in the month
            // before: with days 5 and 20, 5 March becomes 20 February.
            v = DiaDelMesCompra(v.addMonths(-1), d3 != 0 ? d3 : d2 != 0 ? d2 : d1);
        } else {
            // A date on no payment day, for instance one moved out of the closed period, has no
            // earlier one to step to and takes the limit.
            return limite;
        }
    }
    return v;
}

// Places the instalments one after another, each counted from the final date of the previous one,
// so an adjustment to one carries over to those that follow. The list has one date per instalment,
// in order.
QList<QDate> TMDCompras::FechasVencimiento(const QDate& FechaFactura, const TCondicionesVencimiento& c)
{
    // One text field decides two things: "NO" turns the payment days off, and a number such as
    // "60" is the limit in days. Any other text keeps the payment days and sets no limit.
    const bool diasPago = c.AFavorLibrado != QLatin1String("NO");
    bool numero = false;
    const int limite = c.AFavorLibrado.trimmed().toInt(&numero);
    QList<QDate> fechas;
    QDate v = FechaFactura;
    for (int orden = 1; orden <= c.NumeroEfectos; ++orden) {
        v = TMDFacturacion::SiguienteVencimiento(v, orden == 1 ? c.DiasPrimero : c.DiasCadencia, c.DiasNaturales);
        if (diasPago)
            v = TMDFacturacion::CalcularDiasFijosPago(v, c.Dias, true);
        // The closed period works only when its three dates are given, and both its ends are
        // included. It is tested after the payment days, because those may move a date into it.
        if (c.DesdeFechaVto.isValid() && c.HastaFechaVto.isValid() && c.NuevaFechaVto.isValid() &&
            c.DesdeFechaVto <= v && v <= c.HastaFechaVto)
            v = c.NuevaFechaVto;
        // The limit comes last so that nothing afterwards can push the date beyond it. It counts
        // from the invoice date and not from the previous instalment, so later instalments may end
        // on the same day.
        v = CalcularLeyMorosidad(v, FechaFactura, numero ? limite : 0, c.Dias);
        fechas << v;
    }
    return fechas;
}

namespace
{
// The rows of one invoice's instalments, written to the accounting company's tables.
class TGrabacionVencimientosCompra
{
public:
    // The connection and the invoice are held by reference, so both must outlive this object; the
    // prefix is copied.
    TGrabacionVencimientosCompra(TSqlConnection& Conexion, const TFacturaCompra& Factura, const QString& Prefijo,
                                 bool IvaCaja)
        : c(Conexion), f(Factura), prefijo(Prefijo), ivaCaja(IvaCaja)
    {
    }

    bool Pago(int Orden, const QDate& Vencimiento, const TImporte& Importe)
    {
        const bool domiciliar =
            f.Domiciliacion == QLatin1String("SI") || f.Domiciliacion == QLatin1String("I");
        // The values must keep the order of the column list below, with the bank data last. The
        // VAT settlement date is the due date for a supplier on cash VAT, and the program's empty
        // date for others.
        QVariantList valores = {f.Ejercicio, f.NumeroDocumento, Orden, DiaCompra(Vencimiento),
                                ivaCaja ? QVariant(DiaCompra(Vencimiento)) : QVariant(FechaVacia()),
                                f.CuentaContable, f.SituacionPago, DiaCompra(f.Fecha), Importe.AVariant(),
                                f.CodigoFPago, f.CodigoBancoPago, f.CodigoMoneda, f.Cambio};
        valores += domiciliar ? f.Banco : QVariantList{"", "", "", "", "", ""};
        return Insertar(QStringLiteral("PAGO"), Orden,
                        QStringLiteral("Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, FechaLiquidacionIVA, "
                                       "CodigoCuenta, Situacion, FechaFactura, Importe, CodigoFPago, CodigoBanco, "
                                       "CodigoMoneda, Cambio, ") +
                            QLatin1String(kBancoFactura),
                        valores);
    }

    bool Cobro(int Orden, const QDate& Vencimiento, const TImporte& Importe)
    {
        // The shift keeps receivables apart from payables in the numbering: instalment 1 is stored
        // as 101.
        const int orden = Orden + kOrdenCobros;
        // The sign is turned because receivables come from a negative invoice: an instalment of
        // -50 is stored as 50. The state is fixed here, whereas a payable takes it from the
        // payment terms.
        QVariantList valores = {f.Ejercicio, f.NumeroDocumento, orden, DiaCompra(Vencimiento), f.CuentaContable,
                                QStringLiteral("Pendiente Aceptar"), DiaCompra(f.Fecha), (-Importe).AVariant(),
                                f.CodigoFPago, f.CodigoBancoPago, f.CodigoMoneda, f.Cambio};
        valores += f.Domiciliacion == QLatin1String("SI") ? f.Banco : QVariantList{"", "", "", "", "", ""};
        return Insertar(QStringLiteral("COBRO"), orden,
                        QStringLiteral("Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, CodigoCuenta, "
                                       "Situacion, FechaFactura, Importe, CodigoFPago, CodigoBanco, CodigoMoneda, "
                                       "Cambio, ") +
                            QLatin1String(kBancoFactura),
                        valores);
    }

private:
    bool Insertar(const QString& Tabla, int Orden, const QString& Columnas, const QVariantList& Valores)
    {
        // Year, document and order are passed again beside the values, so they must be the same
        // ones the row carries.
        return TMDFacturacion::InsertarEfecto(c, prefijo, Tabla, Columnas, Valores, f.Ejercicio, f.NumeroDocumento,
                                              Orden);
    }

    TSqlConnection& c;
    const TFacturaCompra& f;
    QString prefijo;
    bool ivaCaja;
};
} // namespace

// Reads everything it needs before writing anything, so a failed read leaves no instalments
// behind. Each failed read shows its message and returns false; true means that the instalments
// were committed or that the terms ask for none.
bool TMDCompras::CalcularVencimientosFactura(int Ejercicio, int NumeroDocumento, int EmpresaContable)
{
    TSqlConnection& con = Conexion();
    const TSqlResult fac = con.Execute(
        QStringLiteral("SELECT Fecha, CodigoFPago, CodigoProveedor, TotalFactura, ImporteAnticipo, "
                       "ImporteRetencionIRPF, CodigoMoneda, Cambio, ") +
            QLatin1String(kBancoFactura) +
            QStringLiteral(" FROM FACTURAC WHERE Ejercicio = ? AND NumeroDocumento = ? AND EmpresaContable = ?"),
        {Ejercicio, NumeroDocumento, EmpresaContable});
    if (!fac.ok || fac.rows.isEmpty()) {
        MensajeAviso(fac.ok ? QStringLiteral("¡ No es posible calcular los vencimientos porque no existe la factura !")
                            : QStringLiteral("¡ No es posible leer la factura !\n") + fac.error);
        return false;
    }
    TFacturaCompra f;
    const QVector<QVariant>& h = fac.rows[0];
    f.Ejercicio = Ejercicio;
    f.NumeroDocumento = NumeroDocumento;
    f.Fecha = FechaOVacia(h[0]);
    f.CodigoFPago = h[1];
    f.CodigoProveedor = h[2];
    f.Total = TImporte::DeVariant(h[3]);
    f.Anticipo = TImporte::DeVariant(h[4]);
    f.RetencionIRPF = TImporte::DeVariant(h[5]);
    f.CodigoMoneda = h[6];
    f.Cambio = h[7];
    // Columns 8 to 13 are the six bank columns, in the order of kBancoFactura. Adding a column
    // before them in the query moves these indexes.
    for (int i = 8; i < 14; ++i)
        f.Banco << (h[i].isNull() ? QVariant(QString()) : h[i]);

    const TSqlResult fp = con.Execute(QStringLiteral("SELECT NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, "
                                                     "AFavorLibrado, DomiciliacionFactura, SituacionEfectoPago "
                                                     "FROM FPAGO WHERE Codigo = ?"),
                                      {f.CodigoFPago});
    if (!fp.ok || fp.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ No es posible calcular los vencimientos porque no existe la forma de pago !"));
        return false;
    }
    TCondicionesVencimiento cond;
    const QVector<QVariant>& t = fp.rows[0];
    cond.NumeroEfectos = t[0].toInt();
    cond.DiasPrimero = t[1].toInt();
    cond.DiasCadencia = t[2].toInt();
    cond.DiasNaturales = EsSI(TextoValorRecortado(t[3]));
    cond.AFavorLibrado = TextoValorRecortado(t[4]);
    f.Domiciliacion = TextoValorRecortado(t[5]);
    f.SituacionPago = TextoValorRecortado(t[6]);

    const TSqlResult pr = con.Execute(QStringLiteral("SELECT DiaPago1, DiaPago2, DiaPago3, CuentaContable, Codigo, "
                                                     "CodigoBancoPago, HaceIvaCaja FROM PROVEEDR WHERE Codigo = ?"),
                                      {f.CodigoProveedor});
    if (!pr.ok || pr.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ No es posible calcular los vencimientos porque no existe el proveedor !"));
        return false;
    }
    const QVector<QVariant>& p = pr.rows[0];
    cond.Dias = {p[0].toInt(), p[1].toInt(), p[2].toInt()};
    f.CuentaContable = TextoValorRecortado(p[3]);
    // A supplier without an accounting account is posted under its own code.
    if (f.CuentaContable.isEmpty())
        f.CuentaContable = TextoValorRecortado(p[4]);
    f.CodigoBancoPago = p[5].isNull() ? QVariant(0) : p[5];
    const bool ivaCaja = EsSI(TextoValorRecortado(p[6]));

    // The company's payment days stand in for a supplier without any; the closed period is the
    // company's too. Both read now, so that a change made elsewhere is seen.
    const TSqlResult par = con.Execute(QStringLiteral("SELECT DiaPago1, DiaPago2, DiaPago3, DesdeFechaVto, "
                                                      "HastaFechaVto, NuevaFechaVto FROM PARACCOM WHERE IdRegistro = 1"));
    if (!par.ok) {
        MensajeAviso(QStringLiteral("¡ No es posible leer los parámetros de compras !\n") + par.error);
        return false;
    }
    // A missing parameter row is accepted: the supplier's days stand as they are and no closed
    // period applies.
    if (!par.rows.isEmpty()) {
        const QVector<QVariant>& q = par.rows[0];
        // The company's days replace the supplier's as a whole, never one by one: a supplier with
        // 10, 0, 0 keeps the 10th alone.
        if (cond.Dias.Dia1 == 0 && cond.Dias.Dia2 == 0 && cond.Dias.Dia3 == 0)
            cond.Dias = {q[0].toInt(), q[1].toInt(), q[2].toInt()};
        cond.DesdeFechaVto = FechaOVacia(q[3]);
        cond.HastaFechaVto = FechaOVacia(q[4]);
        cond.NuevaFechaVto = FechaOVacia(q[5]);
    }
    // Terms without instalments are no error. Leaving here also keeps a count of 0 out of the
    // split below.
    if (cond.NumeroEfectos <= 0)
        return true;

    bool leido = true;
    bool cobros = false;
    if (f.Total < TImporte()) {
        // A negative invoice becomes receivables unless the parameter says "SI", in which case it
        // is written as payables with negative amounts. The choice follows the invoice total, not
        // the net amount.
        cobros = GestionEfectosNegativos(leido) != QLatin1String("SI");
        if (!leido) {
            MensajeAviso(QStringLiteral("¡No se ha podido leer la gestión de efectos negativos!"));
            return false;
        }
    }

    // What is left to pay: a total of 1000 with an advance of 100 and 50 withheld leaves 850 to be
    // split.
    const TImporte neto = f.Total - f.Anticipo - f.RetencionIRPF;
    // The instalments are cut to the decimals of the invoice's currency; the base currency's serve
    // when the data module is absent.
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(f.CodigoMoneda.toInt())
                                      : TModuloDatos::DecimalesMonedaBase;
    const QList<TImporte> importes = neto.Repartir(cond.NumeroEfectos, decimales);
    const QList<QDate> fechas = FechasVencimiento(f.Fecha, cond);

    // Resolved for this call: the next invoice of another company finds its own tables.
    TGrabacionVencimientosCompra grabar(con, f, TMDFacturacion::PrefijoEmpresaContable(EmpresaContable), ivaCaja);
    // All the instalments are written or none, so the invoice is never left with part of its
    // amount due.
    TTransaccion transaccion(m_db);
    for (int orden = 1; orden <= cond.NumeroEfectos; ++orden) {
        // Amounts and dates are lists counted from 0 while instalments are numbered from 1, hence
        // the subtraction.
        const bool ok = cobros ? grabar.Cobro(orden, fechas[orden - 1], importes[orden - 1])
                               : grabar.Pago(orden, fechas[orden - 1], importes[orden - 1]);
        if (!ok)
            return transaccion.Fallar();
    }
    return transaccion.Confirmar();
}
