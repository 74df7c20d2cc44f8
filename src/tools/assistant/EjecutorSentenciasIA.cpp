/*
 * Runs one generated statement on a read-only connection and turns the outcome into text for the
 * model. LimitesAsistente reads the limits, the executor keeps them from its construction, and
 * Open must succeed before Ejecutar can give data. Failures come back as a result marked Error
 * with the reason in its text.
 */
#include "tools/assistant/EjecutorSentenciasIA.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "tools/assistant/ConversacionIA.h"

namespace
{

// Zero, a negative number, a text that is no number and one too big for an int all give the
// default.
int Positivo(const QString& Configuracion, const char* Clave, int PorDefecto)
{
    bool ok = false;
    const int valor = ValorClave(QString::fromLatin1(Clave), Configuracion).trimmed().toInt(&ok);
    return ok && valor > 0 ? valor : PorDefecto;
}

} // namespace

TLimitesLectura LimitesAsistente(const QString& Configuracion)
{
    TLimitesLectura l;
    l.filas = Positivo(Configuracion, "MaximoFilasDatosIA", 200);
    l.bytes = Positivo(Configuracion, "MaximoBytesDatosIA", 65536);
    // The setting is in seconds and the reader's limit in milliseconds: the default 30 becomes
    // 30000.
    l.milisegundos = Positivo(Configuracion, "SegundosSentenciaIA", 30) * 1000;
    return l;
}

bool TEjecutorSentenciasIA::Open(const TSqlConnectionParams& Parametros)
{
    return m_lectura.Open(Parametros);
}

QString TEjecutorSentenciasIA::AvisoRecorte(int Filas)
{
    return QStringLiteral("(Resultado recortado: solo se incluyen las primeras %1 filas.)").arg(Filas);
}

TResultadoSentenciaIA TEjecutorSentenciasIA::Ejecutar(const QString& Sentencia)
{
    TResultadoSentenciaIA r;
    if (!m_lectura.IsOpen()) {
        r.Error = true;
        r.Texto = QStringLiteral("Error. ") + m_lectura.LastError();
        return r;
    }
    const TResultadoLectura lectura = m_lectura.Ejecutar(Sentencia, {}, m_limites);
    // The reasons are tried in this order: a change first, then several statements, and the
    // engine's own message only when neither applies.
    if (!lectura.resultado.ok || lectura.esCambio || lectura.variasSentencias) {
        r.Error = true;
        r.Texto = QStringLiteral("Error. ") +
                  (lectura.esCambio ? QStringLiteral("La sentencia intenta modificar datos y no se ha ejecutado.")
                   : lectura.variasSentencias ? QStringLiteral("El texto contiene más de una sentencia y no se ha ejecutado.")
                                              : lectura.resultado.error);
        return r;
    }
    // A statement that ran but found no rows leaves an empty text with Error unset, so empty does
    // not mean failed.
    r.Texto = TextoDataSet(lectura.resultado);
    // The notice is added only to a text with data. Its number is the count of rows actually kept,
    // which can be below the row limit when another limit cut the reading.
    if (lectura.cortado && !r.Texto.isEmpty())
        r.Texto += kCRLF + AvisoRecorte(int(lectura.resultado.rows.size()));
    return r;
}
