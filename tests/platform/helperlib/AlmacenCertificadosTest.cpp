/*
 * Checks the certificate store by filling it with freshly generated certificates and looking them
 * up again. Each test first creates a TAlmacenPrueba, whose Generar writes a certificate into a
 * given folder and returns its thumbprint and file path. The static functions of
 * TAlmacenCertificados then search by thumbprint or serial number, import a file, or create the
 * demo certificate. The openssl program serves as an independent reader of the exported PEM file.
 */
#include "CertificadosPrueba.h"

#include <QFileInfo>
#include <QTemporaryFile>

TEST(AlmacenCertificados, FindsByThumbprintInAnyWritingInBothFolders)
{
    TAlmacenPrueba almacen;
    const auto usuario = almacen.Generar("Firma Usuario", almacen.CarpetaUsuario());
    const auto equipo = almacen.Generar("Firma Equipo", almacen.CarpetaEquipo());
    ASSERT_EQ(usuario.huella.size(), 59); // 20 bytes with ":" between them

    // The same thumbprint as generated, in lower case with spaces, and without separators behind
    // an invisible left-to-right mark (0x200E; 0x3a is the colon).
    const QString variantes[] = {usuario.huella, usuario.huella.toLower().replace(':', ' '),
                                 QChar(0x200E) + QString(usuario.huella).remove(QChar(0x3a))};
    for (const QString& h : variantes) {
        const auto cert = TAlmacenCertificados::Buscar(h);
        ASSERT_TRUE(cert.has_value()) << h.toStdString();
        EXPECT_EQ(cert->NombreComun(), "Firma Usuario");
        EXPECT_FALSE(cert->EsDePrueba());
    }
    const auto cert = TAlmacenCertificados::Buscar(equipo.huella);
    ASSERT_TRUE(cert.has_value());
    EXPECT_EQ(cert->NombreComun(), "Firma Equipo");
    // Both folders are listed together, and the lookups themselves have added nothing.
    EXPECT_EQ(TAlmacenCertificados::Huellas().size(), 2);
}

TEST(AlmacenCertificados, MissingOrUnreadableGivesNothingAndNeverShowsThePassword)
{
    TAlmacenPrueba almacen;
    // This file has a password other than the store's, so it cannot be opened and is reported as
    // not found.
    const auto otra = almacen.Generar("Otra Clave", almacen.CarpetaUsuario(), "distinta");
    QString error;
    EXPECT_FALSE(TAlmacenCertificados::Buscar(otra.huella, &error).has_value());
    EXPECT_TRUE(error.contains("No se encuentra")) << error.toStdString();
    EXPECT_FALSE(error.contains(TAlmacenPrueba::Clave()));
    EXPECT_FALSE(TAlmacenCertificados::Buscar("", &error).has_value());
    EXPECT_FALSE(TAlmacenCertificados::Buscar(QString(40, 'A')).has_value());
}

TEST(AlmacenCertificados, DemoThumbprintGivesTheMarkedTestCertificateCreatedOnce)
{
    TAlmacenPrueba almacen;
    // The word itself is the key, in any case; the first lookup creates the file in the user
    // folder.
    const auto demo = TAlmacenCertificados::Buscar("Demo");
    ASSERT_TRUE(demo.has_value());
    EXPECT_TRUE(demo->EsDePrueba());
    EXPECT_EQ(demo->NombreComun(), "TARVELO CERTIFICADO DE PRUEBAS - NO VALIDO");
    EXPECT_TRUE(QFileInfo::exists(almacen.CarpetaUsuario() +
                                  "/TARVELO-CERTIFICADO-DE-PRUEBAS-NO-VALIDO.p12"));
    const auto otra = TAlmacenCertificados::Buscar("DEMO");
    ASSERT_TRUE(otra.has_value());
    // A newly generated certificate would have another thumbprint, so equality shows that the
    // first one was reused.
    EXPECT_EQ(otra->Huella(), demo->Huella());
    // Its real thumbprint finds it too, still marked.
    const auto porHuella = TAlmacenCertificados::Buscar(demo->Huella());
    ASSERT_TRUE(porHuella.has_value());
    EXPECT_TRUE(porHuella->EsDePrueba());
}

