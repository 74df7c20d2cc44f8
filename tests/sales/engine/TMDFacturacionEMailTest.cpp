// The e-mail of invoices on both engines: the request handed to the e-mail service, the
// duplicate watermark, signing by the company's settings, the copy kept with the invoice, the
// Zove Net path, and honest answers (a failed send or signature is no send, the temporary files
// go in every case). The invoice listing is scripted: it writes a real PDF.
#include "FacturacionFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

namespace
{
// A one-page PDF showing one line of text in a standard font, written byte by byte: the data
// tests run without a GUI application, which drawing text with QPainter needs.
bool EscribirPDFConTexto(const QString& ruta, const QString& texto)
{
    const QByteArray contenido = "BT /F1 12 Tf 72 720 Td (" + texto.toLatin1() + ") Tj ET";
    // The place in this list is the object's number: index 0 becomes object 1. References such as
    // "2 0 R" and the trailer's "/Root 1 0 R" are written by hand, so adding or moving an entry
    // means renumbering them. /Length counts the content alone, without the line breaks put around
    // it.
    const QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >>"
        " /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    // Byte offset of each object, taken just before its "n 0 obj" is appended. The first is 9, the
    // length of "%PDF-1.4" and its line break.
    QList<qsizetype> posiciones;
    for (int i = 0; i < objetos.size(); ++i) {
        posiciones << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 heads the list of free objects, so five objects give six entries here and a /Size of
    // 6.
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must take exactly 20 bytes, which is why the offset is padded to ten digits (9
    // becomes 0000000009) and a blank stands before the line break.
    for (qsizetype posicion : posiciones)
        pdf += QByteArray::number(posicion).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    QFile archivo(ruta);
    // A short write counts as a failure too, and the scripted listing hands this result on as its
    // own.
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && archivo.write(pdf) == pdf.size();
}
} // namespace

// Fixture that replaces every outward step of the e-mail with a lambda that records what it was
// given and answers from a flag. A test changes the flags between two sends to make one step fail,
// then looks at the records and at the files left.
class EMailFacturaTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // A fatal failure in the base SetUp ends that function only, so without this check the
        // lines below would go on with no database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"BLOBTAB", "ZOVEDOC"})
            Tabla(QString::fromLatin1(t));
        // The temporary folder belongs to the whole process, so its old value is kept here and put
        // back in TearDown.
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, Idioma, Instrucciones) "
                 "VALUES (1, 'Cliente Uno', 'B12345678', 'Ingles', '')");
        // The tax id 'B-1' is deliberately not plausible and differs from the customer's
        // 'B12345678': the Zove Net test depends on telling them apart.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha, EnviadaEMail, CIF) "
                 "VALUES (25, 1, '2026-03-10', 'NO', 'B-1')");
        TMDFacturacion::ListadoFacturaPDF() = [this](qint32 f, qint32 c, const QString& impreso, const QString& tipo,
                                                     const QString& opciones, const QString& ruta, QString& error) {
            // Recorded before the flag is looked at, so a listing that fails also leaves its line:
            // invoice, customer, form, type and options.
            listados << QString("%1|%2|%3|%4|%5").arg(f).arg(c).arg(impreso, tipo, opciones);
            if (!listadoOk) {
                error = "sin formato";
                return false;
            }
            return EscribirPDFConTexto(ruta, QString("Factura %1 Cliente Uno Total 121,00").arg(f));
        };
        facturacion->AccesoPrograma = [this](const QString&) { return acceso; };
        // An empty huella stands for a company without a signing certificate, which is how a test
        // turns signing off.
        facturacion->DatoCertificado = [this](const QString& cual) {
            return cual == "FirmaElectronica" ? huella : QString();
        };
        facturacion->ParametroGeneralTexto = [this](const QString& n) {
            return n == "ModoAplicHuellaDigital" ? modoHuella : QString();
        };
        // Signing is played by a plain copy. QFile::copy does not overwrite, so it also fails if
        // destino already exists.
        facturacion->FirmarPDF = [this](const QString& origen, const QString& destino) {
            ++firmas;
            return firmaOk && QFile::copy(origen, destino);
        };
        facturacion->EnviarEMail = [this](const QString& datos, const QString& opciones, QString& error) {
            // The request is kept before the outcome is decided, so failed sends count in
            // peticiones as well.
            peticiones << datos;
            opcionesEnvio = opciones;
            // Several attachments travel in one value separated by "|", with the PDF first. Its
            // bytes are read during the call because the temporary file is expected to be gone
            // once the send returns.
            const QString adjunto = ValorClave("ArchivoTemporal", datos).section('|', 0, 0);
            QFile f(adjunto);
            if (f.open(QIODevice::ReadOnly))
                adjuntoEnviado = f.readAll();
            if (!envioOk)
                error = "Servidor SMTP no disponible";
            return envioOk;
        };
    }
    void TearDown() override
    {
        // These hooks are static and outlive the fixture, while their lambdas hold this or locals
        // of a test. Left in place, the next test could call into destroyed objects.
        TMDFacturacion::ListadoFacturaPDF() = nullptr;
        TMDFacturacion::ZoveNet() = {};
        TMDFacturacion::DialogoFacturae() = nullptr;
        ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        FacturacionTest::TearDown();
    }
    // Files left in the private temporary folder.
    QStringList Restos() const
    {
        QStringList r;
        // Looks one level down, into the subfolders. Files that a test puts straight into the
        // temporary folder, such as Factura_25.xml, are not counted as left behind.
        for (const QFileInfo& d : QDir(temporal.Path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            r << QDir(d.filePath()).entryList(QDir::Files);
        return r;
    }

    TTempFolder temporal;
    QString carpetaAnterior;
    QStringList listados, peticiones;
    QString opcionesEnvio, huella, modoHuella;
    QByteArray adjuntoEnviado;
    // The defaults describe a send in which everything works; each test switches off just what it
    // wants to see fail.
    bool acceso = true, listadoOk = true, envioOk = true, firmaOk = true;
    int firmas = 0;
};

TEST_P(EMailFacturaTest, PeticionEnOrdenYPDFLegible)
{
    // The options are used three ways: CodigoImpreso picks the form of the listing, Masivo becomes
    // the mode of the request, and the whole text reaches the e-mail service unchanged.
    const auto r = facturacion->EnviarFacturaPorEMail(25, "CodigoImpreso=F1,Masivo");
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    EXPECT_EQ(listados, QStringList({"25|1|F1||"}));
    ASSERT_EQ(peticiones.size(), 1);
    QStringList lineas = peticiones[0].split("\r\n");
    // Must stop the test on a wrong count, as lineas[6] is read next. The file name varies, so it
    // is cut out of the line and checked by its ending.
    ASSERT_EQ(lineas.size(), 8);
    const QString archivo = lineas[6].mid(QString("ArchivoTemporal=").size());
    lineas[6] = "ArchivoTemporal=";
    EXPECT_EQ(lineas, QStringList({"Modo=Masivo", "Destinatario=Cliente", "CodigoDestinatario=1", "Documento=Factura",
                                   "TipoDocumento=Factura", "NumeroDocumento=25", "ArchivoTemporal=",
                                   "FechaDocumento=10/03/2026"}));
    EXPECT_TRUE(archivo.endsWith("_25.pdf")) << qPrintable(archivo);
    EXPECT_FALSE(archivo.endsWith("_Firmada.pdf"));
    EXPECT_EQ(opcionesEnvio, "CodigoImpreso=F1,Masivo");
    // The PDF that travelled is a sound file with the invoice's data.
    const QString copia = temporal.File("enviado.pdf");
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(adjuntoEnviado);
    f.close();
    // qpdf checks the structure of the file and pdftotext reads its text, writing to standard
    // output because of "-". Both tools have to be installed.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", copia}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {copia, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Factura 25 Cliente Uno Total 121,00")) << qPrintable(texto);
    QFile::remove(copia);
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
    // Already e-mailed: the copy carries the duplicate watermark.
    Ejecutar("UPDATE FACTURA SET EnviadaEMail = 'SI' WHERE NumeroFactura = 25");
    ASSERT_TRUE(facturacion->EnviarFacturaPorEMail(25, {}).Enviado);
    // With no options the form and the type stay empty, and the watermark arrives in the listing's
    // options.
    EXPECT_EQ(listados.value(1), "25|1|||MarcaAgua=DUPLICADO");
    EXPECT_TRUE(peticiones.value(1).startsWith("Modo=Normal\r\n"));
}

TEST_P(EMailFacturaTest, FirmaSegunCertificadoYModo)
{
    // A certificate is needed in every signed case; the mode then signs when it is empty or names
    // Factura in its list. "Albaran" alone leaves the invoice unsigned, though still sent.
    const struct
    {
        const char *huella, *modo;
        bool firmada;
    } casos[] = {{"AB12", "", true},
                 {"AB12", "Albaran", false},
                 {"AB12", "Albaran,Factura", true},
                 {"", "", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.huella) + "/" + c.modo);
        huella = c.huella;
        modoHuella = c.modo;
        peticiones.clear();
        ASSERT_TRUE(facturacion->EnviarFacturaPorEMail(25, {}).Enviado);
        EXPECT_EQ(ValorClave("ArchivoTemporal", peticiones.value(0)).endsWith("_25_Firmada.pdf"), c.firmada);
        EXPECT_TRUE(Restos().isEmpty());
    }
    // A signature that fails sends nothing and says so.
    huella = "AB12";
    // An empty mode signs invoices, as the first case shows, so the send below does reach the
    // signature that fails.
    modoHuella.clear();
    firmaOk = false;
    peticiones.clear();
    const auto r = facturacion->EnviarFacturaPorEMail(25, {});
    EXPECT_FALSE(r.Enviado);
    EXPECT_TRUE(r.Motivo.contains("firmar")) << qPrintable(r.Motivo);
    EXPECT_TRUE(peticiones.isEmpty());
    EXPECT_TRUE(Restos().isEmpty());
}

