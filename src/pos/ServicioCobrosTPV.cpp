/*
 * Finds the invoice behind a counter movement, lists and totals its bills, and writes the movement
 * with what follows from it. BuscarFactura comes first: it fixes the exercise, document and bills'
 * table that the listing, the totals and the settlement take from TFacturaCobro. Registrar drives
 * the writing inside one TTransaccion and calls SaldarEfecto, which hands a difference to
 * SepararDiferencia or ConsumirExceso. There a failed statement raises EFalloCobro and a refused
 * posting returns false; Registrar turns both into Motivo with Grabado left false.
 */
#include "pos/ServicioCobrosTPV.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "pos/TMDPuntoVenta.h"
#include "sales/engine/TMDFacturacion.h"

namespace
{

// Absent from both lists of EstadosPendientes, so a bill in this state stops matching
// FiltroPendientes: it is no longer listed, settled again or consumed.
const QString kEfectoContabilizado = QStringLiteral("Contabilizado");

bool EsModoCobro(const QString& Modo)
{
    return Modo == QLatin1String("Cobro");
}

QDateTime FechaEfecto(const QVariant& Valor)
{
    return Valor.isNull() ? QDateTime() : SqlDateTimeArgument(Valor);
}

// A failed statement inside the recording: its text is the reason the user reads.
struct EFalloCobro
{
    QString Motivo;
};

// Turns a failed result into an exception, so helpers that return nothing can stop the recording
// from any depth and Registrar reports the statement's text.
void ExigirCobro(const TSqlResult& r)
{
    if (!r.ok)
        throw EFalloCobro {r.error};
}

} // namespace

TServicioCobrosTPV::TServicioCobrosTPV(TXOQDatabase* Database, TMDPuntoVenta* PuntoVenta)
    : m_db(Database)
    , m_tpv(PuntoVenta)
    , m_c(Database->Conexion())
{
}

QStringList TServicioCobrosTPV::EstadosPendientes(const QString& Modo)
{
    if (EsModoCobro(Modo))
        return {QStringLiteral("Pendiente Aceptar"), QStringLiteral("No Remesable"), QStringLiteral("Remesable")};
    return {QStringLiteral("Iniciativa Propia"), QStringLiteral("Iniciativa Proveedor"),
            QStringLiteral("Pendiente Aceptar")};
}

QString TServicioCobrosTPV::TablaEfectos(const QString& Modo)
{
    return EsModoCobro(Modo) ? QStringLiteral("COBRO") : QStringLiteral("PAGO");
}

QString TServicioCobrosTPV::OrigenContable(const QString& Modo, bool Metalico)
{
    if (!EsModoCobro(Modo))
        return QStringLiteral("Pago");
    return Metalico ? QStringLiteral("Cobro Metalico") : QStringLiteral("Cobro");
}

