/*
 * Moves secrets between clear text and their stored form, for single values, settings memos and a
 * table column. ProtegerValorSecreto and RevelarValorSecreto handle one value; the memo functions
 * run such a change over the listed keys through TransformarMemo, and the column functions add the
 * SELECT or UPDATE. A value may arrive encrypted, old scrambled or clear, and saving turns the
 * last two into the first. A failed encryption warns and yields false, so nothing is written.
 */
#include "core/data/module/SecretosMemo.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/EncriptadorXOQ.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"

#include <QRegularExpression>

namespace
{
// Takes each character as one byte and reads the bytes as UTF-8: the two characters U+00C3 U+00B1
// become the bytes C3 B1, which are "ñ".
QString DeLatin1(const QString& Texto)
{
    return QString::fromUtf8(Texto.toLatin1());
}

// Applies Cambio to the value of every line whose key is listed; false (Resultado empty) as
// soon as one value cannot be changed.
bool TransformarMemo(const QString& Memo, const QStringList& Claves,
                     bool (*Cambio)(const QString&, QString&), QString& Resultado)
{
    Resultado.clear();
    QStringList lineas = Memo.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    for (QString& linea : lineas) {
        const int igual = linea.indexOf(QLatin1Char('='));
        // Skips lines without "=", lines with nothing before it, and section headers, even a
        // header that contains "=".
        if (igual <= 0 || linea.startsWith(QLatin1Char('[')))
            continue;
        const QString clave = linea.left(igual).trimmed();
        if (!Claves.contains(clave, Qt::CaseInsensitive))
            continue;
        QString valor;
        // Only the first "=" separates: "ChatGPTAPIKey=ab=c" passes "ab=c" on. The key keeps its
        // own spelling and spacing.
        if (!Cambio(linea.mid(igual + 1), valor))
            return false;
        linea = linea.left(igual + 1) + valor;
    }
    // One CR LF anywhere gives the whole memo CR LF ends, so a memo with mixed line ends comes out
    // uniform.
    Resultado = lineas.join(Memo.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                                                                  : QStringLiteral("\n"));
    return true;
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

// Answers true even when decryption fails: a false would make TransformarMemo stop with an empty
// result, and the editor would lose the whole memo instead of one value.
bool RevelarParaEditor(const QString& Almacenado, QString& Valor)
{
    if (!AlmacenSecretos::EsCifrado(Almacenado))
        Valor = RevelarValorSecreto(Almacenado);
    else if (!Descifrar(Almacenado, Valor))
        Valor = Almacenado;
    return true;
}
} // namespace

bool ProtegerValorSecreto(const QString& Valor, QString& Almacenado)
{
    Almacenado = Valor;
    // An encrypted value passes through unchanged; without this, saving a memo twice would encrypt
    // it twice.
    if (Valor.isEmpty() || AlmacenSecretos::EsCifrado(Valor))
        return true;
    // The old form is undone first, or its scrambled text would be encrypted as if it were the
    // secret.
    const QString claro =
        Valor.startsWith(kMarcaSecretoAntiguo) ? DesencriptarAntiguo(Valor) : Valor;
    QString error;
    if (AlmacenSecretos::Cifrar(claro, Almacenado, &error))
        return true;
    // Almacenado has held the clear value since the first line; it is emptied so that a caller
    // ignoring the false has no clear text to store.
    Almacenado.clear();
    Avisar(QStringLiteral("Un secreto no se ha podido cifrar y no se ha guardado. ") + error);
    return false;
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

bool ProtegerSecretosMemo(const QString& Memo, const QStringList& Claves, QString& Protegido)
{
    return TransformarMemo(Memo, Claves, &ProtegerValorSecreto, Protegido);
}

QString RevelarSecretosMemo(const QString& Memo, const QStringList& Claves)
{
    QString claro;
    TransformarMemo(Memo, Claves, &RevelarParaEditor, claro);
    return claro;
}

QString LeerSecretoMemo(const QString& Memo, const QString& Seccion, const QString& Clave)
{
    // Section headers are looked for with CR LF line ends, whatever the memo was saved with.
    QString normalizado = Memo;
    // Two steps, because replacing LF directly would turn an existing CR LF into CR CR LF.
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

namespace
{
// Writes a stored form over the column; with Anterior, only where the row still holds it.
bool EscribirSecretoColumna(TSqlConnection& Conexion, const QString& Tabla, const QString& Columna,
                            const QString& Almacenado, const QString* Anterior)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text; the
    // secret itself is bound.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(Tabla, Columna);
    // The condition protects a value saved by another session between the caller's SELECT and this
    // UPDATE: the row no longer holds Anterior, so it is not overwritten.
    const TSqlResult r =
        Anterior ? Conexion.Execute(sql + QStringLiteral(" WHERE %1 = ?").arg(Columna),
                                    {Almacenado, *Anterior})
                 : Conexion.Execute(sql, {Almacenado});
    if (r.ok)
        return true;
    Avisar(QStringLiteral("La clave %1 no se ha podido guardar cifrada en %2. ").arg(Columna, Tabla) +
           r.error);
    return false;
}
} // namespace

QString LeerSecretoColumna(TSqlConnection& Conexion, const QString& Tabla, const QString& Columna)
{
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT %1 FROM %2").arg(Columna, Tabla));
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QString almacenado = r.rows[0].value(0).toString();
    const QString claro = RevelarValorSecreto(almacenado);
    QString cifrado;
    // An old or clear value is replaced while it is read. Whether or not that succeeds, the caller
    // still gets the clear value, so a failed rewrite does not block the service that needs it.
    if (!almacenado.isEmpty() && !AlmacenSecretos::EsCifrado(almacenado) &&
        ProtegerValorSecreto(claro, cifrado))
        EscribirSecretoColumna(Conexion, Tabla, Columna, cifrado, &almacenado);
    return claro;
}

bool GuardarSecretoColumna(TSqlConnection& Conexion, const QString& Tabla, const QString& Columna,
                           const QString& Claro)
{
    QString cifrado;
    // The && keeps the UPDATE from running when encryption failed.
    return ProtegerValorSecreto(Claro, cifrado) &&
           EscribirSecretoColumna(Conexion, Tabla, Columna, cifrado, nullptr);
}