TEST_P(EMailFacturaTest, FallosQueNoSeDanPorEnvio)
{
    // The copy kept with the invoice.
    Parametro("GuardarFraPDFEmailBD", "SI");
    ASSERT_TRUE(facturacion->EnviarFacturaPorEMail(25, {}).Enviado);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND ClaveTabla = '25' "
                   "AND IdObjeto = 'PDFEMail' AND TipoObjeto = 'PDF'")
                  .toInt(),
              1);
    // A send that fails is reported, the invoice stays unmarked and nothing is left behind.
    envioOk = false;
    auto r = facturacion->EnviarFacturaPorEMail(25, {});
    EXPECT_FALSE(r.Enviado);
    // The reason is the service's own text, word for word, so the user reads what the mail server
    // answered.
    EXPECT_EQ(r.Motivo, "Servidor SMTP no disponible");
    EXPECT_EQ(Leer("SELECT EnviadaEMail FROM FACTURA WHERE NumeroFactura = 25").toString(), "NO");
    EXPECT_TRUE(Restos().isEmpty());
    // No listing written, no right, no listing installed, no invoice: nothing sent, each said.
    envioOk = true;
    listadoOk = false;
    r = facturacion->EnviarFacturaPorEMail(25, {});
    EXPECT_FALSE(r.Enviado);
    EXPECT_TRUE(r.Motivo.contains("sin formato")) << qPrintable(r.Motivo);
    acceso = false;
    EXPECT_FALSE(facturacion->EnviarFacturaPorEMail(25, {}).Enviado);
    acceso = true;
    // An empty hook is a case apart from a listing that fails: it has its own message instead of
    // the listing's error.
    TMDFacturacion::ListadoFacturaPDF() = nullptr;
    r = facturacion->EnviarFacturaPorEMail(25, {});
    EXPECT_FALSE(r.Enviado);
    EXPECT_TRUE(r.Motivo.contains("no está disponible"));
    EXPECT_FALSE(facturacion->EnviarFacturaPorEMail(26, {}).Enviado);
    EXPECT_EQ(peticiones.size(), 2); // the first send and the one that failed
    EXPECT_TRUE(Restos().isEmpty());
}

