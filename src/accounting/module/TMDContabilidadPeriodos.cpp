// Tax periods of VAT invoices and the checks of posting masks.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <QRegularExpression>

namespace
{
// The month is padded to two digits, so 9 March 2024 gives "2024/03". That is the form
// EsPeriodoImpositivoValido accepts, and its fixed width makes text order the same as date order.
QString TextoPeriodo(const QDate& Fecha)
{
    return Fecha.toString(QStringLiteral("yyyy/MM"));
}

// Quarters numbered so that consecutive quarters differ by one across years.
int NumeroTrimestre(const QDate& Fecha)
{
    // November 2023 gives 4 * 23 + 3 + 1 = 96 and January 2024 gives 4 * 24 + 0 + 1 = 97, so "the
    // quarter before" is a plain subtraction of one, also at the turn of the year.
    return 4 * (Fecha.year() % 100) + (Fecha.month() - 1) / 3 + 1;
}
} // namespace

// Last day of the month on which the previous period is still open. A parameter outside 1 to 30
// gives 15, so 0 and 31 both mean 15. The result can be longer than February, so a caller that
// builds a date from it must first limit it to the length of the month.
int TMDContabilidad::CorteDiaPeriodo() const
{
    const int d = ParametroEntero(QStringLiteral("DiaCortePeriodoImpositivo"));
    return d < 1 || d > 30 ? 15 : d;
}

// Chooses the period to record from today's date, the cut-off day and the reference date. Until
// the cut-off an earlier reference date can still fall in the previous month or quarter; after it,
// an older one moves to today's month. The result is a "yyyy/MM" text in both regimes, also when
// the quarter is what decides.
QString TMDContabilidad::CalcularPeriodoImpositivo(const QDate& FechaReferencia, const QString& Opciones)
{
    // Series with this function follow the reference date alone, so neither today's date nor the
    // regime is looked at.
    if (ValorClave(QStringLiteral("FuncionSerie"), Opciones) == QLatin1String("Facturas Clave R.Especial 15"))
        return TextoPeriodo(FechaReferencia);
    // Hoy is an optional replacement for the clock. The day is read once, so the comparisons below
    // all speak of the same day.
    const QDate hoy = Hoy ? Hoy() : Reloj::Hoy();
    const int corte = CorteDiaPeriodo();
    const QDate primeroMes(hoy.year(), hoy.month(), 1);
    if (ParametroTexto(QStringLiteral("RegimenIVA")) == QLatin1String("IVA Normal Mensual")) {
        // The cut-off day itself still belongs to the open stretch: with a cut-off of 15, the 15th
        // goes on to the next return and the 16th stops here.
        if (hoy.day() > corte)
            return TextoPeriodo(hoy);
        // One day before the first of the month is the last day of the previous month, also from
        // January back to December. On 10 March 2024 a reference of 28 February gives "2024/02",
        // and so does one of 5 January: the period goes back one month at most. A reference later
        // than today gives today's month.
        return TextoPeriodo(FechaReferencia < primeroMes ? primeroMes.addDays(-1) : hoy);
    }
    const int anterior = NumeroTrimestre(hoy) - 1;
    // First month of today's quarter by integer division: August gives (8 - 1) / 3 * 3 + 1 = 7, so
    // 1 July.
    const QDate inicioTrimestre(hoy.year(), (hoy.month() - 1) / 3 * 3 + 1, 1);
    // In the quarterly regime the cut-off falls in the first month of the quarter, not in the
    // current month. Limiting the day to the length of that month keeps the date valid.
    const QDate corteTrimestre(inicioTrimestre.year(), inicioTrimestre.month(),
                               qMin(corte, inicioTrimestre.daysInMonth()));
    // On 10 April 2024 a reference in November 2023 (96) lies before the previous quarter (97) and
    // is moved to its last month, "2024/03". A reference of 12 February is in the previous quarter
    // and keeps "2024/02".
    if (hoy <= corteTrimestre)
        return TextoPeriodo(NumeroTrimestre(FechaReferencia) < anterior ? inicioTrimestre.addDays(-1)
                                                                         : FechaReferencia);
    // Past the cut-off the previous quarter is closed. On 20 May 2024 a reference of 3 April keeps
    // "2024/04", while one of 10 February goes to "2024/05".
    return TextoPeriodo(NumeroTrimestre(FechaReferencia) > anterior ? FechaReferencia : hoy);
}

