// Secrets of settings memos: encrypted at rest behind the marker, clear only through the
// read-back routine, other lines untouched; values of earlier versions read and encrypted.
#include "core/data/module/SecretosMemo.h"
#include "core/shell/startup/EncriptadorXOQ.h"
#include "platform/base/MessageSink.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{
// The old scrambled form of a value, as earlier versions stored it.
QString FormaAntigua(const QString& claro)
{
    QString scrambled;
    EXPECT_TRUE(TEncriptadorXOQ::Encriptar(QString::fromLatin1(claro.toUtf8()), false, scrambled));
    return kMarcaSecretoAntiguo + scrambled;
}

QString Protegido(const QString& memo, const QStringList& claves)
{
    QString protegido;
    EXPECT_TRUE(ProtegerSecretosMemo(memo, claves, protegido));
    return protegido;
}

QString ValorProtegido(const QString& valor)
{
    QString almacenado;
    EXPECT_TRUE(ProtegerValorSecreto(valor, almacenado));
    return almacenado;
}
} // namespace

TEST(SecretosMemo, StoredEncryptedAndReadBack)
{
    const QString memo = "[Configuracion]\r\nURL=https://x\r\nUsuario=juan\r\nClaveAcceso=ñu=1\r\n"
                         "[Plantilla]\r\nUsuario=no";
    const QString guardado = Protegido(memo, {"usuario", "ClaveAcceso"});
    EXPECT_FALSE(guardado.contains("juan"));
    EXPECT_FALSE(guardado.contains("ñu=1"));
    EXPECT_TRUE(guardado.contains("URL=https://x\r\n"));
    EXPECT_TRUE(guardado.contains("Usuario=" + kMarcaSecretoMemo));
    // Protecting twice changes nothing; revealing gives the memo back.
    EXPECT_EQ(Protegido(guardado, {"Usuario", "ClaveAcceso"}), guardado);
    EXPECT_EQ(RevelarSecretosMemo(guardado, {"Usuario", "ClaveAcceso"}), memo);
    EXPECT_EQ(LeerSecretoMemo(guardado, "Configuracion", "ClaveAcceso"), "ñu=1");
    EXPECT_EQ(LeerSecretoMemo(guardado, "Plantilla", "Usuario"), "no");
    // A memo saved with bare line feeds, and a value typed before the protection.
    EXPECT_EQ(LeerSecretoMemo("[Configuracion]\nUsuario=ana\n", "Configuracion", "Usuario"), "ana");
    EXPECT_EQ(ValorProtegido(""), "");
    EXPECT_EQ(RevelarValorSecreto("abc"), "abc");
}

// Values of earlier versions (clear, or scrambled with the key the program carried) are read,
// and the next save leaves nothing that the old unscrambling turns back into the secret.
TEST(SecretosMemo, OldScrambledAndClearValuesAreReadThenRewrittenEncrypted)
{
    for (const QString& claro : {QStringLiteral("pw-ñ1"), QStringLiteral("k€y")}) {
        for (const QString& antes : {FormaAntigua(claro), claro}) {
            EXPECT_EQ(RevelarValorSecreto(antes), claro);
            const QString memo = "ClaveAccesoSMTP=" + antes + "\r\nServidorSMTP=smtp.x";
            EXPECT_EQ(LeerSecretoMemo(memo, {}, "ClaveAccesoSMTP"), claro);
            const QString guardado = Protegido(memo, {"ClaveAccesoSMTP"});
            const QString valor = guardado.section("\r\n", 0, 0).mid(QString("ClaveAccesoSMTP=").size());
            ASSERT_TRUE(valor.startsWith(kMarcaSecretoCifrado)) << valor.toStdString();
            EXPECT_FALSE(guardado.contains(claro));
            if (antes != claro) {
                EXPECT_FALSE(guardado.contains(antes.mid(kMarcaSecretoAntiguo.size())));
            }
            // The old unscrambling, applied as it was, gives nothing like the secret.
            const QString intento = QString::fromUtf8(
                TEncriptadorXOQ::Desencriptar(valor.mid(kMarcaSecretoCifrado.size())).toLatin1());
            EXPECT_FALSE(intento.contains(claro));
            EXPECT_EQ(LeerSecretoMemo(guardado, {}, "ClaveAccesoSMTP"), claro);
        }
    }
}

TEST(SecretosMemo, AValueThatCannotBeDecryptedIsRefusedAndKeptForTheEditor)
{
    THeadlessMessageSink sink;
    TMensajeria::Instance().SetSink(&sink);
    TTempFolder otra;
    const QString propia = AlmacenSecretos::RutaArchivoClave().section('/', 0, -2);
    AlmacenSecretos::EstablecerCarpeta(otra.Path());
    const QString ajeno = "ClaveSecreta=" + ValorProtegido("de-otra");
    AlmacenSecretos::EstablecerCarpeta(propia);
    ValorProtegido("crea la clave propia");

    EXPECT_EQ(LeerSecretoMemo(ajeno, {}, "ClaveSecreta"), "");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_TRUE(sink.Shown().first().text.contains("otra instalación"));
    EXPECT_FALSE(sink.Shown().first().text.contains("de-otra"));
    // The editor gets the stored form, so that saving its text keeps the value.
    EXPECT_EQ(RevelarSecretosMemo(ajeno, {"ClaveSecreta"}), ajeno);
    EXPECT_EQ(Protegido(ajeno, {"ClaveSecreta"}), ajeno);
    TMensajeria::Instance().SetSink(nullptr);
}

// Without a key to encrypt with, a secret is refused, never kept in clear: no stored form, no
// memo to save, and the warning says which folder and modes to mend.
TEST(SecretosMemo, WithoutAKeyTheSecretIsRefusedNotKeptInClear)
{
    THeadlessMessageSink sink;
    TMensajeria::Instance().SetSink(&sink);
    TTempFolder temporal;
    QFile estorbo(temporal.File("archivo"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    const QString propia = AlmacenSecretos::RutaArchivoClave().section('/', 0, -2);
    const QString sinClave = temporal.File("archivo/datos");
    AlmacenSecretos::EstablecerCarpeta(sinClave);

    QString almacenado, memo = "sin tocar";
    EXPECT_FALSE(ProtegerValorSecreto("pw-clara", almacenado));
    EXPECT_TRUE(almacenado.isEmpty());
    EXPECT_FALSE(ProtegerSecretosMemo("ServidorSMTP=s\r\nClaveAccesoSMTP=pw-clara",
                                      {"ClaveAccesoSMTP"}, memo));
    EXPECT_TRUE(memo.isEmpty());
    // A memo without a secret to encrypt needs no key.
    EXPECT_TRUE(ProtegerSecretosMemo("ServidorSMTP=s\r\nClaveAccesoSMTP=", {"ClaveAccesoSMTP"}, memo));
    EXPECT_EQ(memo, "ServidorSMTP=s\r\nClaveAccesoSMTP=");
    AlmacenSecretos::EstablecerCarpeta(propia);

    ASSERT_EQ(sink.Shown().size(), 2);
    for (const auto& aviso : sink.Shown()) {
        EXPECT_TRUE(aviso.text.contains("no se ha guardado")) << aviso.text.toStdString();
        EXPECT_TRUE(aviso.text.contains(sinClave)) << aviso.text.toStdString();
        EXPECT_TRUE(aviso.text.contains("0700")) << aviso.text.toStdString();
        EXPECT_FALSE(aviso.text.contains("pw-clara"));
    }
    TMensajeria::Instance().SetSink(nullptr);
}
