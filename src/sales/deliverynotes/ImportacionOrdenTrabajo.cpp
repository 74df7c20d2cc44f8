/*
 * Appends the rows of an accepted work-order valuation to a delivery note and, when asked, closes
 * the work order in the same transaction. Importar checks the note and the transaction state,
 * raises the switches on the posting service, and sends the rows one by one through EscribirLinea,
 * which adds VAT and commission before saving. The work-order number found in a leading row
 * without amount is left on the shared service, so the row order matters. Any failure comes back
 * as false with a text in Error and an empty list of lines.
 */
#include "sales/deliverynotes/ImportacionOrdenTrabajo.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>

namespace
{
// The import's switches on the posting service for as long as it writes.
struct TInterruptoresOrdenTrabajo
{
    // NumeroOrdenSinValorar starts at 0, meaning no work order noted yet; Importar fills it when
    // it meets a readable reference row.
    explicit TInterruptoresOrdenTrabajo(TServicioAlbaranes& s) : servicio(s)
    {
        servicio.EsImportacionOT = true;
        servicio.NumeroOrdenSinValorar = 0;
    }
    // Runs on every way out of Importar, so later postings through the same service do not inherit
    // the import's mode or its work-order number.
    ~TInterruptoresOrdenTrabajo()
    {
        servicio.EsImportacionOT = false;
        servicio.NumeroOrdenSinValorar = 0;
    }
    TServicioAlbaranes& servicio;
};
} // namespace

TImportacionOrdenTrabajo::TImportacionOrdenTrabajo(TXOQDatabase* Database, TMDAlmacen& Almacen,
                                                   TServicioAlbaranes& Servicio)
    : m_db(Database)
    , m_almacen(Almacen)
    , m_servicio(Servicio)
{
}

// A work order that does not exist gives an empty row, whose text differs from "Cerrada", so it
// counts as not closed.
bool TImportacionOrdenTrabajo::Cerrada(int NumeroOrden)
{
    return m_servicio.Fila(QStringLiteral("SELECT Situacion FROM ORDENF WHERE NumeroOrden = ?"), {NumeroOrden})
               .value("Situacion")
               .toString()
               .trimmed() == QLatin1String("Cerrada");
}

// Looks at the first line of the text alone. "OT: 125" followed by more lines gives 125; "OT:12A"
// fails the number conversion and gives 0, as does a text without the prefix.
int TImportacionOrdenTrabajo::OrdenReferencia(const QString& Texto)
{
    const QString primera = Texto.split(QRegularExpression(QStringLiteral("\r\n|\n"))).value(0).trimmed();
    if (!primera.startsWith(QLatin1String("OT:")))
        return 0;
    bool ok = false;
    const int n = primera.mid(3).trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool TImportacionOrdenTrabajo::EscribirLinea(const TDatosImportacionOrdenTrabajo& Datos, const QVariantMap& Cabecera,
                                             const TFilaPropuesta& Fila, QList<int>& Lineas, QString& Error)
{
    // A negative number means that the note has no line number left to give.
    const int linea = m_servicio.SiguienteLinea(Datos.NumeroAlbaran);
    if (linea < 0) {
        Error = QStringLiteral("¡ El albarán no admite más líneas !");
        return false;
    }
    const int cliente = Cabecera.value("CodigoCliente").toInt();
    QVariantMap l{{"Linea", linea},
                  {"CodigoArticulo", Fila.CodigoArticulo},
                  {"Descripcion", Fila.Descripcion},
                  {"DescripcionAmpliada", Fila.DescripcionAmpliada},
                  {"Cantidad", Fila.Cantidad},
                  {"Precio", Fila.PrecioVenta},
                  {"Dto1", Fila.Dto1},
                  {"Dto2", Fila.Dto2},
                  {"Dto3", Fila.Dto3},
                  {"Importe", Fila.Importe}};
    // The proposal row brings price, discounts and amount but no tax or commission, so these are
    // worked out here from the customer, the article, the series' VAT mode and the header's agent
    // and date.
    l.insert("PorcentajeIVA", m_almacen.PorcentajeIVAVenta(cliente, Fila.CodigoArticulo, Datos.ModalidadIVASerie));
    l.insert("PorcentajeRgo", m_almacen.PorcentajeRgoVenta(cliente, Fila.CodigoArticulo, Datos.ModalidadIVASerie));
    l.insert("TipoComision", m_almacen.TipoComisionVenta(Fila.CodigoArticulo));
    l.insert("Comision", m_almacen.ComisionVenta(cliente, Cabecera.value("CodigoAgente").toInt(), Fila.CodigoArticulo,
                                                 Fila.Cantidad, Cabecera.value("Fecha").toDateTime()));
    TResultadoLinea resultado;
    if (!m_servicio.GrabarLinea(Datos.NumeroAlbaran, l, {}, resultado)) {
        Error = QStringLiteral("Imposible grabar el registro. Motivo: ") + resultado.Error;
        return false;
    }
    // Noted after a successful save, which also ends the leading-row test in Importar, since that
    // test depends on the list being empty.
    Lineas << linea;
    return true;
}

bool TImportacionOrdenTrabajo::Importar(const TDatosImportacionOrdenTrabajo& Datos, QList<int>& Lineas, QString& Error)
{
    Error.clear();
    Lineas.clear();
    const QVariantMap cabecera = m_servicio.LeerCabecera(Datos.NumeroAlbaran);
    if (cabecera.isEmpty()) {
        Error = QStringLiteral("¡ No existe el albarán %1 !").arg(Datos.NumeroAlbaran);
        return false;
    }
    // A transaction left open by another process: nothing is written.
    if (m_db->InTransaction() || TransaccionConError) {
        Error = kTransaccionIncompleta;
        return false;
    }
    // Declared outside the try block, so the switches stay raised until the transaction has ended,
    // whether by success, failure or exception.
    TInterruptoresOrdenTrabajo interruptores(m_servicio);
    bool ok = false;
    try {
        ok = EnTransaccion(m_db, [&] {
            for (const TFilaPropuesta& fila : Datos.Filas) {
                // The list stays empty until a line is saved, so several leading rows can pass
                // through here. With the rows "no reference, 0", "OT:12, 0" and "labour, 50", the
                // first is skipped, the second notes order 12 and is written, and the third goes
                // straight to EscribirLinea.
                if (Lineas.isEmpty() && fila.Importe == 0) {
                    // A first row without amount stands for the work order: the lines with an
                    // amount after it belong to it; an unreadable reference skips the row.
                    const int orden = OrdenReferencia(fila.DescripcionAmpliada);
                    if (orden == 0)
                        continue;
                    m_servicio.NumeroOrdenSinValorar = orden;
                }
                if (!EscribirLinea(Datos, cabecera, fila, Lineas, Error))
                    return false;
            }
            if (!Datos.Terminar)
                return true;
            // Closed once its lines are written, in the same transaction.
            const TSqlResult r = m_db->Conexion().Execute(
                QStringLiteral("UPDATE ORDENF SET FechaFinal = ?, Situacion = ? WHERE NumeroOrden = ?"),
                {Datos.FechaFinal, QStringLiteral("Cerrada"), Datos.NumeroOrden});
            if (!r.ok)
                Error = r.error;
            return r.ok;
        });
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        ok = false;
    }
    // The line numbers gathered so far belong to lines that were undone, so the caller must not
    // receive them; a failure that brought no text gets the general one.
    if (!ok) {
        Lineas.clear();
        if (Error.isEmpty())
            Error = kTransaccionIncompleta;
    }
    return ok;
}
