/*
 * Deletes an issued or provisional invoice together with what hangs from it. Eliminar first asks
 * MotivoNoEliminar for a reason to refuse, then opens the transaction and lets Cascada remove the
 * dependent data before the invoice row itself. A step that fails returns false with Error filled,
 * and Eliminar then ends the transaction with Fallar; exceptions are caught there too. Corrective
 * invoices can take their delivery notes with them, while other invoices give the lines back.
 * FacturaEliminable is a separate rule about chained invoices that Eliminar does not consult.
 */
#include "sales/invoices/BorradoFacturas.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/VencimientosFactura.h"
#include "stock/TMDAlmacen.h"

#include <exception>

namespace
{
// The members are filled by position from the SELECT in EliminarAlbaranesRectificativa, so their
// order must follow its columns. A NULL movement reads as 0, meaning there is none to delete.
struct TLineaAlbaran
{
    int Albaran = 0, Linea = 0, Movimiento = 0, MovimientoEntrada = 0;
    QString Clave() const { return QStringLiteral("%1/%2").arg(Albaran).arg(Linea); }
};

// LALBARAN keeps the two kinds of number in separate columns; with the wrong one, deleting
// provisional invoice 40 would free the lines of issued invoice 40.
QString ColumnaFactura(bool Provisional)
{
    return Provisional ? QStringLiteral("NumeroFacturaProvisional") : QStringLiteral("NumeroFactura");
}
} // namespace

// With TicketBAI in use, a proforma series and NumeroFacturaAnterior 0 the answer is true; with
// NumeroFacturaAnterior 118 it is false, because the invoice is linked to an earlier one. When
// neither TicketBAI nor SDH is "SI", the series and the link do not matter.
bool FacturaEliminable(bool Provisional, const QString& TieneTicketBAI, const QString& TieneSDH,
                       const QString& EsFacturaTerceros, const QString& FuncionSerie, int NumeroFacturaAnterior)
{
    if (Provisional || (TieneTicketBAI != QLatin1String("SI") && TieneSDH != QLatin1String("SI")))
        return true;
    // The invoice's own third-party mark stands for its series here: a series numbering
    // third-party invoices does not by itself make an unmarked invoice deletable.
    const TFuncionSerie funcion = TFuncionSerie::DeNombre(FuncionSerie);
    const bool fueraDeCadena = EsFacturaTerceros == QLatin1String("SI") ||
                               funcion == TFuncionSerie::FacturasProforma ||
                               funcion == TFuncionSerie::FacturasSinEncadenamiento;
    return fueraDeCadena && NumeroFacturaAnterior == 0;
}

TBorradoFacturas::TBorradoFacturas(TXOQDatabase* Database, TMDFacturacion* Facturacion, TMDAlmacen* Almacen,
                                   TModuloDatos* Modulo, TVencimientosFactura* Vencimientos)
    : m_db(Database), m_facturacion(Facturacion), m_almacen(Almacen), m_modulo(Modulo), m_vencimientos(Vencimientos)
{
}

void TBorradoFacturas::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

// An empty text means that the deletion may go ahead. This must run before Eliminar opens its
// transaction, or the first test would refuse.
QString TBorradoFacturas::MotivoNoEliminar(const QVariantMap& Factura, bool Provisional)
{
    // A transaction left open would take the deletion with it and end elsewhere: refuse.
    if (m_db->InTransaction())
        return QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
    if (Provisional)
        return {};
    const QString numero = Factura.value(QStringLiteral("NumeroFactura")).toString();
    TEfectosFactura efectos;
    QString error, estado;
    // Elegir may leave its own reason in error; ComprobarEfectosFactura is not given that
    // variable, so its failure gets the general text.
    if (!m_vencimientos->Elegir(Factura, false, efectos, error) ||
        !m_vencimientos->ComprobarEfectosFactura(efectos, estado))
        return error.isEmpty() ? QStringLiteral("¡No se pueden leer los efectos de la factura ") + numero +
                                     QStringLiteral("!")
                               : error;
    // The comma is part of the mark searched for, so a longer name with the same beginning does
    // not match. When both marks are present, the managed bills are the reason given.
    if (estado.contains(QLatin1String("HayEfectosGestionados,")))
        return QStringLiteral("¡No se puede eliminar la factura ") + numero +
               QStringLiteral(" porque hay efectos ya gestionados.");
    if (estado.contains(QLatin1String("HayEfectosAgrupados,")))
        return QStringLiteral("¡No se puede eliminar la factura ") + numero +
               QStringLiteral(" porque tiene efectos agrupados.");
    return {};
}

