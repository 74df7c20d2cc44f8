// Due dates of accounting documents: an invoice's amount split into bills by the partner's
// payment terms, pay days, shift rules and holiday month. The steps are the sales engine's, so
// that a bill falls on the same day whichever side computes it.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/TMDFacturacion.h"

namespace
{
// Ends the heading line and each bill line, so a filled result closes with a line break and
// splitting it leaves an empty last piece.
const QString kFinLinea = QStringLiteral("\r\n");
} // namespace

// The result is text: a first line "bank;payment terms", then one line "dd/MM/yyyy;amount;state"
// for each bill. An unknown partner does not stop the calculation, since CodigoFPagoDef can still
// supply the terms; an empty text means that the payment terms were not found.
QString TMDContabilidad::CalcularVencimientos(const QString& TipoCuenta, const QString& CodigoCuenta,
                                              const QDateTime& Fecha, double Importe, int CMoneda, int CodigoFPagoDef)
{
    // Exactly "Cliente" selects the customer side; other texts take the supplier's tables and
    // columns.
    const bool cliente = TipoCuenta == QLatin1String("Cliente");
    // The partner by its code, or by its account when the code finds none.
    const QString partner = QStringLiteral("SELECT CodigoFPago, DiaPago1, DiaPago2, DiaPago3, ") +
                            (cliente ? QStringLiteral("CodigoBancoCobro, MesVacaciones") : QStringLiteral("CodigoBancoPago, 0")) +
                            QStringLiteral(", Codigo FROM ") +
                            Tabla(cliente ? QStringLiteral("CLIENTE") : QStringLiteral("PROVEEDR"));
    bool entero = false;
    const int codigo = CodigoCuenta.trimmed().toInt(&entero);
    TSqlResult p;
    if (entero)
        p = Ejecutar(partner + QStringLiteral(" WHERE Codigo = ?"), {codigo});
    if (!entero || !p.ok || p.rows.isEmpty())
        p = Ejecutar(partner + QStringLiteral(" WHERE CuentaContable = ?"), {CodigoCuenta.trimmed()});
    // Seven null values stand in for the seven selected columns, so that the indexes 0 to 6 below
    // stay valid and read as 0 when no partner was found.
    const QVariantList datos = p.ok && !p.rows.isEmpty() ? p.rows[0] : QVariantList(7);
    const int fpago = CodigoFPagoDef != 0 ? CodigoFPagoDef : datos[0].toInt();
    TMDFacturacion::TDiasPago dias;
    dias.Dia1 = datos[1].toInt();
    dias.Dia2 = datos[2].toInt();
    // A third pay day counts only with a second one: 10, 0, 25 becomes 10, 0, 0.
    dias.Dia3 = dias.Dia2 > 0 ? datos[3].toInt() : 0;
    const int banco = datos[4].toInt();
    const int mesVacaciones = datos[5].toInt();
    // The shift rules are the resolved customer's, whichever code the caller passed.
    const QVariant codigoCliente = datos[6];

    const TSqlResult f = Ejecutar(QStringLiteral("SELECT NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, "
                                                 "AFavorLibrado, SituacionEfecto, SituacionEfectoPago FROM ") +
                                      Tabla(QStringLiteral("FPAGO")) + QStringLiteral(" WHERE Codigo = ?"),
                                  {fpago});
    if (!f.ok || f.rows.isEmpty())
        return {};
    const auto& terminos = f.rows[0];
    const int efectos = terminos[0].toInt();
    const bool naturales = EsSI(TextoValorRecortado(terminos[3]));
    const bool posponer = EsSI(TextoValorRecortado(terminos[4]));
    const QString situacion = TextoValorRecortado(terminos[cliente ? 5 : 6]);
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(CMoneda) : TModuloDatos::DecimalesMonedaBase;

    const QString traslado =
        cliente ? QStringLiteral("SELECT NuevoVencimiento FROM ") + Tabla(QStringLiteral("VENCIMTO")) +
                      QStringLiteral(" WHERE CodigoCliente = ? AND DesdeVencimiento <= ? AND HastaVencimiento >= ?")
                : QStringLiteral("SELECT NuevaFechaVto FROM ") + Tabla(QStringLiteral("PARACCOM")) +
                      QStringLiteral(" WHERE DesdeFechaVto <= ? AND HastaFechaVto >= ?");
    QString resultado = QString::number(banco) + QLatin1Char(';') + QString::number(fpago) + kFinLinea;
    // With zero or fewer bills in the terms the list is empty, the loop does not run and the
    // result is the heading line alone.
    const QList<TImporte> importes = efectos > 0 ? TImporte::DeDouble(Importe).Repartir(efectos, decimales)
                                                 : QList<TImporte>();
    QDate vencimiento = Fecha.date();
    for (int i = 0; i < importes.size(); ++i) {
        // The starting date is the previous bill's final date, after its pay day, shift rule and
        // holiday month, so moving one bill also moves those after it. The first bill starts from
        // the document's date with DiasPrimero, later ones use DiasCadencia.
        vencimiento = TMDFacturacion::SiguienteVencimiento(vencimiento, (i == 0 ? terminos[1] : terminos[2]).toInt(),
                                                           naturales);
        // Days 2 and 3 have no effect unless day 1 is set.
        if (dias.Dia1 > 0)
            vencimiento = TMDFacturacion::CalcularDiasFijosPago(vencimiento, dias, posponer);
        const QDateTime dia = InicioDia(vencimiento);
        // The rule is looked up with the date already moved to a pay day, passed twice to test
        // both inclusive limits. The date a rule gives is not moved to a pay day again.
        const QVariant nueva =
            Escalar(traslado, cliente ? QVariantList{codigoCliente, dia, dia} : QVariantList{dia, dia});
        if (!nueva.isNull() && SqlDateTimeArgument(nueva).isValid())
            vencimiento = SqlDateTimeArgument(nueva).date();
        // The holiday month comes last, so it also applies to a date set by a shift rule.
        if (cliente)
            vencimiento = TMDFacturacion::CalcularMesVacaciones(vencimiento, mesVacaciones, 0);
        resultado += vencimiento.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(';') +
                     importes[i].Texto(decimales) + QLatin1Char(';') + situacion + kFinLinea;
    }
    return resultado;
}
