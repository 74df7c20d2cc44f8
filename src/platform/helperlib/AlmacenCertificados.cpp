/*
 * Wraps an X.509 certificate, its private key and its chain in a shared handle, and finds such
 * handles among PKCS#12 files in two folders. A look-up lists the files of the user's folder and
 * then the machine's, compares thumbprints through an index kept in memory, and opens the matching
 * file again to return it. The folders, the file password and the index are one process-wide state
 * behind a mutex. Test certificates and imported ones are written into the user's folder as files
 * that these same look-ups can open.
 */
#include "platform/helperlib/AlmacenCertificados.h"

#include "platform/helperlib/OpenSslUtil.h"
#include "platform/base/SistemaOperativo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

using namespace opensslutil;

// ---------------------------------------------------------------------------------------------
// TCertificado

struct TCertificado::TDatos {
    // Copies of a TCertificado share one TDatos through the shared_ptr, so the handles are freed
    // once, when the last copy goes. The raw pointers handed out by Certificado, ClavePrivada and
    // Cadena are borrowed: a caller must not free them or use them after that moment.
    X509* cert = nullptr;
    EVP_PKEY* clave = nullptr;
    STACK_OF(X509) * cadena = nullptr;
    ~TDatos()
    {
        X509_free(cert);
        EVP_PKEY_free(clave);
        if (cadena)
            sk_X509_pop_free(cadena, X509_free);
    }
};

TCertificado::TCertificado(X509* certificado, EVP_PKEY* clave, STACK_OF(X509) * cadena)
    : d(std::make_shared<TDatos>())
{
    d->cert = certificado;
    d->clave = clave;
    d->cadena = cadena;
}

X509* TCertificado::Certificado() const
{
    return d->cert;
}
EVP_PKEY* TCertificado::ClavePrivada() const
{
    return d->clave;
}
STACK_OF(X509) * TCertificado::Cadena() const
{
    return d->cadena;
}

QString TCertificado::Huella() const
{
    return TAlmacenCertificados::HuellaDe(d->cert);
}

QString TCertificado::Sujeto() const
{
    return NombreX509(X509_get_subject_name(d->cert));
}

QString TCertificado::NombreComun() const
{
    return NombreComunX509(d->cert);
}

QString TCertificado::Emisor() const
{
    return NombreX509(X509_get_issuer_name(d->cert));
}

QString TCertificado::NumeroSerie() const
{
    return NumeroSerieX509(d->cert);
}

QDateTime TCertificado::ValidoDesde() const
{
    return FechaAsn1(X509_get0_notBefore(d->cert));
}

QDateTime TCertificado::ValidoHasta() const
{
    return FechaAsn1(X509_get0_notAfter(d->cert));
}

bool TCertificado::EsDePrueba() const
{
    // Only a self-issued certificate with the test subject is ours; a real one cannot claim it
    // without also being self-signed, which no authority accepts.
    return NombreComun() == TAlmacenCertificados::SujetoPruebas() &&
           X509_NAME_cmp(X509_get_subject_name(d->cert), X509_get_issuer_name(d->cert)) == 0;
}

QByteArray TCertificado::CertificadoDER() const
{
    return DerX509(d->cert);
}

QByteArray TCertificado::CertificadoPEM() const
{
    return PemX509(d->cert);
}

QByteArray TCertificado::CadenaPEM() const
{
    QByteArray pem;
    // The null test is part of the loop condition because a certificate may come without a chain;
    // the result is then empty.
    for (int i = 0; d->cadena && i < sk_X509_num(d->cadena); ++i)
        pem += PemX509(sk_X509_value(d->cadena, i));
    return pem;
}

QByteArray TCertificado::ClavePrivadaPEM() const
{
    TBio bio;
    PEM_write_bio_PrivateKey(bio.get(), d->clave, nullptr, nullptr, 0, nullptr, nullptr);
    return bio.Leer();
}

