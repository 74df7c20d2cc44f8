#pragma once
// The document windows' "Zove Net" command (delivery notes, invoices).

#include <QString>

// Asks Pregunta (default "NO") and, on "SI", sends the document through the sales engine's
// EnviarDocumentoZoveNet hook under the progress window, showing what it answers. Without the
// sender installed the send is refused, never pretended.
void EnviarDocumentoZoveNetConfirmado(const QString& Pregunta, const QString& TipoDocumento, int NumeroDocumento);
