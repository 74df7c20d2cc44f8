#include "tools/assistant/windows/RegistroAsistente.h"

#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConsultaIA.h"
#include "platform/net/OpenAIClient.h"
#include "tools/assistant/windows/ConmutadorDictado.h"
#include "tools/assistant/windows/TfGENECIAG.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

// The main menu's assistant is a child of the main window; every other origin waits for the
// window and reads its answer.
QString AbrirAsistente(const QString& ArchivoAdjunto, const TDecisionConsultaIA& Decision)
{
    QMdiArea* area = EntornoVentanas().AreaMDI;
    if (!Decision.Modal) {
        auto* ventana = new TfGENECIAG;
        ventana->AttachedFile = ArchivoAdjunto;
        ventana->Params = Decision.Params;
        if (area)
            area->setActiveSubWindow(MostrarComoHijoMDI(area, ventana));
        else
            ventana->show();
        return {};
    }
    TfGENECIAG ventana(EntornoVentanas().VentanaPrincipal);
    ventana.setWindowFlag(Qt::Dialog);
    ventana.AttachedFile = ArchivoAdjunto;
    ventana.Params = Decision.Params;
    ventana.ShowModal();
    return ventana.Answer;
}

} // namespace

void RegistrarAsistente()
{
    RegistrarClaseVentana<TfGENECIAG>(QStringLiteral("TfGENECIAG"));
    AsignarAbridorIA(AbrirAsistente);
    CalentamientoAsistente() = [](const QString& Clave, const QString& Modelo, const QStringList& Archivos) {
        TOpenAIClient::WarmUpCoreVectorStore(Clave, Modelo, Archivos);
    };
    // F7 in any data window, and the assistant's microphone button, dictate into the box.
    InstalarDictado();
    TfGENECIAG::ConmutarDictado() = [](QWidget* Control) {
        ConmutarDictadoControl(Control);
        return GrabacionAudioActiva();
    };
}
