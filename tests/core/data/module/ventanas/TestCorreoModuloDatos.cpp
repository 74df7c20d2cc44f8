// E-mail settings (personal or the company's), the subject and body of document e-mails, the
// certificate thumbprints (configuration file first) and the index of a certificate in an
// HTTP client's offered list.
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/data/module/SecretosMemo.h"
#include "platform/base/SaltoLinea.h"

#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/IniFile.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/net/HTTPClient.h"
#include "support/TempFolder.h"

#include <QFile>

namespace
{


class TestCorreoModuloDatos : public ModuloDatosATest
{
protected:
    // A company whose general parameters are `campos` (name, value).
    void Empresa(const QList<QPair<QString, QString>>& campos)
    {
        // This overload hides the Empresa() of the base class, which is why the base one is called
        // below by its qualified name.
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = 1;
        Tabla("PARAGENE");
        // The three lists grow in step. IdRegistro is a literal 1 and has no bound value, so two
        // fields A and B give "(IdRegistro, A, B) VALUES (1, ?, ?)" with two values. An empty
        // `campos` still inserts the row.
        QStringList nombres{"IdRegistro"};
        QStringList marcas{"1"};
        QVariantList valores;
        for (const auto& [campo, valor] : campos) {
            nombres << campo;
            marcas << "?";
            valores << valor;
        }
        const TSqlResult r = ModuloDatosATest::Empresa().Execute(
            "INSERT INTO PARAGENE (" + nombres.join(", ") + ") VALUES (" + marcas.join(", ") + ")",
            valores);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        // Repeated after the insert, so that the module takes up the new parameters.
        modulo->ModuloDatosCreate();
        modulo->ProveedorNombreEmpresaActiva = [] { return QStringLiteral("Talleres Añorga"); };
    }
};

TEST_P(TestCorreoModuloDatos, SettingsComeFromThePersonalSetOrElseFromTheCompany)
{
    Usuarios({{"ANA", "Normal", "", "CuentaFromSMTP=ana@t.test"}, {"LUIS"}});
    Empresa({{"CfgCorreoElectronico",
              "ServidorSMTP=smtp.t.test\r\nClienteSMTP=Indy\r\nPuertoSSL=587\r\n"
              "ServidorSMTP(Masivo)=masivo.t.test\r\nSolicitarConfirmacionLectura=SI"}});
    // A user with one personal key gets every other key empty, not the company's values.
    EXPECT_EQ(modulo->GetCfgCorreoElectronico("ANA"),
              "ClienteSMTP=\r\nServidorSMTP=\r\nCodigoUsuarioSMTP=\r\nClaveAccesoSMTP=\r\n"
              "PuertoSSL=\r\nNivelSeguridad=\r\nCuentaSMTPCopiasDocumentos=\r\n"
              "SolicitarConfirmacionEntrega=NO\r\nSolicitarConfirmacionLectura=NO\r\n"
              "CuentaFromSMTP=ana@t.test");
    // LUIS has no mail keys, so the company's set is used. A key the company has not set comes out
    // empty here, the confirmations included.
    EXPECT_EQ(modulo->GetCfgCorreoElectronico("LUIS"),
              "ClienteSMTP=Indy\r\nServidorSMTP=smtp.t.test\r\nCodigoUsuarioSMTP=\r\n"
              "ClaveAccesoSMTP=\r\nPuertoSSL=587\r\nNivelSeguridad=\r\n"
              "CuentaSMTPCopiasDocumentos=\r\nSolicitarConfirmacionEntrega=\r\n"
              "SolicitarConfirmacionLectura=SI\r\nCuentaFromSMTP=");
    // ANA's personal key is not a mass-mailing key: the company's mass set applies.
    EXPECT_EQ(modulo->GetCfgCorreoElectronico("ANA", "Masivo"),
              "ClienteSMTP(Masivo)=\r\nServidorSMTP(Masivo)=masivo.t.test\r\n"
              "CodigoUsuarioSMTP(Masivo)=\r\nClaveAccesoSMTP(Masivo)=\r\nPuertoSSL(Masivo)=\r\n"
              "NivelSeguridad(Masivo)=\r\nCuentaSMTPCopiasDocumentos(Masivo)=\r\n"
              "CuentaFromSMTP(Masivo)=");
}

// A personal mail password rests encrypted; one kept in clear by an earlier version still
// reads. The mail services get the clear text, in memory only.
TEST_P(TestCorreoModuloDatos, PersonalMailPasswordRestsEncryptedAndReachesTheMailInClear)
{
    Usuarios({{"ANA", "Normal", "", "ServidorSMTP=smtp.ana\r\nClaveAccesoSMTP=clara-1"},
              {"LUIS", "Normal", "", "ServidorSMTP=smtp.luis"}});
    Empresa({});
    // Stored without the mark of an encrypted value, so it is returned just as it is.
    EXPECT_EQ(ValorClave("ClaveAccesoSMTP", modulo->GetCfgCorreoElectronico("ANA")), "clara-1");
    modulo->GrabarConfiguracionUsuario("LUIS", "ClaveAccesoSMTP", "nueva-2");
    // Reads the user's row directly, because the module's own getter would return the password
    // already decrypted.
    const QString fila =
        ValorGeneral("SELECT Configuracion FROM USUARIO WHERE Codigo = ?", {"LUIS"}).toString();
    EXPECT_FALSE(fila.contains("nueva-2"));
    // The mark in front of the value is what tells an encrypted password from a clear one when it
    // is read back.
    EXPECT_TRUE(fila.contains("ClaveAccesoSMTP=" + kMarcaSecretoMemo)) << qPrintable(fila);
    EXPECT_EQ(ValorClave("ClaveAccesoSMTP", modulo->GetCfgCorreoElectronico("LUIS")), "nueva-2");
}

// Without a key to encrypt with (its folder cannot be made), a personal mail password is
// refused: the row keeps what it had, and the user is told which folder and modes to mend.
TEST_P(TestCorreoModuloDatos, WithoutAKeyAPersonalMailPasswordIsRefusedNotKeptInClear)
{
    Usuarios({{"LUIS", "Normal", "", "ServidorSMTP=smtp.luis"}});
    Empresa({});
    // The whole configuration text is kept, so the comparison also notices a change to any other
    // key.
    const QString antes =
        ValorGeneral("SELECT Configuracion FROM USUARIO WHERE Codigo = ?", {"LUIS"}).toString();
    TTempFolder temporal;
    // An ordinary file stands where a folder would be needed, so "archivo/datos" cannot be created
    // whatever rights the test runs with. Taking permissions away would not stop an administrator.
    QFile estorbo(temporal.File("archivo"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    // The folder in use, obtained by dropping the file name from the key's path. The setting is
    // static, so it is restored straight after the call and before any check.
    const QString propia = AlmacenSecretos::RutaArchivoClave().section('/', 0, -2);
    const QString sinClave = temporal.File("archivo/datos");
    AlmacenSecretos::EstablecerCarpeta(sinClave);
    modulo->GrabarConfiguracionUsuario("LUIS", "ClaveAccesoSMTP", "nueva-2");
    AlmacenSecretos::EstablecerCarpeta(propia);
    EXPECT_EQ(ValorGeneral("SELECT Configuracion FROM USUARIO WHERE Codigo = ?", {"LUIS"}).toString(),
              antes);
    EXPECT_TRUE(MensajeMostrado(sinClave));
    EXPECT_TRUE(MensajeMostrado("0700"));
    // The message must not repeat the password that was refused.
    EXPECT_FALSE(MensajeMostrado("nueva-2"));
}

TEST_P(TestCorreoModuloDatos, SubjectAndBodyOfDocumentEMails)
{
    Empresa({{"RazonSocial", "Talleres Añorga, S.L."},
             {"Direccion", "Polígono Ibaeta 3"},
             {"CodigoPostal", "20018"},
             {"Poblacion", "Donostia"},
             {"Provincia", "Gipuzkoa"},
             {"Telefono", "943000000"},
             {"FAX", "943000001"}});
    const QString factura = "TipoDocumento=Factura\r\nNumeroDocumento=123\r\n"
                            "FechaDocumento=01/02/2025";
    struct Caso {
        const char* tipo;
        // The possessive follows the gender of the document word: "Nuestra" for Factura and
        // Oferta, "Nuestro" for Albarán and Pedido.
        const char* asunto;
    } casos[] = {{"Factura", "Nuestra Factura N.123 de Fecha 01/02/2025 (Talleres Añorga)"},
                 {"Albarán", "Nuestro Albarán N.123 de Fecha 01/02/2025 (Talleres Añorga)"},
                 {"Pedido", "Nuestro Pedido N.123 de Fecha 01/02/2025 (Talleres Añorga)"},
                 {"Oferta", "Nuestra Oferta N.123 de Fecha 01/02/2025 (Talleres Añorga)"}};
    for (const Caso& caso : casos)
        EXPECT_EQ(modulo->GetAsuntoEMailEnvioDocs(
                      QString(factura).replace("Factura", QString::fromUtf8(caso.tipo))),
                  QString::fromUtf8(caso.asunto));

    const QString firma = "Atentamente,\r\n\r\nTalleres Añorga, S.L.\r\nPolígono Ibaeta 3\r\n"
                          "20018 - Donostia\r\nGipuzkoa\r\n\r\nTfno: 943000000  FAX: 943000001";
    EXPECT_EQ(modulo->GetFirmaTextoEMailPorDefecto(), firma);
    // An empty template gives the fixed text with the signature block filled in.
    EXPECT_EQ(modulo->GetTextoEMailEnvioDocs(factura),
              "Adjunto le remitimos Nuestro Documento de Factura N.123 de Fecha 01/02/2025"
              "\r\n\r\n" +
                  firma);
}

TEST_P(TestCorreoModuloDatos, BodyTemplateMarkersAreFilledOrRemoved)
{
    // The number appears twice to show that every occurrence of a marker is filled.
    Empresa({{"TextoEMailEnvioDocs",
              "Estimado $Contacto$: $TipoDocumento$ $NumeroDocumento$ ($NumeroDocumento$)\r\n"
              "$InformacionVerificacionFirma$\r\n\r\n$PublicidadXOQ$$FirmaEmpresa$"}});
    const QString texto = modulo->GetTextoEMailEnvioDocs(
        "TipoDocumento=Pedido\r\nNumeroDocumento=7\r\nFechaDocumento=x\r\nContacto=Ana");
    // The two markers with nothing to fill them vanish, and so do two of the three line breaks
    // before the signature. A single break is left, with no empty lines in the middle of the mail.
    EXPECT_EQ(texto, "Estimado Ana: Pedido 7 (7)\r\n" + modulo->GetFirmaTextoEMailPorDefecto());
    // No company name anywhere: empty brackets, and the signature's first line is empty.
    modulo->ProveedorNombreEmpresaActiva = {};
    EXPECT_EQ(modulo->GetFirmaAsuntoEMailPorDefecto(), "()");
}

TEST_P(TestCorreoModuloDatos, ThumbprintsFromTheUserSectionThenTheGeneralParameters)
{
    Empresa({{"TipoUbicacionCertificado", "Equipo"},
             {"HuellaDigitalCertificado", "AA11"},
             {"HuellaDigitalCertifSII", "BB22"},
             {"HuellaDigitalCertifTrans", "CC33"}});
    TTempFolder carpeta;
    ConfiguracionInicio().ArchivoConfiguracion = carpeta.File("XOQWIN.INI");
    // A demo mode would override the signing certificate, so it is cleared before the plain values
    // are read.
    ConfiguracionInicio().ModoDemo.clear();
    // The configuration file has not been written yet, so these four values can only come from the
    // company's parameters.
    EXPECT_EQ(modulo->GetTipoUbicacionCertificadoFirmaElectronica(), "Equipo");
    EXPECT_EQ(modulo->GetHuellaDigitalCertificadoFirmaElectronica(), "AA11");
    EXPECT_EQ(modulo->GetHuellaDigitalCertificadoOrganismoTributario(), "BB22");
    EXPECT_EQ(modulo->GetHuellaDigitalCertificadoTransporte(), "CC33");

    // Written after the getters have already answered once. The new values must show at once, so
    // the getters may not keep the earlier ones.
    TIniFile ini(ConfiguracionInicio().ArchivoConfiguracion);
    const QString seccion = "Configuración " + NombreUsuarioWindows();
    ini.WriteString(seccion, "TipoUbicacionCertificado", "Usuario");
    ini.WriteString(seccion, "CertificadoFirmaElectronica", "DD44");
    ini.WriteString(seccion, "CertificadoOrganismoTributario", "EE55");
    ini.WriteString(seccion, "CertificadoTransporte", "FF66");
    // Belongs to another user's section. If the section name were ignored, 9999 could turn up as
    // the transport certificate.
    ini.WriteString("Configuración otro-usuario", "CertificadoTransporte", "9999");
    EXPECT_EQ(modulo->GetTipoUbicacionCertificadoFirmaElectronica(), "Usuario");
    EXPECT_EQ(modulo->GetHuellaDigitalCertificadoFirmaElectronica(), "DD44");
    EXPECT_EQ(modulo->GetHuellaDigitalCertificadoOrganismoTributario(), "EE55");
    EXPECT_EQ(modulo->GetHuellaDigitalCertificadoTransporte(), "FF66");

    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    EXPECT_EQ(modulo->GetHuellaDigitalCertificadoFirmaElectronica(), "Demo");
    // Demo mode replaces the signing certificate only. The transport one still comes from the
    // user's section.
    EXPECT_EQ(modulo->GetHuellaDigitalCertificadoTransporte(), "FF66");
}

TEST_P(TestCorreoModuloDatos, CertificateIndexInAnOfferedList)
{
    TTempFolder almacen;
    // Both stores are moved to a temporary folder, so the test neither reads nor changes
    // certificates installed on the machine.
    TAlmacenCertificados::EstablecerCarpetaUsuario(almacen.File("usuario"));
    TAlmacenCertificados::EstablecerCarpetaEquipo(almacen.File("equipo"));
    QString error;
    const auto certificado = TAlmacenCertificados::CertificadoPruebas(&error);
    ASSERT_TRUE(certificado.has_value()) << qPrintable(error);
    const QString huella = certificado->Huella();
    const QString serie = certificado->NumeroSerie();
    ASSERT_GE(serie.size(), 4);
    // The serial number with its bytes reversed, two hexadecimal digits at a time from the end:
    // "0A1B2C" becomes "2C1B0A". It needs an even number of digits, and at least two bytes for the
    // order to matter.
    QString invertida;
    for (qsizetype i = serie.size() - 2; i >= 0; i -= 2)
        invertida += serie.mid(i, 2);

    // The offered certificates carry nothing but a serial number. The thumbprint is therefore
    // looked up in the store, and the serial found there is what is matched against the list.
    auto lista = [](const QStringList& series) {
        TCertificateList l;
        for (const QString& s : series) {
            TCertificate c;
            c.SerialNum = s;
            l << c;
        }
        return l;
    };
    // Indexes count from zero and -1 means not found. The lower-case thumbprint must find the same
    // certificate as the original one.
    struct Caso {
        QStringList series;
        QString huella;
        int indice;
    } casos[] = {
        {{"01", invertida}, huella, 1}, // the store's own byte order
        {{"01", "02", serie}, huella, 2}, // listed in reversed byte order: still found
        {{"01", serie}, huella.toLower(), 1},
        {{"01", "02"}, huella, -1},
        {{serie}, "00112233445566778899AABBCCDDEEFF00112233", -1}, // not in the store
        {{serie}, "", -1},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(modulo->GetIndiceCertificadoDigital(lista(caso.series), caso.huella),
                  caso.indice)
            << qPrintable(caso.series.join(",") + " / " + caso.huella);

    // A store that cannot be used raises.
    TAlmacenCertificados::EstablecerCarpetaUsuario("/dev/null/certificados");
    // Nothing can be created below /dev/null, as it is not a folder. The failure inside the try
    // reports a call that returns normally, and an exception of any other type is left to fail the
    // test.
    try {
        modulo->GetIndiceCertificadoDigital(lista({serie}), "Demo");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            "Error al obtener el certificado digital. "))
            << e.what();
    }
    // The store folders are static settings. They are cleared here so that later tests do not go
    // on using a path that is gone or unusable.
    TAlmacenCertificados::EstablecerCarpetaUsuario({});
    TAlmacenCertificados::EstablecerCarpetaEquipo({});
}

INSTANTIATE_FOR_ENGINES(TestCorreoModuloDatos);

} // namespace
