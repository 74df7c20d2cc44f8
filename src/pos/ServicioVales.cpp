/*
 * Fills a voucher from a ticket line with a number that is only a forecast, since Crear takes no
 * notice of it and writes under the one TNumeracion picks at that moment, which it puts back in
 * Vale.Numero.
 */
#include "pos/ServicioVales.h"

#include "core/data/module/Numeracion.h"
#include "platform/db/SqlConnection.h"

namespace
{
// The INSERT in Crear spells the table out, so both must change together.
const QString kTabla = QStringLiteral("VALETPV");
// A voucher collides only with another till's voucher made at the same moment.
constexpr int kIntentos = 20;
} // namespace

bool TServicioVales::ValeDeLinea(int NumeroAlbaran, int Linea, TVale& Vale, QString& Error)
{
    // The line is matched in the join and not in the WHERE, so a ticket without that line still
    // gives a voucher, with amount 0.
    const TSqlResult a = m_conexion.Execute(
        QStringLiteral("SELECT A.Fecha, A.Nombre, L.Importe FROM ALBARAN A LEFT JOIN LALBARAN L "
                       "ON L.NumeroAlbaran = A.NumeroAlbaran AND L.Linea = ? WHERE A.NumeroAlbaran = ?"),
        {Linea, NumeroAlbaran});
    if (!a.ok || a.rows.isEmpty()) {
        Error = a.ok ? QStringLiteral("No existe el ticket ") + QString::number(NumeroAlbaran) : a.error;
        return false;
    }
    Vale = TVale();
    Vale.NumeroAlbaran = NumeroAlbaran;
    Vale.Fecha = a.rows[0].value(0).toDateTime();
    Vale.Nombre = a.rows[0].value(1).toString();
    Vale.Importe = a.rows[0].value(2).toDouble();
    TNumeracion numeracion(m_conexion);
    Vale.Numero = numeracion.Siguiente(kTabla, QStringLiteral("Numero"));
    return true;
}

bool TServicioVales::Crear(TVale& Vale, QString& Error)
{
    TNumeracion numeracion(m_conexion);
    const TNumeracion::TResultado r = numeracion.InsertarSiguiente(
        kTabla, QStringLiteral("Numero"),
        [&](qint64 Numero) {
            return m_conexion.Execute(
                QStringLiteral("INSERT INTO VALETPV (Numero, NumeroAlbaran, Fecha, Importe, Nombre, Texto) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {Numero, Vale.NumeroAlbaran, Vale.Fecha, Vale.Importe, Vale.Nombre, Vale.Texto});
        },
        kIntentos);
    if (!r.Ok()) {
        Error = r.Motivo().isEmpty() ? QStringLiteral("¡ El registro no ha sido grabado !") : r.Motivo();
        return false;
    }
    // Set after a successful write; on failure the voucher keeps the number it came with.
    Vale.Numero = r.Numero;
    return true;
}
