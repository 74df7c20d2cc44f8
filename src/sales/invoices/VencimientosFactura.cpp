/*
 * Manages the due dates of an invoice, which are rows of COBRO or of PAGO in the tables of its
 * accounting company. Elegir decides the table, key, order range and open states and puts them in
 * a TEfectosFactura, which the methods that read, check or write rows then work from. An empty
 * Tabla stands for an invoice without due dates: Leer, ComprobarEfectosFactura and
 * CopiarDatosBancarios accept it, while ValoresNuevoEfecto, GrabarEfecto and EliminarEfecto need a
 * chosen table. Recalcular bypasses that record and has the engine rebuild the rows.
 */
#include "sales/invoices/VencimientosFactura.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlConnection.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/masters/ServiciosCliente.h"

namespace
{
// COBRO rows of an invoice are numbered 1 to 99, PAGO rows from 100 up (the engine numbers
// them so).
constexpr int kUltimoCobro = 99;
// Serves both as the lower bound of the PAGO range and as the lift for new PAGO numbers, so the
// two uses must change together.
constexpr int kPrimerPago = 100;
// Upper end of the PAGO range; a row numbered above it would not be found through Rango.
constexpr int kUltimoOrden = 32767;

// The order matters: CambioBancario takes the first four entries by position, and
// CopiarDatosBancarios pairs names with values in this sequence.
const QStringList& CamposBanco()
{
    static const QStringList c{QStringLiteral("CodigoEntidad"), QStringLiteral("CodigoSucursal"),
                               QStringLiteral("DigitosControl"), QStringLiteral("NumeroCuenta"),
                               QStringLiteral("CodigoIBAN"), QStringLiteral("CodigoSWIFT")};
    return c;
}

// The columns a due date may write, per table: nothing else is ever named into a statement.
const QStringList& Columnas(bool Pago)
{
    // Column names are joined into the SQL text while values are bound, hence the fixed lists.
    // GrabarEfecto silently drops a field that is missing from its table's list, so a new column
    // has to be added here to be saved.
    static const QStringList cobro{
        "Ejercicio", "NumeroEfecto", "NumeroOrden", "FechaVencimiento", "Importe", "Situacion", "CodigoEntidad",
        "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoCuenta", "CodigoBanco", "EjercicioRemesa",
        "NumeroRemesa", "FechaFactura", "FechaDevolucion", "FechaRemesa", "FechaValor", "Observaciones",
        "CodigoFPago", "CodigoMoneda", "Cambio", "FechaLiquidacionComision", "CodigoIBAN", "CodigoSWIFT",
        "Referencia"};
    static const QStringList pago{
        "Ejercicio", "NumeroEfecto", "NumeroOrden", "FechaVencimiento", "Importe", "Situacion", "CodigoCuenta",
        "CodigoBanco", "FechaFactura", "CodigoFPago", "CodigoEntidad", "CodigoSucursal", "DigitosControl",
        "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT", "CodigoMoneda", "Cambio", "OrdenTransferencia", "FechaOrden",
        "Observaciones", "Referencia"};
    return Pago ? pago : cobro;
}

// Compares as text, and a missing field reads as an empty string. So a null against "" is no
// change, while "0012" against "12" is one.
bool Cambiado(const QVariantMap& Antes, const QVariantMap& Ahora, const QStringList& Campos)
{
    for (const QString& c : Campos)
        if (Antes.value(c).toString() != Ahora.value(c).toString())
            return true;
    return false;
}

// The four placeholders are positional: ValoresRango must return its values in this same order.
QString Rango() { return QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden BETWEEN ? AND ?"); }

QVariantList ValoresRango(const TEfectosFactura& e)
{
    return {e.Ejercicio, e.NumeroEfecto, e.OrdenDesde, e.OrdenHasta};
}
} // namespace

// Both objects are used later without a null check, so they must be valid for as long as this one
// is in use.
TVencimientosFactura::TVencimientosFactura(TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : m_db(Database), m_facturacion(Facturacion)
{
}

TSqlConnection& TVencimientosFactura::Conexion() const
{
    return m_db->Conexion();
}

// Fills e in full or leaves Tabla empty. After a false result, or for a provisional invoice, e
// therefore reads as "no due dates".
bool TVencimientosFactura::Elegir(const QVariantMap& Factura, bool Provisional, TEfectosFactura& e, QString& Error)
{
    e = TEfectosFactura();
    if (Provisional)
        return true;
    bool leido = true;
    // A negative total goes to PAGO unless negative bills are managed, in which case it stays in
    // COBRO. With a total of -50 the setting decides; with 0 or 50 the table is COBRO and the
    // setting is not even read, so leido stays true.
    const bool pago = TImporte::DeVariant(Factura.value(QStringLiteral("TotalFactura"))) < TImporte() &&
                      m_facturacion->GestionEfectosNegativos(leido) != QLatin1String("SI");
    // Tested before anything is filled in, since the choice above would otherwise rest on a
    // setting that could not be read.
    if (!leido) {
        Error = QStringLiteral("¡No se ha podido leer la gestión de efectos negativos!");
        return false;
    }
    e.Ejercicio = m_facturacion->GetEjercicio(Factura.value(QStringLiteral("Fecha")).toDateTime());
    if (e.Ejercicio == 0) {
        Error = QStringLiteral("¡No es posible calcular el ejercicio contable de la fecha de la factura!");
        return false;
    }
    e.Tabla = pago ? QStringLiteral("PAGO") : QStringLiteral("COBRO");
    e.EmpresaContable = Factura.value(QStringLiteral("EmpresaContable")).toInt();
    e.TablaCualificada = TablaEmpresaContable(e.EmpresaContable, e.Tabla);
    e.NumeroEfecto = Factura.value(QStringLiteral("NumeroFactura")).toInt();
    e.OrdenDesde = pago ? kPrimerPago : 1;
    e.OrdenHasta = pago ? kUltimoOrden : kUltimoCobro;
    // The states in which a due date still counts as untouched; ComprobarEfectosFactura reports a
    // row in any other state as managed.
    e.Situaciones = pago ? QStringList{QStringLiteral("Pendiente Aceptar"), QStringLiteral("Iniciativa Propia"),
                                       QStringLiteral("Iniciativa Proveedor")}
                         : QStringList{QStringLiteral("Pendiente Aceptar"), QStringLiteral("No Remesable"),
                                       QStringLiteral("Remesable")};
    return true;
}

// Rows come in ascending NumeroOrden, which ValoresNuevoEfecto relies on to take the last one. A
// caller that passes no Error cannot tell a failed read from an invoice without rows.
QList<QVariantMap> TVencimientosFactura::Leer(const TEfectosFactura& e, QString* Error)
{
    if (e.Tabla.isEmpty())
        return {};
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT * FROM ") + e.TablaCualificada + Rango() + QStringLiteral(" ORDER BY NumeroOrden"),
        ValoresRango(e));
    if (!r.ok && Error)
        *Error = r.error;
    return FilasComoMapas(r);
}

// Prepares a new due date without saving it. The last existing row serves as the template; without
// rows, the values come from the customer and the invoice.
bool TVencimientosFactura::ValoresNuevoEfecto(const TEfectosFactura& e, const QVariantMap& Factura,
                                              QVariantMap& Nuevo, QString& Aviso)
{
    Aviso.clear();
    const QList<QVariantMap> filas = Leer(e);
    if (!filas.isEmpty()) {
        // The copy keeps the date, amount and other fields of the last row; only NumeroOrden and
        // Situacion are replaced further down.
        Nuevo = filas.last();
    } else {
        const TSqlResult c = Conexion().Execute(
            QStringLiteral("SELECT CuentaContable, CodigoBancoCobro FROM CLIENTE WHERE Codigo = ?"),
            {Factura.value(QStringLiteral("CodigoCliente"))});
        // Aviso stays empty on this path, so a false result does not always bring a message.
        if (!c.ok || c.rows.isEmpty())
            return false;
        const QString cuenta = c.rows[0][0].toString();
        // The account must exist in the invoice's accounting company; being filled in on the
        // customer is not enough.
        if (cuenta.isEmpty() || !ExisteCuenta(Conexion(), cuenta, e.EmpresaContable)) {
            Aviso = QStringLiteral("¡El cliente no tiene asignada la cuenta contable!");
            return false;
        }
        // FechaVencimiento is not among the values set here, so ComprobarEfecto refuses the row
        // until a date has been entered.
        Nuevo.clear();
        Nuevo[QStringLiteral("Ejercicio")] = e.Ejercicio;
        Nuevo[QStringLiteral("NumeroEfecto")] = e.NumeroEfecto;
        Nuevo[QStringLiteral("CodigoCuenta")] = cuenta;
        Nuevo[QStringLiteral("FechaFactura")] = Factura.value(QStringLiteral("Fecha"));
        for (const QString& campo : CamposBanco() + QStringList{QStringLiteral("CodigoFPago"),
                                                               QStringLiteral("CodigoMoneda"),
                                                               QStringLiteral("Cambio")})
            Nuevo[campo] = Factura.value(campo);
        // A null bank is left out of the map altogether, and GrabarEfecto then leaves the column
        // out of the INSERT.
        if (!c.rows[0][1].isNull())
            Nuevo[QStringLiteral("CodigoBanco")] = c.rows[0][1];
    }
    // The next line number of the invoice's bills in the table, PAGO lifted past the receivables.
    const TSqlResult m = Conexion().Execute(QStringLiteral("SELECT MAX(NumeroOrden) FROM ") + e.TablaCualificada +
                                                QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ?"),
                                            {e.Ejercicio, e.NumeroEfecto});
    if (!m.ok) {
        Aviso = m.error;
        return false;
    }
    // MAX over no rows is null and counts as 0. The first COBRO row thus gets 1, and the first
    // PAGO row gets 1 + 100 = 101; with 101 present the next is 102, which needs no lift.
    int orden = (m.rows.isEmpty() ? 0 : m.rows[0][0].toInt()) + 1;
    if (e.Pago() && orden < kPrimerPago)
        orden += kPrimerPago;
    Nuevo[QStringLiteral("NumeroOrden")] = orden;
    // Both starting states belong to the Situaciones that Elegir sets for their table, so a new
    // row passes ComprobarEfecto and does not count as managed.
    Nuevo[QStringLiteral("Situacion")] = e.Pago() ? QStringLiteral("Iniciativa Propia") : QStringLiteral("Remesable");
    return true;
}

// Returns the first message that applies, or an empty string when the values are valid. With a
// column name just that field is checked, as after a single edit; with an empty one all three are.
// A negative amount is accepted, since only zero is refused.
QString TVencimientosFactura::ComprobarEfecto(const QVariantMap& Efecto, const QString& Columna,
                                              const QStringList& Situaciones)
{
    const auto toca = [&](const char* c) { return Columna.isEmpty() || Columna == QLatin1String(c); };
    if (toca("FechaVencimiento") && !Efecto.value(QStringLiteral("FechaVencimiento")).toDateTime().isValid())
        return QStringLiteral("¡ Debe introducir la fecha vencimiento !");
    if (toca("Importe") && TImporte::DeVariant(Efecto.value(QStringLiteral("Importe"))).EsCero())
        return QStringLiteral("¡ El importe no puede ser cero !");
    if (toca("Situacion") && !Situaciones.contains(Efecto.value(QStringLiteral("Situacion")).toString()))
        return QStringLiteral("El dato introducido en el campo Situacion es incorrecto");
    return {};
}

// Writes the columns that Efecto actually contains, so a partial map updates just those fields. At
// least one listed column must be present, because the statement is built from them.
bool TVencimientosFactura::GrabarEfecto(const TEfectosFactura& e, const QVariantMap& Efecto, bool Nuevo,
                                        QString& Error)
{
    QStringList campos;
    QVariantList valores;
    // NumeroOrden is written on insert only. In an update it identifies the row in the WHERE, so
    // an existing due date cannot be renumbered this way.
    for (const QString& c : Columnas(e.Pago()))
        if (Efecto.contains(c) && (Nuevo || c.compare(QLatin1String("NumeroOrden")) != 0)) {
            campos << c;
            valores << Efecto.value(c);
        }
    QString sql;
    if (Nuevo) {
        sql = QStringLiteral("INSERT INTO ") + e.TablaCualificada + QStringLiteral(" (") + campos.join(", ") +
              QStringLiteral(") VALUES (") + QStringList(campos.size(), QStringLiteral("?")).join(", ") +
              QStringLiteral(")");
    } else {
        // The separator supplies the placeholder of each column but the last, which gets its own:
        // Importe and Situacion become "Importe = ?, Situacion = ?".
        sql = QStringLiteral("UPDATE ") + e.TablaCualificada + QStringLiteral(" SET ") +
              campos.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?") +
              QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden = ?");
        // The key values follow the SET values because the placeholders are filled by position.
        valores << e.Ejercicio << e.NumeroEfecto << Efecto.value(QStringLiteral("NumeroOrden"));
    }
    const TSqlResult r = Conexion().Execute(sql, valores);
    Error = r.error;
    return r.ok;
}

// Deletes the row whatever its Situacion or grouping; a caller that must respect those asks
// ComprobarEfectosFactura or AvisoAgrupacion beforehand.
bool TVencimientosFactura::EliminarEfecto(const TEfectosFactura& e, int NumeroOrden, QString& Error)
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE FROM ") + e.TablaCualificada +
                                                QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND "
                                                               "NumeroOrden = ?"),
                                            {e.Ejercicio, e.NumeroEfecto, NumeroOrden});
    Error = r.error;
    return r.ok;
}