QByteArray TCertificado::FirmarSha256(const QByteArray& datos) const
{
    // EVP_PKEY_get_size gives the largest signature the key can make, 256 bytes for a 2048-bit RSA
    // key. Without a key the buffer is empty, no context is created, and the chain of conditions
    // below ends in an empty result.
    QByteArray firma(d->clave ? EVP_PKEY_get_size(d->clave) : 0, '\0');
    size_t largo = size_t(firma.size());
    EVP_MD_CTX* ctx = firma.isEmpty() ? nullptr : EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, d->clave) == 1 &&
                    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(firma.data()), &largo,
                                   reinterpret_cast<const unsigned char*>(datos.constData()),
                                   size_t(datos.size())) == 1;
    EVP_MD_CTX_free(ctx);
    ERR_clear_error();
    // Some key types, such as elliptic-curve ones, sign with fewer bytes than the maximum, so the
    // buffer is cut to the length OpenSSL reported.
    firma.resize(ok ? qsizetype(largo) : 0);
    return firma;
}

std::unique_ptr<QTemporaryFile> TCertificado::EscribirPEMTemporal(QString* error) const
{
    auto archivo = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/tarvelo-cert-XXXXXX.pem");
    // QTemporaryFile creates the file readable by its owner only.
    if (!archivo->open()) {
        if (error)
            *error = QStringLiteral("No se puede crear el archivo temporal del certificado.");
        return nullptr;
    }
    archivo->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    archivo->write(CertificadoPEM() + CadenaPEM() + ClavePrivadaPEM());
    // The file stays open in the returned object while a client reads it by its name, so Qt's
    // buffer has to reach the file before returning.
    archivo->flush();
    return archivo;
}

// ---------------------------------------------------------------------------------------------
// TAlmacenCertificados

namespace
{

// This text is the subject's CN of the generated certificate and also what EsDePrueba compares.
// Changing it makes a test file already on disk fail that check, and CertificadoPruebas does not
// replace a file that exists. OpenSSL accepts at most 64 characters in a CN; this has 42.
constexpr char SujetoDemo[] = "TARVELO CERTIFICADO DE PRUEBAS - NO VALIDO";
constexpr char ArchivoDemo[] = "TARVELO-CERTIFICADO-DE-PRUEBAS-NO-VALIDO.p12";

// The mutex guards the other members. It is not recursive, so code that holds it must not call
// ClavesCandidatas, CarpetaUsuario, CarpetaEquipo or anything else that locks it.
struct TEstado {
    QMutex mutex;
    QString carpetaUsuario;
    QString carpetaEquipo;
    QString clave;
    // Thumbprint of each file already opened, so a look-up does not decrypt every file again:
    // path -> (modification time and size, thumbprint).
    struct TEntrada {
        QDateTime modificado;
        qint64 tamano = 0;
        QString huella;
    };
    QHash<QString, TEntrada> indice;
};

TEstado& Estado()
{
    static TEstado estado;
    return estado;
}

// Plain pointers without a destructor: whoever receives a filled one must pass the three on to a
// TCertificado or free them.
struct TContenidoP12 {
    X509* cert = nullptr;
    EVP_PKEY* clave = nullptr;
    STACK_OF(X509) * cadena = nullptr;
};

// Opens PKCS#12 bytes with each candidate password; false when none fits.
bool AbrirP12(const QByteArray& bytes, const QStringList& claves, TContenidoP12& contenido)
{
    // The bytes are decoded anew for each password. Bytes that are not PKCS#12 end the search at
    // once, since another password would not help; a wrong password only moves on to the next one.
    for (const QString& clave : claves) {
        TBio bio(bytes);
        PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr);
        if (!p12)
            return false;
        const QByteArray c = clave.toUtf8();
        const bool ok = PKCS12_parse(p12, c.constData(), &contenido.clave, &contenido.cert,
                                     &contenido.cadena) == 1;
        PKCS12_free(p12);
        ERR_clear_error();
        // A file that opens but lacks either the certificate or the key counts as a failure, so a
        // TCertificado made from this result has both.
        if (ok && contenido.cert && contenido.clave)
            return true;
        X509_free(contenido.cert);
        EVP_PKEY_free(contenido.clave);
        if (contenido.cadena)
            sk_X509_pop_free(contenido.cadena, X509_free);
        // The pointers must be null again before the next attempt: PKCS12_parse appends to a chain
        // it is given, and this one has just been freed.
        contenido = {};
    }
    return false;
}

