#include "core/shell/startup/ConsultaIA.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"

#include <QStringList>

namespace
{
TAbridorIA& Abridor()
{
    static TAbridorIA abridor;
    return abridor;
}

const QStringList kOrigenes = {"Origen:TXOQDBGrid", "Origen:TfGENEPREV",
                               "Origen:GetTransactSQL(FullAccess)", "Origen:GetTransactSQL"};

bool DesdeRejillaOVistaPrevia(const QString& opciones)
{
    return opciones.contains(kOrigenes[0]) || opciones.contains(kOrigenes[1]);
}
} // namespace

TDecisionConsultaIA DecidirConsultaIA(const QString& nivelAcceso, const QString& opciones)
{
    TDecisionConsultaIA decision;
    if (nivelAcceso == QLatin1String("Ninguno"))
        return decision;
    if (!DesdeRejillaOVistaPrevia(opciones) && nivelAcceso != QLatin1String("Total"))
        return decision;
    decision.Abrir = true;
    decision.Params = QStringLiteral("Origen:General");
    for (const QString& origen : kOrigenes) {
        if (opciones.contains(origen)) {
            decision.Params = origen;
            break;
        }
    }
    // The main menu's assistant is a child window that answers nothing; every other origin
    // waits for the window, whose answer the caller reads (the console's statement).
    decision.Modal = decision.Params != QLatin1String("Origen:General");
    return decision;
}

void AsignarAbridorIA(TAbridorIA abridor)
{
    Abridor() = std::move(abridor);
}

void ConsultarIA(const QString& archivoAdjunto, const QString& opciones, QString& respuesta)
{
    respuesta.clear();
    const auto decision = DecidirConsultaIA(ConfiguracionInicio().NivelAccesoIA, opciones);
    if (!decision.Abrir) {
        TMensajeria::Instance().Mostrar(
            QStringLiteral("A"), QStringLiteral("Su nivel de acceso a la IA es insuficiente. "
                                                "Póngase en contacto con su Administrador."));
        return;
    }
    if (!Abridor())
        return;
    const QString texto = Abridor()(archivoAdjunto, decision);
    if (decision.Modal)
        respuesta = texto;
}

TCalentamientoIA& CalentamientoAsistente()
{
    static TCalentamientoIA trabajo;
    return trabajo;
}