// The pending states as bound values: "Situacion IN (?, ?, ?)".
QString TServicioCobrosTPV::FiltroPendientes(const QString& Modo, QVariantList& Valores) const
{
    const QStringList estados = EstadosPendientes(Modo);
    QStringList marcas;
    // Values are appended in step with the marks, so the caller must already have put in those of
    // the marks that precede the filter.
    for (const QString& e : estados) {
        Valores << e;
        marcas << QStringLiteral("?");
    }
    return QStringLiteral("Situacion IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Gives the key under which the other methods look for the bills. A failed query and a missing
// invoice both come back as nullopt, so the caller cannot tell them apart.
std::optional<TFacturaCobro> TServicioCobrosTPV::BuscarFactura(const QString& Modo, int Tercero, const QString& Numero)
{
    const QString numero = Numero.trimmed();
    if (numero.isEmpty())
        return std::nullopt;
    TFacturaCobro f;
    f.Modo = EsModoCobro(Modo) ? QStringLiteral("Cobro") : QStringLiteral("Pago");
    TSqlResult r;
    if (EsModoCobro(Modo)) {
        // A customer number has to be a whole number, so "15A" ends here without a query; a
        // supplier's number is compared as the text typed.
        bool entero = false;
        const int n = numero.toInt(&entero);
        if (!entero)
            return std::nullopt;
        r = m_c.Execute(QStringLiteral("SELECT NumeroFactura, Fecha, CodigoCliente, ImporteAnticipo, EmpresaContable "
                                       "FROM FACTURA WHERE NumeroFactura = ?"),
                        {n});
    } else {
        // A supplier's invoice number is only unique with its supplier.
        r = m_c.Execute(QStringLiteral("SELECT NumeroDocumento, Fecha, CodigoProveedor, ImporteAnticipo, 0 "
                                       "FROM FACTURAC WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
                        {Tercero, numero});
    }
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    const auto& fila = r.rows[0];
    f.NumeroEfecto = fila[0].toInt();
    const QDateTime fecha = FechaEfecto(fila[1]);
    TMDFacturacion* facturacion = m_tpv && m_tpv->Facturacion ? m_tpv->Facturacion : MDFacturacion();
    // GetEjercicio is asked only with a valid date. When it gives 0, or there is no TMDFacturacion
    // to ask, the year of the invoice's date serves: an invoice of May 2023 gets 2023.
    const int ejercicio = facturacion && fecha.isValid() ? facturacion->GetEjercicio(fecha) : 0;
    f.Ejercicio = ejercicio != 0 ? ejercicio : fecha.date().year();
    f.Tercero = fila[2].toInt();
    f.Anticipo = fila[3].toDouble();
    f.EmpresaContable = fila[4].toInt();
    // The active company counts as 0, so PrefijoEmpresaContable receives a company number only
    // when the books are another company's. Payments take no prefix.
    const int otra = f.EmpresaContable == CodigoEmpresaActiva ? 0 : f.EmpresaContable;
    f.TablaEfectos = (EsModoCobro(Modo) ? TMDFacturacion::PrefijoEmpresaContable(otra) : QString()) + TablaEfectos(Modo);
    return f;
}

// A failed query gives an empty list, the same answer as an invoice with nothing pending.
QList<TEfectoPendiente> TServicioCobrosTPV::EfectosPendientes(const TFacturaCobro& Factura)
{
    QVariantList valores {Factura.Ejercicio, Factura.NumeroEfecto};
    const QString filtro = FiltroPendientes(Factura.Modo, valores);
    const TSqlResult r = m_c.Execute(QStringLiteral("SELECT NumeroOrden, FechaVencimiento, Importe, CodigoMoneda, "
                                                    "Observaciones FROM ") +
                                         Factura.TablaEfectos +
                                         QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND ") + filtro +
                                         QStringLiteral(" ORDER BY NumeroOrden"),
                                     valores);
    QList<TEfectoPendiente> efectos;
    if (!r.ok)
        return efectos;
    for (const auto& f : r.rows) {
        TEfectoPendiente e;
        e.Orden = f[0].toInt();
        e.Vencimiento = FechaEfecto(f[1]);
        e.Importe = f[2].toDouble();
        // A currency that is missing or cannot be read leaves the abbreviation empty; the bill is
        // listed all the same.
        const TSqlResult m =
            m_c.Execute(QStringLiteral("SELECT Abreviatura FROM MONEDA WHERE Codigo = ?"), {f[3].toInt()});
        e.Moneda = m.ok && !m.rows.isEmpty() ? TextoValorRecortado(m.rows[0][0]) : QString();
        e.Observaciones = TextoValor(f[4]);
        efectos << e;
    }
    return efectos;
}

std::optional<TEfectoPendiente> TServicioCobrosTPV::EfectoPendiente(const TFacturaCobro& Factura, int Orden)
{
    for (const TEfectoPendiente& e : EfectosPendientes(Factura))
        if (e.Orden == Orden)
            return e;
    return std::nullopt;
}

void TServicioCobrosTPV::Totales(const TFacturaCobro& Factura, const QString& Numero, double& Pendiente,
                                 double& Contabilizado)
{
    // Both stay at zero when either query fails, so a total read by halves is not given out.
    Pendiente = Contabilizado = 0;
    const auto base = [](double Importe, double Cambio) {
        return TMDPuntoVenta::ImporteEfectivoDe(Importe, Cambio, false);
    };
    // There is no filter by state: a settled bill keeps its row with the amount paid, and the
    // till's movement offsets it. A bill of 100 paid with 60 becomes 60 settled and 40 new; the
    // bills add up to 100, the movement takes off 60 and 40 is pending.
    const TSqlResult efectos =
        m_c.Execute(QStringLiteral("SELECT Importe, Cambio FROM ") + Factura.TablaEfectos +
                        QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ?"),
                    {Factura.Ejercicio, Factura.NumeroEfecto});
    // The typed number goes through the same toInt with which Registrar stores it in the movement.
    // For a supplier invoice that is not the NumeroDocumento its bills are under.
    const TSqlResult caja = m_c.Execute(QStringLiteral("SELECT Importe, Cambio FROM EFECTIVO WHERE "
                                                       "CodigoClienteProveedor = ? AND Tipo = ? AND NumeroEfecto = ?"),
                                        {Factura.Tercero, Factura.Modo, Numero.trimmed().toInt()});
    if (!efectos.ok || !caja.ok)
        return;
    for (const auto& e : efectos.rows)
        Pendiente += base(e[0].toDouble(), e[1].toDouble());
    for (const auto& e : caja.rows)
        Contabilizado += base(e[0].toDouble(), e[1].toDouble());
    Pendiente -= Contabilizado;
}

double TServicioCobrosTPV::PendienteDocumento(const QString& Modo, int Tercero, int Numero)
{
    // Without this test another kind of movement would be looked up as a supplier invoice, since
    // BuscarFactura treats whatever is not "Cobro" as "Pago".
    if (Modo != QLatin1String("Cobro") && Modo != QLatin1String("Pago"))
        return 0;
    double pendiente = 0, contabilizado = 0;
    if (const auto f = BuscarFactura(Modo, Tercero, QString::number(Numero)))
        Totales(*f, QString::number(Numero), pendiente, contabilizado);
    return pendiente;
}

bool TServicioCobrosTPV::Fallo(const QString& Motivo, TResultadoCobro& Resultado)
{
    Resultado.Motivo = Motivo;
    return false;
}

// Writes the movement first and settles the bill after it. A movement without invoice or order, or
// whose invoice is not found or whose bill is not pending, is still recorded on its own. Callers
// must judge by Grabado: Contador and EfectoSaldado may already be filled when a later step fails.
TResultadoCobro TServicioCobrosTPV::Registrar(const TMovimientoCobro& Movimiento, const QString& CuentaCaja)
{
    TResultadoCobro resultado;
    const int moneda = ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("CodigoMonedaEuro")).toInt() : 0;
    const double cambio = ModuloDatos ? ModuloDatos->CambioMoneda(moneda) : 1;
    const QVariant factura = Movimiento.Factura.trimmed().isEmpty() ? QVariant() : QVariant(Movimiento.Factura.trimmed().toInt());
    // An order means nothing without its invoice, so it is stored as null when the invoice is
    // blank, and also when it is 0.
    const QVariant orden = factura.isNull() || Movimiento.Orden == 0 ? QVariant() : QVariant(Movimiento.Orden);
    const QString descripcion =
        m_c.CutToColumnWidth(QStringLiteral("EFECTIVO"), QStringLiteral("Descripcion"), Movimiento.Descripcion);
    try {
        TTransaccion t(m_db);
        const auto escrito = TNumeracion(m_c).InsertarSiguiente(
            QStringLiteral("EFECTIVO"), QStringLiteral("Contador"),
            [&](qint64 numero) {
                // The statement must use the number it is handed, since InsertarSiguiente picks it
                // and reports it as escrito.Numero. Day and hour go in two columns: Fecha at
                // midnight, and Hora as a time on 30 December 1899, the zero day of Delphi and OLE
                // dates.
                return m_c.Execute(
                    QStringLiteral("INSERT INTO EFECTIVO (Contador, Tipo, NumeroEfecto, NumeroOrden, Descripcion, "
                                   "CodigoClienteProveedor, CodigoAgente, Fecha, Hora, Importe, CodigoMoneda, Cambio) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {numero, Movimiento.Modo, factura, orden, descripcion, Movimiento.ClienteProveedor,
                     Movimiento.Agente, QDateTime(Movimiento.Fecha, QTime()),
                     QDateTime(QDate(1899, 12, 30), Movimiento.Hora), Movimiento.Importe, moneda, cambio});
            },
            0);
        if (!escrito.Ok()) {
            Fallo(escrito.Motivo(), resultado);
            t.Fallar();
            return resultado;
        }
        resultado.Contador = int(escrito.Numero);
        if (!factura.isNull() && !orden.isNull()) {
            const auto f = BuscarFactura(Movimiento.Modo, Movimiento.ClienteProveedor, Movimiento.Factura);
            if (f && !SaldarEfecto(Movimiento, *f, CuentaCaja, resultado)) {
                t.Fallar();
                return resultado;
            }
        }
        if (!t.Confirmar()) {
            Fallo(QStringLiteral("la transacción no se ha completado"), resultado);
            return resultado;
        }
    } catch (const EFalloCobro& e) {
        resultado.Motivo = e.Motivo;
        return resultado;
    } catch (const std::exception& e) {
        resultado.Motivo = QString::fromUtf8(e.what());
        return resultado;
    }
    resultado.Grabado = true;
    return resultado;
}

// Returns true when the bill was settled and also when none was pending; false means the posting
// was refused, with the reason already in Resultado. Failed statements leave by exception instead.
bool TServicioCobrosTPV::SaldarEfecto(const TMovimientoCobro& Movimiento, const TFacturaCobro& Factura,
                                      const QString& CuentaCaja, TResultadoCobro& Resultado)
{
    QVariantList valores {Factura.Ejercicio, Factura.NumeroEfecto, Movimiento.Orden};
    const QString filtro = FiltroPendientes(Factura.Modo, valores);
    const TSqlResult r = m_c.Execute(QStringLiteral("SELECT * FROM ") + Factura.TablaEfectos +
                                         QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden = ? "
                                                        "AND ") +
                                         filtro,
                                     valores);
    ExigirCobro(r);
    if (r.rows.isEmpty())
        return true; // no pending bill: the movement alone
    QStringList columnas;
    for (const auto& c : r.columns)
        columnas << c.name;
    // The row as it was before the update: SepararDiferencia copies the pending state and the old
    // due date from it.
    const QVector<QVariant> fila = r.rows[0];
    const double importeEfecto = fila[r.ColumnIndex(QStringLiteral("Importe"))].toDouble();
    // Compared exactly: any difference is split off or consumed.
    const double diferencia = importeEfecto - Movimiento.Importe;
    const QDateTime fecha(Movimiento.Fecha, QTime());
    // The settled bill takes the amount paid and the day of the movement. This must come before
    // ConsumirExceso, whose query would otherwise find this bill still pending and take the excess
    // from it.
    ExigirCobro(m_c.Execute(QStringLiteral("UPDATE ") + Factura.TablaEfectos +
                           QStringLiteral(" SET Situacion = ?, Importe = ?, FechaVencimiento = ? "
                                          "WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden = ?"),
                       {kEfectoContabilizado, Movimiento.Importe, fecha, Factura.Ejercicio, Factura.NumeroEfecto,
                        Movimiento.Orden}));
    Resultado.EfectoSaldado = true;
    // A bill of 100 gives 40 when 60 is paid and -30 when 130 is paid; the sign picks the branch
    // at the end, and zero takes neither.
    Resultado.Diferencia = diferencia;
    // Without a cash account or the till's module there is no posting, and the bill is settled all
    // the same. The reference reads exercise/document/order, for instance 2023/1501/2.
    if (!CuentaCaja.trimmed().isEmpty() && m_tpv) {
        const QString referencia = QString::number(Factura.Ejercicio) + QLatin1Char('/') +
                                   QString::number(Factura.NumeroEfecto) + QLatin1Char('/') +
                                   QString::number(Movimiento.Orden);
        if (!m_tpv->ContabilizarEfectoEnTransaccion(OrigenContable(Movimiento.Modo, Movimiento.Metalico), referencia,
                                                    fecha, CuentaCaja.trimmed(), Movimiento.Descripcion))
            return Fallo(QStringLiteral("no se ha podido contabilizar el efecto ") + referencia, Resultado);
    }
    if (diferencia > 0)
        SepararDiferencia(Factura, fila, columnas, diferencia);
    else if (diferencia < 0)
        ConsumirExceso(Factura, Movimiento.Fecha, -diferencia);
    return true;
}

// A short payment leaves the rest as a new bill: the settled one as it was, due date included,
// for the difference, under the invoice's next order.
void TServicioCobrosTPV::SepararDiferencia(const TFacturaCobro& Factura, const QVector<QVariant>& Fila,
                                           const QStringList& Columnas, double Diferencia)
{
    // Settled bills count too, so the new order is above them all: with orders 1 to 3 in the table
    // the rest goes in as 4. A null maximum reads as 0 and gives 1.
    const TSqlResult maximo =
        m_c.Execute(QStringLiteral("SELECT MAX(NumeroOrden) FROM ") + Factura.TablaEfectos +
                        QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ?"),
                    {Factura.Ejercicio, Factura.NumeroEfecto});
    ExigirCobro(maximo);
    const int siguiente = (maximo.rows.isEmpty() ? 0 : maximo.rows[0][0].toInt()) + 1;
    QVariantList valores;
    QStringList marcas;
    // Columns come from the SELECT * of SaldarEfecto, so one added to the table is carried along
    // without a change here.
    for (int i = 0; i < Columnas.size(); ++i) {
        const QString& c = Columnas[i];
        if (c.compare(QLatin1String("Importe"), Qt::CaseInsensitive) == 0)
            valores << Diferencia;
        else if (c.compare(QLatin1String("NumeroOrden"), Qt::CaseInsensitive) == 0)
            valores << siguiente;
        else
            valores << Fila[i];
        marcas << QStringLiteral("?");
    }
    ExigirCobro(m_c.Execute(QStringLiteral("INSERT INTO ") + Factura.TablaEfectos + QStringLiteral(" (") +
                           Columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                       valores));
}

// An over-payment is taken from the invoice's later pending bills in key order: a bill larger
// than what is left is reduced and the walk ends, a smaller one is deleted and the walk goes on.
// What exceeds every bill stays on the settled one.
void TServicioCobrosTPV::ConsumirExceso(const TFacturaCobro& Factura, const QDate& Fecha, double Exceso)
{
    // The settled bill is out of this query by its new state. Orders are not compared with its
    // own, so pending bills with a lower number are taken as well.
    QVariantList valores {Factura.Ejercicio, Factura.NumeroEfecto};
    const QString filtro = FiltroPendientes(Factura.Modo, valores);
    const TSqlResult r = m_c.Execute(QStringLiteral("SELECT NumeroOrden, Importe FROM ") + Factura.TablaEfectos +
                                         QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND ") + filtro +
                                         QStringLiteral(" ORDER BY NumeroOrden"),
                                     valores);
    ExigirCobro(r);
    const QString clave = QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden = ?");
    // With bill 1 of 50 paid with 100 and bills 2 of 30 and 3 of 40 pending, Exceso starts at 50.
    // Bill 2 is deleted and 20 is left; bill 3 is larger and drops to 20. The invoice still adds
    // up to 120.
    for (const auto& f : r.rows) {
        if (Exceso <= 0)
            break;
        const int orden = f[0].toInt();
        const double importe = f[1].toDouble();
        // Strictly larger: a bill equal to the excess is deleted rather than left at 0. A reduced
        // bill also takes the movement's date as its due date.
        if (importe > Exceso) {
            ExigirCobro(m_c.Execute(QStringLiteral("UPDATE ") + Factura.TablaEfectos +
                                   QStringLiteral(" SET Importe = ?, FechaVencimiento = ?") + clave,
                               {importe - Exceso, QDateTime(Fecha, QTime()), Factura.Ejercicio, Factura.NumeroEfecto,
                                orden}));
            break;
        }
        ExigirCobro(m_c.Execute(QStringLiteral("DELETE FROM ") + Factura.TablaEfectos + clave,
                           {Factura.Ejercicio, Factura.NumeroEfecto, orden}));
        Exceso -= importe;
    }
}