TEST(AlmacenCertificados, SerialNumberMatchesInBothByteOrders)
{
    TAlmacenPrueba almacen;
    almacen.Generar("Con Serie", almacen.CarpetaEquipo(), TAlmacenPrueba::Clave(), "0A0B0C0D");
    // The second spelling is the serial with its four bytes reversed, 0D 0C 0B 0A; case and spaces
    // do not count.
    for (const char* serie : {"0A0B0C0D", "0d0c0b0a", "0A 0B 0C 0D"}) {
        const auto cert = TAlmacenCertificados::BuscarPorNumeroSerie(serie);
        ASSERT_TRUE(cert.has_value()) << serie;
        EXPECT_EQ(cert->NombreComun(), "Con Serie");
    }
    // Differs only in the last byte, so a partial match is not enough.
    EXPECT_FALSE(TAlmacenCertificados::BuscarPorNumeroSerie("0A0B0C0E").has_value());
}

TEST(AlmacenCertificados, PemFileForClientsIsPrivateAndReadableByOpenssl)
{
    TAlmacenPrueba almacen;
    const auto g = almacen.Generar("Cliente TLS", almacen.CarpetaUsuario());
    const auto cert = TAlmacenCertificados::Buscar(g.huella);
    ASSERT_TRUE(cert.has_value());
    auto archivo = cert->EscribirPEMTemporal();
    ASSERT_TRUE(archivo);
    const auto permisos = QFileInfo(archivo->fileName()).permissions();
    EXPECT_FALSE(permisos & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // openssl prints a label, "=" and the thumbprint with colons; the part after "=" has the same
    // form as g.huella.
    const auto x509 = EjecutarHerramienta(
        "openssl", {"x509", "-in", archivo->fileName(), "-noout", "-fingerprint", "-sha1"});
    EXPECT_EQ(QString::fromLatin1(x509.Salida).trimmed().section('=', 1), g.huella);
    // Succeeds only if the file holds the private key as well as the certificate.
    EXPECT_EQ(EjecutarHerramienta("openssl", {"pkey", "-in", archivo->fileName(), "-noout"}).Codigo,
              0);
    // The path is copied first because the file object is gone after reset, which must also delete
    // the file.
    const QString ruta = archivo->fileName();
    archivo.reset();
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

TEST(AlmacenCertificados, ImportStoresUnderTheStorePassword)
{
    TAlmacenPrueba almacen;
    // A folder outside the store, so a later lookup can find only the imported copy.
    TTempFolder fuera;
    const auto g = almacen.Generar("Importado", fuera.Path(), "clave-del-archivo");
    QFile f(g.rutaP12);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray p12 = f.readAll();
    QString error;
    // A wrong password gives an empty thumbprint, and the error text must not repeat it.
    EXPECT_TRUE(TAlmacenCertificados::Importar(p12, "mala", &error).isEmpty());
    EXPECT_FALSE(error.contains("mala"));
    const QString huella = TAlmacenCertificados::Importar(p12, "clave-del-archivo", &error);
    EXPECT_EQ(huella, TAlmacenCertificados::NormalizarHuella(g.huella));
    // Buscar opens files with the store's password, so finding it shows the import saved it under
    // that one and not the file's own.
    EXPECT_TRUE(TAlmacenCertificados::Buscar(huella).has_value());
    // The private key's file is the owner's alone, and nothing half-written is left beside it.
    const QDir carpeta(TAlmacenCertificados::CarpetaUsuario());
    const QFileInfo guardado(carpeta.filePath(huella + ".p12"));
    // 0x0077 covers the read, write and execute bits of group and others; none may be set.
    EXPECT_EQ(guardado.permissions() & 0x0077, QFileDevice::Permissions());
    // Matches names that continue after .p12, hidden ones included, as a temporary copy would.
    EXPECT_TRUE(carpeta.entryList({"*.p12.*"}, QDir::Files | QDir::Hidden).isEmpty());
}
