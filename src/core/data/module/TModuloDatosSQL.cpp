// Running one SQL statement and answering its rows as text.
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TextoValorSentencia.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlMissingTables.h"
#include "platform/db/dataset/Field.h"

namespace
{

const QString kErrorEjecucion =
    QStringLiteral("Error. No es posible ejecutar la sentencia SQL. Motivo: ");
const QString kErrorSentencia =
    QStringLiteral("Error. ¡Se ha producido un error en la Sentencia SQL!. Motivo: ");
const QString kErrorSentenciaADO =
    QStringLiteral("Error. Se ha producido un error en la Sentencia SQL!. Motivo: ");

// The statement's string literals are set aside while the text rewrites run, so that a quote
// or "=NULL" inside a value is never changed. Literals written between double quotes become
// single-quoted ones (their single quotes doubled); with `xml` double quotes are plain text.
struct TSentenciaProtegida {
    QString texto;
    QStringList literales;

    TSentenciaProtegida(const QString& sentencia, bool xml)
    {
        texto.reserve(sentencia.size());
        for (int i = 0; i < sentencia.size(); ++i) {
            const QChar c = sentencia.at(i);
            if (c == QLatin1Char('\'')) {
                QString contenido;
                int j = i + 1;
                for (; j < sentencia.size(); ++j) {
                    if (sentencia.at(j) == QLatin1Char('\'')) {
                        if (j + 1 < sentencia.size() && sentencia.at(j + 1) == QLatin1Char('\'')) {
                            contenido += QStringLiteral("''");
                            ++j;
                            continue;
                        }
                        break;
                    }
                    contenido += sentencia.at(j);
                }
                if (j >=
                    sentencia.size()) { // unterminated: left as written, for the server to reject
                    texto += sentencia.mid(i);
                    break;
                }
                Guardar(contenido);
                i = j;
            } else if (c == QLatin1Char('"') && !xml) {
                QString contenido;
                int j = i + 1;
                for (; j < sentencia.size() && sentencia.at(j) != QLatin1Char('"'); ++j)
                    contenido += sentencia.at(j) == QLatin1Char('\'') ? QStringLiteral("''")
                                                                      : QString(sentencia.at(j));
                if (j >= sentencia.size()) {
                    texto += QLatin1Char('\'') + sentencia.mid(i + 1);
                    break;
                }
                Guardar(contenido);
                i = j;
            } else {
                texto += c;
            }
        }
    }

    // An empty literal stays in the text: the NULL rewrites look for it.
    void Guardar(const QString& contenido)
    {
        if (contenido.isEmpty()) {
            texto += QStringLiteral("''");
            return;
        }
        texto += QLatin1Char('\'') + QChar(0xE000) + QString::number(literales.size()) +
                 QChar(0xE001) + QLatin1Char('\'');
        literales.append(contenido);
    }

    QString Restaurar(const QString& reescrito) const
    {
        QString salida;
        salida.reserve(reescrito.size() + 16 * literales.size());
        for (int i = 0; i < reescrito.size(); ++i) {
            if (reescrito.at(i) != QChar(0xE000)) {
                salida += reescrito.at(i);
                continue;
            }
            const int fin = reescrito.indexOf(QChar(0xE001), i);
            salida += literales.value(reescrito.mid(i + 1, fin - i - 1).toInt());
            i = fin;
        }
        return salida;
    }
};

QString ReescribirNulos(QString texto, bool forzarNULL)
{
    texto.replace(QStringLiteral("=NULL"), QStringLiteral(" IS NULL "));
    texto.replace(QStringLiteral("= NULL"), QStringLiteral(" IS NULL "));
    if (forzarNULL) {
        texto.replace(QStringLiteral(" = ''"), QStringLiteral(" IS NULL "));
        texto.replace(QStringLiteral(" = \"\""), QStringLiteral(" IS NULL "));
    }
    return texto;
}

// The value of one column as the dataset shows it (program's number and date format).
QString TextoMostrado(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldText::FloatToStr(valor.toDouble());
    case QMetaType::QDateTime:
        return FieldText::DateTimeToStr(valor.toDateTime(), ftDateTime);
    case QMetaType::QDate:
        return FieldText::DateTimeToStr(valor.toDate().startOfDay(), ftDate);
    case QMetaType::QTime:
        return FieldText::DateTimeToStr(QDateTime(FieldText::EmptyDate().date(), valor.toTime()),
                                        ftTime);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(valor.toByteArray());
    default:
        return valor.toString();
    }
}

