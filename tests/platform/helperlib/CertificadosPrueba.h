#pragma once
// Certificates for the tests, made with the openssl command (independent of the code under test)
// into a temporary certificate store.

#include "platform/helperlib/AlmacenCertificados.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

struct TCertificadoGenerado {
    QString huella; // SHA-1 as openssl prints it ("AB:CD:...")
    QString rutaP12;
    QString rutaPEM; // certificate only
};

// A store in temporary folders, with a password, for one test suite.
class TAlmacenPrueba
{
public:
    TAlmacenPrueba()
    {
        TAlmacenCertificados::EstablecerCarpetaUsuario(m_usuario.Path());
        TAlmacenCertificados::EstablecerCarpetaEquipo(m_equipo.Path());
        TAlmacenCertificados::EstablecerClave(Clave());
    }
    ~TAlmacenPrueba()
    {
        TAlmacenCertificados::EstablecerCarpetaUsuario({});
        TAlmacenCertificados::EstablecerCarpetaEquipo({});
        TAlmacenCertificados::EstablecerClave({});
    }
    static QString Clave() { return QStringLiteral("Cl4ve-Secreta-Almacen"); }
    QString CarpetaUsuario() const { return m_usuario.Path(); }
    QString CarpetaEquipo() const { return m_equipo.Path(); }

    // A self-signed certificate with that common name, stored as PKCS#12 in `carpeta` under
    // `clave` (the store's own password unless given).
    TCertificadoGenerado Generar(const QString& cn, const QString& carpeta,
                                 const QString& clave = Clave(), const QString& serie = {})
    {
        TCertificadoGenerado g;
        const QString base = m_trabajo.File(cn.simplified().replace(' ', '_'));
        QStringList req = {"req",      "-utf8",
                           "-x509",    "-newkey",
                           "rsa:2048", "-nodes",
                           "-keyout",  base + ".key",
                           "-out",     base + ".pem",
                           "-days",    "30",
                           "-subj",    "/C=ES/O=Pruebas/CN=" + cn};
        if (!serie.isEmpty())
            req << "-set_serial"
                << "0x" + serie;
        EXPECT_EQ(EjecutarHerramienta("openssl", req).Codigo, 0);
        g.rutaPEM = base + ".pem";
        g.rutaP12 = carpeta + "/" + cn.simplified().replace(' ', '_') + ".p12";
        EXPECT_EQ(EjecutarHerramienta("openssl", {"pkcs12", "-export", "-in", base + ".pem",
                                                  "-inkey", base + ".key", "-out", g.rutaP12,
                                                  "-passout", "pass:" + clave})
                      .Codigo,
                  0);
        const auto r = EjecutarHerramienta(
            "openssl", {"x509", "-in", base + ".pem", "-noout", "-fingerprint", "-sha1"});
        g.huella = QString::fromLatin1(r.Salida).trimmed().section('=', 1);
        return g;
    }

private:
    TTempFolder m_usuario;
    TTempFolder m_equipo;
    TTempFolder m_trabajo;
};
