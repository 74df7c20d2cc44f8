/*
 * Encrypts short texts into marked, printable strings and back, with AES-256-GCM and one key per
 * installation. Cifrar and Descifrar ask ObtenerClave for the key, which comes from memory, from
 * the key file, or from the secret service entry the file names; only Cifrar lets a missing key be
 * created. The folder, the service and the key once read are shared by the whole process under one
 * mutex, and changing the folder or the service drops the key in memory.
 */
#include "platform/base/AlmacenSecretos.h"

#include "platform/base/SistemaOperativo.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QUuid>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace
{
// These sizes fix the stored format: nonce and tag add 28 bytes to a text, so 5 bytes become 33,
// or 44 base64 characters after the mark. Changing one makes the values already stored unreadable.
constexpr int kBytesClave = 32;
constexpr int kBytesNonce = 12;
constexpr int kBytesEtiqueta = 16;
const QByteArray kPrefijoClave = QByteArrayLiteral("AES256:");
const QByteArray kPrefijoServicio = QByteArrayLiteral("SERVICIO:");
// Bound to every value as associated data: a value of another kind of store does not pass.
const QByteArray kDatosAsociados = QByteArrayLiteral("tarvelo-secreto-1");

// Every field is read and written with the mutex held. servicioFijado tells a service not yet
// looked for from one looked for and found absent, which is also a null pointer.
struct TEstado {
    QMutex mutex;
    QString carpeta;
    bool servicioFijado = false;
    TServicioSecretos* servicio = nullptr;
    QByteArray clave; // the key once read, for the folder in use
};

TEstado& Estado()
{
    static TEstado estado;
    return estado;
}

QString CarpetaClave(const TEstado& e)
{
    return e.carpeta.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : e.carpeta;
}

QString RutaClave(const TEstado& e)
{
    return QDir(CarpetaClave(e)).filePath(kArchivoClaveSecretos);
}

// The helpers that take a TEstado expect the caller to hold its mutex. It is not recursive, so
// none of them may call a function that locks it, such as RutaArchivoClave.
TServicioSecretos* Servicio(TEstado& e)
{
    if (!e.servicioFijado) {
        e.servicio = AlmacenSecretos::ServicioEscritorio();
        e.servicioFijado = true;
    }
    return e.servicio;
}

bool BytesAleatorios(QByteArray& bytes, int n)
{
    bytes.resize(n);
    // RAND_bytes reports failure with 0 or with -1, so only 1 counts as success.
    return RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n) == 1;
}

// NoExiste is kept apart from Error because only a missing file may lead to a new key. Replacing a
// file that is damaged or cannot be read now would leave every value encrypted with its key
// undecipherable.
enum class TLectura { Clave, NoExiste, Error };

