#pragma once
// The sending fixtures over the loopback authorities (TicketBAI of Araba and Gipuzkoa, LROE of
// Bizkaia) on both engines: the module pointed at the server's services, its pauses recorded.
#include "ServidorTributario.h"
#include "TicketBAIFixture.h"

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

class EnvioTicketBAI : public TicketBAITest
{
protected:
    void SetUp() override
    {
        TicketBAITest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"QMANAGER", "PARAFACT"})
            Tabla(QString::fromLatin1(t));
        ASSERT_TRUE(servidor.Preparar());
        tbai->CAServidor = servidor.CA();
        tbai->HuellaCertificadoOrganismo = [this] { return huellaOrganismo; };
        tbai->TiempoEsperaConexionMs = kPlazoRespuestaMs;
        tbai->TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
        tbai->Reintentos.Esperar = [this](int ms) {
            pausas << ms;
            if (alEsperar)
                alEsperar();
        };
        memo += "URLAlta=" + servidor.Url("alta") + "\r\nURLAnulacion=" + servidor.Url("anula") +
                "\r\nURLAltaPruebas=" + servidor.Url("altapruebas") + "\r\n";
        DireccionKontsulta(servidor.Url("kontsulta"));
    }

    // Invoice 7001 signed and waiting.
    void Firmada(int n = 7001, int anterior = 0)
    {
        Factura(n, anterior);
        Linea(n, 1, "Tornillos", 2, 50, 100);
        ASSERT_EQ(tbai->FirmarTicketBAI(n), "");
    }
    // Sends with `guion` as the server's next action. A request the server holds unanswered
    // ("esperar", "registrar_esperar") is sent with the short deadline, and the sending is
    // over once the server has finished with it.
    QString EnviarCon(const QString& guion, int n, const QString& accion)
    {
        servidor.Guion({guion});
        if (!guion.endsWith("esperar"))
            return tbai->EnviarTicketBAI(n, accion);
        const int peticion = servidor.Peticiones() + 1;
        tbai->TiempoEsperaRespuestaMs = kPlazoEstancadaMs;
        const QString r = tbai->EnviarTicketBAI(n, accion);
        tbai->TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
        EXPECT_TRUE(servidor.Atendida(peticion)) << "the server never recorded the held request";
        // The client gave up on its own deadline, after the request had left.
        EXPECT_TRUE(r.contains("timed out after")) << qPrintable(r);
        EXPECT_EQ(servidor.Peticiones(), peticion);
        return r;
    }
    int Logs() { return Leer("SELECT COUNT(*) FROM LOGSII").toInt(); }
    int Enlaces(int n)
    {
        return Leer("SELECT COUNT(*) FROM RELACION WHERE NombreTablaA = 'FACTURA' AND ClaveTablaA = ? "
                    "AND NombreTablaB = 'LOGSII'",
                    {QString::number(n)})
            .toInt();
    }
    // No invoice is marked sent or cancelled without a logged answer linked to it.
    void SinEstadoSinRespuesta(int n)
    {
        const QString s = Situacion(n);
        if (s.endsWith("-Correcto") || s.endsWith("-Parcial")) {
            EXPECT_GE(Enlaces(n), 1) << qPrintable(s);
        }
    }

    // A self-issued client certificate put in the store (valid for a day, or expired since
    // yesterday); its thumbprint.
    static QString CertificadoCliente(const QString& nombre, bool caducado)
    {
        EVP_PKEY* clave = EVP_RSA_gen(2048);
        X509* x = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(x), 7);
        X509_gmtime_adj(X509_getm_notBefore(x), caducado ? -2 * 86400 : -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), caducado ? -86400 : 86400);
        X509_set_pubkey(x, clave);
        const QByteArray cn = nombre.toUtf8();
        X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
        X509_set_issuer_name(x, X509_get_subject_name(x));
        X509_sign(x, clave, EVP_sha256());
        PKCS12* p12 = PKCS12_create("clave", "c", clave, x, nullptr, 0, 0, 0, 0, 0);
        unsigned char* der = nullptr;
        const int largo = p12 ? i2d_PKCS12(p12, &der) : 0;
        const QByteArray datos(reinterpret_cast<const char*>(der), largo > 0 ? largo : 0);
        OPENSSL_free(der);
        PKCS12_free(p12);
        X509_free(x);
        EVP_PKEY_free(clave);
        QString error;
        const QString huella = TAlmacenCertificados::Importar(datos, "clave", &error);
        EXPECT_FALSE(huella.isEmpty()) << qPrintable(error);
        return huella;
    }

    TServidorTributario servidor;
    QString huellaOrganismo = "Demo";
    QList<int> pausas;
    std::function<void()> alEsperar;
};

class EnvioLROE : public EnvioTicketBAI
{
protected:
    void SetUp() override
    {
        EnvioTicketBAI::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        parametros["OrganismoTributario"] = "Bizkaia-240";
        parametros["CIF"] = "B00000034";
        parametros["RazonSocial"] = "Empresa & Cía";
    }
    QString Log(const char* columna)
    {
        return Leer(QString("SELECT %1 FROM LOGSII ORDER BY Id DESC").arg(columna)).toString();
    }
};