// Tells whether a period written as "yyyy/MM" can still be used today. Periods that the month or
// quarter alone does not settle go to pruebaCorte, which reads the working calendar only once the
// cut-off day has passed.
bool TMDContabilidad::EsPeriodoImpositivoValido(const QString& Periodo)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{4})/(0\\d|1[0-2])$"));
    const QRegularExpressionMatch m = formato.match(Periodo);
    if (!m.hasMatch())
        return false;
    const int e = m.captured(1).toInt();
    const int c = m.captured(2).toInt();
    const QDate hoy = Hoy ? Hoy() : Reloj::Hoy();
    const int d = CorteDiaPeriodo();
    // The day is limited to the length of the month, as a cut-off of 30 would give an invalid date
    // in February; in 2023 it becomes the 28th.
    const QDate corte(hoy.year(), hoy.month(), qMin(d, QDate(hoy.year(), hoy.month(), 1).daysInMonth()));
    // After the cut-off day the previous period stays open while no working day has come.
    auto pruebaCorte = [&]() {
        // Up to and including the cut-off day the answer needs no query.
        if (hoy <= corte)
            return true;
        const TSqlResult r = Ejecutar(QStringLiteral("SELECT TOP 1 Fecha FROM vwTelvan_CalendarioLaboral "
                                                     "WHERE Fecha >= ? ORDER BY Fecha"),
                                      {InicioDia(corte)});
        // A calendar without a working day from the cut-off on cannot close the period: a
        // period the calendar cannot close is not taken as open either.
        if (!r.ok || r.rows.isEmpty())
            return false;
        // With the cut-off on Saturday 15 and the next listed date on Monday 17, the 16th is still
        // open and the 17th is closed. If the calendar lists the cut-off day itself, the period
        // closes the day after it.
        return hoy < SqlDateTimeArgument(r.rows[0][0]).date();
    };
    // The tests below compare month numbers, where December (12) looks later than January (1).
    // This flag picks out last year's December so that in January the cut-off decides on it.
    const bool eneroDiciembre = hoy.month() == 1 && e == hoy.year() - 1 && c == 12;
    if (ParametroTexto(QStringLiteral("RegimenIVA")) != QLatin1String("IVA Normal Mensual")) {
        // Last month of the period's quarter: May gives (5 - 1) / 3 * 3 + 3 = 6. Month 00, which
        // the pattern admits, counts as January and gives 3.
        const int h = ((c == 0 ? 1 : c) - 1) / 3 * 3 + 3;
        if (e == hoy.year() && hoy.month() >= h - 2 && hoy.month() <= h)
            return true;
        // In January last year's December has h = 12 and lands here, where the flag sends it to
        // the cut-off test.
        if (h >= hoy.month())
            return eneroDiciembre ? pruebaCorte() : false;
        return pruebaCorte();
    }
    // A month more than one behind today's is closed: in May, month 3 is below 5 - 1 = 4.
    if (c < hoy.month() - 1)
        return eneroDiciembre ? pruebaCorte() : false;
    // In January last year's December also arrives here, since 12 >= 1, and must go through the
    // cut-off before the general answer.
    if (c >= hoy.month())
        return eneroDiciembre ? pruebaCorte() : true;
    // The month just before today's is what remains, open until the cut-off has passed.
    return pruebaCorte();
}

