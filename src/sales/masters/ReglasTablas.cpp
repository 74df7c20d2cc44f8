/*
 * Supplies the fixed data and small checks behind several code tables: default rows, value lists,
 * message texts and a few computed values. The lists are built on first use, kept for the rest of
 * the run and returned by const reference, so all callers share one copy. Default rows come back
 * by value, as maps from column name to value that the caller may alter. The check made before a
 * series is deleted queries the database through the connection it is handed; the other functions
 * take no connection.
 */
#include "sales/masters/ReglasTablas.h"

#include "core/data/module/Numeracion.h"
#include "platform/db/SqlConnection.h"

#include <cmath>

namespace
{
// Plazo compares with this text exactly, so "Si" or "si" would not count as yes.
const QString SI = QStringLiteral("SI");
const QString NO = QStringLiteral("NO");
} // namespace

namespace ReglasMoneda
{
QVariantMap ValoresNuevaFila()
{
    return {{QStringLiteral("Redondeo"), SI}};
}
const QStringList& ListaRedondeo()
{
    static const QStringList l = {SI, NO};
    return l;
}
const QStringList& ListaDecimales()
{
    static const QStringList l = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                  QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    return l;
}
} // namespace ReglasMoneda

namespace ReglasFormaPago
{
QVariantMap ValoresNuevaFila()
{
    // A default for an enforced column has to be spelled exactly as in Listas(), as "Remesable"
    // and "Iniciativa Propia" are. TipoFechaBase and CodigoPagoFacturae start without a default.
    return {{QStringLiteral("DiasNaturales"), NO},
            {QStringLiteral("AFavorLibrado"), SI},
            {QStringLiteral("EmitirRecibos"), SI},
            {QStringLiteral("VencimientosFactura"), SI},
            {QStringLiteral("DomiciliacionFactura"), SI},
            {QStringLiteral("SituacionEfecto"), QStringLiteral("Remesable")},
            {QStringLiteral("SituacionEfectoPago"), QStringLiteral("Iniciativa Propia")}};
}

const QList<TListaColumna>& Listas()
{
    // Each entry gives a column, its values and whether they are enforced. AFavorLibrado,
    // TipoFechaBase and CodigoPagoFacturae only suggest theirs.
    static const QList<TListaColumna> l = {
        {QStringLiteral("DiasNaturales"), {SI, NO}, true},
        {QStringLiteral("AFavorLibrado"),
         {SI, NO, QStringLiteral("85"), QStringLiteral("75"), QStringLiteral("60"),
          QStringLiteral("55"), QStringLiteral("30")},
         false},
        {QStringLiteral("EmitirRecibos"), {SI, NO}, true},
        {QStringLiteral("VencimientosFactura"), {SI, NO}, true},
        {QStringLiteral("DomiciliacionFactura"), {SI, NO, QStringLiteral("I")}, true},
        {QStringLiteral("SituacionEfecto"),
         {QStringLiteral("Pendiente Aceptar"), QStringLiteral("No Remesable"),
          QStringLiteral("Remesable"), QStringLiteral("Impagado")},
         true},
        {QStringLiteral("SituacionEfectoPago"),
         {QStringLiteral("Pendiente Aceptar"), QStringLiteral("Iniciativa Propia"),
          QStringLiteral("Iniciativa Proveedor")},
         true},
        {QStringLiteral("TipoFechaBase"),
         {QStringLiteral("Factura"), QStringLiteral("Operacion"), QStringLiteral("Periodo")},
         false},
        {QStringLiteral("CodigoPagoFacturae"),
         {QStringLiteral("01-Al contado"), QStringLiteral("02-Recibo Domiciliado"),
          QStringLiteral("03-Recibo"), QStringLiteral("04-Transferencia"),
          QStringLiteral("05-Letra Aceptada"), QStringLiteral("06-Crédito Documentario"),
          QStringLiteral("07-Contrato Adjudicación"), QStringLiteral("08-Letra de cambio"),
          QStringLiteral("09-Pagaré a la Orden"), QStringLiteral("10-Pagaré No a la Orden"),
          QStringLiteral("11-Cheque"), QStringLiteral("12-Reposición"),
          QStringLiteral("13-Especiales"), QStringLiteral("14-Compensación"),
          QStringLiteral("15-Giro postal"), QStringLiteral("16-Cheque conformado"),
          QStringLiteral("17-Cheque bancario"), QStringLiteral("18-Pago contra reembolso"),
          QStringLiteral("19-Pago mediante tarjeta")},
         false}};
    return l;
}

TPlazo Plazo(int Dias, const QString& DiasNaturales)
{
    // Any text other than "SI", an empty one included, makes the term count in months.
    if (DiasNaturales == SI)
        return {Dias, false};
    // Dividing by 30.0 keeps the fraction that lround needs; an integer division would turn 45
    // days into 1 month instead of 2. The result can be 0 months: 14 days give 0 and 15 give 1.
    return {int(std::lround(Dias / 30.0)), true};
}
} // namespace ReglasFormaPago

