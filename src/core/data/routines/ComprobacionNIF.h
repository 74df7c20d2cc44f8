#pragma once
// Checks of Spanish tax identifiers that the invoicing validation calls before invoices are
// issued: the personal number (DNI), the identifier of legal entities and of foreigners (CIF
// and NIE) and the personal tax number (NIF), and the check letter of a number: plain data
// routines, beside the other identity checks. The framework form forwards its operations of
// the same names here.

#include <QString>

// True for 9 characters: 8 decimal digits and their check letter (either case).
bool EsDNIValido(const QString& id);

// True for a CIF of an entity or an NIE of a foreigner: an accepted first letter, seven digits
// and the control character that letter calls for. Characters after the 9th are not examined.
bool EsCIFValido(const QString& id);

// True when the text is a number of more than 6 digits followed by its check letter, written
// in capitals.
bool EsNIFValido(const QString& id);

// The decimal digits of the text followed by their check letter; empty when the text holds no
// digit. Throws std::invalid_argument ("'...' is not a valid integer value") when the digits
// exceed the signed 32-bit range.
QString CalcularNIF(const QString& texto);

// True for a Spanish tax id as the invoices' validation accepts it: the shape of a national
// identity document (letter and seven digits and a letter, eight digits and a letter, or a
// letter and eight digits) and a right check character as a CIF, NIE, NIF or DNI.
bool EsIdentificadorFiscalEspanolValido(const QString& id);
