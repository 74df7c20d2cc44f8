#pragma once
// One-time set-up of libxml2 and xmlsec1 (OpenSSL back end) for the helper library.

namespace xmlsecentorno
{
// Initialises the libraries once; false when xmlsec cannot start (the reason goes to `error`).
bool Inicializar(const char** error = nullptr);
} // namespace xmlsecentorno
