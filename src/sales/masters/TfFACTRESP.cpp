#include "sales/masters/TfFACTRESP.h"

#include "core/data/components/TXOQTable.h"
#include "platform/ui/ControlesDatos.h"

#include <QFormLayout>

TfFACTRESP::TfFACTRESP(QWidget* parent)
    : TfMaestroFicha(QStringLiteral("TfFACTRESP"), QStringLiteral("RESPCTA"), TTipoClave::Entero32,
                     parent)
{
    QFormLayout* general = NuevaPagina(QStringLiteral("pagGeneral"), QStringLiteral("General"));
    NuevosEdits(general, {{"Direccion", "Dirección"}, {"CodigoPostal", "Código Postal"},
          {"Poblacion", "Población"}, {"Provincia", "Provincia"}, {"Pais", "País"}});
    EditCIF = NuevoEdit(general, QStringLiteral("CIF"), QStringLiteral("C.I.F."));
    EditCIF->OnExit = [this](QObject*) {
        if (!ComprobarCIF(QStringLiteral("¡ Ya existe un Responsable de Cuenta con este CIF !. ¿ "
                                         "Quieres continuar de todas maneras ?")))
            EditCIF->setFocus(Qt::OtherFocusReason);
    };
    NuevosEdits(general, {{"Telefono", "Teléfono"}, {"Fax", "Fax"},
          {"PersonaContacto", "Persona de Contacto"},
          {"DirecCorreoElectronico", "Correo Electrónico"}});
    QFormLayout* otros = NuevaPagina(QStringLiteral("TabSheet1"), QStringLiteral("Instrucciones"));
    EditInstrucciones =
        NuevoMemo(otros, QStringLiteral("Instrucciones"), QStringLiteral("Instrucciones"));
    EditInstrucciones->setReadOnly(true);
    EditInstrucciones->setToolTip(
        QStringLiteral("Haga doble click o pulse F2 para cambiar las Instrucciones"));
    EditInstrucciones->OnDblClick = [this](QObject* s) { EditInstruccionesDblClick(s); };
    QFormLayout* contactos =
        NuevaPagina(QStringLiteral("pagContactos"), QStringLiteral("Contactos y Foto"));
    CrearContactos(contactos, false);
    CrearFoto(contactos);
    Iniciar();
}

void TfFACTRESP::EditInstruccionesDblClick(QObject*)
{
    // "CestaWebAgenteCopiaAResponsble" is spelled as it is stored.
    EditarInstruccionesSINO({QStringLiteral("CestaWebResponsableCopiaAAgente"), QStringLiteral("CestaWebAgenteCopiaAResponsble"), QStringLiteral("CestaWebAgenteCopiaAContactosResponsable")});
}