// Fills in the missing periods of the received and issued books with one UPDATE per book. Periods
// already written are kept, so a second run changes just what is still empty. It stops at the
// first book that fails, with the database's text in MsgError, and opens no transaction of its
// own.
bool TMDContabilidad::AsignarPeriodoImpositivo(QString& MsgError)
{
    MsgError.clear();
    for (const QString& libro : {QStringLiteral("RECIBIDA"), QStringLiteral("EMITIDA")}) {
        // The updated table has no alias, so its name qualifies the columns that tie the
        // subqueries to the row. The EXISTS leaves out invoices without a journal line, which the
        // subselect would otherwise set to NULL. RIGHT('0' + '3', 2) gives "03", the same form as
        // TextoPeriodo.
        const QString t = Tabla(libro);
        const QString a = Tabla(QStringLiteral("APUNTE"));
        // The period is the year and month of the line that carries the invoice.
        const TSqlResult r = Ejecutar(
            QStringLiteral("UPDATE ") + t +
            QStringLiteral(" SET PeriodoImpositivo = (SELECT CAST(YEAR(A.Fecha) AS VARCHAR(4)) + '/' + "
                           "RIGHT('0' + CAST(MONTH(A.Fecha) AS VARCHAR(2)), 2) FROM ") +
            a + QStringLiteral(" A WHERE A.Ejercicio = ") + t + QStringLiteral(".Ejercicio AND A.NumeroAsiento = ") + t +
            QStringLiteral(".NumeroAsiento AND A.NumeroApunte = ") + t +
            QStringLiteral(".NumeroApunte) WHERE (PeriodoImpositivo IS NULL OR PeriodoImpositivo = '') AND EXISTS "
                           "(SELECT 1 FROM ") +
            a + QStringLiteral(" A WHERE A.Ejercicio = ") + t + QStringLiteral(".Ejercicio AND A.NumeroAsiento = ") + t +
            QStringLiteral(".NumeroAsiento AND A.NumeroApunte = ") + t + QStringLiteral(".NumeroApunte)"));
        if (!r.ok) {
            MsgError = QStringLiteral("Error: ") + r.error;
            return false;
        }
    }
    return true;
}

// ---- Posting masks ----

const QStringList& TMDContabilidad::FuncionesMascaraVentas()
{
    // The position in this list is the slot number of the account and the concept that
    // TestMascaraOK returns. Moving or inserting an entry moves the slots of whoever reads those
    // lists by position.
    static const QStringList f{
        QStringLiteral("Clientes Varios"),        QStringLiteral("Ventas"),
        QStringLiteral("Dto.P.Pago Ventas"),      QStringLiteral("Dto.Comercial Ventas"),
        QStringLiteral("Dto.Especial Ventas"),    QStringLiteral("Otras Deducciones Ventas"),
        QStringLiteral("Rgo.Financiacion Ventas"), QStringLiteral("Portes Ventas"),
        QStringLiteral("Embalajes Ventas"),       QStringLiteral("Otros Cargos Ventas"),
        QStringLiteral("Seguros Ventas"),         QStringLiteral("Fletes Ventas"),
        QStringLiteral("IVA Ventas 1"),           QStringLiteral("IVA Ventas 2"),
        QStringLiteral("IVA Ventas 3"),           QStringLiteral("Rgo.Equivalencia 1"),
        QStringLiteral("Rgo.Equivalencia 2"),     QStringLiteral("Rgo.Equivalencia 3"),
        QStringLiteral("Diferencias Cambio"),     QStringLiteral("Compensacion Clientes"),
        QStringLiteral("Compensacion Ventas")};
    return f;
}