// The key of the key file: the key itself, or the one the secret service keeps under the name
// the file gives.
TLectura LeerArchivoClave(TEstado& e, QByteArray& clave, QString& error)
{
    const QString ruta = RutaClave(e);
    QFile archivo(ruta);
    if (!archivo.exists())
        return TLectura::NoExiste;
    HacerArchivoPrivado(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se puede leer el archivo de clave de los secretos ") + ruta +
                QStringLiteral(".");
        return TLectura::Error;
    }
    // The file is written with a final newline; the strict base64 decoding below would reject it
    // if it were not trimmed.
    const QByteArray contenido = archivo.readAll().trimmed();
    if (contenido.startsWith(kPrefijoServicio)) {
        const QString nombre = QString::fromUtf8(contenido.mid(kPrefijoServicio.size()));
        TServicioSecretos* servicio = Servicio(e);
        // The length is checked here because the service may return any text under that name, and
        // the cipher reads 32 bytes whatever the array holds.
        if (servicio && servicio->Disponible() && servicio->Leer(nombre, clave) &&
            clave.size() == kBytesClave)
            return TLectura::Clave;
        error = QStringLiteral("La clave de los secretos está en el servicio de secretos del "
                               "escritorio, que no la da ahora (¿sesión sin servicio de secretos "
                               "o llavero bloqueado?).");
        return TLectura::Error;
    }
    if (contenido.startsWith(kPrefijoClave)) {
        const auto leida = QByteArray::fromBase64Encoding(contenido.mid(kPrefijoClave.size()),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        if (leida && leida.decoded.size() == kBytesClave) {
            clave = leida.decoded;
            return TLectura::Clave;
        }
    }
    error = QStringLiteral("El archivo de clave de los secretos ") + ruta +
            QStringLiteral(" está dañado.");
    return TLectura::Error;
}

// A new key, given to the secret service when it takes it, otherwise written to the key file.
// Of two programs creating it at once, the file of the first wins and both use its key.
TLectura CrearClave(TEstado& e, QByteArray& clave, QString& error)
{
    HacerCarpetaPrivada(CarpetaClave(e));
    if (!BytesAleatorios(clave, kBytesClave)) {
        error = QStringLiteral("No se ha podido generar la clave de los secretos.");
        return TLectura::Error;
    }
    // The content with the key itself is the fallback; it is replaced below only when the service
    // has really stored the key, so the file never names an entry that was not saved.
    QByteArray contenido = kPrefijoClave + clave.toBase64() + '\n';
    TServicioSecretos* servicio = Servicio(e);
    // A random name for each key keeps a new one from overwriting the entry of another
    // installation in the same keyring.
    const QString nombre =
        QStringLiteral("tarvelo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (servicio && servicio->Disponible() && servicio->Guardar(nombre, clave))
        contenido = kPrefijoServicio + nombre.toUtf8() + '\n';
    switch (CrearArchivoPrivadoNuevo(RutaClave(e), contenido)) {
    case TCreacionPrivada::Creado:
        return TLectura::Clave;
    case TCreacionPrivada::YaExistia:
        // The key made above is dropped: clave is filled again from the file that won, before
        // anything has been encrypted with it.
        return LeerArchivoClave(e, clave, error);
    case TCreacionPrivada::Fallo:
        break;
    }
    // What the user can mend: the folder must be theirs and writable; the file is made 0600.
    error = QStringLiteral("No se ha podido crear el archivo de clave de los secretos %1. "
                           "Compruebe que la carpeta %2 existe, es de su usuario y este puede "
                           "escribir en ella (modo 0700); el archivo se crea con modo 0600.")
                .arg(RutaClave(e), CarpetaClave(e));
    return TLectura::Error;
}

// The key of this installation; Crear makes it when there is none yet.
bool ObtenerClave(bool Crear, QByteArray& clave, QString& error)
{
    TEstado& e = Estado();
    // Held through reading and creating, so threads that need the first key at the same time end
    // up with the same one.
    QMutexLocker bloqueo(&e.mutex);
    if (!e.clave.isEmpty()) {
        clave = e.clave;
        return true;
    }
    TLectura lectura = LeerArchivoClave(e, clave, error);
    // Decryption passes Crear as false: a new key could not open an old value, and making one
    // would hide that the right key is missing.
    if (lectura == TLectura::NoExiste && Crear)
        lectura = CrearClave(e, clave, error);
    if (lectura == TLectura::NoExiste)
        error = QStringLiteral("Esta instalación no tiene la clave de los secretos (falta ") +
                RutaClave(e) + QStringLiteral(").");
    if (lectura != TLectura::Clave)
        return false;
    // Only a success is remembered. After a failure, such as a locked keyring, the next call tries
    // again without restarting the program.
    e.clave = clave;
    return true;
}

// Frees the context on each of the early returns of the two cipher functions.
struct TLiberarContexto {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using TContexto = std::unique_ptr<EVP_CIPHER_CTX, TLiberarContexto>;

uchar* U(QByteArray& b) { return reinterpret_cast<uchar*>(b.data()); }
const uchar* U(const QByteArray& b) { return reinterpret_cast<const uchar*>(b.constData()); }

bool CifrarGCM(const QByteArray& clave, const QByteArray& claro, QByteArray& salida)
{
    QByteArray nonce;
    TContexto ctx(EVP_CIPHER_CTX_new());
    // The nonce is new on each call, so the same text gives a different result every time. Reusing
    // one with the same key would break GCM's protection.
    if (!ctx || !BytesAleatorios(nonce, kBytesNonce) ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, U(clave), U(nonce)) != 1)
        return false;
    int n = 0;
    QByteArray cifrado(claro.size() + kBytesEtiqueta, Qt::Uninitialized);
    // A null output buffer marks the data as associated: authenticated but not stored. It has to
    // go in before the text, and n is then overwritten with the length of the text.
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &n, U(kDatosAsociados), int(kDatosAsociados.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), U(cifrado), &n, U(claro), int(claro.size())) != 1)
        return false;
    int fin = 0;
    QByteArray etiqueta(kBytesEtiqueta, Qt::Uninitialized);
    // The tag exists only after the final step, so this order cannot change.
    if (EVP_EncryptFinal_ex(ctx.get(), U(cifrado) + n, &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kBytesEtiqueta, etiqueta.data()) != 1)
        return false;
    cifrado.resize(n + fin);
    // The nonce is not secret and travels with the value; DescifrarGCM cuts the three parts by
    // these same positions.
    salida = nonce + cifrado + etiqueta;
    return true;
}