// The configured password goes first and the empty one last. Importar takes the first entry as the
// password to write with, so the order matters; with nothing configured that entry is the empty
// password.
QStringList ClavesCandidatas()
{
    QMutexLocker lock(&Estado().mutex);
    QStringList claves;
    if (!Estado().clave.isEmpty())
        claves << Estado().clave;
    claves << QString();
    return claves;
}

std::optional<TCertificado> AbrirArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    TContenidoP12 c;
    if (!AbrirP12(archivo.readAll(), ClavesCandidatas(), c))
        return std::nullopt;
    // Ownership of the three handles passes to the returned object here.
    return TCertificado(c.cert, c.clave, c.cadena);
}

QStringList ArchivosDe(const QString& carpeta)
{
    // Sorted by name, so that when two files of a folder hold the same certificate the look-ups
    // take the same one each time.
    QStringList rutas;
    const QDir dir(carpeta);
    for (const QFileInfo& info :
         dir.entryInfoList({"*.p12", "*.pfx", "*.P12", "*.PFX"}, QDir::Files, QDir::Name))
        rutas << info.absoluteFilePath();
    return rutas;
}

// The thumbprint of a file, from the index when the file has not changed.
QString HuellaArchivo(const QString& ruta)
{
    const QFileInfo info(ruta);
    {
        QMutexLocker lock(&Estado().mutex);
        const auto it = Estado().indice.constFind(ruta);
        if (it != Estado().indice.constEnd() && it->modificado == info.lastModified() &&
            it->tamano == info.size())
            return it->huella;
    }
    // The lock is released before this call because AbrirArchivo takes it again to read the
    // passwords. Two threads may therefore open the same file at once; the later insert replaces
    // the earlier entry.
    const auto cert = AbrirArchivo(ruta);
    const QString huella = cert ? cert->Huella() : QString();
    QMutexLocker lock(&Estado().mutex);
    // A file that did not open is stored too, with an empty thumbprint, so it is not tried again
    // until its time or size changes or EstablecerClave clears the index.
    Estado().indice.insert(ruta, {info.lastModified(), info.size(), huella});
    return huella;
}

QStringList Carpetas()
{
    // The order gives the user's folder precedence when both hold the same certificate.
    return {TAlmacenCertificados::CarpetaUsuario(), TAlmacenCertificados::CarpetaEquipo()};
}

bool CrearCarpetaPrivada(const QString& carpeta)
{
    if (!QDir().mkpath(carpeta))
        return false;
    // Applied to a folder that already existed as well. On a directory the execute bit is what
    // lets the owner enter it.
    QFile::setPermissions(carpeta,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// A self-signed RSA certificate that says in its name that it is not valid.
bool GenerarPruebas(const QString& ruta, QString* error)
{
    EVP_PKEY* clave = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, which the extensions added below
    // require.
    X509_set_version(cert, 2);
    unsigned char serie[16];
    RAND_bytes(serie, sizeof serie);
    // Clearing the top bit keeps the DER integer within 16 bytes: a first byte of F3 becomes 73,
    // whereas F3 would need a zero byte in front to stay positive.
    serie[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serie, sizeof serie, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    // Starting one day back lets a machine whose clock runs somewhat behind accept the
    // certificate. The end is 20 x 365 = 7300 days ahead, 630,720,000 seconds, which still fits a
    // 32-bit long.
    X509_gmtime_adj(X509_getm_notBefore(cert), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 20L * 365 * 24 * 3600);
    X509_set_pubkey(cert, clave);
    X509_NAME* nombre = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(nombre, "C", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("ES"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nombre, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("TARVELO PRUEBAS"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(SujetoDemo), -1, -1, 0);
    // Copies the name, so it has to follow the entries added above. Equal issuer and subject are
    // what EsDePrueba looks for.
    X509_set_issuer_name(cert, nombre);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (const char* ext : {"digitalSignature,nonRepudiation", "clientAuth,emailProtection"}) {
        // The first letter picks the extension: "digitalSignature..." goes to key usage,
        // "clientAuth..." to extended key usage.
        const int nid = ext[0] == 'd' ? NID_key_usage : NID_ext_key_usage;
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, ext);
        X509_add_ext(cert, e, -1);
        X509_EXTENSION_free(e);
    }
    // Signing comes after every field is set, because the signature covers them all.
    X509_sign(cert, clave, EVP_sha256());
    // The empty password is always among the candidates, so this file opens whatever password the
    // store is given.
    PKCS12* p12 = PKCS12_create("", SujetoDemo, clave, cert, nullptr, 0, 0, 0, 0, 0);
    TBio bio;
    const bool escrito = p12 && i2d_PKCS12_bio(bio.get(), p12) == 1;
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(clave);
    if (!escrito || !CrearCarpetaPrivada(QFileInfo(ruta).absolutePath()) ||
        !GuardarArchivoPrivado(ruta, bio.Leer())) {
        if (error)
            *error = QStringLiteral("No se puede crear el certificado de pruebas en ") +
                     QFileInfo(ruta).absolutePath();
        return false;
    }
    return true;
}

} // namespace

QString TAlmacenCertificados::NormalizarHuella(const QString& huella)
{
    // "a1:b2 c3" becomes "A1B2C3". Upper case matters because HuellaDe produces upper case and
    // Buscar compares exactly.
    QString limpia;
    for (const QChar c : huella)
        if (c.isLetterOrNumber())
            limpia += c.toUpper();
    return limpia;
}

QString TAlmacenCertificados::HuellaDe(X509* certificado)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    X509_digest(certificado, EVP_sha1(), md, &n);
    return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(md), int(n)).toHex().toUpper());
}