const QStringList& TMDContabilidad::FuncionesMascaraCompras()
{
    // The order fixes the slots here too, and it is not that of sales: "Diferencias Cambio" is
    // slot 15 here and slot 18 there. A position taken from one list must not be used with the
    // other.
    static const QStringList f{
        QStringLiteral("Proveedores Varios"),        QStringLiteral("Compras"),
        QStringLiteral("Dto.P.Pago Compras"),        QStringLiteral("Dto.Comercial Compras"),
        QStringLiteral("Dto.Especial Compras"),      QStringLiteral("Otras Deducciones Compras"),
        QStringLiteral("Rgo.Financiacion Compras"),  QStringLiteral("Portes Compras"),
        QStringLiteral("Embalajes Compras"),         QStringLiteral("Otros Cargos Compras"),
        QStringLiteral("Hacienda Acreedora"),        QStringLiteral("IVA No Deducible"),
        QStringLiteral("IVA Compras 1"),             QStringLiteral("IVA Compras 2"),
        QStringLiteral("IVA Compras 3"),             QStringLiteral("Diferencias Cambio"),
        QStringLiteral("Compensacion Proveedores"),  QStringLiteral("Compensacion Compras"),
        QStringLiteral("IVA DUA"),                   QStringLiteral("Rgo.Equivalencia 1"),
        QStringLiteral("Rgo.Equivalencia 2"),        QStringLiteral("Rgo.Equivalencia 3")};
    return f;
}

const QStringList& TMDContabilidad::FuncionesMascaraInventario()
{
    // TestMascaraInventarioOK ties its warnings to positions 0, 1 and 2, so the order here and the
    // texts there go together.
    static const QStringList f{QStringLiteral("Existencias"), QStringLiteral("Variacion Positiva Existencias"),
                               QStringLiteral("Variacion Negativa Existencias")};
    return f;
}

// Reads the lines of a mask and puts each account and concept in the slot of its function. False
// means the read failed or a line names an account that does not exist; which slots are required
// is for the callers to check.
bool TMDContabilidad::TestMascaraOK(int NumeroMascara, const QStringList& Funciones, QStringList& Cuentas,
                                    QList<int>& Conceptos)
{
    // Both lists get their full size before the read, so after a failure callers can still index
    // them and find empty slots.
    Cuentas = QStringList(Funciones.size(), QString());
    Conceptos = QList<int>(Funciones.size(), 0);
    // The left joins keep lines whose concept or account is missing. With inner joins such a line
    // would vanish and the missing account could not be reported.
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT L.CodigoCuenta, L.CodigoConcepto, C.Funcion, CU.Codigo FROM ") +
                                  Tabla(QStringLiteral("LMASCARA")) + QStringLiteral(" L LEFT JOIN ") +
                                  Tabla(QStringLiteral("CONCEPTO")) +
                                  QStringLiteral(" C ON C.Codigo = L.CodigoConcepto LEFT JOIN ") +
                                  Tabla(QStringLiteral("CUENTA")) +
                                  QStringLiteral(" CU ON CU.Codigo = L.CodigoCuenta WHERE L.NumeroMascara = ? "
                                                 "ORDER BY L.Linea"),
                                  {NumeroMascara});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No se ha podido leer la máscara ") + QString::number(NumeroMascara) +
                     QStringLiteral("!: ") + r.error);
        return false;
    }
    for (const auto& f : r.rows) {
        const QString cuenta = TextoValorRecortado(f[0]);
        // CU.Codigo is null when the join found no account. The read stops at the first such line,
        // and the slots filled before it keep their values.
        if (f[3].isNull()) {
            MensajeAviso(QStringLiteral("¡ No existe la Cuenta ") + cuenta + QStringLiteral(" definida en la máscara !"));
            return false;
        }
        // A line whose function is not in the list is passed over without a warning. If two lines
        // have the same function, the later one by L.Linea stays.
        const int i = Funciones.indexOf(TextoValorRecortado(f[2]));
        if (i >= 0) {
            Cuentas[i] = cuenta;
            Conceptos[i] = f[1].toInt();
        }
    }
    return true;
}

