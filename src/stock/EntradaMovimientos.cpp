/*
 * Takes a hand-typed stock movement from its default values through its checks to its saving or
 * deletion by the stock module. NuevoMovimiento starts from the remembered kind, date and time,
 * which IniciarDuplicados must set first and Grabar renews after each new movement. Grabar runs
 * the checks and asks its questions before it opens the transaction, and only then writes. Both
 * ways of deleting read the stored kind first and share EliminarUno, which removes one movement
 * with its components.
 */
#include "stock/EntradaMovimientos.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"
#include "stock/TiposMovimiento.h"

#include <QDateTime>

namespace
{
// A time of day is passed as a date-time on 30 December 1899, day zero of OLE dates: 09:30 becomes
// 1899-12-30 09:30. Every write here must use the same day, or equal times would compare as
// different.
QDateTime HoraMovimiento(const QTime& h) { return QDateTime(QDate(1899, 12, 30), h); }
bool EsTipoCompra(const QString& tipo) { return tipo == QLatin1String("EC") || tipo == QLatin1String("SDC"); }

const QString kNoRegistrado = QStringLiteral("¡ Movimiento no registrado !");
} // namespace

TEntradaMovimientos::TEntradaMovimientos(TMDAlmacen& Almacen)
    : m_almacen(Almacen)
{
}

QString TEntradaMovimientos::AvisoSoloLectura()
{
    return QStringLiteral("¡Ud. no tiene autorización para realizar modificaciones!");
}

void TEntradaMovimientos::IniciarDuplicados()
{
    const TSqlResult r = m_almacen.Conexion().Execute(
        QStringLiteral("SELECT TOP 1 TipoMovimiento FROM MOVIMTO ORDER BY Numero DESC"));
    // A failed query, an empty ledger and a blank kind all end as an empty text, which the next
    // step turns into "EC".
    DupTipoMovimiento = r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString().trimmed() : QString();
    if (DupTipoMovimiento.isEmpty())
        DupTipoMovimiento = QStringLiteral("EC");
    DupFecha = Reloj::Hoy();
    const QTime ahora = QTime::currentTime();
    // Rebuilt from hour, minute and second to drop the milliseconds that currentTime brings.
    DupHora = QTime(ahora.hour(), ahora.minute(), ahora.second());
}

TMovimientoManual TEntradaMovimientos::NuevoMovimiento(const QString& AlmacenActual,
                                                        const TMovimientoManual* Duplicado) const
{
    // An add with duplication starts from every value of the remembered movement but its
    // number; the kind, date, time and warehouse of a new movement still apply over them.
    TMovimientoManual m = Duplicado ? *Duplicado : TMovimientoManual();
    // Grabar takes 0 as a new movement; a copied number would make it change the duplicated one
    // instead.
    m.Numero = 0;
    m.TipoMovimiento = DupTipoMovimiento;
    m.Fecha = DupFecha;
    const QTime ahora = QTime::currentTime();
    // On today's date the clock is read again for each movement; on another date the remembered
    // time is repeated. With yesterday and 18:30 remembered, the next movement proposes 18:30
    // whatever the time is now.
    m.Hora = DupFecha == Reloj::Hoy() ? QTime(ahora.hour(), ahora.minute(), ahora.second()) : DupHora;
    if (EsSI(m_almacen.Parametros().ControlAlmacenes))
        m.CodigoAlmacen = AlmacenActual;
    m.Auto = QStringLiteral("NO");
    return m;
}

TImporte TEntradaMovimientos::PrecioPropuesto(const TMovimientoManual& m)
{
    if (m.TipoMovimiento == QLatin1String("EC"))
        return m_almacen.UltimoPrecioCompra(m.CodigoArticulo, QString());
    // An "EOF" of an article without automatic assembly goes on to the average price below.
    if (m.TipoMovimiento == QLatin1String("EOF") && m_almacen.TieneMontajeAutomatico(m.CodigoArticulo))
        return m_almacen.PrecioCosteMontaje(m.CodigoArticulo, QString());
    return m_almacen.PrecioMedioFecha(m.CodigoArticulo, m.Fecha);
}

