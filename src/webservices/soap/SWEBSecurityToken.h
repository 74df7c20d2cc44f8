#pragma once
// What the WS-Security binding adds by hand to its generated records: the token's own writing
// step and the token for one call.

#include "SWEBSecurity.h"

#include <QDateTime>

namespace SWEBSecurity
{
inline const QString kPasswordText = QStringLiteral(
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText");
inline const QString kBase64Binary = QStringLiteral(
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary");

// A username token for one call: the user, the password in clear (PasswordText, a secret of
// the request), a fresh random 16-byte nonce in base64 and `ahora` to the second in UTC, with
// "Z". A token is never sent twice: a fixed nonce and time could be replayed.
UsernameToken NuevoUsernameToken(const QString& usuario, const QString& clave,
                                 const QDateTime& ahora = QDateTime::currentDateTimeUtc());
} // namespace SWEBSecurity
