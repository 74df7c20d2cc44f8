// The journal entry of a goods receipt: the receipt's lines not covered by a posted supplier
// invoice credited to the suppliers' account and debited to their purchase accounts, in the
// base currency at the receipt's rate, with a line on the exchange-difference account when the
// conversion leaves the entry out of balance. Rebuilt whole at every call, through the
// accounting services, in the receipt's transaction.
#include "purchasing/orders/TMDCompras.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTypedRows.h"

#include <QHash>
#include <QPair>

namespace
{
// Prefix of the notices that carry a reason after it, so a call site adds only the reason.
const QString kErrorAsientoEntrada = QStringLiteral("¡Error modificando el asiento del registro de entrada!. Motivo: ");

// The concept and account of one function of the receipts' mask.
struct TLineaMascara
{
    // Both stay as trimmed text; an empty one means the mask has no usable line for that function,
    // which is what the check before posting tests.
    QString Concepto, Cuenta;
};

// The mask holds concepts as text while an entry line takes an integer. Text that does not parse
// gives 0 instead of stopping the entry.
int EnteroConceptoAsiento(const QString& Texto)
{
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// A NumeroAsiento other than 0 names the entry to replace in ElEjercicio. With 0, the number
// stored on the receipt is used and ElEjercicio is overwritten with the year of the receipt's
// date. The result is also true when there is nothing to do: automatic posting switched off, or
// the receipt no longer there.
bool TMDCompras::ModificarAsientoRegistroEntrada(int NumeroRegistro, int ElEjercicio, int NumeroAsiento)
{
    TContabilidadRecepciones* conta = ContabilidadRecepciones.get();
    if (!conta) {
        MensajeAviso(kErrorAsientoEntrada + QStringLiteral("los servicios de contabilidad no están disponibles"));
        return false;
    }
    // With automatic posting off this returns before any deletion, so an entry made earlier stays
    // as it was.
    if (!EsSI(TextoValorRecortado(conta->Parametro(QStringLiteral("ContabilAutoRecepciones")))))
        return true;
    TTransaccion t(m_db);
    TSqlConnection& con = Conexion();
    // Deletion comes before the receipt is read so that the entry of a receipt already deleted
    // still goes; the early exit on an empty read relies on it.
    if (NumeroAsiento != 0 && !conta->EliminarAsiento(ElEjercicio, NumeroAsiento))
        return t.Fallar();

    const TSqlResult entrada = con.Execute(QStringLiteral("SELECT Fecha, NumeroAlbaran, Cambio, NumeroAsiento "
                                                          "FROM ENTRADA WHERE NumeroRegistro = ?"),
                                           {NumeroRegistro});
    if (!entrada.ok)
        return t.Fallar();
    if (entrada.rows.isEmpty())
        return t.Confirmar(); // a deleted receipt: its entry is gone with it
    const QDateTime fecha = SqlDateTimeArgument(entrada.rows[0][0]);
    const QString albaran = TextoValorRecortado(entrada.rows[0][1]);
    const double cambio = entrada.rows[0][2].toDouble();
    // No entry was named, so the receipt's own number decides. If it holds 120, entry 120 is
    // deleted and 120 is proposed again below; only if it holds 0 too is the next free number
    // asked for.
    if (NumeroAsiento == 0) {
        ElEjercicio = conta->GetEjercicio(fecha);
        NumeroAsiento = entrada.rows[0][3].toInt();
        if (NumeroAsiento != 0 && !conta->EliminarAsiento(ElEjercicio, NumeroAsiento))
            return t.Fallar();
    }
    const int diarioRecepciones = conta->Parametro(QStringLiteral("NumeroDiarioRecepciones")).toInt();
    const int diarioGeneral = conta->Parametro(QStringLiteral("NumeroDiarioGeneral")).toInt();
    if (NumeroAsiento == 0)
        NumeroAsiento = conta->SiguienteAsientoDisponible(ElEjercicio, diarioRecepciones);

    // The mask: the first line of each function, in concept order.
    const TSqlResult mascara = con.Execute(
        QStringLiteral("SELECT C.Funcion, M.CodigoConcepto, M.CodigoCuenta FROM LMASCARA M JOIN CONCEPTO C "
                       "ON M.CodigoConcepto = C.Codigo WHERE M.NumeroMascara = ? AND C.Funcion IN (?, ?, ?) "
                       "ORDER BY M.CodigoConcepto, M.CodigoCuenta"),
        {conta->Parametro(QStringLiteral("NumeroMascaraRecepciones")), QStringLiteral("Proveedores Varios"),
         QStringLiteral("Compras"), QStringLiteral("Diferencias Cambio")});
    if (!mascara.ok)
        return t.Fallar();
    QHash<QString, TLineaMascara> funciones;
    for (const auto& f : mascara.rows) {
        const QString funcion = TextoValorRecortado(f[0]);
        // Rows arrive by concept and account and only the first of each function is kept: with
        // Compras under concepts 4 and 7, 4 is used and 7 ignored.
        if (!funciones.contains(funcion))
            funciones.insert(funcion, {TextoValorRecortado(f[1]), TextoValorRecortado(f[2])});
    }
    // value() gives an empty line for a function the mask lacks, so a missing line and a blank one
    // fail the same check.
    const TLineaMascara proveedores = funciones.value(QStringLiteral("Proveedores Varios"));
    const TLineaMascara compras = funciones.value(QStringLiteral("Compras"));
    const TLineaMascara diferencias = funciones.value(QStringLiteral("Diferencias Cambio"));
    // All three functions are required even if the entry would balance, because the need for a
    // differences line is known only after the others are posted.
    for (const TLineaMascara& l : {proveedores, compras, diferencias})
        if (l.Concepto.isEmpty() || l.Cuenta.isEmpty()) {
            MensajeAviso(QStringLiteral("¡La máscara es incorrecta!. Debe definir líneas con los conceptos de "
                                        "Proveedores Varios, Compras y Diferencias de Cambio en la máscara!"));
            return t.Fallar();
        }

    // The lines not on a posted invoice, with their article's purchase account.
    // Straight from the engine: a receipt of thousands of lines is read here whole.
    const TSqlResult lineas = ExecuteRead(con,
        QStringLiteral("SELECT A.CodigoArticulo, A.Importe, R.CuentaCompras FROM LENTRADA A "
                       "LEFT OUTER JOIN FACTURAC F ON A.CodigoProveedor = F.CodigoProveedor "
                       "AND A.NumeroFactura = F.NumeroFactura "
                       "LEFT OUTER JOIN ARTICULO R ON R.Codigo = A.CodigoArticulo "
                       "WHERE A.NumeroRegistro = ? AND (F.Contabilizada <> 'SI' OR F.Contabilizada IS NULL) "
                       "ORDER BY A.Linea"),
        {NumeroRegistro});
    // The outer joins leave Contabilizada null for a line without an invoice, so uninvoiced lines
    // and those on an unposted invoice both come through. A line whose article is not found comes
    // with no account.
    if (!lineas.ok)
        return t.Fallar();
    // QHash keeps no order, so this list remembers the order in which accounts first appear. Lines
    // of 100 to A, 40 to B and 60 to A give the list A, B with sums 160 and 40.
    QStringList cuentas;
    QHash<QString, TImporte> sumas;
    QHash<QPair<int, int>, QString> cuentasOperacion; // each operation read once
    for (const auto& l : lineas.rows) {
        const TImporte importe = TImporte::DeVariant(l[1]);
        // Skipped before the code is examined, so a line of zero neither opens an account nor
        // stops the entry over an invalid operation.
        if (importe.EsCero())
            continue;
        const QString articulo = TextoValorRecortado(l[0]);
        QString cuenta = TextoValorRecortado(l[2]);
        // For an operation the account comes from its operation code, not from an article. Both
        // numbers must parse, since an empty or wrong part would otherwise search for order or
        // sequence 0.
        if (EsDestinoOF(articulo)) {
            bool okOrden = false, okSecuencia = false;
            const QPair<int, int> operacion{DatoDestino(QStringLiteral("OF"), articulo).trimmed().toInt(&okOrden),
                                            DatoDestino(QStringLiteral("SEC"), articulo).trimmed().toInt(&okSecuencia)};
            if (!okOrden || !okSecuencia) {
                MensajeAviso(kErrorAsientoEntrada + QStringLiteral("'") + articulo +
                             QStringLiteral("' no es una operación válida"));
                return t.Fallar();
            }
            // An operation without an account is stored as empty text, and contains() still finds
            // it, so it is not queried again.
            if (!cuentasOperacion.contains(operacion)) {
                const TSqlResult c = con.Execute(
                    QStringLiteral("SELECT C.CuentaCompras FROM CODIGOOP C JOIN OORDEN O ON C.Codigo = "
                                   "O.CodigoOperacion WHERE O.NumeroOrden = ? AND O.NumeroSecuencia = ?"),
                    {operacion.first, operacion.second});
                if (!c.ok)
                    return t.Fallar();
                cuentasOperacion.insert(operacion,
                                        c.rows.isEmpty() ? QString() : TextoValorRecortado(c.rows[0][0]));
            }
            cuenta = cuentasOperacion.value(operacion);
        }
        // The mask's purchase account serves articles and operations that have none of their own.
        if (cuenta.isEmpty())
            cuenta = compras.Cuenta;
        // This must be tested before the sum below, because operator[] inserts the key.
        if (!sumas.contains(cuenta))
            cuentas << cuenta;
        sumas[cuenta] += importe;
    }
    // The previous entry is already deleted, so the receipt's number is cleared lest it point to
    // an entry that is gone.
    if (cuentas.isEmpty()) {
        const TSqlResult r =
            con.Execute(QStringLiteral("UPDATE ENTRADA SET NumeroAsiento = 0 WHERE NumeroRegistro = ?"), {NumeroRegistro});
        return r.ok ? t.Confirmar() : t.Fallar();
    }

    // From here on the number answered by AgregarAsiento is used, not the one proposed.
    const int asiento = conta->AgregarAsiento(ElEjercicio, NumeroAsiento, fecha, diarioRecepciones,
                                              QStringLiteral("Normal"));
    if (asiento <= 0)
        return t.Fallar();
    TImporte total;
    // The total is added up before conversion, so the credit is converted once and each debit on
    // its own; the balance check further down picks up what that leaves.
    for (const QString& c : cuentas)
        total += sumas.value(c);
    // One record serves all the lines: what is not reassigned carries over to the next.
    TContabilidadRecepciones::TApunte a;
    a.Ejercicio = ElEjercicio;
    a.NumeroAsiento = asiento;
    a.Fecha = fecha;
    a.NumeroDiario = diarioGeneral;
    a.Tipo = QStringLiteral("Normal");
    a.Descripcion = QStringLiteral("S.Alb: ") + albaran;
    a.NumeroDocumento = QString::number(NumeroRegistro);
    // The credit of the whole, then a debit per account in the order met.
    a.CodigoCuenta = proveedores.Cuenta;
    a.CodigoConcepto = EnteroConceptoAsiento(proveedores.Concepto);
    a.CodigoContrapartida = compras.Cuenta;
    a.ImporteHaber = TMDFacturacion::AlCambio(total, cambio);
    if (conta->AgregarApunte(a) < 0)
        return t.Fallar();
    a.CodigoConcepto = EnteroConceptoAsiento(compras.Concepto);
    a.CodigoContrapartida = proveedores.Cuenta;
    // Without this reset the debit lines would also carry the credit of the whole.
    a.ImporteHaber = TImporte();
    for (const QString& c : cuentas) {
        a.CodigoCuenta = c;
        a.ImporteDebe = TMDFacturacion::AlCambio(sumas.value(c), cambio);
        if (conta->AgregarApunte(a) < 0)
            return t.Fallar();
    }
    TImporte descuadre;
    bool leido = false;
    const bool cuadra = conta->CuadreAsientoOK(ElEjercicio, asiento, descuadre, leido);
    // leido tells a check that could not be made from an entry found out of balance; cuadra counts
    // only when it is true.
    if (!leido)
        return t.Fallar();
    if (!cuadra) {
        a.CodigoCuenta = diferencias.Cuenta;
        a.CodigoConcepto = EnteroConceptoAsiento(diferencias.Concepto);
        // A difference of 0.01 goes to the credit side as 0.01, and one of -0.01 to the debit side
        // as 0.01, so no negative amount is posted.
        a.ImporteDebe = descuadre > TImporte() ? TImporte() : descuadre.Abs();
        a.ImporteHaber = descuadre > TImporte() ? descuadre : TImporte();
        if (conta->AgregarApunte(a) < 0)
            return t.Fallar();
    }
    if (m_db->TransaccionFallida())
        return t.Fallar();
    // This stored number is how a later call with NumeroAsiento 0 finds the entry to replace.
    const TSqlResult r = con.Execute(QStringLiteral("UPDATE ENTRADA SET NumeroAsiento = ? WHERE NumeroRegistro = ?"),
                                     {asiento, NumeroRegistro});
    return r.ok ? t.Confirmar() : t.Fallar();
}
