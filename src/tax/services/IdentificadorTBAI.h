#pragma once
// The TicketBAI identifier printed on an invoice and the text of its QR code.

#include <QDate>
#include <QString>

namespace identificadortbai
{

// CRC-8 (polynomial 0x07, initial 0, not reflected, no final XOR) of the UTF-8 bytes, as three
// decimal digits: "123456789" -> "244".
QString CalcularCRC8(const QString& texto);
// The reserved characters ! # $ % & ' ( ) * + , / : ; = ? [ ] as "%XX"; the rest unchanged.
QString CodificarURL(const QString& texto);

// "TBAI-" + tax id (9, right-aligned or cut) + "-" + ddMMyy + "-" + signature (13, idem) + "-"
// + check digits: 39 characters.
QString Identificador(const QString& nif, const QDate& fecha, const QString& firma);

// The QR text: address + "?id=" + encoded identifier + "&s=" + series + "&nf=" + number +
// "&i=" + total + "&cr=" + check digits of everything before "&cr=".
QString TextoQR(const QString& direccion, const QString& identificador, const QString& serie,
                const QString& numero, const QString& total);

} // namespace identificadortbai
