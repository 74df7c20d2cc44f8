/*
 * Manages the dues of a purchase invoice and the removal of the invoice itself. LeerFactura loads
 * the TFactura the other methods take; the sign of its total decides in TablaEfectos between PAGO
 * and COBRO, and TablaEfectosEmpresa and CondicionEfectos turn that choice into the company's
 * table and the invoice's range of orders. New dues are only proposed as column maps and not
 * stored here. Deletion asks MotivoNoEliminar first, then undoes the linked records and removes
 * the invoice row last, inside a transaction. Failures come back as false or an empty map with a
 * text in Error.
 */
#include "purchasing/receipts/FacturasCompra.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/TMDCompras.h"
#include "sales/engine/TMDFacturacion.h"

#include <stdexcept>

namespace
{
const QString kTablaPago = QStringLiteral("PAGO");
const QString kTablaCobro = QStringLiteral("COBRO");

QString TextoEfectoC(const QVariant& v) { return TextoValorRecortado(v); }

QString NombreFacturaC(const TFacturasCompra::TFactura& f)
{
    return QString::number(f.CodigoProveedor) + QLatin1Char('/') + f.NumeroFactura;
}
} // namespace

TFacturasCompra::TFacturasCompra(TXOQDatabase* Database, TMDCompras* Compras) : m_db(Database), m_compras(Compras) {}

TSqlConnection& TFacturasCompra::Conexion() const { return m_compras->Conexion(); }

// f is written only once the row has been found, so after false it still holds what the caller put
// in it. A failed query and an unknown invoice both give false.
bool TFacturasCompra::LeerFactura(int CodigoProveedor, const QString& NumeroFactura, TFactura& f)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Ejercicio, NumeroDocumento, EmpresaContable, TotalFactura, Contabilizada FROM FACTURAC "
                       "WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
        {CodigoProveedor, NumeroFactura});
    if (!r.ok || r.rows.isEmpty())
        return false;
    f.CodigoProveedor = CodigoProveedor;
    f.NumeroFactura = NumeroFactura;
    f.Ejercicio = r.rows[0][0].toInt();
    f.NumeroDocumento = r.rows[0][1].toInt();
    f.EmpresaContable = r.rows[0][2].toInt();
    f.TotalFactura = TImporte::DeVariant(r.rows[0][3]);
    f.Contabilizada = TextoEfectoC(r.rows[0][4]);
    return true;
}

// A total of 0 or more goes to PAGO without reading any setting. A negative one, say -120, goes to
// PAGO when the setting is "SI" and to COBRO otherwise. An empty result means that the setting
// could not be read, and has to be checked before the name is put into a statement.
QString TFacturasCompra::TablaEfectos(const TFactura& f)
{
    if (f.TotalFactura >= TImporte())
        return kTablaPago;
    bool ok = true;
    const QString gestion = m_compras->GestionEfectosNegativos(ok);
    if (!ok)
        return {};
    return gestion == QLatin1String("SI") ? kTablaPago : kTablaCobro;
}

// Table names cannot be bound as parameters, so the result is joined into the SQL text; Tabla
// should therefore be one of the fixed names and not text typed by a user.
QString TFacturasCompra::TablaEfectosEmpresa(const TFactura& f, const QString& Tabla)
{
    return TMDFacturacion::PrefijoEmpresaContable(f.EmpresaContable) + Tabla;
}

// Both lists hold exactly three entries, because MotivoNoEliminar binds them to three fixed
// placeholders; a fourth situation needs another placeholder there.
QStringList TFacturasCompra::SituacionesAbiertas(const QString& Tabla)
{
    if (Tabla == kTablaCobro)
        return {QStringLiteral("Pendiente Aceptar"), QStringLiteral("No Remesable"), QStringLiteral("Remesable")};
    return {QStringLiteral("Pendiente Aceptar"), QStringLiteral("Iniciativa Propia"),
            QStringLiteral("Iniciativa Proveedor")};
}

// Keeps the two kinds of due apart by order number: PAGO up to 99, COBRO from 100. Callers bind
// Ejercicio and then the document number to its two placeholders, before or after their own values
// according to where they place the condition.
QString TFacturasCompra::CondicionEfectos(const QString& Tabla)
{
    return QStringLiteral("Ejercicio = ? AND NumeroEfecto = ? AND ") +
           (Tabla == kTablaCobro ? QStringLiteral("NumeroOrden >= 100") : QStringLiteral("NumeroOrden <= 99"));
}

