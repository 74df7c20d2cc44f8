/*
 * Prints stored messages as documents, optionally reduced to late and urgent lines. The opening
 * window leaves a range in the static texts before creating this one, and the base class gathers,
 * writes and prints through the lambda given in Listar().
 */
#include "edi/messages/windows/TfODETLDEL.h"

#include "edi/messages/ListadosMensajesEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/ui/Controles.h"
#include "stock/TablasListado.h"

QString& TfODETLDEL::MensajeDesdeListado()
{
    static QString v;
    return v;
}

QString& TfODETLDEL::MensajeHastaListado()
{
    static QString v;
    return v;
}

TfODETLDEL::TfODETLDEL(QWidget* parent)
    : TfODETListadoMensajes(parent, QStringLiteral("fODETLDEL"), Titulo(), QStringLiteral("Mensaje DELINS"))
{
    Opcion(cbSoloAtrasos, "cbSoloAtrasos", QStringLiteral("Solo Atrasos y Urgentes"), false);
    // One end is enough to count as a hand-over. Both boxes are then overwritten, so an end left
    // empty replaces even the twenty z's the base class put there.
    if (!MensajeDesdeListado().isEmpty() || !MensajeHastaListado().isEmpty()) {
        DesdeNumeroMensaje->SetText(MensajeDesdeListado());
        HastaNumeroMensaje->SetText(MensajeHastaListado());
        MensajeDesdeListado().clear();
        MensajeHastaListado().clear();
    }
    Completar(true);
}

void TfODETLDEL::Listar()
{
    const bool soloAtrasos = cbSoloAtrasos->isChecked();
    ListarMensajes(TablasMensajes("ftSmallint", {{"Precio", "ftFloat", 0}, {"Dto1", "ftFloat", 0}, {"Dto2", "ftFloat", 0}, {"Dto3", "ftFloat", 0}}),
                   [&](TListadosMensajesEDI& Listados, const QString& Desde, const QString& Hasta,
                       QList<TMensajeListadoEDI>& Mensajes) { return Listados.Documento(Desde, Hasta, soloAtrasos, Mensajes); });
}