bool TBorradoFacturas::Eliminar(const QVariantMap& Factura, bool Provisional, bool EliminarAlbaranes, QString& Error)
{
    Error = MotivoNoEliminar(Factura, Provisional);
    if (!Error.isEmpty())
        return false;
    const QString numero = Factura.value(QStringLiteral("NumeroFactura")).toString();
    try {
        TTransaccion t(m_db);
        if (!Cascada(Factura, Provisional, EliminarAlbaranes, Error))
            return t.Fallar();
        if (!t.Confirmar()) {
            Error = QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Error = QStringLiteral("¡Se ha producido un error eliminando el registro: ") + numero +
                QStringLiteral("! Motivo: ") + QString::fromUtf8(e.what());
        return false;
    }
}

// Relies on the transaction of Eliminar: a false return can come after several tables have been
// changed, and nothing here puts them back.
bool TBorradoFacturas::Cascada(const QVariantMap& Factura, bool Provisional, bool EliminarAlbaranes,
                               QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    const int numero = Factura.value(QStringLiteral("NumeroFactura")).toInt();
    const QString texto = QString::number(numero);
    if (!Provisional) {
        Paso("Efectos");
        TEfectosFactura efectos;
        if (!m_vencimientos->Elegir(Factura, false, efectos, Error))
            return false;
        // BETWEEN includes both ends: with OrdenDesde 1 and OrdenHasta 3, bills 1, 2 and 3 go and
        // a bill 4 under the same number stays.
        const TSqlResult r = c.Execute(QStringLiteral("DELETE FROM ") + efectos.TablaCualificada +
                                           QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden "
                                                          "BETWEEN ? AND ?"),
                                       {efectos.Ejercicio, efectos.NumeroEfecto, efectos.OrdenDesde, efectos.OrdenHasta});
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    Paso("Intrastat");
    // The lines have to be read while they still carry the invoice number; both branches further
    // down remove that link, or the lines themselves.
    const TSqlResult lineas = c.Execute(QStringLiteral("SELECT NumeroAlbaran, Linea FROM LALBARAN WHERE ") +
                                            ColumnaFactura(Provisional) + QStringLiteral(" = ?"),
                                        {numero});
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    QStringList documentos;
    for (const auto& l : lineas.rows)
        documentos << QStringLiteral("%1/%2").arg(l[0].toInt()).arg(l[1].toInt());
    const bool intrastat = m_facturacion->EliminarPartidasIntrastat
                               ? m_facturacion->EliminarPartidasIntrastat(QStringLiteral("Expedicion"), documentos)
                               : m_facturacion->EliminarPartidasIntrastatFactura(QStringLiteral("Expedicion"), documentos);
    if (!intrastat) {
        Error = QStringLiteral("Se ha producido un error eliminando las partidas de Intrastat asociadas a la factura: ") +
                texto;
        return false;
    }
    const bool rectificativa = !Factura.value(QStringLiteral("NumeroFacturaRectificada")).toString().trimmed().isEmpty();
    // EliminarAlbaranes counts for corrective invoices alone. On an ordinary invoice it is ignored
    // and the lines are freed.
    if (rectificativa && EliminarAlbaranes) {
        if (!EliminarAlbaranesRectificativa(numero, Provisional, Error))
            return false;
    } else if (!LiberarLineas(numero, Provisional, Error)) {
        return false;
    }
    Paso("Asociados");
    const QString tabla = Provisional ? QStringLiteral("FACTURA2") : QStringLiteral("FACTURA");
    // m_modulo may be null, and this step is then skipped.
    if (m_modulo && !m_modulo->EliminarRegistrosAsociados(tabla, texto)) {
        Error = QStringLiteral("¡Se ha producido un error eliminando el registro: ") + texto +
                QStringLiteral("! Motivo: registros asociados");
        return false;
    }
    Paso("Factura");
    const TSqlResult r =
        c.Execute(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE NumeroFactura = ?"), {numero});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

bool TBorradoFacturas::EliminarAlbaranesRectificativa(int Numero, bool Provisional, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult r = c.Execute(QStringLiteral("SELECT NumeroAlbaran, Linea, NumeroMovimiento, "
                                                  "NumeroMovimientoEntrada FROM LALBARAN WHERE ") +
                                       ColumnaFactura(Provisional) + QStringLiteral(" = ? ORDER BY NumeroAlbaran, Linea"),
                                   {Numero});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    QList<TLineaAlbaran> lineas;
    QList<int> albaranes;
    for (const auto& f : r.rows) {
        lineas << TLineaAlbaran{f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt()};
        if (!albaranes.contains(f[0].toInt()))
            albaranes << f[0].toInt();
    }
    for (const TLineaAlbaran& l : lineas) {
        Paso("Movimiento");
        // A line can name two stock movements; a 0 is skipped, and a movement that cannot be
        // removed stops the work before its line is deleted.
        for (const int movimiento : {l.Movimiento, l.MovimientoEntrada})
            if (movimiento != 0 && !m_almacen->EliminarMovimiento(movimiento)) {
                Error = QStringLiteral("El movimiento asociado a la línea de albarán: ") + l.Clave() +
                        QStringLiteral(" no ha sido eliminado.");
                return false;
            }
        const TSqlResult d =
            c.Execute(QStringLiteral("DELETE FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?"), {l.Albaran, l.Linea});
        if (!d.ok) {
            Error = d.error;
            return false;
        }
    }
    Paso("Albaranes");
    for (const int albaran : albaranes) {
        const TSqlResult d = c.Execute(QStringLiteral("DELETE FROM ALBARAN WHERE NumeroAlbaran = ?"), {albaran});
        if (!d.ok) {
            Error = d.error;
            return false;
        }
    }
    return true;
}

// Keeps the delivery notes and cuts their tie to the invoice, so that they can be invoiced again.
bool TBorradoFacturas::LiberarLineas(int Numero, bool Provisional, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    const QString columna = ColumnaFactura(Provisional);
    Paso("Lineas");
    // Has to run before the next UPDATE: the subquery finds the notes through the invoice number
    // in their lines, which that statement sets to NULL. Swapped, it would match no note and the
    // corrective marks would stay.
    const TSqlResult marcas =
        c.Execute(QStringLiteral("UPDATE ALBARAN SET ClaveTipoFactura = '', NumeroFacturaRectificada = '', "
                                 "TipoFacturaRectificativa = '' WHERE NumeroAlbaran IN (SELECT NumeroAlbaran FROM "
                                 "LALBARAN WHERE ") +
                      columna + QStringLiteral(" = ?)"),
                  {Numero});
    const TSqlResult lineas = c.Execute(QStringLiteral("UPDATE LALBARAN SET ") + columna +
                                            QStringLiteral(" = NULL WHERE ") + columna + QStringLiteral(" = ?"),
                                        {Numero});
    if (!marcas.ok || !lineas.ok) {
        Error = (Provisional ? QStringLiteral("No ha sido posible desactualizar los albaranes de la factura provisional: ")
                             : QStringLiteral("No ha sido posible desactualizar los albaranes de la factura: ")) +
                QString::number(Numero);
        return false;
    }
    // The rows are found by the issued number, so a provisional one is kept out: it could match
    // another invoice's rows.
    if (!Provisional && TMDFacturacion::EsEdicionObras()) {
        const TSqlResult obras = c.Execute(
            QStringLiteral("UPDATE FACTROB SET Estado = NULL, NumeroFacturaReal = 0, ClaveTipoFactura = '', "
                           "NumeroFacturaRectificada = '', TipoFacturaRectificativa = '' WHERE NumeroFacturaReal = ?"),
            {Numero});
        if (!obras.ok) {
            Error = obras.error;
            return false;
        }
    }
    return true;
}
