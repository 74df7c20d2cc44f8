#pragma once
// The one store of the program's secrets at rest (passwords and keys of outside services, of the
// database server and of the certificate store, wherever they are kept: the configuration file
// or a settings memo). A secret is encrypted with AES-256-GCM under a key of this installation
// that the program does not carry: the desktop's secret service keeps it when there is one,
// otherwise the key file of the data folder, readable by its owner only. The stored form is
// kMarcaSecretoCifrado followed by base64(nonce | ciphertext | tag); the tag makes a value
// encrypted under another key, or altered, fail as a whole instead of giving wrong text.
//
// The key file (kArchivoClaveSecretos) holds either the key ("AES256:<base64>") or the name
// under which the secret service keeps it ("SERVICIO:<name>"), so that a key once given to the
// service is never replaced by a new one when the service is missing at a later start.

#include <QByteArray>
#include <QString>

inline const QString kMarcaSecretoCifrado = QStringLiteral("{AES256GCM}");
inline const QString kArchivoClaveSecretos = QStringLiteral("SECRETOS.KEY");

// The desktop's secret service (tests put a fake one in its place).
class TServicioSecretos
{
public:
    virtual ~TServicioSecretos() = default;
    virtual bool Disponible() = 0;
    // The key kept under Nombre; false when there is none or the service does not answer.
    virtual bool Leer(const QString& Nombre, QByteArray& Clave) = 0;
    virtual bool Guardar(const QString& Nombre, const QByteArray& Clave) = 0;
};

namespace AlmacenSecretos
{
// The folder of the key file (the data folder). Until it is set, the per-user data folder of
// the application.
void EstablecerCarpeta(const QString& Carpeta);
QString RutaArchivoClave();
// The secret service in use: by default the desktop's where the platform has one and it
// answers at run time; nullptr uses the key file only. Does not take ownership.
void EstablecerServicio(TServicioSecretos* Servicio);
TServicioSecretos* ServicioEscritorio();

// Whether a stored text has the encrypted form.
bool EsCifrado(const QString& Almacenado);
// The stored form of Claro ("" stays ""); the key is created on the first use. False, with the
// reason in Error, when there is no key to encrypt with.
bool Cifrar(const QString& Claro, QString& Almacenado, QString* Error = nullptr);
// The clear text of an encrypted stored form. False, with the reason in Error and Claro empty,
// when the value cannot be read back: a damaged value, a value encrypted under another key or
// altered, or no key in this installation.
bool Descifrar(const QString& Almacenado, QString& Claro, QString* Error = nullptr);
} // namespace AlmacenSecretos
