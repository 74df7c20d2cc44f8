// The bills of a sales invoice: its net amount split over the bills of its payment terms, each
// due date moved to the customer's payment days, forced dates and holiday month and kept within
// the maximum days of the terms, and written as receivable (COBRO) or, for a negative invoice,
// payable (PAGO) bills in the database of the invoice's accounting company.
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/LecturasLote.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Bill 1 is stored in PAGO as order 101. EliminarVencimientosFactura deletes from this same number
// up, so changing it would leave bills already written out of its reach.
constexpr int kOrdenPagos = 100; // payable bills of a sales invoice are numbered from here

// Day X of the date's month, or that month's last day when the month is shorter.
QDate DiaDelMes(const QDate& Fecha, int Dia)
{
    // Day 31 in April gives the 30th, and a day below 1 gives the 1st.
    return QDate(Fecha.year(), Fecha.month(), std::clamp(Dia, 1, Fecha.daysInMonth()));
}

// Compares with the shortened day, so 30 April counts as payment day 31. A day below 1 means "not
// set" and matches no date.
bool EnDia(const QDate& Fecha, int Dia) { return Dia >= 1 && Fecha.day() == DiaDelMes(Fecha, Dia).day(); }

QDateTime Dia(const QDate& Fecha) { return FechaHoraLocal(Fecha, QTime(0, 0)); }

// What one calculation reads of the invoice, its terms and its customer.
struct TFacturaEfectos
{
    int Numero = 0;
    // FechaFinalPeriodo is left invalid when the invoice has no period, and the base-date choice
    // tests for that.
    QDate Fecha, FechaFinalPeriodo;
    QVariant CodigoFPago, CodigoMoneda, Cambio;
    int CodigoCliente = 0, EmpresaContable = 0;
    TImporte Total, Anticipo, RetencionIRPF;
    // Six values in the order of kColumnasBanco. The INSERT statements rely on that order because
    // the values are bound by position.
    QVariantList Banco; // CodigoEntidad ... CodigoSWIFT
    // Payment terms.
    int NumeroEfectos = 0, DiasPrimero = 0, DiasCadencia = 0;
    bool DiasNaturales = false, Posponer = true, Domiciliar = false;
    // AFavorLibrado has two uses. "NO" selects the nearest payment day instead of the next one,
    // and a number, such as "60", is the maximum number of days from the base date. Other texts
    // mean postpone, with no maximum.
    QString AFavorLibrado, Situacion, TipoFechaBase;
    // Customer.
    TMDFacturacion::TDiasPago Dias;
    // 0 matches no month, so it stands for "no holiday month".
    int MesVacaciones = 0;
    QString CuentaContable;
    QVariant CodigoBanco;
};

const char* const kColumnasBanco = "CodigoEntidad, CodigoSucursal, DigitosControl, NumeroCuenta, CodigoIBAN, CodigoSWIFT";
// The header columns the bills are made from, in the order they are used (the bank's last).
const char* const kColumnasCabecera[] = {"Fecha", "CodigoFPago", "CodigoCliente", "EmpresaContable", "FechaFinalPeriodo",
                                         "TotalFactura", "ImporteAnticipo", "ImporteRetencionIRPF", "CodigoMoneda",
                                         "Cambio", "CodigoEntidad", "CodigoSucursal", "DigitosControl",
                                         "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT"};

// A value as the batch's reads are told apart by: a date-time by its day, time of day, time spec
// and offset instead of its text (which goes through the time-zone rules at each read); two
// date-times of one key have one text.
QString ClaveValor(const QVariant& Valor)
{
    // Other types are keyed by their text alone, so values of different types with the same text
    // share one key.
    if (Valor.typeId() != QMetaType::QDateTime)
        return Valor.toString();
    const QDateTime f = Valor.toDateTime();
    if (!f.isValid())
        return Valor.toString();
    // The leading control character keeps a date's key from being equal to that of an ordinary
    // text. The offset is written as 0 for local times, which avoids the time-zone lookup this key
    // exists to save.
    return QChar(0x1e) + QString::number(f.date().toJulianDay()) + QLatin1Char(' ') +
           QString::number(f.time().msecsSinceStartOfDay()) + QLatin1Char(' ') + QString::number(int(f.timeSpec())) +
           QLatin1Char(' ') + QString::number(f.timeSpec() == Qt::LocalTime ? 0 : f.offsetFromUtc());
}

// The key a batch keeps a read's answer under: its text and values.
QString ClaveLectura(const QString& Sql, const QVariantList& Valores)
{
    // Made once at its full size: a batch makes a few for every invoice.
    QString clave;
    clave.reserve(Sql.size() + 24 * Valores.size());
    clave += Sql;
    for (const QVariant& v : Valores) {
        // The separator keeps the limits between values: without it "1" followed by "23" would
        // give the same key as "12" followed by "3", and one read would get the other's answer.
        clave += QChar(0x1f);
        clave += ClaveValor(v);
    }
    return clave;
}

// The reads of a customer's bills' data, by its code: the same texts whether a customer is read
// alone or with a batch's list (TLoteVencimientos::LeerClientes), so that both find one answer.
const QString kSqlClienteEfectos = QStringLiteral(
    "SELECT DiaPago1, DiaPago2, DiaPago3, MesVacaciones, CuentaContable, CodigoBancoCobro FROM CLIENTE WHERE Codigo = ?");
// The order matters: CalcularVtosForzados takes the first range that holds the date, so when
// ranges overlap the one that starts earliest wins.
const QString kSqlVencimientosCliente = QStringLiteral(
    "SELECT DesdeVencimiento, HastaVencimiento, NuevoVencimiento FROM VENCIMTO WHERE CodigoCliente = ? "
    "ORDER BY DesdeVencimiento");
} // namespace

QString TMDFacturacion::PrefijoEmpresaContable(int EmpresaContable)
{
    // No prefix means the tables of the active company. The bill list depends on this too: it
    // accepts only bills with an empty prefix.
    if (EmpresaContable == 0 || EmpresaContable == CodigoEmpresaActiva)
        return {};
    return TSesionDatos::DatabaseNameEmpresa(EmpresaContable) + QStringLiteral(".dbo.");
}

