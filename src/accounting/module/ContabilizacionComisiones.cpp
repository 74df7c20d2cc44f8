/*
 * Posts the agents' commissions of a range of sales invoices as a single journal entry.
 * PrepararMascara has to fill the two mask slots first; Contabilizar refuses to start while either
 * account is empty. Comisiones then reads the invoices, drops those that the options or Cobrada
 * rule out and takes each commission from the sales engine. Contabilizar writes the credits, the
 * balancing debit and the invoice marks in one transaction, so a failed line or mark leaves none
 * of them and the run returns -1.
 */
#include "accounting/module/ContabilizacionComisiones.h"

#include "accounting/module/ContabilizacionVentas.h"
#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/TMDFacturacion.h"

TContabilizacionComisiones::TContabilizacionComisiones(TXOQDatabase* Database, TMDContabilidad& Conta,
                                                       TMDFacturacion& Facturacion)
    : m_db(Database)
    , m_conta(Conta)
    , m_facturacion(Facturacion)
{
}

bool TContabilizacionComisiones::PrepararMascara(int NumeroMascara)
{
    // Slot 0 gives the fallback account and the concept of the credits, slot 1 the account and
    // concept of the debit; Comisiones and Contabilizar read them later.
    return m_facturacion.TestMascaraComisionesOK(NumeroMascara, CuentasMascara, ConceptosMascara);
}

bool TContabilizacionComisiones::Cobrada(int NumeroFactura, const QDateTime& Fecha, int EmpresaFactura,
                                         TOpcionesEnlaceComisiones::TControl Control)
{
    if (Control == TOpcionesEnlaceComisiones::SinControl)
        return true;
    const QString cobro = TMDFacturacion::PrefijoEmpresaContable(EmpresaFactura) + QStringLiteral("COBRO");
    // A bill is found by the fiscal year of the invoice date together with the invoice number, so
    // the same number in another year is not mistaken for it.
    const QVariantList clave{m_facturacion.GetEjercicio(Fecha), NumeroFactura};
    TSqlConnection& c = m_db->Conexion();
    if (Control == TOpcionesEnlaceComisiones::EfectosCobrados) {
        // At least one collected bill whose commission is not settled yet (no settlement date:
        // the empty date or none).
        const TSqlResult r = c.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + cobro +
                                           QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND Situacion = "
                                                          "'Contabilizado' AND (FechaLiquidacionComision IS NULL OR "
                                                          "FechaLiquidacionComision = ?)"),
                                       clave + QVariantList{FechaVacia()});
        // Unpaid bills beside the collected one do not matter here: 1 collected and unsettled bill
        // out of 3 lets the invoice through. A failed query keeps it out.
        return r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() > 0;
    }
    // The remaining control asks the opposite question, whether a bill is still open in one of
    // these situations. One open bill out of 3 holds the invoice back, and an invoice with no
    // bills at all passes.
    const TSqlResult r = c.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + cobro +
                                       QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND Situacion IN "
                                                      "('Pendiente Aceptar', 'Remesable', 'No Remesable', "
                                                      "'Impagado', 'Negociado')"),
                                   clave);
    return !r.ok || r.rows.isEmpty() || r.rows[0][0].toInt() == 0;
}

QList<TContabilizacionComisiones::TComision>
TContabilizacionComisiones::Comisiones(const TOpcionesEnlaceComisiones& O)
{
    QList<TComision> lista;
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT F.NumeroFactura, F.Fecha, F.EmpresaContable, F.ContabilizadaComisiones, A.CuentaContable "
                       "FROM FACTURA F LEFT JOIN AGENTE A ON A.Codigo = F.CodigoAgente WHERE F.Fecha >= ? AND "
                       "F.Fecha <= ? AND F.NumeroFactura >= ? AND F.NumeroFactura <= ? AND F.CodigoCliente >= ? AND "
                       "F.CodigoCliente <= ? AND F.CodigoAgente >= ? AND F.CodigoAgente <= ? ORDER BY F.NumeroFactura"),
        {InicioDia(O.DesdeFecha), InicioDia(O.HastaFecha), O.DesdeFactura, O.HastaFactura, O.DesdeCliente,
         O.HastaCliente, O.DesdeAgente, O.HastaAgente});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No se han podido leer las facturas!: ") + r.error);
        return lista;
    }
    // Company 0 in the options stands for the active company, and an invoice whose own company is
    // 0 passes the test below in any case. With company 2 chosen, invoices of 0 and 2 stay and
    // those of 3 are skipped.
    const int empresa = O.EmpresaContable == 0 ? CodigoEmpresaActiva : O.EmpresaContable;
    for (const auto& f : r.rows) {
        const int numero = f[0].toInt();
        const int suya = f[2].toInt();
        if (O.SoloEmpresaContableCoincidente && suya != 0 && suya != empresa)
            continue;
        if (!O.Reenlace && TextoValorRecortado(f[3]) == QLatin1String("SI"))
            continue;
        if (!Cobrada(numero, SqlDateTimeArgument(f[1]), suya, O.Control))
            continue;
        TComision k;
        k.NumeroFactura = numero;
        k.Cuenta = TextoValorRecortado(f[4]);
        // The agent is read through a left join, so an invoice without a known agent, or whose
        // agent has no account, still arrives here and is credited to the mask's account.
        if (k.Cuenta.isEmpty())
            k.Cuenta = CuentasMascara[0];
        QString resultado;
        // The engine answers with a text of fields parted by '|', and only the first one, the
        // commission, is used. The last argument is true only when the run goes by collected
        // bills.
        m_facturacion.TotalesComisionFactura(numero, O.AplicarDtos, resultado, {}, false,
                                             O.Control == TOpcionesEnlaceComisiones::EfectosCobrados);
        // A commission that is no number counts as 0.
        TImporte::Leer(resultado.section(QLatin1Char('|'), 0, 0).trimmed(), k.Importe);
        lista << k;
    }
    return lista;
}

