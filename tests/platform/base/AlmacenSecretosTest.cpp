#include "platform/base/AlmacenSecretos.h"
#include "support/ModoArchivo.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

// A secret service held in memory; Responde switches it off as a session without one would.
class TServicioFalso : public TServicioSecretos
{
public:
    bool Responde = true;
    QMap<QString, QByteArray> Claves;
    bool Disponible() override { return Responde; }
    bool Leer(const QString& Nombre, QByteArray& Clave) override
    {
        if (!Responde || !Claves.contains(Nombre))
            return false;
        Clave = Claves.value(Nombre);
        return true;
    }
    bool Guardar(const QString& Nombre, const QByteArray& Clave) override
    {
        Claves.insert(Nombre, Clave);
        return Responde;
    }
};

class AlmacenSecretosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AlmacenSecretos::EstablecerServicio(nullptr);
        AlmacenSecretos::EstablecerCarpeta(carpeta.File("datos"));
    }
    void TearDown() override
    {
        AlmacenSecretos::EstablecerServicio(nullptr);
        AlmacenSecretos::EstablecerCarpeta(QString());
    }
    static QString Cifrado(const QString& claro)
    {
        QString almacenado, error;
        EXPECT_TRUE(AlmacenSecretos::Cifrar(claro, almacenado, &error)) << error.toStdString();
        return almacenado;
    }
    static QByteArray Contenido(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TTempFolder carpeta;
};

TEST_F(AlmacenSecretosTest, ValuesComeBackAndNeverShowTheClearTextOrRepeat)
{
    for (const QString& claro : {QStringLiteral("clave-x1"), QStringLiteral("contraseña=€;\r\n日本"),
                                 QString(300, QLatin1Char('a'))}) {
        const QString a = Cifrado(claro), b = Cifrado(claro);
        ASSERT_TRUE(a.startsWith(kMarcaSecretoCifrado));
        EXPECT_NE(a, b); // a fresh nonce each time
        EXPECT_FALSE(a.contains(claro));
        // nonce (12) + ciphertext + tag (16)
        const QByteArray bytes = QByteArray::fromBase64(a.mid(kMarcaSecretoCifrado.size()).toLatin1());
        EXPECT_EQ(bytes.size(), 12 + claro.toUtf8().size() + 16);
        QString vuelta;
        ASSERT_TRUE(AlmacenSecretos::Descifrar(a, vuelta));
        EXPECT_EQ(vuelta, claro);
    }
    QString vacio = "?";
    EXPECT_TRUE(AlmacenSecretos::Cifrar(QString(), vacio));
    EXPECT_EQ(vacio, "");
}

TEST_F(AlmacenSecretosTest, TheKeyFileAndItsFolderAreTheOwnersAlone)
{
    Cifrado("pw");
    const QString ruta = AlmacenSecretos::RutaArchivoClave();
    EXPECT_EQ(ruta, carpeta.File("datos/SECRETOS.KEY"));
    EXPECT_EQ(ModoArchivo(ruta), 0600);
    EXPECT_EQ(ModoArchivo(carpeta.File("datos")), 0700);
    EXPECT_TRUE(Contenido(ruta).startsWith("AES256:"));
    // A key file loosened by hand is tightened when it is read.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    AlmacenSecretos::EstablecerCarpeta(carpeta.File("datos"));
    Cifrado("pw");
    EXPECT_EQ(ModoArchivo(ruta), 0600);
}

// Threads that save secrets at once, each forgetting the key the others read, end with one key.
// (Between programs, the key file's creation in one step decides: see SistemaOperativoTest.)
TEST_F(AlmacenSecretosTest, SavesAtOnceShareOneKey)
{
    std::vector<QString> almacenados(6);
    std::vector<std::thread> hilos;
    for (auto& a : almacenados)
        hilos.emplace_back([&a, this] {
            AlmacenSecretos::EstablecerCarpeta(carpeta.File("datos"));
            AlmacenSecretos::Cifrar("comun", a);
        });
    for (auto& h : hilos)
        h.join();
    AlmacenSecretos::EstablecerCarpeta(carpeta.File("datos"));
    for (const QString& a : almacenados) {
        QString claro;
        EXPECT_TRUE(AlmacenSecretos::Descifrar(a, claro));
        EXPECT_EQ(claro, "comun");
    }
}

