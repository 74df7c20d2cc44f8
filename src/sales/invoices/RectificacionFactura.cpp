// Rectification of the invoice shown: a negative rectifying invoice (credit note) that reverses
// it, or a positive one that replaces it. The engine builds it as a provisional invoice with its
// own delivery notes (and, for a credit note, the goods' return movements); in normal invoicing
// it is made final at once. The removal of the rectified invoice's bills and the generation are
// one transaction: an error leaves neither.
#include "sales/invoices/TfFACTHFAC.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/SeleccionFacturacion.h"

#include <QPushButton>
#include <stdexcept>

namespace
{
const QString kFuncionRectificativas = TFuncionSerie::NombreDe(TFuncionSerie::FacturasRectificativas);

// The answer comes back as text, and an exact comparison in the two helpers below turns it into a
// decision. These are not opposites: a text that is neither "NO" nor "SI" makes both false, so a
// RespondeNO guard lets the process go on while a RespondeSI question counts as declined.
QString Respuesta(const QString& Pregunta)
{
    QString respuesta;
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta);
}

bool RespondeNO(const QString& Pregunta) { return Respuesta(Pregunta) == QLatin1String("NO"); }
bool RespondeSI(const QString& Pregunta) { return Respuesta(Pregunta) == QLatin1String("SI"); }

// Counts the delivery-note lines billed in the invoice whose amount is below zero; zero amounts do
// not count. A failed query yields 1, which is enough for the caller's "> 0" test to stop the
// process.
int ContarLineasNegativas(TSqlConnection& c, int Numero)
{
    const TSqlResult r =
        c.Execute(QStringLiteral("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = ? AND Importe < 0"), {Numero});
    // Lines that cannot be counted cannot be vouched for either.
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 1;
}

// A failed query gives the same false as an empty result, so the caller then reports that there is
// no such series.
bool ExisteSerieRectificativa(TSqlConnection& c)
{
    const TSqlResult r = c.Execute(QStringLiteral("SELECT Codigo FROM SERIE WHERE Funcion = ?"), {kFuncionRectificativas});
    return r.ok && !r.rows.isEmpty();
}

// Reduces a selection to one text: a list ("R1", "General") gives "R1", a plain value gives its
// own text, and an empty list gives an empty text, which the caller takes as nothing chosen.
QString PrimerValor(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList ? v.toList().value(0).toString() : v.toString();
}
} // namespace

// Deletes nothing itself: it only decides whether the bills may go, and the deletion comes later,
// inside the transaction of the generation. Numero serves the messages alone; the check works on
// m_efectos, the same member from which the deletion later takes its table and company.
bool TfFACTHFAC::EliminarEfectosRectificada(int Numero)
{
    QString estado;
    if (!m_vencimientos->ComprobarEfectosFactura(m_efectos, estado)) {
        MensajeAviso(QStringLiteral("¡No se pueden leer los efectos de la factura ") + QString::number(Numero) +
                     QStringLiteral("!"));
        return false;
    }
    // The state is a text of flags, each searched with its closing comma. When both flags are
    // present, the managed bills are the reason shown.
    if (estado.contains(QLatin1String("HayEfectosGestionados,"))) {
        MensajeAviso(QStringLiteral("¡No se pueden eliminar los efectos de la factura ") + QString::number(Numero) +
                     QStringLiteral(" porque hay efectos ya gestionados."));
        return false;
    }
    if (estado.contains(QLatin1String("HayEfectosAgrupados,"))) {
        MensajeAviso(QStringLiteral("¡No se pueden eliminar los efectos de la factura ") + QString::number(Numero) +
                     QStringLiteral(" porque tiene efectos agrupados."));
        return false;
    }
    return true;
}

// The mode is a shared variable, not an argument of the window, so it has to be set before the
// window opens.
void TfFACTHFAC::AbrirFacturaGenerada(int Numero, const QString& Modo)
{
    ModoHistoricoFacturas = Modo;
    AbrirVentanaEnRegistro(QStringLiteral("TfFACTHFAC"), QStringLiteral("Histórico de Facturas"), {Numero},
                           parentWidget());
    // Closing an earlier window clears the mode: the new one keeps it while it lives.
    ModoHistoricoFacturas = Modo;
}

