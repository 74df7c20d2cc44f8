/*
 * Makes the stored text of a password and checks a typed password against one.
 * CalcularHashClaveAcceso draws a random salt, derives the hash and joins prefix, iterations, salt
 * and hash with "$". Descomponer takes such a text apart again and is the one gate for both other
 * functions. VerificarClaveAcceso repeats the derivation with the salt and iterations found in the
 * text, so a text made with another iteration count still verifies.
 */
#include "core/data/module/ClaveAcceso.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace
{

const QString kPrefijo = QStringLiteral("PBKDF2-SHA256");
constexpr int kBytesSal = 16;
constexpr int kBytesHash = 32;
// Bounds of the iterations a stored text may ask for, so a damaged row cannot stall the log-in.
constexpr int kIteracionesMinimas = 1000;
constexpr int kIteracionesMaximas = 10000000;

QByteArray Derivar(const QString& clave, const QByteArray& sal, int iteraciones)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clave.toUtf8(), sal,
                                              iteraciones, kBytesHash);
}

// Comparison whose time does not depend on where the texts differ.
bool IgualesTiempoConstante(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diferencia = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferencia |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferencia == 0;
}

struct TPartesHash {
    int iteraciones = 0;
    QByteArray sal, hash;
};

bool Descomponer(const QString& texto, TPartesHash& partes)
{
    const QStringList p = texto.split(QLatin1Char('$'));
    // "$" is not a base64 character, so a well-formed text splits into exactly four parts.
    if (p.size() != 4 || p[0] != kPrefijo)
        return false;
    bool ok = false;
    partes.iteraciones = p[1].toInt(&ok);
    if (!ok || partes.iteraciones < kIteracionesMinimas || partes.iteraciones > kIteracionesMaximas)
        return false;
    const auto sal =
        QByteArray::fromBase64Encoding(p[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash =
        QByteArray::fromBase64Encoding(p[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The hash must have the length Derivar produces, so the comparison in VerificarClaveAcceso
    // gets two arrays of the same size.
    if (!sal || !hash || sal.decoded.isEmpty() || hash.decoded.size() != kBytesHash)
        return false;
    partes.sal = sal.decoded;
    partes.hash = hash.decoded;
    return true;
}

} // namespace

QString CalcularHashClaveAcceso(const QString& Clave)
{
    if (Clave.isEmpty())
        return {};
    QByteArray sal(kBytesSal, Qt::Uninitialized);
    // The 16 bytes are filled as four 32-bit words; a salt size that is no multiple of 4 would
    // leave its last bytes uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()),
                                          kBytesSal / int(sizeof(quint32)));
    const QByteArray hash = Derivar(Clave, sal, kIteracionesClaveAcceso);
    return kPrefijo + QLatin1Char('$') + QString::number(kIteracionesClaveAcceso) +
           QLatin1Char('$') + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(hash.toBase64());
}

bool VerificarClaveAcceso(const QString& Clave, const QString& Almacenado)
{
    TPartesHash partes;
    if (!Descomponer(Almacenado, partes))
        return false;
    return IgualesTiempoConstante(Derivar(Clave, partes.sal, partes.iteraciones), partes.hash);
}

bool EsHashClaveAcceso(const QString& Texto)
{
    TPartesHash partes;
    return Descomponer(Texto, partes);
}
