#pragma once
// The user's private temporary files: documents, signed copies and pages written on the way
// to somewhere else, readable by nobody else.

#include <QString>

// The user's own temporary folder (created with mode 0700; a folder someone else prepared is
// refused): "" when it cannot be had.
QString CarpetaTemporalPrivada();
// A new file of that folder with a unique name (Prefijo + random + Extension, created empty
// and readable only by the user); "" when it cannot be created.
QString ArchivoTemporalPrivado(const QString& Prefijo, const QString& Extension);
