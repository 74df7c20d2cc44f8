/*
 * Turns chosen goods receipt lines into supplier invoices, writing each to the accounting
 * company's received-invoice book and to FACTURAC, then marking its lines, working out its dues
 * and adding Intrastat items. The choice is held in Temporal, which a caller fills or
 * FacturacionAutomatica builds for one receipt, and ActualizarFacturas groups it by supplier and
 * invoice number. Each group is read and totalled by LeerFactura, then written by GrabarFactura,
 * inside one transaction. Company, dates, origin and numbering mode are members to be set before
 * the run, while the gFactura members are refilled for each invoice and belong to the last one
 * read.
 */
#include "purchasing/receipts/TfCCOMFAC3.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "purchasing/orders/TMDCompras.h"
#include "sales/engine/TMDFacturacion.h"

#include <QMap>
#include <QSet>

#include <cmath>
#include <stdexcept>

namespace
{
// Tries at a received-invoice or Intrastat item number before the run gives up: enough for
// numbers other workstations take meanwhile, bounded for a key that fails for another reason.
constexpr int kIntentosNumeroFactC = 10;

// Joins the parts of the text keys: supplier and invoice number for an invoice, receipt and line
// number for a line. The first part is a plain number in both, so the first separator ends it
// without doubt.
const QString kSeparadorFactC = QStringLiteral(";");

QString TextoFactC(const QVariant& v) { return TextoValorRecortado(v); }

// Placeholders for a bound list of `n` values.
QString MarcasFactC(int n)
{
    // A count of 3 gives "?, ?, ?". A count of 0 gives an empty text, which would make an IN ()
    // that SQL rejects, so callers need at least one value.
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// A receipt line that enters the invoice. MarcarLineas later uses its receipt and line numbers to
// find the row again.
struct TLineaFacturaC
{
    int NumeroRegistro = 0, Linea = 0;
    TImporte Importe, PorcentajeIVA, PorcentajeRgo, Cantidad;
    QString CodigoArticulo;
};
} // namespace

// One invoice as it is gathered and written.
struct TfCCOMFAC3::TFactura
{
    int CodigoProveedor = 0;
    QString NumeroFactura;
    // Both stay 0 while the invoice is only being totalled. GrabarFactura sets the year, and
    // InsertarRecibida sets the number once the book has accepted it.
    int Ejercicio = 0, NumeroDocumento = 0;
    QString OrigenImputacion, IvaCaja, CuentaContable;
    QVariantList Proveedor; // Nombre ... CodigoIBAN, in the FACTURAC order
    // Taken from the last receipt read. It stays null when no receipt was found, and
    // InsertarFacturaC then writes 0.
    QVariant CodigoFPago;
    // The latest date among the receipts that give a line to the invoice, or the invoice date when
    // there is none.
    QDateTime FechaOperacion;
    QMap<int, QDate> FechasEntrada;
    QList<TLineaFacturaC> Lineas;
    TTotalesFacturaC Totales;
    TImporte ImporteRetencionIRPF;
};

// Statements run on the connection of Compras while transactions are opened on Database. The two
// have to share one session, or the writes of an invoice would not stand or fall together. Compras
// is used without a null test.
TfCCOMFAC3::TfCCOMFAC3(TXOQDatabase* Database, TMDCompras* Compras) : m_db(Database), m_compras(Compras) {}

TSqlConnection& TfCCOMFAC3::Conexion() const { return m_compras->Conexion(); }

// Goes in front of the accounting tables' names, so EmpresaContable must be set before anything is
// written; a wrong company would send the invoice to another set of books.
QString TfCCOMFAC3::Prefijo() const { return TMDFacturacion::PrefijoEmpresaContable(EmpresaContable); }

int TfCCOMFAC3::Decimales(int CodigoMoneda) const
{
    return ModuloDatos ? ModuloDatos->DecimalesMoneda(CodigoMoneda) : TModuloDatos::DecimalesMonedaBase;
}

QString TfCCOMFAC3::PedirFechaFactura()
{
    // A wrong date is warned once ("Repita por favor") and asked again, proposing today's date
    // as the first time (so a run answered by its defaults always ends); an empty answer gives up.
    for (;;) {
        // Set anew on each round, so a rejected text is never proposed again.
        QString fecha = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
        MensajePeticion(QStringLiteral("Introduzca la Fecha de Factura del Proveedor:"), fecha);
        if (fecha.trimmed().isEmpty()) {
            MensajeAviso(QStringLiteral("Fecha de Factura Incorrecta"));
            return {};
        }
        if (EsFechaValida(fecha, QStringLiteral("Fecha Factura")))
            return fecha;
    }
}

// Invoices all the lines of one receipt that have no invoice yet. Returns the supplier's invoice
// number, or an empty text if the receipt cannot be read, the user gives up or the writing fails.
// It overwrites Temporal and the run's settings, so whatever a caller had prepared in them is
// lost.
QString TfCCOMFAC3::FacturacionAutomatica(int NumeroRegistro)
{
    const TSqlResult e = Conexion().Execute(
        QStringLiteral("SELECT E.CodigoProveedor, P.PorcentajeRetencionIRPF, P.Origen FROM ENTRADA E "
                       "LEFT JOIN PROVEEDR P ON P.Codigo = E.CodigoProveedor WHERE E.NumeroRegistro = ?"),
        {NumeroRegistro});
    if (!e.ok || e.rows.isEmpty())
        return {};
    QString numero;
    MensajePeticion(QStringLiteral("Introduzca el Número de Factura del Proveedor:"), numero);
    numero = numero.trimmed();
    if (numero.isEmpty()) {
        MensajeAviso(QStringLiteral("Número de Factura Incorrecto"));
        return {};
    }
    const QString fecha = PedirFechaFactura();
    if (fecha.isEmpty())
        return {};
    const int proveedor = e.rows[0][0].toInt();
    PorcentajeRetencionIRPF = NumeroValor(e.rows[0][1]);
    // Read after the questions have been answered, so lines invoiced elsewhere while the user was
    // typing are already left out.
    const TSqlResult l = Conexion().Execute(QStringLiteral("SELECT Linea FROM LENTRADA WHERE NumeroRegistro = ? AND "
                                                           "COALESCE(NumeroFactura, '') = '' ORDER BY Linea"),
                                            {NumeroRegistro});
    if (!l.ok) {
        MensajeAviso(l.error);
        return {};
    }
    Temporal.clear();
    Temporal << TFilaTemporal{QStringLiteral("*"), numero, QStringLiteral("*"), proveedor, 0, 0}
             << TFilaTemporal{QStringLiteral("*"), numero, QStringLiteral("*"), proveedor, NumeroRegistro, 0};
    for (const auto& f : l.rows)
        Temporal << TFilaTemporal{QStringLiteral("*"), numero, QStringLiteral("*"), proveedor, NumeroRegistro,
                                  f[0].toInt()};
    EmpresaContable = CodigoEmpresaActiva;
    FechaFactura = TextoAFechaHora(fecha);
    // The accounting link decides the year because it need not match the calendar year of the
    // date. The calendar year is enough for totals, but GrabarFactura refuses to write without the
    // link.
    ElEjercicio = m_compras->ContabilidadRecepciones ? m_compras->ContabilidadRecepciones->GetEjercicio(FechaFactura)
                                                     : FechaFactura.date().year();
    NumeroDocumentoContable = QStringLiteral("Auto");
    Origen = TextoFactC(e.rows[0][2]);
    // The origin is empty for a supplier that has none or is not found. It must have a value here,
    // since the cash-basis VAT and the Intrastat items both depend on it.
    if (Origen.isEmpty())
        Origen = QStringLiteral("Nacional");
    OrigenImputacion = QStringLiteral("Compra");
    Anticipo = false;
    return ActualizarFacturas() ? numero : QString();
}

// Writes the marked invoices one by one and stops at the first that fails. Those before it stay
// written, and their keys in FacturasGrabadas tell the caller how far the run got; false therefore
// does not mean that nothing was saved.
bool TfCCOMFAC3::ActualizarFacturas()
{
    FacturasGrabadas.clear();
    // The rows of each invoice, in the order they were held.
    QList<QString> orden;
    // The map sorts by key as text, which would put supplier 10 before supplier 9. The separate
    // list keeps the order in which the invoices first appeared.
    QMap<QString, QList<TFilaTemporal>> facturas;
    for (const TFilaTemporal& f : Temporal) {
        if (f.ControlDeshacer != QLatin1String("*"))
            continue;
        // Supplier 12 with invoice A-7 gives "12;A-7". The supplier has to be part of the key
        // because two suppliers can use the same invoice number.
        const QString clave = QString::number(f.CodigoProveedor) + kSeparadorFactC + f.NumeroFactura;
        if (!facturas.contains(clave))
            orden << clave;
        facturas[clave] << f;
    }
    for (const QString& clave : orden) {
        TFactura f;
        QString error;
        bool ok = false;
        try {
            // One transaction per invoice, covering the reading as well as the writing. It is
            // local to the try block, so an exception destroys it before the handler runs, and ok
            // is still false by then.
            TTransaccion t(m_db);
            ok = LeerFactura(facturas.value(clave), f, error) && GrabarFactura(f, error) ? t.Confirmar() : t.Fallar();
            if (!ok && error.isEmpty())
                error = QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (!ok) {
            MensajeAviso(QStringLiteral("¡ La factura ") + f.NumeroFactura +
                         QStringLiteral(" no ha podido ser grabada !\n") + error);
            return false;
        }
        // Noted only after the commit has succeeded, so the list never holds an invoice that was
        // undone.
        FacturasGrabadas << clave;
        MensajeInformacion(QStringLiteral("¡El número de documento de factura recibida asignado en contabilidad es: ") +
                           QString::number(f.NumeroDocumento) + QStringLiteral("!"));
    }
    return true;
}

// Works out the totals without writing, leaving them in Totales and in the gFactura members. All
// marked rows are taken as one invoice, with no grouping, and the last row gives the supplier and
// number; rows of several invoices would be added together. With no marked row it returns false
// and leaves Error as it was.
bool TfCCOMFAC3::CalcularTotalesFactura(QString& Error)
{
    TFactura f;
    QList<TFilaTemporal> filas;
    for (const TFilaTemporal& t : Temporal)
        if (t.ControlDeshacer == QLatin1String("*"))
            filas << t;
    return LeerFactura(filas, f, Error);
}

// Reads what the invoice is made of and works out its totals; writes nothing.
bool TfCCOMFAC3::LeerFactura(const QList<TFilaTemporal>& Filas, TFactura& f, QString& Error)
{
    if (Filas.isEmpty())
        return false;
    f.CodigoProveedor = Filas.last().CodigoProveedor;
    f.NumeroFactura = Filas.last().NumeroFactura;
    // Nothing of an earlier invoice of the run stands for this one.
    gFacturaCodigoMoneda = 0;
    // The neutral exchange rate, for an invoice in which no receipt is found to supply one.
    gFacturaCambio = 1;
    gFacturaDtoPPago = gFacturaRgoFinanciacion = gFacturaDtoComercial = gFacturaDtoEspecial =
        gFacturaPorcentajeIVAPortes = gFacturaPorcentajeRgoPortes = gFacturaImporteAnticipo = TImporte();
    TSqlConnection& c = Conexion();
    const TSqlResult p = c.Execute(
        QStringLiteral("SELECT S.CuentaContable, S.RgoFinancSBaseMasIVA, S.Nombre, S.RazonSocial, S.Direccion, "
                       "S.CodigoPostal, S.Poblacion, S.Provincia, S.Pais, S.CIF, S.CodigoEntidad, S.CodigoSucursal, "
                       "S.DigitosControl, S.NumeroCuenta, S.CodigoSWIFT, S.CodigoIBAN FROM PROVEEDR S WHERE S.Codigo = ?"),
        {f.CodigoProveedor});
    if (!p.ok || p.rows.isEmpty()) {
        Error = p.ok ? QStringLiteral("¡ No existe el proveedor %1 !").arg(f.CodigoProveedor) : p.error;
        return false;
    }
    f.CuentaContable = TextoFactC(p.rows[0][0]);
    // The first two columns are used on their own; the other 14 are copied in the order of the
    // SELECT. InsertarFacturaC appends them as a block, so this SELECT and its column list must
    // change together. Nulls become empty texts.
    for (int i = 2; i < p.rows[0].size(); ++i)
        f.Proveedor << (p.rows[0][i].isNull() ? QVariant(QString()) : p.rows[0][i]);

    QList<int> entradas;
    QSet<QString> lineas;
    for (const TFilaTemporal& t : Filas) {
        if (t.NumeroRegistro != 0 && t.Linea == 0 && !entradas.contains(t.NumeroRegistro))
            entradas << t.NumeroRegistro;
        if (t.Linea != 0)
            lineas << QString::number(t.NumeroRegistro) + kSeparadorFactC + QString::number(t.Linea);
    }
    TDocumentoTotalesFacturaC d;
    d.Origen = Origen;
    // An empty list would give an invalid IN (), so without receipts the invoice keeps the neutral
    // values set above.
    if (!entradas.isEmpty()) {
        QVariantList v;
        for (int n : entradas)
            v << n;
        const QString en = QStringLiteral(" IN (") + MarcasFactC(entradas.size()) + QStringLiteral(")");
        const TSqlResult e = c.Execute(
            QStringLiteral("SELECT NumeroRegistro, Fecha, CodigoFPago, CodigoMoneda, Cambio, DtoPPago, RgoFinanciacion, "
                           "DtoComercial, DtoEspecial, PorcentajeIVAPortes, PorcentajeRgoPortes, ImporteAnticipo, "
                           "ImporteEmbalaje, TipoPortes, ImportePortes FROM ENTRADA WHERE NumeroRegistro") + en,
            v);
        // Reads every line without an invoice of these receipts; the choice is applied further
        // down. Lines already invoiced are excluded here and so do not enter the totals, even if
        // they were chosen.
        const TSqlResult l = c.Execute(QStringLiteral("SELECT NumeroRegistro, Linea, Importe, PorcentajeIVA, "
                                                      "PorcentajeRgo, CodigoArticulo, Cantidad FROM LENTRADA WHERE "
                                                      "COALESCE(NumeroFactura, '') = '' AND NumeroRegistro") +
                                           en + QStringLiteral(" ORDER BY NumeroRegistro, Linea"),
                                       v);
        if (!e.ok || !l.ok) {
            Error = e.ok ? l.error : e.error;
            return false;
        }
        QMap<int, QVector<QVariant>> cabeceras;
        for (const auto& r : e.rows)
            cabeceras.insert(r[0].toInt(), r);
        // The receipts in the run's order: the last one's header values stand.
        for (int n : entradas) {
            if (!cabeceras.contains(n))
                continue; // a receipt gone meanwhile adds nothing
            const QVector<QVariant>& h = cabeceras[n];
            f.FechasEntrada.insert(n, SqlDateTimeArgument(h[1]).date());
            f.CodigoFPago = h[2];
            gFacturaCodigoMoneda = h[3].toInt();
            gFacturaCambio = h[4].toDouble();
            gFacturaDtoPPago = TImporte::DeVariant(h[5]);
            gFacturaRgoFinanciacion = TImporte::DeVariant(h[6]);
            gFacturaDtoComercial = TImporte::DeVariant(h[7]);
            gFacturaDtoEspecial = TImporte::DeVariant(h[8]);
            gFacturaPorcentajeIVAPortes = TImporte::DeVariant(h[9]);
            gFacturaPorcentajeRgoPortes = TImporte::DeVariant(h[10]);
            gFacturaImporteAnticipo = TImporte::DeVariant(h[11]);
            // Unlike the header values, which each receipt replaces, the charges build up: every
            // receipt adds its packing and carriage with its own VAT and surcharge rates. Column
            // 14 is the carriage amount and column 13 its type, hence the crossed order.
            d.Cargos << TCargosFacturaC{TImporte::DeVariant(h[12]), TImporte::DeVariant(h[14]), TextoFactC(h[13]),
                                        gFacturaPorcentajeIVAPortes, gFacturaPorcentajeRgoPortes};
        }
        for (const auto& r : l.rows) {
            if (!lineas.contains(r[0].toString() + kSeparadorFactC + r[1].toString()))
                continue;
            // The fields are filled by position, and the struct has the quantity before the
            // article while the SELECT has them the other way round, so index 6 comes before 5.
            TLineaFacturaC x{r[0].toInt(), r[1].toInt(), TImporte::DeVariant(r[2]), TImporte::DeVariant(r[3]),
                            TImporte::DeVariant(r[4]), TImporte::DeVariant(r[6]), TextoFactC(r[5])};
            f.Lineas << x;
            // These four lists run in parallel, one entry per line at the same index, so nothing
            // may be added to one without the others.
            d.Lineas << x.Linea;
            d.Importes << x.Importe;
            d.PorcentajesIVA << x.PorcentajeIVA;
            d.PorcentajesRgo << x.PorcentajeRgo;
            // Lines from receipts dated 3 May and 10 May give 10 May. A receipt with no chosen
            // line does not count, even though its date was read.
            const QDate fecha = f.FechasEntrada.value(x.NumeroRegistro);
            if (fecha.isValid() && (!f.FechaOperacion.isValid() || fecha > f.FechaOperacion.date()))
                f.FechaOperacion = QDateTime(fecha, QTime(0, 0));
        }
    }
    gFacturaOrigen = Origen;
    const TSqlResult g = c.Execute(
        QStringLiteral("SELECT DtosCascadaVenta, IVARgoFinanciacionCompra FROM PARAGENE ORDER BY IdRegistro"));
    if (!g.ok) {
        Error = g.error;
        return false;
    }
    // If PARAGENE has no row, two null values stand in for it, so both indexes below remain valid.
    const QVector<QVariant> general = g.rows.value(0, QVector<QVariant>(2));
    // The two settings have opposite defaults: discounts are cascaded unless the setting says NO,
    // while VAT on the finance surcharge needs an explicit SI.
    d.DtosCascada = TextoFactC(general[0]) != QLatin1String("NO");
    d.IVARgoFinanciacion = TextoFactC(general[1]) == QLatin1String("SI");
    d.RgoSobreBaseMasIVA = TextoFactC(p.rows[0][1]) == QLatin1String("SI");
    d.DtoComercial = gFacturaDtoComercial;
    d.DtoEspecial = gFacturaDtoEspecial;
    d.DtoPPago = gFacturaDtoPPago;
    d.RgoFinanciacion = gFacturaRgoFinanciacion;
    // Comes after the receipts have been read, because the last one's currency decides how many
    // decimals the totals and the withholding are rounded to.
    d.Decimales = Decimales(gFacturaCodigoMoneda);
    if (!CalcularTotalesFacturaC(d, f.Totales, Error)) {
        Error = QStringLiteral("¡ La factura ") + f.NumeroFactura + QLatin1Char(' ') + Error + QStringLiteral(" !");
        return false;
    }
    // A notice only; the invoice goes on with the totals as calculated.
    if (f.Totales.RecargoSinBase)
        MensajeAviso(QStringLiteral("¡ No hay suficientes bases para registrar el documento !"));
    Totales = f.Totales;
    // The withholding is taken on the three taxable bases, before VAT. Bases of 1000, 200 and 0 at
    // 15% give 180. It is kept apart and is not subtracted from TotalFactura here.
    const TImporte bases = f.Totales.BaseImponible[0] + f.Totales.BaseImponible[1] + f.Totales.BaseImponible[2];
    f.ImporteRetencionIRPF =
        bases.Porcentaje(TImporte::DeDouble(PorcentajeRetencionIRPF)).Redondeado(d.Decimales);
    if (!f.FechaOperacion.isValid())
        f.FechaOperacion = FechaFactura;
    return true;
}

// Needs an invoice filled by LeerFactura and a transaction opened by the caller. It undoes nothing
// itself: on false some tables may already be written, and ActualizarFacturas has to fail the
// transaction.
bool TfCCOMFAC3::GrabarFactura(TFactura& f, QString& Error)
{
    TMDCompras::TContabilidadRecepciones* conta = m_compras->ContabilidadRecepciones.get();
    if (!conta) {
        Error = QStringLiteral("¡ No hay enlace con la contabilidad para numerar la factura recibida !");
        return false;
    }
    // A missing account does not stop the invoice: it is stored with an empty account, and the
    // lookup below then has nothing to identify the supplier by.
    if (f.CuentaContable.isEmpty())
        MensajeAviso(QStringLiteral("¡El proveedor ") + QString::number(f.CodigoProveedor) +
                     QStringLiteral(" no tiene cuenta contable asignada!. ") +
                     QStringLiteral("Recuerde hacerlo antes de realizar el enlace contable."));
    // The supplier's account in the accounting company: cash-basis VAT and its kind of purchase.
    const TSqlResult cu = Conexion().Execute(
        QStringLiteral("SELECT HaceIvaCaja, TipoFuncion FROM ") + Prefijo() + QStringLiteral("CUENTA WHERE Codigo = ?"),
        {f.CuentaContable});
    if (!cu.ok) {
        Error = cu.error;
        return false;
    }
    // An account that is not found gives two nulls. The invoice then counts as not on cash basis
    // through the account, and "S/Cuenta" ends as "Compra".
    const QVector<QVariant> cuenta = cu.rows.value(0, QVector<QVariant>(2));
    // Cash-basis VAT applies only to domestic purchases. For those, the company's own regime comes
    // first and covers every supplier; otherwise the supplier's account decides.
    if (Origen != QLatin1String("Nacional"))
        f.IvaCaja = QStringLiteral("NO");
    else if (TextoFactC(conta->Parametro(QStringLiteral("RegimenIVA"))) == QLatin1String("IVA de Caja"))
        f.IvaCaja = QStringLiteral("SI");
    else
        f.IvaCaja = TextoFactC(cuenta[0]) == QLatin1String("SI") ? QStringLiteral("SI") : QStringLiteral("NO");
    // "S/Cuenta" leaves the kind of purchase to the supplier's account. Whatever the source, a
    // text outside the four known kinds becomes "Compra" below, so InsertarRecibida always has a
    // base column to write to.
    f.OrigenImputacion = OrigenImputacion == QLatin1String("S/Cuenta") ? TextoFactC(cuenta[1]) : OrigenImputacion;
    static const QStringList imputaciones{QStringLiteral("Compra"), QStringLiteral("Inversion"),
                                          QStringLiteral("Gasto"), QStringLiteral("Gasto No Deducible")};
    if (!imputaciones.contains(f.OrigenImputacion))
        f.OrigenImputacion = QStringLiteral("Compra");
    f.Ejercicio = ElEjercicio;
    // The order matters: the book assigns the document number that FACTURAC stores, and both must
    // be in place before the lines point to the invoice. The first failure skips the remaining
    // steps.
    if (!InsertarRecibida(f, Error) || !InsertarFacturaC(f, Error) || !MarcarLineas(f, Error))
        return false;
    // Dues: terms that cannot be read are reported and leave the invoice without dues; a due
    // that cannot be written fails the invoice.
    if (!m_compras->CalcularVencimientosFactura(f.Ejercicio, f.NumeroDocumento, EmpresaContable) &&
        m_db->TransaccionFallida()) {
        Error = QStringLiteral("¡ No se han podido grabar los vencimientos de la factura !");
        return false;
    }
    // Must follow MarcarLineas, because it finds the invoice's lines by the supplier and number
    // written there.
    return GenerarPartidasIntrastat(f, Error);
}

// Adds the invoice to the accounting company's book and takes its document number from there. The
// number is either the next free one, when NumeroDocumentoContable is "Auto", or the one given in
// that member.
bool TfCCOMFAC3::InsertarRecibida(TFactura& f, QString& Error)
{
    TMDCompras::TContabilidadRecepciones* conta = m_compras->ContabilidadRecepciones.get();
    const TTotalesFacturaC& t = f.Totales;
    // The kind of purchase decides which of the book's base columns carries each base.
    const QString clase = f.OrigenImputacion == QLatin1String("Gasto")                ? QStringLiteral("BaseDeducible")
                          : f.OrigenImputacion == QLatin1String("Gasto No Deducible") ? QStringLiteral("BaseNoDeducible")
                          : f.OrigenImputacion == QLatin1String("Inversion")          ? QStringLiteral("BaseInversiones")
                                                                                      : QStringLiteral("BaseCompras");
    // Must follow the order of the column list below. The 0 in second place holds the position of
    // the document number, which is filled in at each try.
    QVariantList valores{f.Ejercicio,
                         0,
                         FechaFactura,
                         f.FechaOperacion,
                         f.CuentaContable,
                         f.NumeroFactura,
                         Origen,
                         f.IvaCaja,
                         BooleanoASINO(Anticipo),
                         gFacturaCodigoMoneda,
                         gFacturaCambio,
                         gFacturaImporteAnticipo.AVariant()};
    QString columnas = QStringLiteral("Ejercicio, NumeroDocumento, Fecha, FechaOperacion, CodigoCuenta, NumeroFactura, "
                                      "Origen, IvaCaja, Anticipo, CodigoMoneda, Cambio, ImporteAnticipo");
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        // The base goes in twice, once as taxable base and once in the column of its kind. For
        // "Gasto" the first round adds BaseImponible1, ImporteIVA1, PorcentajeIVA1 and
        // BaseDeducible1. With three rounds of four, the 12 fixed columns become 24.
        columnas += QStringLiteral(", BaseImponible%1, ImporteIVA%1, PorcentajeIVA%1, ").arg(n) + clase + n;
        valores << t.BaseImponible[k].AVariant() << t.ImporteIVA[k].AVariant() << t.PorcentajeIVA[k].AVariant()
                << t.BaseImponible[k].AVariant();
    }
    const QString sql = QStringLiteral("INSERT INTO ") + Prefijo() + QStringLiteral("RECIBIDA (") + columnas +
                        QStringLiteral(") VALUES (") + MarcasFactC(valores.size()) + QStringLiteral(")");
    const bool automatico = NumeroDocumentoContable == QLatin1String("Auto");
    bool esNumero = false;
    const int dado = NumeroDocumentoContable.toInt(&esNumero);
    // An automatic number is asked for again on each try, since another workstation may have taken
    // it meanwhile. A given number gets a single try, because repeating it would only bring the
    // same number. A text that is neither "Auto" nor a number yields 0.
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int) -> qint64 { return automatico ? conta->SiguienteDocumentoCompras(f.Ejercicio, EmpresaContable)
                                               : (esNumero ? dado : 0); },
        [&](qint64 Numero) {
            // Only this value changes between tries; the statement and the rest of the values are
            // reused as they are.
            valores[1] = int(Numero);
            return Conexion().Execute(sql, valores);
        },
        automatico ? kIntentosNumeroFactC : 1);
    if (!r.Ok()) {
        Error = r.SinNumero ? QStringLiteral("¡ No hay número de documento de factura recibida para el ejercicio %1 !")
                                  .arg(f.Ejercicio)
                            : r.Fallo.error;
        return false;
    }
    f.NumeroDocumento = int(r.Numero);
    return true;
}