// Builds a due from the invoice and supplier data when there is none to copy. An empty map means
// failure, with the reason in Error.
QVariantMap TFacturasCompra::NuevoVencimiento(const TFactura& f, const QString& Tabla, QString& Error)
{
    TSqlConnection& c = Conexion();
    const TSqlResult fac = c.Execute(
        QStringLiteral("SELECT Fecha, CodigoFPago, CodigoEntidad, CodigoSucursal, DigitosControl, NumeroCuenta, "
                       "CodigoSWIFT, CodigoIBAN, CodigoMoneda, Cambio FROM FACTURAC WHERE CodigoProveedor = ? AND "
                       "NumeroFactura = ?"),
        {f.CodigoProveedor, f.NumeroFactura});
    // The inner join returns a row only if the supplier's account exists among the accounts of the
    // invoice's own company, so an account known only to another company counts as not assigned.
    const QString cuentas = TablaEfectosEmpresa(f, QStringLiteral("CUENTA"));
    const TSqlResult pro = c.Execute(QStringLiteral("SELECT P.CuentaContable, P.CodigoBancoPago FROM PROVEEDR P JOIN ") +
                                         cuentas + QStringLiteral(" C ON C.Codigo = P.CuentaContable WHERE P.Codigo = ?"),
                                     {f.CodigoProveedor});
    if (!fac.ok || fac.rows.isEmpty() || !pro.ok || pro.rows.isEmpty()) {
        Error = QStringLiteral("¡El proveedor no tiene asignada la cuenta contable!");
        return {};
    }
    // The indexes into h follow the SELECT list, from 0 for Fecha to 9 for Cambio. A column added
    // anywhere but at its end shifts them.
    const QVector<QVariant>& h = fac.rows[0];
    QVariantMap v{{QStringLiteral("Ejercicio"), f.Ejercicio},
                  {QStringLiteral("NumeroEfecto"), f.NumeroDocumento},
                  {QStringLiteral("CodigoCuenta"), TextoEfectoC(pro.rows[0][0])},
                  {QStringLiteral("FechaFactura"), h[0]},
                  {QStringLiteral("CodigoFPago"), h[1]},
                  {QStringLiteral("CodigoEntidad"), TextoEfectoC(h[2])},
                  {QStringLiteral("CodigoSucursal"), TextoEfectoC(h[3])},
                  {QStringLiteral("DigitosControl"), TextoEfectoC(h[4])},
                  {QStringLiteral("NumeroCuenta"), TextoEfectoC(h[5])},
                  {QStringLiteral("CodigoIBAN"), TextoEfectoC(h[7])}};
    // A paying bank code that does not fit the column is left out.
    const int banco = pro.rows[0][1].toInt();
    if (banco >= -32768 && banco <= 32767)
        v.insert(QStringLiteral("CodigoBanco"), banco);
    if (Tabla != kTablaCobro)
        v.insert(QStringLiteral("CodigoSWIFT"), TextoEfectoC(h[6]));
    // Currency and rate are handed on instead of being inserted here, because EstadoYOrdenNuevos
    // writes them only for dues outside COBRO.
    return EstadoYOrdenNuevos(f, Tabla, h[8], h[9], v, Error) ? v : QVariantMap();
}

// An empty text means that there is nothing to warn about. The accounting object may be absent, so
// its pointer is tested before the call that asks about the grouping.
QString TFacturasCompra::AvisoEfectoAgrupado(const TFactura& f, const QString& Tabla, const QVariant& Ejercicio,
                                             const QVariant& NumeroEfecto, const QString& Referencia) const
{
    TMDCompras::TContabilidadRecepciones* conta = m_compras->ContabilidadRecepciones.get();
    const QString referencia = Referencia.trimmed();
    if (Tabla != kTablaPago || referencia.isEmpty() || !conta ||
        !conta->EsEfectoAgrupacion(QStringLiteral("Pago"), referencia, f.EmpresaContable))
        return {};
    return QStringLiteral("¡El efecto: ") + TextoEfectoC(Ejercicio) + QLatin1Char('/') + TextoEfectoC(NumeroEfecto) +
           QStringLiteral(" pertenece a una agrupación!. Deberá ajustarla manualmente.");
}