bool TEntradaMovimientos::Existe(const QString& Sql, const QVariant& Clave)
{
    const TSqlResult r = m_almacen.Conexion().Execute(Sql, {Clave});
    // A query that fails counts as not found, so the check that asked warns and the movement is
    // not accepted.
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

bool TEntradaMovimientos::Comprobar(TMovimientoManual& m, TCampoMovimiento Campo, TCampoMovimiento Foco,
                                    TCampoMovimiento* Fallido)
{
    using C = TCampoMovimiento;
    // This exit leaves Fallido untouched, so it has a meaning only when the result is false.
    if (Foco == C::Tipo || Foco == C::Fecha || Foco == C::Hora || Foco == C::Cancelar)
        return true;
    const TParametrosAlmacen& p = m_almacen.Parametros();
    C primero = C::Todos;
    // Every failure shows its warning, but only the first field is kept, so that is the one
    // Fallido names.
    auto fallo = [&](C campo, const QString& aviso) {
        MensajeAviso(aviso);
        if (primero == C::Todos)
            primero = campo;
    };
    auto toca = [&](C campo) { return Campo == C::Todos || Campo == campo; };
    if (toca(C::Articulo)) {
        QString codigo;
        // The check also rewrites the typed code with the one the module returns, so m may change
        // even when the call is made only to validate.
        if (m_almacen.ExisteCodigoArticulo(m.CodigoArticulo, codigo))
            m.CodigoArticulo = codigo;
        else
            fallo(C::Articulo, QStringLiteral("No existe el Artículo"));
    }
    if (toca(C::Fecha) && !m.Fecha.isValid())
        fallo(C::Fecha, QStringLiteral("Debe introducir la Fecha"));
    if (toca(C::Hora) && !m.Hora.isValid())
        fallo(C::Hora, QStringLiteral("Debe introducir la Hora"));
    // Account 0 means that none was typed and is accepted. A kind that belongs to neither
    // suppliers nor customers is not looked up at all.
    if (toca(C::Cuenta) && m.CodigoCuenta != 0) {
        if (EsTipoCuentaProveedor(m.TipoMovimiento) &&
            !Existe(QStringLiteral("SELECT COUNT(*) FROM PROVEEDR WHERE Codigo = ?"), m.CodigoCuenta))
            fallo(C::Cuenta, QStringLiteral("No existe el Proveedor"));
        else if (EsTipoCuentaCliente(m.TipoMovimiento) &&
                 !Existe(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?"), m.CodigoCuenta))
            fallo(C::Cuenta, QStringLiteral("No existe el Cliente"));
    }
    // Goods come into a warehouse that must exist; exits are checked by the stock module.
    if (toca(C::Almacen) && EsSI(p.ControlAlmacenes) && EsTipoEntrada(m.TipoMovimiento) &&
        !Existe(QStringLiteral("SELECT COUNT(*) FROM NALMACEN WHERE Codigo = ?"), m.CodigoAlmacen))
        fallo(C::Almacen, QStringLiteral("No existe el Almacen") + m.CodigoAlmacen);
    // An empty location is accepted even with location control on; only a typed one has to exist.
    if (toca(C::Ubicacion) && EsSI(p.ControlUbicaciones) && !m.Ubicacion.isEmpty() &&
        !Existe(QStringLiteral("SELECT COUNT(*) FROM UBICCION WHERE Ubicacion = ?"), m.Ubicacion))
        fallo(C::Ubicacion, QStringLiteral("No existe la Ubicacion") + m.Ubicacion);
    if (Fallido)
        *Fallido = primero;
    return primero == C::Todos;
}

bool TEntradaMovimientos::PuedeModificar(const TMovimientoManual& m)
{
    if (SoloLectura) {
        MensajeAviso(AvisoSoloLectura());
        return false;
    }
    // The question appears only for a movement marked as generated; for the others the first half
    // is already true and Confirmado is not called.
    return !EsSI(m.Auto) ||
           Confirmado(QStringLiteral("¡Este movimiento ha sido generado automáticamente desde otra sesión "
                                     "o programa!. ¿Desea modificarlo en cualquier caso?"));
}

bool TEntradaMovimientos::Grabar(TMovimientoManual& m, int& NumeroGrabado)
{
    NumeroGrabado = 0;
    if (SoloLectura) {
        MensajeAviso(AvisoSoloLectura());
        return false;
    }
    // Otro as the focus makes sure that the checks run, since it is not one of the values that
    // skip them.
    if (!Comprobar(m, TCampoMovimiento::Todos, TCampoMovimiento::Otro))
        return false;
    const bool nuevo = m.Numero == 0;
    // The entry of a transfer is asked before anything is written, so that no question waits
    // inside the transaction.
    QString almacenTraspaso;
    if (nuevo && m.TipoMovimiento == QLatin1String("ST") &&
        Confirmado(QStringLiteral("¿Desea realizar el movimiento de Entrada por Traspaso desde Almacén?"))) {
        // If no warehouse is chosen, almacenTraspaso stays empty and the "ST" is saved alone, as
        // when the question is answered no.
        const QVariant elegido = m_almacen.BuscarRegistro(QStringLiteral("NALMACEN"), {});
        if (!elegido.isNull())
            almacenTraspaso = elegido.toList().value(0).toString();
    }
    QString error;
    // The exit and the entry of a transfer share every typed value; only the kind, the warehouse
    // and the number received differ.
    auto insertar = [&](const QString& tipo, const QString& almacen, int& numero) {
        return m_almacen.InsertarMovimiento(m.CodigoArticulo, InicioDia(m.Fecha), HoraMovimiento(m.Hora), tipo,
                                            m.CodigoCuenta, almacen, m.Cantidad, m.Precio, m.Importe,
                                            m.NumeroDocumento, m.LineaDocumento, m.NumeroLote,
                                            InicioDia(m.FechaCaducidad), m.Version, m.Observaciones, m.Ubicacion,
                                            QString(), numero, error);
    };
    int numero = 0;
    // Stays 0 when there is no transfer entry, and the update of the mark then has only one real
    // number in its list.
    int entrada = 0;
    bool faltaEntrada = false;
    const bool grabado = EnTransaccion(m_almacen.Database(), [&] {
        if (nuevo) {
            if (!insertar(m.TipoMovimiento, m.CodigoAlmacen, numero))
                return false;
            // The components hang on the number just given to the movement, so this has to follow
            // the insertion.
            if (EsTipoConMontaje(m.TipoMovimiento) && !m_almacen.InsertarMovimientosMontaje(numero))
                return false;
            if (!almacenTraspaso.isEmpty() && !insertar(QStringLiteral("ET"), almacenTraspaso, entrada)) {
                // Set inside the transaction so that, once it has failed, the user is told that
                // the transfer entry was the cause.
                faltaEntrada = true;
                return false;
            }
        } else if (!m_almacen.ModificarMovimiento(
                       m.Numero, m.CodigoArticulo, InicioDia(m.Fecha), HoraMovimiento(m.Hora),
                       m.TipoMovimiento, m.CodigoCuenta, m.CodigoAlmacen, m.Cantidad, m.Precio,
                       m.Importe, m.NumeroDocumento, m.LineaDocumento, m.NumeroLote,
                       InicioDia(m.FechaCaducidad), m.Version, m.Observaciones, m.Ubicacion, numero,
                       error)) {
            return false;
        }
        // The module writes every movement as generated; these were typed by hand.
        const TSqlResult r = m_almacen.Conexion().Execute(
            QStringLiteral("UPDATE MOVIMTO SET Auto = 'NO' WHERE Numero IN (?, ?)"), {numero, entrada});
        return r.ok;
    });
    // Comes before the result is tested, so a new movement that passed the checks but could not be
    // saved also leaves its kind, date and time for the next one.
    if (nuevo) {
        DupTipoMovimiento = m.TipoMovimiento;
        DupFecha = m.Fecha;
        DupHora = m.Hora;
    }
    if (!grabado) {
        MensajeAviso(faltaEntrada ? QStringLiteral("¡ Movimiento ET no registrado !") : kNoRegistrado);
        return false;
    }
    // m takes the number only after success. After a failure a new movement still has 0, so saving
    // it again inserts it. A change takes the number the module returned, not the one it had.
    NumeroGrabado = numero;
    m.Numero = numero;
    m.Auto = QStringLiteral("NO");
    // Runs once the transaction is over, so nothing it does can undo the saved movement.
    if (EsTipoCompra(m.TipoMovimiento) && EsSI(m_almacen.Parametros().RecalculoTarifaAuto))
        m_almacen.RecalculaTarifaAuto(m.CodigoArticulo);
    return true;
}

// Fills only the number, kind and mark, enough to delete; the other fields of m keep their values.
// A failed query and a missing movement both give false.
bool TEntradaMovimientos::LeerMovimiento(int Numero, TMovimientoManual& m)
{
    const TSqlResult r = m_almacen.Conexion().Execute(
        QStringLiteral("SELECT TipoMovimiento, Auto FROM MOVIMTO WHERE Numero = ?"), {Numero});
    if (!r.ok || r.rows.isEmpty())
        return false;
    m.Numero = Numero;
    m.TipoMovimiento = r.rows[0][0].toString().trimmed();
    m.Auto = r.rows[0][1].toString().trimmed();
    return true;
}

bool TEntradaMovimientos::EliminarUno(int Numero, const QString& Tipo)
{
    TEsperaDatos espera;
    // The components and their movement go in one transaction: if either deletion fails, both
    // stay.
    return EnTransaccion(m_almacen.Database(), [&] {
        if (EsTipoConMontaje(Tipo) && !m_almacen.EliminarMovimientosMontaje(Numero))
            return false;
        return m_almacen.EliminarMovimiento(Numero);
    });
}

bool TEntradaMovimientos::Eliminar(int Numero)
{
    if (SoloLectura) {
        MensajeAviso(AvisoSoloLectura());
        return false;
    }
    // The kind and mark are read from the ledger, since they decide the questions and whether
    // there are components to remove.
    TMovimientoManual m;
    if (!LeerMovimiento(Numero, m))
        return false;
    // A generated movement needs two confirmations, this one and the general one below; a
    // hand-made one needs only the second.
    if (EsSI(m.Auto) &&
        !Confirmado(QStringLiteral("¡Este movimiento ha sido generado automáticamente desde otra sesión o "
                                   "programa!. ¿Desea eliminarlo en cualquier caso?")))
        return false;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar el registro ?")))
        return false;
    if (EliminarUno(Numero, m.TipoMovimiento))
        return true;
    MensajeAviso(QStringLiteral("¡ Este registro no puede eliminarse !"));
    return false;
}

int TEntradaMovimientos::EliminarVarios(const QList<int>& Numeros)
{
    if (SoloLectura) {
        MensajeAviso(AvisoSoloLectura());
        return 0;
    }
    int eliminados = 0;
    // Each movement has its own transaction and no question is asked here, not even for generated
    // ones, so the caller must ask beforehand. With three numbers and the second refused, the
    // other two are deleted, one warning appears and the result is 2. A number that cannot be read
    // is passed over without a warning.
    for (int numero : Numeros) {
        TMovimientoManual m;
        if (!LeerMovimiento(numero, m))
            continue;
        if (EliminarUno(numero, m.TipoMovimiento))
            ++eliminados;
        else
            MensajeAviso(QStringLiteral("¡ El movimiento %1 no puede eliminarse !").arg(numero));
    }
    return eliminados;
}

int ColorTipoMovimiento(const QString& Tipo)
{
    // The values have blue in the high byte and red in the low one, as in a Windows COLORREF, so
    // 0xFF0000 is blue here.
    const int verde = 0x008000, azul = 0xFF0000, rojo = 0x0000FF;
    // Defective entries are tested first, so a kind that is also an ordinary entry still comes out
    // green.
    const int color = EsTipoEntradaDefectuosas(Tipo) ? verde : EsTipoEntrada(Tipo) ? azul : rojo;
    return MejorarColorDatos(color);
}
