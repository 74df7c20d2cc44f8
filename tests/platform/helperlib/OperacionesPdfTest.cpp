/*
 * Checks PDF signing, signature verification, printing and the PDF printer settings through the
 * static methods of TOperacionesPDF. Signing shows its failures in the global message sink, so the
 * tests swap in a recording one, while printing returns its reasons in an error string. Signed
 * files are read back by pdfsig and qpdf, and print jobs go to shell scripts that log their
 * arguments. Sink, print programs and registry file are settings of the whole process, so a test
 * that changes one must put it back for those that follow.
 */
#include "ArchivosPrueba.h"
#include "CertificadosPrueba.h"

#include "platform/base/MessageSink.h"
#include "platform/base/Registro.h"
#include "platform/helperlib/OperacionesPDF.h"
#include "platform/helperlib/TbcTicketBAI.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace
{

// Messages go to a recording sink for the test's lifetime.
struct TSumideroPrueba {
    THeadlessMessageSink sumidero;
    // Member initialisers run before the constructor body, so this saves the sink in use before
    // SetSink replaces it. The destructor body gives it back before sumidero is destroyed, so the
    // global pointer does not outlive the object.
    TMessageSink* previo = TMensajeria::Instance().Sink();
    TSumideroPrueba() { TMensajeria::Instance().SetSink(&sumidero); }
    ~TSumideroPrueba() { TMensajeria::Instance().SetSink(previo); }
};

} // namespace

TEST(OperacionesPDF, SignaturePositionTakesDefaultsPerElement)
{
    // Missing or empty elements take their own default from 20, 0, 100, 100, while text that is no
    // number counts as 0. For "a,5,,7" that gives x1 = 0 from the letter, y1 = 5, x2 = 100 from
    // the gap and y2 = 7. A fifth number is ignored, and blanks around a number do not matter.
    const struct {
        const char* texto;
        int x1, y1, x2, y2;
    } casos[] = {{"", 20, 0, 100, 100},
                 {"10,20", 10, 20, 100, 100},
                 {"a,5,,7", 0, 5, 100, 7},
                 {"1,2,3,4,5", 1, 2, 3, 4},
                 {" 30 , 40 ", 30, 40, 100, 100}};
    for (const auto& c : casos) {
        const auto p = TOperacionesPDF::LeerPosicionFirma(c.texto);
        EXPECT_EQ(QList<int>({p.x1, p.y1, p.x2, p.y2}), QList<int>({c.x1, c.y1, c.x2, c.y2}))
            << c.texto;
    }
}

TEST(OperacionesPDF, SigningReportsFailureAsFalseWithWarning)
{
    TAlmacenPrueba almacen;
    TTempFolder t;
    TSumideroPrueba mensajes;
    const auto g = almacen.Generar("Empresa Firmante", almacen.CarpetaUsuario());
    CrearPdf(t.File("f.pdf"), 1);

    EXPECT_TRUE(TOperacionesPDF::FirmarPDF(t.File("f.pdf"), t.File("ok.pdf"), g.huella, "50,60"));
    EXPECT_TRUE(mensajes.sumidero.Shown().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(EjecutarHerramienta("pdfsig", {t.File("ok.pdf")}).Salida)
                    .contains("Signature is Valid"));
    // qpdf's own reading of the mark's rectangle: two numbers given, the other two default.
    ASSERT_EQ(EjecutarHerramienta("qpdf", {"--qdf", t.File("ok.pdf"), t.File("qdf.pdf")}).Codigo,
              0);
    // The qdf form is uncompressed, which lets a text search find the rectangle. The pattern
    // allows for whatever spacing qpdf puts between the four numbers.
    EXPECT_TRUE(LeerTexto(t.File("qdf.pdf"))
                    .contains(QRegularExpression("/Rect \\[\\s*50\\s+60\\s+100\\s+100\\s*\\]")));

    // Forty nines have the length of a SHA-1 thumbprint but match no certificate in the store, so
    // the argument is well formed and must still fail.
    EXPECT_FALSE(
        TOperacionesPDF::FirmarPDF(t.File("f.pdf"), t.File("no.pdf"), QString(40, '9'), ""));
    ASSERT_EQ(mensajes.sumidero.Shown().size(), 1);
    EXPECT_EQ(mensajes.sumidero.Shown()[0].kind, "A");
    EXPECT_TRUE(mensajes.sumidero.Shown()[0].text.startsWith(
        "Se ha producido un error al firmar el archivo PDF. Motivo: "));
    // The password of the store must not leak into text shown to the user.
    EXPECT_FALSE(mensajes.sumidero.Shown()[0].text.contains(TAlmacenPrueba::Clave()));
    EXPECT_FALSE(QFile::exists(t.File("no.pdf")));
}

