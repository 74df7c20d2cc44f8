#include "core/shell/startup/SecretosConfiguracion.h"

#include "core/shell/startup/EncriptadorXOQ.h"
#include "platform/base/AlmacenSecretos.h"
#include "platform/base/IniFile.h"
#include "platform/base/MessageSink.h"

namespace
{
// The message names the key, never its value.
void Avisar(const QString& Texto, const QString& Motivo)
{
    TMensajeria::Instance().Mostrar(QStringLiteral("A"), Texto + QLatin1Char(' ') + Motivo);
}
} // namespace

QString LeerSecretoConfiguracion(TIniFile& Ini, const QString& Seccion, const QString& Clave)
{
    const QString almacenado = Ini.ReadString(Seccion, Clave, {});
    if (almacenado.isEmpty())
        return {};
    QString claro, error;
    if (AlmacenSecretos::EsCifrado(almacenado)) {
        if (!AlmacenSecretos::Descifrar(almacenado, claro, &error))
            Avisar(QStringLiteral("La contraseña %1 del archivo de configuración no se puede leer.")
                       .arg(Clave),
                   error);
        return claro;
    }
    claro = TEncriptadorXOQ::Desencriptar(almacenado);
    GuardarSecretoConfiguracion(Ini, Seccion, Clave, claro);
    return claro;
}

bool GuardarSecretoConfiguracion(TIniFile& Ini, const QString& Seccion, const QString& Clave,
                                 const QString& Claro)
{
    QString cifrado, error;
    if (!AlmacenSecretos::Cifrar(Claro, cifrado, &error)) {
        Avisar(QStringLiteral("La contraseña %1 no se ha podido guardar en el archivo de "
                              "configuración.")
                   .arg(Clave),
               error);
        return false;
    }
    return Ini.WriteString(Seccion, Clave, cifrado);
}