// False means that the rows could not be read; the findings themselves are in Resultado, as names
// that each end in a comma. An invoice with one managed and one grouped row gives
// "HayEfectosGestionados,HayEfectosAgrupados,".
bool TVencimientosFactura::ComprobarEfectosFactura(const TEfectosFactura& e, QString& Resultado)
{
    Resultado.clear();
    if (e.Tabla.isEmpty())
        return true;
    QString error;
    const QList<QVariantMap> filas = Leer(e, &error);
    if (!error.isEmpty())
        return false;
    bool gestionados = false, agrupados = false;
    for (const QVariantMap& f : filas) {
        // A managed row is not tested for grouping as well, so "HayEfectosAgrupados," speaks of
        // rows that are still in an open state.
        if (!e.Situaciones.contains(f.value(QStringLiteral("Situacion")).toString()))
            gestionados = true;
        else if (!AvisoAgrupacion(e, f).isEmpty())
            agrupados = true;
    }
    if (gestionados)
        Resultado += QStringLiteral("HayEfectosGestionados,");
    if (agrupados)
        Resultado += QStringLiteral("HayEfectosAgrupados,");
    return true;
}

// Returns the warning for a grouped due date, or an empty string. EsEfectoAgrupacion is a
// replaceable function: while it is not set, or when the row has no Referencia, the row counts as
// not grouped.
QString TVencimientosFactura::AvisoAgrupacion(const TEfectosFactura& e, const QVariantMap& Efecto) const
{
    const QString referencia = Efecto.value(QStringLiteral("Referencia")).toString();
    if (referencia.isEmpty() || !EsEfectoAgrupacion ||
        !EsEfectoAgrupacion(e.Pago() ? QStringLiteral("Pago") : QStringLiteral("Cobro"), referencia))
        return {};
    return QStringLiteral("¡El efecto: ") + Efecto.value(QStringLiteral("Ejercicio")).toString() +
           QStringLiteral("/") + Efecto.value(QStringLiteral("NumeroEfecto")).toString() +
           QStringLiteral(" pertenece a una agrupación!. Deberá ajustarla manualmente.");
}