TMDFacturacion::TLoteVencimientos::TLoteVencimientos(TMDFacturacion* Facturacion) : m_facturacion(Facturacion)
{
    // Batches can be nested. The outermost one creates the shared reads and marks itself as owner,
    // and an inner one just uses them.
    if (m_facturacion && !m_facturacion->m_lote) {
        m_facturacion->m_lote = std::make_shared<TLecturasLote>();
        m_propio = true;
    }
}

TMDFacturacion::TLoteVencimientos::~TLoteVencimientos()
{
    // Only the owner drops the reads, so the end of an inner batch does not empty the cache of the
    // outer one. The TMDFacturacion object must outlive the batch, as it is held by a plain
    // pointer.
    if (m_propio)
        m_facturacion->m_lote.reset();
}

TSqlResult TMDFacturacion::LeerEnLote(const QString& Sql, const QVariantList& Valores) const
{
    // Outside a batch nothing is kept and each call goes to the database.
    if (!m_lote)
        return Ejecutar(Sql, Valores);
    const QString clave = ClaveLectura(Sql, Valores);
    const auto it = m_lote->Lecturas.constFind(clave);
    if (it != m_lote->Lecturas.constEnd())
        return *it;
    const TSqlResult r = Ejecutar(Sql, Valores);
    // Failed reads are not kept, so the next request tries again. A kept answer stays as first
    // read until the batch ends, so queries on rows that change meanwhile, such as the COBRO check
    // in Mandato, must not come through here.
    if (r.ok)
        m_lote->Lecturas.insert(clave, r);
    return r;
}

void TMDFacturacion::TLoteVencimientos::LeerClientes(const QList<int>& Clientes)
{
    if (!m_facturacion || !m_facturacion->m_lote)
        return;
    const auto& lote = m_facturacion->m_lote;
    QList<int> codigos;
    // Customers already in the cache are skipped, which makes it cheap to call this again with
    // overlapping lists.
    for (int c : Clientes)
        if (!lote->Lecturas.contains(ClaveLectura(kSqlClienteEfectos, {c})))
            codigos << c;
    // std::unique removes only neighbouring repeats, so the list has to be sorted first.
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    // One read of the list for both: each customer's row joined to its forced due dates by their
    // key (a row with the dates' columns empty for a customer without any). Each customer's
    // answers as their own reads give them: the customer's columns and row, the dates' columns
    // and rows in their order, none for a code not there. A code that is no customer's keeps
    // no dates: they are read alone if asked for. A list whose read fails keeps nothing: its
    // customers are read alone.
    // The code, the customer's six columns from 1, the dates' key at 7 and their three columns.
    constexpr int kCliente = 1, kColumnasCliente = 6, kHayFechas = 7, kFechas = 8, kColumnasFechas = 3;
    for (const QVariantList& valores : TrozosLista(codigos)) {
        const TSqlResult r = m_facturacion->Ejecutar(
            QStringLiteral("SELECT C.Codigo, C.DiaPago1, C.DiaPago2, C.DiaPago3, C.MesVacaciones, C.CuentaContable, "
                           "C.CodigoBancoCobro, V.CodigoCliente, V.DesdeVencimiento, V.HastaVencimiento, "
                           "V.NuevoVencimiento FROM CLIENTE C LEFT OUTER JOIN VENCIMTO V ON V.CodigoCliente = C.Codigo "
                           "WHERE C.Codigo IN (%1) ORDER BY C.Codigo, V.DesdeVencimiento")
                .arg(MarcadoresLista(int(valores.size()))),
            valores);
        // The columns are cut out by position below, so the result must have exactly 11 of them: 8
        // up to the dates' key and 3 for the dates.
        if (!r.ok || r.columns.size() != kFechas + kColumnasFechas)
            continue;
        // Copying the result keeps its success state, so a cached answer looks like that of a
        // direct read. The rows are then cleared and the columns cut to each query's own.
        TSqlResult cliente = r, fechas = r;
        cliente.rows.clear();
        fechas.rows.clear();
        cliente.columns = r.columns.mid(kCliente, kColumnasCliente);
        fechas.columns = r.columns.mid(kFechas, kColumnasFechas);
        QHash<int, std::pair<TSqlResult, TSqlResult>> porCliente;
        // Each code asked for starts with empty answers. One with no row in CLIENTE therefore ends
        // up cached as "no such customer" and is not queried again.
        for (const QVariant& v : valores)
            porCliente.insert(v.toInt(), {cliente, fechas});
        for (const QVector<QVariant>& f : r.rows) {
            const auto it = porCliente.find(f[0].toInt());
            if (it == porCliente.end())
                continue;
            // The join repeats the customer once per forced date. A customer with two ranges
            // arrives as two rows, of which one customer row and two date rows are kept.
            if (it->first.rows.isEmpty())
                it->first.rows << f.mid(kCliente, kColumnasCliente);
            // The joined key is null only when the customer has no ranges. Testing a date column
            // instead would lose ranges whose date is null.
            if (!f[kHayFechas].isNull())
                it->second.rows << f.mid(kFechas, kColumnasFechas);
        }
        for (auto it = porCliente.cbegin(); it != porCliente.cend(); ++it) {
            lote->Lecturas.insert(ClaveLectura(kSqlClienteEfectos, {it.key()}), it->first);
            if (!it->first.rows.isEmpty())
                lote->Lecturas.insert(ClaveLectura(kSqlVencimientosCliente, {it.key()}), it->second);
        }
    }
}

