/*
 * Builds the record window over RESPCTA, keyed by a 32-bit integer, from the page builders
 * inherited from TfMaestroFicha. The constructor lays out the general, instructions and contacts
 * pages, and calls Iniciar once their controls exist.
 */
#include "sales/masters/TfFACTRESP.h"

#include "core/data/components/TXOQTable.h"
#include "platform/ui/ControlesDatos.h"

#include <QFormLayout>

TfFACTRESP::TfFACTRESP(QWidget* parent)
    : TfMaestroFicha(QStringLiteral("TfFACTRESP"), QStringLiteral("RESPCTA"), TTipoClave::Entero32,
                     parent)
{
    QFormLayout* general = NuevaPagina(QStringLiteral("pagGeneral"), QStringLiteral("General"));
    CrearDatosGenerales(general,
                        QStringLiteral("¡ Ya existe un Responsable de Cuenta con este CIF !. ¿ "
                                       "Quieres continuar de todas maneras ?"),
                        true);
    CrearInstrucciones(NuevaPagina(QStringLiteral("TabSheet1"), QStringLiteral("Instrucciones")));
    CrearPaginaContactos(QStringLiteral("RE"));
    Iniciar();
}

// Only names the keys; the editing itself is left to the inherited EditarInstruccionesSINO.
void TfFACTRESP::EditInstruccionesDblClick(QObject*)
{
    // "CestaWebAgenteCopiaAResponsble" is spelled as it is stored.
    EditarInstruccionesSINO({QStringLiteral("CestaWebResponsableCopiaAAgente"), QStringLiteral("CestaWebAgenteCopiaAResponsble"), QStringLiteral("CestaWebAgenteCopiaAContactosResponsable")});
}
