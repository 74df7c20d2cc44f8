#pragma once
// The clocking terminals' protocol as bytes: addresses, checks, frames, the commands that set
// the time and date and register a card, the poll and the acknowledgements, in both dialects.
// Pure functions: command text in, bytes out. Every character the protocol uses is ASCII, one
// byte each.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTime>

// "DORLET" in the parameters' TipoTerminal; any other text, empty included, is the ENQ dialect.
enum class TDialectoTerminal { Enq, Dorlet };
TDialectoTerminal DialectoTerminal(const QString& TipoTerminal);

namespace ProtocoloTerminal
{

constexpr char ENQ = 0x05, STX = 0x02, ETX = 0x03, ACK = 0x06, NAK = 0x15, US = 0x1F;

// Dorlet: "EXFC" for every terminal. ENQ: ENQ and "0".."9" for 0 to 9, "A".."V" for 10 to 31;
// empty for any other number.
QByteArray Direccion(TDialectoTerminal Dialecto, int Numero);
// Dorlet: the one bits of every decimal digit's value added up, at least two digits. ENQ: the
// exclusive or of every byte, as one byte. The check covers the command only.
QByteArray Comprobacion(TDialectoTerminal Dialecto, const QByteArray& Mensaje);
// Dorlet: "01M", the command, its check, "FC". ENQ: US, "0", STX, the command, ETX, its check.
QByteArray Trama(TDialectoTerminal Dialecto, const QByteArray& Mensaje);

// ---- Commands (the text before framing) ----
// "H", hour and minute (both dialects).
QByteArray ComandoHora(const QTime& Hora);
// ENQ: "J", year (2 digits), month, day. Dorlet: "16", hour, minute, day, month, year, weekday
// (Monday 0 to Sunday 6).
QByteArray ComandoFecha(TDialectoTerminal Dialecto, const QDateTime& Fecha);
// "21", the card number with at least 8 digits, and the fixed fields of a card.
QByteArray ComandoTarjeta(qint64 NumeroTarjeta);

// ---- What goes on the line ----
QByteArray OrdenHora(TDialectoTerminal Dialecto, const QTime& Hora);
// Dorlet: "?" and the frame; ENQ: the frame.
QByteArray OrdenFecha(TDialectoTerminal Dialecto, const QDateTime& Fecha);
// "?" and the frame, both dialects.
QByteArray OrdenTarjeta(TDialectoTerminal Dialecto, qint64 NumeroTarjeta);
// Dorlet: "?EXFC"; ENQ: the terminal's address (nothing for a number without one).
QByteArray Sondeo(TDialectoTerminal Dialecto, int NumeroTerminal);
// Dorlet: "O" when accepted, nothing when rejected; ENQ: ACK or NAK.
QByteArray Reconocimiento(TDialectoTerminal Dialecto, bool Bueno);

// Exactly one ACK.
bool EsReconocimiento(const QByteArray& Mensaje);
// Whether the terminal is one of the comma-separated list (blanks ignored, whole numbers).
bool EsTerminalInactivo(const QString& TerminalesInactivos, int NumeroTerminal);

} // namespace ProtocoloTerminal