QVariantMap TFacturasCompra::NuevoVencimientoCopiado(const TFactura& f, const QString& Tabla, QString& Error)
{
    TSqlConnection& c = Conexion();
    // Takes the due with the highest order within the table's own range; when there is none, the
    // new due is built from the invoice instead.
    const TSqlResult ultimo = c.Execute(QStringLiteral("SELECT TOP 1 * FROM ") + TablaEfectosEmpresa(f, Tabla) +
                                            QStringLiteral(" WHERE ") + CondicionEfectos(Tabla) +
                                            QStringLiteral(" ORDER BY NumeroOrden DESC"),
                                        {f.Ejercicio, f.NumeroDocumento});
    if (!ultimo.ok) {
        Error = ultimo.error;
        return {};
    }
    if (ultimo.rows.isEmpty())
        return NuevoVencimiento(f, Tabla, Error);
    // Currency and rate are read again from the invoice, so that a payment due follows the invoice
    // even if the copied due carried other values.
    const TSqlResult fac = c.Execute(
        QStringLiteral("SELECT CodigoMoneda, Cambio FROM FACTURAC WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
        {f.CodigoProveedor, f.NumeroFactura});
    if (!fac.ok || fac.rows.isEmpty()) {
        Error = fac.ok ? QStringLiteral("¡ La factura no existe !") : fac.error;
        return {};
    }
    // Copies the columns of the last due by name, including its order and situation.
    // EstadoYOrdenNuevos has to run after this loop, or the old values would replace the new ones.
    QVariantMap v;
    for (int i = 0; i < ultimo.columns.size(); ++i)
        v.insert(ultimo.columns[i].name, ultimo.rows[0][i]);
    // The copy is a due of its own: it belongs to no grouping effect the last one was put in.
    v.remove(QStringLiteral("Referencia"));
    return EstadoYOrdenNuevos(f, Tabla, fac.rows[0][0], fac.rows[0][1], v, Error) ? v : QVariantMap();
}

// Completes v with the opening situation and the next order number. The number is not reserved
// here: until the due is stored, a second call proposes the same one.
bool TFacturasCompra::EstadoYOrdenNuevos(const TFactura& f, const QString& Tabla, const QVariant& Moneda,
                                         const QVariant& Cambio, QVariantMap& v, QString& Error)
{
    // The maximum is taken over the whole due number, without the range of CondicionEfectos: with
    // orders 1 and 2 it gives 3, with no rows 1. For COBRO that number then goes through
    // OrdenCobro.
    const TSqlResult sig = Conexion().Execute(QStringLiteral("SELECT COALESCE(MAX(NumeroOrden), 0) + 1 FROM ") +
                                                  TablaEfectosEmpresa(f, Tabla) +
                                                  QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ?"),
                                              {f.Ejercicio, f.NumeroDocumento});
    if (!sig.ok) {
        Error = sig.error;
        return false;
    }
    int orden = sig.rows.value(0).value(0).toInt();
    if (Tabla == kTablaCobro) {
        v.insert(QStringLiteral("Situacion"), QStringLiteral("Pendiente Aceptar"));
        orden = OrdenCobro(orden);
    } else {
        v.insert(QStringLiteral("Situacion"), QStringLiteral("Iniciativa Propia"));
        v.insert(QStringLiteral("CodigoMoneda"), Moneda);
        v.insert(QStringLiteral("Cambio"), Cambio);
    }
    v.insert(QStringLiteral("NumeroOrden"), orden);
    return true;
}

// Returns the first rule broken, or an empty text when the due is accepted. Negative amounts pass,
// only zero is refused, and Situacion has to match one of the open situations exactly, capitals
// included.
QString TFacturasCompra::ValidarVencimiento(const QString& Tabla, const QDateTime& FechaVencimiento,
                                            const TImporte& Importe, const QString& Situacion)
{
    if (!FechaVencimiento.isValid() || EsFechaVacia(FechaVencimiento))
        return QStringLiteral("¡ Debe introducir la fecha vencimiento !");
    if (Importe.EsCero())
        return QStringLiteral("¡ El importe no puede ser cero !");
    if (!SituacionesAbiertas(Tabla).contains(Situacion))
        return QStringLiteral("El dato introducido en el campo Situacion es incorrecto");
    return {};
}

// Clears both tables whatever TablaEfectos would choose, so dues do not stay behind in the other
// one. It opens no transaction itself: its callers here hold one, so that a failure on COBRO also
// undoes the deletion from PAGO. Finding no dues is not an error.
bool TFacturasCompra::EliminarEfectos(const TFactura& f, QString& Error)
{
    for (const QString& tabla : {kTablaPago, kTablaCobro}) {
        const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE FROM ") + TablaEfectosEmpresa(f, tabla) +
                                                    QStringLiteral(" WHERE ") + CondicionEfectos(tabla),
                                                {f.Ejercicio, f.NumeroDocumento});
        if (!r.ok) {
            Error = QStringLiteral("Los efectos asociados a la factura: ") + NombreFacturaC(f) +
                    QStringLiteral(" no pueden eliminarse.");
            return false;
        }
    }
    return true;
}