TEST(OperacionesPDF, VerificationTextForPdfAndXmlDocuments)
{
    TAlmacenPrueba almacen;
    TTempFolder t;
    const auto g = almacen.Generar("Verificable", almacen.CarpetaUsuario());
    CrearPdf(t.File("f.pdf"), 1);
    TSumideroPrueba mensajes;
    ASSERT_TRUE(TOperacionesPDF::FirmarPDF(t.File("f.pdf"), t.File("firmado.pdf"), g.huella, ""));
    Escribir(t.File("r.xml"), "<Registro><Dato>1</Dato></Registro>");
    QString msg;
    // No target name is passed: the signed copy appears beside the source as r_Signed.xml, which
    // the table below reads, and r.xml itself stays unsigned.
    ASSERT_TRUE(TbcTicketBAI().Firmar(t.File("r.xml"), g.huella, "", "https://politica/x.pdf",
                                      "Quzn98x3PMbSHwbUzaj5f5KOpiH0u8bvmwbbbNkO9Es=", msg));
    Escribir(t.File("basura.xml"), "ni pdf ni xml <");

    // The return value and the number of signatures are separate matters. An unsigned but readable
    // document answers true with NumeroFirmas=0, whereas a file that is neither format, or is
    // absent, answers false. The signed PDF counts as valid although its certificate is not
    // trusted.
    const struct {
        QString archivo;
        bool ok;
        QStringList lineas;
    } casos[] = {
        {t.File("firmado.pdf"),
         true,
         {"TipoDocumento=PDF", "NumeroFirmas=1", "Firma1.FirmaValida=SI",
          "Firma1.CubreDocumentoCompleto=SI", "Firma1.CertificadoDeConfianza=NO"}},
        {t.File("f.pdf"), true, {"NumeroFirmas=0"}},
        {t.File("r_Signed.xml"),
         true,
         {"TipoDocumento=XML", "Firma1.FirmaValida=SI", "Firma1.Politica=https://politica/x.pdf"}},
        {t.File("r.xml"), true, {"NumeroFirmas=0"}},
        {t.File("basura.xml"), false, {}},
        {t.File("no-existe.pdf"), false, {}},
    };
    for (const auto& c : casos) {
        // Old text here shows whether a failed check empties the result.
        QString resultado = "previo";
        EXPECT_EQ(TOperacionesPDF::VerificarFirmaElectronica(c.archivo, resultado), c.ok)
            << c.archivo.toStdString();
        if (!c.ok) {
            EXPECT_TRUE(resultado.isEmpty());
            continue;
        }
        // The text is laid out like an ini section with CRLF line ends: header first, Verificado
        // second, then key=value lines whose order is not tested.
        const QStringList lineas = resultado.split("\r\n");
        EXPECT_EQ(lineas.value(0), "[VerificarFirmaElectronica]");
        EXPECT_EQ(lineas.value(1), "Verificado");
        for (const QString& l : c.lineas)
            EXPECT_TRUE(lineas.contains(l)) << l.toStdString() << "\n" << resultado.toStdString();
    }
}

// Puts two scripts in place of the print commands. Because gtest builds a new fixture object for
// every test, the folder and its job log start empty each time.
class ImpresionPdf : public ::testing::Test
{
protected:
    // Stand-ins for CUPS: lpstat knows two printers, lp writes its arguments to a log.
    void SetUp() override
    {
        // Option -e lists the printer names one per line, one of them with a space in it, and -d
        // names Oficina as the default.
        Escribir(t.File("lpstat"),
                 "#!/bin/sh\ncase \"$1\" in\n-e) printf 'Oficina\\nEtiquetas Almacen\\n';;\n"
                 "-d) echo 'system default destination: Oficina';;\nesac\n",
                 true);
        // Each argument is followed by a bar and each call ends in a newline, so one log line is
        // one job, beginning for example with -d|Oficina|. The exit code is LP_FALLA when that
        // variable is set and 0 otherwise, which lets a test make printing fail.
        Escribir(t.File("lp"),
                 ("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> '" + t.File("trabajos") +
                  "'; done\necho >> '" + t.File("trabajos") + "'\nexit ${LP_FALLA:-0}\n")
                     .toUtf8(),
                 true);
        TOperacionesPDF::EstablecerProgramasImpresion(t.File("lp"), t.File("lpstat"));
        // Three pages, the second one landscape; the tests below count on both facts.
        CrearPdf(t.File("etiquetas.pdf"), 3, {2});
    }
    void TearDown() override { TOperacionesPDF::EstablecerProgramasImpresion({}, {}); }
    QStringList Trabajos()
    {
        // No log means that lp was not run, so the answer is an empty list instead of a failed
        // read.
        if (!QFile::exists(t.File("trabajos")))
            return {};
        return LeerTexto(t.File("trabajos")).split('\n', Qt::SkipEmptyParts);
    }
    TTempFolder t;
};

TEST_F(ImpresionPdf, OneJobPerPageLandscapeRotated)
{
    QString error;
    ASSERT_TRUE(
        TOperacionesPDF::ImprimirPDF(t.File("etiquetas.pdf"), "Etiquetas Almacen", {}, &error))
        << error.toStdString();
    const QStringList trabajos = Trabajos();
    ASSERT_EQ(trabajos.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList args = trabajos[i].split('|', Qt::SkipEmptyParts);
        EXPECT_EQ(args.mid(0, 2), QStringList({"-d", "Etiquetas Almacen"}));
        EXPECT_TRUE(args.contains(QStringLiteral("page-ranges=%1").arg(i + 1)));
        // Index 1 is page 2, the landscape page, and no other job may carry this option.
        EXPECT_EQ(args.contains("landscape"), i == 1) << trabajos[i].toStdString();
        EXPECT_EQ(args.last(), t.File("etiquetas.pdf"));
    }
}

