#include "core/shell/startup/RutinasRegistro.h"

#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Registro.h"

namespace
{
const QStringList kRaices = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                             "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

QString RutaCompleta(const QString& raiz, const QString& clave)
{
    return TRegistro::NormalizarClave(raiz + QLatin1Char('\\') + clave);
}

// The value in the form of its type; false with the reason when it does not fit the type.
bool Convertir(const QString& guardado, const QString& tipo, QString& valor, QString& motivo)
{
    if (tipo.compare(QLatin1String("dword"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qint64 numero = guardado.trimmed().toLongLong(&ok);
        valor = QString::number(numero);
        motivo = QStringLiteral("el valor no es de tipo dword");
        return ok;
    }
    if (tipo.compare(QLatin1String("binary"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int byte = guardado.left(2).toInt(&ok, 16);
        valor = QString::number(byte);
        motivo = QStringLiteral("el valor no es de tipo binary");
        return ok && guardado.size() >= 2;
    }
    valor = guardado;
    return true;
}
} // namespace

QString LeerValorRegistro(const QString& descripcion)
{
    const QString raiz = ValorDeLista(QStringLiteral("RootKey"), descripcion);
    const QString clave = ValorDeLista(QStringLiteral("Clave"), descripcion);
    const QString nombre = ValorDeLista(QStringLiteral("NombreValor"), descripcion);
    const QString tipo = ValorDeLista(QStringLiteral("Tipo"), descripcion);
    const QString opciones = ValorDeLista(QStringLiteral("Opciones"), descripcion);
    if (!kRaices.contains(raiz))
        return {};
    // A value no program can hold tells a missing one apart from an empty one.
    static const QString ausente = QStringLiteral("\x01<ausente>\x01");
    const QString guardado = TRegistro::LeerValor(RutaCompleta(raiz, clave), nombre, ausente);
    QString valor;
    QString motivo = QStringLiteral("el valor no existe");
    if (guardado != ausente && Convertir(guardado, tipo, valor, motivo))
        return valor;
    if (!opciones.contains(QLatin1String("Silenciosa")))
        TMensajeria::Instance().Mostrar(
            QStringLiteral("A"), nombre + QStringLiteral(" en ") + clave + QStringLiteral(",") +
                                     QStringLiteral(" presenta el siguiente error: ") + motivo);
    return {};
}

QString LeerValorRegistroClave(const QString& raiz, const QString& clave,
                               const QString& nombreValor, const QString& tipo)
{
    return LeerValorRegistro(QStringLiteral("RootKey=") + raiz + QStringLiteral("\r\nClave=") +
                             clave + QStringLiteral("\r\nNombreValor=") + nombreValor +
                             QStringLiteral("\r\nTipo=") + tipo);
}

void EscribirValorRegistro(const QString& raiz, const QString& clave, const QString& nombreValor,
                           const QString& tipo, const QString& valor)
{
    if (!kRaices.contains(raiz))
        return;
    QString guardado = valor;
    bool ok = false;
    const qint64 numero = valor.trimmed().toLongLong(&ok);
    if (tipo.compare(QLatin1String("dword"), Qt::CaseInsensitive) == 0)
        guardado = QString::number(ok ? numero : 0);
    else if (tipo.compare(QLatin1String("binary"), Qt::CaseInsensitive) == 0)
        guardado =
            QStringLiteral("%1").arg((ok ? numero : 0) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    if (!TRegistro::EscribirValor(RutaCompleta(raiz, clave), nombreValor, guardado))
        TMensajeria::Instance().Mostrar(QStringLiteral("A"),
                                        QStringLiteral("Error creando la clave ") + clave +
                                            QStringLiteral(" en el registro de Windows."));
}
