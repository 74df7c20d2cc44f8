// The Zove Net preferences window on both engines: the default texts of the company, the four
// checks with and without a public key and thumbprint, a folder that is not an existing
// absolute directory refused, and a send whose "Preferences.xml" xmllint accepts and Python's
// minidom reads back with every value ("]]>", "&" and accents included), the language blocks
// only when complete, and a new window opening with what was sent (an empty value: its default).
#include "sales/reports/ListadosVentasFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "sales/reports/PreferenciasZoveNet.h"
#include "sales/reports/windows/RegistroListadosVentas.h"
#include "sales/reports/windows/TfFACTPREF.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// The fixture puts the company name, the manifest and the sending behind stubs, so a send ends in
// a local temporary folder. Those hooks hang on objects reached through a static accessor and the
// module, not on the fixture, so they have to be set before a window is used and cleared
// afterwards.
class PreferenciasZoveNetVentana : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked again here before the database and the module are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PARAODET");
        // The window takes its documents folder from this row. The UPDATE statements further down
        // have no WHERE clause and count on it.
        Ejecutar("INSERT INTO PARAODET (IdRegistro, CarpetaDocumentosZOVENET) VALUES (1, ?)", {carpeta.Path()});
        ParametroGeneral("DirecCorreoElectronico", "facturas@empresa.test");
        // The accent and the ampersand show up in the default subjects, which are compared whole.
        modulo->ProveedorNombreEmpresaActiva = [] { return QStringLiteral("Pruebas Á&B"); };
        // Only the protocol is recorded. The lambda captures this fixture, so it must not outlive
        // the test.
        TMDFacturacion::ZoveNet().GetManifestZoveNet = [this](const QString& protocolo, const QString&, const QString&,
                                                              const QString&, const QString&, const QDateTime&,
                                                              const QString&) {
            envios << protocolo;
            return QString("<zneManifest/>");
        };
        TMDFacturacion::ZoveNet().EnviarArchivoZoveNet = [](const QString&, const QString&, QString&) {
            return QString("1");
        };
    }
    // This runs even when SetUp was skipped or failed, hence the null check on the module. The
    // hooks go first because one of them points to this fixture.
    void TearDown() override
    {
        TMDFacturacion::ZoveNet() = {};
        if (modulo)
            modulo->ProveedorNombreEmpresaActiva = nullptr;
        ListadosVentasTest::TearDown();
    }
    // Returns the texts shown since the last sink.Clear(), so a test clears the sink just before
    // the action it measures.
    QStringList Avisos()
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        return a;
    }
    // The variables of the sent file as Python's minidom reads them.
    QJsonObject Variables()
    {
        // The child nodes of a variable are joined because "]]>" cannot stand inside one CDATA
        // section: a value holding it has to be split and arrives in several pieces. json.dumps
        // escapes accents, so the output does not depend on the console encoding.
        const QString script = "import json,sys,xml.dom.minidom as m\n"
                               "d=m.parse(sys.argv[1])\n"
                               "print(json.dumps({v.getAttribute('key'):''.join(c.data for c in v.childNodes) "
                               "for v in d.getElementsByTagName('variable')}))\n";
        // If Python fails, the parsed object is empty and the value checks that follow fail too.
        const auto r = EjecutarHerramienta(kPython, {"-c", script, carpeta.File("Preferences.xml")});
        EXPECT_EQ(r.Codigo, 0) << r.Salida.constData();
        return QJsonDocument::fromJson(r.Salida).object();
    }
    TTempFolder carpeta;
    // Protocols for which a manifest was requested, in order; an empty list means no send got that
    // far.
    QStringList envios;
};