bool TAlmacenCertificados::EsHuellaDemo(const QString& huella)
{
    return huella.trimmed().compare(QLatin1String("Demo"), Qt::CaseInsensitive) == 0;
}

QString TAlmacenCertificados::SujetoPruebas()
{
    return QString::fromLatin1(SujetoDemo);
}

QString TAlmacenCertificados::CarpetaUsuario()
{
    QMutexLocker lock(&Estado().mutex);
    if (!Estado().carpetaUsuario.isEmpty())
        return Estado().carpetaUsuario;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarvelo/certificados");
}

QString TAlmacenCertificados::CarpetaEquipo()
{
    QMutexLocker lock(&Estado().mutex);
    if (!Estado().carpetaEquipo.isEmpty())
        return Estado().carpetaEquipo;
    return QStringLiteral("/var/lib/tarvelo/certificados");
}

void TAlmacenCertificados::EstablecerCarpetaUsuario(const QString& carpeta)
{
    QMutexLocker lock(&Estado().mutex);
    Estado().carpetaUsuario = carpeta;
}

void TAlmacenCertificados::EstablecerCarpetaEquipo(const QString& carpeta)
{
    QMutexLocker lock(&Estado().mutex);
    Estado().carpetaEquipo = carpeta;
}

void TAlmacenCertificados::EstablecerClave(const QString& clave)
{
    QMutexLocker lock(&Estado().mutex);
    Estado().clave = clave;
    // The folder setters need no such clearing, since the index is keyed by absolute path.
    Estado().indice.clear(); // files that did not open before may open now
}

std::optional<TCertificado> TAlmacenCertificados::CertificadoPruebas(QString* error)
{
    const QString ruta = CarpetaUsuario() + "/" + ArchivoDemo;
    // Generation happens only when the file is missing; one that exists but cannot be opened, or
    // holds another certificate, is reported and left as it is.
    if (!QFileInfo::exists(ruta) && !GenerarPruebas(ruta, error))
        return std::nullopt;
    auto cert = AbrirArchivo(ruta);
    if (!cert || !cert->EsDePrueba()) {
        if (error)
            *error = QStringLiteral("El certificado de pruebas no se puede abrir: ") + ruta;
        return std::nullopt;
    }
    return cert;
}

std::optional<TCertificado> TAlmacenCertificados::Buscar(const QString& huella)
{
    return Buscar(huella, nullptr);
}

