/*
 * Decides by the format's rule whether a document may be printed again and keeps the record of
 * prints in CTRLIMPR. ControlImpresionDocumento looks up the latest print, asks or refuses if
 * there is one, and calls Registrar when the document wants to be recorded. A database error in
 * either step is thrown as std::runtime_error with the server's message.
 */
#include "print/ControlImpresion.h"
#include "core/data/module/Numeracion.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"

#include <stdexcept>

namespace
{

// The rule's words as the program writes them.
bool SoloParaEliminar(const QString& regla)
{
    return regla.contains(QLatin1String("solo para Eliminar"));
}

QString TextoPrevio(const QString& clave, const QVector<QVariant>& fila)
{
    // Relies on the column order of the SELECT below: date, time, user.
    return QStringLiteral("El documento actual N.") + clave + QStringLiteral(" ya ha sido impreso el ") +
           fila[0].toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a las ") +
           fila[1].toDateTime().time().toString(QStringLiteral("HH:mm")) +
           QStringLiteral(" por el usuario ") + fila[2].toString();
}

} // namespace

bool TControlImpresion::ControlImpresionDocumento(const TDocumento& d)
{
    // No rule, the rule "Ninguno", a test print or an empty key skips the whole control, recording
    // included.
    if (d.Regla.isEmpty() || d.Regla == QLatin1String("Ninguno") || d.PruebaFormato || d.Clave.isEmpty())
        return true;
    bool resultado = true;
    // A rule with these words does not restrict reprints, so the lookup is skipped, but the print
    // can still be recorded.
    if (!SoloParaEliminar(d.Regla)) {
        const TSqlResult r = m_conexion.Execute(
            QStringLiteral("SELECT TOP 1 Fecha, Hora, CodigoUsuario FROM CTRLIMPR "
                           "WHERE CodigoImpreso = ? AND ClaveRegistro = ? "
                           "ORDER BY Fecha DESC, Hora DESC, Id DESC"),
            {d.CodigoImpreso, d.Clave});
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        if (!r.rows.isEmpty()) {
            const QString previo = TextoPrevio(d.Clave, r.rows.first());
            // Only "Advertencia" leaves the choice to the user, and only the answer "SI" allows
            // the print. Any other rule that gets this far blocks it.
            if (d.Regla == QLatin1String("Advertencia")) {
                QString respuesta;
                MensajeConfirmacion(previo + QStringLiteral(". ¿Desea volverlo a imprimir en cualquier caso?"),
                                    QStringLiteral("NO"), respuesta);
                resultado = respuesta == QLatin1String("SI");
            } else {
                MensajeInformacion(previo + QStringLiteral(" y ha sido bloqueado. Para desbloquearlo póngase en "
                                                  "contacto con el Administrador."));
                resultado = false;
            }
        }
    }
    // Must follow the lookup, or the document would find its own new row as an earlier print.
    if (d.Registrar)
        Registrar(d);
    return resultado;
}

void TControlImpresion::Registrar(const TDocumento& d)
{
    const QDateTime ahora = Ahora.isValid() ? Ahora : QDateTime::currentDateTime();
    // Date and time go into separate columns: the date at midnight, the time on 30 December 1899,
    // day zero of Delphi's TDateTime, without milliseconds. A print at 14:05:09.250 is stored with
    // the time 14:05:09.
    const QDateTime fecha(ahora.date(), QTime(0, 0));
    const QDateTime hora(QDate(1899, 12, 30), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
    // Another workstation may take the same next Id between the read and the insert: the key
    // violation makes this one read again.
    // The statement takes the Id itself (the try's count stands for the number).
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [](int intento) -> qint64 { return intento + 1; },
        [&](qint64) {
            // With 41 as the highest Id the new row gets 42; in an empty table COALESCE makes it
            // 1.
            return m_conexion.Execute(
                QStringLiteral("INSERT INTO CTRLIMPR (Id, CodigoImpreso, NombreTabla, ClaveRegistro, "
                               "Fecha, Hora, CodigoUsuario) "
                               "SELECT COALESCE(MAX(Id), 0) + 1, ?, ?, ?, ?, ?, ? FROM CTRLIMPR"),
                {d.CodigoImpreso, d.NombreTabla, d.Clave, fecha, hora, d.Usuario});
        },
        kIntentos);
    if (r.Ok())
        return;
    throw std::runtime_error(r.Fallo.error.toStdString());
}