TEST_P(PreferenciasZoveNetVentana, OpensFromItsNameWithTheDefaults)
{
    RegistrarListadosVentas();
    sink.Clear();
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfFACTPREF"));
    ASSERT_NE(f, nullptr);
    f->show();
    // Lets the events queued by show() run before the notices are examined.
    QApplication::processEvents();
    EXPECT_EQ(f->objectName(), "fFACTPREF");
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    auto* w = static_cast<TfFACTPREF*>(f.get());
    EXPECT_EQ(w->EditCorreoRemitente[0]->Text(), "facturas@empresa.test");
    EXPECT_EQ(w->EditCorreoRemitente[3]->Text(), "facturas@empresa.test");
    EXPECT_EQ(w->EditTitulo[0]->Text(), "Factura electrónica Nº {NumeroDocumento} de Pruebas Á&B // Electronic "
                                        "invoice N. {NumeroDocumento} of the company Pruebas Á&B");
    EXPECT_EQ(w->EditTitulo[3]->Text(), "Facture electronique N. {NumeroDocumento} de la société Pruebas Á&B");
    // The default block is bilingual: four Spanish lines, then the English text from index 4,
    // eight in all. Block 2, English only, has four.
    EXPECT_EQ(w->EditCuerpo[0]->Lines().size(), 8);
    EXPECT_EQ(w->EditCuerpo[0]->Lines().first(), "Estimado cliente:<br>");
    EXPECT_EQ(w->EditCuerpo[0]->Lines()[4], "Dear customer:<br>");
    EXPECT_EQ(w->EditCuerpo[2]->Lines().size(), 4);
    EXPECT_TRUE(w->EditClavePublica->Text().isEmpty());
    EXPECT_TRUE(w->EditInformacionWebRelaciones->Text().isEmpty());
}

TEST(PreferenciasZoveNet, TheFourChecks)
{
    // Starting from complete defaults, each case blanks at most one field, so the message can come
    // only from that field or from the key and thumbprint pair.
    const TPreferenciasZNE defecto = PreferenciasZNEPorDefecto("E", "a@b.test");
    const struct
    {
        QString clave, huella;
        int vacio; // -1 none, 0 sender, 1 subject, 2 body of the default block
        QString mensaje;
    } casos[] = {
        // Neither key nor thumbprint: sent even with an empty default block.
        {"", "", 0, ""},
        {"", "AB12", -1, "La Clave Pública del Certificado no puede estar en blanco."},
        {"KEY", "", 0, "El Correo Remitente no puede estar en blanco."},
        {"KEY", "AB12", 1, "El Título del Mensaje no puede estar en blanco."},
        {"KEY", "", 2, "El Cuerpo del Mensaje no puede estar en blanco."},
        {"KEY", "AB12", -1, ""},
    };
    // An empty message means accepted. A key alone already makes the default block compulsory:
    // "KEY" with no thumbprint and vacio 0 clears Correo[0] and gives the sender message, while
    // the same blank sender passes when key and thumbprint are both empty.
    for (const auto& c : casos) {
        TPreferenciasZNE p = defecto;
        p.ClavePublica = c.clave;
        if (c.vacio == 0)
            p.Correo[0].clear();
        if (c.vacio == 1)
            p.Titulo[0].clear();
        if (c.vacio == 2)
            p.Cuerpo[0].clear();
        EXPECT_EQ(ComprobarPreferenciasZNE(p, c.huella), c.mensaje) << qPrintable(c.clave + "/" + c.huella);
    }
    // Only the start is compared here, since the message ends with the folder given.
    EXPECT_TRUE(ComprobarCarpetaZNE("relativa/zne").startsWith("La carpeta de documentos de Zove Net no existe"));
    EXPECT_FALSE(ComprobarCarpetaZNE("").isEmpty());
    EXPECT_TRUE(ComprobarCarpetaZNE(QDir::tempPath()).isEmpty());
}