// An empty text means that the invoice may go. Only the table TablaEfectos picks for the invoice
// is examined.
QString TFacturasCompra::MotivoNoEliminar(const TFactura& f)
{
    const QString tabla = TablaEfectos(f);
    if (tabla.isEmpty())
        return QStringLiteral("¡No se ha podido leer la gestión de efectos negativos!");
    // The values follow the placeholders of the query: the two of CondicionEfectos, then the three
    // open situations.
    QVariantList v{f.Ejercicio, f.NumeroDocumento};
    for (const QString& s : SituacionesAbiertas(tabla))
        v << s;
    // NULL NOT IN (...) is not true in SQL, so without COALESCE a due with no situation would go
    // uncounted; as '' it counts as already managed and blocks the deletion.
    const TSqlResult gestionados = Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM ") +
                                                          TablaEfectosEmpresa(f, tabla) + QStringLiteral(" WHERE ") +
                                                          CondicionEfectos(tabla) +
                                                          QStringLiteral(" AND COALESCE(Situacion, '') NOT IN (?, ?, ?)"),
                                                      v);
    if (!gestionados.ok)
        return gestionados.error;
    if (gestionados.rows.value(0).value(0).toInt() > 0)
        return QStringLiteral("¡No se puede eliminar la factura ") + NombreFacturaC(f) +
               QStringLiteral(" porque hay efectos ya gestionados.");
    return {};
}

