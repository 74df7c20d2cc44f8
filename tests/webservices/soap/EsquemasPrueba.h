#pragma once
// Outside checks of the messages we send: xmllint against the WS-Security schemas (through
// the catalogue of their local copies, no network) and DHL Express's published service
// description, read by referencia_dhl.py (xmllint on its message schemas, python3-zeep).
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"
#include "platform/net/soap/SoapXml.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

inline const QString kCarpetaSoapPrueba = QStringLiteral(TARVELO_SOURCE_DIR "/tests/webservices/soap/");
inline const QString kWsdlDhl = QStringLiteral(TARVELO_SOURCE_DIR "/tests/support/samples/dhl-express/expressRateBook.wsdl");

inline void GuardarPrueba(const QString& ruta, const QByteArray& texto)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// Runs a program with the catalogue of the copied schemas, its output merged.
inline TResultadoHerramienta EjecutarConCatalogo(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("XML_CATALOG_FILES"), kCarpetaSoapPrueba + QStringLiteral("catalogo-wss.xml"));
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    TResultadoHerramienta r;
    if (!p.waitForStarted(10000))
        return r;
    p.waitForFinished(120000);
    r.Codigo = p.exitCode();
    r.Salida = p.readAll();
    return r;
}

// xmllint --nonet --schema on the text; the schema is a file beside the SOAP tests.
inline TResultadoHerramienta ValidarConEsquema(const QByteArray& xml, const QString& esquema)
{
    TTempFolder carpeta;
    const QString ruta = carpeta.File(QStringLiteral("sobre.xml"));
    GuardarPrueba(ruta, xml);
    TResultadoHerramienta r = EjecutarConCatalogo(
        QStringLiteral("xmllint"),
        {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), kCarpetaSoapPrueba + esquema, ruta});
    // A schema that could not be read is only a warning to xmllint: the check would not bite.
    if (r.Salida.contains("warning"))
        r.Codigo = -2;
    return r;
}

// The body's element of an envelope alone, as its own document.
inline QByteArray CuerpoDelSobre(const QByteArray& sobre)
{
    const auto doc = soap::TDocumentoXml::Leer(sobre, 0);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doc.Raiz().Hijo("Body").Elementos().at(0).Xml();
}

inline TResultadoHerramienta ReferenciaDhl(const QStringList& argumentos)
{
    return EjecutarConCatalogo(kPython, QStringList{kCarpetaSoapPrueba + QStringLiteral("referencia_dhl.py")} + argumentos);
}

inline bool ZeepDisponible()
{
    return EjecutarHerramienta(kPython, {QStringLiteral("-c"), QStringLiteral("import zeep")}).Codigo == 0;
}