TEST_P(PreferenciasZoveNetVentana, SentAndReadBackEqual)
{
    TV_REQUIERE(ProgramasQueFaltan({"xmllint"}).isEmpty(), "xmllint is not installed");
    {
        // This window is destroyed at the end of the block, so the one opened later can get these
        // values only from the stored file.
        TfFACTPREF w(nullptr, sesion->Database, facturacion.get());
        // Mixes what is hardest to carry through XML: the CDATA terminator, an ampersand and line
        // breaks.
        w.EditClavePublica->SetText("-----BEGIN-----\nMIIB]]>x&y\n-----END-----");
        w.EditTitulo[1]->SetText("Factura ]]> de Ñandú & Cía");
        // The French block is incomplete: it is not sent.
        w.EditCuerpo[3]->SetText("");
        w.EditInformacionWebRelaciones->SetText("Semáforo <verde>");
        w.EditCorreoRemitente[2]->SetText("en@empresa.test");
        w.EditTitulo[2]->SetText("x");
        sink.Clear();
        w.pbEnviarClick();
        EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
        EXPECT_FALSE(w.Listando);
    }
    EXPECT_EQ(envios, QStringList({"PREFERENCES"}));
    EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", carpeta.File("Preferences.xml")}).Codigo, 0);
    const QJsonObject v = Variables();
    // An XML reader gives line breaks as LF.
    EXPECT_EQ(v["certificate.public_key"].toString(), "-----BEGIN-----\nMIIB]]>x&y\n-----END-----");
    EXPECT_EQ(v["pdf_mail.subject@ES"].toString(), "Factura ]]> de Ñandú & Cía");
    EXPECT_EQ(v["pdf_mail.from@EN"].toString(), "en@empresa.test");
    EXPECT_EQ(v["trafficlight.body"].toString(), "Semáforo <verde>");
    // Emptying the French body drops its sender as well, although that field still held its
    // default: a block is sent whole or not at all.
    EXPECT_FALSE(v.contains("pdf_mail.from@FR"));
    EXPECT_EQ(v["pdf_mail.body"].toString().split("\n").size(), 8);

    // The stored file comes back; an empty stored value gives its default.
    QFile f(carpeta.File("Preferences.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    xml.replace("<![CDATA[en@empresa.test]]>", "");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    TfFACTPREF w(nullptr, sesion->Database, facturacion.get());
    EXPECT_EQ(w.EditTitulo[1]->Text(), "Factura ]]> de Ñandú & Cía");
    EXPECT_EQ(w.EditClavePublica->Lines(), QStringList({"-----BEGIN-----", "MIIB]]>x&y", "-----END-----"}));
    // The default replaces only the blank value: the subject of the same block keeps its stored
    // "x".
    EXPECT_EQ(w.EditCorreoRemitente[2]->Text(), "facturas@empresa.test");
    EXPECT_EQ(w.EditTitulo[2]->Text(), "x");
    EXPECT_EQ(w.EditInformacionWebRelaciones->Text(), "Semáforo <verde>");
    // With a thumbprint and no key, nothing is sent.
    Ejecutar("UPDATE PARAODET SET HuellaDigitalZOVENET = 'AB12'");
    // The thumbprint was changed after this window opened, so the refusal below shows that it is
    // read when sending, not kept from the opening.
    w.EditClavePublica->SetText("");
    // The first send left its protocol here; without clearing, the empty list could not prove that
    // nothing was sent.
    envios.clear();
    sink.Clear();
    w.pbEnviarClick();
    EXPECT_EQ(Avisos(), QStringList({"La Clave Pública del Certificado no puede estar en blanco."}));
    EXPECT_TRUE(envios.isEmpty());
    // A folder that is not an existing absolute directory refuses the send.
    Ejecutar("UPDATE PARAODET SET HuellaDigitalZOVENET = '', CarpetaDocumentosZOVENET = 'zne'");
    sink.Clear();
    w.pbEnviarClick();
    EXPECT_EQ(Avisos(), QStringList({"La carpeta de documentos de Zove Net no existe: zne"}));
    EXPECT_TRUE(envios.isEmpty());
}

// Runs the TEST_P cases once per engine; TheFourChecks is a plain TEST without a database and
// stays outside.
INSTANTIATE_FOR_ENGINES(PreferenciasZoveNetVentana);
