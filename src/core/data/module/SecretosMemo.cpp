#include "core/data/module/SecretosMemo.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/EncriptadorXOQ.h"

#include <QRegularExpression>

namespace
{
// Scrambling takes Latin-1 characters only: the value goes through its UTF-8 bytes.
QString ALatin1(const QString& Texto)
{
    return QString::fromLatin1(Texto.toUtf8());
}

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
} // namespace

QString ProtegerValorSecreto(const QString& Valor)
{
    if (Valor.isEmpty() || Valor.startsWith(kMarcaSecretoMemo))
        return Valor;
    QString resultado;
    TEncriptadorXOQ::Encriptar(ALatin1(Valor), false, resultado);
    return kMarcaSecretoMemo + resultado;
}

QString RevelarValorSecreto(const QString& Almacenado)
{
    if (!Almacenado.startsWith(kMarcaSecretoMemo))
        return Almacenado;
    return DeLatin1(TEncriptadorXOQ::Desencriptar(Almacenado.mid(kMarcaSecretoMemo.size())));
}

QString ProtegerSecretosMemo(const QString& Memo, const QStringList& Claves)
{
    return TransformarMemo(Memo, Claves, &ProtegerValorSecreto);
}

QString RevelarSecretosMemo(const QString& Memo, const QStringList& Claves)
{
    return TransformarMemo(Memo, Claves, &RevelarValorSecreto);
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