int TContabilizacionComisiones::Contabilizar(const TOpcionesEnlaceComisiones& O, const std::function<void()>& Listado)
{
    DesdeNumeroAsiento = HastaNumeroAsiento = 0;
    if (CuentasMascara[0].isEmpty() || CuentasMascara[1].isEmpty() || !AccesoEmpresaContableOK(O.EmpresaContable))
        return -1;
    if (m_db->InTransaction()) {
        MensajeAviso(QStringLiteral("¡ Hay otra transacción activa en curso !. Debe finalizarla previamente."));
        return -1;
    }
    const QList<TComision> comisiones = Comisiones(O);
    if (comisiones.isEmpty()) {
        MensajeInformacion(QStringLiteral("No hay facturas que contabilizar"));
        return 0;
    }
    TMDContabilidad::TApunte a;
    a.Ejercicio = O.Ejercicio;
    a.Fecha = InicioDia(O.FechaAsiento);
    a.NumeroDiario = O.NumeroDiario;
    const QString tipo = O.SolicitarRepartoAnalitica ? QString() : QStringLiteral("Auto");
    TImporte total;
    QString primera;
    for (const TComision& k : comisiones) {
        // The total is added up from the same amounts that are credited, so the debit matches the
        // credits exactly. The first account found becomes the contra account of that debit.
        total += k.Importe;
        if (primera.isEmpty())
            primera = k.Cuenta;
    }
    // A manual distribution is answered before the transaction opens.
    if (O.SolicitarRepartoAnalitica) {
        // Answers left from an earlier run are dropped first. The questions carry the accounts and
        // amounts of the lines written later: one credit per invoice and then the debit of the
        // total.
        m_conta.OlvidarRepartosSolicitados();
        for (const TComision& k : comisiones) {
            a.CodigoCuenta = k.Cuenta;
            a.ImporteHaber = k.Importe;
            m_conta.SolicitarRepartoAnalitica(a);
        }
        a.CodigoCuenta = CuentasMascara[1];
        a.ImporteHaber = {};
        a.ImporteDebe = total;
        m_conta.SolicitarRepartoAnalitica(a);
        a.ImporteDebe = {};
    }
    bool bien = false;
    try {
        TTransaccion t(m_db);
        int asiento = 0;
        const auto linea = [&](const QString& Cuenta, int Concepto, const QString& Contra, const QString& Descripcion,
                               const TImporte& Debe, const TImporte& Haber) {
            // A zero line is left out before the header is made. Commissions of 10 and -10 give
            // two credits and a total of 0, so the debit is skipped and the entry still balances;
            // when all are 0 no entry is made and asiento stays 0.
            if (TMDContabilidad::EsCeroContable(Debe) && TMDContabilidad::EsCeroContable(Haber))
                return;
            if (asiento == 0) {
                asiento = m_conta.AgregarAsiento(O.Ejercicio, O.NumeroAsientoInicial, a.Fecha, O.NumeroDiario,
                                                 QStringLiteral("Normal"));
                if (asiento == 0) {
                    m_db->MarcarTransaccionFallida();
                    return;
                }
            }
            a.NumeroAsiento = asiento;
            a.CodigoCuenta = Cuenta;
            a.CodigoConcepto = Concepto;
            a.CodigoContrapartida = Contra;
            a.Descripcion = m_conta.Conexion().CutToColumnWidth(m_conta.Tabla(QStringLiteral("APUNTE")),
                                                                QStringLiteral("Descripcion"), Descripcion);
            a.ImporteDebe = Debe;
            a.ImporteHaber = Haber;
            if (m_conta.AgregarApunteYAnalitica(a, tipo) < 0)
                m_db->MarcarTransaccionFallida();
        };
        for (const TComision& k : comisiones)
            linea(k.Cuenta, ConceptosMascara[0], CuentasMascara[1],
                  QStringLiteral("Fra.N.") + QString::number(k.NumeroFactura), {}, k.Importe);
        linea(CuentasMascara[1], ConceptosMascara[1], primera, {}, total, {});
        DesdeNumeroAsiento = HastaNumeroAsiento = asiento;
        if (Listado && !m_db->TransaccionFallida())
            Listado();
        QList<int> numeros;
        for (const TComision& k : comisiones)
            numeros << k.NumeroFactura;
        for (int n : numeros) {
            const TSqlResult r = m_db->Conexion().Execute(
                QStringLiteral("UPDATE FACTURA SET ContabilizadaComisiones = 'SI' WHERE NumeroFactura = ?"), {n});
            // Exactly one row has to change. An error or any other count fails the whole run, the
            // entry included, so no commission is posted without its mark.
            if (!r.ok || r.rowsAffected != 1) {
                MensajeAviso(QStringLiteral("¡La factura ") + QString::number(n) + QStringLiteral(" no ha sido marcada!"));
                m_db->MarcarTransaccionFallida();
                break;
            }
        }
        bien = t.Confirmar();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    // Done on both outcomes, as the answers hold only for this run.
    m_conta.OlvidarRepartosSolicitados();
    if (!bien) {
        DesdeNumeroAsiento = HastaNumeroAsiento = 0;
        MensajeAviso(kTransaccionIncompleta);
        return -1;
    }
    // Invoices with a zero commission are counted too, because they were marked although they gave
    // no line.
    return int(comisiones.size());
}
