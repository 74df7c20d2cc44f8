/*
 * Signs records and checks the results with tools other than the code under test. The constructor
 * points the static certificate store at temporary folders, so signing and verifying use the same
 * test certificate while the object lives. Checks return an empty string on success and a reason
 * otherwise.
 */
#pragma once
// Independent checks of the records: the official schemas through libxml2 and xmllint, the
// signatures through the xmlsec1 command, with the helper library's test certificate kept in a
// temporary store.
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/FirmaXAdES.h"
#include "support/HerramientasExternas.h"
#include "support/SchemaCheck.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

inline const QString kPoliticaTBAI = QStringLiteral(
    "https://www.batuz.eus/fitxategiak/batuz/ticketbai/"
    "sinadura_elektronikoaren_zehaztapenak_especificaciones_de_la_firma_electronica_v1_0.pdf");
inline const QString kHashPoliticaTBAI =
    QStringLiteral("Quzn98x3PMbSHwbUzaj5f5KOpiH0u8bvmwbbbNkO9Es=");

class TAlmacenDemo
{
public:
    TAlmacenDemo()
    {
        TAlmacenCertificados::EstablecerCarpetaUsuario(m_usuario.Path());
        TAlmacenCertificados::EstablecerCarpetaEquipo(m_equipo.Path());
    }
    // The store's folders are static state, so they are reset here. The temporary folders are
    // members, destroyed only after this body, so the store never points at a removed one.
    ~TAlmacenDemo()
    {
        TAlmacenCertificados::EstablecerCarpetaUsuario({});
        TAlmacenCertificados::EstablecerCarpetaEquipo({});
    }
    QByteArray Firmar(const QByteArray& xml)
    {
        const auto cert = TAlmacenCertificados::CertificadoPruebas();
        EXPECT_TRUE(cert.has_value());
        TFirmaXAdES::TParametros p;
        p.momentoFirma = QDateTime::currentDateTimeUtc();
        p.urlPolitica = kPoliticaTBAI;
        p.hashPolitica = kHashPoliticaTBAI;
        QString error;
        // Without a certificate the result stays empty, so both expectations fail but the calling
        // test runs on.
        const QByteArray r = cert ? TFirmaXAdES::Firmar(xml, *cert, p, &error) : QByteArray();
        EXPECT_FALSE(r.isEmpty()) << qPrintable(error);
        return r;
    }
    // Empty when xmlsec1 verifies the signature with the test certificate.
    QString Verificar(const QByteArray& firmado)
    {
        const QString pem = m_trabajo.File("demo.pem");
        const QString xml = m_trabajo.File("firmado.xml");
        Escribir(pem, TAlmacenCertificados::CertificadoPruebas()->CertificadoPEM());
        Escribir(xml, firmado);
        // The schema has not been loaded, so xmlsec1 must be told that Id on SignedProperties is
        // an identifier; otherwise the signature's reference to that element would not resolve.
        const TResultadoHerramienta r = EjecutarHerramienta(
            "xmlsec1", {"--verify", "--trusted-pem", pem, "--id-attr:Id",
                        "http://uri.etsi.org/01903/v1.3.2#:SignedProperties", xml});
        return r.Codigo == 0 ? QString() : QStringLiteral("xmlsec1 rechaza la firma (%1)").arg(r.Codigo);
    }
    // Empty when both validators accept it.
    static QString Validar(const QByteArray& xml, const char* xsd)
    {
        const QString ruta = schemacheck::TicketBaiXsd(xsd);
        QString r = schemacheck::ValidateWithLibxml(xml, ruta);
        // xmllint runs only once libxml2 has accepted the document, so a returned message comes
        // from the first validator that refused it.
        if (r.isEmpty())
            r = schemacheck::ValidateWithXmllint(xml, ruta);
        return r;
    }

private:
    static void Escribir(const QString& ruta, const QByteArray& datos)
    {
        // Leaving the function closes the file and flushes it, so xmlsec1 reads complete data.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    TTempFolder m_usuario, m_equipo, m_trabajo;
};
