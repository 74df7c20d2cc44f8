#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"

namespace
{

// Information, warnings and errors are collected instead of shown while the process is silent;
// the collected text begins with a line break.
void MensajeInformativo(const QString& tipo, const QString& texto)
{
    TMensajeria::Instance().Informar(tipo, texto);
}

} // namespace

void MensajeInformacion(const QString& Texto)
{
    MensajeInformativo(QStringLiteral("I"), Texto);
}

void MensajeAviso(const QString& Texto)
{
    MensajeInformativo(QStringLiteral("A"), Texto);
}

void MensajeError(const QString& Texto)
{
    MensajeInformativo(QStringLiteral("E"), Texto);
}

QString MensajeConfirmacion(const QString& Texto, const QString& ValorDefecto, QString& Respuesta)
{
    auto& mensajeria = TMensajeria::Instance();
    if (mensajeria.EsSilencioso())
        Respuesta = ValorDefecto;
    else
        Respuesta = mensajeria.Mostrar(QStringLiteral("C"), Texto, ValorDefecto);
    return Respuesta;
}

bool Confirmado(const QString& Texto)
{
    QString respuesta;
    return EsSI(MensajeConfirmacion(Texto, QStringLiteral("NO"), respuesta));
}

QString MensajePeticion(const QString& Texto, QString& Respuesta)
{
    auto& mensajeria = TMensajeria::Instance();
    if (!mensajeria.EsSilencioso())
        Respuesta = mensajeria.Mostrar(QStringLiteral("P"), Texto, Respuesta);
    return Respuesta;
}

bool PedirFecha(const QString& texto, QDate& fecha)
{
    QString respuesta = fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    QString rechazada;
    bool primera = true;
    for (;;) {
        MensajePeticion(texto, respuesta);
        if (EsFechaValida(respuesta)) {
            fecha = TextoAFechaHora(respuesta).date();
            return true;
        }
        // A cancelled prompt, a silent run or the same refused answer again cannot give
        // another date.
        if (respuesta.isEmpty() || TMensajeria::Instance().EsSilencioso() ||
            (!primera && respuesta == rechazada))
            return false;
        rechazada = respuesta;
        primera = false;
    }
}