struct TFormatoResultado {
    QString delimitador = QStringLiteral("|");
    QString delimitadorMemo = QStringLiteral(" ");
    bool cabecera = false, sinRowguid = false, puntoDecimal = false, formatoINI = false;
    bool tiposColumna = true; // memo and float rules of rows with several columns
};

// The value text of a column in a row of several columns. The platform does not tell a memo
// column from a short text column: every text value has its line breaks replaced, so that a
// row always stays on one line.
QString TextoColumna(const QVariant& valor, const TFormatoResultado& f)
{
    if (valor.typeId() == QMetaType::QString) {
        QString texto = valor.toString();
        return texto.contains(kCRLF) ? texto.replace(kCRLF, f.delimitadorMemo) : texto;
    }
    if (f.puntoDecimal &&
        (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float))
        return TextoMostrado(valor).replace(QLatin1Char(','), QLatin1Char('.'));
    return TextoMostrado(valor);
}

bool EsRowguid(const QString& nombre)
{
    return nombre.compare(QLatin1String("rowguid"), Qt::CaseInsensitive) == 0;
}

QString TextoFilas(const TSqlResult& r, const TFormatoResultado& f)
{
    QString salida;
    if (r.rows.isEmpty())
        return salida;
    const int n = int(r.columns.size());
    const QString separador = f.formatoINI ? QStringLiteral("·") : f.delimitador;
    if (f.cabecera) {
        for (int i = 0; i < n; ++i) {
            if (f.sinRowguid && EsRowguid(r.columns[i].name))
                continue;
            salida += r.columns[i].name;
            if (i < n - 1)
                salida += f.delimitador;
        }
        salida += kCRLF;
    }
    for (const auto& fila : r.rows) {
        if (n == 1) {
            if (f.formatoINI)
                salida += r.columns[0].name + QLatin1Char('=');
            salida += TextoMostrado(fila[0]) + kCRLF;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const bool rowguid = EsRowguid(r.columns[i].name);
            if (rowguid && f.sinRowguid)
                continue;
            if (f.formatoINI)
                salida += r.columns[i].name + QLatin1Char('=');
            if (!rowguid)
                salida += TextoColumna(fila[i], f);
            if (i < n - 1)
                salida += separador;
        }
        salida += kCRLF;
    }
    return salida;
}

QString CodificarBuffer(QString texto)
{
    return texto.replace(QLatin1Char('='), QStringLiteral("$IGUAL$"))
        .replace(kCRLF, QStringLiteral("$CRLF$"));
}

} // namespace

QString TextoValorSentencia(const QVariant& Valor) { return TextoMostrado(Valor); }

