/*
 * Lists stored messages beside the customer's pending orders, limited by message number and by
 * delivery date. A window that wants a certain message listed writes the static hand-over values
 * first and then creates this one, whose constructor takes them up. On a run the base class leads
 * and calls back the lambda given here to gather the messages.
 */
#include "edi/messages/windows/TfODETLDCP.h"

#include "edi/messages/ListadosMensajesEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "stock/TablasListado.h"

namespace
{

QString TextoFechaComparativo(const QDate& Fecha)
{
    return Fecha.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

QString& TfODETLDCP::MensajeDesdeComparativo()
{
    static QString v;
    return v;
}

QString& TfODETLDCP::MensajeHastaComparativo()
{
    static QString v;
    return v;
}

QDateTime& TfODETLDCP::FechaMensajeComparativo()
{
    static QDateTime v;
    return v;
}

TfODETLDCP::TfODETLDCP(QWidget* parent)
    : TfODETListadoMensajes(parent, QStringLiteral("fODETLDCP"), Titulo(), QStringLiteral("Mensaje DELINS C"))
{
    Rango()(DesdeFechaEntrega, "DesdeFechaEntrega", QStringLiteral("Desde F.Entrega"), QString(), 10);
    Rango()(HastaFechaEntrega, "HastaFechaEntrega", QStringLiteral("Hasta"), QString(), 10);
    Opcion(pbArticulosQueNoVienen, "pbArticulosQueNoVienen", QStringLiteral("Incluir artículos que no vienen en el mensaje"),
           false);
    ProponerEntregas(Reloj::Hoy());
    // Today's proposal stands unless a range was handed over; then the delivery dates are computed
    // again from the message's own date.
    if (!MensajeDesdeComparativo().isEmpty() || !MensajeHastaComparativo().isEmpty()) {
        DesdeNumeroMensaje->SetText(MensajeDesdeComparativo());
        HastaNumeroMensaje->SetText(MensajeHastaComparativo());
        ProponerEntregas(FechaMensajeComparativo().date());
        // Emptied once used, so that a window opened later on its own does not start with this
        // range. The date may stay, because it is read only together with a range.
        MensajeDesdeComparativo().clear();
        MensajeHastaComparativo().clear();
    }
    Completar(true);
}

void TfODETLDCP::ProponerEntregas(const QDate& Fecha)
{
    QDate desde, hasta;
    TListadosMensajesEDI::RangoEntrega(Fecha, desde, hasta);
    DesdeFechaEntrega->SetText(TextoFechaComparativo(desde));
    HastaFechaEntrega->SetText(TextoFechaComparativo(hasta));
}

bool TfODETLDCP::DatosCorrectos()
{
    return RangosCorrectos({}, DesdeFechaEntrega, QStringLiteral("Desde Fecha Entrega"), HastaFechaEntrega,
                           QStringLiteral("Hasta Fecha Entrega"));
}

void TfODETLDCP::Listar()
{
    // The lambda below captures these values by reference. That holds because ListarMensajes()
    // calls it before returning and does not keep it.
    const QDate desde = Fecha(DesdeFechaEntrega), hasta = Fecha(HastaFechaEntrega);
    const bool otros = pbArticulosQueNoVienen->isChecked();
    ListarMensajes(TablasMensajes("ftInteger", {{"CantidadPedido", "ftFloat", 0}}),
                   [&](TListadosMensajesEDI& Listados, const QString& Desde, const QString& Hasta,
                       QList<TMensajeListadoEDI>& Mensajes) {
                       return Listados.Comparativo(Desde, Hasta, desde, hasta, otros, Mensajes);
                   });
}