namespace
{
// Each required slot that is empty warns and fails the mask.
bool SlotsPresentes(const QStringList& Funciones, const QStringList& Cuentas,
                    const QList<QPair<QStringList, QString>>& Requeridos)
{
    bool ok = true;
    for (const auto& [alguno, aviso] : Requeridos) {
        bool hay = false;
        // One filled function is enough for the requirement, as with the three VAT slots. A
        // function missing from the list has position -1, for which value() gives an empty text,
        // so it counts as not filled.
        for (const QString& f : alguno)
            hay = hay || !Cuentas.value(Funciones.indexOf(f)).isEmpty();
        if (!hay) {
            MensajeAviso(aviso);
            ok = false;
        }
    }
    return ok;
}

// Only warns: a mask without this account still passes.
void AvisoDiferenciasCambio(const QStringList& Funciones, const QStringList& Cuentas)
{
    if (Cuentas.value(Funciones.indexOf(QStringLiteral("Diferencias Cambio"))).isEmpty())
        MensajeAviso(QStringLiteral("¡La máscara no tiene definida una cuenta de Diferencias de Cambio!"));
}
} // namespace

bool TMDContabilidad::TestMascaraVentasOK(int NumeroMascara, QStringList& CuentasMascara,
                                          QList<int>& ConceptosMascara)
{
    const QStringList& f = FuncionesMascaraVentas();
    bool ok = TestMascaraOK(NumeroMascara, f, CuentasMascara, ConceptosMascara);
    // SlotsPresentes stands before the && so that it runs even when the read has failed; with ok
    // first, its warnings would be skipped. After a failed read the slots are empty and each
    // requirement warns as well.
    ok = SlotsPresentes(f, CuentasMascara,
                        {{{QStringLiteral("Ventas")}, QStringLiteral("¡La máscara no tiene definida una cuenta de ventas!")},
                         {{QStringLiteral("Clientes Varios")},
                          QStringLiteral("¡La máscara no tiene definida una cuenta de clientes varios!")},
                         {{QStringLiteral("IVA Ventas 1"), QStringLiteral("IVA Ventas 2"), QStringLiteral("IVA Ventas 3")},
                          QStringLiteral("¡La máscara no tiene definida una cuenta de IVA!")}}) &&
         ok;
    AvisoDiferenciasCambio(f, CuentasMascara);
    return ok;
}

bool TMDContabilidad::TestMascaraComprasOK(int NumeroMascara, QStringList& CuentasMascara,
                                           QList<int>& ConceptosMascara)
{
    const QStringList& f = FuncionesMascaraCompras();
    bool ok = TestMascaraOK(NumeroMascara, f, CuentasMascara, ConceptosMascara);
    // The call comes first for the same reason as in sales: its warnings must appear whatever
    // TestMascaraOK answered.
    ok = SlotsPresentes(
             f, CuentasMascara,
             {{{QStringLiteral("Compras")}, QStringLiteral("¡La máscara no tiene definida una cuenta de compras!")},
              {{QStringLiteral("Proveedores Varios")},
               QStringLiteral("¡La máscara no tiene definida una cuenta de proveedores varios!")},
              {{QStringLiteral("IVA Compras 1"), QStringLiteral("IVA Compras 2"), QStringLiteral("IVA Compras 3")},
               QStringLiteral("¡La máscara no tiene definida una cuenta de IVA!")}}) &&
         ok;
    AvisoDiferenciasCambio(f, CuentasMascara);
    return ok;
}

bool TMDContabilidad::TestMascaraInventarioOK(int NumeroMascara, QStringList& CuentasMascara,
                                              QList<int>& ConceptosMascara)
{
    const QStringList& f = FuncionesMascaraInventario();
    bool ok = TestMascaraOK(NumeroMascara, f, CuentasMascara, ConceptosMascara);
    // All three inventory accounts are required one by one, and there is no exchange difference
    // check because this list has no such function.
    return SlotsPresentes(
               f, CuentasMascara,
               {{{f[0]}, QStringLiteral("¡La máscara no tiene definida una cuenta de Existencias!")},
                {{f[1]}, QStringLiteral("¡La máscara no tiene definida una cuenta de Variación Positiva de Existencias!")},
                {{f[2]},
                 QStringLiteral("¡La máscara no tiene definida una cuenta de Variación Negativa de Existencias!")}}) &&
           ok;
}