QString TModuloDatos::EjecutarSentenciaSQL(const QString& SentenciaSQL,
                                           const QString& NombreDatabase, const QString& Opciones)
{
    m_categoriaUltimoError = TSqlErrorCategory::None;
    if (SentenciaSQL.isEmpty())
        return {};
    const bool silenciosa = Opciones.contains(QLatin1String("Silenciosa"));
    QString primera = ExtraerElemento(0, SentenciaSQL, QStringLiteral(" "));
    if (Opciones.contains(QLatin1String("Query")))
        primera = QStringLiteral("Query");
    const bool conFilas = primera == QLatin1String("SELECT") || primera == QLatin1String("WITH") ||
                          primera == QLatin1String("Query");
    const bool esExec = primera == QLatin1String("EXEC");

    // Any failure outside running the statement itself.
    auto falloSentencia = [&](const QString& mensaje) {
        const QString resultado = kErrorSentencia + mensaje;
        if (!silenciosa) {
            ShowMessage(QStringLiteral("La siguiente sentencia SQL es errónea:") + kCRLF +
                        SentenciaSQL);
            MensajeError(resultado);
        }
        return resultado;
    };

    QString error;
    m_categoriaUltimoError = TSqlErrorCategory::Other;
    TSqlConnection* conexion = ConexionSQL(NombreDatabase, error);
    if (conexion == nullptr)
        return falloSentencia(error);

    const bool xml = Opciones.contains(QLatin1String("XML"));
    const TSentenciaProtegida protegida(SentenciaSQL, xml);
    QString texto = protegida.texto;
    if (xml)
        texto.replace(QLatin1Char('"'), QStringLiteral("_DOBLESCOMILLAS_"));
    texto = CompletarNulosSQL(texto);
    if (xml)
        texto.replace(QStringLiteral("_DOBLESCOMILLAS_"), QStringLiteral("\""));
    if (conFilas)
        texto = ReescribirNulos(texto, Opciones.contains(QLatin1String("ForzarNULL")));
    texto = protegida.Restaurar(texto);

    const bool noCrearTabla = Opciones.contains(QLatin1String("No Crear Tabla"));
    TSqlResult r;
    if (noCrearTabla) {
        const TKeepMissingTables sinCrear;
        r = conexion->Execute(texto);
    } else {
        r = conexion->Execute(texto);
    }
    m_categoriaUltimoError = r.category;
    if (!r.ok) {
        if (!noCrearTabla && !esExec &&
            EsErrorTablaInexistente(r.error) && CreacionTablasSentenciaSQL(texto, NombreDatabase)) {
            r = conexion->Execute(texto);
            m_categoriaUltimoError = r.category;
            if (!r.ok)
                return falloSentencia(r.error);
        } else {
            const QString resultado = kErrorEjecucion + r.error;
            if (!silenciosa) {
                MensajeAviso(resultado);
                ShowMessage(QStringLiteral("Hay un error en la siguiente Sentencia SQL: ") + kCRLF +
                            texto);
            }
            return resultado;
        }
    }
    if (!conFilas && !esExec)
        return {};

    TFormatoResultado formato;
    const QString delimitador = ValorOpcion(Opciones, QStringLiteral("DelimitadorStd"));
    if (!delimitador.isEmpty())
        formato.delimitador = delimitador;
    const QString memo = ValorOpcion(Opciones, QStringLiteral("DelimitadorCRLFMemo"));
    if (!memo.isEmpty())
        formato.delimitadorMemo = memo;
    formato.cabecera = Opciones.contains(QLatin1String("FieldNamesON"));
    formato.sinRowguid = Opciones.contains(QLatin1String("rowguidOFF"));
    formato.puntoDecimal = Opciones.contains(QLatin1String("PuntoDecimal"));
    formato.formatoINI = Opciones.contains(QLatin1String("FormatoINI"));
    const QString resultado = TextoFilas(r, formato);
    return Opciones.contains(QLatin1String("NoEliminarUltimoCRLF")) ? resultado
                                                                    : QuitarCRLFFinal(resultado);
}

QString TModuloDatos::EjecutarSentenciaSQLBuffer(const QString& SentenciaSQL, QStringList& Buffer,
                                                 const QString& NombreDatabase,
                                                 const QString& Opciones)
{
    if (!BufferActivado && !Opciones.contains(QLatin1String("BufferActivado")))
        return EjecutarSentenciaSQL(SentenciaSQL, NombreDatabase, Opciones);
    const QString clave =
        QString(NombreDatabase + SentenciaSQL).replace(QLatin1Char('='), QStringLiteral("$IGUAL$"));
    if (Buffer.size() > 20000)
        Buffer.removeFirst();
    const QString prefijo = clave + QLatin1Char('=');
    for (const QString& linea : std::as_const(Buffer)) {
        if (!linea.startsWith(prefijo))
            continue;
        const QString valor = linea.mid(prefijo.size());
        if (valor == QLatin1String("Conjunto_Vacio"))
            return {};
        return QString(valor)
            .replace(QStringLiteral("$IGUAL$"), QStringLiteral("="))
            .replace(QStringLiteral("$CRLF$"), kCRLF);
    }
    const QString resultado = EjecutarSentenciaSQL(SentenciaSQL, NombreDatabase, Opciones);
    // A failure is not an answer: the next call runs the statement again.
    if (!UltimaSentenciaFallida())
        Buffer.append(prefijo + (resultado.isEmpty() ? QStringLiteral("Conjunto_Vacio")
                                                     : CodificarBuffer(resultado)));
    return resultado;
}