// Writes the purchase invoice itself, with the supplier's details copied as they are now. Columns
// and values are built in parallel, 44 fixed ones and then five for each of the three VAT rates,
// so any change to one list needs the same change at the same place in the other.
bool TfCCOMFAC3::InsertarFacturaC(const TFactura& f, QString& Error)
{
    const TTotalesFacturaC& t = f.Totales;
    QString columnas = QStringLiteral(
        "CodigoProveedor, NumeroFactura, Fecha, CodigoFPago, CodigoMoneda, Cambio, Nombre, RazonSocial, Direccion, "
        "CodigoPostal, Poblacion, Provincia, Pais, CIF, CodigoEntidad, CodigoSucursal, DigitosControl, NumeroCuenta, "
        "CodigoSWIFT, CodigoIBAN, Origen, ImporteBruto, DtoComercial, ImporteDtoComercial, DtoEspecial, "
        "ImporteDtoEspecial, DtoPPago, ImporteDtoPPago, RgoFinanciacion, ImporteRgoFinanciacion, ImporteEmbalaje, "
        "ImportePortes, PorcentajeIVAPortes, PorcentajeRgoPortes, ImporteAnticipo, TotalFactura, "
        "PorcentajeRetencionIRPF, ImporteRetencionIRPF, Contabilizada, Ejercicio, NumeroDocumento, EmpresaContable, "
        "OrigenImputacion, Anticipo");
    QVariantList v{f.CodigoProveedor, f.NumeroFactura, FechaFactura, f.CodigoFPago.isNull() ? QVariant(0) : f.CodigoFPago,
                   gFacturaCodigoMoneda, gFacturaCambio};
    // Adds the 14 supplier values one by one, filling the columns from Nombre to CodigoIBAN.
    v += f.Proveedor;
    v << Origen << t.ImporteBruto.AVariant() << gFacturaDtoComercial.AVariant() << t.ImporteDtoComercial.AVariant()
      << gFacturaDtoEspecial.AVariant() << t.ImporteDtoEspecial.AVariant() << gFacturaDtoPPago.AVariant()
      << t.ImporteDtoPPago.AVariant() << gFacturaRgoFinanciacion.AVariant() << t.ImporteRgoFinanciacion.AVariant()
      << t.ImporteEmbalaje.AVariant() << t.ImportePortes.AVariant() << gFacturaPorcentajeIVAPortes.AVariant()
      << gFacturaPorcentajeRgoPortes.AVariant() << gFacturaImporteAnticipo.AVariant() << t.TotalFactura.AVariant()
      << PorcentajeRetencionIRPF << f.ImporteRetencionIRPF.AVariant() << QStringLiteral("NO") << f.Ejercicio
      << f.NumeroDocumento << EmpresaContable << f.OrigenImputacion << BooleanoASINO(Anticipo);
    for (int k = 0; k < 3; ++k) {
        columnas += QStringLiteral(", BaseImponible%1, PorcentajeIVA%1, ImporteIVA%1, PorcentajeRgo%1, ImporteRgo%1")
                        .arg(k + 1);
        v << t.BaseImponible[k].AVariant() << t.PorcentajeIVA[k].AVariant() << t.ImporteIVA[k].AVariant()
          << t.PorcentajeRgo[k].AVariant() << t.ImporteRgo[k].AVariant();
    }
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("INSERT INTO FACTURAC (") + columnas + QStringLiteral(") VALUES (") + MarcasFactC(v.size()) + ")", v);
    // A duplicate key is told apart so that the user reads that the supplier's invoice already
    // exists instead of a database message.
    if (!r.ok)
        Error = r.category == TSqlErrorCategory::DuplicateKey
                    ? QStringLiteral("¡ Ya existe la factura ") + f.NumeroFactura + QStringLiteral(" del proveedor !")
                    : r.error;
    return r.ok;
}