// Undoes what hangs from the invoice but leaves its FACTURAC row, which EliminarFactura deletes
// afterwards. The order matters: the receipt lines are found by their invoice number, so they are
// read before that number is blanked.
bool TFacturasCompra::DeshacerFactura(const TFactura& f, QString& Error)
{
    TSqlConnection& c = Conexion();
    const QString nombre = NombreFacturaC(f);
    const QString prefijo = TMDFacturacion::PrefijoEmpresaContable(f.EmpresaContable);
    const auto fallo = [&Error](const QString& Motivo) {
        Error = Motivo;
        return false;
    };
    TTransaccion t(m_db);
    const TSqlResult lineas = c.Execute(QStringLiteral("SELECT DISTINCT NumeroRegistro, Linea FROM LENTRADA WHERE "
                                                       "CodigoProveedor = ? AND NumeroFactura = ? "
                                                       "ORDER BY NumeroRegistro, Linea"),
                                        {f.CodigoProveedor, f.NumeroFactura});
    // The right side of || runs only when Fallar returns false, so one statement marks the
    // transaction as failed, sets Error and returns false. The later steps use the same form.
    if (!lineas.ok)
        return t.Fallar() || fallo(lineas.error);
    // The arrival items were written per receipt line: they go through those lines.
    QList<int> entradas;
    for (const auto& l : lineas.rows) {
        if (!entradas.contains(l[0].toInt()))
            entradas << l[0].toInt();
        const TSqlResult r = c.Execute(QStringLiteral("DELETE FROM ") + prefijo +
                                           QStringLiteral("INTRSTAT WHERE TipoTransaccion = 'Importacion' AND "
                                                          "DocumentoOrigen = ?"),
                                       {QStringLiteral("%1/%2").arg(l[0].toInt()).arg(l[1].toInt())});
        if (!r.ok)
            return t.Fallar() ||
                   fallo(QStringLiteral("¡Se ha producido un error eliminando las partidas de Intrastat asociadas a la "
                                        "factura: ") +
                         nombre + QStringLiteral("!"));
    }
    // Releases the receipt lines from the invoice. From here on a search by its number no longer
    // finds them, and the rebuilding below depends on the list gathered above.
    const TSqlResult marcas = c.Execute(QStringLiteral("UPDATE LENTRADA SET NumeroFactura = '' WHERE CodigoProveedor = ? "
                                                       "AND NumeroFactura = ?"),
                                        {f.CodigoProveedor, f.NumeroFactura});
    if (!marcas.ok)
        return t.Fallar() || fallo(QStringLiteral("Las líneas del documento de entrada de la factura: ") + nombre +
                                   QStringLiteral(" no han sido actualizadas. Motivo: ") + marcas.error);
    const TSqlResult recibida = c.Execute(QStringLiteral("DELETE FROM ") + prefijo +
                                              QStringLiteral("RECIBIDA WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                          {f.Ejercicio, f.NumeroDocumento});
    if (!recibida.ok)
        return t.Fallar() || fallo(QStringLiteral("El documento de contabilidad de la factura: ") + nombre +
                                   QStringLiteral(" no ha sido eliminado. Motivo: ") + recibida.error);
    // EliminarEfectos has already put its message in Error, so only the transaction is left to
    // fail.
    if (!EliminarEfectos(f, Error))
        return t.Fallar();
    // The receipts' entries are rebuilt once the invoice no longer covers their lines.
    TMDCompras::TContabilidadRecepciones* conta = m_compras->ContabilidadRecepciones.get();
    // Entries are rebuilt only when an accounting object is present and its setting is "SI"; the
    // pointer is tested first because the setting is read through it.
    if (conta && EsSI(TextoEfectoC(conta->Parametro(QStringLiteral("ContabilAutoRecepciones")))))
        for (int n : entradas)
            if (!m_compras->ModificarAsientoRegistroEntrada(n))
                return t.Fallar() || fallo(QStringLiteral("No ha sido posible modificar el asiento del registro de "
                                                          "entrada de la factura: ") +
                                           nombre);
    return t.Confirmar() || fallo(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
}

// Checks before changing anything, then undoes the linked records and deletes the invoice row
// under one outer transaction. DeshacerFactura opens its own on the same database, so its changes
// have to remain pending until this one is confirmed.
bool TFacturasCompra::EliminarFactura(int CodigoProveedor, const QString& NumeroFactura, QString& Error)
{
    TFactura f;
    if (!LeerFactura(CodigoProveedor, NumeroFactura, f)) {
        Error = QStringLiteral("¡ Este registro no puede eliminarse !");
        return false;
    }
    // The reason doubles as the result: an empty text lets the deletion go on and leaves Error
    // empty for the caller on success.
    Error = MotivoNoEliminar(f);
    if (!Error.isEmpty())
        return false;
    // An exception leaves the try block before the handler runs, so the transaction object is
    // already destroyed when the message is built.
    try {
        TTransaccion t(m_db);
        if (!DeshacerFactura(f, Error))
            return t.Fallar();
        const TSqlResult factura = Conexion().Execute(
            QStringLiteral("DELETE FROM FACTURAC WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
            {f.CodigoProveedor, f.NumeroFactura});
        if (!factura.ok) {
            Error = factura.error;
            return t.Fallar();
        }
        if (!t.Confirmar()) {
            Error = QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Error = QStringLiteral("¡Se ha producido un error eliminando el registro: ") + NombreFacturaC(f) +
                QStringLiteral("! Motivo: ") + QString::fromUtf8(e.what());
        return false;
    }
}

// Replaces the invoice's dues with newly calculated ones. The old ones are deleted whatever their
// situation, since CondicionEfectos does not look at it. Both steps share a transaction, so a
// failed calculation does not leave the invoice without dues.
bool TFacturasCompra::RecalcularVencimientos(const TFactura& f, QString& Error)
{
    TTransaccion t(m_db);
    if (!EliminarEfectos(f, Error))
        return t.Fallar();
    if (!m_compras->CalcularVencimientosFactura(f.Ejercicio, f.NumeroDocumento, f.EmpresaContable)) {
        Error = QStringLiteral("¡ No ha sido posible cambiar la forma de pago !");
        return t.Fallar();
    }
    return t.Confirmar();
}

// Banco has to bring exactly four texts in the order entity, branch, control digits and account:
// they are bound by position, ahead of the year and document number. The change reaches all the
// invoice's dues in that table, not just one.
bool TFacturasCompra::ActualizarBancoEfectos(const TFactura& f, const QString& Tabla, const QStringList& Banco,
                                             QString& Error)
{
    QVariantList v;
    for (const QString& b : Banco)
        v << b;
    v << f.Ejercicio << f.NumeroDocumento;
    const TSqlResult r = Conexion().Execute(QStringLiteral("UPDATE ") + TablaEfectosEmpresa(f, Tabla) +
                                                QStringLiteral(" SET CodigoEntidad = ?, CodigoSucursal = ?, "
                                                               "DigitosControl = ?, NumeroCuenta = ? WHERE ") +
                                                CondicionEfectos(Tabla),
                                            v);
    if (!r.ok)
        Error = QStringLiteral("¡Imposible modificar el efecto!");
    return r.ok;
}

// One pass can leave doubled commas, hence the loop: "A1,,,B2," becomes "A1,,B2,", then "A1,B2,",
// and the final cut gives "A1,B2". After the loop at most one comma can end the text, so a single
// chop is enough. A leading comma stays.
QString TFacturasCompra::LimpiarFacturasRectificadas(const QString& Lista)
{
    QString s = Lista;
    while (s.contains(QStringLiteral(",,")))
        s.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}
