#pragma once
// Log-in passwords are never kept as typed: USUARIO.ClaveAcceso holds a salted, slow hash
// (PBKDF2-HMAC-SHA256) together with its parameters, so that a copy of the table gives no
// password that logs in, and the cost can grow later without invalidating stored hashes.
//
// Stored form: "PBKDF2-SHA256$<iterations>$<salt, base64>$<hash, base64>".

#include <QString>

// The stored form of a password, with a fresh random salt; the empty text for an empty
// password (a user without password).
QString CalcularHashClaveAcceso(const QString& Clave);
// Whether Clave is the password whose stored form is Almacenado. A stored text that is not
// in the stored form never matches.
bool VerificarClaveAcceso(const QString& Clave, const QString& Almacenado);
// Whether a text has the stored form (and so is not a password typed in clear).
bool EsHashClaveAcceso(const QString& Texto);
// Iterations of new hashes.
constexpr int kIteracionesClaveAcceso = 60000;