int TMDFacturacion::GetEjercicio(const QDateTime& Fecha)
{
    // A batch asks once per date (its invoices mostly share theirs), as its reads are kept.
    if (m_lote) {
        const auto it = m_lote->Ejercicios.constFind(Fecha);
        if (it != m_lote->Ejercicios.constEnd())
            return *it;
    }
    AsegurarTabla(QStringLiteral("PARACONT"));
    const TSqlResult r = LeerEnLote(QStringLiteral("SELECT dbo.fnTelvan_GetEjercicio(?)"), {Fecha});
    // 0 stands for both a failed read and a date without an accounting year. Callers treat it as a
    // reason to stop, not as a year.
    const int ejercicio = r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0].toInt() : 0;
    // A 0 from a successful read is kept as well, while a failed read is asked again for the next
    // invoice.
    if (m_lote && r.ok)
        m_lote->Ejercicios.insert(Fecha, ejercicio);
    return ejercicio;
}

int TMDFacturacion::MesInicioEjercicio()
{
    AsegurarTabla(QStringLiteral("PARACONT"));
    const TSqlResult r =
        LeerEnLote(QStringLiteral("SELECT TOP 1 MesInicioEjercicio FROM PARACONT ORDER BY IdRegistro"));
    const int mes = r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0].toInt() : 1;
    // Missing, unreadable or out-of-range values become January, so the result is always between 1
    // and 12.
    return mes < 1 || mes > 12 ? 1 : mes;
}

QString TMDFacturacion::GestionEfectosNegativos(bool& Ok)
{
    // Nothing in this system writes the bills parameters: a database without them reads as
    // empty values, as an empty table does.
    Ok = true;
    if (!Conexion().Catalogue().TableExists(QStringLiteral("PARAEFEC")))
        return {};
    const TSqlResult r = LeerEnLote(QStringLiteral("SELECT TOP 1 GestionEfectosNegativos FROM PARAEFEC ORDER BY IdRegistro"));
    // Ok tells a failed read from an empty parameter, since both return a text without "SI". The
    // caller must check it before choosing between COBRO and PAGO.
    Ok = r.ok;
    return TextoValorRecortado(r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant());
}

// ---- Due-date steps ----

QDate TMDFacturacion::SiguienteVencimiento(const QDate& Desde, int Dias, bool DiasNaturales)
{
    // Natural days are added exactly. Otherwise addMonths shortens the day when the month needs
    // it: 31 January plus 30 days is the last day of February, and the next step starts from that
    // shortened day.
    if (DiasNaturales)
        return Desde.addDays(Dias);
    // Whole months, half up: 15 days are one month, 14 none, 45 two.
    return Desde.addMonths(int(std::floor(Dias / 30.0 + 0.5)));
}

// Expects the payment days in ascending order, with 0 for those not used. The comparisons run from
// Dia1 to Dia3 and do not sort them.
QDate TMDFacturacion::CalcularDiasFijosPago(const QDate& Vencimiento, const TDiasPago& Dias, bool Posponer)
{
    const int p1 = Dias.Dia1, p2 = Dias.Dia2, p3 = Dias.Dia3;
    // Dia1 decides whether there are payment days at all: without it the date is returned
    // unchanged, even if Dia2 or Dia3 has a value.
    if (p1 < 1 || !Vencimiento.isValid())
        return Vencimiento;
    const QDate v = Vencimiento;
    const int d = v.day(), l = v.daysInMonth();
    const bool hay2 = p2 >= 1, hay3 = p3 >= 1;
    const auto siguiente = [&v](int x) { return DiaDelMes(v.addMonths(1), x); };
    // Takes the first payment day on or after the date. With days 5 and 20, the 12th moves to the
    // 20th, the 25th to the 5th of the next month, and the 20th stays where it is.
    if (Posponer) {
        // The unshortened day is compared, so 30 April with payment day 31 passes the test and
        // DiaDelMes brings it back to the 30th.
        if (p1 >= d)
            return DiaDelMes(v, p1);
        if (hay2 && p2 >= d)
            return DiaDelMes(v, p2);
        if (hay3 && p3 >= d)
            return DiaDelMes(v, p3);
        return siguiente(p1);
    }
    // The nearest payment day; distances are measured with this month's length and a tie goes
    // forward.
    const auto anterior = [&v](int x) { return DiaDelMes(v.addMonths(-1), x); };
    QDate atras, adelante;
    int dAtras = 0, dAdelante = 0;
    const auto candidatos = [&](const QDate& a, int da, const QDate& b, int db) {
        atras = a, dAtras = da, adelante = b, dAdelante = db;
    };
    // With day 10 and the 28th of a 30-day month, going back costs 18 days and going forward 10 +
    // 30 - 28 = 12, so the date moves to the 10th of the next month.
    if (!hay2) {
        if (p1 <= d)
            candidatos(DiaDelMes(v, p1), d - p1, siguiente(p1), p1 + l - d);
        else
            candidatos(anterior(p1), l + d - p1, DiaDelMes(v, p1), p1 - d);
    } else if (!hay3) {
        // With days 10 and 25 in a 30-day month, the 15th is 5 days after the 10th and 10 before
        // the 25th, so it goes back to the 10th. The 3rd is 30 + 3 - 25 = 8 days from the previous
        // 25th and 7 from the 10th, so it goes forward.
        if (p1 <= d && p2 <= d)
            candidatos(DiaDelMes(v, p2), d - p2, siguiente(p1), p1 + l - d);
        else if (p1 <= d)
            candidatos(DiaDelMes(v, p1), d - p1, DiaDelMes(v, p2), p2 - d);
        else
            candidatos(anterior(p2), l + d - p2, DiaDelMes(v, p1), p1 - d);
    } else {
        // Same method with three days: the branches find the two payment days around the date,
        // crossing into the next month after Dia3 and into the previous one before Dia1.
        if (p1 <= d && p2 <= d && p3 <= d)
            candidatos(DiaDelMes(v, p3), d - p3, siguiente(p1), p1 + l - d);
        else if (p1 <= d && p2 <= d)
            candidatos(DiaDelMes(v, p2), d - p2, DiaDelMes(v, p3), p3 - d);
        else if (p1 <= d)
            candidatos(DiaDelMes(v, p1), d - p1, DiaDelMes(v, p2), p2 - d);
        else
            candidatos(anterior(p3), l + d - p3, DiaDelMes(v, p1), p1 - d);
    }
    // A date already on a payment day has a distance of 0 behind it and therefore stays.
    return dAtras < dAdelante ? atras : adelante;
}