TEST_P(EMailFacturaTest, ZoveNetConElCIFDelCliente)
{
    // The way of sending is chosen by this key in the customer's instructions, not by the options
    // of the call.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = 'TipoEmisionFactura=E-Mail ZNE' WHERE Codigo = 1");
    QStringList manifiestos;
    TMDFacturacion::ZoveNet().GetManifestZoveNet = [&](const QString& protocolo, const QString&, const QString& cif,
                                                       const QString& tipo, const QString& numero, const QDateTime&,
                                                       const QString& idioma) {
        manifiestos << QStringList{protocolo, cif, tipo, numero, idioma}.join('|');
        return QString("<zneManifest/>");
    };
    // An id is given only if the file exists at that moment, so the test also proves that the PDF
    // is not removed too early. The id 4711 is then looked up in ZOVEDOC.
    TMDFacturacion::ZoveNet().EnviarArchivoZoveNet = [](const QString& archivo, const QString&, QString&) {
        return QFile::exists(archivo) ? QString("4711") : QString();
    };
    const auto r = facturacion->EnviarFacturaPorEMail(25, {});
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    // The invoice's tax id is not plausible: the customer's travels.
    EXPECT_EQ(manifiestos, QStringList({"PDF_EMAIL|B12345678|Factura|25|EN"}));
    EXPECT_TRUE(peticiones.isEmpty());
    EXPECT_EQ(Leer("SELECT TipoDocumento || '/' || CAST(NumeroDocumento AS VARCHAR(10)) || '/' || SuperEstadoZNET || '/' "
                   "|| EstadoZNET FROM ZOVEDOC WHERE IdDocumentoZNET = 4711")
                  .toString(),
              "FacturaPDF/25/OPEN/NEW");
    EXPECT_TRUE(Restos().isEmpty());
}