// Puts the invoice's bank details on the whole order range with one statement, without looking at
// the Situacion of the rows.
bool TVencimientosFactura::CopiarDatosBancarios(const TEfectosFactura& e, const QVariantMap& Factura,
                                                QString& Error)
{
    if (e.Tabla.isEmpty())
        return true;
    QVariantList valores;
    for (const QString& c : CamposBanco())
        valores << Factura.value(c);
    // Appends the four range values one by one after the six bank values, matching the ten
    // placeholders of the statement.
    valores << ValoresRango(e);
    const TSqlResult r = Conexion().Execute(QStringLiteral("UPDATE ") + e.TablaCualificada + QStringLiteral(" SET ") +
                                                CamposBanco().join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?") +
                                                Rango(),
                                            valores);
    if (!r.ok)
        Error = QStringLiteral("¡Imposible modificar el efecto!\n") + r.error;
    return r.ok;
}

// Looks at the first four bank fields only: a change in CodigoIBAN alone gives false here but true
// in CambianVencimientos.
bool TVencimientosFactura::CambioBancario(const QVariantMap& Antes, const QVariantMap& Ahora)
{
    return Cambiado(Antes, Ahora, CamposBanco().mid(0, 4));
}

// Company and payment method count along with the six bank fields; a change of amount or date is
// not detected here.
bool TVencimientosFactura::CambianVencimientos(const QVariantMap& Antes, const QVariantMap& Ahora)
{
    return Cambiado(Antes, Ahora, QStringList{QStringLiteral("EmpresaContable"), QStringLiteral("CodigoFPago")} +
                                      CamposBanco());
}

// Pago and EmpresaAnterior say where the old rows lie, which may differ from where the new ones
// belong once the invoice has changed. Deletion comes first, and if it fails nothing is
// calculated; the shared transaction ties both steps together.
bool TVencimientosFactura::Recalcular(int NumeroFactura, bool Pago, int EmpresaAnterior)
{
    return EnTransaccion(m_db, [&] {
        return m_facturacion->EliminarVencimientosFactura(NumeroFactura, Pago ? QStringLiteral("PAGO")
                                                                               : QStringLiteral("COBRO"),
                                                          EmpresaAnterior) &&
               m_facturacion->CalcularVencimientosFactura(NumeroFactura);
    });
}