// Runs in two stages. All the checks and questions come first, so that leaving at any of them has
// written nothing. Then a transaction creates the provisional invoice, and only in normal
// invoicing a separate step makes it final; a failure there leaves the provisional one committed.
void TfFACTHFAC::pbGenerar_FacturaRectificativaClick(QObject* Sender)
{
    if (!PuedeActuar() || m_provisional || !SinTransaccionAbierta())
        return;
    const QVariantMap f = ValoresFila();
    // An invoice that already refers to a rectified one is left without a message; a field holding
    // only blanks counts as empty.
    if (!f.value(QStringLiteral("NumeroFacturaRectificada")).toString().trimmed().isEmpty())
        return;
    TSqlConnection& c = fGENEINIC->Database->Conexion();
    const int numero = f.value(kNumeroFactura).toInt();
    const QString noRectificable = m_facturacion->MotivoNoRectificable(numero);
    if (!noRectificable.isEmpty()) {
        MensajeAviso(noRectificable);
        return;
    }
    if (ContarLineasNegativas(c, numero) > 0) {
        MensajeAviso(QStringLiteral("¡Esta factura tiene líneas negativas! Debe procesarla manualmente."));
        return;
    }
    const bool provisional = m_facturacion->ModalidadFacturacion().contains(QLatin1String("Provisional"));
    // Only this one sender asks for the positive invoice; any other, a null one included, gives
    // the negative.
    const bool positiva = Sender && Sender == GenerarRectificativaPositiva1;
    // Gives, for example, "Normal,Negativa" or "Provisional,Positiva". The engine receives this
    // text as its Modalidad, and the questions below show variants of it.
    const QString modo = (provisional ? QStringLiteral("Provisional") : QStringLiteral("Normal")) +
                         (positiva ? QStringLiteral(",Positiva") : QStringLiteral(",Negativa"));
    {
        QString informe;
        {
            // The inner block ends the wait cursor before the report asks the user for an answer.
            TCursorEspera espera;
            informe = m_facturacion->ValidacionPreviaFacturacionGeneral();
        }
        if (!AceptarInformeValidacion(informe, QStringLiteral("Validación previa de Facturación General")))
            return;
    }
    QString fechaHora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    MensajePeticion(QStringLiteral("Introduzca la Fecha y la Hora de la nueva Factura Rectificativa (") +
                        QString(modo).replace(QLatin1Char(','), QStringLiteral(", ")) + QStringLiteral(")"),
                    fechaHora);
    fechaHora = fechaHora.trimmed();
    // Splits at the first space: "05/03/2024 10:30:00" gives "05/03/2024" and "10:30:00". Further
    // spaces between them are trimmed away, and without any space the time is empty and goes so to
    // its validation.
    const QString fechaTexto = fechaHora.section(QLatin1Char(' '), 0, 0);
    const QString horaTexto = fechaHora.section(QLatin1Char(' '), 1).trimmed();
    const QString etiqueta = QStringLiteral("nueva Factura Rectificativa ") + modo;
    if (!EsFechaValida(fechaTexto, etiqueta) || !EsHoraValida(horaTexto, etiqueta))
        return;
    const QDateTime nueva(TextoAFechaHora(fechaTexto).date(), TextoAFechaHora(horaTexto).time());
    // Date and time are stored in separate fields, so the date part of one is joined to the time
    // part of the other. The same moment is accepted: against an invoice of 12:00:00, 11:59:59 on
    // that day is refused and 12:00:00 passes.
    const QDateTime actual(f.value(QStringLiteral("Fecha")).toDateTime().date(),
                           f.value(QStringLiteral("Hora")).toDateTime().time());
    if (nueva < actual) {
        MensajeAviso(QStringLiteral("La fecha de la factura rectificativa no puede ser anterior a la de la factura "
                                    "rectificada"));
        return;
    }
    if (!ExisteSerieRectificativa(c)) {
        MensajeAviso(QStringLiteral("¡Debe existir al menos una serie con la Función de Facturas Rectificativas!"));
        return;
    }
    const QString serie = PrimerValor(ElegirSerieRectificativa());
    if (serie.isEmpty())
        return;
    // The mode is reworded for the question: "Normal,Negativa" becomes "Negativa", and
    // "Provisional,Positiva" becomes "Provisional - Positiva".
    if (RespondeNO(QStringLiteral("Se va a generar una Factura Rectificativa ") +
                   QString(modo).remove(QStringLiteral("Normal,")).replace(QLatin1Char(','), QStringLiteral(" - ")) +
                   QStringLiteral(" de la factura actual N.") + QString::number(numero) + QStringLiteral(" con fecha/hora ") +
                   fechaHora + QStringLiteral(" en la serie de facturas rectificativas ") + serie + QStringLiteral(". ") +
                   QStringLiteral("¿Está seguro de querer continuar con el proceso?")))
        return;
    // Also decides, after the invoice is final, whether a returned message is read as the
    // service's reply or as an error.
    const bool servicio = m_ajuste.TieneTicketBAI == QLatin1String("SI") || m_ajuste.TieneSDH == QLatin1String("SI");
    if (!provisional && servicio &&
        RespondeNO(QStringLiteral("Este proceso es irreversible. La numeración de las facturas será definitiva.¿Está "
                                  "seguro de querer continuar?")))
        return;
    bool eliminarEfectos = false;
    // Only a positive invoice offers to remove the bills. If the user wants them removed and they
    // cannot be, the process ends here, before anything is written.
    if (positiva) {
        eliminarEfectos =
            RespondeSI(QStringLiteral("¿Desea eliminar los efectos de la factura rectificada como parte del proceso?"));
        if (eliminarEfectos && !EliminarEfectosRectificada(numero))
            return;
    }
    const QString datos = QStringLiteral("Fecha=") + fechaTexto + QStringLiteral("\r\nHora=") + horaTexto +
                          QStringLiteral("\r\nSerie=") + serie;
    QString generada;
    {
        TCursorEspera espera;
        try {
            TTransaccion t(fGENEINIC->Database);
            // An empty table name means there are no bills to delete. The exception takes a failed
            // deletion down the same path as an engine error, as a text starting with "Error".
            if (eliminarEfectos && !m_efectos.Tabla.isEmpty() &&
                !m_facturacion->EliminarVencimientosFactura(numero, m_efectos.Tabla, m_efectos.EmpresaContable))
                throw std::runtime_error(
                    QStringLiteral("No se han podido eliminar los efectos de la factura %1.").arg(numero).toStdString());
            // One text carries both outcomes: the number of the new provisional invoice, or a
            // message starting with "Error". The prefix must therefore be tested before the text
            // is converted to a number.
            generada = m_facturacion->GenerarFacturaProvisionalRectificativa(numero, datos,
                                                                             QStringLiteral("Modalidad=") + modo);
            if (generada.startsWith(QLatin1String("Error")))
                t.Fallar();
            else if (!t.Confirmar())
                generada = QStringLiteral("Error: ¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
        } catch (const std::exception& e) {
            generada = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        }
    }
    RegistroMostrado();
    if (generada.startsWith(QLatin1String("Error"))) {
        MensajeAviso(QStringLiteral("Se ha producido un error al generar la factura provisional. ") + generada);
        return;
    }
    const int numeroProvisional = generada.toInt();
    if (provisional) {
        if (RespondeSI(QStringLiteral("Se ha generado la Factura Provisional Rectificativa N.") + generada +
                        QStringLiteral(". ¿Desea editarla en este momento?")))
            AbrirFacturaGenerada(numeroProvisional, QStringLiteral("Provisional"));
        return;
    }
    QString msg;
    int definitiva = 0;
    {
        TCursorEspera espera;
        // Outside the transaction above, which is already committed. A positive result is the
        // final number, but msg may still hold a text in that case, handled further down.
        definitiva = m_facturacion->ActualizarFactura(numeroProvisional, msg);
    }
    if (definitiva <= 0) {
        // Nothing was written: the provisional invoice stays for its later validation.
        MensajeAviso(QStringLiteral("Se han producido errores en el proceso. Motivo: ") + msg +
                     QStringLiteral("\r\nLa Factura Provisional Rectificativa N.") + generada +
                     QStringLiteral(" queda pendiente de validar."));
        return;
    }
    // The final invoice now holds the provisional one's lines: the provisional row goes.
    const TSqlResult borrado =
        c.Execute(QStringLiteral("DELETE FROM FACTURA2 WHERE NumeroFactura = ?"), {numeroProvisional});
    // A failed deletion is only reported; the final invoice exists, so the process continues.
    if (!borrado.ok)
        MensajeAviso(borrado.error);
    if (!msg.isEmpty()) {
        if (!servicio) {
            MensajeAviso(QStringLiteral("Se han producido errores en el proceso. Motivo: ") + msg);
            return;
        }
        // The marker is not for the user. If nothing else was in the message, it is now empty and
        // no reply is shown.
        msg.remove(QStringLiteral("$MSGSERVICIO$"));
        const bool rechazada = msg.contains(QLatin1String("Rechazado"));
        if (rechazada)
            msg = QStringLiteral("La factura ha sido rechazada. Debe revisarla y repetir el proceso. Motivo: \r\n\r\n") + msg;
        if (!msg.isEmpty()) {
            // With both services active, the reply is shown as a TicketBAI one.
            if (m_ajuste.TieneTicketBAI == QLatin1String("SI"))
                Tributarios()->MostrarMsgEnviarTicketBAI(msg);
            else
                Tributarios()->MostrarMsgEnviarSDH(msg);
        }
        // A rejected invoice is not offered for opening; the user has just been told to revise it
        // and repeat the process.
        if (rechazada)
            return;
    }
    if (RespondeSI(QStringLiteral("Se ha generado la Factura Rectificativa N.") + QString::number(definitiva) +
                    QStringLiteral(". ¿Desea editarla en este momento?")))
        AbrirFacturaGenerada(definitiva, QStringLiteral("Normal"));
}