// The customer's ranges are read whole (a few rows), so that a batch reads them once.
QDate TMDFacturacion::CalcularVtosForzados(const QDate& Vencimiento, int CodigoCliente, bool& Ok)
{
    const TSqlResult r = LeerEnLote(kSqlVencimientosCliente, {CodigoCliente});
    // A failed read also has no rows, so the date comes back unchanged just as for a customer
    // without ranges. Only Ok tells the two apart.
    Ok = r.ok;
    if (r.rows.isEmpty())
        return Vencimiento;
    const QDateTime dia = Dia(Vencimiento);
    for (const auto& f : r.rows) {
        const QDateTime desde = SqlDateTimeArgument(f[0]), hasta = SqlDateTimeArgument(f[1]);
        // Both ends belong to the range. The due date is compared as midnight, so an end stored at
        // midnight still includes its own day. Ranges with a missing end are skipped.
        if (!desde.isValid() || !hasta.isValid() || desde > dia || hasta < dia)
            continue;
        const QDateTime nuevo = SqlDateTimeArgument(f[2]);
        // The search ends at the first range that holds the date, even if its replacement date is
        // empty; the due date is then kept.
        return nuevo.isValid() ? nuevo.date() : Vencimiento;
    }
    return Vencimiento;
}

QDate TMDFacturacion::CalcularMesVacaciones(const QDate& Vencimiento, int MesVacaciones, int DiaPago1)
{
    if (!Vencimiento.isValid() || Vencimiento.month() != MesVacaciones)
        return Vencimiento;
    // Moves one month on, into the next year from December. With holiday month 8 and payment day
    // 5, 20 August becomes 5 September; without a payment day it becomes 20 September.
    const QDate siguiente = Vencimiento.addMonths(1);
    return DiaPago1 > 0 ? DiaDelMes(siguiente, DiaPago1) : siguiente;
}

// Brings a due date back until it is within MaximoDias of the base date, landing on a payment day
// where the customer's days allow it. A date already within the limit is returned untouched.
QDate TMDFacturacion::CalcularLeyMorosidad(const QDate& Vencimiento, const QDate& FechaBase, int MaximoDias,
                                           const TDiasPago& Dias)
{
    if (MaximoDias <= 0 || !FechaBase.isValid() || !Vencimiento.isValid())
        return Vencimiento;
    const int p1 = Dias.Dia1, p2 = Dias.Dia2, p3 = Dias.Dia3;
    const bool hay1 = p1 >= 1, hay2 = p2 >= 1, hay3 = p3 >= 1;
    const QDate limite = FechaBase.addDays(MaximoDias);
    QDate v = Vencimiento;
    // Each pass steps back to the previous payment day. With base 1 June, 60 days and payment days
    // 10 and 25, 10 August is 70 days away; it moves to 25 July, 54 days away, and the loop ends.
    while (FechaBase.daysTo(v) > MaximoDias) {
        const QDate antes = v;
        if (!hay1 && !hay2 && !hay3)
            return limite;
        // The highest day is tested first, because in a short month several payment days can fall
        // on the same last day and the step must go to the one below.
        if (hay3 && EnDia(v, p3)) {
            if (hay2 || hay1)
                v = DiaDelMes(v, hay2 ? p2 : p1);
        } else if (hay2 && EnDia(v, p2)) {
            if (hay1)
                v = DiaDelMes(v, p1);
        } else if (hay1 && EnDia(v, p1)) {
            // From the first payment day the previous one is the last of the month before, that
            // is, the highest day the customer has set.
            const QDate mes = v.addMonths(-1);
            v = DiaDelMes(mes, hay3 ? p3 : hay2 ? p2 : p1);
        } else {
            // The date is not on a payment day, for instance after a forced date, so the answer is
            // taken from the limit date. With a limit of 31 July and payment day 10 it is 10 July.
            const int h = limite.day();
            // The comparison is strict: a payment day equal to the limit's own day goes to the
            // month before. With several days set, and none below the limit's day, the limit date
            // itself is used.
            if (hay1 && !hay2 && !hay3)
                return p1 < h ? DiaDelMes(limite, p1) : DiaDelMes(limite.addMonths(-1), p1);
            if (hay1 && hay2 && !hay3)
                return p2 < h ? DiaDelMes(limite, p2) : p1 < h ? DiaDelMes(limite, p1) : limite;
            if (hay1 && hay2 && hay3)
                return p3 < h ? DiaDelMes(limite, p3)
                              : p2 < h ? DiaDelMes(limite, p2) : p1 < h ? DiaDelMes(limite, p1) : limite;
            return limite;
        }
        // No move changes the date (a payment day with no earlier one, or two equal days): the
        // limit date ends the search.
        if (v == antes)
            return limite;
    }
    return v;
}

// ---- Writing and deleting bills ----

namespace
{
// Turns one calculated bill into a row of COBRO or PAGO, and either leaves it in the list, if
// there is one that takes it, or inserts it at once. It keeps references to the connection and the
// invoice data, so both must outlive it.
class TGrabacionEfectos
{
public:
    using TLectura = std::function<TSqlResult(const QString&, const QVariantList&)>;
    TGrabacionEfectos(TSqlConnection& Conexion, const TFacturaEfectos& Factura, int Ejercicio, const QString& Prefijo,
                      TLectura Leer, TMDFacturacion::TEfectosEnLista* Lista)
        : c(Conexion), f(Factura), ejercicio(Ejercicio), prefijo(Prefijo), leer(std::move(Leer)), lista(Lista)
    {
    }