namespace ReglasSerie
{
QVariantMap ValoresNuevaFila()
{
    return {{QStringLiteral("ModalidadIVA"), QStringLiteral("Normal")}};
}
const QStringList& ListaModalidadesIVA()
{
    static const QStringList l = {QStringLiteral("S/Cuenta"),    QStringLiteral("Normal"),
                                  QStringLiteral("Normal+Rgo"),  QStringLiteral("Sin IVA"),
                                  QStringLiteral("IVA Incluido"), QStringLiteral("Alternativo"),
                                  QStringLiteral("Alternativo+Rgo")};
    return l;
}
const QStringList& ListaNumeroDigitos()
{
    // MensajeNumeroDigitos repeats the limits 4 and 9 in its text, so the two have to change
    // together.
    static const QStringList l = {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                  QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
    return l;
}
const QStringList& ListaFunciones()
{
    // The list is taken from TFuncionSerie at the first call and kept from then on.
    static const QStringList l = TFuncionSerie::FuncionesFactura();
    return l;
}
QString MensajeSolapadas(const QString& Lista)
{
    return QStringLiteral("¡La serie ") + Lista + QStringLiteral(" y la actual se solapan!");
}
QString MensajeNumeroDigitos()
{
    return QStringLiteral("¡ El número de dígitos debe estar entre 4 y 9 !");
}
// Both bounds belong to the range, so an invoice numbered exactly Desde or Hasta blocks the
// deletion.
QString MotivoNoEliminar(TSqlConnection& Conexion, qint64 Desde, qint64 Hasta)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura >= ? AND "
                       "NumeroFactura <= ?"),
        {Desde, Hasta});
    // A failed count is refused here, before rows[0] is read, because there may be no row to read.
    // The database's own error text goes at the end of the reason.
    if (!r.ok || r.rows.isEmpty())
        return QStringLiteral("No es posible eliminar la serie porque no se han podido "
                              "comprobar sus facturas: ") +
               r.error;
    if (r.rows[0][0].toLongLong() > 0)
        return QStringLiteral("No es posible eliminar la serie porque tiene facturas "
                              "relacionadas");
    return {};
}
} // namespace ReglasSerie

namespace ReglasAgrupacion
{
// The order matters: ValoresNuevaFila pairs these names with its values by position.
const QStringList& ColumnasSiNo()
{
    static const QStringList l = {QStringLiteral("AgruparAlbaranes"),
                                  QStringLiteral("AgruparDirecciones"),
                                  QStringLiteral("AgruparAgentes"),
                                  QStringLiteral("AgruparFormasPago"),
                                  QStringLiteral("AgruparSuPedido")};
    return l;
}
QVariantMap ValoresNuevaFila()
{
    // One value for each name of ColumnasSiNo(), in the same order; a sixth value without a sixth
    // name would index past the end of that list.
    const QStringList valores = {SI, NO, NO, NO, SI};
    QVariantMap m;
    for (int i = 0; i < valores.size(); ++i)
        m.insert(ColumnasSiNo()[i], valores[i]);
    return m;
}
} // namespace ReglasAgrupacion

namespace ReglasBaremo
{
bool TramoValido(double Desde, double Hasta)
{
    if (Desde == 0 && Hasta == 0)
        return true;
    // Equal bounds are accepted, so 100 to 100 is valid. 100 to 0 is not: a 0 upper bound does not
    // mean "no limit".
    return Hasta >= Desde;
}
QString MensajeTramo()
{
    return QStringLiteral("¡ El Desde Importe no puede ser superior al Hasta Importe !");
}
} // namespace ReglasBaremo

namespace ReglasEnvase
{
QVariantMap ValoresNuevaFila()
{
    return {{QStringLiteral("ContadorEtiquetas"), 0}};
}
QString TextoEtiqueta(const QString& Codigo, qint64 Contador)
{
    // The number is formatted before it is joined to the code, so a "%1" inside the code is left
    // alone. Code "AB" with counter 0 gives "AB00000001". Eight is a minimum width: a longer
    // counter is written whole.
    return Codigo + QStringLiteral("%1").arg(qMax<qint64>(Contador, 1), 8, 10, QLatin1Char('0'));
}
} // namespace ReglasEnvase
