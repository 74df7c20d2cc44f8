#pragma once
// The configuration of the bank's virtual point of sale (payment by link) kept in
// PARAPEDI.CfgTPVVirtual: its keys as the parameters window offers them, and the one routine
// the payment requests read a value with. The signing keys are secrets: they rest scrambled
// behind the settings-memo marker and come back in clear only through these routines.

#include <QString>
#include <QStringList>

class TSqlConnection;

namespace ClavesTPVVirtual
{
// The gateway's endpoints an empty address stands for.
QString DireccionEntradaPorDefecto();
QString DireccionConsultasPorDefecto();
// The keys that give the gateway's service namespaces (the SOAP bindings' slots), when they are
// not the bindings' own.
constexpr char kEspacioEntrada[] = "SerClsWSEntrada.servicio";
constexpr char kEspacioConsultas[] = "SerClsWSConsulta.servicio";

// The keys whose values are secrets (ClaveSHA256, ClaveSecreta).
const QStringList& ClavesSecretas();
// The keys in the order the editor lists them, each as "Key=".
QStringList Plantilla();
// The editor's value lists: the suggested value of a key as its one choice, and the secret
// keys typed masked.
QStringList Opciones();

// The memo as it is stored: the secret values encrypted (already encrypted ones untouched).
// False (the reason shown) when they cannot be encrypted: the memo is then not to be saved.
bool MemoProtegido(const QString& Memo, QString& Protegido);
// The memo with the secret values in clear, for the editor only.
QString MemoEnClaro(const QString& Memo);
// The clear value of a key of the memo ("" when missing).
QString Valor(const QString& Memo, const QString& Clave);
// The clear value of a key of the company's order parameters (PARAPEDI on the connection);
// "" when missing or unreadable.
QString LeerValor(TSqlConnection& Conexion, const QString& Clave);
} // namespace ClavesTPVVirtual