TEST_F(AlmacenSecretosTest, WrongKeyAlteredOrDamagedValuesAreRefusedNotGarbled)
{
    const QString bueno = Cifrado("secreto");
    QByteArray bytes = QByteArray::fromBase64(bueno.mid(kMarcaSecretoCifrado.size()).toLatin1());
    bytes[14] = char(bytes[14] ^ 1);
    const QString alterado = kMarcaSecretoCifrado + QString::fromLatin1(bytes.toBase64());
    struct TCaso {
        const char* nombre;
        QString almacenado;
        const char* mensaje;
    };
    const TCaso casos[] = {
        {"altered byte", alterado, "otra instalación o ha sido alterado"},
        {"cut short", bueno.left(kMarcaSecretoCifrado.size() + 20), "dañado"},
        {"not base64", kMarcaSecretoCifrado + "***", "dañado"},
        {"no marker", "secreto", "dañado"},
    };
    for (const TCaso& c : casos) {
        QString claro = "?", error;
        EXPECT_FALSE(AlmacenSecretos::Descifrar(c.almacenado, claro, &error)) << c.nombre;
        EXPECT_EQ(claro, "") << c.nombre;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mensaje))) << c.nombre << error.toStdString();
    }
    // Another installation's key.
    AlmacenSecretos::EstablecerCarpeta(carpeta.File("otra"));
    Cifrado("de la otra");
    QString claro, error;
    EXPECT_FALSE(AlmacenSecretos::Descifrar(bueno, claro, &error));
    EXPECT_TRUE(error.contains("otra instalación")) << error.toStdString();
    // An installation without a key makes none to read with, and says what is missing.
    AlmacenSecretos::EstablecerCarpeta(carpeta.File("vacia"));
    EXPECT_FALSE(AlmacenSecretos::Descifrar(bueno, claro, &error));
    EXPECT_TRUE(error.contains("SECRETOS.KEY")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(carpeta.File("vacia/SECRETOS.KEY")));
}

// A key that cannot be made (its folder cannot be created: a file stands in its way) encrypts
// nothing, and the reason names the folder and the modes the user has to give it.
TEST_F(AlmacenSecretosTest, AKeyThatCannotBeMadeRefusesTheSecretAndSaysWhatToMend)
{
    QFile estorbo(carpeta.File("archivo"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    const QString sinClave = carpeta.File("archivo/datos");
    AlmacenSecretos::EstablecerCarpeta(sinClave);
    QString almacenado = "antes", error;
    EXPECT_FALSE(AlmacenSecretos::Cifrar("pw-1", almacenado, &error));
    EXPECT_TRUE(almacenado.isEmpty());
    EXPECT_TRUE(error.contains(sinClave)) << error.toStdString();
    EXPECT_TRUE(error.contains("0700")) << error.toStdString();
    EXPECT_TRUE(error.contains("0600")) << error.toStdString();
    EXPECT_FALSE(error.contains("pw-1"));
    EXPECT_FALSE(QFileInfo::exists(sinClave + "/SECRETOS.KEY"));
}

TEST_F(AlmacenSecretosTest, AKeyGivenToTheSecretServiceStaysThereAndIsNeverReplaced)
{
    TServicioFalso servicio;
    AlmacenSecretos::EstablecerServicio(&servicio);
    const QString almacenado = Cifrado("smtp");
    ASSERT_EQ(servicio.Claves.size(), 1);
    // The file names the service's entry and holds no key.
    const QByteArray archivo = Contenido(AlmacenSecretos::RutaArchivoClave());
    EXPECT_TRUE(archivo.startsWith("SERVICIO:")) << archivo.toStdString();
    EXPECT_FALSE(archivo.contains(servicio.Claves.first().toBase64()));

    // A later start without the service refuses, and makes no new key in its place.
    servicio.Responde = false;
    AlmacenSecretos::EstablecerCarpeta(carpeta.File("datos"));
    QString claro, error;
    EXPECT_FALSE(AlmacenSecretos::Descifrar(almacenado, claro, &error));
    EXPECT_TRUE(error.contains("servicio de secretos")) << error.toStdString();
    EXPECT_FALSE(AlmacenSecretos::Cifrar("nuevo", claro, &error));
    EXPECT_EQ(Contenido(AlmacenSecretos::RutaArchivoClave()), archivo);

    servicio.Responde = true;
    AlmacenSecretos::EstablecerCarpeta(carpeta.File("datos"));
    ASSERT_TRUE(AlmacenSecretos::Descifrar(almacenado, claro, &error)) << error.toStdString();
    EXPECT_EQ(claro, "smtp");
}

} // namespace
