/*
 * Builds the WS-Security user token for a call and adds its identifier when it is written.
 * NuevoUsernameToken fills the record and leaves Id unset; ObjectToSOAP works on the node being
 * written and adds the attribute only when Id has a value.
 */
#include "SWEBSecurityToken.h"

#include <libxml/tree.h>
#include <openssl/rand.h>

namespace SWEBSecurity
{
void ObjectToSOAP(soap::TEscritor& e, const UsernameToken& r)
{
    xmlNodePtr token = e.Actual();
    if (!token || r.Id.isEmpty())
        return;
    xmlNsPtr wsu = e.DeclararPrefijo(token, QStringLiteral("wsu"),
                                     e.Espacio(QStringLiteral("SWEBSecurity.utility")));
    e.AtributoEn(token, wsu, QStringLiteral("Id"), r.Id);
}

UsernameToken NuevoUsernameToken(const QString& usuario, const QString& clave, const QDateTime& ahora)
{
    // RAND_bytes answers 1 only on success; anything else stops the call, so no token goes out
    // with a predictable nonce.
    unsigned char azar[16];
    if (RAND_bytes(azar, sizeof azar) != 1)
        throw soap::ESoapSerializacion(QStringLiteral("No se puede generar el nonce de la cabecera de seguridad"));
    UsernameToken t;
    t.Username.emplace().Text = usuario;
    Password& password = t.Password.emplace();
    password.Text = clave;
    password.Type_ = kPasswordText;
    Nonce& nonce = t.Nonce.emplace();
    nonce.Text = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(azar), sizeof azar).toBase64());
    nonce.EncodingType = kBase64Binary;
    QDateTime segundo = ahora.toUTC();
    // Rebuilding the time drops the milliseconds: 10:20:30.456 becomes 10:20:30.
    segundo.setTime(QTime(segundo.time().hour(), segundo.time().minute(), segundo.time().second()));
    t.Created = soap::TFechaHora(segundo);
    return t;
}
} // namespace SWEBSecurity