// Each line is marked only while it has no invoice yet: a line another run took meanwhile
// fails the invoice instead of being counted twice. One statement per receipt of the invoice.
bool TfCCOMFAC3::MarcarLineas(const TFactura& f, QString& Error)
{
    // Keeps the receipts in the order of their lines, while the map groups the line numbers under
    // each. An invoice without lines runs no update and succeeds.
    QList<int> entradas;
    QMap<int, QList<int>> lineas;
    for (const TLineaFacturaC& l : f.Lineas) {
        if (!lineas.contains(l.NumeroRegistro))
            entradas << l.NumeroRegistro;
        lineas[l.NumeroRegistro] << l.Linea;
    }
    for (int entrada : entradas) {
        // A long list of lines is split, so one receipt may need several updates. Each piece is
        // checked against its own size, not against the receipt's whole count.
        for (const QVariantList& trozo : TrozosLista(lineas.value(entrada))) {
            const TListaLigada lista = ListaLigada(Conexion(), trozo, QStringLiteral("integer"));
            const TSqlResult r = Conexion().Execute(
                QStringLiteral("UPDATE LENTRADA SET CodigoProveedor = ?, NumeroFactura = ? WHERE NumeroRegistro = ? "
                               "AND COALESCE(NumeroFactura, '') = '' AND Linea") +
                    lista.Condicion,
                QVariantList{f.CodigoProveedor, f.NumeroFactura, entrada} + lista.Valores);
            // The count is what reveals a line taken by another run, since the update itself
            // succeeds. With three lines of which one already has an invoice, two rows change, 2
            // differs from 3, and the invoice fails.
            if (!r.ok || r.rowsAffected != trozo.size()) {
                Error = QStringLiteral("¡La entrada ") + QString::number(entrada) +
                        QStringLiteral(" no ha podido ser marcada con la factura ") + f.NumeroFactura +
                        QStringLiteral("!. ") + r.error;
                return false;
            }
        }
    }
    return true;
}

