#pragma once
// Received documents as the loopback Zove Net platform keeps them: a row of its inbox list, and
// a document's content with the signature the platform checks.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

inline QJsonObject RecibidoZoveNet(int id, const QString& tipo, const QString& formato, const QDateTime& fecha,
                                   const QString& cif, const QString& super = "OPEN", const QString& estado = "NEW")
{
    return {{"id", id},          {"type", tipo},   {"super_state", super}, {"state", estado},
            {"format", formato}, {"date", fecha.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))}, {"sender", cif}};
}

// A document with the signature the platform keeps for it (the loopback platform's scheme: the
// SHA-256 digest of its bytes); a wrong one when Firmado is false.
inline QJsonObject FirmadoZoveNet(const QByteArray& bytes, bool Firmado = true)
{
    const QByteArray firma = Firmado ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() : "00";
    return {{"content", QString::fromLatin1(bytes.toBase64())}, {"signature", QString::fromLatin1(firma.toBase64())}};
}