    bool Cobro(int Orden, const QDate& Vencimiento, const TImporte& Importe)
    {
        QString referencia, secuencia;
        // Days are bound as dates (the layer binds a date as that day at 00:00) and the empty date
        // built once: a local date-time built from its fields costs a time-zone lookup.
        static const QVariant vacia = FechaVacia();
        QVariant fechaMandato = vacia;
        if (!Mandato(Orden, referencia, fechaMandato, secuencia))
            return false;
        // A customer without a ledger account is recorded under its own code.
        const QString cuenta = f.CuentaContable.isEmpty() ? QString::number(f.CodigoCliente) : f.CuentaContable;
        // Without direct debit the six bank columns are written blank, not left out, so that the
        // values still line up with the column list.
        QVariantList banco = f.Domiciliar ? f.Banco : QVariantList{"", "", "", "", "", ""};
        // These values must follow the column list below one by one. OtroConMandato also reads
        // positions 1, 6 and 13 (number, account and mandate reference), so a value inserted
        // before them has to be reflected there.
        QVariantList valores = {ejercicio, f.Numero, Orden, Vencimiento, Importe.AVariant(), f.Situacion,
                                cuenta, f.CodigoBanco, f.Fecha, Vencimiento, f.CodigoFPago,
                                f.CodigoMoneda, f.Cambio, referencia, fechaMandato, secuencia};
        valores += banco;
        valores += {vacia, vacia, vacia};
        return Insertar(QStringLiteral("COBRO"), Orden,
                        QStringLiteral("Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion, "
                                       "CodigoCuenta, CodigoBanco, FechaFactura, FechaValor, CodigoFPago, "
                                       "CodigoMoneda, Cambio, ReferenciaMandato, FechaMandato, TipoSecuencia, ") +
                            QLatin1String(kColumnasBanco) +
                            QStringLiteral(", FechaDevolucion, FechaRemesa, FechaLiquidacionComision"),
                        valores);
    }

    bool Pago(int Orden, const QDate& Vencimiento, const TImporte& Importe)
    {
        const QString cuenta = f.CuentaContable.isEmpty() ? QString::number(f.CodigoCliente) : f.CuentaContable;
        // The sign is turned round, so a share of -40 is stored as a payable of 40. The order is
        // moved up by kOrdenPagos.
        QVariantList valores = {ejercicio, f.Numero, Orden + kOrdenPagos, Vencimiento, (-Importe).AVariant(),
                                QStringLiteral("Iniciativa Propia"), cuenta, f.CodigoBanco, f.Fecha,
                                f.CodigoFPago, f.CodigoMoneda, f.Cambio};
        valores += f.Domiciliar ? f.Banco : QVariantList{"", "", "", "", "", ""};
        return Insertar(QStringLiteral("PAGO"), Orden + kOrdenPagos,
                        QStringLiteral("Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion, "
                                       "CodigoCuenta, CodigoBanco, FechaFactura, CodigoFPago, CodigoMoneda, "
                                       "Cambio, ") +
                            QLatin1String(kColumnasBanco),
                        valores);
    }

private:
    // The customer's direct-debit mandate from its ledger account in the accounting company.
    bool Mandato(int Orden, QString& Referencia, QVariant& Fecha, QString& Secuencia)
    {
        // Read through the batch, so invoices on the same account in the same company ask for the
        // mandate once.
        const TSqlResult r = leer(QStringLiteral("SELECT ReferenciaMandato, FechaMandato, TipoAdeudo FROM ") + prefijo +
                                      QStringLiteral("CUENTA WHERE Codigo = ?"),
                                  {f.CuentaContable});
        if (!r.ok) {
            MensajeAviso(QStringLiteral("¡No se ha podido leer el mandato de la cuenta ") + f.CuentaContable +
                         QStringLiteral("!\n") + r.error);
            return false;
        }
        // An account that is not found does not stop the bill: it is written with a blank
        // reference and sequence and the empty date.
        if (r.rows.isEmpty())
            return true;
        Referencia = TextoValorRecortado(r.rows[0][0]);
        const QDateTime fecha = SqlDateTimeArgument(r.rows[0][1]);
        if (fecha.isValid() && !EsFechaVacia(fecha))
            Fecha = fecha;
        // Other debit types need no check of earlier bills: their bills are marked as recurrent.
        if (TextoValorRecortado(r.rows[0][2]) != QLatin1String("Distintos Mandatos")) {
            Secuencia = QStringLiteral("Recurrente");
            return true;
        }
        // Goes straight to the connection instead of the batch's cache, because COBRO gains rows
        // while the batch runs and a kept answer could miss them.
        const TSqlResult otros =
            c.Execute(QStringLiteral("SELECT TOP 1 NumeroEfecto FROM ") + prefijo +
                          QStringLiteral("COBRO WHERE ReferenciaMandato = ? AND CodigoCuenta = ? AND NumeroEfecto <> ?"),
                      {Referencia, f.CuentaContable, f.Numero});
        // Bills still waiting in the list are not in the table yet, so the list is asked as well.
        // It holds only the active company's bills, hence the test on the prefix. A match shows a
        // notice and does not stop the writing.
        if ((otros.ok && !otros.rows.isEmpty()) ||
            (lista && prefijo.isEmpty() && lista->OtroConMandato(Referencia, f.CuentaContable, f.Numero)))
            MensajeAviso(QStringLiteral("¡ Existen cobros que no son de esta factura y que tienen esta Referencia "
                                        "de Mandato '") +
                         Referencia + QStringLiteral("' !"));
        // Three bills give Primero, Recurrente and Ultimo, and a single one gives Pago Unico. The
        // single case is tested first, as bill 1 of 1 would otherwise be Primero.
        Secuencia = f.NumeroEfectos == 1 ? QStringLiteral("Pago Unico")
                    : Orden == 1         ? QStringLiteral("Primero")
                    : Orden == f.NumeroEfectos ? QStringLiteral("Ultimo")
                                               : QStringLiteral("Recurrente");
        return true;
    }

    bool Insertar(const QString& Tabla, int Orden, const QString& Columnas, const QVariantList& Valores)
    {
        // True here means kept, not written. A database error on that bill, such as a duplicate
        // key, appears later in Escribir.
        if (lista && lista->Guardar(prefijo, Tabla, Columnas, Valores))
            return true;
        return TMDFacturacion::InsertarEfecto(c, prefijo, Tabla, Columnas, Valores, ejercicio, f.Numero, Orden);
    }

