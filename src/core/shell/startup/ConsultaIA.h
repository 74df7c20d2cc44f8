#pragma once
// The program-wide entry to the AI assistant: the access level decides whether the assistant
// opens and with which origin. The assistant window itself is registered by the window layer
// (AsignarAbridorIA); without it nothing opens.

#include <QString>
#include <functional>

struct TDecisionConsultaIA {
    bool Abrir = false;
    QString Params;     // the origin handed to the assistant ("Origen:General", ...)
    bool Modal = false; // every origin but "Origen:General" (a child window) waits for the answer
};

// The decision for an access level ("NivelAccesoIA") and the caller's options.
TDecisionConsultaIA DecidirConsultaIA(const QString& nivelAcceso, const QString& opciones);

// Opens the assistant window: (attached file, decision) -> the answer of a modal window.
using TAbridorIA =
    std::function<QString(const QString& archivoAdjunto, const TDecisionConsultaIA& decision)>;
void AsignarAbridorIA(TAbridorIA abridor);

// Shows the access warning or opens the assistant; `respuesta` is the modal window's answer,
// empty otherwise.
void ConsultarIA(const QString& archivoAdjunto, const QString& opciones, QString& respuesta);