TEST_F(ImpresionPdf, UnknownPrinterGoesToDefaultWithoutAsking)
{
    bool preguntado = false;
    QString error;
    // The name is not in the lpstat list and holds spaces and shell characters. Printing goes
    // ahead on the default printer, and the callback must stay unused, because it serves the case
    // where no name is given.
    ASSERT_TRUE(TOperacionesPDF::ImprimirPDF(
        t.File("etiquetas.pdf"), "No Instalada; rm -rf /",
        [&] {
            preguntado = true;
            return QString();
        },
        &error));
    EXPECT_FALSE(preguntado);
    for (const QString& trabajo : Trabajos())
        EXPECT_TRUE(trabajo.startsWith("-d|Oficina|"));
}

TEST_F(ImpresionPdf, WithoutNameAsksAndCancelStops)
{
    // The x must be gone afterwards: a cancelled choice returns false with an empty error, which
    // is how a caller tells it from a real failure.
    QString error = "x";
    EXPECT_FALSE(TOperacionesPDF::ImprimirPDF(
        t.File("etiquetas.pdf"), "", [] { return QString(); }, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(Trabajos().isEmpty());
    EXPECT_TRUE(TOperacionesPDF::ImprimirPDF(
        t.File("etiquetas.pdf"), "", [] { return QStringLiteral("Etiquetas Almacen"); }, &error));
    EXPECT_EQ(Trabajos().size(), 3);
}

TEST_F(ImpresionPdf, FailuresHaveReasons)
{
    QString error;
    EXPECT_FALSE(TOperacionesPDF::ImprimirPDF(t.File("falta.pdf"), "Oficina", {}, &error));
    EXPECT_TRUE(error.contains("No se puede cargar el PDF"));
    // lp runs as a child process and inherits this variable, so the script exits with 1 on the
    // first page. It is unset right after the call, since the environment belongs to the whole
    // process.
    qputenv("LP_FALLA", "1");
    EXPECT_FALSE(TOperacionesPDF::ImprimirPDF(t.File("etiquetas.pdf"), "Oficina", {}, &error));
    qunsetenv("LP_FALLA");
    EXPECT_TRUE(error.contains("no ha aceptado la página 1"));
    // Here lp cannot be started at all, unlike the case above, where it ran and refused the job.
    TOperacionesPDF::EstablecerProgramasImpresion(t.File("no-hay-lp"), t.File("lpstat"));
    EXPECT_FALSE(TOperacionesPDF::ImprimirPDF(t.File("etiquetas.pdf"), "Oficina", {}, &error));
}

TEST(OperacionesPDF, PdfPrinterSettingsRoundTripInTheRegistry)
{
    TTempFolder t;
    // Sends registry reads and writes to an ini file in the temporary folder, so no real settings
    // are touched. The call at the end of the test ends that redirection.
    TRegistro::EstablecerArchivo(t.File("registro.ini"));
    EXPECT_TRUE(TOperacionesPDF::SetConfigPDFCreator(
        "AutosaveDirectory=/tmp/pdf\r\nUseAutosave=1\r\nVacio=\r\nSinIgual", ""));
    // The answer follows the order of the names asked for, and an unknown name still gets a line
    // with nothing after the equals sign. Each line, the last included, ends in CRLF.
    EXPECT_EQ(TOperacionesPDF::GetConfigPDFCreator("UseAutosave,NoExiste,AutosaveDirectory", ""),
              "UseAutosave=1\r\nNoExiste=\r\nAutosaveDirectory=/tmp/pdf\r\n");
    // Reading through TRegistro shows under which key the values land when none is given.
    EXPECT_EQ(TRegistro::LeerValor("HKEY_CURRENT_USER\\Software\\PDFCreator\\Program",
                                   "UseAutosave", "?"),
              "1");
    EXPECT_EQ(
        TRegistro::LeerValor("HKEY_CURRENT_USER\\Software\\PDFCreator\\Program", "Vacio", "?"),
        "?");
    // The given key, else the configured one.
    TOperacionesPDF::SetConfigPDFCreator("A=1", "HKEY_LOCAL_MACHINE\\Software\\Otro", "HKEY_X\\Y");
    // With no key of its own, this call falls back to the third argument, so B lands under
    // HKEY_X\Y. In the call above the explicit key won over it.
    TOperacionesPDF::SetConfigPDFCreator("B=2", "", "HKEY_X\\Y");
    EXPECT_EQ(TRegistro::LeerValor("HKEY_LOCAL_MACHINE\\Software\\Otro", "A", ""), "1");
    EXPECT_EQ(TOperacionesPDF::GetConfigPDFCreator("B", "", "HKEY_X\\Y"), "B=2\r\n");
    TRegistro::EstablecerArchivo({});
}
