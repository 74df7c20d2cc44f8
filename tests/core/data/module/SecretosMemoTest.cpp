// Secrets of settings memos: scrambled at rest behind the marker, clear only through the
// read-back routine, other lines untouched.
#include "core/data/module/SecretosMemo.h"

#include <gtest/gtest.h>

TEST(SecretosMemo, StoredScrambledAndReadBack)
{
    const QString memo = "[Configuracion]\r\nURL=https://x\r\nUsuario=juan\r\nClaveAcceso=ñu=1\r\n"
                         "[Plantilla]\r\nUsuario=no";
    const QString guardado = ProtegerSecretosMemo(memo, {"usuario", "ClaveAcceso"});
    EXPECT_FALSE(guardado.contains("juan"));
    EXPECT_FALSE(guardado.contains("ñu=1"));
    EXPECT_TRUE(guardado.contains("URL=https://x\r\n"));
    EXPECT_TRUE(guardado.contains("Usuario=" + kMarcaSecretoMemo));
    // Protecting twice changes nothing; revealing gives the memo back.
    EXPECT_EQ(ProtegerSecretosMemo(guardado, {"Usuario", "ClaveAcceso"}), guardado);
    EXPECT_EQ(RevelarSecretosMemo(guardado, {"Usuario", "ClaveAcceso"}), memo);
    EXPECT_EQ(LeerSecretoMemo(guardado, "Configuracion", "ClaveAcceso"), "ñu=1");
    EXPECT_EQ(LeerSecretoMemo(guardado, "Plantilla", "Usuario"), "no");
    // A memo saved with bare line feeds, and a value typed before the protection.
    EXPECT_EQ(LeerSecretoMemo("[Configuracion]\nUsuario=ana\n", "Configuracion", "Usuario"), "ana");
    EXPECT_EQ(ProtegerValorSecreto(""), "");
    EXPECT_EQ(RevelarValorSecreto("abc"), "abc");
}
