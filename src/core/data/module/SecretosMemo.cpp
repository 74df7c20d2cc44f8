#include "core/data/module/SecretosMemo.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/EncriptadorXOQ.h"
#include "platform/base/MessageSink.h"

#include <QRegularExpression>

namespace
{
QString DeLatin1(const QString& Texto)
{
    return QString::fromUtf8(Texto.toLatin1());
}

// Applies Cambio to the value of every line whose key is listed.
QString TransformarMemo(const QString& Memo, const QStringList& Claves,
                        QString (*Cambio)(const QString&))
{
    QStringList lineas = Memo.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    for (QString& linea : lineas) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual <= 0 || linea.startsWith(QLatin1Char('[')))
            continue;
        const QString clave = linea.left(igual).trimmed();
        if (!Claves.contains(clave, Qt::CaseInsensitive))
            continue;
        linea = linea.left(igual + 1) + Cambio(linea.mid(igual + 1));
    }
    return lineas.join(Memo.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                                                             : QStringLiteral("\n"));
}

// The old scrambled form took Latin-1 characters only: the value went through its UTF-8 bytes.
QString DesencriptarAntiguo(const QString& Almacenado)
{
    return DeLatin1(TEncriptadorXOQ::Desencriptar(Almacenado.mid(kMarcaSecretoAntiguo.size())));
}

// The message names no value.
void Avisar(const QString& Error)
{
    TMensajeria::Instance().Mostrar(QStringLiteral("A"), Error);
}

// The clear text of an encrypted value; false (after the warning) when it cannot be had.
bool Descifrar(const QString& Almacenado, QString& Claro)
{
    QString error;
    if (AlmacenSecretos::Descifrar(Almacenado, Claro, &error))
        return true;
    Avisar(error);
    return false;
}

QString RevelarParaEditor(const QString& Almacenado)
{
    if (!AlmacenSecretos::EsCifrado(Almacenado))
        return RevelarValorSecreto(Almacenado);
    QString claro;
    return Descifrar(Almacenado, claro) ? claro : Almacenado;
}
} // namespace

QString ProtegerValorSecreto(const QString& Valor)
{
    if (Valor.isEmpty() || AlmacenSecretos::EsCifrado(Valor))
        return Valor;
    const QString claro =
        Valor.startsWith(kMarcaSecretoAntiguo) ? DesencriptarAntiguo(Valor) : Valor;
    QString cifrado, error;
    if (AlmacenSecretos::Cifrar(claro, cifrado, &error))
        return cifrado;
    Avisar(QStringLiteral("Un secreto no se ha podido cifrar. ") + error);
    return Valor;
}

QString RevelarValorSecreto(const QString& Almacenado)
{
    if (Almacenado.startsWith(kMarcaSecretoAntiguo))
        return DesencriptarAntiguo(Almacenado);
    if (!AlmacenSecretos::EsCifrado(Almacenado))
        return Almacenado;
    QString claro;
    Descifrar(Almacenado, claro);
    return claro;
}

QString ProtegerSecretosMemo(const QString& Memo, const QStringList& Claves)
{
    return TransformarMemo(Memo, Claves, &ProtegerValorSecreto);
}

QString RevelarSecretosMemo(const QString& Memo, const QStringList& Claves)
{
    return TransformarMemo(Memo, Claves, &RevelarParaEditor);
}

QString LeerSecretoMemo(const QString& Memo, const QString& Seccion, const QString& Clave)
{
    // Section headers are looked for with CR LF line ends, whatever the memo was saved with.
    QString normalizado = Memo;
    normalizado.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QString texto = Seccion.isEmpty() ? normalizado : ExtraerSeccionINI(Seccion, normalizado);
    return RevelarValorSecreto(ValorClave(Clave, texto));
}

const QStringList& ClavesSecretasParametrosGenerales()
{
    static const QStringList claves = {QStringLiteral("ClaveAccesoSMTP"),
                                       QStringLiteral("ClaveAccesoSMTP(Masivo)"),
                                       QStringLiteral("ChatGPTAPIKey")};
    return claves;
}