// Needs at least 28 bytes of input, which Descifrar checks first; with fewer, the nonce and tag
// slices would overlap.
bool DescifrarGCM(const QByteArray& clave, const QByteArray& entrada, QByteArray& claro)
{
    const QByteArray nonce = entrada.left(kBytesNonce);
    const QByteArray cifrado = entrada.mid(kBytesNonce, entrada.size() - kBytesNonce - kBytesEtiqueta);
    QByteArray etiqueta = entrada.right(kBytesEtiqueta);
    TContexto ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, U(clave), U(nonce)) != 1)
        return false;
    int n = 0;
    QByteArray salida(cifrado.size() + kBytesEtiqueta, Qt::Uninitialized);
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &n, U(kDatosAsociados), int(kDatosAsociados.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), U(salida), &n, U(cifrado), int(cifrado.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kBytesEtiqueta, etiqueta.data()) != 1)
        return false;
    int fin = 0;
    // The tag is checked here: a wrong key or an altered byte fails as a whole.
    if (EVP_DecryptFinal_ex(ctx.get(), U(salida) + n, &fin) != 1)
        return false;
    salida.resize(n + fin);
    // Handed over only after the tag has matched, so unverified text never reaches the caller.
    claro = salida;
    return true;
}

void Fallo(QString* destino, const QString& texto)
{
    if (destino)
        *destino = texto;
}

#ifdef Q_OS_UNIX
// libsecret, looked for at run time: the program neither needs it to build nor to run.
class TServicioLibsecret : public TServicioSecretos
{
public:
    TServicioLibsecret()
    {
        // Without a session bus there is no service to ask (and asking could start one).
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return;
        m_biblioteca = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!m_biblioteca)
            return;
        m_buscar = reinterpret_cast<TBuscar>(::dlsym(m_biblioteca, "secret_password_lookup_sync"));
        m_guardar = reinterpret_cast<TGuardar>(::dlsym(m_biblioteca, "secret_password_store_sync"));
        m_liberar = reinterpret_cast<TLiberar>(::dlsym(m_biblioteca, "secret_password_free"));
        // g_error_free belongs to GLib; dlsym finds it through this handle because it also
        // searches the libraries that libsecret depends on.
        m_liberarError = reinterpret_cast<TLiberar>(::dlsym(m_biblioteca, "g_error_free"));
    }
    // One missing symbol makes the whole service unavailable, so Leer and Guardar may call the
    // pointers without testing them. Callers must ask this first.
    bool Disponible() override { return m_buscar && m_guardar && m_liberar && m_liberarError; }
    bool Leer(const QString& Nombre, QByteArray& Clave) override
    {
        void* error = nullptr;
        // The attributes are a variadic list of name and value pairs that ends at the null
        // pointer; without it the library would read past the arguments.
        char* texto = m_buscar(&kEsquema, nullptr, &error, "nombre", Nombre.toUtf8().constData(),
                               static_cast<const char*>(nullptr));
        if (error)
            m_liberarError(error);
        if (!texto)
            return false;
        // The service keeps text, so the key travels as base64. Decoding here is lenient;
        // LeerArchivoClave rejects a result of the wrong length.
        Clave = QByteArray::fromBase64(QByteArray(texto));
        m_liberar(texto);
        return true;
    }
    bool Guardar(const QString& Nombre, const QByteArray& Clave) override
    {
        void* error = nullptr;
        const int ok = m_guardar(&kEsquema, nullptr, "Tarvelo: clave de los secretos",
                                 Clave.toBase64().constData(), nullptr, &error, "nombre",
                                 Nombre.toUtf8().constData(), static_cast<const char*>(nullptr));
        if (error)
            m_liberarError(error);
        return ok != 0 && !error;
    }