// The arrival items of an intra-community invoice, one per line with an article that has a
// goods code, each carrying its receipt and line as source document.
bool TfCCOMFAC3::GenerarPartidasIntrastat(const TFactura& f, QString& Error)
{
    static const QStringList origenes{QStringLiteral("Intracomunitario"), QStringLiteral("Inversion SP"),
                                      QStringLiteral("Intracomunitario SP")};
    // Invoices of any other origin need no items, which counts as success and not as an error.
    if (!origenes.contains(Origen))
        return true;
    TSqlConnection& c = Conexion();
    const TSqlResult g = c.Execute(QStringLiteral("SELECT IntrastatActivado, CodigoProvincia FROM PARAGENE ORDER BY IdRegistro"));
    if (!g.ok) {
        Error = g.error;
        return false;
    }
    if (g.rows.isEmpty() || TextoFactC(g.rows[0][0]) != QLatin1String("SI"))
        return true;
    const QString provincia = TextoFactC(g.rows[0][1]);
    const QString prefijo = Prefijo();
    // The lines are found by the mark that MarcarLineas wrote, and only those with an amount above
    // zero are read. Goods description and country come through left joins, so a code missing from
    // those tables does not drop the line; the supplier's own country code then stands in for the
    // ISO one.
    const TSqlResult l = c.Execute(
        QStringLiteral("SELECT L.NumeroRegistro, L.Linea, L.Cantidad, L.Importe, A.CodigoMercancia, A.MasaNeta, "
                       "M.Descripcion, E.Fecha, S.CodigoEstadoIS, S.CondicionesEntregaIS, S.NaturalezaTransaccionIS, "
                       "S.ModalidadTransporteIS, S.PuertoAeropuertoIS, S.RegimenEstadisticoIS, "
                       "CASE WHEN P.Codigo IS NULL THEN S.CodigoPais ELSE P.CodigoPaisISO END "
                       "FROM LENTRADA L JOIN ENTRADA E ON E.NumeroRegistro = L.NumeroRegistro "
                       "JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
                       "JOIN PROVEEDR S ON S.Codigo = L.CodigoProveedor LEFT JOIN PAIS P ON P.Codigo = S.CodigoPais "
                       "LEFT JOIN ") +
            prefijo +
            QStringLiteral("MERCNCIA M ON M.CodigoMercancia = A.CodigoMercancia "
                           "WHERE L.CodigoProveedor = ? AND L.NumeroFactura = ? AND COALESCE(L.CodigoArticulo, '') <> '' "
                           "AND L.Importe > 0 AND COALESCE(A.CodigoMercancia, '') <> '' "
                           "ORDER BY L.NumeroRegistro, L.Linea"),
        {f.CodigoProveedor, f.NumeroFactura});
    if (!l.ok) {
        Error = l.error;
        return false;
    }
    const TImporte cargos = f.Totales.ImportePortes + f.Totales.ImporteEmbalaje;
    const TImporte total = f.Totales.TotalFactura;
    // Converts with the rate of the last receipt read. Without ModuloDatos the amount is left in
    // the invoice's currency.
    const auto alCambio = [this](const TImporte& v) {
        return ModuloDatos ? ModuloDatos->ValorAlCambio(v.ADouble(), gFacturaCambio) : v.ADouble();
    };
    const QString sql = QStringLiteral("INSERT INTO ") + prefijo +
                        QStringLiteral("INTRSTAT (TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, NumeroPartida, "
                                       "DocumentoOrigen, CodigoMercancia, Descripcion, CodigoEstado, CondicionesEntrega, "
                                       "NaturalezaTransaccion, ModalidadTransporte, PuertoAeropuerto, RegimenEstadistico, "
                                       "PaisOrigen, CodigoProvincia, UnidadSuplementaria, MasaNeta, ImporteFacturado, "
                                       "ValorEstadistico) VALUES (") +
                        MarcasFactC(21) + QStringLiteral(")");
    TNumeracion numeracion(c);
    for (const auto& r : l.rows) {
        const TImporte importe = TImporte::DeVariant(r[3]);
        const TImporte cantidad = TImporte::DeVariant(r[2]);
        const QDate fecha = SqlDateTimeArgument(r[7]).date();
        // Spreads carriage and packing over the lines in proportion to the invoice total. With
        // charges of 50 on a total of 1000, a line of 200 gets 200 * (0.05 + 1) = 210. A total of
        // zero would mean dividing by zero, so the line's amount is used alone.
        const TImporte estadistico = total.EsCero() ? importe : importe * (cargos / total + TImporte(1));
        // Supplementary units are whole numbers: 2.5 becomes 3, while 0.4 becomes 0 and is written
        // as an empty text. The net mass below uses the quantity before rounding.
        const long long unidades = std::llround(cantidad.ADouble());
        const QString pais = TextoFactC(r[14]).isEmpty() ? QStringLiteral("ES") : TextoFactC(r[14]);
        QVariantList v{QStringLiteral("Importacion"), fecha.year(), fecha.month(), QStringLiteral("1"),
                       importe < TImporte() ? QStringLiteral("Rectificativa") : QStringLiteral("Normal"), 0,
                       QStringLiteral("%1/%2").arg(r[0].toInt()).arg(r[1].toInt()), r[4],
                       r[6].isNull() ? QVariant(QString()) : r[6]};
        // Copies the six statistical fields of the supplier, from state to regime, in the order in
        // which the INSERT names them.
        for (int i = 8; i < 14; ++i)
            v << TextoFactC(r[i]);
        v << pais << provincia << (unidades == 0 ? QString() : QString::number(unidades))
          << (TImporte::DeVariant(r[5]) * cantidad).AVariant() << alCambio(importe) << alCambio(estadistico);
        const QString condicion = QStringLiteral("TipoTransaccion = ? AND Ejercicio = ? AND Mes = ? AND NumeroPeriodo = ? "
                                                 "AND Caracter = ?");
        // The first five values are the ones the condition compares, in the same order. Item
        // numbers therefore run separately for each type, year, month, period and character, and
        // reordering the start of the list would break the numbering.
        const QVariantList clave = v.mid(0, 5);
        const TNumeracion::TResultado n = TNumeracion::InsertarConReintento(
            [&](int) -> qint64 {
                // Asked for again on every try, so that a number taken by another workstation is
                // passed over. Item numbers run from 1 to 32767 within the key.
                return numeracion.Siguiente(prefijo + QStringLiteral("INTRSTAT"), QStringLiteral("NumeroPartida"),
                                            TSeriesRange{1, 32767}, condicion, clave, 1);
            },
            [&](qint64 Numero) {
                v[5] = int(Numero);
                return c.Execute(sql, v);
            },
            kIntentosNumeroFactC);
        // One item that cannot be written fails the whole invoice, including the book entry and
        // the line marks made before it in the same transaction.
        if (!n.Ok()) {
            Error = QStringLiteral("¡ No se han podido grabar las partidas de Intrastat de la factura !\n") +
                    n.Fallo.error;
            return false;
        }
    }
    return true;
}
