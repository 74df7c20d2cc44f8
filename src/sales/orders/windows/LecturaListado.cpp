/*
 * Runs a caller's row reader between showing and hiding the progress window, then turns a failure
 * or an empty result into one message and a false answer.
 */
#include "sales/orders/windows/LecturaListado.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"

bool LeerFilasListado(TModuloDatos* Modulo, const QString& Titulo, const QString& Texto,
                      const std::function<qsizetype(QString& Error)>& Leer)
{
    QString error;
    if (Modulo)
        Modulo->MensajeProgreso(QStringLiteral("ON"), Titulo, Texto);
    const qsizetype filas = Leer(error);
    if (Modulo)
        Modulo->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    // The error is tested before the count, so a failed read that also answers 0 shows only its
    // error.
    if (!error.isEmpty()) {
        MensajeError(error);
        return false;
    }
    if (filas == 0) {
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
        return false;
    }
    return true;
}
