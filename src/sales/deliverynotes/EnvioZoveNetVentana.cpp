/*
 * Asks for confirmation, hands the document to the hook held by TMDFacturacion::ZoveNet() and
 * shows the answer. A hook that is not installed yields an error text through the same path, so
 * both cases end at the one notice below.
 */
#include "sales/deliverynotes/EnvioZoveNetVentana.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/engine/TMDFacturacion.h"

void EnviarDocumentoZoveNetConfirmado(const QString& Pregunta, const QString& TipoDocumento, int NumeroDocumento)
{
    QString respuesta;
    if (MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    const QString titulo = QStringLiteral("Envío de Documentos a Plataforma Zove Net");
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), titulo, QStringLiteral("Enviando documento..."));
    const auto& enviar = TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet;
    const QString resultado =
        enviar ? enviar(TipoDocumento, NumeroDocumento)
               : QStringLiteral("Error: El envío de documentos a la plataforma Zove Net no está disponible.");
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), titulo, {});
    // An empty answer shows nothing; other text, error or not, reaches the user.
    if (!resultado.isEmpty())
        MensajeAviso(resultado);
}
