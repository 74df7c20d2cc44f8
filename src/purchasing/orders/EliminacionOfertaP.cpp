/*
 * Deletes a supplier offer from its details upwards, as one piece of work run by EscrituraCompras:
 * first what hangs from each line, then the lines, then the header's associated records and the
 * header. Each step that fails ends the work with false and its message.
 */
#include "purchasing/orders/EliminacionOfertaP.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/LineasOfertaP.h"
#include "purchasing/orders/TransaccionCompras.h"

TEliminacionOfertaP::TEliminacionOfertaP(TXOQDatabase* Database, TLineasOfertaP& Lineas)
    : m_db(Database)
    , m_lineas(Lineas)
{
}

bool TEliminacionOfertaP::Borrar(int NumeroOferta, QStringList& Avisos, QString& Error)
{
    return EscrituraCompras(
        m_db, [&](QString& Fallo) { return BorrarEnTransaccion(NumeroOferta, Avisos, Fallo); }, Error,
        kTransaccionIncompleta);
}

bool TEliminacionOfertaP::BorrarEnTransaccion(int NumeroOferta, QStringList& Avisos, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    // An optional hook, told 1, 2 and 3 as each stage is about to begin.
    const auto paso = [this](int n) {
        if (PuntoControl)
            PuntoControl(n);
    };
    // Failure is told by Error, not by an empty list: an offer without lines goes on to its
    // header.
    const QList<int> lineas = m_lineas.NumerosLineas(NumeroOferta, &Error);
    if (!Error.isEmpty())
        return false;
    paso(1);
    // Must come before the DELETE, because LeerLinea needs the rows still in place.
    for (int linea : lineas) {
        const QString clave = QString::number(NumeroOferta) + QLatin1Char('|') + QString::number(linea);
        if (!m_lineas.DevolverSolicitud(m_lineas.LeerLinea(NumeroOferta, linea), Avisos, Error))
            return false;
        if (ModuloDatos && !ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("LOFERTAP"), clave)) {
            Error = QStringLiteral("Los registros asociados a la línea ") + clave + QStringLiteral(" no han sido eliminados.");
            return false;
        }
    }
    paso(2);
    const TSqlResult borradas = c.Execute(QStringLiteral("DELETE FROM LOFERTAP WHERE NumeroOferta = ?"), {NumeroOferta});
    if (!borradas.ok) {
        Error = borradas.error;
        return false;
    }
    paso(3);
    if (ModuloDatos && !ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("OFERTAP"), QString::number(NumeroOferta))) {
        Error = QStringLiteral("Los registros asociados a la oferta no han sido eliminados.");
        return false;
    }
    const TSqlResult cabecera = c.Execute(QStringLiteral("DELETE FROM OFERTAP WHERE NumeroOferta = ?"), {NumeroOferta});
    if (!cabecera.ok) {
        Error = cabecera.error;
        return false;
    }
    return true;
}
