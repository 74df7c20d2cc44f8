#pragma once
// The general flow's statement step: a generated statement runs on a connection of its own to
// the company database, read-only (the engine refuses any change), within the assistant's
// limits of rows, bytes and seconds, and its result becomes the text the model reads. Made and
// used on the question's worker thread, never on the window's connection.

#include "platform/db/SqlSoloLectura.h"
#include "tools/assistant/PreguntaIA.h"

// The limits of the assistant's settings (CfgIAG): "MaximoFilasDatosIA" (200 rows),
// "MaximoBytesDatosIA" (65536) and "SegundosSentenciaIA" (30). A value that is no positive
// integer keeps the default.
TLimitesLectura LimitesAsistente(const QString& Configuracion);

class TEjecutorSentenciasIA
{
public:
    explicit TEjecutorSentenciasIA(const TLimitesLectura& Limites) : m_limites(Limites) {}

    // Opens the executor's own connection with the company connection's parameters.
    bool Open(const TSqlConnectionParams& Parametros);
    QString LastError() const { return m_lectura.LastError(); }

    // The result text (field names first), with a last line saying so when the rows were cut
    // at a limit; a failure or a refused change as "Error. " and the reason.
    TResultadoSentenciaIA Ejecutar(const QString& Sentencia);

    static QString AvisoRecorte(int Filas);

private:
    TLimitesLectura m_limites;
    TSqlSoloLectura m_lectura;
};