    TSqlConnection& c;
    const TFacturaEfectos& f;
    int ejercicio;
    QString prefijo;
    TLectura leer;
    TMDFacturacion::TEfectosEnLista* lista;
};
} // namespace

TMDFacturacion::TEfectosEnLista::TEfectosEnLista(TMDFacturacion* Facturacion)
    : m_facturacion(Facturacion), m_anterior(Facturacion ? Facturacion->m_efectosEnLista : nullptr)
{
    // Makes this list the current one and remembers the one before it, so lists can be nested.
    // They must be destroyed in reverse order of creation for the right one to come back.
    if (m_facturacion)
        m_facturacion->m_efectosEnLista = this;
}

TMDFacturacion::TEfectosEnLista::~TEfectosEnLista()
{
    // Only restores the previous list. Bills still kept here are dropped, so Escribir has to be
    // called before the list goes out of scope.
    if (m_facturacion)
        m_facturacion->m_efectosEnLista = m_anterior;
}

bool TMDFacturacion::TEfectosEnLista::Guardar(const QString& Prefijo, const QString& Tabla, const QString& Columnas,
                                              const QVariantList& Valores)
{
    // Another company's bills go one by one: a bound list names its table plainly.
    if (!Prefijo.isEmpty())
        return false;
    m_efectos << TEfecto{Tabla, Columnas, Valores};
    return true;
}

// Whether a kept receivable bill of another invoice carries the mandate on the account, as the
// bills already written are asked.
bool TMDFacturacion::TEfectosEnLista::OtroConMandato(const QString& Referencia, const QString& Cuenta,
                                                     int NumeroEfecto) const
{
    // The columns of a receivable bill as TGrabacionEfectos::Cobro lists them.
    constexpr int kNumero = 1, kCuenta = 6, kReferencia = 13;
    for (const TEfecto& e : m_efectos)
        if (e.Tabla == QLatin1String("COBRO") && e.Valores.value(kReferencia).toString() == Referencia &&
            e.Valores.value(kCuenta).toString() == Cuenta && e.Valores.value(kNumero).toInt() != NumeroEfecto)
            return true;
    return false;
}

QList<TColumnaLista> TMDFacturacion::ColumnasEfectos(TSqlConnection& Conexion, const QString& Tabla,
                                                     const QString& Columnas)
{
    const QString clave = Tabla + QLatin1Char(':') + Columnas;
    // The column descriptions depend on both the table and the column list, so both form the key.
    // Within a batch they are looked up once per pair.
    if (m_lote && m_lote->ColumnasLista.contains(clave))
        return m_lote->ColumnasLista.value(clave);
    QStringList nombres;
    for (const QString& n : Columnas.split(QLatin1Char(','), Qt::SkipEmptyParts))
        nombres << n.trimmed();
    const QList<TColumnaLista> columnas = ColumnasListaDeTabla(Conexion, Tabla, nombres);
    if (m_lote)
        m_lote->ColumnasLista.insert(clave, columnas);
    return columnas;
}

bool TMDFacturacion::TEfectosEnLista::Escribir(TSqlConnection& Conexion)
{
    // The bills of one table and columns, in the order they were kept.
    QList<std::pair<QString, QString>> claves;
    QHash<std::pair<QString, QString>, TFilasLista> filas;
    // The list is emptied before anything is inserted, so a second call does not write the same
    // bills twice. After a failure they are gone as well and have to be calculated again.
    for (const TEfecto& e : std::exchange(m_efectos, {})) {
        const std::pair<QString, QString> clave{e.Tabla, e.Columnas};
        // The hash has no order of its own. This list keeps the tables in the order they first
        // appeared, which is the order they are written in.
        if (!filas.contains(clave))
            claves << clave;
        filas[clave] << e.Valores;
    }
    for (const auto& clave : claves) {
        // Stops at the first table that fails. No transaction is opened here, so undoing the
        // tables already written is up to the caller's.
        if (!InsertarLista(Conexion, clave.first, m_facturacion->ColumnasEfectos(Conexion, clave.first, clave.second),
                           filas[clave]))
            return false;
    }
    return true;
}

bool TMDFacturacion::InsertarEfecto(TSqlConnection& Conexion, const QString& Prefijo, const QString& Tabla,
                                    const QString& Columnas, const QVariantList& Valores, int Ejercicio,
                                    int NumeroEfecto, int NumeroOrden)
{
    QStringList marcas;
    for (int i = 0; i < Valores.size(); ++i)
        marcas << QStringLiteral("?");
    // Values are bound, while the prefix, table and columns go into the text itself and so must
    // come from the program, not from user input.
    const TSqlResult r = Conexion.Execute(QStringLiteral("INSERT INTO ") + Prefijo + Tabla + QStringLiteral(" (") +
                                              Columnas + QStringLiteral(") VALUES (") +
                                              marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                          Valores);
    if (r.ok)
        return true;
    const QString efecto = QString::number(Ejercicio) + QLatin1Char('/') + QString::number(NumeroEfecto) +
                           QLatin1Char('/') + QString::number(NumeroOrden);
    // For the message, "X.dbo." is cut at its first dot, so the user reads "X.COBRO".
    const QString donde =
        Prefijo.isEmpty() ? Tabla : Prefijo.left(Prefijo.indexOf(QLatin1Char('.'))) + QLatin1Char('.') + Tabla;
    MensajeAviso(r.category == TSqlErrorCategory::DuplicateKey
                     ? QStringLiteral("¡Ya existe el efecto ") + efecto + QStringLiteral(" en ") + donde +
                           QStringLiteral("! No se han grabado los vencimientos de la factura.")
                     : QStringLiteral("¡No se ha podido grabar el efecto ") + efecto + QStringLiteral(" en ") + donde +
                           QStringLiteral("!\n") + r.error);
    return false;
}