private:
    // The layout of libsecret's SecretSchema (a name, flags, up to 32 attributes, reserved).
    struct TAtributo {
        const char* nombre;
        int tipo; // 0: text
    };
    // The library reads this memory directly, so order, types and array sizes must stay as they
    // are.
    struct TEsquema {
        const char* nombre;
        int opciones;
        TAtributo atributos[32];
        int reservado;
        void* reservados[7];
    };
    using TBuscar = char* (*)(const TEsquema*, void*, void**, ...);
    using TGuardar = int (*)(const TEsquema*, const char*, const char*, const char*, void*, void**, ...);
    using TLiberar = void (*)(void*);
    // The schema name and the attribute "nombre" are part of what a lookup matches: changing
    // either leaves keys already stored unfindable. The other 31 attributes are zeroed, and the
    // first null name ends the list.
    static inline const TEsquema kEsquema = {"es.tarvelo.ClaveSecretos", 0, {{"nombre", 0}}, 0, {}};

    void* m_biblioteca = nullptr;
    TBuscar m_buscar = nullptr;
    TGuardar m_guardar = nullptr;
    TLiberar m_liberar = nullptr;
    TLiberar m_liberarError = nullptr;
};
#endif
} // namespace

namespace AlmacenSecretos
{
void EstablecerCarpeta(const QString& Carpeta)
{
    TEstado& e = Estado();
    QMutexLocker bloqueo(&e.mutex);
    e.carpeta = Carpeta;
    // The key belongs to the folder it was read from; if it were kept, new values would be
    // encrypted with the key of the old folder.
    e.clave.clear();
}

QString RutaArchivoClave()
{
    TEstado& e = Estado();
    QMutexLocker bloqueo(&e.mutex);
    return RutaClave(e);
}

// The pointer is kept but not owned, so the service must live as long as it is in use. Null means
// no service at all: the desktop's is not looked for, and a new key goes into the file itself.
void EstablecerServicio(TServicioSecretos* Servicio)
{
    TEstado& e = Estado();
    QMutexLocker bloqueo(&e.mutex);
    e.servicio = Servicio;
    e.servicioFijado = true;
    e.clave.clear();
}

TServicioSecretos* ServicioEscritorio()
{
#ifdef Q_OS_UNIX
    // Built on the first call, so the session bus and the library are looked for once per process.
    // It takes no lock because Servicio calls it with the mutex already held.
    static TServicioLibsecret servicio;
    return servicio.Disponible() ? &servicio : nullptr;
#else
    return nullptr;
#endif
}

bool EsCifrado(const QString& Almacenado)
{
    // Looks only at the mark; a value that passes may still fail to decrypt.
    return Almacenado.startsWith(kMarcaSecretoCifrado);
}

bool Cifrar(const QString& Claro, QString& Almacenado, QString* Error)
{
    Almacenado.clear();
    // An empty text is stored as empty, without a mark, and needs no key, so it does not create
    // one either.
    if (Claro.isEmpty())
        return true;
    QByteArray clave, cifrado;
    QString error;
    if (!ObtenerClave(true, clave, error)) {
        Fallo(Error, error);
        return false;
    }
    if (!CifrarGCM(clave, Claro.toUtf8(), cifrado)) {
        Fallo(Error, QStringLiteral("No se ha podido cifrar un secreto."));
        return false;
    }
    Almacenado = kMarcaSecretoCifrado + QString::fromLatin1(cifrado.toBase64());
    return true;
}

bool Descifrar(const QString& Almacenado, QString& Claro, QString* Error)
{
    Claro.clear();
    const auto datos = QByteArray::fromBase64Encoding(
        Almacenado.mid(kMarcaSecretoCifrado.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty stored value has no mark and fails here too, so callers must deal with it
    // beforehand. 28 bytes, nonce and tag around no text, is the shortest input let through.
    if (!EsCifrado(Almacenado) || !datos || datos.decoded.size() < kBytesNonce + kBytesEtiqueta) {
        Fallo(Error, QStringLiteral("Un secreto guardado está dañado: su forma cifrada no es "
                                    "válida. Vuelva a introducirlo."));
        return false;
    }
    QByteArray clave, claro;
    QString error;
    if (!ObtenerClave(false, clave, error)) {
        Fallo(Error, QStringLiteral("Un secreto guardado no se puede descifrar. ") + error);
        return false;
    }
    if (!DescifrarGCM(clave, datos.decoded, claro)) {
        Fallo(Error, QStringLiteral("Un secreto guardado no se puede descifrar: se cifró con la "
                                    "clave de otra instalación o ha sido alterado. Vuelva a "
                                    "introducirlo."));
        return false;
    }
    Claro = QString::fromUtf8(claro);
    return true;
}
} // namespace AlmacenSecretos
