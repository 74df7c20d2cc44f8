// A secret kept in a settings column (the Zove Net access key of the EDI parameters): stored
// encrypted, a value left in clear by an earlier version encrypted at its first read, refused
// (the column untouched) when there is no key to encrypt with.
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/data/module/SecretosMemo.h"
#include "support/TempFolder.h"

#include <QFile>

namespace
{
const QString kTablaEDI = QStringLiteral("PARAODET");
const QString kColumnaZoveNet = QStringLiteral("ClaveAccesoZOVENET");

class SecretosColumnaTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla(kTablaEDI);
        carpetaPropia = AlmacenSecretos::RutaArchivoClave().section('/', 0, -2);
    }
    void TearDown() override
    {
        AlmacenSecretos::EstablecerCarpeta(carpetaPropia);
        ModuloDatosATest::TearDown();
    }
    QString Guardado()
    {
        const TSqlResult r = Empresa().Execute("SELECT ClaveAccesoZOVENET FROM PARAODET");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QString() : r.rows[0][0].toString();
    }
    QString Leer() { return LeerSecretoColumna(Empresa(), kTablaEDI, kColumnaZoveNet); }
    // A key folder that cannot be made: a file stands where it should be.
    QString SinClave()
    {
        QFile estorbo(temporal.File("archivo"));
        EXPECT_TRUE(estorbo.open(QIODevice::WriteOnly));
        const QString carpeta = temporal.File("archivo/datos");
        AlmacenSecretos::EstablecerCarpeta(carpeta);
        return carpeta;
    }

    QString carpetaPropia;
    TTempFolder temporal;
};

TEST_P(SecretosColumnaTest, AClearValueIsEncryptedAtItsFirstReadAndANewOneStoredEncrypted)
{
    ASSERT_TRUE(Empresa()
                    .Execute("INSERT INTO PARAODET (IdRegistro, CodigoUsuarioZOVENET, ClaveAccesoZOVENET) "
                             "VALUES (1, 'B12345678', 'clara-ZN')")
                    .ok);
    EXPECT_EQ(Leer(), "clara-ZN");
    const QString cifrado = Guardado();
    EXPECT_TRUE(cifrado.startsWith(kMarcaSecretoCifrado)) << qPrintable(cifrado);
    EXPECT_FALSE(cifrado.contains("clara-ZN"));
    // Read again: the same clear value, and the stored form is not written again.
    EXPECT_EQ(Leer(), "clara-ZN");
    EXPECT_EQ(Guardado(), cifrado);

    // The longest key the platform takes (30 characters, accented ones among them) fits in
    // its stored form.
    const QString larga = QString("ñ").repeated(10) + QString("k").repeated(20);
    ASSERT_TRUE(GuardarSecretoColumna(Empresa(), kTablaEDI, kColumnaZoveNet, larga));
    EXPECT_TRUE(Guardado().startsWith(kMarcaSecretoCifrado));
    EXPECT_EQ(Leer(), larga);
    EXPECT_FALSE(MensajeMostrado("cifra"));
}

TEST_P(SecretosColumnaTest, WithoutAKeyANewValueIsRefusedAndTheColumnKeepsWhatItHad)
{
    ASSERT_TRUE(Empresa()
                    .Execute("INSERT INTO PARAODET (IdRegistro, ClaveAccesoZOVENET) VALUES (1, 'clara-ZN')")
                    .ok);
    const QString carpeta = SinClave();
    EXPECT_FALSE(GuardarSecretoColumna(Empresa(), kTablaEDI, kColumnaZoveNet, "nueva-ZN"));
    EXPECT_EQ(Guardado(), "clara-ZN");
    // The value already there still serves, as it was.
    EXPECT_EQ(Leer(), "clara-ZN");
    EXPECT_EQ(Guardado(), "clara-ZN");
    EXPECT_TRUE(MensajeMostrado(carpeta));
    EXPECT_TRUE(MensajeMostrado("0700"));
    EXPECT_FALSE(MensajeMostrado("nueva-ZN"));
    EXPECT_FALSE(MensajeMostrado("clara-ZN"));
}

INSTANTIATE_FOR_ENGINES(SecretosColumnaTest);
} // namespace