bool TMDFacturacion::CalcularVencimientosFactura(int NumeroFactura)
{
    AsegurarTabla(QStringLiteral("FACTURA"));
    const TSqlResult fac = Ejecutar(QStringLiteral("SELECT ") + QStringList(std::begin(kColumnasCabecera), std::end(kColumnasCabecera)).join(QStringLiteral(", ")) +
                                        QStringLiteral(" FROM FACTURA WHERE NumeroFactura = ?"),
                                    {NumeroFactura});
    if (!fac.ok || fac.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No es posible calcular los vencimientos porque no existe la factura!"));
        return false;
    }
    return VencimientosDeCabecera(NumeroFactura, fac.rows[0]);
}

bool TMDFacturacion::CalcularVencimientosFactura(int NumeroFactura, const TCamposFactura& Cabecera)
{
    QVector<QVariant> valores;
    valores.reserve(int(std::size(kColumnasCabecera)));
    // Takes the values from a header already in memory, in the order of kColumnasCabecera, so that
    // both overloads hand the same layout to VencimientosDeCabecera.
    for (const char* c : kColumnasCabecera)
        valores << Cabecera.value(ClaveCampo(c));
    return VencimientosDeCabecera(NumeroFactura, valores);
}

// The positions in h are those of kColumnasCabecera: 0 to 9 are the header's own data and 10 to 15
// the bank's. A column added or moved there has to be changed here too.
bool TMDFacturacion::VencimientosDeCabecera(int NumeroFactura, const QVector<QVariant>& h)
{
    for (const char* t : {"FACTURA", "FPAGO", "CLIENTE", "VENCIMTO", "COBRO", "PAGO", "CUENTA"})
        AsegurarTabla(QString::fromLatin1(t));
    TFacturaEfectos f;
    f.Numero = NumeroFactura;
    f.Fecha = SqlDateTimeArgument(h[0]).date();
    f.CodigoFPago = h[1];
    f.CodigoCliente = h[2].toInt();
    f.EmpresaContable = h[3].toInt();
    const QDateTime periodo = SqlDateTimeArgument(h[4]);
    f.FechaFinalPeriodo = EsFechaVacia(periodo) ? QDate() : periodo.date();
    f.Total = TImporte::DeVariant(h[5]);
    f.Anticipo = TImporte::DeVariant(h[6]);
    f.RetencionIRPF = TImporte::DeVariant(h[7]);
    f.CodigoMoneda = h[8];
    f.Cambio = h[9];
    for (int i = 10; i < 16; ++i)
        f.Banco << (h[i].isNull() ? QVariant(QString()) : h[i]);

    const TSqlResult fp = LeerEnLote(QStringLiteral("SELECT NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, "
                                                  "AFavorLibrado, SituacionEfecto, DomiciliacionFactura, "
                                                  "TipoFechaBase FROM FPAGO WHERE Codigo = ?"),
                                   {f.CodigoFPago});
    if (!fp.ok || fp.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No es posible calcular los vencimientos porque no existe la forma de pago!"));
        return false;
    }
    const QVector<QVariant>& t = fp.rows[0];
    f.NumeroEfectos = t[0].toInt();
    f.DiasPrimero = t[1].toInt();
    f.DiasCadencia = t[2].toInt();
    f.DiasNaturales = EsSI(TextoValorRecortado(t[3]));
    f.AFavorLibrado = TextoValorRecortado(t[4]);
    f.Posponer = f.AFavorLibrado != QLatin1String("NO");
    f.Situacion = TextoValorRecortado(t[5]);
    f.Domiciliar = EsSI(TextoValorRecortado(t[6]));
    f.TipoFechaBase = TextoValorRecortado(t[7]);

    const TSqlResult cli = LeerEnLote(kSqlClienteEfectos, {f.CodigoCliente});
    if (!cli.ok || cli.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No es posible calcular los vencimientos porque no existe el cliente!"));
        return false;
    }
    const QVector<QVariant>& c = cli.rows[0];
    f.Dias = {c[0].toInt(), c[1].toInt(), c[2].toInt()};
    f.MesVacaciones = c[3].toInt();
    f.CuentaContable = TextoValorRecortado(c[4]);
    f.CodigoBanco = c[5].isNull() ? QVariant(0) : c[5];
    // Terms without bills are a valid case: the result is success with nothing written. The
    // invoice's payment terms and customer must still exist, as they are checked first.
    if (f.NumeroEfectos <= 0)
        return true;

    const int ejercicio = GetEjercicio(Dia(f.Fecha));
    if (ejercicio == 0) {
        MensajeAviso(QStringLiteral("¡No es posible calcular el ejercicio contable de la fecha de la factura!"));
        return false;
    }
    // Starts as true because the parameter is read only for a negative total. For other invoices
    // the call below is skipped and leido keeps this value.
    bool leido = true;
    // A negative invoice goes to PAGO unless the parameter is "SI", in which case it stays in
    // COBRO with negative amounts.
    const bool negativosEnPago =
        f.Total < TImporte() && GestionEfectosNegativos(leido) != QLatin1String("SI");
    if (!leido) {
        MensajeAviso(QStringLiteral("¡No se ha podido leer la gestión de efectos negativos!"));
        return false;
    }

    // Base date.
    QDate base = f.Fecha;
    if (f.TipoFechaBase == QLatin1String("Operacion")) {
        const QDateTime ultima = FechaUltimaOperacion(NumeroFactura, {});
        // Without a last operation date the invoice date remains as the base.
        if (!EsFechaVacia(ultima))
            base = ultima.date();
    } else if (f.TipoFechaBase == QLatin1String("Periodo")) {
        if (f.FechaFinalPeriodo.isValid())
            base = f.FechaFinalPeriodo;
        else
            MensajeAviso(QStringLiteral("¡No existe un periodo definido en la factura para esta forma de pago! Se "
                                        "utilizará la Fecha de Factura como base del cálculo de los vencimientos."));
    }

    // Amounts: the net amount split in the currency's decimals, the remainder on the last bill;
    // the works edition may split another amount evenly.
    const int decimales = DecimalesMoneda(f.CodigoMoneda.toInt());
    const TImporte n(f.NumeroEfectos);
    // A total of 1000 with 150 withheld and 50 paid in advance leaves 800 to split.
    TImporte neto = f.Total - (f.RetencionIRPF + f.Anticipo);
    QList<TImporte> importes = neto.Repartir(f.NumeroEfectos, decimales);
    if (EsEdicionObras()) {
        const TSqlResult obra =
            Ejecutar(QStringLiteral("SELECT DtoRetencionFactura, DtoRetencionVto FROM PARAOBRA WHERE IdRegistro = 1"));
        const bool hay = obra.ok && !obra.rows.isEmpty();
        const bool dtoFactura = hay && EsSI(TextoValorRecortado(obra.rows[0][0]));
        const bool dtoVto = hay && EsSI(TextoValorRecortado(obra.rows[0][1]));
        // Compared with "NO" exactly. A blank setting is neither yes nor no, and then the normal
        // split above stands.
        const bool sinFactura = hay && TextoValorRecortado(obra.rows[0][0]) == QLatin1String("NO");
        if (dtoVto && (dtoFactura || sinFactura)) {
            // With the discount on the invoice only the advance is taken off the total; with "NO"
            // the works retention and the income tax withheld are taken off too.
            const TImporte repartido =
                dtoFactura ? f.Total - f.Anticipo
                           : f.Total - (f.Anticipo + CalculaImporteRetencionObra(NumeroFactura) + f.RetencionIRPF);
            // Here the bills get the same rounded share and no remainder is moved to the last one:
            // 100 over three bills with two decimals gives 33.33 each.
            importes = QList<TImporte>(f.NumeroEfectos, (repartido / n).Redondeado(decimales));
        }
    }

    const int maximoDias = [&] {
        bool numero = false;
        const int m = f.AFavorLibrado.toInt(&numero);
        // "60" gives a maximum of 60 days. A text such as "NO" gives 0, which CalcularLeyMorosidad
        // takes as no maximum.
        return numero ? m : 0;
    }();
    const QString prefijo = PrefijoEmpresaContable(f.EmpresaContable);
    // Covers the bills of the invoice as a whole: if one cannot be written, the failure return
    // undoes those inserted before it.
    TTransaccion transaccion(m_db);
    TGrabacionEfectos grabar(
        Conexion(), f, ejercicio, prefijo,
        [this](const QString& Sql, const QVariantList& Valores) { return LeerEnLote(Sql, Valores); }, m_efectosEnLista);
    QDate vencimiento = base;
    for (int orden = 1; orden <= f.NumeroEfectos; ++orden) {
        // Starts from the previous bill's adjusted date, so a shift carries over. With base 15
        // March, 30 days each time and payment day 10, the first bill goes from 15 April to 10
        // May, and the second falls on 10 June.
        vencimiento = SiguienteVencimiento(vencimiento, orden == 1 ? f.DiasPrimero : f.DiasCadencia, f.DiasNaturales);
        vencimiento = CalcularDiasFijosPago(vencimiento, f.Dias, f.Posponer);
        bool ok = false;
        vencimiento = CalcularVtosForzados(vencimiento, f.CodigoCliente, ok);
        if (!ok) {
            MensajeAviso(QStringLiteral("¡No se han podido leer los vencimientos forzados del cliente!"));
            return transaccion.Fallar();
        }
        vencimiento = CalcularMesVacaciones(vencimiento, f.MesVacaciones, f.Dias.Dia1);
        // Comes last because the payment day, the forced date and the holiday month can all push
        // the date beyond the maximum. It measures from the original base, not from the previous
        // bill.
        vencimiento = CalcularLeyMorosidad(vencimiento, base, maximoDias, f.Dias);
        const TImporte& importe = importes[orden - 1];
        // A zero bill is not written, but its due date has been worked out and its order number
        // used, so the bills after it keep their place.
        if (importe.EsCero())
            continue;
        if (!(negativosEnPago ? grabar.Pago(orden, vencimiento, importe) : grabar.Cobro(orden, vencimiento, importe)))
            return transaccion.Fallar();
    }
    return transaccion.Confirmar();
}

