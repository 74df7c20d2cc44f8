#pragma once
// The program-wide entry to the AI assistant: the access level decides whether the assistant
// opens and with which origin. The assistant window itself is registered by the window layer
// (AsignarAbridorIA); without it nothing opens.

#include <QString>
#include <QStringList>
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

// The assistant's warm-up (API key, model, core files), run on a thread of its own when the
// main window starts; empty until the assistant is part of the program: then no thread is
// started.
using TCalentamientoIA = std::function<void(const QString& Clave, const QString& Modelo, const QStringList& Archivos)>;
TCalentamientoIA& CalentamientoAsistente();