QString TModuloDatos::EjecutarSentenciaADOSQL(const QString& SentenciaSQL,
                                              const QString& NombreDatabase,
                                              const QString& Opciones)
{
    return EjecutarSentenciaSQL(SentenciaSQL, NombreDatabase, Opciones);
}

QString TModuloDatos::EjecutarSentenciaADOSQL(TSqlConnection* ADOConnectionLocal,
                                              const QString& SentenciaSQL,
                                              const QString& NombreDatabase,
                                              const QString& Opciones)
{
    const bool silenciosa = Opciones.contains(QLatin1String("Silenciosa"));
    // "ServerName=" names the server of a connection string; this platform reaches every
    // database through the configured server, so the name is not needed.
    QString error;
    TSqlConnection* conexion = ADOConnectionLocal;
    m_categoriaUltimoError = TSqlErrorCategory::Other;
    if (conexion == nullptr)
        conexion = ConexionSQL(NombreDatabase, error);
    if (conexion == nullptr) {
        const QString resultado = kErrorEjecucion + error;
        if (!silenciosa)
            MensajeAviso(resultado);
        return resultado;
    }
    const TSentenciaProtegida protegida(SentenciaSQL, false);
    QString texto = CompletarNulosSQL(protegida.texto);
    const bool esSelect =
        ExtraerElemento(0, SentenciaSQL, QStringLiteral(" ")) == QLatin1String("SELECT");
    if (esSelect)
        texto = ReescribirNulos(texto, Opciones.contains(QLatin1String("ForzarNULL")));
    texto = protegida.Restaurar(texto);

    const TSqlResult r = conexion->Execute(texto);
    m_categoriaUltimoError = r.category;
    if (!r.ok) {
        const QString resultado = kErrorEjecucion + r.error;
        if (!silenciosa) {
            MensajeAviso(resultado);
            ShowMessage(QStringLiteral("Hay un error en la siguiente Sentencia SQL: ") + kCRLF +
                        texto);
        }
        return resultado;
    }
    if (!esSelect)
        return {};
    TFormatoResultado formato;
    const QString memo = ValorOpcion(Opciones, QStringLiteral("DelimitadorCRLFMemo"));
    if (!memo.isEmpty())
        formato.delimitadorMemo = memo;
    const QString resultado = TextoFilas(r, formato);
    return Opciones.contains(QLatin1String("NoEliminarUltimoCRLF")) ? resultado
                                                                    : QuitarCRLFFinal(resultado);
}

bool TModuloDatos::CreacionTablasSentenciaSQL(const QString& SentenciaSQL,
                                              const QString& NombreDataBase)
{
    const QString separador = CaracterNoUsado(SentenciaSQL);
    if (separador.isEmpty())
        return false;
    QString texto = SentenciaSQL;
    texto.replace(kCRLF, QStringLiteral(" "));
    for (const char* palabra : {"DELETE FROM ", "FROM ", "JOIN ", "UPDATE ", " INTO "})
        texto.replace(QLatin1String(palabra), separador);

    QString error;
    TSqlConnection* conexion = ConexionSQL(NombreDataBase, error);
    const QString database = conexion ? conexion->DatabaseName() : NombreDataBase;
    bool resultado = true;
    for (int n = 1;; ++n) {
        QString tabla =
            ExtraerElemento(0, ExtraerElemento(n, texto, separador), QStringLiteral(" "));
        if (tabla.isEmpty())
            break;
        // A name written against a closing parenthesis or a comma ("... FROM T)") is the table.
        while (!tabla.isEmpty() && QStringLiteral("),;").contains(tabla.back()))
            tabla.chop(1);
        if (tabla.isEmpty() || tabla.startsWith(QLatin1Char('(')) ||
            ExisteObjeto(tabla, NombreDataBase))
            continue;
        if (CreacionTabla) {
            resultado = CreacionTabla(tabla, QLatin1Char('?') + database);
        } else {
            const auto& crear = InteraccionDatos().CreacionTablaOK;
            resultado = conexion != nullptr && crear && crear(tabla, *conexion, CodigoEmpresaActiva);
        }
    }
    return resultado;
}