bool TMDFacturacion::EliminarVencimientosFactura(int NumeroFactura, const QString& NombreTabla, int EmpresaContable)
{
    // Only the two bill tables are ever named into the statement.
    const QString tabla = NombreTabla.trimmed().toUpper();
    if (tabla != QLatin1String("COBRO") && tabla != QLatin1String("PAGO"))
        return false;
    QVariant fecha;
    if (!Consultar(QStringLiteral("SELECT Fecha FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura}, fecha) ||
        fecha.isNull())
        return false;
    // The year comes from the invoice's stored date. Bills must therefore be deleted before that
    // date is moved to another accounting year, or they will not be found.
    const int ejercicio = GetEjercicio(SqlDateTimeArgument(fecha));
    if (ejercicio == 0)
        return false;
    AsegurarTabla(tabla);
    const QString prefijo = PrefijoEmpresaContable(EmpresaContable);
    return EnTransaccion(m_db, [&] {
        QString sql = QStringLiteral("DELETE FROM ") + prefijo + tabla +
                      QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ?");
        // Only orders from 100 up belong to sales invoices, so payables with lower orders under
        // the same year and number are left alone.
        if (tabla == QLatin1String("PAGO"))
            sql += QStringLiteral(" AND NumeroOrden >= ") + QString::number(kOrdenPagos);
        const TSqlResult r = Ejecutar(sql, {ejercicio, NumeroFactura});
        if (!r.ok)
            MensajeAviso(QStringLiteral("¡No se han podido eliminar los vencimientos de la factura ") +
                         QString::number(NumeroFactura) + QStringLiteral("!\n") + r.error);
        // A delete that finds no bills is also a success. A false result makes the surrounding
        // transaction fail.
        return r.ok;
    });
}
