#pragma once
// Submission state of an invoice (FACTURA.SituacionTBAI) and the tax-service log: one LOGSII
// row per exchange that received an answer, linked to the invoice by a RELACION row.

#include <QString>
#include <QStringList>

class TXOQDatabase;
class TSqlConnection;

namespace situaciontbai
{

inline const QString Pendiente = QStringLiteral("Pendiente");
// The authority answered that it already holds the record (code "005") and has not yet told
// what it holds: never posted again blindly, it waits for a query of the authority.
inline const QString DuplicadoPorVerificar = QStringLiteral("Duplicado - pendiente de verificar");

// Whether an answer's validation codes ask to wait ("001", "005", "006", "007"): the state then
// does not follow the answer.
bool EsCodigoEspera(const QStringList& codigos);
// Whether the authority answered that it already holds the record ("005").
bool EsCodigoDuplicado(const QStringList& codigos);
// The LROE road's: a record's error code "B4_2000003" (already registered), and its state of a
// partial acceptance (the schemas' "AceptadoConErrores"; the spaced form kept for answers
// written that way).
inline const QString CodigoDuplicadoLROE = QStringLiteral("B4_2000003");
bool EsAceptadoConErrores(const QString& estadoLROE);
// Whether the authority holds the invoice's registration: accepted (with or without warnings),
// modified or cancelled since. A pending, rejected or unverified record is not held, and the
// records chained after it wait for it.
bool Registrada(const QString& situacionTBAI);
// State after a TicketBAI sending's answer: "Duplicado - pendiente de verificar" for a
// duplicate (which only a query of the authority can settle), "Pendiente" when another
// validation code asks to wait, otherwise "Enviado"/"Anulado" (action "Enviar" / any other) +
// "-Incorrecto", "-Parcial" or "-Correcto".
QString SituacionEnvio(const QString& accion, const QString& estado, const QStringList& codigos);
// State after a Zuzendu correction's answer, from the state before it.
QString SituacionZuzendu(const QString& situacionAnterior, bool facturaAnulada,
                         const QString& estado, const QStringList& codigos);

struct TEntradaLog {
    QString Tipo;         // "Enviado", "Anulado", "Modificado" or the LROE action
    QString XMLEnvio;
    QString XMLRespuesta;
    QString Procedencia;  // "TicketBAI", "ZuzenduBAI", "BATUZ"
    QString Documentos;   // the invoice number, or the LROE document list
    QString Libro;
};

// Inserts a log row with the next number, inside the caller's transaction on `c`; answers its
// Id, or 0 with the reason in `error`.
qint64 InsertarLog(TSqlConnection& c, const TEntradaLog& entrada, QString& error);

// The validation messages ("code: description", joined by ", ") of the last TicketBAI or
// Zuzendu answer logged for the invoice: the warnings of a record accepted with them, kept in
// sight after the report is closed. Empty when there are none or the answer cannot be read.
QString AvisosUltimaRespuesta(TSqlConnection& c, int numeroFactura);

// Writes the invoice's new state (unless `nuevaSituacion` is null), the log row and its link,
// all in one transaction on `db` (joining the caller's). The link is written only with the
// number of the log row. Answers the log row's Id, or "Error: " + the reason with nothing
// written.
QString RegistrarIntercambio(TXOQDatabase* db, int numeroFactura, const TEntradaLog& entrada,
                             const QString& nuevaSituacion);

} // namespace situaciontbai