TEST_P(EMailFacturaTest, FacturaeMasivaConLosCentrosElegidos)
{
    Tabla("CENTRO");
    Ejecutar("UPDATE CLIENTE SET Instrucciones = 'TipoEmisionFactura=E-Mail Factura-e' WHERE Codigo = 1");
    QStringList generadas;
    // Lies directly in the temporary folder, outside what Restos looks at, so it may stay there
    // until the test ends.
    const QString xml = temporal.File("Factura_25.xml");
    TMDFacturacion::ZoveNet().GenerarFacturae = [&](int factura, const TMDFacturacion::TDatosFacturae& d) {
        // Records the four units and then the three schema switches as 0 or 1, so "25|||||0|0|1"
        // means no units and schema 3.2.2.
        generadas << QStringList{QString::number(factura), d.OficinaContable, d.OrganoGestor, d.UnidadTramitadora,
                                 d.OrganoProponente, QString::number(d.Esquemav32), QString::number(d.Esquemav321),
                                 QString::number(d.Esquemav322)}
                         .join('|');
        QFile f(xml);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return xml;
    };
    int dialogos = 0;
    bool aceptar = false;
    TMDFacturacion::DialogoFacturae() = [&](int cliente, int factura, TMDFacturacion::TDatosFacturae& d) {
        // The data are filled in even when the answer is to cancel, so the cancelled case shows
        // that the answer decides and not the data.
        ++dialogos;
        EXPECT_EQ(cliente, 1);
        EXPECT_EQ(factura, 25);
        d.OficinaContable = "OC1";
        d.OrganoGestor = "OG1";
        d.UnidadTramitadora = "UT1";
        d.Esquemav321 = true;
        d.Esquemav322 = false;
        return aceptar;
    };

    // Without centres: the e-invoice in 3.2.2 with no units, and no e-mail.
    auto r = facturacion->EnviarFacturaPorEMail(25, "Masivo");
    EXPECT_FALSE(r.Enviado);
    EXPECT_TRUE(r.Motivo.contains("no tiene centros")) << qPrintable(r.Motivo);
    EXPECT_EQ(generadas, QStringList({"25|||||0|0|1"}));
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(peticiones.isEmpty());

    // With centres: the dialog decides; cancelled, nothing is generated or sent.
    Ejecutar("INSERT INTO CENTRO (CodigoCliente, CodigoCentro, Nombre, TipoRol) VALUES (1, 'OC1', 'Oficina', "
             "'01-Oficina Contable')");
    generadas.clear();
    r = facturacion->EnviarFacturaPorEMail(25, "Masivo");
    EXPECT_FALSE(r.Enviado);
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(generadas.isEmpty());
    EXPECT_TRUE(peticiones.isEmpty());

    // Accepted: the units chosen, and the signed copy travels with the PDF.
    aceptar = true;
    // The generator returns Factura_25.xml, but the request must carry this file, named the same
    // with "_signed" added. It has to exist before the send; its content does not matter here.
    QFile firmado(temporal.File("Factura_25_signed.xml"));
    ASSERT_TRUE(firmado.open(QIODevice::WriteOnly));
    firmado.close();
    r = facturacion->EnviarFacturaPorEMail(25, "Masivo");
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    // The fourth unit is empty because the dialog left it so, and the schema is now 3.2.1, as the
    // dialog chose.
    EXPECT_EQ(generadas, QStringList({"25|OC1|OG1|UT1||0|1|0"}));
    ASSERT_EQ(peticiones.size(), 1);
    const QString archivos = ValorClave("ArchivoTemporal", peticiones[0]);
    EXPECT_TRUE(archivos.section('|', 0, 0).endsWith("_25.pdf")) << qPrintable(archivos);
    EXPECT_EQ(archivos.section('|', 1), firmado.fileName());
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

INSTANTIATE_FOR_ENGINES(EMailFacturaTest);