std::optional<TCertificado> TAlmacenCertificados::Buscar(const QString& huella, QString* error)
{
    // Tested before normalizing, which would turn the word into "DEMO" and search the folders for
    // it.
    if (EsHuellaDemo(huella))
        return CertificadoPruebas(error);
    const QString buscada = NormalizarHuella(huella);
    // An empty search text must stop here: files that do not open have an empty thumbprint in the
    // index and would match it.
    if (buscada.isEmpty()) {
        if (error)
            *error = QStringLiteral("No se ha indicado la huella digital del certificado.");
        return std::nullopt;
    }
    for (const QString& carpeta : Carpetas())
        for (const QString& ruta : ArchivosDe(carpeta))
            if (HuellaArchivo(ruta) == buscada)
                return AbrirArchivo(ruta);
    if (error)
        *error = QStringLiteral("No se encuentra el certificado con huella digital ") + buscada;
    return std::nullopt;
}

std::optional<TCertificado> TAlmacenCertificados::BuscarPorNumeroSerie(const QString& serie)
{
    const QByteArray bytes = QByteArray::fromHex(NormalizarHuella(serie).toLatin1());
    // Both byte orders are tried: for a certificate with serial 1234, the text "34120000" reverses
    // to 00001234 and matches once its leading zeros are dropped.
    QByteArray invertido(bytes.size(), '\0');
    std::reverse_copy(bytes.begin(), bytes.end(), invertido.begin());
    const auto igual = [](const QString& a, const QByteArray& b) {
        // Leading zero bytes are not part of the number.
        QByteArray x = QByteArray::fromHex(a.toLatin1()), y = b;
        while (x.startsWith('\0'))
            x.remove(0, 1);
        while (y.startsWith('\0'))
            y.remove(0, 1);
        // A blank or all-zero serial ends up empty and is refused, so it matches no certificate.
        return !y.isEmpty() && x == y;
    };
    for (const QString& carpeta : Carpetas())
        for (const QString& ruta : ArchivosDe(carpeta)) {
            // The index holds thumbprints only, so this search opens each file until one matches.
            auto cert = AbrirArchivo(ruta);
            if (cert &&
                (igual(cert->NumeroSerie(), bytes) || igual(cert->NumeroSerie(), invertido)))
                return cert;
        }
    return std::nullopt;
}

QStringList TAlmacenCertificados::Huellas()
{
    QStringList huellas;
    for (const QString& carpeta : Carpetas())
        for (const QString& ruta : ArchivosDe(carpeta)) {
            const QString h = HuellaArchivo(ruta);
            // Leaves out files that did not open and lists a certificate present in both folders
            // once.
            if (!h.isEmpty() && !huellas.contains(h))
                huellas << h;
        }
    return huellas;
}

QString TAlmacenCertificados::Importar(const QByteArray& pkcs12, const QString& clave,
                                       QString* error)
{
    TContenidoP12 c;
    // Only the caller's password is tried here, not the store's.
    if (!AbrirP12(pkcs12, {clave}, c)) {
        if (error)
            *error = QStringLiteral("El archivo no es un certificado PKCS#12 o la contraseña no "
                                    "es correcta.");
        return {};
    }
    // From here the object owns the handles, so the later returns free them.
    const TCertificado cert(c.cert, c.clave, c.cadena);
    const QString huella = cert.Huella();
    const QString carpeta = CarpetaUsuario();
    // Stored under the store's own password, so that the look-ups open it.
    const QByteArray claveAlmacen = ClavesCandidatas().constFirst().toUtf8();
    PKCS12* p12 = PKCS12_create(claveAlmacen.constData(), nullptr, cert.ClavePrivada(),
                                cert.Certificado(), cert.Cadena(), 0, 0, 0, 0, 0);
    TBio bio;
    const bool codificado = p12 && i2d_PKCS12_bio(bio.get(), p12) == 1;
    PKCS12_free(p12);
    // The file name is the thumbprint, so importing the same certificate again goes to the same
    // path. Encoding is checked first, so a failure there touches no folder.
    if (!codificado || !CrearCarpetaPrivada(carpeta) ||
        !GuardarArchivoPrivado(carpeta + "/" + huella + ".p12", bio.Leer())) {
        if (error)
            *error = QStringLiteral("No se puede guardar el certificado en ") + carpeta;
        return {};
    }
    return huella;
}
