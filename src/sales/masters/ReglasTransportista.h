#pragma once
// The carriers' web-service memo and per-user label printer, apart from the window: the memo
// holds "[Configuracion]" (the service settings, the user and access key at the service kept
// scrambled) and "[Plantilla]" (per-shipment settings kept as they are); the label printer of a
// carrier lives in the workstation's configuration file under the operating-system user.

#include <QString>
#include <QStringList>

namespace ReglasTransportista
{
// The secret keys of "[Configuracion]".
const QStringList& ClavesSecretas();
// The keys offered in "[Configuracion]", in their order, each "Key=".
QStringList PlantillaConfiguracion();
// The value lists of the editor (Printers: the installed printers).
QStringList OpcionesConfiguracion(const QStringList& Impresoras);
// The non-empty lines between a section header and the next "[" (clear values).
QStringList LineasSeccion(const QString& Memo, const QString& Seccion);
// The template with every key of the current lines that it lacks appended, empty.
QStringList PlantillaConClavesActuales(const QStringList& Plantilla, const QStringList& Actuales);
// The memo rebuilt from the edited "[Configuracion]" lines and the kept "[Plantilla]" lines,
// the secrets stored encrypted. False (the reason shown) when they cannot be encrypted.
bool ComponerMemo(const QString& Configuracion, const QStringList& Plantilla, QString& Memo);
// The memo with the secrets in clear, for the editor.
QString MemoEnClaro(const QString& Memo);
// The memo as an add with duplication or a copy leaves it: without the secret keys.
QString MemoSinSecretos(const QString& Memo);
// The section of the label printer for a user name ("[", "]" and line breaks removed).
QString SeccionImpresora(const QString& Usuario);
QString ClaveImpresora(int CodigoTransportista);
// A setting of "[Configuracion]" in clear, secrets included: the one way the shipping services
// read the memo.
QString ValorServicioWeb(const QString& Memo, const QString& Clave);
// The printer of a carrier's labels: the one this operating-system user chose for the carrier
// on this workstation, else the "Impresora" of the memo's "[Configuracion]" (empty: the
// system's default printer).
QString ImpresoraEtiquetas(int CodigoTransportista, const QString& Memo);
} // namespace ReglasTransportista
