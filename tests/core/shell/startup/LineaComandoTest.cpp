#include "core/shell/startup/LineaComando.h"
#include "core/shell/startup/EncriptadorXOQ.h"

#include <gtest/gtest.h>

namespace
{

struct CasoLinea {
    const char* nombre;
    QStringList argumentos;
    QString usuario;
    QString clave;
    QString archivo;
    QString idioma;
};

TEST(LineaComando, PrefixedAndPositionalForms)
{
    const CasoLinea casos[] = {
        {"vacia", {}, "", "", "", ""},
        {"prefijos",
         {"U=ADMIN", "P=038064018", "I=OTRO.INI", "T=EUS"},
         "ADMIN",
         "Pw1",
         "OTRO.INI",
         "EUS"},
        {"minusculas", {"u=pepe", "i=/srv/cfg/XOQWIN.INI"}, "pepe", "", "/srv/cfg/XOQWIN.INI", ""},
        {"valor con igual", {"U=a=b"}, "a=b", "", "", ""},
        {"prefijo desconocido anula posicional", {"X=1", "USUARIO", "038064018"}, "", "", "", ""},
        {"posicional", {"primero", "ADMIN", "038064018"}, "ADMIN", "Pw1", "", ""},
        {"posicional incompleto", {"primero", "ADMIN"}, "ADMIN", "", "", ""},
        {"posicional solo primero", {"primero"}, "", "", "", ""},
        {"ultimo gana", {"U=uno", "U=dos"}, "dos", "", "", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto p = TParametrosLineaComando::Parsear(caso.argumentos);
        EXPECT_EQ(p.CodigoUsuarioInicio, caso.usuario);
        EXPECT_EQ(p.ClaveUsuarioInicio, caso.clave);
        EXPECT_EQ(p.ArchivoConfiguracionParametro, caso.archivo);
        EXPECT_EQ(p.IdiomaInicio, caso.idioma);
    }
}

} // namespace
