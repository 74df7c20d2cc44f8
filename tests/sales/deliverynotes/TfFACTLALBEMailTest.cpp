// The e-mail of a delivery note end to end on both engines: the note printed to a PDF by the
// delivery-note listing, handed to the data module's e-mail service and delivered over SMTP to a
// loopback server; the message is read back with Python's email module (attachment name and
// bytes) and the PDF checked with qpdf and pdftotext. A send that fails is reported.
#include "AlbaranesFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "platform/net/ServidoresPrueba.h"
#include "print/TfGENELIMP.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/deliverynotes/TfFACTLALB.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QJsonArray>

// Sends note 7 through EnviarAlbaranPorEMail and follows the PDF from listing to mailbox. SetUp
// prepares the print form, customer, note and certificate, then replaces the module's e-mail hook.
// That hook keeps the attachment's name and bytes before handing the message to servidor, so a
// test can compare what was printed with what arrived. The two tests differ in the server: one
// starts it first, the other points it at a free port. Both end by checking that no file is left
// under the temporary folder.
class EMailAlbaranTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        // The tool check precedes the base SetUp, so a machine without the server package skips
        // before any database work.
        TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO", "RESPCTA", "LCENTRAL", "CENTRAL", "DOCUTRON",
                              "EMAILFMT"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        // The folder setting is global, so its value is kept for TearDown to put back; the test's
        // own folder lets Restos see just what this run leaves.
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
        // The form prints the number, the name and the total, which is what the PDF test later
        // searches for as text.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('ALB', 'Albaran', 'Albaran', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;ALBARAN\nCamp=50;10;0;NumeroAlbaran\n"
                                 "Camp=10;20;0;Nombre\nCamp=10;30;0;TotalAlbaran\n")});
        Ejecutar("UPDATE PARAGENE SET CfgCorreoElectronico = 'ClienteSMTP=Indy' WHERE IdRegistro = 1");
        // The data module reads its general parameters and the company as a session does.
        Usuarios({{"ANA"}});
        CodigoUsuarioActivo = "ANA";
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = 1;
        Ejecutar("UPDATE CLIENTE SET DirecCorreoElectronico = 'compras@cliente.test' WHERE Codigo = 1");
        Albaran(7);
        // 100 at 21% makes a total of 121, the figure looked for in the PDF.
        LineaAlbaran(7, 1, 100, 21, "A");
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno' WHERE NumeroAlbaran = 7");
        RegistrarAlbaranes();
        facturacion->AccesoPrograma = [](const QString&) { return true; };
        ASSERT_TRUE(CrearCertificado(certificados.Path(), "servidor"));
        // The attachment has to be read here, while the file still exists: after the send the
        // tests expect it to be gone. The path is the part of adjuntos before the first '|'.
        modulo->EnviarEMailPreparado = [this](const QString&, const QString& direccion, const QString& asunto,
                                              const QString& cuerpo, const QString& adjuntos, QString& error,
                                              const QString&, const QString&) {
            QFile f(adjuntos.section('|', 0, 0));
            if (f.open(QIODevice::ReadOnly))
                pdf = f.readAll();
            nombreAdjunto = QFileInfo(f.fileName()).fileName();
            return servidor.Enviar(certificados.File("servidor.pem"), direccion, asunto, cuerpo, adjuntos, error);
        };
    }
    void TearDown() override
    {
        TMDFacturacion::ListadoAlbaranPDF() = nullptr;
        // A null string means SetUp stopped before saving the folder, so there is nothing to
        // restore.
        if (!carpetaAnterior.isNull())
            ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        ImpresionSinDialogo = false;
        AlbaranesTest::TearDown();
    }
    // Looks one level down, at the files inside each direct subfolder of the temporary folder.
    // Empty subfolders add nothing, so an empty list means that no printed file stayed behind in
    // them.
    QStringList Restos() const
    {
        QStringList r;
        for (const QFileInfo& d : QDir(temporal.Path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            r << QDir(d.filePath()).entryList(QDir::Files);
        return r;
    }

    // Certificates and mailbox have folders of their own, so their files never count in Restos.
    TTempFolder temporal, certificados, buzon;
    TServidorSMTP servidor;
    QString carpetaAnterior, nombreAdjunto;
    QByteArray pdf;
};

TEST_P(EMailAlbaranTest, PDFDelListadoLlegaPorSMTP)
{
    ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                 certificados.File("servidor.key"), "starttls", "envios@tarvelo.test", "p"))
        << servidor.Salida().constData();
    // The progress window follows the steps and closes at the end.
    QStringList progreso;
    // The replacement hook writes to a local list by reference. The earlier one is put back before
    // the first ASSERT after the send, because a failed ASSERT leaves the function and would keep
    // a hook to a dead variable.
    const auto anterior = InteraccionDatos().MensajeProgreso;
    InteraccionDatos().MensajeProgreso = [&progreso](const QString& Funcion, const QString& Titulo,
                                                     const QString& Texto) {
        progreso << Funcion + "|" + Titulo + "|" + Texto;
    };
    const auto r = facturacion->EnviarAlbaranPorEMail(7, {});
    InteraccionDatos().MensajeProgreso = anterior;
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    const QString t = "|Listado de Albaranes|";
    // The first field opens the window with ON, is empty for the steps between and closes it with
    // OFF, as in "ON|Listado de Albaranes|Listando...".
    EXPECT_EQ(progreso, QStringList({"ON" + t + "Listando...", t + "Imprimiendo Albarán en formato PDF...",
                                     t + "Enviando correo electrónico...", "OFF" + t}));
    const auto mensajes = servidor.Mensajes();
    ASSERT_EQ(mensajes.size(), 1);
    // Python's email module reads the raw message: one attachment, its name and its bytes.
    const QString crudo = buzon.File("crudo.eml");
    QFile f(crudo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mensajes[0]["datos"].toString().toUtf8());
    f.close();
    // Prints one "name digest" line per attachment, so the comparison with a single line also
    // fails if a second attachment is present.
    const QString script = "import email,email.policy,hashlib,sys\n"
                           "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                           "for p in m.iter_attachments():\n"
                           " print(p.get_filename(), hashlib.sha256(p.get_payload(decode=True)).hexdigest())\n";
    const QString salida = QString::fromUtf8(EjecutarHerramienta(kPython, {"-c", script, crudo}).Salida).trimmed();
    // The digest expected is that of the bytes the hook captured, which proves that encoding and
    // transport changed nothing.
    EXPECT_EQ(salida, nombreAdjunto + " " + QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(nombreAdjunto, "Albaran_7.pdf");
    const QString copia = buzon.File("albaran.pdf");
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(pdf);
    c.close();
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", copia}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", copia, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Cliente Uno")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("121")) << qPrintable(texto);
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

TEST_P(EMailAlbaranTest, EnvioFallidoSeDice)
{
    // No server listens: the send fails, and says so.
    servidor.Puerto = PuertoLibre();
    const auto r = facturacion->EnviarAlbaranPorEMail(7, {});
    EXPECT_FALSE(r.Enviado);
    EXPECT_FALSE(r.Motivo.isEmpty());
    // The temporary PDF must go on the failing path too, not just after a delivery.
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

INSTANTIATE_FOR_ENGINES(EMailAlbaranTest);
