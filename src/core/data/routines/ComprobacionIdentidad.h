#pragma once
// Checks and completion of tax identifiers and bank accounts used by the masters of customers,
// suppliers, banks and the company: shape of Spanish identity numbers and their check letter,
// EU VAT identifiers by country, the IBAN of a Spanish account with its BIC and the SEPA
// creditor identifier. The central data module forwards its services of the same names here.
//
// Check digits of IBAN and creditor identifier follow ISO 7064 MOD 97-10 (ISO 13616 for the
// IBAN, the EPC creditor-identifier rules for SEPA).

#include <QString>
#include <functional>

// True when the tax id is not empty and holds no "-".
bool EsCIFCorrecto(const QString& CIF);

// The identity number without "." and blanks.
QString NormalizarDNI(const QString& DNI);

// True when Id, ignoring case, is a letter, seven digits and a letter; eight digits and a
// letter; or a letter and eight digits. Only the shape is checked, not the check letter.
bool EsDocumentoNacionalValido(const QString& Id);

// The check letter of a personal number: "TRWAGMYFPDXBNJZSQVHLCKE" at the number modulo 23.
// Empty for a negative number, which has no letter.
QString CalcularLetraNIF(qint64 NumeroDNI);

// True when an EU VAT identifier (country prefix and number, blanks, "-" and "." allowed, any
// case) has a length and kind of characters its country admits. Spanish identifiers ("ES")
// fail: they are checked by the Spanish rules.
bool ValidaNIFComunitarioPorLongitud(const QString& AVat);

// The two MOD 97-10 check digits of Dato for the country Pais (Dato + Pais + "00", capital
// letters read as 10..35). Empty when the text holds anything but digits and capital letters,
// which cannot be read as a number.
QString DigitosControlSEPA(const QString& Dato, const QString& Pais);

// The IBAN of a 20-digit account code: Pais, the check digits and CCC. Empty unless CCC has
// exactly 20 digits (and when the check digits cannot be computed).
QString CalculaIBAN(const QString& CCC, const QString& Pais);

// The SEPA creditor identifier: PaisISO, the check digits of CIF, the business code Sufijo and
// CIF. The business code takes no part in the check digits. Empty when they cannot be computed.
QString CalculaIdentificadorAcreedorSEPA(const QString& PaisISO, const QString& Sufijo,
                                         const QString& CIF);

// The Spanish IBAN of an account, "|" and the bank's BIC read from "CodigosBIC.TXT" of
// carpetaPrograma (lines of ";"-separated fields: bank code first, BIC third). The IBAN alone
// when the bank is not in the file, and after a warning when the file cannot be read.
QString GetInternationalBankId(const QString& CodigoEntidad, const QString& CodigoSucursal,
                               const QString& DigitosControl, const QString& NumeroCuenta,
                               const QString& carpetaPrograma);

// Runs one statement and returns its result as text (the data module's statement execution);
// failures come back as texts beginning "Error".
using TEjecutarSQLTexto = std::function<QString(const QString& sql)>;

// The ISO code of a country code of the countries table, or the code itself when the table
// gives none (or the query fails).
QString GetCodigoPaisISO(const QString& Codigo, const TEjecutarSQLTexto& ejecutarSentenciaSQL);
